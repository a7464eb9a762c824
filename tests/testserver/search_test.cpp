// Searches by criteria over the tests' fixture (test.textproto, the search
// records 11000 to 11999), called straight on the handlers: one table per
// family of predicates.

#include "product/testserver/operations.h"
#include "tests/support/testserverprocess.h"
#include "tests/testserver/serverstatefixture.h"

#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"

#include <gmock/gmock.h>
#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testserver::Answer;
using testserver::Call;
using testserver::ServerState;

// The user of the session, and also the user whose keys and messages most requests below ask for.
constexpr int Ada = 1;
constexpr int SearchableFolder = 11000;
constexpr int SearchableMessages = 11400;

// One criterion: the field named by subject and predicate, and its text.
struct Criterion
{
    // The complete protobuf field name, such as "document_name_equal", since AddCriteria looks it
    // up by name.
    const char* field;
    const char* value;
};

// One row of a table: the criteria to send and the document names that must come back, in this
// order. An empty list means that nothing may match.
struct Case
{
    const char* name;
    std::vector<Criterion> criteria;
    std::vector<std::string> expected;
};

// Sets the criteria through protobuf reflection, so the tables can name fields as text and one
// function serves the different request types. AddString needs a repeated string field, so the
// same field may be given more than once.
void AddCriteria(google::protobuf::Message& request, const std::vector<Criterion>& criteria)
{
    for (const Criterion& criterion : criteria) {
        const google::protobuf::FieldDescriptor* field = request.GetDescriptor()->FindFieldByName(criterion.field);
        // Stops at a misspelt field name before a null descriptor reaches AddString. ASSERT leaves
        // only this function: the caller still sends the request with the criteria added so far,
        // but the test is marked as failed.
        ASSERT_NE(nullptr, field) << criterion.field;
        request.GetReflection()->AddString(&request, field, criterion.value);
    }
}

// Each test loads the fixture file into its own ServerState. Ask runs a handler on a serialized
// request and parses the reply; documents builds on it for the document searches, while the key
// and message tests fill in their own requests.
class TestServerSearch : public ::testing::Test
{
protected:
    TestServerSearch()
        : m_state(Load())
    {}

    // The caller names Reply, which must fit the handler. The checks are EXPECTs because the
    // function returns a value, so after a failure the tests go on with whatever was parsed.
    template <typename Reply>
    Reply Ask(Answer (*handler)(ServerState&, const Call&), const google::protobuf::Message& request)
    {
        const Call call{0, 1, &m_session, request.SerializeAsString()};
        const Answer answer = handler(m_state, call);
        EXPECT_EQ(0, answer.majorErcode);
        Reply reply;
        EXPECT_TRUE(reply.ParseFromString(answer.payload));
        return reply;
    }

    // Searches from folder 11000 and returns the names in the order of the reply. Since the tests
    // compare with ElementsAre and ElementsAreArray, a change in the listing order fails them as
    // well.
    std::vector<std::string> documents(const std::vector<Criterion>& criteria,
                                       zarv::data::SelectDocumentRequest::operator_ logicalOperator,
                                       bool subfolders = false)
    {
        zarv::data::SelectDocumentRequest request;
        request.set_document_folder_id(SearchableFolder);
        request.set_search_subfolders(subfolders);
        request.set_logical_operator(logicalOperator);
        AddCriteria(request, criteria);
        std::vector<std::string> names;
        const auto reply = Ask<zarv::data::SelectDocumentReply>(testserver::SelectDocument, request);
        for (const auto& document : reply.document()) {
            names.push_back(document.document_name());
        }
        return names;
    }

    testserver::Session m_session{7, Ada, {}};

private:
    // Static, as it runs before m_state is constructed.
    static ServerState Load()
    {
        return serverstatefixture::FromFile(testsupport::TestServerProcess::FixturePath("test.textproto"));
    }

    ServerState m_state;
};

// The documents directly in folder 11000, which is what a search without criteria and without
// subfolders returns.
const std::vector<std::string> AllThree = {"Alpha report", "Beta notes", "Größenplan"};

// The like patterns follow SQL: % stands for a run of characters and _ for exactly one. In
// "Gr_ßenplan" the _ has to cover ö, which is two bytes in UTF-8, so matching goes by character
// and not by byte. "Alpha" without a % does not find "Alpha report", as the pattern must cover the
// whole name.
const Case TextCases[] = {
    {"equal", {{"document_name_equal", "Alpha report"}}, {"Alpha report"}},
    {"equal heeds case", {{"document_name_equal", "alpha report"}}, {}},
    {"not equal", {{"document_name_not_equal", "Alpha report"}}, {"Beta notes", "Größenplan"}},
    {"like with a run", {{"document_name_like", "A%"}}, {"Alpha report"}},
    {"like with one character", {{"document_name_like", "_eta notes"}}, {"Beta notes"}},
    {"like with a two-byte character", {{"document_name_like", "Gr_ßenplan"}}, {"Größenplan"}},
    {"like matches whole names", {{"document_name_like", "Alpha"}}, {}},
    {"not like", {{"document_name_not_like", "%report"}}, {"Beta notes", "Größenplan"}},
    {"contains", {{"document_body_contains", "figures"}}, {"Alpha report"}},
    {"contains two-byte text", {{"document_body_contains", "Größe"}}, {"Größenplan"}},
};

TEST_F(TestServerSearch, TextCriteriaCompareExactlyOrByPattern)
{
    for (const Case& test : TextCases) {
        // Names the table row in a failure message. The EXPECT below does not end the loop, so one
        // run reports all the failing rows.
        SCOPED_TRACE(test.name);
        EXPECT_THAT(documents(test.criteria, zarv::data::SelectDocumentRequest::LOGICAL_AND),
                    ElementsAreArray(test.expected));
    }
}

// Alpha report was created on 5 March at 10:00, Beta notes on 4 March at
// 23:30 and Größenplan on 6 March at 00:00; Beta notes was modified at the
// first instant of 5 March.
const Case DateCases[] = {
    {"equal is within the day", {{"document_creation_date_equal", "2024-03-05 00:00:00"}}, {"Alpha report"}},
    {"equal takes the day's first instant",
     {{"document_modification_date_equal", "2024-03-05 00:00:00"}},
     {"Beta notes"}},
    {"not equal", {{"document_creation_date_not_equal", "2024-03-05 00:00:00"}}, {"Beta notes", "Größenplan"}},
    {"less than is before the day", {{"document_creation_date_less_than", "2024-03-05 00:00:00"}}, {"Beta notes"}},
    {"greater than is after the day", {{"document_creation_date_greater_than", "2024-03-05 00:00:00"}}, {"Größenplan"}},
    {"less than or equal takes the day in",
     {{"document_creation_date_less_than_or_equal", "2024-03-05 00:00:00"}},
     {"Alpha report", "Beta notes"}},
    {"greater than or equal takes the day in",
     {{"document_creation_date_greater_than_or_equal", "2024-03-05 00:00:00"}},
     {"Alpha report", "Größenplan"}},
    {"a criterion that is no date meets nothing", {{"document_creation_date_not_equal", "someday"}}, {}},
};

// The criterion stands for the whole of 5 March, from 00:00 up to but not including 6 March 00:00.
// Alpha report at 10:00 is therefore equal to it, and Größenplan at 6 March 00:00 is already
// greater. "Less than or equal" reaches to the end of the day, which is why it takes in Alpha
// report although 10:00 is later than the 00:00 in the text.
TEST_F(TestServerSearch, DateCriteriaNameTheStartOfADay)
{
    for (const Case& test : DateCases) {
        SCOPED_TRACE(test.name);
        // Each row has a single criterion, so the choice of LOGICAL_AND has no bearing on these
        // results.
        EXPECT_THAT(documents(test.criteria, zarv::data::SelectDocumentRequest::LOGICAL_AND),
                    ElementsAreArray(test.expected));
    }
}

TEST_F(TestServerSearch, OperatorsCombineTheCriteria)
{
    // The first criterion fits only Beta notes and the second only Größenplan: OR gives both, AND
    // gives none.
    const std::vector<Criterion> twoCriteria = {{"document_name_equal", "Beta notes"},
                                                {"document_body_contains", "Größe"}};
    // All three names contain a small "a", but only Alpha report has "figures" in its body, so AND
    // narrows three documents to one.
    const std::vector<Criterion> overlapping = {{"document_name_like", "%a%"}, {"document_body_contains", "figures"}};
    EXPECT_THAT(documents(twoCriteria, zarv::data::SelectDocumentRequest::LOGICAL_OR),
                ElementsAre("Beta notes", "Größenplan"));
    EXPECT_THAT(documents(twoCriteria, zarv::data::SelectDocumentRequest::LOGICAL_AND), ElementsAre());
    EXPECT_THAT(documents(overlapping, zarv::data::SelectDocumentRequest::LOGICAL_AND), ElementsAre("Alpha report"));
    EXPECT_THAT(documents({}, zarv::data::SelectDocumentRequest::LOGICAL_AND), ElementsAreArray(AllThree));
    // An OR over no criteria would be false if it were simply folded. The search has to treat an
    // empty list as no filter, under either operator.
    EXPECT_THAT(documents({}, zarv::data::SelectDocumentRequest::LOGICAL_OR), ElementsAreArray(AllThree));
}

TEST_F(TestServerSearch, SubfoldersWidenTheScopeToEveryFolderBelow)
{
    // The folder's own three documents come first, then those from the folders below. Without the
    // flag the last three are not found, as the previous test shows.
    EXPECT_THAT(documents({}, zarv::data::SelectDocumentRequest::LOGICAL_AND, true),
                ElementsAre("Alpha report", "Beta notes", "Größenplan", "Alpha draft", "Gamma", "Undated"));
    // Criteria apply to the widened scope too: Alpha draft lies below the folder and is found
    // along with Alpha report.
    EXPECT_THAT(documents({{"document_name_like", "Alpha%"}}, zarv::data::SelectDocumentRequest::LOGICAL_AND, true),
                ElementsAre("Alpha report", "Alpha draft"));
    // A document whose dates are no dates meets no date criterion, not even
    // "not equal".
    EXPECT_THAT(documents({{"document_creation_date_not_equal", "2024-03-05 00:00:00"}},
                          zarv::data::SelectDocumentRequest::LOGICAL_AND, true),
                ElementsAre("Beta notes", "Größenplan", "Alpha draft", "Gamma"));
}

TEST_F(TestServerSearch, DocumentKeysOfAFolderAreTheHoldersKeysWhoseDocumentMeetsTheCriteria)
{
    // Lists keys by the name of the document each one belongs to. The criteria are document
    // fields, so they are tested against the key's document and not against the key.
    const auto keyNames = [this](bool subfolders, const std::vector<Criterion>& criteria) {
        zarv::data::SelectDocumentKeyRequest request;
        request.set_document_folder_id(SearchableFolder);
        request.set_document_key_user_id(Ada);
        request.set_search_subfolders(subfolders);
        request.set_logical_operator(zarv::data::SelectDocumentKeyRequest::LOGICAL_AND);
        AddCriteria(request, criteria);
        std::vector<std::string> names;
        const auto reply = Ask<zarv::data::SelectDocumentKeyReply>(testserver::SelectDocumentKey, request);
        for (const auto& key : reply.document_key()) {
            names.push_back(key.document_key_document().document_name());
        }
        return names;
    };
    // Größenplan lies in the folder as well, but no key for it comes back for Ada: the result
    // follows the keys she holds, not the documents present.
    EXPECT_THAT(keyNames(false, {}), ElementsAre("Alpha report", "Beta notes"));
    EXPECT_THAT(keyNames(true, {}), ElementsAre("Alpha report", "Beta notes", "Undated"));
    EXPECT_THAT(keyNames(true, {{"document_name_like", "Alpha%"}}), ElementsAre("Alpha report"));
}

// Keeps order and duplicates, so a message listed once per addressee instead of once would show up
// as a repeated id.
std::vector<int> Ids(const google::protobuf::RepeatedPtrField<zarv::data::Message>& messages)
{
    std::vector<int> ids;
    for (const auto& message : messages) {
        ids.push_back(message.message_id());
    }
    return ids;
}

// One set of criteria with two expected results: the ids among the messages Ada wrote and the ids
// among those she received.
struct MessageCase
{
    const char* name;
    std::vector<Criterion> criteria;
    std::vector<int> own;
    std::vector<int> received;
};

// Ada's own messages in the folder are 11600 and 11601; she received 11601
// (from herself), 11602 (from Bert Brecht) and 11603 (from Cléo Marie Dupré).
const MessageCase MessageCases[] = {
    {"no criteria", {}, {11600, 11601}, {11601, 11602, 11603}},
    {"sender in its alphabetical form", {{"message_from_equal", "Lovelace, Ada"}}, {11600, 11601}, {11601}},
    {"sender with a middle name", {{"message_from_equal", "Dupré, Cléo Marie"}}, {}, {11603}},
    {"sender not like", {{"message_from_not_like", "Lovelace%"}}, {}, {11602, 11603}},
    {"subject like", {{"message_subject_like", "Budget%"}}, {11600}, {11602}},
    {"subject not equal", {{"message_subject_not_equal", "Note to self"}}, {11600}, {11602, 11603}},
    {"body contains", {{"message_body_contains", "numbers"}}, {11601}, {11601, 11602}},
    {"creation date",
     {{"message_creation_date_greater_than_or_equal", "2024-03-06 00:00:00"}},
     {11601},
     {11601, 11602}},
    {"modification date", {{"message_modification_date_equal", "2024-02-02 00:00:00"}}, {}, {11603}},
};

// Runs each row against both listings of the same folder. Message 11601, which Ada sent to
// herself, can appear in both: "Lovelace, Ada" as sender gives 11600 and 11601 on the author's
// side and 11601 alone on the recipient's.
TEST_F(TestServerSearch, MessagesOfAFolderAreTheOwnersAndTheRecipients)
{
    for (const MessageCase& test : MessageCases) {
        SCOPED_TRACE(test.name);
        zarv::data::SelectMessageRequest own;
        own.set_message_folder_id(SearchableMessages);
        own.set_message_user_id(Ada);
        own.set_logical_operator(zarv::data::SelectMessageRequest::LOGICAL_AND);
        // The same field names go into two different request types, so a criterion used in the
        // table has to exist in both.
        AddCriteria(own, test.criteria);
        EXPECT_THAT(Ids(Ask<zarv::data::SelectMessageReply>(testserver::SelectMessage, own).message()),
                    ElementsAreArray(test.own));

        // The folder id now goes into the recipient's folder field, which is separate from the
        // author's folder used above.
        zarv::data::SelectMessageUserRequest received;
        received.set_message_user_message_folder_id(SearchableMessages);
        received.set_message_user_user_id(Ada);
        received.set_logical_operator(zarv::data::SelectMessageUserRequest::LOGICAL_AND);
        AddCriteria(received, test.criteria);
        EXPECT_THAT(Ids(Ask<zarv::data::SelectMessageUserReply>(testserver::SelectMessageUser, received).message()),
                    ElementsAreArray(test.received));
    }
}

TEST_F(TestServerSearch, MessageListingsFillInTheSenderAndNarrowByEachKey)
{
    // No criteria and no operator are set here; user and folder alone select the messages.
    zarv::data::SelectMessageRequest own;
    own.set_message_user_id(Ada);
    own.set_message_folder_id(200);
    const auto reply = Ask<zarv::data::SelectMessageReply>(testserver::SelectMessage, own);
    EXPECT_THAT(Ids(reply.message()), ElementsAre(11604));
    EXPECT_EQ("Lovelace", reply.message(0).message_sender().user_last_name());

    // Message 11600 lies in folder 11400 for its author Ada but in 201 for user 2, so the
    // recipient's folder has to be the one compared. The session is still Ada's; the request
    // decides whose mail is listed.
    zarv::data::SelectMessageUserRequest received;
    received.set_message_user_user_id(2);
    received.set_message_user_message_folder_id(201);
    EXPECT_THAT(Ids(Ask<zarv::data::SelectMessageUserReply>(testserver::SelectMessageUser, received).message()),
                ElementsAre(11600));
}

}  // namespace
