/*
 * Builds the document browser's window and joins its parts, keeping hardly any logic of its own.
 * The constructor creates the actions, then wires them and the signals of both panes to slots that
 * hand the work on: opening to the navigation, changes to the operations, searching to the search.
 * A selection or a clipboard change only picks a row of action states to apply. Accepted writes
 * come back to the panes through the replies object, and clock ticks go first to the opened key
 * and then to the session's duration. The actions must exist before the wiring, which dereferences
 * them.
 */
#include "product/client/view/documents/browser/documentbrowserview.h"

#include "library/gui/framework/linguist.h"
#include "product/client/view/shared/sessionduration.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <initializer_list>

using browser::ActionCount;
using browser::BrowserAction;
using browser::ClipboardChangedRow;
using browser::Copy;
using browser::Delete;
using browser::DocumentItemSelectedRow;
using browser::FolderItemSelectedRow;
using browser::FolderKeyItemSelectedRow;
using browser::FolderKeyShortcutSelectedRow;
using browser::FolderShortcutSelectedRow;
using browser::KeyOrUserSelectedRow;
using browser::NewDocument;
using browser::NewFolder;
using browser::NoItemSelectedRow;
using browser::Open;
using browser::OpenKeyring;
using browser::Paste;
using browser::Redescribe;
using browser::Rename;
using browser::Search;

namespace {

// The same context that browser::Tr uses. An id looked up in another context would find no
// translation and show up as the bare id.
constexpr const char* DocumentBrowserContext = "DocumentBrowserView";

// Indexed by BrowserAction, so the rows must stand in the order of the enumerators: the CopyItem
// row is the fourth, hence Copy must be 3. Open has neither icon nor tool tip, and it is the one
// action here that the toolbar leaves out.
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

const QString BrowserIconFileName = QStringLiteral(":icons/32x32/document-browser.png");

}  // namespace

// The parts know each other through references and lambdas that capture this. Both panes must
// exist before the parts are built, since they are dereferenced here. The lambdas name m_search
// and m_replies, which the list builds after the parts that receive them, so no part may call its
// lambda while it is being constructed. m_actions is still all null when m_actionStates receives
// it; the body below fills it.
DocumentBrowserView::DocumentBrowserView(QWidget* parent)
    : AbstractBrowserView(parent)
    , m_actions{}
    , m_closeAction(nullptr)
    , m_aboutAction(nullptr)
    , m_sessionDuration(std::make_unique<SessionDuration>(this))
    , m_actionStates(
          m_actions,
          [this]() {
              // Only whether there is a current folder matters to the action states; the id itself
              // is thrown away.
              int folderId = 0;
              return currentFolderId(folderId);
          },
          [this]() { return m_search.mayRunThroughKey(); })
    , m_navigation(*this, *m_mainPane, *m_sessionDuration, m_actionStates)
    , m_operations(*this,
                   *m_sidePane,
                   {[this](common::Opcode minorOpcode, const zarv::data::Folder& written) {
                        // Lets the operations show a write without knowing the replies object. It
                        // is used for a write that the server held already: none is sent, so no
                        // reply would bring it to the panes.
                        m_replies.showFolderWrite(minorOpcode, written);
                    },
                    [this](common::Opcode minorOpcode, const zarv::data::Document& written) {
                        m_replies.showDocumentWrite(minorOpcode, written);
                    },
                    [this](int folderId) { m_mainPane->removeFolderItem(folderId); },
                    [this](int documentId) { m_mainPane->removeDocumentItem(documentId); }})
    , m_search(*this, *m_sidePane, m_navigation)
    , m_replies(*this, *m_mainPane, *m_sidePane, m_navigation, m_replyTable)
{
    QMenu* newMenu = m_fileMenu->addMenu(Linguist::tr("New"));
    m_actions[NewFolder] = createAction(newMenu, DocumentBrowserContext, ActionTable[NewFolder]);
    m_actions[NewDocument] = createAction(newMenu, DocumentBrowserContext, ActionTable[NewDocument]);
    m_actions[Open] = createAction(m_fileMenu, DocumentBrowserContext, ActionTable[Open]);
    // Close and About take their texts from the shared Linguist context and carry no icon or tips
    // of their own; the status tip of Close is added from this window's context.
    m_closeAction = createAction(m_fileMenu, "Linguist", {"Close", nullptr, nullptr, nullptr});
    m_closeAction->setStatusTip(tr("CloseStatusTip"));
    // Creates Copy up to Search in one go. The same index picks the table row and the slot in
    // m_actions, so a new Edit action needs an enumerator before ActionCount and a row at the same
    // place in the table.
    for (int index = Copy; index < ActionCount; ++index) {
        m_actions[index] = createAction(m_editMenu, DocumentBrowserContext, ActionTable[index]);
    }
    m_aboutAction = createAction(m_helpMenu, "Linguist", {"AboutZARV", nullptr, nullptr, nullptr});

    // From here on m_actions, m_closeAction and m_aboutAction are dereferenced, so these calls
    // must stay behind the creation of the actions.
    initializeWindow();
    initializeSidePane();
    initializeMainPane();
    initializeFileMenu();
    initializeEditMenu();
    initializeStandardToolBar();
}

// Defined here and not in the class, because destroying the owned SessionDuration needs its
// complete type, which this file includes.
DocumentBrowserView::~DocumentBrowserView() = default;

void DocumentBrowserView::initializeWindow()
{
    setSessionCaption(tr("DocumentBrowserWindowTitle"));
    setWindowIcon(QIcon(BrowserIconFileName));
    // The clipboard belongs to the whole application and also reports copies made in other windows
    // and programs. With this window as the receiver, Qt drops the connection when the window is
    // destroyed.
    connect(QApplication::clipboard(), &QClipboard::changed, this, &DocumentBrowserView::clipboardChanged);
    // Open goes to the main pane, which knows its selected item, and not to a slot of the view.
    // The empty qOverload picks the openItem that takes no argument; the checked flag of triggered
    // is dropped.
    connect(m_actions[Open], &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::openItem));
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    connect(m_aboutAction, &QAction::triggered, this, &DocumentBrowserView::helpAbout);

    // The pane gets the very actions of the menus and the toolbar, so enabling or disabling one of
    // them shows in all these places.
    m_mainPane->setEmptySpaceActions(m_actions[Paste], m_actions[NewFolder], m_actions[NewDocument]);

    restoreGeometrySettings();
}

void DocumentBrowserView::initializeSidePane()
{
    // The slot is overloaded, so the signature has to be spelled out. The int is the id of the
    // folder to move into, which the side pane always names.
    connect(m_sidePane, &SidePaneListWidget::moveDocument, this,
            qOverload<const zarv::data::Document&, int>(&DocumentBrowserView::moveDocument));
    connect(m_sidePane, &SidePaneListWidget::moveFolder, this,
            qOverload<const zarv::data::Folder&, int>(&DocumentBrowserView::moveFolder));
    connect(m_sidePane, &SidePaneListWidget::folderShortcutItemSelected, this,
            &DocumentBrowserView::folderShortcutItemSelected);
    connect(m_sidePane, &SidePaneListWidget::folderKeyShortcutItemSelected, this,
            &DocumentBrowserView::folderKeyShortcutItemSelected);
    // Group keys and users share their selection slots with the main pane, while folders and
    // folder keys selected here have slots of their own, because other action states apply to
    // them.
    connect(m_sidePane, &SidePaneListWidget::groupKeyItemSelected, this, &DocumentBrowserView::groupKeyItemSelected);
    connect(m_sidePane, &SidePaneListWidget::userItemSelected, this, &DocumentBrowserView::userItemSelected);
    // The open signals of this pane and those of the main pane end in the same slots, so an entry
    // opens in the same way from either side.
    connect(m_sidePane, &SidePaneListWidget::openHomeFolder, this, &DocumentBrowserView::openHomeFolder);
    connect(m_sidePane, &SidePaneListWidget::openHomeGroups, this, &DocumentBrowserView::openHomeGroups);
    connect(m_sidePane, &SidePaneListWidget::openGroupKey, this, &DocumentBrowserView::openGroupKey);
    connect(m_sidePane, &SidePaneListWidget::openFolder, this, &DocumentBrowserView::openFolder);
    connect(m_sidePane, &SidePaneListWidget::openUser, this, &DocumentBrowserView::openUser);
    connect(m_sidePane, &SidePaneListWidget::openFolderKey, this, &DocumentBrowserView::openFolderKey);
}

void DocumentBrowserView::initializeMainPane()
{
    // New, Paste and Search do not work on the main pane's selected item, so they go straight to
    // the view.
    connect(m_actions[NewFolder], &QAction::triggered, this, &DocumentBrowserView::newFolder);
    connect(m_actions[NewDocument], &QAction::triggered, this, &DocumentBrowserView::newDocument);
    connect(m_actions[Paste], &QAction::triggered, this, &DocumentBrowserView::pasteItem);
    connect(m_actions[Search], &QAction::triggered, this, &DocumentBrowserView::folderDocumentSearch);
    // These five work on the selected item of the main pane. The pane is asked first, and its
    // signals connected below bring the record itself to the view.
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
    // Moves come in two forms: with the id of the target folder, and without one. Each form must
    // reach the slot of the same signature, for the operations treat them as separate calls.
    connect(m_mainPane, qOverload<const zarv::data::Folder&, int>(&MainPaneListWidget::moveFolder), this,
            qOverload<const zarv::data::Folder&, int>(&DocumentBrowserView::moveFolder));
    connect(m_mainPane, qOverload<const zarv::data::Folder&>(&MainPaneListWidget::moveFolder), this,
            qOverload<const zarv::data::Folder&>(&DocumentBrowserView::moveFolder));
    connect(m_mainPane, qOverload<const zarv::data::Document&, int>(&MainPaneListWidget::moveDocument), this,
            qOverload<const zarv::data::Document&, int>(&DocumentBrowserView::moveDocument));
    connect(m_mainPane, qOverload<const zarv::data::Document&>(&MainPaneListWidget::moveDocument), this,
            qOverload<const zarv::data::Document&>(&DocumentBrowserView::moveDocument));
    // The selection signals serve only to set the action states; the slots ignore the record that
    // comes along.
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
    // Shortcuts pass from the main pane directly to the side pane, without a slot of the view in
    // between.
    connect(m_mainPane, &MainPaneListWidget::addFolderShortcutItem, m_sidePane,
            &SidePaneListWidget::addFolderShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::addGroupKeyShortcutItem, m_sidePane,
            &SidePaneListWidget::addGroupKeyShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::addUserShortcutItem, m_sidePane, &SidePaneListWidget::addUserShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::addFolderKeyShortcutItem, m_sidePane,
            &SidePaneListWidget::addFolderKeyShortcutItem);
    // Only folder shortcuts are also renamed, redescribed and removed from the main pane; those of
    // group keys, users and folder keys are only added.
    connect(m_mainPane, &MainPaneListWidget::renameFolderShortcutItem, m_sidePane,
            &SidePaneListWidget::renameFolderShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::redescribeFolderShortcutItem, m_sidePane,
            &SidePaneListWidget::redescribeFolderShortcutItem);
    connect(m_mainPane, &MainPaneListWidget::removeFolderShortcutItem, m_sidePane,
            &SidePaneListWidget::removeFolderShortcutItem);
}

void DocumentBrowserView::initializeFileMenu()
{
    m_actions[NewFolder]->setIconVisibleInMenu(true);
    m_actions[NewDocument]->setIconVisibleInMenu(true);
    // While the window is built nothing is selected yet, so the actions start disabled and wait
    // for the first row of action states. Close and About are left enabled.
    m_actions[NewFolder]->setEnabled(false);
    m_actions[NewDocument]->setEnabled(false);
    m_actions[Open]->setEnabled(false);
    // insertSeparator puts the line before the given action, so the menu reads New, line, Open,
    // line, Close.
    m_fileMenu->insertSeparator(m_actions[Open]);
    m_fileMenu->insertSeparator(m_closeAction);
}

void DocumentBrowserView::initializeEditMenu()
{
    for (int index = Copy; index < ActionCount; ++index) {
        m_actions[index]->setEnabled(false);
    }
    // Gives the groups Copy and Paste, Delete, Rename and Redescribe, OpenKeyring, and Search, the
    // same as on the toolbar. A new action falls into the group of the one created before it
    // unless it is listed here.
    for (const BrowserAction before : {Delete, Rename, OpenKeyring, Search}) {
        m_editMenu->insertSeparator(m_actions[before]);
    }
    // The browser puts no actions into these two menus, so they are hidden.
    m_viewMenuAction->setVisible(false);
    m_toolsMenuAction->setVisible(false);
}

void DocumentBrowserView::initializeStandardToolBar()
{
    // The qualified name calls the base class's version; without it the method would call itself
    // without end. The browser's groups are added behind whatever the base put on the bar.
    AbstractViewWindow::initializeStandardToolBar();
    const std::initializer_list<std::initializer_list<BrowserAction>> groups = {
        {NewFolder, NewDocument}, {Copy, Paste}, {Delete}, {Rename, Redescribe}, {OpenKeyring}, {Search}};
    bool first = true;
    for (const auto& group : groups) {
        // A separator goes before every group but the first, so the six groups get five separators
        // and the bar's own part does not start with one.
        if (!first) {
            m_standardToolBar->addSeparator();
        }
        first = false;
        for (const BrowserAction each : group) {
            m_standardToolBar->addAction(m_actions[each]);
        }
    }
}

// Answers from the side pane's selection, whatever is selected in the main pane. The caller may
// use folderId only when the result is true.
bool DocumentBrowserView::currentFolderId(int& folderId) const
{
    return m_sidePane->selectedFolderId(folderId);
}

void DocumentBrowserView::addFolderKeyShortcut(const zarv::data::FolderKey& folderKey)
{
    m_sidePane->addFolderKeyShortcutItem(folderKey);
}

// Acts on clock ticks alone; events of other kinds are dropped here and are not passed to the base
// class.
void DocumentBrowserView::receiveEvent(const common::Evcode majorEvcode,
                                       const common::Evcode minorEvcode,
                                       const std::string& event)
{
    if (majorEvcode == common::ClockTicked) {
        // The key that the browser was opened through first: one that no
        // longer admits it ends the browser, and its session may have been
        // shortened since.
        if (!m_navigation.openedKeyHoldsAtTick()) {
            return;
        }
        m_sessionDuration->timeoutEventHandler(minorEvcode, event);
    }
}

void DocumentBrowserView::noItemSelected()
{
    m_actionStates.apply(NoItemSelectedRow);
}

// Like the other selection slots, this one names a row and leaves the rest to m_actionStates,
// which can ask through the constructor's lambdas whether there is a current folder and whether
// Search may run through the key.
void DocumentBrowserView::folderItemSelected(const zarv::data::Folder&)
{
    m_actionStates.apply(FolderItemSelectedRow);
}

void DocumentBrowserView::documentItemSelected(const zarv::data::Document&)
{
    m_actionStates.apply(DocumentItemSelectedRow);
}

// Group keys, users and document keys share one row, so a change to that row changes the actions
// for all three.
void DocumentBrowserView::groupKeyItemSelected(const zarv::data::GroupKey&)
{
    m_actionStates.apply(KeyOrUserSelectedRow);
}

void DocumentBrowserView::userItemSelected(const zarv::data::User&)
{
    m_actionStates.apply(KeyOrUserSelectedRow);
}

void DocumentBrowserView::documentKeyItemSelected(const zarv::data::DocumentKey&)
{
    m_actionStates.apply(KeyOrUserSelectedRow);
}

// Search follows the key that the browser opened, which it runs through, not
// the key selected.
void DocumentBrowserView::folderKeyItemSelected(const zarv::data::FolderKey&)
{
    m_actionStates.apply(FolderKeyItemSelectedRow);
}

// The selected entry is in the side pane, whereas Copy, Delete, Rename and their like are wired to
// the main pane's item, so a shortcut has a row apart from that of a folder item.
void DocumentBrowserView::folderShortcutItemSelected(const zarv::data::Folder&)
{
    m_actionStates.apply(FolderShortcutSelectedRow);
}

// With such an entry selected, a search takes the way through a key. It can run only if this
// browser has opened a key to the same folder and that key grants Search.
void DocumentBrowserView::folderKeyShortcutItemSelected(const zarv::data::FolderKey&)
{
    m_actionStates.apply(FolderKeyShortcutSelectedRow);
}

void DocumentBrowserView::clipboardChanged(QClipboard::Mode mode)
{
    // The selection and find buffers of the window system leave Paste alone.
    if (mode == QClipboard::Clipboard) {
        // A row of its own, so the slot need not know what is selected at the moment.
        m_actionStates.apply(ClipboardChangedRow);
    }
}

void DocumentBrowserView::reset()
{
    m_navigation.reset();
}

// This slot and the open slots after it pass on to the navigation, whichever pane the request came
// from.
void DocumentBrowserView::openHomeFolder()
{
    m_navigation.openHomeFolder();
}

void DocumentBrowserView::openFolder(const zarv::data::Folder& folder)
{
    m_navigation.openFolder(folder);
}

void DocumentBrowserView::openHomeGroups()
{
    m_navigation.openHomeGroups();
}

void DocumentBrowserView::openGroupKey(const zarv::data::GroupKey& groupKey)
{
    m_navigation.openGroupKey(groupKey);
}

void DocumentBrowserView::openUser(const zarv::data::User& user)
{
    m_navigation.openUser(user);
}

// A search through a key later asks the navigation for the key that this browser opened, and does
// not use the record given here.
void DocumentBrowserView::openFolderKey(const zarv::data::FolderKey& folderKey)
{
    m_navigation.openFolderKey(folderKey);
}

// The search opens the documents that the user chose through m_navigation directly, so a step
// added only to this slot would not apply to them.
void DocumentBrowserView::openDocument(const zarv::data::Document& document)
{
    m_navigation.openDocument(document);
}

// openDocumentKey tells whether to go on, which the search uses to stop a series of openings. Here
// only one key is opened, so the result is not needed.
void DocumentBrowserView::openDocumentKey(const zarv::data::DocumentKey& documentKey)
{
    m_navigation.openDocumentKey(documentKey);
}

void DocumentBrowserView::openFolderKeyring(const zarv::data::Folder& folder)
{
    m_navigation.openFolderKeyring(folder);
}

void DocumentBrowserView::openDocumentKeyring(const zarv::data::Document& document)
{
    m_navigation.openDocumentKeyring(document);
}

// No parent folder is passed along; the operations hold the side pane, given to them in the
// constructor.
void DocumentBrowserView::newFolder()
{
    m_operations.newFolder();
}

void DocumentBrowserView::newDocument()
{
    m_operations.newDocument();
}

// The panes are not touched here. A renamed folder appears in them when the reply arrives, or
// through the constructor's lambda when the server held the name already.
void DocumentBrowserView::renameFolder(const zarv::data::Folder& folder)
{
    m_operations.renameFolder(folder);
}

void DocumentBrowserView::redescribeFolder(const zarv::data::Folder& folder)
{
    m_operations.redescribeFolder(folder);
}

void DocumentBrowserView::renameDocument(const zarv::data::Document& document)
{
    m_operations.renameDocument(document);
}

void DocumentBrowserView::redescribeDocument(const zarv::data::Document& document)
{
    m_operations.redescribeDocument(document);
}

// The operations can take the entry out of the main pane through the removal lambda given in the
// constructor, which needs only the folder's id.
void DocumentBrowserView::deleteFolder(const zarv::data::Folder& folder)
{
    m_operations.deleteFolder(folder);
}

void DocumentBrowserView::deleteDocument(const zarv::data::Document& document)
{
    m_operations.deleteDocument(document);
}

// folderId is the folder to move into, not the one being moved. Both panes can ask for this form,
// by contrast with the one below, which only the main pane uses and which names no target.
void DocumentBrowserView::moveFolder(const zarv::data::Folder& folder, int folderId)
{
    m_operations.moveFolder(folder, folderId);
}

void DocumentBrowserView::moveFolder(const zarv::data::Folder& folder)
{
    m_operations.moveFolder(folder);
}

void DocumentBrowserView::moveDocument(const zarv::data::Document& document, int folderId)
{
    m_operations.moveDocument(document, folderId);
}

void DocumentBrowserView::moveDocument(const zarv::data::Document& document)
{
    m_operations.moveDocument(document);
}

// Only documents have a copy signal from the main pane; there is no such slot for folders.
void DocumentBrowserView::copyDocument(const zarv::data::Document& document)
{
    m_operations.copyDocument(document);
}

// Nothing says here what is pasted or where to; the operations find out both when they are called.
void DocumentBrowserView::pasteItem()
{
    m_operations.pasteItem();
}

// A selected folder key in the side pane makes the search run through the opened key; otherwise it
// runs in the selected home folder or folder, and with none of these it does nothing. The dialog's
// exec runs an event loop of its own, so other slots of this view can be called before run
// returns.
void DocumentBrowserView::folderDocumentSearch()
{
    m_search.run();
}
