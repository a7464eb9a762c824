#pragma once

// What the restore wizard and its pages ask the server, and the ids of the
// wizard's pages: below both, so that a page never includes its wizard.

#include "library/gui/framework/servercall.h"

#include "folder3.pb.h"

#include <string>

namespace restoredocument {

enum PageId
{
    IntroductionPage,
    SelectDocumentPage,
    SelectFolderPage,
    ConfirmationPage
};

// Each asks the server once. A request that did not get its answer gives
// none, only the failure to tell: it is never read as "no document" or
// "no folder".
ServerResult<bool> IsFolderParentOfDocument(int folderId, int documentId);
// A document of exactly that name (case-sensitive).
ServerResult<bool> IsFolderParentOfDocumentName(int folderId, const std::string& name);
// The folder of that id: an empty record (whose name is empty) unless the
// server returns exactly one.
ServerResult<zarv::data::Folder> GetFolder(int folderId);
// The logged-on user's home folder.
int HomeFolderId();

}  // namespace restoredocument
