/*
 * Exercises the find and replace dialogs over a real text editor, working them as a user would,
 * through the texts on their buttons, options and labels. Each check sets a text and caret, opens
 * a dialog on the shared editor, presses buttons, then compares the text, the selection and the
 * highlighted spans. Closing a dialog restores the caret and drops the highlights, so most results
 * are read while the dialog is still open. One test repeats the searches on pages shown plain and
 * rich, where shown positions must be turned back into the stored text before they are compared.
 */
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/richtext/finddialog.h"
#include "library/gui/richtext/leavingtext.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/plainpage.h"
#include "library/gui/richtext/plainshowing.h"
#include "library/gui/richtext/replacedialog.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pageofsteps.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/translationfixture.h"
#include "tests/support/turnuntil.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Presses the buttons of a search dialog by their texts.
class SearchDriver
{
public:
    explicit SearchDriver(SearchDialog& dialog)
        : m_dialog(dialog)
    {}

    // Line edits carry no text of their own to be found by, so the field is reached through the
    // label whose buddy it is. The result is null when the dialog has no such label, or when the
    // buddy is not a line edit.
    QLineEdit* field(const char* label) const
    {
        QLabel* found = testsupport::ChildWithText<QLabel>(m_dialog, QString::fromLatin1(label));
        return found ? qobject_cast<QLineEdit*>(found->buddy()) : nullptr;
    }
    // Needs the field to exist, as does replaceWith(), which therefore suits a ReplaceDialog. The
    // text is set in one go and takes the place of what was there.
    void type(const char* text) const { field("Find what:")->setText(QString::fromUtf8(text)); }
    void replaceWith(const char* text) const { field("Replace with:")->setText(QString::fromUtf8(text)); }
    QPushButton* button(const char* text) const
    {
        return testsupport::ChildWithText<QPushButton>(m_dialog, QString::fromLatin1(text));
    }
    // A missing button is a fatal failure, but it ends just this function: the calling test goes
    // on with its next step. Qt ignores click() on a disabled button, so a press then changes
    // nothing.
    void click(const char* text) const
    {
        QPushButton* found = button(text);
        ASSERT_NE(found, nullptr) << text;
        found->click();
    }
    QRadioButton* radio(const char* text) const
    {
        return testsupport::ChildWithText<QRadioButton>(m_dialog, QString::fromLatin1(text));
    }
    // Radio buttons are looked for before check boxes, so a text borne by both means the radio
    // button. Options are switched on here and not off; a case that needs the defaults starts with
    // a new dialog.
    void check(const char* text) const
    {
        if (QRadioButton* found = radio(text)) {
            found->setChecked(true);
        } else if (auto* box = testsupport::ChildWithText<QCheckBox>(m_dialog, QString::fromLatin1(text))) {
            box->setChecked(true);
        } else {
            ADD_FAILURE() << "no option " << text;
        }
    }

private:
    // Held by reference: the dialog must outlive the driver.
    SearchDialog& m_dialog;
};

class SearchDialogTest : public testsupport::TranslationFixture
{
protected:
    // Anchor and position are given apart so that a selection can run either way. With 3 and 0 the
    // selected text is 0 to 3 and the caret stands at 0; with 0 and 3 the same text is selected
    // and the caret stands at 3.
    void setText(const char* text, int anchor, int position)
    {
        // Setting the plain text also clears the undo history, so a later undo() meets just the
        // edits made after this call.
        m_textEdit.setPlainText(QString::fromUtf8(text));
        QTextCursor cursor(m_textEdit.document());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        m_textEdit.setTextCursor(cursor);
    }
    // The ends come back in ascending order, so the direction of the selection is lost. Equal
    // ends, such as {1, 1}, mean a caret without a selection.
    std::pair<int, int> selection() const
    {
        return {m_textEdit.textCursor().selectionStart(), m_textEdit.textCursor().selectionEnd()};
    }
    // Gives the spans in the order the editor holds them, and on the way checks that each has the
    // expected background.
    std::vector<std::pair<int, int>> highlights() const
    {
        std::vector<std::pair<int, int>> result;
        for (const QTextEdit::ExtraSelection& highlight : m_textEdit.extraSelections()) {
            EXPECT_EQ(highlight.format.background(), QBrush(Qt::lightGray, Qt::SolidPattern));
            result.emplace_back(highlight.cursor.selectionStart(), highlight.cursor.selectionEnd());
        }
        return result;
    }

    // GoogleTest builds a new fixture for each test, but the cases in one test's table share this
    // editor, so each must set its own text or caret.
    QTextEdit m_textEdit;
};

using Spans = std::vector<std::pair<int, int>>;

TEST_F(SearchDialogTest, FindAndReplaceFollowTheirRules)
{
    // Positions count characters from 0. The steps get the driver alone, so they can act on the
    // dialog but not on the editor directly.
    struct Case
    {
        const char* name;
        const char* text;
        int anchor;
        int position;
        std::function<void(const SearchDriver&)> steps;
        const char* textAfter;
        std::pair<int, int> selectionAfter;
        Spans highlightsAfter;
    };
    const Case cases[] = {
        {"the first search starts at the caret, not at the selection",
         "cat cat cat",
         0,
         3,
         [](const SearchDriver& d) {
             // The caret is at 3, so the next match is 4 to 7. A search from the start of the
             // selection would have given 0 to 3.
             d.type("cat");
             d.click("Find");
         },
         "cat cat cat",
         {4, 7},
         {}},
        {"a selection made leftwards starts at its start",
         "cat cat cat",
         3,
         0,
         [](const SearchDriver& d) {
             // The same text is selected as in the case before, but the caret is at 0, so the
             // match at 0 to 3 is still ahead of it.
             d.type("cat");
             d.click("Find");
         },
         "cat cat cat",
         {0, 3},
         {}},
        {"no wrap at the last match",
         "cat dog cat",
         0,
         0,
         [](const SearchDriver& d) {
             d.type("cat");
             // Two presses reach 0 to 3 and 8 to 11. The two further presses find nothing and must
             // leave the last match selected.
             for (int press = 0; press < 4; ++press) {
                 d.click("Find");
             }
         },
         "cat dog cat",
         {8, 11},
         {}},
        {"backward from the caret",
         "ab ab ab",
         5,
         5,
         [](const SearchDriver& d) {
             // Before the caret at 5 lie the matches 3 to 5 and 0 to 2. The third press has none
             // left and must not go round to 6 to 8.
             d.type("ab");
             d.check("Search backward");
             d.click("Find");
             d.click("Find");
             d.click("Find");
         },
         "ab ab ab",
         {0, 2},
         {}},
        {"case sensitive",
         "Cat cat",
         0,
         0,
         [](const SearchDriver& d) {
             // Without the option the match would be "Cat" at 0 to 3.
             d.type("cat");
             d.check("Case sensitive");
             d.click("Find");
         },
         "Cat cat",
         {4, 7},
         {}},
        {"Find All highlights parts of words too",
         "ab cab ab",
         0,
         0,
         [](const SearchDriver& d) {
             // The span 4 to 6 is the end of "cab". The last match, 7 to 9, is also left selected.
             d.type("ab");
             d.click("Find All");
         },
         "ab cab ab",
         {7, 9},
         {{0, 2}, {4, 6}, {7, 9}}},
        {"Find All with whole words",
         "ab cab ab",
         0,
         0,
         [](const SearchDriver& d) {
             d.type("ab");
             d.check("Match only complete words");
             d.click("Find All");
         },
         "ab cab ab",
         {7, 9},
         {{0, 2}, {7, 9}}},
        {"backward Find All clears the highlights",
         "ab cab ab",
         0,
         0,
         [](const SearchDriver& d) {
             // The first press leaves three highlights and 7 to 9 selected. The second must take
             // both away, so old highlights do not pass for its result.
             d.type("ab");
             d.click("Find All");
             d.check("Search backward");
             d.click("Find All");
         },
         "ab cab ab",
         {0, 0},
         {}},
        {"Find All leaves the search cursor where it was",
         "ab cab ab",
         0,
         0,
         [](const SearchDriver& d) {
             // Find All leaves 7 to 9 selected, yet the Find after it selects 0 to 2: it goes on
             // from the earlier search position, not from the visible selection.
             d.type("ab");
             d.click("Find All");
             d.click("Find");
         },
         "ab cab ab",
         {0, 2},
         {{0, 2}, {4, 6}, {7, 9}}},
        {"Replace replaces any selection",
         "one two",
         0,
         3,
         [](const SearchDriver& d) {
             // The selected "one" is not the searched "two" and is replaced all the same. The
             // caret ends behind the new text, at 1.
             d.type("two");
             d.replaceWith("1");
             d.click("Replace...");
         },
         "1 two",
         {1, 1},
         {}},
        {"Replace without a selection does nothing",
         "one two",
         2,
         2,
         [](const SearchDriver& d) {
             d.type("one");
             d.replaceWith("1");
             d.click("Replace...");
         },
         "one two",
         {2, 2},
         {}},
        {"Replace with an empty search field does nothing",
         "one two",
         0,
         3,
         [](const SearchDriver& d) {
             // The search field is left untouched. These three buttons are enabled even so, so
             // each click reaches the dialog, which has to ignore it.
             d.replaceWith("1");
             d.click("Replace...");
             d.click("Replace All");
             d.click("Find All");
         },
         "one two",
         {0, 3},
         {}},
        {"Find then Replace",
         "cat dog cat",
         0,
         0,
         [](const SearchDriver& d) {
             // The first pair of presses turns 0 to 3 into "cow", the second does so with 8 to 11,
             // and the caret ends at 11 behind the last replacement.
             d.type("cat");
             d.replaceWith("cow");
             d.click("Find");
             d.click("Replace...");
             d.click("Find");
             d.click("Replace...");
         },
         "cow dog cow",
         {11, 11},
         {}},
        {"Replace All does not search a replacement again",
         "aaa",
         0,
         0,
         [](const SearchDriver& d) {
             // Each of the three letters becomes two, which makes six. Searching on inside the
             // inserted text would find a new match each time and not come to an end.
             d.type("a");
             d.replaceWith("aa");
             d.click("Replace All");
         },
         "aaaaaa",
         {6, 6},
         {}},
        {"Replace All by nothing",
         "a-b-c",
         0,
         0,
         [](const SearchDriver& d) {
             // The replacement field stays empty, so matches are deleted. Once the first dash is
             // gone the second stands at 2, where the caret remains.
             d.type("-");
             d.click("Replace All");
         },
         "abc",
         {2, 2},
         {}},
        {"Replace All with whole words, case sensitive",
         "cat Cat cats cat",
         0,
         0,
         [](const SearchDriver& d) {
             // "Cat" at 4 is ruled out by its case and "cats" at 8 by the whole word rule, which
             // leaves 0 to 3 and 13 to 16.
             d.type("cat");
             d.replaceWith("dog");
             d.check("Case sensitive");
             d.check("Match only complete words");
             d.click("Replace All");
         },
         "dog Cat cats dog",
         {16, 16},
         {}},
        {"backward Replace All replaces nothing",
         "cat cat",
         0,
         0,
         [](const SearchDriver& d) {
             d.type("cat");
             d.replaceWith("dog");
             d.check("Search backward");
             d.click("Replace All");
         },
         "cat cat",
         {0, 0},
         {}},
    };
    for (const Case& c : cases) {
        setText(c.text, c.anchor, c.position);
        // Made anew for each case, after the caret is set, so that neither options nor highlights
        // carry over from the case before.
        ReplaceDialog dialog(m_textEdit, nullptr);
        c.steps(SearchDriver(dialog));
        EXPECT_EQ(m_textEdit.toPlainText(), QString::fromUtf8(c.textAfter)) << c.name;
        // Read before the dialog goes out of scope, since its end puts the caret back and removes
        // the highlights.
        EXPECT_EQ(selection(), c.selectionAfter) << c.name;
        EXPECT_EQ(highlights(), c.highlightsAfter) << c.name;
    }
}

TEST_F(SearchDialogTest, ClosingRestoresTheCaretAndSelectionAndRemovesHighlights)
{
    // Selected leftwards on purpose, from 9 back to 4, to show that the direction is restored as
    // well as the span.
    setText("one ab two ab", 9, 4);
    {
        // The inner scope closes the dialog: its destruction at the closing brace is what triggers
        // the restoring checked below.
        FindDialog dialog(m_textEdit, nullptr);
        SearchDriver driver(dialog);
        driver.type("ab");
        driver.click("Find All");
        EXPECT_EQ(highlights().size(), 2u);
        EXPECT_EQ(selection(), std::make_pair(11, 13));
    }
    EXPECT_TRUE(m_textEdit.extraSelections().isEmpty());
    // Anchor and position are compared apart because selection() would hide a reversed direction.
    EXPECT_EQ(m_textEdit.textCursor().anchor(), 9);
    EXPECT_EQ(m_textEdit.textCursor().position(), 4);

    // The saved cursor follows the replacements made before it.
    setText("x x mark", 4, 8);
    {
        ReplaceDialog dialog(m_textEdit, nullptr);
        SearchDriver driver(dialog);
        driver.type("x");
        driver.replaceWith("xyz");
        driver.click("Replace All");
    }
    EXPECT_EQ(m_textEdit.toPlainText(), QStringLiteral("xyz xyz mark"));
    // Each "x" grows by two characters, so "mark" moves from 4 to 8. Comparing the selected words
    // shows that the restored cursor moved with them.
    EXPECT_EQ(m_textEdit.textCursor().selectedText(), QStringLiteral("mark"));
}

TEST_F(SearchDialogTest, EachReplacementIsItsOwnUndoStep)
{
    setText("cat cat cat", 0, 0);
    {
        ReplaceDialog dialog(m_textEdit, nullptr);
        SearchDriver driver(dialog);
        driver.type("cat");
        driver.replaceWith("dog");
        driver.click("Replace All");
    }
    EXPECT_EQ(m_textEdit.toPlainText(), QStringLiteral("dog dog dog"));
    // With its layout disabled a document does not lay out its changes, so it must be enabled once
    // the dialog is gone.
    EXPECT_TRUE(m_textEdit.document()->isLayoutEnabled());
    // Undo runs from the last replacement backwards, so the third word returns first. Had the
    // replacements been grouped in one edit block, a single undo would bring back all three.
    m_textEdit.undo();
    EXPECT_EQ(m_textEdit.toPlainText(), QStringLiteral("dog dog cat"));
    m_textEdit.undo();
    EXPECT_EQ(m_textEdit.toPlainText(), QStringLiteral("dog cat cat"));
}

TEST_F(SearchDialogTest, FindAndTheDirectionsFollowTheSearchField)
{
    ReplaceDialog dialog(m_textEdit, nullptr);
    SearchDriver driver(dialog);
    QPushButton* find = driver.button("Find");
    ASSERT_NE(find, nullptr);
    EXPECT_FALSE(find->isEnabled());
    // At first only Find waits for a text.
    EXPECT_TRUE(driver.radio("Search forward")->isEnabled());
    EXPECT_TRUE(driver.radio("Search forward")->isChecked());
    EXPECT_TRUE(driver.radio("Case insensitive")->isChecked());
    for (const char* always : {"Find All", "Replace...", "Replace All", "Close"}) {
        EXPECT_TRUE(driver.button(always)->isEnabled()) << always;
    }

    // Key events go the way of a user's typing, while clear() below changes the text from code.
    // QLineEdit sends textEdited for the first alone and textChanged for both, so the buttons have
    // to follow either.
    QTest::keyClicks(driver.field("Find what:"), QStringLiteral("x"));
    EXPECT_TRUE(find->isEnabled());
    driver.field("Find what:")->clear();
    EXPECT_FALSE(find->isEnabled());
    // The directions were enabled over the same empty field at the start; it is emptying the field
    // that disables them.
    EXPECT_FALSE(driver.radio("Search forward")->isEnabled());
    EXPECT_FALSE(driver.radio("Search backward")->isEnabled());
    EXPECT_TRUE(driver.button("Find All")->isEnabled());
    QTest::keyClicks(driver.field("Find what:"), QStringLiteral("y"));
    EXPECT_TRUE(driver.radio("Search backward")->isEnabled());

    EXPECT_EQ(dialog.getFindFlags(), QTextDocument::FindFlags());
    driver.check("Search backward");
    driver.check("Case sensitive");
    driver.check("Match only complete words");
    // The options are separate bits of QTextDocument's find flags: backward is 1, case sensitive 2
    // and whole words 4, together 7.
    EXPECT_EQ(dialog.getFindFlags().toInt(), 7);
}

// A page shown to be read shows some of its letters otherwise: as its plain text (PlainPage) or rich (the Reading
// form's display marks), a letter of a script that no installed font shapes as a box (ShapedScripts), a long run
// with a break opportunity added. Every search road (Find, forward and backward, and Find All) matches the text as
// stored, and selects the shown positions that stand for the match, whatever fonts the machine holds.
TEST_F(SearchDialogTest, FindInAShownPageMatchesTheTextAsStored)
{
    const QString thaana = QStringLiteral("\u0780\u0781\u0782");
    const QString run = QString(300, QLatin1Char('r'));
    const QString text = QStringLiteral("Latin words ") + thaana + QStringLiteral(" and ") + run
                         + QStringLiteral(" end\nSecond line: ") + thaana + QStringLiteral(" again");
    // Expected places are counted in the stored text: the word stands at 12 and at 338, with the
    // long run from 20 to 320 between them.
    const qsizetype firstThaana = text.indexOf(thaana);
    const qsizetype lastThaana = text.lastIndexOf(thaana);
    struct Case
    {
        const char* name;
        QString needle;
        // The direction must come first in this list, because the loop below looks at the first
        // option alone to choose where the caret starts.
        std::vector<const char*> options;
        int presses;
        // Where in the text the selected match begins, or -1 for none.
        qsizetype match;
    };
    const Case cases[] = {
        {"a word of a script that may be boxed", thaana, {}, 1, firstThaana},
        {"the next match of it", thaana, {}, 2, lastThaana},
        {"backward from the end", thaana, {"Search backward"}, 1, lastThaana},
        {"the match before, backward", thaana, {"Search backward"}, 2, firstThaana},
        {"a run that shows with a break added", run, {}, 1, text.indexOf(run)},
        {"a letter boxed amid its word", thaana.mid(1, 1), {}, 1, firstThaana + 1},
        {"across the end of a line", QStringLiteral("end\nsecond"), {}, 1, -1},
        {"case insensitive", QStringLiteral("SECOND LINE"), {}, 1, text.indexOf(QStringLiteral("Second line"))},
        {"case sensitive", QStringLiteral("SECOND LINE"), {"Case sensitive"}, 1, -1},
        {"part of a word, whole words only", thaana.left(2), {"Match only complete words"}, 1, -1},
        {"a whole word, whole words only", thaana, {"Match only complete words"}, 1, firstThaana},
    };
    // Escaping comes before the line ends are turned into paragraphs; the other way round, the
    // inserted tags would be escaped too.
    const QString body = QStringLiteral("<p>")
                         + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("</p><p>"))
                         + QStringLiteral("</p>");
    for (const bool rich : {false, true}) {
        SCOPED_TRACE(rich ? "rich page" : "plain page");
        PageSteps steps(m_textEdit);
        // Set before the page is shown, since the mode decides whether it appears rich or plain.
        // The check of showsPlain() below confirms that it took effect.
        steps.setSeams(testsupport::SeamsOfMode(rich ? PageProof::Mode::Trusting : PageProof::Mode::Refusing));
        if (rich) {
            steps.show([body] { return richtextintake::BoundedBody(body).stepParts(); });
        } else {
            HtmlParts page = testsupport::PageOfSteps(1, QStringLiteral("step"));
            page.setPlainText(text);
            steps.show(page);
        }
        // The page is shown in steps, so the event loop has to run until none is pending; a search
        // before that could meet an unfinished page.
        ASSERT_TRUE(testsupport::TurnUntil([&steps] { return !steps.pending(); }));
        ASSERT_EQ(steps.showsPlain(), !rich);
        // The text as stored between two shown positions.
        const auto stored = [this](int from, int to) {
            if (const PlainPage* plain = PlainShowing::Of(m_textEdit.document())) {
                return plain->original(from, to);
            }
            QTextCursor between(m_textEdit.document());
            between.setPosition(from);
            between.setPosition(to, QTextCursor::KeepAnchor);
            return LeavingText(between).plainText();
        };
        // The character count includes the final paragraph separator, hence the minus one. If the
        // whole page did not map back to the text, the comparisons below would mean nothing.
        ASSERT_EQ(stored(0, m_textEdit.document()->characterCount() - 1), text);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const bool backward = !c.options.empty() && std::string(c.options.front()) == "Search backward";
            QTextCursor caret(m_textEdit.document());
            // A backward search needs the page before it, a forward one the page after it.
            caret.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
            m_textEdit.setTextCursor(caret);
            FindDialog dialog(m_textEdit, nullptr);
            SearchDriver driver(dialog);
            driver.field("Find what:")->setText(c.needle);
            for (const char* option : c.options) {
                driver.check(option);
            }
            for (int press = 0; press < c.presses; ++press) {
                driver.click("Find");
            }
            const QTextCursor selected = m_textEdit.textCursor();
            if (c.match < 0) {
                EXPECT_FALSE(selected.hasSelection());
                continue;
            }
            // Compared with the stored letters and not with the needle, whose case may differ:
            // "SECOND LINE" finds "Second line".
            EXPECT_EQ(stored(selected.selectionStart(), selected.selectionEnd()), text.mid(c.match, c.needle.size()));
            // Shown positions can be shifted by added break characters, so the start is measured
            // as the length of the stored text before it. For the middle letter of the first word
            // that is 13.
            EXPECT_EQ(stored(0, selected.selectionStart()).size(), c.match);
        }
        // Find All highlights each match.
        FindDialog dialog(m_textEdit, nullptr);
        SearchDriver driver(dialog);
        driver.field("Find what:")->setText(thaana);
        driver.click("Find All");
        const Spans found = highlights();
        ASSERT_EQ(found.size(), 2u);
        for (const auto& [start, end] : found) {
            // The spans are checked by the text they stand for, as the shown letters may be boxes.
            EXPECT_EQ(stored(start, end), thaana);
        }
    }
}

TEST_F(SearchDialogTest, TheDialogsShowTheirTitlesAndCloseByTheirButton)
{
    FindDialog find(m_textEdit, nullptr);
    EXPECT_EQ(find.windowTitle(), QStringLiteral("Find Text"));
    EXPECT_EQ(find.minimumWidth(), 320);
    EXPECT_EQ(SearchDriver(find).button("Replace..."), nullptr);

    ReplaceDialog replace(m_textEdit, nullptr);
    EXPECT_EQ(replace.windowTitle(), QStringLiteral("Find and Replace Text"));
    EXPECT_NE(SearchDriver(replace).field("Replace with:"), nullptr);

    // Arranged before exec(), which blocks in its own event loop until the dialog closes; a click
    // written after it would come too late.
    testsupport::WhenModal<ReplaceDialog>([](ReplaceDialog* shown) { SearchDriver(*shown).click("Close"); });
    EXPECT_EQ(replace.exec(), QDialog::Rejected);
}

}  // namespace
