/*
 * Decides whether a text would look empty by testing each code point against white space, control
 * characters and a sorted table of invisible ranges.
 */
#include "library/gui/framework/blanktext.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <iterator>

namespace {

// Both ends are inclusive; a single code point has first equal to last.
struct CodePoints
{
    char32_t first;
    char32_t last;
};

// In order: the default-ignorable code points of Unicode 15
// (DerivedCoreProperties.txt), with the blank braille pattern (U+2800) in its
// place.
constexpr CodePoints Invisible[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F}, {0x2800, 0x2800},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool IsInvisible(char32_t character)
{
    // Finds the first range that starts beyond the character, so only the range before it can
    // match; the table must stay sorted and free of overlaps. For 0x200D that is 0x200B to 0x200F,
    // a hit, while 0x2010 lies past its end.
    const auto after = std::upper_bound(std::begin(Invisible), std::end(Invisible), character,
                                        [](char32_t value, const CodePoints& range) { return value < range.first; });
    // Below 0x00AD there is no earlier range, and the first test keeps std::prev from stepping
    // before the table.
    return after != std::begin(Invisible) && character <= std::prev(after)->last;
}

bool ShowsNothing(char32_t character)
{
    return QChar::isSpace(character) || QChar::category(character) == QChar::Other_Control || IsInvisible(character);
}

}  // namespace

bool IsBlankText(const QString& text)
{
    // UCS-4 joins surrogate pairs, so the ranges above 0xFFFF can match. An empty text gives an
    // empty list, for which all_of is true.
    const QList<uint> characters = text.toUcs4();
    return std::all_of(characters.cbegin(), characters.cend(),
                       [](uint character) { return ShowsNothing(static_cast<char32_t>(character)); });
}
