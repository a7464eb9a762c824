// The step of every view manager: the same record raises its open window,
// another record opens a second one, and a deleted record closes every
// window that shows it.

#include "library/common/codes.h"
#include "library/gui/framework/abstractviewmanager.h"
#include "library/gui/framework/abstractviewwindow.h"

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
    // Without a parent the window is top-level, which is what lets OpenRecords and TearDown find
    // it.
    explicit RecordWindow(int recordId)
        : AbstractViewWindow(nullptr)
        , m_recordId(recordId)
    {}

    int getRecordId() const { return m_recordId; }

private:
    const int m_recordId;
};

// Passed by pointer to raiseOrOpenWindow and CloseWindows, which use it to tell which record a
// window shows.
int RecordOf(const RecordWindow& window)
{
    return window.getRecordId();
}

// The open windows of records, in top-level order.
std::vector<int> OpenRecords()
{
    std::vector<int> records;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The cast skips widgets of other types. The visibility check skips windows that are
        // closed but not yet deleted, and those that were never shown.
        if (auto* window = dynamic_cast<RecordWindow*>(widget); window && window->isVisible()) {
            records.push_back(window->getRecordId());
        }
    }
    return records;
}

void DeleteClosedWindows()
{
    // A null receiver means all objects. Closed windows are deleted by a deferred event, which
    // would otherwise wait for an event loop that these tests do not run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens a record's window on the request OpenDocumentKeysView whose payload
// is the record id, and closes the windows of a deleted document.
class RecordManager : public AbstractViewManager
{
public:
    explicit RecordManager(bool wires = true)
        : AbstractViewManager(nullptr)
        , m_wires(wires)
    {
        // Registered for any minor code. The handler checks no error or return code itself, so
        // refused replies have to be stopped before it is called.
        m_replyTable.add(common::DeleteDocument, ReplyTable::AnyMinor, this, &RecordManager::deleteDocument);
    }

    void receiveRequest(const common::Opcode majorOpcode,
                        const common::Opcode minorOpcode,
                        const std::string& request) override
    {
        if (majorOpcode != common::OpenDocumentKeysView) {
            return;
        }
        // The payload must be a decimal number, since std::stoi throws on anything else.
        const int recordId = std::stoi(request);
        // The factory runs only when no open window shows the record. An untagged request shows
        // the new window whatever connectViewWindow returns; any other minor code makes showing
        // depend on it.
        raiseOrOpenWindow<RecordWindow>(
            recordId, &RecordOf, [recordId] { return new RecordWindow(recordId); },
            minorOpcode == common::Untagged ? Show::Always : Show::WhenWired);
    }

    // Holds one entry per new window, in order of opening. The pointers do not own the windows and
    // are not removed when a window is deleted, so an old entry may only be counted, not followed.
    std::vector<const AbstractViewWindow*> m_wired;

protected:
    bool connectViewWindow(const AbstractViewWindow* window) override
    {
        // Recorded before the answer is given, so a test can reach a window that was refused and
        // stays hidden.
        m_wired.push_back(window);
        return m_wires;
    }

private:
    void deleteDocument(const BusReply& bus, const zarv::data::DeleteDocumentReply&)
    {
        // The id is taken from the request that the reply answers. If that request does not parse,
        // no window is closed.
        zarv::data::DeleteDocumentRequest request;
        if (request.ParseFromString(bus.request)) {
            CloseWindows<RecordWindow>(request.document_id(), &RecordOf);
        }
    }

    const bool m_wires;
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
    // The manager is a local of the test body and is gone by now, while its parentless windows may
    // still be open. They are closed and deleted here so that the next test starts with none.
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (dynamic_cast<RecordWindow*>(widget)) {
                widget->close();
            }
        }
        DeleteClosedWindows();
    }

    void open(RecordManager& manager, int recordId, common::Opcode minor = common::Untagged)
    {
        manager.receiveRequest(common::OpenDocumentKeysView, minor, std::to_string(recordId));
    }
};

TEST_F(ViewManagerTest, TheSameRecordRaisesItsWindowAndAnotherOpensASecond)
{
    RecordManager manager;
    open(manager, 1);
    ASSERT_EQ(OpenRecords(), std::vector<int>{1});
    ASSERT_EQ(manager.m_wired.size(), 1U);
    const AbstractViewWindow* first = manager.m_wired.front();

    open(manager, 1);
    EXPECT_EQ(OpenRecords(), std::vector<int>{1});
    // Still one entry with the same pointer: raising an open window does not connect it again.
    EXPECT_EQ(manager.m_wired, std::vector<const AbstractViewWindow*>{first});

    open(manager, 2);
    std::vector<int> records = OpenRecords();
    // The order of top-level widgets is not promised, so the ids are sorted before comparing.
    std::sort(records.begin(), records.end());
    EXPECT_EQ(records, (std::vector<int>{1, 2}));
    EXPECT_EQ(manager.m_wired.size(), 2U);
}

TEST_F(ViewManagerTest, ADeletedRecordClosesEveryWindowThatShowsIt)
{
    RecordManager manager;
    open(manager, 1);
    open(manager, 2);
    // A second window of the same record, opened some other way.
    QPointer<RecordWindow> other = new RecordWindow(1);
    other->show();
    // A QPointer turns null when its window is deleted, which the raw pointer in m_wired cannot
    // show.
    QPointer<const AbstractViewWindow> first = manager.m_wired.front();

    // A delete that failed or that the server refused closes nothing.
    const struct
    {
        const char* what;
        common::Ercode majorErcode;
        common::Ercode minorErcode;
        // A std::string with an explicit length, because the last payload begins with a zero byte
        // that would end a C string.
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
        // Each request names record 1, which two windows show, so a refusal that got through would
        // leave one window instead of three.
        manager.receiveReply(common::DeleteDocument, common::Untagged, DeleteRequest(1), refusal.majorErcode,
                             refusal.minorErcode, refusal.reply);
        EXPECT_EQ(OpenRecords().size(), 3U);
    }

    manager.receiveReply(common::DeleteDocument, common::Untagged, DeleteRequest(1), common::NoEr, common::NoEr,
                         DeleteReply(1));
    // Both windows of record 1 are already hidden here, though they are deleted only by the next
    // step.
    EXPECT_EQ(OpenRecords(), std::vector<int>{2});
    DeleteClosedWindows();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(other.isNull());

    // Once closed, the record opens a new window again.
    open(manager, 1);
    EXPECT_EQ(OpenRecords().size(), 2U);
    // Three connections in all: records 1 and 2 at the start, then the new window for record 1.
    EXPECT_EQ(manager.m_wired.size(), 3U);
}

TEST_F(ViewManagerTest, AWindowThatMustBeWiredIsShownOnlyWhenItIs)
{
    RecordManager unwired(false);
    // A minor code other than Untagged selects Show::WhenWired, and this manager answers false.
    open(unwired, 1, common::OpenDocumentKeyringView);
    ASSERT_EQ(unwired.m_wired.size(), 1U);
    EXPECT_FALSE(unwired.m_wired.front()->isVisible());
    // The window exists though it was never shown, so the test deletes it itself.
    delete unwired.m_wired.front();

    // Untagged this time, so the window is shown even though connecting it still answers false.
    open(unwired, 1);
    EXPECT_EQ(OpenRecords(), std::vector<int>{1});
}

}  // namespace
