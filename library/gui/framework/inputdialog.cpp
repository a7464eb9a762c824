/*
 * Asks the user for a text or a number in a toolkit input dialog whose labels are forced to plain
 * text. Both static questions build the dialog on the stack, fill it, run it modally and hand back
 * the value or a fallback.
 */
#include "library/gui/framework/inputdialog.h"

#include <QLabel>
#include <QWidget>

InputDialog::InputDialog(QWidget* parent)
    : QInputDialog(parent)
{}

void InputDialog::setLabelText(const QString& text)
{
    QInputDialog::setLabelText(text);
    // The toolkit makes its label when a text is first given.
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }
}

QString InputDialog::getText(QWidget* parent,
                             const QString& title,
                             const QString& label,
                             const QLineEdit::EchoMode mode,
                             const QString& text,
                             bool* accepted)
{
    InputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setTextEchoMode(mode);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        *accepted = ok;
    }
    // Cancelling gives an empty string, but so does OK on an empty line; `accepted` tells the two
    // apart.
    return ok ? dialog.textValue() : QString();
}

int InputDialog::getInt(QWidget* parent,
                        const QString& title,
                        const QString& label,
                        const int value,
                        const int minimum,
                        const int maximum,
                        const int step,
                        bool* accepted)
{
    InputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    // The range comes before the value, because the spin box cuts a value to its current range:
    // 500 set before a range of 1 to 1000 would be cut to the default maximum of 99.
    dialog.setIntRange(minimum, maximum);
    dialog.setIntValue(value);
    dialog.setIntStep(step);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        *accepted = ok;
    }
    // Cancelling gives back the caller's starting value as it was passed, not cut to the range.
    return ok ? dialog.intValue() : value;
}
