/*
 * Fills the folder tree and the message list by sending listing requests, and gathers what could
 * not be listed into one report. Each of its two loads has unsaved edits dealt with, empties
 * panes, sends its requests, tells the misses and then enters the browser's mode. The replies are
 * looked at here for acceptance alone; no row is built from them. While m_misses holds a value a
 * loading is under way, which is how a row's failed addressee lookup is told apart from one that
 * comes on its own.
 */
#include "product/client/view/messages/browser/messagebrowserloading.h"

#include "library/core/lib/registry.h"
#include "library/gui/dialogs/messagebrowseroptionsdialog.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/waitcursor.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowsermessages.h"
#include "product/client/view/messages/browser/messagebrowsermodes.h"
#include "product/client/view/messages/browser/messagebrowsersidepanetreewidget.h"

#include "selectmessagefolderrequest3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserrequest3.pb.h"

#include <QLatin1Char>

#include <google/protobuf/message_lite.h>

MessageBrowserLoading::MessageBrowserLoading(AbstractViewWindow& window,
                                             MessageBrowserModes& modes,
                                             const MessageBrowserPanes& panes,
                                             MessageBrowserMessages& messages)
    : m_window(window)
    , m_modes(modes)
    , m_panes(panes)
    , m_messages(messages)
{}

void MessageBrowserLoading::messagesSelected()
{
    // Mode 1 lists the messages of the user's root folder; any other value lists hers from every
    // folder.
    const bool rootOnly = MessageBrowserOptionsDialog::GetActivationMode() == 1;
    utils::WaitCursor waitCursor(true);
    // Must come before the panes are emptied, because the unsaved ticks live in the rows that
    // resetPane() deletes.
    if (!m_messages.saveAllMessages()) {
        keepListAfterFailedSave();
        return;
    }
    const ActionDeadline loading;
    // The misses are set up before the first request: missed() uses m_misses without testing it.
    m_misses.emplace();
    const zarv::data::User& user = LoggedOnUser();
    m_panes.folders->resetPane();
    m_panes.messages->resetPane(user.user_message_folder_id());
    if (!rootOnly) {
        // After resetPane(), which turns this off again.
        m_panes.messages->showEveryFolder();
    }
    m_panes.chain->clear();

    zarv::data::SelectMessageFolderRequest folders;
    folders.set_message_folder_user_id(user.user_id());
    folders.set_message_folder_parent_id(user.user_message_folder_id());
    list(common::SelectMessageFolder, folders, "MessageFoldersNotListed");
    selectMessages(user.user_message_folder_id(), !rootOnly);
    finishLoading();
    m_modes.enter(MessageBrowserModes::MessagesSelected);
}

// Keeps the folder tree as it is. The list shows this folder alone, so a message moved elsewhere
// leaves it.
void MessageBrowserLoading::messageFolderItemSelected(const zarv::data::MessageFolder& messageFolder)
{
    utils::WaitCursor waitCursor(true);
    if (!m_messages.saveAllMessages()) {
        keepListAfterFailedSave();
        return;
    }
    const ActionDeadline loading;
    m_misses.emplace();
    m_panes.messages->resetPane(messageFolder.message_folder_id());
    m_panes.chain->clear();
    selectMessages(messageFolder.message_folder_id(), false);
    finishLoading();
    m_modes.enter(MessageBrowserModes::MessageFolderSelected);
}

void MessageBrowserLoading::keepListAfterFailedSave()
{
    // The list keeps the rows and the ticks whose save failed; the tree shows
    // the folder that the list still shows.
    m_panes.folders->selectMessageFolderItem(m_panes.messages->messageFolderId());
}

// With wholeTree both requests go without a folder, and messageFolderId is not used.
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
    // Both listings end by one deadline.
    const ActionDeadline listing;
    // Own messages come first: a message that the user addressed to herself keeps the kind of row
    // that it got first, and her own row must win.
    list(common::SelectMessage, own, "OwnMessagesNotListed");
    list(common::SelectMessageUser, received, "ReceivedMessagesNotListed");
}

void MessageBrowserLoading::list(common::Opcode majorOpcode,
                                 const google::protobuf::MessageLite& request,
                                 const char* notListed)
{
    // A refused request and one without a verdict both count as a miss; the listings after it are
    // still attempted.
    const std::optional<ReplyVerdict> verdict =
        m_window.sendRequest(majorOpcode, common::Untagged, request, AbstractMainWindow::Failures::ToCaller);
    if (!verdict || !verdict->accepted()) {
        missed(messagebrowser::Tr(notListed), ReplyFailureText(verdict ? *verdict : ReplyVerdict::NoReplyArrived()));
    }
}

// If the folders fail for reason A and the own messages for reason B, both are named but only A is
// given.
void MessageBrowserLoading::missed(const QString& what, const QString& why)
{
    m_misses->what.append(what);
    if (m_misses->why.isEmpty()) {
        m_misses->why = why;
    }
}

void MessageBrowserLoading::addresseesNotListed(const QString& subject, const QString& reason)
{
    if (m_misses) {
        m_misses->subjects.append(subject);
        if (m_misses->why.isEmpty()) {
            m_misses->why = reason;
        }
        return;
    }
    m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar,
                         messagebrowser::Tr("AddresseesNotListed").arg(subject), reason);
}

void MessageBrowserLoading::finishLoading()
{
    MessageBrowserMainPaneTreeWidget* list = m_panes.messages;
    if (list->topLevelItemCount() > 0) {
        list->scrollToTop();
        list->clearSelection();
        list->setFocus();
    }
    tellMisses();
}

void MessageBrowserLoading::tellMisses()
{
    const Misses misses = *m_misses;
    // Ends the loading: from here on a row's failed lookup is told at once.
    m_misses.reset();
    QStringList what = misses.what;
    if (!misses.subjects.isEmpty()) {
        what.append(messagebrowser::Tr("AddresseesNotListed").arg(misses.subjects.join(QStringLiteral(", "))));
    }
    if (what.isEmpty()) {
        // A loading that listed everything replaces what the line said of
        // an earlier one.
        messagebrowser::ClearStatus(m_window);
        return;
    }
    m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, what.join(QLatin1Char(' ')), misses.why);
}

// Repeats the load of the selected item, so unsaved edits are offered for saving here too. With
// nothing selected no request is sent, and the panes are just shown.
void MessageBrowserLoading::viewRefresh()
{
    const QTreeWidgetItem* item = m_panes.folders->getSelectedTreeWidgetItem();
    if (!item) {
        m_panes.messages->showPane();
        m_panes.folders->showPane();
    } else if (item->type() == recorditems::RootMessageFolderItem) {
        messagesSelected();
    } else if (item->type() == recorditems::MessageFolderItem) {
        if (const auto folder = MessageFolderOf(item)) {
            messageFolderItemSelected(*folder);
        }
    }
    m_panes.messages->setFocus();
}
