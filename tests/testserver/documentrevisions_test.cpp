// SelectDocument with the minor opcode RevisionHistory: the revisions of one
// document (test.textproto, documents 300 to 302) whose periods overlap the
// one asked for.

#include "tests/support/testserverprocess.h"
#include "tests/testserver/rawclient.h"

#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using rawclient::Decrypt;
using rawclient::Exchange;
using rawclient::MajorErcode;
using rawclient::OpenSessionId;
using rawclient::OpenSessionKey;
using rawclient::Request;
using rawclient::SignedField;
using ::testing::ElementsAre;
using testsupport::TestServerProcess;

constexpr int SelectDocument = 37;
constexpr int RevisionHistory = -52;

// One reply boiled down to what the tests compare. The two lists run in step: starts[i] and
// bodies[i] come from the same revision, in the order the reply gives them.
struct History
{
    // Starts at -1, so a History that never got a code from a frame can't be taken for a success,
    // which is 0.
    int majorErcode = -1;
    std::vector<std::string> starts;
    std::vector<std::string> bodies;
};

// Sends one request under the open session and flattens the reply. On a nonzero major code, or a
// payload that can't be decrypted or parsed, the lists stay empty, so a test that expects no
// revisions has to check majorErcode as well.
History Select(const TestServerProcess& server,
               int documentId,
               const char* from,
               const char* to,
               int minorOpcode = RevisionHistory)
{
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(documentId);
    request.mutable_sys_period()->set_from(from);
    request.mutable_sys_period()->set_to(to);
    const std::string frame = Exchange(server.port(), Request(SelectDocument, minorOpcode, OpenSessionId,
                                                              request.SerializeAsString(), OpenSessionKey));
    History history;
    history.majorErcode = SignedField(frame, MajorErcode);
    zarv::data::SelectDocumentReply reply;
    // A failed decryption is replaced by "?", which is no protobuf message: its byte 0x3F asks for
    // wire type 7, which doesn't exist. An empty string would parse as a sound reply without
    // documents and hide the failure.
    if (history.majorErcode == 0 && reply.ParseFromString(Decrypt(frame, OpenSessionKey).value_or("?"))) {
        for (const zarv::data::Document& document : reply.document()) {
            EXPECT_EQ(documentId, document.document_id());
            history.starts.push_back(document.sys_period().from());
            history.bodies.push_back(document.document_body());
        }
    }
    return history;
}

TEST(TestServerRevisionHistory, AnswersEveryRevisionInTheWholePeriodInTheFixturesOrder)
{
    TestServerProcess server;
    // The bounds are wide enough to take in every start the fixture gives document 300, so nothing
    // is filtered out by time.
    const History history = Select(server, 300, "1400-01-01 00:00:00", "9999-12-31 00:00:00");
    EXPECT_EQ(0, history.majorErcode);
    // The current revision comes first and the oldest last. ElementsAre checks order and count
    // too, so a sorted or doubled answer fails.
    EXPECT_THAT(history.starts, ElementsAre("2024-07-01 12:00:00", "2024-01-15 08:30:00", "2023-11-05 23:45:10.25"));
    EXPECT_THAT(history.bodies, ElementsAre("<p>Third draft</p>", "<p>Second draft</p>", "<p>First draft</p>"));
}

TEST(TestServerRevisionHistory, AnswersOnlyTheRevisionsThatOverlapThePeriod)
{
    TestServerProcess server;
    // The middle revision starts on 15 January, before the period asked for, and the next one
    // starts on 1 July, after it. Overlap is what counts, not a start inside the period.
    EXPECT_THAT(Select(server, 300, "2024-02-01 00:00:00", "2024-03-01 00:00:00").starts,
                ElementsAre("2024-01-15 08:30:00"));
    // This period begins after all three starts, so only the revision still in force then can
    // overlap it.
    EXPECT_THAT(Select(server, 300, "2025-01-01 00:00:00", "9999-12-31 00:00:00").starts,
                ElementsAre("2024-07-01 12:00:00"));
}

TEST(TestServerRevisionHistory, ADocumentWithoutRevisionsOrUnknownHasNone)
{
    TestServerProcess server;
    const History none = Select(server, 302, "1400-01-01 00:00:00", "9999-12-31 00:00:00");
    // Shows that the empty list below is a successful answer, not a refusal that left the list
    // empty.
    EXPECT_EQ(0, none.majorErcode);
    EXPECT_TRUE(none.starts.empty());
    EXPECT_TRUE(Select(server, 999, "1400-01-01 00:00:00", "9999-12-31 00:00:00").starts.empty());
}

TEST(TestServerRevisionHistory, AnotherMinorOpcodeAnswersTheCurrentRevisionOnly)
{
    TestServerProcess server;
    // The same document and period as in the first test, where three revisions came back. Only the
    // minor opcode differs, so it alone makes the difference in the answer.
    const History current = Select(server, 300, "1400-01-01 00:00:00", "9999-12-31 00:00:00", 1);
    EXPECT_EQ(0, current.majorErcode);
    EXPECT_THAT(current.bodies, ElementsAre("<p>Third draft</p>"));
}

}  // namespace
