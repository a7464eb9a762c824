/*
 * Turns the browser's folder and document commands into server requests. Creations, pastes and
 * confirmed deletions are sent directly, while renames, redescriptions and moves build an update
 * request and go through write. There WriteJudgedOnRead reads the record again and then sends the
 * request, or calls one of the m_unsent callbacks so that the panes can follow without a reply, or
 * tells that the read failed. Commands that need the open folder take it from m_sidePane and do
 * nothing when there is none.
 */
#include "product/client/view/documents/browser/documentbrowseroperations.h"

#include "library/common/clock.h"
#include "library/core/lib/registry.h"
#include "library/core/proxy/documentwriter.h"
#include "library/database/lib/dbid.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/dialogs/itemcreationdialogs.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/inputdialog.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/servercall.h"
#include "product/client/view/documents/browser/documentbrowseritems.h"
#include "product/client/view/documents/browser/documentbrowsertexts.h"
#include "product/client/view/documents/browser/sidepanelistwidget.h"
#include "product/client/view/documents/documentbody.h"
#include "product/client/view/documents/documentchanges.h"

#include "deletedocumentrequest3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderrequest3.pb.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QTime>

#include <string>
#include <utility>

using browser::DocumentMimeType;

namespace {

// The rename and redescribe prompts: window title, label, and the title and
// text of the warning about a blank answer.
struct PromptTexts
{
    // The members are text keys: askText passes each through browser::Tr before it is shown.
    const char* title;
    const char* label;
    const char* warningTitle;
    const char* warningText;
};

// The values are indexes into Prompts, so both must keep the same order: RenameDocumentPrompt is 2
// and picks the third row.
enum Prompt
{
    RenameFolderPrompt,
    RedescribeFolderPrompt,
    RenameDocumentPrompt,
    RedescribeDocumentPrompt
};

// A new row needs an enumerator at the same position in Prompt, because askText indexes this array
// without a range check.
const PromptTexts Prompts[] = {
    {"RenameFolderDialogWindowTitle", "NewFolderName:", "RenameFolder", "FolderNameIsEmptyWarning"},
    {"RedescribeFolderDialogWindowTitle", "NewFolderDescription:", "RedescribeFolder",
     "FolderDescriptionIsEmptyWarning"},
    {"RenameDocumentDialogWindowTitle", "NewDocumentName:", "RenameDocument", "DocumentNameIsEmptyWarning"},
    {"RedescribeDocumentDialogWindowTitle", "NewDocumentDescription:", "RedescribeDocument",
     "DocumentDescriptionIsEmptyWarning"},
};

// The delete confirmations: window title, icon and question.
struct DeletionTexts
{
    const char* title;
    // A resource path, used as it stands, whereas the title and the text are keys for browser::Tr.
    const char* icon;
    const char* text;
};

// Indexes into Deletions, in the order of its rows, as Prompt is for Prompts.
enum Deletion
{
    FolderDeletion,
    DocumentDeletion
};

const DeletionTexts Deletions[] = {
    {"DeleteFolderWindowTitle", ":icons/32x32/item-delete.png", "DeleteFolderConfirmation"},
    {"DeleteDocumentWindowTitle", ":icons/32x32/item-delete.png", "DeleteDocumentConfirmation"},
};

// A pasted document's name is at most this many characters.
constexpr int MaxDocumentNameLength = 63;

// Takes universal time, so the stored dates do not depend on the client's time zone. The time in a
// pasted document's name is local instead, as the user reads it.
std::string Now()
{
    return DbTimestamp(common::Clock::universalTime()).toDbString();
}

}  // namespace

// The window and the side pane are kept by reference and must outlive this object. The callbacks
// are moved into a const member, so they cannot be exchanged later.
DocumentBrowserOperations::DocumentBrowserOperations(AbstractViewWindow& window,
                                                     const SidePaneListWidget& sidePane,
                                                     Unsent unsent)
    : m_window(window)
    , m_sidePane(sidePane)
    , m_unsent(std::move(unsent))
{}

namespace {

// What a write of a folder and of a document differ in: the record it
// names, its reading now, its operation and the words for one found gone.
const zarv::data::Folder& WrittenRecord(const zarv::data::UpdateFolderRequest& request)
{
    // The overloads from here to GoneTextOf let one template serve both request types: the
    // compiler picks the folder or the document version by the argument. A further record type
    // would need an overload of each.
    return request.folder();
}

const zarv::data::Document& WrittenRecord(const zarv::data::UpdateDocumentRequest& request)
{
    return request.document();
}

auto RecordNowOf(const zarv::data::Folder& folder)
{
    // FolderNow and DocumentNow are different types, hence the auto. WriteJudgedOnRead needs the
    // same of both: a test for success, the record by dereference, gone() and failureText().
    return FolderNow(folder.folder_id());
}

auto RecordNowOf(const zarv::data::Document& document)
{
    return DocumentNow(document.document_id());
}

common::Opcode WriteOperationOf(const zarv::data::UpdateFolderRequest&)
{
    return common::UpdateFolder;
}

common::Opcode WriteOperationOf(const zarv::data::UpdateDocumentRequest&)
{
    return common::UpdateDocument;
}

const std::string& WrittenName(const zarv::data::Folder& folder)
{
    // A write that carries no name yields the field's default here, since an unset protobuf field
    // can still be read.
    return folder.folder_name();
}

const std::string& WrittenName(const zarv::data::Document& document)
{
    return document.document_name();
}

const char* GoneTextOf(const zarv::data::UpdateFolderRequest&)
{
    // A key for browser::Tr, which the caller applies.
    return "FolderDeletedElsewhere";
}

const char* GoneTextOf(const zarv::data::UpdateDocumentRequest&)
{
    return "DocumentDeletedElsewhere";
}

// The write as read now: sent, held already (not sent), the record gone, or
// the read not done (told by the caller with the read's failure).
template <typename Request, typename Held, typename Gone>
void WriteJudgedOnRead(AbstractViewWindow& window,
                       common::Opcode minorOpcode,
                       const Request& request,
                       const Held& held,
                       const Gone& gone)
{
    // Refers into the request, which outlives this call. The held callback gets the same
    // reference, so a callback that wants the record later must copy it.
    const auto& written = WrittenRecord(request);
    const common::Opcode majorOpcode = WriteOperationOf(request);
    const ChangeNotDone notDone = browser::ChangeNotDoneOf(majorOpcode, minorOpcode, WrittenName(written));
    // The read, the write and the rows that its reply lists or moves in
    // every browser end by one deadline.
    const ActionDeadline writing;
    // The read has to come after the deadline object is made, or its time would not count towards
    // the common limit.
    const auto now = RecordNowOf(written);
    if (!now) {
        // A reading that tests false has two causes. When the record is gone, its row is taken
        // away first; when the read failed, the row stays, as nothing is known about the record.
        // Both then reach the same status bar message.
        if (now.gone()) {
            gone();
        }
        window.tellNotDone(AbstractMainWindow::NotDone::OnStatusBar, notDone.refused,
                           now.failureText(browser::Tr(GoneTextOf(request))));
        return;
    }
    // If the user renames a folder to "Plans" and the server already has it as "Plans", nothing is
    // sent: the held callback gets the written fields, and the panes show them even if the listed
    // row still had an older name.
    if (HoldsWrite(*now, request)) {
        held(written);
        return;
    }
    // The minor opcode goes out with the request because the major one is the same for a rename, a
    // redescription and a move; the reply handlers tell them apart by it.
    window.sendRequest(majorOpcode, minorOpcode, request);
}

}  // namespace

// Supplies the folder callbacks to the shared template. The minor opcode is captured for
// folderHeld, so that the panes know which kind of write to show, while folderGone needs the id
// alone.
void DocumentBrowserOperations::write(common::Opcode minorOpcode, const zarv::data::UpdateFolderRequest& request)
{
    const int folderId = request.folder().folder_id();
    WriteJudgedOnRead(
        m_window, minorOpcode, request,
        [this, minorOpcode](const zarv::data::Folder& written) { m_unsent.folderHeld(minorOpcode, written); },
        [this, folderId] { m_unsent.folderGone(folderId); });
}

// The document counterpart of the folder overload: same judgement, with the document callbacks.
void DocumentBrowserOperations::write(common::Opcode minorOpcode, const zarv::data::UpdateDocumentRequest& request)
{
    const int documentId = request.document().document_id();
    WriteJudgedOnRead(
        m_window, minorOpcode, request,
        [this, minorOpcode](const zarv::data::Document& written) { m_unsent.documentHeld(minorOpcode, written); },
        [this, documentId] { m_unsent.documentGone(documentId); });
}

// Asks for a name and a description and sends the insertion of a folder below the open one. The
// parent is fixed before the dialog opens, and a cancelled dialog or an empty name ends the
// command with nothing sent.
void DocumentBrowserOperations::newFolder()
{
    int parentId = 0;
    // The call fills parentId when it returns true. Without an open folder there is no parent, so
    // the dialog is not shown at all.
    if (!m_sidePane.selectedFolderId(parentId)) {
        return;
    }
    CreateFolderDialog dialog(&m_window);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString name = dialog.getFolderName();
    if (name.isEmpty()) {
        MessageBox::warning(&m_window, browser::Tr("NewFolder"), browser::Tr("FolderNameIsEmptyWarning"),
                            MessageBox::Ok);
        return;
    }
    zarv::data::InsertFolderRequest request;
    zarv::data::Folder& folder = *request.mutable_folder();
    folder.set_folder_user_id(LoggedOnUser().user_id());
    folder.set_folder_parent_id(parentId);
    folder.set_folder_name(name.toStdString());
    folder.set_folder_description(dialog.getFolderDescription().toStdString());
    folder.set_folder_properties(0);
    folder.set_folder_creation_date(Now());
    // All ten descriptor fields that pasteItem copies for a document are set here by hand, as a
    // new folder has no source to take them from.
    zarv::data::SecurityDescriptor& descriptor = *folder.mutable_folder_security_descriptor();
    descriptor.set_active(1);
    descriptor.set_active_region(std::string());
    descriptor.set_active_from("00:00:00");
    descriptor.set_active_to("00:00:00");
    descriptor.set_audits(0);
    descriptor.set_password(std::string());
    descriptor.set_permissions(0);
    descriptor.set_session_duration(0);
    // The maximum goes through DbTimestamp so that it is written in the same database form as the
    // creation date.
    descriptor.set_expiration_date(DbTimestamp(std::string(DbTimestamp::m_MaxTimestamp)).toDbString());
    descriptor.set_expiration_action(0);
    // No row is added here. The folder gets its id from the server, and the reply handler lists it
    // with that id.
    m_window.sendRequest(common::InsertFolder, common::Untagged, request);
}

// Follows the steps of newFolder, but leaves the fields that the dialog does not ask for to
// DocumentWriter.
void DocumentBrowserOperations::newDocument()
{
    int folderId = 0;
    if (!m_sidePane.selectedFolderId(folderId)) {
        return;
    }
    CreateDocumentDialog dialog(&m_window);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString name = dialog.getDocumentName();
    if (name.isEmpty()) {
        MessageBox::warning(&m_window, browser::Tr("NewDocument"), browser::Tr("DocumentNameIsEmptyWarning"),
                            MessageBox::Ok);
        return;
    }
    zarv::data::InsertDocumentRequest request;
    zarv::data::Document& document = *request.mutable_document();
    // The writer is a temporary that ends with this statement. It must come before the setters
    // below, so that the owner, folder, name and description are the last values written.
    DocumentWriter(document, DocumentProxy::Permissive);
    document.set_document_user_id(LoggedOnUser().user_id());
    document.set_document_folder_id(folderId);
    document.set_document_name(name.toStdString());
    document.set_document_description(dialog.getDocumentDescription().toStdString());
    m_window.sendRequest(common::InsertDocument, common::Untagged, request);
}

// Shows the dialog filled with the present text. Accepting it unchanged returns that text like any
// other answer; it is write that then finds the server holding it and sends nothing.
std::optional<QString> DocumentBrowserOperations::askText(int prompt, const std::string& initial)
{
    const PromptTexts& texts = Prompts[prompt];
    InputDialog dialog(&m_window);
    dialog.setWindowTitle(browser::Tr(texts.title));
    dialog.setLabelText(browser::Tr(texts.label));
    dialog.setWindowIcon(QIcon(QStringLiteral(":icons/32x32/item-rename.png")));
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(QString::fromStdString(initial));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // Trimming comes before the test for blank: "  " is warned about, and " Plans " is returned as
    // "Plans".
    const QString text = dialog.textValue().trimmed();
    if (text.isEmpty()) {
        MessageBox::warning(&m_window, browser::Tr(texts.warningTitle), browser::Tr(texts.warningText), MessageBox::Ok);
        // A blank answer looks like a cancelled one to the caller, which needs just one test; the
        // user has been told already.
        return std::nullopt;
    }
    return text;
}

// Takes the id and the suggested name from the listed row. The write is built from the id and the
// new name alone, so older values in the row cannot overwrite newer ones on the server.
void DocumentBrowserOperations::renameFolder(const zarv::data::Folder& folder)
{
    if (const auto text = askText(RenameFolderPrompt, folder.folder_name())) {
        write(common::RenameFolder, FolderNameWrite(folder.folder_id(), text->toStdString()));
    }
}

// Works as renameFolder does, on the description. A blank answer is refused here too, so this
// command cannot clear a description.
void DocumentBrowserOperations::redescribeFolder(const zarv::data::Folder& folder)
{
    if (const auto text = askText(RedescribeFolderPrompt, folder.folder_description())) {
        write(common::RedescribeFolder, FolderDescriptionWrite(folder.folder_id(), text->toStdString()));
    }
}

// Works as renameFolder does, through the document overload of write.
void DocumentBrowserOperations::renameDocument(const zarv::data::Document& document)
{
    if (const auto text = askText(RenameDocumentPrompt, document.document_name())) {
        write(common::RenameDocument, DocumentNameWrite(document.document_id(), text->toStdString()));
    }
}

// Works as redescribeFolder does, and likewise refuses a blank description.
void DocumentBrowserOperations::redescribeDocument(const zarv::data::Document& document)
{
    if (const auto text = askText(RedescribeDocumentPrompt, document.document_description())) {
        write(common::RedescribeDocument, DocumentDescriptionWrite(document.document_id(), text->toStdString()));
    }
}

// Picks the texts by a Deletion value and counts any result other than Ok as a refusal.
bool DocumentBrowserOperations::confirmDeletion(int deletion, const std::string& name)
{
    const DeletionTexts& texts = Deletions[deletion];
    MessageBox box(MessageBox::Question, browser::Tr(texts.title), browser::Tr(texts.text),
                   MessageBox::Ok | MessageBox::Cancel, &m_window);
    box.setWindowIcon(QIcon(QString::fromLatin1(texts.icon)));
    // The name goes into a text of its own, so the translated question needs no placeholder for
    // it.
    box.setInformativeText(QString::fromStdString(name));
    // Cancel is the default, so that pressing Enter without reading does not delete.
    box.setDefaultButton(MessageBox::Cancel);
    return box.exec() == MessageBox::Ok;
}

// Sends the deletion without reading the record first, unlike the field writes. Whether the folder
// was gone already is found out by the reply handler after a refusal.
void DocumentBrowserOperations::deleteFolder(const zarv::data::Folder& folder)
{
    if (confirmDeletion(FolderDeletion, folder.folder_name())) {
        // The delete and the read that a refusal of it makes, to tell a
        // folder deleted elsewhere, end by one deadline.
        const ActionDeadline deleting;
        // The audit line of a deletion names the folder by its id and name.
        zarv::data::DeleteFolderRequest request;
        request.set_folder_id(folder.folder_id());
        request.set_folder_name(folder.folder_name());
        m_window.sendRequest(common::DeleteFolder, common::Untagged, request);
    }
}

void DocumentBrowserOperations::deleteDocument(const zarv::data::Document& document)
{
    if (confirmDeletion(DocumentDeletion, document.document_name())) {
        // Made after the confirmation, so the time the user takes to answer does not use up the
        // deadline.
        const ActionDeadline deleting;
        zarv::data::DeleteDocumentRequest request;
        request.set_document_id(document.document_id());
        // The reply handler takes the name from the request again when it reports a refused
        // deletion.
        request.set_document_name(document.document_name());
        m_window.sendRequest(common::DeleteDocument, common::Untagged, request);
    }
}

// A move names the record and its new place only: the listed row may be older
// than the record on the server, which another window or session may have
// changed meanwhile.
void DocumentBrowserOperations::moveFolder(const zarv::data::Folder& folder, int folderId)
{
    // A browser that shows the target folder lists the moved folder from the
    // reply, within the write's deadline.
    write(common::MoveFolder, FolderMoveWrite(folder.folder_id(), folderId));
}

// Moves into the open folder; without one the command has no target and does nothing.
void DocumentBrowserOperations::moveFolder(const zarv::data::Folder& folder)
{
    int folderId = 0;
    if (m_sidePane.selectedFolderId(folderId)) {
        moveFolder(folder, folderId);
    }
}

// The target goes through write, so a document already in that folder causes no request.
void DocumentBrowserOperations::moveDocument(const zarv::data::Document& document, int folderId)
{
    write(common::MoveDocument, DocumentMoveWrite(document.document_id(), folderId));
}

// The document counterpart of the move into the open folder.
void DocumentBrowserOperations::moveDocument(const zarv::data::Document& document)
{
    int folderId = 0;
    if (m_sidePane.selectedFolderId(folderId)) {
        moveDocument(document, folderId);
    }
}

// Puts the serialized record on the clipboard under the browser's own MIME type, which pasteItem
// looks for. It is a snapshot: later changes to the document do not reach it.
void DocumentBrowserOperations::copyDocument(const zarv::data::Document& document)
{
    // The clipboard takes ownership in setMimeData, so the object must not be deleted here.
    auto* data = new QMimeData;
    data->setData(DocumentMimeType, QByteArray::fromStdString(document.SerializeAsString()));
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

// Builds a new document from the one on the clipboard. The checks for format, content, target
// folder, name length and body size all come before the request is built, so a failed one leaves
// nothing half done.
void DocumentBrowserOperations::pasteItem()
{
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // Other clipboard content is no error, just nothing to paste, so it is passed over without a
    // message.
    if (!data || !data->hasFormat(DocumentMimeType)) {
        return;
    }
    const QByteArray bytes = data->data(DocumentMimeType);
    zarv::data::Document source;
    // Empty bytes need their own test, because protobuf parses them successfully as a message with
    // no field set.
    if (bytes.isEmpty() || !source.ParseFromString(bytes.toStdString())) {
        m_window.showFailureLine(QString(), browser::Tr("ClipboardDocumentUnreadable"));
        return;
    }
    int folderId = 0;
    // The id is tested second because the call on the left fills it. A selection with a null id is
    // no place to insert into.
    if (!m_sidePane.selectedFolderId(folderId) || DbId(folderId).null()) {
        return;
    }
    // "Plan" pasted at 14:05:09.123 becomes "Plan - Copy (14:05:09.123)". The milliseconds keep
    // repeated pastes apart, and passing both arguments in one call keeps a "%2" in the source
    // name from being replaced.
    const QString name = QStringLiteral("%1 - Copy (%2)")
                             .arg(QString::fromStdString(source.document_name()),
                                  QTime::fromMSecsSinceStartOfDay(
                                      static_cast<int>(common::Clock::localTime().time_of_day().total_milliseconds()))
                                      .toString(QStringLiteral("hh:mm:ss.zzz")));
    // The suffix takes 22 characters, so a source name of 41 just fits the limit of 63 and one of
    // 42 is refused. The name is not shortened.
    if (name.size() > MaxDocumentNameLength) {
        m_window.showFailureLine(QString(), browser::Tr("PastedDocumentNameTooLong").arg(MaxDocumentNameLength));
        return;
    }
    // The clipboard may hold anything: the copy belongs to the user who
    // pastes it, and its body must be one the server can take.
    if (source.document_body().size() > static_cast<std::size_t>(MaximumDocumentBodyBytes)) {
        m_window.showFailureLine(QString(), browser::Tr("DocumentOnClipboardTooLarge"));
        return;
    }
    zarv::data::InsertDocumentRequest request;
    // Fields are set one by one instead of copying the source whole, so its id, owner, folder and
    // dates do not come along.
    zarv::data::Document& document = *request.mutable_document();
    document.set_document_user_id(LoggedOnUser().user_id());
    document.set_document_folder_id(folderId);
    document.set_document_name(name.toStdString());
    document.set_document_description(source.document_description());
    document.set_document_properties(source.document_properties());
    document.set_document_body(source.document_body());
    document.set_document_body_format(source.document_body_format());
    // One reading serves both dates, so a fresh copy has equal creation and modification times.
    const std::string now = Now();
    document.set_document_creation_date(now);
    document.set_document_modification_date(now);
    const zarv::data::SecurityDescriptor& from = source.document_security_descriptor();
    zarv::data::SecurityDescriptor& to = *document.mutable_document_security_descriptor();
    to.set_active(from.active());
    to.set_active_region(from.active_region());
    to.set_active_from(from.active_from());
    to.set_active_to(from.active_to());
    to.set_audits(from.audits());
    to.set_password(from.password());
    to.set_permissions(from.permissions());
    to.set_session_duration(from.session_duration());
    to.set_expiration_date(from.expiration_date());
    to.set_expiration_action(from.expiration_action());
    // The same operation as in newDocument, so one reply handler lists the new row for both.
    m_window.sendRequest(common::InsertDocument, common::Untagged, request);
}
