#include "library/gui/framework/plaintooltip.h"

#include "library/gui/framework/shownbeginning.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QModelIndex>
#include <QString>
#include <QTextDocument>
#include <QToolTip>
#include <QVariant>

namespace plaintooltip {

QString Shown(const QString& text)
{
    if (text.isEmpty()) {
        return QString();
    }
    const QString kept = ShownBeginning(text);
    // Escaped and in a paragraph, which the toolkit takes for markup: every
    // character of the text shows as itself.
    return Qt::convertFromPlainText(kept, Qt::WhiteSpaceNormal);
}

void Show(const QHelpEvent& event, const QString& text, QWidget* widget)
{
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(event.globalPos(), Shown(text), widget);
}

void ShowForItem(const QHelpEvent& event, QAbstractItemView& view)
{
    const QModelIndex index = view.indexAt(event.pos());
    Show(event, index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString(), view.viewport());
}

}  // namespace plaintooltip
