/*
 * Feeds audit event checks with serialized insert calls and the pairs or warning each must
 * produce. Small builders fill a protobuf request or reply through Bytes, and optional arguments
 * or a change callback drop or replace single fields, so a row can isolate one fault. Every row
 * carries an error code and two expectations, one with event details and one without. Key,
 * attachment and recipient rows take their ids from the request and pass an empty reply, while
 * document, folder and message rows take the new id from the reply. Both tables run through the
 * same EventChecks fixture.
 */
#include "tests/log/eventchecks.h"

#include "insertdocumentkeyrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertfolderkeyrequest3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "insertmessagedocumentrequest3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "insertmessageuserrequest3.pb.h"

#include <climits>
#include <functional>

namespace logtest {
namespace {

using zarv::data::Document;
using zarv::data::DocumentKey;
using zarv::data::Folder;
using zarv::data::FolderKey;
using zarv::data::InsertDocumentKeyRequest;
using zarv::data::InsertDocumentReply;
using zarv::data::InsertDocumentRequest;
using zarv::data::InsertFolderKeyRequest;
using zarv::data::InsertFolderReply;
using zarv::data::InsertFolderRequest;
using zarv::data::InsertMessageDocumentRequest;
using zarv::data::InsertMessageReply;
using zarv::data::InsertMessageRequest;
using zarv::data::InsertMessageUserRequest;
using zarv::data::MessageDocument;
using zarv::data::User;

// The user a key is given to: id 11, Jane Q. Doe.
void FillUser(User* user)
{
    // The key rows expect these values back as 11 in cn2, Doe in cs2, Jane in cs3 and Q in cs4, so
    // a change here must also go into KeyIds, FolderKeyIds, KeyUser and MiddleName.
    user->set_user_id(11);
    user->set_user_last_name("Doe");
    user->set_user_first_name("Jane");
    user->set_user_middle_name("Q");
}

// A complete document key request, then changed by `change`.
std::string DocumentKeyRequest(const std::function<void(DocumentKey&)>& change = [](DocumentKey&) {})
{
    return Bytes<InsertDocumentKeyRequest>([&](InsertDocumentKeyRequest& r) {
        // Calling mutable_document_key() creates the key record, so it stays present even when the
        // callback clears what is inside; a request with no key at all is written as an empty
        // string in the table.
        DocumentKey* key = r.mutable_document_key();
        key->mutable_document_key_document()->set_document_id(42);
        key->mutable_document_key_document()->set_document_name("Plan");
        FillUser(key->mutable_document_key_user());
        // The callback must run last: run earlier, a field it cleared would be filled again by the
        // lines above, and its row would test a complete request.
        change(*key);
    });
}

// Works like DocumentKeyRequest, with folder 3 named Archive given to the same user 11, so both
// kinds of key can share the expected user pairs.
std::string FolderKeyRequest(const std::function<void(FolderKey&)>& change = [](FolderKey&) {})
{
    return Bytes<InsertFolderKeyRequest>([&](InsertFolderKeyRequest& r) {
        FolderKey* key = r.mutable_folder_key();
        key->mutable_folder_key_folder()->set_folder_id(3);
        key->mutable_folder_key_folder()->set_folder_name("Archive");
        FillUser(key->mutable_folder_key_user());
        change(*key);
    });
}

std::string NewDocument(std::optional<std::string> name)
{
    return Bytes<InsertDocumentRequest>([&](InsertDocumentRequest& r) {
        // The record is created before the name is looked at, so NewDocument({}) yields a document
        // without a name and leads to "Bad document name!"; a request without any document is
        // passed as "" and leads to "Bad document!".
        Document* document = r.mutable_document();
        if (name)
            document->set_document_name(*name);
    });
}

std::string NewFolder(std::optional<std::string> name)
{
    return Bytes<InsertFolderRequest>([&](InsertFolderRequest& r) {
        Folder* folder = r.mutable_folder();
        if (name)
            folder->set_folder_name(*name);
    });
}

// An absent subject and an empty one are separate cases: with details on, NewMessage({}) leads to
// a warning, while NewMessage("") gives a line holding just the id pair.
std::string NewMessage(std::optional<std::string> subject)
{
    return Bytes<InsertMessageRequest>([&](InsertMessageRequest& r) {
        zarv::data::Message* message = r.mutable_message();
        if (subject)
            message->set_message_subject(*subject);
    });
}

// Callers name the reply type and pass a lambda that stores the id, since each reply has its own
// setter. With nullopt the lambda is not called and the reply has no id set.
template <class Reply, class SetId>
std::string NewId(std::optional<int> id, SetId setId)
{
    return Bytes<Reply>([&](Reply& reply) {
        if (id)
            setId(reply, *id);
    });
}

// INT_MIN is passed on like any other number, so DocumentId(INT_MIN) is a reply that has an id,
// but one the event must reject as invalid.
std::string DocumentId(std::optional<int> id)
{
    return NewId<InsertDocumentReply>(id, [](InsertDocumentReply& r, int value) { r.set_document_id(value); });
}

std::string FolderId(std::optional<int> id)
{
    return NewId<InsertFolderReply>(id, [](InsertFolderReply& r, int value) { r.set_folder_id(value); });
}

std::string MessageId(std::optional<int> id)
{
    return NewId<InsertMessageReply>(id, [](InsertMessageReply& r, int value) { r.set_message_id(value); });
}

// The record is left out when withRecord is false, whatever ids were given; otherwise each nullopt
// leaves just its own field unset. That separates three faults: no record, no message id, no
// document id.
std::string Attachment(std::optional<int> messageId, std::optional<int> documentId, bool withRecord = true)
{
    return Bytes<InsertMessageDocumentRequest>([&](InsertMessageDocumentRequest& r) {
        // The return has to come before mutable_message_document(), because that call alone would
        // make the record present.
        if (!withRecord)
            return;
        MessageDocument* attachment = r.mutable_message_document();
        if (messageId)
            attachment->set_message_document_message_id(*messageId);
        if (documentId)
            attachment->set_message_document_document_id(*documentId);
    });
}

// A recipient row: only the row's ids count, not the message's own.
std::string Recipient(std::optional<int> messageId, std::optional<int> userId, bool withRecord = true)
{
    return Bytes<InsertMessageUserRequest>([&](InsertMessageUserRequest& r) {
        if (!withRecord)
            return;
        // Filling message_id here instead would leave the row's id absent, which is the fault
        // RecipientWithoutMessageId tests.
        zarv::data::Message* row = r.mutable_message();
        if (messageId)
            row->set_message_user_message_id(*messageId);
        if (userId)
            row->set_message_user_user_id(*userId);
    });
}

// Each value slot comes with a Label pair that names it. This set is what a key line must hold
// without details: the document id 42 as cn1 and the user id 11 as cn2.
const Pairs KeyIds{{"cn1", "42"}, {"cn1Label", "documentId"}, {"cn2", "11"}, {"cn2Label", "userId"}};
// Slot cs1 is left to the document or folder name, so the user's names keep cs2 and cs3 even when
// cs1 is absent, as KeyDocumentEmptyName expects.
const Pairs KeyUser{{"cs2", "Doe"}, {"cs2Label", "userLastName"}, {"cs3", "Jane"}, {"cs3Label", "userFirstName"}};
// Kept apart from KeyUser because the middle name is optional: without it the detailed line is
// still written and just lacks cs4, whereas a missing first or last name gives a warning.
const Pairs MiddleName{{"cs4", "Q"}, {"cs4Label", "userMiddleName"}};
// Initialisation runs down the file, so this set has to stand below the three it is built from.
const Pairs KeyDocument =
    With(With(With(KeyIds, KeyUser), MiddleName), {{"cs1", "Plan"}, {"cs1Label", "documentName"}});
const Pairs FolderKeyIds{{"cn1", "3"}, {"cn1Label", "folderId"}, {"cn2", "11"}, {"cn2Label", "userId"}};

// Fills in what the document key rows share: the opcode and an empty reply. The details
// expectation comes before the plain one; swapping them would still compile, since both have the
// same type.
CheckCase Key(const char* name,
              const std::string& request,
              common::Ercode majorErcode,
              const Expect& details,
              const Expect& plain)
{
    return {name, common::InsertDocumentKey, request, "", majorErcode, details, plain};
}

// Ids are needed for either form of the line, names just for the detailed one. So a missing
// record, a missing or null id and an unparsable request warn in both expectations, while a
// missing document, folder, first or last name warns with details and still gives the id pairs
// without them.
std::vector<CheckCase> InsertKeyCases()
{
    // Zero is an ordinary id: KeyDocumentIdZero expects cn1 as 0. INT_MIN stands for null and
    // gives "Invalid document id!", unlike an absent id, which gives "Bad document id!". An empty
    // document name is accepted and drops cs1 with its label. The failing code 19 leaves the
    // event's own pairs as they are for code 0.
    return {
        Key("DocumentKey", DocumentKeyRequest(), 0, Line(KeyDocument), Line(KeyIds)),
        Key("FailedDocumentKey", DocumentKeyRequest(), 19, Line(KeyDocument), Line(KeyIds)),
        Key("KeyUserWithoutMiddleName",
            DocumentKeyRequest([](DocumentKey& k) { k.mutable_document_key_user()->clear_user_middle_name_enum(); }), 0,
            Line(With(With(KeyIds, KeyUser), {{"cs1", "Plan"}, {"cs1Label", "documentName"}})), Line(KeyIds)),
        Key("KeyUserWithoutFirstName",
            DocumentKeyRequest([](DocumentKey& k) { k.mutable_document_key_user()->clear_user_first_name_enum(); }), 0,
            Warns("Bad user first name!"), Line(KeyIds)),
        Key("KeyUserWithoutLastName",
            DocumentKeyRequest([](DocumentKey& k) { k.mutable_document_key_user()->clear_user_last_name_enum(); }), 0,
            Warns("Bad user last name!"), Line(KeyIds)),
        Key("KeyDocumentWithoutName",
            DocumentKeyRequest([](DocumentKey& k) { k.mutable_document_key_document()->clear_document_name_enum(); }),
            0, Warns("Bad document name!"), Line(KeyIds)),
        Key("KeyDocumentEmptyName",
            DocumentKeyRequest([](DocumentKey& k) { k.mutable_document_key_document()->set_document_name(""); }), 0,
            Line(With(With(KeyIds, KeyUser), MiddleName)), Line(KeyIds)),
        Key("KeyDocumentIdZero",
            DocumentKeyRequest([](DocumentKey& k) { k.mutable_document_key_document()->set_document_id(0); }), 0,
            Line(With(KeyDocument, {{"cn1", "0"}})), Line(With(KeyIds, {{"cn1", "0"}}))),
        Key("EmptyKeyRequest", "", 0, Warns("Bad document key!"), Warns("Bad document key!")),
        Key("KeyWithoutDocument", DocumentKeyRequest([](DocumentKey& k) { k.clear_document_key_document_enum(); }), 0,
            Warns("Bad document key document!"), Warns("Bad document key document!")),
        Key("KeyWithoutUser", DocumentKeyRequest([](DocumentKey& k) { k.clear_document_key_user_enum(); }), 0,
            Warns("Bad document key user!"), Warns("Bad document key user!")),
        Key("KeyDocumentWithoutId",
            DocumentKeyRequest([](DocumentKey& k) { k.mutable_document_key_document()->clear_document_id_enum(); }), 0,
            Warns("Bad document id!"), Warns("Bad document id!")),
        Key("KeyUserWithoutId",
            DocumentKeyRequest([](DocumentKey& k) { k.mutable_document_key_user()->clear_user_id_enum(); }), 0,
            Warns("Bad user id!"), Warns("Bad user id!")),
        Key("KeyDocumentNullId",
            DocumentKeyRequest([](DocumentKey& k) { k.mutable_document_key_document()->set_document_id(INT_MIN); }), 0,
            Warns("Invalid document id!"), Warns("Invalid document id!")),
        Key("KeyUserNullId",
            DocumentKeyRequest([](DocumentKey& k) { k.mutable_document_key_user()->set_user_id(INT_MIN); }), 0,
            Warns("Invalid user id!"), Warns("Invalid user id!")),
        Key("KeyUnparsable", NotAMessage, 0, Warns("ParseFromString failed!"), Warns("ParseFromString failed!")),

        {"FolderKey", common::InsertFolderKey, FolderKeyRequest(), "", 0,
         Line(With(With(With(FolderKeyIds, KeyUser), MiddleName), {{"cs1", "Archive"}, {"cs1Label", "folderName"}})),
         Line(FolderKeyIds)},
        {"FolderKeyWithoutFolderName", common::InsertFolderKey,
         FolderKeyRequest([](FolderKey& k) { k.mutable_folder_key_folder()->clear_folder_name_enum(); }), "", 0,
         Warns("Bad folder name!"), Line(FolderKeyIds)},
        {"EmptyFolderKeyRequest", common::InsertFolderKey, "", "", 0, Warns("Bad folder key!"),
         Warns("Bad folder key!")},
        {"FolderKeyWithoutFolder", common::InsertFolderKey,
         FolderKeyRequest([](FolderKey& k) { k.clear_folder_key_folder_enum(); }), "", 0,
         Warns("Bad folder key folder!"), Warns("Bad folder key folder!")},
        {"FolderKeyWithoutUser", common::InsertFolderKey,
         FolderKeyRequest([](FolderKey& k) { k.clear_folder_key_user_enum(); }), "", 0, Warns("Bad folder key user!"),
         Warns("Bad folder key user!")},
        {"FolderKeyNullFolderId", common::InsertFolderKey,
         FolderKeyRequest([](FolderKey& k) { k.mutable_folder_key_folder()->set_folder_id(INT_MIN); }), "", 0,
         Warns("Invalid folder id!"), Warns("Invalid folder id!")},
    };
}

// googletest rejects duplicate names within one instantiation, so the rows of this table need
// distinct names; the InsertKey prefix keeps them apart from the other table's.
INSTANTIATE_TEST_SUITE_P(InsertKey, EventChecks, ::testing::ValuesIn(InsertKeyCases()), CheckCaseName());

// For a new document, folder or message, the reply supplies cn1 and the request supplies cs1, so a
// faulty reply warns in both expectations while a missing name or subject warns just with details.
// Attachments and recipients have ids and no text, so their two expectations are equal in each
// row.
std::vector<CheckCase> InsertRecordCases()
{
    const Pairs document77{{"cn1", "77"}, {"cn1Label", "documentId"}};
    const Pairs folder5{{"cn1", "5"}, {"cn1Label", "folderId"}};
    const Pairs message9{{"cn1", "9"}, {"cn1Label", "messageId"}};
    // In both sets cn1 is the message and cn2 what is joined to it, so 42 must be labelled
    // documentId and 11 userId.
    const Pairs attachment{{"cn1", "9"}, {"cn1Label", "messageId"}, {"cn2", "42"}, {"cn2Label", "documentId"}};
    const Pairs recipient{{"cn1", "9"}, {"cn1Label", "messageId"}, {"cn2", "11"}, {"cn2Label", "userId"}};
    // The first row traces escaping: the name a=b is expected as a\=b, since a bare equals sign
    // would read as the end of a key. DocumentReplyUnparsable also has an empty request, yet
    // expects the parse warning, so the reply's fault wins over "Bad document!". A request lacking
    // its record warns in both expectations for documents, but for folders and messages only with
    // details. Error codes such as 47 and 62 do not change which pairs or warning are expected.
    return {
        // The new id comes from the reply, the name from the request.
        {"Document", common::InsertDocument, NewDocument("a=b"), DocumentId(77), 0,
         Line(With(document77, {{"cs1", "a\\=b"}, {"cs1Label", "documentName"}})), Line(document77)},
        {"DocumentWithoutName", common::InsertDocument, NewDocument({}), DocumentId(77), 0, Warns("Bad document name!"),
         Line(document77)},
        {"DocumentRequestWithoutDocument", common::InsertDocument, "", DocumentId(77), 0, Warns("Bad document!"),
         Warns("Bad document!")},
        {"DocumentReplyWithoutId", common::InsertDocument, NewDocument("Plan"), "", common::ServiceNoReplyEr,
         Warns("Bad document id!"), Warns("Bad document id!")},
        {"DocumentReplyUnparsable", common::InsertDocument, "", NotAMessage, 0, Warns("ParseFromString failed!"),
         Warns("ParseFromString failed!")},
        {"DocumentNullId", common::InsertDocument, NewDocument("Plan"), DocumentId(INT_MIN), 0,
         Warns("Invalid document id!"), Warns("Invalid document id!")},

        {"Folder", common::InsertFolder, NewFolder("Archive"), FolderId(5), 0,
         Line(With(folder5, {{"cs1", "Archive"}, {"cs1Label", "folderName"}})), Line(folder5)},
        {"FolderRequestUnparsable", common::InsertFolder, NotAMessage, FolderId(5), 0, Warns("ParseFromString failed!"),
         Line(folder5)},
        {"FolderRequestWithoutFolder", common::InsertFolder, "", FolderId(5), 0, Warns("Bad folder!"), Line(folder5)},
        {"FolderWithoutName", common::InsertFolder, NewFolder({}), FolderId(5), 0, Warns("Bad folder name!"),
         Line(folder5)},
        {"FolderReplyWithoutId", common::InsertFolder, NewFolder("Archive"), FolderId({}), 62, Warns("Bad folder id!"),
         Warns("Bad folder id!")},
        {"FolderNullId", common::InsertFolder, NewFolder("Archive"), FolderId(INT_MIN), 0, Warns("Invalid folder id!"),
         Warns("Invalid folder id!")},

        {"Message", common::InsertMessage, NewMessage("Hello"), MessageId(9), 0,
         Line(With(message9, {{"cs1", "Hello"}, {"cs1Label", "messageSubject"}})), Line(message9)},
        {"MessageEmptySubject", common::InsertMessage, NewMessage(""), MessageId(9), 0, Line(message9), Line(message9)},
        {"MessageWithoutSubject", common::InsertMessage, NewMessage({}), MessageId(9), 0, Warns("Bad message subject!"),
         Line(message9)},
        {"MessageRequestWithoutMessage", common::InsertMessage, "", MessageId(9), 0, Warns("Bad message!"),
         Line(message9)},
        {"MessageReplyWithoutId", common::InsertMessage, NewMessage("Hello"), "", 0, Warns("Bad message id!"),
         Warns("Bad message id!")},
        {"MessageNullId", common::InsertMessage, NewMessage("Hello"), MessageId(INT_MIN), 0,
         Warns("Invalid message id!"), Warns("Invalid message id!")},

        {"Attachment", common::InsertMessageDocument, Attachment(9, 42), "", 0, Line(attachment), Line(attachment)},
        {"FailedAttachment", common::InsertMessageDocument, Attachment(9, 42), "", 47, Line(attachment),
         Line(attachment)},
        {"AttachmentWithoutRecord", common::InsertMessageDocument, Attachment(9, 42, false), "", 0,
         Warns("Bad message document!"), Warns("Bad message document!")},
        {"AttachmentWithoutMessageId", common::InsertMessageDocument, Attachment({}, 42), "", 0,
         Warns("Bad message document message id!"), Warns("Bad message document message id!")},
        {"AttachmentWithoutDocumentId", common::InsertMessageDocument, Attachment(9, {}), "", 0,
         Warns("Bad message document document id!"), Warns("Bad message document document id!")},
        {"AttachmentNullDocument", common::InsertMessageDocument, Attachment(9, INT_MIN), "", 0,
         Warns("Invalid document id!"), Warns("Invalid document id!")},

        {"Recipient", common::InsertMessageUser, Recipient(9, 11), "", 0, Line(recipient), Line(recipient)},
        {"RecipientWithoutRecord", common::InsertMessageUser, Recipient(9, 11, false), "", 0,
         Warns("Bad message user!"), Warns("Bad message user!")},
        {"RecipientWithoutMessageId", common::InsertMessageUser, Recipient({}, 11), "", 0,
         Warns("Bad message user message id!"), Warns("Bad message user message id!")},
        {"RecipientWithoutUserId", common::InsertMessageUser, Recipient(9, {}), "", 0,
         Warns("Bad message user user id!"), Warns("Bad message user user id!")},
        {"RecipientNullMessage", common::InsertMessageUser, Recipient(INT_MIN, 11), "", 0, Warns("Invalid message id!"),
         Warns("Invalid message id!")},
        {"RecipientNullUser", common::InsertMessageUser, Recipient(9, INT_MIN), "", 0, Warns("Invalid user id!"),
         Warns("Invalid user id!")},
    };
}

// A row added to InsertRecordCases runs without further registration.
INSTANTIATE_TEST_SUITE_P(InsertRecord, EventChecks, ::testing::ValuesIn(InsertRecordCases()), CheckCaseName());

}  // namespace
}  // namespace logtest
