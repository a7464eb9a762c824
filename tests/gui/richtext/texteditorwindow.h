#pragma once

// An editor in a test window of the editor window base; the ways in and out
// of a text edit that a user takes with the mouse are in textmouse.h.

#include "library/gui/richtext/abstracttexteditorview.h"
#include "library/gui/richtext/documenteditor.h"
#include "tests/support/textmouse.h"

#include <QString>
#include <QTextCursor>

namespace testsupport {

// The window is not shown; the editor is its child.
class TextEditorWindow
{
public:
    TextEditorWindow()
        : m_editor(new DocumentEditor(&m_view))
    {}

    AbstractTextEditorView& view() { return m_view; }
    DocumentEditor& editor() { return *m_editor; }

    // Sets the plain text and selects [from, to), the caret at `to`.
    void setText(const QString& text, int from = 0, int to = 0)
    {
        m_editor->setPlainText(text);
        select(from, to);
    }
    void select(int from, int to)
    {
        QTextCursor cursor(m_editor->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        m_editor->setTextCursor(cursor);
    }

private:
    AbstractTextEditorView m_view{nullptr};
    DocumentEditor* m_editor;
};

}  // namespace testsupport
