/*
 * Drives a window in which the side pane's selected entry stands for the place that the main pane
 * lists. An action passes through the main pane, which supplies the selected record, to a method
 * that asks the user and sends a request. Rows change when the reply comes back through the reply
 * table: the handler of a change reads the original request to learn which record was meant, and
 * compares it with the folder open by then. Selections and clipboard changes switch the actions
 * through ActionRow tables. The constructor must create the actions before the initialize methods
 * use them.
 */
#include "product/client/view/documents/documentbrowserview.h"

#include "library/core/lib/registry.h"
#include "library/common/clock.h"
#include "library/core/proxy/documentwriter.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/core/proxy/groupkeyreader.h"
#include "library/database/lib/dbid.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/search/documentsearchdialogs.h"
#include "library/gui/dialogs/itemcreationdialogs.h"
#include "library/gui/dialogs/keyopeners.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/settings.h"
#include "product/client/view/shared/sessionduration.h"

#include "deletedocumentrequest3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectuserrequest3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTime>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <initializer_list>

using namespace browser;

namespace {

constexpr const char* Context = "DocumentBrowserView";

// Indexed by Action, so a row's position matters: ActionTable[Copy] has to be the CopyItem row,
// and the constructor's loop from Copy to ActionCount relies on the same order. Open has neither
// an icon nor a tool tip, as it stands in the File menu and not on the tool bar.
const AbstractViewWindow::ActionTexts ActionTable[] = {
    {"NewFolder", ":icons/32x32/folder-create.png", "NewFolderStatusTip", "NewFolderToolTip"},
    {"NewDocument", ":icons/32x32/document-create.png", "NewDocumentStatusTip", "NewDocumentToolTip"},
    {"OpenItem", nullptr, "OpenItemStatusTip", nullptr},
    {"CopyItem", ":icons/32x32/copy.png", "CopyItemStatusTip", "CopyItemToolTip"},
    {"PasteItem", ":icons/32x32/paste.png", "PasteItemStatusTip", "PasteItemToolTip"},
    {"DeleteItem", ":icons/32x32/item-delete.png", "DeleteItemStatusTip", "DeleteItemToolTip"},
    {"RenameItem", ":icons/32x32/item-rename.png", "RenameItemStatusTip", "RenameItemToolTip"},
    {"RedescribeItem", ":icons/32x32/item-redescribe.png", "RedescribeItemStatusTip", "RedescribeItemToolTip"},
    {"OpenItemKeyring", ":icons/32x32/item-keyring.png", "OpenItemKeyringStatusTip", "OpenItemKeyringToolTip"},
    {"FolderDocumentSearchItem", ":icons/32x32/folder-search.png", "FolderDocumentSearchStatusTip",
     "FolderDocumentSearchToolTip"},
};

// The action table, one row per slot that switches actions. Columns: New
// Folder, New Document, Open, Copy, Paste, Delete, Rename, Redescribe, Open
// Keyring, Search.
constexpr Switch K = Switch::Keep;
// One-letter names let the rows below be read as a grid. The two switches that depend on the open
// folder are spelled out, as NoItemSelectedRow alone uses them.
constexpr Switch F = Switch::Off;
constexpr Switch N = Switch::On;
constexpr Switch C = Switch::Clip;
// Takes its value from the keySearch argument of apply, so a slot whose row holds it has to pass
// whether the folder key grants the search.
constexpr Switch S = Switch::KeySearch;

// Paste and Search depend here on the side pane, not on the main pane that has no selection. With
// a group open both go off; with a folder open Search goes on, and Paste needs a document on the
// clipboard as well. New Folder and New Document stay as they were.
const ActionRow NoItemSelectedRow = {K, K, F, F, Switch::ClipIfFolderOpen, F, F, F, F, Switch::IfFolderOpen};
// Copy is off because documents are what the window can copy: copyDocument is the one copy handler
// that the main pane is connected to.
const ActionRow FolderItemSelectedRow = {N, N, N, F, F, N, N, N, N, F};
// The one row that turns Copy on.
const ActionRow DocumentItemSelectedRow = {K, K, N, N, F, N, N, N, N, F};
// Shared by group keys, users and document keys, for which Open is the only action left on.
const ActionRow KeyOrUserSelectedRow = {F, F, N, F, F, F, F, F, F, F};
const ActionRow FolderKeyItemSelectedRow = {F, F, N, F, F, F, F, F, F, S};
// Paste needs no folder test here, since the entry just selected in the side pane is itself a
// folder.
const ActionRow FolderShortcutSelectedRow = {N, N, F, F, C, F, F, F, F, N};
// Differs from a folder key selected in the main pane by Open, which works on the main pane's item
// and so is off for a side pane entry.
const ActionRow FolderKeyShortcutSelectedRow = {F, F, F, F, F, F, F, F, F, S};
// Leaves Copy, Paste and Search as they stand and turns on the two creating actions, because the
// home folder can take new items.
const ActionRow HomeFolderOpenedRow = {N, N, F, K, K, F, F, F, F, K};
const ActionRow HomeGroupsOpenedRow = {F, F, F, K, K, F, F, F, F, K};
// Opening a key touches Search alone; the other actions keep the state that the preceding
// selection gave them.
const ActionRow FolderKeyOpenedRow = {K, K, K, K, K, K, K, K, K, S};
const ActionRow ClipboardChangedRow = {K, K, K, K, C, K, K, K, K, K};

bool GrantsSearch(const zarv::data::FolderKey& key)
{
    return FolderKeyReader(key).permission(FolderKeyReader::Search);
}

const QString WindowIconFileName = QStringLiteral(":icons/32x32/document-browser.png");

// Tests for the format without reading the data, so a true answer does not promise a readable
// document; pasteItem parses the bytes and reports those that fail. The clipboard may have no data
// object, hence the null test.
bool ClipboardOffersDocument()
{
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasFormat(browser::DocumentMimeType);
}

// The rename and redescribe prompts: window title, label, and the title and
// text of the warning about a blank answer.
struct PromptTexts
{
    const char* title;
    const char* label;
    const char* warningTitle;
    const char* warningText;
};

// The values index Prompts, so a prompt added here needs its row at the same position there.
// askText takes the value as an int.
enum Prompt
{
    RenameFolderPrompt,
    RedescribeFolderPrompt,
    RenameDocumentPrompt,
    RedescribeDocumentPrompt
};

// The texts are translation keys that askText passes through tr when it builds the dialog, not
// words shown as they stand here.
const PromptTexts Prompts[] = {
    {"RenameFolderDialogWindowTitle", "NewFolderName:", "RenameFolder", "FolderNameIsEmptyWarning"},
    {"RedescribeFolderDialogWindowTitle", "NewFolderDescription:", "RedescribeFolder",
     "FolderDescriptionIsEmptyWarning"},
    {"RenameDocumentDialogWindowTitle", "NewDocumentName:", "RenameDocument", "DocumentNameIsEmptyWarning"},
    {"RedescribeDocumentDialogWindowTitle", "NewDocumentDescription:", "RedescribeDocument",
     "DocumentDescriptionIsEmptyWarning"},
};

// The delete confirmations: window title, icon and question.
struct DeletionTexts
{
    const char* title;
    const char* icon;
    const char* text;
};

// The values index Deletions, in the same way as Prompt and Prompts.
enum Deletion
{
    FolderDeletion,
    DocumentDeletion
};

const DeletionTexts Deletions[] = {
    {"DeleteFolderWindowTitle", ":icons/32x32/item-delete.png", "DeleteFolderConfirmation"},
    {"DeleteDocumentWindowTitle", ":icons/32x32/item-delete.png", "DeleteDocumentConfirmation"},
};

// A pasted document's body is at most this many bytes.
constexpr int MaxPastedBodyBytes = 1048576;
// And its name at most this many characters.
constexpr int MaxDocumentNameLength = 63;

// Universal time rather than local, so the dates written by clients in different time zones
// compare correctly. The time in a pasted document's name, by contrast, is local.
std::string Now()
{
    return DbTimestamp(common::Clock::universalTime()).toDbString();
}

// A reply to a change does not repeat the record, but the bus hands back the bytes of the request
// with it. The handlers parse those to learn which record was changed and how, and drop the reply
// when the bytes do not parse.
template <typename Request>
bool ParseRequest(const BusReply& bus, Request& request)
{
    return request.ParseFromString(bus.request);
}

}  // namespace

// Works in dependent steps: actions, then reply handlers, then the connections, menus and tool bar
// that use the actions. The menus and panes are used here without being made, so they must exist
// before this body starts.
DocumentBrowserView::DocumentBrowserView(QWidget* parent)
    : AbstractBrowserView(parent)
{
    QMenu* newMenu = m_fileMenu->addMenu(Linguist::tr("New"));
    m_actions[NewFolder] = createAction(newMenu, Context, ActionTable[NewFolder]);
    m_actions[NewDocument] = createAction(newMenu, Context, ActionTable[NewDocument]);
    m_actions[Open] = createAction(m_fileMenu, Context, ActionTable[Open]);
    m_closeAction = createAction(m_fileMenu, "Linguist", {"Close", nullptr, nullptr, nullptr});
    m_closeAction->setStatusTip(tr("CloseStatusTip"));
    // NewFolder, NewDocument and Open went to the File menu above; the actions from Copy onwards
    // make up the Edit menu, in the order of the table.
    for (int index = Copy; index < ActionCount; ++index) {
        m_actions[index] = createAction(m_editMenu, Context, ActionTable[index]);
    }
    m_aboutAction = createAction(m_helpMenu, "Linguist", {"AboutZARV", nullptr, nullptr, nullptr});
    m_sessionDuration = std::make_unique<SessionDuration>(this);

    // A handler is found by major and minor code together. SelectDocument is taken with
    // ListFolderContents, so the same query sent by openDocument with OpenDocumentEditorView adds
    // no row to this window.
    m_replyTable.add(common::SelectDocument, common::ListFolderContents, this, &DocumentBrowserView::documentsListed,
                     ReplyTable::Takes::OwnSuccesses);
    m_replyTable.add(common::SelectFolder, common::ListFolderContents, this, &DocumentBrowserView::foldersListed,
                     ReplyTable::Takes::OwnSuccesses);
    m_replyTable.add(common::SelectGroupKey, common::Untagged, this, &DocumentBrowserView::groupKeysListed,
                     ReplyTable::Takes::OwnSuccesses);
    m_replyTable.add(common::SelectUser, common::Untagged, this, &DocumentBrowserView::usersListed,
                     ReplyTable::Takes::OwnSuccesses);
    m_replyTable.add(common::SelectFolderKey, common::ListFolderKeys, this, &DocumentBrowserView::folderKeysListed,
                     ReplyTable::Takes::OwnSuccesses);
    m_replyTable.add(common::SelectDocumentKey, common::ListDocumentKeys, this,
                     &DocumentBrowserView::documentKeysListed, ReplyTable::Takes::OwnSuccesses);
    m_replyTable.add(common::UpdateDocumentKey, common::DisableEmphasizeName, this,
                     &DocumentBrowserView::documentKeyUpdated);
    m_replyTable.add(common::DeleteDocument, common::Untagged, this, &DocumentBrowserView::documentDeleted);
    // AnyMinor brings the variants of one change to one handler: renaming, redescribing and moving
    // a folder all reach folderUpdated, which tells them apart by the minor code. The handlers
    // that take a verdict deal with refusals as well as with successes.
    m_replyTable.add(common::DeleteFolder, ReplyTable::AnyMinor, this, &DocumentBrowserView::folderDeleted);
    m_replyTable.add(common::InsertFolder, ReplyTable::AnyMinor, this, &DocumentBrowserView::folderInserted);
    m_replyTable.add(common::InsertDocument, ReplyTable::AnyMinor, this, &DocumentBrowserView::documentInserted);
    m_replyTable.add(common::UpdateFolder, ReplyTable::AnyMinor, this, &DocumentBrowserView::folderUpdated);
    m_replyTable.add(common::UpdateDocument, ReplyTable::AnyMinor, this, &DocumentBrowserView::documentUpdated);

    // Once this returns, the window's own signals reach the panes. DocumentBrowserManager relies
    // on that when it emits addFolderKeyShortcutItem on a browser it has just constructed.
    initializeWindow();
    initializeSidePane();
    initializeMainPane();
    initializeFileMenu();
    initializeEditMenu();
    initializeStandardToolBar();
}

// Saves under the same group that initializeWindow restores from, so a browser opened later can
// take up the place of one closed before.
DocumentBrowserView::~DocumentBrowserView()
{
    Settings().saveWidgetGeometrySettings(this, Settings::ClassNameGroup);
}

void DocumentBrowserView::initializeWindow()
{
    setSessionCaption(tr("DocumentBrowserWindowTitle"));
    setWindowIcon(QIcon(WindowIconFileName));
    connect(QApplication::clipboard(), &QClipboard::changed, this, &DocumentBrowserView::clipboardChanged);
    // The empty qOverload picks the openItem that has no parameters, and the checked flag of
    // triggered is dropped. The main pane then works on its own selection and comes back with a
    // typed signal such as openFolder or openDocument.
    connect(m_actions[Open], &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::openItem));
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    connect(m_aboutAction, &QAction::triggered, this, &DocumentBrowserView::helpAbout);

    // The reply handlers change rows by emitting these signals and need no calls on the panes for
    // it. A new kind of row change therefore needs its connection here, or the signal goes nowhere
    // without any error.
    connect(this, &DocumentBrowserView::addFolderItem, m_mainPane, &MainPaneListWidget::addFolderItem);
    connect(this, &DocumentBrowserView::renameFolderItem, m_mainPane, &MainPaneListWidget::renameFolderItem);
    connect(this, &DocumentBrowserView::redescribeFolderItem, m_mainPane, &MainPaneListWidget::redescribeFolderItem);
    connect(this, &DocumentBrowserView::removeFolderItem, m_mainPane, &MainPaneListWidget::removeFolderItem);
    connect(this, &DocumentBrowserView::addDocumentItem, m_mainPane, &MainPaneListWidget::addDocumentItem);
    connect(this, &DocumentBrowserView::updateDocumentItem, m_mainPane, &MainPaneListWidget::updateDocumentItem);
    connect(this, &DocumentBrowserView::removeDocumentItem, m_mainPane, &MainPaneListWidget::removeDocumentItem);
    connect(this, &DocumentBrowserView::addGroupKeyItem, m_mainPane, &MainPaneListWidget::addGroupKeyItem);
    connect(this, &DocumentBrowserView::addUserItem, m_mainPane, &MainPaneListWidget::addUserItem);
    connect(this, &DocumentBrowserView::addFolderKeyItem, m_mainPane, &MainPaneListWidget::addFolderKeyItem);
    connect(this, &DocumentBrowserView::addFolderKeyShortcutItem, m_sidePane,
            &SidePaneListWidget::addFolderKeyShortcutItem);
    connect(this, &DocumentBrowserView::updateFolderKeyShortcutItem, m_sidePane,
            &SidePaneListWidget::updateFolderKeyShortcutItem);
    connect(this, &DocumentBrowserView::addDocumentKeyItem, m_mainPane, &MainPaneListWidget::addDocumentKeyItem);
    connect(this, &DocumentBrowserView::updateDocumentKeyItem, m_mainPane, &MainPaneListWidget::updateDocumentKeyItem);

    Settings().restoreWidgetGeometrySettings(this, Settings::ClassNameGroup, QSize(640, 480), QPoint(64, 48));
}

// Selecting an entry and opening it arrive as separate signals: the first switches the actions,
// the second fills the main pane. A move from the side pane carries the id of its target folder
// and so goes to the overloads with two parameters.
void DocumentBrowserView::initializeSidePane()
{
    connect(m_sidePane, &SidePaneListWidget::moveDocument, this,
            qOverload<const zarv::data::Document&, int>(&DocumentBrowserView::moveDocument));
    connect(m_sidePane, &SidePaneListWidget::moveFolder, this,
            qOverload<const zarv::data::Folder&, int>(&DocumentBrowserView::moveFolder));
    connect(m_sidePane, &SidePaneListWidget::folderShortcutItemSelected, this,
            &DocumentBrowserView::folderShortcutItemSelected);
    connect(m_sidePane, &SidePaneListWidget::folderKeyShortcutItemSelected, this,
            &DocumentBrowserView::folderKeyShortcutItemSelected);
    connect(m_sidePane, &SidePaneListWidget::groupKeyItemSelected, this, &DocumentBrowserView::groupKeyItemSelected);
    connect(m_sidePane, &SidePaneListWidget::userItemSelected, this, &DocumentBrowserView::userItemSelected);
    connect(m_sidePane, &SidePaneListWidget::openHomeFolder, this, &DocumentBrowserView::openHomeFolder);
    connect(m_sidePane, &SidePaneListWidget::openHomeGroups, this, &DocumentBrowserView::openHomeGroups);
    connect(m_sidePane, &SidePaneListWidget::openGroupKey, this, &DocumentBrowserView::openGroupKey);
    connect(m_sidePane, &SidePaneListWidget::openFolder, this, &DocumentBrowserView::openFolder);
    connect(m_sidePane, &SidePaneListWidget::openUser, this, &DocumentBrowserView::openUser);
    connect(m_sidePane, &SidePaneListWidget::openFolderKey, this, &DocumentBrowserView::openFolderKey);
}

// Connects a round trip for the actions on an item. Delete, for example, calls deleteItem on the
// main pane, the pane emits deleteFolder or deleteDocument with the record, and the method here
// asks for confirmation and sends the request. New Folder, New Document, Paste and Search need no
// selected row and come here directly.
void DocumentBrowserView::initializeMainPane()
{
    connect(m_actions[NewFolder], &QAction::triggered, this, &DocumentBrowserView::newFolder);
    connect(m_actions[NewDocument], &QAction::triggered, this, &DocumentBrowserView::newDocument);
    connect(m_actions[Paste], &QAction::triggered, this, &DocumentBrowserView::pasteItem);
    connect(m_actions[Search], &QAction::triggered, this, &DocumentBrowserView::folderDocumentSearch);
    connect(m_actions[Copy], &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::copyItem));
    connect(m_actions[Delete], &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::deleteItem));
    connect(m_actions[Rename], &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::renameItem));
    connect(m_actions[Redescribe], &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::redescribeItem));
    connect(m_actions[OpenKeyring], &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::openItemKeyring));
    connect(m_mainPane, &MainPaneListWidget::copyDocument, this, &DocumentBrowserView::copyDocument);
    connect(m_mainPane, &MainPaneListWidget::deleteFolder, this, &DocumentBrowserView::deleteFolder);
    connect(m_mainPane, &MainPaneListWidget::deleteDocument, this, &DocumentBrowserView::deleteDocument);
    connect(m_mainPane, &MainPaneListWidget::renameFolder, this, &DocumentBrowserView::renameFolder);
    connect(m_mainPane, &MainPaneListWidget::renameDocument, this, &DocumentBrowserView::renameDocument);
    connect(m_mainPane, &MainPaneListWidget::redescribeFolder, this, &DocumentBrowserView::redescribeFolder);
    connect(m_mainPane, &MainPaneListWidget::redescribeDocument, this, &DocumentBrowserView::redescribeDocument);
    connect(m_mainPane, &MainPaneListWidget::openFolderKeyring, this, &DocumentBrowserView::openFolderKeyring);
    connect(m_mainPane, &MainPaneListWidget::openDocumentKeyring, this, &DocumentBrowserView::openDocumentKeyring);
    // A move exists in two forms: with an id the target is that folder, without one it is the
    // folder open in the side pane. Signal and slot are both overloaded, so each side of the
    // connection has to name the form it means.
    connect(m_mainPane, qOverload<const zarv::data::Folder&, int>(&MainPaneListWidget::moveFolder), this,
            qOverload<const zarv::data::Folder&, int>(&DocumentBrowserView::moveFolder));
    connect(m_mainPane, qOverload<const zarv::data::Folder&>(&MainPaneListWidget::moveFolder), this,
            qOverload<const zarv::data::Folder&>(&DocumentBrowserView::moveFolder));
    connect(m_mainPane, qOverload<const zarv::data::Document&, int>(&MainPaneListWidget::moveDocument), this,
            qOverload<const zarv::data::Document&, int>(&DocumentBrowserView::moveDocument));
    connect(m_mainPane, qOverload<const zarv::data::Document&>(&MainPaneListWidget::moveDocument), this,
            qOverload<const zarv::data::Document&>(&DocumentBrowserView::moveDocument));
    connect(m_mainPane, &MainPaneListWidget::noItemSelected, this, &DocumentBrowserView::noItemSelected);
    connect(m_mainPane, &MainPaneListWidget::folderItemSelected, this, &DocumentBrowserView::folderItemSelected);
    connect(m_mainPane, &MainPaneListWidget::documentItemSelected, this, &DocumentBrowserView::documentItemSelected);
    connect(m_mainPane, &MainPaneListWidget::groupKeyItemSelected, this, &DocumentBrowserView::groupKeyItemSelected);
    connect(m_mainPane, &MainPaneListWidget::userItemSelected, this, &DocumentBrowserView::userItemSelected);
    connect(m_mainPane, &MainPaneListWidget::folderKeyItemSelected, this, &DocumentBrowserView::folderKeyItemSelected);
    connect(m_mainPane, &MainPaneListWidget::documentKeyItemSelected, this,
            &DocumentBrowserView::documentKeyItemSelected);
    connect(m_mainPane, &MainPaneListWidget::openFolder, this, &DocumentBrowserView::openFolder);
    connect(m_mainPane, &MainPaneListWidget::openDocument, this, &DocumentBrowserView::openDocument);
    connect(m_mainPane, &MainPaneListWidget::openGroupKey, this, &DocumentBrowserView::openGroupKey);
    connect(m_mainPane, &MainPaneListWidget::openUser, this, &DocumentBrowserView::openUser);
    connect(m_mainPane, &MainPaneListWidget::openFolderKey, this, &DocumentBrowserView::openFolderKey);
    connect(m_mainPane, &MainPaneListWidget::openDocumentKey, this, &DocumentBrowserView::openDocumentKey);
    // The shortcut signals run from pane to pane with no method of this class in between, which
    // keeps the side pane's copies of folders in step when the main pane changes or removes them.
    connect(m_mainPane, &MainPaneListWidget::addFolderShortcutItem, m_sidePane,
            &SidePaneListWidget::addFolderShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::addGroupKeyShortcutItem, m_sidePane,
            &SidePaneListWidget::addGroupKeyShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::addUserShortcutItem, m_sidePane, &SidePaneListWidget::addUserShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::addFolderKeyShortcutItem, m_sidePane,
            &SidePaneListWidget::addFolderKeyShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::renameFolderShortcutItem, m_sidePane,
            &SidePaneListWidget::renameFolderShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::redescribeFolderShortcutItem, m_sidePane,
            &SidePaneListWidget::redescribeFolderShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::removeFolderShortcutItem, m_sidePane,
            &SidePaneListWidget::removeFolderShortcutItem);
}

// The actions start switched off because no place is open yet; the first row given to apply
// decides which go on. The separators are inserted before Open and before Close, so the menu reads
// New, Open, Close with a line between each.
void DocumentBrowserView::initializeFileMenu()
{
    m_actions[NewFolder]->setIconVisibleInMenu(true);
    m_actions[NewDocument]->setIconVisibleInMenu(true);
    m_actions[NewFolder]->setEnabled(false);
    m_actions[NewDocument]->setEnabled(false);
    m_actions[Open]->setEnabled(false);
    m_fileMenu->insertSeparator(m_actions[Open]);
    m_fileMenu->insertSeparator(m_closeAction);
}

void DocumentBrowserView::initializeEditMenu()
{
    for (int index = Copy; index < ActionCount; ++index) {
        m_actions[index]->setEnabled(false);
    }
    // Separators before these four give the groups Copy and Paste, Delete, Rename and Redescribe,
    // Open Keyring, and Search, the same as on the tool bar.
    for (const Action before : {Delete, Rename, OpenKeyring, Search}) {
        m_editMenu->insertSeparator(m_actions[before]);
    }
    // This class puts no action of its own into the View and Tools menus.
    m_viewMenuAction->setVisible(false);
    m_toolsMenuAction->setVisible(false);
}

// Runs the base class's part first and then appends the groups. Open is left out, having no icon.
void DocumentBrowserView::initializeStandardToolBar()
{
    AbstractViewWindow::initializeStandardToolBar();
    const std::initializer_list<std::initializer_list<Action>> groups = {
        {NewFolder, NewDocument}, {Copy, Paste}, {Delete}, {Rename, Redescribe}, {OpenKeyring}, {Search}};
    // Puts separators between groups only: the six groups get five, with none in front of the
    // first.
    bool first = true;
    for (const auto& group : groups) {
        if (!first) {
            m_standardToolBar->addSeparator();
        }
        first = false;
        for (const Action each : group) {
            m_standardToolBar->addAction(m_actions[each]);
        }
    }
}

// Prepares the window for another place and so has to come before the listing requests, whose
// replies add rows, and before initializeStatus, which it would otherwise undo. While the pane is
// hidden, nothing of the clearing is drawn.
void DocumentBrowserView::reset()
{
    m_sessionDuration->reset();
    m_mainPane->hide();
    m_mainPane->clear();
    m_mainPane->show();
}

// Answers which folder is open by looking at the side pane's selected entry, so it can give a
// different answer when a reply arrives than when its request was sent. It returns false and
// leaves folderId untouched when nothing is selected or when the entry is a group, a user or a
// key.
bool DocumentBrowserView::currentFolderId(int& folderId) const
{
    const QListWidgetItem* item = m_sidePane->getSelectedListWidgetItem();
    if (!item || (item->type() != browser::HomeFolderItem && item->type() != browser::FolderItem)) {
        return false;
    }
    folderId = browser::ItemRecord<zarv::data::Folder>(item, browser::FolderRole).folder_id();
    return true;
}

// Walks one row, whose columns run parallel to m_actions, and sets the enabled state that each
// column asks for. Keep leaves an action as earlier rows set it, so the state of the window is the
// result of the rows applied so far and not of the last one alone. The keySearch argument matters
// only to rows that hold KeySearch.
void DocumentBrowserView::apply(const ActionRow& row, bool keySearch)
{
    int folderId = 0;
    const bool folderOpen = currentFolderId(folderId);
    for (int index = 0; index < ActionCount; ++index) {
        switch (row[index]) {
        case Switch::Keep:
            break;
        case Switch::Off:
            m_actions[index]->setEnabled(false);
            break;
        case Switch::On:
            m_actions[index]->setEnabled(true);
            break;
        case Switch::Clip:
            m_actions[index]->setEnabled(ClipboardOffersDocument());
            break;
        case Switch::KeySearch:
            m_actions[index]->setEnabled(keySearch);
            break;
        case Switch::IfFolderOpen:
            m_actions[index]->setEnabled(folderOpen);
            break;
        case Switch::ClipIfFolderOpen:
            // The folder is tested first, so the clipboard is not asked when there is nowhere to
            // paste. With a user open and a document on the clipboard, Paste still goes off.
            m_actions[index]->setEnabled(folderOpen && ClipboardOffersDocument());
            break;
        }
    }
}

void DocumentBrowserView::noItemSelected()
{
    apply(NoItemSelectedRow);
}

void DocumentBrowserView::folderItemSelected(const zarv::data::Folder&)
{
    apply(FolderItemSelectedRow);
}

void DocumentBrowserView::documentItemSelected(const zarv::data::Document&)
{
    apply(DocumentItemSelectedRow);
}

void DocumentBrowserView::groupKeyItemSelected(const zarv::data::GroupKey&)
{
    apply(KeyOrUserSelectedRow);
}

void DocumentBrowserView::userItemSelected(const zarv::data::User&)
{
    apply(KeyOrUserSelectedRow);
}

void DocumentBrowserView::documentKeyItemSelected(const zarv::data::DocumentKey&)
{
    apply(KeyOrUserSelectedRow);
}

// The key itself decides about Search, so its permission is read anew at each selection.
void DocumentBrowserView::folderKeyItemSelected(const zarv::data::FolderKey& folderKey)
{
    apply(FolderKeyItemSelectedRow, GrantsSearch(folderKey));
}

void DocumentBrowserView::folderShortcutItemSelected(const zarv::data::Folder&)
{
    apply(FolderShortcutSelectedRow);
}

void DocumentBrowserView::folderKeyShortcutItemSelected(const zarv::data::FolderKey& folderKey)
{
    apply(FolderKeyShortcutSelectedRow, GrantsSearch(folderKey));
}

// Reached after copyDocument too, since setting the clipboard emits its change signal. Copying a
// document is therefore enough to turn Paste on.
void DocumentBrowserView::clipboardChanged(QClipboard::Mode mode)
{
    // The selection and find buffers of the window system leave Paste alone.
    if (mode == QClipboard::Clipboard) {
        apply(ClipboardChangedRow);
    }
}

// Clock ticks are the only events used; they move the session display that openFolderKey starts
// and reset stops.
void DocumentBrowserView::receiveEvent(const common::Evcode majorEvcode,
                                       const common::Evcode minorEvcode,
                                       const std::string& event)
{
    if (majorEvcode == common::ClockTicked) {
        m_sessionDuration->timeoutEventHandler(minorEvcode, event);
    }
}

// Carries the queries whose replies add rows to the main pane. Requests that open another window,
// such as openDocument's, call sendRequest themselves.
void DocumentBrowserView::sendListing(common::Opcode majorOpcode,
                                      common::Opcode minorOpcode,
                                      const google::protobuf::Message& request)
{
    sendRequest(majorOpcode, minorOpcode, request);
}

// Carries inserts, updates and deletions. Callers leave the rows alone after sending, because the
// server may still refuse the change.
void DocumentBrowserView::sendChange(common::Opcode majorOpcode,
                                     common::Opcode minorOpcode,
                                     const google::protobuf::Message& request)
{
    sendRequest(majorOpcode, minorOpcode, request);
}

// Shows an item that has just been moved into the open folder. A move request holds no more than
// the record's id and its new place, too little for a row, so the full record is queried by id.
// The query has the codes of a folder listing, and its reply thus comes in through foldersListed
// or documentsListed. An item already listed is skipped, or it would get a second row.
void DocumentBrowserView::listMovedItem(browser::ItemType type, int id)
{
    if (m_mainPane->findItem(type, id)) {
        return;
    }
    if (type == browser::FolderItem) {
        zarv::data::SelectFolderRequest request;
        request.set_folder_id(id);
        sendListing(common::SelectFolder, common::ListFolderContents, request);
    } else {
        zarv::data::SelectDocumentRequest request;
        request.set_document_id(id);
        sendListing(common::SelectDocument, common::ListFolderContents, request);
    }
}

// A folder with nothing but its id is enough, as openFolder reads no other field. The row is
// applied after the opening, so that it has the last word over any switching that clearing the
// pane causes.
void DocumentBrowserView::openHomeFolder()
{
    zarv::data::Folder home;
    home.set_folder_id(LoggedOnUser().user_folder_id());
    openFolder(home);
    apply(HomeFolderOpenedRow);
}

// Sends two queries, one for the folders whose parent is this folder and one for the documents in
// it. Each reply adds its own rows, so neither handler may assume that the other has run. For
// folder 7 the first query sets folder_parent_id to 7 and the second document_folder_id to 7.
void DocumentBrowserView::openFolder(const zarv::data::Folder& folder)
{
    reset();
    zarv::data::SelectFolderRequest folders;
    folders.set_folder_parent_id(folder.folder_id());
    sendListing(common::SelectFolder, common::ListFolderContents, folders);
    zarv::data::SelectDocumentRequest documents;
    documents.set_document_folder_id(folder.folder_id());
    sendListing(common::SelectDocument, common::ListFolderContents, documents);
}

// Lists the group keys held by the logged-on user. A group is no folder, so the row applied
// afterwards turns off New Folder and New Document.
void DocumentBrowserView::openHomeGroups()
{
    reset();
    zarv::data::SelectGroupKeyRequest request;
    request.set_group_key_user_id(LoggedOnUser().user_id());
    sendListing(common::SelectGroupKey, common::Untagged, request);
    apply(HomeGroupsOpenedRow);
}

// Lists the members of the key's group; the user query takes the group's id, which is read out of
// the key.
void DocumentBrowserView::openGroupKey(const zarv::data::GroupKey& groupKey)
{
    reset();
    zarv::data::SelectUserRequest request;
    request.set_user_group_id(GroupKeyReader(groupKey).groupId());
    sendListing(common::SelectUser, common::Untagged, request);
}

// Lists what the other user has shared with the logged-on one, not the whole of that user's
// folder. If user 3 opens user 8, whose home folder is 40, both queries ask for keys held by user
// 3: to folders whose parent is 40 and to documents in folder 40.
void DocumentBrowserView::openUser(const zarv::data::User& user)
{
    reset();
    zarv::data::SelectFolderKeyRequest folderKeys;
    folderKeys.set_folder_parent_id(user.user_folder_id());
    folderKeys.set_folder_key_user_id(LoggedOnUser().user_id());
    sendListing(common::SelectFolderKey, common::ListFolderKeys, folderKeys);
    zarv::data::SelectDocumentKeyRequest documentKeys;
    documentKeys.set_document_key_user_id(LoggedOnUser().user_id());
    documentKeys.set_document_folder_id(user.user_folder_id());
    sendListing(common::SelectDocumentKey, common::ListDocumentKeys, documentKeys);
}

// Shows the folder behind a key through the keys that the logged-on user holds to its contents.
// The pane is cleared before the key is tried, so a key that does not open leaves an empty pane,
// sends no document key query and starts no session display.
void DocumentBrowserView::openFolderKey(const zarv::data::FolderKey& folderKey)
{
    reset();
    // The opener sends the listing of the key's folder keys as this browser's.
    if (!FolderKeyOpener(folderKey).open(this)) {
        return;
    }
    const FolderKeyReader reader(folderKey);
    zarv::data::SelectDocumentKeyRequest documentKeys;
    documentKeys.set_document_key_user_id(LoggedOnUser().user_id());
    documentKeys.set_document_folder_id(reader.folderId());
    sendListing(common::SelectDocumentKey, common::ListDocumentKeys, documentKeys);
    // A negative duration is raised to 0 before the cast, because converting -1 to a 32-bit
    // unsigned int would give 4294967295.
    m_sessionDuration->initializeStatus(static_cast<unsigned int>(std::max(reader.sessionDuration(), 0)));
    apply(FolderKeyOpenedRow, GrantsSearch(folderKey));
}

// Sends the id alone, so the document is fetched anew and a listed row that has grown old does no
// harm. The minor code, not the query, makes this an opening instead of a listing.
void DocumentBrowserView::openDocument(const zarv::data::Document& document)
{
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(document.document_id());
    sendRequest(common::SelectDocument, common::OpenDocumentEditorView, request);
}

void DocumentBrowserView::openDocumentKey(const zarv::data::DocumentKey& documentKey)
{
    DocumentKeyOpener(documentKey).open(this);
}

// Sends the folder's name along with its id. As with openDocument, the minor code names the window
// meant, and the reply table here has no entry for it.
void DocumentBrowserView::openFolderKeyring(const zarv::data::Folder& folder)
{
    zarv::data::SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(folder.folder_id());
    request.set_folder_key_folder_name(folder.folder_name());
    sendRequest(common::SelectFolderKey, common::OpenFolderKeyringView, request);
}

void DocumentBrowserView::openDocumentKeyring(const zarv::data::Document& document)
{
    zarv::data::SelectDocumentKeyRequest request;
    request.set_document_key_document_id(document.document_id());
    request.set_document_key_document_name(document.document_name());
    sendRequest(common::SelectDocumentKey, common::OpenDocumentKeyringView, request);
}

// The parent is the folder open in the side pane, fixed before the dialog is shown. No row is
// added here: folderInserted does that once the reply has brought the new folder's id. A cancelled
// dialog or an empty name sends nothing.
void DocumentBrowserView::newFolder()
{
    int parentId = 0;
    if (!currentFolderId(parentId)) {
        return;
    }
    CreateFolderDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString name = dialog.getFolderName();
    if (name.isEmpty()) {
        QMessageBox::warning(this, tr("NewFolder"), tr("FolderNameIsEmptyWarning"), QMessageBox::Ok);
        return;
    }
    zarv::data::InsertFolderRequest request;
    // A reference into the request, so the fields set below are written straight into the message
    // that is sent.
    zarv::data::Folder& folder = *request.mutable_folder();
    folder.set_folder_user_id(LoggedOnUser().user_id());
    folder.set_folder_parent_id(parentId);
    folder.set_folder_name(name.toStdString());
    folder.set_folder_description(dialog.getFolderDescription().toStdString());
    folder.set_folder_properties(0);
    folder.set_folder_creation_date(Now());
    // The descriptor is written out in full, so the new folder does not depend on defaults
    // elsewhere. The expiration date is the greatest timestamp that DbTimestamp names.
    zarv::data::SecurityDescriptor& descriptor = *folder.mutable_folder_security_descriptor();
    descriptor.set_active(1);
    descriptor.set_active_region(std::string());
    descriptor.set_active_from("00:00:00");
    descriptor.set_active_to("00:00:00");
    descriptor.set_audits(0);
    descriptor.set_password(std::string());
    descriptor.set_permissions(0);
    descriptor.set_session_duration(0);
    descriptor.set_expiration_date(DbTimestamp(std::string(DbTimestamp::m_MaxTimestamp)).toDbString());
    descriptor.set_expiration_action(0);
    sendChange(common::InsertFolder, common::Untagged, request);
}

// Follows newFolder, except that a DocumentWriter prepares the record instead of a descriptor
// written out by hand.
void DocumentBrowserView::newDocument()
{
    int folderId = 0;
    if (!currentFolderId(folderId)) {
        return;
    }
    CreateDocumentDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString name = dialog.getDocumentName();
    if (name.isEmpty()) {
        QMessageBox::warning(this, tr("NewDocument"), tr("DocumentNameIsEmptyWarning"), QMessageBox::Ok);
        return;
    }
    zarv::data::InsertDocumentRequest request;
    zarv::data::Document& document = *request.mutable_document();
    // Must stay ahead of the setters below, so that the user's name, description and folder win
    // over anything the writer puts into the record. The object is a temporary whose work is done
    // when this statement ends.
    DocumentWriter(document, DocumentProxy::Permissive);
    document.set_document_user_id(LoggedOnUser().user_id());
    document.set_document_folder_id(folderId);
    document.set_document_name(name.toStdString());
    document.set_document_description(dialog.getDocumentDescription().toStdString());
    sendChange(common::InsertDocument, common::Untagged, request);
}

// Asks for one line of text, starting from the present value. Cancelling and a blank answer both
// give nullopt, the latter after a warning, so a caller that gets a value may send it without
// testing it again.
std::optional<QString> DocumentBrowserView::askText(int prompt, const std::string& initial)
{
    const PromptTexts& texts = Prompts[prompt];
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr(texts.title));
    dialog.setLabelText(tr(texts.label));
    dialog.setWindowIcon(QIcon(QStringLiteral(":icons/32x32/item-rename.png")));
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(QString::fromStdString(initial));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Trimming comes before the test, so an answer of three spaces counts as blank and is refused,
    // while "  Plans " is accepted as "Plans".
    const QString text = dialog.textValue().trimmed();
    if (text.isEmpty()) {
        QMessageBox::warning(this, tr(texts.warningTitle), tr(texts.warningText), QMessageBox::Ok);
        return std::nullopt;
    }
    return text;
}

// Sends the id and the new name and leaves the other fields unset. An update that named them would
// write back values from a listed row that may be out of date.
void DocumentBrowserView::renameFolder(const zarv::data::Folder& folder)
{
    if (const auto text = askText(RenameFolderPrompt, folder.folder_name())) {
        zarv::data::UpdateFolderRequest request;
        request.mutable_folder()->set_folder_id(folder.folder_id());
        request.mutable_folder()->set_folder_name(text->toStdString());
        sendChange(common::UpdateFolder, common::RenameFolder, request);
    }
}

// A blank description is refused by askText, so this request always carries some text.
void DocumentBrowserView::redescribeFolder(const zarv::data::Folder& folder)
{
    if (const auto text = askText(RedescribeFolderPrompt, folder.folder_description())) {
        zarv::data::UpdateFolderRequest request;
        request.mutable_folder()->set_folder_id(folder.folder_id());
        request.mutable_folder()->set_folder_description(text->toStdString());
        sendChange(common::UpdateFolder, common::RedescribeFolder, request);
    }
}

// The minor code matters as much as the field that is set, since it tells the server which kind of
// update this is; documentUpdated then merges the fields of this request into the row.
void DocumentBrowserView::renameDocument(const zarv::data::Document& document)
{
    if (const auto text = askText(RenameDocumentPrompt, document.document_name())) {
        zarv::data::UpdateDocumentRequest request;
        request.mutable_document()->set_document_id(document.document_id());
        request.mutable_document()->set_document_name(text->toStdString());
        sendChange(common::UpdateDocument, common::RenameDocument, request);
    }
}

void DocumentBrowserView::redescribeDocument(const zarv::data::Document& document)
{
    if (const auto text = askText(RedescribeDocumentPrompt, document.document_description())) {
        zarv::data::UpdateDocumentRequest request;
        request.mutable_document()->set_document_id(document.document_id());
        request.mutable_document()->set_document_description(text->toStdString());
        sendChange(common::UpdateDocument, common::RedescribeDocument, request);
    }
}

// The record's name goes into the informative text, apart from the translated question, which can
// thus stay the same for any record.
bool DocumentBrowserView::confirmDeletion(int deletion, const std::string& name)
{
    const DeletionTexts& texts = Deletions[deletion];
    QMessageBox box(QMessageBox::Question, tr(texts.title), tr(texts.text), QMessageBox::Ok | QMessageBox::Cancel,
                    this);
    box.setWindowIcon(QIcon(QString::fromLatin1(texts.icon)));
    box.setInformativeText(QString::fromStdString(name));
    // With Cancel as the default, pressing Enter by reflex deletes nothing; the comparison with Ok
    // below makes any other way of leaving the box a refusal.
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

// Does not look whether the folder is empty. The server knows that better than the listed rows do,
// and its refusal is explained to the user in folderDeleted.
void DocumentBrowserView::deleteFolder(const zarv::data::Folder& folder)
{
    if (confirmDeletion(FolderDeletion, folder.folder_name())) {
        zarv::data::DeleteFolderRequest request;
        request.set_folder_id(folder.folder_id());
        sendChange(common::DeleteFolder, common::Untagged, request);
    }
}

// The name is sent beside the id, but documentDeleted needs the id alone to remove the row.
void DocumentBrowserView::deleteDocument(const zarv::data::Document& document)
{
    if (confirmDeletion(DocumentDeletion, document.document_name())) {
        zarv::data::DeleteDocumentRequest request;
        request.set_document_id(document.document_id());
        request.set_document_name(document.document_name());
        sendChange(common::DeleteDocument, common::Untagged, request);
    }
}

// A move names the record and its new place only: the listed row may be older
// than the record on the server, which another window or session may have
// changed meanwhile.
void DocumentBrowserView::moveFolder(const zarv::data::Folder& folder, int folderId)
{
    zarv::data::UpdateFolderRequest request;
    request.mutable_folder()->set_folder_id(folder.folder_id());
    request.mutable_folder()->set_folder_parent_id(folderId);
    sendChange(common::UpdateFolder, common::MoveFolder, request);
}

// Takes the open folder as the target and sends nothing when the side pane shows something else,
// such as a group or a user.
void DocumentBrowserView::moveFolder(const zarv::data::Folder& folder)
{
    int folderId = 0;
    if (currentFolderId(folderId)) {
        moveFolder(folder, folderId);
    }
}

void DocumentBrowserView::moveDocument(const zarv::data::Document& document, int folderId)
{
    zarv::data::UpdateDocumentRequest request;
    request.mutable_document()->set_document_id(document.document_id());
    request.mutable_document()->set_document_folder_id(folderId);
    sendChange(common::UpdateDocument, common::MoveDocument, request);
}

// The counterpart of the folder overload above, with the same rule about the open folder.
void DocumentBrowserView::moveDocument(const zarv::data::Document& document)
{
    int folderId = 0;
    if (currentFolderId(folderId)) {
        moveDocument(document, folderId);
    }
}

// Puts the whole serialized record on the clipboard under the browser's own format, so pasteItem
// can rebuild it without asking the server, even in another browser window. The clipboard takes
// ownership of the data object, which must not be deleted here.
void DocumentBrowserView::copyDocument(const zarv::data::Document& document)
{
    auto* data = new QMimeData;
    data->setData(DocumentMimeType, QByteArray::fromStdString(document.SerializeAsString()));
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

// Makes a new document out of the one on the clipboard, in the folder open now. Checks come in the
// order format, readable bytes, target folder, length of the name and size of the body, and the
// request is built only after all have passed. The format is tested again although Paste was
// enabled by it, as the clipboard can change at any time.
void DocumentBrowserView::pasteItem()
{
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasFormat(DocumentMimeType)) {
        return;
    }
    const QByteArray bytes = data->data(DocumentMimeType);
    zarv::data::Document source;
    // Empty data needs its own test, because protobuf parses zero bytes successfully as a message
    // with no fields set.
    if (bytes.isEmpty() || !source.ParseFromString(bytes.toStdString())) {
        m_statusBar->showMessage(tr("ClipboardDocumentUnreadable"));
        return;
    }
    int folderId = 0;
    if (!currentFolderId(folderId) || DbId(folderId).null()) {
        return;
    }
    // The time to the millisecond keeps repeated pastes of one document apart, as the server
    // refuses a name already taken. Both values go into a single arg call, so a "%2" within the
    // source's name is not replaced by the time.
    const QString name = QStringLiteral("%1 - Copy (%2)")
                             .arg(QString::fromStdString(source.document_name()),
                                  QTime::fromMSecsSinceStartOfDay(
                                      static_cast<int>(common::Clock::localTime().time_of_day().total_milliseconds()))
                                      .toString(QStringLiteral("hh:mm:ss.zzz")));
    // The suffix takes 22 characters: "Plan" pasted at 14:05:09.123 becomes "Plan - Copy
    // (14:05:09.123)", 26 in all. With a limit of 63 the source's name may have up to 41. A longer
    // one is reported, not cut.
    if (name.size() > MaxDocumentNameLength) {
        m_statusBar->showMessage(tr("PastedDocumentNameTooLong").arg(MaxDocumentNameLength));
        return;
    }
    // The clipboard may hold anything: the copy belongs to the user who
    // pastes it, and its body must be one the server can take.
    if (source.document_body().size() > static_cast<std::size_t>(MaxPastedBodyBytes)) {
        m_statusBar->showMessage(tr("DocumentOnClipboardTooLarge"));
        return;
    }
    // A fresh message is filled with chosen fields instead of changing the source, so the source's
    // id does not come along.
    zarv::data::InsertDocumentRequest request;
    zarv::data::Document& document = *request.mutable_document();
    document.set_document_user_id(LoggedOnUser().user_id());
    document.set_document_folder_id(folderId);
    document.set_document_name(name.toStdString());
    document.set_document_description(source.document_description());
    document.set_document_properties(source.document_properties());
    document.set_document_body(source.document_body());
    document.set_document_body_format(source.document_body_format());
    // Read once, so that the creation and modification dates of the copy are equal.
    const std::string now = Now();
    document.set_document_creation_date(now);
    document.set_document_modification_date(now);
    // The copy keeps the access settings of its source. They are carried over one by one, so a
    // field added to the descriptor reaches pasted documents only if it is added here too.
    const zarv::data::SecurityDescriptor& from = source.document_security_descriptor();
    zarv::data::SecurityDescriptor& to = *document.mutable_document_security_descriptor();
    to.set_active(from.active());
    to.set_active_region(from.active_region());
    to.set_active_from(from.active_from());
    to.set_active_to(from.active_to());
    to.set_audits(from.audits());
    to.set_password(from.password());
    to.set_permissions(from.permissions());
    to.set_session_duration(from.session_duration());
    to.set_expiration_date(from.expiration_date());
    to.set_expiration_action(from.expiration_action());
    sendChange(common::InsertDocument, common::Untagged, request);
}

// The type of the selected side pane entry decides what is searched. A folder key leads to a
// search by key, whose results open as document keys; the home folder or an ordinary folder leads
// to documents. Other entries do nothing.
void DocumentBrowserView::folderDocumentSearch()
{
    if (const QListWidgetItem* folderKeyItem = m_sidePane->getSelectedListWidgetItemType(FolderKeyItem)) {
        // The dialog keeps the record by reference.
        const auto folderKey = ItemRecord<zarv::data::FolderKey>(folderKeyItem, FolderKeyRole);
        FolderKeyDocumentSearchDialog dialog(folderKey, this);
        if (dialog.exec() == QDialog::Accepted) {
            // Held in a local of its own, as the loop walks a list inside the message and needs it
            // alive to the end.
            const zarv::data::DocumentKeys chosen = dialog.selectedDocumentKeys();
            for (const zarv::data::DocumentKey& documentKey : chosen.document_key()) {
                openDocumentKey(documentKey);
            }
        }
        return;
    }
    const QListWidgetItem* folderItem = m_sidePane->getSelectedListWidgetItemType(HomeFolderItem);
    if (!folderItem) {
        folderItem = m_sidePane->getSelectedListWidgetItemType(FolderItem);
    }
    if (!folderItem) {
        return;
    }
    const auto folder = ItemRecord<zarv::data::Folder>(folderItem, FolderRole);
    FolderDocumentSearchDialog dialog(folder, this);
    if (dialog.exec() == QDialog::Accepted) {
        const zarv::data::Documents chosen = dialog.selectedDocuments();
        for (const zarv::data::Document& document : chosen.document()) {
            openDocument(document);
        }
    }
}

// Serves whole folder listings and the single record that listMovedItem asks for, so it adds to
// the rows and never clears them; reset has done that when a place was opened.
void DocumentBrowserView::documentsListed(const BusReply&, const zarv::data::SelectDocumentReply& reply)
{
    for (const zarv::data::Document& document : reply.document()) {
        emit addDocumentItem(document);
    }
}

void DocumentBrowserView::foldersListed(const BusReply&, const zarv::data::SelectFolderReply& reply)
{
    for (const zarv::data::Folder& folder : reply.folder()) {
        emit addFolderItem(folder);
    }
}

void DocumentBrowserView::groupKeysListed(const BusReply&, const zarv::data::SelectGroupKeyReply& reply)
{
    for (const zarv::data::GroupKey& groupKey : reply.group_key()) {
        emit addGroupKeyItem(groupKey);
    }
}

void DocumentBrowserView::usersListed(const BusReply&, const zarv::data::SelectUserReply& reply)
{
    for (const zarv::data::User& user : reply.user()) {
        emit addUserItem(user);
    }
}

// A listed key is also offered to the side pane, so that a shortcut made earlier from the same key
// takes over the record as the server has it now.
void DocumentBrowserView::folderKeysListed(const BusReply&, const zarv::data::SelectFolderKeyReply& reply)
{
    for (const zarv::data::FolderKey& folderKey : reply.folder_key()) {
        emit addFolderKeyItem(folderKey);
        emit updateFolderKeyShortcutItem(folderKey);
    }
}

void DocumentBrowserView::documentKeysListed(const BusReply&, const zarv::data::SelectDocumentKeyReply& reply)
{
    for (const zarv::data::DocumentKey& documentKey : reply.document_key()) {
        emit addDocumentKeyItem(documentKey);
    }
}

// The reply is left unnamed because it is not needed: the changed key stands in the request.
void DocumentBrowserView::documentKeyUpdated(const BusReply& bus, const zarv::data::UpdateDocumentKeyReply&)
{
    zarv::data::UpdateDocumentKeyRequest request;
    if (ParseRequest(bus, request)) {
        emit updateDocumentKeyItem(request.document_key());
    }
}

// Removes the row by the id in the request, without asking which folder is open.
void DocumentBrowserView::documentDeleted(const BusReply& bus, const zarv::data::DeleteDocumentReply&)
{
    zarv::data::DeleteDocumentRequest request;
    if (ParseRequest(bus, request)) {
        emit removeDocumentItem(request.document_id());
    }
}

// Tells the user about a refused change. A non-empty clash is a cause that the caller has
// recognized and worded for the user; an empty one leaves the report to the general handling of
// failed replies.
void DocumentBrowserView::reportRefusedChange(const BusReply& bus, const ReplyVerdict& verdict, const QString& clash)
{
    if (!clash.isEmpty()) {
        QMessageBox::information(this, QCoreApplication::applicationName(), clash);
    } else {
        reportFailedReply(bus, verdict);
    }
}

void DocumentBrowserView::folderDeleted(const BusReply& bus,
                                        const zarv::data::DeleteFolderReply&,
                                        const ReplyVerdict& verdict)
{
    zarv::data::DeleteFolderRequest request;
    if (!ParseRequest(bus, request)) {
        return;
    }
    if (verdict.accepted()) {
        emit removeFolderItem(request.folder_id());
    } else {
        // A foreign key violation means that other records still refer to the folder, which the
        // user is told as a folder that is not empty. Any other code gives an empty text and so
        // the general report.
        reportRefusedChange(bus, verdict,
                            verdict.sqlc() == common::ForeignKeyViolation ? tr("CannotDeleteNonEmptyFolder") : QString());
    }
}

// Builds the new row from both halves of the exchange: the request holds the fields and the reply
// the id that the server gave. No further query is needed.
void DocumentBrowserView::folderInserted(const BusReply& bus,
                                         const zarv::data::InsertFolderReply& reply,
                                         const ReplyVerdict& verdict)
{
    zarv::data::InsertFolderRequest request;
    if (!ParseRequest(bus, request)) {
        return;
    }
    int folderId = 0;
    if (verdict.accepted()) {
        // The user may have gone elsewhere since sending. If the folder was created in folder 7
        // and folder 9 is open by now, no row is added; folder 7 will show it when it is opened
        // again.
        if (currentFolderId(folderId) && request.folder().folder_parent_id() == folderId) {
            zarv::data::Folder folder = request.folder();
            folder.set_folder_id(reply.folder_id());
            emit addFolderItem(folder);
        }
    } else {
        reportRefusedChange(bus, verdict,
                            verdict.sqlc() == common::UniqueViolation
                                ? tr("FolderAlreadyExists").arg(QString::fromStdString(request.folder().folder_name()))
                                : QString());
    }
}

// Handles documents created by newDocument and those made by pasteItem alike, as both send the
// same kind of request with the complete record in it.
void DocumentBrowserView::documentInserted(const BusReply& bus,
                                           const zarv::data::InsertDocumentReply& reply,
                                           const ReplyVerdict& verdict)
{
    zarv::data::InsertDocumentRequest request;
    if (!ParseRequest(bus, request)) {
        return;
    }
    int folderId = 0;
    if (verdict.accepted()) {
        // Without this test a document would show up among the rows of a folder that it is not in.
        if (currentFolderId(folderId) && request.document().document_folder_id() == folderId) {
            zarv::data::Document document = request.document();
            document.set_document_id(reply.document_id());
            emit addDocumentItem(document);
        }
    } else {
        reportRefusedChange(
            bus, verdict,
            verdict.sqlc() == common::UniqueViolation
                ? tr("DocumentAlreadyExists").arg(QString::fromStdString(request.document().document_name()))
                : QString());
    }
}

// Sorts an accepted update by its minor code, since the request holds only the fields of that one
// change. A refused one is reported and leaves the rows as they are, which still match the server.
void DocumentBrowserView::folderUpdated(const BusReply& bus,
                                        const zarv::data::UpdateFolderReply&,
                                        const ReplyVerdict& verdict)
{
    zarv::data::UpdateFolderRequest request;
    if (!ParseRequest(bus, request)) {
        return;
    }
    const zarv::data::Folder& folder = request.folder();
    if (!verdict.accepted()) {
        reportRefusedChange(bus, verdict,
                            verdict.sqlc() == common::UniqueViolation
                                     ? tr("FolderAlreadyExists").arg(QString::fromStdString(folder.folder_name()))
                                     : QString());
        return;
    }
    int folderId = 0;
    switch (bus.minorOpcode) {
    case common::RenameFolder:
        // The row is changed only if the request set the field; an unset one would read as an
        // empty string and blank the name.
        if (folder.has_folder_name()) {
            emit renameFolderItem(folder);
        }
        break;
    case common::RedescribeFolder:
        if (folder.has_folder_description()) {
            emit redescribeFolderItem(folder);
        }
        break;
    case common::MoveFolder:
        // Nothing to do if no folder is open, or if the folder that moved is the open one itself:
        // its place has changed, but its contents have not.
        if (!currentFolderId(folderId) || folder.folder_id() == folderId) {
            break;
        }
        // With folder 7 open, a folder moved to parent 7 is fetched and listed, and one moved to
        // parent 9 loses its row. A move may come from either pane, so both cases occur.
        if (folder.folder_parent_id() == folderId) {
            listMovedItem(browser::FolderItem, folder.folder_id());
        } else {
            emit removeFolderItem(folder.folder_id());
        }
        break;
    default:
        break;
    }
}

// Treats renaming, redescribing and moving alike up to the merge into the row, and only a move
// needs more.
void DocumentBrowserView::documentUpdated(const BusReply& bus,
                                          const zarv::data::UpdateDocumentReply&,
                                          const ReplyVerdict& verdict)
{
    zarv::data::UpdateDocumentRequest request;
    if (!ParseRequest(bus, request)) {
        return;
    }
    const zarv::data::Document& document = request.document();
    if (!verdict.accepted()) {
        reportRefusedChange(bus, verdict,
                            verdict.sqlc() == common::UniqueViolation
                                     ? tr("DocumentAlreadyExists").arg(QString::fromStdString(document.document_name()))
                                     : QString());
        return;
    }
    // The request holds the fields that changed: the row merges them.
    emit updateDocumentItem(document);
    // The merge above has to come first: when the moved document is already listed, listMovedItem
    // sends no query, and the merge is all that brings the row up to date.
    int folderId = 0;
    if (bus.minorOpcode == common::MoveDocument && currentFolderId(folderId)) {
        // The same rule as for folders: a document that arrived in the open folder is fetched by
        // id, one that went to another folder loses its row.
        if (document.document_folder_id() == folderId) {
            listMovedItem(browser::DocumentItem, document.document_id());
        } else {
            emit removeDocumentItem(document.document_id());
        }
    }
}
