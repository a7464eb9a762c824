/*
 * Turns a selection snapshot into the bytes of an OpenDocument text: a content.xml built by hand,
 * packed with its manifest into a zip. A Pass walks the snapshot's items, blocks, runs and tables,
 * and collects the body and the automatic styles in two strings, because a style is found during
 * the walk but has to stand before the body. written() makes one pass that only checks and a
 * second that writes; both take the same path through the same methods, so they refuse the same
 * structures. A refusal yields no bytes, and the caller then has to use another writer.
 */
#include "library/gui/richtext/selectionodfwriter.h"

#include "library/gui/richtext/knownproperties.h"
#include "library/gui/richtext/selectionsnapshot.h"
#include "library/gui/richtext/storedzip.h"

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>
#include <QTextFrameFormat>
#include <QTextLength>
#include <QTextListFormat>
#include <QTextTableCellFormat>
#include <QTextTableFormat>
#include <QVariant>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace {

// AlignAbsolute is only a modifier and is masked off, so left with or without it passes. An
// alignment of 0, or one with a vertical flag, equals none of the four sides and is refused;
// OdfParagraphProperties relies on this when its default case writes "justify".
bool OdfBlockAlignmentWritten(const QTextFormat& format, int property)
{
    const int side = format.intProperty(property) & ~Qt::AlignAbsolute;
    return side == Qt::AlignLeft || side == Qt::AlignRight || side == Qt::AlignHCenter || side == Qt::AlignJustify;
}

// The range runs from the first to the last value of Qt's VerticalAlignment, 0 to 6, so a number
// outside the enumeration is refused instead of falling into a default case further down.
bool OdfVerticalAlignmentWritten(const QTextFormat& format, int property)
{
    const int alignment = format.intProperty(property);
    return alignment >= QTextCharFormat::AlignNormal && alignment <= QTextCharFormat::AlignBaseline;
}

// Used for a list's indent, which openLists() takes as the number of levels to hold open. With an
// indent of -1, closeLists() would go on popping after m_levels is empty.
bool OdfNotNegative(const QTextFormat& format, int property)
{
    return format.intProperty(property) >= 0;
}

// The properties the writer knows, of each kind of format, written as the
// toolkit's writer writes them or, as it does, not at all (a block's
// direction, heading level and ruler, a run's families and relative or pixel size,
// an anchor's names, a table's margins and spacing, a frame's border): a
// selection of any other, or of a value not listed, leaves by the toolkit's
// writer.
constexpr KnownProperty OdfKnownProperties[] = {
    {FormatKind::Block, QTextFormat::ObjectIndex, nullptr},
    {FormatKind::Block, QTextFormat::LayoutDirection, nullptr},
    {FormatKind::Block, QTextFormat::BlockAlignment, OdfBlockAlignmentWritten},
    {FormatKind::Block, QTextFormat::BlockTopMargin, nullptr},
    {FormatKind::Block, QTextFormat::BlockBottomMargin, nullptr},
    {FormatKind::Block, QTextFormat::BlockLeftMargin, nullptr},
    {FormatKind::Block, QTextFormat::BlockRightMargin, nullptr},
    {FormatKind::Block, QTextFormat::TextIndent, nullptr},
    {FormatKind::Block, QTextFormat::BlockIndent, nullptr},
    {FormatKind::Block, QTextFormat::BlockNonBreakableLines, nullptr},
    {FormatKind::Block, QTextFormat::HeadingLevel, nullptr},
    {FormatKind::Block, QTextFormat::BlockTrailingHorizontalRulerWidth, nullptr},

    {FormatKind::Char, QTextFormat::FontFamilies, nullptr},
    {FormatKind::Char, QTextFormat::FontSizeAdjustment, nullptr},
    {FormatKind::Char, QTextFormat::FontPixelSize, nullptr},
    {FormatKind::Char, QTextFormat::FontPointSize, nullptr},
    {FormatKind::Char, QTextFormat::FontWeight, nullptr},
    {FormatKind::Char, QTextFormat::FontItalic, nullptr},
    {FormatKind::Char, QTextFormat::FontUnderline, nullptr},
    {FormatKind::Char, QTextFormat::TextUnderlineStyle, knownvalues::PlainUnderline},
    {FormatKind::Char, QTextFormat::FontStrikeOut, nullptr},
    {FormatKind::Char, QTextFormat::TextVerticalAlignment, OdfVerticalAlignmentWritten},
    {FormatKind::Char, QTextFormat::ForegroundBrush, knownvalues::SolidOpaque},
    {FormatKind::Char, QTextFormat::BackgroundBrush, knownvalues::SolidOpaque},
    {FormatKind::Char, QTextFormat::IsAnchor, nullptr},
    {FormatKind::Char, QTextFormat::AnchorHref, nullptr},
    {FormatKind::Char, QTextFormat::AnchorName, nullptr},

    {FormatKind::List, QTextFormat::ListStyle, knownvalues::NamedListStyle},
    {FormatKind::List, QTextFormat::ListIndent, OdfNotNegative},

    {FormatKind::Table, QTextFormat::ObjectType, nullptr},
    {FormatKind::Table, QTextFormat::FrameBorder, nullptr},
    {FormatKind::Table, QTextFormat::FrameMargin, nullptr},
    {FormatKind::Table, QTextFormat::FrameTopMargin, nullptr},
    {FormatKind::Table, QTextFormat::FrameBottomMargin, nullptr},
    {FormatKind::Table, QTextFormat::FrameLeftMargin, nullptr},
    {FormatKind::Table, QTextFormat::FrameRightMargin, nullptr},
    {FormatKind::Table, QTextFormat::FrameWidth, nullptr},
    {FormatKind::Table, QTextFormat::FrameHeight, knownvalues::Variable},
    {FormatKind::Table, QTextFormat::FrameBorderBrush, knownvalues::GreyBorderBrush},
    {FormatKind::Table, QTextFormat::FrameBorderStyle, knownvalues::OutsetBorderStyle},
    {FormatKind::Table, QTextFormat::TableColumns, nullptr},
    {FormatKind::Table, QTextFormat::TableColumnWidthConstraints, knownvalues::AllVariable},
    {FormatKind::Table, QTextFormat::TableCellSpacing, nullptr},
    {FormatKind::Table, QTextFormat::TableCellPadding, nullptr},
    {FormatKind::Table, QTextFormat::TableHeaderRowCount, knownvalues::Zero},
    {FormatKind::Table, QTextFormat::TableBorderCollapse, knownvalues::NotTrue},
    {FormatKind::Table, QTextFormat::CssFloat, knownvalues::Zero},
    {FormatKind::Table, QTextFormat::LayoutDirection, knownvalues::LeftToRight},
    {FormatKind::Table, QTextFormat::BlockAlignment, knownvalues::SideAlignment},

    {FormatKind::Frame, QTextFormat::CssFloat, knownvalues::Zero},
    {FormatKind::Frame, QTextFormat::LayoutDirection, knownvalues::LeftToRight},
    {FormatKind::Frame, QTextFormat::FrameBorder, nullptr},
    {FormatKind::Frame, QTextFormat::FrameWidth, knownvalues::Variable},
    {FormatKind::Frame, QTextFormat::FrameHeight, knownvalues::Variable},
    {FormatKind::Frame, QTextFormat::FrameTopMargin, nullptr},
    {FormatKind::Frame, QTextFormat::FrameBottomMargin, nullptr},
    {FormatKind::Frame, QTextFormat::FrameLeftMargin, nullptr},
    {FormatKind::Frame, QTextFormat::FrameRightMargin, nullptr},
    {FormatKind::Frame, QTextFormat::FrameBorderBrush, knownvalues::SolidOpaque},
    {FormatKind::Frame, QTextFormat::FrameBorderStyle, nullptr},

    // A cell's char properties the toolkit's writer writes nowhere.
    {FormatKind::Cell, QTextFormat::ObjectIndex, nullptr},
    {FormatKind::Cell, QTextFormat::ObjectType, nullptr},
    {FormatKind::Cell, QTextFormat::TableCellRowSpan, nullptr},
    {FormatKind::Cell, QTextFormat::TableCellColumnSpan, nullptr},
    {FormatKind::Cell, QTextFormat::BackgroundBrush, knownvalues::SolidOpaque},
    {FormatKind::Cell, QTextFormat::TextVerticalAlignment, OdfVerticalAlignmentWritten},
    {FormatKind::Cell, QTextFormat::TableCellTopPadding, nullptr},
    {FormatKind::Cell, QTextFormat::TableCellBottomPadding, nullptr},
    {FormatKind::Cell, QTextFormat::TableCellLeftPadding, nullptr},
    {FormatKind::Cell, QTextFormat::TableCellRightPadding, nullptr},
    {FormatKind::Cell, QTextFormat::FontFamilies, nullptr},
    {FormatKind::Cell, QTextFormat::FontSizeAdjustment, nullptr},
    {FormatKind::Cell, QTextFormat::FontPixelSize, nullptr},
    {FormatKind::Cell, QTextFormat::FontPointSize, nullptr},
    {FormatKind::Cell, QTextFormat::FontWeight, nullptr},
    {FormatKind::Cell, QTextFormat::FontItalic, nullptr},
    {FormatKind::Cell, QTextFormat::FontUnderline, nullptr},
    {FormatKind::Cell, QTextFormat::TextUnderlineStyle, knownvalues::PlainUnderline},
    {FormatKind::Cell, QTextFormat::FontStrikeOut, nullptr},
    {FormatKind::Cell, QTextFormat::ForegroundBrush, knownvalues::SolidOpaque},
};

// Whether the toolkit's writer writes `c` of a run as it is (or, a tab or a
// line separator, as its element): it drops or stops at the others.
bool OdfWrittenAsItIs(char16_t c)
{
    // Stricter than XmlCarries(): a line feed or carriage return within a run is refused here
    // although XML could hold it, and of the control characters below U+0020 only the tab passes,
    // which words() turns into an element.
    if (c < 0x20) {
        return c == u'\t';
    }
    // U+2028 passes, as words() has an element for it, while U+2029 does not. U+FDD0 and U+FDD1
    // are the marks Qt keeps in a document's text for the start and end of a frame or cell. U+FFFC
    // stands for an inline object such as a picture, so a run that holds one sends the whole
    // selection to the other writer.
    return c != QChar::ParagraphSeparator && c != 0xFDD0 && c != 0xFDD1 && c != QChar::ObjectReplacementCharacter
           && c != 0xFFFE && c != 0xFFFF;
}

bool OdfTextWritten(QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c.isHighSurrogate()) {
            if (at + 1 >= text.size() || !text.at(at + 1).isLowSurrogate()) {
                return false;
            }
            // Steps over the low half of the pair; the next turn would otherwise take it for a
            // lone surrogate and refuse the text.
            ++at;
        } else if (c.isLowSurrogate() || !OdfWrittenAsItIs(c.unicode())) {
            return false;
        }
    }
    return true;
}

// A length of the page (pixels) as the writer writes it, in points.
QString OdfPoints(double pixels)
{
    // At 96 pixels and 72 points to the inch a pixel is 0.75 points, so 10 pixels become "7.5pt".
    // QString::number() keeps six significant digits and always uses a point for the decimals,
    // whatever the locale.
    return QString::number(pixels * 0.75) + QLatin1String("pt");
}

// Appends `text` piece by piece: `from` marks the start of what is not yet copied, and each entity
// first flushes the text before it. For "a<b" the turn at 1 appends "a" and "&lt;" and sets `from`
// to 2, and the last line appends "b". Characters that XML cannot hold pass through unchanged,
// which is why carriedByXml() looks at the result.
void OdfPutEscaped(QString& to, QStringView text, bool attribute)
{
    qsizetype from = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        QLatin1String entity;
        switch (text.at(at).unicode()) {
        case u'&':
            entity = QLatin1String("&amp;");
            break;
        case u'<':
            entity = QLatin1String("&lt;");
            break;
        case u'>':
            entity = QLatin1String("&gt;");
            break;
        case u'"':
            entity = QLatin1String("&quot;");
            break;
        // An XML reader turns a bare tab or line end in an attribute value into a space, so there
        // they are written as character references. In element text they stay as they are, the
        // empty entity leaving them in the pending piece.
        case u'\t':
            entity = attribute ? QLatin1String("&#9;") : QLatin1String();
            break;
        case u'\n':
            entity = attribute ? QLatin1String("&#10;") : QLatin1String();
            break;
        case u'\r':
            entity = attribute ? QLatin1String("&#13;") : QLatin1String();
            break;
        default:
            break;
        }
        if (entity.size() > 0) {
            to += text.mid(from, at - from);
            to += entity;
            from = at + 1;
        }
    }
    to += text.mid(from);
}

// Gives the attribute with a leading space, so that results can be joined straight after an
// element's name or after each other. Only the value is escaped; the name has to be a valid one
// already.
QString OdfAttribute(QLatin1String name, QStringView value)
{
    QString written = QLatin1String(" ") + name + QLatin1String("=\"");
    OdfPutEscaped(written, value, true);
    written += QLatin1Char('"');
    return written;
}

// The properties the toolkit's writer writes of a run's format: the family
// it names for every run whatever the run's own, and the others where the
// format holds them.
QString OdfTextProperties(const QTextCharFormat& format)
{
    QString written;
    if (format.hasProperty(QTextFormat::FontWeight)) {
        const int weight = format.intProperty(QTextFormat::FontWeight);
        // Bold, 700, is written as its word and normal, 400, not at all; another weight such as
        // 600 is written as the number.
        if (weight == QFont::Bold) {
            written += QLatin1String(" fo:font-weight=\"bold\"");
        } else if (weight != QFont::Normal) {
            written += OdfAttribute(QLatin1String("fo:font-weight"), QString::number(weight));
        }
    }
    if (format.boolProperty(QTextFormat::FontItalic)) {
        written += QLatin1String(" fo:font-style=\"italic\"");
    }
    written += QLatin1String(" fo:font-family=\"Sans\"");
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        written +=
            OdfAttribute(QLatin1String("fo:font-size"),
                         QString::number(format.doubleProperty(QTextFormat::FontPointSize)) + QLatin1String("pt"));
    }
    // intProperty() gives 0 for a property that is not set, the same as NoUnderline, so whether
    // the style is set has to be asked separately. Where it is set it outweighs FontUnderline: a
    // run with FontUnderline true and the style NoUnderline gets the type "none" and the style
    // "none".
    const bool styled = format.hasProperty(QTextFormat::TextUnderlineStyle);
    const int underlineStyle = format.intProperty(QTextFormat::TextUnderlineStyle);
    if (format.hasProperty(QTextFormat::FontUnderline)) {
        const bool underlined = styled ? underlineStyle == QTextCharFormat::SingleUnderline
                                       : format.boolProperty(QTextFormat::FontUnderline);
        written += underlined ? QLatin1String(" style:text-underline-type=\"single\"")
                              : QLatin1String(" style:text-underline-type=\"none\"");
    }
    if (format.hasProperty(QTextFormat::FontStrikeOut)) {
        written += format.boolProperty(QTextFormat::FontStrikeOut)
                       ? QLatin1String(" style:text-line-through-type=\"single\"")
                       : QLatin1String(" style:text-line-through-type=\"none\"");
    }
    if (styled) {
        written += underlineStyle == QTextCharFormat::SingleUnderline
                       ? QLatin1String(" style:text-underline-style=\"solid\"")
                       : QLatin1String(" style:text-underline-style=\"none\"");
    }
    if (format.hasProperty(QTextFormat::TextVerticalAlignment)) {
        QLatin1String position;
        switch (format.intProperty(QTextFormat::TextVerticalAlignment)) {
        case QTextCharFormat::AlignSuperScript:
            position = QLatin1String("super");
            break;
        case QTextCharFormat::AlignSubScript:
            position = QLatin1String("sub");
            break;
        case QTextCharFormat::AlignTop:
            position = QLatin1String("100%");
            break;
        case QTextCharFormat::AlignBottom:
            position = QLatin1String("-100%");
            break;
        case QTextCharFormat::AlignBaseline:
            position = QLatin1String("");
            break;
        // With the values that OdfVerticalAlignmentWritten() lets through, this is reached by
        // AlignNormal and AlignMiddle.
        default:
            position = QLatin1String("0%");
            break;
        }
        written += QLatin1String(" style:text-position=\"") + position + QLatin1Char('"');
    }
    // QColor::name() gives "#rrggbb" without the alpha, so a translucent colour would come out as
    // a full one. The table of known properties therefore ties both brushes to
    // knownvalues::SolidOpaque.
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        written +=
            OdfAttribute(QLatin1String("fo:color"), format.brushProperty(QTextFormat::ForegroundBrush).color().name());
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush)) {
        written += OdfAttribute(QLatin1String("fo:background-color"),
                                format.brushProperty(QTextFormat::BackgroundBrush).color().name());
    }
    return written;
}

// Writes an attribute only where the format holds the property: a margin explicitly set to 0 comes
// out as "0pt", while one that was never set is left out, so that the reader's own default
// applies.
QString OdfParagraphProperties(const QTextBlockFormat& format)
{
    QString written;
    if (format.hasProperty(QTextFormat::BlockAlignment)) {
        const int alignment = format.intProperty(QTextFormat::BlockAlignment);
        // Plain left and right follow the direction of the text and become "start" and "end"; with
        // AlignAbsolute they mean the sides of the page. AlignLeft alone, 0x0001, gives "start",
        // and with the flag, 0x0011, it gives "left".
        const bool absolute = alignment & Qt::AlignAbsolute;
        QLatin1String side;
        switch (alignment & ~Qt::AlignAbsolute) {
        case Qt::AlignLeft:
            side = absolute ? QLatin1String("left") : QLatin1String("start");
            break;
        case Qt::AlignRight:
            side = absolute ? QLatin1String("right") : QLatin1String("end");
            break;
        case Qt::AlignHCenter:
            side = QLatin1String("center");
            break;
        default:
            side = QLatin1String("justify");
            break;
        }
        written += QLatin1String(" fo:text-align=\"") + side + QLatin1Char('"');
    }
    if (format.hasProperty(QTextFormat::BlockTopMargin)) {
        written += OdfAttribute(QLatin1String("fo:margin-top"), OdfPoints(format.topMargin()));
    }
    if (format.hasProperty(QTextFormat::BlockBottomMargin)) {
        written += OdfAttribute(QLatin1String("fo:margin-bottom"), OdfPoints(format.bottomMargin()));
    }
    // The indent is added to the margin as the pixels it is not.
    if (format.hasProperty(QTextFormat::BlockLeftMargin) || format.hasProperty(QTextFormat::BlockIndent)) {
        // A left margin of 40 with an indent of 2 makes 42 pixels, "31.5pt". Where only one of the
        // two is set, the other reads as 0.
        written += OdfAttribute(QLatin1String("fo:margin-left"), OdfPoints(format.leftMargin() + format.indent()));
    }
    if (format.hasProperty(QTextFormat::BlockRightMargin)) {
        written += OdfAttribute(QLatin1String("fo:margin-right"), OdfPoints(format.rightMargin()));
    }
    if (format.hasProperty(QTextFormat::TextIndent)) {
        written += OdfAttribute(QLatin1String("fo:text-indent"), OdfPoints(format.textIndent()));
    }
    if (format.hasProperty(QTextFormat::BlockNonBreakableLines)) {
        written += format.nonBreakableLines() ? QLatin1String(" fo:keep-together=\"true\"")
                                              : QLatin1String(" fo:keep-together=\"false\"");
    }
    return written;
}

// Gives the one level that a list style here describes, the level being the list's indent. A style
// with a number format becomes a number element and the others a bullet element; `number` being
// empty is what tells them apart, so a new numbered style has to set it.
QString OdfListLevelStyle(const QTextListFormat& format)
{
    const int level = format.indent();
    QString written;
    QLatin1String number;
    QString bullet;
    switch (format.style()) {
    case QTextListFormat::ListDecimal:
        number = QLatin1String("1");
        break;
    case QTextListFormat::ListLowerAlpha:
        number = QLatin1String("a");
        break;
    case QTextListFormat::ListUpperAlpha:
        number = QLatin1String("A");
        break;
    case QTextListFormat::ListLowerRoman:
        number = QLatin1String("i");
        break;
    case QTextListFormat::ListUpperRoman:
        number = QLatin1String("I");
        break;
    case QTextListFormat::ListDisc:
        bullet = QString(QChar(0x25CF));
        break;
    case QTextListFormat::ListCircle:
        bullet = QString(QChar(0x25CB));
        break;
    case QTextListFormat::ListSquare:
        bullet = QString(QChar(0x25A1));
        break;
    default:
        break;
    }
    // This level has to equal the depth at which openLists() nests the list, which it takes from
    // the same indent(); a reader looks up the style's level by that depth.
    const QString levelAttribute = OdfAttribute(QLatin1String("text:level"), QString::number(level));
    const QString element = number.size() > 0 ? QStringLiteral("text:list-level-style-number")
                                              : QStringLiteral("text:list-level-style-bullet");
    written += QLatin1String("\n      <") + element;
    if (number.size() > 0) {
        written += QLatin1String(" style:num-format=\"") + number + QLatin1String("\" style:num-suffix=\".\"");
    } else {
        written += OdfAttribute(QLatin1String("text:bullet-char"), bullet);
    }
    written += levelAttribute + QLatin1String(">");
    // Each level moves the label in by 8 mm, so a list of indent 2 starts at "16mm".
    written += QLatin1String("\n        <style:list-level-properties fo:text-align=\"start\" text:space-before=\"")
               + QString::number(8 * level) + QLatin1String("mm\"/>");
    written += QLatin1String("\n      </") + element + QLatin1String(">");
    return written;
}

// Declares the prefixes that the styles and the body use; an element or attribute with a prefix
// that is missing here would make the XML invalid for a reader that knows namespaces. The root
// element stays open, and Pass::content() closes it.
const QLatin1String
    OdfContentStart("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.2\">");

// Names what the package holds, so a file that written() adds to the zip needs an entry here as
// well. It is an array and not a pointer, so that sizeof gives its length.
const char OdfManifest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
    "manifest:version=\"1.2\">\n"
    " <manifest:file-entry manifest:media-type=\"application/vnd.oasis.opendocument.text\" "
    "manifest:full-path=\"/\"/>\n"
    " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"content.xml\"/>\n"
    "</manifest:manifest>\n";

// The same type that the manifest gives for "/"; the two have to agree.
const char OdfMimeType[] = "application/vnd.oasis.opendocument.text";

// The first of `formats` equal to each: the document made of a snapshot holds
// equal formats once, and runs of one format as one.
template <typename Format>
std::vector<int> OdfFirstEqual(const std::vector<Format>& formats)
{
    // Gives for each index the lowest index with an equal format. Formats A, B, A, A give 0, 1, 0,
    // 0, so the runs of the first, third and fourth all count as format 0.
    std::vector<int> first(formats.size());
    for (std::size_t at = 0; at < formats.size(); ++at) {
        first[at] = static_cast<int>(at);
        for (std::size_t before = 0; before < at; ++before) {
            // Compares only with formats that are themselves the first of their kind. An index
            // that points elsewhere has an equal further down that was already compared, so many
            // repeats of a few formats cost few comparisons.
            if (first[before] == static_cast<int>(before) && formats[before] == formats[at]) {
                first[at] = static_cast<int>(before);
                break;
            }
        }
    }
    return first;
}

}  // namespace

// One pass over the snapshot: written, or only walked to see whether the
// writer knows all of it.
class SelectionOdfWriter::Pass
{
public:
    // The three lists of style names get one empty entry for each format or list. An empty entry
    // means that the style is not yet written, and as the lists never grow, the references that
    // blockStyle(), charStyle() and listStyle() return stay valid.
    Pass(const SelectionSnapshot& snapshot, bool writing)
        : m_snapshot(snapshot)
        , m_writing(writing)
        , m_charFirst(OdfFirstEqual(snapshot.charFormats()))
        , m_blockStyles(snapshot.blockFormats().size())
        , m_charStyles(snapshot.charFormats().size())
        , m_listStyles(snapshot.lists().size())
    {
        if (writing) {
            // A guess at the final size, meant to spare the string most of its growing: the markup
            // makes the body several times as long as the text.
            m_body.reserve(snapshot.text().size() * 3 + 4096);
        }
    }

    // `formatsKnown` where an earlier pass found them so.
    bool run(bool formatsKnown = false)
    {
        // A Pass serves for one run, as its strings, counters and style names are not reset. The
        // formats and characters are checked before the walk, since the walk takes them as known
        // when it looks up styles.
        if (!formatsKnown && !known()) {
            return false;
        }
        // The body stands inside three elements, office:document-content, office:body and
        // office:text, so its children are indented by six spaces.
        m_depth = 3;
        frame(m_snapshot.items());
        // known() judges formats and text on their own; what depends on how blocks, lists and
        // tables stand together shows only in the walk, which then clears m_known.
        return m_known;
    }

    // Looks through the finished strings, because known() tests the text of the runs but not that
    // of the formats. Escaping has left a lone surrogate or a control character of a link's target
    // as it was, so it is still found here.
    bool carriedByXml() const { return XmlCarries(m_styles) && XmlCarries(m_body); }

    // Joins the styles and the body only now, when the walk has met every format that needs a
    // style. The two halves are turned into UTF-8 separately, which spares a second UTF-16 copy of
    // a large body.
    QByteArray content() const
    {
        QString head = OdfContentStart;
        head += QLatin1String("\n  <office:automatic-styles>");
        head += m_styles;
        head += QLatin1String("\n  </office:automatic-styles>\n  <office:body>\n    <office:text>");
        QByteArray content = head.toUtf8();
        content += m_body.toUtf8();
        content += "\n    </office:text>\n  </office:body>\n</office:document-content>\n";
        return content;
    }

private:
    // Whether every format and every run's characters are of what the writer
    // knows.
    bool known() const
    {
        for (const QTextBlockFormat& format : m_snapshot.blockFormats()) {
            if (!KnownFormat(OdfKnownProperties, FormatKind::Block, format)) {
                return false;
            }
        }
        // The runs' formats; a block's own char format is a cell's where the
        // block begins a cell.
        std::vector<bool> ofRuns(m_snapshot.charFormats().size(), false);
        // run.format is an index into charFormats(). Formats that no run names keep false here and
        // are judged more loosely below.
        for (const SelectionSnapshot::Block& block : m_snapshot.blocks()) {
            for (const SelectionSnapshot::Run& run : block.runs) {
                ofRuns[static_cast<std::size_t>(run.format)] = true;
            }
        }
        // A format that a run uses has to be known as a run's. One that no run uses may instead
        // pass as a cell's, since charStyle() is called only with formats of runs and so never
        // writes it.
        for (std::size_t at = 0; at < ofRuns.size(); ++at) {
            const QTextCharFormat& format = m_snapshot.charFormats()[at];
            if (!KnownFormat(OdfKnownProperties, FormatKind::Char, format)
                && (ofRuns[at] || !KnownFormat(OdfKnownProperties, FormatKind::Cell, format))) {
                return false;
            }
        }
        for (const QTextListFormat& format : m_snapshot.lists()) {
            if (!KnownFormat(OdfKnownProperties, FormatKind::List, format)) {
                return false;
            }
        }
        for (const SelectionSnapshot::Table& table : m_snapshot.tables()) {
            // Text frames stand among the tables with `frame` set, and only the format that
            // belongs to the kind is read: frameFormat for a frame, format for a table.
            if (table.frame ? !KnownFormat(OdfKnownProperties, FormatKind::Frame, table.frameFormat)
                            : !KnownFormat(OdfKnownProperties, FormatKind::Table, table.format)) {
                return false;
            }
            // The cells of a table share a few formats: each is read once.
            std::vector<const QTextTableCellFormat*> read;
            for (const SelectionSnapshot::Cell& cell : table.cells) {
                const auto same = [&cell](const QTextTableCellFormat* one) { return *one == cell.format; };
                // A frame's cell is passed over because textFrame() writes nothing of its format,
                // only its items. `read` holds pointers into the snapshot, which nothing changes
                // during the pass.
                if (table.frame || std::any_of(read.begin(), read.end(), same)) {
                    continue;
                }
                if (!KnownFormat(OdfKnownProperties, FormatKind::Cell, cell.format)) {
                    return false;
                }
                read.push_back(&cell.format);
            }
        }
        // Reads just the ranges that runs cover. The text between them may hold marks of the
        // display, which are not written and must not cause a refusal.
        const QString& text = m_snapshot.text();
        for (const SelectionSnapshot::Block& block : m_snapshot.blocks()) {
            for (const SelectionSnapshot::Run& run : block.runs) {
                if (!OdfTextWritten(QStringView(text).mid(run.from, run.length))) {
                    return false;
                }
            }
        }
        return true;
    }

    // The checking pass calls the same methods as the writing one, and this test is what keeps it
    // from producing anything. Code that appends to m_body or m_styles directly has to ask
    // m_writing itself.
    void put(QStringView text)
    {
        if (m_writing) {
            m_body += text;
        }
    }

    void put(QLatin1String text)
    {
        if (m_writing) {
            m_body += text;
        }
    }

    // A new line at the depth of the element that follows.
    void line(int depth)
    {
        if (!m_writing) {
            return;
        }
        static const QLatin1String Spaces("                                                                ");
        const auto most = static_cast<int>(Spaces.size());
        m_body += QLatin1Char('\n');
        // Takes the indent in pieces of at most the literal's length, so that deep nesting is
        // still indented in full. A depth of 3 gives a line feed and 6 spaces.
        for (int left = depth * 2; left > 0; left -= most) {
            m_body += Spaces.left(qMin(left, most));
        }
    }

    // The blocks and tables of the page or a frame. A table or a
    // frame is put after its frame's empty block where it begins it or
    // follows another, and is followed by one where it ends it.
    void frame(const std::vector<SelectionSnapshot::Item>& items)
    {
        // True at the start and after each table or frame, that is, where no block has been
        // written since. A table followed by a block gives an empty block, the table and the
        // block; two tables alone give three empty blocks, around and between them; no items at
        // all give one.
        bool fresh = true;
        for (const SelectionSnapshot::Item& item : items) {
            // A refusal inside a table or a nested frame ends the walk here, before the next item.
            // What is already in m_body is then worthless, and written() drops it.
            if (!m_known) {
                return;
            }
            if (item.block >= 0) {
                block(m_snapshot.blocks()[static_cast<std::size_t>(item.block)]);
                fresh = false;
                continue;
            }
            // Comes before the test for open lists, because emptyBlock() closes them. Only a table
            // directly after a list's block can therefore find a level still open.
            if (fresh) {
                emptyBlock();
            }
            // The toolkit's writer keeps a list open over a table that
            // follows its item, and writes the table's cells otherwise.
            if (!m_levels.empty()) {
                m_known = false;
                return;
            }
            const SelectionSnapshot::Table& table = m_snapshot.tables()[static_cast<std::size_t>(item.table)];
            if (table.frame) {
                textFrame(table);
            } else {
                // The local variable hides the method of the same name, hence the explicit this.
                this->table(table);
            }
            fresh = true;
        }
        if (fresh) {
            emptyBlock();
        }
        // Ends the lists of the last block while m_depth still belongs to this frame; a section's
        // closing tag would otherwise come before those of the lists in it.
        closeLists(0);
    }

    void emptyBlock()
    {
        // An empty block belongs to no list, so whatever is open ends before it.
        closeLists(0);
        line(m_depth);
        put(QLatin1String("<text:p text:style-name=\"P\"/>"));
        // All empty blocks share the one style "P", which is written at the first of them. The
        // styles of block formats carry a number, "P0" and up, so the names cannot meet.
        if (!m_defaultStyled) {
            m_defaultStyled = true;
            style(QLatin1String("P"), QLatin1String("paragraph"), QLatin1String("style:paragraph-properties"),
                  QString());
        }
    }

    void style(QLatin1String name, QLatin1String family, QLatin1String properties, const QString& attributes)
    {
        style(QString(name), family, properties, attributes);
    }

    // Puts one style with a single properties element. `attributes` goes in as it is, so it has to
    // be escaped already and start with a space, or be empty. Nothing here looks for a name used
    // twice: callers write each style once.
    void style(const QString& name, QLatin1String family, QLatin1String properties, const QString& attributes)
    {
        if (!m_writing) {
            return;
        }
        m_styles += QLatin1String("\n    <style:style style:name=\"") + name + QLatin1String("\" style:family=\"")
                    + family + QLatin1String("\">\n      <") + properties + attributes
                    + QLatin1String("/>\n    </style:style>");
    }

    // Names the style after the index of the format, "P2" for format 2, and writes it when a block
    // first asks for it, so formats that no block reaches leave no style. The name is filled in on
    // the checking pass too, where style() itself does nothing.
    const QString& blockStyle(int format)
    {
        QString& name = m_blockStyles[static_cast<std::size_t>(format)];
        if (name.isEmpty()) {
            name = QLatin1String("P") + QString::number(format);
            style(name, QLatin1String("paragraph"), QLatin1String("style:paragraph-properties"),
                  OdfParagraphProperties(m_snapshot.blockFormats()[static_cast<std::size_t>(format)]));
        }
        return name;
    }

    // The style of a run of `format` (its first equal). A cell's own char
    // properties the toolkit's writer leaves to the runs that hold them.
    const QString& charStyle(int format)
    {
        // paragraph() hands over the index that m_charFirst gives, so equal formats under
        // different indexes share one entry and one style.
        QString& name = m_charStyles[static_cast<std::size_t>(format)];
        if (name.isEmpty()) {
            name = QLatin1String("C") + QString::number(format);
            style(name, QLatin1String("text"), QLatin1String("style:text-properties"),
                  OdfTextProperties(m_snapshot.charFormats()[static_cast<std::size_t>(format)]));
        }
        return name;
    }

    // Styles are kept for each list and not for each level: two lists of the same indent have a
    // style each, and a list that is closed and opened again further down uses its first one.
    const QString& listStyle(int list)
    {
        QString& name = m_listStyles[static_cast<std::size_t>(list)];
        if (name.isEmpty()) {
            name = QLatin1String("L") + QString::number(list);
            if (m_writing) {
                m_styles += QLatin1String("\n    <text:list-style style:name=\"") + name + QLatin1String("\">")
                            + OdfListLevelStyle(m_snapshot.lists()[static_cast<std::size_t>(list)])
                            + QLatin1String("\n    </text:list-style>");
            }
        }
        return name;
    }

    // Closes the lists open deeper than `level`.
    void closeLists(int level)
    {
        // Undoes openLists() step by step, so m_levels and m_depth have to move together as they
        // do there. With two levels open and m_depth at 6, it puts the inner list's end at 5, that
        // of the item around it at 4, and the outer list's end at 3. The outermost list stands in
        // no item, hence the test after the pop.
        while (static_cast<int>(m_levels.size()) > level) {
            m_levels.pop_back();
            --m_depth;
            line(m_depth);
            put(QLatin1String("</text:list>"));
            if (!m_levels.empty()) {
                --m_depth;
                line(m_depth);
                put(QLatin1String("</text:list-item>"));
            }
        }
    }

    // The lists a block of list `list` stands in, as the toolkit's writer
    // writes them: one open list a level of indent, those between a list and
    // the one it stands in of no list of their own; a list at a level where
    // another is open ends that one.
    void openLists(int list)
    {
        const int level = m_snapshot.lists()[static_cast<std::size_t>(list)].indent();
        closeLists(level);
        // Reached when the block's own level is open already. If another list holds it, that list
        // ends here and the loop below opens the new one in its place; if it is the same list,
        // nothing is closed or opened and the block becomes its next item.
        if (level > 0 && static_cast<int>(m_levels.size()) == level && m_levels.back() != list) {
            closeLists(level - 1);
        }
        // Opens what is missing up to `level`. With list 0 open at level 1, a block of list 1 with
        // indent 3 turns m_levels from {0} into {0, -1, 1}: a list without a style at level 2,
        // then list 1 with its own.
        while (static_cast<int>(m_levels.size()) < level) {
            // A list can stand in another only through an item. block() has already closed the
            // item of the block before, so the nested list gets a new one, which closeLists() ends
            // together with it.
            if (!m_levels.empty()) {
                line(m_depth);
                put(QLatin1String("<text:list-item>"));
                ++m_depth;
            }
            const bool own = static_cast<int>(m_levels.size()) + 1 == level;
            line(m_depth);
            if (own) {
                put(QLatin1String("<text:list text:style-name=\""));
                put(listStyle(list));
                put(QLatin1String("\">"));
            } else {
                put(QLatin1String("<text:list>"));
            }
            ++m_depth;
            m_levels.push_back(own ? list : -1);
        }
        if (level == 0) {
            // Written still: its style, not its list.
            listStyle(list);
        }
    }

    void block(const SelectionSnapshot::Block& taken)
    {
        // A negative index means that the block is in no list. Each block of a list is an item of
        // its own, closed at once, while the list stays open for the next block.
        if (taken.list >= 0) {
            openLists(taken.list);
            line(m_depth);
            put(QLatin1String("<text:list-item>"));
            ++m_depth;
            paragraph(taken);
            --m_depth;
            line(m_depth);
            put(QLatin1String("</text:list-item>"));
            return;
        }
        // A block outside any list ends all that are open, so a list that goes on after it is
        // opened a second time.
        closeLists(0);
        paragraph(taken);
    }

    void paragraph(const SelectionSnapshot::Block& taken)
    {
        // The toolkit's writer writes a style of no property too, which
        // no run names.
        if (!m_plainCharStyled) {
            // Every paragraph comes through here, so the style "C" is written once, ahead of any
            // numbered run style.
            m_plainCharStyled = true;
            style(QLatin1String("C"), QLatin1String("text"), QLatin1String("style:text-properties"),
                  OdfTextProperties(QTextCharFormat()));
        }
        line(m_depth);
        put(QLatin1String("<text:p text:style-name=\""));
        put(blockStyle(taken.format));
        const std::vector<SelectionSnapshot::Run>& runs = taken.runs;
        // A block may hold runs of length 0. If all its runs are such, it counts as empty and
        // becomes a single closed tag.
        bool any = false;
        for (const SelectionSnapshot::Run& run : runs) {
            any = any || run.length > 0;
        }
        if (!any) {
            put(QLatin1String("\"/>"));
            return;
        }
        put(QLatin1String("\">"));
        const QString& text = m_snapshot.text();
        // After the paragraph's start or a link, a link begins on a line of
        // its own.
        bool afterTag = true;
        // `at` is moved on by the inner loop alone. Its first turn always matches, since `format`
        // was read from that same run, so every round uses up at least one run and the loop ends.
        for (std::size_t at = 0; at < runs.size();) {
            const int format = m_charFirst[static_cast<std::size_t>(runs[at].format)];
            // Runs of one format are one; the page's text holds the
            // display's marks between them.
            const qsizetype from = runs[at].from;
            qsizetype length = 0;
            QString joined;
            for (; at < runs.size() && m_charFirst[static_cast<std::size_t>(runs[at].format)] == format; ++at) {
                // Runs that follow each other without a gap are read in place, and only a gap
                // forces a copy. Runs at 0 of length 5 and at 5 of length 3 are one view of 8
                // characters; a third at 9 of length 2 makes `joined` start as those 8 and grow to
                // 10, leaving out the mark at 8. The checking pass builds no copy, as words() does
                // not read its text then.
                if (runs[at].from != from + length && joined.isNull() && m_writing) {
                    joined = text.mid(from, length);
                }
                if (!joined.isNull()) {
                    joined += QStringView(text).mid(runs[at].from, runs[at].length);
                }
                length += runs[at].length;
            }
            // Skipped before charStyle() is asked, so a format that only empty runs use gets no
            // style. afterTag keeps its value, as nothing was put.
            if (length == 0) {
                continue;
            }
            const QStringView said = joined.isNull() ? QStringView(text).mid(from, length) : QStringView(joined);
            const QString href =
                m_snapshot.charFormats()[static_cast<std::size_t>(format)].stringProperty(QTextFormat::AnchorHref);
            // Only the target decides: an anchor that has just a name is written as a plain run.
            const bool linked = !href.isEmpty();
            if (linked) {
                // With a link, a plain run and a link, only the first link starts a new line; with
                // two links in a row, both do.
                if (afterTag) {
                    line(m_depth + 1);
                }
                put(QLatin1String("<text:a"));
                if (m_writing) {
                    m_body += OdfAttribute(QLatin1String("xlink:href"), href);
                }
                put(QLatin1String(">"));
            }
            put(QLatin1String("<text:span text:style-name=\""));
            put(charStyle(format));
            put(QLatin1String("\">"));
            // The depth for elements inside the span: the span counts as one level below the
            // paragraph, or two where a link stands around it, and its content as one more.
            words(said, m_depth + (linked ? 3 : 2));
            put(QLatin1String("</text:span>"));
            if (linked) {
                put(QLatin1String("</text:a>"));
            }
            afterTag = linked;
        }
        put(QLatin1String("</text:p>"));
    }

    // A run's words: spaces after the first of a row, tabs and line
    // separators as their elements (a line separator as a tab and a line
    // break). An element put straight after another begins a line at
    // `depth`, as do the spaces that begin the run.
    void words(QStringView words, int depth)
    {
        // Nothing in a run's text can lead to a refusal here, as known() has already tested its
        // characters, so the checking pass need not read it.
        if (!m_writing) {
            return;
        }
        qsizetype from = 0;
        qsizetype at = 0;
        while (at < words.size()) {
            const char16_t c = words.at(at).unicode();
            // An OpenDocument reader takes a row of spaces as one, so the rest have to be counted
            // in an element. A single space does not come in here and stays plain text.
            if (c == u' ' && at + 1 < words.size() && words.at(at + 1) == QLatin1Char(' ')) {
                qsizetype end = at + 1;
                while (end < words.size() && words.at(end) == QLatin1Char(' ')) {
                    ++end;
                }
                // At the start of the run all the spaces go into the element, so `end` is the
                // count itself: "   b" gives a count of 3 and no plain space.
                if (at == 0) {
                    line(depth);
                    m_body += QLatin1String("<text:s text:c=\"") + QString::number(end) + QLatin1String("\"/>");
                } else {
                    // Puts the pending text together with the first space of the row. For "a   b"
                    // the row begins at 1 and `end` is 4, so "a " is put, and `more` is 4 - 1 - 1
                    // = 2 for the element.
                    OdfPutEscaped(m_body, words.mid(from, at + 1 - from), false);
                    const qsizetype more = end - at - 1;
                    if (more == 1) {
                        m_body += QLatin1String("<text:s/>");
                    } else {
                        m_body += QLatin1String("<text:s text:c=\"") + QString::number(more) + QLatin1String("\"/>");
                    }
                }
                // Both positions move past the row, so that neither the scan nor the next flush
                // meets its spaces again.
                at = end;
                from = end;
                continue;
            }
            if (c == u'\t' || c == QChar::LineSeparator) {
                // Flushes the text before the character and then sets `from` behind it, so the
                // character itself is never copied, only its elements.
                OdfPutEscaped(m_body, words.mid(from, at - from), false);
                m_body += QLatin1String("<text:tab/>");
                if (c == QChar::LineSeparator) {
                    line(depth);
                    m_body += QLatin1String("<text:line-break/>");
                }
                from = at + 1;
            }
            ++at;
        }
        // Whatever follows the last element, or the whole run where it held none.
        OdfPutEscaped(m_body, words.mid(from), false);
    }

    void textFrame(const SelectionSnapshot::Table& frame)
    {
        // A frame is kept in the form of a table with one cell whose items are its content. With
        // any other number of cells there is no single content to write.
        if (frame.cells.size() != 1) {
            m_known = false;
            return;
        }
        // Its tables are written as the page's; a frame in it is not known.
        for (const SelectionSnapshot::Item& item : frame.cells.front().items) {
            if (item.table >= 0 && m_snapshot.tables()[static_cast<std::size_t>(item.table)].frame) {
                m_known = false;
                return;
            }
        }
        const QTextFrameFormat& format = frame.frameFormat;
        QString margins;
        const std::pair<int, QLatin1String> sides[] = {
            {QTextFormat::FrameTopMargin, QLatin1String("fo:margin-top")},
            {QTextFormat::FrameBottomMargin, QLatin1String("fo:margin-bottom")},
            {QTextFormat::FrameLeftMargin, QLatin1String("fo:margin-left")},
            {QTextFormat::FrameRightMargin, QLatin1String("fo:margin-right")},
        };
        // A margin that is not set gets no attribute. Both names go through one table, so a side
        // is added by adding its pair.
        for (const auto& [property, attribute] : sides) {
            if (format.hasProperty(property)) {
                margins += OdfAttribute(attribute, OdfPoints(format.doubleProperty(property)));
            }
        }
        style(QLatin1String("S") + QString::number(m_sections++), QLatin1String("section"),
              QLatin1String("style:section-properties"), margins);
        line(m_depth);
        put(QLatin1String("<text:section>"));
        ++m_depth;
        // Walks the content just as the page's, with the same rules for empty blocks and lists. No
        // list is open at this point, since frame() refuses a table or frame that follows an open
        // one, and the inner call closes its own before returning.
        this->frame(frame.cells.front().items);
        --m_depth;
        line(m_depth);
        put(QLatin1String("</text:section>"));
    }

    void table(const SelectionSnapshot::Table& table)
    {
        // Cells of one block or more, none in a list nor holding a table:
        // the toolkit's writer writes a cell of each of its blocks.
        for (const SelectionSnapshot::Cell& cell : table.cells) {
            // All the refusals of a table come before its first output and before the counters
            // move, so the code after them can index blocks and rows without further tests.
            int blocks = 0;
            for (const SelectionSnapshot::Item& item : cell.items) {
                if (item.table >= 0 || m_snapshot.blocks()[static_cast<std::size_t>(item.block)].list >= 0) {
                    m_known = false;
                    return;
                }
                ++blocks;
            }
            // A cell with several blocks comes out as several table cells in its row, one for each
            // block. Two blocks in a cell without spans pass; two in a cell that spans two columns
            // do not, and neither does a cell without blocks.
            if (blocks != 1 && (blocks == 0 || cell.rowSpan > 1 || cell.columnSpan > 1)) {
                m_known = false;
                return;
            }
        }
        // A cell begins in each row.
        std::vector<bool> begun(static_cast<std::size_t>(table.rows), false);
        for (const SelectionSnapshot::Cell& cell : table.cells) {
            begun[static_cast<std::size_t>(cell.row)] = true;
        }
        // In a table of two rows whose cells all span both, no cell begins in the second row, and
        // the table is refused.
        if (std::find(begun.begin(), begun.end(), false) != begun.end()) {
            m_known = false;
            return;
        }
        const QTextTableFormat& format = table.format;
        // A width constraint a column, or none.
        if (format.hasProperty(QTextFormat::TableColumnWidthConstraints)
            && format.columnWidthConstraints().size() != table.columns) {
            m_known = false;
            return;
        }
        // The number counts the tables in the order of the walk, nested ones in frames included,
        // which keeps the names of the styles of columns and cells, built from this one, apart as
        // well.
        const QString name = QLatin1String("Table") + QString::number(m_tables++);
        QString properties = QStringLiteral(" table:border-model=\"collapsing\"");
        if (format.hasProperty(QTextFormat::BlockAlignment)) {
            const int alignment = format.intProperty(QTextFormat::BlockAlignment);
            properties += alignment == Qt::AlignHCenter ? QLatin1String(" table:align=\"center\"")
                          : alignment == Qt::AlignRight ? QLatin1String(" table:align=\"right\"")
                                                        : QLatin1String(" table:align=\"left\"");
        }
        // A variable width names no size, so the attribute is left out and the reader chooses.
        if (format.hasProperty(QTextFormat::FrameWidth)
            && format.lengthProperty(QTextFormat::FrameWidth).type() != QTextLength::VariableLength) {
            properties += OdfAttribute(QLatin1String("style:width"),
                                       QString::number(format.lengthProperty(QTextFormat::FrameWidth).rawValue())
                                           + QLatin1String("pt"));
        }
        style(name, QLatin1String("table"), QLatin1String("style:table-properties"), properties);
        line(m_depth);
        put(QLatin1String("<table:table table:style-name=\""));
        put(name);
        put(QLatin1String("\">"));
        ++m_depth;
        if (format.hasProperty(QTextFormat::TableColumnWidthConstraints)) {
            // The columns share the width evenly in whole percents: three columns get 33% each.
            // The constraints themselves are not read, as the known properties admit them only by
            // knownvalues::AllVariable.
            const QString width = QString::number(100 / table.columns) + QLatin1Char('%');
            for (int column = 0; column < table.columns; ++column) {
                const QString columnName = name + QLatin1Char('.') + QString::number(column);
                style(columnName, QLatin1String("table-column"), QLatin1String("style:table-column-properties"),
                      OdfAttribute(QLatin1String("style:column-width"), width));
                line(m_depth);
                put(QLatin1String("<table:table-column table:style-name=\""));
                put(columnName);
                put(QLatin1String("\"/>"));
            }
        } else {
            line(m_depth);
            put(QLatin1String("<table:table-column table:number-columns-repeated=\""));
            put(QString::number(table.columns));
            put(QLatin1String("\"/>"));
        }
        // Both values hold for the whole table and are handed to each cell's style. A border of 1
        // becomes "0.75pt"; its line and colour are fixed here, which goes with the known
        // properties admitting a table's border only by knownvalues::OutsetBorderStyle and
        // knownvalues::GreyBorderBrush.
        const double padding = format.cellPadding();
        const QString border = QStringLiteral(" fo:border=\"") + QString::number(format.border() * 0.75)
                               + QLatin1String("pt outset #808080\"");
        // The cells' formats, each once, with the names of their styles.
        const std::size_t cellsBefore = m_cellFormats.size();
        std::vector<QString> cellStyles;
        std::size_t at = 0;
        for (int row = 0; row < table.rows && m_known; ++row) {
            line(m_depth);
            put(QLatin1String("<table:table-row>"));
            ++m_depth;
            // `at` is not reset between rows, so the cells have to come in the order of their
            // rows; one that stood out of order would end the loop early and leave out all that
            // follow.
            for (; at < table.cells.size() && table.cells[at].row == row; ++at) {
                const SelectionSnapshot::Cell& cell = table.cells[at];
                std::size_t each = cellsBefore;
                while (each < m_cellFormats.size() && !SameCell(m_cellFormats[each], cell.format)) {
                    ++each;
                }
                if (each == m_cellFormats.size()) {
                    m_cellFormats.push_back(cell.format);
                    // Called after the format is stored, because cellStyle() reads it from
                    // m_cellFormats by its index.
                    cellStyles.push_back(cellStyle(name, each, border, padding));
                }
                for (const SelectionSnapshot::Item& item : cell.items) {
                    line(m_depth);
                    put(QLatin1String("<table:table-cell"));
                    // Spans are written only where they exceed 1. Such a cell has exactly one
                    // block, as tested above, so its span is not repeated over several table
                    // cells.
                    if (cell.columnSpan > 1) {
                        put(QLatin1String(" table:number-columns-spanned=\""));
                        put(QString::number(cell.columnSpan));
                        put(QLatin1String("\""));
                    }
                    if (cell.rowSpan > 1) {
                        put(QLatin1String(" table:number-rows-spanned=\""));
                        put(QString::number(cell.rowSpan));
                        put(QLatin1String("\""));
                    }
                    put(QLatin1String(" table:style-name=\""));
                    put(cellStyles[each - cellsBefore]);
                    put(QLatin1String("\">"));
                    ++m_depth;
                    // Goes straight to paragraph() and not through block(): the cell's blocks are
                    // in no list and no list is open around the table.
                    paragraph(m_snapshot.blocks()[static_cast<std::size_t>(item.block)]);
                    --m_depth;
                    line(m_depth);
                    put(QLatin1String("</table:table-cell>"));
                }
            }
            --m_depth;
            line(m_depth);
            put(QLatin1String("</table:table-row>"));
        }
        --m_depth;
        line(m_depth);
        put(QLatin1String("</table:table>"));
    }

    static bool SameCell(const QTextTableCellFormat& one, const QTextTableCellFormat& other) { return one == other; }

    // The styles of a cell of format `cell` in table `table`: the one its
    // cells are written with (the table's border and padding) and its own.
    QString cellStyle(const QString& table, std::size_t cell, const QString& border, double padding)
    {
        const QTextTableCellFormat& format = m_cellFormats[cell];
        QString alignment;
        if (format.hasProperty(QTextFormat::TextVerticalAlignment)) {
            switch (format.intProperty(QTextFormat::TextVerticalAlignment)) {
            case QTextCharFormat::AlignTop:
                alignment = QStringLiteral(" style:vertical-align=\"top\"");
                break;
            case QTextCharFormat::AlignMiddle:
                alignment = QStringLiteral(" style:vertical-align=\"middle\"");
                break;
            case QTextCharFormat::AlignBottom:
                alignment = QStringLiteral(" style:vertical-align=\"bottom\"");
                break;
            // Any alignment that is set but is none of the three, AlignNormal for one, leaves the
            // choice to the reader. An alignment that is not set adds no attribute at all.
            default:
                alignment = QStringLiteral(" style:vertical-align=\"automatic\"");
                break;
            }
        }
        const double sides[] = {format.topPadding(), format.bottomPadding(), format.leftPadding(),
                                format.rightPadding()};
        const QLatin1String names[] = {QLatin1String("fo:padding-top"), QLatin1String("fo:padding-bottom"),
                                       QLatin1String("fo:padding-left"), QLatin1String("fo:padding-right")};
        // `own` collects just the paddings that the cell sets itself, for the second style, while
        // `padded` decides how the first one is written.
        bool padded = false;
        QString own;
        for (int side = 0; side < 4; ++side) {
            if (sides[side] != 0) {
                padded = true;
                own += OdfAttribute(names[side], OdfPoints(sides[side]));
            }
        }
        QString written = border;
        // One side of its own is enough for all four to be written, each with the table's padding
        // added. A top padding of 2 in a table with a padding of 4 gives "4.5pt" at the top and
        // "3pt" on the other sides; without it a single fo:padding of "3pt" says the same, and
        // where both are 0 nothing is written.
        if (padded) {
            for (int side = 0; side < 4; ++side) {
                written += OdfAttribute(names[side], OdfPoints(sides[side] + padding));
            }
        } else if (padding != 0) {
            written += OdfAttribute(QLatin1String("fo:padding"), OdfPoints(padding));
        }
        // The cell number alone would be unique, as it runs on through all tables; only this first
        // name is returned, and the table's cells refer to it.
        const QString name = QLatin1String("TB") + table + QLatin1Char('.') + QString::number(cell);
        style(name, QLatin1String("table-cell"), QLatin1String("style:table-cell-properties"), written + alignment);
        style(QLatin1String("T") + QString::number(cell), QLatin1String("table-cell"),
              QLatin1String("style:table-cell-properties"), own + alignment);
        return name;
    }

    // Held by reference, so the snapshot has to outlive the pass and stay unchanged during it.
    const SelectionSnapshot& m_snapshot;
    const bool m_writing;
    // Goes from true to false at the first structure the writer does not know, and never back. A
    // method that clears it returns at once and leaves elements open, so the output must not be
    // used after that.
    bool m_known = true;
    // For each char format the index of the first that equals it.
    std::vector<int> m_charFirst;
    QString m_body;
    QString m_styles;
    // The number of elements open around the next line. A method that raises it lowers it again
    // before it returns, except openLists(), whose levels closeLists() takes back.
    int m_depth = 0;
    // The list of each open level of lists, -1 for a level of no list.
    std::vector<int> m_levels;
    std::vector<QString> m_blockStyles;
    std::vector<QString> m_charStyles;
    std::vector<QString> m_listStyles;
    // The different cell formats of the tables so far. A format is compared only with those of its
    // own table, since its style also holds that table's border and padding.
    std::vector<QTextTableCellFormat> m_cellFormats;
    int m_tables = 0;
    int m_sections = 0;
    bool m_defaultStyled = false;
    bool m_plainCharStyled = false;
};

// Keeps a reference only: the snapshot has to live at least as long as the writer.
SelectionOdfWriter::SelectionOdfWriter(const SelectionSnapshot& snapshot)
    : m_snapshot(snapshot)
{}

// Tests for the characters that XML 1.0 allows, with a surrogate accepted only as a high one
// directly followed by a low one. An empty text passes.
bool XmlCarries(QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        if (QChar::isHighSurrogate(c)) {
            if (at + 1 >= text.size() || !text.at(at + 1).isLowSurrogate()) {
                return false;
            }
            ++at;
        } else if (QChar::isLowSurrogate(c) || (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE
                   || c == 0xFFFF) {
            return false;
        }
    }
    return true;
}

// Walks the whole snapshot without output. The texts of formats are not looked at, so written()
// can still come back empty after this has said yes, for instance over a link with a control
// character in it.
bool SelectionOdfWriter::writes() const
{
    return Pass(m_snapshot, false).run();
}

std::optional<QByteArray> SelectionOdfWriter::written() const
{
    // Walked first: nothing is written of a selection the writer does not
    // know (the walk writes nothing and costs a few milliseconds for 1 MiB).
    if (!writes()) {
        return std::nullopt;
    }
    Pass pass(m_snapshot, true);
    // A text it would write that XML does not carry (a link's, a font's
    // name) leaves nothing written either.
    if (!pass.run(true) || !pass.carriedByXml()) {
        return std::nullopt;
    }
    StoredZip zip;
    // An OpenDocument package has to begin with this file, stored without compression, so that its
    // type can be read at a fixed place; keep it the first one added. The 1 taken off drops the
    // terminating zero that sizeof counts.
    zip.add("mimetype", QByteArrayView(OdfMimeType, sizeof(OdfMimeType) - 1));
    zip.add("META-INF/manifest.xml", QByteArrayView(OdfManifest, sizeof(OdfManifest) - 1));
    zip.add("content.xml", pass.content());
    return zip.finished();
}
