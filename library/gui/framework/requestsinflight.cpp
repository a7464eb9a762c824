/*
 * Keeps a stack with one entry per living Sending guard, and finds the guard that a reply belongs
 * to by comparing the top entry. While a nested request is on its way, the outer ones can't be
 * found.
 */
#include "library/gui/framework/requestsinflight.h"

#include <vector>

namespace {

struct InFlight
{
    // Only compared as an address, not dereferenced.
    const void* sender;
    common::Opcode majorOpcode;
    common::Opcode minorOpcode;
    RequestsInFlight::Sending* sending;
};

// The client has one thread; the bus runs on it.
std::vector<InFlight>& Stack()
{
    static std::vector<InFlight> stack;
    return stack;
}

}  // namespace

RequestsInFlight::Sending::Sending(const void* sender,
                                   common::Opcode majorOpcode,
                                   common::Opcode minorOpcode,
                                   bool callerReports)
    : m_callerReports(callerReports)
{
    // The stored pointer stays valid because a guard can't be copied and removes its entry when
    // destroyed.
    Stack().push_back({sender, majorOpcode, minorOpcode, this});
}

RequestsInFlight::Sending::~Sending()
{
    // Removes the last entry unseen, so guards must end in reverse order of their creation.
    Stack().pop_back();
}

bool RequestsInFlight::Any()
{
    return !Stack().empty();
}

RequestsInFlight::Sending*
RequestsInFlight::SentBy(const void* receiver, common::Opcode majorOpcode, common::Opcode minorOpcode)
{
    const std::vector<InFlight>& stack = Stack();
    if (stack.empty()) {
        return nullptr;
    }
    const InFlight& top = stack.back();
    return top.sender == receiver && top.majorOpcode == majorOpcode && top.minorOpcode == minorOpcode ? top.sending
                                                                                                      : nullptr;
}
