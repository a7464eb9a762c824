// The operations of the account wizards, called straight on a small fixture:
// the password change, the deleted documents and the restore that inserts
// one again.

#include "library/common/codes.h"
#include "product/testserver/credentials.h"
#include "product/testserver/operations.h"
#include "tests/testserver/serverstatefixture.h"

#include "document3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "updateuserreply3.pb.h"
#include "updateuserrequest3.pb.h"
#include "user3.pb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testserver::Answer;
using testserver::Call;
using testserver::ServerState;

// Document 11 has two ended revisions and no open one, so it is deleted; document 12 has an ended
// and an open one, so it is current. The highest document id is 14, which makes 15 the next fresh
// one. The document that ends "now" has to stay last, because a test finds it by its position.
const char* const AccountFixture = R"(
account { name: "ann" password: "a" record { user_id: 1 } }
account { name: "bob" password: "b" record { user_id: 2 } }
document { document_id: 10 document_folder_id: 100 document_name: "Live" }
document { document_id: 11 document_folder_id: 100 document_name: "Gone" document_body: "one"
           sys_period { from: "2024-01-01 00:00:00" to: "2024-02-01 00:00:00" } }
document { document_id: 11 document_folder_id: 100 document_name: "Gone" document_body: "two"
           sys_period { from: "2024-02-01 00:00:00" to: "2024-03-01 00:00:00" } }
document { document_id: 12 document_folder_id: 100 document_name: "Revised"
           sys_period { from: "2024-01-01 00:00:00" to: "2024-03-01 00:00:00" } }
document { document_id: 12 document_folder_id: 100 document_name: "Revised"
           sys_period { from: "2024-03-01 00:00:00" } }
document { document_id: 13 document_folder_id: 101 document_name: "Later"
           sys_period { from: "2024-01-01 00:00:00" to: "2024-06-01 00:00:00" } }
document { document_id: 14 document_folder_id: 101 document_name: "Just now"
           sys_period { from: "2024-01-01 00:00:00" to: "now" } }
)";

ServerState LoadAccounts()
{
    return serverstatefixture::FromText(AccountFixture);
}

class AccountWizardOperations : public ::testing::Test
{
protected:
    // Runs the handler directly, without a server or a connection. The major opcode is 0 because
    // the handler is already chosen; only the minor one varies between the tests. Refusals that
    // come as an error code are tested through this method, since ask() expects NoEr.
    Answer call(testserver::Handler handler, const google::protobuf::Message& request, int minor = common::Untagged)
    {
        return handler(m_state, Call{0, minor, &m_session, request.SerializeAsString()});
    }

    // For calls that the service answers with a payload. A refusal by the database is such an
    // answer too: it comes with NoEr and is told by return_code. The checks are EXPECT, since
    // ASSERT needs a function that returns void, so after a failure the caller still gets a reply,
    // perhaps an empty one.
    template <typename Reply>
    Reply ask(testserver::Handler handler, const google::protobuf::Message& request, int minor = common::Untagged)
    {
        const Answer answer = call(handler, request, minor);
        EXPECT_EQ(answer.majorErcode, common::NoEr);
        Reply reply;
        EXPECT_TRUE(reply.ParseFromString(answer.payload));
        return reply;
    }

    // "name body" of every record of the reply.
    std::vector<std::string> deleted(const zarv::data::SelectDocumentRequest& request)
    {
        std::vector<std::string> records;
        const auto reply = ask<zarv::data::SelectDocumentReply>(testserver::SelectDocument, request);
        // The order of the reply is kept, so ElementsAre checks it too. A document without a body
        // leaves its name with a trailing space, as in "Later ".
        for (const auto& document : reply.document()) {
            records.push_back(document.document_name() + " " + document.document_body());
        }
        return records;
    }

    // Asks for deleted documents only, in every folder, since no folder or document id is set. A
    // test that wants one document adds its id to the result.
    static zarv::data::SelectDocumentRequest period(const char* from, const char* to)
    {
        zarv::data::SelectDocumentRequest request;
        request.set_select_deleted_documents(true);
        request.mutable_sys_period()->set_from(from);
        request.mutable_sys_period()->set_to(to);
        return request;
    }

    // Loaded anew for each test, as gtest constructs the fixture class for every one, so what one
    // test writes does not reach the next.
    ServerState m_state = LoadAccounts();
    // The session belongs to user 1, which is ann in the fixture: user 2 is therefore "another
    // user" to UpdateUser.
    testserver::Session m_session{7, 1, {}};
};

TEST_F(AccountWizardOperations, UpdateUserStoresTheOwnPasswordAndRefusesAnotherUser)
{
    const std::string stored = testserver::StoredPassword(testserver::PasswordHash("New-pass1"));
    zarv::data::UpdateUserRequest request;
    request.mutable_user()->set_user_id(2);
    request.mutable_user()->mutable_user_security_descriptor()->set_password(stored);
    // The same request is sent twice, first for user 2 and then for user 1, so that only the user
    // id can be the reason for the refusal.
    EXPECT_EQ(call(testserver::UpdateUser, request).majorErcode, common::ServiceBadUserIdEr);
    EXPECT_FALSE(testserver::PasswordMatches(testserver::PasswordHash("New-pass1"),
                                             m_state.store.findUser(2)->user_security_descriptor().password()));

    request.mutable_user()->set_user_id(1);
    EXPECT_EQ(ask<zarv::data::UpdateUserReply>(testserver::UpdateUser, request).return_code(), 1);
    const std::string& kept = m_state.store.findUser(1)->user_security_descriptor().password();
    EXPECT_TRUE(testserver::PasswordMatches(testserver::PasswordHash("New-pass1"), kept));
    // The old password must stop matching: the new one replaces it.
    EXPECT_FALSE(testserver::PasswordMatches(testserver::PasswordHash("a"), kept));
}

// In the first query, document 11's last revision ends at the period's first second and document
// 13's at its last. Document 12 also has a revision that ends at 2024-03-01, but its open revision
// keeps it out.
TEST_F(AccountWizardOperations, DeletedDocumentsOfAPeriodComeWithEveryRevision)
{
    // Both ends count; a document with a current revision is not deleted.
    EXPECT_THAT(deleted(period("2024-03-01 00:00:00", "2024-06-01 00:00:00")),
                ElementsAre("Gone one", "Gone two", "Later "));
    // With one second taken off each end, both deletions fall outside: document 11 ended a second
    // before the period starts, document 13 a second after it ends.
    EXPECT_THAT(deleted(period("2024-03-01 00:00:01", "2024-05-31 23:59:59")), IsEmpty());
    // A revision's end inside the period is not a deletion.
    EXPECT_THAT(deleted(period("2024-02-01 00:00:00", "2024-02-01 00:00:00")), IsEmpty());
}

TEST_F(AccountWizardOperations, OneDeletedDocumentComesWithEveryRevisionWhateverThePeriod)
{
    // Nothing in the fixture ends in the year 9000, so the records can only come through the
    // document id.
    zarv::data::SelectDocumentRequest request = period("9000-01-01 00:00:00", "9000-01-02 00:00:00");
    request.set_document_id(11);
    EXPECT_THAT(deleted(request), ElementsAre("Gone one", "Gone two"));
    // Document 12 still has an open revision, so naming it does not make it a deleted document.
    request.set_document_id(12);
    EXPECT_THAT(deleted(request), IsEmpty());
}

TEST_F(AccountWizardOperations, ARevisionEndedNowEndsWhenTheFixtureIsLoaded)
{
    // The period is asked of the state loaded between the two readings of
    // the clock: the fixture's own state was loaded before `before`, and a
    // second may have begun in between.
    const std::string before = testserver::DatabaseNow();
    m_state = LoadAccounts();
    const std::string after = testserver::DatabaseNow();
    const std::string& end = m_state.store.data().document(m_state.store.data().document_size() - 1).sys_period().to();
    // These are comparisons of strings. They follow time because the stamps are of fixed width
    // with the largest unit first.
    EXPECT_LE(before, end);
    EXPECT_LE(end, after);
    // The other deleted documents ended in 2024, before the clock reading that starts this period,
    // so document 14 alone is left.
    EXPECT_THAT(deleted(period(before.c_str(), "9999-12-31 00:00:00")), ElementsAre("Just now "));
}

TEST_F(AccountWizardOperations, RestoringInsertsACurrentDocumentUnderAFreshIdUnlessTheNameIsTaken)
{
    zarv::data::InsertDocumentRequest request;
    zarv::data::Document& document = *request.mutable_document();
    // The request carries the record as it was deleted, with its old id and its ended period.
    // Neither may survive: the reply names id 15, one above the highest in the fixture, and the
    // stored period has no end.
    document.set_document_id(11);
    document.set_document_folder_id(101);
    document.set_document_name("Gone");
    document.set_document_body("two");
    document.mutable_sys_period()->set_from("2024-02-01 00:00:00");
    document.mutable_sys_period()->set_to("2024-03-01 00:00:00");
    const auto reply =
        ask<zarv::data::InsertDocumentReply>(testserver::InsertDocument, request, common::RestoreDocument);
    EXPECT_EQ(reply.return_code(), 1);
    EXPECT_EQ(reply.sql_diag_rec().sqlc(), 0);
    EXPECT_EQ(reply.document_id(), 15);

    zarv::data::SelectDocumentRequest folder;
    folder.set_document_folder_id(101);
    const auto listed = ask<zarv::data::SelectDocumentReply>(testserver::SelectDocument, folder);
    // Folder 101 held only documents 13 and 14, both deleted, so the restored one is all that an
    // ordinary selection lists. ASSERT, because the lines below read document(0).
    ASSERT_EQ(listed.document_size(), 1);
    EXPECT_EQ(listed.document(0).document_id(), 15);
    EXPECT_EQ(listed.document(0).document_body(), "two");
    EXPECT_FALSE(listed.document(0).sys_period().has_to());

    // The unchanged request now clashes with document 15, which the first call put into folder 101
    // under the same name.
    const auto clash =
        ask<zarv::data::InsertDocumentReply>(testserver::InsertDocument, request, common::RestoreDocument);
    EXPECT_EQ(clash.return_code(), 0);
    EXPECT_EQ(clash.sql_diag_rec().sqlc(), common::UniqueViolation);
    EXPECT_FALSE(clash.has_document_id());
}

}  // namespace
