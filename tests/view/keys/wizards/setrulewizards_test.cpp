// The set-one-rule wizards: the completeness and the summary of each member,
// the accessors, Cancel, and going Back and Next; the revision member
// against the test server (fixture keywizards.textproto).

#include "library/common/clock.h"
#include "library/security/cryptographer.h"
#include "product/client/view/keys/wizards/keywizards.h"
#include "product/client/view/keys/wizards/selectpasscodewizardpage.h"
#include "product/client/view/keys/wizards/setrulewizards.h"
#include "product/client/view/shared/revisionhistorylistwidget.h"
#include "tests/support/clientsession.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/wizardpagetestsupport.h"
#include "tests/view/keys/wizards/keywizardstestsupport.h"

#include "securitydescriptor3.pb.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QWizard>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using keywizardtest::CharterId;
using keywizardtest::ChooseHours;
using keywizardtest::EarlierRevision;
using keywizardtest::LocalRegion;
using keywizardtest::RedTexts;
using keywizardtest::Settle;
using keywizardtest::ShownText;
using keywizardtest::SummaryOf;
using keywizardtest::Tess;
using keywizardtest::TessSession;
using keywizardtest::TimeZoneTable;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Sunday 10 January 2027, 10:00 in Berlin.
const char* const SetRuleNow = "2027-01-10 09:00:00";

// The literal texts in MemberCases spell these two names out, so a change here must be made there
// too. Neither holds a character that HTML treats specially;
// NamesShowAsTypedAndHideNothingAfterThem covers names that do.
const QString Object = QStringLiteral("Charter");
const QString Holder = QStringLiteral("Casey Reed");

// One choice on a member's selection page, and what the confirmation then
// says and allows.
struct MemberCase
{
    const char* name;
    // A factory and not a wizard, because the table is built during static initialisation, and a
    // QWidget may not be constructed before the QApplication exists.
    std::function<std::unique_ptr<SetRuleWizard>()> create;
    // Runs while the selection page, page 1, is the current one, so it may act on currentPage().
    std::function<void(QWizard&)> choose;
    // Compared as a prefix of the shown text, since an incomplete choice adds its red sentences
    // after it.
    QString summary;
    // Compared as a whole list: an empty one means that nothing in the summary may be red.
    QStringList red;
    // Whether Finish is enabled on the confirmation page.
    bool complete;
};

// QWizard finds a field by its registered name and merely logs a warning for an unknown one. A
// misspelt name therefore leaves the default in place and shows up later, as a wrong summary or
// accessor value.
void Set(QWizard& wizard, const char* field, const QVariant& value)
{
    wizard.setField(QLatin1String(field), value);
}

// Works for a wizard that can be constructed from object, holder and parent. The lambda's
// unique_ptr<Wizard> converts to the base pointer when std::function returns it, so Wizard must
// derive publicly from SetRuleWizard. Object and Holder are read when the factory is called, not
// when the table is built.
template <class Wizard>
std::function<std::unique_ptr<SetRuleWizard>()> Create()
{
    return [] { return std::make_unique<Wizard>(Object, Holder, nullptr); };
}

// Returns the step instead of taking it, so that the table can hold it. The arguments are captured
// by value because they are gone by the time the test runs the step. The hours page must be the
// current page then.
std::function<void(QWizard&)> Hours(bool restricted, QTime from, QTime to, bool noRegion = false)
{
    return [=](QWizard& wizard) {
        ChooseHours(*wizard.currentPage(), restricted, from, to);
        if (noRegion) {
            // Index -1 is QComboBox's state of having no selection, which a user cannot pick from
            // the list.
            wizardtest::Buddy<QComboBox>(*wizard.currentPage(), QStringLiteral("Region:"))->setCurrentIndex(-1);
        }
    };
}

// Counts from 10 January 2027, the day that SetRuleNow gives in Berlin, and not from the test's
// clock; the two must change together. Expiry(1) picks 11 January and Expiry(10) picks 20 January.
std::function<void(QWizard&)> Expiry(int daysAhead)
{
    return
        [daysAhead](QWizard& wizard) { Set(wizard, "expirationDateCalendar", QDate(2027, 1, 10).addDays(daysAhead)); };
}

// The radio button is looked up by this text, so it has to match the page's label.
const QString WithPasscodeOption = QStringLiteral("I want to associate a passcode with this key");

// Finds a key of the on-screen keypad by the start of its caption: a digit stands for itself and
// 'E' for the Enter key. Returns null, with the test marked as failed, when no caption fits, so
// callers check before clicking.
QPushButton* KeypadButton(const QWidget& page, char press)
{
    for (QPushButton* key : page.findChildren<QPushButton*>()) {
        const QString caption = key->text();
        // Enter is matched by the whole word, so that another caption that merely begins with E is
        // not taken for it.
        if ((press == 'E' && caption.startsWith(QLatin1String("Enter")))
            || (press != 'E' && caption.startsWith(QLatin1Char(press)))) {
            return key;
        }
    }
    // ADD_FAILURE and not FAIL, because FAIL returns without a value and so cannot be used in a
    // function that returns a pointer.
    ADD_FAILURE() << "no key " << press;
    return nullptr;
}

// On the passcode page: a passcode, typed twice on the keypad.
void EnterPasscode(QWizard& wizard)
{
    QWizardPage& page = *wizard.currentPage();
    // A new SetPasscodeWizard starts out with no passcode wanted, so this option has to be chosen
    // before the keypad entry counts.
    testsupport::ChildWithText<QRadioButton>(page, WithPasscodeOption)->click();
    Settle();
    // 2468 and Enter, then the same again: the second round is the confirmation of the first.
    // Different digits in the two rounds would not make the valid passcode that the ValidPasscode
    // case expects.
    for (const char* press : {"2", "4", "6", "8", "E", "2", "4", "6", "8", "E"}) {
        if (QPushButton* key = KeypadButton(page, *press)) {
            key->click();
        }
        Settle();
    }
}

// Goes through the wizard's fields and not through a page, so it also works on a wizard that was
// never shown. The unit is the index in the combo box, 0 for minutes and 1 for hours: (true, 45,
// 1) is summed up as "45 hours" and (true, 30, 0) as "30 minutes".
std::function<void(QWizard&)> SetDuration(bool restricted, int count, int unit)
{
    return [=](QWizard& wizard) {
        Set(wizard, "restrictedDuration", restricted);
        Set(wizard, "durationSpinBox", count);
        Set(wizard, "durationComboBox", unit);
    };
}

// Equal times already count as an end that is not after the start, as the 9:00 to 9:00 cases show.
// When both sentences apply they are expected as one red text, this one first, with a space
// between them.
const char* const EndNotAfterStart = "The end of the active hours must be after their start.";
const char* const WithoutRegion = "No time-zone region has been chosen for the active hours.";

// The name of a row becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores. The hours rows cover both obstacles to Finish alone and together: equal
// times, no region, and the two at once.
const MemberCase MemberCases[] = {
    {"HoursUnrestricted",
     Create<SetActiveHoursWizard>(),
     Hours(false, QTime(8, 0), QTime(17, 0)),
     "The key that grants Casey Reed access to 'Charter' will not have restricted hours.",
     {},
     true},
    {"HoursRestricted",
     Create<SetActiveHoursWizard>(),
     Hours(true, QTime(8, 0), QTime(17, 0)),
     "The key that grants Casey Reed access to 'Charter' will be active from 8:00 AM to 5:00 PM.",
     {},
     true},
    {"HoursEqual",
     Create<SetActiveHoursWizard>(),
     Hours(true, QTime(9, 0), QTime(9, 0)),
     "The key that grants Casey Reed access to 'Charter' will be active from 9:00 AM to 9:00 AM.",
     {EndNotAfterStart},
     false},
    {"HoursWithoutRegion",
     Create<SetActiveHoursWizard>(),
     Hours(true, QTime(8, 0), QTime(17, 0), true),
     "The key that grants Casey Reed access to 'Charter' will be active from 8:00 AM to 5:00 PM.",
     {WithoutRegion},
     false},
    {"HoursEqualWithoutRegion",
     Create<SetActiveHoursWizard>(),
     Hours(true, QTime(9, 0), QTime(9, 0), true),
     "The key that grants Casey Reed access to 'Charter' will be active from 9:00 AM to 9:00 AM.",
     {QStringLiteral("%1 %2").arg(QLatin1String(EndNotAfterStart), QLatin1String(WithoutRegion))},
     false},
    {"ExpiryTomorrow",
     Create<SetExpirationDateWizard>(),
     Expiry(1),
     "The expiration date of the key will be Monday, January 11, 2027, tomorrow.",
     {},
     true},
    {"ExpiryInTenDays",
     Create<SetExpirationDateWizard>(),
     Expiry(10),
     "The expiration date of the key will be Wednesday, January 20, 2027, in 10 days.",
     {},
     true},
    {"NoPasscode",
     Create<SetPasscodeWizard>(),
     [](QWizard&) {},
     "No passcode will be set for the key that grants Casey Reed access to 'Charter' and its contents.",
     {},
     true},
    {"ValidPasscode",
     Create<SetPasscodeWizard>(),
     EnterPasscode,
     "A valid passcode has been selected and will be set for the key that grants Casey Reed access to 'Charter' "
     "and its contents.",
     {},
     true},
    {"DurationUnrestricted",
     Create<SetSessionDurationWizard>(),
     SetDuration(false, 60, 1),
     "The session duration of the key that grants Casey Reed access to 'Charter' and its contents will not be set.",
     {},
     true},
    {"Duration45Hours",
     Create<SetSessionDurationWizard>(),
     SetDuration(true, 45, 1),
     "The session duration of the key that grants Casey Reed access to 'Charter' and its contents will be set to 45 "
     "hours.",
     {},
     true},
    {"Duration1Minute",
     Create<SetSessionDurationWizard>(),
     SetDuration(true, 1, 0),
     "The session duration of the key that grants Casey Reed access to 'Charter' and its contents will be set to 1 "
     "minutes.",
     {},
     true},
};

// Fixes what the summaries depend on: the zone, the present moment and the user. The members are
// constructed before SetUp runs, so the zone and the clock are already in place when the client is
// prepared.
class SetRuleWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::PrepareClient(TimeZoneTable, LocalRegion);
        m_session.setUser(Tess());
    }

    testsupport::ScopedTimeZone m_zone{"Europe/Berlin"};
    // Holds UTC, an hour behind Berlin in January. Dates such as "tomorrow" are thus counted from
    // a known day, and a test can move the time on with set().
    common::FixedClock m_clock{boost::posix_time::time_from_string(SetRuleNow)};
    testsupport::TestSession m_session;
};

class MemberTest : public SetRuleWizardTest, public ::testing::WithParamInterface<MemberCase>
{};

// Walks from the introduction (page 0) over the selection (page 1) to the confirmation (page 2),
// making the row's choice on the way. The summary is built on entering the last page, so the
// choice has to come before the second next().
TEST_P(MemberTest, TheConfirmationSumsUpAndDecidesFinish)
{
    const std::unique_ptr<SetRuleWizard> wizard = GetParam().create();
    wizard->show();
    wizard->next();
    Settle();
    GetParam().choose(*wizard);
    wizard->next();
    Settle();
    // Fatal on purpose: if the selection page held the wizard back, there would be no confirmation
    // to read below.
    ASSERT_EQ(wizard->currentId(), 2);
    const QTextEdit& summary = *SummaryOf(*wizard);
    EXPECT_TRUE(ShownText(summary).startsWith(GetParam().summary)) << ShownText(summary).toStdString();
    EXPECT_EQ(RedTexts(summary), GetParam().red);
    EXPECT_EQ(wizard->button(QWizard::FinishButton)->isEnabled(), GetParam().complete);
}

// Turns a row into a readable test name, such as
// Members/MemberTest.TheConfirmationSumsUpAndDecidesFinish/HoursEqual, instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Members, MemberTest, ::testing::ValuesIn(MemberCases), [](const auto& info) {
    return std::string(info.param.name);
});

// The wizards are never shown here, so these titles and texts have to be in place once the
// constructor has returned.
TEST_F(SetRuleWizardTest, EachMemberHasItsTitlesAndTexts)
{
    SetActiveHoursWizard hours(Object, Holder, nullptr);
    EXPECT_EQ(hours.windowTitle(), QStringLiteral("Set Active Hours Wizard"));
    EXPECT_EQ(hours.page(0)->subTitle(),
              QStringLiteral("This wizard will guide you through setting the active hours of a key."));
    EXPECT_EQ(hours.page(0)->findChild<QTextEdit*>()->toPlainText(),
              QStringLiteral("This wizard allows you to select the hours of the day during which Casey Reed will have "
                             "access to 'Charter' and its contents."));
    EXPECT_EQ(hours.page(2)->title(), QStringLiteral("Confirmation"));
    SetSessionDurationWizard duration(Object, Holder, nullptr);
    EXPECT_EQ(duration.windowTitle(), QStringLiteral("Set Session Duration Wizard"));
    EXPECT_EQ(duration.page(0)->findChild<QTextEdit*>()->toPlainText(),
              QStringLiteral("This wizard allows you to set the session duration of the key that grants Casey Reed "
                             "access to 'Charter' and its contents."));
}

TEST_F(SetRuleWizardTest, TheAccessorsReadTheFields)
{
    SetActiveHoursWizard hours(Object, Holder, nullptr);
    // page(1) and not currentPage(), because a QWizard has no current page before it is first
    // shown.
    ChooseHours(*hours.page(1), true, QTime(8, 30), QTime(17, 0));
    EXPECT_TRUE(hours.restrictedHours());
    EXPECT_EQ(hours.activeFrom(), QTime(8, 30));
    EXPECT_EQ(hours.activeTo(), QTime(17, 0));
    EXPECT_FALSE(hours.activeRegion().isEmpty());

    SetExpirationDateWizard expiry(Object, Holder, nullptr);
    Set(expiry, "expirationDateCalendar", QDate(2027, 3, 1));
    EXPECT_EQ(expiry.expirationDate(), QDate(2027, 3, 1));

    SetSessionDurationWizard duration(Object, Holder, nullptr);
    // SetDuration returns a step, which is run at once. The accessors give back the raw field
    // values: 90 with unit 0 stays 90 and 0 and is not turned into an hour and a half.
    SetDuration(true, 90, 0)(duration);
    EXPECT_TRUE(duration.restrictedDuration());
    EXPECT_EQ(duration.durationSpinBox(), 90);
    EXPECT_EQ(duration.durationComboBox(), 0);

    SetPasscodeWizard passcode(Object, Holder, nullptr);
    // passcodeIsValid() is false both for a key without a passcode and for an entry that is not
    // accepted. noPasscode() tells the two apart, so callers have to read both.
    EXPECT_TRUE(passcode.noPasscode());
    EXPECT_FALSE(passcode.passcodeIsValid());
}

// Two calls of passcode() on an unchanged wizard give different texts of the same length, and both
// match the hash of 2468. Code that uses the result must therefore check it with decodePassword
// and never compare two texts for equality.
TEST_F(SetRuleWizardTest, EveryPasscodeCallGivesANewAcceptedText)
{
    SetPasscodeWizard wizard(Object, Holder, nullptr);
    // Sets the field directly and so passes over the keypad and its second entry.
    Set(wizard, "passcode", QStringLiteral("2468"));
    const std::string first = wizard.passcode();
    const std::string second = wizard.passcode();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.size(), second.size());
    const Cryptographer* cryptographer = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
    EXPECT_TRUE(cryptographer->decodePassword(cryptographer->hashPassword("2468"), first));
    EXPECT_TRUE(cryptographer->decodePassword(cryptographer->hashPassword("2468"), second));
}

TEST_F(SetRuleWizardTest, CancelGivesNoChoice)
{
    SetExpirationDateWizard wizard(Object, Holder, nullptr);
    // The click has to be arranged before exec(), which does not return until the dialog is
    // closed.
    testsupport::WhenModal<SetExpirationDateWizard>(
        [](SetExpirationDateWizard* shown) { shown->button(QWizard::CancelButton)->click(); });
    // 0 is QDialog::Rejected.
    EXPECT_EQ(wizard.exec(), 0);

    testsupport::WhenModal<SetSessionDurationWizard>(
        [](SetSessionDurationWizard* shown) { shown->button(QWizard::CancelButton)->click(); });
    // The same through KeyWizards: a cancelled wizard gives a result that tests as false, which
    // callers must check before they read a choice from it.
    EXPECT_FALSE(KeyWizards::current().setSessionDuration(Object, Holder, zarv::data::SecurityDescriptor(), nullptr));
}

// A key's rules, and the summary of a run straight through the wizard that
// sets one of them, from the pages' defaults.
struct StraightRun
{
    const char* name;
    // Puts the rule into an empty descriptor, or the value that stands for having none.
    std::function<void(zarv::data::SecurityDescriptor&)> rules;
    // Runs the wizard over the rules; true when it was finished.
    std::function<bool(const zarv::data::SecurityDescriptor&)> run;
    // Compared for equality, not as a prefix, so nothing may follow the sentence.
    QString summary;
};

// Next, Next and Finish on the wizard that shows, noting its summary.
template <class Wizard>
void RunStraightThrough(QString& summary)
{
    // Called before the wizard opens, since the opening call blocks until Finish is clicked. The
    // caller's string is captured by reference and has to outlive that call.
    testsupport::WhenModal<Wizard>([&summary](Wizard* shown) {
        shown->next();
        shown->next();
        Settle();
        // Read before Finish is clicked, while the wizard is still open on its confirmation page.
        summary = ShownText(*SummaryOf(*shown));
        shown->button(QWizard::FinishButton)->click();
    });
}

// The same untouched run means two things: a key that has the rule loses it, and a key without it
// stays as it was. The runs come in such pairs, and the summary must name the removal in the first
// of each. A session duration of 3600 is thus "removed", while one of 0 is "not set".
TEST_F(SetRuleWizardTest, ARunStraightThroughSaysWhenItRemovesTheKeysRule)
{
    QString summary;
    const auto passcode = [&summary](const zarv::data::SecurityDescriptor& rules) {
        RunStraightThrough<SetPasscodeWizard>(summary);
        const auto choice = KeyWizards::current().setPasscode(Object, Holder, rules, nullptr);
        // False for a cancelled wizard as well as for a choice that keeps a passcode, so a true
        // result proves that Finish was reached.
        return choice && choice->noPasscode;
    };
    const auto duration = [&summary](const zarv::data::SecurityDescriptor& rules) {
        RunStraightThrough<SetSessionDurationWizard>(summary);
        const auto choice = KeyWizards::current().setSessionDuration(Object, Holder, rules, nullptr);
        return choice && !choice->restrictedDuration;
    };
    const StraightRun runs[] = {
        {"passcode", [](zarv::data::SecurityDescriptor& rules) { rules.set_password("stored form"); }, passcode,
         "The passcode of the key that grants Casey Reed access to 'Charter' and its contents will be removed: the "
         "key will open without one."},
        {"no passcode", [](zarv::data::SecurityDescriptor& rules) { rules.set_password(""); }, passcode,
         "No passcode will be set for the key that grants Casey Reed access to 'Charter' and its contents."},
        {"session limit", [](zarv::data::SecurityDescriptor& rules) { rules.set_session_duration(3600); }, duration,
         "The session duration of the key that grants Casey Reed access to 'Charter' and its contents will be "
         "removed: its sessions will no longer be limited."},
        {"no session limit", [](zarv::data::SecurityDescriptor& rules) { rules.set_session_duration(0); }, duration,
         "The session duration of the key that grants Casey Reed access to 'Charter' and its contents will not be "
         "set."},
    };
    for (const StraightRun& run : runs) {
        SCOPED_TRACE(run.name);
        // A new descriptor for each run, so that a rule set by one does not reach the next.
        zarv::data::SecurityDescriptor rules;
        run.rules(rules);
        // Without this, a run that never got to the confirmation could pass on the text left by
        // the run before it.
        summary.clear();
        EXPECT_TRUE(run.run(rules)) << "finished, with the rule left out";
        EXPECT_EQ(summary, run.summary);
    }
}

// Object and holder names are other users' text: they show as typed in the
// introductions and the summaries, and a comment opened in one hides nothing
// after it, the sentence that says a rule goes included.
TEST_F(SetRuleWizardTest, NamesShowAsTypedAndHideNothingAfterThem)
{
    // Three ways in which a name could be taken for HTML: a comment that is never closed and would
    // swallow the rest of the sentence, elements that refer to something outside, and plain
    // formatting with an entity that would be decoded.
    const std::pair<const char*, const char*> names[] = {
        {"Charter <!-- draft", "Casey <!-- Reed"},
        {"<img src=\"file:///etc/passwd\">Charter", "<a href=\"https://example.org/\">Casey</a>"},
        {"<b>Charter</b> & Co", "Casey &amp; Reed"},
    };
    for (const auto& [objectName, holderName] : names) {
        const QString object = QString::fromUtf8(objectName);
        const QString holder = QString::fromUtf8(holderName);
        SCOPED_TRACE(objectName);
        SetActiveHoursWizard hours(object, holder, nullptr);
        SetExpirationDateWizard expiry(object, holder, nullptr);
        SetPasscodeWizard passcode(object, holder, nullptr);
        // Selects the sentence about removal, whose important part stands after both names and
        // would be the part to vanish. The session duration set below does the same for its
        // wizard.
        passcode.setKeyHasPasscode(true);
        SetRevisionWizard revision(object, holder, nullptr, 0);
        SetSessionDurationWizard duration(object, holder, nullptr);
        duration.setKeySessionDuration(3600);

        const struct
        {
            // Points at the wizards declared above, which live until the end of this iteration;
            // nothing is owned here.
            QWizard* wizard;
            // The placeholders are not in the same order everywhere: %1 is the holder in most
            // introductions, but the object in the revision introduction and in the summaries.
            // Passing both names to one arg() call replaces them in a single pass, so a name that
            // itself contained %2 would stay as typed.
            QString introduction;
            // Empty for a summary without the names.
            QString summary;
        } members[] = {
            {&hours,
             QStringLiteral("This wizard allows you to select the hours of the day during which %1 will have access "
                            "to '%2' and its contents.")
                 .arg(holder, object),
             QStringLiteral("The key that grants %2 access to '%1' will not have restricted hours.")
                 .arg(object, holder)},
            {&expiry,
             QStringLiteral("This wizard allows you to set or modify the expiration date of the key that grants %1 "
                            "access to '%2' and its contents.")
                 .arg(holder, object),
             QString()},
            {&passcode,
             QStringLiteral("This wizard allows you to set or modify the passcode of the key that grants %1 access to "
                            "'%2' and its contents.")
                 .arg(holder, object),
             QStringLiteral("The passcode of the key that grants %2 access to '%1' and its contents will be removed: "
                            "the key will open without one.")
                 .arg(object, holder)},
            {&revision,
             QStringLiteral("This wizard will allow you to select which revision of the document (%1) you want to "
                            "associate with the document key created for the user (%2). This determines which "
                            "revision of the document the user is allowed to view. You can select either the current "
                            "revision of the document or a previous revision of the document.")
                 .arg(object, holder),
             QString()},
            {&duration,
             QStringLiteral("This wizard allows you to set the session duration of the key that grants %1 access to "
                            "'%2' and its contents.")
                 .arg(holder, object),
             QStringLiteral("The session duration of the key that grants %2 access to '%1' and its contents will be "
                            "removed: its sessions will no longer be limited.")
                 .arg(object, holder)},
        };
        for (const auto& member : members) {
            SCOPED_TRACE(member.wizard->windowTitle().toStdString());
            // toPlainText() gives what the reader sees. A tag taken as markup would be missing
            // from it, and an entity would appear decoded.
            EXPECT_EQ(member.wizard->page(0)->findChild<QTextEdit*>()->toPlainText(), member.introduction);
            QWizardPage* confirmation = member.wizard->page(2);
            // QWizard calls this when Next enters the page. These wizards are never shown, so the
            // test calls it to have the summary built.
            confirmation->initializePage();
            if (!member.summary.isEmpty()) {
                EXPECT_EQ(ShownText(*confirmation->findChild<QTextEdit*>()), member.summary);
            }
            // In toHtml() a typed "<img" appears as "&lt;img", so a bare "<img" or "<a " means
            // that a real element was made. This is checked for summaries without the names too.
            EXPECT_THAT(confirmation->findChild<QTextEdit*>()->toHtml().toStdString(),
                        Not(AnyOf(HasSubstr("<img"), HasSubstr("<a "))));
        }
    }
}

TEST_F(SetRuleWizardTest, FinishHandsTheChoiceToTheCaller)
{
    testsupport::DialogGuard guard;
    guard.allow<SetExpirationDateWizard>();
    testsupport::WhenModal<SetExpirationDateWizard>([](SetExpirationDateWizard* shown) {
        shown->next();
        // Ten days after 10 January, the 20 January that the caller must receive below.
        Expiry(10)(*shown);
        shown->next();
        shown->button(QWizard::FinishButton)->click();
    });
    const auto expiry = KeyWizards::current().setExpirationDate(Object, Holder, nullptr);
    // Fatal, because the optional is dereferenced on the next line.
    ASSERT_TRUE(expiry.has_value());
    EXPECT_EQ(expiry->expirationDate, QDate(2027, 1, 20));
}

TEST_F(SetRuleWizardTest, APasscodeNeitherClearedNorEnteredIsRedAndIncomplete)
{
    SetPasscodeWizard wizard(Object, Holder, nullptr);
    wizard.show();
    wizard.next();
    wizard.next();
    Settle();
    ASSERT_EQ(wizard.currentId(), 2);
    // The option is switched on page 1 while the confirmation is already current. The test thus
    // gets a wanted but missing passcode without depending on whether page 1 would let Next
    // through.
    testsupport::ChildWithText<QRadioButton>(*wizard.page(1), WithPasscodeOption)->click();
    Settle();
    ASSERT_FALSE(wizard.noPasscode());
    // No page change follows the click, so the summary has to be rebuilt by hand; otherwise it
    // would still describe the default, no passcode.
    wizard.currentPage()->initializePage();
    const QString invalid = QStringLiteral("An invalid passcode has been selected for the key that grants Casey Reed "
                                           "access to 'Charter' and its contents.");
    EXPECT_THAT(RedTexts(*SummaryOf(wizard)), ElementsAre(invalid));
    EXPECT_FALSE(wizard.currentPage()->isComplete());
}

TEST_F(SetRuleWizardTest, BackThenNextRebuildsTheSummary)
{
    SetSessionDurationWizard wizard(Object, Holder, nullptr);
    wizard.show();
    wizard.next();
    SetDuration(true, 45, 1)(wizard);
    wizard.next();
    EXPECT_TRUE(ShownText(*SummaryOf(wizard)).contains(QStringLiteral("45 hours")));
    wizard.back();
    // Both the count and the unit differ from the first choice, so a summary that kept either of
    // them would not read "30 minutes".
    SetDuration(true, 30, 0)(wizard);
    wizard.next();
    EXPECT_TRUE(ShownText(*SummaryOf(wizard)).contains(QStringLiteral("30 minutes")));
}

// The chosen day stays the same while the clock passes midnight, so what was "tomorrow" becomes
// "today".
TEST_F(SetRuleWizardTest, TheExpirySummaryTurnsRedAfterMidnight)
{
    SetExpirationDateWizard wizard(Object, Holder, nullptr);
    wizard.show();
    wizard.next();
    Expiry(1)(wizard);
    wizard.next();
    EXPECT_THAT(RedTexts(*SummaryOf(wizard)), IsEmpty());
    // 23:30 UTC is 00:30 on 11 January in Berlin. The date in UTC is still the 10th, so the
    // expected "today" also shows that days are counted in local time.
    m_clock.set(boost::posix_time::time_from_string("2027-01-10 23:30:00"));
    // The summary is built on entering the page, so it takes a Back and a Next to see the new
    // time.
    wizard.back();
    wizard.next();
    EXPECT_THAT(RedTexts(*SummaryOf(wizard)),
                ElementsAre("The expiration date of the key will be Monday, January 11, 2027, today."));
    // Red is a warning here and does not block Finish, unlike the red sentences about the active
    // hours.
    EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isEnabled());
}

// The revision member lists Charter's revisions from the server.
class SetRevisionWizardTest : public SetRuleWizardTest
{
protected:
    void SetUp() override
    {
        // First, so that the client is prepared and the user set before the wizard moves to the
        // page that lists the revisions.
        SetRuleWizardTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(m_server.running());
        m_wizard.show();
        m_wizard.next();
        Settle();
    }

    // Expects the wizard on its selection page and leaves the earlier revision as the one selected
    // row. It has to return void because of the ASSERT.
    void choosePrevious()
    {
        testsupport::ChildWithText<QRadioButton>(*m_wizard.currentPage(), QStringLiteral("Previous Revision"))->click();
        Settle();
        // The current revision is listed first.
        auto* list = m_wizard.currentPage()->findChild<RevisionHistoryListWidget*>();
        ASSERT_EQ(list->count(), 2);
        // Drops any selection the list already has, so that the row chosen next is the only one.
        list->clearSelection();
        list->item(1)->setSelected(true);
    }

    // Declared before the wizard, so the server session exists when the wizard is constructed and
    // is destroyed after it.
    TessSession m_server;
    SetRevisionWizard m_wizard{Object, Holder, nullptr, CharterId};
};

// Goes on without touching the selection page: the current revision is the default and needs no
// row.
TEST_F(SetRevisionWizardTest, TheCurrentRevisionIsComplete)
{
    m_wizard.next();
    EXPECT_EQ(ShownText(*SummaryOf(m_wizard)),
              QStringLiteral("You have selected the current (i.e. latest) revision of the document."));
    EXPECT_TRUE(m_wizard.button(QWizard::FinishButton)->isEnabled());
    EXPECT_TRUE(m_wizard.currentRevision());
}

TEST_F(SetRevisionWizardTest, AnEarlierRevisionIsCompleteOnceARowIsChosen)
{
    choosePrevious();
    // Read from the field before moving on, so that the summary and the accessor are compared with
    // what the list supplied and not with a date written out here.
    const QString shown = m_wizard.field(QStringLiteral("revisionDateTime")).toString();
    m_wizard.next();
    EXPECT_EQ(ShownText(*SummaryOf(m_wizard)),
              QStringLiteral("You have selected a previous (%1) revision of the document.").arg(shown));
    EXPECT_TRUE(m_wizard.button(QWizard::FinishButton)->isEnabled());
    EXPECT_FALSE(m_wizard.currentRevision());
    EXPECT_EQ(m_wizard.revisionSysStart(), EarlierRevision);
    EXPECT_EQ(m_wizard.revisionDateTime(), shown.toStdString());

    m_wizard.back();
    // The option stays on the previous revision while its row is taken away. The summary then has
    // nothing between its brackets, revisionSysStart() is empty and Finish is disabled, so a
    // choice made earlier does not linger.
    m_wizard.page(1)->findChild<RevisionHistoryListWidget*>()->clearSelection();
    m_wizard.next();
    EXPECT_EQ(ShownText(*SummaryOf(m_wizard)),
              QStringLiteral("You have selected a previous () revision of the document."));
    EXPECT_FALSE(m_wizard.button(QWizard::FinishButton)->isEnabled());
    EXPECT_EQ(m_wizard.revisionSysStart(), "");
}

}  // namespace
