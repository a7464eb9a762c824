// The message browser window against the test server, with two browsers
// open: what each sends, the rows and folders each shows after the replies,
// the boxes only the sending browser shows, the chain cache, and the
// enabled actions of every mode.

#include "library/core/proxy/messagereader.h"
#include "library/gui/dialogs/createmessagedialog.h"
#include "library/gui/framework/inputdialog.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/settings.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/richtext/textreader.h"
#include "library/gui/search/messagesearchdialog.h"
#include "library/network/messagedispatcher.h"
#include "product/client/view/messages/browser/messagebrowserdrag.h"
#include "product/client/view/messages/browser/messagebrowserview.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/turnuntil.h"
#include "tests/view/messages/browser/messagebrowsertestsupport.h"

#include "deletemessageuserrequest3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "openmessagerequest3.pb.h"
#include "selectmessagefolderrequest3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

namespace messagebrowsertest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using SentCodes = std::vector<std::pair<int, int>>;
using MainPane = MessageBrowserMainPaneTreeWidget;

constexpr int Untagged = common::Untagged;
constexpr int Move = common::MoveMessage;

// The eleven mode-controlled actions, in the order of the mode table.
const char* const ModeActions[] = {"Message Folder...",
                                   "Message...",
                                   "Save",
                                   "Save All",
                                   "Edit Message Folder...",
                                   "Edit Message...",
                                   "Delete Message Folder...",
                                   "Delete Message...",
                                   "Search Messages...",
                                   "Refresh",
                                   "View Permissions"};

const char* const ModeStates[MessageBrowserModes::Count] = {
    "00000000011", "11000000111", "11001010111", "11000000011", "11000101101",
    "11110101101", "11110101101", "11000000101", "11010101101", "11000101111",
};

void AnswerInput(const QString& text, bool accept = true)
{
    testsupport::WhenModal<InputDialog>([text, accept](InputDialog* dialog) {
        dialog->setTextValue(text);
        if (accept) {
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

template <typename Request>
Request Parsed(const SentRequest& sent)
{
    Request request;
    EXPECT_TRUE(request.ParseFromString(sent.payload));
    return request;
}

class MessageBrowserTest : public MessageBrowserWindowTest
{
protected:
    explicit MessageBrowserTest(const std::vector<std::string>& faults = {})
        : MessageBrowserWindowTest(faults)
    {}

    std::string enabledStates(const MessageBrowserView* browser) const
    {
        std::string states;
        for (const char* text : ModeActions) {
            states += action(browser, text)->isEnabled() ? '1' : '0';
        }
        return states;
    }
    std::string modeStates(int mode) const { return ModeStates[mode]; }
    std::string subjectOf(const MessageBrowserView* browser, int messageId) const
    {
        const QTreeWidgetItem* row = browser->mainPane()->findMessageItem(messageId);
        return row ? row->text(2).toStdString() : std::string();
    }
    // Ticks a permission row of a listed message and clicks it.
    void tick(MessageBrowserView* browser, int messageId, int permissionRow, bool on)
    {
        QTreeWidgetItem* item = browser->mainPane()->findMessageItem(messageId)->child(0)->child(permissionRow);
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        emit browser->mainPane()->itemClicked(item, 0);
    }
};

TEST_F(MessageBrowserTest, EveryModeEnablesTheActionsOfItsChain)
{
    MessageBrowserView* browser = openBrowser();
    EXPECT_EQ(enabledStates(browser), modeStates(MessageBrowserModes::Start));
    for (int mode = 0; mode < MessageBrowserModes::Count; ++mode) {
        const int id = browser->modeId(static_cast<MessageBrowserModes::Index>(mode));
        browser->setMode(id);
        EXPECT_EQ(enabledStates(browser), modeStates(mode)) << browser->getModeName(id);
    }
    EXPECT_EQ(browser->getModeName(browser->modeId(MessageBrowserModes::MessagesSaved)), "modeMessagesSaved");
    EXPECT_EQ(action(browser, "Save All")->text(), QStringLiteral("Save All"));
    EXPECT_FALSE(action(browser, "View Permissions")->isChecked());
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Message Browser [127.0.0.1]"));
}

TEST_F(MessageBrowserTest, EventsSetTheirModes)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    EXPECT_EQ(enabledStates(browser), modeStates(MessageBrowserModes::MessagesSelected));
    chooseFolder(browser, Sent);
    EXPECT_EQ(enabledStates(browser), modeStates(MessageBrowserModes::MessageFolderSelected));
    clickMessage(browser, PlansReply);
    EXPECT_EQ(enabledStates(browser), modeStates(MessageBrowserModes::MessagesSaved));
    tick(browser, PlansReply, 2, false);
    EXPECT_EQ(enabledStates(browser), modeStates(MessageBrowserModes::MessageModified));
}

TEST_F(MessageBrowserTest, TheRootLoadAsksForFoldersThenOwnThenReceivedMessages)
{
    struct Case
    {
        int activationMode;
        std::vector<int> listed;
    };
    const Case cases[] = {{0, {Plans, PlansReply, PlansAnswer, Draft, Welcome}}, {1, {Draft, Welcome}}};
    for (const Case& c : cases) {
        Settings().setValue(QStringLiteral("MessageBrowser/Options/ActivationMode"), c.activationMode);
        m_requests.clear();
        MessageBrowserView* browser = openBrowser();
        MessageBrowserView* other = openBrowser();
        chooseRoot(browser);
        ASSERT_EQ(codes(), (SentCodes{{common::SelectMessageFolder, Untagged},
                                      {common::SelectMessage, Untagged},
                                      {common::SelectMessageUser, Untagged}}));
        const auto folders = Parsed<zarv::data::SelectMessageFolderRequest>(m_requests[0]);
        EXPECT_EQ(folders.message_folder_user_id(), Mia);
        EXPECT_EQ(folders.message_folder_parent_id(), MiaRoot);
        const auto own = Parsed<zarv::data::SelectMessageRequest>(m_requests[1]);
        EXPECT_EQ(own.message_user_id(), Mia);
        EXPECT_EQ(own.has_message_folder_id(), c.activationMode == 1);
        const auto received = Parsed<zarv::data::SelectMessageUserRequest>(m_requests[2]);
        EXPECT_EQ(received.message_user_user_id(), Mia);
        EXPECT_EQ(received.has_message_user_message_folder_id(), c.activationMode == 1);
        if (c.activationMode == 1) {
            EXPECT_EQ(own.message_folder_id(), MiaRoot);
            EXPECT_EQ(received.message_user_message_folder_id(), MiaRoot);
        }
        EXPECT_EQ(folderIds(browser), (std::vector<int>{Inbox, Sent, Empty}));
        EXPECT_EQ(listedIds(browser), c.listed) << "activation mode " << c.activationMode;
        EXPECT_TRUE(folderIds(other).empty()) << "the selects fill only the sender";
        EXPECT_TRUE(listedIds(other).empty());
        delete browser;
        delete other;
    }
}

TEST_F(MessageBrowserTest, FoldersAreCreatedRenamedAndDeletedInEveryBrowser)
{
    MessageBrowserView* browser = openBrowser();
    MessageBrowserView* other = openBrowser();
    chooseRoot(browser);
    chooseRoot(other);
    m_requests.clear();

    AnswerInput(QString());
    browser->sidePane()->newMessageFolder();
    EXPECT_TRUE(m_requests.empty()) << "an empty name sends nothing";
    AnswerInput(QStringLiteral("Later"), false);
    browser->sidePane()->newMessageFolder();
    EXPECT_TRUE(m_requests.empty());

    AnswerInput(QStringLiteral("  "));
    browser->sidePane()->newMessageFolder();
    ASSERT_EQ(codes(), (SentCodes{{common::InsertMessageFolder, Untagged}}));
    const std::vector<int> withNew = folderIds(browser);
    ASSERT_EQ(withNew.size(), 4u);
    EXPECT_EQ(folderIds(other), withNew);
    EXPECT_EQ(MessageFolderOf(browser->sidePane()->rootItem()->child(3))->message_folder_name(), "  ")
        << "a name of blanks is sent as it is";

    browser->sidePane()->clearSelection();
    browser->sidePane()->rootItem()->child(3)->setSelected(true);
    AnswerInput(QStringLiteral("Archive"));
    browser->sidePane()->editMessageFolder();
    EXPECT_EQ(other->sidePane()->rootItem()->child(3)->text(0), QStringLiteral("Archive"));
    EXPECT_EQ(browser->sidePane()->rootItem()->child(3)->text(0), QStringLiteral("Archive"));

    m_boxes.answer({QMessageBox::Ok});
    browser->deleteMessageFolder(*MessageFolderOf(browser->sidePane()->rootItem()->child(3)));
    EXPECT_THAT(folderIds(browser), ElementsAre(Inbox, Sent, Empty));
    EXPECT_THAT(folderIds(other), ElementsAre(Inbox, Sent, Empty));
    EXPECT_EQ(enabledStates(other), modeStates(MessageBrowserModes::MessageFolderDeleted));

    // The refusal of a non-empty folder shows in the sender alone.
    m_boxes.clear();
    m_boxes.answer({QMessageBox::Ok});
    browser->deleteMessageFolder(*MessageFolderOf(browser->sidePane()->rootItem()->child(0)));
    ASSERT_EQ(m_boxes.shown().size(), 2u);
    EXPECT_EQ(m_boxes.shown()[0].text, QStringLiteral("Are you sure you want to delete this folder?"));
    EXPECT_EQ(m_boxes.shown()[0].shownInformativeText, QStringLiteral("Inbox"));
    EXPECT_EQ(m_boxes.shown()[1].text, QStringLiteral("You cannot delete a non-empty message folder."));
    EXPECT_EQ(m_boxes.shown()[1].over, browser);
    EXPECT_THAT(folderIds(other), ElementsAre(Inbox, Sent, Empty));

    // Cancel sends nothing.
    m_requests.clear();
    m_boxes.answer({QMessageBox::Cancel});
    browser->deleteMessageFolder(*MessageFolderOf(browser->sidePane()->rootItem()->child(2)));
    EXPECT_TRUE(m_requests.empty());
}

TEST_F(MessageBrowserTest, ANewMessageIsListedEverywhereAndOpenedByItsSender)
{
    MessageBrowserView* browser = openBrowser();
    MessageBrowserView* other = openBrowser();
    chooseRoot(browser);
    chooseRoot(other);
    m_requests.clear();
    browser->sidePane()->clearSelection();
    browser->sidePane()->rootItem()->setSelected(true);
    testsupport::WhenModal<CreateMessageDialog>([](CreateMessageDialog* dialog) {
        dialog->messageSubjectTextEdited(QStringLiteral("Agenda"));
        dialog->accept();
    });
    browser->sidePane()->newMessage();
    ASSERT_EQ(codes(), (SentCodes{{common::InsertMessage, Untagged}, {common::OpenMessageEditorView, Untagged}}));
    EXPECT_EQ(m_requests[1].browser, browser);
    const auto opened = Parsed<zarv::data::OpenMessageRequest>(m_requests[1]);
    EXPECT_EQ(opened.message().message_subject(), "Agenda");
    EXPECT_EQ(opened.message().message_folder_id(), MiaRoot);
    const int id = opened.message().message_id();
    EXPECT_GT(id, Welcome);
    EXPECT_EQ(subjectOf(browser, id), "Agenda");
    EXPECT_EQ(subjectOf(other, id), "Agenda");

    m_requests.clear();
    testsupport::WhenModal<CreateMessageDialog>([](CreateMessageDialog* dialog) { dialog->reject(); });
    browser->sidePane()->newMessage();
    EXPECT_TRUE(m_requests.empty());
}

// A reply and a forward made in a reader are filed in the folder of the
// message they answer (Plans, in mia's Inbox): a browser lists them only
// where that folder is shown, the root showing every folder included.
TEST_F(MessageBrowserTest, AReplyOrForwardMadeInAReaderIsListedOnlyWhereItsFolderIsShown)
{
    MessageBrowserView* inbox = openBrowser();
    chooseRoot(inbox);
    chooseFolder(inbox, Inbox);
    MessageBrowserView* sent = openBrowser();
    chooseRoot(sent);
    chooseFolder(sent, Sent);
    MessageBrowserView* everyFolder = openBrowser();
    chooseRoot(everyFolder);
    Settings().setValue(QStringLiteral("MessageBrowser/Options/ActivationMode"), 1);
    MessageBrowserView* rootOnly = openBrowser();
    chooseRoot(rootOnly);
    const std::vector<int> sentBefore = listedIds(sent);
    const std::vector<int> rootBefore = listedIds(rootOnly);

    for (const char* button : {"ReplyTo", "ForwardTo"}) {
        const std::vector<int> inboxBefore = listedIds(inbox);
        QPointer<MessageReaderView> reader = new MessageReaderView(listed(Plans), nullptr);
        ASSERT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(reader.data())));
        reader->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        delete reader.data();
        const std::vector<int> inboxAfter = listedIds(inbox);
        std::vector<int> added;
        std::set_difference(inboxAfter.begin(), inboxAfter.end(), inboxBefore.begin(), inboxBefore.end(),
                            std::back_inserter(added));
        ASSERT_EQ(added.size(), 1u) << button;
        EXPECT_EQ(
            MessageOf(inbox->mainPane()->findMessageItem(added[0]), recorditems::SavedMessageRole).message_folder_id(),
            Inbox)
            << button;
        EXPECT_NE(everyFolder->mainPane()->findMessageItem(added[0]), nullptr) << button;
        EXPECT_EQ(listedIds(sent), sentBefore) << button;
        EXPECT_EQ(listedIds(rootOnly), rootBefore) << button;
    }
}

TEST_F(MessageBrowserTest, SaveAndSaveAllSendTheEditedOwnMessages)
{
    MessageBrowserView* browser = openBrowser();
    MessageBrowserView* other = openBrowser();
    chooseRoot(browser);
    chooseRoot(other);
    m_requests.clear();

    // Save of a row that is not modified sends nothing.
    clickMessage(browser, Draft);
    browser->saveMessage();
    EXPECT_TRUE(m_requests.empty());

    tick(browser, Draft, 3, true);
    browser->saveMessage();
    ASSERT_EQ(codes(), (SentCodes{{common::UpdateMessage, Untagged}}));
    EXPECT_EQ(Parsed<zarv::data::UpdateMessageRequest>(m_requests[0]).message().message_subject(), "Draft");
    EXPECT_EQ(
        Parsed<zarv::data::UpdateMessageRequest>(m_requests[0]).message().message_security_descriptor().permissions(),
        1 | (1 << 5));
    EXPECT_FALSE(browser->mainPane()->isMessageModified());
    EXPECT_EQ(other->mainPane()->findMessageItem(Draft)->child(0)->child(3)->checkState(0), Qt::Checked)
        << "the reply refreshes the row in every browser";
    EXPECT_EQ(enabledStates(browser), modeStates(MessageBrowserModes::MessagesSaved));

    // Save All: No keeps the edits, sends nothing and reverts the mode.
    m_requests.clear();
    tick(browser, Draft, 3, false);
    tick(browser, PlansReply, 2, false);
    tick(browser, Plans, 0, false);  // a received message: its rows are disabled, but a tick still counts
    m_boxes.answer({QMessageBox::No});
    browser->saveAllMessages();
    EXPECT_TRUE(m_requests.empty());
    EXPECT_EQ(enabledStates(browser), modeStates(MessageBrowserModes::MessageReverted));
    ASSERT_EQ(m_boxes.shown().size(), 1u);
    EXPECT_EQ(m_boxes.shown()[0].text, QStringLiteral("Save permissions?"));

    m_boxes.answer({QMessageBox::Yes});
    browser->saveAllMessages();
    EXPECT_EQ(codes(), (SentCodes{{common::UpdateMessage, Untagged}, {common::UpdateMessage, Untagged}}))
        << "the received message is skipped";
    EXPECT_TRUE(browser->mainPane()->isMessageModified(browser->mainPane()->findMessageItem(Plans)));
    EXPECT_FALSE(browser->mainPane()->isMessageModified(browser->mainPane()->findMessageItem(Draft)));
}

TEST_F(MessageBrowserTest, OwnAndReceivedMessagesAreDeletedAReferencedOneIsRefused)
{
    MessageBrowserView* browser = openBrowser();
    MessageBrowserView* other = openBrowser();
    chooseRoot(browser);
    chooseRoot(other);
    m_requests.clear();

    m_boxes.answer({QMessageBox::Ok});
    browser->deleteMessage(listed(Draft));
    EXPECT_EQ(codes(), (SentCodes{{common::DeleteMessage, Untagged}}));
    EXPECT_EQ(listedIds(other), (std::vector<int>{Plans, PlansReply, PlansAnswer, Welcome}));
    EXPECT_EQ(enabledStates(other), modeStates(MessageBrowserModes::MessageDeleted));

    m_requests.clear();
    m_boxes.answer({QMessageBox::Ok});
    browser->deleteMessage(listed(Welcome));
    ASSERT_EQ(codes(), (SentCodes{{common::DeleteMessageUser, Untagged}}));
    const auto removed = Parsed<zarv::data::DeleteMessageUserRequest>(m_requests[0]);
    EXPECT_EQ(removed.message_user_user_id(), Mia);
    EXPECT_EQ(removed.message_user_message_id(), Welcome);
    EXPECT_EQ(listedIds(browser), (std::vector<int>{Plans, PlansReply, PlansAnswer}));
    EXPECT_EQ(listedIds(other), (std::vector<int>{Plans, PlansReply, PlansAnswer}));

    m_boxes.clear();
    m_boxes.answer({QMessageBox::Ok});
    browser->deleteMessage(listed(PlansReply));
    ASSERT_EQ(m_boxes.shown().size(), 2u);
    EXPECT_EQ(m_boxes.shown()[1].text, QStringLiteral("You cannot delete a referenced message."));
    EXPECT_EQ(m_boxes.shown()[1].over, browser);
    EXPECT_EQ(listedIds(other), (std::vector<int>{Plans, PlansReply, PlansAnswer}));
}

TEST_F(MessageBrowserTest, DropsMoveFullRecordsInEveryBrowser)
{
    MessageBrowserView* browser = openBrowser();
    MessageBrowserView* other = openBrowser();
    chooseRoot(browser);
    chooseRoot(other);
    m_requests.clear();

    // Onto the root of the tree: both root lists keep the whole row, now in
    // the root folder.
    browser->moveMessage(listed(PlansReply), MiaRoot);
    ASSERT_EQ(codes(), (SentCodes{{common::UpdateMessage, Move}}));
    const auto ownMove = Parsed<zarv::data::UpdateMessageRequest>(m_requests[0]).message();
    EXPECT_EQ(ownMove.message_id(), PlansReply);
    EXPECT_EQ(ownMove.message_folder_id(), MiaRoot);
    EXPECT_EQ(ownMove.message_subject(), "RE: Plans") << "the move's audit line names it";
    browser->moveMessage(listed(Plans), MiaRoot);
    ASSERT_EQ(codes().back(), (std::pair<int, int>{common::UpdateMessageUser, Move}));
    const auto receivedMove = Parsed<zarv::data::UpdateMessageUserRequest>(m_requests.back()).message();
    EXPECT_EQ(receivedMove.message_user_message_id(), Plans);
    EXPECT_EQ(receivedMove.message_user_user_id(), Mia);
    EXPECT_EQ(receivedMove.message_user_message_folder_id(), MiaRoot);
    for (const MessageBrowserView* each : {browser, other}) {
        EXPECT_EQ(subjectOf(each, PlansReply), "RE: Plans");
        EXPECT_EQ(each->mainPane()->findMessageItem(PlansReply)->text(1), QStringLiteral("Moreau, Mia"));
        EXPECT_EQ(
            MessageOf(each->mainPane()->findMessageItem(PlansReply), recorditems::SavedMessageRole).message_folder_id(),
            MiaRoot);
        EXPECT_EQ(subjectOf(each, Plans), "Plans");
        const zarv::data::Message received =
            MessageOf(each->mainPane()->findMessageItem(Plans), recorditems::SavedMessageRole);
        EXPECT_TRUE(received.message_user_is_recipient());
        EXPECT_EQ(received.message_user_message_folder_id(), MiaRoot);
    }
    EXPECT_EQ(enabledStates(browser), modeStates(MessageBrowserModes::MessagesSelected)) << "moves keep the mode";

    // Onto the other browser's list, which shows the Inbox: the sender adds
    // the dragged record, whole although the draft may not be copied and its
    // payload carries no body; the root list drops the row.
    chooseFolder(other, Inbox);
    m_requests.clear();
    std::unique_ptr<QMimeData> data(CreateMessageMimeData(listed(Draft)));
    const auto accepted = other->mainPane()->acceptedDrop(browser->mainPane(), Qt::MoveAction, data.get());
    ASSERT_TRUE(accepted.has_value());
    emit other->mainPane()->moveMessage(*accepted, other->mainPane()->messageFolderId());
    ASSERT_EQ(codes(), (SentCodes{{common::UpdateMessage, Move}}));
    EXPECT_EQ(m_requests[0].browser, other);
    EXPECT_EQ(Parsed<zarv::data::UpdateMessageRequest>(m_requests[0]).message().message_folder_id(), Inbox);
    EXPECT_EQ(subjectOf(other, Draft), "Draft");
    EXPECT_EQ(MessageOf(other->mainPane()->findMessageItem(Draft), recorditems::SavedMessageRole).message_folder_id(),
              Inbox);
    EXPECT_EQ(MessageOf(other->mainPane()->findMessageItem(Draft), recorditems::SavedMessageRole).message_body(),
              "<p>Not sent yet.</p>");
    EXPECT_EQ(MessageOf(browser->mainPane()->findMessageItem(Draft), recorditems::SavedMessageRole).message_folder_id(),
              Inbox)
        << "the list of every folder keeps the row";

    chooseFolder(browser, Inbox);
    EXPECT_EQ(listedIds(browser), (std::vector<int>{PlansAnswer, Draft})) << "the server moved both";
}

// A move takes a row away only from a list that does not show the folder it
// goes to; a browser whose row leaves with ticks not saved asks first, and
// saves them where the message lies now.
TEST_F(MessageBrowserTest, AMoveKeepsTheRowsThatStillBelongAndAsksBeforeUnsavedTicksGo)
{
    MessageBrowserView* browser = openBrowser();
    MessageBrowserView* sent = openBrowser();
    chooseRoot(browser);
    chooseRoot(sent);
    chooseFolder(sent, Sent);
    clickMessage(sent, PlansReply);
    tick(sent, PlansReply, 1, false);  // Copy to clipboard, bit 3
    const int held = listed(PlansReply).message_security_descriptor().permissions();
    ASSERT_NE(held & (1 << 3), 0);
    m_requests.clear();
    m_boxes.answer({QMessageBox::Yes});

    browser->moveMessage(listed(PlansReply), Inbox);

    ASSERT_EQ(m_boxes.shown().size(), 1u);
    EXPECT_EQ(m_boxes.shown()[0].over, sent);
    EXPECT_EQ(m_boxes.shown()[0].text, QStringLiteral("Save permissions?"));
    EXPECT_EQ(m_boxes.shown()[0].informativeText, QStringLiteral("RE: Plans"));
    EXPECT_EQ(codes(sent), (SentCodes{{common::UpdateMessage, Untagged}}));
    EXPECT_EQ(sent->mainPane()->findMessageItem(PlansReply), nullptr);
    ASSERT_NE(browser->mainPane()->findMessageItem(PlansReply), nullptr) << "the list of every folder keeps it";
    const zarv::data::Message stored = listed(PlansReply);
    EXPECT_EQ(stored.message_folder_id(), Inbox);
    EXPECT_EQ(stored.message_security_descriptor().permissions(), held & ~(1 << 3));

    // Answered No, the ticks go with the row, and nothing is sent.
    chooseFolder(sent, Inbox);
    clickMessage(sent, PlansReply);
    tick(sent, PlansReply, 1, true);
    m_requests.clear();
    m_boxes.clear();
    m_boxes.answer({QMessageBox::No});
    browser->moveMessage(listed(PlansReply), Sent);
    EXPECT_EQ(m_boxes.shown().size(), 1u);
    EXPECT_EQ(codes(sent), SentCodes{});
    EXPECT_EQ(sent->mainPane()->findMessageItem(PlansReply), nullptr);
    EXPECT_EQ(listed(PlansReply).message_security_descriptor().permissions(), held & ~(1 << 3));
}

// The second press of a quick pair reaches the list as a double click: it is
// the second click, which opens the message whose chain the first rendered.
TEST_F(MessageBrowserTest, ADoubleClickOnARowOpensItsMessage)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    QTreeWidgetItem* row = browser->mainPane()->findMessageItem(Draft);
    browser->mainPane()->scrollToItem(row);
    const QPoint at = browser->mainPane()->visualItemRect(row).center();
    QWidget* viewport = browser->mainPane()->viewport();
    m_requests.clear();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    EXPECT_EQ(codes(browser), SentCodes{}) << "the first click renders the chain";
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);

    ASSERT_EQ(codes(browser), (SentCodes{{common::OpenMessageEditorView, Untagged}}));
    EXPECT_EQ(Parsed<zarv::data::OpenMessageRequest>(m_requests[0]).message().message_id(), Draft);
}

// A row dragged from another browser brings the record as that browser last
// saved it: a tick it has not saved stays there, unsaved, and the list that
// takes the drop shows the permissions that the server holds.
TEST_F(MessageBrowserTest, ADropFromAnotherBrowserBringsTheSavedRecordNotItsUnsavedTicks)
{
    MessageBrowserView* browser = openBrowser();
    MessageBrowserView* other = openBrowser();
    chooseRoot(browser);
    chooseRoot(other);
    chooseFolder(other, Inbox);
    clickMessage(browser, Draft);
    tick(browser, Draft, 3, true);  // Export to PDF file, bit 5
    const int held = listed(Draft).message_security_descriptor().permissions();
    ASSERT_EQ(held & (1 << 5), 0);
    m_requests.clear();

    // The payload as the drag makes it, from the row as the user sees it.
    std::unique_ptr<QMimeData> data(
        CreateMessageMimeData(MessageOf(browser->mainPane()->findMessageItem(Draft), recorditems::EditedMessageRole)));
    const auto accepted = other->mainPane()->acceptedDrop(browser->mainPane(), Qt::MoveAction, data.get());
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(accepted->message_security_descriptor().permissions(), held);
    emit other->mainPane()->moveMessage(*accepted, other->mainPane()->messageFolderId());
    ASSERT_EQ(codes(), (SentCodes{{common::UpdateMessage, Move}}));
    const QTreeWidgetItem* row = other->mainPane()->findMessageItem(Draft);
    ASSERT_NE(row, nullptr);
    for (const int role : {recorditems::SavedMessageRole, recorditems::EditedMessageRole}) {
        EXPECT_EQ(MessageOf(row, role).message_security_descriptor().permissions(), held) << role;
    }
    EXPECT_EQ(listed(Draft).message_security_descriptor().permissions(), held) << "the move saved no tick";
}

// A row dragged out of the list may land in any program: the draft, which may
// not be copied, travels without its body; Welcome, which may, with it; the
// draft ticked to be copied but not viewed, as its ids and folder alone.
// Nothing is sent either way.
TEST_F(MessageBrowserTest, AMessageDragsOutOnlyWhatItsViewAndCopyRightsLetOut)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    MainPane* list = browser->mainPane();
    struct Case
    {
        int messageId;
        bool viewOffCopyOn;
        const char* body;
        const char* subject;
    };
    for (const Case& c :
         {Case{Draft, false, nullptr, "Draft"}, Case{Welcome, false, "<p>Welcome aboard.</p>", "Welcome"},
          Case{Draft, true, nullptr, nullptr}}) {
        if (c.viewOffCopyOn) {
            tick(browser, c.messageId, 0, false);
            tick(browser, c.messageId, 1, true);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_requests.clear();
        const QPoint press = list->visualItemRect(list->findMessageItem(c.messageId)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, press);
        const QPoint moved = press + QPoint(QApplication::startDragDistance() + MainPane::ExtraDragDistance + 1, 0);
        QMouseEvent move(QEvent::MouseMove, moved, list->viewport()->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        const QDrag* drag = list->findChild<QDrag*>();
        ASSERT_NE(drag, nullptr) << c.messageId;
        const auto dragged = MessageFromMimeData(drag->mimeData());
        ASSERT_TRUE(dragged.has_value());
        EXPECT_EQ(dragged->message_id(), c.messageId);
        EXPECT_EQ(MessageReader(*dragged).folderId(), MiaRoot) << "what a move needs";
        EXPECT_EQ(dragged->has_message_body(), c.body != nullptr) << c.messageId;
        if (c.body) {
            EXPECT_EQ(dragged->message_body(), c.body);
        }
        EXPECT_EQ(dragged->has_message_subject(), c.subject != nullptr) << c.messageId;
        if (c.subject) {
            EXPECT_EQ(dragged->message_subject(), c.subject);
        }
        EXPECT_FALSE(dragged->has_message_chain_cache() || dragged->has_message_parent_chain_cache());
        EXPECT_TRUE(m_requests.empty()) << "nothing sent, nothing audited";
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, moved);
    }
}

// Every open browser marks an opened message read as the server holds the
// user's row: whichever the bus tells first writes it, the others find it
// read and only show it.
TEST_F(MessageBrowserTest, OpeningAnUnreadMessageMarksItReadOnceForEveryBrowser)
{
    MessageBrowserView* browser = openBrowser();
    MessageBrowserView* other = openBrowser();
    chooseRoot(browser);
    chooseRoot(other);
    m_requests.clear();
    browser->editMessage(listed(Plans));
    std::vector<const SentRequest*> marks;
    for (const SentRequest& request : m_requests) {
        if (request.majorOpcode == common::UpdateMessageUser) {
            marks.push_back(&request);
        }
    }
    ASSERT_EQ(marks.size(), 1U) << "the server holds it read: nothing is written again";
    EXPECT_EQ(codes(browser).front(), std::make_pair(int{common::OpenMessageReaderView}, int{Untagged}));
    EXPECT_EQ(m_requests.size(), 2U);
    const auto read = Parsed<zarv::data::UpdateMessageUserRequest>(*marks.front()).message();
    EXPECT_EQ(read.message_user_message_id(), Plans);
    EXPECT_EQ(read.message_user_user_id(), Mia);
    EXPECT_EQ(read.message_user_properties(), 0);
    EXPECT_FALSE(browser->mainPane()->findMessageItem(Plans)->font(2).bold());
    EXPECT_FALSE(other->mainPane()->findMessageItem(Plans)->font(2).bold());

    m_requests.clear();
    browser->editMessage(listed(PlansAnswer));
    EXPECT_EQ(codes(), (SentCodes{{common::OpenMessageReaderView, Untagged}})) << "a read message sends none";
    m_requests.clear();
    browser->editMessage(listed(Draft));
    EXPECT_EQ(codes(), (SentCodes{{common::OpenMessageEditorView, Untagged}}));
    chooseRoot(other);
    EXPECT_FALSE(other->mainPane()->findMessageItem(Plans)->font(2).bold()) << "the server stored it read";
}

TEST_F(MessageBrowserTest, ASecondClickWithinTheCacheIntervalOpensTheRenderedChain)
{
    MessageBrowserView* browser = openBrowser();
    // Long enough that no machine takes it between two clicks.
    browser->setChainCacheInterval(std::chrono::hours(1));
    chooseRoot(browser);
    m_requests.clear();

    clickMessage(browser, PlansAnswer);
    EXPECT_THAT(browser->chainReader()->toPlainText().toStdString(), HasSubstr("Tuesday it is."));
    EXPECT_THAT(browser->chainReader()->toPlainText().toStdString(), HasSubstr("Tuesday suits me."));
    EXPECT_TRUE(m_requests.empty());
    // A click on a permission row of the cached message neither renders nor opens.
    emit browser->mainPane()->itemClicked(browser->mainPane()->findMessageItem(PlansAnswer)->child(0), 0);
    EXPECT_TRUE(m_requests.empty());
    clickMessage(browser, PlansAnswer);
    ASSERT_EQ(codes(), (SentCodes{{common::OpenMessageReaderView, Untagged}}));
    const auto received = Parsed<zarv::data::OpenMessageRequest>(m_requests[0]).message();
    EXPECT_THAT(received.message_chain_cache(), HasSubstr("Tuesday it is."));
    EXPECT_FALSE(received.has_message_parent_chain_cache());

    m_requests.clear();
    clickMessage(browser, PlansReply);
    EXPECT_TRUE(m_requests.empty()) << "another message renders";
    clickMessage(browser, PlansReply);
    ASSERT_EQ(codes(), (SentCodes{{common::OpenMessageEditorView, Untagged}}));
    const auto own = Parsed<zarv::data::OpenMessageRequest>(m_requests[0]).message();
    EXPECT_THAT(own.message_parent_chain_cache(), HasSubstr("Shall we meet?"));
    EXPECT_THAT(own.message_parent_chain_cache(), ::testing::Not(HasSubstr("Tuesday suits me.")));

    // A chain rendered under a short interval is forgotten when it ends.
    browser->setChainCacheInterval(std::chrono::milliseconds(1));
    clickMessage(browser, PlansAnswer);
    m_requests.clear();
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !browser->cachedMessage().has_message_id(); }));
    browser->chainReader()->clear();
    clickMessage(browser, PlansReply);
    EXPECT_TRUE(m_requests.empty()) << "after the interval the chain renders again";
    EXPECT_THAT(browser->chainReader()->toPlainText().toStdString(), HasSubstr("Tuesday suits me."));
    EXPECT_EQ(enabledStates(browser), modeStates(MessageBrowserModes::MessagesSaved));
}

// A second click while the chain pane still shows a page in steps opens
// nothing in that hold: the message opens once, when the pane has the page
// whole, with the page the first click rendered.
TEST_F(MessageBrowserTest, ASecondClickWhileThePaneFillsOpensOnceItIsWhole)
{
    MessageBrowserView* browser = openBrowser();
    browser->setChainCacheInterval(std::chrono::hours(1));
    chooseRoot(browser);
    clickMessage(browser, PlansAnswer);
    HtmlParts longPage;
    longPage.appendPart(QStringLiteral("<p>Start</p>"));
    for (int table = 0; table < 40; ++table) {
        longPage.appendPart(QStringLiteral("<table><tr><td>%1</td></tr></table>").arg(QString(3000, QLatin1Char('x'))));
    }
    browser->chainReader()->showPage(longPage);
    ASSERT_TRUE(browser->chainReader()->pagePending());
    m_requests.clear();

    clickMessage(browser, PlansAnswer);
    EXPECT_TRUE(m_requests.empty()) << "opened before the pane's page was whole";
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !m_requests.empty(); }));
    ASSERT_EQ(codes(), (SentCodes{{common::OpenMessageReaderView, Untagged}}));
    const auto received = Parsed<zarv::data::OpenMessageRequest>(m_requests[0]).message();
    EXPECT_THAT(received.message_chain_cache(), HasSubstr("Tuesday it is."));
    QTest::qWait(50);
    EXPECT_EQ(m_requests.size(), 1u) << "opened more than once";
}

// A chain that the pane showed as its plain text goes to the reader as that
// plain text alone, which the reader shows at once: a page of its own would
// be built and proven again, for as long as the pane's proof took to give up.
TEST_F(MessageBrowserTest, ASecondClickOnAChainShownPlainHandsOnItsPlainText)
{
    MessageBrowserView* browser = openBrowser();
    // Refused at once: the subject is what the pane hands on, not the proof.
    ProofSeams::Give(*browser, testsupport::SeamsOfMode(PageProof::Mode::Refusing));
    browser->setChainCacheInterval(std::chrono::hours(1));
    chooseRoot(browser);
    clickMessage(browser, PlansAnswer);
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !browser->chainReader()->pagePending(); }));
    ASSERT_TRUE(browser->chainReader()->pageShownPlain());
    m_requests.clear();

    clickMessage(browser, PlansAnswer);
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !m_requests.empty(); }));
    ASSERT_EQ(codes(), (SentCodes{{common::OpenMessageReaderView, Untagged}}));
    const auto received = Parsed<zarv::data::OpenMessageRequest>(m_requests[0]).message();
    const std::optional<HtmlParts> page = HtmlParts::FromMarked(received.message_chain_cache());
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->joined(), QString()) << "the rich page that showed plain goes along";
    EXPECT_THAT(page->plainText().toStdString(), HasSubstr("Tuesday it is."));
}

// A chain that the pane showed plain only because no program could check it
// was given no verdict: the reader builds and proves its own page, and is
// not told that its formatting was too costly.
TEST_F(MessageBrowserTest, ASecondClickOnAChainNoProgramCheckedHandsNothingOn)
{
    MessageBrowserView* browser = openBrowser();
    ProofSeams missing;
    missing.childProgram = QStringLiteral("/nonexistent/quenlark-proof");
    ProofSeams::Give(*browser, missing);
    browser->setChainCacheInterval(std::chrono::hours(1));
    chooseRoot(browser);
    clickMessage(browser, PlansAnswer);
    const bool settled = testsupport::TurnUntil([&] { return !browser->chainReader()->pagePending(); });
    const bool unchecked = browser->chainReader()->pageShownPlainUnchecked();
    ASSERT_TRUE(settled);
    ASSERT_TRUE(unchecked);
    m_requests.clear();

    clickMessage(browser, PlansAnswer);
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !m_requests.empty(); }));
    ASSERT_EQ(codes(), (SentCodes{{common::OpenMessageReaderView, Untagged}}));
    const auto received = Parsed<zarv::data::OpenMessageRequest>(m_requests[0]).message();
    EXPECT_FALSE(received.has_message_chain_cache()) << "a page no program checked went along as a verdict";
}

// Removing one addressee of mia's message (as a message editor does) leaves
// the message listed; removing mia's own recipient row removes it.
TEST_F(MessageBrowserTest, RemovingAnotherAddresseeKeepsTheAuthorsMessage)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    AbstractViewWindow editor(nullptr);
    ASSERT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(&editor)));
    zarv::data::DeleteMessageUserRequest request;
    request.set_message_user_message_id(PlansReply);
    request.set_message_user_user_id(Omar);
    emit editor.deliverRequest(common::DeleteMessageUser, Untagged, request.SerializeAsString());
    EXPECT_NE(browser->mainPane()->findMessageItem(PlansReply), nullptr);

    request.set_message_user_message_id(PlansAnswer);
    request.set_message_user_user_id(Mia);
    emit editor.deliverRequest(common::DeleteMessageUser, Untagged, request.SerializeAsString());
    EXPECT_EQ(browser->mainPane()->findMessageItem(PlansAnswer), nullptr);
    EXPECT_TRUE(m_boxes.shown().empty());
}

TEST_F(MessageBrowserTest, ASaveThatFailsOnClosingKeepsTheWindowAndItsEdits)
{
    QPointer<MessageBrowserView> browser = openBrowser();
    chooseRoot(browser);
    clickMessage(browser, Draft);
    tick(browser, Draft, 3, true);
    m_session.stopServer();
    m_boxes.answer({QMessageBox::Yes, QMessageBox::Ok});
    EXPECT_FALSE(browser->close());
    ASSERT_EQ(m_boxes.shown().size(), 2u);
    EXPECT_EQ(m_boxes.shown()[1].over, browser.data());
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(browser->mainPane()->isMessageModified());
    // The server was gone before the message could be read again.
    EXPECT_EQ(browser->statusBar()->currentMessage(),
              QStringLiteral("The permissions of Draft were not saved. No reply from the server."));

    m_boxes.answer({QMessageBox::No});
    EXPECT_TRUE(browser->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browser.isNull());
}

// Another window saves the message whose ticks the user changed: the row
// takes the other fields and the permissions that the user did not touch,
// and keeps the ticks that the user changed; a save then sends both.
TEST_F(MessageBrowserTest, UnsavedTicksSurviveAnotherWindowsSave)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    clickMessage(browser, Draft);
    tick(browser, Draft, 3, true);  // Export to PDF file, bit 5

    AbstractViewWindow editor(nullptr);
    ASSERT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(&editor)));
    zarv::data::UpdateMessageRequest saved;
    *saved.mutable_message() = listed(Draft);
    saved.mutable_message()->set_message_subject("Draft, revised");
    saved.mutable_message()->mutable_message_security_descriptor()->set_permissions(1 | (1 << 8));
    emit editor.deliverRequest(common::UpdateMessage, Untagged, saved.SerializeAsString());

    const QTreeWidgetItem* row = browser->mainPane()->findMessageItem(Draft);
    EXPECT_EQ(subjectOf(browser, Draft), "Draft, revised");
    EXPECT_EQ(row->child(0)->child(3)->checkState(0), Qt::Checked) << "the user's tick stays";
    EXPECT_EQ(row->child(0)->child(6)->checkState(0), Qt::Checked) << "the other window's permission shows";
    EXPECT_EQ(MessageOf(row, recorditems::SavedMessageRole).message_security_descriptor().permissions(), 1 | (1 << 8));
    EXPECT_TRUE(browser->mainPane()->isMessageModified());
    EXPECT_EQ(enabledStates(browser), modeStates(MessageBrowserModes::MessageModified));

    m_requests.clear();
    browser->saveMessage();
    ASSERT_EQ(codes(), (SentCodes{{common::UpdateMessage, Untagged}}));
    const zarv::data::Message sent = Parsed<zarv::data::UpdateMessageRequest>(m_requests[0]).message();
    EXPECT_EQ(sent.message_subject(), "Draft, revised") << "not the row's stale copy";
    EXPECT_EQ(sent.message_security_descriptor().permissions(), 1 | (1 << 5) | (1 << 8));
    EXPECT_EQ(listed(Draft).message_security_descriptor().permissions(), 1 | (1 << 5) | (1 << 8));
    EXPECT_FALSE(browser->mainPane()->isMessageModified());
}

// A message that mia addressed to herself: the server lists it as her own and
// as received; her row stays her own.
TEST_F(MessageBrowserTest, AMessageToHerselfStaysHerOwnRow)
{
    zarv::data::InsertMessageRequest insert;
    zarv::data::Message* message = insert.mutable_message();
    *message = listed(Draft);
    message->clear_message_id();
    message->set_message_folder_id(Sent);
    message->set_message_subject("Note to self");
    zarv::data::Message* self = insert.add_message_user();
    self->set_message_user_user_id(Mia);
    self->set_message_user_field(zarv::data::Message::TO);
    self->set_message_user_message_folder_id(Inbox);
    MessageDispatcher dispatcher(common::InsertMessage, Untagged, insert.SerializeAsString());
    ASSERT_TRUE(dispatcher.dispatch());
    zarv::data::InsertMessageReply inserted;
    ASSERT_TRUE(inserted.ParseFromString(dispatcher.getReply()));
    const int note = inserted.message_id();

    MessageBrowserView* browser = openBrowser();
    MessageBrowserView* inbox = openBrowser();
    chooseRoot(browser);
    chooseRoot(inbox);
    chooseFolder(inbox, Inbox);
    const QTreeWidgetItem* row = browser->mainPane()->findMessageItem(note);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(MessageOf(row, recorditems::SavedMessageRole).message_user_is_recipient());
    EXPECT_TRUE(row->child(0)->child(3)->flags().testFlag(Qt::ItemIsEnabled));
    const zarv::data::Message received =
        MessageOf(inbox->mainPane()->findMessageItem(note), recorditems::SavedMessageRole);
    EXPECT_TRUE(received.message_user_is_recipient()) << "the Inbox lists only her copy as a recipient";

    // Its ticks save.
    m_requests.clear();
    clickMessage(browser, note);
    tick(browser, note, 3, true);
    browser->saveMessage();
    ASSERT_EQ(codes(browser), (SentCodes{{common::UpdateMessage, Untagged}}));
    EXPECT_EQ(listed(note).message_security_descriptor().permissions(), 1 | (1 << 5));

    // A second click opens the editor.
    m_requests.clear();
    clickMessage(browser, note);
    ASSERT_EQ(codes(), (SentCodes{{common::OpenMessageEditorView, Untagged}}));
    EXPECT_EQ(Parsed<zarv::data::OpenMessageRequest>(m_requests[0]).message().message_id(), note);

    // Removing her copy as a recipient leaves her own message listed.
    m_boxes.answer({QMessageBox::Ok});
    inbox->deleteMessage(received);
    EXPECT_EQ(inbox->mainPane()->findMessageItem(note), nullptr);
    EXPECT_NE(browser->mainPane()->findMessageItem(note), nullptr);
}

// The user answers Yes to "Save permissions?" before another folder, the
// root or Refresh loads, and the save fails: nothing loads, the list keeps
// its rows and ticks, the tree shows the folder the list shows, and the
// sender says why.
struct FailedSave
{
    const char* fault;
    const char* text;
};

class FailedSaveBeforeALoadTest : public MessageBrowserTest, public ::testing::WithParamInterface<FailedSave>
{
protected:
    FailedSaveBeforeALoadTest()
        : MessageBrowserTest({GetParam().fault})
    {}
};

TEST_P(FailedSaveBeforeALoadTest, KeepsTheListAndTheTicks)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    chooseFolder(browser, Sent);
    clickMessage(browser, PlansReply);
    tick(browser, PlansReply, 3, false);

    const struct
    {
        const char* name;
        std::function<void()> load;
    } loads[] = {
        {"another folder", [&] { chooseFolder(browser, Inbox); }},
        {"the root", [&] { chooseRoot(browser); }},
        {"Refresh", [&] { browser->viewRefresh(); }},
    };
    for (const auto& each : loads) {
        m_requests.clear();
        m_boxes.clear();
        m_boxes.answer({QMessageBox::Yes});
        each.load();
        ASSERT_EQ(m_boxes.shown().size(), 1u) << each.name;
        EXPECT_EQ(m_boxes.shown()[0].text, QStringLiteral("Save permissions?"));
        EXPECT_EQ(codes(), (SentCodes{{common::UpdateMessage, Untagged}})) << each.name << ": nothing loads";
        EXPECT_EQ(listedIds(browser), std::vector<int>{PlansReply}) << each.name;
        const QTreeWidgetItem* kept = browser->mainPane()->findMessageItem(PlansReply);
        ASSERT_NE(kept, nullptr) << each.name;
        EXPECT_EQ(kept->child(0)->child(3)->checkState(0), Qt::Unchecked) << each.name;
        EXPECT_TRUE(browser->mainPane()->isMessageModified()) << each.name;
        EXPECT_EQ(browser->mainPane()->messageFolderId(), Sent);
        const auto shown = MessageFolderOf(browser->sidePane()->currentItem());
        ASSERT_TRUE(shown.has_value()) << each.name;
        EXPECT_EQ(shown->message_folder_id(), Sent) << each.name;
        EXPECT_EQ(browser->statusBar()->currentMessage(), QString::fromUtf8(GetParam().text)) << each.name;
    }

    // No: the folder loads, and the edits go.
    m_boxes.answer({QMessageBox::No});
    chooseFolder(browser, Inbox);
    EXPECT_EQ(listedIds(browser), (std::vector<int>{Plans, PlansAnswer}));
    EXPECT_EQ(listed(PlansReply).message_security_descriptor().permissions(), 2041) << "nothing was stored";
}

INSTANTIATE_TEST_SUITE_P(RefusedOrUnanswered,
                         FailedSaveBeforeALoadTest,
                         ::testing::Values(FailedSave{"refuse-rc@61", "The permissions of RE: Plans were not saved. "
                                                                      "The server refused the request (code 0)."},
                                           FailedSave{"refuse-sqlc=42501@61",
                                                      "The permissions of RE: Plans were not saved. The server "
                                                      "refused the request (code 42501)."},
                                           FailedSave{"no-reply@61", "The permissions of RE: Plans may not have been "
                                                                     "saved. No reply from the server."}));

// A save on closing that the server refused, or did and whose reply it cut
// off: the window stays with its edits, and its box says which.
struct FailedSaveOnClosing
{
    const char* fault;
    const char* box;
};

class FailedSaveOnClosingTest : public MessageBrowserTest, public ::testing::WithParamInterface<FailedSaveOnClosing>
{
protected:
    FailedSaveOnClosingTest()
        : MessageBrowserTest({GetParam().fault})
    {}
};

TEST_P(FailedSaveOnClosingTest, TheBoxSaysWhetherTheServerMayHoldTheSave)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    clickMessage(browser, Draft);
    tick(browser, Draft, 3, true);
    m_boxes.answer({QMessageBox::Yes, QMessageBox::Ok});
    EXPECT_FALSE(browser->close());
    ASSERT_EQ(m_boxes.shown().size(), 2u);
    EXPECT_EQ(m_boxes.shown()[1].text, QString::fromUtf8(GetParam().box));
    EXPECT_TRUE(browser->mainPane()->isMessageModified());
    m_boxes.answer({QMessageBox::No});
}

INSTANTIATE_TEST_SUITE_P(RefusedOrCutOff,
                         FailedSaveOnClosingTest,
                         ::testing::Values(FailedSaveOnClosing{"refuse-sqlc=42501@61",
                                                               "The permissions could not be saved. The window "
                                                               "stays open with your changes."},
                                           FailedSaveOnClosing{"close-after-header-bytes=0@61",
                                                               "The permissions may not have been saved. "
                                                               "The window stays open with your changes."}));

TEST_F(MessageBrowserTest, AFailedRequestIsReportedByItsSenderAlone)
{
    MessageBrowserView* browser = openBrowser();
    MessageBrowserView* other = openBrowser();
    chooseRoot(browser);
    m_session.stopServer();
    AnswerInput(QStringLiteral("Lost"));
    browser->newMessageFolder(MiaRoot);
    EXPECT_EQ(browser->statusBar()->currentMessage(),
              QStringLiteral("The message folder Lost may not have been created. No reply from the server."));
    EXPECT_EQ(other->statusBar()->currentMessage(), QString());
    EXPECT_EQ(folderIds(browser), (std::vector<int>{Inbox, Sent, Empty})) << "rows change only on replies";
}

class RefusedFolderTest : public MessageBrowserTest
{
protected:
    RefusedFolderTest()
        : MessageBrowserTest({"refuse-codes=5,1@29"})
    {}
};

// What the status line says of a refused change stands until the next
// outcome: a loading that lists everything replaces it.
TEST_F(RefusedFolderTest, ALoadingThatListsEverythingReplacesTheLineOfAnEarlierFailure)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    AnswerInput(QStringLiteral("Lost"));
    browser->newMessageFolder(MiaRoot);
    EXPECT_EQ(browser->statusBar()->currentMessage(),
              QStringLiteral("The message folder Lost was not created. The server refused the request (code 5)."));
    chooseRoot(browser);
    EXPECT_EQ(browser->statusBar()->currentMessage(), QString());
}

TEST_F(MessageBrowserTest, ViewPermissionsShowsThePermissionRowsOfTheOwnMessagesLoaded)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    QAction* viewPermissions = action(browser, "View Permissions");
    viewPermissions->trigger();
    EXPECT_TRUE(browser->mainPane()->findMessageItem(Welcome)->isExpanded());
    chooseRoot(browser);
    for (const int own : {PlansReply, Draft}) {
        EXPECT_TRUE(browser->mainPane()->findMessageItem(own)->isExpanded()) << own;
    }
    for (const int received : {Plans, PlansAnswer, Welcome}) {
        EXPECT_FALSE(browser->mainPane()->findMessageItem(received)->isExpanded())
            << received << " arrives after the setting is applied";
    }
    viewPermissions->trigger();
    EXPECT_FALSE(browser->mainPane()->findMessageItem(Draft)->isExpanded());
}

TEST_F(MessageBrowserTest, TheManagerOpensABrowserPerRequest)
{
    AbstractViewWindow console(nullptr);
    ASSERT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(&console)));
    emit console.deliverRequest(common::OpenMessageBrowserView);
    emit console.deliverRequest(common::OpenMessageBrowserView);
    int browsers = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        browsers += qobject_cast<MessageBrowserView*>(widget) && widget->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(browsers, 2);
}

// The chosen messages outlive the dialog's list while each of them opens.
TEST_F(MessageBrowserTest, EveryMessageChosenInTheSearchOpens)
{
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    chooseFolder(browser, Inbox);
    m_requests.clear();
    testsupport::WhenModal<MessageSearchDialog>([](MessageSearchDialog* dialog) {
        QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
        buttons->button(QDialogButtonBox::Apply)->click();
        dialog->findChild<QTableWidget*>()->selectAll();
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    action(browser, "Search Messages...")->trigger();
    std::vector<int> opened;
    for (const SentRequest& sent : m_requests) {
        if (sent.majorOpcode == common::OpenMessageReaderView) {
            opened.push_back(Parsed<zarv::data::OpenMessageRequest>(sent).message().message_id());
        }
    }
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<int>{Plans, PlansAnswer}));
}

// Text that other users wrote holds markup (fixture messagemarkup.textproto):
// the boxes show it as typed, live in no link or picture, and the chain shows
// the message whose body ends in an unclosed comment and, after it, the message
// it answers.
class MessageMarkupTest : public MessageBrowserWindowTest
{
protected:
    MessageMarkupTest()
        : MessageBrowserWindowTest({}, "messagemarkup.textproto")
    {}

    static constexpr int Earlier = 14601;
    static constexpr int Agenda = 14602;
    static constexpr int Mine = 14603;
};

TEST_F(MessageMarkupTest, OtherUsersTextShowsAsTypedInTheBoxesAndTheChain)
{
    const QString subject = QStringLiteral(
        "<a href=\"https://example.org/click\">Click</a> <img src=\"https://example.org/x.png\"> Agenda");
    MessageBrowserView* browser = openBrowser();
    chooseRoot(browser);
    ASSERT_EQ(listedIds(browser), (std::vector<int>{Earlier, Agenda, Mine}));
    EXPECT_EQ(browser->mainPane()->findMessageItem(Agenda)->text(2), subject);

    clickMessage(browser, Agenda);
    const QString chain = browser->chainReader()->toPlainText();
    EXPECT_TRUE(chain.contains(QStringLiteral("Subject: ") + subject)) << chain.toStdString();
    EXPECT_TRUE(chain.contains(QStringLiteral("Before the comment."))) << chain.toStdString();
    EXPECT_TRUE(chain.contains(QStringLiteral("Earlier words."))) << "the block after the comment";

    m_boxes.answer({QMessageBox::Cancel});
    browser->deleteMessage(listed(Agenda));
    ASSERT_EQ(m_boxes.shown().size(), 1u);
    EXPECT_EQ(m_boxes.shown()[0].shownInformativeText, subject);
    EXPECT_FALSE(m_boxes.shown()[0].live);

    // Save All lists the subjects of the modified messages, one a line.
    m_boxes.clear();
    QTreeWidgetItem* permission = browser->mainPane()->findMessageItem(Mine)->child(0)->child(1);
    permission->setCheckState(0, Qt::Unchecked);
    emit browser->mainPane()->itemClicked(permission, 0);
    m_boxes.answer({QMessageBox::No});
    chooseRoot(browser);
    ASSERT_EQ(m_boxes.shown().size(), 1u);
    EXPECT_EQ(m_boxes.shown()[0].shownInformativeText,
              QStringLiteral("<b>Bold</b> & <a href=\"https://example.org/mine\">mine</a>"));
    EXPECT_FALSE(m_boxes.shown()[0].live);
}

}  // namespace
}  // namespace messagebrowsertest
