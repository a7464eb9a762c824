#pragma once

#include "deletemessagedocumentrequest3.pb.h"
#include "document3.pb.h"
#include "message3.pb.h"
#include "selectdocumentreply3.pb.h"

#include <QString>

#include <string>
#include <vector>

class AbstractViewWindow;
class QListWidget;
class QListWidgetItem;

// The documents attached to the edited message, kept on the server as they
// change: each attach and each detach is its own request. The window's
// documents list shows them, one item per document with its record; an
// attached document opens in the document editor.
class MessageEditorAttachments
{
public:
    MessageEditorAttachments(AbstractViewWindow& window, const zarv::data::Message& message, QListWidget* list);

    // Lists the attachments that the server holds; false, with the reason on
    // the status bar, when they cannot be read: the list stays as it was, or
    // shows that it could not be read when it never was.
    bool listHeld();
    // Whether the list shows what the server held when it was last read:
    // false until a reading succeeds, so that an empty list of a failed
    // reading is never taken for a message without attachments.
    bool isRead() const { return m_readFailure.isEmpty(); }
    // Why the last reading failed, in the shared words; empty when it did not.
    const QString& readFailure() const { return m_readFailure; }
    // Runs the documents dialog and attaches the documents chosen.
    void attach();
    // Detaches the selected document; one that another session detached is
    // said so, and its item goes.
    void detach();
    // Asks for the document of the item, which opens it in its editor; says
    // why when it cannot, a document deleted since it was attached included.
    void open(QListWidgetItem* item);
    // The window's own reply to an opening: whether it held the document.
    void opened(const zarv::data::SelectDocumentReply& reply) { m_openedDocuments = reply.document_size(); }
    // Takes the item of a detached document off the list when the request
    // names this message.
    void removeDetached(const zarv::data::DeleteMessageDocumentRequest& request);

    // The attached documents in list order; none while the list was never
    // read (isRead says so).
    std::vector<zarv::data::Document> documents() const;

private:
    // Whether the list holds the document of the id.
    bool lists(int documentId) const;

    AbstractViewWindow& m_window;
    const zarv::data::Message& m_message;
    QListWidget* const m_list;
    QString m_readFailure;
    // Whether a reading ever succeeded.
    bool m_everListed = false;
    int m_openedDocuments = 0;
};
