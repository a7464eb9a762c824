#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/replyverdict.h"

#include "message3.pb.h"

#include <QString>

#include <optional>
#include <string>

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

// The browser's sentence for a change of a message or a folder that was not
// done, in its two forms: the text of `refused` or of `unconfirmed`, each
// with the record's name for its %1.
ChangeNotDone ChangeText(const char* refused, const char* unconfirmed, const std::string& name);

// Sends the request as the window's own, under the wait cursor; the verdict
// on its reply, nothing when none came.
std::optional<ReplyVerdict> Send(AbstractViewWindow& window,
                                 common::Opcode majorOpcode,
                                 common::Opcode minorOpcode,
                                 const google::protobuf::MessageLite& request);

// Sends a change of the window's own under the wait cursor and gives the
// verdict on its reply (none is NoReply). A change not done is told `where`
// the window says, in the form of `what` that fits the verdict, then why;
// the line that the status bar showed before goes either way.
ReplyVerdict SendChange(AbstractViewWindow& window,
                        common::Opcode majorOpcode,
                        common::Opcode minorOpcode,
                        const google::protobuf::MessageLite& request,
                        const ChangeNotDone& what,
                        AbstractMainWindow::NotDone where = AbstractMainWindow::NotDone::OnStatusBar);

// Whether a delete that was not done may have met what another session
// deleted: the server refuses such a delete in its own words (nothing
// deleted, no data found), which say nothing of why, so the record is read to
// tell. A reply that never came, or could not be read, says nothing of it.
bool MayHaveMetADeletion(const ReplyVerdict& verdict);

// Empties the window's status line: an outcome that replaces one before.
void ClearStatus(AbstractViewWindow& window);

}  // namespace messagebrowser
