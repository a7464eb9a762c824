/*
 * Runs the commands of a keyring window over a pane whose top-level items are the keys. A Set slot
 * finds the key row, asks a wizard, and turns the answer into a function that edits the rules;
 * changeRules passes it to the rows object inside a batch, and sendChanges then clears the status
 * bar or lets the batch tell what was not done. Save and Save All go through saveRow into the same
 * kind of batch. initializeWindow must run before a key command or a close, because the pane and
 * the rows are null until then.
 */
#include "product/client/view/keys/keyringview.h"

#include "library/gui/framework/changebatch.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/standingstatusmessage.h"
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

// The id is looked up at the time of the call, so a message follows the translation installed by
// then. Where none is found, Qt gives back the id itself.
QString KeyringTr(const char* id)
{
    return QCoreApplication::translate(KeyringContext, id);
}

}  // namespace

KeyringRows::~KeyringRows() = default;

// The menus belong to the base class, which is built first, so they can be used in this list. The
// members are initialized in the order the class declares them, whatever the order here, and so
// the actions are created in that order.
KeyringView::KeyringView(int recordId, const QString& recordName, QWidget* parent)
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
    , m_recordId(recordId)
    , m_recordName(recordName)
    , m_status(new StandingStatusMessage(this))
{
    // qOverload<> picks the slot without parameters, so the checked flag that triggered carries is
    // dropped.
    connect(m_revertAction, &QAction::triggered, this, qOverload<>(&KeyringView::revertKey));
    connect(m_revertAllAction, &QAction::triggered, this, &KeyringView::revertAllKeys);
    connect(m_saveAction, &QAction::triggered, this, qOverload<>(&KeyringView::saveKey));
    connect(m_saveAllAction, &QAction::triggered, this, &KeyringView::saveAllKeys);
    // The menu's Close sends an ordinary close event, so closeEvent gets to ask about unsaved
    // changes here too.
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    connect(m_setActiveHoursAction, &QAction::triggered, this, &KeyringView::setActiveHours);
    connect(m_setSessionDurationAction, &QAction::triggered, this, &KeyringView::setSessionDuration);
    connect(m_setExpirationDateAction, &QAction::triggered, this, &KeyringView::setExpirationDate);
    connect(m_setPasscodeAction, &QAction::triggered, this, &KeyringView::setPasscode);
    connect(m_deleteAction, &QAction::triggered, this, qOverload<>(&KeyringView::deleteKey));
    connect(m_aboutAction, &QAction::triggered, this, &KeyringView::helpAbout);
}

KeyringView::~KeyringView() = default;

void KeyringView::initializeWindow(const QString& caption, QTreeWidget* pane, KeyringRows& rows)
{
    // Both are kept as bare pointers. The rows object stays with the caller and must live as long
    // as this window uses it, while setCentralWidget makes the window the owner of the pane.
    m_pane = pane;
    m_rows = &rows;
    setSessionCaption(caption);
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/item-keyring.png")));
    setCentralWidget(pane);
    restoreGeometrySettings();
}

void KeyringView::initializeFileMenu()
{
    // insertSeparator puts its line before the action it is given, so Revert, Save and Close each
    // begin a group.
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
    // A checkable action keeps an on or off state and emits toggled with it when it changes. The
    // three start off.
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
    // The base goes first because addAction appends: what it puts on the bar stands before the
    // keyring's buttons. The buttons are the same QAction objects as the menu entries, so an
    // enabled or checked state shows in both places.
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

// Stops at the first modified row; an empty pane counts as not modified. The test is
// isRowModified, which looks at the rules alone, while saveRow asks isRowChanged, which looks at
// the whole key.
bool KeyringView::isModified() const
{
    for (int i = 0; i < m_pane->topLevelItemCount(); ++i) {
        if (m_rows->isRowModified(m_pane->topLevelItem(i))) {
            return true;
        }
    }
    return false;
}

// The current item may be a check box deep under a key. With Monday selected, the climb passes
// Days and ends at the key row, the only one without a parent. With nothing selected the result is
// null, and the callers then do nothing.
QTreeWidgetItem* KeyringView::currentKeyRow() const
{
    QTreeWidgetItem* item = m_pane->currentItem();
    while (item && item->parent()) {
        item = item->parent();
    }
    return item;
}

void KeyringView::revertKey()
{
    if (QTreeWidgetItem* keyRow = currentKeyRow()) {
        m_rows->revertRow(keyRow);
    }
}

// Walks by index and steps on every time, so it counts on revertRow leaving the rows in their
// places; a row removed on the way would make the next one be passed over.
void KeyringView::revertAllKeys()
{
    for (int i = 0; i < m_pane->topLevelItemCount(); ++i) {
        m_rows->revertRow(m_pane->topLevelItem(i));
    }
}

void KeyringView::saveKey()
{
    if (QTreeWidgetItem* keyRow = currentKeyRow()) {
        // The lambda may hold keyRow by reference, since sendChanges runs it before returning. The
        // result of saveRow is not needed here: the batch carries what failed.
        sendChanges([&](ChangeBatch& batch) { saveRow(keyRow, batch); });
    }
}

void KeyringView::saveAllKeys()
{
    // One deadline for every row: once the server has fallen silent, the rows
    // after are not sent, and every row not saved is named once.
    sendChanges([this](ChangeBatch& batch) {
        // A reply, or a key found deleted, may add or remove rows: the count
        // is read afresh every step, and a row dropped leaves its place to
        // the next.
        for (int i = 0; i < m_pane->topLevelItemCount();) {
            QTreeWidgetItem* keyRow = m_pane->topLevelItem(i);
            saveRow(keyRow, batch);
            // The old pointer is only compared, not followed, as the item may be gone by now. With
            // rows A, B and C at place 0, losing A moves B to place 0, so i stays and B is saved
            // next; if A is still there, i goes on to 1.
            if (i < m_pane->topLevelItemCount() && m_pane->topLevelItem(i) == keyRow) {
                ++i;
            }
        }
    });
}

void KeyringView::deleteKey()
{
    if (QTreeWidgetItem* keyRow = currentKeyRow()) {
        // No batch is opened here: deleteRow gets the row alone and puts the question to the owner
        // itself.
        m_rows->deleteRow(keyRow);
    }
}

void KeyringView::setActiveHours()
{
    QTreeWidgetItem* keyRow = currentKeyRow();
    if (!keyRow) {
        return;
    }
    const std::optional<ActiveHoursChoice> choice =
        KeyWizards::current().setActiveHours(m_recordName, m_rows->holderName(keyRow), this);
    if (!choice) {
        return;
    }
    // No restriction is sent as midnight for both ends, which replaces hours set earlier. A
    // restricted choice with equal ends is refused further down, so the two cases stay apart.
    if (!choice->restrictedHours) {
        changeRules(keyRow, [](zarv::data::SecurityDescriptor& rules) {
            rules.set_active_from("00:00:00");
            rules.set_active_to("00:00:00");
            rules.set_active_region("");
        });
        return;
    }
    // An incomplete answer sends nothing and shows no message. It is sorted out first, because the
    // comparison below needs two valid times.
    if (!choice->activeFrom.isValid() || !choice->activeTo.isValid() || choice->activeRegion.isEmpty()) {
        return;
    }
    // The hours must lie within one day: 22:00 to 06:00 is refused, and so is 09:00 to 09:00.
    // Nothing is sent then, so the key keeps its hours.
    if (choice->activeFrom >= choice->activeTo) {
        m_status->show(KeyringTr("ActiveHoursEndNotAfterStart"));
        return;
    }
    const std::string from = keyrules::StoredTimeOfDay(choice->activeFrom);
    const std::string to = keyrules::StoredTimeOfDay(choice->activeTo);
    const std::string region = choice->activeRegion.toStdString();
    // The three fields travel as one change, so new hours are not sent apart from their region.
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
    const std::optional<SessionDurationChoice> choice = KeyWizards::current().setSessionDuration(
        m_recordName, m_rows->holderName(keyRow), m_rows->rulesOf(keyRow), this);
    if (!choice) {
        return;
    }
    const int count = choice->durationSpinBox;
    int seconds = 0;
    // A combo box value of 0 takes the count as minutes, another value as hours: 90 with 0 gives
    // 5400 seconds, 2 with 1 gives 7200. Without a restriction, or with a count of zero or less,
    // seconds stays 0, and that 0 is still sent so that it replaces an earlier duration.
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
        KeyWizards::current().setExpirationDate(m_recordName, m_rows->holderName(keyRow), this);
    if (!choice || !choice->expirationDate.isValid()) {
        return;
    }
    const std::string stored = keyrules::StoredExpirationDate(choice->expirationDate);
    // An empty text would overwrite the expiration date the key has, so the choice is dropped
    // instead.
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
        KeyWizards::current().setPasscode(m_recordName, m_rows->holderName(keyRow), m_rows->rulesOf(keyRow), this);
    // The validity flag matters only when a passcode is wanted. A cancelled wizard or a passcode
    // that is not valid leaves the key's password alone.
    if (!choice || (!choice->noPasscode && !choice->passcodeIsValid)) {
        return;
    }
    // Choosing no passcode sends an empty password over the one held, and whatever was typed is
    // not read.
    const std::string password = choice->noPasscode ? std::string() : choice->passcode.toStdString();
    changeRules(keyRow, [&password](zarv::data::SecurityDescriptor& rules) { rules.set_password(password); });
}

bool KeyringView::saveRow(QTreeWidgetItem* keyRow, ChangeBatch& batch)
{
    // Only Save and Save All pass this test. The Set actions go to sendRules directly, since a row
    // that already lists the chosen value must not stop them.
    return !m_rows->isRowChanged(keyRow) || m_rows->sendRow(keyRow, batch);
}

void KeyringView::changeRules(QTreeWidgetItem* keyRow,
                              const std::function<void(zarv::data::SecurityDescriptor&)>& change)
{
    // The change is handed on without being run here, so this window edits no row itself;
    // sendRules decides when to apply it.
    sendChanges([&](ChangeBatch& batch) { m_rows->sendRules(keyRow, change, batch); });
}

void KeyringView::sendChanges(const std::function<void(ChangeBatch& batch)>& send)
{
    // Each call opens a batch of its own. That is why saveAllKeys loops inside one call: a call
    // for each row would give each row its own deadline and its own message.
    ChangeBatch batch(*this, NotDone::OnStatusBar);
    send(batch);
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
    // isModified is read before mayClose starts, so the question rests on the state at the moment
    // of closing. A false result leaves the event unaccepted and the window open. The callback
    // asks isModified again after saving, because saveAllKeys returns nothing: a row that was
    // refused and still differs makes it report false.
    event->setAccepted(m_closeQuestion.mayClose(isModified(), question, [this]() {
        saveAllKeys();
        return !isModified();
    }));
}
