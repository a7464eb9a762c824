#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/richtext/abstracttexteditor.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/pastesteps.h"
#include "library/gui/richtext/plainpaste.h"
#include "tests/gui/richtext/texteditorwindow.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/printdriver.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/translationfixture.h"
#include "tests/support/turnuntil.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using testsupport::DragSelection;
using testsupport::DropAt;
using testsupport::EndDrags;
using testsupport::HeldProofStep;
using testsupport::ProofClock;
using testsupport::TextEditorWindow;

QClipboard* SystemClipboard()
{
    return QGuiApplication::clipboard();
}

// The counts that the editor emitted, one spy per signal.
class Counts
{
public:
    explicit Counts(AbstractTextEditor& editor)
        : m_copy(&editor, &AbstractTextReader::copyBytesToClipboard)
        , m_cut(&editor, &AbstractTextEditor::cutBytesToClipboard)
        , m_paste(&editor, &AbstractTextEditor::pasteBytesFromClipboard)
        , m_print(&editor, &AbstractTextReader::printBytes)
    {}

    // Every emission, as "signal:count", in the order copy, cut, paste, print.
    std::vector<std::string> all() const
    {
        std::vector<std::string> result;
        append(result, "copy", m_copy);
        append(result, "cut", m_cut);
        append(result, "paste", m_paste);
        append(result, "print", m_print);
        return result;
    }

private:
    static void append(std::vector<std::string>& result, const char* name, const QSignalSpy& spy)
    {
        for (const QList<QVariant>& arguments : spy) {
            result.push_back(std::string(name) + ':' + std::to_string(arguments.at(0).toUInt()));
        }
    }

    QSignalSpy m_copy;
    QSignalSpy m_cut;
    QSignalSpy m_paste;
    QSignalSpy m_print;
};

class TextEditorTest : public testsupport::TranslationFixture
{
protected:
    void SetUp() override
    {
        testsupport::TranslationFixture::SetUp();
        SystemClipboard()->clear();
        // Pages trusted at once: these tests count what goes out and comes
        // in and guard the ways in, not the proof; the tests of a paste's
        // proof give the editor seams of their own.
        ProofSeams::Give(m_window.view(), testsupport::SeamsOfMode(PageProof::Mode::Trusting));
    }

    TextEditorWindow m_window;
    DocumentEditor& m_editor = m_window.editor();
};

TEST_F(TextEditorTest, ClipboardAndPrintCountUtf16Characters)
{
    struct Case
    {
        const char* name;
        const char* text;
        int from;
        int to;
        std::function<void(DocumentEditor&)> operation;
        std::vector<std::string> counts;
        const char* documentAfter;
    };
    const auto copy = [](DocumentEditor& editor) { editor.copyToClipboard(); };
    const auto cut = [](DocumentEditor& editor) { editor.cutToClipboard(); };
    const auto paste = [](DocumentEditor& editor) { editor.pasteFromClipboard(); };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto print = [&folder](DocumentEditor& editor) {
        // A PDF file is the only printer here.
        editor.setPrintToFileAllowed(true);
        testsupport::WhenPrintDialogPrintsTo(folder.filePath(QStringLiteral("printed.pdf")), [](QPrintDialog* dialog) {
            EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print Dialog"));
        });
        editor.print(QStringLiteral("ignored"));
    };
    // "\xF0\x9F\x98\x80" is one character outside the BMP: two UTF-16 units.
    const Case cases[] = {
        {"copy of two paragraphs", "ab\ncd", 0, 5, copy, {"copy:5"}, "ab\ncd"},
        {"copy outside the BMP", "x\xF0\x9F\x98\x80y", 0, 4, copy, {"copy:4"}, "x\xF0\x9F\x98\x80y"},
        {"copy without selection", "abc", 1, 1, copy, {}, "abc"},
        {"cut", "a\xF0\x9F\x98\x80 b", 0, 3, cut, {"cut:3"}, " b"},
        {"cut without selection", "abc", 2, 2, cut, {}, "abc"},
        {"print with a selection", "abc", 1, 2, print, {"print:3"}, "abc"},
    };
    for (const Case& c : cases) {
        m_window.setText(QString::fromUtf8(c.text), c.from, c.to);
        Counts counts(m_editor);
        c.operation(m_editor);
        EXPECT_EQ(counts.all(), c.counts) << c.name;
        EXPECT_EQ(m_editor.toPlainText(), QString::fromUtf8(c.documentAfter)) << c.name;
    }

    // The copy and the cut put the selection on the clipboard.
    m_window.setText(QStringLiteral("one two"), 4, 7);
    m_editor.copyToClipboard();
    EXPECT_EQ(SystemClipboard()->text(), QStringLiteral("two"));

    // Paste counts the clipboard's text; an image alone pastes nothing.
    struct PasteCase
    {
        const char* name;
        std::function<void()> fill;
        std::vector<std::string> counts;
        const char* documentAfter;
    };
    const PasteCase pasteCases[] = {
        {"text",
         [] { SystemClipboard()->setText(QString::fromUtf8("\xF0\x9F\x98\x80z")); },
         {"paste:3"},
         "#\xF0\x9F\x98\x80z"},
        {"image only",
         [] {
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::red);
             SystemClipboard()->setImage(image);
         },
         {},
         "#"},
        {"rich text only",
         [] {
             auto* incoming = new QMimeData;
             incoming->setHtml(QStringLiteral("<b>bold</b> words"));
             SystemClipboard()->setMimeData(incoming);
         },
         {"paste:10"},
         "#bold words"},
        {"nothing", [] { SystemClipboard()->clear(); }, {}, "#"},
    };
    for (const PasteCase& c : pasteCases) {
        m_window.setText(QStringLiteral("#"), 1, 1);
        c.fill();
        Counts counts(m_editor);
        paste(m_editor);
        EXPECT_EQ(counts.all(), c.counts) << c.name;
        EXPECT_EQ(m_editor.toPlainText(), QString::fromUtf8(c.documentAfter)) << c.name;
    }
}

// What is pasted becomes the user's document, so it goes in only as the
// editor can lay it out. A paste whose plain text holds a paragraph too
// costly to lay out (past the bound of direction changes that change direction, or whose
// proof runs past its allowance), whether it came as plain text or as rich
// text too costly to show, leaves the document as it was: its text, the
// selection it was to replace, unmodified and nothing to redo, nothing
// counted, and the window says so. A cheap one goes in whole, as it was.
TEST_F(TextEditorTest, APasteTooCostlyToLayOutLeavesTheDocumentAsItWas)
{
    // Letters that change direction at each one: the toolkit lays a
    // paragraph of them out in a time that grows with the square of their
    // number.
    QString changing;
    while (changing.size() <= 2 * PlainPaste::MaximumDirectionChanges) {
        changing += QLatin1Char('a');
        changing += QChar(0x05D0);
    }
    // Paragraphs of ordinary words, over two steps.
    QString paragraphs;
    while (paragraphs.size() <= PlainPaste::StepCharacters * 3 / 2) {
        paragraphs += QStringLiteral("Ordinary words of a paragraph.\n");
    }
    paragraphs.chop(1);
    const QString ordinary = QString::fromUtf8("one\r\ntwo\xE2\x80\xA9three");
    const auto asPlain = [](const QString& text) { return [text] { SystemClipboard()->setText(text); }; };
    const auto asRich = [](const QString& text) {
        return [text] {
            auto* incoming = new QMimeData;
            incoming->setHtml(
                QStringLiteral("<p>%1</p>").arg(QString(text).replace(QLatin1Char('\n'), QStringLiteral("</p><p>"))));
            SystemClipboard()->setMimeData(incoming);
        };
    };
    enum class Proofs
    {
        Trusted,
        RichRefused,
        // Every proof's first step.
        PastAllowance,
        // Every proof's second step, once the first step is in.
        PastAllowanceAfterAStep
    };
    struct Case
    {
        const char* name;
        std::function<void()> fill;
        Proofs proofs;
        // What goes in, or nothing.
        std::optional<QString> pasted;
    };
    const Case cases[] = {
        {"plain text", asPlain(ordinary), Proofs::Trusted, QStringLiteral("one\ntwo\nthree")},
        {"plain text over steps", asPlain(paragraphs), Proofs::Trusted, paragraphs},
        {"rich text too costly to show", asRich(paragraphs), Proofs::RichRefused, paragraphs},
        {"plain text past the bound of direction changes", asPlain(changing), Proofs::Trusted, std::nullopt},
        {"rich text past the bound of direction changes", asRich(changing), Proofs::RichRefused, std::nullopt},
        {"plain text past its allowance", asPlain(ordinary), Proofs::PastAllowance, std::nullopt},
        // Its first step went in, and shows, before its proof was whole.
        {"plain text with a step in, past its allowance", asPlain(paragraphs), Proofs::PastAllowanceAfterAStep,
         std::nullopt},
        {"rich text, then its plain text, past their allowances", asRich(paragraphs), Proofs::PastAllowance,
         std::nullopt},
        // The rich step in replaced the selection.
        {"rich text with a step in, then its plain text, past their allowances", asRich(paragraphs),
         Proofs::PastAllowanceAfterAStep, std::nullopt},
    };
    const QString before = QStringLiteral("keep [selected] end");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProofClock clock;
        // Trusting and Refusing rows: their subject is what the paste does
        // with a verdict, not how the proof finds it. The other rows' proofs
        // run past their allowance where the held step says, by the test's
        // clock: the program's stands still. (On a busy machine its
        // processor's clock found a first step of ordinary words costly,
        // and a plain paste, refused before a step went in, was waited for
        // for ever.)
        ProofSeams::Give(m_editor, ProofClock::StillProgram(
                                       clock.seams(c.proofs == Proofs::Trusted       ? PageProof::Mode::Trusting
                                                   : c.proofs == Proofs::RichRefused ? PageProof::Mode::Refusing
                                                                                     : PageProof::Mode::Child)));
        std::optional<HeldProofStep> held;
        // Past the wall's cap: the proof program is judged by the wall only
        // there.
        if (c.proofs == Proofs::PastAllowance) {
            held.emplace(clock, 0, PageProof::FirstStepAllowance * PageProof::ChildWallFactor + 1,
                         HeldProofStep::Holds::EveryProof);
        } else if (c.proofs == Proofs::PastAllowanceAfterAStep) {
            held.emplace(clock, 1, PageProof::StepAllowance * PageProof::ChildWallFactor + 1,
                         HeldProofStep::Holds::EveryProof);
            held->holdUntilOpened();
        }
        m_window.setText(before, 5, 15);
        m_editor.document()->setModified(false);
        m_window.view().statusBar()->clearMessage();
        c.fill();
        Counts counts(m_editor);
        m_editor.pasteFromClipboard();
        if (c.proofs == Proofs::PastAllowanceAfterAStep) {
            ASSERT_TRUE(
                testsupport::TurnUntil([this] { return m_editor.toPlainText().contains(QStringLiteral("Ordinary")); }));
            held->open();
        }
        auto* steps = m_editor.findChild<PasteSteps*>();
        ASSERT_NE(steps, nullptr);
        ASSERT_TRUE(testsupport::TurnUntil([steps] { return !steps->pending(); }));
        const QString noted = m_window.view().statusBar()->currentMessage();
        if (c.pasted) {
            EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("keep %1 end").arg(*c.pasted));
            EXPECT_EQ(counts.all().size(), 1U);
            EXPECT_FALSE(noted.contains(QStringLiteral("nothing was pasted"))) << noted.toStdString();
        } else {
            EXPECT_EQ(m_editor.toPlainText(), before);
            EXPECT_EQ(m_editor.textCursor().selectedText(), QStringLiteral("[selected]"));
            EXPECT_FALSE(m_editor.document()->isModified());
            EXPECT_FALSE(m_editor.document()->isRedoAvailable());
            EXPECT_EQ(counts.all(), std::vector<std::string>{});
            EXPECT_TRUE(noted.contains(QStringLiteral("nothing was pasted"))) << noted.toStdString();
        }
        EXPECT_TRUE(m_editor.textInteractionFlags() & Qt::TextEditable);
        held.reset();
        EXPECT_TRUE(PageProof::EndWorkers(60'000));
    }
}

// A paste that no program could check is no verdict on what was pasted: the
// window says it could not be checked, never that it was too costly. Where no
// program could check the paste at all, the document is as it was; where the
// program crashed in a later step of a rich paste, its plain text, proven
// cheap, goes in whole in its place, as one edit.
TEST_F(TextEditorTest, APasteNoProgramCouldCheckIsSaidSoNeverTooCostly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto asRich = [](const QString& html) {
        return [html] {
            auto* incoming = new QMimeData;
            incoming->setHtml(html);
            SystemClipboard()->setMimeData(incoming);
        };
    };
    const auto asPlain = [] { SystemClipboard()->setText(QStringLiteral("plain words")); };
    // Rich text of two steps and more, whose plain text is one step.
    QString richSteps;
    QString richPlain;
    for (int paragraph = 0; paragraph < PlainPaste::StepParagraphs / 2; ++paragraph) {
        richSteps += QStringLiteral("<p style=\"margin-left:12px;text-indent:4px\"><a href=\"https://example.org/"
                                    "a/long/way/to/the/page/of/paragraph/%1\"><span style=\"font-weight:600;"
                                    "font-style:italic;color:#204a87;background-color:#eeeeec\">word %1</span></a>"
                                    "</p>")
                         .arg(paragraph);
        richPlain += QStringLiteral("%1word %2").arg(paragraph > 0 ? QStringLiteral("\n") : QString()).arg(paragraph);
    }
    int richStep = 0;
    int richStepCount = 0;
    const HtmlParts richParts = richtextintake::EditingSteps(richSteps);
    for (; richStep < richParts.count(); ++richStepCount) {
        richParts.stepPage(richStep);
    }
    ASSERT_GE(richStepCount, 2);
    ASSERT_LE(richPlain.size(), PlainPaste::StepCharacters);
    ProofSeams missing;
    missing.childProgram = folder.filePath(QStringLiteral("missing"));
    ProofClock clock;
    struct Case
    {
        const char* name;
        ProofSeams seams;
        std::function<void()> fill;
        // The line the window says, and what went in; nothing.
        const char* said;
        std::optional<QString> pasted;
    };
    const Case cases[] = {
        {"rich text, no program", missing, asRich(QStringLiteral("<p><b>bold</b> words</p>")), "PasteUnchecked",
         std::nullopt},
        {"plain text, no program", missing, asPlain, "PasteUnchecked", std::nullopt},
        // Its first step went in rich before the program crashed; the
        // program that proves its plain text, of one step, does not.
        {"rich text, its program crashing at its second step",
         ProofClock::StillProgram(clock.seams(PageProof::Mode::Child, QString(), {QStringLiteral("--fault=abort@1")})),
         asRich(richSteps), "PastedUncheckedAsPlainText", richPlain},
    };
    const QString before = QStringLiteral("keep [selected] end");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProofSeams::Give(m_editor, c.seams);
        m_window.setText(before, 5, 15);
        m_editor.document()->setModified(false);
        m_editor.document()->clearUndoRedoStacks();
        m_window.view().statusBar()->clearMessage();
        // The line said, read as it is said: a line shown for a while may be
        // gone by the time a busy machine ends the steps.
        QString said;
        const QMetaObject::Connection saying =
            QObject::connect(m_window.view().statusBar(), &QStatusBar::messageChanged, [&said](const QString& line) {
                if (!line.isEmpty()) {
                    said = line;
                }
            });
        c.fill();
        m_editor.pasteFromClipboard();
        auto* steps = m_editor.findChild<PasteSteps*>();
        ASSERT_NE(steps, nullptr);
        ASSERT_TRUE(testsupport::TurnUntil([steps] { return !steps->pending(); }));
        QObject::disconnect(saying);
        EXPECT_EQ(said, QCoreApplication::translate("AbstractTextEditor", c.said));
        EXPECT_TRUE(m_editor.textInteractionFlags() & Qt::TextEditable);
        if (c.pasted) {
            EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("keep %1 end").arg(*c.pasted));
            EXPECT_TRUE(m_editor.document()->isModified());
            // One edit: one undo takes the whole paste out and gives back
            // what it replaced.
            m_editor.undoEdit();
            EXPECT_FALSE(m_editor.document()->isUndoAvailable());
        } else {
            EXPECT_EQ(m_editor.textCursor().selectedText(), QStringLiteral("[selected]"));
        }
        EXPECT_EQ(m_editor.toPlainText(), before);
        EXPECT_FALSE(m_editor.document()->isModified());
        EXPECT_TRUE(PageProof::EndWorkers(60'000));
    }
}

// Copy or Paste disabled in the window: nothing leaves or enters the editor
// by any way, and nothing is counted; enabled, each way works and counts once.
TEST_F(TextEditorTest, TheWindowsCopyAndPasteActionsGuardEveryWayInAndOut)
{
    enum class Way
    {
        CopyKey,
        CutKey,
        DragOut,
        PasteKey,
        DropIn,
        MiddleClickPaste,
    };
    struct Case
    {
        const char* name;
        Way way;
    };
    const Case cases[] = {
        {"copy key", Way::CopyKey},   {"cut key", Way::CutKey}, {"drag out", Way::DragOut},
        {"paste key", Way::PasteKey}, {"drop in", Way::DropIn}, {"middle-click paste", Way::MiddleClickPaste},
    };
    for (const bool enabled : {false, true}) {
        for (const Case& c : cases) {
            const bool outward = c.way == Way::CopyKey || c.way == Way::CutKey || c.way == Way::DragOut;
            const std::string name = std::string(c.name) + (enabled ? " enabled" : " disabled");
            m_window.view().getCopyAction()->setEnabled(!outward || enabled);
            m_window.view().getPasteAction()->setEnabled(outward || enabled);
            m_window.setText(QStringLiteral("abcd"), 1, 3);
            // The offscreen platform has no mouse selection: the text
            // edit's own paste hands the clipboard's data to the hook that
            // a middle click hands the mouse selection's.
            const QString clipboardBefore =
                c.way == Way::MiddleClickPaste ? QStringLiteral("XYZ") : QStringLiteral("before");
            SystemClipboard()->setText(clipboardBefore);
            QMimeData incoming;
            incoming.setText(QStringLiteral("XYZ"));
            Counts counts(m_editor);

            switch (c.way) {
            case Way::CopyKey:
                QTest::keySequence(&m_editor, QKeySequence::Copy);
                break;
            case Way::CutKey:
                QTest::keySequence(&m_editor, QKeySequence::Cut);
                break;
            case Way::DragOut: {
                // The text edit asks for the selection to drag; the drag
                // ends when its data goes.
                const QMimeData* dragged = DragSelection(m_editor);
                ASSERT_NE(dragged, nullptr) << name;
                EXPECT_EQ(dragged->text(), enabled ? QStringLiteral("bc") : QString()) << name;
                EXPECT_TRUE(counts.all().empty()) << name << ": counted before the drag ended";
                EndDrags();
                break;
            }
            case Way::PasteKey:
                QTest::keySequence(&m_editor, QKeySequence::Paste);
                break;
            case Way::DropIn:
                // A drop from another program.
                EXPECT_EQ(DropAt(m_editor, incoming, 0), enabled) << name;
                break;
            case Way::MiddleClickPaste:
                m_editor.paste();
                break;
            }

            std::vector<std::string> expected;
            if (enabled) {
                switch (c.way) {
                case Way::CopyKey:
                case Way::DragOut:
                    expected = {"copy:2"};
                    break;
                case Way::CutKey:
                    expected = {"cut:2"};
                    break;
                case Way::PasteKey:
                    expected = {"paste:6"};
                    break;
                case Way::DropIn:
                case Way::MiddleClickPaste:
                    expected = {"paste:3"};
                    break;
                }
            }
            EXPECT_EQ(counts.all(), expected) << name;
            const bool clipboardChanged = enabled && (c.way == Way::CopyKey || c.way == Way::CutKey);
            EXPECT_EQ(SystemClipboard()->text(), clipboardChanged ? QStringLiteral("bc") : clipboardBefore) << name;
            if (!enabled) {
                EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("abcd")) << name;
            } else if (!outward) {
                EXPECT_TRUE(m_editor.toPlainText().contains(c.way == Way::PasteKey ? QStringLiteral("before")
                                                                                   : QStringLiteral("XYZ")))
                    << name << ": " << m_editor.toPlainText().toStdString();
            }
            QTest::mouseRelease(m_editor.viewport(), Qt::LeftButton);
        }
    }
}

// The text edit publishes the mouse selection through the hook of its own
// copy, which the offscreen platform's clipboard shows.
TEST_F(TextEditorTest, NothingGoesToTheMouseSelectionWhileCopyIsDisabled)
{
    m_window.setText(QStringLiteral("secret"), 0, 6);
    m_window.view().getCopyAction()->setEnabled(false);
    m_editor.copy();
    EXPECT_TRUE(SystemClipboard()->mimeData()->formats().isEmpty());

    m_window.view().getCopyAction()->setEnabled(true);
    Counts counts(m_editor);
    m_editor.copy();
    // Not handed out by a copy of the user's: it is counted as it is taken,
    // once however often it is read.
    EXPECT_TRUE(counts.all().empty());
    EXPECT_EQ(SystemClipboard()->text(), QStringLiteral("secret"));
    EXPECT_EQ(SystemClipboard()->text(), QStringLiteral("secret"));
    SystemClipboard()->clear();
    EXPECT_EQ(counts.all().size(), 1u);
}

TEST_F(TextEditorTest, ADragWithinTheEditorIsNotCounted)
{
    // The platform brings the drag's data back to its end.
    for (const bool pasteEnabled : {true, false}) {
        m_window.view().getPasteAction()->setEnabled(pasteEnabled);
        m_window.setText(QStringLiteral("abcd"), 0, 2);
        Counts counts(m_editor);
        const QMimeData* dragged = DragSelection(m_editor);
        ASSERT_NE(dragged, nullptr);
        EXPECT_TRUE(DropAt(m_editor, *dragged, 4));
        EndDrags();
        EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("abcdab"));
        EXPECT_TRUE(counts.all().empty()) << "paste " << pasteEnabled;
        QTest::mouseRelease(m_editor.viewport(), Qt::LeftButton);
    }

    // Into another editor: the source counts a copy, the target a paste.
    TextEditorWindow other;
    // Trusted at once, as the fixture's window: the subject is the counts.
    ProofSeams::Give(other.view(), testsupport::SeamsOfMode(PageProof::Mode::Trusting));
    m_window.view().getPasteAction()->setEnabled(true);
    m_window.setText(QStringLiteral("abcd"), 1, 4);
    Counts source(m_editor);
    Counts target(other.editor());
    const QMimeData* dragged = DragSelection(m_editor);
    ASSERT_NE(dragged, nullptr);
    EXPECT_TRUE(DropAt(other.editor(), *dragged, 0));
    EndDrags();
    EXPECT_EQ(source.all(), std::vector<std::string>{"copy:3"});
    EXPECT_EQ(target.all(), std::vector<std::string>{"paste:3"});
    EXPECT_EQ(other.editor().toPlainText(), QStringLiteral("bcd"));
    QTest::mouseRelease(m_editor.viewport(), Qt::LeftButton);
}

// A long paste comes in steps: the editor takes no input until it is whole,
// and then it holds every word once, in order, in one step of the undo
// history, counted once.
TEST_F(TextEditorTest, ALongPasteComesInStepsAsOneUndoStepCountedOnce)
{
    QString html;
    QStringList words;
    for (int table = 0; table < 40; ++table) {
        const QString word = QStringLiteral("word%1").arg(table);
        words.append(word);
        html += QStringLiteral("<p>%1 %2</p><table><tr><td>cell%3</td></tr></table>")
                    .arg(word, QString(3000, QLatin1Char('x')), QString::number(table));
    }
    m_window.view().getPasteAction()->setEnabled(true);
    m_window.setText(QStringLiteral("ab"), 1, 1);
    auto* incoming = new QMimeData;
    incoming->setHtml(html);
    incoming->setText(QStringLiteral("said"));
    SystemClipboard()->setMimeData(incoming);
    Counts counts(m_editor);

    QTest::keySequence(&m_editor, QKeySequence::Paste);
    EXPECT_TRUE(m_editor.isReadOnly()) << "the rest of the paste was not left for later turns";
    EXPECT_TRUE(counts.all().empty()) << "counted before the paste was whole";
    ASSERT_TRUE(testsupport::TurnUntil([this] { return !m_editor.isReadOnly(); }));

    const QString text = m_editor.toPlainText();
    EXPECT_TRUE(text.startsWith(QLatin1Char('a'))) << text.left(20).toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char('b'))) << text.right(20).toStdString();
    int from = 0;
    for (const QString& word : words) {
        const int at = text.indexOf(word + QLatin1Char(' '), from);
        EXPECT_GE(at, from) << word.toStdString() << " missing or out of order";
        from = std::max(from, at);
    }
    EXPECT_EQ(counts.all(), std::vector<std::string>{"paste:4"});
    m_editor.undo();
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("ab"));
}

// What comes in from elsewhere costs its length to read in, whatever it
// holds: by the paste keys and by a drop, it is read in on the proof's worker,
// and the window only inserts its proven steps.
TEST_F(TextEditorTest, APasteOrADropIsReadInAwayFromTheUsersThread)
{
    m_window.view().getPasteAction()->setEnabled(true);
    const std::pair<const char*, std::function<void(QMimeData*)>> roads[] = {
        {"paste keys",
         [this](QMimeData* data) {
             SystemClipboard()->setMimeData(data);
             QTest::keySequence(&m_editor, QKeySequence::Paste);
         }},
        {"drop",
         [this](QMimeData* data) {
             EXPECT_TRUE(DropAt(m_editor, *data, 0));
             delete data;
         }},
    };
    for (const auto& [road, bringIn] : roads) {
        SCOPED_TRACE(road);
        m_window.setText(QStringLiteral("ab"), 1, 1);
        ProofClock clock;
        // The program's clock stands still: the subject is where the page
        // is built, not what it costs.
        ProofSeams::Give(m_editor, ProofClock::StillProgram(clock.seams()));
        const testsupport::BuildingThreads building(clock);
        auto* incoming = new QMimeData;
        incoming->setHtml(QStringLiteral("<p><b>Brought</b> in</p>"));
        bringIn(incoming);
        ASSERT_TRUE(
            testsupport::TurnUntil([this] { return m_editor.toPlainText().contains(QStringLiteral("Brought in")); }));
        ASSERT_TRUE(testsupport::TurnUntil([this] { return !m_editor.isReadOnly(); }));
        const std::vector<std::thread::id> threads = building.ids();
        EXPECT_EQ(threads.size(), 1U);
        for (const std::thread::id thread : threads) {
            EXPECT_NE(thread, std::this_thread::get_id()) << "read in on the user's thread";
        }
    }
}

TEST_F(TextEditorTest, TheContextMenuHoldsTheWindowsActions)
{
    m_window.view().getPasteAction()->setEnabled(false);
    // The separator goes with the menu: only the window's actions outlive it.
    std::vector<QAction*> shown;
    std::vector<bool> enabled;
    std::vector<bool> separators;
    QTimer::singleShot(0, &m_editor, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu";
            return;
        }
        for (QAction* action : menu->actions()) {
            shown.push_back(action);
            enabled.push_back(action->isEnabled());
            separators.push_back(action->isSeparator());
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), m_editor.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(m_editor.viewport(), &event);

    AbstractTextEditorView& view = m_window.view();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], view.getUndoAction());
    EXPECT_EQ(shown[1], view.getRedoAction());
    EXPECT_EQ(separators, (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_EQ(shown[3], view.getCutAction());
    EXPECT_EQ(shown[4], view.getCopyAction());
    EXPECT_EQ(shown[5], view.getPasteAction());
    EXPECT_FALSE(enabled[5]);
    EXPECT_EQ(shown[0]->text(), QStringLiteral("Undo"));
}

TEST_F(TextEditorTest, CursorMovesAreReportedWithTheCursor)
{
    QSignalSpy moves(&m_editor, qOverload<const QTextCursor&>(&AbstractTextEditor::cursorPositionChanged));
    m_window.setText(QStringLiteral("abc"), 1, 2);
    ASSERT_FALSE(moves.isEmpty());
    const auto reported = moves.constLast().at(0).value<QTextCursor>();
    EXPECT_EQ(reported.anchor(), 1);
    EXPECT_EQ(reported.position(), 2);
}

QTextCharFormat FormatAt(const QTextDocument& document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

TEST_F(TextEditorTest, CharacterFormatsApplyToTheWordUnderTheCursorAndTheNextTyping)
{
    m_window.setText(QStringLiteral("hello world"), 2, 2);
    m_editor.formatBold(true);
    for (int position = 0; position < 5; ++position) {
        EXPECT_EQ(FormatAt(*m_editor.document(), position).fontWeight(), QFont::Bold) << position;
    }
    EXPECT_NE(FormatAt(*m_editor.document(), 6).fontWeight(), QFont::Bold);
    EXPECT_EQ(m_editor.currentCharFormat().fontWeight(), QFont::Bold);

    // Without a word under the cursor only the typing is bold.
    m_window.setText(QString());
    m_editor.formatBold(true);
    QTest::keyClicks(&m_editor, QStringLiteral("X"));
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("X"));
    EXPECT_EQ(FormatAt(*m_editor.document(), 0).fontWeight(), QFont::Bold);

    // A selection takes the format whole.
    m_window.setText(QStringLiteral("one two three"), 2, 9);
    m_editor.formatItalic(true);
    m_editor.formatUnderline(true);
    m_editor.formatFont(QStringLiteral("DejaVu Serif"));
    m_editor.formatFontSize(QStringLiteral("14"));
    m_editor.formatFontColor(QStringLiteral("Dark Red"));
    const QTextCharFormat inside = FormatAt(*m_editor.document(), 5);
    EXPECT_TRUE(inside.fontItalic());
    EXPECT_EQ(inside.underlineStyle(), QTextCharFormat::SingleUnderline);
    EXPECT_EQ(inside.fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Serif")});
    EXPECT_EQ(inside.fontPointSize(), 14.0);
    EXPECT_EQ(inside.foreground().color(), QColor(139, 0, 0));
    EXPECT_EQ(inside.foreground().style(), Qt::SolidPattern);
    EXPECT_FALSE(FormatAt(*m_editor.document(), 0).fontItalic());
    EXPECT_FALSE(FormatAt(*m_editor.document(), 10).fontItalic());

    // A size that is no positive number changes nothing.
    for (const char* size : {"", "big", "0", "-3"}) {
        m_editor.formatFontSize(QString::fromLatin1(size));
        EXPECT_EQ(FormatAt(*m_editor.document(), 5).fontPointSize(), 14.0) << size;
    }

    m_editor.formatBold(false);
    m_editor.formatItalic(false);
    EXPECT_EQ(FormatAt(*m_editor.document(), 5).fontWeight(), QFont::Normal);
    EXPECT_FALSE(FormatAt(*m_editor.document(), 5).fontItalic());
}

TEST_F(TextEditorTest, IndentStopsAtZeroAndHasNoUpperBound)
{
    m_window.setText(QStringLiteral("para"), 0, 0);
    m_editor.formatDecreaseIndent();
    EXPECT_EQ(m_editor.textCursor().blockFormat().indent(), 0);
    EXPECT_FALSE(m_editor.document()->isUndoAvailable());
    for (int step = 0; step < 40; ++step) {
        m_editor.formatIncreaseIndent();
    }
    EXPECT_EQ(m_editor.textCursor().blockFormat().indent(), 40);
    m_editor.formatDecreaseIndent();
    EXPECT_EQ(m_editor.textCursor().blockFormat().indent(), 39);
    m_editor.undo();
    EXPECT_EQ(m_editor.textCursor().blockFormat().indent(), 40);
}

using ListSlot = void (AbstractTextEditor::*)();
using ListFormatSlot = void (AbstractTextEditor::*)(bool);

struct ListStyle
{
    const char* name;
    ListSlot insert;
    ListFormatSlot format;
    QTextListFormat::Style style;
};

const ListStyle ListStyles[] = {
    {"disc", &AbstractTextEditor::insertTextListDisc, &AbstractTextEditor::formatTextListDisc,
     QTextListFormat::ListDisc},
    {"circle", &AbstractTextEditor::insertTextListCircle, &AbstractTextEditor::formatTextListCircle,
     QTextListFormat::ListCircle},
    {"square", &AbstractTextEditor::insertTextListSquare, &AbstractTextEditor::formatTextListSquare,
     QTextListFormat::ListSquare},
    {"decimal", &AbstractTextEditor::insertTextListDecimal, &AbstractTextEditor::formatTextListDecimal,
     QTextListFormat::ListDecimal},
    {"lower alpha", &AbstractTextEditor::insertTextListLowerAlpha, &AbstractTextEditor::formatTextListLowerAlpha,
     QTextListFormat::ListLowerAlpha},
    {"upper alpha", &AbstractTextEditor::insertTextListUpperAlpha, &AbstractTextEditor::formatTextListUpperAlpha,
     QTextListFormat::ListUpperAlpha},
    {"lower roman", &AbstractTextEditor::insertTextListLowerRoman, &AbstractTextEditor::formatTextListLowerRoman,
     QTextListFormat::ListLowerRoman},
    {"upper roman", &AbstractTextEditor::insertTextListUpperRoman, &AbstractTextEditor::formatTextListUpperRoman,
     QTextListFormat::ListUpperRoman},
};

TEST_F(TextEditorTest, ListsAreInsertedAndFormattedPerStyle)
{
    AbstractTextEditor& editor = m_editor;
    for (const ListStyle& list : ListStyles) {
        // Insert: a new paragraph, first item of a new list one indent deeper.
        m_window.setText(QStringLiteral("intro"), 5, 5);
        m_editor.formatIncreaseIndent();
        (editor.*list.insert)();
        QTextCursor cursor = m_editor.textCursor();
        EXPECT_EQ(m_editor.document()->blockCount(), 2) << list.name;
        ASSERT_NE(cursor.currentList(), nullptr) << list.name;
        EXPECT_EQ(cursor.currentList()->format().style(), list.style) << list.name;
        EXPECT_EQ(cursor.currentList()->format().indent(), 2) << list.name;
        EXPECT_EQ(m_editor.document()->firstBlock().textList(), nullptr) << list.name;

        // Format: the paragraph becomes a list; unchecked does nothing.
        m_window.setText(QStringLiteral("item"), 2, 2);
        (editor.*list.format)(false);
        EXPECT_EQ(m_editor.textCursor().currentList(), nullptr) << list.name;
        (editor.*list.format)(true);
        ASSERT_NE(m_editor.textCursor().currentList(), nullptr) << list.name;
        EXPECT_EQ(m_editor.textCursor().currentList()->format().style(), list.style) << list.name;
        EXPECT_EQ(m_editor.textCursor().currentList()->format().indent(), 1) << list.name;
        EXPECT_EQ(m_editor.textCursor().blockFormat().indent(), 0) << list.name;
    }
}

TEST_F(TextEditorTest, FormattingAListChangesOnlyItsStyleAndUnformattingEndsIt)
{
    m_window.setText(QStringLiteral("a\nb"), 0, 3);
    m_editor.formatIncreaseIndent();
    m_editor.formatTextListDisc(true);
    QTextList* list = m_editor.textCursor().currentList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 2);
    QTextListFormat changed = list->format();
    changed.setNumberPrefix(QStringLiteral("("));
    list->setFormat(changed);

    m_editor.formatTextListUpperRoman(true);
    list = m_editor.textCursor().currentList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->format().style(), QTextListFormat::ListUpperRoman);
    EXPECT_EQ(list->format().indent(), 2);
    EXPECT_EQ(list->format().numberPrefix(), QStringLiteral("("));

    m_window.select(3, 3);
    m_editor.unformatTextList();
    EXPECT_EQ(m_editor.textCursor().currentList(), nullptr);
    EXPECT_EQ(m_editor.textCursor().blockFormat().indent(), 0);
    EXPECT_NE(m_editor.document()->firstBlock().textList(), nullptr);

    // Outside a list nothing happens.
    m_editor.formatIncreaseIndent();
    m_editor.unformatTextList();
    EXPECT_EQ(m_editor.textCursor().blockFormat().indent(), 1);
}

TEST_F(TextEditorTest, RulerAndIconAreInsertedAsHtml)
{
    m_window.setText(QStringLiteral("ab"), 1, 1);
    m_editor.insertHorizontalRuler();
    EXPECT_TRUE(m_editor.toHtml().contains(QStringLiteral("<hr")));
    m_editor.undo();
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("ab"));

    m_editor.insertIcon(QStringLiteral(":icons/32x32/table.png"));
    EXPECT_TRUE(m_editor.toHtml().contains(QStringLiteral("<img src=\":icons/32x32/table.png\"")))
        << m_editor.toHtml().toStdString();
}

// The cursor in cell (row, column) of a fresh table of `rows` x `columns`.
QTextTable* TableWithCursorAt(TextEditorWindow& window, int rows, int columns, int row, int column)
{
    window.setText(QString());
    QTextCursor cursor = window.editor().textCursor();
    QTextTable* table = cursor.insertTable(rows, columns);
    window.editor().setTextCursor(table->cellAt(row, column).firstCursorPosition());
    return table;
}

TEST_F(TextEditorTest, RowsAndColumnsAreInsertedAfterTheCellAndNeverDeletedFirst)
{
    struct Case
    {
        int size;
        int at;
        int afterInsert;
        int afterDelete;
    };
    // One, two and three rows (or columns), the cursor in each.
    const Case cases[] = {
        {1, 0, 2, 1}, {2, 0, 3, 2}, {2, 1, 3, 1}, {3, 0, 4, 3}, {3, 1, 4, 2}, {3, 2, 4, 2},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.size) + " at " + std::to_string(c.at);

        QTextTable* table = TableWithCursorAt(m_window, c.size, 2, c.at, 0);
        m_editor.insertRows();
        EXPECT_EQ(table->rows(), c.afterInsert) << "rows " << name;
        // The new row follows the cursor's row: the cursor's cell keeps its row.
        EXPECT_EQ(table->cellAt(m_editor.textCursor()).row(), c.at) << "rows " << name;
        table = TableWithCursorAt(m_window, c.size, 2, c.at, 0);
        m_editor.deleteRows();
        EXPECT_EQ(table->rows(), c.afterDelete) << "rows " << name;

        table = TableWithCursorAt(m_window, 2, c.size, 0, c.at);
        m_editor.insertColumns();
        EXPECT_EQ(table->columns(), c.afterInsert) << "columns " << name;
        table = TableWithCursorAt(m_window, 2, c.size, 0, c.at);
        m_editor.deleteColumns();
        EXPECT_EQ(table->columns(), c.afterDelete) << "columns " << name;
    }

    // Insert row in the last row appends at the end.
    QTextTable* table = TableWithCursorAt(m_window, 2, 1, 1, 0);
    table->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("last"));
    m_editor.setTextCursor(table->cellAt(1, 0).firstCursorPosition());
    m_editor.insertRows();
    ASSERT_EQ(table->rows(), 3);
    EXPECT_EQ(table->cellAt(2, 0).firstCursorPosition().block().text(), QString());
    EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("last"));

    // Outside a table nothing happens.
    m_window.setText(QStringLiteral("no table"));
    m_editor.insertRows();
    m_editor.insertColumns();
    m_editor.deleteRows();
    m_editor.deleteColumns();
    EXPECT_EQ(m_editor.toPlainText(), QStringLiteral("no table"));
    EXPECT_EQ(m_editor.textCursor().currentTable(), nullptr);
}

TEST_F(TextEditorTest, TheEditorsLook)
{
    EXPECT_EQ(m_editor.lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_EQ(m_editor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(m_editor.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        EXPECT_EQ(m_editor.palette().color(group, QPalette::Highlight), QColor(Qt::lightGray));
        EXPECT_EQ(m_editor.palette().color(group, QPalette::HighlightedText), QColor(Qt::black));
    }
    EXPECT_EQ(m_editor.focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(m_editor.parent(), &m_window.view());
}

}  // namespace
