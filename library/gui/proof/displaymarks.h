#pragma once

#include "library/gui/proof/runmark.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include <optional>
#include <utility>
#include <vector>

class QTextCursor;
class QTextDocument;
struct ListGoingOn;

// What the Reading form of the intake adds to a page only to show it, marked
// so that whatever leaves a widget (a copy, a drag, the mouse selection, an
// export to a text file) is the body as the toolkit reads it, never the
// display's changes:
//
//   what the display adds                         mark       undone by
//   a break opportunity in a long run (U+200B)     added      removing it
//   the number written before a list item          item       removing it; a
//     (a list cut after 500 items or at a step,                list that goes
//     one that starts elsewhere or is renumbered)              on joins the
//                                                              list before it
//                                                              and its markers
//                                                              show again
//   a zero-width space that carries the mark of    item       removing it; the
//     a list of bullets going on, where a table                list joins as
//     begins its first item                                    above
//   a block parted after 16 Ki characters, 256     join       removing it with
//     lines, 64 pictures or its costly tabs,                   the block end
//     directions or formats (the space or line                 after it
//     break that parted the words there stays
//     before the mark)
//   a block that the toolkit reads of its own      before     removing it; the
//     before the next, where the body read                     next block
//     alone holds none: before a rule that                     takes its place
//     begins an item whose number or mark of                   (in its list)
//     its list going on the display writes (the
//     mark after them), before a rule that
//     begins a frame of a message's page, and
//     between a table and the words right after
//     it in one (the mark at the block's end)
//   a table cut after 500 cells or 32 Ki           table      moving the rows
//     characters, or a row too wide                            back into the
//                                                              table before
//   a table cut in a cell past 64 Ki characters    cell       moving the first
//     since its last cut (a row too long): the                 row's words into
//     cell goes on in the first row of the next                the last row of
//     table, after the mark, the columns before                the table
//     it, and those after it that cells of the                 before, its
//     rows above take, empty cells of the rows                 other rows as
//     those reach; the words before the cut end                above, the empty
//     with a join; the lists open in the cell                  cells gone and
//     open again there around their items, the                 the cells above
//     mark saying that the innermost goes on (as               spanning their
//     the item's mark of a list going on), a                   rows; the join
//     list around it saying so at its next item;               as above; each
//     a table open right in the cell goes on in                list joins the
//     it the same way, the mark alone in the                   list before as
//     cell's block before it (and so on, however               an item's mark
//     deep)                                                    has it; a table
//                                                              in the cell
//                                                              joins the table
//                                                              it goes on from
//                                                              in the cell
//                                                              joined, the
//                                                              mark's block
//                                                              gone
//   the empty line that the toolkit reads where    line       removing it and
//     preformatted words end the text with a                   beginning an
//     line end (the display ends the block                     empty block
//     there; the mark at the block's end)                      after its block
//   a zero-width space in place of the combining   out        putting the
//     marks past those a character shows (the                  marks of its
//     marks in its name)                                       name in its
//                                                              place
//   a box (U+25A1) in place of a letter of a       box        putting the
//     script that no installed font shapes                     letter of its
//     (ShapedScripts; the letter in its name)                  name in its
//                                                              place (as out)
//   a picture shown smaller than the body sets     picture    giving the
//     it, past the heights a page may set (the                 picture before
//     mark right after the picture, its sizes as               it the sizes
//     stored in its name)                                      of its name
//   font sizes left out past the heights a page    size       giving the runs
//     may set (the mark before the first words                 after it, up to
//     they reach, the sizes as stored in its                   the next mark
//     name; one of none before words after                     of sizes, that
//     them)                                                    are as the
//                                                              first the sizes
//                                                              of its name
//   line heights and margins left out past the     heights    giving its block
//     heights a page may set (a name on the first              the heights the
//     character of the first words they reach,                 toolkit reads of
//     the declarations as stored in it)                        its name
//   a table's or a cell's heights, paddings,       frame      giving the table
//     spacings and borders left out past the                   or the cell its
//     heights a page may set (a name on the                    block stands in
//     first character of the first words in the               the heights and
//     cell, or in the table's first cell that                  borders the
//     holds words, the attributes as stored in                 toolkit reads of
//     it)                                                      its name
//   the margins a list's edges give the items on   seam       giving the first
//     either side of where the display cuts it                 item of its list
//     (within a step, or at a step's cut, each                 from its block
//     list open there; a name on the first                     on the top
//     character of the words after the cut, or                 margin, and the
//     on a zero-width space added in the block                 item before it
//     after it where that holds none (the                      in its list the
//     item's own, where a table or a rule                      bottom margin
//     begins the item), the margin declarations                where one
//     of the items on either side, with those                  follows the
//     of the blocks that begin them, and whether               cut, that the
//     an item follows in it; right after a rule,               toolkit
//     on the character after a break                           reads of an
//     opportunity added there)                                 item of those
//                                                              declarations
//                                                              (and blocks)
//                                                              amid its list
//   the margins a block's edges give the blocks    seam       giving its block
//     its separators or line ends make on either   (of a      no top margin,
//     side of a step's cut (the name as above,     block)     and the block
//     of no list and no declarations; an empty                 before it no
//     line of preformatted words right before                  bottom margin
//     the cut holds a zero-width space, added:
//     the toolkit drops the line end before an
//     end tag)
//   a zero-width space alone in a frame of a page  nowords    removing it, and
//     in place of the one empty block of a body                the frame: its
//     that shows no words (the toolkit reads an                block stands in
//     empty block written back there as two, and               the frame's
//     reads a frame that holds one empty block,                place
//     written back, without the block after it)
//   a body shown in several frames of a page       frames     moving what the
//     (each laid out whole), the mark in the                   frame after it
//     block between two of them                                holds into the
//                                                              frame before,
//                                                              the mark's
//                                                              block gone
//
// Each character added carries a name of its own beside its neighbours' (the
// next one's with a stroke after it), so that the marks stay where they were
// when the toolkit writes the page again and reads it back (the toolkit
// writes a run of one format as one name before the run, which names the
// run's first character alone).
//
// A mark is a named anchor on each character added (the toolkit gives a
// name to the one character after it), or on the body's own first
// character of a list of bullets that goes on and of the words whose heights
// a mark of heights or of a seam tells (a character may carry several such
// names, that of its list going on first): its name begins with "~shown:",
// which no body can carry (the intake keeps a name of letters, digits and
// "#_- " only), so a U+200B or a number that the body holds itself leaves
// as it is.
namespace displaymarks {

// The HTML of `text`, characters added for the display.
QString Added(QStringView text);
// The HTML of the number written before a list item, in a list that goes
// on from the list before it (`continues`) or starts elsewhere, numbered
// in `style` (a CSS list-style-type: decimal, lower-alpha...).
QString ItemNumber(QStringView marker, bool continues, const char* style);
// The HTML written where the first item of a list of bullets that goes on
// from the list before it begins: a name, without a character, that the
// toolkit gives the item's first character (which stays).
QString ListGoesOn();
// The same where a table or a rule begins that item, whose own block the
// toolkit reads empty before the table (or reads no character of, the rule
// being that block): a zero-width space added there carries the name, taken
// away as the item leaves.
QString ListGoesOnBeforeTable();
// The HTML written where the toolkit reads a block of its own before the
// next one that the body read alone does not hold: after the number or the
// mark of a list going on of an item that a rule begins (the rule is the
// item's block as the body is read), before a rule that begins a frame of a
// page, and right after a table that words follow in the same block as the
// body is read, which a page's frame holds written back.
QString BeforeNext();
// What parted the words where the display parts a block: nothing, a space,
// a line break. A space is written before the mark, where the block's edge
// does not take it away (the toolkit drops the white space that begins a
// block); a line break begins the block after it, which shows an empty line
// there (a line separator at a block's end would show one too).
enum class Parted
{
    Nothing,
    Space,
    Line,
};
// The HTML written at the end of a block that the display parts from the
// words after it, where `lost` parted them.
QString Join(Parted lost);
// The HTML written at the end of a block of preformatted words that end the
// text with a line end: the toolkit reads an empty line after them, which
// the display does not show.
QString LineAfter();
// The HTML of the one empty block of a body that shows no words (a style
// sheet alone), which a frame of a page holds: a mark alone.
QString NoWords();
// The HTML written at the start of the first cell of a table that goes on
// from the table before it.
QString TableGoesOn();
// The HTML written where the words of a cell go on in the first row of a
// table that goes on from the table before it, whose last row the cell
// stands in: the words before end their block with a join. Where a table
// open in the cell goes on in it, the mark stands alone in the cell's block
// before that table.
QString CellGoesOn();
// The same where a list stands open in the cell, the item the words stand
// in going on: the list the cell opens again goes on from the list before
// it in the cell it joins (its item's words after those of the item there),
// as a list of bullets that goes on does (ListGoesOn).
QString CellAndListGoOn();
// The HTML written between two frames of a page that are one: the second
// goes on from the first (a long body that a page shows in several).
QString FramesGoOn();
// The HTML written in place of `text`, which the display leaves out (the
// combining marks past those a character shows): given back as the page
// leaves. Two written side by side differ in `again`, so that each keeps
// its own name when the toolkit writes the page again.
QString LeftOut(QStringView text, bool again = false);
// The HTML written in place of `letter` (one character, a surrogate pair as one), of a script that no installed
// font shapes: the box the toolkit would end by drawing for it (ShapedScripts), given back as the page leaves, as
// LeftOut is. Two written side by side differ in `again`.
QString Boxed(QStringView letter, bool again = false);

// The HTML written right after a picture that the display shows smaller than
// the body sets it: `stored`, its sizes as the toolkit reads the body's
// (StoredSizesText), in the mark's name.
QString PictureAsStored(QStringView stored);

// The HTML written before the words where the font sizes that the display
// leaves out change: `stored`, those the body sets from there on as the
// toolkit reads them (StoredSizesText; empty where none are left out).
QString SizesAsStored(QStringView stored);

// The HTML written before the first words of a block whose line heights or
// margins the display leaves out: a name, without a character, that the
// toolkit gives the words' first character, which holds `declarations`,
// those the body sets as stored (BlockHeightsDeclared). `alone`, the block
// begins with a picture, and a zero-width space added before it carries the
// name.
QString HeightsAsStored(QStringView declarations, bool alone = false);
// The HTML written before the first words of a cell of a table whose
// heights, paddings, spacings or borders the display leaves out (`table`), or of a
// cell whose own it leaves out: a name, as above, which holds `attributes`,
// the table's or the cell's as stored. `alone`, the cell's own block holds
// no words before a table inside it, and a zero-width space added there
// carries the name.
QString FrameHeightsAsStored(bool table, QStringView attributes, bool alone = false);
// The attributes of a table or a cell as stored, for FrameHeightsAsStored,
// under `sheet`, the declarations a style sheet's rules give it (which the
// toolkit reads before the attributes), in braces before them.
QString FrameUnderSheet(QStringView sheet, QStringView attributes);
// The same before the first words after a cut of the display, in
// the first item of a list that goes on there from the list before it, at
// `depth` (1 for a list in no other): the margin declarations of the last
// item before the cut (`before`) and of the item after it (`own`), which the
// toolkit reads of the two amid one list, and of the item the words stand
// in (`first`; that of a list inside the item after the cut, where they
// stand in one), to which the toolkit gives the list's top margin too;
// whether an item of the list follows the cut (`goesOn`: where none does,
// the item before is the list's last, and keeps its margins). Two differ in
// `goesOn` alone by one character, that the writer turns once it knows.
// `alone`, the block after the cut holds no words, and a zero-width space
// added there carries the name.
QString ListSeam(int depth, QStringView before, QStringView own, QStringView first, bool goesOn, bool alone = false);
// The same where a cut of the display parts the blocks that the separators
// or line ends of one block make (a paragraph's, preformatted words'): the
// toolkit gives the block before the cut the bottom margin, and the block
// after it the top margin, of the block they stand in, which it gives the
// blocks amid it none of. `alone` as above. Between the terms and
// descriptions of a definition list, the margin declarations of the one
// before the cut (`before`) and after it (`own`), which they keep amid it.
QString BlockSeam(bool alone = false);
QString BlockSeam(QStringView before, QStringView own, bool alone = false);
// The same on the first words of the block right before such a cut
// between the terms and descriptions of a definition list (`before` as
// above): a part of the page that ends before the cut holds no mark after
// it. `alone`, in the empty own block of a term that a table begins, where
// the toolkit gives the term's bottom margin.
QString EdgeBeforeCut(QStringView before, bool alone = false);
// Written after an item's margin declarations in a seam's name, for each
// block that begins the item in turn (`tag`, as written; `declarations`, its
// own as stored): the toolkit reads the item and those blocks as one block,
// and gives it the margins it computes for them, the tags' defaults and
// their styles. Between the terms and descriptions of a definition list, in
// place of the declarations, for the term or description and each block in
// it of which the block beside the cut is the first (after the cut) or the
// last (before it).
QString BeginsItem(QStringView tag, QStringView declarations);
// Written after those where a block follows the innermost of them inside
// another: the toolkit gives that one its bottom margin amid the other.
QString FollowedInItem();
// Written right after a list's declarations (BeginsItem) before an item's
// in a mark's name: where the item stands among its list's items as the
// body is read whole (the toolkit gives the list's top margin to its first
// item and its bottom margin to its last, over the items' own). An item is
// written as its list's last, and the next item of its list turns the
// mark in place (ItemFollowed: of one length).
QChar ItemPlace(bool first, bool last);
// The place of an item that another of its list follows; `place` itself
// where it is no item's place.
QChar ItemFollowed(QChar place);
// Written after the declarations of a list (BeginsItem, of none) around
// the list of an item, which the list stands in after words of its own
// item: the toolkit gives a list inside another margins of its own.
QChar HoldsList();

// The sizes the toolkit reads of a body's markup, written in a mark's name:
// "pt=", "px=", "adj=" (a font's point size, pixel size and relative size),
// "w=", "h=" (a picture's width and height), each followed by its value, a
// ";" between two.
QString StoredSizesText(const QHash<QString, QString>& sizes);
QHash<QString, QString> StoredSizesOf(QStringView text);

// `picture`, a picture the display shows smaller, with the sizes that
// `stored` (a mark's PictureAsStored name) gives it; none where it gives none.
QTextCharFormat PictureWithStoredSizes(QTextCharFormat picture, QStringView stored);
// `run` with the font sizes that `stored` (a mark's SizesAsStored name) sets.
QTextCharFormat RunWithStoredSizes(QTextCharFormat run, QStringView stored);
// Whether `run` stands as the mark's first run stood: its font sizes as
// those of `first`, the first run after the mark (a run of sizes of its own
// keeps them).
bool SizedAlike(const QTextCharFormat& run, const QTextCharFormat& first);

// The block heights the toolkit reads of style declarations (margins, line
// heights) where a block of no margins of its own sets them, each read once
// in a pass.
class HeightsRead
{
public:
    // `block` given the heights that `declarations` name, as read; of
    // blocks that begin each other where they are such blocks' (BeginsItem,
    // one after the other), the heights the toolkit gives the first of them.
    QTextBlockFormat given(QTextBlockFormat block, QStringView declarations);
    // `block` given the top margin (`top`) or the bottom margin that an item
    // of `declarations` has amid its list (none where they set none), the
    // blocks that begin it (BeginsItem, after them) in it.
    QTextBlockFormat givenEdge(QTextBlockFormat block, QStringView declarations, bool top);

    // `table` or `cell` given the heights, paddings, spacings and borders
    // the toolkit reads of a table's or a cell's attributes as `stored`.
    QTextTableFormat tableGiven(QTextTableFormat table, QStringView stored);
    QTextTableCellFormat cellGiven(QTextTableCellFormat cell, QStringView stored);

private:
    const QTextBlockFormat& read(QStringView declarations);
    // The first block of blocks that begin each other (BeginsItem, one after
    // the other, from the outermost), as read.
    const QTextBlockFormat& readNested(QStringView blocks);
    const std::pair<QTextTableFormat, QTextTableCellFormat>& readFrame(bool table, QStringView stored);

    QHash<QString, QTextBlockFormat> m_read;
    QHash<QString, std::pair<QTextTableFormat, QTextTableCellFormat>> m_frames;
};
// The marks a part of a page leaves out at its edges that tell of the blocks
// it holds: the names of the marks of heights, of seams and of a list item
// on the characters of its first block before it begins (the number written
// before the item, the first of the block's words), and those of the seams
// on the first words after its end whose blocks before the cut end in it
// (a seam of a list where no block of the list stands between them, of a
// block right after it). Formats holding those names alone, none for none.
// A part begun past the page's start keeps no format of the block it
// begins in, unless that block is a list item's, as the toolkit copies it:
// `firstFormatless`, where no mark gives that block one.
//
// A part begun in a later block of an item that a step cut stands in a list
// the display opened again after the cut (one that shows no bullets where
// the item goes on): `seamsBefore`, the names of the seams of lists on the
// blocks before the one the part begins in whose first item after the cut
// the part holds (past blocks of no list and items of deeper lists), and
// `firstListStyle`, the style that the list of the part's first block with
// words takes on the page once the lists before the part are joined (that
// of the list it goes on from, or the style of the numbers marked in those
// lists); none where the page before the part does not settle that list.
//
// A part of cells of a table (from one cell to another), which the toolkit
// copies with the table's own format: `tableBefore`, the names of the marks
// of that table's frame (FrameHeightsAsStored), which stand in the first
// cell of the table that holds words of its own or a table (or of the first
// of the tables it goes on from), before the part or past it where cells
// that hold neither come first; the walk gives them the first table of the
// part.
struct EdgeMarks
{
    QTextCharFormat beforeStart;
    QTextCharFormat pastEnd;
    QTextCharFormat seamsBefore;
    QTextCharFormat tableBefore;
    bool firstFormatless = false;
    std::optional<QTextListFormat::Style> firstListStyle;
};
// The edge marks of the part of `document` from `start` to `end`.
EdgeMarks EdgeMarksOf(const QTextDocument& document, int start, int end);

// A ListSeam mark's name read: the list's depth (0 for a BlockSeam's, -1
// for none), the declarations of the item before, of the item after and of
// the item the words after the cut stand in, and whether an item of the
// list follows the cut; whether it stands before the cut (EdgeBeforeCut).
struct Seam
{
    int depth = -1;
    QString before;
    QString own;
    QString first;
    bool goesOn = false;
    bool beforeCut = false;
};
Seam SeamOf(QStringView stored);
// The names of heights left out and of seams a run of `format` carries
// (beside any other mark): whether each is a seam's, and what it holds.
std::vector<std::pair<bool, QString>> HeightsOf(const QTextCharFormat& format);

// The names of heights left out of tables and cells a run of `format`
// carries: whether each is a table's, and the attributes as stored it holds.
std::vector<std::pair<bool, QString>> FrameHeightsOf(const QTextCharFormat& format);

// Gives each block that a mark of heights left out stands in the heights of
// its name, the items on either side of a list's seam the margins they have
// amid one list, the blocks on either side of a block's seam those they
// have amid the block they stand in, and the table and the cell that a mark
// of a frame's heights stands in those of its name: the one walk that every
// road that leaves a page reads
// (Undo over a copy of the page, SelectionSnapshot over what it took of it),
// handed the page's blocks in order through `road`:
//   int blockCount() const
//   std::vector<std::pair<bool, QString>> heightsIn(int block)
//                                 HeightsOf each marked run of the block
//   int listDepth(int block)      the indent of its list, -1 for none
//   QTextBlockFormat format(int block)   its format as given so far
//   void give(int block, const QTextBlockFormat& format)
//   std::vector<std::pair<bool, QString>> frameHeightsIn(int block)
//                                 FrameHeightsOf each marked run of the block
//   bool inTable(int block)       whether it stands in a table
//   QTextTableFormat tableFormat(int block)   that of the table it stands
//                                 in (none for none), as given so far
//   void giveTable(int block, const QTextTableFormat& format)
//   QTextTableCellFormat cellFormat(int block)   and of its cell
//   void giveCell(int block, const QTextTableCellFormat& format)
//
// A part of a page walks the marks of its edges too (EdgeMarks): those
// before it in its first block holding words (`firstWords`, -1 for none) as
// that block's, the seams of lists on blocks before that one as they give
// the first item after their cut, and the seams past its end as a block's
// after its last; the block it begins in keeps no format where the part's
// copy keeps none (EdgeMarks::firstFormatless); the marks of the frame of
// the table it begins in that stand before it as those of the table of its
// first block that stands in one (EdgeMarks::tableBefore).
template <typename Road>
void GiveStoredHeights(Road& road, int firstWords = -1, const EdgeMarks& edges = EdgeMarks())
{
    HeightsRead heights;
    const int formatless = edges.firstFormatless ? firstWords : -1;
    const auto give = [&road, formatless](int block, const QTextBlockFormat& format) {
        if (block != formatless) {
            road.give(block, format);
        }
    };
    // Where an item of the seam's list follows the cut, the first one from
    // `block` on, past items of lists inside it and blocks of the item the
    // cut falls in (where the part holds it).
    const auto giveFirstItem = [&road, &give, &heights](int block, const Seam& seam) {
        for (int after = block; after < road.blockCount(); ++after) {
            const int depth = road.listDepth(after);
            if (depth == seam.depth) {
                give(after, heights.givenEdge(road.format(after), seam.own, true));
                return;
            }
            if (depth >= 0 && depth < seam.depth) {
                return;
            }
        }
    };
    std::vector<std::pair<bool, QString>> tableBefore = FrameHeightsOf(edges.tableBefore);
    for (int block = 0; block < road.blockCount(); ++block) {
        if (!tableBefore.empty() && road.inTable(block)) {
            for (const auto& [table, stored] : tableBefore) {
                road.giveTable(block, heights.tableGiven(road.tableFormat(block), stored));
            }
            tableBefore.clear();
        }
        for (const auto& [table, stored] : road.frameHeightsIn(block)) {
            if (table) {
                road.giveTable(block, heights.tableGiven(road.tableFormat(block), stored));
            } else {
                road.giveCell(block, heights.cellGiven(road.cellFormat(block), stored));
            }
        }
        std::vector<std::pair<bool, QString>> marked = road.heightsIn(block);
        if (block == firstWords) {
            for (const auto& [seamMark, stored] : HeightsOf(edges.seamsBefore)) {
                giveFirstItem(block, SeamOf(stored));
            }
            const std::vector<std::pair<bool, QString>> before = HeightsOf(edges.beforeStart);
            marked.insert(marked.begin(), before.begin(), before.end());
        }
        for (const auto& [seamMark, stored] : marked) {
            if (!seamMark) {
                give(block, heights.given(road.format(block), stored));
                continue;
            }
            const Seam seam = SeamOf(stored);
            if (seam.beforeCut) {
                give(block, heights.givenEdge(road.format(block), seam.before, false));
                continue;
            }
            if (seam.depth == 0) {
                // The blocks on either side of the cut.
                give(block, heights.givenEdge(road.format(block), seam.own, true));
                if (block > 0) {
                    give(block - 1, heights.givenEdge(road.format(block - 1), seam.before, false));
                }
                continue;
            }
            // The item the first words after the cut stand in, in a list
            // inside that list's: the toolkit gives it the top margin of
            // its list too.
            if (road.listDepth(block) > seam.depth) {
                give(block, heights.givenEdge(road.format(block), seam.first, true));
            }
            // Where an item of the list follows the cut, the first one after
            // it and its last item before; where none does, that one is its
            // last.
            if (!seam.goesOn) {
                continue;
            }
            giveFirstItem(block, seam);
            for (int before = block - 1; before >= 0; --before) {
                if (road.listDepth(before) == seam.depth) {
                    give(before, heights.givenEdge(road.format(before), seam.before, false));
                    break;
                }
            }
        }
    }
    // Past the end: the sides of the seams before them alone.
    const int last = road.blockCount() - 1;
    for (const auto& [seamMark, stored] : HeightsOf(edges.pastEnd)) {
        const Seam seam = SeamOf(stored);
        if (!seamMark || last < 0 || (seam.depth > 0 && !seam.goesOn)) {
            continue;
        }
        for (int before = last; before >= 0; --before) {
            if (seam.depth == 0 || road.listDepth(before) == seam.depth) {
                give(before, heights.givenEdge(road.format(before), seam.before, false));
                break;
            }
        }
    }
}

// The font sizes left out that are in force where a part of a page begins:
// the sizes as stored of the last mark of sizes before it (empty for none),
// and the format of the first run after that mark, where one stands before
// it.
struct SizesInForce
{
    QString stored;
    std::optional<QTextCharFormat> first;
    // What a part leaves out at its edges, read with the sizes.
    EdgeMarks edges;
};
// Which runs take back the font sizes that the display left out, as every
// road that leaves a page gives them back (Undo over a copy of the page,
// SelectionSnapshot over what it took of it): the one walk both read.
// Handed the runs in the page's order, it gives each run after a mark of
// sizes (SizesAsStored), up to the next such mark, the sizes the mark holds
// where the run's sizes are those of the first run after the mark (a run of
// sizes of its own keeps them); a run the display added takes none. Begun
// where a part of the page begins, it goes on with the sizes in force there.
class StoredSizesWalk
{
public:
    explicit StoredSizesWalk(SizesInForce atStart = SizesInForce());
    // The sizes as stored (StoredSizesText) that the next run, of `format`
    // and carrying `mark`, takes; empty for none.
    QString run(const RunMark& mark, const QTextCharFormat& format);
    const SizesInForce& inForce() const { return m_inForce; }

private:
    SizesInForce m_inForce;
};
// The font sizes left out in force at `position` of `document`, a page
// shown: none where no mark of sizes stands before it.
SizesInForce SizesInForceAt(const QTextDocument& document, int position);

// What the mark on a run of `format` tells (RunMark).
RunMark MarkOfRun(const QTextCharFormat& format);
// `format` of a body's own character with the display's name taken away.
QTextCharFormat WithoutMarkName(QTextCharFormat format);
// The list style of a CSS list-style-type the display writes.
QTextListFormat::Style ListStyleOf(QStringView keyword);

// Whether `selection` holds a mark, or begins where font sizes left out are
// in force (SizesInForceAt; `atStart`, where the caller has read them).
bool Holds(const QTextCursor& selection);
bool Holds(const QTextCursor& selection, const SizesInForce& atStart);
// The plain text of `selection` with every change marked in it undone, as
// the toolkit writes the plain text of a fragment: read from the document
// shown, without a copy of it.
QString PlainText(const QTextCursor& selection);
// Undoes every change marked in `document`. Given `goingOn`, a list cut for
// the display stays cut, and each list that goes on from the one before is
// listed there instead (for FragmentHtml, which writes them joined); every
// list is cut further into parts of 50 items, listed too: the toolkit marks
// every item of a list changed at each item added to it, so a long list in
// a document, or in a copy of it, costs the square of its items, unless the
// document's lists do not keep their items. A copy of a part of a page is
// given `atStart`, the font sizes left out in force where the part begins.
void Undo(QTextDocument& document,
          std::vector<ListGoingOn>* goingOn = nullptr,
          const SizesInForce& atStart = SizesInForce());
// Joins each list of `goingOn` that Undo kept cut in `document` with the list
// it goes on from (in a document whose lists do not keep their items: in
// another, a long list costs the square of its items).
void JoinLists(QTextDocument& document, const std::vector<ListGoingOn>& goingOn);

}  // namespace displaymarks
