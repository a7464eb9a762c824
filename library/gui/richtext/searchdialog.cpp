/*
 * Searches the document of a text widget for what the user types, one match at a time or all at
 * once. Both searches pass the flags taken from the buttons to PlainShowing::Find. Find goes on
 * from m_searchCursor, which each hit moves, while Find All starts at the top and leaves that
 * cursor alone. The widget is held by reference and used again in the destructor, so it has to
 * outlive the dialog. connectSignals() has to be called once after construction, or the buttons
 * and the search field have no effect.
 */
#include "library/gui/richtext/searchdialog.h"

#include "library/gui/framework/linguist.h"
#include "library/gui/richtext/plainshowing.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString GroupBoxStyleSheet = QStringLiteral("QGroupBox { border: 1px solid lightGray; }");

// A group box without a title around an exclusive pair of buttons.
QGroupBox* CreatePairBox(QWidget* parent, QRadioButton* first, QRadioButton* second)
{
    auto* box = new QGroupBox(parent);
    box->setStyleSheet(GroupBoxStyleSheet);
    auto* layout = new QHBoxLayout(box);
    // Adding a button to the layout of the box makes the box its parent. The button groups belong
    // to the dialog and hold the pairs together across that move.
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

}  // namespace

SearchDialog::SearchDialog(QTextEdit& textEdit, QWidget* parent)
    : QDialog(parent)
    , m_textEdit(textEdit)
    , m_savedCursor(textEdit.textCursor())
    , m_searchCursor(textEdit.document())
    , m_findWhatLabel(new QLabel(tr("FindWhat"), this))
    , m_findWhatLineEdit(new QLineEdit(this))
    , m_searchForwardRadioButton(new QRadioButton(tr("SearchForward"), this))
    , m_searchBackwardRadioButton(new QRadioButton(tr("SearchBackward"), this))
    , m_caseSensitiveRadioButton(new QRadioButton(tr("CaseSensitive"), this))
    , m_caseInsensitiveRadioButton(new QRadioButton(tr("CaseInsensitive"), this))
    , m_matchOnlyCompleteWordsCheckBox(new QCheckBox(tr("MatchOnlyCompleteWords"), this))
    , m_findPushButton(new QPushButton(Linguist::tr("Find"), this))
    , m_findAllPushButton(new QPushButton(Linguist::tr("FindAll"), this))
    , m_closePushButton(new QPushButton(Linguist::tr("Close"), this))
{
    // The caret, without the selection: a selection made left to right
    // is searched past from its end.
    m_searchCursor.setPosition(m_savedCursor.position());
    m_findWhatLabel->setBuddy(m_findWhatLineEdit);
    // Each pair is exclusive by itself, also before the layout puts it in
    // its own box.
    for (const auto& pair : {std::pair(m_searchForwardRadioButton, m_searchBackwardRadioButton),
                             std::pair(m_caseInsensitiveRadioButton, m_caseSensitiveRadioButton)}) {
        auto* group = new QButtonGroup(this);
        group->addButton(pair.first);
        group->addButton(pair.second);
    }
    // Checked only after the grouping: as plain siblings under one parent the four radio buttons
    // would be exclusive together, and the second call would clear the first.
    m_searchForwardRadioButton->setChecked(true);
    m_caseInsensitiveRadioButton->setChecked(true);
    m_findPushButton->setEnabled(false);
}

SearchDialog::~SearchDialog()
{
    m_textEdit.setExtraSelections({});
    m_textEdit.setTextCursor(m_savedCursor);
}

QTextDocument::FindFlags SearchDialog::getFindFlags() const
{
    QTextDocument::FindFlags flags;
    // One button of each pair is enough to read, since the other is its opposite. Forward,
    // case-insensitive and parts of words are what an empty set of flags means.
    flags.setFlag(QTextDocument::FindBackward, m_searchBackwardRadioButton->isChecked());
    flags.setFlag(QTextDocument::FindCaseSensitively, m_caseSensitiveRadioButton->isChecked());
    flags.setFlag(QTextDocument::FindWholeWords, m_matchOnlyCompleteWordsCheckBox->isChecked());
    return flags;
}

// The constructor does not call this: a virtual call from there would not reach the override of a
// derived class.
void SearchDialog::connectSignals()
{
    connect(m_findWhatLineEdit, &QLineEdit::textChanged, this, &SearchDialog::textChanged);
    connect(m_findPushButton, &QPushButton::clicked, this, &SearchDialog::find);
    connect(m_findAllPushButton, &QPushButton::clicked, this, &SearchDialog::findAll);
    connect(m_closePushButton, &QPushButton::clicked, this, &QDialog::close);
}

void SearchDialog::textChanged(const QString&)
{
    // Reads the field instead of the argument, so the result does not depend on which signal or
    // caller brought it here.
    const bool searchable = !m_findWhatLineEdit->text().isEmpty();
    m_searchForwardRadioButton->setEnabled(searchable);
    m_searchBackwardRadioButton->setEnabled(searchable);
    m_findPushButton->setEnabled(searchable);
}

void SearchDialog::find()
{
    const QString text = m_findWhatLineEdit->text();
    if (text.isEmpty()) {
        return;
    }
    const QTextCursor match = PlainShowing::Find(*m_textEdit.document(), text, m_searchCursor, getFindFlags());
    // Without a further match the search cursor and the widget's selection stay as they are, so a
    // changed text or direction goes on from the last hit.
    if (match.isNull()) {
        return;
    }
    m_searchCursor = match;
    showMatch(match);
}

void SearchDialog::findAll()
{
    const QString text = m_findWhatLineEdit->text();
    if (text.isEmpty()) {
        return;
    }
    const QTextDocument::FindFlags flags = getFindFlags();
    QTextDocument* document = m_textEdit.document();
    QList<QTextEdit::ExtraSelection> highlights;
    QTextEdit::ExtraSelection highlight;
    highlight.format.setBackground(QBrush(Qt::lightGray, Qt::SolidPattern));
    // The one cursor is both the start of a search and its result, so each round goes on from the
    // match before it. The loop ends at the first null cursor.
    QTextCursor match = moveToStart();
    while (!(match = PlainShowing::Find(*document, text, match, flags)).isNull()) {
        highlight.cursor = match;
        highlights.append(highlight);
    }
    // Only the last match stays selected: moving the caret through every
    // match on the way would lay the document out once per match.
    if (!highlights.isEmpty()) {
        showMatch(highlights.constLast().cursor);
    }
    // One repaint of the view: a repaint request per highlight would pile up
    // thousands of rectangles in the dirty region.
    QWidget* view = m_textEdit.viewport();
    view->setUpdatesEnabled(false);
    m_textEdit.setExtraSelections(highlights);
    view->setUpdatesEnabled(true);
}

QBoxLayout* SearchDialog::CreateFieldRow(QLabel* label, QLineEdit* field, QPushButton* first, QPushButton* second)
{
    // The layouts have no owner until the caller adds the returned row to a layout or sets it on a
    // widget, as createBox() does.
    auto* fieldColumn = new QVBoxLayout;
    fieldColumn->addWidget(label);
    fieldColumn->addWidget(field);
    fieldColumn->addStretch();
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(first);
    buttonColumn->addWidget(second);
    auto* row = new QHBoxLayout;
    row->addLayout(fieldColumn);
    row->addLayout(buttonColumn);
    return row;
}

QFrame* SearchDialog::createBox(QBoxLayout* rows)
{
    auto* box = new QFrame(this);
    box->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Gives the box ownership of the layout and makes it the parent of the widgets in it.
    box->setLayout(rows);
    return box;
}

QFrame* SearchDialog::createSunkenLine()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void SearchDialog::addOptionsAndClose(QBoxLayout* layout)
{
    layout->addWidget(CreatePairBox(this, m_searchForwardRadioButton, m_searchBackwardRadioButton));
    layout->addWidget(CreatePairBox(this, m_caseInsensitiveRadioButton, m_caseSensitiveRadioButton));
    layout->addWidget(m_matchOnlyCompleteWordsCheckBox);
    layout->addWidget(createSunkenLine());
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(m_closePushButton);
    closeRow->addStretch();
    layout->addLayout(closeRow);
}

QTextCursor SearchDialog::moveToStart()
{
    // Drops the selection too. If Find All then finds nothing, the caret stays at the start until
    // the dialog goes.
    m_textEdit.moveCursor(QTextCursor::Start);
    return m_textEdit.textCursor();
}

void SearchDialog::showMatch(const QTextCursor& match)
{
    m_textEdit.setTextCursor(match);
    m_textEdit.ensureCursorVisible();
}
