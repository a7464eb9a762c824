// The trial's user groups from the console, over the sample data set: Avery
// logs on and opens My Groups, which shows Reviewers with Blake and Casey;
// New User offers the Staff members who are not Reviewers yet; what the user
// adds, redescribes and creates is there in a browser opened afterwards.

#include "library/gui/framework/recorditems.h"
#include "library/gui/groups/creategroupdialog.h"
#include "library/gui/groups/editgroupdialog.h"
#include "library/gui/groups/usergroupmainpanelistwidget.h"
#include "library/gui/groups/usergroupsidepanetreewidget.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/console/consolemanager.h"
#include "product/client/view/console/consoleview.h"
#include "product/client/view/groups/usergroupbrowsermanager.h"
#include "product/client/view/groups/usergroupbrowserview.h"
#include "tests/support/clientsession.h"
#include "tests/support/consoletestsupport.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/windowactions.h"

#include "usergroup3.pb.h"
#include "users3.pb.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Plays one continuous session through the client's own windows: log on at the console, open the
// group browser, change groups through modal dialogs, then close the browser and open another to
// see what was kept. Each dialog's handler is registered before the action that opens the dialog
// is triggered, and it fills in and accepts the dialog while that trigger is still running. The
// steps build on each other, so the later expectations hold only if the earlier changes went
// through. The helpers read the state from outside, one finding the open browser windows and the
// other listing a pane's rows.
QStringList ItemTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) {
        texts.append(list.item(row)->text());
    }
    return texts;
}

// The console's action hands back no window, so the browsers are looked up among the application's
// top-level widgets, hidden ones left out. Qt promises no order for these, so callers check that
// there is exactly one before taking the front.
std::vector<UserGroupBrowserView*> Browsers()
{
    std::vector<UserGroupBrowserView*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* browser = dynamic_cast<UserGroupBrowserView*>(widget); browser && browser->isVisible()) {
            found.push_back(browser);
        }
    }
    return found;
}

TEST(UserGroupTrialTest, MyGroupsShowsReviewersAndOffersTheOtherStaff)
{
    testsupport::PrepareClient();
    testsupport::TestSession session("sample.textproto");
    ASSERT_TRUE(session.running());
    // The console has to exist before FindConsole, which is given nothing to search in, can return
    // it. Only the two view managers that this test needs are created.
    auto tree = std::make_unique<ApplicationComponent>(
        nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                     &ApplicationComponent::CreateViewManager<ConsoleManager>,
                     &ApplicationComponent::CreateViewManager<UserGroupBrowserManager>});
    ConsoleView* console = consoletest::FindConsole();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(console->logOnWithNamePassword(
        QString::fromLatin1(consoletest::SampleUserName), QString::fromLatin1(consoletest::SamplePassword),
        QStringLiteral("127.0.0.1"), session.port(), QStringLiteral("America/New_York")));

    consoletest::ConsoleAction(console, "My User Groups...")->trigger();
    const std::vector<UserGroupBrowserView*> browsers = Browsers();
    ASSERT_EQ(browsers.size(), 1U);
    UserGroupBrowserView* browser = browsers.front();
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("My Groups [127.0.0.1]"));
    auto* side = browser->findChild<UserGroupSidePaneTreeWidget*>();
    auto* main = browser->findChild<UserGroupMainPaneListWidget*>();
    // Checked together, since both pointers are dereferenced from here on.
    ASSERT_TRUE(side && main);
    ASSERT_EQ(side->topLevelItemCount(), 2);
    EXPECT_EQ(side->topLevelItem(0)->text(0), QStringLiteral("Reviewers"));
    EXPECT_EQ(side->topLevelItem(1)->text(0), QStringLiteral("Proofreaders"));
    // The test has selected no group yet: the new window already shows the members of its first
    // one.
    EXPECT_EQ(ItemTexts(*main), (QStringList{"Morgan, Blake", "Rivera, Casey"}));

    // Lives outside the handler, which fills it by reference during the trigger further down.
    QStringList offered;
    testsupport::WhenModal<SelectUsersDialog>([&offered](SelectUsersDialog* dialog) {
        testsupport::ChildWithText<QPushButton>(*dialog, QStringLiteral("Include All"))->click();
        testsupport::ChildWithText<QPushButton>(*dialog, QStringLiteral("Add All"))->click();
        // Held in a local so that the message outlives the loop: a range-for over a member of a
        // temporary would read a destroyed object.
        const zarv::data::Users selected = dialog->selectedUsers();
        for (const zarv::data::User& user : selected.user()) {
            offered.append(QString::fromStdString(user.user_first_name()));
        }
        dialog->accept();
    });
    // If no action matched, no dialog would open, offered would stay empty and the check after the
    // loop would fail.
    for (QAction* action : browser->findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("User...")) {
            action->trigger();
        }
    }
    EXPECT_EQ(offered, (QStringList{"Dana", "Eli"}));
    // Accepting the dialog grows the open window's list from two rows to four, with the new
    // members after the old ones.
    EXPECT_EQ(ItemTexts(*main), (QStringList{"Morgan, Blake", "Rivera, Casey", "Ellis, Dana", "Fischer, Eli"}));

    // A new description for Reviewers and a new group, saved as a new user
    // saves them: a browser opened afterwards lists them from the server.
    testsupport::WhenModal<EditGroupDialog>([](EditGroupDialog* dialog) {
        dialog->setGroupDescription(QStringLiteral("Read every draft"));
        dialog->accept();
    });
    testsupport::WindowAction(*browser, "EditUserGroup")->trigger();
    testsupport::WhenModal<CreateGroupDialog>([](CreateGroupDialog* dialog) {
        // Takes the dialog's first line edit for the group's name; the third row reading Editors
        // in the second browser bears this out.
        dialog->findChildren<QLineEdit*>().front()->setText(QStringLiteral("Editors"));
        dialog->accept();
    });
    testsupport::WindowAction(*browser, "NewUserGroup")->trigger();
    // With the old window gone, Browsers() can find only the one opened next, and nothing checked
    // there can be left over from the old panes.
    delete browser;

    consoletest::ConsoleAction(console, "My User Groups...")->trigger();
    ASSERT_EQ(Browsers().size(), 1U);
    browser = Browsers().front();
    side = browser->findChild<UserGroupSidePaneTreeWidget*>();
    main = browser->findChild<UserGroupMainPaneListWidget*>();
    ASSERT_TRUE(side && main);
    // The two groups of the sample and the one just created, which comes last.
    ASSERT_EQ(side->topLevelItemCount(), 3);
    EXPECT_EQ(side->topLevelItem(2)->text(0), QStringLiteral("Editors"));
    // The tree item carries the whole group record under this role, so the description can be
    // checked although the row's text is only the name.
    const auto reviewers = side->topLevelItem(0)->data(0, recorditems::UserGroupRole).value<zarv::data::UserGroup>();
    EXPECT_EQ(reviewers.user_group_name(), "Reviewers");
    EXPECT_EQ(reviewers.user_group_description(), "Read every draft");
    EXPECT_EQ(ItemTexts(*main), (QStringList{"Morgan, Blake", "Rivera, Casey", "Ellis, Dana", "Fischer, Eli"}));

    // The windows go first and the component after them. The session was declared earlier and is
    // destroyed only on return, so the client is taken down while its server session still exists.
    delete browser;
    delete console;
    tree.reset();
}

}  // namespace
