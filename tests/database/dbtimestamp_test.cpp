/*
 * Checks how DbTimestamp reads text or a ptime, compares values, and writes them as universal or
 * local text. A table drives the parsing cases; the other tests build timestamps directly and
 * compare results with literal strings. Local forms take either an explicit zone, built here from
 * POSIX rules or looked up in a shipped region table, or a null one, in which case the machine's
 * zone decides and a ScopedTimeZone must be in place first. Tests of log output construct an
 * AceLogCapture before the timestamp whose messages it should see.
 */
#include "library/database/lib/dbtimestamp.h"
#include "tests/support/acelogcapture.h"
#include "tests/support/scopedtimezone.h"

#include <boost/date_time/local_time/local_time.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using boost::local_time::posix_time_zone;
using boost::local_time::time_zone_ptr;
using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

time_zone_ptr NewYork()
{
    // Boost takes the offset as local time minus UTC, so -05 lies west, the reverse of the sign in
    // a TZ variable. Summer time adds one hour from the second Sunday of March to the first Sunday
    // of November.
    return time_zone_ptr(new posix_time_zone("EST-05EDT+01,M3.2.0/02:00,M11.1.0/02:00"));
}

time_zone_ptr Sydney()
{
    // The start month comes after the end month, so summer time runs over the new year: 31 January
    // is at +11 and 1 July at +10.
    return time_zone_ptr(new posix_time_zone("AEST+10AEDT+01,M10.1.0/02:00,M4.1.0/03:00"));
}

struct ParseCase
{
    const char* text;
    const char* dbText;  // empty: not-a-date-time or out of range
    // True where exactly one warning is expected, false where nothing at all may be logged.
    bool warns;
};

// Text of no accepted shape gives an invalid timestamp silently; a well-shaped but impossible
// date, such as month 13 or a day in 1399, also logs a warning. Fractions are cut, not rounded, to
// six digits: .1234567 gives .123456. Twelve digits are still read, thirteen are refused. 24:00:00
// and second 60 carry over into the next day, which puts 9999-12-31 24:00:00 out of range, here
// without a warning.
const ParseCase ParseCases[] = {
    {"2024-01-31 12:34:56.123456", "2024-01-31 12:34:56.123456", false},
    {"2024-01-31T12:34:56.123456Z", "2024-01-31 12:34:56.123456", false},
    {"20240131T123456.123456", "2024-01-31 12:34:56.123456", false},
    {"'2024-01-31 12:34:56.123456'", "2024-01-31 12:34:56.123456", false},
    {"2024-01-31t12.34.56z", "2024-01-31 12:34:56", false},
    {"2024-01-31|12|34|56|", "2024-01-31 12:34:56", false},
    {"2024-01-31", "2024-01-31 00:00:00", false},
    {"'20240131'", "2024-01-31 00:00:00", false},
    {"2024-01-31 12:34:56.5", "2024-01-31 12:34:56.500000", false},
    {"2024-01-31 12:34:56.000000", "2024-01-31 12:34:56", false},
    {"2024-01-31 12:34:56.000001", "2024-01-31 12:34:56.000001", false},
    {"2024-01-31 12:34:56.1234567", "2024-01-31 12:34:56.123456", false},
    {"2024-01-31 12:34:56.123456789012", "2024-01-31 12:34:56.123456", false},
    {"2024-01-31 12:34:56.1234567890123", "", false},
    {"2024-01-31 12:34", "", false},
    {"2024-01-31 12:34:56 ", "", false},
    {"", "", false},
    {"yesterday", "", false},
    {"2024-13-01", "", true},
    {"2024-00-10", "", true},
    {"2023-02-29", "", true},
    {"2024-02-29", "2024-02-29 00:00:00", false},
    {"2024-01-31 24:00:00", "2024-02-01 00:00:00", false},
    {"2024-01-31 23:59:60", "2024-02-01 00:00:00", false},
    {"1399-12-31", "", true},
    {"1400-01-01", "1400-01-01 00:00:00", false},
    {"9999-12-31 23:59:59.999999", "9999-12-31 23:59:59.999999", false},
    {"9999-12-31 24:00:00", "", false},
};

TEST(DbTimestamp, ParsesLenientlyAndWarnsOnImpossibleDates)
{
    for (const ParseCase& parse : ParseCases) {
        SCOPED_TRACE(parse.text);
        // A new capture for each row limits the entry count below to that row's own messages.
        testsupport::AceLogCapture log;
        const DbTimestamp timestamp{std::string(parse.text)};
        EXPECT_EQ(parse.dbText, timestamp.toDbString());
        // A first character of '\0' means that the expected text is empty, so a timestamp must be
        // valid exactly where it has a database text.
        EXPECT_EQ(*parse.dbText != '\0', timestamp.isValid());
        EXPECT_EQ(parse.warns, log.contains("PosixTimeDefaultValue: "));
        EXPECT_EQ(parse.warns ? 1u : 0u, log.entries().size());
        if (parse.warns) {
            EXPECT_EQ(LM_WARNING, log.entries().front().priority);
        }
    }
}

TEST(DbTimestamp, UnreadableTextIsNotADateTime)
{
    // The seconds are missing, and the text is refused as a whole rather than read as 12:34:00.
    const DbTimestamp timestamp{std::string("2024-01-31 12:34")};
    EXPECT_TRUE(timestamp.toPosixTime().is_not_a_date_time());
    EXPECT_TRUE(timestamp.toLocalPosixTime().is_not_a_date_time());
    // Refused text and an impossible date end in the same value, although only the impossible date
    // logs a warning.
    EXPECT_TRUE(timestamp == DbTimestamp(std::string("2024-13-01")));
}

TEST(DbTimestamp, RangeEndsAndTheirDays)
{
    const DbTimestamp minimum{std::string(DbTimestamp::m_MinTimestamp)};
    EXPECT_TRUE(minimum.isValid());
    EXPECT_TRUE(minimum.isMinTimestamp());
    EXPECT_FALSE(minimum.isMaxTimestamp());
    EXPECT_EQ("1400-01-01 00:00:00", minimum.toDbString());

    const DbTimestamp maximum{std::string(DbTimestamp::m_MaxTimestamp)};
    EXPECT_TRUE(maximum.isMaxTimestamp());
    // The maximum constant gives the start of the last day, not the last instant of the range.
    EXPECT_EQ("9999-12-31 00:00:00", maximum.toDbString());

    const DbTimestamp lastInstant{std::string("9999-12-31 23:59:59.999999")};
    // The check looks at the day, not the instant: this value is almost 24 hours later than
    // m_MaxTimestamp and still counts as the maximum.
    EXPECT_TRUE(lastInstant.isMaxTimestamp());
    EXPECT_TRUE(maximum < lastInstant);

    EXPECT_TRUE(DbTimestamp(std::string("1400-01-01 23:59:59")).isMinTimestamp());
    // The minimum likewise covers all of 1400-01-01 and ends at the next midnight.
    EXPECT_FALSE(DbTimestamp(std::string("1400-01-02")).isMinTimestamp());

    const ptime last = time_from_string("9999-12-31 23:59:59.999999");
    // One microsecond further is the first instant of the year 10000. The ptime arithmetic still
    // yields a value, so isValid() and isMaxTimestamp() have to answer false for it rather than
    // throw.
    EXPECT_FALSE(DbTimestamp(last + boost::posix_time::microseconds(1)).isValid());
    EXPECT_FALSE(DbTimestamp(last + boost::posix_time::microseconds(1)).isMaxTimestamp());
    const ptime first = time_from_string("1400-01-01 00:00:00");
    EXPECT_FALSE(DbTimestamp(first - boost::posix_time::microseconds(1)).isValid());
    EXPECT_FALSE(DbTimestamp(first - boost::posix_time::microseconds(1)).isMinTimestamp());
    EXPECT_EQ("", DbTimestamp(first - boost::posix_time::microseconds(1)).toDbString());
}

TEST(DbTimestamp, NotADateTimeSourceIsReportedAndKept)
{
    testsupport::AceLogCapture log;
    // Unlike unreadable text, a ptime without a value counts as a failed check, logged with the
    // source path and the condition. The object is built all the same and is merely invalid.
    const DbTimestamp timestamp{ptime(boost::posix_time::not_a_date_time)};
    EXPECT_TRUE(log.contains("library/database/lib/dbtimestamp"));
    // The condition is matched as text, spaces included, so rewording it in the library breaks
    // this expectation.
    EXPECT_TRUE(log.contains("'! source.is_not_a_date_time()'"));
    EXPECT_FALSE(timestamp.isValid());
    EXPECT_EQ("", timestamp.toDbString());
}

TEST(DbTimestamp, NotADateTimeEqualsItselfAndSortsAfterEveryInstant)
{
    const DbTimestamp none{std::string("nothing")};
    // This one comes from the ptime constructor and the one above from the text constructor; how
    // the missing value arose must not matter to the comparisons.
    const DbTimestamp alsoNone{ptime(boost::posix_time::not_a_date_time)};
    const DbTimestamp lastDay{std::string("9999-12-31 23:59:59.999999")};
    const DbTimestamp early{std::string("2024-01-31")};
    // One microsecond after `early`, so a comparison that ignored the fraction would find the two
    // equal.
    const DbTimestamp later{std::string("2024-01-31 00:00:00.000001")};

    EXPECT_TRUE(none == alsoNone);
    EXPECT_FALSE(none != alsoNone);
    EXPECT_TRUE(none <= alsoNone);
    EXPECT_TRUE(none >= alsoNone);
    EXPECT_FALSE(none < alsoNone);
    EXPECT_FALSE(none > alsoNone);

    struct Ordered
    {
        const DbTimestamp& lower;
        const DbTimestamp& upper;
    };
    // Neighbours in the chain early, later, lastDay, none. Each pair goes through all six
    // operators, then through > and >= with the operands swapped, so that the operators cannot
    // contradict one another.
    for (const Ordered& pair : {Ordered{early, later}, Ordered{later, lastDay}, Ordered{lastDay, none}}) {
        EXPECT_TRUE(pair.lower < pair.upper);
        EXPECT_TRUE(pair.lower <= pair.upper);
        EXPECT_TRUE(pair.lower != pair.upper);
        EXPECT_FALSE(pair.lower == pair.upper);
        EXPECT_FALSE(pair.lower > pair.upper);
        EXPECT_FALSE(pair.lower >= pair.upper);
        EXPECT_TRUE(pair.upper > pair.lower);
        EXPECT_TRUE(pair.upper >= pair.lower);
    }
    // Infinities are values of their own: positive infinity sorts even after not-a-date-time, and
    // negative infinity before an ordinary instant.
    EXPECT_TRUE(DbTimestamp(ptime(boost::posix_time::pos_infin)) > none);
    EXPECT_TRUE(DbTimestamp(ptime(boost::posix_time::neg_infin)) < early);
}

TEST(DbTimestamp, UniversalTextForms)
{
    const DbTimestamp fraction{std::string("2024-01-31 12:34:56.123456")};
    // The RFC form drops the fraction, while the forms below keep it. Of these, the two ISO forms
    // mark UTC with a Z.
    EXPECT_EQ("2024-01-31 12:34:56", fraction.toRfcString());
    EXPECT_EQ("2024-01-31 12:34:56.123456", fraction.toDisplayString());
    EXPECT_EQ("20240131T123456.123456Z", fraction.toIsoString());
    EXPECT_EQ("2024-01-31T12:34:56.123456Z", fraction.toIsoExtendedString());
    EXPECT_EQ("2024-Jan-31 12:34:56.123456", fraction.toSimpleString());

    // With no fraction to show, the forms end at the seconds and add no zeros.
    const DbTimestamp whole{std::string("2024-01-31 12:34:56")};
    EXPECT_EQ("2024-01-31 12:34:56", whole.toDisplayString());
    EXPECT_EQ("20240131T123456Z", whole.toIsoString());
    EXPECT_EQ("2024-01-31T12:34:56Z", whole.toIsoExtendedString());
    EXPECT_EQ("2024-Jan-31 12:34:56", whole.toSimpleString());

    const DbTimestamp invalid{std::string("2024-02-30")};
    // Each form must be empty for an invalid timestamp, with a zone or with null, so validity has
    // to be settled before any conversion.
    for (const std::string& text :
         {invalid.toDbString(), invalid.toRfcString(), invalid.toDisplayString(), invalid.toIsoString(),
          invalid.toIsoExtendedString(), invalid.toSimpleString(), invalid.toLocalDbString(NewYork()),
          invalid.toLocalRfcString(nullptr), invalid.toLocalRfcStringExcMinMax(nullptr)}) {
        EXPECT_EQ("", text);
    }
}

TEST(DbTimestamp, LocalFormsInAZone)
{
    // Half a second tells the forms apart: it is written as .500000 where the fraction is kept,
    // and cut rather than rounded up in the RFC form, which stays at second 56.
    const DbTimestamp winter{std::string("2024-01-31 12:34:56.5")};
    EXPECT_EQ("2024-01-31 07:34:56.500000", winter.toLocalDbString(NewYork()));
    EXPECT_EQ("2024-01-31 07:34:56", winter.toLocalRfcString(NewYork()));
    EXPECT_EQ("2024-01-31 07:34:56.500000", winter.toLocalDisplayString(NewYork()));
    EXPECT_EQ("20240131T073456.500000", winter.toLocalIsoString(NewYork()));
    EXPECT_EQ("2024-01-31T07:34:56.500000", winter.toLocalIsoExtendedString(NewYork()));
    EXPECT_EQ("2024-Jan-31 07:34:56.500000", winter.toLocalSimpleString(NewYork()));
    // Sydney is on summer time in January: 12:34:56 plus 11 hours is 23:34:56 on the same day.
    EXPECT_EQ("2024-01-31 23:34:56", winter.toLocalRfcString(Sydney()));

    // In July the offsets swap seasons: New York at -4 gives 08:00 and Sydney at +10 gives 22:00.
    const DbTimestamp summer{std::string("2024-07-01 12:00:00")};
    EXPECT_EQ("2024-07-01 08:00:00", summer.toLocalRfcString(NewYork()));
    EXPECT_EQ("2024-07-01 22:00:00", summer.toLocalRfcString(Sydney()));

    const auto local = summer.toLocalDateTime(NewYork());
    EXPECT_TRUE(local.is_dst());
    // The local value still carries the instant in UTC, so converting loses nothing.
    EXPECT_EQ(time_from_string("2024-07-01 12:00:00"), local.utc_time());
}

TEST(DbTimestamp, LocalFormsFollowTheMachineZoneWithoutAZone)
{
    // New York's clocks go forward at 07:00 UTC on this day. One second before, at -5, it is
    // 01:59:59; at the change, at -4, it is 03:00:00, so no local time from 02:00 up to 03:00 may
    // appear.
    const DbTimestamp beforeGap{std::string("2026-03-08 06:59:59")};
    const DbTimestamp afterGap{std::string("2026-03-08 07:00:00.25")};
    {
        // Each block ends its zone override before the next one begins.
        testsupport::ScopedTimeZone zone("UTC");
        EXPECT_EQ("2026-03-08 06:59:59", beforeGap.toLocalRfcString(nullptr));
        EXPECT_EQ("2026-03-08 07:00:00.250000", afterGap.toLocalDisplayString(nullptr));
        EXPECT_EQ("20260308T070000.250000", afterGap.toLocalIsoString(nullptr));
    }
    {
        testsupport::ScopedTimeZone zone("America/New_York");
        EXPECT_EQ("2026-03-08 01:59:59", beforeGap.toLocalRfcString(nullptr));
        EXPECT_EQ("2026-03-08 03:00:00.250000", afterGap.toLocalDisplayString(nullptr));
        EXPECT_EQ("2026-03-08 03:00:00.250000", afterGap.toLocalDbString(nullptr));
        EXPECT_EQ("2026-03-08T03:00:00.250000", afterGap.toLocalIsoExtendedString(nullptr));
        EXPECT_EQ("2026-Mar-08 03:00:00.250000", afterGap.toLocalSimpleString(nullptr));
        EXPECT_EQ(time_from_string("2026-03-08 03:00:00.25"), afterGap.toLocalPosixTime());
    }
}

// The shipped region table, read by the date library's own loader.
const boost::local_time::tz_database& ShippedRegions()
{
    // Loaded on the first call and then shared by later ones. If loading throws, the static stays
    // uninitialised and the next call tries again.
    static const boost::local_time::tz_database regions = [] {
        boost::local_time::tz_database table;
        // The macro must expand to a string literal, since the path is joined to it at compile
        // time.
        table.load_from_file(QUENLARK_SOURCE_DIR "/resources/resource.tmz");
        return table;
    }();
    return regions;
}

// Summer time that starts or ends at or near local midnight: the last second
// before, the first instant of and half an hour into every change of 2027, with
// the local times that the system's tzdata gives.
TEST(DbTimestamp, LocalFormsAroundTheChangesOfRegionsThatChangeAtMidnight)
{
    struct Case
    {
        const char* region;
        const char* utc;
        const char* local;
    };
    // In Cairo 21:59:59 UTC at +2 is 23:59:59, and one second later at +3 it is 01:00:00 the next
    // day, so the hour after midnight is skipped. In October 20:59:59 at +3 is 23:59:59, and the
    // next second at +2 is 23:00:00 again, so the date must not move on. Santiago, in the south,
    // has its repeated hour in April and its skipped one in September.
    const Case cases[] = {
        {"Africa/Cairo", "2027-04-29 21:59:59", "2027-04-29 23:59:59"},
        {"Africa/Cairo", "2027-04-29 22:00:00", "2027-04-30 01:00:00"},
        {"Africa/Cairo", "2027-04-29 22:30:00", "2027-04-30 01:30:00"},
        {"Africa/Cairo", "2027-10-28 20:59:59", "2027-10-28 23:59:59"},
        {"Africa/Cairo", "2027-10-28 21:00:00", "2027-10-28 23:00:00"},
        {"Africa/Cairo", "2027-10-28 21:30:00", "2027-10-28 23:30:00"},
        {"Asia/Beirut", "2027-03-27 21:59:59", "2027-03-27 23:59:59"},
        {"Asia/Beirut", "2027-03-27 22:00:00", "2027-03-28 01:00:00"},
        {"Asia/Beirut", "2027-03-27 22:30:00", "2027-03-28 01:30:00"},
        {"Asia/Beirut", "2027-10-30 20:59:59", "2027-10-30 23:59:59"},
        {"Asia/Beirut", "2027-10-30 21:00:00", "2027-10-30 23:00:00"},
        {"Asia/Beirut", "2027-10-30 21:30:00", "2027-10-30 23:30:00"},
        {"America/Nuuk", "2027-03-28 00:59:59", "2027-03-27 22:59:59"},
        {"America/Nuuk", "2027-03-28 01:00:00", "2027-03-28 00:00:00"},
        {"America/Nuuk", "2027-03-28 01:30:00", "2027-03-28 00:30:00"},
        {"America/Nuuk", "2027-10-31 00:59:59", "2027-10-30 23:59:59"},
        {"America/Nuuk", "2027-10-31 01:00:00", "2027-10-30 23:00:00"},
        {"America/Nuuk", "2027-10-31 01:30:00", "2027-10-30 23:30:00"},
        {"America/Santiago", "2027-04-04 02:59:59", "2027-04-03 23:59:59"},
        {"America/Santiago", "2027-04-04 03:00:00", "2027-04-03 23:00:00"},
        {"America/Santiago", "2027-04-04 03:30:00", "2027-04-03 23:30:00"},
        {"America/Santiago", "2027-09-05 03:59:59", "2027-09-04 23:59:59"},
        {"America/Santiago", "2027-09-05 04:00:00", "2027-09-05 01:00:00"},
        {"America/Santiago", "2027-09-05 04:30:00", "2027-09-05 01:30:00"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.region) + " " + test.utc);
        const time_zone_ptr zone = ShippedRegions().time_zone_from_region(test.region);
        // An unknown region gives a null zone, which the text forms would take as the machine's
        // zone; stopping here avoids misleading mismatches.
        ASSERT_TRUE(zone);
        const DbTimestamp timestamp{std::string(test.utc)};
        std::string isoExtended = test.local;
        // Index 10 is the blank after the ten characters of the date, the only place where the two
        // forms differ.
        isoExtended[10] = 'T';
        EXPECT_EQ(test.local, timestamp.toLocalRfcString(zone));
        EXPECT_EQ(test.local, timestamp.toLocalDbString(zone));
        EXPECT_EQ(isoExtended, timestamp.toLocalIsoExtendedString(zone));
    }
}

TEST(DbTimestamp, LocalIsoFormsCarryNoZoneLetter)
{
    // The Z in the input means UTC, and New York at -5 turns 12:34:56 into 07:34:56. A Z kept on
    // that result would claim a different instant.
    const DbTimestamp timestamp{std::string("2024-01-31T12:34:56Z")};
    EXPECT_EQ("20240131T123456Z", timestamp.toIsoString());
    EXPECT_EQ("20240131T073456", timestamp.toLocalIsoString(NewYork()));
    EXPECT_EQ("2024-01-31T07:34:56", timestamp.toLocalIsoExtendedString(NewYork()));
}

TEST(DbTimestamp, RfcStringExcludingMinMaxIsEmptyOnTheRangeEndsInEveryZone)
{
    testsupport::ScopedTimeZone machineZone("America/New_York");
    const DbTimestamp maximum{std::string(DbTimestamp::m_MaxTimestamp)};
    const DbTimestamp minimum{std::string(DbTimestamp::m_MinTimestamp)};
    // The first entry is a null zone and so stands for the machine's zone set above.
    for (const time_zone_ptr& zone : {time_zone_ptr(), NewYork(), Sydney()}) {
        // The ends must be recognised from the UTC value. In New York the maximum falls on
        // 9999-12-30 and the minimum in 1399, so a check made after the conversion would miss the
        // first and throw on the second.
        EXPECT_EQ("", maximum.toLocalRfcStringExcMinMax(zone));
        EXPECT_EQ("", minimum.toLocalRfcStringExcMinMax(zone));
    }
    const DbTimestamp ordinary{std::string("2024-07-01 12:00:00.75")};
    // New York is at -4 in July, and the .75 is cut off, as in the plain RFC form.
    EXPECT_EQ("2024-07-01 08:00:00", ordinary.toLocalRfcStringExcMinMax(nullptr));
    EXPECT_EQ("2024-07-01 22:00:00", ordinary.toLocalRfcStringExcMinMax(Sydney()));
}

TEST(DbTimestamp, LocalFormsLetTheDateLibraryRangeErrorsPass)
{
    testsupport::ScopedTimeZone machineZone("America/New_York");
    // Before 1970 the machine's local time is there as after.
    const DbTimestamp beforeEpoch{std::string("1969-12-31 23:59:59")};
    // 23:59:59 less five hours is 18:59:59, whether the offset comes from the machine's zone or
    // from the explicit rules.
    EXPECT_EQ("1969-12-31 18:59:59", beforeEpoch.toLocalRfcString(nullptr));
    EXPECT_EQ("1969-12-31 18:59:59", beforeEpoch.toLocalRfcString(NewYork()));

    // West of UTC the first hours of 1400 fall in 1399.
    const DbTimestamp minimum{std::string(DbTimestamp::m_MinTimestamp)};
    // The timestamp itself is valid, but its local date lies in a year that Boost's calendar does
    // not support. The exception for a bad year derives from std::out_of_range and reaches the
    // caller.
    EXPECT_THROW(minimum.toLocalRfcString(NewYork()), std::out_of_range);
    EXPECT_THROW(minimum.toLocalRfcString(nullptr), std::out_of_range);
}

TEST(DbTimestamp, LocalDateTimeWithoutAZoneIsReported)
{
    testsupport::AceLogCapture log;
    const DbTimestamp timestamp{std::string("2024-01-31 12:00:00")};
    // Here a null zone does not mean the machine's zone, as it does for the text forms: it is
    // logged as a failed check, and the result still comes back with its local time equal to UTC.
    const auto local = timestamp.toLocalDateTime(nullptr);
    EXPECT_TRUE(log.contains("'nullptr != time_zone'"));
    EXPECT_EQ(time_from_string("2024-01-31 12:00:00"), local.local_time());
}

}  // namespace
