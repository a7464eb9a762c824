#pragma once

#include "library/gui/proof/intakebounds.h"

#include <vector>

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

    // The rows from the row on that a cell of the rows above takes `column`
    // for, 0 for none.
    int takenRows(int column) const { return m_taken[column]; }

    // Room that the row holds for a cell that stands in no row of the table:
    // an empty cell over `columns` columns from `column`, of `rows` rows.
    struct Room
    {
        int column = 0;
        int columns = 0;
        int rows = 0;
    };
    // Takes `column` for `rows` rows from the row on, room to be held there.
    void holdRoom(int column, int rows);
    // The rooms to be held before the next cell placed, or, at the row's end
    // (`rowEnd`), all left in the row: each run of columns held for as many
    // rows, taken off.
    std::vector<Room> roomsToHold(bool rowEnd);

private:
    int m_taken[MaximumColumns] = {};
    int m_spanned[MaximumColumns] = {};
    bool m_room[MaximumColumns] = {};
    int m_column = 0;
    int m_placedAt = 0;
    int m_rows = 0;
    int m_width = 0;
};

}  // namespace richtextintake::detail
