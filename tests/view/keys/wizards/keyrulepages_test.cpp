// The key-rule pages of check boxes, session duration and expiration date,
// each in a bare wizard.

#include "library/common/clock.h"
#include "product/client/view/keys/wizards/selectactivedayswizardpage.h"
#include "product/client/view/keys/wizards/selectactivemonthswizardpage.h"
#include "product/client/view/keys/wizards/selectactivestatuswizardpage.h"
#include "product/client/view/keys/wizards/selectexpirationdatewizardpage.h"
#include "product/client/view/keys/wizards/selectfolderkeypermissionswizardpage.h"
#include "product/client/view/keys/wizards/selectsessiondurationwizardpage.h"
#include "tests/support/clientsession.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/wizardpagetestsupport.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using testsupport::ChildWithText;
using wizardtest::BareWizard;

// The pages here need the prepared client but no server, so no session is started. Tests that
// depend on the date set their own time zone and clock.
class KeyRulePageTest : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::PrepareClient(testsupport::TimeZones::Fixture); }
};

// ---- Status, months and days: clicks mapped to fields ----

const std::vector<std::string> MonthFields = {"january", "february", "march",     "april",   "may",      "june",
                                              "july",    "august",   "september", "october", "november", "december"};
// Both field lists must stay defined above ClickCases, which copies from them: within one source
// file such objects are initialised in the order of their definition.
const std::vector<std::string> DayFields = {"monday", "tuesday",  "wednesday", "thursday",
                                            "friday", "saturday", "sunday"};

enum class Page
{
    Status,
    Months,
    Days
};

// A step of the user: "box:<text>" clicks the box showing the text, "group"
// clicks the group box's own check box, "back" goes Back and Next again,
// "forward" Next and Back again.
struct ClickCase
{
    const char* name;
    Page page;
    // Carried out in order, starting from a fresh page; with no steps the case checks the initial
    // state.
    std::vector<std::string> steps;
    // The page's fields that must read false; every other one reads true.
    std::set<std::string> unticked;
};

// The group box overrides single choices in both directions. In MonthsGroupTickedAgain, March and
// July are unticked, the group is switched off and then on, and all twelve fields read true: the
// earlier choices are not restored. The cases with back and forward check that leaving the page on
// either side changes nothing.
const ClickCase ClickCases[] = {
    {"StatusAtStart", Page::Status, {}, {}},
    {"StatusUnticked", Page::Status, {"box:Enable active status"}, {"active"}},
    {"StatusTickedAgain", Page::Status, {"box:Enable active status", "box:Enable active status"}, {}},
    {"StatusKeptAcrossBack", Page::Status, {"box:Enable active status", "back", "forward"}, {"active"}},
    {"MonthsAtStart", Page::Months, {}, {}},
    {"MonthsOneUnticked", Page::Months, {"box:March"}, {"march"}},
    {"MonthsGroupUnticked", Page::Months, {"box:March", "group"}, {MonthFields.begin(), MonthFields.end()}},
    {"MonthsGroupTickedAgain", Page::Months, {"box:March", "box:July", "group", "group"}, {}},
    {"MonthsKeptAcrossBack", Page::Months, {"box:March", "box:December", "back", "forward"}, {"march", "december"}},
    {"MonthsGroupKeptAcrossBack", Page::Months, {"group", "back", "forward"}, {MonthFields.begin(), MonthFields.end()}},
    {"DaysAtStart", Page::Days, {}, {}},
    {"DaysSundayUnticked", Page::Days, {"box:Sunday"}, {"sunday"}},
    {"DaysGroupUnticked", Page::Days, {"group"}, {DayFields.begin(), DayFields.end()}},
    {"DaysGroupTickedAgain", Page::Days, {"box:Monday", "box:Friday", "group", "group"}, {}},
    {"DaysKeptAcrossBack", Page::Days, {"box:Monday", "back", "forward"}, {"monday"}},
};

class ClickTest : public KeyRulePageTest, public ::testing::WithParamInterface<ClickCase>
{};

// There is no default branch, so the compiler can warn when an enumerator is added without its
// page. The final return serves only a value outside the enumeration. A new page needs its branch
// in Fields as well.
QWizardPage* CreatePage(Page page)
{
    switch (page) {
    case Page::Status:
        return new SelectActiveStatusWizardPage(nullptr);
    case Page::Months:
        return new SelectActiveMonthsWizardPage(nullptr);
    case Page::Days:
        return new SelectActiveDaysWizardPage(nullptr);
    }
    return nullptr;
}

std::vector<std::string> Fields(Page page)
{
    switch (page) {
    case Page::Status:
        return {"active"};
    case Page::Months:
        return MonthFields;
    case Page::Days:
        return DayFields;
    }
    return {};
}

TEST_P(ClickTest, FieldsFollowTheBoxes)
{
    const ClickCase& test = GetParam();
    QWizardPage* page = CreatePage(test.page);
    BareWizard bare(page);
    for (const std::string& step : test.steps) {
        if (step == "group") {
            QGroupBox* group = page->findChild<QGroupBox*>();
            ASSERT_NE(group, nullptr);
            // QGroupBox has no click(), so the test flips the checked state, which emits toggled()
            // just as a user's click would.
            group->setChecked(!group->isChecked());
        } else if (step == "back") {
            bare.backAndForward();
        } else if (step == "forward") {
            bare.forwardAndBack();
        } else {
            // Cuts off the four characters of "box:", so "box:March" looks for the box showing
            // March. Any step that isn't one of the three words above ends up here.
            QCheckBox* box = ChildWithText<QCheckBox>(*page, QString::fromStdString(step.substr(4)));
            ASSERT_NE(box, nullptr) << step;
            box->click();
        }
        // Both round trips must end where they began; otherwise the following steps would act on a
        // page that isn't showing.
        ASSERT_TRUE(bare.onPageUnderTest()) << step;
    }
    for (const std::string& field : Fields(test.page)) {
        const QVariant value = bare.field(field.c_str());
        // An invalid QVariant converts to false, so an unknown field would pass for an unticked
        // box without this check.
        ASSERT_TRUE(value.isValid()) << field;
        // Checks each field of the page and not only the clicked ones, so that a box wired to the
        // wrong field is noticed: for "box:March", march must read false and the other eleven
        // true.
        EXPECT_EQ(value.toBool(), test.unticked.count(field) == 0) << field;
    }
    if (test.page == Page::Status) {
        // The status page is the one whose logo follows the choice, so the logo is compared after
        // the steps have been carried out.
        EXPECT_TRUE(wizardtest::LogoIs(*page, test.unticked.empty() ? "key-active" : "key-inactive"));
    }
}

// The case name ends the test name, as in
// KeyRulePages/ClickTest.FieldsFollowTheBoxes/MonthsAtStart. PresetTest can use the same prefix
// because its suite has another name.
INSTANTIATE_TEST_SUITE_P(KeyRulePages, ClickTest, ::testing::ValuesIn(ClickCases), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(KeyRulePageTest, AnUntickedGroupDisablesItsBoxesAndTickingItEnablesThem)
{
    auto* page = new SelectActiveDaysWizardPage(nullptr);
    BareWizard bare(page);
    QGroupBox* group = page->findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Active days"));
    const QList<QCheckBox*> boxes = group->findChildren<QCheckBox*>();
    // The group's own check box is part of QGroupBox and no QCheckBox child, so exactly the seven
    // days are found.
    ASSERT_EQ(boxes.size(), 7);
    EXPECT_EQ(boxes.front()->text(), QStringLiteral("Monday"));
    EXPECT_EQ(boxes.back()->text(), QStringLiteral("Sunday"));
    group->setChecked(false);
    for (QCheckBox* box : boxes) {
        EXPECT_FALSE(box->isEnabled()) << box->text().toStdString();
    }
    group->setChecked(true);
    for (QCheckBox* box : boxes) {
        // Ticking the group must do two things to each box: enable it, which QGroupBox does
        // itself, and tick it.
        EXPECT_TRUE(box->isEnabled() && box->isChecked()) << box->text().toStdString();
    }
    EXPECT_TRUE(wizardtest::LogoIs(*page, "active-days"));
    EXPECT_EQ(page->title(), QStringLiteral("Select Active Days"));
}

TEST_F(KeyRulePageTest, MonthsPageListsTheMonthsInCalendarOrder)
{
    auto* page = new SelectActiveMonthsWizardPage(nullptr);
    BareWizard bare(page);
    // findChildren returns the boxes in the order they were added to their parent, so the first
    // and the last stand for the order of the months.
    const QList<QCheckBox*> boxes = page->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 12);
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("January"));
    EXPECT_EQ(boxes[11]->text(), QStringLiteral("December"));
    EXPECT_EQ(page->title(), QStringLiteral("Select Active Months"));
    EXPECT_TRUE(wizardtest::LogoIs(*page, "active-months"));
}

// ---- Folder key permissions ----

TEST_F(KeyRulePageTest, FolderPermissionsStartTickedAndKeepTheirStateAcrossBack)
{
    auto* page = new SelectFolderKeyPermissionsWizardPage(nullptr);
    BareWizard bare(page);
    EXPECT_TRUE(bare.field("permissionViewFolderContents").toBool());
    EXPECT_TRUE(bare.field("permissionSearchFolderContents").toBool());
    QCheckBox* search =
        ChildWithText<QCheckBox>(*page, QStringLiteral("Allow the contents of the folder to be searched"));
    ASSERT_NE(search, nullptr);
    search->click();
    // On Back, QWizard calls the page's cleanupPage(), which by default resets the fields to their
    // initial values. The page has to keep the user's choice in spite of that; going forward and
    // back afterwards checks the other side.
    bare.backAndForward();
    bare.forwardAndBack();
    EXPECT_TRUE(bare.field("permissionViewFolderContents").toBool());
    EXPECT_FALSE(bare.field("permissionSearchFolderContents").toBool());
    EXPECT_TRUE(wizardtest::LogoIs(*page, "key-permissions"));
}

// ---- Session duration ----

TEST_F(KeyRulePageTest, DurationShowsItsDetailsOnlyWhileRestrictedAndKeepsThem)
{
    auto* page = new SelectSessionDurationWizardPage(nullptr);
    BareWizard bare(page);
    QRadioButton* restricted = ChildWithText<QRadioButton>(*page, QStringLiteral("Restricted duration"));
    QRadioButton* unrestricted = ChildWithText<QRadioButton>(*page, QStringLiteral("Unrestricted duration"));
    auto* spinBox = wizardtest::Buddy<QSpinBox>(*page, QStringLiteral("Duration"));
    auto* units = wizardtest::Buddy<QComboBox>(*page, QStringLiteral("Units:"));
    // Stops here if a widget wasn't found, since the pointers are used without further checks from
    // now on.
    ASSERT_TRUE(restricted && unrestricted && spinBox && units);

    EXPECT_FALSE(bare.field("restrictedDuration").toBool());
    EXPECT_EQ(bare.field("durationSpinBox").toInt(), 60);
    EXPECT_EQ(bare.field("durationComboBox").toInt(), 0);
    // isVisibleTo(page) tells whether the widget would show if the page did, so the result doesn't
    // depend on the wizard being on the screen.
    EXPECT_FALSE(spinBox->isVisibleTo(page));
    EXPECT_FALSE(units->isVisibleTo(page));

    restricted->click();
    EXPECT_TRUE(spinBox->isVisibleTo(page));
    EXPECT_TRUE(units->isVisibleTo(page));
    EXPECT_EQ(units->itemText(0), QStringLiteral("Minutes"));
    EXPECT_EQ(units->itemText(1), QStringLiteral("Hours"));
    // The spin box pulls values into its range of 1 to 28800: 0 becomes 1, and 30000 becomes
    // 28800.
    spinBox->setValue(0);
    EXPECT_EQ(spinBox->value(), 1);
    spinBox->setValue(30000);
    EXPECT_EQ(spinBox->value(), 28800);
    spinBox->setValue(90);
    units->setCurrentIndex(1);
    EXPECT_TRUE(bare.field("restrictedDuration").toBool());
    bare.backAndForward();
    EXPECT_TRUE(bare.field("restrictedDuration").toBool());
    EXPECT_EQ(bare.field("durationSpinBox").toInt(), 90);

    // Going back to the unrestricted choice hides the details but keeps them: 90 and Hours stay in
    // their fields. Code that reads the duration must therefore look at restrictedDuration first.
    unrestricted->click();
    EXPECT_FALSE(spinBox->isVisibleTo(page));
    EXPECT_FALSE(bare.field("restrictedDuration").toBool());
    EXPECT_EQ(bare.field("durationSpinBox").toInt(), 90);
    EXPECT_EQ(bare.field("durationComboBox").toInt(), 1);
    EXPECT_TRUE(wizardtest::LogoIs(*page, "session-duration"));
}

// ---- Expiration date ----

boost::posix_time::ptime Utc(const char* text)
{
    // A ptime carries no time zone; the texts are taken as UTC by agreement, and the scoped zone
    // turns them into local time.
    return boost::posix_time::time_from_string(text);
}

struct PresetCase
{
    const char* name;
    // The process's zone and the UTC instant of "now".
    const char* zone;
    const char* now;
    // The text of the radio button, by which the test finds it.
    const char* preset;
    QDate expected;
};

// A month or year that lacks the day ends on its last one: 31 January plus a month is 28 February
// in 2027 and 29 February in 2028, and 29 February 2028 plus four years is again a 29th. In New
// York, 03:00 UTC on 1 February is still 22:00 on 31 January, so a month later is 28 February;
// counted from the UTC date it would be 1 March.
const PresetCase PresetCases[] = {
    {"OneWeek", "UTC", "2027-03-15 12:00:00", "1 Week", QDate(2027, 3, 22)},
    {"TwoWeeks", "UTC", "2027-12-25 12:00:00", "2 Weeks", QDate(2028, 1, 8)},
    {"MonthFromJanuary31", "UTC", "2027-01-31 12:00:00", "1 Month", QDate(2027, 2, 28)},
    {"MonthFromJanuary31InALeapYear", "UTC", "2028-01-31 12:00:00", "1 Month", QDate(2028, 2, 29)},
    {"ThreeMonthsToFebruary", "UTC", "2027-11-30 12:00:00", "3 Months", QDate(2028, 2, 29)},
    {"SixMonths", "UTC", "2027-08-31 12:00:00", "6 Months", QDate(2028, 2, 29)},
    {"NineMonths", "UTC", "2027-05-31 12:00:00", "9 Months", QDate(2028, 2, 29)},
    {"YearFromFebruary29", "UTC", "2028-02-29 12:00:00", "1 Year", QDate(2029, 2, 28)},
    {"TwoYears", "UTC", "2028-02-29 12:00:00", "2 Years", QDate(2030, 2, 28)},
    {"ThreeYears", "UTC", "2027-06-01 12:00:00", "3 Years", QDate(2030, 6, 1)},
    {"FourYearsFromFebruary29", "UTC", "2028-02-29 12:00:00", "4 Years", QDate(2032, 2, 29)},
    {"FiveYears", "UTC", "2027-06-01 12:00:00", "5 Years", QDate(2032, 6, 1)},
    {"TenYears", "UTC", "2028-02-29 12:00:00", "10 Years", QDate(2038, 2, 28)},
    // Still 31 January in New York, already 1 February in UTC.
    {"TodayIsTheLocalDate", "America/New_York", "2027-02-01 03:00:00", "1 Month", QDate(2027, 2, 28)},
    {"TodayIsTheLocalDateEastOfUtc", "Australia/Sydney", "2027-01-30 14:00:00", "1 Month", QDate(2027, 2, 28)},
};

class PresetTest : public KeyRulePageTest, public ::testing::WithParamInterface<PresetCase>
{};

TEST_P(PresetTest, SelectsTheCalendarStepFromToday)
{
    const PresetCase& test = GetParam();
    // The zone and the clock must be in place before the page is built, because it already works
    // out its starting date from today at that point.
    testsupport::ScopedTimeZone zone(test.zone);
    common::FixedClock clock(Utc(test.now));
    auto* page = new SelectExpirationDateWizardPage(nullptr);
    BareWizard bare(page);
    QRadioButton* preset = ChildWithText<QRadioButton>(*page, QString::fromLatin1(test.preset));
    ASSERT_NE(preset, nullptr);
    // From another preset, so that the chosen one is toggled on.
    ChildWithText<QRadioButton>(*page, QStringLiteral("Select"))->click();
    preset->click();
    EXPECT_EQ(bare.field("expirationDateCalendar").toDate(), test.expected);
    // With a preset chosen the calendar only displays the date; clicks on it must not change it.
    EXPECT_EQ(page->findChild<QCalendarWidget*>()->selectionMode(), QCalendarWidget::NoSelection);
}

INSTANTIATE_TEST_SUITE_P(KeyRulePages, PresetTest, ::testing::ValuesIn(PresetCases), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(KeyRulePageTest, ExpirationStartsAtOneYearAndSelectKeepsTheDateFromTomorrowOn)
{
    testsupport::ScopedTimeZone zone("Europe/Berlin");
    // Berlin is an hour ahead of UTC on this day, so it is 00:30 on the 15th there. Both the
    // default date and the earliest date below depend on the page using the local day.
    common::FixedClock clock(Utc("2027-03-14 23:30:00"));
    auto* page = new SelectExpirationDateWizardPage(nullptr);
    BareWizard bare(page);
    QCalendarWidget* calendar = page->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    // Local date: 15 March.
    EXPECT_EQ(bare.field("expirationDateCalendar").toDate(), QDate(2028, 3, 15));
    EXPECT_TRUE(ChildWithText<QRadioButton>(*page, QStringLiteral("1 Year"))->isChecked());
    EXPECT_EQ(calendar->minimumDate(), QDate(2027, 3, 16));
    EXPECT_EQ(calendar->selectionMode(), QCalendarWidget::NoSelection);
    EXPECT_TRUE(calendar->isGridVisible());
    EXPECT_EQ(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);

    ChildWithText<QRadioButton>(*page, QStringLiteral("Select"))->click();
    EXPECT_EQ(calendar->selectionMode(), QCalendarWidget::SingleSelection);
    // Choosing Select by itself only opens the calendar; the date of the former preset stays until
    // another is picked.
    EXPECT_EQ(bare.field("expirationDateCalendar").toDate(), QDate(2028, 3, 15));
    // Today lies before the calendar's minimum, so it is moved up to the 16th, and a key that
    // expires on the day of its creation can't be chosen here.
    calendar->setSelectedDate(QDate(2027, 3, 15));
    EXPECT_EQ(bare.field("expirationDateCalendar").toDate(), QDate(2027, 3, 16));
    calendar->setSelectedDate(QDate(2029, 7, 4));
    bare.backAndForward();
    EXPECT_EQ(bare.field("expirationDateCalendar").toDate(), QDate(2029, 7, 4));

    ChildWithText<QRadioButton>(*page, QStringLiteral("2 Weeks"))->click();
    // The two weeks count from today, 15 March, and not from the date picked before, so the result
    // is 29 March 2027.
    EXPECT_EQ(bare.field("expirationDateCalendar").toDate(), QDate(2027, 3, 29));
    EXPECT_TRUE(wizardtest::LogoIs(*page, "expiration-date"));
}

}  // namespace
