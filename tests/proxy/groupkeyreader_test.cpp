/*
 * Exercises a group key reader on records built in memory: null values for missing fields, display
 * names, the creation date as a day, and equality. A reader is a view of the record it is given,
 * so several tests change the record after wrapping it and expect the same reader to show the
 * change. The date tests start from bare records, while the name and equality tests start from one
 * filled record. Text that cannot be read as a date must give an empty display and one logged
 * warning.
 */
#include "library/core/proxy/groupkeyreader.h"
#include "tests/support/acelogcapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Returns a new record at each call, so a test can change its own copy. The properties word is
// left unset.
zarv::data::GroupKey FilledGroupKey()
{
    zarv::data::GroupKey key;
    key.mutable_group_key_group()->set_group_id(12);
    key.mutable_group_key_group()->set_group_name("Team");
    zarv::data::User& user = *key.mutable_group_key_user();
    user.set_user_id(7);
    user.set_user_last_name("Cole");
    user.set_user_first_name("Ann");
    // Present but empty, so the display names start in their two-part form.
    user.set_user_middle_name("");
    key.set_group_key_description("member");
    key.set_group_key_creation_date("2030-06-12 10:00:00");
    return key;
}

TEST(GroupKeyReader, NullRule)
{
    zarv::data::GroupKey key;
    const GroupKeyReader reader(key);
    EXPECT_EQ(INT_MIN, reader.groupId());
    EXPECT_EQ(INT_MIN, reader.userId());
    EXPECT_EQ("", reader.groupName());
    EXPECT_EQ("", reader.creationDateDisplay());
    EXPECT_EQ("", reader.userDisplayName());
    key.mutable_group_key_group()->set_group_name("Team");
    // Setting the name created the group record, yet its id is still missing and reads as INT_MIN.
    EXPECT_EQ(INT_MIN, reader.groupId()) << "group without an id";
    // A stored 0 is a real id and must not be taken for null.
    key.mutable_group_key_group()->set_group_id(0);
    EXPECT_EQ(0, reader.groupId());
    // Equal addresses show that the reader refers to the caller's record and holds no copy.
    EXPECT_EQ(&key, &static_cast<const zarv::data::GroupKey&>(reader));
}

TEST(GroupKeyReader, NamesAndDescription)
{
    zarv::data::GroupKey key = FilledGroupKey();
    const GroupKeyReader reader(key);
    EXPECT_EQ(12, reader.groupId());
    EXPECT_EQ("Team", reader.groupName());
    EXPECT_EQ(7, reader.userId());
    EXPECT_EQ("member", reader.description());
    EXPECT_EQ("Ann Cole", reader.userDisplayName());
    EXPECT_EQ("Cole, Ann", reader.userDisplayNameAlphabetical());
    key.mutable_group_key_user()->set_user_middle_name("B");
    EXPECT_EQ("Ann B Cole", reader.userDisplayName());
    EXPECT_EQ("Cole, Ann B", reader.userDisplayNameAlphabetical());
    // Without a first name both forms are empty, although the last and middle names are still
    // there.
    key.mutable_group_key_user()->set_user_first_name("");
    EXPECT_EQ("", reader.userDisplayName());
    EXPECT_EQ("", reader.userDisplayNameAlphabetical());
}

TEST(GroupKeyReader, CreationDateShowsTheStoredDay)
{
    // The time of day is dropped, one-digit months and days are padded, and a month name becomes
    // its number.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"2030-06-12 23:30:00.5", "2030-06-12"},
        {"2030-5-1", "2030-05-01"},
        {"2030-May-01 10:00", "2030-05-01"},
        {"", ""},
    };
    for (const auto& [stored, shown] : cases) {
        zarv::data::GroupKey key;
        key.set_group_key_creation_date(stored);
        EXPECT_EQ(stored, GroupKeyReader(key).creationDate());
        EXPECT_EQ(shown, GroupKeyReader(key).creationDateDisplay()) << stored;
    }
}

TEST(GroupKeyReader, CreationDateThatIsNoDateShowsEmptyWithAWarning)
{
    for (const char* stored : {"2030-13-01", "1399-01-01", "today"}) {
        zarv::data::GroupKey key;
        key.set_group_key_creation_date(stored);
        testsupport::AceLogCapture log;
        EXPECT_EQ("", GroupKeyReader(key).creationDateDisplay()) << stored;
        // ASSERT stops the test here, so that entries()[0] is not read from an empty list.
        ASSERT_EQ(1u, log.entries().size()) << stored;
        EXPECT_EQ(LM_WARNING, log.entries()[0].priority);
    }
}

TEST(GroupKeyReader, EqualityIgnoresTheCreationDate)
{
    zarv::data::GroupKey other = FilledGroupKey();
    other.set_group_key_creation_date("2000-01-01 00:00:00");
    // The properties word differs as well, so equality must ignore it along with the date.
    other.set_group_key_properties(3);
    EXPECT_TRUE(GroupKeyReader(FilledGroupKey()) == GroupKeyReader(other));
    EXPECT_FALSE(GroupKeyReader(FilledGroupKey()) != GroupKeyReader(other));
    // The unary plus turns each lambda into a plain function pointer. Without it the lambdas have
    // different types and the list cannot be deduced.
    for (auto change : {+[](zarv::data::GroupKey& key) { key.mutable_group_key_group()->set_group_name("Other"); },
                        +[](zarv::data::GroupKey& key) { key.mutable_group_key_user()->set_user_middle_name("B"); },
                        +[](zarv::data::GroupKey& key) { key.set_group_key_description(""); },
                        +[](zarv::data::GroupKey& key) { key.clear_group_key_group_enum(); }}) {
        zarv::data::GroupKey changed = FilledGroupKey();
        change(changed);
        EXPECT_TRUE(GroupKeyReader(FilledGroupKey()) != GroupKeyReader(changed)) << changed.ShortDebugString();
    }
}

}  // namespace
