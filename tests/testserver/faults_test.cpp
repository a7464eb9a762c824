// Each fault mode produces the bytes it promises. The request is a log-on,
// whose reply always has a payload, so every mode has something to break.

#include "library/common/codes.h"
#include "library/gui/framework/replytypes.h"
#include "library/gui/framework/replyverdict.h"
#include "product/testserver/faults.h"
#include "product/testserver/operations.h"
#include "tests/support/testserverprocess.h"
#include "tests/testserver/rawclient.h"

#include "authenticateuserreply3.pb.h"
#include "sqldiagrec3.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using rawclient::AtagLength;
using rawclient::Blocks;
using rawclient::BodyLength;
using rawclient::ByteOrder;
using rawclient::CodeLength;
using rawclient::Decrypt;
using rawclient::Exchange;
using rawclient::Field;
using rawclient::LogOnRequest;
using rawclient::MajorErcode;
using rawclient::MajorOpcode;
using rawclient::MinorErcode;
using rawclient::Request;
using rawclient::SessionId;
using rawclient::SignedField;
using rawclient::Split;
using rawclient::ZeroKey;
using testsupport::TestServerProcess;

// The payload of a sound log-on reply.
void ExpectLogOnPayload(const std::optional<std::string>& payload)
{
    // A failed ASSERT leaves only this helper, not the test that called it. It is needed here
    // because the next lines read the payload.
    ASSERT_TRUE(payload);
    zarv::data::AuthenticateUserReply reply;
    ASSERT_TRUE(reply.ParseFromString(*payload));
    EXPECT_TRUE(reply.user_session_inserted());
}

// A complete frame whose blocks are as the client sends them.
void ExpectSoundFrame(const std::string& frame)
{
    const std::optional<Blocks> blocks = Split(frame);
    ASSERT_TRUE(blocks);
    // The header takes 80 bytes, the initialization vector 16 and the tag 16, then comes the code.
    // A code of 300 bytes makes a frame of 412. Anything more, such as a plain body, breaks the
    // sum.
    EXPECT_EQ(frame.size(), 80 + 16 + 16 + blocks->code.size());
    EXPECT_GT(blocks->code.size(), 0u);
    ExpectLogOnPayload(Decrypt(frame, ZeroKey));
}

// Flips bit 0 of the first byte of the tag or the code back.
std::string Unflip(std::string frame, std::size_t offset)
{
    // XOR with the same bit undoes itself: 0x41 becomes 0x40, and 0x40 becomes 0x41 again. The XOR
    // is computed as an int, hence the cast back to char.
    frame[offset] = static_cast<char>(frame[offset] ^ 0x01);
    return frame;
}

// One row of the table below: the faults to start the server with and the check on the raw bytes
// that came back.
struct FaultCase
{
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    std::vector<std::string> faults;
    // Gets the frame as received, which may be empty or cut short, so each check must test the
    // size before it reads fields.
    std::function<void(const std::string& frame)> check;
};

// GoogleTest finds this by its name and argument type when it prints a parameter. Without it the
// parameter would be shown as a dump of its bytes.
void PrintTo(const FaultCase& faultCase, std::ostream* out)
{
    *out << faultCase.name;
}

class Faults : public ::testing::TestWithParam<FaultCase>
{};

TEST_P(Faults, ProduceTheBytesTheyPromise)
{
    TestServerProcess server(GetParam().faults);
    // Without a port there is nothing to connect to, so the test stops here and doesn't blame the
    // fault for an empty frame.
    ASSERT_NE(0, server.port());
    // Each case has a server process of its own and sends the same log-on, so a difference in the
    // bytes comes from the faults.
    GetParam().check(Exchange(server.port(), LogOnRequest("ada", "ada-secret")));
}

// Sizes are worked out from the layout header, initialization vector, tag, code, plain body. Where
// a fault spoils only the header or adds a block, the payload is decrypted as well, to show that
// the rest of the reply is intact.
const FaultCase FaultCases[] = {
    {"none", {}, ExpectSoundFrame},
    {"close_after_0_header_bytes",
     {"close-after-header-bytes=0"},
     [](const std::string& frame) { EXPECT_EQ(0u, frame.size()); }},
    {"close_after_40_header_bytes",
     {"close-after-header-bytes=40"},
     [](const std::string& frame) {
         // An ASSERT, as the fields are read next. Forty bytes are enough for both: the major
         // opcode sits at bytes 20 to 23.
         ASSERT_EQ(40u, frame.size());
         EXPECT_EQ(1u, Field(frame, ByteOrder));
         EXPECT_EQ(3u, Field(frame, MajorOpcode));
     }},
    {"close_after_79_header_bytes",
     {"close-after-header-bytes=79"},
     [](const std::string& frame) { EXPECT_EQ(79u, frame.size()); }},
    {"close_mid_code",
     {"close-mid-code"},
     [](const std::string& frame) {
         ASSERT_GE(frame.size(), 80u);
         // The header still tells the full length of the code, although only half of it is sent.
         const std::size_t code = Field(frame, CodeLength);
         EXPECT_GT(code, 0u);
         // With a code of 301 bytes, the division gives 150 and the frame is 262 bytes long. Split
         // then has to fail, because the frame ends before the length told in the header.
         EXPECT_EQ(80 + 16 + 16 + code / 2, frame.size());
         EXPECT_FALSE(Split(frame));
     }},
    {"flip_tag",
     {"flip-tag"},
     [](const std::string& frame) {
         // The lengths are all sound, so the frame still splits. Only the decryption notices the
         // flipped bit.
         ASSERT_TRUE(Split(frame));
         EXPECT_FALSE(Decrypt(frame, ZeroKey));
         // The tag begins at byte 96, after the header and the 16 bytes of the initialization
         // vector. That the payload decrypts once this one bit is turned back proves that nothing
         // else was changed.
         ExpectLogOnPayload(Decrypt(Unflip(frame, 80 + 16), ZeroKey));
     }},
    {"flip_code",
     {"flip-code"},
     [](const std::string& frame) {
         ASSERT_TRUE(Split(frame));
         EXPECT_FALSE(Decrypt(frame, ZeroKey));
         // The code begins at byte 112, after the 16 bytes of the tag.
         ExpectLogOnPayload(Decrypt(Unflip(frame, 80 + 32), ZeroKey));
     }},
    {"big_endian_header",
     {"big-endian-header", "session-id=5"},
     [](const std::string& frame) {
         ASSERT_GE(frame.size(), 80u);
         // The byte order field reads 0 here, where a usual frame has 1. The session id 5 makes
         // the order of the bytes visible in the next field, which a zero would not.
         EXPECT_EQ(std::string(4, '\0'), frame.substr(0, 4));
         // The length is given because the text holds zero bytes: without it the string would end
         // at the first one and be empty.
         EXPECT_EQ(std::string("\0\0\0\5", 4), frame.substr(4, 4));
         EXPECT_EQ(std::string("\0\0\0\3", 4), frame.substr(20, 4));
         EXPECT_EQ(std::string("\0\0\0\x10", 4), frame.substr(64, 4));
         // The bytes are now 0, 0, 0, 3 and still read as 3, so the bare client follows the byte
         // order told in the header. The full check of the frame after this relies on that.
         EXPECT_EQ(3u, Field(frame, MajorOpcode));
         ExpectSoundFrame(frame);
     }},
    {"error_codes_2_1",
     {"error-codes=2,1"},
     [](const std::string& frame) {
         // The major code is at bytes 28 to 31 and the minor one at 32 to 35, least significant
         // byte first.
         EXPECT_EQ(std::string("\2\0\0\0\1\0\0\0", 8), frame.substr(28, 8));
         ExpectSoundFrame(frame);
     }},
    {"error_codes_1_1",
     {"error-codes=1,1"},
     [](const std::string& frame) {
         EXPECT_EQ(1, SignedField(frame, MajorErcode));
         EXPECT_EQ(1, SignedField(frame, MinorErcode));
         // Error codes alone don't take the payload away: the log-on reply is still there and
         // decrypts.
         ExpectSoundFrame(frame);
     }},
    {"plain_body",
     {"plain-body"},
     [](const std::string& frame) {
         const std::optional<Blocks> blocks = Split(frame);
         ASSERT_TRUE(blocks);
         EXPECT_EQ("unauthenticated plain body", blocks->body);
         // The header counts the plain body too, so a reader can tell where the frame ends.
         EXPECT_EQ(blocks->body.size(), Field(frame, BodyLength));
         EXPECT_EQ(frame.size(), 80 + 32 + blocks->code.size() + blocks->body.size());
         // The extra body takes no part in the encryption, so the payload decrypts just as without
         // it.
         ExpectLogOnPayload(Decrypt(frame, ZeroKey));
     }},
    {"ivec_length_12",
     {"ivec-length=12"},
     [](const std::string& frame) {
         const std::optional<Blocks> blocks = Split(frame);
         ASSERT_TRUE(blocks);
         EXPECT_EQ(12u, blocks->ivec.size());
         // The length in the header and the bytes sent agree, so the frame splits; the code simply
         // starts four bytes earlier than usual.
         EXPECT_EQ(frame.size(), 80 + 12 + 16 + blocks->code.size());
     }},
    {"ivec_length_20",
     {"ivec-length=20"},
     [](const std::string& frame) {
         const std::optional<Blocks> blocks = Split(frame);
         ASSERT_TRUE(blocks);
         // The first 16 bytes are the usual ones and the four added after them are zero.
         EXPECT_EQ(std::string(4, '\0'), blocks->ivec.substr(16));
         EXPECT_EQ(frame.size(), 80 + 20 + 16 + blocks->code.size());
     }},
    {"atag_length_0",
     {"atag-length=0"},
     [](const std::string& frame) {
         const std::optional<Blocks> blocks = Split(frame);
         ASSERT_TRUE(blocks);
         EXPECT_EQ(0u, Field(frame, AtagLength));
         // No tag is sent at all, so the 16 bytes it usually takes are missing from the sum.
         EXPECT_EQ(frame.size(), 80 + 16 + blocks->code.size());
     }},
    {"huge_code_length",
     {"huge-code-length"},
     [](const std::string& frame) {
         // The largest signed 32-bit number. The frame can't be split by such a length, so only
         // its size is checked below.
         EXPECT_EQ(0x7FFFFFFFu, Field(frame, CodeLength));
         // The log-on reply's real code, a few kilobytes, then the server closes.
         EXPECT_GT(frame.size(), 80u + 32u);
         // A loose upper bound: the server must not send anything near the length it claims.
         EXPECT_LT(frame.size(), 65536u);
     }},
    {"session_id",
     {"session-id=-12345"},
     [](const std::string& frame) {
         // Read as signed, since the field holds the negative number in two's complement and would
         // come out as a huge unsigned one.
         EXPECT_EQ(-12345, SignedField(frame, SessionId));
         ExpectSoundFrame(frame);
     }},
    {"no_reply", {"no-reply"}, [](const std::string& frame) { EXPECT_EQ(0u, frame.size()); }},
    // The bare client half-closes after its request, which a hanging server
    // takes as the client giving up.
    {"hang", {"hang"}, [](const std::string& frame) { EXPECT_EQ(0u, frame.size()); }},
};

// Uses the name of each case, so a failure shows the fault and not just an index.
INSTANTIATE_TEST_SUITE_P(TestServer,
                         Faults,
                         ::testing::ValuesIn(FaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(TestServerFaultDelay, HoldsTheReplyBack)
{
    TestServerProcess server({"delay-ms=400"});
    // Taken once the server is up, so its start doesn't count towards the delay. A steady clock
    // isn't moved by changes of the system time.
    const auto start = std::chrono::steady_clock::now();
    // The delay must not alter the reply, so the frame is checked in full.
    ExpectSoundFrame(Exchange(server.port(), LogOnRequest("ada", "ada-secret")));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
}

TEST(TestServerFaultTrickle, SendsTheWholeReplyAByteAtATime)
{
    // A refusal: a reply of 112 bytes without a payload.
    TestServerProcess server({"trickle-ms=5"});
    const auto start = std::chrono::steady_clock::now();
    const std::string frame = Exchange(server.port(), Request(35, 1, 8, "", ZeroKey));
    // 112 is the header, the initialization vector and the tag: 80 + 16 + 16, with a code of
    // length 0.
    ASSERT_EQ(112u, frame.size());
    EXPECT_TRUE(Split(frame));
    EXPECT_EQ(66, SignedField(frame, MajorErcode));
    // 112 bytes have 111 gaps between them, so at 5 ms each the reply takes at least 555 ms. A
    // pause before the first or after the last byte is not required.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5 * 111));
}

TEST(TestServerFaultHang, AnswersTheFirstRequestsThenHoldsEveryLaterOneUnanswered)
{
    using namespace std::chrono_literals;
    const std::string logOn = LogOnRequest("ada", "ada-secret");
    // A refused request of opcode 35, which the log-ons do not count for.
    const std::string other = Request(35, 1, 8, "", ZeroKey);
    // The request that hangs is kept by reference. That works because both strings are declared
    // outside the loop and outlive it.
    struct Case
    {
        const char* fault;
        // How many log-ons get a sound reply before the hanging request is sent.
        int logOnsAnswered;
        const std::string& hanging;
    };
    // With "hang-after=0" the first log-on hangs already; with 2, the third one does. With "0@35"
    // three log-ons are answered, and then the first request of opcode 35 hangs.
    for (const Case& c :
         {Case{"hang-after=0", 0, logOn}, Case{"hang-after=2", 2, logOn}, Case{"hang-after=0@35", 3, other}}) {
        TestServerProcess server({c.fault});
        for (int index = 0; index < c.logOnsAnswered; ++index) {
            ExpectSoundFrame(Exchange(server.port(), logOn));
        }
        // Two rounds, to show that the server goes on hanging and doesn't recover after the first
        // unanswered request.
        for (int round = 0; round < 2; ++round) {
            bool timedOut = false;
            // The client gives up after 300 ms. No bytes alone would also fit a closed connection,
            // so the timeout tells the two apart.
            EXPECT_EQ(0u, Exchange(server.port(), c.hanging, "127.0.0.1", 300ms, &timedOut).size()) << c.fault;
            EXPECT_TRUE(timedOut) << c.fault << ": held open, not closed";
        }
    }
}

TEST(TestServerFaultScope, FaultsApplyToRefusalsToo)
{
    TestServerProcess server({"error-codes=2,1", "session-id=9"});
    const std::string frame = Exchange(server.port(), Request(35, 1, 8, "", ZeroKey));
    // The same request without this fault gets the major code 66, so the fault's codes take the
    // place of the refusal's own.
    EXPECT_EQ(2, SignedField(frame, MajorErcode));
    EXPECT_EQ(9, SignedField(frame, SessionId));
}

TEST(TestServerFaultScope, AModeLimitedToAnOpcodeLeavesTheOthersAlone)
{
    // Both limited modes are active in one server, and each must work for its own opcode: 35 gets
    // no reply, while the log-on, opcode 3, is answered with the changed codes.
    TestServerProcess server({"no-reply@35", "error-codes=2,1@3"});
    EXPECT_EQ(0u, Exchange(server.port(), Request(35, 1, 8, "", ZeroKey)).size());
    const std::string logOn = Exchange(server.port(), LogOnRequest("ada", "ada-secret"));
    EXPECT_EQ(2, SignedField(logOn, MajorErcode));
}

TEST(TestServerFaultScope, ALimitNeedsAKnownModeAndAnOpcode)
{
    // The faults are, in turn: an empty opcode, one that is no number, an unknown mode, a mode
    // without its value, a pair with one half only, a negative count and a count left out.
    for (const char* mode :
         {"no-reply@", "no-reply@x", "nothing@40", "delay-ms@40", "error-codes=2@40", "hang-after=-1", "hang-after"}) {
        // Both are made anew for each mode, so an error text left by an earlier one can't pass for
        // this one's.
        testserver::Faults faults;
        std::string error;
        EXPECT_FALSE(faults.add(mode, error)) << mode;
        EXPECT_FALSE(error.empty()) << mode;
    }
    testserver::Faults faults;
    std::string error;
    ASSERT_TRUE(faults.add("no-reply@40", error)) << error;
    // The limited mode isn't switched on in general. It shows only in the set that forOpcode
    // returns for 40.
    EXPECT_FALSE(faults.noReply);
    EXPECT_TRUE(faults.forOpcode(40).noReply);
    EXPECT_FALSE(faults.forOpcode(37).noReply);
}

TEST(TestServerFaultScope, AModeLimitedToAPairOfOpcodesLeavesTheOtherMinorsAlone)
{
    testserver::Faults faults;
    std::string error;
    ASSERT_TRUE(faults.add("no-reply@37/-35", error)) << error;
    // A slash promises a minor opcode, so an empty or unreadable one is refused. The mode added
    // before stays in effect, as the checks below show.
    EXPECT_FALSE(faults.add("no-reply@37/", error));
    EXPECT_FALSE(faults.add("no-reply@37/x", error));
    EXPECT_TRUE(faults.forOpcode(37, -35).noReply);
    EXPECT_FALSE(faults.forOpcode(37, -38).noReply);
    // Asked for without a minor opcode, the pair doesn't match, even though the major one does.
    EXPECT_FALSE(faults.forOpcode(37).noReply);
    EXPECT_FALSE(faults.forOpcode(40, -35).noReply);
}

// The operations of the server's table, found by their major opcodes.
std::vector<const testserver::Operation*> EveryOperation()
{
    // The table is searched by trying each opcode from -128 to 255, so the result is in ascending
    // order. An operation with an opcode outside this range would not be covered by the tests that
    // use this.
    std::vector<const testserver::Operation*> operations;
    for (common::Opcode opcode = -128; opcode <= 255; ++opcode) {
        if (const testserver::Operation* operation = testserver::FindOperation(opcode)) {
            operations.push_back(operation);
        }
    }
    return operations;
}

// The refusal forms, each saying that nothing was done in one way alone.
struct RefusalForm
{
    // The text given to Faults::add, just as it would be given to the server.
    const char* mode;
    // The pair of codes that must stand in the header, not in the payload.
    int majorErcode;
    int minorErcode;
    const char* sqlState;  // the state of the diagnostic record; empty for sqlc 0
    int returnCode;        // where the reply has a return code
};
// Each row refuses in a single place. The first has only a SQL state, with codes 0 and return code
// 1; the next two only header codes, one with the major code 0; the last only the return code 0.
const RefusalForm RefusalForms[] = {
    {"refuse-sqlc=42501", 0, 0, "42501", 1},
    {"refuse-codes-alone=0,44", 0, 44, "", 1},
    {"refuse-codes-alone=44,2", 44, 2, "", 1},
    {"refuse-rc", 0, 0, "", 0},
};

// Every kind of reply holds the refusal where that kind keeps it: its
// diagnostic record in its own `sql_diag_rec` (field 1000 for most, 1010 for
// the message listings), its return code in its own `return_code`, and
// nothing else: no id of an insert, no row of a listing.
TEST(TestServerRefusals, EveryReplyKindHoldsTheRefusalInItsOwnFieldsAndNothingElse)
{
    const std::vector<const testserver::Operation*> operations = EveryOperation();
    // Guards against an empty search: with no operations the loops below would check nothing and
    // the test would pass.
    ASSERT_GT(operations.size(), 40u);
    for (const RefusalForm& form : RefusalForms) {
        testserver::Faults faults;
        std::string error;
        ASSERT_TRUE(faults.add(form.mode, error)) << error;
        for (const testserver::Operation* operation : operations) {
            SCOPED_TRACE(std::string(form.mode) + " of operation " + std::to_string(operation->opcode));
            // An operation may have no kind of reply. Then kind is null, and the refusal can
            // consist of the codes alone.
            const google::protobuf::Message* kind = operation->reply ? &operation->reply() : nullptr;
            // A pair: first the major and minor codes, then the serialized payload.
            const auto refusal = faults.refusal(kind);
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(refusal->first, std::make_pair(form.majorErcode, form.minorErcode));
            if (!kind) {
                EXPECT_TRUE(refusal->second.empty());
                continue;
            }
            // New makes an empty message of the same type as the prototype and hands it over to
            // the caller, so the unique_ptr has to free it.
            const std::unique_ptr<google::protobuf::Message> reply(kind->New());
            ASSERT_TRUE(reply->ParseFromString(refusal->second));
            // A payload built for another kind of reply could still parse, with its fields put
            // among the unknown ones. This catches a record written under the wrong field number.
            EXPECT_TRUE(reply->GetReflection()->GetUnknownFields(*reply).empty());
            std::vector<const google::protobuf::FieldDescriptor*> set;
            // Lists only the fields that are present, so a stray id or row turns up here and ends
            // in the failure below.
            reply->GetReflection()->ListFields(*reply, &set);
            for (const google::protobuf::FieldDescriptor* field : set) {
                SCOPED_TRACE(field->name());
                if (field->name() == "sql_diag_rec") {
                    const auto& record =
                        static_cast<const zarv::data::SQLDiagRec&>(reply->GetReflection()->GetMessage(*reply, field));
                    EXPECT_EQ(record.sqls(), form.sqlState);
                    // The number must be the packed form of the same state. A form without a state
                    // expects 0, which means no SQL error.
                    EXPECT_EQ(record.sqlc(), *form.sqlState ? common::PackSqlState(form.sqlState) : 0);
                } else if (field->name() == "return_code") {
                    EXPECT_EQ(reply->GetReflection()->GetInt32(*reply, field), form.returnCode);
                } else {
                    ADD_FAILURE() << "a refusal sets " << field->name();
                }
            }
        }
    }
}

// The client reads each refusal of the server as a refusal, whatever the
// kind of reply: none is an accepted empty list or a done write. The log-on
// is read whole by the session it opens; DeleteFolderKey and
// InsertDocumentWebpage are read by their error codes alone.
TEST(TestServerRefusals, TheClientJudgesEveryReplyKindRefused)
{
    // These three are skipped below, since JudgeOperationReply isn't what decides on them.
    const common::Opcode readOtherwise[] = {common::AuthenticateUser, common::DeleteFolderKey,
                                            common::InsertDocumentWebpage};
    for (const RefusalForm& form : RefusalForms) {
        testserver::Faults faults;
        std::string error;
        ASSERT_TRUE(faults.add(form.mode, error)) << error;
        for (const testserver::Operation* operation : EveryOperation()) {
            if (!operation->reply
                || std::count(std::begin(readOtherwise), std::end(readOtherwise), operation->opcode)) {
                continue;
            }
            const google::protobuf::Message& kind = operation->reply();
            // Only the form "refuse-rc" has the return code 0. It can say nothing in a reply
            // without such a field, so there is no refusal to judge.
            if (form.returnCode == 0 && !kind.GetDescriptor()->FindFieldByName("return_code")) {
                // A listing has no return code to refuse by.
                continue;
            }
            SCOPED_TRACE(std::string(form.mode) + " of operation " + std::to_string(operation->opcode));
            const auto refusal = faults.refusal(&kind);
            ASSERT_TRUE(refusal.has_value());
            // The server's refusal goes straight into the client's own judgement, without a
            // connection between them.
            const ReplyVerdict verdict =
                JudgeOperationReply(operation->opcode, refusal->first.first, refusal->first.second, refusal->second);
            EXPECT_FALSE(verdict.accepted());
            // A nonzero code in the header makes the outcome Failed, even when only the minor one
            // is set, as with 0,44. A SQL state or a return code of 0 under clean header codes
            // makes it Refused.
            EXPECT_EQ(verdict.outcome(), form.majorErcode != 0 || form.minorErcode != 0
                                             ? ReplyVerdict::Outcome::Failed
                                             : ReplyVerdict::Outcome::Refused);
            // Only the form with a SQL state can be checked by its code; the verdict must pass on
            // the state as text, such as "42501".
            if (*form.sqlState) {
                EXPECT_EQ(verdict.code(), form.sqlState);
            }
        }
    }
}

}  // namespace
