/*
 * Checks what document and folder key readers return for ids, bit words, names, hours, dates and
 * equality, and then the free function GetFormattedTime. Most tests are typed and run once for
 * each key kind; the rest cover the document revision and the one place where the two kinds show a
 * date differently. A typical test fills a record through the kind's functions, wraps it in a
 * reader and compares text. Creation dates and revisions are shown shifted from UTC to the
 * computer's zone while expiration dates are not, so date tests fix the zone before asking for any
 * display. Log capture tells a silently empty result from a reported one.
 */
#include "library/core/proxy/keyreader.h"
#include "tests/proxy/keykinds.h"
#include "tests/support/acelogcapture.h"
#include "tests/support/scopedtimezone.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using proxytest::DocumentKeyKind;
using proxytest::FillUser;
using proxytest::FullKey;
using proxytest::KeyKinds;

// Holds no state; it exists so that the typed tests have a fixture to be instantiated from.
template <class Kind>
class KeyReaderTest : public ::testing::Test
{};
// Has to come before the first TYPED_TEST of the suite, which takes its list of kinds from here.
TYPED_TEST_SUITE(KeyReaderTest, KeyKinds);

TYPED_TEST(KeyReaderTest, EmptyKeyReadsAsNullEverywhere)
{
    const typename TypeParam::Record key;
    const typename TypeParam::Reader reader(key);
    EXPECT_EQ(INT_MIN, TypeParam::parentId(reader));
    EXPECT_EQ(INT_MIN, reader.userId());
    EXPECT_EQ(INT_MIN, reader.ownerId());
    EXPECT_EQ("", TypeParam::parentName(reader));
    EXPECT_EQ("", reader.description());
    EXPECT_EQ("", reader.password());
    EXPECT_EQ(0, reader.properties());
    EXPECT_EQ(0, reader.sessionDuration());
    // Runs over all 32 positions of the word, including those without a named enumerator, hence
    // the casts. None of them may throw or read as set.
    for (int bit = 0; bit < 32; ++bit) {
        EXPECT_FALSE(reader.active(static_cast<typename TypeParam::Proxy::Active>(bit))) << bit;
        EXPECT_FALSE(reader.permission(static_cast<typename TypeParam::Proxy::Permission>(bit))) << bit;
    }
    // With no descriptor at all there is no permission, and a key without permission also counts
    // as inactive.
    EXPECT_TRUE(reader.noPermissions());
    EXPECT_TRUE(reader.inactive());
    EXPECT_EQ("", reader.creationDateDisplay());
    EXPECT_EQ("", reader.expirationDateDisplay());
    EXPECT_EQ("", reader.activeHoursDisplay());
    EXPECT_EQ("", reader.sessionDurationDisplay());
    EXPECT_EQ("", reader.userDisplayName());
    EXPECT_EQ("", reader.ownerDisplayNameAlphabetical());
    EXPECT_EQ(&key, &static_cast<const typename TypeParam::Record&>(reader));
}

// An id is null when its field or the record holding it is absent; a present
// 0 is a real id.
TYPED_TEST(KeyReaderTest, IdsFollowTheNullRule)
{
    typename TypeParam::Record key;
    const typename TypeParam::Reader reader(key);
    // Creates the user record without an id, which separates a missing field from a missing
    // record.
    TypeParam::user(key).set_user_last_name("Cole");
    EXPECT_EQ(INT_MIN, reader.userId()) << "user record without an id";
    TypeParam::user(key).set_user_id(0);
    EXPECT_EQ(0, reader.userId());
    // Negative ids are real ids too; INT_MIN alone stands for null.
    TypeParam::owner(key).set_user_id(-3);
    EXPECT_EQ(-3, reader.ownerId());
    TypeParam::setParent(key, 0, "");
    EXPECT_EQ(0, TypeParam::parentId(reader));
}

TYPED_TEST(KeyReaderTest, ReadsTheRecordAtEveryCall)
{
    typename TypeParam::Record key = FullKey<TypeParam>();
    const typename TypeParam::Reader reader(key);
    EXPECT_EQ(41, TypeParam::parentId(reader));
    EXPECT_EQ("Plans", TypeParam::parentName(reader));
    EXPECT_EQ(9, reader.ownerId());
    EXPECT_EQ("America/Bogota", reader.activeRegion());
    EXPECT_TRUE(reader.audit(TypeParam::Proxy::Severity1));
    EXPECT_TRUE(reader.audit(TypeParam::Proxy::Severity1Details));
    EXPECT_FALSE(reader.audit(TypeParam::Proxy::Severity2));
    EXPECT_TRUE(reader.expirationAction(TypeParam::Proxy::NoAction));
    EXPECT_TRUE(reader.property(TypeParam::Proxy::EmphasizeName));

    // The writer changes the same record that the reader refers to, so the existing reader must
    // see the bit go off.
    TypeParam::writer(key).setProperty(TypeParam::Proxy::EmphasizeName, false);
    EXPECT_FALSE(reader.property(TypeParam::Proxy::EmphasizeName));
    // Clearing removes the nested records as well. The reader stays usable and falls back to null
    // values, so it cannot be keeping references to the old nested records.
    key.Clear();
    EXPECT_EQ(INT_MIN, TypeParam::parentId(reader));
}

TYPED_TEST(KeyReaderTest, NamedDayAndMonthTestsReadTheirOwnBits)
{
    using Reader = typename TypeParam::Reader;
    using Test = bool (Reader::*)() const;
    // The order matters: the test at index i must read bit i + 1, so January at index 0 is bit 1,
    // Sunday at index 12 is bit 13 and Saturday at index 18 is bit 19.
    const std::vector<Test> tests = {
        &Reader::activeDuringJanuary, &Reader::activeDuringFebruary, &Reader::activeDuringMarch,
        &Reader::activeDuringApril,   &Reader::activeDuringMay,      &Reader::activeDuringJune,
        &Reader::activeDuringJuly,    &Reader::activeDuringAugust,   &Reader::activeDuringSeptember,
        &Reader::activeDuringOctober, &Reader::activeDuringNovember, &Reader::activeDuringDecember,
        &Reader::activeOnSunday,      &Reader::activeOnMonday,       &Reader::activeOnTuesday,
        &Reader::activeOnWednesday,   &Reader::activeOnThursday,     &Reader::activeOnFriday,
        &Reader::activeOnSaturday};
    typename TypeParam::Record key;
    const Reader reader(key);
    for (std::size_t index = 0; index < tests.size(); ++index) {
        // Sets a single bit and leaves the status bit off, so these tests must look at their own
        // bit alone. The inner loop then expects one true answer out of nineteen.
        TypeParam::descriptor(key).set_active(1 << (index + 1));
        for (std::size_t other = 0; other < tests.size(); ++other) {
            EXPECT_EQ(index == other, (reader.*tests[other])()) << index << " " << other;
        }
    }
}

TYPED_TEST(KeyReaderTest, InactiveWithoutStatusWeekdayMonthOrPermission)
{
    // The least that makes a key active apart from a permission: the status bit, January and all
    // seven weekdays, 0xFE003 in all.
    const int usable = 1 | 1 << 1 | 0x7F << 13;
    // Bit 11 for a document key, bit 6 for a folder key.
    const int lastBit = TypeParam::m_PermissionBits - 1;
    struct Case
    {
        int active;
        int permissions;
        bool noPermissions;
        bool inactive;
    };
    // The first rows show that any one meaningful permission is enough. A bit just past the last
    // meaningful one counts as no permission, which makes the key inactive too. The last three
    // rows keep a permission but take away the status, the only month or all the weekdays; each
    // loss alone makes the key inactive while noPermissions stays false.
    const std::vector<Case> cases = {
        {usable, 1 << 0, false, false},
        {usable, 1 << 3, false, false},
        {usable, 1 << 6, false, false},
        {usable, 1 << lastBit, false, false},
        {usable, 1 << (lastBit + 1), true, true},
        {usable, 0, true, true},
        {usable & ~1, 1, false, true},
        {usable & ~(1 << 1), 1, false, true},
        {usable & ~(0x7F << 13), 1, false, true},
    };
    for (const Case& c : cases) {
        typename TypeParam::Record key;
        TypeParam::descriptor(key).set_active(c.active);
        TypeParam::descriptor(key).set_permissions(c.permissions);
        const typename TypeParam::Reader reader(key);
        EXPECT_EQ(c.noPermissions, reader.noPermissions()) << std::hex << c.active << " " << c.permissions;
        EXPECT_EQ(c.inactive, reader.inactive()) << std::hex << c.active << " " << c.permissions;
    }
    // Here the descriptor exists but its permissions field was never set, which must read the same
    // as a word of 0.
    typename TypeParam::Record descriptorWithoutPermissions;
    TypeParam::descriptor(descriptorWithoutPermissions).set_active(usable);
    EXPECT_TRUE(typename TypeParam::Reader(descriptorWithoutPermissions).noPermissions());
}

TYPED_TEST(KeyReaderTest, BitPositionBeyondTheWordThrows)
{
    const typename TypeParam::Record key = FullKey<TypeParam>();
    const typename TypeParam::Reader reader(key);
    // A word has positions 0 to 31, so 32 is the first to be refused. The test of the empty key
    // shows that 31 is still accepted.
    EXPECT_THROW(reader.active(static_cast<typename TypeParam::Proxy::Active>(32)), std::out_of_range);
    EXPECT_THROW(reader.permission(static_cast<typename TypeParam::Proxy::Permission>(40)), std::out_of_range);
}

TYPED_TEST(KeyReaderTest, DisplayNamesNeedLastAndFirstNameText)
{
    struct Case
    {
        const char* last;
        const char* first;
        const char* middle;
        const char* name;
        const char* alphabetical;
    };
    // The middle name is optional and adds no stray space when empty. If either the last or the
    // first name is empty, both forms are empty rather than partial.
    const std::vector<Case> cases = {
        {"Smith", "Ann", "", "Ann Smith", "Smith, Ann"},
        {"Smith", "Ann", "B.", "Ann B. Smith", "Smith, Ann B."},
        {"Smith", "", "B.", "", ""},
        {"", "Ann", "B.", "", ""},
    };
    for (const Case& c : cases) {
        typename TypeParam::Record key;
        // User and owner get the same names, so one row checks both pairs of display methods.
        FillUser(TypeParam::user(key), 1, c.last, c.first, c.middle);
        FillUser(TypeParam::owner(key), 2, c.last, c.first, c.middle);
        const typename TypeParam::Reader reader(key);
        EXPECT_EQ(c.name, reader.userDisplayName()) << c.last << "/" << c.first << "/" << c.middle;
        EXPECT_EQ(c.alphabetical, reader.userDisplayNameAlphabetical());
        EXPECT_EQ(c.name, reader.ownerDisplayName());
        EXPECT_EQ(c.alphabetical, reader.ownerDisplayNameAlphabetical());
    }
    // The first name is absent here rather than empty, and the result must not differ.
    typename TypeParam::Record absentFirstName;
    TypeParam::user(absentFirstName).set_user_last_name("Smith");
    TypeParam::user(absentFirstName).set_user_middle_name("B.");
    EXPECT_EQ("", typename TypeParam::Reader(absentFirstName).userDisplayName());
}

TYPED_TEST(KeyReaderTest, SessionDurationText)
{
    // Seconds are cut down to whole minutes: 119 gives 1 minute and 30 gives 0 minutes. An exact
    // number of hours is shown in hours, so 7200 gives 2 hours, but 5400 stays 90 minutes. Zero
    // and negative durations show nothing.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, ""},           {-60, ""},          {30, "0 minutes"}, {60, "1 minute"},
        {119, "1 minute"}, {120, "2 minutes"}, {3600, "1 hour"},  {5400, "90 minutes"},
        {7200, "2 hours"},
    };
    for (const auto& [seconds, text] : cases) {
        typename TypeParam::Record key;
        TypeParam::descriptor(key).set_session_duration(seconds);
        EXPECT_EQ(text, typename TypeParam::Reader(key).sessionDurationDisplay()) << seconds;
    }
}

TYPED_TEST(KeyReaderTest, ActiveHoursText)
{
    struct Case
    {
        const char* from;
        const char* to;
        const char* text;
    };
    // Hours that run over midnight are shown in the order stored. Two equal midnight bounds show
    // nothing, and one missing or unreadable bound empties the whole text.
    const std::vector<Case> cases = {
        {"08:00:00", "17:00:00", "08:00 AM - 05:00 PM"},
        {"22:00:00", "06:30:00", "10:00 PM - 06:30 AM"},
        {"00:00:00", "00:00:00", ""},
        {"08:00:00", "", ""},
        {"", "17:00:00", ""},
        // Server data that is no time of day shows nothing rather than throw.
        {"eight", "17:00:00", ""},
    };
    for (const Case& c : cases) {
        typename TypeParam::Record key;
        TypeParam::descriptor(key).set_active_from(c.from);
        TypeParam::descriptor(key).set_active_to(c.to);
        EXPECT_EQ(c.text, typename TypeParam::Reader(key).activeHoursDisplay()) << c.from << "-" << c.to;
    }
}

TYPED_TEST(KeyReaderTest, DatesAreShownInLocalTime)
{
    // Fixes the zone for the whole test. Tokyo is nine hours ahead of UTC, so 08:00:00.5 is shown
    // as 17:00:00.500000, with the fraction written to six digits.
    testsupport::ScopedTimeZone zone("Asia/Tokyo");
    typename TypeParam::Record key;
    TypeParam::setCreationDate(key, "2029-05-01 08:00:00.5");
    EXPECT_EQ("2029-05-01 17:00:00.500000", typename TypeParam::Reader(key).creationDateDisplay());
    TypeParam::setCreationDate(key, "yesterday");
    EXPECT_EQ("", typename TypeParam::Reader(key).creationDateDisplay());
}

// Dates before 1970 show in the computer's local time like later ones. A
// local date before 1400, which a date cannot hold, shows as nothing, with a
// warning, and does not throw.
TYPED_TEST(KeyReaderTest, DatesBefore1970ShowInLocalTime)
{
    testsupport::ScopedTimeZone zone("Europe/Berlin");
    typename TypeParam::Record key;
    // Berlin is one hour ahead of UTC in winter, so this instant already falls on 1970-01-01
    // there.
    TypeParam::setCreationDate(key, "1969-12-31 23:59:59");
    testsupport::AceLogCapture log;
    EXPECT_EQ("1970-01-01 00:59:59", typename TypeParam::Reader(key).creationDateDisplay());
    // An empty log here also means that the single entry counted below must come from the New York
    // case.
    EXPECT_TRUE(log.entries().empty());

    testsupport::ScopedTimeZone newYork("America/New_York");
    // This is the earliest date that can be held, and New York lies behind UTC, so the shift to
    // local time would land in 1399.
    TypeParam::setCreationDate(key, "1400-01-01 00:00:00");
    EXPECT_EQ("", typename TypeParam::Reader(key).creationDateDisplay());
    ASSERT_EQ(1u, log.entries().size());
    EXPECT_EQ(LM_WARNING, log.entries()[0].priority);
    // The warning quotes the stored text, so the bad value can be found from the log.
    EXPECT_TRUE(log.contains("1400-01-01 00:00:00"));
}

// The expiration date is a calendar day: whatever the computer's time zone,
// the day stored is the day shown, on either side of UTC.
TYPED_TEST(KeyReaderTest, ExpirationDateShowsTheStoredDayInEveryTimeZone)
{
    for (const char* region : {"Europe/Berlin", "America/New_York", "Asia/Tokyo", "UTC"}) {
        testsupport::ScopedTimeZone zone(region);
        typename TypeParam::Record key;
        TypeParam::descriptor(key).set_expiration_date("2027-03-15 00:00:00");
        // A shift to local time would show in New York as the evening of 2027-03-14, which is the
        // wrong day.
        EXPECT_EQ("2027-03-15 00:00:00", typename TypeParam::Reader(key).expirationDateDisplay()) << region;
        // The earliest date is displayed in every zone because no shift can push it below the
        // limit, unlike the creation date in the test above.
        TypeParam::descriptor(key).set_expiration_date("1400-01-01 00:00:00");
        EXPECT_EQ("1400-01-01 00:00:00", typename TypeParam::Reader(key).expirationDateDisplay()) << region;
    }
}

TYPED_TEST(KeyReaderTest, UnreadableExpirationDateIsReportedAndShownEmpty)
{
    typename TypeParam::Record key;
    // The text puts the day first, an order that is not read as a date.
    TypeParam::descriptor(key).set_expiration_date("31/12/2030");
    testsupport::AceLogCapture log;
    EXPECT_EQ("", typename TypeParam::Reader(key).expirationDateDisplay());
    EXPECT_TRUE(log.contains("timestamp.isValid()"));

    // Drops the entry of the unreadable date, so the check below sees just what the empty date
    // logs. An empty date means no date and is not reported.
    log.clear();
    TypeParam::descriptor(key).set_expiration_date("");
    EXPECT_EQ("", typename TypeParam::Reader(key).expirationDateDisplay());
    EXPECT_TRUE(log.entries().empty());
}

// Keys are equal when everything that the key lists show and edit is equal.
TYPED_TEST(KeyReaderTest, EqualityLooksAtParentHolderAndRulesOnly)
{
    using Record = typename TypeParam::Record;
    using Change = std::function<void(Record&)>;
    // Bit 12 for a document key and bit 7 for a folder key.
    const int firstMeaninglessBit = TypeParam::m_PermissionBits;
    // Each row changes one thing that must not affect equality. The active word 0x1FFFFF adds bit
    // 20, one past Saturday at bit 19.
    const std::vector<std::pair<const char*, Change>> ignored = {
        {"owner", [](Record& key) { FillUser(TypeParam::owner(key), 10, "Other", "Owner", "X"); }},
        {"properties", [](Record& key) { TypeParam::setProperties(key, 0); }},
        {"creation date", [](Record& key) { TypeParam::setCreationDate(key, "2020-01-01 00:00:00"); }},
        {"audits", [](Record& key) { TypeParam::descriptor(key).set_audits(0); }},
        {"expiration action", [](Record& key) { TypeParam::descriptor(key).set_expiration_action(0); }},
        {"active bit 20", [](Record& key) { TypeParam::descriptor(key).set_active(0x1FFFFF); }},
        {"meaningless permission bit",
         [=](Record& key) { TypeParam::descriptor(key).set_permissions(0xFFF | 1 << firstMeaninglessBit); }},
    };
    // Each row changes one thing that must break equality. The active words 0xFFFFE and 0x7FFFF
    // clear bit 0 and bit 19, and 0xFDF clears permission bit 5, which has a meaning for both
    // kinds. The row for active from stores 9:00:00 in place of 09:00:00: the same time of day,
    // but different text, and that is enough to differ.
    const std::vector<std::pair<const char*, Change>> compared = {
        {"parent id", [](Record& key) { TypeParam::setParent(key, 42, "Plans"); }},
        {"parent name", [](Record& key) { TypeParam::setParent(key, 41, "Budget"); }},
        {"user id", [](Record& key) { TypeParam::user(key).set_user_id(8); }},
        {"user middle name", [](Record& key) { TypeParam::user(key).set_user_middle_name(""); }},
        {"description", [](Record& key) { TypeParam::setDescription(key, ""); }},
        {"status bit", [](Record& key) { TypeParam::descriptor(key).set_active(0xFFFFE); }},
        {"Saturday", [](Record& key) { TypeParam::descriptor(key).set_active(0x7FFFF); }},
        {"active from", [](Record& key) { TypeParam::descriptor(key).set_active_from("9:00:00"); }},
        {"active to", [](Record& key) { TypeParam::descriptor(key).set_active_to("18:00:00"); }},
        {"region", [](Record& key) { TypeParam::descriptor(key).set_active_region("Asia/Tokyo"); }},
        {"session duration", [](Record& key) { TypeParam::descriptor(key).set_session_duration(60); }},
        {"expiration date", [](Record& key) { TypeParam::descriptor(key).set_expiration_date(""); }},
        {"password", [](Record& key) { TypeParam::descriptor(key).clear_password_enum(); }},
        {"permission bit 5", [](Record& key) { TypeParam::descriptor(key).set_permissions(0xFDF); }},
    };
    const Record original = FullKey<TypeParam>();
    const typename TypeParam::Reader originalReader(original);
    for (const auto& [name, change] : ignored) {
        // Every row starts again from the full key, so changes do not add up.
        Record changed = original;
        change(changed);
        EXPECT_TRUE(originalReader == typename TypeParam::Reader(changed)) << name;
        EXPECT_FALSE(originalReader != typename TypeParam::Reader(changed)) << name;
    }
    for (const auto& [name, change] : compared) {
        Record changed = original;
        change(changed);
        EXPECT_FALSE(originalReader == typename TypeParam::Reader(changed)) << name;
        EXPECT_TRUE(originalReader != typename TypeParam::Reader(changed)) << name;
    }
    // An absent field equals its null value.
    Record empty;
    Record explicitNulls;
    // This also creates the descriptor, so a descriptor holding just a null value must equal a
    // missing one.
    TypeParam::descriptor(explicitNulls).set_session_duration(0);
    TypeParam::setDescription(explicitNulls, "");
    EXPECT_TRUE(typename TypeParam::Reader(empty) == typename TypeParam::Reader(explicitNulls));
}

TEST(DocumentKeyReader, RevisionValidityAndDisplay)
{
    testsupport::ScopedTimeZone zone("Asia/Tokyo");
    struct Case
    {
        bool present;
        const char* revision;
        bool valid;
        const char* display;
        const char* toolTip;
    };
    // Validity and display are separate questions. An absent revision is not valid, while one that
    // is present but empty or unreadable is valid and shows nothing. The date 9999-12-31 is not
    // valid and shows nothing either. In the last row 12:00 UTC becomes 21:00 in Tokyo; the
    // display drops the fraction and the tool tip keeps it.
    const std::vector<Case> cases = {
        {false, "", false, "", ""},
        {true, "", true, "", ""},
        {true, "not a timestamp", true, "", ""},
        {true, "9999-12-31 10:00:00", false, "", ""},
        {true, "2030-01-01 12:00:00.250000", true, "2030-01-01 21:00:00", "2030-01-01 21:00:00.250000"},
    };
    for (const Case& c : cases) {
        zarv::data::DocumentKey key;
        // Leaves the field truly absent in the first row, since setting an empty string gives the
        // different result of the second row.
        if (c.present) {
            key.set_document_key_document_revision(c.revision);
        }
        const DocumentKeyReader reader(key);
        EXPECT_EQ(c.revision, reader.documentRevision());
        EXPECT_EQ(c.valid, reader.documentRevisionValid()) << c.present << " " << c.revision;
        EXPECT_EQ(c.display, reader.documentRevisionDisplay()) << c.revision;
        EXPECT_EQ(c.toolTip, reader.documentRevisionToolTip()) << c.revision;
    }
}

TEST(DocumentKeyReader, EqualityComparesTheRevision)
{
    zarv::data::DocumentKey left = FullKey<DocumentKeyKind>();
    // Copied before the left key gets its revision, so at first one side has the field and the
    // other lacks it.
    zarv::data::DocumentKey right = left;
    left.set_document_key_document_revision("2030-01-01 12:00:00");
    EXPECT_NE(DocumentKeyReader(left), DocumentKeyReader(right));
    right.set_document_key_document_revision("2030-01-01 12:00:00");
    EXPECT_EQ(DocumentKeyReader(left), DocumentKeyReader(right));
}

// The document key keeps the fraction of a second, the folder key drops it.
TEST(KeyReaders, ExpirationDateFormsDiffer)
{
    // New York is five hours behind UTC on this date, so a shift to local time would show 07:00
    // instead of 12:00.
    testsupport::ScopedTimeZone zone("America/New_York");
    zarv::data::DocumentKey documentKey;
    documentKey.mutable_document_key_security_descriptor()->set_expiration_date("2030-01-01 12:00:00.250000");
    zarv::data::FolderKey folderKey;
    folderKey.mutable_folder_key_security_descriptor()->set_expiration_date("2030-01-01 12:00:00.250000");
    EXPECT_EQ("2030-01-01 12:00:00.250000", DocumentKeyReader(documentKey).expirationDateDisplay());
    EXPECT_EQ("2030-01-01 12:00:00", FolderKeyReader(folderKey).expirationDateDisplay());
}

TEST(GetFormattedTime, TwelveHourForm)
{
    // Hour 0 is written as 12 AM and hour 12 as 12 PM. Seconds are cut off, not rounded, so
    // 17:05:59 gives 05:05 PM. Values past the usual range carry over: 24:00:00 wraps to midnight
    // and 09:75:00 becomes 10:15 AM.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"00:00:00", "12:00 AM"}, {"00:30:00", "12:30 AM"}, {"09:30:00", "09:30 AM"}, {"12:00:00", "12:00 PM"},
        {"12:30:00", "12:30 PM"}, {"17:05:59", "05:05 PM"}, {"24:00:00", "12:00 AM"}, {"09:75:00", "10:15 AM"},
    };
    for (const auto& [timeOfDay, text] : cases) {
        EXPECT_EQ(text, GetFormattedTime(timeOfDay)) << timeOfDay;
    }
}

TEST(GetFormattedTime, TextThatIsNoTimeGivesEmptyTextAndAWarning)
{
    // Empty text is reported here like any other unreadable time. In the last text the hour can be
    // read but the minutes cannot.
    for (const char* text : {"", "ab:00:00", "09:xx"}) {
        // A new capture for each text, so the count of one belongs to that text alone.
        testsupport::AceLogCapture log;
        EXPECT_EQ("", GetFormattedTime(text)) << text;
        ASSERT_EQ(1u, log.entries().size()) << text;
        EXPECT_EQ(LM_WARNING, log.entries()[0].priority);
    }
}

}  // namespace
