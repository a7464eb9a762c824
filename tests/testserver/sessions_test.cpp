// Requests under a session: the fixture's open session 7 of "ada", key
// 00112233445566778899AABBCCDDEEFF.

#include "tests/support/testserverprocess.h"
#include "tests/testserver/rawclient.h"

#include "insertdictionaryrequest3.pb.h"
#include "selectdictionaryreply3.pb.h"
#include "selectdictionaryrequest3.pb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using rawclient::BodyLength;
using rawclient::CodeLength;
using rawclient::Decrypt;
using rawclient::Exchange;
using rawclient::Field;
using rawclient::Key;
using rawclient::MajorErcode;
using rawclient::MajorOpcode;
using rawclient::MinorErcode;
using rawclient::MinorOpcode;
using rawclient::OpenSessionId;
using rawclient::OpenSessionKey;
using rawclient::Request;
using rawclient::SessionId;
using rawclient::SignedField;
using rawclient::Split;
using rawclient::ZeroKey;
using ::testing::ElementsAre;
using testsupport::TestServerProcess;

// Sends a request under session 7 and returns the reply frame.
std::string Send(const TestServerProcess& server, int majorOpcode, const std::string& payload, int minorOpcode = 1)
{
    // The session id and its key go together: the server looks up the key by the id, so a request
    // under another key is refused, as the wrong-key case below shows.
    return Exchange(server.port(), Request(majorOpcode, minorOpcode, OpenSessionId, payload, OpenSessionKey));
}

// Asks for the words of one user and returns them in reply order, checking on the way that the
// request succeeded. Passing nullopt leaves the user id out of the message, which is different
// from sending some default id.
std::vector<std::string>
SelectWords(const TestServerProcess& server, int minorOpcode = 1, std::optional<int> userId = 1)
{
    zarv::data::SelectDictionaryRequest request;
    if (userId) {
        request.set_dictionary_user_id(*userId);
    }
    const std::string frame = Send(server, 35, request.SerializeAsString(), minorOpcode);
    EXPECT_EQ(0, SignedField(frame, MajorErcode));
    EXPECT_EQ(minorOpcode, SignedField(frame, MinorOpcode));
    zarv::data::SelectDictionaryReply reply;
    // A reply that cannot be decrypted becomes "?", which is no valid message: byte 0x3F names
    // wire type 7, which protobuf does not have. The failed decryption thus shows up as a failed
    // expectation instead of an access to an empty optional.
    EXPECT_TRUE(reply.ParseFromString(Decrypt(frame, OpenSessionKey).value_or("?")));
    EXPECT_TRUE(reply.has_sql_diag_rec());
    std::vector<std::string> words;
    for (const zarv::data::Dictionary& entry : reply.dictionary()) {
        // The expected owner is always user 1, whatever id was asked for, because the session
        // belongs to that user.
        EXPECT_EQ(1, entry.dictionary_user_id());
        words.push_back(entry.dictionary_word());
    }
    return words;
}

// Returns the raw reply frame and checks nothing, so callers can test for success and for refusals
// alike.
std::string InsertWord(const TestServerProcess& server, const std::string& word, int userId = 1)
{
    zarv::data::InsertDictionaryRequest request;
    zarv::data::Dictionary& entry = *request.mutable_dictionary();
    entry.set_dictionary_user_id(userId);
    entry.set_dictionary_word(word);
    entry.set_dictionary_description("");
    entry.set_dictionary_definition("");
    entry.set_dictionary_access(0);
    return Send(server, 20, request.SerializeAsString());
}

// A request without a user id gets the session user's words. One for another user is no error:
// SelectWords still expects code 0, and only the list is empty. The minor opcode -5 is echoed and
// does not change the answer.
TEST(TestServerSessions, DictionaryWordsAreTheSessionUsersOwn)
{
    TestServerProcess server;
    EXPECT_THAT(SelectWords(server, -5), ElementsAre("Quenlark", "keyring"));
    EXPECT_THAT(SelectWords(server, 1, std::nullopt), ElementsAre("Quenlark", "keyring"));
    EXPECT_TRUE(SelectWords(server, 1, 2).empty()) << "another user's words are not given out";
}

TEST(TestServerSessions, InsertedWordsAreSelectedAfterwards)
{
    TestServerProcess server;
    std::string frame = InsertWord(server, "Überlark");
    EXPECT_EQ(0, SignedField(frame, MajorErcode));
    EXPECT_EQ(20, SignedField(frame, MajorOpcode));
    EXPECT_EQ(OpenSessionId, SignedField(frame, SessionId));
    EXPECT_EQ(0u, Field(frame, CodeLength)) << "InsertDictionary has no reply message";
    InsertWord(server, "Überlark");
    // The word was inserted twice but is listed once, after the two words of the fixture.
    EXPECT_THAT(SelectWords(server), ElementsAre("Quenlark", "keyring", "Überlark"));

    // The two refusals have different codes: 74 for a word put under another user, 62 for an empty
    // word. The listing that follows shows that neither was stored.
    EXPECT_EQ(74, SignedField(InsertWord(server, "other", 2), MajorErcode));
    EXPECT_EQ(62, SignedField(InsertWord(server, ""), MajorErcode));
    EXPECT_THAT(SelectWords(server), ElementsAre("Quenlark", "keyring", "Überlark"));
}

TEST(TestServerSessions, TerminateUserSessionEndsTheSession)
{
    TestServerProcess server;
    std::string frame = Send(server, 4, "");
    EXPECT_EQ(0, SignedField(frame, MajorErcode));
    EXPECT_EQ(4, SignedField(frame, MajorOpcode));
    EXPECT_EQ(0u, Field(frame, CodeLength));
    // Once ended, session 7 is treated like one that never existed: selecting and a second
    // termination both get 66, the code that the unknown sessions below get too.
    frame = Send(server, 35, "");
    EXPECT_EQ(66, SignedField(frame, MajorErcode));
    frame = Send(server, 4, "");
    EXPECT_EQ(66, SignedField(frame, MajorErcode));
}

TEST(TestServerSessions, RequestsOutsideAKnownSessionAreRefusedWithAnEmptyPayload)
{
    struct Case
    {
        const char* what;
        int majorOpcode;
        int sessionId;
        Key key;
        std::string payload;
        int ercode;
    };
    zarv::data::SelectDictionaryRequest select;
    select.set_dictionary_user_id(1);
    const std::string request = select.SerializeAsString();
    // The codes show the order of the checks. Opcode 99 in unknown session 8 gives 66, not 88, so
    // the session is looked up before the operation. The two bad payloads are cut short: both
    // bytes of FF FF announce a further byte, and 0A opens a length-delimited field without its
    // length. They are built with explicit lengths to make the byte counts plain.
    const std::vector<Case> cases = {
        {"unknown session", 35, 8, OpenSessionKey, request, 66},
        {"no session", 35, INT_MIN, ZeroKey, request, 66},
        {"no session, empty payload", 4, INT_MIN, ZeroKey, "", 66},
        {"unknown operation in an unknown session", 99, 8, OpenSessionKey, request, 66},
        {"wrong key", 35, OpenSessionId, ZeroKey, request, 80},
        {"unknown operation", 99, OpenSessionId, OpenSessionKey, request, 88},
        {"client-side operation", -26, OpenSessionId, OpenSessionKey, "", 88},
        {"payload of another kind", 35, OpenSessionId, OpenSessionKey, std::string("\xFF\xFF", 2), 9},
        {"not an insert request", 20, OpenSessionId, OpenSessionKey, std::string("\x0A", 1), 9},
    };
    TestServerProcess server;
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.what);
        // The minor opcode -38 is used in every case so that its echo in the reply can be checked;
        // each request is made with the key of its own case.
        const std::string frame =
            Exchange(server.port(), Request(refused.majorOpcode, -38, refused.sessionId, refused.payload, refused.key));
        // This has to be an assertion, since the checks below read header fields and mean nothing
        // on a reply that is not a whole frame.
        ASSERT_TRUE(Split(frame));
        EXPECT_EQ(refused.ercode, SignedField(frame, MajorErcode));
        EXPECT_EQ(0, SignedField(frame, MinorErcode));
        EXPECT_EQ(refused.majorOpcode, SignedField(frame, MajorOpcode));
        EXPECT_EQ(-38, SignedField(frame, MinorOpcode));
        EXPECT_EQ(refused.sessionId, SignedField(frame, SessionId));
        EXPECT_EQ(0u, Field(frame, CodeLength));
        EXPECT_EQ(0u, Field(frame, BodyLength));
    }
    // Some of the refused requests named session 7, one of them with the wrong key, and the
    // session must still answer under its right key.
    EXPECT_THAT(SelectWords(server), ElementsAre("Quenlark", "keyring")) << "the session survives refusals";
}

}  // namespace
