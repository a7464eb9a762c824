// The active hours page when no time-zone table was loaded: a program of its
// own, since the process-wide table cannot be emptied once loaded.

#include "library/core/lib/timezonedatabase.h"
#include "product/client/view/keys/wizards/selectactivehourswizardpage.h"
#include "tests/support/clientsession.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/wizardpagetestsupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

namespace {

TEST(ActiveHoursPageWithoutRegions, ShowsTheWindowEditorsButNeverTheTable)
{
    testsupport::PrepareClient(testsupport::TimeZones::None);
    const TimeZoneDatabase& database = *ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
    if (!database.getTimeZoneDatabase().region_list().empty()) {
        // The suite runs in a process of its own, where it always is first.
        GTEST_SKIP() << "an earlier test of this process prepared the client with the time-zone table";
    }
    auto* page = new SelectActiveHoursWizardPage(nullptr);
    wizardtest::BareWizard bare(page);
    auto* from = wizardtest::Buddy<QTimeEdit>(*page, QStringLiteral("From:"));
    auto* region = wizardtest::Buddy<QComboBox>(*page, QStringLiteral("Region:"));
    ASSERT_TRUE(from && region);

    testsupport::ChildWithText<QRadioButton>(*page, QStringLiteral("Restricted hours"))->click();
    from->setTime(QTime(18, 0));
    EXPECT_TRUE(from->isVisibleTo(page));
    EXPECT_TRUE(region->isVisibleTo(page));
    EXPECT_EQ(region->count(), 0);
    EXPECT_FALSE(page->findChild<QTableView*>()->isVisibleTo(page));
    EXPECT_FALSE(page->findChild<QGroupBox*>()->isVisibleTo(page));
    EXPECT_EQ(page->findChild<QTableView*>()->model()->rowCount(), 0);
    EXPECT_TRUE(bare.field("restrictedHours").toBool());
    EXPECT_EQ(bare.field("region").toString(), QString());
    EXPECT_EQ(bare.field("toTime").toTime(), QTime(18, 0));
}

}  // namespace
