// The step of every view manager: the same record raises its open window,
// another record opens a second one, and a deleted record closes every
// window that shows it.

#include "library/common/codes.h"
#include "library/gui/framework/abstractviewmanager.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/viewwindowhost.h"

#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A window that shows one record.
class RecordWindow : public AbstractViewWindow
{
public:
    explicit RecordWindow(int recordId)
        : AbstractViewWindow(nullptr)
        , m_recordId(recordId)
    {}

    int getRecordId() const { return m_recordId; }

private:
    const int m_recordId;
};

int RecordOf(const RecordWindow& window)
{
    return window.getRecordId();
}

// The open windows of records, in top-level order.
std::vector<int> OpenRecords()
{
    std::vector<int> records;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<RecordWindow*>(widget); window && window->isVisible()) {
            records.push_back(window->getRecordId());
        }
    }
    return records;
}

void DeleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Hangs nothing on a bus: it writes down the windows it is given and says
// whether they were wired.
class RecordingHost : public ViewWindowHost
{
public:
    explicit RecordingHost(bool wires)
        : ViewWindowHost(nullptr)
        , m_wires(wires)
    {}

    bool connectViewWindow(const AbstractViewWindow* window) const override
    {
        m_wired.push_back(window);
        return m_wires;
    }

    mutable std::vector<const AbstractViewWindow*> m_wired;

private:
    const bool m_wires;
};

// Opens a record's window on the request OpenDocumentKeysView whose payload
// is the record id, and closes the windows of a deleted document; its
// windows hang on the bus through the host.
class RecordManager : public AbstractViewManager
{
public:
    explicit RecordManager(RecordingHost& host)
        : AbstractViewManager(&host)
    {
        m_requestTable.add(common::OpenDocumentKeysView, RequestTable::AnyMinor, this, &RecordManager::openRecord);
        m_replyTable.add(common::DeleteDocument, ReplyTable::AnyMinor, this, &RecordManager::deleteDocument);
    }

private:
    void openRecord(const BusRequest& bus)
    {
        const int recordId = std::stoi(bus.request);
        raiseOrOpenWindow<RecordWindow>(
            recordId, &RecordOf, [recordId] { return new RecordWindow(recordId); },
            bus.minorOpcode == common::Untagged ? Show::Always : Show::WhenWired);
    }

    void deleteDocument(const BusReply&,
                        const zarv::data::DeleteDocumentRequest& request,
                        const zarv::data::DeleteDocumentReply&)
    {
        CloseWindows<RecordWindow>(request.document_id(), &RecordOf);
    }
};

std::string DeleteRequest(int documentId)
{
    zarv::data::DeleteDocumentRequest request;
    request.set_document_id(documentId);
    return request.SerializeAsString();
}

// A delete reply: done (return code 1), or refused by its return code or state.
std::string DeleteReply(int returnCode, int sqlc = 0)
{
    zarv::data::DeleteDocumentReply reply;
    reply.set_return_code(returnCode);
    reply.mutable_sql_diag_rec()->set_sqlc(sqlc);
    return reply.SerializeAsString();
}

class ViewManagerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (dynamic_cast<RecordWindow*>(widget)) {
                widget->close();
            }
        }
        DeleteClosedWindows();
    }

    void open(int recordId, common::Opcode minor = common::Untagged)
    {
        m_manager.receiveRequest(common::OpenDocumentKeysView, minor, std::to_string(recordId));
    }

    RecordingHost m_host{true};
    RecordManager m_manager{m_host};
};

TEST_F(ViewManagerTest, TheSameRecordRaisesItsWindowAndAnotherOpensASecond)
{
    open(1);
    ASSERT_EQ(OpenRecords(), std::vector<int>{1});
    ASSERT_EQ(m_host.m_wired.size(), 1U);
    const AbstractViewWindow* first = m_host.m_wired.front();

    open(1);
    EXPECT_EQ(OpenRecords(), std::vector<int>{1});
    EXPECT_EQ(m_host.m_wired, std::vector<const AbstractViewWindow*>{first});

    open(2);
    std::vector<int> records = OpenRecords();
    std::sort(records.begin(), records.end());
    EXPECT_EQ(records, (std::vector<int>{1, 2}));
    EXPECT_EQ(m_host.m_wired.size(), 2U);
}

TEST_F(ViewManagerTest, ADeletedRecordClosesEveryWindowThatShowsIt)
{
    open(1);
    open(2);
    // A second window of the same record, opened some other way.
    QPointer<RecordWindow> other = new RecordWindow(1);
    other->show();
    QPointer<const AbstractViewWindow> first = m_host.m_wired.front();

    // A delete that failed or that the server refused closes nothing.
    const struct
    {
        const char* what;
        common::Ercode majorErcode;
        common::Ercode minorErcode;
        std::string reply;
    } refusals[] = {
        {"no reply", common::ServiceNoReplyEr, 1, ""},
        {"error codes", common::ServiceBadDocumentIdEr, 0, ""},
        {"a minor error code", 0, 3, DeleteReply(1)},
        {"return code 0", 0, 0, DeleteReply(0)},
        {"an empty reply", 0, 0, ""},
        {"a state", 0, 0, DeleteReply(0, common::ForeignKeyViolation)},
        {"a payload that does not parse", 0, 0, std::string("\x00\x01", 2)},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        m_manager.receiveReply(common::DeleteDocument, common::Untagged, DeleteRequest(1), refusal.majorErcode,
                               refusal.minorErcode, refusal.reply);
        EXPECT_EQ(OpenRecords().size(), 3U);
    }

    m_manager.receiveReply(common::DeleteDocument, common::Untagged, DeleteRequest(1), common::NoEr, common::NoEr,
                           DeleteReply(1));
    EXPECT_EQ(OpenRecords(), std::vector<int>{2});
    DeleteClosedWindows();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(other.isNull());

    // Once closed, the record opens a new window again.
    open(1);
    EXPECT_EQ(OpenRecords().size(), 2U);
    EXPECT_EQ(m_host.m_wired.size(), 3U);
}

TEST_F(ViewManagerTest, AWindowThatMustBeWiredIsShownOnlyWhenItIs)
{
    RecordingHost refusing(false);
    RecordManager unwired(refusing);
    unwired.receiveRequest(common::OpenDocumentKeysView, common::OpenDocumentKeyringView, "1");
    ASSERT_EQ(refusing.m_wired.size(), 1U);
    EXPECT_FALSE(refusing.m_wired.front()->isVisible());
    delete refusing.m_wired.front();

    unwired.receiveRequest(common::OpenDocumentKeysView, common::Untagged, "1");
    EXPECT_EQ(OpenRecords(), std::vector<int>{1});
}

}  // namespace
