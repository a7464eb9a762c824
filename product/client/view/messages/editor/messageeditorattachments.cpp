/*
 * Keeps a list widget in step with the documents attached to one message and sends attachments and
 * detachments as the user makes them. The widget is itself the store: each item carries its
 * document, and the other methods read ids and records back from the items. A list that was never
 * read is marked as unread, which attach() and documents() check before they rely on its rows.
 * Changes go out one request per document; when some fail, the list is read again before the
 * failures are told together.
 */
#include "product/client/view/messages/editor/messageeditorattachments.h"

#include "library/core/lib/registry.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/changebatch.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/unreadlist.h"
#include "library/gui/framework/waitcursor.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "product/client/view/messages/attacheddocuments.h"
#include "product/client/view/messages/editor/messageeditorsupport.h"
#include "product/client/view/shared/deletedelsewhere.h"

#include "deletemessagedocumentrequest3.pb.h"
#include "documents3.pb.h"
#include "insertmessagedocumentrequest3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectmessagedocumentreply3.pb.h"
#include "selectmessagedocumentrequest3.pb.h"

#include <QListWidget>
#include <QString>

#include <optional>
#include <vector>

namespace {

// The item must not be null. An item without a document under this role yields a
// default-constructed one, as QVariant::value() does for a missing value.
zarv::data::Document DocumentOfItem(const QListWidgetItem* item)
{
    return item->data(recorditems::DocumentRole).value<zarv::data::Document>();
}

int DocumentIdOf(const QListWidgetItem* item)
{
    return DocumentOfItem(item).document_id();
}

// The editor's sentence for a document not attached or not detached.
ChangeNotDone AttachmentNotDone(const zarv::data::Document& document, const char* refused, const char* unconfirmed)
{
    const QString name = messageeditor::FromUtf8(document.document_name());
    return ChangeNotDone{messageeditor::Tr(refused).arg(name), messageeditor::Tr(unconfirmed).arg(name)};
}

}  // namespace

// The window and the message are kept by reference and must outlive this object; the list is used
// but not deleted here.
MessageEditorAttachments::MessageEditorAttachments(AbstractViewWindow& window,
                                                   const zarv::data::Message& message,
                                                   QListWidget* list)
    : m_window(window)
    , m_message(message)
    , m_list(list)
{}

// True means that the list now shows what this call read. On failure a list that was read earlier
// keeps its rows, possibly out of date, and one that was never read is marked as unread.
bool MessageEditorAttachments::listHeld()
{
    zarv::data::SelectMessageDocumentRequest request;
    request.set_message_document_message_id(m_message.message_id());
    const auto reply = ServerCall(common::SelectMessageDocument).call<zarv::data::SelectMessageDocumentReply>(request);
    if (!reply) {
        m_readFailure = reply.failureText();
        if (!m_everListed) {
            // Never read: no list of a message without attachments.
            unreadlist::ShowUnread(*m_list);
        }
        m_window.tellNotDone(
            AbstractMainWindow::NotDone::OnStatusBar,
            messageeditor::Tr("AttachmentsNotListed").arg(messageeditor::FromUtf8(m_message.message_subject())),
            m_readFailure);
        return false;
    }
    m_readFailure.clear();
    m_everListed = true;
    unreadlist::Clear(*m_list);
    // The returned text, when there is any, is passed on to the user, but the read still counts as
    // successful.
    const QString deleted = ListAttachedDocuments(*reply, m_message, *m_list);
    if (!deleted.isEmpty()) {
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, QString(), deleted);
    }
    return true;
}

void MessageEditorAttachments::attach()
{
    // Declared first so that the read of an unread list falls under the same deadline as the
    // attachments that follow.
    ActionDeadline attaching;
    // The documents already attached are not offered: a list never read
    // does not say which they are.
    if (unreadlist::IsUnread(*m_list) && !listHeld()) {
        return;
    }
    SelectDocumentsDialog dialog(&m_window);
    dialog.setUserId(LoggedOnUser().user_id());
    for (int row = 0; row < m_list->count(); ++row) {
        dialog.addExcludedDocument(DocumentIdOf(m_list->item(row)));
    }
    const int chosen = attaching.userAnswers([&dialog] {
        dialog.init();
        return dialog.exec();
    });
    if (chosen != QDialog::Accepted) {
        return;
    }
    // The items of the attachments that the server did not take.
    std::vector<QListWidgetItem*> refused;
    // Every attachment ends by one deadline, and those not made are named
    // once, when the list shows what the server holds.
    ChangeBatch batch(m_window, AbstractMainWindow::NotDone::OnStatusBar);
    {
        // The inner block ends the wait cursor before the list is read again and the failures are
        // told.
        utils::WaitCursor waitCursor(true);
        const zarv::data::Documents documents = dialog.selectedDocuments();
        for (const zarv::data::Document& document : documents.document()) {
            zarv::data::InsertMessageDocumentRequest request;
            zarv::data::MessageDocument& row = *request.mutable_message_document();
            row.set_message_document_message_id(m_message.message_id());
            row.set_message_document_document_id(document.document_id());
            row.set_message_document_properties(0);
            row.set_message_document_creation_date(messageeditor::UtcNow());
            QListWidgetItem* item = recorditems::NewDocumentItem(document);
            // The item is shown before the server has answered. If its request is not accepted,
            // either the reread or the loop at the end corrects the list.
            m_list->addItem(item);
            const ReplyVerdict change =
                batch.send(common::InsertMessageDocument, common::Untagged, request,
                           AttachmentNotDone(document, "DocumentNotAttached", "DocumentMayNotBeAttached"));
            if (!change.accepted()) {
                refused.push_back(item);
            }
        }
    }
    // The list shows what the server holds; when that cannot be read, the
    // attachments it did not take go.
    if (!batch.allDone() && !listHeld()) {
        // These pointers are used only when the reread failed and so did not refill the list. The
        // row is looked up afresh each time because a removal shifts the rows after it: with items
        // at rows 3 and 4, taking the first moves the second to row 3. takeItem() gives up
        // ownership, hence the delete.
        for (QListWidgetItem* item : refused) {
            delete m_list->takeItem(m_list->row(item));
        }
    }
    batch.tell();
}

// An accepted detachment does not take its item out here; removeDetached() does that when it is
// given the request. If all requests are accepted, the list is neither changed nor read again by
// this method.
void MessageEditorAttachments::detach()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    ChangeBatch batch(m_window, AbstractMainWindow::NotDone::OnStatusBar);
    // The detaches that the server refused in words that say nothing of why,
    // as another session's detach of the same document has it refused.
    struct Refused
    {
        // A copy and not the item, because the list is read again before the refusals are judged
        // and the items may not survive that.
        zarv::data::Document document;
        ChangeNotDone what;
        ReplyVerdict verdict;
    };
    std::vector<Refused> refused;
    for (const QListWidgetItem* item : selected) {
        const zarv::data::Document document = DocumentOfItem(item);
        const ChangeNotDone what = AttachmentNotDone(document, "DocumentNotDetached", "DocumentMayNotBeDetached");
        // After the server has fallen silent, the remaining documents are recorded as failed
        // without being sent.
        if (batch.serverSilent()) {
            // Never sent, so certainly not done.
            batch.fail(what.refused, ReplyFailureText(ReplyVerdict::NoReplyArrived()));
            continue;
        }
        zarv::data::DeleteMessageDocumentRequest request;
        request.set_message_document_message_id(m_message.message_id());
        request.set_message_document_document_id(document.document_id());
        const ReplyVerdict verdict = m_window.sendOwnChange(common::DeleteMessageDocument, common::Untagged, request,
                                                            AbstractMainWindow::NotDone::TellLater);
        if (verdict.accepted()) {
            continue;
        }
        if (MayMeanDeletedElsewhere(verdict)) {
            refused.push_back({document, what, verdict});
        } else {
            batch.fail(what.textFor(verdict), ReplyFailureText(verdict));
        }
    }
    // The refusals set aside are not in the batch yet, so allDone() alone would hide them.
    if (batch.allDone() && refused.empty()) {
        return;
    }
    // Told once the list shows what the server holds: a document that it no
    // longer lists was detached elsewhere.
    const bool listed = listHeld();
    // The rows are evidence only if the read succeeded; otherwise each refusal is told as it came.
    // With documents 7 and 9 refused and only 9 still listed, 7 is told as detached elsewhere and
    // 9 with the server's refusal.
    for (const Refused& each : refused) {
        if (listed && !lists(each.document.document_id())) {
            batch.fail(QString(), messageeditor::Tr("AttachmentDeletedElsewhere")
                                      .arg(messageeditor::FromUtf8(each.document.document_name())));
        } else {
            batch.fail(each.what.textFor(each.verdict), ReplyFailureText(each.verdict));
        }
    }
    batch.tell();
}

// Looks at the widget and asks the server nothing, so the answer is as current as the last
// successful listHeld().
bool MessageEditorAttachments::lists(int documentId) const
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (DocumentIdOf(m_list->item(row)) == documentId) {
            return true;
        }
    }
    return false;
}

// Takes the request because it names both the message and the document. The message is compared
// first: a document id alone could match a row here although the document was detached from
// another message.
void MessageEditorAttachments::removeDetached(const zarv::data::DeleteMessageDocumentRequest& request)
{
    if (request.message_document_message_id() != m_message.message_id()) {
        return;
    }
    for (int row = 0; row < m_list->count(); ++row) {
        if (DocumentIdOf(m_list->item(row)) == request.message_document_document_id()) {
            // takeItem() passes ownership to the caller, so the item must be deleted. The loop
            // ends at once, since the row numbers have shifted.
            delete m_list->takeItem(row);
            return;
        }
    }
}

void MessageEditorAttachments::open(QListWidgetItem* item)
{
    if (!item) {
        return;
    }
    const zarv::data::Document document = DocumentOfItem(item);
    const QString name = messageeditor::FromUtf8(document.document_name());
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(document.document_id());
    // Reset before sending so that the test below counts just what this request opened. The count
    // has to be raised before sendRequest() returns, or an opened document would be told as not
    // found.
    m_openedDocuments = 0;
    const std::optional<ReplyVerdict> verdict = m_window.sendRequest(
        common::SelectDocument, common::OpenDocumentEditorView, request, AbstractMainWindow::Failures::ToCaller);
    // A missing verdict is told as a reply that never arrived, and a refusal with its own text. An
    // accepted reply that opened nothing falls to the branch below.
    if (!verdict || !verdict->accepted()) {
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, messageeditor::Tr("DocumentNotOpened").arg(name),
                             ReplyFailureText(verdict ? *verdict : ReplyVerdict::NoReplyArrived()));
    } else if (m_openedDocuments == 0) {
        // Nothing opens: the server no longer holds the document.
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, QString(),
                             messageeditor::Tr("DocumentNotFound").arg(name));
    }
}

// Returns copies, in list order. An empty result can mean no attachments or a list that was never
// read, so it does not prove that the message has none.
std::vector<zarv::data::Document> MessageEditorAttachments::documents() const
{
    std::vector<zarv::data::Document> result;
    if (unreadlist::IsUnread(*m_list)) {
        return result;
    }
    for (int row = 0; row < m_list->count(); ++row) {
        result.push_back(DocumentOfItem(m_list->item(row)));
    }
    return result;
}
