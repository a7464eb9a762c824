// The HTML of a selection of a shown page, written in one pass over the page
// (SelectionSnapshot, SelectionHtmlWriter), reads back as the page that the
// toolkit's copy of the selection, its display changes undone, writes: for
// every shape whose display the Reading form changes, every family of the
// body generator, and selections that begin and end anywhere, inside cut
// lists, cut tables and parted blocks too. Read back, every property of
// every block, run, list, table and cell is compared, not only the words.
// The document the OpenDocument text is written of, made of what was taken
// (SnapshotDocument), holds what the toolkit's copy does, frames too; the
// OpenDocument text written of what was taken (SelectionOdfWriter) says what
// the toolkit's writer says of that document.

#include "fuzz/bodygenerator.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/leavingtext.h"
#include "library/gui/richtext/textreader.h"
#include "tests/gui/richtext/documentsignature.h"
#include "tests/gui/richtext/leavingcompare.h"
#include "tests/gui/richtext/opendocumentsignature.h"
#include "tests/gui/richtext/seededselections.h"
#include "tests/support/proofseams.h"
#include "tests/support/repeatedunits.h"
#include "tests/support/turnuntil.h"

#include <QByteArray>
#include <QColor>
#include <QDebug>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextLength>
#include <QTextList>
#include <QTextTable>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using documentsignature::FirstLineApart;
using documentsignature::LeavingSignature;
using documentsignature::WholeSignature;

using testsupport::RepeatedUnits;
// A body written here, or a family of the generator's at a size, made when
// its case runs.
using WrittenShape = leavingcompare::Shape;

std::vector<WrittenShape> WrittenShapes()
{
    const QString token(2000, QLatin1Char('k'));
    std::vector<WrittenShape> shapes = {
        {"words and formats",
         [] {
             return QStringLiteral(
                 "<p>Para <b>bold</b> <i>it</i> <a href=\"http://x/?a&amp;b\">link</a> <a name=\"n\">named</a> "
                 "&lt;&amp;&gt;\"' x</p><p></p><h2>Head</h2><p align=\"center\" dir=\"rtl\">c <b>d</b></p>"
                 "<p>next</p><pre>pre  x\n y</pre><p>a<br>b</p><h5 align=\"right\">five</h5>");
         }},
        {"nested lists",
         [] {
             return QStringLiteral("<ol><li>a</li><li>b<ul><li>c</li><li>d</li></ul></li><li>e</li></ol>"
                                   "<ol type=\"a\"><li>x</li></ol><ul type=\"square\"><li>y</li></ul><p>after</p>");
         }},
        {"tables",
         [] {
             return QStringLiteral(
                 "<table border=\"1\" cellpadding=\"3\" width=\"50%\"><tr><td>a</td><td bgcolor=\"red\" "
                 "colspan=\"2\">b</td></tr><tr><td rowspan=\"2\">c</td><td>d</td><td "
                 "valign=\"top\">e</td></tr><tr><td>f</td><td><table><tr><td>in</td></tr></table></td>"
                 "</tr></table><p>after</p>");
         }},
        {"spanned cells",
         [] {
             return QStringLiteral("<table border=\"1\"><tr><td colspan=\"2\">a</td><td rowspan=\"2\">b</td></tr>"
                                   "<tr><td>c</td><td bgcolor=\"#00ff00\" valign=\"bottom\">d</td></tr></table>");
         }},
        {"framed pieces",
         [] {
             return QStringLiteral(
                 "<p><b>From:</b> x</p><hr /><table border=\"1\" cellspacing=\"0\" style=\"-qt-table-type: frame; "
                 "border-style:solid; border-color:#a0a0a0; margin-top:4px; margin-bottom:4px;\"><tr><td><div "
                 "style=\"white-space:pre-wrap\"><p>a</p><p>b</p></div></td></tr></table><table border=\"1\" "
                 "cellspacing=\"0\" style=\"-qt-table-type: frame; border-style:solid; border-color:#a0a0a0; "
                 "margin-top:4px; margin-bottom:4px;\"><tr><td><div style=\"white-space:pre-wrap\"><ol><li>c</li>"
                 "<li>d</li></ol></div></td></tr></table><p>end</p>");
         }},
        {"runs",
         [] {
             return QStringLiteral("<p><font color=\"red\" size=\"5\" face=\"Serif\">f</font><code>c</code><sup>s</sup>"
                                   "<span style=\"background-color:#00ff00\">g</span><u>u</u><s>s</s><font "
                                   "size=\"2\">small</font></p><p dir=\"rtl\"><b>r</b></p><p>l</p>");
         }},
        {"a long token", [token] { return QStringLiteral("<p>key ") + token + QStringLiteral(" end</p>"); }},
        {"a long link",
         [token] {
             return QStringLiteral("<p><a href=\"https://example.org/\">") + token + QStringLiteral("</a> x</p>");
         }},
        {"the body's own breaks and numbers",
         [] { return QStringLiteral("<p>a\u200Bb \u200B</p><p>497. typed</p><ol><li>1. x</li><li>\u200B</li></ol>"); }},
        {"a long numbered list",
         [] { return QStringLiteral("<ol>") + RepeatedUnits("<li>item %1</li>", 1200) + QStringLiteral("</ol>"); }},
        {"a long lettered list",
         [] {
             return QStringLiteral("<ol type=\"a\">") + RepeatedUnits("<li>item %1</li>", 600)
                    + QStringLiteral("</ol><p>after</p>");
         }},
        {"a long bullet list",
         [] { return QStringLiteral("<ul>") + RepeatedUnits("<li>item %1</li>", 600) + QStringLiteral("</ul>"); }},
        {"a long list in an item",
         [] {
             return QStringLiteral("<ol><li>outer<ol>") + RepeatedUnits("<li>item %1</li>", 1100)
                    + QStringLiteral("</ol></li><li>next</li></ol>");
         }},
        {"items holding lists",
         [] {
             return QStringLiteral("<ol>") + RepeatedUnits("<li>item %1<ul><li>under %1</li></ul></li>", 600)
                    + QStringLiteral("</ol><p>after</p>");
         }},
        {"a long list of directed and aligned items",
         [] {
             return QStringLiteral("<ol>")
                    + RepeatedUnits("<li dir=\"rtl\" align=\"right\">item %1</li><li align=\"left\">x</li>", 300)
                    + QStringLiteral("</ol>");
         }},
        {"two lists",
         [] {
             return QStringLiteral("<ol>") + RepeatedUnits("<li>item %1</li>", 700) + QStringLiteral("</ol><ul>")
                    + RepeatedUnits("<li>bullet %1</li>", 700) + QStringLiteral("</ul>");
         }},
        {"a long table",
         [] {
             return QStringLiteral("<table border=\"1\">")
                    + RepeatedUnits("<tr><td>a%1</td><td><b>b%1</b></td></tr>", 600)
                    + QStringLiteral("</table><p>after</p>");
         }},
        {"a long block",
         [] { return QStringLiteral("<p>") + RepeatedUnits("word%1 ", 4000) + QStringLiteral("</p><p>next</p>"); }},
        {"a long block in a cell",
         [] {
             return QStringLiteral("<table><tr><td>") + RepeatedUnits("word%1 ", 3000)
                    + QStringLiteral("</td></tr></table>");
         }},
        {"many lines",
         [] { return QStringLiteral("<p>") + RepeatedUnits("line%1<br>", 300) + QStringLiteral("</p>"); }},
        {"paragraphs", [] { return RepeatedUnits("<p>Paragraph %1 of ordinary words in a document.</p>", 300); }},
    };
    for (int family = 0; family < bodygenerator::GeneratedFamilyCount(); ++family) {
        const QString name = bodygenerator::GeneratedFamilyName(family);
        shapes.push_back({"family " + name.toStdString(), {}, family, 12 * 1024});
    }
    return shapes;
}

QStringList ReadBack(const QString& html)
{
    TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
    document.setHtml(html);
    return WholeSignature(document);
}

// A reader showing `html` whole, in the Reading form.
std::unique_ptr<TextReader> ShowingWhole(const QString& html)
{
    auto reader = std::make_unique<TextReader>(nullptr);
    // Trusted at once: the subject is the HTML a selection of a page shown
    // rich writes, not the proof that lets it show so.
    ProofSeams::Give(*reader, testsupport::SeamsOfMode(PageProof::Mode::Trusting));
    reader->resize(600, 400);
    reader->showPage(richtextintake::BoundedBody(html).stepParts());
    EXPECT_TRUE(testsupport::TurnUntil([&reader] { return !reader->pagePending(); }));
    return reader;
}

class SelectionHtmlWriterTest : public ::testing::TestWithParam<WrittenShape>
{};

// The whole page and 12 selections of it, seeded by the shape's name: the
// HTML written in one pass reads back as the toolkit's copy's, and the
// plain text is the same. The shapes written here, but the tables whose
// cells the reader gives borders or paddings, are of formats the writer
// knows, and are taken in one pass.
TEST_P(SelectionHtmlWriterTest, ReadsBackAsTheToolkitsCopy)
{
    const std::unique_ptr<TextReader> reader = ShowingWhole(GetParam().html());
    ASSERT_FALSE(reader->pagePending());
    QTextDocument* page = reader->document();
    const int characters = page->characterCount();
    int written = 0;
    int odfWritten = 0;
    const std::vector<QTextCursor> selections = testsupport::SeededSelections(*page, GetParam().name, 13);
    for (std::size_t each = 0; each < selections.size(); ++each) {
        const QTextCursor& selection = selections[each];
        if (!selection.hasSelection()) {
            continue;
        }
        SCOPED_TRACE("from " + std::to_string(selection.selectionStart()) + " to "
                     + std::to_string(selection.selectionEnd()) + " of " + std::to_string(characters));
        LeavingText onePass(selection);
        LeavingText copied(selection, LeavingText::Taken::AsTheToolkitsCopy);
        ASSERT_FALSE(copied.takenInOnePass());
        written += onePass.takenInOnePass() ? 1 : 0;
        const bool ordinary = each == 0 && GetParam().family < 0 && GetParam().name.find("cells") == std::string::npos
                              && GetParam().name != "tables";
        if (ordinary) {
            // Of formats the writer knows: not the toolkit's copy again.
            EXPECT_TRUE(onePass.takenInOnePass());
        }
        EXPECT_TRUE(onePass.plainText() == copied.plainText());
        const QStringList expected = ReadBack(copied.html());
        const QStringList html = ReadBack(onePass.html());
        EXPECT_TRUE(html == expected) << FirstLineApart(expected, html);
        // The document the OpenDocument text is written of, made of what was
        // taken, holds what the toolkit's copy with the marks undone holds.
        const QStringList expectedOdf = LeavingSignature(*copied.document("ODF"));
        const std::unique_ptr<QTextDocument> made = onePass.document("ODF");
        const QStringList odf = LeavingSignature(*made);
        EXPECT_TRUE(odf == expectedOdf) << FirstLineApart(expectedOdf, odf);
        // The OpenDocument text written of what was taken, where its writer
        // knows all of it, says what the toolkit's writer says of that
        // document, element by element.
        if (onePass.takenInOnePass()) {
            const std::optional<QByteArray> own = onePass.openDocumentText();
            // Of what that writer knows too.
            if (ordinary) {
                EXPECT_TRUE(own);
            }
            if (own) {
                ++odfWritten;
                const opendocumentsignature::Signature expectedText = opendocumentsignature::OfToolkitWriter(*made);
                const opendocumentsignature::Signature text = opendocumentsignature::Of(*own);
                EXPECT_TRUE(text == expectedText) << opendocumentsignature::FirstLineApart(expectedText, text);
            }
        }
    }
    RecordProperty("written_in_one_pass", written);
    RecordProperty("open_document_written_in_one_pass", odfWritten);
}

std::string WrittenShapeName(const ::testing::TestParamInfo<WrittenShape>& info)
{
    std::string name;
    for (const char c : info.param.name) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SelectionHtmlWriterTest, ::testing::ValuesIn(WrittenShapes()), WrittenShapeName);

// The pages a reader shows most (words, long lists, long tables, long
// tokens) are taken in one pass: none of them waits for the toolkit's copy.
TEST(SelectionHtmlWriterRoadTest, OrdinaryPagesAreTakenInOnePass)
{
    const QString bodies[] = {
        RepeatedUnits("<p>Paragraph %1 of ordinary words in a document.</p>", 300),
        QStringLiteral("<ol>") + RepeatedUnits("<li>item %1</li>", 1200) + QStringLiteral("</ol><p>Closing words</p>"),
        QStringLiteral("<table border=\"1\">") + RepeatedUnits("<tr><td>cell %1</td><td>words</td></tr>", 600)
            + QStringLiteral("</table><p>Closing words</p>"),
        QStringLiteral("<p>") + RepeatedUnits("token%1-", 600) + QStringLiteral("</p><p>Closing words</p>"),
    };
    for (const QString& body : bodies) {
        const std::unique_ptr<TextReader> reader = ShowingWhole(body);
        QTextCursor all(reader->document());
        all.select(QTextCursor::Document);
        EXPECT_TRUE(LeavingText(all).takenInOnePass()) << body.left(40).toStdString();
    }
}

// The writer writes no frame's width: a frame given one leaves by the
// toolkit's copy, which keeps it, whatever the frame's height. (Built here:
// the intake gives no frame a width.)
TEST(SelectionHtmlWriterRoadTest, AFrameOfAFixedWidthLeavesWithIt)
{
    QTextDocument page;
    QTextCursor at(&page);
    at.insertText(QStringLiteral("before"));
    QTextFrameFormat frame;
    frame.setWidth(QTextLength(QTextLength::FixedLength, 200));
    frame.setBorder(1);
    frame.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    frame.setBorderBrush(QColor(0xa0, 0xa0, 0xa0));
    frame.setTopMargin(4);
    frame.setBottomMargin(4);
    at.insertFrame(frame);
    at.insertText(QStringLiteral("inside"));
    at.movePosition(QTextCursor::End);
    at.insertText(QStringLiteral("after"));
    QTextCursor all(&page);
    all.select(QTextCursor::Document);
    LeavingText onePass(all);
    LeavingText copied(all, LeavingText::Taken::AsTheToolkitsCopy);
    // Read back with the frames' formats.
    const auto readBack = [](const QString& html) {
        TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
        document.setHtml(html);
        return LeavingSignature(document);
    };
    const QStringList expected = readBack(copied.html());
    const QStringList html = readBack(onePass.html());
    EXPECT_TRUE(html == expected) << FirstLineApart(expected, html);
}

}  // namespace

namespace {

// A page changed after the copy (another message shown in the reader) takes
// nothing from what was copied: its HTML is written of what was taken, its
// fragment and OpenDocument text read back from that HTML, every format kept.
TEST(SelectionHtmlWriterRoadTest, APageChangedAfterTheCopyStillGivesEveryForm)
{
    const std::unique_ptr<TextReader> reader =
        ShowingWhole(QStringLiteral("<ol>") + RepeatedUnits("<li>item %1</li>", 1200)
                     + QStringLiteral("</ol><p><b>Closing</b></p>"));
    QTextCursor all(reader->document());
    all.select(QTextCursor::Document);
    LeavingText copied(all, LeavingText::Taken::AsTheToolkitsCopy);
    const QStringList expected = ReadBack(copied.html());
    const std::unique_ptr<QTextDocument> expectedOdf = copied.document("ODF");
    LeavingText leaving(all);
    LeavingText fragmentFirst(all);
    ASSERT_TRUE(leaving.takenInOnePass());
    reader->document()->setPlainText(QStringLiteral("another page"));

    const std::unique_ptr<QTextDocument> odf = leaving.document("ODF");
    ASSERT_TRUE(odf);
    EXPECT_TRUE(odf->toPlainText() == expectedOdf->toPlainText());
    const QStringList odfFormats = ReadBack(DocumentHtml(*odf));
    const QStringList expectedOdfFormats = ReadBack(DocumentHtml(*expectedOdf));
    EXPECT_TRUE(odfFormats == expectedOdfFormats) << FirstLineApart(expectedOdfFormats, odfFormats);
    // One list of every item, and the closing words bold.
    const QTextList* list = odf->begin().textList();
    ASSERT_NE(list, nullptr);
    int items = 0;
    for (QTextBlock block = odf->begin(); block.isValid() && block.textList() == list; block = block.next()) {
        ++items;
    }
    EXPECT_EQ(items, 1200);
    EXPECT_EQ(odf->lastBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    const QStringList html = ReadBack(leaving.html());
    EXPECT_TRUE(html == expected) << FirstLineApart(expected, html);
    EXPECT_TRUE(fragmentFirst.fragment().toPlainText() == copied.fragment().toPlainText());
    EXPECT_TRUE(ReadBack(FragmentHtml(fragmentFirst.fragment())) == ReadBack(FragmentHtml(copied.fragment())));
    EXPECT_TRUE(leaving.plainText() == copied.plainText());
}

}  // namespace
