/*
 * Writes a snapshot of selected rich text as an HTML page in the form of the toolkit's own writer,
 * or refuses it. writes() walks the snapshot without output and html() walks it again with output;
 * both use Pass, so the verdict and the page come from the same branches. Page, cells and frames
 * go through items(), which calls itself by way of table(), and each block goes on to its runs. A
 * format or list order that cannot be written clears m_nested, which stops the walk. html()
 * ignores that outcome, so it should be called only after writes() returned true.
 */
#include "library/gui/richtext/selectionhtmlwriter.h"

#include "library/gui/richtext/knownproperties.h"
#include "library/gui/richtext/selectionsnapshot.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QStringList>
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

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The opening tag of a list of `style`, as the toolkit's writer writes it;
// a list of no numbered style is written as one of bullets.
QStringView ListTagOf(QTextListFormat::Style style)
{
    // Each tag stays without its closing bracket, because listItem() goes on with the style
    // attribute.
    struct Tag
    {
        QTextListFormat::Style style;
        QStringView tag;
    };
    static constexpr Tag Tags[] = {
        {QTextListFormat::ListDecimal, u"<ol"},
        {QTextListFormat::ListCircle, u"<ul type=\"circle\""},
        {QTextListFormat::ListSquare, u"<ul type=\"square\""},
        {QTextListFormat::ListLowerAlpha, u"<ol type=\"a\""},
        {QTextListFormat::ListUpperAlpha, u"<ol type=\"A\""},
        {QTextListFormat::ListLowerRoman, u"<ol type=\"i\""},
        {QTextListFormat::ListUpperRoman, u"<ol type=\"I\""},
    };
    for (const Tag& each : Tags) {
        if (each.style == style) {
            return each.tag;
        }
    }
    // Reached by discs and by the undefined style alike; listItem() tells the two apart by the
    // marker style it adds.
    return u"<ul";
}

// Refuses the automatic direction, for which block() has no attribute. The unnamed int is part of
// the signature that the checks in the properties table share.
bool DirectionWritten(const QTextFormat& format, int)
{
    const int direction = format.intProperty(QTextFormat::LayoutDirection);
    return direction == Qt::LeftToRight || direction == Qt::RightToLeft;
}

bool BlockAlignmentWritten(const QTextFormat& format, int)
{
    const int alignment = format.intProperty(QTextFormat::BlockAlignment);
    // Vertical bits make the value differ from its horizontal part and so refuse it. AlignRight
    // with AlignAbsolute (0x12) passes with the side 0x02, while AlignRight with AlignVCenter
    // (0x82) is cut to 0x02 and refused. The comparison of the side below also refuses no side at
    // all and two sides at once.
    const int horizontal = alignment & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
    if (alignment != horizontal) {
        return false;
    }
    const int side = horizontal & ~Qt::AlignAbsolute;
    return side == Qt::AlignLeft || side == Qt::AlignRight || side == Qt::AlignHCenter || side == Qt::AlignJustify;
}

// A block that does not wrap, or a heading, is no list item.
bool NotInList(const QTextFormat& format, int)
{
    return !format.hasProperty(QTextFormat::ObjectIndex);
}

bool HeadingWritten(const QTextFormat& format, int)
{
    // Level 0 is an ordinary paragraph and may stand in a list. Levels 1 to 6 may not, because
    // block() writes a list item as "li" and the level would be lost.
    const int level = format.intProperty(QTextFormat::HeadingLevel);
    return level >= 0 && level <= 6 && (level == 0 || NotInList(format, QTextFormat::BlockNonBreakableLines))
           && !format.boolProperty(QTextFormat::BlockNonBreakableLines);
}

bool FamiliesWritten(const QTextFormat& format, int)
{
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    for (const QString& family : families) {
        // charStyle() puts each name unescaped between single quotes, inside an attribute in
        // double quotes. A quote of either kind in the name would end one of them too early.
        if (family.contains(QLatin1Char('\'')) || family.contains(QLatin1Char('"'))) {
            return false;
        }
    }
    return true;
}

// A relative size the writer names (small to xx-large), without a pixel
// size beside it; the others FragmentHtml marks and writes apart.
bool SizeAdjustmentWritten(const QTextFormat& format, int)
{
    // The bounds also protect charStyle(), which uses the adjustment plus one as an index into its
    // five size names.
    const int adjustment = format.intProperty(QTextFormat::FontSizeAdjustment);
    return adjustment >= -1 && adjustment <= 3 && !format.hasProperty(QTextFormat::FontPixelSize);
}

bool VerticalAlignmentWritten(const QTextFormat& format, int)
{
    const int alignment = format.intProperty(QTextFormat::TextVerticalAlignment);
    // The range runs from AlignNormal (0) to AlignBottom (5) and so leaves out AlignBaseline (6),
    // for which charStyle() would write nothing.
    return alignment >= QTextCharFormat::AlignNormal && alignment <= QTextCharFormat::AlignBottom;
}

bool OneName(const QTextFormat& format, int)
{
    // runs() writes only the first name of an anchor, so a second one would be lost.
    return format.property(QTextFormat::AnchorName).toStringList().size() <= 1;
}

bool TableWidthWritten(const QTextFormat& format, int)
{
    // A missing width reads as a variable length and passes. Percentages pass with any value; a
    // fixed width has to be above zero.
    return format.lengthProperty(QTextFormat::FrameWidth).type() != QTextLength::FixedLength
           || format.lengthProperty(QTextFormat::FrameWidth).rawValue() > 0;
}

bool FrameBorderStyleWritten(const QTextFormat& format, int)
{
    // textFrame() writes "solid" for any style it finds set, so no other style may get past this
    // check.
    return format.intProperty(QTextFormat::FrameBorderStyle) == QTextFrameFormat::BorderStyle_Solid;
}

// The properties the writer knows, of each kind of format: every other
// property, or a value it does not write, leaves by the toolkit's copy.
// The char properties of a cell's format are those the cell's words take
// from around the table; no writer writes them.
constexpr KnownProperty KnownProperties[] = {
    // Blocks: the list (by its place in the lists), direction, alignment,
    // margins and indents, a block that does not wrap, headings.
    {FormatKind::Block, QTextFormat::ObjectIndex, nullptr},
    {FormatKind::Block, QTextFormat::LayoutDirection, DirectionWritten},
    {FormatKind::Block, QTextFormat::BlockAlignment, BlockAlignmentWritten},
    {FormatKind::Block, QTextFormat::BlockTopMargin, nullptr},
    {FormatKind::Block, QTextFormat::BlockBottomMargin, nullptr},
    {FormatKind::Block, QTextFormat::BlockLeftMargin, nullptr},
    {FormatKind::Block, QTextFormat::BlockRightMargin, nullptr},
    {FormatKind::Block, QTextFormat::TextIndent, nullptr},
    {FormatKind::Block, QTextFormat::BlockIndent, nullptr},
    {FormatKind::Block, QTextFormat::BlockNonBreakableLines, NotInList},
    {FormatKind::Block, QTextFormat::HeadingLevel, HeadingWritten},
    // Runs.
    {FormatKind::Char, QTextFormat::FontFamilies, FamiliesWritten},
    {FormatKind::Char, QTextFormat::FontSizeAdjustment, SizeAdjustmentWritten},
    {FormatKind::Char, QTextFormat::FontPixelSize, nullptr},
    {FormatKind::Char, QTextFormat::FontWeight, nullptr},
    {FormatKind::Char, QTextFormat::FontItalic, nullptr},
    {FormatKind::Char, QTextFormat::FontUnderline, nullptr},
    {FormatKind::Char, QTextFormat::TextUnderlineStyle, knownvalues::PlainUnderline},
    {FormatKind::Char, QTextFormat::FontStrikeOut, nullptr},
    {FormatKind::Char, QTextFormat::TextVerticalAlignment, VerticalAlignmentWritten},
    {FormatKind::Char, QTextFormat::ForegroundBrush, knownvalues::SolidOpaque},
    {FormatKind::Char, QTextFormat::BackgroundBrush, knownvalues::SolidOpaque},
    {FormatKind::Char, QTextFormat::IsAnchor, nullptr},
    {FormatKind::Char, QTextFormat::AnchorHref, nullptr},
    {FormatKind::Char, QTextFormat::AnchorName, OneName},
    // Lists.
    {FormatKind::List, QTextFormat::ListStyle, knownvalues::NamedListStyle},
    {FormatKind::List, QTextFormat::ListIndent, nullptr},
    // Tables.
    {FormatKind::Table, QTextFormat::ObjectType, nullptr},
    {FormatKind::Table, QTextFormat::FrameBorder, nullptr},
    {FormatKind::Table, QTextFormat::FrameMargin, nullptr},
    {FormatKind::Table, QTextFormat::FrameTopMargin, nullptr},
    {FormatKind::Table, QTextFormat::FrameBottomMargin, nullptr},
    {FormatKind::Table, QTextFormat::FrameLeftMargin, nullptr},
    {FormatKind::Table, QTextFormat::FrameRightMargin, nullptr},
    {FormatKind::Table, QTextFormat::FrameWidth, TableWidthWritten},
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
    // Frames, written as a table of one cell: the border and margins.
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
    {FormatKind::Frame, QTextFormat::FrameBorderStyle, FrameBorderStyleWritten},
    // Cells: the background and vertical alignment are written.
    {FormatKind::Cell, QTextFormat::ObjectIndex, nullptr},
    {FormatKind::Cell, QTextFormat::ObjectType, nullptr},
    {FormatKind::Cell, QTextFormat::BackgroundBrush, knownvalues::SolidOpaque},
    {FormatKind::Cell, QTextFormat::TextVerticalAlignment, nullptr},
    {FormatKind::Cell, QTextFormat::TableCellTopPadding, nullptr},
    {FormatKind::Cell, QTextFormat::TableCellBottomPadding, nullptr},
    {FormatKind::Cell, QTextFormat::TableCellLeftPadding, nullptr},
    {FormatKind::Cell, QTextFormat::TableCellRightPadding, nullptr},
    {FormatKind::Cell, QTextFormat::FontFamilies, nullptr},
    {FormatKind::Cell, QTextFormat::FontSizeAdjustment, nullptr},
    {FormatKind::Cell, QTextFormat::FontPixelSize, nullptr},
    {FormatKind::Cell, QTextFormat::FontWeight, nullptr},
    {FormatKind::Cell, QTextFormat::FontItalic, nullptr},
    {FormatKind::Cell, QTextFormat::FontUnderline, nullptr},
    {FormatKind::Cell, QTextFormat::TextUnderlineStyle, nullptr},
    {FormatKind::Cell, QTextFormat::FontStrikeOut, nullptr},
    {FormatKind::Cell, QTextFormat::ForegroundBrush, nullptr},
};

// What the toolkit's fragment writer writes before the first block, as
// FragmentHtml leaves it (the page not marked as its own, not in <html>).
const QString& PageStart()
{
    static const QString Start = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<head><meta charset=\"utf-8\" /><style type=\"text/css\">\n"
        "p, li, h1, h2, h3, h4, h5, h6 { white-space: pre-wrap; }\n"
        "hr { height: 1px; border-width: 0; }\n"
        "li.unchecked::marker { content: \"\\2610\"; }\n"
        "li.checked::marker { content: \"\\2612\"; }\n"
        "</style></head><body>");
    return Start;
}

QString WrittenNumber(double value)
{
    // Gives six significant digits and no trailing zeros: 12.0 becomes "12" and 0.5 stays "0.5".
    return QString::number(value);
}

QString ColorName(const QBrush& brush)
{
    // The name has the form #rrggbb, without alpha or pattern. The brushes written through here
    // are therefore checked first, by knownvalues::SolidOpaque or, for a table's border, not
    // written at all.
    return brush.color().name();
}

}  // namespace

// One pass over the snapshot: written, or only walked to see whether the
// lists nest as their items do.
class SelectionHtmlWriter::Pass
{
public:
    // Works out where each list begins and ends before anything is written, because an item can be
    // closed only when it is known what follows it. A place is a block's position in the walk. If
    // four blocks are walked and those at places 1 and 3 belong to list 0, m_firstItem[0] is 1,
    // m_lastItem[0] is 3 and m_beginsList is -1, 0, -1, -1.
    Pass(const SelectionSnapshot& snapshot, bool writing)
        : m_snapshot(snapshot)
        , m_writing(writing)
    {
        // Each list begins at its first item and ends at its last.
        std::vector<int> order;
        collect(snapshot.items(), order);
        // The three tables start at -1: a block that no item names has no place, and a list
        // without items in the snapshot has no first or last one.
        m_place.assign(snapshot.blocks().size(), -1);
        m_lastItem.assign(snapshot.lists().size(), -1);
        m_firstItem.assign(snapshot.lists().size(), -1);
        for (std::size_t at = 0; at < order.size(); ++at) {
            const auto block = static_cast<std::size_t>(order[at]);
            m_place[block] = static_cast<int>(at);
            const int list = snapshot.blocks()[block].list;
            if (list >= 0) {
                // The first place is kept once set, while the last one is overwritten by each
                // later item.
                if (m_firstItem[static_cast<std::size_t>(list)] < 0) {
                    m_firstItem[static_cast<std::size_t>(list)] = static_cast<int>(at);
                }
                m_lastItem[static_cast<std::size_t>(list)] = static_cast<int>(at);
            }
        }
        m_beginsList.assign(order.size(), -1);
        for (std::size_t list = 0; list < m_firstItem.size(); ++list) {
            if (m_firstItem[list] >= 0) {
                m_beginsList[static_cast<std::size_t>(m_firstItem[list])] = static_cast<int>(list);
            }
        }
        if (writing) {
            // A rough size that saves reallocations while the page grows; a longer page still
            // fits.
            m_html.reserve(snapshot.text().size() * 2 + 4096);
        }
    }

    // True only if the whole snapshot was walked without a refusal and no list was left open. On a
    // refusal the page text is incomplete.
    bool run()
    {
        put(PageStart());
        items(m_snapshot.items(), true);
        // A list still on the stack has not been given its end tag, so the page would end inside
        // it.
        if (!m_lists.empty()) {
            return false;
        }
        put(u"</body>");
        return m_nested;
    }

    QString html() const { return m_html; }

private:
    struct OpenList
    {
        // An index into the snapshot's lists. The innermost open list is the last on the stack.
        int list;
        // Whether the current item still waits for its end tag. It stays true while the item holds
        // a deeper list.
        bool itemOpen;
    };

    void collect(const std::vector<SelectionSnapshot::Item>& items, std::vector<int>& order) const
    {
        // Must visit blocks in the order in which items(), table() and textFrame() do, since
        // listItem() and endItem() compare places with that walk.
        for (const SelectionSnapshot::Item& item : items) {
            if (item.block >= 0) {
                order.push_back(item.block);
            } else {
                for (const SelectionSnapshot::Cell& cell :
                     m_snapshot.tables()[static_cast<std::size_t>(item.table)].cells) {
                    collect(cell.items, order);
                }
            }
        }
    }

    void put(QStringView text)
    {
        // The check sits here so that both passes run through the same code. The arguments are
        // still built when only walking; only the appending is left out.
        if (m_writing) {
            m_html += text;
        }
    }

    // A frame's, a table's or a block's four margins, as the toolkit writes
    // them in a style attribute.
    template <typename Format>
    void putMargins(const Format& format)
    {
        put(u" margin-top:");
        put(WrittenNumber(format.topMargin()));
        put(u"px; margin-bottom:");
        put(WrittenNumber(format.bottomMargin()));
        put(u"px; margin-left:");
        put(WrittenNumber(format.leftMargin()));
        put(u"px; margin-right:");
        put(WrittenNumber(format.rightMargin()));
        put(u"px;");
    }

    // The blocks and tables of a frame; `page` for the page's own.
    void items(const std::vector<SelectionSnapshot::Item>& items, bool page)
    {
        // The start of a cell or a frame counts as a frame's edge, the start of the page does not.
        bool afterFrame = !page;
        for (std::size_t at = 0; at < items.size() && m_nested; ++at) {
            const SelectionSnapshot::Item& item = items[at];
            if (item.table >= 0) {
                // A table inside an open list is refused: the writer has no form for one that
                // stands between the items.
                if (!m_lists.empty()) {
                    m_nested = false;
                    return;
                }
                endDirection();
                table(m_snapshot.tables()[static_cast<std::size_t>(item.table)]);
                afterFrame = true;
                continue;
            }
            const SelectionSnapshot::Block& each = m_snapshot.blocks()[static_cast<std::size_t>(item.block)];
            // The writer leaves out an empty block beside a frame's edge:
            // after a table or at a cell's start, and the page's first
            // before a table.
            const bool beforeTable = page && at == 0 && at + 1 < items.size() && items[at + 1].table >= 0;
            if (each.runs.empty() && each.list < 0 && (afterFrame || beforeTable)) {
                // Only one empty block is left out at each edge. Of two empty blocks after a table
                // the first is dropped and the second is written, because the flag is down by
                // then. An empty list item is never dropped, as it needs its marker.
                afterFrame = false;
                continue;
            }
            afterFrame = false;
            block(item.block, each);
        }
    }

    void textFrame(const SelectionSnapshot::Table& frame)
    {
        const QTextFrameFormat& format = frame.frameFormat;
        // A frame comes in the snapshot as a table with a single cell. Another number of cells
        // could not be written by the one row below, and the front cell is read without a further
        // check.
        if (!KnownFormat(KnownProperties, FormatKind::Frame, format) || frame.cells.size() != 1) {
            m_nested = false;
            return;
        }
        put(u"\n<table");
        if (format.hasProperty(QTextFormat::FrameBorder)) {
            put(u" border=\"");
            put(WrittenNumber(format.border()));
            put(u"\"");
        }
        // The style attribute opened here takes the border parts and the margins, and is closed
        // after putMargins(). The table type is what lets the toolkit read the table back as a
        // frame.
        put(u" style=\"-qt-table-type: frame;");
        if (format.hasProperty(QTextFormat::FrameBorderBrush)) {
            put(u" border-color:");
            put(ColorName(format.borderBrush()));
            put(u";");
        }
        if (format.hasProperty(QTextFormat::FrameBorderStyle)) {
            put(u" border-style:solid;");
        }
        putMargins(format);
        put(u"\">\n<tr>\n<td style=\"border: none;\">");
        items(frame.cells.front().items, false);
        // The direction of the last block does not reach past the end of the cell, so what follows
        // the frame needs no empty paragraph.
        endDirection();
        put(u"</td></tr></table>");
    }

    void table(const SelectionSnapshot::Table& table)
    {
        if (table.frame) {
            textFrame(table);
            return;
        }
        const QTextTableFormat& format = table.format;
        // The format is judged before the tag is written, and the cells are judged one by one
        // further down. A refusal may therefore leave an unfinished table in the text, which is of
        // no matter to the walk that only judges.
        if (!KnownFormat(KnownProperties, FormatKind::Table, format)) {
            m_nested = false;
            return;
        }
        put(u"\n<table border=\"");
        put(WrittenNumber(format.border()));
        put(u"\" style=\"");
        putMargins(format);
        put(u"\"");
        if (format.hasProperty(QTextFormat::BlockAlignment)) {
            const Qt::Alignment alignment = format.alignment();
            // Left needs no attribute, since a table stands there without one.
            if (alignment == Qt::AlignHCenter) {
                put(u" align=\"center\"");
            } else if (alignment == Qt::AlignRight) {
                put(u" align=\"right\"");
            }
        }
        // A variable width matches neither branch and writes no attribute.
        const QTextLength width = format.width();
        if (width.type() == QTextLength::PercentageLength) {
            put(u" width=\"");
            put(WrittenNumber(width.rawValue()));
            put(u"%\"");
        } else if (width.type() == QTextLength::FixedLength) {
            put(u" width=\"");
            put(WrittenNumber(width.rawValue()));
            put(u"\"");
        }
        put(u" cellspacing=\"");
        put(WrittenNumber(format.cellSpacing()));
        put(u"\" cellpadding=\"");
        put(WrittenNumber(format.cellPadding()));
        put(u"\">");
        int row = -1;
        for (const SelectionSnapshot::Cell& cell : table.cells) {
            if (!knownCell(cell.format)) {
                m_nested = false;
                return;
            }
            // Depends on the cells coming sorted by row: a change of row ends the open row and
            // begins the next, and a row met twice would be written twice.
            if (cell.row != row) {
                if (row >= 0) {
                    put(u"</tr>");
                }
                // Rows without a cell of their own begin are written too.
                for (int empty = row + 1; empty < cell.row; ++empty) {
                    // With cells in rows 0 and 2 only, the loop runs once, for row 1. Such a row
                    // arises when cells above it span into it, and without it the cells below
                    // would move up.
                    put(u"\n<tr></tr>");
                }
                put(u"\n<tr>");
                row = cell.row;
            }
            put(u"\n<td");
            if (cell.rowSpan > 1) {
                put(u" rowspan=\"");
                put(QString::number(cell.rowSpan));
                put(u"\"");
            }
            if (cell.columnSpan > 1) {
                put(u" colspan=\"");
                put(QString::number(cell.columnSpan));
                put(u"\"");
            }
            if (cell.format.hasProperty(QTextFormat::BackgroundBrush)) {
                put(u" bgcolor=\"");
                put(ColorName(cell.format.background()));
                put(u"\"");
            }
            QString style;
            // A missing property reads as 0, which is AlignNormal, and writes nothing, as do the
            // values not named below.
            const int alignment = cell.format.intProperty(QTextFormat::TextVerticalAlignment);
            if (alignment == QTextCharFormat::AlignMiddle) {
                style += QLatin1String(" vertical-align:middle;");
            } else if (alignment == QTextCharFormat::AlignTop) {
                style += QLatin1String(" vertical-align:top;");
            } else if (alignment == QTextCharFormat::AlignBottom) {
                style += QLatin1String(" vertical-align:bottom;");
            }
            // The order is the order in the page: top, bottom, left, right, after the vertical
            // alignment. A padding that is set to 0 is written, one that is not set is not.
            static const std::pair<int, const char*> Paddings[] = {
                {QTextFormat::TableCellTopPadding, " padding-top:"},
                {QTextFormat::TableCellBottomPadding, " padding-bottom:"},
                {QTextFormat::TableCellLeftPadding, " padding-left:"},
                {QTextFormat::TableCellRightPadding, " padding-right:"},
            };
            for (const auto& [property, name] : Paddings) {
                if (cell.format.hasProperty(property)) {
                    style += QLatin1String(name) + WrittenNumber(cell.format.doubleProperty(property))
                             + QLatin1String("px;");
                }
            }
            // The style is gathered first so that a cell without any gets no empty attribute.
            if (!style.isEmpty()) {
                put(u" style=\"");
                put(style);
                put(u"\"");
            }
            put(u">");
            items(cell.items, false);
            endDirection();
            put(u"</td>");
        }
        // Still -1 for a table without cells, which has no row to end.
        if (row >= 0) {
            put(u"</tr>");
        }
        put(u"</table>");
    }

    // A directed block whose words end in an element passes its direction
    // on to the next block the reader reads, unless an empty paragraph
    // ends it (WithDirectionsEnded).
    void endDirection() { m_directed = false; }

    void beforeBlockTag(bool directed, bool empty)
    {
        // An empty paragraph is needed only when the block before passes its direction on and this
        // one has words but states no direction. After a right-to-left paragraph that ends in a
        // span, plain words get "<p></p>" first; a paragraph with a direction of its own does not.
        // The flag is used up either way.
        if (m_directed && !directed && !empty) {
            put(u"<p></p>");
        }
        m_directed = false;
    }

    void beforeListTag()
    {
        // The list tag itself would take the direction over, so here it makes no difference
        // whether the first item states its own.
        if (m_directed) {
            put(u"<p></p>");
        }
        m_directed = false;
    }

    // Judges the block, opens what it stands in, writes its tag and runs, and closes it again. The
    // list work has to come before the tag, since listItem() may first have to end an item or
    // begin a list.
    void block(int index, const SelectionSnapshot::Block& block)
    {
        const QTextBlockFormat& format = m_snapshot.blockFormats()[static_cast<std::size_t>(block.format)];
        // Comes before the check of the format: the ruler width is not in the properties table, so
        // every rule would be refused there.
        if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            rule(block, format);
            return;
        }
        // Judged once for each format index, because many blocks share one format.
        if (!knownOnce(m_knownBlocks, block.format, FormatKind::Block, format)) {
            m_nested = false;
            return;
        }
        const int place = m_place[static_cast<std::size_t>(index)];
        const bool empty = block.runs.empty();
        // A missing direction reads as 0, the same as left-to-right. The test for the property
        // keeps a block that says nothing apart from one that says left-to-right.
        const bool ltr =
            format.hasProperty(QTextFormat::LayoutDirection) && format.layoutDirection() == Qt::LeftToRight;
        const bool rtl =
            format.hasProperty(QTextFormat::LayoutDirection) && format.layoutDirection() == Qt::RightToLeft;
        // Whether the page says the block's direction.
        const bool directed = rtl || (ltr && !empty);
        if (block.list >= 0) {
            // The toolkit's writer writes an item's own char format on its
            // tag, and its words' formats apart from it: not written here.
            if (block.charFormat >= 0 && !differenceUnwritten(block.charFormat)) {
                m_nested = false;
                return;
            }
            if (!listItem(block.list, place, directed, empty)) {
                m_nested = false;
                return;
            }
        } else if (!m_lists.empty()) {
            // A list the toolkit writes around the blocks between its items.
            m_nested = false;
            return;
        } else {
            beforeBlockTag(directed, empty);
        }
        // Looked at only for blocks outside lists; HeadingWritten() has already refused a list
        // item with a level from 1 to 6.
        const int heading = format.headingLevel();
        QString tag;
        if (block.list >= 0) {
            tag = QStringLiteral("li");
        } else if (heading >= 1 && heading <= 6) {
            tag = QStringLiteral("h%1").arg(heading);
        } else {
            tag = QStringLiteral("p");
        }
        // Only walked, the tag writes nothing.
        if (m_writing) {
            put(u"\n<");
            put(tag);
            // FragmentHtml writes a paragraph's direction and alignment as the
            // block holds them; an empty one as the toolkit's writer does.
            QStringView alignmentStyle;
            const Qt::Alignment alignment =
                format.hasProperty(QTextFormat::BlockAlignment) ? format.alignment() : Qt::Alignment();
            // The horizontal mask contains AlignAbsolute, so that bit has to be taken off
            // separately to leave the bare side.
            const Qt::Alignment side = alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
            if (empty) {
                if (side == Qt::AlignRight) {
                    put(u" align=\"right\"");
                }
            } else if (alignment == (Qt::AlignLeft | Qt::AlignAbsolute)) {
                put(u" align=\"left\"");
            } else if (alignment == Qt::AlignLeft) {
                alignmentStyle = u" text-align:left;";
            } else if (alignment == Qt::AlignRight) {
                alignmentStyle = u" text-align:right;";
            }
            if (ltr && !empty) {
                put(u" dir=\"ltr\"");
            }
            // The test for an empty block keeps a second align attribute off a paragraph that got
            // its own above.
            if (side == Qt::AlignRight && alignment != Qt::AlignRight && !empty) {
                put(u" align=\"right\"");
            } else if (side == Qt::AlignHCenter) {
                put(u" align=\"center\"");
            } else if (side == Qt::AlignJustify) {
                put(u" align=\"justify\"");
            }
            if (rtl) {
                put(u" dir='rtl'");
            }
            // differenceUnwritten() has already made sure that whatever differs from the default
            // font writes no style, so the attribute for the item's own char format is empty.
            if (block.list >= 0 && block.charFormat >= 0 && !sameAsDefault(block.charFormat)) {
                put(u" style=\"\"");
            }
            put(u" style=\"");
            if (format.nonBreakableLines()) {
                put(u"white-space:pre;");
            }
            if (empty) {
                put(u"-qt-paragraph-type:empty;");
            }
            putMargins(format);
            put(u" -qt-block-indent:");
            put(QString::number(format.indent()));
            put(u"; text-indent:");
            put(WrittenNumber(format.textIndent()));
            put(u"px;");
            // Empty unless one of the two exact alignments above set it, in which case it ends the
            // same style attribute as the margins.
            put(alignmentStyle);
            put(u"\">");
        }
        // Runs in both passes, since it also judges the char formats. On a refusal the tag stays
        // open and the walk ends.
        const bool endsInElement = runs(block);
        if (!m_nested) {
            return;
        }
        if (block.list >= 0) {
            endItem(block.list, place, directed && endsInElement);
        } else {
            put(u"</");
            put(tag);
            put(u">");
            // The direction is passed on only if the page states one and the words end in an
            // element. An empty right-to-left paragraph counts too, as its line break is an
            // element.
            m_directed = directed && endsInElement;
        }
    }

    // A rule is written as one, whatever else its block holds (the
    // toolkit's writer writes nothing else of it).
    void rule(const SelectionSnapshot::Block& block, const QTextBlockFormat& format)
    {
        // The width the reader gives <hr />, written as that.
        if (format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth).type() != QTextLength::VariableLength
            || block.list >= 0 || !m_lists.empty()) {
            // A width set to a length, or a rule inside a list, is refused: the plain tag below
            // could express neither.
            m_nested = false;
            return;
        }
        // The runs write nothing, yet a char format that is not known among them still refuses the
        // snapshot.
        for (const SelectionSnapshot::Run& run : block.runs) {
            if (!known(run.format, m_snapshot.charFormats()[static_cast<std::size_t>(run.format)])) {
                m_nested = false;
                return;
            }
        }
        endDirection();
        put(u"\n<hr />");
    }

    // Opens the list item, and the list at its first item.
    bool listItem(int list, int place, bool directed, bool empty)
    {
        // Three cases follow: the next item of the innermost open list, the first item of a list
        // that opens now, and anything else, which is refused.
        if (!knownOnce(m_knownLists, list, FormatKind::List, m_snapshot.lists()[static_cast<std::size_t>(list)])) {
            return false;
        }
        if (!m_lists.empty() && m_lists.back().list == list) {
            // An item that is still open has to end before its neighbour begins, or the neighbour
            // would be nested in it.
            if (m_lists.back().itemOpen) {
                put(u"</li>");
                m_lists.back().itemOpen = false;
            }
            beforeBlockTag(directed, empty);
            m_lists.back().itemOpen = true;
            return true;
        }
        // The list is neither the innermost nor at its beginning, so its items are mixed with
        // those of another list. With items of the lists A, B, A and B, the third finds B on top
        // of the stack and A begun long ago, and is refused.
        if (m_firstItem[static_cast<std::size_t>(list)] != place) {
            return false;
        }
        beforeListTag();
        const QTextListFormat& format = m_snapshot.lists()[static_cast<std::size_t>(list)];
        put(ListTagOf(format.style()));
        // A list whose items write their numbers keeps no markers
        // (WithUnmarkedLists).
        put(format.style() == QTextListFormat::ListStyleUndefined ? QStringView(u" style=\"list-style-type:none; ")
                                                                  : QStringView(u" style=\""));
        put(u"margin-top: 0px; margin-bottom: 0px; margin-left: 0px; margin-right: 0px;");
        // The indent is written only if the format sets it, while endItem() compares indents
        // whether set or not.
        if (format.hasProperty(QTextFormat::ListIndent)) {
            put(u" -qt-list-indent: ");
            put(QString::number(format.indent()));
            put(u";");
        }
        put(u"\">");
        // The item counts as open at once, because block() writes its "li" tag right after this
        // returns.
        m_lists.push_back({list, true});
        return true;
    }

    // Ends the item, and each list whose last item it ends.
    void endItem(int list, int place, bool directed)
    {
        // An item followed by the first item of a list indented deeper
        // holds that list, and is ended after it.
        const auto next = static_cast<std::size_t>(place + 1);
        // Needed in two places below: a list that is finished may be followed by any other list,
        // one that is not only by a deeper one.
        const bool last = m_lastItem[static_cast<std::size_t>(list)] == place;
        if (next < m_beginsList.size() && m_beginsList[next] >= 0) {
            const int indent = m_snapshot.lists()[static_cast<std::size_t>(list)].indent();
            // With A (indent 1) at the places 0 and 3 and B (indent 2) at 1 and 2, item 0 returns
            // here and stays open. B is then written inside it, closeFinished() ends B and item 0
            // at place 2, and place 3 goes on with A.
            if (m_snapshot.lists()[static_cast<std::size_t>(m_beginsList[next])].indent() > indent) {
                return;
            }
            // Another list that is not deeper begins while this one has items left. Writing it
            // would mean closing this list and opening it a second time, so it is refused.
            if (!last) {
                m_nested = false;
                return;
            }
        }
        put(u"</li>");
        m_lists.back().itemOpen = false;
        m_directed = directed;
        if (last) {
            closeFinished(place);
        }
    }

    void closeFinished(int place)
    {
        // An outer list may have had its last item earlier, held open for the list inside it,
        // hence the comparison with "less or equal". With A at place 0 and the deeper B at place
        // 1, both end at place 1: the end of B, then of the item of A, then of A.
        while (!m_lists.empty() && m_lastItem[static_cast<std::size_t>(m_lists.back().list)] <= place) {
            const OpenList open = m_lists.back();
            if (open.itemOpen) {
                put(u"</li>");
            }
            const int style = m_snapshot.lists()[static_cast<std::size_t>(open.list)].style();
            // The toolkit's styles are negative numbers, from ListDecimal (-4) down to
            // ListUpperRoman (-8), so the bounds look reversed. Disc, circle, square (-1 to -3)
            // and the undefined style (0) fall outside and end as bullets, which matches the tags
            // of ListTagOf().
            const bool ordered = style <= QTextListFormat::ListDecimal && style >= QTextListFormat::ListUpperRoman;
            put(ordered ? u"</ol>" : u"</ul>");
            m_directed = false;
            m_lists.pop_back();
            // The list just closed stood inside an item of this one. That item ends now, and the
            // flag keeps it from being ended again.
            if (!m_lists.empty() && m_lists.back().itemOpen) {
                put(u"</li>");
                m_lists.back().itemOpen = false;
            }
        }
    }

    // The runs of `block`; whether its words end in an element.
    bool runs(const SelectionSnapshot::Block& block)
    {
        // An empty block holds a line break in place of words, and that counts as ending in an
        // element.
        if (block.runs.empty()) {
            put(u"<br />");
            return true;
        }
        bool element = false;
        for (const SelectionSnapshot::Run& run : block.runs) {
            const QTextCharFormat& format = m_snapshot.charFormats()[static_cast<std::size_t>(run.format)];
            if (!known(run.format, format)) {
                m_nested = false;
                return false;
            }
            element = false;
            bool closeAnchor = false;
            // A name becomes an empty anchor in front of the run, while a link goes around it. A
            // run with both gets both, and only the link has to be closed after the words.
            if (format.isAnchor()) {
                const QStringList names = format.anchorNames();
                if (!names.isEmpty()) {
                    put(u"<a name=\"");
                    put(names.constFirst().toHtmlEscaped());
                    put(u"\"></a>");
                }
                const QString href = format.anchorHref();
                if (!href.isEmpty()) {
                    put(u"<a href=\"");
                    put(href.toHtmlEscaped());
                    put(u"\">");
                    closeAnchor = true;
                }
            }
            const QString& style = styleOf(run.format, format);
            if (!style.isEmpty()) {
                put(u"<span style=\"");
                put(style);
                put(u"\">");
            }
            // text() has to stay first in this condition. It writes the words, and behind a true
            // operand it would be skipped, which would drop the text of styled or linked runs. The
            // last run's result is the one returned.
            element = text(QStringView(m_snapshot.text()).mid(run.from, run.length)) || !style.isEmpty() || closeAnchor;
            if (!style.isEmpty()) {
                put(u"</span>");
            }
            if (closeAnchor) {
                put(u"</a>");
            }
        }
        return element;
    }

    // Whether the char format of `index` holds nothing but what the page's
    // default font gives.
    bool sameAsDefault(int index)
    {
        const auto at = static_cast<std::size_t>(index);
        if (m_defaultBlockChars.size() <= at) {
            m_defaultBlockChars.resize(at + 1, 0);
        }
        // 0 stands for not judged yet, 1 for yes and 2 for no, so that a negative answer is
        // remembered as well.
        if (m_defaultBlockChars[at] == 0) {
            QTextCharFormat byDefault;
            byDefault.setFont(m_snapshot.defaultFont());
            bool same = true;
            const QMap<int, QVariant> properties = m_snapshot.charFormats()[at].properties();
            for (auto it = properties.constBegin(); it != properties.constEnd() && same; ++it) {
                // A property that the default font does not set reads as an invalid value, which
                // equals no property that is set, so it counts as a difference.
                same = it.value() == byDefault.property(it.key());
            }
            m_defaultBlockChars[at] = same ? 1 : 2;
        }
        return m_defaultBlockChars[at] == 1;
    }

    // Whether what an item's own char format holds apart from the page's
    // default font writes no style of its own (the toolkit's writer writes
    // it on the item's tag, then each run apart from it).
    bool differenceUnwritten(int index)
    {
        const auto at = static_cast<std::size_t>(index);
        if (m_unwrittenDifferences.size() <= at) {
            m_unwrittenDifferences.resize(at + 1, 0);
        }
        if (m_unwrittenDifferences[at] == 0) {
            QTextCharFormat byDefault;
            byDefault.setFont(m_snapshot.defaultFont());
            QTextCharFormat difference = m_snapshot.charFormats()[at];
            // The object of the frame or cell that the item begins.
            difference.clearProperty(QTextFormat::ObjectIndex);
            const QMap<int, QVariant> properties = difference.properties();
            // Goes through the copy taken above, so clearing properties of the format does not
            // disturb the iteration.
            for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
                if (it.value() == byDefault.property(it.key())) {
                    difference.clearProperty(it.key());
                }
            }
            // All three are needed: a property that is not known, a style or an anchor would each
            // have to show up on the item's tag, where block() writes no more than an empty style.
            const bool unwritten = KnownFormat(KnownProperties, FormatKind::Char, difference)
                                   && charStyle(difference).isEmpty() && !difference.isAnchor();
            m_unwrittenDifferences[at] = unwritten ? 1 : 2;
        }
        return m_unwrittenDifferences[at] == 1;
    }

    // The style of the runs of the char format of `index`, written once.
    const QString& styleOf(int index, const QTextCharFormat& format)
    {
        const auto at = static_cast<std::size_t>(index);
        if (m_styles.size() <= at) {
            m_styles.resize(at + 1);
        }
        // The optional keeps a style that turned out empty apart from one not built yet, so plain
        // formats are not built again for each run.
        if (!m_styles[at]) {
            m_styles[at] = charStyle(format);
        }
        // The reference lasts until a call with a higher index makes the vector grow. runs() is
        // done with it before it asks for the next one.
        return *m_styles[at];
    }

    bool known(int index, const QTextCharFormat& format)
    {
        return knownOnce(m_knownFormats, index, FormatKind::Char, format);
    }

    // Whether the format of `index` is known, judged once for each.
    static bool knownOnce(std::vector<char>& judged, int index, FormatKind kind, const QTextFormat& format)
    {
        // The caller passes a separate vector for each kind of format, since the same index means
        // another format in another kind. Keeping the verdict is sound because a pass does not
        // change the snapshot.
        const auto at = static_cast<std::size_t>(index);
        if (judged.size() <= at) {
            judged.resize(at + 1, 0);
        }
        if (judged[at] == 0) {
            judged[at] = KnownFormat(KnownProperties, kind, format) ? 1 : 2;
        }
        return judged[at] == 1;
    }

    bool knownCell(const QTextTableCellFormat& format)
    {
        // Cells carry their format itself and not an index, so it is compared with the distinct
        // formats accepted so far. A refused format need not be kept, because it ends the walk.
        for (const QTextTableCellFormat& each : m_knownCells) {
            if (each == format) {
                return true;
            }
        }
        if (!KnownFormat(KnownProperties, FormatKind::Cell, format)) {
            return false;
        }
        m_knownCells.push_back(format);
        return true;
    }

    // Writes `text` escaped; whether it ends in a line break.
    bool text(QStringView text)
    {
        // When only walking, the last character is enough to answer as the loop below does. An
        // empty text ends in no line break in either branch.
        if (!m_writing) {
            return !text.isEmpty() && (text.back() == u'\n' || text.back() == QChar::LineSeparator);
        }
        bool lineBreak = false;
        for (const QChar c : text) {
            // Cleared for each character, so that in the end it tells only of the last one: "a"
            // and a line break give true, a line break and "a" give false.
            lineBreak = false;
            switch (c.unicode()) {
            case u'<':
                m_html += QLatin1String("&lt;");
                break;
            case u'>':
                m_html += QLatin1String("&gt;");
                break;
            case u'&':
                m_html += QLatin1String("&amp;");
                break;
            case u'"':
                m_html += QLatin1String("&quot;");
                break;
            case u'\n':
            case QChar::LineSeparator:
                m_html += QLatin1String("<br />");
                lineBreak = true;
                break;
            default:
                // Spaces and tabs go out as they are; the white-space rule in the page's style
                // keeps them from being merged.
                m_html += c;
                break;
            }
        }
        return lineBreak;
    }

    // The style the writer gives a run of `format`, as the page's default
    // char format (none in a fragment) is.
    static QString charStyle(const QTextCharFormat& format)
    {
        // Each part begins with a space and ends with a semicolon, so the parts can follow each
        // other in any number. An empty result means that runs() writes no span.
        QString style;
        if (format.hasProperty(QTextFormat::FontFamilies)) {
            const QStringList families = format.fontFamilies().toStringList();
            // A format may hold the property with no family in it, which would otherwise leave a
            // declaration without a value.
            if (!families.isEmpty()) {
                style += QLatin1String(" font-family:");
                for (qsizetype at = 0; at < families.size(); ++at) {
                    if (at > 0) {
                        style += QLatin1Char(',');
                    }
                    style += QLatin1Char('\'') + families.at(at) + QLatin1Char('\'');
                }
                style += QLatin1Char(';');
            }
        }
        // A pixel size goes before a relative one, and only one of them is written.
        if (format.hasProperty(QTextFormat::FontPixelSize)) {
            style += QLatin1String(" font-size:") + QString::number(format.intProperty(QTextFormat::FontPixelSize))
                     + QLatin1String("px;");
        } else if (format.hasProperty(QTextFormat::FontSizeAdjustment)) {
            static const char* const Sizes[] = {"small", "medium", "large", "x-large", "xx-large"};
            const int adjustment = format.intProperty(QTextFormat::FontSizeAdjustment);
            // An adjustment of -1 gives Sizes[0], "small", 0 gives "medium" and 3 gives Sizes[4],
            // "xx-large".
            style += QLatin1String(" font-size:") + QLatin1String(Sizes[adjustment + 1]) + QLatin1Char(';');
        }
        if (format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() != QFont::Normal) {
            style += QLatin1String(" font-weight:") + QString::number(format.fontWeight()) + QLatin1Char(';');
        }
        if (format.hasProperty(QTextFormat::FontItalic) && format.fontItalic()) {
            style += QLatin1String(" font-style:italic;");
        }
        // Either of two properties can state the underline. Having one is not enough, as it may
        // also state that there is none.
        const bool underline =
            (format.hasProperty(QTextFormat::FontUnderline) || format.hasProperty(QTextFormat::TextUnderlineStyle))
            && format.fontUnderline();
        const bool strike = format.hasProperty(QTextFormat::FontStrikeOut) && format.fontStrikeOut();
        if (underline || strike) {
            // One declaration has to hold both lines, because a second one would replace the
            // first. Together they give " text-decoration: underline line-through;".
            style += QLatin1String(" text-decoration:");
            if (underline) {
                style += QLatin1String(" underline");
            }
            if (strike) {
                style += QLatin1String(" line-through");
            }
            style += QLatin1Char(';');
        }
        if (format.hasProperty(QTextFormat::ForegroundBrush)) {
            style += QLatin1String(" color:") + ColorName(format.foreground()) + QLatin1Char(';');
        }
        if (format.hasProperty(QTextFormat::BackgroundBrush)) {
            style += QLatin1String(" background-color:") + ColorName(format.background()) + QLatin1Char(';');
        }
        if (format.hasProperty(QTextFormat::TextVerticalAlignment)) {
            switch (format.verticalAlignment()) {
            case QTextCharFormat::AlignSubScript:
                style += QLatin1String(" vertical-align:sub;");
                break;
            case QTextCharFormat::AlignSuperScript:
                style += QLatin1String(" vertical-align:super;");
                break;
            case QTextCharFormat::AlignMiddle:
                style += QLatin1String(" vertical-align:middle;");
                break;
            case QTextCharFormat::AlignTop:
                style += QLatin1String(" vertical-align:top;");
                break;
            case QTextCharFormat::AlignBottom:
                style += QLatin1String(" vertical-align:bottom;");
                break;
            // The normal alignment, 0, ends up here and needs no style.
            default:
                break;
            }
        }
        return style;
    }

    // Only a reference, so the snapshot has to outlive the pass.
    const SelectionSnapshot& m_snapshot;
    const bool m_writing;
    QString m_html;
    // Starts true and is only ever cleared, so the first refusal decides. It also falls for
    // formats that are not known, not just for lists.
    bool m_nested = true;
    // Whether the block written last passes its direction on to the next one.
    bool m_directed = false;
    std::vector<OpenList> m_lists;
    // Has one entry for each block of the snapshot, while the two vectors after it have one for
    // each list and hold places, not block numbers.
    std::vector<int> m_place;
    std::vector<int> m_firstItem;
    std::vector<int> m_lastItem;
    // The list each block begins, or -1.
    std::vector<int> m_beginsList;
    // These vectors hold 0, 1 or 2 as knownOnce() sets them. They grow with the highest index
    // asked for and live as long as the pass.
    std::vector<char> m_knownFormats;
    std::vector<char> m_knownBlocks;
    std::vector<char> m_knownLists;
    std::vector<char> m_defaultBlockChars;
    std::vector<char> m_unwrittenDifferences;
    std::vector<std::optional<QString>> m_styles;
    std::vector<QTextTableCellFormat> m_knownCells;
};

SelectionHtmlWriter::SelectionHtmlWriter(const SelectionSnapshot& snapshot)
    : m_snapshot(snapshot)
{}

bool SelectionHtmlWriter::writes() const
{
    // Nothing in Pass looks at user states, so a snapshot that holds them is turned away before
    // the walk.
    if (m_snapshot.holdsUserStates()) {
        return false;
    }
    // The walk does everything that html() does except append text, so its cost is that of judging
    // the formats and following the lists.
    Pass pass(m_snapshot, false);
    return pass.run();
}

QString SelectionHtmlWriter::html() const
{
    Pass pass(m_snapshot, true);
    // A fresh pass, because the stacks and flags of the judging one are used up. The format
    // verdicts are worked out again.
    pass.run();
    return pass.html();
}
