#include "product/client/view/documents/documentchanges.h"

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
