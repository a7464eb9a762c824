#include "library/gui/richtext/textresources.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QStringList>
#include <QTextDocument>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString PicturesPrefix = QStringLiteral("pictures");
// The toolkit's own mark for a picture that could not be loaded.
const QString BrokenPictureMark = QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png");

// Never a null picture: the toolkit would load the name itself.
QPixmap BrokenPicture()
{
    QPixmap mark(BrokenPictureMark);
    if (mark.isNull()) {
        mark = QPixmap(16, 16);
        mark.fill(Qt::transparent);
    }
    return mark;
}

// The path of the client's own resource that `name` names (":icons/..." or
// "qrc:/icons/..."), or an empty text.
QString ResourcePath(const QUrl& name)
{
    if (name.scheme() == QLatin1String("qrc")) {
        return QLatin1Char(':') + name.path(QUrl::FullyDecoded);
    }
    // ":icons/..." is no valid URL: the parser keeps it whole as the path.
    const QString path = name.path(QUrl::FullyDecoded);
    if (name.scheme().isEmpty() && path.startsWith(QLatin1Char(':'))) {
        return path;
    }
    return QString();
}

// The file name of a "pictures:" URL, with the "?" and "#" that the parser
// took for the start of a query or a fragment.
QString PictureName(const QUrl& name)
{
    QString fileName = name.path(QUrl::FullyDecoded);
    if (name.hasQuery()) {
        fileName += QLatin1Char('?') + name.query(QUrl::FullyDecoded);
    }
    if (name.hasFragment()) {
        fileName += QLatin1Char('#') + name.fragment(QUrl::FullyDecoded);
    }
    return fileName;
}

// The bytes of a picture file, or nothing for anything but a regular file of
// at most the bound. It is opened without waiting, so that a pipe or a device
// put in its place meanwhile answers at once, and never read past the bound.
QByteArray ReadPicture(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return QByteArray();
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return QByteArray();
    }
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size > TextResources::MaximumPictureBytes) {
        return QByteArray();
    }
    const QByteArray bytes = file.read(TextResources::MaximumPictureBytes + 1);
    return bytes.size() > TextResources::MaximumPictureBytes ? QByteArray() : bytes;
}

// A resource of the client, as a picture or as bytes; nothing when there is
// none of that name.
QVariant OwnResource(const QString& path, bool picture)
{
    if (picture) {
        const QPixmap pixmap(path);
        return pixmap.isNull() ? QVariant() : QVariant::fromValue(pixmap);
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QVariant(file.readAll()) : QVariant();
}

QVariant PictureFromFolders(const QUrl& name)
{
    if (!name.authority().isEmpty()) {
        return QVariant();
    }
    const QString path = TextResources::pictureFile(PictureName(name));
    QPixmap pixmap;
    if (path.isEmpty() || QFileInfo(path).size() > TextResources::MaximumPictureBytes
        || !pixmap.loadFromData(ReadPicture(path))) {
        return QVariant();
    }
    return QVariant::fromValue(pixmap);
}

}  // namespace

QVariant TextResources::load(QTextDocument& document, int type, const QUrl& name)
{
    const bool picture = type == QTextDocument::ImageResource;
    QVariant loaded;
    const QString resource = ResourcePath(name);
    if (!resource.isEmpty()) {
        loaded = OwnResource(resource, picture);
    } else if (picture && name.scheme() == PicturesPrefix) {
        loaded = PictureFromFolders(name);
    }
    if (!loaded.isValid()) {
        // Not kept: a picture may yet be put into a picture folder.
        return picture ? QVariant::fromValue(BrokenPicture()) : QVariant(QByteArray());
    }
    document.addResource(type, name, loaded);
    return loaded;
}

QString TextResources::pictureFile(const QString& fileName)
{
    if (fileName.isEmpty()) {
        return QString();
    }
    for (const QString& searched : QDir::searchPaths(PicturesPrefix)) {
        const QString folder = QFileInfo(searched).canonicalFilePath();
        if (folder.isEmpty()) {
            continue;
        }
        const QFileInfo entry(folder + QLatin1Char('/') + fileName);
        if (!entry.exists() && !entry.isSymLink()) {
            continue;
        }
        // The first folder that holds the name decides, as for the toolkit's
        // search paths.
        const QString target = entry.canonicalFilePath();
        const QString inside = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        if (target.isEmpty() || !target.startsWith(inside) || !QFileInfo(target).isFile()) {
            return QString();
        }
        return target;
    }
    return QString();
}
