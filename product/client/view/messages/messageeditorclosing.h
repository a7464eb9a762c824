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

// How the editor window ends, for every close (its Close action, the window
// frame, Send, the manager): the recipients' keys to the attachments are
// checked first, then a modified message is offered for saving. When a key
// cannot be checked or created, the window stays open and says what failed,
// unless the user chooses to go on without it.
class MessageEditorClosing
{
public:
    MessageEditorClosing(AbstractViewWindow& window,
                         const zarv::data::Message& message,
                         TextDocument* document,
                         MessageEditorKeyCheck& keyCheck,
                         MessageEditorSaving& saving);

    // Send: the keys are checked, then the message is saved, then the window
    // closes without checking them again. A key that failed, unless the user
    // sends without it, or a save that failed, keep the window open.
    void send();
    // Whether the window may close now.
    bool mayClose();

private:
    enum class Leaving
    {
        Send,
        Close
    };

    // True when every key could be checked and made, or the user goes on
    // without the ones that could not.
    bool keysAllowLeaving(Leaving leaving);

    AbstractViewWindow& m_window;
    const zarv::data::Message& m_message;
    TextDocument* const m_document;
    MessageEditorKeyCheck& m_keyCheck;
    MessageEditorSaving& m_saving;
    // Set while Send closes the window after its own key check.
    bool m_keysChecked = false;
};
