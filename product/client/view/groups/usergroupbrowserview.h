#pragma once

#include "library/gui/framework/abstractbrowserview.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/groups/usergroupmainpanelistwidget.h"
#include "library/gui/groups/usergroupsidepanetreewidget.h"

#include "deleteusergroupreply3.pb.h"
#include "deleteusergrouprequest3.pb.h"
#include "deleteusergroupuserreply3.pb.h"
#include "deleteusergroupuserrequest3.pb.h"
#include "insertusergroupreply3.pb.h"
#include "insertusergrouprequest3.pb.h"
#include "insertusergroupuserreply3.pb.h"
#include "insertusergroupuserrequest3.pb.h"
#include "updateusergroupreply3.pb.h"
#include "updateusergrouprequest3.pb.h"
#include "user3.pb.h"
#include "usergroup3.pb.h"

#include <QList>

#include <optional>
#include <vector>

class ChangeBatch;
class QAction;
class QListWidgetItem;
class QMenu;

namespace google::protobuf {
class MessageLite;
}  // namespace google::protobuf

namespace usergroupbrowserview {

// The members of the group, in reply order, never the logged-on user; one
// synchronous request. A request that failed gives no list, only the failure.
ServerResult<QList<zarv::data::User>> GetGroupUsers(const zarv::data::UserGroup& userGroup);

}  // namespace usergroupbrowserview

// "My Groups": the logged-on user's personal user groups on the left, the
// members of the selected group on the right. The user creates, renames and
// deletes groups and adds and removes members; every change goes to the
// server over the bus, and the panes change only when a reply reports
// success, so that every open browser stays in step: a group change shows in
// every browser, a member change only in those that show that group.
//
// The modes, the selection and the member list agree: members are listed
// only for the selected group, whose actions then work, and Remove User
// follows the selection of a member. When a deletion takes the selected group
// away, the group that the tree selects in its place is listed, or, with none
// selected, the list is empty.
//
// Each action sends its changes as one batch (ChangeBatch): they share one
// deadline, so a server that stops answering holds the user once, and what
// was not done is said once, in one box, by the browser that sent it, every
// change named: refused, or, when no reply came, as one that may not have
// been done. A refusal is said in words where it tells what happened (a name
// that is taken, a user who is a member already). A change of a group puts
// only what the user changed onto the group as the server holds it now, read
// when the change is sent, never the copy listed here. A group that another
// client deleted leaves the tree of every browser of this client when a
// change finds it gone (userGroupGone, which the manager hands to them all).
// A member list that cannot be read is said on the status bar, and no
// members are picked without it.
class UserGroupBrowserView : public AbstractBrowserView<UserGroupMainPaneListWidget, UserGroupSidePaneTreeWidget>
{
    Q_OBJECT

public:
    explicit UserGroupBrowserView(QWidget* parent);
    ~UserGroupBrowserView() override;

signals:
    void addUserGroupItem(const zarv::data::UserGroup& userGroup);
    void removeUserGroupItem(int userGroupId);
    void updateUserGroup(const zarv::data::UserGroup& userGroup);
    void addUserItem(const zarv::data::User& user);
    void removeUserItem(int userId);
    // A change found the group gone from the server: every browser drops it.
    void userGroupGone(int userGroupId);

public slots:
    void newUserGroup();
    void newUser(const zarv::data::UserGroup& userGroup);
    void editUserGroup(const zarv::data::UserGroup& userGroup);
    void deleteUserGroup(int userGroupId);
    void deleteUser(int userId);
    void userGroupNotInserted();
    void userGroupNotSelected();
    void userGroupSelected(const zarv::data::UserGroup& userGroup);
    void userNotInserted();
    void userNotSelected();
    void userSelected(QListWidgetItem* item);
    // Takes the group out of the tree; the selection, the modes and the
    // member list follow what the tree then shows. Nothing when it is not
    // listed.
    void dropUserGroup(int userGroupId);

protected slots:
    void enterMode(int mode) override;
    void leaveMode(int mode) override;

private:
    void initializeMode();
    void initializeWindow();
    void initializePanes();
    void initializeMenus();
    void initializeStandardToolBar();
    void initializeDefaultSelection();

    // What became of a change sent in a batch.
    enum class Sent
    {
        Done,
        NotDone,
        // Refused because its group no longer exists; the group has left the
        // tree.
        UserGroupGone
    };

    // Sends one change of the action's batch, of the group of the id (0 for
    // a new group), over the bus; its reply has been handled when it
    // returns. Nothing is sent once the server fell silent. A change not done
    // is kept in the batch as `what` says it, with why: in words where the
    // refusal tells, else in the shared texts. The removal of the member
    // `removedUserId` that another session removed is told so instead.
    Sent sendChange(ChangeBatch& batch,
                    common::Opcode majorOpcode,
                    int userGroupId,
                    const google::protobuf::MessageLite& request,
                    const ChangeNotDone& what,
                    int removedUserId = 0);
    // The group of the id as the server holds it now, for the action's
    // changes to be put onto. When it cannot be read, or is gone, each of
    // `changes` is kept in the batch as not done, and there is none.
    std::optional<zarv::data::UserGroup>
    currentUserGroup(ChangeBatch& batch, int userGroupId, const std::vector<ChangeNotDone>& changes);
    void userGroupFoundGone(int userGroupId);
    // Whether a read of the group's members now finds the user gone from
    // them; if so, the user's row goes. A read not done finds nothing.
    bool memberFoundGone(const zarv::data::UserGroup& userGroup, int userId);

    void userGroupInserted(const BusReply& bus,
                           const zarv::data::InsertUserGroupRequest& request,
                           const zarv::data::InsertUserGroupReply& reply);
    void userGroupUserInserted(const BusReply& bus,
                               const zarv::data::InsertUserGroupUserRequest& request,
                               const zarv::data::InsertUserGroupUserReply& reply);
    void userGroupUpdated(const BusReply& bus,
                          const zarv::data::UpdateUserGroupRequest& request,
                          const zarv::data::UpdateUserGroupReply& reply);
    void userGroupDeleted(const BusReply& bus,
                          const zarv::data::DeleteUserGroupRequest& request,
                          const zarv::data::DeleteUserGroupReply& reply);
    void userGroupUserDeleted(const BusReply& bus,
                              const zarv::data::DeleteUserGroupUserRequest& request,
                              const zarv::data::DeleteUserGroupUserReply& reply);

    // Whether the group of the id is the one selected here.
    bool showsUserGroup(int userGroupId) const;

    QMenu* const m_newMenu;
    QAction* const m_newUserGroupAction;
    QAction* const m_newUserAction;
    QAction* const m_editUserGroupAction;
    QAction* const m_deleteUserGroupAction;
    QAction* const m_deleteUserAction;
    QAction* const m_aboutAction;

    int m_modeStart = -1;
    int m_modeUserGroupNotInserted = -1;
    int m_modeUserGroupNotSelected = -1;
    int m_modeUserGroupSelected = -1;
    int m_modeUserGroupDeleted = -1;
    int m_modeUserNotInserted = -1;
    int m_modeUserNotSelected = -1;
    int m_modeUserSelected = -1;
    int m_modeUserDeleted = -1;
};
