#include "library/gui/proof/htmlpieces.h"

#include "library/gui/proof/textdocument.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextListFormat>
#include <QTextObject>
#include <QTextTable>
#include <QTextTableCell>
#include <QTextTableFormat>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A list that does not keep its items.
class ItemlessList : public QTextList
{
public:
    using QTextList::QTextList;

protected:
    void blockInserted(const QTextBlock&) override {}
    void blockRemoved(const QTextBlock&) override {}
    void blockFormatChanged(const QTextBlock&) override {}
};

}  // namespace

ItemlessListsDocument::ItemlessListsDocument()
    : TextDocument(nullptr, TextDocument::Use::ParsedOnly)
{
    setUndoRedoEnabled(false);
}

QTextObject* ItemlessListsDocument::createObject(const QTextFormat& format)
{
    if (format.isListFormat()) {
        return new ItemlessList(this);
    }
    return TextDocument::createObject(format);
}

namespace {

// The blocks from the one at `from` to the one at `to`, both counted.
int BlocksBetween(const QTextDocument& document, int from, int to)
{
    return document.findBlock(to).blockNumber() - document.findBlock(from).blockNumber() + 1;
}

// Whether no cell of an earlier row reaches into `row`: a table may be cut
// just above it.
bool RowStartsClean(const QTextTable& table, int row)
{
    if (row >= table.rows()) {
        return true;
    }
    for (int column = 0; column < table.columns(); ++column) {
        if (table.cellAt(row, column).row() != row) {
            return false;
        }
    }
    return true;
}

// `html`, which the toolkit's writer wrote of `document`, with the lists
// without markers written as such: the writer writes them as plain
// unordered lists.
QString WithUnmarkedLists(const QTextDocument& document, QString html)
{
    // The writer begins each list at its first item, in the order of the
    // blocks. (The items are not read from the list: a document's lists may
    // not keep them.)
    std::vector<bool> unmarked;
    QSet<const QTextList*> begun;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        if (list && !begun.contains(list)) {
            begun.insert(list);
            unmarked.push_back(list->format().style() == QTextListFormat::ListStyleUndefined);
        }
    }
    if (std::find(unmarked.begin(), unmarked.end(), true) == unmarked.end()) {
        return html;
    }
    static const QRegularExpression ListTag(QStringLiteral("<[ou]l[ >]"));
    std::vector<qsizetype> tags;
    for (QRegularExpressionMatchIterator each = ListTag.globalMatch(html); each.hasNext();) {
        tags.push_back(each.next().capturedStart());
    }
    if (tags.size() != unmarked.size()) {
        return html;
    }
    // Written in one pass: editing the page in place at each list would move
    // the rest of it once per list.
    const QLatin1String styleAttribute(" style=\"");
    QString written;
    written.reserve(html.size() + static_cast<qsizetype>(tags.size()) * 32);
    qsizetype copied = 0;
    for (std::size_t index = 0; index < tags.size(); ++index) {
        if (!unmarked[index]) {
            continue;
        }
        const qsizetype at = tags[index];
        const qsizetype end = html.indexOf(QLatin1Char('>'), at);
        const qsizetype style = QStringView(html).mid(at, end < 0 ? -1 : end - at).indexOf(styleAttribute);
        const qsizetype insertAt = style >= 0 ? at + style + styleAttribute.size() : at + 3;
        written += QStringView(html).mid(copied, insertAt - copied);
        written +=
            style >= 0 ? QLatin1String("list-style-type:none; ") : QLatin1String(" style=\"list-style-type:none;\"");
        copied = insertAt;
    }
    written += QStringView(html).mid(copied);
    return written;
}

// Whether each list of `document`, in the order of their first items,
// ends with a rule: the toolkit's writer writes nothing after a rule, and
// ends no such list.
std::vector<bool> ListsEndingWithRules(const QTextDocument& document)
{
    QHash<const QTextList*, std::size_t> lists;
    std::vector<bool> endsWithRule;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList()) {
            auto known = lists.constFind(list);
            if (known == lists.constEnd()) {
                known = lists.insert(list, endsWithRule.size());
                endsWithRule.push_back(false);
            }
            endsWithRule[*known] = block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        }
    }
    return endsWithRule;
}

// `html`, which the toolkit's writer wrote of a document of as many lists as
// `endsWithRule` tells of (ListsEndingWithRules), with each list of
// `goingOn` written in one with the list it goes on from:
// the end tag of the one and the start tag of the other left out, and the
// list ended as it was begun (a list whose items write their numbers is
// written as an unordered one). The writer begins each list on a line of its
// own and nests the lists as their items are nested: each end tag ends the
// innermost list begun that a rule does not end (none ends that one). The item that holds a list is ended after the list,
// and so after the end tag of the list's first part, as is the list that
// holds that item where the part ends it (a part of a page taken from that
// item): they are ended after its last part instead.
QString
WithListsGoingOn(const QString& html, const std::vector<ListGoingOn>& goingOn, const std::vector<bool>& endsWithRule)
{
    const int lists = static_cast<int>(endsWithRule.size());
    if (goingOn.empty()) {
        return html;
    }
    struct ListTags
    {
        qsizetype startFrom = -1;
        qsizetype startTo = -1;
        qsizetype endFrom = -1;
        qsizetype endTo = -1;
        bool ordered = false;
        // The list it goes on from, the list it is written in, the list that
        // goes on from it.
        int before = -1;
        int first = -1;
        int after = -1;
    };
    // Words are written escaped: a '<' begins a tag, and a '>' ends it.
    static const QRegularExpression ListTag(QStringLiteral("<(/?)([ou])l(?=[ >])[^>]*>"));
    std::vector<ListTags> tags;
    std::vector<std::size_t> begun;
    for (QRegularExpressionMatchIterator each = ListTag.globalMatch(html); each.hasNext();) {
        const QRegularExpressionMatch tag = each.next();
        if (tag.capturedLength(1) == 0) {
            const qsizetype from = tag.capturedStart();
            const bool ownLine = from > 0 && html.at(from - 1) == QLatin1Char('\n');
            ListTags list;
            list.startFrom = ownLine ? from - 1 : from;
            list.startTo = tag.capturedEnd();
            list.ordered = tag.capturedView(2) == u"o";
            list.first = static_cast<int>(tags.size());
            tags.push_back(list);
            begun.push_back(tags.size() - 1);
        } else {
            auto ended = begun.rbegin();
            while (ended != begun.rend() && *ended < endsWithRule.size() && endsWithRule[*ended]) {
                ++ended;
            }
            if (ended == begun.rend()) {
                return html;
            }
            tags[*ended].endFrom = tag.capturedStart();
            tags[*ended].endTo = tag.capturedEnd();
            begun.erase(std::next(ended).base());
        }
    }
    if (static_cast<int>(tags.size()) != lists
        || std::any_of(begun.begin(), begun.end(), [&endsWithRule](std::size_t list) { return !endsWithRule[list]; })) {
        return html;
    }
    for (const ListGoingOn& each : goingOn) {
        if (each.list < 0 || each.before < 0 || each.list >= lists || each.before >= lists) {
            continue;
        }
        ListTags& list = tags[static_cast<std::size_t>(each.list)];
        ListTags& before = tags[static_cast<std::size_t>(each.before)];
        // A list that a rule ends is not ended where it is written: none
        // goes on from it (displaymarks::Undo joins them).
        if (before.after < 0 && list.before < 0 && before.endFrom >= 0 && before.endTo <= list.startFrom) {
            before.after = each.list;
            list.before = each.before;
            list.first = before.first;
        }
    }
    struct Edit
    {
        qsizetype from;
        qsizetype to;
        QString replacement;
    };
    std::vector<Edit> edits;
    std::vector<QString> endedAfter(tags.size());
    const QLatin1String itemEnd("</li>");
    QHash<qsizetype, std::size_t> endsAt;
    for (std::size_t index = 0; index < tags.size(); ++index) {
        if (tags[index].endFrom >= 0) {
            endsAt.insert(tags[index].endFrom, index);
        }
    }
    // Where the items, and the lists that hold them, that the writer ends
    // right after `at` are ended: the lists that neither go on nor went on
    // from another (whose end tags are edited themselves).
    const auto endedFrom = [&](qsizetype at) {
        for (;;) {
            if (QStringView(html).mid(at, itemEnd.size()) == itemEnd) {
                at += itemEnd.size();
                continue;
            }
            const auto ending = endsAt.constFind(at);
            if (ending == endsAt.constEnd() || tags[*ending].before >= 0 || tags[*ending].after >= 0) {
                return at;
            }
            at = tags[*ending].endTo;
        }
    };
    for (const ListTags& list : tags) {
        if (list.before >= 0) {
            edits.push_back({list.startFrom, list.startTo, QString()});
        }
        if (list.after < 0) {
            continue;
        }
        edits.push_back({list.endFrom, list.endTo, QString()});
        const qsizetype itemsEnded = endedFrom(list.endTo);
        if (itemsEnded > list.endTo) {
            edits.push_back({list.endTo, itemsEnded, QString()});
            std::size_t last = static_cast<std::size_t>(list.after);
            while (tags[last].after >= 0) {
                last = static_cast<std::size_t>(tags[last].after);
            }
            endedAfter[last] += QStringView(html).mid(list.endTo, itemsEnded - list.endTo);
        }
    }
    for (std::size_t index = 0; index < tags.size(); ++index) {
        const ListTags& list = tags[index];
        if (list.before >= 0 && list.after < 0 && list.endFrom >= 0) {
            const bool ordered = tags[static_cast<std::size_t>(list.first)].ordered;
            edits.push_back({list.endFrom, list.endTo, QLatin1String(ordered ? "</ol>" : "</ul>") + endedAfter[index]});
        }
    }
    std::sort(edits.begin(), edits.end(), [](const Edit& one, const Edit& other) { return one.from < other.from; });
    QString written;
    written.reserve(html.size());
    qsizetype copied = 0;
    for (const Edit& edit : edits) {
        written += QStringView(html).mid(copied, edit.from - copied);
        written += edit.replacement;
        copied = edit.to;
    }
    written += QStringView(html).mid(copied);
    return written;
}

// The toolkit's writer writes no direction left to right, and writes one
// right to left for a block of no direction of its own whose words are
// right to left; it writes no alignment to the left, none that is absolute
// to the left, and one to the right as absolute. The user state it writes of
// a block (-qt-user-state) marks those blocks in a copy of the document, for
// their directions and alignments to be written as they are
// (MarkedBlocksWritten); no state of the client's is one.
enum class DirectionMark
{
    Kept,
    LeftToRight,
    None,
};

enum class AlignmentMark
{
    Kept,
    Left,
    AbsoluteLeft,
    Right,
};

constexpr int MarkBase = -0x10000;

int MarkOf(DirectionMark direction, AlignmentMark alignment)
{
    if (direction == DirectionMark::Kept && alignment == AlignmentMark::Kept) {
        return -1;
    }
    return MarkBase - (static_cast<int>(direction) << 4 | static_cast<int>(alignment));
}

bool IsMark(int state)
{
    return state <= MarkBase && state > MarkBase - 0x100;
}

// The mark `block` takes, or -1.
int MarkOf(const QTextBlock& block)
{
    const QTextBlockFormat format = block.blockFormat();
    DirectionMark direction = DirectionMark::Kept;
    if (format.hasProperty(QTextFormat::LayoutDirection)) {
        direction = format.layoutDirection() == Qt::LeftToRight ? DirectionMark::LeftToRight : DirectionMark::Kept;
    } else if (block.textDirection() == Qt::RightToLeft) {
        direction = DirectionMark::None;
    }
    AlignmentMark alignment = AlignmentMark::Kept;
    if (format.hasProperty(QTextFormat::BlockAlignment)) {
        const Qt::Alignment horizontal = format.alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
        if (horizontal == Qt::AlignLeft) {
            alignment = AlignmentMark::Left;
        } else if (horizontal == (Qt::AlignLeft | Qt::AlignAbsolute)) {
            alignment = AlignmentMark::AbsoluteLeft;
        } else if (horizontal == Qt::AlignRight) {
            alignment = AlignmentMark::Right;
        }
    }
    return MarkOf(direction, alignment);
}

// The toolkit's writer writes a relative font size (<font size>, <big>, a
// heading's) only as a style's "small" to "xx-large", and only when the run
// has no pixel size: the smallest and the largest, which no style names, and
// one beside a pixel size are marked by a word spacing of their own in the
// copy (that of <font size=N> for N from 1 to 7), and written as <font size>
// inside the run's span (FontSizesWritten). A run of its own word spacing
// keeps its loss.
double SizeMark(int fontSize)
{
    return -(0.001 + fontSize / 100000.0);
}

// The relative font size the reader gives a heading's runs, or a number
// that is none.
int HeadingAdjustment(const QTextBlock& block)
{
    const int level = block.blockFormat().headingLevel();
    return level >= 1 && level <= 5 ? 4 - level : 100;
}

// What the copy changes of a run of `format`.
enum class SizeChange
{
    None,
    // Marked as above.
    Marked,
    // A pixel size beside its heading's own relative size, which the writer
    // would write instead: the copy has only the pixel size, and the reader
    // gives the heading's size again.
    HeadingSizeLeftOut,
};

SizeChange SizeChangeOf(const QTextCharFormat& format, int headingAdjustment)
{
    if (format.isImageFormat() || !format.hasProperty(QTextFormat::FontSizeAdjustment)) {
        return SizeChange::None;
    }
    const int adjustment = format.intProperty(QTextFormat::FontSizeAdjustment);
    const bool pixels = format.hasProperty(QTextFormat::FontPixelSize);
    if (adjustment == headingAdjustment) {
        return pixels ? SizeChange::HeadingSizeLeftOut : SizeChange::None;
    }
    if (adjustment < -2 || adjustment > 4 || format.hasProperty(QTextFormat::FontWordSpacing)) {
        return SizeChange::None;
    }
    return pixels || adjustment == -2 || adjustment == 4 ? SizeChange::Marked : SizeChange::None;
}

// Whether `document` holds a block or a run that the writer writes only
// from a marked copy.
bool AnyMarked(const QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (MarkOf(block) != -1) {
            return true;
        }
        const int headingAdjustment = HeadingAdjustment(block);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (SizeChangeOf(it.fragment().charFormat(), headingAdjustment) != SizeChange::None) {
                return true;
            }
        }
    }
    return false;
}

// Gives the blocks and runs of `marked` their marks; whether a run took one.
bool Mark(QTextDocument* marked)
{
    struct Run
    {
        int from;
        int to;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    for (QTextBlock block = marked->begin(); block.isValid(); block = block.next()) {
        const int mark = MarkOf(block);
        if (mark != -1 || IsMark(block.userState())) {
            block.setUserState(mark);
        }
        const int headingAdjustment = HeadingAdjustment(block);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const SizeChange change = SizeChangeOf(format, headingAdjustment);
            if (change == SizeChange::None) {
                continue;
            }
            if (change == SizeChange::Marked) {
                format.setFontWordSpacing(SizeMark(format.intProperty(QTextFormat::FontSizeAdjustment) + 3));
            }
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            runs.push_back({fragment.position(), fragment.position() + fragment.length(), format});
        }
    }
    QTextCursor cursor(marked);
    for (const Run& run : runs) {
        cursor.setPosition(run.from);
        cursor.setPosition(run.to, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
    return !runs.empty();
}

// Gives the first block of `copy`, a copy of a document or of a selection
// that begins where `first` does, the format of `first`: the toolkit's copy
// gives its first block none of its own where it holds no character (a rule
// that begins it would be an empty paragraph). A block of a list keeps the
// copy's own, which holds the list.
void KeepFirstBlockFormat(QTextDocument& copy, const QTextBlock& first)
{
    const QTextBlock copied = copy.begin();
    if (first.textList() || copied.textList()) {
        return;
    }
    QTextBlockFormat format = first.blockFormat();
    format.clearProperty(QTextFormat::ObjectIndex);
    QTextCursor(copied).setBlockFormat(format);
}

// A copy of `document` whose blocks and runs bear their marks.
std::unique_ptr<QTextDocument> MarkedCopy(const QTextDocument& document)
{
    std::unique_ptr<QTextDocument> marked(document.clone());
    KeepFirstBlockFormat(*marked, document.begin());
    Mark(marked.get());
    return marked;
}

// `html` with the runs marked by a size mark written in <font size>.
QString FontSizesWritten(QString html)
{
    // A page without a size mark is left as it is, unread by the pattern.
    if (!html.contains(QLatin1String("word-spacing:-0.0010"))) {
        return html;
    }
    static const QRegularExpression Marked(
        QStringLiteral("<span style=\"([^\"]*) word-spacing:-0\\.0010([1-7])px;([^\"]*)\">(.*?)</span>"));
    html.replace(Marked, QStringLiteral("<span style=\"\\1\\3\"><font size=\"\\2\">\\4</font></span>"));
    return html;
}

// `html` with the tag of each marked block written with the block's
// direction and alignment as the mark says.
QString MarkedBlocksWritten(const QString& html)
{
    if (!html.contains(QLatin1String(" -qt-user-state:-"))) {
        return html;
    }
    static const QRegularExpression MarkedTag(QStringLiteral("<(?:p|h[1-6]|li) [^>]* -qt-user-state:(-\\d+);"));
    static const QRegularExpression Align(QStringLiteral(" align=\"[a-z]*\""));
    QString written;
    qsizetype copied = 0;
    for (QRegularExpressionMatchIterator each = MarkedTag.globalMatch(html); each.hasNext();) {
        const QRegularExpressionMatch tag = each.next();
        const int state = tag.captured(1).toInt();
        if (!IsMark(state)) {
            continue;
        }
        const int mark = MarkBase - state;
        const auto direction = static_cast<DirectionMark>(mark >> 4);
        const auto alignment = static_cast<AlignmentMark>(mark & 0xf);
        QString rewritten = tag.captured(0);
        rewritten.chop(QStringLiteral(" -qt-user-state:%1;").arg(tag.captured(1)).size());
        if (alignment != AlignmentMark::Kept) {
            rewritten.remove(Align);
        }
        if (alignment == AlignmentMark::Left || alignment == AlignmentMark::Right) {
            rewritten += QLatin1String(alignment == AlignmentMark::Left ? " text-align:left;" : " text-align:right;");
        }
        const qsizetype nameEnd = rewritten.indexOf(QLatin1Char(' '));
        if (direction == DirectionMark::None) {
            rewritten.remove(QLatin1String(" dir='rtl'"));
        } else if (direction == DirectionMark::LeftToRight) {
            rewritten.insert(nameEnd, QLatin1String(" dir=\"ltr\""));
        }
        if (alignment == AlignmentMark::AbsoluteLeft) {
            rewritten.insert(nameEnd, QLatin1String(" align=\"left\""));
        }
        written += QStringView(html).mid(copied, tag.capturedStart() - copied);
        written += rewritten;
        copied = tag.capturedEnd();
    }
    if (copied == 0) {
        return html;
    }
    written += QStringView(html).mid(copied);
    return written;
}

// `expression` matched at `start` of `html` as it would be there, given that
// a match cannot reach past `end`: offsets are from `start`. A match of the
// whole page at an offset reads all of it (a check of its UTF-16), which
// for each block of a long page makes the page's time grow as its square.
QRegularExpressionMatch
AnchoredIn(const QRegularExpression& expression, const QString& html, qsizetype start, qsizetype end)
{
    return expression.match(QStringView(html).mid(start, end - start), 0, QRegularExpression::NormalMatch,
                            QRegularExpression::AnchorAtOffsetMatchOption);
}

// The places of one text in a page, met as the page is read forward: each
// is looked for once, so that a place asked for again and again, or a text
// that the page no longer holds, is not read for to the page's end each
// time. Each instance is asked at positions that never go back.
class Places
{
public:
    Places(const QString& html, QString text)
        : m_html(html)
        , m_text(std::move(text))
        , m_next(html.indexOf(m_text))
    {}

    // The first at or after `at`, or -1.
    qsizetype firstFrom(qsizetype at)
    {
        passTo(at);
        return m_next;
    }

    // The last before `at`, or -1.
    qsizetype lastBefore(qsizetype at)
    {
        passTo(at);
        return m_last;
    }

private:
    void passTo(qsizetype at)
    {
        while (m_next >= 0 && m_next < at) {
            m_last = m_next;
            m_next = m_html.indexOf(m_text, m_next + 1);
        }
    }

    const QString& m_html;
    const QString m_text;
    qsizetype m_last = -1;
    qsizetype m_next;
};

// The tags that end a block the writer wrote that has a direction of its own
// (right to left as the writer writes it, left to right as marked above),
// where the toolkit's reader would give that direction to the next block
// too: the block's words end in an element (a run of a format of its own,
// a line break) and the next block, a paragraph, heading or item that holds
// words or a list, has no direction of its own. The reader then goes on in the block
// it began for the element, taking the directed block's direction; an
// empty paragraph between the two ends it, and makes no block of its own.
// A block whose words end in the block's own text does not pass on its
// direction.
QString WithDirectionsEnded(const QString& html)
{
    // A block's words are on one line; an item holding a list is not, and
    // ends after that list's items: it is left as it is.
    static const QRegularExpression DirectedBlock(
        QStringLiteral("<(p|h[1-6]|li) [^>]*?dir=(?:'rtl'|\"ltr\")[^>]*>(.*?)</\\1>"));
    static const QRegularExpression NextBlock(QStringLiteral("\\s*(?:<(?:p|h[1-6]|li) (?![^>]*dir=)[^>]*>|<[ou]l )"));
    QString written;
    qsizetype copied = 0;
    // The blocks as a global match finds them, in order and apart, but tried
    // only where one can begin: at a '<' before a direction's attribute with
    // no '>' between, each '<' once. Tried at every tag of a long page, the
    // expression reads the attributes of each for a direction that most do
    // not have.
    Places rightToLeft(html, QStringLiteral("dir='rtl'"));
    Places leftToRight(html, QStringLiteral("dir=\"ltr\""));
    Places tagEndsBefore(html, QStringLiteral(">"));
    Places tagStarts(html, QStringLiteral("<"));
    Places tagEnds(html, QStringLiteral(">"));
    Places lineEnds(html, QStringLiteral("\n"));
    const auto nextDirection = [&rightToLeft, &leftToRight](qsizetype from) {
        const qsizetype rtl = rightToLeft.firstFrom(from);
        const qsizetype ltr = leftToRight.firstFrom(from);
        return rtl < 0 ? ltr : ltr < 0 ? rtl : std::min(rtl, ltr);
    };
    // Where the blocks found end, and up to where a block's start was tried.
    qsizetype from = 0;
    qsizetype tried = 0;
    for (qsizetype direction = nextDirection(from); direction >= 0;
         direction = nextDirection(std::max(from, direction + 1))) {
        std::optional<QRegularExpressionMatch> found;
        qsizetype foundAt = 0;
        for (qsizetype start = tagStarts.firstFrom(std::max({from, tried, tagEndsBefore.lastBefore(direction) + 1}));
             start >= 0 && start < direction && !found; start = tagStarts.firstFrom(start + 1)) {
            // The block's tag ends at the first '>'; its words end on that line.
            const qsizetype tagEnd = tagEnds.firstFrom(start);
            if (tagEnd < 0) {
                break;
            }
            const qsizetype lineEnd = lineEnds.firstFrom(tagEnd);
            QRegularExpressionMatch match = AnchoredIn(DirectedBlock, html, start, lineEnd < 0 ? html.size() : lineEnd);
            if (match.hasMatch()) {
                found = std::move(match);
                foundAt = start;
            }
        }
        tried = std::max(tried, direction);
        if (!found) {
            continue;
        }
        const QRegularExpressionMatch& block = *found;
        from = foundAt + block.capturedEnd();
        if (!block.captured(2).endsWith(QLatin1Char('>'))) {
            continue;
        }
        const qsizetype after = from;
        // Spaces, then a tag up to its first '>'.
        const qsizetype nextTagEnd = tagEnds.firstFrom(after);
        const QRegularExpressionMatch next =
            AnchoredIn(NextBlock, html, after, nextTagEnd < 0 ? html.size() : nextTagEnd + 1);
        if (!next.hasMatch() || next.captured(0).contains(QLatin1String("-qt-paragraph-type:empty"))) {
            continue;
        }
        written += QStringView(html).mid(copied, after - copied);
        written += QLatin1String("<p></p>");
        copied = after;
    }
    if (copied == 0) {
        return html;
    }
    written += QStringView(html).mid(copied);
    return written;
}

// `html`, a page the toolkit's writer wrote, as a page its reader reads back
// as the document was:
// - not marked as the toolkit's own (qrichtext): so marked, the reader
//   wraps every block, a block that does not wrap too; the paragraphs and
//   headings keep their spaces by the page's style sheet instead, and an
//   item holding a list has no line end before it;
// - a block that does not wrap written as a paragraph that does not wrap,
//   not as <pre>, to which the reader gives a fixed-pitch font (the writer
//   writes the font of each run that has one);
// - not in <html>, under which the reader reads every block without a
//   direction of its own as left to right: each block's direction is
//   written as the document holds it (marked so, as above), and a block
//   with a direction ends it (WithDirectionsEnded).
QString AsReadBackPage(QString html)
{
    html.replace(QLatin1String("<meta name=\"qrichtext\" content=\"1\" />"), QString());
    html.replace(QLatin1String("p, li { white-space: pre-wrap; }"),
                 QLatin1String("p, li, h1, h2, h3, h4, h5, h6 { white-space: pre-wrap; }"));
    html.replace(QLatin1String("\n<ol "), QLatin1String("<ol "));
    html.replace(QLatin1String("\n<ul "), QLatin1String("<ul "));
    const qsizetype htmlTag = html.indexOf(QLatin1String("<html>"));
    if (htmlTag >= 0) {
        html.remove(htmlTag, 6);
        const qsizetype htmlEnd = html.lastIndexOf(QLatin1String("</html>"));
        if (htmlEnd >= 0) {
            html.remove(htmlEnd, 7);
        }
    }
    // Words are written escaped: a '<' begins a tag.
    if (html.contains(QLatin1String("<pre"))) {
        static const QRegularExpression StyledPre(QStringLiteral("<pre((?: [^>]*?)?) style=\""));
        static const QRegularExpression Pre(QStringLiteral("<pre((?: [^>]*)?)>"));
        html.replace(StyledPre, QStringLiteral("<p\\1 style=\"white-space:pre;"));
        html.replace(Pre, QStringLiteral("<p\\1 style=\"white-space:pre;\">"));
        html.replace(QLatin1String("</pre>"), QLatin1String("</p>"));
    }
    html = MarkedBlocksWritten(html);
    return FontSizesWritten(WithDirectionsEnded(html));
}

// The tables and frames inside `frame` that the writer writes: not the
// empty frames that stand for pictures floated beside the words.
void CollectFrames(QTextFrame* frame, std::vector<const QTextFrame*>& frames)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (child->firstPosition() <= child->lastPosition()) {
            frames.push_back(child);
        }
        CollectFrames(child, frames);
    }
}

// `content`, which the writer wrote of `document`, with `mark` right after
// each table (or frame) whose end the words of a block follow: the writer
// writes those words as a paragraph, which the reader reads after an empty
// block of its own where the document reads them into the block that
// follows the table. The mark stands in that block.
QString WordsAfterTablesMarked(const QTextDocument& document, QString content, const QString& mark)
{
    if (mark.isEmpty()) {
        return content;
    }
    std::vector<const QTextFrame*> frames;
    CollectFrames(document.rootFrame(), frames);
    // The writer ends them in the order of their ends.
    std::sort(frames.begin(), frames.end(), [](const QTextFrame* one, const QTextFrame* other) {
        return one->lastPosition() < other->lastPosition();
    });
    const QString end = QStringLiteral("</table>");
    std::vector<qsizetype> ends;
    Places tags(content, end);
    for (qsizetype at = tags.firstFrom(0); at >= 0; at = tags.firstFrom(at + 1)) {
        ends.push_back(at + end.size());
    }
    if (ends.size() != frames.size()) {
        return content;
    }
    for (std::size_t index = frames.size(); index > 0; --index) {
        const int after = frames[index - 1]->lastPosition() + 1;
        const QTextBlock words = document.findBlock(after);
        if (words.position() != after || words.length() <= 1) {
            continue;
        }
        // Nothing between the mark and the paragraph: a line end there is
        // a line of the frame's preformatted words.
        const qsizetype at = ends[index - 1];
        qsizetype space = at;
        while (space < content.size() && content.at(space).isSpace()) {
            ++space;
        }
        content.replace(at, space - at, mark);
    }
    return content;
}

// `content`, which the writer wrote of `document`, with every name of a run
// written: the writer writes a run's first name alone, before the run, and
// the reader gives the run's first character each name written before it.
// A piece written back keeps the marks of the display that a character
// carries beside the one of its list going on (displaymarks).
QString EveryNameWritten(const QTextDocument& document, QString content)
{
    std::vector<QStringList> named;
    bool more = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorNames().isEmpty()) {
                named.push_back(format.anchorNames());
                more = more || named.back().size() > 1;
            }
        }
    }
    if (!more) {
        return content;
    }
    const QString start = QStringLiteral("<a name=\"");
    const QString end = QStringLiteral("</a>");
    std::vector<qsizetype> ends;
    Places names(content, start);
    Places closes(content, end);
    for (qsizetype at = names.firstFrom(0); at >= 0; at = names.firstFrom(at + 1)) {
        const qsizetype closed = closes.firstFrom(at);
        if (closed < 0) {
            return content;
        }
        ends.push_back(closed + end.size());
    }
    if (ends.size() != named.size()) {
        return content;
    }
    for (std::size_t index = named.size(); index > 0; --index) {
        QString rest;
        for (const QString& name : named[index - 1].mid(1)) {
            rest += start + name.toHtmlEscaped() + QStringLiteral("\">") + end;
        }
        content.insert(ends[index - 1], rest);
    }
    return content;
}

// The HTML content of what `selection` selects, `afterTable` right after each
// table that words follow (WordsAfterTablesMarked). A selection of table
// cells is copied as a table of its own, which takes the format of `table`
// (the copy loses the column widths).
QString SelectionHtml(const QTextCursor& selection, const QTextTable* table, const QString& afterTable)
{
    TextDocument piece(nullptr, TextDocument::Use::ParsedOnly);
    QTextCursor cursor(&piece);
    cursor.insertFragment(QTextDocumentFragment(selection));
    const QTextDocument& whole = *selection.document();
    const int start = selection.selectionStart();
    const QTextBlock first = whole.findBlock(start);
    if (!table && first.position() == start && whole.characterAt(start) != QChar(0xFDD0)) {
        KeepFirstBlockFormat(piece, first);
    }
    if (table) {
        const QList<QTextFrame*> frames = piece.rootFrame()->childFrames();
        QTextTable* copy = frames.isEmpty() ? nullptr : qobject_cast<QTextTable*>(frames.first());
        if (copy && copy->columns() == table->columns()) {
            copy->setFormat(table->format());
        }
    }
    return WordsAfterTablesMarked(piece, EveryNameWritten(piece, HtmlBodyContent(DocumentHtml(piece))), afterTable);
}

}  // namespace

// Gathers top-level items into pieces of at most the bound.
class DocumentPieces::Cutter
{
public:
    Cutter(std::vector<Piece>& pieces, int maximumBlocks)
        : m_maximumBlocks(std::max(1, maximumBlocks))
        , m_pieces(pieces)
    {}

    // A top-level item from position `from` to `to` of `blocks` blocks; a
    // piece may end before it when `cuttable`, and not after empty
    // paragraphs alone. An empty paragraph beside a table that is cut into
    // parts is left out: every part brings its own.
    void add(int from, int to, int blocks, bool cuttable, bool empty)
    {
        const bool afterParts = m_afterParts;
        m_afterParts = false;
        if (empty && afterParts) {
            return;
        }
        if (m_start >= 0 && cuttable && !m_onlyEmpty && m_blocks + blocks > m_maximumBlocks) {
            finish();
        }
        if (m_start < 0) {
            m_start = from;
            m_onlyEmpty = true;
        }
        m_end = to;
        m_blocks += blocks;
        m_onlyEmpty = m_onlyEmpty && empty;
    }

    // A table longer than the bound, in parts of whole rows.
    void addTable(const QTextTable& table)
    {
        if (m_onlyEmpty) {
            m_start = -1;
            m_blocks = 0;
        }
        finish();
        const int rowsPerPart = std::max(1, m_maximumBlocks / std::max(1, table.columns()));
        int first = 0;
        while (first < table.rows()) {
            int end = std::min(table.rows(), first + rowsPerPart);
            while (!RowStartsClean(table, end)) {
                ++end;
            }
            m_pieces.push_back({table.cellAt(first, 0).firstCursorPosition().position(),
                                table.cellAt(end - 1, table.columns() - 1).lastCursorPosition().position(), &table});
            first = end;
        }
        m_afterParts = true;
    }

    void finish()
    {
        if (m_start < 0) {
            return;
        }
        m_pieces.push_back({m_start, m_end, nullptr});
        m_start = -1;
        m_blocks = 0;
    }

private:
    const int m_maximumBlocks;
    std::vector<Piece>& m_pieces;
    int m_start = -1;
    int m_end = -1;
    int m_blocks = 0;
    bool m_onlyEmpty = false;
    bool m_afterParts = false;
};

DocumentPieces::DocumentPieces(const QTextDocument& document, int maximumBlocks, QString afterTable)
    : m_document(document)
    , m_afterTable(std::move(afterTable))
{
    if (document.blockCount() > maximumBlocks) {
        Cutter cutter(m_pieces, maximumBlocks);
        const QTextList* list = nullptr;
        bool afterFrame = false;
        for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* frame = it.currentFrame()) {
                list = nullptr;
                afterFrame = true;
                const int blocks = BlocksBetween(document, frame->firstPosition(), frame->lastPosition());
                const auto* table = qobject_cast<const QTextTable*>(frame);
                if (table && blocks > maximumBlocks && table->rows() > 1) {
                    cutter.addTable(*table);
                } else {
                    cutter.add(frame->firstPosition() - 1, frame->lastPosition() + 1, blocks, true, false);
                }
                continue;
            }
            const QTextBlock block = it.currentBlock();
            const bool empty = block.length() <= 1;
            // A list cut in two would count its second part from 1 again;
            // the empty paragraph after a frame belongs to it.
            const QTextList* blockList = block.textList();
            const bool cuttable = !(blockList && blockList == list) && !(empty && afterFrame);
            list = blockList;
            afterFrame = false;
            cutter.add(block.position(), block.position() + block.length() - 1, 1, cuttable, empty);
        }
        cutter.finish();
    }
    if (m_pieces.size() <= 1) {
        m_whole = true;
        m_pieces.assign(1, Piece{0, 0, nullptr});
    }
}

QString DocumentPieces::html(int index) const
{
    if (m_whole) {
        return WordsAfterTablesMarked(
            m_document, EveryNameWritten(m_document, HtmlBodyContent(DocumentHtml(m_document))), m_afterTable);
    }
    const Piece& piece = m_pieces.at(static_cast<std::size_t>(index));
    QTextCursor selection(const_cast<QTextDocument*>(&m_document));
    selection.setPosition(piece.from);
    selection.setPosition(piece.to, QTextCursor::KeepAnchor);
    return SelectionHtml(selection, piece.table, m_afterTable);
}

QStringList HtmlPieces(const QTextDocument& document, int maximumBlocks)
{
    const DocumentPieces pieces(document, maximumBlocks);
    QStringList html;
    for (int index = 0; index < pieces.count(); ++index) {
        html.append(pieces.html(index));
    }
    return html;
}

QString HtmlBodyContent(const QString& html)
{
    const int bodyTag = html.indexOf(QLatin1String("<body"));
    const int start = bodyTag < 0 ? -1 : html.indexOf(QLatin1Char('>'), bodyTag);
    const int end = html.lastIndexOf(QLatin1String("</body>"));
    return start >= 0 && end > start ? html.mid(start + 1, end - start - 1).trimmed() : QString();
}

namespace {

QString WrittenPage(const QTextDocument& document)
{
    return document.toHtml();
}

// A fragment's page as the toolkit writes it, without the marks of where the
// fragment starts and ends, before which a page not marked as its own
// (AsReadBackPage) reads a space.
QString WrittenFragment(const QTextDocumentFragment& fragment)
{
    QString html = fragment.toHtml();
    html.replace(QLatin1String("<!--StartFragment-->"), QString());
    html.replace(QLatin1String("<!--EndFragment-->"), QString());
    return html;
}

}  // namespace

QString DocumentHtml(const QTextDocument& document)
{
    const std::unique_ptr<QTextDocument> marked = AnyMarked(document) ? MarkedCopy(document) : nullptr;
    const QTextDocument& written = marked ? *marked : document;
    return AsReadBackPage(WithUnmarkedLists(written, WrittenPage(written)));
}

QString FragmentHtml(const QTextDocumentFragment& fragment)
{
    ItemlessListsDocument document;
    QTextCursor(&document).insertFragment(fragment);
    if (AnyMarked(document)) {
        // The document is a copy of the fragment's own: it takes the marks
        // itself (each copy of a long list costs the square of its items).
        Mark(&document);
        return AsReadBackPage(WithUnmarkedLists(document, WrittenFragment(QTextDocumentFragment(&document))));
    }
    return AsReadBackPage(WithUnmarkedLists(document, WrittenFragment(fragment)));
}

QString FragmentHtml(QTextDocument* document, const std::vector<ListGoingOn>& goingOn, bool* runsMarked)
{
    const bool marked = AnyMarked(*document) && Mark(document);
    if (runsMarked) {
        *runsMarked = marked;
    }
    const QString html = WithUnmarkedLists(*document, WrittenFragment(QTextDocumentFragment(document)));
    return AsReadBackPage(WithListsGoingOn(html, goingOn, ListsEndingWithRules(*document)));
}
