/*
 * Turns a server reply into one audit line and returns it, or an empty string when nothing is
 * logged. The call operator gates the event, collects the pairs and picks the outcome; the two
 * handlers then pass that outcome to logEvent(), which writes the line. Pairs must be added before
 * a handler runs.
 */
#include "library/gui/log/replylogevent.h"

#include "library/common/ercodenames.h"

#include <QCoreApplication>

#include <utility>

namespace cef {

std::string ErrorMessageId(common::Ercode code)
{
    switch (code) {
    // Named codes that carry no audit text of their own.
    case common::ServiceNoReplyEr:
    case common::NoEr:
    case common::UnsetEr:
    case common::DatabaseConnectionEr:
    case common::DatabaseInvalidArgumentEr:
    case common::DatabaseNullPointerEr:
        return "UnknownErMsg";
    default:
        break;
    }
    const char* name = common::ErcodeName(code);
    return name ? std::string(name) + "Msg" : std::string("UnknownErMsg");
}

}  // namespace cef

ReplyLogEvent::ReplyLogEvent(common::Opcode majorOpcode,
                             common::Opcode minorOpcode,
                             const std::string& request,
                             common::Ercode majorErcode,
                             common::Ercode minorErcode,
                             const std::string& reply,
                             QObject* parent,
                             std::optional<std::string> refusal)
    : ClientLogEvent(parent)
    , m_majorOpcode(majorOpcode)
    , m_minorOpcode(minorOpcode)
    , m_request(request)
    , m_majorErcode(majorErcode)
    , m_minorErcode(minorErcode)
    , m_reply(reply)
    , m_refusal(std::move(refusal))
{}

std::string ReplyLogEvent::operator()()
{
    // The audit bit is tested first, so handleEvent() does not run for an event nobody asked for.
    if (!auditEvent() || !handleEvent()) {
        return std::string();
    }
    addServerAddress();
    if (!failed()) {
        return handleSuccess();
    }
    // failed() held although the major code is NoEr, so m_refusal has a value and can be
    // dereferenced.
    if (m_majorErcode == common::NoEr) {
        if (!m_refusal->empty()) {
            addKeyValuePair("reason", *m_refusal);
        }
        return handleFailure();
    }
    addKeyValuePair("reason", m_majorErcode);
    // Without a matching translation, translate() returns the id itself, so "msg" would read, say,
    // "UnknownErMsg".
    if (addEventDetails()) {
        const std::string id = cef::ErrorMessageId(m_majorErcode);
        addKeyValuePair("msg", QCoreApplication::translate("ReplyLogEvent", id.c_str()).toStdString());
    }
    return handleFailure();
}

std::string ReplyLogEvent::handleSuccess()
{
    return logEvent(cef::SuccessOutcome);
}

std::string ReplyLogEvent::handleFailure()
{
    return logEvent(cef::FailureOutcome);
}
