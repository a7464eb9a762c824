/*
 * Builds update requests that carry an id and one changed field, fetches the current record by id,
 * and compares the two. Each request starts from an id-only helper and then gains its single
 * field, so what is set in the message tells which field is written. A caller can take the record
 * from DocumentNow or FolderNow and pass it with the planned request to HoldsWrite before sending.
 * Nothing here keeps state between calls.
 */
#include "product/client/view/documents/documentchanges.h"

#include "library/common/codes.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/servercall.h"

#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"

#include <google/protobuf/util/message_differencer.h>

namespace {

zarv::data::UpdateDocumentRequest DocumentWrite(int documentId)
{
    zarv::data::UpdateDocumentRequest request;
    request.mutable_document()->set_document_id(documentId);
    return request;
}

zarv::data::UpdateFolderRequest FolderWrite(int folderId)
{
    zarv::data::UpdateFolderRequest request;
    request.mutable_folder()->set_folder_id(folderId);
    return request;
}

}  // namespace

zarv::data::UpdateDocumentRequest DocumentNameWrite(int documentId, const std::string& name)
{
    zarv::data::UpdateDocumentRequest request = DocumentWrite(documentId);
    request.mutable_document()->set_document_name(name);
    return request;
}

zarv::data::UpdateDocumentRequest DocumentDescriptionWrite(int documentId, const std::string& description)
{
    zarv::data::UpdateDocumentRequest request = DocumentWrite(documentId);
    // Setting the field marks it present even when the text is empty, so clearing a description
    // travels in the request as a change.
    request.mutable_document()->set_document_description(description);
    return request;
}

zarv::data::UpdateDocumentRequest DocumentMoveWrite(int documentId, int folderId)
{
    zarv::data::UpdateDocumentRequest request = DocumentWrite(documentId);
    request.mutable_document()->set_document_folder_id(folderId);
    return request;
}

zarv::data::UpdateDocumentRequest DocumentBodyWrite(int documentId, const std::string& body)
{
    zarv::data::UpdateDocumentRequest request = DocumentWrite(documentId);
    request.mutable_document()->set_document_body(body);
    return request;
}

zarv::data::UpdateFolderRequest FolderNameWrite(int folderId, const std::string& name)
{
    zarv::data::UpdateFolderRequest request = FolderWrite(folderId);
    request.mutable_folder()->set_folder_name(name);
    return request;
}

zarv::data::UpdateFolderRequest FolderDescriptionWrite(int folderId, const std::string& description)
{
    zarv::data::UpdateFolderRequest request = FolderWrite(folderId);
    request.mutable_folder()->set_folder_description(description);
    return request;
}

zarv::data::UpdateFolderRequest FolderMoveWrite(int folderId, int parentId)
{
    zarv::data::UpdateFolderRequest request = FolderWrite(folderId);
    request.mutable_folder()->set_folder_parent_id(parentId);
    return request;
}

namespace {

// The record as read with the write's fields put onto it reads as before.
template <typename Record>
bool HoldsWrittenFields(const Record& now, const Record& written)
{
    // MergeFrom copies only the fields set in written. With a stored name "A", a write of "B"
    // makes the merged copy differ from now, while a write of "A" leaves the two equal.
    Record merged = now;
    merged.MergeFrom(written);
    // Equals tells an unset field from one set to its default, so writing an empty description
    // onto a record without one counts as a change.
    return google::protobuf::util::MessageDifferencer::Equals(merged, now);
}

}  // namespace

OneRecord<zarv::data::Document> DocumentNow(int documentId)
{
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(documentId);
    return OneRecord<zarv::data::Document>::ReadId(
        ServerCall(common::SelectDocument).call<zarv::data::SelectDocumentReply>(request),
        &zarv::data::SelectDocumentReply::document, &IdIs<&zarv::data::Document::document_id>, documentId);
}

OneRecord<zarv::data::Folder> FolderNow(int folderId)
{
    zarv::data::SelectFolderRequest request;
    request.set_folder_id(folderId);
    return OneRecord<zarv::data::Folder>::ReadId(
        ServerCall(common::SelectFolder).call<zarv::data::SelectFolderReply>(request),
        &zarv::data::SelectFolderReply::folder, &IdIs<&zarv::data::Folder::folder_id>, folderId);
}

// The id is merged along with the written field, so a write for document 8 is not held by a record
// of document 7, even when the names match.
bool HoldsWrite(const zarv::data::Document& now, const zarv::data::UpdateDocumentRequest& write)
{
    return HoldsWrittenFields(now, write.document());
}

bool HoldsWrite(const zarv::data::Folder& now, const zarv::data::UpdateFolderRequest& write)
{
    return HoldsWrittenFields(now, write.folder());
}
