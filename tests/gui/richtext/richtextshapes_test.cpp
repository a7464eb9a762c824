// Every shape family a hostile sender may write comes out of the intake
// within each bound of the page's budget, with all its words, in order, none
// joined to another.

#include "fuzz/bodygenerator.h"
#include "library/gui/richtext/richtextintake.h"
#include "library/gui/richtext/richtextnesting.h"
#include "library/gui/richtext/richtextstyle.h"
#include "tests/support/boundeddocument.h"
#include "tests/support/qstringprinter.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using bodygenerator::GeneratedBodies;
using bodygenerator::GeneratedBody;
namespace intake = richtextintake;

constexpr char16_t ZeroWidthSpace = 0x200B;

bool IsMark(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

// The words of a text as a reader sees them: break opportunities and
// stacked marks show nothing, quotation marks are not part of a word.
QStringList ShownWords(QString text)
{
    text.remove(QChar(ZeroWidthSpace));
    text.removeIf(IsMark);
    static const QRegularExpression Parting(QStringLiteral("[\\s\\x{2028}\\x{2029}\\x{fffc}\\x{a0}\"\\x{201c}"
                                                           "\\x{201d}\\x{2018}\\x{2019}]+"));
    return text.split(Parting, Qt::SkipEmptyParts);
}

QStringList WithoutMarks(QStringList words)
{
    for (QString& word : words) {
        word.removeIf(IsMark);
    }
    return words;
}

// What the page holds beyond the budget of a bounded body.
std::vector<std::string> BudgetExceeded(const intake::BoundedPage& page, QTextDocument& document)
{
    std::vector<std::string> exceeded;
    const auto check = [&exceeded](bool within, const std::string& what, double value) {
        if (!within) {
            exceeded.push_back(what + " " + std::to_string(value));
        }
    };
    check(page.head.count(QLatin1String("<style")) <= 1, "style sheets", page.head.count(QLatin1String("<style")));
    check(page.head.size() <= intake::MaximumStyleCharacters + 200, "head characters", page.head.size());
    std::set<const QTextList*> lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList()) {
            lists.insert(list);
        }
        const QString text = block.text();
        check(text.size() <= intake::MaximumBlockCharacters + intake::MaximumRunCharacters, "block characters",
              text.size());
        check(text.count(QChar(0x2028)) <= intake::MaximumBlockLines, "lines of a block", text.count(QChar(0x2028)));
        int run = 0;
        int marks = 0;
        for (const QChar c : text) {
            if (IsMark(c)) {
                ++marks;
                check(marks <= intake::MaximumCombiningMarks, "marks on one character", marks);
                continue;
            }
            marks = 0;
            run = c.isSpace() || c == QChar(ZeroWidthSpace) || c == QChar(0x2028) ? 0 : run + 1;
            check(run <= intake::MaximumRunCharacters, "run without a break opportunity", run);
        }
    }
    for (const QTextList* list : lists) {
        check(list->count() <= intake::MaximumListItems, "items of one list", list->count());
    }
    // Past the budget a block has its default height: a line, and the
    // spacing its kind of block has.
    constexpr double BlockPixels = 150;
    const double height = document.documentLayout()->documentSize().height();
    check(height <= richtextstyle::HeightBudget + BlockPixels * document.blockCount(), "page height", height);
    for (const std::string& each : testsupport::BoundsExceeded(document)) {
        exceeded.push_back(each);
    }
    // Stop at the first few: a broken bound repeats on every block.
    exceeded.resize(std::min<std::size_t>(exceeded.size(), 5));
    return exceeded;
}

class BodyShapesTest : public testing::TestWithParam<int>
{};

TEST_P(BodyShapesTest, EveryFamilyStaysWithinTheBudgetWithAllItsWords)
{
    for (const GeneratedBody& body : GeneratedBodies(GetParam())) {
        SCOPED_TRACE(body.family.toStdString());
        const intake::BoundedPage page = intake::BoundedBody(body.html);
        QTextDocument document;
        document.setHtml(page.html());
        document.setTextWidth(780);
        EXPECT_EQ(BudgetExceeded(page, document), std::vector<std::string>());
        const QStringList shown = ShownWords(document.toPlainText());
        const QStringList expected = WithoutMarks(body.words);
        EXPECT_EQ(shown.size(), expected.size());
        const auto [differs, _] = std::mismatch(shown.begin(), shown.end(), expected.begin(), expected.end());
        if (differs != shown.end()) {
            const QString found = *differs;
            ADD_FAILURE() << "word " << (differs - shown.begin()) << " shows as " << found.left(60).toStdString();
        }
    }
}

// Small bodies show the shapes at their edges; larger ones go past every
// bound of the budget.
INSTANTIATE_TEST_SUITE_P(Sizes, BodyShapesTest, testing::Values(2 * 1024, 96 * 1024));

// What libxml2's HTML parser reads in a text: its characters and comments,
// how deep its elements nest, and the most attributes of one tag.
struct ParserReading
{
    QString text;
    QStringList comments;
    int depth = 0;
    int deepest = 0;
    int mostAttributes = 0;
};

ParserReading& ReadingOf(void* context)
{
    return *static_cast<ParserReading*>(static_cast<htmlParserCtxtPtr>(context)->_private);
}

ParserReading ParserReads(const QByteArray& html)
{
    ParserReading reading;
    htmlParserCtxtPtr context = htmlCreateMemoryParserCtxt(html.constData(), static_cast<int>(html.size()));
    htmlSAXHandler handler{};
    handler.startElement = [](void* context, const xmlChar*, const xmlChar** attributes) {
        ParserReading& reading = ReadingOf(context);
        reading.deepest = std::max(reading.deepest, ++reading.depth);
        int count = 0;
        for (const xmlChar** at = attributes; at && at[0]; at += 2) {
            ++count;
        }
        reading.mostAttributes = std::max(reading.mostAttributes, count);
    };
    handler.endElement = [](void* context, const xmlChar*) { --ReadingOf(context).depth; };
    handler.characters = [](void* context, const xmlChar* text, int length) {
        ReadingOf(context).text += QString::fromUtf8(reinterpret_cast<const char*>(text), length);
    };
    handler.comment = [](void* context, const xmlChar* text) {
        ReadingOf(context).comments.append(QString::fromUtf8(reinterpret_cast<const char*>(text)));
    };
    handler.initialized = XML_SAX2_MAGIC;
    *context->sax = handler;
    context->userData = context;
    context->_private = &reading;
    htmlCtxtUseOptions(context, HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING
                                    | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE);
    xmlSwitchEncoding(context, XML_CHAR_ENCODING_UTF8);
    htmlParseDocument(context);
    htmlFreeParserCtxt(context);
    return reading;
}

// The pre-pass reads comments, declarations, processing instructions and
// malformed tags as the parser does: what the parser reads as markup is
// counted, what it reads as a comment or text passes unchanged.
TEST(NestingPrePassTest, ReadsEveryConstructAsTheParserDoes)
{
    const char* const constructs[] = {
        "<!-- x -->",
        "<!-- x --!>",
        "<!--x--!-->",
        "<!--x---!>",
        "<!-- x -><b>",
        "<!-- x --!z><b>",
        "<!-- a -- b -->",
        "<!-->",
        "<!--->",
        "<!-- <b><b> -->",
        "<![CDATA[<b>]]>",
        "<![CDATA[ x ]]>",
        "<?php <b> ?>",
        "<? <b>>",
        "<?<b>>",
        "<?1 <b>>",
        "<!DOCTYPE <b>>",
        "<!doctype x>",
        "<!x <b>>",
        "<!-x<b>",
        "<b<i>",
        "</ b>",
        "< b>",
        "<b x=\"1>2\">",
        "<b x\"y>z\">",
        "<b x='1>2'>",
        "<b x=1>2>",
        "</b x=\"<\">",
        "<b/>",
        "<1b>",
        "<b =x>",
        "<b x=y\">",
        "<script>x</scriptx><b>y</script>",
        "<style>x<!--</style>-->",
        "<textarea><b>x</textarea>",
    };
    constexpr int Depth = 8;
    // html and body, which the parser adds.
    constexpr int ParserAdds = 2;
    for (const char* construct : constructs) {
        SCOPED_TRACE(construct);
        const QByteArray html = QByteArray("<p>a ") + construct + QByteArray("<b>").repeated(40) + " z"
                                + QByteArray("</b>").repeated(40) + " <!-- end -->";
        const ParserReading whole = ParserReads(html);
        const ParserReading limited = ParserReads(WithinNestingDepth(html, Depth));
        EXPECT_LE(limited.deepest, Depth + ParserAdds);
        EXPECT_EQ(limited.comments, whole.comments);
        EXPECT_EQ(limited.text.simplified(), whole.text.simplified());
    }
}

// A tag reaches the parser with a bounded number of attributes of bounded
// length; the words after it stay.
TEST(NestingPrePassTest, TagsKeepFewAttributes)
{
    QByteArray many = "<p>a <b";
    for (int i = 0; i < 10000; ++i) {
        many += " a" + QByteArray::number(i);
    }
    many += " style=\"" + QByteArray(100000, 'x') + "\">words</b> after";
    const ParserReading reading = ParserReads(WithinNestingDepth(many, 128));
    EXPECT_LE(reading.mostAttributes, MaximumAttributes);
    EXPECT_EQ(reading.text.simplified(), QStringLiteral("a words after"));
    const QByteArray limited = WithinNestingDepth(many, 128);
    EXPECT_LT(limited.size(), MaximumAttributes * 16 + 100);
    // A tag within the bounds passes as written.
    const QByteArray plain = "<p align=\"center\" style='color:red'>x</p><br/><img src=x width=3 />";
    EXPECT_EQ(WithinNestingDepth(plain, 128), plain);
}

// A tag taken out past the depth leaves a space where it parted words, and
// nothing inside a word.
TEST(NestingPrePassTest, TakenOutTagsPartWordsAsTheyDid)
{
    const QByteArray deep = QByteArray("<div>").repeated(10);
    EXPECT_EQ(WithinNestingDepth(deep + "Alpha<h1>Beta</h1>Gamma", 10), deep + "Alpha Beta Gamma");
    EXPECT_EQ(WithinNestingDepth(deep + "Al<b>ph</b>a", 10), deep + "Alpha");
}

}  // namespace
