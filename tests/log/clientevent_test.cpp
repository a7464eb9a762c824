/*
 * Runs concrete reply and request events from their constructor through operator() to the parsed
 * audit line, and checks where each pair comes from. Server, port and session id come from static
 * state of MessageDispatcher, addresses from the ServerAddresses singleton, outcome and reason
 * from the reply's codes or the caller's refusal. The fixtures set that state for a test and undo
 * it afterwards. A LoggedOnUser with the bit of the event's severity must exist before the event
 * is called, or the line is empty.
 */
#include "library/common/ercodenames.h"
#include "library/gui/log/auditevents.h"
#include "library/network/messagedispatcher.h"
#include "library/network/serveraddresses.h"
#include "tests/log/logtestsupport.h"
#include "tests/support/peers.h"
#include "tests/support/qtmessagecapture.h"
#include "tests/support/scriptedresolver.h"
#include "tests/support/wireframe.h"

#include "logeventprintdocumentrequest3.pb.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The line of a log-off reply, which adds no pairs of its own.
logtest::CefLine LogOffLine(common::Ercode majorErcode = common::NoEr, common::Ercode minorErcode = 0)
{
    TerminateUserSessionLogEvent event(common::TerminateUserSession, common::Untagged, "", majorErcode, minorErcode,
                                       "");
    const std::string line = event();
    // An EXPECT, since the ASSERT macros can only be used in functions that return void. An empty
    // line usually means that the caller logged on no user with LogOffBits.
    EXPECT_NE("", line);
    return logtest::ParseCefLine(line);
}

// Sets the dispatcher's server and session for one test and puts them back.
class ServerAndSession : public ::testing::Test
{
private:
    // INT_MIN is the session id before a log-on, for which a line carries no externalId.
    logtest::DispatcherServer m_server{"127.0.0.1", 5000, INT_MIN};
};

// The log-off event has severity 4, so bit 4 audits it and bit 14 adds its details. Print requests
// are audited through bit 7.
constexpr int LogOffBits = 1 << 4;
constexpr int LogOffDetailBits = (1 << 4) | (1 << 14);
constexpr int PrintBits = 1 << 7;

TEST_F(ServerAndSession, HeaderNamesTheApplication)
{
    logtest::LoggedOnUser user(LogOffBits);
    const logtest::CefLine line = LogOffLine();
    const std::vector<std::string> header{
        "CEF:0", logtest::Vendor, logtest::Product, logtest::Version, "54", "terminate user session", "4"};
    EXPECT_EQ(header, line.header);
}

TEST_F(ServerAndSession, ServerPortAndAddressOfANumericName)
{
    logtest::LoggedOnUser user(LogOffBits);
    const logtest::CefLine line = LogOffLine();
    EXPECT_EQ("5000", line.pairs.at("dpt"));
    // A numeric name already is an address, so dst is there although no exchange has taken place.
    EXPECT_EQ("127.0.0.1", line.pairs.at("dst"));
}

TEST_F(ServerAndSession, NameThatDoesNotResolveLeavesTheAddressOut)
{
    logtest::LoggedOnUser user(LogOffBits);
    // No resolver accepts a label longer than 63 characters.
    MessageDispatcher::setServerName(std::string(64, 'a') + ".invalid");
    const logtest::CefLine line = LogOffLine();
    // The port is known here, but it is left out together with the address; the rest of the line
    // is still written.
    EXPECT_EQ(0u, line.pairs.count("dpt"));
    EXPECT_EQ(0u, line.pairs.count("dst"));
    EXPECT_EQ("success", line.pairs.at("outcome"));
}

// The server named by an audit line is the one the exchanges reached. A line is
// built on the GUI thread after every audited reply, so it never looks the
// server's name up: here every lookup after the exchange's would take a
// minute, and the resolver counts them.
class ReachedServer : public ::testing::Test
{
protected:
    void SetUp() override { ServerAddresses::instance().setResolver(m_resolver); }

    void TearDown() override
    {
        m_resolver->release();
        // The singleton outlives the fixture, so the scripted resolver is taken out again before
        // other tests run.
        ServerAddresses::instance().setResolver(nullptr);
    }

    // The lines of a log-off reply and of a print request, both audited.
    static std::vector<logtest::CefLine> Lines()
    {
        // Needs a user with both LogOffBits and PrintBits; with either missing, one of the two
        // lines would be empty.
        std::vector<logtest::CefLine> lines{LogOffLine()};
        zarv::data::LogEventPrintDocumentRequest request;
        request.mutable_document()->set_document_id(5);
        request.mutable_document()->set_document_name("Plan");
        PrintDocumentLogEvent event(common::LogEventPrintDocument, common::Untagged, request.SerializeAsString());
        const std::string line = event();
        EXPECT_NE("", line);
        lines.push_back(logtest::ParseCefLine(line));
        return lines;
    }

    // Shared with the singleton, so that a test can change the delay and read the count of calls
    // while the resolver is in use.
    const std::shared_ptr<testsupport::ScriptedResolver> m_resolver = std::make_shared<testsupport::ScriptedResolver>();
};

TEST_F(ReachedServer, LineNamesTheServerAnExchangeReachedWithoutALookup)
{
    logtest::LoggedOnUser user(LogOffBits | PrintBits);
    peers::LoopbackPeer peer({wireframe::Reply().codes(0, 0).bytes()});
    // The name is not numeric, so its address can only come from a lookup. The peer is created
    // first because its port is needed here.
    const logtest::DispatcherServer server("audit-server.test", peer.port(), INT_MIN);
    m_resolver->delayBy(std::chrono::minutes(1));

    for (const logtest::CefLine& line : Lines()) {
        SCOPED_TRACE(line.header.size() > 5 ? line.header[5] : "an empty line");
        EXPECT_EQ(0u, line.pairs.count("dpt")) << "no exchange has reached the server yet";
        EXPECT_EQ(0u, line.pairs.count("dst"));
    }
    EXPECT_EQ(0, m_resolver->calls());

    // The delay is lifted just for the exchange, whose own lookup has to succeed, and put back
    // before more lines are built.
    m_resolver->delayBy(std::chrono::milliseconds(0));
    MessageDispatcher dispatcher(common::SelectFolder, common::Untagged, "");
    ASSERT_TRUE(dispatcher.dispatch());
    m_resolver->delayBy(std::chrono::minutes(1));

    // Three rounds of two lines make six lines, yet the count of lookups must stay at the one the
    // exchange made.
    for (int round = 0; round < 3; ++round) {
        for (const logtest::CefLine& line : Lines()) {
            SCOPED_TRACE(line.header.size() > 5 ? line.header[5] : "an empty line");
            EXPECT_EQ(std::to_string(peer.port()), line.pairs.at("dpt"));
            EXPECT_EQ("127.0.0.1", line.pairs.at("dst"));
        }
    }
    EXPECT_EQ(1, m_resolver->calls()) << "the exchange's lookup alone";
}

TEST_F(ServerAndSession, SessionIdAppearsOnceLoggedOn)
{
    logtest::LoggedOnUser user(LogOffBits);
    EXPECT_EQ(0u, LogOffLine().pairs.count("externalId"));
    // A session id of 0 counts as not logged on, just like INT_MIN.
    MessageDispatcher::setSessionId(0);
    EXPECT_EQ(0u, LogOffLine().pairs.count("externalId"));
    MessageDispatcher::setSessionId(17);
    EXPECT_EQ("17", LogOffLine().pairs.at("externalId"));
}

TEST_F(ServerAndSession, ReplyOutcomeReasonAndMessage)
{
    // The major code alone decides: 0 with minor code 5 is still a success, and 63 with 9 gives 63
    // as reason. The reason is written without the detail bit too, while msg needs it, as the two
    // rows for 63 show.
    const struct
    {
        common::Ercode majorErcode;
        common::Ercode minorErcode;
        bool details;
        const char* outcome;
        const char* reason;
        const char* msg;
    } cases[] = {
        {0, 0, true, "success", nullptr, nullptr},
        {0, 5, true, "success", nullptr, nullptr},
        {63, 0, true, "failure", "63", "service bad password error"},
        {63, 9, false, "failure", "63", nullptr},
        {8, 0, true, "failure", "8", "Database runtime error message."},
        {65, 0, true, "failure", "65", "service bad server time zone error"},
        {3, 0, true, "failure", "3", "unknown error"},
        {-1, 1, true, "failure", "-1", "unknown error"},
        {1, 1, true, "failure", "1", "unknown error"},
        {1000, 0, true, "failure", "1000", "unknown error"},
    };
    for (const auto& entry : cases) {
        logtest::LoggedOnUser user(entry.details ? LogOffDetailBits : LogOffBits);
        const logtest::CefLine line = LogOffLine(entry.majorErcode, entry.minorErcode);
        const std::string label = std::to_string(entry.majorErcode) + "/" + std::to_string(entry.minorErcode);
        EXPECT_EQ(entry.outcome, line.pairs.at("outcome")) << label;
        EXPECT_EQ(entry.reason != nullptr, line.pairs.count("reason") == 1) << label;
        if (entry.reason) {
            EXPECT_EQ(entry.reason, line.pairs.at("reason")) << label;
        }
        EXPECT_EQ(entry.msg != nullptr, line.pairs.count("msg") == 1) << label;
        if (entry.msg) {
            // The parsed value keeps its escapes, so the expected text is escaped before the
            // comparison.
            EXPECT_EQ(cef::extension(entry.msg), line.pairs.at("msg")) << label;
        }
    }
}

// A reply whose frame carries no major error code and whose server did
// nothing all the same (the caller judged it: an SQL state, a return code of
// 0, a minor code alone, a payload that does not parse) is a failure, with
// the server's code as reason when it named one, and counts as a failure.
TEST_F(ServerAndSession, ARefusalWithoutAMajorCodeIsAFailure)
{
    const struct
    {
        const char* name;
        // nullopt means that the caller accepted the reply. An empty string is a refusal without a
        // code, so the line says failure but has no reason.
        std::optional<std::string> refusal;
        const char* outcome;
        const char* reason;
    } cases[] = {
        {"accepted", std::nullopt, "success", nullptr},
        {"an SQL state", std::string("42501"), "failure", "42501"},
        {"a return code of 0", std::string("0"), "failure", "0"},
        {"a minor code alone", std::string("44"), "failure", "44"},
        {"a payload that does not parse", std::string(), "failure", nullptr},
    };
    const cef::EventDescriptor& logOff = *cef::FindReplyEvent(common::TerminateUserSession);
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        logtest::LoggedOnUser user(LogOffDetailBits);
        // The counter belongs to the descriptor that all events of this message share, so other
        // tests may have raised it and only the difference counts.
        const int failuresBefore = logOff.counters.failureOutcomeCnt;
        DescribedReplyLogEvent event(logOff, common::TerminateUserSession, common::Untagged, "", common::NoEr, 0, "",
                                     nullptr, entry.refusal);
        const logtest::CefLine line = logtest::ParseCefLine(event());
        EXPECT_EQ(entry.outcome, line.pairs.at("outcome"));
        EXPECT_EQ(entry.reason != nullptr, line.pairs.count("reason") == 1);
        if (entry.reason) {
            EXPECT_EQ(entry.reason, line.pairs.at("reason"));
        }
        // This tests whether a refusal is present, not whether it has text, so the empty one adds
        // 1 as well.
        EXPECT_EQ(logOff.counters.failureOutcomeCnt, failuresBefore + (entry.refusal ? 1 : 0));
    }
}

// The audit text of a code is its name's words in lower case, without the
// final "Er", followed by " error"; two codes say it otherwise, and the codes
// without audit text of their own say "unknown error".
std::string ExpectedErrorText(common::Ercode code)
{
    if (code == 8) {
        return "Database runtime error message.";
    }
    if (code == 65) {
        return "service bad server time zone error";
    }
    // These codes are sorted out before the name is looked up, because a name would otherwise be
    // turned into a text they do not have.
    const std::set<common::Ercode> withoutText{-1, 0, 1, 3, 5, 6};
    if (withoutText.count(code)) {
        return "unknown error";
    }
    const char* name = common::ErcodeName(code);
    if (!name) {
        return "unknown error";
    }
    std::string words;
    // A name like ServiceBadPasswordEr loses its last two characters, then each capital after the
    // first starts a new word, which gives "service bad password error". A run of capitals would
    // be split into single letters.
    const std::string withoutEr = std::string(name).substr(0, std::string(name).size() - 2);
    // The casts to unsigned char are needed because isupper() and tolower() are undefined for
    // negative values other than EOF.
    for (char c : withoutEr) {
        if (std::isupper(static_cast<unsigned char>(c)) && !words.empty()) {
            words += ' ';
        }
        words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return words + " error";
}

TEST(ReplyLogEvent, EveryErrorCodeHasItsAuditText)
{
    // The range goes past both ends of the special codes, so numbers without a name are checked
    // for "unknown error" too. Codes above 100 would need a higher limit.
    for (common::Ercode code = -2; code <= 100; ++code) {
        const std::string id = cef::ErrorMessageId(code);
        // The context "ReplyLogEvent" has to match the one the texts are filed under. Without a
        // matching translation Qt returns the id itself.
        EXPECT_EQ(ExpectedErrorText(code), QCoreApplication::translate("ReplyLogEvent", id.c_str()).toStdString())
            << code << " " << id;
    }
}

TEST_F(ServerAndSession, RequestLineHasNoOutcome)
{
    logtest::LoggedOnUser user(PrintBits);
    zarv::data::LogEventPrintDocumentRequest request;
    request.mutable_document()->set_document_id(5);
    request.mutable_document()->set_document_name("Plan");
    PrintDocumentLogEvent event(common::LogEventPrintDocument, common::Untagged, request.SerializeAsString());
    const logtest::CefLine line = logtest::ParseCefLine(event());
    // A request is logged without any reply code to judge, so it has no outcome. The document id
    // still appears as cn1, although PrintBits does not ask for details.
    EXPECT_EQ(0u, line.pairs.count("outcome"));
    EXPECT_EQ("5", line.pairs.at("cn1"));
    EXPECT_EQ("127.0.0.1", line.pairs.at("dst"));
}

TEST(ReplyLogEvent, UnauditedEventNeitherReadsNorWarns)
{
    // Every bit but 5 is set, including detail bit 15, so details alone must not cause the event
    // to be audited.
    logtest::LoggedOnUser user(~(1 << 5));
    testsupport::QtMessageCapture warnings;
    // Both bytes announce a further byte that never comes, so this is no valid protobuf message.
    // An attempt to read it would fail, and the absence of warnings shows that none was made.
    DeleteDocumentLogEvent event(common::DeleteDocument, common::Untagged, "\xff\xff", common::NoEr, 0, "");
    EXPECT_EQ("", event());
    EXPECT_TRUE(warnings.messages().empty());
}

}  // namespace
