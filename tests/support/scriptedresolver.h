#pragma once

#include "library/network/addressresolver.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A resolver in place of the system's (ServerAddresses::setResolver): resolves
// every name to 127.0.0.1, at the port asked for or at the ports it was sent
// to, after a delay, and counts the lookups. Runs on the lookup's thread;
// release() ends every delay at once, so that no lookup outlives the test.
class ScriptedResolver : public AddressResolver
{
public:
    static constexpr int AskedPort = 0;
    static constexpr int Nowhere = -1;

    std::vector<ServerAddress> resolve(const std::string&, unsigned short port) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_calls;
        m_callsChanged.notify_all();
        const std::vector<int> targets = m_targets;
        m_releasedChanged.wait_for(lock, m_delay, [this] { return m_released; });
        std::vector<ServerAddress> addresses;
        for (const int target : targets) {
            if (target != Nowhere) {
                const auto found = SystemAddressResolver().resolve(
                    "127.0.0.1", static_cast<unsigned short>(target == AskedPort ? port : target));
                addresses.insert(addresses.end(), found.begin(), found.end());
            }
        }
        return addresses;
    }

    // AskedPort, Nowhere (the name does not resolve) or a port.
    void sendTo(int target) { sendToEach({target}); }

    // Several addresses, in the order to try them.
    void sendToEach(std::vector<int> targets)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_targets = std::move(targets);
    }

    void delayBy(std::chrono::milliseconds delay)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_delay = delay;
    }

    int calls() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    // Waits until `count` lookups have begun: a lookup that an exchange left
    // behind at its deadline may not have begun when the exchange returns.
    void awaitCalls(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_callsChanged.wait(lock, [this, count] { return m_calls >= count; });
    }

    void release()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_releasedChanged.notify_all();
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_releasedChanged;
    std::condition_variable m_callsChanged;
    std::vector<int> m_targets{AskedPort};
    std::chrono::milliseconds m_delay{0};
    int m_calls = 0;
    bool m_released = false;
};

}  // namespace testsupport
