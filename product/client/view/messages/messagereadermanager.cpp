/*
 * Messages from the bus become reader windows here, or close them. An open request passes from
 * receiveRequest to handleOpenMessage, which parses it and hands the message to raiseOrOpenWindow.
 * Delete replies arrive through the table filled in the constructor. MessageIdOf serves both
 * directions, so a reader is closed by the same id under which it was opened.
 */
#include "product/client/view/messages/messagereadermanager.h"

#include "library/core/lib/registry.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/messages/messagereaderview.h"

#include "deletemessagerequest3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "openmessagerequest3.pb.h"

namespace {

int MessageIdOf(const MessageReaderView& view)
{
    return view.getMessage().message_id();
}

}  // namespace

MessageReaderManager::MessageReaderManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
    , m_applicationComponent(applicationComponent)
{
    m_replyTable.add(common::DeleteMessage, ReplyTable::AnyMinor, this, &MessageReaderManager::handleDeleteMessage);
    m_replyTable.add(common::DeleteMessageUser, ReplyTable::AnyMinor, this,
                     &MessageReaderManager::handleDeleteMessageUser);
}

MessageReaderManager::~MessageReaderManager() = default;

void MessageReaderManager::receiveRequest(const common::Opcode majorOpcode,
                                          const common::Opcode,
                                          const std::string& request)
{
    if (majorOpcode == common::OpenMessageReaderView) {
        handleOpenMessage(request);
    }
}

bool MessageReaderManager::connectViewWindow(const AbstractViewWindow* window)
{
    return m_applicationComponent->connectAbstractViewWindow(window);
}

void MessageReaderManager::handleOpenMessage(const std::string& request)
{
    zarv::data::OpenMessageRequest open;
    // Bytes that do not parse, and a message of which the user is no recipient, are dropped
    // without a window or a notice.
    if (!open.ParseFromString(request) || !open.message().message_user_is_recipient()) {
        return;
    }
    const zarv::data::Message& message = open.message();
    // The factory captures message by reference, and message lives inside the local open, so it
    // must run before this function returns.
    raiseOrOpenWindow<MessageReaderView>(
        message.message_id(), MessageIdOf, [&message] { return new MessageReaderView(message, nullptr); },
        Show::WhenWired);
}

void MessageReaderManager::handleDeleteMessage(const BusReply& bus, const zarv::data::DeleteMessageReply&)
{
    zarv::data::DeleteMessageRequest request;
    // The id is taken from the request that the bus hands back with the reply; the reply itself
    // goes unread.
    if (request.ParseFromString(bus.request)) {
        CloseWindows<MessageReaderView>(request.message_id(), MessageIdOf);
    }
}

void MessageReaderManager::handleDeleteMessageUser(const BusReply& bus, const zarv::data::DeleteMessageUserReply&)
{
    // A reader shows the user's own copy; another addressee's row, removed in
    // an editor, leaves it.
    zarv::data::DeleteMessageUserRequest request;
    const int userId = ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->getUser().user_id();
    // With user 7 logged on, a request naming user 7 and message 40 closes the readers of 40; one
    // naming user 9 closes none.
    if (request.ParseFromString(bus.request) && request.message_user_user_id() == userId) {
        CloseWindows<MessageReaderView>(request.message_user_message_id(), MessageIdOf);
    }
}
