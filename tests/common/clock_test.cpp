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

}  // namespace
