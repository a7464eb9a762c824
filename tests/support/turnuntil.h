#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Turns the event loop until `done` holds, and says whether it does. A wait
// on the client's own work (a page's proof and steps, a paste, a second
// click, a timer) sets no time of its own: a machine slower or busier than
// the one the test was written on only makes it longer. One that never ends
// is the test's time-out, which names the test. A failure reported while it
// waits (by a slot, a timer or a dialog driver the loop ran) ends it: the
// outcome may never come, and the test stops there with
// ASSERT_TRUE(TurnUntil(...)).
//
// Each turn waits for the next event and looks again once it has run: what
// an event brings (a proven step, a reply, a timer) is seen at once. What a
// thread changes without an event (a worker's end) is seen at the latest
// at the next wake-up, which the timer posts: a turn that slept for a fixed
// while whatever came kept a page of many steps waiting that while at each.
inline bool TurnUntil(const std::function<bool()>& done)
{
    const bool failedBefore = ::testing::Test::HasFailure();
    QTimer wakeUp;
    wakeUp.start(10);
    while (!done()) {
        if (!failedBefore && ::testing::Test::HasFailure()) {
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // What deleteLater() left, which a nested loop does not delete.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

}  // namespace testsupport
