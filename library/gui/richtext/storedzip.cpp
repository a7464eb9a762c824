#include "library/gui/richtext/storedzip.h"

#include <zlib.h>

#include <cstdint>
#include <utility>

namespace {

void ZipPut16(QByteArray& to, std::uint32_t value)
{
    to.append(static_cast<char>(value & 0xFF));
    to.append(static_cast<char>((value >> 8) & 0xFF));
}

void ZipPut32(QByteArray& to, std::uint32_t value)
{
    ZipPut16(to, value & 0xFFFF);
    ZipPut16(to, value >> 16);
}

// 1 January 1980, the first day a zip entry's date can hold: the entries are
// written the same whenever they are written.
constexpr std::uint32_t ZipDosTime = 0;
constexpr std::uint32_t ZipDosDate = (0 << 9) | (1 << 5) | 1;
// ZipVersion 2.0, the first to read stored entries in folders.
constexpr std::uint32_t ZipVersion = 20;

// The fields that an entry's local header and its record in the central
// directory share, from its flags to the length of its extra field.
void ZipPutEntryFields(QByteArray& to, std::uint32_t crc, std::uint32_t size, qsizetype nameSize)
{
    ZipPut16(to, 0);  // flags
    ZipPut16(to, 0);  // stored
    ZipPut16(to, ZipDosTime);
    ZipPut16(to, ZipDosDate);
    ZipPut32(to, crc);
    ZipPut32(to, size);
    ZipPut32(to, size);
    ZipPut16(to, static_cast<std::uint32_t>(nameSize));
    ZipPut16(to, 0);  // no extra field
}

}  // namespace

void StoredZip::add(QByteArrayView name, QByteArrayView data)
{
    std::uint32_t crc = crc32(0L, Z_NULL, 0);
    const auto* bytes = reinterpret_cast<const Bytef*>(data.data());
    for (qsizetype done = 0; done < data.size();) {
        const auto chunk = static_cast<uInt>(qMin<qsizetype>(data.size() - done, 1 << 30));
        crc = crc32(crc, bytes + done, chunk);
        done += chunk;
    }
    const auto size = static_cast<std::uint32_t>(data.size());
    const auto offset = static_cast<std::uint32_t>(m_archive.size());

    m_archive.reserve(m_archive.size() + 30 + name.size() + data.size());
    ZipPut32(m_archive, 0x04034B50);
    ZipPut16(m_archive, ZipVersion);
    ZipPutEntryFields(m_archive, crc, size, name.size());
    m_archive.append(name.data(), name.size());
    m_archive.append(data.data(), data.size());

    ZipPut32(m_directory, 0x02014B50);
    ZipPut16(m_directory, ZipVersion);
    ZipPut16(m_directory, ZipVersion);
    ZipPutEntryFields(m_directory, crc, size, name.size());
    ZipPut16(m_directory, 0);  // no comment
    ZipPut16(m_directory, 0);  // disk
    ZipPut16(m_directory, 0);  // internal attributes
    ZipPut32(m_directory, 0);  // external attributes
    ZipPut32(m_directory, offset);
    m_directory.append(name.data(), name.size());
    ++m_entries;
}

QByteArray StoredZip::finished()
{
    const auto directoryAt = static_cast<std::uint32_t>(m_archive.size());
    m_archive.append(m_directory);
    ZipPut32(m_archive, 0x06054B50);
    ZipPut16(m_archive, 0);
    ZipPut16(m_archive, 0);
    ZipPut16(m_archive, static_cast<std::uint32_t>(m_entries));
    ZipPut16(m_archive, static_cast<std::uint32_t>(m_entries));
    ZipPut32(m_archive, static_cast<std::uint32_t>(m_directory.size()));
    ZipPut32(m_archive, directoryAt);
    ZipPut16(m_archive, 0);  // no comment
    m_directory.clear();
    return std::move(m_archive);
}
