#pragma once

#include <QString>
#include <QTextDocumentFragment>

#include <memory>
#include <optional>

class QTextCursor;
class QTextDocument;

// The selection of a text widget as it leaves it (a copy, a drag, the mouse
// selection, an export): the body as the toolkit reads it, never what the
// widget changed only to show it. A page shown as its plain text
// (PlainShowing) leaves as the text it was; a page whose display changes are
// marked (displaymarks) leaves with them undone, in a document of its own
// made at the first read. The selection is taken once, as it is made; what
// is read of it is made once, when first asked for.
class LeavingText
{
public:
    explicit LeavingText(const QTextCursor& selection);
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
