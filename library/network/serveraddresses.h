#pragma once

#include "library/network/addressresolver.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The server's addresses, looked up once per server setting and kept until
// the setting changes (forget()) or no kept address accepts a connection;
// the next exchange after that looks the name up again. A name that does not
// resolve is not kept.
//
// A lookup must end by the deadline of the exchange that asks for it, and
// the system's resolution takes no time-out. So each lookup runs on a thread
// of its own, private to this class, which the caller waits for until the
// deadline and then leaves behind. The thread is detached, because joining it
// would wait out the very lookup that it bounds; it shares nothing with the
// client's thread but its own result and the resolver, each held through a
// shared pointer by both sides so that whichever finishes last frees them. It
// takes no signals, so they still reach the client's thread. A lookup still
// running when the next exchange asks for the same host and port is waited
// for again rather than started anew: a slow resolver never has more than one
// lookup of one setting under way.
//
// Everything but the lookup itself runs on the client's one thread.
class ServerAddresses
{
public:
    using Clock = std::chrono::steady_clock;

    // The cache that every channel of the process asks.
    static ServerAddresses& instance();

    ServerAddresses();
    ~ServerAddresses();
    ServerAddresses(const ServerAddresses&) = delete;
    ServerAddresses& operator=(const ServerAddresses&) = delete;

    // The addresses of `host` at `port`: the kept ones, or those of a lookup
    // when none are kept for them. Empty when the name does not resolve, or
    // when the lookup is still running at the deadline (errno is then ETIME).
    // Valid until the next call of find() or forget().
    const std::vector<ServerAddress>& find(const std::string& host, unsigned short port, Clock::time_point deadline);
    // Notes that `address`, one that find() gave for `host` at `port`, accepted
    // a connection: it is the server's address until the setting changes or no
    // kept address accepts any more.
    void accepted(const std::string& host, unsigned short port, const ServerAddress& address);
    // The address of `host` at `port` that the last exchange reached, without
    // a lookup: the one that accepted, or the host itself when it is written
    // as an address. None while no exchange of this setting has reached the
    // server, whatever lookup is under way.
    std::optional<ServerAddress> reached(const std::string& host, unsigned short port) const;
    // Drops the kept addresses and any lookup under way.
    void forget();
    // Lookups go through `resolver` from now on, the system's when it is null;
    // forgets what earlier lookups found.
    void setResolver(std::shared_ptr<AddressResolver> resolver);

private:
    struct Lookup;

    // Null when no thread can be started.
    std::shared_ptr<Lookup> startLookup(const std::string& host, unsigned short port) const;

    std::shared_ptr<AddressResolver> m_resolver;
    // The addresses of m_host at m_port; empty when nothing is kept.
    std::string m_host;
    unsigned short m_port = 0;
    std::vector<ServerAddress> m_addresses;
    // The kept address that accepted last; empty when nothing is kept.
    std::optional<ServerAddress> m_accepted;
    // Under way, or finished and not yet taken.
    std::shared_ptr<Lookup> m_lookup;
};
