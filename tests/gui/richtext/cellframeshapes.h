#pragma once

// Tables whose frames, and their cells', the display leaves out past the
// page's height, made of three things taken each with each: what a cell's
// first content stands in (words, a list item, a block, a term, a picture,
// a block ended before a table, a rule, nothing shown; a table inside some of
// them, two levels deep in others), the frame property set on the table
// and its cells (a height, paddings, a spacing, borders), and whether the
// table is laid out whole or cut after a row, the cells on either side of
// the cut holding the same. Every road out of a reading window must give
// each table and each cell its frame as stored, whatever the cell begins
// with, and no line more nor less.

#include "tests/support/writtenbody.h"

#include <QString>

#include <utility>
#include <vector>

namespace cellframeshapes {

// What a cell's first content stands in: `%1` is a word of the cell's own.
struct CellContent
{
    const char* name;
    const char* html;
};

inline const CellContent CellContents[] = {
    {"words", "%1"},
    {"bullets holding words", "<ul><li>%1</li></ul>"},
    {"bullets holding a table", "<ul><li><table><tr><td>%1</td></tr></table></li></ul>"},
    // Nothing after the tables that would carry the cell's marks at its
    // end, whatever became of them before the first: no words, nor a table
    // last (the toolkit reads a block of the cell after it).
    {"a numbered item holding a table",
     "<ol><li><table><tr><td>%1</td></tr></table></li><li><table><tr><td>next</td></tr></table></li></ol><div></div>"},
    {"a blockquote holding a table", "<blockquote><table><tr><td>%1</td></tr></table></blockquote>"},
    {"a division holding words", "<div>%1</div>"},
    {"a term holding a table", "<dl><dt><table><tr><td>%1</td></tr></table></dt><dd>told</dd></dl>"},
    {"a term and a description", "<dl><dt>%1</dt><dd>told</dd></dl>"},
    {"a picture before words", "<img src=\"p%1\" width=\"8\" height=\"8\"> %1"},
    {"a picture alone", "<img src=\"p%1\" width=\"8\" height=\"8\">"},
    {"an empty paragraph before a table", "<p></p><table><tr><td>%1</td></tr></table>"},
    {"a picture's paragraph before a table",
     "<p><img src=\"p%1\" width=\"8\" height=\"8\"></p><table><tr><td>%1</td></tr></table>"},
    {"an item of bullets in an item holding a table",
     "<ul><li><ol><li><table><tr><td>%1</td></tr></table></li></ol></li></ul>"},
    {"a division around bullets holding a table", "<div><ul><li><table><tr><td>%1</td></tr></table></li></ul></div>"},
    {"a rule before words", "<hr>%1"},
    {"a rule alone", "<hr>"},
    // Cells that show nothing: no block, an empty one, empty markup.
    {"nothing", ""},
    {"an empty paragraph", "<p></p>"},
    {"empty bold words", "<b></b>"},
};

// A frame property as a table and its cells set it (the attributes inside
// their start tags).
struct FrameProperty
{
    const char* name;
    const char* table;
    const char* cell;
};

inline const FrameProperty FrameProperties[] = {
    {"height", " height=\"300\"", " height=\"60\""},
    {"height in a style", " style=\"height:300px\"", " style=\"height:60px\""},
    {"padding", " cellpadding=\"8\" style=\"padding:5px\"", " style=\"padding:7px\""},
    {"spacing", " cellspacing=\"6\" style=\"margin-top:12px\"", ""},
    {"border", " border=\"3\"", " style=\"border:3px solid red\""},
};

// The rows a table is cut after: a cell over twenty columns a row, more
// cells than a table is laid out whole with.
constexpr int CutRows = 26;

// The tables of `content`, one of each frame property, laid out whole or cut.
inline QString TablesOf(const CellContent& content, bool cut)
{
    QString tables;
    int word = 0;
    const auto cellOf = [&word](const CellContent& in, const FrameProperty& property, const char* span) {
        return QStringLiteral("<td%1%2>").arg(QLatin1String(span), QLatin1String(property.cell))
               + QString::fromLatin1(in.html).replace(QStringLiteral("%1"), QStringLiteral("w%1").arg(++word))
               + QStringLiteral("</td>");
    };
    for (const FrameProperty& property : FrameProperties) {
        tables += QStringLiteral("<table%1>").arg(QLatin1String(property.table));
        if (cut) {
            // The mark of the table going on stands at the start of the cell
            // after the cut, before what that cell begins with.
            for (int row = 0; row < CutRows; ++row) {
                tables +=
                    QStringLiteral("<tr>") + cellOf(content, property, " colspan=\"20\"") + QStringLiteral("</tr>");
            }
        } else {
            const QString first = cellOf(content, property, "");
            const QString second = cellOf(content, property, "");
            tables += QStringLiteral("<tr>") + first + second + QStringLiteral("</tr>");
        }
        tables += QStringLiteral("</table>");
    }
    return tables;
}

// The shapes, named, each body made when read, after `before` (up to the
// page's height and a picture that takes the heights left), words past the
// page's height after them (`after`).
template <typename Before, typename After>
std::vector<std::pair<QString, testsupport::WrittenBody>> Shapes(Before before, After after)
{
    std::vector<std::pair<QString, testsupport::WrittenBody>> shapes;
    for (const CellContent& content : CellContents) {
        for (const bool cut : {false, true}) {
            const QString name = QStringLiteral("cells that begin with %1, %2, past the page's height")
                                     .arg(QLatin1String(content.name), QLatin1String(cut ? "in tables cut after a row"
                                                                                         : "in tables laid out whole"));
            shapes.emplace_back(name,
                                [before, after, &content, cut] { return before() + TablesOf(content, cut) + after(); });
        }
    }
    return shapes;
}

}  // namespace cellframeshapes
