#include "library/gui/richtext/offeredrange.h"

OfferedRange::OfferedRange(QTextDocument& document, int start, int end, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_start(start)
    , m_end(end)
{
    connect(&document, &QTextDocument::contentsChange, this, &OfferedRange::changed);
}

std::optional<QTextCursor> OfferedRange::selection() const
{
    if (m_gone || !m_document) {
        return std::nullopt;
    }
    QTextCursor cursor(m_document);
    cursor.setPosition(m_start);
    cursor.setPosition(m_end, QTextCursor::KeepAnchor);
    return cursor;
}

void OfferedRange::changed(int position, int removed, int added)
{
    if (position >= m_end) {
        return;
    }
    if (position + removed <= m_start) {
        m_start += added - removed;
        m_end += added - removed;
        return;
    }
    // A change of the text or the formats offered: what was offered is no
    // longer there to be read.
    m_gone = true;
}
