/*
 * Runs a spelling check as a walk that pauses: checkSpelling() loops over the words until Hunspell
 * rejects one, shows it with its suggestions and returns to the event loop. The button slots act
 * on that word and go on through resume(), which steps to the next word and enters the loop again.
 * Between the two, the place is kept by the selection of m_wordCursor, and the rejected word by
 * the text of m_wordLabel.
 */
#include "library/gui/richtext/spellcheckerdialog.h"

#include "library/gui/framework/linguist.h"
#include "library/gui/richtext/dictionaryentry.h"
#include "library/gui/richtext/spellchecker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <hunspell/hunspell.hxx>

#include <string>

namespace {

SpellChecker& SharedSpellChecker()
{
    return *ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance();
}

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

}  // namespace

SpellCheckerDialog::SpellCheckerDialog(QTextEdit& textEdit, QWidget* parent)
    : QDialog(parent)
    , m_textEdit(textEdit)
    , m_wordCursor(textEdit.document())
    , m_suggestionListWidget(new QListWidget(this))
    , m_wordLabel(new QLabel(this))
    , m_ignorePushButton(new QPushButton(Linguist::tr("Ignore"), this))
    , m_ignoreAllPushButton(new QPushButton(Linguist::tr("IgnoreAll"), this))
    , m_changePushButton(new QPushButton(Linguist::tr("Change"), this))
    , m_changeAllPushButton(new QPushButton(Linguist::tr("ChangeAll"), this))
    , m_addToDictionaryPushButton(new QPushButton(tr("AddToDictionary"), this))
    , m_closePushButton(new QPushButton(Linguist::tr("Close"), this))
    , m_atEnd(false)
{
    setWindowTitle(tr("SpellCheckerDialogWindowTitle"));
    setWindowIcon(QIcon(QStringLiteral(":icons/32x32/spell-check.png")));
    m_wordLabel->setStyleSheet(QStringLiteral("QLabel { font-size: 14px; }"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ignorePushButton);
    buttons->addWidget(m_ignoreAllPushButton);
    buttons->addWidget(m_changePushButton);
    buttons->addWidget(m_changeAllPushButton);
    buttons->addStretch();
    buttons->addWidget(m_addToDictionaryPushButton);
    buttons->addStretch();
    buttons->addWidget(m_closePushButton);
    auto* row = new QHBoxLayout;
    row->addWidget(m_suggestionListWidget);
    row->addStretch();
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_wordLabel);
    layout->addLayout(row);

    connect(m_ignorePushButton, &QPushButton::clicked, this, &SpellCheckerDialog::ignore);
    connect(m_ignoreAllPushButton, &QPushButton::clicked, this, &SpellCheckerDialog::ignoreAll);
    connect(m_changePushButton, &QPushButton::clicked, this, &SpellCheckerDialog::change);
    connect(m_changeAllPushButton, &QPushButton::clicked, this, &SpellCheckerDialog::changeAll);
    connect(m_addToDictionaryPushButton, &QPushButton::clicked, this, &SpellCheckerDialog::addToDictionary);
    connect(m_closePushButton, &QPushButton::clicked, this, &QDialog::close);

    // A new cursor stands at the start of the document, so this selects the first word. The walk
    // then starts before the dialog is shown, which opens at the first rejected word or with the
    // closing message.
    m_wordCursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    checkSpelling();
}

SpellCheckerDialog::~SpellCheckerDialog()
{
    // During the run m_ignoreAll alone lets these words pass; Hunspell is taught them only here,
    // so that later checks with the same object accept them.
    Hunspell* hunspell = SharedSpellChecker().getSpellChecker();
    if (!hunspell) {
        return;
    }
    for (const QString& word : std::as_const(m_ignoreAll)) {
        hunspell->add(Utf8(word));
    }
}

void SpellCheckerDialog::ignore()
{
    resume();
}

void SpellCheckerDialog::ignoreAll()
{
    // The label still holds the word as it was rejected. The set is asked for exactly this
    // spelling, so a form with other capitals is stopped at again.
    m_ignoreAll.insert(m_wordLabel->text());
    resume();
}

void SpellCheckerDialog::change()
{
    const QListWidgetItem* suggestion = m_suggestionListWidget->currentItem();
    if (!suggestion) {
        return;
    }
    // Replaces the selected word and leaves the cursor behind the new text, from where resume()
    // steps on.
    m_wordCursor.insertText(suggestion->text());
    resume();
}

void SpellCheckerDialog::changeAll()
{
    const QListWidgetItem* suggestion = m_suggestionListWidget->currentItem();
    if (!suggestion) {
        return;
    }
    // Noted before change(), which resumes the walk at once: the occurrences further on are
    // replaced in that same call.
    m_changeAll.insert(m_wordLabel->text(), suggestion->text());
    change();
}

void SpellCheckerDialog::addToDictionary()
{
    SharedSpellChecker().addDictionaryEntry(
        DictionaryEntry(Utf8(m_wordLabel->text()), std::string(), std::string(), DictionaryEntry::Access{}));
    // The entry alone does not change what Hunspell accepts. Ignoring the word everywhere gets it
    // through the rest of this run and has the destructor teach it to Hunspell.
    ignoreAll();
}

void SpellCheckerDialog::checkSpelling()
{
    // Everything is switched off first and enabled again only at a rejected word, so that only
    // Close is left when the walk ends or there is no Hunspell object.
    m_suggestionListWidget->clear();
    for (QPushButton* button : {m_ignorePushButton, m_ignoreAllPushButton, m_changePushButton, m_changeAllPushButton,
                                m_addToDictionaryPushButton}) {
        button->setEnabled(false);
    }
    Hunspell* hunspell = SharedSpellChecker().getSpellChecker();
    if (!hunspell) {
        finish(tr("SpellCheckNotAvailable"));
        return;
    }
    // The first word is selected already: a document of one word ends
    // there, and is still checked.
    while (!m_atEnd && !(m_wordCursor.atEnd() && !m_wordCursor.hasSelection())) {
        // After moveOn() the cursor stands at a word's start with nothing selected; keeping the
        // anchor there selects the word. In "teh cat" the first selection is 0 to 3, the next 4 to
        // 7.
        m_wordCursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        m_textEdit.setTextCursor(m_wordCursor);
        m_textEdit.ensureCursorVisible();
        const QString word = m_wordCursor.selectedText();
        // Single characters (and the empty selection between two breaks)
        // are not words to check.
        if (word.size() <= 1 || hunspell->spell(Utf8(word)) || m_ignoreAll.contains(word)) {
            m_wordLabel->clear();
            m_atEnd = !moveOn();
            continue;
        }
        if (const auto replacement = m_changeAll.constFind(word); replacement != m_changeAll.constEnd()) {
            // The walk goes on from the end of the inserted text, so the replacement is not
            // checked itself.
            m_wordCursor.insertText(replacement.value());
            m_atEnd = !moveOn();
            continue;
        }
        m_wordLabel->setText(word);
        for (const std::string& suggestion : hunspell->suggest(Utf8(word))) {
            m_suggestionListWidget->addItem(QString::fromStdString(suggestion));
        }
        m_ignorePushButton->setEnabled(true);
        m_ignoreAllPushButton->setEnabled(true);
        m_addToDictionaryPushButton->setEnabled(true);
        if (m_suggestionListWidget->count() > 0) {
            // With a current row from the start, change() has a suggestion to take even if the
            // user picks none.
            m_suggestionListWidget->setCurrentRow(0);
            m_changePushButton->setEnabled(true);
            m_changeAllPushButton->setEnabled(true);
        }
        return;
    }
    finish(tr("SpellCheckComplete"));
}

bool SpellCheckerDialog::moveOn()
{
    // The position is the end of the selected word, and the move drops the selection. In "teh cat"
    // it goes from 3 to 4; from 7, the end, it cannot advance, and the walk is over.
    const int position = m_wordCursor.position();
    m_wordCursor.movePosition(QTextCursor::NextWord);
    return m_wordCursor.position() > position;
}

void SpellCheckerDialog::resume()
{
    m_atEnd = !moveOn();
    checkSpelling();
}

void SpellCheckerDialog::finish(const QString& text)
{
    m_wordLabel->setText(text);
}
