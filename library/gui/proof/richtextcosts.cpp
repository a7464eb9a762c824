/*
 * Holds the costs of a rich text body against a table of limits, and estimates the work that style
 * selectors make. Counts go through BodyCosts::admits, which either refuses a count past its bound
 * or lets it through and notes it as costly, depending on how the BodyCosts was set up.
 * FormatValues counts distinct values and asks the same BodyCosts before it keeps a new one.
 * SelectorWork only returns a figure; it compares it with no limit itself.
 */
#include "library/gui/proof/richtextcosts.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace richtextcosts {

namespace {

// `bound` is the largest count admitted when bounds are enforced; `costly` is the largest that
// goes unnoted when they are not. A row that gives the same number twice has no separate bound.
struct CostBound
{
    Cost cost;
    const char* what;
    double bound;
    double costly;
};

constexpr CostBound CostBounds[] = {
    {Cost::StyleWork, "style rules' work over the elements", MaximumStyleWork, CostlyStyleWork},
    {Cost::DistinctValues, "distinct format values", MaximumDistinctValues, CostlyDistinctValues},
    {Cost::BlockFormatChanges, "format changes in one block", MaximumBlockFormatChanges, CostlyBlockFormatChanges},
    {Cost::BlockDirectionChanges, "direction changes in one block", MaximumBlockDirectionChanges,
     CostlyBlockDirectionChanges},
    {Cost::BlockTabs, "tabs in one block", MaximumBlockTabs, CostlyBlockTabs},
    {Cost::StepBlocks, "blocks in one step", CostlyStepBlocks, CostlyStepBlocks},
    {Cost::PageHeight, "height of the page as laid out", CostlyPageHeight, CostlyPageHeight},
    // What the Reading form bounds by cutting at its own bounds
    // (richtextintake.h), counted against their costly points alone.
    {Cost::ListItems, "items of one list", CostlyListItems, CostlyListItems},
    {Cost::TableCells, "cells of one table", CostlyTableCells, CostlyTableCells},
    {Cost::TableCharacters, "characters of one table", CostlyTableCharacters, CostlyTableCharacters},
    {Cost::RunCharacters, "characters without a break opportunity", CostlyRunCharacters, CostlyRunCharacters},
    {Cost::BlockCharacters, "characters of one block", CostlyBlockCharacters, CostlyBlockCharacters},
    {Cost::BlockLines, "line breaks of one block", CostlyBlockLines, CostlyBlockLines},
    {Cost::BlockPictures, "pictures of one block", CostlyBlockPictures, CostlyBlockPictures},
    {Cost::CombiningMarks, "marks on one character", CostlyCombiningMarks, CostlyCombiningMarks},
    {Cost::SetHeights, "heights that the body sets", CostlySetHeights, CostlySetHeights},
    {Cost::StepCharacters, "characters of HTML in one step", CostlyStepCharacters, CostlyStepCharacters},
};

// The table is in the order of Cost, so that a count (one per character
// written) finds its bound at once.
constexpr bool InCostOrder()
{
    for (std::size_t index = 0; index < std::size(CostBounds); ++index) {
        if (static_cast<std::size_t>(CostBounds[index].cost) != index) {
            return false;
        }
    }
    return true;
}
static_assert(InCostOrder(), "CostBounds is not in the order of Cost");
// The number of costs is taken from StepCharacters, so it must stay the last Cost.
static_assert(std::size(CostBounds) == static_cast<std::size_t>(Cost::StepCharacters) + 1, "CostBounds misses a Cost");

const CostBound& BoundOf(Cost cost)
{
    return CostBounds[static_cast<std::size_t>(cost)];
}

bool IsSelectorNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_');
}

// One selector's work (no commas).
double OneSelectorWork(const QString& selector, const ElementCounts& elements)
{
    double walk = StyleCheckWork;
    bool ancestors = false;
    bool adjacent = false;
    bool siblings = false;
    // The last compound's element name; empty for any element.
    QString name;
    bool inCompound = false;
    bool nameRead = false;
    bool spaced = false;
    const auto nextCompound = [&] {
        inCompound = false;
        nameRead = false;
        spaced = false;
        name.clear();
    };
    for (const QChar c : selector) {
        if (c.isSpace()) {
            spaced = spaced || inCompound;
            continue;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char('+') || c == QLatin1Char('~')) {
            walk += c == QLatin1Char('>') ? 1 : 0;
            adjacent = adjacent || c == QLatin1Char('+');
            siblings = siblings || c == QLatin1Char('~');
            nextCompound();
            continue;
        }
        // Whitespace counts as a descendant combinator only once another compound follows. In "ul
        // li" the 'l' of "li" sets `ancestors` and starts a new name; in "ul > li" the '>' has
        // already cleared `spaced`, and the space after it is outside a compound.
        if (spaced) {
            ancestors = true;
            nextCompound();
        }
        inCompound = true;
        if (!nameRead && IsSelectorNameCharacter(c)) {
            name += c.toLower();
        } else {
            // A class, an id, a pseudo-class or '*' ends the element's name.
            nameRead = true;
        }
    }
    // Only the last compound picks the candidates: "ul li" counts the li elements, while ".note"
    // has no element name and counts every element and text.
    const double candidates = name.isEmpty() ? elements.elements + elements.texts : elements.byName.value(name);
    const double sibling = elements.mostSiblings;
    // Each '>' added one step above, but the other combinators count once however often they
    // occur. With 40 li elements and a deepest nesting of 10, "ul li" costs 40 * (StyleCheckWork +
    // 10).
    walk += (ancestors ? elements.deepest : 0) + (adjacent ? sibling : 0) + (siblings ? sibling * sibling : 0);
    return candidates * walk;
}

}  // namespace

bool BodyCosts::admits(Cost cost, double count)
{
    const CostBound& bound = BoundOf(cost);
    if (m_bounds) {
        return count <= bound.bound;
    }
    // Each cost is said once, at the count that first passed its point.
    const auto noted = std::uint32_t{1} << static_cast<int>(cost);
    // A count equal to the point is not yet costly. The bit for each cost keeps a count that goes
    // on growing from adding its text again.
    if (count > bound.costly && (m_noted & noted) == 0) {
        m_noted |= noted;
        m_costly += QStringLiteral("%1%2: %3 past %4")
                        .arg(m_costly.isEmpty() ? QString() : QStringLiteral("; "), QLatin1String(bound.what),
                             QString::number(count, 'f', 0), QString::number(bound.costly, 'f', 0));
    }
    return true;
}

double SelectorWork(const QString& selectors, const ElementCounts& elements)
{
    double work = 0;
    for (const QString& selector : selectors.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        work += OneSelectorWork(selector, elements);
    }
    return work;
}

bool FormatValues::admits(const QString& property, const QString& value)
{
    QSet<QString>& values = m_values[property];
    if (values.contains(value)) {
        return true;
    }
    // With bounds the count is per property, otherwise over all properties together. With 3
    // colours and 2 sizes kept, a new colour counts as 4 with bounds and as 6 without. A refused
    // value is not kept, so it is asked about again the next time.
    if (!m_costs.admits(Cost::DistinctValues, m_costs.bounds() ? values.size() + 1 : m_distinct + 1)) {
        return false;
    }
    values.insert(value);
    ++m_distinct;
    return true;
}

}  // namespace richtextcosts
