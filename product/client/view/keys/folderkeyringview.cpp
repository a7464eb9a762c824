/*
 * Builds the window for one folder's keyring and links key changes to the tree pane that displays
 * them. Callbacks given to the row helper emit the view's add, update, revert and delete signals,
 * and the pane's slots receive them; keys listed by a caller travel over the same add signal.
 * Granting new keys is left to the row helper.
 */
#include "product/client/view/keys/folderkeyringview.h"

#include "product/client/view/keys/keyringpanes.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

const char* const FolderKeyringContext = "FolderKeyringView";

const AbstractViewWindow::ActionTexts FolderNewTexts = {"New", ":icons/32x32/add.png", "NewStatusTip", "NewToolTip"};

}  // namespace

// `m_rows` is handed the pane by reference, so the class must go on declaring `m_pane` ahead of
// it.
FolderKeyringView::FolderKeyringView(int folderId, const QString& name, QWidget* parent)
    : KeyringView(folderId, name, parent)
    , m_pane(new FolderKeyringPaneTreeWidget(this))
    , m_newAction(createAction(m_fileMenu, FolderKeyringContext, FolderNewTexts))
    , m_rows(*this,
             *m_pane,
             {[this](const zarv::data::FolderKey& key) { emit addFolderKey(key); },
              [this](const zarv::data::FolderKey& key) { emit updateFolderKey(key); },
              [this](const zarv::data::FolderKey& loadedKey) { emit revertFolderKey(loadedKey); },
              [this](int holderId) { emit deleteFolderKey(holderId); }})
{
    connect(m_newAction, &QAction::triggered, this, &FolderKeyringView::newKey);

    m_rows.addRows(m_replyTable);
    initializeWindow(QStringLiteral("%1 Folder Keyring").arg(name), m_pane, m_rows);
    initializeFileMenu();
    // New is taken out before the first action is looked up, so that it can't be chosen as its own
    // anchor.
    m_fileMenu->removeAction(m_newAction);
    // Before the separator that leads Revert.
    m_fileMenu->insertAction(m_fileMenu->actions().value(0), m_newAction);
    initializeEditMenu();
    initializeViewMenu();
    initializeToolsMenu();
    initializeStandardToolBar();
    // Both insertions use the action that was first beforehand, so New ends up leading the toolbar
    // with a separator behind it.
    QAction* first = m_standardToolBar->actions().value(0);
    m_standardToolBar->insertAction(first, m_newAction);
    m_standardToolBar->insertSeparator(first);

    connect(this, &FolderKeyringView::addFolderKey, m_pane, &FolderKeyringPaneTreeWidget::addFolderKey);
    connect(this, &FolderKeyringView::updateFolderKey, m_pane, &FolderKeyringPaneTreeWidget::updateFolderKey);
    connect(this, &FolderKeyringView::revertFolderKey, m_pane, &FolderKeyringPaneTreeWidget::revertFolderKey);
    connect(this, &FolderKeyringView::deleteFolderKey, m_pane, &FolderKeyringPaneTreeWidget::deleteFolderKey);
    connect(m_viewPermissionsAction, &QAction::toggled, m_pane, &KeyringPaneTreeWidget::viewPermissionsToggled);
    connect(m_viewDaysAction, &QAction::toggled, m_pane, &KeyringPaneTreeWidget::viewDaysToggled);
    connect(m_viewMonthsAction, &QAction::toggled, m_pane, &KeyringPaneTreeWidget::viewMonthsToggled);
}

FolderKeyringView::~FolderKeyringView() = default;

// Each key becomes one add signal, emitted in list order, so the constructor's connections must
// already exist.
void FolderKeyringView::listKeys(const google::protobuf::RepeatedPtrField<zarv::data::FolderKey>& keys)
{
    for (const zarv::data::FolderKey& key : keys) {
        emit addFolderKey(key);
    }
}

void FolderKeyringView::newKey()
{
    m_rows.grantKeys();
}
