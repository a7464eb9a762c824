// A plain text in steps: the steps in order are the text, and a paste cuts
// its steps only after whole paragraphs, each as full as its bounds let it
// be.

#include "library/gui/proof/htmlparts.h"
#include "library/gui/richtext/plainpaste.h"
#include "library/gui/richtext/plainsteps.h"
#include "tests/support/qstringprinter.h"

#include <QChar>
#include <QLatin1Char>
#include <QString>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(PlainStepsTest, TheStepsInOrderAreTheText)
{
    struct Case
    {
        const char* name;
        QString text;
        std::vector<int> starts;
        std::vector<QString> steps;
    };
    const std::vector<Case> cases = {
        {"an empty text", QString(), {}, {QString()}},
        {"one step", QStringLiteral("one\ntwo"), {}, {QStringLiteral("one\ntwo")}},
        {"three steps",
         QStringLiteral("one\ntwo\nthree"),
         {3, 7},
         {QStringLiteral("one"), QStringLiteral("\ntwo"), QStringLiteral("\nthree")}},
        {"a last step at the end", QStringLiteral("one\n"), {4}, {QStringLiteral("one\n"), QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainSteps steps(c.text);
        for (const int start : c.starts) {
            steps.beginStepAt(start);
        }
        ASSERT_EQ(steps.stepCount(), static_cast<int>(c.steps.size()));
        for (int index = 0; index < steps.stepCount(); ++index) {
            EXPECT_EQ(steps.step(index), c.steps[static_cast<std::size_t>(index)]) << index;
        }
        EXPECT_EQ(steps.step(-1), QString());
        EXPECT_EQ(steps.step(steps.stepCount()), QString());
    }
}

// The paragraphs a step of a paste holds, and the characters of the first:
// every step but the last ends with the separator after its last paragraph
// (a carriage return and the line feed after it are one).
struct PasteStepParagraphs
{
    int count = 0;
    int firstLength = 0;
};

PasteStepParagraphs ParagraphsOfStep(const QString& step)
{
    PasteStepParagraphs paragraphs;
    for (int at = 0; at < step.size(); ++at) {
        if (!PlainPaste::EndsBlock(step.at(at))) {
            continue;
        }
        if (paragraphs.count++ == 0) {
            paragraphs.firstLength = at;
        }
        if (step.at(at) == QLatin1Char('\r') && at + 1 < step.size() && step.at(at + 1) == QLatin1Char('\n')) {
            ++at;
        }
    }
    if (paragraphs.count == 0) {
        paragraphs.firstLength = static_cast<int>(step.size());
    }
    return paragraphs;
}

TEST(PlainStepsTest, APasteIsCutAfterWholeParagraphsAsFullAsItsBoundsLetThemBe)
{
    const QString word = QStringLiteral("word ");
    const QString longParagraph = word.repeated(PlainPaste::StepCharacters / word.size() + 10);
    const QString shortLine = QStringLiteral("line");
    struct Case
    {
        const char* name;
        QString text;
        int steps;
    };
    const std::vector<Case> cases = {
        {"an empty text", QString(), 1},
        {"one line", shortLine, 1},
        {"more short lines than a step holds",
         (shortLine + QLatin1Char('\n')).repeated(2 * PlainPaste::StepParagraphs + 1), 3},
        {"lines ended by carriage returns and line feeds",
         (shortLine + QStringLiteral("\r\n")).repeated(PlainPaste::StepParagraphs + 1), 2},
        {"a paragraph longer than a step between short ones",
         shortLine + QLatin1Char('\n') + longParagraph + QChar(QChar::ParagraphSeparator) + shortLine, 3},
        {"paragraphs that fill a step", (word.repeated(1000) + QLatin1Char('\r')).repeated(14), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlainPaste paste(c.text, QStringLiteral("before"), QStringLiteral("after"));
        EXPECT_EQ(paste.stepCount(), c.steps);
        EXPECT_EQ(paste.proofPage().count(), paste.stepCount());
        QString joined;
        for (int index = 0; index < paste.stepCount(); ++index) {
            const QString step = paste.step(index);
            joined += step;
            if (index + 1 == paste.stepCount()) {
                continue;
            }
            // A step is cut only after a paragraph's separator, within its
            // bounds, and only where the next paragraph would have passed
            // them.
            ASSERT_FALSE(step.isEmpty()) << index;
            EXPECT_TRUE(PlainPaste::EndsBlock(step.back())) << index;
            const PasteStepParagraphs held = ParagraphsOfStep(step);
            EXPECT_LE(held.count, PlainPaste::StepParagraphs) << index;
            EXPECT_TRUE(held.count == 1 || step.size() <= PlainPaste::StepCharacters) << index;
            const PasteStepParagraphs next = ParagraphsOfStep(paste.step(index + 1));
            EXPECT_TRUE(held.count == PlainPaste::StepParagraphs
                        || step.size() + next.firstLength > PlainPaste::StepCharacters)
                << index;
        }
        EXPECT_EQ(joined, c.text);
    }
}

// The longest stretch without a line break opportunity, as the finder reads
// a paragraph in windows, is what it finds in the paragraph read whole:
// stretches across the windows' edges, opportunities at them and on either
// side, a pair of surrogates at one, and a script whose opportunities the
// finder looks up in a dictionary.
TEST(PlainStepsTest, ThePasteFindsTheLongestStretchWithoutABreakAsTheWholeParagraphShowsIt)
{
    const auto wholeParagraph = [](const QString& paragraph) {
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
        qsizetype last = 0;
        qsizetype longest = 0;
        for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
            longest = std::max(longest, at - last);
            last = at;
        }
        return longest;
    };
    const int window = PlainPaste::ScanCharacters;
    const QString thai = QStringLiteral("\u0E01\u0E32\u0E23\u0E17\u0E14\u0E2A\u0E2D\u0E1A");
    const QString astral = QStringLiteral("\U0001D400");
    const QString letters = QString(window - 1, QLatin1Char('a'));
    struct Case
    {
        const char* name;
        QString paragraph;
        qsizetype longest;
    };
    const std::vector<Case> cases = {
        {"an empty paragraph", QString(), 0},
        {"one word", QStringLiteral("word"), 4},
        {"a stretch over many windows", QString(3 * window + 17, QLatin1Char('a')), 3 * window + 17},
        {"a stretch past the bound across windows",
         QString(PlainPaste::MaximumUnbrokenCharacters + 1, QLatin1Char('a')),
         PlainPaste::MaximumUnbrokenCharacters + 1},
        {"an opportunity just before a window's end", QString(window - 2, QLatin1Char('a')) + QStringLiteral(" cc"),
         window - 1},
        {"an opportunity at a window's end", letters + QStringLiteral(" cc"), window},
        {"an opportunity just past a window's end", letters + QStringLiteral("a cc"), window + 1},
        {"opportunities on either side of a window's edge", letters + QStringLiteral(" a ") + letters, window},
        {"a pair of surrogates over a window's edge", letters + astral.repeated(window), -1},
        {"words of a script without spaces", thai.repeated(3 * window / thai.size()) + QStringLiteral(" end"), -1},
        {"words of a script without spaces between long stretches",
         QString(window + 5, QLatin1Char('x')) + thai.repeated(window / thai.size())
             + QString(window, QLatin1Char('y')),
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype whole = wholeParagraph(c.paragraph);
        if (c.longest >= 0) {
            EXPECT_EQ(whole, c.longest);
        }
        EXPECT_EQ(PlainPaste::LongestUnbroken(c.paragraph), whole);
    }
}

}  // namespace
