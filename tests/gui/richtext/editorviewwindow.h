#pragma once

// A window of the editor window template over an editor that records the
// calls of its virtual slots instead of opening their dialogs. The window
// gives the editor its document and runs the ten initialise steps in their
// order, as the concrete windows do. Its actions are found by the ids of
// their texts (WindowAction); its menus, tool bars and boxes are open to the
// tests.

#include "library/gui/richtext/textdocument.h"
#include "library/gui/richtext/texteditorview.h"
#include "tests/support/windowactions.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QStringList>

namespace testsupport {

class RecordingEditor : public TextEditor
{
public:
    using TextEditor::TextEditor;

    void findText() override { m_calls << QStringLiteral("findText"); }
    void replaceText() override { m_calls << QStringLiteral("replaceText"); }
    void insertPicture() override { m_calls << QStringLiteral("insertPicture"); }
    void insertTable() override { m_calls << QStringLiteral("insertTable"); }
    void setColumnWidth() override { m_calls << QStringLiteral("setColumnWidth"); }
    void checkSpelling() override { m_calls << QStringLiteral("checkSpelling"); }

    const QStringList& calls() const { return m_calls; }

private:
    QStringList m_calls;
};

class EditorViewWindow : public TextEditorView<RecordingEditor>
{
public:
    EditorViewWindow()
        : TextEditorView(nullptr)
    {
        m_textEditor->setDocument(new TextDocument(m_textEditor));
        setCentralWidget(m_textEditor);
        initializeFileMenu();
        initializeEditMenu();
        initializeViewMenu();
        initializeTableMenu();
        initializeInsertMenu();
        initializeFormatMenu();
        initializeToolsMenu();
        initializeStandardToolBar();
        initializeFormattingToolBar();
        initializeIconToolBar();
    }

    RecordingEditor* editor() const { return m_textEditor; }
    // How often the window was asked to close; the window refuses, so that
    // it stays for the test.
    int closeRequests() const { return m_closeRequests; }

    using AbstractTextEditorView::m_editMenu;
    using AbstractTextEditorView::m_fileMenu;
    using AbstractTextEditorView::m_fontColorComboBox;
    using AbstractTextEditorView::m_fontNameComboBox;
    using AbstractTextEditorView::m_fontSizeComboBox;
    using AbstractTextEditorView::m_formatMenu;
    using AbstractTextEditorView::m_formattingToolBar;
    using AbstractTextEditorView::m_helpMenu;
    using AbstractTextEditorView::m_iconGroupComboBox;
    using AbstractTextEditorView::m_iconMemoryCounter;
    using AbstractTextEditorView::m_iconMemoryToolButtons;
    using AbstractTextEditorView::m_iconSelectionToolButton;
    using AbstractTextEditorView::m_iconSizeComboBox;
    using AbstractTextEditorView::m_iconToolBar;
    using AbstractTextEditorView::m_insertMenu;
    using AbstractTextEditorView::m_standardToolBar;
    using AbstractTextEditorView::m_tableMenu;
    using AbstractTextEditorView::m_toolsMenu;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++m_closeRequests;
        event->ignore();
    }

private:
    int m_closeRequests = 0;
};

// The ids of the list styles' texts, in the order of the window's list
// styles. The Insert menu and the list style group each hold an action of
// every style.
inline const char* const ListStyleTextIds[AbstractTextEditorView::ListStyleCount] = {
    "TextListCircle",     "TextListDisc",       "TextListSquare",     "TextListDecimal",
    "TextListUpperAlpha", "TextListLowerAlpha", "TextListUpperRoman", "TextListLowerRoman",
};

namespace detail {

// The action of the list style that is (or is not) in an action group.
inline QAction* ListAction(const QWidget& window, int style, bool grouped)
{
    QAction* found = nullptr;
    for (QAction* action : window.findChildren<QAction*>(QString::fromLatin1(ListStyleTextIds[style]))) {
        if ((action->actionGroup() != nullptr) == grouped) {
            EXPECT_EQ(found, nullptr) << ListStyleTextIds[style];
            found = action;
        }
    }
    EXPECT_NE(found, nullptr) << ListStyleTextIds[style];
    return found;
}

}  // namespace detail

// The Insert menu's action of the list style, which starts a new list.
inline QAction* InsertListAction(const QWidget& window, int style)
{
    return detail::ListAction(window, style, false);
}

// The list style group's action of the list style, which makes the caret's
// paragraph an item.
inline QAction* FormatListAction(const QWidget& window, int style)
{
    return detail::ListAction(window, style, true);
}

}  // namespace testsupport
