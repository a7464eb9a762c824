// The writes of documents, called straight on a small fixture.

#include "product/testserver/operations.h"

#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using testserver::Answer;
using testserver::Call;
using testserver::ServerState;

// Document 300 has an ended record at index 0 and a current one, without a "to", at index 1.
// Document 301, at index 2, has only an ended record, so no current one can be updated. The tests
// address the records by these indexes, so their order here matters.
const char* const DocumentUpdatesFixture = R"(
account { name: "ann" password: "a" record { user_id: 1 } }
document { document_id: 300 document_user_id: 1 document_name: "Plan" document_body: "<p>old</p>"
           sys_period { from: "2024-01-01 00:00:00" to: "2024-02-01 00:00:00" } }
document { document_id: 300 document_user_id: 1 document_name: "Plan" document_description: "Q3"
           document_folder_id: 10 document_body: "<p>now</p>"
           document_security_descriptor { permissions: 4095 }
           sys_period { from: "2024-02-01 00:00:00" } }
document { document_id: 301 document_name: "Gone" sys_period { from: "2024-01-01 00:00:00" to: "2024-02-01 00:00:00" } }
)";

// Builds a fresh state for each test, so the writes of one are not seen by another. The store and
// the keys are both moved into the state.
ServerState LoadDocumentUpdates()
{
    std::string error;
    std::optional<testserver::Store> store = testserver::Store::Parse(DocumentUpdatesFixture, error);
    std::optional<testserver::LogonKeys> keys = testserver::LogonKeys::Load(QUENLARK_TEST_SERVER_KEYS_DIR, error);
    if (!store || !keys) {
        // A state can't be made without both parts, and a function that returns a value can't use
        // ASSERT. The exception ends the test and carries the text of the load that failed.
        throw std::runtime_error(error);
    }
    return ServerState(std::move(*store), std::move(*keys));
}

// Runs one update without a socket or encryption. It expects both error codes to be 0 even for
// documents that are refused, because the refusal is told in the reply itself, by return_code and
// sql_diag_rec.
zarv::data::UpdateDocumentReply Update(ServerState& state, const zarv::data::Document& document)
{
    // The call holds only a pointer to the session, so the session has to live until
    // UpdateDocument returns.
    const testserver::Session session{7, 1, {}};
    zarv::data::UpdateDocumentRequest request;
    *request.mutable_document() = document;
    const Answer answer = testserver::UpdateDocument(state, Call{53, 0, &session, request.SerializeAsString()});
    EXPECT_EQ(0, answer.majorErcode);
    EXPECT_EQ(0, answer.minorErcode);
    zarv::data::UpdateDocumentReply reply;
    EXPECT_TRUE(reply.ParseFromString(answer.payload));
    return reply;
}

TEST(TestServerDocumentUpdates, AnUpdateWritesTheFieldsPresentIntoTheCurrentRecord)
{
    ServerState state = LoadDocumentUpdates();
    zarv::data::Document body;
    // Only the id and the body are set. The id chooses the document, and the fields left out must
    // keep their stored values.
    body.set_document_id(300);
    body.set_document_body("<p>new</p>");
    zarv::data::UpdateDocumentReply reply = Update(state, body);
    EXPECT_EQ(1, reply.return_code());
    EXPECT_EQ(0, reply.sql_diag_rec().sqlc());

    // A second update that carries a name but no body, to tell a rename from a change of body.
    zarv::data::Document name;
    name.set_document_id(300);
    name.set_document_name("Plan B");
    EXPECT_EQ(1, Update(state, name).return_code());

    // Taken after both updates, since the first one puts a new record into the list. Index 0 is
    // still the ended record and index 1 the current one.
    const zarv::data::Document& earlier = state.store.data().document(0);
    const zarv::data::Document& current = state.store.data().document(1);
    EXPECT_EQ("<p>old</p>", earlier.document_body());
    EXPECT_EQ("Plan", earlier.document_name());
    EXPECT_EQ("<p>new</p>", current.document_body());
    EXPECT_EQ("Plan B", current.document_name());
    // Neither request carried the description, the folder or the permissions, so these three show
    // that an update merges into the record and doesn't replace it.
    EXPECT_EQ("Q3", current.document_description());
    EXPECT_EQ(10, current.document_folder_id());
    EXPECT_EQ(4095, current.document_security_descriptor().permissions());
    // The updated record stays the open-ended one, so the second update could still find it as
    // current.
    EXPECT_FALSE(current.sys_period().has_to());
    // The replaced body is kept right after the current record, from the old
    // start to the new one; the rename alone keeps no revision.
    ASSERT_EQ(4, state.store.data().document_size());
    const zarv::data::Document& replaced = state.store.data().document(2);
    EXPECT_EQ(300, replaced.document_id());
    EXPECT_EQ("<p>now</p>", replaced.document_body());
    EXPECT_EQ("2024-02-01 00:00:00", replaced.sys_period().from());
    // The periods meet without a gap: the kept revision ends at the very moment the current one
    // starts. The rename came later and must not have moved that start.
    EXPECT_EQ(current.sys_period().from(), replaced.sys_period().to());
    EXPECT_EQ(current.document_modification_date(), current.sys_period().from());
    // The times are written from year to second with fixed widths, so comparing them as text
    // compares them as times.
    EXPECT_LT("2024-02-01 00:00:00", current.sys_period().from());
}

TEST(TestServerDocumentUpdates, ADocumentThatIsNotHeldIsRefusedInTheReply)
{
    ServerState state = LoadDocumentUpdates();
    // 999 has no record at all, while 301 has one whose period has ended. Both must be refused in
    // the same way.
    for (const int id : {999, 301}) {
        zarv::data::Document document;
        document.set_document_id(id);
        document.set_document_body("<p>x</p>");
        const zarv::data::UpdateDocumentReply reply = Update(state, document);
        EXPECT_EQ(0, reply.return_code()) << id;
        EXPECT_NE(0, reply.sql_diag_rec().sqlc()) << id;
    }
    // Still the three records of the fixture: a refused update neither creates a document nor
    // keeps a revision.
    ASSERT_EQ(3, state.store.data().document_size());
    EXPECT_EQ("Gone", state.store.data().document(2).document_name());
    // The body sent for 301 was not written into its ended record either.
    EXPECT_FALSE(state.store.data().document(2).has_document_body());
}

}  // namespace
