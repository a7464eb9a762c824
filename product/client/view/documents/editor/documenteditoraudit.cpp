/*
 * Turns an audited editor action into a serialised request that the main window sends. The
 * constructor keeps its own copy of the opened record, send() picks the message type that belongs
 * to the opcode, and AuditPayload() fills and serialises it. Only the constructor writes the copy,
 * so later changes to the caller's record do not reach the requests.
 */
#include "product/client/view/documents/editor/documenteditoraudit.h"

#include "library/gui/framework/abstractmainwindow.h"

#include "logeventcopydocumenttoclipboardrequest3.pb.h"
#include "logeventexportdocumenttopdffilerequest3.pb.h"
#include "logeventexportdocumenttotextfilerequest3.pb.h"
#include "logeventpastedocumentfromclipboardrequest3.pb.h"
#include "logeventprintdocumentrequest3.pb.h"

#include <string>

namespace {

// The generated message classes have no common base with these setters, so the shared filling is a
// template. `payload` may be used only when the result is true.
template <typename Request>
bool AuditPayload(const zarv::data::Document& document, unsigned int size, std::string& payload)
{
    Request request;
    *request.mutable_document() = document;
    request.set_size(static_cast<int>(size));
    return request.SerializeToString(&payload);
}

}  // namespace

DocumentEditorAudit::DocumentEditorAudit(AbstractMainWindow& window, const zarv::data::Document& opened)
    : m_window(window)
    , m_document(opened)
{
    // Cleared in the copy only; the caller's record keeps its body. Left in, the whole text would
    // travel with each audit request.
    m_document.clear_document_body();
}

void DocumentEditorAudit::send(common::Opcode majorOpcode, unsigned int size) const
{
    std::string payload;
    bool serialised = false;
    switch (majorOpcode) {
    case common::LogEventExportDocumentToTextFile:
        serialised = AuditPayload<zarv::data::LogEventExportDocumentToTextFileRequest>(m_document, size, payload);
        break;
    case common::LogEventExportDocumentToPdfFile:
        serialised = AuditPayload<zarv::data::LogEventExportDocumentToPdfFileRequest>(m_document, size, payload);
        break;
    case common::LogEventPrintDocument:
        serialised = AuditPayload<zarv::data::LogEventPrintDocumentRequest>(m_document, size, payload);
        break;
    case common::LogEventCopyDocumentToClipboard:
        serialised = AuditPayload<zarv::data::LogEventCopyDocumentToClipboardRequest>(m_document, size, payload);
        break;
    case common::LogEventPasteDocumentFromClipboard:
        serialised = AuditPayload<zarv::data::LogEventPasteDocumentFromClipboardRequest>(m_document, size, payload);
        break;
    // Another opcode leaves `serialised` false, so nothing is sent, as when serialising fails.
    default:
        break;
    }
    if (serialised) {
        m_window.sendRequest(majorOpcode, common::Untagged, payload);
    }
}
