#pragma once

#include "library/gui/framework/replytable.h"
#include "product/client/view/messages/browser/messagebrowsersupport.h"

#include "deletemessagefolderreply3.pb.h"
#include "deletemessagefolderrequest3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertmessagefolderreply3.pb.h"
#include "insertmessagefolderrequest3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "message3.pb.h"
#include "selectmessagefolderreply3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "updatemessagefolderreply3.pb.h"
#include "updatemessagefolderrequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserreply3.pb.h"
#include "updatemessageuserrequest3.pb.h"

#include <QString>

#include <functional>
#include <optional>

class AbstractViewWindow;
class MessageBrowserMessages;
class MessageBrowserModes;
class MessageViewer;

// How a message browser follows the replies to the message requests of every
// window, its own, other browsers', the editors' and the readers': the
// listings fill only the browser that asked, every change of a folder or a
// message reaches every browser's tree and list, and the editor of a new
// message is opened by the browser that created it. A change that the
// browser's own request failed to make is told by the code that sent it.
class MessageBrowserReplies
{
public:
    // Shows or hides the permission rows of the listed messages as the
    // window's View Permissions says.
    using PermissionsView = std::function<void()>;

    // The viewer renders the chain of a message that an update changed; the
    // messages know the record that this browser's last move dragged.
    MessageBrowserReplies(AbstractViewWindow& window,
                          MessageBrowserModes& modes,
                          const MessageViewer& viewer,
                          const MessageBrowserPanes& panes,
                          const MessageBrowserMessages& messages,
                          PermissionsView showPermissions);

    // One row per pair of codes the browser handles.
    void addRows(ReplyTable& table);

private:
    void messageFolderDeleted(const BusReply& bus,
                              const zarv::data::DeleteMessageFolderRequest& request,
                              const zarv::data::DeleteMessageFolderReply& reply,
                              const ReplyVerdict& verdict);
    void messageDeleted(const BusReply& bus,
                        const zarv::data::DeleteMessageRequest& request,
                        const zarv::data::DeleteMessageReply& reply,
                        const ReplyVerdict& verdict);
    void messageUserDeleted(const BusReply& bus,
                            const zarv::data::DeleteMessageUserRequest& request,
                            const zarv::data::DeleteMessageUserReply& reply,
                            const ReplyVerdict& verdict);
    void messageFolderInserted(const BusReply& bus,
                               const zarv::data::InsertMessageFolderRequest& request,
                               const zarv::data::InsertMessageFolderReply& reply);
    void messageInserted(const BusReply& bus,
                         const zarv::data::InsertMessageRequest& request,
                         const zarv::data::InsertMessageReply& reply);
    void messageFoldersListed(const BusReply& bus, const zarv::data::SelectMessageFolderReply& reply);
    void messagesListed(const BusReply& bus, const zarv::data::SelectMessageReply& reply);
    void messageUsersListed(const BusReply& bus, const zarv::data::SelectMessageUserReply& reply);
    void messageFolderUpdated(const BusReply& bus,
                              const zarv::data::UpdateMessageFolderRequest& request,
                              const zarv::data::UpdateMessageFolderReply& reply);
    void messageUpdated(const BusReply& bus,
                        const zarv::data::UpdateMessageRequest& request,
                        const zarv::data::UpdateMessageReply& reply);
    void messageMoved(const BusReply& bus,
                      const zarv::data::UpdateMessageRequest& request,
                      const zarv::data::UpdateMessageReply& reply);
    void messageUserUpdated(const BusReply& bus,
                            const zarv::data::UpdateMessageUserRequest& request,
                            const zarv::data::UpdateMessageUserReply& reply);
    // The full record that a move reply applies to: the listed row, else the
    // dragged record in the sending browser; nothing when that record is not
    // the received (or own) copy that the move names.
    std::optional<zarv::data::Message>
    movedMessage(const BusReply& bus, const zarv::data::Message& request, bool received) const;
    // Moves the row of the message as the list shows it: kept where the list
    // shows its new folder, else removed, after the user was asked whether
    // to save the permissions ticked in it and not saved.
    void moveRow(zarv::data::Message moved, int messageFolderId);
    void setModeFromList();
    void showInformation(const QString& text);

    AbstractViewWindow& m_window;
    MessageBrowserModes& m_modes;
    const MessageViewer& m_viewer;
    const MessageBrowserPanes m_panes;
    const MessageBrowserMessages& m_messages;
    const PermissionsView m_showPermissions;
};
