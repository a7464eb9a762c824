// The message reader and its manager against the test server over
// fixtures/messagereader.textproto, with ida logged on: the window's lines
// and buttons, the content filters, the audits of every use of the chain
// pane's text, the requests of Reply, Reply to All and Forward, the
// attachments and the manager's open, raise and close.

#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/richtext/textreader.h"
#include "library/network/messagedispatcher.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/messages/reader/messagereadermanager.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/clientsession.h"
#include "tests/support/exchangeendings.h"
#include "tests/support/messageboxes.h"
#include "tests/support/messagesecondclient.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/printdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/secondclient.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/trustedwindows.h"

#include "deletedocumentrequest3.pb.h"
#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "logeventcopymessagetoclipboardrequest3.pb.h"
#include "openmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// These ids repeat records of the fixture, so a change there has to be made here too. The users
// are 17001 to 17003. 17503, 17504 and 17505 are messages ida received, which listed() finds by
// id.
constexpr int Ida = 17001;
constexpr int Jon = 17002;
constexpr int Kim = 17003;
constexpr int IdaInbox = 17101;
constexpr int JonRoot = 17200;
constexpr int KimRoot = 17300;
constexpr int Third = 17503;
constexpr int SelfAddressed = 17504;
constexpr int OnlyIda = 17505;
// 2041 is bits 0 and 3 to 10 set, with bits 1 and 2 clear (2047 - 6). The tests below clear single
// bits of it: 0 for View, 3 to 6 for the uses behind the filter boxes, 8 to 10 for Reply, Reply to
// All and Forward.
constexpr int AllPermissions = 2041;

// One text for each message of the chain that Third ends. ThirdWords is in Third itself,
// SecondWords in message 17502, which Third answers, and FirstWords in a message ida may not view,
// so the pane must never show it.
constexpr const char* FirstWords = "First words.";
constexpr const char* SecondWords = "Second words.";
constexpr const char* ThirdWords = "Third words.";

// The user the client believes is logged on. Ida + 100 is 17101, the same number as IdaInbox, in
// which the insert test expects every answer to be filed, so the two have to stay equal.
zarv::data::User IdaRecord()
{
    zarv::data::User user;
    user.set_user_id(Ida);
    user.set_user_last_name("Ito");
    user.set_user_first_name("Ida");
    user.set_user_folder_id(Ida + 100);
    user.set_user_message_folder_id(17100);
    return user;
}

// The chain pane's protected hook through which every copy and drag passes.
struct MimeHook : TextReader
{
    using TextReader::createMimeDataFromSelection;
};

// One request as a window emitted it. The sender is kept only to be compared in codes(), never to
// be called, because tests delete readers while their requests are still listed.
struct Recorded
{
    const QObject* sender;
    int majorOpcode;
    int minorOpcode;
    std::string payload;
};

// ida logged on (session 17) with the test server over `fixture`.
class MessageReaderTest : public ::testing::Test
{
protected:
    // The faults are handed to the test server the session starts. A derived fixture passes its
    // own, so that its whole test, including SetUp, runs against a server that misbehaves on one
    // kind of request.
    explicit MessageReaderTest(const std::vector<std::string>& faults = {},
                               const std::string& fixture = "messagereader.textproto")
        : m_session(fixture, faults)
    {}

    // The order matters: the client is prepared, the server must be running, and the session and
    // its user are in place before the component tree exists. The tree gets one view manager, the
    // reader's own. Requests meant for editors are therefore checked as recorded requests and not
    // by an editor window.
    void SetUp() override
    {
        testsupport::PrepareClient();
        ASSERT_TRUE(m_session.running());
        m_session.openSession(17).setUser(IdaRecord());
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<MessageReaderManager>});
    }

    // The windows are gathered first and deleted afterwards. Each is held by a QPointer, because
    // deleting one may take another with it; that entry then turns null, and deleting null does
    // nothing. The tree goes last, so the windows are gone before the bus they were connected to.
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (dynamic_cast<AbstractViewWindow*>(widget)) {
                windows.append(widget);
            }
        }
        qDeleteAll(windows);
        m_tree.reset();
    }

    // A received message as the server lists it to ida.
    static zarv::data::Message listed(int messageId)
    {
        // This asks the server through a dispatcher of its own and not through a window, so
        // nothing lands in m_requests and tests may call it at any moment without disturbing the
        // recorded list.
        zarv::data::SelectMessageUserRequest request;
        request.set_message_user_user_id(Ida);
        MessageDispatcher dispatcher(common::SelectMessageUser, common::Untagged, request.SerializeAsString());
        zarv::data::SelectMessageUserReply reply;
        EXPECT_TRUE(dispatcher.dispatch());
        EXPECT_TRUE(reply.ParseFromString(dispatcher.getReply()));
        for (const auto& message : reply.message()) {
            if (message.message_id() == messageId) {
                return message;
            }
        }
        // The failure is recorded without ending the test, and the caller goes on with an empty
        // message. Further failures after this one usually follow from it.
        ADD_FAILURE() << "ida received no message " << messageId;
        return zarv::data::Message();
    }

    // The connection belongs to the window and ends with it. Requests of all recorded windows go
    // into the one list in the order they were emitted, which is what lets a test compare whole
    // sequences.
    void record(AbstractMainWindow* window)
    {
        QObject::connect(window, &AbstractMainWindow::deliverRequest,
                         [this, window](common::Opcode major, common::Opcode minor, const std::string& payload) {
                             m_requests.push_back({window, major, minor, payload});
                         });
    }

    // A reader hung on the bus, shown, its requests recorded.
    MessageReaderView* openReader(const zarv::data::Message& message)
    {
        // The recorder is connected before the bus. Qt calls slots in the order of their
        // connection, so a request is listed before the bus handles it, and whatever the handling
        // sets off is listed after it. The reader has no parent: a test deletes it, or TearDown
        // does.
        auto* reader = new MessageReaderView(message, nullptr);
        record(reader);
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(reader)));
        reader->show();
        EXPECT_TRUE(testsupport::PagesIn(*reader));
        return reader;
    }

    // The pairs of major and minor code in the order sent, from one window or, with no sender
    // given, from all. Tests compare the whole list, so one request too many fails as surely as a
    // missing one.
    std::vector<std::pair<int, int>> codes(const QObject* sender = nullptr) const
    {
        std::vector<std::pair<int, int>> result;
        for (const Recorded& sent : m_requests) {
            if (!sender || sent.sender == sender) {
                result.emplace_back(sent.majorOpcode, sent.minorOpcode);
            }
        }
        return result;
    }

    // The text has to match in full, trailing dots included: \"Print\" and \"Print Preview...\"
    // are different actions. Submenus need no special care, since findChildren searches the whole
    // tree below the window.
    static QAction* action(QWidget* window, const QString& text)
    {
        for (QAction* candidate : window->findChildren<QAction*>()) {
            if (candidate->text() == text) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }

    static QString pane(MessageReaderView* reader) { return reader->findChild<TextReader*>()->toPlainText(); }

    // Finds a filter box by its object name. The names used here are filterCopiedToClipboard,
    // filterExportedToTextFile, filterExportedToPdfFile and filterPrinted, so renaming a box in
    // the reader means renaming it here.
    static QCheckBox* box(MessageReaderView* reader, const char* name)
    {
        return reader->findChild<QCheckBox*>(QString::fromLatin1(name));
    }

    // Members are built in the order they are declared and destroyed in reverse. The time zone and
    // the trusted windows are thus in force before the session starts its server, and still in
    // force while the session and the tree are destroyed.
    testsupport::ScopedTimeZone m_zone{"UTC"};
    // The subject is what the reader shows and does with the server (its
    // lines, filters, audits, the gate of each use of the chain pane's
    // text, replies, attachments), not the proof of its pages: every
    // window the client opens trusts its pages. Proven in the program,
    // each reader paid a sanitized program's start for each page, three
    // quarters of the suites' processor time.
    testsupport::TrustedWindows m_trusted;
    // It owns the test server at which the client points by default. Tests that need another
    // server call pointAt() with its port, and the longer ones return with pointHere().
    testsupport::TestSession m_session;
    std::unique_ptr<ApplicationComponent> m_tree;
    std::vector<Recorded> m_requests;
};

// Construction

TEST_F(MessageReaderTest, ShowsSenderAddresseesSubjectAttachmentsAndTheViewableChain)
{
    MessageReaderView* reader = openReader(listed(Third));
    EXPECT_EQ(reader->findChild<QLineEdit*>("sender")->text(), "Jensen, Jon");
    EXPECT_EQ(reader->findChild<QLineEdit*>("addressees")->text(), "Jensen, Jon; Kovac, Kim")
        << "the sender, then To and Cc without ida";
    EXPECT_EQ(reader->findChild<QLineEdit*>("subject")->text(), "RE: RE: Start");
    EXPECT_EQ(reader->windowTitle(), "RE: RE: Start [127.0.0.1]");
    EXPECT_EQ(reader->findChild<QToolBar*>("AddresseeToolBar")->windowTitle(), "Addressee Toolbar");
    QStringList names;
    const auto* documents = reader->findChild<QListWidget*>("documents");
    for (int row = 0; row < documents->count(); ++row) {
        names << documents->item(row)->text();
    }
    EXPECT_EQ(names, (QStringList{"Single", "Locked", "Twice"}));
    // Two rules show in one pane: the messages above the opened one appear in the same text, and a
    // message of the chain that ida may not view is left out without hiding the others.
    const QString text = pane(reader);
    EXPECT_TRUE(text.contains(ThirdWords));
    EXPECT_TRUE(text.contains(SecondWords));
    EXPECT_FALSE(text.contains(FirstWords)) << "the message without view permission";
    // No filter box is ticked yet. Each of these actions waits for its box, even though Third
    // itself grants every one of the uses, because the unfiltered pane also holds SecondWords,
    // whose message grants none of them.
    for (const char* disabled :
         {"Export to Text File...", "Export to PDF File...", "Print", "Print Preview...", "Copy", "Select All"}) {
        EXPECT_FALSE(action(reader, disabled)->isEnabled()) << disabled;
    }
    // The recorder was connected right after the constructor, so this covers the connection to the
    // bus, the showing and the building of the page.
    EXPECT_TRUE(codes().empty()) << "construction sends nothing on the bus";
}

TEST_F(MessageReaderTest, TheBrowsersChainPageIsShownUntilTheFirstFilterChange)
{
    zarv::data::Message message = listed(Third);
    // The page is set on the local copy only, as a browser hands it over with the message. Its
    // text differs from every body in the fixture, so the pane tells which of the two it was built
    // from.
    message.set_message_chain_cache("<p>Cached page.</p>");
    MessageReaderView* reader = openReader(message);
    EXPECT_EQ(pane(reader), "Cached page.");
    // The reader takes the page out of the message it keeps, so that what getMessage() returns
    // does not carry the page along.
    EXPECT_FALSE(reader->getMessage().has_message_chain_cache());
    // Any filter change makes the handed page useless, since it was not built for that filter. The
    // chain is built from the bodies, and the cached words must be gone and not merely joined by
    // others.
    box(reader, "filterPrinted")->setChecked(true);
    ASSERT_TRUE(testsupport::PagesIn(*reader));
    EXPECT_TRUE(pane(reader).contains(ThirdWords));
    EXPECT_FALSE(pane(reader).contains("Cached page."));
}

// The plain text of a chain that the browser showed as its plain text is
// shown so at once, with no page built or proven again.
TEST_F(MessageReaderTest, ABrowsersChainShownPlainShowsAsItsPlainTextAtOnce)
{
    zarv::data::Message message = listed(Third);
    HtmlParts plain;
    plain.setPlainText(QStringLiteral("Cached plain words."));
    message.set_message_chain_cache(*plain.markedWithinBound());
    MessageReaderView* reader = openReader(message);
    EXPECT_FALSE(reader->findChild<TextReader*>()->pagePending());
    // The pane's text alone would not tell the two roads apart, because a page of markup could
    // read the same. This flag shows that the plain one was taken.
    EXPECT_TRUE(reader->findChild<TextReader*>()->pageShownPlain());
    EXPECT_EQ(pane(reader), "Cached plain words.");
}

// A page too long to read cheaply is not read: the chain is built again
// from the bodies, as the browser built it.
TEST_F(MessageReaderTest, ABrowsersChainPagePastItsBoundIsBuiltAgain)
{
    zarv::data::Message message = listed(Third);
    // The padding alone is as long as the bound, and the markup before it adds 19 bytes, so the
    // page is past the bound whatever its value. Spaces add no visible text: had the page been
    // read, the pane would say \"Cached page.\" and the test would fail.
    message.set_message_chain_cache("<p>Cached page.</p>" + std::string(HtmlParts::MarkedPageBytes, ' '));
    MessageReaderView* reader = openReader(message);
    EXPECT_TRUE(pane(reader).contains(ThirdWords));
    EXPECT_FALSE(pane(reader).contains("Cached page."));
    EXPECT_FALSE(reader->getMessage().has_message_chain_cache());
}

TEST_F(MessageReaderTest, ReplyReplyToAllAndForwardFollowPermissionBitsEightToTen)
{
    // Each row clears one bit and expects one button to go grey while the other two stay. Without
    // bit 8 the value is 1785, without bit 9 it is 1529, and without bit 10 it is 1017.
    const std::vector<std::tuple<int, bool, bool, bool>> cases = {
        {AllPermissions, true, true, true},
        {AllPermissions & ~(1 << 8), false, true, true},
        {AllPermissions & ~(1 << 9), true, false, true},
        {AllPermissions & ~(1 << 10), true, true, false},
    };
    for (const auto& [permissions, reply, replyAll, forward] : cases) {
        zarv::data::Message message = listed(OnlyIda);
        // Only the listed copy is narrowed; the server still holds the message as the fixture has
        // it. OnlyIda is used here because its chain plays no part in the three buttons.
        message.mutable_message_security_descriptor()->set_permissions(permissions);
        MessageReaderView* reader = openReader(message);
        EXPECT_EQ(reader->findChild<QPushButton*>("ReplyTo")->isEnabled(), reply) << permissions;
        EXPECT_EQ(reader->findChild<QPushButton*>("ReplyToAll")->isEnabled(), replyAll) << permissions;
        EXPECT_EQ(reader->findChild<QPushButton*>("ForwardTo")->isEnabled(), forward) << permissions;
        // Deleted in each round, so that no reader of an earlier case stays open beside the next
        // one.
        delete reader;
    }
}

// Filters

TEST_F(MessageReaderTest, EachFilterNarrowsTheChainAndEnablesItsActions)
{
    struct Case
    {
        const char* box;
        std::vector<const char*> actions;
    };
    // Each box enables the actions of its own use, and two boxes enable two actions each. An
    // action added to the reader for one of these uses belongs in the list of its box.
    const std::vector<Case> cases = {
        {"filterCopiedToClipboard", {"Copy", "Select All"}},
        {"filterExportedToTextFile", {"Export to Text File..."}},
        {"filterExportedToPdfFile", {"Export to PDF File..."}},
        {"filterPrinted", {"Print", "Print Preview..."}},
    };
    MessageReaderView* reader = openReader(listed(Third));
    auto* chain = reader->findChild<TextReader*>();
    for (const Case& each : cases) {
        box(reader, each.box)->setChecked(true);
        // A tick starts a new page, so the pane may be read only once the pages are in. The same
        // check follows the unticking below.
        ASSERT_TRUE(testsupport::PagesIn(*reader));
        EXPECT_TRUE(pane(reader).contains(ThirdWords)) << each.box;
        EXPECT_FALSE(pane(reader).contains(SecondWords)) << each.box << ": the reply lacks the bit";
        EXPECT_FALSE(pane(reader).contains(FirstWords)) << each.box;
        for (const char* name : each.actions) {
            EXPECT_TRUE(action(reader, name)->isEnabled()) << each.box << " " << name;
        }
        // The names are C strings. Turning one side into std::string compares the characters;
        // comparing the two pointers would not.
        if (each.actions.front() == std::string("Copy")) {
            // Selecting by mouse is possible only under the copy box. The other three boxes enable
            // their actions but leave the text beyond the reach of a selection.
            EXPECT_EQ(chain->textInteractionFlags(), Qt::TextSelectableByMouse);
        }
        // Unticking brings the chain back to its unfiltered state, so the next case starts from
        // the same pane and its result does not depend on the order of the cases.
        box(reader, each.box)->setChecked(false);
        ASSERT_TRUE(testsupport::PagesIn(*reader));
        EXPECT_TRUE(pane(reader).contains(SecondWords)) << each.box << ": unchecking brings it back";
        EXPECT_FALSE(pane(reader).contains(FirstWords)) << each.box;
        for (const char* name : each.actions) {
            EXPECT_FALSE(action(reader, name)->isEnabled()) << each.box << " " << name;
        }
        EXPECT_EQ(chain->textInteractionFlags(), Qt::NoTextInteraction);
    }
}

// Audits

class MessageReaderAuditTest : public MessageReaderTest
{
protected:
    // All four boxes are ticked together, so the pane keeps only messages that grant all four
    // uses, which leaves Third alone. The list is cleared last, and a test body therefore sees
    // only the requests it causes itself.
    void SetUp() override
    {
        MessageReaderTest::SetUp();
        m_reader = openReader(listed(Third));
        for (const char* name :
             {"filterCopiedToClipboard", "filterExportedToTextFile", "filterExportedToPdfFile", "filterPrinted"}) {
            box(m_reader, name)->setChecked(true);
        }
        ASSERT_TRUE(testsupport::PagesIn(*m_reader));
        m_requests.clear();
    }

    // The one audit request sent: its major code, message id and count.
    std::tuple<int, int, int> onlyAudit() const
    {
        EXPECT_EQ(m_requests.size(), 1u);
        // With no request front() would not be allowed, and with several the first would hide the
        // rest. The zeros match no expected audit, so the caller's comparison fails as well and
        // its output names the use.
        if (m_requests.size() != 1) {
            return {0, 0, 0};
        }
        // The four audit requests share their fields' numbers.
        zarv::data::LogEventCopyMessageToClipboardRequest audit;
        EXPECT_TRUE(audit.ParseFromString(m_requests.front().payload));
        return {m_requests.front().majorOpcode, audit.message().message_id(), audit.size()};
    }

    // The count an export or a print has to report: the whole filtered text, in QString's UTF-16
    // units. A copy reports the length of its selection, which the copy test works out for itself.
    int paneLength() const { return m_reader->findChild<TextReader*>()->toPlainText().size(); }

    // Has to be called before the action is triggered. The dialog runs its own event loop inside
    // trigger(), so nothing after that call could answer it. An empty path stands for a user who
    // cancels.
    static void ChooseFile(const QString& path)
    {
        testsupport::WhenModal<QFileDialog>([path](QFileDialog* dialog) {
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            // QFileDialog::accept() is protected, but it is a slot, so it can be invoked by name.
            // Selecting the file alone would leave the dialog open.
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }

    // Opened in SetUp and deleted by TearDown with the other windows. Tests that open further
    // readers leave this one standing, and its requests would land in the same list.
    MessageReaderView* m_reader = nullptr;
    QTemporaryDir m_folder;
};

TEST_F(MessageReaderAuditTest, EveryExportAndPreviewSendsOneAuditWithTheMessageAndTheCount)
{
    ChooseFile(m_folder.filePath("chain.txt"));
    action(m_reader, "Export to Text File...")->trigger();
    EXPECT_EQ(onlyAudit(), std::make_tuple(common::LogEventExportMessageToTextFile, Third, paneLength()));
    // onlyAudit() demands exactly one recorded request, so each use needs an empty list before it.
    m_requests.clear();

    ChooseFile(m_folder.filePath("chain.pdf"));
    action(m_reader, "Export to PDF File...")->trigger();
    EXPECT_EQ(onlyAudit(), std::make_tuple(common::LogEventExportMessageToPdfFile, Third, paneLength()));
    m_requests.clear();

    // The preview counts when it printed.
    testsupport::WhenPreviewPrintsTo(m_folder.filePath("chain-preview.pdf"));
    action(m_reader, "Print Preview...")->trigger();
    // A print from the preview is audited under the same code as a direct print, so the audit does
    // not tell which of the two actions was used.
    EXPECT_EQ(onlyAudit(), std::make_tuple(common::LogEventPrintMessage, Third, paneLength()));
}

TEST_F(MessageReaderAuditTest, PrintingToAPdfFileSendsOneAuditWithTheMessageAndTheCount)
{
    // The print dialog's own choice of a PDF file stands in for a printer.
    const QString path = m_folder.filePath("printed.pdf");
    // The dialog's widgets are found by their object names. If either is not there, the dialog is
    // accepted as it stands, and the checks on the audit and on the file's size then tell whether
    // anything was printed to the path.
    testsupport::WhenModal<QPrintDialog>([&path](QPrintDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (printers && fileName) {
            // The last entry of the printer list is the choice to print into a file, and the path
            // is written after it is selected. The index is counted from the list, because the
            // number of real printers differs between machines.
            printers->setCurrentIndex(printers->count() - 1);
            fileName->setText(path);
        }
        dialog->accept();
    });
    action(m_reader, "Print")->trigger();
    EXPECT_EQ(onlyAudit(), std::make_tuple(common::LogEventPrintMessage, Third, paneLength()));
    EXPECT_GT(QFileInfo(path).size(), 0) << "printed";
    m_requests.clear();

    // The same action with the dialog cancelled: the audit follows the printing and not the
    // trigger.
    testsupport::WhenModal<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
    action(m_reader, "Print")->trigger();
    EXPECT_TRUE(m_requests.empty());
}

TEST_F(MessageReaderAuditTest, ACancelledDialogSendsNothing)
{
    // One answer is armed before each trigger. The list is looked at once at the end, which covers
    // all three dialogs, since nothing clears it in between.
    ChooseFile(QString());
    action(m_reader, "Export to Text File...")->trigger();
    ChooseFile(QString());
    action(m_reader, "Export to PDF File...")->trigger();
    testsupport::WhenModal<QPrintPreviewDialog>([](QPrintPreviewDialog* dialog) { dialog->reject(); });
    action(m_reader, "Print Preview...")->trigger();
    EXPECT_TRUE(m_requests.empty());
}

TEST_F(MessageReaderAuditTest, CopyByActionKeyAndDragIsAuditedOnceOnlyWhileTheCopyBoxIsChecked)
{
    auto* chain = m_reader->findChild<TextReader*>();
    // The using-declaration in MimeHook makes the protected function nameable, but the pointer's
    // type still names the class that declared it. It can therefore be applied to the real pane
    // without a cast, and since the function is virtual in Qt, the pane's own override runs.
    const auto hook = &MimeHook::createMimeDataFromSelection;
    // The selection's length is taken once, before the loop, while the pane holds the filtered
    // text. The three ways must all report this number, since each selects the whole text again
    // before it copies.
    const int selected = [&] {
        chain->selectAll();
        return chain->textCursor().selectedText().size();
    }();
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"action", [&] { action(m_reader, "Copy")->trigger(); }},
        {"key", [&] { QTest::keyClick(chain, Qt::Key_C, Qt::ControlModifier); }},
        {"drag",
         [&] {
             // The hook is called between a press and a release, the state the pane is in during a
             // drag. The selection is made after the press, which may move the cursor. The caller
             // owns the returned data, hence the unique_ptr.
             QTest::mousePress(chain->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
             chain->selectAll();
             std::unique_ptr<QMimeData> dragged((chain->*hook)());
             // One body serves both halves of the loop: with the box ticked the drag carries text,
             // with it unticked none. The state of the Copy action tells which half is running.
             EXPECT_EQ(dragged->hasText(), action(m_reader, "Copy")->isEnabled());
             QTest::mouseRelease(chain->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
         }},
    };
    for (const auto& [way, copy] : ways) {
        // In the first round the box is ticked already and nothing changes; in later rounds this
        // undoes the unticking of the round before. The list is cleared after the page is in, so
        // only the copy itself is counted.
        box(m_reader, "filterCopiedToClipboard")->setChecked(true);
        ASSERT_TRUE(testsupport::PagesIn(*m_reader));
        m_requests.clear();
        chain->selectAll();
        copy();
        EXPECT_EQ(onlyAudit(), std::make_tuple(common::LogEventCopyMessageToClipboard, Third, selected)) << way;

        // The other three boxes stay ticked, so the pane still holds Third alone. What refuses the
        // copy is the copy box and not an empty pane.
        box(m_reader, "filterCopiedToClipboard")->setChecked(false);
        ASSERT_TRUE(testsupport::PagesIn(*m_reader));
        m_requests.clear();
        // Known text is put there first, because an empty clipboard could not show whether a
        // refused copy had overwritten or cleared it.
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        chain->selectAll();
        copy();
        EXPECT_TRUE(m_requests.empty()) << way << " refused with the copy box unchecked";
        EXPECT_EQ(QApplication::clipboard()->text(), "untouched") << way;
    }
}

// Reply, Reply to All, Forward

struct Row
{
    // One addressee of a new message: the user, the field that user stands in (0 or 1 in the cases
    // below), and the message folder the row is filed under. The folder belongs to that recipient
    // and not to ida.
    int user;
    int field;
    int folder;
    bool operator==(const Row& other) const
    {
        return user == other.user && field == other.field && folder == other.folder;
    }
};

// Lets googletest print the rows when a comparison of two lists fails. It stands in Row's
// namespace because the lookup for the printer searches there.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << "{" << row.user << ", " << row.field << ", " << row.folder << "}";
}

TEST_F(MessageReaderTest, ReplyReplyToAllAndForwardSendTheNewMessageAndItsAddressees)
{
    struct Case
    {
        const char* button;
        int message;
        int relation;
        const char* subject;
        std::vector<Row> rows;
    };
    const Row jonTo{Jon, 0, JonRoot};
    // A reply takes relation 1, a reply to all 2 and a forward 3. The prefix is added even to a
    // subject that has one, so \"RE: RE: Start\" becomes \"RE: RE: RE: Start\". A forward names no
    // addressee. With ida as the only addressee, as in OnlyIda, both replies go to the author
    // alone.
    const std::vector<Case> cases = {
        {"ReplyTo", Third, 1, "RE: RE: RE: Start", {jonTo}},
        {"ReplyToAll", Third, 2, "RE: RE: RE: Start", {jonTo, {Kim, 1, KimRoot}}},
        {"ForwardTo", Third, 3, "FW: RE: RE: Start", {}},
        {"ReplyTo", SelfAddressed, 1, "RE: Self", {jonTo}},
        {"ReplyToAll", SelfAddressed, 2, "RE: Self", {jonTo, {Kim, 1, KimRoot}}},
        {"ForwardTo", SelfAddressed, 3, "FW: Self", {}},
        {"ReplyTo", OnlyIda, 1, "RE: Only", {{Kim, 0, KimRoot}}},
        {"ReplyToAll", OnlyIda, 2, "RE: Only", {{Kim, 0, KimRoot}}},
        {"ForwardTo", OnlyIda, 3, "FW: Only", {}},
    };
    for (const Case& each : cases) {
        const std::string label = std::string(each.button) + " " + std::to_string(each.message);
        m_requests.clear();
        // Guarded, because the click closes the reader: a plain pointer could not show whether it
        // still exists when the checks at the end use it.
        QPointer<MessageReaderView> reader = openReader(listed(each.message));
        reader->findChild<QPushButton*>(each.button)->click();
        // The exact sequence is demanded: the message is inserted first, and the editor is asked
        // for only afterwards. The checks below rely on it when they take front() as the insert
        // and back() as the request to open.
        ASSERT_EQ(codes(), (std::vector<std::pair<int, int>>{{common::InsertMessage, common::Untagged},
                                                             {common::OpenMessageEditorView, common::Untagged}}))
            << label;
        zarv::data::InsertMessageRequest request;
        ASSERT_TRUE(request.ParseFromString(m_requests.front().payload)) << label;
        const zarv::data::Message& message = request.message();
        EXPECT_EQ(message.message_user_id(), Ida) << label;
        EXPECT_EQ(message.message_parent_id(), each.message) << label;
        EXPECT_EQ(message.message_parent_relation(), each.relation) << label;
        EXPECT_EQ(message.message_subject(), each.subject) << label;
        EXPECT_EQ(message.message_folder_id(), IdaInbox) << label;
        // 0x7FF keeps bits 0 to 10, the range in which AllPermissions is defined, so bits above it
        // do not affect the comparison.
        EXPECT_EQ(message.message_security_descriptor().permissions() & 0x7FF, AllPermissions) << label;
        EXPECT_EQ(message.message_sender().user_id(), Ida) << label;
        // The rows are compared in order as well as in content, so the author has to come before
        // the other addressees.
        std::vector<Row> rows;
        for (const zarv::data::Message& row : request.message_user()) {
            rows.push_back(
                {row.message_user_user_id(), row.message_user_field(), row.message_user_message_folder_id()});
            // Bit 0: a new recipient has not read the reply; ida's own row
            // would be read.
            EXPECT_EQ(row.message_user_properties(), row.message_user_user_id() == Ida ? 0 : 1) << label;
            EXPECT_FALSE(row.message_user_creation_date().empty()) << label;
        }
        EXPECT_EQ(rows, each.rows) << label;
        EXPECT_EQ(request.message_document_size(), 0) << label;

        zarv::data::OpenMessageRequest open;
        ASSERT_TRUE(open.ParseFromString(m_requests.back().payload));
        // The editor needs a message that exists. An id above zero shows that the request was made
        // from the inserted message and not from the draft sent before it.
        EXPECT_GT(open.message().message_id(), 0) << label;
        EXPECT_EQ(open.message().message_subject(), each.subject) << label;
        ASSERT_TRUE(reader);
        EXPECT_FALSE(reader->isVisible()) << label << ": the reader closes after the insert";
        delete reader;
    }
}

TEST_F(MessageReaderTest, OfTwoOpenReadersOnlyTheSenderOpensTheEditor)
{
    MessageReaderView* first = openReader(listed(Third));
    MessageReaderView* second = openReader(listed(OnlyIda));
    // Both readers hang on the same bus. If a reader took another's insert for its own, the first
    // one here would also ask for an editor or close, although its user clicked nothing.
    second->findChild<QPushButton*>("ReplyTo")->click();
    EXPECT_EQ(codes(second), (std::vector<std::pair<int, int>>{{common::InsertMessage, common::Untagged},
                                                               {common::OpenMessageEditorView, common::Untagged}}));
    EXPECT_TRUE(codes(first).empty());
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
}

// The number after the @ is the major code of the request the fault applies to, as later tests
// show by building it from common::SelectMessage. Here that is the insert, and the 3 comes back in
// the warning as \"code 3\".
class RefusedInsertTest : public MessageReaderTest
{
protected:
    RefusedInsertTest()
        : MessageReaderTest({"error-codes=3,0@30"})
    {}
};

// The server leaves the insert without a reply. It differs from a refusal in what the client can
// know, and the warning in the test below is worded for that.
class UnansweredInsertTest : public MessageReaderTest
{
protected:
    UnansweredInsertTest()
        : MessageReaderTest({"no-reply@30"})
    {}
};

TEST_F(RefusedInsertTest, KeepsTheReaderOpenSendsNoEditorRequestAndWarns)
{
    MessageReaderView* reader = openReader(listed(Third));
    // Has to exist before the click, because the warning is shown while click() runs.
    testsupport::MessageBoxes boxes;
    reader->findChild<QPushButton*>("ReplyToAll")->click();
    EXPECT_EQ(codes(), (std::vector<std::pair<int, int>>{{common::InsertMessage, common::Untagged}}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The answer to RE: RE: Start was not created.");
    EXPECT_EQ(boxes.shown()[0].informativeText, "The server refused the request (code 3).");
    EXPECT_TRUE(reader->isVisible());
}

TEST_F(UnansweredInsertTest, KeepsTheReaderOpenSendsNoEditorRequestAndWarns)
{
    MessageReaderView* reader = openReader(listed(Third));
    testsupport::MessageBoxes boxes;
    reader->findChild<QPushButton*>("ForwardTo")->click();
    EXPECT_EQ(codes(), (std::vector<std::pair<int, int>>{{common::InsertMessage, common::Untagged}}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    // \"May not have been\" and not \"was not\": without a reply the client cannot tell whether
    // the server stored the message. The reader stays open, so the user loses nothing by the
    // doubt.
    EXPECT_EQ(boxes.shown()[0].text, "The answer to RE: RE: Start may not have been created.");
    EXPECT_EQ(boxes.shown()[0].informativeText, "No reply from the server.");
    EXPECT_TRUE(reader->isVisible());
}

// The addressees could not be listed: Reply to All is not a reply to the
// author alone; Reply still goes to the author.
TEST_F(MessageReaderTest, ReplyToAllWithTheAddresseesNotListedSendsNothing)
{
    // Listed while the client still points at the sound server. The second server refuses one kind
    // of request only, so the reader opens there and lacks just its addressees.
    const zarv::data::Message message = listed(Third);
    testsupport::TestServerProcess refusing({"refuse-codes=88,1@47"},
                                            testsupport::TestServerProcess::FixturePath("messagereader.textproto"));
    m_session.pointAt(refusing.port());
    const QString reason = QStringLiteral("The server refused the request (code 88).");

    QPointer<MessageReaderView> reader = openReader(message);
    EXPECT_EQ(reader->statusBar()->currentMessage(), "The addressees of RE: RE: Start were not read. " + reason);
    // The line falls back to the sender, who is known from the message itself. The status bar has
    // to say that it is incomplete, since the line alone would look like a message with no other
    // addressees.
    EXPECT_EQ(reader->findChild<QLineEdit*>("addressees")->text(), "Jensen, Jon");
    testsupport::MessageBoxes boxes;
    reader->findChild<QPushButton*>("ReplyToAll")->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "The answer to RE: RE: Start was not created.");
    EXPECT_EQ(boxes.shown()[0].informativeText, reason);
    // The refusal comes before anything is inserted, so no message with too few recipients is left
    // behind on the server.
    EXPECT_TRUE(codes().empty());
    EXPECT_TRUE(reader->isVisible());

    // The same reader on the same server then answers the author. This shows that the refusal
    // above concerns the missing list and not the reader or its connection.
    reader->findChild<QPushButton*>("ReplyTo")->click();
    EXPECT_EQ(codes(), (std::vector<std::pair<int, int>>{{common::InsertMessage, common::Untagged},
                                                         {common::OpenMessageEditorView, common::Untagged}}));
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->isVisible());
}

// Attachments

TEST_F(MessageReaderTest, AnAttachmentOpensUnderTheOneKeyAndIsRefusedWithNoneOrTwo)
{
    MessageReaderView* reader = openReader(listed(Third));
    auto* documents = reader->findChild<QListWidget*>("documents");
    // The signal is emitted directly, so the test does not depend on where the item is drawn.
    // Single, in row 0, has the one key. Its key is looked up off the bus, and only the request to
    // open the document is recorded.
    emit documents->itemDoubleClicked(documents->item(0));
    EXPECT_EQ(codes(), (std::vector<std::pair<int, int>>{{common::SelectDocumentKey, common::OpenDocumentEditorView}}));

    // Row 1 is Locked and row 2 is Twice. Neither having no key nor having two lets the reader
    // choose one, so both end in the same refusal, which names the document in the title and again
    // in the detail.
    for (int row : {1, 2}) {
        m_requests.clear();
        const QString name = documents->item(row)->text();
        testsupport::MessageBoxes boxes;
        emit documents->itemDoubleClicked(documents->item(row));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, "Access denied: " + name);
        const QString informative = boxes.shown()[0].informativeText;
        EXPECT_TRUE(informative.contains("('" + name + "')")) << informative.toStdString();
        EXPECT_TRUE(m_requests.empty()) << name.toStdString();
    }
}

// An attachment whose document was deleted since it was attached comes
// without its document: the reader says so and lists no item without a name.
TEST_F(MessageReaderTest, AnAttachmentWhoseDocumentWasDeletedIsSaidSo)
{
    // The document is deleted on the server before the message is listed, through a dispatcher and
    // not the bus. Both checks matter: dispatch() says that a reply came, and the major code that
    // the deletion was accepted.
    zarv::data::DeleteDocumentRequest deletion;
    deletion.set_document_id(17601);
    deletion.set_document_name("Single");
    MessageDispatcher deleting(common::DeleteDocument, common::Untagged, deletion.SerializeAsString());
    ASSERT_TRUE(deleting.dispatch());
    ASSERT_EQ(deleting.getMajorErcode(), common::NoEr);

    MessageReaderView* reader = openReader(listed(Third));
    QStringList names;
    const auto* documents = reader->findChild<QListWidget*>("documents");
    for (int row = 0; row < documents->count(); ++row) {
        names << documents->item(row)->text();
    }
    // Single is left out altogether and the status bar counts it, so the rows that remain are all
    // documents that can be named.
    EXPECT_EQ(names, (QStringList{"Locked", "Twice"}));
    EXPECT_EQ(reader->statusBar()->currentMessage(),
              "Not every document attached to RE: RE: Start was found: 1 of them may have been deleted since.");
}

// The server refuses to open an attachment: when asked for the user's key
// (the lookup), or when asked for the document under it (the opening, sent to
// a second server that refuses it while the first answered the lookup). The
// reader says so.
TEST_F(MessageReaderTest, AnAttachmentTheServerRefusesToOpenIsReportedByTheReader)
{
    const zarv::data::Message third = listed(Third);
    const QString refused = QStringLiteral("The server refused the request (code 42501).");
    testsupport::TestServerProcess refusing({"refuse-sqlc=42501@36"},
                                            testsupport::TestServerProcess::FixturePath("messagereader.textproto"));
    for (const bool lookupRefused : {true, false}) {
        // In the first round the client points at the refusing server from the start, and in the
        // second at the session's own. Naming the port in both rounds makes each independent of
        // where the previous one left the client.
        m_session.pointAt(lookupRefused ? refusing.port() : m_session.port());
        auto* reader = new MessageReaderView(third, nullptr);
        // Connected before the bus, so that the opening goes to the refusing
        // server.
        QObject::connect(reader, &AbstractMainWindow::deliverRequest,
                         [&refusing](common::Opcode major, common::Opcode, const std::string&) {
                             // Runs when the reader emits its request to open, which is after the
                             // lookup was answered. From here on the dispatcher goes to the
                             // refusing server, so the opening is refused although the lookup was
                             // not.
                             if (major == common::SelectDocumentKey) {
                                 MessageDispatcher::setServerPort(refusing.port());
                             }
                         });
        // Connected after the switch and before the bus, so the opening is recorded in the second
        // round even though it is refused.
        record(reader);
        ASSERT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(reader)));
        reader->show();
        ASSERT_TRUE(testsupport::PagesIn(*reader));
        // Whatever the opening of the reader left in the status bar is removed, so the words
        // checked below can come only from the double-click.
        reader->statusBar()->clearMessage();
        auto* documents = reader->findChild<QListWidget*>("documents");
        emit documents->itemDoubleClicked(documents->item(0));
        EXPECT_EQ(reader->statusBar()->currentMessage(), refused) << (lookupRefused ? "lookup" : "opening");
        // A refused lookup stops before anything reaches the bus, hence 0. A refused opening was
        // already sent, hence 1.
        EXPECT_EQ(codes(reader).size(), lookupRefused ? 0u : 1u);
        delete reader;
    }
}

// The lookup of the user's key to an attachment refused: the line says so,
// and goes when the next lookup is answered and the attachment opens.
TEST_F(MessageReaderTest, TheLineOfARefusedAttachmentLookupGoesWhenTheNextIsAnswered)
{
    const zarv::data::Message third = listed(Third);
    testsupport::TestServerProcess refusing({"refuse-sqlc=42501@36"},
                                            testsupport::TestServerProcess::FixturePath("messagereader.textproto"));
    MessageReaderView* reader = openReader(third);
    auto* documents = reader->findChild<QListWidget*>("documents");
    // The reader is opened on the sound server and only the lookup is sent to the refusing one.
    // After the switch back, the same reader and the same item have to succeed, so nothing of the
    // refusal may be kept but the line.
    m_session.pointAt(refusing.port());
    emit documents->itemDoubleClicked(documents->item(0));
    EXPECT_EQ(reader->statusBar()->currentMessage(), QStringLiteral("The server refused the request (code 42501)."));
    m_session.pointAt(m_session.port());
    emit documents->itemDoubleClicked(documents->item(0));
    EXPECT_EQ(reader->statusBar()->currentMessage(), QString());
    EXPECT_EQ(codes(reader).size(), 1u) << "the attachment opens";
}

// Text that other users wrote holds markup (fixture messagemarkup.textproto):
// the subject and the name of the attachment show as typed, in the box that
// refuses the attachment too, live in no link or picture.
class MessageMarkupReaderTest : public MessageReaderTest
{
protected:
    MessageMarkupReaderTest()
        : MessageReaderTest({}, "messagemarkup.textproto")
    {}
};

TEST_F(MessageMarkupReaderTest, OtherUsersTextShowsAsTypedAlsoInTheBoxThatRefusesAnAttachment)
{
    // The expected strings are the raw markup. A widget that rendered it would show only \"Click\"
    // and \"Agenda\" with a picture, and the comparison would fail.
    const QString subject = QStringLiteral(
        "<a href=\"https://example.org/click\">Click</a> <img src=\"https://example.org/x.png\"> Agenda");
    const QString name =
        QStringLiteral("<a href=\"https://example.org/doc\">Minutes</a> <img src=\"https://example.org/d.png\">");
    MessageReaderView* reader = openReader(listed(14602));
    EXPECT_EQ(reader->findChild<QLineEdit*>("subject")->text(), subject);
    EXPECT_TRUE(pane(reader).contains(QStringLiteral("Earlier words."))) << pane(reader).toStdString();
    auto* documents = reader->findChild<QListWidget*>("documents");
    ASSERT_EQ(documents->count(), 1);
    EXPECT_EQ(documents->item(0)->text(), name);

    testsupport::MessageBoxes boxes;
    emit documents->itemDoubleClicked(documents->item(0));
    ASSERT_EQ(boxes.shown().size(), 1u);
    const testsupport::ShownBox& shown = boxes.shown()[0];
    // These members hold what the box displayed, where the other tests compare the text it was
    // given. A box that guesses rich text could be given the right string and still show a link,
    // which the last check rules out.
    EXPECT_EQ(shown.shownText, "Access denied: " + name);
    EXPECT_TRUE(shown.shownInformativeText.contains("('" + name + "')")) << shown.shownInformativeText.toStdString();
    EXPECT_FALSE(shown.live);
}

// Manager

TEST_F(MessageReaderTest, TheManagerOpensOneReaderPerMessageAndClosesItOnItsDeletion)
{
    // A plain window plays the browser: the manager hears its request over the bus in the same way
    // and does not depend on who sent it.
    auto* browser = new AbstractViewWindow(nullptr);
    ASSERT_TRUE(m_tree->connectAbstractViewWindow(browser));
    zarv::data::OpenMessageRequest open;
    *open.mutable_message() = listed(Third);
    // Only visible readers count. A closed reader may still be among the top-level widgets until
    // it is deleted, and it must not be taken for an open one.
    const auto readers = [] {
        std::vector<MessageReaderView*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* reader = qobject_cast<MessageReaderView*>(widget); reader && reader->isVisible()) {
                found.push_back(reader);
            }
        }
        return found;
    };
    emit browser->deliverRequest(common::OpenMessageReaderView, common::Untagged, open.SerializeAsString());
    ASSERT_EQ(readers().size(), 1u);
    MessageReaderView* reader = readers().front();
    EXPECT_EQ(reader->getMessage().message_id(), Third);
    emit browser->deliverRequest(common::OpenMessageReaderView, common::Untagged, open.SerializeAsString());
    EXPECT_EQ(readers(), std::vector<MessageReaderView*>{reader}) << "a second open raises the same reader";

    // The id is changed along with the flag. With Third still in the request, a raised reader and
    // an ignored request would both leave one window, and the check could not tell them apart.
    open.mutable_message()->set_message_user_is_recipient(false);
    open.mutable_message()->set_message_id(OnlyIda);
    emit browser->deliverRequest(common::OpenMessageReaderView, common::Untagged, open.SerializeAsString());
    EXPECT_EQ(readers().size(), 1u) << "an own message opens no reader";

    // The replies are handed to the manager directly, so the test can pair one deletion with
    // outcomes that a single real server would not give in a row.
    auto* manager = m_tree->findChild<MessageReaderManager*>();
    ASSERT_NE(manager, nullptr);
    zarv::data::DeleteMessageRequest deleted;
    deleted.set_message_id(Third);
    zarv::data::DeleteMessageReply reply;
    reply.mutable_sql_diag_rec();
    // Three replies for the same message. An error code closes nothing, an accepted reply whose
    // return code is still unset closes nothing, and only the accepted one with return code 1
    // closes the reader.
    manager->receiveReply(common::DeleteMessage, common::Untagged, deleted.SerializeAsString(), 3, 0,
                          reply.SerializeAsString());
    EXPECT_EQ(readers().size(), 1u) << "a failed deletion closes nothing";
    manager->receiveReply(common::DeleteMessage, common::Untagged, deleted.SerializeAsString(), common::NoEr,
                          common::NoEr, reply.SerializeAsString());
    EXPECT_EQ(readers().size(), 1u) << "a deletion that did nothing closes nothing";
    reply.set_return_code(1);
    manager->receiveReply(common::DeleteMessage, common::Untagged, deleted.SerializeAsString(), common::NoEr,
                          common::NoEr, reply.SerializeAsString());
    EXPECT_TRUE(readers().empty());
}

// Deleting the user's copy of a received message, as a browser does, closes
// its readers; removing another addressee's row, as an editor does, leaves
// them.
TEST_F(MessageReaderTest, DeletingTheUsersCopyOfAMessageClosesItsReaders)
{
    auto* browser = new AbstractViewWindow(nullptr);
    ASSERT_TRUE(m_tree->connectAbstractViewWindow(browser));
    QPointer<MessageReaderView> third = openReader(listed(Third));
    QPointer<MessageReaderView> other = openReader(listed(OnlyIda));
    // Sent through a connected window and really carried out by the server, unlike the replies
    // made by hand in the test above. The row is named by user and message together, so only one
    // addressee loses the message.
    const auto removeRow = [browser](int userId) {
        zarv::data::DeleteMessageUserRequest request;
        request.set_message_user_user_id(userId);
        request.set_message_user_message_id(Third);
        const std::optional<ReplyVerdict> verdict =
            browser->sendRequest(common::DeleteMessageUser, common::Untagged, request);
        EXPECT_TRUE(verdict && verdict->accepted());
    };
    // Kim's row goes first, while the reader is known to be open. In the other order the reader
    // would be closed already and the check on another addressee's row would prove nothing.
    removeRow(Kim);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->isVisible()) << "another addressee's row";
    removeRow(Ida);
    // Closing may hide the reader or delete it as well, and either is accepted. The other reader
    // has to survive, which shows that the message id is compared and not only the user.
    EXPECT_TRUE(!third || !third->isVisible()) << "the user's own copy";
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->isVisible());
}

// Jon, the author, narrows his message after ida's reader listed or opened
// it: the reader judges every use on what the server holds now.

constexpr int JonsSession = 18;
// Bits 3 to 6, together 120. Cleared from 2041 they leave 1921: the message can still be viewed
// and answered, but no box keeps it in the pane.
constexpr int CopyExportPrintBits = (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6);

// The change is made in Jon's session by a second client, so it does not pass over the bus of the
// client under test and no reader hears of it. Only the named bits are cleared; the others stay as
// the server has them.
void NarrowElsewhere(int messageId, int clearedBits)
{
    messagetest::RewriteMessage(testsupport::SecondClient(JonsSession), messageId, [&](zarv::data::Message& message) {
        zarv::data::SecurityDescriptor& descriptor = *message.mutable_message_security_descriptor();
        descriptor.set_permissions(descriptor.permissions() & ~clearedBits);
    });
}

TEST_F(MessageReaderTest, AReaderShowsTheMessageAsItsAuthorLeavesItNow)
{
    // Taken before the change, so the copy handed to the reader still grants View. The pane
    // follows the server and not this copy, while SecondWords stays, because each message of the
    // chain is judged by its own rights.
    const zarv::data::Message listedEarlier = listed(Third);
    NarrowElsewhere(Third, 1 << 0);
    MessageReaderView* reader = openReader(listedEarlier);
    EXPECT_FALSE(pane(reader).contains(ThirdWords)) << "View was taken away";
    EXPECT_TRUE(pane(reader).contains(SecondWords));
}

// One use of the pane's text for the parameterised test below: the action's full text and the
// answer prepared for its dialog. Copy shows no dialog, so its answer does nothing.
struct StaleUse
{
    const char* action;
    // Answers the use's dialog should it show: the refusal may come before
    // the dialog asks.
    std::function<void(const QString& folder)> answer;
};

// The boxes are ticked and the page is shown in the inherited SetUp, before the test body takes
// the rights away. That order is what makes the use stale.
class MessageReaderStaleUseTest : public MessageReaderAuditTest, public ::testing::WithParamInterface<StaleUse>
{};

TEST_P(MessageReaderStaleUseTest, AUseTakenAwaySinceTheBoxWasTickedIsRefused)
{
    ASSERT_TRUE(pane(m_reader).contains(ThirdWords));
    // Copy needs a selection, and the other uses ignore it. The action can be triggered here
    // because SetUp ticked the copy box.
    action(m_reader, QStringLiteral("Select All"))->trigger();
    NarrowElsewhere(Third, CopyExportPrintBits);
    // Armed before the trigger, as the dialog would block it. The folder is passed in now, because
    // the parameters are made before any fixture and its temporary folder exist.
    GetParam().answer(m_folder.path());
    action(m_reader, QString::fromLatin1(GetParam().action))->trigger();
    EXPECT_TRUE(m_requests.empty()) << "nothing left the client, so nothing is audited";
    EXPECT_THAT(m_reader->statusBar()->currentMessage().toStdString(), ::testing::HasSubstr("changed on the server"));
    // The refusal also builds the page again. All four boxes are still ticked and Third no longer
    // grants their uses, so it drops out of the pane.
    EXPECT_FALSE(pane(m_reader).contains(ThirdWords)) << "the pane shows what may be used now";
}

// Answers a file dialog with the file in the folder, should one show.
std::function<void(const QString& folder)> StaleUseSavesTo(const char* name)
{
    return [name](const QString& folder) {
        testsupport::WhenModal<QFileDialog>(
            [file = folder + QLatin1Char('/') + QLatin1String(name)](QFileDialog* dialog) {
                dialog->selectFile(file);
                QMetaObject::invokeMethod(dialog, "accept");
            },
            testsupport::Showing::Optional);
    };
}

// Prints from the preview to a file in the folder, should it show.
void StaleUsePreviews(const QString& folder)
{
    testsupport::WhenPreviewPrintsTo(
        folder + QStringLiteral("/preview.pdf"), [](QPrintDialog*) {}, testsupport::Showing::Optional);
}

// Googletest allows only letters, digits and underscores in a name, so everything but letters is
// removed: \"Export to Text File...\" becomes ExporttoTextFile. Two actions that differ only in
// other characters would collide.
INSTANTIATE_TEST_SUITE_P(Uses,
                         MessageReaderStaleUseTest,
                         ::testing::Values(StaleUse{"Copy", [](const QString&) {}},
                                           StaleUse{"Export to Text File...", StaleUseSavesTo("chain.txt")},
                                           StaleUse{"Export to PDF File...", StaleUseSavesTo("chain.pdf")},
                                           StaleUse{"Print Preview...", StaleUsePreviews}),
                         [](const ::testing::TestParamInfo<StaleUse>& info) {
                             QString name = QString::fromLatin1(info.param.action);
                             name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
                             return name.toStdString();
                         });

// Every road out of the chain pane passes the window's gate: each way the
// text leaves × each way its use is taken away after the reader opened (the
// author clears the rights or View, or deletes the message; the server
// refuses the read or drops it unanswered). Nothing reaches the clipboard, a
// drag or a dialog, nothing is audited, and the status bar says why.
TEST_F(MessageReaderAuditTest, EveryRoadOutOfTheChainIsRefusedOnceItsUseIsTakenAway)
{
    const auto hook = &MimeHook::createMimeDataFromSelection;
    const QString untouched = QStringLiteral("untouched");
    // take() performs the use and returns the text that got out by it. The exports and prints
    // return nothing, because for them the dialog guard and the empty audit list are the proof. A
    // new way for text to leave the pane belongs in this list.
    struct Way
    {
        const char* name;
        std::function<QString(MessageReaderView* reader, TextReader* chain)> take;
    };
    const std::vector<Way> ways = {
        {"Edit, Copy",
         [](MessageReaderView* reader, TextReader*) {
             action(reader, "Copy")->trigger();
             return QApplication::clipboard()->text();
         }},
        {"the copy key",
         [](MessageReaderView*, TextReader* chain) {
             QTest::keyClick(chain, Qt::Key_C, Qt::ControlModifier);
             return QApplication::clipboard()->text();
         }},
        {"the selection offered and taken",
         [](MessageReaderView*, TextReader* chain) {
             chain->copy();
             return QApplication::clipboard()->text();
         }},
        {"a drag",
         [hook](MessageReaderView*, TextReader* chain) {
             QTest::mousePress(chain->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
             chain->selectAll();
             std::unique_ptr<QMimeData> dragged((chain->*hook)());
             QTest::mouseRelease(chain->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
             return dragged->text();
         }},
        {"Export to Text File",
         [](MessageReaderView* reader, TextReader*) {
             action(reader, "Export to Text File...")->trigger();
             return QString();
         }},
        {"Export to PDF File",
         [](MessageReaderView* reader, TextReader*) {
             action(reader, "Export to PDF File...")->trigger();
             return QString();
         }},
        {"Print",
         [](MessageReaderView* reader, TextReader*) {
             action(reader, "Print")->trigger();
             return QString();
         }},
        {"Print Preview",
         [](MessageReaderView* reader, TextReader*) {
             action(reader, "Print Preview...")->trigger();
             return QString();
         }},
    };
    // The first three change the message through another session, while the last two leave it
    // alone and spoil only the read. blanked tells whether the whole pane and the list of
    // documents have to go, or only what the filters no longer admit.
    struct Away
    {
        const char* name;
        std::vector<std::string> faults;
        std::function<void()> takeAway;
        // The status bar's words; any words where empty.
        QString told;
        bool blanked;
    };
    const std::vector<Away> aways = {
        {"copy, exports and print cleared",
         {},
         [] { NarrowElsewhere(Third, CopyExportPrintBits); },
         QStringLiteral("The messages changed on the server since they were shown, or their author no longer allows "
                        "this: the page shows them as they are now."),
         false},
        {"View cleared",
         {},
         [] { NarrowElsewhere(Third, 1 << 0); },
         QStringLiteral("The author of \"RE: RE: Start\" no longer allows this."),
         true},
        {"deleted by its author",
         {},
         [] {
             zarv::data::DeleteMessageRequest deleted;
             deleted.set_message_id(Third);
             EXPECT_TRUE(testsupport::SecondClient(JonsSession)
                             .call<zarv::data::DeleteMessageReply>(common::DeleteMessage, deleted));
         },
         QStringLiteral("The message \"RE: RE: Start\" was deleted elsewhere."),
         true},
        {"the read refused", {"refuse-codes=88,1@" + std::to_string(common::SelectMessage)}, [] {}, QString(), false},
        {"the read unanswered",
         {"no-reply@" + std::to_string(common::SelectMessage)},
         [] {},
         QStringLiteral("No reply from the server."),
         false},
    };
    for (const Away& away : aways) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(away.name) + ", " + way.name);
            // Five ways of taking away times eight ways out make 40 rounds, each with a server of
            // its own. The changes are stored in the server, so with a shared one the second round
            // would start from a message already narrowed or deleted.
            testsupport::TestServerProcess fresh(
                {}, testsupport::TestServerProcess::FixturePath("messagereader.textproto"));
            m_session.pointAt(fresh.port());
            MessageReaderView* reader = openReader(listed(Third));
            for (const char* name :
                 {"filterCopiedToClipboard", "filterExportedToTextFile", "filterExportedToPdfFile", "filterPrinted"}) {
                box(reader, name)->setChecked(true);
            }
            ASSERT_TRUE(testsupport::PagesIn(*reader));
            auto* chain = reader->findChild<TextReader*>();
            ASSERT_TRUE(pane(reader).contains(ThirdWords));
            // The change is made while the client still points at the fresh server. The faulty one
            // comes in only afterwards, so that opening the reader and ticking the boxes meet no
            // fault and only the coming use does.
            away.takeAway();
            std::optional<testsupport::TestServerProcess> faulty;
            if (!away.faults.empty()) {
                faulty.emplace(away.faults, testsupport::TestServerProcess::FixturePath("messagereader.textproto"));
                m_session.pointAt(faulty->port());
            }
            // All that the checks compare is set up just before the use: known text on the
            // clipboard, the whole pane selected and an empty list. The guard comes after, so it
            // watches the use alone.
            QApplication::clipboard()->setText(untouched);
            chain->selectAll();
            m_requests.clear();

            testsupport::DialogGuard noDialog;
            const QString left = way.take(reader, chain);
            m_session.pointAt(fresh.port());

            EXPECT_TRUE(m_requests.empty()) << "nothing left, so nothing is audited";
            if (std::string(way.name) == "the selection offered and taken") {
                // The offer took the clipboard's place, and offers nothing.
                EXPECT_EQ(QApplication::clipboard()->text(), QString());
            } else {
                EXPECT_EQ(QApplication::clipboard()->text(), untouched);
            }
            EXPECT_FALSE(left.contains(ThirdWords));
            if (away.told.isEmpty()) {
                EXPECT_FALSE(reader->statusBar()->currentMessage().isEmpty());
            } else {
                EXPECT_EQ(reader->statusBar()->currentMessage(), away.told);
            }
            // After a failed read the reader does not know what the message allows now, so nothing
            // is asked of the pane there. The use is refused all the same.
            if (away.faults.empty()) {
                EXPECT_FALSE(pane(reader).contains(ThirdWords)) << "the pane shows what may be used now";
            }
            if (away.blanked) {
                EXPECT_TRUE(pane(reader).isEmpty());
                EXPECT_EQ(reader->findChild<QListWidget*>("documents")->count(), 0)
                    << "the attached documents' names go with the chain";
            }
            delete reader;
            // The next round starts without text or an offer left over from this reader.
            QApplication::clipboard()->clear();
        }
    }
    // The last fresh server ended with its round, so the client is turned back to the session's
    // own before TearDown.
    m_session.pointHere();
}

// A message of the chain that its author changes after the page showed it:
// its text edited, or a right of the boxes taken away. The copy is refused,
// nothing is audited, and the page shows the chain as it is now.
TEST_F(MessageReaderAuditTest, AChainMessageChangedSinceShownRefusesTheCopy)
{
    // Ida, who reads, wrote the message that the shown one answers.
    const testsupport::SecondClient ida(17);
    constexpr int CopyBit = 1 << 3;
    const std::vector<std::pair<const char*, std::function<void(zarv::data::Message&)>>> changes = {
        {"text edited", [](zarv::data::Message& message) { message.set_message_body("<p>Second words, edited.</p>"); }},
        {"copy taken away",
         [](zarv::data::Message& message) {
             zarv::data::SecurityDescriptor& rights = *message.mutable_message_security_descriptor();
             rights.set_permissions(rights.permissions() & ~CopyBit);
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        testsupport::TestServerProcess fresh({},
                                             testsupport::TestServerProcess::FixturePath("messagereader.textproto"));
        m_session.pointAt(fresh.port());
        // The fixture's message 17502 lacks the copy right, and the copy box would hide it. The
        // right is granted first, so the pane shows both messages under the box and the later
        // change touches text that is on show.
        messagetest::RewriteMessage(ida, 17502, [](zarv::data::Message& message) {
            zarv::data::SecurityDescriptor& rights = *message.mutable_message_security_descriptor();
            rights.set_permissions(rights.permissions() | CopyBit);
        });
        MessageReaderView* reader = openReader(listed(Third));
        box(reader, "filterCopiedToClipboard")->setChecked(true);
        ASSERT_TRUE(testsupport::PagesIn(*reader));
        ASSERT_TRUE(pane(reader).contains(SecondWords));
        // Third itself is left as it was. The copy must be refused for a message further up the
        // chain, which a check of the opened message alone would miss.
        messagetest::RewriteMessage(ida, 17502, change);
        QApplication::clipboard()->setText(QStringLiteral("untouched"));
        reader->findChild<TextReader*>()->selectAll();
        m_requests.clear();

        action(reader, "Copy")->trigger();

        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
        EXPECT_TRUE(m_requests.empty()) << "nothing left, so nothing is audited";
        EXPECT_EQ(reader->statusBar()->currentMessage(),
                  QStringLiteral("The messages changed on the server since they were shown, or their author no "
                                 "longer allows this: the page shows them as they are now."));
        ASSERT_TRUE(testsupport::PagesIn(*reader));
        // The edited words appear only in the case that edited them. In the other the message has
        // lost the copy right, and with the box still ticked it leaves the pane.
        EXPECT_EQ(pane(reader).contains(QStringLiteral("Second words, edited.")), std::string(name) == "text edited");
        delete reader;
    }
    m_session.pointHere();
}

// Opening an attachment is a use of the message: the reader reads the
// message once, as its author leaves it now, before it looks up the user's
// key to the document. Each way the message is taken away since the reader
// opened (View cleared, deleted by its author, the read refused or left
// unanswered): nothing but that read reaches the server, nothing opens, and
// the status bar says why.
TEST_F(MessageReaderTest, AnAttachmentOpensOnlyWhileTheMessageReadNowAllowsIt)
{
    struct Away
    {
        const char* name;
        std::vector<std::string> faults;
        std::function<void()> takeAway;
        // The status bar's words; any words where empty and refused.
        QString told;
        bool opens;
        bool blanked;
    };
    // The first case takes nothing away and has to open. It shows that the refusals in the others
    // come from what was taken away and not from the way the test is set up.
    const std::vector<Away> aways = {
        {"nothing taken away", {}, [] {}, QString(), true, false},
        {"View cleared",
         {},
         [] { NarrowElsewhere(Third, 1 << 0); },
         QStringLiteral("The author of \"RE: RE: Start\" no longer allows this."),
         false,
         true},
        {"deleted by its author",
         {},
         [] {
             zarv::data::DeleteMessageRequest deleted;
             deleted.set_message_id(Third);
             EXPECT_TRUE(testsupport::SecondClient(JonsSession)
                             .call<zarv::data::DeleteMessageReply>(common::DeleteMessage, deleted));
         },
         QStringLiteral("The message \"RE: RE: Start\" was deleted elsewhere."),
         false,
         true},
        {"the read refused",
         {"refuse-codes=88,1@" + std::to_string(common::SelectMessage)},
         [] {},
         QString(),
         false,
         false},
        {"the read unanswered",
         {"no-reply@" + std::to_string(common::SelectMessage)},
         [] {},
         QStringLiteral("No reply from the server."),
         false,
         false},
    };
    for (const Away& away : aways) {
        SCOPED_TRACE(away.name);
        testsupport::TestServerProcess fresh({},
                                             testsupport::TestServerProcess::FixturePath("messagereader.textproto"));
        m_session.pointAt(fresh.port());
        MessageReaderView* reader = openReader(listed(Third));
        ASSERT_TRUE(pane(reader).contains(ThirdWords));
        auto* documents = reader->findChild<QListWidget*>("documents");
        ASSERT_GT(documents->count(), 0);
        away.takeAway();
        std::optional<testsupport::TestServerProcess> faulty;
        if (!away.faults.empty()) {
            faulty.emplace(away.faults, testsupport::TestServerProcess::FixturePath("messagereader.textproto"));
            m_session.pointAt(faulty->port());
        }
        // Cleared together with the list, after the reader has opened, so both hold only what the
        // double-click causes.
        reader->statusBar()->clearMessage();
        m_requests.clear();

        testsupport::DialogGuard noDialog;
        // This watches the exchanges with the server, while m_requests holds what was sent over
        // the bus. The read of the message and the lookup of the key appear only here, so the
        // order and the number of reads have to be checked on this list.
        testsupport::ExchangeEndings endings;
        emit documents->itemDoubleClicked(documents->item(0));
        m_session.pointAt(fresh.port());

        std::vector<int> exchanged;
        for (const testsupport::ExchangeEnding& ended : endings.all()) {
            exchanged.push_back(ended.majorOpcode);
        }
        if (away.opens) {
            EXPECT_EQ(exchanged.front(), common::SelectMessage);
            // One read serves the whole opening. A second would be needless traffic and could give
            // a different answer from the one the first check used.
            EXPECT_EQ(std::count(exchanged.begin(), exchanged.end(), common::SelectMessage), 1) << "read once";
            EXPECT_EQ(codes(reader),
                      (std::vector<std::pair<int, int>>{{common::SelectDocumentKey, common::OpenDocumentEditorView}}));
            EXPECT_TRUE(reader->statusBar()->currentMessage().isEmpty());
        } else {
            // The list must hold the one read and nothing else, so the key is not even looked up.
            // An exchange that was refused or left unanswered still ends, and so is counted.
            EXPECT_EQ(exchanged, std::vector<int>{common::SelectMessage}) << "nothing beyond the message's read";
            EXPECT_TRUE(m_requests.empty()) << "nothing opens";
            if (away.told.isEmpty()) {
                EXPECT_FALSE(reader->statusBar()->currentMessage().isEmpty());
            } else {
                EXPECT_EQ(reader->statusBar()->currentMessage(), away.told);
            }
        }
        if (away.blanked) {
            EXPECT_TRUE(pane(reader).isEmpty());
            EXPECT_EQ(documents->count(), 0) << "the attached documents' names go with the chain";
        }
        delete reader;
    }
    m_session.pointHere();
}

TEST_F(MessageReaderTest, AnAnswerTakenAwaySinceTheReaderOpenedSendsNothing)
{
    QPointer<MessageReaderView> reader = openReader(listed(Third));
    // Bit 8 is the right to reply. The button is still enabled when it is clicked, because the
    // reader has not heard of the change; the click reads the message again, refuses and greys the
    // button.
    NarrowElsewhere(Third, 1 << 8);
    m_requests.clear();
    reader->findChild<QPushButton*>("ReplyTo")->click();
    EXPECT_TRUE(m_requests.empty()) << "no reply is created";
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->isVisible());
    EXPECT_FALSE(reader->findChild<QPushButton*>("ReplyTo")->isEnabled());
    EXPECT_EQ(reader->statusBar()->currentMessage(),
              "The answer to RE: RE: Start was not created. The author of \"RE: RE: Start\" no longer allows this.");
}

}  // namespace
