/*
 * Reads from an element's attributes the figures that tell how large its content may lay out: a
 * width it sets, the picture it names and that picture's size, and the height its font adds to a
 * line. GivenWidth searches the attributes as text, while PictureSource and LinePixels walk the
 * XML parser's array of names and values. Where several values compete, GivenWidth keeps the
 * smallest and LinePixels the largest. PictureSizes alone keeps state, remembering each source's
 * answer and counting lookups.
 */
#include "library/gui/proof/picturesizes.h"

#include "library/gui/proof/intakebounds.h"
#include "library/gui/proof/intakeelements.h"
#include "library/gui/proof/richtextstyle.h"
#include "library/gui/proof/textresources.h"

#include <QLatin1String>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QSize>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace richtextintake::detail {

// Infinity means that no width in pixels was found. A bare number counts in the attribute but
// needs "px" in a style, so width="300" with style="width:120px" gives 120, while "width:50%" is
// passed over. A width of 0 is raised to 1.
double GivenWidth(const QString& attributes)
{
    if (!attributes.contains(QLatin1String("width"))) {
        return std::numeric_limits<double>::infinity();
    }
    static const QRegularExpression Width(QStringLiteral("(?: width=\"|[ \"]width:)([0-9.]+)(px)?[\";]"));
    double width = std::numeric_limits<double>::infinity();
    for (auto match = Width.globalMatch(attributes); match.hasNext();) {
        const QRegularExpressionMatch given = match.next();
        const bool attribute = given.captured(0).startsWith(QLatin1String(" width=\""));
        if (attribute || !given.captured(2).isEmpty()) {
            width = std::min(width, std::max(1.0, richtextstyle::NumberRead(given.captured(1))));
        }
    }
    return width;
}

std::optional<QSize> PictureSizes::of(const QString& source)
{
    const auto known = m_sizes.constFind(source);
    if (known != m_sizes.constEnd()) {
        return *known;
    }
    // An invalid size answers for a source of another scheme; an empty optional marks a picture
    // first asked for once the lookups are used up.
    std::optional<QSize> size = QSize();
    if (QUrl(source).scheme() == QLatin1String("pictures")) {
        size = std::nullopt;
        if (m_lookups < MaximumPictureLookups) {
            ++m_lookups;
            size = TextResources::pictureSize(QUrl(source));
        }
    }
    // That answer is remembered too, so a repeated source spends no further lookup.
    m_sizes.insert(source, size);
    return size;
}

QString PictureSource(const xmlChar** attributes)
{
    // Names and values alternate up to a null name, and a value may itself be null.
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        if (std::strcmp(reinterpret_cast<const char*>(at[0]), "src") == 0) {
            return at[1] ? FromXml(at[1]) : QString();
        }
    }
    return QString();
}

double LinePixels(const xmlChar** attributes)
{
    constexpr double StepPixels[] = {10, 13, 16, 18, 24, 32, 48};
    constexpr double NormalPixels = 16;
    double pixels = 0;
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        const char* name = reinterpret_cast<const char*>(at[0]);
        // Only a font's size and a style give a line its height.
        const bool fontSize = std::strcmp(name, "size") == 0;
        if (!fontSize && std::strcmp(name, "style") != 0) {
            continue;
        }
        const QString value = at[1] ? FromXml(at[1]).trimmed() : QString();
        if (fontSize) {
            bool read = false;
            const int step = value.toInt(&read);
            const bool relative = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'));
            if (read) {
                // A signed size counts from 3: "+2" gives step 5, 24 pixels, so 8 above normal
                // before the line height factor. "-5" gives -2, raised to step 1.
                const int size = std::clamp(relative ? 3 + step : step, 1, 7);
                pixels = std::max(pixels, StepPixels[size - 1]);
            }
        } else if (value.contains(QLatin1String("font"), Qt::CaseInsensitive)
                   || value.contains(QLatin1String("line-height"), Qt::CaseInsensitive)) {
            pixels = std::max(pixels, richtextstyle::MaximumFontPixels);
        }
    }
    // Text at or below the normal 16 pixels adds nothing.
    return std::max(0.0, (pixels - NormalPixels) * richtextstyle::MaximumLineHeightFactor);
}

}  // namespace richtextintake::detail
