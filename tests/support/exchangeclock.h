#pragma once

// The transport's deadlines reckoned by a clock that runs only while an
// exchange is under way: the time that the server takes, and none of what
// the client does between two exchanges (building a window, laying out a
// body under the sanitizers), which a slow or loaded machine makes long. An
// action's deadline then passes in the exchange that a test's server left
// waiting, and in none before it, however slow the machine: the deadline
// tests count it (ExchangeEndings), and a window's lookups are not left
// without time by the window's own work.

#include "library/network/messagedispatcher.h"

#include <chrono>

namespace testsupport {

class ExchangeClock final : public MessageDispatcher::Clock
{
public:
    ExchangeClock()
        : m_previous(MessageDispatcher::setClock(this))
    {}
    ~ExchangeClock() override { MessageDispatcher::setClock(m_previous); }
    ExchangeClock(const ExchangeClock&) = delete;
    ExchangeClock& operator=(const ExchangeClock&) = delete;

    std::chrono::steady_clock::time_point now() const override
    {
        return (m_exchanges > 0 ? std::chrono::steady_clock::now() : m_stoppedAt) - m_stood;
    }
    void exchangeBegins() override
    {
        if (m_exchanges++ == 0) {
            m_stood += std::chrono::steady_clock::now() - m_stoppedAt;
        }
    }
    void exchangeEnds() override
    {
        if (--m_exchanges == 0) {
            m_stoppedAt = std::chrono::steady_clock::now();
        }
    }

private:
    MessageDispatcher::Clock* const m_previous;
    // How long the clock has stood still, and since when it stands.
    std::chrono::steady_clock::duration m_stood{};
    std::chrono::steady_clock::time_point m_stoppedAt = std::chrono::steady_clock::now();
    int m_exchanges = 0;
};

}  // namespace testsupport
