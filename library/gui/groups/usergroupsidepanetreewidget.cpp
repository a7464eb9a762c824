/*
 * Shows the logged-on user's groups as top-level items, with the group's record stored under
 * UserGroupRole. The constructor fills the tree from one server call and keeps the failure text;
 * afterwards the slots change single items. A group is read from an item through UserGroupOf, and
 * found by its id through findItem. The slots without arguments act on the selected group and emit
 * the signal of the same name with its record or id.
 */
#include "library/gui/groups/usergroupsidepanetreewidget.h"

#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/unreadlist.h"

#include "selectusergroupreply3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "usergroup3.pb.h"

#include <QTreeWidgetItem>

namespace {

// The logged-on user's groups, in reply order; the failure's text, or empty.
QString InitializeTreeWidget(QTreeWidget* tree)
{
    zarv::data::SelectUserGroupRequest request;
    // The user's id is read once, while the pane is being built; a later change of user does not
    // reload the tree.
    request.set_user_group_user_id(LoggedOnUser().user_id());
    ServerCall call(common::SelectUserGroup);
    const auto reply = call.call<zarv::data::SelectUserGroupReply>(request);
    // Groups that could not be listed are no user without groups: the tree
    // says that it could not be read.
    const bool listed = unreadlist::Fill(*tree, reply, [tree](const zarv::data::SelectUserGroupReply& groups) {
        for (const zarv::data::UserGroup& userGroup : groups.user_group()) {
            tree->addTopLevelItem(recorditems::NewUserGroupTreeItem(userGroup));
        }
    });
    return listed ? QString() : reply.failureText();
}

// Gives a copy of the item's record. The type is tested first, so a line that is no group, or a
// null item, gives nothing.
std::optional<zarv::data::UserGroup> UserGroupOf(const QTreeWidgetItem* item)
{
    if (!item || item->type() != recorditems::UserGroupItem) {
        return std::nullopt;
    }
    const QVariant data = item->data(0, recorditems::UserGroupRole);
    if (!data.canConvert<zarv::data::UserGroup>()) {
        return std::nullopt;
    }
    return data.value<zarv::data::UserGroup>();
}

}  // namespace

UserGroupSidePaneTreeWidget::UserGroupSidePaneTreeWidget(QWidget* parent)
    : AbstractSidePaneTreeWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHeaderHidden(true);
    // Loaded before the connection below, so that filling the tree reports no selection.
    m_loadFailure = InitializeTreeWidget(this);
    connect(this, &QTreeWidget::itemSelectionChanged, this,
            &UserGroupSidePaneTreeWidget::userGroupsTreeWidgetItemSelectionChanged);
}

UserGroupSidePaneTreeWidget::~UserGroupSidePaneTreeWidget() = default;

std::optional<zarv::data::UserGroup> UserGroupSidePaneTreeWidget::selectedUserGroup() const
{
    return UserGroupOf(getSelectedTreeWidgetItem());
}

void UserGroupSidePaneTreeWidget::editUserGroup()
{
    if (const auto userGroup = selectedUserGroup()) {
        // With an argument this is the signal of the same name, not the slot again.
        emit editUserGroup(*userGroup);
    }
}

void UserGroupSidePaneTreeWidget::updateUserGroup(const zarv::data::UserGroup& userGroup)
{
    if (QTreeWidgetItem* item = findItem(userGroup.user_group_group_id())) {
        item->setText(0, QString::fromStdString(userGroup.user_group_name()));
        // selectedUserGroup and findItem read this record, not the text, so both must change
        // together. An id that is not listed changes nothing.
        item->setData(0, recorditems::UserGroupRole, QVariant::fromValue(userGroup));
    }
}

void UserGroupSidePaneTreeWidget::deleteUserGroup()
{
    // A copy, taken before the box runs its event loop: the id emitted below does not depend on
    // the item still being there.
    const auto userGroup = selectedUserGroup();
    if (!userGroup) {
        return;
    }
    MessageBox box(MessageBox::Question, tr("DeleteUserGroupWindowTitle"), tr("DeleteUserGroupConfirmation"),
                   MessageBox::Ok | MessageBox::Cancel, this);
    box.setInformativeText(QString::fromStdString(userGroup->user_group_name()));
    // Enter pressed without reading must not delete the group.
    box.setDefaultButton(MessageBox::Cancel);
    if (box.exec() == MessageBox::Ok) {
        emit deleteUserGroup(userGroup->user_group_group_id());
    }
}

void UserGroupSidePaneTreeWidget::newUser()
{
    if (const auto userGroup = selectedUserGroup()) {
        emit newUser(*userGroup);
        return;
    }
    MessageBox box(MessageBox::Warning, tr("NoUserGroupWarning"), tr("CreateUserGroupRequest"), MessageBox::Ok, this);
    box.exec();
}

void UserGroupSidePaneTreeWidget::addUserGroupItem(const zarv::data::UserGroup& userGroup)
{
    addTopLevelItem(recorditems::NewUserGroupTreeItem(userGroup));
}

void UserGroupSidePaneTreeWidget::removeUserGroupItem(int userGroupId)
{
    // Deleting a tree item also takes it out of its tree. For an unknown id findItem gives null,
    // and the delete does nothing.
    delete findItem(userGroupId);
}

// Emits at most one of three signals. An unread tree with only its failure line compares 1 with 1
// and counts as empty; a tree with two groups compares 2 with 0 and goes on to the selection.
void UserGroupSidePaneTreeWidget::userGroupsTreeWidgetItemSelectionChanged()
{
    // The line of a tree that could not be read is no group.
    if (topLevelItemCount() == (unreadlist::IsUnread(*this) ? 1 : 0)) {
        emit userGroupNotInserted();
        return;
    }
    QTreeWidgetItem* item = getSelectedTreeWidgetItem();
    if (!item) {
        emit userGroupNotSelected();
        return;
    }
    // A selected item that holds no group is not reported at all.
    if (const auto userGroup = UserGroupOf(item)) {
        emit userGroupSelected(*userGroup);
    }
}

QTreeWidgetItem* UserGroupSidePaneTreeWidget::findItem(int userGroupId) const
{
    // Only top-level items are searched, as groups have no place deeper in the tree.
    for (int index = 0; index < topLevelItemCount(); ++index) {
        QTreeWidgetItem* item = topLevelItem(index);
        const auto userGroup = UserGroupOf(item);
        if (userGroup && userGroup->user_group_group_id() == userGroupId) {
            return item;
        }
    }
    return nullptr;
}
