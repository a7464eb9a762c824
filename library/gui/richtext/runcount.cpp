/*
 * Finds the places in a text where script or direction changes, one character at a time. add()
 * compares each character with the last script and directions that were set, so the characters
 * have to come in text order, and reset() has to run between blocks or the next block is compared
 * with the end of the last one.
 */
#include "library/gui/richtext/runcount.h"

namespace {

// The embeddings, overrides and isolates, each of which opens or closes a run of its own.
bool IsDirectionControl(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

RunCount::Direction DirectionOf(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return RunCount::Direction::LeftToRight;
    case QChar::DirR:
    case QChar::DirAL:
        return RunCount::Direction::RightToLeft;
    case QChar::DirEN:
        return RunCount::Direction::EuropeanNumber;
    case QChar::DirAN:
        return RunCount::Direction::ArabicNumber;
    default:
        return RunCount::Direction::None;
    }
}

}  // namespace

void RunCount::add(char32_t c)
{
    if (c == '\t' || c == QChar::LineSeparator || IsDirectionControl(c)) {
        ++m_runs;
        return;
    }
    bool changes = false;
    const QChar::Script script = QChar::script(c);
    // Commas, spaces and other characters without a script of their own leave the last script
    // standing. In "a, b" nothing changes; with a Cyrillic letter in place of the b one run is
    // counted, at that letter.
    if (script != QChar::Script_Common && script != QChar::Script_Inherited && script != QChar::Script_Unknown) {
        changes = m_script != QChar::Script_Unknown && m_script != script;
        m_script = script;
    }
    const Direction direction = DirectionOf(c);
    if (direction == Direction::LeftToRight || direction == Direction::RightToLeft) {
        m_directionChanges += m_strongDirection != Direction::None && m_strongDirection != direction ? 1 : 0;
        m_strongDirection = direction;
    }
    if (direction != Direction::None) {
        changes = changes || (m_direction != Direction::None && m_direction != direction);
        m_direction = direction;
    }
    if (changes) {
        ++m_runs;
    }
}

void RunCount::reset()
{
    m_runs = 0;
    m_directionChanges = 0;
    m_strongDirection = Direction::None;
    m_script = QChar::Script_Unknown;
    m_direction = Direction::None;
}
