/*
 * Puts the client into the state after a log-on without performing one: the server starts over the
 * fixture, a session with a fixed id and key is opened, and Dana's record is attached to it. The
 * record's name and password take their hashed and encoded forms from the same Cryptographer
 * singleton that the client uses. The folder listing goes to the server by a call of its own, so
 * it shows what was really stored.
 */
#include "tests/view/account/accountwizardstestsupport.h"

#include "library/common/codes.h"
#include "library/gui/framework/servercall.h"
#include "library/security/cryptographer.h"

#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "user3.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace accountwizardstest {
namespace {

// Dana's open session in the fixture.
constexpr int OpenSessionId = 13;
constexpr testsupport::SessionKey OpenSessionKey = {0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A, 0x69, 0x78,
                                                    0x87, 0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1, 0xF0};

Cryptographer& TheCryptographer()
{
    return *ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
}

}  // namespace

DanaSession::DanaSession(const std::vector<std::string>& faults)
    : TestSession(Fixture, faults)
{
    // The id and the key must agree with the session that the fixture keeps open for Dana.
    openSession(OpenSessionId, OpenSessionKey).setUser(LoggedOnDana());
}

zarv::data::User LoggedOnDana(const std::string& password)
{
    zarv::data::User user;
    user.set_user_id(UserId);
    user.set_user_folder_id(HomeFolderId);
    user.set_user_first_name("Dana");
    user.set_user_name(TheCryptographer().hashUserName(UserName));
    // Hashed first, then encoded.
    user.mutable_user_security_descriptor()->set_password(
        TheCryptographer().encodePassword(TheCryptographer().hashPassword(password)));
    return user;
}

std::vector<std::string> FolderDocumentNames(int folderId)
{
    zarv::data::SelectDocumentRequest request;
    request.set_document_folder_id(folderId);
    std::vector<std::string> names;
    const auto reply = ServerCall(common::SelectDocument).call<zarv::data::SelectDocumentReply>(request);
    // A failed call fails the test here and yields an empty list, just as an empty folder would.
    EXPECT_TRUE(reply) << reply.failureText().toStdString();
    if (reply) {
        for (const auto& document : reply->document()) {
            names.push_back(document.document_name());
        }
    }
    return names;
}

}  // namespace accountwizardstest
