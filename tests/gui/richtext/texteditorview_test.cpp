/*
 * Checks a rich-text editor window through its controls: the entries, tips and start values they
 * show, how they are enabled and hidden, and how they and the editor drive each other. Simple
 * tests share the window that the fixture builds for each test, while the two large table-driven
 * tests build a fresh window per case so that no control state carries over. In those tables one
 * direction moves the caret and reads the controls, and the other works a control and reads the
 * document or the calls that the editor recorded. Both directions depend on the caret standing
 * just after a word's first character, where Qt reports that word's own format.
 */
#include "tests/gui/richtext/editorviewwindow.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/translationfixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::EditorViewWindow;
using testsupport::FormatListAction;
using testsupport::InsertListAction;
using testsupport::WindowAction;

// The entries of a menu or tool bar as the user reads them: each action's
// text, "-" for a separator, the object name of a box.
QStringList Entries(const QWidget* widget)
{
    // The result keeps the widget's action order, so comparing lists also checks the order. A menu
    // never gives the bracketed form, because the cast to QToolBar fails for it.
    QStringList entries;
    for (QAction* action : widget->actions()) {
        // Separators are tested first because a separator in a tool bar also has a widget and no
        // text, so the next branch would take it for a box.
        if (action->isSeparator()) {
            entries << QStringLiteral("-");
        } else if (const auto* toolBar = qobject_cast<const QToolBar*>(widget);
                   toolBar && toolBar->widgetForAction(action) && action->text().isEmpty()) {
            // A tool bar makes a button for an ordinary action too, so having a widget is not
            // enough to tell a box; the empty text does that. The font size box reads as
            // "[FontSize]", while Bold reads as "Bold".
            entries << QStringLiteral("[%1]").arg(toolBar->widgetForAction(action)->objectName());
        } else {
            entries << action->text();
        }
    }
    return entries;
}

// The order matters beyond the menus: a position here is the index given to InsertListAction and
// FormatListAction, and it matches the styles array in InsertListCases. Index 3 is the decimal
// list and index 7 the lowercase Roman one.
const QStringList InsertListTexts = {
    QStringLiteral("Bullet List Circles"),
    QStringLiteral("Bullet List Filled Circles"),
    QStringLiteral("Bullet List Filled Squares"),
    QStringLiteral("Ordered List Decimal Values"),
    QStringLiteral("Ordered List Uppercase Latin Characters"),
    QStringLiteral("Ordered List Lowercase Latin Characters"),
    QStringLiteral("Numbered List Uppercase Roman Numerals"),
    QStringLiteral("Numbered List Lowercase Roman Numerals"),
};

// Gives each test its own window, which lives strictly inside the base fixture's set-up and
// tear-down.
class EditorViewTest : public testsupport::TranslationFixture
{
protected:
    void SetUp() override
    {
        // The base has to be set up before the window is constructed, so that the window is built
        // under the conditions the base provides.
        TranslationFixture::SetUp();
        m_window = std::make_unique<EditorViewWindow>();
    }

    void TearDown() override
    {
        // Destroying the window explicitly keeps it from outliving the base tear-down; left to the
        // member's destructor, it would go only after TearDown had finished.
        m_window.reset();
        TranslationFixture::TearDown();
    }

    // Valid only between SetUp and TearDown, since it dereferences the pointer unchecked.
    EditorViewWindow& window() { return *m_window; }

private:
    std::unique_ptr<EditorViewWindow> m_window;
};

// Compares whole lists, so an extra, missing or moved entry fails as surely as a changed text.
TEST_F(EditorViewTest, MenusAndToolBarsHoldTheirEntriesInOrder)
{
    // The titles are read straight from the menu bar's actions. View is checked here by its title,
    // and the table below covers the entries of the other seven menus.
    QStringList menuBar;
    for (QAction* action : window().menuBar()->actions()) {
        menuBar << action->text();
    }
    EXPECT_EQ(menuBar, QStringList({"File", "Edit", "View", "Insert", "Format", "Table", "Tools", "Help"}));

    struct Case
    {
        const char* name;
        const QWidget* widget;
        QStringList entries;
    };
    // The two menus with list styles are put together from InsertListTexts. Insert has the eight
    // styles, a separator and three more entries, 12 in all; Format has 11 entries before the
    // eight styles, 19 in all.
    const std::vector<Case> cases = {
        {"File",
         window().menu("File"),
         {"Save", "-", "Close", "-", "Export to Text File...", "Export to PDF File...", "-", "Print...",
          "Print Preview..."}},
        {"Edit",
         window().menu("Edit"),
         {"Undo", "Redo", "-", "Cut", "Copy", "Paste", "-", "Select All", "-", "Find", "Replace..."}},
        {"Insert", window().menu("Insert"), InsertListTexts + QStringList{"-", "Line", "Table...", "Picture..."}},
        {"Format", window().menu("Format"),
         QStringList{"Bold", "Italic", "Underline", "-", "Align Left", "Align Center", "Align Right", "Align Justify",
                     "-", "No Text List", "-"}
             + InsertListTexts},
        {"Table",
         window().menu("Table"),
         {"Insert Row", "Insert Column", "Set Column Width...", "-", "Delete Row", "Delete Column"}},
        {"Tools", window().menu("Tools"), {"Check Spelling..."}},
        {"Help", window().menu("Help"), {"About Quenlark..."}},
        {"Standard tool bar",
         window().toolBar("Standard"),
         {"Save", "-", "Print...", "-", "Undo", "Redo", "-", "Cut", "Copy", "Paste"}},
        {"Formatting tool bar",
         window().toolBar("Formatting Toolbar"),
         {"Bold", "Italic", "Underline", "[FontName]", "[FontSize]", "-", "Align Left", "Align Center", "Align Right",
          "Align Justify", "-", "Increase Indent", "Decrease Indent", "-", "[FontColor]"}},
    };
    for (const Case& c : cases) {
        // The case name is streamed because the compared lists alone do not say which menu or tool
        // bar they came from.
        EXPECT_EQ(Entries(c.widget), c.entries) << c.name;
    }
    // The tool bars by their titles; the standard one keeps its name for the
    // stored window state.
    EXPECT_EQ(window().toolBar("Standard")->objectName(), "StandardToolBar");
    EXPECT_NE(window().toolBar("Icon Toolbar"), nullptr);
}

// Covers two shapes of tool tip. One is a title followed by the status tip in a small HTML
// paragraph; the other is a bare title, even though the action has a status tip.
TEST_F(EditorViewTest, TipsReadTheirTexts)
{
    struct Case
    {
        QAction* action;
        QString statusTip;
        QString toolTip;
    };
    // The title part is not always the menu text: Italic reads "Format Italic" in its tip. Close
    // and Check Spelling have the bare form, and the latter shows no trailing dots although its
    // menu entry is "Check Spelling...".
    const std::vector<Case> cases = {
        {WindowAction(window(), "Italic"), "Make the selected text italic.",
         "Format Italic<p><small>Make the selected text italic.</small></p>"},
        {WindowAction(window(), "Undo"), "Undo the last change made to the content of the editor.",
         "Undo<p><small>Undo the last change made to the content of the editor.</small></p>"},
        {WindowAction(window(), "AlignJustify"), "Distribute the selected text evenly between the margins.",
         "Align Justify<p><small>Distribute the selected text evenly between the margins.</small></p>"},
        {WindowAction(window(), "Close"), "Close this window.", "Close"},
        {WindowAction(window(), "CheckSpelling"), "Check the spelling of your text in the editor.", "Check Spelling"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.action->statusTip(), c.statusTip) << c.action->text().toStdString();
        EXPECT_EQ(c.action->toolTip(), c.toolTip) << c.action->text().toStdString();
    }
    EXPECT_EQ(window().fontSizeBox()->toolTip(), "Font Size<p><small>Select text size.</small></p>");
    EXPECT_EQ(window().fontNameBox()->objectName(), "FontName");
    // The indent actions are single steps without a lasting state, so they must not be checkable,
    // and they carry no status tip.
    for (QAction* action : {WindowAction(window(), "IncreaseIndent"), WindowAction(window(), "DecreaseIndent")}) {
        EXPECT_TRUE(action->statusTip().isEmpty());
        EXPECT_FALSE(action->isCheckable());
    }
}

TEST_F(EditorViewTest, BoxesStartWithTheDefaultFontAndBlack)
{
    EXPECT_EQ(window().fontSizeBox()->currentText(), "10");
    EXPECT_EQ(window().fontNameBox()->currentFont().family(), "DejaVu Sans");
    EXPECT_EQ(window().fontColorBox()->currentText(), "Black");
    // Collects the entries in index order, so the sequence of the eleven colours is fixed as well
    // as their names. The cursor-following cases below rely on "Blue", "Red" and "Black" being
    // among them.
    QStringList colors;
    for (int index = 0; index < window().fontColorBox()->count(); ++index) {
        colors << window().fontColorBox()->itemText(index);
    }
    EXPECT_EQ(colors, QStringList({"Black", "Dark Red", "Red", "Orange", "Yellow", "Light Green", "Green", "Light Blue",
                                   "Blue", "Dark Blue", "Purple"}));
}

// Every action that the menus and the tool bars show.
QList<QAction*> ShownActions(EditorViewWindow& window)
{
    // Actions are kept in the order in which they are first met, menus before tool bars, and
    // callers compare against that order.
    QList<QAction*> actions;
    for (const QWidget* widget : std::initializer_list<const QWidget*>{
             window.menu("File"), window.menu("Edit"), window.menu("Insert"), window.menu("Format"),
             window.menu("Table"), window.menu("Tools"), window.menu("Help"), window.toolBar("Standard"),
             window.toolBar("Formatting Toolbar")}) {
        for (QAction* action : widget->actions()) {
            const auto* toolBar = qobject_cast<const QToolBar*>(widget);
            // Separators and the actions that stand for boxes are left out, using the same test as
            // Entries; the boxes are checked through their own accessors. An action that sits in
            // both a menu and a tool bar is listed once.
            if (!action->isSeparator() && !(toolBar && toolBar->widgetForAction(action) && action->text().isEmpty())
                && !actions.contains(action)) {
                actions << action;
            }
        }
    }
    return actions;
}

// Checks the full set of actions that stay enabled, so an action that wrongly stays on and one
// that wrongly goes off both fail.
TEST_F(EditorViewTest, DisablingTheActionsLeavesCloseAboutAndTheIndents)
{
    window().setActionsEnabled(false);

    QStringList enabled;
    for (QAction* action : ShownActions(window())) {
        if (action->isEnabled()) {
            enabled << action->text();
        }
    }
    // The order follows ShownActions: Close from the File menu, About from Help, and then the two
    // indents, which are met only in the formatting tool bar.
    EXPECT_EQ(enabled, QStringList({"Close", "About Quenlark...", "Increase Indent", "Decrease Indent"}));
    // These widgets are outside ShownActions, so each needs its own check. The class name in the
    // message tells which one failed.
    for (QWidget* widget : std::initializer_list<QWidget*>{window().fontNameBox(), window().fontSizeBox(),
                                                           window().fontColorBox(), window().iconGroupBox(),
                                                           window().iconSizeBox(), window().iconSelectionButton()}) {
        EXPECT_FALSE(widget->isEnabled()) << widget->metaObject()->className();
    }
    for (QToolButton* button : window().iconMemoryButtons()) {
        EXPECT_FALSE(button->isEnabled());
    }

    window().setActionsEnabled(true);
    // Enabling covers the Table actions too, wherever the caret is. Their dependence on the caret
    // shows only once the caret moves, as the cursor-following test checks.
    for (QAction* action : ShownActions(window())) {
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
    // Taking the last button requires the list not to be empty, and shows that enabling reaches
    // the end of the row.
    EXPECT_TRUE(window().iconMemoryButtons().back()->isEnabled());
}

TEST_F(EditorViewTest, ToolBarsAreEnabledAndShownTogether)
{
    const std::vector<QToolBar*> toolBars = {window().toolBar("Standard"), window().toolBar("Formatting Toolbar"),
                                             window().toolBar("Icon Toolbar")};
    // Starts with disabling, so that the second half shows a real change back and does not merely
    // find the initial state.
    window().setToolBarsEnabled(false);
    for (QToolBar* toolBar : toolBars) {
        EXPECT_FALSE(toolBar->isEnabled()) << toolBar->windowTitle().toStdString();
        // isHidden reads whether the bar itself was hidden. isVisible would also be false whenever
        // the window is not on screen, and this test never shows it.
        EXPECT_TRUE(toolBar->isHidden()) << toolBar->windowTitle().toStdString();
    }
    window().setToolBarsEnabled(true);
    for (QToolBar* toolBar : toolBars) {
        EXPECT_TRUE(toolBar->isEnabled()) << toolBar->windowTitle().toStdString();
        EXPECT_FALSE(toolBar->isHidden()) << toolBar->windowTitle().toStdString();
    }
}

TEST_F(EditorViewTest, CloseAsksTheWindowToCloseOnce)
{
    WindowAction(window(), "Close")->trigger();
    // The exact count matters: a doubled connection would give 2 and a missing one 0.
    EXPECT_EQ(window().closeRequests(), 1);
}

TEST_F(EditorViewTest, AlignmentActionsSendTheirAlignment)
{
    struct Case
    {
        QAction* action;
        Qt::Alignment alignment;
    };
    // Align Left comes last, after Align Justify has been triggered, so it is tested as a change
    // from another alignment and not as the state the window may start in.
    for (const Case& c : {Case{WindowAction(window(), "AlignCenter"), Qt::AlignHCenter},
                          Case{WindowAction(window(), "AlignRight"), Qt::AlignRight},
                          Case{WindowAction(window(), "AlignJustify"), Qt::AlignJustify},
                          Case{WindowAction(window(), "AlignLeft"), Qt::AlignLeft}}) {
        // A fresh list for each case, compared as a whole, makes a second emission fail as well as
        // a wrong value.
        QList<Qt::Alignment> sent;
        // The lambda holds a reference to the local list, and the connection would otherwise last
        // as long as the window. It has to be cut before the list goes out of scope at the end of
        // the pass.
        const QMetaObject::Connection connection =
            QObject::connect(&window(), &AbstractTextEditorView::setAlignment, [&sent](Qt::Alignment a) { sent << a; });
        c.action->trigger();
        QObject::disconnect(connection);
        EXPECT_EQ(sent, QList<Qt::Alignment>{c.alignment}) << c.action->text().toStdString();
        EXPECT_TRUE(c.action->isChecked());
    }
}

// What the controls show with the caret in one word after another.
struct FollowCase
{
    // Shown through SCOPED_TRACE, so a failure inside the shared lambdas can be traced to its
    // case.
    const char* name;
    QString html;
    // The caret visits these words in order, and only the state after the last one is checked. An
    // earlier word puts the controls in a different state first, so the last step has something to
    // change.
    QStringList visits;
    std::function<void(EditorViewWindow&)> expect;
};

// The controls must follow the caret without sending their own changes back. Setting a box or
// checking an action in code could otherwise apply a format to the text under the caret.
TEST_F(EditorViewTest, FollowingTheCursorShowsTheFormatWithoutTouchingTheDocument)
{
    // Size and colour differ when the format has no matching entry. At 13 pt the size box goes to
    // index -1, whereas moving from red text to #123456 leaves the colour box on "Red". Text
    // without a size or colour of its own falls back to "10" and "Black".
    const std::vector<FollowCase> cases = {
        {"no alignment checks Align Left",
         "<p align=right>right</p><p>plain</p>",
         {"right", "plain"},
         [](EditorViewWindow& w) { EXPECT_TRUE(WindowAction(w, "AlignLeft")->isChecked()); }},
        {"right alignment checks Align Right",
         "<p>plain</p><p align=right>right</p>",
         {"plain", "right"},
         [](EditorViewWindow& w) { EXPECT_TRUE(WindowAction(w, "AlignRight")->isChecked()); }},
        {"13 pt leaves no size entry",
         "<p>plain <span style='font-size:13pt'>thirteen</span></p>",
         {"plain", "thirteen"},
         [](EditorViewWindow& w) { EXPECT_EQ(w.fontSizeBox()->currentIndex(), -1); }},
        {"a standard size shows its entry",
         "<p><span style='font-size:14pt'>fourteen</span></p>",
         {"fourteen"},
         [](EditorViewWindow& w) { EXPECT_EQ(w.fontSizeBox()->currentText(), "14"); }},
        {"the default font shows 10",
         "<p><span style='font-size:14pt'>fourteen</span> plain</p>",
         {"fourteen", "plain"},
         [](EditorViewWindow& w) { EXPECT_EQ(w.fontSizeBox()->currentText(), "10"); }},
        {"a colour among the eleven shows its entry",
         "<p><span style='color:#0000ff'>blue</span></p>",
         {"blue"},
         [](EditorViewWindow& w) { EXPECT_EQ(w.fontColorBox()->currentText(), "Blue"); }},
        {"a colour not among the eleven keeps the entry",
         "<p><span style='color:#ff0000'>red</span> <span style='color:#123456'>odd</span></p>",
         {"red", "odd"},
         [](EditorViewWindow& w) { EXPECT_EQ(w.fontColorBox()->currentText(), "Red"); }},
        {"text without a colour shows Black",
         "<p><span style='color:#ff0000'>red</span> plain</p>",
         {"red", "plain"},
         [](EditorViewWindow& w) { EXPECT_EQ(w.fontColorBox()->currentText(), "Black"); }},
        {"bold, italic and underlined text checks the three",
         "<p>plain <b><i><u>styled</u></i></b></p>",
         {"plain", "styled"},
         [](EditorViewWindow& w) {
             // The visit to "plain" comes first, so the three checks must have been set by moving
             // into the styled word.
             EXPECT_TRUE(WindowAction(w, "Bold")->isChecked());
             EXPECT_TRUE(WindowAction(w, "Italic")->isChecked());
             EXPECT_TRUE(WindowAction(w, "Underline")->isChecked());
         }},
        {"plain text checks none of the three",
         "<p><b><i><u>styled</u></i></b> plain</p>",
         {"styled", "plain"},
         [](EditorViewWindow& w) {
             // The reverse of the case before: the caret comes from styled text, so checks left
             // over from there would fail.
             EXPECT_FALSE(WindowAction(w, "Bold")->isChecked());
             EXPECT_FALSE(WindowAction(w, "Italic")->isChecked());
             EXPECT_FALSE(WindowAction(w, "Underline")->isChecked());
         }},
        {"a decimal list checks its action",
         "<p>plain</p><ol><li>item</li></ol>",
         {"plain", "item"},
         [](EditorViewWindow& w) { EXPECT_TRUE(FormatListAction(w, 3)->isChecked()); }},
        {"a lower roman list checks its action",
         "<ol style='list-style-type: lower-roman'><li>item</li></ol>",
         {"item"},
         [](EditorViewWindow& w) { EXPECT_TRUE(FormatListAction(w, 7)->isChecked()); }},
        {"outside a list No Text List",
         "<ul><li>item</li></ul><p>plain</p>",
         {"item", "plain"},
         [](EditorViewWindow& w) { EXPECT_TRUE(WindowAction(w, "NoTextList")->isChecked()); }},
        {"inside a table cell the Table actions are enabled",
         "<p>plain</p><table><tr><td>cell</td></tr></table>",
         {"plain", "cell"},
         [](EditorViewWindow& w) {
             for (QAction* action :
                  {WindowAction(w, "InsertRows"), WindowAction(w, "InsertColumns"), WindowAction(w, "SetColumnWidth"),
                   WindowAction(w, "DeleteRows"), WindowAction(w, "DeleteColumns")}) {
                 EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
             }
         }},
        {"outside a table the Table actions are disabled",
         "<table><tr><td>cell</td></tr></table><p>plain</p>",
         {"cell", "plain"},
         [](EditorViewWindow& w) {
             // The caret was in the cell just before, so the actions must go off on leaving the
             // table and not merely start disabled.
             for (QAction* action :
                  {WindowAction(w, "InsertRows"), WindowAction(w, "InsertColumns"), WindowAction(w, "SetColumnWidth"),
                   WindowAction(w, "DeleteRows"), WindowAction(w, "DeleteColumns")}) {
                 EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
             }
         }},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This local hides the fixture's window() within the loop. A new window per case keeps the
        // boxes and checks of one case out of the next.
        EditorViewWindow window;
        auto& editor = *window.editor();
        editor.setHtml(c.html);
        QTextDocument* document = editor.document();
        // Loading the HTML is not part of what is tested, so the modified flag is cleared and the
        // snapshots are taken only after it.
        document->setModified(false);
        const QString html = document->toHtml();
        // The number of undo steps catches an edit that leaves the HTML as it was, such as
        // applying a format the text already has.
        const int undoSteps = document->availableUndoSteps();

        for (const QString& word : c.visits) {
            QTextCursor found = document->find(word);
            // A failed ASSERT leaves the whole test function, so the remaining cases do not run
            // either.
            ASSERT_FALSE(found.isNull()) << word.toStdString();
            QTextCursor cursor(document);
            // A cursor reports the format of the character before it. In "plain thirteen" the
            // second word starts at 6; a caret at 6 would report the plain space, while 7 reports
            // the 13 pt "t".
            cursor.setPosition(found.selectionStart() + 1);
            // Setting the cursor on the editor is what makes it announce the new position, which
            // the controls follow.
            editor.setTextCursor(cursor);
        }

        c.expect(window);
        EXPECT_EQ(document->toHtml(), html);
        EXPECT_FALSE(document->isModified());
        EXPECT_EQ(document->availableUndoSteps(), undoSteps);
    }
}

// One connection of the template: what the editor holds before, what the
// window does, what shows that the editor's slot ran.
struct ConnectionCase
{
    const char* name;
    QString html;
    // The word whose first character the caret sits after, or none.
    QString caretIn;
    // Runs once the HTML is loaded and the caret placed, and may prepare the editor further before
    // it works the control under test.
    std::function<void(EditorViewWindow&)> act;
    std::function<void(EditorViewWindow&)> expect;
};

// Returns a copy of the editor's cursor: good for reading, but moving it does not move the caret.
QTextCursor Caret(EditorViewWindow& window)
{
    return window.editor()->textCursor();
}

// Outside a list the result is ListStyleUndefined, which equals none of the eight tested styles,
// so a missing list shows up as a failed comparison and not as a null access.
QTextListFormat::Style ListStyleAtCaret(EditorViewWindow& window)
{
    const QTextList* list = Caret(window).currentList();
    return list ? list->format().style() : QTextListFormat::ListStyleUndefined;
}

// Character formats apply to the selection, so the cases for fonts and styles select everything
// before they work their control.
void SelectAllText(EditorViewWindow& window)
{
    QTextCursor cursor(window.editor()->document());
    cursor.select(QTextCursor::Document);
    window.editor()->setTextCursor(cursor);
}

// Reads the format from the document with a cursor of its own, so the result does not depend on
// where the caret or selection is. The word must occur in the document; the first match counts.
QTextCharFormat FormatOf(EditorViewWindow& window, const QString& word)
{
    QTextCursor found = window.editor()->document()->find(word);
    QTextCursor cursor(window.editor()->document());
    cursor.setPosition(found.selectionStart() + 1);
    return cursor.charFormat();
}

// Builds two cases for each list style, one through the Insert menu and one through the Format
// menu's group, to be added to the table of EveryConnectionReachesItsSlot.
std::vector<ConnectionCase> InsertListCases()
{
    // Must keep the order of InsertListTexts and hold at least ListStyleCount entries, since the
    // loop indexes it directly. Index 3 pairs "Ordered List Decimal Values" with ListDecimal.
    const QTextListFormat::Style styles[] = {QTextListFormat::ListCircle,     QTextListFormat::ListDisc,
                                             QTextListFormat::ListSquare,     QTextListFormat::ListDecimal,
                                             QTextListFormat::ListUpperAlpha, QTextListFormat::ListLowerAlpha,
                                             QTextListFormat::ListUpperRoman, QTextListFormat::ListLowerRoman};
    std::vector<ConnectionCase> cases;
    for (int index = 0; index < AbstractTextEditorView::ListStyleCount; ++index) {
        // The lambdas run after this function has returned, so they capture the index and the
        // style by value.
        const QTextListFormat::Style style = styles[index];
        // Inserting starts a new paragraph in a new list; formatting turns the
        // caret's own paragraph into a list item.
        cases.push_back({"Insert menu list", "<p>word</p>", "word",
                         [index](EditorViewWindow& w) { InsertListAction(w, index)->trigger(); },
                         [style](EditorViewWindow& w) {
                             EXPECT_EQ(ListStyleAtCaret(w), style);
                             EXPECT_EQ(w.editor()->document()->blockCount(), 2);
                         }});
        cases.push_back({"list style group", "<p>word</p>", "word",
                         [index](EditorViewWindow& w) { FormatListAction(w, index)->trigger(); },
                         [style](EditorViewWindow& w) {
                             EXPECT_EQ(ListStyleAtCaret(w), style);
                             EXPECT_EQ(w.editor()->document()->blockCount(), 1);
                         }});
    }
    return cases;
}

// Works each control once and looks for an effect that only the connected slot would leave. Where
// a slot edits the text, the document is examined; Find, Replace, Picture, Table, Set Column Width
// and Check Spelling are recognised by the name in the editor's calls().
TEST_F(EditorViewTest, EveryConnectionReachesItsSlot)
{
    const QString icon = QStringLiteral(":/content/icons/default/action/svg/production/24px/ic_done_24px.svg");
    // Start states are chosen so that the effect differs from them: an indent of 2 must drop to 1,
    // a one-row table must grow to two rows, and deleting with the caret in "second" must remove
    // that word.
    std::vector<ConnectionCase> cases = {
        {"setAlignment", "<p>word</p>", "word", [](EditorViewWindow& w) { WindowAction(w, "AlignRight")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(w.editor()->alignment(), Qt::AlignRight); }},
        {"insertIcon", "<p>word</p>", "word", [icon](EditorViewWindow& w) { emit w.insertIcon(icon); },
         [icon](EditorViewWindow& w) { EXPECT_TRUE(w.editor()->toHtml().contains(icon)); }},
        {"Undo", "<p>word</p>", "word",
         [](EditorViewWindow& w) {
             // The caret is after the "w", so the text becomes "wtypedord", and undoing must give
             // back exactly "word".
             w.editor()->insertPlainText("typed");
             WindowAction(w, "Undo")->trigger();
         },
         [](EditorViewWindow& w) { EXPECT_EQ(w.editor()->toPlainText(), "word"); }},
        {"Redo", "<p>word</p>", "word",
         [](EditorViewWindow& w) {
             w.editor()->insertPlainText("typed");
             // Undoes on the editor directly, so that this case depends on the Redo action alone
             // and not on the Undo action as well.
             w.editor()->undo();
             WindowAction(w, "Redo")->trigger();
         },
         [](EditorViewWindow& w) { EXPECT_TRUE(w.editor()->toPlainText().contains("typed")); }},
        {"SelectAll", "<p>two words</p>", "two", [](EditorViewWindow& w) { WindowAction(w, "SelectAll")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(Caret(w).selectedText(), "two words"); }},
        {"Find", "", "", [](EditorViewWindow& w) { WindowAction(w, "Find")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(w.editor()->calls(), QStringList{"findText"}); }},
        {"Replace", "", "", [](EditorViewWindow& w) { WindowAction(w, "Replace")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(w.editor()->calls(), QStringList{"replaceText"}); }},
        {"InsertHorizontalRuler", "<p>word</p>", "word",
         [](EditorViewWindow& w) { WindowAction(w, "InsertHorizontalRuler")->trigger(); },
         [](EditorViewWindow& w) {
             bool ruler = false;
             // Searches the whole document because the ruler belongs to a block of its own format,
             // which need not be the one holding the caret.
             for (QTextBlock block = w.editor()->document()->begin(); block.isValid(); block = block.next()) {
                 ruler = ruler || block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
             }
             EXPECT_TRUE(ruler);
         }},
        {"InsertPicture", "", "", [](EditorViewWindow& w) { WindowAction(w, "InsertPicture")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(w.editor()->calls(), QStringList{"insertPicture"}); }},
        {"InsertTable", "", "", [](EditorViewWindow& w) { WindowAction(w, "InsertTable")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(w.editor()->calls(), QStringList{"insertTable"}); }},
        {"Bold", "<p>word</p>", "",
         [](EditorViewWindow& w) {
             SelectAllText(w);
             WindowAction(w, "Bold")->trigger();
         },
         [](EditorViewWindow& w) { EXPECT_EQ(FormatOf(w, "word").fontWeight(), QFont::Bold); }},
        {"Italic", "<p>word</p>", "",
         [](EditorViewWindow& w) {
             SelectAllText(w);
             WindowAction(w, "Italic")->trigger();
         },
         [](EditorViewWindow& w) { EXPECT_TRUE(FormatOf(w, "word").fontItalic()); }},
        {"Underline", "<p>word</p>", "",
         [](EditorViewWindow& w) {
             SelectAllText(w);
             WindowAction(w, "Underline")->trigger();
         },
         [](EditorViewWindow& w) { EXPECT_TRUE(FormatOf(w, "word").fontUnderline()); }},
        {"font name box", "<p>word</p>", "",
         [](EditorViewWindow& w) {
             SelectAllText(w);
             // Picks an entry other than the current one, because a combo box sends no change
             // signal when its index stays the same. With the first entry current, a second one
             // has to exist.
             w.fontNameBox()->setCurrentIndex(w.fontNameBox()->currentIndex() == 0 ? 1 : 0);
         },
         [](EditorViewWindow& w) {
             // Compares with whatever the box now shows, so the case does not depend on which
             // fonts are installed.
             EXPECT_EQ(FormatOf(w, "word").fontFamilies().toStringList(), QStringList{w.fontNameBox()->currentText()});
         }},
        {"font size box passes the entry's text", "<p>word</p>", "",
         [](EditorViewWindow& w) {
             SelectAllText(w);
             // The box starts at "10", so this is a change and the signal is sent.
             w.fontSizeBox()->setCurrentText("14");
         },
         [](EditorViewWindow& w) { EXPECT_EQ(FormatOf(w, "word").fontPointSize(), 14.0); }},
        {"font colour box", "<p>word</p>", "",
         [](EditorViewWindow& w) {
             SelectAllText(w);
             w.fontColorBox()->setCurrentText("Dark Blue");
         },
         [](EditorViewWindow& w) {
             // The entry reads "Dark Blue", while the colour is looked up by its standard name,
             // without the space and in lower case.
             EXPECT_EQ(FormatOf(w, "word").foreground().color(), QColor::fromString("darkblue"));
         }},
        {"IncreaseIndent", "<p>word</p>", "word",
         [](EditorViewWindow& w) { WindowAction(w, "IncreaseIndent")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(Caret(w).blockFormat().indent(), 1); }},
        {"DecreaseIndent", "<p style='-qt-block-indent:2'>word</p>", "word",
         [](EditorViewWindow& w) { WindowAction(w, "DecreaseIndent")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(Caret(w).blockFormat().indent(), 1); }},
        {"NoTextList", "<ul><li>item</li></ul>", "item",
         [](EditorViewWindow& w) { WindowAction(w, "NoTextList")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(Caret(w).currentList(), nullptr); }},
        {"InsertRows", "<table><tr><td>cell</td></tr></table>", "cell",
         [](EditorViewWindow& w) { WindowAction(w, "InsertRows")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(Caret(w).currentTable()->rows(), 2); }},
        {"InsertColumns", "<table><tr><td>cell</td></tr></table>", "cell",
         [](EditorViewWindow& w) { WindowAction(w, "InsertColumns")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(Caret(w).currentTable()->columns(), 2); }},
        {"DeleteRows", "<table><tr><td>first</td></tr><tr><td>second</td></tr></table>", "second",
         [](EditorViewWindow& w) { WindowAction(w, "DeleteRows")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_FALSE(w.editor()->toPlainText().contains("second")); }},
        {"DeleteColumns", "<table><tr><td>first</td><td>second</td></tr></table>", "second",
         [](EditorViewWindow& w) { WindowAction(w, "DeleteColumns")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_FALSE(w.editor()->toPlainText().contains("second")); }},
        {"SetColumnWidth", "<table><tr><td>cell</td></tr></table>", "cell",
         [](EditorViewWindow& w) { WindowAction(w, "SetColumnWidth")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(w.editor()->calls(), QStringList{"setColumnWidth"}); }},
        {"cursorPositionChanged", "<p>plain <b>bold</b></p>", "plain",
         [](EditorViewWindow& w) {
             // The caret starts in "plain", where the text is not bold, and moves to position 7,
             // just after the "b" of "bold". Bold can be checked only if the window heard of the
             // move.
             QTextCursor found = w.editor()->document()->find("bold");
             QTextCursor cursor(w.editor()->document());
             cursor.setPosition(found.selectionStart() + 1);
             w.editor()->setTextCursor(cursor);
         },
         [](EditorViewWindow& w) { EXPECT_TRUE(WindowAction(w, "Bold")->isChecked()); }},
        {"CheckSpelling", "", "", [](EditorViewWindow& w) { WindowAction(w, "CheckSpelling")->trigger(); },
         [](EditorViewWindow& w) { EXPECT_EQ(w.editor()->calls(), QStringList{"checkSpelling"}); }},
    };
    // The returned vector lives until the loop ends, so its cases can be moved out instead of
    // copied with their strings and functions.
    for (ConnectionCase& c : InsertListCases()) {
        cases.push_back(std::move(c));
    }
    for (const ConnectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorViewWindow window;
        window.editor()->setHtml(c.html);
        // Cases without a word either select the whole text themselves or only look at a recorded
        // call, so the caret's place does not matter to them.
        if (!c.caretIn.isEmpty()) {
            QTextCursor found = window.editor()->document()->find(c.caretIn);
            ASSERT_FALSE(found.isNull());
            QTextCursor cursor(window.editor()->document());
            // One past the start puts the caret inside the word, and so inside its list or table
            // cell, which the list and table actions work on.
            cursor.setPosition(found.selectionStart() + 1);
            window.editor()->setTextCursor(cursor);
        }
        c.act(window);
        c.expect(window);
    }
}

TEST_F(EditorViewTest, TheEditorIsAChildOfTheWindowAndGoesWithIt)
{
    // Allocated by hand because the test decides the moment of destruction.
    auto* window = new EditorViewWindow;
    // QPointer turns null when its object is destroyed; a plain pointer would dangle and could not
    // be tested after the delete.
    QPointer<testsupport::RecordingEditor> editor = window->editor();
    EXPECT_EQ(editor->parent(), window);
    delete window;
    EXPECT_TRUE(editor.isNull());
}

}  // namespace
