#pragma once

// How every exchange of the client ended while one lives, told by the
// transport itself: deadline tests count the deadlines that passed and see
// which exchange ran into one, instead of timing the client with a clock that
// a loaded machine slows down.

#include "library/network/messagedispatcher.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <vector>

namespace testsupport {

struct ExchangeEnding
{
    int majorOpcode;
    MessageDispatcher::Ending ending;

    bool operator==(const ExchangeEnding& other) const
    {
        return majorOpcode == other.majorOpcode && ending == other.ending;
    }
};

inline void PrintTo(const ExchangeEnding& ended, std::ostream* out)
{
    static const char* const Names[] = {"Replied", "NoReply", "PastDeadline", "NoTimeLeft"};
    *out << "{" << ended.majorOpcode << ", " << Names[static_cast<int>(ended.ending)] << "}";
}

class ExchangeEndings
{
public:
    ExchangeEndings()
    {
        MessageDispatcher::setEndingObserver([this](int majorOpcode, int, MessageDispatcher::Ending ending) {
            m_ended.push_back({majorOpcode, ending});
        });
    }
    ~ExchangeEndings() { MessageDispatcher::setEndingObserver({}); }
    ExchangeEndings(const ExchangeEndings&) = delete;
    ExchangeEndings& operator=(const ExchangeEndings&) = delete;

    // Every exchange made, in order.
    const std::vector<ExchangeEnding>& all() const { return m_ended; }
    // How many ran into their deadline.
    std::size_t deadlinesPassed() const
    {
        return static_cast<std::size_t>(std::count_if(m_ended.begin(), m_ended.end(), [](const ExchangeEnding& e) {
            return e.ending == MessageDispatcher::Ending::PastDeadline;
        }));
    }
    // The exchanges made after the first that ran into its deadline.
    std::vector<ExchangeEnding> afterTheFirstDeadline() const
    {
        const auto first = std::find_if(m_ended.begin(), m_ended.end(), [](const ExchangeEnding& e) {
            return e.ending == MessageDispatcher::Ending::PastDeadline;
        });
        return first == m_ended.end() ? std::vector<ExchangeEnding>()
                                      : std::vector<ExchangeEnding>(first + 1, m_ended.end());
    }
    void clear() { m_ended.clear(); }

private:
    std::vector<ExchangeEnding> m_ended;
};

}  // namespace testsupport
