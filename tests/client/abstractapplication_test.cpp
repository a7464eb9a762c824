/*
 * Throws from Qt event handlers and checks what the application object's dispatch makes of it. An
 * exception derived from std::exception costs its own event: the sender gets false, one warning is
 * logged and later events still arrive. A thrown int goes through to the sender. The tests rely on
 * the application object that the test program's environment sets up before they run.
 */
#include "tests/support/qtmessagecapture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Handles every user event by running the action it is given.
class ThrowingReceiver : public QObject
{
public:
    std::function<void()> action;
    int handled = 0;

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User) {
            return QObject::event(event);
        }
        action();
        // Reached only if the action returns, so an event whose action throws is not counted.
        ++handled;
        return true;
    }
};

bool SendUserEvent(QObject* receiver)
{
    QEvent event(QEvent::User);
    return QCoreApplication::sendEvent(receiver, &event);
}

struct ThrownCase
{
    const char* name;
    std::function<void()> thrower;
    const char* warning;
};

TEST(AbstractApplicationNotify, DropsAnEventWhoseHandlerThrowsAStandardExceptionAndGoesOn)
{
    // The warning's prefix depends on the type: length_error has its own, while out_of_range, also
    // a logic_error, comes under std::exception.
    const ThrownCase cases[] = {
        {"length_error", [] { throw std::length_error("buffer of 15 bytes"); },
         "std::length_error: buffer of 15 bytes"},
        {"runtime_error", [] { throw std::runtime_error("EVP_DecryptFinal_ex failed"); },
         "std::exception: EVP_DecryptFinal_ex failed"},
        {"out_of_range", [] { throw std::out_of_range("stoi"); }, "std::exception: stoi"},
        {"UTF-8 text", [] { throw std::invalid_argument("caf\xc3\xa9"); }, "std::exception: caf\xc3\xa9"},
    };
    for (const ThrownCase& thrown : cases) {
        SCOPED_TRACE(thrown.name);
        ThrowingReceiver receiver;
        testsupport::QtMessageCapture capture;

        receiver.action = thrown.thrower;
        EXPECT_FALSE(SendUserEvent(&receiver));
        EXPECT_EQ(receiver.handled, 0);
        EXPECT_EQ(capture.messages(), std::vector<std::string>{thrown.warning});

        // The same receiver now succeeds, and the message count stays at 1 because success logs
        // nothing.
        receiver.action = [] {};
        EXPECT_TRUE(SendUserEvent(&receiver));
        EXPECT_EQ(receiver.handled, 1);
        EXPECT_EQ(capture.messages().size(), 1u);
    }
}

TEST(AbstractApplicationNotify, PostedEventThatThrowsLeavesTheEventLoopRunning)
{
    ThrowingReceiver receiver;
    testsupport::QtMessageCapture capture;
    int calls = 0;
    receiver.action = [&calls] {
        if (++calls == 1) {
            throw std::runtime_error("first");
        }
    };
    // Posted events must be on the heap: the queue takes ownership and deletes them.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    // One call delivers both: the first raises calls to 1 and throws, the second raises it to 2
    // and is handled.
    QCoreApplication::sendPostedEvents(&receiver, QEvent::User);

    EXPECT_EQ(calls, 2);
    EXPECT_EQ(receiver.handled, 1);
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"std::exception: first"});
}

TEST(AbstractApplicationNotify, AnythingElseThatIsThrownReachesTheCaller)
{
    ThrowingReceiver receiver;
    receiver.action = [] { throw 42; };
    EXPECT_THROW(SendUserEvent(&receiver), int);

    receiver.action = [] {};
    EXPECT_TRUE(SendUserEvent(&receiver));
}

}  // namespace
