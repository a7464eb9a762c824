// The tables of the managers: a request table hands each request, read once,
// to the first row of its pair; a reply row may also take the request that
// the reply answers, read once, and a request that does not parse reaches no
// handler (a failure it would have worded is then the sender's to report).

#include "library/common/codes.h"
#include "library/gui/framework/abstractviewmanager.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/replytable.h"
#include "library/gui/framework/requesttable.h"

#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "openfolderkeyrequest3.pb.h"
#include "openmessagerequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"

#include <QStatusBar>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// What the handlers saw, one line each.
using Calls = std::vector<std::string>;

// A field number 0 is never valid: no message type reads these bytes.
const std::string Unreadable("\x00\x01", 2);

// Request rows: an empty browser for minor 1 (its payload is not read), one
// per folder key for minor OpenFolderKey, and a message for any minor, listed
// before a row of the same pair that is therefore never reached.
struct RequestRows
{
    explicit RequestRows(Calls& calls)
        : m_calls(calls)
    {}

    void fill(RequestTable& table)
    {
        table.add(common::OpenDocumentBrowserView, common::Untagged, this, &RequestRows::browser);
        table.add(common::OpenDocumentBrowserView, common::OpenFolderKey, this, &RequestRows::folderKeys);
        table.add(common::OpenMessageReaderView, RequestTable::AnyMinor, this, &RequestRows::message);
        table.add(common::OpenMessageReaderView, common::Untagged, this, &RequestRows::shadowed);
    }

    void browser(const BusRequest& bus) { m_calls.push_back("browser " + std::to_string(bus.minorOpcode)); }
    void folderKeys(const BusRequest&, const zarv::data::OpenFolderKeyRequest& request)
    {
        m_calls.push_back("folder keys " + std::to_string(request.folder_key_size()));
    }
    void message(const BusRequest& bus, const zarv::data::OpenMessageRequest& request)
    {
        m_calls.push_back("message " + std::to_string(request.message().message_id()) + " minor "
                          + std::to_string(bus.minorOpcode));
    }
    void shadowed(const BusRequest&, const zarv::data::OpenMessageRequest&) { m_calls.push_back("shadowed"); }

    Calls& m_calls;
};

// The same rows in a manager's own request table.
class RequestManager : public AbstractViewManager
{
public:
    explicit RequestManager(Calls& calls)
        : AbstractViewManager(nullptr)
        , m_rows(calls)
    {
        m_rows.fill(m_requestTable);
    }

private:
    RequestRows m_rows;
};

std::string FolderKeys(int count)
{
    zarv::data::OpenFolderKeyRequest request;
    for (int key = 0; key < count; ++key) {
        request.add_folder_key();
    }
    return request.SerializeAsString();
}

std::string OpenMessage(int messageId)
{
    zarv::data::OpenMessageRequest request;
    request.mutable_message()->set_message_id(messageId);
    return request.SerializeAsString();
}

struct RequestCase
{
    const char* what;
    common::Opcode major;
    common::Opcode minor;
    std::string payload;
    const char* handled;  // the handler's line, or null
};

const RequestCase RequestCases[] = {
    {"a row without a payload", common::OpenDocumentBrowserView, common::Untagged, "", "browser 1"},
    {"whatever such a request carries", common::OpenDocumentBrowserView, common::Untagged, Unreadable, "browser 1"},
    {"a row of the pair's other minor code", common::OpenDocumentBrowserView, common::OpenFolderKey, FolderKeys(2),
     "folder keys 2"},
    {"a request that does not parse", common::OpenDocumentBrowserView, common::OpenFolderKey, Unreadable, nullptr},
    {"a minor code that no row lists", common::OpenDocumentBrowserView, -7, "", nullptr},
    {"the row for any minor code", common::OpenMessageReaderView, -7, OpenMessage(5), "message 5 minor -7"},
    {"the first row of the pair", common::OpenMessageReaderView, common::Untagged, OpenMessage(6), "message 6 minor 1"},
    {"a major code that no row lists", common::OpenMessageEditorView, common::Untagged, OpenMessage(5), nullptr},
};

TEST(ManagerTablesTest, ARequestReachesTheFirstRowOfItsPairReadOnce)
{
    for (const RequestCase& each : RequestCases) {
        SCOPED_TRACE(each.what);
        const Calls expected = each.handled ? Calls{each.handled} : Calls{};

        Calls calls;
        RequestRows rows(calls);
        RequestTable table;
        rows.fill(table);
        EXPECT_EQ(table.take(BusRequest{each.major, each.minor, each.payload}), each.handled != nullptr);
        EXPECT_EQ(calls, expected);

        // A manager hands the requests it receives to its own table, and a
        // reply of the same pair to its reply table only.
        calls.clear();
        RequestManager manager(calls);
        manager.receiveRequest(each.major, each.minor, each.payload);
        EXPECT_EQ(calls, expected);
        calls.clear();
        manager.receiveReply(each.major, each.minor, each.payload);
        EXPECT_EQ(calls, Calls{});
    }
}

// Reply rows that take the request: a rename (successes), a delete that
// words its own refusals (all replies) and an insert that fills only its
// sender (own successes).
template <typename Base>
class RequestReplyRows : public Base
{
public:
    explicit RequestReplyRows(Calls& calls)
        : Base(nullptr)
        , m_calls(calls)
    {
        this->m_replyTable.add(common::UpdateFolder, ReplyTable::AnyMinor, this, &RequestReplyRows::renamed);
        this->m_replyTable.add(common::DeleteFolder, ReplyTable::AnyMinor, this, &RequestReplyRows::deleted);
        this->m_replyTable.add(common::InsertFolder, ReplyTable::AnyMinor, this, &RequestReplyRows::inserted,
                               ReplyTable::Takes::OwnSuccesses);
    }

protected:
    void renamed(const BusReply&, const zarv::data::UpdateFolderRequest& request, const zarv::data::UpdateFolderReply&)
    {
        m_calls.push_back("renamed " + std::to_string(request.folder().folder_id()) + " "
                          + request.folder().folder_name());
    }
    void deleted(const BusReply&,
                 const zarv::data::DeleteFolderRequest& request,
                 const zarv::data::DeleteFolderReply&,
                 const ReplyVerdict& verdict)
    {
        m_calls.push_back("deleted " + std::to_string(request.folder_id()) + " "
                          + (verdict.accepted() ? "done" : "refused " + verdict.code()));
    }
    void inserted(const BusReply&,
                  const zarv::data::InsertFolderRequest& request,
                  const zarv::data::InsertFolderReply& reply)
    {
        m_calls.push_back("inserted " + request.folder().folder_name() + " as " + std::to_string(reply.folder_id()));
    }

    Calls& m_calls;
};

class RowsWindow : public RequestReplyRows<AbstractViewWindow>
{
public:
    using RequestReplyRows::RequestReplyRows;

    int m_reports = 0;

protected:
    void reportFailedReply(const BusReply& bus, const ReplyVerdict& verdict) override
    {
        ++m_reports;
        RequestReplyRows::reportFailedReply(bus, verdict);
    }
};

using RowsManager = RequestReplyRows<AbstractViewManager>;

std::string Rename(int folderId, const char* name)
{
    zarv::data::UpdateFolderRequest request;
    request.mutable_folder()->set_folder_id(folderId);
    request.mutable_folder()->set_folder_name(name);
    return request.SerializeAsString();
}

std::string Delete(int folderId)
{
    zarv::data::DeleteFolderRequest request;
    request.set_folder_id(folderId);
    return request.SerializeAsString();
}

std::string Insert(const char* name)
{
    zarv::data::InsertFolderRequest request;
    request.mutable_folder()->set_folder_name(name);
    return request.SerializeAsString();
}

// A write's reply: done (return code 1), or refused by its return code or
// its state.
template <typename Reply>
std::string Written(int returnCode, const char* sqlState = nullptr)
{
    Reply reply;
    reply.set_return_code(returnCode);
    if (sqlState) {
        reply.mutable_sql_diag_rec()->set_sqlc(common::PackSqlState(sqlState));
    }
    return reply.SerializeAsString();
}

std::string Inserted(int folderId)
{
    zarv::data::InsertFolderReply reply;
    reply.set_folder_id(folderId);
    reply.set_return_code(1);
    return reply.SerializeAsString();
}

struct ReplyCase
{
    const char* what;
    common::Opcode major;
    std::string request;
    common::Ercode majorErcode;
    std::string reply;
    const char* handledForSender;  // the handler's line in the window that sent the request, or null
    const char* handledForOthers;  // in every other window and in a manager
    const char* status;            // what the sender shows on its status bar
};

const char* const NoReply = "No reply from the server.";

const ReplyCase ReplyCases[] = {
    {"an accepted rename", common::UpdateFolder, Rename(7, "Plans"), 0, Written<zarv::data::UpdateFolderReply>(1),
     "renamed 7 Plans", "renamed 7 Plans", ""},
    {"an accepted rename whose request does not parse", common::UpdateFolder, Unreadable, 0,
     Written<zarv::data::UpdateFolderReply>(1), nullptr, nullptr, ""},
    {"a refused rename", common::UpdateFolder, Rename(7, "Plans"), 0, Written<zarv::data::UpdateFolderReply>(0),
     nullptr, nullptr, "The server refused the request (code 0)."},
    {"an accepted delete", common::DeleteFolder, Delete(7), 0, Written<zarv::data::DeleteFolderReply>(1),
     "deleted 7 done", "deleted 7 done", ""},
    {"a delete refused by its state, worded by the handler", common::DeleteFolder, Delete(7), 0,
     Written<zarv::data::DeleteFolderReply>(0, "23503"), "deleted 7 refused 23503", nullptr, ""},
    {"a delete without a reply, worded by the handler", common::DeleteFolder, Delete(7), common::ServiceNoReplyEr, "",
     "deleted 7 refused -1", nullptr, ""},
    {"a refused delete whose request does not parse", common::DeleteFolder, Unreadable, common::ServiceNoReplyEr, "",
     nullptr, nullptr, NoReply},
    {"an insert fills its sender only", common::InsertFolder, Insert("Plans"), 0, Inserted(42), "inserted Plans as 42",
     nullptr, ""},
};

TEST(ManagerTablesTest, AReplyRowHandsItsHandlerTheRequestThatTheReplyAnswers)
{
    for (const ReplyCase& each : ReplyCases) {
        SCOPED_TRACE(each.what);
        const common::Ercode minorErcode = each.majorErcode == common::ServiceNoReplyEr ? 1 : 0;
        const Calls forSender = each.handledForSender ? Calls{each.handledForSender} : Calls{};
        const Calls forOthers = each.handledForOthers ? Calls{each.handledForOthers} : Calls{};

        // The reply reaches the sender while its request is on its way, and
        // another window after it.
        Calls calls;
        RowsWindow sender(calls);
        RowsWindow other(calls);
        QObject::connect(&sender, &AbstractMainWindow::deliverRequest, &sender, [&] {
            sender.receiveReply(each.major, common::Untagged, each.request, each.majorErcode, minorErcode, each.reply);
            calls.push_back("--");
            other.receiveReply(each.major, common::Untagged, each.request, each.majorErcode, minorErcode, each.reply);
        });
        const std::optional<ReplyVerdict> verdict = sender.sendRequest(each.major, common::Untagged, each.request);
        Calls expected = forSender;
        expected.push_back("--");
        expected.insert(expected.end(), forOthers.begin(), forOthers.end());
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(sender.statusBar()->currentMessage().toStdString(), each.status);
        EXPECT_EQ(sender.m_reports, *each.status ? 1 : 0);
        EXPECT_EQ(other.m_reports, 0);
        ASSERT_TRUE(verdict.has_value());

        // A manager takes what every other window takes.
        calls.clear();
        RowsManager manager(calls);
        manager.receiveReply(each.major, common::Untagged, each.request, each.majorErcode, minorErcode, each.reply);
        EXPECT_EQ(calls, forOthers);
    }
}

}  // namespace
