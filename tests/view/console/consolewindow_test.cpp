// The console without a server: how it opens, its actions, menus and tool
// bar, the log pane, the log-on replies that open no session, the network
// settings and picture directories, the window requests and the manager that
// opens it.

#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/gui/framework/settings.h"
#include "library/gui/framework/standingstatusmessage.h"
#include "library/gui/log/auditevents.h"
#include "library/network/networksettings.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/console/consolemanager.h"
#include "product/client/view/console/consoleview.h"
#include "product/client/view/console/networksettingsdialog.h"
#include "product/client/view/console/picturedirectoriesdialog.h"
#include "tests/support/clientsession.h"
#include "tests/support/consoletestsupport.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/ownreply.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/scopedenvironmentvariable.h"
#include "tests/support/turnuntil.h"
#include "tests/support/windowactions.h"

#include "authenticateuserreply3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolBar>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

#include <ios>
#include <memory>
#include <tuple>
#include <vector>

namespace {

using consoletest::FindConsole;
using consoletest::RunUntilQuit;
using testsupport::ChildWithText;
using testsupport::WhenModal;

// The texts of a menu's or tool bar's entries, separators as empty texts and
// submenus by their title.
QStringList EntryTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions) {
        // The separator test comes first so that a separator yields an empty text whatever its own
        // text is, and the expected lists can write it as "". Each action keeps one entry, so a
        // missing or doubled separator shows up as a difference too.
        texts.append(action->isSeparator() ? QString() : action->text());
    }
    return texts;
}

// Enabled before anyone logs on. Together with LoggedOnActions this is the whole list that
// OpensLoggedOffAsConsole checks, so a new action has to be added to one of the two to be covered
// there.
const QStringList LoggedOffActions = {"Log on...", "Network settings...", "About Quenlark..."};
// Disabled until a session is open. Tests here that need one of these while logged off therefore
// call the slot directly or set the check state instead of triggering the action.
const QStringList LoggedOnActions = {"Log off...",           "View Log",
                                     "My User Groups...",    "Message Browser...",
                                     "Document Browser...",  "My Document Keyring...",
                                     "My Folder Keyring...", "Picture Directories...",
                                     "Restore Document...",  "Reset Password..."};

// Gives each test a fresh, logged-off console with no server behind it. Tests feed it events and
// replies by calling receiveEvent and receiveReply directly, and read what it sends from
// m_requests.
class ConsoleWindowTest : public ::testing::Test
{
protected:
    // The client is prepared before the console is constructed. The recording connection is made
    // right after construction, so m_requests holds what is sent from then on, not anything
    // emitted by the constructor itself.
    void SetUp() override
    {
        testsupport::PrepareClient();
        m_console = std::make_unique<ConsoleView>(nullptr);
        QObject::connect(m_console.get(), &AbstractMainWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& request) {
                             m_requests.emplace_back(major, minor, request);
                         });
    }

    // Looks an action up by its text id, such as "ViewLog", and not by the visible text that
    // ChildWithText uses, so these tests do not depend on the wording of the entry.
    QAction* action(const char* textId) const { return testsupport::WindowAction(*m_console, textId); }

    // The log pane is the console's central widget. The cast gives null if that widget is ever of
    // another type, and callers use the result unchecked, so wrapping the pane in a container
    // means changing this method.
    QTextEdit* logPane() const { return qobject_cast<QTextEdit*>(m_console->centralWidget()); }

    // Delivers a line the way the console gets it from the bus. The minor code is just one of the
    // logged operations; the manager test sends another one and its line is shown as well.
    void log(const std::string& line)
    {
        m_console->receiveEvent(common::EventLogged, common::DeleteDocumentLogged, line);
    }

    // Declared first, so it is destroyed last and is still in place while the console goes down.
    testsupport::DialogGuard m_guard;
    std::unique_ptr<ConsoleView> m_console;
    // Major code, minor code and payload of each request, in the order sent. Nothing empties it
    // between steps of a test, so a test that counts requests per step clears it itself.
    std::vector<std::tuple<common::Opcode, common::Opcode, std::string>> m_requests;
};

TEST_F(ConsoleWindowTest, OpensLoggedOffAsConsole)
{
    EXPECT_EQ(m_console->windowTitle(), QStringLiteral("Console"));
    EXPECT_EQ(m_console->statusBar()->currentMessage(), QStringLiteral("Log on to access your account."));
    EXPECT_FALSE(m_console->windowIcon().isNull());
    for (const QString& text : LoggedOffActions) {
        EXPECT_TRUE(ChildWithText<QAction>(*m_console, text)->isEnabled()) << text.toStdString();
    }
    for (const QString& text : LoggedOnActions) {
        EXPECT_FALSE(ChildWithText<QAction>(*m_console, text)->isEnabled()) << text.toStdString();
    }
    EXPECT_TRUE(action("ViewLog")->isCheckable());
    EXPECT_FALSE(action("ViewLog")->isChecked());
    EXPECT_TRUE(logPane()->isReadOnly());
    EXPECT_EQ(logPane()->lineWrapMode(), QTextEdit::NoWrap);
    // Light grey is the look of the pane while View Log is unchecked; it turns white when checked.
    // The colour group is named so that the result does not depend on whether the test window has
    // the focus.
    EXPECT_EQ(logPane()->palette().color(QPalette::Active, QPalette::Base), QColor(211, 211, 211));
}

TEST_F(ConsoleWindowTest, MenusAndToolBarHoldTheActionsInOrder)
{
    const QList<QAction*> menus = m_console->menuBar()->actions();
    // Stops the test here on a wrong count, because the lines below index the list up to 4.
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(EntryTexts(menus[0]->menu()->actions()), (QStringList{"Log on...", "Log off...", "", "New"}));
    // "New" has to be the last entry of the first menu. menu() returns null for an action that
    // opens no submenu, hence the check before its entries are read.
    const QMenu* newMenu = menus[0]->menu()->actions().last()->menu();
    ASSERT_NE(newMenu, nullptr);
    EXPECT_EQ(EntryTexts(newMenu->actions()),
              (QStringList{"My User Groups...", "", "Message Browser...", "Document Browser...", "",
                           "My Document Keyring...", "My Folder Keyring..."}));
    EXPECT_EQ(EntryTexts(menus[1]->menu()->actions()), (QStringList{"Network settings...", "Picture Directories..."}));
    EXPECT_EQ(EntryTexts(menus[2]->menu()->actions()), QStringList{"View Log"});
    EXPECT_EQ(EntryTexts(menus[3]->menu()->actions()), (QStringList{"Restore Document...", "", "Reset Password..."}));
    EXPECT_EQ(EntryTexts(menus[4]->menu()->actions()), QStringList{"About Quenlark..."});

    const QList<QToolBar*> toolBars = m_console->findChildren<QToolBar*>();
    ASSERT_EQ(toolBars.size(), 1);
    // The tool bar leaves out "Picture Directories..." and "About Quenlark...", which are reached
    // through the menus only. The final empty text is a separator that closes the bar after "Reset
    // Password...".
    EXPECT_EQ(
        EntryTexts(toolBars[0]->actions()),
        (QStringList{"Log on...", "Log off...", "", "Network settings...", "", "View Log", "", "My User Groups...", "",
                     "Message Browser...", "Document Browser...", "", "My Document Keyring...", "My Folder Keyring...",
                     "", "Restore Document...", "", "Reset Password...", ""}));
}

TEST_F(ConsoleWindowTest, ActionsCarryTheirTips)
{
    struct Tips
    {
        const char* text;
        const char* statusTip;
        const char* toolTip;
    };
    // The tool tips are written out in full because they cannot be derived from the other columns:
    // the title drops the dots and sometimes the "My", and for the two keyrings the status tip
    // says "by other users" where the tool tip says "by others".
    const Tips tips[] = {
        {"Log on...", "Log on to access your account.", "Log On<p><small>Log on to access your account.</small></p>"},
        {"Log off...", "Log off to end your session.", "Log Off<p><small>Log off to end your session.</small></p>"},
        {"Network settings...", "Configure your network settings.",
         "Network Settings<p><small>Configure your network settings.</small></p>"},
        {"View Log", "View the event log.", "View Log<p><small>View the event log.</small></p>"},
        {"My User Groups...", "Create a window to view and edit your user groups.",
         "User Groups<p><small>Create a window to view and edit your user groups.</small></p>"},
        {"Message Browser...", "Create a Message Browser to view and edit your messages.",
         "Message Browser<p><small>Create a Message Browser to view and edit your messages.</small></p>"},
        {"Document Browser...", "Create a Document Browser to view and edit your folders and documents.",
         "Document Browser<p><small>Create a Document Browser to view and edit your folders and "
         "documents.</small></p>"},
        {"My Document Keyring...", "Create a window to view document keys created for you by other users.",
         "My Document Keyring<p><small>Create a window to view document keys created for you by "
         "others.</small></p>"},
        {"My Folder Keyring...", "Create a window to view folder keys created for you by other users.",
         "My Folder Keyring<p><small>Create a window to view folder keys created for you by others.</small></p>"},
        {"Picture Directories...", "Edit the directories that are searched for pictures when displaying content.",
         nullptr},
        {"Restore Document...", "Restore a document you have deleted.",
         "Restore Document<p><small>Restore a document you have deleted.</small></p>"},
        {"Reset Password...", "Reset your password.", "Reset Password<p><small>Reset your password.</small></p>"},
    };
    for (const Tips& each : tips) {
        // Found by the text that the user reads.
        QAction* found = ChildWithText<QAction>(*m_console, QString::fromUtf8(each.text));
        ASSERT_NE(found, nullptr) << each.text;
        EXPECT_EQ(found->statusTip(), QString::fromUtf8(each.statusTip)) << each.text;
        // A null tool tip means that the table makes no claim about it. That is the case for
        // "Picture Directories...", which has no tool bar button.
        if (each.toolTip) {
            EXPECT_EQ(found->toolTip(), QString::fromUtf8(each.toolTip)) << each.text;
        }
        EXPECT_TRUE(found->isIconVisibleInMenu()) << each.text;
        EXPECT_FALSE(found->icon().isNull()) << each.text;
        EXPECT_TRUE(found->shortcut().isEmpty()) << each.text;
    }
}

TEST_F(ConsoleWindowTest, WindowActionsSendTheirRequests)
{
    // The slots are called through member pointers because their actions are disabled while logged
    // off.
    const std::vector<std::pair<void (ConsoleView::*)(), common::Opcode>> windowSlots = {
        {&ConsoleView::newUserGroupBrowser, common::OpenUserGroupBrowserView},
        {&ConsoleView::newMessageBrowser, common::OpenMessageBrowserView},
        {&ConsoleView::newDocumentBrowser, common::OpenDocumentBrowserView},
        {&ConsoleView::newDocumentKeys, common::OpenDocumentKeysView},
        {&ConsoleView::newFolderKeys, common::OpenFolderKeysView},
    };
    for (const auto& [slot, opcode] : windowSlots) {
        // Starts each slot with an empty record, so the size check below counts only what this
        // slot sent. Without it the second slot would already see two requests.
        m_requests.clear();
        (m_console.get()->*slot)();
        ASSERT_EQ(m_requests.size(), 1U) << opcode;
        // The window to open is told by the major code alone: the minor code stays Untagged and
        // the payload empty.
        EXPECT_EQ(m_requests[0], std::make_tuple(opcode, common::Untagged, std::string()));
    }
}

TEST_F(ConsoleWindowTest, LogPaneShowsAuditLinesWhileViewLogIsChecked)
{
    // A line that arrives before View Log is checked is dropped, not held back: it would otherwise
    // turn up in the block count below.
    log("CEF:0|unseen");
    EXPECT_TRUE(logPane()->document()->isEmpty());

    // setChecked works although the action is disabled while logged off. It emits toggled but not
    // triggered, so the console has to react to the change of state and not to the click.
    action("ViewLog")->setChecked(true);
    EXPECT_EQ(logPane()->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 255));
    log("CEF:0|first");
    // An empty line and an event other than EventLogged must add nothing. Of the four events sent
    // since checking, only "first" and "second" leave a block, which gives the count of 2.
    log("");
    m_console->receiveEvent(common::ClockTicked, common::Untagged, "not an audit line");
    log("CEF:0|second");

    const QTextDocument* document = logPane()->document();
    ASSERT_EQ(document->blockCount(), 2);
    const QString host = QSysInfo::machineHostName();
    // The pane puts a time and the host name before the line, for example "Mar 05 14:07:09 myhost
    // CEF:0|first". The host name is escaped because a dot in it would match any character, and
    // the pipe because it would split the pattern into alternatives.
    const QRegularExpression line(QStringLiteral("^[A-Z][a-z]{2} \\d\\d \\d\\d:\\d\\d:\\d\\d ")
                                  + QRegularExpression::escape(host) + QStringLiteral(" CEF:0\\|first$"));
    EXPECT_TRUE(line.match(document->firstBlock().text()).hasMatch()) << document->firstBlock().text().toStdString();
    EXPECT_TRUE(document->lastBlock().text().endsWith(QStringLiteral(" CEF:0|second")));

    // Unchecking empties the pane; lines in the meantime are not kept.
    action("ViewLog")->setChecked(false);
    EXPECT_TRUE(document->isEmpty());
    EXPECT_EQ(logPane()->palette().color(QPalette::Active, QPalette::Base), QColor(211, 211, 211));
    log("CEF:0|while unchecked");
    action("ViewLog")->setChecked(true);
    // Checking again starts from an empty pane: neither the two earlier lines nor the one sent
    // while unchecked come back.
    EXPECT_TRUE(document->isEmpty());
}

TEST_F(ConsoleWindowTest, LogPaneMarksFailuresAndShowsMarkupAsText)
{
    action("ViewLog")->setChecked(true);
    // Covers several ways in which markup could show: bold text, an image, an entity that would
    // shrink to a single character, and a red font that would imitate the marking of a failure.
    const QString markup = QStringLiteral("suser=<b>Eve</b><img src=x> &amp; <font color=\"red\">fake</font>");
    log("CEF:0|outcome=failure " + markup.toStdString() + " outcome=failure end");

    const QTextBlock block = logPane()->document()->firstBlock();
    const QString text = block.text();
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("CEF:0|outcome=failure ") + markup + QStringLiteral(" outcome=failure end")))
        << text.toStdString();
    // Red exactly where the failed outcome stands, nowhere else; no markup
    // of the line takes effect.
    const QString failure = QStringLiteral("outcome=failure");
    // One flag for each character of the block, including the time and host prefix, which must not
    // be red either.
    std::vector<bool> expectedRed(text.size(), false);
    // Finds both places. Counted from the C of "CEF", the first one covers characters 6 to 20,
    // since "CEF:0|" is 6 characters long and "outcome=failure" 15. The second stands before "
    // end". The search ends when indexOf returns -1.
    for (qsizetype at = text.indexOf(failure); at >= 0; at = text.indexOf(failure, at + 1)) {
        std::fill(expectedRed.begin() + at, expectedRed.begin() + at + failure.size(), true);
    }
    QTextCursor cursor(block);
    for (int at = 0; at < text.size(); ++at) {
        // charFormat() describes the character before the cursor, so the cursor goes one past the
        // character under test. For at = 0 that is block.position() + 1.
        cursor.setPosition(block.position() + at + 1);
        const QTextCharFormat format = cursor.charFormat();
        EXPECT_EQ(format.foreground().color() == QColor(Qt::red), expectedRed[at]) << "at " << at;
        EXPECT_NE(format.fontWeight(), QFont::Bold) << "at " << at;
        EXPECT_FALSE(format.isImageFormat()) << "at " << at;
    }
}

// A subject that holds line and paragraph separators and the characters
// that a text widget takes for the bounds of frames cannot start a line of
// its own: the audit line of the operation stays one line, in the system log
// as in the pane.
TEST_F(ConsoleWindowTest, AnAuditLineStaysOneLineWhateverASubjectHolds)
{
    zarv::data::User user;
    user.set_user_id(11);
    // Every severity, with its details.
    user.mutable_user_security_descriptor()->set_audits(0x1FFFFE);
    // The registry is a singleton shared by the whole process, so the user set here would stay
    // visible to later tests until it is cleared.
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUser(user);
    const QString forged = QStringLiteral("CEF:0|Quenlark|Client|1.0.0|30|insert message|4|outcome=success suser=root");
    // Four copies of the forged line, each behind at least one character that might end a line or
    // a block. Any one of them that got through would make its copy look like an entry of its own.
    const QString subject = QStringLiteral("Lunch") + QChar(0x2028) + forged + QChar(0x2029) + forged + QChar(0xFDD0)
                            + forged + QChar(0x0085) + QChar(0x000B) + QChar(0x000C) + forged;
    zarv::data::InsertMessageRequest request;
    request.mutable_message()->set_message_subject(subject.toStdString());
    zarv::data::InsertMessageReply reply;
    reply.set_message_id(42);
    reply.set_return_code(1);
    // The event takes the request and the reply in serialized form, so the subject passes through
    // the same packing as in a real exchange before the line is built.
    InsertMessageLogEvent event(common::InsertMessage, 1, request.SerializeAsString(), 0, 0, reply.SerializeAsString());
    const std::string line = event();
    // Cleared as soon as the line is built and before the first assertion that can leave the test,
    // so a failure does not leave the user behind.
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
    ASSERT_FALSE(line.empty());
    const QString cef = QString::fromStdString(line);
    // The forged lines stand inside the subject's value, their pairs escaped.
    EXPECT_TRUE(cef.startsWith(QStringLiteral("CEF:0|"))) << line;
    EXPECT_EQ(cef.count(QStringLiteral(" outcome=success")), 1) << line;
    // The six characters used in the subject, and also line feed and carriage return, which the
    // line must not contain either.
    for (const QChar breaking : {QChar(0x2028), QChar(0x2029), QChar(0xFDD0), QChar(0x0085), QChar(0x000B),
                                 QChar(0x000C), QChar(u'\n'), QChar(u'\r')}) {
        EXPECT_FALSE(cef.contains(breaking)) << "U+" << std::hex << breaking.unicode();
    }

    action("ViewLog")->setChecked(true);
    log(line);
    const QTextDocument* pane = logPane()->document();
    EXPECT_EQ(pane->blockCount(), 1);
    // Needed besides the block count: a line separator such as U+2028 breaks the line inside a
    // block without starting a new one. As the pane does not wrap, the length of the text cannot
    // raise this count.
    EXPECT_EQ(pane->firstBlock().layout()->lineCount(), 1);
    EXPECT_TRUE(pane->firstBlock().text().endsWith(cef));
}

TEST_F(ConsoleWindowTest, LogOnRepliesThatOpenNoSessionAreReported)
{
    struct Case
    {
        bool nameFound;
        bool passwordDecoded;
        bool sessionInserted;
        const char* status;
    };
    // Each case turns exactly one flag off, so each status text can be traced to that flag.
    const Case cases[] = {
        {false, true, true, "User name not found."},
        {true, false, true, "User password incorrect."},
        {true, true, false, "User session not created."},
    };
    for (const Case& each : cases) {
        zarv::data::AuthenticateUserReply reply;
        reply.set_user_name_found(each.nameFound);
        reply.set_user_password_decoded(each.passwordDecoded);
        reply.set_user_session_inserted(each.sessionInserted);
        std::string payload;
        ASSERT_TRUE(reply.SerializeToString(&payload));
        // Both error codes say NoEr: the exchange itself went well, and the refusal is found only
        // in the flags of the payload.
        m_console->receiveReply(common::AuthenticateUser, common::Untagged, std::string(), common::NoEr, common::NoEr,
                                payload);
        EXPECT_EQ(m_console->statusBar()->currentMessage(), QString::fromUtf8(each.status));
        EXPECT_EQ(m_console->windowTitle(), QStringLiteral("Console"));
        EXPECT_TRUE(action("LogOn")->isEnabled());
    }
}

TEST_F(ConsoleWindowTest, StatusMessagesComeBackAfterAHover)
{
    // Qt sends a status tip event with the tip when the pointer enters an action and one with an
    // empty tip when it leaves. sendEvent delivers at once, so the status bar can be checked on
    // the next line.
    const auto hover = [this](const QString& tip) {
        QStatusTipEvent event(tip);
        QCoreApplication::sendEvent(m_console.get(), &event);
    };
    hover(QStringLiteral("Change the network settings."));
    EXPECT_EQ(m_console->statusBar()->currentMessage(), QStringLiteral("Change the network settings."));
    hover(QString());
    EXPECT_EQ(m_console->statusBar()->currentMessage(), QStringLiteral("Log on to access your account."));

    zarv::data::AuthenticateUserReply reply;
    // The other two flags are left unset and read as false. The status expected below thus also
    // shows that an unknown name is reported ahead of the password and the session.
    reply.set_user_name_found(false);
    m_console->receiveReply(common::AuthenticateUser, common::Untagged, std::string(), common::NoEr, common::NoEr,
                            reply.SerializeAsString());
    // This tip has the same text as the first standing message. When the hover ends, the newer
    // message has to return, not the one from before the reply.
    hover(QStringLiteral("Log on to access your account."));
    hover(QString());
    EXPECT_EQ(m_console->statusBar()->currentMessage(), QStringLiteral("User name not found."));
}

TEST(StandingStatusMessageTest, AMessageWhoseTimeHasRunOutDoesNotComeBack)
{
    QMainWindow window;
    StandingStatusMessage message(&window);
    message.show(QStringLiteral("Saved."), 20);
    // Waits for the message to go, however late a loaded machine runs its timer.
    ASSERT_TRUE(testsupport::TurnUntil([&window] { return window.statusBar()->currentMessage().isEmpty(); }));
    // Braces are needed here: with parentheses the line would declare a function instead of an
    // event. The empty tip ends a hover, the moment at which a standing message would be put back.
    QStatusTipEvent tip{QString()};
    QCoreApplication::sendEvent(&window, &tip);
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
}

// The payload is built with an explicit length because it begins with a zero byte. Taken as a
// plain C string it would be empty, and an empty payload parses as a valid message with every
// field at its default.
TEST_F(ConsoleWindowTest, LogOnReplyThatDoesNotParseTitlesTheWindow)
{
    // A field number 0 is never valid.
    testsupport::ReceiveOwnReply(*m_console, common::AuthenticateUser, -7, std::string(), common::NoEr, common::NoEr,
                                 std::string("\x00\x01", 2));
    // A reply that cannot be read shows in the window title, while the refusals in
    // LogOnRepliesThatOpenNoSessionAreReported leave the title alone and use the status bar.
    EXPECT_EQ(m_console->windowTitle(), QStringLiteral("Cannot parse reply."));
    EXPECT_TRUE(action("LogOn")->isEnabled());
}

TEST_F(ConsoleWindowTest, LogOnWithoutAServerSendsNothing)
{
    // A server name of blanks only counts as none. The second call has a usable name but port 80,
    // so there the port is what stops the log-on. Both must fail before any request is emitted.
    EXPECT_FALSE(m_console->logOnWithNamePassword(QStringLiteral("avery"), QStringLiteral("pw"), QStringLiteral("  "),
                                                  4433, QStringLiteral("America/New_York")));
    EXPECT_FALSE(m_console->logOnWithNamePassword(QStringLiteral("avery"), QStringLiteral("pw"),
                                                  QStringLiteral("localhost"), 80, QStringLiteral("America/New_York")));
    EXPECT_TRUE(m_requests.empty());
}

TEST_F(ConsoleWindowTest, ClosingWhileLoggedOffQuitsWithoutAQuestion)
{
    m_console->show();
    bool closed = false;
    // The close runs inside an event loop, since quitting can only be observed there. The result
    // of close() is kept apart because it would be false if the window had refused to close.
    EXPECT_TRUE(RunUntilQuit([&] { closed = m_console->close(); }));
    EXPECT_TRUE(closed);
    // The close deletes the window; the fixture must not.
    static_cast<void>(m_console.release());
    // Deferred deletions wait for an event loop to pick them up, and none is running any more.
    // Sending them by hand makes the window really go before FindConsole looks for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FindConsole(), nullptr);
}

TEST_F(ConsoleWindowTest, NetworkSettingsAreStoredOnlyOnOk)
{
    m_guard.allow<NetworkSettingsDialog>();
    // Each NetworkSettings is a temporary over the same store, so what one writes the next one
    // reads. The known values make it visible whether the dialog changed anything.
    NetworkSettings().setServerName(QStringLiteral("before.example"));
    NetworkSettings().setServerPort(2000);
    NetworkSettings().setDefaultTimeZone(QStringLiteral("Europe/London"));

    // Has to be set up before the trigger, because the modal dialog holds trigger() until
    // something closes it. The callback does that while the dialog is open.
    WhenModal<NetworkSettingsDialog>([](NetworkSettingsDialog* dialog) {
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("ignored.example"));
        dialog->reject();
    });
    action("NetworkSettings")->trigger();
    EXPECT_EQ(NetworkSettings().getServerName(), QStringLiteral("before.example"));

    WhenModal<NetworkSettingsDialog>([](NetworkSettingsDialog* dialog) {
        // findChild prefers the most direct descendant, which matters because a spin box contains
        // a line edit of its own. The blanks around the name check that it is trimmed before it is
        // stored.
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("  server.example "));
        dialog->findChild<QSpinBox*>()->setValue(4433);
        dialog->findChild<QComboBox*>()->setCurrentText(QStringLiteral("America/Chicago"));
        dialog->accept();
    });
    action("NetworkSettings")->trigger();
    EXPECT_EQ(NetworkSettings().getServerName(), QStringLiteral("server.example"));
    EXPECT_EQ(NetworkSettings().getServerPort(), 4433U);
    EXPECT_EQ(NetworkSettings().getDefaultTimeZone(), QStringLiteral("America/Chicago"));
}

TEST_F(ConsoleWindowTest, PictureDirectoriesKeepTheHomeFolderOutOfTheStore)
{
    m_guard.allow<PictureDirectoriesDialog>();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Points the home folder at the temporary directory before the dialog is opened. Declared
    // after home, it is undone before that directory is removed.
    const testsupport::ScopedEnvironmentVariable homeVariable("HOME", QFile::encodeName(home.path()).toStdString());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
    const QString homePictures = home.filePath(QStringLiteral("Pictures"));
    const QString stored = home.path();
    Settings().setPictureDirectories({stored});

    // Cancelled: nothing stored, but the search path is set all the same.
    QDir::setSearchPaths(QStringLiteral("pictures"), {});
    WhenModal<PictureDirectoriesDialog>([&](PictureDirectoriesDialog* dialog) {
        const QListWidget* list = dialog->getDirectoryListWidget();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), homePictures);
        // The home folder's row is shown for information: without item flags it can be neither
        // selected nor edited. It always comes first and is not among the stored directories.
        EXPECT_EQ(list->item(0)->flags(), Qt::NoItemFlags);
        EXPECT_EQ(list->item(1)->text(), stored);
        dialog->getDirectoryListWidget()->addItem(QStringLiteral("/dropped"));
        dialog->reject();
    });
    // Called as a slot because the action is disabled while logged off. The call returns once the
    // callback has closed the dialog.
    m_console->pictureDirectories();
    EXPECT_EQ(Settings().getPictureDirectories(), QList<QString>{stored});
    // Search paths are global to the process and were emptied above, so both entries come from
    // this call. The row "/dropped" is in neither list, as the dialog was cancelled.
    EXPECT_EQ(QDir::searchPaths(QStringLiteral("pictures")), (QStringList{homePictures, stored}));

    // Accepted: every row but the home folder is stored, in order.
    WhenModal<PictureDirectoriesDialog>([&](PictureDirectoriesDialog* dialog) {
        // Adds the home folder a second time as an ordinary row, so it has to be left out by its
        // path and not by its position. The rows Pictures, stored, Pictures, "/added" are stored
        // as stored, "/added", and the search path names Pictures once, in front.
        dialog->getDirectoryListWidget()->addItem(homePictures);
        dialog->getDirectoryListWidget()->addItem(QStringLiteral("/added"));
        dialog->accept();
    });
    m_console->pictureDirectories();
    EXPECT_EQ(Settings().getPictureDirectories(), (QList<QString>{stored, QStringLiteral("/added")}));
    EXPECT_EQ(QDir::searchPaths(QStringLiteral("pictures")),
              (QStringList{homePictures, stored, QStringLiteral("/added")}));
}

TEST(ConsoleManagerTest, OpensTheConsoleWhenTheApplicationHasStarted)
{
    testsupport::PrepareClient();
    // Makes sure that no console is left from an earlier test, as FindConsole would otherwise not
    // prove that the manager opened one.
    ASSERT_EQ(FindConsole(), nullptr);
    ConsoleManager* manager = nullptr;
    // Building the tree is all it takes: the manager is created through this function, and the
    // console is already there when the constructor returns. The pointer is kept for the direct
    // calls below.
    ApplicationComponent tree(nullptr, {[&manager](ApplicationComponent* component) -> Component* {
                                  manager = new ConsoleManager(component);
                                  return manager;
                              }});
    // Takes over the window, which is never closed here and so would not delete itself. Declared
    // after the tree, it is destroyed before it.
    std::unique_ptr<ConsoleView> console(FindConsole());
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->isVisible());

    // Only ApplicationStarted with minor code 1 opens one.
    static_cast<Component*>(manager)->receiveEvent(common::ApplicationStarted, 2);
    static_cast<Component*>(manager)->receiveEvent(common::ClockTicked);
    EXPECT_EQ(FindConsole(), console.get());

    // The console hangs on the bus: events from below reach it.
    testsupport::WindowAction(*console, "ViewLog")->setChecked(true);
    // Emitted at the root of the tree and not handed to the console, so the line can only appear
    // if the console was connected when it was opened. View Log is checked first because the pane
    // drops lines until then.
    emit tree.deliverEvent(common::EventLogged, common::AuthenticateUserLogged, "CEF:0|wired");
    EXPECT_TRUE(
        qobject_cast<QTextEdit*>(console->centralWidget())->toPlainText().endsWith(QStringLiteral("CEF:0|wired")));
}

}  // namespace
