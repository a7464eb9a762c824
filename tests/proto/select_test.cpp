/*
 * Pins the wire format of the Select requests and replies by checking the generated protobuf
 * classes against hand-written hex. Table rows pair a factory, which builds a message, with the
 * bytes expected for it; parameterised suites serialise the built message, parse the bytes back
 * through Parse and compare both ways. Further tests walk descriptors by reflection to check field
 * numbers, types and presence across several requests at once. Messages are built anew for each
 * check, so the tests share only constant tables and can run in any order.
 */
#include "tests/proto/messagefactory.h"
#include "tests/support/hexbytes.h"

#include "selectdictionaryrequest3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectdocumentwebpagerequest3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectgrouprequest3.pb.h"
#include "selectmessagefolderreply3.pb.h"
#include "selectmessagefolderrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "selectusergroupuserrequest3.pb.h"
#include "selectuserrequest3.pb.h"

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using google::protobuf::FieldDescriptor;
using prototest::Build;
using prototest::Empty;
using prototest::MessageFactory;
using prototest::MessagePtr;

// Parses the bytes into a fresh message of the prototype's type.
MessagePtr Parse(const google::protobuf::Message& prototype, const std::string& bytes)
{
    // New() gives an empty message of the prototype's dynamic type, so callers work through the
    // base class without naming the generated one. The prototype lends only its type; its field
    // values are not carried over.
    MessagePtr parsed(prototype.New());
    // This is false for malformed bytes and also for a proto3 string field that is not UTF-8.
    // Callers see both as null, so they must test the result before using it.
    if (!parsed->ParseFromString(bytes)) {
        return nullptr;
    }
    return parsed;
}

// The number of the member that is set in the named oneof, 0 when none.
int OneofCase(const google::protobuf::Message& message, const std::string& oneof)
{
    const auto* descriptor = message.GetDescriptor()->FindOneofByName(oneof);
    // A misspelt oneof name records a failure and gives -1, which matches neither a field number
    // nor the 0 of an unset oneof. The ASSERT macros cannot be used here because they return
    // without a value.
    if (descriptor == nullptr) {
        ADD_FAILURE() << message.GetTypeName() << " has no oneof " << oneof;
        return -1;
    }
    const auto* member = message.GetReflection()->GetOneofFieldDescriptor(message, descriptor);
    return member == nullptr ? 0 : member->number();
}

// Every table row has a name: it names the test and is what a failure prints.
struct ExampleName
{
    // A template, so that one functor serves the three row types; it asks only for a name member.
    // GoogleTest accepts letters, digits and underscores in such names and wants them unique
    // within a suite, so a new row must keep to that.
    template <typename Example>
    std::string operator()(const testing::TestParamInfo<Example>& info) const
    {
        return info.param.name;
    }
};

// One message and its full serialised form. The two tests of SelectWireExample use the row in
// opposite directions: from build to wire, and from wire back to the fields of build.
struct SelectExample
{
    const char* name;
    MessageFactory build;
    const char* wire;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type. Without it a failure would dump the raw bytes of the struct.
void PrintTo(const SelectExample& example, std::ostream* out)
{
    *out << example.name;
}

class SelectWireExample : public testing::TestWithParam<SelectExample>
{};

// The whole string is compared, so the hex of a row must list its fields by rising number,
// whatever order its setters ran in.
TEST_P(SelectWireExample, SerialisesToTheExactBytes)
{
    const MessagePtr built = GetParam().build();
    std::string serialised;
    ASSERT_TRUE(built->SerializeToString(&serialised));
    EXPECT_EQ(testsupport::BytesFromHex(GetParam().wire), serialised);
}

TEST_P(SelectWireExample, ParsesBackToTheSameFieldsAndCases)
{
    const MessagePtr built = GetParam().build();
    const std::string bytes = testsupport::BytesFromHex(GetParam().wire);
    const MessagePtr parsed = Parse(*built, bytes);
    ASSERT_NE(nullptr, parsed);
    // Equals also compares presence: a oneof member set to 0 differs from one that is not set. A
    // row such as DocumentFolderIdZero would fail here if parsing lost that difference, though
    // both sides read 0.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*built, *parsed))
        << "built: " << built->ShortDebugString() << "\nparsed: " << parsed->ShortDebugString();
    EXPECT_EQ(bytes, parsed->SerializeAsString());
}

using zarv::data::SelectDocumentKeyRequest;
using zarv::data::SelectDocumentReply;
using zarv::data::SelectDocumentRequest;
using zarv::data::SelectDocumentWebpageRequest;
using zarv::data::SelectFolderKeyRequest;
using zarv::data::SelectFolderReply;
using zarv::data::SelectFolderRequest;
using zarv::data::SelectGroupKeyRequest;
using zarv::data::SelectMessageFolderReply;
using zarv::data::SelectMessageFolderRequest;
using zarv::data::SelectMessageReply;
using zarv::data::SelectMessageRequest;
using zarv::data::SelectMessageUserReply;
using zarv::data::SelectMessageUserRequest;
using zarv::data::SelectUserGroupRequest;
using zarv::data::SelectUserGroupUserRequest;
using zarv::data::SelectUserRequest;

// A tag is the field number times 8 plus the wire type, sent as a varint with the low seven bits
// first. A0 42 is 0x20 + 0x42 * 128 = 8480 = 1060 * 8 + 0, so field 1060 as a varint. Ids are
// zigzag coded: 3 becomes 06, -1 becomes 01, and INT_MIN + 1 becomes 4294967293, or FD FF FF FF
// 0F. Rows that set 0 or false and still expect bytes cover fields with explicit presence, where
// the default value is sent once it has been set.
const SelectExample SelectExamples[] = {
    {"DocumentEmpty", Empty<SelectDocumentRequest>(), ""},
    {"DocumentLogicalAndIsExplicit",
     Build<SelectDocumentRequest>([](auto& r) { r.set_logical_operator(SelectDocumentRequest::LOGICAL_AND); }),
     "A0 42 00"},
    {"DocumentSearchSubfoldersFalse", Build<SelectDocumentRequest>([](auto& r) { r.set_search_subfolders(false); }),
     "F0 42 00"},
    {"DocumentFolderIdZero", Build<SelectDocumentRequest>([](auto& r) { r.set_document_folder_id(0); }), "E0 3F 00"},
    {"DocumentRootId", Build<SelectDocumentRequest>([](auto& r) { r.set_document_id(INT_MIN + 1); }),
     "C0 3E FD FF FF FF 0F"},
    {"DocumentExcludedIdsPacked", Build<SelectDocumentRequest>([](auto& r) {
         // Repeated numbers are packed under one tag. The zigzag values are 02, 01 and FF FF FF FF
         // 0F, which is 1 + 1 + 5 = 7 bytes and explains the length 07.
         r.add_exclude_document_id(1);
         r.add_exclude_document_id(-1);
         r.add_exclude_document_id(INT_MIN);
     }),
     "C2 43 07 02 01 FF FF FF FF 0F"},
    {"DocumentRevisionSpan", Build<SelectDocumentRequest>([](auto& r) {
         r.set_document_id(2);
         // Touching the mutable accessor is enough to make the submessage present. It is then sent
         // with length 0, as 82 41 00 for field 1040.
         r.mutable_sys_period();
         r.set_select_deleted_documents(true);
     }),
     "C0 3E 04 82 41 00 D0 41 01"},
    {"DocumentCriteriaInOrder", Build<SelectDocumentRequest>([](auto& r) {
         // Strings are never packed, so both name patterns repeat the tag B2 45 (field 1110) and
         // keep the order in which they were added. The body criterion follows as field 1250.
         r.add_document_name_like("a");
         r.add_document_name_like("b");
         r.add_document_body_contains("c");
     }),
     "B2 45 01 61 B2 45 01 62 92 4E 01 63"},
    {"DocumentKeyIdAndName", Build<SelectDocumentKeyRequest>([](auto& r) {
         r.set_document_key_document_id(3);
         r.set_document_key_document_name("Plan");
     }),
     "C0 3E 06 D2 41 04 50 6C 61 6E"},
    {"DocumentKeyFirstCriterion", Build<SelectDocumentKeyRequest>([](auto& r) { r.add_document_name_equal("x"); }),
     "C2 43 01 78"},
    {"DocumentReplyCkeyPacked", Build<SelectDocumentReply>([](auto& r) {
         // The empty diagnostic still takes C2 3E 00 at field 1000, while the three keys share one
         // tag at field 1020 with the zigzag values 02 04 06.
         r.mutable_sql_diag_rec();
         r.add_ckey(1);
         r.add_ckey(2);
         r.add_ckey(3);
     }),
     "C2 3E 00 E2 3F 03 02 04 06"},
    {"FolderKeyEmptyName", Build<SelectFolderKeyRequest>([](auto& r) { r.set_folder_key_folder_name(""); }),
     "82 41 00"},
    {"FolderParentIdZero", Build<SelectFolderRequest>([](auto& r) { r.set_folder_parent_id(0); }), "E0 3F 00"},
    {"FolderReplyWithoutCkey", Build<SelectFolderReply>([](auto& r) {
         // An empty repeated element is still written, as 92 3F 00, so the number of folders
         // survives. A repeated field without elements, here ckey, leaves no trace.
         r.mutable_sql_diag_rec();
         r.add_folder();
     }),
     "C2 3E 00 92 3F 00"},
    {"GroupKeyExcludeGuest", Build<SelectGroupKeyRequest>([](auto& r) { r.set_exclude_guest_user_id(true); }),
     "A0 42 01"},
    {"WebpageUrlHashAfterGap", Build<SelectDocumentWebpageRequest>([](auto& r) {
         // The hash is a bytes field, so FF passes although it can never occur in UTF-8. The
         // numbers go from 1000 straight to 1020.
         r.set_document_webpage_document_id(1);
         r.set_document_webpage_url_hash(std::string("\x01\xFF", 2));
     }),
     "C0 3E 02 E2 3F 02 01 FF"},
    {"MessageUserId", Build<SelectMessageRequest>([](auto& r) { r.set_message_user_id(5); }), "E0 3F 0A"},
    {"MessageChainIdZero", Build<SelectMessageRequest>([](auto& r) { r.set_message_chain_id(0); }), "D0 41 00"},
    {"MessageLogicalOr",
     Build<SelectMessageRequest>([](auto& r) { r.set_logical_operator(SelectMessageRequest::LOGICAL_OR); }),
     "F0 42 01"},
    {"MessageFromEqual", Build<SelectMessageRequest>([](auto& r) { r.add_message_from_equal("z"); }), "C2 43 01 7A"},
    {"MessageReplyStartsAt1010", Build<SelectMessageReply>([](auto& r) {
         // In this reply the diagnostic has number 1010 and the messages 1020.
         // SelectMessageUserReply uses 1000 and 1010 for the same two, so bytes of one reply must
         // not be read as the other.
         r.mutable_sql_diag_rec();
         r.add_message();
     }),
     "92 3F 00 E2 3F 00"},
    {"MessageUserLogicalOr",
     Build<SelectMessageUserRequest>([](auto& r) { r.set_logical_operator(SelectMessageUserRequest::LOGICAL_OR); }),
     "80 41 01"},
    {"MessageUserFromEqual", Build<SelectMessageUserRequest>([](auto& r) { r.add_message_from_equal("z"); }),
     "E2 44 01 7A"},
    {"MessageUserReply", Build<SelectMessageUserReply>([](auto& r) {
         r.mutable_sql_diag_rec();
         r.add_message();
     }),
     "C2 3E 00 92 3F 00"},
    {"UserGroupId", Build<SelectUserRequest>([](auto& r) { r.set_user_group_id(7); }), "90 3F 0E"},
    {"UserGroupIdNull", Build<SelectUserRequest>([](auto& r) { r.set_user_group_id(INT_MIN); }),
     "90 3F FF FF FF FF 0F"},
    {"UserExcludedIds", Build<SelectUserRequest>([](auto& r) {
         // The id 64 becomes 128 in zigzag form and needs two bytes, 80 01. With 0E for 7 the
         // packed list is therefore 3 bytes long for two ids.
         r.set_user_group_id(7);
         r.add_exclude_user_id(7);
         r.add_exclude_user_id(64);
     }),
     "90 3F 0E D2 41 03 0E 80 01"},
    {"UserGroupUserExcludeSession",
     Build<SelectUserGroupUserRequest>([](auto& r) { r.set_exclude_session_user_id(true); }), "B0 40 01"},
    {"MessageFolderOwnerAndParent", Build<SelectMessageFolderRequest>([](auto& r) {
         r.set_message_folder_user_id(12);
         r.set_message_folder_parent_id(40);
     }),
     "E0 3F 18 B0 40 50"},
    {"MessageFolderReplyEmptyDiagnostic", Build<SelectMessageFolderReply>([](auto& r) { r.mutable_sql_diag_rec(); }),
     "92 3F 00"},
};

INSTANTIATE_TEST_SUITE_P(Select, SelectWireExample, testing::ValuesIn(SelectExamples), ExampleName());

// A oneof with two of its members. The factory sets both in turn, lastAlone is what is left to
// serialise, and bothOnWire holds the two members one after the other, as a sender that merged
// messages could produce them.
struct SharedOneofExample
{
    const char* name;
    const char* oneof;
    MessageFactory setFirstThenLast;
    // Field number of the member set last. Generated case enumerators have the same value as the
    // field number, so it also matches the generated case accessor.
    int lastNumber;
    const char* lastAlone;
    const char* bothOnWire;
};

void PrintTo(const SharedOneofExample& example, std::ostream* out)
{
    *out << example.name;
}

class SharedOneof : public testing::TestWithParam<SharedOneofExample>
{};

// The setters run on one message, so the second must clear the first. Checking the bytes as well
// as the case shows that no remnant of the first member is sent.
TEST_P(SharedOneof, SettingAMemberDropsTheOtherFromMessageAndWire)
{
    const MessagePtr message = GetParam().setFirstThenLast();
    EXPECT_EQ(GetParam().lastNumber, OneofCase(*message, GetParam().oneof));
    EXPECT_EQ(testsupport::BytesFromHex(GetParam().lastAlone), message->SerializeAsString());
}

TEST_P(SharedOneof, ParsingTwoMembersKeepsTheLastOnTheWire)
{
    // Built only to tell Parse which type to create; the values inside play no part in the result.
    const MessagePtr prototype = GetParam().setFirstThenLast();
    const MessagePtr parsed = Parse(*prototype, testsupport::BytesFromHex(GetParam().bothOnWire));
    ASSERT_NE(nullptr, parsed);
    EXPECT_EQ(GetParam().lastNumber, OneofCase(*parsed, GetParam().oneof));
    EXPECT_EQ(testsupport::BytesFromHex(GetParam().lastAlone), parsed->SerializeAsString());
}

// Some oneofs appear in both directions, so that the outcome cannot come from one member having
// the higher or lower number.
const SharedOneofExample SharedOneofExamples[] = {
    {"DocumentUserOverDocument", "id_enum", Build<SelectDocumentRequest>([](auto& r) {
         r.set_document_id(4);
         r.set_document_user_id(9);
     }),
     1010, "90 3F 12", "C0 3E 08 90 3F 12"},
    {"DocumentOverFolder", "id_enum", Build<SelectDocumentRequest>([](auto& r) {
         // Here the higher number 1020 comes first on the wire and 1000 second, yet 1000 wins:
         // position in the bytes decides, not the field number.
         r.set_document_folder_id(4);
         r.set_document_id(9);
     }),
     1000, "C0 3E 12", "E0 3F 08 C0 3E 12"},
    {"FolderOverParent", "id_folder_id_parent_id_enum", Build<SelectFolderRequest>([](auto& r) {
         // The parent id 0 is a real member and travels as E0 3F 00. The folder id after it still
         // replaces it, giving 90 3F 12, where 12 is hex for 18, the zigzag form of 9.
         r.set_folder_parent_id(0);
         r.set_folder_id(9);
     }),
     1010, "90 3F 12", "E0 3F 00 90 3F 12"},
    {"UserOverGroup", "id_enum", Build<SelectUserRequest>([](auto& r) {
         r.set_user_group_id(7);
         r.set_user_id(9);
     }),
     1000, "C0 3E 12", "90 3F 0E C0 3E 12"},
    {"GroupOverUser", "id_enum", Build<SelectUserRequest>([](auto& r) {
         r.set_user_id(9);
         r.set_user_group_id(7);
     }),
     1010, "90 3F 0E", "C0 3E 12 90 3F 0E"},
    {"UserGroupOwnerOverGroup", "id_enum", Build<SelectUserGroupRequest>([](auto& r) {
         r.set_user_group_group_id(4);
         r.set_user_group_user_id(9);
     }),
     1010, "90 3F 12", "C0 3E 08 90 3F 12"},
    {"UserGroupGroupOverOwner", "id_enum", Build<SelectUserGroupRequest>([](auto& r) {
         r.set_user_group_user_id(9);
         r.set_user_group_group_id(4);
     }),
     1000, "C0 3E 08", "90 3F 12 C0 3E 08"},
};

INSTANTIATE_TEST_SUITE_P(Select, SharedOneof, testing::ValuesIn(SharedOneofExamples), ExampleName());

TEST(SelectDocumentRequest, IdEnumNamesTheLastMemberSet)
{
    SelectDocumentRequest request;
    request.set_document_id(4);
    request.set_document_user_id(9);
    EXPECT_EQ(1010, request.id_enum_case());
    // A member that lost its place is not present, and its getter falls back to the default 0.
    // Code that reads an id must therefore look at the case first, or it would take 0 for a value.
    EXPECT_FALSE(request.has_document_id());
    EXPECT_EQ(0, request.document_id());
    EXPECT_EQ(9, request.document_user_id());
    request.clear_id_enum();
    EXPECT_EQ(SelectDocumentRequest::ID_ENUM_NOT_SET, request.id_enum_case());
}

// Checks that an empty name differs from no name. The id set beside it stays untouched throughout,
// which shows that the two fields belong to different oneofs.
TEST(SelectFolderKeyRequest, EmptyFolderNameIsPresent)
{
    SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(3);
    EXPECT_EQ(testsupport::BytesFromHex("C0 3E 06"), request.SerializeAsString());

    request.set_folder_key_folder_name("");
    SelectFolderKeyRequest parsed;
    ASSERT_TRUE(parsed.ParseFromString(request.SerializeAsString()));
    EXPECT_TRUE(parsed.has_folder_key_folder_name());
    EXPECT_EQ("", parsed.folder_key_folder_name());

    // Clearing is the only step that takes the name off the wire again; the bytes return to C0 3E
    // 06, which is field 1000 with 3 in zigzag form.
    parsed.clear_folder_key_folder_name();
    EXPECT_FALSE(parsed.has_folder_key_folder_name());
    EXPECT_EQ(testsupport::BytesFromHex("C0 3E 06"), parsed.SerializeAsString());
}

// One request with a logical_operator field. The tag is kept as hex so that a test can append a
// number of its own choice, and isValid is the generated check for the enum of that request.
struct OperatorField
{
    const char* name;
    MessageFactory make;
    const char* tag;
    std::function<bool(int)> isValid;
};

const OperatorField OperatorFields[] = {
    {"SelectDocumentRequest", Empty<SelectDocumentRequest>(), "A0 42",
     zarv::data::SelectDocumentRequest_operator_IsValid},
    {"SelectDocumentKeyRequest", Empty<SelectDocumentKeyRequest>(), "A0 42",
     zarv::data::SelectDocumentKeyRequest_operator_IsValid},
    {"SelectMessageRequest", Empty<SelectMessageRequest>(), "F0 42", zarv::data::SelectMessageRequest_operator_IsValid},
    {"SelectMessageUserRequest", Empty<SelectMessageUserRequest>(), "80 41",
     zarv::data::SelectMessageUserRequest_operator_IsValid},
};

// The values 2 and -1 lie just outside the declared range on either side. The next test shows that
// parsing does not apply this check, so a receiver has to call it itself.
TEST(SelectLogicalOperator, IsValidAcceptsOnlyTheTwoDeclaredValues)
{
    for (const auto& field : OperatorFields) {
        SCOPED_TRACE(field.name);
        EXPECT_TRUE(field.isValid(0));
        EXPECT_TRUE(field.isValid(1));
        EXPECT_FALSE(field.isValid(2));
        EXPECT_FALSE(field.isValid(-1));
    }
}

// Proto3 enums are open: a number without a name is stored in the field instead of being rejected
// or moved to the unknown fields. The two loops give 4 * 2 = 8 cases.
TEST(SelectLogicalOperator, OpenEnumKeepsAnUndeclaredNumber)
{
    // An enum travels as a plain varint: -1 takes ten bytes.
    const struct
    {
        int value;
        const char* varint;
    } undeclared[] = {{2, "02"}, {-1, "FF FF FF FF FF FF FF FF FF 01"}};

    for (const auto& field : OperatorFields) {
        for (const auto& number : undeclared) {
            SCOPED_TRACE(std::string(field.name) + " " + std::to_string(number.value));
            // For SelectDocumentRequest and 2 this yields A0 42 02. The tag differs between
            // requests, so bytes taken from one would land in another field of the next.
            const std::string bytes = testsupport::BytesFromHex(std::string(field.tag) + " " + number.varint);
            const MessagePtr prototype = field.make();
            const MessagePtr parsed = Parse(*prototype, bytes);
            ASSERT_NE(nullptr, parsed);
            const auto* logicalOperator = parsed->GetDescriptor()->FindFieldByName("logical_operator");
            ASSERT_NE(nullptr, logicalOperator);
            EXPECT_EQ(logicalOperator->number(), OneofCase(*parsed, "logical_operator_enum"));
            // GetEnumValue returns the plain number, so it works for values that have no
            // descriptor.
            EXPECT_EQ(number.value, parsed->GetReflection()->GetEnumValue(*parsed, logicalOperator));
            EXPECT_EQ(bytes, parsed->SerializeAsString());
        }
    }
}

// These flags have implicit presence: false cannot be told from not set and costs no bytes. This
// is the opposite of search_subfolders, whose false is sent as F0 42 00.
TEST(SelectExclusionFlags, AreWrittenOnlyWhenTrue)
{
    const std::vector<std::string> userFlags = {"exclude_session_user_id", "exclude_root_user_id",
                                                "exclude_administrator_user_id", "exclude_guest_user_id"};
    const struct
    {
        MessageFactory make;
        std::vector<std::string> flags;
    } requests[] = {
        {Empty<zarv::data::SelectGroupRequest>(),
         {"exclude_root_group_id", "exclude_administrator_group_id", "exclude_guest_group_id",
          "exclude_user_group_id"}},
        {Empty<SelectGroupKeyRequest>(), userFlags},
        {Empty<SelectMessageUserRequest>(), userFlags},
        {Empty<SelectUserGroupUserRequest>(), userFlags},
        {Empty<SelectUserRequest>(), {"do_not_exclude_administrator_user_id", "do_not_exclude_session_user_id"}},
    };

    for (const auto& request : requests) {
        for (const auto& flag : request.flags) {
            // A new message for each flag keeps the emptiness check below honest, as a flag left
            // true by an earlier round would add bytes. It is made before the trace because the
            // trace needs its type name.
            const MessagePtr message = request.make();
            SCOPED_TRACE(message->GetTypeName() + "." + flag);
            const auto* field = message->GetDescriptor()->FindFieldByName(flag);
            ASSERT_NE(nullptr, field);
            EXPECT_EQ(FieldDescriptor::TYPE_BOOL, field->type());
            EXPECT_FALSE(field->has_presence());

            message->GetReflection()->SetBool(message.get(), field, false);
            EXPECT_TRUE(message->SerializeAsString().empty());

            message->GetReflection()->SetBool(message.get(), field, true);
            const MessagePtr parsed = Parse(*message, message->SerializeAsString());
            ASSERT_NE(nullptr, parsed);
            EXPECT_TRUE(parsed->GetReflection()->GetBool(*parsed, field));
        }
    }
}

// The criteria fields of the two requests of one kind carry the same names
// at a fixed distance.
void ExpectCriteria(const google::protobuf::Descriptor& first,
                    int firstNumber,
                    const google::protobuf::Descriptor& second,
                    int secondNumber,
                    const std::vector<std::string>& names)
{
    // Names are matched by position: entry i must have the first number plus 10 * i in both
    // descriptors. The order of the list is therefore part of the check.
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (const auto& [descriptor, number] :
             {std::make_pair(&first, firstNumber), std::make_pair(&second, secondNumber)}) {
            SCOPED_TRACE(descriptor->name() + "." + names[i]);
            const auto* field = descriptor->FindFieldByName(names[i]);
            // In a helper this leaves only the helper, and the calling test goes on. It also
            // guards the two lookups after the loop, which are reached only when all names were
            // found.
            ASSERT_NE(nullptr, field);
            EXPECT_EQ(number + 10 * static_cast<int>(i), field->number());
            EXPECT_TRUE(field->is_repeated());
            EXPECT_EQ(FieldDescriptor::TYPE_STRING, field->type());
        }
    }
    // index() is the position in the declaration, not the field number. The last criterion must be
    // the last declared field, so a field appended later fails here until the list of names is
    // extended. The list must not be empty, since back() needs an element.
    EXPECT_EQ(first.field_count() - 1, first.FindFieldByName(names.back())->index());
    EXPECT_EQ(second.field_count() - 1, second.FindFieldByName(names.back())->index());
}

// Yields 2 * 6 = 12 names, all creation dates before all modification dates, such as
// document_creation_date_equal first. ExpectCriteria turns this order into field numbers.
std::vector<std::string> DateCriteria(const std::string& subject)
{
    std::vector<std::string> names;
    for (const char* date : {"_creation_date_", "_modification_date_"}) {
        for (const char* predicate :
             {"equal", "not_equal", "less_than", "greater_than", "less_than_or_equal", "greater_than_or_equal"}) {
            names.push_back(subject + date + predicate);
        }
    }
    return names;
}

// Yields four names, for example document_name_like as the third, which with a start of 1090 means
// number 1110, the one behind B2 45 in the table.
std::vector<std::string> TextCriteria(const std::string& subject)
{
    std::vector<std::string> names;
    for (const char* predicate : {"_equal", "_not_equal", "_like", "_not_like"}) {
        names.push_back(subject + predicate);
    }
    return names;
}

TEST(SelectCriteria, DocumentCriteriaLieTenApart)
{
    std::vector<std::string> names = TextCriteria("document_name");
    for (const auto& date : DateCriteria("document")) {
        names.push_back(date);
    }
    names.push_back("document_body_contains");
    // 4 name, 12 date and 1 body criteria. The last then has number 1090 + 160 = 1250 in the
    // request and 1240 in the key request.
    ASSERT_EQ(17u, names.size());
    ExpectCriteria(*SelectDocumentRequest::descriptor(), 1090, *SelectDocumentKeyRequest::descriptor(), 1080, names);
}

TEST(SelectCriteria, MessageCriteriaLieTwentyApart)
{
    std::vector<std::string> names = TextCriteria("message_from");
    for (const auto& subject : TextCriteria("message_subject")) {
        names.push_back(subject);
    }
    for (const auto& date : DateCriteria("message")) {
        names.push_back(date);
    }
    names.push_back("message_body_contains");
    // 4 sender, 4 subject, 12 date and 1 body criteria, which puts the last at 1080 + 200 = 1280
    // in one request and 1300 in the other.
    ASSERT_EQ(21u, names.size());
    ExpectCriteria(*SelectMessageRequest::descriptor(), 1080, *SelectMessageUserRequest::descriptor(), 1100, names);
}

// Raw bytes for a request that may refuse them. When parses is false the expected outcome is a
// null result from Parse.
struct ParseExample
{
    const char* name;
    MessageFactory make;
    const char* wire;
    bool parses;
};

void PrintTo(const ParseExample& example, std::ostream* out)
{
    *out << example.name;
}

class SelectParse : public testing::TestWithParam<ParseExample>
{};

// Unknown numbers survive and are written back after the known fields;
// a string field must hold UTF-8, a bytes field need not.
TEST_P(SelectParse, KeepsUnknownFieldsAndChecksStrings)
{
    const MessagePtr prototype = GetParam().make();
    const std::string bytes = testsupport::BytesFromHex(GetParam().wire);
    const MessagePtr parsed = Parse(*prototype, bytes);
    // Stops the test on a mismatch; a row that is expected to fail has nothing further to compare,
    // hence the condition after it.
    ASSERT_EQ(GetParam().parses, parsed != nullptr);
    if (parsed) {
        EXPECT_EQ(bytes, parsed->SerializeAsString());
    }
}

// Most rows carry one byte FF with length 01, so only the declared type of the field decides the
// outcome. In the first row 90 3F 02 is a varint for 1010, a number that has no field in this
// request.
const ParseExample ParseExamples[] = {
    {"WebpageRequestUnknown1010", Empty<SelectDocumentWebpageRequest>(), "C0 3E 04 90 3F 02", true},
    {"WebpageUrlHashNotUtf8", Empty<SelectDocumentWebpageRequest>(), "E2 3F 01 FF", true},
    {"DictionaryWordNotUtf8", Empty<zarv::data::SelectDictionaryRequest>(), "92 3F 01 FF", false},
    {"UserNameNotUtf8", Empty<SelectUserRequest>(), "E2 3F 01 FF", false},
    {"FolderKeyNameNotUtf8", Empty<SelectFolderKeyRequest>(), "82 41 01 FF", false},
    {"DocumentCriterionNotUtf8", Empty<SelectDocumentRequest>(), "92 44 01 FF", false},
};

INSTANTIATE_TEST_SUITE_P(Select, SelectParse, testing::ValuesIn(ParseExamples), ExampleName());

// This reply has its diagnostic at 1010, so a record sent at 1000 stays unread. The reader then
// sees sqlc 0, just as if no diagnostic had come, while the bytes are kept and written back
// unchanged.
TEST(SelectMessageFolderReply, DiagnosticUnderTheWrongNumberIsNotRead)
{
    SelectMessageFolderReply reply;
    ASSERT_TRUE(reply.ParseFromString(testsupport::BytesFromHex("C2 3E 03 C0 3E 0A")));
    EXPECT_FALSE(reply.has_sql_diag_rec());
    EXPECT_EQ(0, reply.sql_diag_rec().sqlc());
    EXPECT_EQ(testsupport::BytesFromHex("C2 3E 03 C0 3E 0A"), reply.SerializeAsString());
}

}  // namespace
