/*
 * Builds the page that offers the twelve months as wizard fields, passing a fixed table and its
 * own texts to the shared base page.
 */
#include "product/client/view/keys/wizards/selectactivemonthswizardpage.h"

namespace {

// The lower-case strings name the wizard fields, so whatever reads a month must spell them the
// same way.
const std::vector<CheckBoxField> MonthFields = {
    {"January", "january", true}, {"February", "february", true}, {"March", "march", true},
    {"April", "april", true},     {"May", "may", true},           {"June", "june", true},
    {"July", "july", true},       {"August", "august", true},     {"September", "september", true},
    {"October", "october", true}, {"November", "november", true}, {"December", "december", true},
};

}  // namespace

SelectActiveMonthsWizardPage::SelectActiveMonthsWizardPage(QWidget* parent)
    : ActivePeriodWizardPage(parent,
                             tr("SelectActiveMonthsWizardPageTitle"),
                             tr("SelectActiveMonthsWizardPageSubTitle"),
                             "active-months",
                             tr("ActiveMonths"),
                             MonthFields)
{}
