#pragma once

#include <QObject>
#include <QSizeF>
#include <QTextObjectInterface>

class QPainter;
class QRectF;
class QTextDocument;
class QTextFormat;

// Lays out and draws the pictures of a text document as the toolkit's own
// handler does, with one difference: a picture is always the one that its
// name gives, loaded as the document loads it (TextResources for the
// client's documents). The toolkit asks the disk first for a variant
// "name@2x" of every name, whatever the name and wherever it points, on a
// screen of more than one device pixel per point. TextResources::drawPicturesOf
// hands a document's pictures to it.
class PictureDrawer : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit PictureDrawer(QObject* parent);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter,
                    const QRectF& rect,
                    QTextDocument* document,
                    int position,
                    const QTextFormat& format) override;
};
