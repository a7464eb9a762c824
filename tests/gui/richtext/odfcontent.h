/*
 * Walks the local headers of a zip archive held in memory until it meets content.xml, unpacks that
 * entry and runs an XML reader over it. The answer is a text: empty when the XML is well formed,
 * otherwise the reason. The walk relies on the sizes in each local header, both to find an entry's
 * data and to reach the next header.
 */
#pragma once

// Whether an OpenDocument text that leaves a widget parses: its content.xml,
// read out of the zip archive (stored or deflated), read to its end as XML.

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cstdint>

namespace odfcontent {

inline std::uint32_t Bytes16(const QByteArray& bytes, qsizetype at)
{
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended into the
    // higher bits.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at)))
           | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at + 1))) << 8;
}

inline std::uint32_t Bytes32(const QByteArray& bytes, qsizetype at)
{
    // Zip numbers have their low byte first, so the bytes 50 4B 03 04 read as 0x04034B50, the mark
    // of a local header.
    return Bytes16(bytes, at) | Bytes16(bytes, at + 2) << 16;
}

inline QByteArray Unpacked(const QByteArray& packed, int method, std::uint32_t size)
{
    if (method == 0) {
        return packed;
    }
    // `size` is the unpacked length from the header. The buffer is made that large at once, so a
    // single inflate call can finish.
    QByteArray out(static_cast<qsizetype>(size), '\0');
    z_stream stream{};
    // Negative window bits select raw deflate, which is how zip stores it, without a zlib header
    // or checksum.
    if (method != 8 || inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return QByteArray();
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // Z_STREAM_END alone means the stream was complete and fitted; anything else gives an empty
    // array.
    return result == Z_STREAM_END ? out : QByteArray();
}

// Why the content.xml of `archive` does not parse; empty where it does.
inline QString ContentFault(const QByteArray& archive)
{
    qsizetype at = 0;
    // A local header has 30 fixed bytes before the name, so the fields below can be read once this
    // holds.
    while (at + 30 <= archive.size() && Bytes32(archive, at) == 0x04034B50) {
        const auto method = static_cast<int>(Bytes16(archive, at + 8));
        const std::uint32_t packed = Bytes32(archive, at + 18);
        const std::uint32_t size = Bytes32(archive, at + 22);
        const std::uint32_t nameLength = Bytes16(archive, at + 26);
        const std::uint32_t extraLength = Bytes16(archive, at + 28);
        const QByteArray name = archive.mid(at + 30, nameLength);
        if (name == "content.xml") {
            const QByteArray content = Unpacked(archive.mid(at + 30 + nameLength + extraLength, packed), method, size);
            if (content.isEmpty()) {
                return QStringLiteral("content.xml does not unpack");
            }
            QXmlStreamReader reader(content);
            // atEnd() also turns true on an error, so malformed XML ends the loop and is reported
            // below.
            while (!reader.atEnd()) {
                reader.readNext();
            }
            return reader.hasError() ? QStringLiteral("content.xml: ") + reader.errorString() : QString();
        }
        // A stored entry named mimetype with 39 bytes of data and no extra field moves this on by
        // 30 + 8 + 0 + 39 = 77.
        at += 30 + nameLength + extraLength + packed;
    }
    return QStringLiteral("no content.xml");
}

}  // namespace odfcontent
