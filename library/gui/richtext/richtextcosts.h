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
// (release): what one call of the toolkit (parse, lay out, paint the first
// screen) costs at the bound and at the costly point, in CPU time of one core
// and, in brackets, in wall time on a machine loaded by other work.
namespace richtextcosts {

// A unit of style work is one element checked against one step of one
// selector (0.5-2 ns of the toolkit's matching). A style sheet may keep
// this much work over the body's elements: 32 M cost 65 ms (0.26 s); a
// letter's sheet of 20 rules over 3,000 paragraphs is about 6 M.
constexpr double MaximumStyleWork = 128e6;
// 710 M cost 0.53 s (1.7 s); 3.2 G, 1.7 s (6.9 s).
constexpr double CostlyStyleWork = 640e6;
// What checking one element against one selector costs, in units, before
// any walk through its ancestors or siblings.
constexpr double StyleCheckWork = 100;

// Distinct values of one property (a colour, a font, a size, a link's
// target...) that a body keeps: each is a format of its own, about 34 us
// more to make than one seen before. 2,048 paragraphs of distinct colours
// cost 28 ms (0.12 s), of two colours 21 ms (85 ms). A letter uses a few
// dozen.
constexpr int MaximumDistinctValues = 2048;
// All properties together: 16,384 distinct cost 0.72 s (3.2 s), of two
// colours 0.23 s (0.86 s).
constexpr int CostlyDistinctValues = 32768;

// Inline markup opened or closed within one block: the toolkit splits the
// items of a block at every change of format and lays the block out whole.
// 2,048 changes in one block cost 9 ms (51 ms). A paragraph of a letter
// changes its format a few dozen times.
constexpr int MaximumBlockFormatChanges = 2048;
// 74 ms (0.35 s); in a window, 16,000 changes held it 1.3-1.9 s.
constexpr int CostlyBlockFormatChanges = 12000;

// Changes between left-to-right and right-to-left letters within one block:
// each begins a run of its own for the bidirectional algorithm and the
// shaper, laid out and painted again whole. 512 cost 2 ms (5 ms), 16,384
// 35 ms (0.16 s). A paragraph that mixes Hebrew and Latin words changes a
// few dozen times.
constexpr int MaximumBlockDirectionChanges = 512;
// 0.29 s (0.67 s), and again at every repaint of the block.
constexpr int CostlyBlockDirectionChanges = 131072;

// Tabs within one block: each is a stop that every layout and paint of its
// line looks up. 256 in one line cost 1.4 ms (2.6 ms), 16,384 69 ms
// (0.29 s). A table written with tabs has a few a line.
constexpr int MaximumBlockTabs = 256;
// 0.25 s (1.3 s).
constexpr int CostlyBlockTabs = 65536;

// Blocks that the toolkit makes within one step of a page: every line of
// preformatted text and every paragraph separator is one; the intake parts
// a step at them like at any block (MaximumStepBlocks: 500 cost 2.9 ms,
// 18 ms). Past this many in one step the page is costly: 0.17 s (1.5 s).
constexpr int CostlyStepBlocks = 27000;

// The height of the page as laid out, in pixels, past which it is costly:
// the toolkit's fixed-point range ends at about 33,000,000 px, and lines of
// 192 px making 1,000,000 px cost 29 ms (0.26 s) to lay out alone, each
// further screen laid out again as the page grows.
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
