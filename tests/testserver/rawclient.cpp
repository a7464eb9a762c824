/*
 * Builds encrypted request frames byte by byte, sends them over a plain TCP socket and takes the
 * reply bytes apart again. A frame is a header of four-byte fields followed by blocks whose
 * lengths the header gives. Request writes the header through SetField, while Split reads it
 * through Field and Decrypt works on the blocks that Split cuts. Nothing is kept between calls, so
 * the caller passes the key each time and must use the one the frame was made with.
 */
#include "tests/testserver/rawclient.h"

#include "library/security/aesgcm.h"
#include "library/security/clientauthenticationcontext.h"
#include "library/security/hash.h"
#include "library/security/randombytes.h"

#include "authenticateuserrequest3.pb.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rawclient {
namespace {

const unsigned char* Bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

// Writes the lowest byte first: 2025 is 0x7E9 and becomes E9 07 00 00. The frame must already
// reach past the field, as the index is not checked.
void SetField(std::string& frame, HeaderField field, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        frame[4 * field + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::uint32_t Field(const std::string& frame, HeaderField field)
{
    // The first four bytes decide: 01 00 00 00 means little-endian, anything else is read as
    // big-endian. In a big-endian frame 00 00 07 E9 gives 2025, with shifts of 24, 16, 8 and 0.
    const bool bigEndian = !(frame[0] == 1 && frame[1] == 0 && frame[2] == 0 && frame[3] == 0);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 8 * (3 - i) : 8 * i;
        value |= std::uint32_t{static_cast<unsigned char>(frame.at(4 * field + i))} << shift;
    }
    return value;
}

// For fields that may be negative: FF FF FF FF reads as -1.
int SignedField(const std::string& frame, HeaderField field)
{
    return static_cast<int>(Field(frame, field));
}

std::string Request(int majorOpcode, int minorOpcode, int sessionId, const std::string& payload, const Key& key)
{
    std::string frame(HeaderLength, '\0');
    // Indexed by HeaderField, so the order must follow that enum and reach as far as BodyLength.
    // The entries 16, 16 and the payload size announce the IV, tag and code appended below.
    const std::uint32_t values[] = {1,
                                    static_cast<std::uint32_t>(sessionId),
                                    0,
                                    1,
                                    0,
                                    static_cast<std::uint32_t>(majorOpcode),
                                    static_cast<std::uint32_t>(minorOpcode),
                                    1,
                                    1,
                                    2025,
                                    1,
                                    2,
                                    3,
                                    4,
                                    5,
                                    0,
                                    16,
                                    16,
                                    static_cast<std::uint32_t>(payload.size()),
                                    0};
    for (int field = ByteOrder; field <= BodyLength; ++field) {
        SetField(frame, static_cast<HeaderField>(field), values[field]);
    }
    unsigned char ivec[16] = {};
    unsigned char atag[16] = {};
    // GCM ciphertext is as long as its plaintext. An empty payload skips the encryption, but the
    // IV and tag still go out as 16 zero bytes each, as the header announces.
    std::string code(payload.size(), '\0');
    if (!payload.empty()) {
        // A new IV for each frame, because GCM must not use one twice under the same key.
        RandomBytes(ivec, sizeof ivec);
        AesGcmEncrypt(Bytes(payload), reinterpret_cast<unsigned char*>(code.data()), payload.size(), key.data(), ivec,
                      atag);
    }
    return frame + std::string(reinterpret_cast<char*>(ivec), 16) + std::string(reinterpret_cast<char*>(atag), 16)
           + code;
}

std::optional<Blocks> Split(const std::string& frame)
{
    if (frame.size() < HeaderLength) {
        return std::nullopt;
    }
    Blocks blocks;
    std::size_t offset = HeaderLength;
    // The order of the pairs is the order of the blocks on the wire. For a frame from Request with
    // a 5-byte payload the lengths are 0, 16, 16, 5 and 0.
    for (auto [field, block] :
         {std::pair{HmacLength, &blocks.hmac}, std::pair{IvecLength, &blocks.ivec}, std::pair{AtagLength, &blocks.atag},
          std::pair{CodeLength, &blocks.code}, std::pair{BodyLength, &blocks.body}}) {
        const std::size_t length = Field(frame, field);
        // The offset never passes the end of the frame, so the subtraction cannot wrap. Bytes left
        // over after the last block are ignored.
        if (frame.size() - offset < length) {
            return std::nullopt;
        }
        *block = frame.substr(offset, length);
        offset += length;
    }
    return blocks;
}

std::optional<std::string> Decrypt(const std::string& frame, const Key& key)
{
    const std::optional<Blocks> blocks = Split(frame);
    // The cipher gets bare pointers without lengths for these two, so their sizes are checked
    // first.
    if (!blocks || blocks->ivec.size() != 16 || blocks->atag.size() != 16) {
        return std::nullopt;
    }
    std::string plain(blocks->code.size(), '\0');
    if (!plain.empty()
        && AesGcmDecrypt(Bytes(blocks->code), reinterpret_cast<unsigned char*>(plain.data()), plain.size(), key.data(),
                         Bytes(blocks->ivec), Bytes(blocks->atag))
               < 0) {
        return std::nullopt;
    }
    return plain;
}

std::string Exchange(unsigned short port,
                     const std::string& bytes,
                     const char* host,
                     std::chrono::milliseconds wait,
                     bool* timedOut)
{
    // Cleared before anything can fail, so the flag is also defined after a connection error.
    if (timedOut) {
        *timedOut = false;
    }
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    ::inet_pton(AF_INET, host, &address.sin_addr);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ADD_FAILURE() << "cannot connect to " << host << ":" << port << ": " << std::strerror(errno);
        ::close(socket);
        return {};
    }
    // Splits the milliseconds into seconds and microseconds: 1500 becomes 1 and 500000. The limit
    // holds for each recv, not for the whole exchange.
    timeval timeout{static_cast<time_t>(wait.count() / 1000), static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(socket, SHUT_WR);
    std::string received;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::recv(socket, buffer, sizeof buffer, 0)) > 0) {
        received.append(buffer, static_cast<std::size_t>(got));
    }
    // errno is read before close can change it. What arrived before the timeout is still returned.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && timedOut) {
        *timedOut = true;
    }
    ::close(socket);
    return received;
}

// The default session id INT_MIN goes into the header as 00 00 00 80. The context ends with this
// call, so the caller gets the bytes alone.
std::string LogOnRequest(const std::string& name, const std::string& password, int sessionId)
{
    ClientAuthenticationContext context;
    context.setUserNameHash(HashUserName(name));
    context.setUserPasswordHash(HashPassword(password));
    zarv::data::AuthenticateUserRequest request;
    EXPECT_EQ(AUTH_CODE_SUCCESS, context.encryptRequest(request));
    return Request(3, 1, sessionId, request.SerializeAsString(), ZeroKey);
}

}  // namespace rawclient
