/*
 * Turns a reply's attachments into list items, skipping those without a document, and gives back a
 * translated line counting the skipped ones.
 */
#include "product/client/view/messages/attacheddocuments.h"

#include "library/gui/framework/recorditems.h"

#include <QCoreApplication>
#include <QListWidget>

QString ListAttachedDocuments(const zarv::data::SelectMessageDocumentReply& reply,
                              const zarv::data::Message& message,
                              QListWidget& list)
{
    int deleted = 0;
    for (const zarv::data::MessageDocument& attachment : reply.message_document()) {
        if (!attachment.has_message_document_document()) {
            ++deleted;
            continue;
        }
        list.addItem(recorditems::NewDocumentItem(attachment.message_document_document()));
    }
    // With three attachments, one without its document, two items are added and the text gets the
    // subject and the number 1.
    if (deleted == 0) {
        return QString();
    }
    return QCoreApplication::translate("MessageChanges", "AttachmentsDeleted")
        .arg(QString::fromStdString(message.message_subject()))
        .arg(deleted);
}
