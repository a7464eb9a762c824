#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <memory>
#include <mutex>

// A program that proves pages (ProofChild), started as a child of this
// process with a socket to it, on the offscreen platform. It is killed
// (SIGKILL), never asked to stop: a proof past its allowance may be inside
// one call of the toolkit. Its end reaps it, so that nothing of it is left.
class ProofProcess
{
public:
    // Starts `program` with `arguments`; nothing when it cannot be started.
    static std::unique_ptr<ProofProcess> Start(const QString& program, const QStringList& arguments);
    // Kills the program and reaps it.
    ~ProofProcess();
    ProofProcess(const ProofProcess&) = delete;
    ProofProcess& operator=(const ProofProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // This process's end of the socket (not blocking).
    int fd() const { return m_fd; }
    // Kills the program, from any thread, until it is reaped.
    void kill();
    // Kills the program and waits for its end (at once: nothing outlives
    // SIGKILL); kill() does nothing after.
    void end();

private:
    ProofProcess(pid_t pid, int fd);

    const pid_t m_pid;
    const int m_fd;
    std::mutex m_mutex;
    bool m_reaped = false;
};

// The program that proves pages: the one set for tests, else the one
// named by QUENLARK_PROOF_PROGRAM (the tests' build), else quenlark-proof
// beside the running program.
QString ProofProgram();
void SetProofProgram(const QString& program, const QStringList& arguments);
QStringList ProofProgramArguments();

// One program started ahead of need, so that no page waits for a start.
// Taken for one page; a new one is started as it is taken.
class SpareProof
{
public:
    // Starts the spare unless one is there.
    static void Start();
    // The spare, started now when there was none (nothing when the program
    // cannot be started); a new spare is started after.
    static std::shared_ptr<ProofProcess> Take();
    // Kills the spare.
    static void End();
    // The spare's process; 0 without one.
    static pid_t Pid();
};
