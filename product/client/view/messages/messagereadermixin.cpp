/*
 * A message chain is shown in a read-only pane, narrowed by four check boxes, and its text is
 * guarded when it is used. Showing a page also stores the message, chain and box states it was
 * built from. When a use is asked for, the gate calls judge, which reads the message again,
 * compares the present chain with that stored snapshot, and grants, refuses or reports a failed
 * read. Changing a box rebuilds the page first and then switches the actions that depend on it.
 * The pane's byte counts for copies, exports and prints go out as audit requests.
 */
#include "product/client/view/messages/messagereadermixin.h"

#include "library/core/lib/registry.h"
#include "library/core/proxy/messagereader.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/waitcursor.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/abstracttextreader.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/messagechanges.h"

#include "logeventcopymessagetoclipboardrequest3.pb.h"
#include "logeventexportmessagetopdffilerequest3.pb.h"
#include "logeventexportmessagetotextfilerequest3.pb.h"
#include "logeventprintmessagerequest3.pb.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>

#include <google/protobuf/util/message_differencer.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

QCheckBox* NewFilterBox(const char* text, const char* objectName)
{
    auto* box = new QCheckBox(Linguist::tr(text));
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

}  // namespace

MessageReaderMixin::MessageReaderMixin(AbstractViewWindow& window, Qt::TextInteractionFlags selectable)
    : m_filterContentsLabel(new QLabel(Linguist::tr("FilterContentsLabel")))
    , m_filterCopiedToClipboardCheckBox(NewFilterBox("FilterContentsCopiedToClipboard", "filterCopiedToClipboard"))
    , m_filterExportedToTextFileCheckBox(NewFilterBox("FilterContentsExportedToTextFile", "filterExportedToTextFile"))
    , m_filterExportedToPdfFileCheckBox(NewFilterBox("FilterContentsExportedToPdfFile", "filterExportedToPdfFile"))
    , m_filterPrintedCheckBox(NewFilterBox("FilterContentsPrinted", "filterPrinted"))
    , m_window(window)
    , m_useGate(new UseGate(window))
    , m_selectable(selectable)
{
    m_useGate->setJudge(this);
    chainReader()->setUseGate(m_useGate);
    chainReader()->setDocument(new TextDocument(chainReader()));
    chainReader()->setReadOnly(true);
    // Nothing can be selected at first; filterEditCopyStateChanged switches on m_selectable when
    // the clipboard box is checked.
    chainReader()->setTextInteractionFlags(Qt::NoTextInteraction);
}

MessageReaderMixin::~MessageReaderMixin()
{
    // Nothing the pane offered leaves unjudged once the judge is gone.
    delete m_useGate;
}

QHBoxLayout* MessageReaderMixin::newFilterRow() const
{
    // The label and boxes are created without a parent; Qt gives them one when the layout holding
    // them is installed on a widget. A second row would hold the same widgets, not new ones.
    auto* row = new QHBoxLayout;
    row->addWidget(m_filterContentsLabel);
    row->addWidget(m_filterCopiedToClipboardCheckBox);
    row->addWidget(m_filterExportedToTextFileCheckBox);
    row->addWidget(m_filterExportedToPdfFileCheckBox);
    row->addWidget(m_filterPrintedCheckBox);
    row->addStretch();
    return row;
}

MessageReaderMixin::FilterStates MessageReaderMixin::filterStates() const
{
    // The order is a contract: clipboard, text file, PDF file, print. filteredPage and shownOf
    // pass these on by index 0 to 3, so a change here must be made there too.
    return {m_filterCopiedToClipboardCheckBox->isChecked(), m_filterExportedToTextFileCheckBox->isChecked(),
            m_filterExportedToPdfFileCheckBox->isChecked(), m_filterPrintedCheckBox->isChecked()};
}

PageProof::Build MessageReaderMixin::filteredPage(const zarv::data::Message& message,
                                                  std::optional<std::vector<zarv::data::Message>>* chain) const
{
    const FilterStates states = filterStates();
    // The chain pointer is passed on to the build, so that the caller can keep the very chain the
    // page was made from and does not have to read it separately.
    return FirstPage(messageChainBuild(message, states[0], states[1], states[2], states[3], chain));
}

std::vector<zarv::data::Message>
MessageReaderMixin::shownOf(const zarv::data::Message& message,
                            const std::optional<std::vector<zarv::data::Message>>& chain,
                            const FilterStates& states) const
{
    // The message comes first, then its links in chain order, each kept only if it passes the
    // filter states given. With message A and chain B, C, where B fails, the result is A, C. Only
    // what AuthorFieldsOf keeps takes part in a later comparison; without a chain, the message
    // stands alone.
    std::vector<zarv::data::Message> shown;
    const auto take = [&](const zarv::data::Message& each) {
        if (canDisplayMessage(each, states[0], states[1], states[2], states[3])) {
            shown.push_back(AuthorFieldsOf(each));
        }
    };
    take(message);
    if (chain) {
        for (const zarv::data::Message& link : *chain) {
            take(link);
        }
    }
    return shown;
}

void MessageReaderMixin::displayFilteredMessageChain(const zarv::data::Message& message)
{
    utils::WaitCursor waitCursor(true);
    // Message, states and chain form one snapshot that judge compares as a whole, so they are
    // replaced together with the page. filteredPage reads the boxes again, within the same call,
    // and so builds from the states stored here.
    m_shownMessage = message;
    m_shownStates = filterStates();
    chainReader()->showPage(filteredPage(message, &m_shownChain));
}

void MessageReaderMixin::forgetShownChain()
{
    // m_shownStates may stay behind, because judge reads it only while m_shownMessage is set.
    m_shownMessage.reset();
    m_shownChain.reset();
}

namespace {

bool SameMessages(const std::vector<zarv::data::Message>& left, const std::vector<zarv::data::Message>& right)
{
    // Passing both ends makes a difference in length count: A, B differs from A alone. Order
    // counts as well, so A, B also differs from B, A.
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](const zarv::data::Message& one, const zarv::data::Message& other) {
                          return google::protobuf::util::MessageDifferencer::Equals(one, other);
                      });
}

}  // namespace

namespace {

// The right of a message that a use of its text needs; none for a use that
// is not of the text.
std::optional<MessageProxy::Permission> PermissionOfUse(Use use)
{
    switch (use) {
    case Use::Copy:
        return MessageProxy::CopyToClipboard;
    case Use::ExportToTextFile:
        return MessageProxy::ExportToTextFile;
    case Use::ExportToPdfFile:
        return MessageProxy::ExportToPdfFile;
    case Use::Print:
        return MessageProxy::Print;
    case Use::Search:
        return MessageProxy::Search;
    case Use::Reply:
        return MessageProxy::Reply;
    case Use::ReplyAll:
        return MessageProxy::ReplyAll;
    case Use::Forward:
        return MessageProxy::Forward;
    // These uses need no right of their own. judge then skips its last check, but has by then
    // still tested for deletion and for the right to view.
    case Use::Paste:
    case Use::Update:
    case Use::OpenAttachment:
        break;
    }
    return std::nullopt;
}

// Whether the use takes the pane's text out.
bool IsUseOfText(Use use)
{
    // For these four uses judge also compares the page with the present chain; the others, such as
    // Search or Forward, are judged on the message and its rights alone.
    return use == Use::Copy || use == Use::ExportToTextFile || use == Use::ExportToPdfFile || use == Use::Print;
}

}  // namespace

// The checks run from the broadest to the narrowest: the message still exists, could be read, may
// be viewed, its page is current, and this use is permitted. A verdict can change the pane: it is
// emptied when the message is gone or may no longer be viewed, and rebuilt when the chain has
// changed.
UseVerdict MessageReaderMixin::judge(Use use)
{
    utils::WaitCursor waitCursor(true);
    // The message's read and its chain's end by the use's one deadline.
    const ActionDeadline judging;
    // Cleared first, so that a use ending before the read succeeds does not leave the message of
    // an earlier use behind.
    m_readAtLastUse.reset();
    if (IsUseOfText(use) && !m_shownMessage && !chainReader()->document()->isEmpty()) {
        // A page rendered elsewhere (the browser's) is replaced by the page
        // built now before its text is let out.
        displayFilteredChain();
    }
    const zarv::data::Message& shown = m_shownMessage ? *m_shownMessage : getMessage();
    const MessageNow now = MessageNow::Read(shown.message_id());
    if (now.gone()) {
        // The text must be made before blankChain, which resets m_shownMessage and with it the
        // object that shown may refer to.
        const QString why = MessageDeletedText(shown);
        blankChain();
        return UseVerdict::Refused(why);
    }
    // Neither gone nor held means the read failed. That says nothing about the message, so the
    // page stays and the failure is reported instead of a refusal.
    if (!now.held()) {
        return UseVerdict::Unread(now.failureText());
    }
    const zarv::data::Message current = WithMessageFieldsOf(shown, now.message());
    m_readAtLastUse = current;
    // The logged-on user's own message is exempt from the checks of rights, here for viewing and
    // below for the use, but not from those for deletion and a changed chain.
    const bool others = MessageReader(current).userId() != LoggedOnUser().user_id();
    if (others && !now.grants(MessageProxy::View)) {
        const QString why = UseNotAllowedText(current);
        blankChain();
        return UseVerdict::Refused(why);
    }
    if (IsUseOfText(use) && m_shownMessage) {
        // The boxes narrow the page to the messages that allow their uses:
        // a right taken away on any of them, or a text changed, changes the
        // page. What it was built from is compared, not the page: building
        // it again to compare would cost the whole page for one character.
        const std::optional<std::vector<zarv::data::Message>> chain = ChainNow(current);
        const FilterStates states = filterStates();
        // The cheap comparisons come first, and the message lists are built only if both agree. If
        // A and B were shown with the clipboard box checked and B has since lost its copy right,
        // the old list is A, B and the new one A, so the use is refused.
        if (states != m_shownStates || chain.has_value() != m_shownChain.has_value()
            || !SameMessages(shownOf(*m_shownMessage, m_shownChain, m_shownStates), shownOf(current, chain, states))) {
            // The new page is shown but the use is still refused, since the user has not yet seen
            // this text. The snapshot is now the new one, so repeating the use passes this
            // comparison unless something changes again.
            displayFilteredMessageChain(current);
            return UseVerdict::Refused(QCoreApplication::translate("MessageChanges", "ChainChangedSinceShown"));
        }
    }
    const std::optional<MessageProxy::Permission> permission = PermissionOfUse(use);
    // Forwarding another user's message needs MessageProxy::Forward; without it the use is
    // refused, while the page stays as it is.
    if (others && permission && !now.grants(*permission)) {
        return UseVerdict::Refused(UseNotAllowedText(current));
    }
    return UseVerdict::Granted();
}

void MessageReaderMixin::blankChain()
{
    // With the snapshot gone and the pane empty, judge has no page to rebuild or compare at the
    // next use, and goes straight to reading the message.
    forgetShownChain();
    chainReader()->clear();
    messageWithdrawn();
}

// Filters

void MessageReaderMixin::connectFilters(const MessageTextActions& actions)
{
    // Stored before the connections are made, because the handlers below dereference these
    // actions. Only later changes reach them: the state a box has now is not applied to its
    // actions here.
    m_actions = actions;
    // The chain is shown again before the box's own actions follow it.
    for (QCheckBox* box : {m_filterCopiedToClipboardCheckBox, m_filterExportedToTextFileCheckBox,
                           m_filterExportedToPdfFileCheckBox, m_filterPrintedCheckBox}) {
        // Qt calls slots in the order they were connected, so this loop has to stay ahead of the
        // connections below it.
        QObject::connect(box, &QCheckBox::stateChanged, &m_window, [this](int state) { filterStateChanged(state); });
    }
    QObject::connect(m_filterCopiedToClipboardCheckBox, &QCheckBox::stateChanged, &m_window,
                     [this](int state) { filterEditCopyStateChanged(state); });
    QObject::connect(m_filterExportedToTextFileCheckBox, &QCheckBox::stateChanged, &m_window,
                     [this](int state) { filterExportToTextFileStateChanged(state); });
    QObject::connect(m_filterExportedToPdfFileCheckBox, &QCheckBox::stateChanged, &m_window,
                     [this](int state) { filterExportToPdfFileStateChanged(state); });
    QObject::connect(m_filterPrintedCheckBox, &QCheckBox::stateChanged, &m_window,
                     [this](int state) { filterPrintStateChanged(state); });
}

void MessageReaderMixin::filterStateChanged(int)
{
    // The reads of the chain shown again are one action: a server that
    // stopped answering holds the user for one deadline, and is told.
    const ActionDeadline showing;
    displayFilteredChain();
    m_window.tellSilence(showing);
}

void MessageReaderMixin::filterEditCopyStateChanged(int state)
{
    // Only the fully checked state counts; a partially checked one would be treated as unchecked.
    // The two actions and the pane's interaction flags change together, so unchecking also ends
    // selection in the pane itself.
    const bool checked = state == Qt::Checked;
    m_actions.copy->setEnabled(checked);
    m_actions.selectAll->setEnabled(checked);
    chainReader()->setTextInteractionFlags(checked ? m_selectable : Qt::NoTextInteraction);
}

void MessageReaderMixin::filterExportToTextFileStateChanged(int state)
{
    m_actions.exportToTextFile->setEnabled(state == Qt::Checked);
}

void MessageReaderMixin::filterExportToPdfFileStateChanged(int state)
{
    m_actions.exportToPdfFile->setEnabled(state == Qt::Checked);
}

void MessageReaderMixin::filterPrintStateChanged(int state)
{
    // Printing and its preview share one box, so they are enabled and disabled together.
    m_actions.print->setEnabled(state == Qt::Checked);
    m_actions.printPreview->setEnabled(state == Qt::Checked);
}

// Audits

void MessageReaderMixin::auditUsesOf(const AbstractTextReader* pane)
{
    using Reader = AbstractTextReader;
    // Call this once for a pane: a second call would connect the signals again and send every
    // audit twice.
    QObject::connect(pane, &Reader::exportBytesToTextFile, &m_window,
                     [this](unsigned int bytesOut) { exportBytesToTextFile(bytesOut); });
    QObject::connect(pane, &Reader::exportBytesToPdfFile, &m_window,
                     [this](unsigned int bytesOut) { exportBytesToPdfFile(bytesOut); });
    QObject::connect(pane, &Reader::printBytes, &m_window, [this](unsigned int bytesOut) { printBytes(bytesOut); });
    QObject::connect(pane, &Reader::copyBytesToClipboard, &m_window,
                     [this](unsigned int bytesOut) { copyBytesToClipboard(bytesOut); });
}

void MessageReaderMixin::exportBytesToTextFile(unsigned int bytesOut)
{
    // The request type and the opcode belong together and must be changed as a pair; the four
    // audit handlers differ in nothing else.
    sendAudit<zarv::data::LogEventExportMessageToTextFileRequest>(common::LogEventExportMessageToTextFile, bytesOut);
}

void MessageReaderMixin::exportBytesToPdfFile(unsigned int bytesOut)
{
    sendAudit<zarv::data::LogEventExportMessageToPdfFileRequest>(common::LogEventExportMessageToPdfFile, bytesOut);
}

void MessageReaderMixin::printBytes(unsigned int bytesOut)
{
    sendAudit<zarv::data::LogEventPrintMessageRequest>(common::LogEventPrintMessage, bytesOut);
}

void MessageReaderMixin::copyBytesToClipboard(unsigned int bytesOut)
{
    sendAudit<zarv::data::LogEventCopyMessageToClipboardRequest>(common::LogEventCopyMessageToClipboard, bytesOut);
}
