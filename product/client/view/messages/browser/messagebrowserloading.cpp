#include "product/client/view/messages/browser/messagebrowserloading.h"

#include "library/gui/framework/recorditems.h"
#include "library/core/lib/registry.h"
#include "library/gui/dialogs/messagebrowseroptionsdialog.h"
#include "library/gui/framework/waitcursor.h"
#include "product/client/view/messages/browser/messagebrowserview.h"

#include "selectmessagefolderrequest3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserrequest3.pb.h"

MessageBrowserLoading::MessageBrowserLoading(MessageBrowserView& window)
    : m_window(window)
{}

void MessageBrowserLoading::messagesSelected()
{
    const bool rootOnly = MessageBrowserOptionsDialog::GetActivationMode() == 1;
    utils::WaitCursor waitCursor(true);
    if (!m_window.saveAllMessages()) {
        keepListAfterFailedSave();
        return;
    }
    const zarv::data::User& user = LoggedOnUser();
    emit m_window.resetSidePane();
    emit m_window.resetMainPane(user.user_message_folder_id());
    if (!rootOnly) {
        m_window.mainPane()->showEveryFolder();
    }
    emit m_window.resetMessageViewerPane();

    zarv::data::SelectMessageFolderRequest folders;
    folders.set_message_folder_user_id(user.user_id());
    folders.set_message_folder_parent_id(user.user_message_folder_id());
    m_window.send(common::SelectMessageFolder, common::Untagged, folders);
    selectMessages(user.user_message_folder_id(), !rootOnly);
    finishLoading();
    m_window.setMode(m_window.modeId(MessageBrowserView::ModeMessagesSelected));
}

void MessageBrowserLoading::messageFolderItemSelected(const zarv::data::MessageFolder& messageFolder)
{
    utils::WaitCursor waitCursor(true);
    if (!m_window.saveAllMessages()) {
        keepListAfterFailedSave();
        return;
    }
    emit m_window.resetMainPane(messageFolder.message_folder_id());
    emit m_window.resetMessageViewerPane();
    selectMessages(messageFolder.message_folder_id(), false);
    finishLoading();
    m_window.setMode(m_window.modeId(MessageBrowserView::ModeMessageFolderSelected));
}

void MessageBrowserLoading::keepListAfterFailedSave()
{
    // The list keeps the rows and the ticks whose save failed; the tree shows
    // the folder that the list still shows.
    m_window.sidePane()->selectMessageFolderItem(m_window.mainPane()->messageFolderId());
}

void MessageBrowserLoading::selectMessages(int messageFolderId, bool wholeTree)
{
    const zarv::data::User& user = LoggedOnUser();
    zarv::data::SelectMessageRequest own;
    own.set_message_user_id(user.user_id());
    zarv::data::SelectMessageUserRequest received;
    received.set_message_user_user_id(user.user_id());
    if (!wholeTree) {
        own.set_message_folder_id(messageFolderId);
        received.set_message_user_message_folder_id(messageFolderId);
    }
    m_window.send(common::SelectMessage, common::Untagged, own);
    m_window.send(common::SelectMessageUser, common::Untagged, received);
}

void MessageBrowserLoading::finishLoading()
{
    MessageBrowserMainPaneTreeWidget* list = m_window.mainPane();
    if (list->topLevelItemCount() > 0) {
        list->scrollToTop();
        list->clearSelection();
        list->setFocus();
    }
}

void MessageBrowserLoading::viewRefresh()
{
    const QTreeWidgetItem* item = m_window.sidePane()->getSelectedTreeWidgetItem();
    if (!item) {
        emit m_window.showPanes();
    } else if (item->type() == recorditems::RootMessageFolderItem) {
        m_window.messagesSelected();
    } else if (item->type() == recorditems::MessageFolderItem) {
        if (const auto folder = MessageFolderOf(item)) {
            m_window.messageFolderItemSelected(*folder);
        }
    }
    m_window.mainPane()->setFocus();
}
