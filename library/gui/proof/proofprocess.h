#pragma once

#include <QString>
#include <QStringList>

#include <signal.h>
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
    // Starts `program` with `arguments`; nothing when it cannot be started,
    // and then `failure`, where given, says why.
    static std::unique_ptr<ProofProcess>
    Start(const QString& program, const QStringList& arguments, QString* failure = nullptr);
    // Kills the program and reaps it.
    ~ProofProcess();
    ProofProcess(const ProofProcess&) = delete;
    ProofProcess& operator=(const ProofProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // The program that runs.
    const QString& program() const { return m_program; }
    // This process's end of the socket (not blocking).
    int fd() const { return m_fd; }
    // Kills the program, from any thread, until it is reaped.
    void kill();
    // Kills the program and waits for its end (at once: nothing outlives
    // SIGKILL); kill() does nothing after.
    void end();
    // Whether the program has not ended (it is not reaped by this).
    bool alive();
    // How the program ended, in words ("ended with status 1", "was killed by
    // signal 6 (Aborted)"); empty while it runs. With `waiting`, waits for
    // its end first (for a program killed or ending, which ends at once).
    QString ending(bool waiting = false);
    // Whether a signal ended the program, and which; 0 while it runs or
    // where it exited.
    int endingSignal();

private:
    ProofProcess(const QString& program, pid_t pid, int fd);
    // How the program ended, where it has (not reaped by this).
    bool ended(siginfo_t& info, bool waiting);

    const QString m_program;
    const pid_t m_pid;
    const int m_fd;
    std::mutex m_mutex;
    bool m_reaped = false;
};

// The client's program that proves pages: quenlark-proof beside the running
// program. A build that is not a release (the tests') takes before that the
// one that QUENLARK_PROOF_PROGRAM names; a release reads no name from the
// environment, and the client hands what it shows to no program but the one
// beside it. The one place the client's program is named: a window's seams
// may name another (ProofSeams::program).
QString ProofProgram();

// One program started ahead of need, so that no page waits for a start:
// of the program (and arguments) that the last page asked for, which is the
// client's in the client. Taken for one page; a new one is started as it is
// taken.
class SpareProof
{
public:
    // Starts the spare of `program` with `arguments` unless one is there;
    // one of another program is killed first.
    static void Start(const QString& program, const QStringList& arguments);
    // The spare of `program` with `arguments`, started now when there was
    // none of it or when it has ended while it waited (killed by the system,
    // say): nothing when the program cannot be started, and then `failure`,
    // where given, says why. A new spare is started after.
    static std::shared_ptr<ProofProcess>
    Take(const QString& program, const QStringList& arguments, QString* failure = nullptr);
    // Kills the spare.
    static void End();
    // The spare's process; 0 without one.
    static pid_t Pid();
};
