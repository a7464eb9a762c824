#pragma once

// What the tables of what leaves a reading window compare: the shapes of
// bodies (written, or a family of the body generator's at a size), the
// signature of a document's blocks and runs, and where two texts or two
// signatures part.

#include "fuzz/bodygenerator.h"
#include "library/gui/proof/textdocument.h"
#include "tests/gui/richtext/cellframeshapes.h"
#include "tests/support/repeatedunits.h"
#include "tests/support/writtenbody.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QLatin1String>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFragment>
#include <QTextLength>
#include <QTextList>
#include <QTextListFormat>
#include <QTextTable>
#include <QTextTableCellFormat>
#include <QTextTableFormat>
#include <QVariant>
#include <QtGlobal>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace leavingcompare {

inline QString UnitsOf(const char* unit, int times)
{
    return testsupport::RepeatedUnits(unit, times);
}

// A shape written here, or a family of the body generator's at a size; each
// made by the case that reads it.
struct Shape
{
    std::string name;
    testsupport::WrittenBody written;
    int family = -1;
    int bytes = 0;

    QString html() const { return family < 0 ? written() : bodygenerator::GeneratedBodyOf(family, bytes).html; }
};

// The families past the heights a page may set (richtextstyle's
// HeightBudget, 4,000,000 px), which the display shows without the heights
// set past them: pictures 4,096 px tall (each counted as its height
// attribute and as a picture's) up to 2,304 px short of it, then what sets
// more (font sizes, pictures, line heights and margins, a table's and a
// cell's heights, a style sheet's). Their size is their subject, not `bytes`.
inline QString UpToThePagesHeight()
{
    QString tall;
    for (int paragraph = 0; paragraph < 61; ++paragraph) {
        tall += QStringLiteral("<p>") + UnitsOf("<img src=\"tall%1\" width=\"8\" height=\"4096\">", 8)
                + QStringLiteral("</p>");
    }
    return tall;
}

// UpToThePagesHeight and a picture that takes the heights left: what a
// style sheet after it sets is past them.
inline QString ThePagesHeight()
{
    return UpToThePagesHeight() + QStringLiteral("<p><img src=\"last\" width=\"8\" height=\"1152\"></p>");
}

// After UpToThePagesHeight: a picture that takes the heights left (counted
// twice), then tables whose borders the display leaves out, every word of
// their cells one of its own ("cellone" to "cellnine", "inner...").
inline QString TablesBorderedPastThePagesHeight()
{
    return QStringLiteral(
        "<p><img src=\"last\" width=\"8\" height=\"1152\"></p>"
        "<table border=\"4\" style=\"border-width:3px; border-style:dashed; border-color:#ff0000\"><tr>"
        "<td style=\"border:2px dotted blue\">cellone</td><td style=\"border-top:5px solid red; "
        "border-bottom-width:3px\">celltwo</td><td>cellthree</td></tr><tr><td style=\"border-left:4px double "
        "green\">cellfour</td><td>cellfive</td><td style=\"border-width:1px; border-style:solid\">cellsix</td>"
        "</tr><tr><td>cellseven</td><td>celleight</td><td>cellnine</td></tr></table>"
        "<table cellpadding=\"2\" style=\"border-width:2px\"><tr><td>outer</td><td><table border=\"3\"><tr>"
        "<td>innerone</td><td style=\"border-right:6px solid\">innertwo</td></tr><tr><td>innerthree</td>"
        "<td>innerfour</td></tr></table></td></tr><tr><td><p style=\"border:3px solid red; margin-top:4px\">"
        "outertwo</p></td><td>outerthree</td></tr></table>"
        "<div style=\"border:5px solid; border-style:dashed\"><p>bordered</p></div>");
}

// The words of a block past the page's height.
inline QString WordsPastThePagesHeight()
{
    return UnitsOf("word%1 ", 300);
}

// The shapes past the page's height, named, each body made when read.
inline std::vector<std::pair<QString, testsupport::WrittenBody>> PastThePagesHeight()
{
    std::vector<std::pair<QString, testsupport::WrittenBody>> shapes = {
        {QStringLiteral("pictures past the page's height"),
         [] {
             return UpToThePagesHeight()
                    + QStringLiteral("<p>a <img src=\"tall\" width=\"8\" height=\"4096\"> b <img src=\"high\" "
                                     "height=\"3000\"> c <img src=\"wide\" width=\"2000\"> d <img src=\"tall\" "
                                     "width=\"20\" height=\"4096\"></p><p>after</p>");
         }},
        // A picture that takes the heights left (counted twice), then
        // blocks whose line heights, margins and paddings the display leaves
        // out: in a block's own style, around its block, in a list's items
        // and a heading's.
        {QStringLiteral("line heights and margins past the page's height"),
         [] {
             return UpToThePagesHeight()
                    + QStringLiteral(
                        "<p><img src=\"last\" width=\"8\" height=\"1152\"></p>"
                        "<p style=\"line-height:150%; margin-top:20px; margin-bottom:30px\">one</p><p>two</p>"
                        "<p style=\"margin:40px; padding:9px\">three</p>"
                        "<div style=\"margin-top:25px; padding:10px\"><p>inner</p><p>inner two</p></div>"
                        "<ul><li>first</li><li style=\"margin-top:15px; line-height:200%\">item</li><li>last</li></ul>"
                        "<h2 style=\"margin-bottom:5px; padding-top:8px\">head</h2>"
                        "<p style=\"line-height:20px; margin-bottom:2px\">")
                    + WordsPastThePagesHeight() + QStringLiteral("</p><p>after</p>");
         }},
        // Tables whose heights, paddings and spacings the display leaves
        // out, in their attributes and styles and in their cells'.
        {QStringLiteral("a table's and a cell's heights past the page's height"),
         [] {
             return UpToThePagesHeight()
                    + QStringLiteral(
                        "<p><img src=\"last\" width=\"8\" height=\"1152\"></p>"
                        "<table border=\"1\" cellpadding=\"8\" cellspacing=\"6\" height=\"300\" style=\"height:200px; "
                        "padding:5px; margin-top:12px; margin-bottom:9px; border-spacing:4px\"><tr height=\"40\">"
                        "<td height=\"60\" style=\"padding:7px; height:30px\">a</td><td style=\"padding-top:9px; "
                        "padding-bottom:3px; padding-left:4px\">b</td></tr><tr><th style=\"padding:2px\">c</th>"
                        "<td>d</td></tr></table><table cellpadding=\"3\"><tr><td style=\"line-height:150%; "
                        "margin-top:20px\">e</td><td style=\"line-height:200%; padding:4px\"><p>f</p><p>g</p></td></tr>"
                        "</table><p>")
                    + WordsPastThePagesHeight() + QStringLiteral("</p><p>after</p>");
         }},
        // Tables whose cells hold tables alone, no words of their own, whose
        // heights, paddings, spacings and borders and their cells' the
        // display leaves out: one level deep, two levels deep, and a table
        // of more cells than one is laid out whole with, cut after a row,
        // its cells holding tables one or two deep (their words short
        // enough for a line of a cell of its twenty columns).
        {QStringLiteral("tables whose cells hold tables alone past the page's height"),
         [] {
             QString rows;
             for (int row = 1; row <= 26; ++row) {
                 const QString inner = QStringLiteral("<table border=\"1\"><tr><td>r%1</td></tr></table>").arg(row);
                 rows += QStringLiteral("<tr><td colspan=\"20\" style=\"padding:3px\"><table border=\"2\" "
                                        "cellpadding=\"4\"><tr><td>%1</td></tr></table></td></tr>")
                             .arg(row % 3 == 0 ? inner : QStringLiteral("s%1").arg(row));
             }
             return UpToThePagesHeight()
                    + QStringLiteral(
                        "<p><img src=\"last\" width=\"8\" height=\"1152\"></p>"
                        "<table border=\"3\" cellpadding=\"8\" cellspacing=\"6\" height=\"300\" style=\"padding:5px; "
                        "margin-top:12px; margin-bottom:9px\"><tr><td height=\"60\" style=\"padding:7px\"><table "
                        "border=\"2\"><tr><td>onea</td></tr></table></td><td><table cellpadding=\"4\"><tr><td>oneb</td>"
                        "</tr></table></td></tr></table>"
                        "<table border=\"4\" cellspacing=\"7\" style=\"margin-top:11px\"><tr><td style=\"padding:6px; "
                        "border:3px solid red\"><table border=\"1\" cellpadding=\"5\"><tr><td><table border=\"2\" "
                        "cellspacing=\"3\"><tr><td>deep</td></tr></table></td></tr></table></td></tr></table>"
                        "<table border=\"5\" cellpadding=\"9\" style=\"margin-top:13px\">")
                    + rows + QStringLiteral("</table><p>") + WordsPastThePagesHeight()
                    + QStringLiteral("</p><p>after</p>");
         }},
        // Tables and cells whose borders the display leaves out, in the
        // table's border attribute and style and in the cells' styles, and
        // blocks whose styles set borders (which the toolkit reads of no
        // block).
        {QStringLiteral("a table's and a cell's borders past the page's height"),
         [] {
             return UpToThePagesHeight() + TablesBorderedPastThePagesHeight() + QStringLiteral("<p>")
                    + WordsPastThePagesHeight() + QStringLiteral("</p><p>after</p>");
         }},
        // Blocks whose line heights and margins a style sheet sets, which
        // the display leaves out of the sheet: by element, by class, by both
        // and by two classes (each less specific than the rule after it),
        // under a parent and an ancestor, in list items and a table's cells,
        // a block's own style after them.
        {QStringLiteral("a style sheet's heights past the page's height"),
         [] {
             return QStringLiteral(
                        "<style>.loose.tall { margin-top:3px } p.tall { margin-bottom:7px } .tall { margin-top:30px; "
                        "line-height:200% } p { line-height:150%; margin-top:12px; margin-bottom:18px } li { "
                        "margin-top:6px; line-height:120% } ul li.step { margin-bottom:9px } td { line-height:140%; "
                        "margin-top:5px } h3 { margin-bottom:11px; margin-top:2px } div > p { margin:14px } "
                        "blockquote p { line-height:24px }</style>")
                    + UpToThePagesHeight()
                    + QStringLiteral("<p><img src=\"last\" width=\"8\" height=\"1152\"></p>"
                                     "<p>one</p><p class=\"tall\">two</p><p class=\"loose tall\" "
                                     "style=\"margin-bottom:4px\">three</p>"
                                     "<div class=\"tall\"><p>inner</p><p>inner two</p></div>"
                                     "<ul><li>first</li><li class=\"step\">item</li><li>last</li></ul>"
                                     "<h3>head</h3><blockquote><p>quoted</p></blockquote>"
                                     "<table><tr><td>cell</td><td><p>f</p><p>g</p></td></tr></table><p>")
                    + WordsPastThePagesHeight() + QStringLiteral("</p><p>after</p>");
         }},
        // What else a style sheet sets past the page's height, that the
        // display leaves out of it: a table's borders and margins and a
        // cell's paddings and borders (the toolkit reads no table's padding
        // nor height, nor a cell's height, of a sheet), under an attribute and
        // a style of their own, in a table inside a cell.
        {QStringLiteral("a style sheet's table and cell sizes past the page's height"),
         [] {
             return QStringLiteral(
                        "<style>table { border-width:4px; border-style:dashed; border-color:#ff0000; margin-top:12px; "
                        "margin-bottom:9px; height:300px; padding:5px } table.wide { border-width:2px } td { "
                        "padding:7px; border:3px solid blue; height:40px } td.tight { padding-top:2px } th { "
                        "padding:6px; border-bottom:5px dotted green } td td { padding:1px; border-width:2px }</style>")
                    + UpToThePagesHeight()
                    + QStringLiteral(
                        "<p><img src=\"last\" width=\"8\" height=\"1152\"></p>"
                        "<table><tr><td>a</td><td class=\"tight\">b</td></tr><tr><th>c</th><td>d</td></tr></table>"
                        "<table class=\"wide\" border=\"1\" cellpadding=\"3\"><tr><td style=\"padding:4px\">e</td><td>"
                        "outer<table><tr><td>inner</td></tr></table></td></tr></table><p>")
                    + WordsPastThePagesHeight() + QStringLiteral("</p><p>after</p>");
         }},
        // Rules of pseudo-classes: the toolkit applies ":enabled" to every
        // element and ":link" to a link with an address, and no other
        // pseudo-class of the element; it reads none of an ancestor's or a
        // parent's selector.
        {QStringLiteral("a style sheet's pseudo-classes past the page's height"),
         [] {
             return QStringLiteral(
                        "<style>p:enabled { margin-top:33px } p { margin-top:8px } li:first-child { margin-bottom:9px "
                        "} td:enabled { padding:6px } :link { margin-bottom:4px } p.note:enabled { line-height:150% "
                        "} p:hover { margin-bottom:2px } div:hover p { margin-bottom:7px } div.box:first-child > p { "
                        "line-height:120% }</style>")
                    + UpToThePagesHeight()
                    + QStringLiteral(
                        "<p><img src=\"last\" width=\"8\" height=\"1152\"></p><h2>head</h2><p>one <a "
                        "href=\"https://example.org/\">link</a> <a name=\"x\">name</a></p><p class=\"note\">"
                        "two</p><div class=\"box\"><p>boxed</p></div><ul><li>a</li><li>b</li></ul><table><tr><td>"
                        "cell</td></tr></table><p>")
                    + WordsPastThePagesHeight() + QStringLiteral("</p><p>after</p>");
         }},
        // Several sheets in one body, in its head and amid its blocks, which
        // the intake keeps as one sheet, in their order.
        {QStringLiteral("several style sheets past the page's height"),
         [] {
             return QStringLiteral(
                        "<style>p { margin-top:3px } .tall { margin-bottom:7px } td { padding:2px }</style><style>p "
                        "{ margin-top:30px; line-height:200% } p.tall { margin-bottom:5px }</style>")
                    + UpToThePagesHeight()
                    + QStringLiteral(
                        "<p><img src=\"last\" width=\"8\" height=\"1152\"></p><p>one</p><p "
                        "class=\"tall\">two</p><style>li { margin-top:6px } td { padding:9px } .tall { "
                        "margin-bottom:11px }</style><ul><li>a</li><li class=\"tall\">b</li><li>c</li></ul><table><tr>"
                        "<td>cell</td></tr></table><p>")
                    + WordsPastThePagesHeight() + QStringLiteral("</p><p>after</p>");
         }},
        {QStringLiteral("font sizes past the page's height"),
         [] {
             return UpToThePagesHeight() + QStringLiteral("<p><span style=\"font-size:96px\">")
                    + WordsPastThePagesHeight() + QStringLiteral("<b>bold</b> ") + WordsPastThePagesHeight()
                    + QStringLiteral("</span></p><p><font size=\"7\">") + WordsPastThePagesHeight()
                    + QStringLiteral("</font> <span style=\"font-size:40pt\">points</span></p><p>after</p>");
         }},
        // The toolkit reads the keywords from "small" up as relative sizes,
        // which the display keeps whole, and no size in the units other than
        // px and pt, which the display leaves out: all leave as stored.
        {QStringLiteral("font sizes in keywords and other units past the page's height"),
         [] {
             return UpToThePagesHeight() + QStringLiteral("<p><span style=\"font-size:x-large\">")
                    + WordsPastThePagesHeight()
                    + QStringLiteral(
                        "<span style=\"font: xx-large serif\">shorthand</span> <span "
                        "style=\"font-size:small\">small</span></span></p><p><span style=\"font-size:3em\">")
                    + WordsPastThePagesHeight()
                    + QStringLiteral(
                        "</span> <span style=\"font-size:300%\">percent</span> <span "
                        "style=\"font-size:2in\">inches</span> <span style=\"font-size:x-small\">x-small</span> "
                        "<span style=\"font-size:Large\">large</span></p><p>after</p>");
         }},
    };
    // Tables and cells whose frames the display leaves out, whatever their
    // cells begin with.
    for (auto& shape : cellframeshapes::Shapes(
             [] {
                 return UpToThePagesHeight() + QStringLiteral("<p><img src=\"last\" width=\"8\" height=\"1152\"></p>");
             },
             [] { return QStringLiteral("<p>") + WordsPastThePagesHeight() + QStringLiteral("</p><p>after</p>"); })) {
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

// A table whose middle row's long cell holds `open`, three long runs of words
// (list items where `items`), then `close`, and a block.
inline QString RowTooLongAround(const QString& open, const QString& close, bool items)
{
    const QString item = items ? QStringLiteral("<li>") : QString();
    const QString itemEnd = items ? QStringLiteral("</li>") : QStringLiteral(" ");
    return QStringLiteral("<table border=\"1\"><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>") + open + item
           + QStringLiteral("one ") + UnitsOf("word%1 ", 4000) + itemEnd + item + QStringLiteral("two <i>")
           + UnitsOf("more%1 ", 4000) + QStringLiteral("</i>") + itemEnd + item + QStringLiteral("three ")
           + UnitsOf("last%1 ", 4000) + QStringLiteral("end") + itemEnd + close
           + QStringLiteral("<p>tail</p></td><td>f</td></tr><tr><td>g</td><td>h</td><td>i</td></tr></table>"
                            "<p>after</p>");
}

// The generator's families, each at `bytes`, those past the page's height,
// and the shapes that reach a bound of the Reading form the families do not
// reach at the sizes the tables read, written here: those whose name holds
// `within`.
inline void AddFamilies(std::vector<Shape>& shapes, int bytes, const QString& within = QString())
{
    for (int family = 0; family < bodygenerator::GeneratedFamilyCount(); ++family) {
        const QString name = bodygenerator::GeneratedFamilyName(family);
        if (within.isEmpty() || name.contains(within)) {
            shapes.push_back({"family " + name.toStdString(), {}, family, bytes});
        }
    }
    for (const auto& [name, html] : PastThePagesHeight()) {
        if (within.isEmpty() || name.contains(within)) {
            shapes.push_back({"family " + name.toStdString(), html});
        }
    }
    // A row longer than a table is laid out whole: the table is cut in its
    // cell, in a paragraph, in bold words, after rows before it.
    const Shape bounded[] = {
        {"a table cut in a row too long",
         [] {
             return QStringLiteral(
                        "<table border=\"1\"><tr><td>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td><p>e <b>")
                    + UnitsOf("word%1 ", 11000)
                    + QStringLiteral(
                        "</b>end</p></td><td>f</td></tr><tr><td>g</td><td>h</td><td>i</td></tr></table><p>after</p>");
         }},
        // The same row, a list standing open in the cell at the cut: long
        // items, the cut inside one of them.
        {"a table cut in a row too long in a list of bullets",
         [] { return RowTooLongAround(QStringLiteral("<ul>"), QStringLiteral("</ul>"), true); }},
        {"a table cut in a row too long in a numbered list",
         [] { return RowTooLongAround(QStringLiteral("<ol start=\"3\">"), QStringLiteral("</ol>"), true); }},
        {"a table cut in a row too long in a list inside a list",
         [] {
             return RowTooLongAround(QStringLiteral("<ul><li>outer<ol>"),
                                     QStringLiteral("</ol></li><li>next</li></ul>"), true);
         }},
        // The cut in a paragraph of an item after its first, in a list of
        // letters whose next item begins with a paragraph.
        {"a table cut in a row too long in an item's second paragraph",
         [] {
             return QStringLiteral(
                        "<table border=\"1\"><tr><td>a</td><td>b</td></tr><tr><td><ol type=\"a\"><li><p>first</p><p>")
                    + UnitsOf("word%1 ", 9000)
                    + QStringLiteral("</p></li><li><p>next</p>after</li></ol></td><td>c</td></tr></table><p>after</p>");
         }},
        // A step's cut right before a rule in an item: the words after the
        // rule, which the toolkit reads in no list, begin the step after it.
        {"a rule in an item right at a step's cut",
         [] {
             return QStringLiteral("<ol>") + UnitsOf("<li>f%1</li>", 499)
                    + QStringLiteral("<li>alpha <hr> omega</li><li>next</li></ol><p>after</p>");
         }},
    };
    for (const Shape& shape : bounded) {
        if (within.isEmpty() || QString::fromStdString(shape.name).contains(within)) {
            shapes.push_back(shape);
        }
    }
}

// The sizes `format` holds of `properties`, named: what the display may
// change to show a body cheaply (font sizes, a picture's size, line heights,
// margins, paddings and borders), which must leave as the body holds them.
inline QString SizesOf(const QTextFormat& format, std::initializer_list<std::pair<const char*, int>> properties)
{
    QString sizes;
    for (const auto& [name, property] : properties) {
        if (!format.hasProperty(property)) {
            continue;
        }
        // A length (a table's height) and a brush (a border's) read as no
        // text of their own.
        const QVariant value = format.property(property);
        if (value.typeId() == qMetaTypeId<QBrush>()) {
            const QBrush brush = value.value<QBrush>();
            sizes += QStringLiteral(" %1 %2 %3")
                         .arg(QLatin1String(name))
                         .arg(brush.style())
                         .arg(brush.color().name(QColor::HexArgb));
        } else if (value.typeId() == qMetaTypeId<QTextLength>()) {
            const QTextLength length = value.value<QTextLength>();
            sizes +=
                QStringLiteral(" %1 %2 of type %3").arg(QLatin1String(name)).arg(length.rawValue()).arg(length.type());
        } else {
            sizes += QStringLiteral(" %1 %2").arg(QLatin1String(name), value.toString());
        }
    }
    return sizes;
}

// Which margins of a block a signature reads: all of them, or those at its
// sides alone, where a case reads top and bottom margins that leave as
// shown.
enum class Margins
{
    All,
    SidesOnly,
};

inline QString BlockSizesOf(const QTextBlockFormat& format, Margins margins)
{
    QString sizes =
        SizesOf(format, {{"line-height", QTextFormat::LineHeight}, {"line-height-type", QTextFormat::LineHeightType}});
    if (margins == Margins::All) {
        sizes += SizesOf(
            format, {{"margin-top", QTextFormat::BlockTopMargin}, {"margin-bottom", QTextFormat::BlockBottomMargin}});
    }
    return sizes
           + SizesOf(format,
                     {{"margin-left", QTextFormat::BlockLeftMargin}, {"margin-right", QTextFormat::BlockRightMargin}});
}

inline QString CharSizesOf(const QTextCharFormat& format)
{
    return SizesOf(format, {{"points", QTextFormat::FontPointSize},
                            {"pixels", QTextFormat::FontPixelSize},
                            {"adjustment", QTextFormat::FontSizeAdjustment},
                            {"width", QTextFormat::ImageWidth},
                            {"height", QTextFormat::ImageHeight}});
}

inline QString CellSizesOf(const QTextTableCellFormat& format)
{
    return SizesOf(format, {{"padding-top", QTextFormat::TableCellTopPadding},
                            {"padding-bottom", QTextFormat::TableCellBottomPadding},
                            {"padding-left", QTextFormat::TableCellLeftPadding},
                            {"padding-right", QTextFormat::TableCellRightPadding}});
}

// The borders of a cell and of a table: their widths, styles and colours.
inline QString CellBordersOf(const QTextTableCellFormat& format)
{
    return SizesOf(format, {{"border-top", QTextFormat::TableCellTopBorder},
                            {"border-bottom", QTextFormat::TableCellBottomBorder},
                            {"border-left", QTextFormat::TableCellLeftBorder},
                            {"border-right", QTextFormat::TableCellRightBorder},
                            {"border-top-style", QTextFormat::TableCellTopBorderStyle},
                            {"border-bottom-style", QTextFormat::TableCellBottomBorderStyle},
                            {"border-left-style", QTextFormat::TableCellLeftBorderStyle},
                            {"border-right-style", QTextFormat::TableCellRightBorderStyle},
                            {"border-top-brush", QTextFormat::TableCellTopBorderBrush},
                            {"border-bottom-brush", QTextFormat::TableCellBottomBorderBrush},
                            {"border-left-brush", QTextFormat::TableCellLeftBorderBrush},
                            {"border-right-brush", QTextFormat::TableCellRightBorderBrush}});
}

inline QString TableBordersOf(const QTextTableFormat& format)
{
    return SizesOf(format, {{"border", QTextFormat::FrameBorder},
                            {"border-style", QTextFormat::FrameBorderStyle},
                            {"border-brush", QTextFormat::FrameBorderBrush},
                            {"border-collapse", QTextFormat::TableBorderCollapse}});
}

inline QString TableSizesOf(const QTextTableFormat& format)
{
    return SizesOf(format, {{"height", QTextFormat::FrameHeight},
                            {"padding", QTextFormat::FramePadding},
                            {"cell-padding", QTextFormat::TableCellPadding},
                            {"cell-spacing", QTextFormat::TableCellSpacing},
                            {"margin-top", QTextFormat::FrameTopMargin},
                            {"margin-bottom", QTextFormat::FrameBottomMargin}});
}

// What matters of a document's blocks and characters, a line each.
inline QStringList Signature(const QTextDocument& document, Margins margins = Margins::All)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = QStringLiteral("block \"%1\"").arg(block.text());
        if (const QTextList* list = block.textList()) {
            line += QStringLiteral(" list %1 indent %2 item %3")
                        .arg(list->format().style())
                        .arg(list->format().indent())
                        .arg(list->itemNumber(block));
        }
        QTextCursor at(block);
        if (const QTextTable* table = at.currentTable()) {
            const QTextTableCell cell = table->cellAt(block.position());
            line += QStringLiteral(" cell %1,%2 of %3").arg(cell.row()).arg(cell.column()).arg(table->columns());
            line += CellSizesOf(cell.format().toTableCellFormat()) + TableSizesOf(table->format())
                    + CellBordersOf(cell.format().toTableCellFormat()) + TableBordersOf(table->format());
        }
        line += QStringLiteral(" heading %1").arg(block.blockFormat().headingLevel());
        line += BlockSizesOf(block.blockFormat(), margins);
        lines.append(line);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            lines.append(QStringLiteral("  \"%1\" weight %2 italic %3 underline %4 strike %5 link %6 names %7")
                             .arg(it.fragment().text())
                             .arg(format.fontWeight())
                             .arg(format.fontItalic())
                             .arg(format.fontUnderline())
                             .arg(format.fontStrikeOut())
                             .arg(format.anchorHref(), format.anchorNames().join(QLatin1Char(',')))
                         + CharSizesOf(format));
        }
    }
    return lines;
}

// The blocks' lines of signature `lines`, without the count of each block's
// item in its list: a list that the display cuts past a step's end goes on
// in a list of its own, whose items the toolkit counts afresh.
inline QStringList BlocksWithoutItemCounts(const QStringList& lines)
{
    static const QRegularExpression ItemCount(QStringLiteral(" item \\d+"));
    QStringList blocks;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("block "))) {
            blocks.append(QString(line).remove(ItemCount));
        }
    }
    return blocks;
}

// The signature of the toolkit's reading of `html`. What leaves by the
// copy, the drag and the mouse selection is most often the same text: each
// text of a case is read once.
inline QStringList SignatureOfHtml(const QString& html, Margins margins = Margins::All)
{
    static QHash<std::pair<QString, int>, QStringList> read;
    const std::pair<QString, int> key(html, static_cast<int>(margins));
    if (const auto known = read.constFind(key); known != read.constEnd()) {
        return *known;
    }
    // The texts of one case, and a few before.
    if (read.size() >= 16) {
        read.clear();
    }
    TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
    document.setHtml(html);
    QStringList signature = Signature(document, margins);
    // A page written whole gives its body the font of the document it was
    // written of, which the toolkit gives every run: that size is the
    // page's, read alike whatever it is.
    static const QRegularExpression BodySize(QStringLiteral("<body style=\"[^\"]*font-size:([0-9.]+)pt;"));
    if (const QRegularExpressionMatch body = BodySize.match(html); body.hasMatch()) {
        const QString own = QStringLiteral(" points %1 ").arg(body.captured(1));
        for (QString& line : signature) {
            line.replace(own, QStringLiteral(" points of the page "));
            if (line.endsWith(own.chopped(1))) {
                line = line.chopped(own.size() - 1) + QStringLiteral(" points of the page");
            }
        }
    }
    return *read.insert(key, signature);
}

// The bodies of `first` to `last` units before a block whose step's cut
// `where` finds about that block, each with what it found, by their units.
// One more unit before the block moves the step's cut (after
// MaximumStepBlocks blocks) one block earlier about it, so that those
// bodies stand together: they are read from the last down, and no further
// than the first below them whose cut falls elsewhere. Bounding a body costs
// as much as a road out of it: most bodies of the range are not read.
template <typename Where>
auto BodiesCutAbout(int first, int last, Where where)
{
    std::vector<std::pair<int, typename std::invoke_result_t<Where, int>::value_type>> bodies;
    for (int units = last; units >= first; --units) {
        auto found = where(units);
        if (found) {
            bodies.emplace(bodies.begin(), units, std::move(*found));
        } else if (!bodies.empty()) {
            break;
        }
    }
    return bodies;
}

// Where two texts part, for the failure's message.
inline std::string TextDifference(const QString& expected, const QString& left)
{
    qsizetype at = 0;
    while (at < expected.size() && at < left.size() && expected.at(at) == left.at(at)) {
        ++at;
    }
    const auto around = [at](const QString& text) {
        return text.mid(std::max<qsizetype>(0, at - 20), 40).toHtmlEscaped().toStdString();
    };
    return "sizes " + std::to_string(expected.size()) + " and " + std::to_string(left.size()) + ", parting at "
           + std::to_string(at) + ": expected \"" + around(expected) + "\"\n left \"" + around(left) + "\"";
}

// The first line where two signatures part, for the failure's message.
inline std::string FirstDifference(const QStringList& expected, const QStringList& left)
{
    for (qsizetype line = 0; line < std::max(expected.size(), left.size()); ++line) {
        const QString want = line < expected.size() ? expected.at(line) : QStringLiteral("(nothing)");
        const QString got = line < left.size() ? left.at(line) : QStringLiteral("(nothing)");
        if (want != got) {
            return QStringLiteral("line %1: expected %2\n left %3").arg(line).arg(want, got).toStdString();
        }
    }
    return std::string();
}

}  // namespace leavingcompare
