/*
 * Parses, validates, formats and compares instants held as one UTC ptime. Text must match a
 * lenient pattern, is rebuilt as ISO basic text and then parsed by Boost; unreadable text ends as
 * not-a-date-time. The text forms run through universalText or localText, which check validity
 * before they call one of the small formatters. Validity and comparison both rest on StoredCount,
 * so special values are handled in one place.
 */
#include "library/database/lib/dbtimestamp.h"

#include "library/common/assertion.h"
#include "library/common/clock.h"
#include "library/common/zoneclock.h"

#include <ace/Log_Msg.h>
#include <boost/date_time/local_time/local_time.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/regex.hpp>

#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace {

using boost::gregorian::date;
using boost::posix_time::ptime;

// Database text, ISO 8601 basic and extended text with or without Z, a date
// alone, each optionally inside single quotes. Groups: year, month, day,
// hour, minute, second, fraction.
const boost::regex TimestampFormat(
    R"('?(\d{4})-?(\d{2})-?(\d{2})(?:[T|t|\-| ])?(?:(\d{2})[:|\.]?(\d{2})[:|\.]?(\d{2})(?:\.(\d{1,12}))?[Z|z]?)?'?)");

const ptime FirstValidInstant(date(1400, 1, 1));
// 24 hours less one microsecond gives 23:59:59.999999, the last step before the next midnight at
// the resolution kept here.
const ptime LastValidInstant(date(9999, 12, 31), boost::posix_time::hours(24) - boost::posix_time::microseconds(1));

// Digits of microseconds that the date library keeps.
const std::size_t FractionDigits = 6;

ptime PosixTimeDefaultValue(const std::string& text)
{
    boost::smatch match;
    // The whole text has to match, so any extra leading or trailing characters make it unreadable.
    if (!boost::regex_match(text, match, TimestampFormat)) {
        return ptime(boost::posix_time::not_a_date_time);
    }
    // These three groups are mandatory in the pattern, so a match fills them; the four time groups
    // below may be empty.
    const std::string year = match[1];
    const std::string month = match[2];
    const std::string day = match[3];
    // The failed assertions report their conditions as written here.
    // clang-format off
    if (!QUENLARK_ASSERT(! year.empty()) || !QUENLARK_ASSERT(! month.empty())
        || !QUENLARK_ASSERT(! day.empty())) {
        // clang-format on
        return ptime(boost::posix_time::not_a_date_time);
    }

    const std::string hour = match[4];
    const std::string minute = match[5];
    const std::string second = match[6];
    const std::string fraction = match[7];
    // Brings every accepted spelling to the one form that from_iso_string reads: 2024-01-31
    // 12:34:56.1234567 becomes 20240131T123456.123456.
    std::string isoText = year + month + day + 'T';
    // Hour, minute and second belong to one optional group, so a filled hour means that all three
    // are filled.
    if (!hour.empty()) {
        isoText += hour + minute + second;
        if (!fraction.empty()) {
            // Surplus digits are cut off, not rounded, so .9999999 becomes .999999 and never
            // carries into the next second.
            isoText += '.' + fraction.substr(0, FractionDigits);
        }
    } else {
        // A date alone stands for midnight at its start.
        isoText += "000000";
    }

    try {
        return boost::posix_time::from_iso_string(isoText);
    } catch (const std::out_of_range& error) {
        // The pattern checks digits, not the calendar: 2024-02-30 matches it, and the date library
        // then throws. The text is logged as a warning and treated like any other unreadable text.
        ACE_ERROR((LM_WARNING, ACE_TEXT("PosixTimeDefaultValue: %C\n"), error.what()));
        return ptime(boost::posix_time::not_a_date_time);
    }
}

// Microseconds since the first valid instant, with the special values where
// the date library's 64-bit encoding puts them: the infinities at the ends of
// the range, not-a-date-time just below the top.
std::int64_t StoredCount(const ptime& time)
{
    // Special values have to be settled before the subtraction below, which gives a real count
    // only for ordinary times.
    if (time.is_not_a_date_time()) {
        return std::numeric_limits<std::int64_t>::max() - 1;
    }
    if (time.is_pos_infinity()) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (time.is_neg_infinity()) {
        return std::numeric_limits<std::int64_t>::min();
    }
    // For example, 1400-01-02 00:00:00 gives 86,400,000,000, one day in microseconds.
    return (time - FirstValidInstant).total_microseconds();
}

std::string FacetText(const ptime& time, const char* format)
{
    std::ostringstream stream;
    // The locale takes ownership of the facet and deletes it. Building on the classic locale keeps
    // the output independent of the global one.
    stream.imbue(std::locale(std::locale::classic(), new boost::posix_time::time_facet(format)));
    stream << time;
    return stream.str();
}

std::string DbText(const ptime& time)
{
    return FacetText(time, "%Y-%m-%d %H:%M:%S%F");
}

std::string RfcText(const ptime& time)
{
    return FacetText(time, "%Y-%m-%d %H:%M:%S");
}

std::string DisplayText(const ptime& time)
{
    return FacetText(time, "%Y-%m-%d %H:%M:%S%F%Q");
}

std::string IsoText(const ptime& time)
{
    return boost::posix_time::to_iso_string(time);
}

std::string IsoExtendedText(const ptime& time)
{
    return boost::posix_time::to_iso_extended_string(time);
}

std::string SimpleText(const ptime& time)
{
    return boost::posix_time::to_simple_string(time);
}

}  // namespace

DbTimestamp::DbTimestamp(const boost::posix_time::ptime& source)
    : m_timestamp(source)
{
    // clang-format off
    QUENLARK_ASSERT(! source.is_not_a_date_time());
    // clang-format on
}

DbTimestamp::DbTimestamp(const std::string& text)
    : m_timestamp(PosixTimeDefaultValue(text))
{}

bool DbTimestamp::isValid() const
{
    const std::int64_t count = StoredCount(m_timestamp);
    // The first valid instant counts as 0. Negative infinity lies below it, while not-a-date-time
    // and positive infinity lie far above the last valid count, so this one range test rejects
    // them all.
    return StoredCount(FirstValidInstant) <= count && count <= StoredCount(LastValidInstant);
}

bool DbTimestamp::isMinTimestamp() const
{
    return isValid() && m_timestamp.date() == FirstValidInstant.date();
}

bool DbTimestamp::isMaxTimestamp() const
{
    // Comparing dates alone makes both m_MaxTimestamp, which is midnight, and the last valid
    // instant count as the maximum.
    return isValid() && m_timestamp.date() == LastValidInstant.date();
}

boost::posix_time::ptime DbTimestamp::toPosixTime() const
{
    return isValid() ? m_timestamp : ptime(boost::posix_time::not_a_date_time);
}

boost::posix_time::ptime DbTimestamp::toLocalPosixTime() const
{
    return isValid() ? common::Clock::toLocal(m_timestamp) : ptime(boost::posix_time::not_a_date_time);
}

boost::local_time::local_date_time DbTimestamp::toLocalDateTime(boost::local_time::time_zone_ptr time_zone) const
{
    // Without a zone the date library keeps the time in UTC.
    QUENLARK_ASSERT(nullptr != time_zone);
    // The stored time is passed on without a validity test, so a special value reaches the date
    // library as it is.
    return boost::local_time::local_date_time(m_timestamp, time_zone);
}

std::string DbTimestamp::universalText(Formatter formatter, const char* zoneSuffix) const
{
    // The suffix is added only in the valid branch, so an invalid value gives empty text and not a
    // lone "Z".
    return isValid() ? formatter(m_timestamp) + zoneSuffix : std::string();
}

std::string DbTimestamp::localText(Formatter formatter, const boost::local_time::time_zone_ptr& zone) const
{
    if (!isValid()) {
        return std::string();
    }
    // Validity is already established, so the fallback for a null zone cannot return
    // not-a-date-time here.
    return formatter(zone ? ZoneClock(zone).localTime(m_timestamp) : toLocalPosixTime());
}

std::string DbTimestamp::toDbString() const
{
    return universalText(DbText);
}

std::string DbTimestamp::toRfcString() const
{
    return universalText(RfcText);
}

std::string DbTimestamp::toDisplayString() const
{
    return universalText(DisplayText);
}

std::string DbTimestamp::toIsoString() const
{
    // 2024-01-31 12:34:56 gives 20240131T123456Z.
    return universalText(IsoText, "Z");
}

std::string DbTimestamp::toIsoExtendedString() const
{
    return universalText(IsoExtendedText, "Z");
}

std::string DbTimestamp::toSimpleString() const
{
    return universalText(SimpleText);
}

std::string DbTimestamp::toLocalDbString(boost::local_time::time_zone_ptr zone) const
{
    return localText(DbText, zone);
}

std::string DbTimestamp::toLocalRfcString(boost::local_time::time_zone_ptr zone) const
{
    return localText(RfcText, zone);
}

std::string DbTimestamp::toLocalDisplayString(boost::local_time::time_zone_ptr zone) const
{
    return localText(DisplayText, zone);
}

std::string DbTimestamp::toLocalIsoString(boost::local_time::time_zone_ptr zone) const
{
    return localText(IsoText, zone);
}

std::string DbTimestamp::toLocalIsoExtendedString(boost::local_time::time_zone_ptr zone) const
{
    return localText(IsoExtendedText, zone);
}

std::string DbTimestamp::toLocalSimpleString(boost::local_time::time_zone_ptr zone) const
{
    return localText(SimpleText, zone);
}

std::string DbTimestamp::toLocalRfcStringExcMinMax(boost::local_time::time_zone_ptr zone) const
{
    // Tested on the stored UTC date before any conversion, so a shift to a local date before 1400
    // is never attempted for the first day.
    if (isMinTimestamp() || isMaxTimestamp()) {
        return std::string();
    }
    return toLocalRfcString(zone);
}

bool operator==(const DbTimestamp& left, const DbTimestamp& right)
{
    return StoredCount(left.m_timestamp) == StoredCount(right.m_timestamp);
}

bool operator<(const DbTimestamp& left, const DbTimestamp& right)
{
    // From low to high the order is negative infinity, the valid instants, not-a-date-time,
    // positive infinity.
    return StoredCount(left.m_timestamp) < StoredCount(right.m_timestamp);
}

bool operator!=(const DbTimestamp& left, const DbTimestamp& right)
{
    return !(left == right);
}

bool operator<=(const DbTimestamp& left, const DbTimestamp& right)
{
    return left < right || left == right;
}

bool operator>(const DbTimestamp& left, const DbTimestamp& right)
{
    // Plain negation is correct because every value has a count, so no two timestamps are
    // unordered.
    return !(left <= right);
}

bool operator>=(const DbTimestamp& left, const DbTimestamp& right)
{
    return !(left < right);
}
