// A selection that the user makes with the mouse reaches the X11 primary
// selection, which any program on the display reads (a middle click, or
// xclip -o -selection primary): it is counted as a copy when a program takes
// it, once for each selection the user makes, and with Copy off nothing
// leaves. The primary
// selection exists only on an X display: the suite runs on a virtual one of
// its own (its ctest entry runs it under xvfb-run) and is skipped elsewhere.

#include "library/gui/framework/usegate.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/textreader.h"
#include "tests/gui/richtext/editorviewwindow.h"
#include "tests/gui/richtext/texteditorwindow.h"
#include "tests/support/turnuntil.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

QClipboard* Clipboard()
{
    return QGuiApplication::clipboard();
}

// What the primary selection offers to whoever reads it now.
QString PrimaryText()
{
    const QMimeData* data = Clipboard()->mimeData(QClipboard::Selection);
    return data ? data->text() : QString();
}

// A shown text widget that lets text leave while its Copy is `copyOn`.
struct Shown
{
    std::unique_ptr<QWidget> window;
    AbstractTextReader* edit = nullptr;
    std::unique_ptr<QAction> copyAction;
};

struct WidgetCase
{
    const char* name;
    std::function<Shown(bool copyOn)> show;
};

const WidgetCase WidgetCases[] = {
    {"the editor of a window",
     [](bool copyOn) {
         Shown shown;
         auto* window = new testsupport::EditorViewWindow;
         shown.window.reset(window);
         window->getCopyAction()->setEnabled(copyOn);
         shown.edit = window->editor();
         return shown;
     }},
    {"the editor read-only, with Copy alone",
     [](bool copyOn) {
         Shown shown;
         auto* window = new testsupport::EditorViewWindow;
         shown.window.reset(window);
         window->getCopyAction()->setEnabled(copyOn);
         window->editor()->setReadOnly(true);
         window->editor()->setTextInteractionFlags(Qt::TextSelectableByMouse);
         shown.edit = window->editor();
         return shown;
     }},
    {"the chain reader of a message window",
     [](bool copyOn) {
         Shown shown;
         auto* reader = new TextReader(nullptr);
         shown.window.reset(reader);
         reader->setDocument(new TextDocument(reader));
         reader->setReadOnly(true);
         reader->setTextInteractionFlags(Qt::TextSelectableByMouse);
         shown.copyAction = std::make_unique<QAction>();
         shown.copyAction->setEnabled(copyOn);
         reader->setCopyAction(shown.copyAction.get());
         shown.edit = reader;
         return shown;
     }},
};

class PrimarySelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!Clipboard()->supportsSelection()) {
            GTEST_SKIP() << "no primary selection on the platform " << QGuiApplication::platformName().toStdString();
        }
    }

    // Shows the widget with "first second third" and lets it lay the text
    // out.
    static void showText(const Shown& shown)
    {
        shown.window->resize(500, 300);
        shown.window->show();
        ASSERT_TRUE(testsupport::TurnUntil([&shown] { return shown.window->windowHandle()->isExposed(); }));
        shown.edit->setPlainText(QStringLiteral("first second third"));
        Clipboard()->clear(QClipboard::Selection);
    }

    // Drags the pointer with the left button over [from, to), as a user
    // selects.
    static void dragSelect(QTextEdit& edit, int from, int to)
    {
        QWidget* viewport = edit.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, testsupport::PointAtCaret(edit, from));
        QTest::mouseMove(viewport, testsupport::PointAtCaret(edit, (from + to) / 2));
        QTest::mouseMove(viewport, testsupport::PointAtCaret(edit, to));
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, testsupport::PointAtCaret(edit, to));
    }
};

TEST_F(PrimarySelectionTest, WithCopyOnTheSelectionIsCountedOnceAsItReachesThePrimarySelection)
{
    for (const WidgetCase& widgetCase : WidgetCases) {
        SCOPED_TRACE(widgetCase.name);
        const Shown shown = widgetCase.show(true);
        showText(shown);
        QSignalSpy copies(shown.edit, &AbstractTextReader::copyBytesToClipboard);

        dragSelect(*shown.edit, 6, 12);
        EXPECT_EQ(PrimaryText(), QStringLiteral("second"));
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(copies.at(0).at(0).toUInt(), 6u);

        // A double click selects the word and hands it out twice, at the
        // click and at the release: one selection, one copy.
        QTest::mouseDClick(shown.edit->viewport(), Qt::LeftButton, Qt::NoModifier,
                           testsupport::PointOnCharacter(*shown.edit, 14));
        EXPECT_EQ(PrimaryText(), QStringLiteral("third"));
        ASSERT_EQ(copies.size(), 2);
        EXPECT_EQ(copies.at(1).at(0).toUInt(), 5u);

        // Read again and again, it is not counted again.
        EXPECT_EQ(PrimaryText(), QStringLiteral("third"));
        EXPECT_EQ(copies.size(), 2);

        // The same words selected anew after the selection went are a
        // selection of their own.
        QTest::mouseClick(shown.edit->viewport(), Qt::LeftButton, Qt::NoModifier,
                          testsupport::PointAtCaret(*shown.edit, 1));
        dragSelect(*shown.edit, 6, 12);
        EXPECT_EQ(copies.size(), 2) << "counted when taken, not when offered";
        EXPECT_EQ(PrimaryText(), QStringLiteral("second"));
        EXPECT_EQ(copies.size(), 3);
        Clipboard()->clear(QClipboard::Selection);
    }
}

TEST_F(PrimarySelectionTest, WithCopyOffNothingReachesThePrimarySelection)
{
    for (const WidgetCase& widgetCase : WidgetCases) {
        SCOPED_TRACE(widgetCase.name);
        const Shown shown = widgetCase.show(false);
        showText(shown);
        QSignalSpy copies(shown.edit, &AbstractTextReader::copyBytesToClipboard);

        dragSelect(*shown.edit, 6, 12);
        EXPECT_EQ(shown.edit->textCursor().selectedText(), QStringLiteral("second"));
        EXPECT_EQ(PrimaryText(), QString());
        const QMimeData* primary = Clipboard()->mimeData(QClipboard::Selection);
        EXPECT_TRUE(primary == nullptr || primary->formats().isEmpty());
        EXPECT_EQ(copies.size(), 0);
    }
}

// A selection is offered at every change of it, and taken only when a
// program reads it: what it then gives is the text that was offered, moved
// by the changes before it, or nothing once a change reached into it (a new
// page, an edit of the words) — never other words at the offered positions.
TEST_F(PrimarySelectionTest, AnOfferedSelectionLeavesAsItWasOfferedOrNotAtAll)
{
    struct Change
    {
        const char* name;
        std::function<void(QTextDocument& document)> change;
        QString taken;
    };
    const Change changes[] = {
        {"words added after it",
         [](QTextDocument& document) {
             QTextCursor cursor(&document);
             cursor.movePosition(QTextCursor::End);
             cursor.insertText(QStringLiteral(" fourth"));
         },
         QStringLiteral("second")},
        {"words added before it",
         [](QTextDocument& document) { QTextCursor(&document).insertText(QStringLiteral("zero ")); },
         QStringLiteral("second")},
        {"a word of it changed",
         [](QTextDocument& document) {
             QTextCursor cursor(&document);
             cursor.setPosition(8);
             cursor.insertText(QStringLiteral("x"));
         },
         QString()},
        {"another page",
         [](QTextDocument& document) { document.setPlainText(QStringLiteral("another page of words")); }, QString()},
    };
    for (const WidgetCase& widgetCase : WidgetCases) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(widgetCase.name) + ", " + change.name);
            const Shown shown = widgetCase.show(true);
            showText(shown);
            QSignalSpy copies(shown.edit, &AbstractTextReader::copyBytesToClipboard);
            dragSelect(*shown.edit, 6, 12);
            change.change(*shown.edit->document());
            EXPECT_EQ(PrimaryText(), change.taken);
            EXPECT_EQ(copies.size(), change.taken.isEmpty() ? 0 : 1);
            Clipboard()->clear(QClipboard::Selection);
        }
    }
}

// A judge that grants or refuses every use.
class FixedJudge : public UseJudge
{
public:
    explicit FixedJudge(bool grants)
        : m_grants(grants)
    {}
    UseVerdict judge(Use) override
    {
        ++asked;
        return m_grants ? UseVerdict::Granted() : UseVerdict::Refused(QStringLiteral("Copy is off."));
    }
    int asked = 0;

private:
    const bool m_grants;
};

// The ways a user makes a selection that reaches the primary selection: each
// is one copy, counted once when it is taken, however many steps made it;
// with Copy refused by the gate none is. (A drag waits for its drop on an X
// display: its one count is the offscreen suite's, UseGateTest.)
TEST_F(PrimarySelectionTest, EachSelectionThatLeavesIsOneCopyAndNoneWithCopyRefused)
{
    struct Way
    {
        const char* name;
        bool editorOnly;
        std::function<void(QTextEdit& edit)> select;
        unsigned int count;
    };
    const Way ways[] = {
        {"Shift+Right six times", true,
         [](QTextEdit& edit) {
             QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, testsupport::PointAtCaret(edit, 0));
             for (int step = 0; step < 6; ++step) {
                 QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
             }
         },
         6},
        {"a triple click", false,
         [](QTextEdit& edit) {
             const QPoint at = testsupport::PointOnCharacter(edit, 8);
             QTest::mouseDClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, at);
             QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, at);
         },
         18},
        {"Ctrl+A", true, [](QTextEdit& edit) { QTest::keySequence(&edit, QKeySequence::SelectAll); }, 18},
    };
    for (const bool copyGranted : {true, false}) {
        for (const Way& way : ways) {
            for (const bool editor : {true, false}) {
                if (way.editorOnly && !editor) {
                    continue;
                }
                SCOPED_TRACE(std::string(way.name) + (editor ? ", the editor" : ", the chain reader")
                             + (copyGranted ? "" : ", Copy refused"));
                std::unique_ptr<QMainWindow> window;
                AbstractTextReader* edit = nullptr;
                if (editor) {
                    auto* editorWindow = new testsupport::EditorViewWindow;
                    editorWindow->getCopyAction()->setEnabled(true);
                    window.reset(editorWindow);
                    edit = editorWindow->editor();
                } else {
                    window = std::make_unique<QMainWindow>();
                    auto* reader = new TextReader(window.get());
                    reader->setDocument(new TextDocument(reader));
                    reader->setReadOnly(true);
                    reader->setTextInteractionFlags(Qt::TextSelectableByMouse);
                    window->setCentralWidget(reader);
                    edit = reader;
                }
                FixedJudge judge(copyGranted);
                auto* gate = new UseGate(*window);
                gate->setJudge(&judge);
                edit->setUseGate(gate);
                window->resize(500, 300);
                window->show();
                ASSERT_TRUE(testsupport::TurnUntil([&window] { return window->windowHandle()->isExposed(); }));
                edit->setPlainText(QStringLiteral("first second third"));
                Clipboard()->clear(QClipboard::Selection);
                QSignalSpy copies(edit, &AbstractTextReader::copyBytesToClipboard);

                way.select(*edit);
                EXPECT_TRUE(copies.isEmpty()) << "counted before it was taken";
                const QString taken = PrimaryText();
                EXPECT_EQ(PrimaryText(), taken) << "taken again";
                if (copyGranted) {
                    EXPECT_EQ(static_cast<unsigned int>(taken.size()), way.count);
                    ASSERT_EQ(copies.size(), 1);
                    EXPECT_EQ(copies.at(0).at(0).toUInt(), way.count);
                } else {
                    EXPECT_EQ(taken, QString());
                    EXPECT_EQ(copies.size(), 0);
                }
                Clipboard()->clear(QClipboard::Selection);
            }
        }
    }
}

}  // namespace
