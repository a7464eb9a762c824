#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/replyverdict.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/network/messagedispatcher.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// What a synchronous call got: the reply, when there is one to read, and the
// verdict on it. A caller must look at it: a failed lookup is never an empty
// list.
template <typename Reply>
class [[nodiscard]] ServerResult
{
public:
    ServerResult(std::optional<Reply> reply, ReplyVerdict verdict)
        : m_reply(std::move(reply))
        , m_verdict(std::move(verdict))
    {}

    // A reply to read: for call() an accepted one, for read() any that parses.
    explicit operator bool() const { return m_reply.has_value(); }
    const Reply& operator*() const { return *m_reply; }
    const Reply* operator->() const { return &*m_reply; }

    bool accepted() const { return m_verdict.accepted(); }
    const ReplyVerdict& verdict() const { return m_verdict; }
    // Why the call did not get done, in the shared wording; empty when accepted.
    QString failureText() const { return ReplyFailureText(m_verdict); }

private:
    std::optional<Reply> m_reply;
    ReplyVerdict m_verdict;
};

// One synchronous request to the server outside the bus, for the pickers,
// dialogs and lists that wait for their answer: the request goes out through
// the transport under the wait cursor, and the call gives the reply with the
// verdict on it (`ReplyVerdict`). Neither windows nor managers see it, and it
// is not audited. Every exchange of the client, the bus's included, waits
// here: before the wait the pending paints are flushed (and nothing else is
// handled), so the screen shows what the user left under the wait cursor.
//
//     const auto reply = ServerCall(common::SelectDictionary).call<zarv::data::SelectDictionaryReply>(request);
//     if (!reply) { status(reply.failureText()); return; }
class ServerCall
{
public:
    // The minor error code of the failures that the client finds itself.
    static constexpr common::Ercode ClientMinorErcode = 1;

    explicit ServerCall(common::Opcode majorOpcode, common::Opcode minorOpcode = common::Untagged);

    // Sends the request and reads the reply as a `Reply`: there only when the
    // server accepted the request.
    template <typename Reply, typename Request>
    ServerResult<Reply> call(const Request& request)
    {
        ServerResult<Reply> result = read<Reply>(request);
        if (result && !result.accepted()) {
            return ServerResult<Reply>(std::nullopt, result.verdict());
        }
        return result;
    }

    // Sends the request and reads the reply whatever its codes, for a caller
    // that shows what a refusal carries; the verdict says whether it was
    // accepted. Nothing to read when the request does not serialise (nothing
    // is sent), no reply arrived, or the payload does not parse.
    template <typename Reply, typename Request>
    ServerResult<Reply> read(const Request& request)
    {
        std::string payload;
        if (!request.SerializeToString(&payload)) {
            fail(common::ProtoSerializeToStringEr);
            return ServerResult<Reply>(std::nullopt, ReplyVerdict::FromCodes(m_majorErcode, m_minorErcode));
        }
        if (!send(payload)) {
            return ServerResult<Reply>(std::nullopt, ReplyVerdict::NoReplyArrived());
        }
        Reply reply;
        if (!reply.ParseFromString(m_reply)) {
            return ServerResult<Reply>(std::nullopt, ReplyVerdict::Unparsed(m_majorErcode, m_minorErcode));
        }
        ReplyVerdict verdict = ReplyVerdict::Judge(m_majorErcode, m_minorErcode, reply);
        return ServerResult<Reply>(std::move(reply), std::move(verdict));
    }

    // Sends the serialised request and waits for the reply; true when one
    // arrived whole. The error codes and the payload are then the server's;
    // otherwise the codes are those that the transport left (1 and 1 when no
    // reply arrived) and the payload is empty. For the server component,
    // which hands the raw reply to the bus.
    bool send(const std::string& request);

    common::Ercode majorErcode() const { return m_majorErcode; }
    common::Ercode minorErcode() const { return m_minorErcode; }
    const std::string& reply() const { return m_reply; }
    // Both error codes 0.
    bool succeeded() const;
    // No reply arrived: the codes are still 1 and 1.
    bool noReply() const;

    // Runs the dispatcher's exchange; false when no reply arrived, an
    // exception out of the transport included (it is logged). Inside an
    // ActionDeadline that has met a server that stopped answering, nothing
    // is sent and it is false at once.
    static bool Dispatch(MessageDispatcher& dispatcher);
    // How many exchanges have got a reply since the process started: one
    // that moved reached the server (the clock's key reads watch it to know
    // that the server answers again).
    static unsigned long long RepliesArrived();

private:
    void fail(common::Ercode majorErcode);

    const common::Opcode m_majorOpcode;
    const common::Opcode m_minorOpcode;
    common::Ercode m_majorErcode = common::UnsetEr;
    common::Ercode m_minorErcode = common::UnsetEr;
    std::string m_reply;
    static unsigned long long m_repliesArrived;
};

// The exchanges of one thing the user does (opening a message window, Send,
// Save, a search): while one lives, the exchanges of the client, the bus's
// included, wait one deadline in all (their own time: not what the client
// does between them, a page laid out, a body parsed), and after the first
// exchange that ran into it the server is not asked again: the later ones
// fail at once as unanswered. So a server that stopped answering holds the
// user for one deadline, not one per request, and the window tells it once.
// A connection dropped at once is no such silence: the next request is
// still sent. They nest: silence in an inner one ends the outer one's asking
// too.
class ActionDeadline
{
public:
    ActionDeadline();
    ~ActionDeadline();
    ActionDeadline(const ActionDeadline&) = delete;
    ActionDeadline& operator=(const ActionDeadline&) = delete;

    // Runs `ask` (a question, a wizard) outside the action, which must be
    // the innermost: the exchanges made meanwhile are not the action's, and
    // the time the user takes is not the server's. The action goes on
    // under a fresh deadline; a server that stopped answering is still not
    // asked.
    template <typename Ask>
    auto userAnswers(Ask ask) -> decltype(ask())
    {
        struct Turn
        {
            explicit Turn(ActionDeadline& owner)
                : action(owner)
            {
                action.suspend();
            }
            ~Turn() { action.resume(); }
            ActionDeadline& action;
        } turn(*this);
        return ask();
    }
    // An exchange of this action, or of one inside it, ran into the deadline.
    bool serverSilent() const { return m_serverSilent; }

    // The outcomes of one thing the user does form one round: every
    // outermost action starts one, and so does a request sent outside any,
    // on the bus or not (StartRound); but an action or a request that a
    // request of the bus set off on its way is part of that request's round. A window's failure line stays through its own round and
    // gives way to an outcome of a later one.
    static std::uint64_t Round() { return m_round; }
    // Whether an action is under way.
    static bool Live() { return m_innermost != nullptr; }
    // Whether the action under way met a server that stopped answering:
    // nothing more is sent in it.
    static bool ServerStoppedAnswering() { return Silenced(); }
    // Starts a round for a request that no action holds.
    static void StartRound() { ++m_round; }

private:
    friend class ServerCall;

    void suspend();
    void resume();

    // Whether the innermost action, or one around it, met a silent server.
    static bool Silenced();
    static void NoteNoReply();

    ActionDeadline* const m_outer;
    std::optional<MessageDispatcher::SharedDeadline> m_deadline;
    bool m_serverSilent = false;
    bool m_steppedAside = false;
    static ActionDeadline* m_innermost;
    static std::uint64_t m_round;
};
