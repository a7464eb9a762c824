/*
 * Builds the restore wizard from its pages and keeps the choice they hand on. The pages write and
 * read that choice through the wizard's properties by name, and the setters here store it in the
 * members. The confirmation page reads it back last: IsWizardDataValid decides both whether it
 * shows a summary and whether Finish is accepted. The static look-ups pass straight on to the
 * restoredocument functions, which the folder page calls directly.
 */
#include "product/client/view/account/restoredocumentwizard.h"

#include "library/core/proxy/keyreader.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/shownbeginning.h"
#include "product/client/view/account/restoredocumentlookups.h"
#include "product/client/view/account/restoredocumentselectdocumentwizardpage.h"
#include "product/client/view/account/restoredocumentselectfolderwizardpage.h"
#include "product/client/view/shared/screenarea.h"
#include "product/client/view/shared/wizardpagesupport.h"

#include <QIcon>
#include <QSize>
#include <QTextEdit>

namespace {

const char* const RestoreIcon = "restore-document";
const char* const ConfirmationIcon = "wizard-finish";

// The start of a revision in local database form; empty when it is not a
// valid stamp that has a local time.
QString RevisionText(const zarv::data::Document& document)
{
    return QString::fromStdString(
        proxy::LocalText(DbTimestamp(document.sys_period().from()), &DbTimestamp::toLocalDbString));
}

// The choice is complete: a document, and a folder that is the home folder
// or has a name.
bool IsWizardDataValid(const QWizard* wizard)
{
    // These strings must match the Q_PROPERTY names, which the compiler can't check. For an
    // undeclared name setProperty would create a dynamic property on the object and leave the
    // wizard's members unchanged.
    const QVariant document = wizard->property("document");
    const QVariant folderId = wizard->property("documentFolderId");
    const QVariant folderName = wizard->property("documentFolderName");
    if (!document.canConvert<zarv::data::Document>() || !folderId.canConvert<int>()
        || !folderName.canConvert<QString>()) {
        return false;
    }
    // An empty name is accepted for the home folder alone. Folder 12 named "Letters" passes when
    // 12 is not the home folder, while folder 12 with an empty name fails.
    return folderId.toInt() == RestoreDocumentWizard::HomeFolderId() || !folderName.toString().isEmpty();
}

}  // namespace

RestoreDocumentWizard::RestoreDocumentWizard(QWidget* parent)
    : QWizard(parent)
{
    // QWizard takes ownership of each page and goes by the page ids, not by the order of these
    // calls: it starts at the lowest id, and a page that doesn't override nextId leads to the next
    // higher one.
    setPage(IntroductionPage, new RestoreDocumentIntroductionWizardPage(this));
    setPage(SelectDocumentPage, new RestoreDocumentSelectDocumentWizardPage(this));
    setPage(SelectFolderPage, new RestoreDocumentSelectFolderWizardPage(this));
    setPage(ConfirmationPage, new RestoreDocumentConfirmationWizardPage(this));
    setWindowTitle(tr("RestoreDocumentWizardTitle"));
    setWindowIcon(QIcon(wizardpage::IconPath(RestoreIcon)));
    // 1280 x 720 where the screen has room; on a smaller screen what it holds,
    // so that Back, Next and Cancel stay on it.
    setMinimumSize(screenarea::Bounded(QSize(1280, 720), this));
    setWizardStyle(QWizard::ModernStyle);
}

RestoreDocumentWizard::~RestoreDocumentWizard() = default;

// The property is declared as int, so setProperty arrives here through setDocumentFolderIdValue,
// while C++ callers can pass a DbId directly.
void RestoreDocumentWizard::setDocumentFolderId(DbId folderId)
{
    if (m_documentFolderId != folderId) {
        m_documentFolderId = folderId;
    }
}

void RestoreDocumentWizard::setDocumentFolderName(const QString& folderName)
{
    if (m_documentFolderName != folderName) {
        m_documentFolderName = folderName;
    }
}

// A failed look-up is a result of its own and not a false, so callers test the result before they
// read the bool in it.
ServerResult<bool> RestoreDocumentWizard::IsFolderParentOfDocument(int folderId, int documentId)
{
    return restoredocument::IsFolderParentOfDocument(folderId, documentId);
}

ServerResult<bool> RestoreDocumentWizard::IsFolderParentOfDocumentName(int folderId, const std::string& name)
{
    return restoredocument::IsFolderParentOfDocumentName(folderId, name);
}

OneRecord<zarv::data::Folder> RestoreDocumentWizard::GetFolder(int folderId)
{
    return restoredocument::GetFolder(folderId);
}

int RestoreDocumentWizard::HomeFolderId()
{
    return restoredocument::HomeFolderId();
}

// The page asks for nothing and keeps the default isComplete, so Next is available at once.
RestoreDocumentIntroductionWizardPage::RestoreDocumentIntroductionWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    wizardpage::InitializeHeader(this, tr("RestoreDocumentIntroductionWizardPageTitle"),
                                 tr("RestoreDocumentIntroductionWizardPageSubTitle"), RestoreIcon);
    wizardpage::SetWatermark(this, "magic_wand_recycle");
}

RestoreDocumentConfirmationWizardPage::RestoreDocumentConfirmationWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_confirmationTextEdit(wizardpage::AddConfirmationText(this))
{
    wizardpage::InitializeHeader(this, tr("RestoreDocumentConfirmationWizardPageTitle"),
                                 tr("RestoreDocumentConfirmationWizardPageSubTitle"), ConfirmationIcon);
    // Makes Finish available on this page whatever nextId returns.
    setFinalPage(true);
}

// Runs on each entry with Next, so the text follows a choice changed after going back. The
// translated text takes the document name as %1, the start of the revision as %2 and the folder as
// %3.
void RestoreDocumentConfirmationWizardPage::initializePage()
{
    // Clearing the text keeps the summary of an earlier choice from staying on view.
    if (!IsWizardDataValid(wizard())) {
        m_confirmationTextEdit->setPlainText(QString());
        return;
    }
    const auto document = wizard()->property("document").value<zarv::data::Document>();
    // The home folder is recognised by its id because its name property is empty; a translated
    // label stands in for it.
    const QString folder = wizard()->property("documentFolderId").toInt() == RestoreDocumentWizard::HomeFolderId()
                               ? Linguist::tr("HomeFolder")
                               : wizard()->property("documentFolderName").toString();
    // One substitution, so that a name holding "%2" stays as it is.
    m_confirmationTextEdit->setPlainText(tr("ConfirmationText")
                                             .arg(ShownBeginning(QString::fromStdString(document.document_name())),
                                                  RevisionText(document), ShownBeginning(folder)));
}

// Applies the same test as the summary, so a choice that left the text empty can't be finished:
// false keeps the wizard open on this page.
bool RestoreDocumentConfirmationWizardPage::validatePage()
{
    return IsWizardDataValid(wizard());
}
