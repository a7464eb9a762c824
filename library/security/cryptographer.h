#pragma once

#include "library/security/sessiontext.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <array>
#include <memory>
#include <string>

class LogonSession;
class SessionKeyForTests;

// Owns the 16-byte session key of the process and offers the hashing and
// password operations to the rest of the client. One instance per process:
// ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance().
//
// All sixteen bytes zero is the clear state (no session); frames are then
// still encrypted, under the all-zero key. Only the log-on session installs a
// key (and, for tests that open a session of their own, SessionKeyForTests);
// everyone else reads it.
class Cryptographer
{
public:
    Cryptographer();
    virtual ~Cryptographer();
    Cryptographer(const Cryptographer&) = delete;
    Cryptographer& operator=(const Cryptographer&) = delete;

    // The 16 session-key bytes, which every frame reads.
    const unsigned char* getEkey() const;
    void clear();
    bool isClear() const;

    std::string hashUserName(const std::string& userName) const;
    std::string hashPassword(const std::string& password) const;
    std::string encodePassword(const std::string& passwordHash) const;
    bool decodePassword(const std::string& passwordHash, const std::string& storedPassword) const;
    std::string hashMessage(const std::string& data) const;

private:
    friend class LogonSession;
    friend class SessionKeyForTests;

    // Replaces the session key with `key`.
    void installSessionKey(const std::array<unsigned char, SessionKeyLength>& key);

    std::unique_ptr<unsigned char[]> m_ekey;
};
