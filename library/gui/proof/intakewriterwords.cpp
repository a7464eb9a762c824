#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/intakeattributes.h"
#include "library/gui/proof/intakebounds.h"
#include "library/gui/proof/intakeelements.h"
#include "library/gui/proof/intakemarkup.h"
#include "library/gui/proof/intakewriter.h"
#include "library/gui/proof/richtextcosts.h"
#include "library/gui/proof/richtextstyle.h"

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QLatin1Char>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <libxml/xmlstring.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

// The writer's words: the blocks and lines they make, what each block
// costs the toolkit, and the height the font sizes around them add.
namespace richtextintake::detail {

using richtextcosts::Cost;

namespace {

// Whether `point` is a mark that combines with the character before it.
bool IsCombiningMark(char32_t point)
{
    const QChar::Category category = QChar::category(point);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

// `declarations` as a style attribute, for the readers of one.
QString StyleAttribute(QStringView declarations)
{
    return QStringLiteral(" style=\"%1\"").arg(declarations.toString().replace(QLatin1Char('"'), QLatin1Char('\'')));
}

// What `body` holds from its last '<' on, white space after it left out:
// empty where it holds none.
QStringView LastTag(const QString& body)
{
    const QStringView written = QStringView(body).trimmed();
    const qsizetype tag = written.lastIndexOf(QLatin1Char('<'));
    return tag < 0 ? QStringView() : written.mid(tag);
}

// Whether `body` ends with a rule, white space after it: the toolkit reads
// words after a rule that a name without a character stands before in the
// rule's block.
bool EndsWithRule(const QString& body)
{
    const QStringView last = LastTag(body);
    return last.startsWith(QLatin1String("<hr")) && last.endsWith(QLatin1String("/>"));
}

// Where the body holds the place of sheets: "<style>first-end</style>",
// which the page's sheets replace.
constexpr QLatin1String SheetPlaceStart("<style>");
constexpr QLatin1String SheetPlaceEnd("</style>");

// The first sheet of a place and the one after its last, of the text
// between its start and end ("first-end").
std::pair<std::size_t, std::size_t> SheetPlaceRange(QStringView range)
{
    const qsizetype dash = range.indexOf(QLatin1Char('-'));
    return {static_cast<std::size_t>(range.left(dash).toULongLong()),
            static_cast<std::size_t>(range.mid(dash + 1).toULongLong())};
}

}  // namespace

void BoundedWriter::writeWords(QStringView text)
{
    settleDirection();
    const bool preformatted = inPreformatted();
    double linePixels = linePixelsAround();
    const double width = m_open.empty() ? PageWidth : m_open.back().width;
    // Past the height of the page, the font sizes around go where the words
    // allow.
    bool tooTall = false;
    // The words before `written` are in the body (or left out); the rest
    // go in before anything else does.
    qsizetype written = 0;
    // The combining marks past those a character shows, left out since
    // `written`: a mark of the display carries them, written where they
    // stood once they end.
    QString leftOut;
    const auto writeUpTo = [&](qsizetype end) {
        if (!leftOut.isEmpty()) {
            markStoredSizes();
        } else if (end > written) {
            // After the white space that begins the words where white space
            // or a block's edge stands before them: the toolkit runs white
            // space together only where nothing stands between.
            const bool parted = written == 0 ? m_parted : text.at(written - 1).isSpace();
            qsizetype space = written;
            while (parted && space < end && text.at(space).isSpace()) {
                ++space;
            }
            if (space < end) {
                AppendEscaped(m_body, text.mid(written, space - written));
                written = space;
                markStoredSizes();
                if (m_wordsBlock != m_blocks) {
                    m_wordsAt = m_body.size();
                    m_wordsBlock = m_blocks;
                }
                // After the name of a list going on, which the words'
                // first character carries first.
                markStoredHeights();
            }
        }
        if (!leftOut.isEmpty()) {
            m_body += displaymarks::LeftOut(leftOut, m_leftOutAgain);
            m_leftOutAgain = !m_leftOutAgain;
            leftOut.clear();
        }
        AppendEscaped(m_body, text.mid(written, end - written));
        written = end;
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype start = at;
        const QChar c = text.at(at);
        // A character above U+FFFF is its two halves together.
        const qsizetype length =
            c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
        const char32_t point = length == 2 ? QChar::surrogateToUcs4(c, text.at(at + 1)) : c.unicode();
        at += length - 1;
        if (IsCombiningMark(point)) {
            if (!within(Cost::CombiningMarks, ++m_marks, MaximumCombiningMarks)) {
                // Those left out just before it go on with it.
                if (start > written) {
                    writeUpTo(start);
                }
                leftOut += text.mid(start, length);
                written = at + 1;
            }
            continue;
        }
        m_marks = 0;
        if (point == LineSeparator || point == ParagraphSeparator || (preformatted && point == '\n')) {
            // The separator is written as the line or block it makes.
            writeUpTo(start);
            written = at + 1;
            if (point == LineSeparator) {
                breakLine();
            } else {
                breakBlock(c);
            }
            tooTall = false;
            linePixels = linePixelsAround();
            continue;
        }
        const bool breaks = c.isSpace() || c == QChar(ZeroWidthSpace);
        m_run = breaks ? 0 : m_run + 1;
        if (!within(Cost::RunCharacters, m_run, MaximumRunCharacters)) {
            writeUpTo(start);
            m_body += displaymarks::Added(QStringView(u"\u200B"));
            m_run = 1;
        }
        // A long or costly block is parted where its words allow, and so
        // are the font sizes around a page as tall as it may be.
        const bool blockFull = !within(Cost::BlockCharacters, ++m_blockCharacters, MaximumBlockCharacters);
        if ((blockFull || blockCostsFull()) && (breaks || m_run == 1)) {
            writeUpTo(start);
            partFullBlock(m_run, c.isSpace() && !preformatted);
            linePixels = linePixelsAround();
        }
        if (tooTall && (breaks || m_run == 1)) {
            writeUpTo(start);
            goOnWithoutFontSizes(m_run);
            tooTall = false;
            linePixels = linePixelsAround();
        }
        const bool wrapped = countInBlock(point, linePixels, width);
        // Every line of a table, whose cells may be narrow, counts its
        // height; elsewhere the height its font sizes add.
        const double lineHeight = linePixels + (depthOf(ElementKind::Table) > 0 ? NormalLinePixels : 0);
        if (wrapped && m_costs.bounds() && lineHeight > 0 && !m_heights.take(lineHeight)) {
            tooTall = true;
        }
    }
    writeUpTo(text.size());
    m_parted = text.isEmpty() ? m_parted : text.back().isSpace();
}

void BoundedWriter::settleDirection()
{
    if (m_directionGoesOn) {
        m_directionGoesOn = std::any_of(m_open.begin(), m_open.end(), [](const Open& open) {
            return open.attributes.contains(QLatin1String(" dir="));
        });
    }
}

void BoundedWriter::partFullBlock(int run, bool lostSpace)
{
    // The space that the block's edge takes away.
    splitBlock(lostSpace ? displaymarks::Parted::Space : displaymarks::Parted::Nothing);
    m_run = run;
    m_blockCharacters = 1;
}

void BoundedWriter::goOnWithoutFontSizes(int run)
{
    // A cell cannot go on without its font size or its width: the table
    // ends, and its words go on after it.
    if (depthOf(ElementKind::Table) > 0) {
        endTables();
        enterFlow();
    }
    dropFontSizes(true);
    m_run = run;
}

bool BoundedWriter::countInBlock(char32_t point, double linePixels, double width)
{
    if (point == '\t') {
        m_costs.admits(Cost::BlockTabs, ++m_blockTabs);
    }
    QChar::Direction direction = QChar::direction(point);
    direction = direction == QChar::DirAL ? QChar::DirR : direction;
    if (direction == QChar::DirL || direction == QChar::DirR) {
        if (m_blockDirection != QChar::DirON && direction != m_blockDirection) {
            m_costs.admits(Cost::BlockDirectionChanges, ++m_blockDirectionChanges);
        }
        m_blockDirection = direction;
    }
    // A wide character (of the scripts written in squares) takes its font's
    // size; any other about half as much.
    const bool wide = (point >= 0x1100 && point <= 0x115F) || (point >= 0x2E80 && point <= 0xA4CF)
                      || (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xF900 && point <= 0xFAFF)
                      || (point >= 0xFE30 && point <= 0xFE4F) || (point >= 0xFF00 && point <= 0xFF60)
                      || point >= 0x20000;
    const double advance = (wide ? 1.0 : 0.55) * (NormalTextPixels + linePixels / 2);
    m_lineUnits += (wide ? 1.0 : 0.55) / width;
    m_lineFill += advance;
    if (m_lineFill <= width) {
        return false;
    }
    // The line wraps: another line at the same height.
    m_lineFill = advance;
    m_pageHeight += NormalLinePixels + linePixels;
    m_costs.admits(Cost::PageHeight, m_pageHeight);
    return true;
}

bool BoundedWriter::blockCostsFull() const
{
    return m_costs.bounds()
           && (m_blockTabs >= richtextcosts::MaximumBlockTabs
               || m_blockDirectionChanges >= richtextcosts::MaximumBlockDirectionChanges
               || m_blockFormatChanges >= richtextcosts::MaximumBlockFormatChanges);
}

void BoundedWriter::breakLine()
{
    // As a line break does. The toolkit reads the separator as a space
    // where white space runs together.
    if (!within(Cost::BlockLines, ++m_blockLines, MaximumBlockLines)) {
        const bool preformatted = inPreformatted();
        splitBlock(preformatted ? displaymarks::Parted::Line : displaymarks::Parted::Space);
    } else {
        m_body += QChar(LineSeparator);
        beginBlock();
    }
    m_parted = true;
    m_run = 0;
}

void BoundedWriter::breakBlock(QChar separator)
{
    // The block a cut began ends with no words in it: its seams stand in it.
    if (!m_seams.empty()) {
        markSeams(true);
    }
    for (std::size_t index = m_open.size(); index > 0; --index) {
        Open& list = m_open[index - 1];
        if (list.role == ElementKind::List) {
            m_costs.admits(Cost::ListItems, list.items + ++list.separatedItems);
            break;
        }
    }
    // As a block does: a step may end here, the cut parting the blocks. The
    // toolkit reads the separator as parting the block it stands in in two
    // of the same kind: an item's own block in two items, another block
    // (of an item, after its first) in two blocks.
    const auto block =
        std::find_if(m_open.rbegin(), m_open.rend(), [](const Open& open) { return open.role != ElementKind::Inline; });
    const bool itemsOwn =
        block != m_open.rend() && ((block->role == ElementKind::ListItem && block->written) || block->itemBlock);
    // The toolkit drops the line end of preformatted words right before the
    // end tag that a cut writes: an empty line there holds a character
    // added for it (and one right after the start tag written again holds
    // the seam's mark, above).
    const bool emptyLine = separator == QLatin1Char('\n') && m_body.endsWith(QLatin1Char('\n'));
    if (!cutBeforeBlock(!itemsOwn, emptyLine ? displaymarks::Added(QStringView(u"\u200B")) : QString())) {
        m_body += separator;
    } else if (itemsOwn) {
        // The toolkit reads the separator in an item as beginning the next
        // item of the same list, which the cut opened again as a list of its
        // own: the list goes on.
        m_body += displaymarks::ListGoesOn();
        const auto list = std::find_if(m_open.rbegin(), m_open.rend(),
                                       [](const Open& open) { return open.role == ElementKind::List; });
        if (list != m_open.rend()) {
            seamsGoOn(list->list);
        }
    } else {
        noteBlockSeam();
    }
    beginBlock();
    m_parted = true;
    m_run = 0;
    resetBlock();
}

void BoundedWriter::splitBlock(displaymarks::Parted lost)
{
    m_body += displaymarks::Join(lost);
    // A block closed and opened again parts the words as the empty block
    // does.
    if (!cutBeforeBlock() || std::none_of(m_open.begin(), m_open.end(), [](const Open& open) {
            return open.role == ElementKind::Block || open.role == ElementKind::ListItem;
        })) {
        m_body += QLatin1String("<div></div>");
    }
    beginBlock();
    m_parted = true;
    m_run = 0;
    resetBlock();
    if (lost == displaymarks::Parted::Line) {
        // The line break goes on the other side of the cut.
        m_body += QStringLiteral("<br />");
        ++m_blockLines;
        beginBlock();
    }
}

void BoundedWriter::markStoredSizes()
{
    // The innermost element's sizes where two set one.
    QHash<QString, QString> sizes;
    for (const Open& each : m_open) {
        const QHash<QString, QString>& stored = each.sheetSizesRead ? each.sheetSizes : each.storedSizes;
        if (!stored.isEmpty()) {
            sizes.insert(stored);
        }
    }
    // Runs of words follow each other under the same sizes: their text is
    // written once for as long as they stay.
    if (!m_sizesReadText || sizes != m_sizesRead) {
        m_sizesReadText = displaymarks::StoredSizesText(sizes);
        m_sizesRead = std::move(sizes);
    }
    const QString& stored = *m_sizesReadText;
    if (!m_sheetSetsSizes) {
        if (stored != m_sizesMarked) {
            m_body += displaymarks::SizesAsStored(stored);
            m_sizesMarked = stored;
            m_sizesMarkedSheetless = stored;
        }
        return;
    }
    QHash<QString, QString> own;
    for (const Open& each : m_open) {
        own.insert(each.storedSizes);
    }
    const QString sheetless = displaymarks::StoredSizesText(own);
    if (stored == m_sizesMarked && sheetless == m_sizesMarkedSheetless) {
        return;
    }
    // A page whose sheet shows its sizes keeps only the marks where the
    // sizes the body's own elements leave out change, of those alone.
    const QString mark = displaymarks::SizesAsStored(stored);
    if (sheetless == m_sizesMarkedSheetless) {
        m_sheetOnlyMarksAt.push_back({m_body.size(), mark, QString()});
    } else if (sheetless != stored) {
        m_sheetOnlyMarksAt.push_back({m_body.size(), mark, displaymarks::SizesAsStored(sheetless)});
    }
    m_body += mark;
    m_sizesMarked = stored;
    m_sizesMarkedSheetless = sheetless;
}

void BoundedWriter::noteStoredHeights(const QByteArray& tag,
                                      ElementKind role,
                                      const xmlChar** attributes,
                                      const QString& kept,
                                      bool heightsShort)
{
    if (role == ElementKind::Table) {
        noteStoredFrameHeights(tag, role, attributes, kept, heightsShort);
    }
    if (editing() || (role != ElementKind::Block && role != ElementKind::ListItem)) {
        return;
    }
    const QString shown = BlockHeightsDeclared(kept);
    QString stored = shown;
    if (heightsShort) {
        richtextstyle::HeightAllowance counting = richtextstyle::HeightAllowance::Counting();
        stored = BlockHeightsDeclared(KeptAttributes(tag, attributes, counting, true, nullptr));
    }
    // The sheet's come before the block's own, which win over them.
    const QString fromSheet = sheetHeights(m_open.size());
    // A sheet's heights on an item's list give the item its margins.
    const bool listSheet =
        role == ElementKind::ListItem && m_open.size() >= 2 && !sheetHeights(m_open.size() - 1).isEmpty();
    // A block that begins an item whose mark waits: the toolkit reads the
    // two as one.
    // The same of the first item of a list that begins an item whose mark
    // waits: the toolkit reads that item's block as the first item's.
    const std::size_t depth = m_open.size();
    const bool beginsMarkedItem =
        (role == ElementKind::Block && m_open.back().beginsItem && itemMarkWaits())
        || (role == ElementKind::ListItem && depth >= 3 && m_open[depth - 2].beginsItsItem
            && m_open[depth - 2].items == 1 && !m_heightsLeftOut.isEmpty() && m_heightsLeftOut == m_heightsWaiting.mark
            && m_heightsWaiting.depth == depth - 2);
    if (stored != shown || !fromSheet.isEmpty() || listSheet || beginsMarkedItem) {
        // The margins of a block that ends what is open stay out, as shown.
        noteHeightsLeftOut(
            tag,
            fromSheet
                + (m_open.back().attributes != kept ? QStringLiteral("margin-top:0px; margin-bottom:0px; ") : QString())
                + stored,
            stored == shown);
    }
    stored.prepend(fromSheet);
    if (role == ElementKind::ListItem && m_open.size() >= 2) {
        Open& list = m_open[m_open.size() - 2];
        list.itemHeightsBefore = list.itemHeights;
        list.itemHeights = stored;
        list.ownBlockHeightsBefore = list.ownBlockHeights;
        list.ownBlockHeights.clear();
        list.ownBlocks = 0;
    }
    const auto list =
        std::find_if(m_open.rbegin(), m_open.rend(), [](const Open& open) { return open.role == ElementKind::List; });
    if (role == ElementKind::Block && m_open.back().beginsItem && list != m_open.rend()) {
        list->ownBlockHeights += displaymarks::BeginsItem(QString::fromLatin1(tag), stored);
        ++list->ownBlocks;
    }
    m_open.back().heights = stored;
}

void BoundedWriter::noteHeightsLeftOut(const QByteArray& tag, const QString& declarations, bool sheetOnly)
{
    // A block that begins a block whose mark waits for words: the toolkit
    // reads the two as one, the top margin the larger of theirs, the rest
    // as the inner one's own (displaymarks::BeginsItem, one after the other).
    const std::size_t depth = m_open.size();
    const bool inWaiting =
        !m_heightsLeftOut.isEmpty() && m_heightsLeftOut == m_heightsWaiting.mark && depth >= 2
        && m_heightsWaiting.depth == depth - 1
        && (m_open[depth - 2].role == ElementKind::Block || m_open[depth - 2].role == ElementKind::ListItem)
        && m_heightsWaiting.tag == m_open[depth - 2].tag && m_heightsWaiting.attributes == m_open[depth - 2].attributes;
    const QString own = displaymarks::BeginsItem(QString::fromLatin1(tag), declarations);
    // An item of a list, as a block of the list's; a block that begins an
    // item of no mark, as a block of the item's.
    const bool beginsItem = m_open.back().role != ElementKind::ListItem && m_open.back().beginsItem && depth >= 3
                            && m_open[depth - 2].role == ElementKind::ListItem;
    const std::size_t item = beginsItem ? depth - 2 : depth - 1;
    std::vector<ItemPlaceIn> places;
    QString list = itemsList(item, places);
    if (beginsItem && !list.isEmpty()) {
        list += displaymarks::BeginsItem(QString::fromLatin1(m_open[item].tag), m_open[item].heights);
    }
    const QString blocks = inWaiting ? m_heightsWaiting.blocks + own : list + own;
    m_heightsLeftOut = inWaiting || !list.isEmpty() ? blocks : declarations;
    if (!inWaiting) {
        m_itemPlacesIn = std::move(places);
    }
    sheetOnly = sheetOnly && (!inWaiting || m_heightsWaiting.sheetOnly);
    m_heightsWaiting = {m_heightsLeftOut, blocks, depth, tag, m_open.back().attributes, sheetOnly};
    m_sheetOnlyMark = sheetOnly ? m_heightsLeftOut : QString();
}

void BoundedWriter::writeHeightsMark(bool alone)
{
    HeightsMarkWritten& last = m_heightsMarkWritten;
    if (last.mark.isEmpty() || last.declarations != m_heightsLeftOut || last.alone != alone) {
        last = {m_heightsLeftOut, alone, displaymarks::HeightsAsStored(m_heightsLeftOut, alone)};
    }
    const QString mark = last.mark;
    if (m_heightsLeftOut == m_sheetOnlyMark) {
        m_sheetOnlyMarksAt.push_back({m_body.size(), mark, QString()});
    }
    // The name as written, escaped.
    const qsizetype name = m_itemPlacesIn.empty() ? -1 : mark.indexOf(m_heightsLeftOut.toHtmlEscaped());
    for (const ItemPlaceIn& place : m_itemPlacesIn) {
        if (name >= 0 && place.list < m_open.size() && m_open[place.list].role == ElementKind::List) {
            m_open[place.list].lastItemPlace =
                m_body.size() + name + m_heightsLeftOut.left(place.at).toHtmlEscaped().size();
        }
    }
    m_itemPlacesIn.clear();
    m_body += mark;
    m_heightsLeftOut.clear();
}

void BoundedWriter::itemFollows(Open& list)
{
    const qsizetype at = std::exchange(list.lastItemPlace, -1);
    // Each checked where it stands: a sheet shown with its heights took
    // the marks before it away.
    if (at < 1 || at >= m_body.size() || m_body.at(at - 1) != QLatin1Char('}')) {
        return;
    }
    const QChar place = m_body.at(at);
    const QChar followed = displaymarks::ItemFollowed(place);
    if (followed == place) {
        return;
    }
    m_body[at] = followed;
    for (auto mark = m_sheetOnlyMarksAt.rbegin(); mark != m_sheetOnlyMarksAt.rend(); ++mark) {
        if (mark->at <= at && at < mark->at + mark->text.size()) {
            mark->text[at - mark->at] = followed;
            break;
        }
    }
}

void BoundedWriter::dropSheetOnlyMarks(const QString& sheet)
{
    // A sheet shown with its heights shows what those marks tell; one that
    // leaves rules out for their work, not.
    richtextstyle::HeightAllowance counting = richtextstyle::HeightAllowance::Counting();
    richtextstyle::BoundedStyleSheet(sheet, counting);
    if (counting.left() >= richtextstyle::HeightBudget || m_sheetRulesPastTheirWork) {
        m_sheetOnlyMarksAt.clear();
        return;
    }
    // From the last: each stands where it was written, unless a table
    // moved it since, which keeps it (and so does one the body no longer
    // holds before the marks after it).
    std::vector<BodyEdit> dropped;
    qsizetype before = m_body.size();
    for (auto mark = m_sheetOnlyMarksAt.rbegin(); mark != m_sheetOnlyMarksAt.rend(); ++mark) {
        if (mark->at + mark->text.size() <= before
            && QStringView(m_body).mid(mark->at, mark->text.size()) == mark->text) {
            dropped.push_back({mark->at, mark->text.size(), std::move(mark->sheetless)});
            before = mark->at;
        }
    }
    m_sheetOnlyMarksAt.clear();
    std::reverse(dropped.begin(), dropped.end());
    editBody(dropped);
}

void BoundedWriter::editBody(const std::vector<BodyEdit>& edits)
{
    if (edits.empty()) {
        return;
    }
    // The body and its cuts in one pass, not one for each edit: a sheet
    // that keeps its heights may give a mark to every paragraph of a
    // megabyte.
    QString body;
    body.reserve(m_body.size());
    qsizetype from = 0;
    for (const BodyEdit& edit : edits) {
        body += QStringView(m_body).mid(from, edit.at - from);
        body += edit.inserted;
        from = edit.at + edit.removed;
    }
    body += QStringView(m_body).mid(from);
    m_body = std::move(body);
    // What the edits before an offset added, as they stood.
    std::vector<qsizetype> addedBefore{0};
    for (const BodyEdit& edit : edits) {
        addedBefore.push_back(addedBefore.back() + edit.inserted.size() - edit.removed);
    }
    const auto moved = [&edits, &addedBefore](qsizetype offset) {
        const auto after = std::partition_point(edits.begin(), edits.end(),
                                                [offset](const BodyEdit& edit) { return edit.at < offset; });
        return offset + addedBefore[static_cast<std::size_t>(after - edits.begin())];
    };
    for (int& cut : m_cuts) {
        cut = static_cast<int>(moved(cut));
    }
    for (BlockCut& cut : m_blockCuts) {
        for (qsizetype* offset : {&cut.closing, &cut.at, &cut.reopened}) {
            *offset = moved(*offset);
        }
    }
}

QString BoundedWriter::SheetElement(const QString& sheet)
{
    return sheet.isEmpty() ? QString() : QStringLiteral("<style type=\"text/css\">\n%1</style>").arg(sheet);
}

void BoundedWriter::placeSheet()
{
    if (m_body.isEmpty()) {
        m_sheetsInHead = m_sheetStarts.size();
        return;
    }
    writeSheetPlace(m_sheetStarts.size() - 1, m_sheetStarts.size());
}

void BoundedWriter::writeSheetPlace(std::size_t from, std::size_t to)
{
    m_sheetPlacesWritten = true;
    m_body += SheetPlaceStart + QString::number(from) + QLatin1Char('-') + QString::number(to) + SheetPlaceEnd;
}

void BoundedWriter::reopenedBeforeSheets(std::size_t sheetsBefore)
{
    Open& reopened = m_open.back();
    reopened.sheetsBefore = std::min(reopened.sheetsBefore, sheetsBefore);
    // A step's cut right before it wrote the place of the sheets before its
    // start tag: those that stood after the element's first start tag go
    // after this one, which the toolkit gives none of their rules.
    QString tag;
    AppendStartTag(tag, reopened.tag, reopened.attributes);
    const QStringView before = QStringView(m_body).chopped(std::min(tag.size(), m_body.size()));
    if (!m_body.endsWith(tag) || !before.endsWith(SheetPlaceEnd)) {
        return;
    }
    const qsizetype place = before.lastIndexOf(SheetPlaceStart);
    const auto [from, to] = SheetPlaceRange(before.mid(place + SheetPlaceStart.size()).chopped(SheetPlaceEnd.size()));
    const std::size_t parted = std::clamp(reopened.sheetsBefore, from, to);
    if (parted == to) {
        return;
    }
    m_body.truncate(place);
    if (parted > from) {
        writeSheetPlace(from, parted);
    }
    m_body += tag;
    writeSheetPlace(parted, to);
}

QStringList BoundedWriter::placeSheets(const std::vector<QString>& sheets)
{
    // Of sheets all in the head, the body holds no place.
    QStringList beforePieces;
    if (m_sheetsInHead >= sheets.size()) {
        return beforePieces;
    }
    const auto elements = [&sheets](std::size_t from, std::size_t to) {
        QString written;
        for (std::size_t sheet = from; sheet < std::min(to, sheets.size()); ++sheet) {
            written += SheetElement(sheets[sheet]);
        }
        return written;
    };
    // A step that begins with a table (a piece) begins with the sheets
    // before it (BoundedPage::stepParts); one that begins with a block
    // holds their place already.
    // Pieces after the same sheets share their text.
    beforePieces.append(QString());
    std::vector<BodyEdit> edits;
    std::size_t placed = m_sheetsInHead;
    QString before;
    auto cut = m_cuts.begin();
    for (qsizetype next = 0;;) {
        const qsizetype at = m_sheetPlacesWritten ? m_body.indexOf(SheetPlaceStart, next) : -1;
        for (; cut != m_cuts.end() && (at < 0 || *cut <= at); ++cut) {
            beforePieces.append(before);
        }
        if (at < 0) {
            break;
        }
        const qsizetype begins = at + SheetPlaceStart.size();
        const qsizetype end = m_body.indexOf(SheetPlaceEnd, begins);
        next = end + SheetPlaceEnd.size();
        const auto [from, to] = SheetPlaceRange(QStringView(m_body).mid(begins, end - begins));
        edits.push_back({at, end + SheetPlaceEnd.size() - at, elements(from, to)});
        if (to > placed) {
            placed = to;
            before = elements(m_sheetsInHead, placed);
        }
    }
    editBody(edits);
    return beforePieces;
}

void BoundedWriter::noteCellSheetHeights(const QString& kept)
{
    if (editing()) {
        return;
    }
    const QString fromSheet = sheetHeights(m_open.size());
    if (fromSheet.isEmpty()) {
        return;
    }
    // A cell's margins and line height are its first block's; its own,
    // as stored, after the sheet's.
    const bool own = !m_open.back().frameHeights.isEmpty() && !m_open.back().frameSheetOnly;
    m_heightsLeftOut = fromSheet + BlockHeightsDeclared(own ? m_open.back().frameHeights : kept);
    m_sheetOnlyMark = own ? QString() : m_heightsLeftOut;
}

bool BoundedWriter::itemMarkWaits() const
{
    const std::size_t depth = m_open.size();
    return !m_heightsLeftOut.isEmpty() && m_heightsLeftOut == m_heightsWaiting.mark && depth >= 2
           && m_heightsWaiting.depth == depth - 1 && m_open[depth - 2].role == ElementKind::ListItem;
}

QString BoundedWriter::itemsList(std::size_t item, std::vector<ItemPlaceIn>& places)
{
    const std::size_t depth = item + 1;
    if (depth < 2 || m_open[item].role != ElementKind::ListItem || m_open[depth - 2].role != ElementKind::List) {
        return QString();
    }
    // A list that begins an item of the list around, at its first item:
    // the toolkit reads no block of the item around, whose place and
    // margins the first item's block takes (and so on outward).
    std::size_t begun = depth - 2;
    while (begun >= 2 && m_open[begun].beginsItsItem && m_open[begun].items == 1 && !m_open[begun].continues
           && m_open[begun - 1].role == ElementKind::ListItem && m_open[begun - 2].role == ElementKind::List) {
        begun -= 2;
    }
    QString written;
    for (std::size_t each = 0; each < begun; ++each) {
        if (m_open[each].role == ElementKind::List) {
            written +=
                displaymarks::BeginsItem(QString::fromLatin1(m_open[each].tag), QString()) + displaymarks::HoldsList();
        }
    }
    for (std::size_t each = begun; each < depth - 1; each += 2) {
        const Open& list = m_open[each];
        written += displaymarks::BeginsItem(QString::fromLatin1(list.tag),
                                            sheetHeights(each + 1) + BlockHeightsDeclared(list.attributes));
        // The toolkit gives the list's top margin to each item up to the
        // first that keeps a block of its own in the list (whose earlier
        // items, begun by lists, all gave theirs to those lists).
        const int earlier = list.items - 1;
        const int earlierBegun = list.itemsBegunByLists - (each + 2 < depth - 1 ? 1 : 0);
        places.push_back({written.size(), each});
        written += displaymarks::ItemPlace(!list.continues && earlier == earlierBegun, true);
        if (each + 2 < depth - 1) {
            written += displaymarks::BeginsItem(QString::fromLatin1(m_open[each + 1].tag), m_open[each + 1].heights);
        }
    }
    return written;
}

std::vector<QStringView> BoundedWriter::sheetsRead() const
{
    std::vector<QStringView> sheets;
    for (std::size_t sheet = 0; sheet < m_sheetStarts.size(); ++sheet) {
        const qsizetype end = sheet + 1 < m_sheetStarts.size() ? m_sheetStarts[sheet + 1] : m_sheetText.size();
        sheets.push_back(QStringView(m_sheetText).mid(m_sheetStarts[sheet], end - m_sheetStarts[sheet]));
    }
    return sheets;
}

void BoundedWriter::readSheetRules()
{
    if (m_sheetText.size() == m_sheetRulesRead) {
        return;
    }
    m_sheetRulesRead = m_sheetText.size();
    // Of a sheet that sets no height, the display leaves none out.
    richtextstyle::HeightAllowance counting = richtextstyle::HeightAllowance::Counting();
    const std::vector<QString> sheets = richtextstyle::BoundedStyleSheets(sheetsRead(), counting);
    if (counting.left() >= richtextstyle::HeightBudget) {
        m_sheetHeights = richtextstyle::SheetRules();
        m_sheetFrameSizes = richtextstyle::SheetRules();
        m_sheetFontSizes = richtextstyle::SheetRules();
        return;
    }
    const auto blockHeight = [](QStringView declaration) {
        return !BlockHeightsDeclared(StyleAttribute(declaration)).isEmpty();
    };
    // What the toolkit reads of a sheet into a table's or a cell's own
    // format: borders, paddings and margins.
    const auto frameSize = [](QStringView declaration) {
        return declaration.startsWith(QLatin1String("border"), Qt::CaseInsensitive)
               || declaration.startsWith(QLatin1String("padding"), Qt::CaseInsensitive)
               || declaration.startsWith(QLatin1String("margin"), Qt::CaseInsensitive);
    };
    m_sheetHeights = richtextstyle::SheetRules(sheets, blockHeight);
    m_sheetFrameSizes = richtextstyle::SheetRules(sheets, frameSize);
    m_sheetFontSizes = richtextstyle::SheetRules(
        sheets, [](QStringView declaration) { return !FontSizesRead(StyleAttribute(declaration)).isEmpty(); });
}

void BoundedWriter::noteFontSizes(const QByteArray& tag,
                                  const xmlChar** attributes,
                                  const QString& kept,
                                  bool heightsShort)
{
    if (editing()) {
        return;
    }
    if (heightsShort) {
        richtextstyle::HeightAllowance counting = richtextstyle::HeightAllowance::Counting();
        QHash<QString, QString> sizes = FontSizesRead(KeptAttributes(tag, attributes, counting, true, nullptr));
        if (sizes != FontSizesRead(kept)) {
            m_open.back().storedSizes = std::move(sizes);
        }
    }
    noteSheetFontSizes(tag, attributes);
}

namespace {

// `sizes` after a declaration that sets `read`. The toolkit reads the
// declarations that reach an element into one font: of their sizes in
// points and in pixels, the last one sets the font's alone.
void TakeSizes(QHash<QString, QString>& sizes, const QHash<QString, QString>& read)
{
    if (read.contains(QStringLiteral("px")) || read.contains(QStringLiteral("pt"))) {
        sizes.remove(QStringLiteral("px"));
        sizes.remove(QStringLiteral("pt"));
    }
    sizes.insert(read);
}

}  // namespace

void BoundedWriter::noteSheetFontSizes(const QByteArray& tag, const xmlChar** attributes)
{
    if (m_sheetText.isEmpty()) {
        return;
    }
    readSheetRules();
    if (m_sheetFontSizes.isEmpty()) {
        return;
    }
    const QString fromSheet = sheetDeclarations(m_sheetFontSizes, m_open.size());
    if (fromSheet != m_sheetSizesDeclarations) {
        m_sheetSizesOfDeclarations.clear();
        for (const QStringView declaration : QStringView(fromSheet).split(u"; ", Qt::SkipEmptyParts)) {
            m_sheetSizesOfDeclarations.push_back(FontSizesRead(StyleAttribute(declaration)));
        }
        m_sheetSizesDeclarations = fromSheet;
    }
    // The rules of the elements around come first, as the nearest one
    // that read them leaves them to what it holds.
    QHash<QString, QString> around;
    for (auto open = m_open.rbegin() + 1; open != m_open.rend(); ++open) {
        if (open->sheetSizesRead) {
            around = open->sheetSizesInside;
            break;
        }
    }
    QHash<QString, QString> sizes = around;
    for (const QHash<QString, QString>& each : m_sheetSizesOfDeclarations) {
        TakeSizes(sizes, each);
    }
    // Its own style sets its size over the font the rules make, which keeps
    // a size of the other unit.
    richtextstyle::HeightAllowance counting = richtextstyle::HeightAllowance::Counting();
    sizes.insert(FontSizesRead(KeptAttributes(tag, attributes, counting, true, nullptr)));
    Open& open = m_open.back();
    open.sheetSizes = std::move(sizes);
    for (auto each = m_sheetSizesOfDeclarations.rbegin(); each != m_sheetSizesOfDeclarations.rend(); ++each) {
        TakeSizes(around, *each);
    }
    open.sheetSizesInside = std::move(around);
    open.sheetSizesRead = true;
    m_sheetSetsSizes = true;
}

void BoundedWriter::noteSibling(const QByteArray& tag, const QString& attributes, bool opens)
{
    const std::size_t depth = m_open.size();
    m_siblings.resize(std::max(m_siblings.size(), depth + 2));
    // The elements it holds begin afresh.
    if (opens) {
        m_siblings[depth + 1].clear();
    }
    // The toolkit reads the top-level blocks of a body without <html> and
    // <body> straight under the document's root, which gives them none.
    if (depth == 0 && m_topUnderTheRoot) {
        return;
    }
    m_siblings[depth].push_back(
        {QString::fromLatin1(tag), WrittenAttribute(attributes, QLatin1String("class")).value_or(QString())});
}

QString BoundedWriter::sheetDeclarations(const richtextstyle::SheetRules& rules, std::size_t depth) const
{
    if (rules.isEmpty()) {
        return QString();
    }
    std::vector<richtextstyle::SheetRules::Element> path;
    path.reserve(depth);
    for (std::size_t index = 0; index < depth; ++index) {
        const Open& open = m_open[index];
        richtextstyle::SheetRules::Element element{
            QString::fromLatin1(open.tag),
            WrittenAttribute(open.attributes, QLatin1String("class")).value_or(QString())};
        // The siblings noted at its depth before it.
        if (index < m_siblings.size() && !m_siblings[index].empty()) {
            element.before = m_siblings[index].data();
            element.befores = m_siblings[index].size() - 1;
        }
        path.push_back(std::move(element));
    }
    return rules.declarationsFor(path);
}

QString BoundedWriter::sheetHeights(std::size_t depth)
{
    if (m_sheetText.isEmpty()) {
        return QString();
    }
    readSheetRules();
    return sheetDeclarations(m_sheetHeights, depth);
}

void BoundedWriter::noteSheetFrameSizes(const QByteArray& tag, const xmlChar** attributes)
{
    if (m_sheetText.isEmpty()) {
        return;
    }
    readSheetRules();
    Open& open = m_open.back();
    open.frameSheet = sheetDeclarations(m_sheetFrameSizes, m_open.size());
    if (open.frameSheet.isEmpty() || !open.frameHeights.isEmpty()) {
        return;
    }
    // The toolkit reads the sheet's before the attributes, which the
    // mark holds as stored.
    richtextstyle::HeightAllowance counting = richtextstyle::HeightAllowance::Counting();
    open.frameHeights = KeptAttributes(tag, attributes, counting, true, nullptr);
    open.frameSheetOnly = true;
    ++m_frameHeightsWaiting;
}

void BoundedWriter::noteStoredFrameHeights(const QByteArray& tag,
                                           ElementKind role,
                                           const xmlChar** attributes,
                                           const QString& kept,
                                           bool heightsShort)
{
    if (editing() || (role != ElementKind::Table && role != ElementKind::Cell)) {
        return;
    }
    if (!heightsShort) {
        noteSheetFrameSizes(tag, attributes);
        return;
    }
    richtextstyle::HeightAllowance counting = richtextstyle::HeightAllowance::Counting();
    const QString stored = KeptAttributes(tag, attributes, counting, true, nullptr);
    if (stored == kept) {
        noteSheetFrameSizes(tag, attributes);
        return;
    }
    m_open.back().frameHeights = stored;
    ++m_frameHeightsWaiting;
    // A cell's margins and line height are its first block's.
    if (role == ElementKind::Cell && BlockHeightsDeclared(stored) != BlockHeightsDeclared(kept)) {
        m_heightsLeftOut = BlockHeightsDeclared(stored);
    }
    noteSheetFrameSizes(tag, attributes);
}

void BoundedWriter::markStoredFrameHeights(bool alone)
{
    // The innermost cell and the table around it: the words stand in
    // neither of those further out.
    for (auto open = m_open.rbegin(); open != m_open.rend() && m_frameHeightsWaiting > 0; ++open) {
        if (!open->frameHeights.isEmpty() || open->frameSheetOnly) {
            const QString mark = displaymarks::FrameHeightsAsStored(
                open->role == ElementKind::Table, displaymarks::FrameUnderSheet(open->frameSheet, open->frameHeights),
                alone);
            // A sheet shown with its sizes shows what a mark of its own tells.
            if (open->frameSheetOnly) {
                m_sheetOnlyMarksAt.push_back({m_body.size(), mark, QString()});
            }
            m_body += mark;
            open->frameHeights.clear();
            open->frameSheetOnly = false;
            --m_frameHeightsWaiting;
        }
        if (open->role == ElementKind::Table) {
            break;
        }
    }
}

void BoundedWriter::endCell()
{
    // A cell whose marks no words nor table took, a picture alone: they go
    // on a character added after it, which the toolkit reads in the
    // picture's block.
    if (inCellFlow() && !EndsWithRule(m_body) && !markFramesInBlankCell()) {
        markStoredFrameHeights(true);
    }
}

void BoundedWriter::noteSeam(int depth, const QString& before, int list, int definitions)
{
    // Cuts with no words between them are one seam of each list.
    const bool known =
        std::any_of(m_seams.begin(), m_seams.end(), [depth](const SeamNoted& seam) { return seam.depth == depth; });
    if (!editing() && !known) {
        m_seams.push_back({depth, before, list, false, definitions});
    }
}

void BoundedWriter::seamsGoOn(int list)
{
    listEndsGoOn(list);
    for (SeamNoted& seam : m_seams) {
        seam.goesOn = seam.goesOn || (seam.depth > 0 && seam.list == list);
    }
    // Each mark written as long as it will read, checked where it stands:
    // what a table moved since stands elsewhere, and keeps its mark.
    auto seam = m_seamsWritten.begin();
    while (seam != m_seamsWritten.end()) {
        if (seam->list != list) {
            ++seam;
            continue;
        }
        if (QStringView(m_body).mid(seam->at, seam->written.size()) == seam->written) {
            m_body.replace(seam->at, seam->goingOn.size(), seam->goingOn);
        }
        // The item that begins now is the first of the list after the
        // words the mark stands on, where those stand past its item's own
        // block: a seam of its own on its words gives it the margins of its
        // declarations amid the list, which the mark's could not tell.
        const bool known = std::any_of(m_seams.begin(), m_seams.end(),
                                       [depth = seam->depth](const SeamNoted& each) { return each.depth == depth; });
        if (!known) {
            m_seams.push_back({seam->depth, seam->before, list, true});
        }
        seam = m_seamsWritten.erase(seam);
    }
}

void BoundedWriter::noteBlockSeam()
{
    // Of no list: the blocks on either side.
    noteSeam(0, QString());
}

void BoundedWriter::markStoredHeights()
{
    // Right after a rule the toolkit reads the words that a name without a
    // character stands before in the rule's block: a break opportunity of
    // the display begins them, and the names go on the words' first
    // character after it.
    if ((!m_heightsLeftOut.isEmpty() || !m_seams.empty()) && EndsWithRule(m_body)) {
        m_body += displaymarks::Added(QStringView(u"\u200B"));
    }
    if (!m_heightsLeftOut.isEmpty()) {
        writeHeightsMark(false);
    }
    if (m_frameHeightsWaiting > 0) {
        markStoredFrameHeights();
    }
    markSeams(false);
}

void BoundedWriter::markItemHeightsBeforeTable()
{
    // The heights of the item (or term) the table begins, whose own block
    // the toolkit reads empty before the table, not of the table's cell.
    if (m_heightsLeftOut.isEmpty() || m_heightsLeftOut != m_heightsWaiting.mark
        || m_heightsWaiting.depth != m_open.size()) {
        return;
    }
    writeHeightsMark(true);
}

void BoundedWriter::markStoredHeightsOnPicture()
{
    // A block a picture begins: the toolkit gives a name no picture, and a
    // zero-width space added before it carries the name.
    if (m_heightsLeftOut.isEmpty()) {
        return;
    }
    if (EndsWithRule(m_body)) {
        m_body += displaymarks::Added(QStringView(u"\u200B"));
    }
    writeHeightsMark(true);
}

QString BoundedWriter::itemSeamHeights(const std::vector<Open>& open, std::size_t at, bool ownBlockEnded) const
{
    const Open& list = open[at];
    if (list.ownBlocks == 0) {
        return list.itemHeights;
    }
    // The blocks that begin its item open in `open`.
    std::size_t item = at + 1;
    int blocks = 0;
    if (item < open.size() && open[item].role == ElementKind::ListItem) {
        while (item + 1 < open.size() && open[item + 1].beginsItem) {
            ++item;
            ++blocks;
        }
    }
    const bool wordsInOwnBlock = blocks == list.ownBlocks && !open[item].reopened
                                 && std::none_of(open.begin() + static_cast<std::ptrdiff_t>(item) + 1, open.end(),
                                                 [](const Open& each) { return each.role != ElementKind::Inline; });
    const bool withOwnBlock = ownBlockEnded ? blocks < list.ownBlocks : wordsInOwnBlock;
    return withOwnBlock ? list.itemHeights + list.ownBlockHeights : list.itemHeights;
}

void BoundedWriter::markSeams(bool alone)
{
    // The item the block stands in, if one does.
    const auto innermost =
        std::find_if(m_open.rbegin(), m_open.rend(), [](const Open& open) { return open.role == ElementKind::List; });
    const QString first =
        innermost == m_open.rend()
            ? QString()
            : itemSeamHeights(m_open, static_cast<std::size_t>(std::distance(innermost, m_open.rend()) - 1), false);
    for (const SeamNoted& seam : m_seams) {
        if (seam.depth == 0 && seam.definitions < 0) {
            m_body += displaymarks::BlockSeam(alone);
            continue;
        }
        if (seam.depth == 0) {
            // The words stand in the term or description begun after the
            // cut, and in the blocks begun in it, of which theirs is the
            // first.
            const std::size_t term = static_cast<std::size_t>(seam.definitions) + 1;
            if (term < m_open.size() && m_open[term - 1].tag == "dl"
                && (m_open[term].tag == "dd" || m_open[term].tag == "dt")) {
                m_body += displaymarks::BlockSeam(seam.before, openBlocks(term), alone);
            }
            continue;
        }
        // The item after the cut: that of the list at `depth`.
        int lists = 0;
        const auto list = std::find_if(m_open.begin(), m_open.end(), [&lists, depth = seam.depth](const Open& open) {
            return open.role == ElementKind::List && ++lists == depth;
        });
        const QString own =
            list == m_open.end()
                ? QString()
                : itemSeamHeights(m_open, static_cast<std::size_t>(std::distance(m_open.begin(), list)), false);
        const QString written = displaymarks::ListSeam(seam.depth, seam.before, own, first, seam.goesOn, alone);
        if (!seam.goesOn) {
            m_seamsWritten.push_back({seam.list, m_body.size(), written,
                                      displaymarks::ListSeam(seam.depth, seam.before, own, first, true, alone),
                                      seam.depth, seam.before});
        }
        m_body += written;
    }
    m_seams.clear();
}

void BoundedWriter::resetBlock()
{
    m_blockCharacters = 0;
    m_blockLines = 0;
    m_blockPictures = 0;
    m_blockFormatChanges = 0;
    m_blockDirectionChanges = 0;
    m_blockTabs = 0;
    m_blockDirection = QChar::DirON;
    m_lineFill = 0;
}

void BoundedWriter::beginBlock()
{
    ++m_blocks;
    m_costs.admits(Cost::StepBlocks, m_blocks - m_blocksAtCut);
    const double linePixels = linePixelsAround();
    m_lineFill = 0;
    m_pageHeight += NormalLinePixels + linePixels;
    m_costs.admits(Cost::PageHeight, m_pageHeight);
    if (linePixels > 0 && !m_heights.take(linePixels)) {
        dropFontSizes();
    }
}

void BoundedWriter::dropFontSizes(bool midBlock)
{
    std::size_t sized = m_open.size();
    for (std::size_t index = m_open.size(); index > 0; --index) {
        const Open& each = m_open[index - 1];
        if (each.role != ElementKind::Inline && each.role != ElementKind::Block) {
            break;
        }
        if (each.linePixels > 0) {
            sized = index - 1;
        }
    }
    // The page is as tall as it may be: the markup around goes on without
    // its font sizes.
    const std::vector<Open> reopened(m_open.begin() + static_cast<std::ptrdiff_t>(sized), m_open.end());
    // A block closed and opened again goes on as one block as it leaves.
    if (midBlock && !editing() && std::any_of(reopened.begin(), reopened.end(), [](const Open& open) {
            return open.role == ElementKind::Block;
        })) {
        m_body += displaymarks::Join(displaymarks::Parted::Nothing);
    }
    closeTo(sized);
    for (const Open& each : reopened) {
        const bool sizes = each.linePixels > 0;
        AppendStartTag(m_body, each.tag, sizes ? each.sizeless : each.attributes);
        m_open.push_back(each);
        ++m_depths[static_cast<int>(each.role)];
        if (sizes) {
            m_open.back().attributes = each.sizeless;
            m_open.back().linePixels = 0;
            // What leaves the page has the sizes as stored (the mark before
            // the words that follow).
            if (each.storedSizes.isEmpty()) {
                m_open.back().storedSizes = FontSizesRead(each.attributes);
            }
        }
    }
}

double BoundedWriter::linePixelsAround() const
{
    double linePixels = 0;
    for (const Open& each : m_open) {
        linePixels = std::max(linePixels, each.linePixels);
    }
    return linePixels;
}

}  // namespace richtextintake::detail
