// One table over every list that the client fills from a read of its own,
// each through its real window against the test server: a failed lookup is
// never an empty list. For each list the read is refused, never answered,
// or answered with a reply that does not parse; the list then shows that it
// could not be read (one greyed line, nothing in it to pick), the window
// says why, once, in the shared failure words, and the action that needs
// the list's rows waits. A read that the server answers empty is listed
// empty, with nothing said.
//
// Each window is opened against a server that answers everything; the step
// whose read fills the list then runs against a second server over the same
// fixture with the fault on that read's operation alone.
//
// A refusal by return code alone is left out: a listing's reply has no
// return code, so such a refusal cannot be told from an empty answer.

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/unreadlist.h"
#include "library/gui/groups/usergroupmainpanelistwidget.h"
#include "library/gui/groups/usergroupsidepanetreewidget.h"
#include "library/gui/pickers/selectdocumentswidget.h"
#include "library/gui/pickers/selectuserswidget.h"
#include "library/gui/search/documentsearchdialogs.h"
#include "library/gui/search/messagesearchdialog.h"
#include "library/network/messagedispatcher.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/account/restoredocumentselectdocumentwizardpage.h"
#include "product/client/view/account/restoredocumentselectfolderwizardpage.h"
#include "product/client/view/account/restoredocumentwizard.h"
#include "product/client/view/groups/usergroupbrowsermanager.h"
#include "product/client/view/groups/usergroupbrowserview.h"
#include "product/client/view/messages/editor/messageeditormanager.h"
#include "product/client/view/messages/editor/messageeditorview.h"
#include "product/client/view/messages/reader/messagereadermanager.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/clientsession.h"
#include "tests/support/listbesidebutton.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/trustedwindows.h"
#include "tests/support/usergroupsession.h"

#include "folderkey3.pb.h"
#include "message3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "user3.pb.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWizard>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <google/protobuf/repeated_field.h>
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::TestServerProcess;

// The users whose sessions the fixtures hold open.
struct Logon
{
    const char* fixture;
    int session;
    testsupport::SessionKey key;
    int user;
    int homeFolder;
    int messageFolder;
};

// Una, the message editor's author (messageeditor.textproto).
const Logon Una{"messageeditor.textproto", 34, testsupport::FixtureSessionKey, 34001, 34101, 34100};
// Ida, who reads the messages of messagereader.textproto.
const Logon Ida{"messagereader.textproto", 17, testsupport::FixtureSessionKey, 17001, 17101, 17100};
// Dana, whose deleted documents accountwizards.textproto holds.
const Logon Dana{"accountwizards.textproto",
                 13,
                 {0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A, 0x69, 0x78, 0x87, 0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1, 0xF0},
                 13001,
                 13100,
                 0};
// Gwen, with her groups, user groups and folders (usergroups.textproto).
const Logon Gwen{"usergroups.textproto", usergrouptest::Gwen,       usergrouptest::GwenKey,
                 usergrouptest::Gwen,    usergrouptest::HomeFolder, 11100};

// Una's draft, with two documents attached; the third message that Ida
// received, with its attachments.
constexpr int UnasDraft = 34502;
constexpr int IdasThird = 17503;

// One way for the server to answer the read of a list.
struct Answer
{
    const char* name;
    // The test server's fault mode, without its "@M".
    const char* mode;
    // What the window says; empty for an answer that lists.
    const char* why;
};

const Answer Answers[] = {
    {"Refused", "refuse-codes-alone=44,2", "The server refused the request (code 44)."},
    {"NeverAnswered", "no-reply", "No reply from the server."},
    {"Unreadable", "unreadable-reply", "The server's reply could not be read."},
    {"AnsweredEmpty", "no-records", ""},
};

class Harness;

// One list of the client and the step that reads it.
struct Site
{
    const char* name;
    const Logon* logon;
    // The operation of the list's read.
    common::Opcode majorOpcode;
    // Opens the window against the server that answers everything.
    void (*prepare)(Harness& harness);
    // Takes the step whose read fills the list; sets the list and the
    // window that says why.
    void (*act)(Harness& harness);
    // Whether an action that needs the list's rows is offered; null when
    // the window has none beside the list.
    bool (*rowsOffered)(const Harness& harness);
};

// What a row's window holds while the test runs.
class Harness
{
public:
    explicit Harness(const Logon& logon)
        : m_logon(logon)
    {}

    ~Harness()
    {
        m_wizard.reset();
        m_widgets.clear();
        QList<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (dynamic_cast<AbstractViewWindow*>(widget) && widget != m_launcher.get()) {
                windows.append(widget);
            }
        }
        qDeleteAll(windows);
        m_tree.reset();
        m_launcher.reset();
    }

    // Starts the two servers and opens the session on the one that answers
    // everything.
    void start(const std::string& fault)
    {
        const std::string fixture = TestServerProcess::FixturePath(m_logon.fixture);
        m_answering = std::make_unique<TestServerProcess>(std::vector<std::string>{}, fixture);
        m_faulty = std::make_unique<TestServerProcess>(std::vector<std::string>{fault}, fixture);
        ASSERT_NE(m_answering->port(), 0);
        ASSERT_NE(m_faulty->port(), 0);
        zarv::data::User user;
        user.set_user_id(m_logon.user);
        user.set_user_folder_id(m_logon.homeFolder);
        user.set_user_message_folder_id(m_logon.messageFolder);
        m_session.pointAt(m_answering->port()).openSession(m_logon.session, m_logon.key).setUser(user);
    }

    // The step that reads the list goes to the server with the fault.
    void turnToFaulty() { m_session.pointAt(m_faulty->port()); }

    template <typename Manager>
    void busWith()
    {
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr,
            std::vector<ApplicationComponent::ViewManagerFactory>{&ApplicationComponent::CreateViewManager<Manager>});
        m_launcher = std::make_unique<AbstractViewWindow>(nullptr);
        m_tree->connectAbstractViewWindow(m_launcher.get());
    }

    void hang(AbstractViewWindow* window)
    {
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(window)));
        window->show();
        EXPECT_TRUE(testsupport::PagesIn(*window));
    }

    // A widget that the harness owns.
    template <typename Widget>
    Widget* own(std::unique_ptr<Widget> widget)
    {
        Widget* const kept = widget.get();
        m_widgets.push_back(std::move(widget));
        return kept;
    }

    // A message as the server lists it: Una's own, or one that Ida received.
    zarv::data::Message message(int messageId, bool own) const
    {
        std::string payload;
        common::Opcode opcode = common::SelectMessage;
        if (own) {
            zarv::data::SelectMessageRequest request;
            request.set_message_user_id(m_logon.user);
            payload = request.SerializeAsString();
        } else {
            zarv::data::SelectMessageUserRequest request;
            request.set_message_user_user_id(m_logon.user);
            payload = request.SerializeAsString();
            opcode = common::SelectMessageUser;
        }
        MessageDispatcher dispatcher(opcode, common::Untagged, payload);
        EXPECT_TRUE(dispatcher.dispatch());
        google::protobuf::RepeatedPtrField<zarv::data::Message> messages;
        if (own) {
            zarv::data::SelectMessageReply reply;
            EXPECT_TRUE(reply.ParseFromString(dispatcher.getReply()));
            messages = reply.message();
        } else {
            zarv::data::SelectMessageUserReply reply;
            EXPECT_TRUE(reply.ParseFromString(dispatcher.getReply()));
            messages = reply.message();
        }
        for (const zarv::data::Message& each : messages) {
            if (each.message_id() == messageId) {
                return each;
            }
        }
        ADD_FAILURE() << "no message " << messageId;
        return zarv::data::Message();
    }

    const Logon& m_logon;
    testsupport::TestSession m_session;
    std::unique_ptr<TestServerProcess> m_answering;
    std::unique_ptr<TestServerProcess> m_faulty;
    std::unique_ptr<ApplicationComponent> m_tree;
    std::unique_ptr<AbstractViewWindow> m_launcher;
    std::vector<std::unique_ptr<QWidget>> m_widgets;
    std::optional<common::FixedClock> m_clock;
    std::optional<RestoreDocumentWizard> m_wizard;

    // The list under test, and the window that says why.
    QPointer<QAbstractItemView> list;
    QPointer<QWidget> window;
    // The window's own line, when it has one (a main window's failure line,
    // a search dialog's note).
    QString (*line)(const QWidget& window) = nullptr;
};

QString FailureLine(const QWidget& window)
{
    return static_cast<const AbstractMainWindow&>(window).failureLine();
}

QString Note(const QWidget& window)
{
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&window) && !label->text().isEmpty()) {
            return label->text();
        }
    }
    return QString();
}

QPushButton* ButtonOf(const QWidget& host, const char* textId)
{
    return testsupport::ChildWithText<QPushButton>(host, Linguist::tr(textId));
}

// A picker's list of sources: the list of the column of Include.
QListWidget* SourcesList(const QWidget& host)
{
    return testsupport::ListBesideButton(host, ButtonOf(host, "Include"));
}

// A picker in a host of its own, as its dialog installs it.
template <typename Picker>
Picker* InstallPicker(Harness& harness)
{
    QWidget* host = harness.own(std::make_unique<QWidget>());
    auto* picker = new Picker(host);
    (new QVBoxLayout(host))->addLayout(picker->getLayout());
    harness.window = host;
    return picker;
}

bool IncludeAllOffered(const Harness& harness)
{
    const QPushButton* includeAll = ButtonOf(*harness.window, "IncludeAll");
    return includeAll && includeAll->isEnabled();
}

// The restore wizard on its page of deleted documents, Dana's clock at noon
// of 2024-03-05: the last day lists her Report.
void OpenRestoreWizard(Harness& harness)
{
    harness.m_clock.emplace(boost::posix_time::time_from_string("2024-03-05 12:00:00"));
    harness.m_wizard.emplace(nullptr);
    harness.m_wizard->show();
    harness.window = &*harness.m_wizard;
}

RestoreDocumentSelectDocumentWizardPage* DocumentPage(const Harness& harness)
{
    return harness.m_wizard->findChild<RestoreDocumentSelectDocumentWizardPage*>();
}

void ClickFirstDeletedDocument(Harness& harness)
{
    auto* table = DocumentPage(harness)->findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    ASSERT_GT(table->rowCount(), 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 0)).center());
}

bool NextOffered(const Harness& harness)
{
    return harness.m_wizard->button(QWizard::NextButton)->isEnabled();
}

// The user-group browser, opened through its manager.
UserGroupBrowserView* OpenGroupBrowser(Harness& harness)
{
    emit harness.m_launcher->deliverRequest(common::OpenUserGroupBrowserView);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* browser = dynamic_cast<UserGroupBrowserView*>(widget); browser && browser->isVisible()) {
            harness.window = browser;
            harness.line = &FailureLine;
            return browser;
        }
    }
    ADD_FAILURE() << "no user-group browser";
    return nullptr;
}

void Nothing(Harness&) {}

// A key to Gwen's home folder; the search dialogs keep the folder and the
// key they are given.
const zarv::data::FolderKey& GwensHome()
{
    static const zarv::data::FolderKey key = [] {
        zarv::data::FolderKey made;
        made.mutable_folder_key_folder()->set_folder_id(usergrouptest::HomeFolder);
        made.mutable_folder_key_folder()->set_folder_name("Home");
        return made;
    }();
    return key;
}

void ClickSearch(Harness& harness)
{
    harness.window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
}

const Site Sites[] = {
    {"MessageEditorAttachments", &Una, common::SelectMessageDocument,
     [](Harness& harness) { harness.busWith<MessageEditorManager>(); },
     [](Harness& harness) {
         const zarv::data::Message draft = harness.message(UnasDraft, true);
         harness.turnToFaulty();
         auto* editor = new MessageEditorView(draft, nullptr);
         harness.hang(editor);
         harness.window = editor;
         harness.line = &FailureLine;
         harness.list = editor->findChild<QListWidget*>(QStringLiteral("documents"));
     },
     nullptr},
    {"MessageReaderAttachments", &Ida, common::SelectMessageDocument,
     [](Harness& harness) { harness.busWith<MessageReaderManager>(); },
     [](Harness& harness) {
         const zarv::data::Message third = harness.message(IdasThird, false);
         harness.turnToFaulty();
         auto* reader = new MessageReaderView(third, nullptr);
         harness.hang(reader);
         harness.window = reader;
         harness.line = &FailureLine;
         harness.list = reader->findChild<QListWidget*>(QStringLiteral("documents"));
     },
     nullptr},
    {"RestoreDeletedDocuments", &Dana, common::SelectDocument, &OpenRestoreWizard,
     [](Harness& harness) {
         harness.turnToFaulty();
         harness.m_wizard->next();
         harness.list = DocumentPage(harness)->findChild<QTableWidget*>();
     },
     &NextOffered},
    {"RestoreRevisions", &Dana, common::SelectDocument,
     [](Harness& harness) {
         OpenRestoreWizard(harness);
         harness.m_wizard->next();
     },
     [](Harness& harness) {
         harness.turnToFaulty();
         ClickFirstDeletedDocument(harness);
         harness.list = DocumentPage(harness)->findChild<QListWidget*>();
     },
     &NextOffered},
    {"RestoreFolders", &Dana, common::SelectFolder,
     [](Harness& harness) {
         OpenRestoreWizard(harness);
         harness.m_wizard->next();
         ClickFirstDeletedDocument(harness);
         // The folder chosen by hand: the wizard lists the folders.
         const QList<QRadioButton*> radios = DocumentPage(harness)->findChildren<QRadioButton*>();
         ASSERT_EQ(radios.size(), 2);
         radios[1]->setChecked(true);
     },
     [](Harness& harness) {
         harness.turnToFaulty();
         harness.m_wizard->next();
         auto* page = harness.m_wizard->findChild<RestoreDocumentSelectFolderWizardPage*>();
         ASSERT_EQ(harness.m_wizard->currentPage(), page);
         harness.list = page->findChild<QListWidget*>();
     },
     &NextOffered},
    {"UserPickerHomeGroups", &Gwen, common::SelectGroupKey, &Nothing,
     [](Harness& harness) {
         auto* picker = InstallPicker<SelectUsersWidget>(harness);
         harness.turnToFaulty();
         picker->init();
         harness.list = SourcesList(*harness.window);
     },
     &IncludeAllOffered},
    {"UserPickerUserGroups", &Gwen, common::SelectUserGroup,
     [](Harness& harness) { InstallPicker<SelectUsersWidget>(harness)->init(); },
     [](Harness& harness) {
         harness.turnToFaulty();
         harness.window->findChildren<QRadioButton*>().at(1)->click();
         harness.list = SourcesList(*harness.window);
     },
     &IncludeAllOffered},
    {"DocumentPickerFolders", &Gwen, common::SelectFolder, &Nothing,
     [](Harness& harness) {
         auto* picker = InstallPicker<SelectDocumentsWidget>(harness);
         harness.turnToFaulty();
         picker->init();
         harness.list = SourcesList(*harness.window);
     },
     &IncludeAllOffered},
    {"FolderDocumentSearch", &Gwen, common::SelectDocument,
     [](Harness& harness) {
         harness.window =
             harness.own(std::make_unique<FolderDocumentSearchDialog>(GwensHome().folder_key_folder(), nullptr));
         harness.line = &Note;
     },
     [](Harness& harness) {
         harness.turnToFaulty();
         ClickSearch(harness);
         harness.list = harness.window->findChild<QTableWidget*>();
     },
     nullptr},
    {"FolderKeyDocumentSearch", &Gwen, common::SelectDocumentKey,
     [](Harness& harness) {
         harness.window = harness.own(std::make_unique<FolderKeyDocumentSearchDialog>(GwensHome(), nullptr));
         harness.line = &Note;
     },
     [](Harness& harness) {
         harness.turnToFaulty();
         ClickSearch(harness);
         harness.list = harness.window->findChild<QTableWidget*>();
     },
     nullptr},
    {"MessageSearch", &Gwen, common::SelectMessage,
     [](Harness& harness) {
         harness.window = harness.own(std::make_unique<MessageSearchDialog>(Gwen.messageFolder, Gwen.user, nullptr));
         harness.line = &Note;
     },
     [](Harness& harness) {
         harness.turnToFaulty();
         ClickSearch(harness);
         harness.list = harness.window->findChild<QTableWidget*>();
     },
     nullptr},
    {"UserGroupSidePane", &Gwen, common::SelectUserGroup,
     [](Harness& harness) { harness.busWith<UserGroupBrowserManager>(); },
     [](Harness& harness) {
         harness.turnToFaulty();
         if (UserGroupBrowserView* browser = OpenGroupBrowser(harness)) {
             harness.list = browser->findChild<UserGroupSidePaneTreeWidget*>();
         }
     },
     nullptr},
    {"UserGroupMembers", &Gwen, common::SelectUserGroupUser,
     [](Harness& harness) {
         harness.busWith<UserGroupBrowserManager>();
         OpenGroupBrowser(harness);
     },
     [](Harness& harness) {
         auto* groups = harness.window->findChild<UserGroupSidePaneTreeWidget*>();
         ASSERT_NE(groups, nullptr);
         ASSERT_GT(groups->topLevelItemCount(), 1);
         harness.turnToFaulty();
         groups->setCurrentItem(groups->topLevelItem(1));
         harness.list = harness.window->findChild<UserGroupMainPaneListWidget*>();
     },
     nullptr},
};

using Parameter = std::tuple<int, int>;

class UnreadListTable : public ::testing::TestWithParam<Parameter>
{
protected:
    void SetUp() override { testsupport::PrepareClient(); }

    const Site& site() const { return Sites[std::get<0>(GetParam())]; }
    const Answer& answer() const { return Answers[std::get<1>(GetParam())]; }

    testsupport::ScopedTimeZone m_zone{"UTC"};
    // The subject is the list a failed read leaves, not the proof of the
    // windows' pages: they are trusted (proven in the program, the pages
    // of the table's windows cost two fifths of its processor time).
    testsupport::TrustedWindows m_trusted;
};

// The rows of a list as the user sees them: each one's text, and whether
// anything in it can be picked.
std::vector<std::string> Rows(const QAbstractItemView& list)
{
    std::vector<std::string> rows;
    const QAbstractItemModel& model = *list.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        rows.push_back(index.data().toString().toStdString()
                       + ((model.flags(index) & (Qt::ItemIsSelectable | Qt::ItemIsEnabled)) != 0 ? "" : " (greyed)"));
    }
    return rows;
}

TEST_P(UnreadListTable, ShowsItCouldNotBeReadAndSaysWhyOnce)
{
    const Site& row = site();
    Harness harness(*row.logon);
    harness.start(std::string(answer().mode) + "@" + std::to_string(row.majorOpcode));
    ASSERT_FALSE(HasFatalFailure());
    row.prepare(harness);
    ASSERT_FALSE(HasFatalFailure());

    testsupport::MessageBoxes boxes;
    row.act(harness);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(harness.list, nullptr) << "no list";
    ASSERT_NE(harness.window, nullptr) << "no window";

    // Everything the window said: its boxes and its own line.
    std::vector<QString> said;
    for (const testsupport::ShownBox& box : boxes.shown()) {
        said.push_back(box.text + QLatin1Char('\n') + box.informativeText);
    }
    if (harness.line) {
        said.push_back(harness.line(*harness.window));
    }
    const auto sayings = [&said](const QString& text) {
        int count = 0;
        for (const QString& each : said) {
            count += each.contains(text) ? 1 : 0;
        }
        return count;
    };

    const QString why = QString::fromUtf8(answer().why);
    if (why.isEmpty()) {
        EXPECT_FALSE(unreadlist::IsUnread(*harness.list));
        EXPECT_EQ(Rows(*harness.list), std::vector<std::string>{});
        for (const Answer& failed : Answers) {
            if (*failed.why != '\0') {
                EXPECT_EQ(sayings(QString::fromUtf8(failed.why)), 0) << failed.why;
            }
        }
        EXPECT_TRUE(boxes.shown().empty());
        return;
    }
    EXPECT_TRUE(unreadlist::IsUnread(*harness.list));
    EXPECT_EQ(Rows(*harness.list), std::vector<std::string>{"Could not be read. (greyed)"});
    EXPECT_EQ(sayings(why), 1) << "said: " << testing::PrintToString(said);
    if (row.rowsOffered) {
        EXPECT_FALSE(row.rowsOffered(harness)) << "an action that needs the rows goes on";
    }
}

INSTANTIATE_TEST_SUITE_P(Sites,
                         UnreadListTable,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(Sites))),
                                            ::testing::Range(0, static_cast<int>(std::size(Answers)))),
                         [](const ::testing::TestParamInfo<Parameter>& info) {
                             return std::string(Sites[std::get<0>(info.param)].name) + "_"
                                    + Answers[std::get<1>(info.param)].name;
                         });

}  // namespace
