// The rule that an editor never changes a text it shows read-only: every
// slot of the editor that edits through a cursor, and the hook that every
// paste and drop ends in, against a read-only text, a text the window lets
// the user only select, and a text whose steps still come in (which no call
// ends short of its page); every road of the window base (editingroads.h);
// and the window base's editing controls, which stay off while the text is
// read-only whatever the window enables.

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/richtext/abstracttexteditor.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/pagesteps.h"
#include "tests/gui/richtext/editingroads.h"
#include "tests/gui/richtext/editorviewwindow.h"
#include "tests/gui/richtext/texteditorwindow.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/turnuntil.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::TextEditorWindow;

// A heading, a list, a table of two rows and a paragraph with a bold word:
// the shapes a plain text would lose.
const QString ReadOnlyRichBody =
    QStringLiteral("<h1>Heading</h1><ul><li>one</li><li>two</li></ul>"
                   "<table><tr><td>cell</td><td>more</td></tr><tr><td>low</td><td>right</td></tr></table>"
                   "<p style=\"-qt-block-indent:1;\">Some <b>bold</b> words.</p>");

// The editor's protected hooks, through which every paste and drop passes.
struct ReadOnlyHooks : DocumentEditor
{
    using AbstractTextEditor::canInsertFromMimeData;
    using AbstractTextEditor::insertFromMimeData;
};

// Every slot of the editor that changes the text, and the hook that every
// paste and drop ends in.
struct ReadOnlyCall
{
    const char* name;
    std::function<void(DocumentEditor&)> call;
    // A dialog asks before the change (picture, table, width, replace,
    // spelling): it is not made in the editable control.
    bool asks;
    // Replace and the spell check make a page whole first: they wait for a
    // step still held on the worker.
    bool wholeFirst = false;
};

std::vector<ReadOnlyCall> ReadOnlyCalls()
{
    std::vector<ReadOnlyCall> calls = {
        {"insertHorizontalRuler", [](DocumentEditor& e) { e.insertHorizontalRuler(); }, false},
        {"insertTextListCircle", [](DocumentEditor& e) { e.insertTextListCircle(); }, false},
        {"insertTextListDisc", [](DocumentEditor& e) { e.insertTextListDisc(); }, false},
        {"insertTextListSquare", [](DocumentEditor& e) { e.insertTextListSquare(); }, false},
        {"insertTextListDecimal", [](DocumentEditor& e) { e.insertTextListDecimal(); }, false},
        {"insertTextListUpperAlpha", [](DocumentEditor& e) { e.insertTextListUpperAlpha(); }, false},
        {"insertTextListLowerAlpha", [](DocumentEditor& e) { e.insertTextListLowerAlpha(); }, false},
        {"insertTextListUpperRoman", [](DocumentEditor& e) { e.insertTextListUpperRoman(); }, false},
        {"insertTextListLowerRoman", [](DocumentEditor& e) { e.insertTextListLowerRoman(); }, false},
        {"formatBold", [](DocumentEditor& e) { e.formatBold(true); }, false},
        {"formatItalic", [](DocumentEditor& e) { e.formatItalic(true); }, false},
        {"formatUnderline", [](DocumentEditor& e) { e.formatUnderline(true); }, false},
        {"formatFont", [](DocumentEditor& e) { e.formatFont(QStringLiteral("Serif")); }, false},
        {"formatFontSize", [](DocumentEditor& e) { e.formatFontSize(QStringLiteral("31")); }, false},
        {"formatFontColor", [](DocumentEditor& e) { e.formatFontColor(QStringLiteral("Red")); }, false},
        {"formatIncreaseIndent", [](DocumentEditor& e) { e.formatIncreaseIndent(); }, false},
        {"formatDecreaseIndent", [](DocumentEditor& e) { e.formatDecreaseIndent(); }, false},
        {"formatTextListCircle", [](DocumentEditor& e) { e.formatTextListCircle(true); }, false},
        {"formatTextListDisc", [](DocumentEditor& e) { e.formatTextListDisc(true); }, false},
        {"formatTextListSquare", [](DocumentEditor& e) { e.formatTextListSquare(true); }, false},
        {"formatTextListDecimal", [](DocumentEditor& e) { e.formatTextListDecimal(true); }, false},
        {"formatTextListUpperAlpha", [](DocumentEditor& e) { e.formatTextListUpperAlpha(true); }, false},
        {"formatTextListLowerAlpha", [](DocumentEditor& e) { e.formatTextListLowerAlpha(true); }, false},
        {"formatTextListUpperRoman", [](DocumentEditor& e) { e.formatTextListUpperRoman(true); }, false},
        {"formatTextListLowerRoman", [](DocumentEditor& e) { e.formatTextListLowerRoman(true); }, false},
        {"unformatTextList", [](DocumentEditor& e) { e.unformatTextList(); }, false},
        {"insertRows", [](DocumentEditor& e) { e.insertRows(); }, false},
        {"insertColumns", [](DocumentEditor& e) { e.insertColumns(); }, false},
        {"deleteRows", [](DocumentEditor& e) { e.deleteRows(); }, false},
        {"deleteColumns", [](DocumentEditor& e) { e.deleteColumns(); }, false},
        {"insertIcon", [](DocumentEditor& e) { e.insertIcon(QStringLiteral(":icons/32x32/bold.png")); }, false},
        {"cutToClipboard", [](DocumentEditor& e) { e.cutToClipboard(); }, false},
        {"pasteFromClipboard",
         [](DocumentEditor& e) {
             QApplication::clipboard()->setMimeData(testsupport::RichTextFromElsewhere());
             e.pasteFromClipboard();
         },
         false},
        {"insertFromMimeData",
         [](DocumentEditor& e) {
             const std::unique_ptr<QMimeData> data(testsupport::RichTextFromElsewhere());
             const auto drop = &ReadOnlyHooks::insertFromMimeData;
             (e.*drop)(data.get());
         },
         false},
        {"insertPicture", [](DocumentEditor& e) { e.insertPicture(); }, true},
        {"insertTable", [](DocumentEditor& e) { e.insertTable(); }, true},
        {"setColumnWidth", [](DocumentEditor& e) { e.setColumnWidth(); }, true},
        {"replaceText", [](DocumentEditor& e) { e.replaceText(); }, true, true},
        {"checkSpelling", [](DocumentEditor& e) { e.checkSpelling(); }, true, true},
    };
    return calls;
}

// Where the caret stands for a call: a word selected in the paragraph, the
// caret in the table's last cell, in the list's second item.
struct ReadOnlyPlace
{
    const char* name;
    const char* word;
    bool selected;
};

const ReadOnlyPlace ReadOnlyPlaces[] = {
    {"a selected word", "Some", true},
    {"in the table", "right", false},
    {"in the list", "two", false},
};

void PutReadOnlyCaret(QTextEdit& editor, const ReadOnlyPlace& place)
{
    QTextCursor found = editor.document()->find(QString::fromLatin1(place.word));
    ASSERT_FALSE(found.isNull()) << place.word;
    if (!place.selected) {
        found.setPosition(found.selectionStart() + 1);
    }
    editor.setTextCursor(found);
}

// Runs the call, and the paste it may have started, to its end.
void RunReadOnlyCall(const ReadOnlyCall& call, DocumentEditor& editor)
{
    call.call(editor);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

class ReadOnlyEditingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.editor().setHtml(ReadOnlyRichBody);
        m_window.editor().document()->setModified(false);
    }

    TextEditorWindow m_window;
    testsupport::RejectedDialogs m_dialogs;
};

// The control: each call without a dialog changes an editable text at one
// place or another; the table below is no list of calls that change nothing.
TEST_F(ReadOnlyEditingTest, EveryCallChangesAnEditableText)
{
    DocumentEditor& editor = m_window.editor();
    for (const ReadOnlyCall& call : ReadOnlyCalls()) {
        if (call.asks) {
            continue;
        }
        SCOPED_TRACE(call.name);
        bool changed = false;
        for (const ReadOnlyPlace& place : ReadOnlyPlaces) {
            editor.setHtml(ReadOnlyRichBody);
            const QString before = editor.document()->toHtml();
            PutReadOnlyCaret(editor, place);
            RunReadOnlyCall(call, editor);
            ASSERT_TRUE(testsupport::TurnUntil([&editor] { return editor.editable(); }));
            changed = changed || editor.document()->toHtml() != before;
        }
        EXPECT_TRUE(changed);
    }
}

// A read-only text, and one the window lets the user only select (as the
// document editor does without the right to edit): no call changes it, marks
// it modified or opens its dialog, wherever the caret stands.
TEST_F(ReadOnlyEditingTest, NoCallChangesATextThatMayNotBeEdited)
{
    DocumentEditor& editor = m_window.editor();
    const struct
    {
        const char* name;
        std::function<void()> hold;
    } holds[] = {
        {"read-only", [&editor] { editor.setReadOnly(true); }},
        {"selectable only", [&editor] { editor.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
    };
    for (const auto& hold : holds) {
        SCOPED_TRACE(hold.name);
        editor.setReadOnly(false);
        editor.setHtml(ReadOnlyRichBody);
        editor.document()->setModified(false);
        hold.hold();
        ASSERT_FALSE(editor.editable());
        const QString before = editor.document()->toHtml();
        for (const ReadOnlyCall& call : ReadOnlyCalls()) {
            for (const ReadOnlyPlace& place : ReadOnlyPlaces) {
                SCOPED_TRACE(std::string(call.name) + " " + place.name);
                PutReadOnlyCaret(editor, place);
                RunReadOnlyCall(call, editor);
                EXPECT_EQ(editor.document()->toHtml(), before);
                EXPECT_FALSE(editor.document()->isModified());
            }
        }
        const std::unique_ptr<QMimeData> data(testsupport::RichTextFromElsewhere());
        const auto accepts = &ReadOnlyHooks::canInsertFromMimeData;
        EXPECT_FALSE((editor.*accepts)(data.get()));
        EXPECT_EQ(m_dialogs.shown(), QStringList());
    }
}

// Every road of the window (its actions triggered whether enabled or not,
// its boxes and icon buttons, the keys, a paste, a drop) reaches a read-only
// text no more than the slots do; and whatever the window enables, what
// would change the text stays off. Once the text may be edited again,
// enabling turns it on.
TEST_F(ReadOnlyEditingTest, NoRoadOfTheWindowChangesAReadOnlyTextAndItsControlsStayOff)
{
    testsupport::EditorViewWindow window;
    window.show();
    TextEditor& editor = *window.editor();
    editor.setHtml(ReadOnlyRichBody);
    editor.document()->setModified(false);
    editor.setReadOnly(true);
    window.setActionsEnabled(true);
    EXPECT_EQ(testsupport::TextChangingControlsOn(window), QStringList());
    const QString before = editor.document()->toHtml();
    for (const ReadOnlyPlace& place : ReadOnlyPlaces) {
        SCOPED_TRACE(place.name);
        PutReadOnlyCaret(editor, place);
        testsupport::TakeEveryEditingRoad(window, editor);
        EXPECT_EQ(editor.document()->toHtml(), before);
        EXPECT_FALSE(editor.document()->isModified());
    }

    editor.setReadOnly(false);
    window.setActionsEnabled(true);
    const QStringList on = testsupport::TextChangingControlsOn(window);
    for (const char* id : {"Save", "Undo", "Paste", "Bold", "InsertHorizontalRuler", "AlignCenter", "NoTextList",
                           "CheckSpelling", "Replace"}) {
        EXPECT_TRUE(on.contains(QString::fromLatin1(id))) << id;
    }
}

// A page whose second step is held on the proof's worker: its first step
// holds the rich body.
HtmlParts ReadOnlyHeldPage()
{
    HtmlParts page;
    page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    page.appendPart(ReadOnlyRichBody);
    page.appendBlockPart(QStringLiteral("<p>step1</p>"));
    page.appendBlockPart(QStringLiteral("<p>step2</p>"));
    page.setPlainText(QStringLiteral("words\nstep1\nstep2"));
    return page;
}

// While the steps of a body still come in, no call changes the text, even
// in an edit left editable: an edit would end the steps short of the page,
// and the rest of the body would never come in.
TEST_F(ReadOnlyEditingTest, NoCallChangesABodyWhileItsStepsComeInNorEndsThem)
{
    testsupport::ProofClock clock;
    testsupport::HeldProofStep held(clock, 1, 0);
    m_window.view().show();
    DocumentEditor& editor = m_window.editor();
    editor.clear();
    auto* steps = new PageSteps(*editor.document());
    // The program's clock stands still: the subject is what a call does to
    // steps still coming in, not what they cost.
    steps->setSeams(testsupport::ProofClock::StillProgram(clock.seams()));
    steps->setViewer(&editor);
    steps->show(ReadOnlyHeldPage());
    ASSERT_TRUE(held.waitUntilReached());
    // The first step shown, or the page gone on without it.
    ASSERT_TRUE(testsupport::TurnUntil(
        [&editor, steps] { return editor.toPlainText().contains(QStringLiteral("Heading")) || !steps->pending(); }));
    ASSERT_TRUE(steps->pending());
    ASSERT_FALSE(editor.isReadOnly()) << "the editor itself judges the steps";
    EXPECT_FALSE(editor.editable());
    const QString before = editor.document()->toHtml();
    for (const ReadOnlyCall& call : ReadOnlyCalls()) {
        if (call.wholeFirst) {
            continue;
        }
        for (const ReadOnlyPlace& place : ReadOnlyPlaces) {
            SCOPED_TRACE(std::string(call.name) + " " + place.name);
            PutReadOnlyCaret(editor, place);
            RunReadOnlyCall(call, editor);
            EXPECT_EQ(editor.document()->toHtml(), before);
            EXPECT_TRUE(steps->pending()) << "the steps ended short of the page";
        }
    }
    EXPECT_EQ(m_dialogs.shown(), QStringList());
    held.release();
    ASSERT_TRUE(testsupport::TurnUntil([steps] { return !steps->pending(); }));
    EXPECT_TRUE(editor.toPlainText().endsWith(QStringLiteral("words.\nstep1\nstep2")))
        << editor.toPlainText().toStdString();
    EXPECT_TRUE(editor.editable());
}

}  // namespace
