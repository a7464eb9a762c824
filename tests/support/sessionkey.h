#pragma once

#include "library/security/cryptographer.h"
#include "library/security/sessiontext.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <algorithm>
#include <array>

// Installs a session key in the process's Cryptographer as a log-on does, for
// tests and benchmarks that open a session of their own on the test server.
class SessionKeyForTests
{
public:
    // The 16 bytes at `key` become the key of `cryptographer`.
    static void Install(Cryptographer& cryptographer, const unsigned char* key)
    {
        std::array<unsigned char, SessionKeyLength> bytes{};
        std::copy(key, key + SessionKeyLength, bytes.begin());
        cryptographer.installSessionKey(bytes);
    }

    static void Install(const unsigned char* key)
    {
        Install(*ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance(), key);
    }
};

namespace testsupport {

// The 16 bytes at `key` become the session key.
inline void InstallSessionKey(const unsigned char* key)
{
    SessionKeyForTests::Install(key);
}

inline void InstallSessionKey(const std::array<unsigned char, SessionKeyLength>& key)
{
    SessionKeyForTests::Install(key.data());
}

}  // namespace testsupport
