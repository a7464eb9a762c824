#include "library/gui/proof/proofprocess.h"

#include "library/gui/proof/proofpipe.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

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

// What of this process's environment the program gets: what the toolkit
// needs to start and find its fonts (fontconfig's own settings, its caches
// below the home or XDG folders, the locale), the loader's and the
// toolkit's plugin paths it was started with, the temporary folder, and the
// sanitizers' settings of a test build. Nothing else: the program lays out
// what other users wrote, and the client's own settings (its key's
// passphrase among them) are none of its business.
bool GoesToTheProgram(const char* variable)
{
    static const char* const names[] = {
        "HOME=",           "TMPDIR=",         "LANG=",         "LANGUAGE=",      "LD_LIBRARY_PATH=",
        "QT_PLUGIN_PATH=", "QT_QPA_FONTDIR=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS=",
    };
    static const char* const prefixes[] = {"LC_", "XDG_", "FONTCONFIG_"};
    for (const char* name : names) {
        if (std::strncmp(variable, name, std::strlen(name)) == 0) {
            return true;
        }
    }
    for (const char* prefix : prefixes) {
        if (std::strncmp(variable, prefix, std::strlen(prefix)) == 0 && std::strchr(variable, '=') != nullptr) {
            return true;
        }
    }
    return false;
}

// The environment of the program: what it needs of this one's, on the
// offscreen platform.
std::vector<std::string> ProgramEnvironment()
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (GoesToTheProgram(*variable)) {
            environment.emplace_back(*variable);
        }
    }
    environment.emplace_back(OffscreenPlatform);
    return environment;
}

struct Spare
{
    std::mutex mutex;
    std::shared_ptr<ProofProcess> process;
    // What the spare runs.
    QString program;
    QStringList arguments;
};

// Never destroyed: the spare dies with this process (ProofChild asks for it).
Spare& TheSpare()
{
    static Spare* const spare = new Spare;
    return *spare;
}

}  // namespace

std::unique_ptr<ProofProcess>
ProofProcess::Start(const QString& program, const QStringList& arguments, QString* failure)
{
    const auto failed = [failure](int error) {
        if (failure) {
            *failure = QString::fromLocal8Bit(std::strerror(error));
        }
        return nullptr;
    };
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return failed(errno);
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
    const int error = posix_spawn(&pid, path.constData(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (error != 0) {
        close(ends[0]);
        return failed(error);
    }
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<ProofProcess>(new ProofProcess(program, pid, ends[0]));
}

ProofProcess::ProofProcess(const QString& program, pid_t pid, int fd)
    : m_program(program)
    , m_pid(pid)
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
        if (m_reaped) {
            return;
        }
        ::kill(m_pid, SIGKILL);
        m_reaped = true;
    }
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool ProofProcess::ended(siginfo_t& info, bool waiting)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_reaped) {
            return false;
        }
    }
    // Left for end() to reap: the number stays this program's until then.
    // Only the thread that has the program ends it, never while it waits
    // here, and a kill from another thread meanwhile waits for nothing.
    info = siginfo_t{};
    const int options = WEXITED | WNOWAIT | (waiting ? 0 : WNOHANG);
    while (waitid(P_PID, static_cast<id_t>(m_pid), &info, options) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return info.si_pid == m_pid;
}

bool ProofProcess::alive()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_reaped) {
            return false;
        }
    }
    siginfo_t info;
    return !ended(info, false);
}

QString ProofProcess::ending(bool waiting)
{
    siginfo_t info;
    if (!ended(info, waiting)) {
        return QString();
    }
    if (info.si_code == CLD_EXITED) {
        return QStringLiteral("ended with status %1").arg(info.si_status);
    }
    return QStringLiteral("was killed by signal %1 (%2)")
        .arg(info.si_status)
        .arg(QString::fromLocal8Bit(strsignal(info.si_status)));
}

int ProofProcess::endingSignal()
{
    siginfo_t info;
    if (!ended(info, false) || info.si_code == CLD_EXITED) {
        return 0;
    }
    return info.si_status;
}

QString ProofProgram()
{
#ifndef NDEBUG
    // The tests' build names the program it built.
    const QByteArray named = qgetenv("QUENLARK_PROOF_PROGRAM");
    if (!named.isEmpty()) {
        return QFile::decodeName(named);
    }
#endif
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quenlark-proof");
}

void SpareProof::Start(const QString& program, const QStringList& arguments)
{
    Spare& spare = TheSpare();
    std::shared_ptr<ProofProcess> other;
    {
        const std::lock_guard<std::mutex> lock(spare.mutex);
        if (spare.process && spare.program == program && spare.arguments == arguments) {
            return;
        }
        other = std::move(spare.process);
    }
    if (other) {
        other->end();
    }
    // Started outside the lock, which the user's thread takes to end the
    // spare; one started meanwhile by another thread stays the spare.
    std::shared_ptr<ProofProcess> started = ProofProcess::Start(program, arguments);
    const std::lock_guard<std::mutex> lock(spare.mutex);
    if (!spare.process && started) {
        spare.process = std::move(started);
        spare.program = program;
        spare.arguments = arguments;
    }
}

std::shared_ptr<ProofProcess> SpareProof::Take(const QString& program, const QStringList& arguments, QString* failure)
{
    std::shared_ptr<ProofProcess> taken;
    {
        Spare& spare = TheSpare();
        const std::lock_guard<std::mutex> lock(spare.mutex);
        if (spare.program == program && spare.arguments == arguments) {
            taken = std::move(spare.process);
        }
    }
    // A spare that ended while it waited still has its Ready in the socket:
    // taken, it would fail the page it was given.
    if (taken && !taken->alive()) {
        taken->end();
        taken.reset();
    }
    if (!taken) {
        taken = ProofProcess::Start(program, arguments, failure);
    }
    Start(program, arguments);
    return taken;
}

void SpareProof::End()
{
    std::shared_ptr<ProofProcess> ended;
    {
        Spare& spare = TheSpare();
        const std::lock_guard<std::mutex> lock(spare.mutex);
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
