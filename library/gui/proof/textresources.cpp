#include "library/gui/proof/textresources.h"

#include "library/gui/proof/picturedrawer.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QTextDocument>
#include <QThread>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <utility>

namespace {

const QString PicturesPrefix = QStringLiteral("pictures");
// The toolkit's own mark for a picture that could not be loaded.
const QString BrokenPictureMark = QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png");

// A picture as a document keeps it: a pixmap on the user's thread, an image
// on any other (a page proven away from it), where pixmaps cannot be made.
QVariant PictureValue(const QImage& image)
{
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        return QVariant::fromValue(QPixmap::fromImage(image));
    }
    return QVariant::fromValue(image);
}

// Never a null picture: the toolkit would load the name itself.
QVariant BrokenPicture()
{
    QImage mark(BrokenPictureMark);
    if (mark.isNull()) {
        mark = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
        mark.fill(Qt::transparent);
    }
    return PictureValue(mark);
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

// Opens the picture file `path` into `file`: false for anything but a regular
// file of at most the bound. It is opened without waiting, so that a pipe or
// a device put in its place meanwhile answers at once.
bool OpenPicture(const QString& path, QFile& file)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    struct stat status = {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)
           && status.st_size <= TextResources::MaximumPictureBytes;
}

// The bytes of a picture file, or nothing when OpenPicture refuses it; never
// read past the bound. The read asks for the file's size and one byte more
// (a file that grew since shows as too long): a read asks its whole length of
// memory first, and the bound is 32 MiB for each picture a page shows.
QByteArray ReadPicture(const QString& path)
{
    QFile file;
    if (!OpenPicture(path, file)) {
        return QByteArray();
    }
    const QByteArray bytes = file.read(std::min(file.size(), TextResources::MaximumPictureBytes) + 1);
    return bytes.size() > TextResources::MaximumPictureBytes ? QByteArray() : bytes;
}

// A resource of the client, as a picture or as bytes; nothing when there is
// none of that name.
QVariant OwnResource(const QString& path, bool picture)
{
    if (picture) {
        const QImage image(path);
        return image.isNull() ? QVariant() : PictureValue(image);
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QVariant(file.readAll()) : QVariant();
}

// The file in the picture folders that the picture `name` stands for, or an
// empty text when it is no "pictures:" name or stands for nothing there.
QString PictureFileOf(const QUrl& name)
{
    if (name.scheme() != PicturesPrefix || !name.authority().isEmpty()) {
        return QString();
    }
    return TextResources::pictureFile(PictureName(name));
}

QVariant PictureFromFolders(const QUrl& name)
{
    const QString path = PictureFileOf(name);
    QImage image;
    if (path.isEmpty() || QFileInfo(path).size() > TextResources::MaximumPictureBytes
        || !image.loadFromData(ReadPicture(path))) {
        return QVariant();
    }
    return PictureValue(image);
}

// What a test is told of every path that the picture lookup looks at.
std::function<void(const QString&)>& DiskObserver()
{
    static std::function<void(const QString&)> observer;
    return observer;
}

// The entry `path` itself, links not followed; false when there is none.
bool LookAt(const QString& path, struct stat& status)
{
    if (DiskObserver()) {
        DiskObserver()(path);
    }
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Whether `path` lies inside `folder` (its canonical path), by its text.
bool InsidePictureFolder(const QString& folder, const QString& path)
{
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// Where a picture name leads in one folder. `held`: the folder holds an
// entry of that name, and it decides; `target`: the regular file that the
// name stands for, inside the folder, or empty.
struct PictureWalk
{
    bool held = false;
    QString target;
};

// Follows `name` (clean, relative, not climbing) into `folder` one part at a
// time. A link is read and its target judged by its text before anything
// of it is looked at, so nothing outside the folder is ever looked at.
PictureWalk WalkInside(const QString& folder, const QString& name)
{
    // Links followed before the lookup gives up, as the system's limit.
    constexpr int MaximumLinks = 40;
    QStringList pending = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = folder;
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == QLatin1String(".")) {
            continue;
        }
        if (part == QLatin1String("..")) {
            // Only a link's target can bring one here; it climbs no higher
            // than the folder.
            if (current == folder) {
                return {true, QString()};
            }
            current = current.left(current.lastIndexOf(QLatin1Char('/')));
            continue;
        }
        const QString entry = current + QLatin1Char('/') + part;
        struct stat status = {};
        if (!LookAt(entry, status)) {
            // Before any link: the folder holds no entry of that name.
            return {links > 0, QString()};
        }
        if (S_ISLNK(status.st_mode)) {
            if (++links > MaximumLinks) {
                return {true, QString()};
            }
            const QByteArray encoded = QFile::encodeName(entry);
            QByteArray target(PATH_MAX, Qt::Uninitialized);
            const ssize_t length =
                ::readlink(encoded.constData(), target.data(), static_cast<std::size_t>(target.size()));
            if (length <= 0 || length >= target.size()) {
                return {true, QString()};
            }
            target.truncate(static_cast<qsizetype>(length));
            const QString text = QFile::decodeName(target);
            const QString resolved =
                QDir::cleanPath(QDir::isAbsolutePath(text) ? text : current + QLatin1Char('/') + text);
            if (resolved != folder && !InsidePictureFolder(folder, resolved)) {
                return {true, QString()};
            }
            // The rest of the name continues from the link's target.
            const QString fromFolder = resolved.mid(folder.size());
            pending = fromFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
            current = folder;
            continue;
        }
        if (!pending.isEmpty() && !S_ISDIR(status.st_mode)) {
            return {true, QString()};
        }
        current = entry;
    }
    struct stat status = {};
    if (current == folder || !LookAt(current, status) || !S_ISREG(status.st_mode)) {
        return {true, QString()};
    }
    return {true, current};
}

}  // namespace

QVariant TextResources::load(QTextDocument& document, int type, const QUrl& name)
{
    const bool picture = type == QTextDocument::ImageResource;
    QVariant loaded;
    const QString resource = ResourcePath(name);
    if (!resource.isEmpty()) {
        loaded = OwnResource(resource, picture);
    } else if (picture) {
        loaded = PictureFromFolders(name);
    }
    if (!loaded.isValid()) {
        // Not kept: a picture may yet be put into a picture folder.
        return picture ? BrokenPicture() : QVariant(QByteArray());
    }
    document.addResource(type, name, loaded);
    return loaded;
}

QString TextResources::pictureFile(const QString& fileName)
{
    // The name alone, before the disk: a name that climbs out or starts at
    // the root never leaves its folder, since nothing of it is looked at.
    const QString name = QDir::cleanPath(fileName);
    if (fileName.isEmpty() || fileName.contains(QChar::Null) || QDir::isAbsolutePath(name)
        || name == QLatin1String("..") || name.startsWith(QLatin1String("../")) || name == QLatin1String(".")) {
        return QString();
    }
    for (const QString& searched : QDir::searchPaths(PicturesPrefix)) {
        const QString folder = QFileInfo(searched).canonicalFilePath();
        if (folder.isEmpty()) {
            continue;
        }
        // The first folder that holds the name decides, as for the toolkit's
        // search paths.
        const PictureWalk walk = WalkInside(folder, name);
        if (walk.held) {
            return walk.target;
        }
    }
    return QString();
}

QSize TextResources::pictureSize(const QUrl& name)
{
    const QString path = PictureFileOf(name);
    QFile file;
    if (path.isEmpty() || !OpenPicture(path, file)) {
        return QSize();
    }
    QImageReader reader(&file);
    QSize size = reader.size();
    // Turned as loading it turns it, by the orientation its header gives.
    if (reader.autoTransform() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) {
        size.transpose();
    }
    return size.isEmpty() ? QSize() : size;
}

void TextResources::setDiskObserver(std::function<void(const QString& path)> observer)
{
    DiskObserver() = std::move(observer);
}

void TextResources::drawPicturesOf(QTextDocument& document)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    layout->registerHandler(QTextFormat::ImageObject, new PictureDrawer(layout));
}
