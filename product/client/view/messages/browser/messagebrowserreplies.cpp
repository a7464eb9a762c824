/*
 * Turns replies about folders and messages into changes of the window's tree, list and modes.
 * addRows ties each pair of codes to a handler, which takes what changed from the answered
 * request, and new ids or listed records from the reply. The delete handlers also get the verdict,
 * so that they can explain a refusal caused by records that still refer to the deleted one. Both
 * kinds of move, of an own message and of a received one, go through movedMessage, which finds the
 * full record, and then moveRow, which may save ticked permissions before the row changes place.
 */
#include "product/client/view/messages/browser/messagebrowserreplies.h"

#include "library/core/lib/registry.h"
#include "library/core/proxy/messagereader.h"
#include "library/core/proxy/messagewriter.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/waitcursor.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowsermessages.h"
#include "product/client/view/messages/browser/messagebrowsermodes.h"
#include "product/client/view/messages/browser/messagebrowsersidepanetreewidget.h"
#include "product/client/view/messages/messagechanges.h"
#include "product/client/view/messages/messageviewer.h"

#include "deletemessagefolderrequest3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertmessagefolderrequest3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "openmessagerequest3.pb.h"
#include "updatemessagefolderrequest3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserrequest3.pb.h"

#include <QCoreApplication>
#include <QString>

#include <utility>
#include <vector>

using messagebrowser::IsReceived;
using messagebrowser::Send;

namespace {

// Tells a delete that the database refused because other records still refer to the row from the
// other failures. The delete handlers show a text of their own for this case and do nothing here
// for the rest.
bool IsForeignKeyViolation(const ReplyVerdict& verdict)
{
    return !verdict.accepted() && verdict.sqlc() == common::ForeignKeyViolation;
}

}  // namespace

// The window, the modes, the viewer and the messages are held by reference and must outlive this
// object. The panes are copied and the callback is moved in.
MessageBrowserReplies::MessageBrowserReplies(AbstractViewWindow& window,
                                             MessageBrowserModes& modes,
                                             const MessageViewer& viewer,
                                             const MessageBrowserPanes& panes,
                                             const MessageBrowserMessages& messages,
                                             PermissionsView showPermissions)
    : m_window(window)
    , m_modes(modes)
    , m_viewer(viewer)
    , m_panes(panes)
    , m_messages(messages)
    , m_showPermissions(std::move(showPermissions))
{}

// The table is given this object with each handler, so the object must live as long as the table
// can still dispatch to it.
void MessageBrowserReplies::addRows(ReplyTable& table)
{
    using Replies = MessageBrowserReplies;
    using Takes = ReplyTable::Takes;
    constexpr common::Opcode Any = ReplyTable::AnyMinor;
    table.add(common::DeleteMessageFolder, Any, this, &Replies::messageFolderDeleted);
    table.add(common::DeleteMessage, Any, this, &Replies::messageDeleted);
    table.add(common::DeleteMessageUser, Any, this, &Replies::messageUserDeleted);
    table.add(common::InsertMessageFolder, Any, this, &Replies::messageFolderInserted);
    table.add(common::InsertMessage, Any, this, &Replies::messageInserted);
    // The three listings take only this browser's own successes. addMessageFolderItem appends
    // without looking for an existing row, so another window's listing would show a folder a
    // second time in a tree that already holds it.
    table.add(common::SelectMessageFolder, Any, this, &Replies::messageFoldersListed, Takes::OwnSuccesses);
    table.add(common::SelectMessage, Any, this, &Replies::messagesListed, Takes::OwnSuccesses);
    table.add(common::SelectMessageUser, Any, this, &Replies::messageUsersListed, Takes::OwnSuccesses);
    table.add(common::UpdateMessageFolder, Any, this, &Replies::messageFolderUpdated);
    // A move of an own message has a row of its own because its handler changes only where the
    // message lies. For UpdateMessageUser there is one row, and messageUserUpdated picks out the
    // moves by the minor code.
    table.add(common::UpdateMessage, common::MoveMessage, this, &Replies::messageMoved);
    table.add(common::UpdateMessage, Any, this, &Replies::messageUpdated);
    table.add(common::UpdateMessageUser, Any, this, &Replies::messageUserUpdated);
}

void MessageBrowserReplies::showInformation(const QString& text)
{
    MessageBox::information(&m_window, QCoreApplication::applicationName(), text);
}

void MessageBrowserReplies::messageFolderDeleted(const BusReply&,
                                                 const zarv::data::DeleteMessageFolderRequest& request,
                                                 const zarv::data::DeleteMessageFolderReply&,
                                                 const ReplyVerdict& verdict)
{
    // The list drops the folder's messages together with the folder, so no row is left that
    // belongs to a folder the tree no longer has.
    if (verdict.accepted()) {
        m_panes.folders->removeMessageFolderItem(request.message_folder_id());
        m_panes.messages->removeMessageFolderMessageItems(request.message_folder_id());
        m_modes.enter(MessageBrowserModes::MessageFolderDeleted);
    } else if (IsForeignKeyViolation(verdict)) {
        showInformation(messagebrowser::Tr("CannotDeleteNonEmptyMessageFolder"));
    }
}

void MessageBrowserReplies::messageDeleted(const BusReply&,
                                           const zarv::data::DeleteMessageRequest& request,
                                           const zarv::data::DeleteMessageReply&,
                                           const ReplyVerdict& verdict)
{
    if (verdict.accepted()) {
        m_panes.messages->removeMessageItem(request.message_id());
        m_modes.enter(MessageBrowserModes::MessageDeleted);
    } else if (IsForeignKeyViolation(verdict)) {
        showInformation(messagebrowser::Tr("CannotDeleteReferencedMessage"));
    }
}

void MessageBrowserReplies::messageUserDeleted(const BusReply&,
                                               const zarv::data::DeleteMessageUserRequest& request,
                                               const zarv::data::DeleteMessageUserReply&,
                                               const ReplyVerdict& verdict)
{
    if (verdict.accepted()) {
        // Another user's recipient row (an addressee removed in an editor)
        // leaves the author's message listed, and so does the user's own
        // recipient row of a message she addressed to herself.
        const QTreeWidgetItem* row = m_panes.messages->findMessageItem(request.message_user_message_id());
        // The request must name the user herself as the recipient. When the message is listed, the
        // row's saved record must also be the received copy; when it is not, there is no record to
        // ask and the user id decides alone. The test for a missing row comes first, so MessageOf
        // is not called with null.
        if (request.message_user_user_id() == LoggedOnUser().user_id()
            && (!row || IsReceived(MessageOf(row, recorditems::SavedMessageRole)))) {
            m_panes.messages->removeMessageItem(request.message_user_message_id());
            m_modes.enter(MessageBrowserModes::MessageDeleted);
        }
    } else if (IsForeignKeyViolation(verdict)) {
        showInformation(messagebrowser::Tr("CannotDeleteReferencedMessage"));
    }
}

void MessageBrowserReplies::messageFolderInserted(const BusReply&,
                                                  const zarv::data::InsertMessageFolderRequest& request,
                                                  const zarv::data::InsertMessageFolderReply& reply)
{
    zarv::data::MessageFolder folder = request.message_folder();
    // The request was made before the folder had an id, so the id comes from the reply. Without it
    // findFolderItem could not match the new item when a later update or delete names the folder.
    folder.set_message_folder_id(reply.message_folder_id());
    m_panes.folders->addMessageFolderItem(folder);
}

void MessageBrowserReplies::messageInserted(const BusReply& bus,
                                            const zarv::data::InsertMessageRequest& request,
                                            const zarv::data::InsertMessageReply& reply)
{
    zarv::data::Message message = request.message();
    // The new id has to be in the record before it is listed or sent to the editor: later replies
    // find the row by this id, and the editor receives this same copy.
    message.set_message_id(reply.message_id());
    // A reply or forward made in a reader is filed in the folder of the
    // message it answers, which this list may not show.
    if (m_panes.messages->showsMessageFolder(MessageReader(message).folderId())) {
        m_panes.messages->addMessageItem(message);
    }
    // The reply reaches other browsers too, and without this test each of them would open an
    // editor. The editor opens even when the list does not show the message's folder.
    if (bus.sentHere) {
        zarv::data::OpenMessageRequest open;
        *open.mutable_message() = message;
        Send(m_window, common::OpenMessageEditorView, common::Untagged, open);
    }
}

void MessageBrowserReplies::messageFoldersListed(const BusReply&, const zarv::data::SelectMessageFolderReply& reply)
{
    for (const zarv::data::MessageFolder& folder : reply.message_folder()) {
        m_panes.folders->addMessageFolderItem(folder);
    }
}

void MessageBrowserReplies::messagesListed(const BusReply&, const zarv::data::SelectMessageReply& reply)
{
    // The rows' lookups end by one deadline, the listing's when it has one.
    const ActionDeadline rowLookups;
    for (const zarv::data::Message& message : reply.message()) {
        m_panes.messages->addMessageItem(message);
    }
    // Called once after the loop, so that the View Permissions setting also covers the rows just
    // added.
    m_showPermissions();
}

void MessageBrowserReplies::messageUsersListed(const BusReply&, const zarv::data::SelectMessageUserReply& reply)
{
    // The rows' lookups end by one deadline, the listing's when it has one.
    const ActionDeadline rowLookups;
    for (const zarv::data::Message& message : reply.message()) {
        m_panes.messages->addMessageItem(message);
    }
}

void MessageBrowserReplies::messageFolderUpdated(const BusReply&,
                                                 const zarv::data::UpdateMessageFolderRequest& request,
                                                 const zarv::data::UpdateMessageFolderReply&)
{
    m_panes.folders->updateMessageFolderItem(request.message_folder());
}

// Works out the mode from what the list still holds as modified. With no modified row it is
// MessagesSaved. Otherwise MessageModified is entered first, and MessageSaved, its child, on top
// when the current row is not itself modified. For example, with rows A and B modified and A just
// saved and current, both modes are entered in that order; with B current, it stays at
// MessageModified.
void MessageBrowserReplies::setModeFromList()
{
    const MessageBrowserMainPaneTreeWidget* list = m_panes.messages;
    if (!list->isMessageModified()) {
        m_modes.enter(MessageBrowserModes::MessagesSaved);
        return;
    }
    m_modes.enter(MessageBrowserModes::MessageModified);
    const QTreeWidgetItem* current = list->currentItem();
    if (current && list->getTopLevelItem(current) && !list->isMessageModified(current)) {
        m_modes.enter(MessageBrowserModes::MessageSaved);
    }
}

void MessageBrowserReplies::messageUpdated(const BusReply&,
                                           const zarv::data::UpdateMessageRequest& request,
                                           const zarv::data::UpdateMessageReply&)
{
    utils::WaitCursor waitCursor(true);
    // The list takes the saved record before the mode is worked out, because setModeFromList asks
    // the list which rows are still modified.
    m_panes.messages->updateMessageItem(request.message());
    m_panes.chain->showPage(FirstPage(m_viewer.messageChainBuild(request.message(), false, false, false, false)));
    setModeFromList();
}

std::optional<zarv::data::Message>
MessageBrowserReplies::movedMessage(const BusReply& bus, const zarv::data::Message& request, bool received) const
{
    std::optional<zarv::data::Message> moved;
    const std::optional<zarv::data::Message>& dragged = m_messages.draggedMessage();
    // A listed row is preferred to the dragged record. The dragged one is used only in the browser
    // that sent the move and only when the ids match, since a second drag may have replaced it
    // before the reply to the first arrives.
    if (const QTreeWidgetItem* row = m_panes.messages->findMessageItem(request.message_id())) {
        moved = MessageOf(row, recorditems::SavedMessageRole);
    } else if (bus.sentHere && dragged && dragged->message_id() == request.message_id()) {
        moved = dragged;
    }
    // A message that the user addressed to herself is her own and received:
    // moving one copy leaves the other where it lies.
    if (moved && IsReceived(*moved) != received) {
        return std::nullopt;
    }
    return moved;
}

void MessageBrowserReplies::messageMoved(const BusReply& bus,
                                         const zarv::data::UpdateMessageRequest& request,
                                         const zarv::data::UpdateMessageReply&)
{
    if (auto moved = movedMessage(bus, request.message(), false)) {
        moveRow(*moved, request.message().message_folder_id());
    }
}

// Takes the record by value, because the new folder is written into it while the row keeps its old
// record until the last step.
void MessageBrowserReplies::moveRow(zarv::data::Message moved, int messageFolderId)
{
    MessageWriter(moved).setFolderId(messageFolderId);
    MessageBrowserMainPaneTreeWidget* list = m_panes.messages;
    const QTreeWidgetItem* row = list->findMessageItem(moved.message_id());
    // The ticked bits are read before the question is put. After it the row is not used again:
    // chosen, edited and saved hold all that the save needs.
    const int chosen = MessageBrowserMainPaneTreeWidget::chosenPermissions(row);
    zarv::data::Message edited;
    zarv::data::Message saved;
    // The question is asked only when the row is about to leave the list with unsaved ticks; where
    // the new folder is shown too, the row stays and so can its ticks. The tests run from left to
    // right, and isMessageModified fills edited and saved, which the question and the save then
    // use.
    if (row && !list->showsMessageFolder(messageFolderId) && list->isMessageModified(row, edited, saved)
        && AskSavePermissions(&m_window, {QString::fromStdString(edited.message_subject())})) {
        // Only the ticked bits, put onto the message as the server holds it
        // after the answer: it lies in its new folder there already, and what
        // another session changed in it stays.
        const ChangeNotDone notSaved = messagebrowser::ChangeText(
            "MessagePermissionsNotSaved", "MessagePermissionsMayNotBeSaved", edited.message_subject());
        ActionDeadline writing;
        // The callback agrees to whatever fields it is given, so the user, who has just said Yes,
        // is not asked again from here.
        const MessageUpdate update = WriteMessageChange(writing, saved, edited, MessageChoice{false, false, chosen},
                                                        [](const std::vector<MessageField>&) { return true; });
        // There are three outcomes. With changes, the request is sent. With a request but no
        // changes, there is nothing to send and nothing is said. With no request, the save could
        // not be prepared, and the status bar says why.
        if (update.changes) {
            messagebrowser::SendChange(m_window, common::UpdateMessage, common::Untagged, *update.request, notSaved);
        } else if (!update.request) {
            // For a message that is gone the first text is left empty, since the deletion text is
            // built from the message and stands alone. Other failures pair the text for a refused
            // save with the reason.
            m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar,
                                 update.now.gone() ? QString() : notSaved.refused,
                                 update.now.gone() ? MessageDeletedText(edited) : update.now.failureText());
        }
    }
    // Runs whatever the user answered and however the save went, because the server has already
    // made the move. It comes last, as the checks above need the row where it was.
    m_panes.messages->moveMessageItem(moved);
}

void MessageBrowserReplies::messageUserUpdated(const BusReply& bus,
                                               const zarv::data::UpdateMessageUserRequest& request,
                                               const zarv::data::UpdateMessageUserReply&)
{
    // Updates of a recipient row that are not moves change nothing here. The moves take their
    // folder from the recipient's field, not from the message's own folder field that messageMoved
    // reads.
    if (bus.minorOpcode != common::MoveMessage) {
        return;
    }
    if (auto moved = movedMessage(bus, request.message(), true)) {
        moveRow(*moved, request.message().message_user_message_folder_id());
    }
}
