/*
 * Ties the shared window manager to the message reader for messages of the received side. The base
 * opens, raises and closes readers; the handler added here also closes them when the logged-on
 * user's own addressee row has been deleted.
 */
#include "product/client/view/messages/reader/messagereadermanager.h"

#include "library/core/lib/registry.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/messages/reader/messagereaderview.h"

MessageReaderManager::MessageReaderManager(ApplicationComponent* applicationComponent)
    : MessageWindowManager(applicationComponent, common::OpenMessageReaderView, MessageSide::Received)
{
    m_replyTable.add(common::DeleteMessageUser, ReplyTable::AnyMinor, this, &MessageReaderManager::ownCopyDeleted);
}

MessageReaderManager::~MessageReaderManager() = default;

void MessageReaderManager::ownCopyDeleted(const BusReply&,
                                          const zarv::data::DeleteMessageUserRequest& request,
                                          const zarv::data::DeleteMessageUserReply&)
{
    // A reader shows the user's own copy; another addressee's row, removed in
    // an editor, leaves it.
    if (request.message_user_user_id() == LoggedOnUser().user_id()) {
        // Matches readers by message id, as the base does for a deleted message.
        CloseWindows<MessageReaderView>(request.message_user_message_id(), &MessageIdOf);
    }
}
