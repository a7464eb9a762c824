// The user-group browser: whole browsers opened by their manager on the
// application's bus against the test server, as Gwen
// (see usergroupsession.h). Two browsers stay in step; a member change shows
// only where its group is selected; a refusal changes nothing and is said
// once, by the browser that sent it; a change of a group keeps what another
// client wrote meanwhile; an action ends by one deadline, counted by the
// transport.

#include "library/common/codes.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/groups/creategroupdialog.h"
#include "library/gui/groups/editgroupdialog.h"
#include "library/gui/groups/usergroupmainpanelistwidget.h"
#include "library/gui/groups/usergroupsidepanetreewidget.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "library/network/messagedispatcher.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/groups/usergroupbrowsermanager.h"
#include "product/client/view/groups/usergroupbrowserview.h"
#include "tests/support/exchangeendings.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/secondclient.h"
#include "tests/support/usergroupsession.h"
#include "tests/support/windowactions.h"

#include "deleteusergroupreply3.pb.h"
#include "deleteusergrouprequest3.pb.h"
#include "insertusergroupuserreply3.pb.h"
#include "insertusergroupuserrequest3.pb.h"
#include "selectusergroupreply3.pb.h"
#include "selectusergrouprequest3.pb.h"
#include "updateusergroupreply3.pb.h"
#include "updateusergrouprequest3.pb.h"
#include "user3.pb.h"
#include "usergroup3.pb.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::MessageBoxes;
using testsupport::ShownBox;
using testsupport::WhenModal;
using usergrouptest::Empty;
using usergrouptest::Friends;
using usergrouptest::GwenKey;
using usergrouptest::GwenSession;
using usergrouptest::HalsCircle;
using usergrouptest::Ivy;

QStringList Texts(const QTreeWidget& tree)
{
    QStringList texts;
    for (int index = 0; index < tree.topLevelItemCount(); ++index) {
        texts.append(tree.topLevelItem(index)->text(0));
    }
    return texts;
}

QStringList Texts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) {
        texts.append(list.item(row)->text());
    }
    return texts;
}

// The last message box shown, or none.
ShownBox Last(const MessageBoxes& boxes)
{
    return boxes.shown().empty() ? ShownBox() : boxes.shown().back();
}

// Sends the requests that the console's actions send.
class Launcher : public AbstractViewWindow
{
public:
    Launcher()
        : AbstractViewWindow(nullptr)
    {}

    void openBrowser() { emit deliverRequest(common::OpenUserGroupBrowserView); }
};

// A browser and its two panes.
struct Browser
{
    explicit Browser(UserGroupBrowserView* browser)
        : view(browser)
        , m_sidePane(browser->findChild<UserGroupSidePaneTreeWidget*>())
        , m_mainPane(browser->findChild<UserGroupMainPaneListWidget*>())
    {}

    std::string modeName() const { return view->getModeName(view->getMode()); }

    UserGroupBrowserView* view;
    UserGroupSidePaneTreeWidget* m_sidePane;
    UserGroupMainPaneListWidget* m_mainPane;
};

class UserGroupBrowserTest : public GwenSession
{
protected:
    void SetUp() override
    {
        startServer();
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<UserGroupBrowserManager>});
        m_tree->connectAbstractViewWindow(&m_launcher);
    }

    void TearDown() override
    {
        closeAll();
        m_tree.reset();
        GwenSession::TearDown();
    }

    // Closes every browser, as between the cases of a table.
    void closeAll()
    {
        for (UserGroupBrowserView* browser : browsers()) {
            delete browser;
        }
        m_opened.clear();
    }

    static std::vector<UserGroupBrowserView*> browsers()
    {
        std::vector<UserGroupBrowserView*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* browser = dynamic_cast<UserGroupBrowserView*>(widget); browser && browser->isVisible()) {
                found.push_back(browser);
            }
        }
        return found;
    }

    // Opens one more browser through the manager.
    Browser* open()
    {
        const auto before = browsers();
        m_launcher.openBrowser();
        for (UserGroupBrowserView* browser : browsers()) {
            if (std::find(before.begin(), before.end(), browser) == before.end()) {
                return &m_opened.emplace_back(browser);
            }
        }
        ADD_FAILURE() << "no new browser";
        return nullptr;
    }

    // The first action that shows the text (New User Group before Edit User
    // Group).
    static QAction* action(UserGroupBrowserView* browser, const char* text)
    {
        for (QAction* action : browser->findChildren<QAction*>()) {
            if (action->text() == QString::fromLatin1(text)) {
                return action;
            }
        }
        ADD_FAILURE() << "no action " << text;
        return new QAction(browser);
    }

    // "1" for each enabled action of New User Group, Edit User Group, Delete
    // User Group, New User and Remove User.
    static std::string actions(const Browser* browser)
    {
        std::string bits;
        for (const char* statusTip :
             {"Create a new group", "Edit the properties of a group", "Delete the selected group",
              "Add one or more users to the selected group", "Remove the selected user from the group"}) {
            bool found = false;
            for (QAction* action : browser->view->findChildren<QAction*>()) {
                if (action->statusTip() == QString::fromLatin1(statusTip)) {
                    bits += action->isEnabled() ? '1' : '0';
                    found = true;
                    break;
                }
            }
            EXPECT_TRUE(found) << statusTip;
        }
        return bits;
    }

    static void select(Browser* browser, const char* group)
    {
        for (int index = 0; index < browser->m_sidePane->topLevelItemCount(); ++index) {
            if (browser->m_sidePane->topLevelItem(index)->text(0) == QString::fromLatin1(group)) {
                browser->m_sidePane->setCurrentItem(browser->m_sidePane->topLevelItem(index));
                return;
            }
        }
        ADD_FAILURE() << "no group " << group;
    }

    // New User on the browser, picking the members of the home group Crew;
    // `meanwhile` runs while the picker is open.
    void addCrew(Browser* browser, const std::function<void()>& meanwhile = {})
    {
        WhenModal<SelectUsersDialog>([meanwhile](SelectUsersDialog* dialog) {
            if (meanwhile) {
                meanwhile();
            }
            for (QListWidget* list : dialog->findChildren<QListWidget*>()) {
                if (!list->findItems(QStringLiteral("Crew"), Qt::MatchExactly).isEmpty()) {
                    list->findItems(QStringLiteral("Crew"), Qt::MatchExactly).front()->setSelected(true);
                }
            }
            testsupport::ChildWithText<QPushButton>(*dialog, QStringLiteral("Include"))->click();
            testsupport::ChildWithText<QPushButton>(*dialog, QStringLiteral("Add All"))->click();
            dialog->accept();
        });
        action(browser->view, "User...")->trigger();
    }

    void newUserGroup(Browser* browser, const QString& name)
    {
        WhenModal<CreateGroupDialog>([name](CreateGroupDialog* dialog) {
            dialog->findChildren<QLineEdit*>().front()->setText(name);
            dialog->accept();
        });
        action(browser->view, "User Group...")->trigger();
    }

    Launcher m_launcher;
    std::unique_ptr<ApplicationComponent> m_tree;
    std::deque<Browser> m_opened;
};

TEST_F(UserGroupBrowserTest, OpensWithTheFirstGroupAndItsMembersNeverTheSessionUser)
{
    Browser* browser = open();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->view->windowTitle(), QStringLiteral("My Groups [127.0.0.1]"));
    EXPECT_EQ(Texts(*browser->m_sidePane), (QStringList{"Friends", "Empty"}));
    ASSERT_NE(browser->m_sidePane->currentItem(), nullptr);
    EXPECT_EQ(browser->m_sidePane->currentItem()->text(0), QStringLiteral("Friends"));
    EXPECT_EQ(Texts(*browser->m_mainPane), (QStringList{"Ingram, Hal", "Lee, Kim"}));
    EXPECT_EQ(browser->modeName(), "modeUserGroupSelected");
    EXPECT_EQ(actions(browser), "11110") << "no member is selected yet";
}

TEST_F(UserGroupBrowserTest, RemoveUserFollowsTheMemberSelection)
{
    Browser* browser = open();
    ASSERT_NE(browser, nullptr);
    browser->m_mainPane->item(0)->setSelected(true);
    EXPECT_EQ(actions(browser), "11111");
    MessageBoxes boxes;
    boxes.answer({QMessageBox::Ok});
    action(browser->view, "Remove User...")->trigger();
    EXPECT_EQ(Texts(*browser->m_mainPane), QStringList{"Lee, Kim"});
    EXPECT_EQ(actions(browser), "11110");

    // The next member selected can be removed as well.
    browser->m_mainPane->item(0)->setSelected(true);
    EXPECT_EQ(actions(browser), "11111");
    boxes.answer({QMessageBox::Ok});
    action(browser->view, "Remove User...")->trigger();
    EXPECT_EQ(Last(boxes).text, QStringLiteral("Delete group user Kim Lee?"));
    EXPECT_THAT(Texts(*browser->m_mainPane), IsEmpty());
    EXPECT_EQ(actions(browser), "11110");
}

TEST_F(UserGroupBrowserTest, AMemberRemovedElsewhereLeavesTheSelectedMemberRemovable)
{
    Browser* first = open();
    Browser* second = open();
    ASSERT_TRUE(first && second);
    second->m_mainPane->item(1)->setSelected(true);
    first->m_mainPane->item(0)->setSelected(true);
    MessageBoxes boxes;
    boxes.answer({QMessageBox::Ok});
    action(first->view, "Remove User...")->trigger();
    EXPECT_EQ(Texts(*second->m_mainPane), QStringList{"Lee, Kim"});
    ASSERT_EQ(second->m_mainPane->selectedItems().size(), 1);
    EXPECT_EQ(actions(second), "11111") << "Kim is still selected there";
}

TEST_F(UserGroupBrowserTest, TwoRequestsOpenTwoBrowsers)
{
    open();
    open();
    EXPECT_EQ(browsers().size(), 2U);
}

TEST_F(UserGroupBrowserTest, PickedUsersGoInOneRequestEachWithOneCreationTime)
{
    Browser* browser = open();
    ASSERT_NE(browser, nullptr);
    select(browser, "Empty");
    EXPECT_THAT(Texts(*browser->m_mainPane), IsEmpty());
    std::vector<zarv::data::InsertUserGroupUserRequest> sent;
    QObject::connect(browser->view, &AbstractMainWindow::deliverRequest,
                     [&sent](common::Opcode major, common::Opcode minor, const std::string& payload) {
                         EXPECT_EQ(minor, common::Untagged);
                         if (major == common::InsertUserGroupUser) {
                             sent.emplace_back().ParseFromString(payload);
                         }
                     });
    addCrew(browser);
    ASSERT_EQ(sent.size(), 3U);
    std::set<std::string> times;
    for (const auto& request : sent) {
        EXPECT_EQ(request.user_group_user().user_group().user_group_group_id(), Empty);
        EXPECT_TRUE(request.user_group_user().has_user_group_user_description());
        times.insert(request.user_group_user().user_group_user_creation_date());
    }
    EXPECT_EQ(times.size(), 1U);
    EXPECT_EQ(Texts(*browser->m_mainPane), (QStringList{"Ingram, Hal", "Jones, Ivy May", "Kent, Jon"}));
}

// The group selected in a browser, its members and its actions: either a group
// is selected, its members are listed and its actions work, or none is and
// the list is empty.
struct Shown
{
    QString group;
    QStringList members;
    std::string actions;
};

TEST_F(UserGroupBrowserTest, ADeletionLeavesTheSelectionTheMembersAndTheActionsInAgreement)
{
    Browser* first = open();
    Browser* second = open();
    ASSERT_TRUE(first && second);
    const auto shown = [](const Browser* browser) {
        const QList<QTreeWidgetItem*> selected = browser->m_sidePane->selectedItems();
        return Shown{selected.size() == 1 ? selected.front()->text(0) : QString(), Texts(*browser->m_mainPane),
                     actions(browser)};
    };
    const auto expect = [&shown](const Browser* browser, const Shown& expected) {
        const Shown actual = shown(browser);
        EXPECT_EQ(actual.group, expected.group);
        EXPECT_EQ(actual.members, expected.members);
        EXPECT_EQ(actual.actions, expected.actions);
    };

    // Empty goes: the tree selects Friends in its place, whose members are
    // listed and whose actions work, in both browsers.
    select(first, "Empty");
    select(second, "Empty");
    MessageBoxes boxes;
    boxes.answer({QMessageBox::Ok});
    action(first->view, "Delete User Group...")->trigger();
    for (const Browser* browser : {first, second}) {
        expect(browser, {"Friends", {"Ingram, Hal", "Lee, Kim"}, "11110"});
    }
    first->m_mainPane->item(1)->setSelected(true);
    EXPECT_EQ(actions(first), "11111");

    // Friends goes, the last group: nothing is selected or listed.
    boxes.answer({QMessageBox::Ok});
    action(second->view, "Delete User Group...")->trigger();
    for (const Browser* browser : {first, second}) {
        expect(browser, {QString(), {}, "10000"});
        EXPECT_EQ(browser->modeName(), "modeUserGroupNotInserted");
    }

    // A group created afterwards is selected with a click, as any other.
    newUserGroup(first, QStringLiteral("Later"));
    select(first, "Later");
    expect(first, {"Later", {}, "11110"});
}

TEST_F(UserGroupBrowserTest, TwoBrowsersStayInStepEachWithItsOwnGroup)
{
    Browser* first = open();
    Browser* second = open();
    ASSERT_TRUE(first && second);
    newUserGroup(first, QStringLiteral("  Readers  "));
    EXPECT_EQ(Texts(*first->m_sidePane), (QStringList{"Friends", "Empty", "Readers"}));
    EXPECT_EQ(Texts(*second->m_sidePane), (QStringList{"Friends", "Empty", "Readers"}));

    // The second shows Empty; the first, which shows Friends, gains nobody.
    select(second, "Empty");
    addCrew(second);
    EXPECT_EQ(Texts(*second->m_mainPane), (QStringList{"Ingram, Hal", "Jones, Ivy May", "Kent, Jon"}));
    EXPECT_EQ(Texts(*first->m_mainPane), (QStringList{"Ingram, Hal", "Lee, Kim"}));

    // Removing Hal from Friends leaves him in the second browser's Empty.
    first->m_mainPane->item(0)->setSelected(true);
    MessageBoxes boxes;
    boxes.answer({QMessageBox::Ok});
    action(first->view, "Remove User...")->trigger();
    EXPECT_EQ(Texts(*first->m_mainPane), QStringList{"Lee, Kim"});
    EXPECT_EQ(Texts(*second->m_mainPane), (QStringList{"Ingram, Hal", "Jones, Ivy May", "Kent, Jon"}));

    // Deleting Friends changes the group only in the browser that shows it:
    // there the tree selects Empty in its place.
    boxes.answer({QMessageBox::Ok});
    action(first->view, "Delete User Group...")->trigger();
    EXPECT_EQ(Texts(*second->m_sidePane), (QStringList{"Empty", "Readers"}));
    EXPECT_EQ(Texts(*second->m_mainPane), (QStringList{"Ingram, Hal", "Jones, Ivy May", "Kent, Jon"}));
    EXPECT_EQ(second->modeName(), "modeUserGroupSelected");
    EXPECT_EQ(actions(second), "11110");
    EXPECT_EQ(first->m_sidePane->currentItem()->text(0), QStringLiteral("Empty"));
    EXPECT_EQ(Texts(*first->m_mainPane), (QStringList{"Ingram, Hal", "Jones, Ivy May", "Kent, Jon"}));
    EXPECT_EQ(actions(first), "11110");
}

// A name of characters that show nothing is no name, for a new group and for
// a renamed one.
TEST_F(UserGroupBrowserTest, ANameThatShowsNothingSendsNothing)
{
    const char* const names[] = {
        "   ",
        "\u200B",
        "\u200C\u200D",
        "\u2060\uFEFF",
        " \u00A0\u2003\u200B ",
        "\u200E\u2067\u2069",
        "\u00AD\u034F\uFE0F",
        "\u3164\u2800",
        "\U000E0020\U000E007F\u180E",
    };
    Browser* browser = open();
    ASSERT_NE(browser, nullptr);
    int sent = 0;
    QObject::connect(browser->view, &AbstractMainWindow::deliverRequest, [&sent] { ++sent; });
    MessageBoxes watch;
    for (const char* name : names) {
        const QString typed = QString::fromUtf8(name);
        newUserGroup(browser, typed);
        WhenModal<EditGroupDialog>([typed](EditGroupDialog* dialog) {
            dialog->findChildren<QLineEdit*>().front()->setText(typed);
            dialog->accept();
        });
        testsupport::WindowAction(*browser->view, "EditUserGroup")->trigger();
    }
    EXPECT_EQ(sent, 0);
    ASSERT_EQ(watch.shown().size(), 2 * std::size(names));
    for (const ShownBox& box : watch.shown()) {
        EXPECT_EQ(box.over, browser->view);
        EXPECT_EQ(box.text, QStringLiteral("A user group needs a name; nothing was sent."));
    }
    EXPECT_EQ(Texts(*browser->m_sidePane), (QStringList{"Friends", "Empty"}));
}

TEST_F(UserGroupBrowserTest, ABlankNewNameSendsNothingAndAGroupWithoutIdOrNameIsNotEdited)
{
    Browser* browser = open();
    ASSERT_NE(browser, nullptr);
    int sent = 0;
    QObject::connect(browser->view, &AbstractMainWindow::deliverRequest, [&sent] { ++sent; });
    MessageBoxes watch;
    WhenModal<EditGroupDialog>([](EditGroupDialog* dialog) {
        EXPECT_EQ(dialog->getGroupName(), QStringLiteral("Friends"));
        dialog->findChildren<QLineEdit*>().front()->setText(QStringLiteral("  "));
        dialog->accept();
    });
    for (QAction* edit : browser->view->findChildren<QAction*>()) {
        if (edit->statusTip() == QStringLiteral("Edit the properties of a group")) {
            edit->trigger();
        }
    }
    EXPECT_EQ(sent, 0);
    ASSERT_EQ(watch.shown().size(), 1U);
    EXPECT_EQ(watch.shown().front().over, browser->view);
    EXPECT_EQ(Texts(*browser->m_sidePane), (QStringList{"Friends", "Empty"}));

    testsupport::DialogGuard noDialogs;
    zarv::data::UserGroup withoutId;
    withoutId.set_user_group_group_id(0);
    withoutId.set_user_group_name("Friends");
    browser->view->editUserGroup(withoutId);
    zarv::data::UserGroup withoutName;
    withoutName.set_user_group_group_id(Friends);
    browser->view->editUserGroup(withoutName);
    EXPECT_EQ(sent, 0);
}

// What a box says: what was not done, then why (several changes not done:
// each on a line of its own, what then why).
QString Said(const ShownBox& box)
{
    return box.informativeText.isEmpty() ? box.text : box.text + QLatin1Char(' ') + box.informativeText;
}

TEST_F(UserGroupBrowserTest, ARefusalChangesNothingAndIsSaidOnceBySenderOnly)
{
    Browser* first = open();
    Browser* second = open();
    ASSERT_TRUE(first && second);
    MessageBoxes watch;

    newUserGroup(first, QStringLiteral("Empty"));
    first->view->deleteUserGroup(HalsCircle);
    server().stop();
    first->view->deleteUserGroup(Friends);

    ASSERT_EQ(watch.shown().size(), 3U);
    for (const ShownBox& box : watch.shown()) {
        EXPECT_EQ(box.over, first->view);
    }
    EXPECT_EQ(Said(watch.shown()[0]),
              QStringLiteral("The user group was not created. You already have a group of that name."));
    EXPECT_EQ(Said(watch.shown()[1]),
              QStringLiteral("The user group was not deleted. The server refused the request (code 72)."));
    EXPECT_EQ(Said(watch.shown()[2]),
              QStringLiteral("The user group may not have been deleted. No reply from the server."));
    for (const Browser* browser : {first, second}) {
        EXPECT_EQ(Texts(*browser->m_sidePane), (QStringList{"Friends", "Empty"}));
        EXPECT_EQ(Texts(*browser->m_mainPane), (QStringList{"Ingram, Hal", "Lee, Kim"}));
        EXPECT_EQ(actions(browser).substr(0, 4), "1111");
    }
}

// What Gwen does in another client of hers: straight to the server, unseen by
// the browsers here.
void DeleteElsewhere(int userGroupId)
{
    zarv::data::DeleteUserGroupRequest request;
    request.set_user_group_group_id(userGroupId);
    const auto reply = ServerCall(common::DeleteUserGroup).call<zarv::data::DeleteUserGroupReply>(request);
    EXPECT_TRUE(reply) << reply.failureText().toStdString();
}

void AddElsewhere(int userGroupId, int userId)
{
    zarv::data::InsertUserGroupUserRequest request;
    request.mutable_user_group_user()->mutable_user_group()->set_user_group_group_id(userGroupId);
    request.mutable_user_group_user()->mutable_user()->set_user_id(userId);
    const auto reply = ServerCall(common::InsertUserGroupUser).call<zarv::data::InsertUserGroupUserReply>(request);
    EXPECT_TRUE(reply) << reply.failureText().toStdString();
}

void Rename(Browser* browser, const QString& name)
{
    WhenModal<EditGroupDialog>([name](EditGroupDialog* dialog) {
        dialog->findChildren<QLineEdit*>().front()->setText(name);
        dialog->accept();
    });
    testsupport::WindowAction(*browser->view, "EditUserGroup")->trigger();
}

// Clicks the member, as the user does: it becomes the current member, and
// the selected one.
void Click(UserGroupMainPaneListWidget* pane, const QString& member)
{
    const QList<QListWidgetItem*> found = pane->findItems(member, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << member.toStdString();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, pane->visualItemRect(found.front()).center());
    ASSERT_EQ(pane->currentItem(), found.front());
}

// The list selects a neighbour in place of the current member that goes:
// the one behind it, or, for the last, the one before. Nobody chose that
// one, in the browser that removed the member or in another that shows the
// group.
TEST_F(UserGroupBrowserTest, RemovingTheClickedMemberLeavesNobodySelectedInAnyBrowserOfTheGroup)
{
    const struct
    {
        const char* clicked;
        const char* left;
    } cases[] = {{"Ingram, Hal", "Lee, Kim"}, {"Lee, Kim", "Ingram, Hal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        startServer();
        Browser* first = open();
        Browser* second = open();
        ASSERT_TRUE(first && second);
        for (const Browser* browser : {first, second}) {
            Click(browser->m_mainPane, QString::fromUtf8(c.clicked));
            ASSERT_EQ(actions(browser), "11111");
        }
        MessageBoxes boxes;
        boxes.answer({MessageBox::Ok});
        testsupport::WindowAction(*first->view, "DeleteUser")->trigger();
        ASSERT_EQ(boxes.shown().size(), 1U) << "the confirmation alone";
        for (const Browser* browser : {first, second}) {
            EXPECT_EQ(Texts(*browser->m_mainPane), QStringList{QString::fromUtf8(c.left)});
            EXPECT_THAT(browser->m_mainPane->selectedItems(), IsEmpty());
            EXPECT_EQ(actions(browser), "11110");
        }
        closeAll();
    }
}

// A change that a browser makes, and what its box says of it.
struct ChangeCase
{
    const char* what;
    std::function<void(Browser*)> change;
    const char* said;
};

// Gwen deletes Friends in another client; this one still lists it, in two
// browsers, and whatever she changes in it next in the first is refused or
// finds it gone. The box says why in words, once, and Friends leaves the
// tree of both browsers: Empty is selected in its place, as after a deletion
// here.
TEST_F(UserGroupBrowserTest, AGroupDeletedInAnotherClientLeavesEveryBrowserAtTheNextChangeOfIt)
{
    const ChangeCase cases[] = {
        {"rename", [](Browser* browser) { Rename(browser, QStringLiteral("Pals")); },
         "The user group was not changed. The group no longer exists."},
        {"delete", [](Browser* browser) { testsupport::WindowAction(*browser->view, "DeleteUserGroup")->trigger(); },
         "The user group was not deleted. The group no longer exists."},
        {"add members", [this](Browser* browser) { addCrew(browser); },
         "Hal Ingram was not added to the group. The group no longer exists.\n"
         "Ivy May Jones was not added to the group. The group no longer exists.\n"
         "Jon Kent was not added to the group. The group no longer exists."},
        {"remove a member",
         [](Browser* browser) {
             browser->m_mainPane->item(0)->setSelected(true);
             testsupport::WindowAction(*browser->view, "DeleteUser")->trigger();
         },
         "The user was not removed from the group. The group no longer exists."},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        startServer();
        Browser* browser = open();
        Browser* other = open();
        ASSERT_TRUE(browser && other);
        ASSERT_EQ(browser->m_sidePane->currentItem()->text(0), QStringLiteral("Friends"));
        select(other, "Empty");
        DeleteElsewhere(Friends);
        {
            // A confirmation, where the change asks one, is answered OK.
            MessageBoxes boxes;
            boxes.answer({MessageBox::Ok, MessageBox::Ok});
            c.change(browser);
            std::vector<ShownBox> said;
            std::copy_if(boxes.shown().cbegin(), boxes.shown().cend(), std::back_inserter(said),
                         [](const ShownBox& box) { return box.icon != MessageBox::Question; });
            ASSERT_EQ(said.size(), 1U);
            EXPECT_EQ(said.front().over, browser->view);
            EXPECT_EQ(Said(said.front()), QString::fromUtf8(c.said));
        }
        for (const Browser* each : {browser, other}) {
            EXPECT_EQ(Texts(*each->m_sidePane), QStringList{"Empty"});
            ASSERT_NE(each->m_sidePane->currentItem(), nullptr);
            EXPECT_EQ(each->m_sidePane->currentItem()->text(0), QStringLiteral("Empty"));
            EXPECT_THAT(Texts(*each->m_mainPane), IsEmpty());
            EXPECT_EQ(actions(each), "11110");
        }
        EXPECT_THAT(server().received<zarv::data::InsertUserGroupUserRequest>(common::InsertUserGroupUser), IsEmpty())
            << "no member is sent for a group found gone";
        closeAll();
    }
}

TEST_F(UserGroupBrowserTest, ATakenNameAndAMemberAddedMeanwhileAreSaidInWords)
{
    const ChangeCase cases[] = {
        {"a new group named as another", [this](Browser* browser) { newUserGroup(browser, QStringLiteral("Empty")); },
         "The user group was not created. You already have a group of that name."},
        {"a group renamed as another", [](Browser* browser) { Rename(browser, QStringLiteral("Empty")); },
         "The user group was not changed. You already have a group of that name."},
        {"a member added elsewhere while the picker was open",
         [this](Browser* browser) {
             select(browser, "Empty");
             addCrew(browser, [] { AddElsewhere(Empty, Ivy); });
         },
         "Ivy May Jones was not added to the group. The user is a member of the group already."},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        startServer();
        Browser* browser = open();
        ASSERT_NE(browser, nullptr);
        MessageBoxes watch;
        c.change(browser);
        ASSERT_EQ(watch.shown().size(), 1U);
        EXPECT_EQ(Said(watch.shown().front()), QString::fromUtf8(c.said));
        EXPECT_EQ(Texts(*browser->m_sidePane), (QStringList{"Friends", "Empty"}));
        closeAll();
    }
}

// Gwen's second client: what it writes reaches the browsers here only
// through the server.
constexpr int SecondClientSession = 10002;

// The group as the server holds it now.
zarv::data::UserGroup OnServer(const testsupport::SecondClient& client, int userGroupId)
{
    zarv::data::SelectUserGroupRequest request;
    request.set_user_group_group_id(userGroupId);
    const auto reply = client.call<zarv::data::SelectUserGroupReply>(common::SelectUserGroup, request);
    EXPECT_TRUE(reply && reply->user_group_size() == 1) << reply.failureText().toStdString();
    return reply && reply->user_group_size() == 1 ? reply->user_group(0) : zarv::data::UserGroup();
}

// A rename or a new description in the dialog of a browser that listed
// Friends before Gwen's second client changed it: only what the user changed
// goes onto Friends as the server holds it, and the rest of what the second
// client wrote survives, read back from the server.
TEST_F(UserGroupBrowserTest, AChangeOfAGroupKeepsWhatAnotherClientWroteMeanwhile)
{
    const struct
    {
        const char* what;
        // What the second client writes after the browser listed Friends;
        // null writes nothing.
        const char* otherName;
        const char* otherDescription;
        // What the user types in the dialog; null leaves the listed text.
        const char* typedName;
        const char* typedDescription;
        // Friends on the server afterwards, and in the tree.
        const char* name;
        const char* description;
        bool updateSent;
    } cases[] = {
        {"a rename", nullptr, "Colleagues from the lab", "Pals", nullptr, "Pals", "Colleagues from the lab", true},
        {"a new description", "Lab", nullptr, nullptr, "Old friends", "Lab", "Old friends", true},
        {"nothing changed", "Lab", "Colleagues from the lab", nullptr, nullptr, "Lab", "Colleagues from the lab",
         false},
    };
    const testsupport::SecondClient other(SecondClientSession, GwenKey);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startServer();
        Browser* browser = open();
        ASSERT_NE(browser, nullptr);
        ASSERT_EQ(browser->m_sidePane->currentItem()->text(0), QStringLiteral("Friends"));

        zarv::data::UpdateUserGroupRequest elsewhere;
        elsewhere.mutable_user_group()->set_user_group_group_id(Friends);
        if (c.otherName) {
            elsewhere.mutable_user_group()->set_user_group_name(c.otherName);
        }
        if (c.otherDescription) {
            elsewhere.mutable_user_group()->set_user_group_description(c.otherDescription);
        }
        ASSERT_TRUE(other.call<zarv::data::UpdateUserGroupReply>(common::UpdateUserGroup, elsewhere));

        MessageBoxes watch;
        WhenModal<EditGroupDialog>([&c](EditGroupDialog* dialog) {
            EXPECT_EQ(dialog->getGroupName(), QStringLiteral("Friends")) << "the dialog shows the group as listed";
            if (c.typedName) {
                dialog->setGroupName(QString::fromUtf8(c.typedName));
            }
            if (c.typedDescription) {
                dialog->setGroupDescription(QString::fromUtf8(c.typedDescription));
            }
            dialog->accept();
        });
        testsupport::WindowAction(*browser->view, "EditUserGroup")->trigger();
        EXPECT_THAT(watch.shown(), IsEmpty());

        const zarv::data::UserGroup friends = OnServer(other, Friends);
        EXPECT_EQ(friends.user_group_name(), c.name);
        EXPECT_EQ(friends.user_group_description(), c.description);
        // One update by the second client, and the browser's, if any.
        EXPECT_EQ(server().received<zarv::data::UpdateUserGroupRequest>(common::UpdateUserGroup).size(),
                  c.updateSent ? 2U : 1U);
        if (c.updateSent) {
            const QTreeWidgetItem* item = browser->m_sidePane->currentItem();
            EXPECT_EQ(item->text(0), QString::fromUtf8(c.name));
            const auto shown = item->data(0, recorditems::UserGroupRole).value<zarv::data::UserGroup>();
            EXPECT_EQ(shown.user_group_description(), c.description);
        }
        closeAll();
    }
}

// New User picks Hal, Ivy and Jon for Empty, or Friends is renamed, and the
// server stops answering part way: the action ends by one deadline, counted
// by the transport, sends nothing after it, and says once what was not done,
// naming every member: unconfirmed where the reply never came, not done
// where nothing was sent.
TEST_F(UserGroupBrowserTest, AnActionEndsByOneDeadlineAndNamesEveryChangeNotDone)
{
    using Ending = MessageDispatcher::Ending;
    using testsupport::ExchangeEnding;
    const ExchangeEnding readReplied{common::SelectUserGroup, Ending::Replied};
    const ExchangeEnding readPast{common::SelectUserGroup, Ending::PastDeadline};
    const ExchangeEnding addReplied{common::InsertUserGroupUser, Ending::Replied};
    const ExchangeEnding addPast{common::InsertUserGroupUser, Ending::PastDeadline};
    const ExchangeEnding renamePast{common::UpdateUserGroup, Ending::PastDeadline};
    const auto addCrewToEmpty = [this](Browser* browser) {
        select(browser, "Empty");
        addCrew(browser);
    };
    const auto renameFriends = [](Browser* browser) { Rename(browser, QStringLiteral("Pals")); };
    const struct
    {
        const char* what;
        // The side pane's listing of the groups is the first SelectUserGroup.
        const char* fault;
        std::function<void(Browser*)> act;
        // The exchanges of the groups and their members, in order.
        std::vector<ExchangeEnding> ended;
        const char* said;
        QStringList groups;
        QStringList members;
    } cases[] = {
        {"no member answered",
         "hang-after=0@33",
         addCrewToEmpty,
         {readReplied, addPast},
         "Hal Ingram may not have been added to the group. No reply from the server.\n"
         "Ivy May Jones was not added to the group. No reply from the server.\n"
         "Jon Kent was not added to the group. No reply from the server.",
         {"Friends", "Empty"},
         {}},
        {"the second member not answered",
         "hang-after=1@33",
         addCrewToEmpty,
         {readReplied, addReplied, addPast},
         "Ivy May Jones may not have been added to the group. No reply from the server.\n"
         "Jon Kent was not added to the group. No reply from the server.",
         {"Friends", "Empty"},
         {"Ingram, Hal"}},
        {"the group not read before its members",
         "hang-after=1@48",
         addCrewToEmpty,
         {readPast},
         "Hal Ingram was not added to the group. No reply from the server.\n"
         "Ivy May Jones was not added to the group. No reply from the server.\n"
         "Jon Kent was not added to the group. No reply from the server.",
         {"Friends", "Empty"},
         {}},
        {"a rename not answered",
         "hang-after=0@63",
         renameFriends,
         {readReplied, renamePast},
         "The user group may not have been changed. No reply from the server.",
         {"Friends", "Empty"},
         {"Ingram, Hal", "Lee, Kim"}},
        {"the group not read before its rename",
         "hang-after=1@48",
         renameFriends,
         {readPast},
         "The user group was not changed. No reply from the server.",
         {"Friends", "Empty"},
         {"Ingram, Hal", "Lee, Kim"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startServer({c.fault});
        session().setWait(std::chrono::milliseconds(1500));
        Browser* browser = open();
        ASSERT_NE(browser, nullptr);
        MessageBoxes watch;
        testsupport::ExchangeEndings endings;
        c.act(browser);

        EXPECT_EQ(endings.deadlinesPassed(), 1U);
        EXPECT_THAT(endings.afterTheFirstDeadline(), IsEmpty()) << "nothing is asked after the deadline";
        std::vector<ExchangeEnding> ended;
        std::copy_if(
            endings.all().cbegin(), endings.all().cend(), std::back_inserter(ended), [](const ExchangeEnding& each) {
                return each.majorOpcode == common::SelectUserGroup || each.majorOpcode == common::InsertUserGroupUser
                       || each.majorOpcode == common::UpdateUserGroup;
            });
        EXPECT_EQ(ended, c.ended);
        ASSERT_EQ(watch.shown().size(), 1U) << "told once";
        EXPECT_EQ(watch.shown().front().over, browser->view);
        EXPECT_EQ(Said(watch.shown().front()), QString::fromUtf8(c.said));
        EXPECT_EQ(Texts(*browser->m_sidePane), c.groups);
        EXPECT_EQ(Texts(*browser->m_mainPane), c.members);
        closeAll();
    }
}

}  // namespace
