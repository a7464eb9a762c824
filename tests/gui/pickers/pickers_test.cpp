// The user and document pickers against the test server, as Gwen (see
// usergroupsession.h): the modes as the controls' properties after each step,
// what an include offers and leaves out, the folder history, the dialogs'
// OK button, and a failed listing said once per user action.

#include "library/common/codes.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/unreadlist.h"
#include "library/gui/pickers/selectdocumentswidget.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "library/gui/pickers/selectuserswidget.h"
#include "library/network/messagedispatcher.h"
#include "tests/support/exchangeendings.h"
#include "tests/support/listbesidebutton.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/usergroupsession.h"

#include "document3.pb.h"
#include "documents3.pb.h"
#include "folder3.pb.h"
#include "users3.pb.h"

#include <QDialogButtonBox>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using usergrouptest::Empty;
using usergrouptest::GwenSession;
using usergrouptest::Hal;
using usergrouptest::HomeFolder;
using usergrouptest::Jon;

// Every row is read from top to bottom, so comparing the result with a QStringList checks order as
// well as content. A placeholder such as "Could not be read." counts as a row like any other.
QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts.append(list->item(row)->text());
    }
    return texts;
}

// Expects exactly one row with this text, but the check is not fatal: with no match the caller
// gets nullptr and must test for it, with several it gets the first.
QListWidgetItem* Item(const QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1) << text.toStdString();
    return found.isEmpty() ? nullptr : found.front();
}

// Adds to what is highlighted when the list allows more than one highlight, so two calls before
// one add() move two users together. A missing text fails in Item and changes nothing here.
void Highlight(QListWidget* list, const QString& text)
{
    if (QListWidgetItem* item = Item(list, text)) {
        item->setSelected(true);
    }
}

// The texts of the message boxes shown, in order.
QStringList Texts(const testsupport::MessageBoxes& boxes)
{
    QStringList texts;
    for (const testsupport::ShownBox& box : boxes.shown()) {
        texts.append(box.text);
    }
    return texts;
}

// A picker's buttons and lists as a user finds them in its host: the buttons
// by their texts, each list in the column of its buttons.
struct PickerControls
{
    // The order of the initialisers matters: each list is looked up from a button, so the buttons
    // must be declared, and thereby initialised, before the lists.
    explicit PickerControls(const QWidget& host)
        : include(ButtonOf(host, "Include"))
        , includeAll(ButtonOf(host, "IncludeAll"))
        , add(ButtonOf(host, "Add"))
        , addAll(ButtonOf(host, "AddAll"))
        , remove(ButtonOf(host, "Remove"))
        , removeAll(ButtonOf(host, "RemoveAll"))
        , sourcesList(ListBeside(host, include))
        , unselectedList(ListBeside(host, add))
        , selectedList(ListBeside(host, remove))
    {}

    // Looks the button up by its translated text, so the ids follow the program's own wording. A
    // missing button fails the test without ending it, and the null pointer goes on to ListBeside.
    static QPushButton* ButtonOf(const QWidget& host, const char* textId)
    {
        auto* button = testsupport::ChildWithText<QPushButton>(host, Linguist::tr(textId));
        EXPECT_NE(button, nullptr) << textId;
        return button;
    }

    // The list of the column whose row of buttons holds `button`.
    static QListWidget* ListBeside(const QWidget& host, const QPushButton* button)
    {
        QListWidget* list = testsupport::ListBesideButton(host, button);
        // The message is built with a check for a null button, since a failed ButtonOf hands one
        // over.
        EXPECT_NE(list, nullptr) << "no list beside "
                                 << (button ? button->text().toStdString() : std::string("(none)"));
        return list;
    }

    // Keep the buttons above the lists, because members are initialised in the order of
    // declaration and not in that of the constructor's list. The pointers own nothing and hold
    // only as long as the host's children do.
    QPushButton* include;
    QPushButton* includeAll;
    QPushButton* add;
    QPushButton* addAll;
    QPushButton* remove;
    QPushButton* removeAll;
    QListWidget* sourcesList;
    QListWidget* unselectedList;
    QListWidget* selectedList;
};

// Installs the picker in the host, as its dialog does: the picker's layout in
// the host's, the controls the host's children.
template <typename Picker>
Picker* Install(QWidget& host, Picker* picker)
{
    (new QVBoxLayout(&host))->addLayout(picker->getLayout());
    // Returned so that construction, installation and a first call fit in one expression. The host
    // must have no layout yet, as Qt does not replace an existing one.
    return picker;
}

// The controls can be looked up only once the picker's layout is in the host, so they are made in
// SetUp and held by pointer. m_modes collects the modes the picker announces, for tests that check
// which were entered and how often.
class UsersPickerTest : public GwenSession
{
protected:
    void SetUp() override
    {
        startServer();
        m_picker = Install(m_host, new SelectUsersWidget(&m_host));
        m_controls = std::make_unique<PickerControls>(m_host);
        m_homeGroups = testsupport::ChildWithText<QRadioButton>(m_host, QStringLiteral("Home Groups"));
        m_userGroups = testsupport::ChildWithText<QRadioButton>(m_host, QStringLiteral("My Groups"));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use both
        // radios without checking them.
        ASSERT_TRUE(m_homeGroups && m_userGroups);
        // Connected after construction, so a mode announced while the picker is built is not in
        // m_modes.
        QObject::connect(m_picker, &SelectRecordsWidget::setMode, [this](int mode) { m_modes.push_back(mode); });
    }

    // The radios' "checked" and the six buttons' "enabled", in the order home,
    // user, Include, Include All, Add, Add All, Remove, Remove All.
    std::string controls() const
    {
        // For example "10010000" is Home Groups checked with only Include All enabled. Read it in
        // pairs: radios, include, add, remove.
        std::string bits;
        for (const bool on :
             {m_homeGroups->isChecked(), m_userGroups->isChecked(), m_controls->include->isEnabled(),
              m_controls->includeAll->isEnabled(), m_controls->add->isEnabled(), m_controls->addAll->isEnabled(),
              m_controls->remove->isEnabled(), m_controls->removeAll->isEnabled()}) {
            bits += on ? '1' : '0';
        }
        return bits;
    }

    // The lists show such a user as "Last, First": User(Jon, "Jon", "Kent") is the row "Kent,
    // Jon".
    static zarv::data::User User(int userId, const char* first, const char* last)
    {
        zarv::data::User user;
        user.set_user_id(userId);
        user.set_user_first_name(first);
        user.set_user_last_name(last);
        return user;
    }

    QWidget m_host;
    SelectUsersWidget* m_picker = nullptr;
    std::unique_ptr<PickerControls> m_controls;
    QRadioButton* m_homeGroups = nullptr;
    QRadioButton* m_userGroups = nullptr;
    std::vector<int> m_modes;
};

// The steps form one chain, each starting from what the one before it left, so a step cannot be
// moved or dropped without changing the strings after it.
TEST_F(UsersPickerTest, EachStepLeavesTheControlsItsModesSay)
{
    struct Step
    {
        const char* what;
        std::function<void()> run;
        const char* controls;
    };
    SelectUsersWidget& p = *m_picker;
    const PickerControls& c = *m_controls;
    // After "Hal added" the string is "10010101": Board is still a source, so Include All is on;
    // Ivy and Jon are still unselected, so Add All is on; Hal is selected, so Remove All is on.
    // Include, Add and Remove need a highlight in their own list, and that step leaves none.
    const Step steps[] = {
        {"built", [] {}, "00000000"},
        {"init", [&] { p.init(); }, "10010000"},
        {"Crew highlighted", [&] { Highlight(c.sourcesList, QStringLiteral("Crew")); }, "10110000"},
        {"Crew included", [&] { p.include(); }, "10010100"},
        {"Hal highlighted", [&] { Highlight(c.unselectedList, QStringLiteral("Ingram, Hal")); }, "10011100"},
        {"Hal added", [&] { p.add(); }, "10010101"},
        {"Hal highlighted on the right", [&] { Highlight(c.selectedList, QStringLiteral("Ingram, Hal")); }, "10010111"},
        {"Hal removed", [&] { p.remove(); }, "10010100"},
        {"every group included", [&] { p.includeAll(); }, "10000100"},
        {"every user added", [&] { p.addAll(); }, "10000001"},
        {"My Groups", [&] { m_userGroups->click(); }, "01010001"},
        {"every user removed", [&] { p.removeAll(); }, "01010100"},
    };
    for (const Step& step : steps) {
        step.run();
        // Not fatal, so the later steps still run and each difference is reported under its step's
        // name.
        EXPECT_EQ(controls(), step.controls) << step.what;
    }
}

TEST_F(UsersPickerTest, AnIncludeOffersEachMemberOnceNeverTheLoggedOnUserNorTheSelected)
{
    // Preselected before init, which must leave the selected list as it is. Jon is then missing
    // from the offer although Crew has him.
    m_picker->addUser(User(Jon, "Jon", "Kent"));
    m_picker->init();
    EXPECT_EQ(Texts(m_controls->sourcesList), (QStringList{"Board", "Crew"}));
    m_picker->includeAll();
    // Crew is Gwen, Hal, Ivy and Jon, Board is Ivy and Kim.
    EXPECT_EQ(Texts(m_controls->unselectedList), (QStringList{"Ingram, Hal", "Jones, Ivy May", "Lee, Kim"}));
    EXPECT_EQ(Texts(m_controls->selectedList), QStringList{"Kent, Jon"});
    EXPECT_TRUE(m_controls->sourcesList->count() == 0);
}

// Two moves to the right and two back. The second add brings users into a list that has a
// highlight of its own, which must neither vanish nor spread to the newcomers.
TEST_F(UsersPickerTest, MovedUsersKeepBothListsInOrderAndTheOtherListsHighlight)
{
    SelectUsersWidget& p = *m_picker;
    const PickerControls& c = *m_controls;
    p.init();
    p.includeAll();
    ASSERT_EQ(Texts(c.unselectedList), (QStringList{"Ingram, Hal", "Jones, Ivy May", "Kent, Jon", "Lee, Kim"}));
    Highlight(c.unselectedList, QStringLiteral("Jones, Ivy May"));
    p.add();
    // Highlighted on the right before the next add, so that there is a highlight to keep while Hal
    // and Kim are placed around Ivy.
    Highlight(c.selectedList, QStringLiteral("Jones, Ivy May"));
    // Highlighted in the reverse of the list's order, so the expected order on the right cannot
    // come from the order of highlighting.
    Highlight(c.unselectedList, QStringLiteral("Lee, Kim"));
    Highlight(c.unselectedList, QStringLiteral("Ingram, Hal"));
    p.add();
    EXPECT_EQ(Texts(c.selectedList), (QStringList{"Ingram, Hal", "Jones, Ivy May", "Lee, Kim"}));
    ASSERT_EQ(c.selectedList->selectedItems().size(), 1);
    EXPECT_EQ(c.selectedList->selectedItems().front()->text(), QStringLiteral("Jones, Ivy May"));
    EXPECT_EQ(Texts(c.unselectedList), QStringList{"Kent, Jon"});
    // Include All is off because both groups are used up. Add is off because Jon is not
    // highlighted, while Add All is on because he is there. Remove is on because of Ivy, and
    // Remove All because three users are selected.
    EXPECT_EQ(controls(), "10000111") << "Remove still follows the highlight on the right";

    // Takes only Ivy, the one highlighted; Hal and Kim stay until removeAll.
    p.remove();
    EXPECT_EQ(Texts(c.unselectedList), (QStringList{"Jones, Ivy May", "Kent, Jon"}));
    p.removeAll();
    EXPECT_EQ(Texts(c.unselectedList), (QStringList{"Ingram, Hal", "Jones, Ivy May", "Kent, Jon", "Lee, Kim"}));
    EXPECT_THAT(Texts(c.selectedList), IsEmpty());
    p.addAll();
    // Hal is already selected by addAll, so this must change neither the number of users nor the
    // controls.
    p.addUser(User(Hal, "Hal", "Ingram"));
    EXPECT_EQ(p.selectedUsers().user_size(), 4) << "each user once";
    EXPECT_EQ(controls(), "10000001");
}

// Exclusion limits what an include offers, not what addUser puts in the selected list. Hal is both
// excluded and preselected: he is missing on the left and still returned by selectedUsers.
TEST_F(UsersPickerTest, AnExcludedUserIsNotOfferedYetCanBePreselected)
{
    m_picker->addExcludedUser(Hal);
    m_picker->addUser(User(Hal, "Hal", "Ingram"));
    m_picker->addUser(User(Hal, "Hal", "Ingram"));
    // The second addUser brings a user already there, so it must not announce the filled mode
    // again.
    EXPECT_EQ(std::count(m_modes.begin(), m_modes.end(), m_picker->m_modeSelectedUsersFilled), 1)
        << "entered once, for the first addUser only";
    m_picker->init();
    m_picker->includeAll();
    EXPECT_EQ(Texts(m_controls->unselectedList), (QStringList{"Jones, Ivy May", "Kent, Jon", "Lee, Kim"}));
    const zarv::data::Users selected = m_picker->selectedUsers();
    ASSERT_EQ(selected.user_size(), 1);
    EXPECT_EQ(selected.user(0).user_id(), Hal);
}

TEST_F(UsersPickerTest, SwitchingGroupsKeepsTheSelectedListAndExcludedUserGroupsAreNotSources)
{
    m_picker->init();
    m_picker->includeAll();
    Highlight(m_controls->unselectedList, QStringLiteral("Jones, Ivy May"));
    m_picker->add();
    // Set before My Groups is clicked, since the click is what lists those groups; only Friends is
    // left as a source.
    m_picker->addExcludedUserGroup(Empty);
    m_userGroups->click();
    EXPECT_EQ(Texts(m_controls->sourcesList), QStringList{"Friends"});
    // Hal, Jon and Kim were offered from the home groups and go with the switch; Ivy stays because
    // she had been added.
    EXPECT_THAT(Texts(m_controls->unselectedList), IsEmpty());
    EXPECT_EQ(Texts(m_controls->selectedList), QStringList{"Jones, Ivy May"});
    m_picker->includeAll();
    // Friends is Hal, Kim and Gwen herself.
    EXPECT_EQ(Texts(m_controls->unselectedList), (QStringList{"Ingram, Hal", "Lee, Kim"}));
    // Both home groups were included before the switch and had left the sources. Coming back
    // offers them again.
    m_homeGroups->click();
    EXPECT_EQ(Texts(m_controls->sourcesList), (QStringList{"Board", "Crew"})) << "listed anew";
    EXPECT_EQ(Texts(m_controls->selectedList), QStringList{"Jones, Ivy May"});
}

// The server is restarted, answering or failing, between the steps, so that each action meets a
// known state. Failures of the two radios differ: My Groups is entered all the same, the home
// groups mode is not.
TEST_F(UsersPickerTest, AFailedListingIsSaidOncePerActionAndKeepsTheModeBefore)
{
    m_picker->init();
    ASSERT_EQ(controls(), "10010000");
    startServer({"no-reply"});
    // Made before the first failing action and kept to the end, so the number of boxes adds up
    // over the steps until clear().
    testsupport::MessageBoxes boxes;
    m_userGroups->click();
    EXPECT_EQ(Texts(boxes), QStringList{"No reply from the server."});
    EXPECT_EQ(controls(), "01000000") << "My Groups is entered even when its listing fails, with nothing to include";
    EXPECT_TRUE(unreadlist::IsUnread(*m_controls->sourcesList));
    EXPECT_EQ(Texts(m_controls->sourcesList), QStringList{"Could not be read."});

    // Two groups, two failed member requests, one box; groups whose members
    // could not be listed stay, to be included again.
    startServer();
    // The home groups must be listed by an answering server first; otherwise includeAll would have
    // no groups whose members could fail.
    m_homeGroups->click();
    startServer({"no-reply"});
    m_picker->includeAll();
    // One box from the My Groups click and one from includeAll, although includeAll failed for two
    // groups.
    EXPECT_EQ(Texts(boxes).size(), 2);
    EXPECT_EQ(Texts(m_controls->sourcesList), (QStringList{"Board", "Crew"}));
    EXPECT_THAT(Texts(m_controls->unselectedList), IsEmpty());
    EXPECT_TRUE(m_controls->includeAll->isEnabled());
    startServer();
    m_picker->includeAll();
    // Still two: the repeated include succeeds and says nothing.
    EXPECT_EQ(Texts(boxes).size(), 2);
    EXPECT_THAT(Texts(m_controls->sourcesList), IsEmpty());
    EXPECT_EQ(Texts(m_controls->unselectedList).size(), 4) << "Hal, Ivy, Jon and Kim";
    startServer({"no-reply"});

    // Home Groups is the checked radio at this point, so the test has to leave it before a click
    // on it can switch again. The box and the modes of this detour are cleared, which leaves only
    // those of the next click to check.
    m_userGroups->click();
    boxes.clear();
    m_modes.clear();
    m_homeGroups->click();
    EXPECT_EQ(Texts(boxes), QStringList{"No reply from the server."});
    EXPECT_THAT(m_modes, Not(Contains(m_picker->m_modeHomeGroups)));
    EXPECT_TRUE(unreadlist::IsUnread(*m_controls->sourcesList));
    EXPECT_FALSE(m_controls->includeAll->isEnabled()) << "nothing to include from a list not read";
}

// The user picker offered users itself, as an include offers them.
class OfferingPicker : public SelectUsersWidget
{
public:
    using SelectUsersWidget::offerUser;
    using SelectUsersWidget::SelectUsersWidget;
};

// Users go to and fro a few at a time (each goes to its place in the other
// list) and many at a time (the lists are taken apart and put together):
// both lists stay sorted, hold every user once, and keep what is highlighted
// in the list that the users join.
TEST(PickerMovesTest, FewOrManyMovedUsersKeepTheListsSortedEachUserOnceAndTheHighlight)
{
    constexpr int Count = 200;
    // Many names come more than once, under other ids.
    std::vector<zarv::data::User> users;
    // Both names depend only on the index modulo 30, so 200 users share 30 names: indexes 0, 30,
    // 60 and so on are all "Last0, First0". Only the ids tell them apart.
    for (int index = 0; index < Count; ++index) {
        zarv::data::User user;
        user.set_user_id(100 + index);
        user.set_user_first_name("First" + std::to_string((index * 7) % 30));
        user.set_user_last_name("Last" + std::to_string((index * 13) % 30));
        users.push_back(user);
    }
    QWidget host;
    auto* picker = Install(host, new OfferingPicker(&host));
    const PickerControls c(host);
    // Offered straight to the picker, so this test needs no server and no session.
    for (const zarv::data::User& user : users) {
        picker->offerUser(user);
    }

    // The last row is included: every(0, 98, 2) gives the 50 rows 0, 2 and so on up to 98.
    const auto every = [](int first, int last, int step) {
        std::vector<int> rows;
        for (int row = first; row <= last; row += step) {
            rows.push_back(row);
        }
        return rows;
    };
    enum Side
    {
        Left,
        Right
    };
    // Counts after each step, left and right: 199 1, 198 2, 195 5, 196 4,
    // 146 54, 149 51, 146 54, 196 4, 200 0.
    const struct
    {
        const char* what;
        Side from;
        std::vector<int> moved;                 // rows of `from`
        // Rows and runs are both numbered as the lists stand when the step begins. {0, 194} in the
        // fourth step is therefore the whole left list of 195, and changing an earlier step means
        // counting the later ones anew.
        std::vector<std::pair<int, int>> runs;  // runs of rows highlighted in the other list
    } steps[] = {
        {"one user into an empty list", Left, {17}, {}},
        {"the first user", Left, {0}, {{0, 0}}},
        {"three users", Left, {3, 4, 150}, {{1, 1}}},
        {"one user back, into a highlighted run", Right, {2}, {{0, 194}}},
        {"many users", Left, every(0, 98, 2), {{1, 2}}},
        {"a few back", Right, {0, 5, 40}, {{0, 60}}},
        {"a few more", Left, {1, 2, 100}, {{10, 20}, {30, 30}}},
        {"most back", Right, every(0, 49, 1), {{5, 6}}},
        {"the rest back", Right, {0, 1, 2, 3}, {{0, 195}}},
    };
    // A multiset, so that a user held twice shows as a difference; a set would hide it. Ids are
    // compared because the names repeat.
    const auto ids = [](const QListWidget* list) {
        std::multiset<int> found;
        for (int row = 0; row < list->count(); ++row) {
            found.insert(list->item(row)->data(recorditems::UserRole).value<zarv::data::User>().user_id());
        }
        return found;
    };
    // Collects the items themselves and not their texts, so even a list that is put together again
    // must keep the same item objects highlighted.
    const auto highlighted = [](const QListWidget* list) {
        std::set<const QListWidgetItem*> items;
        for (const QListWidgetItem* item : list->selectedItems()) {
            items.insert(item);
        }
        return items;
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        QListWidget* from = step.from == Left ? c.unselectedList : c.selectedList;
        QListWidget* to = step.from == Left ? c.selectedList : c.unselectedList;
        // A highlight left by the step before would move along. After "three users" row 1 on the
        // right is still highlighted, and the next step, which removes row 2, would take both.
        from->clearSelection();
        to->clearSelection();
        for (const auto& [first, last] : step.runs) {
            ASSERT_LT(last, to->count());
            // Selected as one range, so a user who sorts into the middle has to split it and must
            // not become highlighted by lying inside it.
            to->selectionModel()->select(QItemSelection(to->model()->index(first, 0), to->model()->index(last, 0)),
                                         QItemSelectionModel::Select);
        }
        std::multiset<int> leaving;
        for (const int row : step.moved) {
            ASSERT_LT(row, from->count());
            from->item(row)->setSelected(true);
            leaving.insert(from->item(row)->data(recorditems::UserRole).value<zarv::data::User>().user_id());
        }
        std::multiset<int> expectedFrom = ids(from);
        for (const int id : leaving) {
            // Erases one occurrence by iterator. Erasing by value would drop every copy of the id
            // and could cover up a duplicate.
            expectedFrom.erase(expectedFrom.find(id));
        }
        std::multiset<int> expectedTo = ids(to);
        expectedTo.insert(leaving.begin(), leaving.end());
        // Taken before the move, to be compared with the highlight after it.
        const std::set<const QListWidgetItem*> keptBefore = highlighted(to);

        if (step.from == Left) {
            picker->add();
        } else {
            picker->remove();
        }
        EXPECT_EQ(ids(from), expectedFrom);
        EXPECT_EQ(ids(to), expectedTo);
        for (const QListWidget* list : {from, to}) {
            const QStringList texts = Texts(list);
            // Plain string order, as QString compares: "Last10" comes before "Last2". Equal names
            // may stand side by side in either order.
            EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end())) << texts.join(QStringLiteral(" | ")).toStdString();
        }
        EXPECT_THAT(from->selectedItems(), IsEmpty());
        EXPECT_EQ(highlighted(to), keptBefore);
    }

    // The ids went with their users: none is offered again, nor added twice.
    ASSERT_EQ(c.unselectedList->count(), Count);
    // The last step left rows 0 to 195 highlighted here, and without this the add below would move
    // them with row 7.
    c.unselectedList->clearSelection();
    c.unselectedList->item(7)->setSelected(true);
    picker->add();
    // Offers all 200 users again, with 199 on the left and one on the right. An id lost in the
    // moves would show as an extra row.
    for (const zarv::data::User& user : users) {
        picker->offerUser(user);
    }
    picker->addUser(picker->selectedUsers().user(0));
    EXPECT_EQ(c.unselectedList->count(), Count - 1);
    EXPECT_EQ(c.selectedList->count(), 1);
}

// The lists do not measure their rows as they come and go: a name wider than
// the others, and than the list, still shows whole (the list scrolls to it),
// wherever it sorts and whichever list holds it; no row is taller than it
// needs.
TEST(PickerMovesTest, TheWidestNameShowsWholeInEitherList)
{
    QWidget host;
    auto* picker = Install(host, new OfferingPicker(&host));
    const PickerControls c(host);
    host.resize(800, 600);
    // The list needs its real size on a shown widget, as the row rectangles are compared with what
    // the rows ask for.
    host.show();
    // The wide name sorts between the other two, so it is neither the first nor the last row on
    // the left, and it is the only row on the right after the move.
    const struct
    {
        int id;
        const char* first;
        const char* last;
    } users[] = {
        {1, "Ann", "Baker"},
        {2, "Maximiliana Theodora Konstantina", "Featherstonehaugh-Cholmondeley-Wolfeschlegelsteinhausen"},
        {3, "Ann", "Zed"},
    };
    for (const auto& each : users) {
        zarv::data::User user;
        user.set_user_id(each.id);
        user.set_user_first_name(each.first);
        user.set_user_last_name(each.last);
        picker->offerUser(user);
    }
    const auto fits = [](QListWidget* list, int row) {
        // Lets pending layout work finish, so that the rectangles below are those of the rows as
        // they now stand.
        QCoreApplication::processEvents();
        const QSize needed = list->sizeHintForIndex(list->model()->index(row, 0));
        const QRect shown = list->visualItemRect(list->item(row));
        // A row may be wider than its text needs, since the list can stretch it, but its height
        // must match exactly.
        EXPECT_GE(shown.width(), needed.width()) << list->item(row)->text().toStdString();
        EXPECT_EQ(shown.height(), needed.height()) << list->item(row)->text().toStdString();
    };
    ASSERT_EQ(c.unselectedList->count(), 3);
    // The case is worth testing only while the name is wider than the visible part of the list, so
    // the test ends here if it is not.
    ASSERT_GT(c.unselectedList->sizeHintForIndex(c.unselectedList->model()->index(1, 0)).width(),
              c.unselectedList->viewport()->width());
    for (int row = 0; row < 3; ++row) {
        fits(c.unselectedList, row);
    }
    c.unselectedList->item(1)->setSelected(true);
    picker->add();
    fits(c.selectedList, 0);
    // Once the wide name has left, row 1 on the left is "Zed, Ann".
    fits(c.unselectedList, 1);
}

class DocumentsPickerTest : public GwenSession
{
protected:
    void SetUp() override
    {
        startServer();
        m_picker = Install(m_host, new SelectDocumentsWidget(&m_host));
        m_controls = std::make_unique<PickerControls>(m_host);
    }

    // Calls the picker's double-click handler directly with the row of that name, so the folder
    // must be in the sources list at that moment.
    void open(const char* folder)
    {
        if (QListWidgetItem* item = Item(m_controls->sourcesList, QString::fromLatin1(folder))) {
            m_picker->folderItemDoubleClicked(item);
        }
    }

    QWidget m_host;
    SelectDocumentsWidget* m_picker = nullptr;
    std::unique_ptr<PickerControls> m_controls;
};

TEST_F(DocumentsPickerTest, InitListsTheHomeFolderAndItsDocumentsWithAddAllStillDisabled)
{
    m_picker->init();
    EXPECT_EQ(Texts(m_controls->sourcesList), (QStringList{"Alpha", "Delta"}));
    EXPECT_EQ(Texts(m_controls->unselectedList), QStringList{"Home note"});
    // One document is listed, yet only an include turns Add All on, as the include test below
    // shows; until then a document has to be highlighted to be added.
    EXPECT_FALSE(m_controls->addAll->isEnabled());
    EXPECT_TRUE(m_controls->includeAll->isEnabled());
    Highlight(m_controls->unselectedList, QStringLiteral("Home note"));
    EXPECT_TRUE(m_controls->add->isEnabled());
}

// Opening a folder shows its subfolders, so the sources list tells which folder is open: "Beta"
// means Alpha is open, "Gamma" means Beta is.
TEST_F(DocumentsPickerTest, BackTwiceFromTwoFoldersDownLeavesBothInTheForwardHistory)
{
    m_picker->init();
    m_picker->undoSelectFolder();
    EXPECT_EQ(m_picker->backHistory(), QList<int>{HomeFolder}) << "Back at home does nothing";
    open("Alpha");
    open("Beta");
    EXPECT_EQ(Texts(m_controls->sourcesList), QStringList{"Gamma"});
    m_picker->undoSelectFolder();
    m_picker->undoSelectFolder();
    EXPECT_EQ(Texts(m_controls->sourcesList), (QStringList{"Alpha", "Delta"}));
    EXPECT_EQ(m_picker->backHistory(), QList<int>{HomeFolder});
    // Each step back appends the folder it leaves: first Beta, 10102, then Alpha, 10101. Redo
    // takes from the end, so Alpha is opened again before Beta.
    EXPECT_EQ(m_picker->forwardHistory(), (QList<int>{10102, 10101}));
    m_picker->redoSelectFolder();
    EXPECT_EQ(Texts(m_controls->sourcesList), QStringList{"Beta"});
    m_picker->redoSelectFolder();
    EXPECT_EQ(Texts(m_controls->sourcesList), QStringList{"Gamma"});
    EXPECT_FALSE(m_controls->include->isEnabled());
}

TEST_F(DocumentsPickerTest, IncludeOffersNoExcludedAndNoSelectedDocument)
{
    m_picker->addExcludedDocument(10202);
    zarv::data::Document selected;
    selected.set_document_id(10201);
    selected.set_document_name("Alpha one");
    // Document 10201 is selected and 10202 excluded before anything is listed, so including Alpha
    // has nothing to offer. Alpha still leaves the sources, because its listing succeeded.
    m_picker->addDocument(selected);
    m_picker->init();
    Highlight(m_controls->sourcesList, QStringLiteral("Alpha"));
    m_picker->include();
    // Alpha holds one selected and one excluded document.
    EXPECT_EQ(Texts(m_controls->unselectedList), QStringList{"Home note"});
    EXPECT_EQ(Texts(m_controls->sourcesList), QStringList{"Delta"});
    EXPECT_TRUE(m_controls->addAll->isEnabled());
    EXPECT_FALSE(m_controls->include->isEnabled());
    open("Delta");
    EXPECT_THAT(Texts(m_controls->unselectedList), IsEmpty()) << "opening a folder empties the unselected list";
    EXPECT_EQ(Texts(m_controls->selectedList), QStringList{"Alpha one"});
}

TEST(SelectDocumentsDialogTest, OkFollowsTheSelectedList)
{
    SelectDocumentsDialog dialog(nullptr);
    auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    zarv::data::Document document;
    document.set_document_id(1);
    document.set_document_name("One");
    // Filling the selected list from outside enables OK just as a move in the picker would, and
    // emptying it through the widget disables it again.
    dialog.addDocument(document);
    EXPECT_TRUE(ok->isEnabled());
    dialog.widget()->removeAll();
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(dialog.selectedDocuments().document_size(), 0);
}

TEST(SelectUsersDialogTest, OkIsAlwaysEnabledAndGivesTheSelectedUsersInListOrder)
{
    SelectUsersDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Users"));
    // Nothing is selected yet, so unlike the documents dialog this one can be confirmed with an
    // empty list, and its caller has to accept an empty result.
    EXPECT_TRUE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    // Zed is added before Abe, so a result in the order of adding would fail.
    for (const auto& [id, last] : {std::pair{2, "Zed"}, std::pair{1, "Abe"}}) {
        zarv::data::User user;
        user.set_user_id(id);
        user.set_user_first_name("A");
        user.set_user_last_name(last);
        dialog.addUser(user);
    }
    const zarv::data::Users users = dialog.selectedUsers();
    ASSERT_EQ(users.user_size(), 2);
    EXPECT_EQ(users.user(0).user_id(), 1) << "sorted by name";
    EXPECT_EQ(users.user(1).user_id(), 2);
}

// A picker's action that makes several listings against a server that
// stops answering: the first listing runs into the deadline, none after it
// is asked, and the box names every source that was not listed. The
// deadlines are counted by the transport, never timed.
struct StoppedListing
{
    const char* name;
    // Handed to startServer unchanged; it decides which requests this server leaves unanswered.
    std::string fault;
    common::Opcode stoppedAt;
    // Lists the sources, then runs the action.
    void (*act)(QWidget& host);
    // What the box says, then why.
    const char* told;
    // Empty when the reason is itself the box's main text, as in the HomeFolder case.
    const char* why;
};

// GoogleTest finds this by its argument's type and prints the case's name in failure messages in
// place of the struct's raw bytes.
void PrintTo(const StoppedListing& listing, std::ostream* out)
{
    *out << listing.name;
}

// The session already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring a second one.
class StoppedListingTest : public GwenSession, public ::testing::WithParamInterface<StoppedListing>
{};

TEST_P(StoppedListingTest, EndsWithinOneDeadlineAndNamesWhatWasNotListed)
{
    const StoppedListing& listing = GetParam();
    startServer({listing.fault});
    // Limits how long the one unanswered request holds up the test. Waiting for each source in
    // turn would show as a second deadline below.
    session().setWait(std::chrono::milliseconds(1500));
    QWidget host;
    testsupport::ExchangeEndings endings;
    testsupport::MessageBoxes boxes;
    // The endings and the boxes are watched from before this call, so what happens while the
    // sources are listed is counted too.
    listing.act(host);

    EXPECT_EQ(endings.deadlinesPassed(), 1u);
    ASSERT_FALSE(endings.all().empty());
    // The exchange that ran into the deadline must be the last one of all, which shows that
    // nothing was asked after it.
    EXPECT_EQ(endings.all().back(),
              (testsupport::ExchangeEnding{listing.stoppedAt, MessageDispatcher::Ending::PastDeadline}));
    // Fatal, because the checks below index the first box.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(listing.told));
    EXPECT_EQ(boxes.shown()[0].informativeText, QString::fromUtf8(listing.why));
}

// The names at the end become part of the test names, so they must be unique and hold only
// letters, digits and underscores. The lambdas capture nothing, as they have to convert to the
// plain function pointer in StoppedListing.
INSTANTIATE_TEST_SUITE_P(
    Pickers,
    StoppedListingTest,
    ::testing::Values(
        // Gwen's two home groups: the members of the first are not answered,
        // those of the second are not asked for.
        StoppedListing{"IncludeAllHomeGroups", "hang@50", common::SelectUser,
                       [](QWidget& host) {
                           // The groups themselves are listed by init, so the stop comes only at
                           // includeAll. Board was asked for and Crew was not, yet the box names
                           // both.
                           auto* picker = Install(host, new SelectUsersWidget(&host));
                           picker->init();
                           picker->includeAll();
                       },
                       "The members of Board, Crew were not listed.", "No reply from the server."},
        // Her home folder's two subfolders, once its own documents are
        // listed.
        StoppedListing{"IncludeAllFolders", "hang-after=1@37", common::SelectDocument,
                       [](QWidget& host) {
                           // The documents of the home folder are answered during init, and the
                           // next listing of documents, the first made by includeAll, is the one
                           // that stops.
                           auto* picker = Install(host, new SelectDocumentsWidget(&host));
                           picker->init();
                           picker->includeAll();
                       },
                       "The documents of Alpha, Delta were not listed.", "No reply from the server."},
        // The home folder's subfolders are not answered; its documents are
        // not asked for.
        StoppedListing{"HomeFolder", "hang", common::SelectFolder,
                       [](QWidget& host) { Install(host, new SelectDocumentsWidget(&host))->init(); },
                       "No reply from the server.", ""}),
    [](const ::testing::TestParamInfo<StoppedListing>& info) { return info.param.name; });

}  // namespace
