// The writes of keys to documents and folders, called straight on a small
// fixture.

#include "library/common/codes.h"
#include "product/testserver/operations.h"
#include "tests/testserver/serverstatefixture.h"

#include "deletedocumentkeyreply3.pb.h"
#include "deletedocumentkeyrequest3.pb.h"
#include "deletefolderkeyrequest3.pb.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertfolderkeyreply3.pb.h"
#include "insertfolderkeyrequest3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "updatefolderkeyreply3.pb.h"
#include "updatefolderkeyrequest3.pb.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using testserver::Answer;
using testserver::Call;
using testserver::ServerState;

// The state that the tests in this file start from, in protobuf text form: two keys to document
// 200, held by users 2 and 1, and one key to folder 300, held by user 2. Order and number both
// matter. Tests read document_key(0) as the key of holder 2 and document_key(1) as that of holder
// 1, and the step table further down counts up from two document keys and one folder key. A key
// added here shifts those indexes and totals. User 3 holds nothing, which makes that id usable for
// keys that must not be found.
const char* const KeyWritesFixture = R"(
account { name: "ann" password: "a" record { user_id: 1 } }
account { name: "bob" password: "b" record { user_id: 2 } }
document { document_id: 200 document_name: "Plain" }
document_key { document_key_document { document_id: 200 } document_key_user { user_id: 2 }
               document_key_owner { user_id: 1 } document_key_description: "to Bob"
               document_key_properties: 5
               document_key_security_descriptor { permissions: 1 password: "1234" session_duration: 60 } }
document_key { document_key_document { document_id: 200 } document_key_user { user_id: 1 }
               document_key_owner { user_id: 1 } document_key_properties: 1 }
folder { folder_id: 300 folder_name: "Shared" }
folder_key { folder_key_folder { folder_id: 300 } folder_key_user { user_id: 2 }
             folder_key_owner { user_id: 1 } folder_key_security_descriptor { permissions: 65 } }
)";

// 02000 is the SQLSTATE for "no data". Packing it at compile time gives an int that can be
// compared directly with the sqlc of a reply's diagnostic record.
constexpr int KeyNoDataFound = common::PackSqlState("02000");

// Each test loads a state of its own, so keys written or deleted by one test cannot change the
// indexes and counts another relies on.
ServerState LoadKeyWrites()
{
    return serverstatefixture::FromText(KeyWritesFixture);
}

// Runs the update handler in process and hands back the whole reply, because callers look at the
// return code in one test and at the diagnostic record in another.
zarv::data::UpdateDocumentKeyReply UpdateKey(ServerState& state, const zarv::data::DocumentKey& key)
{
    const testserver::Session session{7, 1, {}};
    zarv::data::UpdateDocumentKeyRequest request;
    *request.mutable_document_key() = key;
    const Answer answer = testserver::UpdateDocumentKey(state, Call{52, -33, &session, request.SerializeAsString()});
    // Holds for a key that is not stored as well: the handler's own code stays 0 and the failure
    // shows only in the reply's return code. The check is EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    EXPECT_EQ(0, answer.majorErcode);
    zarv::data::UpdateDocumentKeyReply reply;
    EXPECT_TRUE(reply.ParseFromString(answer.payload));
    return reply;
}

// Sends a change with only some fields set and checks both sides of the merge: properties go from
// 5 to 4 and the session duration from 60 to 120, while permissions, password and description keep
// what was stored.
TEST(TestServerKeyWrites, AnUpdateWritesTheFieldsPresentIntoTheKeyOfItsDocumentAndHolder)
{
    ServerState state = LoadKeyWrites();
    // Copied before the update. A reference into the store would compare the password with itself
    // afterwards. Reading it from the store also spares the test from assuming in what form the
    // loader keeps "1234".
    const std::string storedPasscode = state.store.data().document_key(0).document_key_security_descriptor().password();
    zarv::data::DocumentKey change;
    change.mutable_document_key_document()->set_document_id(200);
    change.mutable_document_key_user()->set_user_id(2);
    change.set_document_key_properties(4);
    // Only one field of the nested descriptor is set, so the handler has to merge inside it.
    // Replacing the descriptor as a whole would lose the permissions and the password checked
    // below.
    change.mutable_document_key_security_descriptor()->set_session_duration(120);

    EXPECT_EQ(1, UpdateKey(state, change).return_code());
    // Index 0 still finds this key because the update changes the record in place, without moving
    // it or adding a second one.
    const zarv::data::DocumentKey& written = state.store.data().document_key(0);
    EXPECT_EQ(4, written.document_key_properties());
    EXPECT_EQ(120, written.document_key_security_descriptor().session_duration());
    EXPECT_EQ(1, written.document_key_security_descriptor().permissions());
    EXPECT_EQ(storedPasscode, written.document_key_security_descriptor().password());
    EXPECT_EQ("to Bob", written.document_key_description());
    // Holder 1 has a key to the same document. Its properties stay at 1, which shows that the
    // document id alone does not select the key to write.
    EXPECT_EQ(1, state.store.data().document_key(1).document_key_properties());
}

TEST(TestServerKeyWrites, AKeyThatIsNotStoredIsNotWritten)
{
    ServerState state = LoadKeyWrites();
    zarv::data::DocumentKey change;
    change.mutable_document_key_document()->set_document_id(200);
    change.mutable_document_key_user()->set_user_id(3);
    // Differs from the stored 5, so a write that landed on holder 2's key by mistake would show in
    // the last check.
    change.set_document_key_properties(0);
    const zarv::data::UpdateDocumentKeyReply reply = UpdateKey(state, change);
    EXPECT_EQ(0, reply.return_code());
    EXPECT_EQ(KeyNoDataFound, reply.sql_diag_rec().sqlc());
    EXPECT_EQ(5, state.store.data().document_key(0).document_key_properties());
}

// Sends one request to a handler and reads the reply's return code and sqlc.
template <typename Reply, typename Request>
std::pair<int, int>
SendKeyWrite(testserver::Handler handler, ServerState& state, common::Opcode opcode, const Request& request)
{
    // Reply comes first among the template parameters because no argument carries it: callers name
    // it, and Request is deduced from the argument.
    const testserver::Session session{7, 1, {}};
    const Answer answer = handler(state, Call{opcode, 1, &session, request.SerializeAsString()});
    // Both codes must be 0 for refused writes too. A duplicate or missing key is reported only
    // through the pair returned below.
    EXPECT_EQ(0, answer.majorErcode);
    EXPECT_EQ(0, answer.minorErcode);
    Reply reply;
    EXPECT_TRUE(reply.ParseFromString(answer.payload));
    // No presence check is needed for the diagnostic record: protobuf answers with a default
    // instance when the field is unset.
    return {reply.return_code(), reply.sql_diag_rec().sqlc()};
}

// Builds the smallest key that can be matched, just document and holder. Since the owner and the
// other fields stay unset, an update made from it has nothing to write until the caller adds a
// field.
zarv::data::DocumentKey DocumentKey(int documentId, int userId)
{
    zarv::data::DocumentKey key;
    key.mutable_document_key_document()->set_document_id(documentId);
    key.mutable_document_key_user()->set_user_id(userId);
    return key;
}

zarv::data::FolderKey FolderKey(int folderId, int userId)
{
    zarv::data::FolderKey key;
    key.mutable_folder_key_folder()->set_folder_id(folderId);
    key.mutable_folder_key_user()->set_user_id(userId);
    return key;
}

// This helper, the handler and the opcode share one name, so the latter two must be qualified.
// Unqualified, the name would mean this function.
std::pair<int, int> InsertDocumentKey(ServerState& state, int documentId, int userId)
{
    zarv::data::InsertDocumentKeyRequest request;
    *request.mutable_document_key() = DocumentKey(documentId, userId);
    return SendKeyWrite<zarv::data::InsertDocumentKeyReply>(testserver::InsertDocumentKey, state,
                                                            common::InsertDocumentKey, request);
}

// Unlike insert and update, the delete request has no key message inside; document and holder
// travel as two plain ids.
std::pair<int, int> DeleteDocumentKey(ServerState& state, int documentId, int userId)
{
    zarv::data::DeleteDocumentKeyRequest request;
    request.set_document_key_document_id(documentId);
    request.set_document_key_user_id(userId);
    return SendKeyWrite<zarv::data::DeleteDocumentKeyReply>(testserver::DeleteDocumentKey, state,
                                                            common::DeleteDocumentKey, request);
}

std::pair<int, int> InsertFolderKey(ServerState& state, int folderId, int userId)
{
    zarv::data::InsertFolderKeyRequest request;
    *request.mutable_folder_key() = FolderKey(folderId, userId);
    return SendKeyWrite<zarv::data::InsertFolderKeyReply>(testserver::InsertFolderKey, state, common::InsertFolderKey,
                                                          request);
}

std::pair<int, int> UpdateFolderKey(ServerState& state, int folderId, int userId)
{
    zarv::data::UpdateFolderKeyRequest request;
    *request.mutable_folder_key() = FolderKey(folderId, userId);
    // The fixture stores 65, so writing 1 is a visible change. It is also the only field sent
    // besides the two ids that select the key.
    request.mutable_folder_key()->mutable_folder_key_security_descriptor()->set_permissions(1);
    return SendKeyWrite<zarv::data::UpdateFolderKeyReply>(testserver::UpdateFolderKey, state, common::UpdateFolderKey,
                                                          request);
}

std::pair<int, int> DeleteFolderKey(ServerState& state, int folderId, int userId)
{
    zarv::data::DeleteFolderKeyRequest request;
    request.set_folder_key_folder_id(folderId);
    request.set_folder_key_user_id(userId);
    // The reply is read with the same message type as for a document key; only its return code and
    // diagnostic record are used.
    return SendKeyWrite<zarv::data::DeleteDocumentKeyReply>(testserver::DeleteFolderKey, state, common::DeleteFolderKey,
                                                            request);
}

// Each write, in turn on one store: what it answers and how many keys of
// each kind are stored afterwards.
TEST(TestServerKeyWrites, InsertsUpdatesAndDeletesAnswerByTheKeyOfObjectAndHolder)
{
    // One row of the table. The totals are those of the whole store after the step, so they
    // include the effect of all rows before it, and a row cannot be moved or removed without
    // recounting those that follow.
    struct Step
    {
        const char* what;
        // Takes the state as a parameter because the table is built before the state exists.
        std::function<std::pair<int, int>(ServerState&)> write;
        int returnCode;
        int sqlc;
        int documentKeys;
        int folderKeys;
    };
    // Document keys start at 2: the insert for holder 3 makes 3, the duplicate for holder 2 leaves
    // 3, the key to document 201 makes 4, and the delete returns to 3. Repeating that delete finds
    // nothing and changes nothing. Folder keys go from 1 to 2 with the insert for holder 1 and
    // back to 1 with the delete for holder 2; updates leave the total alone.
    const std::vector<Step> steps = {
        {"a new document key", [](ServerState& s) { return InsertDocumentKey(s, 200, 3); }, 1, 0, 3, 1},
        {"a second key for one holder and document", [](ServerState& s) { return InsertDocumentKey(s, 200, 2); }, 0,
         common::UniqueViolation, 3, 1},
        {"the same holder to another document", [](ServerState& s) { return InsertDocumentKey(s, 201, 2); }, 1, 0, 4,
         1},
        {"delete a document key", [](ServerState& s) { return DeleteDocumentKey(s, 200, 3); }, 1, 0, 3, 1},
        {"delete a key not held", [](ServerState& s) { return DeleteDocumentKey(s, 200, 3); }, 0, KeyNoDataFound, 3, 1},
        {"a second folder key for one holder", [](ServerState& s) { return InsertFolderKey(s, 300, 2); }, 0,
         common::UniqueViolation, 3, 1},
        {"a new folder key", [](ServerState& s) { return InsertFolderKey(s, 300, 1); }, 1, 0, 3, 2},
        {"update a folder key", [](ServerState& s) { return UpdateFolderKey(s, 300, 2); }, 1, 0, 3, 2},
        {"update a folder key not held", [](ServerState& s) { return UpdateFolderKey(s, 300, 3); }, 0, KeyNoDataFound,
         3, 2},
        {"delete a folder key", [](ServerState& s) { return DeleteFolderKey(s, 300, 2); }, 1, 0, 3, 1},
        {"delete a folder key not held", [](ServerState& s) { return DeleteFolderKey(s, 300, 2); }, 0, KeyNoDataFound,
         3, 1},
    };
    ServerState state = LoadKeyWrites();
    for (const Step& step : steps) {
        // The checks below do not stop the loop, so a failed row can make later ones fail as well.
        // The first description printed is the one to look at.
        const auto [returnCode, sqlc] = step.write(state);
        EXPECT_EQ(step.returnCode, returnCode) << step.what;
        EXPECT_EQ(step.sqlc, sqlc) << step.what;
        EXPECT_EQ(step.documentKeys, state.store.data().document_key_size()) << step.what;
        EXPECT_EQ(step.folderKeys, state.store.data().folder_key_size()) << step.what;
    }
    // The update wrote the present permission word; the remaining folder key
    // is the one inserted for holder 1.
    EXPECT_EQ(1, state.store.data().folder_key(0).folder_key_user().user_id());
}

TEST(TestServerKeyWrites, AFolderKeyUpdateWritesThePresentFieldsOnly)
{
    ServerState state = LoadKeyWrites();
    EXPECT_EQ(1, UpdateFolderKey(state, 300, 2).first);
    const zarv::data::FolderKey& written = state.store.data().folder_key(0);
    EXPECT_EQ(1, written.folder_key_security_descriptor().permissions());
    // The helper sends no owner, so this 1 can only be what the fixture stored.
    EXPECT_EQ(1, written.folder_key_owner().user_id());
}

}  // namespace
