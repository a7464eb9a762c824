// The user-group browser and the console's account actions in the table of
// refused writes.

#include "library/core/lib/registry.h"
#include "library/gui/groups/creategroupdialog.h"
#include "library/gui/groups/editgroupdialog.h"
#include "library/gui/groups/usergroupmainpanelistwidget.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "product/client/view/account/resetpasswordwizard.h"
#include "product/client/view/account/restoredocumentselectdocumentwizardpage.h"
#include "product/client/view/account/restoredocumentwizard.h"
#include "product/client/view/console/consolemanager.h"
#include "product/client/view/console/consoleview.h"
#include "product/client/view/documents/browser/documentbrowsermanager.h"
#include "product/client/view/documents/browser/documentbrowserview.h"
#include "product/client/view/groups/usergroupbrowsermanager.h"
#include "product/client/view/groups/usergroupbrowserview.h"
#include "tests/support/consoletestsupport.h"
#include "tests/support/documentbrowsertestsupport.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/windowactions.h"
#include "tests/support/wizardpagetestsupport.h"
#include "tests/view/refusals/refusalfamilies.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

namespace refusaltest {

using testsupport::WhenModal;

namespace {

// Fills in four fields and leaves the rest at their protobuf defaults. A folder id of 0, as
// addMember() passes for Ivy, reads the same as one that was never set.
zarv::data::User Person(int id, const char* first, const char* last, int folderId)
{
    zarv::data::User user;
    user.set_user_id(id);
    user.set_user_first_name(first);
    user.set_user_last_name(last);
    user.set_user_folder_id(folderId);
    return user;
}

}  // namespace

// The user-group browser

Session GroupFamily::session() const
{
    // Gwen's session 10001 is open under a key of its own.
    return {10001,
            Person(10001, "Gwen", "Harper", 10100),
            {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}};
}

std::vector<ApplicationComponent::ViewManagerFactory> GroupFamily::managers() const
{
    // The one manager is enough because the cases below open no top-level window of another kind;
    // the dialogs they answer belong to the browser's own actions.
    return {&ApplicationComponent::CreateViewManager<UserGroupBrowserManager>};
}

UserGroupBrowserView* GroupFamily::openBrowser()
{
    // The windows already shown are noted before the request, so that Opened() can tell the new
    // browser from them. On the second call from open() the first browser is in this list and is
    // passed over.
    const std::vector<UserGroupBrowserView*> before = Shown<UserGroupBrowserView>();
    ask(common::OpenUserGroupBrowserView, common::Untagged, std::string());
    return Opened(before);
}

void GroupFamily::open()
{
    // Both show Friends (Hal and Kim), the first of Gwen's groups.
    m_sender = openBrowser();
    ASSERT_NE(m_sender, nullptr);
    // The second browser is checked but not kept: it stands beside m_sender, and the cases act
    // through m_sender alone.
    ASSERT_NE(openBrowser(), nullptr);
}

QWidget* GroupFamily::newGroup()
{
    ready();
    // The answer is arranged before the action is triggered, because a modal dialog holds the
    // triggering call until it is closed. Arranged afterwards, it would come too late.
    WhenModal<CreateGroupDialog>([](CreateGroupDialog* dialog) {
        // The name goes into the first line edit that findChildren() returns, so a line edit
        // placed ahead of it in the dialog would take the text instead.
        dialog->findChildren<QLineEdit*>().front()->setText(QStringLiteral("Readers"));
        dialog->accept();
    });
    Trigger(*m_sender, "NewUserGroup");
    return m_sender;
}

QWidget* GroupFamily::editGroup()
{
    ready();
    WhenModal<EditGroupDialog>([](EditGroupDialog* dialog) {
        dialog->findChildren<QLineEdit*>().front()->setText(QStringLiteral("Pals"));
        dialog->accept();
    });
    Trigger(*m_sender, "EditUserGroup");
    return m_sender;
}

QWidget* GroupFamily::editGroupBack()
{
    ready();
    WhenModal<EditGroupDialog>([](EditGroupDialog* dialog) {
        // Typed again over the listed name, as a user does.
        QLineEdit* name = dialog->findChildren<QLineEdit*>().front();
        // QLineEdit emits textChanged only when its text differs. Setting "Friends" over "Friends"
        // would emit nothing, while clearing first gives two changes, to "" and back to "Friends".
        name->clear();
        name->setText(QStringLiteral("Friends"));
        dialog->accept();
    });
    Trigger(*m_sender, "EditUserGroup");
    return m_sender;
}

QWidget* GroupFamily::deleteGroup()
{
    ready();
    // The answer to the confirmation is queued before the action, which does not return until its
    // message box is answered.
    m_reports.answer({QMessageBox::Ok});
    Trigger(*m_sender, "DeleteUserGroup");
    return m_sender;
}

QWidget* GroupFamily::addMember()
{
    ready();
    WhenModal<SelectUsersDialog>([](SelectUsersDialog* dialog) {
        dialog->addUser(Person(10003, "Ivy", "Jones", 0));
        dialog->accept();
    });
    Trigger(*m_sender, "NewUser");
    return m_sender;
}

QWidget* GroupFamily::removeMember()
{
    // The member is selected before ready(), as part of the setup. The list must hold at least one
    // member, since item(0) is null for an empty list.
    m_sender->findChild<UserGroupMainPaneListWidget*>()->item(0)->setSelected(true);
    ready();
    m_reports.answer({QMessageBox::Ok});
    Trigger(*m_sender, "DeleteUser");
    return m_sender;
}

// The console

Session ConsoleFamily::session() const
{
    // The console logs dana on itself.
    return {INT_MIN, zarv::data::User()};
}

std::vector<ApplicationComponent::ViewManagerFactory> ConsoleFamily::managers() const
{
    // The console is the window under test. The document browser manager is there because open()
    // asks for a browser as well.
    return {&ApplicationComponent::CreateViewManager<ConsoleManager>,
            &ApplicationComponent::CreateViewManager<DocumentBrowserManager>};
}

void ConsoleFamily::open()
{
    m_console = consoletest::FindConsole();
    ASSERT_NE(m_console, nullptr);
    // The log-on goes through the console to the port of the test's own server session.
    // ASSERT_TRUE ends open() on failure, since the browser request below needs a user who is
    // logged on.
    ASSERT_TRUE(m_console->logOnWithNamePassword(QStringLiteral("dana"), QStringLiteral("Dana-Secret1"),
                                                 QStringLiteral("127.0.0.1"), m_session->port(),
                                                 QStringLiteral("UTC")));
    // A browser on Letters, where a restore puts the document.
    const std::vector<DocumentBrowserView*> browsers = Shown<DocumentBrowserView>();
    ask(common::OpenDocumentBrowserView, common::Untagged, std::string());
    DocumentBrowserView* browser = Opened(browsers);
    ASSERT_NE(browser, nullptr);
    SidePaneListWidget& side = browsertest::SidePane(*browser);
    side.setCurrentItem(side.item(0));
    side.open(side.item(0));
    const QList<QListWidgetItem*> letters =
        browsertest::MainPane(*browser).findItems(QStringLiteral("Letters"), Qt::MatchExactly);
    ASSERT_EQ(letters.size(), 1);
    // Emits the signal that activating the item by hand would raise, so the browser goes into
    // Letters without a simulated double click.
    emit browsertest::MainPane(*browser).itemActivated(letters.front());
}

// Yields a single line of text. ACE_Singleton gives one shared instance per pair of template
// arguments, so another Registry or lock type here would read a different object. ACE_Null_Mutex
// does no locking, which presumes a single thread.
std::vector<std::string> ConsoleFamily::state() const
{
    // The password that the next check of the current one reads.
    return {"stored password " + ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUserPassword()};
}

QWidget* ConsoleFamily::restoreDocument()
{
    // The Letters "Agenda", deleted on 2024-03-02.
    bool finished = false;
    // The whole wizard is worked from inside this callback while trigger() below waits. A failed
    // ASSERT leaves the callback and not the test method, so finished stays false and the check
    // after trigger() reports it.
    WhenModal<RestoreDocumentWizard>([this, &finished](RestoreDocumentWizard* wizard) {
        wizard->next();
        auto* page = wizard->findChild<RestoreDocumentSelectDocumentWizardPage*>();
        // Puts the page's first date-time edit at midnight on 1 March 2024, one day before the
        // deletion date that is looked for in the table.
        page->findChildren<QDateTimeEdit*>().at(0)->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        auto* table = page->findChild<QTableWidget*>();
        // Row 1 is read next, and item(1, 1) would be null in a table of fewer than two rows.
        ASSERT_GE(table->rowCount(), 2);
        // The first ten characters are the date part of a text such as "2024-03-02 10:15", so the
        // time of day does not matter.
        ASSERT_EQ(table->item(1, 1)->text().left(10), QStringLiteral("2024-03-02"));
        // An item view receives its mouse events on the viewport, and visualItemRect() is in
        // viewport coordinates, so the click lands in the middle of the first cell of row 1.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, 0)).center());
        wizard->next();
        ASSERT_EQ(wizard->currentId(), RestoreDocumentWizard::ConfirmationPage);
        // Paging through the wizard and filling the table belong to the setup; Finish is the step
        // under test, so ready() waits until the confirmation page is reached.
        ready();
        wizard->button(QWizard::FinishButton)->click();
        finished = true;
    });
    testsupport::WindowAction(*m_console, "RestoreDocument")->trigger();
    EXPECT_TRUE(finished);
    return m_console;
}

QWidget* ConsoleFamily::resetPassword()
{
    const QWidget* wizardShown = nullptr;
    bool pageKept = false;
    WhenModal<ResetPasswordWizard>([this, &wizardShown, &pageKept](ResetPasswordWizard* wizard) {
        // Looks the edit up on the page that is current at the time of the call, so it has to be
        // called again after next(). A missing label is reported, and null is returned.
        const auto field = [wizard](const char* label) {
            QLineEdit* edit = wizardtest::Buddy<QLineEdit>(*wizard->currentPage(), QString::fromLatin1(label));
            EXPECT_NE(edit, nullptr) << label;
            return edit;
        };
        wizard->next();
        field("User name:")->setText(QStringLiteral("dana"));
        field("Current password:")->setText(QStringLiteral("Dana-Secret1"));
        wizard->next();
        ASSERT_EQ(wizard->currentId(), 2);
        field("Enter the new password:")->setText(QStringLiteral("Fresh-Start9"));
        field("Confirm the new password:")->setText(QStringLiteral("Fresh-Start9"));
        ready();
        wizardShown = wizard;
        // A refused reset leaves the current page id at 2, which sets pageKept. Had the wizard
        // gone on, the id would differ and the check after trigger() would fail.
        wizard->next();
        // The wizard keeps the page, for another try or Cancel.
        pageKept = wizard->currentId() == 2;
        // Closes the modal wizard, without which trigger() would not return.
        wizard->reject();
    });
    testsupport::WindowAction(*m_console, "ResetPassword")->trigger();
    EXPECT_TRUE(pageKept) << "the wizard went on after a refused reset";
    // The wizard, not the console, is handed back as the sender. The pointer is null if the
    // callback stopped before it reached the new password page.
    return const_cast<QWidget*>(wizardShown);
}

}  // namespace refusaltest
