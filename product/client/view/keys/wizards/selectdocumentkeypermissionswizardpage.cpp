/*
 * Offers a document key's permissions as check boxes and ties the update permission to the
 * wizard's choice of revision. initializePage may lock that box on arrival and cleanupPage unlocks
 * it on Back, so the two must change together.
 */
#include "product/client/view/keys/wizards/selectdocumentkeypermissionswizardpage.h"

#include "product/client/view/shared/wizardpagesupport.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// Named once because the table gives the box this name and both page hooks look it up by it.
const char* const UpdateField = "permissionUpdateDocument";

// Texts of the shared context Linguist.
const std::vector<CheckBoxField> Permissions = {
    {"PermissionViewDocumentContents", "permissionViewDocumentContents", true},
    {"PermissionUpdateDocument", UpdateField, false},
    {"PermissionCopyDocumentContentsFromClipboard", "permissionCopyDocumentContentsFromClipboard", false},
    {"PermissionCopyDocumentContentsToClipboard", "permissionCopyDocumentContentsToClipboard", false},
    {"PermissionExportDocumentContentsToTextFile", "permissionExportDocumentContentsToTextFile", false},
    {"PermissionExportDocumentContentsToPdfFile", "permissionExportDocumentContentsToPdfFile", false},
    {"PermissionPrintDocumentContents", "permissionPrintDocumentContents", false},
    {"PermissionSearchDocumentContents", "permissionSearchDocumentContents", true},
};

}  // namespace

SelectDocumentKeyPermissionsWizardPage::SelectDocumentKeyPermissionsWizardPage(QWidget* parent)
    : CheckBoxWizardPage(parent)
{
    wizardpage::InitializeHeader(this, tr("SelectDocumentKeyPermissionsWizardPageTitle"),
                                 tr("SelectDocumentKeyPermissionsWizardPageSubTitle"), "key-permissions");
    addCheckBoxFields(Permissions, "Linguist", new QVBoxLayout(this));
    tickInitialBoxes();
}

void SelectDocumentKeyPermissionsWizardPage::initializePage()
{
    // False covers an earlier revision and also a wizard without such a field, where field() gives
    // an empty QVariant. When true, nothing is enabled here.
    if (!field(QStringLiteral("currentRevision")).toBool()) {
        QCheckBox* update = checkBox(UpdateField);
        update->setChecked(false);
        update->setEnabled(false);
    }
}

void SelectDocumentKeyPermissionsWizardPage::cleanupPage()
{
    QCheckBox* update = checkBox(UpdateField);
    update->setChecked(false);
    // Without this, a user who went Back and then chose the current revision would find the box
    // still locked.
    update->setEnabled(true);
}
