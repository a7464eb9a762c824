// The one synchronous call to the server, against the project's test server
// under the fixture's open session: a reply read into its type, a refusal in
// each of the ways a server may refuse, no reply at all, and a reply that does
// not parse, each with its verdict and its wording.

#include "library/common/codes.h"
#include "library/gui/framework/servercall.h"
#include "library/network/addressresolver.h"
#include "library/network/messagechannel.h"
#include "library/network/messagedispatcher.h"
#include "library/network/serveraddresses.h"
#include "library/security/cryptographer.h"
#include "tests/component/refusingport.h"
#include "tests/support/acelogcapture.h"
#include "tests/support/exchangeendings.h"
#include "tests/support/hexbytes.h"
#include "tests/support/sessionkey.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/turnuntil.h"

#include "dictionary3.pb.h"
#include "selectdictionaryreply3.pb.h"
#include "selectdictionaryrequest3.pb.h"
#include "updateuserreply3.pb.h"
#include "updateuserrequest3.pb.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::TestServerProcess;

// Session 7 of the fixture's user 1 is open from the start under this key.
constexpr int OpenSessionId = 7;
constexpr const char* OpenSessionKey = "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF";
constexpr int UserId = 1;

class ServerCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageDispatcher::setServerName("127.0.0.1");
        MessageDispatcher::setTimeout(std::chrono::seconds(5));
        const std::string key = testsupport::BytesFromHex(OpenSessionKey);
        testsupport::InstallSessionKey(reinterpret_cast<const unsigned char*>(key.data()));
        MessageDispatcher::setSessionId(OpenSessionId);
    }

    void TearDown() override
    {
        ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance()->clear();
        MessageDispatcher::setTimeout(MessageChannel::m_DefaultTimeout);
    }

    // The user's dictionary, read as `Reply`, from the server on `port`.
    template <typename Reply>
    ServerResult<Reply> selectDictionary(ServerCall& call, int port)
    {
        MessageDispatcher::setServerPort(port);
        zarv::data::SelectDictionaryRequest request;
        request.set_dictionary_user_id(UserId);
        ServerResult<Reply> reply = call.template call<Reply>(request);
        // The wait cursor is gone once the call returns, whatever its outcome.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        return reply;
    }

    // A write: the user's own stored password.
    static ServerResult<zarv::data::UpdateUserReply> updateUser(int port, bool readWhatever)
    {
        MessageDispatcher::setServerPort(port);
        zarv::data::UpdateUserRequest request;
        request.mutable_user()->set_user_id(UserId);
        request.mutable_user()->mutable_user_security_descriptor()->set_password("stored");
        ServerCall call(common::UpdateUser);
        return readWhatever ? call.read<zarv::data::UpdateUserReply>(request)
                            : call.call<zarv::data::UpdateUserReply>(request);
    }
};

std::vector<std::string> Words(const zarv::data::SelectDictionaryReply& reply)
{
    std::vector<std::string> words;
    for (const zarv::data::Dictionary& dictionary : reply.dictionary()) {
        words.push_back(dictionary.dictionary_word());
    }
    return words;
}

TEST_F(ServerCallTest, GivesTheReplyReadIntoItsType)
{
    TestServerProcess server;
    ServerCall call(common::SelectDictionary);
    const auto reply = selectDictionary<zarv::data::SelectDictionaryReply>(call, server.port());
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply.accepted());
    EXPECT_TRUE(reply.failureText().isEmpty());
    EXPECT_EQ(Words(*reply), (std::vector<std::string>{"Quenlark", "keyring"}));
    EXPECT_TRUE(call.succeeded());
    EXPECT_FALSE(call.noReply());
}

struct FailureCase
{
    const char* what;
    std::vector<std::string> faults;
    common::Opcode majorOpcode;
    ReplyVerdict::Outcome outcome;
    const char* code;  // the server's code that the failure names, or null
};

// No operation has this code, so the server never answers it.
constexpr common::Opcode UnknownOperation = 64;

const FailureCase FailureCases[] = {
    {"an operation that the server does not know", {}, UnknownOperation, ReplyVerdict::Outcome::Failed, "88"},
    {"error codes in the header", {"error-codes=63,2"}, common::SelectDictionary, ReplyVerdict::Outcome::Failed, "63"},
    {"a minor error code alone", {"refuse-codes=0,7"}, common::SelectDictionary, ReplyVerdict::Outcome::Failed, "7"},
    {"a select whose diagnostic names a state",
     {"refuse-sqlc=42501"},
     common::SelectDictionary,
     ReplyVerdict::Outcome::Refused,
     "42501"},
    {"no reply", {"no-reply"}, common::SelectDictionary, ReplyVerdict::Outcome::NoReply, nullptr},
    {"a tag that does not authenticate",
     {"flip-tag"},
     common::SelectDictionary,
     ReplyVerdict::Outcome::NoReply,
     nullptr},
    {"a frame cut after its header",
     {"close-mid-code"},
     common::SelectDictionary,
     ReplyVerdict::Outcome::NoReply,
     nullptr},
    {"a payload that does not parse",
     {"unreadable-reply"},
     common::SelectDictionary,
     ReplyVerdict::Outcome::Unreadable,
     nullptr},
};

TEST_F(ServerCallTest, AFailureGivesNothingAndSaysWhy)
{
    for (const FailureCase& each : FailureCases) {
        SCOPED_TRACE(each.what);
        TestServerProcess server(each.faults);
        ServerCall call(each.majorOpcode);
        const auto reply = selectDictionary<zarv::data::SelectDictionaryReply>(call, server.port());
        EXPECT_FALSE(reply);
        EXPECT_FALSE(reply.accepted());
        EXPECT_EQ(reply.verdict().outcome(), each.outcome);
        if (each.code) {
            EXPECT_EQ(reply.verdict().code(), each.code);
        }
        EXPECT_FALSE(reply.failureText().isEmpty());
    }
}

TEST_F(ServerCallTest, AWriteIsDoneOnlyWithAReturnCodeAndNoDiagnostic)
{
    struct WriteCase
    {
        const char* what;
        std::vector<std::string> faults;
        bool accepted;
        const char* code;
    };
    const WriteCase cases[] = {
        {"done", {}, true, nullptr},
        {"return code 0, diagnostic 0", {"refuse-rc"}, false, "0"},
        {"return code 0 with a state", {"refuse-sqlc=42501"}, false, "42501"},
        {"error codes", {"refuse-codes=74,0"}, false, "74"},
    };
    for (const WriteCase& each : cases) {
        SCOPED_TRACE(each.what);
        TestServerProcess server(each.faults);
        const auto called = updateUser(server.port(), false);
        EXPECT_EQ(called.accepted(), each.accepted);
        EXPECT_EQ(static_cast<bool>(called), each.accepted);
        EXPECT_EQ(called.failureText().isEmpty(), each.accepted);
        if (each.code) {
            EXPECT_EQ(called.verdict().code(), each.code);
        }
    }
}

TEST_F(ServerCallTest, ReadGivesARefusedReplyWithItsVerdict)
{
    TestServerProcess server({"refuse-sqlc=42501"});
    const auto read = updateUser(server.port(), true);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read.accepted());
    EXPECT_EQ(read->sql_diag_rec().sqls(), "42501");
    EXPECT_EQ(read.verdict().sqlState(), "42501");
    // The server sets a return code beside the SQL state, so the state alone refuses.
    EXPECT_EQ(read.verdict().returnCode(), 1);
}

TEST_F(ServerCallTest, AServerThatRefusesTheConnectionGivesNoReply)
{
    componenttest::RefusingPort refusing;
    ServerCall call(common::SelectDictionary);
    const auto reply = selectDictionary<zarv::data::SelectDictionaryReply>(call, refusing.port());
    EXPECT_FALSE(reply);
    EXPECT_EQ(reply.verdict().outcome(), ReplyVerdict::Outcome::NoReply);
    EXPECT_TRUE(call.noReply());
    EXPECT_TRUE(call.reply().empty());
}

TEST_F(ServerCallTest, AReplyOfAnotherShapeIsUnreadable)
{
    TestServerProcess server;
    ServerCall call(common::SelectDictionary);
    // The dictionary records of the reply are not text: read as one record,
    // its word field does not parse.
    const auto reply = selectDictionary<zarv::data::Dictionary>(call, server.port());
    EXPECT_FALSE(reply);
    EXPECT_EQ(reply.verdict().outcome(), ReplyVerdict::Outcome::Unreadable);
    EXPECT_FALSE(call.noReply());
    // The payload stays for a caller that reads it another way.
    zarv::data::SelectDictionaryReply whole;
    ASSERT_TRUE(whole.ParseFromString(call.reply()));
    EXPECT_EQ(Words(whole).size(), 2U);
}

TEST_F(ServerCallTest, SendGivesTheServersCodesAndPayload)
{
    TestServerProcess server({"error-codes=8,3"});
    MessageDispatcher::setServerPort(server.port());
    ServerCall call(common::SelectDictionary);
    zarv::data::SelectDictionaryRequest request;
    request.set_dictionary_user_id(UserId);
    EXPECT_TRUE(call.send(request.SerializeAsString()));
    EXPECT_EQ(call.majorErcode(), 8);
    EXPECT_EQ(call.minorErcode(), 3);
    EXPECT_FALSE(call.succeeded());
}

// A label whose paints are counted; the count is read from the resolver's
// thread too.
class PaintCountingLabel : public QLabel
{
public:
    std::atomic<int> paints{0};

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        QLabel::paintEvent(event);
    }
};

// The system's lookup, noting how often the label had been painted when the
// exchange asked for the server's addresses: the first thing it does.
class PaintWitnessResolver : public AddressResolver
{
public:
    explicit PaintWitnessResolver(const PaintCountingLabel& label)
        : m_label(label)
    {}

    std::vector<ServerAddress> resolve(const std::string& host, unsigned short port) override
    {
        paintsWhenAsked = m_label.paints.load();
        return SystemAddressResolver().resolve(host, port);
    }

    std::atomic<int> paintsWhenAsked{-1};

private:
    const PaintCountingLabel& m_label;
};

TEST_F(ServerCallTest, PaintsWhatWaitsBeforeItBlocksAndHandlesNothingElse)
{
    TestServerProcess server;
    QWidget window;
    auto* label = new PaintCountingLabel;
    auto* edit = new QLineEdit;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    layout->addWidget(edit);
    label->setText(QStringLiteral("Ready"));
    window.show();
    ASSERT_TRUE(testsupport::TurnUntil([label] { return label->paints > 0; }));

    // The state the user left the window in waits to be painted; a key, a
    // timer and a posted call wait as well.
    const int paintedBefore = label->paints;
    label->setText(QStringLiteral("Saving your changes"));
    edit->setFocus();
    QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    bool timerRan = false;
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });
    bool postedCallRan = false;
    QMetaObject::invokeMethod(
        edit, [&postedCallRan] { postedCallRan = true; }, Qt::QueuedConnection);

    const auto resolver = std::make_shared<PaintWitnessResolver>(*label);
    ServerAddresses::instance().setResolver(resolver);
    ServerCall call(common::SelectDictionary);
    const auto reply = selectDictionary<zarv::data::SelectDictionaryReply>(call, server.port());
    ServerAddresses::instance().setResolver(nullptr);
    EXPECT_TRUE(reply);

    EXPECT_GT(resolver->paintsWhenAsked.load(), paintedBefore) << "the new text was painted before the exchange";
    EXPECT_TRUE(edit->text().isEmpty()) << "no key was handled";
    EXPECT_FALSE(timerRan);
    EXPECT_FALSE(postedCallRan);

    // They were only held back.
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(postedCallRan);
}

// One user action's exchanges against a server that takes the dictionary
// request in and never answers it (or drops it at once): the deadlines are
// counted by the transport, never timed.
class ActionDeadlineTest : public ServerCallTest
{
protected:
    static constexpr std::chrono::milliseconds Deadline{2000};

    void SetUp() override
    {
        ServerCallTest::SetUp();
        MessageDispatcher::setTimeout(Deadline);
    }

    // Asks for the dictionary (which the faults below stop), then for the
    // user's own record (which they leave alone).
    static ReplyVerdict askDictionary(int port)
    {
        MessageDispatcher::setServerPort(port);
        zarv::data::SelectDictionaryRequest request;
        request.set_dictionary_user_id(UserId);
        return ServerCall(common::SelectDictionary).call<zarv::data::SelectDictionaryReply>(request).verdict();
    }
    static ReplyVerdict askUser(int port) { return updateUser(port, false).verdict(); }

    testsupport::ExchangeEndings m_endings;
};

using Ending = MessageDispatcher::Ending;
using testsupport::ExchangeEnding;

struct StoppedDictionary
{
    const char* name;
    const char* fault;
    // How the two exchanges of one action ended; the second is not made
    // after a deadline passed.
    std::vector<ExchangeEnding> ended;
};

void PrintTo(const StoppedDictionary& stopped, std::ostream* out)
{
    *out << stopped.name;
}

class StoppedDictionaryTest : public ActionDeadlineTest, public ::testing::WithParamInterface<StoppedDictionary>
{};

TEST_P(StoppedDictionaryTest, AnActionStopsAskingOnlyAfterAPassedDeadline)
{
    TestServerProcess server({GetParam().fault});
    {
        const ActionDeadline action;
        EXPECT_EQ(askDictionary(server.port()).outcome(), ReplyVerdict::Outcome::NoReply);
        const ReplyVerdict second = askUser(server.port());
        EXPECT_EQ(second.accepted(), GetParam().ended.size() == 2);
    }
    EXPECT_EQ(m_endings.all(), GetParam().ended);
    EXPECT_EQ(server.received<zarv::data::UpdateUserRequest>(common::UpdateUser).size(), GetParam().ended.size() - 1);

    m_endings.clear();
    EXPECT_TRUE(askUser(server.port()).accepted()) << "the next action asks again";
}

INSTANTIATE_TEST_SUITE_P(
    ActionDeadline,
    StoppedDictionaryTest,
    ::testing::Values(
        // The server stopped answering: one deadline, and nothing more is
        // asked of it.
        StoppedDictionary{"Hanging", "hang@35", {{common::SelectDictionary, Ending::PastDeadline}}},
        // A connection dropped at once costs no wait: the next request goes.
        StoppedDictionary{"Dropping",
                          "no-reply@35",
                          {{common::SelectDictionary, Ending::NoReply}, {common::UpdateUser, Ending::Replied}}}),
    [](const ::testing::TestParamInfo<StoppedDictionary>& info) { return info.param.name; });

TEST_F(ActionDeadlineTest, SilenceInAnInnerActionEndsTheOuterOnesAsking)
{
    TestServerProcess server({"hang@35"});
    const ActionDeadline outer;
    {
        const ActionDeadline inner;
        EXPECT_EQ(askDictionary(server.port()).outcome(), ReplyVerdict::Outcome::NoReply);
    }
    EXPECT_TRUE(outer.serverSilent());
    EXPECT_EQ(askUser(server.port()).outcome(), ReplyVerdict::Outcome::NoReply);
    EXPECT_EQ(m_endings.all(), (std::vector<ExchangeEnding>{{common::SelectDictionary, Ending::PastDeadline}}));
    EXPECT_TRUE(server.received<zarv::data::UpdateUserRequest>(common::UpdateUser).empty());
}

TEST_F(ActionDeadlineTest, TheUsersAnswerIsNotTheServersTime)
{
    TestServerProcess server({"hang@35"});
    ActionDeadline action;
    // The user takes longer than the whole deadline to answer.
    action.userAnswers([] { std::this_thread::sleep_for(Deadline + std::chrono::milliseconds(100)); });
    EXPECT_TRUE(askUser(server.port()).accepted()) << "a fresh deadline after the answer";

    EXPECT_EQ(askDictionary(server.port()).outcome(), ReplyVerdict::Outcome::NoReply);
    // What the user's answer sets off is not the action's: it is asked.
    EXPECT_TRUE(action.userAnswers([&server] { return askUser(server.port()).accepted(); }));
    EXPECT_EQ(askUser(server.port()).outcome(), ReplyVerdict::Outcome::NoReply) << "still silent after the answer";
    EXPECT_EQ(m_endings.all(), (std::vector<ExchangeEnding>{{common::UpdateUser, Ending::Replied},
                                                            {common::SelectDictionary, Ending::PastDeadline},
                                                            {common::UpdateUser, Ending::Replied}}));
}

}  // namespace
