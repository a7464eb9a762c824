#pragma once

#include "library/gui/proof/intakebounds.h"

namespace richtextintake::detail {

// The place of the cells of one table: how many more rows each column is
// taken by a cell that spans rows, and the next column of the row.
class TableGrid
{
public:
    // Places a cell at the next free column; the columns it takes, fewer
    // than asked when the row is full at the right, and 0 when no column is
    // free.
    int place(int columns, int rows);

    // Whether the row has no free column left.
    bool rowFull();

    // The cells of the table so far: the toolkit gives every row a cell in
    // every column.
    int cells() const { return m_rows * m_width; }
    int columns() const { return m_width; }
    // The column the cell placed last begins at.
    int placedAt() const { return m_placedAt; }

    // Whether a cell of `columns` would widen the table past what its rows so
    // far may have: the toolkit widens every row with it.
    bool widens(int columns) const;

    // Whether cells from the rows above take every column of the next row,
    // or any.
    bool allTaken() const;
    bool anyTaken() const;

    void endRow();

private:
    int m_taken[MaximumColumns] = {};
    int m_spanned[MaximumColumns] = {};
    int m_column = 0;
    int m_placedAt = 0;
    int m_rows = 0;
    int m_width = 0;
};

}  // namespace richtextintake::detail
