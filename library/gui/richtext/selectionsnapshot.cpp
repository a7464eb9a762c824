#include "library/gui/richtext/selectionsnapshot.h"

#include "library/gui/richtext/displaymarks.h"
#include "library/gui/richtext/listjoinwalk.h"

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

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

constexpr char16_t SnapshotZeroWidthSpace = 0x200B;

}  // namespace

// Takes the selection, then undoes the marks in what it took as
// displaymarks::Undo undoes them in a copy: the tables that go on joined,
// then the lists, then the marked characters taken away.
class SelectionSnapshot::Taker
{
public:
    Taker(SelectionSnapshot& snapshot, const QTextDocument& document, int start, int end)
        : m_snapshot(snapshot)
        , m_start(start)
        , m_end(end)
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
        giveStoredHeights();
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
        std::vector<Item> joined;
        joined.reserve(items.size());
        for (const Item& item : items) {
            if (item.table < 0) {
                joined.push_back(item);
                continue;
            }
            Table& table = m_snapshot.m_tables[static_cast<std::size_t>(item.table)];
            for (Cell& cell : table.cells) {
                joinFrames(cell.items);
            }
            if (wordless(table)) {
                // As displaymarks takes it away: its block in its place.
                joined.push_back(table.cells.front().items.front());
                table.cells.clear();
                continue;
            }
            const std::size_t count = joined.size();
            if (table.frame && table.cells.size() == 1 && count >= 2 && joined[count - 2].table >= 0
                && m_snapshot.m_tables[static_cast<std::size_t>(joined[count - 2].table)].frame
                && joined[count - 1].block >= 0 && holdsFramesGoOn(joined[count - 1].block)) {
                Table& before = m_snapshot.m_tables[static_cast<std::size_t>(joined[count - 2].table)];
                std::vector<Item>& into = before.cells.front().items;
                std::vector<Item>& moved = table.cells.front().items;
                // As displaymarks joins them: where the second begins with a
                // table, the empty block that ends the first after a table
                // and the one that begins the second before its table are
                // one block between the tables, and after a paragraph none.
                const auto emptyBlock = [this](const Item& each) {
                    return each.block >= 0 && m_snapshot.m_blocks[static_cast<std::size_t>(each.block)].runs.empty();
                };
                const bool tableBefore =
                    into.size() >= 2 && emptyBlock(into.back()) && into[into.size() - 2].table >= 0;
                const bool tableAfter = moved.size() >= 2 && emptyBlock(moved.front()) && moved[1].table >= 0;
                if (tableAfter && tableBefore) {
                    into.pop_back();
                }
                const bool skipFirst = tableAfter && !tableBefore;
                into.insert(into.end(), moved.begin() + (skipFirst ? 1 : 0), moved.end());
                table.cells.clear();
                joined.pop_back();
                continue;
            }
            joined.push_back(item);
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
        return each.runs.size() == 1 && each.runs.front().length == 1 && markOf(each.runs.front()).noWords;
    }

    bool holdsFramesGoOn(int block) const
    {
        const Block& each = m_snapshot.m_blocks[static_cast<std::size_t>(block)];
        return each.runs.size() == 1 && each.runs.front().length == 1 && markOf(each.runs.front()).frames;
    }

    // A table whose first cell begins with the mark goes on from a table
    // just before it in its frame, an empty block between them, of as many
    // columns: its rows are moved into that table.
    void joinTables(std::vector<Item>& items)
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
                joinTables(cell.items);
            }
            const Cell* first = table.cells.empty() || table.frame ? nullptr : &table.cells.front();
            const int goingOn = table.frame ? -1 : columnGoingOn(table);
            const bool marked =
                goingOn >= 0 || (first && first->row == 0 && first->column == 0 && beginsWith(*first, true));
            const std::size_t count = joined.size();
            if (marked && count >= 2 && joined[count - 2].table >= 0
                && !m_snapshot.m_tables[static_cast<std::size_t>(joined[count - 2].table)].frame
                && joined[count - 1].block >= 0
                && m_snapshot.m_blocks[static_cast<std::size_t>(joined[count - 1].block)].runs.empty()) {
                Table& before = m_snapshot.m_tables[static_cast<std::size_t>(joined[count - 2].table)];
                if (before.columns == table.columns) {
                    moveRows(before, table, goingOn);
                    joined.pop_back();
                    continue;
                }
            }
            joined.push_back(item);
        }
        items = std::move(joined);
    }

    // Whether the first block of `cell` begins with the mark of a table that
    // goes on (`table`), or of a cell that goes on.
    bool beginsWith(const Cell& cell, bool table) const
    {
        if (cell.items.empty() || cell.items.front().block < 0) {
            return false;
        }
        const displaymarks::RunMark* mark = firstMark(cell.items.front().block);
        return mark && (table ? mark->table : mark->cell);
    }

    // The column of the cell of the first row of `table` whose words go on
    // from the last row of the table before it, -1 for none.
    int columnGoingOn(const Table& table) const
    {
        for (const Cell& cell : table.cells) {
            if (cell.row > 0) {
                break;
            }
            if (beginsWith(cell, false)) {
                return cell.column;
            }
        }
        return -1;
    }

    // The rows of `table` moved to the end of `before`, as displaymarks
    // moves them: where a cell of its first row goes on from the last row
    // of `before` (at `goingOn`), that row's cells go into the last row,
    // the cell's items after the items there, the cells after it in place
    // of the empty cells there, the empty cell before it gone.
    void moveRows(Table& before, Table& table, int goingOn)
    {
        const int base = before.rows - (goingOn >= 0 ? 1 : 0);
        const auto lastRowCell = [&before, base](int column) -> Cell* {
            for (Cell& each : before.cells) {
                if (each.row == base && each.column == column) {
                    return &each;
                }
            }
            return nullptr;
        };
        for (Cell& cell : table.cells) {
            if (cell.row == 0 && goingOn >= 0) {
                if (cell.column < goingOn) {
                    continue;
                }
                Cell* into = lastRowCell(cell.column);
                if (cell.column == goingOn && into) {
                    into->items.insert(into->items.end(), cell.items.begin(), cell.items.end());
                    into->rowSpan = std::max(into->rowSpan, cell.rowSpan);
                    continue;
                }
                if (into) {
                    into->items = std::move(cell.items);
                    into->format = cell.format;
                    into->rowSpan = cell.rowSpan;
                    into->columnSpan = cell.columnSpan;
                    // The empty cells it spans over go.
                    const int from = cell.column;
                    const int to = cell.column + cell.columnSpan;
                    before.cells.erase(std::remove_if(before.cells.begin(), before.cells.end(),
                                                      [base, from, to](const Cell& each) {
                                                          return each.row == base && each.column > from
                                                                 && each.column < to;
                                                      }),
                                       before.cells.end());
                    continue;
                }
            }
            cell.row += base;
            before.cells.push_back(std::move(cell));
        }
        before.rows = base + table.rows;
        table.cells.clear();
    }

    // Each list whose first item the display numbered and that goes on from
    // the list before it joins that list (ListJoinWalk), and takes the style
    // of the numbers.
    void joinLists()
    {
        ListJoinWalk walk;
        int next = 1;
        walkLists(m_snapshot.m_items, 0, next, walk);
        std::vector<QTextListFormat>& lists = m_snapshot.m_lists;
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
    // from `next` on.
    void walkLists(const std::vector<Item>& items, int frame, int& next, ListJoinWalk& walk) const
    {
        for (const Item& item : items) {
            if (item.block < 0) {
                for (const Cell& cell : m_snapshot.m_tables[static_cast<std::size_t>(item.table)].cells) {
                    const int numbered = next++;
                    walkLists(cell.items, numbered, next, walk);
                }
                continue;
            }
            const int list = m_snapshot.m_blocks[static_cast<std::size_t>(item.block)].list;
            if (list < 0) {
                continue;
            }
            const int indent = m_snapshot.m_lists[static_cast<std::size_t>(list)].indent();
            walk.item(list, indent, frame, [this, &item] {
                const displaymarks::RunMark* mark = firstMark(item.block);
                return mark ? ListJoinWalk::ItemMark{mark->item, mark->continues, mark->keyword}
                            : ListJoinWalk::ItemMark();
            });
        }
    }

    // Whether `block` ends with the mark of a block that the display parted
    // from the next.
    bool endsJoined(const Block& block) const
    {
        bool joins = false;
        for (const Run& run : block.runs) {
            const displaymarks::RunMark& mark = markOf(run);
            if (mark.added) {
                joins = mark.joins && &run == &block.runs.back()
                        && m_snapshot.m_text.at(run.from + run.length - 1) == QChar(SnapshotZeroWidthSpace);
            }
        }
        return joins;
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
    // the sizes it holds, in the page's order (that of the blocks taken).
    void giveStoredSizes()
    {
        QString stored;
        int first = -1;
        for (Block& block : m_snapshot.m_blocks) {
            for (Run& run : block.runs) {
                // A copy: a format given sizes adds a mark.
                const displaymarks::RunMark mark = markOf(run);
                if (mark.sizes) {
                    stored = mark.storedSizes;
                    first = -1;
                } else if (!stored.isEmpty() && (!mark.marked || !mark.added)) {
                    first = first < 0 ? run.format : first;
                    run.format = sized(run.format, first, stored);
                }
            }
        }
    }

    // Gives the block of each mark of heights left out the heights of its
    // name, and the items on either side of a list's seam the margins they
    // have amid one list, as displaymarks does.
    void giveStoredHeights()
    {
        displaymarks::HeightsRead heights;
        std::vector<Block>& blocks = m_snapshot.m_blocks;
        std::vector<QTextBlockFormat>& formats = m_snapshot.m_blockFormats;
        const auto give = [&blocks, &formats](std::size_t block, const QTextBlockFormat& format) {
            blocks[block].format = static_cast<int>(formats.size());
            formats.push_back(format);
        };
        const auto depthOf = [this, &blocks](std::size_t block) {
            const int list = blocks[block].list;
            return list < 0 ? -1 : m_snapshot.m_lists[static_cast<std::size_t>(list)].indent();
        };
        for (std::size_t block = 0; block < blocks.size(); ++block) {
            for (std::size_t run = 0; run < blocks[block].runs.size(); ++run) {
                const int runFormat = blocks[block].runs[run].format;
                if (!markOf(blocks[block].runs[run]).marked) {
                    continue;
                }
                const auto formatOf = [&blocks, &formats](std::size_t index) {
                    return formats[static_cast<std::size_t>(blocks[index].format)];
                };
                for (const auto& [seamMark, stored] :
                     displaymarks::HeightsOf(m_snapshot.m_charFormats[static_cast<std::size_t>(runFormat)])) {
                    if (!seamMark) {
                        give(block, heights.given(formatOf(block), stored));
                        continue;
                    }
                    const displaymarks::Seam seam = displaymarks::SeamOf(stored);
                    if (depthOf(block) == seam.depth) {
                        give(block, heights.givenEdge(formatOf(block), seam.own, true));
                    }
                    for (std::size_t before = block; before > 0; --before) {
                        if (depthOf(before - 1) == seam.depth) {
                            give(before - 1, heights.givenEdge(formatOf(before - 1), seam.before, false));
                            break;
                        }
                    }
                }
            }
        }
    }

    // Format `format` given the font sizes of `stored`, where its sizes are
    // those of `first`, the first run after the mark.
    int sized(int format, int first, const QString& stored)
    {
        const auto& formats = m_snapshot.m_charFormats;
        if (!displaymarks::SizedAlike(formats[static_cast<std::size_t>(format)],
                                      formats[static_cast<std::size_t>(first)])) {
            return format;
        }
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
            const bool joins = endsJoined(block);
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
            if (joins && !kept.empty() && kept.back().block >= 0) {
                Block& next = m_snapshot.m_blocks[static_cast<std::size_t>(kept.back().block)];
                runs.insert(runs.end(), next.runs.begin(), next.runs.end());
                kept.pop_back();
            }
            const bool line = !block.runs.empty() && markOf(block.runs.back()).line;
            const bool beforeNext = !block.runs.empty() && markOf(block.runs.back()).beforeNext;
            block.runs = std::move(runs);
            if (beforeNext && block.runs.empty() && !kept.empty() && kept.back().block >= 0) {
                nextTakesPlace(block, kept.back().block);
                kept.pop_back();
            }
            if (line) {
                // The empty line after the block, in the block's formats.
                Block empty;
                empty.format = lineAfter(block);
                empty.charFormat = block.charFormat;
                empty.list = block.list;
                kept.push_back({static_cast<int>(m_snapshot.m_blocks.size()), -1});
                m_snapshot.m_blocks.push_back(std::move(empty));
            }
            kept.push_back(*it);
        }
        items.assign(kept.rbegin(), kept.rend());
    }

    // The format of the empty line the toolkit reads after preformatted
    // words that end the text with a line end, as displaymarks gives it: the
    // line takes the bottom margin of `block`, which keeps its top margin.
    int lineAfter(Block& block)
    {
        std::vector<QTextBlockFormat>& formats = m_snapshot.m_blockFormats;
        QTextBlockFormat line = formats[static_cast<std::size_t>(block.format)];
        QTextBlockFormat words = line;
        line.clearProperty(QTextFormat::BlockTopMargin);
        words.clearProperty(QTextFormat::BlockBottomMargin);
        block.format = static_cast<int>(formats.size());
        formats.push_back(words);
        formats.push_back(line);
        return block.format + 1;
    }

    // Gives block `next`, after `block` in its frame, the place of `block`
    // (which its mark emptied), as displaymarks does: the two are one block,
    // in the next one's formats, in the list of `block` if it stands in one.
    void nextTakesPlace(Block& block, int next) const
    {
        const Block& taking = m_snapshot.m_blocks[static_cast<std::size_t>(next)];
        block.format = taking.format;
        block.charFormat = taking.charFormat;
        block.runs = taking.runs;
        if (block.list < 0) {
            block.list = taking.list;
        }
    }

    SelectionSnapshot& m_snapshot;
    const int m_start;
    const int m_end;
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

std::optional<SelectionSnapshot> SelectionSnapshot::Take(const QTextCursor& selection)
{
    const QTextDocument* document = selection.document();
    if (!document || !selection.hasSelection() || selection.hasComplexSelection()) {
        return std::nullopt;
    }
    SelectionSnapshot snapshot;
    Taker taker(snapshot, *document, selection.selectionStart(), selection.selectionEnd());
    taker.takeFrame(document->rootFrame()->begin(), snapshot.m_items);
    if (!taker.known()) {
        return std::nullopt;
    }
    taker.undo();
    return snapshot;
}
