#pragma once

#include "library/gui/richtext/abstracttexteditor.h"

// The editor of the document and message windows: the abstract editor with
// pictures from the picture folders, tables, find and replace and the spell
// check. Lines wrap at the widget's width, both scroll bars always show and
// the selection is black on light grey.
//
// A document that steps still fill (its page, a paste: ProvenSteps) is made whole
// before find, replace, the spell check, export and print. Pictures, tables,
// column widths, replace and the spell check, which change the text, open
// nothing while it may not be edited (editable()).
class TextEditor : public AbstractTextEditor
{
    Q_OBJECT

public:
    explicit TextEditor(AbstractTextEditorView* view);

public slots:
    void findText() override;
    void exportToTextFile(const QString& pathName) override;
    void exportToPdfFile(const QString& pathName) override;
    void print(const QString& fileName) override;
    void printPreview(const QString& fileName) override;
    // Inserts a picture by reference ("pictures:<file name>" with its size),
    // found again through the "pictures" search path; its folder joins the
    // stored picture folders and the search path. A file that is no
    // readable picture is reported and changes nothing.
    virtual void insertPicture();
    virtual void insertTable();
    // Sets the width of the cursor's column, in pixels.
    virtual void setColumnWidth();
    virtual void replaceText();
    // Runs the spell check, then puts the cursor back where it was.
    virtual void checkSpelling();

private slots:
    void hidePane();
    void showPane();
    void resetPane();
};
