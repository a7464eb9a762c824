#pragma once

#include "library/gui/proof/htmlpieces.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QTextDocumentFragment>

#include <memory>
#include <optional>
#include <vector>

class OfferedRange;
class QTextCursor;
class QTextDocument;
class SelectionSnapshot;
namespace displaymarks {
struct SizesInForce;
}

// The selection of a text widget as it leaves it (a copy, a drag, the mouse
// selection, an export): the body as the toolkit reads it, never what the
// widget changed only to show it. A page whose display changes are marked
// (displaymarks) leaves with them undone. The selection is taken once, as it
// is made, in one pass over the page (SelectionSnapshot, the marks undone as
// they are read, and its plain text read from the page shown); what is read
// of it is made once, when first asked for: its HTML and its OpenDocument
// text written of what was taken (SelectionHtmlWriter, SelectionOdfWriter),
// the document an export's plain text (and an OpenDocument text that writer
// does not write) is written of made of what was taken too
// (SnapshotDocument), and the toolkit's copy of it (a fragment) made only
// then, of the page while the selection is still there as it was taken,
// else read back from its HTML.
// A selection of formats that writer does not know, or of cells of a table,
// is taken as the toolkit's copy, and its forms written of that. (A page
// shown as its plain text leaves as the text it was:
// AbstractTextReader::Leaving hands that over as it is, and its fragment is
// made only when a rich form is read.)
class LeavingText
{
public:
    // How a selection is taken: in one pass over the page, where its
    // formats allow, or as the toolkit's copy of it.
    enum class Taken
    {
        InOnePass,
        AsTheToolkitsCopy,
    };
    explicit LeavingText(const QTextCursor& selection, Taken taken = Taken::InOnePass);
    // A plain text that leaves as it is, as the toolkit makes a fragment of
    // it (QTextDocumentFragment::fromPlainText).
    explicit LeavingText(const QString& text);
    ~LeavingText();
    LeavingText(const LeavingText&) = delete;
    LeavingText& operator=(const LeavingText&) = delete;

    bool isEmpty() const;
    // Whether it was taken in one pass (its HTML written of what was taken).
    bool takenInOnePass() const { return m_snapshot != nullptr; }
    // What leaves. Made of a page whose display cut a long list, it costs the
    // square of the list's items (the toolkit marks every item of a list
    // changed at each item added to it): the forms below are written without
    // it.
    const QTextDocumentFragment& fragment();
    // Its plain text, as the toolkit writes a fragment's.
    const QString& plainText();
    // Its HTML, as FragmentHtml writes the fragment.
    QString html();
    // A document of it, to be written by the toolkit's document writer in
    // `format` (the writer's name of a format, or a file name's suffix): as
    // a document of the fragment is written. The writers of plain text and
    // OpenDocument text read no list's items, and are handed a document
    // whose lists do not keep them: of a selection taken in one pass, made
    // of what was taken, without the page.
    std::unique_ptr<QTextDocument> document(const QByteArray& format);
    // Its OpenDocument text as the toolkit's document writer writes
    // `document("ODF")`, written of what was taken (SelectionOdfWriter): none
    // where it was not taken in one pass or that writer does not know all it
    // holds, and the toolkit's writer is to write that document.
    std::optional<QByteArray> openDocumentText() const;

    // The plain text of the fragment the toolkit makes of `text`, written
    // without making it: a line (each \n, \r, \r\n, paragraph or frame
    // mark) ends in a \n, a line separator is one, a no-break space a space.
    static QString PlainTextOf(QStringView text);

private:
    // The toolkit's copy of the selection as the widget holds it, the
    // display's changes in it: taken at once where no snapshot is, else made
    // when first needed, none once the page changed where it was.
    std::optional<QTextDocumentFragment> shown();
    std::optional<QTextDocumentFragment> m_shown;
    std::unique_ptr<SelectionSnapshot> m_snapshot;
    std::unique_ptr<OfferedRange> m_range;
    // Once the page changed where the selection was, its fragment and the
    // documents of the writers that read list items are read back from the
    // HTML written of what was taken, which keeps every format that leaves.
    bool m_pageGone = false;
    std::unique_ptr<QTextDocument> writtenDocument();
    bool m_marked = false;
    // The font sizes left out in force where the selection begins, which a
    // copy of it (beginning past their mark) takes back as its marks are
    // undone; none where nothing is marked.
    std::unique_ptr<displaymarks::SizesInForce> m_sizesAtStart;
    displaymarks::SizesInForce sizesAtStart() const;
    // Made of a page whose display changes are marked: the selection with
    // the marks undone and the cut lists kept so (the lists of `m_goingOn`
    // go on from others), until a form written of it spends it.
    void undo();
    std::unique_ptr<ItemlessListsDocument> m_undone;
    std::vector<ListGoingOn> m_goingOn;
    // A plain text that leaves as it is, before its fragment is made.
    std::optional<QString> m_text;
    std::optional<QTextDocumentFragment> m_leaving;
    std::optional<QString> m_plainText;
};
