/*
 * Counts the rows of each width, so that the widest is known without measuring the list again. The
 * list itself changes only at fit().
 */
#include "library/gui/pickers/recordlistgrid.h"

#include <QListWidget>

#include <algorithm>

RecordListGrid::RecordListGrid(QListWidget* list)
    : m_list(list)
{}

QSize RecordListGrid::measure(int row) const
{
    return m_list->sizeHintForIndex(m_list->model()->index(row, 0));
}

QSize RecordListGrid::measure(const QListWidgetItem* item) const
{
    return m_list->sizeHintForIndex(m_list->indexFromItem(item));
}

void RecordListGrid::joined(const QSize& size)
{
    ++m_widths[size.width()];
    // The height stays: rows are alike, and one that is taller takes no
    // less room when it goes.
    m_height = std::max(m_height, size.height());
}

void RecordListGrid::left(const QSize& size)
{
    const auto found = m_widths.find(size.width());
    // With one row 120 wide and two 80 wide, losing the first erases 120 and leaves 80 as the
    // widest.
    if (found != m_widths.end() && --found->second == 0) {
        m_widths.erase(found);
    }
}

void RecordListGrid::cleared()
{
    m_widths.clear();
}

void RecordListGrid::fit()
{
    // The map is ordered, so its last key is the greatest width.
    const QSize cell = m_widths.empty() ? QSize() : QSize(m_widths.rbegin()->first, m_height);
    if (cell != m_list->gridSize()) {
        m_list->setGridSize(cell);
    }
}
