#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/replyverdict.h"

#include <optional>

// The bus requests on their way, innermost last. Every connection of the bus
// is direct: a request's reply arrives while that request is the innermost
// one on its way, so the sender of a reply is the sender of the request on
// top. A window marks its requests with a Sending guard around the signal;
// the guard keeps the verdict on the reply for the code that sent it.
class RequestsInFlight
{
public:
    class Sending
    {
    public:
        // `callerReports`: the code that sends the request tells a failure
        // itself, from verdict(), instead of the window's base.
        Sending(const void* sender, common::Opcode majorOpcode, common::Opcode minorOpcode, bool callerReports);
        ~Sending();
        Sending(const Sending&) = delete;
        Sending& operator=(const Sending&) = delete;

        bool callerReports() const { return m_callerReports; }
        // The verdict on the reply as the sender judged it; nothing when no
        // reply reached the sender.
        const std::optional<ReplyVerdict>& verdict() const { return m_verdict; }
        void judged(const ReplyVerdict& verdict) { m_verdict = verdict; }

    private:
        const bool m_callerReports;
        std::optional<ReplyVerdict> m_verdict;
    };

    // The request on top when `receiver` sent it and its pair is this one;
    // null otherwise.
    static Sending* SentBy(const void* receiver, common::Opcode majorOpcode, common::Opcode minorOpcode);
    // Whether a request of the bus is on its way.
    static bool Any();
};
