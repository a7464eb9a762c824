/*
 * Compares the recipients of a message with the key holders of each attached document and fills
 * the gaps with keys that the user agrees to make. A run walks the attachments one by one: two
 * lookups give the recipients without a key, a question and the wizard give the keys, and one
 * insert request for each key sends them. What goes wrong is gathered by document in a
 * DocumentKeyCheck, and the walk goes on to the next document. The result separates a failure from
 * a key that the user declined, and callers decide from it whether to warn or to go on.
 */
#include "product/client/view/messages/editor/messageeditorkeycheck.h"

#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/changebatch.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/resourceicon.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/utils.h"
#include "product/client/view/keys/wizards/keywizards.h"
#include "product/client/view/messages/editor/messageeditorattachments.h"
#include "product/client/view/messages/editor/messageeditorsupport.h"

#include "insertdocumentkeyrequest3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"

#include <QStringList>

#include <optional>
#include <set>
#include <vector>

namespace {

using messageeditor::Tr;

const QString KeyCheckIcon = QStringLiteral(":icons/32x32/key.png");

}  // namespace

namespace messageeditorview {

// Takes the holders away from the recipients: with recipients 4, 7 and 9 and a key held by 7, the
// result is 4 and 9. A message without recipients gives an empty list, which means that nobody
// lacks a key.
ServerResult<zarv::data::Users> GetMessageUsersWithoutDocumentKeyForDocument(int messageId, int documentId)
{
    // The addressees' lookup and the keys' end by one deadline.
    const ActionDeadline lookups;
    zarv::data::SelectMessageUserRequest recipientsRequest;
    recipientsRequest.set_message_user_message_id(messageId);
    const auto recipients =
        ServerCall(common::SelectMessageUser).call<zarv::data::SelectMessageUserReply>(recipientsRequest);
    // A failed lookup returns no value at all, since an empty list would read as every recipient
    // holding a key.
    if (!recipients) {
        return ServerResult<zarv::data::Users>(std::nullopt, recipients.verdict());
    }

    zarv::data::SelectDocumentKeyRequest keysRequest;
    keysRequest.set_document_key_document_id(documentId);
    const auto keys = ServerCall(common::SelectDocumentKey).call<zarv::data::SelectDocumentKeyReply>(keysRequest);
    if (!keys) {
        return ServerResult<zarv::data::Users>(std::nullopt, keys.verdict());
    }

    // Only the ids are compared, so several keys of one user count once.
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

// Only references are kept, so the window, the message and the attachments must outlive the check.
MessageEditorKeyCheck::MessageEditorKeyCheck(AbstractViewWindow& window,
                                             const zarv::data::Message& message,
                                             MessageEditorAttachments& attachments)
    : m_window(window)
    , m_message(message)
    , m_attachments(attachments)
{}

// A document can stand in two of the lines, when one of its keys was refused and another got no
// reply. Without a failure the text is empty.
QString DocumentKeyCheck::failureText() const
{
    QStringList lines;
    if (attachmentsUnread) {
        lines.append(Tr("AttachmentsNotRead"));
    }
    if (!notChecked.isEmpty()) {
        lines.append(Tr("DocumentKeysNotChecked").arg(notChecked.join(QStringLiteral(", "))));
    }
    if (!notCreated.isEmpty()) {
        lines.append(Tr("DocumentKeysNotCreated").arg(notCreated.join(QStringLiteral(", "))));
    }
    if (!unconfirmed.isEmpty()) {
        lines.append(Tr("DocumentKeysMayNotBeCreated").arg(unconfirmed.join(QStringLiteral(", "))));
    }
    return lines.join(QLatin1Char('\n'));
}

DocumentKeyCheck MessageEditorKeyCheck::run()
{
    // One deadline for the lookups of every attachment, taken again after
    // each question the user answered; once the server let it pass, the
    // other attachments are not looked up and count as not checked.
    ActionDeadline checking;
    // Starts as a success with every key held; a message without attachments returns it unchanged.
    DocumentKeyCheck check;
    // A list that was read before is not read again; the server is asked only when the last
    // reading failed or none was made.
    if (!m_attachments.isRead() && !m_attachments.listHeld()) {
        check.allHeld = false;
        check.attachmentsUnread = true;
        check.reason = m_attachments.readFailure();
        return check;
    }
    // The documents come as a copy, so a change of the list while a question or the wizard is open
    // does not disturb the loop.
    for (const zarv::data::Document& document : m_attachments.documents()) {
        const QString name = messageeditor::FromUtf8(document.document_name());
        const auto lacking = messageeditorview::GetMessageUsersWithoutDocumentKeyForDocument(m_message.message_id(),
                                                                                             document.document_id());
        if (!lacking) {
            // Not an empty answer: nobody is offered a key, nobody counts
            // as holding one.
            check.allHeld = false;
            check.notChecked.append(name);
            // Only the first failure gives the reason; later ones add just their names.
            if (check.reason.isEmpty()) {
                check.reason = lacking.failureText();
            }
            continue;
        }
        const zarv::data::Users& users = *lacking;
        if (users.user_size() == 0) {
            continue;
        }
        // Set before the question, so that a declined offer also keeps verify from saying that
        // every key was there.
        check.allHeld = false;
        MessageBox box(&m_window);
        box.setWindowTitle(Tr("CreateDocumentKeysForMessageUsersConfirmationWindowTitle"));
        box.setWindowIcon(ResourceIcon(KeyCheckIcon));
        box.setIcon(MessageBox::Question);
        box.setText(Tr("CreateDocumentKeysForMessageUsersConfirmation"), MessageBox::OwnMarkup);
        box.setInformativeText(name);
        box.setStandardButtons(MessageBox::Yes | MessageBox::No);
        box.setDefaultButton(MessageBox::No);
        // Declining is no failure: nothing is added to the lists, so failed() stays false for this
        // document and a close or send goes on without asking again.
        if (checking.userAnswers([&box] { return box.exec(); }) != MessageBox::Yes) {
            continue;
        }
        const std::vector<zarv::data::User> holders(users.user().begin(), users.user().end());
        const auto keys = checking.userAnswers(
            [&] { return KeyWizards::current().createDocumentKeys(document.document_id(), name, &m_window, holders); });
        // A wizard that gives no keys counts like the answer No.
        if (!keys) {
            continue;
        }
        // The keys of one document share a deadline; the holders whose key
        // the server did not take are named with the document.
        ChangeBatch batch(m_window, AbstractMainWindow::NotDone::TellLater);
        QStringList holdersNotKeyed;
        QStringList holdersUnconfirmed;
        for (const zarv::data::DocumentKey& key : *keys) {
            zarv::data::InsertDocumentKeyRequest request;
            *request.mutable_document_key() = key;
            // Named as the recipient whom the key was made for.
            zarv::data::User holder = key.document_key_user();
            // When no recipient has the id, the name that the key itself carries is used.
            for (const zarv::data::User& recipient : holders) {
                if (recipient.user_id() == holder.user_id()) {
                    holder = recipient;
                }
            }
            const QString holderName = utils::GetAlphabeticalName(holder.user_first_name(), holder.user_middle_name(),
                                                                  holder.user_last_name());
            // A key not sent at all, since the server stopped answering, was
            // not made; one sent without a reply may have been.
            const bool sent = !batch.serverSilent();
            // Whether the server was silent is read before this call, so it speaks of the earlier
            // requests and not of this one.
            const ReplyVerdict change =
                batch.send(common::InsertDocumentKey, common::Untagged, request, ChangeNotDone{holderName, holderName});
            // Say the first of three keys is accepted, the second gets no reply and the batch then
            // counts the server as silent: the second holder goes to the unconfirmed, the third to
            // those not keyed. A refused key also goes to those not keyed.
            if (!change.accepted()) {
                (sent && change.outcome() == ReplyVerdict::Outcome::NoReply ? holdersUnconfirmed : holdersNotKeyed)
                    .append(holderName);
                if (check.reason.isEmpty()) {
                    check.reason = ReplyFailureText(change);
                }
            }
        }
        // Holders B and C of a document named Plan give "Plan (B; C)"; the semicolon keeps them
        // apart from the commas that failureText puts between documents.
        if (!holdersNotKeyed.isEmpty()) {
            check.notCreated.append(QStringLiteral("%1 (%2)").arg(name, holdersNotKeyed.join(QStringLiteral("; "))));
        }
        if (!holdersUnconfirmed.isEmpty()) {
            check.unconfirmed.append(
                QStringLiteral("%1 (%2)").arg(name, holdersUnconfirmed.join(QStringLiteral("; "))));
        }
    }
    return check;
}

// Stays quiet when keys were missing and were then made or declined, whatever the confirmation,
// because allHeld is false by then.
void MessageEditorKeyCheck::verify(int confirmation)
{
    // An unread list also has no documents, so isRead is asked first; an unread one goes on to
    // run, which tries to read it again.
    if (m_attachments.isRead() && m_attachments.documents().empty()) {
        return;
    }
    const DocumentKeyCheck check = run();
    if (check.failed()) {
        MessageBox box(MessageBox::Warning, Tr("AllDocumentKeysVerifiedWindowTitle"), check.failureText(),
                       MessageBox::Ok, &m_window);
        box.setInformativeText(check.reason);
        box.exec();
        return;
    }
    if (confirmation == 0 && check.allHeld) {
        MessageBox::information(&m_window, Tr("AllDocumentKeysVerifiedWindowTitle"), Tr("AllDocumentKeysVerified"),
                                MessageBox::Ok);
    }
}
