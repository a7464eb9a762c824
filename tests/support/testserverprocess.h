#pragma once

#include "library/common/codes.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// Runs the project's test server (quenlark-test-server) for one test: starts
// it on a free port of 127.0.0.1 with a fixture and fault modes, waits a
// bounded time for the port it prints, and stops it (SIGTERM) on destruction.
// A server that does not come up fails the current test with the reason;
// port() is then 0.
class TestServerProcess
{
public:
    // `faults` as on the command line without "--fault": "flip-tag",
    // "error-codes=2,1"...
    explicit TestServerProcess(const std::vector<std::string>& faults = {},
                               const std::string& fixture = FixturePath("test.textproto"));
    ~TestServerProcess();
    TestServerProcess(const TestServerProcess&) = delete;
    TestServerProcess& operator=(const TestServerProcess&) = delete;

    unsigned short port() const { return m_port; }

    // A request as the server received it, decrypted.
    struct ReceivedRequest
    {
        common::Opcode majorOpcode;
        common::Opcode minorOpcode;
        std::string payload;
    };
    // Every request that reached one of the server's operations so far, in
    // the order received (the log-on included).
    std::vector<ReceivedRequest> receivedRequests() const;
    // The payloads of those of one operation, parsed as `Request`; a payload
    // that does not parse fails the test.
    template <typename Request>
    std::vector<Request> received(common::Opcode majorOpcode) const
    {
        std::vector<Request> requests;
        for (const ReceivedRequest& each : receivedRequests()) {
            if (each.majorOpcode == majorOpcode) {
                requests.emplace_back();
                if (!requests.back().ParseFromString(each.payload)) {
                    failUnparsed(majorOpcode);
                }
            }
        }
        return requests;
    }

    // Stops the server and returns its exit status (-1 when it was not
    // running or did not exit normally).
    int stop();

    // A fixture of product/testserver/fixtures.
    static std::string FixturePath(const std::string& name);

private:
    static void failUnparsed(common::Opcode majorOpcode);

    std::string m_recordPath;
    pid_t m_pid = -1;
    unsigned short m_port = 0;
};

}  // namespace testsupport
