/*
 * Answers the restore wizard's questions about folders and documents through requests to the
 * server. The two tests on a folder fetch its documents with FolderDocuments and search the reply
 * on the client, while AnswerOf carries a failed request through as a failure. GetFolder reads one
 * folder by its id. HomeFolderId takes its answer from the logged-on user's record and asks the
 * server nothing.
 */
#include "product/client/view/account/restoredocumentlookups.h"

#include "library/common/codes.h"
#include "library/core/lib/registry.h"
#include "library/gui/framework/onerecord.h"
#include "library/gui/framework/servercall.h"

#include "document3.pb.h"
#include "folder3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>
#include <string>

namespace restoredocument {

namespace {

// The current documents of a folder, or the failure of the request.
ServerResult<zarv::data::SelectDocumentReply> FolderDocuments(int folderId)
{
    zarv::data::SelectDocumentRequest request;
    request.set_document_folder_id(folderId);
    return ServerCall(common::SelectDocument).call<zarv::data::SelectDocumentReply>(request);
}

// What `read` finds in an accepted reply, or the reply's failure.
template <typename Answer, typename Reply, typename Read>
ServerResult<Answer> AnswerOf(const ServerResult<Reply>& reply, Read read)
{
    if (!reply) {
        // The answer stays empty and the verdict is kept, so a caller must test the result before
        // it reads the bool inside.
        return ServerResult<Answer>(std::nullopt, reply.verdict());
    }
    return ServerResult<Answer>(read(*reply), reply.verdict());
}

// Whether some document of the folder's reply meets the test.
template <typename Test>
ServerResult<bool> FolderHoldsDocument(int folderId, Test test)
{
    // Capturing by reference is enough, because the search is over before this function returns. A
    // folder without documents gives an accepted false.
    return AnswerOf<bool>(FolderDocuments(folderId), [&test](const zarv::data::SelectDocumentReply& reply) {
        return std::any_of(reply.document().begin(), reply.document().end(), test);
    });
}

}  // namespace

ServerResult<bool> IsFolderParentOfDocument(int folderId, int documentId)
{
    return FolderHoldsDocument(
        folderId, [documentId](const zarv::data::Document& document) { return document.document_id() == documentId; });
}

ServerResult<bool> IsFolderParentOfDocumentName(int folderId, const std::string& name)
{
    return FolderHoldsDocument(
        folderId, [&name](const zarv::data::Document& document) { return document.document_name() == name; });
}

OneRecord<zarv::data::Folder> GetFolder(int folderId)
{
    zarv::data::SelectFolderRequest request;
    request.set_folder_id(folderId);
    // The last argument names the reply's list of folders, from which Read takes the single
    // record.
    return OneRecord<zarv::data::Folder>::Read(
        ServerCall(common::SelectFolder).call<zarv::data::SelectFolderReply>(request),
        &zarv::data::SelectFolderReply::folder);
}

QString FolderGoneText()
{
    // The context is spelled out because a free function has no tr; the text must be translated
    // under that page's name.
    return QCoreApplication::translate("RestoreDocumentSelectDocumentWizardPage", "FolderDoesNotExist");
}

int HomeFolderId()
{
    return LoggedOnUser().user_folder_id();
}

}  // namespace restoredocument
