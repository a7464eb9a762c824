// A page shown rich in a reading window keeps the width it was proven at: a
// window resized once its page is in lays nothing of the page out at the new
// width until a proof at that width comes back cheap, and shows it plain,
// under its line, where that proof finds it too costly. The layouts are
// counted by the document's layout, which tells of each one it begins; time
// is the proofs' clock, which only the tests move, and the program's steps
// cost what that clock says. Each wait ends on what comes whether the
// window is right or wrong (the held step reached or no proof running, the
// verdict told either way), and the case then judges which came.

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/abstracttextreader.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/plainshowing.h"
#include "library/gui/richtext/textreader.h"
#include "tests/support/pageofsteps.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/turnuntil.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::HeldProofStep;
using testsupport::ProofClock;
using testsupport::TurnUntil;

// The page of every case: three steps of one paragraph each.
HtmlParts ResizedPage()
{
    return testsupport::PageOfSteps(3, QStringLiteral("word"));
}

QString ResizedPageText()
{
    return QStringLiteral("word0\nword1\nword2");
}

// A reader that shows a page, and how its steps stand.
struct ShownPage
{
    std::unique_ptr<AbstractTextReader> reader;
    std::function<bool()> pending;
    std::function<bool()> plain;
    // Has the page's next proofs made with other seams.
    std::function<void(const ProofSeams&)> proveWith;
};

// The roads by which a window shows a body in a reader: the reader's own
// steps (the message preview, the reader, the chain pane) and the steps
// that fill a document the reader shows (a revision of a document).
std::vector<std::pair<const char*, std::function<ShownPage(const ProofSeams&)>>> ResizedRoads()
{
    return {
        {"the reader's own page",
         [](const ProofSeams& seams) {
             auto reader = std::make_unique<TextReader>(nullptr);
             TextReader* shown = reader.get();
             ProofSeams::Give(*shown, seams);
             shown->resize(400, 300);
             shown->show();
             shown->showPage(ResizedPage());
             return ShownPage{std::move(reader), [shown] { return shown->pagePending(); },
                              [shown] { return shown->pageShownPlain(); },
                              [shown](const ProofSeams& next) { ProofSeams::Give(*shown, next); }};
         }},
        {"a document's page in a reader",
         [](const ProofSeams& seams) {
             auto reader = std::make_unique<AbstractTextReader>(nullptr);
             auto* document = new TextDocument(reader.get());
             reader->setDocument(document);
             const QPointer<PageSteps> steps = new PageSteps(*document);
             steps->setSeams(seams);
             steps->setViewer(reader.get());
             reader->resize(400, 300);
             reader->show();
             steps->show(ResizedPage());
             return ShownPage{std::move(reader), [steps] { return steps->pending(); },
                              [steps] { return steps->showsPlain(); },
                              [steps](const ProofSeams& next) { steps->setSeams(next); }};
         }},
    };
}

// Counts what the document's layout lays out at each width of its page
// while `rich` holds: it tells of each change it lays out (update), and the
// whole document is one as the width of its page changes.
class LayoutsAtWidths : public QObject
{
public:
    LayoutsAtWidths(QTextDocument& document, std::function<bool()> rich)
    {
        connect(document.documentLayout(), &QAbstractTextDocumentLayout::update, this,
                [this, &document, rich = std::move(rich)] {
                    if (rich() && !document.isEmpty()) {
                        ++m_counts[qRound(document.textWidth())];
                    }
                });
    }

    int at(qreal width) const
    {
        const auto found = m_counts.find(qRound(width));
        return found == m_counts.end() ? 0 : found->second;
    }
    // The widths laid out at, in order.
    std::vector<int> widths() const
    {
        std::vector<int> widths;
        for (const auto& [width, count] : m_counts) {
            widths.push_back(width);
        }
        return widths;
    }

private:
    std::map<int, int> m_counts;
};

// A page shown whole and rich, its proof at a new width held at a step, and
// its window resized to that width.
struct ResizedWindow
{
    ShownPage shown;
    // The width the page was proven at, and the one the window asks for.
    qreal proven = 0;
    qreal asked = 0;
    std::unique_ptr<LayoutsAtWidths> layouts;
    std::unique_ptr<HeldProofStep> held;
};

class ResizedPageTest : public ::testing::Test
{
protected:
    using Road = std::function<ShownPage(const ProofSeams&)>;

    ProofSeams seams() const { return ProofClock::StillProgram(m_clock.seams()); }

    // Shows the page by `road`, whole and rich at the window's width.
    ShownPage show(const Road& road)
    {
        ShownPage shown = road(seams());
        const bool whole = TurnUntil([&] { return !shown.pending(); });
        EXPECT_TRUE(whole);
        EXPECT_FALSE(shown.plain());
        EXPECT_EQ(shown.reader->toPlainText(), ResizedPageText());
        return shown;
    }

    // Shows the page by `road`, holds the proof at a new width at `step`
    // (proven with `next` where given), and resizes the window to that
    // width, which it does not lay the page out at yet.
    void resize(const Road& road, int step, const std::optional<ProofSeams>& next, ResizedWindow& resized)
    {
        resized.shown = show(road);
        AbstractTextReader& reader = *resized.shown.reader;
        resized.proven = reader.document()->textWidth();
        EXPECT_EQ(resized.proven, OwnWidth(reader));
        resized.layouts =
            std::make_unique<LayoutsAtWidths>(*reader.document(), [plain = resized.shown.plain] { return !plain(); });
        if (next) {
            resized.shown.proveWith(*next);
        }
        resized.held = std::make_unique<HeldProofStep>(m_clock, step, 0);
        reader.resize(560, 300);
        resized.asked = OwnWidth(reader);
        ASSERT_NE(resized.asked, resized.proven);
        ASSERT_EQ(reader.document()->textWidth(), resized.proven) << "laid out at the new width at once";
    }

    // Waits for the verdict on the page at the width it was proven at,
    // whichever it is: the page shown plain and whole, or laid out at
    // another width. A window that shows neither is waited for until no
    // proof runs and some twenty more looks have passed, each after a turn
    // of at least 10 ms: the proof's watchdog, due every 10 ms, has told
    // the window by then, and a window that ignores the verdict fails the
    // case's checks instead of holding the test until its time-out.
    static bool VerdictTold(const ShownPage& shown, qreal proven)
    {
        int looksSinceProofsEnded = 0;
        return TurnUntil([&] {
            if (shown.plain()) {
                return !shown.pending();
            }
            if (shown.reader->document()->textWidth() != proven) {
                return true;
            }
            looksSinceProofsEnded = PageProof::workersRunning() == 0 ? looksSinceProofsEnded + 1 : 0;
            return looksSinceProofsEnded > 20;
        });
    }

    // The width `reader` lays a page out at once it takes its own.
    static qreal OwnWidth(const AbstractTextReader& reader) { return PageProof::ViewWidth(reader); }

    // (a) by `road`.
    void takesTheNewWidthOnceProven(const Road& road)
    {
        ResizedWindow resized;
        ASSERT_NO_FATAL_FAILURE(resize(road, 0, std::nullopt, resized));
        AbstractTextReader& reader = *resized.shown.reader;
        ASSERT_TRUE(resized.held->waitUntilReached()) << "no proof at the new width";
        QCoreApplication::processEvents();
        reader.viewport()->repaint();
        EXPECT_EQ(reader.document()->textWidth(), resized.proven) << "laid out at the new width before its verdict";
        EXPECT_EQ(resized.layouts->at(resized.asked), 0);
        resized.held->release();
        ASSERT_TRUE(VerdictTold(resized.shown, resized.proven));
        EXPECT_FALSE(resized.shown.plain()) << "a page cheap at the new width shown plain";
        EXPECT_EQ(reader.document()->textWidth(), resized.asked);
        EXPECT_GT(resized.layouts->at(resized.asked), 0);
        EXPECT_TRUE(reader.notice().isEmpty());
        EXPECT_EQ(reader.toPlainText(), ResizedPageText());
        EXPECT_TRUE(testsupport::ProofsEnded());
    }

    // (b) by `road`.
    void showsPlainWhereTooCostly(const Road& road)
    {
        // The program that proves the page at the new width spends its
        // second step past the allowance, by its processor's clock.
        ResizedWindow resized;
        ASSERT_NO_FATAL_FAILURE(resize(
            road, 1, m_clock.seams(PageProof::Mode::Child, QString(), {QStringLiteral("--fault=spin@1")}), resized));
        AbstractTextReader& reader = *resized.shown.reader;
        ASSERT_TRUE(resized.held->waitUntilReached()) << "no proof at the new width";
        QCoreApplication::processEvents();
        EXPECT_FALSE(resized.shown.plain());
        EXPECT_EQ(reader.document()->textWidth(), resized.proven);
        resized.held->release();
        ASSERT_TRUE(VerdictTold(resized.shown, resized.proven));
        EXPECT_TRUE(resized.shown.plain()) << "a page too costly at the new width shown rich";
        EXPECT_EQ(resized.layouts->at(resized.asked), 0) << "the rich page laid out at a width it is too costly at";
        EXPECT_EQ(reader.notice(), QCoreApplication::translate("PageSteps", "FormattingTooCostly"));
        EXPECT_NE(PlainShowing::Of(reader.document()), nullptr);
        EXPECT_EQ(reader.toPlainText(), ResizedPageText());
        EXPECT_TRUE(testsupport::ProofsEnded());
    }

    // (c) by `road`: resized to `first` while the proof there stands, then
    // to `then`.
    void takesOnlyTheLastVerdict(const Road& road, int first, int then)
    {
        ShownPage shown = show(road);
        AbstractTextReader& reader = *shown.reader;
        const qreal proven = reader.document()->textWidth();
        LayoutsAtWidths layouts(*reader.document(), [&] { return !shown.plain(); });
        {
            // The first proof stands at its first step until the window
            // has moved on; every later one passes.
            HeldProofStep held(m_clock, 0, 0);
            reader.resize(first, 300);
            ASSERT_EQ(reader.document()->textWidth(), proven) << "laid out at the new width at once";
            ASSERT_TRUE(held.waitUntilReached()) << "no proof at the new width";
            const qreal stale = OwnWidth(reader);
            reader.resize(then, 300);
            QCoreApplication::processEvents();
            held.release();
            EXPECT_TRUE(testsupport::ProofsEnded());
            QCoreApplication::processEvents();
            EXPECT_EQ(layouts.at(stale), 0) << "a stale verdict applied";
        }
        const qreal last = OwnWidth(reader);
        if (last != proven) {
            ASSERT_TRUE(VerdictTold(shown, proven));
        }
        EXPECT_EQ(reader.document()->textWidth(), last);
        EXPECT_FALSE(shown.plain());
        EXPECT_EQ(reader.toPlainText(), ResizedPageText());
        // One width laid out at, the last one asked for, and none where it
        // is the proven one.
        const std::vector<int> expected = last == proven ? std::vector<int>{} : std::vector<int>{qRound(last)};
        EXPECT_EQ(layouts.widths(), expected);
    }

    ProofClock m_clock;
};

// (a) Proven cheap at the new width: nothing of the page is laid out there
// before the verdict, the view keeps the proven width meanwhile, and takes
// the new one as the proof is whole.
TEST_F(ResizedPageTest, AResizedPageTakesTheNewWidthOnceProvenThere)
{
    for (const auto& [name, road] : ResizedRoads()) {
        SCOPED_TRACE(name);
        takesTheNewWidthOnceProven(road);
    }
}

// (b) Too costly at the new width: the rest shows as its plain text under
// the line of a page too costly, and nothing of the rich page was laid out
// at the new width.
TEST_F(ResizedPageTest, AResizedPageTooCostlyThereShowsPlain)
{
    for (const auto& [name, road] : ResizedRoads()) {
        SCOPED_TRACE(name);
        showsPlainWhereTooCostly(road);
    }
}

// (c) Resized back and forth while a proof runs: a proof at a width the
// window no longer asks for tells nothing. Back at the proven width, nothing
// changes; on to a third width, only the proof at that one is applied.
TEST_F(ResizedPageTest, AResizedPageTakesOnlyTheVerdictOnItsLastWidth)
{
    struct Case
    {
        const char* name;
        // The window's width while the proof at the first stands, and the
        // one it is resized to then.
        int first;
        int then;
    };
    const Case cases[] = {
        {"back to the proven width", 560, 400},
        {"on to another width", 560, 480},
    };
    for (const auto& [name, road] : ResizedRoads()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.name);
            takesOnlyTheLastVerdict(road, c.first, c.then);
        }
    }
}

}  // namespace
