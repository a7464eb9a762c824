/*
 * Creates, renames and deletes message folders on the server after asking the user in a dialog.
 * Renaming reads the folder first, while deleting reads it only after certain refusals, to learn
 * whether another session has deleted it. When a read finds the folder gone, both drop it from the
 * panes in the same way and say so on the status bar. The panes, the window and the modes are
 * shared with the rest of the browser and held by the caller.
 */
#include "product/client/view/messages/browser/messagebrowserfolders.h"

#include "library/common/clock.h"
#include "library/core/lib/registry.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/inputdialog.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowsermodes.h"
#include "product/client/view/messages/browser/messagebrowsersidepanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowsersupport.h"

#include "deletemessagefolderrequest3.pb.h"
#include "insertmessagefolderrequest3.pb.h"
#include "selectmessagefolderreply3.pb.h"
#include "selectmessagefolderrequest3.pb.h"
#include "updatemessagefolderrequest3.pb.h"

#include <QIcon>
#include <QLineEdit>

#include <string>

using messagebrowser::ChangeText;
using messagebrowser::MayHaveMetADeletion;
using messagebrowser::SendChange;

namespace {

const QString DeleteMessageFolderIcon = QStringLiteral(":icons/32x32/message-folder-delete.png");

}  // namespace

MessageBrowserFolders::MessageBrowserFolders(AbstractViewWindow& window,
                                             MessageBrowserModes& modes,
                                             const MessageBrowserPanes& panes)
    : m_window(window)
    , m_modes(modes)
    , m_panes(panes)
{}

void MessageBrowserFolders::newMessageFolder(int messageFolderParentId)
{
    bool accepted = false;
    const QString name =
        InputDialog::getText(&m_window, messagebrowser::Tr("NewMessageFolderInputDialog"),
                             messagebrowser::Tr("MessageFolderName"), QLineEdit::Normal, QString(), &accepted);
    // An empty name is treated like a cancelled dialog: nothing is sent and nothing is told.
    if (!accepted || name.isEmpty()) {
        return;
    }
    zarv::data::InsertMessageFolderRequest request;
    // The folder, and the descriptor below, are parts of the request, so what is set through these
    // pointers is sent with it. They are valid only as long as the request is.
    zarv::data::MessageFolder* folder = request.mutable_message_folder();
    folder->set_message_folder_user_id(LoggedOnUser().user_id());
    folder->set_message_folder_parent_id(messageFolderParentId);
    folder->set_message_folder_name(name.toStdString());
    folder->set_message_folder_description(std::string());
    folder->set_message_folder_properties(0);
    // Universal time keeps the stored date independent of the time zone the client runs in.
    folder->set_message_folder_creation_date(DbTimestamp(common::Clock::universalTime()).toDbString());
    zarv::data::SecurityDescriptor* descriptor = folder->mutable_message_folder_security_descriptor();
    descriptor->set_active(1);
    descriptor->set_active_region(std::string());
    descriptor->set_active_from("00:00:00");
    descriptor->set_active_to("00:00:00");
    descriptor->set_audits(0);
    descriptor->set_password(std::string());
    descriptor->set_permissions(0);
    descriptor->set_session_duration(0);
    descriptor->set_expiration_date(DbTimestamp::m_MaxTimestamp);
    descriptor->set_expiration_action(0);
    // The texts for a failure are built beforehand from the name just typed, since a folder that
    // was not created has no other record to take it from.
    SendChange(m_window, common::InsertMessageFolder, common::Untagged, request,
               ChangeText("MessageFolderNotCreated", "MessageFolderMayNotBeCreated", folder->message_folder_name()));
}

void MessageBrowserFolders::editMessageFolder(const zarv::data::MessageFolder& messageFolder)
{
    bool accepted = false;
    const QString name = InputDialog::getText(&m_window, messagebrowser::Tr("EditMessageFolderInputDialog"),
                                              messagebrowser::Tr("MessageFolderName"), QLineEdit::Normal,
                                              QString::fromStdString(messageFolder.message_folder_name()), &accepted);
    if (!accepted || name.isEmpty()) {
        return;
    }
    // The dialog has closed by now, so the time the user spent typing does not count against the
    // deadline started below.
    const int messageFolderId = messageFolder.message_folder_id();
    const ChangeNotDone notRenamed =
        ChangeText("MessageFolderNotRenamed", "MessageFolderMayNotBeRenamed", messageFolder.message_folder_name());
    // The name goes onto the folder as the server holds it now: the read and
    // the rename end by one deadline.
    const ActionDeadline renaming;
    const auto now = folderNow(messageFolderId);
    if (!now) {
        // Only a read that found no folder drops it from the panes. After any other failure the
        // folder may still exist, so the panes stay as they are and the failure alone is told.
        if (now.gone()) {
            // Nothing is left to rename, nor to show.
            dropFolder(messageFolderId);
        }
        m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, notRenamed.refused,
                             now.failureText(messagebrowser::Tr("MessageFolderDeletedElsewhere")));
        return;
    }
    // The typed name is compared with the name just read, not with the listed one. If the list
    // shows Inbox, another session has renamed the folder to Work and the user types Work, no
    // request is sent and the tree item is brought up to date from the read record.
    if (now->message_folder_name() == name.toStdString()) {
        // The server holds this name already: the tree shows it so.
        m_panes.folders->updateMessageFolderItem(*now);
        return;
    }
    // Only the id and the new name are set. The record that was read is not sent back, so the
    // request carries no copy of the folder's other fields.
    zarv::data::UpdateMessageFolderRequest request;
    request.mutable_message_folder()->set_message_folder_id(messageFolderId);
    request.mutable_message_folder()->set_message_folder_name(name.toStdString());
    SendChange(m_window, common::UpdateMessageFolder, common::Untagged, request, notRenamed);
}

void MessageBrowserFolders::deleteMessageFolder(const zarv::data::MessageFolder& messageFolder)
{
    MessageBox box(MessageBox::Question, messagebrowser::Tr("DeleteMessageFolderDialogTitle"),
                   messagebrowser::Tr("DeleteMessageFolderDialogText"), MessageBox::Ok | MessageBox::Cancel, &m_window);
    box.setWindowIcon(QIcon(DeleteMessageFolderIcon));
    box.setInformativeText(QString::fromStdString(messageFolder.message_folder_name()));
    // Cancel is the default button, so pressing Enter by habit does not delete the folder.
    box.setDefaultButton(MessageBox::Cancel);
    if (box.exec() != MessageBox::Ok) {
        return;
    }
    const int messageFolderId = messageFolder.message_folder_id();
    // The delete and the read that a refusal of it makes end by one deadline.
    const ActionDeadline deleting;
    zarv::data::DeleteMessageFolderRequest request;
    request.set_message_folder_id(messageFolderId);
    // A folder that is not empty is refused with a box of its own, which
    // every browser shows; any other failure is told here.
    const ChangeNotDone notDeleted =
        ChangeText("MessageFolderNotDeleted", "MessageFolderMayNotBeDeleted", messageFolder.message_folder_name());
    // TellLater leaves the telling to this method, because the right words for a refusal are known
    // only after the folder has been read again.
    const ReplyVerdict verdict = SendChange(m_window, common::DeleteMessageFolder, common::Untagged, request,
                                            notDeleted, AbstractMainWindow::NotDone::TellLater);
    // An accepted delete ends here without touching the panes in this method. The foreign key case
    // must be sorted out before the checks below, or the user would be told of the same refusal
    // twice.
    if (verdict.accepted() || verdict.sqlc() == common::ForeignKeyViolation) {
        return;
    }
    // The server refuses the delete of a folder that another session deleted
    // in its own words (nothing deleted): the folder is read to tell which.
    if (MayHaveMetADeletion(verdict)) {
        // If this read fails, the folder does not count as gone: it stays in the panes and the
        // refusal of the delete is told below.
        if (folderNow(messageFolderId).gone()) {
            dropFolder(messageFolderId);
            m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, QString(),
                                 messagebrowser::Tr("MessageFolderDeletedElsewhere"));
            return;
        }
    }
    // Reached when the folder still exists, when the read could not tell, or when the refusal did
    // not hint at a deletion. The text comes from the verdict on the delete, not from the later
    // read.
    m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, notDeleted.textFor(verdict),
                         ReplyFailureText(verdict));
}

// Reads one folder by its id, and the record in the reply is matched against that id. Callers must
// tell three outcomes apart: the folder as held now, a folder that is gone, and a read that failed
// and proves nothing about the folder.
OneRecord<zarv::data::MessageFolder> MessageBrowserFolders::folderNow(int messageFolderId)
{
    zarv::data::SelectMessageFolderRequest read;
    read.set_message_folder_id(messageFolderId);
    return OneRecord<zarv::data::MessageFolder>::ReadId(
        ServerCall(common::SelectMessageFolder).call<zarv::data::SelectMessageFolderReply>(read),
        &zarv::data::SelectMessageFolderReply::message_folder, &IdIs<&zarv::data::MessageFolder::message_folder_id>,
        messageFolderId);
}

// Changes the panes only and sends nothing. Renaming and deleting call it after a read has
// reported the folder gone; calling it on a mere failure would hide a folder that still exists.
// The folder's messages leave the message pane too, as they would otherwise stay listed under a
// folder no longer in the tree. The mode is entered last, when both panes have already let go of
// the folder.
void MessageBrowserFolders::dropFolder(int messageFolderId)
{
    m_panes.folders->removeMessageFolderItem(messageFolderId);
    m_panes.messages->removeMessageFolderMessageItems(messageFolderId);
    m_modes.enter(MessageBrowserModes::MessageFolderDeleted);
}
