#include "library/common/clock.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdint>
#include <ctime>
#include <stdexcept>
#include <tuple>

namespace common {

namespace {

const boost::posix_time::ptime Epoch(boost::gregorian::date(1970, 1, 1));
constexpr std::int64_t MicrosecondsPerSecond = 1000000;
constexpr std::int64_t SecondsPerHour = 3600;

// The C library's local time of a count of seconds since the epoch, negative
// before 1970 (the date library's own converter refuses those).
std::tm LocalCalendarTime(std::int64_t secondsSinceEpoch)
{
    const auto time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        throw std::out_of_range("the time cannot be converted to local time");
    }
    return local;
}

bool LocalDateIsBefore(std::int64_t secondsSinceEpoch, const boost::gregorian::date& day)
{
    const std::tm local = LocalCalendarTime(secondsSinceEpoch);
    return std::make_tuple(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)
           < std::make_tuple(static_cast<int>(day.year()), static_cast<int>(day.month()), static_cast<int>(day.day()));
}

}  // namespace

const boost::posix_time::ptime* Clock::s_fixedNow = nullptr;

boost::posix_time::ptime Clock::universalTime()
{
    if (s_fixedNow) {
        return *s_fixedNow;
    }
    return boost::posix_time::microsec_clock::universal_time();
}

boost::posix_time::ptime Clock::localTime()
{
    return toLocal(universalTime());
}

boost::posix_time::ptime Clock::toLocal(const boost::posix_time::ptime& universal)
{
    if (universal.is_special()) {
        return universal;
    }
    // Whole seconds rounded down, so that the fraction stays positive before
    // the epoch too.
    const std::int64_t microseconds = (universal - Epoch).total_microseconds();
    std::int64_t wholeSeconds = microseconds / MicrosecondsPerSecond;
    std::int64_t fraction = microseconds % MicrosecondsPerSecond;
    if (fraction < 0) {
        --wholeSeconds;
        fraction += MicrosecondsPerSecond;
    }
    const std::tm local = LocalCalendarTime(wholeSeconds);
    // The date's constructor throws std::out_of_range outside 1400 to 9999.
    const boost::gregorian::date day(static_cast<unsigned short>(local.tm_year + 1900),
                                     static_cast<unsigned short>(local.tm_mon + 1),
                                     static_cast<unsigned short>(local.tm_mday));
    return boost::posix_time::ptime(
        day, boost::posix_time::hours(local.tm_hour) + boost::posix_time::minutes(local.tm_min)
                 + boost::posix_time::seconds(local.tm_sec) + boost::posix_time::microseconds(fraction));
}

boost::posix_time::ptime Clock::localDayStart(const boost::gregorian::date& day)
{
    // No zone is a day or more away from UTC, so the local date is before the
    // day 26 hours before the day's midnight in UTC and not before it 26 hours
    // after. The first second of the day lies between: halve the span until
    // it is found. Clocks change at whole seconds.
    const std::int64_t midnight = (boost::posix_time::ptime(day) - Epoch).total_seconds();
    std::int64_t before = midnight - 26 * SecondsPerHour;
    std::int64_t from = midnight + 26 * SecondsPerHour;
    while (from - before > 1) {
        const std::int64_t middle = before + (from - before) / 2;
        if (LocalDateIsBefore(middle, day)) {
            before = middle;
        } else {
            from = middle;
        }
    }
    return Epoch + boost::posix_time::seconds(from);
}

FixedClock::FixedClock(const boost::posix_time::ptime& universalNow)
    : m_now(universalNow)
    , m_previous(Clock::s_fixedNow)
{
    Clock::s_fixedNow = &m_now;
}

FixedClock::~FixedClock()
{
    Clock::s_fixedNow = m_previous;
}

}  // namespace common
