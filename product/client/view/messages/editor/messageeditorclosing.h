#pragma once

#include "product/client/view/shared/closequestion.h"

#include "message3.pb.h"

#include <QString>

#include <functional>

class AbstractViewWindow;
class MessageEditorKeyCheck;
class MessageEditorSaving;
class TextDocument;

// How the editor window ends, for every close (its Close action, the window
// frame, Send, the manager): the recipients' keys to the attachments are
// checked first, then a modified message is offered for saving. When a key
// cannot be checked or created, the window stays open and says what failed,
// unless the user chooses to go on without it. A window that must close (its
// message deleted, the session over) checks no keys, closes the dialogs over
// it unanswered and offers Save and Discard only. A message deleted
// elsewhere can no longer be saved: its question says so and offers to copy
// the text before the window closes, or to drop it.
class MessageEditorClosing
{
public:
    MessageEditorClosing(AbstractViewWindow& window,
                         const zarv::data::Message& message,
                         TextDocument* document,
                         MessageEditorKeyCheck& keyCheck,
                         MessageEditorSaving& saving,
                         std::function<void()> copyText);

    // Send: the keys are checked, then the message is saved, then the window
    // closes without checking them again. A key that failed, unless the user
    // sends without it, or a save that failed, keep the window open.
    void send();
    // Whether the window may close now.
    bool mayClose();
    // From now on the window closes whatever the user answers.
    void end();

private:
    enum class Leaving
    {
        Send,
        Close
    };

    // True when every key could be checked and made, or the user goes on
    // without the ones that could not.
    bool keysAllowLeaving(Leaving leaving);
    // The question for a modified message that was deleted: copy the text,
    // drop it, or (unless the window must close) keep the window open.
    bool mayCloseDeleted();

    AbstractViewWindow& m_window;
    const zarv::data::Message& m_message;
    TextDocument* const m_document;
    MessageEditorKeyCheck& m_keyCheck;
    MessageEditorSaving& m_saving;
    const std::function<void()> m_copyText;
    CloseQuestion m_closeQuestion;
    // Set while Send closes the window after its own key check.
    bool m_keysChecked = false;
    bool m_askingDeleted = false;
};
