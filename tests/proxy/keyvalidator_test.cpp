/*
 * Checks the flag word with which a key validator says why a key may not be used now: switched
 * off, wrong month or weekday, outside its hours, expired, or lacking the view permission. The
 * fixture fixes the instant, the computer's zone and a small table of regions. Tests start from a
 * key that passes everything, spoil chosen parts and compare the whole word, so an unexpected
 * extra flag fails as well. Two clocks are involved: month, weekday and expiry follow the
 * computer's zone, while the hours follow the key's own region. A validator computes its flags
 * when it is built, so the clock has to be set first.
 */
#include "library/common/clock.h"
#include "library/core/proxy/securitydescriptorwriter.h"
#include "tests/proxy/keykinds.h"
#include "tests/support/acelogcapture.h"
#include "tests/support/scopedtimezone.h"

#include <boost/date_time/local_time/local_time.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using boost::posix_time::time_from_string;
using proxytest::KeyKinds;

// A small region table: one region behind UTC, one ahead, one with daylight
// saving time, and one whose summer time ends at local midnight.
boost::local_time::tz_database Regions()
{
    using boost::local_time::posix_time_zone;
    using boost::local_time::time_zone_ptr;
    boost::local_time::tz_database regions;
    // Boost reads the sign as the offset from UTC, so COT-05 is five hours behind UTC.
    regions.add_record("America/Bogota", time_zone_ptr(new posix_time_zone("COT-05")));
    regions.add_record("Asia/Tokyo", time_zone_ptr(new posix_time_zone("JST+09")));
    // Summer time runs from the second Sunday of March to the first Sunday of November and changes
    // at 02:00 local time.
    regions.add_record("America/New_York",
                       time_zone_ptr(new posix_time_zone("EST-05EDT+01,M3.2.0/02:00,M11.1.0/02:00")));
    // Week 5 in a rule means the last one of the month, so summer time ends at 00:00 on the last
    // Sunday of October.
    regions.add_record("Asia/Beirut", time_zone_ptr(new posix_time_zone("EET+02EEST+01,M3.5.0/00:00,M10.5.0/00:00")));
    return regions;
}

// One instant in UTC and whether the hours of the key allow its use then.
struct HoursCase
{
    const char* universalNow;
    bool active;
};

// Every test runs in a fixed computer time zone at a fixed instant; the
// default is Wednesday 2030-06-12 12:00 UTC, 14:00 in Berlin.
template <class Kind>
class KeyValidatorTest : public ::testing::Test
{
protected:
    // Usable at any time: switched on, every month and weekday, no hours
    // limit, the view permission, expiring in the far future.
    static typename Kind::Record UsableKey()
    {
        typename Kind::Record key;
        zarv::data::SecurityDescriptor& descriptor = Kind::descriptor(key);
        // Status, all twelve months and all seven weekdays, bits 0 to 19.
        descriptor.set_active(0xFFFFF);
        descriptor.set_permissions(1);
        // Equal bounds put no limit on the hours. The region is left unset, which means no limit
        // as well.
        descriptor.set_active_from("00:00:00");
        descriptor.set_active_to("00:00:00");
        descriptor.set_expiration_date("2099-12-31 00:00:00");
        return key;
    }

    // Everything but the hours still passes, so the one flag that can change with these arguments
    // is KeyNotActiveNow.
    static typename Kind::Record KeyWithHours(const std::string& region, const std::string& from, const std::string& to)
    {
        typename Kind::Record key = UsableKey();
        Kind::descriptor(key).set_active_region(region);
        Kind::descriptor(key).set_active_from(from);
        Kind::descriptor(key).set_active_to(to);
        return key;
    }

    std::uint64_t flagsAt(const typename Kind::Record& key, const std::string& universalNow)
    {
        // Has to come before the validator is built. The clock keeps this instant afterwards, so a
        // later call to flags() in the same test uses it too.
        m_clock.set(time_from_string(universalNow));
        return typename Kind::Validator(key, m_regions).flags();
    }

    // Uses the instant the clock was last set to, which is 12:00 UTC on 2030-06-12 unless the test
    // has changed it.
    std::uint64_t flags(const typename Kind::Record& key) { return typename Kind::Validator(key, m_regions).flags(); }

    void expectHours(const typename Kind::Record& key, const std::vector<HoursCase>& cases)
    {
        for (const HoursCase& c : cases) {
            // The complete word is compared, so an instant that falls on a wrong day or after the
            // expiry would also fail the case.
            const std::uint64_t expected = c.active ? 0u : static_cast<std::uint64_t>(KeyNotActiveNow);
            EXPECT_EQ(expected, flagsAt(key, c.universalNow)) << c.universalNow;
        }
    }

    testsupport::ScopedTimeZone m_zone{"Europe/Berlin"};
    // The validator is handed just the key and the regions, yet its flags follow this clock, so
    // the clock has to exist before a validator is built.
    common::FixedClock m_clock{time_from_string("2030-06-12 12:00:00")};
    const boost::local_time::tz_database m_regions = Regions();
};
TYPED_TEST_SUITE(KeyValidatorTest, KeyKinds);

TYPED_TEST(KeyValidatorTest, EachConditionAloneAndTogether)
{
    using Record = typename TypeParam::Record;
    using Change = std::function<void(zarv::data::SecurityDescriptor&)>;
    struct Case
    {
        const char* name;
        Change change;
        std::uint64_t flags;
    };
    // At the default instant June is bit 6 and Wednesday is bit 16, the bits cleared in the month
    // and weekday rows. The word 0x7E000 holds Sunday to Friday and nothing else, so the status
    // and month flags appear without the weekday flag. An emptied descriptor raises five flags but
    // not KeyNotActiveNow, because without a region there is no limit on the hours.
    const std::vector<Case> cases = {
        {"usable", [](zarv::data::SecurityDescriptor&) {}, 0},
        {"switched off", [](zarv::data::SecurityDescriptor& d) { d.set_active(0xFFFFE); }, KeyNotActive},
        {"not in June", [](zarv::data::SecurityDescriptor& d) { d.set_active(0xFFFFF & ~(1 << 6)); },
         KeyNotActiveMonth},
        {"not on Wednesday", [](zarv::data::SecurityDescriptor& d) { d.set_active(0xFFFFF & ~(1 << 16)); },
         KeyNotActiveDay},
        {"outside the hours",
         [](zarv::data::SecurityDescriptor& d) {
             // 12:00 UTC is 21:00 in Tokyo, four hours after this window closes.
             d.set_active_region("Asia/Tokyo");
             d.set_active_from("08:00:00");
             d.set_active_to("17:00:00");
         },
         KeyNotActiveNow},
        {"expired", [](zarv::data::SecurityDescriptor& d) { d.set_expiration_date("2030-06-01 00:00:00"); },
         KeyHasExpiredDate},
        {"no view permission", [](zarv::data::SecurityDescriptor& d) { d.set_permissions(0xFFE); },
         KeyViewPermissionDenied},
        {"off and no month", [](zarv::data::SecurityDescriptor& d) { d.set_active(0x7E000); },
         KeyNotActive | KeyNotActiveMonth},
        {"nothing at all", [](zarv::data::SecurityDescriptor& d) { d.Clear(); },
         KeyNotActive | KeyNotActiveMonth | KeyNotActiveDay | KeyHasExpiredDate | KeyViewPermissionDenied},
        {"every condition",
         [](zarv::data::SecurityDescriptor& d) {
             d.set_active(0);
             d.set_permissions(0);
             d.set_active_region("Asia/Tokyo");
             d.set_active_from("08:00:00");
             d.set_active_to("17:00:00");
             // The expiration day is today, and it began in Berlin at 22:00 UTC the evening
             // before, so the key has already expired.
             d.set_expiration_date("2030-06-12 00:00:00");
         },
         0x6F},
    };
    for (const Case& c : cases) {
        // The explicit this is needed because the fixture depends on the type parameter, and its
        // members are not found by plain name.
        Record key = this->UsableKey();
        c.change(TypeParam::descriptor(key));
        EXPECT_EQ(c.flags, this->flags(key)) << c.name;
    }
}

// The computer's local calendar decides the month and the weekday.
TYPED_TEST(KeyValidatorTest, MonthAndWeekdayEdgesFollowTheLocalDate)
{
    typename TypeParam::Record januaryOnly = this->UsableKey();
    // Clears the twelve month bits, 1 to 12, then puts January back and leaves status and weekdays
    // alone.
    TypeParam::descriptor(januaryOnly).set_active((0xFFFFF & ~0x1FFE) | 1 << 1);
    typename TypeParam::Record thursdayOnly = this->UsableKey();
    // Status and all months, with Thursday at bit 17 as the one weekday.
    TypeParam::descriptor(thursdayOnly).set_active(0x1FFF | 1 << 17);

    // Thursday 2030-01-31 22:59:59 in Berlin, then Friday 2030-02-01 00:00.
    EXPECT_EQ(0u, this->flagsAt(januaryOnly, "2030-01-31 21:59:59"));
    EXPECT_EQ(0u, this->flagsAt(thursdayOnly, "2030-01-31 21:59:59"));
    // 23:00 UTC is midnight in Berlin, so both the month and the weekday change at this instant.
    EXPECT_EQ(KeyNotActiveMonth, this->flagsAt(januaryOnly, "2030-01-31 23:00:00"));
    EXPECT_EQ(KeyNotActiveDay, this->flagsAt(thursdayOnly, "2030-01-31 23:00:00"));
    {
        // Still the 31st in New York.
        testsupport::ScopedTimeZone newYork("America/New_York");
        // 04:59:59 UTC is 23:59:59 on Thursday 31 January in New York. In Berlin it is already
        // Friday in February, so the answer must come from the zone now in force.
        EXPECT_EQ(0u, this->flagsAt(januaryOnly, "2030-02-01 04:59:59"));
        EXPECT_EQ(0u, this->flagsAt(thursdayOnly, "2030-02-01 04:59:59"));
        EXPECT_EQ(KeyNotActiveMonth, this->flagsAt(januaryOnly, "2030-02-01 05:00:00"));
    }
    // Sunday is bit 13, Saturday bit 19.
    typename TypeParam::Record weekendOnly = this->UsableKey();
    TypeParam::descriptor(weekendOnly).set_active(0x1FFF | 1 << 13 | 1 << 19);
    // A Saturday, followed by a Sunday and a Monday. At 12:00 UTC it is 14:00 in Berlin, so the
    // local date equals the UTC date.
    EXPECT_EQ(0u, this->flagsAt(weekendOnly, "2030-06-15 12:00:00"));
    EXPECT_EQ(0u, this->flagsAt(weekendOnly, "2030-06-16 12:00:00"));
    EXPECT_EQ(KeyNotActiveDay, this->flagsAt(weekendOnly, "2030-06-17 12:00:00"));
}

// The permissive defaults of a new record allow every weekday.
TYPED_TEST(KeyValidatorTest, PermissiveDescriptorIsUsableEveryDay)
{
    typename TypeParam::Record key;
    // Building the writer with Permissive is what fills the empty descriptor; no method is called
    // on it afterwards.
    SecurityDescriptorWriter writer(TypeParam::descriptor(key), SecurityDescriptorProxy::Permissive);
    // Sunday to Saturday, so each weekday bit is tried once.
    for (const char* day :
         {"2030-06-09", "2030-06-10", "2030-06-11", "2030-06-12", "2030-06-13", "2030-06-14", "2030-06-15"}) {
        EXPECT_EQ(0u, this->flagsAt(key, std::string(day) + " 12:00:00")) << day;
    }
}

// In UTC this window runs from 14:00 to 22:00. The upper bound covers its whole second: at
// 22:00:00.900 the key still passes, and one second after the bound it does not.
TYPED_TEST(KeyValidatorTest, BothBoundsOfTheHoursAreIncluded)
{
    // Bogota is five hours behind UTC.
    this->expectHours(this->KeyWithHours("America/Bogota", "09:00:00", "17:00:00"), {{"2030-06-12 13:59:59", false},
                                                                                     {"2030-06-12 14:00:00", true},
                                                                                     {"2030-06-12 22:00:00", true},
                                                                                     {"2030-06-12 22:00:00.900", true},
                                                                                     {"2030-06-12 22:00:01", false}});
}

TYPED_TEST(KeyValidatorTest, WindowEndingBeforeItStartsRunsOverMidnight)
{
    // When the end is earlier than the start, a time passes if it is at or after the start or at
    // or before the end. Here 23:00 passes by the first rule and 05:00 by the second, while 12:00
    // meets neither.
    this->expectHours(this->KeyWithHours("Asia/Tokyo", "22:00:00", "06:00:00"),
                      {{"2030-06-12 14:00:00", true},     // 23:00
                       {"2030-06-12 20:00:00", true},     // 05:00 the next day
                       {"2030-06-12 03:00:00", false},    // 12:00
                       {"2030-06-12 12:59:59", false},    // 21:59:59
                       {"2030-06-12 13:00:00", true},     // 22:00
                       {"2030-06-12 21:00:00", true},     // 06:00
                       {"2030-06-12 21:00:01", false}});  // 06:00:01
}

// The window lies on the region's own date, whatever the UTC date.
TYPED_TEST(KeyValidatorTest, RegionsBehindAndAheadOfUtcNearMidnight)
{
    // Bogota's window on 12 June runs from 14:00 UTC to 04:00 UTC on 13 June, so it must stay open
    // when the UTC date changes.
    this->expectHours(this->KeyWithHours("America/Bogota", "09:00:00", "23:00:00"),
                      {{"2030-06-12 23:00:00", true},     // 18:00 local
                       {"2030-06-13 01:00:00", true},     // 20:00 local, the next UTC day
                       {"2030-06-13 04:00:00", true},     // 23:00 local
                       {"2030-06-13 04:30:00", false}});  // 23:30 local
    // Tokyo's window on 13 June opens at 16:00 UTC on 12 June, so 23:00 UTC on the 12th is already
    // inside it.
    this->expectHours(this->KeyWithHours("Asia/Tokyo", "01:00:00", "10:00:00"),
                      {{"2030-06-12 23:00:00", true},     // 08:00 local, the previous UTC day
                       {"2030-06-12 15:30:00", false},    // 00:30 local
                       {"2030-06-13 01:00:01", false}});  // 10:00:01 local
}

// Hours are read on the region's wall clock, with its daylight saving time.
TYPED_TEST(KeyValidatorTest, DaylightSavingTimeOfTheRegion)
{
    // The same 09:00 start is 13:00 UTC in June and 14:00 UTC in January, so one fixed offset for
    // the region would fail one of the two seasons.
    this->expectHours(this->KeyWithHours("America/New_York", "09:00:00", "17:00:00"),
                      {{"2030-06-12 12:59:59", false},  // 08:59:59 EDT
                       {"2030-06-12 13:00:00", true},
                       {"2030-06-12 21:00:00", true},
                       {"2030-06-12 21:00:01", false},
                       {"2030-01-15 13:30:00", false},  // 08:30 EST
                       {"2030-01-15 14:00:00", true}});
    // On 2030-03-10 the clocks jump from 02:00 EST to 03:00 EDT; a window
    // that starts in the gap begins when the clock reads 03:00.
    this->expectHours(this->KeyWithHours("America/New_York", "02:30:00", "05:00:00"),
                      {{"2030-03-10 06:59:59", false},  // 01:59:59 EST
                       {"2030-03-10 07:00:00", true},   // 03:00 EDT
                       {"2030-03-10 09:00:00", true},   // 05:00 EDT
                       {"2030-03-10 09:00:01", false}});
}

// Beirut leaves summer time at 21:00 UTC on 2027-10-30, when its clocks go
// back from 00:00 EEST to 23:00 EET: the hour after is winter time.
TYPED_TEST(KeyValidatorTest, HourAfterSummerTimeEndsAtLocalMidnight)
{
    // The clock shows 23:30 twice, at 20:30 and at 21:30 UTC, and both must pass. The window
    // therefore stays open from 19:00 to 21:59 UTC, an hour longer than its bounds suggest.
    this->expectHours(this->KeyWithHours("Asia/Beirut", "22:00:00", "23:59:00"),
                      {{"2027-10-30 18:59:59", false},    // 21:59:59 EEST
                       {"2027-10-30 19:00:00", true},     // 22:00 EEST
                       {"2027-10-30 20:30:00", true},     // 23:30 EEST
                       {"2027-10-30 21:30:00", true},     // 23:30 EET
                       {"2027-10-30 21:59:00", true},     // 23:59 EET
                       {"2027-10-30 21:59:01", false},    // 23:59:01 EET
                       {"2027-10-30 22:00:00", false}});  // 00:00 EET
}

TYPED_TEST(KeyValidatorTest, UnknownRegionIsReadAsUtcAndEmptyRegionMeansNoLimit)
{
    // Read as UTC, the bounds apply without any shift: 09:00 UTC is the start and one second after
    // 17:00 UTC is too late.
    this->expectHours(this->KeyWithHours("Nowhere/Unknown", "09:00:00", "17:00:00"),
                      {{"2030-06-12 09:00:00", true}, {"2030-06-12 17:00:01", false}});
    // Both instants lie outside the stored hours in UTC, yet the key passes because no region is
    // given.
    this->expectHours(this->KeyWithHours("", "09:00:00", "17:00:00"),
                      {{"2030-06-12 03:00:00", true}, {"2030-06-12 20:00:00", true}});
    // The bounds are compared as times and not as text. Both mean nine o'clock, equal bounds set
    // no limit, and so 12:00 in Tokyo passes.
    this->expectHours(this->KeyWithHours("Asia/Tokyo", "9:00:00", "09:00:00"), {{"2030-06-12 03:00:00", true}});
}

// Hours that are not times of day refuse the key instead of throwing.
TYPED_TEST(KeyValidatorTest, UnreadableHoursRefuseTheKey)
{
    // Either bound can be the unreadable one: missing, a word, an hour past the end of the day or
    // a negative hour.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"", "17:00:00"},
                                                                                   {"09:00:00", ""},
                                                                                   {"nine", "17:00:00"},
                                                                                   {"09:00:00", "25:00:00"},
                                                                                   {"-01:00:00", "17:00:00"}}) {
        testsupport::AceLogCapture log;
        // The region must not be empty here, since a key without one has no limit on its hours.
        // Just KeyNotActiveNow may be raised; the other conditions still pass.
        EXPECT_EQ(KeyNotActiveNow, this->flags(this->KeyWithHours("Asia/Tokyo", from, to))) << from << "-" << to;
        EXPECT_EQ(1u, log.entries().size()) << from << "-" << to;
    }
}

// The expiration date is the calendar date the user picked; the key may be
// used until that day begins on the computer's own clock.
TYPED_TEST(KeyValidatorTest, ExpiryBoundaryEastAndWestOfUtc)
{
    typename TypeParam::Record key = this->UsableKey();
    // The same stored day ends the use of the key at different instants, depending on where the
    // computer is.
    TypeParam::descriptor(key).set_expiration_date("2030-06-15 00:00:00");
    {
        testsupport::ScopedTimeZone tokyo("Asia/Tokyo");
        EXPECT_EQ(0u, this->flagsAt(key, "2030-06-14 14:59:59"));
        // 15:00 UTC on the 14th is midnight at the start of the 15th in Tokyo, and the key is
        // refused from that second on.
        EXPECT_EQ(KeyHasExpiredDate, this->flagsAt(key, "2030-06-14 15:00:00"));
    }
    {
        testsupport::ScopedTimeZone losAngeles("America/Los_Angeles");
        EXPECT_EQ(0u, this->flagsAt(key, "2030-06-15 06:59:59"));
        // Los Angeles is seven hours behind UTC in June, so the 15th begins there sixteen hours
        // later than in Tokyo.
        EXPECT_EQ(KeyHasExpiredDate, this->flagsAt(key, "2030-06-15 07:00:00"));
    }
    // Only the date counts.
    TypeParam::descriptor(key).set_expiration_date("2030-06-15 23:00:00");
    // Both scoped zones have ended, so Berlin applies again and it is 02:00 on the 15th. The key
    // is refused although the stored time of 23:00 is still to come.
    EXPECT_EQ(KeyHasExpiredDate, this->flagsAt(key, "2030-06-15 00:00:00"));
    TypeParam::descriptor(key).set_expiration_date("2030-6-16");
    // A one-digit month is accepted. This instant is 23:59:59 on the 15th in Berlin, the last
    // second before the expiration day.
    EXPECT_EQ(0u, this->flagsAt(key, "2030-06-15 21:59:59"));
}

TYPED_TEST(KeyValidatorTest, UnreadableExpirationDateRefusesTheKey)
{
    // No text, a word, a thirteenth month, a year before 1400 and a day that February does not
    // have.
    for (const char* date : {"", "someday", "2030-13-01", "1399-12-31", "2030/02/30"}) {
        typename TypeParam::Record key = this->UsableKey();
        TypeParam::descriptor(key).set_expiration_date(date);
        testsupport::AceLogCapture log;
        // A date that cannot be read counts as expired, so damaged data refuses the key instead of
        // leaving it without an end.
        EXPECT_EQ(KeyHasExpiredDate, this->flags(key)) << date;
        EXPECT_EQ(1u, log.entries().size()) << date;
    }
    typename TypeParam::Record absent = this->UsableKey();
    // Removing the date is treated like an unreadable one: a key without an expiration date does
    // not last for ever.
    TypeParam::descriptor(absent).clear_expiration_date_enum();
    EXPECT_EQ(KeyHasExpiredDate, this->flags(absent));
}

TYPED_TEST(KeyValidatorTest, ViewPermissionIsRequiredWhateverElseHolds)
{
    typename TypeParam::Record key = this->UsableKey();
    // Every permission bit except bit 0. No other permission stands in for the view permission.
    TypeParam::descriptor(key).set_permissions(0xFFFFFFFE);
    EXPECT_EQ(KeyViewPermissionDenied, this->flags(key));
    // Adds the status, month and weekday flags to the one already raised. Flags collect, and the
    // first failure does not hide the rest.
    TypeParam::descriptor(key).set_active(0);
    EXPECT_EQ(KeyViewPermissionDenied | KeyNotActive | KeyNotActiveMonth | KeyNotActiveDay, this->flags(key));
}

// The answer is that of the moment the validator was built.
TYPED_TEST(KeyValidatorTest, FlagsAreFixedAtConstruction)
{
    const typename TypeParam::Record key = this->KeyWithHours("Asia/Tokyo", "20:00:00", "21:00:00");
    // 20:30 in Tokyo, inside the window.
    this->m_clock.set(time_from_string("2030-06-12 11:30:00"));
    const typename TypeParam::Validator validator(key, this->m_regions);
    // 12:00 in Tokyo, outside the window. If flags() looked at the clock again, it would now
    // report KeyNotActiveNow.
    this->m_clock.set(time_from_string("2030-06-12 03:00:00"));
    EXPECT_EQ(0u, validator.flags());
}

}  // namespace
