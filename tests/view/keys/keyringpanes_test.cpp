// The keyring panes and the key-list trees: which bit each box is, how a
// toggled box changes the edited key and the row, updates, reverts and
// deletes by holder, the revision text and the group views.

#include "library/core/proxy/keyproxy.h"
#include "product/client/view/keys/keylisttrees.h"
#include "product/client/view/keys/keyringpanes.h"
#include "product/client/view/keys/keyrows.h"
#include "tests/support/clientsession.h"
#include "tests/support/keyringtestsupport.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/scopedtimezone.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using keyringtest::AllActive;
using keyringtest::DocumentKey;
using keyringtest::FolderKey;
using keyringtest::Holder;
using keyringtest::IconIs;
using keyringtest::Kit;

// Every box of a key row: the cell that holds it, and the word and bit it
// shows.
struct Box
{
    // The item belongs to the tree, so a Box is valid only as long as its key row stays in the
    // pane.
    QTreeWidgetItem* item;
    int column;
    bool permission;
    // Shift by this only once it is filled in: Boxes leaves it at -1 for every cell but the Active
    // one.
    int bit;
    QString text;
};

// Walks the row in display order: the Active box first, then each group's children from top to
// bottom. Callers depend on that order, since box i takes its bit from entry i - 1 of a bit list.
// The active column is a parameter because the trees differ: 1 in the keyrings, 3 in the document
// list and 2 in the folder list.
std::vector<Box> Boxes(QTreeWidgetItem* keyRow, int activeColumn)
{
    // The Active box is the one whose bit is known here, so it has no entry in the bit lists, and
    // its name is a literal rather than the cell's text.
    std::vector<Box> boxes = {{keyRow, activeColumn, false, KeyProxy::ActiveStatus, QStringLiteral("Active")}};
    for (int g = 0; g < keyRow->childCount(); ++g) {
        QTreeWidgetItem* group = keyRow->child(g);
        // The first group holds the permissions, whose boxes stand in column 0; the weekday and
        // month groups put theirs under the Active column.
        const int column = g == 0 ? 0 : activeColumn;
        for (int r = 0; r < group->childCount(); ++r) {
            // The group index also picks the word: group 0 shows bits of the permissions, the
            // later groups bits of the active word.
            boxes.push_back({group->child(r), column, g == 0, -1, group->child(r)->text(column)});
        }
    }
    return boxes;
}

// The bits of the document key's check rows, in row order, as the key lists
// and keyrings show them.
const std::vector<int> DocumentBits = {0,  1, 7, 8, 9, 10, 11, 6, 14, 15, 16, 17, 18, 19,
                                       13, 1, 2, 3, 4, 5,  6,  7, 8,  9,  10, 11, 12};
// Two permission rows, then the same tail as the document list: seven weekdays from Monday (14) to
// Saturday (19) with Sunday (13) last, and twelve months. Bits such as 1 and 6 occur twice, once
// for each word, so a bit means nothing without its box's permission flag.
const std::vector<int> FolderBits = {0, 6, 14, 15, 16, 17, 18, 19, 13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Hides the document and folder types behind one set of functions, so that one test body can run
// over both panes. The functions of an entry belong together: addKey casts to the very type that
// make created.
struct Pane
{
    const char* name;
    std::function<KeyringPaneTreeWidget*(QWidget*)> make;
    std::function<void(KeyringPaneTreeWidget*)> addKey;
    std::function<int(QTreeWidgetItem*)> permissions;
    std::function<int(QTreeWidgetItem*)> active;
    // A reference, which stays valid in copies of the entry because the lists it is bound to have
    // static storage.
    const std::vector<int>& bits;
};

std::vector<Pane> Panes()
{
    return {
        {"document pane", [](QWidget* parent) { return new DocumentKeyringPaneTreeWidget(parent); },
         [](KeyringPaneTreeWidget* pane) {
             // 0xFFF sets bits 0 to 11, which covers all eight permission rows, so each of those
             // boxes starts checked.
             static_cast<DocumentKeyringPaneTreeWidget*>(pane)->addDocumentKey(
                 DocumentKey(100, Holder(7, "Ann", "Baker"), AllActive, 0xFFF));
         },
         [](QTreeWidgetItem* row) { return GetDocumentKey(row).document_key_security_descriptor().permissions(); },
         [](QTreeWidgetItem* row) { return GetDocumentKey(row).document_key_security_descriptor().active(); },
         DocumentBits},
        {"folder pane", [](QWidget* parent) { return new FolderKeyringPaneTreeWidget(parent); },
         [](KeyringPaneTreeWidget* pane) {
             // 65 is 64 + 1, bits 6 and 0: exactly the two permissions a folder row shows.
             static_cast<FolderKeyringPaneTreeWidget*>(pane)->addFolderKey(
                 FolderKey(200, Holder(7, "Ann", "Baker"), AllActive, 65));
         },
         [](QTreeWidgetItem* row) { return GetFolderKey(row).folder_key_security_descriptor().permissions(); },
         [](QTreeWidgetItem* row) { return GetFolderKey(row).folder_key_security_descriptor().active(); }, FolderBits},
    };
}

class KeyringPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::PrepareClient();
        m_session.setUser(Kit());
    }

    testsupport::TestSession m_session;
};

// A box toggled as a mouse click does (its check state written) and
// one toggled by the Space key each flip exactly their own bit of the edited
// key; the loaded key stays.
TEST_F(KeyringPaneTest, EveryBoxFlipsExactlyItsBitByClickAndByKeyboard)
{
    for (const Pane& kind : Panes()) {
        // Made afresh for each kind. As the parent it owns the pane, which goes with it at the end
        // of the round.
        QWidget window;
        KeyringPaneTreeWidget* pane = kind.make(&window);
        pane->resize(600, 800);
        // Shown before any key press, because Qt gives the focus only to a visible widget.
        window.show();
        kind.addKey(pane);
        QTreeWidgetItem* row = pane->topLevelItem(0);
        row->setExpanded(true);
        for (int g = 0; g < row->childCount(); ++g) {
            // The groups are opened as well as the key row, so that the box rows made current
            // below are on view.
            row->child(g)->setExpanded(true);
        }
        std::vector<Box> boxes = Boxes(row, 1);
        // The Active box accounts for the extra one: 27 + 1 = 28 boxes for a document key, 21 + 1
        // = 22 for a folder key. It has to stop the test here, since the loop below indexes the
        // bit list by box.
        ASSERT_EQ(kind.bits.size() + 1, boxes.size()) << kind.name;
        // Starts at 1 because box 0 already has its bit; box 1 takes entry 0, and so on.
        for (std::size_t i = 1; i < boxes.size(); ++i) {
            boxes[i].bit = kind.bits[i - 1];
        }
        for (const Box& box : boxes) {
            // Read again for each box, so that an expectation rests on the key as the previous box
            // left it.
            const int permissionsBefore = kind.permissions(row);
            const int activeBefore = kind.active(row);
            // Comparing the whole word shows a stray change to any other bit too. With 0xFFF and
            // bit 6, the box called Search, the expected word is 0xFFF ^ 0x40 = 0xFBF; the active
            // word must not move at all.
            const int expectedPermissions = box.permission ? permissionsBefore ^ (1 << box.bit) : permissionsBefore;
            const int expectedActive = box.permission ? activeBefore : activeBefore ^ (1 << box.bit);

            // The click: the view writes the new state into the model.
            const Qt::CheckState next = box.item->checkState(box.column) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
            box.item->setCheckState(box.column, next);
            EXPECT_EQ(expectedPermissions, kind.permissions(row)) << kind.name << " click " << box.text.toStdString();
            EXPECT_EQ(expectedActive, kind.active(row)) << kind.name << " click " << box.text.toStdString();

            // The keyboard toggles it back.
            pane->setFocus();
            // The column matters as much as the item: Space acts on the current cell, and the same
            // row has cells without a box.
            pane->setCurrentItem(box.item, box.column);
            QTest::keyClick(pane, Qt::Key_Space);
            // Getting the earlier words back proves that the key press flipped the same single bit
            // as the click, and leaves the key as it was for the next box.
            EXPECT_EQ(permissionsBefore, kind.permissions(row)) << kind.name << " key " << box.text.toStdString();
            EXPECT_EQ(activeBefore, kind.active(row)) << kind.name << " key " << box.text.toStdString();
        }
    }
}

// A box set again is the owner's choice all the same: the row stays edited
// (the server may hold another bit by now, and the save judges it there),
// and shows the key active again.
TEST_F(KeyringPaneTest, ClearingTheLastWeekdayMarksTheRowEditedAndInactiveAndSettingItAgainMakesItActive)
{
    DocumentKeyringPaneTreeWidget pane(nullptr);
    // Active on Wednesday only.
    const int active = (AllActive & ~(0x7F << KeyProxy::Sunday)) | (1 << KeyProxy::Wednesday);
    // The mask removes the seven weekday bits, 13 to 19, and puts back bit 16 alone; the months
    // and the Active bit keep their values. One untick is then enough to leave no weekday.
    pane.addDocumentKey(DocumentKey(100, Holder(7, "Ann", "Baker"), active, 0xFFF));
    QTreeWidgetItem* row = pane.topLevelItem(0);
    QTreeWidgetItem* wednesday = row->child(1)->child(2);
    // Guards the child indexes above: the second group is the weekdays, and its third row follows
    // Monday and Tuesday.
    ASSERT_EQ(QStringLiteral("Wednesday"), wednesday->text(1));
    EXPECT_TRUE(IconIs(row, "key"));
    EXPECT_EQ(QFont::Bold, row->font(0).weight());

    wednesday->setCheckState(1, Qt::Unchecked);
    EXPECT_TRUE(IconIs(row, "key-edit"));
    // The font tells whether the key is active, the icon whether it is edited. The Active box is
    // still set here, so it is the missing weekday alone that takes the bold away and strikes the
    // name out.
    EXPECT_EQ(QFont::Normal, row->font(0).weight());
    EXPECT_TRUE(row->font(0).strikeOut());
    EXPECT_TRUE(IsModifiedDocumentKey(row));
    // The edit goes to a separate copy; the base keeps the key as loaded, which is what a revert
    // needs.
    EXPECT_EQ(active, GetDocumentKeyBase(row).document_key_security_descriptor().active());

    wednesday->setCheckState(1, Qt::Checked);
    EXPECT_TRUE(IconIs(row, "key-edit"));
    EXPECT_EQ(QFont::Bold, row->font(0).weight());
    EXPECT_FALSE(row->font(0).strikeOut());
    EXPECT_TRUE(IsModifiedDocumentKey(row));
    // The edited word now equals the loaded one, so comparing the two could not explain why the
    // row still counts as modified.
    EXPECT_EQ(active, GetDocumentKey(row).document_key_security_descriptor().active());
    // The row remembers which bits were touched, whatever value they ended with: bit 16 here, and
    // none in the permissions.
    EXPECT_EQ(1 << KeyProxy::Wednesday, ChosenActiveBits(row));
    EXPECT_EQ(0, ChosenPermissionBits(row));

    // The key as loaded again (a save, a revert) holds no choice.
    pane.updateDocumentKey(GetDocumentKeyBase(row));
    EXPECT_TRUE(IconIs(row, "key"));
    EXPECT_FALSE(IsModifiedDocumentKey(row));
}

// Column 0 of the key row, the group rows and the text cells hold no box:
// changing their data changes no key.
TEST_F(KeyringPaneTest, CellsWithoutABoxChangeNothing)
{
    DocumentKeyringPaneTreeWidget pane(nullptr);
    pane.addDocumentKey(DocumentKey(100, Holder(7, "Ann", "Baker"), AllActive, 0xFFF));
    QTreeWidgetItem* row = pane.topLevelItem(0);
    // Taken once, before the loop, so a change made by any cell would also show in every check
    // after it.
    const std::string before = GetDocumentKey(row).SerializeAsString();
    std::vector<std::pair<QTreeWidgetItem*, int>> cells = {{row, 0}};
    // Column 1 is left out because it holds the Active box, which does change the key.
    for (int column = 2; column < pane.columnCount(); ++column) {
        cells.push_back({row, column});
    }
    // Each group row is tried in the column where its children have their boxes: 0 for the
    // permissions, 1 for the weekdays and months.
    cells.push_back({row->child(0), 0});
    cells.push_back({row->child(1), 1});
    cells.push_back({row->child(2), 1});
    for (const auto& [item, column] : cells) {
        // Qt stores a check state even in a cell that showed no box, so the item reports a change
        // here as it does for the text. The pane has to tell such cells from real boxes itself.
        item->setCheckState(column, Qt::Checked);
        item->setText(column, QStringLiteral("changed"));
        EXPECT_EQ(before, GetDocumentKey(row).SerializeAsString()) << column;
    }
    EXPECT_FALSE(IsModifiedDocumentKey(row));
}

// A second key of one holder makes a second row; update, revert and delete
// act on the first. Revert brings back boxes, icon and font, not the
// expansion.
TEST_F(KeyringPaneTest, UpdateRevertAndDeleteActOnTheHoldersFirstRow)
{
    DocumentKeyringPaneTreeWidget pane(nullptr);
    pane.addDocumentKey(DocumentKey(100, Holder(7, "Ann", "Baker"), AllActive, 0xFFF));
    pane.addDocumentKey(DocumentKey(100, Holder(8, "Zoe", "Cole"), AllActive, 0xFFF));
    pane.addDocumentKey(DocumentKey(100, Holder(7, "Ann", "Baker"), AllActive, 1));
    // Rows keep the order of adding and a repeated holder is not merged, so the two keys of holder
    // 7 stand at 0 and 2 with another holder between them.
    ASSERT_EQ(3, pane.topLevelItemCount());
    QTreeWidgetItem* first = pane.topLevelItem(0);
    QTreeWidgetItem* third = pane.topLevelItem(2);

    first->setExpanded(true);
    first->child(0)->setExpanded(true);
    // One permission box and the Active box are both changed, so that the revert has something to
    // restore in each word.
    first->child(0)->child(0)->setCheckState(0, Qt::Unchecked);
    first->setCheckState(1, Qt::Unchecked);
    ASSERT_TRUE(IsModifiedDocumentKey(first));
    pane.revertDocumentKey(GetDocumentKeyBase(first));
    EXPECT_FALSE(IsModifiedDocumentKey(first));
    EXPECT_EQ(Qt::Checked, first->child(0)->child(0)->checkState(0));
    EXPECT_EQ(Qt::Checked, first->checkState(1));
    EXPECT_TRUE(IconIs(first, "key"));
    EXPECT_EQ(QFont::Bold, first->font(0).weight());
    // The revert works on the existing items: the pointers taken before it are still used, and
    // what was open stays open.
    EXPECT_TRUE(first->isExpanded());
    EXPECT_TRUE(first->child(0)->isExpanded());
    EXPECT_EQ(0xFFF, GetDocumentKey(first).document_key_security_descriptor().permissions());

    // Permissions of 2 set bit 1 alone, so the first permission row (bit 0) must lose its tick
    // while the second keeps it.
    zarv::data::DocumentKey update = DocumentKey(100, Holder(7, "Ann", "Baker"), AllActive, 2);
    update.mutable_document_key_security_descriptor()->set_session_duration(5400);
    pane.updateDocumentKey(update);
    EXPECT_EQ(2, GetDocumentKeyBase(first).document_key_security_descriptor().permissions());
    // The duration is kept in seconds and shown in minutes: 5400 / 60 = 90.
    EXPECT_EQ(QStringLiteral("90 minutes"), first->text(5));
    EXPECT_EQ(Qt::Unchecked, first->child(0)->child(0)->checkState(0));
    EXPECT_EQ(Qt::Checked, first->child(0)->child(1)->checkState(0));
    // The other key of holder 7 still has its own permissions, so the update stopped at the first
    // match.
    EXPECT_EQ(1, GetDocumentKey(third).document_key_security_descriptor().permissions());

    pane.updateDocumentKey(DocumentKey(100, Holder(9, "No", "Row"), AllActive, 2));
    pane.deleteDocumentKey(7);
    // Two rows also show that the update for holder 9 added none: had it made a row, three would
    // be left.
    ASSERT_EQ(2, pane.topLevelItemCount());
    // The later key of the same holder survives and moves up from index 2 to 1.
    EXPECT_EQ(third, pane.topLevelItem(1));
    // Deleting for a holder without a row leaves the count alone.
    pane.deleteDocumentKey(9);
    EXPECT_EQ(2, pane.topLevelItemCount());
}

TEST_F(KeyringPaneTest, RevisionCellIsEmptyForNoneAndTheOpenEndsAndLocalOtherwise)
{
    // Fixes the local zone, since the expected text depends on it: Berlin is two hours ahead of
    // UTC in June, so 10:00 is shown as 12:00.
    testsupport::ScopedTimeZone zone("Europe/Berlin");
    // Text that is no date gives an empty cell, and so do the days 1400-01-01 and 9999-12-31 at
    // whatever time: 13:45 and 23:59:59 are blank like midnight.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", ""},
        {"yesterday", ""},
        {"1400-01-01 00:00:00", ""},
        {"1400-01-01 13:45:00", ""},
        {"9999-12-31 00:00:00", ""},
        {"9999-12-31 23:59:59", ""},
        {"2030-06-01 10:00:00", "2030-06-01 12:00:00"},
    };
    for (const auto& [revision, shown] : cases) {
        // New widgets for each case keep the row under test at index 0. The keyring and the key
        // list must agree on the text.
        DocumentKeyringPaneTreeWidget pane(nullptr);
        DocumentKeysPaneTreeWidget tree(nullptr);
        zarv::data::DocumentKey key = DocumentKey(100, Holder(7, "Ann", "Baker"), AllActive, 1);
        key.set_document_key_document_revision(revision);
        pane.addDocumentKey(key);
        tree.addDocumentKey(key);
        EXPECT_EQ(QString::fromLatin1(shown), pane.topLevelItem(0)->text(2)) << revision;
        EXPECT_EQ(QString::fromLatin1(shown), tree.topLevelItem(0)->text(2)) << revision;
    }
}

// View on opens every key row and its group; off closes that group only.
TEST_F(KeyringPaneTest, ViewTogglesOpenKeyRowsAndTheirGroupAndCloseTheGroupOnly)
{
    // The keyring and the key list are cast to different base classes to reach their toggles, so
    // each entry brings its own pair of functions.
    struct Tree
    {
        const char* name;
        std::function<QTreeWidget*()> make;
        std::function<void(QTreeWidget*, bool)> viewDays;
        std::function<void(QTreeWidget*, bool)> viewPermissions;
    };
    const std::vector<Tree> trees = {
        {"keyring",
         []() {
             auto* pane = new DocumentKeyringPaneTreeWidget(nullptr);
             pane->addDocumentKey(DocumentKey(100, Holder(7, "Ann", "Baker"), AllActive, 1));
             pane->addDocumentKey(DocumentKey(100, Holder(8, "Zoe", "Cole"), AllActive, 1));
             return pane;
         },
         [](QTreeWidget* t, bool on) { static_cast<KeyringPaneTreeWidget*>(t)->viewDaysToggled(on); },
         [](QTreeWidget* t, bool on) { static_cast<KeyringPaneTreeWidget*>(t)->viewPermissionsToggled(on); }},
        {"key list",
         []() {
             // Two folders of one holder, since a key list has a row for each record; two rows
             // show that the toggles reach more than the first.
             auto* tree = new FolderKeysPaneTreeWidget(nullptr);
             tree->addFolderKey(FolderKey(200, Holder(7, "Ann", "Baker"), AllActive, 65));
             tree->addFolderKey(FolderKey(201, Holder(7, "Ann", "Baker"), AllActive, 65));
             return tree;
         },
         [](QTreeWidget* t, bool on) { static_cast<KeyListPaneTreeWidget*>(t)->viewDaysToggled(on); },
         [](QTreeWidget* t, bool on) { static_cast<KeyListPaneTreeWidget*>(t)->viewPermissionsToggled(on); }},
    };
    for (const Tree& kind : trees) {
        // The trees are made without a parent, so this pointer is their owner and frees them at
        // the end of each round.
        std::unique_ptr<QTreeWidget> tree(kind.make());
        kind.viewDays(tree.get(), true);
        kind.viewPermissions(tree.get(), true);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = tree->topLevelItem(i);
            EXPECT_TRUE(row->isExpanded()) << kind.name;
            EXPECT_TRUE(row->child(0)->isExpanded()) << kind.name;
            EXPECT_TRUE(row->child(1)->isExpanded()) << kind.name;
            // The third group, the months, belongs to neither view and stays closed.
            EXPECT_FALSE(row->child(2)->isExpanded()) << kind.name;
        }
        // Only one view is switched off, so that the weekday group and the key row can be seen to
        // stay open.
        kind.viewPermissions(tree.get(), false);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = tree->topLevelItem(i);
            EXPECT_TRUE(row->isExpanded()) << kind.name;
            EXPECT_FALSE(row->child(0)->isExpanded()) << kind.name;
            EXPECT_TRUE(row->child(1)->isExpanded()) << kind.name;
        }
    }
}

// The key lists show the same bits in the same rows as the keyrings, with
// the Active column where each list has it.
TEST_F(KeyringPaneTest, KeyListRowsShowTheKeysBits)
{
    DocumentKeysPaneTreeWidget documents(nullptr);
    // Bits 6 and 11 stand in rows whose number differs from the bit (rows 7 and 6), so a list that
    // numbered its rows straight through would fail.
    const int permissions = (1 << 0) | (1 << 6) | (1 << 11);
    // Monday and Sunday are the two ends of the week as shown, although Sunday has the lowest
    // weekday bit. Bit 0 is left out, which is why the Active box is expected unchecked below.
    const int active = (1 << KeyProxy::Monday) | (1 << KeyProxy::Sunday) | (1 << KeyProxy::March);
    documents.addDocumentKey(DocumentKey(100, Holder(7, "Ann", "Baker"), active, permissions));
    FolderKeysPaneTreeWidget folders(nullptr);
    folders.addFolderKey(FolderKey(200, Holder(7, "Ann", "Baker"), active, 1 << 6));
    struct Case
    {
        QTreeWidget* tree;
        // The lists differ in their columns, so the column goes to Boxes and is also where the
        // Active box is looked up.
        int activeColumn;
        const std::vector<int>& bits;
        int permissions;
    };
    for (const Case& c : {Case{&documents, 3, DocumentBits, permissions}, Case{&folders, 2, FolderBits, 1 << 6}}) {
        QTreeWidgetItem* row = c.tree->topLevelItem(0);
        EXPECT_EQ(Qt::Unchecked, row->checkState(c.activeColumn));
        std::vector<Box> boxes = Boxes(row, c.activeColumn);
        ASSERT_EQ(c.bits.size() + 1, boxes.size());
        // Box 0, the Active box, was checked above. The bits are read straight from the list here,
        // so the -1 in each Box is never used.
        for (std::size_t i = 1; i < boxes.size(); ++i) {
            const int word = boxes[i].permission ? c.permissions : active;
            const Qt::CheckState expected = keyrows::TestBit(word, c.bits[i - 1]) ? Qt::Checked : Qt::Unchecked;
            EXPECT_EQ(expected, boxes[i].item->checkState(boxes[i].column)) << boxes[i].text.toStdString();
        }
    }
    EXPECT_EQ(8, documents.topLevelItem(0)->child(0)->childCount());
    // Search is the last permission row yet carries bit 6, the order that the bit list gives.
    EXPECT_EQ(QStringLiteral("Search"), documents.topLevelItem(0)->child(0)->child(7)->text(0));
    EXPECT_EQ(2, folders.topLevelItem(0)->child(0)->childCount());
    // The weekday names stand in the active column, 2 in this list, beside their boxes.
    EXPECT_EQ(QStringLiteral("Monday"), folders.topLevelItem(0)->child(1)->child(0)->text(2));
    EXPECT_EQ(QStringLiteral("Sunday"), folders.topLevelItem(0)->child(1)->child(6)->text(2));
}

}  // namespace
