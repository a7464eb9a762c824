#include "product/client/clientstyle.h"

#include "library/gui/framework/resourceicon.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

ClientStyle::ClientStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{}

QIcon ClientStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    // The option goes with the call; of it the standard icons read only the
    // direction. The style and the widget may be gone by the first drawing.
    QStyleOption direction;
    direction.direction = option ? option->direction : QApplication::layoutDirection();
    const QPointer<const ClientStyle> style(this);
    const QPointer<const QWidget> owner(widget);
    return DeferredIcon([style, standardIcon, direction, owner] {
        if (!style) {
            return QApplication::style()->standardIcon(standardIcon, &direction, owner);
        }
        return style->QProxyStyle::standardIcon(standardIcon, &direction, owner);
    });
}
