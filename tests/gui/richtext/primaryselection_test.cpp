// A selection that the user makes with the mouse reaches the X11 primary
// selection, which any program on the display reads (a middle click, or
// xclip -o -selection primary): it is counted as a copy when a program takes
// it, once for each selection the user makes, and with Copy off nothing
// leaves. The primary
// selection exists only on an X display: the suite runs on a virtual one of
// its own (its ctest entry runs it under xvfb-run) and is skipped elsewhere.

#include "library/gui/richtext/textdocument.h"
#include "library/gui/richtext/textreader.h"
#include "tests/gui/richtext/editorviewwindow.h"
#include "tests/gui/richtext/texteditorwindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.window.get()));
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

}  // namespace
