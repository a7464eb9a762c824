#pragma once

#include "product/client/view/documents/browser/documentbrowseritems.h"

#include "library/common/codes.h"

#include <optional>

class AbstractViewWindow;
class DocumentBrowserActions;
class MainPaneListWidget;
class SessionDuration;

namespace google::protobuf {
class Message;
}

// Where the document browser goes. Each navigation empties the main pane and
// stops the countdown, then asks for what fills it; the replies to these
// listings fill this browser alone. Documents, document keys and keyrings
// are opened by their managers from the replies, in windows of their own.
class DocumentBrowserNavigation
{
public:
    DocumentBrowserNavigation(AbstractViewWindow& window,
                              MainPaneListWidget& mainPane,
                              SessionDuration& countdown,
                              const DocumentBrowserActions& actions);

    // Stops the countdown, empties the main pane and forgets the opened key.
    void reset();

    void openHomeFolder();
    void openFolder(const zarv::data::Folder& folder);
    void openHomeGroups();
    void openGroupKey(const zarv::data::GroupKey& groupKey);
    void openUser(const zarv::data::User& user);
    // The key's folder keys, then its document keys, and its countdown; a key
    // that its opener refuses leaves the pane empty and no key opened.
    void openFolderKey(const zarv::data::FolderKey& folderKey);
    // The folder key that this browser opened last, as its opener let it
    // through, until the next navigation; null when there is none.
    const zarv::data::FolderKey* openedFolderKey() const;
    void openDocument(const zarv::data::Document& document);
    void openDocumentKey(const zarv::data::DocumentKey& documentKey);
    void openFolderKeyring(const zarv::data::Folder& folder);
    void openDocumentKeyring(const zarv::data::Document& document);

    // A folder or document moved into the open folder: a move names only the
    // record and its place, so an item not shown yet is listed from the
    // server (a folder item or a document item).
    void listMovedItem(browser::ItemType type, int id);

private:
    // Sends a request whose reply fills this browser alone.
    void sendListing(common::Opcode majorOpcode, common::Opcode minorOpcode, const google::protobuf::Message& request);

    AbstractViewWindow& m_window;
    MainPaneListWidget& m_mainPane;
    SessionDuration& m_countdown;
    const DocumentBrowserActions& m_actions;
    std::optional<zarv::data::FolderKey> m_openedFolderKey;
};
