#pragma once

#include <QString>
#include <QStringList>

class QTextDocument;

// A text widget lays a document out bit by bit, between the user's input,
// only where the document's top-level items end: a table or a frame is laid
// out whole at once. A long body shown whole inside one frame would hold the
// window for as long as its layout takes.
//
// HtmlPieces cuts a document into pieces of at most `maximumBlocks` blocks
// (paragraphs and table cells) each, in order, and gives each piece as the
// HTML of its content (the part inside <body>), written by the toolkit from
// the document, so that every piece is balanced rich text on its own. A piece
// ends between two top-level paragraphs, lists, tables or frames, never
// inside a list; a longer table is cut between two rows that no cell spans,
// each part keeping the table's format and column widths. A document within
// the bound, or one that cannot be cut, is one piece: its whole content.
QStringList HtmlPieces(const QTextDocument& document, int maximumBlocks);

// The content of an HTML page that a text document wrote: what stands
// between its <body ...> and </body> tags; an empty text when it has none.
QString HtmlBodyContent(const QString& html);
