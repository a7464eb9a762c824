/*
 * Opens, raises and closes document editor windows in answer to bus requests and replies. The
 * constructor ties each opcode to a handler, and both kinds of opening reply end in
 * openDocument(), which goes by the document id. Applied options and deletions take their own
 * paths, to an event and to the closing of windows.
 */
#include "product/client/view/documents/editor/documenteditormanager.h"

#include "library/gui/framework/servercall.h"
#include "library/gui/keys/keyopeners.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/documents/editor/documenteditorview.h"

namespace {

// Goes with a document id to raiseOrOpenWindow() and CloseWindows(), so that both match windows by
// the same id.
int EditorDocumentIdOf(const DocumentEditorView& editor)
{
    return editor.getDocument().document_id();
}

}  // namespace

DocumentEditorManager::DocumentEditorManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
{
    m_requestTable.add(common::ApplyDocumentEditorOptions, RequestTable::AnyMinor, this,
                       &DocumentEditorManager::optionsApplied);
    // The minor opcode keeps selections made for another purpose, such as a revision history, from
    // opening editors. A deletion is taken with any minor, since the document is gone whoever
    // asked for it.
    m_replyTable.add(common::SelectDocument, common::OpenDocumentEditorView, this,
                     &DocumentEditorManager::documentsSelected);
    m_replyTable.add(common::SelectDocumentKey, common::OpenDocumentEditorView, this,
                     &DocumentEditorManager::documentKeySelected);
    m_replyTable.add(common::DeleteDocument, ReplyTable::AnyMinor, this, &DocumentEditorManager::documentDeleted);
}

DocumentEditorManager::~DocumentEditorManager() = default;

void DocumentEditorManager::openDocument(const zarv::data::Document& document,
                                         const zarv::data::DocumentKey* openedThrough)
{
    // The lambda holds `document` by reference, so it may run only during this call.
    raiseOrOpenWindow<DocumentEditorView>(document.document_id(), EditorDocumentIdOf, [&document, openedThrough]() {
        return new DocumentEditorView(document, nullptr, openedThrough);
    });
}

void DocumentEditorManager::optionsApplied(const BusRequest&)
{
    emit deliverEvent(common::DocumentEditorOptionsChanged, common::Untagged, std::string());
}

void DocumentEditorManager::documentsSelected(const BusReply&, const zarv::data::SelectDocumentReply& reply)
{
    // The editors that open and their lookups end by one deadline.
    const ActionDeadline opening;
    for (const zarv::data::Document& document : reply.document()) {
        openDocument(document);
    }
}

void DocumentEditorManager::documentKeySelected(const BusReply&, const zarv::data::SelectDocumentKeyReply& reply)
{
    // The key as the server holds it now, not as it was listed: the owner
    // may have narrowed it since.
    const zarv::data::DocumentKey* key = AdmitOpenedDocumentKey(reply);
    // A key that is not admitted opens nothing.
    if (!key) {
        return;
    }
    // The editor enforces the key's rights, not the owner's, and holds only
    // while the key admits it.
    zarv::data::Document document = key->document_key_document();
    *document.mutable_document_security_descriptor() = key->document_key_security_descriptor();
    // `document` is a copy carrying the key's descriptor; the record inside the reply keeps its
    // own.
    openDocument(document, key);
}

void DocumentEditorManager::documentDeleted(const BusReply&,
                                            const zarv::data::DeleteDocumentRequest& request,
                                            const zarv::data::DeleteDocumentReply&)
{
    // The id comes from the request, which is handed over along with its reply.
    CloseWindows<DocumentEditorView>(request.document_id(), EditorDocumentIdOf);
}
