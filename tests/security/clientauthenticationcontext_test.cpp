/*
 * Checks how a client log-on context encrypts its request and decrypts the server's reply, using
 * RSA key pairs of which the tests hold both halves. Replies are built from ServerValues by
 * MakeReply and SetValue, decrypted by the context, and compared with ExpectedUser and the three
 * session texts. The ClientAuthentication fixture shares one finished reply and gives each test a
 * fixed clock and unset key variables; KeyFiles adds a second reply for the swapped key pair. Key
 * variables must be set before a context is constructed, because its constructor is where key
 * files are loaded and problems with them are logged.
 */
#include "library/common/clock.h"
#include "library/security/builtinkeys.h"
#include "library/security/clientauthenticationcontext.h"
#include "library/security/hash.h"
#include "tests/security/testkeys.h"
#include "tests/support/acelogcapture.h"

#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"
#include "user3.pb.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Reply = zarv::data::AuthenticateUserReply;
using Request = zarv::data::AuthenticateUserRequest;
using User = zarv::data::User;
using google::protobuf::util::MessageDifferencer;

// A ptime carries no time zone, so UTC is an agreement with the callers and not something the
// value records. The fraction is optional: "12:30:45.678" and "12:31:07" both parse. A malformed
// text throws.
boost::posix_time::ptime Utc(const char* text)
{
    return boost::posix_time::time_from_string(text);
}

// Sets the reply's value "encrypted_<stem>" and its length field the way the
// server does: the text encrypted with the given public key.
void SetValue(Reply& reply,
              const std::string& stem,
              const std::string& text,
              const std::string& publicKeyPem = testkeys::ClientPublicKeyPem())
{
    // The stem selects both fields by name, so "user_id" fills encrypted_user_id and
    // encrypted_user_id_len. Looking them up at run time lets one loop handle the whole of
    // ServerValues.
    const auto* descriptor = reply.GetDescriptor();
    const auto* bytesField = descriptor->FindFieldByName("encrypted_" + stem);
    const auto* lengthField = descriptor->FindFieldByName("encrypted_" + stem + "_len");
    // ASSERT_TRUE leaves only this function, which must therefore return void. A misspelt stem
    // marks the test as failed and sets nothing, while the caller carries on.
    ASSERT_TRUE(bytesField && lengthField) << stem;
    // An empty text, such as the middle name, still encrypts to a full RSA block, so its length
    // field is not 0. The length counts cipher bytes, not characters of the text.
    const std::string cipherText = testkeys::RsaEncrypt(publicKeyPem, text);
    reply.GetReflection()->SetString(&reply, bytesField, cipherText);
    reply.GetReflection()->SetInt32(&reply, lengthField, static_cast<int>(cipherText.size()));
}

// These are 64 digits, in step with the password length of 64 in ServerValues. The context hands
// the text on unchanged and nothing in these tests decodes it.
const std::string StoredPasswordHash = "00149D3D6D768A279236C64451294EEED0B4BF5E14992F8BB5A0A1859CB9978E";

// The server's values for a successful log-on, in reply order.
const std::vector<std::pair<std::string, std::string>> ServerValues = {
    {"server_time_stamp", "2024-05-01 12:30:46.123456"},
    {"encryption_key", "0x00112233445566778899AABBCCDDEEFF"},
    {"session_id", "4711"},
    {"user_id", "42"},
    {"user_group_id", "7"},
    {"user_name", "alice"},
    {"user_last_name", "Liddell"},
    {"user_first_name", "Alice"},
    {"user_middle_name", ""},
    {"user_description", "Tester"},
    {"user_properties", "3"},
    {"user_creation_date", "2020-01-02 03:04:05"},
    {"active", "8191"},
    {"active_region", "Europe/Berlin"},
    {"active_from", "08:00:00"},
    {"active_to", "18:00:00"},
    {"audits", "1023"},
    {"password", StoredPasswordHash},
    {"permissions", "-1"},
    {"session_duration", "3600"},
    {"expiration_date", "2030-12-31 23:59:59"},
    {"expiration_action", "2"},
    {"user_security_descriptor_password_length", "64"},
    {"user_folder_id", "100"},
    {"user_message_folder_id", "200"},
};

// Encrypts each entry of ServerValues for the holder of the matching private key. The three flags
// are plain fields outside the encrypted values, and no test here varies them.
Reply MakeReply(const std::string& publicKeyPem = testkeys::ClientPublicKeyPem())
{
    Reply reply;
    reply.set_user_name_found(true);
    reply.set_user_password_decoded(true);
    reply.set_user_session_inserted(true);
    for (const auto& [stem, text] : ServerValues) {
        SetValue(reply, stem, text, publicKeyPem);
    }
    return reply;
}

// Mirrors ServerValues from user_id onwards, so a value changed there has to be changed here too.
// Numbers that travel as decimal text, such as "8191", are ints in the User.
User ExpectedUser()
{
    User user;
    user.set_user_id(42);
    user.set_user_group_id(7);
    user.set_user_name("alice");
    user.set_user_last_name("Liddell");
    user.set_user_first_name("Alice");
    // Set although it is empty, because the comparison tells a field that was set to an empty text
    // from one that was never set.
    user.set_user_middle_name("");
    user.set_user_description("Tester");
    user.set_user_properties(3);
    user.set_user_creation_date("2020-01-02 03:04:05");
    // The values from active to expiration_action belong in this nested message. The password's
    // length and the two folder ids belong to the User itself.
    zarv::data::SecurityDescriptor* descriptor = user.mutable_user_security_descriptor();
    descriptor->set_active(8191);
    descriptor->set_active_region("Europe/Berlin");
    descriptor->set_active_from("08:00:00");
    descriptor->set_active_to("18:00:00");
    descriptor->set_audits(1023);
    descriptor->set_password(StoredPasswordHash);
    descriptor->set_permissions(-1);
    descriptor->set_session_duration(3600);
    descriptor->set_expiration_date("2030-12-31 23:59:59");
    descriptor->set_expiration_action(2);
    user.set_user_security_descriptor_password_length(64);
    user.set_user_folder_id(100);
    user.set_user_message_folder_id(200);
    return user;
}

// The good reply is built once per suite because it costs one RSA encryption per value. Tests
// share it by const reference and copy it before altering a field, so no test sees another's
// changes.
class ClientAuthentication : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_goodReply = new Reply(MakeReply()); }
    // KeyFiles inherits this function. The null pointer left here is replaced when the next suite
    // runs SetUpTestSuite.
    static void TearDownTestSuite()
    {
        delete s_goodReply;
        s_goodReply = nullptr;
    }

    const Reply& goodReply() const { return *s_goodReply; }

    // The checks use EXPECT, so one wrong text does not hide the other two. Until a reply has been
    // decrypted the getters log a message and return an empty string.
    void expectSession(const ClientAuthenticationContext& context,
                       const std::string& timestamp,
                       const std::string& key,
                       const std::string& sessionId) const
    {
        EXPECT_EQ(timestamp, context.getDecryptedServerTimestamp());
        EXPECT_EQ(key, context.getDecryptedServerEncryptionKey());
        EXPECT_EQ(sessionId, context.getDecryptedServerSessionId());
    }

    // Constructed before the test body runs, so a context made in the body uses the built-in keys
    // unless the test sets the variables first.
    testkeys::KeyEnvironment environment;  // the three key variables unset
    // No test passes this clock to the context, yet the request's time follows it.
    common::FixedClock clock{Utc("2024-05-01 12:30:45.678")};

private:
    static Reply* s_goodReply;
};

Reply* ClientAuthentication::s_goodReply = nullptr;

// One context serves both log-ons, so the second pass shows that encryptRequest reads the time
// anew on each call. The fraction is cut and not rounded: 12:30:45.678 is sent as
// "2024-05-01T12:30:45", where rounding would give 46.
TEST_F(ClientAuthentication, RequestCarriesBothHashesAndAFreshTimeStampForTheServer)
{
    ClientAuthenticationContext context;
    context.setUserNameHash(HashUserName("alice"));
    context.setUserPasswordHash(HashPassword("secret"));

    const std::string serverKey = testkeys::ServerPrivateKeyPem();
    const struct
    {
        const char* now;
        const char* timestamp;
    } logOns[] = {
        {"2024-05-01 12:30:45.678", "2024-05-01T12:30:45"},
        {"2024-05-01 12:31:07", "2024-05-01T12:31:07"},
    };
    for (const auto& logOn : logOns) {
        SCOPED_TRACE(logOn.now);
        clock.set(Utc(logOn.now));
        Request request;
        ASSERT_EQ(AUTH_CODE_SUCCESS, context.encryptRequest(request));
        // One RSA block of a 2048-bit key is 256 bytes. The message repeats that length in a
        // separate field, and the two must agree.
        EXPECT_EQ(256u, request.encrypted_user_name().size());
        EXPECT_EQ(256, request.encrypted_user_name_len());
        EXPECT_EQ(256u, request.encrypted_user_password().size());
        EXPECT_EQ(256, request.encrypted_user_password_len());
        EXPECT_EQ(256u, request.encrypted_client_time_stamp().size());
        EXPECT_EQ(256, request.encrypted_client_time_stamp_len());
        // Decrypting with the server's private key shows both that the right public key was used
        // and that the hashes, not the plain name and password, were sent.
        EXPECT_EQ(HashUserName("alice"), testkeys::RsaDecrypt(serverKey, request.encrypted_user_name()));
        EXPECT_EQ(HashPassword("secret"), testkeys::RsaDecrypt(serverKey, request.encrypted_user_password()));
        EXPECT_EQ(logOn.timestamp, testkeys::RsaDecrypt(serverKey, request.encrypted_client_time_stamp()));
        EXPECT_EQ(logOn.timestamp, context.getClientTimestamp());
    }
}

TEST_F(ClientAuthentication, FailedEncryptionLeavesTheRequestAsItWas)
{
    ClientAuthenticationContext context;
    context.setUserNameHash(HashUserName("alice"));
    context.setUserPasswordHash(HashPassword("secret"));
    Request request;
    ASSERT_EQ(AUTH_CODE_SUCCESS, context.encryptRequest(request));
    const Request before = request;

    // The user name still encrypts; the password text is too long for the key.
    context.setUserPasswordHash(std::string(246, 'A'));
    // With PKCS #1 v1.5 padding a 256-byte block holds at most 256 - 11 = 245 bytes of text, so
    // 246 is one too many. The earlier request must survive whole, without a new user name beside
    // the old password.
    EXPECT_EQ(AUTH_CODE_ENCRYPTION_ERROR, context.encryptRequest(request));
    EXPECT_TRUE(MessageDifferencer::Equals(before, request));

    // Starting from an empty message exposes a partial write whatever its bytes are: a single
    // cipher text or nonzero length would make the size positive.
    Request empty;
    EXPECT_EQ(AUTH_CODE_ENCRYPTION_ERROR, context.encryptRequest(empty));
    EXPECT_EQ(0u, empty.ByteSizeLong());
}

TEST_F(ClientAuthentication, ReplyFillsTheUserAndTheSessionTexts)
{
    ClientAuthenticationContext context;
    User user;
    ASSERT_EQ(AUTH_CODE_SUCCESS, context.decryptReply(goodReply(), user));
    EXPECT_TRUE(MessageDifferencer::Equals(ExpectedUser(), user)) << user.DebugString();
    // The case value shows that the empty middle name was really set, which comparing the string
    // with "" could not tell.
    EXPECT_EQ(User::kUserMiddleName, user.user_middle_name_enum_case());
    expectSession(context, "2024-05-01 12:30:46.123456", "0x00112233445566778899AABBCCDDEEFF", "4711");

    // The two leading key characters are not read; the digits may be lower case.
    Reply reply = goodReply();
    // The key text has 34 characters: two of any kind, then 32 hexadecimal digits. The getter
    // returns it as it came, with its lead and letter case kept.
    SetValue(reply, "encryption_key", "zz00112233445566778899aabbccddeeff");
    ASSERT_EQ(AUTH_CODE_SUCCESS, context.decryptReply(reply, user));
    EXPECT_EQ("zz00112233445566778899aabbccddeeff", context.getDecryptedServerEncryptionKey());
}

// Leading white space, a sign and a tail after the digits are accepted in the manner of strtol, so
// "42abc" gives 42. The last two cases are the ends of the int range, one step inside the values
// that the malformed-reply test expects to fail.
TEST_F(ClientAuthentication, NumbersAreReadAsDecimalIntsWithTheirLeadAndTail)
{
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"42abc", 42},
        {" -7", -7},
        {"\t+15", 15},
        {"\n\v\f\r 8 ", 8},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    ClientAuthenticationContext context;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Reply reply = goodReply();
        // The same text goes into both fields to show how they differ. The user id is converted,
        // while the session id must be readable as a number but stays text, so " -7" comes back
        // with its blank.
        SetValue(reply, "user_id", c.text);
        SetValue(reply, "session_id", c.text);
        User user;
        ASSERT_EQ(AUTH_CODE_SUCCESS, context.decryptReply(reply, user));
        EXPECT_EQ(c.value, user.user_id());
        EXPECT_EQ(c.text, context.getDecryptedServerSessionId());
    }
}

// Each case damages one value in a copy of the good reply. Neither the caller's User nor the
// session texts may change, so decryptReply can store results only once the whole reply has proved
// readable.
TEST_F(ClientAuthentication, MalformedReplyFailsCleanlyAndChangesNothing)
{
    // The returned function runs long after this call has ended, so it holds its own copy of the
    // text. The stem is kept as a pointer, which is enough for string literals.
    const auto setText = [](const char* stem, std::string text) {
        return [stem, text](Reply& reply) { SetValue(reply, stem, text); };
    };
    // The cipher texts are 256 bytes long, so the lengths 257 and 255 miss by one on either side,
    // as do key texts of 33 and 35 characters around the required 34. 2147483648 is INT_MAX + 1.
    // The message folder id comes last in ServerValues, so breaking its length tests a failure
    // after the other values were good.
    const struct
    {
        const char* name;
        std::function<void(Reply&)> breakReply;
    } cases[] = {
        {"time stamp length 0", [](Reply& r) { r.set_encrypted_server_time_stamp_len(0); }},
        {"key length negative", [](Reply& r) { r.set_encrypted_encryption_key_len(-256); }},
        {"session id length beyond its bytes", [](Reply& r) { r.set_encrypted_session_id_len(257); }},
        {"user id length short of its bytes", [](Reply& r) { r.set_encrypted_user_id_len(255); }},
        {"user name bytes missing", [](Reply& r) { r.clear_encrypted_user_name(); }},
        {"audits cipher text changed", [](Reply& r) { (*r.mutable_encrypted_audits())[100] ^= 0x01; }},
        {"last length 0", [](Reply& r) { r.set_encrypted_user_message_folder_id_len(0); }},
        {"value for another key", [](Reply& r) { SetValue(r, "user_group_id", "7", publicKey); }},
        {"key text of 33 characters", setText("encryption_key", "0x00112233445566778899AABBCCDDEEF")},
        {"key text of 35 characters", setText("encryption_key", "0x00112233445566778899AABBCCDDEEFF0")},
        {"key text with a non-hex digit", setText("encryption_key", "0x00112233445566778899AABBCCDDEEFG")},
        {"key text empty", setText("encryption_key", "")},
        {"session id of letters", setText("session_id", "abc")},
        {"session id empty", setText("session_id", "")},
        {"session id blank", setText("session_id", "   ")},
        {"session id sign alone", setText("session_id", "-")},
        {"session id above int", setText("session_id", "2147483648")},
        {"session id below int", setText("session_id", "-2147483649")},
        {"session id far above int", setText("session_id", "99999999999999999999999")},
        {"user id of letters", setText("user_id", "x42")},
        {"group id above int", setText("user_group_id", "2147483648")},
        {"audits empty", setText("audits", "")},
        {"message folder id sign and letters", setText("user_message_folder_id", "+x")},
    };

    // A first successful reply gives the context session texts to lose. All three differ from
    // those of the good reply, because overwriting a text with an equal one would not show.
    ClientAuthenticationContext context;
    Reply previous = goodReply();
    SetValue(previous, "server_time_stamp", "2024-04-30 08:00:00");
    SetValue(previous, "encryption_key", "--FFEEDDCCBBAA99887766554433221100");
    SetValue(previous, "session_id", "1");
    User previousUser;
    ASSERT_EQ(AUTH_CODE_SUCCESS, context.decryptReply(previous, previousUser));

    User before;
    // The good reply carries user id 42 and the name "alice", so these values reveal a field that
    // was written before the failure.
    before.set_user_id(1);
    before.set_user_name("before");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = goodReply();
        c.breakReply(reply);
        User user = before;
        EXPECT_EQ(AUTH_CODE_DECRYPTION_ERROR, context.decryptReply(reply, user));
        EXPECT_TRUE(MessageDifferencer::Equals(before, user)) << user.DebugString();
        expectSession(context, "2024-04-30 08:00:00", "--FFEEDDCCBBAA99887766554433221100", "1");
    }
}

// A broken precondition is logged rather than thrown, and the getters then return an empty string.
// The expected texts are the conditions as the log quotes them, so renaming a member or rewording
// a condition in the context means editing this table.
TEST_F(ClientAuthentication, PreconditionsAreReported)
{
    ClientAuthenticationContext context;
    const struct
    {
        // The setters return nothing, so their wrappers supply the empty string that the loop
        // expects from each call.
        std::function<std::string()> call;
        const char* condition;
    } cases[] = {
        {[&] {
             context.setUserNameHash("");
             return std::string();
         },
         "! userNameHash.empty()"},
        {[&] {
             context.setUserPasswordHash("");
             return std::string();
         },
         "! userPasswordHash.empty()"},
        {[&] { return context.getDecryptedServerTimestamp(); },
         "m_decryptedServerTimestampLen && m_decryptedServerTimestamp"},
        {[&] { return context.getDecryptedServerEncryptionKey(); },
         "m_decryptedServerEncryptionKeyLen && m_decryptedServerEncryptionKey"},
        {[&] { return context.getDecryptedServerSessionId(); },
         "m_decryptedServerSessionIdLen && m_decryptedServerSessionId"},
        {[&] { return context.getClientTimestamp(); }, "boost::posix_time::not_a_date_time != m_timestamp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        // Opened anew before each call, so that a message from an earlier case cannot satisfy the
        // checks.
        testsupport::AceLogCapture log;
        EXPECT_EQ("", c.call());
        EXPECT_TRUE(log.contains("file library/security/clientauthenticationcontext,"));
        EXPECT_TRUE(log.contains(std::string("'") + c.condition + "'"));
    }
}

TEST_F(ClientAuthentication, ProcessWideInstanceUsesTheBuiltInKeys)
{
    // Opened before instance(), which constructs the context on first use, so that a report about
    // its keys would be caught.
    testsupport::AceLogCapture log;
    auto* context = ACE_Singleton<ClientAuthenticationContext, ACE_Null_Mutex>::instance();
    ASSERT_NE(nullptr, context);
    // The extra parentheses stop the comma between the template arguments from splitting the
    // macro's arguments. The object outlives this test and keeps the hashes set below.
    EXPECT_EQ(context, (ACE_Singleton<ClientAuthenticationContext, ACE_Null_Mutex>::instance()));
    EXPECT_TRUE(log.entries().empty());
    context->setUserNameHash(HashUserName("alice"));
    context->setUserPasswordHash(HashPassword("secret"));
    Request request;
    EXPECT_EQ(AUTH_CODE_SUCCESS, context->encryptRequest(request));
    User user;
    EXPECT_EQ(AUTH_CODE_SUCCESS, context->decryptReply(goodReply(), user));
}

// Key files name the client's private key and the server's public key. Here
// they are the test server's halves, so the context plays the server's part
// of the built-in pairs and the two cannot be confused.
class KeyFiles : public ClientAuthentication
{
protected:
    // Encrypts the request and decrypts a reply made for the key-file pair.
    std::pair<AuthCode, AuthCode> exchange(ClientAuthenticationContext& context) const
    {
        context.setUserNameHash(HashUserName("alice"));
        context.setUserPasswordHash(HashPassword("secret"));
        Request request;
        const AuthCode requestCode = context.encryptRequest(request);
        // Only a successful request has cipher text to open. The reply is decrypted in either
        // case, so the caller learns both codes from one call.
        if (requestCode == AUTH_CODE_SUCCESS) {
            EXPECT_EQ(HashUserName("alice"), testkeys::RsaDecrypt(privateKey, request.encrypted_user_name()));
        }
        User user;
        return {requestCode, context.decryptReply(s_replyForFiles, user)};
    }

    // This hides the base class's function of the same name and so has to call it; otherwise
    // goodReply() would dereference a null pointer. The second reply is encrypted with the
    // built-in publicKey, whose private half the tests place in the private-key file.
    static void SetUpTestSuite()
    {
        ClientAuthentication::SetUpTestSuite();
        s_replyForFiles = MakeReply(publicKey);
    }

    static Reply s_replyForFiles;
};

Reply KeyFiles::s_replyForFiles;

TEST_F(KeyFiles, FilesReplaceTheBuiltInKeys)
{
    const testkeys::TemporaryFile privateKeyFile(testkeys::ServerPrivateKeyPem());
    const testkeys::TemporaryFile publicKeyFile(testkeys::ClientPublicKeyPem());
    environment.setPrivateKeyFile(privateKeyFile.path());
    environment.setPublicKeyFile(publicKeyFile.path());
    testsupport::AceLogCapture log;
    ClientAuthenticationContext context;
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(std::make_pair(AUTH_CODE_SUCCESS, AUTH_CODE_SUCCESS), exchange(context));
    User user;
    // The reply made for the built-in pair no longer opens. This is a decryption error and not a
    // context error, since a private key was loaded but does not match.
    EXPECT_EQ(AUTH_CODE_DECRYPTION_ERROR, context.decryptReply(goodReply(), user));
}

TEST_F(KeyFiles, PublicKeyFileAloneKeepsTheBuiltInKeys)
{
    // The file holds no key, yet nothing is logged and the built-in private key still works. The
    // public-key variable has no effect unless a private-key file is named as well.
    const testkeys::TemporaryFile publicKeyFile("no key here");
    environment.setPublicKeyFile(publicKeyFile.path());
    testsupport::AceLogCapture log;
    ClientAuthenticationContext context;
    EXPECT_TRUE(log.entries().empty());
    User user;
    EXPECT_EQ(AUTH_CODE_SUCCESS, context.decryptReply(goodReply(), user));
}

// Without a usable public key both directions give a context error, even though the private key is
// good. Without a usable private key only the reply fails and the request still goes out. No case
// falls back to the built-in keys.
TEST_F(KeyFiles, UnusableKeyFilesAreReportedAndLeaveTheirKeyOut)
{
    const std::string serverPrivate = testkeys::ServerPrivateKeyPem();
    const std::string encryptedPrivate = testkeys::EncryptedPrivateKeyPem(serverPrivate, "s3cret pass");
    const std::string clientPublic = testkeys::ClientPublicKeyPem();
    const std::string missing = testing::TempDir() + "quenlark-no-such-key.pem";
    const struct
    {
        const char* name;
        std::optional<std::string> privatePem;  // none: a file that does not exist
        std::optional<std::string> publicPem;   // none: the variable is unset
        std::optional<std::string> passphrase;
        bool reported;
        AuthCode requestCode;
        AuthCode replyCode;
    } cases[] = {
        {"passphrase given", encryptedPrivate, clientPublic, "s3cret pass", false, AUTH_CODE_SUCCESS,
         AUTH_CODE_SUCCESS},
        {"no public-key variable", serverPrivate, std::nullopt, std::nullopt, true, AUTH_CODE_CONTEXT_ERROR,
         AUTH_CODE_CONTEXT_ERROR},
        {"public-key file without key", serverPrivate, std::string("no key"), std::nullopt, true,
         AUTH_CODE_CONTEXT_ERROR, AUTH_CODE_CONTEXT_ERROR},
        {"private-key file without key", std::string("no key"), clientPublic, std::nullopt, true, AUTH_CODE_SUCCESS,
         AUTH_CODE_CONTEXT_ERROR},
        {"private-key file missing", std::nullopt, clientPublic, std::nullopt, true, AUTH_CODE_SUCCESS,
         AUTH_CODE_CONTEXT_ERROR},
        {"wrong passphrase", encryptedPrivate, clientPublic, "wrong", true, AUTH_CODE_SUCCESS, AUTH_CODE_CONTEXT_ERROR},
        {"no passphrase for an encrypted key", encryptedPrivate, clientPublic, std::nullopt, true, AUTH_CODE_SUCCESS,
         AUTH_CODE_CONTEXT_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts with the variables unset, so the passphrase of an earlier case cannot
        // reach the last one, which depends on having none.
        testkeys::KeyEnvironment scoped;
        // The optionals are declared outside the if blocks so that the files still exist when the
        // context is constructed further down.
        std::optional<testkeys::TemporaryFile> privateKeyFile;
        std::optional<testkeys::TemporaryFile> publicKeyFile;
        if (c.privatePem) {
            privateKeyFile.emplace(*c.privatePem);
        }
        // This variable is set in every case, if need be to a path with no file. Leaving it unset
        // would select the built-in keys instead of testing a missing file.
        scoped.setPrivateKeyFile(privateKeyFile ? privateKeyFile->path() : missing);
        if (c.publicPem) {
            publicKeyFile.emplace(*c.publicPem);
            scoped.setPublicKeyFile(publicKeyFile->path());
        }
        if (c.passphrase) {
            scoped.setPassphrase(*c.passphrase);
        }
        testsupport::AceLogCapture log;
        ClientAuthenticationContext context;
        // Checked before exchange() because loading is reported by the constructor; messages from
        // the later calls must not count.
        EXPECT_EQ(c.reported, log.contains("'AUTH_CODE_SUCCESS == authCode'"));
        EXPECT_EQ(std::make_pair(c.requestCode, c.replyCode), exchange(context));
    }
}

}  // namespace
