#include "product/client/view/messages/browser/messagebrowsermessages.h"

#include "library/core/lib/registry.h"
#include "library/core/proxy/messageproxy.h"
#include "library/core/proxy/messagewriter.h"
#include "library/gui/dialogs/createmessagedialog.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/search/messagesearchdialog.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowsermodes.h"
#include "product/client/view/messages/browser/messagebrowsersidepanetreewidget.h"
#include "product/client/view/messages/messageviewer.h"

#include "deletemessagerequest3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "openmessagerequest3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserrequest3.pb.h"

#include <QIcon>

#include <vector>

using messagebrowser::IsReceived;
using messagebrowser::Send;
using messagebrowser::Tr;

namespace {

const QString DeleteMessageIcon = QStringLiteral(":icons/32x32/message-delete.png");

}  // namespace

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
    Send(m_window, common::InsertMessage, common::Untagged, request);
}

void MessageBrowserMessages::editMessage(const zarv::data::Message& message)
{
    zarv::data::OpenMessageRequest request;
    *request.mutable_message() = message;
    Send(m_window, IsReceived(message) ? common::OpenMessageReaderView : common::OpenMessageEditorView,
         common::Untagged, request);
}

void MessageBrowserMessages::moveMessage(const zarv::data::Message& message, int messageFolderId)
{
    m_draggedMessage = message;
    if (IsReceived(message)) {
        zarv::data::UpdateMessageUserRequest request;
        zarv::data::Message* moved = request.mutable_message();
        moved->set_message_id(message.message_id());
        moved->set_message_user_message_id(message.message_id());
        moved->set_message_user_user_id(LoggedOnUser().user_id());
        moved->set_message_user_message_folder_id(messageFolderId);
        Send(m_window, common::UpdateMessageUser, common::MoveMessage, request);
    } else {
        zarv::data::UpdateMessageRequest request;
        request.mutable_message()->set_message_id(message.message_id());
        request.mutable_message()->set_message_folder_id(messageFolderId);
        Send(m_window, common::UpdateMessage, common::MoveMessage, request);
    }
    m_draggedMessage.reset();
}

void MessageBrowserMessages::deleteMessage(const zarv::data::Message& message)
{
    MessageBox box(MessageBox::Question, Tr("DeleteMessageDialogTitle"), Tr("DeleteMessageDialogText"),
                   MessageBox::Ok | MessageBox::Cancel, &m_window);
    box.setWindowIcon(QIcon(DeleteMessageIcon));
    box.setMinimumWidth(400);
    box.setInformativeText(QString::fromStdString(message.message_subject()));
    box.setDefaultButton(MessageBox::Cancel);
    if (box.exec() != MessageBox::Ok) {
        return;
    }
    if (IsReceived(message)) {
        zarv::data::DeleteMessageUserRequest request;
        request.set_message_user_user_id(LoggedOnUser().user_id());
        request.set_message_user_message_id(message.message_id());
        Send(m_window, common::DeleteMessageUser, common::Untagged, request);
    } else {
        zarv::data::DeleteMessageRequest request;
        request.set_message_id(message.message_id());
        request.set_message_subject(message.message_subject());
        Send(m_window, common::DeleteMessage, common::Untagged, request);
    }
}

void MessageBrowserMessages::saveMessage()
{
    const MessageBrowserMainPaneTreeWidget* list = m_panes.messages;
    const QTreeWidgetItem* item = list->currentItem();
    const QTreeWidgetItem* row = item ? list->getTopLevelItem(item) : nullptr;
    if (!row) {
        return;
    }
    zarv::data::Message edited;
    zarv::data::Message saved;
    if (!list->isMessageModified(row, edited, saved) || IsReceived(edited)) {
        return;
    }
    zarv::data::UpdateMessageRequest request;
    *request.mutable_message() = edited;
    Send(m_window, common::UpdateMessage, common::Untagged, request);
}

bool MessageBrowserMessages::saveAllMessages()
{
    const MessageBrowserMainPaneTreeWidget* list = m_panes.messages;
    QList<QString> subjects;
    if (!list->isMessageModified(subjects)) {
        return true;
    }
    MessageBox box(MessageBox::Question, Tr("SaveModifiedPermissionsConfirmationWindowTitle"),
                   Tr("SaveModifiedPermissionsConfirmation"), MessageBox::Yes | MessageBox::No, &m_window);
    box.setInformativeText(subjects.join(QLatin1Char('\n')));
    box.setDefaultButton(MessageBox::No);
    if (box.exec() != MessageBox::Yes) {
        m_modes.enter(MessageBrowserModes::MessageReverted);
        return true;
    }
    // Each reply refreshes its row, which may move it: the records are
    // gathered before the first one is sent.
    std::vector<zarv::data::Message> modified;
    for (int index = 0; index < list->topLevelItemCount(); ++index) {
        zarv::data::Message edited;
        zarv::data::Message saved;
        if (list->isMessageModified(list->topLevelItem(index), edited, saved) && !IsReceived(edited)) {
            modified.push_back(edited);
        }
    }
    bool allSaved = true;
    for (const zarv::data::Message& message : modified) {
        zarv::data::UpdateMessageRequest request;
        *request.mutable_message() = message;
        const std::optional<ReplyVerdict> verdict = Send(m_window, common::UpdateMessage, common::Untagged, request);
        allSaved = allSaved && verdict && verdict->accepted();
    }
    return allSaved;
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
    const zarv::data::Messages chosen = dialog.selectedMessages();
    for (const zarv::data::Message& message : chosen.message()) {
        editMessage(WithoutChainPages(message));
    }
}

void MessageBrowserMessages::handleOpenMessage(const zarv::data::Message& message)
{
    if (!IsReceived(message) || !message.has_message_user_properties()
        || (message.message_user_properties() & (1 << MessageProxy::Unread)) == 0) {
        return;
    }
    zarv::data::UpdateMessageUserRequest request;
    zarv::data::Message* read = request.mutable_message();
    read->set_message_id(message.message_id());
    read->set_message_user_message_id(message.message_id());
    read->set_message_user_user_id(LoggedOnUser().user_id());
    read->set_message_user_properties(message.message_user_properties() & ~(1 << MessageProxy::Unread));
    // The row shows the message read only once the server took it so.
    const std::optional<ReplyVerdict> verdict = Send(m_window, common::UpdateMessageUser, common::Untagged, request);
    if (verdict && verdict->accepted()) {
        m_panes.messages->handleOpenMessage(message);
    }
}
