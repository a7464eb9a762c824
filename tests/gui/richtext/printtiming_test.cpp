// A print, its preview and an export to PDF paint the page again at the
// paper's width, page by page, on the user's thread: each is rehearsed first
// where nothing is printed, each page timed on the clock of the page's proof,
// and the first past its allowance ends the rehearsal; the printer is then
// sent the plain text of what leaves, whole, else the page rich, in one job
// either way: the printer keeps every job it is sent, as paper does. The
// clock is the test's: it moves only as a page of a print ends, by what the
// case makes that page cost, so no machine's speed decides a case. A print
// that ran over is not paid again: every later print of the same content is
// plain from its start, unrehearsed, until the content changes, and each
// print done plain says so in a box of its own.

#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/abstracttexteditorview.h"
#include "library/gui/richtext/abstracttextreader.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/messageeditor.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/textoutputs.h"
#include "library/gui/richtext/textreader.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/printdriver.h"
#include "tests/support/proofseams.h"

#include <QAction>
#include <QByteArray>
#include <QChar>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QMessageBox>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRadioButton>
#include <QString>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtEndian>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::WhenModal;

// The clock of the pages' proofs in these tests. It stands still but while
// a print runs (printing()), where the printer reads it as a page begins and
// as it ends: at each end it moves on by what the case makes that page cost.
// Read on the test's thread alone.
class PrintClock
{
public:
    ProofSeams::Clock clock() const
    {
        return [shared = m_shared] { return shared->read(); };
    }
    // The next print's page `page` (from 1) costs `cost`; the others nothing.
    void costs(int page, qint64 cost)
    {
        m_shared->costlyPage = page;
        m_shared->cost = cost;
    }
    // A print begins (or none runs: the clock stands still).
    void printing(bool printing)
    {
        m_shared->printing = printing;
        m_shared->reads = 0;
    }
    // The pages of the prints whose end was read.
    int pagesEnded() const { return m_shared->pagesEnded; }

private:
    struct Shared
    {
        const std::thread::id owner = std::this_thread::get_id();
        bool printing = false;
        int costlyPage = 0;
        qint64 cost = 0;
        int reads = 0;
        int pagesEnded = 0;
        qint64 now = 0;

        qint64 read()
        {
            if (!printing || std::this_thread::get_id() != owner) {
                return now;
            }
            // Read as the print begins, then as each page ends and as the
            // next begins.
            const int read = reads++;
            if (read % 2 == 1) {
                ++pagesEnded;
                if ((read + 1) / 2 == costlyPage) {
                    now += cost;
                }
            }
            return now;
        }
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

// Some forty lines, cheap to lay out and to paint (its proof finds it cheap;
// only the clock makes a printed page costly), on more sheets of paper rich
// than plain.
QString PrintedBody()
{
    QString body;
    for (int line = 0; line < 40; ++line) {
        body += QStringLiteral("<p style=\"margin-bottom:40px\">Line %1 of ordinary words</p>").arg(line);
    }
    return body + QStringLiteral("<p>Closing words</p>");
}

// The words of PrintedBody as a PDF holds them: letters and digits alone.
QString PrintedWords()
{
    QString words;
    for (int line = 0; line < 40; ++line) {
        words += QStringLiteral("Line%1ofordinarywords").arg(line);
    }
    return words + QStringLiteral("Closingwords");
}

// The words of lines `from` to `to` of PrintedBody, as a PDF holds them.
QString PrintedLines(int from, int to)
{
    QString words;
    for (int line = from; line <= to; ++line) {
        words += QStringLiteral("Line%1ofordinarywords").arg(line);
    }
    return words;
}

PageProof::Build PrintedPage()
{
    return [] { return richtextintake::BoundedBody(PrintedBody()).stepParts(); };
}

// The body of numbered PDF object `number` (between "obj" and "endobj").
QByteArray PdfObject(const QByteArray& pdf, int number)
{
    const QByteArray head = "\n" + QByteArray::number(number) + " 0 obj";
    const qsizetype start = pdf.indexOf(head);
    if (start < 0) {
        return {};
    }
    const qsizetype end = pdf.indexOf("endobj", start);
    return pdf.mid(start + head.size(), end - start - head.size());
}

// The stream of a PDF object, inflated where the writer compressed it.
QByteArray PdfStream(const QByteArray& object)
{
    const qsizetype start = object.indexOf("stream\n");
    const qsizetype end = object.indexOf("endstream");
    if (start < 0 || end < 0) {
        return {};
    }
    const QByteArray raw = object.mid(start + 7, end - start - 7);
    if (!raw.startsWith('\x78')) {
        return raw;
    }
    // qUncompress takes the size it inflates to first; more is as good.
    QByteArray sized(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(raw.size() * 32 + 4096), sized.data());
    return qUncompress(sized + raw);
}

// The object number of the reference `key` N 0 R in `object`; 0 for none.
int PdfReference(const QByteArray& object, const QByteArray& key)
{
    const qsizetype at = object.indexOf(key + " ");
    if (at < 0) {
        return 0;
    }
    const qsizetype from = at + key.size() + 1;
    return object.mid(from, object.indexOf(' ', from) - from).toInt();
}

// The glyphs of a font's ToUnicode map (4 hex digits each, upper case) and
// the characters they stand for.
QHash<QByteArray, QString> PdfGlyphCharacters(const QByteArray& map)
{
    QHash<QByteArray, QString> characters;
    const auto hexAt = [&map](qsizetype& at) {
        const qsizetype open = map.indexOf('<', at);
        const qsizetype close = map.indexOf('>', open);
        at = close + 1;
        return map.mid(open + 1, close - open - 1).toUpper();
    };
    const auto character = [](const QByteArray& hex) { return QString(QChar(hex.toUShort(nullptr, 16))); };
    for (qsizetype at = map.indexOf("beginbfchar"); at >= 0; at = map.indexOf("beginbfchar", at)) {
        const qsizetype end = map.indexOf("endbfchar", at);
        at += 11;
        while (map.indexOf('<', at) >= 0 && map.indexOf('<', at) < end) {
            const QByteArray glyph = hexAt(at);
            characters.insert(glyph, character(hexAt(at)));
        }
    }
    for (qsizetype at = map.indexOf("beginbfrange"); at >= 0; at = map.indexOf("beginbfrange", at)) {
        const qsizetype end = map.indexOf("endbfrange", at);
        at += 12;
        while (map.indexOf('<', at) >= 0 && map.indexOf('<', at) < end) {
            const ushort first = hexAt(at).toUShort(nullptr, 16);
            const ushort last = hexAt(at).toUShort(nullptr, 16);
            const qsizetype next = map.indexOf('<', at);
            const qsizetype list = map.indexOf('[', at);
            const bool listed = list >= 0 && list < next;
            ushort target = listed ? 0 : hexAt(at).toUShort(nullptr, 16);
            for (ushort glyph = first; glyph <= last && glyph >= first; ++glyph) {
                const QByteArray name = QByteArray::number(glyph, 16).rightJustified(4, '0').toUpper();
                characters.insert(name, listed ? character(hexAt(at)) : QString(QChar(target++)));
            }
            if (listed) {
                at = map.indexOf(']', at) + 1;
            }
        }
    }
    return characters;
}

// The letters and digits that each page of a PDF written by the toolkit
// shows, in the order of its pages.
std::vector<QString> PdfPageWords(const QByteArray& pdf)
{
    std::map<int, QHash<QByteArray, QString>> fonts;
    std::vector<QString> pages;
    for (qsizetype at = pdf.indexOf("/Type /Page\n"); at >= 0; at = pdf.indexOf("/Type /Page\n", at + 1)) {
        const QByteArray page = pdf.mid(at, pdf.indexOf("endobj", at) - at);
        const QByteArray content = PdfStream(PdfObject(pdf, PdfReference(page, "/Contents")));
        QString words;
        const QHash<QByteArray, QString>* glyphs = nullptr;
        for (const QByteArray& line : content.split('\n')) {
            // "/F7 12 Tf": the font of object 7.
            if (line.startsWith("/F") && line.contains(" Tf")) {
                const int font = line.mid(2, line.indexOf(' ') - 2).toInt();
                if (fonts.count(font) == 0) {
                    fonts[font] =
                        PdfGlyphCharacters(PdfStream(PdfObject(pdf, PdfReference(PdfObject(pdf, font), "/ToUnicode"))));
                }
                glyphs = &fonts[font];
            }
            const qsizetype shown = line.indexOf("> Tj");
            if (shown < 0 || !glyphs) {
                continue;
            }
            const QByteArray hex = line.mid(line.indexOf('<') + 1, shown - line.indexOf('<') - 1).toUpper();
            for (qsizetype glyph = 0; glyph + 4 <= hex.size(); glyph += 4) {
                const QString character = glyphs->value(hex.mid(glyph, 4));
                if (!character.isEmpty() && character.at(0).isLetterOrNumber()) {
                    words += character;
                }
            }
        }
        pages.push_back(words);
    }
    return pages;
}
// The words of the PDF `file`, page after page, each page's number taken off
// its end (it ends each page, counted from 1); its pages' count in `sheets`.
QString NumberedPagesWords(const QString& file, std::size_t& sheets)
{
    QFile written(file);
    EXPECT_TRUE(written.open(QIODevice::ReadOnly)) << file.toStdString();
    std::vector<QString> pages = PdfPageWords(written.readAll());
    EXPECT_FALSE(pages.empty());
    sheets = pages.size();
    QString words;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const QString number = QString::number(page + 1);
        EXPECT_TRUE(pages[page].endsWith(number)) << page << ": " << pages[page].toStdString();
        pages[page].chop(number.size());
        words += pages[page];
    }
    return words;
}

// The jobs a print sent to the printer the user chose, each kept whole as
// paper keeps every sheet: as a job begins, the file that the one before
// wrote is copied aside before the new one writes it anew. A preview's paint
// of its pages is a job too, which writes no file.
class PrintedJobs
{
public:
    std::function<void()> hook()
    {
        return [this] {
            ++m_jobs;
            if (QFile::exists(m_file)) {
                const QString aside = m_file + QStringLiteral(".job%1.pdf").arg(m_jobs);
                EXPECT_TRUE(QFile::copy(m_file, aside));
                m_asides.push_back(aside);
            }
        };
    }
    // A print to `file` begins: the jobs before it are forgotten.
    void clear(const QString& file)
    {
        for (const QString& aside : m_asides) {
            QFile::remove(aside);
        }
        m_asides.clear();
        m_file = file;
        QFile::remove(m_file);
        m_jobs = 0;
    }
    int jobs() const { return m_jobs; }
    // The words of every sheet the jobs printed, in the order they were
    // sent; the sheets' count in `sheets`.
    QString paperWords(std::size_t& sheets) const
    {
        sheets = 0;
        QString words;
        std::vector<QString> files = m_asides;
        files.push_back(m_file);
        for (const QString& file : files) {
            std::size_t jobSheets = 0;
            words += NumberedPagesWords(file, jobSheets);
            sheets += jobSheets;
        }
        return words;
    }

private:
    QString m_file;
    std::vector<QString> m_asides;
    int m_jobs = 0;
};

// A widget of a window that prints, in the window's place: it shows its
// page in steps proven on the test's clock, as the window's does, and
// prints through the window's outputs.
class PrintingWidget
{
public:
    virtual ~PrintingWidget() = default;
    virtual AbstractTextReader& widget() = 0;
    // Shows the page and waits until it is whole and its proof has ended:
    // the bands below its last step are proven after it is in, on the
    // proofs' clock, which a print reads and moves.
    virtual bool show(const ProofSeams& seams) = 0;
    // Changes what the widget shows as the window would (a reading window
    // shows its body anew, an editor takes an edit) and waits as show()
    // does; the words that a print of it holds then.
    virtual bool change(QString& words) = 0;
};

class ReadingPane : public PrintingWidget
{
public:
    AbstractTextReader& widget() override { return m_reader; }
    bool show(const ProofSeams& seams) override
    {
        ProofSeams::Give(m_reader, seams);
        return shownWhole();
    }
    bool change(QString& words) override
    {
        words = PrintedWords();
        return shownWhole();
    }

private:
    bool shownWhole()
    {
        m_reader.showPage(PrintedPage());
        return testsupport::InAndProofsEnded([this] { return !m_reader.pagePending(); }) && !m_reader.pageShownPlain();
    }

    TextReader m_reader{nullptr};
};

// An editor's body as the editor windows fill it: steps over the editor's
// own document.
template <class Editor>
class EditorBody : public PrintingWidget
{
public:
    AbstractTextReader& widget() override { return *m_editor; }
    bool show(const ProofSeams& seams) override
    {
        auto* body = new TextDocument(m_editor);
        m_editor->setDocument(body);
        auto* steps = new PageSteps(*body);
        steps->setSeams(seams);
        steps->setViewer(m_editor);
        steps->show(PrintedPage());
        return testsupport::InAndProofsEnded([steps] { return !steps->pending(); }) && !steps->showsPlain();
    }
    bool change(QString& words) override
    {
        // Typed at the end of the closing line.
        m_editor->moveCursor(QTextCursor::End);
        m_editor->insertPlainText(QStringLiteral(" typed"));
        words = PrintedWords() + QStringLiteral("typed");
        return m_editor->toPlainText().endsWith(QStringLiteral("Closing words typed"));
    }

private:
    AbstractTextEditorView m_view{nullptr};
    Editor* m_editor = new Editor(&m_view);
};

// The line of a print or an export done as plain text.
QString PrintedPlainLine()
{
    return QCoreApplication::translate("AbstractTextReader", "PrintedAsPlainText");
}

// How many of `boxes` said that a print was done plain.
int PrintedPlainLines(const testsupport::MessageBoxes& boxes)
{
    const std::vector<testsupport::ShownBox>& shown = boxes.shown();
    return int(std::count_if(shown.begin(), shown.end(),
                             [](const testsupport::ShownBox& box) { return box.text == PrintedPlainLine(); }));
}

enum class PrintedBy
{
    ExportToPdf,
    Print,
    PrintFromPreview,
};

class PrintTimingTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    void TearDown() override { EXPECT_TRUE(PageProof::EndWorkers(60'000)); }

    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    // Prints through `outputs` by `road` to `file`, the test's clock running
    // through each print. The preview paints its pages as it opens and, with
    // `paintAgain`, a second time (as a zoom or a page setup has it do)
    // before it prints; the pages it showed last in `previewPages`.
    void printBy(PrintedBy road, TextOutputs& outputs, const QString& file, bool paintAgain, int& previewPages)
    {
        m_jobs.clear(file);
        switch (road) {
        case PrintedBy::ExportToPdf:
            WhenModal<QFileDialog>([this, file](QFileDialog* dialog) {
                m_clock.printing(true);
                dialog->selectFile(file);
                QMetaObject::invokeMethod(dialog, "accept");
            });
            outputs.exportToPdfFile();
            break;
        case PrintedBy::Print:
            testsupport::WhenPrintDialogPrintsTo(file, [this](QPrintDialog*) { m_clock.printing(true); });
            outputs.print();
            break;
        case PrintedBy::PrintFromPreview:
            // The preview's own pages are printed as it opens.
            m_clock.printing(true);
            WhenModal<QPrintPreviewDialog>([this, file, paintAgain, &previewPages](QPrintPreviewDialog* preview) {
                auto* pages = preview->findChild<QPrintPreviewWidget*>();
                if (pages && paintAgain) {
                    m_clock.printing(true);
                    pages->updatePreview();
                }
                previewPages = pages ? pages->pageCount() : -1;
                testsupport::WhenPrintDialogPrintsTo(file, [this](QPrintDialog*) { m_clock.printing(true); });
                for (QAction* action : preview->findChildren<QAction*>()) {
                    if (action->text() == QStringLiteral("Print")) {
                        action->trigger();
                        return;
                    }
                }
                ADD_FAILURE() << "the preview has no Print action";
                preview->reject();
            });
            outputs.printPreview();
            break;
        }
        m_clock.printing(false);
    }

    PrintClock m_clock;
    PrintedJobs m_jobs;
    QTemporaryDir m_folder;
};

struct PrintingWindow
{
    const char* name;
    std::function<std::unique_ptr<PrintingWidget>()> make;
};

// The widgets of the windows that print.
const PrintingWindow PrintingWindows[] = {
    {"a reading pane", [] { return std::make_unique<ReadingPane>(); }},
    {"the document editor", [] { return std::make_unique<EditorBody<DocumentEditor>>(); }},
    {"the message editor", [] { return std::make_unique<EditorBody<MessageEditor>>(); }},
};

// The widget of `window` shown with `seams` at a size that prints on three
// sheets, its window's outputs, the dialogs a print opens allowed, and the
// boxes the window shows meanwhile.
class ShownForPrint
{
public:
    explicit ShownForPrint(const PrintingWindow& window)
        : m_printing(window.make())
    {
        m_guard.allow<QFileDialog>();
        m_guard.allow<QPrintDialog>();
        m_guard.allow<QPrintPreviewDialog>();
        m_guard.allow<QMessageBox>();
    }

    // Whether the page is in; the jobs of its prints kept in `jobs`.
    bool show(const ProofSeams& seams, PrintedJobs& jobs)
    {
        widget().setPrintJobHook(jobs.hook());
        widget().resize(400, 300);
        if (!m_printing->show(seams)) {
            return false;
        }
        m_outputs.setReader(&widget());
        return true;
    }

    PrintingWidget& printing() { return *m_printing; }
    AbstractTextReader& widget() { return m_printing->widget(); }
    TextOutputs& outputs() { return m_outputs; }
    const testsupport::MessageBoxes& boxes() const { return m_boxes; }

private:
    testsupport::DialogGuard m_guard;
    testsupport::MessageBoxes m_boxes;
    const std::unique_ptr<PrintingWidget> m_printing;
    QAction m_exportToPdf{QStringLiteral("Export to PDF")};
    TextOutputs m_outputs{&m_exportToPdf, [] { return QStringLiteral("Report"); }};
};

struct PrintRoad
{
    const char* name;
    PrintedBy road;
};

const PrintRoad PrintRoads[] = {
    {"exported to PDF", PrintedBy::ExportToPdf},
    {"printed on paper", PrintedBy::Print},
    {"printed from the preview", PrintedBy::PrintFromPreview},
};

// Every road that prints or exports to PDF from the widget of each window
// that prints (a reading window's pane, the document editor's body, the
// message editor's) through the window's outputs, with every rehearsed page
// within its allowance, the first past the whole page's, or a later one
// past a step's (the second, the third and last): the printer is sent one
// job, and what it printed, every sheet of every job kept, is within the
// rich pages, every one timed; past, no further rich page is painted and the
// paper holds the text plain, whole, each word once, and no rich page, and
// the window says once that it printed plain. A preview's own pages are
// rehearsed alike and painted once, as the paper shows them: past, the print
// from it is plain from its start, unrehearsed.
TEST_F(PrintTimingTest, APrintedPagePastItsAllowancePrintsTheTextPlainInstead)
{
    struct Overrun
    {
        const char* name;
        int page;
        qint64 cost;
        bool over;
    };
    // The page rich takes three sheets: the second page over is not the
    // last. The last one, the third (page 0: the last sheet of the row
    // within the allowance), is judged after it is painted too: on paper,
    // the two before it were painted whole first.
    const Overrun overruns[] = {
        {"within the allowance", 1, PageProof::WholeAllowance, false},
        {"the first page over", 1, PageProof::WholeAllowance + 1, true},
        {"the second page over", 2, PageProof::WindowStepAllowance + 1, true},
        {"the third and last page over", 0, PageProof::WindowStepAllowance + 1, true},
    };
    ProofSeams seams;
    seams.clock = m_clock.clock();
    for (const PrintingWindow& window : PrintingWindows) {
        for (const PrintRoad& road : PrintRoads) {
            // The sheets of the rich print, from the row within the allowance.
            std::size_t richSheets = 0;
            for (const Overrun& overrun : overruns) {
                SCOPED_TRACE(std::string(window.name) + ", " + road.name + ", " + overrun.name);
                // A row that fails ends, and the next runs.
                [&] {
                    ShownForPrint shown(window);
                    ASSERT_TRUE(shown.show(seams, m_jobs));
                    TextOutputs& outputs = shown.outputs();
                    const testsupport::MessageBoxes& boxes = shown.boxes();
                    const QString file = path("printed.pdf");
                    const int costlyPage = overrun.page > 0 ? overrun.page : int(richSheets);
                    ASSERT_GT(costlyPage, 0);
                    m_clock.costs(costlyPage, overrun.cost);
                    const int pagesBefore = m_clock.pagesEnded();
                    int previewPages = 0;
                    printBy(road.road, outputs, file, false, previewPages);
                    // One job (after the preview's paint), the page whole in
                    // it, each word once, rich or plain.
                    EXPECT_EQ(m_jobs.jobs(), road.road == PrintedBy::PrintFromPreview ? 2 : 1);
                    std::size_t sheets = 0;
                    const QString words = m_jobs.paperWords(sheets);
                    EXPECT_EQ(words, PrintedWords()) << sheets << " pages";
                    // The clock read the end of each page of a timed print
                    // (a print from the preview is its second):
                    // within, the file's pages are the rich print's, each
                    // timed; past, no rich page was painted after the one
                    // that ran over, none at all by a print after it, and
                    // the file holds the text plain alone, on fewer sheets
                    // than the page rich.
                    const int prints = road.road == PrintedBy::PrintFromPreview ? 2 : 1;
                    const int pagesEnded = m_clock.pagesEnded() - pagesBefore;
                    if (overrun.over) {
                        EXPECT_EQ(pagesEnded, costlyPage);
                        EXPECT_LT(sheets, richSheets);
                        EXPECT_EQ(PrintedPlainLines(boxes), 1);
                    } else {
                        EXPECT_EQ(pagesEnded, prints * int(sheets));
                        richSheets = sheets;
                        EXPECT_EQ(PrintedPlainLines(boxes), 0);
                    }
                    // Nothing else was said: a print done is no failure.
                    EXPECT_EQ(int(boxes.shown().size()), PrintedPlainLines(boxes));
                    if (road.road == PrintedBy::PrintFromPreview) {
                        EXPECT_EQ(previewPages, int(sheets));
                    }
                    if (!overrun.over) {
                        // The rows over cost the second or the third page.
                        EXPECT_EQ(sheets, 3U);
                    }
                }();
            }
        }
    }
}

// A print of the selection prints the selection alone, rehearsed alike: rich
// within its allowance, its text plain alone past it, whole, on paper too.
TEST_F(PrintTimingTest, APrintedSelectionPastItsAllowancePrintsItsTextPlain)
{
    struct Case
    {
        const char* name;
        qint64 firstPageCost;
        bool over;
    };
    const Case cases[] = {
        {"within the allowance", PageProof::WholeAllowance, false},
        {"the first page over", PageProof::WholeAllowance + 1, true},
    };
    ProofSeams seams;
    seams.clock = m_clock.clock();
    // The sheets of the selection rich, from the case within the allowance.
    std::size_t richSheets = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::DialogGuard guard;
        guard.allow<QPrintDialog>();
        guard.allow<QMessageBox>();
        testsupport::MessageBoxes boxes;
        ReadingPane pane;
        AbstractTextReader& widget = pane.widget();
        widget.resize(400, 300);
        ASSERT_TRUE(pane.show(seams));
        // From the start of line 5 to the end of line 35.
        const QString text = widget.toPlainText();
        QTextCursor selected(widget.document());
        selected.setPosition(text.indexOf(QStringLiteral("Line 5 ")));
        selected.setPosition(text.indexOf(QStringLiteral("Line 36 ")) - 1, QTextCursor::KeepAnchor);
        widget.setTextCursor(selected);
        QAction exportToPdf(QStringLiteral("Export to PDF"));
        TextOutputs outputs(&exportToPdf, [] { return QStringLiteral("Report"); });
        outputs.setReader(&widget);
        const QString file = path("selection.pdf");
        widget.setPrintJobHook(m_jobs.hook());
        m_jobs.clear(file);
        m_clock.costs(1, c.firstPageCost);
        const int pagesBefore = m_clock.pagesEnded();
        testsupport::WhenPrintDialogPrintsTo(file, [this](QPrintDialog* dialog) {
            auto* selection = dialog->findChild<QRadioButton*>(QStringLiteral("printSelection"));
            ASSERT_NE(selection, nullptr);
            selection->setChecked(true);
            m_clock.printing(true);
        });
        outputs.print();
        m_clock.printing(false);
        std::size_t sheets = 0;
        const QString words = m_jobs.paperWords(sheets);
        EXPECT_EQ(words, PrintedLines(5, 35)) << sheets << " pages";
        const int pagesEnded = m_clock.pagesEnded() - pagesBefore;
        if (c.over) {
            EXPECT_EQ(pagesEnded, 1);
            EXPECT_LT(sheets, richSheets);
        } else {
            EXPECT_EQ(pagesEnded, int(sheets));
            richSheets = sheets;
        }
        EXPECT_EQ(PrintedPlainLines(boxes), c.over ? 1 : 0);
    }
}

// Once a print of a window's content ran past its allowance, no page of that
// content is painted rich again: every later print of it, by each road, and
// each paint of a preview, is plain from its start, untimed, and says once
// that it printed plain. A new body or an edit is another content, printed
// rich again, timed, and within its allowance says nothing.
TEST_F(PrintTimingTest, ALaterPrintOfContentThatRanOverStartsPlain)
{
    ProofSeams seams;
    seams.clock = m_clock.clock();
    for (const PrintingWindow& window : PrintingWindows) {
        for (const PrintRoad& overrunBy : PrintRoads) {
            SCOPED_TRACE(std::string(window.name) + ", over as " + overrunBy.name);
            // A row that fails ends, and the next runs.
            [&] {
                ShownForPrint shown(window);
                ASSERT_TRUE(shown.show(seams, m_jobs));
                TextOutputs& outputs = shown.outputs();
                const testsupport::MessageBoxes& boxes = shown.boxes();
                const QString file = path("printed.pdf");
                // The first page costs past the whole page's allowance.
                m_clock.costs(1, PageProof::WholeAllowance + 1);
                QFile::remove(file);
                int pagesBefore = m_clock.pagesEnded();
                int previewPages = 0;
                printBy(overrunBy.road, outputs, file, true, previewPages);
                std::size_t plainSheets = 0;
                EXPECT_EQ(m_jobs.paperWords(plainSheets), PrintedWords());
                // The first page ran over, and was the only one painted
                // rich: a second paint of the preview and the print from
                // it were plain from their start.
                EXPECT_EQ(m_clock.pagesEnded() - pagesBefore, 1);
                EXPECT_EQ(PrintedPlainLines(boxes), 1);
                // Each later print of the same content, by every road.
                int lines = 1;
                for (const PrintRoad& later : PrintRoads) {
                    SCOPED_TRACE(std::string("then ") + later.name);
                    QFile::remove(file);
                    pagesBefore = m_clock.pagesEnded();
                    printBy(later.road, outputs, file, true, previewPages);
                    std::size_t sheets = 0;
                    EXPECT_EQ(m_jobs.paperWords(sheets), PrintedWords());
                    EXPECT_EQ(sheets, plainSheets);
                    EXPECT_EQ(m_clock.pagesEnded() - pagesBefore, 0);
                    if (later.road == PrintedBy::PrintFromPreview) {
                        EXPECT_EQ(previewPages, int(plainSheets));
                    }
                    EXPECT_EQ(PrintedPlainLines(boxes), ++lines);
                }
                // Another content is printed rich, each page timed, and
                // within its allowance nothing is said.
                QString words;
                ASSERT_TRUE(shown.printing().change(words));
                m_clock.costs(1, 0);
                QFile::remove(file);
                pagesBefore = m_clock.pagesEnded();
                printBy(overrunBy.road, outputs, file, true, previewPages);
                std::size_t richSheets = 0;
                EXPECT_EQ(m_jobs.paperWords(richSheets), words);
                EXPECT_GT(richSheets, plainSheets);
                // A preview paints its pages twice and prints them.
                const int prints = overrunBy.road == PrintedBy::PrintFromPreview ? 3 : 1;
                EXPECT_EQ(m_clock.pagesEnded() - pagesBefore, prints * int(richSheets));
                EXPECT_EQ(PrintedPlainLines(boxes), lines);
                EXPECT_EQ(int(boxes.shown().size()), lines);
            }();
        }
    }
}

}  // namespace
