// The document editor never changes a body it shows read-only, against the
// test server over its fixture (product/testserver/fixtures/doceditor.textproto):
// a body shown as its plain text (every proof refused) and one whose steps
// still come in (a step held on the proof's worker) keep every control that
// would change them off, every road of the window (editingroads.h) leaves
// them as they are and the steps go on to the whole page, and Save and the
// close leave the stored body byte for byte; a whole body is edited and
// saved as ever. A paste still coming in steps is one edit: nothing edits or
// undoes half of it, and Save and the close store it whole or not at all.

#include "library/gui/framework/servercall.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/plainshowing.h"
#include "library/gui/richtext/provensteps.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/documents/documentchanges.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "product/client/view/documents/editor/documenteditorview.h"
#include "tests/gui/richtext/editingroads.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/turnuntil.h"
#include "tests/support/windowactions.h"
#include "tests/view/documents/editor/documenteditortestsupport.h"

#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Gale's Plan.
constexpr int PlanDocument = 15300;

// A heading, a list, a table and a bold word, then `tables` more paragraphs
// each with a table: long enough for several steps.
std::string PlanBody(int tables)
{
    QString body = QStringLiteral("<h1>Heading</h1><ul><li>one</li><li>two</li></ul>"
                                  "<table><tr><td>cell</td><td>right</td></tr></table>"
                                  "<p>Some <b>bold</b> words.</p>");
    for (int table = 0; table < tables; ++table) {
        body += QStringLiteral("<p>word%1 %2</p><table><tr><td>cell</td></tr></table>")
                    .arg(table)
                    .arg(QString(3000, QLatin1Char('x')));
    }
    return body.toStdString();
}

// The actions that make a body whole before they act.
const QStringList PlanWholeFirst = {QStringLiteral("Save"), QStringLiteral("Replace"), QStringLiteral("CheckSpelling")};

class DocumentEditorReadOnlyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(editortest::StartAsGale(m_session));
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<DocumentEditorManager>});
    }

    void TearDown() override
    {
        delete m_window.data();
        m_tree.reset();
    }

    // The body as the server holds it now.
    static std::string storedBody()
    {
        const auto now = DocumentNow(PlanDocument);
        EXPECT_TRUE(now);
        return now ? now->document_body() : std::string();
    }

    static void storeBody(const std::string& body)
    {
        ASSERT_TRUE(ServerCall(common::UpdateDocument)
                        .call<zarv::data::UpdateDocumentReply>(DocumentBodyWrite(PlanDocument, body)));
    }

    // Plan, with every right, on the bus and shown.
    // The window's pages are proven with `seams` (the client's when none).
    DocumentEditorView& openPlan(const std::string& body, ProofSeams seams = ProofSeams{})
    {
        m_window =
            new DocumentEditorView(editortest::Document(PlanDocument, editortest::UserId, "Plan", body), nullptr);
        ProofSeams::Give(*m_window, std::move(seams));
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(m_window.data()));
        m_window->show();
        return *m_window;
    }

    static DocumentEditor& Pane(const DocumentEditorView& window) { return editortest::TextEditorOf(window); }

    // Takes every road over a body the editor shows read-only, with the
    // caret at the start, in the table and on a selected word: nothing of
    // the body changes, and steps still coming in go on.
    static void takeEveryRoad(DocumentEditorView& window, bool inSteps)
    {
        testsupport::TakeEveryRoadOverAReadOnlyBody(window, Pane(window), PlanWholeFirst, inSteps,
                                                    {"Heading", "right", "bold"});
        EXPECT_EQ(testsupport::TextChangingControlsOn(window), QStringList());
    }

    testsupport::TestSession m_session{"doceditor.textproto"};
    std::unique_ptr<ApplicationComponent> m_tree;
    QPointer<DocumentEditorView> m_window;
};

// A costly body shows as its plain text: nothing edits it, and Save and the
// close leave its stored formatting byte for byte.
TEST_F(DocumentEditorReadOnlyTest, ABodyShownPlainIsNeverEditedNorSavedOverItsFormatting)
{
    const std::string original = PlanBody(2);
    storeBody(original);
    // Refused at once: the subject is what a body shown plain lets the user
    // do, not the proof that finds it costly.
    DocumentEditorView& window = openPlan(original, testsupport::SeamsOfMode(PageProof::Mode::Refusing));
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !PageSteps::Of(*window.textDocument()).pending(); }));
    ASSERT_NE(PlainShowing::Of(window.textDocument()), nullptr);
    takeEveryRoad(window, false);

    EXPECT_TRUE(window.saveDocument(0));
    window.close();
    EXPECT_FALSE(window.isVisible()) << "an unedited body closes without a question";
    EXPECT_EQ(storedBody(), original);
}

// A long body still coming in steps: nothing the user does edits it or ends
// its steps, which go on to the whole body; Save and the close leave the
// stored body as it was.
TEST_F(DocumentEditorReadOnlyTest, ABodyInStepsIsNeverEditedAndItsStepsGoOnToTheWholeBody)
{
    const std::string original = PlanBody(40);
    storeBody(original);
    testsupport::ProofClock clock;
    testsupport::HeldProofStep held(clock, 1, 0);
    // The program's clock stands still: the subject is the steps, not their cost.
    DocumentEditorView& window = openPlan(original, testsupport::ProofClock::StillProgram(clock.seams()));
    ASSERT_TRUE(held.waitUntilReached());
    // The first step shown, or the body gone on without it.
    ASSERT_TRUE(testsupport::TurnUntil([&] {
        return Pane(window).toPlainText().contains(QStringLiteral("Heading"))
               || !PageSteps::Of(*window.textDocument()).pending();
    }));
    ASSERT_TRUE(PageSteps::Of(*window.textDocument()).pending());
    takeEveryRoad(window, true);
    if (HasFatalFailure()) {
        return;
    }

    held.release();
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !PageSteps::Of(*window.textDocument()).pending(); }));
    EXPECT_TRUE(Pane(window).toPlainText().contains(QStringLiteral("word39 "))) << "the body came in short of its end";
    EXPECT_FALSE(Pane(window).isReadOnly());
    EXPECT_TRUE(testsupport::WindowAction(window, "Save")->isEnabled()) << "a whole body is edited again";
    window.close();
    EXPECT_FALSE(window.isVisible()) << "an unedited body closes without a question";
    EXPECT_EQ(storedBody(), original);
}

// The control: a whole body takes the same roads as an edit, and Save
// stores it.
TEST_F(DocumentEditorReadOnlyTest, AWholeBodyIsEditedAndSaved)
{
    const std::string original = PlanBody(2);
    storeBody(original);
    DocumentEditorView& window = openPlan(original);
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !PageSteps::Of(*window.textDocument()).pending(); }));
    EXPECT_FALSE(Pane(window).isReadOnly());
    for (const char* id : {"Save", "Bold", "InsertHorizontalRuler", "Paste", "IncreaseIndent", "AlignCenter"}) {
        EXPECT_TRUE(testsupport::WindowAction(window, id)->isEnabled()) << id;
    }
    testsupport::WindowAction(window, "InsertHorizontalRuler")->trigger();
    EXPECT_TRUE(window.textDocument()->isModified());
    testsupport::WindowAction(window, "Save")->trigger();
    EXPECT_NE(storedBody(), original);
    EXPECT_NE(storedBody().find("<hr"), std::string::npos);
}

// A long paste still coming in steps (a step held): every road of the
// window leaves the body as the steps made it and the steps go on, also once
// the rights are applied again, and the controls that change the text come
// on again once the paste is whole,
// which one Undo takes out whole and one Redo puts back; Save then stores it
// whole.
TEST_F(DocumentEditorReadOnlyTest, APasteInStepsIsNeverEditedNorUndoneHalfWay)
{
    const std::string original = PlanBody(0);
    storeBody(original);
    DocumentEditorView& window = openPlan(original);
    QTextDocument& body = *window.textDocument();
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !ProvenSteps::Filling(&body); }));
    const QString beforePaste = body.toPlainText();
    testsupport::ProofClock clock;
    // The program's clock stands still: the subject is the steps, not their cost.
    ProofSeams::Give(window, testsupport::ProofClock::StillProgram(clock.seams()));
    testsupport::HeldProofStep held(clock, 1, 0);
    QApplication::clipboard()->setMimeData(testsupport::LongPasteFromElsewhere());
    testsupport::WindowAction(window, "Paste")->trigger();
    ASSERT_TRUE(held.waitUntilReached());
    // The paste's first step shown, or the paste gone on without it.
    ASSERT_TRUE(testsupport::TurnUntil(
        [&] { return body.toPlainText().contains(QStringLiteral("pasted0 ")) || !ProvenSteps::Filling(&body); }));
    ASSERT_TRUE(ProvenSteps::Filling(&body));
    // The rights applied again meanwhile, as a key's tick applies them, give
    // the text back to no road.
    window.setSecurity(window.getDocument().document_security_descriptor());
    testsupport::TakeEveryRoadOverAPasteComingIn(window, Pane(window), {QStringLiteral("Save")});
    if (HasFatalFailure()) {
        return;
    }

    held.release();
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !ProvenSteps::Filling(&body); }));
    EXPECT_EQ(testsupport::PastedPart(body.toPlainText()), "whole");
    for (const char* id : {"Save", "Undo", "Redo", "Bold", "Paste", "IncreaseIndent"}) {
        EXPECT_TRUE(testsupport::WindowAction(window, id)->isEnabled()) << id << " stayed off after the paste";
    }
    testsupport::WindowAction(window, "Undo")->trigger();
    EXPECT_EQ(body.toPlainText(), beforePaste);
    testsupport::WindowAction(window, "Redo")->trigger();
    EXPECT_EQ(testsupport::PastedPart(body.toPlainText()), "whole");
    testsupport::WindowAction(window, "Save")->trigger();
    EXPECT_EQ(testsupport::PastedPart(QString::fromStdString(storedBody())), "whole");
}

// Every road that stores the body or ends the window, taken while a long
// paste still comes in (its first step in, the rest at the next turns):
// what the server stores is the paste whole or none of it, and a window
// that stays open holds the paste whole.
TEST_F(DocumentEditorReadOnlyTest, EveryRoadThatStoresOrClosesTakesAPasteInStepsWhole)
{
    testsupport::MessageBoxes boxes;
    const struct
    {
        const char* road;
        std::function<void(DocumentEditorView&)> take;
        bool closes;
        const char* stored;
    } roads[] = {
        {"Save, whatever is enabled",
         [](DocumentEditorView& window) { emit testsupport::WindowAction(window, "Save")->triggered(false); }, false,
         "whole"},
        {"the revision history shown, then Save",
         [](DocumentEditorView& window) {
             window.toggleRevisionHistory(true);
             window.toggleRevisionHistory(false);
             emit testsupport::WindowAction(window, "Save")->triggered(false);
         },
         false, "whole"},
        {"the close, answered Save",
         [&boxes](DocumentEditorView& window) {
             boxes.answer({QMessageBox::Save});
             window.close();
         },
         true, "whole"},
        {"the close, answered Discard",
         [&boxes](DocumentEditorView& window) {
             boxes.answer({QMessageBox::Discard});
             window.close();
         },
         true, "none"},
    };
    const std::string original = PlanBody(0);
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        storeBody(original);
        // Trusted at once: the subject is what each road takes of a paste in
        // steps, whose first step is in as the paste begins, not the proof.
        DocumentEditorView& window = openPlan(original, testsupport::SeamsOfMode(PageProof::Mode::Trusting));
        QTextDocument& body = *window.textDocument();
        ASSERT_TRUE(testsupport::TurnUntil([&] { return !ProvenSteps::Filling(&body); }));
        QApplication::clipboard()->setMimeData(testsupport::LongPasteFromElsewhere());
        testsupport::WindowAction(window, "Paste")->trigger();
        ASSERT_TRUE(ProvenSteps::Filling(&body)) << "the paste came in at once";
        ASSERT_NE(testsupport::PastedPart(body.toPlainText()), "none") << "the first step is not in";

        road.take(window);
        EXPECT_EQ(testsupport::PastedPart(QString::fromStdString(storedBody())), road.stored);
        EXPECT_EQ(!window.isVisible(), road.closes);
        if (window.isVisible()) {
            EXPECT_FALSE(ProvenSteps::Filling(&body));
            EXPECT_EQ(testsupport::PastedPart(body.toPlainText()), "whole");
        }
        delete m_window.data();
    }
}

}  // namespace
