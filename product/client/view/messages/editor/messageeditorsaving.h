#pragma once

#include "message3.pb.h"
#include "updatemessagerequest3.pb.h"

#include <optional>
#include <string>

class AbstractViewWindow;
class QLineEdit;
class TextDocument;
struct BusReply;

// Saving the edited message: its body and subject travel in the window's
// copy of the message, sent whole as UpdateMessage; Discard deletes the
// message. The reply to an update of the message, from this window or
// another, keeps the copy and the modified flag true to the server.
class MessageEditorSaving
{
public:
    // The largest body, in bytes of its HTML as UTF-8, that a save sends.
    static constexpr long long MaximumBodyBytes = 1048576;

    MessageEditorSaving(AbstractViewWindow& window,
                        zarv::data::Message& message,
                        TextDocument* document,
                        QLineEdit* subject);

    // Saves the body (when modified) and sends the message copy; true when
    // the server stored it.
    bool save();
    // Asks for a new subject and saves it together with the body.
    void editSubject();
    // Deletes the message, after asking when its body is not empty.
    void discard();
    // The accepted reply to an update of a message: true when it was this
    // window's own save of its message, which clears the modified flag. An
    // update of this message from another window only lends the copy its
    // folder and permissions.
    bool takeUpdate(const BusReply& bus, const zarv::data::UpdateMessageRequest& request);

private:
    // The body as stored, or nothing (after the excess-characters box) when
    // it is over the limit.
    std::optional<std::string> checkedBody();
    // Sends the message copy; true when the server stored it.
    bool sendMessageCopy();

    AbstractViewWindow& m_window;
    zarv::data::Message& m_message;
    TextDocument* const m_document;
    QLineEdit* const m_subject;
};
