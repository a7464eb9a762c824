#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/intakeattributes.h"
#include "library/gui/proof/intakebounds.h"
#include "library/gui/proof/intakeelements.h"
#include "library/gui/proof/intakemarkup.h"
#include "library/gui/proof/intakepage.h"
#include "library/gui/proof/intakesteps.h"
#include "library/gui/proof/intakewriter.h"
#include "library/gui/proof/richtextcosts.h"
#include "library/gui/proof/richtextstyle.h"

#include <QByteArray>
#include <QChar>
#include <QLatin1Char>
#include <QLatin1String>
#include <QSet>
#include <QString>
#include <QStringView>

#include <libxml/xmlstring.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>
#include <vector>

// Where the writer lets a step end, and the page it hands over, cut into
// those steps.
namespace richtextintake::detail {

using richtextcosts::Cost;
using richtextstyle::HeightAllowance;

namespace {

// Where the tag that ends right before `end` of `body` (at a '>') begins;
// -1 where none does. Each call reads one tag back, no further.
qsizetype TagBefore(const QString& body, qsizetype end)
{
    if (end < 1 || body.at(end - 1) != QLatin1Char('>')) {
        return -1;
    }
    qsizetype at = end - 1;
    while (at > 0 && body.at(at - 1) != QLatin1Char('<') && body.at(at - 1) != QLatin1Char('>')) {
        --at;
    }
    return at > 0 && body.at(at - 1) == QLatin1Char('<') ? at - 1 : -1;
}

// Where the element that ends at `end` of `body` begins, when it is a
// block's that holds only elements of blocks that hold nothing (as written:
// a start tag, then its end tag); -1 where it holds more. It reads back that
// element alone: no step ends with more empty blocks than its bounds hold
// (cutBeforeBlock), so it reads back a step's at most.
qsizetype EmptyElementStart(const QString& body, qsizetype end)
{
    // Of a block: an anchor that holds nothing is a mark's name, inline.
    const auto isBlock = [](QStringView name) {
        const QByteArray tag = name.toLatin1();
        const ElementKind role = FindElementRule(tag.constData(), Purpose::Reading).role;
        return role == ElementKind::Block || role == ElementKind::List || role == ElementKind::ListItem
               || role == ElementKind::Table || role == ElementKind::Section || role == ElementKind::Row
               || role == ElementKind::Cell;
    };
    const qsizetype endTag = TagBefore(body, end);
    if (endTag < 0 || body.at(endTag + 1) != QLatin1Char('/')) {
        return -1;
    }
    const QStringView name = QStringView(body).mid(endTag + 2, end - endTag - 3);
    if (!isBlock(name)) {
        return -1;
    }
    qsizetype inner = endTag;
    while (true) {
        // Words before a tag inside it: it holds more.
        const qsizetype tag = TagBefore(body, inner);
        if (tag < 0) {
            return -1;
        }
        const QStringView written = QStringView(body).mid(tag, inner - tag);
        if (written.startsWith(QLatin1String("</"))) {
            // An empty element inside it.
            inner = EmptyElementStart(body, inner);
            if (inner < 0) {
                return -1;
            }
            continue;
        }
        const bool ownStartTag =
            written.size() > name.size() + 1 && !written.endsWith(QLatin1String("/>"))
            && written.mid(1, name.size()) == name
            && (written.at(name.size() + 1) == QLatin1Char('>') || written.at(name.size() + 1) == QLatin1Char(' '));
        return ownStartTag ? tag : -1;
    }
}

// Where the innermost of the empty elements that end `body` begins to hold
// what it holds: right after the last start tag.
qsizetype InnermostEmptyAt(const QString& body)
{
    qsizetype at = body.size();
    for (qsizetype tag = TagBefore(body, at); tag >= 0 && body.at(tag + 1) == QLatin1Char('/');
         tag = TagBefore(body, at)) {
        at = tag;
    }
    return at;
}

}  // namespace

bool BoundedWriter::endsWithEmptyBlocks() const
{
    // The last element alone tells: the run's length does not matter.
    return EmptyElementStart(m_body, m_body.size()) >= m_stepStart;
}

void BoundedWriter::markEmptyBeforeCut()
{
    // In the last of them, which the page shows as a block of its own
    // before the next step's first: the next block takes its place as the
    // page leaves, as it takes the place of the empty blocks before.
    // The mark of a list going on that waits for its item's words goes
    // with it, on a character of its own, as before a rule (the toolkit
    // would give its name alone to the mark's character).
    const qsizetype at = InnermostEmptyAt(m_body);
    const QString mark =
        (m_itemMark.isEmpty() ? QString() : displaymarks::ListGoesOnBeforeTable()) + displaymarks::BeforeNext();
    m_itemMark.clear();
    insertMark(at, mark);
    m_endedAt += m_endedAt >= at ? mark.size() : 0;
}

void BoundedWriter::insertMark(qsizetype at, const QString& mark)
{
    m_body.insert(at, mark);
    for (SeamWritten& seam : m_seamsWritten) {
        seam.at += seam.at >= at ? mark.size() : 0;
    }
}

bool BoundedWriter::cutBeforeBlock(bool blockBegins, const QString& closing)
{
    const bool outsideTables = depthOf(ElementKind::Table) == 0;
    const bool full =
        m_blocks - m_blocksAtCut >= MaximumStepBlocks || m_body.size() - m_stepStart >= MaximumStepCharacters;
    bool insideBlocks = false;
    if (!outsideTables || !full || m_body.isEmpty()
        || (editing() && (m_directionGoesOn || !reopensUnchanged(insideBlocks)))) {
        return false;
    }
    // Read at once, the toolkit lets the block after empty blocks take
    // their place, which a block that ends a step keeps: no step ends
    // with them, however many, while it is within half its bounds again.
    // Past them it ends, the last of them marked (edited, where nothing
    // is marked, the editor shows that block as an empty line).
    const bool pastBounds = m_blocks - m_blocksAtCut >= MaximumStepBlocks * 3 / 2
                            || m_body.size() - m_stepStart >= MaximumStepCharacters * 3 / 2;
    const bool emptyBefore = endsWithEmptyBlocks();
    if (emptyBefore && !pastBounds) {
        return false;
    }
    if (emptyBefore && !editing()) {
        markEmptyBeforeCut();
    }
    // The markup around goes on in the next step; the marker of an item
    // just begun stays with its content.
    std::vector<Open> reopened = m_open;
    const std::vector<Open> item = blockBegins ? itemAtCut(reopened) : std::vector<Open>();
    keepBegunBlocksPastCut();
    const QString marker = m_marker;
    m_marker.clear();
    const int definitions = definitionsAtCut();
    const QString termBefore = definitions >= 0 ? endedBlocks() : QString();
    if (!termBefore.isEmpty()) {
        markEdgeBeforeCut(termBefore);
    }
    m_body += closing;
    const qsizetype closesAt = m_body.size();
    closeTo(0, true);
    const qsizetype at = m_body.size();
    noteSeamsAtCut(reopened, !item.empty(), termBefore.isEmpty() ? -1 : definitions, termBefore);
    m_blocksAtCut = m_blocks;
    m_stepStart = m_body.size();
    reopenAfterCut(reopened, true);
    m_blockCuts.push_back({closesAt, at, m_body.size(), insideBlocks});
    m_marker = marker;
    if (!item.empty()) {
        beginItemAfterCut(item);
    }
    return true;
}

void BoundedWriter::keepBegunBlocksPastCut()
{
    // A block begun with nothing in it yet (a term or description whose
    // first block begins now) would be closed empty before the cut, a
    // block of its own there: it begins after the cut, opened again.
    for (std::size_t index = m_open.size(); index > 0; --index) {
        Open& begun = m_open[index - 1];
        if (begun.role != ElementKind::Block || !begun.written) {
            break;
        }
        QString tag;
        AppendStartTag(tag, begun.tag, begun.attributes);
        if (!m_body.endsWith(tag)) {
            break;
        }
        m_body.chop(tag.size());
        begun.written = false;
    }
}

int BoundedWriter::definitionsAtCut() const
{
    if (!m_body.endsWith(QLatin1String("</dd>")) && !m_body.endsWith(QLatin1String("</dt>"))) {
        return -1;
    }
    const auto block = std::find_if(m_open.rbegin(), m_open.rend(), [](const Open& open) {
        return open.role != ElementKind::Inline && (open.written || open.role != ElementKind::Block);
    });
    return block != m_open.rend() && block->tag == "dl" ? static_cast<int>(std::distance(block, m_open.rend()) - 1)
                                                        : -1;
}

QString BoundedWriter::endedBlocks() const
{
    return m_endedAt == m_body.size() ? m_endedBlocks : QString();
}

QString BoundedWriter::openBlocks(std::size_t from) const
{
    QString blocks;
    for (std::size_t index = from; index < m_open.size(); ++index) {
        const Open& each = m_open[index];
        if (each.role != ElementKind::Inline) {
            blocks += displaymarks::BeginsItem(QString::fromLatin1(each.tag), each.heights);
        }
    }
    return blocks;
}

void BoundedWriter::markEdgeBeforeCut(const QString& termBefore)
{
    // On words of that block, in this step; where a table begins the term,
    // alone in the term's own block before it.
    const bool beforeTable = m_endedBeforeTable >= m_stepStart && m_endedAt == m_body.size();
    const qsizetype at = beforeTable ? m_endedBeforeTable : m_wordsAt;
    if (!beforeTable && (m_wordsBlock != m_blocks || m_wordsAt < m_stepStart)) {
        return;
    }
    insertMark(at, displaymarks::EdgeBeforeCut(termBefore, beforeTable));
}

void BoundedWriter::noteSeamsAtCut(const std::vector<Open>& reopened,
                                   bool itemAfter,
                                   int definitions,
                                   const QString& termBefore)
{
    // Between the terms and descriptions of a definition list, which have
    // no margins of their own but those they and the blocks in them declare:
    // the toolkit gives the blocks on either side of the cut the list's,
    // which it gives none amid it.
    if (definitions >= 0) {
        noteSeam(0, termBefore, -1, definitions);
    }
    // The cut closes every list open and opens it again after: each list
    // has a seam there. An item that the cut takes past it is the item after
    // the seam of its list, the one before it the item before.
    const auto innermost = std::find_if(reopened.rbegin(), reopened.rend(),
                                        [](const Open& open) { return open.role == ElementKind::List; });
    const Open* itemsList = itemAfter && innermost != reopened.rend() ? &*innermost : nullptr;
    // The item before the cut keeps the margins of the blocks that begin it
    // where the cut falls past them.
    int lists = 0;
    for (std::size_t index = 0; index < reopened.size(); ++index) {
        const Open& each = reopened[index];
        if (each.role == ElementKind::List && !readsItem(each)) {
            ++lists;
        } else if (each.role == ElementKind::List) {
            const bool itemGoesAfter = &each == itemsList;
            noteSeam(++lists,
                     itemGoesAfter ? each.itemHeightsBefore + each.ownBlockHeightsBefore
                                   : itemSeamHeights(reopened, index, true),
                     each.list);
        }
    }
}

bool BoundedWriter::reopensUnchanged(bool& insideBlocks) const
{
    // Inline markup gives every block inside it the same; a list numbers
    // its items from one again.
    insideBlocks =
        std::any_of(m_open.begin(), m_open.end(), [](const Open& open) { return open.role == ElementKind::Block; });
    return std::all_of(m_open.begin(), m_open.end(), [](const Open& open) { return open.reopensUnchanged; });
}

void BoundedWriter::reopenAfterCut(const std::vector<Open>& reopened, bool stepBegins)
{
    // A step begins with the sheets that stand before it, each before the
    // markup opened after it.
    std::size_t sheetsPlaced = m_sheetsInHead;
    for (std::size_t index = 0; index < reopened.size(); ++index) {
        Open each = reopened[index];
        if (stepBegins && each.written && each.sheetsBefore > sheetsPlaced) {
            writeSheetPlace(sheetsPlaced, each.sheetsBefore);
            sheetsPlaced = each.sheetsBefore;
        }
        each.reopened = true;
        if (each.role == ElementKind::List) {
            const bool continuesItem = index + 1 < reopened.size() && reopened[index + 1].written;
            const bool numbered = each.numbering.numbered();
            const QString marked = each.hidesBullets ? each.bulletAttributes : each.attributes;
            // The toolkit would number the list's items from one again: a
            // numbered list writes the markers of its later items itself.
            if (numbered) {
                each.attributes = each.writesMarkers ? each.attributes : WithoutMarkers(each.attributes);
                each.writesMarkers = true;
            } else {
                each.attributes = continuesItem ? WithoutMarkers(marked) : marked;
            }
            each.hidesBullets = !numbered && continuesItem;
            each.bulletAttributes = marked;
            each.continues = true;
            each.itemRead = readsItem(each);
            each.items = continuesItem ? 1 : 0;
            // The item it goes on with, where no item of the list was read,
            // is one a list began.
            each.itemsBegunByLists = each.itemRead ? 0 : each.items;
            if (readsInside(reopened, index)) {
                each.attributes = ListAttributesAfterCut(each.attributes);
            }
        }
        if (each.written) {
            AppendStartTag(m_body, each.tag, each.attributes);
        }
        m_open.push_back(each);
        ++m_depths[static_cast<int>(each.role)];
    }
    if (stepBegins && m_sheetStarts.size() > sheetsPlaced) {
        writeSheetPlace(sheetsPlaced, m_sheetStarts.size());
    }
}

BoundedPage BoundedWriter::page()
{
    settleListEnd();
    while (!m_displaced.empty()) {
        placeBack(false);
    }
    BoundedPage page;
    page.inHtmlElement = !editing();
    page.reading = !editing();
    if (m_richText) {
        page.head += QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />");
    }
    std::vector<QString> sheets = styleSheets();
    if (m_topUnderTheRoot) {
        // The page's blocks stand in <body> (and <html>), where the toolkit
        // finds siblings that it finds nowhere among the body's top-level
        // blocks as stored.
        for (QString& each : sheets) {
            each = richtextstyle::SiblingsBelowTheTop(each, page.inHtmlElement ? 2 : 1);
        }
    }
    const QString sheet = std::accumulate(sheets.begin(), sheets.end(), QString());
    dropSheetOnlyMarks(sheet);
    for (std::size_t inHead = 0; inHead < std::min(m_sheetsInHead, sheets.size()); ++inHead) {
        page.head += SheetElement(sheets[inHead]);
    }
    QStringList sheetsBeforePieces = placeSheets(sheets);
    page.bodyAttributes = m_bodyAttributes;
    QString closing;
    for (auto open = m_open.rbegin(); open != m_open.rend(); ++open) {
        AppendEndTag(closing, open->tag);
    }
    // A style sheet may give a block a margin, which would go to the first
    // block after a cut inside it as well: such cuts are taken back.
    BodyPieces cut = CutBody(std::move(m_body), m_cuts, m_blockCuts, sheet.isEmpty(), closing, m_costs);
    page.pieces = std::move(cut.pieces);
    page.sheetsBeforePieces = std::move(sheetsBeforePieces);
    page.blockCuts = std::move(cut.blockCuts);
    page.plainText = m_plain.text();
    page.costly = m_costs.costly();
    return page;
}

std::vector<QString> BoundedWriter::styleSheets()
{
    // Each rule of the sheet is matched against the elements it may match:
    // the rules past the work a sheet may cost are left out.
    richtextcosts::ElementCounts elements = m_elements;
    for (const auto& [tag, count] : m_elementsByTag) {
        elements.byName.insert(QString::fromLatin1(tag), count);
    }
    double styleWork = 0;
    QSet<QString> admitted;
    const auto admits = [this, &elements, &styleWork, &admitted](const QString& selectors) {
        const double work = richtextcosts::SelectorWork(selectors, elements);
        if (!m_costs.admits(Cost::StyleWork, styleWork + work)) {
            m_sheetRulesPastTheirWork = true;
            return false;
        }
        styleWork += work;
        admitted.insert(selectors);
        return true;
    };
    // A rule of the sheet may apply to every block: the heights it sets
    // count once per block, and for every line as the lines wrap at its font
    // when it sets one; when they do not fit the sheet sets none (edited, it
    // sets them, and they are counted).
    HeightAllowance alone = m_costs.bounds() ? HeightAllowance() : HeightAllowance::Counting();
    const std::vector<QStringView> sheets = sheetsRead();
    std::vector<QString> bounded = richtextstyle::BoundedStyleSheets(sheets, alone, admits);
    const QString sheet = std::accumulate(bounded.begin(), bounded.end(), QString());
    const double perBlock = richtextstyle::HeightBudget - alone.left();
    const bool setsFont = sheet.contains(QLatin1String("font")) || sheet.contains(QLatin1String("line-height"));
    const double lines = std::max(1, m_blocks) + (setsFont ? m_lineUnits * richtextstyle::MaximumFontPixels : 0);
    double sheetHeights = perBlock * lines;
    m_costs.admits(Cost::PageHeight, m_pageHeight + sheetHeights);
    if (sheetHeights > m_heights.left() && m_costs.bounds()) {
        HeightAllowance none(0);
        bounded = richtextstyle::BoundedStyleSheets(
            sheets, none, [&admitted](const QString& selectors) { return admitted.contains(selectors); });
        sheetHeights = 0;
    }
    m_costs.admits(Cost::SetHeights, richtextstyle::HeightBudget - m_heights.left() + sheetHeights);
    return bounded;
}

}  // namespace richtextintake::detail
