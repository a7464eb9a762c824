/*
 * Shows user groups in a side pane and the members of the selected group in a main pane, and sends
 * the user's changes to the server. An action or pane signal leads to a method that builds a
 * request and hands it to sendChange. The reply handlers update the panes when the server accepts;
 * otherwise sendChange records the reason in a batch. The side pane's selection decides which
 * members are read and, through modes, which actions are enabled. A group that a read shows to be
 * gone leaves this browser, and userGroupGone passes the news on.
 */
#include "product/client/view/groups/usergroupbrowserview.h"

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/core/proxy/userreader.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/blanktext.h"
#include "library/gui/framework/changebatch.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/standingstatusmessage.h"
#include "library/gui/framework/unreadlist.h"
#include "library/gui/groups/creategroupdialog.h"
#include "library/gui/groups/editgroupdialog.h"
#include "library/gui/pickers/selectrecordsdialogs.h"

#include "deleteusergrouprequest3.pb.h"
#include "deleteusergroupuserrequest3.pb.h"
#include "insertusergrouprequest3.pb.h"
#include "insertusergroupuserrequest3.pb.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "selectusergroupuserreply3.pb.h"
#include "selectusergroupuserrequest3.pb.h"
#include "updateusergrouprequest3.pb.h"
#include "users3.pb.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The same context that tr() uses inside the class, so the free functions here and the methods
// find their texts in one place.
constexpr const char* UserGroupBrowserContext = "UserGroupBrowserView";

const AbstractViewWindow::ActionTexts NewUserGroupTexts = {"NewUserGroup", ":icons/32x32/group-create.png",
                                                           "NewUserGroupStatusTip", "NewUserGroupToolTip"};
const AbstractViewWindow::ActionTexts NewUserTexts = {"NewUser", ":icons/32x32/add.png", "NewUserStatusTip",
                                                      "NewUserToolTip"};
const AbstractViewWindow::ActionTexts EditUserGroupTexts = {"EditUserGroup", ":icons/32x32/group-edit.png",
                                                            "EditUserGroupStatusTip", "EditUserGroupToolTip"};
const AbstractViewWindow::ActionTexts DeleteUserGroupTexts = {"DeleteUserGroup", ":icons/32x32/user-group-delete.png",
                                                              "DeleteUserGroupStatusTip", "DeleteUserGroupToolTip"};
const AbstractViewWindow::ActionTexts DeleteUserTexts = {"DeleteUser", ":icons/32x32/remove.png", "DeleteUserStatusTip",
                                                         "DeleteUserToolTip"};
const AbstractViewWindow::ActionTexts UserGroupBrowserAboutTexts = {"AboutZARV", nullptr, nullptr, nullptr};

// The current time in UTC with microseconds, as the database writes it.
std::string CreationDateNow()
{
    return DbTimestamp(common::Clock::universalTime()).toDbString();
}

// The refusals whose code says what happened, and the id of their words.
struct RefusalText
{
    common::Opcode majorOpcode;
    int sqlc;
    const char* text;
};

// Both the opcode and the code must match, because one code means different things: a
// UniqueViolation is a taken name for InsertUserGroup, but an existing membership for
// InsertUserGroupUser.
const RefusalText RefusalTexts[] = {
    {common::InsertUserGroup, common::UniqueViolation, "UserGroupNameTaken"},
    {common::UpdateUserGroup, common::UniqueViolation, "UserGroupNameTaken"},
    {common::InsertUserGroupUser, common::UniqueViolation, "UserAlreadyMember"},
};

// The id of the words for the refusal, or null.
const char* RefusalTextOf(common::Opcode majorOpcode, const ReplyVerdict& verdict)
{
    // The table is consulted for refusals alone; with another outcome the caller falls back on the
    // general failure text.
    if (verdict.outcome() != ReplyVerdict::Outcome::Refused) {
        return nullptr;
    }
    for (const RefusalText& refusal : RefusalTexts) {
        if (refusal.majorOpcode == majorOpcode && refusal.sqlc == verdict.sqlc()) {
            return refusal.text;
        }
    }
    return nullptr;
}

QString UserGroupBrowserText(const char* textId)
{
    return QCoreApplication::translate(UserGroupBrowserContext, textId);
}

// The ids of what the browser says of a change that was not done: refused,
// and unconfirmed, when no reply came. The texts of a member's change name
// the user (%1).
struct NotDoneTextIds
{
    const char* refused;
    const char* unconfirmed;
};

const NotDoneTextIds NewUserGroupNotDone = {"NewUserGroupFailed", "NewUserGroupUnconfirmed"};
const NotDoneTextIds NewUserNotDone = {"NewUserFailed", "NewUserUnconfirmed"};
const NotDoneTextIds EditUserGroupNotDone = {"EditUserGroupFailed", "EditUserGroupUnconfirmed"};
const NotDoneTextIds DeleteUserGroupNotDone = {"DeleteUserGroupFailed", "DeleteUserGroupUnconfirmed"};
const NotDoneTextIds DeleteUserNotDone = {"DeleteUserFailed", "DeleteUserUnconfirmed"};

ChangeNotDone GroupChangeNotDone(const NotDoneTextIds& ids)
{
    return ChangeNotDone{UserGroupBrowserText(ids.refused), UserGroupBrowserText(ids.unconfirmed)};
}

// The words of a change of one user: another user's name goes in as typed.
ChangeNotDone GroupChangeNotDone(const NotDoneTextIds& ids, const zarv::data::User& user)
{
    QString name = QString::fromStdString(UserReader(user).displayName());
    // A user without a display name still needs something in place of %1, or the sentence would
    // have a hole in it.
    if (name.isEmpty()) {
        name = UserGroupBrowserText("UnnamedUser");
    }
    // Each text gets a single arg call, so a name that itself contains %1 is not substituted a
    // second time.
    return ChangeNotDone{UserGroupBrowserText(ids.refused).arg(name), UserGroupBrowserText(ids.unconfirmed).arg(name)};
}

// The logged-on user's group of the id as the server holds it now: no group
// when the server lists none of the id among the user's groups, no answer
// when the list could not be had.
ServerResult<std::optional<zarv::data::UserGroup>> ReadUserGroup(int userGroupId)
{
    using Read = ServerResult<std::optional<zarv::data::UserGroup>>;
    // The request asks for the user's whole list of groups, and the one wanted is picked out of
    // the reply by its id.
    zarv::data::SelectUserGroupRequest request;
    request.set_user_group_user_id(LoggedOnUser().user_id());
    const auto reply = ServerCall(common::SelectUserGroup).call<zarv::data::SelectUserGroupReply>(request);
    if (!reply) {
        // The outer optional is empty here: nothing is known about the group, and callers must not
        // take this for a deleted one.
        return Read(std::nullopt, reply.verdict());
    }
    const zarv::data::UserGroup* const userGroup =
        ListedRecordIn(reply->user_group(), [userGroupId](const zarv::data::UserGroup& listed) {
            return listed.user_group_group_id() == userGroupId;
        });
    if (!userGroup) {
        // The outer optional is filled and the inner one is empty: the server answered and the
        // group is not listed. Passing a plain std::nullopt would give the empty outer optional of
        // the failed read instead. Callers therefore test `listed` for an answer first, then
        // `listed->has_value()` for the group, and reach the group itself with `**listed`.
        return Read(std::optional<std::optional<zarv::data::UserGroup>>(std::in_place), reply.verdict());
    }
    return Read(std::optional<std::optional<zarv::data::UserGroup>>(std::in_place, *userGroup), reply.verdict());
}

}  // namespace

namespace usergroupbrowserview {

// Reads the members afresh on each call. A read that failed gives a result without a list, which
// is different from an empty list: userGroupSelected shows the first as unread and the second as a
// group without members.
ServerResult<QList<zarv::data::User>> GetGroupUsers(const zarv::data::UserGroup& userGroup)
{
    zarv::data::SelectUserGroupUserRequest request;
    request.set_user_group_user_user_group_group_id(userGroup.user_group_group_id());
    request.set_exclude_session_user_id(true);
    const auto reply = ServerCall(common::SelectUserGroupUser).call<zarv::data::SelectUserGroupUserReply>(request);
    if (!reply) {
        return ServerResult<QList<zarv::data::User>>(std::nullopt, reply.verdict());
    }
    QList<zarv::data::User> users;
    for (const zarv::data::UserGroupUser& member : reply->user_group_user()) {
        // Only the user of each membership is kept; its description and creation date are left
        // behind.
        users.append(member.user());
    }
    return ServerResult<QList<zarv::data::User>>(users, reply.verdict());
}

}  // namespace usergroupbrowserview

UserGroupBrowserView::UserGroupBrowserView(QWidget* parent)
    : AbstractBrowserView(parent)
    , m_newMenu(m_fileMenu->addMenu(Linguist::tr("New")))
    , m_newUserGroupAction(createAction(m_newMenu, UserGroupBrowserContext, NewUserGroupTexts))
    , m_newUserAction(createAction(m_newMenu, UserGroupBrowserContext, NewUserTexts))
    , m_editUserGroupAction(createAction(m_editMenu, UserGroupBrowserContext, EditUserGroupTexts))
    , m_deleteUserGroupAction(createAction(nullptr, UserGroupBrowserContext, DeleteUserGroupTexts))
    , m_deleteUserAction(createAction(nullptr, UserGroupBrowserContext, DeleteUserTexts))
    , m_aboutAction(createAction(m_helpMenu, "Linguist", UserGroupBrowserAboutTexts))
{
    // The window's failure lines stand through a hover over a menu.
    new StandingStatusMessage(this);
    // These handlers are where accepted changes reach the panes. Each gets the request along with
    // the reply, since the replies say little more than that the change was made.
    m_replyTable.add(common::InsertUserGroup, ReplyTable::AnyMinor, this, &UserGroupBrowserView::userGroupInserted);
    m_replyTable.add(common::InsertUserGroupUser, ReplyTable::AnyMinor, this,
                     &UserGroupBrowserView::userGroupUserInserted);
    m_replyTable.add(common::UpdateUserGroup, ReplyTable::AnyMinor, this, &UserGroupBrowserView::userGroupUpdated);
    m_replyTable.add(common::DeleteUserGroup, ReplyTable::AnyMinor, this, &UserGroupBrowserView::userGroupDeleted);
    m_replyTable.add(common::DeleteUserGroupUser, ReplyTable::AnyMinor, this,
                     &UserGroupBrowserView::userGroupUserDeleted);

    // The order matters at the end: initializePanes has to connect the selection signals before
    // initializeDefaultSelection picks the first group, or that selection would not reach
    // userGroupSelected and no members would be read.
    initializeMode();
    initializeWindow();
    initializePanes();
    initializeMenus();
    initializeStandardToolBar();
    initializeDefaultSelection();
}

UserGroupBrowserView::~UserGroupBrowserView() = default;

void UserGroupBrowserView::initializeMode()
{
    // The ids are registered before the tables below are built, because the tables copy their
    // values.
    m_modeStart = registerMode(-1, "modeStart");
    m_modeUserGroupNotInserted = registerMode(-1, "modeUserGroupNotInserted");
    m_modeUserGroupNotSelected = registerMode(-1, "modeUserGroupNotSelected");
    m_modeUserGroupSelected = registerMode(-1, "modeUserGroupSelected");
    m_modeUserGroupDeleted = registerMode(-1, "modeUserGroupDeleted");
    m_modeUserNotInserted = registerMode(-1, "modeUserNotInserted");
    m_modeUserNotSelected = registerMode(-1, "modeUserNotSelected");
    m_modeUserSelected = registerMode(-1, "modeUserSelected");
    m_modeUserDeleted = registerMode(-1, "modeUserDeleted");

    // New User Group, Edit User Group, Delete User Group, New User, Remove
    // User, for each mode of the groups.
    struct GroupModeValues
    {
        int mode;
        // One flag per action, in the order of groupActions below. The size 5, that array and the
        // loop bound have to change together.
        bool enabled[5];
    };
    // New User Group stays enabled in every mode, as it needs no selection. Editing, deleting and
    // adding a member need a selected group, and Remove User is off in all of these modes because
    // no member is selected yet.
    const GroupModeValues groupModes[] = {
        {m_modeStart, {true, false, false, false, false}},
        {m_modeUserGroupNotInserted, {true, false, false, false, false}},
        {m_modeUserGroupNotSelected, {true, false, false, false, false}},
        {m_modeUserGroupSelected, {true, true, true, true, false}},
        {m_modeUserGroupDeleted, {true, false, false, false, false}},
    };
    QAction* const groupActions[] = {m_newUserGroupAction, m_editUserGroupAction, m_deleteUserGroupAction,
                                     m_newUserAction, m_deleteUserAction};
    for (const GroupModeValues& values : groupModes) {
        for (int index = 0; index < 5; ++index) {
            registerProp(values.mode, Mode::Entering, groupActions[index], "enabled", values.enabled[index]);
        }
    }
    // Remove User alone for each mode of the members.
    const std::pair<int, bool> userModes[] = {
        {m_modeUserNotInserted, false},
        {m_modeUserNotSelected, false},
        {m_modeUserSelected, true},
        {m_modeUserDeleted, false},
    };
    for (const auto& [mode, enabled] : userModes) {
        registerProp(mode, Mode::Entering, m_deleteUserAction, "enabled", enabled);
    }
    // Comes after the registrations, since the properties are applied on entering a mode.
    setMode(m_modeStart);
}

void UserGroupBrowserView::initializeWindow()
{
    setSessionCaption(tr("UserGroupBrowserWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/user-group.png")));
    // The view's signals carry the changes to the panes; the reply handlers and dropUserGroup emit
    // them and do not touch the items themselves.
    connect(this, &UserGroupBrowserView::addUserGroupItem, m_sidePane, &UserGroupSidePaneTreeWidget::addUserGroupItem);
    connect(this, &UserGroupBrowserView::updateUserGroup, m_sidePane,
            qOverload<const zarv::data::UserGroup&>(&UserGroupSidePaneTreeWidget::updateUserGroup));
    connect(this, &UserGroupBrowserView::removeUserGroupItem, m_sidePane,
            &UserGroupSidePaneTreeWidget::removeUserGroupItem);
    connect(this, &UserGroupBrowserView::addUserItem, m_mainPane, &UserGroupMainPaneListWidget::addUserItem);
    connect(this, &UserGroupBrowserView::removeUserItem, m_mainPane, &UserGroupMainPaneListWidget::removeUserItem);
    restoreGeometrySettings();
    // The groups could not be read while the pane was being set up, so the failure is told here,
    // where the window can show it.
    if (!m_sidePane->loadFailure().isEmpty()) {
        showFailureLine(QString(), m_sidePane->loadFailure());
    }
}

void UserGroupBrowserView::initializePanes()
{
    using Side = UserGroupSidePaneTreeWidget;
    using Main = UserGroupMainPaneListWidget;
    // The panes name the group or user that an action is about, so the methods connected here work
    // on what they are given. deleteUser is the exception: it gets a user id only and asks the
    // side pane for the group.
    connect(m_sidePane, qOverload<int>(&Side::deleteUserGroup), this, &UserGroupBrowserView::deleteUserGroup);
    connect(m_sidePane, qOverload<const zarv::data::UserGroup&>(&Side::editUserGroup), this,
            &UserGroupBrowserView::editUserGroup);
    connect(m_sidePane, qOverload<const zarv::data::UserGroup&>(&Side::newUser), this, &UserGroupBrowserView::newUser);
    connect(m_sidePane, &Side::userGroupNotInserted, this, &UserGroupBrowserView::userGroupNotInserted);
    connect(m_sidePane, &Side::userGroupNotSelected, this, &UserGroupBrowserView::userGroupNotSelected);
    connect(m_sidePane, &Side::userGroupSelected, this, &UserGroupBrowserView::userGroupSelected);
    connect(m_mainPane, qOverload<int>(&Main::deleteUser), this, &UserGroupBrowserView::deleteUser);
    connect(m_mainPane, &Main::userNotInserted, this, &UserGroupBrowserView::userNotInserted);
    connect(m_mainPane, &Main::userNotSelected, this, &UserGroupBrowserView::userNotSelected);
    connect(m_mainPane, &Main::userSelected, this, &UserGroupBrowserView::userSelected);
}

void UserGroupBrowserView::initializeMenus()
{
    // New User Group needs no item and goes straight to the window. The other changes go through
    // the pane that holds the selection, whose signals come back to the methods connected in
    // initializePanes.
    connect(m_newUserGroupAction, &QAction::triggered, this, &UserGroupBrowserView::newUserGroup);
    connect(m_newUserAction, &QAction::triggered, m_sidePane, qOverload<>(&UserGroupSidePaneTreeWidget::newUser));
    connect(m_editUserGroupAction, &QAction::triggered, m_sidePane,
            qOverload<>(&UserGroupSidePaneTreeWidget::editUserGroup));
    connect(m_deleteUserGroupAction, &QAction::triggered, m_sidePane,
            qOverload<>(&UserGroupSidePaneTreeWidget::deleteUserGroup));
    connect(m_deleteUserAction, &QAction::triggered, m_mainPane, qOverload<>(&UserGroupMainPaneListWidget::deleteUser));
    connect(m_aboutAction, &QAction::triggered, this, &UserGroupBrowserView::helpAbout);
    // The two actions were created without a menu so that they can be placed here, below the
    // separator.
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_deleteUserGroupAction);
    m_editMenu->addAction(m_deleteUserAction);
    m_viewMenuAction->setVisible(false);
    m_toolsMenuAction->setVisible(false);
}

void UserGroupBrowserView::initializeStandardToolBar()
{
    AbstractViewWindow::initializeStandardToolBar();
    m_standardToolBar->addAction(m_newUserGroupAction);
    m_standardToolBar->addAction(m_newUserAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_editUserGroupAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_deleteUserGroupAction);
    m_standardToolBar->addAction(m_deleteUserAction);
}

void UserGroupBrowserView::initializeDefaultSelection()
{
    // A list that could not be read gets no selection even if it has a row, because that row
    // stands for no group. With an empty list nothing is selected either.
    if (m_sidePane->topLevelItemCount() > 0 && !unreadlist::IsUnread(*m_sidePane)) {
        m_sidePane->setCurrentItem(m_sidePane->topLevelItem(0));
    }
}

// The member modes match neither branch. That is needed: selecting a member must not empty the
// list that the member stands in.
void UserGroupBrowserView::enterMode(int mode)
{
    if (mode == m_modeStart) {
        m_sidePane->clearSelection();
        unreadlist::Clear(*m_mainPane);
    } else if (mode == m_modeUserGroupSelected || mode == m_modeUserGroupDeleted || mode == m_modeUserGroupNotSelected
               || mode == m_modeUserGroupNotInserted) {
        // Members are listed only for the group selected, once it is.
        unreadlist::Clear(*m_mainPane);
    }
}

void UserGroupBrowserView::leaveMode(int) {}

void UserGroupBrowserView::newUserGroup()
{
    CreateGroupDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString name = dialog.getGroupName();
    // Checked before the request is built, so a blank name ends the action with a warning and
    // nothing is sent.
    if (IsBlankText(name)) {
        MessageBox::warning(this, windowTitle(), tr("BlankUserGroupName"));
        return;
    }
    zarv::data::InsertUserGroupRequest request;
    zarv::data::UserGroup& userGroup = *request.mutable_user_group();
    // The group's own id is left unset, as the server gives it; userGroupInserted takes it from
    // the reply.
    userGroup.set_user_group_user_id(LoggedOnUser().user_id());
    userGroup.set_user_group_name(name.toStdString());
    userGroup.set_user_group_description(dialog.getGroupDescription().toStdString());
    userGroup.set_user_group_creation_date(CreationDateNow());
    ChangeBatch batch(*this, NotDone::InBox);
    // The group id is 0 because the group does not exist yet. It keeps sendChange from looking for
    // a deleted group when the server refuses.
    sendChange(batch, common::InsertUserGroup, 0, request, GroupChangeNotDone(NewUserGroupNotDone));
}

void UserGroupBrowserView::newUser(const zarv::data::UserGroup& userGroup)
{
    // Declared outside the block so that the choice outlives the dialog and the deadline of the
    // reads, which both end with the block.
    zarv::data::Users users;
    {
        // The reads of the members and of the users to choose from end by
        // one deadline: after a server that stopped answering them the
        // browser says so, once, and the picker does not open.
        ActionDeadline opening;
        // Without the members the picker would offer them again.
        const auto members = usergroupbrowserview::GetGroupUsers(userGroup);
        // Told whether or not the read succeeded; the check below only decides whether to go on.
        tellOutcome(members.verdict());
        if (!members) {
            return;
        }
        SelectUsersDialog dialog(this);
        for (const zarv::data::User& member : *members) {
            dialog.addExcludedUser(member.user_id());
        }
        dialog.addExcludedUserGroup(userGroup.user_group_group_id());
        dialog.init();
        // The picker does its reading in init(), so silence is checked after it and before the
        // dialog is shown with an incomplete choice.
        if (opening.serverSilent()) {
            tellSilence(opening);
            return;
        }
        if (opening.userAnswers([&dialog] { return dialog.exec(); }) != QDialog::Accepted) {
            return;
        }
        users = dialog.selectedUsers();
    }
    if (users.user().empty()) {
        return;
    }
    // Runs parallel to the chosen users: the entry at an index holds the failure texts that name
    // the user at the same index. The list is built before the group is read, because a failed
    // read has to be told for every one of them.
    std::vector<ChangeNotDone> notDone;
    for (const zarv::data::User& user : users.user()) {
        notDone.push_back(GroupChangeNotDone(NewUserNotDone, user));
    }
    const int userGroupId = userGroup.user_group_group_id();
    ChangeBatch batch(*this, NotDone::InBox);
    // Each membership carries the group as the server holds it now, not as
    // it was listed here.
    const std::optional<zarv::data::UserGroup> current = currentUserGroup(batch, userGroupId, notDone);
    // currentUserGroup has already recorded a failure for each chosen user, so there is nothing
    // left to tell.
    if (!current) {
        return;
    }
    // Taken once, so all memberships added by one choice carry the same creation date.
    const std::string now = CreationDateNow();
    // Set when sendChange finds the group deleted; the remaining users are then failed without a
    // request. With three users and the group found gone at the second, the first stays added, the
    // second is failed by sendChange and the third here. A user refused for another reason does
    // not stop the ones after him.
    bool gone = false;
    for (int index = 0; index < users.user_size(); ++index) {
        if (gone) {
            batch.fail(notDone[index].refused, tr("UserGroupGone"));
            continue;
        }
        zarv::data::InsertUserGroupUserRequest request;
        zarv::data::UserGroupUser& member = *request.mutable_user_group_user();
        *member.mutable_user_group() = *current;
        *member.mutable_user() = users.user(index);
        member.set_user_group_user_description("");
        member.set_user_group_user_creation_date(now);
        gone =
            sendChange(batch, common::InsertUserGroupUser, userGroupId, request, notDone[index]) == Sent::UserGroupGone;
    }
}

void UserGroupBrowserView::editUserGroup(const zarv::data::UserGroup& userGroup)
{
    // An unset id reads as 0 and an unset name as empty, so a group that was never properly filled
    // opens no dialog.
    if (userGroup.user_group_group_id() == 0 || userGroup.user_group_name().empty()) {
        return;
    }
    EditGroupDialog dialog(this);
    dialog.setGroupName(QString::fromStdString(userGroup.user_group_name()));
    dialog.setGroupDescription(QString::fromStdString(userGroup.user_group_description()));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString name = dialog.getGroupName();
    if (IsBlankText(name)) {
        MessageBox::warning(this, windowTitle(), tr("BlankUserGroupName"));
        return;
    }
    const QString description = dialog.getGroupDescription();
    // What the user typed is his choice, also a text that reads as the
    // listed one again: another client may have changed the group since.
    const bool nameChosen = dialog.groupNameEdited();
    const bool descriptionChosen = dialog.groupDescriptionEdited();
    // Accepting the dialog without touching either field sends nothing and does not even read the
    // group.
    if (!nameChosen && !descriptionChosen) {
        return;
    }
    // Only what the user chose goes onto the group as the server holds it,
    // and only when the server does not hold it already.
    const ChangeNotDone notDone = GroupChangeNotDone(EditUserGroupNotDone);
    ChangeBatch batch(*this, NotDone::InBox);
    const std::optional<zarv::data::UserGroup> current =
        currentUserGroup(batch, userGroup.user_group_group_id(), {notDone});
    if (!current) {
        return;
    }
    zarv::data::UpdateUserGroupRequest request;
    zarv::data::UserGroup& changed = *request.mutable_user_group();
    changed.set_user_group_group_id(userGroup.user_group_group_id());
    // A field that the user left alone takes the value the server holds now, so an edit does not
    // undo another client's. If the list shows the name "A", the server holds "B" and the user
    // typed only a new description, the request carries "B" with that description.
    changed.set_user_group_name(nameChosen ? name.toStdString() : current->user_group_name());
    changed.set_user_group_description(descriptionChosen ? description.toStdString()
                                                         : current->user_group_description());
    // Compared with the group as held, not as listed. If the list shows "A", the server already
    // holds "B" and the user types "B", no update goes out, but the list still has to be brought
    // from "A" to "B".
    if (changed.user_group_name() == current->user_group_name()
        && changed.user_group_description() == current->user_group_description()) {
        // Nothing to send: the list shows the group as held.
        emit updateUserGroup(*current);
        return;
    }
    sendChange(batch, common::UpdateUserGroup, changed.user_group_group_id(), request, notDone);
}

void UserGroupBrowserView::deleteUserGroup(int userGroupId)
{
    zarv::data::DeleteUserGroupRequest request;
    request.set_user_group_group_id(userGroupId);
    ChangeBatch batch(*this, NotDone::InBox);
    // The id goes in twice: in the request for the deletion itself, and as an argument so that a
    // refusal can be checked against the server's list of groups.
    sendChange(batch, common::DeleteUserGroup, userGroupId, request, GroupChangeNotDone(DeleteUserGroupNotDone));
}

void UserGroupBrowserView::deleteUser(int userId)
{
    // The main pane lists the members of the selected group, so that group is the one the user is
    // removed from. Without a selection there is nothing to remove from.
    const auto userGroup = m_sidePane->selectedUserGroup();
    if (!userGroup) {
        return;
    }
    zarv::data::DeleteUserGroupUserRequest request;
    request.set_user_group_user_user_group_group_id(userGroup->user_group_group_id());
    request.set_user_group_user_user_id(userId);
    ChangeBatch batch(*this, NotDone::InBox);
    // Passing the user's id as the last argument lets sendChange find out, when the removal fails,
    // whether another session was faster.
    sendChange(batch, common::DeleteUserGroupUser, userGroup->user_group_group_id(), request,
               GroupChangeNotDone(DeleteUserNotDone), userId);
}

void UserGroupBrowserView::userGroupNotInserted()
{
    setMode(m_modeUserGroupNotInserted);
}

void UserGroupBrowserView::userGroupNotSelected()
{
    setMode(m_modeUserGroupNotSelected);
}

void UserGroupBrowserView::userGroupSelected(const zarv::data::UserGroup& userGroup)
{
    // Set before the read: entering the mode empties the main pane, so a read that fails or takes
    // long does not leave the previous group's members under the new one.
    setMode(m_modeUserGroupSelected);
    const auto members = usergroupbrowserview::GetGroupUsers(userGroup);
    tellOutcome(members.verdict());
    if (!members) {
        // No group without members: the list says that it could not be read.
        unreadlist::ShowUnread(*m_mainPane);
        return;
    }
    // An empty list is fine here and leaves the pane empty, which then truly means that the reply
    // listed no members.
    m_mainPane->addUserItems(*members);
}

void UserGroupBrowserView::userNotInserted()
{
    setMode(m_modeUserNotInserted);
}

void UserGroupBrowserView::userNotSelected()
{
    setMode(m_modeUserNotSelected);
}

void UserGroupBrowserView::userSelected(QListWidgetItem*)
{
    setMode(m_modeUserSelected);
}

// Sends one change and sorts out its outcome. Every path but Done records exactly one failure in
// the batch, so callers must not add their own for the same change. The specific reasons come
// first: a refusal code with its own words, then a deleted group, then a member already removed;
// the general text is what remains. On Done the panes are not updated here, as that is the work of
// the reply handlers. A removedUserId of 0 means that no member is being removed.
UserGroupBrowserView::Sent UserGroupBrowserView::sendChange(ChangeBatch& batch,
                                                            common::Opcode majorOpcode,
                                                            int userGroupId,
                                                            const google::protobuf::MessageLite& request,
                                                            const ChangeNotDone& what,
                                                            int removedUserId)
{
    // Once the server has stopped answering within the batch, later changes are not sent, so a
    // long selection does not wait for each in turn.
    if (batch.serverSilent()) {
        // Never sent, so certainly not done.
        batch.fail(what.refused, ReplyFailureText(ReplyVerdict::NoReplyArrived()));
        return Sent::NotDone;
    }
    // TellLater leaves the telling to the batch, which is given the reason below.
    const ReplyVerdict verdict = sendOwnChange(majorOpcode, common::Untagged, request, NotDone::TellLater);
    if (verdict.accepted()) {
        return Sent::Done;
    }
    // Codes with words of their own need no further read. A second InsertUserGroupUser for the
    // same member ends here with "UserAlreadyMember".
    if (const char* reason = RefusalTextOf(majorOpcode, verdict)) {
        batch.fail(what.textFor(verdict), tr(reason));
        return Sent::NotDone;
    }
    // The server refuses the removal of a member that another session
    // removed in words that say nothing of why: the members are read to tell.
    const bool mayMeanRemoved = removedUserId != 0 && verdict.outcome() == ReplyVerdict::Outcome::Failed;
    // The extra read is made only where its answer could explain the failure. A new group has the
    // id 0 and skips it.
    if ((verdict.outcome() == ReplyVerdict::Outcome::Refused || mayMeanRemoved) && userGroupId != 0) {
        // Another client may have deleted the group: every change of it is
        // refused then.
        const auto listed = ReadUserGroup(userGroupId);
        // Only an answered read that lacks the group proves it deleted. If this read fails too,
        // the general text below is used and the group stays listed.
        if (listed && !listed->has_value()) {
            userGroupFoundGone(userGroupId);
            batch.fail(what.refused, tr("UserGroupGone"));
            return Sent::UserGroupGone;
        }
        // The check does more than ask: when the member is gone, memberFoundGone also takes the
        // row out of the pane.
        if (listed && removedUserId != 0 && memberFoundGone(**listed, removedUserId)) {
            batch.fail(QString(), tr("MemberDeletedElsewhere"));
            // NotDone although the member is gone, because this request did not remove it and no
            // reply handler ran for it.
            return Sent::NotDone;
        }
    }
    batch.fail(what.textFor(verdict), ReplyFailureText(verdict));
    return Sent::NotDone;
}

// Gives the group as the server holds it now, for changes that build on it. When it returns
// nothing, a failure has been recorded for each entry of `changes`, so the caller just returns. A
// group found deleted is also dropped from the browsers on the way.
std::optional<zarv::data::UserGroup>
UserGroupBrowserView::currentUserGroup(ChangeBatch& batch, int userGroupId, const std::vector<ChangeNotDone>& changes)
{
    const auto listed = ReadUserGroup(userGroupId);
    if (listed && listed->has_value()) {
        return **listed;
    }
    QString why;
    // An answer without the group means that it was deleted; no answer leaves the group listed and
    // tells why the read failed.
    if (listed) {
        userGroupFoundGone(userGroupId);
        why = tr("UserGroupGone");
    } else {
        why = listed.failureText();
    }
    // One failure for each planned change, all with the same reason: with three users to add,
    // three are recorded.
    for (const ChangeNotDone& change : changes) {
        batch.fail(change.refused, why);
    }
    return std::nullopt;
}

bool UserGroupBrowserView::memberFoundGone(const zarv::data::UserGroup& userGroup, int userId)
{
    const auto members = usergroupbrowserview::GetGroupUsers(userGroup);
    // An unread list proves nothing, so the member counts as still there and the caller tells the
    // original failure.
    if (!members) {
        return false;
    }
    for (const zarv::data::User& member : *members) {
        if (member.user_id() == userId) {
            return false;
        }
    }
    // The main pane holds the members of the selected group only; with another group selected, a
    // user of the same id there is a different membership and must stay.
    if (showsUserGroup(userGroup.user_group_group_id())) {
        emit removeUserItem(userId);
        // Makes the pane tell its selection again, so that Remove User does not stay enabled for a
        // row that has gone.
        m_mainPane->userItemSelectionChanged();
    }
    return true;
}

// This browser drops the group first, then tells the others. The signal is emitted here and not in
// dropUserGroup, because the manager answers it by calling dropUserGroup on every browser.
void UserGroupBrowserView::userGroupFoundGone(int userGroupId)
{
    dropUserGroup(userGroupId);
    emit userGroupGone(userGroupId);
}

bool UserGroupBrowserView::showsUserGroup(int userGroupId) const
{
    const auto userGroup = m_sidePane->selectedUserGroup();
    // False as well when no group is selected.
    return userGroup && userGroup->user_group_group_id() == userGroupId;
}

void UserGroupBrowserView::userGroupInserted(const BusReply&,
                                             const zarv::data::InsertUserGroupRequest& request,
                                             const zarv::data::InsertUserGroupReply& reply)
{
    // The reply brings just the new id; the name, description and date come from the request that
    // was sent.
    zarv::data::UserGroup userGroup = request.user_group();
    userGroup.set_user_group_group_id(reply.user_group_group_id());
    emit addUserGroupItem(userGroup);
}

void UserGroupBrowserView::userGroupUserInserted(const BusReply&,
                                                 const zarv::data::InsertUserGroupUserRequest& request,
                                                 const zarv::data::InsertUserGroupUserReply&)
{
    // If another group is selected by now, the new member is not shown; he is read with the rest
    // when his group is selected again.
    if (showsUserGroup(request.user_group_user().user_group().user_group_group_id())) {
        emit addUserItem(request.user_group_user().user());
    }
}

void UserGroupBrowserView::userGroupUpdated(const BusReply&,
                                            const zarv::data::UpdateUserGroupRequest& request,
                                            const zarv::data::UpdateUserGroupReply&)
{
    // The group from editUserGroup's request has only its id, name and description set, so the
    // pane gets no owner or creation date from here.
    emit updateUserGroup(request.user_group());
}

void UserGroupBrowserView::userGroupDeleted(const BusReply&,
                                            const zarv::data::DeleteUserGroupRequest& request,
                                            const zarv::data::DeleteUserGroupReply&)
{
    dropUserGroup(request.user_group_group_id());
}

// Takes a group out of this browser, whether it was deleted here or found gone, and brings modes
// and members in line with what the tree selects afterwards. When the group was not selected and
// the selection stays put, the member list is left alone and nothing is read.
void UserGroupBrowserView::dropUserGroup(int userGroupId)
{
    // Both values are taken before the item goes, since the pane cannot tell afterwards what was
    // selected.
    const bool shown = showsUserGroup(userGroupId);
    const auto selectedBefore = m_sidePane->selectedUserGroup();
    if (shown) {
        // Empties the member list and turns off the actions that need a group while the item is
        // being removed.
        setMode(m_modeUserGroupDeleted);
    }
    {
        // The tree may select a neighbour of the item it loses; the selection
        // is told once the item has gone, so that the modes and the member
        // list follow what the tree shows.
        const QSignalBlocker quiet(m_sidePane);
        emit removeUserGroupItem(userGroupId);
    }
    const auto selectedAfter = m_sidePane->selectedUserGroup();
    // The selection moved if there is one now and was none before, or the reverse, or if the ids
    // differ. The last comparison may read selectedBefore because it is reached only when both
    // sides have a group or neither has, and selectedAfter has one.
    const bool selectionMoved =
        selectedBefore.has_value() != selectedAfter.has_value()
        || (selectedAfter && selectedAfter->user_group_group_id() != selectedBefore->user_group_group_id());
    if (shown || selectionMoved) {
        // Stands in for the signal that was blocked. If group 4 was selected and dropped and the
        // tree moved on to 7, this leads to userGroupSelected, which reads the members of 7.
        m_sidePane->userGroupsTreeWidgetItemSelectionChanged();
    }
}

void UserGroupBrowserView::userGroupUserDeleted(const BusReply&,
                                                const zarv::data::DeleteUserGroupUserRequest& request,
                                                const zarv::data::DeleteUserGroupUserReply&)
{
    // The selection may have changed since the request was built, so the group is compared again
    // before a row is removed.
    if (showsUserGroup(request.user_group_user_user_group_group_id())) {
        emit removeUserItem(request.user_group_user_user_id());
        // Another member may still be selected, or none any more.
        m_mainPane->userItemSelectionChanged();
    }
}
