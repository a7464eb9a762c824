// Cutting a document into pieces that a text widget can lay out one by one.

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/textdocument.h"
#include "tests/support/qstringprinter.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLength>
#include <QTextList>
#include <QTextListFormat>
#include <QTextTable>
#include <QTextTableFormat>

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A table of `rows` rows of `columns` cells, "r<row>c<column>", with fixed
// widths.
QString Table(int rows, int columns)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
    for (int row = 0; row < rows; ++row) {
        html += QStringLiteral("<tr>");
        for (int column = 0; column < columns; ++column) {
            html += QStringLiteral("<td width=\"%1\">r%2c%3</td>").arg(40 + 10 * column).arg(row).arg(column);
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString Paragraphs(int count, const QString& prefix)
{
    QString html;
    for (int index = 0; index < count; ++index) {
        html += QStringLiteral("<p>%1%2</p>").arg(prefix).arg(index);
    }
    return html;
}

std::unique_ptr<TextDocument> Parsed(const QString& html)
{
    auto document = std::make_unique<TextDocument>(nullptr);
    document->setHtml(html);
    return document;
}

// The tables standing at the top level of a document.
std::vector<QTextTable*> TopTables(const QTextDocument& document)
{
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            tables.push_back(table);
        }
    }
    return tables;
}

// The document's text with every run of white space made one space: the
// pieces, read again one after the other, must show it all, in order.
QString Words(const QString& text)
{
    return text.simplified();
}

TEST(HtmlPiecesTest, CutsLongContentIntoPiecesWithinTheBoundAndKeepsAllOfItInOrder)
{
    struct Case
    {
        const char* name;
        QString html;
        int maximumBlocks;
        int pieces;
    };
    const Case cases[] = {
        {"a short body", Paragraphs(3, "p") + Table(2, 2), 500, 1},
        {"paragraphs", Paragraphs(25, "p"), 10, 3},
        {"a long table of two columns", Table(100, 2), 20, 10},
        {"a long table of three columns", Table(31, 3), 30, 4},
        {"text around a long table", Paragraphs(4, "a") + Table(40, 2) + Paragraphs(4, "z"), 20, 6},
        {"a table of one row wider than the bound", Table(1, 30), 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = Parsed(c.html);
        const QStringList pieces = HtmlPieces(*document, c.maximumBlocks);
        EXPECT_EQ(pieces.size(), c.pieces);
        QString joined;
        for (const QString& piece : pieces) {
            const auto again = Parsed(piece);
            if (c.pieces > 1) {
                // Each cell and paragraph is a block; the empty paragraph a
                // table piece ends with is not counted by the bound.
                EXPECT_LE(again->blockCount(), c.maximumBlocks + 2) << piece.toStdString();
            }
            joined += again->toPlainText() + QLatin1Char('\n');
        }
        EXPECT_EQ(Words(joined), Words(document->toPlainText()));
    }
}

TEST(HtmlPiecesTest, ADocumentWithinTheBoundIsOnePieceAsTheDocumentIsSaved)
{
    const auto document = Parsed(Paragraphs(3, "p") + Table(3, 2) + QStringLiteral("<ol><li>one</li></ol>"));
    EXPECT_EQ(HtmlPieces(*document, 500), QStringList{HtmlBodyContent(DocumentHtml(*document))});
}

TEST(HtmlPiecesTest, EveryPartOfALongTableKeepsItsFormatAndColumnWidths)
{
    const auto document = Parsed(Table(50, 3));
    const QTextTableFormat original = TopTables(*document).front()->format();
    const QStringList pieces = HtmlPieces(*document, 30);
    ASSERT_EQ(pieces.size(), 5);
    int rows = 0;
    for (const QString& piece : pieces) {
        const auto again = Parsed(piece);
        const std::vector<QTextTable*> tables = TopTables(*again);
        ASSERT_EQ(tables.size(), 1u) << piece.toStdString();
        const QTextTableFormat format = tables.front()->format();
        EXPECT_EQ(tables.front()->columns(), 3);
        EXPECT_EQ(tables.front()->rows(), 10);
        EXPECT_EQ(format.columnWidthConstraints(), original.columnWidthConstraints());
        EXPECT_EQ(format.border(), original.border());
        EXPECT_EQ(format.cellSpacing(), original.cellSpacing());
        EXPECT_EQ(format.cellPadding(), original.cellPadding());
        EXPECT_EQ(tables.front()->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("r%1c0").arg(rows));
        rows += tables.front()->rows();
    }
}

TEST(HtmlPiecesTest, NeverCutsACellThatSpansRowsNorAList)
{
    // Rows 8 to 11 hold a cell that spans four rows: a cut after row 9
    // moves below it.
    QString table = QStringLiteral("<table border=\"1\">");
    for (int row = 0; row < 20; ++row) {
        table += row == 8              ? QStringLiteral("<tr><td rowspan=\"4\">tall</td><td>r8</td></tr>")
                 : row > 8 && row < 12 ? QStringLiteral("<tr><td>r%1</td></tr>").arg(row)
                                       : QStringLiteral("<tr><td>a%1</td><td>r%1</td></tr>").arg(row);
    }
    table += QStringLiteral("</table>");
    QString list = QStringLiteral("<ol>");
    for (int item = 0; item < 12; ++item) {
        list += QStringLiteral("<li>item%1</li>").arg(item);
    }
    list += QStringLiteral("</ol>");
    const auto document = Parsed(table + list + Paragraphs(2, "after"));
    const QStringList pieces = HtmlPieces(*document, 10);
    ASSERT_GE(pieces.size(), 3);
    bool tallSeen = false;
    bool listSeen = false;
    for (const QString& piece : pieces) {
        const auto again = Parsed(piece);
        for (QTextTable* part : TopTables(*again)) {
            for (int row = 0; row < part->rows(); ++row) {
                const QTextTableCell cell = part->cellAt(row, 0);
                if (cell.row() == row && cell.firstCursorPosition().block().text() == QStringLiteral("tall")) {
                    EXPECT_FALSE(tallSeen) << "the spanning cell is in one part";
                    tallSeen = true;
                    EXPECT_EQ(cell.rowSpan(), 4);
                    EXPECT_GE(part->rows(), row + 4) << piece.toStdString();
                }
            }
        }
        if (piece.contains(QStringLiteral("item0"))) {
            listSeen = true;
            EXPECT_TRUE(piece.contains(QStringLiteral("item11"))) << "the whole list stands in one piece";
            int listItems = 0;
            for (QTextBlock block = again->begin(); block.isValid(); block = block.next()) {
                listItems += block.textList() ? 1 : 0;
            }
            EXPECT_EQ(listItems, 12);
        }
    }
    EXPECT_TRUE(tallSeen);
    EXPECT_TRUE(listSeen);
}

// A list without markers, whose items write their numbers themselves, is
// read back without markers from every piece, whole or cut, from a saved
// document and from a copy, in a table or nested; the lists around it keep
// theirs.
TEST(HtmlPiecesTest, ListsWithoutMarkersStayWithoutMarkers)
{
    using Style = QTextListFormat::Style;
    const QString html = QStringLiteral(
        "<p>before</p><ul><li>bullet</li></ul>"
        "<ol style=\"list-style-type:none;\"><li>501. a</li><li>502. b<ol type=\"a\" style=\"list-style-type:none\">"
        "<li>c. inner</li></ol></li></ol><p>between</p>"
        "<table><tr><td><ol style=\"list-style-type:none\"><li>7. cell</li></ol><ul><li>cellbullet</li></ul></td>"
        "</tr></table><ol><li>numbered</li></ol>");
    const std::pair<const char*, Style> expected[] = {
        {"bullet", Style::ListDisc},
        {"501. a", Style::ListStyleUndefined},
        {"502. b", Style::ListStyleUndefined},
        {"c. inner", Style::ListStyleUndefined},
        {"7. cell", Style::ListStyleUndefined},
        {"cellbullet", Style::ListDisc},
        {"numbered", Style::ListDecimal},
    };
    const auto document = Parsed(html + Paragraphs(4, "after"));
    const std::pair<const char*, QStringList> writings[] = {
        {"whole", HtmlPieces(*document, 100)},
        {"cut", HtmlPieces(*document, 2)},
        {"saved", {DocumentHtml(*document)}},
        {"copied", {FragmentHtml(QTextDocumentFragment(document.get()))}},
    };
    for (const auto& [writing, pieces] : writings) {
        SCOPED_TRACE(writing);
        std::map<QString, Style> shown;
        for (const QString& piece : pieces) {
            const auto again = Parsed(piece);
            for (QTextBlock block = again->begin(); block.isValid(); block = block.next()) {
                if (block.textList()) {
                    shown[block.text()] = block.textList()->format().style();
                }
            }
        }
        ASSERT_EQ(shown.size(), std::size(expected));
        for (const auto& [text, style] : expected) {
            EXPECT_EQ(shown[QString::fromLatin1(text)], style) << text;
        }
    }
}

// What the toolkit reads of a block that the writer might not write as it
// is: whether it wraps, its direction ("-" when it has none of its own)
// and alignment,
// and whether each run has a fixed-pitch font, and its sizes.
std::vector<QString> BlocksRead(const QTextDocument& document)
{
    std::vector<QString> read;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        QString text = block.text() + (format.nonBreakableLines() ? QStringLiteral(" | no wrap") : QString())
                       + (format.hasProperty(QTextFormat::LayoutDirection)
                              ? QStringLiteral(" | direction %1").arg(format.layoutDirection())
                              : QStringLiteral(" | -"))
                       + QStringLiteral(" | aligned %1")
                             .arg(static_cast<int>(format.alignment() & Qt::AlignHorizontal_Mask), 0, 16);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat chars = it.fragment().charFormat();
            const bool fixedPitch = chars.fontFamilies().toStringList().contains(QLatin1String("monospace"));
            text += QStringLiteral(" | %1: %2 %3 %4")
                        .arg(it.fragment().text(), QLatin1String(fixedPitch ? "fixed pitch" : "-"),
                             chars.property(QTextFormat::FontSizeAdjustment).toString(),
                             chars.property(QTextFormat::FontPixelSize).toString());
        }
        read.push_back(text);
    }
    return read;
}

// A saved or copied document reads back as it was: a block that does not
// wrap still does not and takes no fixed-pitch font; a block keeps its
// direction, left to right too, and one of none (of right-to-left words, or
// after a block of a direction whose words end in a run of their own) keeps
// none; an alignment to the left, absolute or not, and one to the right
// stay; the smallest and largest font sizes stay, and a pixel size in a
// heading.
TEST(HtmlPiecesTest, ASavedDocumentKeepsWrappingDirectionsAlignmentsAndFontSizes)
{
    const QString html = QStringLiteral(
        "<p>\u05E9\u05DC\u05D5\u05DD</p><p dir=\"ltr\">Left</p><p dir=\"rtl\" style=\"font-weight:bold\">Right</p>"
        "<p>None</p><h2 dir=\"rtl\">Heading</h2><ul><li>Item</li></ul>"
        "<p dir=\"rtl\" align=\"left\">Left, absolute</p><p dir=\"rtl\" style=\"text-align:right\">Right</p>"
        "<p style=\"white-space:pre\">No  wrap</p><pre>Fixed  pitch</pre><p>Wraps</p>"
        "<p><font size=\"7\">seven</font> <font size=\"1\">one</font> <font size=\"6\">six</font> "
        "<big style=\"font-size:30px\">big</big></p>"
        "<h1>Big <span style=\"font-size:20px\">pixels</span></h1>");
    const auto document = Parsed(html);
    const std::vector<QString> expected = BlocksRead(*document);
    const std::pair<const char*, QString> writings[] = {
        {"saved", DocumentHtml(*document)},
        {"copied", FragmentHtml(QTextDocumentFragment(document.get()))},
    };
    for (const auto& [writing, written] : writings) {
        SCOPED_TRACE(writing);
        EXPECT_EQ(BlocksRead(*Parsed(written)), expected) << written.toStdString();
    }
}

// Where a direction ends is found at the direction attributes' tags alone:
// words that spell an attribute, a directed item that holds a list, runs of
// directed blocks that end in a run of their own, and an empty paragraph
// after one read back as they were.
TEST(HtmlPiecesTest, ASavedDocumentEndsEachDirectionWhereItsBlockEnds)
{
    const QString pages[] = {
        QStringLiteral("<p dir=\"rtl\">dir='rtl' and dir=\"ltr\" <b>end</b></p><p>Next</p>"),
        QStringLiteral("<ol><li dir=\"rtl\">Item <b>end</b><ul><li>Inner</li></ul></li><li>Next</li></ol><p>After</p>"),
        QStringLiteral("<p dir=\"rtl\">One <b>a</b></p><p dir=\"rtl\">Two <i>b</i></p><p dir=\"ltr\">Three <b>c</b></p>"
                       "<h3>None</h3><li>Loose</li>"),
        QStringLiteral("<p dir=\"rtl\">Ends <b>here</b></p><p></p><p>Then none</p>"),
    };
    for (const QString& html : pages) {
        SCOPED_TRACE(html.toStdString());
        const auto document = Parsed(html);
        const std::vector<QString> expected = BlocksRead(*document);
        const QString saved = DocumentHtml(*document);
        EXPECT_EQ(BlocksRead(*Parsed(saved)), expected) << saved.toStdString();
    }
}

// A page in parts: text continues the last part, and a written part begins a
// part of its own, also inside a page appended to another.
TEST(HtmlPartsTest, APartBeginsOnlyWithAWrittenPartAndTheWholeIsEveryPartInOrder)
{
    HtmlParts second;
    second.append(QStringLiteral("<b>x</b>"));
    second.appendPart([] { return QStringLiteral("<table>2</table>"); });
    HtmlParts page;
    page.append(QStringLiteral("<p>head</p>"));
    page.appendPart([] { return QStringLiteral("<table>1</table>"); });
    page.append(QString());
    page.append(QStringLiteral("<hr>"));
    page.append(second);
    page.append(QStringLiteral("<p>note</p>"));

    ASSERT_EQ(page.count(), 3);
    EXPECT_EQ(page.part(0), QStringLiteral("<p>head</p>"));
    EXPECT_EQ(page.part(1), QStringLiteral("<table>1</table><hr><b>x</b>"));
    EXPECT_EQ(page.part(2), QStringLiteral("<table>2</table><p>note</p>"));
    EXPECT_EQ(page.joined(), page.part(0) + page.part(1) + page.part(2));
    EXPECT_EQ(second.count(), 2) << "appending a page leaves it as it was";
    EXPECT_EQ(second.joined(), QStringLiteral("<b>x</b><table>2</table>"));

    HtmlParts startsWithAPart;
    startsWithAPart.append(second);
    startsWithAPart.append(page);
    EXPECT_EQ(startsWithAPart.count(), 4);
    EXPECT_TRUE(HtmlParts().isEmpty());
    EXPECT_EQ(HtmlParts().joined(), QString());
}

// The marked page that the second click keeps reads back into the same parts,
// each beginning a block or a table as before, whichever kinds of part the
// page holds.
TEST(HtmlPartsTest, AMarkedPageReadsBackIntoTheSameParts)
{
    enum Kind
    {
        Table,
        Block
    };
    const std::vector<Kind> cases[] = {{},
                                       {Table},
                                       {Block},
                                       {Table, Block, Table},
                                       {Block, Block, Block, Block},
                                       {Table, Table, Table},
                                       {Block, Table, Table, Block}};
    for (const std::vector<Kind>& kinds : cases) {
        HtmlParts page;
        page.append(QStringLiteral("<p>first</p>"));
        for (std::size_t index = 0; index < kinds.size(); ++index) {
            if (kinds[index] == Block) {
                page.appendBlockPart(QStringLiteral("<p>block %1</p>").arg(index));
            } else {
                page.appendPart(QStringLiteral("<table><tr><td>%1</td></tr></table>").arg(index));
            }
        }
        const std::optional<HtmlParts> read = HtmlParts::FromMarked(page.marked());
        ASSERT_TRUE(read);
        const HtmlParts& again = *read;
        ASSERT_EQ(again.count(), page.count());
        for (int index = 0; index < page.count(); ++index) {
            // Told before the part is written.
            const qsizetype told = again.partSize(index);
            EXPECT_EQ(told, page.part(index).size());
            EXPECT_EQ(again.part(index), page.part(index));
            EXPECT_EQ(again.beginsBlock(index), page.beginsBlock(index));
        }
        EXPECT_EQ(again.joined(), page.joined());
        EXPECT_EQ(again.size(), page.joined().size());
    }
}

// A marked page is read again only up to MarkedPageBytes of UTF-8, measured
// before it is decoded: a page of letters that take two bytes each is past
// it at half as many characters.
TEST(HtmlPartsTest, AMarkedPageIsReadOnlyWithinItsBound)
{
    constexpr std::size_t Bound = HtmlParts::MarkedPageBytes;
    struct Case
    {
        std::string page;
        bool read;
    };
    const std::string part = "<p>x</p><!--part--><table><tr><td>y</td></tr></table>";
    const std::string twoBytes = "\xc3\xa9";
    const Case cases[] = {
        {part + std::string(Bound - part.size(), ' '), true},
        {part + std::string(Bound - part.size() + 1, ' '), false},
        {part + std::string(Bound - part.size() - 1, ' ') + twoBytes, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.page.size());
        const std::optional<HtmlParts> read = HtmlParts::FromMarked(each.page);
        EXPECT_EQ(read.has_value(), each.read);
        if (read) {
            EXPECT_EQ(read->count(), 2);
        }
    }
    EXPECT_FALSE(HtmlParts::FromMarked(QString(static_cast<qsizetype>(Bound) + 1, QLatin1Char(' '))));
    EXPECT_TRUE(HtmlParts::FromMarked(QString(static_cast<qsizetype>(Bound), QLatin1Char(' '))));
}

// A page is handed on marked only when it can be read again: one whose parts
// are past the bound, or whose UTF-8 is, is not written out.
TEST(HtmlPartsTest, APageIsMarkedOnlyWithinTheBoundOfItsReading)
{
    constexpr qsizetype Bound = HtmlParts::MarkedPageBytes;
    struct Case
    {
        QString last;
        bool marked;
    };
    const Case cases[] = {
        {QString(Bound / 2, QLatin1Char(' ')), true},
        {QString(Bound, QLatin1Char(' ')), false},
        {QString(Bound / 2, QChar(0xe9)), false},
    };
    for (const Case& each : cases) {
        HtmlParts page;
        page.append(QStringLiteral("<p>x</p>"));
        page.appendPart(each.last);
        const std::optional<std::string> marked = page.markedWithinBound();
        EXPECT_EQ(marked.has_value(), each.marked) << each.last.size();
        if (marked) {
            EXPECT_EQ(*marked, page.marked().toStdString());
            EXPECT_TRUE(HtmlParts::FromMarked(*marked));
        }
    }
}

// Writing a body's frames is what costs: nothing is written before it is
// asked for, and a part that two pages share is written once.
TEST(HtmlPartsTest, WritesEachPartOnceAndOnlyWhenItIsFirstAskedFor)
{
    std::vector<int> writes(3, 0);
    HtmlParts chain;
    for (int index = 0; index < 3; ++index) {
        chain.appendPart([&writes, index] {
            ++writes[static_cast<std::size_t>(index)];
            return QStringLiteral("<table>%1</table>").arg(index);
        });
    }
    HtmlParts whole;
    whole.append(QStringLiteral("<p>own</p>"));
    whole.append(chain);
    EXPECT_EQ(writes, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(whole.part(2), QStringLiteral("<table>1</table>"));
    EXPECT_EQ(writes, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(chain.joined(), QStringLiteral("<table>0</table><table>1</table><table>2</table>"));
    EXPECT_EQ(whole.joined(), QStringLiteral("<p>own</p>") + chain.joined());
    EXPECT_EQ(writes, (std::vector<int>{1, 1, 1}));
}

// A part's size is told without writing it wherever what it holds is known:
// text, or a writer appended with its size. A window counts its frames from
// the sizes of a long body's parts before any is asked for.
TEST(HtmlPartsTest, APartsSizeIsToldWithoutWritingWhatIsKnown)
{
    enum Stretch
    {
        Text,
        Sized,
        Unsized,
        SizedBlock
    };
    struct Case
    {
        std::vector<Stretch> stretches;
        int writes;
    };
    const Case cases[] = {
        {{Text}, 0},        {{Sized}, 0},       {{SizedBlock}, 0},     {{Unsized}, 1},
        {{Sized, Text}, 0}, {{Text, Sized}, 0}, {{Sized, Unsized}, 1}, {{Unsized, Text, Text}, 1},
    };
    for (std::size_t number = 0; number < std::size(cases); ++number) {
        SCOPED_TRACE(testing::Message() << "case " << number);
        const Case& each = cases[number];
        int writes = 0;
        HtmlParts page;
        // Every stretch but text begins a part: the part of the last is measured.
        page.appendPart(QStringLiteral("<p>first</p>"));
        for (std::size_t index = 0; index < each.stretches.size(); ++index) {
            const QString html = QStringLiteral("<table>%1</table>").arg(index).repeated(static_cast<int>(index) + 1);
            const HtmlParts::Writer write = [&writes, html] {
                ++writes;
                return html;
            };
            switch (each.stretches[index]) {
            case Text:
                page.append(html);
                break;
            case Sized:
                page.appendPart(write, html.size());
                break;
            case Unsized:
                page.appendPart(write);
                break;
            case SizedBlock:
                page.appendBlockPart(write, html.size());
                break;
            }
        }
        const int last = page.count() - 1;
        const qsizetype told = page.partSize(last);
        EXPECT_EQ(writes, each.writes);
        const qsizetype written = page.part(last).size();
        EXPECT_EQ(told, written);
        EXPECT_EQ(page.partSize(0), page.part(0).size());
    }
}

}  // namespace
