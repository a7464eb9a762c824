// The server as a program: its command line, where it listens, how it stops,
// and the request frames it refuses.

#include "tests/support/testserverprocess.h"
#include "tests/testserver/rawclient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using rawclient::AtagLength;
using rawclient::BodyLength;
using rawclient::ByteOrder;
using rawclient::CodeLength;
using rawclient::Decrypt;
using rawclient::Exchange;
using rawclient::Field;
using rawclient::HeaderField;
using rawclient::HmacLength;
using rawclient::IvecLength;
using rawclient::LogOnRequest;
using rawclient::MajorErcode;
using rawclient::MajorOpcode;
using rawclient::SetField;
using rawclient::SignedField;
using rawclient::ZeroKey;
using ::testing::HasSubstr;
using testsupport::TestServerProcess;

// The status is the server's exit status, or -1 when no exit status exists: the pipe did not open,
// or the process did not exit normally.
struct Outcome
{
    int status;
    std::string output;
};

// Runs the server with the arguments and returns its exit status and output.
Outcome RunServer(const std::string& arguments)
{
    // Standard error is folded into standard output because popen reads only the latter, and the
    // reasons must be found whichever stream carries them. The shell splits the arguments at
    // spaces, so one string can hold several options.
    const std::string command = std::string(QUENLARK_TEST_SERVER_PATH) + " " + arguments + " 2>&1";
    Outcome outcome{-1, {}};
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return outcome;
    }
    char buffer[512];
    // Reading to end of file before pclose keeps the pipe drained, so the server cannot block on a
    // full pipe while it is being waited for. A line longer than 511 characters arrives in pieces,
    // which the appending joins again.
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        outcome.output += buffer;
    }
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not an exit status. A death by signal therefore becomes -1,
    // which no case below expects, so a crash cannot pass for a refusal.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(TestServerCommandLine, BadArgumentsAreRefusedWithTheReason)
{
    const std::string fixture = "--fixture " + TestServerProcess::FixturePath("test.textproto");
    struct Case
    {
        std::string arguments;
        int status;
        const char* reason;
    };
    // Status 2 goes with a command line that is wrong in itself, status 1 with one that is well
    // formed but cannot be carried out: parent 0 gives 2, parent 1 gives 1. Several values sit
    // just past a limit: 65536 is one more than the highest port, and 2147483648 one more than the
    // largest signed 32-bit number.
    const std::vector<Case> cases = {
        {"", 2, "--fixture is required"},
        {fixture + " --port", 2, "--port needs a value"},
        {fixture + " --port 65536", 2, "bad port: 65536"},
        {fixture + " --port 80x", 2, "bad port: 80x"},
        {fixture + " --verbose yes", 2, "unknown option: --verbose"},
        {fixture + " --fault flip-bits", 2, "unknown fault: flip-bits"},
        {fixture + " --fault flip-tag=1", 2, "takes no value"},
        {fixture + " --fault close-after-header-bytes=80", 2, "needs a valid value"},
        {fixture + " --fault close-after-header-bytes", 2, "needs a valid value"},
        {fixture + " --fault error-codes=2", 2, "needs a valid value"},
        {fixture + " --fault delay-ms=-1", 2, "needs a valid value"},
        {fixture + " --fault trickle-ms=0", 2, "needs a valid value"},
        {fixture + " --fault session-id=2147483648", 2, "needs a valid value"},
        {fixture + " --parent 0", 2, "bad parent: 0"},
        {fixture + " --parent 1", 1, "process 1, which started the server, has ended"},
        {"--fixture /nonexistent.textproto", 1, "cannot read the fixture /nonexistent.textproto"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.arguments);
        const Outcome outcome = RunServer(bad.arguments);
        EXPECT_EQ(bad.status, outcome.status);
        EXPECT_THAT(outcome.output, HasSubstr(bad.reason));
        // The refusal has to come before the server announces its port, or whoever waits for that
        // line would take it as started.
        EXPECT_THAT(outcome.output, ::testing::Not(HasSubstr("listening on")));
    }
}

TEST(TestServerCommandLine, SigtermStopsTheServerWithStatusZero)
{
    // The long delay is set as a fault but no request is sent, so this checks a stop while the
    // server waits for connections.
    TestServerProcess server({"delay-ms=60000"});
    ASSERT_NE(0, server.port());
    EXPECT_EQ(0, server.stop());
}

// A test that crashes must not leave its server running: the server would
// hold CTest's output pipe open until the test's time-out.
TEST(TestServerCommandLine, StopsWhenTheProcessThatStartedItEnds)
{
    int portPipe[2];
    // Close-on-exec keeps both pipe ends out of the server that the child starts. Otherwise the
    // surviving server would hold the write end, and a child that failed before writing would
    // leave the parent's read waiting.
    ASSERT_EQ(0, ::pipe2(portPipe, O_CLOEXEC));
    const pid_t child = ::fork();
    ASSERT_LE(0, child);
    // The server object is allocated with new and never deleted, and _exit runs no destructors or
    // exit handlers, so nothing in the child gets to stop the server.
    if (child == 0) {
        // Ends without stopping its server, as a crash would.
        auto* server = new TestServerProcess;
        const unsigned short port = server->port();
        const bool written = ::write(portPipe[1], &port, sizeof port) == sizeof port;
        ::_exit(written ? 0 : 1);
    }
    ::close(portPipe[1]);
    unsigned short port = 0;
    // The parent has closed its own write end first, so a child that ends without writing gives a
    // read of 0 bytes and a failed assertion instead of a hang.
    ASSERT_EQ(static_cast<ssize_t>(sizeof port), ::read(portPipe[0], &port, sizeof port));
    ::close(portPipe[0]);
    int status = 0;
    // Waiting here makes sure that the starting process has ended before the probing begins; from
    // then on a running server has outlived it.
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_NE(0, port);
    // The server stops at once; a loaded machine may take a while to run it.
    // While it runs it takes each connection, and its end closes them: the
    // read waits for that end with no time of its own, and a server that
    // never stops is the test's time-out.
    bool stopped = false;
    while (!stopped) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        // A failed connect is the sign that the port is no longer listened on, and it ends the
        // outer loop.
        stopped = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
        char byte = 0;
        // Any bytes are thrown away. The read gives 0 when the connection is closed and -1 when it
        // is reset; both lead back to a new connect.
        while (!stopped && ::read(socket, &byte, 1) > 0) {
        }
        ::close(socket);
    }
}

TEST(TestServerListening, OnlyOnTheLoopbackAddress)
{
    TestServerProcess server;
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.port());
    ::inet_pton(AF_INET, "127.0.0.2", &address.sin_addr);
    EXPECT_NE(0, ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ::close(socket);
    EXPECT_EQ(0, SignedField(Exchange(server.port(), LogOnRequest("ada", "ada-secret")), MajorErcode));
}

TEST(TestServerRequestFrames, MalformedFramesAreDroppedAndTheServerGoesOn)
{
    const std::string good = LogOnRequest("ada", "ada-secret");
    struct Case
    {
        const char* what;
        HeaderField field;
        std::uint32_t value;
    };
    // Each case changes one header field of an otherwise good request, so the empty reply can be
    // put down to that field. The large lengths, such as 1 << 20 or 1048576 bytes, announce far
    // more than is sent.
    const std::vector<Case> cases = {
        {"IV of 8 bytes", IvecLength, 8},
        {"tag of 20 bytes", AtagLength, 20},
        {"plain body", BodyLength, 5},
        {"huge code", CodeLength, 0x7FFFFFFF},
        {"code longer than sent", CodeLength, 1 << 20},
        {"huge HMAC", HmacLength, 1 << 20},
    };
    TestServerProcess server;
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        std::string request = good;
        SetField(request, bad.field, bad.value);
        EXPECT_EQ("", Exchange(server.port(), request));
    }
    // Forty bytes are half of the 80-byte header; the next line sends no bytes at all.
    EXPECT_EQ("", Exchange(server.port(), good.substr(0, 40)));
    EXPECT_EQ("", Exchange(server.port(), ""));
    // The unchanged request goes to the same process last, which shows that none of the bad frames
    // stopped it.
    EXPECT_EQ(0, SignedField(Exchange(server.port(), good), MajorErcode));
}

TEST(TestServerRequestFrames, ABigEndianHeaderIsRead)
{
    std::string request = LogOnRequest("ada", "ada-secret");
    // The header is 20 words of four bytes, and swapping the outer and the inner pair reverses
    // each: 01 00 00 00 becomes 00 00 00 01. The bytes after the header stay as they are.
    for (std::size_t offset = 0; offset < 80; offset += 4) {
        std::swap(request[offset], request[offset + 3]);
        std::swap(request[offset + 1], request[offset + 2]);
    }
    // Zero reads the same in either byte order, so this word can be understood before the order of
    // the others is known.
    request.replace(0, 4, std::string(4, '\0'));
    TestServerProcess server;
    const std::string frame = Exchange(server.port(), request);
    // The reply is read without any swapping, so it does not take over the byte order of the
    // request.
    EXPECT_EQ(1u, Field(frame, ByteOrder));
    EXPECT_EQ(0, SignedField(frame, MajorErcode));
    EXPECT_EQ(3, SignedField(frame, MajorOpcode));
    EXPECT_TRUE(Decrypt(frame, ZeroKey));
}

}  // namespace
