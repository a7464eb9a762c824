#include "product/client/view/messages/browser/messagebrowserchain.h"

#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/waitcursor.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowsermessages.h"
#include "product/client/view/messages/browser/messagebrowsermodes.h"
#include "product/client/view/messages/messagechanges.h"
#include "product/client/view/messages/messageviewer.h"

#include <QObject>
#include <QTimerEvent>

#include <google/protobuf/util/message_differencer.h>

#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <utility>

using messagebrowser::IsReceived;

namespace {

// The chain holds the same messages, in the same order, as their authors
// left them when the page was built.
bool ChainUnchanged(const std::optional<std::vector<zarv::data::Message>>& shown,
                    const std::optional<std::vector<zarv::data::Message>>& now)
{
    if (!shown || !now || shown->size() != now->size()) {
        return false;
    }
    for (std::size_t index = 0; index < shown->size(); ++index) {
        if (!google::protobuf::util::MessageDifferencer::Equals(AuthorFieldsOf((*shown)[index]),
                                                                AuthorFieldsOf((*now)[index]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

MessageBrowserChain::MessageBrowserChain(AbstractViewWindow& window,
                                         MessageBrowserModes& modes,
                                         MessageViewer& viewer,
                                         const MessageBrowserPanes& panes,
                                         MessageBrowserMessages& messages)
    : m_window(window)
    , m_modes(modes)
    , m_viewer(viewer)
    , m_panes(panes)
    , m_messages(messages)
{}

MessageBrowserChain::~MessageBrowserChain()
{
    QObject::disconnect(m_openWhenWhole);
    m_timer.stop();
}

void MessageBrowserChain::messageItemClicked(QTreeWidgetItem* treeWidgetItem)
{
    QTreeWidgetItem* top = treeWidgetItem ? m_panes.messages->getTopLevelItem(treeWidgetItem) : nullptr;
    if (!top) {
        throw std::bad_alloc();
    }
    utils::WaitCursor waitCursor(true);
    m_panes.messages->updateMessageItem(top, 0);
    const zarv::data::Message message = MessageOf(top, recorditems::EditedMessageRole);
    if (m_cachedMessage.message_id() != message.message_id()) {
        m_timer.stop();
        renderChain(message);
    } else if (m_timer.isActive()) {
        if (treeWidgetItem == top) {
            waitCursor.restore();
            openWhenWritten();
        }
    } else {
        renderChain(message);
    }
    m_modes.enter(MessageBrowserModes::MessageSelected);
}

void MessageBrowserChain::openWhenWritten()
{
    QObject::disconnect(m_openWhenWhole);
    const zarv::data::Message message = m_cachedMessage;
    const std::shared_ptr<const BuiltPage> page = m_cachedPage;
    // The chain pane writes the page step by step as it shows it; writing
    // what it has not shown yet all at once would hold the window for as
    // long as parsing the rest of the bodies takes. So a page still coming
    // in opens once the pane has it whole.
    if (m_panes.chain->pagePending()) {
        m_openWhenWhole = QObject::connect(m_panes.chain, &TextReader::pageWhole, &m_window, [this, message, page] {
            QObject::disconnect(m_openWhenWhole);
            open(message, page);
        });
        return;
    }
    open(message, page);
}

void MessageBrowserChain::BuiltPage::set(const HtmlParts& page)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_page = page;
}

std::optional<HtmlParts> MessageBrowserChain::BuiltPage::get() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_page;
}

void MessageBrowserChain::open(zarv::data::Message message, const std::shared_ptr<const BuiltPage>& page)
{
    // The chain's read and the opening end by one deadline.
    const ActionDeadline opening;
    // The page goes along only while every message of its chain is as it
    // showed them; the opening checks the message itself. A page that showed
    // as its plain text goes to a reader as its plain text alone, which it
    // shows so at once: building and proving its own would cost it as long
    // as the pane's proof took to give up. An editor's chain builds its own.
    // Not one too long for the window to read again cheaply, nor one never
    // built (the pane went on to other content first).
    // A page shown plain because no program could check it is no verdict:
    // the reader builds and proves its own.
    std::optional<HtmlParts> built = page ? page->get() : std::nullopt;
    if (m_panes.chain->pageShownPlainUnchecked()) {
        built.reset();
    }
    if (built && m_panes.chain->pageShownPlain()) {
        if (IsReceived(message)) {
            HtmlParts plain;
            plain.appendPlainText(built->plainText());
            built = plain;
        } else {
            built.reset();
        }
    }
    if (built && ChainUnchanged(m_cachedChain, MessageViewer::ChainNow(message))) {
        if (std::optional<std::string> marked = built->markedWithinBound()) {
            if (IsReceived(message)) {
                message.set_message_chain_cache(std::move(*marked));
            } else {
                message.set_message_parent_chain_cache(std::move(*marked));
            }
        }
    }
    m_messages.editMessage(message);
}

void MessageBrowserChain::renderChain(const zarv::data::Message& message)
{
    QObject::disconnect(m_openWhenWhole);
    // The message's read and its chain's are one action: a server that
    // stopped answering holds the click for one deadline, and is told.
    const ActionDeadline previewing;
    // Previewed as the server holds it now, not as it was listed. A read
    // that was not done (refused, cut off or unanswered) ends the preview
    // there: the chain is not read, the pane shows no page of another
    // message, and the window says why.
    QString notRead;
    const std::optional<zarv::data::Message> held = ReadAsHeldNow(message, notRead);
    if (!held) {
        m_cachedMessage = message;
        m_cachedPage.reset();
        m_cachedChain.reset();
        m_viewer.displayChainNotLoaded();
        m_window.showFailureLine(QString(), notRead);
        m_timer.start(static_cast<int>(m_interval.count()), &m_window);
        return;
    }
    m_cachedMessage = *held;
    const MessageViewer::ChainBuild build =
        m_viewer.messageChainBuild(m_cachedMessage, false, false, false, false, &m_cachedChain);
    m_cachedPage = std::make_shared<BuiltPage>();
    m_panes.chain->showPage([build, cached = m_cachedPage, received = IsReceived(m_cachedMessage)] {
        const auto [whole, parents] = build();
        cached->set(received ? whole : parents);
        return whole;
    });
    m_window.tellSilence(previewing);
    m_timer.start(static_cast<int>(m_interval.count()), &m_window);
}

void MessageBrowserChain::messageItemClickedUpdateActions(QTreeWidgetItem* treeWidgetItem)
{
    const MessageBrowserMainPaneTreeWidget* list = m_panes.messages;
    const QTreeWidgetItem* top = treeWidgetItem ? list->getTopLevelItem(treeWidgetItem) : nullptr;
    if (top && list->isMessageModified(top)) {
        m_modes.enter(MessageBrowserModes::MessageModified);
    } else if (list->isMessageModified()) {
        m_modes.enter(MessageBrowserModes::MessageSaved);
    } else {
        m_modes.enter(MessageBrowserModes::MessagesSaved);
    }
}

void MessageBrowserChain::updateMessage(const zarv::data::Message& message)
{
    m_viewer.displayMessageChain(message, false, false, false, false);
}

void MessageBrowserChain::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        return;
    }
    m_timer.stop();
    m_cachedMessage = zarv::data::Message();
    m_cachedPage.reset();
    m_cachedChain.reset();
}
