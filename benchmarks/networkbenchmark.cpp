// The cost of the client's transport beside what it cannot avoid:
// - one request round trip through MessageDispatcher to the test server on
//   loopback, beside the same TCP exchange of the same byte counts with an
//   in-process peer and no encryption or parsing;
// - Message::encrypt and Message::decrypt of one payload, beside the bare
//   EVP calls of AES-128-GCM on ready buffers.

#include "library/common/codes.h"
#include "library/network/message.h"
#include "library/network/messagedispatcher.h"
#include "library/security/clientauthenticationcontext.h"
#include "library/security/cryptographer.h"
#include "tests/support/loopbacksocket.h"
#include "tests/support/sessionkey.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/wireframe.h"

#include "authenticateuserreply3.pb.h"
#include "authenticateuserrequest3.pb.h"
#include "selectdictionaryrequest3.pb.h"
#include "user3.pb.h"

#include <ace/ACE.h>
#include <ace/INET_Addr.h>
#include <ace/SOCK_Connector.h>
#include <ace/SOCK_Stream.h>
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Times the client's dispatcher and message encryption beside barer versions of the same work. The
// first round trip logs on once through a static session, which sets the server address, session
// key and session id process-wide, and records the byte counts of its exchange in a shared
// variable. The two benchmarks with the raw peer take their sizes from that variable, so they skip
// with an error unless the first has succeeded before them in the same process. The encryption
// pair stands apart: it needs no server and shares only a fixed key and the payload sizes.
template <typename T>
T& Instance()
{
    return *ACE_Singleton<T, ACE_Null_Mutex>::instance();
}

// A logged-on session with the test server for the whole program.
class Session
{
public:
    Session()
    {
        // m_server is a member, so it is constructed before this body runs and its port can be
        // asked for here.
        MessageDispatcher::setServerName("127.0.0.1");
        MessageDispatcher::setServerPort(m_server.port());
        ClientAuthenticationContext& context = Instance<ClientAuthenticationContext>();
        context.setUserNameHash(Instance<Cryptographer>().hashUserName("ada"));
        context.setUserPasswordHash(Instance<Cryptographer>().hashPassword("ada-secret"));
        zarv::data::AuthenticateUserRequest request;
        context.encryptRequest(request);
        MessageDispatcher logon(common::AuthenticateUser, common::Untagged, request.SerializeAsString());
        zarv::data::AuthenticateUserReply reply;
        zarv::data::User user;
        // The order matters: the reply can be parsed only after a good exchange, and decryptReply
        // must succeed before the key and session id are read from the context below.
        if (!logon.dispatch() || !logon.noEr() || !reply.ParseFromString(logon.getReply())
            || context.decryptReply(reply, user) != AUTH_CODE_SUCCESS) {
            m_error = "no log-on at the test server";
            return;
        }
        const std::string keyText = context.getDecryptedServerEncryptionKey();
        std::array<unsigned char, 16> key{};
        for (std::size_t i = 0; i < key.size(); ++i) {
            // Each key byte is two hex digits, after two leading characters that are skipped: byte
            // 0 comes from characters 2 and 3, byte 15 from 32 and 33, so the text needs 34
            // characters. std::stoi throws on text that is no number.
            key[i] = static_cast<unsigned char>(std::stoi(keyText.substr(2 + 2 * i, 2), nullptr, 16));
        }
        testsupport::InstallSessionKey(key);
        MessageDispatcher::setSessionId(std::stoi(context.getDecryptedServerSessionId()));
    }

    const std::string& error() const { return m_error; }

private:
    testsupport::TestServerProcess m_server;
    std::string m_error;
};

const std::string& SelectDictionaryRequest()
{
    // Serialised on the first call and kept, so later passes of the timed loops do not pay for it.
    static const std::string request = [] {
        zarv::data::SelectDictionaryRequest select;
        select.set_dictionary_user_id(1);
        return select.SerializeAsString();
    }();
    return request;
}

// Byte counts of one dispatched exchange, measured once.
struct ExchangeSize
{
    // Zero means that nothing has been measured yet; the raw-peer benchmarks test for it.
    std::size_t request = 0;
    std::size_t reply = 0;
};
ExchangeSize DispatchedExchange;

void BM_DispatcherRoundTrip(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count; being
    // static, the session logs on only at the first call.
    static Session session;
    if (!session.error().empty()) {
        state.SkipWithError(session.error().c_str());
        return;
    }
    for (auto _ : state) {
        MessageDispatcher dispatcher(common::SelectDictionary, common::Untagged, SelectDictionaryRequest());
        if (!dispatcher.dispatch() || !dispatcher.noEr()) {
            state.SkipWithError("the exchange failed");
            return;
        }
        // The 112 added here is taken off again in BM_DispatcherToRawPeer: a 50-byte reply is
        // recorded as 162, and the sealed payload is then 162 - 112 = 50 bytes.
        DispatchedExchange.reply = 112 + dispatcher.getReply().size();
        benchmark::DoNotOptimize(dispatcher.getReply());
    }
    // Set only after the loop, which a failed exchange leaves by returning, so the count stays 0
    // if no run got through.
    DispatchedExchange.request = 112 + SelectDictionaryRequest().size();
    state.counters["request bytes"] = static_cast<double>(DispatchedExchange.request);
    state.counters["reply bytes"] = static_cast<double>(DispatchedExchange.reply);
}
// Wall time, because the calling thread mostly waits for the other side, which its own processor
// time would not show.
BENCHMARK(BM_DispatcherRoundTrip)->UseRealTime();

// Reads `length` bytes of every connection and answers with `reply` bytes.
class RawPeer
{
public:
    RawPeer(std::size_t requestLength, std::string reply)
        : m_requestLength(requestLength)
        , m_reply(std::move(reply))
    {
        m_listener = testsupport::BindLoopbackSocket(m_port);
        ::listen(m_listener, 16);
        // The socket already listens, so a client that connects before the thread reaches accept
        // waits in the backlog.
        m_thread = std::thread([this] { serve(); });
    }

    ~RawPeer()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        // The shutdown above makes a blocked accept fail, which ends serve. The descriptor is
        // closed only after the join, so the thread cannot use a number that has been given away
        // again.
        m_thread.join();
        ::close(m_listener);
    }

    unsigned short port() const { return static_cast<unsigned short>(m_port); }

private:
    void serve()
    {
        std::string request(m_requestLength, '\0');
        for (;;) {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            // Nothing is parsed, so the length alone tells where a request ends; a client that
            // sends less and stays connected keeps the peer waiting here.
            ACE::recv_n(connection, request.data(), request.size());
            ACE::send_n(connection, m_reply.data(), m_reply.size());
            ::close(connection);
        }
    }

    std::size_t m_requestLength;
    std::string m_reply;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

void BM_RawRoundTrip(benchmark::State& state)
{
    if (DispatchedExchange.request == 0) {
        state.SkipWithError("runs after BM_DispatcherRoundTrip, whose byte counts it repeats");
        return;
    }
    const std::string request(DispatchedExchange.request, 'q');
    std::string reply(DispatchedExchange.reply, '\0');
    RawPeer peer(request.size(), std::string(reply.size(), 'r'));
    const ACE_INET_Addr address(peer.port(), "127.0.0.1");
    for (auto _ : state) {
        // A new connection for each pass, since the peer closes its end after one reply.
        ACE_SOCK_Stream stream;
        ACE_SOCK_Connector connector;
        if (connector.connect(stream, address) != 0
            || stream.send_n(request.data(), request.size()) != static_cast<ssize_t>(request.size())
            || stream.recv_n(reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) {
            state.SkipWithError("the exchange failed");
            return;
        }
        stream.close();
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_RawRoundTrip)->UseRealTime();

// A reply frame of `payloadLength` bytes sealed under the session key, with
// error codes 0 and 0 and session id 7.
std::string SealedReply(std::size_t payloadLength)
{
    // Uses the key the Cryptographer holds at the time of the call, so the log-on must have come
    // first.
    return wireframe::Reply()
        .codes(0, 0)
        .session(7)
        .encrypted(std::string(payloadLength, 'w'), Instance<Cryptographer>().getEkey())
        .bytes();
}

// The dispatcher's own share: the same exchange with the raw peer, which
// answers with a sealed reply of the same size and does no work.
void BM_DispatcherToRawPeer(benchmark::State& state)
{
    // A recorded request also proves that the session exists and that the reply count is at least
    // 112, so the subtraction below cannot wrap around.
    if (DispatchedExchange.request == 0) {
        state.SkipWithError("runs after BM_DispatcherRoundTrip, whose byte counts it repeats");
        return;
    }
    RawPeer peer(DispatchedExchange.request, SealedReply(DispatchedExchange.reply - 112));
    // Port and session id are static in MessageDispatcher and outlive this benchmark, so both are
    // saved here and put back at the end.
    const int serverPort = MessageDispatcher::getServerPort();
    const int sessionId = MessageDispatcher::getSessionId();
    MessageDispatcher::setServerPort(peer.port());
    for (auto _ : state) {
        MessageDispatcher dispatcher(common::SelectDictionary, common::Untagged, SelectDictionaryRequest());
        if (!dispatcher.dispatch() || !dispatcher.noEr()) {
            state.SkipWithError("the exchange failed");
            // Leaves only the loop, unlike the returns elsewhere, so that the port and session id
            // are still restored.
            break;
        }
        benchmark::DoNotOptimize(dispatcher.getReply());
    }
    MessageDispatcher::setServerPort(serverPort);
    MessageDispatcher::setSessionId(sessionId);
}
BENCHMARK(BM_DispatcherToRawPeer)->UseRealTime();

const unsigned char Key[16] = {0x3C, 0x11, 0x8E, 0x47, 0x02, 0xF5, 0x6A, 0x90,
                               0xD3, 0x28, 0xB1, 0x7E, 0x55, 0xC4, 0x09, 0xEB};

void BM_MessageEncryptDecrypt(benchmark::State& state)
{
    Message message(0, "");
    message.setBody(std::string(static_cast<std::size_t>(state.range(0)), 'm'));
    for (auto _ : state) {
        message.encrypt(Key);
        if (message.decrypt(Key) != state.range(0)) {
            state.SkipWithError("the payload does not come back");
            return;
        }
    }
    // Counts the payload once per pass although it is both encrypted and decrypted: 1000 passes
    // over 1024 bytes report 1,024,000 bytes. The bare benchmark counts alike, so the rates
    // compare.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MessageEncryptDecrypt)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);

void BM_BareEvpEncryptDecrypt(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    std::vector<unsigned char> plain(static_cast<std::size_t>(length), 'm');
    // GCM output is as long as its input, so no room for padding is needed.
    std::vector<unsigned char> cipher(plain.size());
    std::vector<unsigned char> decrypted(plain.size());
    // GCM takes a 12-byte vector by default, so the four trailing zeros are not read.
    unsigned char ivec[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    unsigned char atag[16];
    int count = 0;
    for (auto _ : state) {
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex(context, EVP_aes_128_gcm(), nullptr, Key, ivec);
        EVP_EncryptUpdate(context, cipher.data(), &count, plain.data(), length);
        EVP_EncryptFinal_ex(context, cipher.data() + count, &count);
        // The tag exists only once EVP_EncryptFinal_ex has run.
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, 16, atag);
        EVP_CIPHER_CTX_free(context);

        context = EVP_CIPHER_CTX_new();
        EVP_DecryptInit_ex(context, EVP_aes_128_gcm(), nullptr, Key, ivec);
        EVP_DecryptUpdate(context, decrypted.data(), &count, cipher.data(), length);
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, 16, atag);
        // The expected tag must be set before this call, which returns 1 only if it matches.
        if (EVP_DecryptFinal_ex(context, decrypted.data() + count, &count) != 1) {
            state.SkipWithError("the tag does not authenticate");
        }
        EVP_CIPHER_CTX_free(context);
        benchmark::DoNotOptimize(decrypted.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareEvpEncryptDecrypt)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace

// By default the benchmarks run in the order of their registration above, which puts
// BM_DispatcherRoundTrip ahead of the two that need its counts.
BENCHMARK_MAIN();
