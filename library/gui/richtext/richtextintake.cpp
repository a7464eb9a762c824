#include "library/gui/richtext/richtextintake.h"

#include "library/gui/richtext/displaymarks.h"
#include "library/gui/richtext/intakebounds.h"
#include "library/gui/richtext/intakeelements.h"
#include "library/gui/richtext/listnumbering.h"
#include "library/gui/richtext/picturesizes.h"
#include "library/gui/richtext/richtextcosts.h"
#include "library/gui/richtext/richtextnesting.h"
#include "library/gui/richtext/richtextstyle.h"
#include "library/gui/richtext/tablegrid.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace richtextintake {

namespace {

using detail::AttributeRule;
using detail::AttributeValue;
using detail::Consists;
using detail::ElementKind;
using detail::ElementRule;
using detail::FindAttributeRule;
using detail::FindElementRule;
using detail::FromXml;
using detail::GivenWidth;
using detail::LinePixels;
using detail::ListNumbering;
using detail::PictureSizes;
using detail::PictureSource;
using detail::TableGrid;
using richtextcosts::Cost;
using richtextstyle::HeightAllowance;
using richtextstyle::Measure;

// Appends `text` escaped as QString::toHtmlEscaped escapes it; in an
// attribute's value (`inAttribute`) a line end too, which the parser would
// read as a space. Runs without an escape are appended whole.
void AppendEscaped(QString& to, QStringView text, bool inAttribute = false)
{
    qsizetype from = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        const char* escape = c == u'<'                   ? "&lt;"
                             : c == u'>'                 ? "&gt;"
                             : c == u'&'                 ? "&amp;"
                             : c == u'"'                 ? "&quot;"
                             : c == u'\n' && inAttribute ? "&#10;"
                                                         : nullptr;
        if (escape) {
            to += text.mid(from, at - from);
            to += QLatin1String(escape);
            from = at + 1;
        }
    }
    to += text.mid(from);
}

// Appends the start tag `<tag attributes>`, or `<tag attributes />` when
// `empty`; the attributes are written already.
void AppendStartTag(QString& to, const QByteArray& tag, QStringView attributes, bool empty = false)
{
    to += QLatin1Char('<');
    to += QLatin1String(tag);
    to += attributes;
    to += QLatin1String(empty ? " />" : ">");
}

void AppendEndTag(QString& to, const QByteArray& tag)
{
    to += QLatin1String("</");
    to += QLatin1String(tag);
    to += QLatin1Char('>');
}

// Whether the parser's attribute at `at` is `name`, given a value that reads
// as a number: that number.
bool NumberAttribute(const xmlChar** at, const char* name, int& number)
{
    if (!at[1] || std::strcmp(reinterpret_cast<const char*>(at[0]), name) != 0) {
        return false;
    }
    bool read = false;
    number = FromXml(at[1]).trimmed().toInt(&read);
    return read;
}

// The written attributes of a list, its markers taken away: its items
// write their own.
QString WithoutMarkers(QString attributes)
{
    static const QRegularExpression Type(QStringLiteral(" type=\"[^\"]*\""));
    static const QRegularExpression Style(QStringLiteral(" style=\"([^\"]*)\""));
    attributes.remove(Type);
    const QString none = QStringLiteral("list-style-type:none;");
    const QRegularExpressionMatch style = Style.match(attributes);
    if (style.hasMatch()) {
        attributes.insert(style.capturedEnd(1), QLatin1Char(' ') + none);
    } else {
        attributes += QStringLiteral(" style=\"%1\"").arg(none);
    }
    return attributes;
}

// The written attributes of a paragraph that stands for a block of no
// margins (a caption): the paragraph's margins taken away, before those its
// style sets.
QString WithoutParagraphMargins(QString attributes)
{
    static const QRegularExpression Style(QStringLiteral(" style=\"([^\"]*)\""));
    const QString none = QStringLiteral("margin-top:0px; margin-bottom:0px;");
    const QRegularExpressionMatch style = Style.match(attributes);
    if (style.hasMatch()) {
        attributes.insert(style.capturedStart(1), none + QLatin1Char(' '));
    } else {
        attributes += QStringLiteral(" style=\"%1\"").arg(none);
    }
    return attributes;
}

constexpr char16_t ZeroWidthSpace = 0x200B;
constexpr char16_t LineSeparator = 0x2028;
constexpr char16_t ParagraphSeparator = 0x2029;
// The width a page's lines are estimated to have, narrower than most
// windows; a line of normal text, and its font's size.
constexpr double PageWidth = 600;
constexpr double NormalLinePixels = 20;
constexpr double NormalTextPixels = 16;

// Whether a block of `tag` with the written `attributes` around other blocks
// gives each of them the same: closed before one of them and opened again
// after, it changes nothing the toolkit reads of them. A block's top margin,
// indent, line height, page break and the toolkit's paragraph type go to its
// first block alone, and a style sheet may give any block a margin.
bool ReopensUnchanged(const QByteArray& tag, const QString& attributes)
{
    static const char* const Tags[] = {"div", "center", "dd", "dt"};
    static const char* const Properties[] = {
        "color",       "background-color", "font-family", "font-size",   "font-style",
        "font-weight", "text-decoration",  "text-align",  "margin-left", "margin-right",
    };
    if (std::none_of(std::begin(Tags), std::end(Tags), [&tag](const char* each) { return tag == each; })) {
        return false;
    }
    static const QRegularExpression Style(QStringLiteral(" style=\"([^\"]*)\""));
    const QRegularExpressionMatch style = Style.match(attributes);
    const QStringList declarations =
        style.hasMatch() ? style.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts) : QStringList();
    return std::all_of(declarations.begin(), declarations.end(), [](const QString& declaration) {
        const QString name = declaration.left(declaration.indexOf(QLatin1Char(':'))).trimmed();
        return std::any_of(std::begin(Properties), std::end(Properties),
                           [&name](const char* each) { return name == QLatin1String(each); });
    });
}

// Whether `written` shows nothing: tags but of a break, a rule or a
// picture, and white space.
bool ShowsNothing(QStringView written)
{
    bool inTag = false;
    for (qsizetype at = 0; at < written.size(); ++at) {
        const QChar c = written[at];
        if (inTag) {
            inTag = c != QLatin1Char('>');
        } else if (c == QLatin1Char('<')) {
            const QStringView name = written.mid(at + 1, 2);
            if (name == QLatin1String("br") || name == QLatin1String("hr") || name == QLatin1String("im")) {
                return false;
            }
            inTag = true;
        } else if (!c.isSpace()) {
            return false;
        }
    }
    return true;
}

// What parts the words of the plain text where an element begins or ends.
enum class PlainEdge
{
    None,
    // The words part as by a space.
    Space,
    // A new line begins, as the next block does.
    Block,
};

// Writes the bounded form as the parser reads the text.
class BoundedWriter
{
public:
    explicit BoundedWriter(Purpose purpose)
        : m_purpose(purpose)
        , m_heights(purpose == Purpose::Editing ? HeightAllowance::Counting() : HeightAllowance())
        , m_costs(purpose == Purpose::Reading)
        , m_values(m_costs)
    {}

    // An element begins; `implied` when the parser opens it for words that
    // stand in no element (a paragraph), which the toolkit does not.
    void start(const char* name, const xmlChar** attributes, bool implied);
    // The element `name` ends; `atTextEnd` when the text ended without its
    // end tag. `beforeStart` names the start tag the parser reads next when
    // it ends the element for that tag, not for an end tag of its own.
    void end(bool atTextEnd, const char* name = "", const QByteArray& beforeStart = QByteArray());
    // The parser passed over an end tag of `name` that ends nothing it
    // holds open.
    void strayEnd(const char* name);
    void text(const QString& text);
    BoundedPage page();

private:
    struct Open
    {
        QByteArray tag;
        ElementKind role;
        QString attributes;
        // A cell that takes the cells past the last column of its row.
        bool holdsRow = false;
        // A row that the text did not open, around cells that stood bare.
        bool implied = false;
        // Inline markup: the height a line of every block inside it may
        // take from the font size it sets, and its attributes without it.
        double linePixels = 0;
        QString sizeless;
        // A list: its items so far, and the number of its next item; how
        // it numbers them, and whether it writes their markers itself.
        int items = 0;
        int nextNumber = 1;
        // The blocks that separators made inside its items, each of which
        // the toolkit numbers as an item too.
        int separatedItems = 0;
        ListNumbering numbering;
        bool writesMarkers = false;
        // A list that goes on from the list before it, cut for the display.
        bool continues = false;
        // A list of bullets opened again without them around the item it
        // continues: its attributes with them, for its next item.
        bool hidesBullets = false;
        QString bulletAttributes;
        // Whether closing it and opening it again changes nothing the
        // toolkit reads of the blocks inside: inline markup, and a block
        // that gives each of them the same.
        bool reopensUnchanged = false;
        // The elements written inside it, as a style sheet's siblings.
        int children = 0;
        // Whether its text keeps its line ends, each of which the toolkit
        // makes a block; the narrowest width its lines may have, in pixels.
        bool preformatted = false;
        double width = 0;
    };
    // An element of the text being read: what the writer closes at its end
    // (every element it opened from then on), and what it writes then; how
    // its edges part the plain text.
    struct Reading
    {
        std::size_t keep;
        const char* separator;
        PlainEdge edge = PlainEdge::None;
    };
    // Where a step may end: the markup around closed from `closing` on, the
    // step's end at `at`, the markup opened again up to `reopened`. A cut
    // inside blocks that reopen unchanged holds only while no style sheet
    // may give them a margin.
    struct BlockCut
    {
        qsizetype closing;
        qsizetype at;
        qsizetype reopened;
        bool insideBlocks;
    };
    // A table being written: its grid, where its start tag begins in the
    // body, and where its last cell closed: that cell's end tag, the
    // elements open inside the table down to that cell, and the grid then.
    struct TableWritten
    {
        TableGrid grid;
        qsizetype start = 0;
        qsizetype lastCellEnd = -1;
        std::vector<Open> cellPath;
        TableGrid cellGrid;
    };
    // What stands in a table outside every cell (words, markup around them,
    // a list, a picture) is written where the toolkit shows it: in a block
    // of its own at the end of the cell that closed last, or before the
    // table when none has. The table's elements open then (from `base` on)
    // are taken off the body, their tags kept as `tail`, and put back once
    // it ends: before the next row, cell or section, or at the end of the
    // element it stands in (whose reading lies below `readings`). What it
    // wrote closes from `closeLevel` on.
    struct Displaced
    {
        std::size_t base = 0;
        std::size_t closeLevel = 0;
        std::size_t readings = 0;
        qsizetype bodyStart = 0;
        QString tail;
        std::vector<Open> structure;
        // Written into a cell: the table's grid to go on with; before it,
        // the table itself.
        TableWritten table;
        bool intoCell = false;
    };

    // A list whose end the parser reported only to open the element after
    // it (an address, a form, a menu between its items), which the toolkit
    // reads inside the list: the end waits for the next event, and is not
    // taken when that event opens that element. The list stays open, kept,
    // until its own end tag (which the parser passes over) or the end of
    // the element around.
    struct ListEnd
    {
        Reading reading;
        bool atTextEnd;
        QByteArray name;
        QByteArray beforeStart;
    };
    struct KeptList
    {
        std::size_t index;
        QByteArray name;
    };

    bool editing() const { return m_purpose == Purpose::Editing; }
    // Takes the end that waits, unless `starting` (the element that begins
    // now, if one does) is the one it was reported for.
    void settleListEnd(const char* starting = nullptr);
    // What an element's end does, its reading taken off.
    void endReading(const Reading& reading, bool atTextEnd);
    // Counts `count` of `cost`, one that the Reading form bounds by cutting
    // at `bound`: whether it stands within, as it always does when edited.
    bool within(Cost cost, double count, double bound)
    {
        m_costs.admits(cost, count);
        return editing() || count <= bound;
    }
    ElementKind innermost() const { return m_open.empty() ? ElementKind::Body : m_open.back().role; }
    int depthOf(ElementKind role) const { return m_depths[static_cast<int>(role)]; }
    // Makes room for text or an element that stands in text: where a
    // table, a section or a row would hold it bare, where the toolkit shows
    // it (displace).
    void enterFlow();
    // Makes room for a table that stands in a table outside every cell: a
    // row and a cell of their own.
    void enterCell();
    // Writes what follows (until placeBack) where the toolkit shows what
    // stands in the innermost table outside every cell.
    void displace();
    // Puts the table's elements back after what displace began: closed, or
    // when it showed nothing and is `interrupted` by a row, a cell or a
    // section, taken away with the elements around it left open.
    void placeBack(bool interrupted);
    // Takes the open elements from `size` on off the open elements, or puts
    // `elements` on them, without writing a tag.
    void takeOff(std::size_t size);
    void putOn(const std::vector<Open>& elements);
    void open(const QByteArray& tag, ElementKind role, const QString& attributes);
    void openCell(const QByteArray& tag, int columns, int rows, const QString& attributes);
    // Opens a list, which writes its markers itself when it starts at
    // another number than the toolkit's first.
    void openList(const QByteArray& tag, const xmlChar** attributes);
    void closeTo(std::size_t size);
    // Ends the innermost table between two rows and begins another of the
    // same format: a text widget lays a table out whole at once.
    void splitTable();
    // Opens a row in the innermost table or section, in a table of its own
    // when this one is long enough.
    void startRow(const QString& attributes);
    // Stands for an element that is not kept: its content stays where it is,
    // parted from what is around it by `separator`.
    void unwrap(const char* separator);
    // An element begins whose end closes what was open before `keep` and
    // writes `separator`; its edges part the plain text by `edge`.
    void read(std::size_t keep, const char* separator, PlainEdge edge);
    void separate(const char* separator);
    QString attributesOf(const QByteArray& element, const xmlChar** attributes)
    {
        return attributesOf(element, attributes, m_heights, true, &m_values);
    }
    // The attributes kept, heights taken from `heights`; font sizes only
    // when `fontSizes`; format values admitted by `values`, when given.
    QString attributesOf(const QByteArray& element,
                         const xmlChar** attributes,
                         HeightAllowance& heights,
                         bool fontSizes,
                         richtextcosts::FormatValues* values);
    // Writes the words of `text`, giving every run of them a break
    // opportunity and every block a bounded length.
    void writeWords(QStringView text);
    // Parts the block being written from the rest of its words, as an
    // empty block between them does, in place of what parted them there
    // (`lost`: a space or a line break that the block's edge takes away).
    void splitBlock(displaymarks::Parted lost = displaymarks::Parted::Nothing);
    // Where a block begins outside every table, after MaximumStepBlocks
    // blocks or MaximumStepCharacters characters since the last cut: a step
    // may end here, the markup around (blocks and lists included) closed
    // before and opened again after. Editing, only outside every list too,
    // and where what is closed and opened again reopens unchanged. Whether
    // it cut.
    bool cutBeforeBlock();
    // Whether the markup open now, closed and opened again, changes nothing
    // the toolkit reads; whether a block is among it.
    bool reopensUnchanged(bool& insideBlocks) const;
    // The plain text: the words of `text`, white space as the toolkit shows
    // it; an edge of a block or a line, or a place that parts words.
    void plainWords(QStringView text);
    void plainEdge(PlainEdge edge);
    void plainLine();
    // Opens again what a cut closed, at the same indents: a list around the
    // item it continues without markers, one between its items as a split
    // list goes on.
    void reopenAfterCut(const std::vector<Open>& reopened);
    // Counts characters written into a table: whether they pass twice
    // MaximumTableCharacters, past which the outermost table ends.
    bool tableOverflows(int characters);
    // Ends the outermost table: what follows goes on after it.
    void endTables();
    // A block (or a line of one) begins: it is counted, and so is the height
    // that the font sizes of the markup around it give it.
    void beginBlock();
    // The counts of the block being written begin again.
    void resetBlock();
    // The markup around goes on without its font sizes: the page is as tall
    // as it may be.
    void dropFontSizes();
    // A line separator or a paragraph separator (or a line end of
    // preformatted text) in the text: the line or block it makes.
    void breakLine();
    void breakBlock(QChar separator);
    // Counts what `point` costs the block being written: a tab, a change of
    // direction, and the width it takes on its line, which wraps past the
    // narrowest width around it. Whether the line wrapped.
    bool countInBlock(char32_t point, double linePixels, double width);
    // Whether the block being written holds as many tabs, changes of
    // direction or of format as a block may, when the body is bounded.
    bool blockCostsFull() const;
    // The height that the font sizes of the markup around give a line above
    // a line of normal text.
    double linePixelsAround() const;
    // Counts an element written, for the style sheet's work.
    void countElement(const QByteArray& tag);
    // Ends the innermost list after an item and begins another that goes on
    // with its numbering, writing its markers.
    void splitList();
    // Writes the marker of the item just begun, if it waits, where the
    // item's content begins.
    void writeMarker();
    // A picture's attributes, its height taken from the page's; given one
    // dimension, the other in proportion for a picture of the picture
    // folders and as long for any other; given none, a picture of the
    // folders counts its own; past the page's height, the size of a mark.
    QString pictureAttributes(const xmlChar** attributes);

    const Purpose m_purpose;
    QString m_body;
    QString m_bodyAttributes;
    bool m_bodySeen = false;
    bool m_richText = false;
    // The text of the style sheets, bounded in number and in size together.
    QString m_sheetText;
    int m_sheets = 0;
    bool m_inStyle = false;
    int m_dropped = 0;
    std::vector<Open> m_open;
    std::vector<Reading> m_reading;
    std::vector<TableWritten> m_tables;
    std::vector<Displaced> m_displaced;
    std::optional<ListEnd> m_listEnd;
    std::vector<KeptList> m_keptLists;
    int m_depths[static_cast<int>(ElementKind::Unwrapped) + 1] = {};
    HeightAllowance m_heights;
    PictureSizes m_pictureSizes;
    // Whether the words written last are parted from what follows: by a
    // separator, a line break or the edge of a block.
    bool m_parted = true;
    // Where a top-level table begins in the body, after its start; where a
    // top-level block begins after MaximumStepBlocks more blocks.
    std::vector<int> m_cuts;
    std::vector<BlockCut> m_blockCuts;
    int m_blocksAtCut = 0;
    // Whether an element of a direction of its own closed since words were
    // last written outside every such element. Parsed at once, the toolkit
    // may give the next block that direction (a page of no <html> gives a
    // block none of its own); a step begun there would not, so the Editing
    // form begins none.
    bool m_directionGoesOn = false;
    // Where the last step began in the body.
    qsizetype m_stepStart = 0;
    // Blocks and lines begun so far.
    int m_blocks = 0;
    // The block being written: its characters and lines; the characters
    // since the last break opportunity, and the combining marks on the last
    // character.
    int m_blockCharacters = 0;
    int m_blockLines = 0;
    int m_blockPictures = 0;
    int m_run = 0;
    int m_marks = 0;
    // The characters of the top-level table being written.
    int m_tableCharacters = 0;
    // The marker of the item just begun in a list that writes its markers,
    // until the item's content begins; the list it is in.
    QString m_marker;
    QString m_itemMark;
    bool m_markerContinues = false;
    const char* m_markerStyle = "decimal";
    // A table cut for the display: its first cell says it goes on.
    bool m_tableGoesOn = false;
    // What the toolkit pays beyond the length: the counts of the body and of
    // the block being written.
    richtextcosts::BodyCosts m_costs;
    richtextcosts::FormatValues m_values;
    richtextcosts::ElementCounts m_elements;
    // The elements written of each tag, named for the style sheet's
    // selectors at the end; a few tags, each counted often.
    std::map<QByteArray, int> m_elementsByTag;
    int m_bodyChildren = 0;
    int m_blockFormatChanges = 0;
    int m_blockDirectionChanges = 0;
    int m_blockTabs = 0;
    QChar::Direction m_blockDirection = QChar::DirON;
    // The width the line being written takes so far, in pixels; the widths of
    // all lines in widths of their lines (lines, at a font of one pixel); the
    // height of the page as laid out.
    double m_lineFill = 0;
    double m_lineUnits = 0;
    double m_pageHeight = 0;
    // The plain text, and what parts it from the next word: the edge of a
    // block, or a space.
    QString m_plain;
    PlainEdge m_plainEdge = PlainEdge::None;
    // Whether the element begun parts the plain text as a block whatever the
    // form writes.
    bool m_partsAsBlock = false;
    // Whether the empty line that ends a preformatted text at the text's
    // end was kept.
    bool m_endLineKept = false;
};

void BoundedWriter::start(const char* name, const xmlChar** attributes, bool implied)
{
    settleListEnd(name);
    if (m_dropped > 0) {
        ++m_dropped;
        return;
    }
    const ElementRule rule = FindElementRule(name, m_purpose);
    // The plain text is the same in both forms: an element that the Editing
    // form keeps as the toolkit reads it parts the words as a block, as in
    // the Reading form.
    m_partsAsBlock = editing() && (implied || FindElementRule(name, Purpose::Reading).role != rule.role);
    if (implied && editing()) {
        unwrap(nullptr);
        return;
    }
    // A kept element's name is a static text of the rules, read in place;
    // an unwrapped one's is the parser's, and is written nowhere.
    const char* written = rule.writtenAs ? rule.writtenAs : rule.name;
    const QByteArray tag = rule.role == ElementKind::Unwrapped
                               ? QByteArray()
                               : QByteArray::fromRawData(written, static_cast<qsizetype>(std::strlen(written)));
    if (detail::EndsWhatIsOpen(name) && innermost() != ElementKind::Table && innermost() != ElementKind::Section
        && innermost() != ElementKind::Row) {
        // What is open inside the innermost cell, or outside every table,
        // ends before it (and what stands before a table outside its cells
        // ends there too).
        std::size_t around = m_open.size();
        while (around > 0 && m_open[around - 1].role != ElementKind::Cell) {
            --around;
        }
        closeTo(m_displaced.empty() ? around : std::max(around, m_displaced.back().closeLevel));
    }
    if (rule.role == ElementKind::Section || rule.role == ElementKind::Row || rule.role == ElementKind::Cell) {
        // The table goes on: what stood outside its cells before ends, and
        // what showed nothing (markup around rows or cells) is no more.
        while (!m_displaced.empty()) {
            const std::size_t from = std::min(m_displaced.back().closeLevel, m_open.size());
            if (std::any_of(m_open.begin() + static_cast<std::ptrdiff_t>(from), m_open.end(),
                            [](const Open& open) { return open.role == ElementKind::Table; })) {
                break;
            }
            placeBack(true);
        }
    }
    switch (rule.role) {
    case ElementKind::Dropped:
        m_dropped = 1;
        m_inStyle = tag == "style" && ++m_sheets <= MaximumStyleSheets;
        if (m_inStyle) {
            m_sheetText += QLatin1Char('\n');
        }
        return;
    case ElementKind::Meta: {
        QString metaName;
        QString metaContent;
        for (const xmlChar** at = attributes; at && at[0]; at += 2) {
            const QString value = at[1] ? FromXml(at[1]) : QString();
            if (std::strcmp(reinterpret_cast<const char*>(at[0]), "name") == 0) {
                metaName = value;
            } else if (std::strcmp(reinterpret_cast<const char*>(at[0]), "content") == 0) {
                metaContent = value;
            }
        }
        // The toolkit's own mark of the HTML it wrote, which keeps its
        // paragraphs as it wrote them.
        m_richText = m_richText || (metaName == QLatin1String("qrichtext") && metaContent == QLatin1String("1"));
        unwrap(nullptr);
        return;
    }
    case ElementKind::Body:
        if (!m_bodySeen) {
            m_bodySeen = true;
            m_bodyAttributes = attributesOf(tag, attributes);
        }
        unwrap(nullptr);
        return;
    case ElementKind::Unwrapped:
        unwrap(nullptr);
        return;
    case ElementKind::Break:
        enterFlow();
        writeMarker();
        plainLine();
        if (!within(Cost::BlockLines, ++m_blockLines, MaximumBlockLines)) {
            splitBlock(displaymarks::Parted::Line);
        } else {
            AppendStartTag(m_body, tag, attributesOf(tag, attributes), true);
            countElement(tag);
            beginBlock();
        }
        m_parted = true;
        m_run = 0;
        unwrap(nullptr);
        return;
    case ElementKind::Rule:
        enterFlow();
        writeMarker();
        plainEdge(PlainEdge::Block);
        cutBeforeBlock();
        AppendStartTag(m_body, tag, attributesOf(tag, attributes), true);
        countElement(tag);
        // A rule is a block of its own, and what follows it another.
        beginBlock();
        beginBlock();
        m_parted = true;
        m_run = 0;
        unwrap(nullptr);
        return;
    case ElementKind::Picture: {
        if (tableOverflows(1)) {
            endTables();
        }
        enterFlow();
        writeMarker();
        plainEdge(PlainEdge::Space);
        const bool charactersFull = !within(Cost::BlockCharacters, ++m_blockCharacters, MaximumBlockCharacters);
        if (!within(Cost::BlockPictures, ++m_blockPictures, MaximumBlockPictures) || charactersFull) {
            splitBlock();
            m_blockPictures = 1;
        }
        AppendStartTag(m_body, tag, pictureAttributes(attributes), true);
        countElement(tag);
        m_marks = 0;
        unwrap(nullptr);
        return;
    }
    case ElementKind::Inline:
        if (depthOf(ElementKind::Inline) >= MaximumInlineDepth) {
            unwrap(nullptr);
            return;
        }
        break;
    case ElementKind::Block:
        if (depthOf(ElementKind::Block) >= MaximumBlockDepth) {
            unwrap("<br />");
            return;
        }
        break;
    case ElementKind::List:
        if (depthOf(ElementKind::List) >= MaximumListDepth) {
            unwrap("<br />");
            return;
        }
        break;
    case ElementKind::ListItem:
        // The toolkit reads an item outside a list as a block of its own (as
        // where the parser closes a list before an element that stands
        // between its items).
        if (innermost() != ElementKind::List && depthOf(ElementKind::Block) < MaximumBlockDepth) {
            enterFlow();
            open(tag, ElementKind::Block, attributesOf(tag, attributes));
            read(m_open.size() - 1, nullptr, PlainEdge::Block);
            return;
        }
        if (innermost() != ElementKind::List) {
            unwrap("<br />");
            return;
        }
        {
            int number = m_open.back().nextNumber;
            for (const xmlChar** at = attributes; at && at[0]; at += 2) {
                int value = 0;
                if (NumberAttribute(at, "value", value)) {
                    number = std::clamp(value, -1'000'000, 1'000'000);
                }
            }
            // The toolkit numbers an item by its place in its list.
            const bool renumbered = number != m_open.back().nextNumber && m_open.back().numbering.numbered();
            // A list at the top level goes on in the next step once this one
            // is full.
            const bool topLevel = std::all_of(m_open.begin(), m_open.end() - 1,
                                              [](const Open& open) { return open.role == ElementKind::Inline; });
            const bool stepFull = topLevel && m_blocks - m_blocksAtCut >= MaximumStepBlocks && m_open.back().items > 0;
            const bool split = m_open.back().items >= MaximumListItems || stepFull
                               || (renumbered && !m_open.back().writesMarkers) || m_open.back().hidesBullets;
            // Edited, a list stays one list, numbered as the toolkit numbers
            // it.
            if (split && !editing()) {
                splitList();
            } else {
                // A list inside a list goes on in the next step between its
                // items.
                cutBeforeBlock();
            }
            ++m_open.back().items;
            m_costs.admits(Cost::ListItems, m_open.back().items + m_open.back().separatedItems);
            m_open.back().nextNumber = number + 1;
            if (m_open.back().writesMarkers) {
                m_marker = m_open.back().numbering.marker(number) + QLatin1Char(' ');
                m_markerContinues = m_open.back().continues;
                m_markerStyle = m_open.back().numbering.keyword();
            } else if (m_open.back().continues && m_open.back().items == 1 && !m_open.back().hidesBullets) {
                // A list of bullets cut for the display says so on the first
                // character of its first item.
                m_itemMark = displaymarks::ListGoesOn();
            }
            break;
        }
    case ElementKind::Table:
        if (depthOf(ElementKind::Table) >= MaximumTableDepth) {
            unwrap("<br />");
            return;
        }
        break;
    case ElementKind::Section:
        if (innermost() != ElementKind::Table) {
            unwrap(nullptr);
            return;
        }
        break;
    case ElementKind::Row:
        if (innermost() == ElementKind::Row && m_open.back().implied) {
            closeTo(m_open.size() - 1);
        }
        if (innermost() != ElementKind::Table && innermost() != ElementKind::Section) {
            unwrap("<br />");
            return;
        }
        startRow(attributesOf(tag, attributes));
        read(m_open.size() - 1, nullptr, PlainEdge::Block);
        return;
    case ElementKind::Cell: {
        if (innermost() == ElementKind::Table || innermost() == ElementKind::Section) {
            startRow(QString());
            m_open.back().implied = true;
        }
        if (innermost() != ElementKind::Row) {
            unwrap(" ");
            return;
        }
        int columns = 1;
        int rows = 1;
        for (const xmlChar** at = attributes; at && at[0]; at += 2) {
            int span = 0;
            if (NumberAttribute(at, "colspan", span)) {
                columns = std::clamp(span, 1, MaximumColumns);
            } else if (NumberAttribute(at, "rowspan", span)) {
                rows = std::clamp(span, 1, 65535);
            }
        }
        const std::size_t keep = m_open.size();
        openCell(tag, columns, rows, attributesOf(tag, attributes));
        if (m_open.size() == keep) {
            unwrap(" ");
            return;
        }
        m_open.back().linePixels = LinePixels(attributes);
        // A cell that holds its row stays open for the cells past the last
        // column.
        read(m_open.back().holdsRow ? m_open.size() : keep, nullptr, PlainEdge::Block);
        return;
    }
    }
    if (rule.role == ElementKind::Table) {
        enterCell();
    } else if (rule.role != ElementKind::ListItem && rule.role != ElementKind::Section) {
        enterFlow();
    }
    if (rule.role == ElementKind::List) {
        openList(tag, attributes);
        m_open.back().linePixels = LinePixels(attributes);
        read(m_open.size() - 1, nullptr, PlainEdge::Block);
        return;
    }
    const QString kept = attributesOf(tag, attributes);
    open(tag, rule.role, detail::EndsWhatIsOpen(name) ? WithoutParagraphMargins(kept) : kept);
    m_open.back().linePixels = LinePixels(attributes);
    if (m_open.back().linePixels > 0 && (rule.role == ElementKind::Inline || rule.role == ElementKind::Block)) {
        HeightAllowance none(0);
        m_open.back().sizeless = attributesOf(tag, attributes, none, false, nullptr);
    }
    read(m_open.size() - 1, nullptr, rule.role == ElementKind::Inline ? PlainEdge::None : PlainEdge::Block);
}

void BoundedWriter::end(bool atTextEnd, const char* name, const QByteArray& beforeStart)
{
    settleListEnd();
    if (m_dropped > 0) {
        if (--m_dropped == 0) {
            m_inStyle = false;
        }
        return;
    }
    if (m_reading.empty()) {
        return;
    }
    const Reading reading = m_reading.back();
    m_reading.pop_back();
    if (!beforeStart.isEmpty() && !m_open.empty() && reading.keep == m_open.size() - 1
        && m_open.back().role == ElementKind::List) {
        m_listEnd = ListEnd{reading, atTextEnd, QByteArray(name), beforeStart};
        return;
    }
    endReading(reading, atTextEnd);
}

void BoundedWriter::settleListEnd(const char* starting)
{
    if (!m_listEnd) {
        return;
    }
    const ListEnd ending = std::move(*m_listEnd);
    m_listEnd.reset();
    if (starting && ending.beforeStart == starting) {
        m_keptLists.push_back({ending.reading.keep, ending.name});
        return;
    }
    endReading(ending.reading, ending.atTextEnd);
}

void BoundedWriter::strayEnd(const char* name)
{
    settleListEnd();
    if (m_dropped > 0 || m_keptLists.empty() || m_keptLists.back().name != name) {
        return;
    }
    // The kept list ends at its own end tag, unless a list the parser holds
    // open stands inside it, which that tag does not end.
    const std::size_t index = m_keptLists.back().index;
    if (std::any_of(m_open.begin() + static_cast<std::ptrdiff_t>(index) + 1, m_open.end(),
                    [](const Open& open) { return open.role == ElementKind::List; })) {
        return;
    }
    m_keptLists.pop_back();
    closeTo(index);
    plainEdge(PlainEdge::Block);
}

void BoundedWriter::endReading(const Reading& reading, bool atTextEnd)
{
    // What stood in a table outside its cells ends with the element around,
    // but for a section of the table and an element not written (whose
    // words went where the toolkit shows them): the toolkit reads on in its
    // block after those.
    while (!m_displaced.empty() && m_reading.size() < m_displaced.back().readings) {
        Displaced& displaced = m_displaced.back();
        const std::size_t inside = reading.keep - displaced.base;
        if (reading.keep >= displaced.base
            && (inside >= displaced.structure.size() || displaced.structure[inside].role == ElementKind::Section)) {
            while (displaced.structure.size() > inside) {
                AppendEndTag(displaced.tail, displaced.structure.back().tag);
                displaced.structure.pop_back();
            }
            displaced.readings = m_reading.size();
            plainEdge(reading.edge);
            return;
        }
        placeBack(false);
    }
    // The toolkit reads the line end that ends a preformatted block before
    // its end tag as nothing, and one before the text's end as an empty
    // line: edited, that line stays; shown, the block ends there, marked so
    // that the line leaves the window.
    if (atTextEnd && !m_endLineKept && !m_open.empty() && m_open.back().preformatted
        && m_open.back().role != ElementKind::Inline && m_body.endsWith(QLatin1Char('\n'))) {
        if (editing()) {
            m_body += QLatin1Char('\n');
        } else {
            m_body.insert(m_body.size() - 1, displaymarks::LineAfter());
        }
        m_endLineKept = true;
    }
    closeTo(reading.keep);
    if (reading.separator) {
        separate(reading.separator);
    }
    plainEdge(reading.edge);
}

void BoundedWriter::text(const QString& text)
{
    settleListEnd();
    if (m_dropped > 0) {
        if (m_inStyle && m_sheetText.size() < MaximumStyleCharacters) {
            m_sheetText += text.left(MaximumStyleCharacters - m_sheetText.size());
        }
        return;
    }
    const ElementKind around = innermost();
    const bool bare = around == ElementKind::Table || around == ElementKind::Section || around == ElementKind::Row
                      || around == ElementKind::List;
    if (bare && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); })) {
        return;
    }
    ++m_elements.texts;
    plainWords(text);
    QStringView rest(text);
    if (tableOverflows(static_cast<int>(text.size()))) {
        // The table ends where the words allow: a word that the text goes on
        // with stays whole in it.
        qsizetype word = 0;
        while (!m_parted && word < rest.size() && !rest.at(word).isSpace()) {
            ++word;
        }
        if (word > 0) {
            enterFlow();
            writeMarker();
            writeWords(rest.left(word));
        }
        endTables();
        rest = rest.mid(word);
    }
    enterFlow();
    writeMarker();
    writeWords(rest);
}

BoundedPage BoundedWriter::page()
{
    settleListEnd();
    while (!m_displaced.empty()) {
        placeBack(false);
    }
    BoundedPage page;
    page.inHtmlElement = !editing();
    if (m_richText) {
        page.head += QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />");
    }
    // Each rule of the sheet is matched against the elements it may match:
    // the rules past the work a sheet may cost are left out.
    richtextcosts::ElementCounts elements = m_elements;
    for (const auto& [tag, count] : m_elementsByTag) {
        elements.byName.insert(QString::fromLatin1(tag), count);
    }
    double styleWork = 0;
    QSet<QString> admitted;
    const auto admits = [this, &elements, &styleWork, &admitted](const QString& selectors) {
        const double work = richtextcosts::SelectorWork(selectors, elements);
        if (!m_costs.admits(Cost::StyleWork, styleWork + work)) {
            return false;
        }
        styleWork += work;
        admitted.insert(selectors);
        return true;
    };
    // A rule of the sheet may apply to every block: the heights it sets
    // count once per block, and for every line as the lines wrap at its font
    // when it sets one; when they do not fit the sheet sets none (edited, it
    // sets them, and they are counted).
    HeightAllowance alone = m_costs.bounds() ? HeightAllowance() : HeightAllowance::Counting();
    QString sheet = richtextstyle::BoundedStyleSheet(m_sheetText, alone, admits);
    const double perBlock = richtextstyle::HeightBudget - alone.left();
    const bool setsFont = sheet.contains(QLatin1String("font")) || sheet.contains(QLatin1String("line-height"));
    const double lines = std::max(1, m_blocks) + (setsFont ? m_lineUnits * richtextstyle::MaximumFontPixels : 0);
    double sheetHeights = perBlock * lines;
    m_costs.admits(Cost::PageHeight, m_pageHeight + sheetHeights);
    if (sheetHeights > m_heights.left() && m_costs.bounds()) {
        HeightAllowance none(0);
        sheet = richtextstyle::BoundedStyleSheet(
            m_sheetText, none, [&admitted](const QString& selectors) { return admitted.contains(selectors); });
        sheetHeights = 0;
    }
    m_costs.admits(Cost::SetHeights, richtextstyle::HeightBudget - m_heights.left() + sheetHeights);
    if (!sheet.isEmpty()) {
        page.head += QStringLiteral("<style type=\"text/css\">\n%1</style>").arg(sheet);
    }
    page.bodyAttributes = m_bodyAttributes;
    // A style sheet may give a block a margin, which would go to the first
    // block after a cut inside it as well: such cuts are taken back.
    const bool blocksReopenUnchanged = sheet.isEmpty();
    QString piece;
    qsizetype from = 0;
    qsizetype stepStart = 0;
    const auto endStep = [this, &piece, &stepStart] {
        m_costs.admits(Cost::StepCharacters, static_cast<double>(piece.size() - stepStart));
        stepStart = piece.size();
    };
    auto blockCut = m_blockCuts.begin();
    const auto cutBlocksBefore = [&](qsizetype end) {
        for (; blockCut != m_blockCuts.end() && blockCut->at < end; ++blockCut) {
            if (blockCut->insideBlocks && !blocksReopenUnchanged) {
                piece += QStringView(m_body).mid(from, blockCut->closing - from);
                from = blockCut->reopened;
                continue;
            }
            piece += QStringView(m_body).mid(from, blockCut->at - from);
            from = blockCut->at;
            endStep();
            page.blockCuts.emplace_back(static_cast<int>(page.pieces.size()), static_cast<int>(piece.size()));
        }
    };
    for (const int cut : m_cuts) {
        cutBlocksBefore(cut);
        piece += QStringView(m_body).mid(from, cut - from);
        from = cut;
        endStep();
        page.pieces.append(piece);
        piece.clear();
        stepStart = 0;
    }
    cutBlocksBefore(m_body.size() + 1);
    piece += QStringView(m_body).mid(from);
    for (auto open = m_open.rbegin(); open != m_open.rend(); ++open) {
        AppendEndTag(piece, open->tag);
    }
    endStep();
    page.pieces.append(piece);
    page.plainText = m_plain;
    page.costly = m_costs.costly();
    return page;
}

void BoundedWriter::enterFlow()
{
    const ElementKind around = innermost();
    if (around == ElementKind::Table || around == ElementKind::Section || around == ElementKind::Row) {
        displace();
    }
}

void BoundedWriter::enterCell()
{
    if (innermost() == ElementKind::Table || innermost() == ElementKind::Section) {
        startRow(QString());
        m_open.back().implied = true;
    }
    if (innermost() == ElementKind::Row) {
        const std::size_t keep = m_open.size();
        openCell(QByteArrayLiteral("td"), 1, 1, QString());
        if (m_open.size() == keep) {
            // No column of the row is free: the words go on in a row of
            // their own, in the row's place.
            const Open row = m_open.back();
            closeTo(keep - 1);
            startRow(row.attributes);
            m_open.back().implied = row.implied;
            openCell(QByteArrayLiteral("td"), 1, 1, QString());
        }
    }
}

void BoundedWriter::displace()
{
    std::size_t table = m_open.size();
    while (m_open[table - 1].role != ElementKind::Table) {
        --table;
    }
    --table;
    TableWritten& written = m_tables.back();
    Displaced displaced;
    displaced.readings = m_reading.size();
    displaced.intoCell = written.lastCellEnd >= 0;
    if (displaced.intoCell) {
        // At the end of the cell that closed last, in a block of its own.
        displaced.base = table + 1;
        displaced.structure.assign(m_open.begin() + static_cast<std::ptrdiff_t>(table) + 1, m_open.end());
        displaced.bodyStart = written.lastCellEnd;
        displaced.tail = m_body.mid(written.lastCellEnd);
        displaced.table.grid = written.grid;
        takeOff(table + 1);
        m_body.truncate(displaced.bodyStart);
        putOn(written.cellPath);
        written.grid = written.cellGrid;
        displaced.closeLevel = m_open.size();
        m_displaced.push_back(std::move(displaced));
        open(QByteArrayLiteral("div"), ElementKind::Block, QString());
        return;
    }
    // Before the table, which begins after it.
    displaced.base = table;
    displaced.closeLevel = table;
    displaced.structure.assign(m_open.begin() + static_cast<std::ptrdiff_t>(table), m_open.end());
    displaced.bodyStart = written.start;
    displaced.tail = m_body.mid(written.start);
    displaced.table = std::move(written);
    m_tables.pop_back();
    if (!m_cuts.empty() && m_cuts.back() == displaced.bodyStart) {
        m_cuts.pop_back();
    }
    takeOff(table);
    m_body.truncate(displaced.bodyStart);
    m_displaced.push_back(std::move(displaced));
    m_parted = true;
    m_run = 0;
}

void BoundedWriter::placeBack(bool interrupted)
{
    Displaced displaced = std::move(m_displaced.back());
    m_displaced.pop_back();
    if (interrupted) {
        // The elements it stands in close nothing and part nothing more.
        for (std::size_t index = displaced.readings; index < m_reading.size(); ++index) {
            m_reading[index].keep = std::numeric_limits<std::size_t>::max();
            m_reading[index].separator = nullptr;
        }
    }
    if (interrupted && ShowsNothing(QStringView(m_body).mid(displaced.bodyStart))) {
        m_body.truncate(displaced.bodyStart);
        while (!m_blockCuts.empty() && m_blockCuts.back().closing >= displaced.bodyStart) {
            m_blockCuts.pop_back();
        }
    } else {
        closeTo(displaced.closeLevel);
    }
    takeOff(displaced.base);
    if (displaced.intoCell) {
        m_tables.back().lastCellEnd = m_body.size();
        m_tables.back().grid = displaced.table.grid;
    } else {
        if (displaced.base == 0 && !m_body.isEmpty()) {
            // A table at the top level begins a step.
            m_cuts.push_back(static_cast<int>(m_body.size()));
            m_blocksAtCut = m_blocks;
            m_stepStart = m_body.size();
        }
        displaced.table.start = m_body.size();
        m_tables.push_back(std::move(displaced.table));
    }
    m_body += displaced.tail;
    putOn(displaced.structure);
    m_parted = true;
    m_run = 0;
    resetBlock();
}

void BoundedWriter::takeOff(std::size_t size)
{
    while (m_open.size() > size) {
        --m_depths[static_cast<int>(m_open.back().role)];
        m_open.pop_back();
    }
    while (!m_keptLists.empty() && m_keptLists.back().index >= m_open.size()) {
        m_keptLists.pop_back();
    }
}

void BoundedWriter::putOn(const std::vector<Open>& elements)
{
    for (const Open& each : elements) {
        m_open.push_back(each);
        ++m_depths[static_cast<int>(each.role)];
    }
}

void BoundedWriter::startRow(const QString& attributes)
{
    // A row whose every column cells from above take would make the toolkit
    // add columns for its cells.
    const bool longTable = depthOf(ElementKind::Table) == 1 && m_tableCharacters >= MaximumTableCharacters;
    const bool cut = m_tables.back().grid.cells() >= MaximumTableCells || longTable;
    if ((cut && !editing()) || m_tables.back().grid.allTaken()) {
        // Edited, a table is cut only where the toolkit would cut it.
        m_tableGoesOn = !m_tables.back().grid.allTaken();
        splitTable();
        m_tableCharacters = depthOf(ElementKind::Table) == 1 ? 0 : m_tableCharacters;
    }
    open(QByteArrayLiteral("tr"), ElementKind::Row, attributes);
}

void BoundedWriter::open(const QByteArray& tag, ElementKind role, const QString& attributes)
{
    if (role == ElementKind::List || role == ElementKind::Table) {
        writeMarker();
    }
    if (role == ElementKind::Table && m_open.empty() && !m_body.isEmpty()) {
        m_cuts.push_back(m_body.size());
        m_blocksAtCut = m_blocks;
        m_stepStart = m_body.size();
    } else if (role != ElementKind::Inline && role != ElementKind::Table) {
        cutBeforeBlock();
    }
    if (role != ElementKind::Inline && role != ElementKind::List && role != ElementKind::Section) {
        beginBlock();
    }
    if (role == ElementKind::Table && depthOf(ElementKind::Table) == 0) {
        m_tableCharacters = 0;
    }
    const qsizetype startTag = m_body.size();
    AppendStartTag(m_body, tag, attributes);
    Open opened;
    opened.tag = tag;
    opened.role = role;
    opened.attributes = attributes;
    const Open* around = m_open.empty() ? nullptr : &m_open.back();
    opened.preformatted =
        (around && around->preformatted) || tag == "pre" || attributes.contains(QLatin1String("white-space:pre"));
    opened.width = around ? around->width : PageWidth;
    if (role == ElementKind::Cell) {
        opened.width /= std::max(1, m_tables.back().grid.columns());
    }
    if (role == ElementKind::Cell || role == ElementKind::Table || role == ElementKind::Block) {
        opened.width = std::min(opened.width, GivenWidth(attributes));
    }
    opened.reopensUnchanged =
        role == ElementKind::Inline || (role == ElementKind::Block && ReopensUnchanged(tag, attributes));
    countElement(tag);
    m_open.push_back(std::move(opened));
    ++m_depths[static_cast<int>(role)];
    if (role != ElementKind::Inline) {
        m_parted = true;
        m_run = 0;
        resetBlock();
    } else {
        ++m_blockFormatChanges;
        m_costs.admits(Cost::BlockFormatChanges, m_blockFormatChanges);
    }
    if (role == ElementKind::Table) {
        m_tables.emplace_back();
        m_tables.back().start = startTag;
    }
}

void BoundedWriter::openCell(const QByteArray& tag, int columns, int rows, const QString& attributes)
{
    if (m_tables.back().grid.widens(columns) && !editing()) {
        // The rest of the row goes on in a table of its own.
        splitTable();
        m_tableGoesOn = true;
    }
    TableGrid& grid = m_tables.back().grid;
    const int placed = grid.place(columns, rows);
    if (placed == 0) {
        return;
    }
    QString spans;
    if (placed > 1) {
        spans += QStringLiteral(" colspan=\"%1\"").arg(placed);
    }
    if (rows > 1) {
        spans += QStringLiteral(" rowspan=\"%1\"").arg(rows);
    }
    open(tag, ElementKind::Cell, spans + attributes);
    m_open.back().holdsRow = grid.rowFull();
    if (m_tableGoesOn) {
        m_body += displaymarks::TableGoesOn();
        m_tableGoesOn = false;
    }
}

void BoundedWriter::splitTable()
{
    std::size_t table = m_open.size();
    while (table > 0 && m_open[table - 1].role != ElementKind::Table) {
        --table;
    }
    if (table == 0) {
        return;
    }
    const std::vector<Open> reopened(m_open.begin() + static_cast<std::ptrdiff_t>(table - 1), m_open.end());
    closeTo(table - 1);
    for (const Open& each : reopened) {
        open(each.tag, each.role, each.attributes);
        m_open.back().implied = each.implied;
    }
}

void BoundedWriter::closeTo(std::size_t size)
{
    while (m_open.size() > size) {
        if (m_open.back().role == ElementKind::ListItem) {
            writeMarker();
        }
        if (m_open.back().role == ElementKind::Cell && !m_tables.empty()) {
            // What stands after it outside every cell goes on in it.
            TableWritten& table = m_tables.back();
            std::size_t inside = m_open.size();
            while (m_open[inside - 1].role != ElementKind::Table) {
                --inside;
            }
            table.lastCellEnd = m_body.size();
            table.cellPath.assign(m_open.begin() + static_cast<std::ptrdiff_t>(inside), m_open.end());
            table.cellGrid = table.grid;
        }
        const Open closed = std::move(m_open.back());
        m_open.pop_back();
        m_directionGoesOn = m_directionGoesOn || closed.attributes.contains(QLatin1String(" dir="));
        --m_depths[static_cast<int>(closed.role)];
        AppendEndTag(m_body, closed.tag);
        if (closed.role != ElementKind::Inline) {
            m_parted = true;
            m_run = 0;
            resetBlock();
        } else {
            ++m_blockFormatChanges;
            m_costs.admits(Cost::BlockFormatChanges, m_blockFormatChanges);
        }
        while (!m_keptLists.empty() && m_keptLists.back().index >= m_open.size()) {
            m_keptLists.pop_back();
        }
        if (closed.role == ElementKind::Table) {
            m_tables.pop_back();
        } else if (closed.role == ElementKind::Row && !m_tables.empty()) {
            m_tables.back().grid.endRow();
            m_costs.admits(Cost::TableCells, m_tables.back().grid.cells());
        }
    }
}

void BoundedWriter::writeWords(QStringView text)
{
    if (m_directionGoesOn) {
        m_directionGoesOn = std::any_of(m_open.begin(), m_open.end(), [](const Open& open) {
            return open.attributes.contains(QLatin1String(" dir="));
        });
    }
    const bool preformatted = !m_open.empty() && m_open.back().preformatted;
    double linePixels = linePixelsAround();
    const double width = m_open.empty() ? PageWidth : m_open.back().width;
    // Past the height of the page, the font sizes around go where the words
    // allow.
    bool tooTall = false;
    // The words before `written` are in the body (or left out); the rest
    // go in before anything else does.
    qsizetype written = 0;
    const auto writeUpTo = [&](qsizetype end) {
        AppendEscaped(m_body, text.mid(written, end - written));
        written = end;
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype start = at;
        const QChar c = text.at(at);
        // A character above U+FFFF is its two halves together.
        const qsizetype length =
            c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
        const char32_t point = length == 2 ? QChar::surrogateToUcs4(c, text.at(at + 1)) : c.unicode();
        at += length - 1;
        const QChar::Category category = QChar::category(point);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing) {
            if (!within(Cost::CombiningMarks, ++m_marks, MaximumCombiningMarks)) {
                writeUpTo(start);
                written = at + 1;
            }
            continue;
        }
        m_marks = 0;
        if (point == LineSeparator || point == ParagraphSeparator || (preformatted && point == '\n')) {
            // The separator is written as the line or block it makes.
            writeUpTo(start);
            written = at + 1;
            if (point == LineSeparator) {
                breakLine();
            } else {
                breakBlock(c);
            }
            tooTall = false;
            linePixels = linePixelsAround();
            continue;
        }
        const bool breaks = c.isSpace() || c == QChar(ZeroWidthSpace);
        m_run = breaks ? 0 : m_run + 1;
        if (!within(Cost::RunCharacters, m_run, MaximumRunCharacters)) {
            writeUpTo(start);
            m_body += displaymarks::Added(QStringView(u"\u200B"));
            m_run = 1;
        }
        // A long or costly block is parted where its words allow, and so
        // are the font sizes around a page as tall as it may be.
        const bool blockFull = !within(Cost::BlockCharacters, ++m_blockCharacters, MaximumBlockCharacters);
        if ((blockFull || blockCostsFull()) && (breaks || m_run == 1)) {
            writeUpTo(start);
            const int run = m_run;
            // The space that the block's edge takes away.
            splitBlock(c.isSpace() && !preformatted ? displaymarks::Parted::Space : displaymarks::Parted::Nothing);
            m_run = run;
            m_blockCharacters = 1;
            linePixels = linePixelsAround();
        }
        if (tooTall && (breaks || m_run == 1)) {
            // A cell cannot go on without its font size or its width: the
            // table ends, and its words go on after it.
            writeUpTo(start);
            const int run = m_run;
            if (depthOf(ElementKind::Table) > 0) {
                endTables();
                enterFlow();
            }
            dropFontSizes();
            m_run = run;
            tooTall = false;
            linePixels = linePixelsAround();
        }
        const bool wrapped = countInBlock(point, linePixels, width);
        // Every line of a table, whose cells may be narrow, counts its
        // height; elsewhere the height its font sizes add.
        const double lineHeight = linePixels + (depthOf(ElementKind::Table) > 0 ? NormalLinePixels : 0);
        if (wrapped && m_costs.bounds() && lineHeight > 0 && !m_heights.take(lineHeight)) {
            tooTall = true;
        }
    }
    writeUpTo(text.size());
    m_parted = text.isEmpty() ? m_parted : text.back().isSpace();
}

bool BoundedWriter::countInBlock(char32_t point, double linePixels, double width)
{
    if (point == '\t') {
        m_costs.admits(Cost::BlockTabs, ++m_blockTabs);
    }
    QChar::Direction direction = QChar::direction(point);
    direction = direction == QChar::DirAL ? QChar::DirR : direction;
    if (direction == QChar::DirL || direction == QChar::DirR) {
        if (m_blockDirection != QChar::DirON && direction != m_blockDirection) {
            m_costs.admits(Cost::BlockDirectionChanges, ++m_blockDirectionChanges);
        }
        m_blockDirection = direction;
    }
    // A wide character (of the scripts written in squares) takes its font's
    // size; any other about half as much.
    const bool wide = (point >= 0x1100 && point <= 0x115F) || (point >= 0x2E80 && point <= 0xA4CF)
                      || (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xF900 && point <= 0xFAFF)
                      || (point >= 0xFE30 && point <= 0xFE4F) || (point >= 0xFF00 && point <= 0xFF60)
                      || point >= 0x20000;
    const double advance = (wide ? 1.0 : 0.55) * (NormalTextPixels + linePixels / 2);
    m_lineUnits += (wide ? 1.0 : 0.55) / width;
    m_lineFill += advance;
    if (m_lineFill <= width) {
        return false;
    }
    // The line wraps: another line at the same height.
    m_lineFill = advance;
    m_pageHeight += NormalLinePixels + linePixels;
    m_costs.admits(Cost::PageHeight, m_pageHeight);
    return true;
}

bool BoundedWriter::blockCostsFull() const
{
    return m_costs.bounds()
           && (m_blockTabs >= richtextcosts::MaximumBlockTabs
               || m_blockDirectionChanges >= richtextcosts::MaximumBlockDirectionChanges
               || m_blockFormatChanges >= richtextcosts::MaximumBlockFormatChanges);
}

void BoundedWriter::breakLine()
{
    // As a line break does. The toolkit reads the separator as a space
    // where white space runs together.
    if (!within(Cost::BlockLines, ++m_blockLines, MaximumBlockLines)) {
        const bool preformatted = !m_open.empty() && m_open.back().preformatted;
        splitBlock(preformatted ? displaymarks::Parted::Line : displaymarks::Parted::Space);
    } else {
        m_body += QChar(LineSeparator);
        beginBlock();
    }
    m_parted = true;
    m_run = 0;
}

void BoundedWriter::breakBlock(QChar separator)
{
    for (std::size_t index = m_open.size(); index > 0; --index) {
        Open& list = m_open[index - 1];
        if (list.role == ElementKind::List) {
            m_costs.admits(Cost::ListItems, list.items + ++list.separatedItems);
            break;
        }
    }
    // As a block does: a step may end here, the cut parting the blocks.
    if (!cutBeforeBlock()) {
        m_body += separator;
    }
    beginBlock();
    m_parted = true;
    m_run = 0;
    resetBlock();
}

void BoundedWriter::resetBlock()
{
    m_blockCharacters = 0;
    m_blockLines = 0;
    m_blockPictures = 0;
    m_blockFormatChanges = 0;
    m_blockDirectionChanges = 0;
    m_blockTabs = 0;
    m_blockDirection = QChar::DirON;
    m_lineFill = 0;
}

double BoundedWriter::linePixelsAround() const
{
    double linePixels = 0;
    for (const Open& each : m_open) {
        linePixels = std::max(linePixels, each.linePixels);
    }
    return linePixels;
}

void BoundedWriter::countElement(const QByteArray& tag)
{
    ++m_elementsByTag[tag];
    ++m_elements.elements;
    int& siblings = m_open.empty() ? m_bodyChildren : m_open.back().children;
    m_elements.mostSiblings = std::max(m_elements.mostSiblings, ++siblings);
    m_elements.deepest = std::max(m_elements.deepest, static_cast<int>(m_open.size()) + 1);
}

bool BoundedWriter::tableOverflows(int characters)
{
    if (depthOf(ElementKind::Table) == 0) {
        m_tableCharacters = 0;
        return false;
    }
    m_tableCharacters += characters;
    m_costs.admits(Cost::TableCharacters, m_tableCharacters);
    return m_tableCharacters > 2 * MaximumTableCharacters && m_costs.bounds();
}

void BoundedWriter::endTables()
{
    // A table is laid out whole at once: a long one goes on as another
    // after a row, and one whose row alone is too long (or too tall) ends,
    // its words going on after it.
    std::size_t table = 0;
    while (m_open[table].role != ElementKind::Table) {
        ++table;
    }
    // What stood outside the cells of the tables that end goes on after
    // them, with their rows.
    while (!m_displaced.empty() && m_displaced.back().closeLevel > table) {
        m_displaced.pop_back();
    }
    closeTo(table);
    m_tableCharacters = 0;
}

bool BoundedWriter::cutBeforeBlock()
{
    const bool outsideTables = depthOf(ElementKind::Table) == 0;
    const bool full =
        m_blocks - m_blocksAtCut >= MaximumStepBlocks || m_body.size() - m_stepStart >= MaximumStepCharacters;
    bool insideBlocks = false;
    if (!outsideTables || !full || m_body.isEmpty()
        || (editing() && (m_directionGoesOn || !reopensUnchanged(insideBlocks)))) {
        return false;
    }
    // The markup around goes on in the next step; the marker of an item
    // just begun stays with its content.
    const std::vector<Open> reopened = m_open;
    const QString marker = m_marker;
    m_marker.clear();
    const qsizetype closing = m_body.size();
    closeTo(0);
    const qsizetype at = m_body.size();
    m_blocksAtCut = m_blocks;
    m_stepStart = m_body.size();
    reopenAfterCut(reopened);
    m_blockCuts.push_back({closing, at, m_body.size(), insideBlocks});
    m_marker = marker;
    return true;
}

bool BoundedWriter::reopensUnchanged(bool& insideBlocks) const
{
    // Inline markup gives every block inside it the same; a list numbers
    // its items from one again.
    insideBlocks =
        std::any_of(m_open.begin(), m_open.end(), [](const Open& open) { return open.role == ElementKind::Block; });
    return std::all_of(m_open.begin(), m_open.end(), [](const Open& open) { return open.reopensUnchanged; });
}

void BoundedWriter::plainWords(QStringView text)
{
    const auto isSpace = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
               || c == QLatin1Char('\f');
    };
    const auto isSeparator = [](QChar c) { return c == QChar(LineSeparator) || c == QChar(ParagraphSeparator); };
    const bool preserves = !m_open.empty() && m_open.back().preformatted;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        // A line or paragraph separator is a line of its own, as a line
        // break is.
        if (isSeparator(c)) {
            plainLine();
            continue;
        }
        if (isSpace(c) && !preserves) {
            // The toolkit shows a run of white space as one space, and none
            // at the edge of a line.
            m_plainEdge = std::max(m_plainEdge, PlainEdge::Space);
            continue;
        }
        if (m_plainEdge == PlainEdge::Block && !m_plain.isEmpty()) {
            m_plain += QLatin1Char('\n');
        } else if (m_plainEdge == PlainEdge::Space && !m_plain.isEmpty() && !m_plain.endsWith(QLatin1Char('\n'))) {
            m_plain += QLatin1Char(' ');
        }
        m_plainEdge = PlainEdge::None;
        if (c == QLatin1Char('\r')) {
            m_plain += QLatin1Char('\n');
            continue;
        }
        // The rest of the word goes in whole.
        qsizetype end = at + 1;
        while (end < text.size() && !isSpace(text[end]) && !isSeparator(text[end])) {
            ++end;
        }
        m_plain += text.mid(at, end - at);
        at = end - 1;
    }
}

void BoundedWriter::plainEdge(PlainEdge edge)
{
    m_plainEdge = std::max(m_plainEdge, edge);
}

void BoundedWriter::plainLine()
{
    if (m_plainEdge == PlainEdge::Block && !m_plain.isEmpty()) {
        m_plain += QLatin1Char('\n');
    }
    m_plainEdge = PlainEdge::None;
    m_plain += QLatin1Char('\n');
}

void BoundedWriter::reopenAfterCut(const std::vector<Open>& reopened)
{
    for (std::size_t index = 0; index < reopened.size(); ++index) {
        Open each = reopened[index];
        if (each.role == ElementKind::List) {
            const bool continuesItem = index + 1 < reopened.size();
            const bool numbered = each.numbering.numbered();
            const QString marked = each.hidesBullets ? each.bulletAttributes : each.attributes;
            // The toolkit would number the list's items from one again: a
            // numbered list writes the markers of its later items itself.
            if (numbered) {
                each.attributes = each.writesMarkers ? each.attributes : WithoutMarkers(each.attributes);
                each.writesMarkers = true;
            } else {
                each.attributes = continuesItem ? WithoutMarkers(marked) : marked;
            }
            each.hidesBullets = !numbered && continuesItem;
            each.bulletAttributes = marked;
            each.continues = true;
            each.items = continuesItem ? 1 : 0;
        }
        AppendStartTag(m_body, each.tag, each.attributes);
        m_open.push_back(each);
        ++m_depths[static_cast<int>(each.role)];
    }
}

void BoundedWriter::splitBlock(displaymarks::Parted lost)
{
    m_body += displaymarks::Join(lost);
    // A block closed and opened again parts the words as the empty block
    // does.
    if (!cutBeforeBlock() || std::none_of(m_open.begin(), m_open.end(), [](const Open& open) {
            return open.role == ElementKind::Block || open.role == ElementKind::ListItem;
        })) {
        m_body += QLatin1String("<div></div>");
    }
    beginBlock();
    m_parted = true;
    m_run = 0;
    resetBlock();
    if (lost == displaymarks::Parted::Line) {
        // The line break goes on the other side of the cut.
        m_body += QStringLiteral("<br />");
        ++m_blockLines;
        beginBlock();
    }
}

void BoundedWriter::beginBlock()
{
    ++m_blocks;
    m_costs.admits(Cost::StepBlocks, m_blocks - m_blocksAtCut);
    const double linePixels = linePixelsAround();
    m_lineFill = 0;
    m_pageHeight += NormalLinePixels + linePixels;
    m_costs.admits(Cost::PageHeight, m_pageHeight);
    if (linePixels > 0 && !m_heights.take(linePixels)) {
        dropFontSizes();
    }
}

void BoundedWriter::dropFontSizes()
{
    std::size_t sized = m_open.size();
    for (std::size_t index = m_open.size(); index > 0; --index) {
        const Open& each = m_open[index - 1];
        if (each.role != ElementKind::Inline && each.role != ElementKind::Block) {
            break;
        }
        if (each.linePixels > 0) {
            sized = index - 1;
        }
    }
    // The page is as tall as it may be: the markup around goes on without
    // its font sizes.
    const std::vector<Open> reopened(m_open.begin() + static_cast<std::ptrdiff_t>(sized), m_open.end());
    closeTo(sized);
    for (const Open& each : reopened) {
        const bool sizes = each.linePixels > 0;
        AppendStartTag(m_body, each.tag, sizes ? each.sizeless : each.attributes);
        m_open.push_back(each);
        ++m_depths[static_cast<int>(each.role)];
        if (sizes) {
            m_open.back().attributes = each.sizeless;
            m_open.back().linePixels = 0;
        }
    }
}

void BoundedWriter::openList(const QByteArray& tag, const xmlChar** attributes)
{
    int start = 1;
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        int value = 0;
        if (NumberAttribute(at, "start", value)) {
            start = std::clamp(value, -1'000'000, 1'000'000);
        }
    }
    const ListNumbering numbering = ListNumbering::Of(tag, attributes);
    // Edited, a list is numbered as the toolkit numbers it.
    const bool writesMarkers = numbering.numbered() && start != 1 && !editing();
    const QString written = attributesOf(tag, attributes);
    open(tag, ElementKind::List, writesMarkers ? WithoutMarkers(written) : written);
    m_open.back().nextNumber = start;
    m_open.back().numbering = numbering;
    m_open.back().writesMarkers = writesMarkers;
}

void BoundedWriter::splitList()
{
    const Open list = m_open.back();
    closeTo(m_open.size() - 1);
    const bool writesMarkers = list.numbering.numbered();
    if (list.hidesBullets) {
        open(list.tag, list.role, list.bulletAttributes);
    } else {
        open(list.tag, list.role,
             writesMarkers && !list.writesMarkers ? WithoutMarkers(list.attributes) : list.attributes);
    }
    m_open.back().nextNumber = list.nextNumber;
    m_open.back().numbering = list.numbering;
    m_open.back().writesMarkers = writesMarkers;
    m_open.back().continues = true;
}

void BoundedWriter::writeMarker()
{
    m_body += m_itemMark;
    m_itemMark.clear();
    if (m_marker.isEmpty()) {
        return;
    }
    m_body += displaymarks::ItemNumber(m_marker, m_markerContinues, m_markerStyle);
    m_blockCharacters += static_cast<int>(m_marker.size());
    m_marker.clear();
}

void BoundedWriter::unwrap(const char* separator)
{
    if (separator) {
        separate(separator);
    }
    const PlainEdge edge = !separator                              ? PlainEdge::None
                           : std::strcmp(separator, "<br />") == 0 ? PlainEdge::Block
                                                                   : PlainEdge::Space;
    read(m_open.size(), separator, edge);
}

void BoundedWriter::read(std::size_t keep, const char* separator, PlainEdge edge)
{
    if (m_partsAsBlock) {
        edge = PlainEdge::Block;
    }
    plainEdge(edge);
    m_reading.push_back({keep, separator, edge});
}

void BoundedWriter::separate(const char* separator)
{
    // One break or space parts the words; a run of them would only add
    // empty lines.
    // Nor is anything written between the rows or cells of a table: its
    // cells part the words.
    const ElementKind around = innermost();
    if (m_parted || around == ElementKind::Table || around == ElementKind::Section || around == ElementKind::Row) {
        return;
    }
    enterFlow();
    const bool line = std::strcmp(separator, "<br />") == 0;
    const bool full = line ? !within(Cost::BlockLines, ++m_blockLines, MaximumBlockLines)
                           : !within(Cost::BlockCharacters, ++m_blockCharacters, MaximumBlockCharacters);
    if (full) {
        splitBlock(line ? displaymarks::Parted::Line : displaymarks::Parted::Space);
    } else {
        m_body += QLatin1String(separator);
    }
    m_parted = true;
    m_run = 0;
}

QString BoundedWriter::attributesOf(const QByteArray& element,
                                    const xmlChar** attributes,
                                    HeightAllowance& heights,
                                    bool fontSizes,
                                    richtextcosts::FormatValues* values)
{
    QString written;
    // A style's direction stands for the element's dir, before its own.
    QString styleDirection;
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        if (std::strcmp(reinterpret_cast<const char*>(at[0]), "style") == 0 && at[1]) {
            styleDirection = richtextstyle::StyleDirection(FromXml(at[1]));
        }
    }
    if (!styleDirection.isEmpty()) {
        written += QLatin1String(" dir=\"");
        written += styleDirection;
        written += QLatin1Char('"');
    }
    for (const xmlChar** at = attributes; at && at[0]; at += 2) {
        const char* name = reinterpret_cast<const char*>(at[0]);
        const AttributeRule* rule = FindAttributeRule(name, element);
        if (!rule || (!styleDirection.isEmpty() && std::strcmp(name, "dir") == 0)) {
            continue;
        }
        const QString value = at[1] ? FromXml(at[1]).trimmed() : QString();
        QString kept;
        double pixels = 0;
        switch (rule->value) {
        case AttributeValue::Style:
            kept = richtextstyle::BoundedStyle(value, heights, values);
            break;
        case AttributeValue::Keyword:
            kept = Consists(value, "", 16) ? value : QString();
            break;
        case AttributeValue::Name:
            kept = Consists(value, "#_- ", 200) ? value : QString();
            break;
        case AttributeValue::Face:
            kept = Consists(value, " ,_-'", 200) ? value : QString();
            break;
        case AttributeValue::FontStep: {
            if (!fontSizes) {
                break;
            }
            bool read = false;
            const int step = value.toInt(&read);
            const bool relative = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'));
            if (read) {
                kept = relative ? QStringLiteral("%1%2")
                                      .arg(QLatin1String(step < 0 ? "-" : "+"))
                                      .arg(std::min(std::abs(step), 6))
                                : QString::number(std::clamp(step, 1, 7));
            }
            break;
        }
        case AttributeValue::Reference:
            kept = value;
            break;
        case AttributeValue::Width:
            kept = richtextstyle::BoundedLengthAttribute(value, Measure::Extent);
            break;
        case AttributeValue::Height:
            kept = richtextstyle::BoundedLengthAttribute(value, Measure::Extent, &pixels);
            break;
        case AttributeValue::CellPadding:
            kept = richtextstyle::BoundedLengthAttribute(value, Measure::Spacing, &pixels);
            pixels *= 2;
            break;
        case AttributeValue::CellSpacing:
            kept = richtextstyle::BoundedLengthAttribute(value, Measure::Spacing, &pixels);
            break;
        case AttributeValue::TableBorder:
            kept = richtextstyle::BoundedLengthAttribute(value, Measure::Border, &pixels);
            pixels *= 2;
            break;
        case AttributeValue::Span:
            // Written with the cell's place in its row.
            break;
        case AttributeValue::Number: {
            bool read = false;
            const int number = value.toInt(&read);
            kept = read ? QString::number(std::clamp(number, -1'000'000, 1'000'000)) : QString();
            break;
        }
        case AttributeValue::Flag:
            kept = QString::fromLatin1(name);
            break;
        }
        // Every value of a format (a colour, a face, a size, a link's target,
        // an anchor's name) is a format of its own; a picture's name is not.
        const bool format = rule->value == AttributeValue::Name || rule->value == AttributeValue::Face
                            || rule->value == AttributeValue::FontStep
                            || (rule->value == AttributeValue::Reference && std::strcmp(name, "href") == 0);
        if (!kept.isEmpty() && format && values && !values->admits(QString::fromLatin1(name), kept)) {
            continue;
        }
        if (!kept.isEmpty() && heights.take(pixels)) {
            written += QLatin1Char(' ');
            written += QLatin1String(name);
            written += QLatin1String("=\"");
            AppendEscaped(written, kept, true);
            written += QLatin1Char('"');
        }
    }
    return written;
}

QString BoundedWriter::pictureAttributes(const xmlChar** attributes)
{
    constexpr double MarkPixels = 16;
    QString kept = attributesOf(QByteArrayLiteral("img"), attributes);
    static const QRegularExpression Width(QStringLiteral(" width=\"([0-9.]+)(%?)\""));
    static const QRegularExpression Height(QStringLiteral(" height=\"([0-9.]+)(%?)\""));
    const QRegularExpressionMatch width = Width.match(kept);
    const QRegularExpressionMatch height = Height.match(kept);
    // A picture wider than the page makes the line after it as tall as
    // itself: its height counts twice.
    if (width.hasMatch() && height.hasMatch()) {
        if (!height.captured(2).isEmpty() || m_heights.take(height.captured(1).toDouble())) {
            return kept;
        }
        kept.remove(Width);
        kept.remove(Height);
        return kept + QStringLiteral(" width=\"%1\" height=\"%1\"").arg(MarkPixels);
    }
    // Given one dimension alone, the toolkit takes the other from the
    // picture: from a picture of the folders in proportion, and from the
    // mark of a picture not found a length without bound. The other is
    // given: in proportion, within the bound of a length, for a picture of
    // the folders, and as long for any other, as the mark is square.
    const QRegularExpressionMatch& given = width.hasMatch() ? width : height;
    const std::optional<QSize> size = m_pictureSizes.of(PictureSource(attributes));
    const QSize found = size.value_or(QSize());
    QString other;
    bool fits = true;
    if (given.hasMatch() && given.captured(2).isEmpty()) {
        const double length = given.captured(1).toDouble();
        double otherLength = length;
        if (found.isValid()) {
            const double ratio = width.hasMatch() ? static_cast<double>(found.height()) / found.width()
                                                  : static_cast<double>(found.width()) / found.height();
            otherLength = std::min(std::round(length * ratio), richtextstyle::MaximumExtent);
            other = QString::number(otherLength);
        } else {
            other = given.captured(1);
        }
        fits = width.hasMatch() ? m_heights.take(2 * otherLength) : m_heights.take(length);
        // A length of 0 is shown at the size of a mark.
        fits = fits && length > 0;
    } else {
        if (given.hasMatch()) {
            kept.remove(given.regularExpression());
        }
        // Without a size in pixels, a picture of the folders is shown at its
        // own, which counts twice as it has a width; one that was not looked
        // up is shown at the size of a mark.
        fits = found.isValid() ? m_heights.take(2.0 * found.height()) : m_heights.take(MarkPixels) && size.has_value();
    }
    if (!fits) {
        // The page is as tall as it may be: a mark's size.
        kept.remove(Width);
        kept.remove(Height);
        return kept + QStringLiteral(" width=\"%1\" height=\"%1\"").arg(MarkPixels);
    }
    if (!other.isEmpty()) {
        kept += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(width.hasMatch() ? "height" : "width"), other);
    }
    return kept;
}

BoundedWriter& WriterOf(void* context)
{
    return *static_cast<BoundedWriter*>(static_cast<htmlParserCtxtPtr>(context)->_private);
}

void OnStartElement(void* context, const xmlChar* name, const xmlChar** attributes)
{
    // The parser reports a start tag it read with the tag's end ('>', "/>")
    // or the text's end next; a paragraph it opens for words that stand
    // before the body's first element, with those words next.
    const xmlParserInputPtr input = static_cast<htmlParserCtxtPtr>(context)->input;
    const xmlChar next = input && input->cur ? *input->cur : 0;
    const bool implied =
        std::strcmp(reinterpret_cast<const char*>(name), "p") == 0 && next != '>' && next != '/' && next != 0;
    WriterOf(context).start(reinterpret_cast<const char*>(name), attributes, implied);
}

// Whether the text before `at` (from `base` on) ends with the end tag of
// `name`.
bool AfterEndTagOf(const xmlChar* base, const xmlChar* at, const char* name)
{
    const xmlChar* before = at;
    if (before == base || *--before != '>') {
        return false;
    }
    while (before > base && std::isspace(before[-1])) {
        --before;
    }
    const std::size_t length = std::strlen(name);
    if (static_cast<std::size_t>(before - base) < length + 2) {
        return false;
    }
    before -= length;
    return before[-2] == '<' && before[-1] == '/'
           && xmlStrncasecmp(before, reinterpret_cast<const xmlChar*>(name), static_cast<int>(length)) == 0;
}

void OnEndElement(void* context, const xmlChar* name)
{
    // The parser closes what is still open at the text's end with nothing
    // left to read; an end tag it read last leaves its '>' just before.
    const xmlParserInputPtr input = static_cast<htmlParserCtxtPtr>(context)->input;
    const bool atTextEnd = input && input->cur && *input->cur == 0 && input->cur > input->base && input->cur[-1] != '>';
    const char* ended = reinterpret_cast<const char*>(name);
    // An element it ends for a start tag it reads next, not for an end tag
    // of its own: that tag's name.
    QByteArray beforeStart;
    if (input && input->cur && input->cur[0] == '<' && std::isalpha(input->cur[1])
        && !AfterEndTagOf(input->base, input->cur, ended)) {
        // Only the few elements a list ends for matter: a name is read no
        // further than theirs.
        constexpr int LongestName = 16;
        for (const xmlChar* tag = input->cur + 1; std::isalnum(*tag) && beforeStart.size() < LongestName; ++tag) {
            beforeStart += static_cast<char>(std::tolower(*tag));
        }
    }
    WriterOf(context).end(atTextEnd, ended, beforeStart);
}

void OnCharacters(void* context, const xmlChar* text, int length)
{
    WriterOf(context).text(FromXml(text, length));
}

void OnParserError(void* context, xmlErrorPtr error)
{
    // An end tag that ends nothing the parser holds open.
    if (error && error->code == XML_ERR_TAG_NAME_MISMATCH && error->str1) {
        WriterOf(context).strayEnd(error->str1);
    }
}

}  // namespace

BoundedPage BoundedBody(const QString& html, Purpose purpose)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });

    QString input = html;
    // A NUL would end the parser's reading early; the words after it stay.
    input.replace(QChar(0), QChar::ReplacementCharacter);
    // The toolkit writes a list item's style twice, the first one empty; the
    // parser keeps only the first of two attributes of one name.
    input.replace(QLatin1String("<li style=\"\" style=\""), QLatin1String("<li style=\""));
    // Far deeper than anything kept, and shallow enough that the parser's
    // search of its open elements stays cheap.
    constexpr int MaximumParserDepth = 128;
    const QByteArray bytes = WithinNestingDepth(input.toUtf8(), MaximumParserDepth);

    BoundedWriter writer(purpose);
    htmlParserCtxtPtr context = htmlCreateMemoryParserCtxt(bytes.constData(), static_cast<int>(bytes.size()));
    if (!context) {
        return writer.page();
    }
    htmlSAXHandler handler{};
    handler.startElement = OnStartElement;
    handler.endElement = OnEndElement;
    handler.characters = OnCharacters;
    handler.ignorableWhitespace = OnCharacters;
    handler.cdataBlock = OnCharacters;
    handler.serror = OnParserError;
    handler.initialized = XML_SAX2_MAGIC;
    *context->sax = handler;
    context->userData = context;
    context->_private = &writer;
    // The text was decoded already: a charset it names is not read again.
    htmlCtxtUseOptions(context, HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING
                                    | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE);
    xmlSwitchEncoding(context, XML_CHAR_ENCODING_UTF8);
    htmlParseDocument(context);
    htmlFreeParserCtxt(context);
    return writer.page();
}

QString BoundedPage::envelopeStart() const
{
    return QStringLiteral("%1<head>%2</head><body%3>")
        .arg(QLatin1String(inHtmlElement ? "<html>" : ""), head, bodyAttributes);
}

QString BoundedPage::html() const
{
    return envelopeStart() + pieces.join(QString()) + QLatin1String(EnvelopeEnd);
}

HtmlParts BoundedPage::parts() const
{
    HtmlParts parts;
    parts.setEnvelope(envelopeStart(), QLatin1String(EnvelopeEnd));
    for (const QString& piece : pieces) {
        parts.appendPart(piece);
    }
    return parts;
}

HtmlParts BoundedPage::stepParts() const
{
    HtmlParts parts;
    parts.setEnvelope(envelopeStart(), QLatin1String(EnvelopeEnd));
    auto blockCut = blockCuts.begin();
    for (int index = 0; index < pieces.size(); ++index) {
        const QString& piece = pieces.at(index);
        int from = 0;
        for (; blockCut != blockCuts.end() && blockCut->first == index; ++blockCut) {
            if (from == 0) {
                parts.appendPart(piece.left(blockCut->second));
            } else {
                parts.appendBlockPart(piece.mid(from, blockCut->second - from));
            }
            from = blockCut->second;
        }
        if (from == 0) {
            parts.appendPart(piece);
        } else {
            parts.appendBlockPart(piece.mid(from));
        }
    }
    // What shows in place of the page when it costs too much.
    parts.setPlainText(plainText);
    parts.setCostly(costly);
    return parts;
}

HtmlParts EditingSteps(const QString& html)
{
    return BoundedBody(html, Purpose::Editing).stepParts();
}

QString BoundedHtml(const QString& html)
{
    return BoundedBody(html).html();
}

}  // namespace richtextintake
