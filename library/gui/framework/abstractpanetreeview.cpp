/*
 * Shows the tool tips of a tree view's items through plaintooltip, while other viewport events
 * keep the behaviour of QTreeView.
 */
#include "library/gui/framework/abstractpanetreeview.h"

#include "library/gui/framework/plaintooltip.h"

#include <QEvent>
#include <QHelpEvent>

AbstractPaneTreeView::AbstractPaneTreeView(QWidget* parent)
    : QTreeView(parent)
    , m_parent(parent)
{}

AbstractPaneTreeView::~AbstractPaneTreeView() = default;

bool AbstractPaneTreeView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // Qt delivers ToolTip events as QHelpEvent, which makes the static cast valid.
        plaintooltip::ShowForItem(*static_cast<QHelpEvent*>(event), *this);
        return true;
    }
    return QTreeView::viewportEvent(event);
}

QUENLARK_BUS_IGNORING_RECEIVE_SLOTS(AbstractPaneTreeView)

AbstractMainPaneTreeView::AbstractMainPaneTreeView(QWidget* parent)
    : AbstractPaneTreeView(parent)
{}
