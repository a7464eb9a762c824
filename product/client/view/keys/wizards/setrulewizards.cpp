/*
 * Implements the wizards that each change one rule of an existing key. A derived constructor calls
 * build(), which creates three pages and hands them to addPages(); from then on the accessors read
 * the selection page's fields by name. Entering the confirmation page calls the wizard's
 * summary(), and isComplete() asks isChoiceComplete(), so text and Finish button both follow the
 * current fields. The accessors hold no copy of the choice. Facts about the key's present state,
 * given through the setters, must arrive before the confirmation is entered.
 */
#include "product/client/view/keys/wizards/setrulewizards.h"

#include "library/gui/framework/linguist.h"
#include "product/client/view/keys/wizards/keyrulestorage.h"
#include "product/client/view/keys/wizards/keysummary.h"
#include "product/client/view/keys/wizards/selectactivehourswizardpage.h"
#include "product/client/view/keys/wizards/selectexpirationdatewizardpage.h"
#include "product/client/view/keys/wizards/selectpasscodewizardpage.h"
#include "product/client/view/keys/wizards/selectrevisionwizardpage.h"
#include "product/client/view/keys/wizards/selectsessiondurationwizardpage.h"
#include "product/client/view/shared/wizardpagesupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QIcon>
#include <QTextEdit>

namespace {

const char* const SetRuleIcon = "wizard-finish";

// Joins context and suffix into the id to look up: "SetPasscodeWizard" and "Title" give
// "SetPasscodeWizardTitle" in the context "SetPasscodeWizard".
QString SetRuleTranslate(const char* context, const char* suffix)
{
    const QByteArray id = QByteArray(context) + suffix;
    return QCoreApplication::translate(context, id.constData());
}

}  // namespace

const SetRule SetActiveHoursWizard::m_Rule = {"SetActiveHoursWizard",
                                              "SetActiveHoursIntroductionWizardPage",
                                              "SetActiveHoursConfirmationWizardPage",
                                              "active-hours",
                                              "Text",
                                              true};
const SetRule SetExpirationDateWizard::m_Rule = {"SetExpirationDateWizard",
                                                 "SetExpirationDateIntroductionWizardPage",
                                                 "SetExpirationDateConfirmationWizardPage",
                                                 "expiration-date",
                                                 "Text",
                                                 true};
const SetRule SetPasscodeWizard::m_Rule = {"SetPasscodeWizard",
                                           "SetPasscodeIntroductionWizardPage",
                                           "SetPasscodeConfirmationWizardPage",
                                           "passcode",
                                           "Text",
                                           true};
// Differs from the other rules in two ways: the introduction's text id is spelled out in full, and
// the object's name fills the first placeholder, the holder's the second.
const SetRule SetRevisionWizard::m_Rule = {
    "SetRevisionWizard", "SetRevisionIntroductionWizardPage",     "SetRevisionConfirmationWizardPage",
    "revision",          "SetRevisionIntroductionWizardPageText", false};
const SetRule SetSessionDurationWizard::m_Rule = {"SetSessionDurationWizard",
                                                  "SetSessionDurationIntroductionWizardPage",
                                                  "SetSessionDurationConfirmationWizardPage",
                                                  "session-duration",
                                                  "Text",
                                                  true};

// Makes no pages, because build() needs the derived class for its rule and its cast. Each derived
// constructor calls build() once this base is complete.
SetRuleWizard::SetRuleWizard(const QString& objectName, const QString& holderName, QWidget* parent)
    : QWizard(parent)
    , m_objectName(objectName)
    , m_holderName(holderName)
{}

SetRuleWizard::~SetRuleWizard() = default;

// Keeps a pointer to the rule, not a copy, so the rule must outlive the wizard; the static m_Rule
// members do. The order of the addPage() calls is the order in which Next walks the pages. Fields
// registered in a page's constructor become readable through the wizard only once that page is
// added here.
void SetRuleWizard::addPages(const SetRule& rule,
                             QWizardPage* introduction,
                             QWizardPage* selection,
                             QWizardPage* confirmation)
{
    m_rule = &rule;
    m_introductionPage = introduction;
    m_selectionPage = selection;
    m_confirmationPage = confirmation;
    setWindowTitle(SetRuleTranslate(rule.wizardContext, "Title"));
    setWindowIcon(QIcon(wizardpage::IconPath(rule.icon)));
    setMinimumSize(640, 480);
    setWizardStyle(QWizard::ModernStyle);
    addPage(m_introductionPage);
    addPage(m_selectionPage);
    addPage(m_confirmationPage);
}

// Dereferences m_rule, which is null until addPages() has run, so no sentence can be composed
// while the pages are still being constructed.
QString SetRuleWizard::sentence(const char* id) const
{
    return QCoreApplication::translate(m_rule->confirmationContext, id);
}

// Composes its text once, since the names are fixed for the life of the wizard. They are escaped
// because the text is set as HTML, where a name such as "a<b" would otherwise be read as markup.
SetRuleIntroductionWizardPage::SetRuleIntroductionWizardPage(const SetRule& rule,
                                                             const QString& objectName,
                                                             const QString& holderName,
                                                             QWidget* parent)
    : QWizardPage(parent)
    , m_objectName(objectName)
    , m_holderName(holderName)
{
    const char* context = rule.introductionContext;
    wizardpage::InitializeHeader(this, SetRuleTranslate(context, "Title"), SetRuleTranslate(context, "SubTitle"),
                                 rule.icon);
    const QString text = QCoreApplication::translate(context, rule.introductionTextId);
    const QString holder = m_holderName.toHtmlEscaped();
    const QString object = m_objectName.toHtmlEscaped();
    // Passing both names in one arg() call replaces the placeholders in a single pass, so a name
    // that itself contains "%2" is left as it is. Two chained calls would substitute into the
    // first name.
    wizardpage::AddConfirmationText(this)->setHtml(rule.holderNameFirst ? text.arg(holder, object)
                                                                        : text.arg(object, holder));
}

// Leaves the summary empty: the wizard is still inside build() here, with no rule set and no
// fields to read. initializePage() fills it in.
SetRuleConfirmationWizardPage::SetRuleConfirmationWizardPage(const SetRule& rule,
                                                             const QString& objectName,
                                                             const QString& holderName,
                                                             SetRuleWizard* wizard)
    : QWizardPage(wizard)
    , m_objectName(objectName)
    , m_holderName(holderName)
    , m_wizard(wizard)
    , m_summaryTextEdit(wizardpage::AddConfirmationText(this))
{
    const char* context = rule.confirmationContext;
    wizardpage::InitializeHeader(this, SetRuleTranslate(context, "Title"), SetRuleTranslate(context, "SubTitle"),
                                 SetRuleIcon);
}

void SetRuleConfirmationWizardPage::initializePage()
{
    // The names were written by other users: escaped, they show as typed and
    // cannot hide or restyle the sentences around them.
    m_summaryTextEdit->setHtml(m_wizard->summary(m_objectName.toHtmlEscaped(), m_holderName.toHtmlEscaped()));
}

// Nothing to undo on Back: this page registers no fields, and its text is written again at the
// next entry.
void SetRuleConfirmationWizardPage::cleanupPage() {}

// Emits no completeChanged(), because the fields it depends on belong to the selection page and do
// not change while this page is shown.
bool SetRuleConfirmationWizardPage::isComplete() const
{
    return m_wizard->isChoiceComplete();
}

SetActiveHoursWizard::SetActiveHoursWizard(const QString& objectName, const QString& holderName, QWidget* parent)
    : SetRuleWizard(objectName, holderName, parent)
{
    build<SetActiveHoursWizard, SelectActiveHoursWizardPage>();
}

// The name must match the one the selection page registered. For an unknown name QWizard::field()
// gives an invalid QVariant and only a warning, which toBool() turns into false, so a renamed
// field would read as unrestricted. The same holds for the other accessors, with the empty or zero
// value of their type.
bool SetActiveHoursWizard::restrictedHours() const
{
    return currentField("restrictedHours").toBool();
}

QTime SetActiveHoursWizard::activeFrom() const
{
    return currentField("fromTime").toTime();
}

QTime SetActiveHoursWizard::activeTo() const
{
    return currentField("toTime").toTime();
}

QString SetActiveHoursWizard::activeRegion() const
{
    return currentField("region").toString();
}

QString SetActiveHoursWizard::summary(const QString& objectName, const QString& holderName) const
{
    const QTime from = activeFrom();
    const QTime to = activeTo();
    // Without both times there is no window to print, so a missing time gets the same sentence as
    // an unrestricted key.
    if (!restrictedHours() || !from.isValid() || !to.isValid()) {
        return sentence("NoRestrictedHours").arg(objectName, holderName);
    }
    // With AP in the format the hour runs on a twelve-hour clock: 17:30 shows as 5:30 with its
    // afternoon mark.
    const QString timeFormat = QStringLiteral("h:mm AP");
    const QString text =
        sentence("RestrictedHours").arg(objectName, holderName, from.toString(timeFormat), to.toString(timeFormat));
    const QString problems = keysummary::ActiveHoursProblems(from, to, activeRegion());
    return problems.isEmpty() ? text : text + QStringLiteral("<br />") + problems;
}

// An unrestricted choice is complete at once, whatever the time and region fields still hold.
bool SetActiveHoursWizard::isChoiceComplete() const
{
    return !restrictedHours() || keyrules::IsActiveWindow(activeFrom(), activeTo(), activeRegion());
}

SetExpirationDateWizard::SetExpirationDateWizard(const QString& objectName, const QString& holderName, QWidget* parent)
    : SetRuleWizard(objectName, holderName, parent)
{
    build<SetExpirationDateWizard, SelectExpirationDateWizardPage>();
}

QDate SetExpirationDateWizard::expirationDate() const
{
    return currentField("expirationDateCalendar").toDate();
}

QString SetExpirationDateWizard::summary(const QString&, const QString&) const
{
    const QDate day = expirationDate();
    // Counts calendar days from today: with today the 10th and the last day the 12th, the result
    // is 2 and the sentence with a number is used. Today and tomorrow have sentences of their own
    // that take only the date.
    const qint64 days = keyrules::LocalToday().daysTo(day);
    const QString shown = keysummary::DayText(day);
    if (days == 0) {
        return sentence("Translation0").arg(shown);
    }
    if (days == 1) {
        return sentence("Translation1").arg(shown);
    }
    return sentence("TranslationN").arg(shown, QString::number(days));
}

// A field that holds no date converts to a null QDate, which keeps Finish disabled.
bool SetExpirationDateWizard::isChoiceComplete() const
{
    return expirationDate().isValid();
}

SetPasscodeWizard::SetPasscodeWizard(const QString& objectName, const QString& holderName, QWidget* parent)
    : SetRuleWizard(objectName, holderName, parent)
{
    build<SetPasscodeWizard, SelectPasscodeWizardPage>();
}

bool SetPasscodeWizard::noPasscode() const
{
    return currentField("noPasscode").toBool();
}

bool SetPasscodeWizard::passcodeIsValid() const
{
    return currentField("passcodeIsValid").toBool();
}

std::string SetPasscodeWizard::passcode() const
{
    return keyrules::StoredPasscode(currentField("passcode").toString());
}

QString SetPasscodeWizard::summary(const QString& objectName, const QString& holderName) const
{
    // The choice of no passcode is tested first, so a valid or invalid entry left in the passcode
    // field does not affect the sentence. Whether it speaks of a removal depends on
    // setKeyHasPasscode() having been called.
    const char* id = noPasscode()        ? (m_keyHasPasscode ? "PasscodeRemoved" : "NoPasscode")
                     : passcodeIsValid() ? "ValidPasscode"
                                         : "InvalidPasscode";
    return sentence(id).arg(objectName, holderName);
}

bool SetPasscodeWizard::isChoiceComplete() const
{
    return noPasscode() || passcodeIsValid();
}

SetRevisionWizard::SetRevisionWizard(const QString& documentName,
                                     const QString& holderName,
                                     QWidget* parent,
                                     int documentId)
    : SetRuleWizard(documentName, holderName, parent)
{
    // The document's id travels through build() to the selection page's constructor, after the
    // wizard itself.
    build<SetRevisionWizard, SelectRevisionWizardPage>(documentId);
}

bool SetRevisionWizard::currentRevision() const
{
    return currentField("currentRevision").toBool();
}

// Reads as text the same field that summary() reads as a date and time, so the page's value must
// convert to both.
std::string SetRevisionWizard::revisionDateTime() const
{
    return currentField("revisionDateTime").toString().toStdString();
}

std::string SetRevisionWizard::revisionSysStart() const
{
    return currentField("revisionSysStart").toString().toStdString();
}

QString SetRevisionWizard::summary(const QString&, const QString&) const
{
    if (currentRevision()) {
        return sentence("CurrentRevision");
    }
    const QDateTime shown = currentField("revisionDateTime").toDateTime();
    // Year first and a 24-hour clock: seven minutes and nine seconds past two in the afternoon of
    // 5 March 2024 shows as 2024-03-05 14:07:09.
    return sentence("PreviousRevision").arg(shown.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// The start text is what marks an earlier revision as chosen; while it is empty, only the current
// revision counts as complete.
bool SetRevisionWizard::isChoiceComplete() const
{
    return currentRevision() || !revisionSysStart().empty();
}

SetSessionDurationWizard::SetSessionDurationWizard(const QString& objectName,
                                                   const QString& holderName,
                                                   QWidget* parent)
    : SetRuleWizard(objectName, holderName, parent)
{
    build<SetSessionDurationWizard, SelectSessionDurationWizardPage>();
}

bool SetSessionDurationWizard::restrictedDuration() const
{
    return currentField("restrictedDuration").toBool();
}

int SetSessionDurationWizard::durationSpinBox() const
{
    return currentField("durationSpinBox").toInt();
}

// An index, not a factor: a spin box value of 2 with index 1 means two hours, with index 0 two
// minutes. A caller has to read both fields to get a length of time.
int SetSessionDurationWizard::durationComboBox() const
{
    return currentField("durationComboBox").toInt();
}

QString SetSessionDurationWizard::summary(const QString& objectName, const QString& holderName) const
{
    if (!restrictedDuration() || durationSpinBox() == 0) {
        // The key's present limit only selects the wording: with 1800 seconds set, leaving the
        // duration out is announced as a removal, with 0 as no restriction.
        return sentence(m_keySessionDuration > 0 ? "SessionDurationRemoved" : "NoRestrictedDuration")
            .arg(objectName, holderName);
    }
    // A value of 90 with index 0 is written as "90" followed by the translated word for minutes;
    // the number is not converted between units.
    return sentence("RestrictedDuration")
        .arg(objectName, holderName, QString::number(durationSpinBox()),
             Linguist::tr(durationComboBox() != 0 ? "hours" : "minutes"));
}

// The page's spin box starts at 1, so a zero here means that the field gave no number.
bool SetSessionDurationWizard::isChoiceComplete() const
{
    return !restrictedDuration() || durationSpinBox() != 0;
}
