#pragma once

#include "library/network/messagedispatcher.h"
#include "tests/support/sessionkey.h"
#include "tests/support/testserverprocess.h"

#include <string>

// The test server over a fixture, and the transport pointed at one of the
// fixture's open sessions under the fixtures' key, for the whole program.
class FixtureSession
{
public:
    FixtureSession(const std::string& fixture, int sessionId)
        : m_server({}, testsupport::TestServerProcess::FixturePath(fixture))
    {
        static const unsigned char key[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                              0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
        testsupport::InstallSessionKey(key);
        MessageDispatcher::setServerName("127.0.0.1");
        MessageDispatcher::setServerPort(m_server.port());
        MessageDispatcher::setSessionId(sessionId);
    }

private:
    testsupport::TestServerProcess m_server;
};
