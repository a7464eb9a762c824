#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace richtextcosts {
class FormatValues;
}

// The lengths and styles that a body written by another user may give the
// text document that shows it: every length is clamped to what a screen can
// show, so that no body makes the layout run away (a length past the
// toolkit's fixed-point range loops its layout for good) and no row or line
// costs more than a screenful.
namespace richtextstyle {

// What a length measures, and so how far it may reach.
enum class Measure
{
    // Margins, paddings, cell padding and spacing, letter and word spacing.
    Spacing,
    // Widths and heights of tables, cells, pictures and rules.
    Extent,
    // Border widths.
    Border,
    // Font sizes.
    FontSize,
    // Line heights; a number without unit is a multiple of the font size.
    LineHeight,
    // Text indents.
    Indent,
    // A count of indent steps (-qt-block-indent).
    BlockIndentSteps,
    // A count of list levels (-qt-list-indent).
    ListIndentSteps,
    // A font weight (a number without unit) or a size (a number with one).
    FontShorthand,
};

// The bounds, in pixels unless said otherwise.
constexpr double MaximumSpacing = 50;
constexpr double MaximumExtent = 4096;
constexpr double MaximumBorder = 10;
constexpr double MaximumFontPixels = 96;
constexpr double MaximumLineHeightFactor = 2;
constexpr double MaximumIndent = 400;
constexpr int MaximumBlockIndentSteps = 10;
constexpr int MaximumListIndentSteps = 6;
// The heights that one body may set in all, added up: past it a height is
// left to the toolkit's default. Rows and lines add up on a page, and a page
// taller than the toolkit's fixed-point range cannot be laid out.
constexpr double HeightBudget = 4'000'000;

// The heights left to a body.
class HeightAllowance
{
public:
    HeightAllowance() = default;
    explicit HeightAllowance(double pixels)
        : m_left(pixels)
    {}
    // An allowance that refuses no height and only counts them, for a body
    // kept as it was written: left() goes below zero past `pixels`.
    static HeightAllowance Counting(double pixels = HeightBudget);

    // Whether `pixels` more fit; they are taken when they do (always, when
    // counting).
    bool take(double pixels);
    double left() const { return m_left; }

private:
    double m_left = HeightBudget;
    bool m_counting = false;
};

// `value` with every length in it clamped to the bound of `measure`; an empty
// text when it holds a length that cannot be read (an unknown unit, a number
// in a form the toolkit reads otherwise). Numbers inside parentheses (colours)
// and hash colours are left alone. `pixels`, when given, receives the largest
// length the result holds, in pixels.
QString ClampedLengths(const QString& value, Measure measure, double* pixels = nullptr);

// One inline style (the content of a style attribute) with only the
// properties the toolkit shows and nothing that loads or hides, its lengths
// clamped. Heights are taken from `heights`; one that does not fit is left
// out. Each value is admitted by `values`, when given; one it refuses is
// left out.
QString BoundedStyle(const QString& style, HeightAllowance& heights, richtextcosts::FormatValues* values = nullptr);

// The direction an inline style gives ("rtl" or "ltr", its last declaration
// of `direction`), or an empty text. The toolkit reads no CSS direction, only
// the dir attribute: the intake gives the element the style's direction as
// its dir, as a browser reads it.
QString StyleDirection(const QString& style);

// A style sheet (the content of a style element) bounded in rules and size,
// its selectors plain, its declarations as BoundedStyle leaves them; no
// at-rules. A rule is kept only when `admits`, when given, admits its
// selectors.
QString BoundedStyleSheet(const QString& sheet,
                          HeightAllowance& heights,
                          const std::function<bool(const QString& selectors)>& admits = {});

// Each of a body's style sheets, in the order they are written, as
// BoundedStyleSheet bounds one, the bounds taken by all together. Of more
// than one, a rule the toolkit reads that is left out holds its place in
// its sheet (by a rule that applies nowhere), as the toolkit weighs a rule
// by that place against the other sheets' rules; so it does in a sheet of
// more than 256 rules, where the toolkit adds the place to the weight of a
// rule's selector.
std::vector<QString> BoundedStyleSheets(const std::vector<QStringView>& sheets,
                                        HeightAllowance& heights,
                                        const std::function<bool(const QString& selectors)>& admits = {});

// A sheet as BoundedStyleSheet writes it, read where the blocks of a body
// stand `depth` elements deep (<html> and <body>) though those of the body it
// shows stand straight under the document's root, where the toolkit finds no
// sibling: each selector that begins with siblings (`p + p`, `p ~ p`) is read
// below `depth` + 1 elements of any name, which weigh nothing in its
// specificity, and so applies to no block of the top level.
QString SiblingsBelowTheTop(const QString& sheet, int depth);

// The rules of a body's sheets as BoundedStyleSheets writes them, matched
// against an element as the toolkit's own CSS matches them: by element name
// and class, through the descendant, child and sibling combinators, the
// rules applied by their weight, the specificity of their selectors times
// 256 and their place in their own sheet added (past its 256th rule a place
// weighs as much as a more specific selector); of one weight, the later
// sheet's first, and in one sheet the rules of an element's name before
// those of any element, each the earlier first where they name it and the
// later first where they do not. The toolkit reads a pseudo-class as a
// class in specificity, applies a rule whose element's pseudo-classes are
// all ":enabled" (and ":link" of a link alone, never a block's, a table's or
// a cell's), and reads no pseudo-class of the elements further out. A selector of any other
// pseudo-class of the element, which it applies nowhere, or of an id, which
// no written element keeps, matches nothing.
class SheetRules
{
public:
    // An element as a selector sees it: its tag and its class attribute,
    // and the elements before it under the same parent, the nearest last
    // (none of a block straight under the document's root).
    struct Element
    {
        QString tag;
        QString classes;
        const Element* before = nullptr;
        std::size_t befores = 0;
    };

    SheetRules() = default;
    // Of each rule of `sheets`, the declarations that `keeps` keeps.
    SheetRules(const std::vector<QString>& sheets, const std::function<bool(QStringView declaration)>& keeps);

    bool isEmpty() const { return m_rules.empty(); }
    // The declarations kept of the rules that match the last element of
    // `path` (the elements it stands in, from the outermost), each ended by
    // "; ", in the order the toolkit applies them: the last one wins.
    QString declarationsFor(const std::vector<Element>& path) const;

private:
    struct Compound
    {
        QString name;
        std::vector<QString> classes;
    };
    // How a compound stands to the one after it.
    enum class Combinator
    {
        Ancestor,
        Parent,
        Adjacent,
        Before,
    };
    struct Selector
    {
        // From the outermost; each but the last followed by how it stands
        // to the next.
        std::vector<Compound> compounds;
        std::vector<Combinator> combinators;
        int specificity = 0;
    };
    struct Rule
    {
        std::vector<Selector> selectors;
        QString declarations;
        // Its sheet, and its place there.
        int sheet = 0;
        int place = 0;
    };

    static std::optional<Selector> Read(QStringView selector);
    static bool Matches(const Compound& compound, const Element& element);
    static bool Matches(const Selector& selector, const std::vector<Element>& path);

    std::vector<Rule> m_rules;
};

// An HTML length attribute (a number of pixels, or a percentage of at most
// 100) clamped to the bound of `measure`; an empty text when it is no such
// length.
QString BoundedLengthAttribute(const QString& value, Measure measure, double* pixels = nullptr);

// The number that `text` reads as, as QString::toDouble reads it (`read`
// says whether it reads as one). A whole number of a few digits alone, the
// length that most attributes give, is read without the toolkit's
// conversion of decimals, which costs a few thousand instructions a call.
double NumberRead(QStringView text, bool* read = nullptr);

}  // namespace richtextstyle
