/*
 * Runs the windows that list the user's keys. The base class builds the menus and the tool bar and
 * relays the View actions to the tree through its own signals. A refresh empties the tree and
 * calls the derived fill, which waits for the server's reply and emits one signal per key; the
 * tree's slot turns each into a row. Opening goes the other way: the record is read back from the
 * current row and given to an opener. A derived constructor must connect its add signal before it
 * calls refresh, or the first list would reach no tree.
 */
#include "product/client/view/keys/keylistviews.h"

#include "library/core/lib/registry.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/standingstatusmessage.h"
#include "library/gui/keys/keyopeners.h"
#include "product/client/view/keys/keylisttrees.h"

#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

AbstractViewWindow::ActionTexts ListRefreshTexts = {"Refresh", ":icons/32x32/refresh.png", "RefreshStatusTip",
                                                    "RefreshToolTip"};
AbstractViewWindow::ActionTexts ListViewMonthsTexts = {"ViewMonths", ":icons/32x32/active-months.png",
                                                       "ViewMonthsStatusTip", "ViewMonthsToolTip"};
AbstractViewWindow::ActionTexts ListViewDaysTexts = {"ViewDays", ":icons/32x32/active-days.png", "ViewDaysStatusTip",
                                                     "ViewDaysToolTip"};
AbstractViewWindow::ActionTexts ListViewPermissionsTexts = {"ViewPermissions", ":icons/32x32/key-permissions.png",
                                                            "ViewPermissionsStatusTip", "ViewPermissionsToolTip"};
// Has a text but no icon or tips, and is created under the "Linguist" context instead of the
// window's own.
AbstractViewWindow::ActionTexts ListAboutTexts = {"AboutZARV", nullptr, nullptr, nullptr};

const AbstractViewWindow::ActionTexts OpenDocumentTexts = {"OpenDocument", ":icons/32x32/document-browser.png",
                                                           "OpenDocumentStatusTip", "OpenDocumentToolTip"};
const AbstractViewWindow::ActionTexts OpenFolderTexts = {"OpenFolder", ":icons/32x32/folder.png", "OpenFolderStatusTip",
                                                         "OpenFolderToolTip"};

}  // namespace

// Leaves the list empty on purpose: refresh calls fill, which is pure virtual at this stage of
// construction. Each derived constructor therefore calls refresh itself, as its last step.
KeyListView::KeyListView(QWidget* parent,
                         const char* context,
                         const ActionTexts& openTexts,
                         const char* titleId,
                         const char* icon,
                         KeyListPaneTreeWidget* tree)
    : AbstractViewWindow(parent)
    , m_openAction(createAction(m_fileMenu, context, openTexts))
    , m_refreshAction(createAction(m_viewMenu, context, ListRefreshTexts))
    , m_viewMonthsAction(createAction(m_viewMenu, context, ListViewMonthsTexts))
    , m_viewDaysAction(createAction(m_viewMenu, context, ListViewDaysTexts))
    , m_viewPermissionsAction(createAction(m_viewMenu, context, ListViewPermissionsTexts))
    , m_helpAboutAction(createAction(m_helpMenu, "Linguist", ListAboutTexts))
    , m_tree(tree)
{
    // The window's failure lines stand through a hover over a menu.
    new StandingStatusMessage(this);
    connect(m_refreshAction, &QAction::triggered, this, &KeyListView::refresh);
    // The View actions are tied by triggered, which passes on the new check state and fires when
    // the user picks the action, not when code calls setChecked. The refresh method relies on that
    // difference.
    connect(m_viewMonthsAction, &QAction::triggered, this, &KeyListView::viewMonthsToggled);
    connect(m_viewDaysAction, &QAction::triggered, this, &KeyListView::viewDaysToggled);
    connect(m_viewPermissionsAction, &QAction::triggered, this, &KeyListView::viewPermissionsToggled);
    connect(m_helpAboutAction, &QAction::triggered, this, &KeyListView::helpAbout);

    restoreGeometrySettings();
    setSessionCaption(QCoreApplication::translate(context, titleId));
    setWindowIcon(QIcon(QString::fromLatin1(icon)));
    // The window takes ownership of the tree, which was made without a parent. The derived
    // constructors also count on this call, since they fetch the tree back through centralWidget.
    setCentralWidget(m_tree);

    m_editMenuAction->setVisible(false);
    // insertSeparator puts its line before the given action, so this one stands above the months
    // and the later one above the permissions.
    m_viewMenu->insertSeparator(m_viewMonthsAction);
    for (QAction* action : {m_viewMonthsAction, m_viewDaysAction, m_viewPermissionsAction}) {
        // Without this, triggered would carry false on every click and the groups could never be
        // asked to open.
        action->setCheckable(true);
    }
    m_viewMenu->insertSeparator(m_viewPermissionsAction);
    m_toolsMenuAction->setVisible(false);

    initializeStandardToolBar();
    m_standardToolBar->addAction(m_openAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_refreshAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_viewMonthsAction);
    m_standardToolBar->addAction(m_viewDaysAction);
    m_standardToolBar->addAction(m_viewPermissionsAction);

    connect(this, &KeyListView::resizeColumnsToContents, m_tree, &KeyListPaneTreeWidget::resizeColumnsToContents);
    // Second half of the relay: the check state that came from the action reaches the tree
    // unchanged.
    connect(this, &KeyListView::viewPermissionsToggled, m_tree, &KeyListPaneTreeWidget::viewPermissionsToggled);
    connect(this, &KeyListView::viewDaysToggled, m_tree, &KeyListPaneTreeWidget::viewDaysToggled);
    connect(this, &KeyListView::viewMonthsToggled, m_tree, &KeyListPaneTreeWidget::viewMonthsToggled);
}

KeyListView::~KeyListView() = default;

void KeyListView::refresh()
{
    // Unchecked from here, the actions ask the tree for nothing: the new rows
    // start closed anyway.
    for (QAction* action : {m_viewMonthsAction, m_viewDaysAction, m_viewPermissionsAction}) {
        // Emits toggled but not triggered, so no View signal leaves the window.
        action->setChecked(false);
    }
    // Deletes the rows with their records before the server is asked, so a failed read leaves an
    // empty list and not an outdated one.
    m_tree->clear();
    // The tree makes its rows read-only as it adds them.
    m_tree->setUpdatesEnabled(false);
    // The add signals are direct calls within one thread, so every row is in the tree when fill
    // returns and painting can resume after it.
    const QString failure = fill(LoggedOnUser().user_id());
    m_tree->setUpdatesEnabled(true);
    // Rows and a failure can come together: the rows that were read stay, and the line tells of
    // the failure.
    if (failure.isEmpty()) {
        outcomeAccepted();
    } else {
        showFailureLine(QString(), failure);
    }
}

// Climbs from a box or group to its key row, as currentKey does, so that never just a part of a
// key is removed. Deleting the item also takes it out of the tree along with its groups; with no
// current item the delete does nothing.
void KeyListView::dropCurrentKey()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    while (item && item->parent()) {
        item = item->parent();
    }
    delete item;
}

// The current item may lie below the key row: from a day's box the loop climbs to the Days group
// and then to the key row, which alone holds the record. Callers must test the result with
// isValid, because without a current item it is an empty variant.
QVariant KeyListView::currentKey() const
{
    QTreeWidgetItem* item = m_tree->currentItem();
    while (item && item->parent()) {
        item = item->parent();
    }
    return item ? item->data(0, recorditems::KeyListRecordRole) : QVariant();
}

// The cast holds because the base constructor, which has finished by the time this member is set,
// made the tree passed to it the central widget.
DocumentKeysView::DocumentKeysView(QWidget* parent)
    : KeyListView(parent,
                  "DocumentKeysView",
                  OpenDocumentTexts,
                  "DocumentKeysViewTitle",
                  ":icons/32x32/document-keys.png",
                  new DocumentKeysPaneTreeWidget(nullptr))
    , m_documentKeysPaneTreeWidget(static_cast<DocumentKeysPaneTreeWidget*>(centralWidget()))
{
    connect(m_openAction, &QAction::triggered, this, &DocumentKeysView::openDocument);
    JudgeKeyOpenings(m_replyTable);
    connect(this, &DocumentKeysView::addDocumentKey, m_documentKeysPaneTreeWidget,
            &DocumentKeysPaneTreeWidget::addDocumentKey);
    // Comes after the connection above, and from this constructor the virtual call reaches this
    // class's own fill.
    refresh();
}

DocumentKeysView::~DocumentKeysView() = default;

QString DocumentKeysView::fill(int userId)
{
    zarv::data::SelectDocumentKeyRequest request;
    request.set_document_key_user_id(userId);
    // The list shows whatever a readable reply holds; a reply that never
    // came, or one the server refused, is told on the status bar.
    const auto reply = ServerCall(common::SelectDocumentKey, common::OpenDocumentKeysView)
                           .read<zarv::data::SelectDocumentKeyReply>(request);
    if (reply) {
        for (const zarv::data::DocumentKey& key : reply->document_key()) {
            emit addDocumentKey(key);
        }
    }
    // Returned whether or not rows were added; an empty text makes refresh accept the outcome.
    return reply.failureText();
}

void DocumentKeysView::openDocument()
{
    const QVariant key = currentKey();
    if (key.isValid()) {
        // A copy, so nothing here points into the row while the opener runs.
        const zarv::data::DocumentKey documentKey = key.value<zarv::data::DocumentKey>();
        bool keyGone = false;
        DocumentKeyOpener(documentKey).open(this, nullptr, &keyGone);
        // Only this one row is removed; the list is not read again.
        if (keyGone) {
            dropCurrentKey();
        }
    }
}

FolderKeysView::FolderKeysView(QWidget* parent)
    : KeyListView(parent,
                  "FolderKeysView",
                  OpenFolderTexts,
                  "FolderKeysViewTitle",
                  ":icons/32x32/folder-keys.png",
                  new FolderKeysPaneTreeWidget(nullptr))
    , m_folderKeysPaneTreeWidget(static_cast<FolderKeysPaneTreeWidget*>(centralWidget()))
{
    connect(m_openAction, &QAction::triggered, this, &FolderKeysView::openFolder);
    connect(this, &FolderKeysView::addFolderKey, m_folderKeysPaneTreeWidget, &FolderKeysPaneTreeWidget::addFolderKey);
    // Last for the same reason as in DocumentKeysView: the add signal must already be connected.
    refresh();
}

FolderKeysView::~FolderKeysView() = default;

// Follows the same path as the document list: keys in a readable reply are added even when a
// failure text is returned with them.
QString FolderKeysView::fill(int userId)
{
    zarv::data::SelectFolderKeyRequest request;
    request.set_folder_key_user_id(userId);
    const auto reply =
        ServerCall(common::SelectFolderKey, common::OpenFolderKeysView).read<zarv::data::SelectFolderKeyReply>(request);
    if (reply) {
        for (const zarv::data::FolderKey& key : reply->folder_key()) {
            emit addFolderKey(key);
        }
    }
    return reply.failureText();
}

// Unlike openDocument, this asks for no word on whether the key is gone, so the row stays until
// the next refresh.
void FolderKeysView::openFolder()
{
    const QVariant key = currentKey();
    if (key.isValid()) {
        const zarv::data::FolderKey folderKey = key.value<zarv::data::FolderKey>();
        FolderKeyOpener(folderKey).openInNewBrowser(this);
    }
}
