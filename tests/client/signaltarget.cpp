// A client stand-in for the signal tests: the client's signal handling and
// application object, and a task that holds its event loop when the signal
// comes: one server request that it is waiting for, or a loop that never
// ends. Usage: client_signal_target <server port> | --busy

#include "library/common/codes.h"
#include "library/network/messagedispatcher.h"
#include "product/client/abstractapplication.h"
#include "product/client/signalhandling.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Holds the event loop for good, as a body whose layout never ends would.
[[noreturn]] void SpinForever()
{
    std::puts("busy");
    std::fflush(stdout);
    std::atomic<unsigned long> turns{0};
    for (;;) {
        turns.fetch_add(1, std::memory_order_relaxed);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || !InstallSignalHandlers()) {
        return 2;
    }
    AbstractApplication application(argc, argv);
    new SignalReceiver(&application);

    if (std::strcmp(argv[1], "--busy") == 0) {
        QTimer::singleShot(0, [] { SpinForever(); });
        return application.exec();
    }
    MessageDispatcher::setServerName("127.0.0.1");
    MessageDispatcher::setServerPort(std::atoi(argv[1]));
    // Far longer than any test waits: only the signal can end the wait.
    MessageDispatcher::setTimeout(std::chrono::minutes(30));
    const std::string request;
    QTimer::singleShot(0, [&request] {
        MessageDispatcher dispatcher(common::TerminateUserSession, common::Untagged, request);
        std::puts("waiting for the server");
        std::fflush(stdout);
        dispatcher.dispatch();
        std::puts("request ended");
        std::fflush(stdout);
    });
    return application.exec();
}
