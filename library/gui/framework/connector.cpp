/*
 * Relays bus traffic by emitting, from each receive slot, the signal of the same kind. Nothing is
 * stored or inspected, so the order of calls is the order of signals.
 */
#include "library/gui/framework/connector.h"

Connector::Connector(QObject* parent)
    : QObject(parent)
{}

Connector::~Connector() = default;

void Connector::receiveEvent(const common::Evcode majorEvcode,
                             const common::Evcode minorEvcode,
                             const std::string& event)
{
    emit deliverEvent(majorEvcode, minorEvcode, event);
}

void Connector::receiveReply(const common::Opcode majorOpcode,
                             const common::Opcode minorOpcode,
                             const std::string& request,
                             const common::Ercode majorErcode,
                             const common::Ercode minorErcode,
                             const std::string& reply)
{
    // The error codes are passed on unread: a failed reply takes the same path as a successful
    // one, and the request goes with it so that a receiver can tell what was answered.
    emit deliverReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
}

void Connector::receiveRequest(const common::Opcode majorOpcode,
                               const common::Opcode minorOpcode,
                               const std::string& request)
{
    emit deliverRequest(majorOpcode, minorOpcode, request);
}
