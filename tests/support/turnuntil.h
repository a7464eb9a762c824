#pragma once

#include <QTest>

#include <functional>

namespace testsupport {

// Turns the event loop until `done` holds. A wait on the client's own work
// (a page's proof and steps, a paste, a second click, a timer) sets no time
// of its own: a machine slower or busier than the one the test was written
// on only makes it longer. One that never ends is the test's time-out,
// which names the test.
inline void TurnUntil(const std::function<bool()>& done)
{
    while (!QTest::qWaitFor(done, 1000)) {
    }
}

}  // namespace testsupport
