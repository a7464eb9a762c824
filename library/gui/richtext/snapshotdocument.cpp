#include "library/gui/richtext/snapshotdocument.h"

#include "library/gui/proof/htmlpieces.h"
#include "library/gui/richtext/selectionsnapshot.h"

#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QTextTableCell>

#include <cstddef>
#include <memory>
#include <vector>

class SnapshotDocument::Maker
{
public:
    Maker(const SelectionSnapshot& snapshot, QTextDocument& document)
        : m_snapshot(snapshot)
        , m_cursor(&document)
        , m_made(snapshot.lists().size(), nullptr)
    {}

    // Fills the frame the cursor stands in from its first block, which is
    // still empty.
    void fill(const std::vector<SelectionSnapshot::Item>& items)
    {
        bool fresh = true;
        for (const SelectionSnapshot::Item& item : items) {
            if (item.block >= 0) {
                block(m_snapshot.blocks()[static_cast<std::size_t>(item.block)], fresh);
                fresh = false;
                continue;
            }
            table(m_snapshot.tables()[static_cast<std::size_t>(item.table)]);
            // A table or a frame is followed by an empty block of its frame.
            fresh = true;
        }
    }

private:
    void block(const SelectionSnapshot::Block& taken, bool fresh)
    {
        const QTextBlockFormat& format = blockFormat(taken.format, taken.list);
        const QTextCharFormat charFormat = taken.charFormat >= 0 ? charFormatAt(taken.charFormat) : QTextCharFormat();
        if (fresh) {
            // A change of format is an edit of its own: none where the
            // block has it already (a cell's first block, mostly).
            if (m_cursor.blockFormat() != format) {
                m_cursor.setBlockFormat(format);
            }
            if (m_cursor.blockCharFormat() != charFormat) {
                m_cursor.setBlockCharFormat(charFormat);
            }
        } else {
            m_cursor.insertBlock(format, charFormat);
        }
        if (taken.list >= 0) {
            QTextList*& list = m_made[static_cast<std::size_t>(taken.list)];
            if (!list) {
                list = m_cursor.createList(m_snapshot.lists()[static_cast<std::size_t>(taken.list)]);
                // The blocks of the list after this one name it in their
                // formats.
                m_listObjects.insert(taken.list, list->objectIndex());
            }
        }
        const QString& text = m_snapshot.text();
        for (const SelectionSnapshot::Run& run : taken.runs) {
            m_cursor.insertText(text.mid(run.from, run.length), charFormatAt(run.format));
        }
    }

    void table(const SelectionSnapshot::Table& taken)
    {
        if (taken.frame) {
            QTextFrame* frame = m_cursor.insertFrame(taken.frameFormat);
            m_cursor = frame->firstCursorPosition();
            if (!taken.cells.empty()) {
                fill(taken.cells.front().items);
            }
            m_cursor = frame->lastCursorPosition();
            m_cursor.movePosition(QTextCursor::NextBlock);
            return;
        }
        QTextTable* made = m_cursor.insertTable(taken.rows, taken.columns, taken.format);
        for (const SelectionSnapshot::Cell& cell : taken.cells) {
            if (cell.rowSpan > 1 || cell.columnSpan > 1) {
                made->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
            }
        }
        // Each cell is looked up before any is filled: a table finds its
        // cells again after each change of its words.
        std::vector<QTextTableCell> cells;
        cells.reserve(taken.cells.size());
        for (const SelectionSnapshot::Cell& cell : taken.cells) {
            cells.push_back(made->cellAt(cell.row, cell.column));
        }
        // Every cell is made with one format; the cells that keep it are
        // left so.
        QTextCharFormat cellMade;
        if (!cells.empty()) {
            cellMade = cells.front().format();
            cellMade.clearProperty(QTextFormat::ObjectIndex);
        }
        for (std::size_t at = 0; at < cells.size(); ++at) {
            QTextCharFormat wanted = taken.cells[at].format;
            wanted.clearProperty(QTextFormat::ObjectIndex);
            if (wanted != cellMade) {
                cells[at].setFormat(taken.cells[at].format);
            }
            m_cursor = cells[at].firstCursorPosition();
            fill(taken.cells[at].items);
        }
        m_cursor = made->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
    }

    // The block format `format` of the snapshot, in the list `list` made
    // here, or in none.
    const QTextBlockFormat& blockFormat(int format, int list)
    {
        const int listObject = list >= 0 ? m_listObjects.value(list, -1) : -1;
        const qint64 key = static_cast<qint64>(format) << 32 | static_cast<quint32>(listObject);
        auto known = m_listed.constFind(key);
        if (known == m_listed.constEnd()) {
            QTextBlockFormat each = m_snapshot.blockFormats()[static_cast<std::size_t>(format)];
            if (listObject >= 0) {
                each.setObjectIndex(listObject);
            } else {
                each.clearProperty(QTextFormat::ObjectIndex);
            }
            known = m_listed.insert(key, each);
        }
        return *known;
    }

    const QTextCharFormat& charFormatAt(int format) const
    {
        return m_snapshot.charFormats()[static_cast<std::size_t>(format)];
    }

    const SelectionSnapshot& m_snapshot;
    QTextCursor m_cursor;
    std::vector<QTextList*> m_made;
    QHash<int, int> m_listObjects;
    QHash<qint64, QTextBlockFormat> m_listed;
};

std::unique_ptr<ItemlessListsDocument> SnapshotDocument::Made(const SelectionSnapshot& snapshot)
{
    auto document = std::make_unique<ItemlessListsDocument>();
    QTextCursor edit(document.get());
    // One edit: the document tells of its change once, not at each insert.
    edit.beginEditBlock();
    Maker maker(snapshot, *document);
    maker.fill(snapshot.items());
    edit.endEditBlock();
    return document;
}
