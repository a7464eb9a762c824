#pragma once

#include "library/gui/framework/servercall.h"

#include <QList>
#include <QString>
#include <QWizardPage>

#include <vector>

class QListWidgetItem;
class SelectUsersWidget;

// Who holds the keys to a document or a folder, asked of the server: the
// holders' ids in the reply's order, 0 for a key without a holder record; no
// answer, only the failure, when the server could not be asked.
namespace keyholders {
ServerResult<std::vector<int>> DocumentKeyHolderIds(int documentId);
ServerResult<std::vector<int>> FolderKeyHolderIds(int folderId);
}  // namespace keyholders

// The users who receive a copy of a new key: the user picker, less every user
// who already holds a key to the same document or folder. The holders are
// asked of the server when the page is built. Without them the page cannot
// tell whom to leave out: the picker stays disabled and Next (or Finish) with
// it, the user is told when the page shows, and each later entry into the
// page asks again. Otherwise Next (or Finish) is enabled while at least one
// user is chosen. Going Back keeps the chosen users.
class KeyUserWizardPage : public QWizardPage
{
    Q_OBJECT

public:
    ~KeyUserWizardPage() override;

    // Every chosen user's item, in list order; each carries its user record.
    QList<QListWidgetItem*> selectedItems() const;

    // Asks again for holders that could not be had.
    void initializePage() override;
    bool isComplete() const override;
    void cleanupPage() override;

    // The picker; hosts may preselect users with addUser before the wizard
    // runs.
    SelectUsersWidget* const m_selectUsersWidget;

public slots:
    // The picker's modes that may change the chosen users, or list groups
    // afresh, make the wizard ask isComplete() again.
    void setMode(int mode);

protected:
    using HolderLookup = ServerResult<std::vector<int>> (*)(int objectId);

    // `context` is the page's translation context, which holds its title and
    // subtitle; `holderIds` asks the server for the holders of `objectId`.
    KeyUserWizardPage(QWidget* parent, const char* context, HolderLookup holderIds, int objectId);

private:
    // Excludes the holders and starts the picker once they are known; the
    // failure's text otherwise.
    QString excludeHolders();

    const HolderLookup m_holderIds;
    const int m_objectId;
    bool m_holdersKnown = false;
};

// The holder page of the document-key wizard; its parent is that wizard.
class SelectDocumentKeyUserWizardPage : public KeyUserWizardPage
{
    Q_OBJECT

public:
    SelectDocumentKeyUserWizardPage(QWidget* parent, int documentId);
};

// The holder page of the folder-key wizard; its parent is that wizard.
class SelectFolderKeyUserWizardPage : public KeyUserWizardPage
{
    Q_OBJECT

public:
    SelectFolderKeyUserWizardPage(QWidget* parent, int folderId);
};
