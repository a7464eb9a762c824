#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/requestsinflight.h"

#include <string>

namespace testsupport {

// Hands a window a reply as the answer to a request that the window itself
// sent: the reply arrives while that request is on its way, as on the bus.
inline void ReceiveOwnReply(AbstractMainWindow& window,
                            common::Opcode majorOpcode,
                            common::Opcode minorOpcode,
                            const std::string& request,
                            common::Ercode majorErcode,
                            common::Ercode minorErcode,
                            const std::string& reply)
{
    const RequestsInFlight::Sending sending(&window, majorOpcode, minorOpcode, false);
    window.receiveReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
}

}  // namespace testsupport
