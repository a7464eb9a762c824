#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/usegate.h"
#include "product/client/view/documents/browser/documentbrowseritems.h"
#include "product/client/view/shared/keywatch.h"

#include <QString>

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
// listings fill this browser alone. The listings of one navigation end by one
// deadline: after one ran into it, the rest are not asked for. Documents,
// document keys and keyrings are opened by their managers from the replies,
// in windows of their own.
//
// A folder key that the browser opened holds only while it admits the
// browser: it is read again as the server holds it at each clock tick and
// before each search through it. While it admits the browser, its session
// and Search right are the browser's; when it no longer does, the browser
// says why and ends as at the end of its session; a read that got no reply
// is said on the status bar, and the search waits for a read that succeeds.
class DocumentBrowserNavigation : public UseJudge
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
    // that its opener refuses, or whose folder was not listed, leaves the
    // pane empty, no countdown and no key opened.
    void openFolderKey(const zarv::data::FolderKey& folderKey);
    // Why the last opening of a folder key did not list the key's folder;
    // empty when it did or the key was refused.
    const QString& folderKeyNotListed() const { return m_notListed; }
    // The folder key that this browser opened last, as the server held it
    // when it was last read, until the next navigation; null when there is
    // none.
    const zarv::data::FolderKey* openedFolderKey() const;
    // The judge of the browser's use gate: whether the opened key, read now,
    // admits a use (a search needs its Search right); every use is granted
    // when none is opened. A key that no longer admits the browser ends it;
    // why a use is withheld is told by the gate, a read that got no reply
    // by the key's watch, once.
    UseVerdict judge(Use use) override;
    // At the clock's tick: false when the opened key, read as the tick reads
    // it (KeyHold), no longer admits the browser, which then ends; a read
    // without a reply is said once on the status bar and ends nothing.
    bool openedKeyHoldsAtTick();
    // The last read of the opened key got no reply.
    bool openedKeyUnknown() const { return m_openedFolderKey && m_openedFolderKey->unknown(); }
    void openDocument(const zarv::data::Document& document);
    // False when the server stopped answering the opening.
    bool openDocumentKey(const zarv::data::DocumentKey& documentKey);
    void openFolderKeyring(const zarv::data::Folder& folder);
    void openDocumentKeyring(const zarv::data::Document& document);

    // A folder or document moved into the open folder: a move names only the
    // record and its place, so an item not shown yet is listed from the
    // server (a folder item or a document item).
    void listMovedItem(browser::ItemType type, int id);

private:
    // Sends a request whose reply fills this browser alone.
    void sendListing(common::Opcode majorOpcode, common::Opcode minorOpcode, const google::protobuf::Message& request);
    // The browser ends: the key it was opened through no longer admits it.
    void end(const QString& why);

    AbstractViewWindow& m_window;
    MainPaneListWidget& m_mainPane;
    SessionDuration& m_countdown;
    const DocumentBrowserActions& m_actions;
    std::optional<KeyWatch<zarv::data::FolderKey>> m_openedFolderKey;
    QString m_notListed;
};
