/*
 * Builds the window for one document's keyring and turns changes to its keys into signals that the
 * tree pane acts on. The row helper reports a key added, updated, reverted or deleted through
 * callbacks, each of which emits a signal of the view, and the constructor connects those signals
 * to the pane. Listing keys from outside takes the same add signal. Binding a key to a revision
 * asks the wizard first, then sends the edited key as part of a change batch.
 */
#include "product/client/view/keys/documentkeyringview.h"

#include "library/core/proxy/documentkeyreader.h"
#include "library/database/lib/dbtimestamp.h"
#include "product/client/view/keys/keyringpanes.h"
#include "product/client/view/keys/wizards/keywizards.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

const char* const DocumentKeyringContext = "DocumentKeyringView";

const AbstractViewWindow::ActionTexts NewTexts = {"New", ":icons/32x32/add.png", "NewStatusTip", "NewToolTip"};
const AbstractViewWindow::ActionTexts SetRevisionTexts = {"SetRevision", ":icons/32x32/revision.png",
                                                          "SetRevisionStatusTip", "SetRevisionToolTip"};

}  // namespace

// The row helper takes the pane by reference while it is being initialized, so `m_pane` must stay
// declared before `m_rows` in the class. Its callbacks capture `this` and reach the pane only
// through the connections made at the end of the body.
DocumentKeyringView::DocumentKeyringView(int documentId, const QString& name, QWidget* parent)
    : KeyringView(documentId, name, parent)
    , m_pane(new DocumentKeyringPaneTreeWidget(this))
    , m_newAction(createAction(m_fileMenu, DocumentKeyringContext, NewTexts))
    , m_setRevisionAction(createAction(m_editMenu, DocumentKeyringContext, SetRevisionTexts))
    , m_rows(*this,
             *m_pane,
             {[this](const zarv::data::DocumentKey& key) { emit addDocumentKey(key); },
              [this](const zarv::data::DocumentKey& key) { emit updateDocumentKey(key); },
              [this](const zarv::data::DocumentKey& loadedKey) { emit revertDocumentKey(loadedKey); },
              [this](int holderId) { emit deleteDocumentKey(holderId); }})
{
    connect(m_newAction, &QAction::triggered, this, &DocumentKeyringView::newKey);
    connect(m_setRevisionAction, &QAction::triggered, this, &DocumentKeyringView::setRevision);

    m_rows.addRows(m_replyTable);
    initializeWindow(QStringLiteral("%1 Document Keyring").arg(name), m_pane, m_rows);
    initializeFileMenu();
    // Removing New first matters: were it still in the menu, `actions().value(0)` could return New
    // itself as the anchor. With an empty menu the anchor is null and Qt appends the action.
    m_fileMenu->removeAction(m_newAction);
    // Before the separator that leads Revert.
    m_fileMenu->insertAction(m_fileMenu->actions().value(0), m_newAction);
    initializeEditMenu();
    m_editMenu->removeAction(m_setRevisionAction);
    m_editMenu->insertAction(m_setActiveHoursAction, m_setRevisionAction);
    initializeViewMenu();
    initializeToolsMenu();
    initializeStandardToolBar();
    m_standardToolBar->insertAction(m_setActiveHoursAction, m_setRevisionAction);
    // The old first action is looked up before anything is inserted and then serves as anchor
    // twice, which gives the order New, separator, old first action.
    QAction* first = m_standardToolBar->actions().value(0);
    m_standardToolBar->insertAction(first, m_newAction);
    m_standardToolBar->insertSeparator(first);

    connect(this, &DocumentKeyringView::addDocumentKey, m_pane, &DocumentKeyringPaneTreeWidget::addDocumentKey);
    connect(this, &DocumentKeyringView::updateDocumentKey, m_pane, &DocumentKeyringPaneTreeWidget::updateDocumentKey);
    connect(this, &DocumentKeyringView::revertDocumentKey, m_pane, &DocumentKeyringPaneTreeWidget::revertDocumentKey);
    connect(this, &DocumentKeyringView::deleteDocumentKey, m_pane, &DocumentKeyringPaneTreeWidget::deleteDocumentKey);
    connect(m_viewPermissionsAction, &QAction::toggled, m_pane, &KeyringPaneTreeWidget::viewPermissionsToggled);
    connect(m_viewDaysAction, &QAction::toggled, m_pane, &KeyringPaneTreeWidget::viewDaysToggled);
    connect(m_viewMonthsAction, &QAction::toggled, m_pane, &KeyringPaneTreeWidget::viewMonthsToggled);
}

DocumentKeyringView::~DocumentKeyringView() = default;

// Works through the add signal, so it has an effect only once the constructor has connected the
// pane. An empty list emits nothing.
void DocumentKeyringView::listKeys(const google::protobuf::RepeatedPtrField<zarv::data::DocumentKey>& keys)
{
    for (const zarv::data::DocumentKey& key : keys) {
        emit addDocumentKey(key);
    }
}

void DocumentKeyringView::newKey()
{
    m_rows.grantKeys();
}

void DocumentKeyringView::setRevision()
{
    // With no current key row there is nothing to bind, so the wizard isn't opened.
    QTreeWidgetItem* keyRow = currentKeyRow();
    if (!keyRow) {
        return;
    }
    // This copy only supplies the names and the document id for the wizard; the revision is set
    // later, on the key that `sendKey` hands to the lambda.
    zarv::data::DocumentKey key = GetDocumentKey(keyRow);
    const DocumentKeyReader reader(key);
    const std::optional<RevisionChoice> choice = KeyWizards::current().setRevision(
        QString::fromStdString(reader.documentName()), DocumentKeyringSide::holderName(key), reader.documentId(), this);
    if (!choice) {
        return;
    }
    // The maximum timestamp stands for the current revision and is kept unless a previous one was
    // chosen. With `currentRevision` true, `revisionSysStart` is never read; with it false and an
    // empty start, the method returns and sends nothing.
    std::string revision = DbTimestamp::m_MaxTimestamp;
    if (!choice->currentRevision) {
        // A previous revision that was never chosen binds the key to nothing.
        const DbTimestamp start(choice->revisionSysStart.toStdString());
        if (choice->revisionSysStart.isEmpty() || !start.isValid()) {
            return;
        }
        revision = choice->revisionSysStart.toStdString();
    }
    // Both lambdas refer to locals of this method, `revision` among them, so they must have run by
    // the time it returns.
    sendChanges([&](ChangeBatch& batch) {
        m_rows.sendKey(
            keyRow,
            [&revision](zarv::data::DocumentKey& chosen) { chosen.set_document_key_document_revision(revision); },
            batch);
    });
}
