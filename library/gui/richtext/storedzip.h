#pragma once

#include <QByteArray>
#include <QByteArrayView>

// A zip archive of entries stored as they are, uncompressed, in the order
// they are added: what a format that requires its first entry stored (the
// OpenDocument formats' `mimetype`) and reads the others either way needs.
// Each entry's CRC-32 is zlib's; no entry nor the archive may pass 4 GiB.
class StoredZip
{
public:
    void add(QByteArrayView name, QByteArrayView data);
    // The archive: the entries, their central directory and its end.
    QByteArray finished();

private:
    QByteArray m_archive;
    QByteArray m_directory;
    int m_entries = 0;
};
