/*
 * Checks the hash functions against published vectors and precomputed values, then the stored form
 * of a password and the session key state of Cryptographer. The pointer forms take lengths that
 * include a terminating NUL, so the tests pass one more than the number of bytes hashed. A
 * password goes through two steps: a salted SHA-256 turns the typed text into 64 digits, and
 * EncodePassword stretches those with a fresh salt into the 64-digit form that DecodePassword
 * checks. Cryptographer's own methods must agree with the free functions.
 */
#include "library/security/cryptoerror.h"
#include "library/security/cryptographer.h"
#include "library/security/hash.h"
#include "library/security/sharedconstants.h"
#include "tests/security/testkeys.h"
#include "tests/support/sessionkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using testkeys::FromHex;

// The published vectors are in lower case; every result here is upper case.
std::string Upper(std::string text)
{
    // std::toupper is undefined for negative values other than EOF, and a plain char can be
    // negative, so each character is passed as unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// An empty text passes as well, so callers also check the length.
bool IsUpperHex(const std::string& text)
{
    return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// The count is in bytes, not digits: Repeat("0b", 20) gives 40 digits, which FromHex turns into 20
// bytes.
std::string Repeat(const char* hexByte, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += hexByte;
    }
    return text;
}

// The text has 56 characters. With one padding byte and the 8-byte length that makes 65, one more
// than a 64-byte block, so hashing it takes two blocks.
const std::string Sha448BitMessage = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

TEST(Hash, Sha256OfTextMatchesFips180Examples)
{
    const struct
    {
        std::string text;
        const char* digest;
    } cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {Sha448BitMessage, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Upper(c.digest), HashText(c.text));
        // The raw form counts a terminating NUL in its length.
        EXPECT_EQ(Upper(c.digest), HashText(c.text.c_str(), c.text.size() + 1));
    }
    // A length of 0 has no NUL to take off. It must give the hash of the empty text, without
    // reading the null pointer or wrapping round to a huge length.
    EXPECT_EQ(Upper(cases[2].digest), HashText(nullptr, 0));
}

// The URL is hashed as plain text with no normalising, so two spellings of one host that differ
// only in case give different hashes.
TEST(Hash, UrlHashIsSha1AndCaseSensitive)
{
    EXPECT_EQ("A9993E364706816ABA3E25717850C26C9CD0D89D", HashUrl("abc"));
    EXPECT_EQ("84983E441C3BD26EBAAE4AA1F95129E5E54670F1", HashUrl(Sha448BitMessage));
    EXPECT_EQ("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709", HashUrl(""));
    EXPECT_EQ(HashUrl("https://example.org/a"), HashUrl("https://example.org/a"));
    EXPECT_NE(HashUrl("https://example.org/a"), HashUrl("https://Example.org/a"));
}

TEST(Hash, MessageHashIsHmacSha1OfRfc2202)
{
    // The 80-byte key is longer than SHA-1's 64-byte block, so HMAC hashes it first. The other
    // keys are shorter and are padded with zeros.
    const struct
    {
        std::string keyHex;
        std::string dataHex;
        const char* digest;
    } cases[] = {
        {Repeat("0b", 20), "4869205468657265", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"4a656665", "7768617420646f2079612077616e7420666f72206e6f7468696e673f",
         "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {Repeat("aa", 20), Repeat("dd", 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {"0102030405060708090a0b0c0d0e0f10111213141516171819", Repeat("cd", 50),
         "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {Repeat("aa", 80),
         "54657374205573696e67204c6172676572205468616e20426c6f636b2d53697a65204b6579202d20486173"
         "68204b6579204669727374",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digest);
        std::vector<unsigned char> key = FromHex(c.keyHex);
        std::vector<unsigned char> data = FromHex(c.dataHex);
        // Both lengths are counted with a NUL, so one is added to each vector. A 20-byte key is
        // passed with length 21 and still hashes as 20 bytes.
        key.push_back(0);
        data.push_back(0);
        EXPECT_EQ(Upper(c.digest), HashMessage(data.data(), data.size(), reinterpret_cast<const char*>(key.data()),
                                               static_cast<int>(key.size())));
    }
    // An empty key, with or without its NUL counted, is HMAC's all-zero key.
    const auto* abc = reinterpret_cast<const unsigned char*>("abc");
    // The 4 is three letters and their NUL. A key length of 0 must be taken as it is and not
    // reduced to -1.
    EXPECT_EQ("9B4A918F398D74D3E367970ABA3CBE54E4D2B5D9", HashMessage(abc, 4, "", 1));
    EXPECT_EQ("9B4A918F398D74D3E367970ABA3CBE54E4D2B5D9", HashMessage(abc, 4, "", 0));
}

TEST(Hash, MessageHashWithoutKeyUsesTheSharedMessageKey)
{
    // Independently: printf hello | openssl dgst -sha1 -hmac <HashMessageKey>
    EXPECT_EQ("AA8E72099870A86351FCAB441B0FD66209CAD217", HashMessage("hello"));
    // sizeof "hello" is 6, five letters and the NUL, which is just the length that the pointer
    // form expects.
    EXPECT_EQ(HashMessage("hello"), HashMessage(reinterpret_cast<const unsigned char*>("hello"), sizeof "hello"));
}

TEST(Hash, PasswordStretchingIsPbkdf2HmacSha1OfRfc6070)
{
    // SHA-1 yields 20 bytes at a time, so the 25-byte case needs a second block and keeps 5 bytes
    // of it. The last case has NULs inside the password and salt, so the length and not the first
    // NUL must end the text. Its strings need explicit sizes, or they would stop at "pass" and
    // "sa".
    const struct
    {
        std::string password;
        std::string salt;
        int iterations;
        int outputLength;
        const char* derived;
    } cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.derived);
        EXPECT_EQ(Upper(c.derived), HashPassword(c.password.c_str(), c.password.size() + 1,
                                                 reinterpret_cast<const unsigned char*>(c.salt.c_str()),
                                                 c.salt.size() + 1, c.iterations, c.outputLength));
    }
    // The shorter forms: 4096 iterations, 16 bytes.
    const std::string expected = Upper("4b007901b765489abead49d926f721d0");
    // The expected text is the first 32 digits of the 4096-iteration vector above, because a
    // shorter PBKDF2 output is the start of the longer one.
    EXPECT_EQ(expected, HashPassword("password", sizeof "password", reinterpret_cast<const unsigned char*>("salt"),
                                     sizeof "salt"));
    EXPECT_EQ(expected, HashPassword(std::string("password"), std::string("salt")));

    // The first call varies the iteration count and the second the output length; each must be at
    // least 1.
    for (const int bad : {0, -1}) {
        EXPECT_THROW(HashPassword("p", 2, reinterpret_cast<const unsigned char*>("s"), 2, bad, 16),
                     OpenSSLRuntimeError);
        EXPECT_THROW(HashPassword("p", 2, reinterpret_cast<const unsigned char*>("s"), 2, 1, bad), OpenSSLRuntimeError);
    }
}

// The salt follows the text, and user names and passwords have different salts. The same text
// therefore gives two different hashes, as the loop checks.
TEST(Hash, UserNameAndPasswordHashesAreSaltedSha256)
{
    // Independently: printf '%s%s' alice <HashUserNameSalt> | sha256sum
    EXPECT_EQ("834E2C4FB8219CC75480A44EF42BFE018DB037B57746FCC983D89E6C18EB3D6A", HashUserName("alice"));
    EXPECT_EQ("7B7A9688E4059036B2E3D1FB71344D4042F48C2621045BB1FDF201140ECBCDC7", HashPassword("secret"));
    // An empty text still hashes: the hash of the salt alone.
    EXPECT_EQ("DC22FD46FB783BBDB34A9AE620F3A52650A368A7F6C95EFF357A9BA62FC1CA47", HashPassword(""));
    EXPECT_EQ(HashText(HashUserNameSalt), HashUserName(""));

    for (const std::string text : {"", "alice", "Ünïcödé name"}) {
        SCOPED_TRACE(text);
        const std::string userNameHash = HashUserName(text);
        const std::string passwordHash = HashPassword(text);
        // SHA-256 gives 32 bytes, hence 64 digits, however long the text is. EncodePassword
        // accepts only that length.
        EXPECT_EQ(64u, userNameHash.size());
        EXPECT_EQ(64u, passwordHash.size());
        EXPECT_TRUE(IsUpperHex(userNameHash));
        EXPECT_TRUE(IsUpperHex(passwordHash));
        EXPECT_NE(userNameHash, passwordHash);
    }
}

// The two passwords differ only in the case of one letter, so otherHash is a near miss that must
// still be rejected.
class StoredPassword : public testing::Test
{
protected:
    const std::string hash = HashPassword("secret");
    const std::string otherHash = HashPassword("Secret");
};

// The first 32 digits are the salt and the last 32 the check value. The salt goes into the
// derivation as its 32 characters, not as the 16 bytes they spell.
TEST_F(StoredPassword, KnownStoredFormIsAccepted)
{
    // Independently: salt text, then PBKDF2-HMAC-SHA1(hash, salt text, 4096, 16).
    EXPECT_TRUE(DecodePassword(hash, "00149D3D6D768A279236C64451294EEED0B4BF5E14992F8BB5A0A1859CB9978E"));
}

TEST_F(StoredPassword, EachEncodingHasAFreshSaltAndDecodes)
{
    const std::string first = EncodePassword(hash);
    const std::string second = EncodePassword(hash);
    EXPECT_NE(first, second);
    // Comparing the salt halves shows that the salt itself is new each time. Different stored
    // forms alone would not prove where they differ.
    EXPECT_NE(first.substr(0, 32), second.substr(0, 32));
    for (const std::string& stored : {first, second}) {
        EXPECT_EQ(64u, stored.size());
        EXPECT_TRUE(IsUpperHex(stored));
        // Rebuilds the check half from the salt half with the short form of HashPassword, which
        // ties the stored form to 4096 iterations and 16 bytes.
        EXPECT_EQ(stored.substr(32), HashPassword(hash, stored.substr(0, 32)));
        EXPECT_TRUE(DecodePassword(hash, stored));
        EXPECT_FALSE(DecodePassword(otherHash, stored));
    }
}

// Positions 0, 31, 32 and 63 are the outer characters of the two halves, so a comparison that
// missed either end would show. The check half is compared with its case, although both cases
// spell the same bytes.
TEST_F(StoredPassword, AnyChangeOfTheStoredFormIsRejected)
{
    const std::string stored = EncodePassword(hash);
    const struct
    {
        const char* name;
        std::function<std::string(std::string)> change;
    } cases[] = {
        {"check half in lower case",
         [](std::string s) {
             std::transform(s.begin() + 32, s.end(), s.begin() + 32,
                            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
             return s;
         }},
        {"first salt character",
         [](std::string s) {
             // Picks a character that surely differs: 'A' becomes 'B', and anything else, such as
             // '7', becomes 'A'.
             s[0] = s[0] == 'A' ? 'B' : 'A';
             return s;
         }},
        {"last salt character",
         [](std::string s) {
             s[31] = s[31] == 'A' ? 'B' : 'A';
             return s;
         }},
        {"first check character",
         [](std::string s) {
             s[32] = s[32] == 'A' ? 'B' : 'A';
             return s;
         }},
        {"last check character",
         [](std::string s) {
             s[63] = s[63] == 'A' ? 'B' : 'A';
             return s;
         }},
        {"halves swapped", [](std::string s) { return s.substr(32) + s.substr(0, 32); }},
    };
    for (const auto& c : cases) {
        const std::string changed = c.change(stored);
        SCOPED_TRACE(std::string(c.name) + ": " + changed);
        // An unaltered text would rightly decode, so the change is confirmed before a rejection is
        // expected.
        ASSERT_NE(stored, changed);
        EXPECT_FALSE(DecodePassword(hash, changed));
    }
}

// Both functions need a hash of exactly 64 characters, and DecodePassword needs a stored form of
// 64 too. It looks at the hash first: with both arguments wrong, the case with 63 and an empty
// stored form reports "bad pass size".
TEST_F(StoredPassword, WrongLengthsThrowWithTheirTexts)
{
    const std::string stored = EncodePassword(hash);
    const struct
    {
        const char* name;
        std::function<void()> call;
        const char* what;
    } cases[] = {
        {"encode 63", [&] { EncodePassword(hash.substr(1)); }, "bad pass size"},
        {"encode 65", [&] { EncodePassword(hash + "A"); }, "bad pass size"},
        {"encode empty", [&] { EncodePassword(""); }, "bad pass size"},
        {"decode empty stored", [&] { DecodePassword(hash, ""); }, "bad key size"},
        {"decode 63 stored", [&] { DecodePassword(hash, stored.substr(1)); }, "bad key size"},
        {"decode 65 stored", [&] { DecodePassword(hash, stored + "A"); }, "bad key size"},
        {"decode 63 hash, empty stored", [&] { DecodePassword(hash.substr(1), ""); }, "bad pass size"},
        {"decode 65 hash", [&] { DecodePassword(hash + "A", stored); }, "bad pass size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // Reached only if the call returns. An exception of another type is not caught here
            // and fails the test through the framework.
            ADD_FAILURE() << "no exception";
        } catch (const CryptoLengthError& error) {
            EXPECT_STREQ(c.what, error.what());
        }
    }
}

TEST(Cryptographer, SessionKeyIsClearUntilAKeyIsWrittenAndAfterClear)
{
    Cryptographer cryptographer;
    EXPECT_TRUE(cryptographer.isClear());
    // The pointer is kept for the whole test. It must go on showing the current key after Install
    // and must be the same after clear(), so the key is changed in place.
    const unsigned char* key = cryptographer.getEkey();
    EXPECT_EQ(std::vector<unsigned char>(AES_EKEY_BLOCK_SIZE, 0),
              std::vector<unsigned char>(key, key + AES_EKEY_BLOCK_SIZE));

    unsigned char installed[AES_EKEY_BLOCK_SIZE] = {};
    // Only the last byte is nonzero, so isClear() has to examine the key to its end to notice it.
    installed[AES_EKEY_BLOCK_SIZE - 1] = 0x01;
    SessionKeyForTests::Install(cryptographer, installed);
    EXPECT_FALSE(cryptographer.isClear());
    EXPECT_EQ(std::vector<unsigned char>(std::begin(installed), std::end(installed)),
              std::vector<unsigned char>(key, key + AES_EKEY_BLOCK_SIZE));
    cryptographer.clear();
    EXPECT_TRUE(cryptographer.isClear());
    EXPECT_EQ(key, cryptographer.getEkey());

    // An all-zero key is the clear state, however it came.
    const unsigned char zeros[AES_EKEY_BLOCK_SIZE] = {};
    SessionKeyForTests::Install(cryptographer, zeros);
    EXPECT_TRUE(cryptographer.isClear());
}

TEST(Cryptographer, ProcessWideInstanceOffersTheHashes)
{
    Cryptographer* cryptographer = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
    ASSERT_NE(nullptr, cryptographer);
    EXPECT_EQ(cryptographer, (ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance()));
    EXPECT_EQ(HashUserName("alice"), cryptographer->hashUserName("alice"));
    EXPECT_EQ(HashPassword("secret"), cryptographer->hashPassword("secret"));
    EXPECT_EQ(HashMessage("hello"), cryptographer->hashMessage("hello"));
    // Each encoding has a fresh salt, so the stored text cannot be compared with one from
    // EncodePassword. It is checked by decoding it with the right hash and with a wrong one.
    const std::string stored = cryptographer->encodePassword(HashPassword("secret"));
    EXPECT_TRUE(cryptographer->decodePassword(HashPassword("secret"), stored));
    EXPECT_FALSE(cryptographer->decodePassword(HashPassword("other"), stored));
}

}  // namespace
