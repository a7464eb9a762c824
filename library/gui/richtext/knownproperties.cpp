/*
 * Decides whether a text format holds only properties and values that a caller's table lists.
 * KnownFormat walks the properties set on the format and looks each up by kind and number; the
 * functions in knownvalues are the value tests that table rows point to. They read through the
 * typed getters of QTextFormat, which return a default for a value of another type, so each test
 * suits only properties of the type it reads.
 */
#include "library/gui/richtext/knownproperties.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QMap>
#include <QTextCharFormat>
#include <QTextFrameFormat>
#include <QTextLength>
#include <QTextListFormat>
#include <QVariant>

// A format with no properties set passes, as there is nothing to refuse. One unlisted property or
// refused value is enough to fail.
bool KnownFormat(const KnownProperty* known, std::size_t count, FormatKind kind, const QTextFormat& format)
{
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        bool written = false;
        for (const KnownProperty* each = known; each != known + count; ++each) {
            // The first row that matches kind and number decides, so a second row for the same
            // pair would have no effect.
            if (each->kind == kind && each->property == it.key()) {
                written = !each->written || each->written(format, it.key());
                break;
            }
        }
        if (!written) {
            return false;
        }
    }
    return true;
}

namespace knownvalues {

bool SolidOpaque(const QTextFormat& format, int property)
{
    const QBrush brush = format.brushProperty(property);
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
}

bool PlainUnderline(const QTextFormat& format, int property)
{
    const int style = format.intProperty(property);
    return style == QTextCharFormat::NoUnderline || style == QTextCharFormat::SingleUnderline;
}

bool NamedListStyle(const QTextFormat& format, int property)
{
    const int style = format.intProperty(property);
    // The named styles are negative, from ListUpperRoman (-8) to ListDisc (-1), and
    // ListStyleUndefined is 0. ListDecimal (-4) passes; positive numbers fail.
    return style >= QTextListFormat::ListUpperRoman && style <= QTextListFormat::ListStyleUndefined;
}

bool SideAlignment(const QTextFormat& format, int property)
{
    const int alignment = format.intProperty(property);
    // The whole value is compared, not single flags: AlignJustify fails, and so does AlignLeft
    // combined with a vertical flag such as AlignTop.
    return alignment == Qt::AlignLeft || alignment == Qt::AlignHCenter || alignment == Qt::AlignRight;
}

bool Variable(const QTextFormat& format, int property)
{
    return format.lengthProperty(property).type() == QTextLength::VariableLength;
}

bool AllVariable(const QTextFormat& format, int property)
{
    // An empty list of lengths passes.
    const QList<QTextLength> lengths = format.lengthVectorProperty(property);
    for (const QTextLength& length : lengths) {
        if (length.type() != QTextLength::VariableLength) {
            return false;
        }
    }
    return true;
}

bool GreyBorderBrush(const QTextFormat& format, int property)
{
    const QBrush brush = format.brushProperty(property);
    // Comparing colours includes alpha, so a half-transparent grey of 128 fails.
    return brush.style() == Qt::SolidPattern && brush.color() == QColor(128, 128, 128);
}

bool OutsetBorderStyle(const QTextFormat& format, int property)
{
    return format.intProperty(property) == QTextFrameFormat::BorderStyle_Outset;
}

bool Zero(const QTextFormat& format, int property)
{
    // For int properties only: intProperty() also returns 0 for a value of another type.
    return format.intProperty(property) == 0;
}

bool NotTrue(const QTextFormat& format, int property)
{
    return !format.boolProperty(property);
}

bool LeftToRight(const QTextFormat& format, int property)
{
    // LayoutDirectionAuto is a value of its own and fails like RightToLeft.
    return format.intProperty(property) == Qt::LeftToRight;
}

}  // namespace knownvalues
