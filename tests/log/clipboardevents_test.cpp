/*
 * Builds the check rows for the audit events of copying, exporting, pasting and printing documents
 * and messages. WithDocument and WithMessage serialise a request, DocumentDetails and
 * MessageDetails give the pairs its line should carry with details on, and RequestCase joins them
 * into a row. ClipboardCases returns the rows, and the instantiation at the end hands them to
 * EventChecks, whose tests run once per row. Pairs are compared exactly, so a new pair in one of
 * these lines needs a matching change here.
 */
#include "tests/log/eventchecks.h"

#include "logeventcopydocumenttoclipboardrequest3.pb.h"
#include "logeventcopymessagetoclipboardrequest3.pb.h"
#include "logeventexportdocumenttopdffilerequest3.pb.h"
#include "logeventexportdocumenttotextfilerequest3.pb.h"
#include "logeventexportmessagetopdffilerequest3.pb.h"
#include "logeventexportmessagetotextfilerequest3.pb.h"
#include "logeventpastedocumentfromclipboardrequest3.pb.h"
#include "logeventpastemessagefromclipboardrequest3.pb.h"
#include "logeventprintdocumentrequest3.pb.h"
#include "logeventprintmessagerequest3.pb.h"

#include <climits>

namespace logtest {
namespace {

using zarv::data::Document;
using zarv::data::LogEventCopyDocumentToClipboardRequest;
using zarv::data::LogEventCopyMessageToClipboardRequest;
using zarv::data::LogEventExportDocumentToPdfFileRequest;
using zarv::data::LogEventExportDocumentToTextFileRequest;
using zarv::data::LogEventExportMessageToPdfFileRequest;
using zarv::data::LogEventExportMessageToTextFileRequest;
using zarv::data::LogEventPasteDocumentFromClipboardRequest;
using zarv::data::LogEventPasteMessageFromClipboardRequest;
using zarv::data::LogEventPrintDocumentRequest;
using zarv::data::LogEventPrintMessageRequest;

// The ten requests share their shape: a record and a byte count.
template <class Request>
std::string WithDocument(std::optional<int> id, std::optional<std::string> name, std::optional<int> size = 120)
{
    // An empty optional leaves its field unset, which differs from setting an empty value. In a
    // print request the name {} ends in "Bad document name!", while the name "" passes and only
    // drops cs1 and its label from the line.
    return Bytes<Request>([&](Request& r) {
        // mutable_document() creates the record even if neither id nor name follows, so these
        // requests get past "Bad document!". That warning takes a request with no record at all,
        // which is why EmptyDocumentRequest passes "" instead of calling this helper.
        Document* document = r.mutable_document();
        if (id)
            document->set_document_id(*id);
        if (name)
            document->set_document_name(*name);
        // No row expects this text, so an event that wrote the description into its line would
        // fail the exact comparison of pairs.
        document->set_document_description("not read");
        // The size belongs to the request, not to the record. Leaving it out is no fault:
        // WithoutSize expects a full line with out=0 and no warning.
        if (size)
            r.set_size(*size);
    });
}

// Follows the same rule for empty optionals as WithDocument. Request cannot be deduced from the
// arguments, so each call has to name it.
template <class Request>
std::string WithMessage(std::optional<int> id, std::optional<std::string> subject, std::optional<int> size = 120)
{
    return Bytes<Request>([&](Request& r) {
        // The record exists from here on, so MessageWithoutId ends in "Bad message id!" and not in
        // "Bad message!".
        zarv::data::Message* message = r.mutable_message();
        if (id)
            message->set_message_id(*id);
        if (subject)
            message->set_message_subject(*subject);
        message->set_message_description("not read");
        if (size)
            r.set_size(*size);
    });
}

// The key and the direction go together: data going out is counted under "out" with direction "1",
// pasted data under "in" with "0". The size is text because pairs hold what the line writes, so
// DocumentDetails("in", "0", "-3") yields in=-3 beside id 42 and name Plan.
Pairs DocumentDetails(const char* bytesKey, const char* direction, const char* size = "120")
{
    return With(Document42,
                {{"cs1", "Plan"}, {"cs1Label", "documentName"}, {"deviceDirection", direction}, {bytesKey, size}});
}

// The size is fixed at 120, the default of WithMessage, so a row that passes another size cannot
// take its pairs from here.
Pairs MessageDetails(const char* bytesKey, const char* direction)
{
    return With(Message9,
                {{"cs1", "Hello"}, {"cs1Label", "messageSubject"}, {"deviceDirection", direction}, {bytesKey, "120"}});
}

// The reply stays empty and the error code 0 because these opcodes are negative: LineOf then
// builds a request event, which takes neither. The pairs in `details` apply when the details bit
// is on, those in `plain` when it is off.
CheckCase RequestCase(const char* name,
                      common::Opcode opcode,
                      const std::string& request,
                      const Expect& details,
                      const Expect& plain)
{
    return {name, opcode, request, "", 0, details, plain};
}

// A row's name becomes the end of its test names, so it must be unique within this table and hold
// only letters, digits and underscores.
std::vector<CheckCase> ClipboardCases()
{
    // Holds only for rows with id 42, name Plan and size 120 whose data goes out.
    const Pairs outbound = DocumentDetails("out", "1");
    // INT_MIN is the null id and is refused, whereas INT_MIN + 1 is usable: CopyRootId expects it
    // as cn1=-2147483647, and DocumentRootId gets as far as the missing name. A missing name warns
    // in both modes, although the line without details would not show it. In NameEscaped the
    // backslash is doubled, the equals sign gains a backslash, and carriage return and line feed
    // become two characters each, so the event stays on one line.
    return {
        // Every event with a complete record.
        RequestCase("CopyDocument", common::LogEventCopyDocumentToClipboard,
                    WithDocument<LogEventCopyDocumentToClipboardRequest>(42, "Plan"), Line(outbound), Line(Document42)),
        RequestCase("ExportDocumentToPdf", common::LogEventExportDocumentToPdfFile,
                    WithDocument<LogEventExportDocumentToPdfFileRequest>(42, "Plan"), Line(outbound), Line(Document42)),
        RequestCase("ExportDocumentToText", common::LogEventExportDocumentToTextFile,
                    WithDocument<LogEventExportDocumentToTextFileRequest>(42, "Plan"), Line(outbound),
                    Line(Document42)),
        RequestCase("PasteDocument", common::LogEventPasteDocumentFromClipboard,
                    WithDocument<LogEventPasteDocumentFromClipboardRequest>(42, "Plan"),
                    Line(DocumentDetails("in", "0")), Line(Document42)),
        RequestCase("PrintDocument", common::LogEventPrintDocument,
                    WithDocument<LogEventPrintDocumentRequest>(42, "Plan"), Line(outbound), Line(Document42)),
        RequestCase("CopyMessage", common::LogEventCopyMessageToClipboard,
                    WithMessage<LogEventCopyMessageToClipboardRequest>(9, "Hello"), Line(MessageDetails("out", "1")),
                    Line(Message9)),
        RequestCase("ExportMessageToPdf", common::LogEventExportMessageToPdfFile,
                    WithMessage<LogEventExportMessageToPdfFileRequest>(9, "Hello"), Line(MessageDetails("out", "1")),
                    Line(Message9)),
        RequestCase("ExportMessageToText", common::LogEventExportMessageToTextFile,
                    WithMessage<LogEventExportMessageToTextFileRequest>(9, "Hello"), Line(MessageDetails("out", "1")),
                    Line(Message9)),
        RequestCase("PasteMessage", common::LogEventPasteMessageFromClipboard,
                    WithMessage<LogEventPasteMessageFromClipboardRequest>(9, "Hello"), Line(MessageDetails("in", "0")),
                    Line(Message9)),
        RequestCase("PrintMessage", common::LogEventPrintMessage, WithMessage<LogEventPrintMessageRequest>(9, "Hello"),
                    Line(MessageDetails("out", "1")), Line(Message9)),

        // A copy needs no name; every other action does.
        RequestCase("CopyDocumentWithoutName", common::LogEventCopyDocumentToClipboard,
                    WithDocument<LogEventCopyDocumentToClipboardRequest>(42, {}),
                    Line(With(Document42, {{"deviceDirection", "1"}, {"out", "120"}})), Line(Document42)),
        RequestCase("CopyMessageWithoutSubject", common::LogEventCopyMessageToClipboard,
                    WithMessage<LogEventCopyMessageToClipboardRequest>(9, {}),
                    Line(With(Message9, {{"deviceDirection", "1"}, {"out", "120"}})), Line(Message9)),
        RequestCase("ExportDocumentWithoutName", common::LogEventExportDocumentToPdfFile,
                    WithDocument<LogEventExportDocumentToPdfFileRequest>(42, {}), Warns("Bad document name!"),
                    Warns("Bad document name!")),
        RequestCase("PasteDocumentWithoutName", common::LogEventPasteDocumentFromClipboard,
                    WithDocument<LogEventPasteDocumentFromClipboardRequest>(42, {}), Warns("Bad document name!"),
                    Warns("Bad document name!")),
        RequestCase("PrintMessageWithoutSubject", common::LogEventPrintMessage,
                    WithMessage<LogEventPrintMessageRequest>(9, {}), Warns("Bad message subject!"),
                    Warns("Bad message subject!")),
        RequestCase("PrintDocumentEmptyName", common::LogEventPrintDocument,
                    WithDocument<LogEventPrintDocumentRequest>(42, ""),
                    Line(With(Document42, {{"deviceDirection", "1"}, {"out", "120"}})), Line(Document42)),

        // Faulty requests.
        RequestCase("EmptyDocumentRequest", common::LogEventPrintDocument, "", Warns("Bad document!"),
                    Warns("Bad document!")),
        RequestCase("EmptyMessageRequest", common::LogEventExportMessageToTextFile, "", Warns("Bad message!"),
                    Warns("Bad message!")),
        RequestCase("UnparsableRequest", common::LogEventCopyDocumentToClipboard, NotAMessage,
                    Warns("ParseFromString failed!"), Warns("ParseFromString failed!")),
        RequestCase("DocumentWithoutId", common::LogEventExportDocumentToTextFile,
                    WithDocument<LogEventExportDocumentToTextFileRequest>({}, "Plan"), Warns("Bad document id!"),
                    Warns("Bad document id!")),
        RequestCase("MessageWithoutId", common::LogEventPasteMessageFromClipboard,
                    WithMessage<LogEventPasteMessageFromClipboardRequest>({}, "Hello"), Warns("Bad message id!"),
                    Warns("Bad message id!")),
        RequestCase("DocumentNullId", common::LogEventPrintDocument,
                    WithDocument<LogEventPrintDocumentRequest>(INT_MIN, "Plan"), Warns("Invalid document id!"),
                    Warns("Invalid document id!")),
        RequestCase("MessageNullId", common::LogEventCopyMessageToClipboard,
                    WithMessage<LogEventCopyMessageToClipboardRequest>(INT_MIN, "Hello"), Warns("Invalid message id!"),
                    Warns("Invalid message id!")),

        // Values.
        RequestCase("DocumentRootId", common::LogEventPrintDocument,
                    WithDocument<LogEventPrintDocumentRequest>(INT_MIN + 1, {}), Warns("Bad document name!"),
                    Warns("Bad document name!")),
        RequestCase(
            "CopyRootId", common::LogEventCopyDocumentToClipboard,
            WithDocument<LogEventCopyDocumentToClipboardRequest>(INT_MIN + 1, {}),
            Line({{"cn1", "-2147483647"}, {"cn1Label", "documentId"}, {"deviceDirection", "1"}, {"out", "120"}}),
            Line({{"cn1", "-2147483647"}, {"cn1Label", "documentId"}})),
        RequestCase("WithoutSize", common::LogEventPrintDocument,
                    WithDocument<LogEventPrintDocumentRequest>(42, "Plan", {}), Line(DocumentDetails("out", "1", "0")),
                    Line(Document42)),
        RequestCase("NegativeSize", common::LogEventPasteDocumentFromClipboard,
                    WithDocument<LogEventPasteDocumentFromClipboardRequest>(42, "Plan", -3),
                    Line(DocumentDetails("in", "0", "-3")), Line(Document42)),
        RequestCase("NameEscaped", common::LogEventExportDocumentToPdfFile,
                    WithDocument<LogEventExportDocumentToPdfFileRequest>(42, "C:\\a=b\r\n"),
                    Line(With(Document42, {{"cs1", "C:\\\\a\\=b\\r\\n"},
                                           {"cs1Label", "documentName"},
                                           {"deviceDirection", "1"},
                                           {"out", "120"}})),
                    Line(Document42)),
    };
}

// Google Test calls ClipboardCases() when it registers the tests, after static initialisation, so
// constants such as Document42 are ready by then. The prefix must differ from those of the other
// EventChecks tables.
INSTANTIATE_TEST_SUITE_P(Clipboard, EventChecks, ::testing::ValuesIn(ClipboardCases()), CheckCaseName());

}  // namespace
}  // namespace logtest
