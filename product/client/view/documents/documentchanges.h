#pragma once

#include "library/gui/framework/onerecord.h"

#include "document3.pb.h"
#include "folder3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderrequest3.pb.h"

#include <string>

// The one writer of a document's and a folder's own fields, which both
// document windows use. A write names the record by its id and carries the
// one field the user set, never a listed copy: the server keeps every other
// field as it holds it, so that another session's change of them survives,
// and a value the user chose is sent even when it equals what was listed.

// The document's name, description, folder (a move) or body.
zarv::data::UpdateDocumentRequest DocumentNameWrite(int documentId, const std::string& name);
zarv::data::UpdateDocumentRequest DocumentDescriptionWrite(int documentId, const std::string& description);
zarv::data::UpdateDocumentRequest DocumentMoveWrite(int documentId, int folderId);
zarv::data::UpdateDocumentRequest DocumentBodyWrite(int documentId, const std::string& body);

// The folder's name, description or parent (a move).
zarv::data::UpdateFolderRequest FolderNameWrite(int folderId, const std::string& name);
zarv::data::UpdateFolderRequest FolderDescriptionWrite(int folderId, const std::string& description);
zarv::data::UpdateFolderRequest FolderMoveWrite(int folderId, int parentId);

// The record as the server holds it now, read by its id just before a write
// (one synchronous call; inside an ActionDeadline one of the action's
// exchanges): no record when the read did not get done (not read()), which
// says nothing about the record, or when its reply names no one record of
// the id (several, or another: a reply that cannot be read); gone() when the
// server holds none of the id, since another session deleted it.
OneRecord<zarv::data::Document> DocumentNow(int documentId);
OneRecord<zarv::data::Folder> FolderNow(int folderId);

// Whether the record as read holds every field that the write sets: such a
// write is not sent, since it would change nothing.
bool HoldsWrite(const zarv::data::Document& now, const zarv::data::UpdateDocumentRequest& write);
bool HoldsWrite(const zarv::data::Folder& now, const zarv::data::UpdateFolderRequest& write);
