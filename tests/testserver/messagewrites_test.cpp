// The message folder and message operations, called straight on a small
// fixture: what each change stores, what the listings then show, and the
// refusals of a non-empty folder and of a message that another answers.

#include "library/common/codes.h"
#include "product/testserver/operations.h"
#include "tests/testserver/serverstatefixture.h"

#include "deletemessagefolderreply3.pb.h"
#include "deletemessagefolderrequest3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertmessagefolderreply3.pb.h"
#include "insertmessagefolderrequest3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "selectmessagefolderreply3.pb.h"
#include "selectmessagefolderrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "updatemessagefolderreply3.pb.h"
#include "updatemessagefolderrequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserreply3.pb.h"
#include "updatemessageuserrequest3.pb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testserver::Answer;
using testserver::Call;
using testserver::ServerState;

// Ann (root folder 10 with Work 11 and Empty 12) wrote 100 to Bob and Cy;
// Bob answered it with 101, to Ann in her Work folder.
const char* const MessageWritesFixture = R"(
account { name: "ann" password: "a" record { user_id: 1 user_last_name: "Ames" user_message_folder_id: 10 } }
account { name: "bob" password: "b" record { user_id: 2 user_last_name: "Bell" user_message_folder_id: 20 } }
account { name: "cy" password: "c" record { user_id: 3 user_last_name: "Cole" user_message_folder_id: 30 } }
message_folder { message_folder_id: 10 message_folder_user_id: 1 message_folder_parent_id: -2147483647 }
message_folder { message_folder_id: 11 message_folder_user_id: 1 message_folder_parent_id: 10 message_folder_name: "Work" }
message_folder { message_folder_id: 12 message_folder_user_id: 1 message_folder_parent_id: 10 message_folder_name: "Empty" }
message_folder { message_folder_id: 20 message_folder_user_id: 2 message_folder_parent_id: -2147483647 }
message { message_id: 100 message_user_id: 1 message_folder_id: 10 message_subject: "Hello"
          message_sender { user_id: 1 } message_recipient { user_id: 2 } message_user_is_recipient: true
          message_user_message_id: 100 message_user_user_id: 2 message_user_message_folder_id: 20
          message_user_field: 0 message_user_properties: 1 }
message { message_id: 100 message_user_id: 1 message_folder_id: 10 message_subject: "Hello"
          message_sender { user_id: 1 } message_recipient { user_id: 3 } message_user_is_recipient: true
          message_user_message_id: 100 message_user_user_id: 3 message_user_message_folder_id: 30
          message_user_field: 1 message_user_properties: 1 }
message { message_id: 101 message_user_id: 2 message_folder_id: 20 message_parent_id: 100 message_subject: "RE: Hello"
          message_sender { user_id: 2 } message_recipient { user_id: 1 } message_user_is_recipient: true
          message_user_message_id: 101 message_user_user_id: 1 message_user_message_folder_id: 11
          message_user_field: 0 message_user_properties: 1 }
)";

// Each test runs on a new fixture object with a ServerState freshly loaded from the text above, so
// a change made in one test never reaches another. Send serializes a request and hands it to a
// handler, Ask adds the checks for an answer without a major error, and Own, Received and Folders
// turn listings into short strings. The tests write through the handlers and read back through
// these listings, so a broken listing can also fail a test about a write.
class TestServerMessageWrites : public ::testing::Test
{
protected:
    TestServerMessageWrites()
        : m_state(Load())
    {}

    // Takes the handler as a plain function pointer, so one helper serves all the operations here,
    // and returns the raw Answer. The refusal tests call it directly because they check the error
    // codes themselves. The minor opcode matters for UpdateMessage and UpdateMessageUser, which
    // are called both with the default and with MoveMessage.
    Answer Send(testserver::Answer (*handler)(ServerState&, const Call&),
                const google::protobuf::Message& request,
                int minorOpcode = common::Untagged)
    {
        // The handler gets the request as serialized bytes, so a field left unset by a test is
        // absent there too. The call only points to m_session, which outlives it as a member of
        // the fixture.
        const Call call{0, minorOpcode, &m_session, request.SerializeAsString()};
        return handler(m_state, call);
    }

    // Reply occurs only in the return type and cannot be deduced, so callers name it, and it has
    // to be the type that belongs to the handler. The major error code must be 0, but the minor
    // code is not looked at, and a return_code of 0 still passes here, as for the unknown message
    // 999 below.
    template <typename Reply>
    Reply Ask(testserver::Answer (*handler)(ServerState&, const Call&),
              const google::protobuf::Message& request,
              int minorOpcode = common::Untagged)
    {
        const Answer answer = Send(handler, request, minorOpcode);
        // EXPECT and not ASSERT, because ASSERT leaves with a bare return and does not compile in
        // a function that returns a value. After a failure the helper carries on and returns
        // whatever was parsed.
        EXPECT_EQ(0, answer.majorErcode);
        Reply reply;
        EXPECT_TRUE(reply.ParseFromString(answer.payload));
        return reply;
    }

    // The subjects and folders of a user's own messages, as "subject@folder".
    std::vector<std::string> Own(int userId, int folderId = -1)
    {
        zarv::data::SelectMessageRequest request;
        request.set_message_user_id(userId);
        // With -1 the field stays unset, which lists the user's messages from whatever folder they
        // are in: Own(1) finds Hello in folder 10 without naming it.
        if (folderId >= 0) {
            request.set_message_folder_id(folderId);
        }
        std::vector<std::string> listed;
        const auto reply = Ask<zarv::data::SelectMessageReply>(testserver::SelectMessage, request);
        for (const auto& message : reply.message()) {
            // The stored rows do carry a recipient and the recipient flag. The author's listing
            // has to drop both, since one entry there stands for all the addressees of a message.
            EXPECT_FALSE(message.has_message_recipient());
            EXPECT_FALSE(message.message_user_is_recipient());
            listed.push_back(message.message_subject() + "@" + std::to_string(message.message_folder_id()));
        }
        return listed;
    }

    // A user's received messages, as "subject@folder/properties".
    std::vector<std::string> Received(int userId, int folderId = -1)
    {
        // The filters are the addressee's user and folder, not the author's: message 100 lies in
        // folder 10 for Ann, in 20 for Bob and in 30 for Cy.
        zarv::data::SelectMessageUserRequest request;
        request.set_message_user_user_id(userId);
        if (folderId >= 0) {
            request.set_message_user_message_folder_id(folderId);
        }
        std::vector<std::string> listed;
        const auto reply = Ask<zarv::data::SelectMessageUserReply>(testserver::SelectMessageUser, request);
        for (const auto& message : reply.message()) {
            EXPECT_TRUE(message.message_user_is_recipient());
            // The fixture rows hold nothing but a user_id in message_sender, so the last name must
            // have been filled in from the sender's account record.
            EXPECT_FALSE(message.message_sender().user_last_name().empty()) << "the sender's public record";
            listed.push_back(message.message_subject() + "@" + std::to_string(message.message_user_message_folder_id())
                             + "/" + std::to_string(message.message_user_properties()));
        }
        return listed;
    }

    // The folders directly below one parent, as "name#id". Their order counts, because the tests
    // compare with ElementsAre: the fixture's folders come in the order of the text, an inserted
    // one after them.
    std::vector<std::string> Folders(int userId, int parentId)
    {
        zarv::data::SelectMessageFolderRequest request;
        request.set_message_folder_user_id(userId);
        request.set_message_folder_parent_id(parentId);
        std::vector<std::string> names;
        const auto reply = Ask<zarv::data::SelectMessageFolderReply>(testserver::SelectMessageFolder, request);
        for (const auto& folder : reply.message_folder()) {
            names.push_back(folder.message_folder_name() + "#" + std::to_string(folder.message_folder_id()));
        }
        return names;
    }

    // The same session is used when listing for users 2 and 3, so these listings follow the user
    // named in the request and not the session.
    testserver::Session m_session{7, 1, {}};

private:
    // Static because it runs in the constructor's initializer list, before m_state exists.
    static ServerState Load() { return serverstatefixture::FromText(MessageWritesFixture); }

    ServerState m_state;
};

TEST_F(TestServerMessageWrites, ListingsByUserAndFolder)
{
    // Message 100 is stored as two rows, one for Bob and one for Cy, yet its author sees it once.
    EXPECT_THAT(Own(1), ElementsAre("Hello@10"));
    // Folder 11 does hold message 101, but as mail that Ann received; she did not write it, so her
    // own listing of that folder stays empty.
    EXPECT_THAT(Own(1, 11), IsEmpty());
    EXPECT_THAT(Received(1), ElementsAre("RE: Hello@11/1"));
    EXPECT_THAT(Received(2), ElementsAre("Hello@20/1"));
    // The reverse case: folder 10 holds message 100 as Ann's own, and no row addressed to her lies
    // there.
    EXPECT_THAT(Received(1, 10), IsEmpty());
    EXPECT_THAT(Folders(1, 10), ElementsAre("Work#11", "Empty#12"));
}

TEST_F(TestServerMessageWrites, FoldersAreInsertedRenamedAndDeletedUnlessTheyHoldSomething)
{
    zarv::data::InsertMessageFolderRequest insert;
    insert.mutable_message_folder()->set_message_folder_user_id(1);
    insert.mutable_message_folder()->set_message_folder_parent_id(10);
    insert.mutable_message_folder()->set_message_folder_name("New");
    const auto inserted = Ask<zarv::data::InsertMessageFolderReply>(testserver::InsertMessageFolder, insert);
    EXPECT_EQ(inserted.return_code(), 1);
    // The highest folder id in the fixture is 20, so the new folder gets 21.
    EXPECT_EQ(inserted.message_folder_id(), 21);

    // Only the id and the name are set. The renamed folder is still listed for user 1 under parent
    // 10, so the update leaves the unset owner and parent as they were.
    zarv::data::UpdateMessageFolderRequest update;
    update.mutable_message_folder()->set_message_folder_id(21);
    update.mutable_message_folder()->set_message_folder_name("Renamed");
    EXPECT_EQ(Ask<zarv::data::UpdateMessageFolderReply>(testserver::UpdateMessageFolder, update).return_code(), 1);
    EXPECT_THAT(Folders(1, 10), ElementsAre("Work#11", "Empty#12", "Renamed#21"));

    // Folder 10 holds subfolders as well as message 100. Folder 11 has no subfolder, but message
    // 101 lies there as Ann's received copy, so an addressee's row is enough to block the
    // deletion.
    for (const int holding : {10, 11}) {
        zarv::data::DeleteMessageFolderRequest remove;
        remove.set_message_folder_id(holding);
        const Answer answer = Send(testserver::DeleteMessageFolder, remove);
        // This refusal leaves both error codes at 0; return_code and the diagnostic record alone
        // tell it from a success. The refused DeleteMessage in the last test differs, with codes 4
        // and 1.
        EXPECT_EQ(answer.majorErcode, 0);
        EXPECT_EQ(answer.minorErcode, 0);
        zarv::data::DeleteMessageFolderReply reply;
        ASSERT_TRUE(reply.ParseFromString(answer.payload));
        EXPECT_EQ(reply.return_code(), 0) << holding;
        EXPECT_EQ(reply.sql_diag_rec().sqlc(), common::ForeignKeyViolation) << holding;
    }
    // Folder 12 has neither subfolders nor messages, so it can go, and its siblings stay listed.
    zarv::data::DeleteMessageFolderRequest remove;
    remove.set_message_folder_id(12);
    EXPECT_EQ(Ask<zarv::data::DeleteMessageFolderReply>(testserver::DeleteMessageFolder, remove).return_code(), 1);
    EXPECT_THAT(Folders(1, 10), ElementsAre("Work#11", "Renamed#21"));
}

TEST_F(TestServerMessageWrites, ANewMessageStoresOneRowPerAddressee)
{
    zarv::data::InsertMessageRequest insert;
    insert.mutable_message()->set_message_user_id(1);
    insert.mutable_message()->set_message_folder_id(11);
    insert.mutable_message()->set_message_subject("News");
    insert.mutable_message()->mutable_message_sender()->set_user_id(1);
    // A message without addressees is stored too. The highest id in the fixture is 101, so it gets
    // 102, and sending the same request object again makes a second message, 103.
    EXPECT_EQ(Ask<zarv::data::InsertMessageReply>(testserver::InsertMessage, insert).message_id(), 102);
    // Bob's row names neither folder nor properties. It ends up in folder 20, the message folder
    // of his account record, with properties 1.
    zarv::data::Message* to = insert.add_message_user();
    to->set_message_user_user_id(2);
    to->set_message_user_field(0);
    // Cy's row sets both, and both are kept: folder 31 instead of his account's 30, and properties
    // 0 instead of 1. A zero that was set therefore counts as a value, not as a missing one.
    zarv::data::Message* cc = insert.add_message_user();
    cc->set_message_user_user_id(3);
    cc->set_message_user_field(1);
    cc->set_message_user_message_folder_id(31);
    cc->set_message_user_properties(0);
    const auto reply = Ask<zarv::data::InsertMessageReply>(testserver::InsertMessage, insert);
    EXPECT_EQ(reply.message_id(), 103);
    EXPECT_EQ(reply.return_code(), 1);
    // Two entries for two inserts: the second message has two addressee rows but still appears
    // once to its author.
    EXPECT_THAT(Own(1, 11), ElementsAre("News@11", "News@11"));
    EXPECT_THAT(Received(2), ElementsAre("Hello@20/1", "News@20/1"));
    EXPECT_THAT(Received(3), ElementsAre("Hello@30/1", "News@31/0"));
}

TEST_F(TestServerMessageWrites, UpdatesKeepEachAddresseesRow)
{
    // Under MoveMessage only the folder changes. The request has no subject, and the message is
    // still called Hello afterwards.
    zarv::data::UpdateMessageRequest move;
    move.mutable_message()->set_message_id(100);
    move.mutable_message()->set_message_folder_id(11);
    EXPECT_EQ(Ask<zarv::data::UpdateMessageReply>(testserver::UpdateMessage, move, common::MoveMessage).return_code(),
              1);
    EXPECT_THAT(Own(1), ElementsAre("Hello@11"));

    // The plain update replaces the message's content in both addressee rows, while each row keeps
    // its own folder and properties: 20/1 for Bob and 30/1 for Cy.
    zarv::data::UpdateMessageRequest whole;
    whole.mutable_message()->set_message_id(100);
    whole.mutable_message()->set_message_user_id(1);
    whole.mutable_message()->set_message_folder_id(11);
    whole.mutable_message()->set_message_subject("Hello again");
    whole.mutable_message()->mutable_message_sender()->set_user_id(1);
    EXPECT_EQ(Ask<zarv::data::UpdateMessageReply>(testserver::UpdateMessage, whole).return_code(), 1);
    EXPECT_THAT(Received(2), ElementsAre("Hello again@20/1"));
    EXPECT_THAT(Received(3), ElementsAre("Hello again@30/1"));

    // An addressee's row is found by message and user together. The first call sets the properties
    // to 0, the second moves the row, and the listing shows both results as "@10/0".
    zarv::data::UpdateMessageUserRequest user;
    user.mutable_message()->set_message_user_message_id(101);
    user.mutable_message()->set_message_user_user_id(1);
    user.mutable_message()->set_message_user_properties(0);
    EXPECT_EQ(Ask<zarv::data::UpdateMessageUserReply>(testserver::UpdateMessageUser, user).return_code(), 1);
    user.mutable_message()->set_message_user_message_folder_id(10);
    EXPECT_EQ(
        Ask<zarv::data::UpdateMessageUserReply>(testserver::UpdateMessageUser, user, common::MoveMessage).return_code(),
        1);
    EXPECT_THAT(Received(1), ElementsAre("RE: Hello@10/0"));

    // An unknown id is not an error: the major code stays 0, as Ask checks, and return_code 0 says
    // that nothing was updated.
    whole.mutable_message()->set_message_id(999);
    EXPECT_EQ(Ask<zarv::data::UpdateMessageReply>(testserver::UpdateMessage, whole).return_code(), 0);
}

TEST_F(TestServerMessageWrites, AnAnsweredMessageIsNotDeletedAnAddresseeRowIs)
{
    zarv::data::DeleteMessageRequest remove;
    remove.set_message_id(100);
    // Message 101 has 100 as its parent, which blocks the deletion. Ask would fail on the major
    // code 4, hence Send.
    const Answer refused = Send(testserver::DeleteMessage, remove);
    EXPECT_EQ(refused.majorErcode, 4);
    EXPECT_EQ(refused.minorErcode, 1);
    zarv::data::DeleteMessageReply reply;
    ASSERT_TRUE(reply.ParseFromString(refused.payload));
    EXPECT_EQ(reply.return_code(), 0);
    EXPECT_EQ(reply.sql_diag_rec().sqlc(), common::ForeignKeyViolation);
    EXPECT_EQ(reply.sql_diag_rec().sqls(), "23503");
    EXPECT_THAT(Own(1), ElementsAre("Hello@10"));

    // Deletes the row of message 100 for Cy alone; Bob's row of the same message must survive.
    zarv::data::DeleteMessageUserRequest addressee;
    addressee.set_message_user_message_id(100);
    addressee.set_message_user_user_id(3);
    EXPECT_EQ(Ask<zarv::data::DeleteMessageUserReply>(testserver::DeleteMessageUser, addressee).return_code(), 1);
    EXPECT_THAT(Received(3), IsEmpty());
    EXPECT_THAT(Received(2), ElementsAre("Hello@20/1"));
    addressee.set_message_user_user_id(2);
    EXPECT_EQ(Ask<zarv::data::DeleteMessageUserReply>(testserver::DeleteMessageUser, addressee).return_code(), 1);
    EXPECT_THAT(Own(1), ElementsAre("Hello@10")) << "the author keeps the message without addressees";
    // The same request a second time finds no row and reports 0 instead of an error.
    EXPECT_EQ(Ask<zarv::data::DeleteMessageUserReply>(testserver::DeleteMessageUser, addressee).return_code(), 0);

    // The order matters: once the answer 101 is gone nothing refers to 100 any more, and the
    // deletion refused at the start of the test succeeds.
    remove.set_message_id(101);
    EXPECT_EQ(Ask<zarv::data::DeleteMessageReply>(testserver::DeleteMessage, remove).return_code(), 1);
    EXPECT_THAT(Received(1), IsEmpty());
    remove.set_message_id(100);
    EXPECT_EQ(Ask<zarv::data::DeleteMessageReply>(testserver::DeleteMessage, remove).return_code(), 1);
    EXPECT_THAT(Own(1), IsEmpty());
}

}  // namespace
