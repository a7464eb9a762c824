#include "library/gui/log/logevent.h"

#include "library/common/assertion.h"
#include "library/core/lib/registry.h"

#include <QtGlobal>

#include <ace/Log_Msg.h>
#include <ace/Log_Record.h>
#include <ace/OS_NS_sys_time.h>
#include <ace/OS_NS_unistd.h>
#include <boost/asio/ip/host_name.hpp>

#include <bitset>
#include <cstdint>

namespace cef {

namespace {

// A code point that would break the line where the line is shown or read: a
// control of C0 or C1 (line feed and carriage return have escapes of their
// own), a line or paragraph separator, a mark that turns the direction of
// the text around it, or a non-character (a text widget takes some of these
// for the bounds of frames and paragraphs).
bool BreaksLine(char32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x2028 || codePoint == 0x2029
           || codePoint == 0x061C || codePoint == 0x200E || codePoint == 0x200F
           || (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069)
           || (codePoint >= 0xFDD0 && codePoint <= 0xFDEF) || (codePoint & 0xFFFE) == 0xFFFE;
}

// The length of the UTF-8 sequence that starts at `at` and its code point;
// 0 when the bytes there are no well-formed sequence.
std::size_t DecodeUtf8(const std::string& text, std::size_t at, char32_t& codePoint)
{
    const auto byte = [&text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t index = at + 1; index < at + length; ++index) {
        if ((byte(index) & 0xC0u) != 0x80u) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(index) & 0x3Fu);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void AppendHex(std::string& to, std::uint32_t value, int digits)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        to += Digits[(value >> shift) & 0xFu];
    }
}

}  // namespace

std::string extension(const std::string& value)
{
    std::string escaped;
    escaped.reserve(value.size());
    for (std::size_t at = 0; at < value.size();) {
        const char c = value[at];
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(value, at, codePoint);
        if (length == 0) {
            // A byte of no character: shown by its value, never passed on.
            escaped += "\\x";
            AppendHex(escaped, static_cast<unsigned char>(c), 2);
            ++at;
            continue;
        }
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '=') {
            escaped += "\\=";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (BreaksLine(codePoint)) {
            if (codePoint > 0xFFFF) {
                escaped += "\\U";
                AppendHex(escaped, static_cast<std::uint32_t>(codePoint), 8);
            } else {
                escaped += "\\u";
                AppendHex(escaped, static_cast<std::uint32_t>(codePoint), 4);
            }
        } else {
            escaped.append(value, at, length);
        }
        at += length;
    }
    return escaped;
}

}  // namespace cef

namespace {

constexpr int MaxSeverity = 10;
// Bit n + DetailsBitOffset asks for the details of events of severity n.
constexpr int DetailsBitOffset = 10;

bool IsSeverity(cef::Severity severity)
{
    return severity >= 1 && severity <= MaxSeverity;
}

ACE_Log_Priority PriorityOf(cef::Severity severity)
{
    static constexpr ACE_Log_Priority Priorities[MaxSeverity] = {
        LM_INFO, LM_WARNING, LM_ERROR, LM_INFO, LM_WARNING, LM_ERROR, LM_WARNING, LM_ERROR, LM_WARNING, LM_ERROR,
    };
    return Priorities[severity - 1];
}

// One message holding the line alone. The line goes in as a finished record,
// never through a format: a "%" stays text, and a long line is not cut at the
// size of the log's format buffer.
void WriteToAceLog(ACE_Log_Priority priority, const std::string& line)
{
    ACE_Log_Msg* log = ACE_Log_Msg::instance();
    if (!log->log_priority_enabled(priority)) {
        return;
    }
    ACE_Log_Record record(priority, ACE_OS::gettimeofday(), ACE_OS::getpid());
    record.msg_data(line.c_str());
    log->log(record);
}

std::string UserName()
{
    for (const char* variable : {"USER", "USERNAME"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) {
            return value.toStdString();
        }
    }
    return "unknown";
}

}  // namespace

LogEvent::LogEvent(QObject* parent)
    : QObject(parent)
    , m_cefVersion("CEF:0")
    , m_cefDeviceVendor("Quenlark")
    , m_cefDeviceEventClassId(cef::NullClassId)
    , m_cefSeverity(cef::NullSeverity)
{
    addKeyValuePair("spid", static_cast<int>(ACE_OS::getpid()));
    addKeyValuePair("shost", boost::asio::ip::host_name());
    addKeyValuePair("suser", UserName());
}

LogEvent::~LogEvent() = default;

bool LogEvent::auditSeverity(cef::Severity position) const
{
    // The getters give 0 when there is no user, no descriptor or no audits.
    const std::int32_t audits = LoggedOnUser().user_security_descriptor().audits();
    return std::bitset<32>(static_cast<std::uint32_t>(audits)).test(static_cast<std::size_t>(position));
}

bool LogEvent::auditEvent() const
{
    return IsSeverity(m_cefSeverity) && auditSeverity(m_cefSeverity);
}

bool LogEvent::addEventDetails() const
{
    return IsSeverity(m_cefSeverity) && auditSeverity(cef::Severity(m_cefSeverity + DetailsBitOffset));
}

bool LogEvent::handleEvent()
{
    return true;
}

std::string LogEvent::header() const
{
    if (m_cefVersion.empty() || m_cefDeviceVendor.empty() || m_cefDeviceProduct.empty() || m_cefDeviceVersion.empty()
        || m_cefName.empty()) {
        return std::string();
    }
    return m_cefVersion + '|' + m_cefDeviceVendor + '|' + m_cefDeviceProduct + '|' + m_cefDeviceVersion + '|'
           + std::to_string(m_cefDeviceEventClassId) + '|' + m_cefName + '|' + std::to_string(m_cefSeverity) + '|';
}

std::string LogEvent::extension() const
{
    std::string pairs;
    for (const auto& [key, value] : m_cefExtension) {
        if (!pairs.empty()) {
            pairs += ' ';
        }
        pairs += key;
        pairs += '=';
        pairs += value;
    }
    return pairs;
}

void LogEvent::addKeyValuePair(const std::string& key, const std::string& value)
{
    m_cefExtension.emplace(key, cef::extension(value));
}

void LogEvent::addKeyValuePair(const std::string& key, int value)
{
    m_cefExtension.emplace(key, std::to_string(value));
}

void LogEvent::addKeyValuePair(const std::string& key, unsigned int value)
{
    m_cefExtension.emplace(key, std::to_string(value));
}

bool LogEvent::isComplete() const
{
    // Every check reports on its own, so one report names every missing field.
    // clang-format off
    bool complete = QUENLARK_ASSERT(! m_cefVersion.empty());
    complete &= QUENLARK_ASSERT(! m_cefDeviceVendor.empty());
    complete &= QUENLARK_ASSERT(! m_cefDeviceProduct.empty());
    complete &= QUENLARK_ASSERT(! m_cefDeviceVersion.empty());
    complete &= QUENLARK_ASSERT(cef::NullClassId != m_cefDeviceEventClassId);
    complete &= QUENLARK_ASSERT(! m_cefName.empty());
    // clang-format on
    complete &= QUENLARK_ASSERT(cef::NullSeverity != m_cefSeverity);
    complete &= QUENLARK_ASSERT(auditEvent());
    return complete;
}

std::string LogEvent::logEvent(cef::Outcome outcome)
{
    if (!isComplete()) {
        return std::string();
    }
    if (outcome == cef::FailureOutcome) {
        addKeyValuePair("outcome", std::string("failure"));
    } else if (outcome == cef::SuccessOutcome) {
        addKeyValuePair("outcome", std::string("success"));
    }
    const std::string line = header() + extension();
    WriteToAceLog(PriorityOf(m_cefSeverity), line);
    return line;
}
