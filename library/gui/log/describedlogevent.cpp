/*
 * Turns one row of the event table into a live audit event: construction copies the row's class
 * id, name and severity into the header and counts the event, and handleEvent later runs the row's
 * script on the stored request and, for a reply event, the reply. The row is held by reference and
 * its counters are shared by the events built from it, so the descriptor must outlive the event.
 */
#include "library/gui/log/describedlogevent.h"

#include <utility>

DescribedReplyLogEvent::DescribedReplyLogEvent(const cef::EventDescriptor& descriptor,
                                               common::Opcode majorOpcode,
                                               common::Opcode minorOpcode,
                                               const std::string& request,
                                               common::Ercode majorErcode,
                                               common::Ercode minorErcode,
                                               const std::string& reply,
                                               QObject* parent,
                                               std::optional<std::string> refusal)
    : ReplyLogEvent(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply, parent, std::move(refusal))
    , m_descriptor(descriptor)
{
    m_cefDeviceEventClassId = descriptor.classId;
    m_cefName = cef::EventName(descriptor);
    m_cefSeverity = descriptor.severity;
    // failed() can be asked here because the base has already been built from the error codes.
    // Successes and failures are numbered apart: after two successes, a first failure gets cnt=1.
    int& counter = failed() ? descriptor.counters.failureOutcomeCnt : descriptor.counters.successOutcomeCnt;
    addKeyValuePair("cnt", static_cast<unsigned int>(++counter));
}

bool DescribedReplyLogEvent::handleEvent()
{
    return cef::RunEventSteps(m_descriptor, m_request, m_reply, *this);
}

common::Evcode DescribedReplyLogEvent::getLogKind() const
{
    return m_descriptor.logKind;
}

int DescribedReplyLogEvent::getSuccessOutcomeCnt() const
{
    // Reads the row's running count, not this event's own cnt: an event built with 3 reports 4
    // once another success has been counted.
    return m_descriptor.counters.successOutcomeCnt;
}

int DescribedReplyLogEvent::getFailureOutcomeCnt() const
{
    return m_descriptor.counters.failureOutcomeCnt;
}

DescribedRequestLogEvent::DescribedRequestLogEvent(const cef::EventDescriptor& descriptor,
                                                   common::Opcode majorOpcode,
                                                   common::Opcode minorOpcode,
                                                   const std::string& request,
                                                   QObject* parent)
    : RequestLogEvent(majorOpcode, minorOpcode, request, parent)
    , m_descriptor(descriptor)
{
    m_cefDeviceEventClassId = descriptor.classId;
    m_cefName = cef::EventName(descriptor);
    m_cefSeverity = descriptor.severity;
    addKeyValuePair("cnt", static_cast<unsigned int>(++descriptor.counters.cnt));
}

bool DescribedRequestLogEvent::handleEvent()
{
    // A request event has no reply, so the script gets an empty one.
    return cef::RunEventSteps(m_descriptor, m_request, std::string(), *this);
}

common::Evcode DescribedRequestLogEvent::getLogKind() const
{
    return m_descriptor.logKind;
}

int DescribedRequestLogEvent::getCnt() const
{
    return m_descriptor.counters.cnt;
}
