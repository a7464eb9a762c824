/*
 * Renders the chain of a clicked message into the chain reader and keeps the page for a limited
 * time. While the timer runs, a second click on the same message opens it with the kept page
 * instead of building the chain again. Expiry empties the cache, so the next click renders anew.
 * The window supplies the panes, the modes and the chain text, and must outlive this object, which
 * holds a reference to it.
 */
#include "product/client/view/messages/messagebrowserchain.h"

#include "library/gui/framework/waitcursor.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/messagebrowserview.h"

#include <QTimerEvent>

#include <new>

namespace {

bool IsReceived(const zarv::data::Message& message)
{
    return message.message_user_is_recipient();
}

}  // namespace

MessageBrowserChain::MessageBrowserChain(MessageBrowserView& window)
    : m_window(window)
{}

MessageBrowserChain::~MessageBrowserChain()
{
    m_timer.stop();
}

void MessageBrowserChain::messageItemClicked(QTreeWidgetItem* treeWidgetItem)
{
    QTreeWidgetItem* top = treeWidgetItem ? m_window.mainPane()->getTopLevelItem(treeWidgetItem) : nullptr;
    if (!top) {
        throw std::bad_alloc();
    }
    utils::WaitCursor waitCursor(true);
    emit m_window.updateMessageItem(top, 0);
    const zarv::data::Message message = m_window.getMessage(top);
    if (m_cachedMessage.message_id() != message.message_id()) {
        m_timer.stop();
        renderChain(message);
    } else if (m_timer.isActive()) {
        // Within the interval, a click on a row below the message's own row opens nothing.
        if (treeWidgetItem == top) {
            zarv::data::Message opened = m_cachedMessage;
            if (IsReceived(opened)) {
                opened.set_message_chain_cache(m_cachedPage.joined().toStdString());
            } else {
                opened.set_message_parent_chain_cache(m_cachedPage.joined().toStdString());
            }
            waitCursor.restore();
            m_window.editMessage(opened);
        }
    } else {
        renderChain(message);
    }
    m_window.setMode(m_window.modeId(MessageBrowserView::ModeMessageSelected));
}

void MessageBrowserChain::renderChain(const zarv::data::Message& message)
{
    m_cachedMessage = message;
    const auto [whole, parents] = m_window.messageChainParts(m_cachedMessage, false, false, false, false);
    m_window.chainReader()->showPage(whole);
    // A received message is opened with the whole chain, an own one with the second part, which
    // goes into message_parent_chain_cache.
    m_cachedPage = IsReceived(m_cachedMessage) ? whole : parents;
    // The timer's events are delivered to the window, the QObject given here.
    m_timer.start(static_cast<int>(m_interval.count()), &m_window);
}

void MessageBrowserChain::messageItemClickedUpdateActions(QTreeWidgetItem* treeWidgetItem)
{
    const MessageBrowserMainPaneTreeWidget* list = m_window.mainPane();
    const QTreeWidgetItem* top = treeWidgetItem ? list->getTopLevelItem(treeWidgetItem) : nullptr;
    if (top && list->isMessageModified(top)) {
        m_window.setMode(m_window.modeId(MessageBrowserView::ModeMessageModified));
    } else if (list->isMessageModified()) {
        // Another message is modified but not the clicked one: Save goes off while Save all stays
        // on.
        m_window.setMode(m_window.modeId(MessageBrowserView::ModeMessageSaved));
    } else {
        m_window.setMode(m_window.modeId(MessageBrowserView::ModeMessagesSaved));
    }
}

void MessageBrowserChain::updateMessage(const zarv::data::Message& message)
{
    m_window.displayMessageChain(message, false, false, false, false);
}

void MessageBrowserChain::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        return;
    }
    m_timer.stop();
    m_cachedMessage = zarv::data::Message();
    m_cachedPage = HtmlParts();
}
