/*
 * Feeds bus traffic into the manager's two tables and puts new windows on screen. A request goes
 * straight to the request table. A reply is first split by its error codes into processReply or
 * processError, and both rebuild a BusReply for the same reply table, so a subclass that overrides
 * one of them must call the base for its rows to run.
 */
#include "library/gui/framework/abstractviewmanager.h"

AbstractViewManager::AbstractViewManager(ViewWindowHost* host)
    : Component(host)
    , m_host(host)
{}

AbstractViewManager::~AbstractViewManager() = default;

void AbstractViewManager::receiveReply(const common::Opcode majorOpcode,
                                       const common::Opcode minorOpcode,
                                       const std::string& request,
                                       const common::Ercode majorErcode,
                                       const common::Ercode minorErcode,
                                       const std::string& reply)
{
    ReplyTable::Split(*this, BusReply{majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply});
}

void AbstractViewManager::receiveRequest(const common::Opcode majorOpcode,
                                         const common::Opcode minorOpcode,
                                         const std::string& request)
{
    m_requestTable.take(BusRequest{majorOpcode, minorOpcode, request});
}

void AbstractViewManager::processReply(const common::Opcode majorOpcode,
                                       const common::Opcode minorOpcode,
                                       const std::string& request,
                                       const std::string& reply)
{
    // This path receives no error codes, so NoEr stands in for both and the table gets the same
    // structure as for an error.
    m_replyTable.take(BusReply{majorOpcode, minorOpcode, request, common::NoEr, common::NoEr, reply});
}

void AbstractViewManager::processError(const common::Opcode majorOpcode,
                                       const common::Opcode minorOpcode,
                                       const std::string& request,
                                       const common::Ercode majorErcode,
                                       const common::Ercode minorErcode,
                                       const std::string& reply)
{
    m_replyTable.take(BusReply{majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply});
}

bool AbstractViewManager::openWindow(AbstractViewWindow* window, Show show)
{
    // Wiring comes before show(). Without a host the test stops early and wired is false, so the
    // window then appears only under Show::Always.
    const bool wired = m_host && m_host->connectViewWindow(window);
    if (wired || show == Show::Always) {
        window->show();
    }
    return wired;
}
