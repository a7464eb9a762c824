#pragma once

// The kinds of list and tree items that carry a wire record, and the item
// data roles under which they keep it. Every item type number and every item
// data role of the client is declared here and nowhere else (the ctest
// check-item-roles): windows, panes, dialogs and pickers share the numbers,
// and an item is recognised by them in a window other than the one that made
// it (a drop names the type of the item it lands on). A number is never
// changed, nor given to another kind.

#include <Qt>

class QListWidgetItem;
class QTreeWidgetItem;

namespace zarv::data {
class Document;
class Folder;
class Group;
class User;
class UserGroup;
}  // namespace zarv::data

namespace recorditems {

enum ItemType : int
{
    // The document browser's Home Folder and Home Groups entries stand for
    // the user's home folder and the user's groups.
    HomeFolderItem = 2001,
    FolderItem = 2002,
    FolderKeyItem = 2003,
    DocumentItem = 2004,
    DocumentKeyItem = 2005,
    HomeGroupsItem = 2006,
    GroupItem = 2007,
    GroupKeyItem = 2008,
    UserItem = 2009,
    // The message browser's root "Messages", which stands for the user's root
    // message folder, and the folders under it.
    RootMessageFolderItem = 2012,
    MessageFolderItem = 2013,
    UserGroupItem = 2014
};

// The role under which an item, or the first cell of a search result, keeps
// the record of its type.
enum Role : int
{
    FolderRole = Qt::UserRole + 1,
    FolderKeyRole = Qt::UserRole + 2,
    DocumentRole = Qt::UserRole + 3,
    DocumentKeyRole = Qt::UserRole + 4,
    GroupRole = Qt::UserRole + 5,
    GroupKeyRole = Qt::UserRole + 6,
    UserRole = Qt::UserRole + 7,
    MessageRole = Qt::UserRole + 9,
    MessageFolderRole = Qt::UserRole + 10,
    UserGroupRole = Qt::UserRole + 11,
    // The restore wizard's deleted documents and their revisions
    // (zarv::data::Document).
    DeletedDocumentRole = 1000,
    // Kept beside the record for look-ups: the record's id in a picker, the
    // member's id in a user group's member list, the identity of the record
    // in the document browser's main pane.
    PickerIdRole = Qt::UserRole + 64,
    GroupMemberIdRole = Qt::UserRole + 65,
    BrowserIdentityRole = Qt::UserRole + 100
};

// The rows below keep their data under roles of their own, which start again
// at Qt::UserRole: they keep no record under the roles above.

// Column 0 of a message browser row keeps the message as saved and as
// edited, the row's kind (MessageBrowserMainPaneTreeWidget::ItemKind), and
// the permission bits whose boxes the user clicked since the last save (an
// int).
enum MessageRowRole : int
{
    SavedMessageRole = Qt::UserRole,
    EditedMessageRole = Qt::UserRole + 1,
    MessageRowKindRole = Qt::UserRole + 2,
    ChosenPermissionsRole = Qt::UserRole + 3
};

// Column 0 of a keyring pane's key row keeps the key as loaded and as
// edited, and the bits of its permission and active words whose boxes the
// owner clicked since it was loaded (ints); a cell's kind says which box it
// is, if any.
enum KeyringRole : int
{
    KeyringKeyBaseRole = Qt::UserRole,
    KeyringKeyRole = Qt::UserRole + 1,
    KeyringItemKindRole = Qt::UserRole + 2,
    KeyringChosenPermissionsRole = Qt::UserRole + 3,
    KeyringChosenActiveRole = Qt::UserRole + 4
};

// Column 0 of a key list's key row keeps its key; a row's kind stands on the
// column of its text.
enum KeyListRole : int
{
    KeyListRecordRole = Qt::UserRole,
    KeyListKindRole = Qt::UserRole + 1
};

// A revision row keeps the server's stamp of the start of its revision.
enum RevisionRole : int
{
    RevisionStartRole = Qt::UserRole
};

// A search criterion's row keeps what its editor chose: the subject and the
// predicate (their places in the editor's lists), the text and the date.
enum CriterionRole : int
{
    CriterionSubjectRole = Qt::UserRole + 1,
    CriterionPredicateRole = Qt::UserRole + 2,
    CriterionTextRole = Qt::UserRole + 3,
    CriterionDateRole = Qt::UserRole + 4
};

// A row of the time-zone table keeps its region's name.
enum TimeZoneRole : int
{
    TimeZoneRegionRole = Qt::UserRole
};

// New items without a list: text, icon and the record under its role. A
// user's text is its alphabetical name; an absent string reads as empty.
QListWidgetItem* NewUserItem(const zarv::data::User& user);
QListWidgetItem* NewGroupItem(const zarv::data::Group& group);
QListWidgetItem* NewUserGroupItem(const zarv::data::UserGroup& userGroup);
QTreeWidgetItem* NewUserGroupTreeItem(const zarv::data::UserGroup& userGroup);
QListWidgetItem* NewFolderItem(const zarv::data::Folder& folder);
QListWidgetItem* NewDocumentItem(const zarv::data::Document& document);

}  // namespace recorditems
