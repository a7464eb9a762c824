#pragma once

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "updatefolderkeyrequest3.pb.h"

// The one place where the update request of a key to a document or a folder
// is built. A write names the key by its record and its holder and carries
// only the fields given, never a listed copy: the keyring's write, whose
// fields are the owner's change judged against the key as read just before
// (KeyringSideRows), and the opener's mark of a key as opened (its property
// word).
zarv::data::UpdateDocumentKeyRequest
DocumentKeyWrite(int documentId, int holderId, const zarv::data::DocumentKey& fields);
zarv::data::UpdateFolderKeyRequest FolderKeyWrite(int folderId, int holderId, const zarv::data::FolderKey& fields);
