/*
 * Turns the name and value pairs the parser gives for an element into one string of attributes,
 * and later reads or changes that string. KeptAttributes looks up the rule of each pair with
 * FindAttributeRule, bounds the value by the rule's kind and writes what is left; an empty result
 * means that the attribute is not written. The height allowance and the format values are the
 * caller's and are used up as attributes are written, so what an element gets depends on what came
 * before it. The readers find their values through WrittenAttribute, and the functions that change
 * a list's or paragraph's style match the same form: a space, the name, '=' and a value in double
 * quotes. A change to how KeptAttributes writes must therefore be made in all of them.
 */
#include "library/gui/proof/intakeattributes.h"

#include "library/gui/proof/intakeelements.h"
#include "library/gui/proof/intakemarkup.h"
#include "library/gui/proof/richtextstyle.h"

#include <QLatin1String>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

namespace richtextintake::detail {

namespace {

using richtextstyle::Measure;

// The direction a style of the parser's `attributes` sets, which stands for
// the element's dir; empty when none does.
QString StyleDirectionOf(const xmlChar** attributes)
{
    QString styleDirection;
    // The parser's array holds a name and its value by turns and ends at a null name; the array
    // itself is null for an element without attributes, and a value may be null too.
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        if (std::strcmp(reinterpret_cast<const char*>(at[0]), "style") == 0 && at[1]) {
            styleDirection = richtextstyle::StyleDirection(FromXml(at[1]));
        }
    }
    return styleDirection;
}

// What is kept of the attribute `name` of `rule`, written `value`: empty for
// nothing; `pixels`, the height it sets.
QString KeptAttributeValue(const AttributeRule& rule,
                           const char* name,
                           const QString& value,
                           richtextstyle::HeightAllowance& heights,
                           bool fontSizes,
                           richtextcosts::FormatValues* values,
                           double& pixels)
{
    // Stays empty unless a case below finds something to keep, and an empty value makes the caller
    // drop the attribute.
    QString kept;
    switch (rule.value) {
    case AttributeValue::Style:
        kept = richtextstyle::BoundedStyle(value, heights, values);
        break;
    case AttributeValue::Keyword:
        kept = Consists(value, "", 16) ? value : QString();
        break;
    case AttributeValue::Name:
        kept = Consists(value, "#_- ", 200) ? value : QString();
        break;
    case AttributeValue::Face:
        kept = Consists(value, " ,_-'", 200) ? value : QString();
        break;
    case AttributeValue::FontStep: {
        // Without font sizes the value stays empty, so the size is left out whole rather than set
        // to some default.
        if (!fontSizes) {
            break;
        }
        bool read = false;
        const int step = value.toInt(&read);
        // The sign is looked for in the text because the number alone cannot tell "+2", two steps
        // up, from "2", the second size. A relative step is held within 6 either way and an
        // absolute one within 1 to 7: "+9" becomes "+6", "-9" becomes "-6", and "12" becomes "7".
        const bool relative = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'));
        if (read) {
            kept =
                relative
                    ? QStringLiteral("%1%2").arg(QLatin1String(step < 0 ? "-" : "+")).arg(std::min(std::abs(step), 6))
                    : QString::number(std::clamp(step, 1, 7));
        }
        break;
    }
    case AttributeValue::Reference:
        kept = value;
        break;
    case AttributeValue::Width:
        kept = richtextstyle::BoundedLengthAttribute(value, Measure::Extent);
        break;
    case AttributeValue::Height:
        kept = richtextstyle::BoundedLengthAttribute(value, Measure::Extent, &pixels);
        break;
    case AttributeValue::CellPadding:
        kept = richtextstyle::BoundedLengthAttribute(value, Measure::Spacing, &pixels);
        // The padding stands above and below a cell's content, so it takes its height twice: a
        // padding of 5 pixels asks for 10. The border of a table is doubled below for the same
        // reason.
        pixels *= 2;
        break;
    case AttributeValue::CellSpacing:
        kept = richtextstyle::BoundedLengthAttribute(value, Measure::Spacing, &pixels);
        break;
    case AttributeValue::TableBorder:
        kept = richtextstyle::BoundedLengthAttribute(value, Measure::Border, &pixels);
        pixels *= 2;
        break;
    case AttributeValue::Span:
        // Written with the cell's place in its row.
        break;
    case AttributeValue::Number: {
        bool read = false;
        const int number = value.toInt(&read);
        // Text that is no whole number, or one too large for an int, is not read and drops the
        // attribute; one that is read is only clamped.
        kept = read ? QString::number(std::clamp(number, -1'000'000, 1'000'000)) : QString();
        break;
    }
    case AttributeValue::Flag:
        // What the text gave as value does not matter, not even a missing one: the name is written
        // as its own value, as in nowrap="nowrap".
        kept = QString::fromLatin1(name);
        break;
    }
    return kept;
}

// Whether every value of the attribute `name` of `rule` is a format of its
// own (a colour, a face, a size, a link's target, an anchor's name); a
// picture's name is not.
bool IsFormatValue(const AttributeRule& rule, const char* name)
{
    // Three attributes have a Reference rule: href, src and background. The name is compared so
    // that only a link's target counts among them.
    return rule.value == AttributeValue::Name || rule.value == AttributeValue::Face
           || rule.value == AttributeValue::FontStep
           || (rule.value == AttributeValue::Reference && std::strcmp(name, "href") == 0);
}

}  // namespace

QString KeptAttributes(const QByteArray& element,
                       const xmlChar** attributes,
                       richtextstyle::HeightAllowance& heights,
                       bool fontSizes,
                       richtextcosts::FormatValues* values)
{
    QString written;
    // A style's direction stands for the element's dir, before its own.
    const QString styleDirection = StyleDirectionOf(attributes);
    if (!styleDirection.isEmpty()) {
        written += QLatin1String(" dir=\"");
        written += styleDirection;
        written += QLatin1Char('"');
    }
    // Attributes are written in the order in which the parser gives them, so when the allowance
    // runs short the earlier ones have taken their height first.
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        const char* name = reinterpret_cast<const char*>(at[0]);
        const AttributeRule* rule = FindAttributeRule(name, element);
        // An own dir is passed over once the style has given one, so that dir is written a single
        // time.
        if (!rule || (!styleDirection.isEmpty() && std::strcmp(name, "dir") == 0)) {
            continue;
        }
        const QString value = at[1] ? FromXml(at[1]).trimmed() : QString();
        double pixels = 0;
        const QString kept = KeptAttributeValue(*rule, name, value, heights, fontSizes, values, pixels);
        // Asked only for a value that is left after bounding, so that a dropped attribute does not
        // count as a format; `values` may be null, and then nothing is refused here.
        if (!kept.isEmpty() && IsFormatValue(*rule, name) && values
            && !values->admits(QString::fromLatin1(name), kept)) {
            continue;
        }
        // The order of the two tests matters: an attribute with nothing to write must not take
        // height. One whose height is refused is left out whole, not made smaller.
        if (!kept.isEmpty() && heights.take(pixels)) {
            written += QLatin1Char(' ');
            written += QLatin1String(name);
            written += QLatin1String("=\"");
            // The value is escaped as it is written, since a bare '"' in it would end the value
            // early for WrittenAttribute and for the style patterns below.
            AppendEscaped(written, kept, true);
            written += QLatin1Char('"');
        }
    }
    return written;
}

// Walks from attribute to attribute instead of searching for the name, so that text inside a value
// is not taken for an attribute. In ' size="3"' the space is at 0, the name ends at 5, the value
// begins at 7 and its closing quote is at 8, which gives "3". The value comes back as written,
// with its escapes.
std::optional<QString> WrittenAttribute(const QString& attributes, QLatin1String name)
{
    const auto inName = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('-');
    };
    const qsizetype size = attributes.size();
    qsizetype space = attributes.indexOf(QLatin1Char(' '));
    while (space >= 0) {
        qsizetype nameEnd = space + 1;
        while (nameEnd < size && inName(attributes.at(nameEnd))) {
            ++nameEnd;
        }
        // The length is tested before the two characters after the name are read, as a name may
        // stand at the very end of the text.
        if (nameEnd == space + 1 || nameEnd + 1 >= size || attributes.at(nameEnd) != QLatin1Char('=')
            || attributes.at(nameEnd + 1) != QLatin1Char('"')) {
            space = attributes.indexOf(QLatin1Char(' '), space + 1);
            continue;
        }
        // A value left open ends the reading: no attribute after it has
        // the '"' that would open its value.
        const qsizetype close = attributes.indexOf(QLatin1Char('"'), nameEnd + 2);
        if (close < 0) {
            return std::nullopt;
        }
        if (QStringView(attributes).mid(space + 1, nameEnd - space - 1) == name) {
            return attributes.mid(nameEnd + 2, close - nameEnd - 2);
        }
        // Goes on after the closing quote, so that the spaces within a value, as in a style, are
        // stepped over.
        space = attributes.indexOf(QLatin1Char(' '), close + 1);
    }
    return std::nullopt;
}

namespace {

// The font size of a style's `value` of font-size, or of a word of a font
// shorthand, as the toolkit keeps it.
void ReadFontSize(QStringView value, QHash<QString, QString>& sizes)
{
    static const QRegularExpression Pixels(QStringLiteral("^([0-9]+)px$"));
    static const QRegularExpression Points(QStringLiteral("^([0-9]*\\.?[0-9]+)pt$"));
    const QString word = value.trimmed().toString().toLower();
    // The patterns must match the whole word, so "1.5px" and "2em" give nothing and leave an
    // earlier size in place. Pixels and points have keys of their own: one does not remove the
    // other.
    if (const QRegularExpressionMatch pixels = Pixels.match(word); pixels.hasMatch()) {
        sizes.insert(QStringLiteral("px"), pixels.captured(1));
    } else if (const QRegularExpressionMatch points = Points.match(word); points.hasMatch()) {
        sizes.insert(QStringLiteral("pt"), QString::number(richtextstyle::NumberRead(points.captured(1))));
    }
}

}  // namespace

QHash<QString, QString> FontSizesRead(const QString& attributes)
{
    QHash<QString, QString> sizes;
    if (const std::optional<QString> size = WrittenAttribute(attributes, QLatin1String("size"))) {
        bool read = false;
        int step = size->toInt(&read);
        if (read) {
            // A relative step counts from 3, the middle size, and the result is kept as its
            // distance from 3. "+2" becomes 5 and is kept as 2, just as "5" is; "+6" becomes 9, is
            // held to 7 and is kept as 4.
            if (size->startsWith(QLatin1Char('+')) || size->startsWith(QLatin1Char('-'))) {
                step += 3;
            }
            sizes.insert(QStringLiteral("adj"), QString::number(std::clamp(step, 1, 7) - 3));
        }
    }
    if (const std::optional<QString> style = WrittenAttribute(attributes, QLatin1String("style"))) {
        for (const QStringView declaration : QStringView(*style).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
            if (colon < 0) {
                continue;
            }
            const QStringView property = declaration.left(colon).trimmed();
            const QStringView value = declaration.mid(colon + 1);
            if (property == QLatin1String("font-size")) {
                ReadFontSize(value, sizes);
            } else if (property == QLatin1String("font")) {
                // The size may be followed by '/' and a line height.
                for (const QStringView word : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    // Of "12pt/14pt" only "12pt" is read. Without a '/' the index is -1, for which
                    // left() gives the whole word. Words such as "bold" match no size and change
                    // nothing.
                    ReadFontSize(word.left(word.indexOf(QLatin1Char('/'))), sizes);
                }
            }
        }
    }
    return sizes;
}

QString BlockHeightsDeclared(const QString& attributes)
{
    static const char* const Heights[] = {"margin",      "margin-top",   "margin-bottom",
                                          "margin-left", "margin-right", "line-height"};
    QString declared;
    if (const std::optional<QString> style = WrittenAttribute(attributes, QLatin1String("style"))) {
        for (const QStringView declaration : QStringView(*style).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringView property = declaration.left(declaration.indexOf(QLatin1Char(':'))).trimmed();
            if (std::any_of(std::begin(Heights), std::end(Heights),
                            [&property](const char* each) { return property == QLatin1String(each); })) {
                // Each declaration taken over is ended anew, as the split removed its ';'. From
                // "margin-top:4px;color:red;line-height:120%" comes "margin-top:4px;
                // line-height:120%; ".
                declared += declaration.trimmed().toString() + QLatin1String("; ");
            }
        }
    }
    return declared;
}

QHash<QString, QString> PictureSizesRead(const QString& attributes)
{
    QHash<QString, QString> sizes;
    for (const auto& [name, key] : {std::pair{"width", "w"}, std::pair{"height", "h"}}) {
        if (const std::optional<QString> length = WrittenAttribute(attributes, QLatin1String(name))) {
            // The toolkit keeps a percentage as a length of its own.
            sizes.insert(QLatin1String(key), length->endsWith(QLatin1Char('%'))
                                                 ? QStringLiteral("-2")
                                                 : QString::number(richtextstyle::NumberRead(*length)));
        }
    }
    return sizes;
}

// `at` must point to a name, not to the null that ends the array. When the name matches but the
// value is no number, `number` is still overwritten, with 0, so it may be used only when the
// result is true.
bool NumberAttribute(const xmlChar** at, const char* name, int& number)
{
    if (!at[1] || std::strcmp(reinterpret_cast<const char*>(at[0]), name) != 0) {
        return false;
    }
    bool read = false;
    number = FromXml(at[1]).trimmed().toInt(&read);
    return read;
}

QString WithoutMarkers(QString attributes)
{
    static const QRegularExpression Type(QStringLiteral(" type=\"[^\"]*\""));
    static const QRegularExpression Style(QStringLiteral(" style=\"([^\"]*)\""));
    // The type goes before the style is matched: removing it afterwards would shift the text and
    // leave the match's positions pointing to the wrong place.
    attributes.remove(Type);
    const QString none = QStringLiteral("list-style-type:none;");
    const QRegularExpressionMatch style = Style.match(attributes);
    if (style.hasMatch()) {
        // Put at the end of the style because the last declaration of a property wins, so it
        // overrules a list-style-type set before it: "color:red;" becomes "color:red;
        // list-style-type:none;".
        attributes.insert(style.capturedEnd(1), QLatin1Char(' ') + none);
    } else {
        attributes += QStringLiteral(" style=\"%1\"").arg(none);
    }
    return attributes;
}

QString WithoutParagraphMargins(QString attributes)
{
    static const QRegularExpression Style(QStringLiteral(" style=\"([^\"]*)\""));
    const QString none = QStringLiteral("margin-top:0px; margin-bottom:0px;");
    const QRegularExpressionMatch style = Style.match(attributes);
    if (style.hasMatch()) {
        // Put at the start, the other way round from WithoutMarkers, so that margins the style
        // sets itself come later and win: with "margin-top:6px;" the top margin stays 6 pixels and
        // only the bottom one is taken away.
        attributes.insert(style.capturedStart(1), none + QLatin1Char(' '));
    } else {
        attributes += QStringLiteral(" style=\"%1\"").arg(none);
    }
    return attributes;
}

bool ReopensUnchanged(const QByteArray& tag, const QString& attributes)
{
    static const char* const Tags[] = {"div", "center", "dd", "dt"};
    static const char* const Properties[] = {
        "color",       "background-color", "font-family", "font-size",   "font-style",
        "font-weight", "text-decoration",  "text-align",  "margin-left", "margin-right",
    };
    if (std::none_of(std::begin(Tags), std::end(Tags), [&tag](const char* each) { return tag == each; })) {
        return false;
    }
    static const QRegularExpression Style(QStringLiteral(" style=\"([^\"]*)\""));
    const QRegularExpressionMatch style = Style.match(attributes);
    const QStringList declarations =
        style.hasMatch() ? style.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts) : QStringList();
    // One declaration outside the list is enough to refuse: "color:red; margin-top:4px" gives
    // false, as would the shorthand "margin", which sets the top margin too. Without a style there
    // are no declarations, and all_of over none is true.
    return std::all_of(declarations.begin(), declarations.end(), [](const QString& declaration) {
        const QString name = declaration.left(declaration.indexOf(QLatin1Char(':'))).trimmed();
        return std::any_of(std::begin(Properties), std::end(Properties),
                           [&name](const char* each) { return name == QLatin1String(each); });
    });
}

}  // namespace richtextintake::detail
