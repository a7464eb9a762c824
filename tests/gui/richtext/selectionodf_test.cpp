// The OpenDocument text written of what a selection took (SelectionOdfWriter)
// says what the toolkit's document writer says of the document made of it
// (SnapshotDocument), for the formats and shapes the pages of the copy
// tests do not hold; what the writer does not know it does not write, and
// such a copy leaves with the toolkit's writer's text.

#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/leavingtext.h"
#include "library/gui/richtext/selectionmimedata.h"
#include "library/gui/richtext/selectionodfwriter.h"
#include "library/gui/richtext/selectionsnapshot.h"
#include "library/gui/richtext/snapshotdocument.h"
#include "tests/gui/richtext/opendocumentsignature.h"

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextImageFormat>
#include <QTextLength>
#include <QTextList>
#include <QTextListFormat>
#include <QTextTable>
#include <QTextTableCell>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Builds small rich-text pages through a cursor, takes each whole as a snapshot, and checks the
// OpenDocument text written straight from the snapshot against the toolkit writer's text of the
// document made of that same snapshot. The two are compared as signatures, not as bytes. One table
// of page makers feeds a parameterized test of what must be written; a second table holds pages
// that must be refused. A last test follows both outcomes through LeavingText and
// SelectionMimeData, as a copy would go.
std::optional<SelectionSnapshot> WholeOf(QTextDocument& document)
{
    QTextCursor all(&document);
    // Selecting the document leaves the cursor's anchor at its start and its position at its end,
    // while the sizes in force are asked for at position 0. The result may be empty, and the
    // callers differ on that: the page test fails, the refusal test goes on to its next case.
    all.select(QTextCursor::Document);
    return SelectionSnapshot::Take(all, displaymarks::SizesInForceAt(document, 0));
}

// A page by name and by the function that fills it. The function gets a cursor on an empty
// document. The name also becomes part of a test name, so two names must still differ once
// MadePageName has turned their punctuation to underscores.
struct MadePage
{
    std::string name;
    std::function<void(QTextCursor&)> make;
};

// Starts from an empty format and hands it to `set`, so the result holds just the properties set
// there. Being a single expression, it lets a format stand directly in an initializer list or an
// argument.
QTextCharFormat CharFormatOf(const std::function<void(QTextCharFormat&)>& set)
{
    QTextCharFormat format;
    set(format);
    return format;
}

// The block counterpart of CharFormatOf: a property not touched by `set` stays absent, which is
// not the same as present with a default value.
QTextBlockFormat BlockFormatOf(const std::function<void(QTextBlockFormat&)>& set)
{
    QTextBlockFormat format;
    set(format);
    return format;
}

// Pages made of formats and shapes one at a time, each of what the writer
// knows.
std::vector<MadePage> KnownPages()
{
    // A case added here has to be one the writer accepts, since the test asserts that text was
    // written before it compares anything. A shape it refuses belongs in the cases of the refusal
    // test below.
    return {
        {"runs of every property",
         [](QTextCursor& at) {
             // Goes in with the cursor's own format, so the page opens with a run that none of the
             // formats below has touched.
             at.insertText(QStringLiteral("plain "));
             const QList<QTextCharFormat> runs = {
                 CharFormatOf([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setFontWeight(QFont::DemiBold); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setFontWeight(QFont::Normal); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setFontItalic(true); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setFontItalic(false); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setFontPointSize(13.5); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setProperty(QTextFormat::FontPixelSize, 15); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setProperty(QTextFormat::FontSizeAdjustment, 2); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Serif")}); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setFontUnderline(true); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setFontUnderline(false); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::NoUnderline); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setProperty(QTextFormat::FontUnderline, true); }),
                 CharFormatOf([](QTextCharFormat& f) {
                     // Set by raw property so that the two underline properties disagree. The
                     // setter setUnderlineStyle writes both and keeps them in step, so it could
                     // not make this format. The run shows which of the two the written text must
                     // follow.
                     f.setProperty(QTextFormat::FontUnderline, false);
                     f.setProperty(QTextFormat::TextUnderlineStyle, QTextCharFormat::SingleUnderline);
                 }),
                 CharFormatOf([](QTextCharFormat& f) { f.setFontStrikeOut(true); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setFontStrikeOut(false); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignMiddle); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignTop); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignBottom); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignNormal); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setForeground(QColor(1, 2, 3)); }),
                 CharFormatOf([](QTextCharFormat& f) { f.setBackground(QColor(250, 2, 3)); }),
                 CharFormatOf([](QTextCharFormat& f) {
                     // An anchor with a name and no address: a place to link to, where the pages
                     // of links below hold the other kind.
                     f.setAnchor(true);
                     f.setAnchorNames({QStringLiteral("named")});
                 }),
             };
             // The number in the text tells which format a differing line came from: run0 is the
             // bold one, run24 the named anchor. A format put in the middle of the list shifts the
             // numbers after it.
             int n = 0;
             for (const QTextCharFormat& format : runs) {
                 at.insertText(QStringLiteral("run%1 ").arg(n++), format);
             }
         }},
        {"links side by side",
         [](QTextCursor& at) {
             const QTextCharFormat one = CharFormatOf([](QTextCharFormat& f) {
                 f.setAnchor(true);
                 // The address holds an ampersand, double quotes and angle brackets, which XML
                 // text has to escape inside an attribute.
                 f.setAnchorHref(QStringLiteral("http://x/?a&b=\"c\"<d>"));
             });
             // Same address, different weight: the two formats are unequal, so "first" and
             // "second" stay separate runs although they lead to one place.
             QTextCharFormat bold = one;
             bold.setFontWeight(QFont::Bold);
             at.insertText(QStringLiteral("first"), one);
             at.insertText(QStringLiteral("second"), bold);
             // With no format given, the words take the cursor's current one, which is that of the
             // text just before: the bold link. So this run carries the address too, and "third"
             // follows it as a link of normal weight.
             at.insertText(QStringLiteral(" between "));
             at.insertText(QStringLiteral("third"), one);
             at.insertBlock();
             // The line separator breaks the line without ending the block, so one link has to run
             // on across a line break.
             at.insertText(QStringLiteral("broken") + QChar(QChar::LineSeparator) + QStringLiteral("link"), one);
         }},
        {"spaces, tabs and line separators",
         [](QTextCursor& at) {
             const QChar line(QChar::LineSeparator);
             // OpenDocument collapses runs of white space, so repeated spaces need elements of
             // their own, as tabs and line breaks do. Here the gaps are two, three and four spaces
             // wide, two spaces open the block, and two more follow a tab.
             at.insertText(QStringLiteral("  two leading, a  b   c    d\t  tab then two"));
             // The leading space stands right where the format changes, after a word of the run
             // before. Two separators in a row make an empty line, and the last two spaces end the
             // block.
             at.insertText(QStringLiteral(" one leading") + line + line + QStringLiteral("x  "),
                           CharFormatOf([](QTextCharFormat& f) { f.setFontItalic(true); }));
             at.insertBlock();
             // Puts a tab as the first character of a block and a line separator as its last,
             // where there is no text on one side of them.
             at.insertText(QStringLiteral("\tlead tab, end") + line);
             at.insertBlock();
             // Characters that XML reserves, then a no-break space next to an ordinary one: the
             // ordinary space is subject to collapsing, the no-break space is not.
             at.insertText(QStringLiteral("<&>\"' ") + QChar(QChar::Nbsp) + QStringLiteral("nbsp"));
         }},
        {"blocks of every property",
         [](QTextCursor& at) {
             // Left and right each come with and without AlignAbsolute, which matters to the
             // toolkit when the text runs from right to left. The blocks are numbered as the runs
             // are: block0 is the left one, block14 the one with the ruler property.
             const QList<QTextBlockFormat> blocks = {
                 BlockFormatOf([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignLeft); }),
                 BlockFormatOf([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); }),
                 BlockFormatOf([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignRight); }),
                 BlockFormatOf([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); }),
                 BlockFormatOf([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignHCenter); }),
                 BlockFormatOf([](QTextBlockFormat& f) { f.setAlignment(Qt::AlignJustify); }),
                 BlockFormatOf([](QTextBlockFormat& f) { f.setLayoutDirection(Qt::RightToLeft); }),
                 BlockFormatOf([](QTextBlockFormat& f) {
                     // Four lengths of different kinds in one format: a fraction, a zero that is
                     // set rather than absent, a whole number and a negative first-line indent.
                     // The left margin is left out and has a block of its own next.
                     f.setTopMargin(1.3);
                     f.setBottomMargin(0);
                     f.setRightMargin(7);
                     f.setTextIndent(-3);
                 }),
                 BlockFormatOf([](QTextBlockFormat& f) { f.setLeftMargin(10); }),
                 BlockFormatOf([](QTextBlockFormat& f) { f.setIndent(2); }),
                 BlockFormatOf([](QTextBlockFormat& f) {
                     // Indent and left margin both move the left edge. The two blocks before this
                     // one set each alone; this one sets both, so the way they combine has to
                     // agree as well.
                     f.setIndent(1);
                     f.setLeftMargin(4);
                 }),
                 BlockFormatOf([](QTextBlockFormat& f) { f.setNonBreakableLines(true); }),
                 BlockFormatOf([](QTextBlockFormat& f) { f.setNonBreakableLines(false); }),
                 BlockFormatOf([](QTextBlockFormat& f) { f.setHeadingLevel(2); }),
                 BlockFormatOf([](QTextBlockFormat& f) {
                     // The property is given with a default-made length, so it is present without
                     // naming a width. The block still gets words like the others.
                     f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength());
                 }),
             };
             at.insertText(QStringLiteral("first"));
             int n = 0;
             for (const QTextBlockFormat& format : blocks) {
                 at.insertBlock(format);
                 at.insertText(QStringLiteral("block%1").arg(n++));
             }
             // Passing a fresh format matters: insertBlock() without one copies the current
             // block's, and the ruler property would carry over. The first of these two blocks
             // stays empty, the second takes the words.
             at.insertBlock(QTextBlockFormat());
             at.insertBlock(QTextBlockFormat());
             at.insertText(QStringLiteral("after an empty one"));
         }},
        {"lists at every level",
         [](QTextCursor& at) {
             at.insertText(QStringLiteral("before"));
             const QTextListFormat::Style styles[] = {
                 QTextListFormat::ListDecimal,    QTextListFormat::ListDisc,       QTextListFormat::ListSquare,
                 QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha, QTextListFormat::ListLowerRoman,
                 QTextListFormat::ListUpperRoman, QTextListFormat::ListCircle,     QTextListFormat::ListStyleUndefined,
             };
             // Read in step with `styles`, so both need nine entries, the bound of the loop. The
             // levels jump from 1 to 3, repeat, step back to 2 and 1, drop to 0 and rise again, so
             // lists open and close over more than one level at a time.
             const int indents[] = {1, 3, 3, 2, 1, 1, 0, 2, 1};
             QTextList* first = nullptr;
             for (int each = 0; each < 9; ++each) {
                 QTextListFormat list;
                 list.setStyle(styles[each]);
                 list.setIndent(indents[each]);
                 // A block made with a fresh format belongs to no list. Without it the new block
                 // would join the list of the item before, and createList would start from an item
                 // of that list.
                 at.insertBlock(QTextBlockFormat());
                 QTextList* made = at.createList(list);
                 // Keeps the list made in the first round, the decimal one at level 1, for the
                 // round where it is taken up again.
                 first = first ? first : made;
                 at.insertText(QStringLiteral("item%1").arg(each));
                 if (each == 3) {
                     // The first list goes on after deeper ones.
                     at.insertBlock();
                     // The block just inserted copied its format from item3 and so started in that
                     // item's list, of level 2. Adding it here moves it to the first list, whose
                     // items are then item0 and "first again", with three other lists' items
                     // between them.
                     first->add(at.block());
                     at.insertText(QStringLiteral("first again"));
                 }
             }
             // Without a format this block continues the last list as an empty item. The next one,
             // with a fresh format, leaves the list, so "after" is an ordinary paragraph.
             at.insertBlock();
             at.insertBlock(QTextBlockFormat());
             at.insertText(QStringLiteral("after"));
         }},
        {"tables of every property",
         [](QTextCursor& at) {
             at.insertText(QStringLiteral("before"));
             QTextTableFormat format;
             format.setBorder(2.5);
             format.setCellPadding(3);
             format.setCellSpacing(2);
             format.setMargin(4);
             format.setAlignment(Qt::AlignHCenter);
             format.setWidth(QTextLength(QTextLength::PercentageLength, 50));
             QTextTable* table = at.insertTable(3, 3, format);
             // The arguments are row, column, rows and columns: the cell at (0, 1) covers columns
             // 1 and 2 of the top row, the one at (1, 0) covers rows 1 and 2 of the first column.
             // Seven cells remain of nine, and each row still has a cell that starts in it.
             table->mergeCells(0, 1, 1, 2);
             table->mergeCells(1, 0, 2, 1);
             QTextTableCellFormat top;
             top.setVerticalAlignment(QTextCharFormat::AlignTop);
             top.setBackground(QColor(255, 0, 0));
             table->cellAt(0, 1).setFormat(top);
             QTextTableCellFormat padded;
             // Two of the four paddings are set on the cell and the other two stay absent, while
             // the table has a padding of 3 for its cells. The text properties below are set on
             // the cell itself, not on a run in it.
             padded.setTopPadding(4);
             padded.setLeftPadding(5);
             padded.setVerticalAlignment(QTextCharFormat::AlignBottom);
             padded.setFontWeight(QFont::Bold);
             padded.setFontItalic(true);
             table->cellAt(1, 1).setFormat(padded);
             QTextTableCellFormat middle;
             middle.setVerticalAlignment(QTextCharFormat::AlignMiddle);
             // A padding that is present and zero, against the table's 3.
             middle.setRightPadding(0);
             middle.setForeground(QColor(0, 0, 255));
             table->cellAt(1, 2).setFormat(middle);
             for (int row = 0; row < 3; ++row) {
                 for (int column = 0; column < 3; ++column) {
                     const QTextTableCell cell = table->cellAt(row, column);
                     // cellAt gives the covering cell for a position inside a span, so comparing
                     // its own row and column visits each cell once: (0, 2) yields the cell of
                     // column 1 and is passed over, as (2, 0) yields the one of row 1. The cell at
                     // (2, 1) is left out by name and stays empty.
                     if (cell.row() == row && cell.column() == column && !(row == 2 && column == 1)) {
                         QTextCursor words = cell.firstCursorPosition();
                         // Of a format of its own: the words typed in a cell take
                         // its spans, which no run of a page holds.
                         words.insertText(QStringLiteral("c%1%2 ").arg(row).arg(column), QTextCharFormat());
                         words.insertText(QStringLiteral("not italic"),
                                          CharFormatOf([](QTextCharFormat& f) { f.setFontItalic(false); }));
                     }
                 }
             }
             // A cell of two blocks.
             QTextCursor two = table->cellAt(2, 2).lastCursorPosition();
             two.insertBlock();
             two.insertText(QStringLiteral("second block"), QTextCharFormat());
             // Inserting a table leaves the cursor in its first cell. Without this move the next
             // table would go into that cell, and a table in a cell is one of the shapes the
             // writer refuses.
             at.movePosition(QTextCursor::End);
             QTextTableFormat columns;
             // Three column constraints that are present but name no width, together with a fixed
             // width of 120 for the whole table, where the first table took 50 percent.
             columns.setColumnWidthConstraints({QTextLength(), QTextLength(), QTextLength()});
             columns.setAlignment(Qt::AlignRight);
             columns.setWidth(QTextLength(QTextLength::FixedLength, 120));
             // Leaves the format with no border property at all. The third table below has the
             // property, set to 0, so absent and zero are both on the page.
             columns.clearProperty(QTextFormat::FrameBorder);
             QTextTable* second = at.insertTable(2, 3, columns);
             // Just the last of the six cells gets a word; the other five are written as empty
             // cells.
             second->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("x"), QTextCharFormat());
             at.movePosition(QTextCursor::End);
             QTextTableFormat plain;
             plain.setBorder(0);
             at.insertTable(1, 1, plain);
         }},
        {"frames",
         [](QTextCursor& at) {
             at.insertText(QStringLiteral("before"));
             QTextFrameFormat format;
             format.setBorder(1);
             format.setBorderBrush(QColor(160, 160, 160));
             format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
             // Three margins with three different values, so that one written in place of another
             // would show. The right margin is not set.
             format.setTopMargin(4);
             format.setBottomMargin(5);
             format.setLeftMargin(6);
             QTextFrame* frame = at.insertFrame(format);
             QTextCursor inside = frame->firstCursorPosition();
             inside.insertText(QStringLiteral("framed"));
             QTextListFormat list;
             list.setStyle(QTextListFormat::ListDecimal);
             // insertList starts a new block for the item, so "framed" stays an ordinary paragraph
             // ahead of the list in the same frame.
             inside.insertList(list);
             inside.insertText(QStringLiteral("item"));
             // The cursor went into the frame when it was inserted. Moving it to the end puts the
             // next frame beside this one; otherwise it would be a frame in a frame, which the
             // writer refuses.
             at.movePosition(QTextCursor::End);
             at.insertFrame(QTextFrameFormat())->firstCursorPosition().insertText(QStringLiteral("plain frame"));
             at.movePosition(QTextCursor::End);
             // Tables in a frame, one of them its first.
             QTextFrame* tables = at.insertFrame(format);
             QTextCursor first = tables->firstCursorPosition();
             QTextTableFormat table;
             table.setCellPadding(2);
             first.insertTable(2, 2, table)
                 ->cellAt(1, 1)
                 .firstCursorPosition()
                 .insertText(QStringLiteral("d"), QTextCharFormat());
             // The frame's last position lies in the block after its first table, so "between"
             // parts the two tables and the second one follows it.
             QTextCursor last = tables->lastCursorPosition();
             last.insertText(QStringLiteral("between"));
             last.insertTable(1, 1, table);
             at.movePosition(QTextCursor::End);
             at.insertText(QStringLiteral("after"));
         }},
    };
}

// Holds no state: each page is built anew in the test body, so the pages do not depend on one
// another or on their order.
class SelectionOdfWriterTest : public ::testing::TestWithParam<MadePage>
{};

// The whole page: written, and as the toolkit's writer writes it.
TEST_P(SelectionOdfWriterTest, SaysWhatTheToolkitsWriterSays)
{
    TextDocument page(nullptr, TextDocument::Use::ParsedOnly);
    QTextCursor at(&page);
    GetParam().make(at);
    const std::optional<SelectionSnapshot> snapshot = WholeOf(page);
    // Asserted rather than expected, because the lines below dereference the snapshot, and later
    // the written text.
    ASSERT_TRUE(snapshot);
    const std::optional<QByteArray> written = SelectionOdfWriter(*snapshot).written();
    ASSERT_TRUE(written);
    // Asked of a second writer on the same snapshot: the answer given without the text has to
    // agree with the text having been written.
    EXPECT_TRUE(SelectionOdfWriter(*snapshot).writes());
    // Made from the snapshot, not from the page. Both sides then start from the same input, and a
    // difference is one of writing; whether the snapshot took all of the page is not what this
    // compares.
    const opendocumentsignature::Signature expected =
        opendocumentsignature::OfToolkitWriter(*SnapshotDocument::Made(*snapshot));
    const opendocumentsignature::Signature text = opendocumentsignature::Of(*written);
    // The line that differs is looked for just when the comparison fails, since the streamed part
    // of the check runs only then.
    EXPECT_TRUE(text == expected) << opendocumentsignature::FirstLineApart(expected, text);
}

// Test names may hold letters, digits and underscores, so each other character becomes an
// underscore: "spaces, tabs and line separators" turns into "spaces__tabs_and_line_separators",
// with two after the first word for the comma and the space.
std::string MadePageName(const ::testing::TestParamInfo<MadePage>& info)
{
    std::string name;
    for (const char c : info.param.name) {
        // The cast is needed because isalnum is undefined for a negative value, which a plain char
        // can hold.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pages, SelectionOdfWriterTest, ::testing::ValuesIn(KnownPages()), MadePageName);

// What the writer does not know, decided before it writes: nothing is
// written, and the copy's OpenDocument text is the toolkit writer's of the
// document made of what was taken.
TEST(SelectionOdfWriterRoadTest, WhatItDoesNotKnowLeavesByTheToolkitsWriter)
{
    // Each case names itself for the trace and fills an empty page, as a MadePage does, but runs
    // in one loop, so the names are free of the rules for test names.
    const struct
    {
        const char* name;
        std::function<void(QTextCursor&)> make;
    } cases[] = {
        {"a picture",
         [](QTextCursor& at) {
             at.insertText(QStringLiteral("a "));
             QTextImageFormat picture;
             picture.setName(QStringLiteral("pictures:a.png"));
             at.insertImage(picture);
         }},
        {"a control character", [](QTextCursor& at) { at.insertText(QStringLiteral("a") + QChar(1) + "b"); }},
        {"a lone surrogate", [](QTextCursor& at) { at.insertText(QStringLiteral("a") + QChar(0xD800) + "b"); }},
        {"a colour seen through",
         [](QTextCursor& at) {
             at.insertText(QStringLiteral("a"),
                           CharFormatOf([](QTextCharFormat& f) { f.setForeground(QColor(1, 2, 3, 100)); }));
         }},
        {"a double underline",
         [](QTextCursor& at) {
             // The style set is the dotted line. The known pages hold the single line and no line,
             // so this is a style beyond those two.
             at.insertText(QStringLiteral("a"),
                           CharFormatOf([](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::DotLine); }));
         }},
        {"letter spacing",
         [](QTextCursor& at) {
             at.insertText(QStringLiteral("a"), CharFormatOf([](QTextCharFormat& f) { f.setFontLetterSpacing(120); }));
         }},
        {"a table in a cell",
         [](QTextCursor& at) {
             QTextTable* table = at.insertTable(1, 1);
             QTextCursor inside = table->cellAt(0, 0).firstCursorPosition();
             inside.insertText(QStringLiteral("a"));
             inside.insertTable(1, 1);
         }},
        {"a list in a cell",
         [](QTextCursor& at) {
             QTextTable* table = at.insertTable(1, 2);
             QTextCursor inside = table->cellAt(0, 0).firstCursorPosition();
             inside.createList(QTextListFormat::ListDisc);
             inside.insertText(QStringLiteral("a"));
         }},
        {"a spanned cell of two blocks",
         [](QTextCursor& at) {
             QTextTable* table = at.insertTable(2, 2);
             // Refused for the two things together: the known tables hold a spanned cell of one
             // block and an unspanned cell of two, and both are written.
             table->mergeCells(0, 0, 1, 2);
             QTextCursor inside = table->cellAt(0, 0).firstCursorPosition();
             inside.insertText(QStringLiteral("a"));
             inside.insertBlock();
             inside.insertText(QStringLiteral("b"));
         }},
        {"a table after a list item",
         [](QTextCursor& at) {
             at.insertText(QStringLiteral("a"));
             // The list takes in the block that already holds "a", so the item reads "aitem" and
             // the table is inserted at its end.
             at.createList(QTextListFormat::ListDecimal);
             at.insertText(QStringLiteral("item"));
             at.insertTable(1, 1);
         }},
        {"a frame in a frame",
         [](QTextCursor& at) {
             at.insertText(QStringLiteral("a"));
             QTextFrame* frame = at.insertFrame(QTextFrameFormat());
             frame->firstCursorPosition().insertFrame(QTextFrameFormat());
         }},
        {"a row of no cell of its own",
         [](QTextCursor& at) {
             QTextTable* table = at.insertTable(2, 2);
             // Both columns are merged over both rows, so the two cells left start in row 0 and
             // row 1 has none that starts in it. In the known table the merges leave each row at
             // least one.
             table->mergeCells(0, 0, 2, 1);
             table->mergeCells(0, 1, 2, 1);
         }},
        {"a table with a header row",
         [](QTextCursor& at) {
             QTextTableFormat format;
             format.setHeaderRowCount(1);
             at.insertTable(2, 1, format);
         }},
        {"a list of a prefix",
         [](QTextCursor& at) {
             QTextListFormat list;
             list.setStyle(QTextListFormat::ListDecimal);
             list.setNumberPrefix(QStringLiteral("("));
             at.createList(list);
             at.insertText(QStringLiteral("item"));
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        TextDocument page(nullptr, TextDocument::Use::ParsedOnly);
        QTextCursor at(&page);
        each.make(at);
        const std::optional<SelectionSnapshot> snapshot = WholeOf(page);
        // Where no snapshot could be taken there is nothing to ask the writer about, so the case
        // ends here without a check.
        if (!snapshot) {
            continue;
        }
        // Both are asked, each of a fresh writer, so that the decision made beforehand and the
        // attempt to write cannot disagree.
        EXPECT_FALSE(SelectionOdfWriter(*snapshot).writes());
        EXPECT_FALSE(SelectionOdfWriter(*snapshot).written());
    }
}

// A copy taken in one pass leaves with the OpenDocument text written of
// what was taken where the writer knows all of it, else with the toolkit
// writer's text of what was taken.
TEST(SelectionOdfWriterRoadTest, ACopyLeavesWithTheTextOfWhatWasTaken)
{
    for (const bool known : {true, false}) {
        SCOPED_TRACE(known ? "known" : "not known");
        TextDocument page(nullptr, TextDocument::Use::ParsedOnly);
        // The known page is a list with a bold item and a paragraph after it. The other puts a
        // table straight after a list item, the shape refused above under "a table after a list
        // item".
        page.setHtml(known ? QStringLiteral("<ol><li>a</li><li><b>b</b></li></ol><p>after</p>")
                           : QStringLiteral("<p>a</p><ul><li>x</li></ul><table><tr><td>b</td></tr></table>"));
        QTextCursor all(&page);
        all.select(QTextCursor::Document);
        // Shared, because the mime data made below takes the same object that the test has already
        // questioned.
        auto leaving = std::make_shared<LeavingText>(all);
        ASSERT_TRUE(leaving->takenInOnePass());
        // Has a value just for the known page. For the other the text has to come from the
        // toolkit's writer when the copy is asked for it, and the comparison at the end is the
        // same for both.
        EXPECT_EQ(leaving->openDocumentText().has_value(), known);
        // A snapshot of the test's own, taken from the same selection with the sizes at position
        // 0, so the expected text does not rest on what LeavingText keeps.
        const std::optional<SelectionSnapshot> snapshot =
            SelectionSnapshot::Take(all, displaymarks::SizesInForceAt(page, 0));
        ASSERT_TRUE(snapshot);
        const opendocumentsignature::Signature expected =
            opendocumentsignature::OfToolkitWriter(*SnapshotDocument::Made(*snapshot));
        const SelectionMimeData copy(leaving);
        const opendocumentsignature::Signature text =
            opendocumentsignature::Of(copy.data(QStringLiteral("application/vnd.oasis.opendocument.text")));
        EXPECT_TRUE(text == expected) << opendocumentsignature::FirstLineApart(expected, text);
    }
}

}  // namespace
