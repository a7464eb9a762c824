#include "library/gui/richtext/leavingtext.h"

#include "library/gui/richtext/displaymarks.h"
#include "library/gui/richtext/textdocument.h"

#include <QTextCursor>
#include <QTextDocument>

LeavingText::LeavingText(const QTextCursor& selection)
    : m_shown(selection)
{
    m_marked = displaymarks::Holds(selection);
    if (m_marked) {
        // Read now from the document shown: a copy counts it at once.
        m_plainText = displaymarks::PlainText(selection);
    }
}

LeavingText::LeavingText(const QTextDocumentFragment& text)
    : m_shown(text)
{}

LeavingText::~LeavingText() = default;

const QTextDocumentFragment& LeavingText::fragment()
{
    if (!m_marked) {
        return m_shown;
    }
    if (!m_leaving) {
        TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
        document.setUndoRedoEnabled(false);
        QTextCursor(&document).insertFragment(m_shown);
        displaymarks::Undo(document);
        m_leaving = QTextDocumentFragment(&document);
        m_shown = QTextDocumentFragment();
    }
    return *m_leaving;
}

const QString& LeavingText::plainText()
{
    if (!m_plainText) {
        m_plainText = fragment().toPlainText();
    }
    return *m_plainText;
}
