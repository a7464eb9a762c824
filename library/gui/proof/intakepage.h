#pragma once

#include "library/gui/proof/htmlparts.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace richtextintake {

// A text in the bounded form, cut before each of its top-level tables.
struct BoundedPage
{
    static constexpr const char* EnvelopeEnd = "</body></html>";

    // What <head> holds: the toolkit's mark of its own HTML, a style sheet.
    QString head;
    QString bodyAttributes;
    // Whether the page stands in <html>, under which the toolkit reads every
    // block without a direction of its own as left to right. The Editing
    // form does not: a paragraph keeps the direction of its words, and its
    // save writes no direction that the body did not give.
    bool inHtmlElement = true;
    // Balanced, in order; every piece after the first begins with a table.
    QStringList pieces;

    // The page up to the start of the body's content.
    QString envelopeStart() const;
    // The whole page.
    QString html() const;
    // The pieces as the parts of a page, each step of which (PageSteps) is a
    // page of its own, with the head.
    HtmlParts parts() const;
    // The parts of the page cut also between top-level blocks, so that no
    // part holds more than about MaximumStepBlocks blocks outside a long
    // table (HtmlParts::beginsBlock). Taken for editing, a part ends only
    // before a block outside every table and list, where closing the markup
    // around and opening it again changes nothing the toolkit reads.
    HtmlParts stepParts() const;

    // Where in the pieces a top-level block begins after MaximumStepBlocks
    // more blocks: the index of the piece and the offset in it.
    std::vector<std::pair<int, int>> blockCuts;
    // Of each piece, the style sheets that stand before it in the body and
    // not in the head (each a style element), which a step that begins with
    // it begins with: a step is a page of its own, and a sheet reaches the
    // blocks after it alone. A step that begins a block holds them already.
    QStringList sheetsBeforePieces;

    // The words of the body in order as plain text: blocks (paragraphs,
    // headings, list items, table cells, rows, line breaks, rules) parted by
    // '\n'; nothing else added. Every word of the body is in it, in order.
    // The same in both forms.
    QString plainText;
    // Empty, or why the page is known to cost more to show than a window may
    // pay (a short English diagnostic for logs and tests, never shown to the
    // user).
    QString costly;
    // Taken for Reading (HtmlParts::reading).
    bool reading = false;
};

}  // namespace richtextintake
