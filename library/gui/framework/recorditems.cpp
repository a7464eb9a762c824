/*
 * Builds list and tree items that carry a whole wire record. Each item gets its kind as the Qt
 * item type, and a text, an icon and a copy of the record under the role of that kind, so a reader
 * must ask for the same role and the same record type. Group, folder and document list items share
 * one template; user items and the tree item are put together separately.
 */
#include "library/gui/framework/recorditems.h"

#include "library/gui/framework/resourceicon.h"
#include "library/gui/framework/utils.h"

#include "document3.pb.h"
#include "folder3.pb.h"
#include "group3.pb.h"
#include "user3.pb.h"
#include "usergroup3.pb.h"

#include <QIcon>
#include <QListWidgetItem>
#include <QTreeWidgetItem>
#include <QVariant>

#include <string>

namespace recorditems {
namespace {

// `type`, `role` and `Record` must belong together, as nothing here checks that they match. The
// item is in no list yet: the caller owns it until it adds it to one.
template <typename Record>
QListWidgetItem* NewItem(ItemType type, const std::string& text, const char* icon, Role role, const Record& record)
{
    auto* item = new QListWidgetItem(QString::fromStdString(text), nullptr, type);
    item->setData(Qt::DecorationRole, ResourceIcon(icon));
    item->setData(role, QVariant::fromValue(record));
    return item;
}

}  // namespace

QListWidgetItem* NewUserItem(const zarv::data::User& user)
{
    // The name comes from three fields and goes in without the std::string conversion that NewItem
    // makes.
    auto* item = new QListWidgetItem(
        utils::GetAlphabeticalName(user.user_first_name(), user.user_middle_name(), user.user_last_name()), nullptr,
        UserItem);
    item->setData(UserRole, QVariant::fromValue(user));
    item->setData(Qt::DecorationRole, ResourceIcon(":icons/32x32/user.png"));
    return item;
}

QListWidgetItem* NewGroupItem(const zarv::data::Group& group)
{
    return NewItem(GroupItem, group.group_name(), ":icons/32x32/group.png", GroupRole, group);
}

QListWidgetItem* NewUserGroupItem(const zarv::data::UserGroup& userGroup)
{
    return NewItem(UserGroupItem, userGroup.user_group_name(), ":icons/32x32/user-group.png", UserGroupRole, userGroup);
}

QTreeWidgetItem* NewUserGroupTreeItem(const zarv::data::UserGroup& userGroup)
{
    auto* item = new QTreeWidgetItem(UserGroupItem);
    // A tree item keeps its data per column; text, icon and record all stand in column 0.
    item->setText(0, QString::fromStdString(userGroup.user_group_name()));
    item->setData(0, Qt::DecorationRole, ResourceIcon(":icons/32x32/user-group.png"));
    item->setData(0, UserGroupRole, QVariant::fromValue(userGroup));
    return item;
}

QListWidgetItem* NewFolderItem(const zarv::data::Folder& folder)
{
    return NewItem(FolderItem, folder.folder_name(), ":icons/32x32/folder.png", FolderRole, folder);
}

QListWidgetItem* NewDocumentItem(const zarv::data::Document& document)
{
    return NewItem(DocumentItem, document.document_name(), ":icons/32x32/document.png", DocumentRole, document);
}

}  // namespace recorditems
