#pragma once

#include "document3.pb.h"
#include "folder3.pb.h"

#include <QString>

#include <optional>
#include <string>

class AbstractViewWindow;
class SidePaneListWidget;

// The operations on the user's folders and documents: each asks what it
// needs, builds one request and sends it as the window's; the panes follow
// the reply. None of them changes a pane itself. The open folder is the one
// of the side pane's selected Home Folder or folder entry.
class DocumentBrowserOperations
{
public:
    DocumentBrowserOperations(AbstractViewWindow& window, const SidePaneListWidget& sidePane);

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

    AbstractViewWindow& m_window;
    const SidePaneListWidget& m_sidePane;
};
