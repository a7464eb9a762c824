/*
 * Walks the logged-on user through a password change in four pages: introduction, authentication,
 * new password and confirmation. The pages check their entries in validatePage, mostly through
 * PassesChecks, which shows one warning at a time and keeps the page open. The new-password page
 * sends the change from its own validatePage, so the password is already stored when the
 * confirmation page opens. That last page learns what was entered from the wizard fields that the
 * page before it registered.
 */
#include "product/client/view/account/resetpasswordwizard.h"

#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/horizontalline.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/security/cryptographer.h"
#include "product/client/component/logonsession.h"
#include "product/client/view/account/passwordrules.h"
#include "product/client/view/shared/wizardpagesupport.h"

#include "updateuserreply3.pb.h"
#include "updateuserrequest3.pb.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

const char* const PasswordIcon = "reset-password";
// The three states of the light on the new-password page, chosen in newPasswordTextChanged.
const char* const WeakIcon = "password-weak";
const char* const FairIcon = "password-fair";
const char* const StrongIcon = "password-strong";
const char* const ResetConfirmationIcon = "wizard-finish";

const Cryptographer& TheCryptographer()
{
    // ACE_Null_Mutex means that the singleton is created without locking, so the first call must
    // not race with one from another thread.
    return *ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
}

// The hash of a password as the log-on sends it.
std::string PasswordHash(const QString& password)
{
    return TheCryptographer().hashPassword(password.toUtf8().toStdString());
}

// The password is the one that the Registry's record holds.
bool IsCurrentPassword(const QString& password)
{
    // The typed password is hashed first, and that hash is compared with the stored text. The
    // result is used as a plain yes or no.
    return TheCryptographer().decodePassword(PasswordHash(password),
                                             LoggedOnUser().user_security_descriptor().password());
}

// The password is one that the server may hold now: the Registry's, or a
// new one whose change the server never confirmed.
bool IsPossiblePassword(const QString& password)
{
    // Hashed once, outside the loop, because the same hash is tested against every candidate. With
    // no candidates any_of gives false, and the password is refused.
    const std::string hash = PasswordHash(password);
    const std::vector<std::string> stored = LogonSession::PossiblePasswords();
    return std::any_of(stored.begin(), stored.end(), [&hash](const std::string& storedPassword) {
        return TheCryptographer().decodePassword(hash, storedPassword);
    });
}

QString OptionalTextId(const char* textId)
{
    // "PasswordNumberRequirement" becomes "PasswordNumberRequirementOptional", so each class rule
    // needs a translation under both ids.
    return QString::fromLatin1(textId) + QStringLiteral("Optional");
}

// Shows the first failed check of a page; true when every check passed.
struct Check
{
    // Worked out by the caller while it builds the list, before any check is looked at. A test
    // that is costly or depends on an earlier one therefore belongs in a later call of
    // PassesChecks, not further down the same list.
    bool failed;
    const char* warningId;
};

// The order of the list decides which warning the user sees when several checks fail. The context
// is passed in because a free function has no tr of its own; the pages give their class name,
// under which their texts are translated.
bool PassesChecks(QWizardPage* page, std::initializer_list<Check> checks, const char* context)
{
    for (const Check& check : checks) {
        if (check.failed) {
            MessageBox::warning(page, page->title(), QCoreApplication::translate(context, check.warningId),
                                MessageBox::Ok);
            return false;
        }
    }
    return true;
}

// Stores the new password of the logged-on user on the server; the verdict.
// A change whose reply never came may have been made all the same: the new
// password is then kept beside the old one, either of which is the user's.
ReplyVerdict StorePassword(const std::string& storedPassword)
{
    zarv::data::UpdateUserRequest request;
    zarv::data::User& user = *request.mutable_user();
    // The request carries just the user's id and the new password; no other field of the user is
    // set here.
    user.set_user_id(LoggedOnUser().user_id());
    user.mutable_user_security_descriptor()->set_password(storedPassword);
    const auto reply = ServerCall(common::UpdateUser).call<zarv::data::UpdateUserReply>(request);
    // The session's own record follows the server: it takes the new password after an accepted
    // reply and keeps it in doubt after none. With any other outcome the server has answered
    // without accepting, and the kept passwords stay as they were.
    if (reply) {
        LogonSession::KeepPassword(storedPassword);
    } else if (reply.verdict().outcome() == ReplyVerdict::Outcome::NoReply) {
        LogonSession::KeepPasswordInDoubt(storedPassword);
    }
    return reply.verdict();
}

// Says that the password was not changed, or may not have been, and why.
void TellPasswordNotChanged(QWizardPage* page, const ReplyVerdict& verdict)
{
    // The texts belong to the page that calls this, so its class name is spelled out as the
    // context.
    const char* const context = "ResetPasswordReinitializeWizardPage";
    const ChangeNotDone notChanged{QCoreApplication::translate(context, "PasswordNotChanged"),
                                   QCoreApplication::translate(context, "PasswordMayNotHaveChanged")};
    QString why = ReplyFailureText(verdict);
    // Without a reply the outcome is unknown, so the user is also told that the new password may
    // already be in force.
    if (verdict.outcome() == ReplyVerdict::Outcome::NoReply) {
        why += QLatin1Char(' ') + QCoreApplication::translate(context, "PasswordMayHaveChanged");
    }
    MessageBox box(MessageBox::Warning, page->title(), notChanged.textFor(verdict), MessageBox::Ok, page);
    box.setInformativeText(why);
    box.exec();
}

}  // namespace

// Adding the pages in this order fixes the path: addPage hands out ascending ids, and no page here
// overrides nextId, so Next goes to the following id.
ResetPasswordWizard::ResetPasswordWizard(QWidget* parent)
    : QWizard(parent)
    , m_introductionPage(new ResetPasswordIntroductionWizardPage(this))
    , m_authenticatePage(new ResetPasswordAuthenticateWizardPage(this))
    , m_reinitializePage(new ResetPasswordReinitializeWizardPage(this))
    , m_confirmationPage(new ResetPasswordConfirmationWizardPage(this))
{
    addPage(m_introductionPage);
    addPage(m_authenticatePage);
    addPage(m_reinitializePage);
    addPage(m_confirmationPage);
    setWindowTitle(tr("ResetPasswordWizardTitle"));
    setWindowIcon(QIcon(wizardpage::IconPath(PasswordIcon)));
    setMinimumSize(640, 480);
    setWizardStyle(QWizard::ModernStyle);
    // By the last page the password has been changed and there is nothing left to cancel.
    // setOptions replaces the whole set of options, so a further one must be combined with this
    // one.
    setOptions(QWizard::NoCancelButtonOnLastPage);
}

ResetPasswordWizard::~ResetPasswordWizard() = default;

ResetPasswordIntroductionWizardPage::ResetPasswordIntroductionWizardPage(QWidget* parent)
    : QWizardPage(parent)
{
    wizardpage::InitializeHeader(this, tr("ResetPasswordIntroductionWizardPageTitle"),
                                 tr("ResetPasswordIntroductionWizardPageSubTitle"), PasswordIcon);
    wizardpage::SetWatermark(this, "magic_wand_password_field");
}

ResetPasswordAuthenticateWizardPage::ResetPasswordAuthenticateWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_userNameLineEdit(new QLineEdit)
    , m_currentPasswordLineEdit(new QLineEdit)
{
    wizardpage::InitializeHeader(this, tr("ResetPasswordAuthenticateWizardPageTitle"),
                                 tr("ResetPasswordAuthenticateWizardPageSubTitle"), PasswordIcon);
    m_currentPasswordLineEdit->setEchoMode(QLineEdit::Password);
    // The line edits were created without a parent. Adding them to a layout installed on the page
    // makes the page their parent, and it deletes them.
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("UserName"), m_userNameLineEdit);
    layout->addRow(tr("CurrentPassword"), m_currentPasswordLineEdit);
    // The field names lack the trailing asterisk that would make them mandatory, so Next stays
    // enabled with empty entries and validatePage does the warning.
    registerField(QStringLiteral("userName"), m_userNameLineEdit);
    registerField(QStringLiteral("currentPassword"), m_currentPasswordLineEdit);
}

// Runs whenever Next leads to this page, so credentials typed on an earlier visit have to be typed
// again.
void ResetPasswordAuthenticateWizardPage::initializePage()
{
    m_userNameLineEdit->clear();
    m_currentPasswordLineEdit->clear();
}

bool ResetPasswordAuthenticateWizardPage::validatePage()
{
    const QString userName = m_userNameLineEdit->text().trimmed();
    const QString password = m_currentPasswordLineEdit->text().trimmed();
    // Each check runs only when the ones before it passed.
    if (!PassesChecks(
            this, {{userName.isEmpty(), "UserNameEmptyWarning"}, {password.isEmpty(), "CurrentPasswordEmptyWarning"}},
            metaObject()->className())) {
        return false;
    }
    // The Registry's user_name is compared with the hash of the typed name, not with the name
    // itself.
    const bool nameMatches =
        TheCryptographer().hashUserName(userName.toUtf8().toStdString()) == LoggedOnUser().user_name();
    if (!PassesChecks(this, {{!nameMatches, "InvalidUserNameWarning"}}, metaObject()->className())) {
        return false;
    }
    // After a change that the server never confirmed, the old password and
    // the new one may each be the one it holds: the user typed both.
    return PassesChecks(this, {{!IsPossiblePassword(password), "InvalidPasswordWarning"}}, metaObject()->className());
}

ResetPasswordReinitializeWizardPage::ResetPasswordReinitializeWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_passwordLengthRequirementCheckBox(new QCheckBox(tr("PasswordLengthRequirement")))
    , m_passwordLowercaseRequirementCheckBox(new QCheckBox)
    , m_passwordUppercaseRequirementCheckBox(new QCheckBox)
    , m_passwordNumberRequirementCheckBox(new QCheckBox)
    , m_passwordSymbolRequirementCheckBox(new QCheckBox)
    , m_enterNewPasswordLineEdit(new QLineEdit)
    , m_confirmNewPasswordLineEdit(new QLineEdit)
{
    wizardpage::InitializeHeader(this, tr("ResetPasswordReinitializeWizardPageTitle"),
                                 tr("ResetPasswordReinitializeWizardPageSubTitle"), WeakIcon);
    // validatePage stores the password before this page is left, so going back could not undo it.
    // A commit page shows Commit in place of Next and bars the way back once it is passed.
    setCommitPage(true);

    auto* requirements = new QGroupBox(tr("PasswordRequirements"));
    auto* requirementsLayout = new QVBoxLayout(requirements);
    m_passwordLengthRequirementCheckBox->setEnabled(false);
    requirementsLayout->addWidget(m_passwordLengthRequirementCheckBox);
    const std::array<QCheckBox*, passwordrules::ClassCount> classBoxes = classCheckBoxes();
    for (int rule = 0; rule < passwordrules::ClassCount; ++rule) {
        // Disabled boxes are for display: the user cannot tick them, and newPasswordTextChanged
        // sets them from the assessment.
        classBoxes[rule]->setEnabled(false);
        classBoxes[rule]->setText(tr(passwordrules::ClassRules[rule].textId));
        requirementsLayout->addWidget(classBoxes[rule]);
        // The confirmation page reads these ticks back under the same names, taken from the same
        // table.
        registerField(QString::fromLatin1(passwordrules::ClassRules[rule].field), classBoxes[rule]);
    }

    m_enterNewPasswordLineEdit->setEchoMode(QLineEdit::Password);
    m_confirmNewPasswordLineEdit->setEchoMode(QLineEdit::Password);
    registerField(QStringLiteral("enterNewPassword"), m_enterNewPasswordLineEdit);
    registerField(QStringLiteral("confirmNewPassword"), m_confirmNewPasswordLineEdit);
    auto* entries = new QFormLayout;
    entries->addRow(tr("EnterNewPassword"), m_enterNewPasswordLineEdit);
    entries->addRow(tr("ConfirmNewPassword"), m_confirmNewPasswordLineEdit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(requirements);
    layout->addWidget(utils::CreateHorizontalLine(this));
    layout->addLayout(entries);

    // Just the first entry is watched. The confirmation has no effect on the rules shown and is
    // compared in validatePage.
    connect(m_enterNewPasswordLineEdit, &QLineEdit::textChanged, this,
            &ResetPasswordReinitializeWizardPage::newPasswordTextChanged);
}

// Box i shows rule i of ClassRules, and the loops of the constructor and newPasswordTextChanged
// rely on it. A rule added or moved there needs the same change here, or a box would show another
// rule's text and tick.
std::array<QCheckBox*, passwordrules::ClassCount> ResetPasswordReinitializeWizardPage::classCheckBoxes() const
{
    return {m_passwordLowercaseRequirementCheckBox, m_passwordUppercaseRequirementCheckBox,
            m_passwordNumberRequirementCheckBox, m_passwordSymbolRequirementCheckBox};
}

void ResetPasswordReinitializeWizardPage::initializePage()
{
    m_enterNewPasswordLineEdit->clear();
    // Clearing an entry that is already empty emits no textChanged, as on the first visit, so the
    // display is reset by a direct call. An empty password is not acceptable, which makes that
    // call clear and disable the confirmation too.
    newPasswordTextChanged(QString());
}

// Brings the boxes, their wording, the confirmation entry and the light into line with the text.
// "abcdef1" is long enough but meets two classes, so the light is FairIcon and the confirmation
// stays disabled. "Abcdef1" meets three: it is acceptable, and the unmet symbol class is now
// worded as optional. "Abcdef1!" meets four, and every class is worded as optional.
void ResetPasswordReinitializeWizardPage::newPasswordTextChanged(const QString& text)
{
    const QString password = text.trimmed();
    const passwordrules::Assessment assessment = passwordrules::Assess(password);
    const std::array<QCheckBox*, passwordrules::ClassCount> classBoxes = classCheckBoxes();
    m_passwordLengthRequirementCheckBox->setChecked(assessment.length);
    for (int rule = 0; rule < passwordrules::ClassCount; ++rule) {
        const char* textId = passwordrules::ClassRules[rule].textId;
        classBoxes[rule]->setChecked(assessment.classes[rule]);
        // The temporary byte array lives until the end of the whole expression, so the pointer is
        // still valid inside tr.
        classBoxes[rule]->setText(assessment.optional(rule) ? tr(OptionalTextId(textId).toLatin1().constData())
                                                            : tr(textId));
    }
    const bool acceptable = assessment.acceptable();
    // A confirmation typed for an earlier text must not linger behind a disabled entry.
    if (!acceptable) {
        m_confirmNewPasswordLineEdit->clear();
    }
    m_confirmNewPasswordLineEdit->setEnabled(acceptable);
    // Length outranks the classes: "aA1!" meets all four classes but has 4 characters, so it shows
    // WeakIcon.
    setLight(acceptable ? StrongIcon : assessment.length ? FairIcon : WeakIcon);
}

void ResetPasswordReinitializeWizardPage::setLight(const char* icon)
{
    setPixmap(QWizard::LogoPixmap, QPixmap(wizardpage::IconPath(icon)));
}

bool ResetPasswordReinitializeWizardPage::validatePage()
{
    const QString password = m_enterNewPasswordLineEdit->text().trimmed();
    const QString confirmation = m_confirmNewPasswordLineEdit->text().trimmed();
    const passwordrules::Assessment assessment = passwordrules::Assess(password);
    const char* context = metaObject()->className();
    // An empty password also fails the length and class checks, so emptiness comes first to give
    // the more helpful warning.
    if (!PassesChecks(
            this,
            {{password.isEmpty(), "EnterNewPasswordEmptyWarning"},
             {!assessment.length, "NewPasswordFailsLengthRequirementWarning"},
             {assessment.classesMet < passwordrules::RequiredClasses, "NewPasswordFailsOptionalRequirementsWarning"}},
            context)) {
        return false;
    }
    // The typed password is compared here with the Registry's record alone, not with passwords in
    // doubt, so a change that got no reply can be tried again with the same new password. The ||
    // stops at the first failure, so at most one warning appears.
    if (!PassesChecks(this, {{IsCurrentPassword(password), "NewPasswordCannotEqualCurrentPasswordWarning"}}, context)
        || !PassesChecks(this,
                         {{confirmation.isEmpty(), "ConfirmNewPasswordEmptyWarning"},
                          {confirmation != password, "NewPasswordNotConfirmedWarning"}},
                         context)) {
        return false;
    }
    // Nothing is sent until every check has passed. The stored form is the encoded hash, the
    // counterpart of what IsCurrentPassword hands to decodePassword.
    const ReplyVerdict verdict = StorePassword(TheCryptographer().encodePassword(PasswordHash(password)));
    if (!verdict.accepted()) {
        TellPasswordNotChanged(this, verdict);
        // Returning false keeps the page open with its entries, so the user can press Commit
        // again.
        return false;
    }
    return true;
}

ResetPasswordConfirmationWizardPage::ResetPasswordConfirmationWizardPage(QWidget* parent)
    : QWizardPage(parent)
    , m_confirmationTextEdit(wizardpage::AddConfirmationText(this))
{
    wizardpage::InitializeHeader(this, tr("ResetPasswordConfirmationWizardPageTitle"),
                                 tr("ResetPasswordConfirmationWizardPageSubTitle"), ResetConfirmationIcon);
    setFinalPage(true);
}

void ResetPasswordConfirmationWizardPage::initializePage()
{
    // Trimmed as in validatePage, so that the length shown is that of the password stored, without
    // surrounding blanks.
    const QString password = field(QStringLiteral("enterNewPassword")).toString().trimmed();
    QString html = tr("PasswordHasThisLength").arg(password.size()) + QStringLiteral("<br><br>")
                   + tr("PasswordSatisfiesTheseRequirements") + QStringLiteral("<ul>");
    for (const passwordrules::ClassRule& rule : passwordrules::ClassRules) {
        // The ticks still describe the stored password, because the commit page cannot be
        // revisited. The plain textId is used even for a class that was worded as optional, since
        // here it is listed as met.
        if (field(QString::fromLatin1(rule.field)).toBool()) {
            html += QStringLiteral("<li>") + tr(rule.textId) + QStringLiteral("</li>");
        }
    }
    m_confirmationTextEdit->setHtml(html + QStringLiteral("</ul>"));
}
