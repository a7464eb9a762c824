#pragma once

#include <QHash>
#include <QSet>
#include <QString>

// What the toolkit pays to show a body beyond what its length says: the work
// of matching a style sheet against the elements, the formats a body makes,
// the changes of direction, tabs and format within one block, the blocks
// that preformatted lines and paragraph separators make, and the height of
// its lines as laid out. A body that is only read is bounded on each (the
// words always stay); one that is edited is changed in nothing, and what
// passes the point where one call of the toolkit would hold about a second
// is said instead.
//
// The figures beside each bound are from benchmarks/richtextcostsbenchmark.cpp
// (release, one core): what one call of the toolkit (parse and lay out) costs
// at the bound, and where it reaches about a second.
namespace richtextcosts {

// A unit of style work is one element checked against one step of one
// selector; about 1.6 ns of the toolkit's matching. A style sheet may keep
// this much work over the body's elements: a letter's sheet of 20 rules
// over 3,000 paragraphs is about 6 M. At the bound a page's sheet costs
// about 0.15 s in all (spread over its steps).
constexpr double MaximumStyleWork = 128e6;
// About 1 s in one call: 64 rules of 50 "x~p" over 60 paragraphs.
constexpr double CostlyStyleWork = 640e6;
// What checking one element against one selector costs, in units, before
// any walk through its ancestors or siblings.
constexpr double StyleCheckWork = 100;

// Distinct values of one property (a colour, a font, a size, a link's
// target...) that a body keeps: each is a format of its own, about 12 us
// more to make than one seen before. A letter uses a few dozen; 2,048
// links' targets cost about 25 ms.
constexpr int MaximumDistinctValues = 2048;
// All properties together: about 1 s.
constexpr int CostlyDistinctValues = 65536;

// Inline markup opened or closed within one block: the toolkit lays a block
// out item by item, and the items of a block split at every change of
// format, at a cost that grows faster than their number (16,000 changes in
// one block, 1.3-1.9 s; 2,048, about 40 ms). A paragraph of a letter
// changes its format a few dozen times.
constexpr int MaximumBlockFormatChanges = 2048;
constexpr int CostlyBlockFormatChanges = 12000;

// Changes between left-to-right and right-to-left letters within one block:
// each begins a run of its own for the bidirectional algorithm and the
// shaper (16,000 in one block, about 0.1 s to lay out and 30 ms to paint,
// grown with every repaint of the block). A paragraph that mixes Hebrew and
// Latin words changes a few dozen times.
constexpr int MaximumBlockDirectionChanges = 512;
constexpr int CostlyBlockDirectionChanges = 131072;

// Tabs within one block: each is a stop the line looks up (16,000 in one
// preformatted line, 0.12 s to lay out and 90 ms at every paint). A table
// written with tabs has a few per line.
constexpr int MaximumBlockTabs = 256;
constexpr int CostlyBlockTabs = 65536;

// Blocks that the toolkit makes within one step of a page: every line of
// preformatted text and every paragraph separator is one (about 37 us
// each; 40,000 in one call, 1.5 s). The intake parts a step at them like
// at any block (MaximumStepBlocks); past this many in one step the page is
// costly.
constexpr int CostlyStepBlocks = 27000;

// The height of the page as laid out, in pixels, past which it is costly:
// the toolkit's fixed-point range ends at about 33,000,000 px, and a page
// laid out line by line at 20 px a line holds about a second well before.
constexpr double CostlyPageHeight = 8'000'000;

// What is counted.
enum class Cost
{
    StyleWork,
    DistinctValues,
    BlockFormatChanges,
    BlockDirectionChanges,
    BlockTabs,
    StepBlocks,
    PageHeight,
};

// The counts of a body against the bounds of its purpose.
class BodyCosts
{
public:
    // `bounds`: the body is only read, and what passes a bound is cut;
    // otherwise nothing is cut and what passes a costly point is noted.
    explicit BodyCosts(bool bounds)
        : m_bounds(bounds)
    {}

    bool bounds() const { return m_bounds; }

    // Whether `count` of `cost` may stand: within its bound when the body is
    // bounded, always when it is not (and then noted when past the costly
    // point).
    bool admits(Cost cost, double count);

    // Empty, or why the body costs more than a window may pay.
    QString costly() const { return m_costly; }

private:
    bool m_bounds;
    QString m_costly;
};

// The elements a body writes, as the style sheet's selectors see them.
struct ElementCounts
{
    QHash<QString, int> byName;
    int elements = 0;
    // Runs of text, which the toolkit matches as nodes of their own.
    int texts = 0;
    int deepest = 0;
    // The most children of one element.
    int mostSiblings = 0;
};

// The work of matching `selectors` (a rule's selector list) against the
// elements: for each selector, each element its last part may match,
// checked, and walked through its ancestors for a descendant or child
// combinator, through its earlier siblings for "+", and through each
// earlier sibling's place among them for "~".
double SelectorWork(const QString& selectors, const ElementCounts& elements);

// The distinct values of each property that a body keeps.
class FormatValues
{
public:
    explicit FormatValues(BodyCosts& costs)
        : m_costs(costs)
    {}

    // Whether `value` of `property` may be kept: one kept before may, a new
    // one while its property's are within the bound.
    bool admits(const QString& property, const QString& value);

private:
    BodyCosts& m_costs;
    QHash<QString, QSet<QString>> m_values;
    int m_distinct = 0;
};

}  // namespace richtextcosts
