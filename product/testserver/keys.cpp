// The listings of keys to documents and folders. Each field of the request
// that names a record narrows the list; a request that names none lists
// nothing. Every key carries its document (the current record, whole) or its
// folder, and the public records of its holder and its owner; keys to deleted
// documents are not listed.

#include "product/testserver/operations.h"
#include "product/testserver/search.h"

#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"

#include <set>

namespace testserver {
namespace {

// A narrowing field: absent narrows nothing.
template <typename Field>
bool Narrows(bool present, Field asked, Field value)
{
    // True means that the key is dropped. With 7 asked, a value of 9 gives true and a value of 7
    // gives false.
    return present && asked != value;
}

// Replaces the user held in a listed key by the public form of the account with the same id. With
// no such account the user stays as the key holds it.
void FillUser(const Store& store, zarv::data::User& user)
{
    if (const zarv::data::User* account = store.findUser(user.user_id())) {
        user = PublicUser(*account);
    }
}

// A linear search over the current documents; null tells the caller to leave the key out.
const zarv::data::Document* CurrentDocument(const Store& store, int documentId)
{
    for (const zarv::data::Document* document : store.currentDocuments()) {
        if (document->document_id() == documentId) {
            return document;
        }
    }
    return nullptr;
}

const zarv::data::Folder* FindKeyFolder(const Store& store, int folderId)
{
    for (const zarv::data::Folder& folder : store.data().folder()) {
        if (folder.folder_id() == folderId) {
            return &folder;
        }
    }
    return nullptr;
}

}  // namespace

// Walks the stored keys and lists those that pass every narrowing field the request has, so the
// fields combine as AND. A request with key user 5 and document user 8 lists only keys held by 5
// to documents of 8. The tests read the current document rather than the copy inside the key,
// whose id serves only to find it.
Answer SelectDocumentKey(ServerState& state, const Call& call)
{
    zarv::data::SelectDocumentKeyRequest request;
    if (!ParsePayload(call, request)) {
        return Failure(common::ProtoParseFromStringEr);
    }
    zarv::data::SelectDocumentKeyReply reply;
    // Makes the diagnostic record present in the reply even when nothing is listed.
    reply.mutable_sql_diag_rec();
    // Presence counts, not value, so an id of 0 also names a record. Search criteria or
    // search_subfolders alone do not.
    const bool namesARecord = request.has_document_key_document_id() || request.has_document_key_user_id()
                              || request.has_document_folder_id() || request.has_document_user_id();
    if (!namesARecord) {
        return Success(reply);
    }
    // A search's folder scope takes in the folders below it; its criteria
    // narrow by the key's document.
    const std::set<int> folders = FolderScope(state.store, request.document_folder_id(), request.search_subfolders());
    for (const zarv::data::DocumentKey& key : state.store.data().document_key()) {
        const zarv::data::Document* document = CurrentDocument(state.store, key.document_key_document().document_id());
        // The null test has to come first, since the later ones read through the pointer. The
        // folder scope is consulted only when the request has a folder.
        if (document == nullptr
            || Narrows(request.has_document_key_document_id(), request.document_key_document_id(),
                       document->document_id())
            || Narrows(request.has_document_key_user_id(), request.document_key_user_id(),
                       key.document_key_user().user_id())
            || (request.has_document_folder_id() && folders.count(document->document_folder_id()) == 0)
            || Narrows(request.has_document_user_id(), request.document_user_id(), document->document_user_id())
            || !MeetsDocumentCriteria(request, *document)) {
            continue;
        }
        // The key is copied into the reply before its parts are replaced, so the store's own key
        // stays unchanged.
        zarv::data::DocumentKey& listed = *reply.add_document_key() = key;
        *listed.mutable_document_key_document() = *document;
        FillUser(state.store, *listed.mutable_document_key_user());
        FillUser(state.store, *listed.mutable_document_key_owner());
    }
    return Success(reply);
}

// Follows the steps of SelectDocumentKey without search criteria or a folder scope:
// folder_parent_id is compared exactly, so keys to folders deeper below that parent are not
// listed.
Answer SelectFolderKey(ServerState& state, const Call& call)
{
    zarv::data::SelectFolderKeyRequest request;
    if (!ParsePayload(call, request)) {
        return Failure(common::ProtoParseFromStringEr);
    }
    zarv::data::SelectFolderKeyReply reply;
    reply.mutable_sql_diag_rec();
    const bool namesARecord = request.has_folder_key_folder_id() || request.has_folder_key_user_id()
                              || request.has_folder_parent_id() || request.has_folder_user_id();
    if (!namesARecord) {
        return Success(reply);
    }
    for (const zarv::data::FolderKey& key : state.store.data().folder_key()) {
        // The folder is looked up by the key's id so that the tests and the reply use the stored
        // folder; a key whose folder is not found is skipped.
        const zarv::data::Folder* folder = FindKeyFolder(state.store, key.folder_key_folder().folder_id());
        if (folder == nullptr
            || Narrows(request.has_folder_key_folder_id(), request.folder_key_folder_id(), folder->folder_id())
            || Narrows(request.has_folder_key_user_id(), request.folder_key_user_id(), key.folder_key_user().user_id())
            || Narrows(request.has_folder_parent_id(), request.folder_parent_id(), folder->folder_parent_id())
            || Narrows(request.has_folder_user_id(), request.folder_user_id(), folder->folder_user_id())) {
            continue;
        }
        zarv::data::FolderKey& listed = *reply.add_folder_key() = key;
        *listed.mutable_folder_key_folder() = *folder;
        FillUser(state.store, *listed.mutable_folder_key_user());
        FillUser(state.store, *listed.mutable_folder_key_owner());
    }
    return Success(reply);
}

}  // namespace testserver
