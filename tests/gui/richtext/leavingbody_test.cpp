// What leaves a reading window is the stored body as the toolkit reads it:
// the Reading form changes a page for the display (break opportunities in
// long runs, numbers written before list items, lists, tables and blocks
// cut), and none of it may go out by a copy, a drag, the mouse selection or
// an export to a text file. The reference is the Editing form, which changes
// nothing for the display.

#include "fuzz/bodygenerator.h"
#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/intakepage.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/abstracttextreader.h"
#include "library/gui/richtext/leavingtext.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/textreader.h"
#include "tests/gui/richtext/documentsignature.h"
#include "tests/gui/richtext/leavingcompare.h"
#include "tests/gui/richtext/shownbody.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/proofseams.h"
#include "tests/support/textmouse.h"
#include "tests/support/turnuntil.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QDrag>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QMouseEvent>
#include <QPoint>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>
#include <QTextFragment>
#include <QTextFrame>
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
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using leavingcompare::AddFamilies;
using leavingcompare::FirstDifference;
using leavingcompare::Shape;
using leavingcompare::SignatureOfHtml;
using leavingcompare::TextDifference;
using leavingcompare::UnitsOf;
using richtextintake::BoundedBody;
using richtextintake::Purpose;

// The shapes that the Reading form changes for the display, and bodies that
// hold themselves what it adds, which must leave as they are.
std::vector<Shape> Shapes()
{
    const QString token(2000, QLatin1Char('k'));
    std::vector<Shape> shapes = {
        {"a long token", [token] { return QStringLiteral("<p>key ") + token + QStringLiteral(" end</p>"); }},
        {"a long link",
         [token] {
             return QStringLiteral("<p><a href=\"https://example.org/\">") + token + QStringLiteral("</a> x</p>");
         }},
        {"a long token in a list item",
         [token] { return QStringLiteral("<ul><li>") + token + QStringLiteral("</li></ul>"); }},
        {"the body's own breaks and numbers",
         [] { return QStringLiteral("<p>a\u200Bb \u200B</p><p>497. typed</p><ol><li>1. x</li><li>\u200B</li></ol>"); }},
        {"a long numbered list",
         [] { return QStringLiteral("<ol>") + UnitsOf("<li>item %1</li>", 1200) + QStringLiteral("</ol>"); }},
        {"a long lettered list",
         [] {
             return QStringLiteral("<ol type=\"a\">") + UnitsOf("<li>item %1</li>", 600)
                    + QStringLiteral("</ol><p>after</p>");
         }},
        {"a list starting elsewhere",
         [] {
             return QStringLiteral(
                 "<ol start=\"5\"><li>i</li><li value=\"9\">j</li></ol><ol start=\"3\"><li>k</li></ol>");
         }},
        {"a long bullet list",
         [] { return QStringLiteral("<ul>") + UnitsOf("<li>item %1</li>", 600) + QStringLiteral("</ul>"); }},
        {"a long list in an item",
         [] {
             return QStringLiteral("<ol><li>outer<ol>") + UnitsOf("<li>item %1</li>", 1100)
                    + QStringLiteral("</ol></li><li>next</li></ol>");
         }},
        {"a long table",
         [] {
             return QStringLiteral("<table border=\"1\">") + UnitsOf("<tr><td>a%1</td><td><b>b%1</b></td></tr>", 600)
                    + QStringLiteral("</table><p>after</p>");
         }},
        {"a long block", [] { return QStringLiteral("<p>") + UnitsOf("word%1 ", 4000) + QStringLiteral("</p>"); }},
        {"a long block in a cell",
         [] {
             return QStringLiteral("<table><tr><td>") + UnitsOf("word%1 ", 3000) + QStringLiteral("</td></tr></table>");
         }},
        {"many lines", [] { return QStringLiteral("<p>") + UnitsOf("line%1<br>", 300) + QStringLiteral("</p>"); }},
        {"preformatted words that end the text with a line end", [] { return QStringLiteral("<p>x</p><pre>a\n b\n"); }},
        {"marks past those a character shows, parted by markup and blocks",
         [] {
             return QStringLiteral("<p>e") + QString(12, QChar(0x0301)) + QStringLiteral(" f")
                    + QString(10, QChar(0x0302)) + QStringLiteral("<b>") + QString(3, QChar(0x0302))
                    + QStringLiteral("</b> x") + QString(10, QChar(0x0303)) + QStringLiteral("\u2029y</p><p>z")
                    + QString(9, QChar(0x0304)) + QStringLiteral("</p><p>\U0001D167\U0001D167</p>");
         }},
    };
    AddFamilies(shapes, 12 * 1024);
    return shapes;
}

using shownbody::Left;
using shownbody::ShownAndStored;
using shownbody::ShownBody;
using shownbody::Way;
using shownbody::Window;
using shownbody::WordsPart;

// The ways a body leaves a reading window, named.
const struct
{
    const char* name;
    Way way;
} LeavingWays[] = {{"copy", Way::Copy},
                   {"drag", Way::Drag},
                   {"mouse selection", Way::MouseSelection},
                   {"export to text", Way::ExportText},
                   {"export to HTML", Way::ExportHtml}};

class LeavingBodyTest : public ::testing::TestWithParam<Shape>
{};

TEST_P(LeavingBodyTest, WhatLeavesEveryReadingWindowIsTheStoredBody)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const Shape& shape = GetParam();
    const QString html = shape.html();
    // The stored body as the toolkit reads it.
    TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
    stored.setHtml(BoundedBody(html, Purpose::Editing).html());
    QTextCursor all(&stored);
    all.select(QTextCursor::Document);
    const QTextDocumentFragment whole(all);
    const QStringList storedFormats = SignatureOfHtml(FragmentHtml(whole));
    const QStringList storedDocumentFormats = SignatureOfHtml(DocumentHtml(stored));

    const struct
    {
        const char* name;
        Window window;
    } windows[] = {{"reader", Window::Reader}, {"read-only document", Window::ReadOnlyDocument}};
    for (const auto& window : windows) {
        ShownBody shown(window.window, html);
        for (const auto& way : LeavingWays) {
            SCOPED_TRACE(std::string(window.name) + ", " + way.name);
            const Left left = shown.leaving(way.way, folder);
            switch (way.way) {
            case Way::ExportText:
                EXPECT_TRUE(left.text == stored.toPlainText()) << TextDifference(stored.toPlainText(), left.text);
                break;
            case Way::ExportHtml: {
                const QStringList formats = SignatureOfHtml(left.html);
                EXPECT_TRUE(formats == storedDocumentFormats) << FirstDifference(storedDocumentFormats, formats);
                break;
            }
            default: {
                EXPECT_TRUE(left.text == whole.toPlainText()) << TextDifference(whole.toPlainText(), left.text);
                const QStringList formats = SignatureOfHtml(left.html);
                EXPECT_TRUE(formats == storedFormats) << FirstDifference(storedFormats, formats);
                break;
            }
            }
        }
    }
}

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info)
{
    std::string name;
    for (const char c : info.param.name) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LeavingBodyTest, ::testing::ValuesIn(Shapes()), ShapeName);

// The words of `text`, in order.
QStringList WordsOf(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

// A row too long, cut in a cell of the table that spans `rows` rows and
// `columns` columns: the rows it spans hold a cell on each side of it (g1
// and h1 the first), the row after them a cell in every column.
QString RowTooLongInSpanningCell(int rows, int columns)
{
    const QString row = UnitsOf("<td>c%1</td>", 2 + columns);
    QString beside;
    for (int each = 1; each < rows; ++each) {
        beside += QStringLiteral("<tr><td>g%1</td><td>h%1</td></tr>").arg(each);
    }
    return QStringLiteral("<table border=\"1\"><tr>") + row
           + QStringLiteral("</tr><tr><td>d</td><td rowspan=\"%1\" colspan=\"%2\">one ").arg(rows).arg(columns)
           + UnitsOf("word%1 ", 4000) + QStringLiteral("two <i>") + UnitsOf("more%1 ", 4000)
           + QStringLiteral("</i> three ") + UnitsOf("last%1 ", 4000)
           + QStringLiteral("end<p>tail</p></td><td>f</td></tr>") + beside + QStringLiteral("<tr>")
           + UnitsOf("<td>i%1</td>", 2 + columns) + QStringLiteral("</tr></table><p>after</p>");
}

// A row too long, cut in its cell (after the cell d), under the row
// `above` whose cells may reach into it, the cells `after` it in its row,
// then the rows `below`: the columns a cell from above takes in the row
// take none of its cells.
QString RowTooLongUnder(const QString& above, const QString& after, const QString& below)
{
    return QStringLiteral("<table border=\"1\"><tr>") + above + QStringLiteral("</tr><tr><td>d</td><td>one ")
           + UnitsOf("word%1 ", 4000) + QStringLiteral("two <i>") + UnitsOf("more%1 ", 4000)
           + QStringLiteral("</i> three ") + UnitsOf("last%1 ", 4000) + QStringLiteral("end<p>tail</p></td>") + after
           + QStringLiteral("</tr>") + below + QStringLiteral("</table><p>after</p>");
}

// The rows too long, by what stands open in the cut cell and what it
// spans: the row goes on in a table after the cut, with the tables and
// lists open in the cell and the rows the cell spans, which leaves as one
// with the table before it.
std::vector<Shape> CutRowShapes()
{
    using leavingcompare::RowTooLongAround;
    const QString inner = QStringLiteral("<table border=\"1\"><tr><td>x</td><td>");
    const QString innerEnd = QStringLiteral("</td></tr><tr><td>y</td><td>z</td></tr></table>");
    return {
        {"a table in its cell", [inner, innerEnd] { return RowTooLongAround(inner, innerEnd, false); }},
        {"a table in a table in its cell",
         [inner, innerEnd] {
             return RowTooLongAround(
                 inner + QStringLiteral("<table border=\"1\"><tr><td>p</td><td>q</td><td>"),
                 QStringLiteral("</td></tr><tr><td colspan=\"2\">r</td><td>s</td></tr></table>") + innerEnd, false);
         }},
        {"a table in a block of its cell",
         [inner, innerEnd] {
             return RowTooLongAround(QStringLiteral("<div style=\"margin-left:8px\"><b>") + inner,
                                     innerEnd + QStringLiteral("</b></div>"), false);
         }},
        {"a list inside a list in a table in its cell",
         [inner, innerEnd] {
             return RowTooLongAround(inner + QStringLiteral("<ul><li>outer<ol>"),
                                     QStringLiteral("</ol></li><li>next</li></ul>") + innerEnd, true);
         }},
        {"a table in its cell, cut in a cell spanning two rows",
         [] {
             return RowTooLongAround(QStringLiteral("<table border=\"1\"><tr><td>x</td><td rowspan=\"2\">"),
                                     QStringLiteral("</td></tr><tr><td>y</td></tr></table>"), false);
         }},
        {"a list inside a list in its cell",
         [] {
             return RowTooLongAround(QStringLiteral("<ul><li>outer<ol>"),
                                     QStringLiteral("</ol></li><li>next</li></ul>"), true);
         }},
        {"three lists inside each other in its cell",
         [] {
             return RowTooLongAround(QStringLiteral("<ol start=\"4\"><li>top<ul><li>middle<ol type=\"i\">"),
                                     QStringLiteral("</ol>after</li></ul></li><li>next</li></ol>"), true);
         }},
        {"bullets inside bullets ending the outer list in its cell",
         [] { return RowTooLongAround(QStringLiteral("<ul><li>outer<ul>"), QStringLiteral("</ul></li></ul>"), true); }},
        {"a table in a list item of its cell",
         [inner, innerEnd] {
             return RowTooLongAround(QStringLiteral("<ul><li>item") + inner, innerEnd + QStringLiteral("</li></ul>"),
                                     false);
         }},
        {"a table in a list item after the first of its cell",
         [inner, innerEnd] {
             return RowTooLongAround(QStringLiteral("<ol><li>first</li><li>second") + inner,
                                     innerEnd + QStringLiteral("</li><li>third</li></ol>"), false);
         }},
        {"its cell spanning two rows", [] { return RowTooLongInSpanningCell(2, 1); }},
        {"its cell spanning three rows", [] { return RowTooLongInSpanningCell(3, 1); }},
        {"its cell spanning two columns and two rows", [] { return RowTooLongInSpanningCell(2, 2); }},
        {"a cell of the row above spanning into it before its cell",
         [] {
             return RowTooLongUnder(QStringLiteral("<td rowspan=\"2\">a</td><td>b</td><td>c</td><td>x</td>"),
                                    QStringLiteral("<td>f</td>"),
                                    QStringLiteral("<tr><td>g</td><td>h</td><td>i</td><td>j</td></tr>"));
         }},
        {"a cell of the row above spanning into it after its cell",
         [] {
             return RowTooLongUnder(QStringLiteral("<td>a</td><td>b</td><td rowspan=\"2\">c</td><td>x</td>"),
                                    QStringLiteral("<td>f</td>"),
                                    QStringLiteral("<tr><td>g</td><td>h</td><td>i</td><td>j</td></tr>"));
         }},
        {"a cell of the row above spanning three rows, past it",
         [] {
             return RowTooLongUnder(QStringLiteral("<td rowspan=\"3\">a</td><td>b</td><td>c</td><td>x</td>"),
                                    QStringLiteral("<td>f</td>"),
                                    QStringLiteral("<tr><td>g</td><td>h</td><td>k</td></tr>"
                                                   "<tr><td>i</td><td>j</td><td>l</td><td>m</td></tr>"));
         }},
        {"a cell of the row above spanning two columns and three rows after its cell",
         [] {
             return RowTooLongUnder(
                 QStringLiteral("<td>a</td><td>b</td><td colspan=\"2\" rowspan=\"3\">c</td><td>x</td>"),
                 QStringLiteral("<td>f</td>"),
                 QStringLiteral("<tr><td>g</td><td>h</td><td>k</td></tr>"
                                "<tr><td>i</td><td>j</td><td>l</td><td>m</td><td>n</td></tr>"));
         }},
    };
}

// The tables of `document` in the page's order (those inside a cell after
// its table's row): each one's rows and columns, then each cell where it
// begins, with its spans, how many words it holds and the first and the
// last of them.
void AddTablesOf(QTextFrame* frame, QStringList& tables)
{
    static const QRegularExpression apart(QStringLiteral("[\\s\\x{2028}\\x{2029}\\x{fdd0}\\x{fdd1}]+"));
    for (QTextFrame* child : frame->childFrames()) {
        const auto* table = qobject_cast<QTextTable*>(child);
        if (!table) {
            AddTablesOf(child, tables);
            continue;
        }
        tables.append(QStringLiteral("table of %1 rows, %2 columns").arg(table->rows()).arg(table->columns()));
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() != row || cell.column() != column) {
                    continue;
                }
                QTextCursor content = cell.firstCursorPosition();
                content.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                const QStringList words = content.selectedText().split(apart, Qt::SkipEmptyParts);
                tables.append(QStringLiteral("cell %1,%2 of %3 by %4: %5 words, %6 to %7")
                                  .arg(row)
                                  .arg(column)
                                  .arg(cell.rowSpan())
                                  .arg(cell.columnSpan())
                                  .arg(words.size())
                                  .arg(words.value(0), words.value(words.size() - 1)));
            }
        }
        AddTablesOf(child, tables);
    }
}

QStringList TablesOf(const QTextDocument& document)
{
    QStringList tables;
    AddTablesOf(document.rootFrame(), tables);
    return tables;
}

// The items of the lists of `document`, in the page's order: each one's
// first word, its number in its list, and that list's items and style.
QStringList ListsOf(const QTextDocument& document)
{
    QStringList lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        if (list && list->itemNumber(block) >= 0) {
            lists.append(QStringLiteral("%1: item %2 of %3, style %4")
                             .arg(WordsOf(block.text()).value(0))
                             .arg(list->itemNumber(block))
                             .arg(list->count())
                             .arg(list->format().style()));
        }
    }
    return lists;
}

// The cell of `table` at `at`, its spans, and the rows it spans past its
// first: each cell's words, by column.
QStringList SpannedRowsOf(QTextTable& table, const QTextCursor& at)
{
    const QTextTableCell cell = table.cellAt(at);
    QStringList rows(QStringLiteral("cell of %1 by %2").arg(cell.rowSpan()).arg(cell.columnSpan()));
    for (int row = cell.row() + 1; row < cell.row() + cell.rowSpan(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell each = table.cellAt(row, column);
            if (each == cell || each.row() != row || each.column() != column) {
                continue;
            }
            QTextCursor content = each.firstCursorPosition();
            content.setPosition(each.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            rows.append(QStringLiteral("%1,%2: %3").arg(row - cell.row()).arg(column).arg(content.selectedText()));
        }
    }
    return rows;
}

// How many rows past the row of the cell at `at` the cells of `table` that
// stand in that row reach.
int ReachBelow(QTextTable& table, const QTextCursor& at)
{
    const int from = table.cellAt(at).row();
    int reach = 0;
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell each = table.cellAt(from, column);
        reach = std::max(reach, each.row() + each.rowSpan() - 1 - from);
    }
    return reach;
}

// The cells of `table` that begin in the `rows` rows past that of the cell
// at `at`, row by row: each one's row past it, its column, its spans and
// its words.
QStringList CellsBelow(QTextTable& table, const QTextCursor& at, int rows)
{
    const int from = table.cellAt(at).row();
    QStringList cells;
    for (int row = from + 1; row <= from + rows && row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell each = table.cellAt(row, column);
            if (each.row() != row || each.column() != column) {
                continue;
            }
            QTextCursor content = each.firstCursorPosition();
            content.setPosition(each.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            cells.append(QStringLiteral("%1,%2 of %3 by %4: %5")
                             .arg(row - from)
                             .arg(column)
                             .arg(each.rowSpan())
                             .arg(each.columnSpan())
                             .arg(content.selectedText()));
        }
    }
    return cells;
}

// The words of what left by `way`, read by the toolkit into `read`, are
// `words`: those of the document read of the HTML for an export to HTML.
void ExpectWordsLeft(const Left& left, Way way, const QStringList& words, TextDocument& read)
{
    read.setHtml(left.html);
    const QStringList leftWords = WordsOf(way == Way::ExportHtml ? read.toPlainText() : left.text);
    EXPECT_TRUE(leftWords == words) << FirstDifference(words, leftWords);
}

// The documents that a print or an export to PDF, and an export to
// OpenDocument text, write of the whole page `shown` shows.
std::vector<std::pair<const char*, std::unique_ptr<QTextDocument>>> WrittenOfWholePage(ShownBody& shown)
{
    QTextCursor all(shown.widget().document());
    all.select(QTextCursor::Document);
    std::vector<std::pair<const char*, std::unique_ptr<QTextDocument>>> written;
    for (const char* format : {"pdf", "ODF"}) {
        written.emplace_back(format, LeavingText(all).document(format));
    }
    return written;
}

class LeavingCutRowTest : public ::testing::TestWithParam<Shape>
{};

TEST_P(LeavingCutRowTest, WhatLeavesHoldsTheTablesAndWordsAsStored)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString html = GetParam().html();
    TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
    stored.setHtml(BoundedBody(html, Purpose::Editing).html());
    const QStringList words = WordsOf(stored.toPlainText());
    const QStringList storedTables = TablesOf(stored);
    const QStringList storedLists = ListsOf(stored);
    QTextCursor storedAll(&stored);
    storedAll.select(QTextCursor::Document);
    const QString storedText = QTextDocumentFragment(storedAll).toPlainText();
    ShownBody shown(Window::Reader, html);
    // The display lays the row out in parts: the words after the cut stand
    // in a table after the one the row begins in.
    const QTextDocument* page = shown.widget().document();
    const QTextCursor rowStart = page->find(QStringLiteral("d"), 0, QTextDocument::FindWholeWords);
    const QTextCursor cut = page->find(QStringLiteral("end"), 0, QTextDocument::FindWholeWords);
    ASSERT_TRUE(rowStart.currentTable() != nullptr && !cut.isNull());
    ASSERT_TRUE(cut.currentFrame() != rowStart.currentFrame()) << "the display cut no table in the row";
    ASSERT_TRUE(cut.currentTable() != nullptr) << "the words after the cut stand after the table";
    // The page keeps the stored grid: the cell the words after the cut stand
    // in spans as stored, the rows it spans beside it, cell by cell.
    const QTextCursor storedCut = stored.find(QStringLiteral("end"), 0, QTextDocument::FindWholeWords);
    ASSERT_TRUE(storedCut.currentTable() != nullptr);
    EXPECT_TRUE(SpannedRowsOf(*cut.currentTable(), cut) == SpannedRowsOf(*storedCut.currentTable(), storedCut))
        << FirstDifference(SpannedRowsOf(*storedCut.currentTable(), storedCut),
                           SpannedRowsOf(*cut.currentTable(), cut));
    // And the rows that the cells of its row reach hold their cells in the
    // stored columns.
    const int reach = ReachBelow(*storedCut.currentTable(), storedCut);
    const QStringList storedBelow = CellsBelow(*storedCut.currentTable(), storedCut, reach);
    const QStringList shownBelow = CellsBelow(*cut.currentTable(), cut, reach);
    EXPECT_TRUE(shownBelow == storedBelow) << FirstDifference(storedBelow, shownBelow);
    for (const auto& way : LeavingWays) {
        SCOPED_TRACE(way.name);
        const Left left = shown.leaving(way.way, folder);
        TextDocument read(nullptr, TextDocument::Use::ParsedOnly);
        ExpectWordsLeft(left, way.way, words, read);
        // The lines too, where the cut falls between the tables' cells.
        const QString text = way.way == Way::ExportText ? stored.toPlainText() : storedText;
        if (way.way != Way::ExportHtml) {
            EXPECT_TRUE(left.text == text) << TextDifference(text, left.text);
        }
        if (way.way != Way::ExportText) {
            const QStringList tables = TablesOf(read);
            EXPECT_TRUE(tables == storedTables) << FirstDifference(storedTables, tables);
            const QStringList lists = ListsOf(read);
            EXPECT_TRUE(lists == storedLists) << FirstDifference(storedLists, lists);
        }
    }
    for (const auto& [format, written] : WrittenOfWholePage(shown)) {
        SCOPED_TRACE(format);
        const QStringList writtenWords = WordsOf(written->toPlainText());
        EXPECT_TRUE(writtenWords == words) << FirstDifference(words, writtenWords);
        const QStringList tables = TablesOf(*written);
        EXPECT_TRUE(tables == storedTables) << FirstDifference(storedTables, tables);
    }
}

INSTANTIATE_TEST_SUITE_P(CutRows, LeavingCutRowTest, ::testing::ValuesIn(CutRowShapes()), ShapeName);

// A table of two columns whose first cell spans `rows` rows, a cell of
// words beside it in each, then rows of two cells: the display cuts a table
// after its 500th cell, but not in a row that a cell from above reaches
// into, up to its 1,000th; past that it cuts there too, and the cell from
// above ends with its table.
QString SpanOverRows(int rows)
{
    QString html =
        QStringLiteral("<table border=\"1\"><tr><td rowspan=\"%1\">tall one <b>two</b></td><td>b0</td></tr>").arg(rows);
    for (int row = 1; row < rows; ++row) {
        html += QStringLiteral("<tr><td>b%1</td></tr>").arg(row);
    }
    return html + UnitsOf("<tr><td>c%1</td><td>d%1</td></tr>", 300) + QStringLiteral("</table><p>after</p>");
}

class LeavingSpanCutTest : public ::testing::TestWithParam<int>
{};

// Every word leaves every road in its order in the stored body, wherever
// the display cuts a table that a cell spans rows of.
TEST_P(LeavingSpanCutTest, EveryWordLeavesInItsStoredOrder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString html = SpanOverRows(GetParam());
    TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
    stored.setHtml(BoundedBody(html, Purpose::Editing).html());
    const QStringList words = WordsOf(stored.toPlainText());
    for (const Window window : {Window::Reader, Window::ReadOnlyDocument}) {
        SCOPED_TRACE(window == Window::Reader ? "reader" : "read-only document");
        ShownBody shown(window, html);
        ASSERT_GT(shown.widget().document()->rootFrame()->childFrames().size(), 1) << "the display cut no table";
        for (const auto& way : LeavingWays) {
            SCOPED_TRACE(way.name);
            TextDocument read(nullptr, TextDocument::Use::ParsedOnly);
            ExpectWordsLeft(shown.leaving(way.way, folder), way.way, words, read);
        }
        for (const auto& [format, written] : WrittenOfWholePage(shown)) {
            SCOPED_TRACE(format);
            const QStringList writtenWords = WordsOf(written->toPlainText());
            EXPECT_TRUE(writtenWords == words) << FirstDifference(words, writtenWords);
        }
    }
}

// Spans that end before the 500th cell, that reach past it and end before
// the 1,000th, and that reach past the 1,000th.
INSTANTIATE_TEST_SUITE_P(Spans, LeavingSpanCutTest, ::testing::Values(200, 400, 600, 900));

// A page shown as its plain text leaves as the fragment the toolkit makes of
// the text; its plain text is written without making the fragment.
TEST(LeavingPlainTextTest, LeavesAsTheToolkitsFragmentOfTheText)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("one line"),
        QStringLiteral("\n"),
        QStringLiteral("a\nb\n"),
        QStringLiteral("a\r\nb\rc\r\r\n\n"),
        QStringLiteral("\r"),
        QStringLiteral("a\u2029b\u2028c"),
        QStringLiteral("a\uFDD0b\uFDD1c"),
        QStringLiteral("no\u00A0break\ttab \u200B\U0001F600 <b>&amp;</b>"),
        QStringLiteral("  spaces  \n\n  \n"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QTextDocumentFragment made = QTextDocumentFragment::fromPlainText(text);
        LeavingText leaving(text);
        EXPECT_EQ(leaving.isEmpty(), made.isEmpty());
        EXPECT_TRUE(leaving.plainText() == made.toPlainText())
            << TextDifference(made.toPlainText(), leaving.plainText());
        EXPECT_TRUE(FragmentHtml(leaving.fragment()) == FragmentHtml(made));
        EXPECT_TRUE(LeavingText::PlainTextOf(text) == made.toPlainText());
    }
}

// The shapes whose lists the display cuts, which leave joined again.
std::vector<Shape> CutListShapes()
{
    std::vector<Shape> shapes = {
        {"a long numbered list",
         [] { return QStringLiteral("<ol>") + UnitsOf("<li>item %1</li>", 1200) + QStringLiteral("</ol>"); }},
        {"a long lettered list",
         [] {
             return QStringLiteral("<ol type=\"a\">") + UnitsOf("<li>item %1</li>", 600)
                    + QStringLiteral("</ol><p>after</p>");
         }},
        {"a long bullet list",
         [] { return QStringLiteral("<ul>") + UnitsOf("<li>item %1</li>", 600) + QStringLiteral("</ul>"); }},
        {"a list starting elsewhere",
         [] {
             return QStringLiteral("<ol start=\"5\">") + UnitsOf("<li>item %1</li>", 600) + QStringLiteral("</ol>");
         }},
        {"a long list in an item",
         [] {
             return QStringLiteral("<ol><li>outer<ol>") + UnitsOf("<li>item %1</li>", 1100)
                    + QStringLiteral("</ol></li><li>next</li></ol>");
         }},
        {"items holding lists",
         [] {
             return QStringLiteral("<ol>") + UnitsOf("<li>item %1<ul><li>under %1</li></ul></li>", 600)
                    + QStringLiteral("</ol><p>after</p>");
         }},
        {"a long list of directed and aligned items",
         [] {
             return QStringLiteral("<ol>")
                    + UnitsOf("<li dir=\"rtl\" align=\"right\">item %1</li><li align=\"left\">x</li>", 300)
                    + QStringLiteral("</ol>");
         }},
        {"a long list of small and large words",
         [] {
             return QStringLiteral("<ul>")
                    + UnitsOf("<li><font size=\"1\">item %1</font> <font size=\"7\">big</font></li>", 600)
                    + QStringLiteral("</ul>");
         }},
        {"two lists",
         [] {
             return QStringLiteral("<ol>") + UnitsOf("<li>item %1</li>", 700) + QStringLiteral("</ol><ul>")
                    + UnitsOf("<li>bullet %1</li>", 700) + QStringLiteral("</ul>");
         }},
        // Every 50th item begins with a rule, the toolkit's writer ending no
        // list after one: where a copy of the page keeps a list in parts of
        // 50 items, none ends with a rule.
        {"a long list whose every 50th item a rule begins",
         [] {
             return QStringLiteral("<ol>")
                    + (UnitsOf("<li>item %1</li>", 49) + QStringLiteral("<li><hr> rule</li>")).repeated(12)
                    + QStringLiteral("</ol><p>after</p>");
         }},
    };
    // Long enough for the display to cut their lists.
    AddFamilies(shapes, 32 * 1024, QStringLiteral("list"));
    return shapes;
}

// The OpenDocument text `zip` without the times its entries were written at.
QByteArray WithoutTimes(QByteArray zip)
{
    const auto u16 = [&zip](qsizetype at) {
        return static_cast<qsizetype>(static_cast<uchar>(zip.at(at)) | static_cast<uchar>(zip.at(at + 1)) << 8);
    };
    const auto u32 = [&u16](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    qsizetype at = 0;
    while (at + 30 <= zip.size() && u32(at) == 0x04034b50) {
        // No sizes after the data: they stand in the header.
        if (u16(at + 6) & 8) {
            return QByteArray();
        }
        zip.replace(at + 10, 4, QByteArray(4, '\0'));
        at += 30 + u16(at + 26) + u16(at + 28) + u32(at + 18);
    }
    while (at + 46 <= zip.size() && u32(at) == 0x02014b50) {
        zip.replace(at + 12, 4, QByteArray(4, '\0'));
        at += 46 + u16(at + 28) + u16(at + 30) + u16(at + 32);
    }
    return zip;
}

class LeavingBodyListsTest : public ::testing::TestWithParam<Shape>
{};

// The HTML and the OpenDocument text are written without a document that
// holds a cut list joined; they are what the toolkit writes of that document.
TEST_P(LeavingBodyListsTest, TheFormsWrittenAreThoseOfTheDocumentWithItsListsJoined)
{
    ShownBody shown(Window::Reader, GetParam().html());
    QTextCursor all(shown.widget().document());
    all.select(QTextCursor::Document);
    QSet<const QTextList*> shownLists;
    for (QTextBlock block = all.document()->begin(); block.isValid(); block = block.next()) {
        shownLists.insert(block.textList());
    }
    LeavingText written(all);
    LeavingText joined(all);
    // Made, the fragment holds the lists joined, and the forms are written of
    // it as the toolkit writes it.
    const QTextDocumentFragment& fragment = joined.fragment();
    QSet<const QTextList*> lists;
    TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
    QTextCursor(&document).insertFragment(fragment);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lists.insert(block.textList());
    }
    if (GetParam().name.rfind("family ", 0) != 0) {
        ASSERT_LT(lists.size(), shownLists.size()) << "the display cut no list";
    }

    const QString html = written.html();
    const QString expected = joined.html();
    EXPECT_TRUE(html == expected) << TextDifference(expected, html);
    // The OpenDocument text is written of a document whose lists do not
    // keep their items, made of what was taken: it holds every block, run,
    // list, table, cell and frame, with every property, that the toolkit's
    // copy holds with its marks undone and its cut lists joined (its formats
    // are numbered otherwise, so its bytes differ). The toolkit writes that
    // copy as it writes the same copy whose lists keep their items, byte for
    // byte, which holds what the fragment holds (compared by its HTML).
    const std::unique_ptr<QTextDocument> toWrite = written.document("ODF");
    QBuffer writtenOdf;
    ASSERT_TRUE(QTextDocumentWriter(&writtenOdf, "ODF").write(toWrite.get()));
    ASSERT_FALSE(writtenOdf.data().isEmpty());
    TextDocument undone(nullptr, TextDocument::Use::ParsedOnly);
    QTextCursor(&undone).insertFragment(QTextDocumentFragment(all));
    std::vector<ListGoingOn> goingOn;
    displaymarks::Undo(undone, &goingOn);
    displaymarks::JoinLists(undone, goingOn);
    ItemlessListsDocument itemless;
    QTextCursor(&itemless).insertFragment(QTextDocumentFragment(all));
    std::vector<ListGoingOn> itemlessGoingOn;
    displaymarks::Undo(itemless, &itemlessGoingOn);
    displaymarks::JoinLists(itemless, itemlessGoingOn);
    const QStringList expectedOdf = documentsignature::LeavingSignature(itemless);
    const QStringList odf = documentsignature::LeavingSignature(*toWrite);
    EXPECT_TRUE(odf == expectedOdf) << documentsignature::FirstLineApart(expectedOdf, odf);
    QBuffer buffer;
    ASSERT_TRUE(QTextDocumentWriter(&buffer, "ODF").write(&undone));
    QBuffer itemlessOdf;
    ASSERT_TRUE(QTextDocumentWriter(&itemlessOdf, "ODF").write(&itemless));
    EXPECT_TRUE(WithoutTimes(itemlessOdf.data()) == WithoutTimes(buffer.data()));
    EXPECT_FALSE(WithoutTimes(buffer.data()).isEmpty());
    EXPECT_TRUE(FragmentHtml(QTextDocumentFragment(&undone)) == FragmentHtml(fragment));
    EXPECT_TRUE(written.plainText() == joined.plainText());
}

INSTANTIATE_TEST_SUITE_P(CutLists, LeavingBodyListsTest, ::testing::ValuesIn(CutListShapes()), ShapeName);

// A list of items that hold lists of their own, cut by the display between
// two of them, leaves as one list: each item numbered by its place in it,
// each inner list under its item.
TEST(LeavingBodyJoinedListTest, AJoinedListKeepsItsNumberingAndNestingOverACut)
{
    const QString body = QStringLiteral("<ol>") + UnitsOf("<li>item %1<ul><li>under %1</li></ul></li>", 600)
                         + QStringLiteral("</ol><p>after</p>");
    ShownBody shown(Window::Reader, body);
    QTextCursor all(shown.widget().document());
    all.select(QTextCursor::Document);
    const QString html = LeavingText(all).html();
    // One ordered list, begun once.
    EXPECT_EQ(html.count(QLatin1String("<ol ")), 1);
    EXPECT_EQ(html.count(QLatin1String("</ol>")), 1);
    EXPECT_EQ(html.count(QLatin1String("<ul ")), 600);

    TextDocument read(nullptr, TextDocument::Use::ParsedOnly);
    read.setHtml(html);
    const QTextList* outer = nullptr;
    int items = 0;
    int inner = 0;
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        if (!list) {
            continue;
        }
        if (block.text().startsWith(QLatin1String("item "))) {
            outer = outer ? outer : list;
            EXPECT_EQ(list, outer) << block.text().toStdString();
            EXPECT_EQ(list->format().style(), QTextListFormat::ListDecimal);
            EXPECT_EQ(block.text(), QStringLiteral("item %1").arg(items));
            EXPECT_EQ(list->itemNumber(block), items);
            ++items;
        } else {
            EXPECT_EQ(block.text(), QStringLiteral("under %1").arg(items - 1));
            EXPECT_GT(list->format().indent(), outer ? outer->format().indent() : 0);
            EXPECT_EQ(list->count(), 1);
            ++inner;
        }
    }
    EXPECT_EQ(items, 600);
    EXPECT_EQ(inner, 600);
}

}  // namespace

namespace {

// A selection that begins and ends inside words on either side of where the
// display cut a list, a table or a block leaves as the same selection of the
// stored body: its plain text, read from the page shown, is that of the
// fragment with the marks undone, and so is its HTML.
TEST(LeavingBodyPartTest, APartAcrossACutLeavesAsTheStoredBody)
{
    const struct
    {
        const char* name;
        QString html;
        const char* from;
        // Letters of `from` left out.
        int into;
        const char* to;
    } cases[] = {
        {"a cut list", QStringLiteral("<ol>") + UnitsOf("<li>item %1</li>", 1200) + QStringLiteral("</ol>"), "item 497",
         1, "item 503"},
        {"a cut list to its end", QStringLiteral("<ol>") + UnitsOf("<li>item %1</li>", 1200) + QStringLiteral("</ol>"),
         "item 499", 1, "item 1199"},
        {"a cut list from an item's start",
         QStringLiteral("<ol>") + UnitsOf("<li>item %1</li>", 1200) + QStringLiteral("</ol>"), "item 498", 0,
         "item 501"},
        {"a cut bullet list", QStringLiteral("<ul>") + UnitsOf("<li>item %1</li>", 600) + QStringLiteral("</ul>"),
         "item 2", 1, "item 555"},
        {"a cut table",
         QStringLiteral("<table border=\"1\">") + UnitsOf("<tr><td>a%1</td><td><b>b%1</b></td></tr>", 600)
             + QStringLiteral("</table><p>after</p>"),
         "b100", 1, "after"},
        {"a cut block", QStringLiteral("<p>") + UnitsOf("word%1 ", 4000) + QStringLiteral("</p><p>next</p>"), "word1",
         1, "next"},
        {"a long token", QStringLiteral("<p>key ") + QString(3000, QLatin1Char('k')) + QStringLiteral(" end</p>"),
         "key", 1, "end"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ShownBody shown(Window::Reader, each.html);
        QTextDocument* page = shown.widget().document();
        const QTextCursor from = page->find(QString::fromLatin1(each.from));
        const QTextCursor to = page->find(QString::fromLatin1(each.to));
        ASSERT_FALSE(from.isNull());
        ASSERT_FALSE(to.isNull());
        // To the last letter but one of `to`.
        QTextCursor part(page);
        part.setPosition(from.selectionStart() + each.into);
        part.setPosition(to.selectionEnd() - 1, QTextCursor::KeepAnchor);
        ASSERT_TRUE(displaymarks::Holds(part));
        LeavingText read(part);
        LeavingText made(part);
        const QTextDocumentFragment& fragment = made.fragment();
        EXPECT_TRUE(read.plainText() == fragment.toPlainText())
            << TextDifference(fragment.toPlainText(), read.plainText());
        const QString expected = made.html();
        const QString html = read.html();
        EXPECT_TRUE(html == expected) << TextDifference(expected, html);
    }
}

}  // namespace

namespace {

// A part of a page from inside the word `from` to inside the word `to`.
struct WordsPartOf
{
    const char* from;
    const char* to;
};

// Each of `parts` of `html` shown in every reading window leaves it by every
// road of a selection as the same part of the stored body
// (ExpectWordsPartLeavesByEveryRoad).
template <std::size_t Count>
void ExpectWordsPartsLeaveAsStored(const QString& html, const WordsPartOf (&parts)[Count])
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
    stored.setHtml(BoundedBody(html, Purpose::Editing).html());
    for (const Window window : {Window::Reader, Window::ReadOnlyDocument}) {
        SCOPED_TRACE(window == Window::Reader ? "reader" : "read-only document");
        ShownBody shown(window, html);
        for (const WordsPartOf& each : parts) {
            shownbody::ExpectWordsPartLeavesByEveryRoad(shown, stored, each.from, each.to, folder,
                                                        {Way::Copy, Way::Drag, Way::MouseSelection});
        }
    }
}

// A selection that begins past the words where the display first left out
// their font sizes (past the page's height), inside a run of them or after
// it, leaves by every road of a selection as the same selection of the
// stored body, with the sizes as stored: those in force where it begins are
// the last mark of sizes' before it. Sizes in keywords (which the display
// keeps whole: they set no length) leave as stored too.
TEST(LeavingBodySizesPartTest, APartBegunPastTheFirstWordsLeftOutLeavesTheStoredSizes)
{
    const QString html = leavingcompare::UpToThePagesHeight() + QStringLiteral("<p><span style=\"font-size:96px\">")
                         + UnitsOf("px%1 ", 40) + QStringLiteral("<b>bold</b> ") + UnitsOf("pxb%1 ", 40)
                         + QStringLiteral("<span style=\"font-size:50px\">own</span> ") + UnitsOf("pxc%1 ", 40)
                         + QStringLiteral("</span></p><p><span style=\"font-size:40pt\">") + UnitsOf("pt%1 ", 40)
                         + QStringLiteral("</span> plain words</p><p><font size=\"7\">") + UnitsOf("fs%1 ", 40)
                         + QStringLiteral("</font></p><p><span style=\"font-size:x-large\">") + UnitsOf("kw%1 ", 40)
                         + QStringLiteral("</span></p><p><span style=\"font: xx-large serif\">") + UnitsOf("sh%1 ", 40)
                         + QStringLiteral("</span></p><p>after</p>");
    const WordsPartOf parts[] = {
        {"px20", "px30"},  {"bold", "pxb10"}, {"own", "pxc10"}, {"pxc30", "pt10"},
        {"pt20", "plain"}, {"fs20", "fs30"},  {"kw20", "kw30"}, {"sh20", "after"},
    };
    ExpectWordsPartsLeaveAsStored(html, parts);
}

}  // namespace

namespace {

// A selection that begins inside a table past its first cell (which holds
// the words the display marks the table's heights and borders on) leaves
// by every road of a selection as the same selection of the stored body:
// the cells from a later row, from a later cell of a row, of a table inside
// a cell, from a cell that holds a table (one or two deep) to a cell of the
// table around it, and from a cell to the words after the table, which the
// toolkit takes with the whole table.
TEST(LeavingTablePartTest, APartBegunInsideATableLeavesItsStoredFrames)
{
    const QString html =
        leavingcompare::UpToThePagesHeight() + leavingcompare::TablesBorderedPastThePagesHeight()
        + QStringLiteral("<table border=\"1\" cellpadding=\"8\" cellspacing=\"6\" height=\"300\" "
                         "style=\"height:200px; padding:5px; margin-top:12px; margin-bottom:9px\"><tr><td "
                         "height=\"60\" style=\"padding:7px\">hone</td><td>htwo</td></tr><tr><td "
                         "style=\"padding:2px\">hthree</td><td>hfour</td></tr><tr><td>hfive</td><td>hsix</td></tr>"
                         "</table><p>afterwords</p>"
                         "<table border=\"2\" cellpadding=\"6\" cellspacing=\"3\" height=\"240\" "
                         "style=\"padding:4px; margin-top:8px\"><tr><td>sideone</td><td>sidetwo</td></tr><tr><td>"
                         "<table border=\"5\" cellpadding=\"4\" style=\"height:90px\"><tr><td>nestone</td><td>"
                         "nesttwo</td></tr><tr><td><table border=\"1\" cellspacing=\"9\" style=\"padding:3px\">"
                         "<tr><td>deepone</td><td>deeptwo</td></tr><tr><td>deepthree</td><td>deepfour</td></tr>"
                         "</table></td><td>nestfour</td></tr></table></td><td>sidefour</td></tr><tr><td>lead<table "
                         "border=\"3\" cellspacing=\"5\"><tr><td>ledone</td><td>ledtwo</td></tr></table></td><td>"
                         "sidesix</td></tr><tr><td><table border=\"4\" cellpadding=\"7\"><tr><td>tailone</td>"
                         "</tr></table>tailwords</td><td>sideeight</td></tr></table>"
                         "<p>endwords</p>"
                         "<table border=\"6\" cellpadding=\"5\" cellspacing=\"4\" style=\"padding:2px; "
                         "margin-top:7px\"><tr><td><table border=\"2\" cellpadding=\"3\"><tr><td>onlyone</td><td>"
                         "onlytwo</td></tr></table></td><td><table cellspacing=\"8\" border=\"1\"><tr><td><table "
                         "border=\"3\"><tr><td>onlythree</td></tr></table></td><td>onlymid</td></tr></table></td></tr>"
                         "<tr><td>onlyfour</td><td>onlyfive</td></tr></table><p>lastwords</p>");
    const WordsPartOf parts[] = {
        {"cellfour", "cellnine"},
        {"cellfive", "cellsix"},
        {"cellsix", "bordered"},
        {"innerthree", "innerfour"},
        {"outertwo", "outerthree"},
        {"innertwo", "outerthree"},
        {"hthree", "hsix"},
        {"hfour", "hfive"},
        {"hsix", "afterwords"},
        // From a cell that holds a table, one or two deep, to a cell of a
        // table around it, the table's marks before the part.
        {"nestone", "sidefour"},
        {"nesttwo", "sidefour"},
        {"deepone", "sidefour"},
        {"deepfour", "nestfour"},
        {"deeptwo", "sidesix"},
        {"lead", "sidesix"},
        {"ledtwo", "sidesix"},
        {"tailone", "sideeight"},
        {"tailwords", "sideeight"},
        {"sidetwo", "sidefour"},
        {"deepone", "deepfour"},
        {"deepfour", "endwords"},
        // Tables whose first cells hold tables alone, one two deep: their
        // marks stand in their first cell, before the table there.
        {"onlyone", "onlythree"},
        {"onlytwo", "onlythree"},
        {"onlythree", "onlyfive"},
        {"onlyone", "onlyfour"},
        {"onlytwo", "lastwords"},
        {"onlythree", "onlymid"},
    };
    ExpectWordsPartsLeaveAsStored(html, parts);
}

}  // namespace

namespace {

// A block that stands inside a list item where a step of the display cuts
// the list leaves as the stored body: the display closes the list there
// and opens it again, and what leaves joins it again as the toolkit reads
// the list whole. Every block kind the intake keeps or writes, at every
// place in its item, with the cut before it, inside it and after it, in a
// list of bullets and a numbered one.
struct ItemBlockKind
{
    const char* name;
    // The block; its words "blockone" and "blocktwo" begin its first and
    // last blocks (where it holds several), between which a cut falls
    // inside it.
    const char* html;
};

constexpr ItemBlockKind ItemBlockKinds[] = {
    {"p", "<p>blockone\u2029middle\u2029blocktwo</p>"},
    {"div", "<div><p>blockone</p><p>middle</p><p>blocktwo</p></div>"},
    {"blockquote", "<blockquote><p>blockone</p><p>middle</p><p>blocktwo</p></blockquote>"},
    {"pre", "<pre>blockone\nmiddle\nblocktwo</pre>"},
    {"h1", "<h1>blockone\u2029middle\u2029blocktwo</h1>"},
    {"h2", "<h2>blockone\u2029middle\u2029blocktwo</h2>"},
    {"h3", "<h3>blockone\u2029middle\u2029blocktwo</h3>"},
    {"h4", "<h4>blockone\u2029middle\u2029blocktwo</h4>"},
    {"h5", "<h5>blockone\u2029middle\u2029blocktwo</h5>"},
    {"h6", "<h6>blockone\u2029middle\u2029blocktwo</h6>"},
    {"dl", "<dl><dt>blockone</dt><dd>middle</dd><dd>blocktwo</dd></dl>"},
    {"hr", "<hr>"},
    // A cut between the two falls right after a rule, which begins the item
    // where the rules do.
    {"rules", "<hr><hr>"},
    {"table", "<table border=\"1\"><tr><td>blockone</td><td>blocktwo</td></tr></table>"},
    {"nested list", "<ul><li>blockone</li><li>middle</li><li>blocktwo</li></ul>"},
    {"center", "<center><p>blockone</p><p>middle</p><p>blocktwo</p></center>"},
    {"section", "<section><p>blockone</p><p>middle</p><p>blocktwo</p></section>"},
};

// Where the block stands in its item: `%1` for it.
constexpr struct
{
    const char* name;
    const char* item;
} ItemBlockPlaces[] = {
    {"first", "<li>%1 omega</li>"},
    {"middle", "<li>alpha %1 omega</li>"},
    {"last", "<li>alpha %1</li>"},
    {"alone", "<li>%1</li>"},
};

constexpr const char* ItemBlockLists[] = {"ul", "ol"};

struct ItemBlockCase
{
    std::size_t kind;
    std::size_t place;
    std::size_t list;
};

std::vector<ItemBlockCase> ItemBlockCases()
{
    std::vector<ItemBlockCase> cases;
    for (std::size_t kind = 0; kind < std::size(ItemBlockKinds); ++kind) {
        for (std::size_t place = 0; place < std::size(ItemBlockPlaces); ++place) {
            for (std::size_t list = 0; list < std::size(ItemBlockLists); ++list) {
                cases.push_back({kind, place, list});
            }
        }
    }
    return cases;
}

// The body of a case with `items` items before the block's: paragraphs
// first, so that the step's cut (after MaximumStepBlocks blocks) falls in
// the list before it is long enough to be cut for its items.
QString ItemBlockBody(const ItemBlockCase& each, int items)
{
    const QString list = QLatin1String(ItemBlockLists[each.list]);
    return UnitsOf("<p>para%1</p>", 200) + QStringLiteral("<%1>").arg(list) + UnitsOf("<li>filler%1</li>", items)
           + QString::fromLatin1(ItemBlockPlaces[each.place].item)
                 .arg(QString::fromUtf8(ItemBlockKinds[each.kind].html))
           + QStringLiteral("<li>next</li></%1><p>after</p>").arg(list);
}

enum class CutAt
{
    Before,
    Inside,
    After,
};

// Where the step's cut of `page`, a Reading form, falls about the block,
// if it falls in the block's item; before the item itself when the block
// `beginsItem` (the toolkit reads the two as one block).
std::optional<CutAt> WhereCutFalls(const richtextintake::BoundedPage& page, bool beginsItem)
{
    for (const auto& [piece, offset] : page.blockCuts) {
        const QString& written = page.pieces.at(piece);
        const qsizetype item = written.lastIndexOf(QLatin1String("filler"));
        const qsizetype next = written.indexOf(QLatin1String(">next<"));
        qsizetype one = written.indexOf(QLatin1String("blockone"));
        qsizetype two = written.indexOf(QLatin1String("blocktwo"));
        if (one < 0) {
            one = written.indexOf(QLatin1String("<hr"));
            two = next >= 0 ? written.lastIndexOf(QLatin1String("<hr"), next) : one;
        }
        // Past the start tag of the block's item: a cut between two items
        // cuts no item.
        const qsizetype fillerEnd = written.indexOf(QLatin1String("</li>"), item);
        const qsizetype itemStart = beginsItem ? fillerEnd : written.indexOf(QLatin1String("<li"), fillerEnd);
        if (item < 0 || itemStart < 0 || offset <= itemStart || offset >= next) {
            continue;
        }
        return offset <= one ? CutAt::Before : offset <= two ? CutAt::Inside : CutAt::After;
    }
    return std::nullopt;
}

class LeavingItemBlockTest : public ::testing::TestWithParam<ItemBlockCase>
{};

TEST_P(LeavingItemBlockTest, ABlockInAnItemPastAStepsCutLeavesAsStored)
{
    // The bodies whose cut falls before, inside and after the block: of
    // each, the one of the fewest items.
    struct Body
    {
        CutAt cut;
        int items;
        QString html;
        richtextintake::BoundedPage page;
    };
    std::vector<Body> bodies;
    const std::string place = ItemBlockPlaces[GetParam().place].name;
    const bool beginsItem = place == "first" || place == "alone";
    const std::string kind = ItemBlockKinds[GetParam().kind].name;
    const auto cutAbout = [beginsItem](int items) -> std::optional<Body> {
        QString html = ItemBlockBody(GetParam(), items);
        richtextintake::BoundedPage page = BoundedBody(html);
        if (const std::optional<CutAt> cut = WhereCutFalls(page, beginsItem)) {
            return Body{*cut, items, std::move(html), std::move(page)};
        }
        return std::nullopt;
    };
    for (auto& [items, body] : leavingcompare::BodiesCutAbout(285, 305, cutAbout)) {
        const CutAt cut = body.cut;
        if (std::none_of(bodies.begin(), bodies.end(), [cut](const Body& one) { return one.cut == cut; })) {
            bodies.push_back(std::move(body));
        }
    }
    // No step ends inside a table, nor before one that stands in an item
    // after its first block; a rule holds no blocks (two rules, the cut
    // between them).
    const auto found = [&bodies](CutAt cut) {
        return std::any_of(bodies.begin(), bodies.end(), [cut](const Body& one) { return one.cut == cut; });
    };
    EXPECT_TRUE(found(CutAt::Before) || (kind == "table" && !beginsItem)) << "no cut falls before the block";
    EXPECT_TRUE(found(CutAt::Inside) || kind == "table" || kind == "hr") << "no cut falls inside the block";
    EXPECT_TRUE(found(CutAt::After)) << "no cut falls after the block";
    const char* const cutNames[] = {"before", "inside", "after"};
    for (const auto& [cut, items, html, bounded] : bodies) {
        SCOPED_TRACE(std::string("cut ") + cutNames[static_cast<int>(cut)]);
        ShownAndStored body(html, bounded);
        auto& [folder, stored, shown, page] = body;
        ASSERT_TRUE(folder.isValid());
        shownbody::ExpectWholeLeavesAsStored(shown, stored, folder, false);

        // From inside the last filler's word to inside "next", across the
        // cut; and, the cut inside the block, from inside the first words of
        // the block's item to inside the block's last block, across the cut
        // (taken as the toolkit's copy, a part from an item into a list
        // inside it keeps that list's items past the cut in it), in the page
        // and in the stored body.
        const auto partOf = [](QTextDocument* document, const QString& fromWord, const QString& toWord) {
            const QTextCursor from = document->find(fromWord, 0, QTextDocument::FindWholeWords);
            const QTextCursor to = document->find(toWord, 0, QTextDocument::FindWholeWords);
            QTextCursor part(document);
            if (!from.isNull() && !to.isNull()) {
                part.setPosition(from.selectionStart() + 1);
                part.setPosition(to.selectionEnd() - 1, QTextCursor::KeepAnchor);
            }
            return part;
        };
        std::vector<std::pair<QString, QString>> parts = {
            {QStringLiteral("filler%1").arg(items - 1), QStringLiteral("next")}};
        if (cut == CutAt::Inside
            && QString::fromUtf8(ItemBlockKinds[GetParam().kind].html).contains(QLatin1String("blocktwo"))) {
            parts.emplace_back(beginsItem ? QStringLiteral("blockone") : QStringLiteral("alpha"),
                               QStringLiteral("blocktwo"));
        }
        for (const auto& [fromWord, toWord] : parts) {
            SCOPED_TRACE("part from " + fromWord.toStdString() + " to " + toWord.toStdString());
            const QTextCursor storedPart = partOf(&stored, fromWord, toWord);
            const QTextCursor shownPart = partOf(page, fromWord, toWord);
            ASSERT_TRUE(storedPart.hasSelection());
            ASSERT_TRUE(shownPart.hasSelection());
            shownbody::ExpectPartLeavesAsStored(shownPart, storedPart);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKindPlaceAndCut,
                         LeavingItemBlockTest,
                         ::testing::ValuesIn(ItemBlockCases()),
                         [](const ::testing::TestParamInfo<ItemBlockCase>& info) {
                             std::string name = std::string(ItemBlockKinds[info.param.kind].name) + "_"
                                                + ItemBlockPlaces[info.param.place].name + "_"
                                                + ItemBlockLists[info.param.list];
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace

namespace {

// The seams of a step's cut, which give the blocks on either side of it the
// margins the toolkit reads of them amid their block or list, sit on the
// blocks the cut touches: a body, or a part of it, whose cut empty lines
// follow, that ends before the next item of the list the cut falls in, or
// whose cut falls where an item opens, leaves with every margin as stored,
// on the road of a selection taken in one pass and on that of the toolkit's
// copy.
TEST(LeavingSeamTest, TheBlocksACutTouchesLeaveWithTheirStoredMargins)
{
    const QString emptyLines = UnitsOf("line%1@@@", 400).replace(QLatin1Char('@'), QChar(QChar::ParagraphSeparator));
    const struct
    {
        const char* name;
        QString html;
        // The part taken, from the second letter of the one word to the
        // last letter but one of the other; all of it where none.
        const char* from;
        const char* to;
    } cases[] = {
        {"empty lines after a cut in a paragraph",
         QStringLiteral("<p>") + emptyLines + QStringLiteral("</p><p>after</p>"), nullptr, nullptr},
        {"empty lines on either side of cuts in preformatted words",
         QStringLiteral("<pre>") + UnitsOf("line%1\n\n\n", 400) + QStringLiteral("</pre><p>after</p>"), nullptr,
         nullptr},
        {"a part from an item to inside a list in it, past a cut",
         UnitsOf("<p>para%1</p>", 480) + QStringLiteral("<ol><li>outer<ol>") + UnitsOf("<li>under%1</li>", 100)
             + QStringLiteral("</ol></li><li>next</li></ol>"),
         "outer", "under40"},
        // Among the cuts, one between an item's start tag and the block that
        // begins it: the item goes after the cut, the one before keeps its
        // margins.
        {"cuts where items open, some that a block begins",
         UnitsOf("<p>para%1</p>", 100) + QStringLiteral("<ul>")
             + UnitsOf("<li style=\"margin-bottom:20px\">plain%1</li><li><div>boxed%1</div></li>", 700)
             + QStringLiteral("</ul><p>after</p>"),
         nullptr, nullptr},
        // The toolkit reads an item and the blocks that begin it as one
        // block, of the margins it computes for their tags and styles.
        {"cuts where items open that blocks of margins of their own begin",
         UnitsOf("<p>para%1</p>", 100) + QStringLiteral("<ol>")
             + UnitsOf("<li style=\"margin-top:20px\"><p style=\"margin-top:9px; margin-bottom:3px\">plain%1</p></li>"
                       "<li><div style=\"margin-bottom:7px\"><h3 style=\"margin-top:5px\">head%1</h3>"
                       "<p>more%1</p></div></li>",
                       700)
             + QStringLiteral("</ol><p>after</p>"),
         nullptr, nullptr},
        // The toolkit gives a definition list's terms and descriptions amid
        // it the margins they declare, and none else.
        {"cuts between the terms and descriptions of a definition list",
         UnitsOf("<p>para%1</p>", 100) + QStringLiteral("<dl>")
             + UnitsOf("<dt style=\"margin-top:6px\">term%1</dt><dd style=\"margin-bottom:14px\">told%1</dd>"
                       "<dd>more%1</dd>",
                       500)
             + QStringLiteral("</dl><p>after</p>"),
         nullptr, nullptr},
        {"a part from an item to a block of the item after it, past a cut",
         UnitsOf("<p>para%1</p>", 200) + QStringLiteral("<ul>") + UnitsOf("<li>filler%1</li>", 297)
             + QStringLiteral("<li>alpha <p>blockone\u2029middle\u2029blocktwo</p> omega</li><li>next</li></ul>"),
         "filler296", "blocktwo"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
        stored.setHtml(BoundedBody(each.html, Purpose::Editing).html());
        ShownBody shown(Window::Reader, each.html);
        QTextDocument* page = shown.widget().document();
        ASSERT_FALSE(BoundedBody(each.html).blockCuts.empty()) << "no step's cut";
        QTextCursor storedPart(&stored);
        QTextCursor part(page);
        if (each.from) {
            const std::optional<std::pair<int, int>> storedWords = WordsPart(stored, each.from, each.to);
            const std::optional<std::pair<int, int>> words = WordsPart(*page, each.from, each.to);
            ASSERT_TRUE(storedWords && words);
            storedPart.setPosition(storedWords->first);
            storedPart.setPosition(storedWords->second, QTextCursor::KeepAnchor);
            part.setPosition(words->first);
            part.setPosition(words->second, QTextCursor::KeepAnchor);
        } else {
            storedPart.select(QTextCursor::Document);
            part.select(QTextCursor::Document);
        }
        const QTextDocumentFragment storedFragment(storedPart);
        const QStringList storedFormats = SignatureOfHtml(FragmentHtml(storedFragment));
        LeavingText taken(part);
        EXPECT_TRUE(taken.plainText() == storedFragment.toPlainText())
            << TextDifference(storedFragment.toPlainText(), taken.plainText());
        const QStringList formats = SignatureOfHtml(taken.html());
        EXPECT_TRUE(formats == storedFormats) << "in one pass: " << FirstDifference(storedFormats, formats);
        const QStringList copied = SignatureOfHtml(LeavingText(part, LeavingText::Taken::AsTheToolkitsCopy).html());
        EXPECT_TRUE(copied == storedFormats) << "the toolkit's copy: " << FirstDifference(storedFormats, copied);
    }
}

}  // namespace

namespace {

// A block that stands in a definition list's term or description, or in a
// list item, where a step of the display cuts before it, inside it or right
// after it, leaves as the stored body by every road: every kind of block
// that may stand there, with words and empty (the toolkit, reading the body
// at once, lets the block after an empty one take its place), and a term,
// description or item that holds nothing.
struct HeldBlockKind
{
    const char* name;
    // With words: "blockone" and "blocktwo" begin its first and last blocks.
    const char* html;
    const char* empty;
};

constexpr HeldBlockKind HeldBlockKinds[] = {
    {"p", "<p>blockone\u2029middle\u2029blocktwo</p>", "<p></p>"},
    {"div", "<div><p>blockone</p><p>blocktwo</p></div>", "<div></div>"},
    {"h1", "<h1>blockone\u2029blocktwo</h1>", "<h1></h1>"},
    {"h2", "<h2>blockone\u2029blocktwo</h2>", "<h2></h2>"},
    {"h3", "<h3>blockone\u2029blocktwo</h3>", "<h3></h3>"},
    {"h4", "<h4>blockone\u2029blocktwo</h4>", "<h4></h4>"},
    {"h5", "<h5>blockone\u2029blocktwo</h5>", "<h5></h5>"},
    {"h6", "<h6>blockone\u2029blocktwo</h6>", "<h6></h6>"},
    {"pre", "<pre>blockone\nblocktwo</pre>", "<pre></pre>"},
    {"blockquote", "<blockquote><p>blockone</p><p>blocktwo</p></blockquote>", "<blockquote></blockquote>"},
    {"nested list", "<ul><li>blockone</li><li>blocktwo</li></ul>", "<ul><li></li></ul>"},
    {"table", "<table border=\"1\"><tr><td>blockone</td><td>blocktwo</td></tr></table>",
     "<table><tr><td></td></tr></table>"},
    {"nothing", nullptr, ""},
};

// Where the block stands: `%1` for it, after the word "lead" and before
// the word "next".
constexpr struct
{
    const char* name;
    const char* html;
} HeldBlockPlaces[] = {
    {"description", "<dl><dt>lead</dt><dd>%1</dd><dt>next</dt><dd>told</dd></dl>"},
    {"term", "<dl><dt>lead</dt><dd>told</dd><dt>%1</dt><dd>next</dd></dl>"},
    {"item", "<ul><li>lead</li><li>%1</li><li>next</li></ul>"},
    // An item that holds only empty blocks keeps its number.
    {"numbered item", "<ol><li>lead</li><li>%1</li><li>next</li></ol>"},
};

struct HeldBlockCase
{
    std::size_t kind;
    std::size_t place;
    bool empty;
};

std::vector<HeldBlockCase> HeldBlockCases()
{
    std::vector<HeldBlockCase> cases;
    for (std::size_t kind = 0; kind < std::size(HeldBlockKinds); ++kind) {
        for (std::size_t place = 0; place < std::size(HeldBlockPlaces); ++place) {
            for (const bool empty : {false, true}) {
                if (HeldBlockKinds[kind].html || empty) {
                    cases.push_back({kind, place, empty});
                }
            }
        }
    }
    return cases;
}

// Where a step's cut of `page`, a Reading form, falls between the words
// "lead" and "after" about the block held: before it, inside it or after it
// (by the first of its words after the cut; an empty block, by whether the
// cut falls before the word "next"); none where it falls elsewhere.
std::optional<CutAt> WhereCutFallsAboutTheBlock(const richtextintake::BoundedPage& page, bool empty)
{
    for (const auto& [piece, offset] : page.blockCuts) {
        const QString& written = page.pieces.at(piece);
        const qsizetype lead = written.indexOf(QLatin1String(">lead<"));
        const qsizetype next = written.indexOf(QLatin1String("next<"));
        const qsizetype after = written.indexOf(QLatin1String(">after<"));
        if (lead < 0 || next < 0 || after < 0 || offset <= lead || offset > after) {
            continue;
        }
        if (empty) {
            return offset < next ? CutAt::Before : CutAt::After;
        }
        const qsizetype one = written.indexOf(QLatin1String("blockone"), offset);
        const qsizetype two = written.indexOf(QLatin1String("blocktwo"), offset);
        return one >= 0 && one < next ? CutAt::Before : two >= 0 && two < next ? CutAt::Inside : CutAt::After;
    }
    return std::nullopt;
}

class LeavingHeldBlockTest : public ::testing::TestWithParam<HeldBlockCase>
{};

TEST_P(LeavingHeldBlockTest, ABlockInATermOrItemCutBeforeInsideOrAfterLeavesAsStored)
{
    const HeldBlockKind& kind = HeldBlockKinds[GetParam().kind];
    const QString block = QString::fromUtf8(GetParam().empty ? kind.empty : kind.html);
    const QString around = QString::fromLatin1(HeldBlockPlaces[GetParam().place].html).arg(block);
    // Paragraphs first: the step's cut (after MaximumStepBlocks blocks)
    // falls in turn on each side of each block about the one held.
    struct Body
    {
        CutAt cut;
        QString html;
        richtextintake::BoundedPage page;
    };
    std::vector<Body> bodies;
    const auto cutAbout = [&around](int paragraphs) -> std::optional<Body> {
        QString html = UnitsOf("<p>para%1</p>", paragraphs) + around + QStringLiteral("<p>after</p>");
        richtextintake::BoundedPage page = BoundedBody(html);
        if (const std::optional<CutAt> cut = WhereCutFallsAboutTheBlock(page, GetParam().empty)) {
            return Body{*cut, std::move(html), std::move(page)};
        }
        return std::nullopt;
    };
    for (auto& [paragraphs, body] : leavingcompare::BodiesCutAbout(490, 502, cutAbout)) {
        bodies.push_back(std::move(body));
    }
    const auto found = [&bodies](CutAt cut) {
        return std::any_of(bodies.begin(), bodies.end(), [cut](const Body& one) { return one.cut == cut; });
    };
    // Words in it: before it and after it, and inside it but in a table,
    // where no step ends. Empty: right after it (where the cut before it
    // falls too).
    const bool words = !GetParam().empty;
    EXPECT_TRUE(found(CutAt::After)) << "no cut falls after the block";
    EXPECT_TRUE(!words || found(CutAt::Before)) << "no cut falls before the block";
    EXPECT_TRUE(!words || found(CutAt::Inside) || std::string(kind.name) == "table") << "no cut falls inside the block";
    EXPECT_GE(bodies.size(), words ? 2U : 1U);
    const char* const cutNames[] = {"before", "inside", "after"};
    for (const auto& [cut, html, bounded] : bodies) {
        SCOPED_TRACE(std::string("cut ") + cutNames[static_cast<int>(cut)] + ": "
                     + html.mid(html.indexOf(QLatin1String("lead")) - 8).toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
        stored.setHtml(BoundedBody(html, Purpose::Editing).html());
        ShownBody shown(Window::Reader, bounded);
        QTextDocument* page = shown.widget().document();
        shownbody::ExpectWholeLeavesAsStored(shown, stored, folder, true);

        // Every part from inside one word the place holds to inside a word
        // after it: begun or ended in the blocks on either side of the cut
        // (in a later block of an item the cut falls in), and across it.
        std::vector<std::pair<qsizetype, const char*>> placed;
        for (const char* word : {"lead", "told", "blockone", "blocktwo", "next"}) {
            const qsizetype at = html.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(word))));
            if (at >= 0) {
                placed.emplace_back(at, word);
            }
        }
        std::sort(placed.begin(), placed.end());
        std::vector<const char*> words;
        for (const auto& [at, word] : placed) {
            words.push_back(word);
        }
        for (auto from = words.begin(); from != words.end(); ++from) {
            for (auto to = std::next(from); to != words.end(); ++to) {
                shownbody::ExpectWordsPartLeavesAsStored(*page, stored, *from, *to);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKindPlaceAndCut,
                         LeavingHeldBlockTest,
                         ::testing::ValuesIn(HeldBlockCases()),
                         [](const ::testing::TestParamInfo<HeldBlockCase>& info) {
                             std::string name = std::string(HeldBlockKinds[info.param.kind].name) + "_in_"
                                                + HeldBlockPlaces[info.param.place].name
                                                + (info.param.empty ? "_empty" : "");
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
namespace {

// A list item whose first content is a list, no words before it: the
// toolkit reads no block of that item (the inner list takes its place), so
// the item after it is the first of its list as read, of the list's top
// margin. A step's cut that falls before that next item, before the first
// item of the list or inside the inner list leaves every margin as stored:
// whole and in parts across the cut. The words "aaa" to "ddd" stand in
// that order; "bbb" begins the next outer item (the next term, the block
// after the quote).
const struct
{
    const char* name;
    const char* html;
} ListFirstShapes[] = {
    {"list first in an item", "<ul><li><ol><li>aaa</li><li>ccc</li></ol></li><li>bbb</li><li>ddd</li></ul>"},
    {"list first two deep",
     "<ul><li><ul><li><ol><li>aaa</li><li>ccc</li></ol></li></ul></li><li>bbb</li><li>ddd</li></ul>"},
    {"list first in an item of an inner list",
     "<ol><li>lead<ul><li><ol><li>aaa</li><li>ccc</li></ol></li><li>bbb</li></ul></li><li>ddd</li></ol>"},
    {"list first in each item", "<ul><li><ol><li>aaa</li></ol></li><li><ol><li>ccc</li></ol></li><li>bbb</li>"
                                "<li>ddd</li></ul>"},
    {"list first in a term", "<dl><dt><ol><li>aaa</li><li>ccc</li></ol></dt><dd>bbb</dd><dt>ddd</dt></dl>"},
    {"list first in a description", "<dl><dt>lead</dt><dd><ol><li>aaa</li><li>ccc</li></ol></dd><dt>bbb</dt>"
                                    "<dd>ddd</dd></dl>"},
    {"list first in a quote", "<blockquote><ol><li>aaa</li><li>ccc</li></ol></blockquote><p>bbb</p><p>ddd</p>"},
};

// The first word written after `offset` of `written` (a mark holds none).
QString WordAfter(const QString& written, qsizetype offset)
{
    static const QRegularExpression word(QStringLiteral(">([a-z]+)"));
    const QRegularExpressionMatch found = word.match(written, offset);
    return found.hasMatch() ? found.captured(1) : QString();
}

class LeavingListFirstTest : public ::testing::TestWithParam<std::size_t>
{};

TEST_P(LeavingListFirstTest, TheItemAfterAnItemThatAListBeginsLeavesAsStored)
{
    const QString shape = QString::fromLatin1(ListFirstShapes[GetParam()].html);
    // Paragraphs first: the step's cut (after MaximumStepBlocks blocks)
    // falls in turn before each block of the shape.
    struct Body
    {
        QString cutBefore;
        QString html;
        richtextintake::BoundedPage page;
    };
    std::vector<Body> bodies;
    for (int paragraphs = 490; paragraphs <= 506; ++paragraphs) {
        QString html = UnitsOf("<p>para%1</p>", paragraphs) + shape + QStringLiteral("<p>after</p>");
        richtextintake::BoundedPage page = BoundedBody(html);
        for (const auto& [piece, offset] : page.blockCuts) {
            const QString next = WordAfter(page.pieces.at(piece), offset);
            if (next.size() == 3 || next == QLatin1String("lead")) {
                bodies.push_back({next, std::move(html), std::move(page)});
                break;
            }
        }
    }
    const auto cutBefore = [&bodies](const char* word) {
        return std::any_of(bodies.begin(), bodies.end(),
                           [word](const Body& body) { return body.cutBefore == QLatin1String(word); });
    };
    EXPECT_TRUE(cutBefore("aaa")) << "no cut falls before the inner list";
    EXPECT_TRUE(cutBefore("bbb")) << "no cut falls before the next outer item";
    for (const auto& [next, html, bounded] : bodies) {
        SCOPED_TRACE("cut before " + next.toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        TextDocument stored(nullptr, TextDocument::Use::ParsedOnly);
        stored.setHtml(BoundedBody(html, Purpose::Editing).html());
        ShownBody shown(Window::Reader, bounded);
        shownbody::ExpectWholeLeavesAsStored(shown, stored, folder, true);
        QTextDocument* page = shown.widget().document();
        for (const auto& [from, to] : {std::pair("aaa", "ddd"), std::pair("aaa", "bbb"), std::pair("ccc", "ddd"),
                                       std::pair("para489", "bbb"), std::pair("bbb", "after")}) {
            shownbody::ExpectWordsPartLeavesAsStored(*page, stored, from, to);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape,
                         LeavingListFirstTest,
                         ::testing::Range<std::size_t>(0, std::size(ListFirstShapes)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = ListFirstShapes[info.param].name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace

namespace {

// A list that the display cuts (at a step's cut, at its 500th item, in a
// cell that goes on in the next table) shows at the cut the margins the
// toolkit gives its items and blocks in the stored body read whole: the
// item before the cut is not its list's last, the item after it not its
// first. What leaves every road holds them too. Each block is found by its
// first word, which no other block begins with.
std::vector<Shape> ListCutMarginShapes()
{
    using leavingcompare::RowTooLongAround;
    return {
        {"a numbered list",
         [] {
             return QStringLiteral("<ol>") + UnitsOf("<li>item%1</li>", 1200) + QStringLiteral("</ol><p>after</p>");
         }},
        {"a bullet list",
         [] {
             return QStringLiteral("<ul>") + UnitsOf("<li>item%1</li>", 1200) + QStringLiteral("</ul><p>after</p>");
         }},
        {"a list inside an item",
         [] {
             return QStringLiteral("<ol><li>outer<ul>") + UnitsOf("<li>under%1</li>", 1100)
                    + QStringLiteral("</ul></li><li>next</li></ol><p>after</p>");
         }},
        {"a list that begins the first item of a list",
         [] {
             return QStringLiteral("<ul><li><ol>") + UnitsOf("<li>under%1</li>", 1100)
                    + QStringLiteral("</ol></li><li>next</li></ul><p>after</p>");
         }},
        {"items holding a paragraph",
         [] {
             return QStringLiteral("<ul>") + UnitsOf("<li><p>item%1</p></li>", 1200)
                    + QStringLiteral("</ul><p>after</p>");
         }},
        {"a list of margins of its own",
         [] {
             return QStringLiteral("<ol style=\"margin-top:30px; margin-bottom:25px\">")
                    + UnitsOf("<li style=\"margin-bottom:3px\">item%1</li>", 1200)
                    + QStringLiteral("</ol><p>after</p>");
         }},
        {"a list in a cell",
         [] {
             return QStringLiteral("<table border=\"1\"><tr><td>lead</td><td><ul>") + UnitsOf("<li>item%1</li>", 1200)
                    + QStringLiteral("</ul></td></tr></table><p>after</p>");
         }},
        {"a list in a cut cell that holds a table",
         [] {
             return RowTooLongAround(QStringLiteral("<ul><li>item<table border=\"1\"><tr><td>x</td><td>"),
                                     QStringLiteral("</td></tr><tr><td>y</td><td>z</td></tr></table></li>"
                                                    "<li>next</li></ul>"),
                                     false);
         }},
        {"a list in a cut cell that holds a list and a table",
         [] {
             return RowTooLongAround(QStringLiteral("<ol><li>outer<ul><li>item<table border=\"1\"><tr><td>x</td><td>"),
                                     QStringLiteral("</td></tr></table></li><li>under</li></ul></li>"
                                                    "<li>next</li></ol>"),
                                     false);
         }},
    };
}

// The margins of a block as the toolkit lays it out, and those of the
// table it stands in.
QString ShownMarginsOf(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    QString margins = QStringLiteral("top %1 bottom %2 left %3 right %4 indent %5")
                          .arg(format.topMargin())
                          .arg(format.bottomMargin())
                          .arg(format.leftMargin())
                          .arg(format.rightMargin())
                          .arg(format.indent());
    if (const QTextList* list = block.textList()) {
        margins += QStringLiteral(" list indent %1").arg(list->format().indent());
    }
    if (const QTextTable* table = QTextCursor(block).currentTable()) {
        const QTextTableFormat frame = table->format();
        margins += QStringLiteral(" table top %1 bottom %2").arg(frame.topMargin()).arg(frame.bottomMargin());
    }
    return margins;
}

// Each block of `document` that a word begins, by that word, with its
// margins; a word that begins two blocks is left out.
QHash<QString, QString> MarginsByFirstWord(const QTextDocument& document)
{
    static const QRegularExpression word(QStringLiteral("[a-z]+[0-9]*"));
    QHash<QString, QString> margins;
    QSet<QString> twice;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRegularExpressionMatch first = word.match(block.text());
        if (!first.hasMatch()) {
            continue;
        }
        const QString key = first.captured();
        if (margins.contains(key)) {
            twice.insert(key);
        }
        margins.insert(key, ShownMarginsOf(block));
    }
    for (const QString& key : twice) {
        margins.remove(key);
    }
    return margins;
}

// The first word of two blocks in a row that stand in one list of the
// stored body and in two of the page: where the display cut the list.
std::optional<std::pair<QString, QString>> WordsAboutListCut(const QTextDocument& stored, const QTextDocument& page)
{
    static const QRegularExpression word(QStringLiteral("^[a-z]+[0-9]*"));
    QTextBlock before;
    for (QTextBlock block = stored.begin(); block.isValid(); block = block.next()) {
        const QRegularExpressionMatch first = word.match(block.text());
        if (!first.hasMatch() || !block.textList()) {
            continue;
        }
        if (before.isValid() && before.textList() == block.textList()) {
            const QString from = word.match(before.text()).captured();
            const QTextCursor shownFrom = page.find(from, 0, QTextDocument::FindWholeWords);
            const QTextCursor shownTo = page.find(first.captured(), 0, QTextDocument::FindWholeWords);
            if (!shownFrom.isNull() && !shownTo.isNull()
                && shownFrom.block().textList() != shownTo.block().textList()) {
                return std::pair(from, first.captured());
            }
        }
        before = block;
    }
    return std::nullopt;
}

// The lists of `document`.
qsizetype CountOfLists(const QTextDocument& document)
{
    QSet<const QTextList*> lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList()) {
            lists.insert(list);
        }
    }
    return lists.size();
}

class LeavingListCutMarginTest : public ::testing::TestWithParam<Shape>
{};

TEST_P(LeavingListCutMarginTest, TheBlocksAtAListsCutShowAndLeaveWithTheirStoredMargins)
{
    const QString html = GetParam().html();
    ShownAndStored body(html, BoundedBody(html));
    auto& [folder, stored, shown, page] = body;
    ASSERT_TRUE(folder.isValid());
    ASSERT_LT(CountOfLists(stored), CountOfLists(*page)) << "the display cut no list";

    // The page shown.
    const QHash<QString, QString> storedMargins = MarginsByFirstWord(stored);
    const QHash<QString, QString> shownMargins = MarginsByFirstWord(*page);
    QStringList apart;
    for (auto each = storedMargins.cbegin(); each != storedMargins.cend(); ++each) {
        const QString shownOne = shownMargins.value(each.key(), QStringLiteral("not shown"));
        if (shownOne != each.value()) {
            apart << each.key() + QStringLiteral(": stored ") + each.value() + QStringLiteral(", shown ") + shownOne;
        }
    }
    apart.sort();
    EXPECT_TRUE(apart.isEmpty()) << apart.size() << " blocks shown apart, "
                                 << apart.mid(0, 6).join(QStringLiteral("; ")).toStdString();

    // Every road: all of it, printed too, and a part across the cut.
    shownbody::ExpectWholeLeavesAsStored(shown, stored, folder, true);
    QTextCursor all(page);
    all.select(QTextCursor::Document);
    const std::unique_ptr<QTextDocument> printed = LeavingText(all).document("pdf");
    const QStringList expectedPrinted = leavingcompare::Signature(stored);
    const QStringList printedFormats = leavingcompare::Signature(*printed);
    EXPECT_TRUE(printedFormats == expectedPrinted) << "print: " << FirstDifference(expectedPrinted, printedFormats);
    const std::optional<std::pair<QString, QString>> cut = WordsAboutListCut(stored, *page);
    ASSERT_TRUE(cut) << "no list cut between two of its items";
    // A cut cell stands in two tables of the page, and the toolkit widens a
    // part that leaves a table to the whole table: all of it tells.
    const QTextCursor shownFrom = page->find(cut->first, 0, QTextDocument::FindWholeWords);
    const QTextCursor shownTo = page->find(cut->second, 0, QTextDocument::FindWholeWords);
    if (shownFrom.currentTable() != shownTo.currentTable()) {
        return;
    }
    const QByteArray from = cut->first.toLatin1();
    const QByteArray to = cut->second.toLatin1();
    shownbody::ExpectWordsPartLeavesByEveryRoad(shown, stored, from.constData(), to.constData(), folder,
                                                {Way::Copy, Way::Drag, Way::MouseSelection});
}

INSTANTIATE_TEST_SUITE_P(CutLists, LeavingListCutMarginTest, ::testing::ValuesIn(ListCutMarginShapes()), ShapeName);

}  // namespace
