// The message browser against another client of the same users: what it
// writes between the listing and the user's action survives Save and Save
// All, a second click opens the message as the server holds it now, and a
// right taken away since the listing is judged as the server holds it.

#include "library/gui/framework/recorditems.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowserview.h"
#include "tests/support/messagesecondclient.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/secondclient.h"
#include "tests/support/testserverprocess.h"
#include "tests/view/messages/browser/messagebrowsertestsupport.h"

#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "openmessagerequest3.pb.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QTreeWidgetItem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace messagebrowsertest {
namespace {

using ::testing::HasSubstr;
using Codes = std::vector<std::pair<int, int>>;

constexpr int MiasOtherSession = 15;
constexpr int NoahsSession = 16;
constexpr int OmarsSession = 19;
constexpr int View = 1 << 0;
constexpr int Print = 1 << 6;
constexpr int Reply = 1 << 8;
// The permission rows of the list, by the bit they show.
constexpr int PrintRow = 4;
constexpr int CopyRow = 1;

using messagetest::HeldMessage;
using messagetest::RewriteMessage;

void Delete(const testsupport::SecondClient& author, int messageId)
{
    zarv::data::DeleteMessageRequest request;
    request.set_message_id(messageId);
    ASSERT_TRUE(author.call<zarv::data::DeleteMessageReply>(common::DeleteMessage, request));
}

class MessageBrowserStaleTest : public MessageBrowserWindowTest
{
protected:
    // Ticks a permission row of a listed message and clicks that row, as a
    // click on its box does: the row does not become current.
    void tick(MessageBrowserView* browser, int messageId, int permissionRow, bool on)
    {
        QTreeWidgetItem* item = browser->mainPane()->findMessageItem(messageId)->child(0)->child(permissionRow);
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        emit browser->mainPane()->itemClicked(item, 0);
    }
    QString status(const MessageBrowserView* browser) const { return browser->statusBar()->currentMessage(); }

    const testsupport::SecondClient m_miasOtherClient{MiasOtherSession};
};

// Every road on which the browser writes a message's permissions. The other
// session writes a new subject and body and takes View away (and grants
// Reply): after the listing, or while the road's question is open; the
// browser has ticked Print on its listed copy.
struct StaleSave
{
    const char* name;
    std::function<void(MessageBrowserView*, testsupport::MessageBoxes&)> save;
    // The other session writes while the road's question is open.
    bool whileAsked;
    // The road moves the message out of the folder the list shows.
    bool rowLeaves;
};

class MessageBrowserStaleSaveTest : public MessageBrowserStaleTest, public ::testing::WithParamInterface<StaleSave>
{};

TEST_P(MessageBrowserStaleSaveTest, OnlyTheTickedBitReachesTheMessageAsTheServerHoldsIt)
{
    if (GetParam().rowLeaves) {
        // Listed in a folder of its own, which the move leaves.
        RewriteMessage(m_miasOtherClient, Draft,
                       [](zarv::data::Message& message) { message.set_message_folder_id(Sent); });
    }
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    if (GetParam().rowLeaves) {
        chooseFolder(browser, Sent);
    }
    const auto rewrite = [this]() {
        RewriteMessage(m_miasOtherClient, Draft, [](zarv::data::Message& message) {
            message.set_message_subject("Draft, rewritten");
            message.set_message_body("<p>Written elsewhere.</p>");
            message.mutable_message_security_descriptor()->set_permissions(Reply);
        });
    };
    tick(browser, Draft, PrintRow, true);
    if (GetParam().whileAsked) {
        m_boxes.whileOpen = [&rewrite](const testsupport::ShownBox&) { rewrite(); };
    } else {
        rewrite();
    }
    GetParam().save(browser, m_boxes);
    m_boxes.whileOpen = nullptr;

    const std::optional<zarv::data::Message> held = HeldMessage(m_miasOtherClient, Draft);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->message_subject(), "Draft, rewritten");
    EXPECT_EQ(held->message_body(), "<p>Written elsewhere.</p>");
    EXPECT_EQ(held->message_security_descriptor().permissions(), Reply | Print) << "View stays taken away";
    const QTreeWidgetItem* row = browser->mainPane()->findMessageItem(Draft);
    if (GetParam().rowLeaves) {
        EXPECT_EQ(held->message_folder_id(), Inbox);
        EXPECT_EQ(row, nullptr);
        return;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(browser->mainPane()->isMessageModified(row));
    EXPECT_EQ(row->text(2), QStringLiteral("Draft, rewritten")) << "the row shows what was stored";
}

void SaveOne(MessageBrowserView* browser, testsupport::MessageBoxes&)
{
    browser->saveMessage();
}

void SaveAll(MessageBrowserView* browser, testsupport::MessageBoxes& boxes)
{
    boxes.answer({QMessageBox::Yes});
    browser->saveAllMessages();
}

// The row leaves the list with its ticks unsaved; "Save permissions?" is
// answered Yes.
void MoveAndSave(MessageBrowserView* browser, testsupport::MessageBoxes& boxes)
{
    const QTreeWidgetItem* row = browser->mainPane()->findMessageItem(Draft);
    ASSERT_NE(row, nullptr);
    const zarv::data::Message listed = MessageOf(row, recorditems::SavedMessageRole);
    boxes.answer({QMessageBox::Yes});
    browser->moveMessage(listed, Inbox);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BrowserSaves,
                         MessageBrowserStaleSaveTest,
                         ::testing::Values(StaleSave{"Save", SaveOne, false, false},
                                           StaleSave{"SaveAll", SaveAll, false, false},
                                           StaleSave{"SaveAllWhileAsked", SaveAll, true, false},
                                           StaleSave{"MoveAndSave", MoveAndSave, false, true},
                                           StaleSave{"MoveAndSaveWhileAsked", MoveAndSave, true, true}),
                         [](const ::testing::TestParamInfo<StaleSave>& info) { return std::string(info.param.name); });

// Save saves the row whose box the user clicked, whatever row is current.
TEST_F(MessageBrowserStaleTest, SaveSavesTheTickedRowNeverAnotherNorNothingInSilence)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    const int draftBits = listed(Draft).message_security_descriptor().permissions();
    const int replyBits = listed(PlansReply).message_security_descriptor().permissions();

    // Another row current, not modified.
    clickMessage(browser, PlansReply);
    tick(browser, Draft, PrintRow, true);
    m_requests.clear();
    browser->saveMessage();
    EXPECT_EQ(codes(), (Codes{{common::UpdateMessage, common::Untagged}}));
    EXPECT_EQ(listed(Draft).message_security_descriptor().permissions(), draftBits | Print);

    // Another modified row current: the ticked one is saved, the other keeps
    // its tick unsaved.
    tick(browser, PlansReply, CopyRow, false);
    browser->mainPane()->setCurrentItem(browser->mainPane()->findMessageItem(PlansReply));
    tick(browser, Draft, PrintRow, false);
    m_requests.clear();
    browser->saveMessage();
    EXPECT_EQ(codes(), (Codes{{common::UpdateMessage, common::Untagged}}));
    EXPECT_EQ(listed(Draft).message_security_descriptor().permissions(), draftBits);
    EXPECT_EQ(listed(PlansReply).message_security_descriptor().permissions(), replyBits);
    EXPECT_TRUE(browser->mainPane()->isMessageModified(browser->mainPane()->findMessageItem(PlansReply)));

    // Nothing of the user's own changed: nothing is sent, and the user is told.
    tick(browser, PlansReply, CopyRow, true);
    m_requests.clear();
    browser->saveMessage();
    EXPECT_TRUE(m_requests.empty());
    EXPECT_EQ(status(browser), QStringLiteral("No changed permissions of your own messages to save."));
}

// The chain cache: a second click opens the message as the server holds it.
TEST_F(MessageBrowserStaleTest, ASecondClickAfterAChangeOpensTheServersCopy)
{
    MessageBrowserView* browser = openBrowser();
    browser->setChainCacheInterval(std::chrono::hours(1));
    chooseRoot(browser);
    clickMessage(browser, Draft);
    RewriteMessage(m_miasOtherClient, Draft, [](zarv::data::Message& message) {
        message.set_message_body("<p>Sent a second ago.</p>");
        message.mutable_message_security_descriptor()->set_permissions(View | Reply);
    });
    m_requests.clear();
    clickMessage(browser, Draft);
    ASSERT_EQ(codes(), (Codes{{common::OpenMessageEditorView, common::Untagged}}));
    zarv::data::OpenMessageRequest open;
    ASSERT_TRUE(open.ParseFromString(m_requests[0].payload));
    EXPECT_EQ(open.message().message_body(), "<p>Sent a second ago.</p>");
    EXPECT_EQ(open.message().message_security_descriptor().permissions(), View | Reply);
    EXPECT_FALSE(open.message().has_message_parent_chain_cache()) << "the page of the old copy stays behind";
}

// The page goes along with a second click only while every message of its
// chain is as it showed them: a change of the message it answers drops it.
TEST_F(MessageBrowserStaleTest, ASecondClickAfterAChangeInTheChainLeavesThePageBehind)
{
    MessageBrowserView* browser = openBrowser();
    browser->setChainCacheInterval(std::chrono::hours(1));
    chooseRoot(browser);
    chooseFolder(browser, Inbox);
    clickMessage(browser, PlansAnswer);
    const auto openedPage = [this] {
        for (const SentRequest& sent : m_requests) {
            zarv::data::OpenMessageRequest open;
            if (sent.majorOpcode == common::OpenMessageReaderView && open.ParseFromString(sent.payload)) {
                return std::optional<bool>(open.message().has_message_chain_cache());
            }
        }
        return std::optional<bool>();
    };
    m_requests.clear();
    clickMessage(browser, PlansAnswer);
    EXPECT_EQ(openedPage(), std::optional<bool>(true)) << "nothing changed: the page goes along";

    RewriteMessage(m_miasOtherClient, PlansReply,
                   [](zarv::data::Message& message) { message.set_message_body("<p>Rewritten since.</p>"); });
    m_requests.clear();
    clickMessage(browser, PlansAnswer);
    EXPECT_EQ(openedPage(), std::optional<bool>(false)) << "the page of the old chain stays behind";
}

// A message deleted elsewhere opens nothing, marks nothing read and says so.
struct DeletedElsewhere
{
    const char* name;
    int messageId;
    int authorSession;
    const char* subject;
};

class MessageBrowserDeletedTest : public MessageBrowserStaleTest, public ::testing::WithParamInterface<DeletedElsewhere>
{};

TEST_P(MessageBrowserDeletedTest, ASecondClickOnAMessageDeletedElsewhereOpensNothing)
{
    MessageBrowserView* browser = openBrowser();
    browser->setChainCacheInterval(std::chrono::hours(1));
    chooseRoot(browser);
    clickMessage(browser, GetParam().messageId);
    Delete(testsupport::SecondClient(GetParam().authorSession), GetParam().messageId);
    m_requests.clear();
    clickMessage(browser, GetParam().messageId);
    EXPECT_TRUE(m_requests.empty()) << "no window opens and nothing is marked read";
    EXPECT_EQ(status(browser), QStringLiteral("The message \"%1\" was deleted elsewhere.").arg(GetParam().subject));
    EXPECT_THAT(status(browser).toStdString(), ::testing::Not(HasSubstr("code 0")));
}

INSTANTIATE_TEST_SUITE_P(Messages,
                         MessageBrowserDeletedTest,
                         ::testing::Values(DeletedElsewhere{"Own", Draft, MiasOtherSession, "Draft"},
                                           DeletedElsewhere{"ReceivedUnread", Welcome, OmarsSession, "Welcome"}),
                         [](const ::testing::TestParamInfo<DeletedElsewhere>& info) {
                             return std::string(info.param.name);
                         });

// The moved row's message deleted by the other session while "Save
// permissions?" is open: the Yes writes nothing and says why; the row goes.
TEST_F(MessageBrowserStaleTest, AMovedRowsMessageDeletedWhileAskedIsNotWrittenAndSaidSo)
{
    RewriteMessage(m_miasOtherClient, Draft, [](zarv::data::Message& message) { message.set_message_folder_id(Sent); });
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    chooseFolder(browser, Sent);
    tick(browser, Draft, PrintRow, true);
    const zarv::data::Message listed =
        MessageOf(browser->mainPane()->findMessageItem(Draft), recorditems::SavedMessageRole);
    m_boxes.answer({QMessageBox::Yes});
    m_boxes.whileOpen = [this](const testsupport::ShownBox&) { Delete(m_miasOtherClient, Draft); };
    m_requests.clear();

    browser->moveMessage(listed, Inbox);
    m_boxes.whileOpen = nullptr;

    EXPECT_EQ(m_boxes.shown().size(), 1u);
    EXPECT_EQ(codes(), (Codes{{common::UpdateMessage, common::MoveMessage}})) << "the move, and no write after it";
    EXPECT_EQ(status(browser), QStringLiteral("The message \"Draft\" was deleted elsewhere."));
    EXPECT_EQ(browser->mainPane()->findMessageItem(Draft), nullptr);
}

// Her other session deleted the user's own copy of a received message (her
// addressee row) while the message itself stays: the second click says so
// in words, opens nothing and drops the row.
TEST_F(MessageBrowserStaleTest, ASecondClickOnTheUsersCopyDeletedByHerOtherSessionDropsTheRow)
{
    MessageBrowserView* browser = openBrowser();
    browser->setChainCacheInterval(std::chrono::hours(1));
    chooseRoot(browser);
    clickMessage(browser, Welcome);
    zarv::data::DeleteMessageUserRequest request;
    request.set_message_user_message_id(Welcome);
    request.set_message_user_user_id(Mia);
    ASSERT_TRUE(testsupport::SecondClient(MiasOtherSession)
                    .call<zarv::data::DeleteMessageUserReply>(common::DeleteMessageUser, request));
    m_requests.clear();
    clickMessage(browser, Welcome);
    EXPECT_TRUE(m_requests.empty()) << "no window opens and nothing is marked read";
    EXPECT_EQ(status(browser), QStringLiteral("Your copy of the message \"Welcome\" was deleted elsewhere."));
    EXPECT_THAT(status(browser).toStdString(), ::testing::Not(HasSubstr("code 0")));
    QCoreApplication::processEvents();
    EXPECT_THAT(listedIds(browser), ::testing::Not(::testing::Contains(Welcome)));
}

// The read of the message at the second click is refused: nothing opens, and
// the browser names the message that was not opened, then why.
TEST_F(MessageBrowserStaleTest, ASecondClickWhoseReadIsRefusedSaysWhatWasNotOpened)
{
    MessageBrowserView* browser = openBrowser();
    browser->setChainCacheInterval(std::chrono::hours(1));
    chooseRoot(browser);
    clickMessage(browser, Draft);
    testsupport::TestServerProcess refusing({"refuse-codes=88,1@46"},
                                            testsupport::TestServerProcess::FixturePath("messagebrowser.textproto"));
    m_session.pointAt(refusing.port());
    m_requests.clear();
    clickMessage(browser, Draft);
    m_session.pointAt(m_session.port());
    EXPECT_TRUE(m_requests.empty()) << "no window opens and nothing is marked read";
    EXPECT_EQ(status(browser),
              QStringLiteral("The message Draft was not opened. The server refused the request (code 88)."));
}

// View taken away after the listing: no preview of the body, no reader.
TEST_F(MessageBrowserStaleTest, AViewRightTakenAwayAfterTheListingHidesAndKeepsTheMessageClosed)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    const testsupport::SecondClient noah(NoahsSession);
    RewriteMessage(noah, PlansAnswer, [](zarv::data::Message& message) {
        message.mutable_message_security_descriptor()->set_permissions(Reply);
    });
    ASSERT_TRUE(listed(PlansAnswer).has_message_id());

    clickMessage(browser, PlansAnswer);
    const std::string preview = browser->chainReader()->toPlainText().toStdString();
    EXPECT_THAT(preview, ::testing::Not(HasSubstr("Tuesday it is."))) << "the body is not previewed";
    EXPECT_THAT(preview, HasSubstr("Tuesday suits me.")) << "the chain it answers still shows";

    m_requests.clear();
    browser->editMessage(MessageOf(browser->mainPane()->findMessageItem(PlansAnswer), recorditems::SavedMessageRole));
    EXPECT_TRUE(m_requests.empty()) << "no reader opens";
    EXPECT_THAT(status(browser).toStdString(), HasSubstr("no longer allows this"));
}

}  // namespace
}  // namespace messagebrowsertest
