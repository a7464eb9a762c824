/*
 * Builds the page that offers the seven weekdays as wizard fields by handing a fixed table and its
 * own texts to the shared base page.
 */
#include "product/client/view/keys/wizards/selectactivedayswizardpage.h"

namespace {

// The second string of an entry is the wizard field's name, so code that reads it must spell it
// the same way.
const std::vector<CheckBoxField> DayFields = {
    {"Monday", "monday", true},     {"Tuesday", "tuesday", true}, {"Wednesday", "wednesday", true},
    {"Thursday", "thursday", true}, {"Friday", "friday", true},   {"Saturday", "saturday", true},
    {"Sunday", "sunday", true},
};

}  // namespace

SelectActiveDaysWizardPage::SelectActiveDaysWizardPage(QWidget* parent)
    : ActivePeriodWizardPage(parent,
                             tr("SelectActiveDaysWizardPageTitle"),
                             tr("SelectActiveDaysWizardPageSubTitle"),
                             "active-days",
                             tr("ActiveDays"),
                             DayFields)
{}
