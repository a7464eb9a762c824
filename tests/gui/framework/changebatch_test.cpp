// The changes of one action that sends several, against the test server:
// each failure is named and told once, a change whose reply never came is
// told as unconfirmed, and after the server fell silent nothing more is
// sent. The deadline is counted by the transport, never timed.

#include "library/common/codes.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/changebatch.h"
#include "library/gui/framework/servercall.h"
#include "tests/support/clientsession.h"
#include "tests/support/exchangeendings.h"
#include "tests/support/messageboxes.h"
#include "tests/support/qstringprinter.h"

#include "insertfolderrequest3.pb.h"

#include <QStatusBar>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Ending = MessageDispatcher::Ending;
using testsupport::ExchangeEnding;

// Session 7 of the fixture's user ada is open from the start.
constexpr int OpenSessionId = 7;

// A window whose requests go to the server as the server component sends
// them, and whose replies come back to it over its own slot.
class ServerWindow : public AbstractViewWindow
{
public:
    ServerWindow()
        : AbstractViewWindow(nullptr)
    {
        connect(this, &AbstractMainWindow::deliverRequest, this,
                [this](common::Opcode major, common::Opcode minor, const std::string& request) {
                    ServerCall call(major, minor);
                    const bool replied = call.send(request);
                    receiveReply(major, minor, request, replied ? call.majorErcode() : common::ServiceNoReplyEr,
                                 call.minorErcode(), call.reply());
                });
    }
};

zarv::data::InsertFolderRequest NewFolder(const std::string& name)
{
    zarv::data::InsertFolderRequest request;
    request.mutable_folder()->set_folder_name(name);
    request.mutable_folder()->set_folder_parent_id(100);
    return request;
}

ChangeNotDone FolderNotMade(const std::string& name)
{
    return ChangeNotDone{QStringLiteral("The folder %1 was not created.").arg(QString::fromStdString(name)),
                         QStringLiteral("The folder %1 may not have been created.").arg(QString::fromStdString(name))};
}

struct BatchCase
{
    const char* what;
    std::vector<std::string> fault;
    AbstractMainWindow::NotDone where;
    // The folders that the action creates, in order; a name given twice is
    // refused the second time.
    std::vector<std::string> folders;
    // How many of them the server answered (one that it leaves hanging is
    // not in its log).
    std::size_t received;
    // What the status bar says, or the box's text and informative text.
    const char* status;
    const char* boxText;
    const char* boxReason;
    std::vector<ExchangeEnding> ended;
};

const ExchangeEnding Replied{common::InsertFolder, Ending::Replied};

const BatchCase BatchCases[] = {
    {"all done",
     {},
     AbstractMainWindow::NotDone::OnStatusBar,
     {"Plans", "Notes"},
     2,
     "",
     nullptr,
     nullptr,
     {Replied, Replied}},
    {"one refused, told as one change is",
     {},
     AbstractMainWindow::NotDone::OnStatusBar,
     {"Plans", "Plans", "Notes"},
     3,
     "The folder Plans was not created. The server refused the request (code 23505).",
     nullptr,
     nullptr,
     {Replied, Replied, Replied}},
    {"two refused, both named on one line",
     {},
     AbstractMainWindow::NotDone::OnStatusBar,
     {"Plans", "Plans", "Notes", "Notes"},
     4,
     "The folder Plans was not created. The server refused the request (code 23505). "
     "The folder Notes was not created. The server refused the request (code 23505).",
     nullptr,
     nullptr,
     {Replied, Replied, Replied, Replied}},
    {"two refused, both named in one box",
     {},
     AbstractMainWindow::NotDone::InBox,
     {"Plans", "Plans", "Plans"},
     3,
     "",
     "The folder Plans was not created. The server refused the request (code 23505).\n"
     "The folder Plans was not created. The server refused the request (code 23505).",
     "",
     {Replied, Replied, Replied}},
    // The second is taken in and never answered: it may have been made. The
    // third never leaves: it was not made.
    {"a silent server",
     {"hang-after=1"},
     AbstractMainWindow::NotDone::OnStatusBar,
     {"Plans", "Notes", "Ideas"},
     1,
     "The folder Notes may not have been created. No reply from the server. "
     "The folder Ideas was not created. No reply from the server.",
     nullptr,
     nullptr,
     {Replied, {common::InsertFolder, Ending::PastDeadline}}},
};

TEST(ChangeBatchTest, EveryChangeNotDoneIsNamedAndToldOnce)
{
    testsupport::PrepareClient();
    for (const BatchCase& each : BatchCases) {
        SCOPED_TRACE(each.what);
        testsupport::TestSession session("test.textproto", each.fault);
        session.openSession(OpenSessionId).setWait(std::chrono::milliseconds(1500));
        testsupport::ExchangeEndings endings;
        testsupport::MessageBoxes boxes;
        ServerWindow window;
        {
            ChangeBatch batch(window, each.where);
            for (const std::string& name : each.folders) {
                batch.send(common::InsertFolder, common::Untagged, NewFolder(name), FolderNotMade(name));
            }
            EXPECT_EQ(window.statusBar()->currentMessage(), QString()) << "told only once all are sent";
        }
        EXPECT_EQ(endings.all(), each.ended);
        EXPECT_EQ(session.server().received<zarv::data::InsertFolderRequest>(common::InsertFolder).size(),
                  each.received);
        EXPECT_EQ(window.statusBar()->currentMessage(), QString::fromUtf8(each.status));
        if (each.boxText) {
            ASSERT_EQ(boxes.shown().size(), 1U);
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(each.boxText));
            EXPECT_EQ(boxes.shown()[0].informativeText, QString::fromUtf8(each.boxReason));
        } else {
            EXPECT_TRUE(boxes.shown().empty());
        }
    }
}

TEST(ChangeBatchTest, TellSpeaksOnceAndAnUnconfirmedChangeIsSaidSo)
{
    testsupport::PrepareClient();
    testsupport::TestSession session("test.textproto", {"no-reply@" + std::to_string(common::InsertFolder)});
    session.openSession(OpenSessionId);
    ServerWindow window;
    // One change alone, through the window: its reply never came.
    window.sendOwnChange(common::InsertFolder, common::Untagged, NewFolder("Plans"),
                         AbstractMainWindow::NotDone::OnStatusBar, FolderNotMade("Plans"));
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral("The folder Plans may not have been created. No reply from the server."));

    window.statusBar()->clearMessage();
    ChangeBatch batch(window, AbstractMainWindow::NotDone::OnStatusBar);
    batch.fail(QStringLiteral("The folder Notes was not created."), QStringLiteral("Its parent is gone."));
    batch.tell();
    EXPECT_EQ(window.statusBar()->currentMessage(),
              QStringLiteral("The folder Notes was not created. Its parent is gone."));
    window.statusBar()->clearMessage();
    batch.tell();
    EXPECT_EQ(window.statusBar()->currentMessage(), QString()) << "told once";
}

}  // namespace
