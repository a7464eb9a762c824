// Any text shown as its plain form comes in whole in a number of steps bounded by what it costs the toolkit (its
// characters, its runs of one direction and script, the blocks its directions demand), never by its count of
// lines, on every road that shows a page: a reader (the message windows and the browser's preview), a document
// that steps fill (the editors' bodies, the read-only document, the revision dock), whether the intake or the
// proof found the page too costly; and every word of it comes out again, in order.

#include "fuzz/plaintextgenerator.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/shapedscripts.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/fontcoverage.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/plainpage.h"
#include "library/gui/richtext/plainshowing.h"
#include "library/gui/richtext/runcount.h"
#include "library/gui/richtext/textreader.h"
#include "tests/support/plainpageproperties.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/turnuntil.h"

#include <QChar>
#include <QFont>
#include <QFontMetrics>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct PlainShape
{
    std::string name;
    QString text;
};

// `unit` repeated up to `characters` UTF-16 units.
QString RepeatedUpTo(const QString& unit, int characters)
{
    QString text;
    text.reserve(characters + unit.size());
    while (text.size() + unit.size() <= characters) {
        text += unit;
    }
    return text;
}

// The shapes that cost the toolkit per block, per run or per character, each of `characters` units, and every
// kind of the plain-text generator, of `generated` units.
std::vector<PlainShape> PlainShapes(int characters, int generated)
{
    const struct
    {
        const char* name;
        QString unit;
    } units[] = {
        {"one-letter lines", QStringLiteral("a\n")},
        {"one-letter paragraphs", QStringLiteral("a\u2029")},
        {"paragraph separators", QStringLiteral("\u2029")},
        {"one-letter lines of carriage returns", QStringLiteral("a\r\n")},
        {"one-letter line separators", QStringLiteral("a\u2028")},
        {"right-to-left lines", QStringLiteral("\u05D0\u05D1\n")},
        {"lines of both directions", QStringLiteral("ab\n\u05D0\u05D1\n")},
        {"letters of both directions", QStringLiteral("a\u05D0")},
        {"lines of direction controls", QStringLiteral("\u202Eab\n")},
        {"Thai", QStringLiteral("\u0E01\u0E32\u0E23")},
        {"Khmer", QStringLiteral("\u1780\u17B6\u179A")},
        {"ideographs", QStringLiteral("\u4E00\u4E8C")},
        {"combining marks", QStringLiteral("a\u0301\u0302\u0303")},
        {"control characters", QStringLiteral("\x01"
                                              "a\x1b\n")},
    };
    std::vector<PlainShape> shapes;
    for (const auto& each : units) {
        shapes.push_back({each.name, RepeatedUpTo(each.unit, characters)});
    }
    for (const plaintextgenerator::GeneratedText& text : plaintextgenerator::GeneratedTexts(generated, 7, 2)) {
        shapes.push_back({text.kind, text.text});
    }
    return shapes;
}

bool EndsLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator
           || c == QLatin1Char('\r');
}

QChar::Direction StrongOf(char32_t c)
{
    const QChar::Direction direction = QChar::direction(c);
    return direction == QChar::DirAL ? QChar::DirR : direction == QChar::DirR ? QChar::DirR : QChar::DirL;
}

// The characters of the shown form `shown` that the usual font may lack (PlainPage::MayNeedFallbackFont), and the
// scripts of its letters (other than Latin).
struct FontCosts
{
    int fallbackCharacters = 0;
    int scripts = 0;
};

FontCosts FontCostsOf(const QString& shown)
{
    FontCosts costs;
    std::set<int> scripts;
    for (const char32_t c : testsupport::PlainCodePoints(shown)) {
        const bool signOrMark = c < 0x250 || (c >= 0x300 && c <= 0x36F);
        costs.fallbackCharacters += signOrMark || c == QChar::LineSeparator || c == 0x200B ? 0 : 1;
        const QChar::Script script = QChar::script(c);
        if (!signOrMark && script != QChar::Script_Latin) {
            scripts.insert(script == QChar::Script_Common || script == QChar::Script_Inherited
                                   || script == QChar::Script_Unknown
                               ? QChar::ScriptCount + static_cast<int>(c >> 8)
                               : static_cast<int>(script));
        }
    }
    costs.scripts = static_cast<int>(scripts.size());
    return costs;
}

// The most steps that showing `text` may take: what its characters, its runs (each line a run), the blocks that
// its lines' directions and direction controls demand, its characters that the usual font may lack and its
// scripts cost, each up to the bound of a step; never its number of lines.
int PlainStepsAtMost(const QString& text, const QString& shown)
{
    const int shownCharacters = static_cast<int>(shown.size());
    const FontCosts fonts = FontCostsOf(shown);
    RunCount runs;
    int lines = 0;
    // The lines that must begin a block of their own: whose direction (that of their first strong character,
    // left to right without one) is not that of the line before, or after a direction control.
    int ownBlocks = 0;
    QChar::Direction previous = QChar::DirL;
    QChar::Direction line = QChar::DirON;
    bool control = false;
    const std::vector<char32_t> points = testsupport::PlainCodePoints(text);
    for (const char32_t c : points) {
        if (c < 0x10000 && EndsLine(QChar(static_cast<char16_t>(c)))) {
            ++lines;
            runs.add(QChar::LineSeparator);
            const QChar::Direction ended = line == QChar::DirON ? QChar::DirL : line;
            ownBlocks += ended != previous || control ? 1 : 0;
            previous = ended;
            line = QChar::DirON;
            control = false;
            continue;
        }
        runs.add(c);
        const QChar::Direction direction = QChar::direction(c);
        if (line == QChar::DirON
            && (direction == QChar::DirL || direction == QChar::DirR || direction == QChar::DirAL)) {
            line = StrongOf(c);
        }
        control = control || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    }
    const int characters = static_cast<int>(text.size());
    // A block ends at a bound of its own or where a line demands it; a cut at a bound begins a block whose
    // direction may differ from its line's, whose end is one more.
    // A step ends before a block that would take it past its characters that the usual font may lack, or past its
    // new scripts: the block before it holds at least what a step may hold less what a block may.
    const int cuts = characters / PlainPage::MaximumBlockCharacters + runs.runs() / PlainPage::MaximumBlockRuns
                     + fonts.fallbackCharacters / PlainPage::MaximumBlockFallbackCharacters
                     + fonts.scripts / PlainPage::MaximumStepNewScripts;
    const int blocks = 1 + 2 * cuts + lines / (PlainPage::MaximumBlockLines - 1) + 2 * ownBlocks;
    return 1 + shownCharacters / (PlainPage::StepCharacters - PlainPage::LongestShownBlock)
           + (runs.runs() + blocks) / (PlainPage::MaximumStepRuns - PlainPage::MaximumBlockRuns)
           + blocks / (PlainPage::MaximumStepBlocks - 1)
           + fonts.fallbackCharacters
                 / (PlainPage::MaximumStepFallbackCharacters - PlainPage::MostBlockFallbackCharacters)
           + fonts.scripts;
}

// A letter as its sender wrote it: paragraphs of 300 to 1,500 characters, each a line of its own (a blank line
// after some), of words of two to nine letters from `first` on (`count` of them) parted by spaces and commas, up
// to `characters` UTF-16 units.
QString LetterOfScript(char32_t first, int count, int characters)
{
    QRandomGenerator random(static_cast<quint32>(first));
    QString text;
    text.reserve(characters + 16);
    int paragraph = 300 + random.bounded(1200);
    int written = 0;
    while (text.size() < characters) {
        const int letters = 2 + random.bounded(8);
        for (int letter = 0; letter < letters; ++letter) {
            const char32_t code = first + static_cast<char32_t>(random.bounded(count));
            text += QString::fromUcs4(&code, 1);
        }
        written += letters + 1;
        if (written < paragraph) {
            text += random.bounded(10) == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
            continue;
        }
        text += random.bounded(3) == 0 ? QStringLiteral(".\n\n") : QStringLiteral(".\n");
        written = 0;
        paragraph = 300 + random.bounded(1200);
    }
    return text;
}

// The line breaks of `shown`, a shown form of `page` from its start, that its text does not have: block and line
// separators that stand for nothing of it.
int UnwrittenLineBreaks(const PlainPage& page, const QString& shown)
{
    int unwritten = 0;
    for (qsizetype at = 0; at < shown.size(); ++at) {
        const QChar c = shown[at];
        if ((testsupport::IsPlainBlockSeparator(c) || c == QChar::LineSeparator)
            && page.original(static_cast<int>(at), static_cast<int>(at) + 1).isEmpty()) {
            ++unwritten;
        }
    }
    return unwritten;
}

// Whether `font` holds every letter from `first` on (`count` of them) and the signs between words, as the toolkit
// finds them in the font itself.
bool FontHoldsScript(const QFont& font, char32_t first, int count)
{
    const QFontMetrics metrics(font);
    for (const char32_t c : {char32_t(' '), char32_t(','), char32_t('.')}) {
        if (!metrics.inFontUcs4(static_cast<uint>(c))) {
            return false;
        }
    }
    for (int letter = 0; letter < count; ++letter) {
        if (!metrics.inFontUcs4(static_cast<uint>(first) + static_cast<uint>(letter))) {
            return false;
        }
    }
    return true;
}

// A script, by its letters, for letters of it.
struct LetterScript
{
    const char* name;
    char32_t first;
    int count;
};

// Counts the turns of the event loop while it lives: a timer of no interval fires once in each.
class TurnCount
{
public:
    TurnCount()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { ++m_turns; });
        m_timer.start();
    }
    int turns() const { return m_turns; }

private:
    QTimer m_timer;
    int m_turns = 0;
};

// A page whose plain text is `text`: found too costly by the intake, or (refused by its proof) not.
HtmlParts PlainTextPage(const QString& text, bool costlyInTheIntake)
{
    HtmlParts page;
    page.append(QStringLiteral("<p>rich words</p>"));
    page.setPlainText(text);
    if (costlyInTheIntake) {
        page.setCostly(QStringLiteral("too costly to show"));
    }
    return page;
}

// A road that shows a page: shows it, and returns the edit that shows it and whether its steps are pending.
struct ShownOnRoad
{
    QTextEdit* edit;
    std::function<bool()> pending;
};
struct PlainRoad
{
    const char* name;
    std::function<ShownOnRoad(const HtmlParts& page)> show;
};

class PlainShapesTest : public ::testing::Test
{
protected:
    std::vector<PlainRoad> roads()
    {
        return {
            {"a reader",
             [this](const HtmlParts& page) {
                 m_reader = std::make_unique<TextReader>(nullptr);
                 // Refused by its proof at once: the subject is the plain
                 // form's steps, which a program's verdict would only delay.
                 ProofSeams::Give(*m_reader, testsupport::SeamsOfMode(PageProof::Mode::Refusing));
                 m_reader->setDocument(new TextDocument(m_reader.get()));
                 m_reader->resize(600, 400);
                 m_reader->show();
                 m_reader->showPage(page);
                 TextReader* reader = m_reader.get();
                 return ShownOnRoad{reader, [reader] { return reader->pagePending(); }};
             }},
            {"a document that steps fill",
             [this](const HtmlParts& page) {
                 m_editor = std::make_unique<QTextEdit>();
                 ProofSeams::Give(*m_editor, testsupport::SeamsOfMode(PageProof::Mode::Refusing));
                 auto* document = new TextDocument(m_editor.get());
                 m_editor->setDocument(document);
                 m_editor->resize(600, 400);
                 m_editor->show();
                 PageSteps& steps = PageSteps::Of(*document);
                 steps.setViewer(m_editor.get());
                 steps.show(page);
                 return ShownOnRoad{m_editor.get(), [&steps] { return steps.pending(); }};
             }},
        };
    }

    std::unique_ptr<TextReader> m_reader;
    std::unique_ptr<QTextEdit> m_editor;
};

// A megabyte of any shape (of the generator's kinds, less: their bounds are as tight at any length) is shown in steps of a bounded cost, as many as its costs demand, and leads back to the
// text whole.
TEST(PlainShapesPageTest, AMegabyteOfAnyShapeTakesStepsForWhatItCostsNotForItsLines)
{
    for (const PlainShape& shape : PlainShapes(1024 * 1024, 128 * 1024)) {
        const PlainPage page(shape.text);
        const QString shown = testsupport::PlainShownForm(page);
        EXPECT_LE(page.stepCount(), PlainStepsAtMost(shape.text, shown)) << shape.name;
        EXPECT_TRUE(page.original(0, static_cast<int>(shown.size())) == shape.text) << shape.name;
        for (int index = 0; index < page.stepCount(); ++index) {
            const QString step = page.step(index);
            ASSERT_LE(step.size(), PlainPage::StepCharacters) << shape.name << " step " << index;
            ASSERT_LE(std::count_if(step.begin(), step.end(), testsupport::IsPlainBlockSeparator),
                      PlainPage::MaximumStepBlocks)
                << shape.name << " step " << index;
        }
    }
}

// A letter in a script that the window's font holds (Cyrillic and Greek, in most) shows plain with no line break
// that its sender did not write, a megabyte of it too; one in a script the font lacks is cut for its fall-back
// fonts, a block holding at most MostBlockFallbackCharacters characters the font lacks. Which the font holds is
// asked of the font here, so that the table holds on any machine's fonts.
TEST(PlainShapesPageTest, ALetterIsCutForItsFontsOnlyWhereTheWindowsFontLacksItsScript)
{
    const QFont font = TextDocument(nullptr, TextDocument::Use::ParsedOnly).defaultFont();
    const QFontMetrics metrics(font);
    const FontCoverage coverage(font);
    const struct
    {
        LetterScript script;
        int characters;
    } rows[] = {
        {{"Cyrillic", 0x430, 32}, 1024 * 1024}, {{"Greek", 0x3B1, 25}, 1024 * 1024},
        {{"Armenian", 0x561, 38}, 64 * 1024},   {{"Georgian", 0x10D0, 33}, 64 * 1024},
        {{"Hebrew", 0x5D0, 27}, 64 * 1024},     {{"Devanagari", 0x915, 30}, 64 * 1024},
        {{"Ethiopic", 0x1200, 50}, 64 * 1024},  {{"ideographs", 0x4E00, 200}, 64 * 1024},
        {{"Cherokee", 0x13A0, 40}, 64 * 1024},
    };
    for (const auto& row : rows) {
        const bool held = FontHoldsScript(font, row.script.first, row.script.count);
        SCOPED_TRACE(std::string(row.script.name) + (held ? ", which the font holds" : ", which the font lacks"));
        const QString text = LetterOfScript(row.script.first, row.script.count, row.characters);
        const PlainPage page(text, coverage);
        const QString shown = testsupport::PlainShownForm(page);
        // The characters that the font lacks in the shown block that holds the most of them.
        int mostLacked = 0;
        int lacked = 0;
        for (const char32_t c : testsupport::PlainCodePoints(shown)) {
            if (c == '\n' || c == QChar::ParagraphSeparator) {
                lacked = 0;
                continue;
            }
            lacked += c != QChar::LineSeparator && !metrics.inFontUcs4(static_cast<uint>(c)) ? 1 : 0;
            mostLacked = std::max(mostLacked, lacked);
        }
        EXPECT_TRUE(page.original(0, static_cast<int>(shown.size())) == text);
        if (held) {
            EXPECT_EQ(UnwrittenLineBreaks(page, shown), 0);
            EXPECT_EQ(mostLacked, 0);
        } else {
            EXPECT_GT(UnwrittenLineBreaks(page, shown), 0);
            EXPECT_LE(mostLacked, PlainPage::MostBlockFallbackCharacters);
        }
    }
}

// Lines go on in one shown block only where they show as they would in blocks of their own: in the same
// direction, and without a direction control before them in the block.
TEST(PlainShapesPageTest, ALineGoesOnInTheBlockOnlyWhereItShowsAsInABlockOfItsOwn)
{
    const struct
    {
        const char* what;
        QString text;
        QString shown;
    } cases[] = {
        {"lines of one direction", QStringLiteral("ab\ncd\u2029ef"), QStringLiteral("ab\u2028cd\u2028ef")},
        {"a line without a strong character after one of left to right", QStringLiteral("ab\n12\n"),
         QStringLiteral("ab\u202812\u2028")},
        {"a right-to-left line after a left-to-right one", QStringLiteral("ab\n\u05D0\u05D1"),
         QStringLiteral("ab\n\u05D0\u05D1")},
        {"right-to-left lines", QStringLiteral("\u05D0\n\u05D1"), QStringLiteral("\u05D0\u2028\u05D1")},
        {"a line without a strong character after a right-to-left one", QStringLiteral("\u05D0\n12"),
         QStringLiteral("\u05D0\n12")},
        {"a line after a direction control", QStringLiteral("\u202Eab\ncd\nef"),
         QStringLiteral("\u202Eab\ncd\u2028ef")},
        {"a paragraph separator before another direction", QStringLiteral("ab\u2029\u05D0"),
         QStringLiteral("ab\u2029\u05D0")},
    };
    for (const auto& each : cases) {
        const PlainPage page(each.text);
        EXPECT_EQ(testsupport::PlainShownForm(page), each.shown) << each.what;
        EXPECT_EQ(page.original(0, static_cast<int>(each.shown.size())), each.text) << each.what;
    }
}

// Every shape comes in whole on every road, a step at each turn of the event loop, in no more turns than its
// costs demand, and what the document shows leads back to the text, every word in order.
TEST_F(PlainShapesTest, EveryShapeComesInWholeOnEveryRoadInTurnsBoundedByItsCost)
{
    for (const PlainShape& shape : PlainShapes(24 * 1024, 24 * 1024)) {
        // Cut for the fonts of the documents the roads show it in.
        const PlainPage expected(shape.text,
                                 FontCoverage(TextDocument(nullptr, TextDocument::Use::ParsedOnly).defaultFont()));
        const QString expectedShown = testsupport::PlainShownForm(expected);
        const int shownCharacters = static_cast<int>(expectedShown.size());
        const int most = PlainStepsAtMost(shape.text, expectedShown);
        // Which scripts the installed fonts shape is read once for the process, on a thread of its own, at the
        // first text of a script that needs the fonts' tables. The steps wait for it without a step of their own
        // while the loop turns idle, as many times as the wall's time allows: the count is of the steps' turns.
        ShapedScripts().awaitVerdicts(shape.text);
        for (const PlainRoad& road : roads()) {
            for (const bool costlyInTheIntake : {true, false}) {
                const std::string what = shape.name + " in " + road.name
                                         + (costlyInTheIntake ? ", costly in the intake" : ", refused by its proof");
                const TurnCount turns;
                const ShownOnRoad shown = road.show(PlainTextPage(shape.text, costlyInTheIntake));
                ASSERT_TRUE(testsupport::TurnUntil([&shown] { return !shown.pending(); }));
                // The first step goes in at once, each other at a turn; one more turn ends the wait.
                EXPECT_LE(turns.turns(), most + 1) << what;
                const QTextDocument* document = shown.edit->document();
                const PlainPage* page = PlainShowing::Of(document);
                ASSERT_NE(page, nullptr) << what;
                EXPECT_EQ(document->characterCount() - 1, shownCharacters) << what;
                EXPECT_TRUE(page->original(0, document->characterCount() - 1) == shape.text) << what;
            }
        }
    }
}

// On every road that shows a page plain, the page is cut for the fonts of the document it shows in: a letter in
// a script that font holds shows with only its sender's line breaks, one in a script it lacks is cut.
TEST_F(PlainShapesTest, ALetterShowsOnEveryRoadCutOnlyWhereTheDocumentsFontLacksItsScript)
{
    const LetterScript scripts[] = {{"Cyrillic", 0x430, 32}, {"Greek", 0x3B1, 25}, {"Devanagari", 0x915, 30}};
    for (const LetterScript& script : scripts) {
        const QString text = LetterOfScript(script.first, script.count, 32 * 1024);
        for (const PlainRoad& road : roads()) {
            const ShownOnRoad shown = road.show(PlainTextPage(text, true));
            ASSERT_TRUE(testsupport::TurnUntil([&shown] { return !shown.pending(); }));
            const QTextDocument* document = shown.edit->document();
            const bool held = FontHoldsScript(document->defaultFont(), script.first, script.count);
            const std::string what = std::string(script.name) + " in " + road.name
                                     + (held ? ", which the font holds" : ", which the font lacks");
            const PlainPage* page = PlainShowing::Of(document);
            ASSERT_NE(page, nullptr) << what;
            const QString showing = document->toRawText();
            EXPECT_TRUE(page->original(0, static_cast<int>(showing.size())) == text) << what;
            if (held) {
                EXPECT_EQ(UnwrittenLineBreaks(*page, showing), 0) << what;
            } else {
                EXPECT_GT(UnwrittenLineBreaks(*page, showing), 0) << what;
            }
        }
    }
}

}  // namespace
