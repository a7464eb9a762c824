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

void TableGrid::endRow()
{
    for (int column = 0; column < MaximumColumns; ++column) {
        m_taken[column] = std::max(m_taken[column] - 1, m_spanned[column]);
        m_spanned[column] = 0;
    }
    m_column = 0;
    ++m_rows;
}

}  // namespace richtextintake::detail
