#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/intakebounds.h"
#include "library/gui/proof/intakeelements.h"
#include "library/gui/proof/intakemarkup.h"
#include "library/gui/proof/intakeplaintext.h"
#include "library/gui/proof/intakewriter.h"
#include "library/gui/proof/picturesizes.h"
#include "library/gui/proof/richtextcosts.h"
#include "library/gui/proof/richtextstyle.h"
#include "library/gui/proof/tablegrid.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <libxml/xmlstring.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

// The writer's tables: their rows and cells as the toolkit places them,
// what stands in a table outside every cell, and where a long table is
// cut.
namespace richtextintake::detail {

using richtextcosts::Cost;

namespace {

// Whether `role` stands in a cell's flow of words: markup, blocks, lists
// and their items, as opposed to the rows and cells of a table.
bool InCellFlow(ElementKind role)
{
    return role == ElementKind::Block || role == ElementKind::Inline || role == ElementKind::List
           || role == ElementKind::ListItem;
}

// Whether `written` holds tags alone, of elements that show nothing of their
// own (no picture, no break, no rule): start tags alone, or `endTags` too.
bool TagsAlone(QStringView written, bool endTags)
{
    qsizetype at = 0;
    while (at < written.size()) {
        if (written.at(at) != QLatin1Char('<') || at + 1 >= written.size()
            || (!endTags && written.at(at + 1) == QLatin1Char('/'))) {
            return false;
        }
        const qsizetype end = written.indexOf(QLatin1Char('>'), at);
        if (end < 0 || written.at(end - 1) == QLatin1Char('/')) {
            return false;
        }
        at = end + 1;
    }
    return true;
}

}  // namespace

void BoundedWriter::startRowElement(const QByteArray& tag, const xmlChar** attributes)
{
    if (innermost() == ElementKind::Row && m_open.back().implied) {
        closeTo(m_open.size() - 1);
    }
    if (innermost() != ElementKind::Table && innermost() != ElementKind::Section) {
        unwrap("<br />");
        return;
    }
    const bool heightsShort = m_heights.left() < 2 * richtextstyle::MaximumExtent;
    const QString kept = attributesOf(tag, attributes);
    startRow(kept);
    noteFontSizes(tag, attributes, kept, heightsShort);
    read(m_open.size() - 1, nullptr, PlainEdge::Block);
}

void BoundedWriter::startCellElement(const QByteArray& tag, const xmlChar** attributes)
{
    if (innermost() == ElementKind::Table || innermost() == ElementKind::Section) {
        startRow(QString());
        m_open.back().implied = true;
    }
    if (innermost() != ElementKind::Row) {
        unwrap(" ");
        return;
    }
    int columns = 1;
    int rows = 1;
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        int span = 0;
        if (NumberAttribute(at, "colspan", span)) {
            columns = std::clamp(span, 1, MaximumColumns);
        } else if (NumberAttribute(at, "rowspan", span)) {
            rows = std::clamp(span, 1, 65535);
        }
    }
    const std::size_t keep = m_open.size();
    const bool heightsShort = m_heights.left() < 2 * richtextstyle::MaximumExtent;
    const QString kept = attributesOf(tag, attributes);
    openCell(tag, columns, rows, kept);
    if (m_open.size() == keep) {
        unwrap(" ");
        return;
    }
    noteFontSizes(tag, attributes, kept, heightsShort);
    noteStoredFrameHeights(tag, ElementKind::Cell, attributes, kept, heightsShort);
    noteCellSheetHeights(kept);
    m_open.back().linePixels = LinePixels(attributes);
    // A cell that holds its row stays open for the cells past the last
    // column.
    read(m_open.back().holdsRow ? m_open.size() : keep, nullptr, PlainEdge::Block);
}

void BoundedWriter::enterFlow()
{
    const ElementKind around = innermost();
    if (around == ElementKind::Table || around == ElementKind::Section || around == ElementKind::Row) {
        displace();
    }
}

void BoundedWriter::enterCell()
{
    if (innermost() == ElementKind::Table || innermost() == ElementKind::Section) {
        startRow(QString());
        m_open.back().implied = true;
    }
    if (innermost() == ElementKind::Row) {
        const std::size_t keep = m_open.size();
        openCell(QByteArrayLiteral("td"), 1, 1, QString());
        if (m_open.size() == keep) {
            // No column of the row is free: the words go on in a row of
            // their own, in the row's place.
            const Open row = m_open.back();
            closeTo(keep - 1);
            startRow(row.attributes);
            m_open.back().implied = row.implied;
            openCell(QByteArrayLiteral("td"), 1, 1, QString());
        }
    }
    // A table that begins a cell, in the cell's own block or in the blocks,
    // lists and items that begin it: the marks of the cell and its table
    // that wait for words go in the block the toolkit reads before the
    // table. The words inside stand in the table inside, whose own marks
    // they carry.
    if (inCellFlow()) {
        markFramesBeforeTable();
    }
}

void BoundedWriter::markFramesBeforeTable()
{
    // Right after blocks that ended the toolkit reads the table with no
    // block of its own before it: the marks go in the innermost of those,
    // before the end tags.
    qsizetype at = m_body.size();
    while (m_endedAt == m_body.size() && at > 0 && m_body.at(at - 1) == QLatin1Char('>')) {
        const qsizetype tag = m_body.lastIndexOf(QLatin1Char('<'), at - 1);
        if (tag < 0 || m_body.at(tag + 1) != QLatin1Char('/')) {
            break;
        }
        at = tag;
    }
    markFramesAt(at, QString());
}

void BoundedWriter::markFramesAt(qsizetype at, const QString& after)
{
    const QString ends = m_body.mid(at);
    m_body.truncate(at);
    markStoredFrameHeights(true);
    if (m_body.size() > at) {
        m_body += after;
    }
    const qsizetype added = m_body.size() - at;
    m_body += ends;
    m_endedAt += m_endedAt >= at ? added : 0;
    for (SeamWritten& seam : m_seamsWritten) {
        seam.at += seam.at >= at ? added : 0;
    }
}

bool BoundedWriter::markFramesInBlankCell()
{
    // A cell that shows nothing: a character in it would read as a line of
    // its own, and the toolkit reads a block of its own after a table whose
    // last cell holds no character, which it does not after an empty block.
    // The marks stand in a block of their own before the cell's content,
    // whose first block takes its place as the page leaves; an empty block
    // after the content is that block where the cell began none.
    const Open& cell = m_open.back();
    const qsizetype at = cell.contentAt;
    if (at < 0 || at > m_body.size() || !TagsAlone(QStringView(m_body).mid(at), true)) {
        return false;
    }
    const bool beganBlock = m_blocks > cell.blocksBefore;
    const qsizetype before = m_body.size();
    markFramesAt(at, displaymarks::BeforeNext());
    if (m_body.size() > before && !beganBlock) {
        m_body += QStringLiteral("<div></div>");
    }
    return true;
}

void BoundedWriter::markFramesBeforeRule()
{
    // The toolkit reads a rule as a block of its own that holds no
    // character: the marks of the cell and its table that wait for words go
    // on characters added in a block before it, whose place the rule takes
    // as the page leaves.
    if (inCellFlow()) {
        markFramesAt(m_body.size(), displaymarks::BeforeNext());
    }
}

void BoundedWriter::tableMarkBeforeBlock()
{
    // The mark of a table going on stands on a character of its own at its
    // first cell's start. A block, a list or a rule that begins the cell
    // right after it is read as a block after the mark's: the mark's block
    // goes as the page leaves, the next taking its place.
    const qsizetype end = std::exchange(m_tableMarkEnd, -1);
    const QString mark = displaymarks::TableGoesOn();
    if (end < mark.size() || end > m_body.size() || QStringView(m_body).mid(end - mark.size(), mark.size()) != mark
        || !TagsAlone(QStringView(m_body).mid(end), false)) {
        return;
    }
    const QString beforeNext = displaymarks::BeforeNext();
    insertMark(end, beforeNext);
    // The cell's content begins after it.
    const auto cell =
        std::find_if(m_open.rbegin(), m_open.rend(), [](const Open& open) { return open.role == ElementKind::Cell; });
    if (cell != m_open.rend() && cell->contentAt == end) {
        cell->contentAt += beforeNext.size();
    }
}

bool BoundedWriter::inCellFlow() const
{
    if (m_frameHeightsWaiting == 0 || editing()) {
        return false;
    }
    std::size_t around = m_open.size();
    while (around > 0 && InCellFlow(m_open[around - 1].role)) {
        --around;
    }
    return around > 0 && m_open[around - 1].role == ElementKind::Cell;
}

void BoundedWriter::displace()
{
    std::size_t table = m_open.size();
    while (m_open[table - 1].role != ElementKind::Table) {
        --table;
    }
    --table;
    TableWritten& written = m_tables.back();
    Displaced displaced;
    displaced.readings = m_reading.size();
    displaced.intoCell = written.lastCellEnd >= 0;
    if (displaced.intoCell) {
        // At the end of the cell that closed last, in a block of its own.
        displaced.base = table + 1;
        displaced.structure.assign(m_open.begin() + static_cast<std::ptrdiff_t>(table) + 1, m_open.end());
        displaced.bodyStart = written.lastCellEnd;
        displaced.tail = m_body.mid(written.lastCellEnd);
        displaced.table.grid = written.grid;
        takeOff(table + 1);
        m_body.truncate(displaced.bodyStart);
        putOn(written.cellPath);
        written.grid = written.cellGrid;
        displaced.closeLevel = m_open.size();
        m_displaced.push_back(std::move(displaced));
        open(QByteArrayLiteral("div"), ElementKind::Block, QString());
        return;
    }
    // Before the table, which begins after it.
    displaced.base = table;
    displaced.closeLevel = table;
    displaced.structure.assign(m_open.begin() + static_cast<std::ptrdiff_t>(table), m_open.end());
    displaced.bodyStart = written.start;
    displaced.tail = m_body.mid(written.start);
    displaced.table = std::move(written);
    m_tables.pop_back();
    if (!m_cuts.empty() && m_cuts.back() == displaced.bodyStart) {
        m_cuts.pop_back();
    }
    takeOff(table);
    m_body.truncate(displaced.bodyStart);
    m_displaced.push_back(std::move(displaced));
    m_parted = true;
    m_run = 0;
}

void BoundedWriter::placeBack(bool interrupted)
{
    Displaced displaced = std::move(m_displaced.back());
    m_displaced.pop_back();
    if (interrupted) {
        // The elements it stands in close nothing and part nothing more.
        for (std::size_t index = displaced.readings; index < m_reading.size(); ++index) {
            m_reading[index].keep = std::numeric_limits<std::size_t>::max();
            m_reading[index].separator = nullptr;
        }
    }
    if (interrupted && ShowsNothing(QStringView(m_body).mid(displaced.bodyStart))) {
        m_body.truncate(displaced.bodyStart);
        while (!m_blockCuts.empty() && m_blockCuts.back().closing >= displaced.bodyStart) {
            m_blockCuts.pop_back();
        }
    } else {
        closeTo(displaced.closeLevel);
    }
    takeOff(displaced.base);
    if (displaced.intoCell) {
        m_tables.back().lastCellEnd = m_body.size();
        m_tables.back().grid = displaced.table.grid;
    } else {
        if (displaced.base == 0 && !m_body.isEmpty()) {
            // A table at the top level begins a step.
            m_cuts.push_back(static_cast<int>(m_body.size()));
            m_blocksAtCut = m_blocks;
            m_stepStart = m_body.size();
        }
        displaced.table.start = m_body.size();
        m_tables.push_back(std::move(displaced.table));
    }
    m_body += displaced.tail;
    putOn(displaced.structure);
    m_parted = true;
    m_run = 0;
    resetBlock();
}

void BoundedWriter::takeOff(std::size_t size)
{
    while (m_open.size() > size) {
        --m_depths[static_cast<int>(m_open.back().role)];
        m_open.pop_back();
    }
    while (!m_keptLists.empty() && m_keptLists.back().index >= m_open.size()) {
        m_keptLists.pop_back();
    }
}

void BoundedWriter::putOn(const std::vector<Open>& elements)
{
    for (const Open& each : elements) {
        m_open.push_back(each);
        ++m_depths[static_cast<int>(each.role)];
    }
}

void BoundedWriter::startRow(const QString& attributes)
{
    // A row whose every column cells from above take would make the toolkit
    // add columns for its cells. A row that a cell from above reaches into
    // stays in its table, up to twice the cells a table is cut after: cut
    // there, the toolkit would end that cell with its table, and the row's
    // cells would take its columns in the next.
    const TableGrid& grid = m_tables.back().grid;
    const bool longTable = depthOf(ElementKind::Table) == 1 && m_tableCharacters >= MaximumTableCharacters;
    const bool spanGoesOn = grid.anyTaken() && grid.cells() < 2 * MaximumTableCells;
    const bool cut = !spanGoesOn && (grid.cells() >= MaximumTableCells || longTable);
    if ((cut && !editing()) || m_tables.back().grid.allTaken()) {
        // Edited, a table is cut only where the toolkit would cut it.
        m_tableGoesOn = !m_tables.back().grid.allTaken();
        splitTable();
        m_tableCharacters = depthOf(ElementKind::Table) == 1 ? 0 : m_tableCharacters;
    }
    open(QByteArrayLiteral("tr"), ElementKind::Row, attributes);
}

void BoundedWriter::openCell(const QByteArray& tag, int columns, int rows, const QString& attributes)
{
    if (m_tables.back().grid.widens(columns) && !editing()) {
        // The rest of the row goes on in a table of its own.
        splitTable();
        m_tableGoesOn = true;
    }
    holdRooms(false);
    TableGrid& grid = m_tables.back().grid;
    const int placed = grid.place(columns, rows);
    if (placed == 0) {
        return;
    }
    QString spans;
    if (placed > 1) {
        spans += QStringLiteral(" colspan=\"%1\"").arg(placed);
    }
    if (rows > 1) {
        spans += QStringLiteral(" rowspan=\"%1\"").arg(rows);
    }
    open(tag, ElementKind::Cell, spans + attributes);
    m_open.back().blocksBefore = m_blocks;
    m_open.back().holdsRow = grid.rowFull();
    m_open.back().column = grid.placedAt();
    m_open.back().columns = columns;
    m_open.back().rows = rows;
    m_open.back().cellAttributes = attributes;
    if (m_tableGoesOn) {
        m_body += displaymarks::TableGoesOn();
        m_tableMarkEnd = m_body.size();
        m_tableGoesOn = false;
    }
    m_open.back().contentAt = m_body.size();
}

void BoundedWriter::splitTable()
{
    std::size_t table = m_open.size();
    while (table > 0 && m_open[table - 1].role != ElementKind::Table) {
        --table;
    }
    if (table == 0) {
        return;
    }
    const std::vector<Open> reopened(m_open.begin() + static_cast<std::ptrdiff_t>(table - 1), m_open.end());
    closeTo(table - 1);
    for (const Open& each : reopened) {
        open(each.tag, each.role, each.attributes);
        m_open.back().implied = each.implied;
    }
}

void BoundedWriter::endTables()
{
    if (m_tableCharacters > 2 * MaximumTableCharacters && goOnInNextTable()) {
        return;
    }
    // A table is laid out whole at once: a long one goes on as another
    // after a row, one whose row alone is too long goes on as another in
    // that row where it can, and else (or too tall) ends, its words going
    // on after it.
    std::size_t table = 0;
    while (m_open[table].role != ElementKind::Table) {
        ++table;
    }
    // What stood outside the cells of the tables that end goes on after
    // them, with their rows.
    while (!m_displaced.empty() && m_displaced.back().closeLevel > table) {
        m_displaced.pop_back();
    }
    closeTo(table);
    m_tableCharacters = 0;
}

bool BoundedWriter::goOnInNextTable()
{
    // A row too long to be laid out whole goes on in a table of its own:
    // the words before the cut end their block with a join, and the cell
    // goes on in the same column of the next table's first row, the columns
    // before it one empty cell, its words after a mark. The lists open in
    // the cell go on there as lists cut at a step do: the innermost item's
    // words after the mark, which says that its list goes on too; a list
    // around it, opened again around the list inside, says so at its next
    // item. A table open in the cell, right in it, in its blocks or in an
    // item of its lists, goes on in the cell the same way, after a mark
    // alone in the block before it (which says that the item goes on too
    // where one stands open), and so does a table open in that one's cell.
    // Where a cell that holds its row stands open, or words stand outside
    // the cells, the table ends instead.
    std::size_t table = 0;
    while (m_open[table].role != ElementKind::Table) {
        ++table;
    }
    const std::vector<std::size_t> tables = tablesGoingOn(table);
    if (editing() || !m_displaced.empty() || tables.empty()) {
        return false;
    }
    const std::vector<Open> reopened(m_open.begin() + static_cast<std::ptrdiff_t>(table), m_open.end());
    const auto at = [&reopened, table](std::size_t index) {
        return reopened.begin() + static_cast<std::ptrdiff_t>(index - table);
    };
    m_body += displaymarks::Join(displaymarks::Parted::Nothing);
    noteListSeamsInCell(tables.back() + 3);
    std::vector<TableGrid> grids;
    for (std::size_t level = 0; level < tables.size(); ++level) {
        grids.push_back(m_tables[m_tables.size() - tables.size() + level].grid);
    }
    closeTo(table, true);
    m_tableCharacters = 0;
    for (std::size_t level = 0; level < tables.size(); ++level) {
        const std::size_t inner = tables[level] + 3;
        reopenCellAfterCut(std::vector<Open>(at(tables[level]), at(inner)), grids[level]);
        // The block before the table inside, which the toolkit reads empty
        // where nothing stands before the table in the cell, holds the mark
        // alone; the innermost cell's, after the markup opened again,
        // begins the words of its first block.
        const auto end = level + 1 < tables.size() ? at(tables[level + 1]) : reopened.end();
        m_body += reopenInCellAfterCut(std::vector<Open>(at(inner), end));
    }
    return true;
}

QString BoundedWriter::reopenInCellAfterCut(const std::vector<Open>& markup)
{
    const bool listGoesOn =
        std::any_of(markup.begin(), markup.end(), [](const Open& open) { return open.role == ElementKind::List; });
    if (listGoesOn) {
        reopenAfterCut(markup);
        return displaymarks::CellAndListGoOn();
    }
    reopenAsWritten(markup);
    return displaymarks::CellGoesOn();
}

std::vector<std::size_t> BoundedWriter::tablesGoingOn(std::size_t table) const
{
    std::vector<std::size_t> tables;
    for (std::size_t at = table;;) {
        if (m_open.size() < at + 3 || m_open[at + 1].role != ElementKind::Row
            || m_open[at + 2].role != ElementKind::Cell || m_open[at + 2].holdsRow) {
            return {};
        }
        tables.push_back(at);
        std::size_t inside = at + 3;
        while (inside < m_open.size() && goesOnInCell(inside, at + 3)) {
            ++inside;
        }
        if (inside == m_open.size()) {
            return tables;
        }
        if (m_open[inside].role != ElementKind::Table) {
            return {};
        }
        at = inside;
    }
}

void BoundedWriter::reopenCellAfterCut(const std::vector<Open>& path, const TableGrid& atCut)
{
    // `path`: the table, the row and the cell as they stood at the cut.
    const Open& cell = path[2];
    open(path[0].tag, ElementKind::Table, path[0].attributes);
    open(path[1].tag, ElementKind::Row, path[1].attributes);
    m_open.back().implied = path[1].implied;
    // The toolkit ends with the table before the cells of the rows above
    // that reach past the cut: the room held for them here spans the rows
    // they reach, so that the rows after hold their cells in their columns,
    // and the joins give those cells their rows back.
    TableGrid& grid = m_tables.back().grid;
    for (int column = 0; column < atCut.columns(); ++column) {
        if (column < cell.column) {
            grid.holdRoom(column, std::max(1, atCut.takenRows(column)));
        } else if (column >= cell.column + cell.columns && atCut.takenRows(column) > 0) {
            grid.holdRoom(column, atCut.takenRows(column));
        }
    }
    openCell(cell.tag, cell.columns, cell.rows, cell.cellAttributes);
    m_open.back().linePixels = cell.linePixels;
}

void BoundedWriter::holdRooms(bool rowEnd)
{
    for (const TableGrid::Room& room : m_tables.back().grid.roomsToHold(rowEnd)) {
        m_body += QStringLiteral("<td");
        if (room.columns > 1) {
            m_body += QStringLiteral(" colspan=\"%1\"").arg(room.columns);
        }
        if (room.rows > 1) {
            m_body += QStringLiteral(" rowspan=\"%1\"").arg(room.rows);
        }
        m_body += QStringLiteral("></td>");
    }
}

void BoundedWriter::reopenAsWritten(const std::vector<Open>& markup)
{
    for (const Open& each : markup) {
        open(each.tag, each.role, each.attributes);
        m_open.back().implied = each.implied;
        m_open.back().linePixels = each.linePixels;
        m_open.back().sizeless = each.sizeless;
    }
}

void BoundedWriter::noteListSeamsInCell(std::size_t from)
{
    // The lists open in the cell close at the cut and open again after it,
    // the item going on: the margins of their edges there are a seam's, as
    // at a step's cut. The lists around the table go on uncut.
    int depth = 0;
    for (std::size_t index = 0; index < m_open.size(); ++index) {
        if (m_open[index].role != ElementKind::List) {
            continue;
        }
        ++depth;
        if (index >= from) {
            noteSeam(depth, itemSeamHeights(m_open, index, true), m_open[index].list);
        }
    }
}

bool BoundedWriter::goesOnInCell(std::size_t index, std::size_t from) const
{
    // Inline markup and blocks, and lists, each open in the item the words
    // or what is inside stand in.
    const Open& each = m_open[index];
    const bool listWithItem = each.role == ElementKind::List && index + 1 < m_open.size()
                              && m_open[index + 1].role == ElementKind::ListItem && m_open[index + 1].written;
    const bool itemOfList =
        each.role == ElementKind::ListItem && index > from && m_open[index - 1].role == ElementKind::List;
    return listWithItem || itemOfList || each.role == ElementKind::Inline || each.role == ElementKind::Block;
}

bool BoundedWriter::tableOverflows(int characters)
{
    if (depthOf(ElementKind::Table) == 0) {
        m_tableCharacters = 0;
        return false;
    }
    m_tableCharacters += characters;
    m_costs.admits(Cost::TableCharacters, m_tableCharacters);
    return m_tableCharacters > 2 * MaximumTableCharacters && m_costs.bounds();
}

}  // namespace richtextintake::detail
