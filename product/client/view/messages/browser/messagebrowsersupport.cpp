#include "product/client/view/messages/browser/messagebrowsersupport.h"

#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/waitcursor.h"

#include <QCoreApplication>

namespace messagebrowser {

QString Tr(const char* id)
{
    return QCoreApplication::translate("MessageBrowserView", id);
}

bool IsReceived(const zarv::data::Message& message)
{
    return message.message_user_is_recipient();
}

std::optional<ReplyVerdict> Send(AbstractViewWindow& window,
                                 common::Opcode majorOpcode,
                                 common::Opcode minorOpcode,
                                 const google::protobuf::MessageLite& request)
{
    utils::WaitCursor waitCursor(true);
    return window.sendRequest(majorOpcode, minorOpcode, request);
}

}  // namespace messagebrowser
