#pragma once

#include <QTest>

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
[[nodiscard]] inline bool TurnUntil(const std::function<bool()>& done)
{
    const bool failedBefore = ::testing::Test::HasFailure();
    while (!QTest::qWaitFor(done, 1000)) {
        if (!failedBefore && ::testing::Test::HasFailure()) {
            return done();
        }
    }
    return true;
}

}  // namespace testsupport
