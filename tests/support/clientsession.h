#pragma once

// The one fixture of the window suites: the client's process-wide services,
// prepared once as start-up prepares them, and the session that a test runs
// under, cleared when the test ends. A suite states only what differs from
// the common case: its time-zone table, the test server's fixture file and
// fault modes, the open session, the user, the wait for the server. A time
// zone of the process (ScopedTimeZone) and a fixed clock (common::FixedClock)
// are stated beside it.

#include "library/security/sessiontext.h"
#include "tests/support/exchangeclock.h"
#include "tests/support/testserverprocess.h"

#include "user3.pb.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The time-zone table that a program's windows read.
enum class TimeZones
{
    // The client's own, as start-up loads it.
    BuiltIn,
    // The small hand-written table of tests/core/fixtures.
    Fixture,
    // No table at all.
    None,
};

// Once per program: the client's resources, a settings store in a temporary
// folder, the product's version, the spell checker over copies of the
// built-in dictionary and a wait of 10 s for each exchange with the server.
// Then the table named, unless it is loaded already (a table adds its regions
// to those of a table loaded before), and `defaultRegion`, when one is given,
// as the region that the client takes for local time.
void PrepareClient(TimeZones timeZones = TimeZones::BuiltIn, const std::string& defaultRegion = std::string());

using SessionKey = std::array<unsigned char, SessionKeyLength>;

// The key of the open sessions of the test server's fixtures, unless a
// fixture gives its own.
inline constexpr SessionKey FixtureSessionKey = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                                 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

// One test's session, over a client prepared once (PrepareClient, with the
// time-zone table left as it is). What it sets is cleared when it goes: the
// Registry, the session key and id; the transport's wait, server name and
// port are again what they were, so that no later test of the program sees
// the server this one pointed at. While it lives the transport's deadlines
// run only while an exchange is under way (ExchangeClock): what the client
// does between its exchanges takes none of an action's time, however slow
// the machine.
class TestSession
{
public:
    // No test server: only what the calls below set.
    TestSession();
    // The test server over `fixture`, a file of product/testserver/fixtures,
    // with the fault modes given ("no-reply@22"...); the transport waits up
    // to 10 s for each exchange. A server that does not come up fails the
    // test; running() is then false. The transport is pointed at the server
    // by openSession or pointHere, or by a log-on that the test makes.
    explicit TestSession(const std::string& fixture, const std::vector<std::string>& faults = {});
    ~TestSession();
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    // The fixture's open session `id` under `key`, as a log-on leaves it:
    // the transport is pointed at the server (when there is one).
    TestSession& openSession(int id, const SessionKey& key = FixtureSessionKey);
    // The user in the Registry, as a log-on leaves it.
    TestSession& setUser(const zarv::data::User& user);
    // Each exchange waits up to `wait` instead.
    TestSession& setWait(std::chrono::milliseconds wait);
    // Points the transport at this session's server (again, after a test
    // pointed it at another).
    void pointHere() const;
    // Points the transport at another server of the test (one started with
    // faults or a log of its own), under the same session.
    TestSession& pointAt(unsigned short port);
    // Stops this session's server, as one that went away during the test;
    // the transport stays pointed at it.
    void stopServer();

    bool running() const { return port() != 0; }
    unsigned short port() const { return m_server ? m_server->port() : 0; }
    // The server, to read the requests it received or to stop it; only with
    // a fixture.
    const TestServerProcess& server() const { return *m_server; }
    TestServerProcess& server() { return *m_server; }

private:
    ExchangeClock m_clock;
    std::optional<TestServerProcess> m_server;
    const std::chrono::milliseconds m_previousWait;
    const std::string m_previousServerName;
    const int m_previousServerPort;
};

}  // namespace testsupport
