// The test program's one QApplication, with the client's compiled
// translation installed (shared words included), as start-up does. Pages are
// proven at once and judged cheap (PageProof::Mode::Trusting), unless a test
// says otherwise: its tests that are not about the proof see a body as soon
// as it is shown, as they would on a fast machine.

#include "library/gui/richtext/proofseams.h"
#include "tests/support/programend.h"

#include <QApplication>
#include <QTranslator>

#include <gtest/gtest.h>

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
        testsupport::EndWorkersOrLeave();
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
