/*
 * Carries an owner's edits, grants and deletions of keys to the server and puts what the server
 * accepted onto the keyring pane. Two sets of static functions map the document and the folder
 * messages to common calls, so that one template holds the logic for both. A save reads the key
 * afresh, merges the row's changes into that copy and sends the fields that still differ. The
 * accepted reply comes back through the handlers that addRows registers, and these tell the pane.
 * While a write is being sent, the freshly read key is kept in a member, so that the update
 * handler can complete a request that names only some fields.
 */
#include "product/client/view/keys/keyringsiderows.h"

#include "library/common/changedbits.h"
#include "library/common/codes.h"
#include "library/core/proxy/documentkeyreader.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/core/proxy/userreader.h"
#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/changebatch.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/keys/keywrites.h"
#include "product/client/view/keys/keychanges.h"
#include "product/client/view/keys/keyringpanes.h"
#include "product/client/view/keys/wizards/keywizards.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Matches a key in the reply to keyNow. The holder alone is compared, since the request already
// names the document.
bool DocumentKeyOfHolder(const zarv::data::DocumentKey& key, int holder)
{
    return DocumentKeyringSide::holderId(key) == holder;
}

// The folder counterpart: the folder is fixed by the request, so the holder is enough.
bool FolderKeyOfHolder(const zarv::data::FolderKey& key, int holder)
{
    return FolderKeyringSide::holderId(key) == holder;
}

// A name up to its first NUL byte.
QString NameOf(const std::string& name)
{
    // c_str() makes fromUtf8 stop at the first NUL; a conversion by the string's size would carry
    // embedded NULs into the name.
    return QString::fromUtf8(name.c_str());
}

// Looks a text up in the context that both keyrings share, unlike the delete question, which uses
// the context of its side. Without a translation Qt returns the id itself.
QString KeyringRowsTr(const char* id)
{
    return QCoreApplication::translate("KeyringView", id);
}

// What the status bar says of a key that the server did not grant, save or
// delete, and of one whose reply never came.
struct KeyNotDoneTexts
{
    common::Opcode majorOpcode;
    // Also used when the read before a write or deletion fails: nothing was sent then, so it is
    // certain that the change was not made. Both texts take the holder's name as their argument.
    const char* refused;
    const char* unconfirmed;
};

// Document and folder entries of one operation share their texts. KeyNotDone reaches into the
// table by position, so the entry at index 2 must stay an update entry.
const KeyNotDoneTexts NotDoneTexts[] = {
    {common::InsertDocumentKey, "KeyNotGranted", "KeyMayNotBeGranted"},
    {common::InsertFolderKey, "KeyNotGranted", "KeyMayNotBeGranted"},
    {common::UpdateDocumentKey, "KeyNotSaved", "KeyMayNotBeSaved"},
    {common::UpdateFolderKey, "KeyNotSaved", "KeyMayNotBeSaved"},
    {common::DeleteDocumentKey, "KeyNotDeleted", "KeyMayNotBeDeleted"},
    {common::DeleteFolderKey, "KeyNotDeleted", "KeyMayNotBeDeleted"},
};

// What the status bar says of a grant, change or deletion of the key of
// `holder` that the server did not make: that the key was not granted, saved
// or deleted, or, when no reply came, that it may not have been (the batch
// adds why).
ChangeNotDone KeyNotDone(const common::Opcode majorOpcode, const QString& holder)
{
    // Starts from the update texts, so a code that the table lacks still gives a message.
    // InsertFolderKey, for example, matches at index 1 and replaces them with the texts for a key
    // not granted.
    const KeyNotDoneTexts* texts = &NotDoneTexts[2];
    for (const KeyNotDoneTexts& each : NotDoneTexts) {
        if (each.majorOpcode == majorOpcode) {
            texts = &each;
        }
    }
    return ChangeNotDone{KeyringRowsTr(texts->refused).arg(holder), KeyringRowsTr(texts->unconfirmed).arg(holder)};
}

}  // namespace

DocumentKeyringSide::Key DocumentKeyringSide::edited(QTreeWidgetItem* row)
{
    return GetDocumentKey(row);
}

DocumentKeyringSide::Key DocumentKeyringSide::loaded(QTreeWidgetItem* row)
{
    return GetDocumentKeyBase(row);
}

bool DocumentKeyringSide::isModified(QTreeWidgetItem* keyRow)
{
    return IsModifiedDocumentKey(keyRow);
}

// The mutable accessor creates an empty rules message on a key that has none, and that alone makes
// the key non-empty. Callers that only look use rulesOf; changes() clears rules that stayed empty.
zarv::data::SecurityDescriptor& DocumentKeyringSide::rules(Key& key)
{
    return *key.mutable_document_key_security_descriptor();
}

// Gives the default rules when the key has none and leaves the key as it is. The reference points
// into the key, so the key must outlive it.
const zarv::data::SecurityDescriptor& DocumentKeyringSide::rulesOf(const Key& key)
{
    return key.document_key_security_descriptor();
}

// Removes the field itself, not just its contents: a rules message that is present but empty still
// takes bytes in the key and would pass for a change.
void DocumentKeyringSide::clearRules(Key& key)
{
    key.clear_document_key_security_descriptor();
}

// The holder's id goes in twice: into the request, and next to the predicate that matches the
// record in the reply.
OneRecord<DocumentKeyringSide::Key> DocumentKeyringSide::keyNow(const Key& key)
{
    SelectRequest request;
    request.set_document_key_document_id(key.document_key_document().document_id());
    request.set_document_key_user_id(holderId(key));
    return OneRecord<Key>::ReadId(ServerCall(Select, common::Untagged).call<SelectReply>(request),
                                  &SelectReply::document_key, &DocumentKeyOfHolder, holderId(key));
}

OneRecord<zarv::data::Document> DocumentKeyringSide::recordNow(const Key& key)
{
    RecordSelectRequest request;
    request.set_document_id(recordId(key));
    return OneRecord<zarv::data::Document>::ReadId(ServerCall(RecordSelect).call<RecordSelectReply>(request),
                                                   &RecordSelectReply::document,
                                                   &IdIs<&zarv::data::Document::document_id>, recordId(key));
}

QString DocumentKeyringSide::holderName(const Key& key)
{
    return QString::fromStdString(DocumentKeyReader(key).userDisplayName());
}

int DocumentKeyringSide::recordId(const Key& key)
{
    return DocumentKeyReader(key).documentId();
}

int DocumentKeyringSide::holderId(const Key& key)
{
    return key.document_key_user().user_id();
}

// Starts from an empty key so that no listed value slips into a write; changes() merges the
// changed fields onto the result.
DocumentKeyringSide::Key DocumentKeyringSide::ids(const Key& key)
{
    Key ids;
    ids.mutable_document_key_document()->set_document_id(key.document_key_document().document_id());
    ids.mutable_document_key_user()->set_user_id(holderId(key));
    return ids;
}

// The first key gives only the ids; the values to write come from the second.
DocumentKeyringSide::UpdateRequest DocumentKeyringSide::write(const Key& key, const Key& fields)
{
    return DocumentKeyWrite(key.document_key_document().document_id(), holderId(key), fields);
}

int DocumentKeyringSide::recordId(const DeleteRequest& request)
{
    return request.document_key_document_id();
}

// Keeps a missing id apart from an id of 0. An empty optional equals no int, so recordDeleted ends
// no window for a request that names no document.
std::optional<int> DocumentKeyringSide::recordId(const RecordDeleteRequest& request)
{
    return request.has_document_id() ? std::optional<int>(request.document_id()) : std::nullopt;
}

int DocumentKeyringSide::holderId(const DeleteRequest& request)
{
    return request.document_key_user_id();
}

// Only the two ids go into the request, so unsaved edits of the row play no part in a deletion.
DocumentKeyringSide::DeleteRequest DocumentKeyringSide::deletion(const Key& key)
{
    DeleteRequest request;
    request.set_document_key_document_id(key.document_key_document().document_id());
    request.set_document_key_user_id(key.document_key_user().user_id());
    return request;
}

int DocumentKeyringSide::recordId(const SelectRequest& request)
{
    return request.document_key_document_id();
}

QString DocumentKeyringSide::recordName(const SelectRequest& request)
{
    return NameOf(request.document_key_document_name());
}

google::protobuf::RepeatedPtrField<DocumentKeyringSide::Key> DocumentKeyringSide::listed(const SelectReply& reply)
{
    return reply.document_key();
}

std::optional<QList<DocumentKeyringSide::Key>>
DocumentKeyringSide::create(int recordId, const QString& recordName, QWidget* parent)
{
    return KeyWizards::current().createDocumentKeys(recordId, recordName, parent);
}

FolderKeyringSide::Key FolderKeyringSide::edited(QTreeWidgetItem* row)
{
    return GetFolderKey(row);
}

FolderKeyringSide::Key FolderKeyringSide::loaded(QTreeWidgetItem* row)
{
    return GetFolderKeyBase(row);
}

bool FolderKeyringSide::isModified(QTreeWidgetItem* keyRow)
{
    return IsModifiedFolderKey(keyRow);
}

// Creates the rules when the key has none, as on the document side.
zarv::data::SecurityDescriptor& FolderKeyringSide::rules(Key& key)
{
    return *key.mutable_folder_key_security_descriptor();
}

const zarv::data::SecurityDescriptor& FolderKeyringSide::rulesOf(const Key& key)
{
    return key.folder_key_security_descriptor();
}

void FolderKeyringSide::clearRules(Key& key)
{
    key.clear_folder_key_security_descriptor();
}

OneRecord<FolderKeyringSide::Key> FolderKeyringSide::keyNow(const Key& key)
{
    SelectRequest request;
    request.set_folder_key_folder_id(key.folder_key_folder().folder_id());
    request.set_folder_key_user_id(holderId(key));
    return OneRecord<Key>::ReadId(ServerCall(Select, common::Untagged).call<SelectReply>(request),
                                  &SelectReply::folder_key, &FolderKeyOfHolder, holderId(key));
}

OneRecord<zarv::data::Folder> FolderKeyringSide::recordNow(const Key& key)
{
    RecordSelectRequest request;
    request.set_folder_id(recordId(key));
    return OneRecord<zarv::data::Folder>::ReadId(ServerCall(RecordSelect).call<RecordSelectReply>(request),
                                                 &RecordSelectReply::folder, &IdIs<&zarv::data::Folder::folder_id>,
                                                 recordId(key));
}

QString FolderKeyringSide::holderName(const Key& key)
{
    return QString::fromStdString(FolderKeyReader(key).userDisplayName());
}

int FolderKeyringSide::recordId(const Key& key)
{
    return FolderKeyReader(key).folderId();
}

int FolderKeyringSide::holderId(const Key& key)
{
    return key.folder_key_user().user_id();
}

FolderKeyringSide::Key FolderKeyringSide::ids(const Key& key)
{
    Key ids;
    ids.mutable_folder_key_folder()->set_folder_id(key.folder_key_folder().folder_id());
    ids.mutable_folder_key_user()->set_user_id(holderId(key));
    return ids;
}

FolderKeyringSide::UpdateRequest FolderKeyringSide::write(const Key& key, const Key& fields)
{
    return FolderKeyWrite(key.folder_key_folder().folder_id(), holderId(key), fields);
}

int FolderKeyringSide::recordId(const DeleteRequest& request)
{
    return request.folder_key_folder_id();
}

// A missing folder id stays distinct from 0 here too, and so matches no window.
std::optional<int> FolderKeyringSide::recordId(const RecordDeleteRequest& request)
{
    return request.has_folder_id() ? std::optional<int>(request.folder_id()) : std::nullopt;
}

int FolderKeyringSide::holderId(const DeleteRequest& request)
{
    return request.folder_key_user_id();
}

FolderKeyringSide::DeleteRequest FolderKeyringSide::deletion(const Key& key)
{
    DeleteRequest request;
    request.set_folder_key_folder_id(key.folder_key_folder().folder_id());
    request.set_folder_key_user_id(key.folder_key_user().user_id());
    return request;
}

int FolderKeyringSide::recordId(const SelectRequest& request)
{
    return request.folder_key_folder_id();
}

QString FolderKeyringSide::recordName(const SelectRequest& request)
{
    return NameOf(request.folder_key_folder_name());
}

google::protobuf::RepeatedPtrField<FolderKeyringSide::Key> FolderKeyringSide::listed(const SelectReply& reply)
{
    // Sorts a copy, as the reply is const. std::sort is not stable, so holders with equal names
    // may come in either order.
    google::protobuf::RepeatedPtrField<Key> keys = reply.folder_key();
    std::sort(keys.begin(), keys.end(), [](const Key& left, const Key& right) {
        return UserReader(left.folder_key_user()).displayNameAlphabetical()
               < UserReader(right.folder_key_user()).displayNameAlphabetical();
    });
    return keys;
}

std::optional<QList<FolderKeyringSide::Key>>
FolderKeyringSide::create(int recordId, const QString& recordName, QWidget* parent)
{
    return KeyWizards::current().createFolderKeys(recordId, recordName, parent);
}

// Keeps references to the window and the pane, which must outlive this object. The four pane
// functions are called without a check, so each must be set.
template <class Side>
KeyringSideRows<Side>::KeyringSideRows(KeyringView& window, QTreeWidget& pane, PaneChanges paneChanges)
    : m_window(window)
    , m_pane(pane)
    , m_paneChanges(std::move(paneChanges))
{}

// The table gets this object's address with each handler, so the object must live as long as the
// table may call it.
template <class Side>
void KeyringSideRows<Side>::addRows(ReplyTable& table)
{
    table.add(Side::Insert, common::Untagged, this, &KeyringSideRows::keyInserted);
    table.add(Side::Update, common::Untagged, this, &KeyringSideRows::keyUpdated);
    // The payload differs by side: a document key's deletion has a reply message to read, a folder
    // key's has error codes only.
    table.add(Side::Delete, common::Untagged, this, &KeyringSideRows::keyDeleted, ReplyTable::Takes::Successes,
              Side::DeletePayload);
    // Any minor code is taken, because the deletion of the record ends the keyring wherever it was
    // asked for.
    table.add(Side::RecordDelete, ReplyTable::AnyMinor, this, &KeyringSideRows::recordDeleted);
}

template <class Side>
QString KeyringSideRows<Side>::holderName(QTreeWidgetItem* keyRow) const
{
    return Side::holderName(Side::edited(keyRow));
}

// Looks at the rules alone, whereas isRowChanged counts a change in any field that changes()
// finds.
template <class Side>
bool KeyringSideRows<Side>::isRowModified(QTreeWidgetItem* keyRow) const
{
    return Side::isModified(keyRow);
}

// Compares the loaded key with the edited one, then replaces the two rule words by what the boxes
// say. The result holds whole words; writeOnto() later narrows them to the clicked bits.
template <class Side>
std::optional<typename Side::Key> KeyringSideRows<Side>::changes(QTreeWidgetItem* keyRow) const
{
    if (!IsKeyringKeyRow(keyRow)) {
        return std::nullopt;
    }
    const Key loaded = Side::loaded(keyRow);
    const Key edited = Side::edited(keyRow);
    Key changed;
    keychanges::CopyChangedFields(loaded, edited, changed);
    // A rule word is the owner's by the boxes he clicked, not by how it
    // differs from the listed key: a box clicked off and on again is his
    // choice, which the write judges against the key as read.
    zarv::data::SecurityDescriptor& rules = Side::rules(changed);
    const zarv::data::SecurityDescriptor& chosen = Side::rulesOf(edited);
    // If the listed word is 6 and the box of value 2 is clicked off and on, the edited word is 6
    // again and the comparison finds nothing. The chosen bits are 2, though, so 6 is set here and
    // the choice is kept.
    if (ChosenPermissionBits(keyRow) != 0) {
        rules.set_permissions(chosen.permissions());
    } else {
        // Without a click the word is not the owner's choice, so it is left out even if the
        // comparison copied it.
        rules.clear_permissions();
    }
    if (ChosenActiveBits(keyRow) != 0) {
        rules.set_active(chosen.active());
    } else {
        rules.clear_active();
    }
    // Side::rules() above created the message even when neither word is set; left in, it would
    // make the size test below see a change. A word set to 0 is present and takes bytes, so
    // clearing the last box still counts.
    if (rules.ByteSizeLong() == 0) {
        Side::clearRules(changed);
    }
    if (changed.ByteSizeLong() == 0) {
        return std::nullopt;
    }
    // The ids are added only after the size test, since with them no write would ever be empty.
    Key write = Side::ids(loaded);
    write.MergeFrom(changed);
    return write;
}

// Searches the top-level rows for the first whose loaded key has this holder; null when there is
// none.
template <class Side>
QTreeWidgetItem* KeyringSideRows<Side>::rowOfHolder(int holderId) const
{
    for (int i = 0; i < m_pane.topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_pane.topLevelItem(i);
        if (IsKeyringKeyRow(row) && Side::holderId(Side::loaded(row)) == holderId) {
            return row;
        }
    }
    return nullptr;
}

template <class Side>
bool KeyringSideRows<Side>::isRowChanged(QTreeWidgetItem* keyRow) const
{
    return changes(keyRow).has_value();
}

// Takes each clicked bit from the edited word and the others from the server's. With chosen bits
// 4, an edited word of 5 and a server word of 2, the result is 6: the 4 is the owner's, the 2
// stays, and the unclicked 1 is dropped.
template <class Side>
typename Side::Key KeyringSideRows<Side>::writeOnto(QTreeWidgetItem* keyRow, Key write, const Key& current)
{
    const Key editedKey = Side::edited(keyRow);
    const zarv::data::SecurityDescriptor& edited = Side::rulesOf(editedKey);
    const zarv::data::SecurityDescriptor& now = Side::rulesOf(current);
    // Must come before Side::rules(), which would add an empty rules message to a write that
    // changes other fields only.
    if (Side::rulesOf(write).ByteSizeLong() == 0) {
        return write;
    }
    zarv::data::SecurityDescriptor& rules = Side::rules(write);
    // A word that the write does not carry stays absent, so the merge into the current key leaves
    // the server's value alone.
    if (rules.has_active()) {
        rules.set_active(common::MergeChosenBits(ChosenActiveBits(keyRow), edited.active(), now.active()));
    }
    if (rules.has_permissions()) {
        rules.set_permissions(
            common::MergeChosenBits(ChosenPermissionBits(keyRow), edited.permissions(), now.permissions()));
    }
    return write;
}

template <class Side>
bool KeyringSideRows<Side>::sendRow(QTreeWidgetItem* keyRow, ChangeBatch& batch)
{
    // True here means that nothing is left to save, which also holds for a row that is no key row.
    // The empty KeyChange below tells write() that there is no Set.
    if (!isRowChanged(keyRow)) {
        return true;
    }
    return write(keyRow, KeyChange(), batch);
}

// Wraps the change of the rules as a change of the whole key. The wrapper is never empty, so
// `choice` must be callable.
template <class Side>
bool KeyringSideRows<Side>::sendRules(QTreeWidgetItem* keyRow, const RulesChange& choice, ChangeBatch& batch)
{
    return sendKey(
        keyRow, [&choice](Key& key) { choice(Side::rules(key)); }, batch);
}

// Gives false for a row that is no key row, where sendRow gives true: a Set cannot be applied to
// it.
template <class Side>
bool KeyringSideRows<Side>::sendKey(QTreeWidgetItem* keyRow, const KeyChange& choice, ChangeBatch& batch)
{
    return IsKeyringKeyRow(keyRow) && write(keyRow, choice, batch);
}

// True when the server is known to hold the wanted key, either because it accepted the write or
// because nothing differed. False when the key is gone, the read failed or the write was not
// accepted.
template <class Side>
bool KeyringSideRows<Side>::write(QTreeWidgetItem* keyRow, const KeyChange& choice, ChangeBatch& batch)
{
    const Key loaded = Side::loaded(keyRow);
    const QString holder = Side::holderName(Side::edited(keyRow));
    const ChangeNotDone notSaved = KeyNotDone(Side::Update, holder);
    // The key as the server holds it now, read within the action's deadline,
    // after the owner's last answer; a read that did not get done sends
    // nothing.
    const OneRecord<Key> current = Side::keyNow(loaded);
    // Asked before the general failure, because a key found gone has no record either, yet its row
    // must be dropped rather than kept for another try.
    if (current.gone()) {
        dropGone(keyRow, notSaved, batch);
        return false;
    }
    if (!current) {
        batch.fail(notSaved.refused, current.failureText(QString()));
        return false;
    }
    // What the owner wants the key to be: the key as read, with his changes
    // of the row and the rules he chose put onto it.
    Key wanted = *current;
    // MergeFrom overwrites only the fields set in the write; the others keep the values just read,
    // including changes by other clients.
    if (const std::optional<Key> changed = changes(keyRow)) {
        wanted.MergeFrom(writeOnto(keyRow, *changed, *current));
    }
    // Applied last, so a Set wins over a clicked box where both touch the same rule.
    if (choice) {
        choice(wanted);
    }
    // Judged against the key as read, not as listed: what the server already
    // holds is not written again, everything else is.
    Key differs;
    // Nothing to send, for example when another client has already switched on the same
    // permission. The pane still gets the key as read, so the row no longer shows the older listed
    // values.
    if (!keychanges::CopyChangedFields(*current, wanted, differs)) {
        m_paneChanges.update(*current);
        return true;
    }
    const typename Side::UpdateRequest request = Side::write(loaded, differs);
    // Set only while send() runs, so that keyUpdated can build the row from the copy just read.
    // After the reset, an update is merged onto the row's loaded key instead.
    m_beforeWrite = *current;
    const ReplyVerdict verdict = batch.send(Side::Update, common::Untagged, request, notSaved);
    m_beforeWrite.reset();
    return verdict.accepted();
}

// Looks up the record to tell three cases apart: the lookup failed and all rows stay, the record
// exists and one row goes, or the record is gone too and every key row goes.
template <class Side>
void KeyringSideRows<Side>::dropGone(QTreeWidgetItem* keyRow, const ChangeNotDone& notSaved, ChangeBatch& batch)
{
    const Key loaded = Side::loaded(keyRow);
    const auto record = Side::recordNow(loaded);
    if (!record && !record.gone()) {
        // Whether the key or its record went is not known: the row stays
        // for a later try.
        batch.fail(notSaved.refused, record.failureText(QString()));
        return;
    }
    if (record) {
        batch.fail(notSaved.refused, KeyringRowsTr("KeyDeletedMeanwhile"));
        m_paneChanges.remove(Side::holderId(loaded));
        return;
    }
    batch.fail(notSaved.refused, KeyringRowsTr(Side::RecordDeletedMeanwhile));
    // The holders are collected first because removing rows shifts the indexes: with row 0 gone,
    // the old row 1 becomes row 0 and a running index would skip it.
    std::vector<int> holders;
    for (int i = 0; i < m_pane.topLevelItemCount(); ++i) {
        if (IsKeyringKeyRow(m_pane.topLevelItem(i))) {
            holders.push_back(Side::holderId(Side::loaded(m_pane.topLevelItem(i))));
        }
    }
    for (const int holder : holders) {
        m_paneChanges.remove(holder);
    }
}

// Accepts null and does nothing for a row whose rules are unmodified. Nothing is sent: the loaded
// key simply replaces the edits.
template <class Side>
void KeyringSideRows<Side>::revertRow(QTreeWidgetItem* keyRow)
{
    if (keyRow && isRowModified(keyRow)) {
        m_paneChanges.revert(Side::loaded(keyRow));
    }
}

template <class Side>
void KeyringSideRows<Side>::deleteRow(QTreeWidgetItem* keyRow)
{
    if (!IsKeyringKeyRow(keyRow)) {
        return;
    }
    // Copied before the question, so that the holder named in it and the ids in the deletion
    // belong to the same key.
    const Key key = Side::edited(keyRow);
    MessageBox box(&m_window);
    box.setText(QCoreApplication::translate(Side::Context, Side::DeleteTitle));
    box.setInformativeText(QCoreApplication::translate(Side::Context, Side::DeleteQuestion).arg(Side::holderName(key)));
    box.setStandardButtons(MessageBox::Ok | MessageBox::Cancel);
    // Cancel is the default, so pressing Enter deletes nothing; any answer but Ok leaves the key
    // alone.
    box.setDefaultButton(MessageBox::Cancel);
    if (box.exec() != MessageBox::Ok) {
        return;
    }
    // The function captures `key` by reference, so it has to run before deleteRow returns.
    m_window.sendChanges([this, keyRow, &key](ChangeBatch& batch) {
        const ChangeNotDone notDeleted = KeyNotDone(Side::Delete, Side::holderName(key));
        // The key as the server holds it now, read after the owner's answer:
        // the server refuses the delete of a key that another session deleted
        // in words that say nothing of why (and a folder key's delete has no
        // reply to refuse it in), so a key found gone is said so and its row
        // goes, and nothing is sent.
        const Key loaded = Side::loaded(keyRow);
        const OneRecord<Key> current = Side::keyNow(loaded);
        if (current.gone()) {
            // An empty text is passed because the owner wanted the key gone: only the reason is
            // told, not that the deletion failed.
            dropGone(keyRow, ChangeNotDone(), batch);
            return;
        }
        if (!current) {
            batch.fail(notDeleted.refused, current.failureText(QString()));
            return;
        }
        // The row is not removed here but in keyDeleted, once the deletion is accepted.
        batch.send(Side::Delete, common::Untagged, Side::deletion(key), notDeleted);
    });
}

template <class Side>
void KeyringSideRows<Side>::grantKeys()
{
    const auto keys = Side::create(m_window.recordId(), m_window.recordName(), &m_window);
    // No list ends the action before any batch starts.
    if (!keys) {
        return;
    }
    // The holders share one deadline; every grant not made is named once.
    m_window.sendChanges([&keys](ChangeBatch& batch) {
        // Each key is its own request and the verdict is not looked at, so a refused grant does
        // not keep the later ones from being sent.
        for (const Key& key : *keys) {
            typename Side::InsertRequest request;
            Side::keyIn(request) = key;
            batch.send(Side::Insert, common::Untagged, request, KeyNotDone(Side::Insert, Side::holderName(key)));
        }
    });
}

// Returns a copy, because the edited key is a temporary that ends with this statement and a
// reference into it would dangle.
template <class Side>
zarv::data::SecurityDescriptor KeyringSideRows<Side>::rulesOf(QTreeWidgetItem* keyRow) const
{
    return Side::rulesOf(Side::edited(keyRow));
}

// The new row shows the key from the request; the reply itself is not read. A grant on another
// record is passed over.
template <class Side>
void KeyringSideRows<Side>::keyInserted(const BusReply&,
                                        const typename Side::InsertRequest& request,
                                        const typename Side::InsertReply&)
{
    const Key& granted = Side::keyIn(std::as_const(request));
    if (Side::recordId(granted) == m_window.recordId()) {
        m_paneChanges.add(granted);
    }
}

template <class Side>
void KeyringSideRows<Side>::keyUpdated(const BusReply&,
                                       const typename Side::UpdateRequest& request,
                                       const typename Side::UpdateReply&)
{
    const Key& written = Side::keyIn(request);
    if (Side::recordId(written) != m_window.recordId()) {
        return;
    }
    // The write named only what changed: the key as the server held it just
    // before this window's write (or, for another's, the row's key as
    // loaded), with the written fields as the server now holds them.
    QTreeWidgetItem* keyRow = rowOfHolder(Side::holderId(written));
    if (!keyRow) {
        return;
    }
    // The holder is compared because an update of another holder's key may be handled while this
    // write is on its way; that one must not be merged onto the wrong copy.
    const bool ownWrite = m_beforeWrite && Side::holderId(*m_beforeWrite) == Side::holderId(written);
    // Falls back to the loaded key, not the edited one, so unsaved choices are not shown as saved.
    // If the base has permissions 2 and active 1 and the write names only permissions 6, the row
    // gets 6 and keeps active 1.
    Key merged = ownWrite ? *m_beforeWrite : Side::loaded(keyRow);
    merged.MergeFrom(written);
    m_paneChanges.update(merged);
}

// Takes the ids from the request, which works for both sides, as a folder key's deletion brings no
// reply message to read them from.
template <class Side>
void KeyringSideRows<Side>::keyDeleted(const BusReply&,
                                       const typename Side::DeleteRequest& request,
                                       const typename Side::DeleteReply&)
{
    if (Side::recordId(request) == m_window.recordId()) {
        m_paneChanges.remove(Side::holderId(request));
    }
}

template <class Side>
void KeyringSideRows<Side>::recordDeleted(const BusReply&,
                                          const typename Side::RecordDeleteRequest& request,
                                          const typename Side::RecordDeleteReply&)
{
    // Compares an optional with an int: a request without an id is unequal to every record.
    if (Side::recordId(request) == m_window.recordId()) {
        m_window.end();
    }
}

// The template's bodies are in this source file and the header declares both instantiations
// extern, so these two lines provide the code that other sources link to. A further side would
// need its own line.
template class KeyringSideRows<DocumentKeyringSide>;
template class KeyringSideRows<FolderKeyringSide>;
