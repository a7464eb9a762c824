/*
 * Answers whether a font holds a character from one bitset per range, filled on first use. The
 * bitsets are mutable, so even the const calls change the object.
 */
#include "library/gui/richtext/fontcoverage.h"

#include <cstddef>

namespace {

// What any usual font holds: the Latin letters, their marks and the signs of the ASCII and Latin-1 ranges.
bool UsualFontHolds(char32_t c)
{
    return c < 0x250 || (c >= 0x300 && c <= 0x36F);
}

}  // namespace

FontCoverage::FontCoverage(const QFont& font)
    : m_ofFont(true)
    , m_font(font)
    , m_raw(QRawFont::fromFont(font))
{}

bool FontCoverage::holds(char32_t c) const
{
    // Values from 0x110000 up are turned away here, which keeps the range index below 4352, the
    // size of both tables.
    if (c >= Ranges * RangeCharacters) {
        return false;
    }
    if (!m_raw.isValid()) {
        return UsualFontHolds(c);
    }
    return rangeOf(c).test(c % RangeCharacters);
}

bool FontCoverage::isOf(const QFont& font) const
{
    return m_ofFont && m_font == font;
}

const std::bitset<FontCoverage::RangeCharacters>& FontCoverage::rangeOf(char32_t c) const
{
    const std::size_t range = c / RangeCharacters;
    if (m_asked.empty()) {
        // Both tables are sized once and together, so a returned reference stays valid while other
        // ranges are filled.
        m_asked.assign(Ranges, false);
        m_held.resize(Ranges);
    }
    std::bitset<RangeCharacters>& held = m_held[range];
    if (!m_asked[range]) {
        m_asked[range] = true;
        // For U+0416 the range is 4, which begins at 0x400, and the character is bit 0x16 of it.
        const char32_t first = static_cast<char32_t>(range) * RangeCharacters;
        for (char32_t at = 0; at < RangeCharacters; ++at) {
            held[at] = m_raw.supportsCharacter(static_cast<uint>(first + at));
        }
    }
    return held;
}
