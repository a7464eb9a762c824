#pragma once

#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFrameFormat>
#include <QTextListFormat>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include <optional>
#include <vector>

namespace displaymarks {
struct SizesInForce;
}

class QTextCursor;

// The selection of a shown page as it leaves, taken in one pass over the
// page's blocks and runs without a copy of it: the blocks, runs, lists and
// tables that the toolkit's copy of the selection holds, with every display
// change marked in it undone (displaymarks) as the marks are read. The
// formats are the page's own, which are shared, not copied. A copy of the
// selection is made of it only where one is asked for; its HTML is written
// of it (SelectionHtmlWriter).
//
// As the toolkit copies a selection: the copy's first block has no format of
// its own unless the selection begins the page and that block holds a
// character, and one begun inside a list
// item begins with an empty block, the item's words in a block of the list
// after it; a table is taken whole; a selection that ends where a block
// begins ends in that block, empty.
class SelectionSnapshot
{
public:
    // None for a selection of cells of one table, which the toolkit copies
    // as a table of its own. `atStart`: the font sizes left out in force
    // where the selection begins (displaymarks::SizesInForceAt).
    static std::optional<SelectionSnapshot> Take(const QTextCursor& selection,
                                                 const displaymarks::SizesInForce& atStart);

    struct Run
    {
        qsizetype from;
        int length;
        int format;
    };
    struct Block
    {
        int format = 0;
        // The format of the block's own character (its end before it).
        int charFormat = -1;
        int list = -1;
        std::vector<Run> runs;
    };
    // A block or a table of a frame (the page or a cell).
    struct Item
    {
        int block = -1;
        int table = -1;
    };
    struct Cell
    {
        int row = 0;
        int column = 0;
        int rowSpan = 1;
        int columnSpan = 1;
        QTextTableCellFormat format;
        std::vector<Item> items;
    };
    // A table, or a frame (written as a table of one cell).
    struct Table
    {
        bool frame = false;
        QTextFrameFormat frameFormat;
        QTextTableFormat format;
        int rows = 0;
        int columns = 0;
        // Row by row, each cell once, where it begins.
        std::vector<Cell> cells;
    };

    const QString& text() const { return m_text; }
    const std::vector<Item>& items() const { return m_items; }
    const std::vector<Block>& blocks() const { return m_blocks; }
    const std::vector<Table>& tables() const { return m_tables; }
    const std::vector<QTextBlockFormat>& blockFormats() const { return m_blockFormats; }
    const std::vector<QTextCharFormat>& charFormats() const { return m_charFormats; }
    const std::vector<QTextListFormat>& lists() const { return m_lists; }
    // The page's default font, which the copy takes.
    const QFont& defaultFont() const { return m_defaultFont; }
    // Whether a block holds a state of the widget's own (which the toolkit's
    // copy writes).
    bool holdsUserStates() const { return m_userStates; }

private:
    class Taker;

    QString m_text;
    QFont m_defaultFont;
    std::vector<Item> m_items;
    std::vector<Block> m_blocks;
    std::vector<Table> m_tables;
    std::vector<QTextBlockFormat> m_blockFormats;
    std::vector<QTextCharFormat> m_charFormats;
    std::vector<QTextListFormat> m_lists;
    bool m_userStates = false;
};
