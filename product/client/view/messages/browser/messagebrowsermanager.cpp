/*
 * Registers handlers for two bus requests: one opens a further browser window, the other passes an
 * opened received message on to the browsers already open.
 */
#include "product/client/view/messages/browser/messagebrowsermanager.h"

#include "library/gui/framework/servercall.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/messages/browser/messagebrowserview.h"
#include "product/client/view/messages/messagewindowmanager.h"

MessageBrowserManager::MessageBrowserManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
{
    m_requestTable.add(common::OpenMessageBrowserView, RequestTable::AnyMinor, this,
                       &MessageBrowserManager::openBrowser);
    m_requestTable.add(common::OpenMessageReaderView, RequestTable::AnyMinor, this,
                       &MessageBrowserManager::openMessage);
}

MessageBrowserManager::~MessageBrowserManager() = default;

void MessageBrowserManager::openBrowser(const BusRequest&)
{
    openWindow(new MessageBrowserView(nullptr));
}

void MessageBrowserManager::openMessage(const BusRequest&, const zarv::data::OpenMessageRequest& open)
{
    // The Unread bit that the browsers clear lies in the user's addressee row, so any other
    // message ends here, before a deadline starts.
    if (SideOf(open.message()) != MessageSide::Received) {
        return;
    }
    // Every browser's mark-read belongs to the opening: inside the opening's
    // deadline it joins that one, and on its own the browsers share one.
    const ActionDeadline markingRead;
    // MessageBrowserMessages::handleOpenMessage reads the addressee row anew, so once one
    // browser's mark is accepted, the next finds Unread cleared and only updates its list. The
    // lambda holds the request by reference, so it must not outlive this call.
    ForEachWindow<MessageBrowserView>(
        [&open](MessageBrowserView& browser) { browser.handleOpenMessage(open.message()); });
}
