#include "library/gui/framework/blanktext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// UTF-8 text, a sequence of \u and \U escapes where it matters.
struct Case
{
    const char* what;
    const char* text;
    bool blank;
};

const Case Cases[] = {
    {"empty", "", true},
    {"blanks and tabs", " \t ", true},
    {"line and paragraph separators", "\u2028\u2029", true},
    {"non-breaking, em and ideographic spaces", "\u00A0\u2003\u3000", true},
    {"control characters", "\x01\x1F\x7F\u0085", true},
    {"zero-width space", "\u200B", true},
    {"zero-width non-joiner and joiner", "\u200C\u200D", true},
    {"direction marks and embeddings", "\u200E\u200F\u202A\u202E\u061C", true},
    {"direction isolates", "\u2066\u2069", true},
    {"word joiner and invisible operators", "\u2060\u2062\u2064", true},
    {"byte order mark", "\uFEFF", true},
    {"soft hyphen", "\u00AD", true},
    {"Mongolian vowel separator", "\u180E", true},
    {"combining grapheme joiner", "\u034F", true},
    {"variation selectors", "\uFE0F\U000E0100", true},
    {"tag characters", "\U000E0001\U000E0041\U000E007F", true},
    {"Hangul fillers", "\u3164\uFFA0\u115F\u1160", true},
    {"blank braille pattern", "\u2800", true},
    {"shorthand and musical format controls", "\U0001BCA0\U0001D173", true},
    {"all of them mixed with blanks", " \u200B\u00A0\uFEFF\u2060 ", true},

    {"a letter", "a", false},
    {"a letter among invisible characters", "\u200B\u2060a\uFEFF", false},
    {"a combining accent alone", "\u0301", false},
    {"a letter with a variation selector", "x\uFE0F", false},
    {"an emoji joined by a zero-width joiner", "\U0001F469\u200D\U0001F4BB", false},
    {"a braille dot", "\u2801", false},
    {"a prepended concatenation mark", "\u0600", false},
    {"a private-use character", "\uE000", false},
    {"punctuation", ".", false},
};

TEST(BlankTextTest, TextOfWhiteSpaceAndCharactersThatShowNothingIsBlank)
{
    for (const Case& c : Cases) {
        EXPECT_EQ(IsBlankText(QString::fromUtf8(c.text)), c.blank) << c.what;
    }
}

TEST(BlankTextTest, AnUnpairedSurrogateIsNotBlank)
{
    // Shown as a replacement character.
    EXPECT_FALSE(IsBlankText(QString(QChar(0xD800))));
    EXPECT_FALSE(IsBlankText(QString(QChar(0xDC00)) + QChar(0x200B)));
}

}  // namespace
