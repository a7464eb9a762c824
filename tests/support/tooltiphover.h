#pragma once

// A hover as the toolkit asks for a tool tip, and what the tool tip that it
// shows reads.

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QPoint>
#include <QString>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace testsupport {

// A tool-tip event at `point` of `viewport`, sent as the toolkit sends it: to
// the widget under the mouse, and from there to its parents.
inline void HoverAt(QWidget& viewport, const QPoint& point)
{
    QHelpEvent event(QEvent::ToolTip, point, viewport.mapToGlobal(point));
    QApplication::sendEvent(&viewport, &event);
}

// What the tool tip shown now reads, as the toolkit's tool tip shows it:
// markup when the toolkit takes it for markup, else plain text.
inline QString ShownToolTipText()
{
    QTextDocument shown;
    const QString text = QToolTip::text();
    if (Qt::mightBeRichText(text)) {
        shown.setHtml(text);
    } else {
        shown.setPlainText(text);
    }
    return shown.toPlainText();
}

}  // namespace testsupport
