#include "library/gui/framework/servercall.h"

#include "library/common/assertion.h"
#include "library/gui/framework/requestsinflight.h"
#include "library/gui/framework/waitcursor.h"
#include "library/network/messagedispatcher.h"

#include <QCoreApplication>
#include <QEvent>

#include <ace/Log_Msg.h>

#include <exception>

namespace {

// Lays out and paints what waits to be painted, so that during the wait the
// screen shows the state the user left it in (a dialog that was just closed
// gone, a new status text shown) under the wait cursor. Only those posted
// events are delivered: no user input, timer or other event runs before the
// call.
void PaintPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

}  // namespace

ServerCall::ServerCall(common::Opcode majorOpcode, common::Opcode minorOpcode)
    : m_majorOpcode(majorOpcode)
    , m_minorOpcode(minorOpcode)
{}

bool ServerCall::send(const std::string& request)
{
    // A synchronous request that no action holds, and that no request of
    // the bus sent on its way, is a round of outcomes of its own, as a bus
    // request is: a window's failure line gives way to its answer.
    if (!ActionDeadline::Live() && !RequestsInFlight::Any()) {
        ActionDeadline::StartRound();
    }
    MessageDispatcher dispatcher(m_majorOpcode, m_minorOpcode, request);
    utils::WaitCursor waitCursor(true);
    PaintPending();
    const bool replied = Dispatch(dispatcher);
    m_majorErcode = dispatcher.getMajorErcode();
    m_minorErcode = dispatcher.getMinorErcode();
    m_reply = dispatcher.getReply();
    return replied;
}

bool ServerCall::succeeded() const
{
    return m_majorErcode == common::NoEr && m_minorErcode == common::NoEr;
}

bool ServerCall::noReply() const
{
    return m_majorErcode == common::UnsetEr && m_minorErcode == common::UnsetEr;
}

bool ServerCall::Dispatch(MessageDispatcher& dispatcher)
{
    if (ActionDeadline::Silenced()) {
        ACE_ERROR((LM_NOTICE, ACE_TEXT("(%P|%t) the server did not answer this action: not asked again\n")));
        return false;
    }
    bool replied = false;
    try {
        replied = dispatcher.dispatch();
    } catch (const std::exception& error) {
        ACE_ERROR((LM_ERROR, ACE_TEXT("(%P|%t) the exchange with the server failed: %C\n"), error.what()));
    }
    if (replied) {
        ++m_repliesArrived;
    }
    // A server that let the deadline pass has stopped answering; one that
    // dropped the connection at once may still answer the next request.
    const MessageDispatcher::Ending ending = dispatcher.ending();
    if (!replied
        && (ending == MessageDispatcher::Ending::PastDeadline || ending == MessageDispatcher::Ending::NoTimeLeft)) {
        ActionDeadline::NoteNoReply();
    }
    return replied;
}

unsigned long long ServerCall::m_repliesArrived = 0;

unsigned long long ServerCall::RepliesArrived()
{
    return m_repliesArrived;
}

void ServerCall::fail(common::Ercode majorErcode)
{
    m_majorErcode = majorErcode;
    m_minorErcode = ClientMinorErcode;
}

ActionDeadline* ActionDeadline::m_innermost = nullptr;
std::uint64_t ActionDeadline::m_round = 0;

ActionDeadline::ActionDeadline()
    : m_outer(m_innermost)
    , m_serverSilent(m_outer && m_outer->m_serverSilent)
{
    m_deadline.emplace();
    // An action that a request of the bus set off on its way is part of
    // that request's round.
    if (!m_outer && !RequestsInFlight::Any()) {
        StartRound();
    }
    m_innermost = this;
}

ActionDeadline::~ActionDeadline()
{
    m_deadline.reset();
    m_innermost = m_outer;
}

void ActionDeadline::suspend()
{
    // The shared deadlines nest as a stack: only the innermost can step aside.
    m_steppedAside = QUENLARK_ASSERT(m_innermost == this);
    if (m_steppedAside) {
        m_deadline.reset();
        m_innermost = m_outer;
    }
}

void ActionDeadline::resume()
{
    if (m_steppedAside) {
        m_steppedAside = false;
        m_innermost = this;
        m_deadline.emplace();
    }
}

bool ActionDeadline::Silenced()
{
    return m_innermost && m_innermost->m_serverSilent;
}

void ActionDeadline::NoteNoReply()
{
    for (ActionDeadline* action = m_innermost; action; action = action->m_outer) {
        action->m_serverSilent = true;
    }
}
