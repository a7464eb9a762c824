/*
 * Checks how the records and the log-on messages turn into bytes and back. One table of factories
 * and expected hex drives two tests, one for writing and one for parsing and writing again, while
 * separate tests look at presence, unknown fields, text encoding and enums. The encoding tests
 * share a log capture that must be alive while a message is parsed or serialised, since protobuf
 * reports bad text through its log handler.
 */
#include "tests/proto/messagefactory.h"
#include "tests/support/hexbytes.h"

#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"
#include "dictionary3.pb.h"
#include "document3.pb.h"
#include "documentkey3.pb.h"
#include "documentkeys3.pb.h"
#include "documents3.pb.h"
#include "documentwebpage3.pb.h"
#include "folderkey3.pb.h"
#include "message3.pb.h"
#include "messagedocument3.pb.h"
#include "messagefolder3.pb.h"
#include "securitydescriptor3.pb.h"
#include "sqldiagrec3.pb.h"
#include "user3.pb.h"
#include "usergroupuser3.pb.h"

#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using google::protobuf::util::MessageDifferencer;
using prototest::Build;
using prototest::Empty;
using prototest::MessageFactory;
using prototest::MessagePtr;

// Couples a message factory with its expected bytes. Both table tests call the factory separately,
// so neither sees an object the other has touched.
struct RecordWireExample
{
    const char* what;
    MessageFactory build;
    const char* bytes;
};

// The table is created on first use and then shared by both tests. Numbers in the records are
// zigzag coded, so 1 is written as 02, and a value set through a oneof is written even when it is
// 0 or empty. Fields without a oneof, such as those of the log-on messages, are left out at their
// default.
const std::vector<RecordWireExample>& RecordWireExamples()
{
    using namespace zarv::data;
    static const std::vector<RecordWireExample> examples = {
        {"nothing set", Empty<Message>(), ""},
        {"message id 0 is present", Build<Message>([](Message& m) { m.set_message_id(0); }), "C0 3E 00"},
        {"message null id", Build<Message>([](Message& m) { m.set_message_id(INT_MIN); }), "C0 3E FF FF FF FF 0F"},
        {"document null id", Build<Document>([](Document& d) { d.set_document_id(INT_MIN); }), "C0 3E FF FF FF FF 0F"},
        {"parent id is the root id", Build<Message>([](Message& m) { m.set_message_parent_id(INT_MIN + 1); }),
         "B0 40 FD FF FF FF 0F"},
        {"active with bit 31 travels negative",
         Build<SecurityDescriptor>([](SecurityDescriptor& s) { s.set_active(static_cast<int>(0x80000001u)); }),
         "C0 3E FD FF FF FF 0F"},
        {"present empty document name", Build<Document>([](Document& d) { d.set_document_name(""); }), "B2 40 00"},
        {"recipient flag false is present", Build<Message>([](Message& m) { m.set_message_user_is_recipient(false); }),
         "A0 47 00"},
        {"addressee field BCC", Build<Message>([](Message& m) { m.set_message_user_field(Message::BCC); }), "E0 49 04"},
        {"addressee field CC", Build<Message>([](Message& m) { m.set_message_user_field(Message::CC); }), "E0 49 02"},
        {"parent relation reply to all",
         Build<Message>([](Message& m) { m.set_message_parent_relation(Message::PARENT_RELATION_REPLY_ALL); }),
         "80 41 04"},
        {"parent relation forward",
         Build<Message>([](Message& m) { m.set_message_parent_relation(Message::PARENT_RELATION_FORWARD); }),
         "80 41 06"},
        {"sender, recipient and recipient flag in number order", Build<Message>([](Message& m) {
             // The setters run in descending field order on purpose of the check: the output must
             // still be 1130, 1135, 1140. The order of calls has no influence on the bytes.
             m.set_message_user_is_recipient(true);
             m.mutable_message_recipient();
             m.mutable_message_sender();
         }),
         "D2 46 00 FA 46 00 A0 47 01"},
        {"present empty user descriptor", Build<User>([](User& u) { u.mutable_user_security_descriptor(); }),
         "92 44 00"},
        {"documents list under the two-byte tag of 1000", Build<Documents>([](Documents& list) {
             // Every element repeats the tag C2 3E with its own length. The same tag inside an
             // element's parent and the C0 3E inside the element both belong to field 1000, told
             // apart by wire type and nesting.
             list.add_document()->set_document_id(1);
             list.add_document()->set_document_id(2);
         }),
         "C2 3E 03 C0 3E 02 C2 3E 03 C0 3E 04"},
        {"empty documents list", Empty<Documents>(), ""},
        {"document keys list under the one-byte tag of 10", Build<DocumentKeys>([](DocumentKeys& list) {
             // Lengths nest from the inside out: the document takes three bytes, C0 3E 02, its tag
             // and length add three more, and so the key that holds it has length 06.
             list.add_document_key()->mutable_document_key_document()->set_document_id(1);
         }),
         "52 06 C2 3E 03 C0 3E 02"},
        {"dictionary word as the client stores it", Build<Dictionary>([](Dictionary& d) {
             d.set_dictionary_user_id(7);
             d.set_dictionary_word("zarv");
             // The two empty strings and the access value 0 are set through oneofs, so they are
             // written as E2 3F 00, B2 40 00 and 80 41 00. Leaving out any of these calls would
             // shorten the record.
             d.set_dictionary_description("");
             d.set_dictionary_definition("");
             d.set_dictionary_access(0);
         }),
         "C0 3E 0E 92 3F 04 7A 61 72 76 E2 3F 00 B2 40 00 80 41 00"},
        {"present empty url hash",
         Build<DocumentWebpage>([](DocumentWebpage& w) { w.set_document_webpage_url_hash(""); }), "E2 3F 00"},
        {"log-on lengths are zero: nothing written", Build<AuthenticateUserRequest>([](AuthenticateUserRequest& r) {
             // These fields have no oneof. An empty cipher text with length 0 therefore serialises
             // to nothing and looks the same as a request never filled in.
             r.set_encrypted_user_name("");
             r.set_encrypted_user_name_len(0);
         }),
         ""},
        {"negative log-on length takes ten bytes",
         Build<AuthenticateUserRequest>([](AuthenticateUserRequest& r) { r.set_encrypted_user_name_len(-1); }),
         "90 3F FF FF FF FF FF FF FF FF FF 01"},
        {"log-on reply with all flags false", Build<AuthenticateUserReply>([](AuthenticateUserReply& r) {
             // False is the default of a flag without presence, so an all-false reply has no bytes
             // and the receiver reads the three flags as false by default.
             r.set_user_name_found(false);
             r.set_user_password_decoded(false);
             r.set_user_session_inserted(false);
         }),
         ""},
        {"log-on reply flags and an empty diagnostic record",
         Build<AuthenticateUserReply>([](AuthenticateUserReply& r) {
             // The record is written because it is present, though empty. Of the flags only the
             // two set to true appear, at 1010 and 1030; the one between them stays out.
             r.mutable_sql_diag_rec();
             r.set_user_name_found(true);
             r.set_user_session_inserted(true);
         }),
         "C2 3E 00 90 3F 01 B0 40 01"},
    };
    return examples;
}

TEST(RecordWire, ByteExamplesSerialiseExactly)
{
    for (const RecordWireExample& example : RecordWireExamples()) {
        // A non-fatal check lets the loop go on, so one run reports every row that differs, each
        // with its description.
        EXPECT_EQ(example.bytes, testsupport::HexFromBytes(example.build()->SerializeAsString())) << example.what;
    }
}

TEST(RecordWire, ByteExamplesParseBackToTheSameRecord)
{
    for (const RecordWireExample& example : RecordWireExamples()) {
        const MessagePtr expected = example.build();
        const MessagePtr parsed(expected->New());
        // Fatal, because comparing a half-parsed message would only add misleading failures. It
        // ends the test, so the rows after it are not checked.
        ASSERT_TRUE(parsed->ParseFromString(testsupport::BytesFromHex(example.bytes))) << example.what;
        // The comparison includes presence: a set oneof member with a zero value differs from an unset one.
        EXPECT_TRUE(MessageDifferencer::Equals(*expected, *parsed)) << example.what;
        // Writing the parsed message again must give the original bytes, which confirms that
        // nothing was lost or added on the round trip.
        EXPECT_EQ(example.bytes, testsupport::HexFromBytes(parsed->SerializeAsString())) << example.what;
    }
}

TEST(RecordWire, LogOnRequestCarriesThreeCipherTextsWithTheirLengths)
{
    // Each cipher text is filled with a different byte. If two fields were swapped the lengths
    // would still match, and only the content would show it.
    const std::string name(256, '\x01');
    const std::string password(256, '\x02');
    const std::string stamp(256, '\x03');
    zarv::data::AuthenticateUserRequest request;
    request.set_encrypted_user_name(name);
    // The length is a plain varint and not zigzag coded: 256 is written as 80 02, where zigzag
    // would give 80 04. It is a field of its own, set by the caller and independent of the length
    // prefix that protobuf adds to the bytes field.
    request.set_encrypted_user_name_len(256);
    request.set_encrypted_user_password(password);
    request.set_encrypted_user_password_len(256);
    request.set_encrypted_client_time_stamp(stamp);
    request.set_encrypted_client_time_stamp_len(256);

    // Text and length fields alternate by number, 1000 to 1050. The bytes 80 02 appear both as the
    // prefix of a cipher text and as the value of its length field, because both are 256.
    const std::string expected =
        testsupport::BytesFromHex("C2 3E 80 02") + name + testsupport::BytesFromHex("90 3F 80 02")
        + testsupport::BytesFromHex("E2 3F 80 02") + password + testsupport::BytesFromHex("B0 40 80 02")
        + testsupport::BytesFromHex("82 41 80 02") + stamp + testsupport::BytesFromHex("D0 41 80 02");
    EXPECT_EQ(testsupport::HexFromBytes(expected), testsupport::HexFromBytes(request.SerializeAsString()));
}

TEST(RecordPresence, ZeroAndEmptyValuesSetThroughTheirOneofsStayPresent)
{
    zarv::data::Message message;
    message.set_message_id(0);
    message.set_message_subject("");
    message.set_message_user_is_recipient(false);
    message.mutable_message_security_descriptor();

    zarv::data::Message parsed;
    // The checks run on a parsed copy, so they show that presence travels in the bytes and is not
    // merely remembered by the object that was filled.
    ASSERT_TRUE(parsed.ParseFromString(message.SerializeAsString()));
    EXPECT_EQ(zarv::data::Message::kMessageId, parsed.message_id_enum_case());
    // The numeric cases pin the field numbers as well: 1000, 1050 and 1140 would change if the
    // schema were renumbered.
    EXPECT_EQ(1000, parsed.message_id_enum_case());
    EXPECT_EQ(1050, parsed.message_subject_enum_case());
    EXPECT_EQ(1140, parsed.message_user_is_recipient_enum_case());
    EXPECT_TRUE(parsed.has_message_security_descriptor());
    EXPECT_EQ(zarv::data::Message::MESSAGE_USER_ID_ENUM_NOT_SET, parsed.message_user_id_enum_case());
    EXPECT_FALSE(parsed.has_message_sender());
}

TEST(RecordPresence, UnsetFieldsReadAsZeroEmptyOrTheDefaultInstance)
{
    zarv::data::DocumentKey key;
    ASSERT_TRUE(key.ParseFromString(""));
    // Zero is the NOT_SET value of a generated case enum, as field numbers start at 1.
    EXPECT_EQ(0, key.document_key_document_enum_case());
    // Comparing addresses shows that reading an absent record returns the shared default instance
    // and creates nothing. Reads can therefore be chained, as in the next line, without a check
    // for presence.
    EXPECT_EQ(&zarv::data::Document::default_instance(), &key.document_key_document());
    EXPECT_EQ(0, key.document_key_security_descriptor().permissions());
    EXPECT_EQ("", key.document_key_document_revision());
    EXPECT_EQ(0, key.document_key_properties());
}

TEST(RecordPresence, ClearingAOneofUnsetsItsMember)
{
    zarv::data::FolderKey key;
    key.mutable_folder_key_folder()->set_folder_id(4);
    key.set_folder_key_properties(1);
    // Clearing by the oneof's name works for both kinds of member: it discards the folder record
    // together with its id 4, and the number next to it.
    key.clear_folder_key_folder_enum();
    key.clear_folder_key_properties_enum();
    EXPECT_FALSE(key.has_folder_key_folder());
    EXPECT_EQ(0, key.folder_key_properties_enum_case());
    EXPECT_TRUE(key.SerializeAsString().empty());
}

TEST(RecordPresence, NestedRecordKeepsItsOwnPresence)
{
    zarv::data::UserGroupUser member;
    // The nested values are chosen at the edges, the smallest int and an empty string, so that
    // presence and not the value decides whether they survive inside the outer record.
    member.mutable_user_group()->set_user_group_group_id(INT_MIN);
    member.mutable_user()->set_user_middle_name("");

    zarv::data::UserGroupUser parsed;
    ASSERT_TRUE(parsed.ParseFromString(member.SerializeAsString()));
    EXPECT_EQ(1000, parsed.user_group().user_group_group_id_enum_case());
    EXPECT_EQ(INT_MIN, parsed.user_group().user_group_group_id());
    // A neighbouring field that was not set must stay unset, so presence is kept for each field
    // and not for the nested record as a whole.
    EXPECT_EQ(0, parsed.user_group().user_group_name_enum_case());
    EXPECT_EQ(1050, parsed.user().user_middle_name_enum_case());
    EXPECT_EQ(0, parsed.user().user_first_name_enum_case());
}

TEST(RecordPresence, BitSetWithBit31ComesBackUnchanged)
{
    // The values all have the top bit set and so are negative as int: 0x80000001 is INT_MIN + 1
    // and 0xFFFF0000 is -65536. Used as bit sets they must come back bit for bit, which zigzag
    // coding guarantees for all 32 bits.
    for (const int value : {INT_MIN, -1, static_cast<int>(0x80000001u), static_cast<int>(0xFFFF0000u)}) {
        zarv::data::SecurityDescriptor descriptor;
        descriptor.set_active(value);
        descriptor.set_permissions(value);
        descriptor.set_audits(value);
        descriptor.set_expiration_action(value);
        zarv::data::SecurityDescriptor parsed;
        ASSERT_TRUE(parsed.ParseFromString(descriptor.SerializeAsString()));
        EXPECT_EQ(value, parsed.active());
        EXPECT_EQ(value, parsed.permissions());
        EXPECT_EQ(value, parsed.audits());
        EXPECT_EQ(value, parsed.expiration_action());
    }
}

TEST(RecordUnknownFields, SurviveParseCopyAndReserialise)
{
    // user_id 5, then field 1130 (unknown to the client) as a varint and field 5000 as text.
    const std::string received = testsupport::BytesFromHex("C0 3E 0A D0 46 2A C2 B8 02 02 6F 6B");
    zarv::data::User user;
    ASSERT_TRUE(user.ParseFromString(received));
    EXPECT_EQ(5, user.user_id());
    // Byte equality covers the unknown fields too: D0 46 2A is 1130 with the raw varint 42, and C2
    // B8 02 is the three-byte tag of 5000, followed by length 2 and the text.
    EXPECT_EQ(testsupport::HexFromBytes(received), testsupport::HexFromBytes(user.SerializeAsString()));

    // Copy construction and CopyFrom are separate paths in the generated code, so each is checked
    // for carrying the unknown data along.
    const zarv::data::User copied(user);
    EXPECT_EQ(testsupport::HexFromBytes(received), testsupport::HexFromBytes(copied.SerializeAsString()));
    zarv::data::User assigned;
    assigned.CopyFrom(user);
    EXPECT_EQ(testsupport::HexFromBytes(received), testsupport::HexFromBytes(assigned.SerializeAsString()));

    // Known fields are written first, the unknown ones after them.
    user.set_user_message_folder_id(1);
    // The new field is number 1120 (80 46) with 1 written as 02. It lands between the known user
    // id and the unknown data, which is otherwise unchanged.
    EXPECT_EQ("C0 3E 0A 80 46 02 D0 46 2A C2 B8 02 02 6F 6B", testsupport::HexFromBytes(user.SerializeAsString()));
}

TEST(RecordUnknownFields, OneListParsedAsTheOtherKeepsItsElementsUnrecognised)
{
    zarv::data::DocumentKeys keys;
    keys.add_document_key()->set_document_key_description("k");
    zarv::data::Documents documents;
    documents.add_document()->set_document_name("d");

    // The lists use different numbers, 10 for keys and 1000 for documents. Neither type knows the
    // other's field, so parsing succeeds with an empty list and keeps the elements as unknown
    // data. A successful parse is thus no proof that the right list type arrived.
    zarv::data::Documents keysAsDocuments;
    ASSERT_TRUE(keysAsDocuments.ParseFromString(keys.SerializeAsString()));
    EXPECT_EQ(0, keysAsDocuments.document_size());
    EXPECT_EQ(keys.SerializeAsString(), keysAsDocuments.SerializeAsString());

    zarv::data::DocumentKeys documentsAsKeys;
    ASSERT_TRUE(documentsAsKeys.ParseFromString(documents.SerializeAsString()));
    EXPECT_EQ(0, documentsAsKeys.document_key_size());
    EXPECT_EQ(documents.SerializeAsString(), documentsAsKeys.SerializeAsString());
}

// Redirects protobuf's log to a string for as long as an instance lives, then puts the earlier
// handler back. Handler and buffer are process-wide, so instances should follow one another and
// not overlap: a second one would empty the lines of the first.
class ProtobufLogCapture
{
public:
    ProtobufLogCapture()
        : m_previous(google::protobuf::SetLogHandler(&Record))
    {
        // The buffer outlives each instance, so it is emptied here. Otherwise a message from an
        // earlier capture could satisfy a later search.
        lines().clear();
    }
    ~ProtobufLogCapture() { google::protobuf::SetLogHandler(m_previous); }
    // A copy would restore the handler a second time when destroyed, possibly while another
    // capture is active.
    ProtobufLogCapture(const ProtobufLogCapture&) = delete;
    ProtobufLogCapture& operator=(const ProtobufLogCapture&) = delete;

    // The buffer is static because the log handler is a plain function pointer and gets no object
    // to write to. The text stays readable after an instance ends, until the next one begins.
    static std::string& lines()
    {
        static std::string captured;
        return captured;
    }

private:
    // The parameters must match protobuf's handler type. Level, file and line are dropped, and
    // each message ends with a newline so that several can be told apart in a failure report.
    static void Record(google::protobuf::LogLevel, const char*, int, const std::string& message)
    {
        lines() += message + "\n";
    }

    // SetLogHandler returns the handler it replaces, and the destructor needs it to undo the
    // change.
    google::protobuf::LogHandler* m_previous;
};

// One input for one field: an empty message to parse into, the bytes, and whether parsing should
// succeed. The invalid samples are FF, which UTF-8 never uses, and C3 28, where the lead byte C3
// lacks a continuation byte. C3 A9 is a valid pair.
struct Utf8Case
{
    const char* what;
    MessageFactory empty;
    const char* bytes;
    bool parses;
};

TEST(RecordUtf8, StringFieldsRejectInvalidUtf8AndBytesFieldsDoNot)
{
    using namespace zarv::data;
    // E2 3F is field 1020 length-delimited: a string in User, a bytes field in the log-on request.
    const std::vector<Utf8Case> cases = {
        {"User.user_name", Empty<User>(), "E2 3F 01 FF", false},
        {"AuthenticateUserRequest.encrypted_user_password", Empty<AuthenticateUserRequest>(), "E2 3F 01 FF", true},
        {"AuthenticateUserReply.encrypted_user_name", Empty<AuthenticateUserReply>(), "A2 47 02 C3 28", true},
        {"DocumentWebpage.document_webpage_url_hash", Empty<DocumentWebpage>(), "E2 3F 01 FF", true},
        {"DocumentWebpage.document_webpage_url", Empty<DocumentWebpage>(), "92 3F 01 FF", false},
        {"Message.message_subject", Empty<Message>(), "D2 41 02 C3 28", false},
        {"User inside DocumentKey.document_key_user", Empty<DocumentKey>(), "92 3F 04 E2 3F 01 FF", false},
        {"valid two-byte character in User.user_name", Empty<User>(), "E2 3F 02 C3 A9", true},
    };
    for (const Utf8Case& example : cases) {
        // A refused string also logs an error. Capturing it keeps the test output free of expected
        // errors, and the scope of one loop pass restores the handler each time.
        ProtobufLogCapture quiet;
        // The nested case shows that bad text in an inner record makes the outer parse fail as
        // well.
        EXPECT_EQ(example.parses, example.empty()->ParseFromString(testsupport::BytesFromHex(example.bytes)))
            << example.what;
    }
}

struct NamedStringField
{
    // Package, message and field joined by dots, spelled as protobuf prints it, because the log
    // text is searched for it.
    const char* fullName;
    MessageFactory build;
};

TEST(RecordUtf8, InvalidStringIsStillWrittenAndLoggedUnderTheFieldsFullName)
{
    using namespace zarv::data;
    // The lambdas below capture this string by reference, and Build copies the lambda but not the
    // string. It must therefore stay alive until the last factory has run.
    const std::string invalid = "\xFF";
    const std::vector<NamedStringField> fields = {
        {"zarv.data.SQLDiagRec.sqls", Build<SQLDiagRec>([&](SQLDiagRec& r) { r.set_sqls(invalid); })},
        {"zarv.data.SQLDiagRec.sqlm", Build<SQLDiagRec>([&](SQLDiagRec& r) { r.set_sqlm(invalid); })},
        {"zarv.data.SecurityDescriptor.active_region",
         Build<SecurityDescriptor>([&](SecurityDescriptor& s) { s.set_active_region(invalid); })},
        {"zarv.data.User.user_name", Build<User>([&](User& u) { u.set_user_name(invalid); })},
        {"zarv.data.Document.document_name", Build<Document>([&](Document& d) { d.set_document_name(invalid); })},
        {"zarv.data.DocumentKey.document_key_description",
         Build<DocumentKey>([&](DocumentKey& k) { k.set_document_key_description(invalid); })},
        {"zarv.data.Dictionary.dictionary_word",
         Build<Dictionary>([&](Dictionary& d) { d.set_dictionary_word(invalid); })},
        {"zarv.data.Message.message_subject", Build<Message>([&](Message& m) { m.set_message_subject(invalid); })},
        {"zarv.data.MessageFolder.message_folder_name",
         Build<MessageFolder>([&](MessageFolder& f) { f.set_message_folder_name(invalid); })},
        {"zarv.data.MessageDocument.message_document_creation_date",
         Build<MessageDocument>([&](MessageDocument& d) { d.set_message_document_creation_date(invalid); })},
    };
    for (const NamedStringField& field : fields) {
        // Has to exist before serialising, since the message is logged during that call. A new
        // capture per field starts empty, so a match can only come from the field at hand.
        ProtobufLogCapture capture;
        std::string written;
        // Writing is more lenient than parsing: invalid text is logged, yet the call succeeds and
        // the byte is in the output. A receiver that parses it as a proto3 string will refuse it.
        EXPECT_TRUE(field.build()->SerializeToString(&written)) << field.fullName;
        EXPECT_NE(std::string::npos, written.find(invalid)) << field.fullName;
        // The quotes are part of the search, so a longer field name that merely begins with this
        // one does not count as a match.
        EXPECT_NE(std::string::npos, ProtobufLogCapture::lines().find(std::string("'") + field.fullName + "'"))
            << field.fullName << ": " << ProtobufLogCapture::lines();
    }
}

TEST(RecordEnums, MessageNestsTheRelationAndAddresseeFieldEnums)
{
    using zarv::data::Message;
    EXPECT_TRUE(zarv::data::Message_rfield_IsValid(Message::PARENT_RELATION_NONE));
    // The wire examples give the scale: forward travels as 06, which is 3 after zigzag, and reply
    // to all as 04, which is 2. The value 4 is therefore outside the enum, not another name for
    // reply to all.
    EXPECT_TRUE(zarv::data::Message_rfield_IsValid(3));
    EXPECT_FALSE(zarv::data::Message_rfield_IsValid(4));
    EXPECT_FALSE(zarv::data::Message_rfield_IsValid(-1));
    EXPECT_TRUE(zarv::data::Message_ufield_IsValid(Message::BCC));
    EXPECT_FALSE(zarv::data::Message_ufield_IsValid(3));
    // Descriptors are unique objects, so comparing pointers is enough. The indexes follow the
    // order of declaration in the schema, and moving one enum before the other would break these
    // lines.
    EXPECT_EQ(Message::descriptor()->enum_type(0), zarv::data::Message_rfield_descriptor());
    EXPECT_EQ(Message::descriptor()->enum_type(1), zarv::data::Message_ufield_descriptor());
}

}  // namespace
