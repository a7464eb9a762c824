// A page's proof is made with the seams its steps were given, else with those
// given to the nearest object above them (their edit, the window), else with
// the client's, and keeps them for its life: a window's own mode, hooks and
// proof program are what its proof reads, whatever others were given.

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/pastesteps.h"
#include "tests/support/pageofsteps.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/turnuntil.h"

#include <QSignalSpy>
#include <QString>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace {

using testsupport::SeamsOfMode;
using testsupport::TurnUntil;

// A page of `steps` steps, whose plain text differs from its rich form's.
HtmlParts SeamsPage(int steps)
{
    HtmlParts page = testsupport::PageOfSteps(steps, QStringLiteral("step"));
    page.setPlainText(QStringLiteral("plain words"));
    return page;
}

// Steps' own seams decide how their page is proven, those given to the
// window above them only where they were given none; a shown page and a
// paste alike.
TEST(ProofSeamsTest, AWindowsOwnSeamsDecideOverTheProgramsOnes)
{
    using Mode = ProofSeams::Mode;
    struct Case
    {
        const char* name;
        Mode window;
        std::optional<Mode> steps;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"the steps refuse, the window trusts", Mode::Trusting, Mode::Refusing, true},
        {"the steps trust, the window refuses", Mode::Refusing, Mode::Trusting, false},
        {"no seams of the steps', the window refuses", Mode::Refusing, std::nullopt, true},
        {"no seams of the steps', the window trusts", Mode::Trusting, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QWidget window;
            ProofSeams::Give(window, SeamsOfMode(c.window));
            auto* edit = new QTextEdit(&window);
            auto* steps = new PageSteps(*edit->document());
            if (c.steps) {
                steps->setSeams(SeamsOfMode(*c.steps));
            }
            steps->show(SeamsPage(2));
            ASSERT_TRUE(TurnUntil([&] { return !steps->pending(); }));
            EXPECT_EQ(steps->showsPlain(), c.plain);
            EXPECT_EQ(edit->toPlainText(), c.plain ? QStringLiteral("plain words") : QStringLiteral("step0\nstep1"));
        }
        {
            QWidget window;
            ProofSeams::Give(window, SeamsOfMode(c.window));
            auto* edit = new QTextEdit(&window);
            auto* steps = new PasteSteps(*edit);
            if (c.steps) {
                steps->setSeams(SeamsOfMode(*c.steps));
            }
            const QSignalSpy plainText(steps, &PasteSteps::insertingPlainText);
            const HtmlParts page = SeamsPage(2);
            steps->insert([page] { return page; }, QString());
            ASSERT_TRUE(TurnUntil([&] { return !steps->pending(); }));
            EXPECT_EQ(plainText.count(), c.plain ? 1 : 0);
            EXPECT_EQ(edit->toPlainText(), c.plain ? QStringLiteral("plain words") : QStringLiteral("step0\nstep1"));
        }
    }
}

// A proof begun again in a new layout is still made with the seams its page
// began with.
TEST(ProofSeamsTest, AProofBegunAgainKeepsItsSeams)
{
    PageProof proof(SeamsPage(3), PageProof::Layout{}, SeamsOfMode(ProofSeams::Mode::Refusing));
    ASSERT_TRUE(proof.tooCostly());
    PageProof::Layout narrower;
    narrower.textWidth = 300;
    ASSERT_TRUE(proof.restartIn(narrower, 1, 1));
    EXPECT_TRUE(proof.tooCostly());
    EXPECT_FALSE(proof.whole());
}

// The hooks the steps' own seams hold are called for their proof's steps,
// in the proof program, and the hooks of the window above them are not.
TEST(ProofSeamsTest, AWindowsOwnHooksSeeItsSteps)
{
    const auto windowSteps = std::make_shared<std::atomic<int>>(0);
    ProofSeams window = SeamsOfMode(ProofSeams::Mode::Child);
    window.sentHook = [windowSteps](const ProofLayout&, const QString&) { ++*windowSteps; };
    const auto ownSteps = std::make_shared<std::atomic<int>>(0);
    const auto ownBuilds = std::make_shared<std::atomic<int>>(0);
    ProofSeams own = SeamsOfMode(ProofSeams::Mode::Child);
    // The clock stands still: the subject is whose hooks see the steps, not
    // their cost, which a program given no processor on a busy machine would
    // run past on the wall's clock.
    own.clock = [] { return qint64(0); };
    own.sentHook = [ownSteps](const ProofLayout&, const QString&) { ++*ownSteps; };
    own.buildHook = [ownBuilds] { ++*ownBuilds; };
    {
        QTextEdit edit;
        ProofSeams::Give(edit, window);
        PageSteps steps(edit);
        steps.setSeams(own);
        const HtmlParts page = SeamsPage(3);
        steps.show([page] { return page; });
        ASSERT_TRUE(TurnUntil([&] { return !steps.pending(); }));
        EXPECT_FALSE(steps.showsPlain());
        EXPECT_EQ(edit.toPlainText(), QStringLiteral("step0\nstep1\nstep2"));
    }
    EXPECT_TRUE(PageProof::EndWorkers(60'000));
    EXPECT_EQ(ownSteps->load(), 3);
    EXPECT_EQ(ownBuilds->load(), 1);
    EXPECT_EQ(windowSteps->load(), 0);
}

// Whether process `pid` is alive.
bool SeamsProgramAlive(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// A window whose seams name a proof program other than the client's has its
// pages proven by that one, and the next page of the client's program is
// proven by the client's again: the spare is of the program that was last
// asked for, never handed to a page of another.
TEST(ProofSeamsTest, AWindowsOwnProofProgramIsNotTheProgramsSpare)
{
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
    {
        QTextEdit edit;
        PageSteps steps(edit);
        steps.show(SeamsPage(2));
        ASSERT_TRUE(TurnUntil([&] { return !steps.pending(); }));
        EXPECT_FALSE(steps.showsPlain());
        EXPECT_EQ(edit.toPlainText(), QStringLiteral("step0\nstep1"));
    }
    EXPECT_GT(PageProof::spareProcess(), 0);
    EXPECT_FALSE(SeamsProgramAlive(spare));
    EXPECT_TRUE(PageProof::EndWorkers(60'000));
}

// A window given no seams, and none above it, has its page proven as the
// client proves it: in the client's program, the spare taken for it (and a
// new one started), and shown rich once proven. A process that trusted
// every page unless told otherwise would show it at once and take no
// program.
TEST(ProofSeamsTest, AWindowGivenNoSeamsProvesInTheClientsProgram)
{
    PageProof::StartSpare();
    const qint64 spare = PageProof::spareProcess();
    ASSERT_GT(spare, 0);
    QWidget window;
    auto* edit = new QTextEdit(&window);
    auto* steps = new PageSteps(*edit->document());
    steps->setViewer(edit);
    window.show();
    steps->show(SeamsPage(2));
    EXPECT_TRUE(steps->pending());
    ASSERT_TRUE(TurnUntil([&] { return !steps->pending(); }));
    EXPECT_FALSE(steps->showsPlain());
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("step0\nstep1"));
    EXPECT_TRUE(TurnUntil([&] { return PageProof::spareProcess() > 0; }));
    EXPECT_NE(PageProof::spareProcess(), spare) << "the spare was not taken for the page";
    EXPECT_TRUE(PageProof::EndWorkers(60'000));
}

}  // namespace
