#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/abstractviewmanager.h"
#include "library/gui/framework/servercall.h"

#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "message3.pb.h"
#include "openmessagerequest3.pb.h"

// The messages that a kind of window shows: those the user received, or his
// own.
enum class MessageSide
{
    Received,
    Own
};

// A message is received when it has message_user_is_recipient set and true.
inline MessageSide SideOf(const zarv::data::Message& message)
{
    return message.message_user_is_recipient() ? MessageSide::Received : MessageSide::Own;
}

// What the message editor and reader managers do, for the window kind
// `View` (made from a message, with getMessage()): on the request that opens
// a message of the kind's side, raise the window that shows the message, or
// open one and show it when it is wired (all its lookups under one deadline);
// on an accepted deletion of a message, close its windows.
template <typename View>
class MessageWindowManager : public AbstractViewManager
{
public:
    MessageWindowManager(ViewWindowHost* host, common::Opcode openRequest, MessageSide side)
        : AbstractViewManager(host)
        , m_side(side)
    {
        m_requestTable.add(openRequest, RequestTable::AnyMinor, this, &MessageWindowManager::openMessage);
        m_replyTable.add(common::DeleteMessage, ReplyTable::AnyMinor, this, &MessageWindowManager::messageDeleted);
    }

protected:
    static int MessageIdOf(const View& view) { return view.getMessage().message_id(); }

private:
    void openMessage(const BusRequest&, const zarv::data::OpenMessageRequest& open)
    {
        const zarv::data::Message& message = open.message();
        if (SideOf(message) != m_side) {
            return;
        }
        // Every lookup of the new window (its addressees, attachments and
        // chain) ends by one deadline: a server that stopped answering lets
        // the user act after one wait, not one per lookup.
        const ActionDeadline opening;
        raiseOrOpenWindow<View>(
            message.message_id(), &MessageIdOf, [&message] { return new View(message, nullptr); }, Show::WhenWired);
    }

    void messageDeleted(const BusReply&,
                        const zarv::data::DeleteMessageRequest& request,
                        const zarv::data::DeleteMessageReply&)
    {
        CloseWindows<View>(request.message_id(), &MessageIdOf);
    }

    const MessageSide m_side;
};
