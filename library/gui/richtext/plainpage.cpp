#include "library/gui/richtext/plainpage.h"

#include <algorithm>

PlainPage::PlainPage(const QString& text)
    : m_text(text)
{
    for (qsizetype at = 0; at < m_text.size(); at += StepCharacters) {
        m_steps.push_back(static_cast<int>(at));
    }
}

QString PlainPage::step(int index) const
{
    return m_text.mid(m_steps.at(static_cast<std::size_t>(index)), StepCharacters);
}

QString PlainPage::original(int from, int to) const
{
    return m_text.mid(from, std::max(0, to - from));
}
