// The Editing form of the intake: a body opened in an editor and saved back
// is the body as the toolkit reads it, plus what the user typed, whatever
// the Reading form cuts for the display; what would cost a window too much
// is counted and said instead; and both forms give the body's words as
// plain text.

#include "fuzz/bodygenerator.h"
#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/richtextcosts.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/richtextstyle.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/pagesteps.h"
#include "tests/support/editingroundtrip.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using richtextintake::BoundedBody;
using richtextintake::BoundedPage;
using richtextintake::Purpose;

class EditingRoundTripTest : public testing::TestWithParam<testsupport::EditingRoundTripCase>
{};

// Opened in an editor and saved, a body reads as it did; so does it once a
// word was typed in its middle, with that word.
TEST_P(EditingRoundTripTest, TheSavedBodyReadsAsTheBodyDid)
{
    const testsupport::EditingRoundTrip trip = GetParam().make();
    SCOPED_TRACE(trip.boundedBecause);
    TextDocument expected(nullptr, TextDocument::Use::ParsedOnly);
    testsupport::FillAsExpected(expected, trip);

    TextDocument opened(nullptr, TextDocument::Use::ParsedOnly);
    testsupport::OpenForEditing(opened, trip.body);
    if (trip.ordinary) {
        EXPECT_EQ(opened.toHtml(), expected.toHtml());
    }
    // Every format the toolkit read of the body, opened and saved.
    TextDocument formats(nullptr, TextDocument::Use::ParsedOnly);
    testsupport::FillFormatsAsExpected(formats, trip);
    const testsupport::FormatReading expectedFormats = testsupport::ExpectedFormats(formats, trip);
    EXPECT_EQ(testsupport::FormatDifferences(testsupport::CarriedFormats(testsupport::ReadFormatsByToolkit(formats)),
                                             testsupport::CarriedFormats(testsupport::ReadFormatsByToolkit(opened))),
              std::vector<std::string>());
    const testsupport::ToolkitReadings saved = testsupport::ReadBothByToolkit(DocumentHtml(opened));
    EXPECT_EQ(testsupport::ReadingDifferences(testsupport::ExpectedReading(expected, trip), saved.reading),
              std::vector<std::string>());
    EXPECT_EQ(testsupport::FormatDifferences(expectedFormats, testsupport::CarriedFormats(saved.formats)),
              std::vector<std::string>());

    // The word goes where the user types it, in both; both are saved, as the
    // toolkit's writer keeps what it may of each alike.
    testsupport::TypeInTheMiddle(expected, QStringLiteral("typed"));
    testsupport::TypeInTheMiddle(formats, QStringLiteral("typed"));
    testsupport::TypeInTheMiddle(opened, QStringLiteral("typed"));
    const QString savedTyped = DocumentHtml(opened);
    EXPECT_TRUE(savedTyped.contains(QLatin1String("typed ")));
    const testsupport::ToolkitReadings typed = testsupport::ReadBothByToolkit(savedTyped);
    EXPECT_EQ(testsupport::ReadingDifferences(testsupport::ReadByToolkit(DocumentHtml(expected)), typed.reading),
              std::vector<std::string>());
    EXPECT_EQ(testsupport::FormatDifferences(testsupport::ExpectedFormats(formats, trip),
                                             testsupport::CarriedFormats(typed.formats)),
              std::vector<std::string>());
    EXPECT_TRUE(DocumentHtml(expected).contains(QLatin1String("typed ")));
}

INSTANTIATE_TEST_SUITE_P(Bodies,
                         EditingRoundTripTest,
                         testing::ValuesIn(testsupport::EditingRoundTripCases()),
                         [](const testing::TestParamInfo<testsupport::EditingRoundTripCase>& info) {
                             return testsupport::TestNameOf(info.param, info.index);
                         });

std::vector<int> BlockDirections(const QTextDocument& document)
{
    std::vector<int> read;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        read.push_back(block.blockFormat().layoutDirection());
    }
    return read;
}

// The toolkit reads a block's direction only from its dir attribute: the
// intake gives an element the direction of its style as its dir, the
// style's before the attribute, and the editor saves it so.
TEST(EditingElementsTest, AStylesDirectionIsTheBlocksDirection)
{
    const struct
    {
        const char* styled;
        const char* marked;
    } bodies[] = {
        {"<p style=\"direction: rtl\">a</p><p>b</p>", "<p dir=\"rtl\">a</p><p>b</p>"},
        {"<p style=\"color:red; DIRECTION:RTL\">a</p>", "<p style=\"color:red\" dir=\"rtl\">a</p>"},
        {"<p dir=\"ltr\" style=\"direction: rtl\">a</p>", "<p dir=\"rtl\">a</p>"},
        {"<p dir=\"rtl\" style=\"direction:ltr\">a</p>", "<p dir=\"ltr\">a</p>"},
        {"<div style=\"direction:rtl\">a<p>b</p></div>", "<div dir=\"rtl\">a<p>b</p></div>"},
        {"<ul><li style=\"direction:rtl\">a</li></ul>", "<ul><li dir=\"rtl\">a</li></ul>"},
        {"<h2 style=\"direction: rtl\">a</h2>", "<h2 dir=\"rtl\">a</h2>"},
        {"<p style=\"direction: inherit\">a</p>", "<p>a</p>"},
    };
    for (const auto& [styled, marked] : bodies) {
        SCOPED_TRACE(styled);
        // In a page as the intake writes it for editing (not in <html>: a
        // block without a direction of its own keeps none).
        TextDocument expected(nullptr, TextDocument::Use::ParsedOnly);
        expected.setHtml(QStringLiteral("<head></head><body>%1</body>").arg(QLatin1String(marked)));
        TextDocument opened(nullptr, TextDocument::Use::ParsedOnly);
        testsupport::OpenForEditing(opened, QString::fromLatin1(styled));
        EXPECT_EQ(testsupport::FormatDifferences(testsupport::ReadFormatsByToolkit(expected),
                                                 testsupport::ReadFormatsByToolkit(opened)),
                  std::vector<std::string>());
        TextDocument saved(nullptr, TextDocument::Use::ParsedOnly);
        saved.setHtml(DocumentHtml(opened));
        EXPECT_EQ(BlockDirections(saved), BlockDirections(expected));
    }
}

// The elements the toolkit shows as plain words (del, ins, strike) open as
// plain words in the editor: every format of every element reads in the
// Editing form as the toolkit reads it.
TEST(EditingElementsTest, EveryElementsFormatsReadAsTheToolkitReadsThem)
{
    const char* const elements[] = {"b", "del", "ins", "strike", "s",   "u",  "font", "span",
                                    "q", "h1",  "pre", "p",      "div", "th", "td"};
    for (const char* element : elements) {
        const bool cell = std::strcmp(element, "th") == 0 || std::strcmp(element, "td") == 0;
        const QString html =
            (cell ? QStringLiteral("<table><tr><%1 valign=\"bottom\" class=\"c\">a <b>bold</b></%1><%1 "
                                   "style=\"vertical-align:top\">z</%1></tr></table>")
                  : QStringLiteral("<p>x<%1 class=\"c\">a <b>bold</b></%1>y</p>"))
                .arg(QLatin1String(element));
        SCOPED_TRACE(html.toStdString());
        TextDocument opened(nullptr, TextDocument::Use::ParsedOnly);
        testsupport::OpenForEditing(opened, html);
        EXPECT_EQ(
            testsupport::FormatDifferences(testsupport::CarriedFormats(testsupport::ReadFormatsByToolkit(html)),
                                           testsupport::CarriedFormats(testsupport::ReadFormatsByToolkit(opened))),
            std::vector<std::string>());
    }
}

// The characters of `plain` that are no white space (nor the toolkit's
// mark of a picture), and where its words end among them.
struct WordEnds
{
    QString characters;
    std::vector<qsizetype> ends;
};

WordEnds WordEndsOf(const QString& plain)
{
    WordEnds words;
    for (const QChar c : plain) {
        if (c.isSpace() || c == QChar::ObjectReplacementCharacter) {
            // No word ends before the first.
            if (!words.characters.isEmpty() && (words.ends.empty() || words.ends.back() != words.characters.size())) {
                words.ends.push_back(words.characters.size());
            }
        } else {
            words.characters += c;
        }
    }
    words.ends.push_back(words.characters.size());
    return words;
}

// Every element the intake knows, and one it does not, reads in the Editing
// form as the toolkit reads it: in its line or a block of its own, a list,
// a table; and so does an item outside a list. Only what the intake drops
// with its content for the client's safety (what runs or embeds) and table
// parts outside a table, whose words the toolkit loses, read otherwise.
TEST(EditingElementsTest, EveryElementReadsAsTheToolkitReadsIt)
{
    const char* const elements[] = {
        "a",          "b",       "big",        "cite",   "code",    "del",    "dfn",     "em",
        "font",       "i",       "ins",        "kbd",    "nobr",    "q",      "s",       "samp",
        "small",      "span",    "strike",     "strong", "sub",     "sup",    "tt",      "u",
        "var",        "address", "blockquote", "center", "dd",      "div",    "dl",      "dt",
        "h1",         "h6",      "p",          "pre",    "article", "aside",  "details", "fieldset",
        "figcaption", "figure",  "footer",     "form",   "header",  "legend", "main",    "nav",
        "section",    "summary", "ol",         "ul",     "dir",     "menu",   "li",      "custom-element",
        "mark"};
    const char* const around[][2] = {
        {"", ""}, {"<div>", "</div>"}, {"<ul><li>", "</li></ul>"}, {"<table><tr><td>", "</td></tr></table>"}};
    for (const char* element : elements) {
        for (const auto& [before, after] : around) {
            const QString html = QStringLiteral("%2x<%1 class=\"c\">a <b>bold</b></%1><%1>b<br>c</%1>y%3<p>z</p>")
                                     .arg(QLatin1String(element), QLatin1String(before), QLatin1String(after));
            SCOPED_TRACE(html.toStdString());
            EXPECT_EQ(
                testsupport::ReadingDifferences(testsupport::ReadByToolkit(html),
                                                testsupport::ReadByToolkit(BoundedBody(html, Purpose::Editing).html())),
                std::vector<std::string>());
        }
    }
}

// The toolkit reads the line end before a preformatted text's end tag as
// nothing, and one before the body's end as an empty line: the Editing form
// reads as the body does, with its end tag and without.
TEST(EditingElementsTest, APreformattedTextEndsAsTheToolkitReadsIt)
{
    const char* const bodies[] = {
        "<pre>a\nb\n",         "<pre>a\nb\n</pre>",
        "<pre>a\nb\n\n</pre>", "<pre>a\nb\n</pre>after",
        "<pre>a\nb",           "<p style=\"white-space:pre\">a\n\n",
        "<div><pre>a\n<b>b\n", "<p>a</p>",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        const QString html = QString::fromLatin1(body);
        EXPECT_EQ(
            testsupport::ReadingDifferences(testsupport::ReadByToolkit(html),
                                            testsupport::ReadByToolkit(BoundedBody(html, Purpose::Editing).html())),
            std::vector<std::string>());
    }
}

// Both forms give the same plain text, nothing added for the display (no
// break opportunity, no number, no mark dropped), with the words the toolkit
// shows of the Editing form, in its order, none joined that it parts. (The
// shapes test holds every family's words in it.)
TEST(PlainTextTest, HoldsTheWordsTheToolkitShows)
{
    for (const bodygenerator::GeneratedBody& body : bodygenerator::GeneratedBodies(8 * 1024)) {
        SCOPED_TRACE(body.family.toStdString());
        const BoundedPage reading = BoundedBody(body.html);
        const BoundedPage editing = BoundedBody(body.html, Purpose::Editing);
        EXPECT_EQ(reading.plainText, editing.plainText);
        EXPECT_FALSE(editing.plainText.contains(QChar(0x200B)));
        TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
        document.setHtml(editing.html());
        const WordEnds plain = WordEndsOf(editing.plainText);
        const WordEnds shown = WordEndsOf(document.toPlainText());
        EXPECT_EQ(plain.characters, shown.characters);
        const auto unparted = std::find_if(shown.ends.begin(), shown.ends.end(), [&plain](qsizetype end) {
            return !std::binary_search(plain.ends.begin(), plain.ends.end(), end);
        });
        EXPECT_TRUE(unparted == shown.ends.end())
            << "joined in the plain text: " << plain.characters.mid(*unparted - 20, 40).toStdString();
    }
}

// Blocks, cells, rows, line breaks and rules part the plain text by a line;
// white space shows as the toolkit shows it; markup and what is not shown
// give nothing; a NUL shows as U+FFFD.
TEST(PlainTextTest, PartsBlocksByLines)
{
    const struct
    {
        const char* html;
        const char* plain;
    } cases[] = {
        {"<p>One  two\n three</p><p>Four</p>", "One two three\nFour"},
        {"<h1>Title</h1>Loose <b>bold</b>word<div><div>Deep</div></div>", "Title\nLoose boldword\nDeep"},
        {"<ul><li>a<li>b<ol><li>c</ol></ul>after", "a\nb\nc\nafter"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>d", "a\nb\nc\nd"},
        {"one<br>two<br><br>three", "one\ntwo\n\nthree"},
        {"one<hr>two", "one\ntwo"},
        {"<pre>  kept\n  lines</pre>", "  kept\n  lines"},
        {"<p style=\"white-space:pre-wrap\">a  b</p>", "a  b"},
        {"a<img src=\"x\">b <img src=\"y\"> c", "a b c"},
        {"<style>p { color: red }</style><script>no()</script><p title=\"tip\">shown</p>", "shown"},
        {"x &lt;b&gt; &amp; y", "x <b> & y"},
        {"one\xe2\x80\xa8two\xe2\x80\xa9three", "one\ntwo\nthree"},
        {"before\xef\xbf\xbd"
         "after",
         "before\xef\xbf\xbd"
         "after"},
    };
    for (const auto& [html, plain] : cases) {
        for (const Purpose purpose : {Purpose::Reading, Purpose::Editing}) {
            EXPECT_EQ(BoundedBody(QString::fromUtf8(html), purpose).plainText, QString::fromUtf8(plain)) << html;
        }
    }
    const QString nul = QStringLiteral("before") + QChar(0) + QStringLiteral("after");
    EXPECT_EQ(BoundedBody(nul, Purpose::Editing).plainText, QStringLiteral("before\uFFFDafter"));
}

QString Repeated(const QString& unit, int times)
{
    QString text;
    text.reserve(unit.size() * times);
    for (int n = 0; n < times; ++n) {
        text += unit;
    }
    return text;
}

// A body of each cost the Editing form counts, holding `amount` of it.
struct CountedCost
{
    const char* what;
    double costly;
    std::function<QString(int)> body;
};

const CountedCost CountedCosts[] = {
    {"items of one list", richtextcosts::CostlyListItems,
     [](int amount) { return QStringLiteral("<ol>") + Repeated(QStringLiteral("<li>i"), amount); }},
    // The toolkit numbers each block that a separator makes in an item.
    {"items of one list", richtextcosts::CostlyListItems,
     [](int amount) { return QStringLiteral("<ol><li>i") + Repeated(QStringLiteral("\u2029i"), amount - 1); }},
    {"cells of one table", richtextcosts::CostlyTableCells,
     [](int amount) {
         return QStringLiteral("<table>") + Repeated(QStringLiteral("<tr><td>a</td><td>b</td></tr>"), amount / 2)
                + QStringLiteral("</table>");
     }},
    {"characters of one table", richtextcosts::CostlyTableCharacters,
     [](int amount) {
         return QStringLiteral("<table><tr><td>") + Repeated(QStringLiteral("a "), amount / 2)
                + QStringLiteral("</td></tr></table>");
     }},
    {"characters without a break opportunity", richtextcosts::CostlyRunCharacters,
     [](int amount) { return QStringLiteral("<p>") + QString(amount, QLatin1Char('x')); }},
    {"characters of one block", richtextcosts::CostlyBlockCharacters,
     [](int amount) { return QStringLiteral("<p>") + Repeated(QStringLiteral("a "), amount / 2); }},
    {"line breaks of one block", richtextcosts::CostlyBlockLines,
     [](int amount) { return QStringLiteral("<p>") + Repeated(QStringLiteral("a<br>"), amount); }},
    {"pictures of one block", richtextcosts::CostlyBlockPictures,
     [](int amount) { return QStringLiteral("<p>") + Repeated(QStringLiteral("<img src=\"x\">"), amount); }},
    {"marks on one character", richtextcosts::CostlyCombiningMarks,
     [](int amount) { return QStringLiteral("<p>a") + QString(amount, QChar(0x0301)); }},
    {"heights that the body sets", richtextcosts::CostlySetHeights,
     [](int amount) {
         return QStringLiteral("<table>")
                + Repeated(QStringLiteral("<tr><td height=\"4000\">a</td></tr>"), amount / 4000)
                + QStringLiteral("<tr><td height=\"%1\">a</td></tr></table>").arg(amount % 4000);
     }},
    {"characters of HTML in one step", richtextcosts::CostlyStepCharacters,
     [](int amount) {
         const QString start = QStringLiteral("<blockquote>");
         const QString end = QStringLiteral("</blockquote>");
         const QString unit = QStringLiteral("<p>a</p>");
         const int units = (amount - static_cast<int>(start.size() + end.size())) / static_cast<int>(unit.size());
         return start + Repeated(unit, units)
                + QString(amount - start.size() - end.size() - units * unit.size(), QLatin1Char('b')) + end;
     }},
};

// Each cost the Editing form counts makes the page costly just past its
// threshold, and not at it; another cost that the same body passes first
// may be said beside it. (The Reading form bounds them: the shapes test
// holds it never costly.)
TEST(EditingCostsTest, EachCostIsSaidPastItsThreshold)
{
    for (const CountedCost& cost : CountedCosts) {
        SCOPED_TRACE(cost.what);
        const int threshold = static_cast<int>(cost.costly);
        const QString said = QLatin1String(cost.what) + QLatin1String(": ");
        // At the threshold too, where the body is short enough to read once
        // more.
        if (threshold <= 64 * 1024) {
            const QString atThreshold = BoundedBody(cost.body(threshold), Purpose::Editing).costly;
            EXPECT_FALSE(atThreshold.contains(said)) << atThreshold.toStdString();
        }
        const QString costly = BoundedBody(cost.body(threshold + 2), Purpose::Editing).costly;
        const QRegularExpression count(QRegularExpression::escape(said)
                                       + QStringLiteral("(\\d+) past %1(;|$)").arg(threshold));
        const QRegularExpressionMatch passed = count.match(costly);
        ASSERT_TRUE(passed.hasMatch()) << costly.toStdString();
        EXPECT_GT(passed.captured(1).toLongLong(), threshold);
        EXPECT_LE(passed.captured(1).toLongLong(), threshold + 2);
    }
}

// Inside a table or a list, or inside a block that a cut would change, an
// edited body is not cut into steps; inside plain blocks it is.
TEST(EditingCostsTest, StepsEndOutsideListsTablesAndBlocksThatACutChanges)
{
    const QString paragraphs = Repeated(QStringLiteral("<p>Paragraph of words.</p>"), 3000);
    const BoundedPage cut = BoundedBody(QStringLiteral("<div>") + paragraphs, Purpose::Editing);
    EXPECT_GT(cut.stepParts().count(), 3);
    for (const char* around : {"<blockquote>", "<ol><li>", "<table><tr><td>", "<div style=\"margin-top:9px\">"}) {
        SCOPED_TRACE(around);
        const BoundedPage whole = BoundedBody(QString::fromLatin1(around) + paragraphs, Purpose::Editing);
        EXPECT_EQ(whole.stepParts().count(), 1);
        EXPECT_EQ(whole.costly, QString());
    }
}

// Nothing the Reading form changes for the display is in the Editing form:
// no list or table cut, no number written, no break opportunity or empty
// block added, no mark dropped, no picture shrunk nor font size dropped.
TEST(EditingCostsTest, TheEditingFormChangesNothingForTheDisplay)
{
    const struct
    {
        const char* name;
        QString body;
        // What the Reading form holds and the Editing form does not.
        QString reading;
        // What the Editing form holds as the body has it.
        QString editing;
    } cases[] = {
        {"a long list", QStringLiteral("<ol>") + Repeated(QStringLiteral("<li>i</li>"), 600) + QStringLiteral("</ol>"),
         QStringLiteral("</ol><ol"), QStringLiteral("<ol><li>i</li>")},
        {"a list starting elsewhere", QStringLiteral("<ol start=\"5\"><li>i</li><li value=\"9\">j</li></ol>"),
         displaymarks::ItemNumber(u"5. ", false, "decimal") + QStringLiteral("i"),
         QStringLiteral("<ol start=\"5\"><li>i</li><li value=\"9\">j</li></ol>")},
        {"a long table",
         QStringLiteral("<table>") + Repeated(QStringLiteral("<tr><td>a</td><td>b</td></tr>"), 301)
             + QStringLiteral("</table>"),
         QStringLiteral("</table><table>"), QStringLiteral("<table><tr><td>a</td>")},
        {"a long token", QStringLiteral("<p>") + QString(2000, QLatin1Char('k')) + QStringLiteral("</p>"),
         QString(QChar(0x200B)), QString(2000, QLatin1Char('k'))},
        {"stacked marks", QStringLiteral("<p>a") + QString(20, QChar(0x0301)) + QStringLiteral("</p>"),
         QStringLiteral("a") + QString(8, QChar(0x0301)) + displaymarks::LeftOut(QString(12, QChar(0x0301)))
             + QStringLiteral("</p>"),
         QStringLiteral("a") + QString(20, QChar(0x0301)) + QStringLiteral("</p>")},
        {"many lines", QStringLiteral("<p>") + Repeated(QStringLiteral("a<br>"), 300) + QStringLiteral("</p>"),
         QStringLiteral("<div></div>"), Repeated(QStringLiteral("a<br />"), 300)},
        {"pictures past the page's height",
         Repeated(QStringLiteral("<img src=\"x\" width=\"4096\" height=\"4096\">"), 1000),
         QStringLiteral("width=\"16\""),
         Repeated(QStringLiteral("<img src=\"x\" width=\"4096\" height=\"4096\" />"), 1000)},
        {"font sizes past the page's height",
         Repeated(QStringLiteral("<img src=\"x\" width=\"4096\" height=\"4096\">"), 1000)
             + Repeated(QStringLiteral("<p style=\"font-size:30px\">big</p>"), 300),
         QStringLiteral("<p>big</p>"), Repeated(QStringLiteral("<p style=\"font-size:30px;\">big</p>"), 300)},
    };
    for (const auto& [name, body, reading, editing] : cases) {
        SCOPED_TRACE(name);
        const QString readingForm = BoundedBody(body).html();
        const QString editingForm = BoundedBody(body, Purpose::Editing).html();
        EXPECT_TRUE(readingForm.contains(reading));
        EXPECT_FALSE(editingForm.contains(reading));
        EXPECT_TRUE(editingForm.contains(editing)) << editingForm.right(300).toStdString();
    }
}

// Each step of the Editing form ends only where closing the markup around
// and opening it again changes nothing the toolkit reads: filled in steps,
// a body inside any markup, with any attributes, under any body attributes
// and style sheet, is the Editing form parsed at once, in every format.
TEST(EditingCostsTest, StepsEndOnlyWhereReopeningChangesNothing)
{
    // Every attribute on the blocks that may reopen unchanged, a few on
    // inline markup and on the blocks that may not.
    const char* const attributes[] = {
        "",
        " align=\"right\"",
        " dir=\"rtl\"",
        " class=\"c\"",
        " style=\"margin-left:10px; margin-right:10px\"",
        " style=\"margin-top:20px\"",
        " style=\"margin-bottom:20px\"",
        " style=\"margin:20px\"",
        " style=\"padding-top:20px\"",
        " style=\"text-indent:20px\"",
        " style=\"-qt-block-indent:2\"",
        " style=\"line-height:200%\"",
        " style=\"background-color:red; color:blue\"",
        " style=\"font-family:serif; font-size:20pt; font-weight:700; font-style:italic\"",
        " style=\"text-decoration:underline; text-align:center\"",
        " style=\"page-break-before:always\"",
        " style=\"white-space:pre\"",
        " style=\"-qt-paragraph-type:empty\"",
    };
    const struct
    {
        const char* element;
        int attributes;
    } elements[] = {{"div", 18}, {"center", 18}, {"dd", 18}, {"dt", 18},  {"blockquote", 3},
                    {"h1", 3},   {"pre", 3},     {"p", 3},   {"dl", 3},   {"section", 3},
                    {"b", 6},    {"font", 6},    {"a", 4},   {"span", 18}};
    QStringList wrappers;
    for (const auto& [element, count] : elements) {
        for (int attribute = 0; attribute < count; ++attribute) {
            wrappers.append(QStringLiteral("<%1%2>").arg(QLatin1String(element), QLatin1String(attributes[attribute])));
        }
    }
    wrappers.append(QStringLiteral("<a href=\"x\" name=\"n\">"));
    // Past a step's blocks, the lines of a block, a list and a rule.
    const QString blocks = Repeated(QStringLiteral("<p>para</p>"), 496)
                           + Repeated(QStringLiteral("<p>para</p><div>division</div>loose<br>line<h3>head</h3>"), 4)
                           + QStringLiteral("<ul><li>item</ul><hr>after");
    const QString sheet = QStringLiteral("<style>div, center, dd, b { margin-top: 30px }</style>");
    const QString bodyTag = QStringLiteral("<body style=\"font-size:14pt\" bgcolor=\"#ffffe0\">");
    // Under a style sheet, and under a body's attributes, with a few
    // wrappers of each kind.
    std::vector<QString> pages;
    for (const QString& wrapper : wrappers) {
        pages.push_back(wrapper + wrapper);
    }
    for (const char* wrapper : {"<div>", "<div align=\"center\">", "<center>", "<b>", "<dd>"}) {
        pages.push_back(sheet + QLatin1String(wrapper));
        pages.push_back(bodyTag + QLatin1String(wrapper));
    }
    // Trusted at once: the subject is where the steps end and what they
    // put in, not what they cost. The steps still go in one at a time; a
    // proof in the program cost a program's start for each of the pages,
    // most of the table's time.
    const ProofSeams seams = testsupport::SeamsOfMode(ProofSeams::Mode::Trusting);
    int cut = 0;
    for (const QString& start : pages) {
        SCOPED_TRACE(start.toStdString());
        const BoundedPage page = BoundedBody(QStringLiteral("<p>first</p>") + start + blocks, Purpose::Editing);
        TextDocument whole(nullptr, TextDocument::Use::ParsedOnly);
        whole.setHtml(page.html());
        TextDocument stepped(nullptr, TextDocument::Use::ParsedOnly);
        PageSteps& steps = PageSteps::Of(stepped);
        steps.setSeams(seams);
        const HtmlParts parts = page.stepParts();
        cut += parts.count() > 1 ? 1 : 0;
        steps.show(parts);
        steps.finish();
        const QStringList shown = stepped.toHtml().split(QLatin1Char('\n'));
        const QStringList written = whole.toHtml().split(QLatin1Char('\n'));
        const auto differ = std::mismatch(shown.begin(), shown.end(), written.begin(), written.end());
        EXPECT_TRUE(differ.first == shown.end() && differ.second == written.end())
            << "line " << differ.first - shown.begin() << ": "
            << (differ.first == shown.end() ? std::string() : differ.first->left(300).toStdString())
            << "\nparsed at once: "
            << (differ.second == written.end() ? std::string() : differ.second->left(300).toStdString());
    }
    // Inline markup and blocks that reopen unchanged are cut, with or
    // without the body's attributes.
    EXPECT_GE(cut, 4 * 9 + 18 + 16);
}

}  // namespace
