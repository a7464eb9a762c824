#pragma once

#include <QSize>

#include <map>

class QListWidget;
class QListWidgetItem;

// Lays a long list out on a grid whose cell fits its widest row. Left alone,
// a list measures every row again whenever one comes or goes; on a grid it
// only places them, so that a change costs about the same in a long list as
// in a short one. The rows must be alike in height (one line and an icon
// each); the cell takes the tallest. The owner measures each row as it joins
// and tells the rows that leave, with the size they had.
class RecordListGrid
{
public:
    explicit RecordListGrid(QListWidget* list);

    // The size of the row as the list draws it.
    QSize measure(int row) const;
    QSize measure(const QListWidgetItem* item) const;

    void joined(const QSize& size);
    void left(const QSize& size);
    // The list was emptied.
    void cleared();

    // Lays the list out on the cell that fits its rows, when that changed;
    // an empty list on none.
    void fit();

private:
    QListWidget* const m_list;
    // The rows of each width.
    std::map<int, int> m_widths;
    int m_height = 0;
};
