#pragma once

// The ways in and out of a text edit that a user takes with the mouse, driven
// through the text edit's own event handlers: a drag of the selection, a
// drop.

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

namespace testsupport {

// The point of the viewport halfway across the character after `position`.
inline QPoint PointOnCharacter(const QTextEdit& editor, int position)
{
    QTextCursor before(editor.document());
    before.setPosition(position);
    QTextCursor after(before);
    after.movePosition(QTextCursor::NextCharacter);
    const QRect left = editor.cursorRect(before);
    const QRect right = editor.cursorRect(after);
    return QPoint((left.x() + right.x()) / 2, left.center().y());
}

// The point of the viewport at the caret before `position`.
inline QPoint PointAtCaret(const QTextEdit& editor, int position)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(position);
    return editor.cursorRect(cursor).center();
}

// Shows the editor's window, so that the text is laid out, presses the left
// button on the first character of the selection and moves the pointer
// beyond the start distance, as a user starts a drag: the text edit asks for
// the selection's data and starts the drag. The platform of the
// tests drops nothing and ends the drag at once; the drag keeps its data
// until the next deferred deletion (EndDrags). Returns that data, or null
// when no drag started. The button stays down.
inline const QMimeData* DragSelection(QTextEdit& editor)
{
    editor.window()->show();
    const QPoint start = PointOnCharacter(editor, editor.textCursor().selectionStart());
    QTest::mousePress(editor.viewport(), Qt::LeftButton, {}, start);
    const QPoint to = start + QPoint(0, QApplication::startDragDistance() + 1);
    QMouseEvent move(QEvent::MouseMove, to, editor.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &move);
    const QDrag* drag = editor.findChild<QDrag*>();
    return drag ? drag->mimeData() : nullptr;
}

// The drags that ended go, and their data with them.
inline void EndDrags()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Shows the editor's window, brings `data` over the text edit at the caret
// before `position` and drops it there, as the platform brings a drop from
// another widget or program: whether the text edit accepted the drag's
// entry.
inline bool DropAt(QTextEdit& editor, const QMimeData& data, int position)
{
    editor.window()->show();
    const QPoint at = PointAtCaret(editor, position);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &drop);
    return enter.isAccepted();
}

}  // namespace testsupport
