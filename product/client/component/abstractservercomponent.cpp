#include "product/client/component/abstractservercomponent.h"

#include "library/gui/framework/servercall.h"

AbstractServerComponent::AbstractServerComponent(QObject* parent)
    : Component(parent)
{}

void AbstractServerComponent::receiveRequest(const common::Opcode majorOpcode,
                                             const common::Opcode minorOpcode,
                                             const std::string& request)
{
    defaultRequestHandler(majorOpcode, minorOpcode, request);
}

void AbstractServerComponent::defaultRequestHandler(const common::Opcode majorOpcode,
                                                    const common::Opcode minorOpcode,
                                                    const std::string& request)
{
    ServerCall call(majorOpcode, minorOpcode);
    if (call.send(request)) {
        emit deliverReply(majorOpcode, minorOpcode, request, call.majorErcode(), call.minorErcode(), call.reply());
        return;
    }
    // No reply came (no connection, the deadline passed, the action's server
    // fell silent, a reply that did not authenticate): the sender is told so
    // in a reply of the client's own.
    deliverClientReply(majorOpcode, minorOpcode, request, common::ServiceNoReplyEr);
}

void AbstractServerComponent::deliverClientReply(const common::Opcode majorOpcode,
                                                 const common::Opcode minorOpcode,
                                                 const std::string& request,
                                                 const common::Ercode majorErcode)
{
    emit deliverReply(majorOpcode, minorOpcode, request, majorErcode, m_ClientMinorErcode, std::string());
}
