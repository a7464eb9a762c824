#pragma once

#include "library/gui/framework/servercall.h"

#include "message3.pb.h"
#include "users3.pb.h"

#include <QString>
#include <QStringList>

class AbstractViewWindow;
class MessageEditorAttachments;

namespace messageeditorview {

// The recipients of the message, in the server's order, that hold no key to
// the document, or the failure of the recipients' or the keys' lookup.
ServerResult<zarv::data::Users> GetMessageUsersWithoutDocumentKeyForDocument(int messageId, int documentId);

}  // namespace messageeditorview

// What one run of the key check could not do.
struct DocumentKeyCheck
{
    // The documents whose recipients or keys could not be looked up.
    QStringList notChecked;
    // The documents to which the server did not take every key made.
    QStringList notCreated;
    // The documents some of whose keys got no reply: the server may hold
    // them.
    QStringList unconfirmed;
    // The attached documents could not be read, so no key was checked.
    bool attachmentsUnread = false;
    // The first failure, in the shared words.
    QString reason;
    // Every recipient held a key to every document: nothing was offered.
    bool allHeld = true;

    bool failed() const
    {
        return attachmentsUnread || !notChecked.isEmpty() || !notCreated.isEmpty() || !unconfirmed.isEmpty();
    }
    // What failed, a line for each kind, as plain text.
    QString failureText() const;
};

// The check that every recipient of the edited message holds a key to every
// attached document: for each document whose recipients lack one, it offers
// to create their keys with the create-document-key wizard and sends the
// keys made.
class MessageEditorKeyCheck
{
public:
    MessageEditorKeyCheck(AbstractViewWindow& window,
                          const zarv::data::Message& message,
                          MessageEditorAttachments& attachments);

    // Offers the missing keys and sends those made; tells nothing else. An
    // attachment list that could not be read is read again first; when it
    // still cannot be, nothing is checked and the check fails.
    DocumentKeyCheck run();
    // The check of the Verify actions: run, then tell what failed.
    // Confirmation 0 ends with a box that says every key was verified when
    // nothing was missing; 1 does not.
    void verify(int confirmation);

private:
    AbstractViewWindow& m_window;
    const zarv::data::Message& m_message;
    MessageEditorAttachments& m_attachments;
};
