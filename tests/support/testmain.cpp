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
    // What the program and the programs it starts write for a while (the
    // test server's record, dictionaries, settings stores, a death test's
    // own run of this program, which ends without cleaning up) goes to a
    // folder of the program's own, and goes with it. The settings that no
    // test points elsewhere (Qt's own, such as the file dialog's state, among
    // them) go there too, never to the user's.
    const QTemporaryDir ownFolder(QDir::tempPath() + QStringLiteral("/quenlark-tests-XXXXXX"));
    const QString settingsFolder = ownFolder.path() + QStringLiteral("/settings");
    if (!ownFolder.isValid() || !QDir().mkdir(settingsFolder)) {
        std::fprintf(stderr, "no folder for the test program's own files\n");
        return 1;
    }
    setenv("TMPDIR", QFile::encodeName(ownFolder.path()).constData(), 1);
    // Where the program's own files go whatever a test makes TMPDIR.
    setenv("QUENLARK_TEST_FOLDER", QFile::encodeName(ownFolder.path()).constData(), 1);
    setenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder).constData(), 1);
#if QUENLARK_ADDRESS_SANITIZER
    __sanitizer_set_death_callback(NameCaseStoppedBySanitizer);
#endif
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
