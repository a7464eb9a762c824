/*
 * Caches icons by path and puts off reading their files until an icon is first used. ResourceIcon
 * stores a QIcon around a deferred engine; the engine's first question runs the stored function,
 * and later ones go to the icon it built. Copies of a QIcon share their engine, so one decoding
 * serves all who asked for that path.
 */
#include "library/gui/framework/resourceicon.h"

#include <QCoreApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPixmap>
#include <QSize>

#include <optional>
#include <utility>

namespace {

// Hands every question to the icon that it makes at the first one.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make)
        : m_make(std::move(make))
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Even this question builds the icon, so asking it early gives up the delay.
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // A clone made before the first use carries the function and builds an icon of its own; a
    // later one copies the built icon.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon& icon()
    {
        if (!m_icon) {
            // Emptying m_make releases what the function captured; m_icon being set keeps it from
            // being called again.
            m_icon = std::exchange(m_make, nullptr)();
        }
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    std::optional<QIcon> m_icon;
};

QIcon ReadIcon(const QString& path)
{
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        return QIcon(path);
    }
    // Left to detect the format, the reader would first load every image
    // plugin of the system and ask each whether it reads PNG.
    QImageReader reader(path, QByteArrayLiteral("png"));
    // Without this, the reader could still turn to detection despite the format given.
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image)) {
        return QIcon(path);  // what a file that cannot be read always gave
    }
    return QIcon(QPixmap::fromImage(std::move(image)));
}

QHash<QString, QIcon>& Icons()
{
    static QHash<QString, QIcon> icons;
    return icons;
}

void ForgetIcons()
{
    Icons().clear();
}

}  // namespace

QIcon ResourceIcon(const QString& path)
{
    QHash<QString, QIcon>& icons = Icons();
    auto icon = icons.constFind(path);
    if (icon == icons.cend()) {
        // Asked before the insertion, so the routine is registered once per filling of the cache,
        // and again if the cache is refilled after being cleared.
        if (icons.isEmpty()) {
            // Pixmaps must not outlive the application.
            qAddPostRoutine(ForgetIcons);
        }
        icon = icons.insert(path, DeferredIcon([path] { return ReadIcon(path); }));
    }
    return *icon;
}

QIcon ResourceIcon(const char* path)
{
    return ResourceIcon(QString::fromLatin1(path));
}

QIcon DeferredIcon(std::function<QIcon()> make)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new DeferredIconEngine(std::move(make)));
}
