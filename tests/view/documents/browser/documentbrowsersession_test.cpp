// The document browser end to end: opened by its manager on the client's
// bus, talking to the project's test server over the browser's fixture
// (product/testserver/fixtures/docbrowser.textproto) under its open session.

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/gui/dialogs/passcodedialog.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/search/documentsearchdialogs.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/component/logonsession.h"
#include "product/client/view/documents/browser/documentbrowsermanager.h"
#include "product/client/view/shared/sessionduration.h"
#include "tests/support/clientsession.h"
#include "tests/support/documentbrowsertestsupport.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"

#include "openfolderkeyrequest3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectuserrequest3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using browsertest::Dana;
using browsertest::FieldsPresent;
using browsertest::FolderKey;
using browsertest::KeyRules;
using browsertest::MainPane;
using browsertest::SidePane;
using browsertest::Texts;
using browsertest::UserId;
using testsupport::MessageBoxes;
using testsupport::WhenModal;

// A window of another part of the client, hung on the bus: it asks for
// browsers as the console and the key lists do.
class OtherWindow : public AbstractViewWindow
{
public:
    OtherWindow()
        : AbstractViewWindow(nullptr)
    {}
};

// The requests that a browser sent, with the fields that name records.
std::string DescribeSent(common::Opcode major, common::Opcode minor, const std::string& payload)
{
    // The line starts with both opcodes in decimal, so a request whose major has no branch below
    // still leaves a trace: the first test expects a bare "52 -33".
    std::string line = std::to_string(major) + " " + std::to_string(minor);
    // Adds a field only if the message carries it, so a zero that was set shows as "=0" while an
    // unset field leaves no text. An exact match on the line therefore also proves that the other
    // fields named in that branch were absent.
    const auto field = [&line](const char* name, bool present, int value) {
        if (present) {
            line += std::string(" ") + name + "=" + std::to_string(value);
        }
    };
    // Each branch parses the payload as its own request type and names the fields in a fixed
    // order. The expected strings depend on that order: major 39 gives "39 -6 parent=1210
    // user=101", with the parent before the user.
    if (major == common::SelectFolder) {
        zarv::data::SelectFolderRequest request;
        request.ParseFromString(payload);
        field("parent", request.has_folder_parent_id(), request.folder_parent_id());
    } else if (major == common::SelectDocument) {
        zarv::data::SelectDocumentRequest request;
        request.ParseFromString(payload);
        field("folder", request.has_document_folder_id(), request.document_folder_id());
        field("document", request.has_document_id(), request.document_id());
    } else if (major == common::SelectGroupKey) {
        zarv::data::SelectGroupKeyRequest request;
        request.ParseFromString(payload);
        field("user", request.has_group_key_user_id(), request.group_key_user_id());
    } else if (major == common::SelectUser) {
        zarv::data::SelectUserRequest request;
        request.ParseFromString(payload);
        field("group", request.has_user_group_id(), request.user_group_id());
    } else if (major == common::SelectFolderKey) {
        zarv::data::SelectFolderKeyRequest request;
        request.ParseFromString(payload);
        field("parent", request.has_folder_parent_id(), request.folder_parent_id());
        field("user", request.has_folder_key_user_id(), request.folder_key_user_id());
    } else if (major == common::SelectDocumentKey) {
        zarv::data::SelectDocumentKeyRequest request;
        request.ParseFromString(payload);
        field("user", request.has_document_key_user_id(), request.document_key_user_id());
        field("folder", request.has_document_folder_id(), request.document_folder_id());
        field("document", request.has_document_key_document_id(), request.document_key_document_id());
    }
    return line;
}

// Sets up a test server session, a component tree holding the browser manager, and a second window
// that sends requests to it. Tests ask for browsers through that window, then work on the real
// widgets and compare pane texts, status bar and recorded requests. Derived fixtures vary the
// server's faults or its data.
class DocumentBrowserSessionTest : public ::testing::Test
{
protected:
    // The faults go to the test server as strings that end in "@" and a major opcode, the same
    // number that DescribeSent puts first in a line. "no-reply@40" thus concerns the folder
    // listing that is recorded as "40 -38 parent=1100".
    explicit DocumentBrowserSessionTest(const std::vector<std::string>& faults = {},
                                        const char* fixture = "docbrowser.textproto")
        : m_session(fixture, faults)
    {}

    void SetUp() override
    {
        testsupport::PrepareClient();
        // A fatal failure in SetUp keeps the test body from running, so no test works against a
        // server that did not start.
        ASSERT_TRUE(m_session.running());
        m_session.openSession(7).setUser(Dana());
        // The browser manager is the one view manager factory given to this tree, so the tests
        // exercise it without the other view managers of the client.
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<DocumentBrowserManager>});
        // Must come before any ask(): it joins m_other to the tree, which is how the signals it
        // emits reach the manager.
        ASSERT_TRUE(m_tree->connectAbstractViewWindow(&m_other));
    }

    // The browsers are top-level windows, so they are deleted by hand, and before the tree that
    // holds their manager. The recorder connected in openBrowser() writes to m_requests through
    // this fixture, so a browser must not go on sending after the fixture is gone.
    void TearDown() override
    {
        for (DocumentBrowserView* browser : browsers()) {
            delete browser;
        }
        m_tree.reset();
    }

    // The manager hands back no pointer, so browsers are found among the application's top-level
    // widgets. Hidden ones are left out. Qt promises no order for that list, so a test with
    // several browsers must not rely on their positions. The result is a separate vector, which
    // lets TearDown delete browsers while walking it.
    static std::vector<DocumentBrowserView*> browsers()
    {
        std::vector<DocumentBrowserView*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* browser = qobject_cast<DocumentBrowserView*>(widget); browser && browser->isVisible()) {
                found.push_back(browser);
            }
        }
        return found;
    }

    // Asks the manager for browsers, as the console or a key list does.
    void ask(common::Opcode minor, const std::string& payload = std::string())
    {
        emit m_other.deliverRequest(common::OpenDocumentBrowserView, minor, payload);
    }

    // Opens a browser and starts recording what it sends. It fits only the first browser of a
    // test, as it expects exactly one to be visible; further ones are opened with ask() and are
    // not recorded. The count uses EXPECT because gtest's ASSERT macros need a function that
    // returns void.
    DocumentBrowserView& openBrowser()
    {
        ask(common::Untagged);
        const std::vector<DocumentBrowserView*> open = browsers();
        EXPECT_EQ(open.size(), 1U);
        DocumentBrowserView& browser = *open.front();
        // Connected after the browser was opened, so whatever it sent while opening is not in
        // m_requests.
        QObject::connect(&browser, &DocumentBrowserView::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& payload) {
                             m_requests.push_back(DescribeSent(major, minor, payload));
                         });
        return browser;
    }

    // Opens a side pane entry by its exact text, which must occur once. A failed ASSERT leaves
    // this helper but not the calling test, which goes on to its own checks.
    static void click(DocumentBrowserView& browser, const QString& text)
    {
        SidePaneListWidget& side = SidePane(browser);
        const QList<QListWidgetItem*> found = side.findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // The entry is made current and then opened by a direct call, so no mouse event or widget
        // position is involved.
        side.setCurrentItem(found.front());
        side.open(found.front());
    }

    static void doubleClick(DocumentBrowserView& browser, const QString& text)
    {
        MainPaneListWidget& main = MainPane(browser);
        const QList<QListWidgetItem*> found = main.findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // Qt emits this signal when the user activates an item, so emitting it runs the slots
        // connected to it without a simulated mouse event.
        emit main.itemActivated(found.front());
    }

    // Finds the countdown by the start of its text among the status bar's labels. With no such
    // label it returns a null string, which compares equal to an empty one, so comparing with
    // QString() tests that no countdown is shown.
    static QString countdown(const DocumentBrowserView& browser)
    {
        for (const QLabel* label : browser.statusBar()->findChildren<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("Session Duration"))) {
                return label->text();
            }
        }
        return QString();
    }

    // Declared first and so destroyed last: the session with the server outlives the tree, the
    // other window and the message box recorder.
    testsupport::TestSession m_session;
    std::unique_ptr<ApplicationComponent> m_tree;
    OtherWindow m_other;
    // Holds the descriptions in the order of sending. Tests clear it before a step so that the
    // next comparison covers that step alone.
    std::vector<std::string> m_requests;
    MessageBoxes m_boxes;
};

// Follows one user through folders, groups and another user's shared keys, and checks at each stop
// both what was asked of the server and what the panes show.
TEST_F(DocumentBrowserSessionTest, FromTheHomeFolderToAFolderKeyCountingDown)
{
    DocumentBrowserView& browser = openBrowser();
    EXPECT_EQ(MainPane(browser).count(), 0);

    click(browser, "Home Folder");
    // One click sends two listings for folder 1100, its subfolders with major 40 and its documents
    // with major 37. The pane puts the folders ahead of the documents.
    EXPECT_EQ(m_requests, (std::vector<std::string>{"40 -38 parent=1100", "37 -38 folder=1100"}));
    EXPECT_EQ(Texts(MainPane(browser)), QStringList({"Projects", "Letters", "Readme"}));
    doubleClick(browser, "Projects");
    EXPECT_EQ(Texts(MainPane(browser)), QStringList({"Plan", "Minutes"}));
    // The opened folder was added to the side pane below the two home entries.
    EXPECT_EQ(Texts(SidePane(browser)), QStringList({"Home Folder", "Home Groups", "Projects"}));

    m_requests.clear();
    click(browser, "Home Groups");
    EXPECT_EQ(Texts(MainPane(browser)), QStringList({"Staff"}));
    doubleClick(browser, "Staff");
    EXPECT_EQ(Texts(MainPane(browser)), QStringList({"Eaton, Eli", "Ford, "}));
    doubleClick(browser, "Eaton, Eli");
    // The list was last cleared before "Home Groups", so it covers three steps: the groups of user
    // 101, the members of group 301, and then two requests for the folder keys and document keys
    // below folder 1200.
    EXPECT_EQ(m_requests, (std::vector<std::string>{"41 1 user=101", "50 1 group=301", "39 -6 parent=1200 user=101",
                                                    "36 -5 user=101 folder=1200"}));
    EXPECT_EQ(Texts(MainPane(browser)), QStringList({"Shared Reports", "Open Share", "Eli's note"}));

    m_requests.clear();
    // Has to be arranged before the double click: a modal dialog runs its own event loop inside
    // that call, so no later line of the test could answer it.
    WhenModal<PasscodeDialog>([](PasscodeDialog* dialog) {
        dialog->setPasscode(QStringLiteral("2468"));
        dialog->accept();
    });
    doubleClick(browser, "Shared Reports");
    EXPECT_TRUE(m_boxes.shown().empty());
    EXPECT_EQ(m_requests, (std::vector<std::string>{"39 -6 parent=1210 user=101", "36 -5 user=101 folder=1210"}));
    // Folder keys first; the expired key is not shown.
    EXPECT_EQ(Texts(MainPane(browser)), QStringList({"Archive", "Budget summary", "Old figures"}));
    // The text reads as hours and minutes: the next test moves the clock on by two hours to end
    // the same session.
    EXPECT_EQ(countdown(browser), QStringLiteral("Session Duration [02:00]"));
    EXPECT_TRUE(browser.action(browser::Search)->isEnabled());
    // Rows 1 and 2 are "Budget summary" and "Old figures" by the text check above. Bold marks a
    // key that has not been opened yet.
    const QListWidgetItem* budget = MainPane(browser).item(1);
    EXPECT_TRUE(budget->font().bold());
    const QListWidgetItem* switchedOff = MainPane(browser).item(2);
    // An inactive key stays listed, unlike an expired one, but without item flags it can be
    // neither selected nor activated by the user, and its tool tip gives the reason.
    EXPECT_EQ(switchedOff->flags(), Qt::NoItemFlags);
    EXPECT_EQ(switchedOff->toolTip(), QStringLiteral("Key Inactive"));
    EXPECT_EQ(SidePane(browser).currentItem()->text(), QStringLiteral("Shared Reports"));

    // Opening the key not opened before clears its emphasis on the server and
    // in the browser.
    m_requests.clear();
    doubleClick(browser, "Budget summary");
    EXPECT_EQ(m_requests, (std::vector<std::string>{"36 -35 user=101 document=1600", "52 -33"}));
    EXPECT_FALSE(MainPane(browser).item(1)->font().bold());
    // An empty status bar shows that opening the document and updating its key reported no
    // failure.
    EXPECT_EQ(browser.statusBar()->currentMessage(), QString());

    // Another navigation stops the countdown.
    click(browser, "Home Folder");
    EXPECT_EQ(countdown(browser), QString());
}

// The folder key's session ends while its Search is open: the search closes
// unanswered and what the user would have chosen in it opens nothing.
TEST_F(DocumentBrowserSessionTest, ASearchOpenWhenTheKeysSessionEndsClosesAndOpensNothing)
{
    const boost::posix_time::ptime start = boost::posix_time::time_from_string("2026-03-01 10:00:00");
    // Put in place before the folder key is opened, so that its session starts at exactly 10:00
    // and the two hours run out at exactly 12:00.
    common::FixedClock clock(start);
    // The browser is expected to be destroyed within this test. A QPointer turns null when that
    // happens, where a plain reference would dangle.
    QPointer<DocumentBrowserView> browser = &openBrowser();
    click(*browser, "Home Groups");
    doubleClick(*browser, "Staff");
    doubleClick(*browser, "Eaton, Eli");
    WhenModal<PasscodeDialog>([](PasscodeDialog* dialog) {
        dialog->setPasscode(QStringLiteral("2468"));
        dialog->accept();
    });
    doubleClick(*browser, "Shared Reports");
    ASSERT_EQ(countdown(*browser), QStringLiteral("Session Duration [02:00]"));
    m_requests.clear();

    // Starts as false, so the check after the trigger also fails if the search dialog never
    // appeared.
    bool closed = false;
    WhenModal<FolderKeyDocumentSearchDialog>([&](FolderKeyDocumentSearchDialog* dialog) {
        clock.set(start + boost::posix_time::hours(2));
        // The fixed clock moves only when set, so the tick is delivered by hand to make the
        // browser notice the new time. It arrives while the dialog's modal loop is running.
        browser->receiveEvent(common::ClockTicked, common::Untagged, std::string());
        closed = !dialog->isVisible();
        // Reached only if the dialog outlived the session. It then searches, picks the first row
        // and accepts, which lets trigger() return instead of blocking, and a document opened that
        // way would show up in m_requests.
        if (!closed) {
            QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
            buttons->button(QDialogButtonBox::Apply)->click();
            dialog->findChild<QTableWidget*>()->selectRow(0);
            buttons->button(QDialogButtonBox::Ok)->click();
        }
    });
    browser->action(browser::Search)->trigger();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(m_requests.empty());
    // Deletion through deleteLater() waits for an event loop. Sending the deferred deletes now
    // makes the browser's own end visible to the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browser.isNull());
}

// A wrong passcode stops the opening before any key is requested, and the folder can be tried
// again from the side pane in the same browser.
TEST_F(DocumentBrowserSessionTest, ARefusedPasscodeLeavesThePaneEmptyAndTheRightOneOpens)
{
    DocumentBrowserView& browser = openBrowser();
    click(browser, "Home Groups");
    doubleClick(browser, "Staff");
    doubleClick(browser, "Eaton, Eli");
    m_requests.clear();
    WhenModal<PasscodeDialog>([](PasscodeDialog* dialog) {
        dialog->setPasscode(QStringLiteral("1357"));
        dialog->accept();
    });
    doubleClick(browser, "Shared Reports");
    // Fatal because the next line reads the first box by index.
    ASSERT_EQ(m_boxes.shown().size(), 1U);
    EXPECT_EQ(m_boxes.shown()[0].text, QStringLiteral("Incorrect password!"));
    EXPECT_EQ(MainPane(browser).count(), 0);
    EXPECT_EQ(countdown(browser), QString());
    EXPECT_TRUE(m_requests.empty());

    WhenModal<PasscodeDialog>([](PasscodeDialog* dialog) {
        dialog->setPasscode(QStringLiteral("2468"));
        dialog->accept();
    });
    // The refused folder key kept its side pane entry, so the second try goes through click(). It
    // asks for the passcode anew and only then sends the two key listings.
    click(browser, "Shared Reports");
    EXPECT_EQ(m_requests, (std::vector<std::string>{"39 -6 parent=1210 user=101", "36 -5 user=101 folder=1210"}));
    EXPECT_EQ(Texts(MainPane(browser)), QStringList({"Archive", "Budget summary", "Old figures"}));
    EXPECT_EQ(countdown(browser), QStringLiteral("Session Duration [02:00]"));
}

// Eli narrows Dana's key to Budget summary after her browser listed it: its
// first opening writes back only the key's ids and its property word without
// the emphasis, so the narrowed rules stay on the server, and the row merges
// the update into its record.
TEST_F(DocumentBrowserSessionTest, AKeysFirstOpeningKeepsTheRulesNarrowedMeanwhile)
{
    DocumentBrowserView& browser = openBrowser();
    click(browser, "Home Groups");
    doubleClick(browser, "Staff");
    doubleClick(browser, "Eaton, Eli");
    WhenModal<PasscodeDialog>([](PasscodeDialog* dialog) {
        dialog->setPasscode(QStringLiteral("2468"));
        dialog->accept();
    });
    doubleClick(browser, "Shared Reports");
    ASSERT_EQ(Texts(MainPane(browser)), QStringList({"Archive", "Budget summary", "Old figures"}));
    ASSERT_TRUE(MainPane(browser).item(1)->font().bold());

    // This update goes straight to the server beside the browser, whose row still holds the rules
    // it listed before.
    zarv::data::UpdateDocumentKeyRequest narrowing;
    zarv::data::DocumentKey& narrowed = *narrowing.mutable_document_key();
    narrowed.mutable_document_key_document()->set_document_id(1600);
    narrowed.mutable_document_key_user()->set_user_id(UserId);
    narrowed.mutable_document_key_security_descriptor()->set_permissions(1);
    narrowed.mutable_document_key_security_descriptor()->set_session_duration(600);
    narrowed.mutable_document_key_security_descriptor()->set_expiration_date("2099-01-01 00:00:00");
    ASSERT_TRUE(ServerCall(common::UpdateDocumentKey).call<zarv::data::UpdateDocumentKeyReply>(narrowing));

    doubleClick(browser, "Budget summary");
    EXPECT_TRUE(m_boxes.shown().empty());
    // The server's list includes the test's own call: updates[0] is the narrowing above and
    // updates[1] is the browser's write on first opening. The ASSERT guards the index.
    const auto updates = m_session.server().received<zarv::data::UpdateDocumentKeyRequest>(common::UpdateDocumentKey);
    ASSERT_EQ(updates.size(), 2U);
    // The full list of present fields matters here: any part of the security descriptor in this
    // message could overwrite the narrowed rules.
    EXPECT_EQ(FieldsPresent(updates[1].document_key()),
              (std::vector<std::string>{"document_key_document.document_id", "document_key_user.user_id",
                                        "document_key_properties"}));
    EXPECT_EQ(updates[1].document_key().document_key_document().document_id(), 1600);
    EXPECT_EQ(updates[1].document_key().document_key_user().user_id(), UserId);
    EXPECT_EQ(updates[1].document_key().document_key_properties(), 4);

    zarv::data::SelectDocumentKeyRequest select;
    select.set_document_key_document_id(1600);
    select.set_document_key_user_id(UserId);
    // Reads the key back to see both writes combined: property word 4 from the browser, and
    // permissions 1, duration 600 and the 2099 expiry from the narrowing.
    const auto stored = ServerCall(common::SelectDocumentKey).call<zarv::data::SelectDocumentKeyReply>(select);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->document_key_size(), 1);
    const zarv::data::DocumentKey& key = stored->document_key(0);
    EXPECT_EQ(key.document_key_properties(), 4);
    EXPECT_EQ(key.document_key_security_descriptor().permissions(), 1);
    EXPECT_EQ(key.document_key_security_descriptor().session_duration(), 600);
    EXPECT_EQ(key.document_key_security_descriptor().expiration_date(), "2099-01-01 00:00:00");

    const QListWidgetItem* row = MainPane(browser).item(1);
    EXPECT_FALSE(row->font().bold());
    // The name and description were not among the fields of the update, so they survive in the
    // row's record only if the update is merged into it and does not replace it.
    const auto shown = browser::ItemRecord<zarv::data::DocumentKey>(row, recorditems::DocumentKeyRole);
    EXPECT_EQ(shown.document_key_properties(), 4);
    EXPECT_EQ(shown.document_key_document().document_name(), "Budget summary");
    EXPECT_EQ(shown.document_key_description(), "Budget");
    EXPECT_EQ(browser.statusBar()->currentMessage(), QString());
}

// One request with two folder keys must give two browsers, each already showing its key's
// contents.
TEST_F(DocumentBrowserSessionTest, TheManagerOpensOneBrowserPerFolderKeyEachFilledWhileAnotherWindowIsActive)
{
    // Another window is made active first, so that filling a browser cannot depend on that browser
    // being the active window.
    m_other.show();
    m_other.activateWindow();
    KeyRules search;
    search.permissions = 65;
    zarv::data::OpenFolderKeyRequest request;
    *request.add_folder_key() = FolderKey(1211, "Open Share");
    *request.add_folder_key() = FolderKey(1220, "Archive", search);
    ask(common::OpenFolderKey, request.SerializeAsString());
    const std::vector<DocumentBrowserView*> open = browsers();
    ASSERT_EQ(open.size(), 2U);
    QStringList contents;
    for (const DocumentBrowserView* browser : open) {
        const QStringList side = Texts(SidePane(*browser));
        // Two home entries plus the opened key make three. Checking this first protects side[2],
        // and current row 2 is then the key's own entry.
        ASSERT_EQ(side.size(), 3);
        EXPECT_EQ(SidePane(*browser).currentRow(), 2);
        contents << side[2] + ": " + Texts(MainPane(*browser)).join(QStringLiteral(", "));
        // No limit, no countdown.
        EXPECT_EQ(countdown(*browser), QString());
    }
    // The browsers are found in no fixed order, so the summaries are sorted before the comparison.
    contents.sort();
    EXPECT_EQ(contents, QStringList({"Archive: Old report", "Open Share: Memo"}));
    m_other.hide();

    // A minor opcode that opens nothing and a payload that does not parse both leave the count at
    // two. The plain request after them shows that the manager still answers.
    ask(5);
    ask(common::OpenFolderKey, "not a request");
    EXPECT_EQ(browsers().size(), 2U);
    ask(common::Untagged);
    ASSERT_EQ(browsers().size(), 3U);
}

class DocumentBrowserUnansweredTest : public DocumentBrowserSessionTest
{
protected:
    // Major 40 is the subfolder listing, so opening a folder loses that reply while the document
    // listing, major 37, is still answered.
    DocumentBrowserUnansweredTest()
        : DocumentBrowserSessionTest({"no-reply@40"})
    {}
};

TEST_F(DocumentBrowserUnansweredTest, AnUnansweredListingIsToldByTheBrowserThatAskedAlone)
{
    DocumentBrowserView& asking = openBrowser();
    // The second browser comes from ask() because openBrowser() expects to find just one. It never
    // asks for a listing itself, so its status bar and main pane must stay empty.
    ask(common::Untagged);
    click(asking, "Home Folder");
    EXPECT_EQ(asking.statusBar()->currentMessage(), QStringLiteral("No reply from the server."));
    // The documents still came.
    EXPECT_EQ(Texts(MainPane(asking)), QStringList({"Readme"}));
    for (const DocumentBrowserView* browser : browsers()) {
        if (browser != &asking) {
            EXPECT_EQ(browser->statusBar()->currentMessage(), QString());
            EXPECT_EQ(MainPane(*browser).count(), 0);
        }
    }
}

class DocumentBrowserRefusedTest : public DocumentBrowserSessionTest
{
protected:
    // Major 41 is the group listing that "Home Groups" sends. Of the two codes given, the status
    // bar is expected to show the first, 2.
    DocumentBrowserRefusedTest()
        : DocumentBrowserSessionTest({"error-codes=2,1@41"})
    {}
};

TEST_F(DocumentBrowserRefusedTest, ARefusedListingIsToldWithItsCode)
{
    DocumentBrowserView& asking = openBrowser();
    click(asking, "Home Groups");
    EXPECT_EQ(asking.statusBar()->currentMessage(), QStringLiteral("The server refused the request (code 2)."));
    EXPECT_EQ(MainPane(asking).count(), 0);
}

// The trial of the README over the sample data, logged on as Avery.
class DocumentBrowserTrialTest : public DocumentBrowserSessionTest
{
protected:
    DocumentBrowserTrialTest()
        : DocumentBrowserSessionTest({}, "sample.textproto")
    {}

    void SetUp() override
    {
        // The base set-up has to run first, because the logon request below travels through
        // m_other, which is connected there.
        DocumentBrowserSessionTest::SetUp();
        // The logon payload is built against this session's own port and may come back empty, so
        // it is checked before it is dereferenced.
        const std::optional<std::string> logOn =
            LogonSession::Request("avery", "quenlark-trial", "127.0.0.1", m_session.port(), "America/New_York");
        ASSERT_TRUE(logOn);
        emit m_other.deliverRequest(common::AuthenticateUser, common::Untagged, *logOn);
    }
};

TEST_F(DocumentBrowserTrialTest, TheSharedReportsOpenWithTheirPasscodeAndCountDown)
{
    DocumentBrowserView& browser = openBrowser();
    click(browser, "Home Folder");
    doubleClick(browser, "Projects");
    EXPECT_EQ(Texts(MainPane(browser)), QStringList({"Project plan", "Meeting notes"}));
    click(browser, "Home Groups");
    doubleClick(browser, "Staff");
    doubleClick(browser, "Morgan, Blake");
    WhenModal<PasscodeDialog>([](PasscodeDialog* dialog) {
        dialog->setPasscode(QStringLiteral("2468"));
        dialog->accept();
    });
    doubleClick(browser, "Shared Reports");
    EXPECT_TRUE(m_boxes.shown().empty());
    // Looks the row up by name instead of comparing the whole pane, so the test does not depend on
    // what else the sample data shares in that folder.
    const QList<QListWidgetItem*> budget =
        MainPane(browser).findItems(QStringLiteral("Budget summary"), Qt::MatchExactly);
    ASSERT_EQ(budget.size(), 1);
    EXPECT_TRUE(budget.front()->font().bold());
    EXPECT_EQ(countdown(browser), QStringLiteral("Session Duration [02:00]"));
}

}  // namespace
