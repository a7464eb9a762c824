/*
 * Keeps a list of shortcuts in which an entry carries a type number and, apart from Home Groups, a
 * copy of its record under a data role. The slots that add, update, rename, redescribe and remove
 * look an entry up by the identity inside that stored record, so there is no index to keep in
 * step. A click runs `open`, which reads the record back and emits first what was chosen, then the
 * request to open it. Drags are judged while they hover and once more at the drop, and a resulting
 * move leaves as a signal.
 */
#include "product/client/view/documents/browser/sidepanelistwidget.h"

#include "library/core/lib/registry.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/database/lib/dbid.h"
#include "library/gui/framework/linguist.h"
#include "product/client/view/documents/browser/documentbrowserdrops.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMimeData>

using browser::DecideSidePaneDrop;
using browser::DocumentMimeType;
using browser::DropDecision;
using browser::DropSignal;
using browser::FolderItem;
using browser::FolderKeyItem;
using browser::FolderKeyRole;
using browser::FolderMimeType;
using browser::FolderRole;
using browser::GroupKeyItem;
using browser::GroupKeyRole;
using browser::HomeFolderItem;
using browser::HomeGroupsItem;
using browser::ItemRecord;
using browser::ItemType;
using browser::SidePaneTakesDrag;
using browser::UserItem;
using browser::UserItemText;
using browser::UserRole;

namespace {

// Users take the default branch, so a new shortcut type without a case of its own would show the
// user icon too.
QIcon ShortcutIcon(ItemType type)
{
    switch (type) {
    case HomeFolderItem:
        return QIcon(QStringLiteral(":icons/32x32/home-folder.png"));
    case HomeGroupsItem:
        return QIcon(QStringLiteral(":icons/32x32/home-groups.png"));
    case FolderItem:
        return QIcon(QStringLiteral(":icons/32x32/folder.png"));
    case FolderKeyItem:
        return QIcon(QStringLiteral(":icons/32x32/folder-shared.png"));
    case GroupKeyItem:
        return QIcon(QStringLiteral(":icons/32x32/user-groups.png"));
    default:
        return QIcon(QStringLiteral(":icons/32x32/user.png"));
    }
}

// The identity that an entry's stored record has; nothing for a record that
// matches no other (a user entry with the null id).
std::optional<int> StoredIdentity(const QListWidgetItem* item)
{
    switch (item->type()) {
    case FolderItem:
        return ItemRecord<zarv::data::Folder>(item, FolderRole).folder_id();
    case FolderKeyItem: {
        // ItemRecord would turn a missing key into an empty one with a default folder id; testing
        // first keeps such an entry from matching a search for that id.
        if (!item->data(FolderKeyRole).canConvert<zarv::data::FolderKey>()) {
            return std::nullopt;
        }
        const auto key = ItemRecord<zarv::data::FolderKey>(item, FolderKeyRole);
        return key.folder_key_folder().folder_id();
    }
    case GroupKeyItem:
        return ItemRecord<zarv::data::GroupKey>(item, GroupKeyRole).group_key_group().group_id();
    case UserItem: {
        const int userId = ItemRecord<zarv::data::User>(item, UserRole).user_id();
        // Without an identity, two users with the null id never count as the same one, and each
        // gets its own entry.
        if (DbId(userId).null()) {
            return std::nullopt;
        }
        return userId;
    }
    // The two home entries end here, so findShortcut cannot return them, even though Home Folder
    // does store a folder.
    default:
        return std::nullopt;
    }
}

}  // namespace

SidePaneListWidget::SidePaneListWidget(QWidget* parent)
    : AbstractSidePaneListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    const zarv::data::User& user = LoggedOnUser();
    zarv::data::Folder home;
    // The id is read once, at construction; a user without a home folder still gets the entry,
    // with folder id 0.
    home.set_folder_id(user.has_user_folder_id() ? user.user_folder_id() : 0);
    appendShortcut(HomeFolderItem, Linguist::tr("HomeFolder"), FolderRole, QVariant::fromValue(home));
    appendShortcut(HomeGroupsItem, Linguist::tr("HomeGroups"), 0, QVariant());
    setDragEnabled(false);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    // Opening hangs on the click, not on the selection: the add slots call setCurrentItem, which
    // emits no itemClicked, so a new shortcut is selected without `open` running.
    connect(this, &QListWidget::itemClicked, this, &SidePaneListWidget::open);
}

SidePaneListWidget::~SidePaneListWidget() = default;

QListWidgetItem* SidePaneListWidget::getSelectedListWidgetItemType(ItemType type) const
{
    QListWidgetItem* item = getSelectedListWidgetItem();
    return item && item->type() == type ? item : nullptr;
}

// On false `folderId` keeps the caller's value, so test the result before using the id.
bool SidePaneListWidget::selectedFolderId(int& folderId) const
{
    const QListWidgetItem* item = getSelectedListWidgetItem();
    if (!item || (item->type() != HomeFolderItem && item->type() != FolderItem)) {
        return false;
    }
    folderId = ItemRecord<zarv::data::Folder>(item, FolderRole).folder_id();
    return true;
}

QListWidgetItem*
SidePaneListWidget::appendShortcut(ItemType type, const QString& text, int role, const QVariant& record)
{
    // The item is created outside the list and joins it only once its record is set, so whoever
    // hears of the insertion finds it complete. From addItem on the list owns it.
    auto* item = new QListWidgetItem(ShortcutIcon(type), text, nullptr, type);
    // Role 0 means that there is no record to keep; it is also Qt's display role, so storing under
    // it would overwrite the text.
    if (role != 0) {
        item->setData(role, record);
    }
    addItem(item);
    return item;
}

QListWidgetItem* SidePaneListWidget::findShortcut(ItemType type, int identity) const
{
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* each = item(row);
        // The type is compared first, so only records of the wanted type are unpacked. An entry
        // without identity is an empty optional, which equals no number, not even 0.
        if (each->type() == type && StoredIdentity(each) == identity) {
            return each;
        }
    }
    return nullptr;
}

void SidePaneListWidget::open(QListWidgetItem* item)
{
    // A null item counts as type 0, which no case has, so nothing is emitted.
    switch (item ? item->type() : 0) {
    case HomeFolderItem:
        emit folderShortcutItemSelected(ItemRecord<zarv::data::Folder>(item, FolderRole));
        emit openHomeFolder();
        break;
    case FolderItem: {
        // This is a copy, so a slot of the first signal may change or delete the entry without
        // affecting what the second one carries.
        const auto folder = ItemRecord<zarv::data::Folder>(item, FolderRole);
        emit folderShortcutItemSelected(folder);
        emit openFolder(folder);
        break;
    }
    case FolderKeyItem: {
        const auto key = ItemRecord<zarv::data::FolderKey>(item, FolderKeyRole);
        emit folderKeyShortcutItemSelected(key);
        emit openFolderKey(key);
        break;
    }
    case HomeGroupsItem:
        // Home Groups has no record, so an empty group key is sent as the selection.
        emit groupKeyItemSelected(zarv::data::GroupKey());
        emit openHomeGroups();
        break;
    case GroupKeyItem: {
        const auto key = ItemRecord<zarv::data::GroupKey>(item, GroupKeyRole);
        emit groupKeyItemSelected(key);
        emit openGroupKey(key);
        break;
    }
    case UserItem: {
        const auto user = ItemRecord<zarv::data::User>(item, UserRole);
        emit userItemSelected(user);
        emit openUser(user);
        break;
    }
    default:
        break;
    }
}

void SidePaneListWidget::addFolderShortcutItem(const zarv::data::Folder& folder)
{
    // Adding folder 12 twice appends one entry: the second call finds the first and just selects
    // it. Name and description changes come through the rename and redescribe slots instead.
    QListWidgetItem* item = findShortcut(FolderItem, folder.folder_id());
    if (!item) {
        item = appendShortcut(FolderItem, QString::fromStdString(folder.folder_name()), FolderRole,
                              QVariant::fromValue(folder));
        item->setToolTip(QString::fromStdString(folder.folder_description()));
    }
    setCurrentItem(item);
}

void SidePaneListWidget::addGroupKeyShortcutItem(const zarv::data::GroupKey& groupKey)
{
    QListWidgetItem* item = findShortcut(GroupKeyItem, groupKey.group_key_group().group_id());
    if (!item) {
        item = appendShortcut(GroupKeyItem, QString::fromStdString(groupKey.group_key_group().group_name()),
                              GroupKeyRole, QVariant::fromValue(groupKey));
    }
    setCurrentItem(item);
}

void SidePaneListWidget::addUserShortcutItem(const zarv::data::User& user)
{
    QListWidgetItem* item = findShortcut(UserItem, user.user_id());
    if (!item) {
        item = appendShortcut(UserItem, UserItemText(user), UserRole, QVariant::fromValue(user));
    }
    setCurrentItem(item);
}

void SidePaneListWidget::addFolderKeyShortcutItem(const zarv::data::FolderKey& folderKey)
{
    const FolderKeyReader reader(folderKey);
    // A key without a folder matches no entry.
    QListWidgetItem* item = DbId(reader.folderId()).null() ? nullptr : findShortcut(FolderKeyItem, reader.folderId());
    if (!item) {
        item = appendShortcut(FolderKeyItem, QString::fromStdString(reader.folderName()), FolderKeyRole,
                              QVariant::fromValue(folderKey));
    }
    // The test looks at the key passed in, not at the stored one, so an entry that was already
    // there is greyed out too when its key has become inactive.
    if (reader.inactive()) {
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    } else {
        setCurrentItem(item);
    }
}

void SidePaneListWidget::updateFolderKeyShortcutItem(const zarv::data::FolderKey& folderKey)
{
    // Only the stored key is replaced, and `open` sends the new one from then on; text and flags
    // stay. A folder without a shortcut gets none here.
    if (QListWidgetItem* item = findShortcut(FolderKeyItem, folderKey.folder_key_folder().folder_id())) {
        item->setData(FolderKeyRole, QVariant::fromValue(folderKey));
    }
}

void SidePaneListWidget::renameFolderShortcutItem(const zarv::data::Folder& folder)
{
    if (QListWidgetItem* item = findShortcut(FolderItem, folder.folder_id())) {
        // Only the name is merged into the stored copy, so `folder` needs no more than its id and
        // new name; storing it whole would lose the other fields whenever it lacks them.
        auto stored = ItemRecord<zarv::data::Folder>(item, FolderRole);
        stored.set_folder_name(folder.folder_name());
        item->setText(QString::fromStdString(folder.folder_name()));
        item->setData(FolderRole, QVariant::fromValue(stored));
    }
}

void SidePaneListWidget::redescribeFolderShortcutItem(const zarv::data::Folder& folder)
{
    if (QListWidgetItem* item = findShortcut(FolderItem, folder.folder_id())) {
        auto stored = ItemRecord<zarv::data::Folder>(item, FolderRole);
        stored.set_folder_description(folder.folder_description());
        // The tool tip shows the description and has to change together with the stored record.
        item->setToolTip(QString::fromStdString(folder.folder_description()));
        item->setData(FolderRole, QVariant::fromValue(stored));
    }
}

void SidePaneListWidget::removeFolderShortcutItem(int folderId)
{
    // Deleting a QListWidgetItem also takes it out of its list, and deleting null does nothing, so
    // an unknown id is harmless.
    delete findShortcut(FolderItem, folderId);
}

// Unlike QWidget's own handler, this one does not ignore the event, so a right click is not passed
// on to the parent widget.
void SidePaneListWidget::contextMenuEvent(QContextMenuEvent*) {}

QModelIndex SidePaneListWidget::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    // An invalid index gives the view nowhere to move to, so the arrow and page keys leave the
    // current entry alone.
    return QModelIndex();
}

bool SidePaneListWidget::takesDrag(const QDropEvent& event, bool onTarget) const
{
    // The cast gives null for a drag from another application or from a widget that is no list; a
    // drag from this pane is ruled out below.
    const auto* source = qobject_cast<const QListWidget*>(event.source());
    const QListWidgetItem* target = itemAt(event.position().toPoint());
    return SidePaneTakesDrag(event.proposedAction(), source && source != this, *event.mimeData(), onTarget,
                             target ? std::optional<int>(target->type()) : std::nullopt);
}

void SidePaneListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends move events only to a widget that accepted the enter event, so `onTarget` is false
    // here and true only for the moves that follow.
    event->setAccepted(takesDrag(*event, false));
}

void SidePaneListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    event->setAccepted(takesDrag(*event, true));
}

void SidePaneListWidget::dropEvent(QDropEvent* event)
{
    // The base handler is not called, as it would try to insert the dropped data as list entries;
    // the list itself stays unchanged.
    const DropDecision decision = DecideSidePaneDrop(event->proposedAction(), event->source(), this, *event->mimeData(),
                                                     itemAt(event->position().toPoint()));
    event->setAccepted(decision.accepted);
    if (decision.signal == DropSignal::MoveDocument) {
        emit moveDocument(decision.document, decision.folderId);
    } else if (decision.signal == DropSignal::MoveFolder) {
        emit moveFolder(decision.folder, decision.folderId);
    }
}
