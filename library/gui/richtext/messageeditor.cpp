/*
 * Passes the view on to TextEditor and adds no behaviour here.
 */
#include "library/gui/richtext/messageeditor.h"

MessageEditor::MessageEditor(AbstractTextEditorView* view)
    : TextEditor(view)
{}
