#pragma once

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace common {

// The one place where the system clock is read. Production code asks it for
// "now"; tests fix "now" with FixedClock. Local time follows the process's
// time zone (the TZ variable), as the C library converts it.
class Clock
{
public:
    // Current UTC time with microsecond resolution.
    static boost::posix_time::ptime universalTime();
    // Current time in the computer's local time zone.
    static boost::posix_time::ptime localTime();
    // Converts a UTC time to the computer's local time zone, by the zone's
    // rules of that time, before 1970 as after. A special value (not a date
    // time, an infinity) comes back unchanged. Throws std::out_of_range when
    // the local date falls outside the years 1400 to 9999.
    static boost::posix_time::ptime toLocal(const boost::posix_time::ptime& universal);
    // The first instant (UTC) at which the computer's local date is `day` or
    // a later one: the day's midnight; where the clocks were put back over
    // midnight, the first of the two; where they jumped over it, the end of
    // the jump. A day that the clocks skipped whole begins where the next day
    // does. The same instant on every call.
    static boost::posix_time::ptime localDayStart(const boost::gregorian::date& day);

private:
    friend class FixedClock;
    static const boost::posix_time::ptime* s_fixedNow;
};

// While it lives, Clock::universalTime() returns the given instant.
class FixedClock
{
public:
    explicit FixedClock(const boost::posix_time::ptime& universalNow);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(const boost::posix_time::ptime& universalNow) { m_now = universalNow; }

private:
    boost::posix_time::ptime m_now;
    const boost::posix_time::ptime* m_previous;
};

}  // namespace common
