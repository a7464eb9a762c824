#include "library/common/clock.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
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

// The local date of a count of seconds since the epoch, and the offset of
// local time from UTC then, in seconds.
struct LocalDay
{
    std::tuple<int, int, int> date;
    long offset;
};

LocalDay LocalDayAt(std::int64_t secondsSinceEpoch)
{
    const std::tm local = LocalCalendarTime(secondsSinceEpoch);
    return {std::make_tuple(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), local.tm_gmtoff};
}

// The first second at or after `from`, and before `to`, whose offset differs
// from that at `from`; `to` when there is none between. The offset at `from`
// must differ from that at `to`, or hold up to it.
std::int64_t NextOffsetChange(std::int64_t from, std::int64_t to)
{
    const long offset = LocalDayAt(from).offset;
    std::int64_t same = from;
    std::int64_t changed = to;
    while (changed - same > 1) {
        const std::int64_t middle = same + (changed - same) / 2;
        if (LocalDayAt(middle).offset == offset) {
            same = middle;
        } else {
            changed = middle;
        }
    }
    return changed;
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
    // after. Between, the local time runs on in spans of one offset each; in
    // a span the local date only grows, so the span's first second of the day
    // or later is its start or the day's midnight at its offset. Where the
    // clocks were put back over midnight, two spans hold the day's midnight:
    // the earliest of the spans' first seconds is the day's start. The
    // offset is looked at every quarter of an hour, and the changes between
    // are found to the second: no zone changed its clocks twice within a
    // quarter of an hour.
    constexpr std::int64_t Step = 15 * 60;
    const std::tuple<int, int, int> wanted(static_cast<int>(day.year()), static_cast<int>(day.month()),
                                           static_cast<int>(day.day()));
    const std::int64_t midnight = (boost::posix_time::ptime(day) - Epoch).total_seconds();
    const std::int64_t last = midnight + 26 * SecondsPerHour;
    std::int64_t spanStart = midnight - 26 * SecondsPerHour;
    std::int64_t first = last;
    while (spanStart < last) {
        const long offset = LocalDayAt(spanStart).offset;
        std::int64_t spanEnd = spanStart;
        while (spanEnd < last && LocalDayAt(std::min(spanEnd + Step, last)).offset == offset) {
            spanEnd = std::min(spanEnd + Step, last);
        }
        if (spanEnd < last) {
            spanEnd = NextOffsetChange(spanEnd, std::min(spanEnd + Step, last));
        } else {
            spanEnd = last + 1;
        }
        const std::int64_t candidate = std::max(spanStart, midnight - offset);
        if (candidate < spanEnd && candidate < first && LocalDayAt(candidate).date >= wanted) {
            first = candidate;
        }
        spanStart = spanEnd;
    }
    return Epoch + boost::posix_time::seconds(first);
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
