/*
 * Fills the group and user lists of a picker from synchronous server requests and decides which
 * buttons each mode enables. A click on a radio, or init(), clears the lists, asks the server for
 * that kind of group and puts an item for each into the sources list. When the base class includes
 * a group, includeSource turns the item back into its record, requests the members and passes them
 * through offerUser into the unselected list. Failures are noted where a request fails and shown
 * once at the end of the user action. The exclusions shape only the requests, so they must be set
 * before the listing they are meant to narrow.
 */
#include "library/gui/pickers/selectuserswidget.h"

#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/unreadlist.h"

#include "selectgroupkeyreply3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "selectusergroupuserreply3.pb.h"
#include "selectusergroupuserrequest3.pb.h"
#include "selectuserreply3.pb.h"
#include "selectuserrequest3.pb.h"
#include "users3.pb.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <ace/Log_Msg.h>

namespace {

constexpr const char* SelectUsersContext = "SelectUsersWidget";

// The values are matched to the fields of Texts by position, so a field added or moved there has
// to be added or moved here too. The last one is the text id for groups that an include could not
// list.
const SelectRecordsWidget::Texts UserTexts = {
    SelectUsersContext,
    "UnselectedUsers",
    "SelectedUsers",
    ":icons/32x32/include.png",
    ":icons/32x32/include-all.png",
    ":icons/32x32/add.png",
    ":icons/32x32/add-all.png",
    ":icons/32x32/remove.png",
    ":icons/32x32/remove-all.png",
    "GroupsNotListed",
};

// The button is made without a parent; it gets one when the host installs the layout that holds
// it.
QRadioButton* Radio(const char* text, const char* icon)
{
    auto* radio = new QRadioButton(Linguist::tr(text));
    radio->setIcon(QIcon(QString::fromLatin1(icon)));
    return radio;
}

// The radios and the labels are exactly 20 high.
void FixHeight(QWidget* widget)
{
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    widget->setMinimumHeight(20);
    widget->setMaximumHeight(20);
}

// The logged-on user first, then the excluded users.
template <typename Request>
void ExcludeUsers(Request& request, const ExcludedIds& excluded)
{
    // These ids have to travel with the request, since the replies are not filtered here:
    // offerUser tests for duplicates alone, so a user the server returns is listed even if
    // excluded.
    request.add_exclude_user_id(LoggedOnUser().user_id());
    excluded.putOn(request, &Request::add_exclude_user_id);
}

}  // namespace

// The mode constants get their values in the class, ahead of this body, so the table can use them;
// the radios must exist by then as well, because the table points to them.
SelectUsersWidget::SelectUsersWidget(QWidget* parent)
    : SelectRecordsWidget(parent, UserTexts)
    , m_homeGroupsRadio(Radio("HomeGroups", ":icons/32x32/home-groups.png"))
    , m_userGroupsRadio(Radio("UserGroups", ":icons/32x32/user-group.png"))
{
    // A mode names just the properties it changes, and the rest stay as the previous mode left
    // them. The two group modes, for instance, say nothing of Remove and Remove all, because
    // switching the kind of group keeps the selected list.
    initializeMode({
        {m_modeStart, m_homeGroupsRadio, "checked", false},
        {m_modeStart, m_userGroupsRadio, "checked", false},
        {m_modeStart, m_include, "enabled", false},
        {m_modeStart, m_includeAll, "enabled", false},
        {m_modeStart, m_add, "enabled", false},
        {m_modeStart, m_addAll, "enabled", false},
        {m_modeStart, m_remove, "enabled", false},
        {m_modeStart, m_removeAll, "enabled", false},
        {m_modeHomeGroups, m_homeGroupsRadio, "checked", true},
        {m_modeHomeGroups, m_userGroupsRadio, "checked", false},
        {m_modeHomeGroups, m_include, "enabled", false},
        {m_modeHomeGroups, m_includeAll, "enabled", true},
        {m_modeHomeGroups, m_add, "enabled", false},
        {m_modeHomeGroups, m_addAll, "enabled", false},
        {m_modeUserGroups, m_homeGroupsRadio, "checked", false},
        {m_modeUserGroups, m_userGroupsRadio, "checked", true},
        {m_modeUserGroups, m_include, "enabled", false},
        {m_modeUserGroups, m_includeAll, "enabled", true},
        {m_modeUserGroups, m_add, "enabled", false},
        {m_modeUserGroups, m_addAll, "enabled", false},
        {m_modeGroupsNotSelected, m_include, "enabled", false},
        {m_modeGroupsSelected, m_include, "enabled", true},
        {m_modeGroupsIncluded, m_include, "enabled", false},
        {m_modeGroupsEmpty, m_include, "enabled", false},
        {m_modeGroupsEmpty, m_includeAll, "enabled", false},
        {m_modeUnselectedUsersEmpty, m_add, "enabled", false},
        {m_modeUnselectedUsersEmpty, m_addAll, "enabled", false},
        {m_modeUnselectedUsersFilled, m_addAll, "enabled", true},
        {m_modeUnselectedUsersNotSelected, m_add, "enabled", false},
        {m_modeUnselectedUsersSelected, m_add, "enabled", true},
        {m_modeUnselectedUsersSelected, m_addAll, "enabled", true},
        {m_modeSelectedUsersEmpty, m_remove, "enabled", false},
        {m_modeSelectedUsersEmpty, m_removeAll, "enabled", false},
        {m_modeSelectedUsersFilled, m_removeAll, "enabled", true},
        {m_modeSelectedUsersNotSelected, m_remove, "enabled", false},
        {m_modeSelectedUsersSelected, m_remove, "enabled", true},
        {m_modeSelectedUsersSelected, m_removeAll, "enabled", true},
    });

    // The casts give the braced list one element type, without which the loop could not deduce it
    // from radios and labels.
    for (QWidget* widget : {static_cast<QWidget*>(m_homeGroupsRadio), static_cast<QWidget*>(m_userGroupsRadio),
                            static_cast<QWidget*>(m_unselectedLabel), static_cast<QWidget*>(m_selectedLabel)}) {
        FixHeight(widget);
    }
    // QRadioButton emits clicked for the user's clicks but not for setChecked, so a mode that sets
    // "checked" does not start another listing.
    connect(m_homeGroupsRadio, &QRadioButton::clicked, this, &SelectUsersWidget::selectHomeGroups);
    connect(m_userGroupsRadio, &QRadioButton::clicked, this, &SelectUsersWidget::selectUserGroups);

    auto* radios = new QHBoxLayout;
    radios->addWidget(m_homeGroupsRadio);
    radios->addWidget(m_userGroupsRadio);
    radios->addStretch();
    auto* includeButtons = new QHBoxLayout;
    includeButtons->addWidget(m_include);
    includeButtons->addWidget(m_includeAll);
    auto* groupsColumn = new QVBoxLayout;
    groupsColumn->addLayout(radios);
    groupsColumn->addWidget(m_sourcesList);
    groupsColumn->addLayout(includeButtons);
    initializeLayout(groupsColumn, nullptr);
}

SelectUsersWidget::~SelectUsersWidget() = default;

void SelectUsersWidget::init()
{
    // Called directly, as checking the radio from code would not emit clicked.
    selectHomeGroups(true);
}

void SelectUsersWidget::selectHomeGroups(bool checked)
{
    if (!checked) {
        return;
    }
    listHomeGroups();
    reportFailure();
}

void SelectUsersWidget::listHomeGroups()
{
    // The unselected users go together with the groups they came from, before the request is sent,
    // so a failed listing leaves no users of the former groups on offer.
    clear();
    zarv::data::SelectGroupKeyRequest request;
    request.set_group_key_user_id(LoggedOnUser().user_id());
    const auto reply = ServerCall(common::SelectGroupKey).call<zarv::data::SelectGroupKeyReply>(request);
    if (!unreadlist::Fill(*m_sourcesList, reply, [this](const zarv::data::SelectGroupKeyReply& keys) {
            for (const zarv::data::GroupKey& key : keys.group_key()) {
                m_sourcesList->addItem(recorditems::NewGroupItem(key.group_key_group()));
            }
        })) {
        // The groups list says that it could not be read, with nothing to
        // include.
        noteFailure(reply.failureText());
        emit setMode(m_modeGroupsEmpty);
        return;
    }
    emit setMode(m_modeHomeGroups);
}

void SelectUsersWidget::selectUserGroups(bool checked)
{
    if (!checked) {
        return;
    }
    clear();
    zarv::data::SelectUserGroupRequest request;
    request.set_user_group_user_id(LoggedOnUser().user_id());
    // The server leaves these groups out; the loop below lists whatever the reply holds.
    m_excludedUserGroups.putOn(request, &zarv::data::SelectUserGroupRequest::add_exclude_group_id);
    const auto reply = ServerCall(common::SelectUserGroup).call<zarv::data::SelectUserGroupReply>(request);
    const bool listed = unreadlist::Fill(*m_sourcesList, reply, [this](const zarv::data::SelectUserGroupReply& groups) {
        for (const zarv::data::UserGroup& userGroup : groups.user_group()) {
            m_sourcesList->addItem(recorditems::NewUserGroupItem(userGroup));
        }
    });
    // Entered before the result is looked at, because this mode enables Include all. After a
    // failure the empty mode has to follow it to disable that button again; the other way round it
    // would stay enabled over a list with no groups.
    emit setMode(m_modeUserGroups);
    if (!listed) {
        // The list says that it could not be read, with nothing to include.
        noteFailure(reply.failureText());
        emit setMode(m_modeGroupsEmpty);
    }
    reportFailure();
}

// The item's type tells which record it carries and under which role, so the type and role given
// to an item when it is made must agree with the cases here.
bool SelectUsersWidget::includeSource(QListWidgetItem* source)
{
    switch (source->type()) {
    case recorditems::GroupItem:
        return includeGroup(source->data(recorditems::GroupRole).value<zarv::data::Group>());
    case recorditems::UserGroupItem:
        return includeUserGroup(source->data(recorditems::UserGroupRole).value<zarv::data::UserGroup>());
    default:
        ACE_ERROR((LM_CRITICAL, ACE_TEXT("SelectUsersWidget::include: unknown list widget item type!\n")));
        // Counts as listed: the unknown item is only logged, and the user is not told of a group
        // that failed.
        return true;
    }
}

void SelectUsersWidget::enterUnselectedModeAfterInclude(int countBefore)
{
    // With 5 users listed, including a group whose 3 members are all there already leaves the
    // count at 5 and the buttons as they are; one new member makes it 6 and enables Add all.
    if (m_unselectedList->count() > countBefore) {
        emit setMode(m_modeUnselectedUsersFilled);
    }
}

bool SelectUsersWidget::includeGroup(const zarv::data::Group& group)
{
    zarv::data::SelectUserRequest request;
    request.set_user_group_id(group.group_id());
    ExcludeUsers(request, m_excludedUsers);
    const auto reply = ServerCall(common::SelectUser).call<zarv::data::SelectUserReply>(request);
    if (!reply) {
        noteFailure(reply.failureText());
        // False lets the base class name this group among those not listed; an empty group returns
        // true, as it is no failure.
        return false;
    }
    for (const zarv::data::User& user : reply->user()) {
        offerUser(user);
    }
    return true;
}

bool SelectUsersWidget::includeUserGroup(const zarv::data::UserGroup& userGroup)
{
    zarv::data::SelectUserGroupUserRequest request;
    request.set_user_group_user_user_group_group_id(userGroup.user_group_group_id());
    ExcludeUsers(request, m_excludedUsers);
    const auto reply = ServerCall(common::SelectUserGroupUser).call<zarv::data::SelectUserGroupUserReply>(request);
    if (!reply) {
        noteFailure(reply.failureText());
        return false;
    }
    for (const zarv::data::UserGroupUser& member : reply->user_group_user()) {
        // The reply holds memberships, each wrapping its user, so the user is unwrapped to go the
        // same way as a home group's member.
        offerUser(member.user());
    }
    return true;
}

void SelectUsersWidget::offerUser(const zarv::data::User& user)
{
    // includeItem appends without a test, so both look-ups belong here. If user 7 is in two
    // included groups, the first include appends the item and the second finds 7 in the unselected
    // list; had 7 been moved to the selected list meanwhile, the other look-up would stop it.
    if (!isIncluded(user.user_id()) && !isAdded(user.user_id())) {
        includeItem(recorditems::NewUserItem(user), user.user_id());
    }
}

void SelectUsersWidget::addUser(const zarv::data::User& user)
{
    // addItem makes the same test but deletes the item it turns down; asking first saves making
    // one for nothing.
    if (!isAdded(user.user_id())) {
        addItem(recorditems::NewUserItem(user), user.user_id());
    }
}

void SelectUsersWidget::addExcludedUser(int userId)
{
    // Users already in either list stay there; the id only goes into later requests.
    m_excludedUsers.insert(userId);
}

void SelectUsersWidget::addExcludedHomeGroup(int groupId)
{
    m_excludedHomeGroups.insert(groupId);
}

void SelectUsersWidget::addExcludedUserGroup(int userGroupId)
{
    m_excludedUserGroups.insert(userGroupId);
}

zarv::data::Users SelectUsersWidget::selectedUsers() const
{
    zarv::data::Users users;
    // The items carry whole user records, so no request is needed here. An empty selected list
    // gives a message with no users, and preselected users are returned even if they are excluded.
    copySelectedRecords<zarv::data::User>(recorditems::UserRole, *users.mutable_user());
    return users;
}
