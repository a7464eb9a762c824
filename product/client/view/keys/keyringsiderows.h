#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/replytable.h"
#include "product/client/view/keys/keyringview.h"

#include "deletedocumentkeyreply3.pb.h"
#include "deletedocumentkeyrequest3.pb.h"
#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletefolderkeyrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "documentkey3.pb.h"
#include "folderkey3.pb.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertfolderkeyreply3.pb.h"
#include "insertfolderkeyrequest3.pb.h"
#include "securitydescriptor3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "updatefolderkeyreply3.pb.h"
#include "updatefolderkeyrequest3.pb.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <google/protobuf/repeated_ptr_field.h>

#include <functional>
#include <optional>

class ChangeBatch;
struct ChangeNotDone;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// What the keyring of a document and the keyring of a folder differ in: the
// key record and its requests and replies, the operation codes, the texts of
// the delete question, and how a Set saves. Everything else of their rows is
// one template, KeyringSideRows, and their managers one KeyringManager.
struct DocumentKeyringSide
{
    using Key = zarv::data::DocumentKey;
    using InsertRequest = zarv::data::InsertDocumentKeyRequest;
    using UpdateRequest = zarv::data::UpdateDocumentKeyRequest;
    using DeleteRequest = zarv::data::DeleteDocumentKeyRequest;
    using InsertReply = zarv::data::InsertDocumentKeyReply;
    using UpdateReply = zarv::data::UpdateDocumentKeyReply;
    using DeleteReply = zarv::data::DeleteDocumentKeyReply;
    // The deletion of the document itself.
    using RecordDeleteRequest = zarv::data::DeleteDocumentRequest;
    using RecordDeleteReply = zarv::data::DeleteDocumentReply;
    // The listing of the document's keys that opens its keyring.
    using SelectRequest = zarv::data::SelectDocumentKeyRequest;
    using SelectReply = zarv::data::SelectDocumentKeyReply;
    // The lookup of the document itself, which tells a key deleted from a
    // document deleted.
    using RecordSelectRequest = zarv::data::SelectDocumentRequest;
    using RecordSelectReply = zarv::data::SelectDocumentReply;

    static constexpr common::Opcode Select = common::SelectDocumentKey;
    static constexpr common::Opcode RecordSelect = common::SelectDocument;
    // Why a key can no longer be saved when its document is gone.
    static constexpr const char* RecordDeletedMeanwhile = "DocumentDeletedMeanwhile";
    static constexpr common::Opcode OpenKeyringTag = common::OpenDocumentKeyringView;
    static constexpr common::Opcode Insert = common::InsertDocumentKey;
    static constexpr common::Opcode Update = common::UpdateDocumentKey;
    static constexpr common::Opcode Delete = common::DeleteDocumentKey;
    static constexpr common::Opcode RecordDelete = common::DeleteDocument;
    static constexpr ReplyTable::Payload DeletePayload = ReplyTable::Payload::ReplyMessage;
    static constexpr const char* Context = "DocumentKeyringView";
    static constexpr const char* DeleteTitle = "DeleteDocumentKeyConfirmationWindowTitle";
    static constexpr const char* DeleteQuestion = "DeleteDocumentKeyConfirmation";
    static Key edited(QTreeWidgetItem* row);
    static Key loaded(QTreeWidgetItem* row);
    // The rules differ from those loaded.
    static bool isModified(QTreeWidgetItem* keyRow);
    static zarv::data::SecurityDescriptor& rules(Key& key);
    static const zarv::data::SecurityDescriptor& rulesOf(const Key& key);
    static void clearRules(Key& key);
    static QString holderName(const Key& key);
    // The key as the server holds it now, looked up by its document and
    // holder (gone() when the server has no such key), and the key's
    // document, looked up by its id.
    static OneRecord<Key> keyNow(const Key& key);
    static OneRecord<zarv::data::Document> recordNow(const Key& key);
    // The document of a key or of a deletion.
    static int recordId(const Key& key);
    static int holderId(const Key& key);
    // The ids that name a key in a write: its document and its holder.
    static Key ids(const Key& key);
    // The update of the key with only `fields` on it (keywrites.h).
    static UpdateRequest write(const Key& key, const Key& fields);
    static int recordId(const DeleteRequest& request);
    // The deleted document; none when the request names none.
    static std::optional<int> recordId(const RecordDeleteRequest& request);
    static int holderId(const DeleteRequest& request);
    static DeleteRequest deletion(const Key& key);
    // The listed document and its name up to the first NUL byte.
    static int recordId(const SelectRequest& request);
    static QString recordName(const SelectRequest& request);
    // The keys of the listing, in the order the keyring shows them: the
    // server's.
    static google::protobuf::RepeatedPtrField<Key> listed(const SelectReply& reply);
    static Key& keyIn(InsertRequest& request) { return *request.mutable_document_key(); }
    static Key& keyIn(UpdateRequest& request) { return *request.mutable_document_key(); }
    static const Key& keyIn(const InsertRequest& request) { return request.document_key(); }
    static const Key& keyIn(const UpdateRequest& request) { return request.document_key(); }
    static std::optional<QList<Key>> create(int recordId, const QString& recordName, QWidget* parent);
};

struct FolderKeyringSide
{
    using Key = zarv::data::FolderKey;
    using InsertRequest = zarv::data::InsertFolderKeyRequest;
    using UpdateRequest = zarv::data::UpdateFolderKeyRequest;
    using DeleteRequest = zarv::data::DeleteFolderKeyRequest;
    using InsertReply = zarv::data::InsertFolderKeyReply;
    using UpdateReply = zarv::data::UpdateFolderKeyReply;
    // The deletion of a folder key has no reply message of its own; a server
    // that sends one all the same uses the layout of a document key's.
    using DeleteReply = zarv::data::DeleteDocumentKeyReply;
    // The deletion of the folder itself.
    using RecordDeleteRequest = zarv::data::DeleteFolderRequest;
    using RecordDeleteReply = zarv::data::DeleteFolderReply;
    using SelectRequest = zarv::data::SelectFolderKeyRequest;
    using SelectReply = zarv::data::SelectFolderKeyReply;
    using RecordSelectRequest = zarv::data::SelectFolderRequest;
    using RecordSelectReply = zarv::data::SelectFolderReply;

    static constexpr common::Opcode Select = common::SelectFolderKey;
    static constexpr common::Opcode RecordSelect = common::SelectFolder;
    static constexpr const char* RecordDeletedMeanwhile = "FolderDeletedMeanwhile";
    static constexpr common::Opcode OpenKeyringTag = common::OpenFolderKeyringView;
    static constexpr common::Opcode Insert = common::InsertFolderKey;
    static constexpr common::Opcode Update = common::UpdateFolderKey;
    static constexpr common::Opcode Delete = common::DeleteFolderKey;
    static constexpr common::Opcode RecordDelete = common::DeleteFolder;
    static constexpr ReplyTable::Payload DeletePayload = ReplyTable::Payload::ErrorCodesOnly;
    static constexpr const char* Context = "FolderKeyringView";
    static constexpr const char* DeleteTitle = "DeleteFolderKeyConfirmationWindowTitle";
    static constexpr const char* DeleteQuestion = "DeleteFolderKeyConfirmation";
    static Key edited(QTreeWidgetItem* row);
    static Key loaded(QTreeWidgetItem* row);
    static bool isModified(QTreeWidgetItem* keyRow);
    static zarv::data::SecurityDescriptor& rules(Key& key);
    static const zarv::data::SecurityDescriptor& rulesOf(const Key& key);
    static void clearRules(Key& key);
    static QString holderName(const Key& key);
    static OneRecord<Key> keyNow(const Key& key);
    static OneRecord<zarv::data::Folder> recordNow(const Key& key);
    // The folder of a key or of a deletion.
    static int recordId(const Key& key);
    static int holderId(const Key& key);
    // The ids that name a key in a write: its folder and its holder.
    static Key ids(const Key& key);
    static UpdateRequest write(const Key& key, const Key& fields);
    static int recordId(const DeleteRequest& request);
    // The deleted folder; none when the request names none.
    static std::optional<int> recordId(const RecordDeleteRequest& request);
    static int holderId(const DeleteRequest& request);
    static DeleteRequest deletion(const Key& key);
    static int recordId(const SelectRequest& request);
    static QString recordName(const SelectRequest& request);
    // The keys sorted by their holders' alphabetical names, byte by byte:
    // upper case before lower case, no locale; a holder without a name comes
    // first.
    static google::protobuf::RepeatedPtrField<Key> listed(const SelectReply& reply);
    static Key& keyIn(InsertRequest& request) { return *request.mutable_folder_key(); }
    static Key& keyIn(UpdateRequest& request) { return *request.mutable_folder_key(); }
    static const Key& keyIn(const InsertRequest& request) { return request.folder_key(); }
    static const Key& keyIn(const UpdateRequest& request) { return request.folder_key(); }
    static std::optional<QList<Key>> create(int recordId, const QString& recordName, QWidget* parent);
};

// The rows of a keyring over the keys of one side (DocumentKeyringSide or
// FolderKeyringSide): what the owner does with them, and the replies that
// change them. A change goes to the server as a bus request and reaches the
// rows only through its accepted reply; a refused or unanswered one leaves
// the rows as they were and says so. The key is read again just before each
// write, and a write carries the key's ids and the fields that the owner's
// changes of the row and his Set make differ from the key as read, never the
// key as it was listed: another client may have changed the others since, and
// the server keeps what a write does not name. The rule words (on/off, days
// and months; permissions) are one field each but many choices: only the bits
// whose boxes the owner clicked are put onto the words the server holds then,
// also a box clicked off and on again. A row without choices, or whose
// choices the server already holds, sends nothing.
//
// The rows never touch the pane's rows themselves: what the server accepted
// they hand to the window's PaneChanges, through which the window tells its
// pane.
template <class Side>
class KeyringSideRows final : public KeyringRows
{
public:
    using Key = typename Side::Key;

    struct PaneChanges
    {
        // A key granted.
        std::function<void(const Key& key)> add;
        // A key saved, as the server now holds it.
        std::function<void(const Key& key)> update;
        // The row's key as loaded, in place of its edits.
        std::function<void(const Key& loadedKey)> revert;
        // The key of the holder deleted.
        std::function<void(int holderId)> remove;
    };

    KeyringSideRows(KeyringView& window, QTreeWidget& pane, PaneChanges paneChanges);

    // One row per pair of codes the keyring handles.
    void addRows(ReplyTable& table);
    // Grants new keys through the create-key wizard.
    void grantKeys();

    QString holderName(QTreeWidgetItem* keyRow) const override;
    bool isRowModified(QTreeWidgetItem* keyRow) const override;
    bool isRowChanged(QTreeWidgetItem* keyRow) const override;
    bool sendRow(QTreeWidgetItem* keyRow, ChangeBatch& batch) override;
    bool sendRules(QTreeWidgetItem* keyRow, const RulesChange& choice, ChangeBatch& batch) override;
    // The same with a field of the key that a Set chose (a revision).
    using KeyChange = std::function<void(Key&)>;
    bool sendKey(QTreeWidgetItem* keyRow, const KeyChange& choice, ChangeBatch& batch);
    void revertRow(QTreeWidgetItem* keyRow) override;
    void deleteRow(QTreeWidgetItem* keyRow) override;
    zarv::data::SecurityDescriptor rulesOf(QTreeWidgetItem* keyRow) const override;

private:
    // The key of the row as a write: its ids, the fields changed since it was
    // loaded and the rule words whose bits the owner chose; nothing when he
    // chose none.
    std::optional<Key> changes(QTreeWidgetItem* keyRow) const;
    // The one writer of a key: reads the key as the server holds it now,
    // puts onto it the row's changes (the rule words bit by bit) and the
    // rules `choice` sets, and sends what then differs from the key as read.
    // A choice the server does not hold is sent even when the row listed it.
    // A key, or its document or folder, deleted meanwhile is told and its
    // row (or every row) dropped: nothing is left to ask about.
    bool write(QTreeWidgetItem* keyRow, const KeyChange& choice, ChangeBatch& batch);
    // The write of the row's changes onto `current`, the key as the server
    // holds it now: the changed fields, with the rule words' chosen bits put
    // onto the server's.
    static Key writeOnto(QTreeWidgetItem* keyRow, Key write, const Key& current);
    // Drops the row whose key is gone, or every row when the record is gone,
    // saying why in `batch` (after `notSaved`'s refused form, when it has
    // one).
    void dropGone(QTreeWidgetItem* keyRow, const ChangeNotDone& notSaved, ChangeBatch& batch);
    QTreeWidgetItem* rowOfHolder(int holderId) const;

    void keyInserted(const BusReply& bus,
                     const typename Side::InsertRequest& request,
                     const typename Side::InsertReply& reply);
    void keyUpdated(const BusReply& bus,
                    const typename Side::UpdateRequest& request,
                    const typename Side::UpdateReply& reply);
    void keyDeleted(const BusReply& bus,
                    const typename Side::DeleteRequest& request,
                    const typename Side::DeleteReply& reply);
    // The document or folder itself was deleted: the window ends, and its
    // manager closes it next.
    void recordDeleted(const BusReply& bus,
                       const typename Side::RecordDeleteRequest& request,
                       const typename Side::RecordDeleteReply& reply);

    KeyringView& m_window;
    QTreeWidget& m_pane;
    const PaneChanges m_paneChanges;
    // The key as the server held it just before this window's write that is
    // on its way: its accepted reply shows the write on that copy.
    std::optional<Key> m_beforeWrite;
};

extern template class KeyringSideRows<DocumentKeyringSide>;
extern template class KeyringSideRows<FolderKeyringSide>;
