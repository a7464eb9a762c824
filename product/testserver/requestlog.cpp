/*
 * Appends each request to an open file as a line of text, and does nothing while no file is open.
 */
#include "product/testserver/requestlog.h"

#include <cerrno>
#include <cstring>

namespace testserver {

RequestLog::~RequestLog()
{
    if (m_file) {
        std::fclose(m_file);
    }
}

bool RequestLog::open(const std::string& path, std::string& error)
{
    // "w" empties an existing file; "e" keeps child processes from inheriting it.
    m_file = std::fopen(path.c_str(), "we");
    if (!m_file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void RequestLog::record(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& payload)
{
    if (!m_file) {
        return;
    }
    static const char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(payload.size() * 2);
    for (const char byte : payload) {
        // Without the cast, a negative char would index outside Digits. Byte 0x1f gives 1, then f.
        const auto value = static_cast<unsigned char>(byte);
        hex += Digits[value >> 4];
        hex += Digits[value & 15];
    }
    std::fprintf(m_file, "%d %d %s\n", majorOpcode, minorOpcode, hex.c_str());
    std::fflush(m_file);
}

}  // namespace testserver
