/*
 * Sizes and paints the pictures in a text document when its layout asks. Sizing takes width and
 * height from the image format and fills in what is missing from the picture itself; painting
 * stretches the picture into the rectangle it is given. Both look the picture up anew through the
 * document's resources, so no state is kept between calls.
 */
#include "library/gui/richtext/picturedrawer.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QMetaType>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>
#include <QVariant>

namespace {

// The picture that an image of `document` names, as the document loads it;
// a null picture for nothing.
QPixmap NamedPicture(QTextDocument* document, const QTextImageFormat& format)
{
    if (!document) {
        return QPixmap();
    }
    QString name = format.name();
    if (name.startsWith(QLatin1String(":/"))) {
        // Gives a resource path the scheme a URL needs: ":/a.png" becomes "qrc:/a.png".
        name.prepend(QLatin1String("qrc"));
    }
    const QVariant data = document->resource(QTextDocument::ImageResource, QUrl(name));
    QPixmap picture;
    // A resource may come decoded or as the bytes of an image file; any other type, or bytes that
    // don't decode, leaves the picture null.
    if (data.userType() == QMetaType::QPixmap || data.userType() == QMetaType::QImage) {
        picture = qvariant_cast<QPixmap>(data);
    } else if (data.userType() == QMetaType::QByteArray) {
        picture.loadFromData(data.toByteArray());
    }
    return picture;
}

}  // namespace

PictureDrawer::PictureDrawer(QObject* parent)
    : QObject(parent)
{}

QSizeF PictureDrawer::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    const QTextImageFormat image = format.toImageFormat();
    const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
    QSizeF size(qRound(image.width()), qRound(image.height()));
    if (!hasWidth || !hasHeight) {
        const QSizeF picture = NamedPicture(document, image).deviceIndependentSize();
        if (!hasWidth) {
            // A missing width keeps the picture's proportions: height 50 for a 200 by 100 picture
            // gives 100. The height check avoids dividing by zero for a null picture.
            size.setWidth(hasHeight && picture.height() > 0 ? qRound(size.height() * picture.width() / picture.height())
                                                            : picture.width());
        }
        if (!hasHeight) {
            size.setHeight(hasWidth && picture.width() > 0 ? qRound(size.width() * picture.height() / picture.width())
                                                           : picture.height());
        }
    }
    // Sized for the device the document is laid out for, as the toolkit
    // does: its dots per inch against the screen's usual 96.
    constexpr qreal UsualDotsPerInch = 96;
    const QPaintDevice* device = document ? document->documentLayout()->paintDevice() : nullptr;
    // The vertical resolution scales both sides, which keeps the proportions: at 192 dots per
    // inch, 100 by 50 becomes 200 by 100.
    return device ? size * (device->logicalDpiY() / UsualDotsPerInch) : size;
}

void PictureDrawer::drawObject(QPainter* painter,
                               const QRectF& rect,
                               QTextDocument* document,
                               int,
                               const QTextFormat& format)
{
    const QPixmap picture = NamedPicture(document, format.toImageFormat());
    if (!picture.isNull()) {
        // The source rectangle is the whole picture in its own pixels.
        painter->drawPixmap(rect, picture, QRectF(picture.rect()));
    }
}
