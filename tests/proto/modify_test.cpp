// Wire form of the insert, update and delete requests and replies and of the
// requests that stay inside the client (audit and open requests).

#include "tests/proto/messagefactory.h"
#include "tests/support/hexbytes.h"

#include "deletedocumentkeyreply3.pb.h"
#include "deletedocumentkeyrequest3.pb.h"
#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletedocumentwebpagereply3.pb.h"
#include "deletedocumentwebpagerequest3.pb.h"
#include "deletefolderkeyrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "deletemessagedocumentreply3.pb.h"
#include "deletemessagedocumentrequest3.pb.h"
#include "deletemessagefolderreply3.pb.h"
#include "deletemessagefolderrequest3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "deleteusergroupreply3.pb.h"
#include "deleteusergrouprequest3.pb.h"
#include "deleteusergroupuserreply3.pb.h"
#include "deleteusergroupuserrequest3.pb.h"
#include "insertdictionaryrequest3.pb.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertdocumentwebpagerequest3.pb.h"
#include "insertfolderkeyreply3.pb.h"
#include "insertfolderkeyrequest3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "insertmessagedocumentreply3.pb.h"
#include "insertmessagedocumentrequest3.pb.h"
#include "insertmessagefolderreply3.pb.h"
#include "insertmessagefolderrequest3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "insertmessageuserreply3.pb.h"
#include "insertmessageuserrequest3.pb.h"
#include "insertusergroupreply3.pb.h"
#include "insertusergrouprequest3.pb.h"
#include "insertusergroupuserreply3.pb.h"
#include "insertusergroupuserrequest3.pb.h"
#include "logeventcopydocumenttoclipboardrequest3.pb.h"
#include "logeventcopymessagetoclipboardrequest3.pb.h"
#include "logeventexportdocumenttopdffilerequest3.pb.h"
#include "logeventexportdocumenttotextfilerequest3.pb.h"
#include "logeventexportmessagetopdffilerequest3.pb.h"
#include "logeventexportmessagetotextfilerequest3.pb.h"
#include "logeventpastedocumentfromclipboardrequest3.pb.h"
#include "logeventpastemessagefromclipboardrequest3.pb.h"
#include "logeventprintdocumentrequest3.pb.h"
#include "logeventprintmessagerequest3.pb.h"
#include "openfolderkeyrequest3.pb.h"
#include "openmessagerequest3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatedocumentwebpagereply3.pb.h"
#include "updatedocumentwebpagerequest3.pb.h"
#include "updatefolderkeyreply3.pb.h"
#include "updatefolderkeyrequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"
#include "updatemessagefolderreply3.pb.h"
#include "updatemessagefolderrequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserreply3.pb.h"
#include "updatemessageuserrequest3.pb.h"
#include "updateusergroupreply3.pb.h"
#include "updateusergrouprequest3.pb.h"
#include "updateusergroupuserreply3.pb.h"
#include "updateusergroupuserrequest3.pb.h"
#include "updateuserreply3.pb.h"
#include "updateuserrequest3.pb.h"

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using ProtoMessage = google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;
using prototest::Build;
using prototest::MessageFactory;

// The SQLSTATE 23503 (foreign-key violation) packed six bits per character.
constexpr int ForeignKeyViolation = 50352322;

// The message serialises to exactly these bytes, and the bytes parse back
// into the same fields with the same presence.
void ExpectWireForm(const ProtoMessage& built, const std::string& hex)
{
    // The hex text, not the raw bytes, is compared, so a mismatch shows up as readable byte pairs.
    // The expected string therefore has to use exactly the spacing and upper case that
    // HexFromBytes produces, since one extra blank would count as a difference.
    EXPECT_EQ(hex, testsupport::HexFromBytes(built.SerializeAsString()));
    // New() makes an empty message of the same concrete type as `built`, which is known here only
    // through the base class. The caller owns the result, hence the unique_ptr.
    std::unique_ptr<ProtoMessage> parsed(built.New());
    // A fatal assertion in a helper returns from the helper only. A caller that loops over
    // examples goes on with its next one.
    ASSERT_TRUE(parsed->ParseFromString(testsupport::BytesFromHex(hex)));
    // Equals also looks at presence, so a oneof member set to 0 and the same member left unset are
    // different even though both getters return 0. Matching bytes alone would not show that the
    // parser restored the case.
    EXPECT_TRUE(MessageDifferencer::Equals(built, *parsed))
        << "built:  " << built.ShortDebugString() << "\nparsed: " << parsed->ShortDebugString();
}

// One row of the table: a factory and the exact bytes its message must produce. The row keeps a
// factory and not a message, so each use builds its own instance and no check can alter the input
// of another.
struct WireExample
{
    // Put into the trace while the row is checked, so it must tell the row apart from its
    // neighbours.
    const char* name;
    MessageFactory build;
    const char* hex;
};

// Builds the table on the first call and returns the same vector afterwards, so the reference
// stays valid for later callers. To read the bytes: a tag is the field number times 8 plus the
// wire type, as a varint. Field 1000 gives 8000, or C0 3E, for a number and 8002, or C2 3E, for
// length-delimited data. Signed values are zigzag coded: 0, -1, 1, -2 become 0, 1, 2, 3.
const std::vector<WireExample>& WireExamples()
{
    using namespace zarv::data;
    static const std::vector<WireExample> examples = {
        {"new id 0 set through its oneof is written", Build<InsertDocumentReply>([](auto& m) { m.set_document_id(0); }),
         "90 3F 00"},
        {"new folder id after the diagnostic record", Build<InsertFolderReply>([](auto& m) {
             // Calling the mutable accessor is enough to make the record present. Nothing is set
             // inside it, so it goes out as tag C2 3E with length 00.
             m.mutable_sql_diag_rec();
             // Zigzag doubles a value that is not negative: 12 becomes 24, which is the 18 at the
             // end.
             m.set_folder_id(12);
         }),
         "C2 3E 00 90 3F 18"},
        {"document-key reply skips 1010", Build<InsertDocumentKeyReply>([](auto& m) {
             // The return code sits at 1020 here (E0 3F) and the ckey list at 1030 (B2 40). These
             // are the numbers used by the insert replies that do return a new id at 1010,
             // although this reply has no such field.
             m.set_return_code(1);
             m.add_ckey(5);
         }),
         "E0 3F 02 B2 40 01 0A"},
        {"insert message with two recipient rows, one element per field", Build<InsertMessageRequest>([](auto& m) {
             m.mutable_message();
             // The row holds one field, number 1160 (C0 48), with 7 written as 0E. That makes
             // three bytes, hence the length 03 after the row's own tag 92 3F.
             m.add_message_user()->set_message_user_user_id(7);
             // An element with no fields set is still an element. It is written as 92 3F 00, and
             // dropping it would change the row count on the other side.
             m.add_message_user();
         }),
         "C2 3E 00 92 3F 03 C0 48 0E 92 3F 00"},
        {"insert message with an attachment row",
         Build<InsertMessageRequest>([](auto& m) { m.add_message_document(); }), "E2 3F 00"},
        {"recipient-row reply carries a message at 1030",
         Build<InsertMessageUserReply>([](auto& m) { m.mutable_message_user_message(); }), "B2 40 00"},
        {"update-user reply with only return_code 1", Build<UpdateUserReply>([](auto& m) { m.set_return_code(1); }),
         "90 3F 02"},
        {"update-user request with create_group_id [1, -1]", Build<UpdateUserRequest>([](auto& m) {
             // Numbers in a repeated field share one tag: length 02, then 02 for 1 and 01 for -1.
             // This differs from repeated records, where each element has its own tag.
             m.add_create_group_id(1);
             m.add_create_group_id(-1);
         }),
         "92 3F 02 02 01"},
        {"update-user request with delete_group_id",
         Build<UpdateUserRequest>([](auto& m) { m.add_delete_group_id(3); }), "E2 3F 01 06"},
        {"update-user reply lists follow the reply fields", Build<UpdateUserReply>([](auto& m) {
             m.add_create_group_id(3);
             m.add_delete_group_id(1);
             m.add_delete_group_id(-1);
             // The smallest int maps to the largest unsigned 32-bit value and needs five bytes, FF
             // FF FF FF 0F. With one byte each for 1 and -1 the packed length is 7, so the length
             // counts bytes and not elements.
             m.add_delete_group_id(INT_MIN);
         }),
         "B2 40 01 06 82 41 07 02 01 FF FF FF FF 0F"},
        {"update-user-group request with user id lists", Build<UpdateUserGroupRequest>([](auto& m) {
             // The group record is present but empty, and the two id lists follow at 1010 and
             // 1020. With one id in each list, 2 becomes 04 and -2 becomes 03. Swapped list
             // numbers would turn additions into removals, which is why both lists are filled with
             // different values.
             m.mutable_user_group();
             m.add_insert_user_id(2);
             m.add_delete_user_id(-2);
         }),
         "C2 3E 00 92 3F 01 04 E2 3F 01 03"},
        {"user-group id 0 is written", Build<DeleteUserGroupRequest>([](auto& m) { m.set_user_group_group_id(0); }),
         "C0 3E 00"},
        {"document key by document 5 and holder 7", Build<DeleteDocumentKeyRequest>([](auto& m) {
             // The two halves of the key have the same type and differ only in field number: 1000
             // for the document, 1010 for the holder. Different values, 5 as 0A and 7 as 0E, make
             // a swap visible.
             m.set_document_key_document_id(5);
             m.set_document_key_user_id(7);
         }),
         "C0 3E 0A 90 3F 0E"},
        {"folder key by folder and holder", Build<DeleteFolderKeyRequest>([](auto& m) {
             // A negative holder id stays short: -1 is the single byte 01 under zigzag, where a
             // plain varint would need ten bytes.
             m.set_folder_key_folder_id(1);
             m.set_folder_key_user_id(-1);
         }),
         "C0 3E 02 90 3F 01"},
        {"null document id", Build<DeleteDocumentRequest>([](auto& m) { m.set_document_id(INT_MIN); }),
         "C0 3E FF FF FF FF 0F"},
        {"root id and an empty folder name", Build<DeleteFolderRequest>([](auto& m) {
             // INT_MIN + 1 is one above the null id and must remain distinct from it. Zigzag turns
             // it into 4294967293, so only the first byte differs: FD here, FF for INT_MIN.
             m.set_folder_id(INT_MIN + 1);
             // Setting the empty string selects the oneof member, so a tag with length 00 is
             // written. A plain proto3 string would leave no trace of having been set.
             m.set_folder_name("");
         }),
         "C0 3E FD FF FF FF 0F 92 3F 00"},
        {"empty message subject is present", Build<DeleteMessageRequest>([](auto& m) { m.set_message_subject(""); }),
         "E2 3F 00"},
        {"web page by document, user and URL hash", Build<DeleteDocumentWebpageRequest>([](auto& m) {
             m.set_document_webpage_document_id(1);
             m.set_document_webpage_user_id(2);
             // The hash is raw data, so the two characters appear as their byte values 41 and 42
             // after the length 02. No hex or text conversion takes place on the way.
             m.set_document_webpage_url_hash("AB");
         }),
         "C0 3E 02 90 3F 04 E2 3F 02 41 42"},
        {"recipient row by message and user", Build<DeleteMessageUserRequest>([](auto& m) {
             m.set_message_user_message_id(3);
             // User id 0 is a value like any other in this request: it is written as 90 3F 00, so
             // the receiver can tell it from a request that names no user.
             m.set_message_user_user_id(0);
         }),
         "C0 3E 06 90 3F 00"},
        {"delete reply with return_code 1 and ckey 3, -2", Build<DeleteMessageReply>([](auto& m) {
             // In this reply the return code is at 1010 and the ckey list at 1020, ten lower than
             // in the insert replies that leave room for a new id.
             m.set_return_code(1);
             m.add_ckey(3);
             m.add_ckey(-2);
         }),
         "90 3F 02 E2 3F 02 06 03"},
        {"delete-folder reply with a foreign-key violation",
         Build<DeleteFolderReply>([](auto& m) { m.mutable_sql_diag_rec()->set_sqlc(ForeignKeyViolation); }),
         "C2 3E 06 C0 3E 84 C3 82 30"},
        {"open folder key with one empty key", Build<OpenFolderKeyRequest>([](auto& m) { m.add_folder_key(); }),
         "52 00"},
        {"open folder key with three keys, in list order", Build<OpenFolderKeyRequest>([](auto& m) {
             // Field 10 has a one-byte tag, 52, because 10 times 8 plus 2 is 82 and fits in seven
             // bits. The empty keys before and after the filled one show that position in the list
             // survives: neither is dropped nor merged with its neighbour.
             m.add_folder_key();
             m.add_folder_key()->set_folder_key_properties(1);
             m.add_folder_key();
         }),
         "52 00 52 03 80 41 02 52 00"},
        {"audit request size 300", Build<LogEventPrintDocumentRequest>([](auto& m) { m.set_size(300); }),
         "90 3F D8 04"},
        {"audit request with its message and size", Build<LogEventPasteMessageFromClipboardRequest>([](auto& m) {
             // The nested record takes three bytes, C0 3E 02, and the size follows at 1010 in the
             // outer message. Both values are 1 and both come out as 02; the tags and the nesting
             // keep them apart.
             m.mutable_message()->set_message_id(1);
             m.set_size(1);
         }),
         "C2 3E 03 C0 3E 02 90 3F 02"},
        {"open message for a received message",
         Build<OpenMessageRequest>([](auto& m) { m.mutable_message()->set_message_user_is_recipient(true); }),
         "C2 3E 03 A0 47 01"},
    };
    return examples;
}

TEST(ModifyWireForm, ExamplesSerialiseAndParseBack)
{
    for (const WireExample& example : WireExamples()) {
        // ExpectWireForm reports failures at its own lines, so without the trace the output would
        // not say which row was being checked.
        SCOPED_TRACE(example.name);
        // The temporary pointer returned by build() lives until the end of this full expression,
        // so the reference passed on stays valid for the whole call.
        ExpectWireForm(*example.build(), example.hex);
    }
}

// Every request that carries one record holds it at 1000, alone in the
// oneof named after it: present but empty it is C2 3E 00, absent nothing.
TEST(ModifyWireForm, SingleRecordRequestsWriteAnEmptyRecordOnlyWhenPresent)
{
    using namespace zarv::data;
    // The default instances are shared and read-only and belong to the generated code. They serve
    // only as a source of the descriptor and of New(), so the vector holds plain pointers and
    // nothing here frees or changes them.
    const std::vector<const ProtoMessage*> requests = {
        &InsertDictionaryRequest::default_instance(),
        &InsertDocumentKeyRequest::default_instance(),
        &InsertDocumentRequest::default_instance(),
        &InsertDocumentWebpageRequest::default_instance(),
        &InsertFolderKeyRequest::default_instance(),
        &InsertFolderRequest::default_instance(),
        &InsertMessageDocumentRequest::default_instance(),
        &InsertMessageFolderRequest::default_instance(),
        &InsertMessageRequest::default_instance(),
        &InsertMessageUserRequest::default_instance(),
        &InsertUserGroupRequest::default_instance(),
        &InsertUserGroupUserRequest::default_instance(),
        &UpdateDocumentKeyRequest::default_instance(),
        &UpdateDocumentRequest::default_instance(),
        &UpdateDocumentWebpageRequest::default_instance(),
        &UpdateFolderKeyRequest::default_instance(),
        &UpdateFolderRequest::default_instance(),
        &UpdateMessageFolderRequest::default_instance(),
        &UpdateMessageRequest::default_instance(),
        &UpdateMessageUserRequest::default_instance(),
        &UpdateUserGroupRequest::default_instance(),
        &UpdateUserGroupUserRequest::default_instance(),
        &UpdateUserRequest::default_instance(),
        &LogEventCopyDocumentToClipboardRequest::default_instance(),
        &LogEventCopyMessageToClipboardRequest::default_instance(),
        &LogEventExportDocumentToPdfFileRequest::default_instance(),
        &LogEventExportDocumentToTextFileRequest::default_instance(),
        &LogEventExportMessageToPdfFileRequest::default_instance(),
        &LogEventExportMessageToTextFileRequest::default_instance(),
        &LogEventPasteDocumentFromClipboardRequest::default_instance(),
        &LogEventPasteMessageFromClipboardRequest::default_instance(),
        &LogEventPrintDocumentRequest::default_instance(),
        &LogEventPrintMessageRequest::default_instance(),
        &OpenMessageRequest::default_instance(),
    };
    for (const ProtoMessage* prototype : requests) {
        const Descriptor* descriptor = prototype->GetDescriptor();
        SCOPED_TRACE(descriptor->name());
        // The lookup is by number because the field's name differs from request to request while
        // its number does not. A type without field 1000 yields null, and the fatal check then
        // ends the whole test before the pointer is used.
        const FieldDescriptor* record = descriptor->FindFieldByNumber(1000);
        ASSERT_NE(nullptr, record);
        ASSERT_EQ(FieldDescriptor::TYPE_MESSAGE, record->type());
        // The oneof is what gives the record a case that can be read back. It must be checked for
        // null first, since the next two lines read its name and size.
        ASSERT_NE(nullptr, record->containing_oneof());
        // For a record field called `message` the oneof must be `message_enum`. The generated case
        // accessors take their names from it, so a renamed oneof would break callers at compile
        // time.
        EXPECT_EQ(record->name() + "_enum", record->containing_oneof()->name());
        EXPECT_EQ(1, record->containing_oneof()->field_count());

        std::unique_ptr<ProtoMessage> request(prototype->New());
        // A fresh request writes no bytes at all. This also ensures that the bytes expected below
        // come only from the record added next.
        EXPECT_EQ("", testsupport::HexFromBytes(request->SerializeAsString()));
        // Reflection does what the typed mutable accessor would do: it creates the record and
        // selects its oneof member without setting anything inside.
        request->GetReflection()->MutableMessage(request.get(), record);
        ExpectWireForm(*request, "C2 3E 00");
    }
}

// Pairs a reply type with the bytes expected once the same return code and ckey values are put
// into it. Because the values are fixed, differences between rows come from field numbers alone.
struct ReplyShape
{
    const ProtoMessage* prototype;
    // return_code 1 and ckey [1, -1, 2]
    const char* hex;
};

// return_code is implicit (0 is not written, absent reads 0) and ckey is one
// packed length-delimited field of zigzag varints.
TEST(ModifyWireForm, RepliesWriteReturnCodeOnlyWhenNotZeroAndCkeyPacked)
{
    using namespace zarv::data;
    // Both strings carry the same payload: 02 for return code 1, then three packed bytes 02 01 04
    // for 1, -1 and 2. Only the tags differ: 1010 and 1020 here, 1020 and 1030 in the string
    // below.
    const char* const plain = "90 3F 02 E2 3F 03 02 01 04";
    const char* const withNewId = "E0 3F 02 B2 40 03 02 01 04";
    const std::vector<ReplyShape> replies = {
        {&InsertDocumentReply::default_instance(), withNewId},
        {&InsertFolderReply::default_instance(), withNewId},
        {&InsertMessageFolderReply::default_instance(), withNewId},
        {&InsertMessageReply::default_instance(), withNewId},
        {&InsertUserGroupReply::default_instance(), withNewId},
        {&InsertDocumentKeyReply::default_instance(), withNewId},
        {&InsertFolderKeyReply::default_instance(), plain},
        {&InsertMessageDocumentReply::default_instance(), plain},
        {&InsertMessageUserReply::default_instance(), plain},
        {&InsertUserGroupUserReply::default_instance(), plain},
        {&UpdateDocumentKeyReply::default_instance(), plain},
        {&UpdateDocumentReply::default_instance(), plain},
        {&UpdateDocumentWebpageReply::default_instance(), plain},
        {&UpdateFolderKeyReply::default_instance(), plain},
        {&UpdateFolderReply::default_instance(), plain},
        {&UpdateMessageFolderReply::default_instance(), plain},
        {&UpdateMessageReply::default_instance(), plain},
        {&UpdateMessageUserReply::default_instance(), plain},
        {&UpdateUserGroupReply::default_instance(), plain},
        {&UpdateUserGroupUserReply::default_instance(), plain},
        {&UpdateUserReply::default_instance(), plain},
        {&DeleteDocumentKeyReply::default_instance(), plain},
        {&DeleteDocumentReply::default_instance(), plain},
        {&DeleteDocumentWebpageReply::default_instance(), plain},
        {&DeleteFolderReply::default_instance(), plain},
        {&DeleteMessageDocumentReply::default_instance(), plain},
        {&DeleteMessageFolderReply::default_instance(), plain},
        {&DeleteMessageReply::default_instance(), plain},
        {&DeleteMessageUserReply::default_instance(), plain},
        {&DeleteUserGroupReply::default_instance(), plain},
        {&DeleteUserGroupUserReply::default_instance(), plain},
    };
    for (const ReplyShape& shape : replies) {
        const Descriptor* descriptor = shape.prototype->GetDescriptor();
        SCOPED_TRACE(descriptor->name());
        // The fields are looked up by name because the numbers of return_code and ckey depend on
        // the reply. Their numbers are then checked indirectly, through the bytes at the end of
        // the loop.
        const FieldDescriptor* diagnostic = descriptor->FindFieldByName("sql_diag_rec");
        const FieldDescriptor* returnCode = descriptor->FindFieldByName("return_code");
        const FieldDescriptor* ckey = descriptor->FindFieldByName("ckey");
        ASSERT_TRUE(diagnostic && returnCode && ckey);
        EXPECT_EQ(1000, diagnostic->number());
        // A record field tracks its own presence in proto3, so the diagnostic record needs no
        // oneof to be told apart from an absent one.
        EXPECT_EQ(nullptr, diagnostic->containing_oneof());
        EXPECT_EQ(nullptr, returnCode->containing_oneof());

        std::unique_ptr<ProtoMessage> reply(shape.prototype->New());
        const auto* reflection = reply->GetReflection();
        // Setting 0 explicitly must have the same effect as not setting the field, so the empty
        // output below is a real check and not just that of an untouched message.
        reflection->SetInt32(reply.get(), returnCode, 0);
        EXPECT_EQ("", testsupport::HexFromBytes(reply->SerializeAsString()));
        // Parsing clears the message first, and empty input is valid, so the reply is back in its
        // initial state for the second half of the loop.
        ASSERT_TRUE(reply->ParseFromString(""));
        EXPECT_EQ(0, reflection->GetInt32(*reply, returnCode));
        EXPECT_FALSE(reflection->HasField(*reply, diagnostic));

        // From here on the reply holds just these two fields. Anything left over from the steps
        // above would add bytes and fail the comparison.
        reflection->SetInt32(reply.get(), returnCode, 1);
        for (int value : {1, -1, 2}) {
            reflection->AddInt32(reply.get(), ckey, value);
        }
        ExpectWireForm(*reply, shape.hex);
    }
}

TEST(ModifyPresence, NewIdOfInsertReplyIsReadThroughItsCase)
{
    zarv::data::InsertMessageReply reply;
    // The input is field 1010 with value 0, an id that the getter alone could not tell from no id.
    ASSERT_TRUE(reply.ParseFromString(testsupport::BytesFromHex("90 3F 00")));
    EXPECT_EQ(zarv::data::InsertMessageReply::kMessageId, reply.message_id_enum_case());
    // The values of a generated case enum are the field numbers themselves, so code that compares
    // against 1010 depends on the schema keeping that number.
    EXPECT_EQ(1010, reply.message_id_enum_case());
    // The second parse replaces the first result, so the case must fall back to NOT_SET instead of
    // keeping the member chosen before.
    ASSERT_TRUE(reply.ParseFromString(""));
    EXPECT_EQ(zarv::data::InsertMessageReply::MESSAGE_ID_ENUM_NOT_SET, reply.message_id_enum_case());
    EXPECT_EQ(0, reply.message_id());
    // Reading through an absent record is valid: the getter returns the default instance, whose
    // fields are 0.
    EXPECT_EQ(0, reply.sql_diag_rec().sqlc());
}

TEST(ModifyPresence, AuditRequestSizeIsImplicit)
{
    zarv::data::LogEventExportMessageToTextFileRequest request;
    request.mutable_message()->set_message_id(4);
    request.set_size(0);
    // Only the message is written: 4 becomes 08 inside a three-byte record. The size set to 0
    // leaves no bytes, so a receiver cannot tell it from a size never set.
    EXPECT_EQ("C2 3E 03 C0 3E 08", testsupport::HexFromBytes(request.SerializeAsString()));

    zarv::data::LogEventCopyDocumentToClipboardRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(testsupport::BytesFromHex("90 3F D8 04")));
    // D8 04 is 88 plus 4 times 128, which is 600, and zigzag halves it to 300.
    EXPECT_EQ(300, parsed.size());
    EXPECT_FALSE(parsed.has_document());
    EXPECT_EQ(zarv::data::LogEventCopyDocumentToClipboardRequest::DOCUMENT_ENUM_NOT_SET, parsed.document_enum_case());
}

TEST(ModifyPresence, RecipientRowsKeepTheirFieldsWithinTheRequest)
{
    zarv::data::InsertMessageRequest request;
    ASSERT_TRUE(request.ParseFromString(testsupport::BytesFromHex("92 3F 03 C0 48 0E 92 3F 00")));
    // The input starts directly with recipient rows, so the message itself must read as absent.
    // Rows do not make it present.
    EXPECT_FALSE(request.has_message());
    ASSERT_EQ(2, request.message_user_size());
    EXPECT_EQ(7, request.message_user(0).message_user_user_id());
    // The first row has the user id set to 7 while the second is empty. Each row keeps its own
    // case, so an empty row must not take over the value of the row before it.
    EXPECT_EQ(zarv::data::Message::kMessageUserUserId, request.message_user(0).message_user_user_id_enum_case());
    EXPECT_EQ(zarv::data::Message::MESSAGE_USER_USER_ID_ENUM_NOT_SET,
              request.message_user(1).message_user_user_id_enum_case());
}

// A peer's field 1010 in the document-key reply, which the schema skips, is
// kept and written back after the known fields.
TEST(ModifyUnknownFields, SurviveParseAndReserialise)
{
    zarv::data::InsertDocumentKeyReply reply;
    ASSERT_TRUE(reply.ParseFromString(testsupport::BytesFromHex("90 3F 04")));
    // The return code has number 1020 in this reply, so the value at 1010 must not end up in it,
    // even though other replies do use 1010 for their return code.
    EXPECT_EQ(0, reply.return_code());
    EXPECT_EQ("90 3F 04", testsupport::HexFromBytes(reply.SerializeAsString()));

    reply.set_return_code(1);
    // The copy constructor takes the unknown data along. Known fields come first in the output, so
    // E0 3F (1020) stands before 90 3F (1010) although its number is higher.
    zarv::data::InsertDocumentKeyReply copy(reply);
    EXPECT_EQ("E0 3F 02 90 3F 04", testsupport::HexFromBytes(copy.SerializeAsString()));
}

TEST(ModifyUtf8, StringFieldRejectsInvalidUtf8WhileBytesFieldKeepsIt)
{
    zarv::data::DeleteDocumentRequest document;
    // FF cannot occur anywhere in UTF-8, and a proto3 parser refuses a string field that holds it.
    // The whole parse fails, not just this field.
    EXPECT_FALSE(document.ParseFromString(testsupport::BytesFromHex("92 3F 01 FF")));

    zarv::data::DeleteDocumentWebpageRequest webpage;
    ASSERT_TRUE(webpage.ParseFromString(testsupport::BytesFromHex("E2 3F 01 FF")));
    // The same byte in a bytes field passes through unchanged, as a hash may contain arbitrary
    // values.
    EXPECT_EQ(std::string("\xFF"), webpage.document_webpage_url_hash());
}

}  // namespace
