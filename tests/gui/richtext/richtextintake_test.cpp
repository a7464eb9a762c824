// The bounded form that rich text from other users takes before a text
// document sees it: hostile shapes come out within the bounds with their
// words, and what the editors write comes back as it was.

#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/intakeelements.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/richtextnesting.h"
#include "library/gui/proof/richtextstyle.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/pastesteps.h"
#include "library/gui/richtext/textreader.h"
#include "tests/gui/richtext/renamedelements.h"
#include "tests/support/boundeddocument.h"
#include "tests/support/editingroundtrip.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"

#include <QCoreApplication>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextLength>
#include <QTextList>
#include <QTextListFormat>
#include <QTextTable>
#include <QTextTableCell>
#include <QTextTableFormat>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Pages trusted at once: the subject of these tests is what the intake puts
// in, in steps or at once, not the proof that lets a page show rich.
ProofSeams TrustedAtOnce()
{
    return testsupport::SeamsOfMode(PageProof::Mode::Trusting);
}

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

// A number in an attribute or a style reads as the toolkit reads it, on
// the short road of whole numbers and off it.
TEST(RichTextIntakeTest, NumbersReadAsTheToolkitReadsThem)
{
    const char* const texts[] = {"0",
                                 "7",
                                 "4096",
                                 "007",
                                 "999999999999999",
                                 "1000000000000000",
                                 "99999999999999999999",
                                 "1.5",
                                 ".5",
                                 "1.",
                                 "",
                                 " 5",
                                 "5 ",
                                 "+5",
                                 "-3",
                                 "1e3",
                                 "0x10",
                                 "12px",
                                 "abc",
                                 "\u0663"};
    for (const char* text : texts) {
        const QString written = QString::fromUtf8(text);
        bool expectedRead = false;
        const double expected = written.toDouble(&expectedRead);
        bool read = !expectedRead;
        EXPECT_EQ(richtextstyle::NumberRead(written, &read), expected) << text;
        EXPECT_EQ(read, expectedRead) << text;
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
    steps->setSeams(TrustedAtOnce());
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

// Fills `stepped` with `parts` in steps, no turn of the event loop adding
// more than twice a step's blocks; `turns` is how many turns it took.
void FillInSteps(TextDocument& stepped, const HtmlParts& parts, int& turns)
{
    auto* steps = new PageSteps(stepped);
    steps->setSeams(TrustedAtOnce());
    steps->show(parts);
    ASSERT_TRUE(steps->pending());
    int blocks = stepped.blockCount();
    turns = 1;
    EXPECT_LE(blocks, 2 * richtextintake::MaximumStepBlocks);
    while (steps->pending()) {
        QCoreApplication::processEvents();
        EXPECT_LE(stepped.blockCount() - blocks, 2 * richtextintake::MaximumStepBlocks);
        blocks = stepped.blockCount();
        ++turns;
    }
}

const char* const BlockUnits[] = {
    "<p>Paragraph %1 of <b>ordinary</b> words.</p>",
    "<h2 style=\"color:#800000\">Heading %1</h2><p style=\"margin-left:30px\">Indented</p>",
    "<ol><li>item %1</li><li>next</li></ol>",
    "<blockquote>Quote %1</blockquote><pre>  pre   %1</pre>",
    "<font size=\"5\" color=\"#008000\"><p>Big %1</p>loose words</font>",
    "<div align=\"right\">line %1<br>second</div>",
    "<p style=\"white-space:pre-wrap\">spaced  %1</p><hr>",
    // Lists as deep as they are kept, and lines in the deepest item.
    "<ul><li>deep %1 in lists kept as deep as they may be, and then a line more in the deepest item",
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
        int turns = 0;
        ASSERT_NO_FATAL_FAILURE(FillInSteps(stepped, page.stepParts(), turns));
        EXPECT_GE(turns, 3);
        EXPECT_EQ(stepped.toPlainText(), whole.toPlainText());
        EXPECT_EQ(stepped.toHtml(), whole.toHtml());
        // The marked form, as the second click keeps it, cuts the same.
        EXPECT_EQ(HtmlParts::FromMarked(page.stepParts().marked()).value_or(HtmlParts()).joined(), page.html());
    }
}

// Items at every depth a list is kept, each list of another style, four
// items to each.
QString NestedItems(int depth, int& word)
{
    static const char* const Lists[][2] = {
        {"<ol>", "</ol>"},
        {"<ul>", "</ul>"},
        {"<ol type=\"a\">", "</ol>"},
        {"<ul type=\"circle\">", "</ul>"},
        {"<ol type=\"I\">", "</ol>"},
        {"<ol>", "</ol>"},
    };
    QString items = QString::fromLatin1(Lists[depth][0]);
    for (int item = 0; item < 4; ++item) {
        items += QStringLiteral("<li>w%1").arg(word++);
        if (depth + 1 < static_cast<int>(std::size(Lists))) {
            items += NestedItems(depth + 1, word);
        }
    }
    return items + QString::fromLatin1(Lists[depth][1]);
}

// Each line as the reader sees it: its indent, the marker drawn before it
// (a bullet, the toolkit's number) and its text, written markers included.
std::vector<QString> ShownLines(const QTextDocument& document)
{
    std::vector<QString> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        QString line = QString::number(list ? list->format().indent() : 0) + QLatin1Char('|');
        if (list) {
            const QTextListFormat::Style style = list->format().style();
            if (style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
                || style == QTextListFormat::ListSquare) {
                line += QStringLiteral("bullet ");
            } else if (style != QTextListFormat::ListStyleUndefined) {
                line += list->itemText(block) + QLatin1Char(' ');
            }
        }
        lines.push_back(line + block.text());
    }
    return lines;
}

// Lists inside lists fill in steps cut between their blocks at any depth,
// each step laying out no more than a step's blocks, and show every word at
// its indent with the marker the body gives it.
TEST(RichTextIntakeTest, NestedListsFillInStepsShowingWhatTheBodyShows)
{
    const char* const units[][3] = {
        {"<ol>", "<li>w%1<ol><li>x%1</ol>", "</ol>"},
        // Three blocks to an item: a step also ends inside one.
        {"<ul>", "<li>w%1<ul><li>x%1<li>y%1</ul>", "</ul>"},
        {"<ol type=\"a\">", "<li><p>w%1</p><p>v%1</p><ul><li>x%1</ul>", "</ol>"},
        {"<ul>", "<li><p>w%1</p><p>v%1</p><ol><li>x%1</ol>", "</ul>"},
    };
    std::vector<QString> bodies;
    for (const auto& [start, unit, end] : units) {
        QString body = QString::fromLatin1(start);
        for (int item = 0; item < 700; ++item) {
            body += QString::fromLatin1(unit).arg(item);
        }
        bodies.push_back(body + QString::fromLatin1(end));
    }
    int word = 0;
    bodies.push_back(NestedItems(0, word));
    for (const QString& body : bodies) {
        SCOPED_TRACE(body.left(40).toStdString());
        QTextDocument asWritten;
        asWritten.setHtml(body);

        const richtextintake::BoundedPage page = BoundedBody(body);
        TextDocument stepped(nullptr);
        int turns = 0;
        ASSERT_NO_FATAL_FAILURE(FillInSteps(stepped, page.stepParts(), turns));
        EXPECT_GE(turns, 3);
        const std::vector<QString> shown = ShownLines(stepped);
        const std::vector<QString> written = ShownLines(asWritten);
        EXPECT_EQ(shown.size(), written.size());
        const auto differ = std::mismatch(shown.begin(), shown.end(), written.begin(), written.end());
        EXPECT_TRUE(differ.first == shown.end() && differ.second == written.end())
            << "line " << differ.first - shown.begin() << ": "
            << (differ.first == shown.end() ? std::string() : differ.first->toStdString()) << " where written "
            << (differ.second == written.end() ? std::string() : differ.second->toStdString());
        TextDocument whole(nullptr);
        whole.setHtml(page.html());
        EXPECT_EQ(stepped.toHtml(), whole.toHtml());
    }
}

// An item too long for one step goes on in the next at its indent, without
// a marker of its own: only its first block shows one.
TEST(RichTextIntakeTest, AnItemLongerThanAStepGoesOnWithoutAMarker)
{
    const struct
    {
        const char* start;
        const char* firstLine;
    } items[] = {
        {"<ul><li>", "1|bullet w0"},
        {"<ol type=\"i\"><li>", "1|i. w0"},
        {"<ol><li>outer<ul><li>", "2|bullet w0"},
    };
    for (const auto& [start, firstLine] : items) {
        SCOPED_TRACE(start);
        QString body = QString::fromLatin1(start);
        for (int line = 0; line < 3000; ++line) {
            body += QStringLiteral("w%1<br>").arg(line);
        }
        TextDocument stepped(nullptr);
        auto* steps = new PageSteps(stepped);
        steps->setSeams(TrustedAtOnce());
        steps->show(BoundedBody(body).stepParts());
        int turns = 1;
        while (steps->pending()) {
            QCoreApplication::processEvents();
            ++turns;
        }
        EXPECT_GE(turns, 3);
        std::vector<QString> lines = ShownLines(stepped);
        lines.erase(std::remove(lines.begin(), lines.end(), QStringLiteral("1|1. outer")), lines.end());
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.front().startsWith(QString::fromLatin1(firstLine) + QChar::LineSeparator));
        // A block cut for the display ends with the U+200B that marks the
        // cut (displaymarks), which shows nothing, and the line break that
        // the cut took the place of begins the next block.
        for (QString& line : lines) {
            if (line.endsWith(QChar(0x200B))) {
                line.chop(1);
            }
        }
        QString words = lines.front().mid(lines.front().indexOf(QLatin1Char('w')));
        for (auto line = lines.begin() + 1; line != lines.end(); ++line) {
            QString shown = line->mid(line->indexOf(QLatin1Char('|')) + 1);
            if (shown.startsWith(QChar::LineSeparator)) {
                shown.remove(0, 1);
            }
            if (shown.isEmpty()) {
                continue;  // The empty block that parts a long block.
            }
            ASSERT_TRUE(shown.startsWith(QLatin1Char('w'))) << line->toStdString();
            words += QChar::LineSeparator + shown;
        }
        const QStringList shownWords = words.split(QChar::LineSeparator, Qt::SkipEmptyParts);
        ASSERT_EQ(shownWords.size(), 3000);
        for (int word = 0; word < 3000; ++word) {
            ASSERT_EQ(shownWords.at(word), QStringLiteral("w%1").arg(word));
        }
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
        steps->setSeams(TrustedAtOnce());
        QString inserted;
        QObject::connect(steps, &PasteSteps::inserted, [&inserted](const QString& text) { inserted = text; });
        steps->insert([parts = page.stepParts()] { return parts; }, QString());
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

// A list as a body writes it: its items' words, the number of each item as
// the body gives it, and where a list nested in its second item begins.
struct WrittenList
{
    const char* name;
    // The list's start tag, with its type, start and style.
    const char* startTag;
    // How the toolkit numbers it: the style, number prefix and suffix.
    QTextListFormat::Style style;
    const char* prefix;
    const char* suffix;
    int start;
    int items;
    // An item given a number of its own (value), from which the items go
    // on; 0 for none.
    int valuedItem;
    int value;
};

// What the toolkit shows as the marker of `number` in a list of `format`:
// the marker of that item in a list of the toolkit's own.
class ToolkitMarkers
{
public:
    QString marker(const QTextListFormat& format, int number)
    {
        const QString key =
            QStringLiteral("%1 %2 %3").arg(int(format.style())).arg(format.numberPrefix(), format.numberSuffix());
        std::vector<QString>& markers = m_markers[key];
        if (number > static_cast<int>(markers.size())) {
            QTextDocument document;
            QTextCursor cursor(&document);
            QTextList* list = cursor.insertList(format);
            // Every list of the table numbers fewer items.
            for (int item = 1; item < std::max(number, 2000); ++item) {
                cursor.insertBlock();
            }
            markers.clear();
            for (int item = 0; item < list->count(); ++item) {
                markers.push_back(list->itemText(list->item(item)));
            }
        }
        return markers.at(static_cast<std::size_t>(number - 1));
    }

private:
    std::map<QString, std::vector<QString>> m_markers;
};

// What a laid-out item shows: its marker (the toolkit's, or written at its
// start in a list without markers) and its words after it.
std::pair<QString, QString> ShownItem(const QTextBlock& block)
{
    const QTextList* list = block.textList();
    if (list->format().style() == QTextListFormat::ListStyleUndefined) {
        const QString text = block.text();
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        return {text.left(space), text.mid(space + 1)};
    }
    return {list->itemText(block), block.text()};
}

// A list of any length, in any numbering style, starting anywhere, nested or
// not, shows each item with the number the body gives it: a long list goes
// on in lists of at most MaximumListItems items (the toolkit numbers an
// item by searching its list), which write their markers themselves as the
// toolkit draws them, and so does a list that starts elsewhere than at one.
TEST(RichTextIntakeTest, ListsShowTheNumbersTheBodyGivesThem)
{
    using Style = QTextListFormat::Style;
    const WrittenList lists[] = {
        {"decimal 499", "<ol>", Style::ListDecimal, "", ".", 1, 499, 0, 0},
        {"decimal 500", "<ol>", Style::ListDecimal, "", ".", 1, 500, 0, 0},
        {"decimal 501", "<ol>", Style::ListDecimal, "", ".", 1, 501, 0, 0},
        {"decimal 1500", "<ol>", Style::ListDecimal, "", ".", 1, 1500, 0, 0},
        {"decimal from 3", "<ol start=\"3\">", Style::ListDecimal, "", ".", 3, 1200, 0, 0},
        {"lower alpha 1500", "<ol type=\"a\">", Style::ListLowerAlpha, "", ".", 1, 1500, 0, 0},
        {"upper alpha from 20", "<ol start=\"20\" type=\"A\">", Style::ListUpperAlpha, "", ".", 20, 700, 0, 0},
        {"lower roman by style", "<ol style=\"list-style-type: lower-roman\">", Style::ListLowerRoman, "", ".", 1, 1500,
         0, 0},
        {"upper roman, type after style", "<ol style=\"list-style-type: decimal\" type=\"I\">", Style::ListUpperRoman,
         "", ".", 1, 501, 0, 0},
        {"style after type", "<ol type=\"I\" style=\"list-style: upper-alpha inside\">", Style::ListUpperAlpha, "", ".",
         1, 600, 0, 0},
        {"prefix and suffix", "<ol start=\"9\" style=\"-qt-list-number-prefix: '(';  -qt-list-number-suffix: ')'\">",
         Style::ListDecimal, "(", ")", 9, 520, 0, 0},
        {"an unordered list given a type", "<ul type=\"i\">", Style::ListLowerRoman, "", ".", 1, 800, 0, 0},
        {"an item given its number", "<ol>", Style::ListDecimal, "", ".", 1, 700, 300, 40},
        {"the first item given its number", "<ol type=\"a\">", Style::ListLowerAlpha, "", ".", 1, 20, 1, 5},
    };
    ToolkitMarkers toolkit;
    for (const bool nested : {false, true}) {
        for (const WrittenList& list : lists) {
            SCOPED_TRACE(std::string(list.name) + (nested ? ", nested in a list" : ""));
            const QString endTag = QString::fromLatin1(list.startTag).startsWith(QLatin1String("<ul"))
                                       ? QStringLiteral("</ul>")
                                       : QStringLiteral("</ol>");
            QString items;
            for (int item = 1; item <= list.items; ++item) {
                items += item == list.valuedItem ? QStringLiteral("<li value=\"%1\">").arg(list.value)
                                                 : QStringLiteral("<li>");
                items += QStringLiteral("w%1</li>").arg(item);
            }
            const QString html = nested ? QStringLiteral("<ol type=\"i\"><li>outer1</li><li>outer2%1%2%3</li><li>"
                                                         "outer3</li></ol>")
                                              .arg(QString::fromLatin1(list.startTag), items, endTag)
                                        : QString::fromLatin1(list.startTag) + items + endTag;
            QTextDocument document;
            document.setHtml(BoundedHtml(html));
            document.setTextWidth(780);
            QTextListFormat format;
            format.setStyle(list.style);
            format.setNumberPrefix(QString::fromLatin1(list.prefix));
            format.setNumberSuffix(QString::fromLatin1(list.suffix));
            QTextListFormat outer;
            outer.setStyle(Style::ListLowerRoman);
            int item = 0;
            int number = list.start;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                const QTextList* shown = block.textList();
                ASSERT_NE(shown, nullptr) << block.text().toStdString();
                EXPECT_LE(shown->count(), richtextintake::MaximumListItems);
                const auto [marker, words] = ShownItem(block);
                if (words.startsWith(QLatin1String("outer"))) {
                    EXPECT_EQ(marker, toolkit.marker(outer, words.mid(5).toInt())) << words.toStdString();
                    EXPECT_EQ(shown->format().indent(), 1);
                    continue;
                }
                ++item;
                if (item == list.valuedItem) {
                    number = list.value;
                }
                ASSERT_EQ(words, QStringLiteral("w%1").arg(item));
                EXPECT_EQ(marker, toolkit.marker(format, number)) << "item " << item;
                EXPECT_EQ(shown->format().indent(), nested ? 2 : 1) << "item " << item;
                ++number;
            }
            EXPECT_EQ(item, list.items);
        }
    }
}

// An unordered list and one without markers stay as they are, however long:
// nothing is written before their items.
TEST(RichTextIntakeTest, LongListsWithoutNumbersGetNoWrittenMarkers)
{
    for (const char* startTag : {"<ul>", "<ol type=\"disc\" start=\"4\">", "<ol type=\"none\" start=\"2\">",
                                 "<ol style=\"list-style-type: none\">"}) {
        SCOPED_TRACE(startTag);
        QTextDocument document;
        document.setHtml(
            BoundedHtml(QString::fromLatin1(startTag) + testsupport::Repeated(QStringLiteral("<li>w"), 1200)));
        int items = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            ASSERT_NE(block.textList(), nullptr);
            EXPECT_LE(block.textList()->count(), richtextintake::MaximumListItems);
            EXPECT_EQ(block.text(), QStringLiteral("w"));
            ++items;
        }
        EXPECT_EQ(items, 1200);
    }
}

// The empty blocks that end a step are held back to the next only while
// they are few: a long run of them is cut into steps as any blocks are, and
// a long list of empty items goes on as another list.
TEST(RichTextIntakeTest, ALongRunOfEmptyBlocksIsCutIntoSteps)
{
    constexpr int Run = 20'000;
    const struct
    {
        const char* open;
        const char* unit;
        const char* close;
        const char* startTag;
    } runs[] = {
        {"", "<p></p>", "", "<p"},
        {"<ul>", "<li></li>", "</ul>", "<li"},
        {"<dl>", "<dd></dd>", "</dl>", "<dd"},
        {"<div>", "<div><p></p></div>", "</div>", "<p"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.unit);
        const QString html = QStringLiteral("<p>lead</p>") + QString::fromLatin1(run.open)
                             + testsupport::Repeated(QString::fromLatin1(run.unit), Run)
                             + QString::fromLatin1(run.close) + QStringLiteral("<p>after</p>");
        const HtmlParts steps = richtextintake::BoundedBody(html).stepParts();
        int most = 0;
        int all = 0;
        for (int index = 0; index < steps.count(); ++index) {
            const int blocks = static_cast<int>(steps.part(index).count(QLatin1String(run.startTag)));
            most = std::max(most, blocks);
            all += blocks;
        }
        EXPECT_GE(all, Run);
        EXPECT_LE(most, 2 * richtextintake::MaximumStepBlocks) << steps.count() << " steps";
    }
}

// Each step's size is told as it is written, in both forms, between tables
// too: a window counts a long body's frames from the sizes before any step is
// asked for.
TEST(RichTextIntakeTest, EveryStepsSizeIsToldAsItIsWritten)
{
    QStringList bodies;
    for (const char* unit : BlockUnits) {
        bodies.append(BlocksBody(unit));
    }
    bodies.append(BlocksBody("<p>before %1</p>") + QStringLiteral("<table><tr><td>cell</td></tr></table>")
                  + BlocksBody("<ol><li>after %1</li></ol>"));
    for (const QString& body : bodies) {
        SCOPED_TRACE(body.left(60).toStdString());
        const HtmlParts steps[] = {BoundedBody(body).stepParts(), richtextintake::EditingSteps(body)};
        // (Taken for editing, a body is cut only outside its lists.)
        EXPECT_GE(steps[0].count(), 3);
        for (const HtmlParts& page : steps) {
            for (int index = 0; index < page.count(); ++index) {
                const qsizetype told = page.partSize(index);
                const qsizetype written = page.part(index).size();
                EXPECT_EQ(told, written) << "part " << index;
            }
        }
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
    const QString head = sheet.left(sheet.indexOf(QStringLiteral("<body")));
    EXPECT_TRUE(head.contains(QStringLiteral("color:red")));
    EXPECT_FALSE(head.contains(QStringLiteral("margin-top")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("font-size")));
    // The display's marks hold the margins it left out, as stored, and
    // nothing else of the page holds one.
    const QString mark = displaymarks::HeightsAsStored(QStringLiteral("margin-top:50px; "));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<p>") + mark + QStringLiteral("w</p>")));
    EXPECT_EQ(sheet.count(QStringLiteral("margin-top")), sheet.count(mark));
    // A few paragraphs keep them.
    const QString few = BoundedHtml(QStringLiteral("<style>p { margin-top: 50px }</style><font size=\"7\"><p>w"));
    EXPECT_TRUE(few.contains(QStringLiteral("margin-top")));
    EXPECT_TRUE(few.contains(QStringLiteral("<font size=\"7\"><p>w")));
    // A few cells keep the sheet's paddings, and carry no mark of them.
    const QString cells = BoundedHtml(
        QStringLiteral("<style>td { padding: 9px }</style><table><tr><td>w</td><td class=\"c\">v</td></tr></table>"));
    EXPECT_TRUE(cells.contains(QStringLiteral("padding:9px")));
    for (const QString& attributes : {QString(), QStringLiteral(" class=\"c\"")}) {
        EXPECT_FALSE(cells.contains(displaymarks::FrameHeightsAsStored(
            false, displaymarks::FrameUnderSheet(QStringLiteral("padding:9px; "), attributes))));
    }
}

// Long runs get a break opportunity and stacked marks end; the words stay,
// and the marks left out go in the display's mark that stands for them.
TEST(RichTextIntakeTest, RunsAndStackedMarksAreBounded)
{
    const QString run(3000, QLatin1Char('x'));
    const QString html = BoundedHtml(run + QStringLiteral(" e") + QString(100, QChar(0x0301)));
    // Each break opportunity is marked as the display's (displaymarks).
    const QString zeroWidthSpace = displaymarks::Added(u"\u200B");
    QString expected = run;
    expected.insert(2048, zeroWidthSpace);
    expected.insert(1024, zeroWidthSpace);
    EXPECT_TRUE(
        html.contains(expected + QStringLiteral(" e") + QString(richtextintake::MaximumCombiningMarks, QChar(0x0301))
                      + displaymarks::LeftOut(QString(100 - richtextintake::MaximumCombiningMarks, QChar(0x0301)))
                      + QStringLiteral("</body>")));
}

using renamedelements::ElementAt;
using renamedelements::ElementPlace;
using renamedelements::ElementPlaces;
using renamedelements::RenamedElementCase;
using renamedelements::RenamedElementCases;
using renamedelements::ShownHtml;
using renamedelements::SignatureOf;
using renamedelements::ToolkitHtml;

// The signature of what a reading window shows of `html`: its Reading form,
// shown in steps in a reader.
QStringList ShownSignature(const QString& html, bool blocks = false)
{
    TextReader reader(nullptr);
    ProofSeams::Give(reader, TrustedAtOnce());
    reader.showPage(BoundedBody(html).stepParts());
    PageSteps::FinishFor(reader.document());
    return SignatureOf(*reader.document(), blocks);
}

class RenamedElementsTest : public testing::TestWithParam<RenamedElementCase>
{};

// An element that the intake writes as another, or unwraps, keeps the
// tables (rows and columns), cells and words in order that the toolkit reads
// of the element itself where it stands: in the page a reading window shows,
// in the editor's, and in the body the editor saves, as it was opened and
// with a word typed in it.
TEST_P(RenamedElementsTest, KeepTheTablesAndWordsTheToolkitReads)
{
    const ElementPlace& place = ElementPlaces[GetParam().place];
    const QString html = ElementAt(GetParam().element, place);
    SCOPED_TRACE(html.toStdString());
    const QStringList expected = SignatureOf(ToolkitHtml(GetParam().element, place));
    EXPECT_EQ(ShownSignature(html), SignatureOf(ShownHtml(GetParam().element, place))) << "shown";

    TextDocument opened(nullptr, TextDocument::Use::ParsedOnly);
    testsupport::OpenForEditing(opened, html);
    EXPECT_EQ(SignatureOf(opened), expected) << "opened";
    EXPECT_EQ(SignatureOf(DocumentHtml(opened)), expected) << "saved";
    testsupport::TypeInTheMiddle(opened, QStringLiteral("typed"));
    QStringList typed = SignatureOf(DocumentHtml(opened));
    EXPECT_TRUE(typed.removeOne(QStringLiteral("typed")));
    EXPECT_EQ(typed, expected) << "saved with a word typed";
}

INSTANTIATE_TEST_SUITE_P(EveryPlace,
                         RenamedElementsTest,
                         testing::ValuesIn(RenamedElementCases()),
                         [](const testing::TestParamInfo<RenamedElementCase>& info) {
                             std::string name =
                                 std::string(info.param.element) + "_" + std::to_string(info.param.place);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

using renamedelements::ElementPairCase;
using renamedelements::ElementPairCases;
using renamedelements::PairAt;
using renamedelements::PairDifference;
using renamedelements::PairPlaces;
using renamedelements::ShownName;

class ElementPairsTest : public testing::TestWithParam<std::size_t>
{};

// Every element the intake keeps inside every other that holds content,
// among words in a place, reads in both forms as the toolkit reads the pair
// itself: the same blocks and their words, tables and lists. The parser ends
// a paragraph, a heading or a list at a block or a list it begins, and a
// list at an address, where the toolkit reads on inside; what follows the
// inner element's end belongs to the outer one still.
TEST_P(ElementPairsTest, ReadAsTheToolkitReadsThePair)
{
    for (const ElementPairCase& pair : ElementPairCases(GetParam())) {
        EXPECT_EQ(PairDifference(pair), std::string())
            << PairAt(pair.outer, pair.inner, PairPlaces[pair.place]).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlace,
                         ElementPairsTest,
                         testing::Range(std::size_t(0), std::size(PairPlaces)),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             std::string name = PairPlaces[info.param].name;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

// The pairs the parser parts where the toolkit does not, each of a kind:
// the paragraph ended at an address, a heading, a list, a division, a
// preformatted block or a rule; a heading at a paragraph; a list at an
// address, a form or a list; markup inside a paragraph ended at an address;
// a list item inside a heading inside an item; a paragraph so ended in a
// cell; and a list so ended in an item of a list of its name, whose end tag
// the parser reads as the end of the list around. Outer null: the inner
// element alone in the place.
const ElementPairCase PartedPairs[] = {
    {nullptr, "address", 0}, {"p", "address", 0}, {"p", "h1", 0},       {"p", "ul", 0},  {"p", "menu", 0},
    {"p", "fieldset", 0},    {"p", "hr", 0},      {"address", "a", 0},  {"h2", "p", 0},  {"ul", "address", 0},
    {"ol", "form", 0},       {"ul", "ol", 0},     {"pre", "dl", 0},     {"h3", "li", 1}, {"p", "pre", 2},
    {"p", "address", 2},     {"p", "div", 3},     {"ul", "address", 1}, {"ul", "ol", 1},
};

// What the parser ends and the intake keeps open nests no deeper than the
// bounds allow, however deep the text nests it, and its words stay.
TEST(PartedPairsHostileTest, KeptElementsStayWithinTheBounds)
{
    using testsupport::Repeated;
    const QString shapes[] = {
        Repeated(QStringLiteral("<p>a <address>b <ul><li>c "), 2000),
        Repeated(QStringLiteral("<h1>a <p>b "), 2000) + QStringLiteral("x")
            + Repeated(QStringLiteral("</p></h1>"), 2000),
        Repeated(QStringLiteral("<ul><li>p <ul>a <address>x</address> b</ul> z"), 1000)
            + Repeated(QStringLiteral("</li></ul>"), 1000),
    };
    for (const QString& shape : shapes) {
        for (const richtextintake::Purpose purpose :
             {richtextintake::Purpose::Reading, richtextintake::Purpose::Editing}) {
            TextDocument document(nullptr);
            document.setHtml(BoundedBody(shape + QStringLiteral(" Kept words"), purpose).html());
            EXPECT_TRUE(Spaced(document.toPlainText()).endsWith(QStringLiteral("Kept words")))
                << shape.left(40).toStdString();
            const std::vector<std::string> exceeded = testsupport::BoundsExceeded(document, 0, purpose);
            EXPECT_TRUE(exceeded.empty()) << exceeded.front();
        }
    }
}

class PartedPairsTest : public testing::TestWithParam<ElementPairCase>
{};

// Where the parser ends an element that the toolkit reads on, the page a
// reading window shows, the editor's page, the body it saves and the body
// saved with a word typed hold the blocks, lists, tables and words in order
// that the toolkit reads of the pair itself.
TEST_P(PartedPairsTest, KeepTheBlocksTheToolkitReads)
{
    const ElementPairCase pair = GetParam();
    const ElementPlace& place = PairPlaces[pair.place];
    const QString html = PairAt(pair.outer, pair.inner, place);
    SCOPED_TRACE(html.toStdString());
    constexpr bool Blocks = true;
    const QStringList expected = SignatureOf(html, Blocks);
    const char* shownOuter = pair.outer ? ShownName(pair.outer) : nullptr;
    EXPECT_EQ(ShownSignature(html, Blocks), SignatureOf(PairAt(shownOuter, ShownName(pair.inner), place), Blocks))
        << "shown";

    TextDocument opened(nullptr, TextDocument::Use::ParsedOnly);
    testsupport::OpenForEditing(opened, html);
    EXPECT_EQ(SignatureOf(opened, Blocks), expected) << "opened";
    EXPECT_EQ(SignatureOf(DocumentHtml(opened), Blocks), expected) << "saved";
    testsupport::TypeInTheMiddle(opened, QStringLiteral("typed"));
    QStringList typed = SignatureOf(DocumentHtml(opened), Blocks);
    EXPECT_TRUE(typed.removeOne(QStringLiteral("typed")));
    EXPECT_EQ(typed, expected) << "saved with a word typed";
}

INSTANTIATE_TEST_SUITE_P(EachKind,
                         PartedPairsTest,
                         testing::ValuesIn(PartedPairs),
                         [](const testing::TestParamInfo<ElementPairCase>& info) {
                             return std::string(info.param.outer ? info.param.outer : "alone") + "_" + info.param.inner
                                    + "_" + std::to_string(info.param.place);
                         });

}  // namespace
