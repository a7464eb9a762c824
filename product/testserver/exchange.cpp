/*
 * Turns one request frame into one reply frame through a chain of checks, each of which can end
 * early with its own refusal. Their order decides which refusal wins: session first, then
 * decryption, then the opcode, so a request wrong in several ways reports the earliest. Every path
 * ends in ReplyFrame, which seals the payload under the key chosen so far.
 */
#include "product/testserver/exchange.h"

#include "library/common/codes.h"
#include "product/testserver/faults.h"
#include "product/testserver/operations.h"
#include "product/testserver/requestlog.h"

namespace testserver {
namespace {

Frame ReplyFrame(const FrameHeader& requestHeader, const Answer& answer, const SessionKey& key)
{
    Frame reply;
    // An answer that sets a session id overrides the request's; otherwise the request's own id is
    // echoed.
    reply.header.sessionId = answer.sessionId ? static_cast<std::uint32_t>(*answer.sessionId) : requestHeader.sessionId;
    reply.header.majorOpcode = requestHeader.majorOpcode;
    reply.header.minorOpcode = requestHeader.minorOpcode;
    reply.header.majorErcode = static_cast<std::uint32_t>(answer.majorErcode);
    reply.header.minorErcode = static_cast<std::uint32_t>(answer.minorErcode);
    reply.stampNow();
    Sealed sealed = Seal(answer.payload, key);
    reply.ivec = std::move(sealed.ivec);
    reply.atag = std::move(sealed.atag);
    reply.code = std::move(sealed.code);
    // Lengths are taken last, once sealing has filled the blocks.
    reply.matchLengths();
    return reply;
}

}  // namespace

Frame Exchange(ServerState& state, const Frame& request, const Answer* instead, RequestLog* log, bool twiceRecords)
{
    const int majorOpcode = static_cast<int>(request.header.majorOpcode);
    const Operation* operation = FindOperation(majorOpcode);
    const Session* session = nullptr;
    SessionKey key = ZeroKey;
    // An unknown opcode has to name a session too, since its payload is opened and its refusal
    // sealed under that session's key.
    if (!operation || operation->needsSession) {
        session = state.sessions.find(static_cast<int>(request.header.sessionId));
        if (!session) {
            return ReplyFrame(request.header, Failure(common::ServiceBadSessionIdEr), key);
        }
        key = session->key;
    }
    Call call{majorOpcode, static_cast<int>(request.header.minorOpcode), session, {}};
    if (!Open(request.code, request.ivec, request.atag, key, call.payload)) {
        return ReplyFrame(request.header, Failure(common::ServiceDecryptionAuthenticationEr), key);
    }
    if (!operation) {
        return ReplyFrame(request.header, Failure(common::ServiceNoDataFoundEr), key);
    }
    if (log) {
        log->record(call.majorOpcode, call.minorOpcode, call.payload);
    }
    Answer answer = instead ? *instead : operation->handler(state, call);
    if (twiceRecords && !instead && operation->reply && answer.majorErcode == common::NoEr) {
        answer.payload = TwiceListed(operation->reply(), answer.payload);
    }
    return ReplyFrame(request.header, answer, key);
}

}  // namespace testserver
