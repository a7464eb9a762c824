// A page shows only as its proof allows: step by step as the worker proves
// them, or as its plain text once a step runs past its allowance, the
// worker abandoned and never waited for. Time is the proofs' own clock,
// which only the tests move, so no case depends on the machine's speed.

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/pastesteps.h"
#include "library/gui/richtext/plainpage.h"
#include "library/gui/richtext/plainpaste.h"
#include "library/gui/richtext/plainshowing.h"
#include "library/gui/richtext/provensteps.h"
#include "tests/support/pageofsteps.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/qtmessagecapture.h"
#include "tests/support/turnuntil.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using testsupport::BuildingThreads;
using testsupport::HeldProofStep;
using testsupport::ProofClock;
using testsupport::TurnUntil;

// A page of `steps` steps of one paragraph each.
HtmlParts PageOfSteps(int steps)
{
    return testsupport::PageOfSteps(steps, QStringLiteral("step"));
}

// Calls `seen` as each event of `type` comes to `watched`, before it is
// handled.
class EventWatch : public QObject
{
public:
    EventWatch(QObject& watched, QEvent::Type type, std::function<void()> seen)
        : m_type(type)
        , m_seen(std::move(seen))
    {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type) {
            m_seen();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

// Steps into the document of `edit`, which shows them, as a window's are.
PageSteps* StepsShownIn(QTextEdit& edit)
{
    auto* steps = new PageSteps(*edit.document());
    steps->setViewer(&edit);
    return steps;
}

// The roads by which a window takes a page in: shown in its edit (handed
// over built, or as the function that builds it), and pasted into it.
std::vector<std::pair<const char*, std::function<void(QTextEdit&)>>> RoadsOf(const HtmlParts& page)
{
    return {
        {"shown", [page](QTextEdit& edit) { StepsShownIn(edit)->show(page); }},
        {"built and shown", [page](QTextEdit& edit) { StepsShownIn(edit)->show([page] { return page; }); }},
        {"pasted", [page](QTextEdit& edit) { (new PasteSteps(edit))->insert([page] { return page; }, QString()); }},
    };
}

// An edit shown and laid out, as a window's.
void ShowLaidOut(QTextEdit& edit)
{
    edit.resize(400, 300);
    edit.show();
    QCoreApplication::processEvents();
}

// A step past its allowance by the wall's clock: a program proving it
// apart is judged by its processor's clock, and by the wall only past this.
constexpr qint64 StepPastTheWallsCap = PageProof::StepAllowance * PageProof::ChildWallFactor + 1;
constexpr qint64 FirstStepPastTheWallsCap = PageProof::FirstStepAllowance * PageProof::ChildWallFactor + 1;

// The step as the proof program laid it out: its page in its layout.
std::unique_ptr<QTextDocument> SentDocument(const ProofLayout& layout, const QString& step)
{
    auto document = std::make_unique<QTextDocument>();
    layout.setUp(*document);
    document->setHtml(step);
    return document;
}

// Pages proven in the proof program, as the client proves them, with the
// test's clock and hooks (m_clock) for the fixture's edit, its steps and
// every edit given seams(): the program's own time stands still, and a step
// costs what the test's clock says it took, whatever the machine.
class PageProofTest : public ::testing::Test
{
protected:
    PageProofTest()
    {
        ProofSeams::Give(m_edit, seams());
        m_steps.setSeams(seams());
    }

    ProofSeams seams(PageProof::Mode mode = PageProof::Mode::Child) const
    {
        return ProofClock::StillProgram(m_clock.seams(mode));
    }

    ProofClock m_clock;
    QTextEdit m_edit;
    PageSteps m_steps{m_edit};
};

TEST_F(PageProofTest, ShowsEveryStepOnceProvenAndNothingBefore)
{
    HeldProofStep held(m_clock, 0, 0);
    QSignalSpy whole(&m_steps, &PageSteps::whole);
    m_steps.show(PageOfSteps(3));
    ASSERT_TRUE(held.waitUntilReached());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_edit.document()->isEmpty()) << "a step shown before its proof";
    EXPECT_TRUE(m_steps.pending());
    held.release();
    ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
    EXPECT_EQ(whole.count(), 1);
    EXPECT_FALSE(m_steps.showsPlain());
    EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("step0\nstep1\nstep2"));
}

// A step that runs past its allowance, whether the worker finds it after it
// ended (by the program's processor time) or the watchdog while it still
// runs (by the wall's cap): the page shows as its plain text, every word,
// and the worker is left behind until it stops.
TEST_F(PageProofTest, ShowsThePlainTextOnceAStepRunsPastItsAllowance)
{
    struct Case
    {
        const char* name;
        int step;
        // Whether the step ends, its processor's time past the allowance,
        // before the watchdog looks: the program spins through it.
        bool ends;
    };
    const Case cases[] = {
        {"first step never ends", 0, false},
        {"a later step never ends", 1, false},
        {"a later step ends late", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldProofStep held(m_clock, c.ends ? -1 : c.step, StepPastTheWallsCap);
        m_steps.setSeams(
            c.ends ? m_clock.seams(PageProof::Mode::Child, QString(), {QStringLiteral("--fault=spin@%1").arg(c.step)})
                   : seams());
        QSignalSpy plain(&m_steps, &PageSteps::shownPlain);
        m_steps.show(PageOfSteps(4));
        if (!c.ends) {
            ASSERT_TRUE(held.waitUntilReached());
        }
        ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
        EXPECT_EQ(plain.count(), 1);
        EXPECT_TRUE(m_steps.showsPlain());
        EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("step0\nstep1\nstep2\nstep3"));
        const PlainPage* shown = PlainShowing::Of(m_edit.document());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), m_edit.toPlainText());
        held.release();
        EXPECT_TRUE(testsupport::ProofsEnded());
    }
}

// The worker builds the page and runs its first step past the allowance
// before the user's thread looks at the proof at all: the look that tells
// the page built finds the verdict as well, and the verdict is told too. A
// window that had taken the page in as built, before that look, waited for
// it for ever.
TEST_F(PageProofTest, AVerdictFoundAsThePageIsToldBuiltIsToldToo)
{
    HeldProofStep held(m_clock, 0, FirstStepPastTheWallsCap);
    PageProof proof([] { return PageOfSteps(3); }, PageProof::LayoutOf(*m_edit.document(), &m_edit),
                    PageProof::Form::Rich, seams());
    QSignalSpy built(&proof, &PageProof::pageBuilt);
    QSignalSpy costly(&proof, &PageProof::foundTooCostly);
    ASSERT_TRUE(held.waitUntilReachedWithoutTurning());
    ASSERT_TRUE(proof.built());
    EXPECT_TRUE(TurnUntil([&] { return costly.count() > 0; }));
    EXPECT_EQ(built.count(), 1);
    EXPECT_EQ(costly.count(), 1);
    EXPECT_TRUE(proof.tooCostly());
    held.release();
    EXPECT_TRUE(testsupport::ProofsEnded());
}

TEST_F(PageProofTest, FinishWaitsForTheVerdictNoLongerThanTheAllowance)
{
    HeldProofStep held(m_clock, 1, StepPastTheWallsCap);
    m_steps.show(PageOfSteps(3));
    // The watchdog's verdict comes from the proofs' clock, which the held
    // step moved past the allowance: finish returns while the worker waits.
    m_steps.finish();
    EXPECT_FALSE(m_steps.pending());
    EXPECT_TRUE(m_steps.showsPlain());
    EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("step0\nstep1\nstep2"));
    held.release();
}

// A step takes every part that goes on in its block: the proof is whole once
// its steps hold every part, however many steps that makes.
TEST_F(PageProofTest, APageOfStepsOfSeveralPartsIsProvenWhole)
{
    HtmlParts page;
    page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    page.appendPart(QStringLiteral("<p>one "));
    page.appendPart(QStringLiteral("two "));
    page.appendPart(QStringLiteral("three</p>"));
    page.appendBlockPart(QStringLiteral("<p>four "));
    page.appendPart(QStringLiteral("five</p>"));
    page.setPlainText(QStringLiteral("one two three\nfour five"));
    PageProof proof(page, PageProof::Layout{}, seams());
    // Its clock stands still: only a proof that is whole has a verdict, and
    // one that never is ends at the test's time-out.
    proof.waitForVerdict();
    EXPECT_TRUE(proof.whole());
    EXPECT_FALSE(proof.tooCostly());
    EXPECT_EQ(proof.provenSteps(), 2);

    m_steps.show(page);
    m_steps.finish();
    EXPECT_FALSE(m_steps.showsPlain());
    EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("one two three\nfour five"));
}

// Counts the resizes of an edit's view while its document holds anything:
// each lays out again everything shown.
class ResizesWithContent : public QObject
{
public:
    explicit ResizesWithContent(QTextEdit& edit)
        : m_edit(edit)
    {
        edit.viewport()->installEventFilter(this);
    }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && !m_edit.document()->isEmpty()) {
            ++m_count;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTextEdit& m_edit;
    int m_count = 0;
};

// A page taller than its view is laid out once, beside the scroll bar, not
// first at the view's whole width and again when the bar comes; the bar is
// the edit's again once the page is in.
TEST_F(PageProofTest, APageTallerThanItsViewIsLaidOutOnce)
{
    QString paragraphs;
    QStringList lines;
    for (int line = 0; line < 1200; ++line) {
        if (line < 60) {
            paragraphs += QStringLiteral("<p>line %1</p>").arg(line);
        }
        lines << QStringLiteral("line %1").arg(line);
    }
    HtmlParts oneTallStep;
    oneTallStep.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    oneTallStep.appendPart(paragraphs);
    HtmlParts plainInSteps = PageOfSteps(2);
    plainInSteps.setPlainText(lines.join(QLatin1Char('\n')));
    struct Case
    {
        const char* name;
        HtmlParts page;
        PageProof::Mode mode;
        bool overflows;
    };
    const Case cases[] = {
        {"one step, taller than the view", oneTallStep, PageProof::Mode::Child, true},
        {"steps that go on past the view", PageOfSteps(60), PageProof::Mode::Child, true},
        {"one step that fits", PageOfSteps(1), PageProof::Mode::Child, false},
        {"plain text in steps", plainInSteps, PageProof::Mode::Refusing, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QTextEdit edit;
        edit.resize(320, 200);
        edit.show();
        PageSteps steps(edit);
        // The plain form's row refuses the rich one: its subject is how the
        // plain text is laid out.
        steps.setSeams(seams(each.mode));
        ResizesWithContent resizes(edit);
        steps.show(each.page);
        ASSERT_TRUE(TurnUntil([&steps] { return !steps.pending(); }));
        EXPECT_FALSE(edit.document()->isEmpty());
        EXPECT_EQ(resizes.count(), 0);
        EXPECT_EQ(edit.verticalScrollBar()->isVisible(), each.overflows);
        EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }
}

// A plain paste goes in in steps of whole paragraphs, each proven as the
// edit lays it out: the edit lays a paragraph out whole each time it grows,
// so a step that cut one would cost the window more than its proof timed.
// The first paragraph is proven with the text before the cursor, which it
// joins, the last with the text after it, and a paragraph longer than a
// step whole.
TEST_F(PageProofTest, APlainPasteIsProvenAsTheEditLaysItsParagraphsOut)
{
    QString longParagraph;
    while (longParagraph.size() < 2 * PlainPaste::StepCharacters) {
        longParagraph += QStringLiteral("words ");
    }
    struct Seen
    {
        std::mutex mutex;
        QStringList blocks;
    };
    auto seen = std::make_shared<Seen>();
    m_clock.setSentHook([seen](const ProofLayout& layout, const QString& step) {
        const std::unique_ptr<QTextDocument> sent = SentDocument(layout, step);
        const QTextDocument& document = *sent;
        const std::lock_guard<std::mutex> lock(seen->mutex);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            seen->blocks << block.text();
        }
    });
    m_edit.setPlainText(QStringLiteral("BeforeAfter"));
    QTextCursor cursor(m_edit.document());
    cursor.setPosition(6);
    m_edit.setTextCursor(cursor);
    auto* steps = new PasteSteps(m_edit);
    steps->insertPlain(QStringLiteral("first\n%1\nlast").arg(longParagraph));
    ASSERT_TRUE(TurnUntil([steps] { return !steps->pending(); }));
    m_clock.setSentHook(nullptr);
    EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("Beforefirst\n%1\nlastAfter").arg(longParagraph));
    const std::lock_guard<std::mutex> lock(seen->mutex);
    for (const QString& joined : {QStringLiteral("Beforefirst"), longParagraph, QStringLiteral("lastAfter")}) {
        EXPECT_TRUE(seen->blocks.contains(joined)) << joined.left(20).toStdString();
    }
    // Nothing else: no part of a paragraph, no paragraph without what it
    // joins (but the text after the cursor alone after a step that is not
    // the last, and the empty block that a step after the first begins with).
    const QStringList proven{QStringLiteral("Beforefirst"), longParagraph, QStringLiteral("lastAfter"),
                             QStringLiteral("After"), QString()};
    for (const QString& block : seen->blocks) {
        EXPECT_TRUE(proven.contains(block)) << block.left(20).toStdString() << " (" << block.size() << ")";
    }
}

// A step of a plain paste holds a bounded number of paragraphs, however
// short: the edit pays for each block it lays out.
TEST_F(PageProofTest, APlainPasteOfManyShortParagraphsGoesInInStepsOfFew)
{
    auto most = std::make_shared<std::atomic<int>>(0);
    m_clock.setSentHook([most](const ProofLayout& layout, const QString& step) {
        const std::unique_ptr<QTextDocument> sent = SentDocument(layout, step);
        const QTextDocument& document = *sent;
        *most = std::max(most->load(), document.blockCount());
    });
    QStringList paragraphs;
    for (int paragraph = 0; paragraph < 3 * PlainPaste::StepParagraphs; ++paragraph) {
        paragraphs << QStringLiteral("p%1").arg(paragraph);
    }
    auto* steps = new PasteSteps(m_edit);
    steps->insertPlain(paragraphs.join(QLatin1Char('\n')));
    ASSERT_TRUE(TurnUntil([steps] { return !steps->pending(); }));
    m_clock.setSentHook(nullptr);
    EXPECT_EQ(m_edit.toPlainText(), paragraphs.join(QLatin1Char('\n')));
    // A step's paragraphs, and the empty block that a step after the first
    // begins with.
    EXPECT_GT(most->load(), 0);
    EXPECT_LE(most->load(), PlainPaste::StepParagraphs + 1);
}

// A plain paste into an empty document that begins with empty paragraphs:
// its proof's first step holds every step up to one that shows a character,
// and the paste still goes in whole.
TEST_F(PageProofTest, APlainPasteThatBeginsWithEmptyParagraphsGoesInWhole)
{
    QString paragraph;
    while (paragraph.size() < PlainPaste::StepCharacters) {
        paragraph += QStringLiteral("words ");
    }
    const QString pasted = QStringLiteral("\n\n") + paragraph + QStringLiteral("\nlast");
    auto* steps = new PasteSteps(m_edit);
    steps->insertPlain(pasted);
    ASSERT_TRUE(TurnUntil([steps] { return !steps->pending(); }));
    EXPECT_FALSE(steps->pending());
    EXPECT_EQ(m_edit.toPlainText(), pasted);
}

// Each step is shown in the layout it was proven in. A page may cost far
// more at one width than at another, and a window is often shown (an editor
// opened with its body) or resized after the proof of its page began: the
// rest of the page is proven again at the width the window lays it out at,
// whether it shows the page or takes it in as a paste.
TEST_F(PageProofTest, AStepIsShownOnlyInTheLayoutItWasProvenIn)
{
    struct Road
    {
        const char* name;
        // Starts the steps in the edit; whether they are pending.
        std::function<std::function<bool()>(QTextEdit&)> start;
    };
    const std::vector<Road> roads = {
        {"shown",
         [](QTextEdit& edit) {
             auto* steps = new PageSteps(*edit.document());
             steps->setViewer(&edit);
             steps->show(PageOfSteps(3));
             return std::function<bool()>([steps] { return steps->pending(); });
         }},
        {"pasted",
         [](QTextEdit& edit) {
             auto* steps = new PasteSteps(edit);
             steps->insert([] { return PageOfSteps(3); }, QString());
             return std::function<bool()>([steps] { return steps->pending(); });
         }},
    };
    struct Case
    {
        const char* change;
        // The step held while the window changes, and the ones proven again.
        int held;
        std::vector<QString> provenAgain;
    };
    const std::vector<Case> cases = {
        {"shown after its proof began", 0, {QStringLiteral("step0"), QStringLiteral("step1"), QStringLiteral("step2")}},
        {"resized between steps", 1, {QStringLiteral("step1"), QStringLiteral("step2")}},
    };
    for (const Road& road : roads) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(road.name) + ", " + c.change);
            struct Proven
            {
                std::mutex mutex;
                std::vector<std::pair<QString, qreal>> steps;
            };
            auto proven = std::make_shared<Proven>();
            m_clock.setSentHook([proven](const ProofLayout& layout, const QString& step) {
                const std::unique_ptr<QTextDocument> sent = SentDocument(layout, step);
                const QTextDocument& document = *sent;
                const std::lock_guard<std::mutex> lock(proven->mutex);
                // A step that begins a block begins with the break before it.
                proven->steps.emplace_back(document.toPlainText().trimmed(), document.textWidth());
            });
            QTextEdit edit;
            ProofSeams::Give(edit, seams());
            edit.resize(400, 300);
            if (c.held > 0) {
                edit.show();
                QCoreApplication::processEvents();
            }
            HeldProofStep held(m_clock, c.held, 0);
            const std::function<bool()> pending = road.start(edit);
            ASSERT_TRUE(held.waitUntilReached());
            // The first step shown, or the page gone on without it.
            ASSERT_TRUE(
                TurnUntil([&] { return c.held == 0 || edit.toPlainText() == QStringLiteral("step0") || !pending(); }));
            ASSERT_TRUE(pending()) << "the page went on past its held step";
            const qreal before = PageProof::LayoutOf(*edit.document(), &edit).textWidth;
            edit.resize(600, 300);
            edit.show();
            QCoreApplication::processEvents();
            const qreal after = PageProof::LayoutOf(*edit.document(), &edit).textWidth;
            ASSERT_NE(after, before);
            held.release();
            ASSERT_TRUE(TurnUntil([&] { return !pending(); }));
            m_clock.setSentHook(nullptr);
            ASSERT_TRUE(testsupport::ProofsEnded());
            EXPECT_EQ(edit.toPlainText(), QStringLiteral("step0\nstep1\nstep2"));
            const std::lock_guard<std::mutex> lock(proven->mutex);
            for (const QString& step : c.provenAgain) {
                EXPECT_NE(std::find(proven->steps.begin(), proven->steps.end(), std::make_pair(step, after)),
                          proven->steps.end())
                    << step.toStdString() << " was not proven at the width it is shown at";
            }
        }
    }
}

// A window is made, its page handed to the steps, and then shown, in one turn
// of the event loop: its proof begins once it is shown, in the width it shows
// the page at. (One begun at once, in the usual width of an edit not laid out
// yet, was abandoned as the window showed, inside a call of the toolkit it
// could not leave, beside the proof that replaced it and the window.)
TEST_F(PageProofTest, AProofBeginsOnceItsWindowIsShown)
{
    const std::vector<std::pair<const char*, std::function<void(PageSteps&)>>> roads = {
        {"built", [](PageSteps& steps) { steps.show(PageOfSteps(3)); }},
        {"to be built", [](PageSteps& steps) { steps.show([] { return PageOfSteps(3); }); }},
    };
    for (const auto& [road, start] : roads) {
        SCOPED_TRACE(road);
        struct Proven
        {
            std::mutex mutex;
            std::vector<qreal> widths;
        };
        auto proven = std::make_shared<Proven>();
        m_clock.setSentHook([proven](const ProofLayout& layout, const QString& step) {
            const std::unique_ptr<QTextDocument> sent = SentDocument(layout, step);
            const QTextDocument& document = *sent;
            const std::lock_guard<std::mutex> lock(proven->mutex);
            proven->widths.push_back(document.textWidth());
        });
        QTextEdit edit;
        ProofSeams::Give(edit, seams());
        auto* steps = new PageSteps(*edit.document());
        steps->setViewer(&edit);
        start(*steps);
        ShowLaidOut(edit);
        const qreal shownWidth = PageProof::LayoutOf(*edit.document(), &edit).textWidth;
        ASSERT_TRUE(TurnUntil([steps] { return !steps->pending(); }));
        m_clock.setSentHook(nullptr);
        ASSERT_TRUE(testsupport::ProofsEnded());
        EXPECT_EQ(edit.toPlainText(), QStringLiteral("step0\nstep1\nstep2"));
        const std::lock_guard<std::mutex> lock(proven->mutex);
        EXPECT_EQ(proven->widths, std::vector<qreal>(3, shownWidth));
    }
}

// Whether every block of `document` is laid out.
bool LaidOutWhole(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.layout() || block.layout()->lineCount() == 0) {
            return false;
        }
    }
    return true;
}

// A window lays a proven step out whole while it holds the workers off. Left
// to itself, the toolkit lays a new page out a part at each turn of the event
// loop, where a worker proving the next step shapes text beside it under the
// same lock and both pay for it.
TEST_F(PageProofTest, AStepIsLaidOutWholeAsItGoesIn)
{
    QStringList paragraphs;
    for (int paragraph = 0; paragraph < 200; ++paragraph) {
        paragraphs << QStringLiteral("<p>words of paragraph %1</p>").arg(paragraph);
    }
    HtmlParts page;
    page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    page.appendPart(paragraphs.join(QString()));
    page.setPlainText(QStringLiteral("words"));
    ASSERT_EQ(page.count(), 1);
    for (const auto& [road, start] : RoadsOf(page)) {
        SCOPED_TRACE(road);
        QTextEdit edit;
        ProofSeams::Give(edit, seams());
        ShowLaidOut(edit);
        // Whether the window timed a step (its clock read as the step began,
        // not yet as it ended) as each layout of the page's content was made:
        // the document emptied before the page came is no step's, and the
        // size the toolkit tells at a later turn of what a step laid out
        // whole is no layout (a paste goes on while the bands below its last
        // step are proven, and hears it).
        std::vector<bool> held;
        QObject::connect(edit.document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                         [this, &edit, &held] {
                             if (!edit.document()->isEmpty()) {
                                 held.push_back(m_clock.windowStepOpen() || LaidOutWhole(*edit.document()));
                             }
                         });
        start(edit);
        ASSERT_TRUE(TurnUntil([&edit] { return !ProvenSteps::Filling(edit.document()); }));
        ASSERT_EQ(edit.document()->blockCount(), 200);
        ASSERT_FALSE(held.empty());
        EXPECT_EQ(std::count(held.begin(), held.end(), false), 0) << "laid out with no window's layout held";
    }
}

// A proof is paced by its window from its start. (Paced by a call made once
// it was made, a worker that had proven its first step by then went on to
// the next beside the window.)
TEST_F(PageProofTest, AProofIsPacedByItsWindowFromItsStart)
{
    auto taken = std::make_shared<std::atomic<bool>>(false);
    auto besideTheWindow = std::make_shared<std::atomic<bool>>(false);
    m_clock.setStepHook([taken, besideTheWindow](int step) {
        if (step > 0 && !*taken) {
            *besideTheWindow = true;
        }
    });
    PageProof proof(PageOfSteps(3), PageProof::LayoutOf(*m_edit.document(), &m_edit), seams());
    ASSERT_TRUE(TurnUntil([&proof] { return proof.provenSteps() >= 1 || proof.tooCostly(); }));
    ASSERT_FALSE(proof.tooCostly());
    EXPECT_FALSE(*besideTheWindow) << "the second step begun before the window took the first";
    *taken = true;
    proof.partsTaken(1);
    proof.waitForVerdict();
    m_clock.setStepHook(nullptr);
    EXPECT_TRUE(proof.whole());
}

// A proof goes on to a step only once its window has taken in the step
// before: the toolkit loads fonts and shapes text under locks that every
// thread shares, and the making of a step's layout lays out its start in one
// call, so a worker proving the next step while the window laid one out made
// the window pay up to twice what the proof had timed. (A worker that went
// on at once stands at its second step before the window's watchdog has
// looked.)
TEST_F(PageProofTest, AProofGoesOnOnlyOnceItsWindowTookTheStepBefore)
{
    // Four paragraphs, each a plain paste's step of its own.
    QStringList paragraphs;
    for (int paragraph = 0; paragraph < 4; ++paragraph) {
        paragraphs << QStringLiteral("step%1 ").arg(paragraph).repeated(PlainPaste::StepCharacters / 10);
    }
    const QString plain = paragraphs.join(QLatin1Char('\n'));
    auto roads = RoadsOf(PageOfSteps(4));
    roads.emplace_back("pasted plain", [plain](QTextEdit& edit) { (new PasteSteps(edit))->insertPlain(plain); });
    for (const auto& [road, start] : roads) {
        SCOPED_TRACE(road);
        QTextEdit edit;
        ProofSeams::Give(edit, seams());
        ShowLaidOut(edit);
        // The paragraphs the window shows, read on the worker.
        auto shown = std::make_shared<std::atomic<int>>(0);
        QObject::connect(edit.document(), &QTextDocument::contentsChanged,
                         [&edit, shown] { *shown = edit.document()->isEmpty() ? 0 : edit.document()->blockCount(); });
        struct Begun
        {
            std::mutex mutex;
            std::vector<std::pair<int, int>> steps;
        };
        auto begun = std::make_shared<Begun>();
        m_clock.setStepHook([begun, shown](int step) {
            const std::lock_guard<std::mutex> lock(begun->mutex);
            begun->steps.emplace_back(step, shown->load());
        });
        start(edit);
        const auto whole = [&edit, &plain] {
            return edit.toPlainText() == QStringLiteral("step0\nstep1\nstep2\nstep3") || edit.toPlainText() == plain;
        };
        ASSERT_TRUE(TurnUntil(whole));
        m_clock.setStepHook(nullptr);
        ASSERT_TRUE(testsupport::ProofsEnded());
        EXPECT_TRUE(whole());
        const std::lock_guard<std::mutex> lock(begun->mutex);
        ASSERT_EQ(begun->steps.size(), 4U);
        for (const auto& [step, shownParagraphs] : begun->steps) {
            EXPECT_GE(shownParagraphs, step) << "step " << step << " proven beside the window";
        }
    }
}

// A step that shows in the view is painted as the window takes it in, while
// the workers wait: painted at the next turn, beside a worker proving the
// next step (or another window's page) under the toolkit's shared font
// locks, it cost the window up to seven times the proof's paint.
TEST_F(PageProofTest, AStepThatShowsIsPaintedWhileTheWorkersWait)
{
    auto roads = RoadsOf(PageOfSteps(3));
    roads.emplace_back("pasted plain", [](QTextEdit& edit) {
        (new PasteSteps(edit))->insertPlain(QStringLiteral("step0\nstep1\nstep2"));
    });
    for (const auto& [road, start] : roads) {
        SCOPED_TRACE(road);
        QTextEdit edit;
        ProofSeams::Give(edit, seams());
        ShowLaidOut(edit);
        // Each text that the view showed, and whether the workers waited as
        // it was first painted.
        std::map<QString, bool> firstPaints;
        EventWatch paints(*edit.viewport(), QEvent::Paint, [this, &edit, &firstPaints] {
            firstPaints.emplace(edit.toPlainText(), m_clock.windowStepOpen());
        });
        start(edit);
        ASSERT_TRUE(TurnUntil([&edit] { return !ProvenSteps::Filling(edit.document()); }));
        EXPECT_EQ(edit.toPlainText(), QStringLiteral("step0\nstep1\nstep2"));
        ASSERT_TRUE(testsupport::ProofsEnded());
        EXPECT_EQ(firstPaints.count(QStringLiteral("step0\nstep1\nstep2")), 1U) << "the whole page never painted";
        for (const auto& [text, held] : firstPaints) {
            EXPECT_TRUE(text.isEmpty() || held) << "painted with the workers running: " << text.toStdString();
        }
    }
}

// Windows that show pages at once take their steps in turns, one step at
// each turn of the event loop: the toolkit fires every timer that is due in
// one turn, and windows that each took a step at every firing of a timer of
// their own held the user's thread for the sum of their steps.
TEST_F(PageProofTest, WindowsShowingPagesAtOnceTakeOneStepATurn)
{
    // A window on each road.
    const auto roads = RoadsOf(PageOfSteps(5));
    std::vector<std::unique_ptr<QTextEdit>> edits;
    for (std::size_t window = 0; window < roads.size(); ++window) {
        edits.push_back(std::make_unique<QTextEdit>());
        // Pages trusted at once: the subject is how the windows share the
        // turns, which waits for no proof.
        ProofSeams::Give(*edits.back(), seams(PageProof::Mode::Trusting));
    }
    const auto shown = [&edits] {
        int paragraphs = 0;
        for (const auto& edit : edits) {
            paragraphs += edit->document()->isEmpty() ? 0 : edit->document()->blockCount();
        }
        return paragraphs;
    };
    for (std::size_t window = 0; window < roads.size(); ++window) {
        roads[window].second(*edits[window]);
    }
    const int whole = 5 * static_cast<int>(roads.size());
    int before = shown();
    for (int turn = 0; shown() < whole; ++turn) {
        ASSERT_LT(turn, 1000) << "the steps stopped at " << shown() << " paragraphs";
        QCoreApplication::processEvents();
        EXPECT_LE(shown() - before, 1) << "steps of several windows in turn " << turn;
        before = shown();
    }
}

// A page of `steps` + 1 steps of `units` units each, the first the page's
// start; "%1" in a unit and its word is the unit's number within its step.
HtmlParts PageOfUnits(int steps, int units, const QString& unit, const QString& word)
{
    HtmlParts page;
    page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    QStringList words;
    for (int step = 0; step <= steps; ++step) {
        QString part;
        for (int each = 0; each < units; ++each) {
            part += QString(unit).replace(QStringLiteral("%1"), QString::number(each));
            words << QString(word).replace(QStringLiteral("%1"), QString::number(each));
        }
        if (step == 0) {
            page.appendPart(part);
        } else {
            page.appendBlockPart(part);
        }
    }
    page.setPlainText(words.join(QLatin1Char('\n')));
    return page;
}

// What a page showed at most of what `count` counts, and the most that one
// change of its document took out as it gave way to its plain text.
struct GivingWay
{
    int mostShown = 0;
    int mostTakenOut = 0;
};

// Shows `page` by `steps` in `document`, the step `heldStep` running past its
// allowance, until its plain text stands whole, counting with `count` at
// each change. A change to a document of one block, the clear that takes a
// short rest at once, is counted only when `clearCounts`.
GivingWay GiveWay(PageSteps& steps,
                  QTextDocument* document,
                  ProofClock& clock,
                  const HtmlParts& page,
                  int heldStep,
                  const std::function<int()>& count,
                  bool clearCounts)
{
    GivingWay seen;
    HeldProofStep held(clock, heldStep, StepPastTheWallsCap);
    int before = 0;
    const QMetaObject::Connection counting = QObject::connect(document, &QTextDocument::contentsChanged, [&] {
        const int now = count();
        seen.mostShown = std::max(seen.mostShown, now);
        if (clearCounts || document->blockCount() > 1) {
            seen.mostTakenOut = std::max(seen.mostTakenOut, before - now);
        }
        before = now;
    });
    steps.show(page);
    EXPECT_TRUE(held.waitUntilReached());
    // The watchdog's verdict on the held step, or the page gone on without
    // it.
    EXPECT_TRUE(TurnUntil([&] { return steps.showsPlain() || !steps.pending(); }));
    held.release();
    EXPECT_TRUE(TurnUntil([&] { return !steps.pending(); }));
    QObject::disconnect(counting);
    return seen;
}

// A page found too costly after many of its steps were shown gives way to its
// plain text a bounded number of blocks at a time: the toolkit frees every
// laid-out block of a document it clears in one call, about a microsecond
// each, and the steps may have shown hundreds of thousands.
TEST_F(PageProofTest, AShownPageGivesWayToItsPlainTextInBoundedTurns)
{
    constexpr int Steps = 25;
    constexpr int StepParagraphs = 1000;
    static_assert(Steps * StepParagraphs > PageSteps::EmptyingBlocks);
    const HtmlParts page = PageOfUnits(Steps, StepParagraphs, QStringLiteral("<p>w%1</p>"), QStringLiteral("w%1"));
    QTextDocument* document = m_edit.document();
    // Every step is shown but the last, which runs past its allowance.
    const GivingWay seen = GiveWay(
        m_steps, document, m_clock, page, Steps, [document] { return document->blockCount(); }, true);
    EXPECT_EQ(seen.mostShown, Steps * StepParagraphs);
    EXPECT_EQ(m_edit.toPlainText(), page.plainText());
    EXPECT_LE(seen.mostTakenOut, PageSteps::EmptyingBlocks);
    EXPECT_FALSE(document->isModified());
    EXPECT_FALSE(document->isUndoAvailable());
    EXPECT_TRUE(testsupport::ProofsEnded());
}

// Taking a block out of a list marks every other block of the list changed,
// as putting it in did: a turn that took out the blocks of many steps of
// long lists at once held the window for as long as showing all of them.
// The document gives way a step at a turn, each step no more than it put
// in; only the short rest goes at once, as a clear, which frees blocks
// without that.
TEST_F(PageProofTest, AShownPageGivesWayAStepAtATurn)
{
    constexpr int Steps = 22;
    constexpr int StepBlocks = 1000;
    static_assert(Steps * StepBlocks > PageSteps::EmptyingBlocks + StepBlocks);
    // (Paragraphs take the same turns as lists, and cost far less to show.)
    const HtmlParts page = PageOfUnits(Steps, StepBlocks, QStringLiteral("<p>w%1</p>"), QStringLiteral("w%1"));
    QTextDocument* document = m_edit.document();
    const GivingWay seen = GiveWay(
        m_steps, document, m_clock, page, Steps, [document] { return document->blockCount(); }, false);
    EXPECT_EQ(seen.mostShown, Steps * StepBlocks);
    EXPECT_EQ(m_edit.toPlainText(), page.plainText());
    // A step and the block that it began after.
    EXPECT_LE(seen.mostTakenOut, StepBlocks + 1);
    EXPECT_TRUE(testsupport::ProofsEnded());
}

// Each text object (a list, a frame) that a clear ends takes itself out of
// the document's children, from their front: a page of tens of thousands
// of them took a turn of its own to clear. The objects of a page's steps go
// a step at a turn while the document holds more than EmptyingObjects.
TEST_F(PageProofTest, AShownPageGivesWayItsObjectsAStepAtATurn)
{
    constexpr int Steps = 8;
    constexpr int StepObjects = 300;
    static_assert(Steps * StepObjects > PageSteps::EmptyingObjects + StepObjects);
    const HtmlParts page = PageOfUnits(Steps, StepObjects, QStringLiteral("<ul><li>w</li></ul>"), QStringLiteral("w"));
    QTextDocument* document = m_edit.document();
    const GivingWay seen = GiveWay(
        m_steps, document, m_clock, page, Steps,
        [document] { return static_cast<int>(document->findChildren<QTextList*>().size()); }, true);
    EXPECT_EQ(seen.mostShown, Steps * StepObjects);
    EXPECT_EQ(m_edit.toPlainText(), page.plainText());
    EXPECT_LE(seen.mostTakenOut, std::max(StepObjects, PageSteps::EmptyingObjects));
    EXPECT_TRUE(testsupport::ProofsEnded());
}

// The toolkit keeps an object of each picture it reads until the document
// is cleared, and the clear that a page shown next, or its plain text, makes
// ends them in the square of their number: past MaximumPageObjects, the rest
// of a page shows as its plain text, and no more than one step's objects
// beyond it were ever shown.
TEST_F(PageProofTest, APageOfMoreObjectsThanAClearEndsInATurnShowsPlain)
{
    // Pages trusted at once: the subject is the bound of the objects shown,
    // which no proof decides.
    m_steps.setSeams(seams(PageProof::Mode::Trusting));
    constexpr int StepObjects = 500;
    constexpr int Steps = PageSteps::MaximumPageObjects / StepObjects + 2;
    const HtmlParts page = PageOfUnits(
        Steps, StepObjects, QStringLiteral("<img src=\"none\" width=\"1\" height=\"1\">w "), QStringLiteral("w"));
    QTextDocument* document = m_edit.document();
    qsizetype mostObjects = 0;
    const QMetaObject::Connection counting = QObject::connect(document, &QTextDocument::contentsChanged, [&] {
        mostObjects = std::max(mostObjects, document->children().size());
    });
    m_steps.show(page);
    ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
    QObject::disconnect(counting);
    EXPECT_TRUE(m_steps.showsPlain());
    EXPECT_EQ(m_edit.toPlainText(), page.plainText());
    EXPECT_GT(mostObjects, PageSteps::MaximumPageObjects - StepObjects);
    // The objects of the page and the few of the document's own.
    EXPECT_LE(mostObjects, PageSteps::MaximumPageObjects + StepObjects + 8);
}

// A document may be a child of the edit that shows it (the revision
// dialog's): the edit ends it as it ends, and the steps that fill it, which
// hold the edit's bar for a tall page, leave the half-ended edit alone.
// (Under the sanitizers, steps that left the bar to it fail here.)
TEST_F(PageProofTest, StepsEndWithTheEditThatOwnsTheirDocument)
{
    auto* edit = new QTextEdit;
    edit->resize(300, 100);
    edit->show();
    auto* document = new TextDocument(edit);
    edit->setDocument(document);
    auto* steps = new PageSteps(*document);
    steps->setViewer(edit);
    steps->show(PageOfSteps(3));
    ASSERT_TRUE(TurnUntil([&] { return !document->isEmpty() || !steps->pending(); }));
    ASSERT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QPointer<PageSteps> ended(steps);
    delete edit;
    EXPECT_TRUE(ended.isNull());
    EXPECT_TRUE(testsupport::ProofsEnded());
}

TEST_F(PageProofTest, AStepNeverReachesContentThatReplacedThePage)
{
    HeldProofStep held(m_clock, 0, 0);
    m_steps.show(PageOfSteps(2));
    ASSERT_TRUE(held.waitUntilReached());
    // What the window shows instead while the page is being proven, such as
    // nothing at all once the message was withdrawn.
    m_edit.clear();
    held.release();
    EXPECT_TRUE(testsupport::ProofsEnded());
    ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_edit.document()->isEmpty());
}

TEST_F(PageProofTest, ANewPageAbandonsTheProofOfTheOneBefore)
{
    HeldProofStep held(m_clock, 0, 0);
    m_steps.show(PageOfSteps(2));
    ASSERT_TRUE(held.waitUntilReached());
    HtmlParts next;
    next.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    next.appendPart(QStringLiteral("<p>next</p>"));
    next.setPlainText(QStringLiteral("next"));
    m_steps.show(next);
    ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
    EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("next"));
    held.release();
    EXPECT_TRUE(testsupport::ProofsEnded());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("next"));
}

// A page handed over as what builds it (a body's intake, which costs the
// body's length) is built on the worker, never on the user's thread: the
// steps are pending and show nothing until it is built, then show it as any
// page; content that replaced it meanwhile stays.
TEST_F(PageProofTest, APageIsBuiltAwayFromTheUsersThread)
{
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "content replaced while it was built" : "shown once built");
        const BuildingThreads building(m_clock);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        QSignalSpy started(&m_steps, &PageSteps::started);
        QSignalSpy whole(&m_steps, &PageSteps::whole);
        // Built on the user's thread, it would hold it for good: the test's
        // time-out.
        m_steps.show([released] {
            released.wait();
            return PageOfSteps(2);
        });
        EXPECT_TRUE(m_steps.pending());
        EXPECT_EQ(started.count(), 1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_edit.document()->isEmpty());
        if (replaced) {
            m_edit.setPlainText(QStringLiteral("other"));
        }
        release.set_value();
        ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending() && PageProof::workersRunning() == 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(m_edit.toPlainText(), replaced ? QStringLiteral("other") : QStringLiteral("step0\nstep1"));
        EXPECT_EQ(whole.count(), replaced ? 0 : 1);
        EXPECT_EQ(started.count(), 1);
        const std::vector<std::thread::id> threads = building.ids();
        ASSERT_EQ(threads.size(), 1u);
        EXPECT_NE(threads.front(), std::this_thread::get_id());
    }
}

// finish() (export, print, find, a save) waits for the page to be built, then
// for its verdict: a page that its building found too costly shows as its
// plain text, an empty one as nothing.
TEST_F(PageProofTest, FinishWaitsForThePageToBeBuilt)
{
    HtmlParts costly = PageOfSteps(2);
    costly.setCostly(QStringLiteral("known"));
    costly.setPlainText(QStringLiteral("plain words"));
    struct Case
    {
        const char* name;
        HtmlParts page;
        QString shown;
        bool plain;
    };
    const Case cases[] = {
        {"rich", PageOfSteps(3), QStringLiteral("step0\nstep1\nstep2"), false},
        {"found too costly by its building", costly, QStringLiteral("plain words"), true},
        {"empty", HtmlParts(), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_steps.show([page = c.page] { return page; });
        m_steps.finish();
        EXPECT_FALSE(m_steps.pending());
        EXPECT_EQ(m_steps.showsPlain(), c.plain);
        EXPECT_EQ(m_edit.toPlainText(), c.shown);
    }
    EXPECT_TRUE(testsupport::ProofsEnded());
}

// The process's end destroys the toolkit's globals (the shaper's tables, the
// fonts) that a proof left inside one call of the toolkit may still use: a
// program ends through EndWorkersOrLeave, which goes on to the program's own
// end once no worker runs, and else leaves at once with the status given.
using PageProofDeathTest = PageProofTest;

TEST_F(PageProofDeathTest, AProgramLeavesAtOnceWhileAProofStillRuns)
{
    PageProof::EndWorkersOrLeave(7, 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HeldProofStep held(m_clock, 1, 0);
            m_steps.show(PageOfSteps(3));
            // A step never reached leaves no proof running: the program
            // does not leave, and the case fails.
            if (held.waitUntilReached()) {
                PageProof::EndWorkersOrLeave(7, 0);
            }
        },
        ::testing::ExitedWithCode(7), "proof still runs");
}

TEST(PageProofModes, RefusingShowsThePlainTextAtOnceAndTrustingTheRichPage)
{
    QTextEdit edit;
    // Shown: a proof in the program waits for the window to show.
    edit.resize(400, 300);
    edit.show();
    PageSteps steps(edit);
    HtmlParts page = PageOfSteps(1);
    page.setPlainText(QStringLiteral("plain words"));
    steps.setSeams(testsupport::SeamsOfMode(PageProof::Mode::Refusing));
    steps.show(page);
    EXPECT_TRUE(steps.showsPlain());
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("plain words"));
    steps.setSeams(testsupport::SeamsOfMode(PageProof::Mode::Trusting));
    steps.show(page);
    EXPECT_FALSE(steps.showsPlain());
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("step0"));
    // A page the intake knows to cost too much is never proven, on the
    // client's road too: no step of it reaches the program (the page's own
    // seams see every step; no count of the process's workers, which the
    // pages of other tests may still wind down).
    ProofClock clock;
    auto reached = std::make_shared<std::atomic<int>>(0);
    clock.setStepHook([reached](int) { ++*reached; });
    clock.setSentHook([reached](const ProofLayout&, const QString&) { ++*reached; });
    steps.setSeams(clock.seams());
    page.setCostly(QStringLiteral("known"));
    steps.show(page);
    EXPECT_TRUE(steps.showsPlain());
    EXPECT_FALSE(steps.pending());
    EXPECT_TRUE(testsupport::ProofsEnded());
    EXPECT_EQ(reached->load(), 0);
}

// The proof lays a step out as the document that shows it will: pictures
// from a worker thread load as images.
TEST_F(PageProofTest, ProvesPicturesAwayFromTheUsersThread)
{
    HtmlParts page;
    page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    page.appendPart(QStringLiteral("<p>a <img src=\":icons/16x16/bold.png\"> b</p>"));
    page.setPlainText(QStringLiteral("a b"));
    m_steps.show(page);
    ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
    EXPECT_FALSE(m_steps.showsPlain());
}

// The roads by which a window takes a page in, each telling whether the page
// went in as its plain text and whether it is in.
struct TakenIn
{
    std::function<bool()> plain;
    std::function<bool()> done;
    // Whether it said that its page could not be checked: the line above a
    // page shown plain, a paste's word as its plain text goes in.
    std::function<bool()> unchecked;
};
std::vector<std::pair<const char*, std::function<TakenIn(QTextEdit&, const HtmlParts&)>>> TakingRoads()
{
    const auto shown = [](bool built) {
        return [built](QTextEdit& edit, const HtmlParts& page) {
            QPointer<PageSteps> steps = StepsShownIn(edit);
            if (built) {
                steps->show([page] { return page; });
            } else {
                steps->show(page);
            }
            return TakenIn{[steps] { return steps && steps->showsPlain(); },
                           [steps] { return steps && !steps->pending(); },
                           [&edit] {
                               return PlainShowing::NoticeOf(edit.document())
                                      == QCoreApplication::translate("PageSteps", "FormattingUnchecked");
                           }};
        };
    };
    return {
        {"shown", shown(false)},
        {"built and shown", shown(true)},
        {"pasted",
         [](QTextEdit& edit, const HtmlParts& page) {
             QPointer<PasteSteps> paste = new PasteSteps(edit);
             auto plain = std::make_shared<bool>(false);
             auto unchecked = std::make_shared<bool>(false);
             QObject::connect(paste, &PasteSteps::insertingPlainText, [plain, unchecked](bool uncheckedPage) {
                 *plain = true;
                 *unchecked = uncheckedPage;
             });
             paste->insert([page] { return page; }, QString());
             return TakenIn{[plain] { return *plain; }, [paste] { return paste && !paste->pending(); },
                            [unchecked] { return *unchecked; }};
         }},
    };
}

// The proof predicts; the window's own clock decides. A step that the proof
// found cheap but that held the user's thread past the window's allowance as
// it went in turns the rest of the page plain: the whole page shows as its
// plain text, every word in order. Judged by the processor time of the
// user's thread, a step past its allowance finds the page too costly; one
// that a busy machine held up past the wall's cap, within that allowance,
// leaves it unchecked, and the terminal is told why.
TEST_F(PageProofTest, AWindowStepPastItsAllowanceTurnsTheRestPlain)
{
    const HtmlParts page = PageOfSteps(6);
    // The third step holds the window; every other takes no time.
    const auto third = [](qint64 holds) { return [holds](int step) { return step == 2 ? holds : 0; }; };
    const struct
    {
        const char* name;
        // What the third step takes of the thread's processor time, and what
        // the machine holds it up besides, by the wall alone.
        qint64 takes;
        qint64 heldUp;
        bool unchecked;
    } cases[] = {
        {"past its processor's allowance", PageProof::WindowStepAllowance + 1, 0, false},
        {"held up past the wall's cap", PageProof::WindowStepAllowance,
         PageProof::WindowStepAllowance * PageProof::ChildWallFactor + 1, true},
    };
    for (const auto& c : cases) {
        for (const auto& [road, start] : TakingRoads()) {
            SCOPED_TRACE(std::string(c.name) + ", " + road);
            testsupport::QtMessageCapture capture;
            QTextEdit edit;
            ProofSeams::Give(edit, seams());
            ShowLaidOut(edit);
            m_clock.windowStepsTake(third(c.takes), third(c.heldUp));
            // The paragraphs shown rich: those shown before the first were
            // taken out again for the plain text.
            int shownRich = 0;
            bool takenOut = false;
            QObject::connect(edit.document(), &QTextDocument::contentsChanged, [&] {
                const int shown = edit.document()->isEmpty() ? 0 : edit.document()->blockCount();
                takenOut = takenOut || shown < shownRich;
                if (!takenOut) {
                    shownRich = shown;
                }
            });
            const TakenIn taken = start(edit, page);
            ASSERT_TRUE(TurnUntil(taken.done));
            ASSERT_TRUE(testsupport::ProofsEnded());
            EXPECT_TRUE(taken.done());
            EXPECT_TRUE(taken.plain()) << "a step past the window's allowance left the page rich";
            EXPECT_EQ(taken.unchecked(), c.unchecked);
            EXPECT_EQ(edit.toPlainText(), page.plainText());
            EXPECT_EQ(shownRich, 3) << "the page did not turn plain at the step that held the window";
            if (const PlainPage* shown = PlainShowing::Of(edit.document())) {
                EXPECT_EQ(shown->text(), page.plainText());
            }
            std::vector<std::string> told = capture.take();
            told.erase(std::remove_if(told.begin(), told.end(),
                                      [](const std::string& line) {
                                          return line.find("formatting could not be checked") == std::string::npos;
                                      }),
                       told.end());
            if (c.unchecked) {
                ASSERT_EQ(told.size(), 1U);
                EXPECT_NE(told.front().find("a window's step held the user's thread past"), std::string::npos)
                    << told.front();
            } else {
                EXPECT_TRUE(told.empty()) << told.front();
            }
        }
    }
}

// The whole page's allowance counts the window's time too: a page of many
// steps, each well within the window's allowance, whose taking in runs past
// the whole allowance turns plain for the rest, every word in order. (The
// proof and the window take turns: a proof that counted only its own time
// let such a page hold the user waiting three times as long.)
TEST_F(PageProofTest, APageWhoseWindowTimePassesTheWholeAllowanceTurnsPlain)
{
    constexpr qint64 StepTakes = PageProof::WindowStepAllowance * 3 / 4;
    constexpr int StepsWithin = static_cast<int>(PageProof::WholeAllowance / StepTakes);
    const HtmlParts page = PageOfSteps(StepsWithin + 5);
    for (const auto& [road, start] : TakingRoads()) {
        SCOPED_TRACE(road);
        QTextEdit edit;
        ProofSeams::Give(edit, seams());
        ShowLaidOut(edit);
        m_clock.windowStepsTake([](int) { return StepTakes; });
        const TakenIn taken = start(edit, page);
        ASSERT_TRUE(TurnUntil(taken.done));
        ASSERT_TRUE(testsupport::ProofsEnded());
        EXPECT_TRUE(taken.done());
        EXPECT_TRUE(taken.plain()) << "the window's time left out of the whole page's allowance";
        EXPECT_EQ(edit.toPlainText(), page.plainText());
    }
}

// An ordinary page, whose every step holds the window no longer than its
// allowance and whose steps all go in within the whole allowance, stays
// rich.
TEST_F(PageProofTest, AnOrdinaryPageWithinTheWindowsAllowancesStaysRich)
{
    constexpr int Steps = 10;
    static_assert(Steps * PageProof::WindowStepAllowance < PageProof::WholeAllowance);
    const HtmlParts page = PageOfSteps(Steps);
    for (const auto& [road, start] : TakingRoads()) {
        SCOPED_TRACE(road);
        QTextEdit edit;
        ProofSeams::Give(edit, seams());
        ShowLaidOut(edit);
        m_clock.windowStepsTake([](int) { return PageProof::WindowStepAllowance; });
        const TakenIn taken = start(edit, page);
        ASSERT_TRUE(TurnUntil(taken.done));
        ASSERT_TRUE(testsupport::ProofsEnded());
        EXPECT_TRUE(taken.done());
        EXPECT_FALSE(taken.plain()) << "an ordinary page turned plain";
        EXPECT_EQ(edit.toPlainText(), page.plainText());
        EXPECT_EQ(PlainShowing::Of(edit.document()), nullptr);
    }
}

// A plain paste has no plainer form: one whose step held the window past its
// allowance as it went in does not go in at all, and the document is as it
// was.
TEST_F(PageProofTest, APlainPasteThatHoldsTheWindowPastItsAllowanceDoesNotGoIn)
{
    QStringList paragraphs;
    for (int paragraph = 0; paragraph < 4; ++paragraph) {
        paragraphs << QStringLiteral("step%1 ").arg(paragraph).repeated(PlainPaste::StepCharacters / 10);
    }
    QTextEdit edit;
    ProofSeams::Give(edit, seams());
    edit.setPlainText(QStringLiteral("before"));
    ShowLaidOut(edit);
    m_clock.windowStepsTake([](int step) { return step == 1 ? PageProof::WindowStepAllowance + 1 : 0; });
    auto* paste = new PasteSteps(edit);
    QSignalSpy refused(paste, &PasteSteps::refused);
    paste->insertPlain(paragraphs.join(QLatin1Char('\n')));
    ASSERT_TRUE(TurnUntil([paste] { return !paste->pending(); }));
    ASSERT_TRUE(testsupport::ProofsEnded());
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("before"));
}

// A refused paste goes out as it came in, a bounded cut at each turn: undone
// at once, the half a million blocks of a megabyte of one-letter lines held
// the window most of a second. The edit is then as before the paste: its
// text, the selection the paste replaced and whether it was modified; there
// is nothing to redo, and an undo does not bring the paste back. The edit
// stays read-only until the last cut is out.
TEST_F(PageProofTest, ARefusedPasteTooLongForOneTurnGoesOutInBoundedCuts)
{
    QTextEdit edit;
    ProofSeams::Give(edit, seams());
    edit.setPlainText(QStringLiteral("before chosen after"));
    ShowLaidOut(edit);
    QTextCursor typed(edit.document());
    typed.movePosition(QTextCursor::End);
    typed.insertText(QStringLiteral(" typed"));
    const QString before = edit.toPlainText();
    edit.document()->setModified(false);
    QTextCursor chosen(edit.document());
    chosen.setPosition(7);
    chosen.setPosition(13, QTextCursor::KeepAnchor);
    edit.setTextCursor(chosen);
    // Steps of whole short lines; the one that holds the window comes once
    // more lines are in than one cut takes.
    constexpr int StepsIn = PasteSteps::TakeOutBlocks / PlainPaste::StepParagraphs + 10;
    const QString pasted = QStringLiteral("a\n").repeated((StepsIn + 5) * PlainPaste::StepParagraphs);
    m_clock.windowStepsTake([](int step) { return step == StepsIn ? PageProof::WindowStepAllowance + 1 : 0; });
    qsizetype mostTakenOut = 0;
    int mostLinesIn = 0;
    bool editableMeanwhile = false;
    QObject::connect(edit.document(), &QTextDocument::contentsChange, [&](int, int removed, int) {
        mostTakenOut = std::max<qsizetype>(mostTakenOut, removed);
        mostLinesIn = std::max(mostLinesIn, edit.document()->blockCount());
        editableMeanwhile = editableMeanwhile || (edit.textInteractionFlags() & Qt::TextEditable);
    });
    auto* paste = new PasteSteps(edit);
    QSignalSpy refused(paste, &PasteSteps::refused);
    paste->insertPlain(pasted);
    ASSERT_TRUE(TurnUntil([paste] { return !paste->pending(); }));
    ASSERT_TRUE(testsupport::ProofsEnded());
    EXPECT_EQ(refused.count(), 1);
    EXPECT_GT(mostLinesIn, PasteSteps::TakeOutBlocks) << "the paste was refused before it needed more than one cut";
    // Each line and its line break; the selection the first step took out.
    EXPECT_LE(mostTakenOut, 2 * PasteSteps::TakeOutBlocks + 6) << "a cut took out more than one turn's worth";
    EXPECT_FALSE(editableMeanwhile);
    EXPECT_TRUE(edit.textInteractionFlags() & Qt::TextEditable);
    EXPECT_EQ(edit.toPlainText(), before);
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("chosen"));
    EXPECT_FALSE(edit.document()->isModified());
    EXPECT_FALSE(edit.document()->isRedoAvailable());
    edit.document()->undo();
    EXPECT_FALSE(edit.toPlainText().contains(QStringLiteral("a\na"))) << "an undo brought the paste back";
}

// A rich paste that turns plain leaves nothing of its rich steps behind: the
// first gave the block it went into the format of a list, which every line
// of the plain text would have joined (and each line that joins a list costs
// a pass over the whole list). One undo takes the paste back whole.
TEST_F(PageProofTest, ARichPasteTurnedPlainLeavesNoFormatOfItsRichSteps)
{
    HtmlParts page;
    page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    page.appendPart(QStringLiteral("<ol><li>one</li><li>two</li></ol>"));
    page.appendBlockPart(QStringLiteral("<ol><li>three</li></ol>"));
    page.appendBlockPart(QStringLiteral("<p>four</p>"));
    page.setPlainText(QStringLiteral("one\ntwo\nthree\nfour"));
    QTextEdit edit;
    ProofSeams::Give(edit, seams());
    edit.setPlainText(QStringLiteral("before"));
    ShowLaidOut(edit);
    QTextCursor at(edit.document());
    at.movePosition(QTextCursor::End);
    at.insertBlock();
    edit.setTextCursor(at);
    const QString before = edit.toPlainText();
    // The second rich step holds the window: the rest goes in plain.
    m_clock.windowStepsTake([](int step) { return step == 1 ? PageProof::WindowStepAllowance + 1 : 0; });
    auto* paste = new PasteSteps(edit);
    QSignalSpy plain(paste, &PasteSteps::insertingPlainText);
    paste->insert([page] { return page; }, QString());
    ASSERT_TRUE(TurnUntil([paste] { return !paste->pending(); }));
    ASSERT_TRUE(testsupport::ProofsEnded());
    EXPECT_EQ(plain.count(), 1);
    EXPECT_EQ(edit.toPlainText(), before + page.plainText());
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        EXPECT_EQ(block.textList(), nullptr) << block.text().toStdString();
    }
    edit.document()->undo();
    EXPECT_EQ(edit.toPlainText(), before);
}

// A paste refused at once, short enough for one turn, is undone: the undo
// history before it stays, and holds nothing of the paste.
TEST_F(PageProofTest, AShortRefusedPasteIsUndoneWithTheHistoryBeforeIt)
{
    QTextEdit edit;
    ProofSeams::Give(edit, seams());
    edit.setPlainText(QStringLiteral("before"));
    ShowLaidOut(edit);
    QTextCursor typed(edit.document());
    typed.movePosition(QTextCursor::End);
    typed.insertText(QStringLiteral(" typed"));
    m_clock.windowStepsTake([](int step) { return step == 1 ? PageProof::WindowStepAllowance + 1 : 0; });
    auto* paste = new PasteSteps(edit);
    QSignalSpy refused(paste, &PasteSteps::refused);
    paste->insertPlain(QStringLiteral("a\n").repeated(3 * PlainPaste::StepParagraphs));
    ASSERT_TRUE(TurnUntil([paste] { return !paste->pending(); }));
    ASSERT_TRUE(testsupport::ProofsEnded());
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("before typed"));
    EXPECT_FALSE(edit.document()->isRedoAvailable());
    edit.document()->undo();
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("before"));
}

// A cut that takes out what was shown or pasted holds as many blocks as a
// turn's allowance of blocks outside lists is worth: a block of a list costs
// the toolkit a turn over the whole list as it goes. What long lists make
// costly to cut is cleared at once where the document is short enough.
TEST(TakingOutTest, ACutIsWorthABoundedNumberOfBlocks)
{
    const auto lines = [](int count) { return QStringLiteral("a\n").repeated(count - 1) + QStringLiteral("a"); };
    const auto list = [](int items) {
        return QStringLiteral("<ol>") + QStringLiteral("<li>i</li>").repeated(items) + QStringLiteral("</ol>");
    };
    constexpr int Budget = PasteSteps::TakeOutBlocks;
    static_assert(PasteSteps::TakeOutBlocks == PageSteps::EmptyingBlocks);
    constexpr int Items = 1000;
    // Blocks worth the budget at the end of a long list: each is worth a
    // part of a block more for each item.
    constexpr int ListCut = Budget * PasteSteps::TakeOutParts / (PasteSteps::TakeOutParts + Items);
    static_assert(ListCut < Items);
    struct Case
    {
        const char* name;
        QString html;
        bool plain;
        // The blocks that a cut of the paste takes from the end, 0 for all;
        // those of emptying, -1 for all at once.
        int pasteCut;
        int emptyingCut;
    };
    const std::vector<Case> cases = {
        {"a few lines", lines(100), true, 0, -1},
        {"lines past the budget", lines(Budget + 5000), true, Budget, Budget},
        {"a long list", list(Items), false, ListCut, -1},
        {"lines, then a long list",
         QStringLiteral("<p>") + lines(Budget + 5000).replace(QStringLiteral("\n"), QStringLiteral("</p><p>"))
             + QStringLiteral("</p>") + list(Items),
         false, ListCut, -1},
        {"a long list, then lines",
         list(Items) + QStringLiteral("<p>")
             + lines(Budget + 5000).replace(QStringLiteral("\n"), QStringLiteral("</p><p>")) + QStringLiteral("</p>"),
         false, Budget, Budget},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        QTextDocument document;
        if (each.plain) {
            document.setPlainText(each.html);
        } else {
            document.setHtml(each.html);
        }
        const int blocks = document.blockCount();
        const int end = document.characterCount() - 1;
        const int cut = PasteSteps::TakeOutCut(document, 0, end);
        if (each.pasteCut == 0) {
            EXPECT_EQ(cut, 0);
        } else {
            const QTextBlock first = document.findBlock(cut);
            EXPECT_EQ(first.position(), cut);
            EXPECT_EQ(blocks - first.blockNumber(), each.pasteCut);
        }
        const int emptying = PageSteps::EmptyingCut(document);
        EXPECT_EQ(emptying < 0 ? -1 : blocks - emptying, each.emptyingCut);
    }
}

// The first step of a page shown in a viewer leaves its caret at the start,
// with nothing selected, and the view at the top; the steps go on to the
// whole page, and still end at a change that is not theirs.
TEST_F(PageProofTest, TheFirstStepLeavesTheViewersCaretAtTheStart)
{
    ShowLaidOut(m_edit);
    const HtmlParts page = PageOfSteps(50);
    PageSteps* steps = StepsShownIn(m_edit);
    steps->show(page);
    ASSERT_TRUE(TurnUntil([&] { return !m_edit.document()->isEmpty() || !steps->pending(); }));
    EXPECT_EQ(m_edit.textCursor().position(), 0);
    EXPECT_FALSE(m_edit.textCursor().hasSelection());
    EXPECT_EQ(m_edit.verticalScrollBar()->value(), m_edit.verticalScrollBar()->minimum());
    ASSERT_TRUE(TurnUntil([steps] { return !steps->pending(); }));
    EXPECT_EQ(m_edit.toPlainText(), page.plainText());
    EXPECT_EQ(m_edit.textCursor().position(), 0);
    EXPECT_FALSE(m_edit.textCursor().hasSelection());

    // A word put before the page's first, while it comes in, ends the steps.
    steps->show(page);
    ASSERT_TRUE(TurnUntil([&] { return !m_edit.document()->isEmpty() || !steps->pending(); }));
    ASSERT_TRUE(steps->pending());
    QTextCursor(m_edit.document()).insertText(QStringLiteral("first "));
    ASSERT_TRUE(TurnUntil([steps] { return !steps->pending(); }));
    EXPECT_TRUE(m_edit.toPlainText().startsWith(QStringLiteral("first ")));
    EXPECT_NE(m_edit.toPlainText(), QStringLiteral("first ") + page.plainText()) << "the steps went on after a change";
}

// A page of `steps` steps of `blocks` paragraphs each: more blocks than one
// step of its plain text holds.
HtmlParts PageOfBlockSteps(int steps, int blocks)
{
    HtmlParts page;
    page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    QStringList lines;
    for (int step = 0; step < steps; ++step) {
        QString part;
        for (int block = 0; block < blocks; ++block) {
            lines << QStringLiteral("step%1 line%2").arg(step).arg(block);
            part += QStringLiteral("<p>%1</p>").arg(lines.last());
        }
        if (step == 0) {
            page.appendPart(part);
        } else {
            page.appendBlockPart(part);
        }
    }
    page.setPlainText(lines.join(QLatin1Char('\n')));
    return page;
}

// Once a page's steps end, rich or fallen back to its plain text, in an
// edit's own page (a reader's) or in a document its viewer shows (an
// editor's body), the caret stands where the user put it as the steps came
// in, or at the page's start where they put it nowhere, and the view shows
// the start. A step appended at the caret (the end of what is shown) pushed
// it on: a plain text, put in an emptied document, left the caret at the
// end of its first step.
TEST_F(PageProofTest, AWholePageLeavesTheCaretWhereTheUserPutIt)
{
    struct Road
    {
        const char* name;
        // The step held past its allowance, -1 for none: the page falls
        // back to its plain text there.
        int costlyStep;
        qint64 takes;
    };
    const Road roads[] = {
        {"rich", -1, 0},
        {"plain after rich steps", 2, StepPastTheWallsCap},
        {"plain from the first step", 0, FirstStepPastTheWallsCap},
    };
    const HtmlParts page = PageOfBlockSteps(4, PlainPage::MaximumStepBlocks * 2 / 3);
    for (const Road& road : roads) {
        for (const bool ownPage : {true, false}) {
            for (const bool userPutsIt : {false, true}) {
                SCOPED_TRACE(testing::Message() << road.name << (ownPage ? ", the edit's own page" : ", a viewer's")
                                                << (userPutsIt ? ", caret put" : ", caret put nowhere"));
                HeldProofStep held(m_clock, road.costlyStep, road.takes);
                QTextEdit edit;
                ProofSeams::Give(edit, seams());
                ShowLaidOut(edit);
                std::unique_ptr<PageSteps> own = ownPage ? std::make_unique<PageSteps>(edit) : nullptr;
                PageSteps* steps = ownPage ? own.get() : StepsShownIn(edit);
                const bool plain = road.costlyStep >= 0;
                // The user puts the caret at the end of what is shown,
                // between two steps of the page's final form.
                int put = -1;
                const EventWatch turns(*steps, QEvent::Timer, [&] {
                    const bool finalForm = plain == (PlainShowing::Of(edit.document()) != nullptr);
                    if (userPutsIt && put < 0 && finalForm && !edit.document()->isEmpty() && steps->pending()) {
                        edit.moveCursor(QTextCursor::End);
                        put = edit.textCursor().position();
                    }
                });
                steps->show(page);
                ASSERT_TRUE(TurnUntil([steps] { return !steps->pending(); }));
                EXPECT_EQ(steps->showsPlain(), plain);
                // Every word, in order (a plain text's lines may be cut
                // where its window's font asks).
                EXPECT_EQ(edit.toPlainText().remove(QLatin1Char('\n')),
                          QString(page.plainText()).remove(QLatin1Char('\n')));
                if (userPutsIt) {
                    ASSERT_GT(put, 0) << "no step came after the caret was put";
                    ASSERT_LT(put, edit.document()->characterCount() - 1) << "no step came after the caret was put";
                    EXPECT_EQ(edit.textCursor().position(), put);
                } else {
                    EXPECT_EQ(edit.textCursor().position(), 0);
                    EXPECT_EQ(edit.verticalScrollBar()->value(), edit.verticalScrollBar()->minimum());
                }
                EXPECT_FALSE(edit.textCursor().hasSelection());
                held.release();
                EXPECT_TRUE(testsupport::ProofsEnded());
            }
        }
    }
}

}  // namespace
