/*
 * Builds the two create-key wizards and turns their pages into key records. The base class keeps
 * the object's id and name and the seven rule pages; each derived constructor makes its own pages
 * around those and then registers them all in display order. No key is stored along the way:
 * documentKey() and folderKey() work the rules out from the wizard on every call. The summary page
 * calls them through a callback, and documentKeys() and folderKeys() combine the same rules with
 * the chosen holders.
 */
#include "product/client/view/keys/wizards/createkeywizards.h"

#include "product/client/view/keys/wizards/createkeybuilder.h"
#include "product/client/view/keys/wizards/createkeyconfirmationwizardpages.h"
#include "product/client/view/keys/wizards/selectactivedayswizardpage.h"
#include "product/client/view/keys/wizards/selectactivehourswizardpage.h"
#include "product/client/view/keys/wizards/selectactivemonthswizardpage.h"
#include "product/client/view/keys/wizards/selectactivestatuswizardpage.h"
#include "product/client/view/keys/wizards/selectdocumentkeypermissionswizardpage.h"
#include "product/client/view/keys/wizards/selectexpirationdatewizardpage.h"
#include "product/client/view/keys/wizards/selectfolderkeypermissionswizardpage.h"
#include "product/client/view/keys/wizards/selectkeyuserwizardpages.h"
#include "product/client/view/keys/wizards/selectpasscodewizardpage.h"
#include "product/client/view/keys/wizards/selectrevisionwizardpage.h"
#include "product/client/view/keys/wizards/selectsessiondurationwizardpage.h"
#include "product/client/view/shared/wizardpagesupport.h"

#include <QCoreApplication>
#include <QIcon>

namespace {

const char* const DocumentKeyIcon = "key";
const char* const FolderKeyIcon = "folder-keys";

// The id looked up is the context with the suffix appended, so "CreateFolderKeyWizard" and "Title"
// give "CreateFolderKeyWizardTitle". Without a matching translation Qt returns the id itself,
// which then shows on screen.
QString Translate(const char* context, const char* suffix)
{
    // A named array keeps the joined bytes alive while translate() reads them through the raw
    // pointer.
    const QByteArray id = QByteArray(context) + suffix;
    return QCoreApplication::translate(context, id.constData());
}

}  // namespace

// The texts are translated once, here; a language change while the wizard is open does not reach
// them.
CreateKeyIntroductionWizardPage::CreateKeyIntroductionWizardPage(QWidget* parent,
                                                                 const char* context,
                                                                 const char* icon,
                                                                 const char* watermark)
    : QWizardPage(parent)
{
    wizardpage::InitializeHeader(this, Translate(context, "Title"), Translate(context, "SubTitle"), icon);
    wizardpage::SetWatermark(this, watermark);
}

CreateDocumentKeyIntroductionWizardPage::CreateDocumentKeyIntroductionWizardPage(QWidget* parent)
    : CreateKeyIntroductionWizardPage(parent,
                                      "CreateDocumentKeyIntroductionWizardPage",
                                      DocumentKeyIcon,
                                      "magic_wand_document_key")
{}

CreateFolderKeyIntroductionWizardPage::CreateFolderKeyIntroductionWizardPage(QWidget* parent)
    : CreateKeyIntroductionWizardPage(parent,
                                      "CreateFolderKeyIntroductionWizardPage",
                                      DocumentKeyIcon,
                                      "magic_wand_folder_key")
{}

// The rule page pointers stay null after this constructor; a derived constructor has to call
// createRulePages() before it uses their getters.
CreateKeyWizard::CreateKeyWizard(int objectId, const QString& objectName, QWidget* parent)
    : QWizard(parent)
    , m_objectId(objectId)
    , m_objectName(objectName)
{}

CreateKeyWizard::~CreateKeyWizard() = default;

void CreateKeyWizard::accept()
{
    // QDialog::accept() goes through the virtual done(), so QWizard's own closing work still runs,
    // and exec() returns Accepted, the result on which the keys are read.
    QDialog::accept();
}

void CreateKeyWizard::createRulePages()
{
    // Each page gets the wizard as its parent and is deleted with it, so the raw pointers need no
    // clean-up of their own.
    m_activeStatusPage = new SelectActiveStatusWizardPage(this);
    m_activeMonthsPage = new SelectActiveMonthsWizardPage(this);
    m_activeDaysPage = new SelectActiveDaysWizardPage(this);
    m_activeHoursPage = new SelectActiveHoursWizardPage(this);
    m_sessionDurationPage = new SelectSessionDurationWizardPage(this);
    m_expirationDatePage = new SelectExpirationDateWizardPage(this);
    m_passcodePage = new SelectPasscodeWizardPage(this);
}

void CreateKeyWizard::addPages(const char* context, const char* icon, std::initializer_list<QWizardPage*> pages)
{
    setWindowTitle(Translate(context, "Title"));
    setWindowIcon(QIcon(wizardpage::IconPath(icon)));
    setMinimumSize(800, 600);
    setWizardStyle(QWizard::ModernStyle);
    // QWizard gives each added page the next higher id and by default moves on to the next id, so
    // the order of this list is the order the user walks through.
    for (QWizardPage* page : pages) {
        addPage(page);
    }
}

CreateDocumentKeyWizard::CreateDocumentKeyWizard(int documentId, const QString& documentName, QWidget* parent)
    : CreateKeyWizard(documentId, documentName, parent)
    , m_introductionPage(new CreateDocumentKeyIntroductionWizardPage(this))
    , m_revisionPage(new SelectRevisionWizardPage(this, documentId))
    , m_permissionsPage(new SelectDocumentKeyPermissionsWizardPage(this))
{
    // The rule pages must exist before the list for addPages() is put together, because their
    // getters would otherwise put null pointers into it.
    createRulePages();
    m_userPage = new SelectDocumentKeyUserWizardPage(this, documentId);
    // The summary page gets a callback, not a key, since a key read now would hold only the pages'
    // initial state. Capturing this is sound because the page is a child of the wizard and does
    // not outlive it. The holder page has to be made first, as its pointer is passed along here.
    m_confirmationPage = new CreateDocumentKeyConfirmationWizardPage(
        this, [this] { return documentKey(); }, m_revisionPage, m_userPage);
    // Twelve pages: introduction, revision, permissions, the seven rule pages, holders and
    // summary. The summary stays last so that every choice it reports comes before it.
    addPages("CreateDocumentKeyWizard", DocumentKeyIcon,
             {m_introductionPage, m_revisionPage, m_permissionsPage, getSelectActiveStatusWizardPage(),
              getSelectActiveMonthsWizardPage(), getSelectActiveDaysWizardPage(), getSelectActiveHoursWizardPage(),
              getSelectSessionDurationWizardPage(), getSelectExpirationDateWizardPage(), getSelectPasscodeWizardPage(),
              m_userPage, m_confirmationPage});
}

// Can be called at any time once the constructor is done, and again after the user has gone back
// and changed a page; each call reads the choices anew.
zarv::data::DocumentKey CreateDocumentKeyWizard::documentKey() const
{
    return createkey::DocumentKeyRules(*this);
}

QList<zarv::data::DocumentKey> CreateDocumentKeyWizard::documentKeys() const
{
    // The rules are worked out once and passed on together with the chosen holders, so the keys of
    // one call all start from the same choices.
    return createkey::DocumentKeys(documentKey(), m_userPage->selectedItems(), m_objectId, m_objectName);
}

// Follows the same order of construction as the document wizard, but has no revision page, which
// leaves eleven pages, and its summary takes only the holder page.
CreateFolderKeyWizard::CreateFolderKeyWizard(int folderId, const QString& folderName, QWidget* parent)
    : CreateKeyWizard(folderId, folderName, parent)
    , m_introductionPage(new CreateFolderKeyIntroductionWizardPage(this))
    , m_permissionsPage(new SelectFolderKeyPermissionsWizardPage(this))
{
    createRulePages();
    m_userPage = new SelectFolderKeyUserWizardPage(this, folderId);
    m_confirmationPage = new CreateFolderKeyConfirmationWizardPage(
        this, [this] { return folderKey(); }, m_userPage);
    addPages("CreateFolderKeyWizard", FolderKeyIcon,
             {m_introductionPage, m_permissionsPage, getSelectActiveStatusWizardPage(),
              getSelectActiveMonthsWizardPage(), getSelectActiveDaysWizardPage(), getSelectActiveHoursWizardPage(),
              getSelectSessionDurationWizardPage(), getSelectExpirationDateWizardPage(), getSelectPasscodeWizardPage(),
              m_userPage, m_confirmationPage});
}

zarv::data::FolderKey CreateFolderKeyWizard::folderKey() const
{
    return createkey::FolderKeyRules(*this);
}

// Like documentKeys(), reads the pages as they stand, so the wizard must still exist when this is
// called.
QList<zarv::data::FolderKey> CreateFolderKeyWizard::folderKeys() const
{
    return createkey::FolderKeys(folderKey(), m_userPage->selectedItems(), m_objectId, m_objectName);
}
