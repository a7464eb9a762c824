#include "tests/gui/richtext/opendocumentsignature.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QXmlStreamAttribute>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace opendocumentsignature {

namespace {

std::uint32_t Read16(const QByteArray& bytes, qsizetype at)
{
    return static_cast<std::uint8_t>(bytes[at])
           | static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
}

std::uint32_t Read32(const QByteArray& bytes, qsizetype at)
{
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

struct Entry
{
    QString name;
    int method = 0;
    QByteArray data;
};

QByteArray Inflated(const QByteArray& deflated, std::uint32_t size)
{
    QByteArray out(static_cast<qsizetype>(size), '\0');
    z_stream stream{};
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
    while (at + 30 <= archive.size() && Read32(archive, at) == 0x04034B50) {
        Entry entry;
        const std::uint32_t flags = Read16(archive, at + 6);
        entry.method = static_cast<int>(Read16(archive, at + 8));
        const std::uint32_t crc = Read32(archive, at + 14);
        const std::uint32_t packed = Read32(archive, at + 18);
        const std::uint32_t size = Read32(archive, at + 22);
        const std::uint32_t nameLength = Read16(archive, at + 26);
        const std::uint32_t extraLength = Read16(archive, at + 28);
        if ((flags & 0x8) != 0) {
            *fault = QStringLiteral("an entry's sizes follow its data");
            return {};
        }
        entry.name = QString::fromUtf8(archive.mid(at + 30, nameLength));
        const QByteArray data = archive.mid(at + 30 + nameLength + extraLength, packed);
        entry.data = entry.method == 0 ? data : entry.method == 8 ? Inflated(data, size) : QByteArray();
        if (static_cast<std::uint32_t>(entry.data.size()) != size
            || crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(entry.data.data()),
                     static_cast<uInt>(entry.data.size()))
                   != crc) {
            *fault = QStringLiteral("entry ") + entry.name + QStringLiteral(" does not read back");
            return {};
        }
        at += 30 + nameLength + extraLength + packed;
        entries.push_back(std::move(entry));
    }
    return entries;
}

QString AttributesOf(const QXmlStreamAttributes& attributes, const QHash<QString, QString>* styles)
{
    QStringList written;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QString name = attribute.qualifiedName().toString();
        QString value = attribute.value().toString();
        if (styles && name.endsWith(QLatin1String(":style-name"))) {
            value =
                QLatin1Char('{') + styles->value(value, QStringLiteral("unknown style ") + value) + QLatin1Char('}');
        }
        written.append(name + QLatin1String("=\"") + value + QLatin1Char('"'));
    }
    std::sort(written.begin(), written.end());
    return written.join(QLatin1Char(' '));
}

// An automatic style's properties: its family and every element and
// attribute inside it, in order, its name left out.
QString StyleOf(QXmlStreamReader& reader)
{
    QStringList attributes;
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        if (attribute.qualifiedName() != QLatin1String("style:name")) {
            attributes.append(attribute.qualifiedName().toString() + QLatin1String("=\"") + attribute.value().toString()
                              + QLatin1Char('"'));
        }
    }
    std::sort(attributes.begin(), attributes.end());
    QString style = reader.qualifiedName().toString() + QLatin1Char(' ') + attributes.join(QLatin1Char(' '));
    int depth = 1;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            style += QLatin1String(" <") + reader.qualifiedName().toString() + QLatin1Char(' ')
                     + AttributesOf(reader.attributes(), nullptr) + QLatin1Char('>');
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    return style;
}

QStringList ContentSignature(const QByteArray& content)
{
    QStringList lines;
    QXmlStreamReader reader(content);
    QHash<QString, QString> styles;
    std::set<QString> distinct;
    bool body = false;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.qualifiedName() == QLatin1String("office:body")) {
                body = true;
            }
            if (!body
                && (reader.qualifiedName() == QLatin1String("style:style")
                    || reader.qualifiedName() == QLatin1String("text:list-style"))) {
                const QString name = reader.attributes().value(QLatin1String("style:name")).toString();
                const QString style = StyleOf(reader);
                styles.insert(name, style);
                distinct.insert(style);
                continue;
            }
            lines.append(QString(depth, QLatin1Char(' ')) + QLatin1Char('<') + reader.qualifiedName().toString()
                         + QLatin1Char(' ') + AttributesOf(reader.attributes(), body ? &styles : nullptr));
            ++depth;
        } else if (reader.isEndElement()) {
            --depth;
            lines.append(QString(depth, QLatin1Char(' ')) + QLatin1String("</") + reader.qualifiedName().toString());
        } else if (reader.isCharacters() && body) {
            QString text = reader.text().toString();
            text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
            lines.append(QString(depth, QLatin1Char(' ')) + QLatin1String("text \"") + text + QLatin1Char('"'));
        }
    }
    if (reader.hasError()) {
        lines.append(QStringLiteral("XML error: ") + reader.errorString());
    }
    for (const QString& style : distinct) {
        lines.append(QStringLiteral("style ") + style);
    }
    return lines;
}

}  // namespace

QStringList Signature(const QByteArray& archive)
{
    QString fault;
    const std::vector<Entry> entries = Entries(archive, &fault);
    if (!fault.isEmpty()) {
        return {fault};
    }
    QStringList lines;
    for (std::size_t at = 0; at < entries.size(); ++at) {
        lines.append(QStringLiteral("entry ") + entries[at].name
                     + (at == 0 ? QStringLiteral(" method ") + QString::number(entries[at].method) : QString()));
    }
    for (const Entry& entry : entries) {
        if (entry.name == QLatin1String("META-INF/manifest.xml")) {
            lines.append(QString::fromUtf8(entry.data).split(QLatin1Char('\n')));
        } else if (entry.name == QLatin1String("mimetype")) {
            lines.append(QStringLiteral("mimetype ") + QString::fromUtf8(entry.data));
        } else if (entry.name == QLatin1String("content.xml")) {
            lines.append(ContentSignature(entry.data));
        }
    }
    return lines;
}

QStringList OfToolkitWriter(QTextDocument& document)
{
    QBuffer buffer;
    QTextDocumentWriter writer(&buffer, "ODF");
    if (!writer.write(&document)) {
        return {QStringLiteral("the toolkit's writer failed")};
    }
    return Signature(buffer.data());
}

}  // namespace opendocumentsignature
