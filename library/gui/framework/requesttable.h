#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/replytable.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A request as the bus carries it, its payload not read yet.
struct BusRequest
{
    common::Opcode majorOpcode;
    common::Opcode minorOpcode;
    const std::string& request;
};

// The requests that a manager acts on, one row per pair of operation codes,
// filled in its constructor: the same shape as the reply table. A row reads
// the payload once into the handler's own request type (a protobuf message)
// and hands it over; a payload that does not parse reaches no handler. A row
// for a request that carries nothing (the console's "open a window"
// requests) hands over the codes alone.
class RequestTable
{
public:
    // A row's minor code that matches every minor code.
    static constexpr common::Opcode AnyMinor = ReplyTable::AnyMinor;

    // A row whose handler, a member of `owner`, takes the parsed request.
    template <typename Message, typename Owner>
    void add(common::Opcode majorOpcode,
             common::Opcode minorOpcode,
             Owner* owner,
             void (Owner::*handler)(const BusRequest& bus, const Message& request))
    {
        m_rows.push_back({majorOpcode, minorOpcode, [owner, handler](const BusRequest& bus) {
                              Message message;
                              if (!message.ParseFromString(bus.request)) {
                                  return false;
                              }
                              (owner->*handler)(bus, message);
                              return true;
                          }});
    }

    // A row for a request without a payload: whatever it carries is not read.
    template <typename Owner>
    void add(common::Opcode majorOpcode,
             common::Opcode minorOpcode,
             Owner* owner,
             void (Owner::*handler)(const BusRequest& bus))
    {
        m_rows.push_back({majorOpcode, minorOpcode, [owner, handler](const BusRequest& bus) {
                              (owner->*handler)(bus);
                              return true;
                          }});
    }

    // Hands the request to the first row of its pair, if any; true when a
    // handler took it.
    bool take(const BusRequest& bus) const;

private:
    struct Row
    {
        common::Opcode majorOpcode;
        common::Opcode minorOpcode;
        // Parses the request and calls the handler; false when it does not
        // parse.
        std::function<bool(const BusRequest& bus)> read;
    };

    std::vector<Row> m_rows;
};
