#include "library/gui/framework/servercall.h"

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
    try {
        return dispatcher.dispatch();
    } catch (const std::exception& error) {
        ACE_ERROR((LM_ERROR, ACE_TEXT("(%P|%t) the exchange with the server failed: %C\n"), error.what()));
        return false;
    }
}

void ServerCall::fail(common::Ercode majorErcode)
{
    m_majorErcode = majorErcode;
    m_minorErcode = ClientMinorErcode;
}
