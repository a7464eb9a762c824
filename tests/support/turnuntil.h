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
// Each turn takes what is due and then looks at `done` once. A turn with
// nothing due sleeps until something is (the next step's timer, the proof
// program's answer on its socket, a posted event), and no longer than a
// hundredth of a second, for an outcome that a worker thread or another
// process brings without an event. A page shown in a thousand steps takes a
// thousand turns and no sleep: a sleep of a hundredth of a second after
// every turn made it ten seconds of waiting.
[[nodiscard]] inline bool TurnUntil(const std::function<bool()>& done)
{
    // A loop that need not turn does not take what is due first: it may
    // change what `done` reads.
    if (done()) {
        return true;
    }
    const bool failedBefore = ::testing::Test::HasFailure();
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(10);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // A loop turned outside every exec() deletes no object whose
        // deletion was posted: the wait takes them here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done()) {
            return true;
        }
        if (!failedBefore && ::testing::Test::HasFailure()) {
            return false;
        }
    }
}

}  // namespace testsupport
