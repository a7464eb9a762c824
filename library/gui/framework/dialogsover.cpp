/*
 * Marks dialogs with the window they belong to and rejects those open over a given window. The
 * mark is a dynamic property, which IsOver() reads at each step while it climbs the parents.
 */
#include "library/gui/framework/dialogsover.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

const char* const OpenedOverProperty = "quenlarkOpenedOver";

// The window a dialog, or the dialog it was opened from, was marked over.
const QWidget* MarkedWindow(const QWidget* widget)
{
    return qobject_cast<const QWidget*>(widget->property(OpenedOverProperty).value<QObject*>());
}

bool IsOver(const QWidget* dialog, const QWidget* window)
{
    // The climb starts at the dialog itself, so a window that is a visible dialog counts as over
    // itself. `window` must not be null, since an unmarked widget yields null and would match.
    for (const QWidget* widget = dialog; widget; widget = widget->parentWidget()) {
        if (widget == window || MarkedWindow(widget) == window) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MarkOpenedOver(QWidget* dialog, QWidget* window)
{
    dialog->setProperty(OpenedOverProperty, QVariant::fromValue<QObject*>(window));
}

void CloseDialogsOver(const QWidget* window)
{
    // Collected before any is rejected, since rejecting one may delete another, whose guarded
    // pointer then turns null and is skipped.
    QList<QPointer<QDialog>> over;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->isVisible() && IsOver(dialog, window)) {
            over.append(dialog);
        }
    }
    for (const QPointer<QDialog>& dialog : over) {
        if (dialog) {
            dialog->reject();
        }
    }
}
