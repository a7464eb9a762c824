#pragma once

#include <QInputDialog>
#include <QLineEdit>
#include <QString>

class QWidget;

// The one door for the toolkit's input dialog, which would show its label as
// rich text whenever the label looks like markup: here the label always shows
// as typed, since a label may hold a name that another user wrote. Tests find
// the dialog as an InputDialog.
class InputDialog : public QInputDialog
{
    Q_OBJECT

public:
    explicit InputDialog(QWidget* parent);

    // Hides the toolkit's own, which leaves the label's format to the text.
    void setLabelText(const QString& text);

    // The toolkit's two questions, through this door: a line of text, and a
    // whole number between `minimum` and `maximum`. `accepted` tells whether
    // the user chose OK.
    static QString getText(QWidget* parent,
                           const QString& title,
                           const QString& label,
                           QLineEdit::EchoMode mode,
                           const QString& text,
                           bool* accepted);
    static int getInt(QWidget* parent,
                      const QString& title,
                      const QString& label,
                      int value,
                      int minimum,
                      int maximum,
                      int step,
                      bool* accepted);
};
