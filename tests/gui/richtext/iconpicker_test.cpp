/*
 * Tests the icon picker of an editor window: a group box, a size box, a tool button with a menu of
 * icons, and ten memory buttons for icons already inserted. The fixture gives each test a new
 * window, and its helpers act as the user would: a group, then a size, then a menu entry and a
 * click. Order matters, since choosing a group refills the size box and the menu. Expected menus
 * are read from the resource folders themselves, so most checks compare the picker with the tree.
 * The last tests also call the content::icons functions directly, with input the boxes do not
 * offer.
 */
#include "library/gui/richtext/iconpicker.h"
#include "tests/gui/richtext/editorviewwindow.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/translationfixture.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The resource initialiser is declared where Q_INIT_RESOURCE is used: at global scope.
static void InitClientResources()
{
    Q_INIT_RESOURCE(client);
}

namespace {

using testsupport::EditorViewWindow;

const QString TreeRoot = QStringLiteral(":/content/icons/default/");
// The place in this list is the group's number: the tests look up folders with
// GroupFolders.at(group), so "alert" must stay at 1 and "device" at 5 to match content::icons.
// With sixteen entries, 16 is the first number outside.
const QStringList GroupFolders = {"action",       "alert",  "audiovisual", "communication", "content", "device",
                                  "editor",       "file",   "hardware",    "image",         "maps",    "navigation",
                                  "notification", "places", "social",      "toggle"};

// Ends with a slash so that a file name can be appended as it is: "device" and "24px" give
// ":/content/icons/default/device/svg/production/24px/".
QString FolderPath(const QString& group, const QString& size)
{
    return TreeRoot + group + "/svg/production/" + size + "/";
}

// The files of one folder of the tree, as full resource paths, in
// case-insensitive name order.
QStringList FolderFiles(const QString& group, const QString& size)
{
    QStringList paths;
    // A folder that does not exist lists nothing, so a size that a group lacks gives an empty list
    // and no error.
    for (const QString& name : QDir(FolderPath(group, size)).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        paths << FolderPath(group, size) + name;
    }
    return paths;
}

// Each menu entry carries its resource path as its data. A button without a menu gives the same
// empty list as one with an empty menu, so a test that must tell them apart checks menu() itself.
QStringList MenuPaths(const QToolButton* button)
{
    QStringList paths;
    if (button->menu()) {
        for (const QAction* action : button->menu()->actions()) {
            paths << action->data().toString();
        }
    }
    return paths;
}

QStringList BoxTexts(const QComboBox* box)
{
    QStringList texts;
    for (int index = 0; index < box->count(); ++index) {
        texts << box->itemText(index);
    }
    return texts;
}

class IconPickerTest : public testsupport::TranslationFixture
{
protected:
    // Resources linked in from a static library are not registered by themselves; unregistered,
    // the folder listings would be empty.
    static void SetUpTestSuite() { InitClientResources(); }

    void SetUp() override
    {
        // The base fixture is set up before the window is built and torn down after the window is
        // gone, so the window lives wholly inside it.
        TranslationFixture::SetUp();
        m_window = std::make_unique<EditorViewWindow>();
    }

    void TearDown() override
    {
        m_window.reset();
        TranslationFixture::TearDown();
    }

    EditorViewWindow& window() { return *m_window; }
    QToolButton* selection() { return m_window->iconSelectionButton(); }

    // The user's choice in the group box, then in the size box.
    void chooseGroup(int group)
    {
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the helper emits it by hand after moving the index.
        m_window->iconGroupBox()->setCurrentIndex(group);
        emit m_window->iconGroupBox()->activated(group);
    }
    void chooseSize(const QString& size)
    {
        // Looked up by text because the index of a size depends on the group: "48px" is at 2 in
        // Action (18, 24, 48) but at 1 in Communication (24, 48). A failed assertion leaves only
        // this helper; the calling test goes on.
        const int index = m_window->iconSizeBox()->findText(size);
        ASSERT_GE(index, 0) << size.toStdString();
        m_window->iconSizeBox()->setCurrentIndex(index);
        emit m_window->iconSizeBox()->activated(index);
    }
    // Picks the menu entry at `index` and clicks the button.
    void insert(int index)
    {
        // The pick only makes the entry the button's default action; the click then inserts that
        // one. The index must lie inside the current menu.
        emit selection()->triggered(selection()->menu()->actions().at(index));
        selection()->click();
    }
    // One entry per button, in button order. A button without an action gives a null string, which
    // compares equal to "" in the expected lists.
    QStringList memory() const
    {
        QStringList paths;
        for (const QToolButton* button : m_window->iconMemoryButtons()) {
            paths << (button->defaultAction() ? button->defaultAction()->data().toString() : QString());
        }
        return paths;
    }

private:
    std::unique_ptr<EditorViewWindow> m_window;
};

TEST_F(IconPickerTest, TheTreeHoldsEveryGroupInTheSizesItOffers)
{
    int drawings = 0;
    for (const QString& group : GroupFolders) {
        for (const char* size : {"18px", "24px", "36px", "48px"}) {
            drawings += FolderFiles(group, size).size();
        }
        // Only 24px must hold files in every group, being the size each group starts with; other
        // sizes may be missing.
        EXPECT_FALSE(FolderFiles(group, "24px").isEmpty()) << group.toStdString();
    }
    EXPECT_GT(drawings, 1000);
    EXPECT_TRUE(QFileInfo::exists(FolderPath("device", "24px") + "ic_signal_wifi_statusbar_1_bar_26x24px.svg"));
}

TEST_F(IconPickerTest, ANewWindowShowsActionAt24pxAndTheFirstIcon)
{
    EXPECT_EQ(BoxTexts(window().iconGroupBox()),
              QStringList({"Action", "Alert", "Audiovisual", "Communication", "Content", "Device", "Editor", "File",
                           "Hardware", "Image", "Maps", "Navigation", "Notification", "Places", "Social", "Toggle"}));
    EXPECT_EQ(window().iconGroupBox()->currentText(), "Action");
    EXPECT_EQ(window().iconSizeBox()->currentText(), "24px");
    EXPECT_EQ(BoxTexts(window().iconSizeBox()), QStringList({"18px", "24px", "48px"}));

    const QStringList files = FolderFiles("action", "24px");
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(MenuPaths(selection()), files);
    QAction* first = selection()->defaultAction();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data().toString(), files.first());
    EXPECT_EQ(first->text(), content::icons::IconMenuText(QFileInfo(files.first()).fileName()));
    EXPECT_FALSE(selection()->icon().isNull());
    // In this mode the arrow opens the menu while the rest of the button still clicks, which
    // inserting relies on.
    EXPECT_EQ(selection()->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(window().iconGroupBox()->toolTip(), "Icon Group");
    EXPECT_EQ(window().iconSizeBox()->toolTip(), "Icon Size");
}

TEST_F(IconPickerTest, EachGroupOffersItsSizesWith24pxCurrent)
{
    struct Case
    {
        int group;
        QStringList sizes;
    };
    // 24px is second in Alert's sizes but first in Communication's, so the current size is
    // compared by its text and not by its index.
    const std::vector<Case> cases = {
        {content::icons::Alert, {"18px", "24px", "36px", "48px"}},
        {content::icons::Communication, {"24px", "48px"}},
        {content::icons::Navigation, {"18px", "24px", "36px", "48px"}},
        {content::icons::Editor, {"18px", "24px", "48px"}},
        {content::icons::Toggle, {"24px", "48px"}},
    };
    for (const Case& c : cases) {
        chooseGroup(c.group);
        EXPECT_EQ(BoxTexts(window().iconSizeBox()), c.sizes) << c.group;
        EXPECT_EQ(window().iconSizeBox()->currentText(), "24px") << c.group;
        EXPECT_EQ(MenuPaths(selection()), FolderFiles(GroupFolders.at(c.group), "24px")) << c.group;
    }
}

TEST_F(IconPickerTest, EveryMenuHoldsOneEntryPerFileOfItsFolder)
{
    for (int group = 0; group < GroupFolders.size(); ++group) {
        chooseGroup(group);
        for (const QString& size : BoxTexts(window().iconSizeBox())) {
            chooseSize(size);
            const QStringList files = FolderFiles(GroupFolders.at(group), size);
            EXPECT_EQ(MenuPaths(selection()), files)
                << GroupFolders.at(group).toStdString() << " " << size.toStdString();
            // An empty folder leaves the button with no default action to read from.
            if (!files.isEmpty()) {
                EXPECT_EQ(selection()->defaultAction()->data().toString(), files.first());
            }
        }
    }
}

TEST_F(IconPickerTest, MenuTextsCutByPosition)
{
    struct Case
    {
        QString fileName;
        QString text;
    };
    // The expected texts drop the first 3 characters ("ic_") and the last 9 ("_18px.svg"),
    // whatever they are, and turn underscores into spaces. So "26x24px.svg" loses "x24px.svg" and
    // keeps 26, and a name of 12 characters or fewer, such as "ic_48px.svg" with 11, gives an
    // empty text.
    const std::vector<Case> cases = {
        {"ic_folder_open_18px.svg", "folder open"},
        {"ic_3d_rotation_24px.svg", "3d rotation"},
        {"ic_signal_wifi_statusbar_1_bar_26x24px.svg", "signal wifi statusbar 1 bar 26"},
        {"ic_x_48px.svg", "x"},
        {"ic_48px.svg", ""},
        {"a.svg", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(content::icons::IconMenuText(c.fileName), c.text) << c.fileName.toStdString();
    }

    chooseGroup(content::icons::Device);
    // Without this flag the loop would pass even if the menu held no such entry.
    bool found = false;
    for (const QAction* action : selection()->menu()->actions()) {
        if (action->data().toString().endsWith("ic_signal_wifi_statusbar_1_bar_26x24px.svg")) {
            found = true;
            EXPECT_EQ(action->text(), "signal wifi statusbar 1 bar 26");
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(IconPickerTest, PickingChangesTheDefaultAndClickingInsertsIt)
{
    QSignalSpy inserted(&window(), &AbstractTextEditorView::insertIcon);
    // Not the first entry, which is the default already and would show no change.
    QAction* picked = selection()->menu()->actions().at(2);
    emit selection()->triggered(picked);
    EXPECT_EQ(selection()->defaultAction(), picked);
    EXPECT_EQ(inserted.count(), 0);

    selection()->click();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).toString(), picked->data().toString());
    EXPECT_TRUE(window().editor()->toHtml().contains(picked->data().toString()));
}

TEST_F(IconPickerTest, MemoryButtonsFillInTurnAndKeepEachIconOnce)
{
    // The test inserts entries 0 to 12.
    ASSERT_GE(selection()->menu()->actions().size(), 13);
    const QStringList files = FolderFiles("action", "24px");

    insert(0);
    insert(0);
    EXPECT_EQ(memory(), QStringList({files[0], "", "", "", "", "", "", "", "", ""}));
    // The tooltip keeps the prefix and the size that the menu text drops: "ic_x_48px.svg" would
    // read "ic x 48px".
    EXPECT_EQ(window().iconMemoryButtons()[0]->toolTip(), QFileInfo(files[0]).baseName().replace('_', ' '));

    for (int index = 1; index < 10; ++index) {
        insert(index);
    }
    EXPECT_EQ(memory(), files.mid(0, 10));
    // All ten buttons are taken now, so the eleventh new icon wraps round to the first button and
    // the other nine keep theirs.
    insert(10);
    EXPECT_EQ(memory(), QStringList{files[10]} + files.mid(1, 9));
    insert(11);
    EXPECT_EQ(memory(), QStringList({files[10], files[11]}) + files.mid(2, 8));
    insert(12);
    EXPECT_EQ(memory(), QStringList({files[10], files[11], files[12]}) + files.mid(3, 7));
}

TEST_F(IconPickerTest, InsertingFromAMemoryButtonChangesNothing)
{
    // Three inserts leave the turn at the fourth button, index 3, which the end of the test relies
    // on.
    for (int index = 0; index < 3; ++index) {
        insert(index);
    }
    const QStringList before = memory();
    QSignalSpy inserted(&window(), &AbstractTextEditorView::insertIcon);

    window().iconMemoryButtons()[1]->click();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).toString(), before[1]);
    EXPECT_EQ(memory(), before);

    // An empty memory button inserts nothing.
    window().iconMemoryButtons()[5]->click();
    EXPECT_EQ(inserted.count(), 1);

    // Neither moved the turn: the next new icon goes to the fourth button.
    insert(3);
    QStringList after = before;
    after[3] = FolderFiles("action", "24px")[3];
    EXPECT_EQ(memory(), after);
}

TEST_F(IconPickerTest, ARebuiltMenuDeletesTheOldOne)
{
    // A QPointer turns null when its object is destroyed. It is read straight after the choice,
    // with no turn of the event loop here, so a deletion put off until later would fail.
    QPointer<QMenu> old = selection()->menu();
    QPointer<QAction> oldEntry = old->actions().first();
    chooseGroup(content::icons::File);
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(oldEntry.isNull());
    chooseSize("48px");
    EXPECT_EQ(MenuPaths(selection()), FolderFiles("file", "48px"));
}

TEST_F(IconPickerTest, AGroupOutsideTheSixteenChangesNothing)
{
    chooseGroup(content::icons::Alert);
    const QStringList sizes = BoxTexts(window().iconSizeBox());
    QMenu* menu = selection()->menu();

    window().iconGroupBox()->addItem("Outside", 16);
    chooseGroup(16);
    // The added item stands at index 16 and first held 16 as its data; now the data is negative
    // while the index stays, so both ends of the range are tried.
    window().iconGroupBox()->setItemData(16, -1);
    chooseGroup(16);
    EXPECT_EQ(BoxTexts(window().iconSizeBox()), sizes);
    EXPECT_EQ(selection()->menu(), menu);

    content::icons::InitIconSelectionToolButton(selection(), content::icons::Group(16), content::icons::Size24px);
    content::icons::InitIconSelectionToolButton(selection(), content::icons::Group(-1), content::icons::Size24px);
    // Communication offers no 18px.
    content::icons::InitIconSelectionToolButton(selection(), content::icons::Communication, content::icons::Size18px);
    EXPECT_EQ(selection()->menu(), menu);

    QComboBox box;
    box.addItem("stale");
    // Called directly, this function empties the box for an unknown group, whereas the same group
    // chosen in the window left the sizes as they were.
    content::icons::InitIconSizeComboBox(&box, content::icons::Group(16));
    EXPECT_EQ(box.count(), 0);
}

TEST_F(IconPickerTest, AnEmptyFolderGivesAnEmptyMenuAndInsertsNothing)
{
    // The action group has no 36px drawings.
    content::icons::CInitIconSelectionToolButton fill(selection());
    // Fills the button by folder names, since the size box offers no 36px for this group.
    fill("action", "36px");
    ASSERT_NE(selection()->menu(), nullptr);
    EXPECT_TRUE(selection()->menu()->actions().isEmpty());
    EXPECT_EQ(selection()->defaultAction(), nullptr);

    QSignalSpy inserted(&window(), &AbstractTextEditorView::insertIcon);
    selection()->click();
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(memory(), QStringList(10, QString()));
}

}  // namespace
