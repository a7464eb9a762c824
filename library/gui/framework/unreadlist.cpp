/*
 * Switches a list, tree or table between an unread state and an empty one ready for rows. The
 * state is a dynamic property on the view, set and reset together with the contents, so IsUnread
 * need not look at the rows.
 */
#include "library/gui/framework/unreadlist.h"

#include "library/gui/framework/linguist.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// The view's own mark, so that the line is never taken for a row. The view
// keeps its enabled state: that is its window's.
constexpr char UnreadProperty[] = "unreadList";

QString UnreadLine()
{
    return Linguist::tr("ListNotRead");
}

void Mark(QAbstractItemView& view, bool unread)
{
    view.setProperty(UnreadProperty, unread);
}

}  // namespace

namespace unreadlist {

void ShowUnread(QListWidget& list)
{
    // Clear also resets the mark, so it has to run before Mark sets it.
    Clear(list);
    auto* line = new QListWidgetItem(UnreadLine(), &list);
    // Without flags the line is greyed and can be neither selected nor activated.
    line->setFlags(Qt::NoItemFlags);
    Mark(list, true);
}

void ShowUnread(QTreeWidget& tree)
{
    Clear(tree);
    auto* line = new QTreeWidgetItem(&tree, QStringList{UnreadLine()});
    line->setFlags(Qt::NoItemFlags);
    Mark(tree, true);
}

void ShowUnread(QTableWidget& table)
{
    Clear(table);
    table.setRowCount(1);
    auto* line = new QTableWidgetItem(UnreadLine());
    line->setFlags(Qt::NoItemFlags);
    table.setItem(0, 0, line);
    // The line spreads over the full width; with a single column there is nothing to join.
    if (table.columnCount() > 1) {
        table.setSpan(0, 0, 1, table.columnCount());
    }
    Mark(table, true);
}

void Clear(QListWidget& list)
{
    list.clear();
    Mark(list, false);
}

void Clear(QTreeWidget& tree)
{
    tree.clear();
    Mark(tree, false);
}

void Clear(QTableWidget& table)
{
    // Removes the span that ShowUnread may have laid over row 0, which would otherwise cover cells
    // of the rows filled in next. The column headers stay.
    table.clearSpans();
    table.clearContents();
    table.setRowCount(0);
    Mark(table, false);
}

bool IsUnread(const QAbstractItemView& view)
{
    // A view that was never marked has no such property, which reads as false.
    return view.property(UnreadProperty).toBool();
}

}  // namespace unreadlist
