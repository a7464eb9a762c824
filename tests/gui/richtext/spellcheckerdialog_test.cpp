/*
 * Checks the spell check dialog by walking it through short documents and reading what it shows at
 * each stop. The fixture writes a tiny Hunspell dictionary into a temporary folder and points the
 * process-wide SpellChecker at it. Each test then builds a SpellCheckerDialog over a text edit,
 * and SpellDriver clicks its buttons and reads the label, the suggestions and the enabled buttons.
 * The service is shared by the tests of a process, so a Hunspell object given to it by one test is
 * still there for the next. The last test needs a service without one and skips itself otherwise.
 */
#include "library/gui/richtext/abstracttexteditorview.h"
#include "library/gui/richtext/spellchecker.h"
#include "library/gui/richtext/spellcheckerdialog.h"
#include "library/gui/richtext/texteditor.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/translationfixture.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>
#include <hunspell/hunspell.hxx>

#include <string>
#include <vector>

namespace {

// Shown in the word label in place of a word once the walk has ended, so a step that expects it
// has no selected word to check.
const char Complete[] = "The spell check is complete.";

// ACE_Singleton keeps one instance for each pair of type and lock, so another lock type here would
// name a different service from this one. The null mutex does no locking.
SpellChecker& Service()
{
    return *ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance();
}

// Drives a dialog by its button texts and reads what it shows.
class SpellDriver
{
public:
    // Only a reference is kept, so the dialog must outlive the driver.
    explicit SpellDriver(SpellCheckerDialog& dialog)
        : m_dialog(dialog)
    {}

    QString shown() const
    {
        // The word label is the dialog's only label.
        const QList<QLabel*> labels = m_dialog.findChildren<QLabel*>();
        // With any other number of labels the result is a marker such as "<labels: 2>", so the
        // comparison in the test fails and shows the count.
        return labels.size() == 1 ? labels.front()->text() : QStringLiteral("<labels: %1>").arg(labels.size());
    }
    QStringList suggestions() const
    {
        QStringList result;
        const auto* list = m_dialog.findChild<QListWidget*>();
        for (int row = 0; row < list->count(); ++row) {
            result.append(list->item(row)->text());
        }
        return result;
    }
    // The texts of the enabled buttons, in layout order.
    std::vector<std::string> enabled() const
    {
        std::vector<std::string> result;
        // The result follows the order of this list, and the Buttons constants below must keep the
        // same order to compare equal.
        for (const char* text : {"Ignore", "Ignore All", "Change", "Change All", "Add to Dictionary", "Close"}) {
            QPushButton* button = testsupport::ChildWithText<QPushButton>(m_dialog, QString::fromLatin1(text));
            if (!button) {
                // ADD_FAILURE records the missing button and lets the loop go on. An ASSERT macro
                // would not compile here, because the method returns a value.
                ADD_FAILURE() << "no button " << text;
            } else if (button->isEnabled()) {
                result.emplace_back(text);
            }
        }
        return result;
    }
    void click(const char* text) const
    {
        QPushButton* button = testsupport::ChildWithText<QPushButton>(m_dialog, QString::fromLatin1(text));
        ASSERT_NE(button, nullptr) << text;
        // QPushButton::click() does nothing on a disabled button, so without this check the step
        // would go by unnoticed. A failed ASSERT leaves only click(), not the test that called it.
        ASSERT_TRUE(button->isEnabled()) << text;
        button->click();
    }

private:
    SpellCheckerDialog& m_dialog;
};

using Buttons = std::vector<std::string>;
const Buttons AllButtons{"Ignore", "Ignore All", "Change", "Change All", "Add to Dictionary", "Close"};
// Change and Change All need a suggestion to put in, so they are disabled where the list is empty.
const Buttons NoSuggestionButtons{"Ignore", "Ignore All", "Add to Dictionary", "Close"};
const Buttons CloseOnly{"Close"};

// The service over a tiny dictionary that knows a few words and makes
// suggestions only by changing letters.
class SpellCheckerDialogTest : public testsupport::TranslationFixture
{
protected:
    void SetUp() override
    {
        testsupport::TranslationFixture::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        // Suggestions come from trying the TRY letters in a word: "cot" becomes "cat" and "helo"
        // becomes "hello". The letter q is left out, and MAXNGRAMSUGS 0 turns off suggestions by
        // similarity, so "qqqqqq" gets none.
        write("tiny.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\nMAXNGRAMSUGS 0\n");
        // The first line of a .dic file is the number of words that follow, seven here.
        write("tiny.dic", "7\nthe\ncat\nsat\nmat\nhello\nworld\non\n");
        Service().setDictionaryFile(m_folder.filePath(QStringLiteral("tiny.dic")).toStdString());
        Service().setAffixFile(m_folder.filePath(QStringLiteral("tiny.aff")).toStdString());
        // The reset gives the service its Hunspell object, so both paths must be set before it.
        Service().reset();
        ASSERT_NE(Service().getSpellChecker(), nullptr);
    }

    void write(const char* name, const char* content)
    {
        // The file is closed when this object goes, so the content is on disk by the time write()
        // returns.
        QFile file(m_folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void setText(const char* text) { m_textEdit.setPlainText(QString::fromUtf8(text)); }
    QString text() const { return m_textEdit.toPlainText(); }

    // Googletest builds a new fixture for each test, and the folder is deleted with it, so SetUp
    // writes the files anew each time.
    QTemporaryDir m_folder;
    QTextEdit m_textEdit;
};

TEST_F(SpellCheckerDialogTest, TheWalkStopsAtRejectedWordsAndAlwaysEnds)
{
    struct Step
    {
        const char* click;  // null for the dialog's first stop
        const char* shown;
        std::vector<const char*> suggestions;
        Buttons enabled;
    };
    struct Case
    {
        const char* name;
        const char* text;
        // The steps act on one dialog in turn: each click answers the stop that the step before it
        // checked.
        std::vector<Step> steps;
        const char* textAfter;
    };
    // In the Change All case the first "wrld" becomes "world" and the third word is changed
    // without a stop. "Wrld" differs in capitals, so the walk stops there with its own suggestion
    // "World". After Change the last "wrld" is changed without a stop too, and the walk is
    // complete.
    const Case cases[] = {
        {"empty document", "", {{nullptr, Complete, {}, CloseOnly}}, ""},
        {"only known words", "the cat sat on the mat", {{nullptr, Complete, {}, CloseOnly}}, "the cat sat on the mat"},
        {"one-letter words are not checked, two-letter ones are",
         "x q cat zq",
         {{nullptr, "zq", {}, NoSuggestionButtons}, {"Ignore", Complete, {}, CloseOnly}},
         "x q cat zq"},
        {"a word without suggestions",
         "qqqqqq",
         {{nullptr, "qqqqqq", {}, NoSuggestionButtons}, {"Ignore", Complete, {}, CloseOnly}},
         "qqqqqq"},
        {"Change takes the current suggestion",
         "the cot sat",
         {{nullptr, "cot", {"cat"}, AllButtons}, {"Change", Complete, {}, CloseOnly}},
         "the cat sat"},
        {"Ignore passes one occurrence",
         "helo cat helo",
         {{nullptr, "helo", {"hello"}, AllButtons},
          {"Ignore", "helo", {"hello"}, AllButtons},
          {"Ignore", Complete, {}, CloseOnly}},
         "helo cat helo"},
        {"Ignore All passes later occurrences, not other capitalisations",
         "helo cat helo Helo",
         {{nullptr, "helo", {"hello"}, AllButtons},
          {"Ignore All", "Helo", {"Hello"}, AllButtons},
          {"Ignore", Complete, {}, CloseOnly}},
         "helo cat helo Helo"},
        {"Change All changes later occurrences without stopping",
         "wrld cat wrld Wrld wrld",
         {{nullptr, "wrld", {"world"}, AllButtons},
          {"Change All", "Wrld", {"World"}, AllButtons},
          {"Change", Complete, {}, CloseOnly}},
         "world cat world World world"},
        {"a document of one word",
         "wrld",
         {{nullptr, "wrld", {"world"}, AllButtons}, {"Change", Complete, {}, CloseOnly}},
         "world"},
        {"punctuation at the end and empty paragraphs",
         "cat.\n\n\nzork, mat!\n\n",
         {{nullptr, "zork", {}, NoSuggestionButtons}, {"Ignore", Complete, {}, CloseOnly}},
         "cat.\n\n\nzork, mat!\n\n"},
        {"single punctuation marks", ";\n\n, cat: mat.", {{nullptr, Complete, {}, CloseOnly}}, ";\n\n, cat: mat."},
    };
    // Words ignored everywhere are taught to Hunspell when a dialog goes, so
    // no later case reuses them.
    for (const Case& c : cases) {
        setText(c.text);
        // Building the dialog already takes it to its first stop, which the step with a null click
        // checks. It is neither shown nor executed.
        SpellCheckerDialog dialog(m_textEdit, nullptr);
        const SpellDriver driver(dialog);
        for (const Step& step : c.steps) {
            if (step.click) {
                driver.click(step.click);
            }
            const std::string where = std::string(c.name) + " after " + (step.click ? step.click : "opening");
            EXPECT_EQ(driver.shown(), QString::fromUtf8(step.shown)) << where;
            QStringList expected;
            for (const char* suggestion : step.suggestions) {
                expected.append(QString::fromUtf8(suggestion));
            }
            EXPECT_EQ(driver.suggestions(), expected) << where;
            EXPECT_EQ(driver.enabled(), step.enabled) << where;
            // The std::string on the right makes this compare the characters; two plain char
            // pointers would compare addresses.
            if (step.shown != std::string(Complete)) {
                // The word under examination is selected in the widget.
                EXPECT_EQ(m_textEdit.textCursor().selectedText(), QString::fromUtf8(step.shown)) << where;
            }
        }
        EXPECT_EQ(text(), QString::fromUtf8(c.textAfter)) << c.name;
    }
}

TEST_F(SpellCheckerDialogTest, IgnoredAndAddedWordsAreAcceptedOnceTheDialogIsGone)
{
    // Fetched before the dialog exists, so the checks at the end show that this very object has
    // learned the words.
    Hunspell* hunspell = Service().getSpellChecker();
    setText("zork blorf");
    {
        // The inner scope ends the dialog before the last checks, since Hunspell learns the words
        // only when it goes.
        SpellCheckerDialog dialog(m_textEdit, nullptr);
        const SpellDriver driver(dialog);
        ASSERT_EQ(driver.shown(), QStringLiteral("zork"));
        driver.click("Add to Dictionary");
        ASSERT_EQ(driver.shown(), QStringLiteral("blorf"));
        driver.click("Ignore All");
        EXPECT_EQ(driver.shown(), QString::fromLatin1(Complete));
        // The service keeps the entry at once; Hunspell learns the words later.
        ASSERT_EQ(Service().getDictionaryEntries().size(), 1);
        // Safe to dereference only after the size check above. That size is 1 although two words
        // were accepted: Ignore All makes no dictionary entry.
        const DictionaryEntry& entry = *Service().getDictionaryEntries().cbegin();
        EXPECT_EQ(entry.getWord(), "zork");
        EXPECT_EQ(entry.getDescription(), "");
        EXPECT_EQ(entry.getDefinition(), "");
        EXPECT_EQ(entry.getAccess(), DictionaryEntry::Access{});
        EXPECT_FALSE(hunspell->spell(std::string("zork")));
        EXPECT_FALSE(hunspell->spell(std::string("blorf")));
    }
    EXPECT_TRUE(hunspell->spell(std::string("zork")));
    EXPECT_TRUE(hunspell->spell(std::string("blorf")));

    // The next run passes them.
    SpellCheckerDialog next(m_textEdit, nullptr);
    EXPECT_EQ(SpellDriver(next).shown(), QString::fromLatin1(Complete));
}

TEST_F(SpellCheckerDialogTest, TheEditorPutsItsCursorBackAfterTheCheck)
{
    AbstractTextEditorView view(nullptr);
    auto* editor = new TextEditor(&view);
    editor->setPlainText(QStringLiteral("helo cat helo mat"));
    QTextCursor cursor = editor->textCursor();
    // Selects "mat", characters 14 to 16. Changing "helo" to "hello" moves it one place on, so
    // restoring the bare numbers 14 and 17 would select " ma" instead.
    cursor.setPosition(14);
    cursor.setPosition(17, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);

    QString title;
    // Registered before checkSpelling(), because the callback has to act while that call is still
    // running.
    testsupport::WhenModal<SpellCheckerDialog>([&title](SpellCheckerDialog* dialog) {
        title = dialog->windowTitle();
        // Closed in the middle: the corrections made so far stay.
        SpellDriver(*dialog).click("Change");
        dialog->close();
    });
    editor->checkSpelling();
    EXPECT_EQ(title, QStringLiteral("Spell Checker"));
    // One click on Change corrects one occurrence, so the second "helo" stays.
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("hello cat helo mat"));
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("mat"));
}

// No reset: the service holds no Hunspell object.
class SpellCheckerDialogWithoutHunspellTest : public testsupport::TranslationFixture
{};

TEST_F(SpellCheckerDialogWithoutHunspellTest, SaysSpellCheckingIsNotAvailableAndChangesNothing)
{
    // The service lives as long as the process, and SpellCheckerDialogTest gives it a Hunspell
    // object in SetUp. The checks below therefore run only where no such test came first, for
    // example when this test is run alone.
    if (Service().getSpellChecker()) {
        GTEST_SKIP() << "an earlier test of this process gave the service a Hunspell object";
    }
    QTextEdit textEdit;
    textEdit.setPlainText(QStringLiteral("helo wrold"));
    SpellCheckerDialog dialog(textEdit, nullptr);
    const SpellDriver driver(dialog);
    EXPECT_EQ(driver.shown(), QStringLiteral("Spell checking is not available."));
    // The same buttons as after a finished walk, so only the label tells the two states apart.
    EXPECT_EQ(driver.enabled(), CloseOnly);
    EXPECT_EQ(textEdit.toPlainText(), QStringLiteral("helo wrold"));
}

}  // namespace
