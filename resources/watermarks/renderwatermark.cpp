// Renders one picture of the client's bundle from scalable drawings that
// installed packages ship:
//
//   renderwatermark <output.png> <side> <layer>...
//
// The picture is a transparent square of <side> pixels. Each layer is
// "<x>,<y>,<side>,<colour>,<drawing.svg>": the drawing scaled to fit a square
// of <side> pixels whose top-left corner is at (x, y), painted over the layers
// before it. A colour other than "-" fills the drawing's shapes with that
// colour (the Material drawings are plain black shapes) and keeps their edges.

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

struct Layer
{
    QRect square;
    QColor colour;
    QString drawing;
};

bool ReadLayer(const QString& text, Layer& layer)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 5) {
        return false;
    }
    bool xRead = false;
    bool yRead = false;
    bool sideRead = false;
    const int x = parts[0].toInt(&xRead);
    const int y = parts[1].toInt(&yRead);
    const int side = parts[2].toInt(&sideRead);
    if (!xRead || !yRead || !sideRead || side <= 0) {
        return false;
    }
    layer.square = QRect(x, y, side, side);
    if (parts[3] != QLatin1String("-")) {
        layer.colour = QColor::fromString(parts[3]);
        if (!layer.colour.isValid()) {
            return false;
        }
    }
    layer.drawing = parts[4];
    return true;
}

// The drawing at the largest size that fits the layer's square, centred in it.
QImage RenderDrawing(const Layer& layer, QRect& placed)
{
    QImageReader reader(layer.drawing);
    if (!reader.canRead()) {
        return {};
    }
    const QSize size = reader.size().scaled(layer.square.size(), Qt::KeepAspectRatio);
    reader.setScaledSize(size);
    QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    if (layer.colour.isValid()) {
        QPainter tint(&image);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(image.rect(), layer.colour);
    }
    placed = QRect(QPoint(), size);
    placed.moveCenter(layer.square.center());
    return image;
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "renderwatermark: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        return Fail(QStringLiteral("usage: renderwatermark <output.png> <side> <x,y,side,colour,drawing.svg>..."));
    }
    bool sideRead = false;
    const int side = arguments[2].toInt(&sideRead);
    if (!sideRead || side <= 0) {
        return Fail(QStringLiteral("bad side '%1'").arg(arguments[2]));
    }

    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype index = 3; index < arguments.size(); ++index) {
        Layer layer;
        if (!ReadLayer(arguments[index], layer)) {
            return Fail(QStringLiteral("bad layer '%1'").arg(arguments[index]));
        }
        QRect placed;
        const QImage drawing = RenderDrawing(layer, placed);
        if (drawing.isNull()) {
            return Fail(QStringLiteral("cannot render %1 (is Qt's SVG image plug-in, libqt6svg6, installed?)")
                            .arg(layer.drawing));
        }
        painter.drawImage(placed, drawing);
    }
    painter.end();

    if (!picture.save(arguments[1], "PNG")) {
        return Fail(QStringLiteral("cannot write %1").arg(arguments[1]));
    }
    return 0;
}
