/*
 * Hands the view to TextEditor and adds no behaviour here.
 */
#include "library/gui/richtext/documenteditor.h"

DocumentEditor::DocumentEditor(AbstractTextEditorView* view)
    : TextEditor(view)
{}
