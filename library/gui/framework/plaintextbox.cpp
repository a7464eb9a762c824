/*
 * Shows text in a message box or a label as typed, never as markup: one function escapes it into
 * rich text, the other sets the box's own format to plain.
 */
#include "library/gui/framework/plaintextbox.h"

#include <QTextDocument>

QString TypedText(const QString& text)
{
    // The paragraph makes the label read it as rich text, whatever it holds.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QMessageBox::StandardButton ShowPlainTextBox(QMessageBox::Icon icon,
                                             QWidget* parent,
                                             const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // With NoButton the box is left to pick its default itself.
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    // A result of -1 counts as Cancel, even when `buttons` offers no Cancel.
    if (box.exec() == -1) {
        return QMessageBox::Cancel;
    }
    return box.standardButton(box.clickedButton());
}
