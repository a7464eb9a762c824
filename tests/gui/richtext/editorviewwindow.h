#pragma once

// A window of the editor window template over an editor that records the
// calls of its virtual slots instead of opening their dialogs. The window
// gives the editor its document and runs the ten initialise steps in their
// order, as the concrete windows do. Its actions are found by the ids of
// their texts (WindowAction); its menus, tool bars, boxes and buttons as a
// user finds them.

#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/texteditorview.h"
#include "tests/support/windowactions.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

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

    // The menu of the menu bar's entry that shows `title`.
    QMenu* menu(const QString& title) const
    {
        for (const QAction* entry : menuBar()->actions()) {
            if (entry->menu() && entry->text() == title) {
                return entry->menu();
            }
        }
        ADD_FAILURE() << "no menu " << title.toStdString();
        return nullptr;
    }

    // The tool bar titled `title`.
    QToolBar* toolBar(const QString& title) const
    {
        for (QToolBar* found : findChildren<QToolBar*>()) {
            if (found->windowTitle() == title) {
                return found;
            }
        }
        ADD_FAILURE() << "no tool bar " << title.toStdString();
        return nullptr;
    }

    // The formatting tool bar's boxes, by their names.
    QFontComboBox* fontNameBox() const { return findChild<QFontComboBox*>(QStringLiteral("FontName")); }
    QComboBox* fontSizeBox() const { return findChild<QComboBox*>(QStringLiteral("FontSize")); }
    QComboBox* fontColorBox() const { return findChild<QComboBox*>(QStringLiteral("FontColor")); }

    // The icon tool bar's widgets, in their order: the group box, the size
    // box, the selection button, then the memory buttons.
    QComboBox* iconGroupBox() const { return qobject_cast<QComboBox*>(iconToolBarWidget(0)); }
    QComboBox* iconSizeBox() const { return qobject_cast<QComboBox*>(iconToolBarWidget(1)); }
    QToolButton* iconSelectionButton() const { return qobject_cast<QToolButton*>(iconToolBarWidget(2)); }
    std::vector<QToolButton*> iconMemoryButtons() const
    {
        std::vector<QToolButton*> buttons;
        const std::vector<QWidget*> widgets = iconToolBarWidgets();
        for (std::size_t place = 3; place < widgets.size(); ++place) {
            buttons.push_back(qobject_cast<QToolButton*>(widgets[place]));
        }
        return buttons;
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++m_closeRequests;
        event->ignore();
    }

private:
    std::vector<QWidget*> iconToolBarWidgets() const
    {
        std::vector<QWidget*> widgets;
        if (const QToolBar* icons = toolBar(QStringLiteral("Icon Toolbar"))) {
            for (QAction* action : icons->actions()) {
                if (QWidget* widget = icons->widgetForAction(action); widget && !action->isSeparator()) {
                    widgets.push_back(widget);
                }
            }
        }
        return widgets;
    }
    QWidget* iconToolBarWidget(std::size_t place) const
    {
        const std::vector<QWidget*> widgets = iconToolBarWidgets();
        return place < widgets.size() ? widgets[place] : nullptr;
    }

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
