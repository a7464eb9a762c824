#pragma once

// The roads by which a user changes the text of an editor window, taken all
// at once (each action of the window that changes the text, triggered
// whether or not it is enabled; the boxes; the icon buttons; the keys; a
// paste; a drop), and the controls of such a window that are on, for the
// tests of the rule that no window changes a text it shows read-only. The
// actions are read from the window, not listed here: only those that read
// the text are named.

#include "library/gui/richtext/abstracttexteditor.h"
#include "library/gui/richtext/abstracttexteditorview.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/provensteps.h"
#include "tests/support/textmouse.h"
#include "tests/support/windowactions.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace testsupport {

// Rejects every dialog that shows while it lives, and names them.
class RejectedDialogs : public QObject
{
public:
    RejectedDialogs() { qApp->installEventFilter(this); }
    ~RejectedDialogs() override { qApp->removeEventFilter(this); }
    RejectedDialogs(const RejectedDialogs&) = delete;
    RejectedDialogs& operator=(const RejectedDialogs&) = delete;

    const QStringList& shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                m_shown << QString::fromLatin1(dialog->metaObject()->className());
                QTimer::singleShot(0, dialog, &QDialog::reject);
            }
        }
        return false;
    }

private:
    QStringList m_shown;
};

// Rich text from elsewhere, as the clipboard or a drop brings it.
inline QMimeData* RichTextFromElsewhere()
{
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<p><i>Pasted</i> words.</p>"));
    data->setText(QStringLiteral("Pasted words."));
    return data;
}

// The paragraphs of LongPasteFromElsewhere, each begun by its word
// ("pasted0 " on) and followed by a table: a paste of several steps.
constexpr int LongPasteParagraphs = 40;

// Rich text from elsewhere long enough to come in several steps.
inline QMimeData* LongPasteFromElsewhere()
{
    QString html;
    for (int paragraph = 0; paragraph < LongPasteParagraphs; ++paragraph) {
        html += QStringLiteral("<p>pasted%1 %2</p><table><tr><td>cell</td></tr></table>")
                    .arg(paragraph)
                    .arg(QString(3000, QLatin1Char('y')));
    }
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(QStringLiteral("Pasted words."));
    return data;
}

// How much of LongPasteFromElsewhere `text` (plain or HTML) holds: "whole"
// (each paragraph's word once, in order), "none", or the words it holds.
inline std::string PastedPart(const QString& text)
{
    QStringList found;
    bool inOrder = true;
    int from = 0;
    for (int paragraph = 0; paragraph < LongPasteParagraphs; ++paragraph) {
        const QString word = QStringLiteral("pasted%1 ").arg(paragraph);
        const int at = text.indexOf(word);
        if (at < 0) {
            continue;
        }
        found << word.trimmed();
        inOrder = inOrder && at >= from && text.indexOf(word, at + 1) < 0;
        from = at;
    }
    if (found.isEmpty()) {
        return "none";
    }
    if (found.size() == LongPasteParagraphs && inOrder) {
        return "whole";
    }
    return (inOrder ? "part: " : "out of order: ") + found.join(QLatin1Char(' ')).toStdString();
}

// The ids of the actions of an editor window that only read its text, or
// leave it alone (the window's own files, documents and options). Every
// other action with an id changes the text or writes it back.
inline bool ReadsTheText(const QAction& action)
{
    static const QStringList reading = {
        QStringLiteral("Copy"),
        QStringLiteral("SelectAll"),
        QStringLiteral("Find"),
        QStringLiteral("ExportToTextFile"),
        QStringLiteral("ExportToPdfFile"),
        QStringLiteral("Print"),
        QStringLiteral("PrintPreview"),
        QStringLiteral("Close"),
        QStringLiteral("AboutZARV"),
        QStringLiteral("AttachDocument"),
        QStringLiteral("VerifyDocumentKeys"),
        QStringLiteral("Options"),
    };
    return reading.contains(action.objectName());
}

// The window's actions that change the text or write it back: those with an
// id (AbstractViewWindow::createAction) that do not only read it. Menus and
// the tool bars' and docks' show/hide entries have none.
inline QList<QAction*> TextChangingActions(const QWidget& window)
{
    QList<QAction*> found;
    for (QAction* action : window.findChildren<QAction*>()) {
        if (!action->objectName().isEmpty() && !ReadsTheText(*action)) {
            found << action;
        }
    }
    return found;
}

// The buttons that insert an icon: those put on a tool bar that are not the
// buttons of its actions (the icon selection and memory buttons).
inline QList<QToolButton*> IconButtons(const QWidget& window)
{
    QList<QToolButton*> found;
    for (const QToolBar* bar : window.findChildren<QToolBar*>()) {
        for (QToolButton* button : bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (std::strcmp(button->metaObject()->className(), "QToolBarExtension") != 0
                && !bar->actions().contains(button->defaultAction())) {
                found << button;
            }
        }
    }
    return found;
}

// What of the window would change the text and is on: the actions by their
// ids, the formatting and icon boxes, the icon buttons.
inline QStringList TextChangingControlsOn(const AbstractTextEditorView& window)
{
    QStringList on;
    for (const QAction* action : TextChangingActions(window)) {
        if (action->isEnabled()) {
            on << action->objectName();
        }
    }
    for (const QComboBox* box : window.findChildren<QComboBox*>()) {
        if (box->isEnabled()) {
            on << QStringLiteral("box ") + box->toolTip();
        }
    }
    for (const QToolButton* button : IconButtons(window)) {
        if (button->isEnabled()) {
            on << QStringLiteral("icon button ") + button->toolTip();
        }
    }
    return on;
}

namespace detail {

// The editor's hook, through which every paste and drop passes.
struct TextComingIn : AbstractTextEditor
{
    using AbstractTextEditor::insertFromMimeData;
};

}  // namespace detail

// Takes every road by which the user changes the text of `editor` in
// `window`, whatever is enabled: each text-changing action triggered as a
// click would (checked, where it checks), the alignment, the boxes, the icon
// buttons and the window's icon insertion, the typing, paste, cut, undo and
// editing keys, a paste from the clipboard, a drop, and the hook that every
// paste and drop ends in. The dialogs they open are rejected. The actions
// of `leftOut` (by id) are the caller's to take.
inline void
TakeEveryEditingRoad(AbstractTextEditorView& window, AbstractTextEditor& editor, const QStringList& leftOut = {})
{
    const RejectedDialogs rejected;
    QApplication::clipboard()->setMimeData(RichTextFromElsewhere());
    for (QAction* action : TextChangingActions(window)) {
        if (!leftOut.contains(action->objectName())) {
            emit action->triggered(action->isCheckable());
        }
    }
    for (QComboBox* box : window.findChildren<QComboBox*>()) {
        if (box->count() > 1) {
            box->setCurrentIndex((box->currentIndex() + 1) % box->count());
        }
    }
    for (QToolButton* button : IconButtons(window)) {
        emit button->clicked(false);
    }
    emit window.insertIcon(QStringLiteral(":icons/32x32/bold.png"));

    editor.setFocus();
    QTest::keyClicks(&editor, QStringLiteral("typed"));
    for (const QKeySequence::StandardKey key :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Delete,
          QKeySequence::Backspace, QKeySequence::InsertParagraphSeparator}) {
        QApplication::clipboard()->setMimeData(RichTextFromElsewhere());
        const QKeySequence sequence(key);
        if (!sequence.isEmpty()) {
            QTest::keySequence(&editor, sequence);
        }
    }
    QTest::mouseClick(editor.viewport(), Qt::MiddleButton, {}, editor.cursorRect().center());
    const std::unique_ptr<QMimeData> dropped(RichTextFromElsewhere());
    DropAt(editor, *dropped, editor.textCursor().position());
    const std::unique_ptr<QMimeData> given(RichTextFromElsewhere());
    const auto comeIn = &detail::TextComingIn::insertFromMimeData;
    (editor.*comeIn)(given.get());
    editor.pasteFromClipboard();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

// Takes every road over a body that an editor window shows read-only, with
// the caret at the start (`first`), and on `others` (words of the body): the
// body does not change and, `inSteps`, its steps still coming in go on.
// The actions of `wholeFirst` make the body whole first (waiting for a held
// step): they are taken last, once the steps are known to go on, whether
// enabled or not, with the dialogs they would open rejected.
inline void TakeEveryRoadOverAReadOnlyBody(AbstractTextEditorView& window,
                                           AbstractTextEditor& editor,
                                           const QStringList& wholeFirst,
                                           bool inSteps,
                                           std::initializer_list<const char*> words)
{
    QTextDocument& body = *editor.document();
    const QString before = body.toHtml();
    EXPECT_EQ(TextChangingControlsOn(window), QStringList());
    bool first = true;
    for (const char* word : words) {
        SCOPED_TRACE(word);
        QTextCursor at = body.find(QString::fromLatin1(word));
        ASSERT_FALSE(at.isNull());
        if (first) {
            at.setPosition(0);
            first = false;
        }
        editor.setTextCursor(at);
        TakeEveryEditingRoad(window, editor, wholeFirst);
        EXPECT_EQ(body.toHtml(), before);
        EXPECT_FALSE(body.isModified());
        EXPECT_TRUE(editor.isReadOnly());
        if (inSteps) {
            ASSERT_TRUE(PageSteps::Of(body).pending()) << "the steps ended short of the body";
        }
    }
    const RejectedDialogs rejected;
    for (const QString& id : wholeFirst) {
        emit WindowAction(window, id.toLatin1().constData())->triggered(false);
    }
    EXPECT_EQ(rejected.shown(), QStringList());
    EXPECT_EQ(body.toHtml(), before);
    EXPECT_FALSE(body.isModified());
}

// Takes every road over a body into which a paste still comes in steps (a
// step held), with the caret where the paste goes on: the controls that
// would change the text are off, and no road changes the body nor ends the
// steps. The actions of `leftOut` (by id) make the body whole first, and are
// the caller's to take once the steps may go on.
inline void
TakeEveryRoadOverAPasteComingIn(AbstractTextEditorView& window, AbstractTextEditor& editor, const QStringList& leftOut)
{
    QTextDocument& body = *editor.document();
    ASSERT_TRUE(ProvenSteps::Filling(&body)) << "the paste came in at once";
    const QString before = body.toHtml();
    EXPECT_EQ(TextChangingControlsOn(window), QStringList());
    TakeEveryEditingRoad(window, editor, leftOut);
    EXPECT_EQ(body.toHtml(), before);
    EXPECT_FALSE(editor.editable());
    ASSERT_TRUE(ProvenSteps::Filling(&body)) << "a road ended the paste's steps";
    EXPECT_EQ(TextChangingControlsOn(window), QStringList());
}

}  // namespace testsupport
