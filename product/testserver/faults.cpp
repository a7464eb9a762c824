/*
 * Turns textual fault modes into fields of a Faults value and then into altered replies.
 * Faults::add parses a mode through the Modes table, or stores it in `limited` when an opcode
 * follows @. For one request, forOpcode merges the matching limited modes into a copy, refusal may
 * give an answer to use in place of the operation's, and shape edits the finished frame and
 * encodes it. TwiceListed and DiagnosticsOnly build payloads through protobuf reflection, so they
 * serve different reply types without naming them.
 */
#include "product/testserver/faults.h"

#include "library/common/codes.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace testserver {
namespace {

// Accepts a whole decimal number within both limits. The cap of 20 characters still fits the
// longest 64-bit value, -9223372036854775808. The end pointer must reach the terminator, so 12x
// fails, and errno is cleared first because strtoll signals overflow through it and does not reset
// it.
bool ParseNumber(const std::string& text, long long minimum, long long maximum, long long& value)
{
    if (text.empty() || text.size() > 20) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= minimum && value <= maximum;
}

// Target is an optional, whose value_type gives the cast. It stays untouched when parsing fails,
// so a bad value leaves no fault set.
template <typename Target>
bool SetNumber(const std::string& text, long long minimum, long long maximum, Target& target)
{
    long long value = 0;
    if (!ParseNumber(text, minimum, maximum, value)) {
        return false;
    }
    target = static_cast<typename Target::value_type>(value);
    return true;
}

constexpr long long MaxBlockLength = 1 << 16;
constexpr long long MaxDelayMs = 10 * 60 * 1000;

bool ParseCodes(const std::string& text, std::optional<std::pair<int, int>>& codes)
{
    // The split is at the first comma, so 3,4 gives 3 and 4, while 3,4,5 fails because the second
    // number would be 4,5.
    const std::size_t comma = text.find(',');
    long long major = 0;
    long long minor = 0;
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), INT_MIN, INT_MAX, major)
        || !ParseNumber(text.substr(comma + 1), INT_MIN, INT_MAX, minor)) {
        return false;
    }
    codes = std::make_pair(static_cast<int>(major), static_cast<int>(minor));
    return true;
}

// Five characters of 0-9 and A-Z.
bool SetSqlState(const std::string& text, std::optional<std::string>& state)
{
    if (text.size() != 5) {
        return false;
    }
    for (const char character : text) {
        if (!((character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z'))) {
            return false;
        }
    }
    state = text;
    return true;
}

bool SetMilliseconds(const std::string& text, long long minimum, int& target)
{
    long long value = 0;
    if (!ParseNumber(text, minimum, MaxDelayMs, value)) {
        return false;
    }
    target = static_cast<int>(value);
    return true;
}

// A mode without a value takes an empty text and accepts nothing else.
struct Mode
{
    const char* name;
    bool takesValue;
    bool (*set)(Faults& faults, const std::string& value);
};

// Each setter returns whether its value was accepted; the flag setters return the result of
// assigning true. close-after-header-bytes stops at 79, one short of the 80-byte header, so the
// cut in shape falls inside the header.
const Mode Modes[] = {
    {"close-after-header-bytes", true,
     [](Faults& f, const std::string& v) { return SetNumber(v, 0, 79, f.closeAfterHeaderBytes); }},
    {"close-mid-code", false, [](Faults& f, const std::string&) { return f.closeMidCode = true; }},
    {"flip-tag", false, [](Faults& f, const std::string&) { return f.flipTag = true; }},
    {"flip-code", false, [](Faults& f, const std::string&) { return f.flipCode = true; }},
    {"big-endian-header", false, [](Faults& f, const std::string&) { return f.bigEndianHeader = true; }},
    {"error-codes", true, [](Faults& f, const std::string& v) { return ParseCodes(v, f.errorCodes); }},
    {"plain-body", false, [](Faults& f, const std::string&) { return f.plainBody = true; }},
    {"ivec-length", true,
     [](Faults& f, const std::string& v) { return SetNumber(v, 0, MaxBlockLength, f.ivecLength); }},
    {"atag-length", true,
     [](Faults& f, const std::string& v) { return SetNumber(v, 0, MaxBlockLength, f.atagLength); }},
    {"huge-code-length", false, [](Faults& f, const std::string&) { return f.hugeCodeLength = true; }},
    {"delay-ms", true, [](Faults& f, const std::string& v) { return SetMilliseconds(v, 0, f.delayMs); }},
    {"trickle-ms", true, [](Faults& f, const std::string& v) { return SetMilliseconds(v, 1, f.trickleMs); }},
    {"trickle-after", true,
     [](Faults& f, const std::string& v) {
         // The field is a plain size_t, so the number passes through a local optional. The comma
         // expression yields true, since the assigned value itself would read as failure for 0.
         std::optional<std::size_t> bytes;
         return SetNumber(v, 0, MaxBlockLength, bytes) && (f.trickleAfterBytes = *bytes, true);
     }},
    {"session-id", true, [](Faults& f, const std::string& v) { return SetNumber(v, INT_MIN, INT_MAX, f.sessionId); }},
    {"no-reply", false, [](Faults& f, const std::string&) { return f.noReply = true; }},
    {"hang", false, [](Faults& f, const std::string&) { return f.hang = true; }},
    {"hang-after", true, [](Faults& f, const std::string& v) { return SetNumber(v, 0, INT_MAX, f.hangAfter); }},
    {"refuse-rc", false, [](Faults& f, const std::string&) { return f.refuseReturnCode = true; }},
    {"refuse-sqlc", true, [](Faults& f, const std::string& v) { return SetSqlState(v, f.refuseSqlState); }},
    {"refuse-codes", true, [](Faults& f, const std::string& v) { return ParseCodes(v, f.refuseCodes); }},
    {"refuse-codes-alone", true, [](Faults& f, const std::string& v) { return ParseCodes(v, f.refuseCodesAlone); }},
    {"unreadable-reply", false, [](Faults& f, const std::string&) { return f.unreadableReply = true; }},
    {"no-records", false, [](Faults& f, const std::string&) { return f.noRecords = true; }},
    {"twice-records", false, [](Faults& f, const std::string&) { return f.twiceRecords = true; }},
};

// The payload of a refusal in the reply's own kind: its diagnostic record,
// with the SQL state when one is given, and its return code 1 where it has
// one; nothing else, so a refused insert names no id and a refused listing
// lists nothing. With an SQL state the state alone says that nothing was done;
// without one the payload says that all went well, and only the frame's codes
// may say otherwise. An operation that answers with error codes alone gets no
// payload.
std::string DiagnosticsOnly(const google::protobuf::Message* kind, const std::string& sqlState)
{
    if (!kind) {
        return std::string();
    }
    const std::unique_ptr<google::protobuf::Message> reply(kind->New());
    const google::protobuf::Descriptor& type = *reply->GetDescriptor();
    const google::protobuf::Reflection& fields = *reply->GetReflection();
    if (const google::protobuf::FieldDescriptor* diagnostics = type.FindFieldByName("sql_diag_rec")) {
        // MutableMessage makes the record present even when its code is 0 and its state empty. The
        // record's type must have an int32 sqlc and a string sqls.
        google::protobuf::Message& record = *fields.MutableMessage(reply.get(), diagnostics);
        const google::protobuf::Descriptor& recordType = *record.GetDescriptor();
        record.GetReflection()->SetInt32(&record, recordType.FindFieldByName("sqlc"),
                                         sqlState.empty() ? 0 : common::PackSqlState(sqlState));
        record.GetReflection()->SetString(&record, recordType.FindFieldByName("sqls"), sqlState);
    }
    if (const google::protobuf::FieldDescriptor* returnCode = type.FindFieldByName("return_code")) {
        fields.SetInt32(reply.get(), returnCode, 1);
    }
    return reply->SerializeAsString();
}

}  // namespace

// Cuts at the last @, then splits what follows at # and /. For flip-tag@12/3#2 the count is 2, the
// rest shrinks to 12/3, the opcodes are 12 and 3, and flip-tag is stored as the mode text. Without
// @ the mode sets its field on this object at once.
bool Faults::add(const std::string& mode, std::string& error)
{
    const std::size_t at = mode.rfind('@');
    if (at != std::string::npos) {
        std::string opcodes = mode.substr(at + 1);
        std::optional<int> nth;
        if (const std::size_t hash = opcodes.find('#'); hash != std::string::npos) {
            if (!SetNumber(opcodes.substr(hash + 1), 1, INT_MAX, nth)) {
                error = "fault " + mode + " needs a count from 1 after #";
                return false;
            }
            opcodes.resize(hash);
        }
        const std::size_t slash = opcodes.find('/');
        long long majorOpcode = 0;
        long long minorOpcode = 0;
        Faults check;
        if (!ParseNumber(opcodes.substr(0, slash), INT_MIN, INT_MAX, majorOpcode)
            || (slash != std::string::npos && !ParseNumber(opcodes.substr(slash + 1), INT_MIN, INT_MAX, minorOpcode))) {
            error = "fault " + mode + " needs a major opcode after @, and a minor one after /";
            return false;
        }
        // The mode is tried on a scratch object first, so a bad name or value is reported now
        // while this object's own fields stay as they were. forOpcode can then replay the stored
        // text without looking at its error.
        if (!check.add(mode.substr(0, at), error)) {
            return false;
        }
        limited.push_back(
            {static_cast<int>(majorOpcode),
             slash != std::string::npos ? std::optional<int>(static_cast<int>(minorOpcode)) : std::nullopt,
             mode.substr(0, at), nth});
        return true;
    }
    // The presence of = counts, not the length of the value: flip-tag= is refused although its
    // value is empty, and delay-ms= fails in ParseNumber.
    const std::size_t equals = mode.find('=');
    const std::string name = mode.substr(0, equals);
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? mode.substr(equals + 1) : std::string();
    for (const Mode& known : Modes) {
        if (name != known.name) {
            continue;
        }
        if (hasValue != known.takesValue || !known.set(*this, value)) {
            error = known.takesValue ? "fault " + name + " needs a valid value: " + mode
                                     : "fault " + name + " takes no value: " + mode;
            return false;
        }
        return true;
    }
    error = "unknown fault: " + mode;
    return false;
}

// Starts from the faults that hold for every reply and adds the matching limited ones in the order
// they were given, so a later mode overwrites an earlier one on the same field. Counting across
// requests needs the same `seen` vector each time, as its entries belong to `limited` by index.
Faults Faults::forOpcode(int majorOpcode, std::optional<int> minorOpcode, std::vector<int>* seen) const
{
    Faults faults = *this;
    faults.limited.clear();
    if (seen) {
        seen->resize(limited.size(), 0);
    }
    std::string error;
    for (std::size_t index = 0; index < limited.size(); ++index) {
        const Limited& each = limited[index];
        // A mode with a minor opcode matches only an equal one, so a call without a minor opcode
        // skips it.
        if (each.majorOpcode != majorOpcode || (each.minorOpcode && each.minorOpcode != minorOpcode)) {
            continue;
        }
        // Counted before nth is tested, so with #2 the first match gives 1 and passes by, the
        // second gives 2 and gets the fault, and the third gives 3. Without `seen` the count is 0,
        // which no nth equals, as add requires at least 1.
        const int count = seen ? ++(*seen)[index] : 0;
        if (!each.nth || *each.nth == count) {
            faults.add(each.mode, error);
        }
    }
    return faults;
}

// Several of these modes may be set at once; the first in this order wins. The pair holds the
// major and minor error codes, then the payload.
std::optional<std::pair<std::pair<int, int>, std::string>> Faults::refusal(const google::protobuf::Message* kind) const
{
    if (refuseCodes) {
        return std::make_pair(*refuseCodes, std::string());
    }
    if (refuseSqlState) {
        return std::make_pair(std::make_pair(0, 0), DiagnosticsOnly(kind, *refuseSqlState));
    }
    if (refuseCodesAlone) {
        return std::make_pair(*refuseCodesAlone, DiagnosticsOnly(kind, std::string()));
    }
    if (refuseReturnCode) {
        return std::make_pair(std::make_pair(0, 0), std::string());
    }
    // The bytes c2 3e decode to 8002, which is field 1000 times 8 plus wire type 2, a
    // length-delimited field. The literal is split after 05 because the hex escape would otherwise
    // take in the a and b.
    if (unreadableReply) {
        // Field 1000 announces five bytes and brings two.
        return std::make_pair(std::make_pair(0, 0), std::string("\xc2\x3e\x05"
                                                                "ab",
                                                                5));
    }
    if (noRecords) {
        return std::make_pair(std::make_pair(0, 0), DiagnosticsOnly(kind, std::string()));
    }
    return std::nullopt;
}

std::string TwiceListed(const google::protobuf::Message& kind, const std::string& payload)
{
    const std::unique_ptr<google::protobuf::Message> reply(kind.New());
    if (!reply->ParseFromString(payload)) {
        return payload;
    }
    const google::protobuf::Reflection& fields = *reply->GetReflection();
    const google::protobuf::Descriptor& type = *reply->GetDescriptor();
    for (int index = 0; index < type.field_count(); ++index) {
        const google::protobuf::FieldDescriptor* field = type.field(index);
        if (!field->is_repeated() || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) {
            continue;
        }
        // The size is read once before appending, or the loop would chase its own additions. A
        // list of A and B becomes A, B, A, B.
        const int listed = fields.FieldSize(*reply, field);
        for (int each = 0; each < listed; ++each) {
            fields.AddMessage(reply.get(), field)->CopyFrom(fields.GetRepeatedMessage(*reply, field, each));
        }
    }
    return reply->SerializeAsString();
}

// Works on its own copy of the frame. The bit flips come before the resizing, so they touch the
// blocks' own bytes rather than padding, and the cut comes last, on the encoded bytes.
std::string Faults::shape(Frame reply) const
{
    if (errorCodes) {
        reply.header.majorErcode = static_cast<std::uint32_t>(errorCodes->first);
        reply.header.minorErcode = static_cast<std::uint32_t>(errorCodes->second);
    }
    if (sessionId) {
        reply.header.sessionId = static_cast<std::uint32_t>(*sessionId);
    }
    if (plainBody) {
        reply.body = PlainBodyText;
    }
    if (flipTag && !reply.atag.empty()) {
        reply.atag[0] = static_cast<char>(reply.atag[0] ^ 0x01);
    }
    if (flipCode && !reply.code.empty()) {
        reply.code[0] = static_cast<char>(reply.code[0] ^ 0x01);
    }
    if (ivecLength) {
        reply.ivec.resize(*ivecLength, '\0');
    }
    if (atagLength) {
        reply.atag.resize(*atagLength, '\0');
    }
    // Lengths follow the altered blocks, so the 26-byte plain body is announced as 26. The huge
    // code length has to be set after this, or matchLengths would overwrite it.
    reply.matchLengths();
    if (hugeCodeLength) {
        reply.header.codeLength = HugeCodeLength;
    }

    std::string bytes = EncodeFrame(reply, bigEndianHeader);
    // The header's lengths are already encoded, so it announces more than is sent. Half is rounded
    // down: a code of 33 bytes is cut after 16. A cut in the header takes precedence over one in
    // the code.
    if (closeAfterHeaderBytes) {
        bytes.resize(*closeAfterHeaderBytes);
    } else if (closeMidCode) {
        bytes.resize(HeaderLength + reply.hmac.size() + reply.ivec.size() + reply.atag.size() + reply.code.size() / 2);
    }
    return bytes;
}

}  // namespace testserver
