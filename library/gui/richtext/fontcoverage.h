#pragma once

#include <QFont>
#include <QRawFont>

#include <bitset>
#include <vector>

// Which characters a font holds itself, as the toolkit finds them before it looks for a character in the fall-back
// fonts. The font is asked once for each range of 256 characters, when a character of the range is first asked
// for, never per character through the font database: a page of a million characters asks it a few hundred times.
//
// Made of no font, or of one the toolkit cannot load, it holds what any usual font holds: the Latin letters, their
// marks and the signs of the ASCII and Latin-1 ranges (below U+0250, and the marks U+0300-U+036F).
//
// It learns as it is asked, so it is asked on one thread: the user's, which shows what it is asked for.
class FontCoverage
{
public:
    FontCoverage() = default;
    explicit FontCoverage(const QFont& font);

    // Whether the font holds `c`, a Unicode scalar value.
    bool holds(char32_t c) const;
    // Whether it is the coverage of `font` (of no font, for none).
    bool isOf(const QFont& font) const;

private:
    static constexpr char32_t RangeCharacters = 256;
    static constexpr char32_t Ranges = 0x110000 / RangeCharacters;

    // Which characters of the range of `c` the font holds, asked of it the first time.
    const std::bitset<RangeCharacters>& rangeOf(char32_t c) const;

    bool m_ofFont = false;
    QFont m_font;
    QRawFont m_raw;
    // The ranges asked of the font so far, and which characters of each it holds.
    mutable std::vector<bool> m_asked;
    mutable std::vector<std::bitset<RangeCharacters>> m_held;
};
