/*
 * Sizes and paints the pictures of a text document from the name each image format carries. Layout
 * calls intrinsicSize for the room a picture takes, and painting calls drawObject with the
 * rectangle to fill. Both look the name up through NamedPicture and hold nothing between calls, so
 * what is drawn is whatever the document gives for that name at that moment. A name that gives no
 * picture draws nothing.
 */
#include "library/gui/proof/picturedrawer.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QImage>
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

// The picture that an image of `document` names, as the document loads it:
// a pixmap, or an image where the document is not on the user's thread
// (nothing there may make a pixmap); invalid for nothing.
QVariant NamedPicture(QTextDocument* document, const QTextImageFormat& format)
{
    if (!document) {
        return QVariant();
    }
    // A resource path needs a scheme to be looked up as a URL: ":/a.png" is asked for as
    // "qrc:/a.png".
    QString name = format.name();
    if (name.startsWith(QLatin1String(":/"))) {
        name.prepend(QLatin1String("qrc"));
    }
    const QVariant data = document->resource(QTextDocument::ImageResource, QUrl(name));
    if (data.userType() == QMetaType::QPixmap || data.userType() == QMetaType::QImage) {
        return data;
    }
    // Encoded bytes are decoded at each call, since the result is not stored back; bytes that do
    // not decode count as no picture.
    if (data.userType() == QMetaType::QByteArray) {
        const QImage image = QImage::fromData(data.toByteArray());
        return image.isNull() ? QVariant() : QVariant::fromValue(image);
    }
    return QVariant();
}

// Sizes are in device independent pixels: an image of 200 by 100 at a pixel ratio of 2 measures
// 100 by 50.
QSizeF PictureSize(const QVariant& picture)
{
    if (picture.userType() == QMetaType::QPixmap) {
        return qvariant_cast<QPixmap>(picture).deviceIndependentSize();
    }
    if (picture.userType() == QMetaType::QImage) {
        return qvariant_cast<QImage>(picture).deviceIndependentSize();
    }
    return QSizeF();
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
    // The picture is loaded only when a side is missing. One given side scales the other: a 400 by
    // 200 picture with only height 50 gets width 50 * 400 / 200 = 100. The tests for a side above
    // 0 keep an unresolved picture out of the division.
    if (!hasWidth || !hasHeight) {
        const QSizeF picture = PictureSize(NamedPicture(document, image));
        if (!hasWidth) {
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
    // At 120 dots per inch a width of 100 becomes 125; without a device the size stays as it is.
    return device ? size * (device->logicalDpiY() / UsualDotsPerInch) : size;
}

void PictureDrawer::drawObject(QPainter* painter,
                               const QRectF& rect,
                               QTextDocument* document,
                               int,
                               const QTextFormat& format)
{
    const QVariant picture = NamedPicture(document, format.toImageFormat());
    if (picture.userType() == QMetaType::QPixmap) {
        const QPixmap pixmap = qvariant_cast<QPixmap>(picture);
        painter->drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
    } else if (picture.userType() == QMetaType::QImage) {
        const QImage image = qvariant_cast<QImage>(picture);
        painter->drawImage(rect, image, QRectF(image.rect()));
    }
}
