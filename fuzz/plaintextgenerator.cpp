/*
 * Builds reproducible texts that strain text layout, each put together from short random pieces. A
 * piece function returns a few characters of one kind, and a table pairs each such function with a
 * label. Filled() repeats one function, or stretches of randomly chosen ones for a mix, up to the
 * wanted length; GeneratedTexts() does so for each table entry in order and then for the mixes.
 * One generator, seeded once, is passed by reference through all of this, so a text depends on the
 * draws made before it: one more draw in a piece changes the texts that follow.
 */
#include "fuzz/plaintextgenerator.h"

#include <QChar>
#include <QRandomGenerator>

#include <iterator>

namespace plaintextgenerator {

namespace {

using Piece = QString (*)(QRandomGenerator& random);

// `count` must be the number of units in `characters`, since bounded() draws from 0 to count - 1.
// One unit is taken, so such a table holds only characters up to U+FFFF.
QString Pick(QRandomGenerator& random, const char16_t* characters, int count)
{
    return QString(QChar(characters[random.bounded(count)]));
}

// `c` as it stands in a text: a pair of surrogates above U+FFFF, else one unit (a lone surrogate too).
QString Ucs4(char32_t c)
{
    // U+1F600, for example, becomes the units D83D DE00 and adds 2 to the text's length.
    if (QChar::requiresSurrogates(c)) {
        const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
        return QString(pair, 2);
    }
    return QString(QChar(static_cast<char16_t>(c)));
}

// A letter from the range [first, first + count).
QString Letter(QRandomGenerator& random, char32_t first, int count)
{
    return Ucs4(first + static_cast<char32_t>(random.bounded(count)));
}

QString Word(QRandomGenerator& random)
{
    static const char* const Words[] = {"the", "letter", "of",    "figures", "reached", "us",     "late",
                                        "and", "every",  "table", "was",     "checked", "again,", "twice."};
    return QString::fromLatin1(Words[random.bounded(static_cast<int>(std::size(Words)))]);
}

// Each piece draws its random numbers one statement after the other, so that every compiler draws them in the
// same order.

// A letter of either direction.
QString LetterOfEitherDirection(QRandomGenerator& random)
{
    const bool hebrew = random.bounded(2) == 0;
    return hebrew ? Letter(random, 0x05D0, 27) : Letter(random, 'a', 26);
}

// `piece`, and then `more` one time in `odds`.
QString Sometimes(QRandomGenerator& random, QString piece, int odds, QString (*more)(QRandomGenerator&))
{
    // `piece` is already drawn when this draw is made, and `more` draws only when it is chosen:
    // the number of draws varies, their order does not.
    if (random.bounded(odds) == 0) {
        piece += more(random);
    }
    return piece;
}

QString Prose(QRandomGenerator& random)
{
    QString piece = Word(random);
    piece += random.bounded(60) == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
    return piece;
}

// Without a newline the whole text is one paragraph of the full length.
QString LongLine(QRandomGenerator& random)
{
    return Word(random) + QLatin1Char(' ');
}

// The direction turns at each letter, also where one piece meets the next.
QString LatinThenHebrew(QRandomGenerator& random)
{
    QString piece = Letter(random, 'a', 26);
    piece += Letter(random, 0x05D0, 27);
    return piece;
}

QString DirectionWords(QRandomGenerator& random)
{
    QString piece;
    switch (random.bounded(4)) {
    case 0:
        piece = Word(random);
        break;
    case 1:
        piece = Letter(random, 0x05D0, 27);
        piece += Letter(random, 0x05D0, 27);
        break;
    case 2:
        piece = Letter(random, 0x0660, 10);
        piece += Letter(random, 0x0628, 20);
        break;
    default:
        piece = QString::number(random.bounded(1000));
        break;
    }
    return piece + QLatin1Char(' ');
}

QString AlternatingScripts(QRandomGenerator& random)
{
    QString piece = Letter(random, 'a', 26);
    piece += Letter(random, 0x0430, 32);
    piece += Letter(random, 0x03B1, 24);
    piece += Letter(random, 0x0531, 30);
    return piece;
}

QString CombiningMarks(QRandomGenerator& random)
{
    // Marks of the basic multilingual plane and above it (musical symbols, Chakma, Glagolitic).
    static const char32_t Marks[] = {0x0301,  0x0308,  0x0327,  0x0351,  0x20DD,  0x1D167, 0x1D168,
                                     0x1D169, 0x1D17B, 0x11100, 0x11101, 0x1E000, 0x1E001, 0x0E31};
    // One piece in eight has no base, so its marks pile onto whatever came before them, or open
    // the text.
    const bool base = random.bounded(8) != 0;
    QString piece = base ? Letter(random, 'a', 26) : QString();
    for (int marks = random.bounded(40); marks > 0; --marks) {
        piece += Ucs4(Marks[random.bounded(static_cast<int>(std::size(Marks)))]);
    }
    return piece;
}

QString Ideographs(QRandomGenerator& random)
{
    return Letter(random, 0x4E00, 20000);
}

QString ThaiVowel(QRandomGenerator& random)
{
    return Letter(random, 0x0E34, 4);
}

QString Thai(QRandomGenerator& random)
{
    return Sometimes(random, Letter(random, 0x0E01, 46), 4, ThaiVowel);
}

QString KhmerVowel(QRandomGenerator& random)
{
    // Some of these vowels, such as U+17C1, are stored after the consonant but drawn before it, so
    // shaping has to reorder them.
    return Letter(random, 0x17B6, 14);
}

QString Khmer(QRandomGenerator& random)
{
    return Sometimes(random, Letter(random, 0x1780, 35), 2, KhmerVowel);
}

QString Hangul(QRandomGenerator& random)
{
    return Letter(random, 0xAC00, 11172);
}

// Makes no draw, so it leaves the generator as it was; the parameter is there to fit Piece.
QString Tabs(QRandomGenerator&)
{
    return QStringLiteral("\t");
}

QString TabbedWords(QRandomGenerator& random)
{
    return Word(random) + QLatin1Char('\t');
}

QString UnbrokenRun(QRandomGenerator& random)
{
    return Letter(random, 'a', 3);
}

// Spaces after which no line breaks: after an opening bracket, before closing punctuation, and no-break spaces,
// between letters of both directions.
QString SpacesWithoutBreaks(QRandomGenerator& random)
{
    static const char16_t Unbreaking[] = {u'(', u',', u'!', u'/', u'\u00A0', u'\u202F'};
    QString piece = LetterOfEitherDirection(random);
    piece += Pick(random, Unbreaking, static_cast<int>(std::size(Unbreaking)));
    return piece + QLatin1Char(' ');
}

QString Spaces(QRandomGenerator& random)
{
    // A rare letter splits the text into runs of about a thousand spaces on average.
    return random.bounded(1000) == 0 ? Letter(random, 'a', 26) : QStringLiteral(" ");
}

// Brackets of both directions, nested and not, between letters of both directions and without a space.
QString Brackets(QRandomGenerator& random)
{
    static const char16_t Bracket[] = {u'(', u')', u'[', u']', u'{', u'}', u'\u2329', u'\u232A'};
    // Opening and closing brackets are drawn independently, so pairs may be unbalanced or
    // mismatched, such as "(" closed by "]".
    QString piece = Pick(random, Bracket, static_cast<int>(std::size(Bracket)));
    return piece + LetterOfEitherDirection(random);
}

QString LineSeparators(QRandomGenerator& random)
{
    QString piece = random.bounded(2) == 0 ? Word(random) : QString();
    return piece + QChar(QChar::LineSeparator);
}

QString BlockSeparators(QRandomGenerator& random)
{
    static const char16_t Separators[] = {u'\n', u'\u2029'};
    return Pick(random, Separators, 2);
}

QString Controls(QRandomGenerator& random)
{
    switch (random.bounded(4)) {
    case 0:
        return Ucs4(static_cast<char32_t>(random.bounded(0x20)));
    case 1:
        return Ucs4(0x80 + static_cast<char32_t>(random.bounded(0x20)));
    case 2:
        return QStringLiteral("\r\n");
    default:
        // Qt's text documents use U+FDD0 and U+FDD1 internally to mark the start and end of a
        // frame; here they come in as plain text.
        return QStringLiteral("\x7f\r") + QChar(QChar::ObjectReplacementCharacter) + QChar(0xFDD0) + QChar(0xFDD1);
    }
}

QString LatinLetter(QRandomGenerator& random)
{
    return Letter(random, 'a', 26);
}

QString LoneSurrogates(QRandomGenerator& random)
{
    // Ucs4() passes a surrogate through as one unit. A high half followed by a low half from the
    // next piece still forms a valid pair, so the text can hold both pairs and lone halves.
    const char32_t half = random.bounded(2) == 0 ? 0xD800 : 0xDC00;
    return Sometimes(random, Letter(random, half, 0x400), 3, LatinLetter);
}

QString Nuls(QRandomGenerator& random)
{
    QString piece = random.bounded(2) == 0 ? Word(random) : QString();
    return piece + QChar(u'\0');
}

QString DirectionControls(QRandomGenerator& random)
{
    static const char16_t Controls[] = {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066,
                                        0x2067, 0x2068, 0x2069, 0x200E, 0x200F, 0x061C};
    // Seven of the twelve controls open an embedding, override or isolate and two close one, so
    // levels can nest deeply and stay open.
    QString piece = Pick(random, Controls, static_cast<int>(std::size(Controls)));
    return piece + LetterOfEitherDirection(random);
}

QString FormatCharacters(QRandomGenerator& random)
{
    static const char16_t Formats[] = {0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF, 0x00AD, 0xFE0F, 0x034F};
    return Sometimes(random, Pick(random, Formats, static_cast<int>(std::size(Formats))), 4, LatinLetter);
}

QString Emoji(QRandomGenerator& random)
{
    QString piece = Letter(random, 0x1F600, 80);
    if (random.bounded(2) == 0) {
        piece += Letter(random, 0x1F3FB, 5);
    }
    // The joiner ends the piece, so in a text of this kind it ties this emoji to the one that the
    // next piece begins with.
    if (random.bounded(2) == 0) {
        piece += QChar(0x200D);
    }
    return piece;
}

struct Kind
{
    const char* name;
    Piece piece;
};

// The order fixes both the order of the results and the draws each text gets. An entry added at
// the end leaves the single-kind texts before it unchanged but alters the mixes; one added earlier
// also shifts the numbers in the seed files' names.
const Kind Kinds[] = {
    {"prose", Prose},
    {"long line", LongLine},
    {"Latin and Hebrew letters", LatinThenHebrew},
    {"words of both directions", DirectionWords},
    {"alternating scripts", AlternatingScripts},
    {"combining marks", CombiningMarks},
    {"ideographs", Ideographs},
    {"Thai", Thai},
    {"Khmer", Khmer},
    {"Hangul", Hangul},
    {"tabs", Tabs},
    {"tabbed words", TabbedWords},
    {"unbroken run", UnbrokenRun},
    {"spaces without breaks", SpacesWithoutBreaks},
    {"spaces", Spaces},
    {"brackets of both directions", Brackets},
    {"line separators", LineSeparators},
    {"block separators", BlockSeparators},
    {"controls", Controls},
    {"lone surrogates", LoneSurrogates},
    {"NULs", Nuls},
    {"direction controls", DirectionControls},
    {"format characters", FormatCharacters},
    {"emoji", Emoji},
};

// Pieces of `kinds` (all of them for a mix, whose pieces are each a stretch of one kind) until `characters`.
QString Filled(QRandomGenerator& random, int characters, const Kind* kind)
{
    QString text;
    text.reserve(characters + 64);
    // CombiningMarks() can return an empty piece (no base and no marks); the loop then simply
    // draws again. With `characters` at 0 nothing is drawn and the text is empty.
    while (text.size() < characters) {
        if (kind) {
            text += kind->piece(random);
            continue;
        }
        const Kind& stretch = Kinds[random.bounded(static_cast<int>(std::size(Kinds)))];
        // A stretch is 1 to 64 pieces, cut short once the text is long enough.
        for (int pieces = 1 + random.bounded(64); pieces > 0 && text.size() < characters; --pieces) {
            text += stretch.piece(random);
        }
    }
    // The last piece may overshoot. The cut counts units, so it can split a surrogate pair and
    // leave a lone high half at the end of, say, an emoji text.
    text.truncate(characters);
    return text;
}

}  // namespace

// With the table's 24 kinds and `mixes` at 4, the result holds 28 texts; the mixes come last and
// share one label.
std::vector<GeneratedText> GeneratedTexts(int characters, unsigned int seed, int mixes)
{
    QRandomGenerator random(seed);
    std::vector<GeneratedText> texts;
    for (const Kind& kind : Kinds) {
        texts.push_back({kind.name, Filled(random, characters, &kind)});
    }
    for (int mix = 0; mix < mixes; ++mix) {
        texts.push_back({"random mix", Filled(random, characters, nullptr)});
    }
    return texts;
}

}  // namespace plaintextgenerator
