// The service router's audit tables: which replies are preceded by EventLogged
// and with which log kind, which requests it turns into EventLogged and
// stops, and that everything else passes through untouched; and that the
// outcome of an audit line is the one the windows read from the reply.

#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "product/client/component/servicerouter.h"

#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "user3.pb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// What left the router, one line each, payloads included.
class RouterOutput
{
public:
    // The lambdas have no context object, so Qt runs them inside the emit and the lines stand in
    // the order in which the router sent them. They hold this object's address and stay connected
    // until the router dies, so the object must not be copied or moved, and the router must not
    // emit once it is gone.
    explicit RouterOutput(const ServiceRouter& router)
    {
        QObject::connect(&router, &ServiceRouter::deliverEvent,
                         [this](common::Evcode major, common::Evcode minor, const std::string& event) {
                             // The payload goes to m_events instead of the line, so tests can
                             // compare whole lines when they know only the codes.
                             m_lines.push_back("event " + std::to_string(major) + " " + std::to_string(minor));
                             m_events.push_back(event);
                         });
        QObject::connect(&router, &ServiceRouter::deliverReply,
                         [this](common::Opcode major, common::Opcode minor, const std::string& request,
                                common::Ercode majorErcode, common::Ercode minorErcode, const std::string& reply) {
                             m_lines.push_back("reply " + std::to_string(major) + " " + std::to_string(minor) + " "
                                               + request + " " + std::to_string(majorErcode) + " "
                                               + std::to_string(minorErcode) + " " + reply);
                         });
        QObject::connect(&router, &ServiceRouter::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& request) {
                             m_lines.push_back("request " + std::to_string(major) + " " + std::to_string(minor) + " "
                                               + request);
                         });
    }

    // Hands over the lines recorded since the last call and starts afresh, as a vector that has
    // been moved from this way is empty. The event payloads are dropped too, so a test has to read
    // events() first.
    std::vector<std::string> take()
    {
        m_events.clear();
        return std::move(m_lines);
    }
    const std::vector<std::string>& events() const { return m_events; }

private:
    std::vector<std::string> m_lines;
    std::vector<std::string> m_events;
};

// The log kind travels as the minor code of EventLogged, so this is exactly the line that
// RouterOutput records for it.
std::string Event(common::Evcode logKind)
{
    return "event " + std::to_string(common::EventLogged) + " " + std::to_string(logKind);
}

// Audited replies and their log kinds.
const std::map<common::Opcode, common::Evcode> AuditedReplies = {
    {3, -2},   {4, -45},  {7, -8},   {10, -11}, {13, -14}, {15, -15}, {16, -16},
    {21, -23}, {22, -22}, {24, -25}, {25, -24}, {28, -28}, {30, -29}, {31, -30},
    {37, -37}, {40, -39}, {46, -43}, {50, -44}, {53, -48}, {56, -52}, {61, -60},
};

// Audit requests and their log kinds.
const std::map<common::Opcode, common::Evcode> AuditRequests = {
    {-12, -6},  {-13, -7},  {-14, -18}, {-15, -19}, {-16, -20},
    {-17, -21}, {-18, -33}, {-19, -34}, {-20, -35}, {-21, -36},
};

// The registry is a single object for the whole process, and the user set in it decides whether an
// audit line is written. Clearing it before and after each test keeps one test's user out of the
// next.
class ServiceRouterTest : public ::testing::Test
{
protected:
    void SetUp() override { registry().clear(); }
    void TearDown() override { registry().clear(); }

    static Registry& registry() { return *ACE_Singleton<Registry, ACE_Null_Mutex>::instance(); }

    ServiceRouter m_router{nullptr};
    // Must stay below m_router: it connects to the router while it is constructed, and members are
    // constructed in the order of declaration.
    RouterOutput m_output{m_router};
};

TEST_F(ServiceRouterTest, AnAuditedReplyIsPrecededByItsLogKindAndEveryReplyPassesUnchanged)
{
    // The sweep runs past both ends of the table's keys, 3 and 61, so within it a code that gains
    // or loses its audit without a matching change to AuditedReplies fails here.
    for (common::Opcode major = -70; major <= 70; ++major) {
        SCOPED_TRACE(major);
        // The reply carries an error and plain words as payloads, and an audited code is logged
        // all the same. For code 3 the router has to give the event of kind -2 and then "reply 3
        // -35 request 44 3 reply", in that order.
        m_router.receiveReply(major, common::OpenDocumentEditorView, "request", common::ServiceBadIdEr, 3, "reply");
        const std::string reply = "reply " + std::to_string(major) + " -35 request 44 3 reply";
        const auto audited = AuditedReplies.find(major);
        if (audited == AuditedReplies.end()) {
            EXPECT_EQ(m_output.take(), (std::vector<std::string>{reply}));
        } else {
            EXPECT_EQ(m_output.take(), (std::vector<std::string>{Event(audited->second), reply}));
        }
    }
}

TEST_F(ServiceRouterTest, AnAuditRequestBecomesItsLogKindAndGoesNoFurther)
{
    for (common::Opcode major = -70; major <= 70; ++major) {
        SCOPED_TRACE(major);
        // An empty payload is still audited.
        m_router.receiveRequest(major, common::Untagged, std::string());
        const auto audit = AuditRequests.find(major);
        if (audit == AuditRequests.end()) {
            // The payload is empty, so the line ends with the space in front of it; the 1 is
            // Untagged. For code -12 the only line is the event of kind -6, and a request line
            // beside it would fail the comparison.
            EXPECT_EQ(m_output.take(), (std::vector<std::string>{"request " + std::to_string(major) + " 1 "}));
        } else {
            EXPECT_EQ(m_output.take(), (std::vector<std::string>{Event(audit->second)}));
        }
    }
}

TEST_F(ServiceRouterTest, TheEventCarriesTheAuditLineWhenTheUsersSettingsSelectIt)
{
    // Log-off is audited at severity 4.
    struct Row
    {
        const char* name;
        // A mask with one bit for each severity: severity 4 is 1 << 4, or 16.
        int audits;
        bool line;
    };
    const Row rows[] = {
        {"nothing selected", 0, false},
        {"severity 4 selected", 1 << 4, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        zarv::data::User user;
        user.set_user_id(1);
        user.mutable_user_security_descriptor()->set_audits(row.audits);
        registry().setUser(user);

        m_router.receiveReply(common::TerminateUserSession, common::Untagged, std::string(), common::NoEr, common::NoEr,
                              std::string());
        // The event is sent even when nothing is selected, and then only its payload is empty. The
        // count stays at 1 because take() ends each round.
        ASSERT_EQ(m_output.events().size(), 1u);
        const std::string line = m_output.events().front();
        // Starting at position 0, rfind can match only at the very beginning, so this tests for a
        // prefix.
        EXPECT_EQ(line.rfind("CEF:0|Quenlark|QuenlarkClient|1.0.0|", 0) == 0, row.line) << line;
        EXPECT_EQ(line.empty(), !row.line) << line;
        m_output.take();
    }
}

// A non-zero sqlc merely switches the SQL error on; what is stored is the packed form of 42501,
// not the argument.
std::string DeleteDocumentReplyWith(int sqlc, int returnCode)
{
    zarv::data::DeleteDocumentReply reply;
    if (sqlc != 0) {
        reply.mutable_sql_diag_rec()->set_sqlc(common::PackSqlState("42501"));
        reply.mutable_sql_diag_rec()->set_sqls("42501");
    }
    reply.set_return_code(returnCode);
    return reply.SerializeAsString();
}

std::string SelectDocumentReplyWith(int sqlc)
{
    zarv::data::SelectDocumentReply reply;
    reply.add_document()->set_document_id(12);
    if (sqlc != 0) {
        // Only the packed number is set, without the text of the state, yet the test expects
        // reason=42501. The reason must therefore be obtainable from the number alone.
        reply.mutable_sql_diag_rec()->set_sqlc(common::PackSqlState("42501"));
    }
    return reply.SerializeAsString();
}

// The pair of a key in a line, or "" when the line has none.
std::string Pair(const std::string& line, const std::string& key)
{
    // The space in front keeps a key from matching the tail of a longer one.
    const std::string prefix = " " + key + "=";
    const std::size_t at = line.find(prefix);
    if (at == std::string::npos) {
        return std::string();
    }
    // The search starts behind the leading space, or it would find that space again. With the
    // match at 10 and the next space at 26, the result is the 15 characters of "outcome=failure".
    // The last pair of a line has no space after it and runs to the end.
    const std::size_t end = line.find(' ', at + 1);
    return line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

TEST_F(ServiceRouterTest, TheOutcomeOfAnAuditLineIsWhatTheServerDid)
{
    zarv::data::User user;
    user.set_user_id(1);
    // Every severity, no details.
    user.mutable_user_security_descriptor()->set_audits(0x7FE);
    registry().setUser(user);

    zarv::data::DeleteDocumentRequest deleteRequest;
    deleteRequest.set_document_id(7);
    deleteRequest.set_document_name("Budget");

    struct Row
    {
        const char* name;
        common::Opcode majorOpcode;
        common::Ercode majorErcode;
        common::Ercode minorErcode;
        std::string reply;
        std::string outcome;
        std::string reason;
    };
    // Success needs both error codes at 0, no SQL state and, for a delete, a return code other
    // than 0. An empty delete reply reads as return code 0, but with major code 63 the reason is
    // 63, so the error code comes first. The unreadable reply fails without a reason. Its literal
    // is split because "ab" would otherwise be read as further hex digits of \x05.
    const Row rows[] = {
        {"a delete done", common::DeleteDocument, 0, 0, DeleteDocumentReplyWith(0, 1), "outcome=success", ""},
        {"a delete refused by an SQL state", common::DeleteDocument, 0, 0, DeleteDocumentReplyWith(1, 1),
         "outcome=failure", "reason=42501"},
        {"a delete that returned 0", common::DeleteDocument, 0, 0, std::string(), "outcome=failure", "reason=0"},
        {"a delete refused by a minor code alone", common::DeleteDocument, 0, 44, DeleteDocumentReplyWith(0, 1),
         "outcome=failure", "reason=44"},
        {"a delete refused by a major code", common::DeleteDocument, 63, 0, std::string(), "outcome=failure",
         "reason=63"},
        {"a delete whose reply cannot be read", common::DeleteDocument, 0, 0,
         std::string("\xc2\x3e\x05"
                     "ab",
                     5),
         "outcome=failure", ""},
        {"a selection", common::SelectDocument, 0, 0, SelectDocumentReplyWith(0), "outcome=success", ""},
        {"a selection refused by an SQL state", common::SelectDocument, 0, 0, SelectDocumentReplyWith(1),
         "outcome=failure", "reason=42501"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string request =
            row.majorOpcode == common::DeleteDocument ? deleteRequest.SerializeAsString() : std::string();
        m_router.receiveReply(row.majorOpcode, common::Untagged, request, row.majorErcode, row.minorErcode, row.reply);
        ASSERT_EQ(m_output.events().size(), 1u);
        const std::string line = m_output.events().front();
        EXPECT_EQ(Pair(line, "outcome"), row.outcome) << line;
        EXPECT_EQ(Pair(line, "reason"), row.reason) << line;
        m_output.take();
    }
}

}  // namespace
