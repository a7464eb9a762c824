#pragma once

#include "library/common/codes.h"
#include "library/gui/log/clientlogevent.h"

#include <optional>
#include <string>

// The audit event of a server reply: a success line, or a failure line with
// the major error code as "reason" and, with details, its text as "msg".
//
// A reply whose frame carries no major error code may still say that the
// server did nothing (an SQL state, a return code of 0, a minor error code
// alone): the caller, who judges replies, passes that as `refusal`, the
// server's code, empty when it named none. Such a reply gives a failure line
// too, with that code as "reason", and counts as a failure.
class ReplyLogEvent : public ClientLogEvent
{
    Q_OBJECT

public:
    ReplyLogEvent(common::Opcode majorOpcode,
                  common::Opcode minorOpcode,
                  const std::string& request,
                  common::Ercode majorErcode,
                  common::Ercode minorErcode,
                  const std::string& reply,
                  QObject* parent,
                  std::optional<std::string> refusal = std::nullopt);

    // The audit line, or the empty string when the event is not audited or
    // its request or reply is faulty.
    virtual std::string operator()();
    virtual std::string handleSuccess();
    virtual std::string handleFailure();

protected:
    // The server did not do what the request asked.
    bool failed() const { return m_majorErcode != common::NoEr || m_refusal.has_value(); }

    const common::Opcode m_majorOpcode;
    const common::Opcode m_minorOpcode;
    const std::string m_request;
    const common::Ercode m_majorErcode;
    const common::Ercode m_minorErcode;
    const std::string m_reply;
    const std::optional<std::string> m_refusal;
};

namespace cef {

// The translation id of the audit text of a major error code, in the context
// ReplyLogEvent: the code's name followed by "Msg", or "UnknownErMsg" for a
// code that has no audit text.
std::string ErrorMessageId(common::Ercode code);

}  // namespace cef
