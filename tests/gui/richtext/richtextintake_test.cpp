// The bounded form that rich text from other users takes before a text
// document sees it: hostile shapes come out within the bounds with their
// words, and what the editors write comes back as it was.

#include "library/gui/richtext/htmlparts.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/pastesteps.h"
#include "library/gui/richtext/richtextintake.h"
#include "library/gui/richtext/richtextnesting.h"
#include "library/gui/richtext/richtextstyle.h"
#include "library/gui/richtext/textdocument.h"
#include "tests/support/boundeddocument.h"
#include "tests/support/qstringprinter.h"

#include <QCoreApplication>
#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLength>
#include <QTextListFormat>
#include <QTextTable>
#include <QTextTableFormat>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using richtextintake::BoundedBody;
using richtextintake::BoundedHtml;

QString Spaced(const QString& text)
{
    return text.simplified();
}

// Every hostile shape comes out within the bounds, its words still there
// and parted from each other as they were.
TEST(RichTextIntakeTest, HostileBodiesComeOutWithinTheBoundsWithTheirWords)
{
    for (const testsupport::HostileBody& body : testsupport::HostileBodies()) {
        SCOPED_TRACE(body.shape);
        TextDocument document(nullptr);
        document.setHtml(BoundedHtml(body.html));
        EXPECT_TRUE(Spaced(document.toPlainText()).contains(body.words)) << body.shape;
        const std::vector<std::string> exceeded = testsupport::BoundsExceeded(document);
        EXPECT_TRUE(exceeded.empty()) << exceeded.front();
    }
}

// The checks see what the intake takes away: the same bodies read by the
// toolkit alone break the bounds.
TEST(RichTextIntakeTest, TheBoundsCatchWhatTheToolkitAloneLetsThrough)
{
    for (const char* html :
         {"<table cellpadding=\"100000000\"><tr><td>x</td></tr></table>",
          "<table><tr><td style=\"padding:100000000px\">x</td></tr></table>", "<p style=\"font-size:100000px\">x</p>",
          "<p title=\"tip\">x</p>",
          "<table><tr><td><table><tr><td><table><tr><td><table><tr><td><table><tr><td>x</td></tr></table>"
          "</td></tr></table></td></tr></table></td></tr></table></td></tr></table>"}) {
        // Read by the toolkit alone, not laid out: laid out, the lengths
        // would hold it for good.
        TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
        document.setHtml(QString::fromLatin1(html));
        EXPECT_FALSE(testsupport::BoundsExceeded(document).empty()) << html;
        document.setHtml(BoundedHtml(QString::fromLatin1(html)));
        EXPECT_TRUE(testsupport::BoundsExceeded(document).empty()) << html;
    }
}

// A document as the editors write it: paragraphs with character formats,
// lists, a table with widths and spans, a picture, a rule, a link.
QString EditorDocument()
{
    TextDocument document(nullptr);
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(QStringLiteral("#aa0000")));
    bold.setFontPointSize(14);
    cursor.insertText(QStringLiteral("Plain  spaced words, "));
    cursor.insertText(QStringLiteral("bold red"), bold);
    cursor.insertText(QStringLiteral(" and "), QTextCharFormat());
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/"));
    cursor.insertText(QStringLiteral("a link"), link);
    cursor.insertBlock();
    cursor.insertList(QTextListFormat::ListDecimal);
    cursor.insertText(QStringLiteral("first item"));
    cursor.insertBlock();
    QTextListFormat inner;
    inner.setStyle(QTextListFormat::ListCircle);
    inner.setIndent(2);
    cursor.insertList(inner);
    cursor.insertText(QStringLiteral("inner item"));
    cursor.insertBlock(QTextBlockFormat());
    QTextTableFormat tableFormat;
    tableFormat.setCellPadding(3);
    tableFormat.setCellSpacing(2);
    tableFormat.setBorder(1);
    tableFormat.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 120),
                                           QTextLength(QTextLength::FixedLength, 250),
                                           QTextLength(QTextLength::PercentageLength, 30)});
    QTextTable* table = cursor.insertTable(3, 3, tableFormat);
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 2, 2, 1);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            table->cellAt(row, column).firstCursorPosition().insertText(QStringLiteral("r%1c%2").arg(row).arg(column));
        }
    }
    cursor.movePosition(QTextCursor::End);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("pictures:inside.png"));
    picture.setWidth(32);
    picture.setHeight(24);
    cursor.insertImage(picture);
    cursor.insertHtml(QStringLiteral("<hr><br>"));
    QTextBlockFormat indented;
    indented.setIndent(2);
    indented.setTopMargin(8);
    cursor.insertBlock(indented);
    cursor.insertText(QStringLiteral("Indented last words"));
    return document.toHtml();
}

// What the editors write reads as it did: a new user's documents and
// messages look as they did.
TEST(RichTextIntakeTest, WhatTheEditorsWriteReadsAsItDid)
{
    const QString written = EditorDocument();
    TextDocument before(nullptr);
    before.setHtml(written);
    TextDocument bounded(nullptr);
    bounded.setHtml(BoundedHtml(written));
    EXPECT_EQ(bounded.toHtml(), before.toHtml());
}

// A row past the last column puts its further cells into its last cell; a
// long table goes on as tables of the same format, every row kept.
TEST(RichTextIntakeTest, RowsAndTablesAreBoundedAndKeepEveryCell)
{
    QString wide = QStringLiteral("<table><tr>");
    for (int column = 0; column < 70; ++column) {
        wide += QStringLiteral("<td>c%1</td>").arg(column);
    }
    TextDocument wideDocument(nullptr);
    wideDocument.setHtml(BoundedHtml(wide + QStringLiteral("</tr></table>")));
    const auto* wideTable = qobject_cast<QTextTable*>(wideDocument.rootFrame()->childFrames().value(0));
    ASSERT_NE(wideTable, nullptr);
    EXPECT_EQ(wideTable->columns(), richtextintake::MaximumColumns);
    const QTextTableCell last = wideTable->cellAt(0, richtextintake::MaximumColumns - 1);
    QTextCursor lastCell(last.firstCursorPosition());
    lastCell.setPosition(last.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    EXPECT_EQ(Spaced(lastCell.selectedText()), QStringLiteral("c63 c64 c65 c66 c67 c68 c69"));

    QString longTable = QStringLiteral("<table border=\"1\" cellpadding=\"4\">");
    for (int row = 0; row < 1000; ++row) {
        longTable += QStringLiteral("<tr><td>a%1</td><td>b%1</td></tr>").arg(row);
    }
    const richtextintake::BoundedPage page = BoundedBody(longTable + QStringLiteral("</table>"));
    ASSERT_GT(page.pieces.size(), 1);
    for (const QString& piece : page.pieces) {
        EXPECT_TRUE(piece.startsWith(QLatin1String("<table border=\"1\" cellpadding=\"4\">")))
            << piece.left(80).toStdString();
    }
    TextDocument longDocument(nullptr);
    longDocument.setHtml(page.html());
    int rows = 0;
    for (QTextFrame* frame : longDocument.rootFrame()->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        ASSERT_NE(table, nullptr);
        EXPECT_LE(table->rows() * table->columns(), richtextintake::MaximumTableCells + table->columns());
        EXPECT_EQ(table->format().cellPadding(), 4);
        rows += table->rows();
    }
    EXPECT_EQ(rows, 1000);
    EXPECT_TRUE(longDocument.toPlainText().contains(QStringLiteral("a999")));
}

// Lengths are clamped to their bounds in every unit, and lengths that the
// toolkit would read otherwise are left out; colours and names stay.
TEST(RichTextIntakeTest, LengthsAreClampedAndOddFormsLeftOut)
{
    using richtextstyle::ClampedLengths;
    using richtextstyle::Measure;
    struct Case
    {
        const char* value;
        Measure measure;
        const char* expected;
    };
    const Case cases[] = {
        {"100000000px", Measure::Spacing, "50px"},
        {"-100000000px", Measure::Spacing, "-50px"},
        {"12px", Measure::Spacing, "12px"},
        {"1000in", Measure::Extent, "42.67in"},
        {"1e9px", Measure::Spacing, ""},
        {"100000000em", Measure::FontSize, "6em"},
        {"9999pt", Measure::FontSize, "72pt"},
        {"10pt", Measure::FontSize, "10pt"},
        {"1000%", Measure::LineHeight, "200%"},
        {"7", Measure::LineHeight, "2"},
        {"1000px", Measure::Border, "10px"},
        {"1px solid #a0a0a0", Measure::Border, "1px solid #a0a0a0"},
        {"3px solid rgb(255, 0, 0)", Measure::Border, "3px solid rgb(255, 0, 0)"},
        {"100000000", Measure::BlockIndentSteps, "10"},
        {"100000000", Measure::ListIndentSteps, "6"},
        {"5px", Measure::ListIndentSteps, ""},
        {"12furlongs", Measure::Spacing, ""},
        {"1.2.3px", Measure::Spacing, ""},
        {"'Sans 2000', serif", Measure::Spacing, "'Sans 2000', serif"},
        {"'unclosed", Measure::Spacing, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampedLengths(QString::fromLatin1(c.value), c.measure), QString::fromLatin1(c.expected)) << c.value;
    }
}

// An inline style keeps what the toolkit shows and nothing that loads,
// hides or ends the declaration; heights stop once a body has set its share.
TEST(RichTextIntakeTest, StylesKeepOnlyWhatShows)
{
    richtextstyle::HeightAllowance heights;
    EXPECT_EQ(richtextstyle::BoundedStyle(QStringLiteral("color: red; behavior: url(x.htc); display:none; "
                                                         "background-image: url(pictures:a.png); width: 1e9px; "
                                                         "font-family: 'DejaVu Sans'; margin-top:100000000px"),
                                          heights),
              QStringLiteral("color:red; background-image:url(pictures:a.png); font-family:'DejaVu Sans'; "
                             "margin-top:50px;"));
    EXPECT_EQ(
        richtextstyle::BoundedStyle(QStringLiteral("color:url(file:///etc/passwd); font-family:a\\62 c"), heights),
        QString());

    richtextstyle::HeightAllowance spent;
    int taken = 0;
    while (!richtextstyle::BoundedStyle(QStringLiteral("height:4096px"), spent).isEmpty()) {
        ++taken;
    }
    EXPECT_EQ(taken, static_cast<int>(richtextstyle::HeightBudget / 4096));
    EXPECT_EQ(richtextstyle::BoundedStyle(QStringLiteral("height:4096px; color:blue"), spent),
              QStringLiteral("color:blue;"));
}

// The parser's depth is bounded before it reads the text; the words stay.
TEST(RichTextIntakeTest, TheParsersDepthIsBoundedBeforeItReads)
{
    const QByteArray deep = QByteArray("<div>").repeated(1000) + "words" + QByteArray("</div>").repeated(1000);
    const QByteArray limited = WithinNestingDepth(deep, 100);
    // Where a taken-out tag parted words, a space parts them.
    EXPECT_EQ(limited, QByteArray("<div>").repeated(100) + QByteArray(900, ' ') + "words" + QByteArray(900, ' ')
                           + QByteArray("</div>").repeated(100));
    // Comments, declarations, scripts and quoted '>' pass as they are.
    const QByteArray odd = "<!DOCTYPE html><!-- <div> --><p title=\"a>b\">x</p><script><div></script>";
    EXPECT_EQ(WithinNestingDepth(odd, 1), odd);
    // A paragraph closes the one before it.
    const QByteArray paragraphs = QByteArray("<p>x").repeated(50);
    EXPECT_EQ(WithinNestingDepth(paragraphs, 2), paragraphs);
}

// What a body may carry goes; what it shows stays.
TEST(RichTextIntakeTest, OnlyWhatTheToolkitShowsIsKept)
{
    struct Case
    {
        const char* html;
        const char* absent;
        const char* words;
    };
    const Case cases[] = {
        {"<p title=\"tip\">Titled</p>", "title", "Titled"},
        {"<script>alert(1)</script><p>Scripted</p>", "alert", "Scripted"},
        {"<p onclick=\"x()\">Clicked</p>", "onclick", "Clicked"},
        {"<iframe src=\"file:///etc\">Framed</iframe><p>After</p>", "iframe", "After"},
        {"<link rel=\"stylesheet\" href=\"file:///etc/passwd\"><p>Linked</p>", "passwd", "Linked"},
        {"<meta charset=\"iso-8859-1\"><p>Caf\xc3\xa9</p>", "charset", "Caf\xc3\xa9"},
        {"<custom-element>Custom words</custom-element>", "custom", "Custom words"},
        {"<table><tr><td>a</td></tr>Loose words</table>", "Loose words</table>", "Loose words"},
    };
    for (const Case& c : cases) {
        const QString bounded = BoundedHtml(QString::fromUtf8(c.html));
        EXPECT_FALSE(bounded.contains(QString::fromUtf8(c.absent))) << bounded.toStdString();
        TextDocument document(nullptr);
        document.setHtml(bounded);
        EXPECT_TRUE(document.toPlainText().contains(QString::fromUtf8(c.words))) << c.html;
    }
}

// A document filled in steps ends as the page parsed at once, with nothing
// in its history and not modified; a new content ends the steps.
TEST(RichTextIntakeTest, ADocumentFilledInStepsEndsAsTheWholePage)
{
    QString body;
    for (int table = 0; table < 40; ++table) {
        body += QStringLiteral("<p style=\"white-space:pre-wrap\">Before  table %1</p><table border=\"1\">").arg(table);
        for (int row = 0; row < 300; ++row) {
            body += QStringLiteral("<tr><td>t%1 r%2</td><td>x</td></tr>").arg(table).arg(row);
        }
        body += QStringLiteral("</table>");
    }
    const richtextintake::BoundedPage page = BoundedBody(body);
    TextDocument whole(nullptr);
    whole.setHtml(page.html());

    TextDocument stepped(nullptr);
    auto* steps = new PageSteps(stepped);
    int wholeSignals = 0;
    QObject::connect(steps, &PageSteps::whole, [&wholeSignals] { ++wholeSignals; });
    steps->show(page.parts());
    ASSERT_TRUE(steps->pending());
    EXPECT_LT(stepped.characterCount(), whole.characterCount());
    while (steps->pending()) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(wholeSignals, 1);
    EXPECT_EQ(stepped.toHtml(), whole.toHtml());
    EXPECT_FALSE(stepped.isUndoAvailable());
    EXPECT_FALSE(stepped.isModified());

    steps->show(page.parts());
    stepped.setHtml(QStringLiteral("<p>Other</p>"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(steps->pending());
    EXPECT_EQ(stepped.toPlainText(), QStringLiteral("Other"));
}

// Bodies without tables, each of many more blocks than one step lays out.
QString BlocksBody(const char* unit)
{
    QString body;
    for (int n = 0; n < 1500; ++n) {
        body += QString::fromUtf8(unit).arg(n);
    }
    return body;
}

const char* const BlockUnits[] = {
    "<p>Paragraph %1 of <b>ordinary</b> words.</p>",
    "<h2 style=\"color:#800000\">Heading %1</h2><p style=\"margin-left:30px\">Indented</p>",
    "<ol><li>item %1</li><li>next</li></ol>",
    "<blockquote>Quote %1</blockquote><pre>  pre   %1</pre>",
    "<font size=\"5\" color=\"#008000\"><p>Big %1</p>loose words</font>",
    "<div align=\"right\">line %1<br>second</div>",
    "<p style=\"white-space:pre-wrap\">spaced  %1</p><hr>",
};

// A body without tables fills in steps cut between its blocks, none laying
// out more than a step's blocks, and ends as the page parsed at once.
TEST(RichTextIntakeTest, ABodyWithoutTablesFillsInStepsAsTheWholePage)
{
    for (const char* unit : BlockUnits) {
        SCOPED_TRACE(unit);
        const richtextintake::BoundedPage page = BoundedBody(BlocksBody(unit));
        TextDocument whole(nullptr);
        whole.setHtml(page.html());

        TextDocument stepped(nullptr);
        auto* steps = new PageSteps(stepped);
        steps->show(page.stepParts());
        ASSERT_TRUE(steps->pending());
        int blocks = stepped.blockCount();
        int turns = 1;
        EXPECT_LE(blocks, 2 * richtextintake::MaximumStepBlocks);
        while (steps->pending()) {
            QCoreApplication::processEvents();
            EXPECT_LE(stepped.blockCount() - blocks, 2 * richtextintake::MaximumStepBlocks);
            blocks = stepped.blockCount();
            ++turns;
        }
        EXPECT_GE(turns, 3);
        EXPECT_EQ(stepped.toPlainText(), whole.toPlainText());
        EXPECT_EQ(stepped.toHtml(), whole.toHtml());
        // The marked form, as the second click keeps it, cuts the same.
        EXPECT_EQ(HtmlParts::FromMarked(page.stepParts().marked()).joined(), page.html());
    }
}

// Pasted in steps, such a body puts in what pasting it at once puts in.
TEST(RichTextIntakeTest, ABodyWithoutTablesPastesInStepsAsAtOnce)
{
    for (const char* unit : BlockUnits) {
        SCOPED_TRACE(unit);
        const richtextintake::BoundedPage page = BoundedBody(BlocksBody(unit));
        QTextEdit atOnce;
        atOnce.setPlainText(QStringLiteral("Before after"));
        QTextCursor at(atOnce.document());
        at.setPosition(7);
        at.insertFragment(QTextDocumentFragment::fromHtml(page.html(), atOnce.document()));

        QTextEdit stepped;
        stepped.setPlainText(QStringLiteral("Before after"));
        QTextCursor cursor(stepped.document());
        cursor.setPosition(7);
        stepped.setTextCursor(cursor);
        auto* steps = new PasteSteps(stepped);
        QString inserted;
        QObject::connect(steps, &PasteSteps::inserted, [&inserted](const QString& text) { inserted = text; });
        steps->insert(page.stepParts());
        ASSERT_TRUE(steps->pending());
        while (steps->pending()) {
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(stepped.toPlainText(), atOnce.toPlainText());
        EXPECT_EQ(stepped.toHtml(), atOnce.toHtml());
        EXPECT_EQ(inserted, QTextDocumentFragment::fromHtml(page.html()).toPlainText());
    }
}

}  // namespace

namespace {

// A long list goes on as lists of at most MaximumListItems items, each
// numbered on from the one before.
TEST(RichTextIntakeTest, LongListsGoOnNumberedInShorterLists)
{
    const QString html =
        BoundedHtml(QStringLiteral("<ol start=\"3\">") + testsupport::Repeated(QStringLiteral("<li>item</li>"), 1200)
                    + QStringLiteral("</ol><ul>") + testsupport::Repeated(QStringLiteral("<li>b"), 600));
    for (const char* start : {"<ol start=\"3\">", "</ol><ol start=\"503\">", "</ol><ol start=\"1003\">"}) {
        EXPECT_EQ(html.count(QLatin1String(start)), 1) << start;
    }
    QTextDocument document;
    document.setHtml(html);
    std::vector<const QTextList*> lists;
    int items = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        if (list && (lists.empty() || lists.back() != list)) {
            lists.push_back(list);
        }
        items += list ? 1 : 0;
    }
    EXPECT_EQ(items, 1800);
    ASSERT_EQ(lists.size(), 5U);
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(lists[index]->format().style(), QTextListFormat::ListDecimal);
    }
    EXPECT_EQ(lists[3]->format().style(), QTextListFormat::ListDisc);
    for (const QTextList* list : lists) {
        EXPECT_LE(list->count(), richtextintake::MaximumListItems);
    }
}

// A font size or a style rule over every paragraph of a body at the limit
// counts once per paragraph: past the page's height it no longer applies.
TEST(RichTextIntakeTest, SizesOverEveryParagraphCountPerParagraph)
{
    const QString paragraphs = testsupport::Repeated(QStringLiteral("<p>w"), 150000);
    const QString font = BoundedHtml(QStringLiteral("<font size=\"7\">") + paragraphs);
    EXPECT_TRUE(font.startsWith(QStringLiteral("<html><head></head><body><font size=\"7\"><p>w</p>")));
    EXPECT_TRUE(font.endsWith(QStringLiteral("<p>w</p></font></body></html>")));
    // Past the height of the page, about half of them, the paragraphs stand
    // outside every font of that size.
    const QString afterSized = font.mid(font.lastIndexOf(QStringLiteral("size=\"7\"")));
    EXPECT_GT(afterSized.count(QStringLiteral("<p>w</p>")), 75000);
    const QString sheet =
        BoundedHtml(QStringLiteral("<style>p { margin-top: 50px; font-size: 96px; color: red }</style>") + paragraphs);
    EXPECT_TRUE(sheet.contains(QStringLiteral("color:red")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("margin-top")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("font-size")));
    // A few paragraphs keep them.
    const QString few = BoundedHtml(QStringLiteral("<style>p { margin-top: 50px }</style><font size=\"7\"><p>w"));
    EXPECT_TRUE(few.contains(QStringLiteral("margin-top")));
    EXPECT_TRUE(few.contains(QStringLiteral("<font size=\"7\"><p>w")));
}

// Long runs get a break opportunity and stacked marks end; the words stay.
TEST(RichTextIntakeTest, RunsAndStackedMarksAreBounded)
{
    const QString run(3000, QLatin1Char('x'));
    const QString html = BoundedHtml(run + QStringLiteral(" e") + QString(100, QChar(0x0301)));
    const QString zeroWidthSpace(QChar(0x200B));
    QString expected = run;
    expected.insert(2048, zeroWidthSpace);
    expected.insert(1024, zeroWidthSpace);
    EXPECT_TRUE(html.contains(expected + QStringLiteral(" e")
                              + QString(richtextintake::MaximumCombiningMarks, QChar(0x0301))
                              + QStringLiteral("</p>")));
}

}  // namespace
