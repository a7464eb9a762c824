#include "library/gui/proof/intakepictures.h"

#include "library/gui/proof/richtextstyle.h"

#include <QLatin1String>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <optional>

namespace richtextintake::detail {

QString PictureAttributes(QString kept,
                          const xmlChar** attributes,
                          richtextstyle::HeightAllowance& heights,
                          PictureSizes& sizes)
{
    constexpr double MarkPixels = 16;
    static const QRegularExpression Width(QStringLiteral(" width=\"([0-9.]+)(%?)\""));
    static const QRegularExpression Height(QStringLiteral(" height=\"([0-9.]+)(%?)\""));
    const QRegularExpressionMatch width = Width.match(kept);
    const QRegularExpressionMatch height = Height.match(kept);
    // A picture wider than the page makes the line after it as tall as
    // itself: its height counts twice.
    if (width.hasMatch() && height.hasMatch()) {
        if (!height.captured(2).isEmpty() || heights.take(richtextstyle::NumberRead(height.captured(1)))) {
            return kept;
        }
        kept.remove(Width);
        kept.remove(Height);
        return kept + QStringLiteral(" width=\"%1\" height=\"%1\"").arg(MarkPixels);
    }
    // Given one dimension alone, the toolkit takes the other from the
    // picture: from a picture of the folders in proportion, and from the
    // mark of a picture not found a length without bound. The other is
    // given: in proportion, within the bound of a length, for a picture of
    // the folders, and as long for any other, as the mark is square.
    const QRegularExpressionMatch& given = width.hasMatch() ? width : height;
    const std::optional<QSize> size = sizes.of(PictureSource(attributes));
    const QSize found = size.value_or(QSize());
    QString other;
    bool fits = true;
    if (given.hasMatch() && given.captured(2).isEmpty()) {
        const double length = richtextstyle::NumberRead(given.captured(1));
        double otherLength = length;
        if (found.isValid()) {
            const double ratio = width.hasMatch() ? static_cast<double>(found.height()) / found.width()
                                                  : static_cast<double>(found.width()) / found.height();
            otherLength = std::min(std::round(length * ratio), richtextstyle::MaximumExtent);
            other = QString::number(otherLength);
        } else {
            other = given.captured(1);
        }
        fits = width.hasMatch() ? heights.take(2 * otherLength) : heights.take(length);
        // A length of 0 is shown at the size of a mark.
        fits = fits && length > 0;
    } else {
        if (given.hasMatch()) {
            kept.remove(given.regularExpression());
        }
        // Without a size in pixels, a picture of the folders is shown at its
        // own, which counts twice as it has a width; one that was not looked
        // up is shown at the size of a mark.
        fits = found.isValid() ? heights.take(2.0 * found.height()) : heights.take(MarkPixels) && size.has_value();
    }
    if (!fits) {
        // The page is as tall as it may be: a mark's size.
        kept.remove(Width);
        kept.remove(Height);
        return kept + QStringLiteral(" width=\"%1\" height=\"%1\"").arg(MarkPixels);
    }
    if (!other.isEmpty()) {
        kept += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(width.hasMatch() ? "height" : "width"), other);
    }
    return kept;
}

}  // namespace richtextintake::detail
