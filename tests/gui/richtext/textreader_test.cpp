#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/shapedscripts.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/finddialog.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/textreader.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pageofsteps.h"
#include "tests/support/printdriver.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/qtmessagecapture.h"
#include "tests/support/translationfixture.h"
#include "tests/support/turnuntil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::WhenModal;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Chooses `path` in the next file dialog, or cancels it when it is empty;
// then runs `next`, to drive a dialog that follows.
void ChooseInFileDialog(
    const QString& path,
    QString* title = nullptr,
    const std::function<void()>& next = [] {})
{
    WhenModal<QFileDialog>([path, title, next](QFileDialog* dialog) {
        if (title) {
            *title = dialog->windowTitle();
        }
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->selectFile(path);
            // accept() is protected in the file dialog; it is a slot.
            QMetaObject::invokeMethod(dialog, "accept");
        }
        next();
    });
}

TEST(TextDocumentTest, StartsWithTheSharedDefaultFontWhateverTheApplicationFont)
{
    const QFont previous = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 17));
    TextDocument document(nullptr);
    QApplication::setFont(previous);
    EXPECT_EQ(document.defaultFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(document.defaultFont().pointSize(), 10);
    EXPECT_FALSE(document.defaultFont().italic());
    EXPECT_EQ(document.defaultFont().weight(), QFont::Normal);
    // The font is installed, so it is the one that shows.
    EXPECT_EQ(QFontInfo(document.defaultFont()).family(), QStringLiteral("DejaVu Sans"));
}

class TextReaderTest : public testsupport::TranslationFixture
{
protected:
    void SetUp() override
    {
        testsupport::TranslationFixture::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        // Pages trusted at once: the subject is what the reader does with a
        // page shown, in steps or whole, not the proof that lets it show.
        ProofSeams::Give(m_reader, testsupport::SeamsOfMode(PageProof::Mode::Trusting));
        // Bold text and a character outside the BMP (two UTF-16 units).
        m_reader.setHtml(QString::fromUtf8("<p><b>Gr\xC3\xBC\xC3\x9F"
                                           "e</b> \xF0\x9F\x98\x80</p><p>end</p>"));
    }

    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    // Prints the page to `file` from the print dialog, or from the preview's own, after `inspect` looked at it.
    void printTo(
        const QString& file,
        bool preview,
        const std::function<void(QPrintDialog*)>& inspect = [](QPrintDialog*) {})
    {
        if (preview) {
            testsupport::WhenPreviewPrintsTo(file, inspect);
            m_reader.printPreview(QString());
        } else {
            testsupport::WhenPrintDialogPrintsTo(file, inspect);
            m_reader.print(QString());
        }
    }
    unsigned int plainLength() const { return static_cast<unsigned int>(m_reader.toPlainText().size()); }

    QTemporaryDir m_folder;
    TextReader m_reader{nullptr};
};

TEST_F(TextReaderTest, ExportsTextFilesByTheirSuffix)
{
    ASSERT_EQ(plainLength(), 12u);
    struct Case
    {
        const char* chosen;
        const char* written;
        const char* startsWith;
        const char* contains;
    };
    const Case cases[] = {
        {"plain.txt", "plain.txt",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x98\x80\nend",
         ""},
        {"page.html", "page.html", "<!DOCTYPE", "font-weight"},
        {"page.htm", "page.htm", "<!DOCTYPE", "font-weight"},
        {"office.odt", "office.odt", "PK", ""},
        {"notes.md", "notes.md",
         "**Gr\xC3\xBC\xC3\x9F"
         "e**",
         ""},
        {"nosuffix", "nosuffix.txt",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         ""},
    };
    for (const Case& c : cases) {
        QSignalSpy exported(&m_reader, &AbstractTextReader::exportBytesToTextFile);
        QString title;
        ChooseInFileDialog(path(c.chosen), &title);
        m_reader.exportToTextFile(QStringLiteral("Report"));
        EXPECT_EQ(title, QStringLiteral("Export to Text File")) << c.chosen;
        const QByteArray written = ReadAll(path(c.written));
        EXPECT_TRUE(written.startsWith(c.startsWith)) << c.chosen << ": " << written.left(40).toStdString();
        EXPECT_TRUE(written.contains(c.contains)) << c.chosen;
        ASSERT_EQ(exported.size(), 1) << c.chosen;
        EXPECT_EQ(exported.at(0).at(0).toUInt(), plainLength()) << c.chosen;
    }
    EXPECT_EQ(ReadAll(path("plain.txt")), m_reader.toPlainText().toUtf8());
    EXPECT_FALSE(QFile::exists(path("nosuffix")));
}

TEST_F(TextReaderTest, ANameWithoutASuffixIsAskedAboutBeforeItsTextFileIsOverwritten)
{
    const QByteArray before("kept");
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "kept");
        QFile existing(path("report.txt"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly | QIODevice::Truncate));
        existing.write(before);
        existing.close();
        QSignalSpy exported(&m_reader, &AbstractTextReader::exportBytesToTextFile);
        QString question;
        WhenModal<QFileDialog>([this, replace, &question](QFileDialog* dialog) {
            WhenModal<QMessageBox>([replace, &question](QMessageBox* box) {
                question = box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            dialog->selectFile(path("report"));
            QMetaObject::invokeMethod(dialog, "accept");
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        m_reader.exportToTextFile(QStringLiteral("Report"));
        EXPECT_TRUE(question.startsWith(QStringLiteral("report.txt"))) << question.toStdString();
        EXPECT_EQ(ReadAll(path("report.txt")) == before, !replace);
        EXPECT_EQ(exported.size(), replace ? 1 : 0);
        EXPECT_FALSE(QFile::exists(path("report")));
    }
}

TEST_F(TextReaderTest, AFailedExportIsReportedAndNotCounted)
{
    struct Case
    {
        const char* name;
        QString chosen;
        bool pdf;
    };
    const Case cases[] = {
        {"unknown suffix", path("data.xyz"), false},
        // Not even root may create files there.
        {"unwritable folder", QStringLiteral("/sys/quenlark-export.txt"), false},
        {"unwritable PDF", QStringLiteral("/sys/quenlark-export.pdf"), true},
    };
    for (const Case& c : cases) {
        QSignalSpy text(&m_reader, &AbstractTextReader::exportBytesToTextFile);
        QSignalSpy pdf(&m_reader, &AbstractTextReader::exportBytesToPdfFile);
        testsupport::MessageBoxes boxes;
        ChooseInFileDialog(c.chosen);
        if (c.pdf) {
            m_reader.exportToPdfFile(QStringLiteral("Report"));
        } else {
            m_reader.exportToTextFile(QStringLiteral("Report"));
        }
        const QString warning = boxes.shown().empty() ? QString() : boxes.shown()[0].text;
        EXPECT_TRUE(warning.contains(c.chosen)) << c.name << ": " << warning.toStdString();
        EXPECT_TRUE(text.isEmpty()) << c.name;
        EXPECT_TRUE(pdf.isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(c.chosen)) << c.name;
    }
}

TEST_F(TextReaderTest, ExportsPdfFiles)
{
    QSignalSpy exported(&m_reader, &AbstractTextReader::exportBytesToPdfFile);
    QString title;
    ChooseInFileDialog(path("out.pdf"), &title);
    m_reader.exportToPdfFile(QStringLiteral("Report"));
    EXPECT_EQ(title, QStringLiteral("Export to PDF File"));
    EXPECT_TRUE(ReadAll(path("out.pdf")).startsWith("%PDF-"));
    ASSERT_EQ(exported.size(), 1);
    EXPECT_EQ(exported.at(0).at(0).toUInt(), plainLength());
}

TEST_F(TextReaderTest, CancelledDialogsDoNothing)
{
    testsupport::DialogGuard guard;
    guard.allow<QFileDialog>();
    guard.allow<QPrintPreviewDialog>();
    QSignalSpy text(&m_reader, &AbstractTextReader::exportBytesToTextFile);
    QSignalSpy pdf(&m_reader, &AbstractTextReader::exportBytesToPdfFile);
    QSignalSpy printed(&m_reader, &AbstractTextReader::printBytes);
    ChooseInFileDialog(QString());
    m_reader.exportToTextFile(path("proposed.txt"));
    ChooseInFileDialog(QString());
    m_reader.exportToPdfFile(path("proposed.pdf"));
    WhenModal<QPrintPreviewDialog>([](QPrintPreviewDialog* dialog) { dialog->reject(); });
    m_reader.printPreview(QString());
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(pdf.isEmpty());
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(QDir(m_folder.path()).isEmpty());
}

// A print, from the print dialog or from the preview's own, comes to a count
// only when it printed something; a print to a file (the only printer here)
// needs the right to export to PDF, and without it the print dialog offers
// no file output.
TEST_F(TextReaderTest, APrintToAFileNeedsThePdfRightAndOnlyWhatWasPrintedCounts)
{
    enum class Road
    {
        Dialog,
        Preview,
        // The preview closed accepted, without its Print.
        PreviewOnly
    };
    const QString refused =
        QStringLiteral("Printing to a file is an export to PDF, which is not allowed here. Nothing was printed.");
    const QString nothing = QStringLiteral("Nothing was printed.");
    struct Case
    {
        const char* name;
        Road road;
        bool allowed;
        // Empty for the folder itself.
        const char* chosen;
        bool written;
        QString box;
    };
    const Case cases[] = {
        {"dialog", Road::Dialog, true, "dialog.pdf", true, {}},
        {"dialog without the right", Road::Dialog, false, "refused.pdf", false, refused},
        {"dialog to a folder", Road::Dialog, true, "", false, nothing},
        {"preview", Road::Preview, true, "preview.pdf", true, {}},
        {"preview without the right", Road::Preview, false, "refusedpreview.pdf", false, refused},
        {"preview to a folder", Road::Preview, true, "", false, nothing},
        {"preview closed accepted", Road::PreviewOnly, true, "unused.pdf", false, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        testsupport::DialogGuard guard;
        guard.allow<QPrintDialog>();
        guard.allow<QPrintPreviewDialog>();
        testsupport::MessageBoxes boxes;
        if (!each.box.isEmpty()) {
            guard.allow<QMessageBox>();
        }
        QSignalSpy printed(&m_reader, &AbstractTextReader::printBytes);
        const QString file = *each.chosen ? path(each.chosen) : m_folder.path();
        m_reader.setPrintToFileAllowed(each.allowed);
        switch (each.road) {
        case Road::Dialog:
            printTo(file, false, [&each](QPrintDialog* dialog) {
                EXPECT_EQ(testsupport::OffersPrintToFile(*dialog), each.allowed);
            });
            break;
        case Road::Preview:
            printTo(file, true);
            break;
        case Road::PreviewOnly: {
            bool parentless = false;
            WhenModal<QPrintPreviewDialog>([&parentless](QPrintPreviewDialog* dialog) {
                parentless = dialog->parent() == nullptr;
                dialog->accept();
            });
            m_reader.printPreview(QString());
            EXPECT_TRUE(parentless);
            break;
        }
        }
        EXPECT_EQ(QFileInfo(file).isFile(), each.written);
        EXPECT_EQ(printed.size(), each.written ? 1 : 0);
        if (each.written) {
            EXPECT_TRUE(ReadAll(file).startsWith("%PDF-"));
            EXPECT_EQ(printed.at(0).at(0).toUInt(), plainLength());
        }
        EXPECT_EQ(boxes.shown().empty() ? QString() : boxes.shown()[0].text, each.box);
    }
}

TEST_F(TextReaderTest, CopiesTheSelectionWhileOneExists)
{
    QSignalSpy copied(&m_reader, &AbstractTextReader::copyBytesToClipboard);
    m_reader.copyToClipboard();
    EXPECT_FALSE(m_reader.getCopyAvailable());
    EXPECT_TRUE(copied.isEmpty());

    QTextCursor cursor = m_reader.textCursor();
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    m_reader.setTextCursor(cursor);
    EXPECT_TRUE(m_reader.getCopyAvailable());
    m_reader.copyToClipboard();
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied.at(0).at(0).toUInt(), 12u);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), m_reader.toPlainText());

    cursor.clearSelection();
    m_reader.setTextCursor(cursor);
    EXPECT_FALSE(m_reader.getCopyAvailable());
}

TEST_F(TextReaderTest, FindOpensTheFindDialogOnTheReader)
{
    QString title;
    QObject* parent = nullptr;
    WhenModal<FindDialog>([&](FindDialog* dialog) {
        title = dialog->windowTitle();
        parent = dialog->parent();
        dialog->close();
    });
    m_reader.findText();
    EXPECT_EQ(title, QStringLiteral("Find Text"));
    EXPECT_EQ(parent, &m_reader);
}

TEST_F(TextReaderTest, ReportsFocusAndLeavesTheContextMenuToTheWindow)
{
    EXPECT_EQ(m_reader.contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(m_reader.focusPolicy(), Qt::ClickFocus);
    EXPECT_FALSE(m_reader.isReadOnly());
    std::vector<QFocusEvent*> reported;
    QObject::connect(&m_reader, &AbstractTextReader::focusIn,
                     [&reported](QFocusEvent* event) { reported.push_back(event); });
    QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&m_reader, &event);
    EXPECT_EQ(reported, std::vector<QFocusEvent*>{&event});
}

// A page as a message chain page is made: the client's lines and a short
// body in a bordered frame, a rule, the lines of a second message and its
// long body in frames of at most 500 blocks, each written when the reader
// asks for it and long enough for a step of its own, and a closing line. The
// long body's rows read "<name> row <n>".
HtmlParts LongPage(const QString& name, int rows)
{
    QString html = QStringLiteral("<p align=\"center\">%1 starts</p><ol><li>one</li><li>two</li></ol>"
                                  "<table border=\"1\" cellpadding=\"2\">")
                       .arg(name);
    for (int row = 0; row < rows; ++row) {
        html += QStringLiteral("<tr><td width=\"60\">%1 row %2</td><td><b>bold</b>  %2</td></tr>").arg(name).arg(row);
    }
    html += QStringLiteral("</table>");
    auto body = std::make_shared<TextDocument>(nullptr);
    body->setHtml(html);
    auto pieces = std::make_shared<DocumentPieces>(*body, 500);
    const auto frame = [](const QString& content) {
        return QStringLiteral("<table border=\"1\" style=\"-qt-table-type: frame; border-style:solid;\">"
                              "<tr><td><div style=\"white-space:pre-wrap\">%1</div></td></tr></table>")
            .arg(content);
    };
    HtmlParts page;
    page.append(QStringLiteral("<b>From</b>: %1<br><b>Subject</b>: Figures<br>").arg(name));
    page.appendPart([frame] { return frame(QStringLiteral("<p>Short.</p>")); });
    page.append(QStringLiteral("<hr><b>From</b>: %1 again<br>").arg(name));
    for (int index = 0; index < pieces->count(); ++index) {
        page.appendPart([body, pieces, index, frame] { return frame(pieces->html(index)); });
    }
    page.append(QStringLiteral("<p><i>The end.</i></p>"));
    return page;
}

// The document that parsing the whole page at once gives.
std::unique_ptr<TextDocument> ParsedAtOnce(const HtmlParts& page)
{
    auto document = std::make_unique<TextDocument>(nullptr);
    document->setHtml(page.joined());
    return document;
}

void ExpectSameDocument(const QTextDocument& shown, const QTextDocument& expected)
{
    EXPECT_EQ(shown.blockCount(), expected.blockCount());
    EXPECT_EQ(shown.toPlainText(), expected.toPlainText());
    EXPECT_EQ(shown.toHtml(), expected.toHtml());
}

class PageStepsTest : public TextReaderTest
{
protected:
    void SetUp() override
    {
        TextReaderTest::SetUp();
        m_reader.setDocument(new TextDocument(&m_reader));
        m_reader.resize(400, 300);
        m_reader.show();
    }

    // Runs the event loop until the steps end.
    void runSteps()
    {
        for (int turn = 0; turn < 10000 && m_reader.pagePending(); ++turn) {
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(m_reader.pagePending());
    }

    bool shows(const QString& text) const { return !m_reader.document()->find(text).isNull(); }
};

// The reader shows the start of a long page at once and appends the rest
// between turns of the event loop; in the end its document is what parsing
// the whole page at once gives, to the last block.
TEST_F(PageStepsTest, ShowsTheStartAtOnceAndEndsWithThePageAsParsedWhole)
{
    const HtmlParts page = LongPage(QStringLiteral("ann"), 1000);
    m_reader.showPage(page);
    EXPECT_TRUE(shows(QStringLiteral("ann row 0")));
    EXPECT_FALSE(shows(QStringLiteral("ann row 999"))) << "the page is long enough for several steps";
    EXPECT_TRUE(m_reader.pagePending());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_reader.pagePending()) << "a turn of the event loop appends one step";
    runSteps();
    ExpectSameDocument(*m_reader.document(), *ParsedAtOnce(page));

    // A short page is shown whole at once.
    HtmlParts shortPage;
    shortPage.append(QStringLiteral("<b>From</b>: bo<br>"));
    shortPage.appendPart(
        [] { return QStringLiteral("<table style=\"-qt-table-type: frame;\"><tr><td>Hi</td></tr></table>"); });
    shortPage.append(QStringLiteral("<p>Bye</p>"));
    m_reader.showPage(shortPage);
    EXPECT_FALSE(m_reader.pagePending());
    ExpectSameDocument(*m_reader.document(), *ParsedAtOnce(shortPage));
}

// Whatever replaces the content while a page is appended wins: the rest of
// that page never reaches the reader. A change of the page's look alone (a
// zoom) lets the page end whole.
TEST_F(PageStepsTest, ANewerPageOrOtherContentEndsTheStepsOfTheEarlierPage)
{
    const HtmlParts newer = LongPage(QStringLiteral("bo"), 600);
    struct Case
    {
        const char* change;
        std::function<void(TextReader&)> make;
        std::function<std::unique_ptr<TextDocument>()> expected;
    };
    const auto parsed = [](const QString& html) {
        return [html] {
            auto document = std::make_unique<TextDocument>(nullptr);
            document->setHtml(html);
            return document;
        };
    };
    const Case cases[] = {
        {"a newer page", [&newer](TextReader& reader) { reader.showPage(newer); },
         [&newer] { return ParsedAtOnce(newer); }},
        {"cleared", [](TextReader& reader) { reader.clear(); }, parsed(QString())},
        {"other text", [](TextReader& reader) { reader.setHtml(QStringLiteral("<p>Other</p>")); },
         parsed(QStringLiteral("<p>Other</p>"))},
        {"another document",
         [](TextReader& reader) {
             auto* other = new TextDocument(&reader);
             other->setHtml(QStringLiteral("<p>Other</p>"));
             reader.setDocument(other);
         },
         parsed(QStringLiteral("<p>Other</p>"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        m_reader.setDocument(new TextDocument(&m_reader));
        m_reader.showPage(LongPage(QStringLiteral("ann"), 1000));
        QCoreApplication::processEvents();
        ASSERT_TRUE(m_reader.pagePending());
        c.make(m_reader);
        runSteps();
        for (int turn = 0; turn < 10; ++turn) {
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(shows(QStringLiteral("ann"))) << m_reader.toPlainText().left(200).toStdString();
        ExpectSameDocument(*m_reader.document(), *c.expected());
    }

    const HtmlParts page = LongPage(QStringLiteral("ann"), 1000);
    m_reader.showPage(page);
    QCoreApplication::processEvents();
    m_reader.zoomIn(3);
    runSteps();
    EXPECT_EQ(m_reader.toPlainText(), ParsedAtOnce(page)->toPlainText());
}

// What leaves the reader whole, or searches it, waits for the whole page.
TEST_F(PageStepsTest, ExportAndFindWaitForTheWholePage)
{
    struct Case
    {
        const char* action;
        std::function<void(TextReader&)> run;
    };
    const Case cases[] = {
        {"export",
         [this](TextReader& reader) {
             ChooseInFileDialog(path("page.txt"));
             reader.exportToTextFile(QStringLiteral("Page"));
             EXPECT_TRUE(ReadAll(path("page.txt")).contains("ann row 999"));
         }},
        {"find",
         [](TextReader& reader) {
             WhenModal<FindDialog>([](FindDialog* dialog) { dialog->close(); });
             reader.findText();
         }},
    };
    const HtmlParts page = LongPage(QStringLiteral("ann"), 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        m_reader.showPage(page);
        ASSERT_TRUE(m_reader.pagePending());
        c.run(m_reader);
        EXPECT_FALSE(m_reader.pagePending());
        ExpectSameDocument(*m_reader.document(), *ParsedAtOnce(page));
    }
}

// The streams of a PDF, each inflated where the writer compressed it.
std::vector<QByteArray> PdfStreams(const QByteArray& pdf)
{
    std::vector<QByteArray> streams;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0) {
            break;
        }
        const QByteArray raw = pdf.mid(start, end - start);
        // Compressed: a zlib header (deflate, a window of 32 KiB).
        if (!raw.startsWith('\x78')) {
            streams.push_back(raw);
            at = end + 9;
            continue;
        }
        // qUncompress takes the size it inflates to first; more is as good.
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>(raw.size() * 32 + 4096), sized.data());
        const QByteArray inflated = qUncompress(sized + raw);
        streams.push_back(inflated.isEmpty() ? raw : inflated);
        at = end + 9;
    }
    return streams;
}

// The characters that the text of a PDF maps its glyphs to (the ToUnicode maps), in hex as written there.
QByteArray PdfTextCharacters(const QByteArray& pdf)
{
    QByteArray characters;
    for (const QByteArray& stream : PdfStreams(pdf)) {
        if (stream.contains("beginbfrange") || stream.contains("beginbfchar")) {
            characters += stream.toUpper();
        }
    }
    return characters;
}

// A suite of its own, in a process of its own: the toolkit tries the fonts for a script once for each font on a
// thread, so each print is the first of its font size in the process.
class PrintedScriptsTest : public TextReaderTest
{};

// A print of a page holding letters of a script that no installed font shapes, shown rich or plain, on each road
// that prints (an export to PDF, the print dialog, a print from the preview, whose pages are drawn too): the user's
// thread lays out none of those letters (the toolkit says of each font it tries for such a script "OpenType support
// missing"), each prints as the box the toolkit would end by drawing, and the PDF's text holds no U+25A1 where the
// page holds other letters (the toolkit draws a box as a shape, no text). Each case prints in a font size of its own.
TEST_F(PrintedScriptsTest, APrintLaysOutNoLetterThatNoInstalledFontShapesOnTheUsersThread)
{
    const QString thaana = QStringLiteral("\u0780\u0781\u0782");
    ShapedScripts().awaitVerdicts(thaana);
    if (ShapedScripts::VerdictOf(QChar::Script_Thaana) != ShapedScripts::Verdict::Boxed) {
        GTEST_SKIP() << "an installed font shapes Thaana";
    }
    const QString words = QStringLiteral("Latin words ") + thaana + QStringLiteral(" and \U0001D400 end");
    enum class Road
    {
        ExportToPdf,
        Dialog,
        Preview,
    };
    enum class Page
    {
        // The Reading form, shown rich: its letters boxed for the display.
        Rich,
        // Shown as its plain text (PlainShowing): its letters boxed for the display.
        Plain,
        // As an editor holds it, the letters as they are.
        AsItIs,
    };
    struct Case
    {
        const char* name;
        Page page;
        Road road;
    };
    const Case cases[] = {
        {"rich, exported to PDF", Page::Rich, Road::ExportToPdf},
        {"rich, printed", Page::Rich, Road::Dialog},
        {"rich, previewed", Page::Rich, Road::Preview},
        {"plain, exported to PDF", Page::Plain, Road::ExportToPdf},
        {"plain, printed", Page::Plain, Road::Dialog},
        {"plain, previewed", Page::Plain, Road::Preview},
        {"as it is, exported to PDF", Page::AsItIs, Road::ExportToPdf},
        {"as it is, previewed", Page::AsItIs, Road::Preview},
    };
    int pointSize = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++pointSize;
        testsupport::DialogGuard guard;
        guard.allow<QFileDialog>();
        guard.allow<QPrintDialog>();
        guard.allow<QPrintPreviewDialog>();
        m_reader.setFont(QFont(QStringLiteral("DejaVu Sans"), pointSize));
        const QString body =
            QStringLiteral("<p style=\"font-size: %1pt\">%2</p>").arg(pointSize).arg(words.toHtmlEscaped());
        PageSteps steps(m_reader);
        switch (c.page) {
        case Page::Rich:
            steps.show([body] { return richtextintake::BoundedBody(body).stepParts(); });
            break;
        case Page::Plain: {
            steps.setSeams(testsupport::SeamsOfMode(PageProof::Mode::Refusing));
            HtmlParts page = testsupport::PageOfSteps(1, QStringLiteral("step"));
            page.setPlainText(words);
            steps.show(page);
            break;
        }
        case Page::AsItIs:
            m_reader.setHtml(body);
            break;
        }
        ASSERT_TRUE(testsupport::TurnUntil([&steps] { return !steps.pending(); }));
        ASSERT_EQ(steps.showsPlain(), c.page == Page::Plain);
        const QString file = path("printed.pdf");
        QFile::remove(file);
        m_reader.setPrintToFileAllowed(true);
        std::vector<std::string> tries;
        {
            testsupport::QtMessageCapture messages;
            switch (c.road) {
            case Road::ExportToPdf:
                ChooseInFileDialog(file);
                m_reader.exportToPdfFile(QStringLiteral("Report"));
                break;
            case Road::Dialog:
            case Road::Preview:
                printTo(file, c.road == Road::Preview);
                break;
            }
            for (const std::string& message : messages.messages()) {
                if (message.find("OpenType support missing") != std::string::npos) {
                    tries.push_back(message);
                }
            }
        }
        EXPECT_TRUE(tries.empty()) << tries.size() << " tries, the first: " << tries.front();
        const QByteArray pdf = ReadAll(file);
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        const QByteArray text = PdfTextCharacters(pdf);
        // The Latin words are text ('w'); no box is.
        EXPECT_TRUE(text.contains("<0077>")) << text.toStdString();
        EXPECT_FALSE(text.contains("25A1")) << text.toStdString();
    }
}

}  // namespace
