#include "library/security/authenticationcontext.h"
#include "library/security/builtinkeys.h"
#include "tests/security/testkeys.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>
#include <string>

namespace {

// Opens the key loading and the RSA primitives to the tests.
class KeyProbe : public AuthenticationContext
{
public:
    using AuthenticationContext::Bytes;
    using AuthenticationContext::decryptEncryptedDataWithPrivateKey;
    using AuthenticationContext::encryptDataWithPublicKey;
    using AuthenticationContext::ephemeralKeysMode;
    using AuthenticationContext::Key;
    using AuthenticationContext::perpetualKeysMode;

    std::string getPassphrase() const override { return "unused"; }
};

using SealedBytes = KeyProbe::Bytes;
using ProbeKey = KeyProbe::Key;

std::string AsText(const SealedBytes& bytes, std::size_t length)
{
    return std::string(reinterpret_cast<const char*>(bytes.get()), length);
}

class AuthenticationPrimitives : public testing::Test
{
protected:
    AuthenticationPrimitives()
    {
        EXPECT_EQ(AUTH_CODE_SUCCESS, probe.ephemeralKeysMode(privateKey, publicKey, clientPrivate, serverPublic));
    }

    KeyProbe probe;
    ProbeKey clientPrivate;  // the built-in pair: the client's private key
    ProbeKey serverPublic;   // and the server's public key
    const ProbeKey edwardsKey{EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")};
    const testkeys::TemporaryFile garbageFile{"-----BEGIN PUBLIC KEY-----\nnot a key\n"};
    const testkeys::TemporaryFile serverPublicFile{publicKey};
    const testkeys::TemporaryFile clientPrivateFile{privateKey};
    const std::string missingFile = testing::TempDir() + "quenlark-no-such-key.pem";
    const char* const garbagePem = "-----BEGIN RSA PRIVATE KEY-----\nnot a key\n";
};

TEST_F(AuthenticationPrimitives, KeyLoadingReportsEachFailureAndKeepsWhatWasRead)
{
    const struct
    {
        const char* name;
        std::function<AuthCode(ProbeKey& privateKey, ProbeKey& publicKey)> load;
        AuthCode expected;
        bool privateLoaded;
        bool publicLoaded;
    } cases[] = {
        {"built-in texts",
         [&](ProbeKey& pri, ProbeKey& pub) { return probe.ephemeralKeysMode(privateKey, publicKey, pri, pub); },
         AUTH_CODE_SUCCESS, true, true},
        {"no public text",
         [&](ProbeKey& pri, ProbeKey& pub) { return probe.ephemeralKeysMode(privateKey, nullptr, pri, pub); },
         AUTH_CODE_BIO_ERROR, false, false},
        {"public text without key",
         [&](ProbeKey& pri, ProbeKey& pub) { return probe.ephemeralKeysMode(privateKey, garbagePem, pri, pub); },
         AUTH_CODE_EPHEMERAL_PUBLIC_KEY_ERROR, false, false},
        {"no private text",
         [&](ProbeKey& pri, ProbeKey& pub) { return probe.ephemeralKeysMode(nullptr, publicKey, pri, pub); },
         AUTH_CODE_BIO_ERROR, false, true},
        {"private text without key",
         [&](ProbeKey& pri, ProbeKey& pub) { return probe.ephemeralKeysMode(garbagePem, publicKey, pri, pub); },
         AUTH_CODE_PRIVATE_KEY_ERROR, false, true},
        {"key files",
         [&](ProbeKey& pri, ProbeKey& pub) {
             return KeyProbe::perpetualKeysMode(clientPrivateFile.path(), serverPublicFile.path(), pri, pub, nullptr);
         },
         AUTH_CODE_SUCCESS, true, true},
        {"missing public file",
         [&](ProbeKey& pri, ProbeKey& pub) {
             return KeyProbe::perpetualKeysMode(clientPrivateFile.path(), missingFile, pri, pub, nullptr);
         },
         AUTH_CODE_FILE_ERROR, false, false},
        {"public file without key, private not tried",
         [&](ProbeKey& pri, ProbeKey& pub) {
             return KeyProbe::perpetualKeysMode(clientPrivateFile.path(), garbageFile.path(), pri, pub, nullptr);
         },
         AUTH_CODE_PUBLIC_KEY_ERROR, false, false},
        {"missing private file",
         [&](ProbeKey& pri, ProbeKey& pub) {
             return KeyProbe::perpetualKeysMode(missingFile, serverPublicFile.path(), pri, pub, nullptr);
         },
         AUTH_CODE_FILE_ERROR, false, true},
        {"private file without key",
         [&](ProbeKey& pri, ProbeKey& pub) {
             return KeyProbe::perpetualKeysMode(garbageFile.path(), serverPublicFile.path(), pri, pub, nullptr);
         },
         AUTH_CODE_PRIVATE_KEY_ERROR, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeKey loadedPrivate;
        ProbeKey loadedPublic;
        EXPECT_EQ(c.expected, c.load(loadedPrivate, loadedPublic));
        EXPECT_EQ(c.privateLoaded, loadedPrivate != nullptr);
        EXPECT_EQ(c.publicLoaded, loadedPublic != nullptr);
    }
}

TEST_F(AuthenticationPrimitives, EveryEncryptionFormMeetsEveryDecryptionForm)
{
    const std::string text(245, 'x');  // the most that PKCS#1 v1.5 fits into 2048 bits
    const auto* unsignedText = reinterpret_cast<const unsigned char*>(text.c_str());
    const struct
    {
        const char* name;
        std::function<AuthCode(SealedBytes&, std::size_t&)> encrypt;
    } encryptions[] = {
        {"key",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::encryptDataWithPublicKey(unsignedText, b, n, serverPublic.get());
         }},
        {"file",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::encryptDataWithPublicKey(text.c_str(), b, n, serverPublicFile.path());
         }},
        {"PEM", [&](SealedBytes& b,
                    std::size_t& n) { return KeyProbe::encryptDataWithPublicKey(text.c_str(), b, n, publicKey, -1); }},
    };
    const struct
    {
        const char* name;
        std::function<AuthCode(const SealedBytes&, std::size_t, SealedBytes&, std::size_t&)> decrypt;
    } decryptions[] = {
        {"key",
         [&](const SealedBytes& c, std::size_t cn, SealedBytes& b, std::size_t& n) {
             return KeyProbe::decryptEncryptedDataWithPrivateKey(c.get(), cn, b, n, clientPrivate.get());
         }},
        {"file",
         [&](const SealedBytes& c, std::size_t cn, SealedBytes& b, std::size_t& n) {
             return KeyProbe::decryptEncryptedDataWithPrivateKey(reinterpret_cast<const char*>(c.get()), cn, b, n,
                                                                 clientPrivateFile.path(), "");
         }},
        {"PEM",
         [&](const SealedBytes& c, std::size_t cn, SealedBytes& b, std::size_t& n) {
             return KeyProbe::decryptEncryptedDataWithPrivateKey(c.get(), cn, b, n, privateKey, -1, nullptr);
         }},
    };
    // What the client encrypts, the server's private key reads; what the server
    // encrypts with the client's public key, every decryption form reads.
    for (const auto& encryption : encryptions) {
        SCOPED_TRACE(std::string("encrypt with ") + encryption.name);
        SealedBytes cipher;
        std::size_t cipherLen = 0;
        ASSERT_EQ(AUTH_CODE_SUCCESS, encryption.encrypt(cipher, cipherLen));
        ASSERT_EQ(256u, cipherLen);
        EXPECT_EQ(text, testkeys::RsaDecrypt(testkeys::ServerPrivateKeyPem(), AsText(cipher, cipherLen)));
    }
    const std::string forClient = testkeys::RsaEncrypt(testkeys::ClientPublicKeyPem(), text);
    SealedBytes cipher(new unsigned char[forClient.size()]);
    std::copy(forClient.begin(), forClient.end(), cipher.get());
    for (const auto& decryption : decryptions) {
        SCOPED_TRACE(std::string("decrypt with ") + decryption.name);
        SealedBytes plain;
        std::size_t plainLen = 0;
        ASSERT_EQ(AUTH_CODE_SUCCESS, decryption.decrypt(cipher, forClient.size(), plain, plainLen));
        EXPECT_EQ(text, AsText(plain, plainLen));
    }
}

TEST_F(AuthenticationPrimitives, EachFailureHasItsCodeAndLeavesTheOutputEmpty)
{
    const std::string tooLong(246, 'x');
    const std::string noise(256, '\x5A');
    const struct
    {
        const char* name;
        std::function<AuthCode(SealedBytes&, std::size_t&)> call;
        AuthCode expected;
    } cases[] = {
        {"encrypt without key",
         [&](SealedBytes& b, std::size_t& n) { return KeyProbe::encryptDataWithPublicKey("x", b, n, nullptr); },
         AUTH_CODE_CONTEXT_ERROR},
        {"encrypt with a key that does not encrypt",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::encryptDataWithPublicKey("x", b, n, edwardsKey.get());
         },
         AUTH_CODE_ENCRYPTION_INIT_ERROR},
        {"encrypt more than the key takes",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::encryptDataWithPublicKey(tooLong.c_str(), b, n, serverPublic.get());
         },
         AUTH_CODE_ENCRYPTION_ERROR},
        {"encrypt with a missing file",
         [&](SealedBytes& b, std::size_t& n) { return KeyProbe::encryptDataWithPublicKey("x", b, n, missingFile); },
         AUTH_CODE_FILE_ERROR},
        {"encrypt with a file without key",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::encryptDataWithPublicKey("x", b, n, garbageFile.path());
         },
         AUTH_CODE_PUBLIC_KEY_ERROR},
        {"encrypt with no PEM text",
         [&](SealedBytes& b, std::size_t& n) { return KeyProbe::encryptDataWithPublicKey("x", b, n, nullptr, -1); },
         AUTH_CODE_BIO_ERROR},
        {"encrypt with a PEM text without key",
         [&](SealedBytes& b, std::size_t& n) { return KeyProbe::encryptDataWithPublicKey("x", b, n, garbagePem, -1); },
         AUTH_CODE_PUBLIC_KEY_ERROR},
        {"decrypt without key",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::decryptEncryptedDataWithPrivateKey(noise.data(), noise.size(), b, n,
                                                                 static_cast<EVP_PKEY*>(nullptr));
         },
         AUTH_CODE_CONTEXT_ERROR},
        {"decrypt with a key that does not decrypt",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::decryptEncryptedDataWithPrivateKey(noise.data(), noise.size(), b, n, edwardsKey.get());
         },
         AUTH_CODE_DECRYPTION_INIT_ERROR},
        {"decrypt noise",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::decryptEncryptedDataWithPrivateKey(noise.data(), noise.size(), b, n, clientPrivate.get());
         },
         AUTH_CODE_DECRYPTION_ERROR},
        {"decrypt nothing",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::decryptEncryptedDataWithPrivateKey(noise.data(), 0, b, n, clientPrivate.get());
         },
         AUTH_CODE_DECRYPTION_ERROR},
        {"decrypt with a missing file",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::decryptEncryptedDataWithPrivateKey(noise.data(), noise.size(), b, n, missingFile,
                                                                 nullptr);
         },
         AUTH_CODE_FILE_ERROR},
        {"decrypt with a file without key",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::decryptEncryptedDataWithPrivateKey(noise.data(), noise.size(), b, n, garbageFile.path(),
                                                                 nullptr);
         },
         AUTH_CODE_PRIVATE_KEY_ERROR},
        {"decrypt with no PEM text",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::decryptEncryptedDataWithPrivateKey(noise.data(), noise.size(), b, n, nullptr, -1,
                                                                 nullptr);
         },
         AUTH_CODE_BIO_ERROR},
        {"decrypt with a PEM text without key",
         [&](SealedBytes& b, std::size_t& n) {
             return KeyProbe::decryptEncryptedDataWithPrivateKey(noise.data(), noise.size(), b, n, garbagePem, -1,
                                                                 nullptr);
         },
         AUTH_CODE_PUBLIC_KEY_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SealedBytes output(new unsigned char[4]());
        std::size_t outputLen = 4;
        EXPECT_EQ(c.expected, c.call(output, outputLen));
        EXPECT_EQ(nullptr, output);
        EXPECT_EQ(0u, outputLen);
    }
}

}  // namespace
