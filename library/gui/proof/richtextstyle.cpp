#include "library/gui/proof/richtextstyle.h"

#include "library/gui/proof/richtextcosts.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace richtextstyle {

namespace {

// The properties a body may set. A keyword property holds no length the
// toolkit reads; any length in it is bounded as spacing all the same.
struct StyleProperty
{
    const char* name;
    Measure measure;
    // Whether its lengths add to the height of the page.
    bool vertical;
    // Whether its value may name a picture (which TextResources loads).
    bool picture;
};

constexpr StyleProperty StyleProperties[] = {
    {"margin", Measure::Spacing, true, false},
    {"margin-top", Measure::Spacing, true, false},
    {"margin-bottom", Measure::Spacing, true, false},
    {"margin-left", Measure::Spacing, false, false},
    {"margin-right", Measure::Spacing, false, false},
    {"padding", Measure::Spacing, true, false},
    {"padding-top", Measure::Spacing, true, false},
    {"padding-bottom", Measure::Spacing, true, false},
    {"padding-left", Measure::Spacing, false, false},
    {"padding-right", Measure::Spacing, false, false},
    {"letter-spacing", Measure::Spacing, false, false},
    {"word-spacing", Measure::Spacing, false, false},
    {"text-indent", Measure::Indent, false, false},
    {"-qt-block-indent", Measure::BlockIndentSteps, false, false},
    {"-qt-list-indent", Measure::ListIndentSteps, false, false},
    {"width", Measure::Extent, false, false},
    {"height", Measure::Extent, true, false},
    {"border", Measure::Border, true, false},
    {"border-width", Measure::Border, true, false},
    {"border-top", Measure::Border, true, false},
    {"border-bottom", Measure::Border, true, false},
    {"border-left", Measure::Border, false, false},
    {"border-right", Measure::Border, false, false},
    {"border-top-width", Measure::Border, true, false},
    {"border-bottom-width", Measure::Border, true, false},
    {"border-left-width", Measure::Border, false, false},
    {"border-right-width", Measure::Border, false, false},
    {"font-size", Measure::FontSize, true, false},
    {"font", Measure::FontShorthand, true, false},
    {"font-weight", Measure::FontShorthand, false, false},
    {"line-height", Measure::LineHeight, true, false},
    {"border-style", Measure::Spacing, false, false},
    {"border-color", Measure::Spacing, false, false},
    {"border-collapse", Measure::Spacing, false, false},
    {"border-top-style", Measure::Spacing, false, false},
    {"border-bottom-style", Measure::Spacing, false, false},
    {"border-left-style", Measure::Spacing, false, false},
    {"border-right-style", Measure::Spacing, false, false},
    {"border-top-color", Measure::Spacing, false, false},
    {"border-bottom-color", Measure::Spacing, false, false},
    {"border-left-color", Measure::Spacing, false, false},
    {"border-right-color", Measure::Spacing, false, false},
    {"font-family", Measure::Spacing, false, false},
    {"font-style", Measure::Spacing, false, false},
    {"font-variant", Measure::Spacing, false, false},
    {"font-kerning", Measure::Spacing, false, false},
    {"text-decoration", Measure::Spacing, false, false},
    {"text-transform", Measure::Spacing, false, false},
    {"text-align", Measure::Spacing, false, false},
    {"vertical-align", Measure::Spacing, false, false},
    {"color", Measure::Spacing, false, false},
    {"background-color", Measure::Spacing, false, false},
    {"background", Measure::Spacing, false, true},
    {"background-image", Measure::Spacing, false, true},
    {"white-space", Measure::Spacing, false, false},
    {"float", Measure::Spacing, false, false},
    {"page-break-before", Measure::Spacing, false, false},
    {"page-break-after", Measure::Spacing, false, false},
    {"list-style", Measure::Spacing, false, false},
    {"list-style-type", Measure::Spacing, false, false},
    {"-qt-paragraph-type", Measure::Spacing, false, false},
    {"-qt-table-type", Measure::Spacing, false, false},
    {"-qt-user-state", Measure::Spacing, false, false},
    {"-qt-line-height-type", Measure::Spacing, false, false},
    {"-qt-list-number-prefix", Measure::Spacing, false, false},
    {"-qt-list-number-suffix", Measure::Spacing, false, false},
};

const StyleProperty* FindStyleProperty(const QString& name)
{
    // Read once per declaration: the names are searched sorted.
    static const std::vector<const StyleProperty*> Sorted = [] {
        std::vector<const StyleProperty*> sorted;
        for (const StyleProperty& property : StyleProperties) {
            sorted.push_back(&property);
        }
        std::stable_sort(sorted.begin(), sorted.end(), [](const StyleProperty* one, const StyleProperty* other) {
            return QLatin1String(one->name) < QLatin1String(other->name);
        });
        return sorted;
    }();
    const auto found =
        std::lower_bound(Sorted.begin(), Sorted.end(), name, [](const StyleProperty* property, const QString& key) {
            return QStringView(key).compare(QLatin1String(property->name)) > 0;
        });
    return found != Sorted.end() && name == QLatin1String((*found)->name) ? *found : nullptr;
}

// Pixels per unit (of ASCII letters); 0 for a unit the toolkit does not read.
double PixelsPerUnit(QStringView unit)
{
    struct Unit
    {
        const char* name;
        double pixels;
    };
    static constexpr Unit Units[] = {{"px", 1},    {"pt", 4.0 / 3}, {"pc", 16},  {"in", 96}, {"cm", 37.8}, {"mm", 3.78},
                                     {"q", 0.945}, {"em", 16},      {"rem", 16}, {"ex", 8},  {"ch", 8}};
    for (const Unit& known : Units) {
        if (unit.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0) {
            return known.pixels;
        }
    }
    return 0;
}

double BoundPixels(Measure measure)
{
    switch (measure) {
    case Measure::Spacing:
        return MaximumSpacing;
    case Measure::Extent:
        return MaximumExtent;
    case Measure::Border:
        return MaximumBorder;
    case Measure::FontSize:
    case Measure::FontShorthand:
    case Measure::LineHeight:
        return MaximumFontPixels;
    case Measure::Indent:
        return MaximumIndent;
    case Measure::BlockIndentSteps:
    case Measure::ListIndentSteps:
        break;
    }
    return MaximumSpacing;
}

struct Clamped
{
    double value;
    double pixels;
};

// A number of the measure with its unit ("" or "%" included), clamped.
std::optional<Clamped> ClampNumber(double value, QStringView unit, Measure measure)
{
    constexpr double NormalFontPixels = 16;
    if (unit.isEmpty()) {
        switch (measure) {
        case Measure::BlockIndentSteps:
            return Clamped{std::clamp(std::floor(value), 0.0, double(MaximumBlockIndentSteps)), 0};
        case Measure::ListIndentSteps:
            return Clamped{std::clamp(std::floor(value), 0.0, double(MaximumListIndentSteps)), 0};
        case Measure::LineHeight: {
            const double factor = std::clamp(value, 0.0, MaximumLineHeightFactor);
            return Clamped{factor, factor * NormalFontPixels};
        }
        case Measure::FontShorthand:
            return Clamped{std::clamp(value, 1.0, 1000.0), 0};
        default: {
            const double bound = BoundPixels(measure);
            const double pixels = std::clamp(value, -bound, bound);
            return Clamped{pixels, std::fabs(pixels)};
        }
        }
    }
    if (unit == QLatin1String("%")) {
        double bound = 100;
        if (measure == Measure::LineHeight) {
            bound = MaximumLineHeightFactor * 100;
        } else if (measure == Measure::FontSize || measure == Measure::FontShorthand) {
            bound = MaximumFontPixels / NormalFontPixels * 100;
        }
        const double percent = std::clamp(value, -bound, bound);
        const bool ofFont =
            measure == Measure::LineHeight || measure == Measure::FontSize || measure == Measure::FontShorthand;
        return Clamped{percent, ofFont ? std::fabs(percent) / 100 * NormalFontPixels : 0};
    }
    const double perUnit = PixelsPerUnit(unit);
    if (perUnit <= 0 || measure == Measure::BlockIndentSteps || measure == Measure::ListIndentSteps) {
        return std::nullopt;
    }
    const double bound = BoundPixels(measure) / perUnit;
    const double clamped = std::clamp(value, -bound, bound);
    return Clamped{clamped, std::fabs(clamped) * perUnit};
}

QString NumberText(double value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whether a declaration's value is one the style may carry at all: nothing
// that ends a declaration or a rule, escapes, comments, or loads a resource
// where none is meant.
bool PlainValue(const QString& value, bool picture)
{
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('{')
            || c == QLatin1Char('}') || c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char('@')) {
            return false;
        }
    }
    const QString lower = value.toLower();
    if (lower.contains(QLatin1String("/*")) || lower.contains(QLatin1String("expression"))) {
        return false;
    }
    return picture || !lower.contains(QLatin1String("url("));
}

// Where `text` splits at `separator` outside quotes and parentheses: the
// parts, as views of `text`.
std::vector<QStringView> SplitOutside(QStringView text, QChar separator)
{
    std::vector<QStringView> parts;
    qsizetype partStart = 0;
    QChar quote;
    int depth = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            }
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = std::max(0, depth - 1);
        } else if (c == separator && depth == 0) {
            parts.push_back(text.mid(partStart, at - partStart));
            partStart = at + 1;
        }
    }
    parts.push_back(text.mid(partStart));
    return parts;
}

QString WithoutComments(const QString& sheet)
{
    QString text;
    int at = 0;
    while (at < sheet.size()) {
        const int open = sheet.indexOf(QLatin1String("/*"), at);
        if (open < 0) {
            text += sheet.mid(at);
            break;
        }
        text += sheet.mid(at, open - at);
        const int close = sheet.indexOf(QLatin1String("*/"), open + 2);
        if (close < 0) {
            break;
        }
        text += QLatin1Char(' ');
        at = close + 2;
    }
    return text;
}

// Calls `each` with the selector (simplified) and the block of every rule of
// `text`, a sheet without comments, in order, while it returns true. A
// block ends at the brace that matches its opening one.
template <typename Each>
void ForEachRule(const QString& text, Each each)
{
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), at);
        if (open < 0) {
            return;
        }
        qsizetype close = open + 1;
        for (int depth = 1; close < text.size(); ++close) {
            if (text.at(close) == QLatin1Char('{')) {
                ++depth;
            } else if (text.at(close) == QLatin1Char('}') && --depth == 0) {
                break;
            }
        }
        const QString selector = text.mid(at, open - at).simplified();
        const QStringView block = QStringView(text).mid(open + 1, std::min(close, text.size()) - open - 1);
        at = close + 1;
        if (!each(selector, block)) {
            return;
        }
    }
}

// An at-rule, or a rule whose block holds blocks: no plain rule.
bool AtRuleOrNested(const QString& selector, QStringView block)
{
    return selector.contains(QLatin1Char('@')) || block.contains(QLatin1Char('{'));
}

// A selector that the toolkit reads, and so keeps its rule in its place in
// the sheet, whether or not it applies it: of names, classes, ids,
// combinators, attributes and pseudo-classes or elements.
bool SelectorTheToolkitReads(const QString& selector)
{
    return !selector.isEmpty() && std::all_of(selector.begin(), selector.end(), [](QChar c) {
        return c.unicode() > 0x7f || IsAsciiLetter(c) || IsAsciiDigit(c)
               || QStringLiteral(" ,.#:_*>+~-[]=\"'|^$()").contains(c);
    });
}

// The rules of `text`, a sheet without comments, that the toolkit reads.
int RulesTheToolkitReads(const QString& text)
{
    int rules = 0;
    ForEachRule(text, [&rules](const QString& selector, QStringView block) {
        rules += !AtRuleOrNested(selector, block) && SelectorTheToolkitReads(selector) ? 1 : 0;
        return true;
    });
    return rules;
}

// The toolkit weighs a rule by the specificity of its selector times this,
// plus its place in its sheet: past as many rules, a place weighs as much as
// a more specific selector.
constexpr int PlacesOfOneWeight = 0x100;

// A selector of element names, classes and the simple combinators, nothing
// else.
bool PlainSelector(const QString& selector)
{
    constexpr int MaximumSelectorCharacters = 200;
    if (selector.isEmpty() || selector.size() > MaximumSelectorCharacters) {
        return false;
    }
    for (const QChar c : selector) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && !QStringLiteral(" ,.#:_*>+~-").contains(c)) {
            return false;
        }
    }
    return true;
}

// A `font` shorthand without its size, where it sets one of a length: the
// toolkit reads the style and weight words before the size and the family
// after it, whatever the size token is, and sets no size of one that is no
// size. Empty where it sets none of a length.
QString SizelessFont(const QString& value)
{
    static const char* const StylesAndWeights[] = {"normal", "italic", "oblique", "bold", "bolder", "lighter"};
    qsizetype at = 0;
    while (at < value.size()) {
        while (at < value.size() && value.at(at).isSpace()) {
            ++at;
        }
        qsizetype end = at;
        while (end < value.size() && !value.at(end).isSpace()) {
            ++end;
        }
        const QStringView word = QStringView(value).mid(at, end - at);
        const bool styleOrWeight =
            std::all_of(word.begin(), word.end(), IsAsciiDigit)
            || std::any_of(std::begin(StylesAndWeights), std::end(StylesAndWeights), [&word](const char* each) {
                   return word.compare(QLatin1String(each), Qt::CaseInsensitive) == 0;
               });
        if (word.isEmpty() || !styleOrWeight) {
            break;
        }
        at = end;
    }
    // The size: a number and its unit, up to a line height after '/'.
    qsizetype end = at;
    while (end < value.size() && !value.at(end).isSpace() && value.at(end) != QLatin1Char('/')) {
        ++end;
    }
    double pixels = 0;
    if (end == at || ClampedLengths(value.mid(at, end - at), Measure::FontSize, &pixels).isEmpty() || pixels <= 0) {
        return QString();
    }
    return value.left(at) + QLatin1String("none") + value.mid(end);
}

}  // namespace

HeightAllowance HeightAllowance::Counting(double pixels)
{
    HeightAllowance counting(pixels);
    counting.m_counting = true;
    return counting;
}

bool HeightAllowance::take(double pixels)
{
    if (pixels > m_left && !m_counting) {
        return false;
    }
    m_left -= pixels;
    return true;
}

QString ClampedLengths(const QString& value, Measure measure, double* pixels)
{
    QString out;
    out.reserve(value.size());
    double largest = 0;
    QChar quote;
    int depth = 0;
    bool tokenStart = true;
    const int size = static_cast<int>(value.size());
    for (int at = 0; at < size;) {
        const QChar c = value.at(at);
        if (!quote.isNull()) {
            out += c;
            quote = c == quote ? QChar() : quote;
            ++at;
            continue;
        }
        const QChar next = at + 1 < size ? value.at(at + 1) : QChar();
        const bool signedNumber =
            (c == QLatin1Char('+') || c == QLatin1Char('-')) && (IsAsciiDigit(next) || next == QLatin1Char('.'));
        if (depth == 0 && tokenStart && (IsAsciiDigit(c) || c == QLatin1Char('.') || signedNumber)) {
            int end = at + (signedNumber ? 1 : 0);
            int digits = 0;
            bool dot = false;
            while (end < size && (IsAsciiDigit(value.at(end)) || (!dot && value.at(end) == QLatin1Char('.')))) {
                dot = dot || value.at(end) == QLatin1Char('.');
                digits += IsAsciiDigit(value.at(end)) ? 1 : 0;
                ++end;
            }
            int unitEnd = end;
            while (unitEnd < size && (IsAsciiLetter(value.at(unitEnd)) || value.at(unitEnd) == QLatin1Char('%'))) {
                ++unitEnd;
            }
            if (digits == 0
                || (unitEnd < size && (IsAsciiDigit(value.at(unitEnd)) || value.at(unitEnd) == QLatin1Char('.')))) {
                return QString();
            }
            bool read = false;
            const double number = NumberRead(QStringView(value).mid(at, end - at), &read);
            const QStringView unit = QStringView(value).mid(end, unitEnd - end);
            const std::optional<Clamped> clamped = read ? ClampNumber(number, unit, measure) : std::nullopt;
            if (!clamped) {
                return QString();
            }
            out += NumberText(clamped->value);
            out += unit;
            largest = std::max(largest, clamped->pixels);
            at = unitEnd;
            tokenStart = false;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            depth = std::max(0, depth - 1);
        }
        tokenStart = c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char('/') || c == QLatin1Char('(');
        out += c;
        ++at;
    }
    if (!quote.isNull()) {
        return QString();
    }
    if (pixels) {
        *pixels = largest;
    }
    return out;
}

QString BoundedStyle(const QString& style, HeightAllowance& heights, richtextcosts::FormatValues* values)
{
    QString bounded;
    for (const QStringView declaration : SplitOutside(style, QLatin1Char(';'))) {
        const int colon = static_cast<int>(declaration.indexOf(QLatin1Char(':')));
        if (colon <= 0) {
            continue;
        }
        const QString name = declaration.left(colon).trimmed().toString().toLower();
        const QString value = declaration.mid(colon + 1).trimmed().toString();
        const StyleProperty* property = FindStyleProperty(name);
        if (!property || value.isEmpty() || !PlainValue(value, property->picture)) {
            continue;
        }
        double pixels = 0;
        QString clamped = ClampedLengths(value, property->measure, &pixels);
        const auto admitted = [&name, values](const QString& each) {
            return !each.isEmpty() && (!values || values->admits(name, each));
        };
        if (!admitted(clamped)) {
            continue;
        }
        // A `font` shorthand whose size does not fit keeps its style, weight
        // and family.
        if (property->vertical && !heights.take(pixels)
            && (name != QLatin1String("font") || !admitted(clamped = SizelessFont(clamped)))) {
            continue;
        }
        // Declarations parted by a space.
        if (!bounded.isEmpty()) {
            bounded += QLatin1Char(' ');
        }
        bounded += name;
        bounded += QLatin1Char(':');
        bounded += clamped;
        bounded += QLatin1Char(';');
    }
    return bounded;
}

QString StyleDirection(const QString& style)
{
    // Most styles give none: a style that names neither direction in ASCII
    // letters (no other letter lowers to one of them) gives none.
    if (!style.contains(QLatin1String("rtl"), Qt::CaseInsensitive)
        && !style.contains(QLatin1String("ltr"), Qt::CaseInsensitive)) {
        return QString();
    }
    QString direction;
    for (const QStringView declaration : SplitOutside(style, QLatin1Char(';'))) {
        const int colon = static_cast<int>(declaration.indexOf(QLatin1Char(':')));
        if (colon <= 0 || declaration.left(colon).trimmed().toString().toLower() != QLatin1String("direction")) {
            continue;
        }
        const QString value = declaration.mid(colon + 1).trimmed().toString().toLower();
        if (value == QLatin1String("rtl") || value == QLatin1String("ltr")) {
            direction = value;
        }
    }
    return direction;
}

QString BoundedStyleSheet(const QString& sheet,
                          HeightAllowance& heights,
                          const std::function<bool(const QString& selectors)>& admits)
{
    return BoundedStyleSheets({QStringView(sheet)}, heights, admits).front();
}

std::vector<QString> BoundedStyleSheets(const std::vector<QStringView>& sheets,
                                        HeightAllowance& heights,
                                        const std::function<bool(const QString& selectors)>& admits)
{
    constexpr int MaximumRules = 64;
    constexpr int MaximumCharacters = 16 * 1024;
    // Of several sheets, a rule left out holds its place in its own sheet
    // with one that applies nowhere: the toolkit weighs a rule by its place
    // there against the other sheets' rules.
    const QString placeHolder = QStringLiteral("#_ { }\n");
    std::vector<QString> bounded(std::max<std::size_t>(sheets.size(), 1));
    int rules = 0;
    qsizetype characters = 0;
    for (std::size_t sheet = 0; sheet < sheets.size() && rules < MaximumRules; ++sheet) {
        QString& written = bounded[sheet];
        const QString text = WithoutComments(sheets[sheet].toString());
        // So does one past a sheet's first places of one weight, whose place
        // adds to the weight of its selector.
        const bool holdPlaces = sheets.size() > 1 || RulesTheToolkitReads(text) > PlacesOfOneWeight;
        qsizetype held = 0;
        ForEachRule(text, [&](const QString& selector, QStringView block) {
            if (AtRuleOrNested(selector, block) || !SelectorTheToolkitReads(selector)) {
                return true;
            }
            const QString declarations = PlainSelector(selector) ? BoundedStyle(block.toString(), heights) : QString();
            const QString rule = QStringLiteral("%1 { %2 }\n").arg(selector, declarations);
            if (!declarations.isEmpty() && characters + rule.size() <= MaximumCharacters
                && (!admits || admits(selector))) {
                written.append(placeHolder.repeated(held)).append(rule);
                characters += rule.size() + held * placeHolder.size();
                held = 0;
                ++rules;
            } else if (holdPlaces) {
                ++held;
            }
            return rules < MaximumRules;
        });
    }
    return bounded;
}

namespace {

// Whether a plain selector's first combinator is a sibling's.
bool BeginsWithSiblings(QStringView selector)
{
    const auto compoundEnd = std::find_if(selector.begin(), selector.end(), [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('>') || c == QLatin1Char('+') || c == QLatin1Char('~');
    });
    const QStringView after = selector.mid(compoundEnd - selector.begin()).trimmed();
    return after.startsWith(QLatin1Char('+')) || after.startsWith(QLatin1Char('~'));
}

}  // namespace

QString SiblingsBelowTheTop(const QString& sheet, int depth)
{
    if (!sheet.contains(QLatin1Char('+')) && !sheet.contains(QLatin1Char('~'))) {
        return sheet;
    }
    const QString below = QStringLiteral("* ").repeated(depth + 1);
    QString read;
    read.reserve(sheet.size());
    // A rule a line: "selectors { declarations }".
    for (const QStringView line : QStringView(sheet).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype open = line.indexOf(QLatin1String(" { "));
        if (open < 0) {
            read.append(line).append(QLatin1Char('\n'));
            continue;
        }
        QStringList selectors;
        for (const QStringView selector : line.left(open).split(QLatin1Char(','))) {
            const QStringView trimmed = selector.trimmed();
            selectors.append(BeginsWithSiblings(trimmed) ? below + trimmed.toString() : trimmed.toString());
        }
        read.append(selectors.join(QStringLiteral(", "))).append(line.mid(open)).append(QLatin1Char('\n'));
    }
    return read;
}

SheetRules::SheetRules(const std::vector<QString>& sheets, const std::function<bool(QStringView declaration)>& keeps)
{
    for (std::size_t sheet = 0; sheet < sheets.size(); ++sheet) {
        // A rule a line: "selectors { declarations }", each declaration
        // ended by ';' outside quotes.
        int place = 0;
        for (const QStringView line : QStringView(sheets[sheet]).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype open = line.indexOf(QLatin1String(" { "));
            if (open < 0 || !line.endsWith(QLatin1String(" }"))) {
                continue;
            }
            // The toolkit weighs a rule by its place in its own sheet, rules
            // it keeps or not.
            Rule rule{{}, {}, static_cast<int>(sheet), place++};
            for (const QStringView declaration : SplitOutside(line.mid(open + 2).chopped(1), QLatin1Char(';'))) {
                if (!declaration.trimmed().isEmpty() && keeps(declaration.trimmed())) {
                    rule.declarations += declaration.trimmed().toString() + QLatin1String("; ");
                }
            }
            for (const QStringView selector : line.left(open).split(QLatin1Char(','))) {
                if (std::optional<Selector> read = Read(selector.trimmed())) {
                    rule.selectors.push_back(std::move(*read));
                }
            }
            if (!rule.declarations.isEmpty() && !rule.selectors.empty()) {
                m_rules.push_back(std::move(rule));
            }
        }
    }
}

std::optional<SheetRules::Selector> SheetRules::Read(QStringView selector)
{
    const auto inName = [](QChar c) {
        return IsAsciiLetter(c) || IsAsciiDigit(c) || c == QLatin1Char('_') || c == QLatin1Char('-');
    };
    const auto combinatorOf = [](QChar c) -> std::optional<Combinator> {
        if (c == QLatin1Char('>')) {
            return Combinator::Parent;
        }
        if (c == QLatin1Char('+')) {
            return Combinator::Adjacent;
        }
        if (c == QLatin1Char('~')) {
            return Combinator::Before;
        }
        return std::nullopt;
    };
    Selector read;
    std::optional<Combinator> combinator;
    bool lastApplies = true;
    qsizetype at = 0;
    while (at < selector.size()) {
        if (selector.at(at) == QLatin1Char(' ')) {
            ++at;
            continue;
        }
        if (const std::optional<Combinator> named = combinatorOf(selector.at(at))) {
            if (read.compounds.empty() || combinator) {
                return std::nullopt;
            }
            combinator = named;
            ++at;
            continue;
        }
        if (!read.compounds.empty()) {
            read.combinators.push_back(combinator.value_or(Combinator::Ancestor));
        }
        combinator.reset();
        Compound compound;
        bool any = false;
        if (selector.at(at) == QLatin1Char('*')) {
            any = true;
            ++at;
        } else {
            const qsizetype start = at;
            while (at < selector.size() && inName(selector.at(at))) {
                ++at;
            }
            compound.name = selector.mid(start, at - start).toString().toLower();
            any = at > start;
        }
        // Classes and pseudo-classes, in any order.
        bool onlyEnabled = true;
        int pseudoClasses = 0;
        while (at < selector.size() && (selector.at(at) == QLatin1Char('.') || selector.at(at) == QLatin1Char(':'))) {
            const bool pseudo = selector.at(at) == QLatin1Char(':');
            const qsizetype start = ++at;
            while (at < selector.size() && inName(selector.at(at))) {
                ++at;
            }
            if (at == start || IsAsciiDigit(selector.at(start))) {
                return std::nullopt;
            }
            const QStringView name = selector.mid(start, at - start);
            if (pseudo) {
                onlyEnabled = onlyEnabled && name == QLatin1String("enabled");
                ++pseudoClasses;
            } else {
                compound.classes.push_back(name.toString());
            }
            any = true;
        }
        // An id, a pseudo-element, or no selector.
        if (!any || (at < selector.size() && selector.at(at) != QLatin1Char(' ') && !combinatorOf(selector.at(at)))) {
            return std::nullopt;
        }
        // The toolkit applies a rule whose element's pseudo-classes are all
        // ":enabled", and reads none of those further out.
        lastApplies = onlyEnabled;
        read.specificity +=
            (compound.name.isEmpty() ? 0 : 1) + 0x10 * (static_cast<int>(compound.classes.size()) + pseudoClasses);
        read.compounds.push_back(std::move(compound));
    }
    if (read.compounds.empty() || combinator || !lastApplies) {
        return std::nullopt;
    }
    return read;
}

bool SheetRules::Matches(const Compound& compound, const Element& element)
{
    if (!compound.name.isEmpty() && compound.name.compare(element.tag, Qt::CaseInsensitive) != 0) {
        return false;
    }
    // The toolkit parts a class attribute at each space.
    const auto classes = QStringView(element.classes).split(QLatin1Char(' '));
    return std::all_of(compound.classes.begin(), compound.classes.end(), [&classes](const QString& wanted) {
        return std::find(classes.begin(), classes.end(), QStringView(wanted)) != classes.end();
    });
}

bool SheetRules::Matches(const Selector& selector, const std::vector<Element>& path)
{
    // From the element out, as the toolkit matches: an ancestor, or a
    // sibling before, is the nearest that matches, never one further out.
    // Where the match stands: an element of the path, or one before it
    // under the same parent.
    struct At
    {
        std::size_t depth;
        const Element* element;
        std::size_t befores;
    };
    auto compound = selector.compounds.size();
    if (path.empty() || !Matches(selector.compounds[--compound], path.back())) {
        return false;
    }
    At at{path.size() - 1, &path.back(), path.back().befores};
    while (compound > 0) {
        const Combinator combinator = selector.combinators[--compound];
        const Compound& wanted = selector.compounds[compound];
        // Out to the parent, or back to the sibling before (those before any
        // element of a depth are those before the path's element there); the
        // nearest one alone, or the nearest that matches.
        const bool outward = combinator == Combinator::Parent || combinator == Combinator::Ancestor;
        const bool nearestOnly = combinator == Combinator::Parent || combinator == Combinator::Adjacent;
        bool found = false;
        while (!found && (outward ? at.depth > 0 : at.befores > 0)) {
            at = outward ? At{at.depth - 1, &path[at.depth - 1], path[at.depth - 1].befores}
                         : At{at.depth, path[at.depth].before + at.befores - 1, at.befores - 1};
            found = Matches(wanted, *at.element);
            if (nearestOnly) {
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

QString SheetRules::declarationsFor(const std::vector<Element>& path) const
{
    struct Matched
    {
        int weight;
        const Rule* rule;
        bool named;
    };
    std::vector<Matched> matched;
    for (const Rule& rule : m_rules) {
        for (const Selector& selector : rule.selectors) {
            if (Matches(selector, path)) {
                matched.push_back({selector.specificity * PlacesOfOneWeight + rule.place, &rule,
                                   !selector.compounds.back().name.isEmpty()});
            }
        }
    }
    // Of one weight, the toolkit applies last the rule it matched first. It
    // matches sheet by sheet: the rules of any element in their order, then
    // those of the element's name from the last one back.
    const auto matchedBefore = [](const Matched& one, const Matched& other) {
        if (one.rule->sheet != other.rule->sheet) {
            return one.rule->sheet < other.rule->sheet;
        }
        if (one.named != other.named) {
            return !one.named;
        }
        return one.named ? one.rule->place > other.rule->place : one.rule->place < other.rule->place;
    };
    std::stable_sort(matched.begin(), matched.end(), [&matchedBefore](const Matched& one, const Matched& other) {
        return one.weight != other.weight ? one.weight < other.weight : matchedBefore(other, one);
    });
    QString declarations;
    for (const Matched& each : matched) {
        declarations += each.rule->declarations;
    }
    return declarations;
}

QString BoundedLengthAttribute(const QString& value, Measure measure, double* pixels)
{
    QString number = value.trimmed();
    const bool percent = number.endsWith(QLatin1Char('%'));
    if (percent) {
        number.chop(1);
    } else if (number.endsWith(QLatin1String("px"), Qt::CaseInsensitive)) {
        number.chop(2);
    }
    int digits = 0;
    for (const QChar c : number) {
        if (IsAsciiDigit(c)) {
            ++digits;
        } else if (c != QLatin1Char('.')) {
            return QString();
        }
    }
    bool read = false;
    const double length = NumberRead(number, &read);
    if (digits == 0 || !read || length < 0) {
        return QString();
    }
    if (percent) {
        if (pixels) {
            *pixels = 0;
        }
        return NumberText(std::min(length, 100.0)) + QLatin1Char('%');
    }
    const double clamped = std::min(length, BoundPixels(measure));
    if (pixels) {
        *pixels = clamped;
    }
    return NumberText(clamped);
}

double NumberRead(QStringView text, bool* read)
{
    // Up to 15 digits a whole number is exact as a double.
    constexpr qsizetype ExactDigits = 15;
    if (text.isEmpty() || text.size() > ExactDigits || !std::all_of(text.begin(), text.end(), IsAsciiDigit)) {
        return text.toDouble(read);
    }
    qint64 whole = 0;
    for (const QChar digit : text) {
        whole = whole * 10 + (digit.unicode() - '0');
    }
    if (read) {
        *read = true;
    }
    return static_cast<double>(whole);
}

}  // namespace richtextstyle
