#pragma once

// Faults that the server injects into its replies on demand, so that tests
// can see how a client copes with a broken or hostile server. Each applies to
// every reply.

#include "product/testserver/frame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace google::protobuf {
class Message;
}

namespace testserver {

struct Faults
{
    std::optional<std::size_t> closeAfterHeaderBytes;  // close-after-header-bytes=K
    bool closeMidCode = false;                         // close-mid-code
    bool flipTag = false;                              // flip-tag
    bool flipCode = false;                             // flip-code
    bool bigEndianHeader = false;                      // big-endian-header
    std::optional<std::pair<int, int>> errorCodes;     // error-codes=M,m
    bool plainBody = false;                            // plain-body
    std::optional<std::uint32_t> ivecLength;           // ivec-length=N
    std::optional<std::uint32_t> atagLength;           // atag-length=N
    bool hugeCodeLength = false;                       // huge-code-length
    int delayMs = 0;                                   // delay-ms=T
    int trickleMs = 0;                                 // trickle-ms=T
    // The bytes of a trickled reply that go out at once before the trickle
    // starts, so that the trickle meets the part of the frame a test names
    // however slowly the machine runs.
    std::size_t trickleAfterBytes = 0;  // trickle-after=K
    std::optional<int> sessionId;       // session-id=S
    bool noReply = false;               // no-reply
    bool hang = false;                  // hang: take the request in, answer nothing, keep the line open
    // Answers N requests, then reads every later one and keeps its connection
    // open without answering, as a server that hangs.
    std::optional<int> hangAfter;  // hang-after=N
    // Refusals: the operation is not run and its reply says that nothing was
    // done, in one of the ways a real server may.
    bool refuseReturnCode = false;                   // refuse-rc: return_code 0, sqlc 0
    std::optional<std::string> refuseSqlState;       // refuse-sqlc=STATE: that SQL state, return_code 1
    std::optional<std::pair<int, int>> refuseCodes;  // refuse-codes=M,m: error codes M and m, no payload
    // refuse-codes-alone=M,m: error codes M and m, and a payload that says
    // that all went well (sqlc 0, return_code 1), so that the codes alone
    // refuse.
    std::optional<std::pair<int, int>> refuseCodesAlone;
    bool unreadableReply = false;  // unreadable-reply: a payload that does not parse
    // no-records: the operation is not run, and its reply is accepted and
    // holds no record, as a lookup of a record that another session deleted.
    bool noRecords = false;
    // twice-records: the operation runs, and its accepted reply lists each
    // record of its lists twice, as a lookup of one record answered with two.
    bool twiceRecords = false;
    // Modes written "mode@M": they apply only to the replies of major opcode
    // M; "mode@M/m" only to those of major opcode M and minor opcode m (a
    // window's read that another part of the client answers, not the
    // listings of the same operation). Either followed by "#N" applies only
    // to the N-th of those replies (from 1), so that one read of a sequence
    // of the same operation fails and the others are answered.
    struct Limited
    {
        int majorOpcode;
        std::optional<int> minorOpcode;
        std::string mode;
        std::optional<int> nth;
    };
    std::vector<Limited> limited;

    // Adds one mode written as "name" or "name=value", either followed by
    // "@M" or "@M/m" to limit it to the replies of major opcode M (and minor
    // opcode m). False, with the reason in `error`, for an unknown mode, a bad
    // value or a bad opcode.
    bool add(const std::string& mode, std::string& error);

    // The faults of a reply to a request of this major opcode (and, for the
    // modes limited to one, this minor opcode). `seen` counts, for each
    // limited mode, the requests it matched so far (the N of "#N"); without
    // it a mode limited to its N-th reply applies to none.
    Faults
    forOpcode(int majorOpcode, std::optional<int> minorOpcode = std::nullopt, std::vector<int>* seen = nullptr) const;

    // The payload and codes to answer instead of running the operation, for
    // the refusal modes and no-records; nothing otherwise. The payload is a reply of the
    // operation's kind (null for an operation that answers with error codes
    // alone), its diagnostic record where that kind holds it.
    std::optional<std::pair<std::pair<int, int>, std::string>> refusal(const google::protobuf::Message* kind) const;

    // The bytes that go out for a reply, every fault applied. Delay, trickle,
    // no-reply and hang are the caller's.
    std::string shape(Frame reply) const;
};

// The payload of a reply of the kind with each record of its lists twice
// (twice-records); the payload as it is when it does not parse.
std::string TwiceListed(const google::protobuf::Message& kind, const std::string& payload);

// The plain body block that plain-body adds.
inline constexpr char PlainBodyText[] = "unauthenticated plain body";

// The code length that huge-code-length announces.
inline constexpr std::uint32_t HugeCodeLength = 0x7FFFFFFF;

}  // namespace testserver
