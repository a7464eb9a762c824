#include "library/common/clock.h"
#include "tests/support/scopedtimezone.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using boost::posix_time::time_from_string;

TEST(Clock, FixedClockNestsAndRestores)
{
    const auto real = common::Clock::universalTime();
    {
        common::FixedClock outer(time_from_string("2026-03-08 06:59:59"));
        EXPECT_EQ(time_from_string("2026-03-08 06:59:59"), common::Clock::universalTime());
        {
            common::FixedClock inner(time_from_string("2000-01-01 00:00:00"));
            EXPECT_EQ(time_from_string("2000-01-01 00:00:00"), common::Clock::universalTime());
        }
        outer.set(time_from_string("2026-03-08 07:00:00"));
        EXPECT_EQ(time_from_string("2026-03-08 07:00:00"), common::Clock::universalTime());
    }
    EXPECT_GE(common::Clock::universalTime(), real);
}

TEST(Clock, LocalTimeFollowsTheProcessZoneAcrossDaylightSaving)
{
    testsupport::ScopedTimeZone zone("America/New_York");
    common::FixedClock clock(time_from_string("2026-03-08 06:59:59"));
    EXPECT_EQ(time_from_string("2026-03-08 01:59:59"), common::Clock::localTime());
    clock.set(time_from_string("2026-03-08 07:00:00"));
    EXPECT_EQ(time_from_string("2026-03-08 03:00:00"), common::Clock::localTime());
}

struct LocalCase
{
    const char* zone;
    const char* universal;
    const char* local;
};

const LocalCase LocalCases[] = {
    {"Europe/London", "1965-06-01 12:00:00", "1965-06-01 13:00:00"},  // summer time then
    {"America/New_York", "1950-07-04 16:00:00", "1950-07-04 12:00:00"},
    {"Asia/Tokyo", "1900-01-01 00:00:00", "1900-01-01 09:00:00"},
    // The fraction of a second before 1970 stays after the whole second
    // before it.
    {"UTC", "1969-12-31 23:59:59.250000", "1969-12-31 23:59:59.250000"},
    {"America/New_York", "1969-12-31 23:59:59.750000", "1969-12-31 18:59:59.750000"},
    {"America/New_York", "2024-03-10 07:00:00", "2024-03-10 03:00:00"},
    {"UTC", "1400-01-01 00:00:00", "1400-01-01 00:00:00"},
    {"Pacific/Kiritimati", "9999-12-30 09:00:00", "9999-12-30 23:00:00"},
};

TEST(Clock, LocalTimeBeforeAndAfter1970)
{
    for (const LocalCase& test : LocalCases) {
        SCOPED_TRACE(std::string(test.zone) + " " + test.universal);
        testsupport::ScopedTimeZone zone(test.zone);
        EXPECT_EQ(time_from_string(test.local), common::Clock::toLocal(time_from_string(test.universal)));
    }
    EXPECT_TRUE(common::Clock::toLocal(boost::posix_time::ptime()).is_not_a_date_time());
    // The first hours of 1400 west of UTC fall in 1399, which a date cannot
    // hold.
    testsupport::ScopedTimeZone newYork("America/New_York");
    EXPECT_THROW(common::Clock::toLocal(time_from_string("1400-01-01 00:00:00")), std::out_of_range);
}

struct DayStartCase
{
    const char* zone;
    boost::gregorian::date day;
    const char* start;
};

const DayStartCase DayStartCases[] = {
    {"UTC", {2024, 2, 29}, "2024-02-29 00:00:00"},
    {"Etc/GMT-1", {2024, 3, 5}, "2024-03-04 23:00:00"},
    // New York's 23-hour day and the 25-hour day, whose hour after 01:00
    // came twice.
    {"America/New_York", {2024, 3, 10}, "2024-03-10 05:00:00"},
    {"America/New_York", {2024, 3, 11}, "2024-03-11 04:00:00"},
    {"America/New_York", {2024, 11, 3}, "2024-11-03 04:00:00"},
    {"America/New_York", {2024, 11, 4}, "2024-11-04 05:00:00"},
    // Havana put its clocks back from 01:00 to 00:00: the day's first
    // midnight (UTC-4), not its second (UTC-5).
    {"America/Havana", {2012, 11, 4}, "2012-11-04 04:00:00"},
    {"America/Havana", {2012, 11, 5}, "2012-11-05 05:00:00"},
    // St. John's and Goose Bay put their clocks back at 00:01 to 23:01 the
    // day before (1987 to 2010): the day began at its first midnight, in
    // summer time, and the minute after it came twice. In 1988 St. John's
    // went back two hours, from double summer time.
    {"America/St_Johns", {2006, 10, 29}, "2006-10-29 02:30:00"},
    {"America/St_Johns", {2006, 10, 30}, "2006-10-30 03:30:00"},
    {"America/St_Johns", {1987, 10, 25}, "1987-10-25 02:30:00"},
    {"America/St_Johns", {1988, 10, 30}, "1988-10-30 01:30:00"},
    {"America/St_Johns", {2006, 4, 2}, "2006-04-02 03:30:00"},
    {"America/Goose_Bay", {2005, 10, 30}, "2005-10-30 03:00:00"},
    // Havana jumped from 00:00 to 01:00: the day began at 01:00 (UTC-4).
    {"America/Havana", {2012, 4, 1}, "2012-04-01 05:00:00"},
    // Apia skipped 30 December 2011: it begins where 31 December does.
    {"Pacific/Apia", {2011, 12, 29}, "2011-12-29 10:00:00"},
    {"Pacific/Apia", {2011, 12, 30}, "2011-12-30 10:00:00"},
    {"Pacific/Apia", {2011, 12, 31}, "2011-12-30 10:00:00"},
    {"Europe/London", {1965, 6, 1}, "1965-05-31 23:00:00"},
};

TEST(Clock, ALocalDayStartsAtItsFirstInstantOnEveryCall)
{
    for (int round = 0; round < 2; ++round) {
        for (const DayStartCase& test : DayStartCases) {
            SCOPED_TRACE(std::string(test.zone) + " " + boost::gregorian::to_iso_extended_string(test.day));
            testsupport::ScopedTimeZone zone(test.zone);
            EXPECT_EQ(time_from_string(test.start), common::Clock::localDayStart(test.day));
            EXPECT_EQ(time_from_string(test.start), common::Clock::localDayStart(test.day));
        }
    }
}

}  // namespace
