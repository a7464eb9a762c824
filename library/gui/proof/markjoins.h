#pragma once

#include "library/gui/proof/runmark.h"

#include <QChar>
#include <QString>
#include <QTextBlockFormat>
#include <QTextFormat>

#include <utility>

// What the display's joins give back as a page leaves, one piece of code for
// each kind, that every road reads (displaymarks::Undo over a copy of the
// page, SelectionSnapshot over what it took of it, displaymarks::PlainText
// over the page shown): the end of a block that the display parted or that
// the toolkit reads before the next (join, line, before), a table cut after
// a row or in a cell (table, cell) and a body shown in several frames
// (frames, nowords). Each road hands its own blocks, tables, cells and
// frames through a road of its own, which does what the piece here decides:
// the decisions, and their order, are made here alone; the list that a list
// cut for the display goes on from is read here too (ListItemOf), for the
// one walk that joins the lists on every road (ListJoinWalk). The kinds of
// the marks (displaymarks::JoinMark, displaymarks::ItemMark) are read here
// alone (scripts/check-mark-readers.py).
namespace markjoins {

// What the mark on the last run of a block tells of the block's end.
enum class BlockEnd
{
    // Nothing marked there.
    Kept,
    // The display parted the block from the next: the two are one.
    Joins,
    // The toolkit reads an empty line after the block, which the display
    // ended there.
    Line,
    // The toolkit reads the block of its own before the next, which takes
    // its place.
    BeforeNext,
};

// The end of a block whose last run carries `last`, its last character
// `lastCharacter`.
inline BlockEnd EndOfBlock(const displaymarks::RunMark& last, QChar lastCharacter)
{
    if (last.join == displaymarks::JoinMark::Joins && lastCharacter == QChar(0x200B)) {
        return BlockEnd::Joins;
    }
    if (last.join == displaymarks::JoinMark::Line) {
        return BlockEnd::Line;
    }
    return last.join == displaymarks::JoinMark::BeforeNext ? BlockEnd::BeforeNext : BlockEnd::Kept;
}

// The formats of a block whose end an empty line follows, and of that line,
// as the toolkit reads preformatted words that end the text with a line end:
// the line takes the block's bottom margin, the block keeps its top margin.
inline std::pair<QTextBlockFormat, QTextBlockFormat> PartedByLine(const QTextBlockFormat& block)
{
    QTextBlockFormat words = block;
    words.clearProperty(QTextFormat::BlockBottomMargin);
    QTextBlockFormat line = block;
    line.clearProperty(QTextFormat::BlockTopMargin);
    return {words, line};
}

// Gives the end `end` of a block, its marked runs taken away already, its
// stored form, through `road`:
//   bool nextInFrame()     whether a block follows it in its cell or frame
//   void joinNext()        the words of that block go on in this one, which
//                          keeps its formats; that block goes
//   void lineAfter()       an empty block after it, in its formats
//   bool emptied()         whether it holds no character
//   void nextTakesPlace()  the next block takes its place (TakesPlaceIn)
// From the page's last block to its first: a block joins the next as the
// next stands then.
template <typename Road>
void GiveEndBack(BlockEnd end, Road& road)
{
    switch (end) {
    case BlockEnd::Joins:
        if (road.nextInFrame()) {
            road.joinNext();
        }
        return;
    case BlockEnd::Line:
        road.lineAfter();
        return;
    case BlockEnd::BeforeNext:
        if (road.emptied() && road.nextInFrame()) {
            road.nextTakesPlace();
        }
        return;
    case BlockEnd::Kept:
        return;
    }
}

// The list of the block that the next takes the place of, as its mark
// emptied it: the two are one block, in the next one's formats, in the list
// of the emptied block (`emptied`) where it stands in one, else in the next
// one's (`next`). A list is none where it equals `none`.
template <typename List>
List TakesPlaceIn(List emptied, List next, List none)
{
    return emptied != none ? emptied : next;
}

// What the mark `first` on the first character of a list item tells of its
// list, as ListJoinWalk settles the list: whether the display marked the
// item, whether the list goes on from the list before it, and the style
// keyword (a CSS list-style-type) of the numbers the display wrote, empty
// for none.
struct ListItem
{
    bool marked = false;
    bool goesOn = false;
    QString keyword;
};

inline ListItem ListItemOf(const displaymarks::RunMark& first)
{
    if (first.item == displaymarks::ItemMark::None) {
        return ListItem();
    }
    return ListItem{true, first.item == displaymarks::ItemMark::GoesOn, first.keyword};
}

// A table cut after a row, or in a cell, goes on from the table before it
// in its frame, an empty block between them, of as many columns. Where a
// cell of its first row begins with the mark of a cell that goes on, that
// cell goes on in the last row of the table before (`cellColumn`, its
// column; -1 where the first cell begins with the mark of a table that
// goes on). `before` is false where it goes on from none.
template <typename Table>
struct TableGoingOn
{
    Table before{};
    int cellColumn = -1;
};

// Whether `table` goes on from the table before it, and how. `road` hands
// the tables (`Table`, a handle that is false for none):
//   displaymarks::RunMark firstMark(Table, int column)
//       the mark on the first character of the cell of the first row that
//       begins at `column`; none where no cell begins there, or its first
//       block holds no character
//   Table tableBefore(Table)     the table it may go on from
//   int columns(Table)
template <typename Road, typename Table>
TableGoingOn<Table> GoesOnFrom(Road& road, Table table)
{
    int goingOn = -1;
    for (int column = 0; column < road.columns(table) && goingOn < 0; ++column) {
        if (road.firstMark(table, column).join == displaymarks::JoinMark::Cell) {
            goingOn = column;
        }
    }
    if (goingOn < 0 && road.firstMark(table, 0).join != displaymarks::JoinMark::Table) {
        return TableGoingOn<Table>();
    }
    const Table before = road.tableBefore(table);
    if (!before || road.columns(before) != road.columns(table)) {
        return TableGoingOn<Table>();
    }
    return TableGoingOn<Table>{before, goingOn};
}

// Whether the cell of the first row of a table that goes on in a cell,
// at `goingOn`, from `before` (GoesOnFrom), that begins at `column` is room
// the display held for cells of the rows above the cut: the empty cell
// before the one that goes on, and one in a column that a cell of the rows
// above takes in `row`, the row of `before` the cell goes on in. `road`
// hands the tables as GoesOnFrom reads them, and:
//   bool takenFromAbove(Table, int row, int column)
//       whether a cell of a row before `row` takes `column` in it
template <typename Road, typename Table>
bool HoldsRoom(Road& road, Table before, int row, int goingOn, int column)
{
    if (goingOn < 0 || column == goingOn) {
        return false;
    }
    return column < goingOn || road.takenFromAbove(before, row, column);
}

// Whether a block of `length` characters (its end counted) whose one run
// carries `mark` holds nothing but the mark of a cell that goes on: the
// cell's own block before a table that stood open in the cell at the cut,
// which goes on in the cell as the cell does (JoinTableBefore).
inline bool HoldsCellGoesOn(const displaymarks::RunMark& mark, int length)
{
    return mark.join == displaymarks::JoinMark::Cell && length == 2;
}

// A table that goes on from the table before it (GoesOnFrom) moves its rows
// to the end of that table. Where a cell of its first row goes on, the
// first row's cells go into the last row of that table: that cell's words
// after the words there, the cells after it in place of the empty cells
// there, the room held before it and for cells of the rows above gone
// (HoldsRoom), those cells spanning the rows it spans. `road` hands the
// tables as GoesOnFrom reads them, and:
//   int rows(Table)
//   void addRows(Table, int count)
//   template <F> void eachCell(Table, F visit)
//       visit(cell, row, column) for each cell once, where it begins, row
//       by row
//   bool takenFromAbove(Table, int row, int column)   as HoldsRoom reads it
//   void reachDown(Table before, int row, cell)
//       the cells at `row` in the columns of `cell`, room held for them
//       (HoldsRoom), reaching down as far as it
//   void goOnIn(Table before, int row, cell)
//       the cell's words after those of the cell at `row` and its column
//   void place(Table before, int row, cell)
//       the cell at `row` and its column, as the cell was
//   void takeAway(Table before, Table table)
//       the table, and the block between the two, gone
//   void joinInCell(Table before, int row, int column)
//       the tables of the cell at `row` and `column` each joined with the
//       table before it there (JoinTableBefore), once the words of a cell
//       went on in it
// Where the words of the cell that goes on begin with a table (one stood
// open in the cell at the cut: its own block holds nothing but the mark,
// HoldsCellGoesOn), the cell there ends with the table it goes on from and
// the empty block after that: goOnIn keeps that block alone between the two,
// the mark's block gone, and the table after goes on from the one before
// as any table does, the words of its own cell too.
// Whether the table went into the one before it.
template <typename Road, typename Table>
bool JoinTableBefore(Road& road, Table table)
{
    const TableGoingOn<Table> on = GoesOnFrom(road, table);
    if (!on.before) {
        return false;
    }
    const Table before = on.before;
    const int goingOn = on.cellColumn;
    const int first = goingOn >= 0 ? 1 : 0;
    const int base = road.rows(before) - first;
    if (road.rows(table) > first) {
        road.addRows(before, road.rows(table) - first);
    }
    road.eachCell(table, [&road, before, goingOn, base](auto& cell, int row, int column) {
        if (row == 0 && HoldsRoom(road, before, base, goingOn, column)) {
            road.reachDown(before, base, cell);
            return;
        }
        if (row == 0 && column == goingOn) {
            road.goOnIn(before, base, cell);
            return;
        }
        road.place(before, base + row, cell);
    });
    road.takeAway(before, table);
    if (goingOn >= 0) {
        road.joinInCell(before, base, goingOn);
    }
    return true;
}

// A table that begins a cell of a table's first row, after the cell's own
// block: `table`, that of the cell (false for none), its column, and
// whether that block holds nothing but the mark of a cell that goes on
// (HoldsCellGoesOn).
template <typename Table>
struct CellBegun
{
    Table table{};
    int column = 0;
    bool afterMark = false;
};

// The table that a table goes on from where it begins a cell that goes on,
// after the cell's block that holds the mark alone, as the page stands
// before its tables are joined: the table that ends the cell it goes on in
// (GoesOnFrom), an empty block after it; none elsewhere. `road` hands the
// tables as GoesOnFrom reads them, and:
//   CellBegun<Table> cellBegun(Table)
//   int rows(Table)
//   Table endsCell(Table, int row, int column)
//       the table that ends the cell at `row` and `column`, an empty block
//       after it; none where none does
template <typename Road, typename Table>
Table TableBeforeInCell(Road& road, Table table)
{
    const CellBegun<Table> begun = road.cellBegun(table);
    if (!begun.table || !begun.afterMark) {
        return Table{};
    }
    const TableGoingOn<Table> on = GoesOnFrom(road, begun.table);
    if (!on.before || on.cellColumn != begun.column) {
        return Table{};
    }
    return road.endsCell(on.before, road.rows(on.before) - 1, begun.column);
}

// Whether a block of `length` characters (its end counted) whose one run
// carries `mark` holds nothing but the mark between two frames that are one.
inline bool HoldsFramesGoOn(const displaymarks::RunMark& mark, int length)
{
    return mark.join == displaymarks::JoinMark::Frames && length == 2;
}

// Whether a block of `length` characters whose one run carries `mark` holds
// nothing but the mark of a body that shows no words, in a frame of its own.
inline bool HoldsNoWords(const displaymarks::RunMark& mark, int length)
{
    return mark.join == displaymarks::JoinMark::NoWords && length == 2;
}

// Where two frames that are one meet, as the frame after moves into the
// frame before: where the second begins with a table (an empty block before
// it), the empty block that ends the first after a table (or a frame) and
// that one are one block between them (`dropLast`, the first's goes), and
// after a paragraph none (`dropFirst`, the second's goes).
struct FramesSeam
{
    bool dropLast = false;
    bool dropFirst = false;
};

// A frame that goes on from the frame before it (the block between them
// holding nothing but the mark) takes what it holds into that frame, and
// goes with that block. `road` hands the frames (`Frame`, a handle that is
// false for none):
//   Frame frameBefore(Frame)     the frame it goes on from
//   bool endsAfterTable(Frame)   whether its last block is an empty one
//                                after a table or a frame
//   bool beginsWithTable(Frame)  whether its first block is an empty one
//                                before a table or a frame
//   void moveInto(Frame before, Frame frame, FramesSeam seam)
// Whether the frame went into the one before it.
template <typename Road, typename Frame>
bool JoinFrameBefore(Road& road, Frame frame)
{
    const Frame before = road.frameBefore(frame);
    if (!before) {
        return false;
    }
    const bool tableBefore = road.endsAfterTable(before);
    const bool tableAfter = road.beginsWithTable(frame);
    road.moveInto(before, frame, FramesSeam{tableBefore && tableAfter, tableAfter && !tableBefore});
    return true;
}

}  // namespace markjoins
