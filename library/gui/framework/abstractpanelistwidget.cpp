/*
 * Sends tool-tip events of a list pane's viewport to plaintooltip and leaves other events to
 * QListWidget; the selection lookup yields an item only for a single selection, and the main and
 * side panes add just their own types.
 */
#include "library/gui/framework/abstractpanelistwidget.h"

#include "library/gui/framework/plaintooltip.h"

#include <QEvent>
#include <QHelpEvent>

AbstractPaneListWidget::AbstractPaneListWidget(QWidget* parent)
    : QListWidget(parent)
    , m_parent(parent)
{}

AbstractPaneListWidget::~AbstractPaneListWidget() = default;

QListWidgetItem* AbstractPaneListWidget::getSelectedListWidgetItem() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    // Two selected items give null just as none do, so callers must test the result.
    return items.size() == 1 ? items.front() : nullptr;
}

bool AbstractPaneListWidget::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        plaintooltip::ShowForItem(*static_cast<QHelpEvent*>(event), *this);
        return true;
    }
    return QListWidget::viewportEvent(event);
}

QUENLARK_BUS_IGNORING_RECEIVE_SLOTS(AbstractPaneListWidget)

AbstractMainPaneListWidget::AbstractMainPaneListWidget(QWidget* parent)
    : AbstractPaneListWidget(parent)
{}

AbstractSidePaneListWidget::AbstractSidePaneListWidget(QWidget* parent)
    : AbstractPaneListWidget(parent)
{}
