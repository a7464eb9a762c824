#pragma once

#include "library/common/codes.h"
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

// The base of the two keyring windows, which list the keys that other users
// hold to one document or folder, one row per holder, and let the owner
// change, save, revert, grant and delete them. It brings the actions, menus
// and tool bar both share, the Set actions (each runs its key wizard and
// saves the current key with the chosen rule at once), and the question on
// closing with unsaved changes. The rows' operations and requests are
// KeyringSideView's, one template over the document and the folder side; the
// window of each side owns its pane.
class KeyringView : public AbstractViewWindow
{
    Q_OBJECT

public:
    explicit KeyringView(QWidget* parent);
    ~KeyringView() override;

    // Some key row holds changes that are not saved.
    bool isModified() const;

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
    // Caption "<name> <kind> Keyring", icon, central pane, geometry.
    void initializeWindow(const QString& caption, QTreeWidget* pane);

    void closeEvent(QCloseEvent* event) override;
    // The keyring's document or folder is gone: the window closes whatever
    // the user answers, and the dialogs over it close unanswered.
    void end();

    // What the document and the folder keyring do each their own way.
    virtual QTreeWidget* keyPane() const = 0;
    virtual QString keyringName() const = 0;
    // The display name of the key row's holder.
    virtual QString holderName(QTreeWidgetItem* keyRow) const = 0;
    virtual bool isRowModified(QTreeWidgetItem* keyRow) const = 0;
    // Sends the row's changes as one change of `batch`: its key's ids, the
    // fields changed since it was loaded, and of the rule words only the bits
    // the owner changed, put onto the words the server holds now. Nothing
    // when no field changed. False when the server did not save them; the
    // batch names the key and why.
    virtual bool sendRow(QTreeWidgetItem* keyRow, ChangeBatch& batch) = 0;
    // Whether the row's edited key differs from the key as loaded.
    virtual bool isRowChanged(QTreeWidgetItem* keyRow) const = 0;
    // Sends the row's edited key when it was changed: a row as loaded is not
    // written back, since its copy may be stale. True when there was nothing
    // to send or the server saved it.
    bool saveRow(QTreeWidgetItem* keyRow, ChangeBatch& batch);
    virtual void revertRow(QTreeWidgetItem* keyRow) = 0;
    virtual void deleteRow(QTreeWidgetItem* keyRow) = 0;
    // Stores the edited key of the row with its rules changed, then saves it
    // (storeAndSave).
    virtual void changeRules(QTreeWidgetItem* keyRow,
                             const std::function<void(zarv::data::SecurityDescriptor&)>& change) = 0;

    // Stores `editedKey` as the row's edited key and saves the row at once.
    // When the save fails the row's edited key is put back as it was, so that
    // no refused value waits there for a later save.
    void storeAndSave(QTreeWidgetItem* keyRow, const QVariant& editedKey);

    // The key row of the pane's current row, or null.
    QTreeWidgetItem* currentKeyRow() const;
    // What the status bar says of a grant, change or deletion of the key of
    // `holder` that the server did not make: that the key was not granted,
    // saved or deleted, or, when no reply came, that it may not have been
    // (the window or the batch adds why).
    static ChangeNotDone keyNotDone(common::Opcode majorOpcode, const QString& holder);
    // The keyring's own words for a key found deleted when it was read again
    // before a write.
    static QString keyDeletedMeanwhile();
    // An action that sent changes ended: what it did not do stands on the
    // status bar; when it did everything, what an earlier action left there
    // goes.
    void tellOutcome(ChangeBatch& batch);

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
    StandingStatusMessage* const m_status;
    CloseQuestion m_closeQuestion{*this};
};
