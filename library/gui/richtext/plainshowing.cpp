#include "library/gui/richtext/plainshowing.h"

#include "library/gui/richtext/plainpage.h"

#include <QChar>
#include <QLatin1Char>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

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
    const PlainPage* page = Of(&document);
    if (!page) {
        return document.find(text, from, flags);
    }
    // The document finds no match across the end of a block, where the text holds a line's end.
    if (text.isEmpty() || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || text.contains(QChar::ParagraphSeparator)) {
        return {};
    }
    const bool backward = flags.testFlag(QTextDocument::FindBackward);
    const Qt::CaseSensitivity sensitivity =
        flags.testFlag(QTextDocument::FindCaseSensitively) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString& stored = page->text();
    const int shownFrom = from.isNull() ? 0 : backward ? from.selectionStart() : from.selectionEnd();
    // Forward, a match begins at `at` or after; backward, before it.
    qsizetype at = page->originalStart(shownFrom);
    qsizetype match = -1;
    while (match < 0) {
        if (backward && at <= 0) {
            return {};
        }
        const qsizetype found =
            backward ? stored.lastIndexOf(text, at - 1, sensitivity) : stored.indexOf(text, at, sensitivity);
        if (found < 0) {
            return {};
        }
        const qsizetype end = found + text.size();
        const bool whole = (found == 0 || !stored.at(found - 1).isLetterOrNumber())
                           && (end == stored.size() || !stored.at(end).isLetterOrNumber());
        if (whole || !flags.testFlag(QTextDocument::FindWholeWords)) {
            match = found;
        }
        at = backward ? found : found + 1;
    }
    const int start = page->shownStart(static_cast<int>(match));
    const int end = page->shownStart(static_cast<int>(match + text.size()));
    if (end > document.characterCount() - 1) {
        // Not shown yet.
        return {};
    }
    QTextCursor selected(&document);
    selected.setPosition(start);
    selected.setPosition(end, QTextCursor::KeepAnchor);
    return selected;
}
