// The one owner of the session: what a log-on request leaves behind, which
// replies open a session, and that one that opens none leaves the earlier
// session whole, its session id included.

#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/network/messagedispatcher.h"
#include "library/security/cryptographer.h"
#include "product/client/component/logonsession.h"
#include "tests/support/servertestsupport.h"
#include "tests/support/sessionkey.h"

#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using componenttest::CurrentSession;
using componenttest::InstallSentinelSession;
using componenttest::SentinelSession;
using Outcome = LogonSession::Outcome;

// ACE_Singleton keeps one instance per pair of type and lock, so naming another lock here would
// reach a different Cryptographer from the one the tests mean to check.
Cryptographer& TheCryptographer()
{
    return *ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
}

// Asks whether the field is present rather than what it holds, so a user id of 0 would still count
// as logged on.
bool LoggedOnUser()
{
    return ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().has_user_id();
}

// Builds a serialized reply from the three flags and a diagnostic code. The encrypted key is
// filler in every reply, so even one with all flags set and code 0 cannot open a session.
std::string LogonReply(bool nameFound, bool passwordDecoded, bool sessionInserted, int sqlc = 0)
{
    zarv::data::AuthenticateUserReply reply;
    reply.mutable_sql_diag_rec()->set_sqlc(sqlc);
    reply.set_user_name_found(nameFound);
    reply.set_user_password_decoded(passwordDecoded);
    reply.set_user_session_inserted(sessionInserted);
    // Fields that no private key opens.
    reply.set_encrypted_encryption_key(std::string(256, 'k'));
    reply.set_encrypted_encryption_key_len(256);
    return reply.SerializeAsString();
}

TEST(LogonSessionTest, AReplyThatOpensNoSessionLeavesTheEarlierOneWhole)
{
    struct Row
    {
        const char* name;
        std::string reply;
        Outcome outcome;
    };
    // The first flag left false decides the outcome. With all three true, a nonzero diagnostic
    // code gives Refused, while code 0 gets as far as the filler key and gives Unreadable. The
    // three 0xff bytes are a field tag that never ends, so parsing fails; an empty string parses
    // as a message with every flag false, hence UserNameNotFound.
    const Row rows[] = {
        {"user name not found", LogonReply(false, false, false), Outcome::UserNameNotFound},
        {"password not decoded", LogonReply(true, false, false), Outcome::PasswordNotDecoded},
        {"session not inserted", LogonReply(true, true, false), Outcome::SessionNotInserted},
        {"flags set, fields that do not decrypt", LogonReply(true, true, true), Outcome::Unreadable},
        {"flags set, diagnostic record names a state", LogonReply(true, true, true, common::UniqueViolation),
         Outcome::Refused},
        {"not a reply", std::string("\xff\xff\xff", 3), Outcome::Unreadable},
        {"empty", std::string(), Outcome::UserNameNotFound},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Installed anew for each row, so that nothing one row leaves behind can decide the next.
        InstallSentinelSession();
        {
            // The inner scope destroys the session before the comparison below, so whatever its
            // destructor does is part of what is compared.
            LogonSession session;
            // The transport has taken the session id of the reply's header.
            MessageDispatcher::setSessionId(7);
            EXPECT_EQ(session.open(row.reply), row.outcome);
        }
        EXPECT_EQ(CurrentSession(), SentinelSession());
    }
}

TEST(LogonSessionTest, ARequestClosesTheEarlierSessionAndPointsTheTransportAtTheServer)
{
    InstallSentinelSession();
    // Gives the cryptographer a key to lose; without one, the isClear check at the end would prove
    // nothing.
    testsupport::InstallSessionKey(std::array<unsigned char, 16>{0x5a});

    const std::optional<std::string> payload =
        LogonSession::Request("ada", "secret", "server.test", 4433, "Europe/Paris");
    // Stops the test here when there is no payload, since the parse below dereferences it.
    ASSERT_TRUE(payload);
    zarv::data::AuthenticateUserRequest request;
    ASSERT_TRUE(request.ParseFromString(*payload));
    EXPECT_FALSE(request.encrypted_user_name().empty());
    EXPECT_FALSE(request.encrypted_user_password().empty());
    EXPECT_FALSE(request.encrypted_client_time_stamp().empty());

    EXPECT_EQ(MessageDispatcher::getServerName(), "server.test");
    EXPECT_EQ(MessageDispatcher::getServerPort(), 4433);
    EXPECT_TRUE(TheCryptographer().isClear());
    EXPECT_FALSE(LoggedOnUser());
}

TEST(LogonSessionTest, CloseClearsTheUserAndTheKey)
{
    InstallSentinelSession();
    testsupport::InstallSessionKey(std::array<unsigned char, 16>{0, 0, 0, 0x11});
    LogonSession::Close();
    EXPECT_TRUE(TheCryptographer().isClear());
    EXPECT_FALSE(LoggedOnUser());
}

}  // namespace
