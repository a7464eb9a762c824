// The members of a user group as the browser and the user picker ask for
// them, against the test server as Gwen (see usergroupsession.h): every
// request leaves the logged-on user out, and the browser picks no members
// without the group's member list.

#include "library/common/codes.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/unreadlist.h"
#include "library/gui/groups/usergroupmainpanelistwidget.h"
#include "library/gui/groups/usergroupsidepanetreewidget.h"
#include "library/gui/pickers/selectuserswidget.h"
#include "product/client/view/groups/usergroupbrowserview.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/usergroupsession.h"

#include "selectusergroupuserrequest3.pb.h"
#include "selectuserrequest3.pb.h"

#include <QAction>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>

namespace {

using ::testing::ElementsAre;
using usergrouptest::Gwen;
using usergrouptest::GwenSession;
using usergrouptest::Hal;

// Runs the group browser and the user picker against a test server and judges them by the requests
// that the server recorded and by what the window then shows. Selecting a group in the side pane
// makes the main pane ask for its members, so the tests drive the side pane and read the main one.
// The second test restarts the server with a failing reply once the window has loaded.
class GroupMembersTest : public GwenSession
{
protected:
    static UserGroupSidePaneTreeWidget* sidePaneOf(const UserGroupBrowserView& view)
    {
        return view.findChild<UserGroupSidePaneTreeWidget*>();
    }
    static UserGroupMainPaneListWidget* mainPaneOf(const UserGroupBrowserView& view)
    {
        return view.findChild<UserGroupMainPaneListWidget*>();
    }

    void SetUp() override { startServer(); }

    // Without the recursive flag findItems searches top-level items only, and exactly one must
    // match. A failed ASSERT leaves just this helper: the calling test goes on with the old
    // selection.
    static void select(UserGroupBrowserView& view, const char* group)
    {
        const QList<QTreeWidgetItem*> found = sidePaneOf(view)->findItems(QString::fromLatin1(group), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << group;
        sidePaneOf(view)->setCurrentItem(found.front());
    }

    // A function that returns a value cannot use ASSERT, so a miss is recorded with ADD_FAILURE
    // and null is returned, which the caller has to check.
    static QAction* newUserAction(const UserGroupBrowserView& view)
    {
        for (QAction* action : view.findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("User...")) {
                return action;
            }
        }
        ADD_FAILURE() << "no New User action";
        return nullptr;
    }
};

// Every request for members that the browser and the picker build leaves
// the logged-on user out, as the server received it.
TEST_F(GroupMembersTest, EveryMemberRequestLeavesTheLoggedOnUserOut)
{
    {
        // Building the view already asks for the members of Friends, so selecting Empty brings the
        // browser's requests to two.
        UserGroupBrowserView view(nullptr);
        select(view, "Empty");
    }
    QWidget host;
    auto* picker = new SelectUsersWidget(&host);
    (new QVBoxLayout(&host))->addLayout(picker->getLayout());
    // Only Hal is named here: Gwen's id in the requests below has to come from the picker itself.
    picker->addExcludedUser(Hal);
    picker->init();
    picker->includeAll();
    testsupport::ChildWithText<QRadioButton>(host, QStringLiteral("My Groups"))->click();
    picker->includeAll();

    const auto homeGroupMembers = server().received<zarv::data::SelectUserRequest>(common::SelectUser);
    ASSERT_EQ(homeGroupMembers.size(), 2U) << "Board and Crew";
    for (const zarv::data::SelectUserRequest& request : homeGroupMembers) {
        EXPECT_THAT(request.exclude_user_id(), ElementsAre(Gwen, Hal));
        EXPECT_FALSE(request.do_not_exclude_session_user_id());
    }
    const auto userGroupMembers =
        server().received<zarv::data::SelectUserGroupUserRequest>(common::SelectUserGroupUser);
    ASSERT_EQ(userGroupMembers.size(), 4U) << "Friends and Empty in the browser, then in the picker";
    // The browser ran first, so entries 0 and 1 are its requests and 2 and 3 the picker's. The
    // browser sets a flag for the session's user, while the picker lists the ids, hence two
    // different checks.
    for (std::size_t index = 0; index < 2; ++index) {
        EXPECT_TRUE(userGroupMembers[index].exclude_session_user_id()) << index;
    }
    for (std::size_t index = 2; index < 4; ++index) {
        EXPECT_THAT(userGroupMembers[index].exclude_user_id(), ElementsAre(Gwen, Hal)) << index;
    }
}

TEST_F(GroupMembersTest, AMemberListThatFailedIsSaidAndNoMembersArePickedWithoutIt)
{
    testsupport::DialogGuard noDialogs;
    UserGroupBrowserView view(nullptr);
    ASSERT_EQ(mainPaneOf(view)->count(), 2) << "Friends: Hal and Kim";

    // Restarted only now, after Friends has loaded with its two members, so that just the reads
    // from here on fail.
    startServer({"no-reply@49"});
    const auto members = usergroupbrowserview::GetGroupUsers(
        sidePaneOf(view)->currentItem()->data(0, recorditems::UserGroupRole).value<zarv::data::UserGroup>());
    EXPECT_FALSE(members);
    EXPECT_EQ(members.failureText(), QStringLiteral("No reply from the server."));

    select(view, "Empty");
    // No group without members: the list says it could not be read.
    EXPECT_TRUE(unreadlist::IsUnread(*mainPaneOf(view)));
    // The one row is the notice: two would be the old members of Friends, and none would look like
    // an empty group.
    EXPECT_EQ(mainPaneOf(view)->count(), 1);
    EXPECT_EQ(view.statusBar()->currentMessage(), QStringLiteral("No reply from the server."));

    // New User would offer the members again: no picker opens.
    view.statusBar()->clearMessage();
    QAction* newUser = newUserAction(view);
    ASSERT_NE(newUser, nullptr);
    ASSERT_TRUE(newUser->isEnabled());
    newUser->trigger();
    // The bar was cleared before the trigger, so this text is a new report and not the one left by
    // selecting Empty.
    EXPECT_EQ(view.statusBar()->currentMessage(), QStringLiteral("No reply from the server."));
}

}  // namespace
