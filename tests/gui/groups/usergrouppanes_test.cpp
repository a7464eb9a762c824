// The user-group browser's two panes alone, against the test server as Gwen
// (see usergroupsession.h): the confirmations, the members listed once, a
// renamed group in its place.

#include "library/gui/framework/recorditems.h"
#include "library/gui/groups/usergroupmainpanelistwidget.h"
#include "library/gui/groups/usergroupsidepanetreewidget.h"
#include "tests/support/messageboxes.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/usergroupsession.h"

#include "user3.pb.h"
#include "usergroup3.pb.h"

#include <QListWidget>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using testsupport::MessageBoxes;
using testsupport::ShownBox;
using usergrouptest::Friends;
using usergrouptest::GwenSession;
using usergrouptest::Hal;
using usergrouptest::Ivy;
using usergrouptest::Jon;
using usergrouptest::Kim;

// Sets the id and the two names and nothing else, which is all that the main pane's rows and
// confirmation are checked for here.
zarv::data::User User(int userId, const char* first, const char* last)
{
    zarv::data::User user;
    user.set_user_id(userId);
    user.set_user_first_name(first);
    user.set_user_last_name(last);
    return user;
}

// Reads column 0 of the top-level items in their order, so a comparison checks the place of a
// group as well as its name. Child items are not visited.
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

class UserGroupPanesTest : public GwenSession
{
protected:
    // The side pane has its groups as soon as it is constructed, so the server must be running
    // before a test builds one.
    void SetUp() override { startServer(); }
};

TEST_F(UserGroupPanesTest, AUserWithoutGroupsIsWarnedAtNewUser)
{
    zarv::data::User ivy = User(Ivy, "Ivy", "Jones");
    // The user is changed before the pane is built, because the pane reads its groups while it is
    // constructed.
    session().setUser(ivy);
    UserGroupSidePaneTreeWidget pane(nullptr);
    EXPECT_EQ(pane.topLevelItemCount(), 0);
    // Tells a user without groups from a list that could not be read: both would leave the pane
    // empty.
    EXPECT_TRUE(pane.loadFailure().isEmpty());
    // The name newUser covers both this signal, which carries a group, and the call without
    // arguments below, so the overload has to be picked.
    QSignalSpy newUser(&pane, qOverload<const zarv::data::UserGroup&>(&UserGroupSidePaneTreeWidget::newUser));
    MessageBoxes boxes;
    // The answer is laid ready before the call, since the box is shown and answered inside it.
    boxes.answer({QMessageBox::Ok});
    pane.newUser();
    EXPECT_EQ(Last(boxes).title, QStringLiteral("There are no user groups!"));
    EXPECT_EQ(Last(boxes).text, QStringLiteral("Please create a user group."));
    EXPECT_EQ(newUser.count(), 0);
}

TEST_F(UserGroupPanesTest, CancelledConfirmationsEmitNothing)
{
    UserGroupSidePaneTreeWidget side(nullptr);
    ASSERT_EQ(Texts(side), (QStringList{"Friends", "Empty"}));
    // deleteUserGroup() takes no argument and works on the current item. Row 0 is Friends, hence
    // the id expected in the signal.
    side.setCurrentItem(side.topLevelItem(0));
    QSignalSpy deleteGroup(&side, qOverload<int>(&UserGroupSidePaneTreeWidget::deleteUserGroup));
    MessageBoxes boxes;
    boxes.answer({QMessageBox::Cancel});
    side.deleteUserGroup();
    EXPECT_EQ(Last(boxes).title, QStringLiteral("Delete User Group"));
    EXPECT_EQ(deleteGroup.count(), 0);
    // The same spy goes on counting: 0 after Cancel and 1 after OK, so the answer alone made the
    // difference.
    boxes.answer({QMessageBox::Ok});
    side.deleteUserGroup();
    ASSERT_EQ(deleteGroup.count(), 1);
    EXPECT_EQ(deleteGroup.front().front().toInt(), Friends);
    EXPECT_EQ(side.topLevelItemCount(), 2) << "only the window removes the item";

    UserGroupMainPaneListWidget main(nullptr);
    main.addUserItem(User(Hal, "Hal", "Ingram"));
    // This pane goes by the selected item, where the side pane above was given a current one.
    main.item(0)->setSelected(true);
    QSignalSpy deleteUser(&main, qOverload<int>(&UserGroupMainPaneListWidget::deleteUser));
    boxes.answer({QMessageBox::Cancel});
    main.deleteUser();
    // The confirmation puts the first name first, unlike the list, which shows the same member as
    // "Ingram, Hal".
    EXPECT_EQ(Last(boxes).text, QStringLiteral("Delete group user Hal Ingram?"));
    EXPECT_EQ(deleteUser.count(), 0);
    boxes.answer({QMessageBox::Ok});
    main.deleteUser();
    ASSERT_EQ(deleteUser.count(), 1);
    EXPECT_EQ(deleteUser.front().front().toInt(), Hal);
}

// Another user wrote the member's name: the confirmation shows it as typed.
TEST_F(UserGroupPanesTest, AMembersNameShowsAsTypedInTheConfirmation)
{
    UserGroupMainPaneListWidget main(nullptr);
    main.addUserItem(User(Hal, "<b>Hal</b>", "<a href=\"https://example.org/\">Ingram</a>"));
    main.item(0)->setSelected(true);
    MessageBoxes boxes;
    boxes.answer({QMessageBox::Cancel});
    main.deleteUser();
    EXPECT_EQ(Last(boxes).shownText,
              QStringLiteral("Delete group user <b>Hal</b> <a href=\"https://example.org/\">Ingram</a>?"));
    EXPECT_FALSE(Last(boxes).live);
}

TEST_F(UserGroupPanesTest, AMemberAddedTwiceIsListedOnceAndOnlyTheSelectionIsReported)
{
    UserGroupMainPaneListWidget main(nullptr);
    QSignalSpy selected(&main, &UserGroupMainPaneListWidget::userSelected);
    QSignalSpy notSelected(&main, &UserGroupMainPaneListWidget::userNotSelected);
    main.addUserItem(User(Hal, "Hal", "Ingram"));
    // Same id under another name: the id decides, so the row keeps the name it was first given.
    main.addUserItem(User(Hal, "Someone", "Else"));
    // One new member and one already listed in a single call: Kim is added and Hal is skipped,
    // which leaves two rows out of four users given.
    main.addUserItems({User(Kim, "Kim", "Lee"), User(Hal, "Hal", "Again")});
    EXPECT_EQ(Texts(main), (QStringList{"Ingram, Hal", "Lee, Kim"}));
    EXPECT_EQ(selected.count(), 0) << "a member added is not a member selected";
    EXPECT_TRUE(main.selectedItems().isEmpty());

    main.item(1)->setSelected(true);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.front().front().value<QListWidgetItem*>(), main.item(1));
    main.item(1)->setSelected(false);
    EXPECT_EQ(notSelected.count(), 1);

    // Jon was not listed, so this must change nothing; the next call takes out Hal's row alone.
    main.removeUserItem(Jon);
    main.removeUserItem(Hal);
    EXPECT_EQ(Texts(main), QStringList{"Lee, Kim"});
    // Removing a row must also drop its id from what the pane counts as listed, or Hal would be
    // skipped here. He returns at the end, not in his old place.
    main.addUserItem(User(Hal, "Hal", "Ingram"));
    EXPECT_EQ(Texts(main), (QStringList{"Lee, Kim", "Ingram, Hal"})) << "a removed member may come back";
    // Kim was still listed, so adding her again works only if clearing forgets the ids along with
    // the rows.
    main.clear();
    main.addUserItem(User(Kim, "Kim", "Lee"));
    EXPECT_EQ(Texts(main), QStringList{"Lee, Kim"}) << "a cleared list forgets its members";
}

TEST_F(UserGroupPanesTest, AnUpdatedGroupKeepsItsPlace)
{
    UserGroupSidePaneTreeWidget side(nullptr);
    zarv::data::UserGroup renamed;
    renamed.set_user_group_group_id(Friends);
    renamed.set_user_group_name("Pals");
    // The item is found by its group id, as the name sent is already the new one.
    side.updateUserGroup(renamed);
    EXPECT_EQ(Texts(side), (QStringList{"Pals", "Empty"}));
    // The record stored in the item has to change together with the text, or code reading the
    // group from the item would still get the old name.
    EXPECT_EQ(
        side.topLevelItem(0)->data(0, recorditems::UserGroupRole).value<zarv::data::UserGroup>().user_group_name(),
        "Pals");
    // Unlike the main pane, this one does not drop duplicates: each call appends an item, even for
    // an id already listed.
    side.addUserGroupItem(renamed);
    side.addUserGroupItem(renamed);
    EXPECT_EQ(Texts(side), (QStringList{"Pals", "Empty", "Pals", "Pals"}));
    // Three items carry this id now and just the first one goes: "Pals", "Empty", "Pals", "Pals"
    // becomes "Empty", "Pals", "Pals".
    side.removeUserGroupItem(Friends);
    EXPECT_EQ(Texts(side), (QStringList{"Empty", "Pals", "Pals"}));
}

}  // namespace
