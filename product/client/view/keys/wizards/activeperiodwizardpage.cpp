/*
 * Ties one checkable group box to the check boxes inside it, so that toggling the group sets them
 * all together. The constructor sends the first toggle itself, so the order of its steps matters.
 */
#include "product/client/view/keys/wizards/activeperiodwizardpage.h"

#include "product/client/view/shared/wizardpagesupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

ActivePeriodWizardPage::ActivePeriodWizardPage(QWidget* parent,
                                               const QString& title,
                                               const QString& subTitle,
                                               const char* logo,
                                               const QString& groupTitle,
                                               const std::vector<CheckBoxField>& rows)
    : CheckBoxWizardPage(parent)
    , m_groupBox(new QGroupBox)
{
    wizardpage::InitializeHeader(this, title, subTitle, logo);
    addCheckBoxFields(rows, "Linguist", new QVBoxLayout(m_groupBox));
    m_groupBox->setTitle(groupTitle);
    m_groupBox->setCheckable(true);
    // A checkable group box starts checked and emits toggled only on a change. Unchecking it
    // before the connection lets the later setChecked(true) run toggleCheckBoxes(true) and tick
    // the boxes.
    m_groupBox->setChecked(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_groupBox);
    connect(m_groupBox, &QGroupBox::toggled, this, &ActivePeriodWizardPage::toggleCheckBoxes);
    m_groupBox->setChecked(true);
}

// The base version would reset the page's fields when the user goes Back.
void ActivePeriodWizardPage::cleanupPage() {}

void ActivePeriodWizardPage::toggleCheckBoxes(bool on)
{
    for (QCheckBox* box : checkBoxes()) {
        box->setChecked(on);
    }
}
