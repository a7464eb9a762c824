/*
 * Starts the proving program as a child holding one end of a socket pair, and keeps one such child
 * ready ahead of need. Start() builds the arguments, the environment and the spawn attributes, and
 * hands back an owner whose destruction kills and reaps the child. The settings and the spare live
 * in two globals, each under its own mutex; spawning or reaping a spare is done with the spare's
 * mutex released. Setting another program drops the spare, which was started with the former
 * settings.
 */
#include "library/gui/richtext/proofprocess.h"

#include "library/gui/richtext/proofpipe.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

const char* const OffscreenPlatform = "QT_QPA_PLATFORM=offscreen";

// The environment of the program: this one's, on the offscreen platform.
std::vector<std::string> ProgramEnvironment()
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        // 16 is the length of the compared prefix, its equals sign included, so a variable whose
        // name merely begins alike stays. Dropping an inherited setting leaves the one added below
        // as the only one.
        if (std::strncmp(*variable, "QT_QPA_PLATFORM=", 16) != 0) {
            environment.emplace_back(*variable);
        }
    }
    environment.emplace_back(OffscreenPlatform);
    return environment;
}

struct ProgramSettings
{
    std::mutex mutex;
    QString program;
    QStringList arguments;
};

ProgramSettings& ProofProgramSettings()
{
    static ProgramSettings* const settings = new ProgramSettings;
    return *settings;
}

struct Spare
{
    std::mutex mutex;
    std::shared_ptr<ProofProcess> process;
};

// Never destroyed: the spare dies with this process (ProofChild asks for it).
Spare& TheSpare()
{
    static Spare* const spare = new Spare;
    return *spare;
}

std::shared_ptr<ProofProcess> StartProgram()
{
    return ProofProcess::Start(ProofProgram(), ProofProgramArguments());
}

}  // namespace

std::unique_ptr<ProofProcess> ProofProcess::Start(const QString& program, const QStringList& arguments)
{
    int ends[2];
    // Both ends close on exec; the program keeps only the copy that the spawn's dup2 makes at
    // ProgramFd, which does not carry the flag.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return nullptr;
    }
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> argumentBytes{path};
    for (const QString& argument : arguments) {
        argumentBytes.push_back(argument.toLocal8Bit());
    }
    std::vector<char*> argv;
    for (QByteArray& argument : argumentBytes) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = ProgramEnvironment();
    // Pointers are taken only once `environment` is complete: growing it moves its strings, and a
    // short string may hold its characters within itself.
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], proofpipe::ProgramFd);
    // Nothing else of this process's goes with it.
    posix_spawn_file_actions_addclosefrom_np(&actions, proofpipe::ProgramFd + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Signals this process blocks or ignores are the program's own again.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.constData(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The program has its own copy by now. Were this one kept open, reading the other end would
    // not report end of file after the program dies.
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        return nullptr;
    }
    // Only this process's end stops blocking: the two ends of a pair have separate status flags.
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<ProofProcess>(new ProofProcess(pid, ends[0]));
}

ProofProcess::ProofProcess(pid_t pid, int fd)
    : m_pid(pid)
    , m_fd(fd)
{}

ProofProcess::~ProofProcess()
{
    end();
    close(m_fd);
}

void ProofProcess::kill()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_reaped) {
        ::kill(m_pid, SIGKILL);
    }
}

void ProofProcess::end()
{
    {
        // Once marked, no kill reaches the number, which another process
        // may be given once this one is reaped.
        const std::lock_guard<std::mutex> lock(m_mutex);
        // A second call, such as the destructor's after an explicit end(), must not wait on the
        // number again.
        if (m_reaped) {
            return;
        }
        ::kill(m_pid, SIGKILL);
        m_reaped = true;
    }
    // The wait runs without the mutex, so a kill() meanwhile returns at once; a signal that
    // interrupts the wait only starts it again.
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

QString ProofProgram()
{
    {
        ProgramSettings& settings = ProofProgramSettings();
        const std::lock_guard<std::mutex> lock(settings.mutex);
        if (!settings.program.isEmpty()) {
            return settings.program;
        }
    }
    const QByteArray named = qgetenv("QUENLARK_PROOF_PROGRAM");
    if (!named.isEmpty()) {
        return QFile::decodeName(named);
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quenlark-proof");
}

QStringList ProofProgramArguments()
{
    ProgramSettings& settings = ProofProgramSettings();
    const std::lock_guard<std::mutex> lock(settings.mutex);
    return settings.arguments;
}

void SetProofProgram(const QString& program, const QStringList& arguments)
{
    {
        ProgramSettings& settings = ProofProgramSettings();
        const std::lock_guard<std::mutex> lock(settings.mutex);
        settings.program = program;
        settings.arguments = arguments;
    }
    SpareProof::End();
}

void SpareProof::Start()
{
    Spare& spare = TheSpare();
    {
        const std::lock_guard<std::mutex> lock(spare.mutex);
        if (spare.process) {
            return;
        }
    }
    // Started outside the lock, which the user's thread takes to end the
    // spare; one started meanwhile by another thread stays the spare.
    std::shared_ptr<ProofProcess> started = StartProgram();
    // When another thread's spare came first, `started` is destroyed as this returns, after the
    // lock declared later is released, so it is killed and reaped without the mutex.
    const std::lock_guard<std::mutex> lock(spare.mutex);
    if (!spare.process) {
        spare.process = std::move(started);
    }
}

std::shared_ptr<ProofProcess> SpareProof::Take()
{
    std::shared_ptr<ProofProcess> taken;
    {
        Spare& spare = TheSpare();
        const std::lock_guard<std::mutex> lock(spare.mutex);
        // Moving leaves the spare null under the lock, so two callers can't get the same process.
        taken = std::move(spare.process);
    }
    if (!taken) {
        taken = StartProgram();
    }
    Start();
    return taken;
}

void SpareProof::End()
{
    std::shared_ptr<ProofProcess> ended;
    {
        Spare& spare = TheSpare();
        const std::lock_guard<std::mutex> lock(spare.mutex);
        // Taken out under the lock and ended after it: the wait for the program then keeps no
        // other thread from the spare.
        ended = std::move(spare.process);
    }
    if (ended) {
        ended->end();
    }
}

pid_t SpareProof::Pid()
{
    Spare& spare = TheSpare();
    const std::lock_guard<std::mutex> lock(spare.mutex);
    return spare.process ? spare.process->pid() : 0;
}
