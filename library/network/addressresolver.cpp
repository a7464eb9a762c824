/*
 * Looks up a host with getaddrinfo and copies the results into self-contained addresses, in the
 * order given.
 */
#include "library/network/addressresolver.h"

#include <netdb.h>

#include <cstring>
#include <memory>

AddressResolver::~AddressResolver() = default;

std::vector<ServerAddress> SystemAddressResolver::resolve(const std::string& host, unsigned short port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, an address could come back once for each type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return {};
    }
    // Frees the whole list on return; the loop copies what it needs before that.
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);

    std::vector<ServerAddress> addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_addrlen > sizeof(sockaddr_storage)) {
            // A longer address would overrun the storage in the copy below.
            continue;
        }
        ServerAddress address;
        std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        addresses.push_back(address);
    }
    return addresses;
}
