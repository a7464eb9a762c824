// Every shape family a hostile sender may write comes out of the intake
// within each bound of the page's budget, with all its words, in order, none
// joined to another. Taken for editing, a family is costly or within what
// the Editing form counts, with all its words.

#include "fuzz/bodygenerator.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/richtextcosts.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/richtextnesting.h"
#include "library/gui/proof/richtextstyle.h"
#include "tests/support/boundeddocument.h"
#include "tests/support/qstringprinter.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using bodygenerator::GeneratedBody;
using bodygenerator::GeneratedBodyOf;
using bodygenerator::GeneratedFamilyCount;
namespace intake = richtextintake;

constexpr char16_t ZeroWidthSpace = 0x200B;

bool IsMark(char32_t point)
{
    const QChar::Category category = QChar::category(point);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

// Calls `each` with every character of `text`, those above U+FFFF whole and
// a surrogate without its pair as U+FFFD, as QString::toUcs4 reads them.
template <typename Each>
void ForEachPoint(QStringView text, Each each)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
            each(QChar::surrogateToUcs4(c, text.at(at + 1)));
            ++at;
        } else {
            each(c.isSurrogate() ? char32_t(QChar::ReplacementCharacter) : char32_t(c.unicode()));
        }
    }
}

QString WithoutMarks(const QString& text)
{
    QString without;
    without.reserve(text.size());
    ForEachPoint(text, [&without](char32_t point) {
        if (IsMark(point)) {
            return;
        }
        if (QChar::requiresSurrogates(point)) {
            without += QChar(QChar::highSurrogate(point));
            without += QChar(QChar::lowSurrogate(point));
        } else {
            without += QChar(static_cast<char16_t>(point));
        }
    });
    return without;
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
    shown = WithoutMarks(shown);
    // A numbered word ("w12") is a word of the body's; text between is not.
    const auto holdsNumberedWord = [&shown](int from, int end) {
        for (int at = from; at + 1 < end; ++at) {
            const char16_t next = shown.at(at + 1).unicode();
            if (shown.at(at) == QLatin1Char('w') && next >= u'0' && next <= u'9') {
                return true;
            }
        }
        return false;
    };
    const auto describe = [&shown](int index, int at) {
        return "word " + std::to_string(index) + " shows as " + shown.mid(at, 40).toStdString();
    };
    int at = 0;
    for (int index = 0; index < words.size(); ++index) {
        const QString word = WithoutMarks(words.at(index));
        while (true) {
            while (at < shown.size() && PartsWords(shown.at(at))) {
                ++at;
            }
            int end = at;
            while (end < shown.size() && !PartsWords(shown.at(end))) {
                ++end;
            }
            if (end == at || holdsNumberedWord(at, end)) {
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

// Where the words of `shown` part from the body's otherwise than in the
// toolkit's own reading of the body: empty when they show parted, or where
// the toolkit joins words that the body parts (address is inline to it)
// just as it does.
std::string WordsDifferFromToolkit(const QString& shown, const GeneratedBody& body)
{
    const std::string differ = WordsDiffer(shown, body.words);
    if (differ.empty()) {
        return differ;
    }
    QTextDocument original;
    original.setHtml(body.html);
    const std::string toolkit = WordsDiffer(original.toPlainText(), body.words);
    return differ == toolkit ? std::string() : differ + "; the toolkit's own: " + toolkit;
}

// What the page holds beyond the budget of a bounded body.
std::vector<std::string> BudgetExceeded(const intake::BoundedPage& page, QTextDocument& document)
{
    std::vector<std::string> exceeded;
    const auto check = [&exceeded](bool within, const char* what, double value) {
        if (!within) {
            exceeded.push_back(std::string(what) + " " + std::to_string(value));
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
        ForEachPoint(text, [&](char32_t point) {
            if (IsMark(point)) {
                ++marks;
                check(marks <= intake::MaximumCombiningMarks, "marks on one character", marks);
                return;
            }
            marks = 0;
            const bool breaks = QChar::isSpace(point) || point == ZeroWidthSpace || point == 0x2028;
            run = breaks ? 0 : run + 1;
            check(run <= intake::MaximumRunCharacters, "run without a break opportunity", run);
        });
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
    const HtmlParts marked = HtmlParts::FromMarked(steps.marked()).value_or(HtmlParts());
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

// The work of the page's style sheet over the elements of its body, as the
// intake counts it, read from the page as written.
double StyleWorkOf(const intake::BoundedPage& page)
{
    static const QRegularExpression Tag(QStringLiteral("<(/?)([a-zA-Z0-9]+)((?:[^>\"]|\"[^\"]*\")*)>"));
    richtextcosts::ElementCounts elements;
    std::vector<int> children{0};
    const QString body = page.pieces.join(QString());
    qsizetype textFrom = 0;
    for (auto match = Tag.globalMatch(body); match.hasNext();) {
        const QRegularExpressionMatch tag = match.next();
        elements.texts += body.mid(textFrom, tag.capturedStart() - textFrom).trimmed().isEmpty() ? 0 : 1;
        textFrom = tag.capturedEnd();
        if (!tag.captured(1).isEmpty()) {
            if (children.size() > 1) {
                children.pop_back();
            }
            continue;
        }
        ++elements.byName[tag.captured(2)];
        ++elements.elements;
        elements.mostSiblings = std::max(elements.mostSiblings, ++children.back());
        elements.deepest = std::max(elements.deepest, static_cast<int>(children.size()));
        if (!tag.captured(3).endsWith(QLatin1Char('/'))) {
            children.push_back(0);
        }
    }
    double work = 0;
    const qsizetype sheet = page.head.indexOf(QLatin1String("<style"));
    const QString rules = sheet < 0 ? QString() : page.head.mid(page.head.indexOf(QLatin1Char('>'), sheet) + 1);
    for (const QString& rule : rules.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (rule.contains(QLatin1Char('{'))) {
            work += richtextcosts::SelectorWork(rule.left(rule.indexOf(QLatin1Char('{'))), elements);
        }
    }
    return work;
}

// What the toolkit pays for a page beyond its length, measured in the
// document that reads it.
struct MeasuredCosts
{
    int blockTabs = 0;
    int blockDirectionChanges = 0;
    int blockFormatChanges = 0;
    // The most distinct values of one property of the characters' formats,
    // and of all together.
    int propertyValues = 0;
    int allValues = 0;
    double styleWork = 0;
    double height = 0;
};

MeasuredCosts Measured(const intake::BoundedPage& page, QTextDocument& document)
{
    MeasuredCosts costs;
    std::map<std::string, std::set<QString>> values;
    std::set<int> formatsRead;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        costs.blockTabs = std::max(costs.blockTabs, static_cast<int>(text.count(QLatin1Char('\t'))));
        int changes = 0;
        QChar::Direction last = QChar::DirON;
        ForEachPoint(text, [&changes, &last](char32_t point) {
            QChar::Direction direction = QChar::direction(point);
            direction = direction == QChar::DirAL ? QChar::DirR : direction;
            if (direction == QChar::DirL || direction == QChar::DirR) {
                changes += last != QChar::DirON && direction != last ? 1 : 0;
                last = direction;
            }
        });
        costs.blockDirectionChanges = std::max(costs.blockDirectionChanges, changes);
        int fragments = 0;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            ++fragments;
            // A format's values are those of every fragment that has it.
            if (!formatsRead.insert(it.fragment().charFormatIndex()).second) {
                continue;
            }
            const QTextCharFormat format = it.fragment().charFormat();
            values["colour"].insert(format.foreground().color().name(QColor::HexArgb));
            values["background"].insert(format.background().color().name(QColor::HexArgb));
            values["family"].insert(format.fontFamilies().toStringList().join(QLatin1Char(',')));
            values["size"].insert(QString::number(format.fontPointSize()) + QLatin1Char('/')
                                  + QString::number(format.font().pixelSize()));
            values["weight"].insert(QString::number(format.fontWeight()));
            values["letter spacing"].insert(QString::number(format.fontLetterSpacing()));
            values["word spacing"].insert(QString::number(format.fontWordSpacing()));
            values["link"].insert(format.anchorHref());
            values["anchor"].insert(format.anchorNames().join(QLatin1Char(',')));
        }
        costs.blockFormatChanges = std::max(costs.blockFormatChanges, fragments - 1);
    }
    for (const auto& [property, each] : values) {
        costs.propertyValues = std::max(costs.propertyValues, static_cast<int>(each.size()));
        costs.allValues += static_cast<int>(each.size());
    }
    costs.styleWork = StyleWorkOf(page);
    costs.height = document.documentLayout()->documentSize().height();
    return costs;
}

// What the measured costs hold beyond `bounds`.
std::vector<std::string> CostsExceeded(const MeasuredCosts& costs, const MeasuredCosts& bounds)
{
    std::vector<std::string> exceeded;
    const auto check = [&exceeded](double value, double bound, const std::string& what) {
        if (value > bound) {
            exceeded.push_back(what + " " + std::to_string(value));
        }
    };
    check(costs.blockTabs, bounds.blockTabs, "tabs of a block");
    check(costs.blockDirectionChanges, bounds.blockDirectionChanges, "direction changes of a block");
    check(costs.blockFormatChanges, bounds.blockFormatChanges, "format changes of a block");
    check(costs.propertyValues, bounds.propertyValues, "distinct values of a property");
    check(costs.allValues, bounds.allValues, "distinct values");
    check(costs.styleWork, bounds.styleWork, "style work");
    check(costs.height, bounds.height, "page height");
    return exceeded;
}

// What the page taken for editing holds past the costly points of the costs
// that the Reading form bounds by cutting, or beyond a bound that both forms
// keep.
std::vector<std::string> EditingCostsExceeded(const intake::BoundedPage& page, QTextDocument& document)
{
    std::vector<std::string> exceeded;
    const auto check = [&exceeded](bool within, const char* what, double value) {
        if (!within) {
            exceeded.push_back(std::string(what) + " " + std::to_string(value));
        }
    };
    std::set<const QTextList*> lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList()) {
            lists.insert(list);
        }
        const QString text = block.text();
        check(text.size() <= richtextcosts::CostlyBlockCharacters, "block characters", text.size());
        check(text.count(QChar(0x2028)) <= richtextcosts::CostlyBlockLines, "lines of a block",
              text.count(QChar(0x2028)));
        check(text.count(QChar::ObjectReplacementCharacter) <= richtextcosts::CostlyBlockPictures,
              "pictures of a block", text.count(QChar::ObjectReplacementCharacter));
        int run = 0;
        int marks = 0;
        for (const QChar c : text) {
            const bool mark = IsMark(c.unicode());
            marks = mark ? marks + 1 : 0;
            check(marks <= richtextcosts::CostlyCombiningMarks, "marks on one character", marks);
            run = mark ? run : c.isSpace() || c == QChar(0x2028) ? 0 : run + 1;
            check(run <= richtextcosts::CostlyRunCharacters, "run without a break opportunity", run);
        }
    }
    for (const QTextList* list : lists) {
        check(list->count() <= richtextcosts::CostlyListItems, "items of one list", list->count());
    }
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (const auto* table = qobject_cast<QTextTable*>(frame)) {
            check(table->rows() * table->columns() <= richtextcosts::CostlyTableCells, "cells of one table",
                  table->rows() * table->columns());
            QTextCursor cells(&document);
            cells.setPosition(table->firstPosition());
            cells.setPosition(table->lastPosition(), QTextCursor::KeepAnchor);
            check(cells.selectedText().size() <= richtextcosts::CostlyTableCharacters, "characters of one table",
                  cells.selectedText().size());
        }
    }
    const HtmlParts steps = page.stepParts();
    check(steps.joined() == page.html(), "steps joined differ", 0);
    for (int index = 0; index < steps.count(); ++index) {
        check(steps.part(index).size() <= richtextcosts::CostlyStepCharacters, "characters of a step",
              steps.part(index).size());
    }
    for (const std::string& each : testsupport::BoundsExceeded(document, 0, intake::Purpose::Editing)) {
        exceeded.push_back(each);
    }
    exceeded.resize(std::min<std::size_t>(exceeded.size(), 5));
    return exceeded;
}

// A family at a size as both cases of it read it: the body, and the html of
// its Reading form once a case has bounded it.
struct SharedFamily
{
    GeneratedBody body;
    std::optional<QString> readingHtml;
};

// Each family at each size: the size, and the family's number.
class BodyShapesTest : public testing::TestWithParam<std::tuple<int, int>>
{
protected:
    // The family of the case, generated once in a run for both its cases
    // (which fall into one shard while the shards divide the cases of a
    // test) and let go by the second.
    std::shared_ptr<SharedFamily> family() const
    {
        static std::map<std::tuple<int, int>, std::pair<std::shared_ptr<SharedFamily>, int>> families;
        auto& [made, cases] = families[GetParam()];
        if (!made) {
            made = std::make_shared<SharedFamily>();
            made->body = GeneratedBodyOf(std::get<1>(GetParam()), std::get<0>(GetParam()));
        }
        const std::shared_ptr<SharedFamily> shared = made;
        if (++cases == 2) {
            families.erase(GetParam());
        }
        return shared;
    }
};

TEST_P(BodyShapesTest, EveryFamilyStaysWithinTheBudgetWithAllItsWords)
{
    const std::shared_ptr<SharedFamily> family = this->family();
    const GeneratedBody& body = family->body;
    SCOPED_TRACE(body.family.toStdString());
    const intake::BoundedPage page = intake::BoundedBody(body.html);
    family->readingHtml = page.html();
    QTextDocument document;
    document.setHtml(page.html());
    document.setTextWidth(780);
    if (qgetenv("SHAPE_DUMP") == body.family.toUtf8()) {
        QFile dump(QStringLiteral("/tmp/shape.html"));
        dump.open(QIODevice::WriteOnly);
        dump.write(page.html().toUtf8() + "\n=====\n" + document.toPlainText().toUtf8());
    }
    EXPECT_EQ(BudgetExceeded(page, document), std::vector<std::string>());
    // A block is parted at a break opportunity once it holds as much as
    // it may: a word may carry it on by a run's length. Each property is
    // counted apart in attributes and styles, which may give it the same
    // values.
    MeasuredCosts bounds;
    bounds.blockTabs = richtextcosts::MaximumBlockTabs;
    bounds.blockDirectionChanges = richtextcosts::MaximumBlockDirectionChanges + intake::MaximumRunCharacters;
    bounds.blockFormatChanges = richtextcosts::MaximumBlockFormatChanges + 2 * intake::MaximumRunCharacters;
    bounds.propertyValues = 2 * richtextcosts::MaximumDistinctValues + 1;
    bounds.allValues = 1'000'000;
    // A page cut into steps opens the markup around each cut again.
    bounds.styleWork = 1.25 * richtextcosts::MaximumStyleWork;
    bounds.height = 1e12;
    EXPECT_EQ(CostsExceeded(Measured(page, document), bounds), std::vector<std::string>());
    // Shown, the page and its plain text part the words as the toolkit
    // parts them in the body itself.
    EXPECT_EQ(WordsDifferFromToolkit(document.toPlainText(), body), std::string());
    EXPECT_EQ(WordsDifferFromToolkit(page.plainText, body), std::string());
    EXPECT_EQ(page.costly, QString());
}

// Taken to be edited, each family either stays within what one call of the
// toolkit pays in about a second, or is said to cost more.
TEST_P(BodyShapesTest, EveryFamilyToBeEditedIsWithinTheCostsOrCostly)
{
    const std::shared_ptr<SharedFamily> family = this->family();
    const GeneratedBody& body = family->body;
    SCOPED_TRACE(body.family.toStdString());
    const intake::BoundedPage page = intake::BoundedBody(body.html, intake::Purpose::Editing);
    EXPECT_EQ(WordsDifferFromToolkit(page.plainText, body), std::string());
    if (!page.costly.isEmpty()) {
        return;
    }
    QTextDocument document;
    document.setHtml(page.html());
    document.setTextWidth(780);
    EXPECT_EQ(EditingCostsExceeded(page, document), std::vector<std::string>());
    // Edited, the page reads as the toolkit reads the body.
    EXPECT_EQ(WordsDifferFromToolkit(document.toPlainText(), body), std::string());
    // A page that its Reading form left as it was is held to the
    // tighter bounds of Reading by the test above.
    if (!family->readingHtml) {
        family->readingHtml = intake::BoundedBody(body.html).html();
    }
    if (page.html() == *family->readingHtml) {
        return;
    }
    MeasuredCosts bounds;
    bounds.blockTabs = richtextcosts::CostlyBlockTabs;
    bounds.blockDirectionChanges = richtextcosts::CostlyBlockDirectionChanges;
    bounds.blockFormatChanges = richtextcosts::CostlyBlockFormatChanges;
    bounds.propertyValues = richtextcosts::CostlyDistinctValues;
    bounds.allValues = richtextcosts::CostlyDistinctValues + 16;
    bounds.styleWork = 1.25 * richtextcosts::CostlyStyleWork;
    bounds.height = richtextcosts::CostlyPageHeight;
    EXPECT_EQ(CostsExceeded(Measured(page, document), bounds), std::vector<std::string>());
    const HtmlParts steps = page.stepParts();
    for (int index = 0; index < steps.count(); ++index) {
        QTextDocument step;
        step.setHtml(steps.envelopeStart() + steps.part(index) + steps.envelopeEnd());
        EXPECT_LE(step.blockCount(), richtextcosts::CostlyStepBlocks) << index;
    }
}

// What passes a bound of a read body is said of an edited one only past
// the point where it costs about a second: an edited body changes in
// nothing that the costs count.
TEST(BodyCostsTest, AnEditedBodyIsCostlyOnlyPastItsPoint)
{
    struct Case
    {
        const char* what;
        QString html;
        bool costly;
    };
    const auto repeated = [](const QString& text, int times) { return text.repeated(times); };
    QString colours = QStringLiteral("<p>");
    for (int i = 0; i < 3000; ++i) {
        colours += QStringLiteral("<font color=\"#%1\">a</font> ").arg(i, 6, 16, QLatin1Char('0'));
    }
    const Case cases[] = {
        {"tabs past the bound", QStringLiteral("<pre>") + repeated(QStringLiteral("a\t"), 1000), false},
        {"direction changes past the bound", QStringLiteral("<p>") + repeated(QStringLiteral("a\u05d0 "), 1000), false},
        {"format changes past the bound", QStringLiteral("<p>") + repeated(QStringLiteral("<b>a</b> "), 3000), false},
        {"distinct values past the bound", colours, false},
        {"style rules past the bound",
         QStringLiteral("<style>")
             + repeated(repeated(QStringLiteral("x p, "), 39) + QStringLiteral("x p { color: red }\n"), 20)
             + QStringLiteral("</style>") + repeated(QStringLiteral("<p>w</p>"), 3000),
         false},
        {"style rules past the costly point",
         QStringLiteral("<style>x ~ b { color: red }</style><p>") + repeated(QStringLiteral("<b>a</b>"), 2000), true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const intake::BoundedPage read = intake::BoundedBody(each.html);
        const intake::BoundedPage edited = intake::BoundedBody(each.html, intake::Purpose::Editing);
        EXPECT_TRUE(read.costly.isEmpty());
        EXPECT_EQ(!edited.costly.isEmpty(), each.costly) << edited.costly.toStdString();
        // The read body is bounded; the edited one is not.
        EXPECT_TRUE(read.html() != edited.html());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes,
                         BodyShapesTest,
                         testing::Combine(testing::Values(2 * 1024, 96 * 1024),
                                          testing::Range(0, GeneratedFamilyCount())));

// What libxml2's HTML parser reads in a text: its characters and comments,
// how deep its elements nest, and the most attributes of one tag.
struct ParserReading
{
    QString text;
    QStringList comments;
    int depth = 0;
    int deepest = 0;
    int mostAttributes = 0;
    // Every element opened and closed, with the text between, in order.
    QStringList trace;
};

void TraceText(ParserReading& reading, const QString& text)
{
    if (!reading.trace.isEmpty() && reading.trace.back().startsWith(QLatin1Char('"'))) {
        reading.trace.back() += text;
    } else {
        reading.trace.append(QLatin1Char('"') + text);
    }
}

ParserReading& ReadingOf(void* context)
{
    return *static_cast<ParserReading*>(static_cast<htmlParserCtxtPtr>(context)->_private);
}

ParserReading ParserReads(const QByteArray& html)
{
    ParserReading reading;
    htmlParserCtxtPtr context = htmlCreateMemoryParserCtxt(html.constData(), static_cast<int>(html.size()));
    htmlSAXHandler handler{};
    handler.startElement = [](void* context, const xmlChar* name, const xmlChar** attributes) {
        ParserReading& reading = ReadingOf(context);
        reading.trace.append(QLatin1Char('+') + QString::fromUtf8(reinterpret_cast<const char*>(name)));
        reading.deepest = std::max(reading.deepest, ++reading.depth);
        int count = 0;
        for (const xmlChar** at = attributes; at && at[0]; at += 2) {
            ++count;
        }
        reading.mostAttributes = std::max(reading.mostAttributes, count);
    };
    handler.endElement = [](void* context, const xmlChar* name) {
        ParserReading& reading = ReadingOf(context);
        --reading.depth;
        reading.trace.append(QLatin1Char('-') + QString::fromUtf8(reinterpret_cast<const char*>(name)));
    };
    handler.characters = [](void* context, const xmlChar* text, int length) {
        const QString characters = QString::fromUtf8(reinterpret_cast<const char*>(text), length);
        ReadingOf(context).text += characters;
        TraceText(ReadingOf(context), characters);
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
        // End tags that close nothing, and ones that an element of a higher
        // rank keeps from closing.
        "</x></q></div>",
        "<i>x</b></i>",
        "<b><table><tr><td><i>x</b></i></td></tr></table></b>",
        "<div><span>x</div></span>",
        "</p></br></body>",
        "<style>x</stylex></style>",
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

// An end tag that the parser would search its open elements for and ignore
// is taken out: one of an element open only below a table, cell, row or
// division (the parser searches past them, twice, at every such tag), and
// one of an element not open at all. The parser opens and closes the same
// elements around the same text with or without it, and no end tag that it
// ignores reaches it more than a few times.
TEST(NestingPrePassTest, EndTagsTheParserIgnoresAreTakenOut)
{
    struct Shape
    {
        const char* opening;
        const char* repeated;
    };
    const Shape shapes[] = {
        {"<b><table><tr><td>", "w </b>"},
        {"<p><table><tr><td>", "w </p>"},
        {"<ul><li><table><tr><td>", "w </li></ul>"},
        {"<dl><dd><table><tr><td>", "w </dd></dt></dl>"},
        {"<div><table><tr><td>", "w </div>"},
        {"<font><a><table><tr><td>", "w </font></a>"},
        {"<form><table><tr><td>", "w </form>"},
        {"<table><tr><td><table><tr><td>", "w </tr></td>"},
        {"<table><tr><td><b>", "w </i></u></td></b>"},
        {"<div>", "w </td></tbody></table>"},
        {"<p><b><p>", "w </b>"},
        {"<select><option>", "w </option></select>"},
    };
    // Elements that the parser or this pre-pass closes otherwise: the end
    // tags after them are read as the parser reads them. After the body's
    // end the parser may have closed every element open here: the end tags
    // after it pass, and the parser's stack is as shallow as what follows;
    // so do the ends of a paragraph where none is open here, which may end
    // one that the parser opened itself.
    struct Turn
    {
        const char* markup;
        bool mayPassIgnored;
    };
    const Turn turns[] = {
        {"", false},         {"</body>x", true},  {"</html>x", true},    {"<head>x", false},
        {"<tbody>x", false}, {"<tfoot>x", false}, {"<tr>x", false},      {"<td>x", false},
        {"</p>x", false},    {"</table>x", true}, {"x</td><td>", false},
    };
    for (const Shape& shape : shapes) {
        for (const auto& [turn, mayPassIgnored] : turns) {
            SCOPED_TRACE((QByteArray(shape.opening) + " " + shape.repeated + " " + turn).toStdString());
            QByteArray html = QByteArray(shape.opening) + QByteArray("<span>").repeated(20);
            for (int i = 0; i < 30; ++i) {
                html += shape.repeated;
            }
            html += turn;
            for (int i = 0; i < 30; ++i) {
                html += shape.repeated;
            }
            html += "<b>end</b>";
            const ParserReading whole = ParserReads(html);
            const QByteArray limited = WithinNestingDepth(html, 128);
            EXPECT_EQ(ParserReads(limited).trace, whole.trace);
            // Only the end tags that close something reach the parser, and
            // a few it may have closed already.
            const int endTags = static_cast<int>(limited.count("</"));
            const int closed = static_cast<int>(whole.trace.filter(QRegularExpression(QStringLiteral("^-"))).size());
            if (!mayPassIgnored) {
                EXPECT_LE(endTags, closed + 4);
            }
        }
    }
}

// The pre-pass takes out only what the parser ignores: every family of
// bodies, within the depth, is read as it was.
TEST(NestingPrePassTest, EveryFamilyIsReadAsItWas)
{
    for (const GeneratedBody& body : bodygenerator::GeneratedBodies(4 * 1024)) {
        SCOPED_TRACE(body.family.toStdString());
        const QByteArray html = body.html.toUtf8();
        EXPECT_EQ(ParserReads(WithinNestingDepth(html, 1 << 20)).trace, ParserReads(html).trace);
    }
}

// A start tag that the parser reads as the end of the open element below it
// (a heading or a list in a paragraph, a paragraph after bold words, a term
// after a definition, an option in an option) ends it here too: an end tag of
// the closed element then closes nothing, and the one of the element that
// stands in its place still closes it.
TEST(NestingPrePassTest, StartTagsThatCloseAnElementCloseItHereToo)
{
    const char* const shapes[] = {
        "<p><h1>x</p></h1>y",
        "<p><ul><li>x</p></li></ul>y",
        "<b><p>x</b></p>y",
        "<h2><p>x</h2></p>y",
        "<li><li>x</li></li>y",
        "<dl><dd>x<dd>y</dd></dd>z</dl>w",
        "<dl><dt>x<dd>y</dt></dd>z</dl>w",
        "<select><option>x<option>y</option></option>z</select>w",
        "<a><table><tr><td>x</a></td></tr></table>y",
        "<table><tr><td><span><td>x</span></td></tr></table>y",
        "<pre><ul>x</pre></ul>y",
        "<form><form>x</form></form>y",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        const QByteArray html = QByteArray("<div>") + shape + "</div>end";
        EXPECT_EQ(ParserReads(WithinNestingDepth(html, 128)).trace, ParserReads(html).trace);
    }
}

// Every element that the parser knows, open at the top of its stack, meets
// every start tag: where the parser closes it, the pre-pass does too, and
// nowhere else.
TEST(NestingPrePassTest, EveryStartTagClosesWhatTheParserCloses)
{
    const char* const names[] = {
        "a",      "abbr",     "acronym",  "address",  "applet", "b",        "bdo",      "big",      "blockquote",
        "button", "caption",  "center",   "cite",     "code",   "col",      "colgroup", "dd",       "del",
        "dfn",    "dir",      "div",      "dl",       "dt",     "em",       "embed",    "fieldset", "font",
        "form",   "frameset", "h1",       "h2",       "h3",     "h4",       "h5",       "h6",       "hr",
        "i",      "iframe",   "ins",      "kbd",      "label",  "legend",   "li",       "listing",  "map",
        "menu",   "nobr",     "noframes", "noscript", "object", "ol",       "optgroup", "option",   "p",
        "pre",    "q",        "s",        "samp",     "select", "small",    "span",     "strike",   "strong",
        "sub",    "sup",      "table",    "tbody",    "td",     "textarea", "tfoot",    "th",       "thead",
        "title",  "tr",       "tt",       "u",        "ul",     "var",      "xmp",      "section",  "mark",
    };
    for (const char* open : names) {
        for (const char* start : names) {
            const QByteArray html =
                QByteArray("<div><") + open + "><" + start + ">x</" + open + "></" + start + ">y</div>z";
            SCOPED_TRACE(html.toStdString());
            EXPECT_EQ(ParserReads(WithinNestingDepth(html, 128)).trace, ParserReads(html).trace);
        }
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
