#pragma once

#include "library/gui/framework/abstractbrowserview.h"
#include "product/client/view/documents/browser/documentbrowseractions.h"
#include "product/client/view/documents/browser/documentbrowsernavigation.h"
#include "product/client/view/documents/browser/documentbrowseroperations.h"
#include "product/client/view/documents/browser/documentbrowserreplies.h"
#include "product/client/view/documents/browser/documentbrowsersearch.h"
#include "product/client/view/documents/browser/mainpanelistwidget.h"
#include "product/client/view/documents/browser/sidepanelistwidget.h"

#include <QClipboard>
#include <QString>

#include <array>
#include <memory>

class QAction;
class SessionDuration;

// The window in which the user browses his home folder, the folders and
// documents that others opened to him through keys, and his home groups with
// their users. The side pane holds the entry points, the main pane what was
// opened. The window sends its requests on the bus and fills its panes from
// the replies that pass: a listing only from the replies to its own requests,
// a change of a stored folder, document or key from every reply, so that
// every open browser follows it. A box about a refused change shows only in
// the browser that asked for it.
//
// The window builds itself and wires its panes; what its slots do lives in
// the parts it owns, each given the window and the panes it drives: the
// action states, the navigation, the operations on folders and documents,
// the search and the replies.
class DocumentBrowserView : public AbstractBrowserView<MainPaneListWidget, SidePaneListWidget>
{
    Q_OBJECT

public:
    explicit DocumentBrowserView(QWidget* parent);
    ~DocumentBrowserView() override;

    // Stops the countdown and empties the main pane.
    void reset();
    // The folder of the side pane's selected Home Folder or folder entry; a
    // folder-key shortcut is no open folder.
    bool currentFolderId(int& folderId) const;

    // Adds the key's shortcut to the side pane, selected unless the key
    // cannot be used now.
    void addFolderKeyShortcut(const zarv::data::FolderKey& folderKey);

    QAction* action(browser::BrowserAction action) const { return m_actions[action]; }

    // The folder key that the browser opened last, while it admits the
    // browser; null when none is open (none was, its opener refused it, or
    // its folder could not be listed).
    const zarv::data::FolderKey* openedFolderKey() const { return m_navigation.openedFolderKey(); }
    // Why the last folder key opened could not list its folder; empty when
    // it did.
    const QString& folderKeyNotListed() const { return m_navigation.folderKeyNotListed(); }

public slots:
    void receiveEvent(QUENLARK_BUS_EVENT_PARAMETERS) override;

    // Which actions apply to what is selected.
    void noItemSelected();
    void folderItemSelected(const zarv::data::Folder& folder);
    void documentItemSelected(const zarv::data::Document& document);
    void groupKeyItemSelected(const zarv::data::GroupKey& groupKey);
    void userItemSelected(const zarv::data::User& user);
    void folderKeyItemSelected(const zarv::data::FolderKey& folderKey);
    void documentKeyItemSelected(const zarv::data::DocumentKey& documentKey);
    void folderShortcutItemSelected(const zarv::data::Folder& folder);
    void folderKeyShortcutItemSelected(const zarv::data::FolderKey& folderKey);
    void clipboardChanged(QClipboard::Mode mode);

    // Navigation: each empties the main pane and stops the countdown, then
    // asks for what fills it.
    void openHomeFolder();
    void openFolder(const zarv::data::Folder& folder);
    void openHomeGroups();
    void openGroupKey(const zarv::data::GroupKey& groupKey);
    void openUser(const zarv::data::User& user);
    // The key's folder keys, then its document keys, and its countdown; a key
    // that its opener refuses leaves the pane empty.
    void openFolderKey(const zarv::data::FolderKey& folderKey);
    // These ask the managers for an editor or a keyring.
    void openDocument(const zarv::data::Document& document);
    void openDocumentKey(const zarv::data::DocumentKey& documentKey);
    void openFolderKeyring(const zarv::data::Folder& folder);
    void openDocumentKeyring(const zarv::data::Document& document);

    // The operations on the user's folders and documents: each asks what it
    // needs, builds one request and sends it as a change; the panes follow
    // the reply.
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
    // Opens the documents that the user finds in the selected folder, or
    // through the selected folder key.
    void folderDocumentSearch();

private:
    void initializeWindow();
    void initializeSidePane();
    void initializeMainPane();
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeStandardToolBar();

    std::array<QAction*, browser::ActionCount> m_actions;
    QAction* m_closeAction;
    QAction* m_aboutAction;
    std::unique_ptr<SessionDuration> m_sessionDuration;
    // The window's parts, in the order in which they rely on each other.
    DocumentBrowserActions m_actionStates;
    DocumentBrowserNavigation m_navigation;
    DocumentBrowserOperations m_operations;
    DocumentBrowserSearch m_search;
    DocumentBrowserReplies m_replies;
};
