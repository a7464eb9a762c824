#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/replyverdict.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A reply as the bus carries it, its payload not read yet.
struct BusReply
{
    common::Opcode majorOpcode;
    common::Opcode minorOpcode;
    const std::string& request;
    common::Ercode majorErcode;
    common::Ercode minorErcode;
    const std::string& reply;
    // The reply answers a request that the receiving window sent itself.
    bool sentHere = false;
};

// The replies that a window or a manager takes, one row per pair of operation
// codes, filled in its constructor. Each row reads the payload once into the
// handler's own reply type (a protobuf message) and judges it once
// (`ReplyVerdict`): only an accepted reply reaches a handler of successes.
//
// A row takes
// - `Successes`: accepted replies, whoever sent the request;
// - `OwnSuccesses`: accepted replies to the receiver's own requests only (a
//   listing fills only the window that asked for it);
// - `AllReplies`: accepted replies, and the receiver's own refused or failed
//   ones, for a handler that words a refusal itself; it is given the verdict.
//
// A handler may also take the request that the reply answers, as its second
// parameter: the row reads it once, as it reads the reply.
//
// Whatever a row does not hand to a handler and is not accepted comes back
// from take() to be reported, by the sender alone, and so does a reply of a
// pair that no row lists, which the sender judges the same way by its
// operation's reply message (JudgeOperationReply). A payload that does not
// parse reaches no handler.
class ReplyTable
{
public:
    // A row's minor code that matches every minor code.
    static constexpr common::Opcode AnyMinor = std::numeric_limits<common::Opcode>::min();

    enum class Takes
    {
        Successes,
        OwnSuccesses,
        AllReplies
    };

    // What the operation answers: its reply message, or, for the few
    // operations that have none (DeleteFolderKey, InsertDocumentWebpage),
    // only error codes; a server that sends a payload for one of those all
    // the same is read in the layout of the row's message.
    enum class Payload
    {
        ReplyMessage,
        ErrorCodesOnly
    };

    template <typename Message>
    using Handler = std::function<void(const BusReply& bus, const Message& reply, const ReplyVerdict& verdict)>;

    template <typename Message>
    void add(common::Opcode majorOpcode,
             common::Opcode minorOpcode,
             Takes takes,
             Handler<Message> handler,
             Payload payload = Payload::ReplyMessage)
    {
        addRow<Message>(
            majorOpcode, minorOpcode, takes, payload,
            [handler = std::move(handler)](const BusReply& bus, const Message& reply, const ReplyVerdict& verdict) {
                if (handler) {
                    handler(bus, reply, verdict);
                }
                return true;
            });
    }

    // A row whose handler of successes (`Successes` or `OwnSuccesses`) is a
    // member of `owner`.
    template <typename Message, typename Owner>
    void add(common::Opcode majorOpcode,
             common::Opcode minorOpcode,
             Owner* owner,
             void (Owner::*handler)(const BusReply& bus, const Message& reply),
             Takes takes = Takes::Successes,
             Payload payload = Payload::ReplyMessage)
    {
        addRow<Message>(majorOpcode, minorOpcode, SuccessesOnly(takes), payload,
                        [owner, handler](const BusReply& bus, const Message& reply, const ReplyVerdict&) {
                            (owner->*handler)(bus, reply);
                            return true;
                        });
    }

    // A row whose handler, a member of `owner`, also takes the owner's own
    // refused and failed replies with their verdict.
    template <typename Message, typename Owner>
    void add(common::Opcode majorOpcode,
             common::Opcode minorOpcode,
             Owner* owner,
             void (Owner::*handler)(const BusReply& bus, const Message& reply, const ReplyVerdict& verdict),
             Payload payload = Payload::ReplyMessage)
    {
        addRow<Message>(majorOpcode, minorOpcode, Takes::AllReplies, payload,
                        [owner, handler](const BusReply& bus, const Message& reply, const ReplyVerdict& verdict) {
                            (owner->*handler)(bus, reply, verdict);
                            return true;
                        });
    }

    // The same two rows for a handler that is also given the request that
    // the reply answers, read once into its own type. A request that does
    // not parse reaches no handler: the reply is then treated as one that
    // the row does not take.
    template <typename Request,
              typename Message,
              typename Owner,
              typename = std::enable_if_t<!std::is_same_v<Message, ReplyVerdict>>>
    void add(common::Opcode majorOpcode,
             common::Opcode minorOpcode,
             Owner* owner,
             void (Owner::*handler)(const BusReply& bus, const Request& request, const Message& reply),
             Takes takes = Takes::Successes,
             Payload payload = Payload::ReplyMessage)
    {
        addRow<Message>(majorOpcode, minorOpcode, SuccessesOnly(takes), payload,
                        [owner, handler](const BusReply& bus, const Message& reply, const ReplyVerdict&) {
                            return HandRequest<Request>(
                                bus, [&](const Request& request) { (owner->*handler)(bus, request, reply); });
                        });
    }

    template <typename Request, typename Message, typename Owner>
    void add(common::Opcode majorOpcode,
             common::Opcode minorOpcode,
             Owner* owner,
             void (Owner::*handler)(const BusReply& bus,
                                    const Request& request,
                                    const Message& reply,
                                    const ReplyVerdict& verdict),
             Payload payload = Payload::ReplyMessage)
    {
        addRow<Message>(majorOpcode, minorOpcode, Takes::AllReplies, payload,
                        [owner, handler](const BusReply& bus, const Message& reply, const ReplyVerdict& verdict) {
                            return HandRequest<Request>(
                                bus, [&](const Request& request) { (owner->*handler)(bus, request, reply, verdict); });
                        });
    }

    // What take() made of a reply.
    struct Taken
    {
        // The verdict on it: by its row, or, for a pair that no row lists,
        // by the reply message of its operation for the sender and by its
        // error codes for any other receiver.
        ReplyVerdict verdict;
        // Not accepted and not handed to a handler: the sender tells it.
        bool toReport;
    };

    // Hands the reply to the first row of its pair, if any.
    Taken take(const BusReply& bus) const;

    // The split of every window and manager: both error codes 0 go to the
    // receiver's processReply, anything else to its processError.
    template <typename Receiver>
    static void Split(Receiver& receiver, const BusReply& bus)
    {
        if (bus.majorErcode == common::NoEr && bus.minorErcode == common::NoEr) {
            receiver.processReply(bus.majorOpcode, bus.minorOpcode, bus.request, bus.reply);
        } else {
            receiver.processError(bus.majorOpcode, bus.minorOpcode, bus.request, bus.majorErcode, bus.minorErcode,
                                  bus.reply);
        }
    }

private:
    struct Read
    {
        ReplyVerdict verdict;
        bool handled;
    };

    // Reads the reply into `Message`, judges it and, when the row takes it,
    // hands it to `hand(bus, reply, verdict)`, which tells whether a handler
    // took it.
    template <typename Message, typename Hand>
    void addRow(common::Opcode majorOpcode, common::Opcode minorOpcode, Takes takes, Payload payload, Hand hand)
    {
        m_rows.push_back({majorOpcode, minorOpcode, [hand = std::move(hand), takes, payload](const BusReply& bus) {
                              Message message;
                              if (!message.ParseFromString(bus.reply)) {
                                  return Read{ReplyVerdict::Unparsed(bus.majorErcode, bus.minorErcode), false};
                              }
                              const ReplyVerdict verdict =
                                  payload == Payload::ErrorCodesOnly && bus.reply.empty()
                                      ? ReplyVerdict::FromCodes(bus.majorErcode, bus.minorErcode)
                                      : ReplyVerdict::Judge(bus.majorErcode, bus.minorErcode, message);
                              if (!HandsOver(takes, bus, verdict)) {
                                  return Read{verdict, false};
                              }
                              return Read{verdict, hand(bus, message, verdict)};
                          }});
    }

    // Reads the request that the reply answers and gives it to `handle`;
    // false when it does not parse.
    template <typename Request, typename Handle>
    static bool HandRequest(const BusReply& bus, Handle handle)
    {
        Request request;
        if (!request.ParseFromString(bus.request)) {
            return false;
        }
        handle(request);
        return true;
    }

    // A handler without a verdict cannot word a refusal.
    static Takes SuccessesOnly(Takes takes);

    struct Row
    {
        common::Opcode majorOpcode;
        common::Opcode minorOpcode;
        // Parses and judges the reply, and calls the handler when the row
        // takes it.
        std::function<Read(const BusReply& bus)> read;
    };

    // Whether a row that takes `takes` hands the reply to its handler.
    static bool HandsOver(Takes takes, const BusReply& bus, const ReplyVerdict& verdict);

    std::vector<Row> m_rows;
};
