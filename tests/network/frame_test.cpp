/*
 * Tests Message one frame at a time over a socket pair, without a dispatcher or a server. For
 * requests the path is setBody, encrypt, send, and the far end reads the raw bytes. For replies
 * the far end writes a frame built by Reply, and the message runs receive and then decrypt. A
 * frame is an 80-byte header followed by the HMAC, IV, tag, cipher text and plain body, whose
 * lengths the header gives. Failures are told by a return of -1 and often by the text of the
 * failed condition in the ACE log.
 */
#include "library/common/clock.h"
#include "library/network/message.h"
#include "library/network/messagechannel.h"
#include "library/security/aesgcm.h"
#include "tests/support/acelogcapture.h"
#include "tests/support/hexbytes.h"
#include "tests/support/peers.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/wireframe.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>

namespace {

using peers::SocketPair;
using testsupport::AceLogCapture;
using wireframe::AtagLength;
using wireframe::BodyLength;
using wireframe::ByteOrder;
using wireframe::CodeLength;
using wireframe::Day;
using wireframe::DecodeLittleEndian;
using wireframe::Fields;
using wireframe::HeaderField;
using wireframe::HeaderLength;
using wireframe::HmacLength;
using wireframe::Hour;
using wireframe::IvecLength;
using wireframe::MajorErcode;
using wireframe::MajorOpcode;
using wireframe::MajorProtocol;
using wireframe::MinorErcode;
using wireframe::MinorOpcode;
using wireframe::Minute;
using wireframe::Month;
using wireframe::Reply;
using wireframe::Second;
using wireframe::SessionId;
using wireframe::Year;

const unsigned char FrameSessionKey[16] = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                                           0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};

// The length is passed explicitly because the data is binary and may hold zero bytes.
std::string Bytes(const unsigned char* data, std::size_t length)
{
    return std::string(reinterpret_cast<const char*>(data), length);
}

std::string Bytes(const MessageCode::Code& code)
{
    return Bytes(code.data(), code.size());
}

// A frame whose far end the test holds, waiting at most half a second for it.
struct AttachedMessage
{
    // Declared before the message, so it is built first and destroyed last, and the message never
    // outlives the pair it is attached to.
    SocketPair pair;
    Message message{0, "", std::chrono::milliseconds(500)};

    AttachedMessage() { pair.attach(message); }
};

TEST(Frame, RequestIsHeaderIvTagAndCipherTextWithTheFieldsOfTheHeader)
{
    // This zone is 14 hours ahead of UTC, so a conversion in either direction would change the
    // hour in the header and fail the comparison below.
    testsupport::ScopedTimeZone zone("Pacific/Kiritimati");
    // The fraction is cut off and not rounded: 59.750 seconds must appear as 59, without carrying
    // into the new year.
    common::FixedClock clock(boost::posix_time::time_from_string("2024-12-31 23:59:59.750"));

    for (const std::string& payload : {std::string(), std::string("x"), std::string(300, 'p')}) {
        SCOPED_TRACE(payload.size());
        AttachedMessage frame;
        frame.message.setMajorOpcode(37);
        frame.message.setMinorOpcode(-5);
        frame.message.setSessionId(7);
        frame.message.setBody(payload);
        // An empty body returns 1, not 0, so a result of 1 stands for either an empty or a
        // one-byte payload.
        EXPECT_EQ(payload.empty() ? 1 : static_cast<int>(payload.size()), frame.message.encrypt(FrameSessionKey));

        const std::size_t length = 112 + payload.size();
        EXPECT_EQ(static_cast<ssize_t>(length), frame.message.send());
        // Closing the writing side gives the reader an end of stream. It can then ask for one byte
        // more than expected, which reveals surplus bytes without waiting for them.
        frame.message.getSockStream().close_writer();
        const std::string request = frame.pair.read(length + 1);
        ASSERT_EQ(length, request.size());

        // The fields start at zero and are compared as a whole, so a field not set below, such as
        // the HMAC or body length, must be zero on the wire.
        Fields expected{};
        expected[ByteOrder] = 1;
        expected[SessionId] = 7;
        expected[MajorProtocol] = 1;
        expected[MajorOpcode] = 37;
        expected[MinorOpcode] = static_cast<std::uint32_t>(-5);
        // A request goes out with both error codes at 1, the value they hold until a reply header
        // is received.
        expected[MajorErcode] = 1;
        expected[MinorErcode] = 1;
        expected[Year] = 2024;
        expected[Month] = 12;
        expected[Day] = 31;
        expected[Hour] = 23;
        expected[Minute] = 59;
        expected[Second] = 59;
        expected[IvecLength] = 16;
        expected[AtagLength] = 16;
        expected[CodeLength] = static_cast<std::uint32_t>(payload.size());
        EXPECT_EQ(expected, DecodeLittleEndian(request));
        // Checks the raw bytes without the decoder: byte order 1, session id 7, four zero bytes,
        // then protocol 1, each with its lowest byte first.
        EXPECT_EQ("01 00 00 00 07 00 00 00 00 00 00 00 01 00 00 00", testsupport::HexFromBytes(request.substr(0, 16)));

        const std::string ivec = request.substr(80, 16);
        const std::string atag = request.substr(96, 16);
        if (payload.empty()) {
            // Without a payload the IV and tag are still sent, as 32 zero bytes, and the header
            // still gives their lengths as 16.
            EXPECT_EQ(std::string(32, '\0'), ivec + atag);
            continue;
        }
        std::string plain(payload.size(), '\0');
        EXPECT_EQ(static_cast<int>(payload.size()),
                  AesGcmDecrypt(reinterpret_cast<const unsigned char*>(request.data() + 112), plain.data(),
                                payload.size(), FrameSessionKey, reinterpret_cast<const unsigned char*>(ivec.data()),
                                reinterpret_cast<const unsigned char*>(atag.data())));
        EXPECT_EQ(payload, plain);
        // The plain text is gone once it has been encrypted, so it does not also travel in the
        // frame's body block.
        EXPECT_TRUE(frame.message.getBody().empty());
        EXPECT_EQ(0u, frame.message.getBodyLength());
    }
}

TEST(Frame, EverySendDrawsAFreshIv)
{
    std::string ivecs[2];
    std::string codes[2];
    for (int i = 0; i < 2; ++i) {
        Message message(0, "");
        message.setBody("the same payload");
        // Both rounds use the same key argument and payload, so only a new IV can make the cipher
        // texts differ. Repeating an IV under one key would break the secrecy of GCM.
        message.encrypt(nullptr);
        ivecs[i] = Bytes(message.getIvec(), 16);
        codes[i] = Bytes(message.getCode());
    }
    EXPECT_NE(ivecs[0], ivecs[1]);
    EXPECT_NE(codes[0], codes[1]);
}

TEST(Frame, ReplyHeaderIsDecodedInEitherByteOrderAndReceivedUnsetCodesReadAsNoError)
{
    struct Case
    {
        const char* name;
        Reply reply;
        int majorErcode;
        int minorErcode;
        int sessionId;
    };
    Reply bigEndian = Reply().session(5).codes(66, 0);
    // The field tells the receiver which order to use, and the flag on the next line makes Reply
    // write that order. Both must be set together. Zero has the same bytes in either order, so the
    // field can be read before the order is known.
    bigEndian.fields[ByteOrder] = 0;
    bigEndian.bigEndian = true;
    // Each code is translated by itself: a received 1 becomes 0 and other values stay, so 2 and 1
    // read as 2 and 0. That leaves 1 to mean that no header has been received.
    const Case cases[] = {
        {"codes 1 and 1", Reply().codes(1, 1).session(12), 0, 0, 12},
        {"codes 2 and 1", Reply().codes(2, 1).session(12), 2, 0, 12},
        {"codes 1 and 2", Reply().codes(1, 2).session(12), 0, 2, 12},
        {"server error", Reply().codes(66, 0).session(INT_MIN), 66, 0, INT_MIN},
        {"big-endian", bigEndian, 66, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy because encrypted() changes the reply and the table is const.
        Reply reply = c.reply;
        reply.encrypted("reply payload", FrameSessionKey);
        AttachedMessage frame;
        frame.pair.write(reply.bytes());

        ASSERT_EQ(0, frame.message.receive());
        EXPECT_EQ(c.majorErcode, frame.message.getMajorErcode());
        EXPECT_EQ(c.minorErcode, frame.message.getMinorErcode());
        EXPECT_EQ(c.sessionId, frame.message.getSessionId());
        // No row sets the opcode 35 or the year 2025; they come from the defaults of Reply.
        EXPECT_EQ(35, frame.message.getMajorOpcode());
        EXPECT_EQ(2025, frame.message.getYear());
        EXPECT_EQ(13, frame.message.decrypt(FrameSessionKey));
        EXPECT_EQ("reply payload", frame.message.getBody());
        // A successful decrypt consumes the cipher text, whereas a failed one leaves it in place.
        EXPECT_TRUE(frame.message.getCode().empty());
    }
    EXPECT_EQ("00 00 00 00 00 00 00 05", testsupport::HexFromBytes(bigEndian.bytes().substr(0, 8)));
}

TEST(Frame, ReplyWithoutCodeDecryptsToAnEmptyPayload)
{
    AttachedMessage frame;
    frame.pair.write(Reply().codes(0, 0).bytes());
    ASSERT_EQ(0, frame.message.receive());
    EXPECT_EQ(0u, frame.message.getCodeLength());
    // As with encrypt, 1 reports success for an empty payload; failure is -1.
    EXPECT_EQ(1, frame.message.decrypt(FrameSessionKey));
    EXPECT_EQ("", frame.message.getBody());
}

TEST(Frame, AlteredTagOrCipherTextDoesNotDecrypt)
{
    for (const std::size_t flipped : {std::size_t(0), std::size_t(1)}) {
        SCOPED_TRACE(flipped == 0 ? "tag" : "cipher text");
        Reply reply = Reply().encrypted("secret reply", FrameSessionKey);
        std::string& block = flipped == 0 ? reply.atag : reply.code;
        // Flipping one bit keeps every length intact, so receive() still succeeds and the damage
        // is found only when decrypt() checks the tag.
        block[3] = static_cast<char>(block[3] ^ 0x01);
        AttachedMessage frame;
        frame.pair.write(reply.bytes());
        ASSERT_EQ(0, frame.message.receive());
        EXPECT_EQ(-1, frame.message.decrypt(FrameSessionKey));
        EXPECT_EQ("", frame.message.getBody());
        // The 12 bytes of cipher text for "secret reply" remain after the failure, and no plain
        // text is released.
        EXPECT_EQ(12u, frame.message.getCodeLength());
    }
}

TEST(Frame, HeaderCutShortLeavesTheHeaderAsItWas)
{
    AceLogCapture log;
    AttachedMessage frame;
    // Half of the header arrives, including the session id 9 in its second field. INT_MIN below
    // therefore shows that no part of an incomplete header is taken over.
    frame.pair.write(Reply().codes(0, 0).session(9).bytes().substr(0, 40));
    // The close ends the receive at once; otherwise it would wait for its time-out.
    frame.pair.closeFar();

    EXPECT_EQ(-1, frame.message.receive());
    EXPECT_EQ(1, frame.message.getMajorErcode());
    EXPECT_EQ(1, frame.message.getMinorErcode());
    EXPECT_EQ(INT_MIN, frame.message.getSessionId());
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ(LM_NOTICE, log.entries().back().priority);
    EXPECT_TRUE(log.contains("Message::receiveHeader(): headerCount != m_HeaderLength"));
}

TEST(Frame, SilentPeerEndsTheReceiveAtTheTimeOut)
{
    AttachedMessage frame;
    // The channel's clock moves a quarter of a second each time it is read,
    // however long the wait between two readings took.
    const std::chrono::steady_clock::time_point start{};
    int readings = 0;
    std::chrono::steady_clock::time_point last = start;
    // The readings are 0, 250 and 500 ms, and the third reaches the deadline. The exact comparison
    // below depends on this count: one more reading in the channel would give 750 ms and fail the
    // test.
    frame.message.countDeadlineOn([&] {
        last = start + std::chrono::milliseconds(250) * readings++;
        return last;
    });
    EXPECT_EQ(-1, frame.message.receive());
    // By the frame's own time-out (half a second), not the channel's
    // default (twenty seconds).
    EXPECT_EQ(std::chrono::milliseconds(500), last - start);
    EXPECT_EQ(1, frame.message.getMajorErcode());
}

TEST(Frame, BlockLengthsOutsideTheirBoundsAreRefusedBeforeAnyBlockIsRead)
{
    struct Case
    {
        const char* name;
        HeaderField field;
        std::uint32_t length;
        bool accepted;
    };
    // The IV and tag must be exactly 16 bytes, the HMAC may have up to 512, and the code is tried
    // at one byte over its maximum.
    const Case cases[] = {
        {"IV of 12", IvecLength, 12, false},
        {"IV of 17", IvecLength, 17, false},
        {"tag of 0", AtagLength, 0, false},
        {"tag of 32", AtagLength, 32, false},
        {"HMAC of 513", HmacLength, 513, false},
        {"HMAC of 512", HmacLength, 512, true},
        {"huge code", CodeLength, 0x7FFFFFFFu, false},
        {"code over 256 MiB", CodeLength, MessageCode::m_MaxCodeLength + 1, false},
        {"huge body", BodyLength, 0xFFFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reply reply = Reply().codes(2, 3).session(4);
        // Keeps the lengths written below although the reply has no blocks to match them.
        reply.keepLengths = true;
        reply.fields[IvecLength] = 16;
        reply.fields[AtagLength] = 16;
        // Overwrites a single length after the valid ones are set, so each row can be refused for
        // one reason only.
        reply.fields[c.field] = c.length;
        AceLogCapture log;
        AttachedMessage frame;
        // Only the header is sent, so the decision has to come from the lengths alone, before
        // memory or time is spent on a block.
        frame.pair.write(reply.bytes().substr(0, HeaderLength));

        EXPECT_EQ(c.accepted ? 80 : -1, frame.message.receiveHeader());
        EXPECT_EQ(c.accepted ? 2 : 1, frame.message.getMajorErcode());
        EXPECT_EQ(c.accepted ? 4 : INT_MIN, frame.message.getSessionId());
        EXPECT_EQ(c.accepted ? 512u : 0u, frame.message.getHmacLength());
        // Holds in each row: an accepted header brings 16, and after a refusal the message still
        // has its own initial 16. The same goes for the tag.
        EXPECT_EQ(16u, frame.message.getIvecLength());
        EXPECT_EQ(16u, frame.message.getAtagLength());
        EXPECT_EQ(!c.accepted, log.contains("Message::receiveHeader(): block lengths refused"));
    }
}

TEST(Frame, BlockCutShortIsNotStoredAndNamesItsCondition)
{
    struct Case
    {
        const char* name;
        std::size_t cut;  // bytes of the frame that arrive
        const char* condition;
        bool codeStored;
    };
    Reply reply = Reply().codes(2, 3).encrypted("cipher text block", FrameSessionKey);
    reply.hmac = "HMACHMAC";
    reply.body = "plain";
    // Offset of the cipher text: 80 header, 8 HMAC, 16 IV and 16 tag bytes make 120.
    const std::size_t code = 80 + 8 + 16 + 16;
    // Each cut falls inside or right before the named block. At 84, 4 of 8 HMAC bytes arrive; at
    // 103, 15 of 16 IV bytes; at 104, no tag byte; at 130, 10 of 17 code bytes; at 141, 4 of 5
    // body bytes.
    const Case cases[] = {
        {"HMAC", 84, "hmacMessageBlock->length() == m_hmacLength", false},
        {"IV", 88 + 15, "ivecMessageBlock->length() == m_ivecLength", false},
        {"tag", 88 + 16, "atagMessageBlock->length() == m_atagLength", false},
        {"code", code + 10, "codeMessageBlock->length() == m_codeLength", false},
        {"body", code + 17 + 4, "bodyMessageBlock->length() == m_bodyLength", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AceLogCapture log;
        AttachedMessage frame;
        frame.pair.write(reply.bytes().substr(0, c.cut));
        frame.pair.closeFar();

        EXPECT_EQ(-1, frame.message.receive());
        EXPECT_TRUE(log.contains("library/network/message"));
        EXPECT_TRUE(log.contains(c.condition));
        // The header holds the reply's values; the short block holds nothing.
        EXPECT_EQ(2, frame.message.getMajorErcode());
        EXPECT_EQ(3, frame.message.getMinorErcode());
        // Blocks that arrived whole are kept even though receive() fails, as in the body row, so a
        // stored code does not prove a complete frame.
        EXPECT_EQ(c.codeStored, !frame.message.getCode().empty());
        EXPECT_TRUE(frame.message.getBody().empty());
    }
}

TEST(Frame, WritingToAClosedPeerFailsWithoutEndingTheProcess)
{
    AceLogCapture log;
    AttachedMessage frame;
    // Writing to a closed socket raises SIGPIPE by default, which would end the whole test
    // program. Reaching the checks below shows that the send reports an error instead.
    frame.pair.closeFar();
    frame.message.setBody(std::string(1 << 20, 'b'));
    frame.message.encrypt(nullptr);

    EXPECT_EQ(-1, frame.message.send());
    // One failed write leaves three traces: the error result, the length that was not reached, and
    // the entry of Message::send() itself.
    EXPECT_TRUE(log.contains("common::Error != sen"));
    EXPECT_TRUE(log.contains("len == sen"));
    EXPECT_TRUE(log.contains("Message::send()"));
    EXPECT_EQ(LM_ERROR, log.entries().back().priority);
}

TEST(Frame, UnconnectedChannelFailsToSend)
{
    AceLogCapture log;
    // This message is never attached to a socket pair, so there is no peer to send to.
    Message message(0, "");
    EXPECT_EQ(-1, message.send());
    EXPECT_EQ(-1, message.connect());
}

TEST(Frame, HmacIsCertifiedOnlyByItsOwnNonEmptyText)
{
    Message message(0, "");
    // A new message has no HMAC, and comparing empty with empty would match, so empty text has to
    // be refused explicitly.
    EXPECT_EQ(-1, message.certifyHmac(""));
    message.setHmac("ABC");
    EXPECT_EQ(3u, message.getHmacLength());
    EXPECT_EQ(0, message.certifyHmac("ABC"));
    EXPECT_EQ(-1, message.certifyHmac("ABD"));
}

}  // namespace
