/*
 * Gives the stamps of the selected revision through one helper; the two properties differ only in
 * the item role they read.
 */
#include "product/client/view/shared/revisionhistorylistwidget.h"

#include "library/gui/framework/recorditems.h"

RevisionHistoryListWidget::RevisionHistoryListWidget(QWidget* parent)
    : QListWidget(parent)
{}

QString RevisionHistoryListWidget::revisionDateTime() const
{
    return selectedRowData(Qt::DisplayRole);
}

QString RevisionHistoryListWidget::revisionSysStart() const
{
    return selectedRowData(recorditems::RevisionStartRole);
}

QString RevisionHistoryListWidget::selectedRowData(int role) const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    // A role that was never set also gives a null string.
    return selected.size() == 1 ? selected.front()->data(role).toString() : QString();
}
