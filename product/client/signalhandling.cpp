#include "product/client/signalhandling.h"

#include "library/gui/proof/pageproof.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace {

// The pipe from signal_handler to the SignalReceiver; both ends never block,
// so a handler never waits on a full pipe.
int SignalPipe[2] = {-1, -1};

bool OpenSignalPipe()
{
    return SignalPipe[0] != -1 || pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

// How long the event loop has to end the client on a signal before the
// watchdog gives the signal its default action: ample for an event loop
// that runs (it ends the client within milliseconds), short for a user who
// waits on a client held by a long task.
constexpr std::chrono::seconds SignalGrace(5);

// The watchdog's wake-up, posted by signal_handler (sem_post is safe in a
// handler), and the signal that woke it.
sem_t WatchdogWake;
std::atomic<int> WatchdogSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler stores the signal without a lock");

// Set once the event loop has taken the signal and the client has begun to
// end: it has said so, and ends with status 1.
std::atomic<bool> EndingOnSignal{false};

// Waits for a signal, then for the grace, then ends the process: reached
// only when the client did not end in time. Where the event loop was held
// and never took the signal, by the signal's default action; where it took
// it and the client's end (the workers, the globals' destructors) ran past
// the grace on a busy machine, with the status the client already said it
// ends with.
[[noreturn]] void WatchSignals()
{
    while (sem_wait(&WatchdogWake) != 0) {
    }
    std::this_thread::sleep_for(SignalGrace);
    if (EndingOnSignal.load()) {
        _exit(1);
    }
    const int signalNumber = WatchdogSignal.load();
    std::signal(signalNumber, SIG_DFL);
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &own, nullptr);
    raise(signalNumber);
    _exit(128 + signalNumber);
}

// Starts the watchdog with SIGINT and SIGTERM blocked, so that they keep
// reaching the thread that runs the event loop (a blocking request there is
// interrupted by them and gives up).
bool StartWatchdog()
{
    static bool started = false;
    if (started) {
        return true;
    }
    if (sem_init(&WatchdogWake, 0, 0) != 0) {
        return false;
    }
    sigset_t handled;
    sigset_t previous;
    sigemptyset(&handled);
    sigaddset(&handled, SIGINT);
    sigaddset(&handled, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &handled, &previous);
    try {
        std::thread(WatchSignals).detach();
        started = true;
    } catch (const std::system_error&) {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return started;
}

bool InstallHandler(int signalNumber)
{
    struct sigaction action = {};
    action.sa_handler = signal_handler;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls restart, except the waits that never do (such
    // as the transport's poll for a reply), which then fail with EINTR.
    action.sa_flags = SA_RESTART;
    return sigaction(signalNumber, &action, nullptr) == 0;
}

[[noreturn]] void EndOnSignal(int signalNumber)
{
    EndingOnSignal.store(true);
    qCritical("Quenlark Client received %s signal!", signalNumber == SIGINT ? "SIGINT" : "SIGTERM");
    // The toolkit's globals are destroyed at exit: not under a page's proof
    // that still runs.
    PageProof::EndWorkersOrLeave(1, 2000);
    std::exit(1);
}

}  // namespace

void signal_handler(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = write(SignalPipe[1], &number, 1);
    int none = 0;
    if (WatchdogSignal.compare_exchange_strong(none, signalNumber)) {
        sem_post(&WatchdogWake);
    }
    errno = savedErrno;
}

bool InstallSignalHandlers()
{
    std::signal(SIGPIPE, SIG_IGN);
    if (!OpenSignalPipe() || !StartWatchdog() || !InstallHandler(SIGINT)) {
        qCritical("Cannot register signal handler for SIGINT!");
        return false;
    }
    if (!InstallHandler(SIGTERM)) {
        qCritical("Cannot register signal handler for SIGTERM!");
        return false;
    }
    return true;
}

SignalReceiver::SignalReceiver(QObject* parent)
    : QObject(parent)
    , m_notifier(new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalReceiver::receiveSignals);
}

void SignalReceiver::receiveSignals()
{
    // signal_handler handles only SIGINT and SIGTERM.
    unsigned char number = 0;
    if (read(SignalPipe[0], &number, 1) == 1) {
        EndOnSignal(number);
    }
}
