// The console's two account actions end to end against the test server: the
// password reset, then a fresh log-on with the new password, and the restore
// of a deleted document, refused or stored.

#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/recorditems.h"
#include "library/network/networksettings.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/account/resetpasswordwizard.h"
#include "product/client/view/account/restoredocumentselectdocumentwizardpage.h"
#include "product/client/view/account/restoredocumentwizard.h"
#include "product/client/view/console/consolemanager.h"
#include "product/client/view/console/consoleview.h"
#include "product/client/view/console/logondialog.h"
#include "tests/support/clientsession.h"
#include "tests/support/consoletestsupport.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/ownreply.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/windowactions.h"
#include "tests/support/wizardpagetestsupport.h"
#include "tests/view/account/accountwizardstestsupport.h"

#include "document3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTextEdit>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::BoxesDuring;
using testsupport::WhenModal;

// A line edit of the wizard's current page, found by its label.
QLineEdit* Field(const QWizard& wizard, const char* label)
{
    // A label without a buddy records a failure but lets the test go on, because a function that
    // returns a pointer cannot use the ASSERT macros.
    QLineEdit* field = wizardtest::Buddy<QLineEdit>(*wizard.currentPage(), QString::fromLatin1(label));
    EXPECT_NE(field, nullptr) << label;
    // Takes the caller's setText when the lookup failed, since the callers chain straight onto the
    // result without a null check. A widget needs a running QApplication, so it is built at the
    // first call and not at program start.
    static QLineEdit standIn;
    return field ? field : &standIn;
}

// The deleted "Agenda" of the Letters folder.
constexpr int LettersAgendaId = 13301;

// The row of the deleted-documents table that lists the document, or -1.
int RowOfDocument(const QTableWidget& table, int documentId)
{
    // The document hangs on the cell of column 0 as item data, so the match goes by id and not by
    // the name shown. If two rows carried the same id, the upper one would win.
    for (int row = 0; row < table.rowCount(); ++row) {
        const QVariant record = table.item(row, 0)->data(recorditems::DeletedDocumentRole);
        if (record.value<zarv::data::Document>().document_id() == documentId) {
            return row;
        }
    }
    return -1;
}

// One deliverRequest signal of the console as SetUp's slot recorded it. The payload is a copy, so
// a test can parse it after the signal has returned.
struct SentRequest
{
    common::Opcode major;
    common::Opcode minor;
    std::string payload;
};

// Runs a complete console, logged on as Dana, against a server process of its own. Derived
// fixtures differ in the fault strings they hand to the constructor; the tests drive the wizards
// through the two helpers or by themselves and then judge by the boxes, the Registry and the
// server's lists.
class ConsoleAccountTest : public ::testing::Test
{
protected:
    // The faults belong to the start of the session, so a test cannot add one later; it needs a
    // fixture class that passes it here.
    explicit ConsoleAccountTest(const std::vector<std::string>& faults = {})
        : m_session(accountwizardstest::Fixture, faults)
    {}

    void SetUp() override
    {
        testsupport::PrepareClient();
        // A fatal failure in SetUp skips the test body, but GoogleTest still runs TearDown.
        ASSERT_TRUE(m_session.running());
        // The console manager is the one factory given, and the console comes into being inside
        // the tree. That is why the next step has to look it up instead of receiving it.
        m_tree = std::make_unique<ApplicationComponent>(nullptr,
                                                        std::vector<ApplicationComponent::ViewManagerFactory>{
                                                            &ApplicationComponent::CreateViewManager<ConsoleManager>});
        m_console = consoletest::FindConsole();
        ASSERT_NE(m_console, nullptr);
        // Connected before the log-on and without a context object. The slot writes to the
        // fixture, so the console must go before the fixture does; TearDown sees to that.
        QObject::connect(m_console, &AbstractMainWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& payload) {
                             m_requests.push_back({major, minor, payload});
                         });
        // Each test of this fixture begins with Dana logged on. The Registry check after it
        // matters because the tests later tell a good log-on from a refused one by that id alone.
        ASSERT_TRUE(logOn(QString::fromLatin1(accountwizardstest::Password)));
        ASSERT_EQ(userId(), accountwizardstest::UserId);
        // Drops whatever the log-on itself sent, so that the list holds what the test body caused
        // and an empty list means something.
        m_requests.clear();
    }

    void TearDown() override
    {
        // Looked up afresh, so a SetUp that stopped before there was a console leaves a null
        // pointer here, and deleting null does nothing. The console goes while the tree and the
        // server session still exist.
        delete consoletest::FindConsole();
        m_tree.reset();
    }

    // Logs on without the dialog. Name, host and time zone are fixed and the password is the one
    // thing that varies; UTC agrees with the deletion date that restoreLettersAgenda expects in
    // the table.
    bool logOn(const QString& password)
    {
        return m_console->logOnWithNamePassword(QString::fromLatin1(accountwizardstest::UserName), password,
                                                QStringLiteral("127.0.0.1"), m_session.port(), QStringLiteral("UTC"));
    }

    // Reads the client's own idea of who is logged on, without asking the server. After a refused
    // log-on the tests expect another id than 13001 here.
    static int userId() { return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_id(); }

    // Restores the Letters "Agenda" (deleted 2024-03-02 08:00 UTC) through the
    // console's action; the message boxes shown after the wizard closed.
    std::vector<testsupport::ShownBox> restoreLettersAgenda()
    {
        // Set as the last step of the callback. An ASSERT that fails in there leaves just the
        // lambda, so without this flag a half-driven wizard could pass for a restore without
        // warnings.
        bool finished = false;
        // Has to be set up before the action is triggered, because the trigger does not return
        // until the modal wizard has closed.
        WhenModal<RestoreDocumentWizard>([&finished](RestoreDocumentWizard* wizard) {
            wizard->next();
            auto* page = wizard->findChild<RestoreDocumentSelectDocumentWizardPage*>();
            // Moves the first date field back to 2024-03-01 00:00, so that the deletion of
            // 2024-03-02 08:00 falls inside the period. With the period the wizard opens with, a
            // document deleted that long ago would not be listed.
            page->findChildren<QDateTimeEdit*>().at(0)->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
            auto* table = page->findChild<QTableWidget*>();
            const int row = RowOfDocument(*table, LettersAgendaId);
            // Stops at -1, because item() returns null for a row that does not exist and the next
            // check dereferences it.
            ASSERT_GE(row, 0);
            // Ten characters are the date part alone: the year, two dashes, the month and the day.
            // The time of day is left out of the comparison.
            ASSERT_EQ(table->item(row, 1)->text().left(10), QStringLiteral("2024-03-02"));
            // Chosen as the keyboard and the mouse choose it; the wizard's
            // own tests click the cells.
            table->setCurrentCell(row, 0);
            wizard->next();
            ASSERT_EQ(wizard->currentId(), RestoreDocumentWizard::ConfirmationPage);
            wizard->button(QWizard::FinishButton)->click();
            finished = true;
        });
        // The boxes are gathered around the whole trigger and not inside the callback, because the
        // answer to the restore arrives after Finish has closed the wizard. An empty result means
        // that the console had nothing to warn about.
        const auto boxes = BoxesDuring([this] { testsupport::WindowAction(*m_console, "RestoreDocument")->trigger(); });
        EXPECT_TRUE(finished);
        return boxes;
    }

    // Resets Dana's password to Fresh-Start9 through the console's action;
    // the message boxes shown at the commit and the page shown after it.
    std::vector<testsupport::ShownBox> resetToFreshStart(int& pageAfterCommit)
    {
        // Filled from inside the callback. If the wizard does not get past the authentication, it
        // stays empty and pageAfterCommit keeps the caller's value, so a caller that expects one
        // box and page 2 fails.
        std::vector<testsupport::ShownBox> boxes;
        WhenModal<ResetPasswordWizard>([&](ResetPasswordWizard* wizard) {
            wizard->next();
            Field(*wizard, "User name:")->setText(QStringLiteral("dana"));
            Field(*wizard, "Current password:")->setText(QString::fromLatin1(accountwizardstest::Password));
            wizard->next();
            // Page 2 takes the new password; the wizard gets there when the user name and the
            // current password were accepted on page 1.
            if (wizard->currentId() == 2) {
                Field(*wizard, "Enter the new password:")->setText(QStringLiteral("Fresh-Start9"));
                Field(*wizard, "Confirm the new password:")->setText(QStringLiteral("Fresh-Start9"));
                // Here the boxes are gathered inside the callback, unlike in the restore: the
                // commit is answered while the wizard is still open, and its warning appears on
                // top of it.
                boxes = BoxesDuring([wizard] { wizard->next(); });
                pageAfterCommit = wizard->currentId();
            }
            // Closes the wizard from whatever page it is on. A refused commit stays on page 2, and
            // without this the modal wizard would remain open and the trigger below would not
            // return.
            wizard->reject();
        });
        testsupport::WindowAction(*m_console, "ResetPassword")->trigger();
        return boxes;
    }

    // Declared first, so it is built before the client's objects and destroyed after them: the
    // server outlives the console that talks to it.
    testsupport::TestSession m_session;
    std::unique_ptr<ApplicationComponent> m_tree;
    // Points at the console found in SetUp; TearDown deletes it, so it must not be used after
    // that.
    ConsoleView* m_console = nullptr;
    // The console's requests since the log-on, in the order they were sent.
    std::vector<SentRequest> m_requests;
};

// Goes through both ways of logging on: the direct call for the old password, then the dialog for
// the new one, where the blanks come into play.
TEST_F(ConsoleAccountTest, AResetPasswordHoldsForTheNextLogOnTypedWithBlanks)
{
    bool committed = false;
    WhenModal<ResetPasswordWizard>([&committed](ResetPasswordWizard* wizard) {
        wizard->next();
        Field(*wizard, "User name:")->setText(QStringLiteral("dana"));
        Field(*wizard, "Current password:")->setText(QString::fromLatin1(accountwizardstest::Password));
        wizard->next();
        ASSERT_EQ(wizard->currentId(), 2);
        Field(*wizard, "Enter the new password:")->setText(QStringLiteral("Fresh-Start9"));
        Field(*wizard, "Confirm the new password:")->setText(QStringLiteral("Fresh-Start9"));
        wizard->next();
        // Page 3 follows a stored password; a commit that was warned about stays on page 2, so the
        // number alone tells the two apart.
        committed = wizard->currentId() == 3;
        wizard->button(QWizard::FinishButton)->click();
    });
    testsupport::WindowAction(*m_console, "ResetPassword")->trigger();
    ASSERT_TRUE(committed);
    // The reset does not pass through the console's deliverRequest signal, whereas the restore
    // does and is checked by the request recorded there.
    EXPECT_TRUE(m_requests.empty());

    // The old password no longer logs on; the new one does, typed with blanks
    // around it as the log-on dialog reads it.
    BoxesDuring([this] { logOn(QString::fromLatin1(accountwizardstest::Password)); });
    // This also clears the ground for the last check: with Dana's id gone from the Registry,
    // finding it there again can come from nothing but the log-on through the dialog.
    EXPECT_NE(userId(), accountwizardstest::UserId);
    // The console's logOn takes no arguments, so the server, its port and the time zone have to
    // reach it through the stored settings. The port is that of this test's own server.
    NetworkSettings settings;
    settings.setServerName(QStringLiteral("127.0.0.1"));
    settings.setServerPort(m_session.port());
    settings.setDefaultTimeZone(QStringLiteral("UTC"));
    WhenModal<LogonDialog>([](LogonDialog* dialog) {
        const auto field = [dialog](const char* label) {
            return qobject_cast<QLineEdit*>(
                testsupport::ChildWithText<QLabel>(*dialog, QString::fromLatin1(label))->buddy());
        };
        // One blank on either side of the name, two before and one after the password: the log-on
        // has to trim both ends of both fields to arrive at "dana" and "Fresh-Start9".
        field("User name:")->setText(QStringLiteral(" dana "));
        field("User password:")->setText(QStringLiteral("  Fresh-Start9 "));
        dialog->accept();
    });
    m_console->logOn();
    EXPECT_EQ(userId(), accountwizardstest::UserId);
}

// The server refuses the new password with codes 0 and a payload that says
// nothing was stored.
struct RefusedResetCase
{
    // Ends the name of the test instance. GoogleTest accepts letters, digits and underscores
    // there, and two rows must not share a name.
    const char* name;
    const char* fault;
    const char* warning;
};

// The first row's box shows the SQL state 42501 that the fault puts into the reply. The second
// reports a bad return code without an SQL state, so the code told to the user is 0.
const RefusedResetCase RefusedResets[] = {
    {"SqlState", "refuse-sqlc=42501@65", "The server refused the request (code 42501)."},
    {"ReturnCode", "refuse-rc@65", "The server refused the request (code 0)."},
};

class RefusedResetTest : public ConsoleAccountTest, public ::testing::WithParamInterface<RefusedResetCase>
{
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so the row can be read this
    // early, in time for the start of the server.
    RefusedResetTest()
        : ConsoleAccountTest({GetParam().fault})
    {}
};

TEST_P(RefusedResetTest, TheWizardWarnsAndStaysAndTheOldPasswordStillLogsOn)
{
    // No page has the id -1, so a wizard that did not reach its commit cannot pass the page check
    // below.
    int pageAfterCommit = -1;
    const std::vector<testsupport::ShownBox> boxes = resetToFreshStart(pageAfterCommit);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Your password was not changed."));
    EXPECT_EQ(boxes[0].informativeText, QString::fromLatin1(GetParam().warning));
    EXPECT_EQ(pageAfterCommit, 2);

    // The refused password is tried first, on purpose before the old one: it takes Dana's id out
    // of the Registry, so the last check proves a new log-on and not the one left from SetUp.
    BoxesDuring([this] { logOn(QStringLiteral("Fresh-Start9")); });
    EXPECT_NE(userId(), accountwizardstest::UserId);
    // No box at all may appear here; at the attempt above the boxes are caught and ignored, as the
    // id is what counts.
    EXPECT_TRUE(BoxesDuring([this] { logOn(QString::fromLatin1(accountwizardstest::Password)); }).empty());
    EXPECT_EQ(userId(), accountwizardstest::UserId);
}

INSTANTIATE_TEST_SUITE_P(Faults, RefusedResetTest, ::testing::ValuesIn(RefusedResets), [](const auto& info) {
    return std::string(info.param.name);
});

// The server stores the new password but answers after the client stopped
// waiting: the warning must not let the user take the old one for certain.
class LateResetTest : public ConsoleAccountTest
{
protected:
    // The answer is held back for 3000 ms, six times the 500 ms that the test lets the client
    // wait. The shorter wait is set in the test body, so the log-on of SetUp still runs with the
    // usual one.
    LateResetTest()
        : ConsoleAccountTest({"delay-ms=3000@65"})
    {}
};

TEST_F(LateResetTest, TheWarningSaysThePasswordMayHaveChangedAndItHas)
{
    // The client gives up long before the server answers.
    m_session.setWait(std::chrono::milliseconds(500));
    int pageAfterCommit = -1;
    const std::vector<testsupport::ShownBox> boxes = resetToFreshStart(pageAfterCommit);
    // For the wizard the lost reply ends like a refusal, on the page of the new password. The
    // difference lies in the wording: "may not have been changed" instead of "was not changed".
    EXPECT_EQ(pageAfterCommit, 2);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Your password may not have been changed."));
    EXPECT_EQ(boxes[0].informativeText, QStringLiteral("No reply from the server. It may have been changed all the "
                                                       "same: if your current password no longer works, use the new "
                                                       "one."));

    // And it was: the new password logs on once the server is done.
    m_session.setWait(std::chrono::milliseconds(20000));
    // About 2500 ms of the server's delay may still be running when this log-on starts; the wait
    // of 20000 ms set above leaves ample room for it.
    BoxesDuring([this] { logOn(QStringLiteral("Fresh-Start9")); });
    EXPECT_EQ(userId(), accountwizardstest::UserId);
}

// Checks the restore from both ends: the request as the console sent it, and the folder as the
// server lists it afterwards.
TEST_F(ConsoleAccountTest, AnAcceptedRestoreInsertsTheRevisionAsANewDocumentInTheFolder)
{
    EXPECT_TRUE(restoreLettersAgenda().empty());
    ASSERT_FALSE(m_requests.empty());
    // The last request is the insert. The console may have sent others before it, so the test does
    // not insist on a single one.
    const SentRequest& sent = m_requests.back();
    // To the server a restore is an ordinary insert; the minor code is what marks it as a restore
    // when the reply comes back to the console.
    EXPECT_EQ(sent.major, common::InsertDocument);
    EXPECT_EQ(sent.minor, common::RestoreDocument);
    zarv::data::InsertDocumentRequest request;
    ASSERT_TRUE(request.ParseFromString(sent.payload));
    // INT_MIN in place of 13301: the request must not carry the id of the deleted document, since
    // a new one is to be inserted.
    EXPECT_EQ(request.document().document_id(), INT_MIN);
    EXPECT_EQ(request.document().document_user_id(), accountwizardstest::UserId);
    EXPECT_EQ(request.document().document_folder_id(), accountwizardstest::LettersFolderId);
    EXPECT_EQ(request.document().document_body(), "<p>Letters agenda, second</p>");
    // The whole list is compared, order included: "budget" was in the folder before, and "Agenda"
    // has joined it once.
    EXPECT_EQ(accountwizardstest::FolderDocumentNames(accountwizardstest::LettersFolderId),
              (std::vector<std::string>{"budget", "Agenda"}));
}

// Hands the console a made-up reply, so no server fault is needed to produce this SQL state.
TEST_F(ConsoleAccountTest, AStoredNothingReplyWarnsWithTheSqlState)
{
    // The name is all that the request needs here: the reply does not hold it, so the 'Agenda' in
    // the warning is taken from the request.
    zarv::data::InsertDocumentRequest request;
    request.mutable_document()->set_document_name("Agenda");
    zarv::data::InsertDocumentReply reply;
    // Both outer codes are NoEr and the refusal sits in the payload alone. A console that looked
    // just at the codes would take this for a stored document.
    reply.mutable_sql_diag_rec()->set_sqlc(common::UniqueViolation);
    reply.set_return_code(0);
    const auto boxes = BoxesDuring([&] {
        testsupport::ReceiveOwnReply(*m_console, common::InsertDocument, common::RestoreDocument,
                                     request.SerializeAsString(), common::NoEr, common::NoEr,
                                     reply.SerializeAsString());
    });
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes[0].text, QStringLiteral("The document 'Agenda' was not restored. The server refused the request "
                                            "(code 23505)."));

    // Another window's restore is not this console's to tell.
    const auto others = BoxesDuring([&] {
        // Request and reply are the same bytes as above. The difference is that the reply is
        // delivered directly, without being marked as the answer to a request of this console.
        m_console->receiveReply(common::InsertDocument, common::RestoreDocument, request.SerializeAsString(),
                                common::NoEr, common::NoEr, reply.SerializeAsString());
    });
    EXPECT_TRUE(others.empty());
}

// The server refuses the insert alone, or stores it and cuts its reply off:
// only a refusal is told as not done, a lost reply as maybe done.
struct RefusalCase
{
    const char* name;
    const char* fault;
    const char* text;
    // The folder's documents after the attempt, in the server's order; they show whether the
    // wording of the warning fits what really happened.
    std::vector<std::string> lettersAfter;
};

// With code 74 the server has answered, so the text is definite and "Agenda" is missing from the
// list. In the second row "Agenda" is stored, but the client cannot know it and says "may not".
const RefusalCase RefusalCases[] = {
    {"Refused",
     "refuse-codes=74,0@22",
     "The document 'Agenda' was not restored. The server refused the request (code 74).",
     {"budget"}},
    {"StoredButReplyCut",
     "close-mid-code@22",
     "The document 'Agenda' may not have been restored. No reply from the server.",
     {"budget", "Agenda"}},
};

class RefusedRestoreTest : public ConsoleAccountTest, public ::testing::WithParamInterface<RefusalCase>
{
protected:
    RefusedRestoreTest()
        : ConsoleAccountTest({GetParam().fault})
    {}
};

TEST_P(RefusedRestoreTest, WarnsAsTheServerLeftIt)
{
    const auto boxes = restoreLettersAgenda();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    // Unlike the password warnings, which put the reason into the informative text, the restore
    // tells the document and the reason in one text.
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(accountwizardstest::FolderDocumentNames(accountwizardstest::LettersFolderId), GetParam().lettersAfter);
}

INSTANTIATE_TEST_SUITE_P(Faults, RefusedRestoreTest, ::testing::ValuesIn(RefusalCases), [](const auto& info) {
    return std::string(info.param.name);
});

class UnansweredRestoreTest : public ConsoleAccountTest
{
protected:
    UnansweredRestoreTest()
        : ConsoleAccountTest({"no-reply@22"})
    {}
};

TEST_F(UnansweredRestoreTest, TheDocumentStaysRestorable)
{
    // Nothing says whether the server stored it: the warning does not
    // claim that it did not.
    const auto boxes = restoreLettersAgenda();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("The document 'Agenda' may not have been restored. No reply from the server."));
    // In this case the server stored nothing, yet the user reads the same sentence as when the
    // document was stored and the reply cut off: from the client's side the two look alike.
    EXPECT_EQ(accountwizardstest::FolderDocumentNames(accountwizardstest::LettersFolderId),
              (std::vector<std::string>{"budget"}));
    // The wizard finds it again and takes it to the confirmation.
    EXPECT_EQ(restoreLettersAgenda().size(), 1U);
}

// The trial: "Budget draft" left Projects when the sample server started, so
// the wizard's first period finds it, and it goes back where it was.
TEST(SampleTrial, BudgetDraftIsFoundInTheLastDayAndRestoredIntoProjects)
{
    // Builds its session, tree and log-on by itself, because the sample data has another user and
    // other folders than the account fixture.
    testsupport::PrepareClient();
    // The confirmation text below contains a time of day, 09:00:00, which would shift with the
    // time zone of the machine running the test.
    testsupport::ScopedTimeZone zone("UTC");
    testsupport::TestSession session("sample.textproto");
    ASSERT_TRUE(session.running());
    ApplicationComponent tree(nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                                           &ApplicationComponent::CreateViewManager<ConsoleManager>});
    ConsoleView* console = consoletest::FindConsole();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(console->logOnWithNamePassword(QString::fromLatin1(consoletest::SampleUserName),
                                               QString::fromLatin1(consoletest::SamplePassword),
                                               QStringLiteral("127.0.0.1"), session.port(), QStringLiteral("UTC")));
    constexpr int Projects = 2010;
    QString confirmation;
    WhenModal<RestoreDocumentWizard>([&confirmation](RestoreDocumentWizard* wizard) {
        wizard->next();
        auto* table = wizard->findChild<RestoreDocumentSelectDocumentWizardPage*>()->findChild<QTableWidget*>();
        // The date fields are left alone, so the single row is what the wizard offers on its own.
        // This makes row 0 safe to choose without a search by id.
        ASSERT_EQ(table->rowCount(), 1);
        ASSERT_EQ(table->item(0, 0)->text(), QStringLiteral("Budget draft"));
        table->setCurrentCell(0, 0);
        wizard->next();
        ASSERT_EQ(wizard->currentId(), RestoreDocumentWizard::ConfirmationPage);
        // Copied out before Finish is clicked, because the page cannot be relied on once the
        // wizard has closed.
        confirmation = wizard->currentPage()->findChild<QTextEdit*>()->toPlainText();
        wizard->button(QWizard::FinishButton)->click();
    });
    EXPECT_TRUE(BoxesDuring([console] { testsupport::WindowAction(*console, "RestoreDocument")->trigger(); }).empty());
    // Start and end are checked separately, so the wording between them is left open; on failure
    // the whole text is printed.
    EXPECT_TRUE(confirmation.startsWith(
        QStringLiteral("Click Finish to restore 'Budget draft' (revision 2024-10-01 09:00:00)")))
        << confirmation.toStdString();
    EXPECT_TRUE(confirmation.endsWith(QStringLiteral("in the 'Projects' folder.")));
    const std::vector<std::string> names = accountwizardstest::FolderDocumentNames(Projects);
    // Asks merely whether the name is there, so other documents in the sample's Projects folder do
    // not matter.
    EXPECT_NE(std::find(names.begin(), names.end(), "Budget draft"), names.end());
    // Deleted by hand as in TearDown above, while the tree and the session are still alive; those
    // two then go in reverse order of their declaration.
    delete console;
}

}  // namespace
