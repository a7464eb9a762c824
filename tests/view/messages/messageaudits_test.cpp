// Every audited road of the message browser and the message editor, against
// the test server, accepted and refused: each writes exactly one audit line
// of its kind, whose outcome is the reply's, except a refused new message,
// whose reply names no new message to audit.

#include "library/common/codes.h"
#include "library/gui/dialogs/createmessagedialog.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "library/gui/pickers/selectuserswidget.h"
#include "library/network/messagedispatcher.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/messages/browser/messagebrowsermanager.h"
#include "product/client/view/messages/browser/messagebrowserview.h"
#include "product/client/view/messages/editor/messageeditormanager.h"
#include "product/client/view/messages/editor/messageeditorview.h"
#include "tests/support/clientsession.h"
#include "tests/support/keywizardsstandin.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/trustedwindows.h"
#include "tests/support/windowactions.h"

#include "document3.pb.h"
#include "message3.pb.h"
#include "openmessagerequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "user3.pb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTreeWidgetItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A namespace of its own: the names here are the fixtures' own, and the
// test program's other files name the same people.
namespace messageauditstest {

// mia (fixtures/messagebrowser.textproto, session 14): her draft 14504 in
// her root folder, omar's 14505 to her, her Inbox.
constexpr int Mia = 14001;
// Mia's message folder, which is set on her user record and is also where the new message is
// created.
constexpr int MiaRoot = 14100;
constexpr int Inbox = 14101;
// Her own message and the received one below lead the same deleteMessage() call to different
// requests: DeleteMessage for this one, DeleteMessageUser for Welcome.
constexpr int MiaDraft = 14504;
constexpr int Welcome = 14505;
// una (fixtures/messageeditor.textproto, session 34): her Draft to Vic,
// with Notes and Plan attached, and Fresh, without either.
constexpr int Una = 34001;
constexpr int Vic = 34002;
constexpr int Draft = 34502;
constexpr int Fresh = 34503;
// A document that is not attached to Draft, so attaching it is a real insert.
constexpr int Spare = 34603;

// Every severity audited, no details.
constexpr int EverySeverity = 0x7FE;

// Fills in just the id, the names and the message folder. That is enough for a person handed to
// the addressee dialog; Audited() adds the rest for the user who is logged on.
zarv::data::User Person(int id, const char* first, const char* last, int messageFolderId)
{
    zarv::data::User user;
    user.set_user_id(id);
    user.set_user_first_name(first);
    user.set_user_last_name(last);
    user.set_user_message_folder_id(messageFolderId);
    return user;
}

// A person with her home folder, every severity of whose operations is audited.
zarv::data::User Audited(int id, const char* first, const char* last, int messageFolderId)
{
    zarv::data::User user = Person(id, first, last, messageFolderId);
    // The home folder id is derived from the user id: 14001 gives 14101, and 34001 gives 34101.
    user.set_user_folder_id(id + 100);
    user.mutable_user_security_descriptor()->set_audits(EverySeverity);
    return user;
}

// A window hung on the bus that keeps the audit lines logged, by kind.
class AuditLines : public AbstractViewWindow
{
public:
    // Has no parent, so Qt counts it among the top-level widgets. The fixture's clean-up has to
    // step around it for that reason.
    AuditLines()
        : AbstractViewWindow(nullptr)
    {}

    void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode, const std::string& line) override
    {
        // The major code marks the event as a logged line and the minor code tells its kind. Other
        // events on the bus are ignored, as is a logged event with an empty line, so neither can
        // upset the count of one.
        if (majorEvcode == common::EventLogged && !line.empty()) {
            lines.push_back({minorEvcode, line});
        }
    }

    // Returns copies of the lines of one kind in the order they arrived; the result is empty when
    // there were none.
    std::vector<std::string> of(common::Evcode kind) const
    {
        std::vector<std::string> found;
        for (const auto& [each, line] : lines) {
            if (each == kind) {
                found.push_back(line);
            }
        }
        return found;
    }

    std::vector<std::pair<common::Evcode, std::string>> lines;
};

// A message as the server lists it to its user.
zarv::data::Message Listed(int userId, int messageId)
{
    // Searches the user's own messages first and asks for the received ones just when that fails:
    // MiaDraft is found here, Welcome in the second listing. A road whose refused request is
    // SelectMessage cannot use this function, since its own lookup would be refused too.
    zarv::data::SelectMessageRequest own;
    own.set_message_user_id(userId);
    MessageDispatcher ownDispatcher(common::SelectMessage, common::Untagged, own.SerializeAsString());
    zarv::data::SelectMessageReply ownReply;
    // The reply is parsed only if the dispatch succeeded. A failure is recorded but does not stop
    // the function, which then searches an empty list.
    EXPECT_TRUE(ownDispatcher.dispatch() && ownReply.ParseFromString(ownDispatcher.getReply()));
    for (const zarv::data::Message& message : ownReply.message()) {
        if (message.message_id() == messageId) {
            return message;
        }
    }
    zarv::data::SelectMessageUserRequest received;
    received.set_message_user_user_id(userId);
    MessageDispatcher receivedDispatcher(common::SelectMessageUser, common::Untagged, received.SerializeAsString());
    zarv::data::SelectMessageUserReply receivedReply;
    EXPECT_TRUE(receivedDispatcher.dispatch() && receivedReply.ParseFromString(receivedDispatcher.getReply()));
    for (const zarv::data::Message& message : receivedReply.message()) {
        if (message.message_id() == messageId) {
            return message;
        }
    }
    // The test is marked as failed, yet the caller still gets an empty message and carries on with
    // it.
    ADD_FAILURE() << "user " << userId << " has no message " << messageId;
    return zarv::data::Message();
}

// Declared ahead because the types depend on each other in a circle: a road's function takes the
// fixture, and the fixture is parameterised by a case that contains a road.
class AuditedRoadTest;

// Decides which data set, session and user the fixture starts with, so it has to match the window
// that the road opens.
enum class Window
{
    Browser,
    Editor
};

// One audited road of a message window.
struct AuditedRoad
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    Window window;
    // The request that the server refuses in the refused case. The kind below is the audit line
    // expected for that same request, so the two have to be kept in step.
    common::Opcode majorOpcode;
    common::Evcode kind;
    // Runs the road; its exchanges come after what it reads of the server.
    void (*act)(AuditedRoadTest& test);
};

// A road, refused by the server or not.
struct AuditedCase
{
    AuditedRoad road;
    bool refused;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside AuditedCase. It
// prints a readable name in place of the raw bytes.
void PrintTo(const AuditedCase& each, std::ostream* out)
{
    *out << each.road.name << (each.refused ? "Refused" : "Accepted");
}

// Gives the server's fault for a case, or none when the request is to be accepted. The opcode
// after the @ confines the refusal to one kind of request: for UpdateMessage, 61, it reads
// refuse-codes=5,1@61. Opening the window and looking up the message are therefore still answered.
std::vector<std::string> FaultsOf(const AuditedCase& each)
{
    if (!each.refused) {
        return {};
    }
    return {"refuse-codes=5,1@" + std::to_string(each.road.majorOpcode)};
}

class AuditedRoadTest : public ::testing::TestWithParam<AuditedCase>
{
public:
    // The data set and the fault are passed as the session is constructed, so both are worked out
    // from the parameter in the initializer list.
    AuditedRoadTest()
        : m_session(GetParam().road.window == Window::Browser ? "messagebrowser.textproto" : "messageeditor.textproto",
                    FaultsOf(GetParam()))
    {
        testsupport::PrepareClient();
        // The session number and the user have to belong together in the chosen data set: 14 is
        // Mia's and 34 is Una's. The user is set before any window exists.
        if (GetParam().road.window == Window::Browser) {
            m_session.openSession(14).setUser(Audited(Mia, "Mia", "Moreau", MiaRoot));
        } else {
            m_session.openSession(34).setUser(Audited(Una, "Una", "Urban", 34100));
        }
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<MessageBrowserManager>,
                         &ApplicationComponent::CreateViewManager<MessageEditorManager>});
        // Connected before a road opens its window, so that no line logged by the road is missed.
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(&m_lines));
    }

    ~AuditedRoadTest() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // m_lines is a member and not a heap object. Deleting it here would destroy it a
            // second time when the fixture's members go.
            if (widget != &m_lines && dynamic_cast<AbstractViewWindow*>(widget)) {
                widget->deleteLater();
            }
        }
        // deleteLater() only posts an event, and no event loop runs at this point. Sending the
        // posted deletions now makes the windows go while the tree they are connected to still
        // exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_tree.reset();
    }

    // The browser has no parent and is not kept anywhere; the fixture's destructor finds it among
    // the top-level widgets and deletes it. It is connected to the tree before it is shown.
    MessageBrowserView* openBrowser()
    {
        auto* browser = new MessageBrowserView(nullptr);
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(browser)));
        browser->show();
        EXPECT_TRUE(testsupport::PagesIn(*browser));
        return browser;
    }

    // Looks the message up as Una's, so it fits only the cases that start with the editor's data
    // set. The window is cleaned up in the same way as a browser.
    MessageEditorView* openEditor(int messageId)
    {
        auto* editor = new MessageEditorView(Listed(Una, messageId), nullptr);
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(editor)));
        editor->show();
        EXPECT_TRUE(testsupport::PagesIn(*editor));
        return editor;
    }

    // Ticks the first permission row after View in the message's row, as a
    // click on it does.
    static void tick(MessageBrowserView* browser, int messageId)
    {
        // The row must be in the main pane already. If it is not, the assertion leaves just this
        // function, and the road that called it goes on.
        QTreeWidgetItem* row = browser->mainPane()->findMessageItem(messageId);
        ASSERT_NE(row, nullptr);
        browser->mainPane()->setCurrentItem(row);
        // The permission rows hang under the row's first child, with View at index 0, so index 1
        // is the one after it.
        QTreeWidgetItem* permission = row->child(0)->child(1);
        // Flips the box whatever its state, so that the permission differs from the stored one and
        // there is something to save. Setting the state emits no itemClicked, hence the emit that
        // follows.
        permission->setCheckState(0, permission->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        emit browser->mainPane()->itemClicked(permission, 0);
    }

    // The subject is the audit line of each road, not the proof of the
    // windows' pages: they are trusted (proven in the program, each window
    // paid a sanitized program's start for each page, two thirds of the
    // table's processor time). First, so that it outlives every window.
    testsupport::TrustedWindows m_trusted;
    testsupport::TestSession m_session;
    std::unique_ptr<ApplicationComponent> m_tree;
    // Declared after the tree, but the destructor body resets the tree before any member is
    // destroyed, so this window outlives the tree it is connected to.
    AuditLines m_lines;
    // Holds the answers that a road queues before it does something that asks a question.
    testsupport::MessageBoxes m_boxes;
    keyringtest::StandInWizards m_wizards{keyringtest::ViewingKeysBy{Una}};
};

TEST_P(AuditedRoadTest, WritesOneLineWithTheRepliesOutcome)
{
    const AuditedCase& each = GetParam();
    // The road runs to its end inside this call, dialogs included, so the lines can be counted
    // straight afterwards.
    each.road.act(*this);

    const std::vector<std::string> lines = m_lines.of(each.road.kind);
    // The one pairing that expects no line. Other refused requests fall through and must log a
    // failure. The call to front() is evaluated only when the expectation fails, which means that
    // the list is not empty.
    if (each.refused && each.road.majorOpcode == common::InsertMessage) {
        EXPECT_TRUE(lines.empty()) << lines.front();
        return;
    }
    // Stops the test on any other count, because front() below needs a line. Two lines are as
    // wrong as none: a road must make its audited request once.
    ASSERT_EQ(lines.size(), 1u);
    const std::string outcome = each.refused ? "outcome=failure" : "outcome=success";
    EXPECT_NE(lines.front().find(outcome), std::string::npos) << lines.front();
}

// Each road queues its box answers and registers its dialog handler before the step that needs
// them. The lambdas capture nothing, as they are stored in plain function pointers. The 14 roads
// make 28 tests, one accepted and one refused each.
const AuditedRoad Roads[] = {
    {"BrowserListing", Window::Browser, common::SelectMessage, common::SelectMessageLogged,
     [](AuditedRoadTest& test) { test.openBrowser()->messagesSelected(); }},
    {"BrowserDeletesOwnMessage", Window::Browser, common::DeleteMessage, common::DeleteMessageLogged,
     [](AuditedRoadTest& test) {
         test.m_boxes.answer({QMessageBox::Ok});
         // The argument is looked up on the server before deleteMessage() starts, and the Ok
         // queued above answers the question that the deletion asks.
         test.openBrowser()->deleteMessage(Listed(Mia, MiaDraft));
     }},
    {"BrowserDeletesReceivedMessage", Window::Browser, common::DeleteMessageUser, common::DeleteMessageUserLogged,
     [](AuditedRoadTest& test) {
         test.m_boxes.answer({QMessageBox::Ok});
         test.openBrowser()->deleteMessage(Listed(Mia, Welcome));
     }},
    {"BrowserMovesOwnMessage", Window::Browser, common::UpdateMessage, common::UpdateMessageLogged,
     [](AuditedRoadTest& test) { test.openBrowser()->moveMessage(Listed(Mia, MiaDraft), Inbox); }},
    {"BrowserSavesPermissions", Window::Browser, common::UpdateMessage, common::UpdateMessageLogged,
     [](AuditedRoadTest& test) {
         MessageBrowserView* browser = test.openBrowser();
         // The road does not list the messages, so the row that tick() looks for has to be added
         // by hand.
         browser->mainPane()->addMessageItem(Listed(Mia, MiaDraft));
         AuditedRoadTest::tick(browser, MiaDraft);
         browser->saveMessage();
     }},
    {"BrowserCreatesMessage", Window::Browser, common::InsertMessage, common::InsertMessageLogged,
     [](AuditedRoadTest& test) {
         // Registered first, because newMessage() opens the dialog and waits for it.
         testsupport::WhenModal<CreateMessageDialog>([](CreateMessageDialog* dialog) {
             dialog->messageSubjectTextEdited(QStringLiteral("Agenda"));
             dialog->accept();
         });
         test.openBrowser()->newMessage(MiaRoot);
     }},
    {"EditorSaves", Window::Editor, common::UpdateMessage, common::UpdateMessageLogged,
     [](AuditedRoadTest& test) { testsupport::WindowAction(*test.openEditor(Fresh), "Save")->trigger(); }},
    {"EditorDiscards", Window::Editor, common::DeleteMessage, common::DeleteMessageLogged,
     [](AuditedRoadTest& test) {
         test.m_boxes.answer({QMessageBox::Ok});
         test.openEditor(Fresh)->findChild<QPushButton*>(QStringLiteral("Discard"))->click();
     }},
    {"EditorAddsAddressee", Window::Editor, common::InsertMessageUser, common::InsertMessageUserLogged,
     [](AuditedRoadTest& test) {
         MessageEditorView* editor = test.openEditor(Fresh);
         testsupport::WhenModal<SelectUsersDialog>([](SelectUsersDialog* dialog) {
             // Puts Vic straight into the choice without searching the dialog's lists. One person
             // added should make one insert, and so one line.
             dialog->addUser(Person(Vic, "Vic", "Vance", 34200));
             dialog->accept();
         });
         editor->findChild<QPushButton*>(QStringLiteral("To"))->click();
     }},
    {"EditorRemovesAddressee", Window::Editor, common::DeleteMessageUser, common::DeleteMessageUserLogged,
     [](AuditedRoadTest& test) {
         MessageEditorView* editor = test.openEditor(Draft);
         testsupport::WhenModal<SelectUsersDialog>([](SelectUsersDialog* dialog) {
             // Draft is used because it already has an addressee. Deleting a QListWidgetItem also
             // takes it out of its list, so the dialog is accepted without that person and the
             // editor has a removal to send.
             for (QListWidgetItem* item : dialog->widget()->selectedItems()) {
                 delete item;
             }
             dialog->accept();
         });
         editor->findChild<QPushButton*>(QStringLiteral("To"))->click();
     }},
    {"EditorAttaches", Window::Editor, common::InsertMessageDocument, common::InsertMessageDocumentLogged,
     [](AuditedRoadTest& test) {
         MessageEditorView* editor = test.openEditor(Draft);
         testsupport::WhenModal<SelectDocumentsDialog>([](SelectDocumentsDialog* dialog) {
             // The id and the name are all that the road fills in for the document; no lookup is
             // made for it here.
             zarv::data::Document spare;
             spare.set_document_id(Spare);
             spare.set_document_name("Spare");
             dialog->addDocument(spare);
             dialog->accept();
         });
         testsupport::WindowAction(*editor, "AttachDocument")->trigger();
     }},
    {"EditorDetaches", Window::Editor, common::DeleteMessageDocument, common::DeleteMessageDocumentLogged,
     [](AuditedRoadTest& test) {
         MessageEditorView* editor = test.openEditor(Draft);
         // detachDocument() takes no argument and works on the current row, so the row is chosen
         // first. Draft has two attachments, and one of them is detached.
         editor->findChild<QListWidget*>(QStringLiteral("documents"))->setCurrentRow(0);
         editor->detachDocument();
     }},
    {"EditorOpensAttachment", Window::Editor, common::SelectDocument, common::SelectDocumentLogged,
     [](AuditedRoadTest& test) {
         MessageEditorView* editor = test.openEditor(Draft);
         auto* documents = editor->findChild<QListWidget*>(QStringLiteral("documents"));
         editor->openDocument(documents->item(0));
     }},
    {"EditorCreatesKey", Window::Editor, common::InsertDocumentKey, common::InsertDocumentKeyLogged,
     [](AuditedRoadTest& test) {
         // Wes lacks a key to Notes; none is made to Plan; then the box that
         // tells the check's end.
         test.m_boxes.answer({QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok});
         // The queued answers are used in order. A single Yes means a single key is inserted,
         // which is what the count of one line relies on; a Yes for Plan as well would ask for a
         // second key.
         test.openEditor(Draft)->verifyDocumentKeys(0);
     }},
};

// Copies every road twice, accepted first and then refused, so a new row in the table gets both
// tests without further work.
std::vector<AuditedCase> Cases()
{
    std::vector<AuditedCase> cases;
    for (const AuditedRoad& road : Roads) {
        cases.push_back({road, false});
        cases.push_back({road, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(MessageWindows,
                         AuditedRoadTest,
                         ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<AuditedCase>& info) {
                             // Gives names such as EditorSavesRefused, in the same form that
                             // PrintTo() uses.
                             return std::string(info.param.road.name) + (info.param.refused ? "Refused" : "Accepted");
                         });

}  // namespace messageauditstest
