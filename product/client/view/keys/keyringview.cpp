#include "product/client/view/keys/keyringview.h"

#include "library/gui/framework/changebatch.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/standingstatusmessage.h"
#include "product/client/view/keys/keyringpanes.h"
#include "product/client/view/keys/wizards/keyrulestorage.h"
#include "product/client/view/keys/wizards/keywizards.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeWidget>

namespace {

const char* const KeyringContext = "KeyringView";

// Revert's status tip and the hours of Set Active Hours are the keyring's own
// words; every other text is shared.
const AbstractViewWindow::ActionTexts RevertTexts = {"Revert", nullptr, "RevertStatusTip", nullptr};
const AbstractViewWindow::ActionTexts RevertAllTexts = {"RevertAll", nullptr, "RevertAllStatusTip", nullptr};
const AbstractViewWindow::ActionTexts KeyringSaveTexts = {"Save", ":icons/32x32/save.png", "SaveStatusTip",
                                                          "SaveToolTip"};
const AbstractViewWindow::ActionTexts KeyringSaveAllTexts = {"SaveAll", ":icons/32x32/save-all.png", "SaveAllStatusTip",
                                                             "SaveAllToolTip"};
const AbstractViewWindow::ActionTexts KeyringCloseTexts = {"Close", nullptr, "CloseStatusTip", nullptr};
const AbstractViewWindow::ActionTexts SetActiveHoursTexts = {"SetActiveHours", ":icons/32x32/active-hours.png",
                                                             "SetActiveHoursStatusTip", "SetActiveHoursToolTip"};
const AbstractViewWindow::ActionTexts SetSessionDurationTexts = {
    "SetSessionDuration", ":icons/32x32/session-duration.png", "SetSessionDurationStatusTip",
    "SetSessionDurationToolTip"};
const AbstractViewWindow::ActionTexts SetExpirationDateTexts = {
    "SetExpirationDate", ":icons/32x32/expiration-date.png", "SetExpirationDateStatusTip", "SetExpirationDateToolTip"};
const AbstractViewWindow::ActionTexts SetPasscodeTexts = {"SetPasscode", ":icons/32x32/passcode.png",
                                                          "SetPasscodeStatusTip", "SetPasscodeToolTip"};
const AbstractViewWindow::ActionTexts DeleteTexts = {"Delete", ":icons/32x32/item-delete.png", "DeleteStatusTip",
                                                     "DeleteToolTip"};
const AbstractViewWindow::ActionTexts ViewMonthsTexts = {"ViewMonths", ":icons/32x32/active-months.png",
                                                         "ViewMonthsStatusTip", "ViewMonthsToolTip"};
const AbstractViewWindow::ActionTexts ViewDaysTexts = {"ViewDays", ":icons/32x32/active-days.png", "ViewDaysStatusTip",
                                                       "ViewDaysToolTip"};
const AbstractViewWindow::ActionTexts ViewPermissionsTexts = {"ViewPermissions", ":icons/32x32/key-permissions.png",
                                                              "ViewPermissionsStatusTip", "ViewPermissionsToolTip"};
const AbstractViewWindow::ActionTexts KeyringAboutTexts = {"AboutZARV", nullptr, nullptr, nullptr};

QString KeyringTr(const char* id)
{
    return QCoreApplication::translate(KeyringContext, id);
}

// What the status bar says of a key that the server did not grant, save or
// delete, and of one whose reply never came.
struct KeyNotDoneTexts
{
    common::Opcode majorOpcode;
    const char* refused;
    const char* unconfirmed;
};

const KeyNotDoneTexts NotDoneTexts[] = {
    {common::InsertDocumentKey, "KeyNotGranted", "KeyMayNotBeGranted"},
    {common::InsertFolderKey, "KeyNotGranted", "KeyMayNotBeGranted"},
    {common::UpdateDocumentKey, "KeyNotSaved", "KeyMayNotBeSaved"},
    {common::UpdateFolderKey, "KeyNotSaved", "KeyMayNotBeSaved"},
    {common::DeleteDocumentKey, "KeyNotDeleted", "KeyMayNotBeDeleted"},
    {common::DeleteFolderKey, "KeyNotDeleted", "KeyMayNotBeDeleted"},
};

// The rules of the row's key as they stand, in either keyring.
zarv::data::SecurityDescriptor RulesOf(const QTreeWidgetItem* keyRow)
{
    const QVariant key = keyRow->data(0, recorditems::KeyringKeyRole);
    if (key.metaType() == QMetaType::fromType<zarv::data::DocumentKey>()) {
        return key.value<zarv::data::DocumentKey>().document_key_security_descriptor();
    }
    if (key.metaType() == QMetaType::fromType<zarv::data::FolderKey>()) {
        return key.value<zarv::data::FolderKey>().folder_key_security_descriptor();
    }
    return zarv::data::SecurityDescriptor();
}

}  // namespace

KeyringView::KeyringView(QWidget* parent)
    : AbstractViewWindow(parent)
    , m_revertAction(createAction(m_fileMenu, KeyringContext, RevertTexts))
    , m_revertAllAction(createAction(m_fileMenu, "Linguist", RevertAllTexts))
    , m_saveAction(createAction(m_fileMenu, "Linguist", KeyringSaveTexts))
    , m_saveAllAction(createAction(m_fileMenu, "Linguist", KeyringSaveAllTexts))
    , m_closeAction(createAction(m_fileMenu, "Linguist", KeyringCloseTexts))
    , m_setActiveHoursAction(createAction(m_editMenu, KeyringContext, SetActiveHoursTexts))
    , m_setSessionDurationAction(createAction(m_editMenu, "Linguist", SetSessionDurationTexts))
    , m_setExpirationDateAction(createAction(m_editMenu, "Linguist", SetExpirationDateTexts))
    , m_setPasscodeAction(createAction(m_editMenu, "Linguist", SetPasscodeTexts))
    , m_deleteAction(createAction(m_editMenu, "Linguist", DeleteTexts))
    , m_viewMonthsAction(createAction(m_viewMenu, "Linguist", ViewMonthsTexts))
    , m_viewDaysAction(createAction(m_viewMenu, "Linguist", ViewDaysTexts))
    , m_viewPermissionsAction(createAction(m_viewMenu, "Linguist", ViewPermissionsTexts))
    , m_aboutAction(createAction(m_helpMenu, "Linguist", KeyringAboutTexts))
    , m_status(new StandingStatusMessage(this))
{
    connect(m_revertAction, &QAction::triggered, this, qOverload<>(&KeyringView::revertKey));
    connect(m_revertAllAction, &QAction::triggered, this, &KeyringView::revertAllKeys);
    connect(m_saveAction, &QAction::triggered, this, qOverload<>(&KeyringView::saveKey));
    connect(m_saveAllAction, &QAction::triggered, this, &KeyringView::saveAllKeys);
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    connect(m_setActiveHoursAction, &QAction::triggered, this, &KeyringView::setActiveHours);
    connect(m_setSessionDurationAction, &QAction::triggered, this, &KeyringView::setSessionDuration);
    connect(m_setExpirationDateAction, &QAction::triggered, this, &KeyringView::setExpirationDate);
    connect(m_setPasscodeAction, &QAction::triggered, this, &KeyringView::setPasscode);
    connect(m_deleteAction, &QAction::triggered, this, qOverload<>(&KeyringView::deleteKey));
    connect(m_aboutAction, &QAction::triggered, this, &KeyringView::helpAbout);
}

KeyringView::~KeyringView() = default;

void KeyringView::initializeWindow(const QString& caption, QTreeWidget* pane)
{
    setSessionCaption(caption);
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/item-keyring.png")));
    setCentralWidget(pane);
    restoreGeometrySettings();
}

void KeyringView::initializeFileMenu()
{
    m_fileMenu->insertSeparator(m_revertAction);
    m_fileMenu->insertSeparator(m_saveAction);
    m_fileMenu->insertSeparator(m_closeAction);
}

void KeyringView::initializeEditMenu()
{
    m_editMenu->insertSeparator(m_deleteAction);
}

void KeyringView::initializeViewMenu()
{
    for (QAction* action : {m_viewMonthsAction, m_viewDaysAction, m_viewPermissionsAction}) {
        action->setCheckable(true);
        action->setChecked(false);
    }
    m_viewMenu->insertSeparator(m_viewPermissionsAction);
}

void KeyringView::initializeToolsMenu()
{
    m_toolsMenuAction->setVisible(false);
}

void KeyringView::initializeStandardToolBar()
{
    AbstractViewWindow::initializeStandardToolBar();
    m_standardToolBar->addAction(m_saveAction);
    m_standardToolBar->addAction(m_saveAllAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_setActiveHoursAction);
    m_standardToolBar->addAction(m_setSessionDurationAction);
    m_standardToolBar->addAction(m_setExpirationDateAction);
    m_standardToolBar->addAction(m_setPasscodeAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_deleteAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_viewMonthsAction);
    m_standardToolBar->addAction(m_viewDaysAction);
    m_standardToolBar->addAction(m_viewPermissionsAction);
}

bool KeyringView::isModified() const
{
    QTreeWidget* pane = keyPane();
    for (int i = 0; i < pane->topLevelItemCount(); ++i) {
        if (isRowModified(pane->topLevelItem(i))) {
            return true;
        }
    }
    return false;
}

QTreeWidgetItem* KeyringView::currentKeyRow() const
{
    QTreeWidgetItem* item = keyPane()->currentItem();
    while (item && item->parent()) {
        item = item->parent();
    }
    return item;
}

void KeyringView::revertKey()
{
    if (QTreeWidgetItem* keyRow = currentKeyRow()) {
        revertRow(keyRow);
    }
}

void KeyringView::revertAllKeys()
{
    QTreeWidget* pane = keyPane();
    for (int i = 0; i < pane->topLevelItemCount(); ++i) {
        revertRow(pane->topLevelItem(i));
    }
}

void KeyringView::saveKey()
{
    if (QTreeWidgetItem* keyRow = currentKeyRow()) {
        ChangeBatch batch(*this, NotDone::OnStatusBar);
        saveRow(keyRow, batch);
        tellOutcome(batch);
    }
}

void KeyringView::saveAllKeys()
{
    // One deadline for every row: once the server has fallen silent, the rows
    // after are not sent, and every row not saved is named once.
    ChangeBatch batch(*this, NotDone::OnStatusBar);
    // A reply may add or remove rows: the count is read afresh every step.
    QTreeWidget* pane = keyPane();
    for (int i = 0; i < pane->topLevelItemCount(); ++i) {
        saveRow(pane->topLevelItem(i), batch);
    }
    tellOutcome(batch);
}

void KeyringView::deleteKey()
{
    if (QTreeWidgetItem* keyRow = currentKeyRow()) {
        deleteRow(keyRow);
    }
}

void KeyringView::setActiveHours()
{
    QTreeWidgetItem* keyRow = currentKeyRow();
    if (!keyRow) {
        return;
    }
    const std::optional<ActiveHoursChoice> choice =
        KeyWizards::current().setActiveHours(keyringName(), holderName(keyRow), this);
    if (!choice) {
        return;
    }
    if (!choice->restrictedHours) {
        changeRules(keyRow, [](zarv::data::SecurityDescriptor& rules) {
            rules.set_active_from("00:00:00");
            rules.set_active_to("00:00:00");
            rules.set_active_region("");
        });
        return;
    }
    if (!choice->activeFrom.isValid() || !choice->activeTo.isValid() || choice->activeRegion.isEmpty()) {
        return;
    }
    if (choice->activeFrom >= choice->activeTo) {
        m_status->show(KeyringTr("ActiveHoursEndNotAfterStart"));
        return;
    }
    const std::string from = keyrules::StoredTimeOfDay(choice->activeFrom);
    const std::string to = keyrules::StoredTimeOfDay(choice->activeTo);
    const std::string region = choice->activeRegion.toStdString();
    changeRules(keyRow, [&](zarv::data::SecurityDescriptor& rules) {
        rules.set_active_from(from);
        rules.set_active_to(to);
        rules.set_active_region(region);
    });
}

void KeyringView::setSessionDuration()
{
    QTreeWidgetItem* keyRow = currentKeyRow();
    if (!keyRow) {
        return;
    }
    const std::optional<SessionDurationChoice> choice =
        KeyWizards::current().setSessionDuration(keyringName(), holderName(keyRow), RulesOf(keyRow), this);
    if (!choice) {
        return;
    }
    const int count = choice->durationSpinBox;
    int seconds = 0;
    if (choice->restrictedDuration && count > 0) {
        seconds = count * (choice->durationComboBox != 0 ? 3600 : 60);
    }
    changeRules(keyRow, [seconds](zarv::data::SecurityDescriptor& rules) { rules.set_session_duration(seconds); });
}

void KeyringView::setExpirationDate()
{
    QTreeWidgetItem* keyRow = currentKeyRow();
    if (!keyRow) {
        return;
    }
    const std::optional<ExpirationDateChoice> choice =
        KeyWizards::current().setExpirationDate(keyringName(), holderName(keyRow), this);
    if (!choice || !choice->expirationDate.isValid()) {
        return;
    }
    const std::string stored = keyrules::StoredExpirationDate(choice->expirationDate);
    if (stored.empty()) {
        return;
    }
    changeRules(keyRow, [&stored](zarv::data::SecurityDescriptor& rules) { rules.set_expiration_date(stored); });
}

void KeyringView::setPasscode()
{
    QTreeWidgetItem* keyRow = currentKeyRow();
    if (!keyRow) {
        return;
    }
    const std::optional<PasscodeChoice> choice =
        KeyWizards::current().setPasscode(keyringName(), holderName(keyRow), RulesOf(keyRow), this);
    if (!choice || (!choice->noPasscode && !choice->passcodeIsValid)) {
        return;
    }
    const std::string password = choice->noPasscode ? std::string() : choice->passcode.toStdString();
    changeRules(keyRow, [&password](zarv::data::SecurityDescriptor& rules) { rules.set_password(password); });
}

bool KeyringView::saveRow(QTreeWidgetItem* keyRow, ChangeBatch& batch)
{
    return !isRowChanged(keyRow) || sendRow(keyRow, batch);
}

void KeyringView::storeAndSave(QTreeWidgetItem* keyRow, const QVariant& editedKey)
{
    const QVariant before = keyRow->data(0, recorditems::KeyringKeyRole);
    keyRow->setData(0, recorditems::KeyringKeyRole, editedKey);
    ChangeBatch batch(*this, NotDone::OnStatusBar);
    if (!sendRow(keyRow, batch)) {
        keyRow->setData(0, recorditems::KeyringKeyRole, before);
    }
    tellOutcome(batch);
}

ChangeNotDone KeyringView::keyNotDone(const common::Opcode majorOpcode, const QString& holder)
{
    const KeyNotDoneTexts* texts = &NotDoneTexts[2];
    for (const KeyNotDoneTexts& each : NotDoneTexts) {
        if (each.majorOpcode == majorOpcode) {
            texts = &each;
        }
    }
    return ChangeNotDone{KeyringTr(texts->refused).arg(holder), KeyringTr(texts->unconfirmed).arg(holder)};
}

QString KeyringView::keyDeletedMeanwhile()
{
    return KeyringTr("KeyDeletedMeanwhile");
}

void KeyringView::tellOutcome(ChangeBatch& batch)
{
    if (batch.allDone()) {
        m_status->show(QString());
        return;
    }
    batch.tell();
}

void KeyringView::end()
{
    m_closeQuestion.end();
}

void KeyringView::closeEvent(QCloseEvent* event)
{
    const QString question =
        QStringLiteral("%1%2").arg(Linguist::tr("DoYouWantToSaveYourChanges"), Linguist::tr("QuestionMark"));
    event->setAccepted(m_closeQuestion.mayClose(isModified(), question, [this]() {
        saveAllKeys();
        return !isModified();
    }));
}
