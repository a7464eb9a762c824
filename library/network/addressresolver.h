#pragma once

#include <sys/socket.h>

#include <string>
#include <vector>

// One address of the server, as connect(2) takes it.
struct ServerAddress
{
    sockaddr_storage storage{};
    socklen_t length = 0;
};

// Turns the server's host name and port into the addresses to connect to.
// The channel never calls a resolver itself: ServerAddresses runs it on a
// thread of its own and bounds the wait, so an implementation may block for
// as long as its lookup takes, and must be safe to call from that thread.
class AddressResolver
{
public:
    virtual ~AddressResolver();

    // Every address of `host` for a TCP connection to `port`, in the order to
    // try them; none when the name does not resolve.
    virtual std::vector<ServerAddress> resolve(const std::string& host, unsigned short port) = 0;
};

// The system's resolution (getaddrinfo): IPv6 and IPv4 alike, in the order
// that the system prefers.
class SystemAddressResolver final : public AddressResolver
{
public:
    std::vector<ServerAddress> resolve(const std::string& host, unsigned short port) override;
};
