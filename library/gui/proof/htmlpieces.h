#pragma once

#include "library/gui/proof/textdocument.h"

#include <QString>
#include <QStringList>

#include <vector>

class QTextDocument;
class QTextDocumentFragment;
class QTextFormat;
class QTextObject;
class QTextTable;

// A document made only to be written (by the writers here, or the toolkit's
// OpenDocument writer) or copied whole: its lists do not keep their items,
// which the toolkit would mark changed, every one, at each item added to a
// list, so that a list costs the square of its items. Neither the writers
// nor a copy read a list's items; nothing else may be asked of its lists.
class ItemlessListsDocument : public TextDocument
{
public:
    ItemlessListsDocument();

protected:
    QTextObject* createObject(const QTextFormat& format) override;
};

// A text widget lays a document out bit by bit, between the user's input,
// only where the document's top-level items end: a table or a frame is laid
// out whole at once. A long body shown whole inside one frame would hold the
// window for as long as its layout takes.
//
// DocumentPieces cuts a document into pieces of at most `maximumBlocks`
// blocks (paragraphs and table cells) each, in order, and writes each piece
// as the HTML of its content (the part inside <body>) written by the toolkit
// from the document (a list without markers written as one, which the
// toolkit's writer would give bullets, and every name of a run, where the
// toolkit's writer writes its first alone), so that every piece is balanced
// rich text on its own that keeps the marks of the display it holds. Where
// words follow a table in the block after it, which the writer writes as a
// paragraph that its reader reads after an empty block of its own, `afterTable` is written right after the table: what
// marks that block (displaymarks::BeforeNext) for a page that shows it. A piece ends between two top-level paragraphs, lists,
// tables or frames, never inside a list; a longer table is cut between two
// rows that no cell spans, each part keeping the table's format and column
// widths. A document within the bound, or one that cannot be cut, is one
// piece: its whole content.
//
// The cut is cheap; writing a piece costs about as much as its share of the
// document, so a long document is written piece by piece when the pieces are
// needed. The document must outlive the pieces and stay as it was.
class DocumentPieces
{
public:
    DocumentPieces(const QTextDocument& document, int maximumBlocks, QString afterTable = QString());

    int count() const { return static_cast<int>(m_pieces.size()); }
    QString html(int index) const;

private:
    // Positions from and to, both in the piece; for a part of a long table,
    // its first and last cell.
    struct Piece
    {
        int from;
        int to;
        const QTextTable* table;
    };
    class Cutter;

    const QTextDocument& m_document;
    std::vector<Piece> m_pieces;
    bool m_whole = false;
    QString m_afterTable;
};

// Every piece of the document, written at once.
QStringList HtmlPieces(const QTextDocument& document, int maximumBlocks);

// The content of an HTML page that a text document wrote: what stands
// between its <body ...> and </body> tags; an empty text when it has none.
QString HtmlBodyContent(const QString& html);

// The HTML page the toolkit writes of `document`, written so that its reader
// reads back every format it can as the document holds it: a list without
// markers (whose items write their numbers themselves) as one, which the
// toolkit's writer makes a plain unordered list, read back with bullets; a
// block that does not wrap, not wrapping and in the font it has; each block
// in its own direction, or none, and its own alignment; the smallest and
// largest relative font sizes, and one beside a pixel size. Every site that
// writes a document's HTML writes it so (check-html-writers).
QString DocumentHtml(const QTextDocument& document);
// The same of a fragment, as the toolkit writes a fragment.
QString FragmentHtml(const QTextDocumentFragment& fragment);

// A list that goes on from another, the lists counted in the order of their
// first items (as the toolkit's writer begins them).
struct ListGoingOn
{
    int list;
    int before;
};

// The same of the whole of `document` as a fragment, with each list of
// `goingOn` written as the items after those of the list it goes on from, in
// one <ol> or <ul> with them: a long list is kept cut in a document (joined,
// it costs the square of its items) and joined where it is written. The
// document is marked for the writer on the way: each block that the writer
// would not write as it is takes a user state, and each such run another
// format (`runsMarked` tells whether one did).
QString FragmentHtml(QTextDocument* document, const std::vector<ListGoingOn>& goingOn, bool* runsMarked = nullptr);
