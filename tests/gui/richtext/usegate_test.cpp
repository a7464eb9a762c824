// Every way a text leaves a text widget, or comes into an editor, passes its
// window's gate: each road of the outlets × each way the judge may find the
// use (granted, the right taken away, the record not read, the gate gone). A
// use that was not granted leaves nothing on the clipboard, in a drag, in a
// file dialog or on a printer, pastes nothing, counts nothing, and says why
// once on the window's status bar. A use behind a dialog is judged again
// once the dialog has closed, on what the judge finds then.

#include "library/gui/framework/usegate.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/abstracttexteditor.h"
#include "library/gui/richtext/abstracttexteditorview.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/textreader.h"
#include "tests/gui/richtext/texteditorwindow.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/printdriver.h"
#include "tests/support/proofseams.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::DialogGuard;
using testsupport::WhenModal;

const QString Secret = QStringLiteral("secret");

// A judge whose verdict the case sets; it keeps the uses it was asked.
class ScriptedJudge : public UseJudge
{
public:
    UseVerdict judge(Use use) override
    {
        asked.push_back(use);
        return verdict;
    }

    UseVerdict verdict;
    std::vector<Use> asked;
};

// How the judge finds the use, or the gate gone before it.
struct Finding
{
    const char* name;
    UseVerdict verdict;
    bool gateGone;
};

const Finding Findings[] = {
    {"granted", UseVerdict::Granted(), false},
    {"the right taken away", UseVerdict::Refused(QStringLiteral("The author no longer allows this.")), false},
    {"the record not read", UseVerdict::Unread(QStringLiteral("The server did not answer.")), false},
    {"the gate gone", UseVerdict::Granted(), true},
};

// A text widget in a window with a gate, "secret" selected.
class GatedWidget
{
public:
    virtual ~GatedWidget() = default;
    virtual AbstractTextReader& edit() = 0;
    virtual QMainWindow& window() = 0;
    virtual bool isEditor() const = 0;

    UseGate* gate() const { return m_gate; }

protected:
    void gateIt()
    {
        m_gate = new UseGate(window());
        m_gate->setJudge(&judge);
        edit().setUseGate(m_gate);
    }

public:
    ScriptedJudge judge;

private:
    QPointer<UseGate> m_gate;
};

class GatedEditor : public GatedWidget
{
public:
    GatedEditor()
    {
        m_window.view().getCopyAction()->setEnabled(true);
        m_window.view().setCentralWidget(&m_window.editor());
        m_window.setText(Secret, 0, 6);
        gateIt();
    }
    AbstractTextReader& edit() override { return m_window.editor(); }
    QMainWindow& window() override { return m_window.view(); }
    bool isEditor() const override { return true; }
    AbstractTextEditor& editor() { return m_window.editor(); }
    AbstractTextEditorView& view() { return m_window.view(); }

private:
    testsupport::TextEditorWindow m_window;
};

class GatedChainReader : public GatedWidget
{
public:
    GatedChainReader()
        : m_reader(new TextReader(&m_window))
    {
        m_window.setCentralWidget(m_reader);
        m_reader->setDocument(new TextDocument(m_reader));
        m_reader->setReadOnly(true);
        m_reader->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_copyAction.setEnabled(true);
        m_reader->setCopyAction(&m_copyAction);
        m_reader->setPlainText(Secret);
        m_reader->selectAll();
        gateIt();
    }
    AbstractTextReader& edit() override { return *m_reader; }
    QMainWindow& window() override { return m_window; }
    bool isEditor() const override { return false; }

private:
    QMainWindow m_window;
    TextReader* m_reader;
    QAction m_copyAction;
};

QClipboard* GateClipboard()
{
    return QGuiApplication::clipboard();
}

// What leaves by a road: text on the clipboard or in a drag, or a dialog
// that would write a file or print.
enum class Outlet
{
    Clipboard,
    Drag,
    FileDialog,
    PrintDialog,
    PreviewDialog
};

struct Road
{
    const char* name;
    Use use;
    Outlet outlet;
    bool editorOnly;
    std::function<void(GatedWidget&)> take;
};

// The roads of the outlets, each as the user takes it.
const std::vector<Road>& Roads()
{
    static const std::vector<Road> roads = {
        {"Edit, Copy", Use::Copy, Outlet::Clipboard, false,
         [](GatedWidget& widget) { widget.edit().copyToClipboard(); }},
        {"the copy key", Use::Copy, Outlet::Clipboard, false,
         [](GatedWidget& widget) { QTest::keySequence(&widget.edit(), QKeySequence::Copy); }},
        {"Edit, Cut", Use::Copy, Outlet::Clipboard, true,
         [](GatedWidget& widget) { static_cast<GatedEditor&>(widget).editor().cutToClipboard(); }},
        {"the cut key", Use::Copy, Outlet::Clipboard, true,
         [](GatedWidget& widget) { QTest::keySequence(&widget.edit(), QKeySequence::Cut); }},
        // The text edit's own copy hands the selection out as it does to the
        // primary selection: judged when it is taken.
        {"the selection offered and taken", Use::Copy, Outlet::Clipboard, false,
         [](GatedWidget& widget) { widget.edit().copy(); }},
        {"a drag", Use::Copy, Outlet::Drag, false, [](GatedWidget&) {}},
        {"Export to Text File", Use::ExportToTextFile, Outlet::FileDialog, false,
         [](GatedWidget& widget) { widget.edit().exportToTextFile(QStringLiteral("secret.txt")); }},
        {"Export to PDF File", Use::ExportToPdfFile, Outlet::FileDialog, false,
         [](GatedWidget& widget) { widget.edit().exportToPdfFile(QStringLiteral("secret.pdf")); }},
        {"Print", Use::Print, Outlet::PrintDialog, false, [](GatedWidget& widget) { widget.edit().print(QString()); }},
        {"Print Preview", Use::Print, Outlet::PreviewDialog, false,
         [](GatedWidget& widget) { widget.edit().printPreview(QString()); }},
    };
    return roads;
}

using WidgetFactory = std::function<std::unique_ptr<GatedWidget>()>;

struct WidgetKind
{
    const char* name;
    WidgetFactory make;
};

const WidgetKind WidgetKinds[] = {
    {"the editor", [] { return std::unique_ptr<GatedWidget>(new GatedEditor); }},
    {"the chain reader", [] { return std::unique_ptr<GatedWidget>(new GatedChainReader); }},
};

// Answers the dialog of the outlet, when one shows, with Cancel; whether it
// showed.
template <typename Dialog>
std::shared_ptr<bool> ExpectDialog()
{
    auto shown = std::make_shared<bool>(false);
    WhenModal<Dialog>([shown](Dialog* dialog) {
        *shown = true;
        dialog->reject();
    });
    return shown;
}

class UseGateTest : public ::testing::Test
{
protected:
    void SetUp() override { GateClipboard()->clear(); }
    void TearDown() override
    {
        GateClipboard()->clear();
        testsupport::EndDrags();
    }
};

TEST_F(UseGateTest, EveryRoadOutOfATextWidgetLetsOutOnlyWhatTheGateGrants)
{
    for (const WidgetKind& kind : WidgetKinds) {
        for (const Road& road : Roads()) {
            if (road.editorOnly && std::string(kind.name) != "the editor") {
                continue;
            }
            for (const Finding& finding : Findings) {
                SCOPED_TRACE(std::string(kind.name) + ", " + road.name + ", " + finding.name);
                GateClipboard()->clear();
                const std::unique_ptr<GatedWidget> widget = kind.make();
                widget->judge.verdict = finding.verdict;
                if (finding.gateGone) {
                    delete widget->gate();
                }
                const bool granted = !finding.gateGone && finding.verdict.granted();
                QSignalSpy copies(&widget->edit(), &AbstractTextReader::copyBytesToClipboard);
                std::unique_ptr<QSignalSpy> cuts;
                if (widget->isEditor()) {
                    cuts = std::make_unique<QSignalSpy>(&static_cast<GatedEditor&>(*widget).editor(),
                                                        &AbstractTextEditor::cutBytesToClipboard);
                }

                DialogGuard guard;
                std::shared_ptr<bool> dialogShown;
                if (granted) {
                    guard.allow<QFileDialog>();
                    guard.allow<QPrintDialog>();
                    guard.allow<QPrintPreviewDialog>();
                    if (road.outlet == Outlet::FileDialog) {
                        dialogShown = ExpectDialog<QFileDialog>();
                    } else if (road.outlet == Outlet::PrintDialog) {
                        dialogShown = ExpectDialog<QPrintDialog>();
                    } else if (road.outlet == Outlet::PreviewDialog) {
                        dialogShown = ExpectDialog<QPrintPreviewDialog>();
                    }
                }

                QString left;
                if (road.outlet == Outlet::Drag) {
                    const QMimeData* dragged = testsupport::DragSelection(widget->edit());
                    left = dragged ? dragged->text() : QString();
                    QTest::mouseRelease(widget->edit().viewport(), Qt::LeftButton);
                } else {
                    road.take(*widget);
                    const QMimeData* data = GateClipboard()->mimeData();
                    left = data ? data->text() : QString();
                    if (data) {
                        EXPECT_EQ(data->text(), left) << "read again";
                    }
                }

                if (!finding.gateGone) {
                    EXPECT_FALSE(widget->judge.asked.empty()) << "the judge was not asked";
                    if (!widget->judge.asked.empty()) {
                        EXPECT_EQ(widget->judge.asked.front(), road.use);
                    }
                }
                if (dialogShown) {
                    EXPECT_TRUE(*dialogShown);
                }
                testsupport::EndDrags();
                const int counted = copies.size() + (cuts ? cuts->size() : 0);
                if (road.outlet == Outlet::Clipboard || road.outlet == Outlet::Drag) {
                    EXPECT_EQ(left, granted ? Secret : QString());
                    // One selection that left, one count, however often it
                    // was read.
                    EXPECT_EQ(counted, granted ? 1 : 0);
                }
                if (!granted) {
                    EXPECT_EQ(counted, 0);
                    if (!finding.gateGone) {
                        EXPECT_EQ(widget->window().statusBar()->currentMessage(), finding.verdict.why);
                    }
                    // A refused cut leaves the text where it was.
                    EXPECT_EQ(widget->edit().toPlainText(), Secret);
                }
                testsupport::EndDrags();
            }
        }
    }
}

// The outlets behind a dialog ask the gate again once it has closed: the
// judge finds otherwise while the dialog is open (or the gate goes then).
// A print to a file is a print and an export to PDF, the preview's print
// from its own print dialog too. Nothing is written and nothing counted
// unless each use asked then is granted.
TEST_F(UseGateTest, AUseBehindADialogIsJudgedAgainOnceTheDialogHasClosed)
{
    struct DialogRoad
    {
        const char* name;
        // The uses asked once the dialog has closed, in turn, when each is
        // granted.
        std::vector<Use> askedAfter;
        std::function<void(GatedWidget&, const QString& path, const std::function<void()>& meanwhile)> take;
    };
    const auto chooseFile = [](const QString& path, const std::function<void()>& meanwhile) {
        WhenModal<QFileDialog>([path, meanwhile](QFileDialog* dialog) {
            meanwhile();
            dialog->selectFile(path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    const std::vector<DialogRoad> roads = {
        {"Export to Text File",
         {Use::ExportToTextFile},
         [&chooseFile](GatedWidget& widget, const QString& path, const std::function<void()>& meanwhile) {
             chooseFile(path + QStringLiteral(".txt"), meanwhile);
             widget.edit().exportToTextFile(QStringLiteral("secret"));
         }},
        {"Export to PDF File",
         {Use::ExportToPdfFile},
         [&chooseFile](GatedWidget& widget, const QString& path, const std::function<void()>& meanwhile) {
             chooseFile(path + QStringLiteral(".pdf"), meanwhile);
             widget.edit().exportToPdfFile(QStringLiteral("secret"));
         }},
        {"Print to a file",
         {Use::Print, Use::ExportToPdfFile},
         [](GatedWidget& widget, const QString& path, const std::function<void()>& meanwhile) {
             testsupport::WhenPrintDialogPrintsTo(path + QStringLiteral(".pdf"),
                                                  [meanwhile](QPrintDialog*) { meanwhile(); });
             widget.edit().print(QString());
         }},
        {"the preview's print to a file",
         {Use::Print, Use::ExportToPdfFile},
         [](GatedWidget& widget, const QString& path, const std::function<void()>& meanwhile) {
             testsupport::WhenPreviewPrintsTo(path + QStringLiteral(".pdf"),
                                              [meanwhile](QPrintDialog*) { meanwhile(); });
             widget.edit().printPreview(QString());
         }},
    };
    for (const WidgetKind& kind : WidgetKinds) {
        for (const DialogRoad& road : roads) {
            for (const Finding& finding : Findings) {
                SCOPED_TRACE(std::string(kind.name) + ", " + road.name + ", " + finding.name);
                const std::unique_ptr<GatedWidget> widget = kind.make();
                widget->edit().setPrintToFileAllowed(true);
                QTemporaryDir folder;
                const QString path = folder.filePath(QStringLiteral("secret"));
                const bool granted = !finding.gateGone && finding.verdict.granted();
                QSignalSpy exportedText(&widget->edit(), &AbstractTextReader::exportBytesToTextFile);
                QSignalSpy exportedPdf(&widget->edit(), &AbstractTextReader::exportBytesToPdfFile);
                QSignalSpy printed(&widget->edit(), &AbstractTextReader::printBytes);
                bool dialogShown = false;
                const std::function<void()> meanwhile = [&widget, &finding, &dialogShown]() {
                    dialogShown = true;
                    widget->judge.asked.clear();
                    if (finding.gateGone) {
                        delete widget->gate();
                    } else {
                        widget->judge.verdict = finding.verdict;
                    }
                };
                road.take(*widget, path, meanwhile);

                EXPECT_TRUE(dialogShown);
                const bool written = QFileInfo::exists(path + QStringLiteral(".txt"))
                                     || QFileInfo::exists(path + QStringLiteral(".pdf"));
                EXPECT_EQ(written, granted);
                EXPECT_EQ(exportedText.size() + exportedPdf.size() + printed.size(), granted ? 1 : 0);
                if (!finding.gateGone) {
                    // The first use refused ends the asking.
                    const std::vector<Use> asked =
                        granted ? road.askedAfter : std::vector<Use>{road.askedAfter.front()};
                    EXPECT_EQ(widget->judge.asked, asked);
                }
                if (!granted && !finding.gateGone) {
                    EXPECT_EQ(widget->window().statusBar()->currentMessage(), finding.verdict.why);
                }
            }
        }
    }
}

// Every road into an editor from elsewhere (the menu's paste, the paste
// keys, the middle button's primary selection as the text edit hands it to
// its intake, a drop) asks the gate for a paste as the text comes in; a
// paste refused leaves the record and the counts as they were.
TEST_F(UseGateTest, EveryRoadIntoAnEditorPastesOnlyWhatTheGateGrants)
{
    struct Intake : DocumentEditor
    {
        using AbstractTextEditor::insertFromMimeData;
    };
    const QString pasted = QStringLiteral("pasted");
    struct PasteRoad
    {
        const char* name;
        std::function<void(AbstractTextEditor&, const QMimeData&)> take;
    };
    const std::vector<PasteRoad> roads = {
        {"Edit, Paste", [](AbstractTextEditor& editor, const QMimeData&) { editor.pasteFromClipboard(); }},
        {"the paste key", [](AbstractTextEditor& editor,
                             const QMimeData&) { QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](AbstractTextEditor& editor,
                            const QMimeData&) { QTest::keyClick(&editor, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the middle button's primary selection",
         [](AbstractTextEditor& editor, const QMimeData& data) {
             const auto intake = &Intake::insertFromMimeData;
             (editor.*intake)(&data);
         }},
        {"a drop", [](AbstractTextEditor& editor, const QMimeData& data) { testsupport::DropAt(editor, data, 6); }},
    };
    for (const PasteRoad& road : roads) {
        for (const Finding& finding : Findings) {
            SCOPED_TRACE(std::string(road.name) + ", " + finding.name);
            GatedEditor widget;
            // Trusted at once: the subject is the gate, not the paste's proof.
            ProofSeams::Give(widget.view(), testsupport::SeamsOfMode(PageProof::Mode::Trusting));
            widget.view().getPasteAction()->setEnabled(true);
            QTextCursor end = widget.editor().textCursor();
            end.movePosition(QTextCursor::End);
            widget.editor().setTextCursor(end);
            widget.judge.verdict = finding.verdict;
            if (finding.gateGone) {
                delete widget.gate();
            }
            const bool granted = !finding.gateGone && finding.verdict.granted();
            GateClipboard()->setText(pasted);
            QMimeData data;
            data.setText(pasted);
            QSignalSpy counted(&widget.editor(), &AbstractTextEditor::pasteBytesFromClipboard);

            road.take(widget.editor(), data);

            EXPECT_EQ(widget.editor().toPlainText(), granted ? Secret + pasted : Secret);
            EXPECT_EQ(counted.size(), granted ? 1 : 0);
            if (!finding.gateGone) {
                EXPECT_EQ(widget.judge.asked, std::vector<Use>{Use::Paste});
            }
            if (!granted && !finding.gateGone) {
                EXPECT_EQ(widget.window().statusBar()->currentMessage(), finding.verdict.why);
            }
        }
    }
}

// The judge is asked at the use, not before: a widget without a gate lets
// everything out as its window's actions allow, and a gate without a judge
// grants every use of a record the user owns.
TEST_F(UseGateTest, AGateWithoutAJudgeGrantsAndAsksNobody)
{
    GatedEditor widget;
    widget.gate()->setJudge(nullptr);
    widget.edit().copyToClipboard();
    EXPECT_EQ(GateClipboard()->text(), Secret);
    EXPECT_TRUE(widget.judge.asked.empty());
}

// The selection offered to the primary selection is judged once, when it is
// first taken, and a refusal holds for every later take.
TEST_F(UseGateTest, AnOfferedSelectionIsJudgedOnceWhenFirstTaken)
{
    GatedEditor widget;
    QSignalSpy copies(&widget.edit(), &AbstractTextReader::copyBytesToClipboard);
    widget.edit().copy();
    EXPECT_TRUE(widget.judge.asked.empty()) << "judged before anyone took it";
    EXPECT_EQ(GateClipboard()->text(), Secret);
    EXPECT_EQ(GateClipboard()->text(), Secret);
    EXPECT_EQ(widget.judge.asked.size(), 1u);
    EXPECT_EQ(copies.size(), 1);

    widget.judge.verdict = UseVerdict::Refused(QStringLiteral("no"));
    widget.edit().copy();
    EXPECT_EQ(GateClipboard()->text(), QString());
    widget.judge.verdict = UseVerdict::Granted();
    EXPECT_EQ(GateClipboard()->text(), QString());
    EXPECT_EQ(widget.judge.asked.size(), 2u);
    EXPECT_EQ(copies.size(), 1);
}

}  // namespace
