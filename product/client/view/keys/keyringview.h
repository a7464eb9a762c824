#pragma once

#include "library/gui/framework/abstractviewwindow.h"
#include "product/client/view/shared/closequestion.h"

#include "securitydescriptor3.pb.h"

#include <QString>
#include <QVariant>

#include <functional>

class ChangeBatch;
class QAction;
class QCloseEvent;
class QTreeWidget;
class QTreeWidgetItem;
class StandingStatusMessage;

// What the rows of a keyring do each side's way, the rows of a document's
// keys or of a folder's: the keyring window's part over its pane
// (KeyringSideRows) does it, and the window asks it.
class KeyringRows
{
public:
    virtual ~KeyringRows();

    // The display name of the key row's holder.
    virtual QString holderName(QTreeWidgetItem* keyRow) const = 0;
    // Whether the rules of the row's edited key differ from those loaded.
    virtual bool isRowModified(QTreeWidgetItem* keyRow) const = 0;
    // Whether the row's edited key differs from the key as loaded.
    virtual bool isRowChanged(QTreeWidgetItem* keyRow) const = 0;
    using RulesChange = std::function<void(zarv::data::SecurityDescriptor&)>;

    // Sends the row's changes as one change of `batch`: its key's ids, the
    // fields changed since it was loaded, and of the rule words only the bits
    // the owner changed, put onto the words the server holds now. Nothing
    // when nothing differs from the key as the server holds it. False when
    // the server did not save them; the batch names the key and why.
    virtual bool sendRow(QTreeWidgetItem* keyRow, ChangeBatch& batch) = 0;
    // The same with the rules that a Set chose: sent whenever the server
    // does not hold them, even when the row listed them.
    virtual bool sendRules(QTreeWidgetItem* keyRow, const RulesChange& choice, ChangeBatch& batch) = 0;
    // Puts the row's key as loaded back when its rules were changed.
    virtual void revertRow(QTreeWidgetItem* keyRow) = 0;
    // Asks the owner, then deletes the row's key.
    virtual void deleteRow(QTreeWidgetItem* keyRow) = 0;
    // The rules of the row's edited key.
    virtual zarv::data::SecurityDescriptor rulesOf(QTreeWidgetItem* keyRow) const = 0;
};

// The base of the two keyring windows, which list the keys that other users
// hold to one document or folder (the record), one row per holder, and let
// the owner change, save, revert, grant and delete them. It brings the
// actions, menus and tool bar both share, the Set actions (each runs its key
// wizard and saves the current key with the chosen rule at once), and the
// question on closing with unsaved changes. What the rows do each side's way
// the window of each side hands it as its KeyringRows, beside its pane.
class KeyringView : public AbstractViewWindow
{
    Q_OBJECT

public:
    KeyringView(int recordId, const QString& recordName, QWidget* parent);
    ~KeyringView() override;

    // The document or folder whose keys the window shows, and its name.
    int recordId() const { return m_recordId; }
    const QString& recordName() const { return m_recordName; }
    // Some key row holds changes that are not saved.
    bool isModified() const;
    // Sends the changes of one action through one batch (`send`), then tells
    // what the server did not do; when it did everything, what an earlier
    // action left on the status bar goes.
    void sendChanges(const std::function<void(ChangeBatch& batch)>& send);
    // The keyring's document or folder is gone: the window closes whatever
    // the user answers, and the dialogs over it close unanswered.
    void end();

public slots:
    void revertKey();
    void revertAllKeys();
    void saveKey();
    void saveAllKeys();
    void setActiveHours();
    void setSessionDuration();
    void setExpirationDate();
    void setPasscode();
    void deleteKey();

protected:
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeViewMenu();
    void initializeToolsMenu();
    void initializeStandardToolBar();
    // Caption "<name> <kind> Keyring", icon, central pane and the rows over
    // it, geometry.
    void initializeWindow(const QString& caption, QTreeWidget* pane, KeyringRows& rows);

    void closeEvent(QCloseEvent* event) override;

    // The key row of the pane's current row, or null.
    QTreeWidgetItem* currentKeyRow() const;

    QAction* const m_revertAction;
    QAction* const m_revertAllAction;
    QAction* const m_saveAction;
    QAction* const m_saveAllAction;
    QAction* const m_closeAction;
    QAction* const m_setActiveHoursAction;
    QAction* const m_setSessionDurationAction;
    QAction* const m_setExpirationDateAction;
    QAction* const m_setPasscodeAction;
    QAction* const m_deleteAction;
    QAction* const m_viewMonthsAction;
    QAction* const m_viewDaysAction;
    QAction* const m_viewPermissionsAction;
    QAction* const m_aboutAction;

private:
    // Sends the row's edited key when it was changed: a row as loaded is not
    // written back, since its copy may be stale. True when there was nothing
    // to send or the server saved it.
    bool saveRow(QTreeWidgetItem* keyRow, ChangeBatch& batch);
    // Saves the row at once with its rules changed: the row shows the change
    // once the server took it; a refused change leaves the row as it was, so
    // that no refused value waits there for a later save.
    void changeRules(QTreeWidgetItem* keyRow, const std::function<void(zarv::data::SecurityDescriptor&)>& change);

    const int m_recordId;
    const QString m_recordName;
    QTreeWidget* m_pane = nullptr;
    KeyringRows* m_rows = nullptr;
    StandingStatusMessage* const m_status;
    CloseQuestion m_closeQuestion{*this};
};
