/*
 * Turns the server's replies to the document browser's requests into changes of the rows on
 * display. The constructor enters a handler for each kind of reply in the reply table, and the
 * handlers emit signals of the window instead of touching its items. Listing replies carry the
 * rows themselves; after a change the data comes mainly from the request that is passed in with
 * the reply. New and moved items are checked against the folder on display, and a refused folder
 * or document change ends either in a message about a clash or in the failure report given at
 * construction.
 */
#include "product/client/view/documents/browser/browserreplies.h"

#include "library/gui/framework/messagebox.h"
#include "product/client/view/documents/browser/browsernavigation.h"
#include "product/client/view/documents/browser/documentbrowserview.h"

#include <QCoreApplication>

#include <utility>

namespace browser {

namespace {

// A free function has no tr() of its own, so the context is named by hand. It has to match the one
// the texts are filed under, or translate() returns the bare id.
QString Tr(const char* id)
{
    return QCoreApplication::translate("DocumentBrowserView", id);
}

}  // namespace

Replies::Replies(DocumentBrowserView& window, Navigation& navigation, ReplyTable& table, FailureReport reportFailure)
    : m_window(window)
    , m_navigation(navigation)
    , m_reportFailure(std::move(reportFailure))
{
    // The table is given the address of this object, so the object has to stay in place for as
    // long as the table may call its handlers.
    table.add(common::SelectDocument, common::ListFolderContents, this, &Replies::documentsListed,
              ReplyTable::Takes::OwnSuccesses);
    table.add(common::SelectFolder, common::ListFolderContents, this, &Replies::foldersListed,
              ReplyTable::Takes::OwnSuccesses);
    table.add(common::SelectGroupKey, common::Untagged, this, &Replies::groupKeysListed,
              ReplyTable::Takes::OwnSuccesses);
    table.add(common::SelectUser, common::Untagged, this, &Replies::usersListed, ReplyTable::Takes::OwnSuccesses);
    table.add(common::SelectFolderKey, common::ListFolderKeys, this, &Replies::folderKeysListed,
              ReplyTable::Takes::OwnSuccesses);
    table.add(common::SelectDocumentKey, common::ListDocumentKeys, this, &Replies::documentKeysListed,
              ReplyTable::Takes::OwnSuccesses);
    // From here on the handlers also take the request that was sent. The first two have no verdict
    // parameter; the five after them have one and deal with refusals themselves.
    table.add(common::UpdateDocumentKey, common::DisableEmphasizeName, this, &Replies::documentKeyUpdated);
    table.add(common::DeleteDocument, common::Untagged, this, &Replies::documentDeleted);
    table.add(common::DeleteFolder, ReplyTable::AnyMinor, this, &Replies::folderDeleted);
    table.add(common::InsertFolder, ReplyTable::AnyMinor, this, &Replies::folderInserted);
    table.add(common::InsertDocument, ReplyTable::AnyMinor, this, &Replies::documentInserted);
    // Both update handlers are entered for any minor opcode because they read bus.minorOpcode
    // themselves to tell a move from other changes.
    table.add(common::UpdateFolder, ReplyTable::AnyMinor, this, &Replies::folderUpdated);
    table.add(common::UpdateDocument, ReplyTable::AnyMinor, this, &Replies::documentUpdated);
}

void Replies::documentsListed(const BusReply&, const zarv::data::SelectDocumentReply& reply)
{
    // Rows are only added: an empty reply emits nothing, and rows already on display are not
    // cleared here.
    for (const zarv::data::Document& document : reply.document()) {
        emit m_window.addDocumentItem(document);
    }
}

void Replies::foldersListed(const BusReply&, const zarv::data::SelectFolderReply& reply)
{
    for (const zarv::data::Folder& folder : reply.folder()) {
        emit m_window.addFolderItem(folder);
    }
}

void Replies::groupKeysListed(const BusReply&, const zarv::data::SelectGroupKeyReply& reply)
{
    for (const zarv::data::GroupKey& groupKey : reply.group_key()) {
        emit m_window.addGroupKeyItem(groupKey);
    }
}

void Replies::usersListed(const BusReply&, const zarv::data::SelectUserReply& reply)
{
    for (const zarv::data::User& user : reply.user()) {
        emit m_window.addUserItem(user);
    }
}

void Replies::folderKeysListed(const BusReply&, const zarv::data::SelectFolderKeyReply& reply)
{
    for (const zarv::data::FolderKey& folderKey : reply.folder_key()) {
        // Each folder key goes out twice, once as a row and once for its shortcut; the other
        // listings emit one signal per entry.
        emit m_window.addFolderKeyItem(folderKey);
        emit m_window.updateFolderKeyShortcutItem(folderKey);
    }
}

void Replies::documentKeysListed(const BusReply&, const zarv::data::SelectDocumentKeyReply& reply)
{
    for (const zarv::data::DocumentKey& documentKey : reply.document_key()) {
        emit m_window.addDocumentKeyItem(documentKey);
    }
}

void Replies::documentKeyUpdated(const BusReply&,
                                 const zarv::data::UpdateDocumentKeyRequest& request,
                                 const zarv::data::UpdateDocumentKeyReply&)
{
    // The reply is not read; the new values are the ones that the request carried.
    emit m_window.updateDocumentKeyItem(request.document_key());
}

void Replies::documentDeleted(const BusReply&,
                              const zarv::data::DeleteDocumentRequest& request,
                              const zarv::data::DeleteDocumentReply&)
{
    emit m_window.removeDocumentItem(request.document_id());
}

// A text in `clash` explains the refusal to the user and takes the place of the general report; an
// empty one sends the bus reply and verdict to the failure report. The callers choose by the SQL
// code, so one refusal leads to exactly one of the two.
void Replies::reportRefusedChange(const BusReply& bus, const ReplyVerdict& verdict, const QString& clash)
{
    if (!clash.isEmpty()) {
        MessageBox::information(&m_window, QCoreApplication::applicationName(), clash);
    } else {
        m_reportFailure(bus, verdict);
    }
}

void Replies::folderDeleted(const BusReply& bus,
                            const zarv::data::DeleteFolderRequest& request,
                            const zarv::data::DeleteFolderReply&,
                            const ReplyVerdict& verdict)
{
    if (verdict.accepted()) {
        emit m_window.removeFolderItem(request.folder_id());
    } else {
        // A foreign key violation means that other records still refer to the folder, hence the
        // text about a folder that is not empty. Any other code gives an empty string and with it
        // the general report.
        reportRefusedChange(
            bus, verdict, verdict.sqlc() == common::ForeignKeyViolation ? Tr("CannotDeleteNonEmptyFolder") : QString());
    }
}

void Replies::folderInserted(const BusReply& bus,
                             const zarv::data::InsertFolderRequest& request,
                             const zarv::data::InsertFolderReply& reply,
                             const ReplyVerdict& verdict)
{
    int folderId = 0;
    if (verdict.accepted()) {
        // currentFolderId() fills in folderId, so it has to stand before the comparison. With
        // folder 7 on display, a new folder with parent 7 gets a row, and one with parent 9 gets
        // none.
        if (m_window.currentFolderId(folderId) && request.folder().folder_parent_id() == folderId) {
            zarv::data::Folder folder = request.folder();
            // The new id is known only from the reply, so it is put into a copy of the folder that
            // was sent; the rest of the row comes from the request.
            folder.set_folder_id(reply.folder_id());
            emit m_window.addFolderItem(folder);
        }
    } else {
        reportRefusedChange(bus, verdict,
                            verdict.sqlc() == common::UniqueViolation
                                ? Tr("FolderAlreadyExists").arg(QString::fromStdString(request.folder().folder_name()))
                                : QString());
    }
}

void Replies::documentInserted(const BusReply& bus,
                               const zarv::data::InsertDocumentRequest& request,
                               const zarv::data::InsertDocumentReply& reply,
                               const ReplyVerdict& verdict)
{
    int folderId = 0;
    if (verdict.accepted()) {
        // The user may have gone to another folder before the reply came, so the target folder is
        // compared with the one on display now. If they differ, the document is stored but no row
        // is added.
        if (m_window.currentFolderId(folderId) && request.document().document_folder_id() == folderId) {
            zarv::data::Document document = request.document();
            document.set_document_id(reply.document_id());
            emit m_window.addDocumentItem(document);
        }
    } else {
        reportRefusedChange(
            bus, verdict,
            verdict.sqlc() == common::UniqueViolation
                ? Tr("DocumentAlreadyExists").arg(QString::fromStdString(request.document().document_name()))
                : QString());
    }
}

void Replies::folderUpdated(const BusReply& bus,
                            const zarv::data::UpdateFolderRequest& request,
                            const zarv::data::UpdateFolderReply&,
                            const ReplyVerdict& verdict)
{
    const zarv::data::Folder& folder = request.folder();
    if (!verdict.accepted()) {
        reportRefusedChange(bus, verdict,
                            verdict.sqlc() == common::UniqueViolation
                                ? Tr("FolderAlreadyExists").arg(QString::fromStdString(folder.folder_name()))
                                : QString());
        return;
    }
    // Declared ahead of the switch because, inside the MoveFolder case, the jump to default would
    // pass over its initialisation, which C++ forbids.
    int folderId = 0;
    switch (bus.minorOpcode) {
    case common::RenameFolder:
        // An unset field reads as its default value, so without this test a request that carries
        // no name would still send one to the row.
        if (folder.has_folder_name()) {
            emit m_window.renameFolderItem(folder);
        }
        break;
    case common::RedescribeFolder:
        if (folder.has_folder_description()) {
            emit m_window.redescribeFolderItem(folder);
        }
        break;
    case common::MoveFolder:
        // Nothing to do when no folder is on display, or when the moved folder is itself the one
        // on display: its contents stay the same wherever it goes.
        if (!m_window.currentFolderId(folderId) || folder.folder_id() == folderId) {
            break;
        }
        // With folder 7 on display, a move to parent 7 brings the folder in, and the navigation is
        // asked to list it by its id; a move to parent 9 takes its row away.
        if (folder.folder_parent_id() == folderId) {
            m_navigation.listMovedItem(FolderItem, folder.folder_id());
        } else {
            // The request does not say here where the folder came from, so the removal is emitted
            // even if the folder had no row in this list.
            emit m_window.removeFolderItem(folder.folder_id());
        }
        break;
    default:
        break;
    }
}

void Replies::documentUpdated(const BusReply& bus,
                              const zarv::data::UpdateDocumentRequest& request,
                              const zarv::data::UpdateDocumentReply&,
                              const ReplyVerdict& verdict)
{
    const zarv::data::Document& document = request.document();
    if (!verdict.accepted()) {
        reportRefusedChange(bus, verdict,
                            verdict.sqlc() == common::UniqueViolation
                                ? Tr("DocumentAlreadyExists").arg(QString::fromStdString(document.document_name()))
                                : QString());
        return;
    }
    // The request holds the fields that changed: the row merges them.
    emit m_window.updateDocumentItem(document);
    int folderId = 0;
    // A move comes after the general update: with folder 7 on display, document 12 moved to folder
    // 9 first has its row updated and then removed. A document cannot be the folder on display, so
    // the test on its own id made in folderUpdated() has no counterpart.
    if (bus.minorOpcode == common::MoveDocument && m_window.currentFolderId(folderId)) {
        if (document.document_folder_id() == folderId) {
            m_navigation.listMovedItem(DocumentItem, document.document_id());
        } else {
            emit m_window.removeDocumentItem(document.document_id());
        }
    }
}

}  // namespace browser
