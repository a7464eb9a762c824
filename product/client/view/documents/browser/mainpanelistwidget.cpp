/*
 * Shows folders, documents, keys, group keys and users as rows of one list and turns what the user
 * does with a row into signals. A row carries its whole record under the role of its type and a
 * numeric identity, and an index by type and identity finds it again. The add methods look a row
 * up, build it and append it; the index is kept in step with removals through the model's own
 * signals. Opening, copying, deleting, renaming and dropping only emit the stored record: the rows
 * themselves change later, when the add, remove, rename and update methods are called.
 */
#include "product/client/view/documents/browser/mainpanelistwidget.h"

#include "library/core/lib/timezonedatabase.h"
#include "library/core/proxy/documentkeyreader.h"
#include "library/core/proxy/documentkeyvalidator.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/core/proxy/folderkeyvalidator.h"
#include "library/core/proxy/groupkeyreader.h"
#include "library/gui/framework/linguist.h"
#include "product/client/view/documents/browser/documentbrowserdrops.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <vector>

using browser::BrowserIdentityRole;
using browser::ContextMenuTags;
using browser::CopyDocumentTag;
using browser::CopyEntry;
using browser::DecideMainPaneDrop;
using browser::DeleteDocumentTag;
using browser::DeleteEntry;
using browser::DeleteFolderTag;
using browser::DocumentItem;
using browser::DocumentKeyItem;
using browser::DocumentKeyringTag;
using browser::DocumentKeyRole;
using browser::DocumentRole;
using browser::DropDecision;
using browser::DropSignal;
using browser::EntryOfTag;
using browser::FolderItem;
using browser::FolderKeyItem;
using browser::FolderKeyringTag;
using browser::FolderKeyRole;
using browser::FolderRole;
using browser::GroupKeyItem;
using browser::GroupKeyRole;
using browser::ItemMimeData;
using browser::ItemRecord;
using browser::ItemType;
using browser::MainPaneTakesDrag;
using browser::MenuEntry;
using browser::MenuEntryCount;
using browser::MenuTag;
using browser::OpenDocumentKeyTag;
using browser::OpenDocumentTag;
using browser::OpenEntry;
using browser::OpenFolderKeyTag;
using browser::OpenFolderTag;
using browser::OpenGroupKeyTag;
using browser::OpenKeyringEntry;
using browser::OpenUserTag;
using browser::RedescribeDocumentTag;
using browser::RedescribeEntry;
using browser::RedescribeFolderTag;
using browser::RenameDocumentTag;
using browser::RenameEntry;
using browser::RenameFolderTag;
using browser::Separator;
using browser::StartsDrag;
using browser::UserItem;
using browser::UserItemText;
using browser::UserRole;

namespace {

// The table is built on the first call, and the reference returned stays valid as long as the
// program runs. The type must be one of the six listed, as the result of the lookup is
// dereferenced without a check.
const QIcon& Icon(ItemType type)
{
    static const QHash<int, QIcon> icons = {
        {FolderItem, QIcon(QStringLiteral(":icons/32x32/folder.png"))},
        {FolderKeyItem, QIcon(QStringLiteral(":icons/32x32/folder-shared.png"))},
        {DocumentItem, QIcon(QStringLiteral(":icons/32x32/document.png"))},
        {DocumentKeyItem, QIcon(QStringLiteral(":icons/32x32/document-shared.png"))},
        {GroupKeyItem, QIcon(QStringLiteral(":icons/32x32/user-groups.png"))},
        {UserItem, QIcon(QStringLiteral(":icons/32x32/user.png"))},
    };
    return *icons.find(type);
}

int FolderIdentity(const zarv::data::Folder& folder)
{
    return folder.folder_id();
}

int DocumentIdentity(const zarv::data::Document& document)
{
    return document.document_id();
}

// What addKeyItem needs to know about a folder key. The identity is the folder's id and not one of
// the key itself, so two keys to the same folder share one row.
struct FolderKeyAdapter
{
    static constexpr ItemType Type = FolderKeyItem;
    static constexpr recorditems::Role Role = FolderKeyRole;
    static int identity(const zarv::data::FolderKey& key) { return FolderKeyReader(key).folderId(); }
    static QString name(const zarv::data::FolderKey& key)
    {
        return QString::fromStdString(FolderKeyReader(key).folderName());
    }
    static int properties(const zarv::data::FolderKey& key) { return FolderKeyReader(key).properties(); }
};

// The same for a document key, identified by its document's id. Removing and updating a key's row
// use this identity too, so that all of them find the row that addKeyItem made.
struct DocumentKeyAdapter
{
    static constexpr ItemType Type = DocumentKeyItem;
    static constexpr recorditems::Role Role = DocumentKeyRole;
    static int identity(const zarv::data::DocumentKey& key) { return key.document_key_document().document_id(); }
    static QString name(const zarv::data::DocumentKey& key)
    {
        return QString::fromStdString(key.document_key_document().document_name());
    }
    static int properties(const zarv::data::DocumentKey& key) { return key.document_key_properties(); }
};

// EmphasizeName is a bit position, not a mask: were it 3, the value tested would be 1 << 3, that
// is 8.
bool Emphasized(int properties)
{
    return (properties & (1 << KeyProxy::EmphasizeName)) != 0;
}

// The font is read, changed and set back, so that the row keeps its family and size and only the
// weight differs.
void SetItemWeight(QListWidgetItem* item, QFont::Weight weight)
{
    QFont font = item->font();
    font.setWeight(weight);
    item->setFont(font);
}

// A key that cannot be used is greyed out with the reason, the view
// permission first; a usable one is selectable, bold while not yet opened,
// and loses a reason shown earlier.
void ApplyDisplayRule(QListWidgetItem* item, std::uint64_t flags, int properties)
{
    // Returns without touching the flags: the row stays disabled only because the caller has set
    // NoItemFlags before.
    if (flags & KeyViewPermissionDenied) {
        item->setToolTip(MainPaneListWidget::tr("KeyViewPermissionDenied"));
        return;
    }
    // Any one of the four flags is enough, and they share one reason in the tooltip.
    if (flags & (KeyNotActive | KeyNotActiveMonth | KeyNotActiveDay | KeyNotActiveNow)) {
        item->setToolTip(MainPaneListWidget::tr("KeyInactive"));
        return;
    }
    // The weight is only raised here. A caller that reuses a row must set it back to normal first.
    if (Emphasized(properties)) {
        SetItemWeight(item, QFont::Bold);
    }
    item->setToolTip(QString());
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

// The context-menu entries: text (id, context) and icon.
struct MenuEntryLook
{
    const char* text;
    const char* context;
    // Null for an entry that has no icon.
    const char* icon;
};

// Indexed by the MenuEntry value, as m_menuActions is, so the rows must stay in the order of that
// enumeration.
const MenuEntryLook MenuEntryLooks[MenuEntryCount] = {
    {"Open", "Linguist", nullptr},
    {"Copy", "Linguist", ":icons/32x32/copy.png"},
    {"Delete", "Linguist", ":icons/32x32/item-delete.png"},
    {"Rename", "Linguist", ":icons/32x32/item-rename.png"},
    {"Redescribe", "Linguist", ":icons/32x32/item-redescribe.png"},
    {"OpenItemKeyring", "MainPaneListWidget", ":icons/32x32/item-keyring.png"},
};

// Reads the permission from the key stored in the row. Rows that are not keys need no permission
// and count as granted.
bool KeyGrantsView(const QListWidgetItem* item)
{
    if (item->type() == FolderKeyItem) {
        return FolderKeyReader(ItemRecord<zarv::data::FolderKey>(item, FolderKeyRole))
            .permission(FolderKeyReader::View);
    }
    if (item->type() == DocumentKeyItem) {
        return DocumentKeyReader(ItemRecord<zarv::data::DocumentKey>(item, DocumentKeyRole))
            .permission(DocumentKeyReader::View);
    }
    return true;
}

}  // namespace

namespace browser {

// The menu of a row as a list of tags, with Separator standing for a line between groups; an empty
// list means no menu. The permission matters for the two key types only. A document gives ten
// tags, four of them separators, so six entries; a folder gives eight with three separators, so
// five entries, as it has no copy.
std::vector<MenuTag> ContextMenuTags(int itemType, bool viewPermitted)
{
    switch (itemType) {
    case FolderItem:
        return {OpenFolderTag,   Separator,           DeleteFolderTag, Separator,
                RenameFolderTag, RedescribeFolderTag, Separator,       FolderKeyringTag};
    case DocumentItem:
        return {OpenDocumentTag, Separator,         CopyDocumentTag,       Separator, DeleteDocumentTag,
                Separator,       RenameDocumentTag, RedescribeDocumentTag, Separator, DocumentKeyringTag};
    case FolderKeyItem:
        return viewPermitted ? std::vector<MenuTag>{OpenFolderKeyTag} : std::vector<MenuTag>{};
    case DocumentKeyItem:
        return viewPermitted ? std::vector<MenuTag>{OpenDocumentKeyTag} : std::vector<MenuTag>{};
    case GroupKeyItem:
        return {OpenGroupKeyTag};
    case UserItem:
        return {OpenUserTag};
    default:
        return {};
    }
}

// Folds the tags of the different types into the entry they share, which is also the index of its
// action. The default takes the open tags, but it would take Separator as well, so separators must
// be sorted out before the call.
MenuEntry EntryOfTag(MenuTag tag)
{
    switch (tag) {
    case DeleteDocumentTag:
    case DeleteFolderTag:
        return DeleteEntry;
    case DocumentKeyringTag:
    case FolderKeyringTag:
        return OpenKeyringEntry;
    case CopyDocumentTag:
        return CopyEntry;
    case RedescribeDocumentTag:
    case RedescribeFolderTag:
        return RedescribeEntry;
    case RenameDocumentTag:
    case RenameFolderTag:
        return RenameEntry;
    default:
        return OpenEntry;
    }
}

}  // namespace browser

// Brings the row of a key in line with what the validator says of it now: an expired key loses its
// row, a key already shown is restyled in place, another one gets a new row at the end. It can
// therefore be called again for a key that is already listed.
template <typename Record, typename Adapter, typename Validator>
void MainPaneListWidget::addKeyItem(const Record& key)
{
    // The singleton is made with ACE_Null_Mutex, so its creation is not locked: two threads must
    // not race for its first use.
    const std::uint64_t flags =
        Validator(key, ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->getTimeZoneDatabase()).flags();
    const int identity = Adapter::identity(key);
    QListWidgetItem* item = findItem(Adapter::Type, identity);
    // The row may not exist, and deleting null does nothing. Deleting a row that does exist takes
    // it out of the list, which makes forgetRows drop its index entry.
    if (flags & KeyHasExpiredDate) {
        delete item;
        return;
    }
    // Back to plain and disabled before the rule is applied, since the rule only adds: a row that
    // was bold and whose key has lost the emphasis bit would otherwise stay bold, and a key that
    // is no longer active would stay selectable.
    if (item) {
        SetItemWeight(item, QFont::Normal);
        item->setFlags(Qt::NoItemFlags);
        ApplyDisplayRule(item, flags, Adapter::properties(key));
        return;
    }
    // The record, flags and look are set before the row enters the list, so whatever reacts to the
    // insertion finds it complete.
    item = newItem(Adapter::Type, identity, Adapter::name(key));
    item->setData(Adapter::Role, QVariant::fromValue(key));
    item->setFlags(Qt::NoItemFlags);
    ApplyDisplayRule(item, flags, Adapter::properties(key));
    appendItem(item);
}

// Makes the menu actions once, as children of the widget, for all later context menus to share,
// and ties the index to the model so that it cannot keep pointers to deleted rows.
MainPaneListWidget::MainPaneListWidget(QWidget* parent)
    : AbstractMainPaneListWidget(parent)
{
    for (int entry = 0; entry < MenuEntryCount; ++entry) {
        const MenuEntryLook& look = MenuEntryLooks[entry];
        m_menuActions[entry] = new QAction(QCoreApplication::translate(look.context, look.text), this);
        if (look.icon) {
            m_menuActions[entry]->setIcon(QIcon(QString::fromLatin1(look.icon)));
            m_menuActions[entry]->setIconVisibleInMenu(true);
        }
    }
    // At most one row is selected, which the slots without an argument and the selection signals
    // rely on.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // There are two openItem overloads, so the one that takes the activated row has to be picked
    // explicitly.
    connect(this, &QListWidget::itemActivated, this, qOverload<QListWidgetItem*>(&MainPaneListWidget::openItem));
    connect(this, &QListWidget::itemSelectionChanged, this, &MainPaneListWidget::itemSelectionChanged);
    // This signal comes while the rows are still in the list, so forgetRows can read their type
    // and identity. It covers a deleted item as well as rows removed in another way.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { forgetRows(first, last); });
    // QListWidget::clear() resets the model and does not report rows as removed, so the whole
    // index is emptied here.
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_index.clear(); });
}

MainPaneListWidget::~MainPaneListWidget()
{
    // The list empties itself after the index has gone.
    disconnect(model(), nullptr, this, nullptr);
}

// Null when no row of that type and identity is shown. Identities are unique only within a type:
// folder 7 and document 7 are two entries. The lookup by constFind adds no empty table for a type
// not seen yet.
QListWidgetItem* MainPaneListWidget::findItem(ItemType type, int identity) const
{
    const auto kind = m_index.constFind(type);
    return kind == m_index.constEnd() ? nullptr : kind->value(identity, nullptr);
}

// The row is made without a list, so it belongs to the caller until appendItem hands it over.
QListWidgetItem* MainPaneListWidget::newItem(ItemType type, int identity, const QString& text)
{
    auto* item = new QListWidgetItem(Icon(type), text, nullptr, type);
    item->setData(BrowserIdentityRole, identity);
    return item;
}

// From here on the list owns the row. The index holds one row per type and identity, and a second
// insert would replace the first entry, so callers ask findItem beforehand.
void MainPaneListWidget::appendItem(QListWidgetItem* item)
{
    addItem(item);
    m_index[item->type()].insert(item->data(BrowserIdentityRole).toInt(), item);
}

// Both ends are included: first 2 and last 4 means three rows. It must run before the rows are
// gone, since it reads them.
void MainPaneListWidget::forgetRows(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        QListWidgetItem* gone = item(row);
        auto kind = m_index.find(gone->type());
        if (kind == m_index.end()) {
            continue;
        }
        const auto entry = kind->find(gone->data(BrowserIdentityRole).toInt());
        // The entry is erased only if it points to this very row, so that another row indexed
        // under the same identity remains findable.
        if (entry != kind->end() && *entry == gone) {
            kind->erase(entry);
        }
    }
}

// Reports the selected row's record by the signal of its type. Without a selection the type counts
// as 0 and the default branch reports that nothing is selected, so no item type may have the value
// 0, or a record would be read from a null row.
void MainPaneListWidget::itemSelectionChanged()
{
    const QListWidgetItem* item = getSelectedListWidgetItem();
    switch (item ? item->type() : 0) {
    case FolderItem:
        emit folderItemSelected(ItemRecord<zarv::data::Folder>(item, FolderRole));
        break;
    case FolderKeyItem:
        emit folderKeyItemSelected(ItemRecord<zarv::data::FolderKey>(item, FolderKeyRole));
        break;
    case DocumentItem:
        emit documentItemSelected(ItemRecord<zarv::data::Document>(item, DocumentRole));
        break;
    case DocumentKeyItem:
        emit documentKeyItemSelected(ItemRecord<zarv::data::DocumentKey>(item, DocumentKeyRole));
        break;
    case GroupKeyItem:
        emit groupKeyItemSelected(ItemRecord<zarv::data::GroupKey>(item, GroupKeyRole));
        break;
    case UserItem:
        emit userItemSelected(ItemRecord<zarv::data::User>(item, UserRole));
        break;
    default:
        emit noItemSelected();
    }
}

// Folders, folder keys, group keys and users first ask for a shortcut and then for opening;
// documents and document keys are only opened. A null row does nothing.
void MainPaneListWidget::openItem(QListWidgetItem* item)
{
    switch (item ? item->type() : 0) {
    case FolderItem: {
        // The record is copied out before the first signal, because opening a folder empties this
        // pane and so deletes the row. The item must not be used after the signals; the cases
        // below follow the same rule.
        const auto folder = ItemRecord<zarv::data::Folder>(item, FolderRole);
        emit addFolderShortcutItem(folder);
        emit openFolder(folder);
        break;
    }
    case FolderKeyItem: {
        const auto key = ItemRecord<zarv::data::FolderKey>(item, FolderKeyRole);
        emit addFolderKeyShortcutItem(key);
        emit openFolderKey(key);
        break;
    }
    case DocumentItem:
        emit openDocument(ItemRecord<zarv::data::Document>(item, DocumentRole));
        break;
    case DocumentKeyItem:
        emit openDocumentKey(ItemRecord<zarv::data::DocumentKey>(item, DocumentKeyRole));
        break;
    case GroupKeyItem: {
        const auto key = ItemRecord<zarv::data::GroupKey>(item, GroupKeyRole);
        emit addGroupKeyShortcutItem(key);
        emit openGroupKey(key);
        break;
    }
    case UserItem: {
        const auto user = ItemRecord<zarv::data::User>(item, UserRole);
        emit addUserShortcutItem(user);
        emit openUser(user);
        break;
    }
    default:
        break;
    }
}

void MainPaneListWidget::openItem()
{
    if (QListWidgetItem* item = getSelectedListWidgetItem()) {
        openItem(item);
    }
}

// Only documents can be copied; a null row or one of another type is ignored without a message.
void MainPaneListWidget::copyItem(QListWidgetItem* item)
{
    if (item && item->type() == DocumentItem) {
        emit copyDocument(ItemRecord<zarv::data::Document>(item, DocumentRole));
    }
}

// Only asks for the deletion. The row stays until removeFolderItem or removeDocumentItem is
// called, so a refused deletion leaves the list as it was.
void MainPaneListWidget::deleteItem(QListWidgetItem* item)
{
    if (item && item->type() == FolderItem) {
        emit deleteFolder(ItemRecord<zarv::data::Folder>(item, FolderRole));
    } else if (item && item->type() == DocumentItem) {
        emit deleteDocument(ItemRecord<zarv::data::Document>(item, DocumentRole));
    }
}

void MainPaneListWidget::renameItem(QListWidgetItem* item)
{
    if (item && item->type() == FolderItem) {
        emit renameFolder(ItemRecord<zarv::data::Folder>(item, FolderRole));
    } else if (item && item->type() == DocumentItem) {
        emit renameDocument(ItemRecord<zarv::data::Document>(item, DocumentRole));
    }
}

void MainPaneListWidget::redescribeItem(QListWidgetItem* item)
{
    if (item && item->type() == FolderItem) {
        emit redescribeFolder(ItemRecord<zarv::data::Folder>(item, FolderRole));
    } else if (item && item->type() == DocumentItem) {
        emit redescribeDocument(ItemRecord<zarv::data::Document>(item, DocumentRole));
    }
}

// Folders and documents have a keyring to open; for the other types, as for null, nothing is
// emitted.
void MainPaneListWidget::openItemKeyring(QListWidgetItem* item)
{
    if (item && item->type() == FolderItem) {
        emit openFolderKeyring(ItemRecord<zarv::data::Folder>(item, FolderRole));
    } else if (item && item->type() == DocumentItem) {
        emit openDocumentKeyring(ItemRecord<zarv::data::Document>(item, DocumentRole));
    }
}

// The overloads without an argument act on the selected row. They may pass null on, since the
// overloads that take a row test for it.
void MainPaneListWidget::copyItem()
{
    copyItem(getSelectedListWidgetItem());
}

void MainPaneListWidget::deleteItem()
{
    deleteItem(getSelectedListWidgetItem());
}

void MainPaneListWidget::renameItem()
{
    renameItem(getSelectedListWidgetItem());
}

void MainPaneListWidget::redescribeItem()
{
    redescribeItem(getSelectedListWidgetItem());
}

void MainPaneListWidget::openItemKeyring()
{
    openItemKeyring(getSelectedListWidgetItem());
}

// The tag selects only the operation, and the row's type then selects the signal: DeleteFolderTag
// becomes DeleteEntry, and deleteItem emits deleteFolder because the row is a folder. The default
// is the keyring entry.
void MainPaneListWidget::dispatchMenuTag(MenuTag tag, QListWidgetItem* item)
{
    switch (EntryOfTag(tag)) {
    case OpenEntry:
        openItem(item);
        break;
    case CopyEntry:
        copyItem(item);
        break;
    case DeleteEntry:
        deleteItem(item);
        break;
    case RenameEntry:
        renameItem(item);
        break;
    case RedescribeEntry:
        redescribeItem(item);
        break;
    default:
        openItemKeyring(item);
        break;
    }
}

// The actions are only borrowed and must outlive their use in the menu. All three have to be given
// together, since contextMenu tests just the paste action for null before it uses the others.
void MainPaneListWidget::setEmptySpaceActions(QAction* paste, QAction* newFolder, QAction* newDocument)
{
    m_pasteAction = paste;
    m_newFolderAction = newFolder;
    m_newDocumentAction = newDocument;
}

// Builds the menu for the selected row or, with nothing selected, for the empty space. Null means
// that no menu is to be shown; otherwise the caller owns it.
std::unique_ptr<QMenu> MainPaneListWidget::contextMenu()
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        if (!m_pasteAction) {
            return nullptr;
        }
        auto menu = std::make_unique<QMenu>(this);
        // The separator comes with the paste action only, so that a menu without paste does not
        // begin with a line.
        if (m_pasteAction->isEnabled()) {
            menu->addAction(m_pasteAction);
            menu->addSeparator();
        }
        for (QAction* each : {m_newFolderAction, m_newDocumentAction}) {
            if (each->isEnabled()) {
                menu->addAction(each);
            }
        }
        // With all three actions disabled the menu would be empty, and none is returned. The
        // explicit move is needed because a conditional expression does not move a local by
        // itself.
        return menu->actions().isEmpty() ? nullptr : std::move(menu);
    }
    // A row can stay selected while it is hidden; it gets no menu, so that nothing is done to a
    // row the user cannot see.
    if (selected.size() != 1 || isRowHidden(row(selected.front()))) {
        return nullptr;
    }
    // The actions are shared by successive menus, so a state left from earlier use is cleared
    // first.
    for (QAction* each : m_menuActions) {
        each->setEnabled(true);
    }
    const std::vector<MenuTag> tags = ContextMenuTags(selected.front()->type(), KeyGrantsView(selected.front()));
    if (tags.empty()) {
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>(this);
    for (const MenuTag tag : tags) {
        if (tag == Separator) {
            menu->addSeparator();
            continue;
        }
        // The shared action is given the tag for this menu: the delete action carries
        // DeleteFolderTag for a folder and DeleteDocumentTag for a document the next time. The
        // menu does not own the action, so the action survives it.
        QAction* action = m_menuActions[EntryOfTag(tag)];
        action->setData(static_cast<int>(tag));
        menu->addAction(action);
    }
    return menu;
}

void MainPaneListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The row comes from the selection, not from the event's position. This fits because
    // mousePressEvent has cleared the selection if the press was over empty space.
    QListWidgetItem* item = getSelectedListWidgetItem();
    const std::unique_ptr<QMenu> menu = contextMenu();
    if (!menu) {
        return;
    }
    // Blocks until the menu closes, and gives null when the user chose nothing.
    const QAction* chosen = menu->exec(event->globalPos());
    // Over empty space the window's own actions did the work.
    if (chosen && item && chosen->data().isValid()) {
        dispatchMenuTag(static_cast<MenuTag>(chosen->data().toInt()), item);
    }
}

// A press with any button over empty space drops the selection, so that a right click there leads
// to the menu for the empty space and not to that of a row selected before.
void MainPaneListWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (!indexAt(position).isValid()) {
        clearSelection();
    }
    // Only the left button can start a drag; mouseMoveEvent measures the distance from this point.
    if (event->button() == Qt::LeftButton) {
        m_dragStartPoint = position;
    }
    AbstractMainPaneListWidget::mousePressEvent(event);
}

void MainPaneListWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The list's own dragging and rubber band never start: drags start here.
    if ((event->buttons() & Qt::LeftButton)
        && StartsDrag(m_dragStartPoint, event->position().toPoint(), QApplication::startDragDistance())) {
        performDrag();
    }
}

// Drags the current row, if ItemMimeData has something to carry for it; otherwise no drag begins.
void MainPaneListWidget::performDrag()
{
    QListWidgetItem* item = currentItem();
    std::unique_ptr<QMimeData> data = ItemMimeData(item);
    if (!data) {
        return;
    }
    // Made on the heap because Qt deletes a QDrag itself after the drag. The drag also takes over
    // the mime data, hence the release.
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    drag->setPixmap(Icon(static_cast<ItemType>(item->type())).pixmap(32, 32));
    // The item changes only when the server has answered the move.
    drag->exec(Qt::MoveAction);
}

// Judged without a target row; dragMoveEvent decides again with what lies under the pointer.
void MainPaneListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(MainPaneTakesDrag(event->proposedAction(), *event->mimeData(), false, std::nullopt));
}

// Asked anew as the pointer moves, so acceptance can change from row to row. No target type means
// that the pointer is over empty space.
void MainPaneListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    const QListWidgetItem* target = itemAt(event->position().toPoint());
    event->setAccepted(MainPaneTakesDrag(event->proposedAction(), *event->mimeData(), true,
                                         target ? std::optional<int>(target->type()) : std::nullopt));
}

// DecideMainPaneDrop judges the drop, and this method only passes the outcome on. The source and
// this widget both go in, so a drag from this pane can be told from one that comes from elsewhere.
// The base class is not called, so the list does not insert or move rows on its own.
void MainPaneListWidget::dropEvent(QDropEvent* event)
{
    const DropDecision decision = DecideMainPaneDrop(event->proposedAction(), event->source(), this, *event->mimeData(),
                                                     itemAt(event->position().toPoint()));
    event->setAccepted(decision.accepted);
    switch (decision.signal) {
    case DropSignal::MoveDocument:
        emit moveDocument(decision.document, decision.folderId);
        break;
    // The variants for the open folder carry no folder id; the receiver has to supply the target.
    case DropSignal::MoveDocumentToOpenFolder:
        emit moveDocument(decision.document);
        break;
    case DropSignal::MoveFolder:
        emit moveFolder(decision.folder, decision.folderId);
        break;
    case DropSignal::MoveFolderToOpenFolder:
        emit moveFolder(decision.folder);
        break;
    case DropSignal::None:
        break;
    }
}

// A folder already shown is left untouched, so adding it twice gives one row and does not refresh
// its name or description.
void MainPaneListWidget::addFolderItem(const zarv::data::Folder& folder)
{
    if (findItem(FolderItem, FolderIdentity(folder))) {
        return;
    }
    QListWidgetItem* item = newItem(FolderItem, FolderIdentity(folder), QString::fromStdString(folder.folder_name()));
    item->setToolTip(QString::fromStdString(folder.folder_description()));
    item->setData(FolderRole, QVariant::fromValue(folder));
    appendItem(item);
}

// Removes the folder's own row and also what lies directly in it. For id 7 these are folder 7, the
// folders whose parent is 7 and the documents whose folder is 7; deeper levels are not searched.
void MainPaneListWidget::removeFolderItem(int folderId)
{
    // The rows are collected first, because a deletion inside the loop would shift the following
    // rows up and one would be skipped.
    std::vector<QListWidgetItem*> gone;
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* each = item(row);
        if (each->type() == FolderItem) {
            const auto folder = ItemRecord<zarv::data::Folder>(each, FolderRole);
            if (folder.folder_id() == folderId || folder.folder_parent_id() == folderId) {
                gone.push_back(each);
            }
        } else if (each->type() == DocumentItem
                   && ItemRecord<zarv::data::Document>(each, DocumentRole).document_folder_id() == folderId) {
            gone.push_back(each);
        }
    }
    for (QListWidgetItem* each : gone) {
        delete each;
    }
    // Sent even when no row matched, as the side pane may hold a shortcut to a folder that this
    // pane does not show.
    emit removeFolderShortcutItem(folderId);
}

// Takes only the name from the given folder and keeps the rest of the stored record. The record
// must change along with the text, since later signals send the record and not what the row
// displays.
void MainPaneListWidget::renameFolderItem(const zarv::data::Folder& folder)
{
    if (QListWidgetItem* item = findItem(FolderItem, FolderIdentity(folder))) {
        auto stored = ItemRecord<zarv::data::Folder>(item, FolderRole);
        stored.set_folder_name(folder.folder_name());
        item->setData(FolderRole, QVariant::fromValue(stored));
        item->setText(QString::fromStdString(folder.folder_name()));
    }
    emit renameFolderShortcutItem(folder);
}

// Like the renaming, for the description, which is shown as the tooltip; the shortcut is told
// whether or not a row exists here.
void MainPaneListWidget::redescribeFolderItem(const zarv::data::Folder& folder)
{
    if (QListWidgetItem* item = findItem(FolderItem, FolderIdentity(folder))) {
        auto stored = ItemRecord<zarv::data::Folder>(item, FolderRole);
        stored.set_folder_description(folder.folder_description());
        item->setData(FolderRole, QVariant::fromValue(stored));
        item->setToolTip(QString::fromStdString(folder.folder_description()));
    }
    emit redescribeFolderShortcutItem(folder);
}

// A document already listed keeps its row and record as they are; changes to it go through
// updateDocumentItem.
void MainPaneListWidget::addDocumentItem(const zarv::data::Document& document)
{
    if (findItem(DocumentItem, DocumentIdentity(document))) {
        return;
    }
    QListWidgetItem* item =
        newItem(DocumentItem, DocumentIdentity(document), QString::fromStdString(document.document_name()));
    item->setToolTip(QString::fromStdString(document.document_description()));
    item->setData(DocumentRole, QVariant::fromValue(document));
    appendItem(item);
}

// Nothing happens for an unknown id, as findItem gives null; otherwise the deletion also clears
// the index entry through forgetRows.
void MainPaneListWidget::removeDocumentItem(int documentId)
{
    delete findItem(DocumentItem, documentId);
}

void MainPaneListWidget::updateDocumentItem(const zarv::data::Document& document)
{
    // A rename, redescription, move or save carries only the id and the
    // fields it changes: they are merged into the stored record.
    if (QListWidgetItem* item = findItem(DocumentItem, DocumentIdentity(document))) {
        auto stored = ItemRecord<zarv::data::Document>(item, DocumentRole);
        // Fields that the update leaves unset keep their stored value, while repeated fields would
        // be appended. With only the id and a new name given, the description survives, which is
        // why text and tooltip are then taken from the merged record and not from the update.
        stored.MergeFrom(document);
        item->setText(QString::fromStdString(stored.document_name()));
        item->setToolTip(QString::fromStdString(stored.document_description()));
        item->setData(DocumentRole, QVariant::fromValue(stored));
    }
}

// Identified by the group's id, so a second key to the same group adds no row.
void MainPaneListWidget::addGroupKeyItem(const zarv::data::GroupKey& groupKey)
{
    const int identity = GroupKeyReader(groupKey).groupId();
    if (!findItem(GroupKeyItem, identity)) {
        QListWidgetItem* item =
            newItem(GroupKeyItem, identity, QString::fromStdString(groupKey.group_key_group().group_name()));
        item->setData(GroupKeyRole, QVariant::fromValue(groupKey));
        appendItem(item);
    }
}

void MainPaneListWidget::addUserItem(const zarv::data::User& user)
{
    if (!findItem(UserItem, user.user_id())) {
        QListWidgetItem* item = newItem(UserItem, user.user_id(), UserItemText(user));
        item->setData(UserRole, QVariant::fromValue(user));
        appendItem(item);
    }
}

// The adapter and the validator must both fit the record type, as addKeyItem combines them without
// a further check.
void MainPaneListWidget::addFolderKeyItem(const zarv::data::FolderKey& folderKey)
{
    addKeyItem<zarv::data::FolderKey, FolderKeyAdapter, FolderKeyValidator>(folderKey);
}

void MainPaneListWidget::addDocumentKeyItem(const zarv::data::DocumentKey& documentKey)
{
    addKeyItem<zarv::data::DocumentKey, DocumentKeyAdapter, DocumentKeyValidator>(documentKey);
}

// Found by the id of the key's document, so the key passed in must carry its document part.
void MainPaneListWidget::removeDocumentKeyItem(const zarv::data::DocumentKey& documentKey)
{
    delete findItem(DocumentKeyItem, DocumentKeyAdapter::identity(documentKey));
}

void MainPaneListWidget::updateDocumentKeyItem(const zarv::data::DocumentKey& documentKey)
{
    // An update carries the key's ids and the fields that changed: they are
    // merged into the stored key.
    if (QListWidgetItem* item = findItem(DocumentKeyItem, DocumentKeyAdapter::identity(documentKey))) {
        auto stored = ItemRecord<zarv::data::DocumentKey>(item, DocumentKeyRole);
        stored.MergeFrom(documentKey);
        // Computed from the merged properties, as the update itself may not contain them; both
        // weights are set, so that a bold name can become normal again.
        SetItemWeight(item, Emphasized(stored.document_key_properties()) ? QFont::Bold : QFont::Normal);
        item->setData(DocumentKeyRole, QVariant::fromValue(stored));
    }
}
