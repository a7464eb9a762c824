#pragma once

#include "message3.pb.h"
#include "updatemessagerequest3.pb.h"

#include <QString>

#include <optional>
#include <string>

class AbstractViewWindow;
class QLineEdit;
struct MessageChoice;
class TextDocument;
struct BusReply;

// Saving the edited message. The window's copy is the message as it was
// loaded or last saved; a save reads the message again and puts onto the
// server's record only what the user changed since (the body when it was
// edited, a new subject), so that what another session changed meanwhile
// stays. A field that was changed elsewhere as well is overwritten only when
// the user says so; a message deleted elsewhere is never saved. Discard
// deletes the message. The reply to an update of the message, from this
// window or another, keeps the copy and the modified flag true to the
// server.
//
// A save of an edited body first finishes whatever steps still fill it (a
// paste coming in, which modified it with its first step): what it stores
// is the paste whole, never its first part.
class MessageEditorSaving
{
public:
    // The largest body, in bytes of its HTML as UTF-8, that a save sends.
    static constexpr long long MaximumBodyBytes = 1048576;

    MessageEditorSaving(AbstractViewWindow& window,
                        zarv::data::Message& message,
                        TextDocument* document,
                        QLineEdit* subject);

    // Whether the window stays open after a save that did not happen, or
    // closes all the same (its session ended).
    enum class Window
    {
        StaysOpen,
        Closing
    };

    // Saves the body (when modified) onto the message as the server holds
    // it now; true when the server stored it.
    bool save(Window window = Window::StaysOpen);
    // Asks for a new subject and saves it together with the body.
    void editSubject();
    // Deletes the message, after asking when its body is not empty.
    void discard();
    // The accepted reply to an update of a message: true when it was this
    // window's own save of its message, which clears the modified flag. An
    // update of this message from another window only lends the copy its
    // folder and permissions.
    bool takeUpdate(const BusReply& bus, const zarv::data::UpdateMessageRequest& request);

    // The message was deleted (here or elsewhere): nothing can be saved any
    // more.
    void noteGone() { m_gone = true; }
    bool messageGone() const { return m_gone; }

private:
    // Whether the body is the user's edit, to be written over the stored one.
    bool bodyEdited() const;
    // The body as stored, or nothing (after the excess-characters box) when
    // it is over the limit.
    std::optional<std::string> checkedBody();
    // Reads the message now and sends the fields of `edited` that the user
    // chose onto it; true when the server stored them.
    bool sendChanges(const zarv::data::Message& edited, const MessageChoice& chosen, Window window = Window::StaysOpen);
    // Whether the user overwrites the fields that were changed elsewhere;
    // the box says what Cancel does to a window that stays open or closes.
    bool overwriteAgreed(const QString& fields, Window window);

    AbstractViewWindow& m_window;
    zarv::data::Message& m_message;
    TextDocument* const m_document;
    QLineEdit* const m_subject;
    bool m_gone = false;
};
