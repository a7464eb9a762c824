/*
 * Carries a log-on through two halves that meet in process-wide singletons. Request closes the
 * earlier session, leaves the user's hashes in the authentication context and returns the
 * encrypted payload; after the exchange, open decrypts the reply with that same context, so
 * Request must come first. A LogonSession object has to exist before the exchange, because its
 * constructor notes the session id that its destructor may put back. The stored passwords are a
 * separate strand, tied to the user and password in the Registry.
 */
#include "product/client/component/logonsession.h"

#include "library/common/assertion.h"
#include "library/core/lib/registry.h"
#include "library/core/lib/timezonedatabase.h"
#include "library/gui/framework/replyverdict.h"
#include "library/network/messagedispatcher.h"
#include "library/security/clientauthenticationcontext.h"
#include "library/security/cryptographer.h"
#include "library/security/sessiontext.h"

#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"
#include "user3.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <array>

namespace {

// The lock type is part of the singleton's identity: the same service with another lock would be
// another instance. The null mutex locks nothing, so the first use of a service must not race
// between threads.
template <typename Service>
Service& Instance()
{
    return *ACE_Singleton<Service, ACE_Null_Mutex>::instance();
}

// The new passwords whose change the server never confirmed. They hold only
// beside the record they were kept for: the user and the stored password of
// the Registry then. A record put there since (a log-on, a confirmed change)
// leaves them behind, since a stored form is salted anew each time.
struct PasswordsInDoubt
{
    int userId = 0;
    std::string confirmedPassword;
    std::vector<std::string> storedPasswords;

    bool holdFor(const Registry& registry) const
    {
        // The test for an empty list keeps the default record (user 0, empty password) from
        // matching a Registry with those same values.
        return !storedPasswords.empty() && registry.getUser().user_id() == userId
               && registry.getUserPassword() == confirmedPassword;
    }
};

PasswordsInDoubt& DoubtedPasswords()
{
    static PasswordsInDoubt doubted;
    return doubted;
}

}  // namespace

std::optional<std::string> LogonSession::Request(const std::string& userName,
                                                 const std::string& password,
                                                 const std::string& serverName,
                                                 int serverPort,
                                                 const std::string& defaultTimeZone)
{
    Close();
    MessageDispatcher::setServerName(serverName);
    MessageDispatcher::setServerPort(serverPort);
    Instance<TimeZoneDatabase>().setDefaultTimeZone(defaultTimeZone);

    Cryptographer& cryptographer = Instance<Cryptographer>();
    const std::string userNameHash = cryptographer.hashUserName(userName);
    const std::string userPasswordHash = cryptographer.hashPassword(password);
    ClientAuthenticationContext& context = Instance<ClientAuthenticationContext>();
    context.setUserNameHash(userNameHash);
    context.setUserPasswordHash(userPasswordHash);

    zarv::data::AuthenticateUserRequest request;
    std::string payload;
    // The order matters: encryptRequest fills the message, and a message it failed on is never
    // serialised.
    if (context.encryptRequest(request) != AUTH_CODE_SUCCESS || !request.SerializeToString(&payload)) {
        return std::nullopt;
    }
    return payload;
}

void LogonSession::KeepPassword(const std::string& storedPassword)
{
    Instance<Registry>().setUserPassword(storedPassword);
    // A different Registry password already makes holdFor false; the reset also discards the old
    // stored forms.
    DoubtedPasswords() = PasswordsInDoubt();
}

void LogonSession::KeepPasswordInDoubt(const std::string& storedPassword)
{
    const Registry& registry = Instance<Registry>();
    PasswordsInDoubt& doubted = DoubtedPasswords();
    // With P0 in the Registry, unconfirmed changes to A and then B give one record for P0 with A
    // and B, so PossiblePasswords returns P0, A, B. Once the Registry holds P1, the next doubt C
    // starts a new record with C alone.
    if (!doubted.holdFor(registry)) {
        doubted = PasswordsInDoubt{registry.getUser().user_id(), registry.getUserPassword(), {}};
    }
    doubted.storedPasswords.push_back(storedPassword);
}

std::vector<std::string> LogonSession::PossiblePasswords()
{
    const Registry& registry = Instance<Registry>();
    std::vector<std::string> passwords{registry.getUserPassword()};
    const PasswordsInDoubt& doubted = DoubtedPasswords();
    if (doubted.holdFor(registry)) {
        passwords.insert(passwords.end(), doubted.storedPasswords.begin(), doubted.storedPasswords.end());
    }
    return passwords;
}

void LogonSession::Close()
{
    // The transport's session id is not reset here, so a LogonSession constructed after Request
    // still finds the earlier id to remember.
    Instance<Registry>().clear();
    DoubtedPasswords() = PasswordsInDoubt();
    Instance<Cryptographer>().clear();
}

LogonSession::LogonSession()
    : m_earlierSessionId(MessageDispatcher::getSessionId())
{}

LogonSession::~LogonSession()
{
    // Covers each failed outcome of open and also an exchange after which open was never called.
    // With earlier id 7 and a refused reply whose header set 0, the id becomes 7 again.
    if (!m_opened) {
        MessageDispatcher::setSessionId(m_earlierSessionId);
    }
}

LogonSession::Outcome LogonSession::open(const std::string& reply)
{
    zarv::data::AuthenticateUserReply authenticateUserReply;
    if (!authenticateUserReply.ParseFromString(reply)) {
        return Outcome::Unreadable;
    }
    // Both codes go in as NoEr because the caller opens only replies that succeeded, which leaves
    // the reply's own content to decide.
    if (!ReplyVerdict::Judge(common::NoEr, common::NoEr, authenticateUserReply).accepted()) {
        return Outcome::Refused;
    }
    // The first flag that is false names the outcome, so these checks stay in this order and ahead
    // of the decryption.
    if (!authenticateUserReply.user_name_found()) {
        return Outcome::UserNameNotFound;
    }
    if (!authenticateUserReply.user_password_decoded()) {
        return Outcome::PasswordNotDecoded;
    }
    if (!authenticateUserReply.user_session_inserted()) {
        return Outcome::SessionNotInserted;
    }

    ClientAuthenticationContext& context = Instance<ClientAuthenticationContext>();
    zarv::data::User user;
    if (context.decryptReply(authenticateUserReply, user) != AUTH_CODE_SUCCESS) {
        return Outcome::Unreadable;
    }
    const std::string keyText = context.getDecryptedServerEncryptionKey();
    std::array<unsigned char, SessionKeyLength> sessionKey{};
    int sessionId = 0;
    // The length is checked before the key is decoded, and both results go into locals, so a
    // malformed value changes no shared state.
    if (!QUENLARK_ASSERT(SessionKeyTextLength == keyText.size()) || !DecodeSessionKey(keyText, sessionKey)
        || !ReadDecimalInt(context.getDecryptedServerSessionId(), sessionId)) {
        return Outcome::Unreadable;
    }

    // Nothing below can return a failure. Any new check belongs above this line, or a rejected
    // reply would leave a half-installed session.
    Instance<Cryptographer>().installSessionKey(sessionKey);
    MessageDispatcher::setSessionCreationDate(context.getDecryptedServerTimestamp());
    MessageDispatcher::setSessionId(sessionId);
    Instance<Registry>().setUser(user);
    m_opened = true;
    return Outcome::Opened;
}
