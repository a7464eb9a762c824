/*
 * Turns an OpenDocument archive into a form that can be compared line by line, so that two
 * writers' output can differ in style names and packing and still count as equal. Entries unpacks
 * the archive, and Of lists its entries and copies out the manifest and mimetype. For content.xml,
 * PutContent replaces the names of automatic styles by numbers that depend on their properties
 * alone. FirstLineApart then names the first place where two such signatures differ. Failures
 * become lines of the signature, so they show up in the same comparison.
 */
#include "tests/gui/richtext/opendocumentsignature.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QXmlStreamAttribute>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace opendocumentsignature {

namespace {

// Reads low byte first. The casts to an unsigned byte stop values from 0x80 up from spilling sign
// bits into the result.
std::uint32_t Read16(const QByteArray& bytes, qsizetype at)
{
    return static_cast<std::uint8_t>(bytes[at])
           | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
}

std::uint32_t Read32(const QByteArray& bytes, qsizetype at)
{
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

// `data` holds the unpacked bytes, while `method` keeps how they were packed: 0 for stored, 8 for
// deflated.
struct Entry
{
    QString name;
    int method = 0;
    QByteArray data;
};

// `size` must be the full unpacked length, as the output buffer never grows. Returns an empty
// array if the stream is damaged, incomplete or longer than that.
QByteArray Inflated(const QByteArray& deflated, std::uint32_t size)
{
    QByteArray out(static_cast<qsizetype>(size), '\0');
    z_stream stream{};
    // Zip entries hold raw deflate data, which negative window bits ask for.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return QByteArray();
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

// The entries of a zip archive by their local headers, each checked against
// its CRC-32; none where one cannot be read.
std::vector<Entry> Entries(const QByteArray& archive, QString* fault)
{
    std::vector<Entry> entries;
    qsizetype at = 0;
    // The central directory after the last entry has a different mark, which ends the walk.
    while (at + 30 <= archive.size() && Read32(archive, at) == 0x04034B50) {
        Entry entry;
        const std::uint32_t flags = Read16(archive, at + 6);
        entry.method = static_cast<int>(Read16(archive, at + 8));
        const std::uint32_t crc = Read32(archive, at + 14);
        const std::uint32_t packed = Read32(archive, at + 18);
        const std::uint32_t size = Read32(archive, at + 22);
        const std::uint32_t nameLength = Read16(archive, at + 26);
        const std::uint32_t extraLength = Read16(archive, at + 28);
        // With this flag set, the sizes and checksum come after the data, so the header can't tell
        // where the next entry begins.
        if ((flags & 0x8) != 0) {
            *fault = QStringLiteral("an entry's sizes follow its data");
            return {};
        }
        entry.name = QString::fromUtf8(archive.mid(at + 30, nameLength));
        const QByteArray data = archive.mid(at + 30 + nameLength + extraLength, packed);
        // A method other than 0 or 8 yields empty data, which the length check below then compares
        // with the header's size.
        entry.data = entry.method == 0 ? data : entry.method == 8 ? Inflated(data, size) : QByteArray();
        if (static_cast<std::uint32_t>(entry.data.size()) != size
            || crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(entry.data.data()),
                     static_cast<uInt>(entry.data.size()))
                   != crc) {
            *fault = QStringLiteral("entry ") + entry.name + QStringLiteral(" does not read back");
            return {};
        }
        // Steps by the packed length, not the unpacked one, since that is what lies in the
        // archive.
        at += 30 + nameLength + extraLength + packed;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The attributes of an element, sorted by name, the automatic styles they
// name in `styles` written as there.
void PutAttributes(QString& line, const QXmlStreamAttributes& attributes, const QHash<QString, QString>* styles)
{
    // Pointers into `attributes` are sorted instead of copies, so the list must stay unchanged
    // until the loop below is done.
    std::vector<const QXmlStreamAttribute*> sorted;
    sorted.reserve(static_cast<std::size_t>(attributes.size()));
    for (const QXmlStreamAttribute& attribute : attributes) {
        sorted.push_back(&attribute);
    }
    // XML gives attribute order no meaning, so sorting keeps two writers that order them
    // differently from appearing to differ.
    std::sort(sorted.begin(), sorted.end(), [](const QXmlStreamAttribute* one, const QXmlStreamAttribute* other) {
        return one->qualifiedName() < other->qualifiedName();
    });
    for (const QXmlStreamAttribute* attribute : sorted) {
        line += QLatin1Char(' ');
        line += attribute->qualifiedName();
        line += QLatin1String("=\"");
        if (styles && attribute->qualifiedName().endsWith(QLatin1String(":style-name"))) {
            const auto named = styles->constFind(attribute->value().toString());
            if (named == styles->constEnd()) {
                line += QLatin1String("unknown style ");
                line += attribute->value();
            } else {
                line += *named;
            }
        } else {
            line += attribute->value();
        }
        line += QLatin1Char('"');
    }
}

// An automatic style's properties: its family and every element and
// attribute inside it, in order, its name left out.
QString StyleOf(QXmlStreamReader& reader)
{
    // The reader must stand on the style's start element. Leaving out the name lets two styles
    // with equal properties give the same text, whatever each writer called them.
    QXmlStreamAttributes attributes;
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        if (attribute.qualifiedName() != QLatin1String("style:name")) {
            attributes.append(attribute);
        }
    }
    // Copied now, because the reader's views don't outlast the next readNext().
    QString style = reader.qualifiedName().toString();
    PutAttributes(style, attributes, nullptr);
    // Counts open elements, starting with the style itself. A style with one child goes 1, 2, 1,
    // 0, which leaves the reader on the style's own end element, ready for the caller's loop.
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            style += QLatin1String(" <");
            style += reader.qualifiedName();
            PutAttributes(style, reader.attributes(), nullptr);
            style += QLatin1Char('>');
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    return style;
}

// The automatic styles before the body, each once and numbered, and each
// name's number; the body with each style it names by that number.
void PutContent(const QByteArray& content, Signature& signature)
{
    QXmlStreamReader reader(content);
    QHash<QString, QString> styles;
    // A sorted set, so the numbers given below follow the style texts and not the order in which a
    // writer declared them.
    std::set<QString> distinct;
    qint64 bodyAt = -1;
    while (!reader.atEnd() && bodyAt < 0) {
        reader.readNext();
        if (!reader.isStartElement()) {
            continue;
        }
        if (reader.qualifiedName() == QLatin1String("office:body")) {
            // This is how far the reader has got, which can be past the start of the tag. It also
            // ends the loop, so the body is never parsed and is handled as plain text below.
            bodyAt = reader.characterOffset();
        } else if (reader.qualifiedName() == QLatin1String("style:style")
                   || reader.qualifiedName() == QLatin1String("text:list-style")) {
            // The name has to be taken first, as StyleOf moves the reader on to the end of the
            // style.
            const QString name = reader.attributes().value(QLatin1String("style:name")).toString();
            const QString style = StyleOf(reader);
            styles.insert(name, style);
            distinct.insert(style);
        }
    }
    // Reached by malformed XML before the body as well as by a document without one; in the second
    // case the error string is empty.
    if (reader.hasError() || bodyAt < 0) {
        signature.lines.append(QStringLiteral("no body: ") + reader.errorString());
        return;
    }
    QHash<QString, QString> numbers;
    for (const QString& style : distinct) {
        // Taken before the insert, so numbering starts at 0. If P1 and P2 have the same
        // properties, they share one entry here and one number.
        const QString number = QString::number(numbers.size());
        signature.lines.append(QStringLiteral("style ") + number + QStringLiteral(": ") + style);
        numbers.insert(style, number);
    }
    const QString text = QString::fromUtf8(content);
    // Without a prefix, this matches text:style-name, table:style-name and others that end the
    // same way.
    const QLatin1String named("style-name=\"");
    // Searches backwards from the reader's position to the tag's opening bracket, so the body is
    // copied from its first character.
    qsizetype from = text.lastIndexOf(QLatin1String("<office:body"), bodyAt);
    signature.body.reserve(text.size() - from);
    // With P1 numbered 0, text:style-name="P1" becomes text:style-name="#0". Each round copies up
    // to and including the opening quote, adds the number and goes on from the closing quote, so
    // the search always moves forward.
    for (qsizetype at = text.indexOf(named, from); at >= 0; at = text.indexOf(named, from)) {
        const qsizetype nameAt = at + named.size();
        const qsizetype end = text.indexOf(QLatin1Char('"'), nameAt);
        if (end < 0) {
            // No closing quote follows, so the rest is copied unchanged after the loop.
            break;
        }
        signature.body += QStringView(text).mid(from, nameAt - from);
        const auto style = styles.constFind(text.mid(nameAt, end - nameAt));
        // A name that isn't among the styles collected before the body loses its own spelling here
        // and becomes the same word for all such names.
        signature.body +=
            style == styles.constEnd() ? QStringLiteral("unknown") : QStringLiteral("#") + numbers.value(*style);
        from = end;
    }
    // Whatever follows the last replaced name, or the whole body when it names no style.
    signature.body += QStringView(text).mid(from);
}

}  // namespace

// An archive that can't be read gives a signature with the fault as its one line and an empty
// body.
Signature Of(const QByteArray& archive)
{
    Signature signature;
    QString fault;
    const std::vector<Entry> entries = Entries(archive, &fault);
    if (!fault.isEmpty()) {
        signature.lines.append(fault);
        return signature;
    }
    // The order of entries counts, but the packing method only for the first, where OpenDocument
    // expects an uncompressed mimetype. Later entries may be stored or deflated without a
    // difference.
    for (std::size_t at = 0; at < entries.size(); ++at) {
        signature.lines.append(
            QStringLiteral("entry ") + entries[at].name
            + (at == 0 ? QStringLiteral(" method ") + QString::number(entries[at].method) : QString()));
    }
    for (const Entry& entry : entries) {
        if (entry.name == QLatin1String("META-INF/manifest.xml")) {
            // Split so that a mismatch in the manifest is reported by its own line. Entries not
            // handled in this loop are compared by name alone.
            signature.lines.append(QString::fromUtf8(entry.data).split(QLatin1Char('\n')));
        } else if (entry.name == QLatin1String("mimetype")) {
            signature.lines.append(QStringLiteral("mimetype ") + QString::fromUtf8(entry.data));
        } else if (entry.name == QLatin1String("content.xml")) {
            PutContent(entry.data, signature);
        }
    }
    return signature;
}

// Writes the document to memory with the toolkit's own ODF writer and signs the result like any
// other archive, giving the reference to compare against. A failed write gives a signature with
// just that message.
Signature OfToolkitWriter(QTextDocument& document)
{
    QBuffer buffer;
    QTextDocumentWriter writer(&buffer, "ODF");
    if (!writer.write(&document)) {
        return {{QStringLiteral("the toolkit's writer failed")}, QString()};
    }
    return Of(buffer.data());
}

// Returns an empty string when the two are equal. The body's lines are appended to the others, so
// the reported number counts from 0 through both.
std::string FirstLineApart(const Signature& expected, const Signature& written)
{
    const QStringList want = expected.lines + expected.body.split(QLatin1Char('\n'));
    const QStringList got = written.lines + written.body.split(QLatin1Char('\n'));
    for (qsizetype line = 0; line < std::max(want.size(), got.size()); ++line) {
        const QString one = line < want.size() ? want.at(line) : QStringLiteral("(nothing)");
        const QString other = line < got.size() ? got.at(line) : QStringLiteral("(nothing)");
        if (one != other) {
            // The two texts go in through a single arg() call, so a percent sign and digit inside
            // the first can't be taken as a place for the second.
            return QStringLiteral("line %1: expected %2\n written %3").arg(line).arg(one, other).toStdString();
        }
    }
    return std::string();
}

}  // namespace opendocumentsignature
