#pragma once

#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/intakeattributes.h"
#include "library/gui/proof/intakebounds.h"
#include "library/gui/proof/intakeelements.h"
#include "library/gui/proof/intakepage.h"
#include "library/gui/proof/intakeplaintext.h"
#include "library/gui/proof/intakesteps.h"
#include "library/gui/proof/listnumbering.h"
#include "library/gui/proof/picturesizes.h"
#include "library/gui/proof/richtextcosts.h"
#include "library/gui/proof/richtextstyle.h"
#include "library/gui/proof/tablegrid.h"

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <libxml/xmlstring.h>

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace richtextintake::detail {

// The end tag that the parser read where it ends an element, and where it
// ends in the text (-1: none).
struct EndTagRead
{
    QByteArray name;
    qsizetype at = -1;
};

// Writes the bounded form as the parser reads the text. Its members are
// defined by concept: the elements as they begin and end
// (intakewriter.cpp), tables (intakewritertables.cpp), lists
// (intakewriterlists.cpp), words, blocks and lines (intakewriterwords.cpp),
// and the steps and the page (intakewritersteps.cpp).
class BoundedWriter
{
public:
    explicit BoundedWriter(Purpose purpose)
        : m_purpose(purpose)
        , m_heights(purpose == Purpose::Editing ? richtextstyle::HeightAllowance::Counting()
                                                : richtextstyle::HeightAllowance())
        , m_costs(purpose == Purpose::Reading)
        , m_values(m_costs)
    {}

    // An element begins; `implied` when the parser opens it for words that
    // stand in no element (a paragraph), which the toolkit does not.
    void start(const char* name, const xmlChar** attributes, bool implied);
    // The element `name` ends; `atTextEnd` when the text ended without its
    // end tag. `beforeStart` names the start tag the parser reads next when
    // it ends the element for that tag, not for an end tag of its own;
    // `endTag` the end tag it ends the element for.
    void end(bool atTextEnd,
             const char* name = "",
             const QByteArray& beforeStart = QByteArray(),
             const EndTagRead& endTag = EndTagRead());
    // The parser passed over an end tag of `name` that ends nothing it
    // holds open.
    void strayEnd(const char* name);
    void text(const QString& text);
    // The text opens neither <html> nor <body>: the toolkit reads its
    // top-level blocks straight under the document's root, where they have
    // no siblings for a sheet's rules.
    void topUnderTheRoot() { m_topUnderTheRoot = true; }
    BoundedPage page();

private:
    // The width a page's lines are estimated to have, narrower than most
    // windows; a line of normal text, and its font's size.
    static constexpr double PageWidth = 600;
    static constexpr double NormalLinePixels = 20;
    static constexpr double NormalTextPixels = 16;

    struct Open
    {
        QByteArray tag;
        ElementKind role;
        QString attributes;
        // A cell that takes the cells past the last column of its row.
        bool holdsRow = false;
        // A cell: the column it begins at, the columns and rows asked for,
        // and its attributes without them.
        int column = 0;
        int columns = 1;
        int rows = 1;
        QString cellAttributes;
        // A table or a cell whose heights, paddings, spacings or borders the display
        // leaves out: its attributes as stored, for the mark on its first
        // words (FrameHeightsAsStored), until written.
        QString frameHeights;
        // The declarations the style sheet's rules give it of those, where
        // the display may leave them out, and whether they alone set the
        // mark apart from what is shown.
        QString frameSheet;
        bool frameSheetOnly = false;
        // The style sheets read before it opened: the toolkit gives an
        // element the sheets that stand before it, none after.
        std::size_t sheetsBefore = 0;
        // A row that the text did not open, around cells that stood bare.
        bool implied = false;
        // Inline markup: the height a line of every block inside it may
        // take from the font size it sets, and its attributes without it.
        double linePixels = 0;
        QString sizeless;
        // The font sizes it sets as stored (as the toolkit reads them),
        // where the display leaves them out.
        QHash<QString, QString> storedSizes;
        // Where a style sheet sets font sizes, all it takes as stored, the
        // sheet's and its own (noteSheetFontSizes), whether they were read,
        // and the sizes the sheet's rules on it and on the elements around
        // give what it holds before its own rules (the toolkit reads the
        // font sizes of the rules of every element around an element again
        // on it, of the outermost first, each element's in reverse order).
        QHash<QString, QString> sheetSizes;
        bool sheetSizesRead = false;
        QHash<QString, QString> sheetSizesInside;
        // A list: the margin declarations of its last item as stored, and of
        // the item before it, and which list of the body it is, the same
        // where a cut opens it again.
        QString itemHeights;
        QString itemHeightsBefore;
        // A list: the blocks that begin its last item, and the item before
        // it, each in turn (displaymarks::BeginsItem), and how many begin
        // the last.
        QString ownBlockHeights;
        QString ownBlockHeightsBefore;
        int ownBlocks = 0;
        int list = -1;
        // A list: its items so far, and the number of its next item; how
        // it numbers them, and whether it writes their markers itself.
        int items = 0;
        int nextNumber = 1;
        // The blocks that separators made inside its items, each of which
        // the toolkit numbers as an item too.
        int separatedItems = 0;
        ListNumbering numbering;
        bool writesMarkers = false;
        // A list that goes on from the list before it, cut for the display.
        bool continues = false;
        // A list: its items so far that a list begins, nothing of theirs
        // before it (the toolkit reads no block of the item: the list it
        // opens takes its place), and whether an item of its own block
        // stood in it before its last cut (readsItem).
        int itemsBegunByLists = 0;
        bool itemRead = false;
        // A list that begins its item, nothing of the item before it.
        bool beginsItsItem = false;
        // A list: where the place of its last item so far stands in the
        // body (displaymarks::ItemPlace), -1 for none.
        qsizetype lastItemPlace = -1;
        // A list of bullets opened again without them around the item it
        // continues: its attributes with them, for its next item.
        bool hidesBullets = false;
        QString bulletAttributes;
        // Whether closing it and opening it again changes nothing the
        // toolkit reads of the blocks inside: inline markup, and a block
        // that gives each of them the same.
        bool reopensUnchanged = false;
        // The elements written inside it, as a style sheet's siblings.
        int children = 0;
        // An item that goes on past a cut after its first block: its tags
        // are not written there, and what follows stands in its list
        // outside every item, as the toolkit reads the blocks of an item
        // after its first.
        bool written = true;
        // A block begun as the first thing of its item, which the toolkit
        // reads as the item's own block.
        bool itemBlock = false;
        // A block that begins its item, as the first thing of it or of such
        // a block: the toolkit reads them as the item's own block.
        bool beginsItem = false;
        // Opened again after a cut.
        bool reopened = false;
        // A block or an item: its margin declarations as stored.
        QString heights;
        // A term or description that a table begins: where its own block,
        // which the toolkit reads empty before the table, stands in the
        // body.
        qsizetype blockBeforeTable = -1;
        // A cell: where its content begins in the body (past the mark of
        // its table going on), and the blocks begun before it (m_blocks).
        qsizetype contentAt = -1;
        int blocksBefore = 0;
        // Whether its text keeps its line ends, each of which the toolkit
        // makes a block; the narrowest width its lines may have, in pixels.
        bool preformatted = false;
        double width = 0;
    };
    // An element of the text being read: what the writer closes at its end
    // (every element it opened from then on), and what it writes then; how
    // its edges part the plain text.
    struct Reading
    {
        std::size_t keep;
        const char* separator;
        PlainEdge edge = PlainEdge::None;
    };
    // A table being written: its grid, where its start tag begins in the
    // body, and where its last cell closed: that cell's end tag, the
    // elements open inside the table down to that cell, and the grid then.
    struct TableWritten
    {
        TableGrid grid;
        qsizetype start = 0;
        qsizetype lastCellEnd = -1;
        std::vector<Open> cellPath;
        TableGrid cellGrid;
    };
    // What stands in a table outside every cell (words, markup around them,
    // a list, a picture) is written where the toolkit shows it: in a block
    // of its own at the end of the cell that closed last, or before the
    // table when none has. The table's elements open then (from `base` on)
    // are taken off the body, their tags kept as `tail`, and put back once
    // it ends: before the next row, cell or section, or at the end of the
    // element it stands in (whose reading lies below `readings`). What it
    // wrote closes from `closeLevel` on.
    struct Displaced
    {
        std::size_t base = 0;
        std::size_t closeLevel = 0;
        std::size_t readings = 0;
        qsizetype bodyStart = 0;
        QString tail;
        std::vector<Open> structure;
        // Written into a cell: the table's grid to go on with; before it,
        // the table itself.
        TableWritten table;
        bool intoCell = false;
    };

    // An element whose end the parser reported only to open the element
    // after it, which the toolkit reads inside it (a paragraph or a heading
    // at an address, a list or another block; a list at an address, a form,
    // a menu between its items; the inline markup inside them): the ends
    // wait for the next event, and are not taken when that event opens that
    // element. The elements stay open, kept, until their own end tags (which
    // the parser passes over), an element that the toolkit ends them at, or
    // the end of the element around.
    struct HeldEnd
    {
        Reading reading;
        bool atTextEnd;
        QByteArray name;
        QByteArray beforeStart;
    };
    // An element kept open: where it stands among the open elements, and its
    // name as the text wrote it.
    struct KeptList
    {
        std::size_t index;
        QByteArray name;
    };

    bool editing() const { return m_purpose == Purpose::Editing; }
    // Whether the text written now keeps its line ends.
    bool inPreformatted() const { return !m_open.empty() && m_open.back().preformatted; }

    // The steps of start. An element begins that ends every element open
    // around it (EndsWhatIsOpen), outside the rows of a table.
    void endWhatIsOpenBefore();
    // A section, a row or a cell begins: what stood outside the cells of
    // the table before ends, and what showed nothing is no more.
    void resumeTable();
    // Begins an element as its role asks, when that role writes it in a way
    // of its own or unwraps it here: whether it did; if not, the element is
    // opened as written (openAsWritten).
    bool startsByRole(ElementKind role, const QByteArray& tag, const xmlChar** attributes);
    // Whether an element of `role` would stand `deepest` deep or deeper: it
    // is unwrapped then, parted by `separator`.
    bool unwrapsPast(ElementKind role, int deepest, const char* separator);
    // A style sheet or another element gone with its content.
    void startDropped(const QByteArray& tag);
    void readMeta(const xmlChar** attributes);
    void readBody(const QByteArray& tag, const xmlChar** attributes);
    void writeBreak(const QByteArray& tag, const xmlChar** attributes);
    void writeRule(const QByteArray& tag, const xmlChar** attributes);
    void writePicture(const QByteArray& tag, const xmlChar** attributes);
    // A list item begins: whether it was written otherwise than as an item
    // of the innermost list (outside a list).
    bool startListItem(const QByteArray& tag, const xmlChar** attributes);
    // Numbers the item that begins in the innermost list, splitting the list
    // before it where the Reading form must.
    void numberItem(const xmlChar** attributes);
    void startRowElement(const QByteArray& tag, const xmlChar** attributes);
    void startCellElement(const QByteArray& tag, const xmlChar** attributes);
    // Opens an element of `role` with its written attributes.
    void openAsWritten(const char* name, const QByteArray& tag, ElementKind role, const xmlChar** attributes);

    // Takes the ends that wait, unless `starting` (the element that begins
    // now, if one does) is the one they were reported for.
    void settleListEnd(const char* starting = nullptr);
    // Whether the end of the element `name`, reported for the start of
    // `beforeStart` with `reading` next to take, waits (HeldEnd).
    bool holdsEnd(const Reading& reading, const char* name, const QByteArray& beforeStart) const;
    // An element `starting` begins: the kept elements innermost that the
    // toolkit ends there end.
    void endKeptAt(const char* starting);
    // Whether the end tag `endTag`, which the parser reads as the end of the
    // element of `reading` (`name`), is the end of a kept element of its
    // name inside that element, as the toolkit reads it: the kept element
    // ends, and the parser's is kept in its place.
    bool endTagEndsKept(const Reading& reading, const char* name, const EndTagRead& endTag);
    // What an element's end does, its reading taken off.
    void endReading(const Reading& reading, bool atTextEnd);
    // Counts `count` of `cost`, one that the Reading form bounds by cutting
    // at `bound`: whether it stands within, as it always does when edited.
    bool within(richtextcosts::Cost cost, double count, double bound)
    {
        m_costs.admits(cost, count);
        return editing() || count <= bound;
    }
    ElementKind innermost() const { return m_open.empty() ? ElementKind::Body : m_open.back().role; }
    int depthOf(ElementKind role) const { return m_depths[static_cast<int>(role)]; }
    // Makes room for text or an element that stands in text: where a
    // table, a section or a row would hold it bare, where the toolkit shows
    // it (displace).
    void enterFlow();
    // Makes room for a table that stands in a table outside every cell: a
    // row and a cell of their own.
    void enterCell();
    // Whether the innermost open element stands in a cell's flow (past
    // markup, blocks, lists and items) while marks of frames wait.
    bool inCellFlow() const;
    // Writes the marks of a cell that a table begins where the toolkit reads
    // them before that table.
    void markFramesBeforeTable();
    // The same of a cell that a rule begins, in a block before the rule.
    void markFramesBeforeRule();
    // The same of the cell about to end where it shows nothing (no
    // character, no picture): in a block before its content, whose place the
    // next block of the cell takes as the page leaves. Whether it showed
    // nothing.
    bool markFramesInBlankCell();
    // Writes the marks that wait of the innermost cell and its table, each
    // on a character added for it, at `at` in the body, `after` after them
    // where it wrote any.
    void markFramesAt(qsizetype at, const QString& after);
    // A block, a list or a rule begins: where it begins the cell that the
    // mark of a table going on begins, that mark's block goes as the page
    // leaves.
    void tableMarkBeforeBlock();
    // Writes the marks of the cell about to end, and of its table, that no
    // words took.
    void endCell();
    // Writes what follows (until placeBack) where the toolkit shows what
    // stands in the innermost table outside every cell.
    void displace();
    // Puts the table's elements back after what displace began: closed, or
    // when it showed nothing and is `interrupted` by a row, a cell or a
    // section, taken away with the elements around it left open.
    void placeBack(bool interrupted);
    // Takes the open elements from `size` on off the open elements, or puts
    // `elements` on them, without writing a tag.
    void takeOff(std::size_t size);
    void putOn(const std::vector<Open>& elements);
    void open(const QByteArray& tag, ElementKind role, const QString& attributes);
    void openCell(const QByteArray& tag, int columns, int rows, const QString& attributes);
    // Opens a list, which writes its markers itself when it starts at
    // another number than the toolkit's first.
    void openList(const QByteArray& tag, const xmlChar** attributes);
    // Counts the item that a list opened now begins (nothing of the item
    // written before it) in the list around that item: whether one does.
    bool noteItemBegunByList();
    // Whether the toolkit reads a block of an item of `list` so far: where
    // it reads none, the list's first item after a cut is its first, of
    // the list's margins, and the cut leaves it no seam.
    static bool readsItem(const Open& list);
    // The same of the list at `at` of `open` or a list open inside it: the
    // toolkit gave the list's top margin to the first block it read.
    static bool readsInside(const std::vector<Open>& open, std::size_t at);
    // `atCut`: a cut of the display closes the markup, to open it again
    // after; each list closed ends as one that goes on (writeListEndAtCut).
    void closeTo(std::size_t size, bool atCut = false);
    // Where a cut closes list `list`: the toolkit gives the list's bottom
    // margin to its last item, which the item before the cut is not where
    // an item of the list follows the cut. Words the toolkit shows nothing
    // of take it there; until an item follows (listEndsGoOn), the same
    // length of nothing stands in their place.
    void writeListEndAtCut(int list);
    // An item of list `list` begins: its ends at the cuts before take the
    // list's bottom margin.
    void listEndsGoOn(int list);
    // The attributes of a list opened again after a cut where the toolkit
    // read a block in it before (readsInside): its first item after the cut
    // is not its first, and takes no top margin of the list's.
    static QString ListAttributesAfterCut(QString attributes);
    // Ends the innermost table between two rows and begins another of the
    // same format: a text widget lays a table out whole at once.
    void splitTable();
    // Opens a row in the innermost table or section, in a table of its own
    // when this one is long enough.
    void startRow(const QString& attributes);
    // Stands for an element that is not kept: its content stays where it is,
    // parted from what is around it by `separator`.
    void unwrap(const char* separator);
    // An element begins whose end closes what was open before `keep` and
    // writes `separator`; its edges part the plain text by `edge`.
    void read(std::size_t keep, const char* separator, PlainEdge edge);
    void separate(const char* separator);
    // The attributes kept, heights taken from the page's.
    QString attributesOf(const QByteArray& element, const xmlChar** attributes)
    {
        return KeptAttributes(element, attributes, m_heights, true, &m_values);
    }
    // Writes the words of `text`, giving every run of them a break
    // opportunity and every block a bounded length.
    void writeWords(QStringView text);
    // The steps of writeWords. Whether an element of a direction of its own
    // is still open around the words.
    void settleDirection();
    // Parts a block that is full before the character that begins the run
    // `run`; `lostSpace` when that character is a space the block's edge
    // takes away.
    void partFullBlock(int run, bool lostSpace);
    // Goes on past the page's height without the font sizes around, after
    // the tables around, before the character that begins the run `run`.
    void goOnWithoutFontSizes(int run);
    // Parts the block being written from the rest of its words, as an
    // empty block between them does, in place of what parted them there
    // (`lost`: a space or a line break that the block's edge takes away).
    void splitBlock(displaymarks::Parted lost = displaymarks::Parted::Nothing);
    // Where a block begins outside every table, after MaximumStepBlocks
    // blocks or MaximumStepCharacters characters since the last cut: a step
    // may end here, the markup around (blocks and lists included) closed
    // before and opened again after. Editing, only outside every list too,
    // and where what is closed and opened again reopens unchanged. Whether
    // it cut. `blockBegins` when a block begins there (an element, a rule,
    // or a separator in a block that is not its item's own), which an item
    // around goes on with as a block after its first (itemAtCut).
    // `closing`, written before what the cut closes.
    bool cutBeforeBlock(bool blockBegins = false, const QString& closing = QString());
    // Whether the body written since the last cut ends with blocks that hold
    // nothing (and elements of blocks that hold nothing else).
    bool endsWithEmptyBlocks() const;
    // Where a step's cut, or a list's split, falls after such blocks: marks
    // the last of them as a block the next takes the place of
    // (displaymarks::BeforeNext).
    void markEmptyBeforeCut();
    // Writes `mark` at `at` of the body, before what was written there; the
    // seams written after it move on with their words.
    void insertMark(qsizetype at, const QString& mark);
    // How the innermost item of `reopened` goes on past a cut where a block
    // begins: an item with nothing written yet is taken off with the blocks
    // begun in it (and given back, to begin after the cut in its list that
    // goes on: beginItemAfterCut); one whose first block is written goes on
    // without its tags. Blocks begun with nothing in them yet are not
    // written before the cut.
    std::vector<Open> itemAtCut(std::vector<Open>& reopened);
    // The same where a list begins the item at `index` of `reopened`, none
    // of the list's items begun yet (closed before the cut, the item would
    // be an empty block of its own): the item and the lists and blocks
    // begun in it begin after the cut. None where anything else is written.
    std::vector<Open> itemBegunByListAtCut(std::vector<Open>& reopened, std::size_t index);
    // Takes each item around `item` (an item that begins after the cut,
    // taken off `reopened`) that the lists it begins begin, as above, to
    // begin after the cut before it.
    void takeItemsBegunByListsAtCut(std::vector<Open>& reopened, std::vector<Open>& item);
    // The blocks begun innermost with nothing in them yet, outside an item
    // itemAtCut takes, are not written before a cut: they begin after it.
    void keepBegunBlocksPastCut();
    void beginItemAfterCut(const std::vector<Open>& item);
    // Where a list begins the item just begun: the item's number or mark
    // waits for the next item of its list.
    void passItemMarkOn();
    // Whether the innermost open element is a list item whose start tag is
    // written and nothing of it after.
    bool nothingOfItemWritten() const;
    // Whether the markup open now, closed and opened again, changes nothing
    // the toolkit reads; whether a block is among it.
    bool reopensUnchanged(bool& insideBlocks) const;
    // Opens again what a cut closed, at the same indents: a list around the
    // item it continues without markers, one between its items as a split
    // list goes on.
    void reopenAfterCut(const std::vector<Open>& reopened, bool stepBegins = false);
    // Counts characters written into a table: whether they pass twice
    // MaximumTableCharacters, past which the outermost table ends.
    bool tableOverflows(int characters);
    // Ends the outermost table: what follows goes on after it, or, past
    // its characters, in a table that goes on from it (goOnInNextTable).
    void endTables();
    // Ends the outermost table in the cell being written, which goes on in
    // the first row of a table after it, with the tables open in it (each
    // in the cell of the one around); whether it could.
    bool goOnInNextTable();
    // The tables open from `table` on that go on in the next table, each
    // in the cell of the one before amid what goesOnInCell takes, which
    // alone stands open in the innermost cell: where each stands in the
    // open elements; none where the open elements stand otherwise.
    std::vector<std::size_t> tablesGoingOn(std::size_t table) const;
    // Opens again, after the cut, the table, the row and the cell of `path`
    // (as they stood at the cut, the table's grid `atCut`): the columns
    // before the cell, and those after it that cells of the rows above take,
    // rooms (TableGrid::Room) of the rows those reach.
    void reopenCellAfterCut(const std::vector<Open>& path, const TableGrid& atCut);
    // Writes the rooms that the row of the innermost table holds before its
    // next cell, or at its end (`rowEnd`).
    void holdRooms(bool rowEnd);
    // Opens `markup` again after the cut (blocks and inline markup) as it
    // was written.
    void reopenAsWritten(const std::vector<Open>& markup);
    // Opens `markup`, what stood open in a cell that goes on, again after
    // the cut, the lists in it going on: the mark that begins the cell's
    // words there.
    QString reopenInCellAfterCut(const std::vector<Open>& markup);
    // Whether the element open at `index`, in a cell whose content begins
    // at `from`, goes on in the next table's cell: inline markup, a block,
    // a list with its item open, an item of a list.
    bool goesOnInCell(std::size_t index, std::size_t from) const;
    // Notes the seams of the lists open in that cell from `from` on, which
    // the cut closes and opens again.
    void noteListSeamsInCell(std::size_t from);
    // A block (or a line of one) begins: it is counted, and so is the height
    // that the font sizes of the markup around it give it.
    void beginBlock();
    // The counts of the block being written begin again.
    void resetBlock();
    // The markup around goes on without its font sizes: the page is as tall
    // as it may be.
    // `midBlock`: words of the block stand before, which go on in one block
    // as the page leaves.
    void dropFontSizes(bool midBlock = false);
    // A line separator or a paragraph separator (or a line end of
    // preformatted text) in the text: the line or block it makes.
    void breakLine();
    void breakBlock(QChar separator);
    // Counts what `point` costs the block being written: a tab, a change of
    // direction, and the width it takes on its line, which wraps past the
    // narrowest width around it. Whether the line wrapped.
    bool countInBlock(char32_t point, double linePixels, double width);
    // Whether the block being written holds as many tabs, changes of
    // direction or of format as a block may, when the body is bounded.
    bool blockCostsFull() const;
    // Writes the mark of the font sizes that the display leaves out of the
    // words that follow, where they differ from those the last mark told.
    void markStoredSizes();
    // Writes the marks of the heights left out of the block being written
    // and of the seams of the lists cut before it, once words follow.
    void markStoredHeights();
    // Writes the mark of the heights left out of the item (or term) just
    // begun before a table that begins it, in the item's own block.
    void markItemHeightsBeforeTable();
    // Writes the mark of the heights left out of the block being written
    // before a picture, where no words came before it.
    void markStoredHeightsOnPicture();
    // Notes the heights the element just opened sets as stored, where the
    // display leaves them out, and those of an item for its list's seams.
    // `kept`: its attributes as shown.
    void noteStoredHeights(const QByteArray& tag,
                           ElementKind role,
                           const xmlChar** attributes,
                           const QString& kept,
                           bool heightsShort);
    // Notes `declarations`, the heights as stored of the block of `tag` just
    // opened, for the mark on its first words; `sheetOnly`, only its style
    // sheet's rules set them apart from what is shown.
    void noteHeightsLeftOut(const QByteArray& tag, const QString& declarations, bool sheetOnly);
    // Writes the mark of m_heightsLeftOut (`alone`: on a character added
    // for it).
    void writeHeightsMark(bool alone);
    // Takes the marks only the sheet's rules set out of the body where
    // `sheet`, the page's, keeps its heights.
    void dropSheetOnlyMarks(const QString& sheet);
    // A text of the body replaced: `removed` characters at `at` by
    // `inserted`.
    struct BodyEdit
    {
        qsizetype at;
        qsizetype removed;
        QString inserted;
    };
    // Makes `edits`, in order of `at`, in one pass over the body, the cuts
    // moved with the text: a cut where an edit is made stays before it.
    void editBody(const std::vector<BodyEdit>& edits);
    // Notes the place of the style sheet just read: one before anything of
    // the body goes in the head, one among its blocks where it stands.
    void placeSheet();
    // Writes the place of the sheets from `from` to `to` (not included).
    void writeSheetPlace(std::size_t from, std::size_t to);
    // The element just opened goes on one that opened before the first
    // `sheetsBefore` sheets alone: the sheets after those, whose place a
    // step's cut wrote before it, go after its start tag.
    void reopenedBeforeSheets(std::size_t sheetsBefore);
    // Writes `sheets`, the page's, in their places in the body; the sheets
    // that stand before each piece (BoundedPage::sheetsBeforePieces).
    QStringList placeSheets(const std::vector<QString>& sheets);
    // The line heights and margins that the rules of the style sheets read
    // so far give the element opened at `depth` (of m_open), as stored,
    // where those sheets set any height the display may leave out; the last
    // one wins.
    QString sheetHeights(std::size_t depth);
    // The sheets so far, each as written.
    std::vector<QStringView> sheetsRead() const;
    // A style element of `sheet`, bounded; nothing of an empty one.
    static QString SheetElement(const QString& sheet);
    // Reads m_sheetHeights, m_sheetFrameSizes and m_sheetFontSizes of the
    // sheets so far.
    void readSheetRules();
    // Notes the font sizes the element just opened (of `tag` and
    // `attributes`) takes as stored, where the sheets set any: the toolkit
    // reads into one font the sizes of the rules on the elements around
    // (Open::sheetSizesInside) and then of its own rules, and sets the size
    // of its own style over that font. Once a sheet sets them, every element
    // holds its own, so that a mark tells each change of sizes
    // (markStoredSizes).
    void noteSheetFontSizes(const QByteArray& tag, const xmlChar** attributes);
    // The font sizes that an element opened last sets as stored, where the
    // display leaves them out (Open::storedSizes) and where a style sheet
    // sets them (noteSheetFontSizes): every element the toolkit gives its
    // font to what it holds (markup, a block, a list and its items, a table,
    // its rows and cells).
    void noteFontSizes(const QByteArray& tag, const xmlChar** attributes, const QString& kept, bool heightsShort);
    // An element of `tag` and (written) `attributes` begins at the depth of
    // what is open: the sibling of those begun there before it, under the
    // same parent, for the sheet's rules. `opens` when it holds elements.
    void noteSibling(const QByteArray& tag, const QString& attributes, bool opens);
    // The declarations `rules` give the element open at `depth`.
    QString sheetDeclarations(const richtextstyle::SheetRules& rules, std::size_t depth) const;
    // Notes the borders, paddings and margins that the sheet gives the table
    // or cell just opened (of `tag` and `attributes`), for its frame mark.
    void noteSheetFrameSizes(const QByteArray& tag, const xmlChar** attributes);
    // Notes the line heights and margins the sheet gives the cell just
    // opened (`kept`: its attributes as shown), which the toolkit gives its
    // first block.
    void noteCellSheetHeights(const QString& kept);
    // Of the item at `item` of m_open, its list's heights as a block that the item
    // begins (BeginsItem) and the item's place among its list's items as
    // stored (ItemPlace), after those of the lists around its list
    // (HoldsList): the toolkit gives the list's first item the larger of
    // their top margins, and its last the list's bottom margin.
    // A list whose items a list begins (beginsItsItem), at its first item,
    // as a block of the item around it, and so on outward: each list's
    // place (ItemPlace) noted in `places`.
    struct ItemPlaceIn
    {
        qsizetype at;
        std::size_t list;
    };
    QString itemsList(std::size_t item, std::vector<ItemPlaceIn>& places);
    // Whether the mark of the item around the block just opened waits for
    // words.
    bool itemMarkWaits() const;
    // The item whose place `list` notes (lastItemPlace) is followed by
    // another of the list: its mark says so.
    void itemFollows(Open& list);
    // The same of a table or a cell, whose mark waits for the first words
    // in it.
    void noteStoredFrameHeights(const QByteArray& tag,
                                ElementKind role,
                                const xmlChar** attributes,
                                const QString& kept,
                                bool heightsShort);
    // Writes the marks of the tables and cells open whose heights the
    // display leaves out, before the first words in them; `alone`, before a
    // table that begins a cell or at the end of a cell that no words began,
    // on characters added for them.
    void markStoredFrameHeights(bool alone = false);
    // Notes that list `list`, open at `depth` (1 for one in no other), goes
    // on after a cut of the display, its item before the cut as it declared
    // its margins; of no list (`depth` 0), the blocks a cut parts, those of
    // a definition list open at `definitions` in what is open.
    void noteSeam(int depth, const QString& before, int list = -1, int definitions = -1);
    // An item of list `list` begins: the seams of that list before it tell
    // that an item follows their cut, and those written are noted again for
    // the item's words.
    void seamsGoOn(int list);
    // Writes the marks of the seams noted; `alone` in a block that holds no
    // words, ended right after the cut.
    void markSeams(bool alone);
    // The margin declarations of the last item of the list open at `at` in
    // `open`, for a seam: with those of the blocks that begin the item where
    // they end before the cut (`ownBlockEnded`: the innermost of them is not
    // open in `open`), or, for the item after the cut, where the words after
    // it stand in the innermost, begun after the cut.
    QString itemSeamHeights(const std::vector<Open>& open, std::size_t at, bool ownBlockEnded) const;
    // Notes the seam of every list that a step's cut closes and opens
    // again (`reopened`, the markup open there); `itemAfter` where the cut
    // takes the item of the innermost one, just begun, past it. Where the
    // cut falls right after a term or description of the definition list
    // open at `definitions` in `reopened`, the blocks that ended there
    // (`termBefore`, as endedBlocks gives them), of which the block before
    // the cut is the last.
    void noteSeamsAtCut(const std::vector<Open>& reopened,
                        bool itemAfter,
                        int definitions = -1,
                        const QString& termBefore = QString());
    // Where a step's cut falls right after a term or description of a
    // definition list (the blocks begun past the cut aside): where that list
    // stands in what is open; -1 elsewhere.
    int definitionsAtCut() const;
    // The blocks that ended right before the cut, outermost first (the
    // term, those inside it of which the block before the cut is the last);
    // the same of the blocks open from `from` on, of which the words after
    // the cut stand in the first: each displaymarks::BeginsItem, as the
    // toolkit reads them amid a definition list.
    QString endedBlocks() const;
    QString openBlocks(std::size_t from) const;
    // Writes the mark of the bottom margin `termBefore` gives the block
    // before a cut on that block's first words, where a part of the page
    // that ends before the cut takes it.
    void markEdgeBeforeCut(const QString& termBefore);
    // Notes that a step's cut parts the block being written where its
    // separator or line end makes a block of the toolkit's.
    void noteBlockSeam();
    // The height that the font sizes of the markup around give a line above
    // a line of normal text.
    double linePixelsAround() const;
    // Counts an element written, for the style sheet's work.
    void countElement(const QByteArray& tag);
    // Ends the innermost list after an item and begins another that goes on
    // with its numbering, writing its markers.
    void splitList();
    // Writes the marker of the item just begun, if it waits, where the
    // item's content begins; `beforeTable` where a table begins it, which
    // leaves the item's own block without a character.
    void writeMarker(bool beforeTable = false);
    // The same where a rule begins the item: the toolkit reads the rule as
    // the item's own block, which holds no character to carry the marker,
    // and reads the marker in an item's block before the rule instead; a
    // mark after it has the rule take that block's place as it leaves.
    void writeMarkerBeforeRule();
    // The page's style sheets, each as read, the rules past the work the
    // sheets may cost left out, and their heights when they do not fit the
    // page's.
    std::vector<QString> styleSheets();

    const Purpose m_purpose;
    QString m_body;
    QString m_bodyAttributes;
    bool m_bodySeen = false;
    bool m_topUnderTheRoot = false;
    bool m_richText = false;
    // The text of the style sheets, bounded in number and in size together,
    // and where each begins in it.
    QString m_sheetText;
    std::vector<qsizetype> m_sheetStarts;
    int m_sheets = 0;
    bool m_inStyle = false;
    // The sheets read before anything of the body was written, and whether
    // the place of one read after was (placeSheets reads the body for them
    // only then).
    std::size_t m_sheetsInHead = 0;
    bool m_sheetPlacesWritten = false;
    // The rules of m_sheetText that set a block's line heights or margins,
    // as stored, and how much of the text they were read of.
    richtextstyle::SheetRules m_sheetHeights;
    // The rules of m_sheetText that set a table's or a cell's borders,
    // paddings or margins, read with m_sheetHeights.
    richtextstyle::SheetRules m_sheetFrameSizes;
    // The rules of m_sheetText that set a font size, read with
    // m_sheetHeights.
    richtextstyle::SheetRules m_sheetFontSizes;
    // Of each depth, the elements begun there under the element open
    // around (noteSibling): the last one is the one open there, if any.
    std::vector<std::vector<richtextstyle::SheetRules::Element>> m_siblings;
    // Whether the page's sheet leaves out rules for the work they cost,
    // whose heights only their marks then tell.
    bool m_sheetRulesPastTheirWork = false;
    // The declarations of m_sheetFontSizes that reached an element last, and
    // the sizes each of them sets: the siblings of a long run take the same,
    // read once for all of them (none of none).
    QString m_sheetSizesDeclarations;
    std::vector<QHash<QString, QString>> m_sheetSizesOfDeclarations;
    qsizetype m_sheetRulesRead = 0;
    int m_dropped = 0;
    std::vector<Open> m_open;
    std::vector<Reading> m_reading;
    std::vector<TableWritten> m_tables;
    std::vector<Displaced> m_displaced;
    // In the order the parser ended them, innermost first; the kept
    // elements outermost first.
    std::vector<HeldEnd> m_heldEnds;
    std::vector<KeptList> m_keptLists;
    // Where the end tag that ended a kept element last ends in the text.
    qsizetype m_keptEndTagAt = -1;
    int m_depths[static_cast<int>(ElementKind::Unwrapped) + 1] = {};
    richtextstyle::HeightAllowance m_heights;
    PictureSizes m_pictureSizes;
    // Whether the words written last are parted from what follows: by a
    // separator, a line break or the edge of a block.
    bool m_parted = true;
    // Where a top-level table begins in the body, after its start; where a
    // top-level block begins after MaximumStepBlocks more blocks.
    std::vector<int> m_cuts;
    std::vector<BlockCut> m_blockCuts;
    int m_blocksAtCut = 0;
    // Whether an element of a direction of its own closed since words were
    // last written outside every such element. Parsed at once, the toolkit
    // may give the next block that direction (a page of no <html> gives a
    // block none of its own); a step begun there would not, so the Editing
    // form begins none.
    bool m_directionGoesOn = false;
    // Where the last step began in the body.
    qsizetype m_stepStart = 0;
    // Blocks and lines begun so far.
    int m_blocks = 0;
    // The block being written: its characters and lines; the characters
    // since the last break opportunity, and the combining marks on the last
    // character.
    int m_blockCharacters = 0;
    int m_blockLines = 0;
    int m_blockPictures = 0;
    int m_run = 0;
    int m_marks = 0;
    // Whether the next mark of combining marks left out is written with a
    // stroke: one written in each text the parser hands over, two may stand
    // side by side.
    bool m_leftOutAgain = false;
    // The characters of the top-level table being written.
    int m_tableCharacters = 0;
    // The marker of the item just begun in a list that writes its markers,
    // until the item's content begins; the list it is in.
    QString m_marker;
    QString m_itemMark;
    bool m_markerContinues = false;
    const char* m_markerStyle = "decimal";
    // A table cut for the display: its first cell says it goes on.
    bool m_tableGoesOn = false;
    // Where the last mark of a table going on ends in the body, until
    // something is written in its cell (-1: none).
    qsizetype m_tableMarkEnd = -1;
    // What the toolkit pays beyond the length: the counts of the body and of
    // the block being written.
    richtextcosts::BodyCosts m_costs;
    richtextcosts::FormatValues m_values;
    richtextcosts::ElementCounts m_elements;
    // The elements written of each tag, named for the style sheet's
    // selectors at the end; a few tags, each counted often.
    std::map<QByteArray, int> m_elementsByTag;
    int m_bodyChildren = 0;
    int m_blockFormatChanges = 0;
    int m_blockDirectionChanges = 0;
    int m_blockTabs = 0;
    QChar::Direction m_blockDirection = QChar::DirON;
    // The width the line being written takes so far, in pixels; the widths of
    // all lines in widths of their lines (lines, at a font of one pixel); the
    // height of the page as laid out.
    double m_lineFill = 0;
    double m_lineUnits = 0;
    double m_pageHeight = 0;
    PlainText m_plain;
    // Whether the element begun parts the plain text as a block whatever the
    // form writes.
    bool m_partsAsBlock = false;
    // The font sizes left out that the last mark of them told, and those of
    // them the body's own elements set apart from the style sheets'.
    QString m_sizesMarked;
    QString m_sizesMarkedSheetless;
    // Whether a style sheet sets font sizes: the marks of sizes tell the
    // sheet's too.
    bool m_sheetSetsSizes = false;
    // The sizes last read around words, and their text (none before any).
    QHash<QString, QString> m_sizesRead;
    std::optional<QString> m_sizesReadText;
    // The heights left out of the block begun, for its mark once words
    // follow; the lists gone on after a cut (their depth, the margins of
    // their item before it, which list, whether an item of it follows the
    // cut), for their marks.
    QString m_heightsLeftOut;
    // Where an item's place stands in m_heightsLeftOut (-1 for none), and
    // the index of the list it tells of in m_open.
    std::vector<ItemPlaceIn> m_itemPlacesIn;
    // The block whose heights m_heightsLeftOut holds while it is `mark`:
    // where it stood, and its heights as the first of blocks inside each
    // other (displaymarks::BeginsItem).
    struct HeightsWaiting
    {
        QString mark;
        QString blocks;
        std::size_t depth = 0;
        QByteArray tag;
        QString attributes;
        bool sheetOnly = false;
    };
    HeightsWaiting m_heightsWaiting;
    // The mark of heights left out written last, and what it told: every
    // block of a long run leaves out the same, whose mark is made once.
    struct HeightsMarkWritten
    {
        QString declarations;
        bool alone = false;
        QString mark;
    };
    HeightsMarkWritten m_heightsMarkWritten;
    // The m_heightsLeftOut that only the style sheet's rules set, and the
    // marks written of such, where they stand in m_body: a sheet that keeps
    // its heights for the display shows them.
    QString m_sheetOnlyMark;
    // A mark, where it stands, and what takes its place (nothing, or the
    // mark of what the body's own elements set alone).
    struct SheetOnlyMark
    {
        qsizetype at = 0;
        QString text;
        QString sheetless;
    };
    std::vector<SheetOnlyMark> m_sheetOnlyMarksAt;
    // The tables and cells open whose mark of heights waits for words.
    int m_frameHeightsWaiting = 0;
    struct SeamNoted
    {
        int depth;
        QString before;
        int list;
        bool goesOn;
        // A seam between the blocks of a definition list: where the list
        // stands in what is open, for the margins of the block after it.
        int definitions = -1;
    };
    std::vector<SeamNoted> m_seams;
    // The marks of list seams written of which no item of their list has
    // followed yet: where each stands in the body, as written, and as it
    // reads once an item follows (as long).
    struct SeamWritten
    {
        int list;
        qsizetype at;
        QString written;
        QString goingOn;
        // The list's depth and the declarations of the item before the cut,
        // for the seam noted again at the next item (seamsGoOn).
        int depth = 0;
        QString before;
    };
    std::vector<SeamWritten> m_seamsWritten;
    // The ends of lists written at cuts of which no item of their list has
    // followed yet (writeListEndAtCut): which list, and where each stands.
    struct ListEndWritten
    {
        int list;
        qsizetype at;
    };
    std::vector<ListEndWritten> m_listEndsWritten;
    // The blocks that ended last, outermost first (displaymarks::BeginsItem
    // each), and where the last of their end tags ends in the body: the
    // block before it is the last of each; the toolkit gives the margins of
    // their ends to the own block of a term that a table begins, which
    // stands where the last says (-1: none does).
    QString m_endedBlocks;
    qsizetype m_endedAt = -1;
    qsizetype m_endedBeforeTable = -1;
    // Where the first words of the block or line begun last stand in the
    // body, and the count of blocks then (m_blocks).
    qsizetype m_wordsAt = -1;
    int m_wordsBlock = -1;
    // The lists opened so far.
    int m_lists = 0;
    // Whether the empty line that ends a preformatted text at the text's
    // end was kept.
    bool m_endLineKept = false;
};

}  // namespace richtextintake::detail
