#include "library/gui/richtext/selectionsnapshot.h"

#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/listjoinwalk.h"
#include "library/gui/proof/markjoins.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextListFormat>
#include <QTextTable>
#include <QTextTableCell>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// Takes the selection, then undoes the marks in what it took as
// displaymarks::Undo undoes them in a copy: the tables that go on joined,
// then the lists, then the marked characters taken away.
class SelectionSnapshot::Taker
{
public:
    Taker(SelectionSnapshot& snapshot,
          const QTextDocument& document,
          int start,
          int end,
          const displaymarks::SizesInForce& sizesAtStart)
        : m_snapshot(snapshot)
        , m_start(start)
        , m_end(end)
        , m_sizesAtStart(sizesAtStart)
    {
        m_snapshot.m_text = document.toRawText();
        m_snapshot.m_defaultFont = document.defaultFont();
        // The copy's first block, when the selection does not begin the
        // page, has no format of its own.
        m_snapshot.m_blockFormats.emplace_back();
    }

    void takeFrame(QTextFrame::iterator it, std::vector<Item>& into)
    {
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                // From the character that begins it to the one that ends it.
                const int from = frame->firstPosition() - 1;
                if (frame->lastPosition() < m_start) {
                    continue;
                }
                if (from >= m_end) {
                    return;
                }
                auto* table = qobject_cast<QTextTable*>(frame);
                if (!table) {
                    if (from >= m_start) {
                        takeTextFrame(*frame, into);
                    } else {
                        takeFrame(frame->begin(), into);
                    }
                    continue;
                }
                if (from >= m_start) {
                    takeTable(*table, into);
                } else {
                    // Inside one cell: its words without the table.
                    const QTextTableCell cell = table->cellAt(m_start);
                    if (!cell.isValid()) {
                        m_known = false;
                        return;
                    }
                    takeFrame(cell.begin(), into);
                }
                continue;
            }
            const QTextBlock block = it.currentBlock();
            const int position = block.position();
            if (position > m_end) {
                return;
            }
            const int length = block.length();
            if (position + length - 1 >= m_start) {
                takeBlock(block, position, length, into);
            }
        }
    }

    bool known() const { return m_known; }

    // The marks undone, in the order of displaymarks::Undo.
    void undo()
    {
        giveStoredSizes();
        joinFrames(m_snapshot.m_items);
        joinTables(m_snapshot.m_items);
        joinLists();
        SnapshotHeights heights(*this);
        displaymarks::GiveStoredHeights(heights, heights.orderOf(firstWords()), m_sizesAtStart.edges);
        removeMarked();
    }

private:
    void takeTable(const QTextTable& table, std::vector<Item>& into)
    {
        Table taken;
        taken.format = table.format();
        taken.rows = table.rows();
        taken.columns = table.columns();
        const int index = static_cast<int>(m_snapshot.m_tables.size());
        m_snapshot.m_tables.push_back(taken);
        // A cell begins where it differs from the cells left of it and above
        // it (asking a cell for its row, column or spans searches the table's
        // cells each time).
        for (int row = 0; row < taken.rows; ++row) {
            for (int column = 0; column < taken.columns; ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                if ((column > 0 && table.cellAt(row, column - 1) == cell)
                    || (row > 0 && table.cellAt(row - 1, column) == cell)) {
                    continue;
                }
                Cell each;
                each.row = row;
                each.column = column;
                while (column + each.columnSpan < taken.columns
                       && table.cellAt(row, column + each.columnSpan) == cell) {
                    ++each.columnSpan;
                }
                while (row + each.rowSpan < taken.rows && table.cellAt(row + each.rowSpan, column) == cell) {
                    ++each.rowSpan;
                }
                each.format = cell.format().toTableCellFormat();
                takeFrame(cell.begin(), each.items);
                m_snapshot.m_tables[static_cast<std::size_t>(index)].cells.push_back(std::move(each));
            }
        }
        into.push_back({-1, index});
    }

    void takeTextFrame(QTextFrame& frame, std::vector<Item>& into)
    {
        Table taken;
        taken.frame = true;
        taken.frameFormat = frame.frameFormat();
        taken.rows = 1;
        taken.columns = 1;
        const int index = static_cast<int>(m_snapshot.m_tables.size());
        m_snapshot.m_tables.push_back(taken);
        Cell whole;
        takeFrame(frame.begin(), whole.items);
        m_snapshot.m_tables[static_cast<std::size_t>(index)].cells.push_back(std::move(whole));
        into.push_back({-1, index});
    }

    void takeBlock(const QTextBlock& block, int position, int length, std::vector<Item>& into)
    {
        Block taken;
        const int separator = position + length - 1;
        if (block.userState() != -1) {
            m_snapshot.m_userStates = true;
        }
        if (m_firstBlock) {
            m_firstBlock = false;
            if (m_start > 0) {
                // Words of a list item begin a block of the list after an
                // empty one.
                if (block.textList() && m_start < separator) {
                    addBlock(Block{}, into);
                    taken.format = blockFormat(block);
                    taken.list = list(block.textList());
                }
            } else if (length > 1) {
                // The page's first block, when empty, keeps no format of
                // its own in the copy either.
                taken.format = blockFormat(block);
                taken.list = block.textList() ? list(block.textList()) : -1;
            }
        } else {
            taken.format = blockFormat(block);
            taken.list = block.textList() ? list(block.textList()) : -1;
        }
        if (taken.format != 0) {
            taken.charFormat = blockCharFormat(block);
        }
        // A run's place counted along the block: asked of the run, it is
        // looked up in the whole page's runs.
        int at = position;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd() && at < m_end; ++it) {
            const QTextFragment fragment = it.fragment();
            const int fragmentLength = fragment.length();
            const int from = std::max(m_start, at);
            const int to = std::min(m_end, at + fragmentLength);
            if (from < to) {
                taken.runs.push_back({from, to - from, charFormat(fragment)});
            }
            at += fragmentLength;
        }
        addBlock(std::move(taken), into);
    }

    void addBlock(Block block, std::vector<Item>& into)
    {
        into.push_back({static_cast<int>(m_snapshot.m_blocks.size()), -1});
        m_snapshot.m_blocks.push_back(std::move(block));
    }

    int blockFormat(const QTextBlock& block)
    {
        const int index = block.blockFormatIndex();
        auto known = m_blockFormats.constFind(index);
        if (known == m_blockFormats.constEnd()) {
            known = m_blockFormats.insert(index, static_cast<int>(m_snapshot.m_blockFormats.size()));
            m_snapshot.m_blockFormats.push_back(block.blockFormat());
        }
        return *known;
    }

    int blockCharFormat(const QTextBlock& block)
    {
        return charFormatAt(block.charFormatIndex(), [&block] { return block.charFormat(); });
    }

    int charFormat(const QTextFragment& fragment)
    {
        return charFormatAt(fragment.charFormatIndex(), [&fragment] { return fragment.charFormat(); });
    }

    // The snapshot's number of the page's character format `index`, taken
    // (by `read`) the first time it is met.
    template <typename Read>
    int charFormatAt(int index, const Read& read)
    {
        auto known = m_charFormats.constFind(index);
        if (known == m_charFormats.constEnd()) {
            known = m_charFormats.insert(index, static_cast<int>(m_snapshot.m_charFormats.size()));
            const QTextCharFormat format = read();
            m_snapshot.m_charFormats.push_back(format);
            m_marks.push_back(displaymarks::MarkOfRun(format));
        }
        return *known;
    }

    int list(const QTextList* list)
    {
        auto known = m_listIndex.constFind(list);
        if (known == m_listIndex.constEnd()) {
            known = m_listIndex.insert(list, static_cast<int>(m_snapshot.m_lists.size()));
            m_snapshot.m_lists.push_back(list->format());
        }
        return *known;
    }

    const displaymarks::RunMark& markOf(const Run& run) const { return m_marks[static_cast<std::size_t>(run.format)]; }

    // The first block taken that holds a character: the one the selection
    // begins in.
    int firstWords() const
    {
        const auto& blocks = m_snapshot.m_blocks;
        const auto first =
            std::find_if(blocks.begin(), blocks.end(), [](const Block& block) { return !block.runs.empty(); });
        return first == blocks.end() ? -1 : static_cast<int>(std::distance(blocks.begin(), first));
    }

    // The mark on the first character of `block`.
    const displaymarks::RunMark* firstMark(int block) const
    {
        const Block& each = m_snapshot.m_blocks[static_cast<std::size_t>(block)];
        return each.runs.empty() ? nullptr : &markOf(each.runs.front());
    }

    // A frame after a block that holds nothing but the mark between two
    // frames that are one, a frame before it: what it holds goes into that
    // frame, and the block goes. A frame that holds nothing but the mark of
    // a body that shows no words goes, its block in its place.
    void joinFrames(std::vector<Item>& items)
    {
        joinEach(items, [this](Table& table, std::vector<Item>& joined) {
            if (wordless(table)) {
                // As displaymarks takes it away: its block in its place.
                joined.push_back(table.cells.front().items.front());
                table.cells.clear();
                return true;
            }
            SnapshotFrames road{*this, joined};
            if (table.frame && table.cells.size() == 1 && markjoins::JoinFrameBefore(road, &table)) {
                // The block of the mark between them.
                joined.pop_back();
                return true;
            }
            return false;
        });
    }

    // Offers each table or frame of `items`, the items of its cells first,
    // to `join` with the items of its frame before it (`joined`), which
    // tells whether it took the table's place there; else it stays.
    template <typename Join>
    void joinEach(std::vector<Item>& items, const Join& join)
    {
        std::vector<Item> joined;
        joined.reserve(items.size());
        for (const Item& item : items) {
            if (item.table < 0) {
                joined.push_back(item);
                continue;
            }
            Table& table = m_snapshot.m_tables[static_cast<std::size_t>(item.table)];
            for (Cell& cell : table.cells) {
                joinEach(cell.items, join);
            }
            if (!join(table, joined)) {
                joined.push_back(item);
            }
        }
        items = std::move(joined);
    }

    // Whether `table` is a frame that holds nothing but the mark of a body
    // that shows no words, which goes with its frame.
    bool wordless(const Table& table) const
    {
        if (!table.frame || table.cells.size() != 1 || table.cells.front().items.size() != 1
            || table.cells.front().items.front().block < 0) {
            return false;
        }
        const Block& each = m_snapshot.m_blocks[static_cast<std::size_t>(table.cells.front().items.front().block)];
        return each.runs.size() == 1
               && markjoins::HoldsNoWords(markOf(each.runs.front()), each.runs.front().length + 1);
    }

    bool holdsFramesGoOn(int block) const
    {
        const Block& each = m_snapshot.m_blocks[static_cast<std::size_t>(block)];
        return each.runs.size() == 1
               && markjoins::HoldsFramesGoOn(markOf(each.runs.front()), each.runs.front().length + 1);
    }

    bool emptyBlock(const Item& item) const
    {
        return item.block >= 0 && m_snapshot.m_blocks[static_cast<std::size_t>(item.block)].runs.empty();
    }

    // Whether `items` (of a cell) begin with a block that holds nothing but
    // the mark of a cell that goes on, right before a table.
    bool beginsWithTableAfterMark(const std::vector<Item>& items) const
    {
        if (items.size() < 2 || items.front().block < 0 || items[1].table < 0) {
            return false;
        }
        const Block& each = m_snapshot.m_blocks[static_cast<std::size_t>(items.front().block)];
        return each.runs.size() == 1
               && markjoins::HoldsCellGoesOn(markOf(each.runs.front()), each.runs.front().length + 1);
    }

    // Whether `items` (of a cell) end with a table, an empty block after it.
    bool endsWithTable(const std::vector<Item>& items) const
    {
        return items.size() >= 2 && emptyBlock(items.back()) && items[items.size() - 2].table >= 0
               && !m_snapshot.m_tables[static_cast<std::size_t>(items[items.size() - 2].table)].frame;
    }

    // The frames taken, whose joins markjoins::JoinFrameBefore gives back:
    // `joined`, the items of their frame up to the one joined.
    class SnapshotFrames
    {
    public:
        SnapshotFrames(Taker& taker, std::vector<Item>& joined)
            : m_taker(taker)
            , m_joined(joined)
        {}

        Table* frameBefore(Table*) const
        {
            const std::size_t count = m_joined.size();
            if (count < 2 || m_joined[count - 2].table < 0 || m_joined[count - 1].block < 0
                || !m_taker.holdsFramesGoOn(m_joined[count - 1].block)) {
                return nullptr;
            }
            Table& before = m_taker.m_snapshot.m_tables[static_cast<std::size_t>(m_joined[count - 2].table)];
            return before.frame ? &before : nullptr;
        }
        bool endsAfterTable(const Table* frame) const
        {
            const std::vector<Item>& items = frame->cells.front().items;
            return items.size() >= 2 && m_taker.emptyBlock(items.back()) && items[items.size() - 2].table >= 0;
        }
        bool beginsWithTable(const Table* frame) const
        {
            const std::vector<Item>& items = frame->cells.front().items;
            return items.size() >= 2 && m_taker.emptyBlock(items.front()) && items[1].table >= 0;
        }
        void moveInto(Table* before, Table* frame, markjoins::FramesSeam seam)
        {
            std::vector<Item>& into = before->cells.front().items;
            std::vector<Item>& moved = frame->cells.front().items;
            if (seam.dropLast) {
                into.pop_back();
            }
            into.insert(into.end(), moved.begin() + (seam.dropFirst ? 1 : 0), moved.end());
            frame->cells.clear();
        }

    private:
        Taker& m_taker;
        std::vector<Item>& m_joined;
    };

    // The tables taken, whose joins markjoins::JoinTableBefore gives back:
    // `joined`, the items of their frame up to the one joined.
    class SnapshotTables
    {
    public:
        SnapshotTables(Taker& taker, std::vector<Item>& joined)
            : m_taker(taker)
            , m_joined(joined)
        {}

        displaymarks::RunMark firstMark(const Table* table, int column) const
        {
            if (table->frame) {
                return displaymarks::RunMark();
            }
            for (const Cell& cell : table->cells) {
                if (cell.row > 0) {
                    break;
                }
                if (cell.column == column) {
                    if (cell.items.empty() || cell.items.front().block < 0) {
                        break;
                    }
                    const displaymarks::RunMark* mark = m_taker.firstMark(cell.items.front().block);
                    return mark ? *mark : displaymarks::RunMark();
                }
            }
            return displaymarks::RunMark();
        }
        Table* tableBefore(const Table*) const
        {
            const std::size_t count = m_joined.size();
            if (count < 2 || m_joined[count - 2].table < 0 || !m_taker.emptyBlock(m_joined[count - 1])) {
                return nullptr;
            }
            Table& before = m_taker.m_snapshot.m_tables[static_cast<std::size_t>(m_joined[count - 2].table)];
            return before.frame ? nullptr : &before;
        }
        int rows(const Table* table) const { return table->rows; }
        int columns(const Table* table) const { return table->columns; }
        void addRows(Table* table, int count) { table->rows += count; }
        bool takenFromAbove(Table* table, int row, int column) const
        {
            const Cell* cell = covering(*table, row, column);
            return cell && cell->row < row;
        }
        void reachDown(Table* before, int row, const Cell& room)
        {
            for (int column = room.column; column < room.column + room.columnSpan; ++column) {
                Cell* above = covering(*before, row, column);
                if (above && row + room.rowSpan - above->row > above->rowSpan) {
                    above->rowSpan = row + room.rowSpan - above->row;
                    // The spans the toolkit reads are those of the cell's format.
                    above->format.setTableCellRowSpan(above->rowSpan);
                }
            }
        }
        template <typename Visit>
        void eachCell(Table* table, const Visit& visit)
        {
            for (Cell& cell : table->cells) {
                visit(cell, cell.row, cell.column);
            }
        }
        void goOnIn(Table* before, int row, Cell& cell)
        {
            if (Cell* into = cellAt(*before, row, cell.column)) {
                // Where a table goes on in it, the mark's block before that
                // table goes: the empty block after the table there stands
                // between the two.
                const auto from =
                    cell.items.begin()
                    + (m_taker.beginsWithTableAfterMark(cell.items) && m_taker.endsWithTable(into->items) ? 1 : 0);
                into->items.insert(into->items.end(), from, cell.items.end());
                into->rowSpan = std::max(into->rowSpan, cell.rowSpan);
                // The spans the toolkit reads are those of the cell's format.
                into->format.setTableCellRowSpan(into->rowSpan);
                return;
            }
            place(before, row, cell);
        }
        void place(Table* before, int row, Cell& cell)
        {
            Cell* into = cellAt(*before, row, cell.column);
            if (!into) {
                cell.row = row;
                before->cells.push_back(std::move(cell));
                return;
            }
            into->items = std::move(cell.items);
            into->format = cell.format;
            into->rowSpan = cell.rowSpan;
            into->columnSpan = cell.columnSpan;
            // The empty cells it spans over go.
            const int from = cell.column;
            const int to = cell.column + cell.columnSpan;
            before->cells.erase(std::remove_if(before->cells.begin(), before->cells.end(),
                                               [row, from, to](const Cell& each) {
                                                   return each.row == row && each.column > from && each.column < to;
                                               }),
                                before->cells.end());
        }
        void takeAway(Table*, Table* table) { table->cells.clear(); }
        void joinInCell(Table* before, int row, int column)
        {
            if (Cell* cell = cellAt(*before, row, column)) {
                m_taker.joinTables(cell->items);
            }
        }

    private:
        // The cell that takes `column` in `row`, from the last cell back.
        static Cell* covering(Table& table, int row, int column)
        {
            for (auto each = table.cells.rbegin(); each != table.cells.rend(); ++each) {
                if (each->row <= row && row < each->row + each->rowSpan && each->column <= column
                    && column < each->column + each->columnSpan) {
                    return &*each;
                }
            }
            return nullptr;
        }

        // From the last cell: the cells stand row by row, and those asked
        // for stand in the last rows.
        static Cell* cellAt(Table& table, int row, int column)
        {
            for (auto each = table.cells.rbegin(); each != table.cells.rend() && each->row >= row; ++each) {
                if (each->row == row && each->column == column) {
                    return &*each;
                }
            }
            return nullptr;
        }

        Taker& m_taker;
        std::vector<Item>& m_joined;
    };

    // A table whose first cell begins with the mark goes on from a table
    // just before it in its frame, an empty block between them, of as many
    // columns: its rows are moved into that table.
    void joinTables(std::vector<Item>& items)
    {
        joinEach(items, [this](Table& table, std::vector<Item>& joined) {
            SnapshotTables road{*this, joined};
            if (!markjoins::JoinTableBefore(road, &table)) {
                return false;
            }
            // The empty block between them.
            joined.pop_back();
            return true;
        });
    }

    // Each list whose first item the display numbered and that goes on from
    // the list before it joins that list (ListJoinWalk), and takes the style
    // of the numbers.
    void joinLists()
    {
        ListJoinWalk walk;
        int next = 1;
        const int first = firstWords();
        walkLists(m_snapshot.m_items, 0, next, walk, first);
        std::vector<QTextListFormat>& lists = m_snapshot.m_lists;
        // The list the part begins in takes the style it has on the page
        // once the lists before the part are joined.
        const int firstList = first < 0 ? -1 : m_snapshot.m_blocks[static_cast<std::size_t>(first)].list;
        if (firstList >= 0 && firstList < walk.lists() && m_sizesAtStart.edges.firstListStyle) {
            lists[static_cast<std::size_t>(walk.rootOf(firstList))].setStyle(*m_sizesAtStart.edges.firstListStyle);
        }
        for (int list = 0; list < walk.lists(); ++list) {
            const QString keyword = walk.keywordOf(list);
            if (!keyword.isEmpty()) {
                lists[static_cast<std::size_t>(list)].setStyle(displaymarks::ListStyleOf(keyword));
            }
        }
        for (Block& block : m_snapshot.m_blocks) {
            if (block.list >= 0 && block.list < walk.lists()) {
                block.list = walk.rootOf(block.list);
            }
        }
    }

    // Hands the walk the items of the lists of `items` (the gone blocks left
    // out), which stand in frame `frame`; the cells inside are numbered
    // from `next` on. Block `firstWords` is the one the selection begins in.
    void walkLists(const std::vector<Item>& items, int frame, int& next, ListJoinWalk& walk, int firstWords) const
    {
        for (const Item& item : items) {
            if (item.block < 0) {
                for (const Cell& cell : m_snapshot.m_tables[static_cast<std::size_t>(item.table)].cells) {
                    const int numbered = next++;
                    walkLists(cell.items, numbered, next, walk, firstWords);
                }
                continue;
            }
            const int list = m_snapshot.m_blocks[static_cast<std::size_t>(item.block)].list;
            if (list < 0) {
                continue;
            }
            const int indent = m_snapshot.m_lists[static_cast<std::size_t>(list)].indent();
            walk.item(list, indent, frame, [this, &item, firstWords] {
                const displaymarks::RunMark* mark = firstMark(item.block);
                // The part's first block takes the mark of its item left out
                // before the part.
                if ((!mark || !mark->marked) && item.block == firstWords) {
                    return displaymarks::MarkOfRun(m_sizesAtStart.edges.beforeStart);
                }
                return mark ? *mark : displaymarks::RunMark();
            });
        }
    }

    int unnamed(int format)
    {
        auto known = m_unnamed.constFind(format);
        if (known == m_unnamed.constEnd()) {
            known = m_unnamed.insert(format, static_cast<int>(m_snapshot.m_charFormats.size()));
            m_snapshot.m_charFormats.push_back(
                displaymarks::WithoutMarkName(m_snapshot.m_charFormats[static_cast<std::size_t>(format)]));
            m_marks.emplace_back();
        }
        return *known;
    }

    // Gives the runs after each mark of font sizes left out, up to the next,
    // the sizes it holds, in the page's order (that of the blocks taken):
    // StoredSizesWalk, from the sizes in force where the selection begins.
    void giveStoredSizes()
    {
        displaymarks::StoredSizesWalk walk(m_sizesAtStart);
        for (Block& block : m_snapshot.m_blocks) {
            for (Run& run : block.runs) {
                const QString stored =
                    walk.run(markOf(run), m_snapshot.m_charFormats[static_cast<std::size_t>(run.format)]);
                if (!stored.isEmpty()) {
                    run.format = sized(run.format, stored);
                }
            }
        }
    }

    // The blocks taken whose heights a mark gives back (GiveStoredHeights),
    // in the page's order once the frames and tables are joined: the blocks
    // of the marks between two that are one are gone from it, as they are
    // from a copy of the page.
    class SnapshotHeights
    {
    public:
        explicit SnapshotHeights(Taker& taker)
            : m_taker(taker)
            , m_snapshot(taker.m_snapshot)
        {
            inOrder(m_snapshot.m_items);
        }

        int blockCount() const { return static_cast<int>(m_order.size()); }
        // Where block `taken` stands in the order; -1 for nowhere.
        int orderOf(int taken) const
        {
            const auto at = std::find(m_order.begin(), m_order.end(), taken);
            return at == m_order.end() ? -1 : static_cast<int>(std::distance(m_order.begin(), at));
        }
        std::vector<std::pair<bool, QString>> heightsIn(int block) const
        {
            return namesIn(block, displaymarks::HeightsOf);
        }
        std::vector<std::pair<bool, QString>> frameHeightsIn(int block) const
        {
            return namesIn(block, displaymarks::FrameHeightsOf);
        }
        bool inTable(int block) const { return m_tableOf[static_cast<std::size_t>(block)].first >= 0; }
        QTextTableFormat tableFormat(int block) const
        {
            const int table = m_tableOf[static_cast<std::size_t>(block)].first;
            return table < 0 ? QTextTableFormat() : m_snapshot.m_tables[static_cast<std::size_t>(table)].format;
        }
        void giveTable(int block, const QTextTableFormat& format)
        {
            const int table = m_tableOf[static_cast<std::size_t>(block)].first;
            if (table >= 0) {
                m_snapshot.m_tables[static_cast<std::size_t>(table)].format = format;
            }
        }
        QTextTableCellFormat cellFormat(int block) const
        {
            const Cell* cell = cellOf(block);
            return cell ? cell->format : QTextTableCellFormat();
        }
        void giveCell(int block, const QTextTableCellFormat& format)
        {
            if (Cell* cell = cellOf(block)) {
                cell->format = format;
            }
        }
        int listDepth(int block) const
        {
            const int list = taken(block).list;
            return list < 0 ? -1 : m_snapshot.m_lists[static_cast<std::size_t>(list)].indent();
        }
        QTextBlockFormat format(int block) const
        {
            return m_snapshot.m_blockFormats[static_cast<std::size_t>(taken(block).format)];
        }
        void give(int block, const QTextBlockFormat& format)
        {
            taken(block).format = static_cast<int>(m_snapshot.m_blockFormats.size());
            m_snapshot.m_blockFormats.push_back(format);
        }

    private:
        // The names that `of` reads of the block's marked runs.
        template <typename Of>
        std::vector<std::pair<bool, QString>> namesIn(int block, Of of) const
        {
            std::vector<std::pair<bool, QString>> found;
            for (const Run& run : taken(block).runs) {
                if (!m_taker.markOf(run).marked) {
                    continue;
                }
                for (auto& each : of(m_snapshot.m_charFormats[static_cast<std::size_t>(run.format)])) {
                    found.push_back(std::move(each));
                }
            }
            return found;
        }

        // `table` and `cell` (-1 for none): where the blocks stand.
        void inOrder(const std::vector<Item>& items, int table = -1, int cell = -1)
        {
            for (const Item& item : items) {
                if (item.block >= 0) {
                    m_order.push_back(item.block);
                    m_tableOf.emplace_back(table, cell);
                    continue;
                }
                const Table& inside = m_snapshot.m_tables[static_cast<std::size_t>(item.table)];
                for (std::size_t each = 0; each < inside.cells.size(); ++each) {
                    inOrder(inside.cells[each].items, inside.frame ? -1 : item.table, static_cast<int>(each));
                }
            }
        }
        Cell* cellOf(int block) const
        {
            const auto [table, cell] = m_tableOf[static_cast<std::size_t>(block)];
            return table < 0
                       ? nullptr
                       : &m_snapshot.m_tables[static_cast<std::size_t>(table)].cells[static_cast<std::size_t>(cell)];
        }
        Block& taken(int block) const
        {
            return m_snapshot.m_blocks[static_cast<std::size_t>(m_order[static_cast<std::size_t>(block)])];
        }

        const Taker& m_taker;
        SelectionSnapshot& m_snapshot;
        // The numbers of the blocks taken, in the page's order.
        std::vector<int> m_order;
        // The table and the cell each stands in, in the same order.
        std::vector<std::pair<int, int>> m_tableOf;
    };

    // Format `format` given the font sizes of `stored`.
    int sized(int format, const QString& stored)
    {
        const std::pair<int, QString> key(format, stored);
        auto known = m_sized.constFind(key);
        if (known == m_sized.constEnd()) {
            known = m_sized.insert(key, static_cast<int>(m_snapshot.m_charFormats.size()));
            m_snapshot.m_charFormats.push_back(
                displaymarks::RunWithStoredSizes(m_snapshot.m_charFormats[static_cast<std::size_t>(format)], stored));
            m_marks.push_back(m_marks[static_cast<std::size_t>(format)]);
        }
        return *known;
    }

    // Gives the picture that ends `runs`, if one does, the sizes that
    // `stored` (the mark right after it) gives it.
    void storedPicture(std::vector<Run>& runs, const QString& stored)
    {
        if (runs.empty() || !m_snapshot.m_charFormats[static_cast<std::size_t>(runs.back().format)].isImageFormat()) {
            return;
        }
        Run& pictures = runs.back();
        const std::pair<int, QString> key(pictures.format, stored);
        auto known = m_storedPictures.constFind(key);
        if (known == m_storedPictures.constEnd()) {
            known = m_storedPictures.insert(key, static_cast<int>(m_snapshot.m_charFormats.size()));
            m_snapshot.m_charFormats.push_back(displaymarks::PictureWithStoredSizes(
                m_snapshot.m_charFormats[static_cast<std::size_t>(pictures.format)], stored));
            m_marks.emplace_back();
        }
        // The last picture of the run alone.
        const Run last{pictures.from + pictures.length - 1, 1, *known};
        if (--pictures.length == 0) {
            runs.pop_back();
        }
        runs.push_back(last);
    }

    // A run of what the display left out where `run` stands, in its place
    // (each of its characters stands for `leftOut`): written after the
    // page's text, which the runs taken read.
    Run leftOut(const Run& run, const QString& leftOut)
    {
        const qsizetype from = m_snapshot.m_text.size();
        for (int character = 0; character < run.length; ++character) {
            m_snapshot.m_text += leftOut;
        }
        return {from, static_cast<int>(m_snapshot.m_text.size() - from), unnamed(run.format)};
    }

    // Takes every marked character away, and joins a block that ends with
    // a join with the block after it in its frame; gives back what the
    // display left out.
    void removeMarked() { removeMarked(m_snapshot.m_items); }

    void removeMarked(std::vector<Item>& items)
    {
        for (const Item& item : items) {
            if (item.table >= 0) {
                for (Cell& cell : m_snapshot.m_tables[static_cast<std::size_t>(item.table)].cells) {
                    removeMarked(cell.items);
                }
            }
        }
        // From the last block: a block joins the next as it is then.
        std::vector<Item> kept;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->block < 0) {
                kept.push_back(*it);
                continue;
            }
            Block& block = m_snapshot.m_blocks[static_cast<std::size_t>(it->block)];
            // The end as the last run marks it, read before the runs go.
            markjoins::BlockEnd end = markjoins::BlockEnd::Kept;
            if (!block.runs.empty()) {
                const Run& last = block.runs.back();
                end = markjoins::EndOfBlock(markOf(last), m_snapshot.m_text.at(last.from + last.length - 1));
            }
            std::vector<Run> runs;
            runs.reserve(block.runs.size());
            for (const Run& run : block.runs) {
                // A copy: a picture given sizes adds a mark.
                const displaymarks::RunMark mark = markOf(run);
                if (!mark.marked) {
                    runs.push_back(run);
                } else if (!mark.added) {
                    runs.push_back({run.from, run.length, unnamed(run.format)});
                } else if (!mark.leftOut.isEmpty()) {
                    runs.push_back(leftOut(run, mark.leftOut));
                } else if (mark.picture) {
                    storedPicture(runs, mark.pictureSizes);
                }
            }
            block.runs = std::move(runs);
            SnapshotBlockEnd road{*this, it->block, kept};
            markjoins::GiveEndBack(end, road);
            kept.push_back(*it);
        }
        items.assign(kept.rbegin(), kept.rend());
    }

    // A block taken whose end its mark gives back (markjoins::GiveEndBack):
    // `kept`, the items after it in its frame, from the last.
    class SnapshotBlockEnd
    {
    public:
        SnapshotBlockEnd(Taker& taker, int block, std::vector<Item>& kept)
            : m_blocks(taker.m_snapshot.m_blocks)
            , m_formats(taker.m_snapshot.m_blockFormats)
            , m_block(block)
            , m_kept(kept)
        {}

        bool nextInFrame() const { return !m_kept.empty() && m_kept.back().block >= 0; }
        void joinNext()
        {
            const Block& next = m_blocks[static_cast<std::size_t>(m_kept.back().block)];
            std::vector<Run>& runs = block().runs;
            runs.insert(runs.end(), next.runs.begin(), next.runs.end());
            m_kept.pop_back();
        }
        void lineAfter()
        {
            const auto [words, line] = markjoins::PartedByLine(m_formats[static_cast<std::size_t>(block().format)]);
            block().format = static_cast<int>(m_formats.size());
            m_formats.push_back(words);
            m_formats.push_back(line);
            Block empty;
            empty.format = block().format + 1;
            empty.charFormat = block().charFormat;
            empty.list = block().list;
            m_kept.push_back({static_cast<int>(m_blocks.size()), -1});
            m_blocks.push_back(std::move(empty));
        }
        bool emptied() { return block().runs.empty(); }
        void nextTakesPlace()
        {
            const Block& taking = m_blocks[static_cast<std::size_t>(m_kept.back().block)];
            Block& emptied = block();
            emptied.format = taking.format;
            emptied.charFormat = taking.charFormat;
            emptied.runs = taking.runs;
            emptied.list = markjoins::TakesPlaceIn(emptied.list, taking.list, -1);
            m_kept.pop_back();
        }

    private:
        // Asked each time: a block added moves the blocks.
        Block& block() { return m_blocks[static_cast<std::size_t>(m_block)]; }

        std::vector<Block>& m_blocks;
        std::vector<QTextBlockFormat>& m_formats;
        const int m_block;
        std::vector<Item>& m_kept;
    };

    SelectionSnapshot& m_snapshot;
    const int m_start;
    const int m_end;
    // The font sizes left out in force where the selection begins.
    const displaymarks::SizesInForce m_sizesAtStart;
    bool m_firstBlock = true;
    bool m_known = true;
    QHash<int, int> m_blockFormats;
    QHash<int, int> m_charFormats;
    QHash<const QTextList*, int> m_listIndex;
    QHash<int, int> m_unnamed;
    // The format of a picture given the stored sizes of a mark.
    QHash<std::pair<int, QString>, int> m_storedPictures;
    // The format of a run given the font sizes of a mark.
    QHash<std::pair<int, QString>, int> m_sized;
    // The mark of each char format.
    std::vector<displaymarks::RunMark> m_marks;
};

std::optional<SelectionSnapshot> SelectionSnapshot::Take(const QTextCursor& selection,
                                                         const displaymarks::SizesInForce& atStart)
{
    const QTextDocument* document = selection.document();
    if (!document || !selection.hasSelection() || selection.hasComplexSelection()) {
        return std::nullopt;
    }
    SelectionSnapshot snapshot;
    Taker taker(snapshot, *document, selection.selectionStart(), selection.selectionEnd(), atStart);
    taker.takeFrame(document->rootFrame()->begin(), snapshot.m_items);
    if (!taker.known()) {
        return std::nullopt;
    }
    taker.undo();
    return snapshot;
}
