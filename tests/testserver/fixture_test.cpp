// Loading fixtures. The stored forms of names and passwords are checked with
// the client's own hashing, so both sides are known to agree.

#include "library/security/hash.h"
#include "product/testserver/store.h"
#include "tests/support/testserverprocess.h"

#include "dictionary3.pb.h"
#include "user3.pb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testserver::Store;
using testsupport::TestServerProcess;

// Loads a fixture by its file name. When that fails, the test is marked as failed but goes on with
// a store made from an empty text, since a function that returns a Store can't use ASSERT.
Store LoadFixture(const std::string& name)
{
    std::string error;
    std::optional<Store> store = Store::Load(TestServerProcess::FixturePath(name), error);
    EXPECT_TRUE(store) << error;
    return store ? std::move(*store) : *Store::Parse("", error);
}

// Gives a user's words in the order of the store, so tests can check order and repeats, and checks
// on the way that each record belongs to that user.
std::vector<std::string> Words(const Store& store, int userId)
{
    std::vector<std::string> words;
    for (const zarv::data::Dictionary& record : store.words(userId)) {
        EXPECT_EQ(userId, record.dictionary_user_id());
        words.push_back(record.dictionary_word());
    }
    return words;
}

TEST(TestServerFixture, AccountsKeepTheHashesTheClientMakes)
{
    struct Account
    {
        const char* fixture;
        const char* name;
        const char* password;
        int userId;
    };
    // The last account has letters outside ASCII in both name and password, so the two sides must
    // also agree on the bytes they hash.
    for (const Account& account : {Account{"sample.textproto", "avery", "quenlark-trial", 1001},
                                   Account{"test.textproto", "ada", "ada-secret", 1},
                                   Account{"test.textproto", "Cléo Ünicode", "pässwörd", 3}}) {
        SCOPED_TRACE(account.name);
        const Store store = LoadFixture(account.fixture);
        const zarv::data::User* user = store.findUserByNameHash(HashUserName(account.name));
        // The lines below read the record through this pointer, so a name that isn't found has to
        // end the test.
        ASSERT_NE(nullptr, user);
        EXPECT_EQ(account.userId, user->user_id());
        // Compares addresses: the search by name and the one by id must lead to the same record,
        // not to two equal copies.
        EXPECT_EQ(user, store.findUser(account.userId));
        const std::string& stored = user->user_security_descriptor().password();
        // The stored form is salted, so it can't be compared as text. DecodePassword tells whether
        // the client's hash fits it.
        EXPECT_TRUE(DecodePassword(HashPassword(account.password), stored));
        // One letter more must be refused; otherwise a check that accepts everything would pass as
        // well.
        EXPECT_FALSE(DecodePassword(HashPassword(std::string(account.password) + "x"), stored));
    }
}

TEST(TestServerFixture, StoredPasswordsAreFreshlySalted)
{
    // The fixture is loaded twice, as the stored form is made on loading. The text has to be
    // copied, because the store is a temporary that is gone at the end of the line.
    const std::string first = LoadFixture("test.textproto").findUser(1)->user_security_descriptor().password();
    const std::string second = LoadFixture("test.textproto").findUser(1)->user_security_descriptor().password();
    // The length is fixed, whatever the salt.
    EXPECT_EQ(64u, first.size());
    EXPECT_NE(first, second);
}

TEST(TestServerFixture, SampleHoldsTheTrialsRecords)
{
    const Store store = LoadFixture("sample.textproto");
    EXPECT_THAT(Words(store, 1001), ElementsAre("Quenlark", "keyring", "passcode"));
    const auto& data = store.data();
    // These counts pin down the sample, so a record added to the fixture or taken out of it has to
    // be followed here.
    EXPECT_EQ(5, data.account_size());
    EXPECT_EQ(7, data.folder_size());
    // Project plan's two earlier revisions among them.
    EXPECT_EQ(13, data.document_size());
    EXPECT_EQ(2, data.document_webpage_size());
    EXPECT_EQ(5, data.document_key_size());
    EXPECT_EQ(2, data.folder_key_size());
    EXPECT_EQ(7, data.message_size());
    EXPECT_EQ(2, data.group_size());
    EXPECT_EQ(4, data.group_key_size());
    EXPECT_EQ(2, data.user_group_size());
    EXPECT_EQ(0, data.open_session_size());
}

TEST(TestServerFixture, KeyPasscodesAreKeptInTheClientsStoredForm)
{
    const Store store = LoadFixture("sample.textproto");
    // A reference into the store, good only as long as the store lives and its records stay where
    // they are.
    const std::string& folderKey = store.data().folder_key(0).folder_key_security_descriptor().password();
    EXPECT_TRUE(DecodePassword(HashPassword("2468"), folderKey));
    // A passcode that differs in its last digit, to show that the stored form really tells them
    // apart.
    EXPECT_FALSE(DecodePassword(HashPassword("2469"), folderKey));
    // A key without a passcode keeps the empty text.
    EXPECT_EQ("", store.data().document_key(0).document_key_security_descriptor().password());
}

TEST(TestServerFixture, WordsAreAddedOncePerUser)
{
    Store store = LoadFixture("test.textproto");
    // What the fixture starts with: two words for user 1 and none for user 2. The checks after the
    // additions build on this.
    EXPECT_THAT(Words(store, 1), ElementsAre("Quenlark", "keyring"));
    EXPECT_TRUE(Words(store, 2).empty());
    store.addWord(2, "lark");
    // The repeat is dropped without an error, so user 2 ends with one word.
    store.addWord(2, "lark");
    // The same word for another user is no duplicate and goes to the end of that user's list.
    store.addWord(1, "lark");
    // No account has the id 99, and the word leaves no trace in the list for it.
    store.addWord(99, "nobody");
    EXPECT_THAT(Words(store, 2), ElementsAre("lark"));
    EXPECT_THAT(Words(store, 1), ElementsAre("Quenlark", "keyring", "lark"));
    EXPECT_TRUE(Words(store, 99).empty());
}

TEST(TestServerFixture, UnusableFixturesAreRefusedWithTheirFaults)
{
    // A sound account to put in front of a faulty part, so that the fault reported can only come
    // from what follows it.
    const std::string account = "account { name: \"a\" password: \"p\" record { user_id: 1 } }\n";
    struct Case
    {
        std::string text;
        // A part of the expected message, not the whole of it.
        const char* fault;
    };
    // The cases go from text that can't be parsed, through accounts with parts left out, taken or
    // too long, to open sessions with a bad key or an unknown user. The long names have 246 bytes,
    // one more than the 245 allowed. One key is too short, and another has 32 characters but ends
    // in "XX".
    const std::vector<Case> cases = {
        {"account { name: \"a\" ", "line 1"},
        {"\nacount {}", "line 2, column 8: Message type \"quenlark.testserver.Fixture\" has no field named \"acount\""},
        {"account { name: \"a\" record { user_id: 1 } }", "account \"a\": no password"},
        {"account { password: \"p\" record { user_id: 1 } }", "an account has no name"},
        {"account { name: \"a\" password: \"p\" }", "no record.user_id"},
        {"account { name: \"a\" password: \"p\" record { user_id: -2147483648 } }", "no record.user_id"},
        {account + "account { name: \"b\" password: \"p\" record { user_id: 1 } }", "user id 1 is taken"},
        {account + "account { name: \"a\" password: \"p\" record { user_id: 2 } }", "the name is taken"},
        {"account { name: \"a\" password: \"p\" record { user_id: 1 user_name: \"a\" } }",
         "come from name and password"},
        {"account { name: \"a\" password: \"p\" record { user_id: 1 user_last_name: \"" + std::string(246, 'x')
             + "\" } }",
         "user_last_name is longer than 245 bytes"},
        {"account { name: \"a\" password: \"p\" record { user_id: 1 user_security_descriptor { active_region: \""
             + std::string(246, 'x') + "\" } } }",
         "active_region is longer than 245 bytes"},
        {account + "open_session { session_id: 7 user_id: 1 key: \"00112233\" }", "not 32 hexadecimal digits"},
        {account + "open_session { session_id: 7 user_id: 1 key: \"0011223344556677889900AABBCCDDXX\" }",
         "not 32 hexadecimal digits"},
        {account + "open_session { session_id: 7 user_id: 2 key: \"00112233445566778899AABBCCDDEEFF\" }",
         "no account has user id 2"},
    };
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.text);
        // Declared inside the loop, so a message from the case before can't satisfy this one.
        std::string error;
        EXPECT_FALSE(Store::Parse(broken.text, error));
        EXPECT_THAT(error, HasSubstr(broken.fault));
    }
    std::string error;
    // The counterpart to the refused sessions: the right length, a user that exists, and
    // lower-case digits, which are accepted too.
    EXPECT_TRUE(Store::Parse(account
                                 + "open_session { session_id: 7 user_id: 1 key: "
                                   "\"00112233445566778899aabbccddeeff\" }",
                             error))
        << error;
}

TEST(TestServerFixture, AMissingFileIsNamed)
{
    std::string error;
    EXPECT_FALSE(Store::Load("/nonexistent/fixture.textproto", error));
    // The path must be in the message, so that whoever starts the server with a wrong one can see
    // which file was meant.
    EXPECT_THAT(error, HasSubstr("/nonexistent/fixture.textproto"));
}

}  // namespace
