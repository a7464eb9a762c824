#include "library/gui/richtext/plainshowing.h"

#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/runmark.h"
#include "library/gui/richtext/plainpage.h"

#include <QChar>
#include <QLatin1Char>
#include <QStringView>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The next match of `text` in `stored` from `at` on (forward) or beginning before `at` (backward), as
// QTextDocument::find matches it within a block: a whole word where the flags ask for one; -1 for none.
qsizetype MatchIn(QStringView stored, const QString& text, qsizetype at, QTextDocument::FindFlags flags)
{
    const bool backward = flags.testFlag(QTextDocument::FindBackward);
    const Qt::CaseSensitivity sensitivity =
        flags.testFlag(QTextDocument::FindCaseSensitively) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    while (backward ? at > 0 : at <= stored.size()) {
        const qsizetype found =
            backward ? stored.lastIndexOf(text, at - 1, sensitivity) : stored.indexOf(text, at, sensitivity);
        if (found < 0) {
            return -1;
        }
        const qsizetype end = found + text.size();
        const bool whole = (found == 0 || !stored.at(found - 1).isLetterOrNumber())
                           && (end == stored.size() || !stored.at(end).isLetterOrNumber());
        if (whole || !flags.testFlag(QTextDocument::FindWholeWords)) {
            return found;
        }
        at = backward ? found : found + 1;
    }
    return -1;
}

// A block of a page as stored: its words with what the display changed in them undone (a box or a zero-width
// space given back as the letters it stands for, a character the display added left out; LeavingText reads the
// same marks), and where in the block each of its characters is shown.
class StoredBlock
{
public:
    explicit StoredBlock(const QTextBlock& block)
    {
        const int start = block.position();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const displaymarks::RunMark mark =
                format.isAnchor() ? displaymarks::MarkOfRun(format) : displaymarks::RunMark();
            const QString shown = fragment.text();
            for (int at = 0; at < shown.size(); ++at) {
                const int position = fragment.position() - start + at;
                if (!mark.added) {
                    append(shown.at(at) == QChar::Nbsp ? QChar(QLatin1Char(' ')) : shown.at(at), position);
                    continue;
                }
                for (const QChar c : mark.leftOut) {
                    append(c, position);
                }
            }
        }
    }
    const QString& text() const { return m_text; }
    // The first character shown at block position `position` or after it.
    qsizetype storedAt(int position) const
    {
        return std::lower_bound(m_shownAt.begin(), m_shownAt.end(), position) - m_shownAt.begin();
    }
    // The shown positions that stand for `length` characters from `at`.
    std::pair<int, int> shown(qsizetype at, qsizetype length) const
    {
        return {m_shownAt[static_cast<std::size_t>(at)], m_shownAt[static_cast<std::size_t>(at + length - 1)] + 1};
    }

private:
    void append(QChar c, int position)
    {
        m_text += c;
        m_shownAt.push_back(position);
    }

    QString m_text;
    // The block's shown position of each character of `m_text`, in order.
    std::vector<int> m_shownAt;
};

QTextCursor SelectionOver(QTextDocument& document, int start, int end)
{
    QTextCursor selected(&document);
    selected.setPosition(start);
    selected.setPosition(end, QTextCursor::KeepAnchor);
    return selected;
}

// The next match in a page shown plain: in the text as it was (PlainPage::text), selected over the shown positions
// that stand for it, among those the document holds so far.
QTextCursor FindInPlain(QTextDocument& document,
                        const PlainPage& page,
                        const QString& text,
                        const QTextCursor& from,
                        QTextDocument::FindFlags flags)
{
    const bool backward = flags.testFlag(QTextDocument::FindBackward);
    const int shownFrom = from.isNull() ? 0 : backward ? from.selectionStart() : from.selectionEnd();
    const qsizetype match = MatchIn(page.text(), text, page.originalStart(shownFrom), flags);
    if (match < 0) {
        return {};
    }
    const int start = page.shownStart(static_cast<int>(match));
    const int end = page.shownStart(static_cast<int>(match + text.size()));
    if (end > document.characterCount() - 1) {
        // Not shown yet.
        return {};
    }
    return SelectionOver(document, start, end);
}

// The next match in a rich page, block by block as QTextDocument::find walks them, in each block's words as stored.
QTextCursor
FindAsStored(QTextDocument& document, const QString& text, const QTextCursor& from, QTextDocument::FindFlags flags)
{
    const bool backward = flags.testFlag(QTextDocument::FindBackward);
    const int position = from.isNull() ? 0 : backward ? from.selectionStart() : from.selectionEnd();
    if (backward && position == 0) {
        return {};
    }
    QTextBlock block = document.findBlock(backward ? position - 1 : position);
    // Forward, a match begins at the block's position `within` or after it; backward, before it.
    int within = position - block.position();
    for (; block.isValid(); block = backward ? block.previous() : block.next()) {
        const StoredBlock stored(block);
        const qsizetype match = MatchIn(stored.text(), text, stored.storedAt(within), flags);
        if (match >= 0) {
            const auto [start, end] = stored.shown(match, text.size());
            return SelectionOver(document, block.position() + start, block.position() + end);
        }
        within = backward ? std::numeric_limits<int>::max() : 0;
    }
    return {};
}

}  // namespace

PlainShowing::PlainShowing(QTextDocument& document, std::shared_ptr<const PlainPage> page, const QString& notice)
    : QObject(&document)
    , m_page(std::move(page))
    , m_notice(notice)
    , m_revision(document.revision())
{}

void PlainShowing::Mark(QTextDocument& document, std::shared_ptr<const PlainPage> page, const QString& notice)
{
    Unmark(document);
    new PlainShowing(document, std::move(page), notice);
}

void PlainShowing::Unmark(QTextDocument& document)
{
    delete document.findChild<PlainShowing*>(QString(), Qt::FindDirectChildrenOnly);
}

const PlainShowing* PlainShowing::Current(const QTextDocument* document)
{
    if (!document) {
        return nullptr;
    }
    const auto* showing = document->findChild<PlainShowing*>(QString(), Qt::FindDirectChildrenOnly);
    return showing && showing->m_revision == document->revision() ? showing : nullptr;
}

const PlainPage* PlainShowing::Of(const QTextDocument* document)
{
    const PlainShowing* showing = Current(document);
    return showing ? showing->m_page.get() : nullptr;
}

QString PlainShowing::NoticeOf(const QTextDocument* document)
{
    const PlainShowing* showing = Current(document);
    return showing ? showing->m_notice : QString();
}

QTextCursor PlainShowing::Find(QTextDocument& document,
                               const QString& text,
                               const QTextCursor& from,
                               QTextDocument::FindFlags flags)
{
    // The document finds no match across the end of a block, where the text holds a line's end.
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || text.contains(QChar::ParagraphSeparator)) {
        return {};
    }
    const PlainPage* page = Of(&document);
    return page ? FindInPlain(document, *page, text, from, flags) : FindAsStored(document, text, from, flags);
}
