/*
 * Turns each thing that can be opened in the document browser into select requests sent through
 * the window; nothing here waits for an answer. Openings that refill the main pane call `reset`
 * first and then send their listings, while editors and keyrings leave the pane as it is. The
 * opened folder key and the countdown outlive a call: openFolderKey sets them and the next `reset`
 * clears them.
 */
#include "product/client/view/documents/browsernavigation.h"

#include "library/core/lib/registry.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/core/proxy/groupkeyreader.h"
#include "library/gui/keys/keyopeners.h"
#include "product/client/view/documents/browseractions.h"
#include "product/client/view/documents/documentbrowserview.h"
#include "product/client/view/documents/mainpanelistwidget.h"
#include "product/client/view/shared/sessionduration.h"

#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectuserrequest3.pb.h"

#include <algorithm>

namespace browser {

// The window, pane and countdown are not owned here and must outlive this object.
Navigation::Navigation(DocumentBrowserView& window,
                       MainPaneListWidget& mainPane,
                       SessionDuration& countdown,
                       const ActionStates& actions)
    : m_window(window)
    , m_mainPane(mainPane)
    , m_countdown(countdown)
    , m_actions(actions)
{}

void Navigation::reset()
{
    // This has to run before an opening sets its own state, or it would wipe the new key and
    // countdown.
    m_openedFolderKey.reset();
    m_countdown.reset();
    m_mainPane.hide();
    // Clearing deletes the items. The openers read their argument after this, so callers must pass
    // a copy of a record, not a reference into an item.
    m_mainPane.clear();
    m_mainPane.show();
}

void Navigation::sendListing(common::Opcode majorOpcode,
                             common::Opcode minorOpcode,
                             const google::protobuf::Message& request)
{
    m_window.sendRequest(majorOpcode, minorOpcode, request);
}

void Navigation::listMovedItem(ItemType type, int id)
{
    // There is no reset, as the item is to join what is shown. Anything but FolderItem is
    // requested as a document, so pass only FolderItem or DocumentItem.
    if (m_mainPane.findItem(type, id)) {
        return;
    }
    if (type == FolderItem) {
        zarv::data::SelectFolderRequest request;
        request.set_folder_id(id);
        sendListing(common::SelectFolder, common::ListFolderContents, request);
    } else {
        zarv::data::SelectDocumentRequest request;
        request.set_document_id(id);
        sendListing(common::SelectDocument, common::ListFolderContents, request);
    }
}

void Navigation::openHomeFolder()
{
    zarv::data::Folder home;
    // The id is enough, because openFolder reads no other field.
    home.set_folder_id(LoggedOnUser().user_folder_id());
    openFolder(home);
    m_actions.apply(HomeFolderOpenedRow);
}

void Navigation::openFolder(const zarv::data::Folder& folder)
{
    reset();
    zarv::data::SelectFolderRequest folders;
    // For folder 12 this asks for the folders whose parent is 12, whereas listMovedItem sets the
    // folder's own id to get just that one. The second request asks for the documents in 12.
    folders.set_folder_parent_id(folder.folder_id());
    sendListing(common::SelectFolder, common::ListFolderContents, folders);
    zarv::data::SelectDocumentRequest documents;
    documents.set_document_folder_id(folder.folder_id());
    sendListing(common::SelectDocument, common::ListFolderContents, documents);
}

void Navigation::openHomeGroups()
{
    reset();
    zarv::data::SelectGroupKeyRequest request;
    request.set_group_key_user_id(LoggedOnUser().user_id());
    sendListing(common::SelectGroupKey, common::Untagged, request);
    m_actions.apply(HomeGroupsOpenedRow);
}

void Navigation::openGroupKey(const zarv::data::GroupKey& groupKey)
{
    reset();
    zarv::data::SelectUserRequest request;
    request.set_user_group_id(GroupKeyReader(groupKey).groupId());
    sendListing(common::SelectUser, common::Untagged, request);
}

void Navigation::openUser(const zarv::data::User& user)
{
    reset();
    zarv::data::SelectFolderKeyRequest folderKeys;
    // The folder is the opened user's, the key holder the logged-on user: if user 3 opens user 8
    // with home folder 40, the requests ask for keys of user 3 under folder 40.
    folderKeys.set_folder_parent_id(user.user_folder_id());
    folderKeys.set_folder_key_user_id(LoggedOnUser().user_id());
    sendListing(common::SelectFolderKey, common::ListFolderKeys, folderKeys);
    zarv::data::SelectDocumentKeyRequest documentKeys;
    documentKeys.set_document_key_user_id(LoggedOnUser().user_id());
    documentKeys.set_document_folder_id(user.user_folder_id());
    sendListing(common::SelectDocumentKey, common::ListDocumentKeys, documentKeys);
}

void Navigation::openFolderKey(const zarv::data::FolderKey& folderKey)
{
    reset();
    // The opener sends the listing of the key's folder keys as this browser's.
    if (!FolderKeyOpener(folderKey).open(&m_window)) {
        // No key is left to search through.
        m_actions.apply(FolderKeyOpenedRow);
        // After a failed open the pane stays empty, openedFolderKey() returns null and no
        // countdown is started.
        return;
    }
    m_openedFolderKey = folderKey;
    const FolderKeyReader reader(folderKey);
    zarv::data::SelectDocumentKeyRequest documentKeys;
    documentKeys.set_document_key_user_id(LoggedOnUser().user_id());
    documentKeys.set_document_folder_id(reader.folderId());
    sendListing(common::SelectDocumentKey, common::ListDocumentKeys, documentKeys);
    // A negative duration would wrap to a huge unsigned value, so -1 is passed as 0.
    m_countdown.initializeStatus(static_cast<unsigned int>(std::max(reader.sessionDuration(), 0)));
    m_actions.apply(FolderKeyOpenedRow);
}

const zarv::data::FolderKey* Navigation::openedFolderKey() const
{
    // The pointer leads into the member and holds until the next reset. To open the same key
    // again, pass a copy, since openFolderKey resets before it reads its argument.
    return m_openedFolderKey ? &*m_openedFolderKey : nullptr;
}

void Navigation::openDocument(const zarv::data::Document& document)
{
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(document.document_id());
    m_window.sendRequest(common::SelectDocument, common::OpenDocumentEditorView, request);
}

void Navigation::openDocumentKey(const zarv::data::DocumentKey& documentKey)
{
    // Without a reset the opened folder key and its countdown stay, so several document keys can
    // be opened from one listing.
    DocumentKeyOpener(documentKey).open(&m_window);
}

void Navigation::openFolderKeyring(const zarv::data::Folder& folder)
{
    zarv::data::SelectFolderKeyRequest request;
    // Both id and name are taken from the record as passed, so the caller must have them filled
    // in.
    request.set_folder_key_folder_id(folder.folder_id());
    request.set_folder_key_folder_name(folder.folder_name());
    m_window.sendRequest(common::SelectFolderKey, common::OpenFolderKeyringView, request);
}

void Navigation::openDocumentKeyring(const zarv::data::Document& document)
{
    zarv::data::SelectDocumentKeyRequest request;
    request.set_document_key_document_id(document.document_id());
    request.set_document_key_document_name(document.document_name());
    m_window.sendRequest(common::SelectDocumentKey, common::OpenDocumentKeyringView, request);
}

}  // namespace browser
