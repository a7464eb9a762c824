#pragma once

#include "product/testserver/frame.h"
#include "product/testserver/operations.h"
#include "product/testserver/serverstate.h"

namespace testserver {

// Answers one request frame: finds its session (the log-on needs none),
// decrypts it under the session's key, runs the operation and returns the
// reply frame, encrypted under the same key, echoing the opcodes.
// Refusals carry an empty payload: an unknown session ServiceBadSessionIdEr,
// a payload that does not decrypt ServiceDecryptionAuthenticationEr, an
// unknown operation ServiceNoDataFoundEr.
//
// `instead`, when given, is answered in place of the operation's own answer
// (a refusal fault: the operation does not run); `log`, when given, records
// every request that reaches an operation; `twiceRecords` lists each record
// of the operation's accepted reply twice (the fault twice-records).
class RequestLog;
Frame Exchange(ServerState& state,
               const Frame& request,
               const Answer* instead = nullptr,
               RequestLog* log = nullptr,
               bool twiceRecords = false);

}  // namespace testserver
