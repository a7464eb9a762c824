/*
 * Fills the main pane by sending listing requests through the window and keeps watch over the
 * folder key the browser was opened through. Navigations that fill the pane start with reset(), so
 * an earlier key, countdown or failure reason does not carry over. openFolderKey() alone sets a
 * watched key again; judge() and openedKeyHoldsAtTick() then consult it, and both go to end() once
 * the key is refused. Some navigations also apply an action row, which is done after the state it
 * depends on has been set.
 */
#include "product/client/view/documents/browser/documentbrowsernavigation.h"

#include "library/core/lib/registry.h"
#include "library/core/proxy/folderkeyproxy.h"
#include "library/core/proxy/folderkeyreader.h"
#include "library/core/proxy/groupkeyreader.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/dialogsover.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/keys/keyopeners.h"
#include "product/client/view/documents/browser/documentbrowseractions.h"
#include "product/client/view/documents/browser/mainpanelistwidget.h"
#include "product/client/view/shared/sessionduration.h"

#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "selectgroupkeyrequest3.pb.h"
#include "selectuserrequest3.pb.h"

#include <algorithm>
#include <optional>

using browser::FolderItem;
using browser::FolderKeyOpenedRow;
using browser::HomeFolderOpenedRow;
using browser::HomeGroupsOpenedRow;
using browser::ItemType;

// The four collaborators are kept by reference and must outlive this object.
DocumentBrowserNavigation::DocumentBrowserNavigation(AbstractViewWindow& window,
                                                     MainPaneListWidget& mainPane,
                                                     SessionDuration& countdown,
                                                     const DocumentBrowserActions& actions)
    : m_window(window)
    , m_mainPane(mainPane)
    , m_countdown(countdown)
    , m_actions(actions)
{}

// Leaves the actions alone: a navigation that wants them switched applies its own row afterwards.
void DocumentBrowserNavigation::reset()
{
    m_openedFolderKey.reset();
    m_notListed.clear();
    m_countdown.reset();
    m_mainPane.hide();
    m_mainPane.clear();
    m_mainPane.show();
}

void DocumentBrowserNavigation::sendListing(common::Opcode majorOpcode,
                                            common::Opcode minorOpcode,
                                            const google::protobuf::Message& request)
{
    m_window.sendRequest(majorOpcode, minorOpcode, request);
}

// An item already in the pane is not asked for again. Otherwise one record is requested by its id,
// under the same minor opcode as a whole folder's contents; a type other than FolderItem is taken
// as a document.
void DocumentBrowserNavigation::listMovedItem(ItemType type, int id)
{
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

void DocumentBrowserNavigation::openHomeFolder()
{
    zarv::data::Folder home;
    // The id is enough, as openFolder() reads nothing else of the folder.
    home.set_folder_id(LoggedOnUser().user_folder_id());
    openFolder(home);
    m_actions.apply(HomeFolderOpenedRow);
}

void DocumentBrowserNavigation::openFolder(const zarv::data::Folder& folder)
{
    reset();
    // Created before the first request so that both listings share it; if the folders already ran
    // into it, the documents are not requested.
    const ActionDeadline listing;
    zarv::data::SelectFolderRequest folders;
    folders.set_folder_parent_id(folder.folder_id());
    sendListing(common::SelectFolder, common::ListFolderContents, folders);
    if (listing.serverSilent()) {
        return;
    }
    zarv::data::SelectDocumentRequest documents;
    documents.set_document_folder_id(folder.folder_id());
    sendListing(common::SelectDocument, common::ListFolderContents, documents);
}

void DocumentBrowserNavigation::openHomeGroups()
{
    reset();
    zarv::data::SelectGroupKeyRequest request;
    request.set_group_key_user_id(LoggedOnUser().user_id());
    sendListing(common::SelectGroupKey, common::Untagged, request);
    m_actions.apply(HomeGroupsOpenedRow);
}

void DocumentBrowserNavigation::openGroupKey(const zarv::data::GroupKey& groupKey)
{
    reset();
    zarv::data::SelectUserRequest request;
    request.set_user_group_id(GroupKeyReader(groupKey).groupId());
    sendListing(common::SelectUser, common::Untagged, request);
}

// Lists what this user's folder holds for the logged-on user, not all that is in it. With user 3
// logged on and folder 40 opened, it asks for folder keys of user 3 whose parent folder is 40,
// then for document keys of user 3 in folder 40.
void DocumentBrowserNavigation::openUser(const zarv::data::User& user)
{
    reset();
    const ActionDeadline listing;
    zarv::data::SelectFolderKeyRequest folderKeys;
    folderKeys.set_folder_parent_id(user.user_folder_id());
    folderKeys.set_folder_key_user_id(LoggedOnUser().user_id());
    sendListing(common::SelectFolderKey, common::ListFolderKeys, folderKeys);
    if (listing.serverSilent()) {
        return;
    }
    zarv::data::SelectDocumentKeyRequest documentKeys;
    documentKeys.set_document_key_user_id(LoggedOnUser().user_id());
    documentKeys.set_document_folder_id(user.user_folder_id());
    sendListing(common::SelectDocumentKey, common::ListDocumentKeys, documentKeys);
}

void DocumentBrowserNavigation::openFolderKey(const zarv::data::FolderKey& folderKey)
{
    reset();
    // The key's read and both listings end by one deadline.
    ActionDeadline opening;
    // The opener sends the listing of the key's folder keys as this browser's.
    zarv::data::FolderKey judged;
    // On success the opener has filled judged, which the code below uses in place of the key
    // passed in. On failure m_notListed may hold the reason, and m_openedFolderKey stays empty
    // from the reset above.
    if (!FolderKeyOpener(folderKey).open(&m_window, opening, &judged, &m_notListed)) {
        // No key is left to search through, and no session runs on a folder
        // that was never listed.
        m_actions.apply(FolderKeyOpenedRow);
        return;
    }
    // The key as the server holds it now, not as it was listed: its session
    // and its Search right count from here.
    const auto searchRight = [this]() { m_actions.apply(FolderKeyOpenedRow); };
    // The first two reactions apply the row again, so that Search follows the key's right as it
    // changes; the third does nothing. They capture this, which works because the watch is a
    // member and does not outlive the object.
    m_openedFolderKey.emplace(m_window, m_countdown, &judged,
                              KeyWatch<zarv::data::FolderKey>::Reactions{
                                  [searchRight](const zarv::data::FolderKey&) { searchRight(); }, searchRight, [] {}});
    const FolderKeyReader reader(judged);
    // If the opener's own listing used up the deadline, the document keys are left out, yet the
    // key stays opened and its countdown still starts.
    if (!opening.serverSilent()) {
        zarv::data::SelectDocumentKeyRequest documentKeys;
        documentKeys.set_document_key_user_id(LoggedOnUser().user_id());
        documentKeys.set_document_folder_id(reader.folderId());
        sendListing(common::SelectDocumentKey, common::ListDocumentKeys, documentKeys);
    }
    // Clamped before the cast, since a negative duration such as -5 would otherwise become a huge
    // unsigned number instead of 0.
    m_countdown.initializeStatus(static_cast<unsigned int>(std::max(reader.sessionDuration(), 0)));
    m_actions.apply(FolderKeyOpenedRow);
}

const zarv::data::FolderKey* DocumentBrowserNavigation::openedFolderKey() const
{
    // The pointer comes from the watch, so it must not be kept across reset() or end(), which
    // destroy the watch.
    return m_openedFolderKey ? m_openedFolderKey->key() : nullptr;
}

UseVerdict DocumentBrowserNavigation::judge(Use use)
{
    if (!m_openedFolderKey) {
        return UseVerdict::Granted();
    }
    // A search through the key needs its Search right; any other use only
    // that the key still admits the browser.
    const std::optional<KeyHoldCheck> refusal = use == Use::Search
                                                    ? m_openedFolderKey->refusalOfUse(FolderKeyProxy::Search)
                                                    : m_openedFolderKey->refusalOfUse();
    if (!refusal) {
        return UseVerdict::Granted();
    }
    // Tested before the standing, because a refused key ends the whole browser, whereas a withheld
    // use leaves it open. The empty reason keeps the gate from telling the same thing again.
    if (m_openedFolderKey->refused()) {
        // Told once, by the box over the browser as it ends.
        end(m_openedFolderKey->refusal());
        return UseVerdict::Refused(QString());
    }
    // A search through a key that still admits the browser but lacks the Search right lands here,
    // and the reason goes to the gate.
    if (refusal->standing == KeyHoldCheck::Standing::Withholds) {
        return UseVerdict::Refused(refusal->why);
    }
    // The watch said once that the key could not be read.
    return UseVerdict::Unread(QString());
}

bool DocumentBrowserNavigation::openedKeyHoldsAtTick()
{
    if (!m_openedFolderKey) {
        return true;
    }
    // The tick brings the watch up to date, so refused() has to be asked after it. A read without
    // a reply does not count as refused and yields true.
    m_openedFolderKey->tick();
    if (m_openedFolderKey->refused()) {
        end(m_openedFolderKey->refusal());
        return false;
    }
    return true;
}

void DocumentBrowserNavigation::end(const QString& why)
{
    // Nothing is left to search through, and nothing chosen over the window
    // from now on is acted on.
    m_openedFolderKey.reset();
    // The key is already gone at this point, so a tick or a judgement that arrives before the
    // window closes finds none and does not end the browser a second time.
    m_countdown.reset();
    m_actions.apply(FolderKeyOpenedRow);
    // Open dialogs go before the warning appears, so that the warning is not among those closed.
    CloseDialogsOver(&m_window);
    MessageBox::warning(&m_window, Linguist::tr("AccessDenied"), why);
    m_window.close();
}

// Sends the id only, so the editor works from the server's reply and not from the copy listed in
// the pane.
void DocumentBrowserNavigation::openDocument(const zarv::data::Document& document)
{
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(document.document_id());
    m_window.sendRequest(common::SelectDocument, common::OpenDocumentEditorView, request);
}

// Both flags start false and are changed only by the opener. A key reported gone loses its entry
// in the pane, independently of whether the server fell silent.
bool DocumentBrowserNavigation::openDocumentKey(const zarv::data::DocumentKey& documentKey)
{
    bool serverSilent = false;
    bool keyGone = false;
    DocumentKeyOpener(documentKey).open(&m_window, &serverSilent, &keyGone);
    if (keyGone) {
        m_mainPane.removeDocumentKeyItem(documentKey);
    }
    return !serverSilent;
}

// The request carries the folder's name beside its id, both taken from the record passed in. The
// pane and the opened key stay as they are, since no reset() is done.
void DocumentBrowserNavigation::openFolderKeyring(const zarv::data::Folder& folder)
{
    zarv::data::SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(folder.folder_id());
    request.set_folder_key_folder_name(folder.folder_name());
    m_window.sendRequest(common::SelectFolderKey, common::OpenFolderKeyringView, request);
}

// Works as openFolderKeyring() does, with the document's id and name.
void DocumentBrowserNavigation::openDocumentKeyring(const zarv::data::Document& document)
{
    zarv::data::SelectDocumentKeyRequest request;
    request.set_document_key_document_id(document.document_id());
    request.set_document_key_document_name(document.document_name());
    m_window.sendRequest(common::SelectDocumentKey, common::OpenDocumentKeyringView, request);
}
