// The test program's one QApplication, with the client's compiled
// translation installed (shared words included), as start-up does. Pages are
// proven at once and judged cheap (PageProof::Mode::Trusting), unless a test
// says otherwise: its tests that are not about the proof see a body as soon
// as it is shown, as they would on a fast machine.

#include "library/gui/richtext/pageproof.h"
#include "library/gui/richtext/proofseams.h"

#include <QApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class GuiTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "gui_tests";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argc, argv);
        m_translator = std::make_unique<QTranslator>();
        ASSERT_TRUE(m_translator->load(QStringLiteral(QUENLARK_TRANSLATION_QM))) << QUENLARK_TRANSLATION_QM;
        QCoreApplication::installTranslator(m_translator.get());
        ProofSeams seams;
        seams.mode = ProofSeams::Mode::Trusting;
        ProofSeams::SetForProgram(seams);
    }

    void TearDown() override
    {
        // A worker must not outlive the toolkit it lays out with. One that an
        // abandoned proof left inside a call of the toolkit (which takes as
        // long as the machine is slow) is left as the client leaves it: the
        // program ends without taking the toolkit down, with its tests' result.
        PageProof::EndWorkersOrLeave(::testing::UnitTest::GetInstance()->Passed() ? EXIT_SUCCESS : EXIT_FAILURE,
                                     10'000);
        m_translator.reset();
        m_application.reset();
    }

private:
    std::unique_ptr<QApplication> m_application;
    std::unique_ptr<QTranslator> m_translator;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment);

}  // namespace
