#pragma once

#include "library/gui/framework/replytable.h"

#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertfolderreply3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectgroupkeyreply3.pb.h"
#include "selectuserreply3.pb.h"
#include "updatedocumentkeyreply3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"

#include <QString>

#include <string>

class AbstractViewWindow;
class DocumentBrowserNavigation;
class MainPaneListWidget;
class SidePaneListWidget;

// What the replies that pass do to the document browser's panes: a listing
// fills it only from the replies to its own requests, a change of a stored
// folder, document or key from every reply, so that every open browser
// follows it. A refused change is told only by the browser that asked for
// it: a clash in a box, any other refusal on the status bar, saying what was
// not done (or, when no reply came, what may not have been) and why.
class DocumentBrowserReplies
{
public:
    // Adds the browser's rows to its reply table.
    DocumentBrowserReplies(AbstractViewWindow& window,
                           MainPaneListWidget& mainPane,
                           SidePaneListWidget& sidePane,
                           DocumentBrowserNavigation& navigation,
                           ReplyTable& table);

    // Shows an accepted write of a folder's or a document's fields (the
    // operation's purpose is its minor opcode) in the panes; so too a write
    // that the server held already, which was not sent.
    void showFolderWrite(common::Opcode minorOpcode, const zarv::data::Folder& folder);
    void showDocumentWrite(common::Opcode minorOpcode, const zarv::data::Document& document);

private:
    // Tells the refusal of this browser's own change of the record `name`:
    // a clash in a box, any other refusal on the status bar.
    void reportRefusedChange(const BusReply& bus,
                             const ReplyVerdict& verdict,
                             const QString& clash,
                             const std::string& name);
    // Whether the read of the record that this browser's delete named, made
    // once the server refused the delete, found the record deleted
    // elsewhere; if so, says it in `goneText`. A read not done tells
    // nothing: the refusal is told.
    template <typename Now>
    bool gone(const Now& now, const char* goneText);

    void documentsListed(const BusReply& bus, const zarv::data::SelectDocumentReply& reply);
    void foldersListed(const BusReply& bus, const zarv::data::SelectFolderReply& reply);
    void groupKeysListed(const BusReply& bus, const zarv::data::SelectGroupKeyReply& reply);
    void usersListed(const BusReply& bus, const zarv::data::SelectUserReply& reply);
    void folderKeysListed(const BusReply& bus, const zarv::data::SelectFolderKeyReply& reply);
    void documentKeysListed(const BusReply& bus, const zarv::data::SelectDocumentKeyReply& reply);
    void documentKeyUpdated(const BusReply& bus,
                            const zarv::data::UpdateDocumentKeyRequest& request,
                            const zarv::data::UpdateDocumentKeyReply& reply);
    void documentDeleted(const BusReply& bus,
                         const zarv::data::DeleteDocumentRequest& request,
                         const zarv::data::DeleteDocumentReply& reply,
                         const ReplyVerdict& verdict);
    void folderDeleted(const BusReply& bus,
                       const zarv::data::DeleteFolderRequest& request,
                       const zarv::data::DeleteFolderReply& reply,
                       const ReplyVerdict& verdict);
    void folderInserted(const BusReply& bus,
                        const zarv::data::InsertFolderRequest& request,
                        const zarv::data::InsertFolderReply& reply,
                        const ReplyVerdict& verdict);
    void documentInserted(const BusReply& bus,
                          const zarv::data::InsertDocumentRequest& request,
                          const zarv::data::InsertDocumentReply& reply,
                          const ReplyVerdict& verdict);
    void folderUpdated(const BusReply& bus,
                       const zarv::data::UpdateFolderRequest& request,
                       const zarv::data::UpdateFolderReply& reply,
                       const ReplyVerdict& verdict);
    void documentUpdated(const BusReply& bus,
                         const zarv::data::UpdateDocumentRequest& request,
                         const zarv::data::UpdateDocumentReply& reply,
                         const ReplyVerdict& verdict);

    AbstractViewWindow& m_window;
    MainPaneListWidget& m_mainPane;
    SidePaneListWidget& m_sidePane;
    DocumentBrowserNavigation& m_navigation;
};
