// Finding the server's addresses, through a scripted resolver in place of the
// system's: how often the name is looked up, and that a slow lookup is part of
// the exchange's one deadline. Every name resolves to 127.0.0.1.

#include "library/common/codes.h"
#include "library/network/addressresolver.h"
#include "library/network/messagedispatcher.h"
#include "library/network/serveraddresses.h"
#include "tests/network/dispatcherfixture.h"
#include "tests/support/acelogcapture.h"
#include "tests/support/peers.h"
#include "tests/support/scriptedresolver.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/wireframe.h"

#include <gtest/gtest.h>
#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using networktest::UnchangedSessionId;
using testsupport::AceLogCapture;
using testsupport::ScriptedResolver;
using testsupport::TestServerProcess;
using wireframe::Reply;
using std::chrono_literals::operator""ms;
using std::chrono_literals::operator""s;

// Runs the tests against the name server.test with lookups going to m_resolver, so that a test can
// count, delay and redirect them. The base fixture is set up first and torn down last, around the
// swap of resolvers.
class Resolution : public networktest::DispatcherTest
{
protected:
    void SetUp() override
    {
        DispatcherTest::SetUp();
        ServerAddresses::instance().setResolver(m_resolver);
        MessageDispatcher::setServerName("server.test");
    }

    void TearDown() override
    {
        // Ends a delay that a test left running, such as the 60 s ones below, before the resolver
        // is taken out.
        m_resolver->release();
        ServerAddresses::instance().setResolver(nullptr);
        DispatcherTest::TearDown();
    }

    // One exchange of an empty select; true when a reply arrived.
    static bool exchange()
    {
        MessageDispatcher dispatcher(common::SelectDictionary, common::Untagged, "");
        return dispatcher.dispatch();
    }

    // Shared with ServerAddresses, so the test goes on scripting and counting after handing it
    // over.
    std::shared_ptr<ScriptedResolver> m_resolver = std::make_shared<ScriptedResolver>();
};

// Rows build on one another and the lookup counts are running totals. Each row makes three
// exchanges, of which at most the first may look the name up: a setter call that takes effect adds
// one, even with the same value, while the refused port adds none and leaves the total at 4.
TEST_F(Resolution, NameIsLookedUpOncePerServerSetting)
{
    peers::LoopbackPeer peer({Reply().codes(0, 0).bytes()});
    peers::LoopbackPeer otherPeer({Reply().codes(0, 0).bytes()});
    struct Setting
    {
        const char* name;
        std::function<void()> set;
        int lookups;  // in all, after three exchanges
    };
    const Setting settings[] = {
        {"the first setting", [&] { usePort(peer.port()); }, 1},
        {"another port", [&] { usePort(otherPeer.port()); }, 2},
        {"another name", [] { MessageDispatcher::setServerName("other.test"); }, 3},
        // The console sets both at every log-on.
        {"the same setting again", [] { MessageDispatcher::setServerName("other.test"); }, 4},
        {"a refused port leaves the setting as it was", [] { usePort(80); }, 4},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        AceLogCapture log;
        setting.set();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(exchange());
        }
        EXPECT_EQ(setting.lookups, m_resolver->calls());
    }
    // The first row's three exchanges go to the first port. The other four rows, 4 x 3 = 12
    // exchanges, stay on the second port, since neither a name nor the refused port changes it.
    EXPECT_EQ(3u, peer.requests().size());
    EXPECT_EQ(12u, otherPeer.requests().size());
}

// A connect that fails makes the next exchange ask again, whereas an address that worked is kept.
// The last two steps therefore add no lookup, although the resolver would by then lead them to a
// closed port or nowhere.
TEST_F(Resolution, NameIsLookedUpAgainAfterAFailedConnectOrLookup)
{
    peers::LoopbackPeer peer({Reply().codes(0, 0).bytes()});
    peers::ClosedPort closedPort;
    usePort(peer.port());
    struct Step
    {
        const char* name;
        int target;
        bool dispatched;
        int lookups;  // in all, after the step's exchange
    };
    // One setting throughout: only the name's addresses change.
    const Step steps[] = {
        {"the name leads to a closed port", closedPort.port(), false, 1},
        {"the server has moved", ScriptedResolver::AskedPort, true, 2},
        {"its address is kept", closedPort.port(), true, 2},
        {"the name stops resolving, but the kept address still answers", ScriptedResolver::Nowhere, true, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        AceLogCapture log;
        // Changes only what later lookups find; an address already kept stays in use.
        m_resolver->sendTo(step.target);
        EXPECT_EQ(step.dispatched, exchange());
        EXPECT_EQ(step.lookups, m_resolver->calls());
    }

    // A name that does not resolve is asked for at every exchange.
    AceLogCapture log;
    MessageDispatcher::setServerName("unknown.test");
    // The resolver still leads nowhere from the last step, so both lookups fail. A failure is not
    // remembered, which brings the total to 2 + 2 = 4.
    EXPECT_FALSE(exchange());
    EXPECT_FALSE(exchange());
    EXPECT_EQ(4, m_resolver->calls());
    EXPECT_TRUE(log.contains("no connection to the server"));
}

// "host port" of an address, numeric; "none" for no address.
std::string AddressText(const std::optional<ServerAddress>& address)
{
    if (!address) {
        return "none";
    }
    char host[NI_MAXHOST] = {};
    char port[NI_MAXSERV] = {};
    // The numeric flags keep the system's own name lookup out, so the text is the bare address and
    // port.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address->storage), address->length, host, sizeof host, port,
                      sizeof port, NI_NUMERICHOST | NI_NUMERICSERV)
        != 0) {
        return "unreadable";
    }
    return std::string(host) + " " + port;
}

// Asking for the address must answer from what is known at that moment: the address an exchange
// reached, a host written as numbers, or none. The count after each row shows that asking adds no
// lookup.
TEST_F(Resolution, ServerAddressIsTheOneAnExchangeReachedAndIsNeverLookedUp)
{
    peers::LoopbackPeer peer({Reply().codes(0, 0).bytes()});
    peers::LoopbackPeer otherPeer({Reply().codes(0, 0).bytes()});
    // Held in an optional so that the last row can destroy the peer and make its port stop
    // accepting.
    std::optional<peers::LoopbackPeer> movingPeer(std::in_place, std::vector<std::string>{Reply().codes(0, 0).bytes()});
    peers::ClosedPort closedPort;
    const std::string reachedPeer = "127.0.0.1 " + std::to_string(peer.port());
    struct Step
    {
        const char* name;
        std::function<void()> act;
        std::string address;
        int lookups;  // in all, after the step
    };
    // Rows run in order and inherit state. The two hosts written as addresses, for instance,
    // appear with otherPeer's port, because an earlier row chose it and only the name has changed
    // since.
    const Step steps[] = {
        {"a name that no exchange has reached yet", [&] { usePort(peer.port()); }, "none", 0},
        {"an exchange reaches the second address, after the first refused",
         [&] {
             m_resolver->sendToEach({closedPort.port(), ScriptedResolver::AskedPort});
             EXPECT_TRUE(exchange());
         },
         reachedPeer, 1},
        {"later exchanges reuse it",
         [&] {
             // The name now resolves to nothing, so this exchange can succeed only over the kept
             // address.
             m_resolver->sendTo(ScriptedResolver::Nowhere);
             EXPECT_TRUE(exchange());
         },
         reachedPeer, 1},
        {"a new setting drops it", [&] { usePort(otherPeer.port()); }, "none", 1},
        {"a lookup still under way is not waited for",
         [&] {
             m_resolver->sendTo(ScriptedResolver::AskedPort);
             m_resolver->delayBy(60s);
             MessageDispatcher::setTimeout(200ms);
             EXPECT_FALSE(exchange());
             // The exchange gives up after 200 ms while the lookup takes 60 s; waiting here makes
             // sure that the second lookup has been counted before the row is checked.
             m_resolver->awaitCalls(2);
         },
         "none", 2},
        {"a host written as an address needs no exchange", [] { MessageDispatcher::setServerName("127.0.0.1"); },
         "127.0.0.1 " + std::to_string(otherPeer.port()), 2},
        {"nor one written as an IPv6 address", [] { MessageDispatcher::setServerName("::1"); },
         "::1 " + std::to_string(otherPeer.port()), 2},
        {"the server of another name is reached",
         [&] {
             // Without this the next lookup could still fall under the 60 s delay and miss the 5 s
             // timeout.
             m_resolver->release();
             MessageDispatcher::setTimeout(5s);
             MessageDispatcher::setServerName("server.test");
             usePort(movingPeer->port());
             EXPECT_TRUE(exchange());
         },
         "127.0.0.1 " + std::to_string(movingPeer->port()), 3},
        {"an address that stops accepting is dropped",
         [&] {
             // The kept address now refuses, so the exchange fails and the address is dropped, yet
             // the count stays at 3.
             movingPeer.reset();
             EXPECT_FALSE(exchange());
         },
         "none", 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        AceLogCapture log;
        step.act();
        EXPECT_EQ(step.address, AddressText(MessageDispatcher::getServerAddress()));
        EXPECT_EQ(step.lookups, m_resolver->calls());
    }
}

// Lookup and server time draw on the same allowance: 400 ms for each makes 800 ms, past a deadline
// of 600 ms, although either alone would fit.
TEST_F(Resolution, SlowLookupIsBoundedByTheExchangesOneDeadline)
{
    struct Case
    {
        const char* name;
        std::chrono::milliseconds lookup;
        int serverDelayMs;
        std::chrono::milliseconds deadline;
        bool dispatched;
    };
    const Case cases[] = {
        {"a lookup that takes far longer than the deadline", 60s, 0, 500ms, false},
        // Each alone would fit; together they outlast it.
        {"a slow lookup, then a slow server", 400ms, 400, 600ms, false},
        {"a slow lookup within the deadline", 400ms, 0, 3000ms, true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestServerProcess server(c.serverDelayMs > 0
                                     ? std::vector<std::string>{"delay-ms=" + std::to_string(c.serverDelayMs)}
                                     : std::vector<std::string>{});
        // Counts as a new setting, so each case does its own lookup instead of reusing the address
        // from the case before.
        usePort(server.port());
        m_resolver->delayBy(c.lookup);
        MessageDispatcher::setSessionId(UnchangedSessionId);
        MessageDispatcher::setTimeout(c.deadline);
        AceLogCapture log;
        MessageDispatcher dispatcher(common::SelectDictionary, common::Untagged, "");

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.dispatched, dispatcher.dispatch());
        const auto elapsed = std::chrono::steady_clock::now() - start;

        // The lower bound is the smaller of the two times: 500 ms for a lookup of 60 s, 400 ms for
        // one within 3000 ms.
        EXPECT_GE(elapsed, c.lookup < c.deadline ? c.lookup : c.deadline);
        // Ended by the deadline, not by the lookup: a loaded machine only
        // makes it later.
        EXPECT_EQ(dispatcher.ending(),
                  c.dispatched ? MessageDispatcher::Ending::Replied : MessageDispatcher::Ending::PastDeadline);
        // An exchange cut off by the deadline must look as if no reply had come: codes unset,
        // reply empty, session id unchanged, and an entry in the log.
        if (!c.dispatched) {
            EXPECT_EQ(common::UnsetEr, dispatcher.getMajorErcode());
            EXPECT_EQ(common::UnsetEr, dispatcher.getMinorErcode());
            EXPECT_TRUE(dispatcher.getReply().empty());
            EXPECT_EQ(UnchangedSessionId, MessageDispatcher::getSessionId());
            EXPECT_FALSE(log.entries().empty());
        }
    }
}

// The 800 ms lookup outlives the first exchange of 300 ms, and its result then serves the second
// without another call. The second half shows the limit of this: a result belongs to the setting
// it was started for.
TEST_F(Resolution, LookupLeftBehindAtTheDeadlineServesTheNextExchange)
{
    peers::LoopbackPeer peer({Reply().codes(0, 0).bytes()});
    usePort(peer.port());
    m_resolver->delayBy(800ms);
    AceLogCapture log;

    MessageDispatcher::setTimeout(300ms);
    EXPECT_FALSE(exchange());
    EXPECT_TRUE(log.contains("no connection to the server"));

    // The same setting: the lookup under way is waited for, not started again.
    MessageDispatcher::setTimeout(5s);
    EXPECT_TRUE(exchange());
    EXPECT_EQ(1, m_resolver->calls());

    // A new setting does not take what the old one's lookup finds.
    m_resolver->delayBy(60s);
    MessageDispatcher::setTimeout(300ms);
    MessageDispatcher::setServerName("server.test");
    EXPECT_FALSE(exchange());
    m_resolver->release();
    MessageDispatcher::setServerName("server.test");
    MessageDispatcher::setTimeout(5s);
    EXPECT_TRUE(exchange());
    // One lookup for the first setting, one for the setting that ran out of time and one for the
    // last. Only the two exchanges that succeeded left a request at the peer.
    EXPECT_EQ(3, m_resolver->calls());
    EXPECT_EQ(2u, peer.requests().size());
}

}  // namespace
