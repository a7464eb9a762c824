/*
 * Builds oversized rich text bodies and measures a finished QTextDocument against the limits of
 * the intake. HostileBodyOf turns one row of the table into ready HTML, and BoundsExceeded takes
 * the document made from a body and returns one line for each value out of range. It walks the
 * tree of frames first, tables among them, and then the flat list of blocks with their fragments.
 * The limits are read from the library's own constants, so the checks move along when those
 * change.
 */
#pragma once

// What a text document that shows another user's text may hold: how deep its
// tables, lists and frames nest, how wide its rows are and how far each
// length reaches, with the bodies that try to break those bounds.

#include "library/gui/proof/richtextcosts.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/richtextstyle.h"

#include <QFont>
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextImageFormat>
#include <QTextLength>
#include <QTextList>
#include <QTextTable>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include <cmath>
#include <string>
#include <vector>

namespace testsupport {

// A body that a hostile sender writes, and words that must still show.
struct HostileBody
{
    const char* shape;
    QString html;
    QString words;
};

inline QString Repeated(const QString& text, int times)
{
    QString repeated;
    // Reserving the full length first spares the loop repeated reallocation, which matters at
    // 100000 repeats.
    repeated.reserve(text.size() * times);
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// A shape that crashed or held the client, within the size limit of a body:
// made when it is used, so that a table of them costs nothing until its case
// runs.
struct HostileShape
{
    const char* shape;
    // A plain function pointer takes only lambdas without captures, and each call builds the HTML
    // anew.
    QString (*html)();
    const char* words;
};

// In the long shapes the words stand innermost or last, so simply cutting the text off to meet a
// limit would lose them and be noticed.
inline const HostileShape HostileShapes[] = {
    {"5000 nested tables",
     [] {
         // Opening a table takes 15 characters and closing it 18, so this depth costs a sender
         // only 5000 * 33 = 165000 characters.
         return Repeated(QStringLiteral("<table><tr><td>"), 5000) + QStringLiteral("Deepest words")
                + Repeated(QStringLiteral("</td></tr></table>"), 5000);
     },
     "Deepest words"},
    {"30 nested tables",
     [] {
         return Repeated(QStringLiteral("<table><tr><td>"), 30) + QStringLiteral("Thirty deep")
                + Repeated(QStringLiteral("</td></tr></table>"), 30);
     },
     "Thirty deep"},
    {"cellpadding", [] { return QStringLiteral("<table cellpadding=\"100000000\"><tr><td>Padded</td></tr></table>"); },
     "Padded"},
    {"cellspacing", [] { return QStringLiteral("<table cellspacing=\"100000000\"><tr><td>Spaced</td></tr></table>"); },
     "Spaced"},
    {"padding on a cell",
     [] { return QStringLiteral("<table><tr><td style=\"padding:100000000px\">Cell padding</td></tr></table>"); },
     "Cell padding"},
    {"margin on a table",
     [] { return QStringLiteral("<table style=\"margin-top:100000000px\"><tr><td>Table margin</td></tr></table>"); },
     "Table margin"},
    {"huge sizes",
     [] {
         // The text indent is negative, which an upper limit alone would miss. The block indent
         // counts steps, not pixels: at 40 pixels a step, 100000000 steps would come to 4000000000
         // pixels, more than a 32-bit int holds.
         return QStringLiteral("<p style=\"font-size:100000000px; text-indent:-9e9px; margin-left:100000000pt; "
                               "-qt-block-indent:100000000; line-height:1000000%\">Big words</p>"
                               "<img src=\"pictures:none.png\" width=\"100000000\" height=\"100000000\">"
                               "<table width=\"100000000\" border=\"100000000\"><tr><td width=\"100000000\" "
                               "height=\"100000000\">Wide cell</td></tr></table>");
     },
     "Big words"},
    {"20000 nested lists", [] { return Repeated(QStringLiteral("<ul><li>"), 20000) + QStringLiteral("Listed words"); },
     "Listed words"},
    {"20000 nested divs",
     [] {
         return Repeated(QStringLiteral("<div>"), 20000) + QStringLiteral("Divided words")
                + Repeated(QStringLiteral("</div>"), 20000);
     },
     "Divided words"},
    {"deep divs and stray ends",
     [] {
         // The end tags match none of the open divs, so they must not be counted as closing them.
         return Repeated(QStringLiteral("<div>"), 20000) + Repeated(QStringLiteral("</span>"), 20000)
                + QStringLiteral("Stray words");
     },
     "Stray words"},
    {"a row of 100000 cells",
     [] {
         // The cells are not closed either; each further td ends the one before, which makes a
         // cell cost just five characters.
         return QStringLiteral("<table><tr>") + Repeated(QStringLiteral("<td>c"), 100000)
                + QStringLiteral("<td>Last cell</td></tr></table>");
     },
     "Last cell"},
    {"spans into 64 columns in every row",
     [] {
         // A cell with a rowspan also fills its columns in the rows below and pushes their cells
         // to the right. With 64 such cells a row, 300 rows would ask for 300 * 64 = 19200
         // columns, though no single row looks wide.
         return QStringLiteral("<table>")
                + Repeated(QStringLiteral("<tr>") + Repeated(QStringLiteral("<td rowspan=\"100000\">s</td>"), 64)
                               + QStringLiteral("</tr>"),
                           300)
                + QStringLiteral("</table>Spanned words");
     },
     "Spanned words"},
    {"bare cells, then rows",
     [] {
         // The first two cells come without a tr, yet a closing tr follows, so code that counts
         // rows by their start tags meets cells before any row.
         return QStringLiteral("<table><td>a<td>b</tr>")
                + Repeated(QStringLiteral("<tr><td>r</td><td>c</td></tr>"), 2000)
                + QStringLiteral("</table>Bare words");
     },
     "Bare words"},
    {"narrow rows, then a wide row",
     [] {
         // A table is a full rectangle, so the last row widens all those before it: 401 rows of 64
         // columns are 25664 positions for only 864 written cells.
         return QStringLiteral("<table>") + Repeated(QStringLiteral("<tr><td>r</td><td>c</td></tr>"), 400)
                + QStringLiteral("<tr>") + Repeated(QStringLiteral("<td>w</td>"), 64)
                + QStringLiteral("</tr></table>Wide words");
     },
     "Wide words"},
    {"titles",
     [] {
         // The title holds markup of its own with a closing angle bracket inside the quotes, so a
         // scan for the next bracket would end the tag too early. BoundsExceeded reports any tool
         // tip that is left.
         return QStringLiteral("<p title=\"<img src=file:///etc/passwd>\">Titled <a href=\"#\" "
                               "title=\"x\">link</a> <abbr title=\"y\">words</abbr></p>");
     },
     "Titled link words"},
    {"style sheet",
     [] {
         // The lengths arrive through element rules, so a filter that looks only at style
         // attributes would let them pass.
         return QStringLiteral("<style>td { padding: 100000000px } p { margin-top: 100000000px; font-size: 9999pt } "
                               "@import url(file:///etc/passwd);</style><table><tr><td><p>Styled words</p></td></tr>"
                               "</table>");
     },
     "Styled words"},
};

inline HostileBody HostileBodyOf(const HostileShape& shape)
{
    return {shape.shape, shape.html(), QString::fromLatin1(shape.words)};
}

// The shapes that crashed or held the client, each within the size limit of
// a body.
inline std::vector<HostileBody> HostileBodies()
{
    // All the HTML is built at once here; a loop over HostileShapes with HostileBodyOf holds one
    // body at a time.
    std::vector<HostileBody> bodies;
    for (const HostileShape& shape : HostileShapes) {
        bodies.push_back(HostileBodyOf(shape));
    }
    return bodies;
}

// What `document` holds beyond the bounds of the intake, described; empty
// when it holds nothing. `frames` is how many frames of its own the widget
// puts around a body (the frame of a chain page); `purpose`, what the widget
// takes a body for: an edited body keeps its tables whole up to the point
// where they are costly.
inline std::vector<std::string> BoundsExceeded(const QTextDocument& document,
                                               int frames = 0,
                                               richtextintake::Purpose purpose = richtextintake::Purpose::Reading)
{
    namespace style = richtextstyle;
    // The toolkit indents what stands in a list or an indented block by 40
    // pixels a step, on top of the margin the text gave.
    constexpr double IndentStep = 40;
    // The widest side margin adds every source of indentation to the margin of the text itself. A
    // block two lists deep with one indent step of its own, for example, gets (2 + 1) * 40 = 120
    // pixels on top. Top and bottom margins get no such addition and are held to MaximumSpacing
    // alone.
    constexpr double MaximumSideMargin = style::MaximumSpacing
                                         + IndentStep
                                               * (richtextintake::MaximumListDepth + style::MaximumListIndentSteps
                                                  + style::MaximumBlockIndentSteps + richtextintake::MaximumBlockDepth);
    std::vector<std::string> exceeded;
    // The value is appended as std::to_string writes a double, so a depth of 12 reads "frame depth
    // 12.000000". A failed check does not end the walk, and one document can yield many lines.
    const auto check = [&exceeded](bool within, const std::string& what, double value) {
        if (!within) {
            exceeded.push_back(what + " " + std::to_string(value));
        }
    };
    // A variable length has no number to compare and passes.
    const auto checkLength = [&check](const QTextLength& length, const std::string& what) {
        if (length.type() == QTextLength::FixedLength) {
            check(length.rawValue() <= style::MaximumExtent, what, length.rawValue());
        } else if (length.type() == QTextLength::PercentageLength) {
            check(length.rawValue() <= 100, what, length.rawValue());
        }
    };
    // The frames still to visit are kept in a vector with their depth and not on the call stack,
    // so a document nested thousands deep cannot overflow the stack of the check itself.
    std::vector<std::pair<const QTextFrame*, int>> pending{{document.rootFrame(), 0}};
    while (!pending.empty()) {
        const auto [frame, depth] = pending.back();
        pending.pop_back();
        check(depth <= richtextintake::MaximumTableDepth + frames, "frame depth", depth);
        // The root frame, at depth 0, belongs to the document and not to the body, so its format
        // is not measured.
        if (depth > 0) {
            const QTextFrameFormat format = frame->frameFormat();
            for (const double margin : {format.topMargin(), format.bottomMargin(), format.padding()}) {
                check(std::fabs(margin) <= style::MaximumSpacing, "frame margin or padding", margin);
            }
            for (const double margin : {format.leftMargin(), format.rightMargin()}) {
                check(std::fabs(margin) <= MaximumSideMargin, "frame side margin", margin);
            }
            check(format.border() <= style::MaximumBorder, "frame border", format.border());
            checkLength(format.width(), "frame width");
            checkLength(format.height(), "frame height");
        }
        if (const auto* table = qobject_cast<const QTextTable*>(frame)) {
            const QTextTableFormat format = table->format();
            check(format.cellPadding() <= style::MaximumSpacing, "cell padding", format.cellPadding());
            check(format.cellSpacing() <= style::MaximumSpacing, "cell spacing", format.cellSpacing());
            check(table->columns() <= richtextintake::MaximumColumns + 1, "columns", table->columns());
            // The reading bound grows with the width: a table of 4 columns may hold 8 positions
            // more than twice MaximumTableCells.
            const int mostCells = purpose == richtextintake::Purpose::Editing
                                      ? richtextcosts::CostlyTableCells
                                      : richtextintake::MaximumTableCells * 2 + 2 * table->columns();
            // Rows times columns counts grid positions, so a cell that spans six of them counts
            // six times.
            check(table->rows() * table->columns() <= mostCells, "cells of one table",
                  table->rows() * table->columns());
            for (const QTextLength& width : format.columnWidthConstraints()) {
                checkLength(width, "column width");
            }
            for (int row = 0; row < table->rows(); ++row) {
                for (int column = 0; column < table->columns(); ++column) {
                    // cellAt gives the same cell for each position a span covers, so one bad
                    // padding may be reported several times.
                    const QTextTableCellFormat cell = table->cellAt(row, column).format().toTableCellFormat();
                    for (const double padding :
                         {cell.topPadding(), cell.bottomPadding(), cell.leftPadding(), cell.rightPadding()}) {
                        check(padding <= style::MaximumSpacing, "padding of a cell", padding);
                    }
                }
            }
        }
        for (QTextFrame* child : frame->childFrames()) {
            // The toolkit hangs an empty frame of its own on every picture.
            if (child->firstPosition() <= child->lastPosition()) {
                // Tables inside a cell are child frames of the table around them, so each level of
                // nesting adds one to the depth.
                pending.emplace_back(child, depth + 1);
            }
        }
    }
    // The document's block list also runs through the blocks inside tables and frames, so one flat
    // loop reaches them all.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        for (const double margin : {format.topMargin(), format.bottomMargin()}) {
            check(std::fabs(margin) <= style::MaximumSpacing, "block margin", margin);
        }
        for (const double margin : {format.leftMargin(), format.rightMargin()}) {
            check(std::fabs(margin) <= MaximumSideMargin, "block side margin", margin);
        }
        check(std::fabs(format.textIndent()) <= style::MaximumIndent, "text indent", format.textIndent());
        check(format.indent() <= style::MaximumBlockIndentSteps, "block indent", format.indent());
        if (const QTextList* list = block.textList()) {
            // The indent of a list grows with its nesting, so the permitted depth is added to the
            // steps a style may ask for.
            check(list->format().indent() <= style::MaximumListIndentSteps + richtextintake::MaximumListDepth,
                  "list indent", list->format().indent());
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Any tool tip is refused, whatever its length; the 0 only fills the place of the
            // number.
            check(format.toolTip().isEmpty(), "tool tip", 0);
            const QFont font = format.font();
            // A QFont has its size in pixels or in points and answers -1 for the other, so only
            // one of these two checks can fail for a font.
            check(font.pixelSize() <= style::MaximumFontPixels, "font pixels", font.pixelSize());
            // The limit in points is three quarters of that in pixels, with 0.01 for rounding: 100
            // pixels would allow 75.01 points.
            check(font.pointSizeF() <= style::MaximumFontPixels * 0.75 + 0.01, "font points", font.pointSizeF());
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                check(image.width() <= style::MaximumExtent, "picture width", image.width());
                check(image.height() <= style::MaximumExtent, "picture height", image.height());
            }
        }
    }
    return exceeded;
}

}  // namespace testsupport
