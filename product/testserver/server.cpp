/*
 * Listens on the loopback address and answers at most one request per connection, altering the
 * outcome as the configured faults demand. run accepts a connection and hands it to serve, which
 * reads a frame, picks the faults for its opcodes, lets Exchange produce the reply and writes it
 * out. The result of serve decides whether the connection is closed or kept open. listen must
 * succeed before port or run is used. Serving happens inside the accept loop, so a slow exchange
 * keeps later clients waiting.
 */
#include "product/testserver/server.h"

#include "product/testserver/exchange.h"
#include "product/testserver/operations.h"

#include <arpa/inet.h>
#include <google/protobuf/message.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <thread>

namespace testserver {
namespace {

// A client that stops sending or reading must not hold the server for long.
constexpr int SocketTimeoutSeconds = 10;

// The limit applies to each single receive or send, not to the request as a whole.
void SetTimeouts(int connection)
{
    timeval timeout{SocketTimeoutSeconds, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

// Writes the bytes one at a time, `pauseMs` apart, each in a segment of its
// own; false once a write fails (the client has gone).
bool WriteTrickled(int connection, const std::string& bytes, int pauseMs, std::size_t wholeBytes)
{
    // Turns off Nagle's algorithm, which could otherwise hold back small writes and join them into
    // one segment.
    const int noDelay = 1;
    ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    // The first part goes out in one write, and only the rest is trickled. With 5 bytes and
    // wholeBytes 2, one write of 2 is followed by three writes of 1, each after a pause.
    const std::size_t whole = std::min(wholeBytes, bytes.size());
    if (whole > 0 && !WriteAll(connection, bytes.substr(0, whole))) {
        return false;
    }
    for (std::size_t i = whole; i < bytes.size(); ++i) {
        if (i > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
        if (!WriteAll(connection, bytes.substr(i, 1))) {
            return false;
        }
    }
    return true;
}

// Waits until the client closes its end, however long it waits for its
// reply, reading and dropping whatever it still sends.
void WaitForClose(int connection)
{
    // A zero timeout means no limit. It undoes the limit from SetTimeouts, which would otherwise
    // end the wait below after 10 seconds of silence.
    timeval never{0, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &never, sizeof never);
    char buffer[256];
    while (::recv(connection, buffer, sizeof buffer, 0) > 0) {
    }
}

}  // namespace

// The log is kept as a pointer and not freed by the destructor, so the caller must keep it alive
// as long as the server runs.
Server::Server(ServerState& state, Faults faults, RequestLog* log)
    : m_state(state)
    , m_faults(std::move(faults))
    , m_log(log)
{}

Server::~Server()
{
    if (m_socket >= 0) {
        ::close(m_socket);
    }
}

bool Server::listen(unsigned short port, std::string& error)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    // Lets a restarted server bind the same port while old connections still linger in TIME_WAIT.
    const int reuse = 1;
    ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_socket, SOMAXCONN) != 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Asks the socket instead of remembering the argument of listen, so that after listening on port 0
// it gives the port the system chose.
unsigned short Server::port() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

void Server::run()
{
    for (;;) {
        const int connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            // An interrupted call or a client that left before being accepted is routine and not
            // reported. Other errors are printed, and the loop goes on after either.
            if (errno != EINTR && errno != ECONNABORTED) {
                std::fprintf(stderr, "accept: %s\n", std::strerror(errno));
            }
            continue;
        }
        if (serve(connection)) {
            ::close(connection);
        } else {
            // Keeping the descriptor holds the connection open, so the client sees silence rather
            // than a close.
            m_hanging.push_back(connection);
        }
    }
}

// Returns true when the caller should close the connection, also after a failure, and false when
// it must stay open unanswered.
bool Server::serve(int connection)
{
    SetTimeouts(connection);
    Frame request;
    std::string error;
    if (!ReadFrame(connection, request, error)) {
        std::fprintf(stderr, "request refused: %s\n", error.c_str());
        return true;
    }
    const Faults faults = m_faults.forOpcode(static_cast<int>(request.header.majorOpcode),
                                             static_cast<int>(request.header.minorOpcode), &m_limitedSeen);
    if (faults.noReply) {
        return true;
    }
    // The counter rises only for requests whose faults set hangAfter. With hangAfter 2, the first
    // two see 0 and 1 and are answered; the third sees 2 and hangs.
    if (faults.hangAfter && m_hangCounted++ >= *faults.hangAfter) {
        std::fprintf(stderr, "left hanging: request %d/%d\n", static_cast<int>(request.header.majorOpcode),
                     static_cast<int>(request.header.minorOpcode));
        return false;
    }
    try {
        std::optional<Answer> refusal;
        const Operation* operation = FindOperation(static_cast<int>(request.header.majorOpcode));
        // Stays null for an unknown opcode and for an operation that answers with error codes
        // alone, so the refusal has to cope without a reply message.
        const google::protobuf::Message* replyKind = operation && operation->reply ? &operation->reply() : nullptr;
        if (const auto refused = faults.refusal(replyKind)) {
            refusal = Answer{refused->first.first, refused->first.second, refused->second, std::nullopt};
        }
        if (faults.hang) {
            // A server that stopped answering: the request is taken in and
            // logged but not carried out, and the client waits for nothing
            // until it gives up.
            const Answer nothing;
            Exchange(m_state, request, &nothing, m_log);
            // Unlike hangAfter, this blocks the accept loop until the client closes its end.
            WaitForClose(connection);
            return true;
        }
        const Frame reply = Exchange(m_state, request, refusal ? &*refusal : nullptr, m_log, faults.twiceRecords);
        std::fprintf(stderr, "request %d/%d session %d: reply %d/%d, %zu code bytes\n",
                     static_cast<int>(request.header.majorOpcode), static_cast<int>(request.header.minorOpcode),
                     static_cast<int>(request.header.sessionId), static_cast<int>(reply.header.majorErcode),
                     static_cast<int>(reply.header.minorErcode), reply.code.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(faults.delayMs));
        const std::string bytes = faults.shape(reply);
        if (!(faults.trickleMs > 0 ? WriteTrickled(connection, bytes, faults.trickleMs, faults.trickleAfterBytes)
                                   : WriteAll(connection, bytes))) {
            std::fprintf(stderr, "reply not sent: %s\n", std::strerror(errno));
        }
        ::shutdown(connection, SHUT_WR);
    } catch (const std::exception& exception) {
        // The client gets no error reply for an exception; its connection is just closed, and the
        // server goes on with the next one.
        std::fprintf(stderr, "request %d failed: %s\n", static_cast<int>(request.header.majorOpcode), exception.what());
    }
    return true;
}

}  // namespace testserver
