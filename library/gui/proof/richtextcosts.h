#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <map>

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

// What a body taken for Reading is bounded on by cutting it
// (richtextintake.h), counted when it is taken for Editing: past each, one
// call of the toolkit holds for about a second or more. The figures are the
// CPU time of that call on one core of a release build
// (benchmarks/intakecostsbenchmark.cpp), the range over runs on a shared
// machine.
//
// A list's import numbers each item by searching the list: 4,000 items
// 0.23-0.34 s, 6,500 1.1-1.2 s, 8,000 1.6-2.1 s.
constexpr int CostlyListItems = 6500;
// A table is laid out whole: 25,000 cells 0.44 s, 50,000 0.89-0.94 s (its
// import 0.56-1.1 s), 80,000 1.5 s.
constexpr int CostlyTableCells = 50000;
// Its characters: 1 Mi 0.24-1.4 s, 1.5 Mi 1.2-1.5 s, 2 Mi 1.7-2.0 s.
constexpr int CostlyTableCharacters = 1024 * 1024;
// Line breaking costs the square of a run without a break opportunity:
// 128 Ki 0.36-0.39 s, 200 Ki 0.90-0.92 s, 256 Ki 1.5 s.
constexpr int CostlyRunCharacters = 200 * 1024;
// A block is laid out whole: 1 Mi characters 0.13-0.6 s, 2 Mi 0.95-1.3 s,
// 3 Mi 1.4-1.6 s.
constexpr int CostlyBlockCharacters = 2 * 1024 * 1024;
// Its lines, imported and laid out: 128,000 0.5-0.55 s each, 256,000
// 1.0-1.25 s (some imports 3.6-7 s); past them the toolkit runs away: the
// import of 384,000 took 14 s, and the layout of 512,000 did not end.
constexpr int CostlyBlockLines = 200000;
// The pictures of a block are read in the square of their number: 2,000
// 0.27-0.3 s, 4,000 0.8-0.87 s, 4,500 1.4 s, 6,000 2.5 s.
constexpr int CostlyBlockPictures = 4000;
// Each mark is shaped with all before it on its character: 32 Ki 0.28 s,
// 64 Ki 0.92-0.95 s, 128 Ki 0.96-1.9 s, 256 Ki 2.1-3.9 s.
constexpr int CostlyCombiningMarks = 96 * 1024;
// The heights that the body sets (pictures, font sizes, the style sheet's
// heights for every block), as the Reading form counts them against
// richtextstyle::HeightBudget: no time, but past the toolkit's fixed-point
// range (2^25 px) its layout loops for good; heights of 4,000,000 px lay
// out in 0.02-0.03 s. The same point as the height as laid out.
constexpr double CostlySetHeights = CostlyPageHeight;
// A step is imported at once and laid out: 512 Ki characters of HTML 0.2 s
// and 0.25 s, 1 Mi 0.41-0.46 s (one run 1.4 s) and 0.5 s, 2 Mi 0.9-2.4 s
// and 0.94-1.1 s.
constexpr int CostlyStepCharacters = 1024 * 1024;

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
    ListItems,
    TableCells,
    TableCharacters,
    RunCharacters,
    BlockCharacters,
    BlockLines,
    BlockPictures,
    CombiningMarks,
    SetHeights,
    StepCharacters,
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

    // Empty, or why the body costs more than a window may pay: each cost
    // past its costly point, in the order they passed it.
    QString costly() const { return m_costly; }

private:
    bool m_bounds;
    QString m_costly;
    // The costs said so far, a bit for each.
    std::uint32_t m_noted = 0;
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
    // A few properties, each asked for often.
    std::map<QString, QSet<QString>> m_values;
    int m_distinct = 0;
};

}  // namespace richtextcosts
