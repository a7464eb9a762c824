// Every paint a view pays of a page shown rich is timed, after the page is
// whole too: scrolled, resized, searched, exported to PDF, printed. The proof
// painted the page at the window's size; what the window paints after
// (another view of it, another width, the paper) is timed on the proof's
// clock, and the first paint past its allowance turns the rest plain, or
// prints the page plain in its place: no second is paid. The clock is the
// test's, and moves only while the view paints, or the printer prints, what
// is made to cost past the allowance: the tests hang on no machine's speed.

#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/abstracttextreader.h"
#include "library/gui/richtext/finddialog.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/plainshowing.h"
#include "library/gui/richtext/textreader.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/printdriver.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/turnuntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QIODevice>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QWidget>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace {

using testsupport::TurnUntil;
using testsupport::WhenModal;

// What a paint that costs past the allowance takes by the clock.
constexpr qint64 CostlyPaint = PageProof::WindowStepAllowance + 100;

// The proofs' clock in these tests: it stands still, but each read on the
// test's thread while `costly` holds moves it on by CostlyPaint, and is
// counted. The watch reads it once as a paint begins and once as it ends,
// and the printer once as a print begins, and as each page ends and the
// next begins.
class PaintClock
{
public:
    ProofSeams::Clock clock() const
    {
        return [shared = m_shared] { return shared->read(); };
    }
    void costsWhile(std::function<bool()> costly) { m_shared->costly = std::move(costly); }
    int costlyReads() const { return m_shared->costlyReads; }

private:
    struct Shared
    {
        std::atomic<qint64> now{0};
        const std::thread::id owner = std::this_thread::get_id();
        // Read on the owner's thread alone.
        std::function<bool()> costly;
        int costlyReads = 0;

        qint64 read()
        {
            if (std::this_thread::get_id() == owner && costly && costly()) {
                ++costlyReads;
                now += CostlyPaint;
            }
            return now;
        }
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

// A page many views long (and three sheets of paper), cheap to lay out and
// to paint, even under the sanitizers on a slow machine: its proof finds it
// cheap, and only the clock makes a paint of it costly.
QString PaintedBody()
{
    QString body;
    for (int line = 0; line < 60; ++line) {
        body += QStringLiteral("<p style=\"margin-bottom:40px\">Line %1 of ordinary words</p>").arg(line);
    }
    return body + QStringLiteral("<p>Closing words</p>");
}

// The page of PaintedBody as a window builds it.
PageProof::Build PaintedPage()
{
    return [] { return richtextintake::BoundedBody(PaintedBody()).stepParts(); };
}

QString PaintTooCostlyLine()
{
    return QCoreApplication::translate("PageSteps", "FormattingTooCostly");
}

// Seams of pages proven in the program, as the client proves them, on
// `clock`.
ProofSeams PaintChildSeams(const PaintClock& clock)
{
    ProofSeams seams;
    seams.clock = clock.clock();
    return seams;
}

// Ends the proofs' workers as it goes (after the windows made after it).
class PaintWorkersEnd
{
public:
    PaintWorkersEnd() = default;
    ~PaintWorkersEnd() { EXPECT_TRUE(PageProof::EndWorkers(60'000)); }
    PaintWorkersEnd(const PaintWorkersEnd&) = delete;
    PaintWorkersEnd& operator=(const PaintWorkersEnd&) = delete;
};

// Chooses `path` in the next file dialog, having run `before`.
void PaintChooseFile(const QString& path, const std::function<void()>& before)
{
    WhenModal<QFileDialog>([path, before](QFileDialog* dialog) {
        before();
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// Finds `text` in the next find dialog, then closes it.
void PaintFindInDialog(const QString& text)
{
    WhenModal<FindDialog>([text](FindDialog* dialog) {
        auto* label = testsupport::ChildWithText<QLabel>(*dialog, QStringLiteral("Find what:"));
        ASSERT_NE(label, nullptr);
        qobject_cast<QLineEdit*>(label->buddy())->setText(text);
        auto* find = testsupport::ChildWithText<QPushButton>(*dialog, QStringLiteral("Find"));
        ASSERT_NE(find, nullptr);
        find->click();
        dialog->close();
    });
}

class PaintWatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ProofSeams::Give(m_reader, PaintChildSeams(m_clock));
        m_reader.resize(400, 300);
        m_reader.show();
        ASSERT_NO_FATAL_FAILURE(showPage());
    }

    // Shows the page anew, until it is in and its proof has ended: the bands
    // below its last step are proven after it is in, and the watchdog of
    // that proof reads the clock on the test's thread, where a read moves
    // it while a case makes a paint costly.
    void showPage()
    {
        m_reader.showPage(PaintedPage());
        ASSERT_TRUE(testsupport::InAndProofsEnded([&] { return !m_reader.pagePending(); }));
        // Proven cheap at the window's size, and shown whole.
        ASSERT_FALSE(m_reader.pageShownPlain()) << m_reader.notice().toStdString();
    }

    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    PaintClock m_clock;
    PaintWorkersEnd m_workersEnd;
    QTemporaryDir m_folder;
    TextReader m_reader{nullptr};
};

// A view of the page that the proof never painted (below the first view,
// at a new width, at a match that find shows) costs past the allowance: the
// first paint of it turns the rest of the page plain under its line, every
// word of it, and no second is paid.
TEST_F(PaintWatchTest, APaintPastItsAllowanceTurnsTheWholePagePlain)
{
    const int width = m_reader.viewport()->width();
    struct Case
    {
        const char* road;
        std::function<bool(const TextReader&)> costly;
        std::function<void(TextReader&)> act;
    };
    const Case cases[] = {
        {"scrolled to its end", [](const TextReader& reader) { return reader.verticalScrollBar()->value() > 0; },
         [](TextReader& reader) { reader.verticalScrollBar()->setValue(reader.verticalScrollBar()->maximum()); }},
        {"resized", [width](const TextReader& reader) { return reader.viewport()->width() != width; },
         [](TextReader& reader) { reader.resize(560, 300); }},
        {"searched", [](const TextReader& reader) { return reader.verticalScrollBar()->value() > 0; },
         [](TextReader& reader) {
             PaintFindInDialog(QStringLiteral("Closing"));
             reader.findText();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        m_reader.resize(400, 300);
        ASSERT_NO_FATAL_FAILURE(showPage());
        const int before = m_clock.costlyReads();
        m_clock.costsWhile([&] { return c.costly(m_reader); });
        c.act(m_reader);
        // The view of the page as the road left it, painted now.
        m_reader.viewport()->repaint();
        // A paint timed past its allowance turns the page plain at the next
        // turn; one not timed leaves it rich.
        ASSERT_TRUE(TurnUntil([&] { return m_reader.pageShownPlain() || m_clock.costlyReads() == before; }));
        ASSERT_TRUE(TurnUntil([&] { return !m_reader.pagePending(); }));
        m_reader.viewport()->repaint();
        m_clock.costsWhile(nullptr);
        EXPECT_TRUE(m_reader.pageShownPlain());
        // One paint paid, read as it began and as it ended.
        EXPECT_EQ(m_clock.costlyReads() - before, 2);
        EXPECT_EQ(m_reader.notice(), PaintTooCostlyLine());
        EXPECT_NE(PlainShowing::Of(m_reader.document()), nullptr);
        EXPECT_TRUE(m_reader.toPlainText().endsWith(QStringLiteral("Closing words")));
        EXPECT_TRUE(m_reader.toPlainText().startsWith(QStringLiteral("Line 0 of ordinary words")));
    }
}

// A paint within the allowance changes nothing: the page stays rich.
TEST_F(PaintWatchTest, APaintWithinItsAllowanceKeepsThePageRich)
{
    m_reader.verticalScrollBar()->setValue(m_reader.verticalScrollBar()->maximum());
    m_reader.viewport()->repaint();
    m_reader.resize(560, 300);
    m_reader.viewport()->repaint();
    ASSERT_TRUE(TurnUntil([&] { return !m_reader.pagePending(); }));
    EXPECT_FALSE(m_reader.pageShownPlain());
    EXPECT_TRUE(m_reader.notice().isEmpty());
}

// A print lays the page out at the paper's width and paints every page of
// it: each printed page past the first that costs past the allowance ends
// the print there (the first may take the whole page's, which its layout
// at the paper's width takes with it), and the text is printed plain in its
// place; no further page is paid.
TEST_F(PaintWatchTest, APrintedPagePastItsAllowancePrintsThePagePlain)
{
    struct Case
    {
        const char* road;
        const char* file;
        std::function<void(TextReader&, const QString&, const std::function<void()>&)> print;
    };
    const Case cases[] = {
        {"exported to PDF", "exported.pdf",
         [](TextReader& reader, const QString& file, const std::function<void()>& printing) {
             PaintChooseFile(file, printing);
             reader.exportToPdfFile(QStringLiteral("Report"));
         }},
        {"printed", "printed.pdf",
         [](TextReader& reader, const QString& file, const std::function<void()>& printing) {
             reader.setPrintToFileAllowed(true);
             testsupport::WhenPrintDialogPrintsTo(file, [printing](QPrintDialog*) { printing(); });
             reader.print(QString());
         }},
    };
    // Nothing of the view is painted meanwhile.
    m_reader.hide();
    // Each print done plain says so in a box.
    testsupport::MessageBoxes boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        // A print of a page that ran over is not timed again: each road
        // prints the page shown anew.
        ASSERT_NO_FATAL_FAILURE(showPage());
        const int before = m_clock.costlyReads();
        bool printing = false;
        m_clock.costsWhile([&printing] { return printing; });
        c.print(m_reader, path(c.file), [&printing] { printing = true; });
        m_clock.costsWhile(nullptr);
        // Read as the print began, as its first page ended (within the
        // whole page's allowance) and its second began, and as its second
        // ended: there it ended, and no third page was painted.
        EXPECT_EQ(m_clock.costlyReads() - before, 4);
        QFile written(path(c.file));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().startsWith("%PDF-"));
    }
    // The view's page is not the paper's: it stays rich.
    EXPECT_FALSE(m_reader.pageShownPlain());
}

// An editor's body is the user's once it is whole: a page edited since is
// never turned into the text it came with (the edit would be lost), while
// one not edited turns plain as a reader's does.
TEST(PaintWatchEditorTest, AnEditedBodyKeepsItsEditsAndAnUneditedOneTurnsPlain)
{
    PaintClock clock;
    const ProofSeams seams = PaintChildSeams(clock);
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "not edited");
        AbstractTextReader editor(nullptr);
        auto* body = new TextDocument(&editor);
        editor.setDocument(body);
        auto* steps = new PageSteps(*body);
        steps->setSeams(seams);
        steps->setViewer(&editor);
        editor.resize(400, 300);
        editor.show();
        steps->show(PaintedPage());
        // Its proof ended too: the watchdog of a proof still at a band
        // below the last step reads the clock on this thread.
        ASSERT_TRUE(testsupport::InAndProofsEnded([&] { return !steps->pending(); }));
        ASSERT_FALSE(steps->showsPlain());
        if (edited) {
            QTextCursor cursor(body);
            cursor.insertText(QStringLiteral("Typed "));
        }
        const int before = clock.costlyReads();
        clock.costsWhile([&editor] { return editor.verticalScrollBar()->value() > 0; });
        editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
        editor.viewport()->repaint();
        // Paid once, and timed: the watch reads the clock as the paint
        // begins and as it ends.
        EXPECT_EQ(clock.costlyReads() - before, 2);
        ASSERT_TRUE(TurnUntil([&] { return steps->showsPlain() || edited || clock.costlyReads() == before; }));
        ASSERT_TRUE(TurnUntil([&] { return !steps->pending(); }));
        // An edited page is painted as it is again.
        editor.viewport()->repaint();
        clock.costsWhile(nullptr);
        EXPECT_EQ(steps->showsPlain(), !edited);
        EXPECT_EQ(editor.toPlainText().startsWith(QStringLiteral("Typed Line 0")), edited);
        EXPECT_TRUE(editor.toPlainText().endsWith(QStringLiteral("Closing words")));
    }
    EXPECT_TRUE(PageProof::EndWorkers(60'000));
}

}  // namespace
