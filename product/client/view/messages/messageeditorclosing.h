#pragma once

#include "message3.pb.h"

#include <QString>

class AbstractViewWindow;
class MessageEditorKeyCheck;
class MessageEditorSaving;
class QWidget;
class TextDocument;

// The answer to the question asked before a window with unsaved changes
// closes.
enum class CloseAnswer
{
    Save,
    Discard,
    Cancel
};

// "Do you want to save changes you made to <subject>?" with Save (the
// default), Discard and Cancel; closing the box is Cancel.
CloseAnswer AskToSaveChanges(QWidget* parent, const QString& subject);

// Whether the editor window may close, for every close (its Close action,
// the window frame, Send, the manager): the recipients' keys to the
// attachments are checked first, then a modified message is offered for
// saving.
class MessageEditorClosing
{
public:
    MessageEditorClosing(AbstractViewWindow& window,
                         const zarv::data::Message& message,
                         TextDocument* document,
                         MessageEditorKeyCheck& keyCheck,
                         MessageEditorSaving& saving);

    bool mayClose();

private:
    AbstractViewWindow& m_window;
    const zarv::data::Message& m_message;
    TextDocument* const m_document;
    MessageEditorKeyCheck& m_keyCheck;
    MessageEditorSaving& m_saving;
};
