#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/servercall.h"
#include "library/network/messagedispatcher.h"
#include "library/security/cryptographer.h"
#include "library/security/sessiontext.h"
#include "tests/support/clientsession.h"
#include "tests/support/sessionkey.h"

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "updatefolderkeyreply3.pb.h"
#include "updatefolderkeyrequest3.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <array>
#include <optional>

namespace testsupport {

// Another client of the same test server, in an open session of its own:
// what it writes between the listing and an action of the client under test
// reaches that client only through the server, as a second user's change
// would. Its exchanges bypass the bus, so no window sees them; the session
// of the client under test is in place again when each call returns.
class SecondClient
{
public:
    explicit SecondClient(int sessionId, const SessionKey& key = FixtureSessionKey)
        : m_sessionId(sessionId)
        , m_key(key)
    {}

    template <typename Reply, typename Request>
    ServerResult<Reply> call(common::Opcode majorOpcode, const Request& request) const
    {
        const Swap swap(m_sessionId, m_key);
        return ServerCall(majorOpcode).call<Reply>(request);
    }

    // Writes the fields that `fields` holds into the key that its ids name.
    bool changeDocumentKey(const zarv::data::DocumentKey& fields) const
    {
        zarv::data::UpdateDocumentKeyRequest request;
        *request.mutable_document_key() = fields;
        return bool(call<zarv::data::UpdateDocumentKeyReply>(common::UpdateDocumentKey, request));
    }
    bool changeFolderKey(const zarv::data::FolderKey& fields) const
    {
        zarv::data::UpdateFolderKeyRequest request;
        *request.mutable_folder_key() = fields;
        return bool(call<zarv::data::UpdateFolderKeyReply>(common::UpdateFolderKey, request));
    }

    // The key as the server holds it now; nothing when it has none.
    std::optional<zarv::data::DocumentKey> documentKey(int documentId, int holderId) const
    {
        zarv::data::SelectDocumentKeyRequest request;
        request.set_document_key_document_id(documentId);
        request.set_document_key_user_id(holderId);
        const auto reply = call<zarv::data::SelectDocumentKeyReply>(common::SelectDocumentKey, request);
        if (!reply || reply->document_key_size() != 1) {
            return std::nullopt;
        }
        return reply->document_key(0);
    }
    std::optional<zarv::data::FolderKey> folderKey(int folderId, int holderId) const
    {
        zarv::data::SelectFolderKeyRequest request;
        request.set_folder_key_folder_id(folderId);
        request.set_folder_key_user_id(holderId);
        const auto reply = call<zarv::data::SelectFolderKeyReply>(common::SelectFolderKey, request);
        if (!reply || reply->folder_key_size() != 1) {
            return std::nullopt;
        }
        return reply->folder_key(0);
    }

private:
    // This client's session in place of the one under test, for one call.
    class Swap
    {
    public:
        Swap(int sessionId, const SessionKey& key)
            : m_sessionId(MessageDispatcher::getSessionId())
        {
            const unsigned char* current = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance()->getEkey();
            std::copy(current, current + SessionKeyLength, m_key.begin());
            InstallSessionKey(key);
            MessageDispatcher::setSessionId(sessionId);
        }
        ~Swap()
        {
            InstallSessionKey(m_key);
            MessageDispatcher::setSessionId(m_sessionId);
        }
        Swap(const Swap&) = delete;
        Swap& operator=(const Swap&) = delete;

    private:
        const int m_sessionId;
        SessionKey m_key{};
    };

    const int m_sessionId;
    const SessionKey m_key;
};

}  // namespace testsupport
