#include "tests/support/testserverprocess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {
namespace {

// Reads the first line of the pipe. A server that cannot start ends, which
// ends the line; however long a loaded machine takes to start one only makes
// the wait longer.
std::string ReadFirstLine(int pipe)
{
    std::string line;
    char c = 0;
    while (line.find('\n') == std::string::npos) {
        const ssize_t read = ::read(pipe, &c, 1);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read != 1) {
            break;
        }
        line.push_back(c);
    }
    return line;
}

}  // namespace

TestServerProcess::TestServerProcess(const std::vector<std::string>& faults, const std::string& fixture)
{
    // In the test program's own folder, which goes with the program even
    // when it leaves at once, before this is destroyed.
    const char* const folder = std::getenv("QUENLARK_TEST_FOLDER");
    std::string recordPath = std::string(folder ? folder : "/tmp") + "/quenlark-test-server-requests-XXXXXX";
    const int record = ::mkstemp(recordPath.data());
    if (record >= 0) {
        ::close(record);
        m_recordPath = recordPath;
    }
    // The server stops when this process ends, even if it crashed: it would
    // otherwise hold CTest's output pipe open until the test's time-out.
    std::vector<std::string> arguments = {QUENLARK_TEST_SERVER_PATH, "--fixture", fixture, "--port", "0", "--parent",
                                          std::to_string(::getpid())};
    if (!m_recordPath.empty()) {
        arguments.push_back("--record");
        arguments.push_back(m_recordPath);
    }
    for (const std::string& fault : faults) {
        arguments.push_back("--fault");
        arguments.push_back(fault);
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "test server: no pipe";
        return;
    }
    // posix_spawn starts the server without copying this process's page
    // tables, which under the sanitizers cost more than the server's start.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        ADD_FAILURE() << "test server: " << QUENLARK_TEST_SERVER_PATH << " did not start: " << std::strerror(spawned);
        return;
    }
    m_pid = pid;

    const std::string line = ReadFirstLine(output[0]);
    ::close(output[0]);
    const std::string prefix = "listening on 127.0.0.1:";
    const std::size_t colon = line.rfind(':');
    const long port = line.rfind(prefix, 0) == 0 ? std::strtol(line.c_str() + colon + 1, nullptr, 10) : 0;
    if (port <= 0 || port > 65535) {
        ADD_FAILURE() << "test server " << QUENLARK_TEST_SERVER_PATH << " with " << fixture
                      << " did not report a port; it printed \"" << line
                      << "\" (its reason, if any, is on standard error)";
        stop();
        return;
    }
    m_port = static_cast<unsigned short>(port);
}

TestServerProcess::~TestServerProcess()
{
    stop();
    if (!m_recordPath.empty()) {
        ::unlink(m_recordPath.c_str());
    }
}

std::vector<TestServerProcess::ReceivedRequest> TestServerProcess::receivedRequests() const
{
    std::vector<ReceivedRequest> requests;
    std::ifstream file(m_recordPath);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        ReceivedRequest request{0, 0, {}};
        std::string hex;
        fields >> request.majorOpcode >> request.minorOpcode >> hex;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            request.payload.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        }
        requests.push_back(std::move(request));
    }
    return requests;
}

void TestServerProcess::failUnparsed(common::Opcode majorOpcode)
{
    ADD_FAILURE() << "the test server received a request " << majorOpcode << " that does not parse";
}

int TestServerProcess::stop()
{
    if (m_pid <= 0) {
        return -1;
    }
    ::kill(m_pid, SIGTERM);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    m_port = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TestServerProcess::FixturePath(const std::string& name)
{
    return std::string(QUENLARK_TEST_SERVER_FIXTURES_DIR) + "/" + name;
}

}  // namespace testsupport
