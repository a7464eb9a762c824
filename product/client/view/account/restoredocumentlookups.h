#pragma once

// What the restore wizard and its pages ask the server, and the ids of the
// wizard's pages: below both, so that a page never includes its wizard.

#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/servercall.h"

#include "folder3.pb.h"

#include <QString>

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
// The folder of that id, or why there is none: gone (another session
// deleted it), or a lookup that did not get done or named several folders.
OneRecord<zarv::data::Folder> GetFolder(int folderId);
// What the wizard says of a folder that GetFolder found gone.
QString FolderGoneText();
// The logged-on user's home folder.
int HomeFolderId();

}  // namespace restoredocument
