/*
 * Walks the user down the folder tree from the home folder and turns the place reached into the
 * wizard's target folder. Home, Back, Forward and a double click lead to selectFolder, which asks
 * the server for the subfolders, refills the list and records the folder in the history.
 * isComplete judges the result of that listing together with the history and the selection, and
 * completeChanged makes the wizard ask it again. On Next, validatePage checks the target with the
 * server and writes the folder properties; it needs the wizard's `document` to be set by then,
 * because it compares that document's name.
 */
#include "product/client/view/account/restoredocumentselectfolderwizardpage.h"

#include "library/common/codes.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/unreadlist.h"
#include "product/client/view/account/restoredocumentlookups.h"
#include "product/client/view/shared/wizardpagesupport.h"

#include "document3.pb.h"
#include "folder3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const char* const FolderIcon = "folder-item";
const char* const HomeIcon = "home-folder";

}  // namespace

// The widgets start without a parent; initializeLayout puts them in the page's layout, which makes
// the page their owner.
RestoreDocumentSelectFolderWizardPage::RestoreDocumentSelectFolderWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_folderListWidget(new QListWidget)
    , m_backButton(new QToolButton)
    , m_homeButton(new QToolButton)
    , m_forwardButton(new QToolButton)
{
    wizardpage::InitializeHeader(this, tr("RestoreDocumentSelectFolderWizardPageTitle"),
                                 tr("RestoreDocumentSelectFolderWizardPageSubTitle"), FolderIcon);
    initializeWindow();
    initializeLayout();
}

void RestoreDocumentSelectFolderWizardPage::initializeWindow()
{
    m_backButton->setArrowType(Qt::LeftArrow);
    m_homeButton->setIcon(QIcon(wizardpage::IconPath(HomeIcon)));
    m_forwardButton->setArrowType(Qt::RightArrow);
    connect(m_backButton, &QToolButton::clicked, this, &RestoreDocumentSelectFolderWizardPage::undoSelectFolder);
    connect(m_homeButton, &QToolButton::clicked, this, &RestoreDocumentSelectFolderWizardPage::selectHomeFolder);
    connect(m_forwardButton, &QToolButton::clicked, this, &RestoreDocumentSelectFolderWizardPage::redoSelectFolder);
    connect(m_folderListWidget, &QListWidget::itemClicked, this,
            &RestoreDocumentSelectFolderWizardPage::folderItemClicked);
    connect(m_folderListWidget, &QListWidget::itemDoubleClicked, this,
            &RestoreDocumentSelectFolderWizardPage::folderItemDoubleClicked);
    // A selection made with the keyboard counts as much as a click.
    connect(m_folderListWidget, &QListWidget::itemSelectionChanged, this, &QWizardPage::completeChanged);
}

void RestoreDocumentSelectFolderWizardPage::initializeLayout()
{
    auto* buttons = new QHBoxLayout;
    // Equal stretches share the spare width: three on each side and one between neighbouring
    // buttons, so each side gets about 3/8 of it and each gap 1/8, which keeps the group centred.
    const auto addStretches = [buttons](int count) {
        for (int stretch = 0; stretch < count; ++stretch) {
            buttons->addStretch();
        }
    };
    addStretches(3);
    buttons->addWidget(m_backButton);
    addStretches(1);
    buttons->addWidget(m_homeButton);
    addStretches(1);
    buttons->addWidget(m_forwardButton);
    addStretches(3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_folderListWidget);
}

// QWizard calls this when the page is entered with Next, so each such visit starts again at the
// home level with an empty way.
void RestoreDocumentSelectFolderWizardPage::initializePage()
{
    selectHomeFolder();
}

void RestoreDocumentSelectFolderWizardPage::selectFolder(int folderId)
{
    m_folderListWidget->clear();
    zarv::data::SelectFolderRequest request;
    request.set_folder_parent_id(folderId);
    const auto reply = ServerCall(common::SelectFolder).call<zarv::data::SelectFolderReply>(request);
    // A folder whose subfolders could not be listed is no folder without
    // any: the list says so, and Next waits for a listing.
    m_listingFailed =
        !unreadlist::Fill(*m_folderListWidget, reply, [this](const zarv::data::SelectFolderReply& folders) {
            for (const zarv::data::Folder& folder : folders.folder()) {
                // Passing the list as parent both appends the item and gives it to the list, so
                // the clear() of the next listing deletes it.
                auto* item = new QListWidgetItem(QIcon(wizardpage::IconPath(FolderIcon)),
                                                 QString::fromStdString(folder.folder_name()), m_folderListWidget,
                                                 recorditems::FolderItem);
                // The whole record travels with the item: a double click and validatePage read the
                // folder's id from here, not from the row or the text shown.
                item->setData(recorditems::FolderRole, QVariant::fromValue(folder));
            }
        });
    // Failure flag and history must both be settled before completeChanged, since the wizard calls
    // isComplete during that signal. The warning comes last, when Next already has its new state.
    if (!m_listingFailed) {
        m_history.append(folderId);
    }
    emit completeChanged();
    if (!reply) {
        warnOfFailure(reply.failureText());
    }
}

void RestoreDocumentSelectFolderWizardPage::warnOfFailure(const QString& failure)
{
    MessageBox::warning(this, title(), failure, MessageBox::Ok);
}

bool RestoreDocumentSelectFolderWizardPage::isHomeFolderSelected() const
{
    return m_history.size() == 1 && m_forward.isEmpty();
}

// Both lists are emptied first, so a successful listing leaves the home folder as the single
// history entry, which is what isHomeFolderSelected looks for.
void RestoreDocumentSelectFolderWizardPage::selectHomeFolder()
{
    m_history.clear();
    m_forward.clear();
    selectFolder(restoredocument::HomeFolderId());
}

void RestoreDocumentSelectFolderWizardPage::folderItemClicked(QListWidgetItem*)
{
    emit completeChanged();
}

void RestoreDocumentSelectFolderWizardPage::folderItemDoubleClicked(QListWidgetItem* item)
{
    selectFolder(item->data(recorditems::FolderRole).value<zarv::data::Folder>().folder_id());
}

// Takes two entries off the history because selectFolder appends the folder it lists. For example,
// with history 5, 8, 13, Back moves 13 to the forward list, takes out 8 and lists it, which gives
// history 5, 8. Leaving 8 in place would enter it twice.
void RestoreDocumentSelectFolderWizardPage::undoSelectFolder()
{
    // With one entry there is no level above, and with none, as after a failed home listing,
    // takeLast would have nothing to take.
    if (m_history.size() < 2) {
        return;
    }
    m_forward.append(m_history.takeLast());
    selectFolder(m_history.takeLast());
}

// The reverse of undoSelectFolder: the folder left last is listed first, and a successful listing
// puts it back at the end of the history.
void RestoreDocumentSelectFolderWizardPage::redoSelectFolder()
{
    if (!m_forward.isEmpty()) {
        selectFolder(m_forward.takeLast());
    }
}

bool RestoreDocumentSelectFolderWizardPage::isComplete() const
{
    return !m_listingFailed && (isHomeFolderSelected() || m_folderListWidget->selectedItems().size() == 1);
}

bool RestoreDocumentSelectFolderWizardPage::validatePage()
{
    const int home = restoredocument::HomeFolderId();
    // The home folder with an empty name is written first, so a refusal further down leaves a
    // consistent pair and not the folder of an earlier attempt.
    wizard()->setProperty("documentFolderId", home);
    wizard()->setProperty("documentFolderName", QString());
    int target = home;
    const QList<QListWidgetItem*> selected = m_folderListWidget->selectedItems();
    // isComplete lets Next through without a selection just for the home folder, so an empty
    // selection can keep home as the target.
    if (!selected.isEmpty()) {
        const QVariant folder = selected.front()->data(recorditems::FolderRole);
        // An item without a folder record gives no target, and the wizard stays on this page.
        if (!folder.canConvert<zarv::data::Folder>()) {
            return false;
        }
        target = folder.value<zarv::data::Folder>().folder_id();
    }
    const std::string name = wizard()->property("document").value<zarv::data::Document>().document_name();
    // The look-ups of one Next end by one deadline.
    const ActionDeadline lookups;
    const auto clash = restoredocument::IsFolderParentOfDocumentName(target, name);
    // The result has three outcomes: the look-up failed, a document of that name exists, or none
    // does. Failure must be tested before the value is read.
    if (!clash) {
        warnOfFailure(clash.failureText());
        return false;
    }
    if (*clash) {
        MessageBox::warning(this, tr("RestoreDocumentSelectFolderWizardPageTitle"),
                            tr("FolderIsParentOfDocumentWithNameOfDocumentToBeRestored"), MessageBox::Ok);
        return false;
    }
    if (target == home) {
        return true;
    }
    // The folder is fetched again because it may have gone since it was listed; the id and name
    // written below come from this fresh record.
    const auto folder = restoredocument::GetFolder(target);
    if (!folder) {
        warnOfFailure(folder.failureText(restoredocument::FolderGoneText()));
        return false;
    }
    wizard()->setProperty("documentFolderId", folder->folder_id());
    wizard()->setProperty("documentFolderName", QString::fromStdString(folder->folder_name()));
    return true;
}
