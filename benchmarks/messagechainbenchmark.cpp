// The cost of showing a message chain beside the round trips it cannot
// avoid: the ten messages 9110 ... 9101 of the test server's test fixture,
// shown through MessageViewer (one chain request and a TO and a CC request
// per message, then the page), beside the same 21 requests sent as bare
// MessageDispatcher round trips without parsing or page building.

#include "benchmarks/clientresources.h"
#include "benchmarks/fixturesession.h"
#include "benchmarks/runapplicationbenchmarks.h"
#include "library/common/codes.h"
#include "library/gui/richtext/textreader.h"
#include "library/network/messagedispatcher.h"
#include "library/security/cryptographer.h"
#include "product/client/view/messages/messageviewer.h"

#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserrequest3.pb.h"

#include <QApplication>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int LastMessageId = 9110;
// Both ends are included: 9110 down to 9101 makes ten messages.
constexpr int FirstMessageId = 9101;

// The test fixture's open session 7 of ada, for the whole program.
FixtureSession& TheSession()
{
    // The session opens on the first call and then stays open, so each benchmark calls this before
    // it sends a request, whichever of them a filter selects.
    static FixtureSession session("test.textproto", 7);
    return session;
}

// Asks for the chain that ends in the last message and returns the first entry of the reply. A
// failed round trip, an unreadable reply or a chain of any length but ten gives an empty message,
// which the caller recognises by its missing id.
zarv::data::Message LastMessage()
{
    zarv::data::SelectMessageRequest request;
    request.set_message_chain_id(LastMessageId);
    MessageDispatcher dispatcher(common::SelectMessage, common::Untagged, request.SerializeAsString());
    zarv::data::SelectMessageReply reply;
    if (!dispatcher.dispatch() || !reply.ParseFromString(dispatcher.getReply()) || reply.message_size() != 10) {
        return zarv::data::Message();
    }
    return reply.message(0);
}

// Makes chainReader callable from the benchmark, which reads the shown page's text through it.
class Viewer : public MessageViewer
{
public:
    using MessageViewer::chainReader;
};

void BM_ShowChainOfTen(benchmark::State& state)
{
    TheSession();
    const zarv::data::Message message = LastMessage();
    if (!message.has_message_id()) {
        state.SkipWithError("the chain of ten is not there");
        return;
    }
    // One viewer serves all passes, so building the widget is not timed, but replacing the page of
    // the pass before is.
    Viewer viewer;
    for (auto _ : state) {
        viewer.displayMessageChain(message, false, false, false, false);
    }
    // Checked once, after the timing, on the page of the last pass. Twenty hits over ten messages
    // are two a message, so a page that lacks some of them fails the run instead of reporting a
    // time that is too good.
    if (viewer.chainReader()->toPlainText().count(QStringLiteral("Step")) != 20) {
        state.SkipWithError("the page does not show the ten messages");
    }
}
BENCHMARK(BM_ShowChainOfTen)->Unit(benchmark::kMillisecond);

void BM_TwentyOneBareRoundTrips(benchmark::State& state)
{
    TheSession();
    std::vector<std::pair<int, std::string>> requests;
    zarv::data::SelectMessageRequest chain;
    // The chain is asked for from 9109, the message before the last, because the viewer is handed
    // the last one already.
    chain.set_message_chain_id(LastMessageId - 1);
    // Ten messages with a TO and a CC request each make 20, and the chain request makes 21. They
    // are serialized here so that the loop below times only the dispatching.
    for (int messageId = LastMessageId; messageId >= FirstMessageId; --messageId) {
        for (zarv::data::Message_ufield field : {zarv::data::Message::TO, zarv::data::Message::CC}) {
            zarv::data::SelectMessageUserRequest users;
            users.set_message_user_message_id(messageId);
            users.set_message_user_field(field);
            requests.emplace_back(common::SelectMessageUser, users.SerializeAsString());
        }
        // Puts the chain request third: TO and CC of 9110, then the chain, then TO and CC of 9109
        // and so on down to 9101.
        if (messageId == LastMessageId) {
            requests.emplace_back(common::SelectMessage, chain.SerializeAsString());
        }
    }
    for (auto _ : state) {
        for (const auto& [majorOpcode, payload] : requests) {
            MessageDispatcher dispatcher(majorOpcode, common::Untagged, payload);
            if (!dispatcher.dispatch()) {
                state.SkipWithError("a round trip failed");
                // After SkipWithError the loop must be left at once, here out of both loops.
                return;
            }
            benchmark::DoNotOptimize(dispatcher.getReply());
        }
    }
}
BENCHMARK(BM_TwentyOneBareRoundTrips)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const ClientResources resources;
    // Without the installed texts no benchmark runs, and the exit code 1 reports it.
    if (!resources.textsInstalled()) {
        return 1;
    }
    return RunApplicationBenchmarks(argc, argv);
}
