#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/replyverdict.h"

#include <string>

// The verdict on a reply read as the message of its operation (found by its
// major opcode); an operation without a reply message is judged by its error
// codes.
ReplyVerdict JudgeOperationReply(common::Opcode majorOpcode,
                                 common::Ercode majorErcode,
                                 common::Ercode minorErcode,
                                 const std::string& payload);
