#include "library/gui/framework/resourcecopy.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace {

// Every line of `text` ended by one line feed: "\r\n" and a missing final
// "\n" both become "\n"; a carriage return inside a line stays.
QByteArray WithLineFeeds(const QByteArray& text)
{
    QByteArray lines;
    lines.reserve(text.size() + 1);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) {
            end = text.size();
        }
        qsizetype lineEnd = end;
        if (lineEnd > start && text.at(lineEnd - 1) == '\r') {
            --lineEnd;
        }
        lines.append(text.constData() + start, lineEnd - start);
        lines.append('\n');
        start = end + 1;
    }
    return lines;
}

}  // namespace

namespace utils {

QString CopyResourceToTempororyFile(const QString& resourceName, QTemporaryFile& file)
{
    if (resourceName.isEmpty()) {
        return QString();
    }
    // The resource is opened first, so that a missing one leaves no file behind.
    QFile resource(resourceName);
    if (!resource.open(QIODevice::ReadOnly)) {
        return QString();
    }
    // Read whole and written at once: the dictionary holds tens of thousands
    // of lines. The text itself is never re-encoded.
    const QByteArray text = resource.readAll();
    if (resource.error() != QFileDevice::NoError) {
        return QString();
    }
    if (!file.open()) {
        return QString();
    }
    const QByteArray lines = WithLineFeeds(text);
    if (file.write(lines) != lines.size()) {
        return QString();
    }
    // The libraries that read the copy open it by name while it stays open here.
    if (!file.flush()) {
        return QString();
    }
    return QDir::toNativeSeparators(file.fileName());
}

}  // namespace utils
