#include "library/common/addresssanitizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

#if QUENLARK_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

// Where the build put the program that proves pages apart (generated).
extern const char* const QuenlarkProofProgram;

namespace {

#if QUENLARK_ADDRESS_SANITIZER
// A program runs all its cases in one process: when a sanitizer stops it,
// the case that was running is named in GoogleTest's words, after the report.
void NameCaseStoppedBySanitizer()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info != nullptr) {
        std::fprintf(stderr, "[  FAILED  ] %s.%s (stopped by the sanitizer)\n", info->test_suite_name(), info->name());
    }
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    // Widgets never need a display in tests.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Pages proven apart are proven by the build's program.
    setenv("QUENLARK_PROOF_PROGRAM", QuenlarkProofProgram, 0);
    // The settings that no test points elsewhere (Qt's own, such as the file
    // dialog's state, among them) go to a folder of the program's own, never
    // the user's, and go with it.
    const QTemporaryDir settingsFolder(QDir::tempPath() + QStringLiteral("/quenlark-test-settings-XXXXXX"));
    if (!settingsFolder.isValid()) {
        std::fprintf(stderr, "no folder for the test program's settings\n");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder.path()).constData(), 1);
#if QUENLARK_ADDRESS_SANITIZER
    __sanitizer_set_death_callback(NameCaseStoppedBySanitizer);
#endif
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
