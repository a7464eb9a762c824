#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/intakeattributes.h"
#include "library/gui/proof/intakebounds.h"
#include "library/gui/proof/intakeelements.h"
#include "library/gui/proof/intakemarkup.h"
#include "library/gui/proof/intakeplaintext.h"
#include "library/gui/proof/intakewriter.h"
#include "library/gui/proof/listnumbering.h"
#include "library/gui/proof/richtextcosts.h"
#include "library/gui/proof/richtextstyle.h"

#include <QByteArray>
#include <QLatin1Char>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringView>

#include <libxml/xmlstring.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// The writer's lists: their items and the numbers the toolkit gives them,
// the markers a cut list writes itself, and the list ends the parser
// reports where the toolkit reads the list on.
namespace richtextintake::detail {

using richtextcosts::Cost;

namespace {

// The end of a list at a cut where an item of the list follows it (words
// the toolkit shows nothing of, which take the list's bottom margin from
// its last item and make no block, read whole or inserted), and where none
// has yet: of one length, so that the one turns into the other in place.
const QString ListEndGoingOn = QStringLiteral("<span style=\"display:none\"></span>");
const QString ListEndWaiting =
    QStringLiteral("<!--") + QString(ListEndGoingOn.size() - 7, QLatin1Char(' ')) + QStringLiteral("-->");

}  // namespace

bool BoundedWriter::startListItem(const QByteArray& tag, const xmlChar** attributes)
{
    // The toolkit reads an item outside a list as a block of its own (as
    // where the parser closes a list before an element that stands
    // between its items).
    if (innermost() != ElementKind::List && depthOf(ElementKind::Block) < MaximumBlockDepth) {
        enterFlow();
        open(tag, ElementKind::Block, attributesOf(tag, attributes));
        read(m_open.size() - 1, nullptr, PlainEdge::Block);
        return true;
    }
    if (innermost() != ElementKind::List) {
        unwrap("<br />");
        return true;
    }
    numberItem(attributes);
    return false;
}

void BoundedWriter::numberItem(const xmlChar** attributes)
{
    itemFollows(m_open.back());
    int number = m_open.back().nextNumber;
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        int value = 0;
        if (NumberAttribute(at, "value", value)) {
            number = std::clamp(value, -1'000'000, 1'000'000);
        }
    }
    // The toolkit numbers an item by its place in its list.
    const bool renumbered = number != m_open.back().nextNumber && m_open.back().numbering.numbered();
    // A list at the top level goes on in the next step once this one
    // is full.
    const bool topLevel = std::all_of(m_open.begin(), m_open.end() - 1,
                                      [](const Open& open) { return open.role == ElementKind::Inline; });
    // Not after an item that holds nothing: the toolkit lets the next item
    // take its place, as it does not where the item ends a step.
    const bool stepFull =
        topLevel && m_blocks - m_blocksAtCut >= MaximumStepBlocks && m_open.back().items > 0 && !endsWithEmptyBlocks();
    const bool split = m_open.back().items >= MaximumListItems || stepFull
                       || (renumbered && !m_open.back().writesMarkers) || m_open.back().hidesBullets;
    // Edited, a list stays one list, numbered as the toolkit numbers
    // it.
    if (split && !editing()) {
        splitList();
    } else {
        // A list inside a list goes on in the next step between its
        // items.
        cutBeforeBlock();
    }
    seamsGoOn(m_open.back().list);
    ++m_open.back().items;
    m_costs.admits(Cost::ListItems, m_open.back().items + m_open.back().separatedItems);
    m_open.back().nextNumber = number + 1;
    if (m_open.back().writesMarkers) {
        m_marker = m_open.back().numbering.marker(number) + QLatin1Char(' ');
        m_markerContinues = m_open.back().continues;
        m_markerStyle = m_open.back().numbering.keyword();
    } else if (m_open.back().continues && m_open.back().items == 1 && !m_open.back().hidesBullets) {
        // A list of bullets cut for the display says so on the first
        // character of its first item.
        m_itemMark = displaymarks::ListGoesOn();
    }
}

void BoundedWriter::openList(const QByteArray& tag, const xmlChar** attributes)
{
    int start = 1;
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        int value = 0;
        if (NumberAttribute(at, "start", value)) {
            start = std::clamp(value, -1'000'000, 1'000'000);
        }
    }
    const ListNumbering numbering = ListNumbering::Of(tag, attributes);
    // Edited, a list is numbered as the toolkit numbers it.
    const bool writesMarkers = numbering.numbered() && start != 1 && !editing();
    const QString written = attributesOf(tag, attributes);
    const bool beginsItem = noteItemBegunByList();
    open(tag, ElementKind::List, writesMarkers ? WithoutMarkers(written) : written);
    m_open.back().beginsItsItem = beginsItem;
    m_open.back().nextNumber = start;
    m_open.back().numbering = numbering;
    m_open.back().writesMarkers = writesMarkers;
    m_open.back().list = m_lists++;
}

bool BoundedWriter::noteItemBegunByList()
{
    if (!nothingOfItemWritten() || m_open.size() < 2 || m_open[m_open.size() - 2].role != ElementKind::List) {
        return false;
    }
    ++m_open[m_open.size() - 2].itemsBegunByLists;
    return true;
}

bool BoundedWriter::readsItem(const Open& list)
{
    return list.itemRead || list.items > list.itemsBegunByLists;
}

bool BoundedWriter::readsInside(const std::vector<Open>& open, std::size_t at)
{
    return std::any_of(open.begin() + static_cast<std::ptrdiff_t>(at), open.end(),
                       [](const Open& each) { return each.role == ElementKind::List && readsItem(each); });
}

void BoundedWriter::splitList()
{
    // After items that hold nothing, which the next item takes the place
    // of as the toolkit reads the list whole: the last of them is marked,
    // as at a step's cut.
    if (endsWithEmptyBlocks()) {
        markEmptyBeforeCut();
    }
    const Open list = m_open.back();
    const bool readInside = readsInside(m_open, m_open.size() - 1);
    closeTo(m_open.size() - 1, true);
    const bool writesMarkers = list.numbering.numbered();
    QString attributes = list.attributes;
    if (list.hidesBullets) {
        attributes = list.bulletAttributes;
    } else if (writesMarkers && !list.writesMarkers) {
        attributes = WithoutMarkers(list.attributes);
    }
    // The list goes on, not a list after it: its items are the siblings of
    // those before the cut for a sheet's rules, as read whole.
    const std::size_t depth = m_open.size();
    m_siblings.resize(std::max(m_siblings.size(), depth + 2));
    std::vector<richtextstyle::SheetRules::Element> around = m_siblings[depth];
    std::vector<richtextstyle::SheetRules::Element> items = std::move(m_siblings[depth + 1]);
    open(list.tag, list.role, readInside ? ListAttributesAfterCut(attributes) : attributes);
    m_siblings[depth] = std::move(around);
    m_siblings[depth + 1] = std::move(items);
    reopenedBeforeSheets(list.sheetsBefore);
    m_open.back().nextNumber = list.nextNumber;
    m_open.back().numbering = list.numbering;
    m_open.back().writesMarkers = writesMarkers;
    m_open.back().continues = true;
    m_open.back().list = list.list;
    m_open.back().itemRead = readsItem(list);
    m_open.back().lastItemPlace = list.lastItemPlace;
    if (m_open.back().itemRead) {
        noteSeam(depthOf(ElementKind::List), itemSeamHeights({list}, 0, true), list.list);
    }
}

std::vector<BoundedWriter::Open> BoundedWriter::itemAtCut(std::vector<Open>& reopened)
{
    const auto item = std::find_if(reopened.rbegin(), reopened.rend(),
                                   [](const Open& open) { return open.role == ElementKind::ListItem; });
    if (item == reopened.rend() || !item->written) {
        return {};
    }
    const auto index = static_cast<std::size_t>(reopened.rend() - item) - 1;
    if (std::vector<Open> begun = itemBegunByListAtCut(reopened, index); !begun.empty()) {
        takeItemsBegunByListsAtCut(reopened, begun);
        return begun;
    }
    const auto endsWithStartOf = [this](const Open& open) {
        QString tag;
        AppendStartTag(tag, open.tag, open.attributes);
        return m_body.endsWith(tag) ? tag.size() : qsizetype(0);
    };
    // The blocks begun in the item with nothing in them yet begin after the
    // cut: closed before it, each would be an empty block of its own.
    std::size_t begun = reopened.size();
    while (begun > index + 1 && reopened[begun - 1].role == ElementKind::Block) {
        const qsizetype tag = endsWithStartOf(reopened[begun - 1]);
        if (tag == 0) {
            break;
        }
        m_body.chop(tag);
        m_open[begun - 1].written = false;
        --begun;
    }
    if (begun == index + 1) {
        if (const qsizetype tag = endsWithStartOf(reopened[index])) {
            // Nothing of the item is written: it begins after the cut, with
            // the blocks that begin it, which the toolkit reads as its own.
            m_body.chop(tag);
            std::vector<Open> item(reopened.begin() + static_cast<std::ptrdiff_t>(index), reopened.end());
            for (Open& each : item) {
                each.written = true;
            }
            reopened.resize(index);
            takeOff(index);
            takeItemsBegunByListsAtCut(reopened, item);
            return item;
        }
    }
    reopened[index].written = false;
    return {};
}

std::vector<BoundedWriter::Open> BoundedWriter::itemBegunByListAtCut(std::vector<Open>& reopened, std::size_t index)
{
    if (reopened.size() <= index + 1 || reopened.back().role != ElementKind::List) {
        return {};
    }
    QString tags;
    for (std::size_t each = index; each < reopened.size(); ++each) {
        const ElementKind role = reopened[each].role;
        if (each > index && role != ElementKind::List && role != ElementKind::Block) {
            return {};
        }
        AppendStartTag(tags, reopened[each].tag, reopened[each].attributes);
    }
    if (!m_body.endsWith(tags)) {
        return {};
    }
    m_body.chop(tags.size());
    std::vector<Open> item(reopened.begin() + static_cast<std::ptrdiff_t>(index), reopened.end());
    for (Open& each : item) {
        each.written = true;
    }
    reopened.resize(index);
    takeOff(index);
    return item;
}

void BoundedWriter::takeItemsBegunByListsAtCut(std::vector<Open>& reopened, std::vector<Open>& item)
{
    while (true) {
        const auto around = std::find_if(reopened.rbegin(), reopened.rend(),
                                         [](const Open& open) { return open.role == ElementKind::ListItem; });
        if (around == reopened.rend()) {
            return;
        }
        std::vector<Open> begun =
            itemBegunByListAtCut(reopened, static_cast<std::size_t>(reopened.rend() - around) - 1);
        if (begun.empty()) {
            return;
        }
        item.insert(item.begin(), begun.begin(), begun.end());
    }
}

void BoundedWriter::beginItemAfterCut(const std::vector<Open>& item)
{
    // The list goes on after the cut with the item, as a list split
    // between two items does.
    Open& list = m_open.back();
    seamsGoOn(list.list);
    ++list.items;
    if (list.writesMarkers) {
        if (m_marker.isEmpty()) {
            m_marker = list.numbering.marker(list.nextNumber - 1) + QLatin1Char(' ');
            m_markerStyle = list.numbering.keyword();
        }
        m_markerContinues = true;
    } else {
        m_itemMark = displaymarks::ListGoesOn();
    }
    for (const Open& each : item) {
        AppendStartTag(m_body, each.tag, each.attributes);
        m_open.push_back(each);
        ++m_depths[static_cast<int>(each.role)];
    }
}

void BoundedWriter::writeListEndAtCut(int list)
{
    m_listEndsWritten.push_back({list, m_body.size()});
    m_body += ListEndWaiting;
}

void BoundedWriter::listEndsGoOn(int list)
{
    // Each checked where it stands: what a table moved since stands
    // elsewhere, and keeps the list's margin on the item before the cut.
    const auto goOn = [this, list](const ListEndWritten& end) {
        if (end.list != list) {
            return false;
        }
        if (QStringView(m_body).mid(end.at, ListEndWaiting.size()) == ListEndWaiting) {
            m_body.replace(end.at, ListEndGoingOn.size(), ListEndGoingOn);
        }
        return true;
    };
    m_listEndsWritten.erase(std::remove_if(m_listEndsWritten.begin(), m_listEndsWritten.end(), goOn),
                            m_listEndsWritten.end());
}

QString BoundedWriter::ListAttributesAfterCut(QString attributes)
{
    static const QRegularExpression Style(QStringLiteral(" style=\"([^\"]*)\""));
    const QString none = QStringLiteral("margin-top:0px;");
    const QRegularExpressionMatch style = Style.match(attributes);
    if (!style.hasMatch()) {
        return attributes + QStringLiteral(" style=\"%1\"").arg(none);
    }
    const QString declared = style.captured(1).trimmed();
    if (declared.endsWith(none)) {
        return attributes;
    }
    const bool ended = declared.isEmpty() || declared.endsWith(QLatin1Char(';'));
    attributes.insert(style.capturedEnd(1), (ended ? QStringLiteral(" ") : QStringLiteral("; ")) + none);
    return attributes;
}

void BoundedWriter::passItemMarkOn()
{
    // The toolkit reads the list's first item where the item would begin,
    // and no block of the item's own: the number or the mark of a list
    // going on that waits for the item goes to the next item of its list.
    m_marker.clear();
    if (!m_itemMark.isEmpty()) {
        m_itemMark.clear();
        --m_open[m_open.size() - 2].items;
    }
}

void BoundedWriter::writeMarker(bool beforeTable)
{
    if (!m_itemMark.isEmpty() && beforeTable) {
        // The name alone would have no character of the item's block to
        // name: the toolkit reads an empty block before the table.
        m_body += displaymarks::ListGoesOnBeforeTable();
        ++m_blockCharacters;
    } else {
        m_body += m_itemMark;
    }
    m_itemMark.clear();
    if (m_marker.isEmpty()) {
        return;
    }
    m_body += displaymarks::ItemNumber(m_marker, m_markerContinues, m_markerStyle);
    m_blockCharacters += static_cast<int>(m_marker.size());
    m_marker.clear();
}

void BoundedWriter::writeMarkerBeforeRule()
{
    if (m_itemMark.isEmpty() && m_marker.isEmpty()) {
        return;
    }
    // A character of the item's block carries the mark of its list going
    // on, as before a table.
    writeMarker(true);
    // The seams of a cut right before the item go in that block too, which
    // the item's stands in.
    if (!editing()) {
        markSeams(true);
    }
    m_body += displaymarks::BeforeNext();
    ++m_blockCharacters;
}

}  // namespace richtextintake::detail
