#pragma once

#include "library/gui/proof/htmlparts.h"
#include "product/client/view/messages/browser/messagebrowsersupport.h"

#include "message3.pb.h"

#include <QBasicTimer>
#include <QMetaObject>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class AbstractViewWindow;
class MessageBrowserMessages;
class MessageBrowserModes;
class MessageViewer;
class QTimerEvent;
class QTreeWidgetItem;

// A message browser's chain viewer and its cache. A first click on a message
// renders its chain and keeps the message and the rendered page for the
// cache's interval; a second click on it within that time opens it, with the
// page in the field that the opened window reads (once the chain pane has
// shown the page whole: the pane writes it step by step).
class MessageBrowserChain
{
public:
    // How long a rendered chain is kept for a second click.
    static constexpr std::chrono::milliseconds DefaultInterval{5000};

    // The viewer renders the chains that the panes' chain shows; a second
    // click opens the message through the messages.
    MessageBrowserChain(AbstractViewWindow& window,
                        MessageBrowserModes& modes,
                        MessageViewer& viewer,
                        const MessageBrowserPanes& panes,
                        MessageBrowserMessages& messages);
    ~MessageBrowserChain();
    MessageBrowserChain(const MessageBrowserChain&) = delete;
    MessageBrowserChain& operator=(const MessageBrowserChain&) = delete;

    void messageItemClicked(QTreeWidgetItem* treeWidgetItem);
    void messageItemClickedUpdateActions(QTreeWidgetItem* treeWidgetItem);
    // Shows the chain of the message, leaving the cache alone.
    void updateMessage(const zarv::data::Message& message);
    // The window's timer events: the cache's expiry empties it.
    void timerEvent(QTimerEvent* event);

    void setInterval(std::chrono::milliseconds interval) { m_interval = interval; }
    const zarv::data::Message& cachedMessage() const { return m_cachedMessage; }

private:
    void renderChain(const zarv::data::Message& message);
    // Opens the cached message with its page, once the chain pane has shown
    // the page whole.
    void openWhenWritten();
    // The page that a second click hands on, built with the pane's page on
    // the proof's worker: none until it is built.
    class BuiltPage
    {
    public:
        void set(const HtmlParts& page);
        std::optional<HtmlParts> get() const;

    private:
        mutable std::mutex m_mutex;
        std::optional<HtmlParts> m_page;
    };
    void open(zarv::data::Message message, const std::shared_ptr<const BuiltPage>& page);

    AbstractViewWindow& m_window;
    MessageBrowserModes& m_modes;
    MessageViewer& m_viewer;
    const MessageBrowserPanes m_panes;
    MessageBrowserMessages& m_messages;
    QBasicTimer m_timer;
    std::chrono::milliseconds m_interval = DefaultInterval;
    zarv::data::Message m_cachedMessage;
    // Written whole only when the message opens.
    std::shared_ptr<BuiltPage> m_cachedPage;
    // The messages of the chain that the page shows; nothing when the chain
    // could not be read, and the page never goes along.
    std::optional<std::vector<zarv::data::Message>> m_cachedChain;
    // A second click's opening, waiting for the pane to show the page whole.
    QMetaObject::Connection m_openWhenWhole;
};
