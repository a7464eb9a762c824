#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/replyverdict.h"

#include "user3.pb.h"

#include <QString>

#include <string>

class AbstractViewWindow;

// What the parts of the message editor window share: its texts, the time
// stamp of the rows it adds, and the way it sends its own changes and tells
// their failures.
namespace messageeditor {

// A text of the editor window's translation context.
QString Tr(const char* id);

QString FromUtf8(const std::string& text);

// The current UTC time with microseconds, in the database form.
std::string UtcNow();

// Sends a change of the window and gives the verdict on it; the caller tells
// a failure.
ReplyVerdict SendOwnChange(AbstractViewWindow& window, common::Opcode majorOpcode, const std::string& payload);

// Says on the window's status bar why a change was not made.
void WarnChangeFailed(AbstractViewWindow& window, const ReplyVerdict& verdict);

}  // namespace messageeditor
