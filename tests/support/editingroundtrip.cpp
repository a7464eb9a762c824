#include "tests/support/editingroundtrip.h"

#include "fuzz/bodygenerator.h"
#include "library/gui/richtext/htmlpieces.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/richtextintake.h"
#include "library/gui/richtext/textdocument.h"

#include <QHash>
#include <QRegularExpression>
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

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

namespace {

QString CellText(const QTextTableCell& cell)
{
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

void ReadTables(const QTextFrame& frame, std::vector<std::vector<QString>>& tables)
{
    for (const QTextFrame* child : frame.childFrames()) {
        if (const auto* table = qobject_cast<const QTextTable*>(child)) {
            std::vector<QString> read{QStringLiteral("%1 rows, %2 columns").arg(table->rows()).arg(table->columns())};
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    // A cell that spans is read where it begins.
                    if (cell.row() == row && cell.column() == column) {
                        read.push_back(CellText(cell));
                    }
                }
            }
            tables.push_back(read);
        }
        ReadTables(*child, tables);
    }
}

// The first difference of two lists of texts, described under `what`.
void Compare(const char* what,
             const std::vector<QString>& expected,
             const std::vector<QString>& read,
             std::vector<std::string>& differences)
{
    const auto differ = std::mismatch(expected.begin(), expected.end(), read.begin(), read.end());
    if (differ.first == expected.end() && differ.second == read.end()) {
        return;
    }
    const auto shown = [](const std::vector<QString>& texts, std::vector<QString>::const_iterator at) {
        return at == texts.end() ? std::string("(none)") : "\"" + at->left(80).toStdString() + "\"";
    };
    differences.push_back(std::string(what) + " " + std::to_string(differ.first - expected.begin()) + " of "
                          + std::to_string(expected.size()) + " reads " + shown(read, differ.second) + " of "
                          + std::to_string(read.size()) + " where " + shown(expected, differ.first));
}

// `unit` `times` over, each "%1" in it the unit's number.
QString RepeatedUnits(const QString& unit, int times)
{
    QString text;
    for (int n = 0; n < times; ++n) {
        text += unit.contains(QLatin1String("%1")) ? unit.arg(n) : unit;
    }
    return text;
}

QString ListItems(int count)
{
    return RepeatedUnits(QStringLiteral("<li>Item %1</li>"), count);
}

QString ManyParagraphs()
{
    return RepeatedUnits(QStringLiteral("<p>Paragraph %1 of words.</p>"), 490);
}

QString FiveCellRow()
{
    QString row;
    for (int column = 0; column < 5; ++column) {
        row += QStringLiteral("<td>r%1c") + QString::number(column) + QStringLiteral("</td>");
    }
    return row;
}

// A body of a shape that the Reading form cuts, read by the toolkit at once
// within a second; made when its case runs.
struct CutShape
{
    const char* name;
    QString (*body)();
    bool ordinary;
    const char* boundedBecause;
};

const CutShape CutShapes[] = {
    {"a 30-item numbered list starting at block 491",
     [] { return ManyParagraphs() + QStringLiteral("<ol>") + ListItems(30) + QStringLiteral("</ol><p>After</p>"); },
     true, ""},
    {"a list of 600 items", [] { return QStringLiteral("<ol>") + ListItems(600) + QStringLiteral("</ol>"); }, true, ""},
    {"a list of 1,200 items after paragraphs",
     [] {
         return ManyParagraphs() + QStringLiteral("<ol type=\"a\">") + ListItems(1200)
                + QStringLiteral("</ol><p>After</p>");
     },
     true, ""},
    {"nested numbered lists across a step's end",
     [] {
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
         return QStringLiteral("<table border=\"1\">")
                + RepeatedUnits(QStringLiteral("<tr>") + FiveCellRow() + QStringLiteral("</tr>"), 301)
                + QStringLiteral("</table><p>After</p>");
     },
     true, ""},
    {"a table whose row holds 70,000 characters",
     [] {
         return QStringLiteral("<table><tr><td>a</td><td>") + RepeatedUnits(QStringLiteral("word "), 14000)
                + QStringLiteral("</td></tr><tr><td>last row</td><td>x</td></tr></table>");
     },
     true, ""},
    {"a fragment of loose words before its blocks",
     [] {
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
         return QStringLiteral("<p>")
                + RepeatedUnits(QStringLiteral("<img src=\"pictures:p%1.png\" width=\"8\" height=\"8\">"), 100)
                + QStringLiteral("</p>");
     },
     true, ""},
    {"a character with 20 marks",
     [] { return QStringLiteral("<p>Marked a") + QString(20, QChar(0x0301)) + QStringLiteral(" end</p>"); }, true, ""},
    {"pictures and font sizes past the page's height",
     [] {
         return RepeatedUnits(QStringLiteral("<p><img src=\"x%1\" width=\"4096\" height=\"4096\"></p>"), 900)
                + QStringLiteral("<font size=\"7\">") + RepeatedUnits(QStringLiteral("<p>Big %1</p>"), 100)
                + QStringLiteral("</font>");
     },
     true, ""},
    {"paragraphs in markup that reopens unchanged",
     [] {
         return QStringLiteral("<div style=\"font-family:serif; margin-left:20px\"><font color=\"#800000\"><span "
                               "style=\"font-weight:700\">")
                + RepeatedUnits(QStringLiteral("<p>Paragraph %1</p><div>Division %1</div>"), 700)
                + QStringLiteral("</span></font></div>");
     },
     true, ""},
    {"paragraphs in markup that would not reopen unchanged",
     [] {
         return QStringLiteral("<blockquote><div style=\"margin-top:20px\">")
                + RepeatedUnits(QStringLiteral("<p>Paragraph %1</p>"), 1200) + QStringLiteral("</div></blockquote>");
     },
     true, ""},
    {"paragraphs in a division a style sheet gives margins",
     [] {
         return QStringLiteral("<style>div { margin-top: 30px }</style><div>")
                + RepeatedUnits(QStringLiteral("<p>Paragraph %1</p>"), 1200) + QStringLiteral("</div>");
     },
     true, ""},
    {"a body's attributes over many paragraphs",
     [] {
         return QStringLiteral("<html><body style=\"font-size:14pt; color:#004000\" bgcolor=\"#ffffe0\">")
                + RepeatedUnits(QStringLiteral("<p>Paragraph %1</p>"), 1200) + QStringLiteral("</body></html>");
     },
     true, ""},
    {"more than 64 columns",
     [] {
         return QStringLiteral("<table><tr>") + RepeatedUnits(QStringLiteral("<td>c%1</td>"), 70)
                + QStringLiteral("</tr></table>");
     },
     false, "a row holds at most 64 columns: the cells past them go into its last cell"},
    {"tables nested past their depth",
     [] {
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
    const char* because;
};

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

ToolkitReading ReadByToolkit(const QTextDocument& document)
{
    ToolkitReading reading;
    QHash<const QTextList*, std::size_t> lists;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        reading.blocks.push_back(block.text());
        if (const QTextList* list = block.textList()) {
            const auto known = lists.constFind(list);
            const std::size_t index = known == lists.constEnd() ? reading.lists.size() : *known;
            if (index == reading.lists.size()) {
                lists.insert(list, index);
                reading.lists.emplace_back();
            }
            reading.lists[index].push_back(list->itemText(block) + QLatin1Char('|') + block.text());
        }
        QString lastLink;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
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
    TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
    document.setHtml(html);
    return ReadByToolkit(document);
}

std::vector<std::string> ReadingDifferences(const ToolkitReading& expected, const ToolkitReading& read)
{
    std::vector<std::string> differences;
    Compare("block", expected.blocks, read.blocks, differences);
    const std::size_t lists = std::max(expected.lists.size(), read.lists.size());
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

void OpenForEditing(QTextDocument& document, const QString& body)
{
    PageSteps& steps = PageSteps::Of(document);
    steps.show(richtextintake::BoundedBody(body, richtextintake::Purpose::Editing).stepParts());
    steps.finish();
}

void TypeInTheMiddle(QTextDocument& document, const QString& word)
{
    QTextBlock block = document.findBlockByNumber(document.blockCount() / 2);
    while (block.next().isValid() && block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
        block = block.next();
    }
    QTextCursor(block).insertText(word + QLatin1Char(' '));
}

std::vector<EditingRoundTripCase> EditingRoundTripCases()
{
    using Source = EditingRoundTripCase::Source;
    std::vector<EditingRoundTripCase> trips;
    for (const CutShape& shape : CutShapes) {
        trips.push_back({Source::CutShape, static_cast<int>(trips.size()), 0, shape.name});
    }
    for (int family = 0; family < bodygenerator::GeneratedFamilyCount(); ++family) {
        // A body of one byte is made at once and bears its family's name.
        const std::string name = bodygenerator::GeneratedBodyOf(family, 1).family.toStdString();
        trips.push_back({Source::GeneratedFamily, family, GeneratedBodyBytes, "generated: " + name});
    }
    return trips;
}

EditingRoundTrip EditingRoundTripCase::make() const
{
    if (source == Source::CutShape) {
        const CutShape& shape = CutShapes[static_cast<std::size_t>(number)];
        return {name, shape.body(), shape.ordinary, shape.boundedBecause};
    }
    const bodygenerator::GeneratedBody body = bodygenerator::GeneratedBodyOf(number, bytes);
    EditingRoundTrip trip{name, body.html, false, {}};
    for (const BoundedFamily& bounded : BoundedFamilies) {
        if (body.family.contains(QRegularExpression(QString::fromLatin1(bounded.families)))) {
            trip.boundedBecause = bounded.because;
        }
    }
    return trip;
}

void PrintTo(const EditingRoundTripCase& trip, std::ostream* out)
{
    *out << trip.name;
}

std::string TestNameOf(const EditingRoundTripCase& trip, std::size_t index)
{
    std::string name = std::to_string(index) + "_";
    for (const char c : trip.name) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

void FillAsExpected(QTextDocument& document, const EditingRoundTrip& trip)
{
    document.setHtml(trip.boundedBecause.empty()
                         ? trip.body
                         : richtextintake::BoundedBody(trip.body, richtextintake::Purpose::Editing).html());
}

ToolkitReading ExpectedReading(const QTextDocument& expected, const EditingRoundTrip& trip)
{
    return trip.boundedBecause.empty() ? ReadByToolkit(expected) : ReadByToolkit(DocumentHtml(expected));
}

}  // namespace testsupport
