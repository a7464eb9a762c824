/*
 * Keeps the session key in one buffer that lives as long as the object, and forwards the hashing
 * and password calls to the functions of hash.h. Installing and clearing both rewrite that buffer
 * in place, so a pointer from getEkey stays valid and shows the current key.
 */
#include "library/security/cryptographer.h"

#include "library/security/hash.h"
#include "library/security/sharedconstants.h"

#include <openssl/crypto.h>

#include <algorithm>

static_assert(SessionKeyLength == AES_EKEY_BLOCK_SIZE, "the session key is one AES-128 key");

// The empty parentheses zero the buffer, so a new object starts in the clear state.
Cryptographer::Cryptographer()
    : m_ekey(new unsigned char[AES_EKEY_BLOCK_SIZE]())
{}

Cryptographer::~Cryptographer()
{
    // OPENSSL_cleanse is not optimised away, as a memset just before the release could be.
    OPENSSL_cleanse(m_ekey.get(), AES_EKEY_BLOCK_SIZE);
}

const unsigned char* Cryptographer::getEkey() const
{
    return m_ekey.get();
}

void Cryptographer::installSessionKey(const std::array<unsigned char, SessionKeyLength>& key)
{
    std::copy(key.begin(), key.end(), m_ekey.get());
}

void Cryptographer::clear()
{
    OPENSSL_cleanse(m_ekey.get(), AES_EKEY_BLOCK_SIZE);
}

bool Cryptographer::isClear() const
{
    return std::all_of(m_ekey.get(), m_ekey.get() + AES_EKEY_BLOCK_SIZE, [](unsigned char byte) { return byte == 0; });
}

std::string Cryptographer::hashUserName(const std::string& userName) const
{
    return HashUserName(userName);
}

std::string Cryptographer::hashPassword(const std::string& password) const
{
    return HashPassword(password);
}

std::string Cryptographer::encodePassword(const std::string& passwordHash) const
{
    return EncodePassword(passwordHash);
}

bool Cryptographer::decodePassword(const std::string& passwordHash, const std::string& storedPassword) const
{
    return DecodePassword(passwordHash, storedPassword);
}

std::string Cryptographer::hashMessage(const std::string& data) const
{
    return HashMessage(data);
}
