#pragma once

#include "library/gui/log/logevent.h"

// An audit event of this client: the header names the application, and the
// pairs name the server and the session.
class ClientLogEvent : public LogEvent
{
    Q_OBJECT

public:
    explicit ClientLogEvent(QObject* parent);

protected:
    // Adds "dpt" and "dst", the port and address of the server that the
    // exchanges reached. The name is never looked up here (a lookup could
    // block the GUI thread for as long as the system takes): the address is
    // the one that the transport's lookup found and a connection accepted,
    // or the configured host when it is written as an address. Before an
    // exchange has reached a server named by a host name, both pairs are left
    // out.
    void addServerAddress();
};
