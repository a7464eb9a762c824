#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/usegate.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/messageviewer.h"

#include "message3.pb.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class AbstractTextReader;
class QAction;
class QCheckBox;
class QHBoxLayout;
class QLabel;

// The payload of the audit request (a LogEvent...MessageRequest) of one use
// of a message's text: the message and the count, stored unchanged in the
// signed field. Nothing when the record does not serialise.
template <typename Request>
std::optional<std::string> MessageAuditPayload(const zarv::data::Message& message, unsigned int size)
{
    Request request;
    *request.mutable_message() = message;
    request.set_size(static_cast<int>(size));
    std::string payload;
    if (!request.SerializeToString(&payload)) {
        return std::nullopt;
    }
    return payload;
}

// The window's actions that offer the uses of the chain pane's text.
struct MessageTextActions
{
    QAction* copy;
    QAction* selectAll;
    QAction* exportToTextFile;
    QAction* exportToPdfFile;
    QAction* print;
    QAction* printPreview;
};

// The read-only chain pane of the message reader and editor with its content
// filters: a label and four boxes, one per use of the pane's text (copying to
// the clipboard, export to a text file, export to a PDF file, printing). A
// checked box narrows the chain to the messages that allow that use, and the
// window offers the use only while its box is checked. Every use that the
// pane's text (or any other pane the window names) is put to is audited as a
// request of the window, with the window's message. The window places the
// row of the label and the boxes (newFilterRow) and the pane in its own
// layouts, which then own them.
//
// Every use of the pane's text passes the window's gate, whose judge the
// mixin is: it reads the shown message and its chain as their authors leave
// them now, and judges the use's own right on the message: a use of the
// text is granted only when the messages that the boxes let through are
// those the page was built from, as they were then (the window's other
// uses, an answer, on the message's rights alone). The judgement compares
// those records, never the pages: a copy costs the reads, not a page built
// again. When they differ, the pane shows the new page; when the message
// went, or its View did, the pane is blanked.
class MessageReaderMixin : public MessageViewer, public UseJudge
{
public:
    // The window that audits the uses; `selectable`, how the pane's text may
    // be selected while the copy box is checked.
    MessageReaderMixin(AbstractViewWindow& window, Qt::TextInteractionFlags selectable);
    ~MessageReaderMixin() override;

    // The message that the window shows.
    virtual const zarv::data::Message& getMessage() const = 0;

protected:
    // The label and the four boxes in a row, for the window's layout.
    QHBoxLayout* newFilterRow() const;

    // Shows the message and its chain again, narrowed by the four boxes.
    void displayFilteredMessageChain(const zarv::data::Message& message);
    // The pane shows no chain of a message (none, or it could not be read).
    void forgetShownChain();
    // Whether the pane's text may be put to `use` now (UseJudge).
    UseVerdict judge(Use use) override;
    // The gate of the pane's text and of the window's other uses.
    UseGate& useGate() const { return *m_useGate; }
    // The message as the judge last read it; nothing when that read found
    // no message.
    const std::optional<zarv::data::Message>& readAtLastUse() const { return m_readAtLastUse; }
    // Shows the window's chain again under the boxes' states.
    virtual void displayFilteredChain() = 0;
    // The message went, or its View did, and the pane was blanked: what else
    // the window shows of the message goes too.
    virtual void messageWithdrawn() {}

    // Once the window's actions exist: a change of any box shows the chain
    // again, and each box enables the actions of its use while it is checked.
    void connectFilters(const MessageTextActions& actions);
    // What a box's change does; the actions are those given to
    // connectFilters.
    void filterStateChanged(int state);
    void filterEditCopyStateChanged(int state);
    void filterExportToTextFileStateChanged(int state);
    void filterExportToPdfFileStateChanged(int state);
    void filterPrintStateChanged(int state);

    // Audits every export, print and copy of the pane's text.
    void auditUsesOf(const AbstractTextReader* pane);
    void exportBytesToTextFile(unsigned int bytesOut);
    void exportBytesToPdfFile(unsigned int bytesOut);
    void printBytes(unsigned int bytesOut);
    void copyBytesToClipboard(unsigned int bytesOut);
    // Sends the audit of one use of the message's text as the window's own
    // request.
    template <typename Request>
    void sendAudit(common::Opcode majorOpcode, unsigned int size)
    {
        if (const std::optional<std::string> payload = MessageAuditPayload<Request>(getMessage(), size)) {
            m_window.sendRequest(majorOpcode, common::Untagged, *payload);
        }
    }

    QLabel* const m_filterContentsLabel;
    QCheckBox* const m_filterCopiedToClipboardCheckBox;
    QCheckBox* const m_filterExportedToTextFileCheckBox;
    QCheckBox* const m_filterExportedToPdfFileCheckBox;
    QCheckBox* const m_filterPrintedCheckBox;

private:
    // The four boxes' states, in the order of the boxes.
    using FilterStates = std::array<bool, 4>;
    FilterStates filterStates() const;
    // The page of the message and its chain that the boxes allow now, read
    // now and built by the function returned, and the messages of the chain
    // it was built from (nothing when the chain could not be read).
    PageProof::Build filteredPage(const zarv::data::Message& message,
                                  std::optional<std::vector<zarv::data::Message>>* chain) const;
    // The messages of a page that the boxes let through, as their authors
    // left them: what the page shows of them.
    std::vector<zarv::data::Message> shownOf(const zarv::data::Message& message,
                                             const std::optional<std::vector<zarv::data::Message>>& chain,
                                             const FilterStates& states) const;

    // The pane shows nothing of the message any more.
    void blankChain();

    AbstractViewWindow& m_window;
    UseGate* const m_useGate;
    const Qt::TextInteractionFlags m_selectable;
    // The message whose chain the pane shows under the boxes, the chain's
    // messages the page was built from, and the boxes' states then.
    std::optional<zarv::data::Message> m_shownMessage;
    std::optional<std::vector<zarv::data::Message>> m_shownChain;
    FilterStates m_shownStates{};
    std::optional<zarv::data::Message> m_readAtLastUse;
    MessageTextActions m_actions{};
};
