/*
 * Builds a page of two tick boxes from a table and leaves their layout and starting state to the
 * base class.
 */
#include "product/client/view/keys/wizards/selectfolderkeypermissionswizardpage.h"

#include "product/client/view/shared/wizardpagesupport.h"

#include <QVBoxLayout>

namespace {

// Texts of the page's own context.
const std::vector<CheckBoxField> FolderPermissions = {
    {"PermissionViewFolderContents", "permissionViewFolderContents", true},
    {"PermissionSearchFolderContents", "permissionSearchFolderContents", true},
};

}  // namespace

SelectFolderKeyPermissionsWizardPage::SelectFolderKeyPermissionsWizardPage(QWidget* parent)
    : CheckBoxWizardPage(parent)
{
    wizardpage::InitializeHeader(this, tr("SelectFolderKeyPermissionsWizardPageTitle"),
                                 tr("SelectFolderKeyPermissionsWizardPageSubTitle"), "key-permissions");
    // The class name is the context that tr() uses as well.
    addCheckBoxFields(FolderPermissions, staticMetaObject.className(), new QVBoxLayout(this));
    tickInitialBoxes();
}

// Left empty because Qt's own version resets the page's fields on Back.
void SelectFolderKeyPermissionsWizardPage::cleanupPage() {}
