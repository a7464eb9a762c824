#pragma once

class QWidget;

// The dialogs open over a window: those whose chain of parents leads to it,
// and those without a parent that a part of the window opened and marked as
// opened over it (a dialog that must stay parentless, the window's options
// dialog or a print preview). A window that ends whatever the user says, its
// key's session over or its record deleted, closes them unanswered: each is
// rejected, so that its caller acts on nothing it chose.

// Marks a dialog without a parent as opened over `window`.
void MarkOpenedOver(QWidget* dialog, QWidget* window);
// Rejects every visible dialog over `window`.
void CloseDialogsOver(const QWidget* window);
