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
#include <QString>

#include <optional>

class QAction;
class QListWidgetItem;
class QMenu;
class StandingStatusMessage;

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
// A change that the server refused or never answered is said in one box, by
// the browser that sent it, in words where the refusal says what happened (a
// name that is taken, a group that another client deleted, which then leaves
// the tree); a member list that cannot be read is said on the status bar, and
// no members are picked without it.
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

    // What became of a change.
    enum class Change
    {
        Done,
        Failed,
        // Refused because its group no longer exists; the group has left the
        // tree.
        UserGroupGone
    };

    // Sends one change of the group of the id (0 for a new group) over the
    // bus (sendOwnChange); its reply has been handled when it returns. The
    // action that sends says once, in the one box of tellNotDone, what
    // failed, when anything did (`failedText` is the id of the sentence), and
    // why: in words where the refusal tells (a name that is taken), else in
    // the shared texts. A refused change of a group that the server no longer
    // lists drops the group.
    Change sendChange(common::Opcode majorOpcode, int userGroupId, const std::string& request, const char* failedText);
    void reportChangeFailure();
    // Takes the group out of the tree; the selection, the modes and the
    // member list follow what the tree then shows.
    void dropUserGroup(int userGroupId);

    void insertUserGroupReply(const BusReply& bus,
                              const zarv::data::InsertUserGroupRequest& request,
                              const zarv::data::InsertUserGroupReply& reply);
    void insertUserGroupUserReply(const BusReply& bus,
                                  const zarv::data::InsertUserGroupUserRequest& request,
                                  const zarv::data::InsertUserGroupUserReply& reply);
    void updateUserGroupReply(const BusReply& bus,
                              const zarv::data::UpdateUserGroupRequest& request,
                              const zarv::data::UpdateUserGroupReply& reply);
    void deleteUserGroupReply(const BusReply& bus,
                              const zarv::data::DeleteUserGroupRequest& request,
                              const zarv::data::DeleteUserGroupReply& reply);
    void deleteUserGroupUserReply(const BusReply& bus,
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
    StandingStatusMessage* const m_statusMessage;

    int m_modeStart = -1;
    int m_modeUserGroupNotInserted = -1;
    int m_modeUserGroupNotSelected = -1;
    int m_modeUserGroupSelected = -1;
    int m_modeUserGroupDeleted = -1;
    int m_modeUserNotInserted = -1;
    int m_modeUserNotSelected = -1;
    int m_modeUserSelected = -1;
    int m_modeUserDeleted = -1;

    // The first failure of the current action: what was not done, and why.
    struct NotDoneChange
    {
        QString what;
        QString why;
    };
    std::optional<NotDoneChange> m_failure;
};
