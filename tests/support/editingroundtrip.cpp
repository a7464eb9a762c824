/*
 * Reads a rich-text document through Qt's own classes into plain lists, the words apart from the
 * format properties, and describes where two such readings differ. The bodies come from two
 * sources, the hand-written shapes below and the families of the body generator, and each is built
 * only when its case is made. OpenForEditing fills the document under test; FillAsExpected and
 * FillFormatsAsExpected fill the ones it is measured against. A case with a reason for being
 * bounded is measured against its bounded form, not its own body, and expected formats lose the
 * properties that saving as HTML is known to drop.
 */
#include "tests/support/editingroundtrip.h"

#include "fuzz/bodygenerator.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/pagesteps.h"

#include <QBrush>
#include <QDebug>
#include <QFont>
#include <QHash>
#include <QMetaEnum>
#include <QMetaType>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QTextTableCell>
#include <QVariant>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

namespace {

// The selection runs from the cell's first position to its last, so a cell of several blocks reads
// as one text, with U+2029 where a block ends.
QString CellText(const QTextTableCell& cell)
{
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// Each table becomes one list whose first entry is its size, so a 2 by 2 table without spans gives
// five texts and its cells count from 1. A change of size thus shows at entry 0, before any cell.
// A table comes before those nested in its cells.
void ReadTables(const QTextFrame& frame, std::vector<std::vector<QString>>& tables)
{
    for (const QTextFrame* child : frame.childFrames()) {
        if (const auto* table = qobject_cast<const QTextTable*>(child)) {
            std::vector<QString> read{QStringLiteral("%1 rows, %2 columns").arg(table->rows()).arg(table->columns())};
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    // For a position that a span covers, cellAt returns the spanning cell: one
                    // over columns 0 and 1 is returned for both, with column() 0 each time, so
                    // only the first passes the check.
                    const QTextTableCell cell = table->cellAt(row, column);
                    // A cell that spans is read where it begins.
                    if (cell.row() == row && cell.column() == column) {
                        read.push_back(CellText(cell));
                    }
                }
            }
            tables.push_back(read);
        }
        // Entered for plain frames too, as a table may stand inside one.
        ReadTables(*child, tables);
    }
}

// The first difference of two lists of texts, described under `what`.
void Compare(const char* what,
             const std::vector<QString>& expected,
             const std::vector<QString>& read,
             std::vector<std::string>& differences)
{
    // The four-iterator form stops at the end of the shorter list, so a missing or surplus text is
    // a difference as well. Expected a, b, c against a, b gives: block 2 of 3 reads (none) of 2
    // where "c".
    const auto differ = std::mismatch(expected.begin(), expected.end(), read.begin(), read.end());
    if (differ.first == expected.end() && differ.second == read.end()) {
        return;
    }
    // The iterator must belong to the list passed with it, since it is compared with that list's
    // end.
    const auto shown = [](const std::vector<QString>& texts, std::vector<QString>::const_iterator at) {
        return at == texts.end() ? std::string("(none)") : "\"" + at->left(80).toStdString() + "\"";
    };
    differences.push_back(std::string(what) + " " + std::to_string(differ.first - expected.begin()) + " of "
                          + std::to_string(expected.size()) + " reads " + shown(read, differ.second) + " of "
                          + std::to_string(read.size()) + " where " + shown(expected, differ.first));
}

// Whether `value` is what the toolkit takes for property `property` when a
// format does not hold it: false, zero, nothing, no brush; the direction of
// the text, the normal weight,
// the family and size of `font`, the document's default font (the toolkit's
// writer writes them out on the body).
bool IsAbsentValue(int property, const QVariant& value, const QFont& font)
{
    // These four are settled by property before the test by type, because zero is not their absent
    // value. Qt::LeftToRight is 0, so the rule for numbers would drop a direction that was really
    // set, and it would keep Qt::LayoutDirectionAuto (2) and QFont::Normal (400) as if they said
    // something.
    switch (property) {
    case QTextFormat::LayoutDirection:
        return value.toInt() == Qt::LayoutDirectionAuto;
    case QTextFormat::FontWeight:
        return value.toInt() == QFont::Normal;
    case QTextFormat::FontFamilies:
        // Only a list of just the default family counts as absent; a second family after it makes
        // the property count.
        return value.toStringList() == QStringList(font.family());
    case QTextFormat::FontPointSize:
        return value.toDouble() == font.pointSizeF();
    default:
        break;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble() == 0;
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QStringList:
        return value.toStringList().isEmpty();
    case QMetaType::QBrush:
        return value.value<QBrush>().style() == Qt::NoBrush;
    default:
        // An enumeration has a type id of its own and so misses the Int case above. Values of any
        // other type, such as a QTextLength, count as present whatever they hold.
        return (value.metaType().flags() & QMetaType::IsEnumeration) && value.toLongLong() == 0;
    }
}

// Properties are compared as these texts, not as variants, so the type a number was stored in does
// not matter: an Int 12 and a Double 12.0 both read 12. Numbers that agree to six significant
// digits are equal.
QString ValueText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 6);
    case QMetaType::QString:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QMetaType::QStringList:
        // The separator closes one quotation and opens the next, so a family whose name holds a
        // comma is not taken for two.
        return QLatin1Char('"') + value.toStringList().join(QLatin1String("\", \"")) + QLatin1Char('"');
    default:
        break;
    }
    // An enumeration reads as its number, however it was set.
    if (value.metaType().flags() & QMetaType::IsEnumeration) {
        return QString::number(value.toLongLong());
    }
    // For the remaining types, brushes and lengths among them, Qt's debug output serves as the
    // text. The QDebug is a temporary that ends with the statement, so the text is complete when
    // it is returned.
    QString text;
    QDebug(&text).nospace().noquote() << value;
    return text;
}

// Every property of `format` but its object's index (a number of its
// document's own), and those holding what the toolkit takes for them when
// absent.
FormatProperties PropertiesOf(const QTextFormat& format, const QFont& font)
{
    FormatProperties properties;
    const QMap<int, QVariant> all = format.properties();
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        // A copy, as the alignment may be masked below; the format itself is not touched.
        QVariant value = it.value();
        // A block's vertical alignment shows nothing (a <center>'s, a
        // header cell's): its horizontal one is compared.
        if (it.key() == QTextFormat::BlockAlignment) {
            // Masked before the test for absence: a block that is only centred vertically (0x80)
            // becomes 0 and is then left out, while one centred both ways (0x84) becomes 4 and is
            // compared as centred horizontally.
            value = QVariant(value.toInt() & static_cast<int>(Qt::AlignHorizontal_Mask | Qt::AlignAbsolute));
        }
        if (it.key() != QTextFormat::ObjectIndex && !IsAbsentValue(it.key(), value, font)) {
            properties.emplace(it.key(), ValueText(value));
        }
    }
    return properties;
}

// Appends to one flat list: a frame, then its cells row by row if it is a table, then what is
// nested in it. The frame passed in is not added itself, so the caller adds the root. A document
// with one table of two cells gives root 0, table 1, cells 2 and 3.
void ReadFrameFormats(const QTextFrame& frame, const QFont& font, std::vector<FormatProperties>& frames)
{
    for (const QTextFrame* child : frame.childFrames()) {
        frames.push_back(PropertiesOf(child->frameFormat(), font));
        if (const auto* table = qobject_cast<const QTextTable*>(child)) {
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    // As in ReadTables, a spanning cell is taken once, where it begins.
                    if (cell.row() == row && cell.column() == column) {
                        frames.push_back(PropertiesOf(cell.format(), font));
                    }
                }
            }
        }
        ReadFrameFormats(*child, font, frames);
    }
}

// Where a format stands.
enum class FormatPlace
{
    // The block's own format: alignment, margins, direction and the like.
    Block,
    // A block's own character format (what an empty block and a list's
    // marker take), beside its runs'.
    BlockChars,
    // The character format of a stretch of words within a block.
    Run,
    // A list's, a frame's, a table's or a cell's.
    Object,
};

// A property that a body saved through the toolkit's HTML does not keep,
// where it does not (-1: every property there), and why. Any other loss
// fails the round trip.
struct UncarriedFormat
{
    FormatPlace place;
    int property;
    const char* because;
};

// Each entry lets a loss pass at its own place and nowhere else: FontWeight is dropped from a
// list, a table or a cell, but a run that loses its bold still fails. A property lost at two
// places needs two entries.
const UncarriedFormat UncarriedFormats[] = {
    {FormatPlace::Block, QTextFormat::BlockQuoteLevel, "the writer writes a quotation's margins, not its level"},
    {FormatPlace::Block, QTextFormat::BackgroundBrush,
     "the writer writes a cell's background on the cell, not again on its blocks"},
    {FormatPlace::BlockChars, -1, "the writer writes a block's runs, not the block's own character format"},
    {FormatPlace::Object, QTextFormat::FontWeight, "the writer writes a header cell's bold on its runs, not the cell"},
    {FormatPlace::Run, QTextFormat::IsAnchor, "the writer writes no anchor that has neither a target nor a name"},
    {FormatPlace::Run, QTextFormat::FontLetterSpacing, "the writer writes no letter spacing of 1%"},
    {FormatPlace::Run, QTextFormat::FontLetterSpacingType, "as the letter spacing"},
    {FormatPlace::Object, QTextFormat::FontPixelSize, "the writer writes a cell's font size on its runs, not the cell"},
    {FormatPlace::Run, QTextFormat::AnchorName, "the writer writes an anchor's name on its first character"},
    {FormatPlace::Run, QTextFormat::ImageName,
     "words typed before a picture take its format, which the writer writes as words"},
    {FormatPlace::Run, QTextFormat::ImageWidth, "as the picture's name"},
    {FormatPlace::Run, QTextFormat::ImageHeight, "as the picture's name"},
};

// Works on its own copy of the properties, so the reading it came from stays whole. All entries
// are gone through, as several may name the same place.
FormatProperties Carried(FormatProperties properties, FormatPlace place)
{
    for (const UncarriedFormat& uncarried : UncarriedFormats) {
        if (uncarried.place != place) {
            continue;
        }
        // An entry for the whole place leaves nothing to compare, so the other entries no longer
        // matter.
        if (uncarried.property < 0) {
            return {};
        }
        properties.erase(uncarried.property);
    }
    return properties;
}

std::string PropertyName(int property)
{
    // valueToKey returns null for a number that is no enumerator of QTextFormat::Property; the
    // number itself is then told in hexadecimal.
    const char* name = QMetaEnum::fromType<QTextFormat::Property>().valueToKey(property);
    return name ? std::string(name) : "property 0x" + QString::number(property, 16).toStdString();
}

// The first properties in which `read` differs from `expected`, described
// under `what`.
void CompareProperties(const std::string& what,
                       const FormatProperties& expected,
                       const FormatProperties& read,
                       std::vector<std::string>& differences)
{
    const auto shown = [](const FormatProperties& properties, int property) {
        const auto found = properties.find(property);
        return found == properties.end() ? std::string("(none)") : found->second.left(80).toStdString();
    };
    // The map's keys are the union of both sides, so a property that only one side holds is
    // visited too, and its message says "(none)" for the other. An italic that was lost reads:
    // FontItalic reads (none) where true. The order is that of the property numbers, whichever
    // side a property came from.
    std::map<int, bool> properties;
    for (const auto& [property, value] : expected) {
        properties[property] = true;
    }
    for (const auto& [property, value] : read) {
        properties[property] = true;
    }
    for (const auto& [property, any] : properties) {
        const std::string was = shown(expected, property);
        const std::string is = shown(read, property);
        if (was != is) {
            differences.push_back(what + ": " + PropertyName(property) + " reads " + is + " where " + was);
        }
    }
}

// Formats are paired by position. When one is missing in the middle, those after it are compared
// with their neighbours, which is why the difference in number is told first.
void CompareFormatLists(const char* what,
                        const std::vector<FormatProperties>& expected,
                        const std::vector<FormatProperties>& read,
                        std::vector<std::string>& differences)
{
    if (expected.size() != read.size()) {
        differences.push_back(std::to_string(read.size()) + " " + what + " formats where "
                              + std::to_string(expected.size()));
    }
    // Up to the shorter list only; the surplus is covered by the message on the number.
    for (std::size_t index = 0; index < std::min(expected.size(), read.size()); ++index) {
        CompareProperties(std::string(what) + " " + std::to_string(index), expected[index], read[index], differences);
    }
}

// `unit` `times` over, each "%1" in it the unit's number.
QString RepeatedUnits(const QString& unit, int times)
{
    QString text;
    for (int n = 0; n < times; ++n) {
        // arg fills every "%1" of the unit with the same number, counted from 0. A unit without
        // one is added as it is, since arg would warn of a missing place marker.
        text += unit.contains(QLatin1String("%1")) ? unit.arg(n) : unit;
    }
    return text;
}

// The words count from 0 while the list's own numbers start at 1: the third item reads "Item 2".
QString ListItems(int count)
{
    return RepeatedUnits(QStringLiteral("<li>Item %1</li>"), count);
}

// These are 490 blocks, numbered 0 to 489 in their words, so a list placed after them begins with
// the 491st block.
QString ManyParagraphs()
{
    return RepeatedUnits(QStringLiteral("<p>Paragraph %1 of words.</p>"), 490);
}

QString FiveCellRow()
{
    QString row;
    for (int column = 0; column < 5; ++column) {
        // The "%1" stays in the row for RepeatedUnits to fill with the row's number. The column is
        // joined on instead of passed to arg, which would take that marker. The cell in row 3,
        // column 2 ends up as "r3c2".
        row += QStringLiteral("<td>r%1c") + QString::number(column) + QStringLiteral("</td>");
    }
    return row;
}

// A body of a shape that the Reading form cuts, read by the toolkit at once
// within a second; made when its case runs.
struct CutShape
{
    // Also the name of the test case; TestNameOf makes it fit for GoogleTest.
    const char* name;
    // A plain function pointer, so the lambdas of the table may capture nothing.
    QString (*body)();
    // Whether the body itself is the measure of the formats. When false, the formats are measured
    // against the body's Editing form; the words are not affected by this.
    bool ordinary;
    // Why a bound changes this body, or empty when none does. A text here makes the Editing form
    // the measure of words and formats alike.
    const char* boundedBecause;
};

// A shape's position in this table is the number by which its case finds it again in make().
const CutShape CutShapes[] = {
    {"a 30-item numbered list starting at block 491",
     [] { return ManyParagraphs() + QStringLiteral("<ol>") + ListItems(30) + QStringLiteral("</ol><p>After</p>"); },
     true, ""},
    {"a list of 600 items", [] { return QStringLiteral("<ol>") + ListItems(600) + QStringLiteral("</ol>"); }, true, ""},
    {"a list of 1,200 items after paragraphs",
     [] {
         // Letters in place of numbers, and enough of them for labels to grow from one letter to
         // three: item 27 is "aa" and item 703 "aaa". A list that began anew at a cut would show
         // in the labels.
         return ManyParagraphs() + QStringLiteral("<ol type=\"a\">") + ListItems(1200)
                + QStringLiteral("</ol><p>After</p>");
     },
     true, ""},
    {"nested numbered lists across a step's end",
     [] {
         // One outer list of 40 items and 40 inner ones of three, 160 items in 41 lists. The outer
         // numbering has to go on after each inner list.
         return ManyParagraphs() + QStringLiteral("<ol>")
                + RepeatedUnits(
                    QStringLiteral("<li>Outer %1<ol><li>Inner a</li><li>Inner b</li><li>Inner c</li></ol></li>"), 40)
                + QStringLiteral("</ol><p>After</p>");
     },
     true, ""},
    {"a list starting at 5",
     [] { return QStringLiteral("<ol start=\"5\">") + ListItems(12) + QStringLiteral("</ol>"); }, true, ""},
    {"an item given its number",
     [] {
         return QStringLiteral("<ol>") + ListItems(3) + QStringLiteral("<li value=\"40\">Valued</li>") + ListItems(3)
                + QStringLiteral("</ol>");
     },
     true, ""},
    {"a list of 600 bullets", [] { return QStringLiteral("<ul>") + ListItems(600) + QStringLiteral("</ul>"); }, true,
     ""},
    {"a 301-row table",
     [] {
         // 301 rows of five cells, 1,505 in all. Each cell names its row and column, so a row lost
         // or repeated at a cut is seen in the first cell that differs.
         return QStringLiteral("<table border=\"1\">")
                + RepeatedUnits(QStringLiteral("<tr>") + FiveCellRow() + QStringLiteral("</tr>"), 301)
                + QStringLiteral("</table><p>After</p>");
     },
     true, ""},
    {"a table whose row holds 70,000 characters",
     [] {
         // The unit has five characters and no "%1", so 14,000 of them make the 70,000. The row
         // after it shows whether the table goes on past the long cell.
         return QStringLiteral("<table><tr><td>a</td><td>") + RepeatedUnits(QStringLiteral("word "), 14000)
                + QStringLiteral("</td></tr><tr><td>last row</td><td>x</td></tr></table>");
     },
     true, ""},
    {"a fragment of loose words before its blocks",
     [] {
         // Words stand outside any block before the first one and again between the division and
         // the paragraph, so a reader has to make blocks of its own for them.
         return QStringLiteral("Hello Bob,<br><br>Loose <b>words</b> <address>at an address</address>"
                               "<div>Division</div>after<p>Paragraph</p>");
     },
     true, ""},
    {"a 2,000-character token",
     [] { return QStringLiteral("<p>Token: ") + QString(2000, QLatin1Char('k')) + QStringLiteral(" end</p>"); }, true,
     ""},
    {"a long paragraph",
     [] { return QStringLiteral("<p>") + RepeatedUnits(QStringLiteral("word%1 "), 6000) + QStringLiteral("</p>"); },
     true, ""},
    {"a block of 300 line breaks",
     [] { return QStringLiteral("<p>") + RepeatedUnits(QStringLiteral("line %1<br>"), 300) + QStringLiteral("</p>"); },
     true, ""},
    {"a block of 100 pictures",
     [] {
         // The pictures are named p0 to p99, so one that is lost or out of place is told by its
         // name.
         return QStringLiteral("<p>")
                + RepeatedUnits(QStringLiteral("<img src=\"pictures:p%1.png\" width=\"8\" height=\"8\">"), 100)
                + QStringLiteral("</p>");
     },
     true, ""},
    {"a character with 20 marks",
     [] { return QStringLiteral("<p>Marked a") + QString(20, QChar(0x0301)) + QStringLiteral(" end</p>"); }, true, ""},
    {"pictures and font sizes past the page's height",
     [] {
         // The pictures alone add up to 900 times 4,096, or 3,686,400 pixels of height.
         return RepeatedUnits(QStringLiteral("<p><img src=\"x%1\" width=\"4096\" height=\"4096\"></p>"), 900)
                + QStringLiteral("<font size=\"7\">") + RepeatedUnits(QStringLiteral("<p>Big %1</p>"), 100)
                + QStringLiteral("</font>");
     },
     true, ""},
    {"paragraphs in markup that reopens unchanged",
     [] {
         // 1,400 blocks lie within one division, one font and one span. Wherever the body is cut,
         // all three have to be open again around what follows.
         return QStringLiteral("<div style=\"font-family:serif; margin-left:20px\"><font color=\"#800000\"><span "
                               "style=\"font-weight:700\">")
                + RepeatedUnits(QStringLiteral("<p>Paragraph %1</p><div>Division %1</div>"), 700)
                + QStringLiteral("</span></font></div>");
     },
     true, ""},
    {"paragraphs in markup that would not reopen unchanged",
     [] {
         // The counterpart to the case before: a top margin belongs above the division's first
         // paragraph, and a division opened again at a cut would set it a second time in the
         // middle of the text.
         return QStringLiteral("<blockquote><div style=\"margin-top:20px\">")
                + RepeatedUnits(QStringLiteral("<p>Paragraph %1</p>"), 1200) + QStringLiteral("</div></blockquote>");
     },
     true, ""},
    {"paragraphs in a division a style sheet gives margins",
     [] {
         // The same margin problem, but nothing on the division's own tag shows it: the margin
         // comes from the style sheet.
         return QStringLiteral("<style>div { margin-top: 30px }</style><div>")
                + RepeatedUnits(QStringLiteral("<p>Paragraph %1</p>"), 1200) + QStringLiteral("</div>");
     },
     true, ""},
    {"a body's attributes over many paragraphs",
     [] {
         // The size and the colours stand on the body element and have to reach all 1,200
         // paragraphs. The <html> start tag is taken out by FillFormatsAsExpected before the
         // formats are read.
         return QStringLiteral("<html><body style=\"font-size:14pt; color:#004000\" bgcolor=\"#ffffe0\">")
                + RepeatedUnits(QStringLiteral("<p>Paragraph %1</p>"), 1200) + QStringLiteral("</body></html>");
     },
     true, ""},
    {"preformatted texts of long lines",
     [] {
         return QStringLiteral("<pre>") + RepeatedUnits(QStringLiteral("long%1 "), 120) + QStringLiteral("\nshort\n")
                + RepeatedUnits(QStringLiteral("word%1 "), 90) + QStringLiteral("</pre><p>After</p><pre>")
                + RepeatedUnits(QStringLiteral("second%1 "), 80) + QStringLiteral("</pre>");
     },
     true, ""},
    {"preformatted texts with carriage returns",
     [] {
         // Holds a lone carriage return, one before a line feed and two before a line feed, in a
         // <pre> and partly in a styled paragraph; the last <pre> has a return inside its bold
         // words.
         return QStringLiteral("<pre>one\rtwo\r\nthree\nfour\r\r\nfive</pre><p>After</p>"
                               "<p style=\"white-space:pre\">six\rseven\r\neight</p>"
                               "<pre>a<b>b\rc</b>\r\n</pre><p>End</p>");
     },
     true, ""},
    {"paragraphs right to left",
     [] {
         return QStringLiteral("<p style=\"direction: rtl\">Styled right to left</p>"
                               "<p dir=\"rtl\">Marked right to left</p>"
                               "<div style=\"direction:rtl; text-align:left\">Division</div>"
                               "<p style=\"direction: ltr\">Styled left to right</p><p dir=\"ltr\">Marked</p>"
                               "<ul><li style=\"direction:rtl\">Item</li></ul>"
                               "<table><tr><td style=\"direction:rtl\">Cell</td></tr></table>"
                               "<h2 style=\"direction: rtl\">Heading</h2><p>Last</p>");
     },
     // Opened, a style's direction is the block's (the toolkit reads only
     // dir).
     false, ""},
    {"paragraphs of a direction of their own before paragraphs of none",
     [] {
         // A direction comes from the dir attribute or from the words themselves, Hebrew or Arabic
         // here. Each such paragraph is followed by one that states none, where a direction
         // carried over by mistake would show.
         return QStringLiteral("<p>\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD</p><p>Hello</p>"
                               "<p dir=\"rtl\" style=\"font-weight:bold\">Bold right to left</p><p>After it</p>"
                               "<h3 dir=\"ltr\">Heading</h3><p>\u0645\u0631\u062D\u0628\u0627</p>"
                               "<p dir=\"rtl\">Ends in <i>italics</i></p><p>Taking its direction</p>"
                               "<ul><li dir=\"rtl\" style=\"color:#800000\">Item</li><li>Next item</li></ul>"
                               "<table><tr><td><p dir=\"ltr\"><i>Cell</i></p><p>Second</p>"
                               "</td></tr></table><p dir=\"rtl\" style=\"white-space:pre\">No  wrap</p><p>Last</p>");
     },
     true, ""},
    {"font sizes of every kind",
     [] {
         // Sizes are given as 1 to 7, relative and in pixels, and again inside headings, whose own
         // size they have to be told from.
         return QStringLiteral(
             "<p><font size=\"1\">one</font> <font size=\"2\">two</font> <font size=\"3\">three</font> "
             "<font size=\"5\">five</font> <font size=\"7\">seven <b>bold</b></font> "
             "<font size=\"+4\">plus four</font> <a href=\"https://example.org/\"><font size=\"7\">"
             "link</font></a> <span style=\"font-size:20px\">pixels</span></p>"
             "<h1>Heading <span style=\"font-size:20px\">pixels</span> <font size=\"7\">seven</font> "
             "<font size=\"1\">one</font></h1><h4>Fourth <span style=\"font-size:30px\">px</span></h4>"
             "<h6>Sixth <font size=\"1\">one</font> <span style=\"font-size:8px\">px</span></h6>"
             "<table><tr><td><font size=\"7\">In a cell</font></td></tr></table>");
     },
     true, ""},
    {"blocks aligned every way",
     [] {
         // PropertiesOf keeps Qt::AlignAbsolute, the flag of a left or right that does not turn
         // with the text's direction. So style and attribute are both tried, in text of either
         // direction.
         return QStringLiteral("<p style=\"text-align:left\">Left</p><p align=\"left\">Absolute left</p>"
                               "<p style=\"text-align:right\">Right</p><p align=\"right\">Absolute right</p>"
                               "<p align=\"center\">Centred</p><center>Centre element</center>"
                               "<p align=\"justify\">Justified</p><p>None</p>"
                               "<p dir=\"rtl\" style=\"text-align:left\">Right to left, left</p>"
                               "<p dir=\"rtl\" align=\"left\">Right to left, absolute left</p>"
                               "<p dir=\"rtl\" style=\"text-align:right\">Right to left, right</p>"
                               "<p dir=\"ltr\" align=\"left\">Left to right, absolute left</p>"
                               "<p style=\"text-align:left; white-space:pre\">No  wrap, left</p>"
                               "<ul><li style=\"text-align:right\">Item right</li></ul>"
                               "<table><tr><th>Header</th><td align=\"left\">Cell left</td></tr></table>");
     },
     true, ""},
    {"blocks that do not wrap",
     [] {
         return QStringLiteral("<p style=\"white-space:nowrap\">No wrap <b>bold</b></p>"
                               "<div style=\"white-space:pre\">Division  kept\nTwo lines</div>"
                               "<pre>Preformatted  <span style=\"font-family:serif\">serif</span></pre>"
                               "<ul><li style=\"white-space:pre\">Item  kept</li><li>Wrapping</li></ul>"
                               "<table><tr><td style=\"white-space:nowrap\">Cell that does not wrap</td>"
                               "<td>Cell</td></tr></table><p align=\"center\" style=\"white-space:pre\">Centred</p>"
                               "<p>After</p>");
     },
     true, ""},
    {"header cells aligned vertically",
     [] {
         // The masking in PropertiesOf touches only a block's alignment. The vertical alignment
         // that belongs to a cell is part of the cell's format and is compared with the frames;
         // the cell "both" has one of each kind.
         return QStringLiteral("<table border=\"1\"><tr><th valign=\"top\">top</th><th valign=\"middle\">middle</th>"
                               "<th valign=\"bottom\">bottom</th><th valign=\"baseline\">baseline</th>"
                               "<th style=\"vertical-align: bottom\">styled</th><th>plain</th></tr>"
                               "<tr><td valign=\"top\">top</td><td style=\"vertical-align:middle\">middle</td>"
                               "<td valign=\"bottom\">bottom</td><td>plain</td><th valign=\"top\" "
                               "align=\"right\">both</th><td>x</td></tr></table><p>After</p>");
     },
     true, ""},
    {"more than 64 columns",
     [] {
         // Cells c0 to c63 fill the 64 columns, so c64 to c69 are the ones that go into the last
         // cell.
         return QStringLiteral("<table><tr>") + RepeatedUnits(QStringLiteral("<td>c%1</td>"), 70)
                + QStringLiteral("</tr></table>");
     },
     false, "a row holds at most 64 columns: the cells past them go into its last cell"},
    {"tables nested past their depth",
     [] {
         // All six tables are opened before any is closed: t0 to t3 stay tables, t4 and t5 stay as
         // words.
         return RepeatedUnits(QStringLiteral("<table><tr><td>t%1 "), 6)
                + RepeatedUnits(QStringLiteral("</td></tr></table>"), 6);
     },
     false, "tables nest at most 4 deep: a deeper one stays as its words"},
};

// The size of each generated body.
constexpr int GeneratedBodyBytes = 8 * 1024;

// The families of the generator whose bodies hold what a safety bound
// changes, or what the intake's parser reads otherwise than the toolkit's,
// and why.
struct BoundedFamily
{
    // The names of the families, as a pattern.
    const char* families;
    // Must not be empty, since make() copies it to the trip and a text there is what marks the
    // trip as bounded.
    const char* because;
};

// A pattern that ends in "$" matches a family's whole name, the others only its beginning. A
// family that no pattern matches counts as unbounded, so its words are measured against its own
// body.
constexpr BoundedFamily BoundedFamilies[] = {
    {"^nested <(blockquote|center|dd|div|dl|dt|h[1-6]|pre)>$",
     "blocks nest at most 8 deep: deeper ones stay as their words, parted by line breaks"},
    {"^deep, then <",
     "the parser reads at most 128 levels: deeper start tags are taken out, leaving a space where they parted "
     "words, and blocks nest at most 8 deep"},
    {"^nested lists$", "lists nest at most 6 deep: deeper ones stay as their words, parted by line breaks"},
    {"^nested tables$", "tables nest at most 4 deep: deeper ones stay as their words"},
    {"^wide row$", "a row holds at most 64 columns: the cells past them go into its last cell"},
    {"^every element nested and repeated$", "tables, lists and blocks nest deeper than they may"},
    {"^(<!-- x --!>|<!\\[CDATA\\[ x \\]\\]>|<\\? x >|<!x y>|<b x=\\\\f\"1></b>) ",
     "the intake's parser (libxml2) reads this construct otherwise than the toolkit's reader: a comment that "
     "'--!>' ends, CDATA and '<!x' as text, '<? x >' as text after '<?', an attribute parted by a form feed"},
    {"^--!> comments ", "the intake's parser (libxml2) ends a comment at '--!>', the toolkit's reader does not"},
    {"^end tags of an element open below a table$",
     "end tags in a cell of an element opened outside its table: libxml2 closes nothing at them, the toolkit's "
     "reader ends the cell's words there and reads the rest after the table"},
};

}  // namespace

// One walk over all blocks in document order gathers blocks, list items, links and pictures; the
// tables are read afterwards from the frames. The words of a cell are therefore found both among
// the blocks and in their table.
ToolkitReading ReadByToolkit(const QTextDocument& document)
{
    ToolkitReading reading;
    QHash<const QTextList*, std::size_t> lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        reading.blocks.push_back(block.text());
        if (const QTextList* list = block.textList()) {
            const auto known = lists.constFind(list);
            // Lists are numbered as they are first met, and an index equal to the size means a new
            // one. An outer list is 0 and the list inside its first item 1; the next outer item is
            // found in the hash and goes to 0 again.
            const std::size_t index = known == lists.constEnd() ? reading.lists.size() : *known;
            if (index == reading.lists.size()) {
                lists.insert(list, index);
                reading.lists.emplace_back();
            }
            // The label is kept with the words, as in "3.|Item 2", so a list that was split and
            // numbered anew differs even where its words agree.
            reading.lists[index].push_back(list->itemText(block) + QLatin1Char('|') + block.text());
        }
        // Begins empty for each block, so a link that runs over two blocks is read twice. Plain
        // words in between also end a link, as they set this back to empty.
        QString lastLink;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                // Equal pictures side by side share one fragment, with one U+FFFC for each, so the
                // characters are counted. Words that merely carry a picture's format add none.
                for (int n = 0; n < fragment.text().count(QChar::ObjectReplacementCharacter); ++n) {
                    reading.pictures.push_back(format.toImageFormat().name());
                }
            }
            // A link whose words change format is read as one.
            const QString link = format.isAnchor() ? format.anchorHref() : QString();
            if (!link.isEmpty() && link != lastLink) {
                reading.links.push_back(link);
            }
            lastLink = link;
        }
    }
    ReadTables(*document.rootFrame(), reading.tables);
    return reading;
}

ToolkitReading ReadByToolkit(const QString& html)
{
    // The document may end with this call: the reading holds texts of its own and no pointers into
    // it.
    TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
    document.setHtml(html);
    return ReadByToolkit(document);
}

// Compare adds at most one line for each list of texts it is given. The blocks come first, so
// their difference is kept when the result is cut to five.
std::vector<std::string> ReadingDifferences(const ToolkitReading& expected, const ToolkitReading& read)
{
    std::vector<std::string> differences;
    Compare("block", expected.blocks, read.blocks, differences);
    const std::size_t lists = std::max(expected.lists.size(), read.lists.size());
    // Runs to the longer side, with an empty list in place of a missing one. A lost third list of
    // three items reads: item of list 2: 0 of 3 reads (none) of 0 where "1.|Item 0".
    for (std::size_t list = 0; list < lists; ++list) {
        const std::string what = "item of list " + std::to_string(list) + ":";
        Compare(what.c_str(), list < expected.lists.size() ? expected.lists[list] : std::vector<QString>(),
                list < read.lists.size() ? read.lists[list] : std::vector<QString>(), differences);
    }
    const std::size_t tables = std::max(expected.tables.size(), read.tables.size());
    for (std::size_t table = 0; table < tables; ++table) {
        const std::string what = "cell of table " + std::to_string(table) + ":";
        Compare(what.c_str(), table < expected.tables.size() ? expected.tables[table] : std::vector<QString>(),
                table < read.tables.size() ? read.tables[table] : std::vector<QString>(), differences);
    }
    Compare("link", expected.links, read.links, differences);
    Compare("picture", expected.pictures, read.pictures, differences);
    // A fault repeats on every list or table after it.
    differences.resize(std::min<std::size_t>(differences.size(), 5));
    return differences;
}

// The document's default font goes into every call of PropertiesOf, so a run that only restates
// that font's family or size reads like one that does not name them.
FormatReading ReadFormatsByToolkit(const QTextDocument& document)
{
    FormatReading reading;
    const QFont font = document.defaultFont();
    QHash<const QTextList*, bool> lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        BlockFormats formats{
            block.text(), PropertiesOf(block.blockFormat(), font), PropertiesOf(block.charFormat(), font), {}};
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            FormatProperties chars = PropertiesOf(fragment.charFormat(), font);
            // Runs whose formats differ only in what reads alike are one.
            if (!formats.runs.empty() && formats.runs.back().second == chars) {
                formats.runs.back().first += fragment.text();
            } else {
                formats.runs.emplace_back(fragment.text(), std::move(chars));
            }
        }
        reading.blocks.push_back(std::move(formats));
        const QTextList* list = block.textList();
        // A list's format is taken once, at its first block. That is the order ReadByToolkit uses
        // too, so list 1 is the same list in both readings.
        if (list && !lists.contains(list)) {
            lists.insert(list, true);
            reading.lists.push_back(PropertiesOf(list->format(), font));
        }
    }
    // ReadFrameFormats adds only what lies inside the frame it is given, so the root's own format
    // is put in first, as frame 0.
    reading.frames.push_back(PropertiesOf(document.rootFrame()->frameFormat(), font));
    ReadFrameFormats(*document.rootFrame(), font, reading.frames);
    return reading;
}

FormatReading ReadFormatsByToolkit(const QString& html)
{
    TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
    document.setHtml(html);
    return ReadFormatsByToolkit(document);
}

// Parses the body once for both readings, where the two functions for HTML would parse it once
// each.
ToolkitReadings ReadBothByToolkit(const QString& html)
{
    TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
    document.setHtml(html);
    return {ReadByToolkit(document), ReadFormatsByToolkit(document)};
}

// Gives a new reading without the properties listed in UncarriedFormats; the texts and the order
// of blocks, lists and frames stay as they were.
FormatReading CarriedFormats(const FormatReading& reading)
{
    FormatReading carried;
    for (const BlockFormats& block : reading.blocks) {
        BlockFormats kept{
            block.text, Carried(block.block, FormatPlace::Block), Carried(block.chars, FormatPlace::BlockChars), {}};
        for (const auto& [text, chars] : block.runs) {
            FormatProperties run = Carried(chars, FormatPlace::Run);
            // With a property gone, neighbours may have become equal and are joined again. A run
            // "a" with nothing but an anchor's name beside a plain "b" becomes one run "ab"; left
            // apart, it would differ in number from a document that never had the name.
            if (!kept.runs.empty() && kept.runs.back().second == run) {
                kept.runs.back().first += text;
            } else {
                kept.runs.emplace_back(text, std::move(run));
            }
        }
        carried.blocks.push_back(std::move(kept));
    }
    for (const FormatProperties& list : reading.lists) {
        // Lists, frames, tables and cells share the one place, Object, and so lose the same
        // properties.
        carried.lists.push_back(Carried(list, FormatPlace::Object));
    }
    for (const FormatProperties& frame : reading.frames) {
        carried.frames.push_back(Carried(frame, FormatPlace::Object));
    }
    return carried;
}

// Blocks are compared by position, each by its block format, its own character format and then its
// runs. At most ten lines come back: five on the blocks and five on lists, frames and cells, which
// a fault in the blocks thus cannot crowd out.
std::vector<std::string> FormatDifferences(const FormatReading& expected, const FormatReading& read)
{
    std::vector<std::string> differences;
    if (expected.blocks.size() != read.blocks.size()) {
        differences.push_back(std::to_string(read.blocks.size()) + " blocks where "
                              + std::to_string(expected.blocks.size()));
    }
    for (std::size_t index = 0; index < std::min(expected.blocks.size(), read.blocks.size()); ++index) {
        const BlockFormats& was = expected.blocks[index];
        const BlockFormats& is = read.blocks[index];
        const std::string what = "block " + std::to_string(index) + " \"" + was.text.left(40).toStdString() + "\"";
        CompareProperties(what + " block format", was.block, is.block, differences);
        // Both sides are empty here when the readings went through CarriedFormats, which drops
        // every property of this place.
        CompareProperties(what + " char format", was.chars, is.chars, differences);
        if (was.runs.size() != is.runs.size()) {
            differences.push_back(what + ": " + std::to_string(is.runs.size()) + " runs where "
                                  + std::to_string(was.runs.size()));
        }
        // The runs are still compared after a difference in number, up to the shorter side, so
        // that the place where they part is told as well.
        for (std::size_t run = 0; run < std::min(was.runs.size(), is.runs.size()); ++run) {
            const std::string runWhat =
                what + " run " + std::to_string(run) + " \"" + was.runs[run].first.left(20).toStdString() + "\"";
            if (was.runs[run].first != is.runs[run].first) {
                differences.push_back(runWhat + " reads \"" + is.runs[run].first.left(20).toStdString() + "\"");
            }
            CompareProperties(runWhat, was.runs[run].second, is.runs[run].second, differences);
        }
        // A fault repeats on every block after it.
        if (differences.size() >= 5) {
            break;
        }
    }
    // The loop stops only after a whole block, and one block can add many lines, so the list may
    // be longer than five here.
    differences.resize(std::min<std::size_t>(differences.size(), 5));
    // Those of the lists, tables and cells are told beside those of the
    // blocks.
    std::vector<std::string> objects;
    CompareFormatLists("list", expected.lists, read.lists, objects);
    CompareFormatLists("frame", expected.frames, read.frames, objects);
    differences.insert(differences.end(), objects.begin(),
                       objects.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(objects.size(), 5)));
    return differences;
}

// Bounds the body for the same Editing purpose that FillAsExpected and FillFormatsAsExpected use,
// so that both sides of a comparison meet the same bounds.
void OpenForEditing(QTextDocument& document, const QString& body)
{
    PageSteps& steps = PageSteps::Of(document);
    // Trusted at once: the subject is what an editor keeps of a body shown
    // rich, not the proof that lets it show so.
    ProofSeams trusting;
    trusting.mode = ProofSeams::Mode::Trusting;
    // Set before show, so that the body is shown in this mode from its first part on.
    steps.setSeams(trusting);
    steps.show(richtextintake::BoundedBody(body, richtextintake::Purpose::Editing).stepParts());
    steps.finish();
}

// The middle is that of the document, not of a block: of 1,201 blocks it is number 600, and a
// document of one block gives number 0. The word goes in at the start of that block.
void TypeInTheMiddle(QTextDocument& document, const QString& word)
{
    QTextBlock block = document.findBlockByNumber(document.blockCount() / 2);
    // A block with this property is a horizontal rule, so the walk goes on to the next block that
    // is none, or stops at the last one.
    while (block.next().isValid() && block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
        block = block.next();
    }
    // Words typed at a block's start can take the format of what follows, even a picture's; the
    // picture entries in UncarriedFormats allow for that.
    QTextCursor(block).insertText(word + QLatin1Char(' '));
}

// Lists the cases without building a body: each keeps only its source, a number and a name, from
// which make() builds the rest.
std::vector<EditingRoundTripCase> EditingRoundTripCases()
{
    using Source = EditingRoundTripCase::Source;
    std::vector<EditingRoundTripCase> trips;
    for (const CutShape& shape : CutShapes) {
        // The size of the list serves as the shape's index in CutShapes, which holds only while
        // the shapes are the first to be added. The size in bytes means nothing for them and is 0.
        trips.push_back({Source::CutShape, static_cast<int>(trips.size()), 0, shape.name});
    }
    for (int family = 0; family < bodygenerator::GeneratedFamilyCount(); ++family) {
        const std::string name = bodygenerator::GeneratedFamilyName(family).toStdString();
        // Here the number is the generator's own for the family, not the position in this list.
        trips.push_back({Source::GeneratedFamily, family, GeneratedBodyBytes, "generated: " + name});
    }
    return trips;
}

// The case's number is read by its source: an index into CutShapes, or a family of the generator.
EditingRoundTrip EditingRoundTripCase::make() const
{
    if (source == Source::CutShape) {
        const CutShape& shape = CutShapes[static_cast<std::size_t>(number)];
        return {name, shape.body(), shape.ordinary, shape.boundedBecause};
    }
    const bodygenerator::GeneratedBody body = bodygenerator::GeneratedBodyOf(number, bytes);
    // Not ordinary, so the formats of a generated body are measured against its Editing form even
    // when no bound applies to it.
    EditingRoundTrip trip{name, body.html, false, {}};
    for (const BoundedFamily& bounded : BoundedFamilies) {
        // contains accepts a match anywhere in the name; the "^" in the patterns ties it to the
        // beginning. All patterns are tried, so the last one that matches gives the reason.
        if (body.family.contains(QRegularExpression(QString::fromLatin1(bounded.families)))) {
            trip.boundedBecause = bounded.because;
        }
    }
    return trip;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case's type. It makes a failure show the case's name.
void PrintTo(const EditingRoundTripCase& trip, std::ostream* out)
{
    *out << trip.name;
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, and no name twice.
// The index keeps apart names that become equal: "a list of 600 items" at index 1 gives
// "1_a_list_of_600_items".
std::string TestNameOf(const EditingRoundTripCase& trip, std::size_t index)
{
    std::string name = std::to_string(index) + "_";
    for (const char c : trip.name) {
        // The cast is needed because isalnum is undefined for a negative char, which a byte beyond
        // ASCII may be.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// The measure of the words. Without a bound the toolkit reads the body as it stands, so whatever
// the intake changes shows as a difference; with one, the intake's own bounded form is read
// instead.
void FillAsExpected(QTextDocument& document, const EditingRoundTrip& trip)
{
    document.setHtml(trip.boundedBecause.empty()
                         ? trip.body
                         : richtextintake::BoundedBody(trip.body, richtextintake::Purpose::Editing).html());
}

void FillFormatsAsExpected(QTextDocument& document, const EditingRoundTrip& trip)
{
    // Under an <html> element the toolkit reads every block without a
    // direction of its own as left to right; the Editing form leaves it out,
    // so that such a block keeps the direction of its words.
    static const QRegularExpression HtmlElement(QStringLiteral("<html(\\s[^>]*)?>"),
                                                QRegularExpression::CaseInsensitiveOption);
    // Goes by ordinary, not by the reason: the shape "paragraphs right to left" has no bound, yet
    // its formats are measured against the Editing form. The tag is removed from a copy, since the
    // trip is const.
    document.setHtml(trip.ordinary ? QString(trip.body).remove(HtmlElement)
                                   : richtextintake::BoundedBody(trip.body, richtextintake::Purpose::Editing).html());
}

// Expects a document that FillFormatsAsExpected filled for the same trip. For a bounded trip it is
// saved as HTML and read again, so that what saving changes is part of the expectation. The
// uncarried properties are dropped in both cases.
FormatReading ExpectedFormats(const QTextDocument& formats, const EditingRoundTrip& trip)
{
    return CarriedFormats(trip.boundedBecause.empty() ? ReadFormatsByToolkit(formats)
                                                      : ReadFormatsByToolkit(DocumentHtml(formats)));
}

// The same choice for the words, over a document from FillAsExpected; a list of uncarried
// properties has no part here.
ToolkitReading ExpectedReading(const QTextDocument& expected, const EditingRoundTrip& trip)
{
    return trip.boundedBecause.empty() ? ReadByToolkit(expected) : ReadByToolkit(DocumentHtml(expected));
}

}  // namespace testsupport
