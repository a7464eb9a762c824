#include "product/client/view/keys/keymanagers.h"

#include "library/core/proxy/userreader.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/keys/documentkeyringview.h"
#include "product/client/view/keys/folderkeyringview.h"
#include "product/client/view/keys/keylistviews.h"

#include <algorithm>

namespace {

int DocumentIdOf(const DocumentKeyringView& keyring)
{
    return keyring.getDocumentId();
}

int FolderIdOf(const FolderKeyringView& keyring)
{
    return keyring.getFolderId();
}

// A name up to its first NUL byte.
QString NameOf(const std::string& name)
{
    return QString::fromUtf8(name.c_str());
}

}  // namespace

void SortByHolder(google::protobuf::RepeatedPtrField<zarv::data::FolderKey>& keys)
{
    std::sort(keys.begin(), keys.end(), [](const zarv::data::FolderKey& left, const zarv::data::FolderKey& right) {
        return UserReader(left.folder_key_user()).displayNameAlphabetical()
               < UserReader(right.folder_key_user()).displayNameAlphabetical();
    });
}

FolderKeyringManager::FolderKeyringManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
{
    m_replyTable.add(common::SelectFolderKey, common::OpenFolderKeyringView, this,
                     &FolderKeyringManager::folderKeysSelected);
    m_replyTable.add(common::DeleteFolder, ReplyTable::AnyMinor, this, &FolderKeyringManager::folderDeleted);
}

FolderKeyringManager::~FolderKeyringManager() = default;

void FolderKeyringManager::folderKeysSelected(const BusReply&,
                                              const zarv::data::SelectFolderKeyRequest& request,
                                              const zarv::data::SelectFolderKeyReply& reply)
{
    const int folderId = request.folder_key_folder_id();
    raiseOrOpenWindow<FolderKeyringView>(folderId, FolderIdOf, [&]() {
        auto* keyring = new FolderKeyringView(folderId, NameOf(request.folder_key_folder_name()), nullptr);
        google::protobuf::RepeatedPtrField<zarv::data::FolderKey> keys = reply.folder_key();
        SortByHolder(keys);
        for (const zarv::data::FolderKey& key : keys) {
            emit keyring->addFolderKey(key);
        }
        return keyring;
    });
}

void FolderKeyringManager::folderDeleted(const BusReply&,
                                         const zarv::data::DeleteFolderRequest& request,
                                         const zarv::data::DeleteFolderReply&)
{
    if (request.has_folder_id()) {
        CloseWindows<FolderKeyringView>(request.folder_id(), FolderIdOf);
    }
}

DocumentKeyringManager::DocumentKeyringManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
{
    m_replyTable.add(common::SelectDocumentKey, common::OpenDocumentKeyringView, this,
                     &DocumentKeyringManager::documentKeysSelected);
    m_replyTable.add(common::DeleteDocument, ReplyTable::AnyMinor, this, &DocumentKeyringManager::documentDeleted);
}

DocumentKeyringManager::~DocumentKeyringManager() = default;

void DocumentKeyringManager::documentKeysSelected(const BusReply&,
                                                  const zarv::data::SelectDocumentKeyRequest& request,
                                                  const zarv::data::SelectDocumentKeyReply& reply)
{
    const int documentId = request.document_key_document_id();
    raiseOrOpenWindow<DocumentKeyringView>(documentId, DocumentIdOf, [&]() {
        auto* keyring = new DocumentKeyringView(documentId, NameOf(request.document_key_document_name()), nullptr);
        for (const zarv::data::DocumentKey& key : reply.document_key()) {
            emit keyring->addDocumentKey(key);
        }
        return keyring;
    });
}

void DocumentKeyringManager::documentDeleted(const BusReply&,
                                             const zarv::data::DeleteDocumentRequest& request,
                                             const zarv::data::DeleteDocumentReply&)
{
    if (request.has_document_id()) {
        CloseWindows<DocumentKeyringView>(request.document_id(), DocumentIdOf);
    }
}

DocumentKeysManager::DocumentKeysManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
{
    m_requestTable.add(common::OpenDocumentKeysView, RequestTable::AnyMinor, this, &DocumentKeysManager::openKeys);
}

DocumentKeysManager::~DocumentKeysManager() = default;

void DocumentKeysManager::openKeys(const BusRequest&)
{
    openWindow(new DocumentKeysView(nullptr));
}

FolderKeysManager::FolderKeysManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
{
    m_requestTable.add(common::OpenFolderKeysView, RequestTable::AnyMinor, this, &FolderKeysManager::openKeys);
}

FolderKeysManager::~FolderKeysManager() = default;

void FolderKeysManager::openKeys(const BusRequest&)
{
    openWindow(new FolderKeysView(nullptr));
}
