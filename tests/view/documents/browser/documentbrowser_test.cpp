// The document browser on a bus of its own that answers every request with a
// canned reply and hands it to every browser, as the client's bus does: the
// action table, the items of both panes, the listings that fill only the
// browser that asked, and the changes that every browser applies while only
// the one that asked tells a refusal.

#include "library/common/codes.h"
#include "library/network/messagedispatcher.h"
#include "product/client/view/documents/browser/documentbrowserdrops.h"
#include "tests/support/clientsession.h"
#include "tests/support/documentbrowsertestsupport.h"
#include "tests/support/messageboxes.h"
#include "tests/support/qstringprinter.h"

#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectfolderreply3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using browsertest::ActionStates;
using browsertest::Dana;
using browsertest::Document;
using browsertest::DocumentKey;
using browsertest::Folder;
using browsertest::FolderKey;
using browsertest::GroupKey;
using browsertest::HomeFolderId;
using browsertest::KeyRules;
using browsertest::MainPane;
using browsertest::SidePane;
using browsertest::Texts;
using browsertest::User;
using browsertest::UserId;
using testsupport::MessageBoxes;

// The fields are filled by position, so {2, 1, std::string()} means major code 2, minor code 1 and
// no payload. A default Canned is a success with an empty payload, which is how the bus answers
// until a test sets something else.
struct Canned
{
    common::Ercode majorErcode = common::NoEr;
    common::Ercode minorErcode = common::NoEr;
    std::string payload;
};

// Answers each request of the browsers hung on it with `answer`, and hands
// the reply to every browser in the order they were hung.
class CannedBus
{
public:
    // The connected lambda keeps `this`, and the list keeps a plain pointer to the browser that is
    // not taken out again. The bus must therefore stay where it is and outlive its browsers; the
    // tests see to that by declaring the bus first.
    void hang(DocumentBrowserView& browser)
    {
        m_browsers.push_back(&browser);
        QObject::connect(&browser, &DocumentBrowserView::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& request) {
                             // Logged before the answer is worked out, as the two opcodes with a
                             // space between them, such as "41 1".
                             requests.push_back(std::to_string(major) + " " + std::to_string(minor));
                             // The answer is worked out once per request, so all browsers get the
                             // same reply. The loop runs inside the sender's emit, which means
                             // that the reply has been applied by the time the sending call
                             // returns and a test can check the result at once.
                             const Canned reply = answer(major, minor, request);
                             for (DocumentBrowserView* each : m_browsers) {
                                 each->receiveReply(major, minor, request, reply.majorErcode, reply.minorErcode,
                                                    reply.payload);
                             }
                         });
    }

    // Tests may replace this between two steps, for example to list a folder first and then refuse
    // a change. The default succeeds with an empty payload.
    std::function<Canned(common::Opcode major, common::Opcode minor, const std::string& request)> answer =
        [](common::Opcode, common::Opcode, const std::string&) { return Canned(); };
    // Grows in the order of sending; a test clears it when it wants to see the requests of a later
    // step alone.
    std::vector<std::string> requests;

private:
    // Not owned. The order is the order of delivery.
    std::vector<DocumentBrowserView*> m_browsers;
};

// The home folder's contents: the subfolder Projects and the document Readme.
Canned HomeFolderContents(common::Opcode major, common::Opcode, const std::string&)
{
    // Neither the minor opcode nor the request is looked at, so opening any folder yields the same
    // listing. Opening Projects, for instance, shows Projects and Readme again, and later steps
    // can count on those two rows.
    if (major == common::SelectFolder) {
        zarv::data::SelectFolderReply reply;
        *reply.add_folder() = Folder(1110, HomeFolderId, "Projects", "Plans");
        return {common::NoEr, common::NoEr, reply.SerializeAsString()};
    }
    if (major == common::SelectDocument) {
        zarv::data::SelectDocumentReply reply;
        *reply.add_document() = Document(1500, HomeFolderId, "Readme");
        return {common::NoEr, common::NoEr, reply.SerializeAsString()};
    }
    // Other opcodes get an empty success.
    return {};
}

class DocumentBrowserTest : public ::testing::Test
{
protected:
    // The clipboard is shared by the whole application and decides whether Paste is enabled, so
    // anything left on it would change the fifth column of the action states in other tests.
    void SetUp() override
    {
        testsupport::PrepareClient();
        m_session.setUser(Dana());
        QApplication::clipboard()->clear();
    }

    // Hangs the browser on the bus before returning it, so that its first request already gets an
    // answer. The caller owns the browser and must let it go before the bus.
    std::unique_ptr<DocumentBrowserView> makeBrowser(CannedBus& bus)
    {
        auto browser = std::make_unique<DocumentBrowserView>(nullptr);
        // The unique_ptr deletes the browser; if closing the window deleted it as well, it would
        // be deleted twice.
        browser->setAttribute(Qt::WA_DeleteOnClose, false);
        bus.hang(*browser);
        return browser;
    }

    // Does in two steps what a user's click does: the row becomes current, then its entry is
    // opened. Row 0 is Home Folder, row 1 is Home Groups, and shortcuts follow from row 2.
    static void click(DocumentBrowserView& browser, int row)
    {
        SidePaneListWidget& side = SidePane(browser);
        side.setCurrentRow(row);
        side.open(side.item(row));
    }

    testsupport::TestSession m_session;
};

TEST_F(DocumentBrowserTest, ANewWindowShowsFileEditAndHelpWithOnlyCloseAndAboutEnabled)
{
    // Set before the browser is built, since the window title is expected to carry the server
    // name.
    MessageDispatcher::setServerName("docs.example");
    CannedBus bus;
    const auto browser = makeBrowser(bus);
    EXPECT_EQ(browser->windowTitle(), QStringLiteral("Document Browser [docs.example]"));
    QStringList menus;
    for (const QAction* entry : browser->menuBar()->actions()) {
        if (entry->isVisible()) {
            menus << entry->text();
        }
    }
    EXPECT_EQ(menus, QStringList({"File", "Edit", "Help"}));
    // One digit per action, in the column order given above the next test; all ten are off while
    // no folder is open, nothing is selected and the clipboard is empty.
    EXPECT_EQ(ActionStates(*browser), "0000000000");
    QStringList enabled;
    for (const QAction* action : browser->findChildren<QAction*>()) {
        // Separators have no text and submenu entries carry a menu, so both are left out and the
        // list holds just the commands that can be triggered.
        if (action->isEnabled() && !action->text().isEmpty() && !action->menu()) {
            enabled << action->text();
        }
    }
    EXPECT_TRUE(enabled.contains("Close"));
    EXPECT_TRUE(enabled.contains("About Quenlark..."));
    EXPECT_EQ(MainPane(*browser).count(), 0);
    EXPECT_EQ(Texts(SidePane(*browser)), QStringList({"Home Folder", "Home Groups"}));
    // Building a browser sends nothing; the first request waits for a click in the side pane.
    EXPECT_TRUE(bus.requests.empty());
}

// Columns: New Folder, New Document, Open, Copy, Paste, Delete, Rename,
// Redescribe, Open Keyring, Search.
TEST_F(DocumentBrowserTest, TheActionsFollowTheActionTable)
{
    // `act` brings a new browser into the state to be checked, and `states` is the expected string
    // with one digit per column.
    struct Case
    {
        const char* name;
        std::function<void(DocumentBrowserView& browser)> act;
        const char* states;
    };
    const auto home = [](DocumentBrowserView& browser) { click(browser, 0); };
    const auto select = [](DocumentBrowserView& browser, int row) { MainPane(browser).setCurrentRow(row); };
    // The two key cases pass 65 and 1 and expect the same string, which shows that the permissions
    // of a merely selected key do not reach the Search column.
    const auto keyWith = [](int permissions) {
        KeyRules rules;
        rules.permissions = permissions;
        return FolderKey(1210, "Shared", rules);
    };
    // Reading a row: "1111011110" for a selected document means that everything is on except
    // Paste, the fifth column, and Search, the tenth. A selected folder differs in the fourth
    // column alone, Copy. The key cases open no folder, so their key sits at row 0, while the user
    // is added after Projects and Readme and sits at row 2.
    const std::vector<Case> cases = {
        // Selected first, then opened: the open row lies over the selected one.
        {"Home Folder clicked", home, "1100000001"},
        {"a folder selected", [&](DocumentBrowserView& b) { home(b), select(b, 0); }, "1110011110"},
        {"a document selected", [&](DocumentBrowserView& b) { home(b), select(b, 1); }, "1111011110"},
        {"selection cleared in an open folder",
         [&](DocumentBrowserView& b) { home(b), select(b, 0), MainPane(b).clearSelection(); }, "1100000001"},
        {"Home Groups clicked", [](DocumentBrowserView& b) { click(b, 1); }, "0000000000"},
        // Search follows the key that the browser opened, and none is open.
        {"a folder key granting search selected",
         [&](DocumentBrowserView& b) { MainPane(b).addFolderKeyItem(keyWith(65)), select(b, 0); }, "0010000000"},
        {"a folder key without search selected",
         [&](DocumentBrowserView& b) { MainPane(b).addFolderKeyItem(keyWith(1)), select(b, 0); }, "0010000000"},
        {"a user selected",
         [&](DocumentBrowserView& b) { home(b), MainPane(b).addUserItem(User(102, "Eaton", "Eli")), select(b, 2); },
         "0010000000"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case gets its own bus and browser, so no selection or open folder carries over from
        // the case before.
        CannedBus bus;
        bus.answer = HomeFolderContents;
        const auto browser = makeBrowser(bus);
        each.act(*browser);
        EXPECT_EQ(ActionStates(*browser), each.states);
    }
}

TEST_F(DocumentBrowserTest, PasteFollowsTheClipboardButNotTheSelectionBuffer)
{
    CannedBus bus;
    const auto browser = makeBrowser(bus);
    // No delete is needed: setMimeData() hands the object over to the clipboard.
    auto* data = new QMimeData;
    data->setData(browser::DocumentMimeType, Document(1500, HomeFolderId, "Readme").SerializeAsString().c_str());
    QApplication::clipboard()->setMimeData(data);
    // Enabled even with no folder open.
    EXPECT_EQ(ActionStates(*browser), "0000100000");
    {
        // Empties the clipboard without its change signals, so the browser still believes that
        // there is something to paste. The inner braces end the blocking before the calls below.
        const QSignalBlocker quiet(QApplication::clipboard());
        QApplication::clipboard()->clear();
    }
    // Paste would go off here if either call made the browser look at the clipboard again, because
    // it is already empty. That it stays on proves that these two modes are ignored; the call with
    // QClipboard::Clipboard then turns it off.
    browser->clipboardChanged(QClipboard::Selection);
    browser->clipboardChanged(QClipboard::FindBuffer);
    EXPECT_EQ(ActionStates(*browser), "0000100000");
    browser->clipboardChanged(QClipboard::Clipboard);
    EXPECT_EQ(ActionStates(*browser), "0000000000");
}

TEST_F(DocumentBrowserTest, TheOpenFolderIsTheSelectedHomeFolderOrFolderShortcut)
{
    CannedBus bus;
    bus.answer = HomeFolderContents;
    const auto browser = makeBrowser(bus);
    // A value that no folder here has, so that a write to the output parameter shows up.
    int folderId = -1;
    EXPECT_FALSE(browser->currentFolderId(folderId));
    click(*browser, 0);
    ASSERT_TRUE(browser->currentFolderId(folderId));
    EXPECT_EQ(folderId, HomeFolderId);
    // Item 0 is Projects with id 1110. Opening it adds a shortcut and makes that the current side
    // entry, and the open folder changes with it.
    MainPane(*browser).openItem(MainPane(*browser).item(0));
    ASSERT_TRUE(browser->currentFolderId(folderId));
    EXPECT_EQ(folderId, 1110);
    // The new shortcut becomes the current entry, and a folder key does not count as an open
    // folder. The call then returns false and leaves its argument alone, which is why folderId is
    // set back to -1 first.
    SidePane(*browser).addFolderKeyShortcutItem(FolderKey(1210, "Shared"));
    folderId = -1;
    EXPECT_FALSE(browser->currentFolderId(folderId));
    EXPECT_EQ(folderId, -1);
}

TEST_F(DocumentBrowserTest, ActivatingAFolderAddsItsShortcutThenListsItSubfoldersFirst)
{
    CannedBus bus;
    bus.answer = HomeFolderContents;
    const auto browser = makeBrowser(bus);
    click(*browser, 0);
    EXPECT_EQ(Texts(MainPane(*browser)), QStringList({"Projects", "Readme"}));
    // The request for subfolders goes out before the one for documents, and the pane fills in that
    // order: Projects at row 0, Readme at row 1.
    EXPECT_EQ(bus.requests, (std::vector<std::string>{"40 -38", "37 -38"}));
    MainPane(*browser).openItem(MainPane(*browser).item(0));
    EXPECT_EQ(Texts(SidePane(*browser)), QStringList({"Home Folder", "Home Groups", "Projects"}));
    EXPECT_EQ(SidePane(*browser).currentRow(), 2);
    // A document opens without a shortcut and without emptying the pane.
    bus.requests.clear();
    // Row 1 is still Readme, because the canned answer for Projects repeats the home folder's
    // listing.
    MainPane(*browser).openItem(MainPane(*browser).item(1));
    EXPECT_EQ(bus.requests, (std::vector<std::string>{"37 -35"}));
    EXPECT_EQ(SidePane(*browser).count(), 3);
}

TEST_F(DocumentBrowserTest, AddingARecordAlreadyShownChangesNothing)
{
    CannedBus bus;
    const auto browser = makeBrowser(bus);
    MainPaneListWidget& pane = MainPane(*browser);
    // Folder 1 and document 1 have the same id, yet both are shown: a record counts as already
    // shown only if kind and id both match. The first record wins, so "Second" changes neither the
    // text nor the tooltip of "First".
    pane.addFolderItem(Folder(1, 0, "First", "first tip"));
    pane.addFolderItem(Folder(1, 0, "Second", "second tip"));
    pane.addDocumentItem(Document(1, 0, "Doc", "", "doc tip"));
    pane.addDocumentItem(Document(1, 0, "Again"));
    pane.addUserItem(User(5, "Ford", ""));
    pane.addUserItem(User(5, "Other", "Name"));
    pane.addGroupKeyItem(GroupKey(301, "Staff"));
    pane.addGroupKeyItem(GroupKey(301, "Renamed"));
    // The user without a first name still gets the separator, hence "Ford, " with a trailing
    // space.
    EXPECT_EQ(Texts(pane), QStringList({"First", "Doc", "Ford, ", "Staff"}));
    EXPECT_EQ(pane.item(0)->toolTip(), QStringLiteral("first tip"));
    EXPECT_EQ(pane.item(1)->toolTip(), QStringLiteral("doc tip"));

    // The index follows removals however they happen.
    pane.removeDocumentItem(1);
    pane.addDocumentItem(Document(1, 0, "Back"));
    // Deleting a QListWidgetItem takes it out of its list without a call to any method of the
    // pane. Folder 1 must be forgotten even so, or "Anew", which has the same id, would be dropped
    // as already shown.
    delete pane.item(0);
    pane.addFolderItem(Folder(1, 0, "Anew"));
    EXPECT_EQ(Texts(pane), QStringList({"Ford, ", "Staff", "Back", "Anew"}));
    // reset() has to empty the index along with the pane; otherwise folder 1 would still count as
    // shown and "Cleared" would not appear.
    browser->reset();
    pane.addFolderItem(Folder(1, 0, "Cleared"));
    EXPECT_EQ(Texts(pane), QStringList({"Cleared"}));
}

TEST_F(DocumentBrowserTest, KeyItemsShowWhetherTheirKeyMayBeUsed)
{
    // Each row's rules are put on both a document key and a folder key, which must look alike.
    // `shown` is false when the key gets no item at all.
    struct Case
    {
        const char* name;
        KeyRules rules;
        bool shown;
        Qt::ItemFlags flags;
        const char* toolTip;
        bool bold;
    };
    KeyRules emphasized;
    emphasized.properties = 5;
    KeyRules inactive;
    inactive.active = 1048574;
    // Carries two reasons at once, to settle which one the tooltip gives: the denied permission
    // comes before the switched-off state.
    KeyRules deniedAndInactive = inactive;
    deniedAndInactive.permissions = 2304;
    KeyRules expired;
    expired.expirationDate = "2000-01-01 00:00:00";
    // Without the switched-off state this key would be bold; being unusable wins, so the name
    // stays normal.
    KeyRules inactiveEmphasized = inactive;
    inactiveEmphasized.properties = 1;
    const Qt::ItemFlags usable = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const std::vector<Case> cases = {
        {"usable", {}, true, usable, "", false},
        {"usable, not opened yet", emphasized, true, usable, "", true},
        {"switched off", inactive, true, Qt::NoItemFlags, "Key Inactive", false},
        {"switched off, not opened yet", inactiveEmphasized, true, Qt::NoItemFlags, "Key Inactive", false},
        {"no view permission and switched off", deniedAndInactive, true, Qt::NoItemFlags, "View Permission Denied",
         false},
        {"expired", expired, false, Qt::NoItemFlags, "", false},
    };
    CannedBus bus;
    const auto browser = makeBrowser(bus);
    MainPaneListWidget& pane = MainPane(*browser);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The ids are the same in every case, so without a reset the keys would be taken as tested
        // again and would update the items of the case before.
        browser->reset();
        pane.addDocumentKeyItem(DocumentKey(1600, "Budget", each.rules));
        pane.addFolderKeyItem(FolderKey(1210, "Shared", each.rules));
        // Two items are one document key and one folder key. For the expired case the pane is
        // empty and the loop below checks nothing, so the flags in that row have no effect.
        ASSERT_EQ(pane.count(), each.shown ? 2 : 0);
        for (int row = 0; row < pane.count(); ++row) {
            const QListWidgetItem* item = pane.item(row);
            EXPECT_EQ(item->flags(), each.flags);
            EXPECT_EQ(item->toolTip(), QString::fromLatin1(each.toolTip));
            EXPECT_EQ(item->font().bold(), each.bold);
        }
    }
}

TEST_F(DocumentBrowserTest, AKeyTestedAgainKeepsItsItemAndLosesAnOldReason)
{
    CannedBus bus;
    const auto browser = makeBrowser(bus);
    MainPaneListWidget& pane = MainPane(*browser);
    KeyRules inactive;
    inactive.active = 1048574;
    pane.addDocumentKeyItem(DocumentKey(1600, "Budget", inactive));
    // Unlike a folder or document added twice, a known key is judged again by its new rules: flags
    // and tooltip are refreshed, while the text stays "Budget" although the new record says
    // "Renamed".
    pane.addDocumentKeyItem(DocumentKey(1600, "Renamed"));
    ASSERT_EQ(pane.count(), 1);
    EXPECT_EQ(pane.item(0)->text(), QStringLiteral("Budget"));
    EXPECT_EQ(pane.item(0)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_EQ(pane.item(0)->toolTip(), QString());

    // An expired key gets no item when it is new, and the same test takes away an item that is
    // already there.
    KeyRules expired;
    expired.expirationDate = "2000-01-01 00:00:00";
    pane.addDocumentKeyItem(DocumentKey(1600, "Budget", expired));
    EXPECT_EQ(pane.count(), 0);
}

TEST_F(DocumentBrowserTest, AnUpdatedKeyTurnsItsBoldNameNormal)
{
    CannedBus bus;
    const auto browser = makeBrowser(bus);
    MainPaneListWidget& pane = MainPane(*browser);
    KeyRules emphasized;
    emphasized.properties = 5;
    pane.addDocumentKeyItem(DocumentKey(1600, "Budget", emphasized));
    ASSERT_TRUE(pane.item(0)->font().bold());
    KeyRules opened;
    // Going from 5 to 4 is enough to turn bold off, and the stored record must follow, as the
    // check of its property word shows.
    opened.properties = 4;
    pane.updateDocumentKeyItem(DocumentKey(1600, "Budget", opened));
    EXPECT_FALSE(pane.item(0)->font().bold());
    EXPECT_EQ(browser::ItemRecord<zarv::data::DocumentKey>(pane.item(0), recorditems::DocumentKeyRole)
                  .document_key_properties(),
              4);

    // An update of the key's ids and property word alone is merged into the
    // stored key, which keeps its document and rules.
    zarv::data::DocumentKey partial;
    partial.mutable_document_key_document()->set_document_id(1600);
    partial.mutable_document_key_user()->set_user_id(UserId);
    partial.set_document_key_properties(5);
    // The stored key goes from 4 back to 5, so the item turns bold again.
    pane.updateDocumentKeyItem(partial);
    EXPECT_TRUE(pane.item(0)->font().bold());
    const auto stored = browser::ItemRecord<zarv::data::DocumentKey>(pane.item(0), recorditems::DocumentKeyRole);
    // The expected key is built in full with property word 5. Comparing the serialized bytes
    // covers all fields at once, so a name or rule lost in the merge would show.
    zarv::data::DocumentKey expected = DocumentKey(1600, "Budget", emphasized);
    EXPECT_EQ(stored.SerializeAsString(), expected.SerializeAsString());
}

TEST_F(DocumentBrowserTest, RemovingAFolderTakesItsSubfoldersAndDocumentsButNoKeys)
{
    CannedBus bus;
    const auto browser = makeBrowser(bus);
    MainPaneListWidget& pane = MainPane(*browser);
    // Records are built from id, parent id and name. Plan is the one document whose parent is
    // 1110; the other folders and documents lie in the home folder.
    SidePane(*browser).addFolderShortcutItem(Folder(1110, HomeFolderId, "Projects"));
    pane.addFolderItem(Folder(1110, HomeFolderId, "Projects"));
    pane.addFolderItem(Folder(1111, HomeFolderId, "Letters"));
    pane.addDocumentItem(Document(1500, HomeFolderId, "Readme"));
    pane.addDocumentItem(Document(1501, 1110, "Plan"));
    pane.addFolderKeyItem(FolderKey(1210, "Shared"));
    pane.addDocumentKeyItem(DocumentKey(1600, "Budget"));
    pane.addGroupKeyItem(GroupKey(301, "Staff"));
    pane.addUserItem(User(102, "Eaton", "Eli"));

    // Takes Projects by its own id and Plan by its parent id, and the shortcut in the side pane
    // goes too. Letters and Readme have another parent and stay.
    pane.removeFolderItem(1110);
    EXPECT_EQ(Texts(pane), QStringList({"Letters", "Readme", "Shared", "Budget", "Staff", "Eaton, Eli"}));
    EXPECT_EQ(Texts(SidePane(*browser)), QStringList({"Home Folder", "Home Groups"}));
    // The home folder has no item of its own in this pane, but its contents still go: Letters and
    // Readme name it as their parent. Keys, groups and users belong to no folder here and stay.
    pane.removeFolderItem(HomeFolderId);
    EXPECT_EQ(Texts(pane), QStringList({"Shared", "Budget", "Staff", "Eaton, Eli"}));
}

TEST_F(DocumentBrowserTest, RenamingAFolderFollowsInBothPanes)
{
    CannedBus bus;
    const auto browser = makeBrowser(bus);
    MainPaneListWidget& pane = MainPane(*browser);
    SidePane(*browser).addFolderShortcutItem(Folder(1111, HomeFolderId, "Letters", "Post"));
    pane.addFolderItem(Folder(1110, HomeFolderId, "Projects", "Plans"));
    // Just the id and the new name are set, as in a rename request. The stored record must keep
    // its description "Plans", so the update is merged into it and does not replace it.
    zarv::data::Folder renamed;
    renamed.set_folder_id(1110);
    renamed.set_folder_name("Ventures");
    pane.renameFolderItem(renamed);
    EXPECT_EQ(pane.item(0)->text(), QStringLiteral("Ventures"));
    EXPECT_EQ(browser::ItemRecord<zarv::data::Folder>(pane.item(0), recorditems::FolderRole).folder_description(),
              "Plans");
    // A folder that the main pane does not show still renames its shortcut.
    pane.renameFolderItem(Folder(1111, HomeFolderId, "Mail"));
    EXPECT_EQ(SidePane(*browser).item(2)->text(), QStringLiteral("Mail"));
    // The shortcut was added with the description "Post"; the rename changes the text and leaves
    // the tooltip.
    EXPECT_EQ(SidePane(*browser).item(2)->toolTip(), QStringLiteral("Post"));
}

TEST_F(DocumentBrowserTest, TheSidePaneKeepsItsFixedEntriesAndOneShortcutPerRecord)
{
    CannedBus bus;
    const auto browser = makeBrowser(bus);
    SidePaneListWidget& side = SidePane(*browser);
    ASSERT_EQ(side.count(), 2);
    EXPECT_EQ(side.item(0)->type(), recorditems::HomeFolderItem);
    EXPECT_EQ(side.item(1)->type(), recorditems::HomeGroupsItem);
    // Home Folder carries a folder record of its own, so its id can be read in the same way as a
    // shortcut's.
    EXPECT_EQ(browser::ItemRecord<zarv::data::Folder>(side.item(0), recorditems::FolderRole).folder_id(), HomeFolderId);

    side.addFolderShortcutItem(Folder(1110, HomeFolderId, "Projects", "Plans"));
    side.addGroupKeyShortcutItem(GroupKey(301, "Staff"));
    // A second shortcut for folder 1110 is not added. The call instead makes the existing one
    // current, moving from Staff at row 3 back to row 2, and keeps its old text and tooltip.
    side.addFolderShortcutItem(Folder(1110, HomeFolderId, "Renamed", "Other"));
    EXPECT_EQ(Texts(side), QStringList({"Home Folder", "Home Groups", "Projects", "Staff"}));
    EXPECT_EQ(side.currentRow(), 2);
    EXPECT_EQ(side.item(2)->toolTip(), QStringLiteral("Plans"));
    // A shortcut to the home folder does not merge with Home Folder.
    side.addFolderShortcutItem(Folder(HomeFolderId, 0, "Home"));
    // Two fixed entries plus Projects, Staff and Home.
    EXPECT_EQ(side.count(), 5);

    // A user entry whose id is null matches no other user.
    side.addUserShortcutItem(User(INT_MIN, "Null", "One"));
    side.addUserShortcutItem(User(INT_MIN, "Null", "Two"));
    side.addUserShortcutItem(User(102, "Eaton", "Eli"));
    side.addUserShortcutItem(User(102, "Eaton", "Eli"));
    // Rows 0 to 4 were there before. The two null users take rows 5 and 6 as separate entries, and
    // the repeated Eaton merges into row 7, which stays current.
    EXPECT_EQ(Texts(side).mid(5), QStringList({"Null, One", "Null, Two", "Eaton, Eli"}));
    EXPECT_EQ(side.currentRow(), 7);
}

TEST_F(DocumentBrowserTest, AnInactiveFolderKeyShortcutIsGreyedAndNotSelected)
{
    CannedBus bus;
    const auto browser = makeBrowser(bus);
    SidePaneListWidget& side = SidePane(*browser);
    // Gives the side pane a known current entry, so that the check below can tell whether adding
    // the inactive key moved it.
    side.setCurrentRow(0);
    KeyRules inactive;
    inactive.active = 0;
    side.addFolderKeyShortcutItem(FolderKey(1210, "Shared", inactive));
    ASSERT_EQ(side.count(), 3);
    EXPECT_FALSE(side.item(2)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(side.currentRow(), 0);
    // Usable later, it stays greyed but becomes the current entry.
    side.addFolderKeyShortcutItem(FolderKey(1210, "Shared"));
    EXPECT_EQ(side.count(), 3);
    EXPECT_FALSE(side.item(2)->flags() & Qt::ItemIsEnabled);

    side.addFolderKeyShortcutItem(FolderKey(1211, "Open Share"));
    KeyRules fresh;
    fresh.sessionDuration = 60;
    // The key is found by its id, 1211, at row 3. Row 2 holds another folder key and must keep its
    // session duration of 0, so an update that hit the wrong entry would be noticed.
    side.updateFolderKeyShortcutItem(FolderKey(1211, "Open Share", fresh));
    EXPECT_EQ(browser::ItemRecord<zarv::data::FolderKey>(side.item(3), recorditems::FolderKeyRole)
                  .folder_key_security_descriptor()
                  .session_duration(),
              60);
    EXPECT_EQ(browser::ItemRecord<zarv::data::FolderKey>(side.item(2), recorditems::FolderKeyRole)
                  .folder_key_security_descriptor()
                  .session_duration(),
              0);
}

TEST_F(DocumentBrowserTest, ClickingHomeGroupsSaysAnEmptyGroupKeyWasSelectedBeforeOpening)
{
    CannedBus bus;
    const auto browser = makeBrowser(bus);
    SidePaneListWidget& side = SidePane(*browser);
    std::vector<std::string> emitted;
    QObject::connect(&side, &SidePaneListWidget::groupKeyItemSelected, [&emitted](const zarv::data::GroupKey& key) {
        // An empty protobuf message has a size of 0 bytes, so "selected 0" stands for a group key
        // with no fields set.
        emitted.push_back("selected " + std::to_string(key.ByteSizeLong()));
    });
    QObject::connect(&side, &SidePaneListWidget::openHomeGroups, [&emitted] { emitted.push_back("open"); });
    side.open(side.item(1));
    // The order matters: the empty key comes first, so listeners have dropped any earlier group
    // key by the time the home groups are opened.
    EXPECT_EQ(emitted, (std::vector<std::string>{"selected 0", "open"}));
    EXPECT_EQ(bus.requests, (std::vector<std::string>{"41 1"}));
}

// Needs no fixture, because the rule is a free function that takes plain values and touches no
// widget or bus.
TEST(SidePaneDrops, TakeOnlyMovesOfRecordsFromAnotherListOntoAFolderEntry)
{
    QMimeData document;
    // One byte is no complete record, yet the drag is taken: the decision rests on the MIME format
    // and not on the contents.
    document.setData(browser::DocumentMimeType, "x");
    QMimeData folder;
    folder.setData(browser::FolderMimeType, "x");
    QMimeData text;
    text.setText("x");
    struct Case
    {
        const char* name;
        Qt::DropAction action;
        bool fromAnotherList;
        const QMimeData* data;
        // False when the drag enters the pane, true when it is judged against the entry under it.
        // On entering, the target is ignored, so a folder that comes in over a user is still
        // taken.
        bool onTarget;
        // The type of the entry under the pointer, or nullopt over empty space.
        std::optional<int> target;
        bool taken;
    };
    // A drag is taken if it is a move, comes from another list and carries a document or a folder.
    // Once judged against a target, that must also be Home Folder or a folder shortcut. Most
    // refused rows break one of these conditions, so a failure points at the rule concerned.
    const std::vector<Case> cases = {
        {"enter with a document", Qt::MoveAction, true, &document, false, std::nullopt, true},
        {"enter with a folder over a user", Qt::MoveAction, true, &folder, false, recorditems::UserItem, true},
        {"enter with a copy", Qt::CopyAction, true, &document, false, std::nullopt, false},
        {"enter from the pane itself", Qt::MoveAction, false, &document, false, std::nullopt, false},
        {"enter with text", Qt::MoveAction, true, &text, false, std::nullopt, false},
        {"over Home Folder", Qt::MoveAction, true, &document, true, recorditems::HomeFolderItem, true},
        {"over a folder shortcut", Qt::MoveAction, true, &folder, true, recorditems::FolderItem, true},
        {"over a user", Qt::MoveAction, true, &document, true, recorditems::UserItem, false},
        {"over a folder key", Qt::MoveAction, true, &document, true, recorditems::FolderKeyItem, false},
        {"over Home Groups", Qt::MoveAction, true, &document, true, recorditems::HomeGroupsItem, false},
        {"over empty space", Qt::MoveAction, true, &document, true, std::nullopt, false},
        {"a copy over Home Folder", Qt::CopyAction, true, &document, true, recorditems::HomeFolderItem, false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(browser::SidePaneTakesDrag(each.action, each.fromAnotherList, *each.data, each.onTarget, each.target),
                  each.taken)
            << each.name;
    }
}

TEST_F(DocumentBrowserTest, AListingFillsOnlyTheBrowserThatAskedForIt)
{
    CannedBus bus;
    bus.answer = HomeFolderContents;
    const auto asking = makeBrowser(bus);
    const auto other = makeBrowser(bus);
    // The other browser is made the visible, active window before the first click, so a listing
    // that went to the active window and not to the asking one would be caught.
    other->show();
    other->activateWindow();
    click(*asking, 0);
    EXPECT_EQ(Texts(MainPane(*asking)), QStringList({"Projects", "Readme"}));
    EXPECT_EQ(MainPane(*other).count(), 0);
    // The same the other way round: the second browser gets its own listing and the first is not
    // filled twice.
    click(*other, 0);
    EXPECT_EQ(Texts(MainPane(*other)), QStringList({"Projects", "Readme"}));
    EXPECT_EQ(Texts(MainPane(*asking)), QStringList({"Projects", "Readme"}));
}

TEST_F(DocumentBrowserTest, AFailedListingIsToldOnlyByTheBrowserThatAskedForIt)
{
    struct Case
    {
        common::Ercode majorErcode;
        const char* text;
    };
    // No reply has a wording of its own, while another code is quoted in the text: 2 becomes
    // "(code 2)".
    for (const Case& each : {Case{common::ServiceNoReplyEr, "No reply from the server."},
                             Case{2, "The server refused the request (code 2)."}}) {
        CannedBus bus;
        // Every request fails, so no part of the listing can fill the pane. The lambda refers to
        // `each`, which outlives the bus made inside the loop.
        bus.answer = [&each](common::Opcode, common::Opcode, const std::string&) {
            return Canned{each.majorErcode, 1, std::string()};
        };
        const auto asking = makeBrowser(bus);
        const auto other = makeBrowser(bus);
        click(*asking, 0);
        EXPECT_EQ(asking->statusBar()->currentMessage(), QString::fromLatin1(each.text));
        EXPECT_EQ(other->statusBar()->currentMessage(), QString());
        EXPECT_EQ(MainPane(*asking).count(), 0);
    }
}

// A failed listing's line gives way when the folder is listed afterwards.
TEST_F(DocumentBrowserTest, AFailedListingsLineGoesWhenALaterListingSucceeds)
{
    CannedBus bus;
    bus.answer = [](common::Opcode, common::Opcode, const std::string&) {
        return Canned{common::ServiceNoReplyEr, 1, std::string()};
    };
    const auto browser = makeBrowser(bus);
    click(*browser, 0);
    EXPECT_EQ(browser->statusBar()->currentMessage(), QStringLiteral("No reply from the server."));

    // Replaced between two clicks on the same entry, so the answer is all that differs.
    bus.answer = HomeFolderContents;
    click(*browser, 0);
    EXPECT_EQ(Texts(MainPane(*browser)), QStringList({"Projects", "Readme"}));
    EXPECT_EQ(browser->statusBar()->currentMessage(), QString());
}

// One change sent by the first of two browsers, both with the home folder open.
struct ChangeCase
{
    const char* name;
    common::Opcode major;
    common::Opcode minor;
    // Held through the common base class, so that requests of different types fit into one table.
    // Copies of a case share the one message.
    std::shared_ptr<const google::protobuf::Message> request;
    Canned reply;
    // Expected in both browsers after the reply, in row order.
    QStringList contents;
    // Text of the message box that the sender must show, or null if there must be none.
    const char* box;
    // Text of the sender's status bar, or null if it must stay empty.
    const char* status;
};

// Builds a reply that arrived without a transport error; whether the change took place is told
// inside the payload. The caller has to name Reply, since no argument lets the compiler deduce it.
// `fill` adds fields of that type, such as a new id, and an empty one is skipped.
template <typename Reply>
Canned ChangeReply(int returnCode, int sqlc, const std::function<void(Reply&)>& fill = nullptr)
{
    Reply reply;
    reply.set_return_code(returnCode);
    reply.mutable_sql_diag_rec()->set_sqlc(sqlc);
    if (fill) {
        fill(reply);
    }
    return {common::NoEr, common::NoEr, reply.SerializeAsString()};
}

// Copies the message to the heap, so the table may outlive the local requests that it was built
// from.
template <typename Message>
std::shared_ptr<const google::protobuf::Message> Shared(const Message& message)
{
    return std::make_shared<Message>(message);
}

// Each case starts from the home folder showing Projects, id 1110, and Readme, id 1500.
std::vector<ChangeCase> ChangeCases()
{
    // The new folder is sent with id 0; its real id, 1111, comes back in the reply. The browser
    // has to join the two to show a complete record.
    zarv::data::InsertFolderRequest newFolder;
    *newFolder.mutable_folder() = Folder(0, HomeFolderId, "Letters");
    // The parent is Projects, which neither browser has open, so the insertion succeeds but must
    // not add a row.
    zarv::data::InsertFolderRequest elsewhereFolder;
    *elsewhereFolder.mutable_folder() = Folder(0, 1110, "Deep");
    zarv::data::InsertDocumentRequest newDocument;
    *newDocument.mutable_document() = Document(0, HomeFolderId, "Notes");
    zarv::data::DeleteFolderRequest deleteProjects;
    deleteProjects.set_folder_id(1110);
    // A rename sends the id and the new name, a move the id and the new parent. What is missing
    // from the request must be left as it was in the stored record.
    zarv::data::UpdateFolderRequest renameProjects;
    renameProjects.mutable_folder()->set_folder_id(1110);
    renameProjects.mutable_folder()->set_folder_name("Ventures");
    zarv::data::UpdateFolderRequest moveProjects;
    moveProjects.mutable_folder()->set_folder_id(1110);
    moveProjects.mutable_folder()->set_folder_parent_id(1111);
    zarv::data::UpdateDocumentRequest renameReadme;
    renameReadme.mutable_document()->set_document_id(1500);
    renameReadme.mutable_document()->set_document_name("Read me first");
    zarv::data::UpdateDocumentRequest moveReadme;
    moveReadme.mutable_document()->set_document_id(1500);
    moveReadme.mutable_document()->set_document_folder_id(1110);
    zarv::data::DeleteDocumentRequest deleteReadme;
    deleteReadme.set_document_id(1500);
    // Expected for the refusals and for a change made in some other folder.
    const QStringList unchanged = {"Projects", "Readme"};
    const auto folderId = [](zarv::data::InsertFolderReply& reply) { reply.set_folder_id(1111); };
    const auto documentId = [](zarv::data::InsertDocumentReply& reply) { reply.set_document_id(1502); };
    using common::ForeignKeyViolation;
    using common::UniqueViolation;
    // Return code 1 with diagnostic 0 means done, and a new item goes to the end: Projects,
    // Readme, Letters. Return code 0 means refused. A taken name or a non-empty folder is told in
    // a box; other failures go to the status bar with their code, so an untouched reply reads
    // "(code 0)". With no reply the outcome is unknown, hence "may not have been renamed".
    return {
        {"a folder inserted here",
         common::InsertFolder,
         common::Untagged,
         Shared(newFolder),
         ChangeReply<zarv::data::InsertFolderReply>(1, 0, folderId),
         {"Projects", "Readme", "Letters"},
         nullptr,
         nullptr},
        {"a folder inserted elsewhere", common::InsertFolder, common::Untagged, Shared(elsewhereFolder),
         ChangeReply<zarv::data::InsertFolderReply>(1, 0, folderId), unchanged, nullptr, nullptr},
        {"a folder name taken", common::InsertFolder, common::Untagged, Shared(newFolder),
         ChangeReply<zarv::data::InsertFolderReply>(0, UniqueViolation), unchanged,
         "A folder named 'Letters' already exists.", nullptr},
        {"a document inserted here",
         common::InsertDocument,
         common::Untagged,
         Shared(newDocument),
         ChangeReply<zarv::data::InsertDocumentReply>(1, 0, documentId),
         {"Projects", "Readme", "Notes"},
         nullptr,
         nullptr},
        {"a document name taken", common::InsertDocument, common::Untagged, Shared(newDocument),
         ChangeReply<zarv::data::InsertDocumentReply>(0, UniqueViolation), unchanged,
         "A document named 'Notes' already exists.", nullptr},
        {"a folder deleted",
         common::DeleteFolder,
         common::Untagged,
         Shared(deleteProjects),
         ChangeReply<zarv::data::DeleteFolderReply>(1, 0),
         {"Readme"},
         nullptr,
         nullptr},
        {"a non-empty folder", common::DeleteFolder, common::Untagged, Shared(deleteProjects),
         ChangeReply<zarv::data::DeleteFolderReply>(0, ForeignKeyViolation), unchanged,
         "You cannot delete a non-empty folder.", nullptr},
        {"a folder renamed",
         common::UpdateFolder,
         common::RenameFolder,
         Shared(renameProjects),
         ChangeReply<zarv::data::UpdateFolderReply>(1, 0),
         {"Ventures", "Readme"},
         nullptr,
         nullptr},
        {"a folder renamed to a taken name", common::UpdateFolder, common::RenameFolder, Shared(renameProjects),
         ChangeReply<zarv::data::UpdateFolderReply>(0, UniqueViolation), unchanged,
         "A folder named 'Ventures' already exists.", nullptr},
        {"a folder moved away",
         common::UpdateFolder,
         common::MoveFolder,
         Shared(moveProjects),
         ChangeReply<zarv::data::UpdateFolderReply>(1, 0),
         {"Readme"},
         nullptr,
         nullptr},
        {"a document renamed",
         common::UpdateDocument,
         common::RenameDocument,
         Shared(renameReadme),
         ChangeReply<zarv::data::UpdateDocumentReply>(1, 0),
         {"Projects", "Read me first"},
         nullptr,
         nullptr},
        {"a document moved away",
         common::UpdateDocument,
         common::MoveDocument,
         Shared(moveReadme),
         ChangeReply<zarv::data::UpdateDocumentReply>(1, 0),
         {"Projects"},
         nullptr,
         nullptr},
        {"a document name taken", common::UpdateDocument, common::RenameDocument, Shared(renameReadme),
         ChangeReply<zarv::data::UpdateDocumentReply>(0, UniqueViolation), unchanged,
         "A document named 'Read me first' already exists.", nullptr},
        {"a document deleted",
         common::DeleteDocument,
         common::Untagged,
         Shared(deleteReadme),
         ChangeReply<zarv::data::DeleteDocumentReply>(1, 0),
         {"Projects"},
         nullptr,
         nullptr},
        {"a deletion that did nothing",
         common::DeleteDocument,
         common::Untagged,
         Shared(deleteReadme),
         {common::NoEr, common::NoEr, zarv::data::DeleteDocumentReply().SerializeAsString()},
         unchanged,
         nullptr,
         "The document was not deleted. The server refused the request (code 0)."},
        {"a deletion refused by its state", common::DeleteDocument, common::Untagged, Shared(deleteReadme),
         ChangeReply<zarv::data::DeleteDocumentReply>(0, common::PackSqlState("42501")), unchanged, nullptr,
         "The document was not deleted. The server refused the request (code 42501)."},
        {"a folder insert whose reply does not parse",
         common::InsertFolder,
         common::Untagged,
         Shared(newFolder),
         {common::NoEr, common::NoEr, std::string("\x00\x01", 2)},
         unchanged,
         nullptr,
         "The server's reply could not be read."},
        {"a deletion refused",
         common::DeleteDocument,
         common::Untagged,
         Shared(deleteReadme),
         {2, 1, std::string()},
         unchanged,
         nullptr,
         "The document was not deleted. The server refused the request (code 2)."},
        {"a change unanswered",
         common::UpdateFolder,
         common::RenameFolder,
         Shared(renameProjects),
         {common::ServiceNoReplyEr, 1, std::string()},
         unchanged,
         nullptr,
         "The folder may not have been renamed to Ventures. No reply from the server."},
    };
}

TEST_F(DocumentBrowserTest, EveryBrowserAppliesAChangeButOnlyTheSenderTellsARefusal)
{
    for (const ChangeCase& each : ChangeCases()) {
        SCOPED_TRACE(each.name);
        CannedBus bus;
        bus.answer = HomeFolderContents;
        const auto sender = makeBrowser(bus);
        const auto other = makeBrowser(bus);
        // Both browsers open the home folder while the bus still answers with listings. The change
        // reply is put in place after that, since it would otherwise answer these clicks.
        click(*sender, 0);
        click(*other, 0);
        bus.answer = [&each](common::Opcode, common::Opcode, const std::string&) { return each.reply; };
        // Has to exist before the request is sent, because the reply, and any box it brings up,
        // comes within sendRequest(). Being local to the loop, it starts each case with no boxes
        // recorded.
        MessageBoxes recorder;

        sender->sendRequest(each.major, each.minor, *each.request);

        EXPECT_EQ(Texts(MainPane(*sender)), each.contents);
        EXPECT_EQ(Texts(MainPane(*other)), each.contents);
        if (each.box) {
            // Exactly one box for two browsers, and it lies over the sender: the other browser
            // received the same refusal and kept quiet.
            ASSERT_EQ(recorder.shown().size(), 1U);
            EXPECT_EQ(recorder.shown()[0].over, sender.get());
            EXPECT_EQ(recorder.shown()[0].text, QString::fromLatin1(each.box));
        } else {
            EXPECT_TRUE(recorder.shown().empty());
        }
        // A null status stands for an empty line, so leftover text from the listing would fail
        // here too.
        EXPECT_EQ(sender->statusBar()->currentMessage(), QString::fromLatin1(each.status ? each.status : ""));
        // Holds for all cases, including those where the sender reports a failure.
        EXPECT_EQ(other->statusBar()->currentMessage(), QString());
    }
}

}  // namespace
