#include "product/client/view/messages/browser/messagebrowserreplies.h"

#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/recorditems.h"
#include "library/core/lib/registry.h"
#include "library/core/proxy/messagereader.h"
#include "library/core/proxy/messagewriter.h"
#include "library/gui/framework/waitcursor.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/browser/messagebrowserview.h"

#include "deletemessagefolderrequest3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertmessagefolderrequest3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "openmessagerequest3.pb.h"
#include "updatemessagefolderrequest3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserrequest3.pb.h"

#include <QAction>
#include <QCoreApplication>

namespace {

bool IsReceived(const zarv::data::Message& message)
{
    return message.message_user_is_recipient();
}

bool IsForeignKeyViolation(const ReplyVerdict& verdict)
{
    return !verdict.accepted() && verdict.sqlc() == common::ForeignKeyViolation;
}

}  // namespace

MessageBrowserReplies::MessageBrowserReplies(MessageBrowserView& window)
    : m_window(window)
{}

void MessageBrowserReplies::addRows(ReplyTable& table)
{
    using Replies = MessageBrowserReplies;
    using Takes = ReplyTable::Takes;
    constexpr common::Opcode Any = ReplyTable::AnyMinor;
    table.add(common::DeleteMessageFolder, Any, this, &Replies::handleDeleteMessageFolder);
    table.add(common::DeleteMessage, Any, this, &Replies::handleDeleteMessage);
    table.add(common::DeleteMessageUser, Any, this, &Replies::handleDeleteMessageUser);
    table.add(common::InsertMessageFolder, Any, this, &Replies::handleInsertMessageFolder);
    table.add(common::InsertMessage, Any, this, &Replies::handleInsertMessage);
    table.add(common::SelectMessageFolder, Any, this, &Replies::handleSelectMessageFolder, Takes::OwnSuccesses);
    table.add(common::SelectMessage, Any, this, &Replies::handleSelectMessage, Takes::OwnSuccesses);
    table.add(common::SelectMessageUser, Any, this, &Replies::handleSelectMessageUser, Takes::OwnSuccesses);
    table.add(common::UpdateMessageFolder, Any, this, &Replies::handleUpdateMessageFolder);
    table.add(common::UpdateMessage, common::MoveMessage, this, &Replies::handleMoveMessage);
    table.add(common::UpdateMessage, Any, this, &Replies::handleUpdateMessage);
    table.add(common::UpdateMessageUser, Any, this, &Replies::handleUpdateMessageUser);
}

void MessageBrowserReplies::showInformation(const QString& text)
{
    MessageBox::information(&m_window, QCoreApplication::applicationName(), text);
}

void MessageBrowserReplies::handleDeleteMessageFolder(const BusReply& bus,
                                                      const zarv::data::DeleteMessageFolderRequest& request,
                                                      const zarv::data::DeleteMessageFolderReply&,
                                                      const ReplyVerdict& verdict)
{
    if (verdict.accepted()) {
        emit m_window.removeMessageFolderItem(request.message_folder_id());
        emit m_window.removeMessageFolderMessageItems(request.message_folder_id());
        m_window.setMode(m_window.modeId(MessageBrowserView::ModeMessageFolderDeleted));
    } else if (IsForeignKeyViolation(verdict)) {
        showInformation(MessageBrowserView::tr("CannotDeleteNonEmptyMessageFolder"));
    } else {
        m_window.reportFailedReply(bus, verdict);
    }
}

void MessageBrowserReplies::handleDeleteMessage(const BusReply& bus,
                                                const zarv::data::DeleteMessageRequest& request,
                                                const zarv::data::DeleteMessageReply&,
                                                const ReplyVerdict& verdict)
{
    if (verdict.accepted()) {
        emit m_window.removeMessageItem(request.message_id());
        m_window.setMode(m_window.modeId(MessageBrowserView::ModeMessageDeleted));
    } else if (IsForeignKeyViolation(verdict)) {
        showInformation(MessageBrowserView::tr("CannotDeleteReferencedMessage"));
    } else {
        m_window.reportFailedReply(bus, verdict);
    }
}

void MessageBrowserReplies::handleDeleteMessageUser(const BusReply& bus,
                                                    const zarv::data::DeleteMessageUserRequest& request,
                                                    const zarv::data::DeleteMessageUserReply&,
                                                    const ReplyVerdict& verdict)
{
    if (verdict.accepted()) {
        // Another user's recipient row (an addressee removed in an editor)
        // leaves the author's message listed, and so does the user's own
        // recipient row of a message she addressed to herself.
        const QTreeWidgetItem* row = m_window.mainPane()->findMessageItem(request.message_user_message_id());
        if (request.message_user_user_id() == LoggedOnUser().user_id()
            && (!row || IsReceived(MessageOf(row, recorditems::SavedMessageRole)))) {
            emit m_window.removeMessageItem(request.message_user_message_id());
            m_window.setMode(m_window.modeId(MessageBrowserView::ModeMessageDeleted));
        }
    } else if (IsForeignKeyViolation(verdict)) {
        showInformation(MessageBrowserView::tr("CannotDeleteReferencedMessage"));
    } else {
        m_window.reportFailedReply(bus, verdict);
    }
}

void MessageBrowserReplies::handleInsertMessageFolder(const BusReply&,
                                                      const zarv::data::InsertMessageFolderRequest& request,
                                                      const zarv::data::InsertMessageFolderReply& reply)
{
    zarv::data::MessageFolder folder = request.message_folder();
    folder.set_message_folder_id(reply.message_folder_id());
    emit m_window.addMessageFolderItem(folder);
}

void MessageBrowserReplies::handleInsertMessage(const BusReply& bus,
                                                const zarv::data::InsertMessageRequest& request,
                                                const zarv::data::InsertMessageReply& reply)
{
    zarv::data::Message message = request.message();
    message.set_message_id(reply.message_id());
    // A reply or forward made in a reader is filed in the folder of the
    // message it answers, which this list may not show.
    if (m_window.mainPane()->showsMessageFolder(MessageReader(message).folderId())) {
        emit m_window.addMessageItem(message);
    }
    if (bus.sentHere) {
        zarv::data::OpenMessageRequest open;
        *open.mutable_message() = message;
        m_window.send(common::OpenMessageEditorView, common::Untagged, open);
    }
}

void MessageBrowserReplies::handleSelectMessageFolder(const BusReply&,
                                                      const zarv::data::SelectMessageFolderReply& reply)
{
    for (const zarv::data::MessageFolder& folder : reply.message_folder()) {
        emit m_window.addMessageFolderItem(folder);
    }
}

void MessageBrowserReplies::handleSelectMessage(const BusReply&, const zarv::data::SelectMessageReply& reply)
{
    for (const zarv::data::Message& message : reply.message()) {
        emit m_window.addMessageItem(message);
    }
    m_window.viewPermissionsToggled(m_window.m_viewPermissionsAction->isChecked());
}

void MessageBrowserReplies::handleSelectMessageUser(const BusReply&, const zarv::data::SelectMessageUserReply& reply)
{
    for (const zarv::data::Message& message : reply.message()) {
        emit m_window.addMessageItem(message);
    }
}

void MessageBrowserReplies::handleUpdateMessageFolder(const BusReply&,
                                                      const zarv::data::UpdateMessageFolderRequest& request,
                                                      const zarv::data::UpdateMessageFolderReply&)
{
    emit m_window.updateMessageFolderItem(request.message_folder());
}

void MessageBrowserReplies::setModeFromList()
{
    const MessageBrowserMainPaneTreeWidget* list = m_window.mainPane();
    if (!list->isMessageModified()) {
        m_window.setMode(m_window.modeId(MessageBrowserView::ModeMessagesSaved));
        return;
    }
    m_window.setMode(m_window.modeId(MessageBrowserView::ModeMessageModified));
    const QTreeWidgetItem* current = list->currentItem();
    if (current && list->getTopLevelItem(current) && !list->isMessageModified(current)) {
        m_window.setMode(m_window.modeId(MessageBrowserView::ModeMessageSaved));
    }
}

void MessageBrowserReplies::handleUpdateMessage(const BusReply&,
                                                const zarv::data::UpdateMessageRequest& request,
                                                const zarv::data::UpdateMessageReply&)
{
    utils::WaitCursor waitCursor(true);
    emit m_window.updateMessageItem(request.message());
    const auto [whole, parents] = m_window.getMessageChain(request.message(), false, false, false, false);
    m_window.chainReader()->clear();
    m_window.chainReader()->setHtml(whole);
    setModeFromList();
}

std::optional<zarv::data::Message>
MessageBrowserReplies::movedMessage(const BusReply& bus, const zarv::data::Message& request, bool received) const
{
    std::optional<zarv::data::Message> moved;
    const std::optional<zarv::data::Message>& dragged = m_window.m_messages.draggedMessage();
    if (const QTreeWidgetItem* row = m_window.mainPane()->findMessageItem(request.message_id())) {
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

void MessageBrowserReplies::handleMoveMessage(const BusReply& bus,
                                              const zarv::data::UpdateMessageRequest& request,
                                              const zarv::data::UpdateMessageReply&)
{
    if (auto moved = movedMessage(bus, request.message(), false)) {
        MessageWriter(*moved).setFolderId(request.message().message_folder_id());
        emit m_window.moveMessageItem(*moved);
    }
}

void MessageBrowserReplies::handleUpdateMessageUser(const BusReply& bus,
                                                    const zarv::data::UpdateMessageUserRequest& request,
                                                    const zarv::data::UpdateMessageUserReply&)
{
    if (bus.minorOpcode != common::MoveMessage) {
        return;
    }
    if (auto moved = movedMessage(bus, request.message(), true)) {
        MessageWriter(*moved).setFolderId(request.message().message_user_message_folder_id());
        emit m_window.moveMessageItem(*moved);
    }
}
