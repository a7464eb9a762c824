#include "product/client/view/messages/browser/messagebrowsermessages.h"

#include "library/core/lib/registry.h"
#include "library/core/proxy/messageproxy.h"
#include "library/core/proxy/messagewriter.h"
#include "library/gui/dialogs/createmessagedialog.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/changebatch.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/waitcursor.h"
#include "library/gui/search/messagesearchdialog.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowsermodes.h"
#include "product/client/view/messages/browser/messagebrowsersidepanetreewidget.h"
#include "product/client/view/messages/messagechanges.h"
#include "product/client/view/messages/messageviewer.h"

#include "deletemessagerequest3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "openmessagerequest3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserrequest3.pb.h"

#include <QIcon>
#include <QLatin1Char>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <google/protobuf/util/message_differencer.h>

#include <algorithm>
#include <vector>

using messagebrowser::ChangeText;
using messagebrowser::IsReceived;
using messagebrowser::MayHaveMetADeletion;
using messagebrowser::Send;
using messagebrowser::SendChange;

namespace {

const QString DeleteMessageIcon = QStringLiteral(":icons/32x32/message-delete.png");

ChangeNotDone PermissionsNotSaved(const zarv::data::Message& message)
{
    return ChangeText("MessagePermissionsNotSaved", "MessagePermissionsMayNotBeSaved", message.message_subject());
}

bool IsForeignKeyRefusal(const ReplyVerdict& verdict)
{
    return !verdict.accepted() && verdict.sqlc() == common::ForeignKeyViolation;
}

// The user's own copy of a received message, her addressee row, was deleted
// by another of her sessions.
QString OwnCopyDeletedText(const zarv::data::Message& message)
{
    return messagebrowser::Tr("OwnCopyDeletedElsewhere").arg(QString::fromStdString(message.message_subject()));
}

// The words for the message of the row, or for a received one the user's own
// copy, found deleted elsewhere by a read now; empty when the read finds it,
// or is not done.
QString DeletedElsewhereText(const zarv::data::Message& message)
{
    if (IsReceived(message)) {
        return AddresseeNow::Read(message.message_id()).gone() ? OwnCopyDeletedText(message) : QString();
    }
    return MessageNow::Read(message.message_id()).gone() ? MessageDeletedText(message) : QString();
}

}  // namespace

bool AskSavePermissions(QWidget* parent, const QList<QString>& subjects)
{
    MessageBox box(MessageBox::Question, messagebrowser::Tr("SaveModifiedPermissionsConfirmationWindowTitle"),
                   messagebrowser::Tr("SaveModifiedPermissionsConfirmation"), MessageBox::Yes | MessageBox::No, parent);
    box.setInformativeText(subjects.join(QLatin1Char('\n')));
    box.setDefaultButton(MessageBox::No);
    return box.exec() == MessageBox::Yes;
}

MessageBrowserMessages::MessageBrowserMessages(AbstractViewWindow& window,
                                               MessageBrowserModes& modes,
                                               const MessageBrowserPanes& panes)
    : m_window(window)
    , m_modes(modes)
    , m_panes(panes)
{}

void MessageBrowserMessages::newMessage(int messageFolderId)
{
    zarv::data::InsertMessageRequest request;
    zarv::data::Message* message = request.mutable_message();
    MessageWriter(*message, LoggedOnUser()).setFolderId(messageFolderId);
    CreateMessageDialog dialog(message, &m_window);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The new row's lookups and the editor that its reply opens belong to
    // the creation: all end by one deadline.
    const ActionDeadline creating;
    SendChange(m_window, common::InsertMessage, common::Untagged, request,
               ChangeText("MessageNotCreated", "MessageMayNotBeCreated", message->message_subject()));
}

void MessageBrowserMessages::editMessage(const zarv::data::Message& message)
{
    // The read, the window's lookups and every browser's mark-read are one
    // opening: they end by one deadline.
    const ActionDeadline opening;
    const NotOpened notOpened = openMessage(message);
    if (!notOpened.why.isEmpty()) {
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, notOpened.what, notOpened.why);
    }
}

MessageBrowserMessages::NotOpened MessageBrowserMessages::openMessage(const zarv::data::Message& message)
{
    // The reads and the opening end by one deadline.
    const ActionDeadline opening;
    // Opened as the server holds it now: a message deleted elsewhere, or one
    // whose author no longer lets the user view it, opens nothing.
    const MessageNow now = MessageNow::Read(message.message_id());
    const QString notOpened =
        messagebrowser::Tr("MessageNotOpened").arg(QString::fromStdString(message.message_subject()));
    if (!now.held()) {
        // The deletion names the message; a read that failed does not.
        if (now.gone()) {
            dropRowLater(message.message_id());
        }
        return {now.gone() ? QString() : notOpened, now.gone() ? MessageDeletedText(message) : now.failureText()};
    }
    if (IsReceived(message)) {
        // The user's own copy is her addressee row: another of her sessions
        // may have deleted it while the message itself stays.
        const AddresseeNow copy = AddresseeNow::Read(message.message_id());
        if (copy.gone()) {
            dropRowLater(message.message_id());
            return {QString(), OwnCopyDeletedText(message)};
        }
        if (!copy.held()) {
            return {notOpened, copy.failureText()};
        }
        if (!now.grants(MessageProxy::View)) {
            return {QString(), UseNotAllowedText(message)};
        }
    }
    zarv::data::OpenMessageRequest request;
    zarv::data::Message& opened = *request.mutable_message();
    opened = WithMessageFieldsOf(message, now.message());
    // The page rendered at the first click goes along only while it shows
    // the message as the server holds it.
    if (google::protobuf::util::MessageDifferencer::Equals(AuthorFieldsOf(message), AuthorFieldsOf(opened))) {
        if (message.has_message_chain_cache()) {
            opened.set_message_chain_cache(message.message_chain_cache());
        }
        if (message.has_message_parent_chain_cache()) {
            opened.set_message_parent_chain_cache(message.message_parent_chain_cache());
        }
    }
    Send(m_window, IsReceived(message) ? common::OpenMessageReaderView : common::OpenMessageEditorView,
         common::Untagged, request);
    return {};
}

void MessageBrowserMessages::dropRowLater(int messageId)
{
    // The click that opened it still holds the row until it returns.
    MessageBrowserMainPaneTreeWidget* pane = m_panes.messages;
    QMetaObject::invokeMethod(
        pane, [pane, messageId]() { pane->removeMessageItem(messageId); }, Qt::QueuedConnection);
}

void MessageBrowserMessages::moveMessage(const zarv::data::Message& message, int messageFolderId)
{
    const ChangeNotDone notMoved = ChangeText("MessageNotMoved", "MessageMayNotBeMoved", message.message_subject());
    // The read, the move and the rows its reply moves in every browser end
    // by one deadline.
    const ActionDeadline moving;
    // A move of what is still on the server: the message, or for a received
    // one the user's own copy of it, read by its id just before.
    QString gone;
    QString notRead;
    if (IsReceived(message)) {
        const AddresseeNow copy = AddresseeNow::Read(message.message_id());
        gone = copy.gone() ? OwnCopyDeletedText(message) : QString();
        notRead = copy.failureText();
    } else {
        const MessageNow now = MessageNow::Read(message.message_id());
        gone = now.gone() ? MessageDeletedText(message) : QString();
        notRead = now.held() || now.gone() ? QString() : now.failureText();
    }
    if (!gone.isEmpty()) {
        m_panes.messages->removeMessageItem(message.message_id());
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, QString(), gone);
        return;
    }
    if (!notRead.isEmpty()) {
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, notMoved.refused, notRead);
        return;
    }
    m_draggedMessage = message;
    if (IsReceived(message)) {
        SendChange(m_window, common::UpdateMessageUser, common::MoveMessage,
                   AddresseeMoveRequest(message, messageFolderId), notMoved);
    } else {
        SendChange(m_window, common::UpdateMessage, common::MoveMessage, MessageMoveRequest(message, messageFolderId),
                   notMoved);
    }
    m_draggedMessage.reset();
}

void MessageBrowserMessages::deleteMessage(const zarv::data::Message& message)
{
    MessageBox box(MessageBox::Question, messagebrowser::Tr("DeleteMessageDialogTitle"),
                   messagebrowser::Tr("DeleteMessageDialogText"), MessageBox::Ok | MessageBox::Cancel, &m_window);
    box.setWindowIcon(QIcon(DeleteMessageIcon));
    box.setMinimumWidth(400);
    box.setInformativeText(QString::fromStdString(message.message_subject()));
    box.setDefaultButton(MessageBox::Cancel);
    if (box.exec() != MessageBox::Ok) {
        return;
    }
    // A message that others answer is refused with a box of its own, which
    // every browser shows; any other failure is told here.
    const ChangeNotDone notDeleted =
        ChangeText("MessageNotDeleted", "MessageMayNotBeDeleted", message.message_subject());
    // The delete and the read that a refusal of it makes end by one deadline.
    const ActionDeadline deleting;
    ReplyVerdict verdict = ReplyVerdict::NoReplyArrived();
    if (IsReceived(message)) {
        zarv::data::DeleteMessageUserRequest request;
        request.set_message_user_user_id(LoggedOnUser().user_id());
        request.set_message_user_message_id(message.message_id());
        verdict = SendChange(m_window, common::DeleteMessageUser, common::Untagged, request, notDeleted,
                             AbstractMainWindow::NotDone::TellLater);
    } else {
        zarv::data::DeleteMessageRequest request;
        request.set_message_id(message.message_id());
        // The author, whom the audit line of the deletion needs: the user,
        // for every own message.
        request.set_message_user_id(message.has_message_user_id() ? message.message_user_id()
                                                                  : LoggedOnUser().user_id());
        request.set_message_subject(message.message_subject());
        verdict = SendChange(m_window, common::DeleteMessage, common::Untagged, request, notDeleted,
                             AbstractMainWindow::NotDone::TellLater);
    }
    if (verdict.accepted() || IsForeignKeyRefusal(verdict)) {
        return;
    }
    // The server refuses the delete of what another session deleted in its
    // own words (nothing deleted), which say nothing of why: the message, or
    // the user's own copy of a received one, is read to tell which.
    const QString gone = MayHaveMetADeletion(verdict) ? DeletedElsewhereText(message) : QString();
    if (!gone.isEmpty()) {
        m_panes.messages->removeMessageItem(message.message_id());
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, QString(), gone);
        return;
    }
    m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, notDeleted.textFor(verdict),
                         ReplyFailureText(verdict));
}

void MessageBrowserMessages::rowClicked(const QTreeWidgetItem* row)
{
    m_clickedMessageId =
        row ? std::make_optional(MessageOf(row, recorditems::SavedMessageRole).message_id()) : std::nullopt;
}

const QTreeWidgetItem* MessageBrowserMessages::rowToSave() const
{
    // The row whose box the user last clicked: a click on a box does not
    // make its row current.
    const MessageBrowserMainPaneTreeWidget* list = m_panes.messages;
    for (const QTreeWidgetItem* row : {m_clickedMessageId ? list->findMessageItem(*m_clickedMessageId) : nullptr,
                                       list->currentItem() ? list->getTopLevelItem(list->currentItem()) : nullptr}) {
        if (row && list->isMessageModified(row) && !IsReceived(MessageOf(row, recorditems::EditedMessageRole))) {
            return row;
        }
    }
    return nullptr;
}

MessageBrowserMessages::Saved MessageBrowserMessages::savePermissions(ChangeBatch& batch, const QTreeWidgetItem* row)
{
    const zarv::data::Message loaded = MessageOf(row, recorditems::SavedMessageRole);
    const zarv::data::Message edited = MessageOf(row, recorditems::EditedMessageRole);
    const int chosen = MessageBrowserMainPaneTreeWidget::chosenPermissions(row);
    const int messageId = edited.message_id();
    const ChangeNotDone notSaved = PermissionsNotSaved(edited);
    // Onto the message as the server holds it now: only the bits ticked
    // here change, and the subject and body stay as another session left
    // them. The browser edits no subject or body, so nothing is asked.
    ActionDeadline writing;
    const MessageUpdate update = WriteMessageChange(writing, loaded, edited, MessageChoice{false, false, chosen},
                                                    [](const std::vector<MessageField>&) { return true; });
    MessageBrowserMainPaneTreeWidget* list = m_panes.messages;
    if (update.now.gone()) {
        // Nothing is left to save: the row goes, and no question about it
        // comes again.
        list->removeMessageItem(messageId);
        batch.fail(QString(), MessageDeletedText(edited));
        return Saved::RowGone;
    }
    if (!update.request) {
        batch.fail(notSaved.refused, update.now.failureText());
        return Saved::NotDone;
    }
    // The accepted reply shows the message as written, choices included.
    list->setChosenPermissions(messageId, 0);
    if (!update.changes) {
        // The server holds every bit as the user chose it: nothing is sent,
        // and the row shows the message as held.
        list->updateMessageItem(WithMessageFieldsOf(loaded, update.now.message()));
        return Saved::HeldAlready;
    }
    utils::WaitCursor waitCursor(true);
    if (!batch.send(common::UpdateMessage, common::Untagged, *update.request, notSaved).accepted()) {
        list->setChosenPermissions(messageId, chosen);
        return Saved::NotDone;
    }
    return Saved::Done;
}

void MessageBrowserMessages::saveMessage()
{
    const QTreeWidgetItem* row = rowToSave();
    if (!row) {
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, QString(),
                             messagebrowser::Tr("NoPermissionsToSave"));
        return;
    }
    messagebrowser::ClearStatus(m_window);
    ChangeBatch batch(m_window, AbstractMainWindow::NotDone::OnStatusBar);
    if (savePermissions(batch, row) == Saved::HeldAlready) {
        // What the user ticked is what the server holds: nothing to save.
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, QString(),
                             messagebrowser::Tr("NoPermissionsToSave"));
    }
}

bool MessageBrowserMessages::saveAllMessages()
{
    const MessageBrowserMainPaneTreeWidget* list = m_panes.messages;
    QList<QString> subjects;
    if (!list->isMessageModified(subjects)) {
        return true;
    }
    m_saveUnconfirmed = false;
    m_onlyDeletedRows = false;
    if (!AskSavePermissions(&m_window, subjects)) {
        m_modes.enter(MessageBrowserModes::MessageReverted);
        return true;
    }
    // Each reply refreshes its row, which may move it: the rows are found
    // again by id when their turn comes.
    std::vector<int> modified;
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* row = list->topLevelItem(index);
        if (list->isMessageModified(row) && !IsReceived(MessageOf(row, recorditems::EditedMessageRole))) {
            modified.push_back(MessageOf(row, recorditems::EditedMessageRole).message_id());
        }
    }
    ChangeBatch batch(m_window, AbstractMainWindow::NotDone::OnStatusBar);
    bool anyNotDone = false;
    for (const int messageId : modified) {
        if (const QTreeWidgetItem* row = list->findMessageItem(messageId)) {
            anyNotDone = savePermissions(batch, row) == Saved::NotDone || anyNotDone;
        }
    }
    if (batch.allDone()) {
        messagebrowser::ClearStatus(m_window);
    }
    m_saveUnconfirmed = batch.anyUnconfirmed();
    m_onlyDeletedRows = !batch.allDone() && !anyNotDone;
    return batch.allDone();
}

void MessageBrowserMessages::searchMessages()
{
    const auto folder = MessageFolderOf(m_panes.folders->getSelectedTreeWidgetItem());
    if (!folder) {
        return;
    }
    MessageSearchDialog dialog(folder->message_folder_id(), LoggedOnUser().user_id(), &m_window);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The chosen messages open as one action: one deadline for them all, and
    // every message not opened named, each with why.
    const zarv::data::Messages chosen = dialog.selectedMessages();
    const ActionDeadline opening;
    QStringList notOpened;
    for (const zarv::data::Message& message : chosen.message()) {
        const NotOpened failure = openMessage(WithoutChainPages(message));
        if (!failure.why.isEmpty()) {
            notOpened << (failure.what.isEmpty() ? failure.why : failure.what + QLatin1Char(' ') + failure.why);
        }
    }
    if (!notOpened.isEmpty()) {
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, QString(), notOpened.join(QLatin1Char(' ')));
    }
}

void MessageBrowserMessages::handleOpenMessage(const zarv::data::Message& message)
{
    if (!IsReceived(message)) {
        return;
    }
    // Judged on the user's row as the server holds it now: another of her
    // sessions, or another browser here, may have marked it read or unread
    // since the listing, or set another bit of the word. Without a row there
    // is nothing to mark: the opening, which read it just before, tells a
    // copy deleted elsewhere. The read, the mark and what its row sends end
    // by one deadline.
    const ActionDeadline marking;
    const AddresseeNow copy = AddresseeNow::Read(message.message_id());
    const ChangeNotDone notMarked =
        ChangeText("MessageNotMarkedRead", "MessageMayNotBeMarkedRead", message.message_subject());
    if (copy.gone()) {
        return;
    }
    if (!copy.held()) {
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, notMarked.refused, copy.failureText());
        return;
    }
    const int properties = copy.row().message_user_properties();
    if ((properties & (1 << MessageProxy::Unread)) == 0) {
        // Read already: the row shows it so, and nothing is sent again.
        m_panes.messages->handleOpenMessage(message);
        return;
    }
    const zarv::data::UpdateMessageUserRequest request =
        AddresseePropertiesRequest(message, properties & ~(1 << MessageProxy::Unread));
    // The row shows the message read only once the server took it so.
    const ReplyVerdict verdict = SendChange(m_window, common::UpdateMessageUser, common::Untagged, request, notMarked);
    if (verdict.accepted()) {
        m_panes.messages->handleOpenMessage(message);
    }
}
