/*
 * Handles tool tips for a tree pane through plaintooltip, passes other viewport events to
 * QTreeWidget, and reports the selected item when the selection is unambiguous.
 */
#include "library/gui/framework/abstractpanetreewidget.h"

#include "library/gui/framework/plaintooltip.h"

#include <QEvent>
#include <QHelpEvent>

AbstractPaneTreeWidget::AbstractPaneTreeWidget(QWidget* parent)
    : QTreeWidget(parent)
    , m_parent(parent)
{}

AbstractPaneTreeWidget::~AbstractPaneTreeWidget() = default;

QTreeWidgetItem* AbstractPaneTreeWidget::getSelectedTreeWidgetItem() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    // The size test also keeps front() from being called on an empty list.
    return items.size() == 1 ? items.front() : nullptr;
}

bool AbstractPaneTreeWidget::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        plaintooltip::ShowForItem(*static_cast<QHelpEvent*>(event), *this);
        // Returning true ends the handling here, so QTreeWidget does not show its own tip as well.
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

QUENLARK_BUS_IGNORING_RECEIVE_SLOTS(AbstractPaneTreeWidget)

AbstractMainPaneTreeWidget::AbstractMainPaneTreeWidget(QWidget* parent)
    : AbstractPaneTreeWidget(parent)
{}

AbstractSidePaneTreeWidget::AbstractSidePaneTreeWidget(QWidget* parent)
    : AbstractPaneTreeWidget(parent)
{}
