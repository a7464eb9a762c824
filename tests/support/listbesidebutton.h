#pragma once

// Finds a picker's list as a user does: in the column whose row of buttons
// holds a given button.

#include <QLayout>
#include <QLayoutItem>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QWidget>

namespace testsupport {

// The layout at or below `layout` that holds `widget`, or null.
inline QLayout* LayoutHolding(QLayout* layout, const QWidget* widget)
{
    for (int index = 0; index < layout->count(); ++index) {
        QLayoutItem* item = layout->itemAt(index);
        if (item->widget() == widget) {
            return layout;
        }
        if (QLayout* inner = item->layout()) {
            if (QLayout* found = LayoutHolding(inner, widget)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The list of the column of `host` whose row of buttons holds `button`, or
// null.
inline QListWidget* ListBesideButton(const QWidget& host, const QPushButton* button)
{
    const QLayout* buttons = host.layout() && button ? LayoutHolding(host.layout(), button) : nullptr;
    const auto* column = buttons ? qobject_cast<const QLayout*>(buttons->parent()) : nullptr;
    for (int index = 0; column && index < column->count(); ++index) {
        if (auto* list = qobject_cast<QListWidget*>(column->itemAt(index)->widget())) {
            return list;
        }
    }
    return nullptr;
}

}  // namespace testsupport
