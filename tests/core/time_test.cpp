/*
 * Pins down how a time of day with a zone becomes an instant and is shown in other zones. A Time
 * is given no date, so the day comes from the clock, read as the machine's local date; the fixture
 * fixes both clock and machine zone to make results repeatable. Tests move the clock to days
 * around daylight saving changes, then compare the universal and local texts. Wall-clock times
 * that are skipped or come twice are expected to give not-a-date-time.
 */
#include "library/common/clock.h"
#include "library/core/lib/time.h"
#include "tests/support/fixturetable.h"
#include "tests/support/scopedtimezone.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using boost::posix_time::duration_from_string;
using boost::posix_time::time_from_string;

class TimeTest : public testing::Test
{
protected:
    // Loaded before the zones below look their regions up.
    TimeZoneDatabase& m_database = testsupport::FixtureDatabase();
    testsupport::ScopedTimeZone m_machineZone{"America/New_York"};
    common::FixedClock m_clock{time_from_string("2026-01-15 12:00:00")};
    const TimeZone m_newYork{"America/New_York"};
    const TimeZone m_sydney{"Australia/Sydney"};
};

// From 09:00 to 17:30 is 08:30 whichever operand comes first. In the last check the times are 1
// minute 59 seconds apart, which gives 00:01 and is not rounded up.
TEST_F(TimeTest, SpanBetweenWallClockTimesHasNoSign)
{
    const Time nine(9, 0, 0, m_newYork);
    const Time halfPastFive(17, 30, 0, m_newYork);
    EXPECT_EQ("08:30", nine - halfPastFive);
    EXPECT_EQ("08:30", halfPastFive - nine);
    EXPECT_EQ("00:00", nine - nine);
    // Seconds are dropped; the zones play no part.
    EXPECT_EQ("00:01", Time(9, 0, 0, m_newYork) - Time(9, 1, 59, m_sydney));
}

TEST_F(TimeTest, EqualityComparesTimesOfDayOnly)
{
    EXPECT_TRUE(Time(9, 0, 0, m_newYork) == Time(9, 0, 0, m_sydney));
    EXPECT_FALSE(Time(9, 0, 0, m_newYork) != Time(9, 0, 0, m_sydney));
    EXPECT_TRUE(Time(9, 0, 0, m_newYork) != Time(9, 0, 1, m_newYork));
    EXPECT_TRUE(Time("09:00:00", m_newYork) == Time(9, 0, 0, m_newYork));
}

TEST_F(TimeTest, InstantInItsZoneAndInOthers)
{
    // New York is five hours behind UTC in January, so 09:00 is 14:00 UTC. Sydney is eleven ahead,
    // which makes it 01:00 on the next day; the text carries no date to show that.
    const Time winterMorning(9, 0, 0, m_newYork);
    EXPECT_EQ("14:00:00", winterMorning.getUniversalTime());
    EXPECT_EQ("09:00 AM", winterMorning.getLocalTime());
    EXPECT_EQ("01:00 AM", winterMorning.getLocalTime(m_sydney));
    EXPECT_EQ("02:00 PM", winterMorning.getLocalTime(TimeZone(TimeZone::UniversalRegion)));

    // In July New York is four hours behind and Sydney ten ahead: 17:30 becomes 21:30 UTC and then
    // 07:30.
    m_clock.set(time_from_string("2026-07-01 12:00:00"));
    const Time summerEvening(17, 30, 0, m_newYork);
    EXPECT_EQ("21:30:00", summerEvening.getUniversalTime());
    EXPECT_EQ("05:30 PM", summerEvening.getLocalTime());
    EXPECT_EQ("07:30 AM", summerEvening.getLocalTime(m_sydney));
    EXPECT_EQ("11:30 PM", summerEvening.getLocalTime(TimeZone("Europe/Berlin")));
}

TEST_F(TimeTest, WallClockTimeInADaylightSavingChangeIsNotADateTime)
{
    // Clocks jump from 02:00 to 03:00 on this day, so 02:30 does not exist, while 03:00 is already
    // summer time, four hours behind UTC.
    m_clock.set(time_from_string("2026-03-08 12:00:00"));
    const Time inTheGap(2, 30, 0, m_newYork);
    EXPECT_EQ("not-a-date-time", inTheGap.getUniversalTime());
    EXPECT_EQ("not-a-date-time", inTheGap.getLocalTime());
    EXPECT_EQ("not-a-date-time", inTheGap.getLocalTime(m_sydney));
    EXPECT_EQ("07:00:00", Time(3, 0, 0, m_newYork).getUniversalTime());

    // On this day 01:30 comes twice and cannot name one instant. 02:00 comes once, in standard
    // time, hence 07:00 UTC.
    m_clock.set(time_from_string("2026-11-01 12:00:00"));
    EXPECT_EQ("not-a-date-time", Time(1, 30, 0, m_newYork).getUniversalTime());
    EXPECT_EQ("07:00:00", Time(2, 0, 0, m_newYork).getUniversalTime());
}

// The hour after summer time ends at local midnight is standard time, and
// its wall-clock times, which come twice, are not instants.
TEST_F(TimeTest, AroundTheEndOfSummerTimeAtLocalMidnight)
{
    const TimeZone universal(TimeZone::UniversalRegion);
    const TimeZone beirut("Asia/Beirut");
    const TimeZone santiago("America/Santiago");
    struct Case
    {
        const char* utcNow;
        int utcHour;
        // Held by reference, so the zones must outlive the table of cases.
        const TimeZone& zone;
        const char* local;
    };
    // In Beirut summer time ends at 21:00 UTC on 30 October: 20:00 UTC is 23:00 at +3, 21:00 UTC
    // is 23:00 again at +2, and 22:00 UTC is midnight. Santiago does the same around 03:00 UTC on
    // 4 April. In September it skips from midnight to 01:00, so 03:00 and 04:00 UTC show as 11 PM
    // and 1 AM.
    const Case cases[] = {
        {"2027-10-30 12:00:00", 20, beirut, "11:00 PM"},  {"2027-10-30 12:00:00", 21, beirut, "11:00 PM"},
        {"2027-10-30 12:00:00", 22, beirut, "12:00 AM"},  {"2027-04-04 12:00:00", 2, santiago, "11:00 PM"},
        {"2027-04-04 12:00:00", 3, santiago, "11:00 PM"}, {"2027-04-04 12:00:00", 4, santiago, "12:00 AM"},
        {"2027-09-05 12:00:00", 3, santiago, "11:00 PM"}, {"2027-09-05 12:00:00", 4, santiago, "01:00 AM"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.utcNow) + " " + std::to_string(test.utcHour));
        m_clock.set(time_from_string(test.utcNow));
        EXPECT_EQ(test.local, Time(test.utcHour, 0, 0, universal).getLocalTime(test.zone));
    }

    m_clock.set(time_from_string("2027-10-30 12:00:00"));
    EXPECT_EQ("19:30:00", Time(22, 30, 0, beirut).getUniversalTime());
    EXPECT_EQ("not-a-date-time", Time(23, 30, 0, beirut).getUniversalTime());
    // Midnight is already standard time, two hours ahead of UTC, so it falls at 22:00 UTC on the
    // day before.
    m_clock.set(time_from_string("2027-10-31 12:00:00"));
    EXPECT_EQ("22:00:00", Time(0, 0, 0, beirut).getUniversalTime());
    EXPECT_EQ("12:00 AM", Time(0, 0, 0, beirut).getLocalTime());
    m_clock.set(time_from_string("2027-09-05 12:00:00"));
    EXPECT_EQ("not-a-date-time", Time(0, 30, 0, santiago).getUniversalTime());
    EXPECT_EQ("04:00:00", Time(1, 0, 0, santiago).getUniversalTime());
}

TEST_F(TimeTest, DateIsTheMachinesLocalDate)
{
    // 22:00 on 7 March in New York, already 8 March in UTC: 02:30 exists on the 7th.
    m_clock.set(time_from_string("2026-03-08 03:00:00"));
    // With the UTC date, 02:30 would fall in the skipped hour and give not-a-date-time.
    EXPECT_EQ("07:30:00", Time(2, 30, 0, m_newYork).getUniversalTime());
}

TEST_F(TimeTest, TimeOfDayFromNumbersAndText)
{
    EXPECT_EQ(duration_from_string("17:30:15"), Time(17, 30, 15, m_newYork).getTimeDuration());
    // One negative part makes the whole duration negative: -1 hours and 30 minutes is minus 1:30,
    // not minus 0:30.
    EXPECT_EQ(duration_from_string("-01:30:00"), Time(-1, 30, 0, m_newYork).getTimeDuration());
    EXPECT_EQ(duration_from_string("-01:30:00"), Time(1, -30, 0, m_newYork).getTimeDuration());
    EXPECT_EQ(duration_from_string("17:30:15.5"), Time("17:30:15.5", m_newYork).getTimeDuration());
    // The half second stays in the duration but is cut from the text.
    EXPECT_EQ("10:30:15", Time("05:30:15.5", m_newYork).getUniversalTime());
}

TEST_F(TimeTest, RegionNotInTheTableIsUniversalTime)
{
    const Time time(9, 0, 0, TimeZone("Mars/Olympus_Mons"));
    EXPECT_EQ("09:00:00", time.getUniversalTime());
    EXPECT_EQ("09:00 AM", time.getLocalTime());
    EXPECT_EQ("04:00 AM", time.getLocalTime(m_newYork));
}

// The Time must hold a zone of its own, since the temporary dies with its statement and the heap
// zone is reset before either is read. 09:00 in Sydney is 22:00 UTC and 17:00 in New York, both on
// the day before.
TEST_F(TimeTest, KeepsItsOwnZone)
{
    auto zone = std::make_unique<TimeZone>("Australia/Sydney");
    const Time fromTemporary(9, 0, 0, TimeZone("Europe/Berlin"));
    const Time fromHeap(9, 0, 0, *zone);
    zone.reset();
    EXPECT_EQ("Europe/Berlin", fromTemporary.getTimeZone().getRegion());
    EXPECT_EQ("Australia/Sydney", fromHeap.getTimeZone().getRegion());
    EXPECT_EQ("CET", fromTemporary.getTimeZone().getTimeZoneStandardAbbrev());
    EXPECT_EQ("22:00:00", fromHeap.getUniversalTime());
    EXPECT_EQ("05:00 PM", fromHeap.getLocalTime(m_newYork));
}

}  // namespace
