#pragma once

#include "product/testserver/faults.h"
#include "product/testserver/requestlog.h"
#include "product/testserver/serverstate.h"

#include <string>
#include <vector>

namespace testserver {

// Listens on 127.0.0.1 and serves one exchange per connection (read one
// request frame, write one reply frame, close), connections one after another.
class Server
{
public:
    // `log`, when given, records every request that reaches an operation.
    Server(ServerState& state, Faults faults, RequestLog* log = nullptr);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds the port (0 takes a free one). False, with the reason in `error`,
    // when it cannot.
    bool listen(unsigned short port, std::string& error);
    // The port bound.
    unsigned short port() const;

    // Serves until the process ends.
    [[noreturn]] void run();

private:
    // False when the connection is to stay open unanswered.
    bool serve(int connection);

    ServerState& m_state;
    Faults m_faults;
    RequestLog* m_log;
    int m_socket = -1;
    // The requests that hang-after has counted so far.
    int m_hangCounted = 0;
    // The requests that each mode limited to opcodes has matched so far.
    std::vector<int> m_limitedSeen;
    // The connections of the requests left hanging, open until the process
    // ends.
    std::vector<int> m_hanging;
};

}  // namespace testserver
