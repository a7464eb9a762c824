/*
 * Resolves a host and port to socket addresses without letting the caller wait past its deadline,
 * and keeps the last non-empty answer. find() serves the kept list or waits on a Lookup that a
 * detached thread fills in; accepted() then marks one address of that list, and reached() reports
 * it. The mutex in Lookup covers only the hand-over between the two threads; the cache members
 * have no lock and belong to the calling thread.
 */
#include "library/network/serveraddresses.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <netdb.h>
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

struct ServerAddresses::Lookup
{
    Lookup(std::string name, unsigned short number)
        : host(std::move(name))
        , port(number)
    {}

    // Set before the thread starts and only read afterwards.
    const std::string host;
    const unsigned short port;

    std::mutex mutex;
    std::condition_variable finishedChanged;
    // Under the mutex.
    bool finished = false;
    std::vector<ServerAddress> addresses;
};

namespace {

const std::vector<ServerAddress> NoAddresses;

// Blocks every signal on the calling thread while it lives, so that a thread
// started meanwhile inherits a mask that keeps signals off it.
class SignalsBlocked
{
public:
    SignalsBlocked()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &m_previous);
    }
    // Puts the caller's own mask back, so signals it had already blocked stay blocked.
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t m_previous;
};

// `host` at `port` when the host is written as an address; none when it is a
// name. Only parses: a name is never looked up.
std::optional<ServerAddress> NumericAddress(const std::string& host, unsigned short port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return std::nullopt;
    }
    std::optional<ServerAddress> address;
    // The copy goes into a fixed-size sockaddr_storage, so a longer address is left out and the
    // result is empty.
    if (found->ai_addrlen <= sizeof(sockaddr_storage)) {
        address.emplace();
        std::memcpy(&address->storage, found->ai_addr, found->ai_addrlen);
        address->length = found->ai_addrlen;
    }
    ::freeaddrinfo(found);
    return address;
}

}  // namespace

ServerAddresses& ServerAddresses::instance()
{
    // With ACE_Null_Mutex the creation takes no lock, so first calls must not race.
    return *ACE_Singleton<ServerAddresses, ACE_Null_Mutex>::instance();
}

ServerAddresses::ServerAddresses()
    : m_resolver(std::make_shared<SystemAddressResolver>())
{}

ServerAddresses::~ServerAddresses() = default;

const std::vector<ServerAddress>&
ServerAddresses::find(const std::string& host, unsigned short port, Clock::time_point deadline)
{
    // An empty list never counts as a hit, so a name that did not resolve is looked up again even
    // when host and port match.
    if (!m_addresses.empty() && m_host == host && m_port == port) {
        return m_addresses;
    }
    m_addresses.clear();
    m_accepted.reset();
    // A lookup for another setting is replaced here; its thread holds its own reference and ends
    // unnoticed.
    if (!m_lookup || m_lookup->host != host || m_lookup->port != port) {
        m_lookup = startLookup(host, port);
        if (!m_lookup) {
            return NoAddresses;
        }
    }

    std::unique_lock<std::mutex> lock(m_lookup->mutex);
    // The predicate covers a lookup that finished before the wait began. On a time-out m_lookup
    // stays set, so the next call can pick up its result.
    if (!m_lookup->finishedChanged.wait_until(lock, deadline, [this] { return m_lookup->finished; })) {
        errno = ETIME;
        return NoAddresses;
    }
    m_addresses = std::move(m_lookup->addresses);
    // Unlocked before the reset, which may destroy the Lookup and the mutex in it.
    lock.unlock();
    m_lookup.reset();
    m_host = host;
    m_port = port;
    return m_addresses;
}

void ServerAddresses::accepted(const std::string& host, unsigned short port, const ServerAddress& address)
{
    if (!m_addresses.empty() && m_host == host && m_port == port) {
        m_accepted = address;
    }
}

std::optional<ServerAddress> ServerAddresses::reached(const std::string& host, unsigned short port) const
{
    // forget() leaves m_host and m_port as they were, so m_accepted has to be tested too.
    if (m_accepted && m_host == host && m_port == port) {
        return m_accepted;
    }
    return NumericAddress(host, port);
}

void ServerAddresses::forget()
{
    m_addresses.clear();
    m_accepted.reset();
    m_lookup.reset();
}

void ServerAddresses::setResolver(std::shared_ptr<AddressResolver> resolver)
{
    m_resolver = resolver ? std::move(resolver) : std::make_shared<SystemAddressResolver>();
    forget();
}

std::shared_ptr<ServerAddresses::Lookup> ServerAddresses::startLookup(const std::string& host,
                                                                      unsigned short port) const
{
    auto lookup = std::make_shared<Lookup>(host, port);
    // Must be in place before the thread is created, since a thread inherits the mask of its
    // creator; the mask returns on every way out.
    const SignalsBlocked signalsBlocked;
    try {
        std::thread([lookup, resolver = m_resolver] {
            std::vector<ServerAddress> addresses;
            try {
                addresses = resolver->resolve(lookup->host, lookup->port);
            } catch (...) {
                // A resolver that fails finds nothing.
            }
            // Locked only after resolve() returns: a waiter must regain this mutex to leave at its
            // deadline.
            const std::lock_guard<std::mutex> lock(lookup->mutex);
            lookup->addresses = std::move(addresses);
            lookup->finished = true;
            lookup->finishedChanged.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    return lookup;
}
