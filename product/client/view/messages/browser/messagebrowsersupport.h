#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/replyverdict.h"

#include "message3.pb.h"

#include <QString>

#include <optional>

class AbstractViewWindow;
class MessageBrowserMainPaneTreeWidget;
class MessageBrowserSidePaneTreeWidget;
class TextReader;

namespace google::protobuf {
class MessageLite;
}  // namespace google::protobuf

// The panes of a message browser that its parts drive: the folder tree, the
// message list and the chain of the chosen message.
struct MessageBrowserPanes
{
    MessageBrowserSidePaneTreeWidget* folders;
    MessageBrowserMainPaneTreeWidget* messages;
    TextReader* chain;
};

// What the parts of the message browser window share: its texts, the test
// for a received message, and the way it sends its requests.
namespace messagebrowser {

// A text of the browser window's translation context.
QString Tr(const char* id);

// Whether the user holds the message as a recipient rather than as its
// author.
bool IsReceived(const zarv::data::Message& message);

// Sends the request as the window's own, under the wait cursor; the verdict
// on its reply, nothing when none came.
std::optional<ReplyVerdict> Send(AbstractViewWindow& window,
                                 common::Opcode majorOpcode,
                                 common::Opcode minorOpcode,
                                 const google::protobuf::MessageLite& request);

}  // namespace messagebrowser
