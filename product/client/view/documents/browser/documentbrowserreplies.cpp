/*
 * Brings server replies into the browser's panes. The constructor enters the handlers into a
 * ReplyTable by operation and purpose; list replies add rows, and replies to changes edit rows
 * from the request, since the request holds the written values. A refused change goes to
 * reportRefusedChange, except that a refused deletion whose record proves to be gone already is
 * treated as done. The side pane's open folder decides whether an inserted or moved record belongs
 * in the main pane.
 */
#include "product/client/view/documents/browser/documentbrowserreplies.h"

#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/serverfailuretext.h"
#include "product/client/view/documents/browser/documentbrowsernavigation.h"
#include "product/client/view/documents/browser/documentbrowsertexts.h"
#include "product/client/view/documents/browser/mainpanelistwidget.h"
#include "product/client/view/documents/browser/sidepanelistwidget.h"
#include "product/client/view/documents/documentchanges.h"
#include "product/client/view/shared/deletedelsewhere.h"

#include <QCoreApplication>

#include <utility>

using browser::DocumentItem;
using browser::FolderItem;

namespace {

// The sentence of the change of `bus`, the record named `name`.
ChangeNotDone ChangeNotDoneOf(const BusReply& bus, const std::string& name)
{
    // Both opcodes are needed for the sentence: a rename and a move of a folder share UpdateFolder
    // and differ in the minor one.
    return browser::ChangeNotDoneOf(bus.majorOpcode, bus.minorOpcode, name);
}

}  // namespace

// The table is given this object's address, so the object must stay in place for as long as the
// table may pass replies to it. The window, the panes and the navigation are held by reference and
// must outlive it too.
DocumentBrowserReplies::DocumentBrowserReplies(AbstractViewWindow& window,
                                               MainPaneListWidget& mainPane,
                                               SidePaneListWidget& sidePane,
                                               DocumentBrowserNavigation& navigation,
                                               ReplyTable& table)
    : m_window(window)
    , m_mainPane(mainPane)
    , m_sidePane(sidePane)
    , m_navigation(navigation)
{
    // The handlers entered with OwnSuccesses take no verdict and no request: they work on the rows
    // of the reply alone.
    table.add(common::SelectDocument, common::ListFolderContents, this, &DocumentBrowserReplies::documentsListed,
              ReplyTable::Takes::OwnSuccesses);
    table.add(common::SelectFolder, common::ListFolderContents, this, &DocumentBrowserReplies::foldersListed,
              ReplyTable::Takes::OwnSuccesses);
    table.add(common::SelectGroupKey, common::Untagged, this, &DocumentBrowserReplies::groupKeysListed,
              ReplyTable::Takes::OwnSuccesses);
    table.add(common::SelectUser, common::Untagged, this, &DocumentBrowserReplies::usersListed,
              ReplyTable::Takes::OwnSuccesses);
    table.add(common::SelectFolderKey, common::ListFolderKeys, this, &DocumentBrowserReplies::folderKeysListed,
              ReplyTable::Takes::OwnSuccesses);
    table.add(common::SelectDocumentKey, common::ListDocumentKeys, this, &DocumentBrowserReplies::documentKeysListed,
              ReplyTable::Takes::OwnSuccesses);
    table.add(common::UpdateDocumentKey, common::DisableEmphasizeName, this,
              &DocumentBrowserReplies::documentKeyUpdated);
    // Matches the Untagged purpose that deleteDocument sends with; the two must change together.
    table.add(common::DeleteDocument, common::Untagged, this, &DocumentBrowserReplies::documentDeleted);
    table.add(common::DeleteFolder, ReplyTable::AnyMinor, this, &DocumentBrowserReplies::folderDeleted);
    table.add(common::InsertFolder, ReplyTable::AnyMinor, this, &DocumentBrowserReplies::folderInserted);
    table.add(common::InsertDocument, ReplyTable::AnyMinor, this, &DocumentBrowserReplies::documentInserted);
    // Entered for any purpose, since renames, redescriptions and moves arrive under one major
    // opcode. The handler passes bus.minorOpcode on to tell them apart.
    table.add(common::UpdateFolder, ReplyTable::AnyMinor, this, &DocumentBrowserReplies::folderUpdated);
    table.add(common::UpdateDocument, ReplyTable::AnyMinor, this, &DocumentBrowserReplies::documentUpdated);
}

// Adds to the rows present and clears none, so an empty reply leaves the pane as it was.
void DocumentBrowserReplies::documentsListed(const BusReply&, const zarv::data::SelectDocumentReply& reply)
{
    for (const zarv::data::Document& document : reply.document()) {
        m_mainPane.addDocumentItem(document);
    }
}

void DocumentBrowserReplies::foldersListed(const BusReply&, const zarv::data::SelectFolderReply& reply)
{
    for (const zarv::data::Folder& folder : reply.folder()) {
        m_mainPane.addFolderItem(folder);
    }
}

void DocumentBrowserReplies::groupKeysListed(const BusReply&, const zarv::data::SelectGroupKeyReply& reply)
{
    for (const zarv::data::GroupKey& groupKey : reply.group_key()) {
        m_mainPane.addGroupKeyItem(groupKey);
    }
}

void DocumentBrowserReplies::usersListed(const BusReply&, const zarv::data::SelectUserReply& reply)
{
    for (const zarv::data::User& user : reply.user()) {
        m_mainPane.addUserItem(user);
    }
}

// A folder key can appear in both panes: its row is added to the main pane, and its shortcut in
// the side pane is brought up to date from the same record.
void DocumentBrowserReplies::folderKeysListed(const BusReply&, const zarv::data::SelectFolderKeyReply& reply)
{
    for (const zarv::data::FolderKey& folderKey : reply.folder_key()) {
        m_mainPane.addFolderKeyItem(folderKey);
        m_sidePane.updateFolderKeyShortcutItem(folderKey);
    }
}

void DocumentBrowserReplies::documentKeysListed(const BusReply&, const zarv::data::SelectDocumentKeyReply& reply)
{
    for (const zarv::data::DocumentKey& documentKey : reply.document_key()) {
        m_mainPane.addDocumentKeyItem(documentKey);
    }
}

// The row is updated from the key in the request; the reply is not used.
void DocumentBrowserReplies::documentKeyUpdated(const BusReply&,
                                                const zarv::data::UpdateDocumentKeyRequest& request,
                                                const zarv::data::UpdateDocumentKeyReply&)
{
    m_mainPane.updateDocumentKeyItem(request.document_key());
}

// Removes the row when the deletion was accepted, and also when it was refused because the
// document no longer exists. Any other refusal leaves the row and is reported.
void DocumentBrowserReplies::documentDeleted(const BusReply& bus,
                                             const zarv::data::DeleteDocumentRequest& request,
                                             const zarv::data::DeleteDocumentReply&,
                                             const ReplyVerdict& verdict)
{
    if (!verdict.accepted()) {
        // The order matters: gone and the new read of the document are reached only for a verdict
        // that may mean a deletion elsewhere, which spares other refusals the extra request.
        if (MayMeanDeletedElsewhere(verdict) && gone(DocumentNow(request.document_id()), "DocumentDeletedElsewhere")) {
            m_mainPane.removeDocumentItem(request.document_id());
            return;
        }
        // The empty clash text sends the report to the status bar, as no message box case exists
        // for deleting a document.
        reportRefusedChange(bus, verdict, QString(), request.document_name());
        return;
    }
    m_mainPane.removeDocumentItem(request.document_id());
}

// Tells the user on the status bar when the reading shows the record gone, and returns true so
// that the caller removes the row. A template because FolderNow and DocumentNow are separate
// types. A false result means that nothing was told, so the caller must still report the refusal.
template <typename Now>
bool DocumentBrowserReplies::gone(const Now& now, const char* goneText)
{
    if (!now.gone()) {
        return false;
    }
    m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, QString(), browser::Tr(goneText));
    return true;
}

// Chooses how loudly a refusal is told. A clash text, such as a name already taken, opens a
// message box and ends there; an empty one leads to a status bar line made of the change's
// sentence and the reason from the verdict.
void DocumentBrowserReplies::reportRefusedChange(const BusReply& bus,
                                                 const ReplyVerdict& verdict,
                                                 const QString& clash,
                                                 const std::string& name)
{
    if (!clash.isEmpty()) {
        MessageBox::information(&m_window, QCoreApplication::applicationName(), clash);
        return;
    }
    m_window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, ChangeNotDoneOf(bus, name).textFor(verdict),
                         ReplyFailureText(verdict));
}

// Differs from documentDeleted in one refusal: a foreign key violation means that the folder still
// has content, which gets its own text.
void DocumentBrowserReplies::folderDeleted(const BusReply& bus,
                                           const zarv::data::DeleteFolderRequest& request,
                                           const zarv::data::DeleteFolderReply&,
                                           const ReplyVerdict& verdict)
{
    if (verdict.accepted()) {
        // The id comes from the request, which the handler is given along with the reply.
        m_mainPane.removeFolderItem(request.folder_id());
    } else if (verdict.sqlc() != common::ForeignKeyViolation && MayMeanDeletedElsewhere(verdict)
               && gone(FolderNow(request.folder_id()), "FolderDeletedElsewhere")) {
        m_mainPane.removeFolderItem(request.folder_id());
    } else {
        // Reached by two kinds of refusal. For a foreign key violation the text is set and a box
        // opens; for the others it is empty, and the status bar names the folder and the reason.
        reportRefusedChange(bus, verdict,
                            verdict.sqlc() == common::ForeignKeyViolation ? browser::Tr("CannotDeleteNonEmptyFolder")
                                                                          : QString(),
                            request.folder_name());
    }
}

// Lists the new folder if its parent is the open folder when the reply is handled, and reports a
// refusal otherwise.
void DocumentBrowserReplies::folderInserted(const BusReply& bus,
                                            const zarv::data::InsertFolderRequest& request,
                                            const zarv::data::InsertFolderReply& reply,
                                            const ReplyVerdict& verdict)
{
    int folderId = 0;
    if (verdict.accepted()) {
        // The selection is asked for again, as it may differ from the one at the time of sending.
        // A folder created below folder 3 gets no row while folder 5 is open; it is on the server
        // all the same.
        if (m_sidePane.selectedFolderId(folderId) && request.folder().folder_parent_id() == folderId) {
            // The request lacks the id that the server gave, so a copy of its folder is completed
            // from the reply. Without the id, later commands on the row could not name the record.
            zarv::data::Folder folder = request.folder();
            folder.set_folder_id(reply.folder_id());
            m_mainPane.addFolderItem(folder);
        }
    } else {
        reportRefusedChange(
            bus, verdict,
            verdict.sqlc() == common::UniqueViolation
                ? browser::Tr("FolderAlreadyExists").arg(QString::fromStdString(request.folder().folder_name()))
                : QString(),
            request.folder().folder_name());
    }
}

// Serves new and pasted documents alike, by the same steps as folderInserted.
void DocumentBrowserReplies::documentInserted(const BusReply& bus,
                                              const zarv::data::InsertDocumentRequest& request,
                                              const zarv::data::InsertDocumentReply& reply,
                                              const ReplyVerdict& verdict)
{
    int folderId = 0;
    if (verdict.accepted()) {
        if (m_sidePane.selectedFolderId(folderId) && request.document().document_folder_id() == folderId) {
            // As for a folder, the row is made from the request's document and the id in the
            // reply.
            zarv::data::Document document = request.document();
            document.set_document_id(reply.document_id());
            m_mainPane.addDocumentItem(document);
        }
    } else {
        reportRefusedChange(
            bus, verdict,
            verdict.sqlc() == common::UniqueViolation
                ? browser::Tr("DocumentAlreadyExists").arg(QString::fromStdString(request.document().document_name()))
                : QString(),
            request.document().document_name());
    }
}

// Shows an accepted write through showFolderWrite and reports a refused one, leaving the row with
// its old values.
void DocumentBrowserReplies::folderUpdated(const BusReply& bus,
                                           const zarv::data::UpdateFolderRequest& request,
                                           const zarv::data::UpdateFolderReply&,
                                           const ReplyVerdict& verdict)
{
    const zarv::data::Folder& folder = request.folder();
    if (!verdict.accepted()) {
        reportRefusedChange(bus, verdict,
                            verdict.sqlc() == common::UniqueViolation
                                ? browser::Tr("FolderAlreadyExists").arg(QString::fromStdString(folder.folder_name()))
                                : QString(),
                            folder.folder_name());
        return;
    }
    showFolderWrite(bus.minorOpcode, folder);
}

// Shows a write from its purpose and its fields alone, with no need for a reply or a verdict.
void DocumentBrowserReplies::showFolderWrite(common::Opcode minorOpcode, const zarv::data::Folder& folder)
{
    int folderId = 0;
    switch (minorOpcode) {
    case common::RenameFolder:
        // The row is touched only if the field is present, so a write without a name cannot blank
        // the one shown.
        if (folder.has_folder_name()) {
            m_mainPane.renameFolderItem(folder);
        }
        break;
    case common::RedescribeFolder:
        if (folder.has_folder_description()) {
            m_mainPane.redescribeFolderItem(folder);
        }
        break;
    case common::MoveFolder:
        // Without an open folder there is no list to correct. If the moved folder is itself the
        // open one, the pane shows its content, which the move does not change.
        if (!m_sidePane.selectedFolderId(folderId) || folder.folder_id() == folderId) {
            break;
        }
        // When folder 7 moves into folder 3, a browser with 3 open lists it, and one with 5 open
        // removes its row if it had one.
        if (folder.folder_parent_id() == folderId) {
            // A move request holds the id and the new parent but not the rest of a row, so the
            // listing is left to the navigation, by id.
            m_navigation.listMovedItem(FolderItem, folder.folder_id());
        } else {
            m_mainPane.removeFolderItem(folder.folder_id());
        }
        break;
    default:
        break;
    }
}

// The document counterpart of folderUpdated, with a unique violation told as a document name
// already taken.
void DocumentBrowserReplies::documentUpdated(const BusReply& bus,
                                             const zarv::data::UpdateDocumentRequest& request,
                                             const zarv::data::UpdateDocumentReply&,
                                             const ReplyVerdict& verdict)
{
    const zarv::data::Document& document = request.document();
    if (!verdict.accepted()) {
        reportRefusedChange(
            bus, verdict,
            verdict.sqlc() == common::UniqueViolation
                ? browser::Tr("DocumentAlreadyExists").arg(QString::fromStdString(document.document_name()))
                : QString(),
            document.document_name());
        return;
    }
    showDocumentWrite(bus.minorOpcode, document);
}

// Applies the written fields to the row first, whatever the purpose, so a rename and a
// redescription need no cases of their own. A move then needs more, as the row may have to appear
// or go.
void DocumentBrowserReplies::showDocumentWrite(common::Opcode minorOpcode, const zarv::data::Document& document)
{
    // The request holds the fields that changed: the row merges them.
    m_mainPane.updateDocumentItem(document);
    int folderId = 0;
    if (minorOpcode == common::MoveDocument && m_sidePane.selectedFolderId(folderId)) {
        // A document moved into the open folder is listed by its id through the navigation; one
        // moved to another folder loses its row here.
        if (document.document_folder_id() == folderId) {
            m_navigation.listMovedItem(DocumentItem, document.document_id());
        } else {
            m_mainPane.removeDocumentItem(document.document_id());
        }
    }
}
