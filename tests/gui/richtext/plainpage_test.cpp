// A plain text of any characters is shown within the bounds of what the toolkit lays out cheaply, and whatever
// is selected of it leads back to the text as it was.

#include "fuzz/plaintextgenerator.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/fontcoverage.h"
#include "library/gui/richtext/plainpage.h"
#include "tests/support/plainpageproperties.h"
#include "tests/support/qstringprinter.h"

#include <QChar>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// A count of zero or less gives an empty string, since the loop then never runs.
QString Times(const QString& text, int times)
{
    QString repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// Gives one character by its code point. Above U+FFFF it takes two UTF-16 units, so sizes and
// positions in these tests, which count units, go up by two for it.
QString PlainUcs4(char32_t c)
{
    // The length of 1 has to be given, because a single char32_t has no terminating zero for
    // fromUcs4 to stop at.
    return QString::fromUcs4(&c, 1);
}

// Joins the faults so that a test can compare them with an empty string: no fault gives "", and a
// failed comparison prints the whole list at once.
std::string FaultsOf(const std::vector<std::string>& faults)
{
    std::string all;
    for (const std::string& fault : faults) {
        // The line end after each fault makes the result non-empty even for a fault without words.
        all += fault + "\n";
    }
    return all;
}

TEST(PlainPageTest, HoldsEveryPromiseForEveryKindOfText)
{
    for (const plaintextgenerator::GeneratedText& generated : plaintextgenerator::GeneratedTexts(24000, 2024, 6)) {
        const PlainPage page(generated.text);
        // The page keeps the text as given, whatever its shown form replaces, adds or leaves out.
        EXPECT_EQ(page.text(), generated.text);
        EXPECT_EQ(FaultsOf(testsupport::PlainPageFaults(page)), "") << generated.kind;
    }
}

// Each case is checked both ways: the text must give the shown form, and the whole of the shown
// form must lead back to the text, with what was replaced or left out. A carriage return with a
// line feed, for one, becomes a single U+2028, so "a\r\nb" of four units is shown in three.
TEST(PlainPageTest, ShowsWhatTheToolkitReadsAsControlsAsCharactersThatCostNothing)
{
    // Eight marks are what one letter keeps. The case below puts two such stretches on an "a",
    // sixteen marks, and expects the first eight to be shown.
    const QString marks = Times(QStringLiteral("\u0301"), 8);
    // U+1D167 takes two UTF-16 units, so these eight marks are sixteen units long. The matching
    // case shows that the bound counts characters: counted in units, only four of the marks would
    // be kept.
    const QString highMarks = Times(PlainUcs4(0x1D167), 8);
    const struct
    {
        const char* what;
        QString text;
        QString shown;
    } cases[] = {
        {"a carriage return before a line feed", QStringLiteral("a\r\nb"), QStringLiteral("a\u2028b")},
        {"a carriage return alone", QStringLiteral("a\rb\r"), QStringLiteral("a\u2028b\u2028")},
        {"a NUL", QString::fromLatin1("a\0b", 3), QStringLiteral("a\uFFFDb")},
        {"C0 controls", QStringLiteral("\x01\x1b\x1f"), QStringLiteral("\u2401\u241B\u241F")},
        {"DEL", QStringLiteral("\x7f"), QStringLiteral("\u2421")},
        {"C1 controls", QStringLiteral("\u0080\u0085\u009F"), QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        {"the object replacement character and frame marks", QStringLiteral("\uFFFC\uFDD0\uFDD1"),
         QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        {"lone surrogates", QString(QChar(0xD800)) + QStringLiteral("a") + QChar(0xDC00),
         QStringLiteral("\uFFFDa\uFFFD")},
        {"tabs and separators", QStringLiteral("a\tb\u2028c\u2029d\ne"), QStringLiteral("a\tb\u2028c\u2028d\u2028e")},
        {"direction controls", QStringLiteral("\u202Eab\u202C\u2067c\u2069"),
         QStringLiteral("\u202Eab\u202C\u2067c\u2069")},
        {"marks past the bound", QStringLiteral("a") + marks + marks + QStringLiteral("b"),
         QStringLiteral("a") + marks + QStringLiteral("b")},
        {"marks above U+FFFF past the bound", QStringLiteral("a") + highMarks + highMarks + QStringLiteral("b"),
         QStringLiteral("a") + highMarks + QStringLiteral("b")},
        {"a pair of surrogates", PlainUcs4(0x1F600) + PlainUcs4(0x20000), PlainUcs4(0x1F600) + PlainUcs4(0x20000)},
    };
    for (const auto& each : cases) {
        const PlainPage page(each.text);
        EXPECT_EQ(testsupport::PlainShownForm(page), each.shown) << each.what;
        // The stretch is measured in the shown form, not in the text. For the marks past the bound
        // it is 0 to 10, yet it must give back all eighteen characters, the eight hidden marks
        // among them.
        EXPECT_EQ(page.original(0, static_cast<int>(each.shown.size())), each.text) << each.what;
    }
}

TEST(PlainPageTest, GivesBackTheTextThatAStretchOfTheShownFormStandsFor)
{
    // With twelve marks after "a", the shown form holds "a" at 0, eight marks at 1 to 8 and "b" at
    // 9. The last mark shown, the stretch 8 to 9, stands for itself and the four left out, which
    // is why its case expects five marks.
    const QString marks = Times(QStringLiteral("\u0301"), 12);
    // Ten letters more than a run may hold, without a place to break, make the page add a
    // zero-width space at position MaximumRunCharacters. That character stands for nothing in the
    // text, so a stretch of three shown characters around it gives back only "aa".
    const QString run = Times(QStringLiteral("a"), PlainPage::MaximumRunCharacters + 10);
    const struct
    {
        const char* what;
        QString text;
        // Positions count UTF-16 units of the shown form, and the character at `to` is not part of
        // the stretch. They may lie outside the shown form, where they are drawn in to its ends,
        // or come in reverse order: 2 and 0 give the same text as 0 and 2.
        int from;
        int to;
        QString original;
    } cases[] = {
        {"a block separator for a carriage return and a line feed", QStringLiteral("a\r\nb"), 1, 2,
         QStringLiteral("\r\n")},
        {"a stretch that ends after it", QStringLiteral("a\r\nb"), 0, 2, QStringLiteral("a\r\n")},
        {"a stretch after it", QStringLiteral("a\r\nb"), 2, 3, QStringLiteral("b")},
        {"a replaced NUL", QString::fromLatin1("ab\0c", 4), 1, 3, QString::fromLatin1("b\0", 2)},
        {"the last mark shown, with the marks left out", QStringLiteral("a") + marks + QStringLiteral("b"), 8, 9,
         marks.right(5)},
        {"the character before the marks", QStringLiteral("a") + marks + QStringLiteral("b"), 0, 1,
         QStringLiteral("a")},
        {"the character after the marks", QStringLiteral("a") + marks + QStringLiteral("b"), 9, 10,
         QStringLiteral("b")},
        {"a zero-width space added to a long run", run, PlainPage::MaximumRunCharacters,
         PlainPage::MaximumRunCharacters + 1, QString()},
        {"a stretch across the added space", run, PlainPage::MaximumRunCharacters - 1,
         PlainPage::MaximumRunCharacters + 2, QStringLiteral("aa")},
        {"positions before the start and past the end", QStringLiteral("a\r\nb"), -3, 100, QStringLiteral("a\r\nb")},
        {"positions in either order", QStringLiteral("a\r\nb"), 2, 0, QStringLiteral("a\r\n")},
        {"an empty stretch", QStringLiteral("a\r\nb"), 1, 1, QString()},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(PlainPage(each.text).original(each.from, each.to), each.original) << each.what;
    }
}

// None of these texts has a line end of its own, so each line feed in the shown form is a cut that
// the page added at a bound. Such a cut must stand for no text and must come right after a space,
// so that no word is split.
TEST(PlainPageTest, GoesOnInTheNextBlockAfterAWordPastABound)
{
    const struct
    {
        const char* what;
        QString text;
    } cases[] = {
        {"a long line", Times(QStringLiteral("word "), 4000)},
        {"words of both directions", Times(QStringLiteral("ab \u05D0\u05D1 "), 2000)},
        {"words of two scripts", Times(QStringLiteral("ab \u0430\u0431 "), 2000)},
    };
    for (const auto& each : cases) {
        const PlainPage page(each.text);
        const QString shown = testsupport::PlainShownForm(page);
        int cuts = 0;
        // Starts at 1 because the check below looks at the character before the cut.
        for (int position = 1; position < shown.size(); ++position) {
            if (shown[position] == QLatin1Char('\n')) {
                ++cuts;
                EXPECT_EQ(page.original(position, position + 1), QString()) << each.what;
                EXPECT_EQ(shown[position - 1], QLatin1Char(' ')) << each.what << " at " << position;
            }
        }
        // Without this the test would pass for a page that never cuts, as the checks in the loop
        // would not run.
        EXPECT_GT(cuts, 1) << each.what;
        EXPECT_EQ(FaultsOf(testsupport::PlainPageFaults(page)), "") << each.what;
    }
}

// The toolkit shapes each run of one direction apart: a step of one-letter runs of two directions holds about
// MaximumStepRuns of them, however few characters that is.
TEST(PlainPageTest, AStepHoldsABoundedNumberOfRuns)
{
    const struct
    {
        const char* what;
        QString text;
        // The fewest steps the text may take. The first text has 40,000 letters, each a run of its
        // own, so 19 steps mean about 2,105 runs to a step on average at most. A page that put
        // more into its steps would come out with fewer of them.
        int steps;
    } cases[] = {
        {"one-letter runs of two directions", Times(QStringLiteral("a\u05D0"), 20000), 19},
        {"words of both directions", Times(QStringLiteral("ab \u05D0\u05D1 "), 8000), 7},
        {"tabs", Times(QStringLiteral("a\t"), 20000), 9},
    };
    for (const auto& each : cases) {
        const PlainPage page(each.text);
        EXPECT_GE(page.stepCount(), each.steps) << each.what;
        EXPECT_EQ(FaultsOf(testsupport::PlainPageFaults(page)), "") << each.what;
    }
}

// The first letters of seventy scripts, each of a font of its own where fonts of many scripts are installed (and of
// none where few are).
const char32_t PlainScriptLetters[] = {
    0x391,  0x410,  0x531,  0x5D0,  0x628,  0x710,  0x780,  0x7CA,  0x800,  0x905,  0x985,   0xA05,   0xA85,   0xB05,
    0xB85,  0xC05,  0xC85,  0xD05,  0xD85,  0xE01,  0xE81,  0xF40,  0x1000, 0x10D0, 0xAC00,  0x1200,  0x13A0,  0x1401,
    0x1681, 0x16A0, 0x1700, 0x1720, 0x1740, 0x1760, 0x1780, 0x1820, 0x1900, 0x1950, 0x1980,  0x1A00,  0x1A20,  0x1B05,
    0x1B83, 0x1BC0, 0x1C00, 0x1C5A, 0x2C00, 0x2C80, 0x2D30, 0x3041, 0x30A1, 0x3105, 0x4E00,  0xA000,  0xA4D0,  0xA500,
    0xA6A0, 0xA800, 0xA840, 0xA882, 0xA90A, 0xA930, 0xA984, 0xAA00, 0xAA80, 0xABC0, 0x10000, 0x10330, 0x10400, 0x12000,
};

// Words of `letters` letters of each script in turn, `words` of them, parted by `between` (nothing for scripts that
// abut without a break opportunity).
QString WordsOfEveryScript(int letters, int words, const QString& between)
{
    QString text;
    for (int word = 0; word < words; ++word) {
        // Starts over at the first script after the seventieth word, so any number of words can be
        // asked for.
        const char32_t first = PlainScriptLetters[static_cast<std::size_t>(word) % std::size(PlainScriptLetters)];
        for (int letter = 0; letter < letters; ++letter) {
            // The letters are at offsets 0 to 4 from the first letter of the script, beginning at
            // the word's own number modulo 5. With three letters, word 0 is U+0391, U+0392, U+0393
            // and word 1 is U+0411, U+0412, U+0413. Since 70 is a multiple of 5, a script gets the
            // same word again in each round.
            text += PlainUcs4(first + static_cast<char32_t>((word + letter) % 5));
        }
        // Also follows the last word, so a text parted by line feeds ends with one.
        text += between;
    }
    return text;
}

// The window looks a character up in the fall-back fonts when its font lacks it, and loads the fonts and shaping of
// a script as it first shows it: a step holds at most MaximumStepNewScripts scripts that no step before it held
// (held by the font or not), and at most MaximumStepFallbackCharacters characters that the font lacks, however the
// text mixes them; told no font, the page takes any character outside the Latin letters and signs for one the
// font may lack. What the window's font holds is asked of it here, not of the page's coverage.
TEST(PlainPageTest, AStepHoldsABoundedNumberOfNewScriptsAndOfCharactersInFallBackFonts)
{
    const QFont windowFont = TextDocument(nullptr, TextDocument::Use::ParsedOnly).defaultFont();
    // The lambda in the table below holds a reference to these metrics, so they have to be
    // declared before the table and outlive it.
    const QFontMetrics windowMetrics(windowFont);
    const struct
    {
        const char* font;
        FontCoverage coverage;
        // Tells which characters the test counts against the bound of a step. Without a font these
        // are the characters from U+0250 on; with the window's font, those that its metrics do not
        // find.
        std::function<bool(char32_t)> mayLack;
    } fonts[] = {
        {"no font", FontCoverage(), [](char32_t c) { return c >= 0x250; }},
        {"the window's font", FontCoverage(windowFont),
         [&windowMetrics](char32_t c) { return !windowMetrics.inFontUcs4(static_cast<uint>(c)); }},
    };
    const struct
    {
        const char* what;
        QString text;
    } cases[] = {
        {"words of seventy scripts", WordsOfEveryScript(5, 20000, QStringLiteral(" "))},
        {"lines of a word of each script", WordsOfEveryScript(3, 4000, QStringLiteral("\n"))},
        {"scripts abutting without a break", WordsOfEveryScript(2, 3000, QString())},
        {"a long line of ideographs", Times(QStringLiteral("\u4E00\u4E8C"), 20000)},
        {"Latin words with a word of each script",
         Times(QStringLiteral("word "), 5000) + WordsOfEveryScript(4, 70, QStringLiteral(" word "))},
    };
    for (const auto& font : fonts) {
        for (const auto& each : cases) {
            // The checks after the loop over the steps carry no message of their own, so the trace
            // names the text and the font in a failure.
            SCOPED_TRACE(std::string(each.what) + " in " + font.font);
            const PlainPage page(each.text, font.coverage);
            // Kept across the steps of one page, since a script is new only in the first step that
            // holds it. It starts empty for each page.
            std::set<QChar::Script> shown;
            int stepsPastTheScripts = 0;
            int stepsPastTheCharacters = 0;
            int scripts = 0;
            for (int index = 0; index < page.stepCount(); ++index) {
                // Both counts start again at each step, because the bounds are for one step and
                // not for the page.
                int newScripts = 0;
                int fallback = 0;
                // Goes by code points and not by UTF-16 units: half of a surrogate pair would tell
                // neither the script nor whether the font holds the character.
                for (const char32_t c : testsupport::PlainCodePoints(page.step(index))) {
                    const QChar::Script script = QChar::script(c);
                    // Latin letters, and characters shared between scripts, do not count as new
                    // scripts. The insertion comes last in the condition so that these never enter
                    // the set, and it succeeds only for a script not seen before.
                    if (script != QChar::Script_Latin && script != QChar::Script_Common
                        && script != QChar::Script_Inherited && shown.insert(script).second) {
                        ++newScripts;
                    }
                    // Separators and the zero-width spaces of the shown form are looked up in no font.
                    const bool shownForm =
                        c == '\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == 0x200B;
                    fallback += font.mayLack(c) && !shownForm ? 1 : 0;
                }
                scripts += newScripts;
                // Steps past a bound are counted and checked once after the loop, so that a text
                // of many steps gives one failure and not one for each step.
                stepsPastTheScripts += newScripts > PlainPage::MaximumStepNewScripts ? 1 : 0;
                stepsPastTheCharacters += fallback > PlainPage::MaximumStepFallbackCharacters ? 1 : 0;
            }
            EXPECT_EQ(stepsPastTheScripts, 0);
            EXPECT_EQ(stepsPastTheCharacters, 0);
            EXPECT_GE(page.stepCount(), scripts / PlainPage::MaximumStepNewScripts);
            EXPECT_EQ(FaultsOf(testsupport::PlainPageFaults(page)), "");
        }
    }
}

// The toolkit leaves the breaks of a stretch of Thai, with what stands around it of no script, to its dictionary,
// which finds none in these letters and takes away the break before the stretch.
TEST(PlainPageTest, BreaksLongRunsWhereThaiTakesTheBreaksAway)
{
    // Nine hundred letters without a space: a run far too long to be left whole if no break is
    // found in it.
    const QString thai = Times(QStringLiteral("\u0E01\u0E02\u0E03"), 300);
    // A zero-width joiner after each emoji and its skin tone ties it to the next one, so the
    // sequence offers no break between them. One round is five UTF-16 units, which makes a
    // thousand in all.
    const QString emoji = Times(PlainUcs4(0x1F600) + PlainUcs4(0x1F3FD) + QChar(0x200D), 200);
    const struct
    {
        const char* what;
        QString text;
    } cases[] = {
        {"Thai after a space", QStringLiteral("abc ") + thai},
        {"Thai after a zero-width space", QStringLiteral("abc\u200B") + thai},
        {"Thai after a line separator", QStringLiteral("abc\u2028") + thai},
        {"tabs after Thai", QStringLiteral("\u0E01") + Times(QStringLiteral("\t"), 600)},
        {"emoji after Thai", QStringLiteral("\u0E01 ") + emoji},
        {"emoji before Thai at the start of a block", emoji + thai},
        {"spaces before Thai at the start of a block", Times(QStringLiteral(" "), 600) + thai},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(FaultsOf(testsupport::PlainPageFaults(PlainPage(each.text))), "") << each.what;
    }
}

// A line separator of the text can itself become the cut between blocks. No character has to be
// added then, and the cut still leads back to the separator.
TEST(PlainPageTest, PartsBlocksAtALineSeparatorPastTheBoundOfLines)
{
    const QString text = Times(QStringLiteral("line\u2028"), 3 * PlainPage::MaximumBlockLines);
    const PlainPage page(text);
    const QString shown = testsupport::PlainShownForm(page);
    // Each character is shown as exactly one, so nothing was added or left out. The checks below
    // rest on this.
    ASSERT_EQ(shown.size(), text.size());
    // If there were no cut, indexOf would give -1 and left(-1) the whole shown form, whose
    // separators would not match the count expected next.
    const int cut = static_cast<int>(shown.indexOf(QLatin1Char('\n')));
    // The block holds MaximumBlockLines lines, but one separator fewer, as the separator that ends
    // its last line has become the block separator.
    EXPECT_EQ(shown.left(cut).count(QChar(QChar::LineSeparator)), PlainPage::MaximumBlockLines - 1);
    // Unlike a cut added within a long line, which gives back an empty string, this one stands for
    // the character it replaced.
    EXPECT_EQ(page.original(cut, cut + 1), QStringLiteral("\u2028"));
    EXPECT_EQ(FaultsOf(testsupport::PlainPageFaults(page)), "");
}

TEST(PlainPageTest, ShowsAnEmptyTextAsOneEmptyStep)
{
    // The braces matter: with parentheses, this line would declare a function named page instead
    // of making a page.
    const PlainPage page{QString()};
    ASSERT_EQ(page.stepCount(), 1);
    EXPECT_EQ(page.step(0), QString());
    EXPECT_EQ(page.original(0, 0), QString());
    // An index past the last step gives an empty string.
    EXPECT_EQ(page.step(1), QString());
}

// What is selected in an edit that the steps filled leads back to the text.
TEST(PlainPageTest, LeadsASelectionInTheShownDocumentBackToTheText)
{
    // Mixes what moves positions apart with what only replaces a character: the carriage return
    // and line feed shrink to one character and the long run gains zero-width spaces, while the
    // NUL and the U+0001 are replaced one for one. "second" begins at 12 in the text, but at 11 in
    // the document.
    const QString text = QStringLiteral("first line\r\nsecond") + QChar(u'\0') + QStringLiteral(" line\x01 ")
                         + Times(QStringLiteral("x"), 2 * PlainPage::MaximumRunCharacters) + QStringLiteral(" end");
    const PlainPage page(text);
    QTextEdit edit;
    for (int index = 0; index < page.stepCount(); ++index) {
        QTextCursor end(edit.document());
        // Each step has to go in after those before it, in order, or the positions in the document
        // would not be those of the shown form.
        end.movePosition(QTextCursor::End);
        // A line feed inserted here begins a new block, which takes one position in the document
        // just as the line feed takes one in the step. That is why document positions can be
        // handed to original() as they are.
        end.insertText(page.step(index));
    }
    const struct
    {
        QString from;
        QString to;
    } selections[] = {
        {QStringLiteral("line"), QStringLiteral("second")},
        {QStringLiteral("second"), QStringLiteral("end")},
        {QStringLiteral("first"), QStringLiteral("end")},
    };
    for (const auto& each : selections) {
        // Finds the first occurrence, as indexOf does in the text below, so both mean the same
        // "line" although the text has two.
        QTextCursor selection = edit.document()->find(each.from);
        const int start = selection.selectionStart();
        // Drops the selection that find() made and puts the anchor at the start of the word; the
        // next move keeps that anchor and extends the selection to the end of the other word.
        selection.setPosition(start);
        selection.setPosition(edit.document()->find(each.to).selectionEnd(), QTextCursor::KeepAnchor);
        // The expected stretch is worked out from the text alone. From "line" to "second" it runs
        // from 6 to 18, twelve characters, while the selection in the document runs from 6 to 17.
        const qsizetype textStart = text.indexOf(each.from);
        const qsizetype textEnd = text.indexOf(each.to) + each.to.size();
        EXPECT_EQ(page.original(selection.selectionStart(), selection.selectionEnd()),
                  text.mid(textStart, textEnd - textStart))
            << each.from.toStdString();
    }
}

}  // namespace
