#pragma once

#include "library/gui/richtext/htmlpieces.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QTextDocumentFragment>

#include <memory>
#include <optional>
#include <vector>

class QTextCursor;
class QTextDocument;

// The selection of a text widget as it leaves it (a copy, a drag, the mouse
// selection, an export): the body as the toolkit reads it, never what the
// widget changed only to show it. A page whose display changes are marked
// (displaymarks) leaves with them undone: its plain text read from the page
// shown, its document made, the marks undone in it, at the first read. The
// selection is taken once, as it is made; what is read of it is made once,
// when first asked for. (A page shown as its plain text leaves as the text
// it was: AbstractTextReader::Leaving hands that over as it is, and its
// fragment is made only when a rich form is read.)
class LeavingText
{
public:
    explicit LeavingText(const QTextCursor& selection);
    // A plain text that leaves as it is, as the toolkit makes a fragment of
    // it (QTextDocumentFragment::fromPlainText).
    explicit LeavingText(const QString& text);
    ~LeavingText();
    LeavingText(const LeavingText&) = delete;
    LeavingText& operator=(const LeavingText&) = delete;

    bool isEmpty() const;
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
    // whose lists do not keep them.
    std::unique_ptr<QTextDocument> document(const QByteArray& format);

    // The plain text of the fragment the toolkit makes of `text`, written
    // without making it: a line (each \n, \r, \r\n, paragraph or frame
    // mark) ends in a \n, a line separator is one, a no-break space a space.
    static QString PlainTextOf(QStringView text);

private:
    // The selection as the widget holds it, the display's changes in it.
    QTextDocumentFragment m_shown;
    bool m_marked = false;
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
