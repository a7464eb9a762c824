#pragma once

// A temporary picture folder, the "pictures" search path while it lives, and
// a folder beside it that is outside every picture folder, each watched for
// the files opened in it: the ground on which the bodies of
// product/testserver/fixtures/inertbodies.textproto reach for files.
//
// pictures/inside.png is red, 3 x 3; pictures/linked.png links to
// outside/linked.png. The outside folder holds a blue picture under every
// name that a hostile body gives (climbed.png, table.png, styled.png,
// linked.png), so that a picture from it, shown or painted as a background,
// would show blue.

#include "tests/support/fileopenwatch.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace testsupport {

class PictureFolders
{
public:
    static constexpr QRgb Inside = 0xffff0000;
    static constexpr QRgb Outside = 0xff0000ff;

    PictureFolders()
        : m_searchPaths(QDir::searchPaths(QStringLiteral("pictures")))
    {
        EXPECT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("pictures"));
        QDir(m_root.path()).mkpath(QStringLiteral("outside"));
        m_pictures = QDir(m_root.filePath(QStringLiteral("pictures"))).canonicalPath();
        m_outside = QDir(m_root.filePath(QStringLiteral("outside"))).canonicalPath();
        makePicture(m_pictures, QStringLiteral("inside.png"), 3, Inside);
        for (const char* name : {"climbed.png", "table.png", "styled.png", "linked.png"}) {
            makePicture(m_outside, QString::fromLatin1(name), 4, Outside);
        }
        EXPECT_TRUE(QFile::link(m_outside + QStringLiteral("/linked.png"), m_pictures + QStringLiteral("/linked.png")));
        QDir::setSearchPaths(QStringLiteral("pictures"), {m_pictures});
        m_picturesWatch = std::make_unique<FileOpenWatch>(m_pictures);
        m_outsideWatch = std::make_unique<FileOpenWatch>(m_outside);
    }
    ~PictureFolders() { QDir::setSearchPaths(QStringLiteral("pictures"), m_searchPaths); }
    PictureFolders(const PictureFolders&) = delete;
    PictureFolders& operator=(const PictureFolders&) = delete;

    const QString& pictures() const { return m_pictures; }
    const QString& outside() const { return m_outside; }

    // A picture of one colour, `size` x `size`, written as PNG.
    static QString makePicture(const QString& folder, const QString& name, int size, QRgb color)
    {
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = folder + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
        return path;
    }

    // The entries of the picture folder and of the outside folder opened so
    // far.
    const std::set<std::string>& openedInside() { return m_picturesWatch->opened(); }
    const std::set<std::string>& openedOutside() { return m_outsideWatch->opened(); }
    // Forgets the files opened so far (those a test wrote itself).
    void forgetOpened()
    {
        m_picturesWatch->forget();
        m_outsideWatch->forget();
    }

    // The toolkit's mark for a picture that was not loaded.
    static QImage BrokenMark()
    {
        return QPixmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png")).toImage();
    }
    // What `document` shows for the picture `name`.
    static QImage Shown(const QTextDocument& document, const QString& name)
    {
        const QVariant value = document.resource(QTextDocument::ImageResource, QUrl(name));
        return value.value<QPixmap>().toImage();
    }
    static bool IsInsidePicture(const QImage& image)
    {
        return image.size() == QSize(3, 3) && image.pixel(1, 1) == Inside;
    }
    // The pixels of `widget`, as painted now, in the colour of the pictures
    // outside.
    static int OutsidePixels(QWidget& widget)
    {
        const QImage canvas = widget.grab().toImage();
        int count = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                count += canvas.pixel(x, y) == Outside ? 1 : 0;
            }
        }
        return count;
    }

private:
    QTemporaryDir m_root;
    const QStringList m_searchPaths;
    QString m_pictures;
    QString m_outside;
    std::unique_ptr<FileOpenWatch> m_picturesWatch;
    std::unique_ptr<FileOpenWatch> m_outsideWatch;
};

// The picture names of the hostile body that may show nothing but the
// broken-picture mark.
inline const QStringList& HostilePictureNames()
{
    static const QStringList names = {
        QStringLiteral("pictures:../outside/climbed.png"),
        QStringLiteral("pictures:linked.png"),
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("file:///dev/zero"),
        QStringLiteral("/dev/zero"),
        QStringLiteral("http://127.0.0.1:1/x.png"),
        QStringLiteral("pictures:../outside/table.png"),
        QStringLiteral("pictures:../outside/styled.png"),
    };
    return names;
}

}  // namespace testsupport
