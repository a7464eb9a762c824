#pragma once

// Message boxes over text that another user may have written (a name, a
// subject, a description): a label reads text that looks like markup as rich
// text, with live links and picture loads, so these boxes show such text as
// typed.

#include <QMessageBox>
#include <QString>

class QWidget;

// The text as rich text that shows it as typed, for a label that always reads
// markup (a message box's informative text).
QString TypedText(const QString& text);

// QMessageBox::warning, information and question with the box's text shown as
// typed; the answer as theirs.
QMessageBox::StandardButton ShowPlainTextBox(QMessageBox::Icon icon,
                                             QWidget* parent,
                                             const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
