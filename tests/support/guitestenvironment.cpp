// The test program's one QApplication, with the client's compiled
// translation installed (shared words included), as start-up does. Pages are
// proven as the client proves them, in the proof program (the build's one,
// QUENLARK_PROOF_PROGRAM): a test whose subject is not the proof and that
// trusts its pages gives its window Trusting seams (ProofSeams::Give), or
// holds a TrustedWindows for the windows the client opens itself, and says
// why.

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
