/*
 * Fills the CEF header of a client event from the application's identity and adds the pairs that
 * name the session and the server's address.
 */
#include "library/gui/log/clientlogevent.h"

#include "library/network/messagedispatcher.h"

#include <QCoreApplication>

#include <ace/INET_Addr.h>
#include <netinet/in.h>

#include <optional>
#include <string>

ClientLogEvent::ClientLogEvent(QObject* parent)
    : LogEvent(parent)
{
    m_cefDeviceVendor = QCoreApplication::organizationName().toStdString();
    m_cefDeviceProduct = QCoreApplication::applicationName().toStdString();
    m_cefDeviceVersion = QCoreApplication::applicationVersion().toStdString();
    const int sessionId = MessageDispatcher::getSessionId();
    // Without a positive session id the event carries no externalId.
    if (sessionId > 0) {
        addKeyValuePair("externalId", sessionId);
    }
}

void ClientLogEvent::addServerAddress()
{
    const std::optional<ServerAddress> server = MessageDispatcher::getServerAddress();
    if (!server) {
        return;
    }
    ACE_INET_Addr address;
    if (address.set(reinterpret_cast<const sockaddr_in*>(&server->storage), static_cast<int>(server->length)) != 0) {
        return;
    }
    // A zero port leaves out dpt only; dst is still tried below.
    if (address.get_port_number() != 0) {
        addKeyValuePair("dpt", static_cast<int>(address.get_port_number()));
    }
    // Zero-filled and sized for an IPv6 address in text form.
    char text[INET6_ADDRSTRLEN + 1] = {};
    if (address.get_host_addr(text, sizeof text) != nullptr && text[0] != '\0') {
        addKeyValuePair("dst", std::string(text));
    }
}
