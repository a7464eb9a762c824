#include "library/gui/proof/intakewriter.h"

#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/intakeattributes.h"
#include "library/gui/proof/intakebounds.h"
#include "library/gui/proof/intakeelements.h"
#include "library/gui/proof/intakemarkup.h"
#include "library/gui/proof/intakepictures.h"
#include "library/gui/proof/intakeplaintext.h"
#include "library/gui/proof/picturesizes.h"
#include "library/gui/proof/richtextcosts.h"
#include "library/gui/proof/richtextstyle.h"

#include <QByteArray>
#include <QHash>
#include <QLatin1String>
#include <QString>

#include <libxml/xmlstring.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

// The writer's reading of the elements and words as the parser reports
// them: what each element becomes as it begins and ends.
namespace richtextintake::detail {

using richtextcosts::Cost;

void BoundedWriter::start(const char* name, const xmlChar** attributes, bool implied)
{
    settleListEnd(name);
    if (m_dropped > 0) {
        ++m_dropped;
        return;
    }
    endKeptAt(name);
    const ElementRule rule = FindElementRule(name, m_purpose);
    // The plain text is the same in both forms: an element that the Editing
    // form keeps as the toolkit reads it parts the words as a block, as in
    // the Reading form.
    m_partsAsBlock = editing() && FindElementRule(name, Purpose::Reading).role != rule.role;
    // The paragraph libxml2 adds around words outside any element is none
    // the toolkit reads: in either form the words stay in the block around.
    if (implied) {
        unwrap(nullptr);
        return;
    }
    // A kept element's name is a static text of the rules, read in place;
    // an unwrapped one's is the parser's, and is written nowhere.
    const char* written = rule.writtenAs ? rule.writtenAs : rule.name;
    const QByteArray tag = rule.role == ElementKind::Unwrapped
                               ? QByteArray()
                               : QByteArray::fromRawData(written, static_cast<qsizetype>(std::strlen(written)));
    if (EndsWhatIsOpen(name) && innermost() != ElementKind::Table && innermost() != ElementKind::Section
        && innermost() != ElementKind::Row) {
        endWhatIsOpenBefore();
    }
    if (rule.role == ElementKind::Section || rule.role == ElementKind::Row || rule.role == ElementKind::Cell) {
        resumeTable();
    }
    if (!startsByRole(rule.role, tag, attributes)) {
        openAsWritten(name, tag, rule.role, attributes);
    }
}

void BoundedWriter::endWhatIsOpenBefore()
{
    // What is open inside the innermost cell, or outside every table, ends
    // before it (and what stands before a table outside its cells ends
    // there too).
    std::size_t around = m_open.size();
    while (around > 0 && m_open[around - 1].role != ElementKind::Cell) {
        --around;
    }
    closeTo(m_displaced.empty() ? around : std::max(around, m_displaced.back().closeLevel));
}

void BoundedWriter::resumeTable()
{
    // The table goes on: what stood outside its cells before ends, and what
    // showed nothing (markup around rows or cells) is no more.
    while (!m_displaced.empty()) {
        const std::size_t from = std::min(m_displaced.back().closeLevel, m_open.size());
        if (std::any_of(m_open.begin() + static_cast<std::ptrdiff_t>(from), m_open.end(),
                        [](const Open& open) { return open.role == ElementKind::Table; })) {
            break;
        }
        placeBack(true);
    }
}

bool BoundedWriter::startsByRole(ElementKind role, const QByteArray& tag, const xmlChar** attributes)
{
    switch (role) {
    case ElementKind::Dropped:
        startDropped(tag);
        return true;
    case ElementKind::Meta:
        readMeta(attributes);
        return true;
    case ElementKind::Body:
        readBody(tag, attributes);
        return true;
    case ElementKind::Unwrapped:
        unwrap(nullptr);
        return true;
    case ElementKind::Break:
        writeBreak(tag, attributes);
        return true;
    case ElementKind::Rule:
        writeRule(tag, attributes);
        return true;
    case ElementKind::Picture:
        writePicture(tag, attributes);
        return true;
    case ElementKind::Inline:
        return unwrapsPast(ElementKind::Inline, MaximumInlineDepth, nullptr);
    case ElementKind::Block:
        return unwrapsPast(ElementKind::Block, MaximumBlockDepth, "<br />");
    case ElementKind::List:
        return unwrapsPast(ElementKind::List, MaximumListDepth, "<br />");
    case ElementKind::ListItem:
        return startListItem(tag, attributes);
    case ElementKind::Table:
        return unwrapsPast(ElementKind::Table, MaximumTableDepth, "<br />");
    case ElementKind::Section:
        if (innermost() != ElementKind::Table) {
            unwrap(nullptr);
            return true;
        }
        return false;
    case ElementKind::Row:
        startRowElement(tag, attributes);
        return true;
    case ElementKind::Cell:
        startCellElement(tag, attributes);
        return true;
    }
    return false;
}

bool BoundedWriter::unwrapsPast(ElementKind role, int deepest, const char* separator)
{
    if (depthOf(role) < deepest) {
        return false;
    }
    unwrap(separator);
    return true;
}

void BoundedWriter::startDropped(const QByteArray& tag)
{
    m_dropped = 1;
    // Among the blocks, a sheet is an element before the next, and so is any
    // element left out: the page holds an empty one in its place, which the
    // toolkit counts as it counts the element as stored and shows nothing
    // of (a sheet's place is written apart).
    if (!m_body.isEmpty()) {
        const ElementKind around = innermost();
        if (tag != "style" && around != ElementKind::Table && around != ElementKind::Section
            && around != ElementKind::Row && around != ElementKind::List && !(m_open.empty() && m_topUnderTheRoot)) {
            AppendStartTag(m_body, tag, QString());
            AppendEndTag(m_body, tag);
        }
        noteSibling(tag, QString(), false);
    }
    m_inStyle = tag == "style" && ++m_sheets <= MaximumStyleSheets;
    if (m_inStyle) {
        m_sheetText += QLatin1Char('\n');
        m_sheetStarts.push_back(m_sheetText.size());
    }
}

void BoundedWriter::readMeta(const xmlChar** attributes)
{
    QString metaName;
    QString metaContent;
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        const QString value = at[1] ? FromXml(at[1]) : QString();
        if (std::strcmp(reinterpret_cast<const char*>(at[0]), "name") == 0) {
            metaName = value;
        } else if (std::strcmp(reinterpret_cast<const char*>(at[0]), "content") == 0) {
            metaContent = value;
        }
    }
    // The toolkit's own mark of the HTML it wrote, which keeps its
    // paragraphs as it wrote them.
    m_richText = m_richText || (metaName == QLatin1String("qrichtext") && metaContent == QLatin1String("1"));
    unwrap(nullptr);
}

void BoundedWriter::readBody(const QByteArray& tag, const xmlChar** attributes)
{
    if (!m_bodySeen) {
        m_bodySeen = true;
        m_bodyAttributes = attributesOf(tag, attributes);
    }
    unwrap(nullptr);
}

void BoundedWriter::writeBreak(const QByteArray& tag, const xmlChar** attributes)
{
    enterFlow();
    writeMarker();
    m_plain.line();
    noteSibling(tag, attributesOf(tag, attributes), false);
    if (!within(Cost::BlockLines, ++m_blockLines, MaximumBlockLines)) {
        splitBlock(displaymarks::Parted::Line);
    } else {
        AppendStartTag(m_body, tag, attributesOf(tag, attributes), true);
        countElement(tag);
        beginBlock();
    }
    m_parted = true;
    m_run = 0;
    unwrap(nullptr);
}

void BoundedWriter::writeRule(const QByteArray& tag, const xmlChar** attributes)
{
    enterFlow();
    m_plain.edge(PlainEdge::Block);
    cutBeforeBlock(true);
    tableMarkBeforeBlock();
    // After the cut, which may take the item the rule begins past it.
    writeMarkerBeforeRule();
    markFramesBeforeRule();
    const QString kept = attributesOf(tag, attributes);
    noteSibling(tag, kept, false);
    AppendStartTag(m_body, tag, kept, true);
    countElement(tag);
    // A rule is a block of its own, and what follows it another.
    beginBlock();
    beginBlock();
    m_parted = true;
    m_run = 0;
    unwrap(nullptr);
}

void BoundedWriter::writePicture(const QByteArray& tag, const xmlChar** attributes)
{
    if (tableOverflows(1)) {
        endTables();
    }
    enterFlow();
    writeMarker();
    m_plain.edge(PlainEdge::Space);
    const bool charactersFull = !within(Cost::BlockCharacters, ++m_blockCharacters, MaximumBlockCharacters);
    if (!within(Cost::BlockPictures, ++m_blockPictures, MaximumBlockPictures) || charactersFull) {
        splitBlock();
        m_blockPictures = 1;
    }
    const QString kept = attributesOf(QByteArrayLiteral("img"), attributes);
    const QString shown = PictureAttributes(kept, attributes, m_heights, m_pictureSizes);
    markStoredHeightsOnPicture();
    noteSibling(tag, kept, false);
    AppendStartTag(m_body, tag, shown, true);
    if (!editing()) {
        // Past the heights a page may set, the display shows the picture
        // smaller: the mark after it holds its sizes as stored, as the
        // Editing form writes them.
        richtextstyle::HeightAllowance counting = richtextstyle::HeightAllowance::Counting();
        const QString stored =
            PictureAttributes(KeptAttributes(QByteArrayLiteral("img"), attributes, counting, true, nullptr), attributes,
                              counting, m_pictureSizes);
        if (stored != shown) {
            const QHash<QString, QString> sizes = PictureSizesRead(stored);
            if (sizes != PictureSizesRead(shown)) {
                m_body += displaymarks::PictureAsStored(displaymarks::StoredSizesText(sizes));
            }
        }
    }
    countElement(tag);
    m_marks = 0;
    unwrap(nullptr);
}

void BoundedWriter::openAsWritten(const char* name, const QByteArray& tag, ElementKind role, const xmlChar** attributes)
{
    if (role == ElementKind::Table) {
        enterCell();
    } else if (role != ElementKind::ListItem && role != ElementKind::Section) {
        enterFlow();
    }
    // Past the heights a page may set, a font size may be left out.
    const bool heightsShort = m_heights.left() < 2 * richtextstyle::MaximumExtent;
    if (role == ElementKind::List) {
        openList(tag, attributes);
        noteFontSizes(tag, attributes, m_open.back().attributes, heightsShort);
        m_open.back().linePixels = LinePixels(attributes);
        read(m_open.size() - 1, nullptr, PlainEdge::Block);
        return;
    }
    const QString kept = attributesOf(tag, attributes);
    open(tag, role, EndsWhatIsOpen(name) ? WithoutParagraphMargins(kept) : kept);
    noteFontSizes(tag, attributes, kept, heightsShort);
    noteStoredHeights(tag, role, attributes, kept, heightsShort);
    m_open.back().linePixels = LinePixels(attributes);
    if (m_open.back().linePixels > 0 && (role == ElementKind::Inline || role == ElementKind::Block)) {
        richtextstyle::HeightAllowance none(0);
        m_open.back().sizeless = KeptAttributes(tag, attributes, none, false, nullptr);
    }
    read(m_open.size() - 1, nullptr, role == ElementKind::Inline ? PlainEdge::None : PlainEdge::Block);
}

void BoundedWriter::end(bool atTextEnd, const char* name, const QByteArray& beforeStart, const EndTagRead& endTag)
{
    if (m_dropped > 0 || m_reading.empty() || !holdsEnd(m_reading.back(), name, beforeStart)) {
        settleListEnd();
    }
    if (m_dropped > 0) {
        if (--m_dropped == 0) {
            if (m_inStyle) {
                placeSheet();
            }
            m_inStyle = false;
        }
        return;
    }
    if (m_reading.empty()) {
        return;
    }
    const Reading reading = m_reading.back();
    m_reading.pop_back();
    if (endTagEndsKept(reading, name, endTag)) {
        return;
    }
    if (holdsEnd(reading, name, beforeStart)) {
        m_heldEnds.push_back(HeldEnd{reading, atTextEnd, QByteArray(name), beforeStart});
        return;
    }
    endReading(reading, atTextEnd);
}

bool BoundedWriter::holdsEnd(const Reading& reading, const char* name, const QByteArray& beforeStart) const
{
    // The ends the parser reports for one start tag come innermost first,
    // each of an element written right around the one before.
    if (beforeStart.isEmpty() || (!m_heldEnds.empty() && m_heldEnds.back().beforeStart != beforeStart)) {
        return false;
    }
    const std::size_t above = m_heldEnds.empty() ? m_open.size() : m_heldEnds.back().reading.keep;
    return above > 0 && above <= m_open.size() && reading.keep + 1 == above
           && ReadInsideWhereTheParserEnds(name, beforeStart.constData(), m_heldEnds.empty());
}

void BoundedWriter::settleListEnd(const char* starting)
{
    if (m_heldEnds.empty()) {
        return;
    }
    const std::vector<HeldEnd> held = std::move(m_heldEnds);
    m_heldEnds.clear();
    if (starting && held.front().beforeStart == starting) {
        for (auto ending = held.rbegin(); ending != held.rend(); ++ending) {
            m_keptLists.push_back({ending->reading.keep, ending->name});
        }
        return;
    }
    for (const HeldEnd& ending : held) {
        endReading(ending.reading, ending.atTextEnd);
    }
}

void BoundedWriter::endKeptAt(const char* starting)
{
    // The toolkit ends a paragraph at another, an item at another, a term
    // or a definition at either, as the parser would have.
    while (!m_keptLists.empty() && m_keptLists.back().index + 1 == m_open.size()
           && !ReadInsideWhereTheParserEnds(m_keptLists.back().name.constData(), starting, true)) {
        closeTo(m_keptLists.back().index);
        m_plain.edge(PlainEdge::Block);
    }
}

bool BoundedWriter::endTagEndsKept(const Reading& reading, const char* name, const EndTagRead& endTag)
{
    if (endTag.at < 0 || reading.keep >= m_open.size()) {
        return false;
    }
    if (endTag.at != m_keptEndTagAt) {
        // The innermost kept element of the tag's name inside the parser's,
        // which the tag ends for the toolkit.
        const auto kept = std::find_if(m_keptLists.rbegin(), m_keptLists.rend(), [&](const KeptList& each) {
            return each.name == endTag.name && each.index > reading.keep;
        });
        if (kept == m_keptLists.rend()) {
            return false;
        }
        const std::size_t index = kept->index;
        const ElementKind role = m_open[index].role;
        closeTo(index);
        m_plain.edge(role == ElementKind::Inline ? PlainEdge::None : PlainEdge::Block);
        m_keptEndTagAt = endTag.at;
    }
    // The elements the parser ends for that tag stay open, kept.
    const auto after = std::upper_bound(m_keptLists.begin(), m_keptLists.end(), reading.keep,
                                        [](std::size_t index, const KeptList& each) { return index < each.index; });
    m_keptLists.insert(after, KeptList{reading.keep, QByteArray(name)});
    return true;
}

void BoundedWriter::strayEnd(const char* name)
{
    settleListEnd();
    if (m_dropped > 0) {
        return;
    }
    const auto kept = std::find_if(m_keptLists.rbegin(), m_keptLists.rend(),
                                   [name](const KeptList& each) { return each.name == name; });
    if (kept == m_keptLists.rend()) {
        return;
    }
    // The kept element ends at its own end tag, and so does what is open
    // inside it; but a kept list does not where a list the parser holds
    // open stands inside it.
    const std::size_t index = kept->index;
    if (m_open[index].role == ElementKind::List
        && std::any_of(m_open.begin() + static_cast<std::ptrdiff_t>(index) + 1, m_open.end(),
                       [](const Open& open) { return open.role == ElementKind::List; })) {
        return;
    }
    const ElementKind role = m_open[index].role;
    closeTo(index);
    m_plain.edge(role == ElementKind::Inline ? PlainEdge::None : PlainEdge::Block);
}

void BoundedWriter::endReading(const Reading& reading, bool atTextEnd)
{
    // What stood in a table outside its cells ends with the element around,
    // but for a section of the table and an element not written (whose
    // words went where the toolkit shows them): the toolkit reads on in its
    // block after those.
    while (!m_displaced.empty() && m_reading.size() < m_displaced.back().readings) {
        Displaced& displaced = m_displaced.back();
        const std::size_t inside = reading.keep - displaced.base;
        if (reading.keep >= displaced.base
            && (inside >= displaced.structure.size() || displaced.structure[inside].role == ElementKind::Section)) {
            while (displaced.structure.size() > inside) {
                AppendEndTag(displaced.tail, displaced.structure.back().tag);
                displaced.structure.pop_back();
            }
            displaced.readings = m_reading.size();
            m_plain.edge(reading.edge);
            return;
        }
        placeBack(false);
    }
    // The toolkit reads the line end that ends a preformatted block before
    // its end tag as nothing, and one before the text's end as an empty
    // line: edited, that line stays; shown, the block ends there, marked so
    // that the line leaves the window.
    if (atTextEnd && !m_endLineKept && !m_open.empty() && m_open.back().preformatted
        && m_open.back().role != ElementKind::Inline && m_body.endsWith(QLatin1Char('\n'))) {
        if (editing()) {
            m_body += QLatin1Char('\n');
        } else {
            m_body.insert(m_body.size() - 1, displaymarks::LineAfter());
        }
        m_endLineKept = true;
    }
    closeTo(reading.keep);
    if (reading.separator) {
        separate(reading.separator);
    }
    m_plain.edge(reading.edge);
}

void BoundedWriter::text(const QString& text)
{
    settleListEnd();
    if (m_dropped > 0) {
        if (m_inStyle && m_sheetText.size() < MaximumStyleCharacters) {
            m_sheetText += text.left(MaximumStyleCharacters - m_sheetText.size());
        }
        return;
    }
    const ElementKind around = innermost();
    const bool bare = around == ElementKind::Table || around == ElementKind::Section || around == ElementKind::Row
                      || around == ElementKind::List;
    if (bare && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); })) {
        return;
    }
    ++m_elements.texts;
    m_plain.words(text, inPreformatted());
    QStringView rest(text);
    if (tableOverflows(static_cast<int>(text.size()))) {
        // The table ends where the words allow: a word that the text goes on
        // with stays whole in it.
        qsizetype word = 0;
        while (!m_parted && word < rest.size() && !rest.at(word).isSpace()) {
            ++word;
        }
        if (word > 0) {
            enterFlow();
            writeMarker();
            writeWords(rest.left(word));
        }
        endTables();
        rest = rest.mid(word);
    }
    enterFlow();
    writeMarker();
    writeWords(rest);
}

bool BoundedWriter::nothingOfItemWritten() const
{
    // A start tag ends with '>': the tag is written out to compare only
    // where the body does.
    if (m_open.empty() || m_open.back().role != ElementKind::ListItem || !m_open.back().written
        || !m_body.endsWith(QLatin1Char('>'))) {
        return false;
    }
    QString itemTag;
    AppendStartTag(itemTag, m_open.back().tag, m_open.back().attributes);
    return m_body.endsWith(itemTag);
}

void BoundedWriter::open(const QByteArray& tag, ElementKind role, const QString& attributes)
{
    // A list that begins an item, nothing of the item written before it: a
    // step's cut before it takes the item to the next step with it, as a
    // block's does.
    if (role == ElementKind::Block || role == ElementKind::List || role == ElementKind::ListItem) {
        tableMarkBeforeBlock();
    }
    const bool beginsItem = role == ElementKind::List && nothingOfItemWritten();
    const bool tableBeginsItem = role == ElementKind::Table && nothingOfItemWritten();
    // The same of a term or description, whose own block the toolkit reads
    // empty before the table too.
    const bool tableBeginsTerm = role == ElementKind::Table && !m_open.empty()
                                 && (m_open.back().tag == "dd" || m_open.back().tag == "dt") && [this]() {
                                        QString termTag;
                                        AppendStartTag(termTag, m_open.back().tag, m_open.back().attributes);
                                        return m_body.endsWith(termTag);
                                    }();
    if (role == ElementKind::Table || (role == ElementKind::List && !beginsItem)) {
        writeMarker(role == ElementKind::Table);
    }
    // The seams of a cut right before the item go in the item's own block,
    // which the toolkit reads empty before the table, not in the table.
    if ((tableBeginsItem || tableBeginsTerm) && !editing()) {
        markItemHeightsBeforeTable();
        markSeams(true);
    }
    if (role == ElementKind::Table && m_open.empty() && !m_body.isEmpty()) {
        m_cuts.push_back(m_body.size());
        m_blocksAtCut = m_blocks;
        m_stepStart = m_body.size();
    } else if (role != ElementKind::Inline && role != ElementKind::Table) {
        cutBeforeBlock(role == ElementKind::Block || beginsItem);
    }
    if (beginsItem) {
        passItemMarkOn();
    }
    // A block that begins its item, nothing of the item written before it,
    // or nothing of a block that begins it.
    const bool itemBlock = role == ElementKind::Block && nothingOfItemWritten();
    const auto beginsBlockAround = [this]() {
        QString blockTag;
        AppendStartTag(blockTag, m_open.back().tag, m_open.back().attributes);
        return m_open.back().beginsItem && m_body.endsWith(blockTag);
    };
    const bool beginsOwnBlock = itemBlock || (role == ElementKind::Block && !m_open.empty() && beginsBlockAround());
    if (!beginsOwnBlock && role != ElementKind::Inline && !m_open.empty() && m_open.back().beginsItem) {
        const auto list = std::find_if(m_open.rbegin(), m_open.rend(),
                                       [](const Open& open) { return open.role == ElementKind::List; });
        if (list != m_open.rend() && list->ownBlocks > 0
            && !list->ownBlockHeights.endsWith(displaymarks::FollowedInItem())) {
            list->ownBlockHeights += displaymarks::FollowedInItem();
        }
    }
    if (role != ElementKind::Inline && role != ElementKind::List && role != ElementKind::Section) {
        beginBlock();
    }
    if (role == ElementKind::Table && depthOf(ElementKind::Table) == 0) {
        m_tableCharacters = 0;
    }
    const qsizetype startTag = m_body.size();
    if (tableBeginsTerm) {
        m_open.back().blockBeforeTable = startTag;
    }
    noteSibling(tag, attributes, true);
    AppendStartTag(m_body, tag, attributes);
    Open opened;
    opened.tag = tag;
    opened.role = role;
    opened.attributes = attributes;
    opened.itemBlock = itemBlock;
    opened.beginsItem = beginsOwnBlock;
    const Open* around = m_open.empty() ? nullptr : &m_open.back();
    opened.preformatted =
        (around && around->preformatted) || tag == "pre" || attributes.contains(QLatin1String("white-space:pre"));
    opened.width = around ? around->width : PageWidth;
    if (role == ElementKind::Cell) {
        opened.width /= std::max(1, m_tables.back().grid.columns());
    }
    if (role == ElementKind::Cell || role == ElementKind::Table || role == ElementKind::Block) {
        opened.width = std::min(opened.width, GivenWidth(attributes));
    }
    opened.reopensUnchanged =
        role == ElementKind::Inline || (role == ElementKind::Block && ReopensUnchanged(tag, attributes));
    opened.sheetsBefore = m_sheetStarts.size();
    countElement(tag);
    m_open.push_back(std::move(opened));
    ++m_depths[static_cast<int>(role)];
    if (role != ElementKind::Inline) {
        m_parted = true;
        m_run = 0;
        resetBlock();
    } else {
        ++m_blockFormatChanges;
        m_costs.admits(Cost::BlockFormatChanges, m_blockFormatChanges);
    }
    if (role == ElementKind::Table) {
        m_tables.emplace_back();
        m_tables.back().start = startTag;
    }
}

void BoundedWriter::closeTo(std::size_t size, bool atCut)
{
    while (m_open.size() > size) {
        // An item that holds empty blocks alone, which the next item takes
        // the place of as the toolkit reads the list: the mark of its list
        // going on waits for that item's words, and so does its number,
        // which that item takes (as where the item holds nothing).
        const bool numberWaits = m_open.back().role == ElementKind::ListItem && !m_marker.isEmpty()
                                 && m_open.size() >= 2 && (endsWithEmptyBlocks() || nothingOfItemWritten());
        if (numberWaits) {
            m_marker.clear();
            --m_open[m_open.size() - 2].nextNumber;
        } else if (m_open.back().role == ElementKind::ListItem
                   && !(m_marker.isEmpty() && (endsWithEmptyBlocks() || nothingOfItemWritten()))) {
            writeMarker();
        }
        if (m_open.back().role == ElementKind::Cell) {
            endCell();
        }
        if (m_open.back().role == ElementKind::Cell && !m_tables.empty()) {
            // What stands after it outside every cell goes on in it.
            TableWritten& table = m_tables.back();
            std::size_t inside = m_open.size();
            while (m_open[inside - 1].role != ElementKind::Table) {
                --inside;
            }
            table.lastCellEnd = m_body.size();
            table.cellPath.assign(m_open.begin() + static_cast<std::ptrdiff_t>(inside), m_open.end());
            table.cellGrid = table.grid;
        }
        const Open closed = std::move(m_open.back());
        m_open.pop_back();
        m_frameHeightsWaiting -= closed.frameHeights.isEmpty() ? 0 : 1;
        m_directionGoesOn = m_directionGoesOn || closed.attributes.contains(QLatin1String(" dir="));
        --m_depths[static_cast<int>(closed.role)];
        if (closed.written) {
            // A block ended right after others ends with them: the block
            // before its end is the last of each. Inline markup ends none; a
            // table is followed by a block of its own.
            const bool afterEnded = m_endedAt == m_body.size();
            if (closed.role == ElementKind::Row && !m_tables.empty()) {
                holdRooms(true);
            }
            if (closed.role == ElementKind::List && atCut && !editing()) {
                writeListEndAtCut(closed.list);
            }
            AppendEndTag(m_body, closed.tag);
            if (closed.role == ElementKind::Table) {
                m_endedBlocks.clear();
                m_wordsBlock = -1;
            } else if (closed.role != ElementKind::Inline) {
                const bool afterTable = afterEnded && m_endedBlocks.isEmpty();
                m_endedBlocks = displaymarks::BeginsItem(QString::fromLatin1(closed.tag), closed.heights)
                                + (afterEnded ? m_endedBlocks : QString());
                m_endedBeforeTable = afterTable ? closed.blockBeforeTable : -1;
            }
            if (closed.role != ElementKind::Inline || afterEnded) {
                m_endedAt = m_body.size();
            }
        }
        if (closed.role != ElementKind::Inline) {
            m_parted = true;
            m_run = 0;
            resetBlock();
        } else {
            ++m_blockFormatChanges;
            m_costs.admits(Cost::BlockFormatChanges, m_blockFormatChanges);
        }
        while (!m_keptLists.empty() && m_keptLists.back().index >= m_open.size()) {
            m_keptLists.pop_back();
        }
        if (closed.role == ElementKind::Table) {
            m_tables.pop_back();
        } else if (closed.role == ElementKind::Row && !m_tables.empty()) {
            m_tables.back().grid.endRow();
            m_costs.admits(Cost::TableCells, m_tables.back().grid.cells());
        }
    }
}

void BoundedWriter::unwrap(const char* separator)
{
    if (separator) {
        separate(separator);
    }
    const PlainEdge edge = !separator                              ? PlainEdge::None
                           : std::strcmp(separator, "<br />") == 0 ? PlainEdge::Block
                                                                   : PlainEdge::Space;
    read(m_open.size(), separator, edge);
}

void BoundedWriter::read(std::size_t keep, const char* separator, PlainEdge edge)
{
    if (m_partsAsBlock) {
        edge = PlainEdge::Block;
    }
    m_plain.edge(edge);
    m_reading.push_back({keep, separator, edge});
}

void BoundedWriter::separate(const char* separator)
{
    // One break or space parts the words; a run of them would only add
    // empty lines.
    // Nor is anything written between the rows or cells of a table: its
    // cells part the words.
    const ElementKind around = innermost();
    if (m_parted || around == ElementKind::Table || around == ElementKind::Section || around == ElementKind::Row) {
        return;
    }
    enterFlow();
    const bool line = std::strcmp(separator, "<br />") == 0;
    const bool full = line ? !within(Cost::BlockLines, ++m_blockLines, MaximumBlockLines)
                           : !within(Cost::BlockCharacters, ++m_blockCharacters, MaximumBlockCharacters);
    if (full) {
        splitBlock(line ? displaymarks::Parted::Line : displaymarks::Parted::Space);
    } else {
        m_body += QLatin1String(separator);
    }
    m_parted = true;
    m_run = 0;
}

void BoundedWriter::countElement(const QByteArray& tag)
{
    ++m_elementsByTag[tag];
    ++m_elements.elements;
    int& siblings = m_open.empty() ? m_bodyChildren : m_open.back().children;
    m_elements.mostSiblings = std::max(m_elements.mostSiblings, ++siblings);
    m_elements.deepest = std::max(m_elements.deepest, static_cast<int>(m_open.size()) + 1);
}

}  // namespace richtextintake::detail
