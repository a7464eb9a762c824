// The message windows against a test server that stops answering part way:
// every action that makes several exchanges (opening an editor or a reader,
// the editor's key check, a browser's loading, a new message, Save All, the
// addressees and attachments of an editor, the Open of several search
// results, the mark-read of every open browser, a click that previews a
// row, a reader's filter box) ends by one deadline, asks nothing after it
// and says so. The deadlines are counted by the transport
// (testsupport::ExchangeEndings), never timed.

#include "library/common/codes.h"
#include "library/gui/dialogs/createmessagedialog.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "library/gui/richtext/textreader.h"
#include "library/gui/search/messagesearchdialog.h"
#include "library/network/messagedispatcher.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/messages/browser/messagebrowsermanager.h"
#include "product/client/view/messages/browser/messagebrowsersidepanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowserview.h"
#include "product/client/view/messages/editor/messageeditormanager.h"
#include "product/client/view/messages/editor/messageeditorview.h"
#include "product/client/view/messages/reader/messagereadermanager.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/clientsession.h"
#include "tests/support/exchangeendings.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/windowactions.h"

#include "document3.pb.h"
#include "message3.pb.h"
#include "openmessagerequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "user3.pb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QString>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Ending = MessageDispatcher::Ending;
using testsupport::ExchangeEnding;

// A short deadline: the tests count it, so only their running time depends
// on it.
constexpr std::chrono::milliseconds Deadline(1500);

// una's own messages (fixtures/messageeditor.textproto, session 34).
constexpr int Una = 34001;
// Answers Question and holds the attachments Notes and Plan.
constexpr int Draft = 34502;
// ida's received message (fixtures/messagereader.textproto, session 17),
// with its chain and three attachments.
constexpr int Ida = 17001;
constexpr int Third = 17503;

zarv::data::User User(int id, int messageFolderId)
{
    zarv::data::User user;
    user.set_user_id(id);
    user.set_user_first_name("Test");
    user.set_user_last_name("User");
    user.set_user_message_folder_id(messageFolderId);
    return user;
}

// The messages of one listing request, as the server answers it.
template <typename Reply, typename Request>
google::protobuf::RepeatedPtrField<zarv::data::Message> Listing(common::Opcode majorOpcode, const Request& request)
{
    MessageDispatcher dispatcher(majorOpcode, common::Untagged, request.SerializeAsString());
    Reply reply;
    EXPECT_TRUE(dispatcher.dispatch() && reply.ParseFromString(dispatcher.getReply()));
    return reply.message();
}

// A message as the server lists it to its user: own messages through
// SelectMessage, received ones through SelectMessageUser.
zarv::data::Message Listed(int userId, int messageId, bool received)
{
    zarv::data::SelectMessageUserRequest receivedRequest;
    receivedRequest.set_message_user_user_id(userId);
    zarv::data::SelectMessageRequest ownRequest;
    ownRequest.set_message_user_id(userId);
    const auto messages = received
                              ? Listing<zarv::data::SelectMessageUserReply>(common::SelectMessageUser, receivedRequest)
                              : Listing<zarv::data::SelectMessageReply>(common::SelectMessage, ownRequest);
    for (const zarv::data::Message& message : messages) {
        if (message.message_id() == messageId) {
            return message;
        }
    }
    ADD_FAILURE() << "user " << userId << " has no message " << messageId;
    return zarv::data::Message();
}

template <typename Window>
std::vector<Window*> OpenWindows()
{
    std::vector<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) {
            found.push_back(window);
        }
    }
    return found;
}

// The windows of one fixture user, on a bus with both message managers.
class MessageDeadlineTest : public ::testing::Test
{
protected:
    MessageDeadlineTest(const std::string& fixture,
                        int sessionId,
                        const zarv::data::User& user,
                        const std::vector<std::string>& faults)
        : m_session(fixture, faults)
    {
        testsupport::PrepareClient();
        m_session.openSession(sessionId).setUser(user).setWait(Deadline);
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<MessageBrowserManager>,
                         &ApplicationComponent::CreateViewManager<MessageEditorManager>,
                         &ApplicationComponent::CreateViewManager<MessageReaderManager>});
        m_browser = new AbstractViewWindow(nullptr);
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(m_browser));
    }

    ~MessageDeadlineTest() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (dynamic_cast<AbstractViewWindow*>(widget)) {
                widget->deleteLater();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_tree.reset();
    }

    // Opens the message as a browser does.
    void open(const zarv::data::Message& message, common::Opcode view)
    {
        zarv::data::OpenMessageRequest request;
        *request.mutable_message() = message;
        emit m_browser->deliverRequest(view, common::Untagged, request.SerializeAsString());
    }

public:
    MessageBrowserView* openBrowser()
    {
        emit m_browser->deliverRequest(common::OpenMessageBrowserView, common::Untagged, std::string());
        const auto browsers = OpenWindows<MessageBrowserView>();
        EXPECT_EQ(browsers.size(), 1u);
        m_window = browsers.empty() ? nullptr : browsers.front();
        EXPECT_TRUE(m_window == nullptr || testsupport::PagesIn(*m_window));
        return static_cast<MessageBrowserView*>(m_window);
    }

    // The reader of a message that the user received, opened as a browser
    // opens it.
    MessageReaderView* openReaderOf(int userId, int messageId)
    {
        open(Listed(userId, messageId, true), common::OpenMessageReaderView);
        const auto readers = OpenWindows<MessageReaderView>();
        EXPECT_EQ(readers.size(), 1u);
        m_window = readers.empty() ? nullptr : readers.front();
        EXPECT_TRUE(m_window == nullptr || testsupport::PagesIn(*m_window));
        return static_cast<MessageReaderView*>(m_window);
    }

    // Clicks the message's row once, as the user does to preview it.
    static void clickRow(MessageBrowserView* browser, int messageId)
    {
        QTreeWidgetItem* row = browser->mainPane()->findMessageItem(messageId);
        ASSERT_NE(row, nullptr) << messageId;
        emit static_cast<QTreeWidget*>(browser->mainPane())->itemClicked(row, 0);
    }

protected:
    // One deadline passed, in an exchange of `majorOpcode`, and nothing was
    // asked after it.
    void expectOneDeadline(common::Opcode majorOpcode) const
    {
        EXPECT_EQ(m_endings.deadlinesPassed(), 1u);
        ASSERT_FALSE(m_endings.all().empty());
        EXPECT_EQ(m_endings.all().back(), (ExchangeEnding{majorOpcode, Ending::PastDeadline}));
    }

    testsupport::TestSession m_session;
    std::unique_ptr<ApplicationComponent> m_tree;
    AbstractViewWindow* m_browser = nullptr;
    testsupport::ExchangeEndings m_endings;
    // The window that the test acts in.
    AbstractViewWindow* m_window = nullptr;
};

// Opening a window whose lookups meet a server that stops answering at one
// of them: those before it are answered, it runs into the deadline, and
// none after it is asked. The window opens and says so on its status bar.
struct StoppedOpening
{
    const char* name;
    const char* fixture;
    int sessionId;
    int userId;
    int messageId;
    bool received;
    // hang-after=N@M answers the N requests of major M that come first
    // (the test's own listing among them), then hangs.
    std::string fault;
    common::Opcode stoppedAt;
    // What the window says at the end of its opening: every lookup not
    // done, each once, in the order they were asked, and why.
    const char* told;
};

void PrintTo(const StoppedOpening& opening, std::ostream* out)
{
    *out << opening.name;
}

// The attachments are looked up last, so each opening says that they were
// not listed; one that stopped at the addressees names them first.
constexpr const char* EditorAttachmentsNotListed =
    "The attachments of RE: Question were not listed. No reply from the server.";
constexpr const char* EditorNothingListed =
    "The addressees of RE: Question were not read. No reply from the server. The attachments of RE: Question were "
    "not listed. No reply from the server.";
constexpr const char* ReaderAttachmentsNotListed =
    "The attachments of RE: RE: Start were not listed. No reply from the server.";
constexpr const char* ReaderNothingListed =
    "The addressees of RE: RE: Start were not read. No reply from the server. The attachments of RE: RE: Start were "
    "not listed. No reply from the server.";

class StoppedOpeningTest : public MessageDeadlineTest, public ::testing::WithParamInterface<StoppedOpening>
{
protected:
    StoppedOpeningTest()
        : MessageDeadlineTest(GetParam().fixture, GetParam().sessionId, User(GetParam().userId, 0), {GetParam().fault})
    {}
};

TEST_P(StoppedOpeningTest, EndsWithinOneDeadline)
{
    const StoppedOpening& opening = GetParam();
    const zarv::data::Message message = Listed(opening.userId, opening.messageId, opening.received);
    m_endings.clear();

    AbstractViewWindow* window = nullptr;
    if (opening.received) {
        open(message, common::OpenMessageReaderView);
        const auto readers = OpenWindows<MessageReaderView>();
        ASSERT_EQ(readers.size(), 1u);
        window = readers.front();
    } else {
        open(message, common::OpenMessageEditorView);
        const auto editors = OpenWindows<MessageEditorView>();
        ASSERT_EQ(editors.size(), 1u);
        window = editors.front();
    }

    expectOneDeadline(opening.stoppedAt);
    EXPECT_EQ(window->statusBar()->currentMessage(), QString::fromUtf8(opening.told));
}

INSTANTIATE_TEST_SUITE_P(MessageWindows,
                         StoppedOpeningTest,
                         ::testing::Values(
                             // The editor's first lookup, of the addressees.
                             StoppedOpening{"EditorAtItsAddressees", "messageeditor.textproto", 34, Una, Draft, false,
                                            "hang-after=0@47", common::SelectMessageUser, EditorNothingListed},
                             // Its addressees are answered; the attachments are not, and the
                             // chain is not asked for.
                             StoppedOpening{"EditorAtItsAttachments", "messageeditor.textproto", 34, Una, Draft, false,
                                            "hang@44", common::SelectMessageDocument, EditorAttachmentsNotListed},
                             // The reader's first addressee lookup after the test's own listing.
                             StoppedOpening{"ReaderAtItsAddressees", "messagereader.textproto", 17, Ida, Third, true,
                                            "hang-after=1@47", common::SelectMessageUser, ReaderNothingListed},
                             // The reader's chain; its attachments are not asked for.
                             StoppedOpening{"ReaderAtItsChain", "messagereader.textproto", 17, Ida, Third, true,
                                            "hang@46", common::SelectMessage, ReaderAttachmentsNotListed}),
                         [](const ::testing::TestParamInfo<StoppedOpening>& info) { return info.param.name; });

// The key check of an editor with two attachments against a server that
// stops answering at the first attachment's keys: the second attachment is
// not looked up, and both are reported as not checked, once.
class StoppedKeyCheckTest : public MessageDeadlineTest
{
protected:
    StoppedKeyCheckTest()
        : MessageDeadlineTest("messageeditor.textproto", 34, User(Una, 0), {"hang@36"})
    {}
};

TEST_F(StoppedKeyCheckTest, EndsWithinOneDeadlineAndSaysSoOnce)
{
    open(Listed(Una, Draft, false), common::OpenMessageEditorView);
    const auto editors = OpenWindows<MessageEditorView>();
    ASSERT_EQ(editors.size(), 1u);
    m_endings.clear();

    testsupport::MessageBoxes boxes;
    editors.front()->findChild<QAction*>(QStringLiteral("VerifyDocumentKeys"))->trigger();

    EXPECT_EQ(m_endings.all(), (std::vector<ExchangeEnding>{{common::SelectMessageUser, Ending::Replied},
                                                            {common::SelectDocumentKey, Ending::PastDeadline}}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("Notes, Plan"))) << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(boxes.shown()[0].informativeText, QStringLiteral("No reply from the server."));
}

// mia's messages (fixtures/messagebrowser.textproto, session 14): her root
// folder holds her draft 14504 and, in Sent, her 14502, both to be listed
// with their To addressees.
constexpr int Mia = 14001;
constexpr int MiaRoot = 14100;
constexpr int MiaReply = 14502;
constexpr int MiaDraft = 14504;
// Her Inbox, with noah's unread 14501 and his read 14503.
constexpr int MiaInbox = 14101;
constexpr int MiaUnread = 14501;
// una's message without attachments, and two of her documents.
constexpr int Fresh = 34503;
constexpr int Notes = 34601;
constexpr int Plan = 34602;

zarv::data::User Person(int id, const char* first, const char* last, int messageFolderId)
{
    zarv::data::User user;
    user.set_user_id(id);
    user.set_user_first_name(first);
    user.set_user_last_name(last);
    user.set_user_message_folder_id(messageFolderId);
    return user;
}

zarv::data::Document Attachable(int id, const char* name)
{
    zarv::data::Document document;
    document.set_document_id(id);
    document.set_document_name(name);
    return document;
}

class StoppedActionTest;
class FailedMessageReadTest;

// One user action of the message windows that makes several exchanges,
// against a server that stops answering at one of them.
struct StoppedAction
{
    const char* name;
    const char* fixture;
    int sessionId;
    int userId;
    int messageFolderId;
    std::string fault;
    common::Opcode stoppedAt;
    // Prepares the windows, clears the endings, then runs the action.
    void (*act)(StoppedActionTest& test);
    // What the window that the action ran in says at its end.
    const char* told;
};

void PrintTo(const StoppedAction& action, std::ostream* out)
{
    *out << action.name;
}

class StoppedActionTest : public MessageDeadlineTest, public ::testing::WithParamInterface<StoppedAction>
{
public:
    StoppedActionTest()
        : MessageDeadlineTest(GetParam().fixture,
                              GetParam().sessionId,
                              User(GetParam().userId, GetParam().messageFolderId),
                              {GetParam().fault})
    {}

    MessageEditorView* openEditor(int messageId)
    {
        open(Listed(GetParam().userId, messageId, false), common::OpenMessageEditorView);
        const auto editors = OpenWindows<MessageEditorView>();
        EXPECT_EQ(editors.size(), 1u);
        m_window = editors.empty() ? nullptr : editors.front();
        EXPECT_TRUE(m_window == nullptr || testsupport::PagesIn(*m_window));
        return static_cast<MessageEditorView*>(m_window);
    }

    // Ticks the permission row of the bit's index in the message's row, as a
    // click on it does.
    static void tick(MessageBrowserView* browser, int messageId, int index)
    {
        QTreeWidgetItem* row = browser->mainPane()->findMessageItem(messageId);
        ASSERT_NE(row, nullptr) << messageId;
        QTreeWidgetItem* permission = row->child(0)->child(index);
        permission->setCheckState(0, permission->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        browser->mainPane()->updateMessageItem(permission, 0);
    }

    MessageReaderView* openReader(int messageId) { return openReaderOf(GetParam().userId, messageId); }

    void startAction() { m_endings.clear(); }

    // A browser beside the one the action runs in.
    void openAnotherBrowser()
    {
        emit m_browser->deliverRequest(common::OpenMessageBrowserView, common::Untagged, std::string());
    }

    // Lists the folder in the browser, as a click on its row does.
    static void chooseFolder(MessageBrowserView* browser, int messageFolderId)
    {
        QTreeWidgetItem* root = browser->sidePane()->rootItem();
        for (int index = 0; index < root->childCount(); ++index) {
            QTreeWidgetItem* item = root->child(index);
            if (MessageFolderOf(item)->message_folder_id() == messageFolderId) {
                browser->sidePane()->setCurrentItem(item);
                emit static_cast<QTreeWidget*>(browser->sidePane())->itemClicked(item, 0);
                return;
            }
        }
        ADD_FAILURE() << "no folder " << messageFolderId;
    }

    testsupport::MessageBoxes m_boxes;
};

TEST_P(StoppedActionTest, EndsWithinOneDeadlineAndSaysOnceWhatWasNotDone)
{
    const StoppedAction& action = GetParam();
    action.act(*this);

    EXPECT_EQ(m_endings.deadlinesPassed(), 1u);
    ASSERT_FALSE(m_endings.all().empty());
    EXPECT_EQ(m_endings.all().back(), (ExchangeEnding{action.stoppedAt, Ending::PastDeadline}));
    ASSERT_NE(m_window, nullptr);
    EXPECT_EQ(m_window->statusBar()->currentMessage(), QString::fromUtf8(action.told));
}

INSTANTIATE_TEST_SUITE_P(
    MessageWindows,
    StoppedActionTest,
    ::testing::Values(
        // The folders are not answered; the two listings of messages are not
        // asked for.
        StoppedAction{"BrowserRootAtItsFolders", "messagebrowser.textproto", 14, Mia, MiaRoot, "hang@45",
                      common::SelectMessageFolder,
                      [](StoppedActionTest& test) {
                          MessageBrowserView* browser = test.openBrowser();
                          test.startAction();
                          browser->messagesSelected();
                      },
                      "The message folders were not listed. Your messages were not listed. The messages you "
                      "received were not listed. No reply from the server."},
        // The folders and her messages are answered; the To addressees of her
        // first row are not, those of the second and her received messages
        // are not asked for.
        StoppedAction{"BrowserRootAtItsRowsAddressees", "messagebrowser.textproto", 14, Mia, MiaRoot, "hang-after=2",
                      common::SelectMessageUser,
                      [](StoppedActionTest& test) {
                          MessageBrowserView* browser = test.openBrowser();
                          test.startAction();
                          browser->messagesSelected();
                      },
                      "The messages you received were not listed. The To addressees of RE: Plans, Draft were not "
                      "listed. No reply from the server."},
        // The new message is made; the To addressees of its row are not
        // answered, and the editor that its reply opens asks nothing.
        StoppedAction{"CreateMessage", "messagebrowser.textproto", 14, Mia, MiaRoot, "hang@47",
                      common::SelectMessageUser,
                      [](StoppedActionTest& test) {
                          MessageBrowserView* browser = test.openBrowser();
                          browser->mainPane()->resetPane(MiaRoot);
                          testsupport::WhenModal<CreateMessageDialog>([](CreateMessageDialog* dialog) {
                              dialog->messageSubjectTextEdited(QStringLiteral("Agenda"));
                              dialog->accept();
                          });
                          test.startAction();
                          browser->newMessage(MiaRoot);
                      },
                      "The To addressees of Agenda were not listed. No reply from the server."},
        // Two messages' ticks saved: the first save is not answered, the
        // second not sent.
        StoppedAction{"BrowserSaveAll", "messagebrowser.textproto", 14, Mia, MiaRoot, "hang@61", common::UpdateMessage,
                      [](StoppedActionTest& test) {
                          MessageBrowserView* browser = test.openBrowser();
                          browser->messagesSelected();
                          StoppedActionTest::tick(browser, MiaReply, 1);
                          StoppedActionTest::tick(browser, MiaDraft, 1);
                          test.m_boxes.answer({QMessageBox::Yes});
                          test.startAction();
                          browser->saveAllMessages();
                      },
                      "The permissions of Draft may not have been saved. No reply from the server. The "
                      "permissions of RE: Plans were not saved. No reply from the server."},
        // Two addressees added: the first is not answered, the second not
        // sent, and the field is not read again.
        StoppedAction{"EditorAddressees", "messageeditor.textproto", 34, Una, 0, "hang@31", common::InsertMessageUser,
                      [](StoppedActionTest& test) {
                          MessageEditorView* editor = test.openEditor(Fresh);
                          testsupport::WhenModal<SelectUsersDialog>([](SelectUsersDialog* dialog) {
                              dialog->addUser(Person(34003, "Wes", "West", 34300));
                              dialog->addUser(Person(34004, "Xan", "Xu", 34400));
                              dialog->accept();
                          });
                          test.startAction();
                          editor->findChild<QPushButton*>(QStringLiteral("To"))->click();
                      },
                      "West, Wes may not have been added to the message. No reply from the server. Xu, Xan was "
                      "not added to the message. No reply from the server."},
        // Two documents attached: the first is not answered, the second not
        // sent, and the list is not read again.
        StoppedAction{"EditorAttachments", "messageeditor.textproto", 34, Una, 0, "hang@28",
                      common::InsertMessageDocument,
                      [](StoppedActionTest& test) {
                          MessageEditorView* editor = test.openEditor(Fresh);
                          testsupport::WhenModal<SelectDocumentsDialog>([](SelectDocumentsDialog* dialog) {
                              dialog->addDocument(Attachable(Notes, "Notes"));
                              dialog->addDocument(Attachable(Plan, "Plan"));
                              dialog->accept();
                          });
                          test.startAction();
                          testsupport::WindowAction(*editor, "AttachDocument")->trigger();
                      },
                      "Notes may not have been attached. No reply from the server. Plan was not attached. No reply "
                      "from the server."},
        // Both messages of her Inbox found and opened: the read of the first
        // is not answered, that of the second not sent, and both are named.
        StoppedAction{"SearchMessagesOpenOfSeveral", "messagebrowser.textproto", 14, Mia, MiaRoot, "hang-after=3@46",
                      common::SelectMessage,
                      [](StoppedActionTest& test) {
                          MessageBrowserView* browser = test.openBrowser();
                          browser->messagesSelected();
                          StoppedActionTest::chooseFolder(browser, MiaInbox);
                          testsupport::WhenModal<MessageSearchDialog>([](MessageSearchDialog* dialog) {
                              QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
                              buttons->button(QDialogButtonBox::Apply)->click();
                              dialog->findChild<QTableWidget*>()->selectAll();
                              buttons->button(QDialogButtonBox::Ok)->click();
                          });
                          test.startAction();
                          testsupport::WindowAction(*browser, "SearchMessages")->trigger();
                      },
                      "The message Plans was not opened. No reply from the server. The message RE: RE: Plans was "
                      "not opened. No reply from the server."},
        // A click on a row previews the message as the server holds it: its
        // read is not answered, and its chain is not asked for.
        StoppedAction{"BrowserRowClick", "messagebrowser.textproto", 14, Mia, MiaRoot, "hang-after=1@46",
                      common::SelectMessage,
                      [](StoppedActionTest& test) {
                          MessageBrowserView* browser = test.openBrowser();
                          browser->messagesSelected();
                          test.startAction();
                          StoppedActionTest::clickRow(browser, MiaReply);
                      },
                      "No reply from the server."},
        // A filter box shows the chain again as the server holds it: the
        // message's read is not answered, and the chain is not asked for.
        StoppedAction{"ReaderFilterBox", "messagereader.textproto", 17, Ida, 0, "hang-after=2@46",
                      common::SelectMessage,
                      [](StoppedActionTest& test) {
                          MessageReaderView* reader = test.openReader(Third);
                          test.startAction();
                          reader->findChild<QCheckBox*>(QStringLiteral("filterPrinted"))->setChecked(true);
                      },
                      "No reply from the server."},
        // An unread message opened with two browsers open: both browsers'
        // mark-read join the opening's deadline. The first is not answered,
        // the second not sent.
        StoppedAction{"UnreadMessageWithTwoBrowsers", "messagebrowser.textproto", 14, Mia, MiaRoot, "hang@62",
                      common::UpdateMessageUser,
                      [](StoppedActionTest& test) {
                          MessageBrowserView* browser = test.openBrowser();
                          test.openAnotherBrowser();
                          const zarv::data::Message unread = Listed(Mia, MiaUnread, true);
                          test.startAction();
                          browser->editMessage(unread);
                      },
                      "The message Plans may not have been marked read. No reply from the server."}),
    [](const ::testing::TestParamInfo<StoppedAction>& info) { return info.param.name; });

// A window that shows a message with its chain reads the message first, then
// its chain. When the message's read fails, however it fails, the chain is
// not read: the pane shows no chain without the message, and the window says
// why with the shared failure line, which stands in place of an earlier one
// (nothing later in the same action takes it away).
struct FailedMessageRead
{
    const char* name;
    const char* fixture;
    int sessionId;
    int userId;
    int messageFolderId;
    // Fails the message's read, the N-th SelectMessage of the test
    // ("…@46#N"), and answers every other.
    std::string fault;
    // Opens the window, then, once the test has counted the requests so
    // far, reads the message and its chain again.
    void (*act)(FailedMessageReadTest& test);
    const char* told;
};

void PrintTo(const FailedMessageRead& read, std::ostream* out)
{
    *out << read.name;
}

class FailedMessageReadTest : public MessageDeadlineTest, public ::testing::WithParamInterface<FailedMessageRead>
{
public:
    FailedMessageReadTest()
        : MessageDeadlineTest(GetParam().fixture,
                              GetParam().sessionId,
                              User(GetParam().userId, GetParam().messageFolderId),
                              {GetParam().fault})
    {}

    // The window shows a line from an earlier action, and the server's
    // requests are counted from here.
    void startAction()
    {
        ASSERT_NE(m_window, nullptr);
        m_window->showFailureLine(QString(), QStringLiteral("An earlier line."));
        m_receivedBefore = m_session.server().receivedRequests().size();
    }

    // The chain requests that reached the server since startAction().
    int chainReadsSinceStart() const
    {
        int count = 0;
        const auto received = m_session.server().receivedRequests();
        for (std::size_t index = m_receivedBefore; index < received.size(); ++index) {
            zarv::data::SelectMessageRequest request;
            if (received[index].majorOpcode == common::SelectMessage && request.ParseFromString(received[index].payload)
                && request.has_message_chain_id()) {
                ++count;
            }
        }
        return count;
    }

private:
    std::size_t m_receivedBefore = 0;
};

// The line that a chain pane shows when part of the conversation could not
// be loaded.
const QString ChainNotLoadedText = QStringLiteral("Part of this conversation could not be loaded.");

TEST_P(FailedMessageReadTest, TheChainIsNotReadAndTheFailureIsSaid)
{
    const FailedMessageRead& read = GetParam();
    read.act(*this);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_NE(m_window, nullptr);
    EXPECT_EQ(chainReadsSinceStart(), 0) << "the chain was read after the message's read failed";
    EXPECT_EQ(m_window->statusBar()->currentMessage(), QString::fromUtf8(read.told));
    EXPECT_EQ(m_window->findChild<TextReader*>()->toPlainText(), ChainNotLoadedText);
}

void PreviewMessage(FailedMessageReadTest& test)
{
    MessageBrowserView* browser = test.openBrowser();
    browser->messagesSelected();
    test.startAction();
    FailedMessageReadTest::clickRow(browser, MiaReply);
}

void TickFilterBox(FailedMessageReadTest& test)
{
    MessageReaderView* reader = test.openReaderOf(Ida, Third);
    test.startAction();
    reader->findChild<QCheckBox*>(QStringLiteral("filterPrinted"))->setChecked(true);
}

// The browser lists her messages with the first SelectMessage, and reads the
// clicked one with the second; the reader reads the message and its chain as
// it opens, and the message again with the third.
INSTANTIATE_TEST_SUITE_P(
    MessageWindows,
    FailedMessageReadTest,
    ::testing::Values(FailedMessageRead{"BrowserRowClickRefused", "messagebrowser.textproto", 14, Mia, MiaRoot,
                                        "refuse-codes=4,1@46#2", PreviewMessage,
                                        "The server refused the request (code 4)."},
                      FailedMessageRead{"BrowserRowClickCutOff", "messagebrowser.textproto", 14, Mia, MiaRoot,
                                        "close-mid-code@46#2", PreviewMessage, "No reply from the server."},
                      FailedMessageRead{"BrowserRowClickUnanswered", "messagebrowser.textproto", 14, Mia, MiaRoot,
                                        "hang@46#2", PreviewMessage, "No reply from the server."},
                      FailedMessageRead{"ReaderFilterBoxRefused", "messagereader.textproto", 17, Ida, 0,
                                        "refuse-codes=4,1@46#3", TickFilterBox,
                                        "The server refused the request (code 4)."},
                      FailedMessageRead{"ReaderFilterBoxCutOff", "messagereader.textproto", 17, Ida, 0,
                                        "close-mid-code@46#3", TickFilterBox, "No reply from the server."},
                      FailedMessageRead{"ReaderFilterBoxUnanswered", "messagereader.textproto", 17, Ida, 0, "hang@46#3",
                                        TickFilterBox, "No reply from the server."}),
    [](const ::testing::TestParamInfo<FailedMessageRead>& info) { return info.param.name; });

}  // namespace
