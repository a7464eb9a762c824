// The window and manager bases: the reply split and the reply table, the
// frame of every view window (menus, minimum size, tool bar, caption, actions, modes, About box,
// deletion on close), the single-selection query of the panes and the browser
// window's splitter.

#include "library/core/lib/registry.h"
#include "library/gui/framework/abstractbrowserview.h"
#include "library/gui/framework/abstractpanelistwidget.h"
#include "library/gui/framework/abstractpanetreeview.h"
#include "library/gui/framework/abstractpanetreewidget.h"
#include "library/gui/framework/abstractviewmanager.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/mode.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/standingstatusmessage.h"
#include "library/gui/framework/textdialog.h"
#include "library/network/messagedispatcher.h"
#include "tests/support/acelogcapture.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"

#include "authenticateuserreply3.pb.h"
#include "dictionary3.pb.h"
#include "insertfolderreply3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderreply3.pb.h"
#include "user3.pb.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QToolBar>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// What a window or manager saw of the replies it received, one line each.
using SeenReplies = std::vector<std::string>;

// Puts each argument into one line, in the order of the parameters, so that a single string
// comparison shows which override ran and with what. Empty payloads keep their separators: the
// line for 4, 1 and two empty strings ends in two blanks.
std::string ProcessReplyLine(int major, int minor, const std::string& request, const std::string& reply)
{
    return "processReply " + std::to_string(major) + " " + std::to_string(minor) + " " + request + " " + reply;
}

// The counterpart for failures has the two error codes between the request and the reply. For the
// pair 37, -35 without a reply from the server it reads "processError 37 -35 request -1 1 reply".
std::string ProcessErrorLine(int major,
                             int minor,
                             const std::string& request,
                             int majorErcode,
                             int minorErcode,
                             const std::string& reply)
{
    return "processError " + std::to_string(major) + " " + std::to_string(minor) + " " + request + " "
           + std::to_string(majorErcode) + " " + std::to_string(minorErcode) + " " + reply;
}

// A manager base that writes down how it received each reply.
class RecordingManager : public AbstractViewManager
{
public:
    // The log is held by reference, so the caller's vector must outlive the manager. In return a
    // test can clear it between two replies.
    explicit RecordingManager(SeenReplies& calls)
        : AbstractViewManager(nullptr)
        , m_calls(calls)
    {}

protected:
    // Both ends of the split are overridden, so whichever way the base decides, the reply leaves a
    // line that names the branch.
    void processReply(const common::Opcode major,
                      const common::Opcode minor,
                      const std::string& request,
                      const std::string& reply) override
    {
        m_calls.push_back(ProcessReplyLine(major, minor, request, reply));
    }
    void processError(const common::Opcode major,
                      const common::Opcode minor,
                      const std::string& request,
                      const common::Ercode majorErcode,
                      const common::Ercode minorErcode,
                      const std::string& reply) override
    {
        m_calls.push_back(ProcessErrorLine(major, minor, request, majorErcode, minorErcode, reply));
    }

    SeenReplies& m_calls;
};

// A pair of error codes with the branch it must take. The minor code counts as much as the major
// one: 0, 5 is a failure although its major code is 0.
struct ErcodePair
{
    common::Ercode major;
    common::Ercode minor;
    bool success;
};

// Only both codes 0 are a success; no reply at all (-1, 1) is an error.
constexpr ErcodePair ReplySplit[] = {
    {0, 0, true}, {0, 5, false}, {3, 0, false}, {common::ServiceNoReplyEr, 1, false}, {63, 2, false},
};

// A window or manager whose reply table has a row for a dictionary record
// with minor code 1, one for the same major code and any minor code, one for
// the log-on that also takes its sender's failed replies, one for a write
// (a folder's insert) and one for a listing that fills only its sender.
template <typename Base>
class TableReceiver : public Base
{
public:
    // The base is a template parameter, so the inherited m_replyTable is a dependent name and has
    // to be reached through this->.
    explicit TableReceiver(SeenReplies& calls)
        : Base(nullptr)
        , m_calls(calls)
    {
        // Two rows share this major code. A reply with minor code 1 must reach this exact row and
        // no other, while -7 falls to the row for any minor code; TableCases covers both.
        this->m_replyTable.add(common::SelectDictionary, common::Untagged, this, &TableReceiver::dictionary);
        this->m_replyTable.add(common::SelectDictionary, ReplyTable::AnyMinor, this, &TableReceiver::anyMinor);
        // This handler also has a verdict parameter, unlike the others. It is therefore called for
        // its sender's failed replies too and must look at the verdict before it trusts the
        // payload.
        this->m_replyTable.add(common::AuthenticateUser, ReplyTable::AnyMinor, this, &TableReceiver::logOn);
        this->m_replyTable.add(common::InsertFolder, ReplyTable::AnyMinor, this, &TableReceiver::folderInserted);
        // Without the last argument a success would also reach the handler in windows that did not
        // send the request, as it does for the rows above.
        this->m_replyTable.add(common::SelectFolder, ReplyTable::AnyMinor, this, &TableReceiver::foldersListed,
                               ReplyTable::Takes::OwnSuccesses);
    }

    // Filled by TableWindow's override alone; in a manager built from this template it stays
    // empty.
    std::vector<ReplyVerdict> m_reports;

protected:
    void dictionary(const BusReply& bus, const zarv::data::Dictionary& reply)
    {
        m_calls.push_back("dictionary " + bus.request + " " + reply.dictionary_word());
    }
    // Logs the minor code, because this row matches several and the test has to see which one came
    // in.
    void anyMinor(const BusReply& bus, const zarv::data::Dictionary& reply)
    {
        m_calls.push_back("any minor " + std::to_string(bus.minorOpcode) + " " + reply.dictionary_word());
    }
    // Logs the codes and the verdict separately, since they can disagree: a reply with codes 0, 0
    // can still be refused by the state inside its payload.
    void logOn(const BusReply& bus, const zarv::data::AuthenticateUserReply& reply, const ReplyVerdict& verdict)
    {
        m_calls.push_back("log-on " + std::to_string(bus.majorErcode) + " " + std::to_string(bus.minorErcode) + " "
                          + (reply.user_name_found() ? "found" : "not found") + (verdict.accepted() ? "" : " failed"));
    }
    void folderInserted(const BusReply&, const zarv::data::InsertFolderReply& reply)
    {
        m_calls.push_back("folder " + std::to_string(reply.folder_id()));
    }
    // Logs the number of folders only. FoldersBytes() makes a list of one, so the expected line is
    // "folders 1".
    void foldersListed(const BusReply&, const zarv::data::SelectFolderReply& reply)
    {
        m_calls.push_back("folders " + std::to_string(reply.folder_size()));
    }

    // Shared on purpose: several windows of one test write into the same vector, which shows the
    // order in which their handlers ran.
    SeenReplies& m_calls;
};

class TableWindow : public TableReceiver<AbstractViewWindow>
{
public:
    using TableReceiver::TableReceiver;

protected:
    // Notes the verdict and then passes it on to the base. Without the second step the status bar
    // would stay empty and the text checks would fail.
    void reportFailedReply(const BusReply& bus, const ReplyVerdict& verdict) override
    {
        m_reports.push_back(verdict);
        TableReceiver::reportFailedReply(bus, verdict);
    }
};

using TableManager = TableReceiver<AbstractViewManager>;

// Sends the same pair and payloads with each entry of ReplySplit, so a difference in the log can
// come only from the error codes.
void ExpectReplySplit(RecordingManager& receiver, SeenReplies& calls)
{
    for (const ErcodePair& codes : ReplySplit) {
        // Cleared for each pair, so the comparison below also fails if a reply was handed to both
        // overrides or handled twice.
        calls.clear();
        receiver.receiveReply(37, -35, "request", codes.major, codes.minor, "reply");
        const std::string expected = codes.success
                                         ? ProcessReplyLine(37, -35, "request", "reply")
                                         : ProcessErrorLine(37, -35, "request", codes.major, codes.minor, "reply");
        EXPECT_EQ(calls, SeenReplies{expected}) << codes.major << ", " << codes.minor;
    }
}

TEST(WindowBasesTest, RepliesSplitIntoProcessReplyAndProcessError)
{
    SeenReplies calls;
    RecordingManager manager(calls);
    ExpectReplySplit(manager, calls);

    // A window's row that takes all replies gets each of its own, a failure
    // for every pair of codes but 0, 0.
    TableWindow window(calls);
    for (const ErcodePair& codes : ReplySplit) {
        calls.clear();
        // The slot runs inside sendRequest(), so the reply arrives while the request is still open
        // and the window counts as its sender. That is what makes the log-on row accept the
        // failures as well.
        const auto answer =
            QObject::connect(&window, &AbstractMainWindow::deliverRequest, &window, [&](int major, int minor) {
                window.receiveReply(major, minor, "request", codes.major, codes.minor, std::string());
            });
        window.sendRequest(common::AuthenticateUser, common::Untagged, std::string("request"));
        // The slot refers to this round's codes. Left connected, it would answer the next request
        // too, and the log would hold more than one line.
        QObject::disconnect(answer);
        // The payload is empty, which parses as a message with default values, so the user name is
        // always "not found" here, even for the success.
        const std::string expected = "log-on " + std::to_string(codes.major) + " " + std::to_string(codes.minor)
                                     + " not found" + (codes.success ? "" : " failed");
        EXPECT_EQ(calls, SeenReplies{expected}) << codes.major << ", " << codes.minor;
    }
}

TEST(WindowBasesTest, SignalsTakeOnlyTheMajorCode)
{
    SeenReplies calls;
    TableWindow window(calls);
    // Stores the arguments as plain numbers and text, so that the defaults the signal filled in
    // can be compared in one step.
    std::vector<std::tuple<int, int, std::string>> requests;
    QObject::connect(&window, &AbstractMainWindow::deliverRequest,
                     [&requests](common::Opcode major, common::Opcode minor, const std::string& request) {
                         requests.emplace_back(major, minor, request);
                     });
    emit window.deliverRequest(common::OpenDocumentKeysView);
    ASSERT_EQ(requests.size(), 1U);
    // With the major code alone, the minor code defaults to Untagged and the request to an empty
    // string.
    EXPECT_EQ(requests[0], std::make_tuple(-27, common::Untagged, std::string()));

    // A reply with only the major code is a success with empty payloads.
    window.receiveReply(common::AuthenticateUser);
    // The error codes default to 0, 0, so the reply counts as a success, and its empty payload
    // reads as a log-on reply with default values.
    EXPECT_EQ(calls, SeenReplies{"log-on 0 0 not found"});
    calls.clear();
    RecordingManager manager(calls);
    manager.receiveReply(common::TerminateUserSession);
    // The 1 is the default minor code Untagged; the two empty strings are the payloads.
    EXPECT_EQ(calls, SeenReplies{ProcessReplyLine(4, 1, "", "")});
}

std::string DictionaryBytes(const char* word)
{
    zarv::data::Dictionary dictionary;
    dictionary.set_dictionary_word(word);
    return dictionary.SerializeAsString();
}

std::string LogonBytes(bool nameFound)
{
    zarv::data::AuthenticateUserReply reply;
    reply.set_user_name_found(nameFound);
    return reply.SerializeAsString();
}

// The folder id is fixed at 42, so a handled reply always logs "folder 42". A null state leaves
// the diagnostic record out altogether. Otherwise the state is set in packed form, and with
// withSqls also as text, so both ways of naming it can be tested.
std::string FolderBytes(int returnCode, const char* sqlState, bool withSqls = false)
{
    zarv::data::InsertFolderReply reply;
    reply.set_folder_id(42);
    reply.set_return_code(returnCode);
    if (sqlState) {
        reply.mutable_sql_diag_rec()->set_sqlc(common::PackSqlState(sqlState));
        if (withSqls) {
            reply.mutable_sql_diag_rec()->set_sqls(sqlState);
        }
    }
    return reply.SerializeAsString();
}

// One empty folder is enough, as the handler looks at the count only.
std::string FoldersBytes()
{
    zarv::data::SelectFolderReply reply;
    reply.add_folder();
    return reply.SerializeAsString();
}

// Unlike the insert reply this one is given no return code, so a read is judged by its error codes
// and its state.
std::string FolderKeysBytes(const char* sqlState)
{
    zarv::data::SelectFolderKeyReply reply;
    reply.add_folder_key();
    if (sqlState) {
        reply.mutable_sql_diag_rec()->set_sqlc(common::PackSqlState(sqlState));
    }
    return reply.SerializeAsString();
}

// A field number 0 is never valid: no message type reads these bytes.
const std::string UnreadablePayload("\x00\x01", 2);

// One reply and what must come of it in three places: the window that sent the request, another
// window, and a manager. The handler lines differ where a row takes failures or serves only its
// sender.
struct TableCase
{
    const char* what;
    common::Opcode major;
    common::Opcode minor;
    common::Ercode majorErcode;
    common::Ercode minorErcode;
    std::string reply;
    const char* handledForSender;  // the handler's line in the window that sent the request, or null
    const char* handledForOthers;  // in every other window and in a manager
    const char* status;            // what the sender shows on its status bar
    bool accepted;                 // the verdict that the sender's request gets
};

// The status bar is compared with these texts in full, so they must match the English wording the
// windows show.
const char* const NoReplyText = "No reply from the server.";
const char* const CannotRead = "The server's reply could not be read.";

// The code in a refusal text comes from the first source that has one: the major code, then the
// minor code, then the state, then the return code. So 63, 2 shows 63; 0, 5 shows 5; state 40001
// is shown although the return code is 1; and a plain return code 0 shows 0. Major codes 35, 3, 25
// and 40 have rows in TableReceiver, while 4, 39 and 52 have none.
const TableCase TableCases[] = {
    {"a listed pair", 35, 1, 0, 0, DictionaryBytes("Quenlark"), "dictionary request Quenlark",
     "dictionary request Quenlark", "", true},
    {"the row for any minor code", 35, -7, 0, 0, DictionaryBytes("keyring"), "any minor -7 keyring",
     "any minor -7 keyring", "", true},
    {"no reply", 35, 1, common::ServiceNoReplyEr, 1, "", nullptr, nullptr, NoReplyText, false},
    {"a refusal", 35, 1, 63, 2, "", nullptr, nullptr, "The server refused the request (code 63).", false},
    {"a minor code alone", 35, -7, 0, 5, DictionaryBytes("x"), nullptr, nullptr,
     "The server refused the request (code 5).", false},
    {"a payload that does not parse", 35, 1, 0, 0, UnreadablePayload, nullptr, nullptr, CannotRead, false},
    {"a row that takes failures, success", 3, 5, 0, 0, LogonBytes(true), "log-on 0 0 found", "log-on 0 0 found", "",
     true},
    {"a row that takes failures, no reply", 3, 1, -1, 1, "", "log-on -1 1 not found failed", nullptr, "", false},
    {"a row that takes failures, a refusal in the diagnostic", 3, 1, 0, 0,
     [] {
         // Both error codes are 0 and only the state refuses the log-on. The handler still runs,
         // because its row takes failures, and the status bar stays empty because the handler has
         // dealt with the reply.
         zarv::data::AuthenticateUserReply reply;
         reply.mutable_sql_diag_rec()->set_sqlc(common::PackSqlState("28000"));
         return reply.SerializeAsString();
     }(),
     "log-on 0 0 not found failed", nullptr, "", false},
    {"a row that takes failures, unreadable with codes", 3, 1, 80, 1, UnreadablePayload, nullptr, nullptr,
     "The server refused the request (code 80).", false},
    {"a write that was done", 25, 1, 0, 0, FolderBytes(1, nullptr), "folder 42", "folder 42", "", true},
    {"a write with return code 0", 25, 1, 0, 0, FolderBytes(0, nullptr), nullptr, nullptr,
     "The server refused the request (code 0).", false},
    {"a write refused by its state", 25, 1, 0, 0, FolderBytes(0, "23505"), nullptr, nullptr,
     "The server refused the request (code 23505).", false},
    {"a write whose state is named", 25, 1, 0, 0, FolderBytes(0, "42501", true), nullptr, nullptr,
     "The server refused the request (code 42501).", false},
    {"a write with a return code and a state", 25, 1, 0, 0, FolderBytes(1, "40001"), nullptr, nullptr,
     "The server refused the request (code 40001).", false},
    {"a listing fills its sender only", 40, 1, 0, 0, FoldersBytes(), "folders 1", nullptr, "", true},
    {"a pair that no row lists", 4, 1, 0, 0, UnreadablePayload, nullptr, nullptr, "", true},
    // A pair that no row of the sender lists (another part of the client
    // acts on it) is judged by its operation's reply all the same.
    {"a read that no row lists", 39, -37, 0, 0, FolderKeysBytes(nullptr), nullptr, nullptr, "", true},
    {"a read that no row lists, refused by its state", 39, -37, 0, 0, FolderKeysBytes("42501"), nullptr, nullptr,
     "The server refused the request (code 42501).", false},
    {"a read that no row lists, unreadable", 39, -37, 0, 0, UnreadablePayload, nullptr, nullptr, CannotRead, false},
    {"a write that no row lists, with return code 0", 52, 1, 0, 0, "", nullptr, nullptr,
     "The server refused the request (code 0).", false},
    {"a failure that no row lists", 4, 1, -1, 1, "", nullptr, nullptr, NoReplyText, false},
};

// Each case is played four times: to the sender, to a second window during the same request, to a
// window with no request open, and to a manager. The last three must handle the same successes and
// stay silent about failures.
TEST(WindowBasesTest, ReplyTableJudgesEachReplyOnceAndOnlyTheSenderSpeaks)
{
    for (const TableCase& each : TableCases) {
        SCOPED_TRACE(each.what);
        // A null line means that no handler may run, so the expected list is empty instead of
        // holding an empty string.
        const SeenReplies forSender = each.handledForSender ? SeenReplies{each.handledForSender} : SeenReplies{};
        const SeenReplies forOthers = each.handledForOthers ? SeenReplies{each.handledForOthers} : SeenReplies{};

        // The window that sent the request: the reply arrives while its
        // request is on its way.
        SeenReplies calls;
        // Both windows write into the same log, and the "--" pushed between the two deliveries
        // separates the sender's part from the other's.
        TableWindow sender(calls);
        TableWindow other(calls);
        std::optional<ReplyVerdict> verdict;
        {
            QObject::connect(&sender, &AbstractMainWindow::deliverRequest, &sender, [&] {
                sender.receiveReply(each.major, each.minor, "request", each.majorErcode, each.minorErcode, each.reply);
                calls.push_back("--");
                other.receiveReply(each.major, each.minor, "request", each.majorErcode, each.minorErcode, each.reply);
            });
            // The reply is delivered from within this call, so the verdict is complete when it
            // returns.
            verdict = sender.sendRequest(each.major, each.minor, std::string("request"));
        }
        SeenReplies expected = forSender;
        expected.push_back("--");
        expected.insert(expected.end(), forOthers.begin(), forOthers.end());
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(sender.statusBar()->currentMessage(), QString::fromUtf8(each.status));
        // An empty status text stands for no report at all. That includes failures that the log-on
        // handler took over, which must not be reported a second time.
        EXPECT_EQ(sender.m_reports.size(), *each.status ? 1U : 0U);
        EXPECT_TRUE(other.m_reports.empty());
        EXPECT_TRUE(other.statusBar()->currentMessage().isEmpty());
        ASSERT_TRUE(verdict.has_value());
        EXPECT_EQ(verdict->accepted(), each.accepted) << "outcome " << static_cast<int>(verdict->outcome());

        // A reply that arrives outside any request of the window's is
        // another window's: it is never reported.
        calls.clear();
        // A new window, so that no earlier request can make it a sender. It must behave just like
        // the other window above.
        TableWindow bystander(calls);
        bystander.receiveReply(each.major, each.minor, "request", each.majorErcode, each.minorErcode, each.reply);
        EXPECT_EQ(calls, forOthers);
        EXPECT_TRUE(bystander.m_reports.empty());

        // A manager takes the same replies and says nothing; what does not
        // parse is logged.
        calls.clear();
        TableManager manager(calls);
        // Has to exist before the reply is delivered, because it can catch only what is logged
        // during its lifetime.
        testsupport::AceLogCapture log;
        manager.receiveReply(each.major, each.minor, "request", each.majorErcode, each.minorErcode, each.reply);
        EXPECT_EQ(calls, forOthers);
        // A manager has no row for 4, 39 and 52, so it does not parse those payloads and has
        // nothing to log. With a nonzero major code, as in the case with code 80, an unreadable
        // payload is not logged either.
        const bool listed = each.major != 4 && each.major != 39 && each.major != 52;
        EXPECT_EQ(log.contains("does not parse"), each.reply == UnreadablePayload && listed && each.majorErcode == 0);
    }
}

// With Failures::ToCaller the window keeps quiet, and the returned verdict is the one place where
// the failure shows.
TEST(WindowBasesTest, ACallerThatAsksForTheVerdictTellsTheFailureItself)
{
    SeenReplies calls;
    TableWindow window(calls);
    QObject::connect(&window, &AbstractMainWindow::deliverRequest, &window, [&](int major, int minor) {
        // Both error codes are 0, so the refusal comes from the state in the payload alone.
        window.receiveReply(major, minor, "request", 0, 0, FolderBytes(0, "23505"));
    });
    const std::optional<ReplyVerdict> verdict = window.sendRequest(
        common::InsertFolder, common::Untagged, std::string("request"), AbstractMainWindow::Failures::ToCaller);
    ASSERT_TRUE(verdict.has_value());
    EXPECT_EQ(verdict->outcome(), ReplyVerdict::Outcome::Refused);
    // The code is text, here the five characters of the state, unpacked from the number that
    // FolderBytes() stored.
    EXPECT_EQ(verdict->code(), "23505");
    EXPECT_TRUE(window.m_reports.empty());

    // A request that stays in the client gets no verdict.
    QObject::disconnect(&window, &AbstractMainWindow::deliverRequest, nullptr, nullptr);
    // The slot above had to be disconnected first, or it would have answered this request too.
    // With no reply the optional stays empty, which is different from a verdict of failure.
    EXPECT_FALSE(window.sendRequest(common::OpenDocumentKeysView).has_value());
}

// What a window's own change that the server answers with `reply` shows the
// user, for each way of telling it.
struct OwnChangeCase
{
    const char* what;
    // Decides where a failure is told: on the status bar, in a box, or nowhere, in which case the
    // caller has the returned verdict to act on.
    AbstractMainWindow::NotDone notDone;
    common::Ercode majorErcode;
    std::string reply;
    ReplyVerdict::Outcome outcome;
    // The status bar's line, and the box's text and informative text.
    const char* status;
    // Null when no box may appear. The test then also checks that none was shown.
    const char* boxText;
    const char* boxReason;
};

// The caller supplies this half of the message. The other half, the reason, is worked out from the
// reply.
const char* const FolderNotMadeText = "The folder Plans was not created.";

// The two halves are joined by a blank on the status bar but kept apart in a box, as text and
// informative text. The same refusal with state 23505 thus gives one line in the first case, and a
// box with an empty status bar in the fourth. A change that was done shows nothing in either way.
const OwnChangeCase OwnChangeCases[] = {
    {"refused, on the status bar", AbstractMainWindow::NotDone::OnStatusBar, 0, FolderBytes(0, "23505"),
     ReplyVerdict::Outcome::Refused, "The folder Plans was not created. The server refused the request (code 23505).",
     nullptr, nullptr},
    {"no reply, on the status bar", AbstractMainWindow::NotDone::OnStatusBar, common::ServiceNoReplyEr, "",
     ReplyVerdict::Outcome::NoReply, "The folder Plans was not created. No reply from the server.", nullptr, nullptr},
    {"done, on the status bar", AbstractMainWindow::NotDone::OnStatusBar, 0, FolderBytes(1, nullptr),
     ReplyVerdict::Outcome::Accepted, "", nullptr, nullptr},
    {"refused, in a box", AbstractMainWindow::NotDone::InBox, 0, FolderBytes(0, "23505"),
     ReplyVerdict::Outcome::Refused, "", FolderNotMadeText, "The server refused the request (code 23505)."},
    {"no reply, in a box", AbstractMainWindow::NotDone::InBox, common::ServiceNoReplyEr, "",
     ReplyVerdict::Outcome::NoReply, "", FolderNotMadeText, "No reply from the server."},
    {"done, in a box", AbstractMainWindow::NotDone::InBox, 0, FolderBytes(1, nullptr), ReplyVerdict::Outcome::Accepted,
     "", nullptr, nullptr},
    {"refused, told later", AbstractMainWindow::NotDone::TellLater, 0, FolderBytes(0, "23505"),
     ReplyVerdict::Outcome::Refused, "", nullptr, nullptr},
    {"no reply, told later", AbstractMainWindow::NotDone::TellLater, common::ServiceNoReplyEr, "",
     ReplyVerdict::Outcome::NoReply, "", nullptr, nullptr},
};

// Exactly one place may speak: the status bar, the box or, with TellLater, neither. The checks on
// the other places catch a failure that is told twice.
TEST(WindowBasesTest, AnOwnChangeNotDoneIsToldOnceInTheOneWording)
{
    for (const OwnChangeCase& each : OwnChangeCases) {
        SCOPED_TRACE(each.what);
        SeenReplies calls;
        TableWindow window(calls);
        QObject::connect(&window, &AbstractMainWindow::deliverRequest, &window, [&](int major, int minor) {
            // The minor code follows from the major one, so that no reply arrives as the pair -1,
            // 1 and the rest as 0, 0.
            window.receiveReply(major, minor, "request", each.majorErcode, each.majorErcode == 0 ? 0 : 1, each.reply);
        });
        // Created before the change is sent, so that it can record a box that opens during the
        // call.
        testsupport::MessageBoxes boxes;
        const ReplyVerdict verdict =
            window.sendOwnChange(common::InsertFolder, common::Untagged, std::string("request"), each.notDone,
                                 QString::fromUtf8(FolderNotMadeText));
        EXPECT_EQ(verdict.outcome(), each.outcome);
        // The base reports nothing of its own besides.
        EXPECT_TRUE(window.m_reports.empty());
        // A change not done never reaches the handler of done ones.
        EXPECT_EQ(calls, verdict.accepted() ? SeenReplies{"folder 42"} : SeenReplies{});
        EXPECT_EQ(window.statusBar()->currentMessage(), QString::fromUtf8(each.status));
        if (each.boxText) {
            ASSERT_EQ(boxes.shown().size(), 1U);
            EXPECT_EQ(boxes.shown()[0].icon, MessageBox::Warning);
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(each.boxText));
            EXPECT_EQ(boxes.shown()[0].informativeText, QString::fromUtf8(each.boxReason));
        } else {
            EXPECT_TRUE(boxes.shown().empty());
        }
    }

    // A request that stays in the client is no change done.
    AbstractViewWindow window(nullptr);
    // sendOwnChange() returns a plain verdict, not an optional one, so a request that nothing
    // answers has to be given an outcome. It becomes NoReply, and a caller cannot mistake it for a
    // success.
    EXPECT_EQ(window
                  .sendOwnChange(common::OpenDocumentKeysView, common::Untagged, std::string(),
                                 AbstractMainWindow::NotDone::OnStatusBar)
                  .outcome(),
              ReplyVerdict::Outcome::NoReply);
    // The text for the change was left out, so the line is the reason alone, without a leading
    // blank.
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("No reply from the server."));
}

TEST(WindowBasesTest, ANotDoneLineStandsOverAHoverInAWindowThatKeepsStandingMessages)
{
    AbstractViewWindow window(nullptr);
    // The window is its parent and deletes it, so the pointer need not be kept.
    new StandingStatusMessage(&window);
    window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, QStringLiteral("The key was not saved."),
                       QStringLiteral("No reply from the server."));
    const QString line = QStringLiteral("The key was not saved. No reply from the server.");
    EXPECT_EQ(window.statusBar()->currentMessage(), line);
    // A hover sends its tip as an event, and leaving the item sends one with an empty text.
    // QMainWindow's own handling would replace the line with the first and clear it with the
    // second.
    QStatusTipEvent hover(QStringLiteral("Save the key."));
    QCoreApplication::sendEvent(&window, &hover);
    QStatusTipEvent left{QString()};
    QCoreApplication::sendEvent(&window, &left);
    EXPECT_EQ(window.statusBar()->currentMessage(), line);
}

// A window's failure line stands until an outcome of a later round: an
// accepted reply to a later request of the window takes it away, one of the
// same action leaves it, and a later failure takes its place.
struct FailureLineCase
{
    const char* what;
    // Whether the window gets a StandingStatusMessage, which must not bring the old line back
    // after a hover.
    bool standing;
    // Both requests are sent in one action.
    bool oneAction;
    common::Ercode secondMajorErcode;
    std::string secondReply;
    const char* status;
};

// The first request always ends without a reply; the fields describe the second one. A later
// success clears the line, but within the same action it stays, so that a failure is not wiped out
// by the next step of the same work. A later refusal replaces the line with its own text.
const FailureLineCase FailureLineCases[] = {
    {"a later success", false, false, 0, FolderBytes(1, nullptr), ""},
    {"a later success, over a standing line", true, false, 0, FolderBytes(1, nullptr), ""},
    {"a success of the same action", false, true, 0, FolderBytes(1, nullptr), "No reply from the server."},
    {"a later refusal", false, false, 0, FolderBytes(0, "23505"), "The server refused the request (code 23505)."},
};

TEST(WindowBasesTest, AFailureLineGivesWayToTheNextOutcome)
{
    for (const FailureLineCase& each : FailureLineCases) {
        SCOPED_TRACE(each.what);
        SeenReplies calls;
        TableWindow window(calls);
        if (each.standing) {
            new StandingStatusMessage(&window);
        }
        // The slot reads this and the reply by reference at the time of each request, so changing
        // the two variables between the requests changes the second answer.
        common::Ercode majorErcode = common::ServiceNoReplyEr;
        std::string reply;
        QObject::connect(&window, &AbstractMainWindow::deliverRequest, &window, [&](int major, int minor) {
            window.receiveReply(major, minor, "request", majorErcode, majorErcode == 0 ? 0 : 1, reply);
        });
        // Optional, so that only some rows create it. It lives to the end of the loop body and
        // thus covers both requests, which makes them one action.
        std::optional<ActionDeadline> action;
        if (each.oneAction) {
            action.emplace();
        }
        (void)window.sendRequest(common::InsertFolder, common::Untagged, std::string("request"));
        EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("No reply from the server."));
        majorErcode = each.secondMajorErcode;
        reply = each.secondReply;
        (void)window.sendRequest(common::InsertFolder, common::Untagged, std::string("request"));
        EXPECT_EQ(window.statusBar()->currentMessage(), QString::fromUtf8(each.status));
        if (each.standing) {
            // A hover does not bring back a line that gave way.
            QStatusTipEvent hover(QStringLiteral("Save the key."));
            QCoreApplication::sendEvent(&window, &hover);
            QStatusTipEvent left{QString()};
            QCoreApplication::sendEvent(&window, &left);
            // After the hover the line must be the new one, or still empty, as the case says. A
            // standing message that remembered the old failure would show it again here.
            EXPECT_EQ(window.statusBar()->currentMessage(), QString::fromUtf8(each.status));
        }
    }
}

// Both requests have the same major and minor code, so the pair alone does not tell whose reply it
// is.
TEST(WindowBasesTest, ANestedRequestIsItsOwnSendersAlone)
{
    // While window A's request is on its way, its reply makes window B send
    // a request of the same pair: B's reply is B's, A's is A's.
    SeenReplies calls;
    TableWindow a(calls);
    TableWindow b(calls);
    // Return code 0 refuses the inner request, while the outer one is answered with return code 1.
    // A mixed-up sender would therefore show as a wrong count of reports.
    const std::string refused = FolderBytes(0, nullptr);
    QObject::connect(&b, &AbstractMainWindow::deliverRequest, &b, [&] {
        // The first window is waiting for a reply to the same pair, yet this refusal answers the
        // other's request, so it must not report it.
        a.receiveReply(common::InsertFolder, 1, "b", 0, 0, refused);
        b.receiveReply(common::InsertFolder, 1, "b", 0, 0, refused);
    });
    QObject::connect(&a, &AbstractMainWindow::deliverRequest, &a, [&] {
        b.sendRequest(common::InsertFolder, 1, std::string("b"));
        // Sent after the inner request has returned, so the first window must still count as the
        // sender of its own.
        a.receiveReply(common::InsertFolder, 1, "a", 0, 0, FolderBytes(1, nullptr));
        b.receiveReply(common::InsertFolder, 1, "a", 0, 0, FolderBytes(1, nullptr));
    });
    a.sendRequest(common::InsertFolder, 1, std::string("a"));
    EXPECT_TRUE(a.m_reports.empty());
    // One report, for the refusal of the inner request. The two log lines below are the outer
    // success, which this row hands to both windows.
    EXPECT_EQ(b.m_reports.size(), 1U);
    EXPECT_EQ(calls, (SeenReplies{"folder 42", "folder 42"}));
}

// Describes what a bare window brings along before a subclass adds anything, which the derived
// windows build on.
TEST(WindowBasesTest, AViewWindowHasTheStandardFrame)
{
    AbstractViewWindow window(nullptr);
    QStringList menus;
    for (const QAction* action : window.menuBar()->actions()) {
        menus.append(action->text());
    }
    EXPECT_EQ(menus, (QStringList{"File", "Edit", "View", "Tools", "Help"}));
    // The menu's own title is checked besides the text in the bar, which shows that the last entry
    // really opens a menu.
    EXPECT_EQ(window.menuBar()->actions().last()->menu()->title(), QStringLiteral("Help"));
    EXPECT_EQ(window.minimumSize(), QSize(800, 600));
    EXPECT_TRUE(window.testAttribute(Qt::WA_DeleteOnClose));
    // The base's own status bar is the window's.
    const QList<QStatusBar*> statusBars = window.findChildren<QStatusBar*>();
    // Counted before statusBar() is called, because QMainWindow creates a status bar on the first
    // such call if it has none, and that would hide a missing one.
    ASSERT_EQ(statusBars.size(), 1);
    EXPECT_EQ(statusBars.front(), window.statusBar());

    // The tool bar joins the window only when a subclass asks for it.
    EXPECT_TRUE(window.findChildren<QToolBar*>().isEmpty());
    // From here on there is exactly one tool bar; the check before the call shows that the
    // constructor makes none.
    window.initializeStandardToolBar();
    const QList<QToolBar*> toolBars = window.findChildren<QToolBar*>();
    ASSERT_EQ(toolBars.size(), 1);
    EXPECT_EQ(toolBars.front()->objectName(), QStringLiteral("StandardToolBar"));
    EXPECT_EQ(toolBars.front()->windowTitle(), QStringLiteral("Standard"));
    EXPECT_EQ(window.toolBarArea(toolBars.front()), Qt::TopToolBarArea);
}

TEST(WindowBasesTest, ClosingAWindowDeletesIt)
{
    // Made with new, since a window that deletes itself on closing must not live on the stack.
    QPointer<AbstractViewWindow> window = new AbstractViewWindow(nullptr);
    window->show();
    EXPECT_TRUE(window->close());
    // The deletion is only posted when the window closes. No event loop runs in this test, so the
    // event has to be delivered by hand before the guarded pointer turns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// Without a server the title is the bare caption, even if a user is given. With a server the
// brackets hold the user and the server, or the server alone. An empty caption with a server but
// no user gives an empty title, while with a user the brackets are shown after a blank.
TEST(WindowBasesTest, CaptionCarriesTheUserAndTheServer)
{
    struct Case
    {
        const char* caption;
        const char* server;
        const char* user;
        const char* title;
    };
    const Case cases[] = {
        {"Console", "", "jane", "Console"},
        {"Console", "", "", "Console"},
        {"Console", "srv", "jane", "Console [jane @ srv]"},
        {"Console", "srv", "", "Console [srv]"},
        {"", "srv", "", ""},
        {"", "srv", "jane", " [jane @ srv]"},
        // A placeholder inside a name is shown as it is.
        {"Console", "srv", "%1 %2", "Console [%1 %2 @ srv]"},
    };
    AbstractViewWindow window(nullptr);
    for (const Case& each : cases) {
        // One window serves for all rows, so the title is spoiled first. Otherwise a row with the
        // same result as the one before would pass without any title being set.
        window.setWindowTitle(QStringLiteral("stale"));
        window.setWindowCaption(QString::fromUtf8(each.caption), QString::fromUtf8(each.server),
                                QString::fromUtf8(each.user));
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(each.title))
            << each.caption << "|" << each.server << "|" << each.user;
    }
}

TEST(WindowBasesTest, SessionCaptionReadsTheServerAndTheLoggedOnUser)
{
    // The dispatcher holds the server name for the whole process, so it is saved here and put back
    // at the end, or later tests would see "srv".
    const std::string server = MessageDispatcher::getServerName();
    zarv::data::User user;
    user.set_user_id(5);
    user.set_user_first_name("Jane");
    user.set_user_middle_name("Q.");
    user.set_user_last_name("Doe");
    testsupport::TestSession session;
    session.setUser(user);
    MessageDispatcher::setServerName("srv");

    AbstractViewWindow window(nullptr);
    window.setSessionCaption(QStringLiteral("Keys"));
    // Without the second argument only the server is named, although a user is logged on.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Keys [srv]"));
    window.setSessionCaption(QStringLiteral("Console"), AbstractViewWindow::CaptionParts::UserAndServer);
    // Once the user is asked for as well, the name is put together from its first, middle and last
    // parts.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Console [Jane Q. Doe @ srv]"));
    // A middle name that is there but empty is no middle name.
    user.set_user_middle_name("");
    session.setUser(user);
    window.setSessionCaption(QStringLiteral("Console"), AbstractViewWindow::CaptionParts::UserAndServer);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Console [Jane Doe @ srv]"));
    // Logged off.
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
    // The registry is empty now, so no user can be found. The caption falls back to the server
    // alone and shows no empty name.
    window.setSessionCaption(QStringLiteral("Console"), AbstractViewWindow::CaptionParts::UserAndServer);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Console [srv]"));

    // An empty name is refused with an assertion, and stored all the same.
    testsupport::AceLogCapture log;
    MessageDispatcher::setServerName(server);
}

// Each optional part is left out in at least one row, to show what takes its place.
TEST(WindowBasesTest, CreateActionBuildsActionsFromTheirTexts)
{
    struct Case
    {
        const char* what;
        bool inMenu;
        // The members are ids to be translated, not the texts themselves, apart from the icon's
        // path and the shortcut. The id "SelectAll" is shown as "Select All".
        AbstractViewWindow::ActionTexts texts;
        const char* statusTip;
        // Without a tool tip of its own an action falls back to its text, as QAction does, so the
        // first row expects "Save". A missing status tip stays empty.
        const char* toolTip;
        QKeySequence shortcut;
    };
    // Ids of the shared context with their English texts.
    const Case cases[] = {
        {"text only", false, {"Save", nullptr, nullptr, nullptr}, "", "Save", QKeySequence()},
        {"in a menu, with tips",
         true,
         {"Open", ":icons/32x32/log-on.png", "Copy", "Paste"},
         "Copy",
         "Paste",
         QKeySequence()},
        {"a shortcut",
         true,
         {"Save", nullptr, "Save", nullptr, "Ctrl+S"},
         "Save",
         "Save",
         QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"every part",
         true,
         {"SelectAll", ":icons/32x32/log-on.png", "SelectAll", "Find", "Ctrl+Shift+A"},
         "Select All",
         "Find",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
    };
    AbstractViewWindow window(nullptr);
    // The actions stay in this one menu from row to row, so each check below asks for the new
    // action by pointer and not by count.
    QMenu* menu = window.menuBar()->actions().front()->menu();
    ASSERT_EQ(menu->title(), QStringLiteral("File"));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // With a null menu the action still belongs to the window, which owns and deletes it, but
        // appears in no menu.
        QAction* action = window.createAction(each.inMenu ? menu : nullptr, "Linguist", each.texts);
        EXPECT_EQ(action->parent(), &window);
        EXPECT_EQ(action->text(), Linguist::tr(each.texts.text));
        // Found by its text's id, whatever the translation shows.
        EXPECT_EQ(action->objectName(), QString::fromLatin1(each.texts.text));
        EXPECT_EQ(action->statusTip(), QString::fromUtf8(each.statusTip));
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(each.toolTip));
        EXPECT_EQ(action->shortcut(), each.shortcut);
        // The path must name an image among the application's resources that can be loaded; an
        // icon from a wrong path would not pass for a set one in the rows that name it.
        EXPECT_EQ(action->icon().isNull(), each.texts.icon == nullptr);
        // An action with a status tip shows its icon in menus.
        if (each.texts.statusTip) {
            EXPECT_TRUE(action->isIconVisibleInMenu());
        }
        EXPECT_EQ(menu->actions().contains(action), each.inMenu);
    }
}

// Covers the way from setMode() to its effects: the properties registered for a mode are applied,
// and the signals report each mode on the way, not only the one asked for.
TEST(WindowBasesTest, ModeSwitchesReachTheWindow)
{
    AbstractViewWindow window(nullptr);
    // The registry tells the window of each switch through its signals.
    SeenReplies calls;
    // The window does not hand out its mode registry, but it is a child object and can be found by
    // type. The slots are connected before the first switch so that no signal is missed.
    const auto* registry = window.findChild<Mode*>();
    ASSERT_NE(registry, nullptr);
    QObject::connect(registry, &Mode::enterMode,
                     [&calls](int mode) { calls.push_back("enter " + std::to_string(mode)); });
    QObject::connect(registry, &Mode::leaveMode,
                     [&calls](int mode) { calls.push_back("leave " + std::to_string(mode)); });
    // -1 means that no mode has been set yet. The same value serves as the parent of a top mode in
    // the next call.
    EXPECT_EQ(window.getMode(), -1);
    const int root = window.registerMode(-1, "root");
    const int child = window.registerMode(root, "child");
    QAction* action = window.createAction(nullptr, "Linguist", {"Save", nullptr, nullptr, nullptr});
    // Bound to entering the child mode, so the action is disabled by the switch below and not by
    // this call.
    window.registerProp(child, Mode::Entering, action, "enabled", false);

    window.setMode(child);
    EXPECT_EQ(window.getMode(), child);
    EXPECT_EQ(window.getModeName(child), "child");
    EXPECT_FALSE(action->isEnabled());
    // The child lies below the root, so a switch from no mode enters both, the outer one first.
    EXPECT_EQ(calls, (SeenReplies{"enter " + std::to_string(root), "enter " + std::to_string(child)}));

    calls.clear();
    // Registers the way back before it is taken.
    window.registerTran(child, root);
    window.setMode(root);
    // The switch leaves the child and then the root, and enters the root afresh. Code that reacts
    // to entering a mode therefore runs again for the root, although it was active all the time.
    EXPECT_EQ(calls, (SeenReplies{"leave " + std::to_string(child), "leave " + std::to_string(root),
                                  "enter " + std::to_string(root)}));
}

TEST(WindowBasesTest, AboutShowsTheNoticeAboveTheLicence)
{
    QFile license(QStringLiteral(":resources/license.txt"));
    // Opened as text, so line ends arrive as single newlines, which is also how toPlainText()
    // returns them.
    ASSERT_TRUE(license.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(license.readAll());

    AbstractViewWindow window(nullptr);
    // The checks on the dialog sit in a callback. If it never ran they would be skipped in
    // silence, and this flag turns that into a failure.
    bool shown = false;
    // Arranged before the slot is called, because the About box blocks until it is closed.
    testsupport::WhenModal<TextDialog>([&](TextDialog* dialog) {
        shown = true;
        EXPECT_EQ(dialog->parent(), &window);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Quenlark..."));
        EXPECT_EQ(dialog->findChild<QTextEdit*>()->toPlainText(), text);
        EXPECT_NE(testsupport::ChildWithText<QLabel>(*dialog, Linguist::tr("ZarvCopyrightNotice")), nullptr);
        // Closes the box, which lets the call to the slot return.
        dialog->accept();
    });
    // The windows' About actions call the base's slot.
    ASSERT_TRUE(QMetaObject::invokeMethod(&window, "helpAbout"));
    // Reached only after the box has closed, so the callback has had its chance by now.
    EXPECT_TRUE(shown);
}

// Exactly one selected item, or none.
template <typename Pane, typename Item, typename Query>
void ExpectSingleSelection(Pane& pane, Item* first, Item* second, Query selected)
{
    // Goes through no, one and two selected items in turn. The query is a pointer to a member
    // function, so one template serves the list and the tree panes. Two selected items give null
    // like none, so a caller cannot tell these two apart from the result.
    EXPECT_EQ((pane.*selected)(), nullptr);
    first->setSelected(true);
    EXPECT_EQ((pane.*selected)(), first);
    second->setSelected(true);
    EXPECT_EQ((pane.*selected)(), nullptr);
}

TEST(WindowBasesTest, PanesGiveTheSingleSelectedItem)
{
    // Declared before the panes, so it is destroyed after them. A parent destroyed first would
    // delete children that live on the stack.
    QWidget window;
    AbstractMainPaneListWidget list(&window);
    // In single selection mode, selecting the second item would deselect the first, and the case
    // of two selected items could not arise.
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    // Both items are built with the list as their parent, so it owns and deletes them.
    ExpectSingleSelection(list, new QListWidgetItem(QStringLiteral("a"), &list),
                          new QListWidgetItem(QStringLiteral("b"), &list),
                          &AbstractPaneListWidget::getSelectedListWidgetItem);

    AbstractSidePaneTreeWidget tree(&window);
    tree.setSelectionMode(QAbstractItemView::MultiSelection);
    ExpectSingleSelection(tree, new QTreeWidgetItem(&tree, QStringList{"a"}),
                          new QTreeWidgetItem(&tree, QStringList{"b"}),
                          &AbstractPaneTreeWidget::getSelectedTreeWidgetItem);
}

// Main and side panes share a base class but must stay distinguishable at run time, as a cast from
// one kind to the other has to fail.
TEST(WindowBasesTest, PanesTellMainFromSide)
{
    QWidget window;
    AbstractMainPaneListWidget mainList(&window);
    AbstractSidePaneListWidget sideList(&window);
    AbstractMainPaneTreeWidget mainTree(&window);
    AbstractSidePaneTreeWidget sideTree(&window);
    AbstractMainPaneTreeView mainView(&window);

    EXPECT_EQ(mainList.parentWidget(), &window);
    // The cast to the common base works, while the one to the main kind below gives null: the two
    // are siblings, not one derived from the other.
    EXPECT_NE(qobject_cast<AbstractPaneListWidget*>(&sideList), nullptr);
    EXPECT_EQ(qobject_cast<AbstractMainPaneListWidget*>(&sideList), nullptr);
    EXPECT_EQ(qobject_cast<AbstractSidePaneTreeWidget*>(&mainTree), nullptr);
    EXPECT_NE(qobject_cast<AbstractPaneTreeWidget*>(&sideTree), nullptr);
    EXPECT_NE(qobject_cast<AbstractPaneTreeView*>(&mainView), nullptr);
    // A class without its own Q_OBJECT macro would report its base's name here, and qobject_cast
    // could not tell the kinds apart.
    EXPECT_STREQ(sideTree.metaObject()->className(), "AbstractSidePaneTreeWidget");
}

// Opens up the inherited members for the test and adds no behaviour of its own, so what the test
// sees is the base's work.
class TestBrowser : public AbstractBrowserView<AbstractMainPaneListWidget, AbstractSidePaneTreeWidget>
{
public:
    TestBrowser()
        : AbstractBrowserView(nullptr)
    {}
    AbstractMainPaneListWidget* mainPane() const { return m_mainPane; }
    AbstractSidePaneTreeWidget* sidePane() const { return m_sidePane; }
    QSplitter* splitter() const { return m_splitter; }
};

TEST(WindowBasesTest, BrowserPutsTheSidePaneLeftAndWidensOnlyTheMainPane)
{
    QPointer<TestBrowser> browser = new TestBrowser;
    // Guarded pointers turn null when their object is deleted, which the end of the test uses to
    // see that the browser took its parts along.
    QPointer<QSplitter> splitter = browser->splitter();
    QPointer<AbstractMainPaneListWidget> mainPane = browser->mainPane();
    QPointer<AbstractSidePaneTreeWidget> sidePane = browser->sidePane();

    EXPECT_EQ(browser->centralWidget(), splitter);
    // A fatal check, because the calls below rely on both places of the splitter being filled.
    ASSERT_EQ(splitter->count(), 2);
    EXPECT_EQ(splitter->widget(0), sidePane);
    EXPECT_EQ(splitter->widget(1), mainPane);
    EXPECT_EQ(mainPane->parentWidget(), splitter);
    EXPECT_EQ(sidePane->parentWidget(), splitter);

    // Sizes are reliable only once the window is shown and its layout events have been handled,
    // hence the call to processEvents() before each measurement.
    browser->resize(600, 400);
    browser->show();
    QCoreApplication::processEvents();
    const int sideWidth = sidePane->width();
    const int mainWidth = mainPane->width();
    browser->resize(900, 400);
    QCoreApplication::processEvents();
    // The window grows by 300 pixels in width. The side pane must keep its size exactly, so the
    // gain goes to the main pane.
    EXPECT_EQ(sidePane->width(), sideWidth);
    EXPECT_GT(mainPane->width(), mainWidth);

    // The browser owns the splitter, and the splitter owns both panes, so one delete must clear
    // all three pointers.
    delete browser;
    EXPECT_TRUE(splitter.isNull());
    EXPECT_TRUE(mainPane.isNull());
    EXPECT_TRUE(sidePane.isNull());
}

}  // namespace
