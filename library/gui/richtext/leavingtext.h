#pragma once

#include <QString>
#include <QTextDocumentFragment>

#include <memory>
#include <optional>

class QTextCursor;
class QTextDocument;

// The selection of a text widget as it leaves it (a copy, a drag, the mouse
// selection, an export): the body as the toolkit reads it, never what the
// widget changed only to show it. A page whose display changes are marked
// (displaymarks) leaves with them undone: its plain text read from the page
// shown, its document made, the marks undone in it, at the first read. The
// selection is taken once, as it is made; what is read of it is made once,
// when first asked for. (A page shown as its plain text leaves as the text
// it was: AbstractTextReader::Leaving hands that over as it is.)
class LeavingText
{
public:
    explicit LeavingText(const QTextCursor& selection);
    // A text that leaves as it is.
    explicit LeavingText(const QTextDocumentFragment& text);
    ~LeavingText();
    LeavingText(const LeavingText&) = delete;
    LeavingText& operator=(const LeavingText&) = delete;

    bool isEmpty() const { return m_leaving ? m_leaving->isEmpty() : m_shown.isEmpty(); }
    // What leaves.
    const QTextDocumentFragment& fragment();
    // Its plain text, as the toolkit writes a fragment's.
    const QString& plainText();

private:
    // The selection as the widget holds it, the display's changes in it.
    QTextDocumentFragment m_shown;
    bool m_marked = false;
    std::optional<QTextDocumentFragment> m_leaving;
    std::optional<QString> m_plainText;
};
