#pragma once

#include "library/gui/framework/servercall.h"

#include "message3.pb.h"
#include "users3.pb.h"

class AbstractViewWindow;
class MessageEditorAttachments;

namespace messageeditorview {

// The recipients of the message, in the server's order, that hold no key to
// the document, or the failure of the recipients' or the keys' lookup.
ServerResult<zarv::data::Users> GetMessageUsersWithoutDocumentKeyForDocument(int messageId, int documentId);

}  // namespace messageeditorview

// The check that every recipient of the edited message holds a key to every
// attached document: for each document whose recipients lack one, it offers
// to create their keys with the create-document-key wizard and sends the
// keys made.
class MessageEditorKeyCheck
{
public:
    MessageEditorKeyCheck(AbstractViewWindow& window,
                          const zarv::data::Message& message,
                          const MessageEditorAttachments& attachments);

    // Confirmation 0 (the Verify actions) ends with a box that says every
    // key was verified when nothing was missing; 1 (closing) does not.
    void verify(int confirmation);

private:
    AbstractViewWindow& m_window;
    const zarv::data::Message& m_message;
    const MessageEditorAttachments& m_attachments;
};
