// A page's proof is made with the seams its window was given, else with the
// program's, and keeps them for its life: a window's own mode, hooks and
// proof program are what its proof reads, whatever the program's say
// meanwhile.

#include "library/gui/richtext/htmlparts.h"
#include "library/gui/richtext/pageproof.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/pastesteps.h"
#include "library/gui/richtext/proofseams.h"
#include "tests/support/pageofsteps.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/turnuntil.h"

#include <QSignalSpy>
#include <QString>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace {

using testsupport::ScopedProofMode;
using testsupport::TurnUntil;

// A page of `steps` steps, whose plain text differs from its rich form's.
HtmlParts SeamsPage(int steps)
{
    HtmlParts page = testsupport::PageOfSteps(steps, QStringLiteral("step"));
    page.setPlainText(QStringLiteral("plain words"));
    return page;
}

ProofSeams SeamsOfMode(ProofSeams::Mode mode)
{
    ProofSeams seams;
    seams.mode = mode;
    return seams;
}

// A window's own seams decide how its page is proven, the program's only
// where it was given none; a shown page and a paste alike.
TEST(ProofSeamsTest, AWindowsOwnSeamsDecideOverTheProgramsOnes)
{
    using Mode = ProofSeams::Mode;
    struct Case
    {
        const char* name;
        Mode program;
        std::optional<Mode> window;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"the window refuses, the program trusts", Mode::Trusting, Mode::Refusing, true},
        {"the window trusts, the program refuses", Mode::Refusing, Mode::Trusting, false},
        {"no seams of the window's, the program refuses", Mode::Refusing, std::nullopt, true},
        {"no seams of the window's, the program trusts", Mode::Trusting, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedProofMode program(c.program);
        {
            QTextEdit edit;
            PageSteps steps(edit);
            if (c.window) {
                steps.setSeams(SeamsOfMode(*c.window));
            }
            steps.show(SeamsPage(2));
            ASSERT_TRUE(TurnUntil([&] { return !steps.pending(); }));
            EXPECT_EQ(steps.showsPlain(), c.plain);
            EXPECT_EQ(edit.toPlainText(), c.plain ? QStringLiteral("plain words") : QStringLiteral("step0\nstep1"));
        }
        {
            QTextEdit edit;
            auto* steps = new PasteSteps(edit);
            if (c.window) {
                steps->setSeams(SeamsOfMode(*c.window));
            }
            const QSignalSpy plainText(steps, &PasteSteps::insertingPlainText);
            const HtmlParts page = SeamsPage(2);
            steps->insert([page] { return page; }, QString());
            ASSERT_TRUE(TurnUntil([&] { return !steps->pending(); }));
            EXPECT_EQ(plainText.count(), c.plain ? 1 : 0);
            EXPECT_EQ(edit.toPlainText(), c.plain ? QStringLiteral("plain words") : QStringLiteral("step0\nstep1"));
        }
    }
}

// A proof begun again in a new layout is still made with the seams its page
// began with, not with what the program's say by then.
TEST(ProofSeamsTest, AProofBegunAgainKeepsItsSeams)
{
    const ScopedProofMode program(ProofSeams::Mode::Trusting);
    PageProof proof(SeamsPage(3), PageProof::Layout{}, SeamsOfMode(ProofSeams::Mode::Refusing));
    ASSERT_TRUE(proof.tooCostly());
    PageProof::Layout narrower;
    narrower.textWidth = 300;
    ASSERT_TRUE(proof.restartIn(narrower, 1, 1));
    EXPECT_TRUE(proof.tooCostly());
    EXPECT_FALSE(proof.whole());
}

// The hooks a window's seams hold are called for its proof's steps, and the
// program's hooks are not.
TEST(ProofSeamsTest, AWindowsOwnHooksSeeItsSteps)
{
    const ScopedProofMode program(ProofSeams::Mode::Worker);
    const auto programSteps = std::make_shared<std::atomic<int>>(0);
    testsupport::SetProofLaidOutHook([programSteps](const QTextDocument&) { ++*programSteps; });
    const auto ownSteps = std::make_shared<std::atomic<int>>(0);
    const auto ownBuilds = std::make_shared<std::atomic<int>>(0);
    ProofSeams own = SeamsOfMode(ProofSeams::Mode::Worker);
    // The clock stands still: the subject is whose hooks see the steps, not
    // their cost, which a worker given no processor on a busy machine would
    // run past on the wall's clock.
    own.clock = [] { return qint64(0); };
    own.laidOutHook = [ownSteps](const QTextDocument&) { ++*ownSteps; };
    own.buildHook = [ownBuilds] { ++*ownBuilds; };
    {
        QTextEdit edit;
        PageSteps steps(edit);
        steps.setSeams(own);
        const HtmlParts page = SeamsPage(3);
        steps.show([page] { return page; });
        ASSERT_TRUE(TurnUntil([&] { return !steps.pending(); }));
        EXPECT_FALSE(steps.showsPlain());
        EXPECT_EQ(edit.toPlainText(), QStringLiteral("step0\nstep1\nstep2"));
    }
    testsupport::SetProofLaidOutHook(nullptr);
    EXPECT_TRUE(PageProof::EndWorkers(60'000));
    EXPECT_EQ(ownSteps->load(), 3);
    EXPECT_EQ(ownBuilds->load(), 1);
    EXPECT_EQ(programSteps->load(), 0);
}

// Whether process `pid` is alive.
bool SeamsProgramAlive(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// A window whose seams name a proof program other than the program's has it
// started for its page: the program's spare is left for the pages of the
// others.
TEST(ProofSeamsTest, AWindowsOwnProofProgramIsNotTheProgramsSpare)
{
    const ScopedProofMode program(ProofSeams::Mode::Child);
    testsupport::SetProofChildProgram(QString());
    PageProof::StartSpare();
    const qint64 spare = PageProof::spareProcess();
    ASSERT_GT(spare, 0);
    {
        QTextEdit edit;
        PageSteps steps(edit);
        ProofSeams own = SeamsOfMode(ProofSeams::Mode::Child);
        own.childProgram = QStringLiteral("/nonexistent/quenlark-proof");
        steps.setSeams(own);
        steps.show(SeamsPage(2));
        ASSERT_TRUE(TurnUntil([&] { return !steps.pending(); }));
        EXPECT_TRUE(steps.showsPlain());
        EXPECT_EQ(edit.toPlainText(), QStringLiteral("plain words"));
    }
    EXPECT_EQ(PageProof::spareProcess(), spare);
    EXPECT_TRUE(SeamsProgramAlive(spare));
    EXPECT_TRUE(PageProof::EndWorkers(60'000));
}

}  // namespace
