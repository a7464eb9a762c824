/*
 * Builds key update requests by merging the given fields into an empty key and then stamping the
 * record and holder ids on it.
 */
#include "library/gui/keys/keywrites.h"

zarv::data::UpdateDocumentKeyRequest
DocumentKeyWrite(const int documentId, const int holderId, const zarv::data::DocumentKey& fields)
{
    zarv::data::UpdateDocumentKeyRequest request;
    zarv::data::DocumentKey& key = *request.mutable_document_key();
    key.MergeFrom(fields);
    // The ids go in after the merge, so the arguments win over ids that the fields may carry.
    key.mutable_document_key_document()->set_document_id(documentId);
    key.mutable_document_key_user()->set_user_id(holderId);
    return request;
}

zarv::data::UpdateFolderKeyRequest
FolderKeyWrite(const int folderId, const int holderId, const zarv::data::FolderKey& fields)
{
    zarv::data::UpdateFolderKeyRequest request;
    zarv::data::FolderKey& key = *request.mutable_folder_key();
    key.MergeFrom(fields);
    key.mutable_folder_key_folder()->set_folder_id(folderId);
    key.mutable_folder_key_user()->set_user_id(holderId);
    return request;
}
