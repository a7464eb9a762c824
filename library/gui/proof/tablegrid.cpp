/*
 * Assigns table cells to columns row by row, stepping around cells that reach down from rows
 * above. m_taken counts the rows, the current one included, for which a column is occupied. Spans
 * placed in this row wait in m_spanned until endRow merges them, so endRow must follow the row's
 * last cell.
 */
#include "library/gui/proof/tablegrid.h"

#include <algorithm>
#include <iterator>

namespace richtextintake::detail {

int TableGrid::place(int columns, int rows)
{
    while (m_column < MaximumColumns && m_taken[m_column] > 0) {
        ++m_column;
    }
    m_placedAt = m_column;
    int placed = 0;
    // A taken column also ends the run: 3 columns asked for at column 0 with column 2 taken give
    // 2.
    while (placed < columns && m_column < MaximumColumns && m_taken[m_column] == 0) {
        m_spanned[m_column] = std::max(m_spanned[m_column], rows - 1);
        ++m_column;
        ++placed;
    }
    m_width = std::max(m_width, m_column);
    return placed;
}

bool TableGrid::rowFull()
{
    while (m_column < MaximumColumns && m_taken[m_column] > 0) {
        ++m_column;
    }
    return m_column >= MaximumColumns;
}

bool TableGrid::widens(int columns) const
{
    int column = m_column;
    while (column < MaximumColumns && m_taken[column] > 0) {
        ++column;
    }
    int end = column;
    while (end - column < columns && end < MaximumColumns && m_taken[end] == 0) {
        ++end;
    }
    // The first row is never refused, since m_rows is still 0.
    return m_rows > 0 && (m_rows + 1) * std::max(m_width, end) > 2 * MaximumTableCells;
}

bool TableGrid::allTaken() const
{
    return std::all_of(std::begin(m_taken), std::end(m_taken), [](int rows) { return rows > 0; });
}

bool TableGrid::anyTaken() const
{
    return std::any_of(std::begin(m_taken), std::end(m_taken), [](int rows) { return rows > 0; });
}

void TableGrid::holdRoom(int column, int rows)
{
    m_taken[column] = rows;
    m_room[column] = true;
    m_width = std::max(m_width, column + 1);
}

std::vector<TableGrid::Room> TableGrid::roomsToHold(bool rowEnd)
{
    std::vector<Room> rooms;
    // Up to the column the next cell is placed at: rowFull may have passed
    // the rooms right after the cell placed last.
    int end = rowEnd ? m_width : m_column;
    while (!rowEnd && end < MaximumColumns && m_taken[end] > 0) {
        ++end;
    }
    for (int column = 0; column < end; ++column) {
        if (!m_room[column]) {
            continue;
        }
        // Only the mark goes; m_taken stays, so the column remains closed to place while the room
        // is returned just once.
        m_room[column] = false;
        if (!rooms.empty() && rooms.back().column + rooms.back().columns == column
            && rooms.back().rows == m_taken[column]) {
            ++rooms.back().columns;
        } else {
            rooms.push_back(Room{column, 1, m_taken[column]});
        }
    }
    return rooms;
}

void TableGrid::endRow()
{
    for (int column = 0; column < MaximumColumns; ++column) {
        // A cell of 3 rows leaves 2 in m_spanned, so m_taken reads 2, 1, 0 after successive row
        // ends; m_spanned, at least 0, keeps free columns from reaching -1.
        m_taken[column] = std::max(m_taken[column] - 1, m_spanned[column]);
        m_spanned[column] = 0;
        m_room[column] = false;
    }
    m_column = 0;
    ++m_rows;
}

}  // namespace richtextintake::detail
