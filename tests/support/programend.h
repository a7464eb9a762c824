#pragma once

#include "library/gui/proof/pageproof.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

// Ends the program's proof workers before the toolkit they lay out with. One
// that an abandoned proof left inside a call of the toolkit (which takes as
// long as the machine is slow) is left as the client leaves it: the program
// ends at once, without taking the toolkit down, with its tests' result. It
// then removes its own folder first (QUENLARK_TEST_FOLDER, which the test
// main made and removes on the way out that is not taken).
inline void EndWorkersOrLeave()
{
    if (PageProof::EndWorkers(10'000)) {
        return;
    }
    if (const char* const own = std::getenv("QUENLARK_TEST_FOLDER")) {
        QDir(QFile::decodeName(own)).removeRecursively();
    }
    PageProof::EndWorkersOrLeave(::testing::UnitTest::GetInstance()->Passed() ? EXIT_SUCCESS : EXIT_FAILURE, 0);
}

}  // namespace testsupport
