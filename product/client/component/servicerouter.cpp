#include "product/client/component/servicerouter.h"

#include "library/gui/framework/replytypes.h"
#include "library/gui/log/describedlogevent.h"

#include <ace/Log_Msg.h>

#include <exception>
#include <optional>

namespace {

// The audit line of an event. A line that cannot be built is logged and left
// empty: the reply it belongs to must still reach the windows.
template <typename Event>
std::string AuditLine(Event& event)
{
    try {
        return event();
    } catch (const std::exception& error) {
        ACE_ERROR((LM_ERROR, ACE_TEXT("(%P|%t) ServiceRouter: no audit line: %C\n"), error.what()));
        return std::string();
    }
}

// The server's code for a reply that carries no major error code and yet was
// not accepted, judged as every window judges it (an SQL state, a return code
// of 0, a minor error code alone; empty for a payload that does not parse), so
// that the audit line says what the windows say. Nothing for an accepted
// reply, and for one with a major error code, which the event reads itself.
std::optional<std::string> Refusal(const common::Opcode majorOpcode,
                                   const common::Ercode majorErcode,
                                   const common::Ercode minorErcode,
                                   const std::string& reply)
{
    if (majorErcode != common::NoEr) {
        return std::nullopt;
    }
    const ReplyVerdict verdict = JudgeOperationReply(majorOpcode, majorErcode, minorErcode, reply);
    switch (verdict.outcome()) {
    case ReplyVerdict::Outcome::Accepted:
        return std::nullopt;
    case ReplyVerdict::Outcome::Unreadable:
        return std::string();
    case ReplyVerdict::Outcome::NoReply:
    case ReplyVerdict::Outcome::Failed:
    case ReplyVerdict::Outcome::Refused:
        break;
    }
    return verdict.code();
}

}  // namespace

void ServiceRouter::receiveReply(const common::Opcode majorOpcode,
                                 const common::Opcode minorOpcode,
                                 const std::string& request,
                                 const common::Ercode majorErcode,
                                 const common::Ercode minorErcode,
                                 const std::string& reply)
{
    if (const cef::EventDescriptor* audit = cef::FindReplyEvent(majorOpcode)) {
        DescribedReplyLogEvent event(*audit, majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply,
                                     nullptr, Refusal(majorOpcode, majorErcode, minorErcode, reply));
        const std::string line = AuditLine(event);
        emit deliverEvent(common::EventLogged, event.getLogKind(), line);
    }
    emit deliverReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
}

void ServiceRouter::receiveRequest(const common::Opcode majorOpcode,
                                   const common::Opcode minorOpcode,
                                   const std::string& request)
{
    if (const cef::EventDescriptor* audit = cef::FindRequestEvent(majorOpcode)) {
        DescribedRequestLogEvent event(*audit, majorOpcode, minorOpcode, request);
        const std::string line = AuditLine(event);
        emit deliverEvent(common::EventLogged, event.getLogKind(), line);
        return;
    }
    emit deliverRequest(majorOpcode, minorOpcode, request);
}
