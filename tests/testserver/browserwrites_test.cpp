// The document browser's changes to folders and documents, called straight
// on a small fixture: Home (10) holds Projects (11), which holds Plans (12),
// and Letters (13); Projects holds the document Notes.

#include "product/testserver/operations.h"

#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using testserver::Answer;
using testserver::Call;
using testserver::ServerState;

// The highest ids are 13 for folders and 200 for documents, so the next fresh ones are 14 and 201.
// Folder 11 alone has a description, which lets a test see whether a rename leaves it as it was.
const char* const BrowserWritesFixture = R"(
account { name: "ann" password: "a" record { user_id: 1 user_folder_id: 10 } }
folder { folder_id: 10 folder_user_id: 1 folder_parent_id: -2147483647 folder_name: "Home" }
folder { folder_id: 11 folder_user_id: 1 folder_parent_id: 10 folder_name: "Projects" folder_description: "Plans" }
folder { folder_id: 12 folder_user_id: 1 folder_parent_id: 11 folder_name: "Plans" }
folder { folder_id: 13 folder_user_id: 1 folder_parent_id: 10 folder_name: "Letters" }
document { document_id: 200 document_folder_id: 11 document_name: "Notes" sys_period { from: "2024-01-01 00:00:00" } }
)";

// SQLSTATE codes packed into an int, the form in which a reply's sqlc carries them, so that the
// two can be compared directly.
constexpr int CheckViolation = common::PackSqlState("23514");
constexpr int NoDataFound = common::PackSqlState("02000");

ServerState LoadBrowserWrites()
{
    std::string error;
    std::optional<testserver::Store> store = testserver::Store::Parse(BrowserWritesFixture, error);
    std::optional<testserver::LogonKeys> keys = testserver::LogonKeys::Load(QUENLARK_TEST_SERVER_KEYS_DIR, error);
    if (!store || !keys) {
        // An exception, because ASSERT needs a function that returns void. It ends the test before
        // a state is built from an empty optional.
        throw std::runtime_error(error);
    }
    return ServerState(std::move(*store), std::move(*keys));
}

// Hands the serialized request straight to the handler and parses the payload it answers with. The
// error code has to be 0 even for a change that is refused: the refusal is in the reply's
// return_code and sqlc, which the tests check themselves.
template <typename Reply>
Reply WriteExchange(ServerState& state,
                    testserver::Handler handler,
                    common::Opcode major,
                    common::Opcode minor,
                    const google::protobuf::Message& request)
{
    // The call holds only a pointer to the session, so the session has to outlive the handler's
    // run. Its user is 1, the owner of every folder in the fixture.
    const testserver::Session session{7, 1, {}};
    const Answer answer = handler(state, Call{major, minor, &session, request.SerializeAsString()});
    EXPECT_EQ(0, answer.majorErcode);
    Reply reply;
    EXPECT_TRUE(reply.ParseFromString(answer.payload));
    return reply;
}

// Gives null when no folder has the id, which is how the tests see that one is gone. The pointer
// leads into the store, so look the folder up again after each write instead of keeping it.
const zarv::data::Folder* Stored(const ServerState& state, int folderId)
{
    for (const zarv::data::Folder& folder : state.store.data().folder()) {
        if (folder.folder_id() == folderId) {
            return &folder;
        }
    }
    return nullptr;
}

// The major opcode is the same for a rename and a move; `minor` tells them apart. `folder` should
// have only its id and the fields to change set, since presence decides what is written.
zarv::data::UpdateFolderReply UpdateFolder(ServerState& state, common::Opcode minor, const zarv::data::Folder& folder)
{
    zarv::data::UpdateFolderRequest request;
    *request.mutable_folder() = folder;
    return WriteExchange<zarv::data::UpdateFolderReply>(state, testserver::UpdateFolder, common::UpdateFolder, minor,
                                                        request);
}

TEST(TestServerBrowserWrites, ANewFolderGetsAFreshIdUnlessItsParentHoldsTheName)
{
    ServerState state = LoadBrowserWrites();
    zarv::data::InsertFolderRequest request;
    request.mutable_folder()->set_folder_parent_id(10);
    request.mutable_folder()->set_folder_name("Archive");
    const auto added = WriteExchange<zarv::data::InsertFolderReply>(state, testserver::InsertFolder,
                                                                    common::InsertFolder, common::Untagged, request);
    EXPECT_EQ(1, added.return_code());
    EXPECT_EQ(14, added.folder_id());
    // ASSERT, so that a missing folder ends the test here and the next line does not follow a null
    // pointer.
    ASSERT_NE(nullptr, Stored(state, 14));
    EXPECT_EQ("Archive", Stored(state, 14)->folder_name());

    // The parent is still 10, where folder 13 already has this name.
    request.mutable_folder()->set_folder_name("Letters");
    const auto clash = WriteExchange<zarv::data::InsertFolderReply>(state, testserver::InsertFolder,
                                                                    common::InsertFolder, common::Untagged, request);
    EXPECT_EQ(0, clash.return_code());
    EXPECT_EQ(common::UniqueViolation, clash.sql_diag_rec().sqlc());
    // Four folders from the fixture and "Archive": the refused insert left nothing behind.
    EXPECT_EQ(5, state.store.data().folder_size());

    // The same name under another parent is no clash.
    request.mutable_folder()->set_folder_parent_id(11);
    EXPECT_EQ(1, WriteExchange<zarv::data::InsertFolderReply>(state, testserver::InsertFolder, common::InsertFolder,
                                                              common::Untagged, request)
                     .return_code());
}

TEST(TestServerBrowserWrites, ANewDocumentOfAnyKindClashesOnlyWithItsFolder)
{
    ServerState state = LoadBrowserWrites();
    zarv::data::InsertDocumentRequest request;
    request.mutable_document()->set_document_folder_id(11);
    request.mutable_document()->set_document_name("Notes");
    const auto clash = WriteExchange<zarv::data::InsertDocumentReply>(
        state, testserver::InsertDocument, common::InsertDocument, common::Untagged, request);
    EXPECT_EQ(0, clash.return_code());
    EXPECT_EQ(common::UniqueViolation, clash.sql_diag_rec().sqlc());
    // Only the folder changes: "Notes" is taken in folder 11 by document 200, while folder 13
    // holds no document.
    request.mutable_document()->set_document_folder_id(13);
    const auto added = WriteExchange<zarv::data::InsertDocumentReply>(
        state, testserver::InsertDocument, common::InsertDocument, common::Untagged, request);
    EXPECT_EQ(1, added.return_code());
    // One above the fixture's 200, so the refused insert before it used up no id.
    EXPECT_EQ(201, added.document_id());
}

TEST(TestServerBrowserWrites, AnUpdateWritesOnlyTheFieldsPresent)
{
    ServerState state = LoadBrowserWrites();
    // The parent and the description stay unset in the message. Were they written with their
    // default values, the description would become empty and the parent 0, which the last two
    // checks would catch.
    zarv::data::Folder rename;
    rename.set_folder_id(11);
    rename.set_folder_name("Plans and more");
    EXPECT_EQ(1, UpdateFolder(state, common::RenameFolder, rename).return_code());
    EXPECT_EQ("Plans and more", Stored(state, 11)->folder_name());
    EXPECT_EQ("Plans", Stored(state, 11)->folder_description());
    EXPECT_EQ(10, Stored(state, 11)->folder_parent_id());
}

TEST(TestServerBrowserWrites, UpdatesThatBreakTheTreeOrItsNamesAreRefused)
{
    // An absent parentId or folderName leaves that field out of the request. A null nameAfter says
    // that the folder must not exist afterwards, and parentAfter is then not looked at.
    struct Case
    {
        const char* name;
        common::Opcode minor;
        int folderId;
        std::optional<int> parentId;
        std::optional<std::string> folderName;
        int returnCode;
        int sqlc;
        int parentAfter;
        const char* nameAfter;
    };
    // Folders 11 and 13 are siblings under 10, so "Letters" is taken for 11, while "Plans" is free
    // for 13 because folder 12 has that name under 11. Moving 11 to 12 is refused because 12 lies
    // below 11: the two would hold each other and be cut off from Home.
    const std::vector<Case> cases = {
        {"a rename to a sibling's name", common::RenameFolder, 11, std::nullopt, "Letters", 0, common::UniqueViolation,
         10, "Projects"},
        {"a rename to a name used elsewhere", common::RenameFolder, 13, std::nullopt, "Plans", 1, 0, 10, "Plans"},
        {"a move into itself", common::MoveFolder, 11, 11, std::nullopt, 0, CheckViolation, 10, "Projects"},
        {"a move below itself", common::MoveFolder, 11, 12, std::nullopt, 0, CheckViolation, 10, "Projects"},
        {"a move beside a folder of its name", common::MoveFolder, 12, 10, std::nullopt, 1, 0, 10, "Plans"},
        {"a move into a sibling", common::MoveFolder, 13, 11, std::nullopt, 1, 0, 11, "Letters"},
        {"an unknown folder", common::RenameFolder, 99, std::nullopt, "Gone", 0, NoDataFound, 0, nullptr},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case starts from the fixture's tree, so a move that succeeds does not change what
        // the next case finds.
        ServerState state = LoadBrowserWrites();
        zarv::data::Folder folder;
        folder.set_folder_id(each.folderId);
        if (each.parentId) {
            folder.set_folder_parent_id(*each.parentId);
        }
        if (each.folderName) {
            folder.set_folder_name(*each.folderName);
        }
        const auto reply = UpdateFolder(state, each.minor, folder);
        EXPECT_EQ(each.returnCode, reply.return_code());
        EXPECT_EQ(each.sqlc, reply.sql_diag_rec().sqlc());
        // Both fields are checked in every case with a folder: a refusal must change neither, and
        // a successful rename or move must leave the other one alone.
        if (each.nameAfter) {
            EXPECT_EQ(each.parentAfter, Stored(state, each.folderId)->folder_parent_id());
            EXPECT_EQ(each.nameAfter, Stored(state, each.folderId)->folder_name());
        } else {
            EXPECT_EQ(nullptr, Stored(state, each.folderId));
        }
    }
}

TEST(TestServerBrowserWrites, OnlyAnEmptyFolderIsDeleted)
{
    ServerState state = LoadBrowserWrites();
    zarv::data::DeleteFolderRequest request;
    // Folder 10 holds folders 11 and 13; folder 11 holds folder 12 and the document Notes. Both
    // are refused as still referred to.
    for (const int holder : {10, 11}) {
        request.set_folder_id(holder);
        const auto refused = WriteExchange<zarv::data::DeleteFolderReply>(
            state, testserver::DeleteFolder, common::DeleteFolder, common::Untagged, request);
        EXPECT_EQ(0, refused.return_code());
        EXPECT_EQ(common::ForeignKeyViolation, refused.sql_diag_rec().sqlc());
    }
    // Folder 13 holds neither a folder nor a document, so the same request now goes through.
    request.set_folder_id(13);
    EXPECT_EQ(1, WriteExchange<zarv::data::DeleteFolderReply>(state, testserver::DeleteFolder, common::DeleteFolder,
                                                              common::Untagged, request)
                     .return_code());
    EXPECT_EQ(nullptr, Stored(state, 13));
}

TEST(TestServerBrowserWrites, ADeletedDocumentIsKeptAsRevisionsThatEndAtItsDeletion)
{
    ServerState state = LoadBrowserWrites();
    zarv::data::DeleteDocumentRequest request;
    request.set_document_id(200);
    request.set_document_name("Notes");
    // The clock is read before and after the call, since the exact second of the deletion cannot
    // be known: the stamp has to lie between the two, both included.
    const std::string before = testserver::DatabaseNow();
    EXPECT_EQ(1, WriteExchange<zarv::data::DeleteDocumentReply>(state, testserver::DeleteDocument,
                                                                common::DeleteDocument, common::Untagged, request)
                     .return_code());
    const std::string after = testserver::DatabaseNow();
    // No current document is left, yet the store still has one record: the deletion closes the
    // revision instead of removing it. Its start stays as it was.
    EXPECT_TRUE(state.store.currentDocuments().empty());
    ASSERT_EQ(1, state.store.data().document_size());
    // The deletion is stamped with the moment it happened.
    EXPECT_LE(before, state.store.data().document(0).sys_period().to());
    EXPECT_LE(state.store.data().document(0).sys_period().to(), after);
    EXPECT_EQ("2024-01-01 00:00:00", state.store.data().document(0).sys_period().from());

    // Once deleted, the folder is empty and the document is not deleted again.
    const auto again = WriteExchange<zarv::data::DeleteDocumentReply>(
        state, testserver::DeleteDocument, common::DeleteDocument, common::Untagged, request);
    // The document's record is still stored but has no open revision, so a second deletion finds
    // nothing to end.
    EXPECT_EQ(0, again.return_code());
    EXPECT_EQ(NoDataFound, again.sql_diag_rec().sqlc());
    zarv::data::DeleteFolderRequest folder;
    // Folder 12 has to go first, since a subfolder would also keep folder 11 from being deleted.
    // Its return code is not checked here; a refusal would show in the deletion of 11.
    folder.set_folder_id(12);
    WriteExchange<zarv::data::DeleteFolderReply>(state, testserver::DeleteFolder, common::DeleteFolder,
                                                 common::Untagged, folder);
    folder.set_folder_id(11);
    // The ended revision of document 200 still names folder 11. This passes only because ended
    // revisions do not count as content of a folder.
    EXPECT_EQ(1, WriteExchange<zarv::data::DeleteFolderReply>(state, testserver::DeleteFolder, common::DeleteFolder,
                                                              common::Untagged, folder)
                     .return_code());
}

}  // namespace
