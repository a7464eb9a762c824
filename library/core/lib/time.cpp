/*
 * Turns a time of day into an instant and prints it for a zone. Both public constructors end in
 * the private one, which takes today's local date, joins it with the time and has ZoneClock find
 * the UTC instant. The text getters start from that instant, while subtraction and equality use
 * the wall-clock values.
 */
#include "library/core/lib/time.h"

#include "library/common/clock.h"
#include "library/common/zoneclock.h"
#include "library/core/lib/i18n.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdio>

namespace {

const char* const UniversalTimeFormat = "%H:%M:%S";
const char* const LocalTimeFormat = "%I:%M %p";

}  // namespace

Time::Time(int hours, int minutes, int seconds, const TimeZone& timeZone)
    : Time(boost::posix_time::time_duration(hours, minutes, seconds), timeZone)
{}

Time::Time(const std::string& text, const TimeZone& timeZone)
    : Time(boost::posix_time::duration_from_string(text), timeZone)
{}

// The later initializers read members set before them, and members are set in the order the class
// declares them, so that order must stay.
Time::Time(const boost::posix_time::time_duration& timeDuration, const TimeZone& timeZone)
    : m_timeDuration(timeDuration)
    , m_timeZone(timeZone)
    , m_date(common::Clock::localTime().date())
    , m_dateTime(m_date, m_timeDuration)
    , m_universalTime(ZoneClock(m_timeZone.getTimeZone()).universalTime(m_dateTime))
{}

const boost::posix_time::time_duration& Time::getTimeDuration() const
{
    return m_timeDuration;
}

const TimeZone& Time::getTimeZone() const
{
    return m_timeZone;
}

std::string Time::getUniversalTime() const
{
    return i18n::FormatTime(m_universalTime, UniversalTimeFormat);
}

std::string Time::getLocalTime() const
{
    return getLocalTime(m_timeZone);
}

std::string Time::getLocalTime(const TimeZone& timeZone) const
{
    // An instant that is not-a-date-time passes through the conversion unchanged and is printed as
    // such.
    return i18n::FormatTime(ZoneClock(timeZone.getTimeZone()).localTime(m_universalTime), LocalTimeFormat);
}

std::string Time::operator-(const Time& other) const
{
    const boost::posix_time::time_duration span = (other.m_dateTime - m_dateTime).abs();
    char text[32];
    // Seconds are cut off, not rounded: 09:15:00 and 17:45:59 on the same date give "08:30".
    std::snprintf(text, sizeof text, "%02ld:%02ld", static_cast<long>(span.hours()), static_cast<long>(span.minutes()));
    return text;
}

bool Time::operator==(const Time& other) const
{
    return m_timeDuration == other.m_timeDuration;
}

bool Time::operator!=(const Time& other) const
{
    return !(*this == other);
}
