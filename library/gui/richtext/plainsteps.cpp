/*
 * Cuts a stored text into consecutive slices by their start offsets; each slice ends where the
 * next begins, the last at the text's end.
 */
#include "library/gui/richtext/plainsteps.h"

#include <cstddef>
#include <utility>

PlainSteps::PlainSteps(QString text)
    : m_text(std::move(text))
    , m_starts{0}
{}

QString PlainSteps::step(int index) const
{
    if (index < 0 || index >= stepCount()) {
        return QString();
    }
    const std::size_t at = static_cast<std::size_t>(index);
    const int end = at + 1 < m_starts.size() ? m_starts[at + 1] : static_cast<int>(m_text.size());
    return m_text.mid(m_starts[at], end - m_starts[at]);
}
