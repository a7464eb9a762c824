/*
 * Asks whether a key is to be active and keeps the page's logo in step with the check box.
 */
#include "product/client/view/keys/wizards/selectactivestatuswizardpage.h"

#include "product/client/view/shared/wizardpagesupport.h"

#include <QCheckBox>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

const char* const ActiveLogo = "key-active";
const char* const InactiveLogo = "key-inactive";

}  // namespace

SelectActiveStatusWizardPage::SelectActiveStatusWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_activeStatusCheckBox(new QCheckBox)
{
    wizardpage::InitializeHeader(this, tr("SelectActiveStatusWizardPageTitle"),
                                 tr("SelectActiveStatusWizardPageSubTitle"), InactiveLogo);
    m_activeStatusCheckBox->setText(tr("ActiveStatus"));
    registerField(QStringLiteral("active"), m_activeStatusCheckBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_activeStatusCheckBox);
    // Connected before the tick below: the header starts with the inactive logo, and the change
    // from unticked to ticked is what swaps it for the active one.
    connect(m_activeStatusCheckBox, &QCheckBox::stateChanged, this, &SelectActiveStatusWizardPage::toggleActiveStatus);
    m_activeStatusCheckBox->setChecked(true);
}

// Empty so that Back does not reset the box, as QWizardPage's own version would.
void SelectActiveStatusWizardPage::cleanupPage() {}

void SelectActiveStatusWizardPage::toggleActiveStatus(int state)
{
    setPixmap(QWizard::LogoPixmap, QPixmap(wizardpage::IconPath(state != 0 ? ActiveLogo : InactiveLogo)));
}
