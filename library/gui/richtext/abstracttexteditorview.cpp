/*
 * Builds the window around a rich text editor: its menus, tool bars and actions, their enabled and
 * checked state, and the signals that carry the user's choices to the text. The constructor
 * creates the actions with text and icon only, mostly from one static table; the initialise
 * methods then add tips, separators, check marks, widgets and connections to what it made. State
 * flows in through cursorPositionChanged and currentCharFormatChanged, which set buttons and boxes
 * to match the text. Choices flow out through formatAlignment and the icon handlers, which emit
 * setAlignment and insertIcon. The list actions share the index order of ListStyles, and
 * isTextEditable() decides whether the editing controls may be on.
 */
#include "library/gui/richtext/abstracttexteditorview.h"

#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/iconpicker.h"

#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextListFormat>
#include <QToolBar>
#include <QToolButton>

namespace {

const char* const Context = "AbstractTextEditorView";
// Applies to an action's text only. The tips go through localText and so are looked up in Context:
// for Undo, "Undo" is found here but "UndoStatusTip" under the window's own context.
const char* const SharedContext = "Linguist";

// The free functions below have no tr() of their own, so the context is passed by hand. The text
// is translated at the moment of the call, not when the table is built.
QString localText(const char* id)
{
    return QCoreApplication::translate(Context, id);
}

// The list styles in the order of the window's list actions; each has the
// same text in the Insert menu and in the list style group.
struct ListStyleRow
{
    const char* text;
    QTextListFormat::Style style;
};

// The index is the contract: m_insertListActions[i] and m_formatListActions[i] are both created
// from row i, and followList finds a style here and checks the format action at the same index. A
// row moved here moves in both menus as well. ListStyleCount must equal the number of rows, since
// a larger count would leave rows with a null text.
const ListStyleRow ListStyles[AbstractTextEditorView::ListStyleCount] = {
    {"TextListCircle", QTextListFormat::ListCircle},         {"TextListDisc", QTextListFormat::ListDisc},
    {"TextListSquare", QTextListFormat::ListSquare},         {"TextListDecimal", QTextListFormat::ListDecimal},
    {"TextListUpperAlpha", QTextListFormat::ListUpperAlpha}, {"TextListLowerAlpha", QTextListFormat::ListLowerAlpha},
    {"TextListUpperRoman", QTextListFormat::ListUpperRoman}, {"TextListLowerRoman", QTextListFormat::ListLowerRoman},
};

// The colours of the font colour box, by name as the colour parser reads it.
const char* const FontColors[] = {
    "Black", "Dark Red", "Red", "Orange", "Yellow", "Light Green", "Green", "Light Blue", "Blue", "Dark Blue", "Purple",
};

// One action: the member that keeps it, the context of its text, its texts
// and icon. The tips are in this window's context and are set by the
// initialise step of the menu or tool bar that shows them.
struct ActionRow
{
    // A pointer to member rather than an action, because the table is shared by all windows of
    // this class; it is applied to one window with view->*member.
    QAction* AbstractTextEditorView::*member;
    const char* textContext;
    AbstractViewWindow::ActionTexts texts;
};

}  // namespace

// The array sizes must match the rows listed in actionRows(). Too many rows do not compile, but
// too few leave zeroed rows at the end, whose null member pointer createActions would then write
// through. Each array is one group that goes into one container, and its row order is the order in
// which the container shows it.
struct AbstractTextEditorView::ActionRows
{
    ActionRow edit[8];
    ActionRow formatting[3];
    ActionRow alignment[4];
    ActionRow indent[2];
    ActionRow insert[3];
    ActionRow noTextList[1];
    ActionRow table[5];
    ActionRow file[6];
    ActionRow tools[1];
    ActionRow help[1];
};

// The table is filled inside a member function because naming &View::m_... needs access to the
// class's members. The templates that use it need no such access, as a pointer to member carries
// none of its own.
const AbstractTextEditorView::ActionRows& AbstractTextEditorView::actionRows()
{
    using View = AbstractTextEditorView;
    // Built once, on the first call, and handed out by reference afterwards. It holds only member
    // pointers and string literals, so it stays valid for the whole run and belongs to no single
    // window.
    static const ActionRows rows = {
        {
            {&View::m_undoAction, SharedContext, {"Undo", ":icons/32x32/undo.png", "UndoStatusTip", "UndoToolTip"}},
            {&View::m_redoAction, SharedContext, {"Redo", ":icons/32x32/redo.png", "RedoStatusTip", "RedoToolTip"}},
            {&View::m_cutAction, SharedContext, {"Cut", ":icons/32x32/cut.png", "CutStatusTip", "CutToolTip"}},
            {&View::m_copyAction, SharedContext, {"Copy", ":icons/32x32/copy.png", "CopyStatusTip", "CopyToolTip"}},
            {&View::m_pasteAction,
             SharedContext,
             {"Paste", ":icons/32x32/paste.png", "PasteStatusTip", "PasteToolTip"}},
            {&View::m_selectAllAction, SharedContext, {"SelectAll", nullptr, "SelectAllStatusTip", nullptr}},
            {&View::m_findAction, SharedContext, {"Find", ":icons/32x32/find.png", "FindStatusTip", nullptr}},
            {&View::m_replaceAction, Context, {"Replace", nullptr, "ReplaceStatusTip", nullptr}},
        },
        {
            {&View::m_boldAction,
             Context,
             {"Bold", ":icons/32x32/bold.png", "FormatBoldStatusTip", "FormatBoldToolTip"}},
            {&View::m_italicAction,
             Context,
             {"Italic", ":icons/32x32/italic.png", "FormatItalicStatusTip", "FormatItalicToolTip"}},
            {&View::m_underlineAction,
             Context,
             {"Underline", ":icons/32x32/underline.png", "FormatUnderlineStatusTip", "FormatUnderlineToolTip"}},
        },
        {
            {&View::m_alignLeftAction,
             Context,
             {"AlignLeft", ":icons/32x32/align-left.png", "FormatAlignLeftStatusTip", "FormatAlignLeftToolTip"}},
            {&View::m_alignCenterAction,
             Context,
             {"AlignCenter", ":icons/32x32/align-center.png", "FormatAlignCenterStatusTip",
              "FormatAlignCenterToolTip"}},
            {&View::m_alignRightAction,
             Context,
             {"AlignRight", ":icons/32x32/align-right.png", "FormatAlignRightStatusTip", "FormatAlignRightToolTip"}},
            {&View::m_alignJustifyAction,
             Context,
             {"AlignJustify", ":icons/32x32/align-justify.png", "FormatAlignJustifyStatusTip",
              "FormatAlignJustifyToolTip"}},
        },
        {
            {&View::m_increaseIndentAction,
             Context,
             {"IncreaseIndent", ":icons/32x32/indent-increase.png", nullptr, nullptr}},
            {&View::m_decreaseIndentAction,
             Context,
             {"DecreaseIndent", ":icons/32x32/indent-decrease.png", nullptr, nullptr}},
        },
        {
            {&View::m_insertHorizontalRulerAction, Context, {"InsertHorizontalRuler", nullptr, nullptr, nullptr}},
            {&View::m_insertTableAction, Context, {"InsertTable", ":icons/32x32/table-insert.png", nullptr, nullptr}},
            {&View::m_insertPictureAction,
             Context,
             {"InsertPicture", ":icons/32x32/picture-insert.png", nullptr, nullptr}},
        },
        {
            {&View::m_noTextListAction, Context, {"NoTextList", ":icons/32x32/plain-text.png", nullptr, nullptr}},
        },
        {
            {&View::m_insertRowsAction, Context, {"InsertRows", nullptr, nullptr, nullptr}},
            {&View::m_insertColumnsAction, Context, {"InsertColumns", nullptr, nullptr, nullptr}},
            {&View::m_setColumnWidthAction, Context, {"SetColumnWidth", nullptr, nullptr, nullptr}},
            {&View::m_deleteRowsAction, Context, {"DeleteRows", nullptr, nullptr, nullptr}},
            {&View::m_deleteColumnsAction, Context, {"DeleteColumns", nullptr, nullptr, nullptr}},
        },
        {
            {&View::m_saveAction, Context, {"Save", ":icons/32x32/save.png", "SaveStatusTip", "SaveToolTip"}},
            {&View::m_closeAction, SharedContext, {"Close", nullptr, "CloseStatusTip", nullptr}},
            {&View::m_exportToTextFileAction,
             Context,
             {"ExportToTextFile", nullptr, "ExportToTextFileStatusTip", nullptr}},
            {&View::m_exportToPdfFileAction,
             Context,
             {"ExportToPdfFile", nullptr, "ExportToPdfFileStatusTip", nullptr}},
            {&View::m_printAction, Context, {"Print", ":icons/32x32/print.png", "PrintStatusTip", "PrintToolTip"}},
            {&View::m_printPreviewAction, Context, {"PrintPreview", nullptr, "PrintPreviewStatusTip", nullptr}},
        },
        {
            {&View::m_checkSpellingAction,
             Context,
             {"CheckSpelling", ":icons/32x32/spell-check.png", "CheckSpellingStatusTip", nullptr}},
        },
        {
            {&View::m_aboutAction, SharedContext, {"AboutZARV", nullptr, nullptr, nullptr}},
        },
    };
    return rows;
}

namespace {

// Creates the actions of the rows with their texts and icons only, each
// added to `container` (a menu, a tool bar or an action group).
template <typename Rows, typename Container>
void createActions(AbstractTextEditorView* view, const Rows& rows, Container* container)
{
    for (const ActionRow& row : rows) {
        // The tips are held back by passing null for both; setStatusTips and setToolTips add them
        // later from the same rows. An action whose group never goes through those steps simply
        // has none from the table.
        const AbstractViewWindow::ActionTexts texts{row.texts.text, row.texts.icon, nullptr, nullptr};
        QAction* action = view->createAction(nullptr, row.textContext, texts);
        container->addAction(action);
        // This is what gives the window's action members their values. Code that uses one of them,
        // in the constructor too, has to come after the createActions call for its group.
        view->*row.member = action;
    }
}

// An action with a status tip shows its icon in menus.
template <typename Rows>
void setStatusTips(AbstractTextEditorView* view, const Rows& rows)
{
    for (const ActionRow& row : rows) {
        // A null tip means that the row has none, as with Select All, which has a status tip but
        // no tool tip. Such a row is passed over, and its icon setting stays untouched.
        if (row.texts.statusTip) {
            (view->*row.member)->setStatusTip(localText(row.texts.statusTip));
            (view->*row.member)->setIconVisibleInMenu(true);
        }
    }
}

template <typename Rows>
void setToolTips(AbstractTextEditorView* view, const Rows& rows)
{
    for (const ActionRow& row : rows) {
        if (row.texts.toolTip) {
            (view->*row.member)->setToolTip(localText(row.texts.toolTip));
        }
    }
}

// Called twice for each style, since the two menus need separate actions: the Insert one is a
// plain command that starts a new list, while the Format one is checkable and shows the style at
// the cursor.
QAction* createListAction(AbstractTextEditorView* view, const ListStyleRow& row)
{
    return view->createAction(nullptr, Context, {row.text, nullptr, nullptr, nullptr});
}

}  // namespace

AbstractTextEditorView::AbstractTextEditorView(QWidget* parent)
    : AbstractViewWindow(parent)
    , m_formattingToolBar(new QToolBar(this))
    , m_iconToolBar(new QToolBar(this))
    , m_fontNameComboBox(new QFontComboBox(m_formattingToolBar))
    , m_fontSizeComboBox(new QComboBox(m_formattingToolBar))
    , m_alignmentGroup(new QActionGroup(this))
    , m_indentGroup(new QActionGroup(this))
    , m_listStyleGroup(new QActionGroup(this))
    , m_fontColorComboBox(new QComboBox(m_formattingToolBar))
    , m_iconGroupComboBox(new QComboBox(m_iconToolBar))
    , m_iconSizeComboBox(new QComboBox(m_iconToolBar))
{
    const ActionRows& rows = actionRows();
    createActions(this, rows.edit, m_editMenu);
    // These go straight onto the tool bar, so bold, italic and underline stand before the font
    // boxes, which initializeFormattingToolBar appends later.
    createActions(this, rows.formatting, m_formattingToolBar);
    // Alignment, indent and list style actions go into groups, not into a menu or bar. The
    // initialise methods place them later by asking the group for its actions, which come back in
    // the order added here.
    createActions(this, rows.alignment, m_alignmentGroup);
    createActions(this, rows.indent, m_indentGroup);

    m_insertMenu = new QMenu(tr("Insert"), this);
    m_formatMenu = new QMenu(tr("Format"), this);
    m_tableMenu = new QMenu(tr("Table"), this);
    // addMenu returns the action that stands for the menu in the menu bar. It is kept because the
    // initialise methods move the menus by that action; here they are only appended at the end.
    m_insertMenuAction = menuBar()->addMenu(m_insertMenu);
    m_formatMenuAction = menuBar()->addMenu(m_formatMenu);
    m_tableMenuAction = menuBar()->addMenu(m_tableMenu);

    for (int style = 0; style < ListStyleCount; ++style) {
        m_insertListActions[style] = createListAction(this, ListStyles[style]);
        m_insertMenu->addAction(m_insertListActions[style]);
    }
    createActions(this, rows.insert, m_insertMenu);
    // Added before the styles so that it leads the group. Being in the same exclusive group, it is
    // unchecked when a style is checked, and checking it clears the style.
    createActions(this, rows.noTextList, m_listStyleGroup);
    for (int style = 0; style < ListStyleCount; ++style) {
        m_formatListActions[style] = createListAction(this, ListStyles[style]);
        m_listStyleGroup->addAction(m_formatListActions[style]);
    }
    createActions(this, rows.table, m_tableMenu);
    createActions(this, rows.file, m_fileMenu);
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    createActions(this, rows.tools, m_toolsMenu);
    createActions(this, rows.help, m_helpMenu);
    connect(m_aboutAction, &QAction::triggered, this, &AbstractTextEditorView::helpAbout);

    m_iconSelectionToolButton = new QToolButton(m_iconToolBar);
    // The loop variable is a reference to the pointer, so the assignment fills the array itself.
    // The buttons start without a default action, which is how rememberIcon and the click handling
    // know an empty one.
    for (QToolButton*& button : m_iconMemoryToolButtons) {
        button = new QToolButton(m_iconToolBar);
    }
}

QAction* AbstractTextEditorView::getUndoAction() const
{
    return m_undoAction;
}

QAction* AbstractTextEditorView::getRedoAction() const
{
    return m_redoAction;
}

QAction* AbstractTextEditorView::getCutAction() const
{
    return m_cutAction;
}

QAction* AbstractTextEditorView::getCopyAction() const
{
    return m_copyAction;
}

QAction* AbstractTextEditorView::getPasteAction() const
{
    return m_pasteAction;
}

// insertSeparator puts the line before the given action, so the result follows from the row order:
// Save, then Close, then the two exports, then Print and Print Preview, with a line between the
// groups. Reordering the file rows would move these lines with their actions.
void AbstractTextEditorView::initializeFileMenu()
{
    setStatusTips(this, actionRows().file);
    m_fileMenu->insertSeparator(m_exportToTextFileAction);
    m_fileMenu->insertSeparator(m_printAction);
    m_fileMenu->insertSeparator(m_closeAction);
}

// With the row order of the table this gives Undo and Redo, then Cut, Copy and Paste, then Select
// All, then Find and Replace.
void AbstractTextEditorView::initializeEditMenu()
{
    setStatusTips(this, actionRows().edit);
    m_editMenu->insertSeparator(m_cutAction);
    m_editMenu->insertSeparator(m_selectAllAction);
    m_editMenu->insertSeparator(m_findAction);
}

void AbstractTextEditorView::initializeViewMenu() {}

// insertAction moves an action that the menu bar already has. This step should come before the
// Insert and Format ones, which place themselves before Table: run in that order they give Insert,
// Format, Table, Tools. If Table moved last, it would leave the other two behind where they were.
void AbstractTextEditorView::initializeTableMenu()
{
    menuBar()->insertAction(m_toolsMenuAction, m_tableMenuAction);
    m_tableMenu->insertSeparator(m_deleteRowsAction);
}

void AbstractTextEditorView::initializeInsertMenu()
{
    menuBar()->insertAction(m_tableMenuAction, m_insertMenuAction);
    m_insertMenu->insertSeparator(m_insertHorizontalRulerAction);
}

// Bold, italic, underline and the alignments are the same action objects as on the formatting tool
// bar, so both places share one checked and enabled state. They are made checkable in
// initializeFormattingToolBar, not here; here only the list style group is.
void AbstractTextEditorView::initializeFormatMenu()
{
    menuBar()->insertAction(m_tableMenuAction, m_formatMenuAction);
    m_listStyleGroup->setExclusive(true);
    for (QAction* action : m_listStyleGroup->actions()) {
        action->setCheckable(true);
    }
    m_formatMenu->addActions({m_boldAction, m_italicAction, m_underlineAction});
    m_formatMenu->addSeparator();
    m_formatMenu->addActions(m_alignmentGroup->actions());
    m_formatMenu->addSeparator();
    m_formatMenu->addAction(m_noTextListAction);
    m_formatMenu->addSeparator();
    for (QAction* action : m_formatListActions) {
        m_formatMenu->addAction(action);
    }
}

void AbstractTextEditorView::initializeToolsMenu()
{
    setStatusTips(this, actionRows().tools);
}

// The tips of the file and edit rows are set here, because those actions are first shown with tool
// tips on this bar. The base class's own set-up runs first, and the items below are appended after
// whatever it adds.
void AbstractTextEditorView::initializeStandardToolBar()
{
    AbstractViewWindow::initializeStandardToolBar();
    setToolTips(this, actionRows().file);
    setToolTips(this, actionRows().edit);
    m_standardToolBar->setWindowTitle(tr("Standard"));
    m_standardToolBar->addAction(m_saveAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addAction(m_printAction);
    m_standardToolBar->addSeparator();
    m_standardToolBar->addActions({m_undoAction, m_redoAction});
    m_standardToolBar->addSeparator();
    m_standardToolBar->addActions({m_cutAction, m_copyAction, m_pasteAction});
}

void AbstractTextEditorView::initializeFormattingToolBar()
{
    // A temporary document is made only to ask for its default font, so that the boxes start out
    // with what an empty text would use. The font is copied before the temporary goes away at the
    // end of the statement.
    const QFont defaultFont = TextDocument(nullptr, TextDocument::Use::ParsedOnly).defaultFont();
    const QString defaultSize = QString::number(defaultFont.pointSize());

    for (QAction* action : m_alignmentGroup->actions()) {
        action->setCheckable(true);
    }
    for (QAction* action : {m_boldAction, m_italicAction, m_underlineAction}) {
        action->setCheckable(true);
    }
    setToolTips(this, actionRows().formatting);
    setStatusTips(this, actionRows().formatting);
    setToolTips(this, actionRows().alignment);
    setStatusTips(this, actionRows().alignment);

    m_fontNameComboBox->setFontFilters(QFontComboBox::MonospacedFonts | QFontComboBox::ProportionalFonts);
    m_fontNameComboBox->setWritingSystem(QFontDatabase::Latin);
    m_fontNameComboBox->setToolTip(tr("FontNameToolTip"));
    m_fontNameComboBox->setObjectName(QStringLiteral("FontName"));
    m_fontNameComboBox->setEditable(false);
    m_fontNameComboBox->setCurrentFont(defaultFont);

    m_fontColorComboBox->setToolTip(tr("FontColorToolTip"));
    m_fontColorComboBox->setObjectName(QStringLiteral("FontColor"));
    m_fontColorComboBox->setEditable(false);

    for (int size : QFontDatabase::standardSizes()) {
        m_fontSizeComboBox->addItem(QString::number(size));
    }
    m_fontSizeComboBox->setToolTip(tr("FontSizeToolTip"));
    m_fontSizeComboBox->setObjectName(QStringLiteral("FontSize"));
    m_fontSizeComboBox->setEditable(false);
    // findText gives -1 when the default size is not among the standard sizes, and
    // setCurrentIndex(-1) then leaves the box with no selection. A default of 12 points is found
    // as the text "12".
    m_fontSizeComboBox->setCurrentIndex(
        m_fontSizeComboBox->findText(defaultSize, Qt::MatchExactly | Qt::MatchCaseSensitive));

    fillFontColorComboBox();

    m_formattingToolBar->setWindowTitle(tr("FormattingToolbar"));
    m_formattingToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_formattingToolBar->addWidget(m_fontNameComboBox);
    m_formattingToolBar->addWidget(m_fontSizeComboBox);
    m_formattingToolBar->addSeparator();
    m_formattingToolBar->addActions(m_alignmentGroup->actions());
    m_formattingToolBar->addSeparator();
    // Indent actions are repeatable commands with no state to hold, unlike the alignments, whose
    // group keeps its default of one checked action at a time.
    m_indentGroup->setExclusive(false);
    m_formattingToolBar->addActions(m_indentGroup->actions());
    m_formattingToolBar->addSeparator();
    m_formattingToolBar->addWidget(m_fontColorComboBox);

    // One connection on the group serves the menu and the tool bar alike. It listens to triggered,
    // which setChecked does not emit, so followAlignment can move the check mark without sending
    // the alignment back to the text.
    connect(m_alignmentGroup, &QActionGroup::triggered, this, &AbstractTextEditorView::formatAlignment);
    addToolBar(Qt::TopToolBarArea, m_formattingToolBar);
}

// The item text is the only record of the colour: cursorPositionChanged parses it again to find
// the entry for the text's colour. Each name must therefore be one that QColor::fromString knows;
// it ignores spaces and case, so "Dark Red" is read as darkred.
void AbstractTextEditorView::fillFontColorComboBox()
{
    QPixmap swatch(m_fontColorComboBox->iconSize());
    for (const char* name : FontColors) {
        const QString text = QString::fromLatin1(name);
        // One pixmap is reused for all the swatches. Pixmaps are implicitly shared, so filling it
        // again gives it new data and leaves the icons already made with their own colour.
        swatch.fill(QColor::fromString(text));
        m_fontColorComboBox->addItem(QIcon(swatch), text);
    }
    m_fontColorComboBox->setCurrentIndex(0);
}

void AbstractTextEditorView::initializeIconToolBar()
{
    m_iconGroupComboBox->setToolTip(tr("IconGroup"));
    m_iconSizeComboBox->setToolTip(tr("IconSize"));
    m_iconSelectionToolButton->setToolTip(tr("IconSelection"));
    // This mode splits the button: the arrow opens the menu, where a choice arrives as triggered,
    // and the button itself reports clicked. The two handlers connected below depend on that
    // split: the first chooses an icon, the second inserts it.
    m_iconSelectionToolButton->setPopupMode(QToolButton::MenuButtonPopup);

    m_iconToolBar->addWidget(m_iconGroupComboBox);
    m_iconToolBar->addSeparator();
    m_iconToolBar->addWidget(m_iconSizeComboBox);
    m_iconToolBar->addSeparator();
    m_iconToolBar->addWidget(m_iconSelectionToolButton);
    m_iconToolBar->addSeparator();
    for (QToolButton* button : m_iconMemoryToolButtons) {
        m_iconToolBar->addWidget(button);
    }
    m_iconToolBar->addSeparator();

    m_iconToolBar->setWindowTitle(tr("IconToolbar"));
    m_iconToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // The break has to be added before the tool bar, so that the icon bar starts a row of its own
    // below the others.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_iconToolBar);

    content::icons::InitIconGroupComboBox(m_iconGroupComboBox);
    content::icons::InitIconSizeComboBox(m_iconSizeComboBox, content::icons::Action);
    content::icons::InitIconSelectionToolButton(m_iconSelectionToolButton, content::icons::Action,
                                                content::icons::Size24px);

    // activated is emitted for the user's choices only, not for changes made by code. So when
    // iconGroupChanged refills the size box, iconSizeChanged is not called halfway through.
    connect(m_iconGroupComboBox, &QComboBox::activated, this, &AbstractTextEditorView::iconGroupChanged);
    connect(m_iconSizeComboBox, &QComboBox::activated, this, &AbstractTextEditorView::iconSizeChanged);
    connect(m_iconSelectionToolButton, &QToolButton::triggered, this, &AbstractTextEditorView::iconSelectionTriggered);
    connect(m_iconSelectionToolButton, &QToolButton::clicked, this, &AbstractTextEditorView::iconSelectionClicked);
    for (QToolButton* button : m_iconMemoryToolButtons) {
        connect(button, &QToolButton::triggered, this, &AbstractTextEditorView::iconMemoryToolButtonTriggered);
    }
}

// Enabling also shows the bars and disabling also hides them, including a bar that was hidden
// before through toolbars(), which changes visibility alone.
void AbstractTextEditorView::setToolBarsEnabled(bool enabled)
{
    for (QToolBar* toolBar : {m_standardToolBar, m_formattingToolBar, m_iconToolBar}) {
        toolBar->setEnabled(enabled);
        toolBar->setVisible(enabled);
    }
}

// Sets the listed controls without looking at the text, then lets disableEditingWhileReadOnly turn
// editing off again if the text may not be edited. Close and About are not listed, so they stay
// usable without a text. The table actions come on here wherever the cursor is; the next
// cursorPositionChanged narrows them to tables.
void AbstractTextEditorView::setActionsEnabled(bool enabled)
{
    const QList<QAction*> leading = {
        m_saveAction,
        m_exportToTextFileAction,
        m_exportToPdfFileAction,
        m_printAction,
        m_printPreviewAction,
        m_undoAction,
        m_redoAction,
        m_cutAction,
        m_copyAction,
        m_pasteAction,
        m_selectAllAction,
        m_findAction,
        m_replaceAction,
        m_insertHorizontalRulerAction,
        m_insertPictureAction,
        m_insertTableAction,
    };
    for (QAction* action : leading) {
        action->setEnabled(enabled);
    }
    for (QAction* action : m_insertListActions) {
        action->setEnabled(enabled);
    }
    for (QAction* action : {m_boldAction, m_italicAction, m_underlineAction}) {
        action->setEnabled(enabled);
    }
    for (QAction* action : m_alignmentGroup->actions()) {
        action->setEnabled(enabled);
    }
    m_noTextListAction->setEnabled(enabled);
    for (QAction* action : m_formatListActions) {
        action->setEnabled(enabled);
    }
    for (QAction* action : {m_insertRowsAction, m_insertColumnsAction, m_setColumnWidthAction, m_deleteRowsAction,
                            m_deleteColumnsAction, m_checkSpellingAction}) {
        action->setEnabled(enabled);
    }
    // The list type is spelled out because the elements are pointers to different widget classes,
    // from which a plain braced list could not deduce one common type.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_fontNameComboBox, m_fontColorComboBox, m_fontSizeComboBox,
                                         m_iconGroupComboBox, m_iconSizeComboBox, m_iconSelectionToolButton}) {
        widget->setEnabled(enabled);
    }
    setIconMemoryToolButtonsEnabled(enabled);
    // Must stay last: run earlier, its work would be undone by the setEnabled(true) calls above.
    disableEditingWhileReadOnly();
}

// Only turns things off, and does nothing at all while the text is editable, so calling it never
// brings a control back. What merely reads the text, such as Copy, Select All, Find, export and
// print, is left as the caller set it.
void AbstractTextEditorView::disableEditingWhileReadOnly()
{
    if (isTextEditable()) {
        return;
    }
    QList<QAction*> editing = {
        m_saveAction,
        m_undoAction,
        m_redoAction,
        m_cutAction,
        m_pasteAction,
        m_replaceAction,
        m_insertHorizontalRulerAction,
        m_insertPictureAction,
        m_insertTableAction,
        m_boldAction,
        m_italicAction,
        m_underlineAction,
        m_increaseIndentAction,
        m_decreaseIndentAction,
        m_noTextListAction,
        m_insertRowsAction,
        m_insertColumnsAction,
        m_setColumnWidthAction,
        m_deleteRowsAction,
        m_deleteColumnsAction,
        m_checkSpellingAction,
    };
    editing += m_alignmentGroup->actions();
    editing += QList<QAction*>(m_insertListActions.begin(), m_insertListActions.end());
    editing += QList<QAction*>(m_formatListActions.begin(), m_formatListActions.end());
    for (QAction* action : editing) {
        action->setEnabled(false);
    }
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_fontNameComboBox, m_fontColorComboBox, m_fontSizeComboBox,
                                         m_iconGroupComboBox, m_iconSizeComboBox, m_iconSelectionToolButton}) {
        widget->setEnabled(false);
    }
    setIconMemoryToolButtonsEnabled(false);
}

void AbstractTextEditorView::setIconMemoryToolButtonsEnabled(bool enabled)
{
    for (QToolButton* button : m_iconMemoryToolButtons) {
        button->setEnabled(enabled);
    }
}

void AbstractTextEditorView::formatAlignment(QAction* action)
{
    // The text widget's own alignment edits through its cursor, read-only
    // or not.
    if (!isTextEditable()) {
        return;
    }
    if (action == m_alignLeftAction) {
        emit setAlignment(Qt::AlignLeft);
    } else if (action == m_alignCenterAction) {
        emit setAlignment(Qt::AlignHCenter);
    } else if (action == m_alignRightAction) {
        emit setAlignment(Qt::AlignRight);
    } else if (action == m_alignJustifyAction) {
        emit setAlignment(Qt::AlignJustify);
    }
}

// Handles a format that arrives without a cursor, so there is no document here to supply what the
// format leaves open. Only the three style buttons follow it; the boxes, alignment and list wait
// for cursorPositionChanged.
void AbstractTextEditorView::currentCharFormatChanged(const QTextCharFormat& textCharFormat)
{
    followFontStyle(textCharFormat.font());
}

void AbstractTextEditorView::followFontStyle(const QFont& font)
{
    // Weights above Medium (500) count as bold, so DemiBold (600) checks the button and Medium
    // does not. In the next line oblique counts as italic, because anything but the normal style
    // does.
    m_boldAction->setChecked(font.weight() > QFont::Medium);
    m_italicAction->setChecked(font.style() != QFont::StyleNormal);
    m_underlineAction->setChecked(font.underline());
}

void AbstractTextEditorView::cursorPositionChanged(const QTextCursor& textCursor)
{
    const QTextCharFormat charFormat = textCursor.charFormat();
    // What the character format leaves open, the document's default font
    // decides, as it does on the screen.
    QFont font = charFormat.font();
    // A null cursor has no document, and the format's font is then used as it is. Otherwise
    // resolve keeps what the format sets and fills in the rest: bold text without a size, in a
    // document with a 12 point default, gives bold at 12 points.
    if (const QTextDocument* document = textCursor.document()) {
        font = font.resolve(document->defaultFont());
    }
    // Text without a colour of its own has the default brush, whose colour is black, so it selects
    // "Black".
    const QColor foreground = charFormat.foreground().color();
    {
        // Without the blockers, setting the boxes would emit their change signals just as a user's
        // choice does, and a slot connected to them could reformat the text merely because the
        // cursor moved. The inner braces end the blocking before the actions are updated.
        const QSignalBlocker fontNameBlocker(m_fontNameComboBox);
        const QSignalBlocker fontSizeBlocker(m_fontSizeComboBox);
        const QSignalBlocker fontColorBlocker(m_fontColorComboBox);
        m_fontNameComboBox->setCurrentFont(font);
        // A size that the box does not list clears the selection: 13 points is not a standard
        // size, so findText gives -1. The same happens to a font sized in pixels, whose
        // pointSize() is -1.
        m_fontSizeComboBox->setCurrentIndex(
            m_fontSizeComboBox->findText(QString::number(font.pointSize()), Qt::MatchExactly | Qt::MatchCaseSensitive));
        for (int index = 0; index < m_fontColorComboBox->count(); ++index) {
            if (QColor::fromString(m_fontColorComboBox->itemText(index)) == foreground) {
                m_fontColorComboBox->setCurrentIndex(index);
                break;
            }
        }
    }
    followFontStyle(font);

    const Qt::Alignment alignment = textCursor.blockFormat().alignment();
    // Alignment flags of zero mean that none was set. followAlignment would match no branch and
    // leave the previous button checked, so left is put in their place.
    followAlignment(alignment ? alignment : Qt::AlignLeft);

    // A table is edited only where the text may be edited.
    const bool inTable = textCursor.currentTable() != nullptr && isTextEditable();
    for (QAction* action : {m_insertRowsAction, m_insertColumnsAction, m_setColumnWidthAction, m_deleteRowsAction,
                            m_deleteColumnsAction}) {
        action->setEnabled(inTable);
    }
    followList(textCursor);
}

// Tests single bits instead of comparing the whole value, as vertical flags may be set too:
// AlignCenter is AlignHCenter with AlignVCenter and still checks the centre button. The group
// unchecks the button that was on before.
void AbstractTextEditorView::followAlignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignLeft) {
        m_alignLeftAction->setChecked(true);
    } else if (alignment & Qt::AlignHCenter) {
        m_alignCenterAction->setChecked(true);
    } else if (alignment & Qt::AlignRight) {
        m_alignRightAction->setChecked(true);
    } else if (alignment & Qt::AlignJustify) {
        m_alignJustifyAction->setChecked(true);
    }
}

// A cursor outside a list and a list of undefined style both check the no-list action. A list
// whose style is not in ListStyles reaches the end of the loop and leaves the check mark where it
// was.
void AbstractTextEditorView::followList(const QTextCursor& textCursor)
{
    const QTextList* list = textCursor.currentList();
    if (!list || list->format().style() == QTextListFormat::ListStyleUndefined) {
        m_noTextListAction->setChecked(true);
        return;
    }
    for (int style = 0; style < ListStyleCount; ++style) {
        if (ListStyles[style].style == list->format().style()) {
            m_formatListActions[style]->setChecked(true);
            return;
        }
    }
}

void AbstractTextEditorView::iconGroupChanged(int index)
{
    bool isInt = false;
    const int group = m_iconGroupComboBox->itemData(index).toInt(&isInt);
    // The number is cast to the Group enum below, so anything outside Action to Toggle is turned
    // away first. An item without number data fails the conversion and ends here as well.
    if (!isInt || group < content::icons::Action || group > content::icons::Toggle) {
        return;
    }
    // A new group starts again at 24 pixels, as the tool bar does at first, whatever size was
    // chosen for the group before.
    content::icons::InitIconSizeComboBox(m_iconSizeComboBox, content::icons::Group(group));
    content::icons::InitIconSelectionToolButton(m_iconSelectionToolButton, content::icons::Group(group),
                                                content::icons::Size24px);
}

void AbstractTextEditorView::iconSizeChanged(int index)
{
    bool isInt = false;
    const int size = m_iconSizeComboBox->itemData(index).toInt(&isInt);
    bool groupIsInt = false;
    // Only the size comes with the signal; the group is read from the other box, since the icons
    // shown depend on both. If either has no number, the button keeps its present icons.
    const int group = m_iconGroupComboBox->currentData().toInt(&groupIsInt);
    if (!isInt || !groupIsInt) {
        return;
    }
    content::icons::InitIconSelectionToolButton(m_iconSelectionToolButton, content::icons::Group(group),
                                                content::icons::Size(size));
}

// Choosing from the menu inserts nothing: it only makes the icon the button's default action,
// which iconSelectionClicked reads when the button itself is clicked.
void AbstractTextEditorView::iconSelectionTriggered(QAction* action)
{
    m_iconSelectionToolButton->setDefaultAction(action);
}

void AbstractTextEditorView::iconSelectionClicked(bool)
{
    QAction* selected = m_iconSelectionToolButton->defaultAction();
    // A memory button remembered while the text may not be edited would
    // come on with the icon's action.
    if (!selected || !isTextEditable()) {
        return;
    }
    const QString iconPath = selected->data().toString();
    emit insertIcon(iconPath);
    rememberIcon(selected, iconPath);
}

// The memory buttons fill from left to right, then replace in turn the one
// filled longest ago; an icon already remembered changes nothing.
void AbstractTextEditorView::rememberIcon(QAction* selected, const QString& iconPath)
{
    for (QToolButton* button : m_iconMemoryToolButtons) {
        // Icons are compared by resource path, since the remembered action is a copy and never the
        // same object as the picker's. Leaving here does not advance the counter, so inserting an
        // icon again neither uses up a button nor changes which is replaced next.
        if (button->defaultAction() && button->defaultAction()->data().toString() == iconPath) {
            return;
        }
    }
    // The counter only grows and the remainder picks the button: with 10 buttons, for instance,
    // counters 0 to 9 fill them and counter 10 comes back to button 0. The unsigned cast keeps the
    // index from turning negative should the counter ever wrap.
    QToolButton* button = m_iconMemoryToolButtons[static_cast<quint32>(m_iconMemoryCounter) % IconMemoryCount];
    // A memory button's default action is a copy made by an earlier call, so it is deleted here;
    // on a button not yet filled it is null, and delete does nothing. Using the picker's own
    // action instead of a copy would make this line destroy it.
    delete button->defaultAction();
    auto* remembered = new QAction(selected->icon(), selected->text(), this);
    remembered->setData(iconPath);
    button->setDefaultAction(remembered);
    // Has to follow setDefaultAction, which sets the button's tool tip from the action and would
    // overwrite this one. A path ending in "arrow_left.png" gives "arrow left".
    button->setToolTip(QFileInfo(iconPath).baseName().replace(QLatin1Char('_'), QLatin1Char(' ')));
    ++m_iconMemoryCounter;
}

void AbstractTextEditorView::iconMemoryToolButtonTriggered(QAction* action)
{
    // The path was stored as the action's data by rememberIcon. An action without data holds an
    // invalid variant, which does not convert to a string, so no empty path is sent out.
    if (action && action->data().canConvert<QString>()) {
        emit insertIcon(action->data().toString());
    }
}

void AbstractTextEditorView::toolbars(bool visible)
{
    for (QToolBar* toolBar : {m_standardToolBar, m_formattingToolBar, m_iconToolBar}) {
        toolBar->setVisible(visible);
    }
}
