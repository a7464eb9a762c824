// A page shown rich in a reading window keeps the width it was proven at: a
// window resized once its page is in lays nothing of the page out at the new
// width until a proof at that width comes back cheap, and shows it plain,
// under its line, where that proof finds it too costly. The layouts are
// counted by the document's layout, which tells of each one it begins; time
// is the proofs' clock, which only the tests move, and the program's steps
// cost what that clock says.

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

class ResizedPageTest : public ::testing::Test
{
protected:
    ProofSeams seams() const { return ProofClock::StillProgram(m_clock.seams()); }

    // Shows the page by `road`, whole and rich at the window's width.
    ShownPage show(const std::function<ShownPage(const ProofSeams&)>& road)
    {
        ShownPage shown = road(seams());
        const bool whole = TurnUntil([&] { return !shown.pending(); });
        EXPECT_TRUE(whole);
        EXPECT_FALSE(shown.plain());
        EXPECT_EQ(shown.reader->toPlainText(), ResizedPageText());
        return shown;
    }

    // The width `reader` lays a page out at once it takes its own.
    static qreal OwnWidth(const AbstractTextReader& reader) { return PageProof::ViewWidth(reader); }

    ProofClock m_clock;
};

// (a) Proven cheap at the new width: nothing of the page is laid out there
// before the verdict, the view keeps the proven width meanwhile, and takes
// the new one as the proof is whole.
TEST_F(ResizedPageTest, AResizedPageTakesTheNewWidthOnceProvenThere)
{
    for (const auto& [name, road] : ResizedRoads()) {
        SCOPED_TRACE(name);
        ShownPage shown = show(road);
        AbstractTextReader& reader = *shown.reader;
        const qreal proven = reader.document()->textWidth();
        EXPECT_EQ(proven, OwnWidth(reader));
        LayoutsAtWidths layouts(*reader.document(), [&] { return !shown.plain(); });
        HeldProofStep held(m_clock, 0, 0);
        reader.resize(560, 300);
        const qreal asked = OwnWidth(reader);
        ASSERT_NE(asked, proven);
        EXPECT_EQ(reader.document()->textWidth(), proven) << "laid out at the new width at once";
        if (reader.document()->textWidth() != proven) {
            continue;
        }
        held.waitUntilReached();
        QCoreApplication::processEvents();
        reader.viewport()->repaint();
        EXPECT_EQ(reader.document()->textWidth(), proven) << "laid out at the new width before its verdict";
        EXPECT_EQ(layouts.at(asked), 0);
        held.release();
        EXPECT_TRUE(TurnUntil([&] { return reader.document()->textWidth() == asked; }));
        EXPECT_GT(layouts.at(asked), 0);
        EXPECT_FALSE(shown.plain());
        EXPECT_TRUE(reader.notice().isEmpty());
        EXPECT_EQ(reader.toPlainText(), ResizedPageText());
        EXPECT_TRUE(testsupport::ProofsEnded());
    }
}

// (b) Too costly at the new width: the rest shows as its plain text under
// the line of a page too costly, and nothing of the rich page was laid out
// at the new width.
TEST_F(ResizedPageTest, AResizedPageTooCostlyThereShowsPlain)
{
    for (const auto& [name, road] : ResizedRoads()) {
        SCOPED_TRACE(name);
        ShownPage shown = show(road);
        AbstractTextReader& reader = *shown.reader;
        const qreal proven = reader.document()->textWidth();
        LayoutsAtWidths layouts(*reader.document(), [&] { return !shown.plain(); });
        // The program that proves the page at the new width spends its
        // second step past the allowance, by its processor's clock.
        shown.proveWith(m_clock.seams(PageProof::Mode::Child, QString(), {QStringLiteral("--fault=spin@1")}));
        HeldProofStep held(m_clock, 1, 0);
        reader.resize(560, 300);
        const qreal asked = OwnWidth(reader);
        ASSERT_NE(asked, proven);
        EXPECT_EQ(reader.document()->textWidth(), proven) << "laid out at the new width at once";
        if (reader.document()->textWidth() != proven) {
            continue;
        }
        held.waitUntilReached();
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown.plain());
        EXPECT_EQ(reader.document()->textWidth(), proven);
        held.release();
        EXPECT_TRUE(TurnUntil([&] { return shown.plain() && !shown.pending(); }));
        EXPECT_EQ(layouts.at(asked), 0) << "the rich page laid out at a width it is too costly at";
        EXPECT_EQ(reader.notice(), QCoreApplication::translate("PageSteps", "FormattingTooCostly"));
        EXPECT_NE(PlainShowing::Of(reader.document()), nullptr);
        EXPECT_EQ(reader.toPlainText(), ResizedPageText());
        EXPECT_TRUE(testsupport::ProofsEnded());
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
            ShownPage shown = show(road);
            AbstractTextReader& reader = *shown.reader;
            const qreal proven = reader.document()->textWidth();
            LayoutsAtWidths layouts(*reader.document(), [&] { return !shown.plain(); });
            const qreal last = [&] {
                // The first proof stands at its first step until the window
                // has moved on; every later one passes.
                HeldProofStep held(m_clock, 0, 0);
                reader.resize(c.first, 300);
                EXPECT_EQ(reader.document()->textWidth(), proven) << "laid out at the new width at once";
                if (reader.document()->textWidth() != proven) {
                    return qreal(0);
                }
                held.waitUntilReached();
                const qreal stale = OwnWidth(reader);
                reader.resize(c.then, 300);
                QCoreApplication::processEvents();
                held.release();
                EXPECT_TRUE(testsupport::ProofsEnded());
                QCoreApplication::processEvents();
                EXPECT_EQ(layouts.at(stale), 0) << "a stale verdict applied";
                return OwnWidth(reader);
            }();
            if (last == 0) {
                continue;
            }
            EXPECT_TRUE(TurnUntil([&] { return reader.document()->textWidth() == last; }));
            EXPECT_FALSE(shown.plain());
            EXPECT_EQ(reader.toPlainText(), ResizedPageText());
            // One width laid out at, the last one asked for, and none where
            // it is the proven one.
            const std::vector<int> expected = last == proven ? std::vector<int>{} : std::vector<int>{qRound(last)};
            EXPECT_EQ(layouts.widths(), expected);
        }
    }
}

}  // namespace
