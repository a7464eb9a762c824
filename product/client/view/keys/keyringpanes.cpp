/*
 * Shows the keys given out for a document or folder, one row per holder, and records the boxes the
 * owner clicks. Each row carries two copies of its key, one as loaded and one with the edits, and
 * two words that note which bits were clicked. A click arrives through itemChanged in
 * checkChanged, which works out the rule bit and calls applyBit to update the edited copy, the
 * clicked bits, the icon and the font. Code that writes to rows in the tree sets m_writing first,
 * so that its own changes are not taken for clicks. The free functions at the end read this state
 * back from a row.
 */
#include "product/client/view/keys/keyringpanes.h"

#include "library/core/proxy/documentkeyreader.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/core/proxy/securitydescriptorproxy.h"
#include "library/gui/framework/recorditems.h"
#include "product/client/view/keys/keyrows.h"

#include <QFont>
#include <QIcon>
#include <QScopedValueRollback>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QVariant>

#include <vector>

namespace {

// Both header lists below must keep "Active" at this position; ShowKey fills the columns after it.
constexpr int ActiveColumn = 1;

const QIcon& KeyIcon(bool modified)
{
    static const QIcon key(QStringLiteral(":icons/32x32/key.png"));
    static const QIcon edited(QStringLiteral(":icons/32x32/key-edit.png"));
    return modified ? edited : key;
}

// What the pane needs to know of a kind of key.
template <class Key>
struct KeyRows;

// Headers and texts must stay in step: the Revision header at column 2 is matched by the revision
// text that comes first in texts.
template <>
struct KeyRows<zarv::data::DocumentKey>
{
    using Record = zarv::data::DocumentKey;
    using Reader = DocumentKeyReader;

    static const keyrows::Layout& layout() { return keyrows::DocumentKeyLayout(); }
    static std::vector<const char*> headerIds()
    {
        return {"User", "Active", "Revision", "Hours", "Region", "Duration", "Expiration"};
    }

    static const zarv::data::SecurityDescriptor& descriptor(const Record& key)
    {
        return key.document_key_security_descriptor();
    }
    static zarv::data::SecurityDescriptor& mutableDescriptor(Record& key)
    {
        // The mutable accessor creates the descriptor when the key has none, so a bit can be set
        // on such a key too.
        return *key.mutable_document_key_security_descriptor();
    }
    static int userId(const Record& key) { return key.document_key_user().user_id(); }
    // Columns 2 onwards.
    static QStringList texts(const Record& key)
    {
        const Reader reader(key);
        return QStringList{keyrows::RevisionText(reader.documentRevision())}
               + keyrows::RuleTexts(reader, descriptor(key));
    }
};

// Has no revision, so the rule texts begin directly at column 2.
template <>
struct KeyRows<zarv::data::FolderKey>
{
    using Record = zarv::data::FolderKey;
    using Reader = FolderKeyReader;

    static const keyrows::Layout& layout() { return keyrows::FolderKeyLayout(); }
    static std::vector<const char*> headerIds()
    {
        return {"User", "Active", "Hours", "Region", "Duration", "Expiration"};
    }

    static const zarv::data::SecurityDescriptor& descriptor(const Record& key)
    {
        return key.folder_key_security_descriptor();
    }
    static zarv::data::SecurityDescriptor& mutableDescriptor(Record& key)
    {
        return *key.mutable_folder_key_security_descriptor();
    }
    static int userId(const Record& key) { return key.folder_key_user().user_id(); }
    static QStringList texts(const Record& key) { return keyrows::RuleTexts(Reader(key), descriptor(key)); }
};

template <class Key>
Key KeyOf(const QTreeWidgetItem* item, int role)
{
    // Gives a default record for a null item, and also for a row that holds another kind of key.
    // The result is a copy: a change to it must be stored back with setData.
    return item ? item->data(0, role).template value<Key>() : Key();
}

// The bits of a rule word whose boxes the owner clicked since the key was
// loaded.
int ChosenBits(const QTreeWidgetItem* keyRow, bool permission)
{
    // Zero also when the role was never set, since an empty variant converts to 0.
    return keyRow ? keyRow
                        ->data(0, permission ? recorditems::KeyringChosenPermissionsRole
                                             : recorditems::KeyringChosenActiveRole)
                        .toInt()
                  : 0;
}

// A box clicked off and on again is the owner's choice all the same: the
// server may hold another bit by now.
template <class Key>
bool IsModified(const QTreeWidgetItem* keyRow)
{
    // After a double click on a box the descriptors are equal again, but its chosen bit remains
    // and keeps the row modified. Comparing the descriptors as well catches a rule that was
    // changed other than through a box.
    return ChosenBits(keyRow, true) != 0 || ChosenBits(keyRow, false) != 0
           || KeyRows<Key>::descriptor(KeyOf<Key>(keyRow, recorditems::KeyringKeyRole))
                  != KeyRows<Key>::descriptor(KeyOf<Key>(keyRow, recorditems::KeyringKeyBaseRole));
}

QFont RowFont(bool inactive)
{
    QFont font;
    font.setWeight(inactive ? QFont::Normal : QFont::Bold);
    font.setStrikeOut(inactive);
    return font;
}

// Normal and struck out while the key is inactive, bold otherwise.
template <class Key>
void SetFont(const Key& key, QTreeWidgetItem* keyRow)
{
    // A row's font is only ever set here, from the default font: two fonts
    // made once serve every row.
    static const QFont activeFont = RowFont(false);
    static const QFont inactiveFont = RowFont(true);
    // Judged by the key passed in, not by the one stored in the row, so a caller must pass the
    // copy that already holds the change.
    keyRow->setFont(0, typename KeyRows<Key>::Reader(key).inactive() ? inactiveFont : activeFont);
}

// Puts a row in the freshly loaded state: both copies are the same, no bit counts as clicked and
// the icon is the plain one, so earlier clicks on the row are forgotten. The holder's name and the
// boxes are not touched here; addKey and updateKey see to the boxes.
template <class Key>
void ShowKey(QTreeWidgetItem* keyRow, const Key& key)
{
    const QVariant value = QVariant::fromValue(key);
    keyRow->setData(0, recorditems::KeyringKeyRole, value);
    keyRow->setData(0, recorditems::KeyringKeyBaseRole, value);
    keyRow->setData(0, recorditems::KeyringChosenPermissionsRole, 0);
    keyRow->setData(0, recorditems::KeyringChosenActiveRole, 0);
    keyRow->setIcon(0, KeyIcon(false));
    const QStringList texts = KeyRows<Key>::texts(key);
    for (int i = 0; i < texts.size(); ++i) {
        // Text 0 goes to column 2, the first after Active.
        keyRow->setText(ActiveColumn + 1 + i, texts[i]);
    }
    SetFont(key, keyRow);
}

// The first key row of the holder, or null.
template <class Key>
QTreeWidgetItem* RowOfHolder(const QTreeWidget* tree, int holderId)
{
    // Matching by the edited copy is enough, because applyBit changes only the descriptor and
    // never the holder.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        if (KeyRows<Key>::userId(KeyOf<Key>(row, recorditems::KeyringKeyRole)) == holderId) {
            return row;
        }
    }
    return nullptr;
}

// Needs a non-null item; a key row is returned as it is.
QTreeWidgetItem* KeyRowOf(QTreeWidgetItem* item)
{
    while (item->parent()) {
        item = item->parent();
    }
    return item;
}

}  // namespace

KeyringPaneTreeWidget::KeyringPaneTreeWidget(QWidget* parent,
                                             const keyrows::Layout& layout,
                                             const std::vector<const char*>& headerIds)
    : KeyRowPane(parent, layout, ActiveColumn, recorditems::KeyringItemKindRole, headerIds)
{
    // itemChanged reports every change of an item's data, by code as well as by the user, which is
    // why checkChanged has to sift so much.
    connect(this, &QTreeWidget::itemChanged, this, &KeyringPaneTreeWidget::checkChanged);
}

KeyringPaneTreeWidget::~KeyringPaneTreeWidget() = default;

void KeyringPaneTreeWidget::checkChanged(QTreeWidgetItem* item, int column)
{
    // Boxes stand only in these two columns, and while m_writing is set the change comes from the
    // pane itself.
    if (m_writing || !item || (column != 0 && column != ActiveColumn)) {
        return;
    }
    const QVariant kindData = item->data(column, recorditems::KeyringItemKindRole);
    // The type is tested before converting, because an item without a kind would otherwise read as
    // 0, the kind of a key row.
    if (kindData.typeId() != QMetaType::Int) {
        return;
    }
    keyrows::Word word = keyrows::Word::Active;
    int bit = 0;
    // A kind that stands for no bit ends here; word and bit mean something only after a true
    // result.
    if (!keyrows::BitOfKind(m_layout, kindData.toInt(), word, bit)) {
        return;
    }
    // A permission's box stands in column 0, an active bit's in the Active
    // column; a change elsewhere on the row is none of the box's.
    const int boxColumn = word == keyrows::Word::Permissions ? 0 : ActiveColumn;
    if (column != boxColumn) {
        return;
    }
    // The box already shows its new state, so the record only has to follow it.
    const bool checked = item->data(column, Qt::CheckStateRole).toInt() == Qt::Checked;
    // applyBit writes data, icon and font to the row, and each write in turn emits itemChanged.
    // The guard turns those calls away at the first test, and its destructor restores the earlier
    // value on every way out.
    QScopedValueRollback<bool> writing(m_writing, true);
    applyBit(KeyRowOf(item), word == keyrows::Word::Permissions, bit, checked);
    resizeColumnsToContents();
}

template <class Key>
KeyringKeysPane<Key>::KeyringKeysPane(QWidget* parent)
    : KeyringPaneTreeWidget(parent, KeyRows<Key>::layout(), KeyRows<Key>::headerIds())
{}

template <class Key>
KeyringKeysPane<Key>::~KeyringKeysPane() = default;

// Always appends a row, without looking for one the holder already has; updateKey is the method
// for that case. The boxes and both stored copies come from the same record, so they agree from
// the start.
template <class Key>
void KeyringKeysPane<Key>::addKey(const Key& key)
{
    QScopedValueRollback<bool> writing(m_writing, true);
    auto* keyRow = new QTreeWidgetItem;
    keyRow->setText(0, QString::fromStdString(typename KeyRows<Key>::Reader(key).userDisplayNameAlphabetical()));
    keyRow->setData(0, recorditems::KeyringItemKindRole, m_layout.keyKind);
    const zarv::data::SecurityDescriptor& descriptor = KeyRows<Key>::descriptor(key);
    keyrows::AddGroups(keyRow, m_layout, m_texts, ActiveColumn, recorditems::KeyringItemKindRole,
                       descriptor.permissions(), descriptor.active());
    ShowKey(keyRow, key);
    addTopLevelItem(keyRow);
    resizeColumnsToContents();
}

// Finds the row by its holder and makes the given key its new base, dropping clicks not yet saved.
// Without a row for the holder nothing is added.
template <class Key>
void KeyringKeysPane<Key>::updateKey(const Key& key)
{
    QScopedValueRollback<bool> writing(m_writing, true);
    QTreeWidgetItem* keyRow = RowOfHolder<Key>(this, KeyRows<Key>::userId(key));
    if (keyRow && keyRow->data(0, recorditems::KeyringItemKindRole) == QVariant(m_layout.keyKind)) {
        ShowKey(keyRow, key);
        const zarv::data::SecurityDescriptor& descriptor = KeyRows<Key>::descriptor(key);
        // Brings the boxes in line with the new record. Without m_writing, each box that changes
        // here would be recorded as a choice of the owner.
        keyrows::SetChecks(keyRow, m_layout, ActiveColumn, recorditems::KeyringItemKindRole, descriptor.permissions(),
                           descriptor.active());
    }
    resizeColumnsToContents();
}

template <class Key>
void KeyringKeysPane<Key>::deleteKey(int holderId)
{
    // Takes the groups along with the row; an unknown holder gives null, and the delete does
    // nothing.
    delete RowOfHolder<Key>(this, holderId);
}

// Changes a copy of the edited key and stores it back, leaving the loaded copy as it was for
// comparison. Only the word the box belongs to is altered.
template <class Key>
void KeyringKeysPane<Key>::applyBit(QTreeWidgetItem* keyRow, bool permission, int bit, bool on)
{
    Key key = KeyOf<Key>(keyRow, recorditems::KeyringKeyRole);
    zarv::data::SecurityDescriptor& descriptor = KeyRows<Key>::mutableDescriptor(key);
    if (permission) {
        descriptor.set_permissions(keyrows::WithBit(descriptor.permissions(), bit, on));
    } else {
        descriptor.set_active(keyrows::WithBit(descriptor.active(), bit, on));
    }
    keyRow->setData(0, recorditems::KeyringKeyRole, QVariant::fromValue(key));
    // The bit is set here even when the box was switched off, for this word notes that a box was
    // clicked and not its state.
    keyRow->setData(0, permission ? recorditems::KeyringChosenPermissionsRole : recorditems::KeyringChosenActiveRole,
                    keyrows::WithBit(ChosenBits(keyRow, permission), bit, true));
    // Must follow both writes above, since IsModified reads the key and the clicked bits from the
    // row.
    keyRow->setIcon(0, KeyIcon(IsModified<Key>(keyRow)));
    SetFont(key, keyRow);
}

// KeyRows is known only in this file, so the pane has to be instantiated here. A further kind of
// key needs its own KeyRows and a line here.
template class KeyringKeysPane<zarv::data::DocumentKey>;
template class KeyringKeysPane<zarv::data::FolderKey>;

// Groups and boxes fail by having a parent. The isInt flag tells a stored 0 from a missing kind,
// and the 0 must match the keyKind that addKey stores.
bool IsKeyringKeyRow(const QTreeWidgetItem* item)
{
    if (!item || item->parent()) {
        return false;
    }
    bool isInt = false;
    const int kind = item->data(0, recorditems::KeyringItemKindRole).toInt(&isInt);
    return isInt && kind == 0;
}

// The key with the clicks applied, as a copy; a default record for null.
zarv::data::DocumentKey GetDocumentKey(QTreeWidgetItem* item)
{
    return KeyOf<zarv::data::DocumentKey>(item, recorditems::KeyringKeyRole);
}

// The key as last loaded by addKey or updateKey, without later clicks.
zarv::data::DocumentKey GetDocumentKeyBase(QTreeWidgetItem* item)
{
    return KeyOf<zarv::data::DocumentKey>(item, recorditems::KeyringKeyBaseRole);
}

zarv::data::FolderKey GetFolderKey(QTreeWidgetItem* item)
{
    return KeyOf<zarv::data::FolderKey>(item, recorditems::KeyringKeyRole);
}

zarv::data::FolderKey GetFolderKeyBase(QTreeWidgetItem* item)
{
    return KeyOf<zarv::data::FolderKey>(item, recorditems::KeyringKeyBaseRole);
}

// Tells which permission boxes were clicked, not whether they are on; that stands in the edited
// key's descriptor.
int ChosenPermissionBits(const QTreeWidgetItem* keyRow)
{
    return ChosenBits(keyRow, true);
}

int ChosenActiveBits(const QTreeWidgetItem* keyRow)
{
    return ChosenBits(keyRow, false);
}

// Meant for rows of the document pane. On a folder row both copies would read as default records,
// and only the clicked bits would count.
bool IsModifiedDocumentKey(QTreeWidgetItem* keyRow)
{
    return IsModified<zarv::data::DocumentKey>(keyRow);
}

bool IsModifiedFolderKey(QTreeWidgetItem* keyRow)
{
    return IsModified<zarv::data::FolderKey>(keyRow);
}
