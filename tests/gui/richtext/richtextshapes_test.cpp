// Every shape family a hostile sender may write comes out of the intake
// within each bound of the page's budget, with all its words, in order, none
// joined to another. Taken for editing, a family is costly or within the
// thresholds of what the Editing form counts, with all its words.

#include "fuzz/bodygenerator.h"
#include "library/gui/richtext/htmlparts.h"
#include "library/gui/richtext/richtextintake.h"
#include "library/gui/richtext/richtextnesting.h"
#include "library/gui/richtext/richtextstyle.h"
#include "tests/support/boundeddocument.h"
#include "tests/support/qstringprinter.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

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

bool PartsWords(QChar c)
{
    return c.isSpace() || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0xfffc) || c == QLatin1Char('"')
           || c == QChar(0x201c) || c == QChar(0x201d);
}

// Where `words` do not show in `shown` as a reader sees them, in order, each
// parted from the next; empty when they do. Break opportunities and stacked
// marks show nothing, text that is no word (what the parser reads as text
// of odd markup) is passed over, and a word too long for one block may go on
// in the next.
std::string WordsDiffer(QString shown, const QStringList& words)
{
    shown.remove(QChar(ZeroWidthSpace));
    shown.removeIf(IsMark);
    static const QRegularExpression NumberedWord(QStringLiteral("w[0-9]"));
    const auto describe = [&shown](int index, int at) {
        return "word " + std::to_string(index) + " shows as " + shown.mid(at, 40).toStdString();
    };
    int at = 0;
    for (int index = 0; index < words.size(); ++index) {
        QString word = words.at(index);
        word.removeIf(IsMark);
        while (true) {
            while (at < shown.size() && PartsWords(shown.at(at))) {
                ++at;
            }
            int end = at;
            while (end < shown.size() && !PartsWords(shown.at(end))) {
                ++end;
            }
            if (end == at || shown.mid(at, end - at).contains(NumberedWord)) {
                break;
            }
            at = end;
        }
        const int start = at;
        for (const QChar c : word) {
            while (word.size() > richtextintake::MaximumRunCharacters && at < shown.size()
                   && shown.at(at) == QLatin1Char('\n')) {
                ++at;
            }
            if (at >= shown.size() || shown.at(at) != c) {
                return describe(index, start);
            }
            ++at;
        }
        if (at < shown.size() && !PartsWords(shown.at(at))) {
            return describe(index, start) + " (joined)";
        }
    }
    return std::string();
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
    // Cut into steps, the page is the same page; no step holds more than
    // the top-level blocks of a step, and the cuts survive a marked page.
    const HtmlParts steps = page.stepParts();
    check(steps.joined() == page.html(), "steps joined differ", 0);
    const HtmlParts marked = HtmlParts::FromMarked(steps.marked());
    check(marked.count() == steps.count(), "steps after marking", marked.count());
    for (int index = 0; index < steps.count() && index < marked.count(); ++index) {
        check(marked.beginsBlock(index) == steps.beginsBlock(index), "step beginning a block", index);
        QTextDocument step;
        step.setHtml(steps.envelopeStart() + steps.part(index) + steps.envelopeEnd());
        int blocks = 0;
        for (auto it = step.rootFrame()->begin(); !it.atEnd(); ++it) {
            blocks += it.currentFrame() ? 0 : 1;
        }
        check(blocks <= intake::MaximumStepBlocks + 2, "top-level blocks of a step", blocks);
        // A step ends after its characters too: past them, before the next
        // block or where a long block is parted, or after a long table.
        const int characters = static_cast<int>(step.toPlainText().size());
        check(characters <= std::max(intake::MaximumStepCharacters, 2 * intake::MaximumTableCharacters)
                                + intake::MaximumBlockCharacters + intake::MaximumRunCharacters,
              "characters of a step", characters);
    }
    for (const std::string& each : testsupport::BoundsExceeded(document)) {
        exceeded.push_back(each);
    }
    // Stop at the first few: a broken bound repeats on every block.
    exceeded.resize(std::min<std::size_t>(exceeded.size(), 5));
    return exceeded;
}

// What the page taken for editing holds beyond the thresholds of what the
// Editing form counts, or beyond a bound that it keeps.
std::vector<std::string> EditingThresholdsExceeded(const intake::BoundedPage& page, QTextDocument& document)
{
    std::vector<std::string> exceeded;
    const auto check = [&exceeded](bool within, const std::string& what, double value) {
        if (!within) {
            exceeded.push_back(what + " " + std::to_string(value));
        }
    };
    std::set<const QTextList*> lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList()) {
            lists.insert(list);
        }
        const QString text = block.text();
        check(text.size() <= intake::CostlyBlockCharacters, "block characters", text.size());
        check(text.count(QChar(0x2028)) <= intake::CostlyBlockLines, "lines of a block", text.count(QChar(0x2028)));
        check(text.count(QChar::ObjectReplacementCharacter) <= intake::CostlyBlockPictures, "pictures of a block",
              text.count(QChar::ObjectReplacementCharacter));
        int run = 0;
        int marks = 0;
        for (const QChar c : text) {
            marks = IsMark(c) ? marks + 1 : 0;
            check(marks <= intake::CostlyCombiningMarks, "marks on one character", marks);
            run = IsMark(c) ? run : c.isSpace() || c == QChar(0x2028) ? 0 : run + 1;
            check(run <= intake::CostlyRunCharacters, "run without a break opportunity", run);
        }
    }
    for (const QTextList* list : lists) {
        check(list->count() <= intake::CostlyListItems, "items of one list", list->count());
    }
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (const auto* table = qobject_cast<QTextTable*>(frame)) {
            check(table->rows() * table->columns() <= intake::CostlyTableCells, "cells of one table",
                  table->rows() * table->columns());
            QTextCursor cells(&document);
            cells.setPosition(table->firstPosition());
            cells.setPosition(table->lastPosition(), QTextCursor::KeepAnchor);
            check(cells.selectedText().size() <= intake::CostlyTableCharacters, "characters of one table",
                  cells.selectedText().size());
        }
    }
    // Past its thresholds a page is costly: at most a line and the spacing of
    // its kind of block more for each block.
    constexpr double BlockPixels = 150;
    const double height = document.documentLayout()->documentSize().height();
    check(height <= intake::CostlyPageHeight + BlockPixels * document.blockCount(), "page height", height);
    const HtmlParts steps = page.stepParts();
    check(steps.joined() == page.html(), "steps joined differ", 0);
    for (int index = 0; index < steps.count(); ++index) {
        check(steps.part(index).size() <= intake::CostlyStepCharacters, "characters of a step",
              steps.part(index).size());
    }
    for (const std::string& each : testsupport::BoundsExceeded(document)) {
        exceeded.push_back(each);
    }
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
        if (qgetenv("SHAPE_DUMP") == body.family.toUtf8()) {
            QFile dump(QStringLiteral("/tmp/shape.html"));
            dump.open(QIODevice::WriteOnly);
            dump.write(page.html().toUtf8() + "\n=====\n" + document.toPlainText().toUtf8());
        }
        EXPECT_EQ(BudgetExceeded(page, document), std::vector<std::string>());
        EXPECT_EQ(WordsDiffer(document.toPlainText(), body.words), std::string());
        EXPECT_EQ(WordsDiffer(page.plainText, body.words), std::string());
        EXPECT_EQ(page.costly, QString());
    }
}

TEST_P(BodyShapesTest, EveryFamilyTakenForEditingIsCostlyOrWithinTheThresholdsWithAllItsWords)
{
    for (const GeneratedBody& body : GeneratedBodies(GetParam())) {
        SCOPED_TRACE(body.family.toStdString());
        const intake::BoundedPage page = intake::BoundedBody(body.html, intake::Purpose::Editing);
        EXPECT_EQ(WordsDiffer(page.plainText, body.words), std::string());
        if (!page.costly.isEmpty()) {
            continue;
        }
        QTextDocument document;
        document.setHtml(page.html());
        document.setTextWidth(780);
        EXPECT_EQ(EditingThresholdsExceeded(page, document), std::vector<std::string>());
        EXPECT_EQ(WordsDiffer(document.toPlainText(), body.words), std::string());
    }
}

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
