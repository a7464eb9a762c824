#pragma once

#include "library/common/codes.h"

#include "document3.pb.h"
#include "folder3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderrequest3.pb.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class AbstractViewWindow;
class SidePaneListWidget;

// The operations on the user's folders and documents: each asks what it
// needs, builds one request and sends it as the window's; the panes follow
// the reply. None of them changes a pane itself. The open folder is the one
// of the side pane's selected Home Folder or folder entry.
//
// A write of a folder's or a document's field (a rename, a redescription, a
// move) is judged against the record read just before it is sent, not
// against the listed row: a value that the server holds already is not sent
// again, and the panes show it as its reply would; a record deleted
// elsewhere is said so, its row goes, and nothing is sent.
class DocumentBrowserOperations
{
public:
    // How the panes follow a write that was not sent.
    struct Unsent
    {
        // The server held the written fields already.
        std::function<void(common::Opcode minorOpcode, const zarv::data::Folder& written)> folderHeld;
        std::function<void(common::Opcode minorOpcode, const zarv::data::Document& written)> documentHeld;
        // The server holds no such record any more.
        std::function<void(int folderId)> folderGone;
        std::function<void(int documentId)> documentGone;
    };

    DocumentBrowserOperations(AbstractViewWindow& window, const SidePaneListWidget& sidePane, Unsent unsent);

    void newFolder();
    void newDocument();
    void renameFolder(const zarv::data::Folder& folder);
    void redescribeFolder(const zarv::data::Folder& folder);
    void renameDocument(const zarv::data::Document& document);
    void redescribeDocument(const zarv::data::Document& document);
    void deleteFolder(const zarv::data::Folder& folder);
    void deleteDocument(const zarv::data::Document& document);
    // Without a folder id, to the open folder, if any.
    void moveFolder(const zarv::data::Folder& folder, int folderId);
    void moveFolder(const zarv::data::Folder& folder);
    void moveDocument(const zarv::data::Document& document, int folderId);
    void moveDocument(const zarv::data::Document& document);
    // The whole record on the clipboard, as a document only.
    void copyDocument(const zarv::data::Document& document);
    // A new document in the open folder from the clipboard's, named as its
    // copy at this time.
    void pasteItem();

private:
    // The trimmed text that the user enters for a rename or redescription;
    // nothing when cancelled or blank (blank is warned about).
    std::optional<QString> askText(int prompt, const std::string& initial);
    // Whether the user confirms a deletion of the named record.
    bool confirmDeletion(int deletion, const std::string& name);
    // Sends the write of a folder's or a document's fields (its operation's
    // purpose as `minorOpcode`) when the record as read now does not hold
    // them; the read and what the reply sets off end by one deadline.
    void write(common::Opcode minorOpcode, const zarv::data::UpdateFolderRequest& request);
    void write(common::Opcode minorOpcode, const zarv::data::UpdateDocumentRequest& request);

    AbstractViewWindow& m_window;
    const SidePaneListWidget& m_sidePane;
    const Unsent m_unsent;
};
