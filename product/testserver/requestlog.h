#pragma once

#include "library/common/codes.h"

#include <cstdio>
#include <string>

namespace testserver {

// The requests that reached the server, for tests that check what a client
// sent: one line per request, "<major> <minor> <payload in hexadecimal>",
// written and flushed before the reply goes out.
class RequestLog
{
public:
    RequestLog() = default;
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    // False, with the reason in `error`, when the file cannot be written.
    bool open(const std::string& path, std::string& error);
    void record(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& payload);

private:
    std::FILE* m_file = nullptr;
};

}  // namespace testserver
