/*
 * Finds, for each document attached to a message, the recipients who hold no key to it and offers
 * to create the missing keys. The free function compares two server lists and either names the
 * users or carries the failure. verify walks the documents with it, asks, has KeyWizards make the
 * keys and sends each key as its own insert. Failed lookups and refused inserts do not stop the
 * walk: they are collected and shown once it is over.
 */
#include "product/client/view/messages/messageeditorkeycheck.h"

#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/resourceicon.h"
#include "product/client/view/keys/wizards/keywizards.h"
#include "product/client/view/messages/messageeditorattachments.h"
#include "product/client/view/messages/messageeditorsupport.h"

#include "insertdocumentkeyrequest3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"

#include <QMessageBox>
#include <QStringList>

#include <optional>
#include <set>
#include <vector>

namespace {

using messageeditor::Tr;

const QString KeysIcon = QStringLiteral(":icons/32x32/key.png");

}  // namespace

namespace messageeditorview {

// Subtracts the key holders from the recipients: with recipients 1, 2 and 3 and keys for 1 and 3
// the result is user 2. An empty result means that nobody lacks a key, so a failed lookup has to
// come back as a failure, not as an empty list.
ServerResult<zarv::data::Users> GetMessageUsersWithoutDocumentKeyForDocument(int messageId, int documentId)
{
    zarv::data::SelectMessageUserRequest recipientsRequest;
    recipientsRequest.set_message_user_message_id(messageId);
    const auto recipients =
        ServerCall(common::SelectMessageUser).call<zarv::data::SelectMessageUserReply>(recipientsRequest);
    if (!recipients) {
        return ServerResult<zarv::data::Users>(std::nullopt, recipients.verdict());
    }

    zarv::data::SelectDocumentKeyRequest keysRequest;
    keysRequest.set_document_key_document_id(documentId);
    const auto keys = ServerCall(common::SelectDocumentKey).call<zarv::data::SelectDocumentKeyReply>(keysRequest);
    if (!keys) {
        return ServerResult<zarv::data::Users>(std::nullopt, keys.verdict());
    }

    std::set<int> holders;
    for (const zarv::data::DocumentKey& key : keys->document_key()) {
        holders.insert(key.document_key_user().user_id());
    }
    zarv::data::Users lacking;
    for (const zarv::data::Message& row : recipients->message()) {
        if (holders.count(row.message_recipient().user_id()) == 0) {
            *lacking.add_user() = row.message_recipient();
        }
    }
    return ServerResult<zarv::data::Users>(std::move(lacking), keys.verdict());
}

}  // namespace messageeditorview

MessageEditorKeyCheck::MessageEditorKeyCheck(AbstractViewWindow& window,
                                             const zarv::data::Message& message,
                                             const MessageEditorAttachments& attachments)
    : m_window(window)
    , m_message(message)
    , m_attachments(attachments)
{}

void MessageEditorKeyCheck::verify(int confirmation)
{
    // The list is a local copy, so what happens to the attachments while a box is open does not
    // disturb the loop. Without documents no box appears, not even for confirmation 0.
    const std::vector<zarv::data::Document> documents = m_attachments.documents();
    if (documents.empty()) {
        return;
    }
    bool allVerified = true;
    std::optional<ReplyVerdict> failed;
    // The documents whose recipients or keys could not be looked up, and why.
    QStringList unchecked;
    QString uncheckedReason;
    for (const zarv::data::Document& document : documents) {
        const QString name = messageeditor::FromUtf8(document.document_name());
        const auto lacking = messageeditorview::GetMessageUsersWithoutDocumentKeyForDocument(m_message.message_id(),
                                                                                             document.document_id());
        if (!lacking) {
            allVerified = false;
            unchecked.append(name);
            // Each unchecked document is named in the warning, but only the first reason that has
            // text is shown.
            if (uncheckedReason.isEmpty()) {
                uncheckedReason = lacking.failureText();
            }
            continue;
        }
        const zarv::data::Users& users = *lacking;
        if (users.user_size() == 0) {
            continue;
        }
        // Cleared before the question, so the final all-verified box stays away after a Yes as
        // well, even when the keys were created.
        allVerified = false;
        QMessageBox box(&m_window);
        box.setWindowTitle(Tr("CreateDocumentKeysForMessageUsersConfirmationWindowTitle"));
        box.setWindowIcon(ResourceIcon(KeysIcon));
        box.setIcon(QMessageBox::Question);
        box.setText(Tr("CreateDocumentKeysForMessageUsersConfirmation"));
        box.setInformativeText(name);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes) {
            continue;
        }
        // Unlike the `holders` of the lookup above, these are the users without a key, the ones to
        // create keys for.
        const std::vector<zarv::data::User> holders(users.user().begin(), users.user().end());
        const auto keys = KeyWizards::current().createDocumentKeys(document.document_id(), name, &m_window, holders);
        if (!keys) {
            continue;
        }
        for (const zarv::data::DocumentKey& key : *keys) {
            zarv::data::InsertDocumentKeyRequest request;
            *request.mutable_document_key() = key;
            std::string payload;
            if (!request.SerializeToString(&payload)) {
                continue;
            }
            const ReplyVerdict change = messageeditor::SendOwnChange(m_window, common::InsertDocumentKey, payload);
            // Only the first refusal is kept: if the second and third key are refused, the
            // remaining keys are still sent and the one warning shows the second's verdict.
            if (!change.accepted() && !failed) {
                failed = change;
            }
        }
    }
    if (failed) {
        messageeditor::WarnChangeFailed(m_window, *failed);
    }
    if (!unchecked.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, Tr("AllDocumentKeysVerifiedWindowTitle"),
                        Tr("DocumentKeysNotChecked").arg(unchecked.join(QStringLiteral(", "))), QMessageBox::Ok,
                        &m_window);
        box.setInformativeText(uncheckedReason);
        box.exec();
    }
    // A caller that passes another value than 0, such as mayClose with 1, sees no box when no key
    // was missing.
    if (confirmation == 0 && allVerified) {
        QMessageBox::information(&m_window, Tr("AllDocumentKeysVerifiedWindowTitle"), Tr("AllDocumentKeysVerified"),
                                 QMessageBox::Ok);
    }
}
