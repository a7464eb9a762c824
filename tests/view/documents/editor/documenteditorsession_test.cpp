// The document editor end to end: opened by its manager from the replies to a
// document browser on the client's bus, saving to and closing against the
// project's test server over the editor's fixture
// (product/testserver/fixtures/doceditor.textproto) under its open session.

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/textdocument.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/component/logonsession.h"
#include "product/client/view/documents/browser/documentbrowserview.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/pagesin.h"
#include "tests/support/printdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/view/documents/editor/documenteditortestsupport.h"

#include "logeventcopydocumenttoclipboardrequest3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "updatedocumentrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using editortest::Document;
using editortest::StartAsGale;
using editortest::Type;
using editortest::UserId;
using testsupport::MessageBoxes;
using testsupport::ShownBox;

// A window of another part of the client, hung on the bus: it records the
// events and the replies that reach the windows.
class OtherWindow : public AbstractViewWindow
{
public:
    OtherWindow()
        : AbstractViewWindow(nullptr)
    {}

    // Keeps the major code alone: the minor code and the payload are dropped, so a test can
    // compare which kinds of event came and in what order, but not what they carried.
    void receiveEvent(const common::Evcode majorEvcode, const common::Evcode, const std::string&) override
    {
        events.push_back(majorEvcode);
    }

    // The error codes are dropped too, so a refused reply is recorded just like an accepted one.
    void receiveReply(const common::Opcode majorOpcode,
                      const common::Opcode,
                      const std::string&,
                      const common::Ercode,
                      const common::Ercode,
                      const std::string&) override
    {
        replies.push_back(majorOpcode);
    }

    // Grows in order of arrival from the moment the window is on the bus, opening traffic
    // included; a test that looks at one action clears both lists just before it.
    std::vector<common::Evcode> events;
    std::vector<common::Opcode> replies;
};

// Holds a session against the test server, the client's component tree with the editor's manager
// in it, and two more windows on its bus: a browser to open documents with, and a bystander that
// records what reaches it. A test opens a document, takes the window from theEditor(), acts on it,
// then compares the window's state, the requests in `sent` and the document read back with
// Stored().
class DocumentEditorSessionTest : public ::testing::Test
{
protected:
    // The faults go to the session as it is constructed, so a derived fixture has to choose them
    // in its own constructor; SetUp() is too late.
    explicit DocumentEditorSessionTest(const std::vector<std::string>& faults = {},
                                       const char* fixture = "doceditor.textproto")
        : m_session(fixture, faults)
    {}

    // The log-on comes first, then the tree, then the windows, which need the tree to be
    // connected. When an assertion here fails, the test body is skipped but TearDown() still runs,
    // so that must cope with a browser or tree that was not made.
    void SetUp() override
    {
        ASSERT_TRUE(StartAsGale(m_session));
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<DocumentEditorManager>});
        m_manager = m_tree->findChild<DocumentEditorManager*>();
        ASSERT_NE(m_manager, nullptr);
        m_browser = new DocumentBrowserView(nullptr);
        ASSERT_TRUE(m_tree->connectAbstractViewWindow(m_browser.data()));
        ASSERT_TRUE(m_tree->connectAbstractViewWindow(&m_other));
    }

    // The windows go before the tree they are connected to, and the session outlives them all as a
    // member. Deleting a null browser or resetting an empty tree does nothing, which covers a
    // SetUp() that stopped early.
    void TearDown() override
    {
        // The loop runs over a vector of its own, so deleting a window inside it does not disturb
        // the walk.
        for (DocumentEditorView* editor : editors()) {
            // Many tests end with edits still unsaved; the mark is taken off so that the deletion
            // finds a document with nothing to save.
            editor->textDocument()->setModified(false);
            delete editor;
        }
        delete m_browser.data();
        m_tree.reset();
    }

    // Finds the windows through the application, since the manager opens them and hands no pointer
    // to the test. A closed window that still waits for its deletion is hidden and so is not
    // counted, which lets a test close one editor and open the next.
    static std::vector<DocumentEditorView*> editors()
    {
        std::vector<DocumentEditorView*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<DocumentEditorView*>(widget); editor && editor->isVisible()) {
                found.push_back(editor);
            }
        }
        return found;
    }

    // The one open editor, with the requests it sends recorded.
    DocumentEditorView* theEditor()
    {
        // Expected, not asserted: gtest's fatal assertions need a function that returns void. The
        // caller gets null when there is no editor or more than one, and has to assert on it.
        const std::vector<DocumentEditorView*> open = editors();
        EXPECT_EQ(open.size(), 1u);
        if (open.size() != 1) {
            return nullptr;
        }
        // Call this once for each window: a second call connects a second recorder, and each
        // request would then stand twice in `sent`. The recorder writes into the fixture, so the
        // window must be gone before the fixture is.
        QObject::connect(open[0], &DocumentEditorView::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string&) {
                             sent.emplace_back(major, minor);
                         });
        EXPECT_TRUE(testsupport::PagesIn(*open[0]));
        return open[0];
    }

    // Found by its place, the first on the toolbar, so a new action put in front of Save would
    // make the tests trigger that one instead.
    static QAction* SaveAction(DocumentEditorView& editor)
    {
        return editor.findChild<QToolBar*>(QStringLiteral("StandardToolBar"))->actions().value(0);
    }

    // The document as the server keeps it now.
    static zarv::data::Document Stored(int documentId)
    {
        // Asked of the server directly and not through the editor, so the read leaves `sent` as it
        // was and shows what was stored, whatever the window believes.
        zarv::data::SelectDocumentRequest request;
        request.set_document_id(documentId);
        const auto reply =
            ServerCall(common::SelectDocument, common::Untagged).call<zarv::data::SelectDocumentReply>(request);
        // Any other count fails the test but lets it go on with an empty document, so the
        // comparisons that follow may fail as well; this is the failure to read first.
        EXPECT_TRUE(reply && reply->document_size() == 1);
        return reply && reply->document_size() == 1 ? reply->document(0) : zarv::data::Document();
    }

    // Declared first and so destroyed last: the members below are gone before the session ends.
    testsupport::TestSession m_session;
    std::unique_ptr<ApplicationComponent> m_tree;
    // Owned by the tree, which it was found in; not to be used once the tree is reset.
    DocumentEditorManager* m_manager = nullptr;
    QPointer<DocumentBrowserView> m_browser;
    OtherWindow m_other;
    // The major and minor code of each request from the windows that theEditor() returned, oldest
    // first. Requests of the browser or of the other window are not in it.
    std::vector<std::pair<common::Opcode, common::Opcode>> sent;
};

// The document handed to the browser has an empty body, so the text "Plan" found in the editor is
// the server's. The star after the name follows the unsaved edits: it comes with the typing, goes
// with the save and would come again with the second edit.
TEST_F(DocumentEditorSessionTest, PlanOpensFromTheBrowserSavesAndAsksBeforeUnsavedEditsAreClosedAway)
{
    m_browser->openDocument(Document(15300, UserId, "Plan", "", 0));
    DocumentEditorView* editor = theEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Plan [127.0.0.1]"));
    EXPECT_EQ(editor->textDocument()->toPlainText(), QStringLiteral("Plan"));

    Type(*editor, QStringLiteral(" for Q3"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Plan* [127.0.0.1]"));
    SaveAction(*editor)->trigger();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Plan [127.0.0.1]"));
    // The stored body must equal the editor's own HTML of the whole document, so lost formatting
    // fails here as well as lost text.
    EXPECT_EQ(QString::fromStdString(Stored(15300).document_body()), DocumentHtml(*editor->textDocument()));

    Type(*editor, QStringLiteral(" and Q4"));
    MessageBoxes boxes;
    // Queued before the close, because the question is asked and answered inside close().
    boxes.answer({QMessageBox::Cancel});
    editor->close();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_TRUE(editor->isVisible());
}

// Save and close, by the reply that a save gets and the road it takes.
enum class Road
{
    SaveAction,
    CloseAndSave,
    CloseAndDiscard,
    CloseAndCancel
};

struct SaveCase
{
    // Becomes the end of the gtest name, so it has to be unique among the rows and made of letters
    // and digits.
    const char* name;
    std::vector<std::string> faults;
    int documentId;
    Road road;
    // The minor code of the UpdateDocument sent, or none.
    std::optional<common::Opcode> minorSent;
    // What is expected afterwards. The two are independent: after Discard the window is gone while
    // its document still counts as modified, since nothing was saved.
    bool open;
    bool modified;
    // The reason of the warning that the changes were not saved, or none.
    QString warning;
    // The save's reply never came: the warning says that the changes may
    // not have been saved, since the server may have saved them all the
    // same.
    bool unconfirmed = false;
};

// Takes the parameter through WithParamInterface because the session fixture already is a test.
// GetParam() can be read in the constructor, which is where the row's faults are needed.
class DocumentEditorSaveTest : public DocumentEditorSessionTest, public ::testing::WithParamInterface<SaveCase>
{
protected:
    DocumentEditorSaveTest()
        : DocumentEditorSessionTest(GetParam().faults)
    {}
};

// The rows below copy these strings as they are built, so the strings must stay above the table:
// globals of one file are initialized in the order they are written.
const QString Refused66 = QStringLiteral("The server refused the request (code 66).");
const QString NoReply = QStringLiteral("No reply from the server.");
// The server holds no document 15399: its refusal is read as the document
// deleted elsewhere, and said so in words.
const QString DeletedElsewhere =
    QStringLiteral("Another session deleted the document: its text can no longer be saved.");

// A minor code of 0 still means that a save was sent; std::nullopt means that none was. Each
// failure comes twice, from the action and on closing, and both times the window stays open with
// its edits still marked as unsaved.
const SaveCase SaveCases[] = {
    {"AcceptedFromTheAction", {}, 15300, Road::SaveAction, 0, true, false, {}},
    {"DeletedElsewhereFromTheAction", {}, 15399, Road::SaveAction, 0, true, true, DeletedElsewhere},
    {"ErrorCodesFromTheAction", {"error-codes=66,1@53"}, 15300, Road::SaveAction, 0, true, true, Refused66},
    {"NoReplyFromTheAction", {"no-reply@53"}, 15300, Road::SaveAction, 0, true, true, NoReply, true},
    {"AcceptedOnClosing", {}, 15300, Road::CloseAndSave, common::CloseDocumentEditorView, false, false, {}},
    {"DeletedElsewhereOnClosing",
     {},
     15399,
     Road::CloseAndSave,
     common::CloseDocumentEditorView,
     true,
     true,
     DeletedElsewhere},
    {"ErrorCodesOnClosing",
     {"error-codes=66,1@53"},
     15300,
     Road::CloseAndSave,
     common::CloseDocumentEditorView,
     true,
     true,
     Refused66},
    {"NoReplyOnClosing",
     {"no-reply@53"},
     15300,
     Road::CloseAndSave,
     common::CloseDocumentEditorView,
     true,
     true,
     NoReply,
     true},
    {"Discard", {}, 15300, Road::CloseAndDiscard, std::nullopt, false, true, {}},
    {"Cancel", {}, 15300, Road::CloseAndCancel, std::nullopt, true, true, {}},
};

// Takes one row's road and compares four things: requests sent, window open, document modified,
// warnings shown. For ErrorCodesOnClosing the question is answered Save, one UpdateDocument goes
// out with the closing minor code, the reply carries code 66, and the window stays open, modified,
// with one warning.
TEST_P(DocumentEditorSaveTest, TheReplyAndTheRoadDecideWhatBecomesOfTheWindow)
{
    const SaveCase& row = GetParam();
    // Given to the manager whole, body included, so that 15399 gets a window too although the
    // server holds no such document.
    m_manager->openDocument(Document(row.documentId, UserId, row.documentId == 15300 ? "Plan" : "Ghost", "<p>x</p>"));
    // Guarded, because a close that succeeds may delete the window before the checks at the end.
    QPointer<DocumentEditorView> editor = theEditor();
    ASSERT_FALSE(editor.isNull());
    Type(*editor, QStringLiteral("!"));
    // Read now: after the road the window may be gone, and the warning's text is compared with
    // this name.
    const QString name = QString::fromStdString(editor->getDocument().document_name());

    MessageBoxes boxes;
    TextDocument* body = editor->textDocument();
    // Starts as true because the typing above has already modified the document and the listener
    // hears later changes alone. The flag is followed here since the document may no longer exist
    // when it is checked.
    bool modified = true;
    // The connection ends with the test, before the window is deleted.
    QObject listening;
    QObject::connect(body, &QTextDocument::modificationChanged, &listening,
                     [&modified](bool changed) { modified = changed; });
    switch (row.road) {
    case Road::SaveAction:
        SaveAction(*editor)->trigger();
        break;
    case Road::CloseAndSave:
        boxes.answer({QMessageBox::Save});
        editor->close();
        break;
    case Road::CloseAndDiscard:
        boxes.answer({QMessageBox::Discard});
        editor->close();
        break;
    case Road::CloseAndCancel:
        boxes.answer({QMessageBox::Cancel});
        editor->close();
        break;
    }

    std::vector<std::pair<common::Opcode, common::Opcode>> expected;
    if (row.minorSent) {
        expected.emplace_back(common::UpdateDocument, *row.minorSent);
    }
    EXPECT_EQ(sent, expected);
    // Both a deleted window and a hidden one count as closed.
    EXPECT_EQ(!editor.isNull() && editor->isVisible(), row.open);
    EXPECT_EQ(modified, row.modified);
    std::vector<QString> warnings;
    const QString notSaved = row.unconfirmed ? QStringLiteral("The changes to %1 may not have been saved.")
                                             : QStringLiteral("The changes to %1 were not saved.");
    // The close question lands among the boxes too, so a warning is picked out by its exact text.
    // A lost reply expects "may not have been saved"; with the other wording the box would not
    // match, and the list would come up short.
    for (const ShownBox& box : boxes.shown()) {
        if (box.text == notSaved.arg(name)) {
            warnings.push_back(box.informativeText);
        }
    }
    EXPECT_EQ(warnings, row.warning.isEmpty() ? std::vector<QString>() : std::vector<QString>{row.warning});
}

INSTANTIATE_TEST_SUITE_P(Replies,
                         DocumentEditorSaveTest,
                         ::testing::ValuesIn(SaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// The rename comes from another window while the editor holds unsaved edits. The editor must take
// the new name into its title, keep its star, and still ask before closing.
TEST_F(DocumentEditorSessionTest, ARenameInTheBrowserKeepsTheEditsUnsavedAndASaveKeepsTheNewName)
{
    m_browser->openDocument(Document(15300, UserId, "Plan", "", 0));
    DocumentEditorView* editor = theEditor();
    ASSERT_NE(editor, nullptr);
    Type(*editor, QStringLiteral(" edited"));

    // Carries the id and the new name and nothing else; the minor code RenameDocument goes with
    // it.
    zarv::data::UpdateDocumentRequest rename;
    rename.mutable_document()->set_document_id(15300);
    rename.mutable_document()->set_document_name("Plan B");
    m_browser->sendRequest(common::UpdateDocument, common::RenameDocument, rename);
    EXPECT_EQ(Stored(15300).document_name(), "Plan B");
    EXPECT_TRUE(editor->textDocument()->isModified());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Plan B* [127.0.0.1]"));

    {
        MessageBoxes boxes;
        boxes.answer({QMessageBox::Cancel});
        editor->close();
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(editor->isVisible());
    }

    // A save that sent back the name the window was opened with would undo the rename. The
    // description and the folder are compared as well, to show that neither the rename nor the
    // save emptied them.
    SaveAction(*editor)->trigger();
    EXPECT_FALSE(editor->textDocument()->isModified());
    const zarv::data::Document stored = Stored(15300);
    EXPECT_EQ(stored.document_name(), "Plan B");
    EXPECT_EQ(stored.document_description(), "Milestones");
    EXPECT_EQ(stored.document_folder_id(), 15110);
    EXPECT_EQ(QString::fromStdString(stored.document_body()), DocumentHtml(*editor->textDocument()));
}

// The window works under the key's rights, 3, while the document itself is stored with 4095. Were
// the save to send the window's descriptor along, the stored permissions would come back as 3.
TEST_F(DocumentEditorSessionTest, AnEditorOpenedThroughAKeySavesWithoutTouchingTheDocumentsDescriptor)
{
    zarv::data::SelectDocumentKeyRequest select;
    select.set_document_key_user_id(UserId);
    select.set_document_key_document_id(15301);
    // Sent by a window that is neither browser nor editor: the minor code asks for the editor,
    // whichever window sends the request.
    emit m_other.deliverRequest(common::SelectDocumentKey, common::OpenDocumentEditorView, select.SerializeAsString());
    DocumentEditorView* editor = theEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getDocument().document_security_descriptor().permissions(), 3);

    Type(*editor, QStringLiteral(" reviewed"));
    SaveAction(*editor)->trigger();
    EXPECT_FALSE(editor->textDocument()->isModified());
    const zarv::data::Document stored = Stored(15301);
    EXPECT_EQ(stored.document_security_descriptor().permissions(), 4095);
    EXPECT_EQ(stored.document_security_descriptor().session_duration(), 0);
    EXPECT_EQ(QString::fromStdString(stored.document_body()), DocumentHtml(*editor->textDocument()));
}

TEST_F(DocumentEditorSessionTest, AnAuditNeverReachesTheServer)
{
    m_browser->openDocument(Document(15300, UserId, "Plan", "", 0));
    DocumentEditorView* editor = theEditor();
    ASSERT_NE(editor, nullptr);
    // Opening the editor has already put traffic on the bus; without clearing it the two
    // comparisons below would count that as well.
    m_other.events.clear();
    m_other.replies.clear();
    editor->copyBytesToClipboard(12);
    EXPECT_EQ(sent, (std::vector<std::pair<common::Opcode, common::Opcode>>{
                        {common::LogEventCopyDocumentToClipboard, common::Untagged}}));
    // The audit leaves the editor as a request, but the other window hears of it as an EventLogged
    // event, with no reply.
    EXPECT_TRUE(m_other.replies.empty());
    EXPECT_EQ(m_other.events, std::vector<common::Evcode>{common::EventLogged});
}

// Printing through a key: to a file (the only printer here) only with the
// key's export to PDF; what printed nothing is not audited.
TEST_F(DocumentEditorSessionTest, AKeyWithPrintButNoPdfExportPrintsNoFileAndAuditsNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case
    {
        const char* name;
        int documentId;
        // Decides every expectation of the row: whether the dialog offers a file, whether the two
        // files appear, how many audits are sent and how many boxes are shown.
        bool exports;
    };
    const Case cases[] = {{"Ledger", 15302, false}, {"Minutes", 15303, true}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        zarv::data::SelectDocumentKeyRequest select;
        select.set_document_key_user_id(UserId);
        select.set_document_key_document_id(each.documentId);
        emit m_other.deliverRequest(common::SelectDocumentKey, common::OpenDocumentEditorView,
                                    select.SerializeAsString());
        QPointer<DocumentEditorView> editor = theEditor();
        ASSERT_FALSE(editor.isNull());
        // Index 2, since a separator stands between Save and Print. The action is enabled for both
        // keys, so what differs below comes from the right to export.
        QAction* print = editor->findChild<QToolBar*>(QStringLiteral("StandardToolBar"))->actions().value(2);
        ASSERT_TRUE(print->isEnabled());
        MessageBoxes boxes;

        const QString printed = folder.filePath(QStringLiteral("%1-printed.pdf").arg(each.name));
        // Starts as true so that the Ledger row, which expects false, also fails when the dialog's
        // handler was not run.
        bool offered = true;
        // Arranged before the trigger, as the dialog opens and is answered inside it.
        testsupport::WhenPrintDialogPrintsTo(
            printed, [&offered](QPrintDialog* dialog) { offered = testsupport::OffersPrintToFile(*dialog); });
        print->trigger();
        EXPECT_EQ(offered, each.exports);
        EXPECT_EQ(QFileInfo::exists(printed), each.exports);

        const QString previewed = folder.filePath(QStringLiteral("%1-previewed.pdf").arg(each.name));
        testsupport::WhenPreviewPrintsTo(previewed);
        editor->printPreviewDocument();
        EXPECT_EQ(QFileInfo::exists(previewed), each.exports);

        std::vector<std::pair<common::Opcode, common::Opcode>> audits;
        if (each.exports) {
            // One audit for the print and one for the preview's print. Without the export both
            // attempts print nothing, and two message boxes are expected in place of the two
            // audits.
            audits.assign(2, {common::LogEventPrintDocument, common::Untagged});
        }
        EXPECT_EQ(sent, audits);
        EXPECT_EQ(boxes.shown().size(), each.exports ? 0u : 2u);
        // Both are needed before the next row: theEditor() accepts a single open window, and the
        // audits of this row would be counted again.
        sent.clear();
        delete editor.data();
    }
}

// Memo's key gives a session of 45 seconds: the first tick ends it, here
// while the user's own close question is open. The question comes back
// without Cancel, and the window closes after it.
TEST_F(DocumentEditorSessionTest, ASessionThatEndsUnderTheCloseQuestionStillSavesAndCloses)
{
    // Set before the editor opens, so that the session is timed from this fixed moment.
    common::FixedClock clock(boost::posix_time::time_from_string("2026-03-01 10:00:00"));
    zarv::data::SelectDocumentKeyRequest select;
    select.set_document_key_user_id(UserId);
    select.set_document_key_document_id(15304);
    emit m_other.deliverRequest(common::SelectDocumentKey, common::OpenDocumentEditorView, select.SerializeAsString());
    QPointer<DocumentEditorView> editor = theEditor();
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->getDocument().document_security_descriptor().session_duration(), 45);
    Type(*editor, QStringLiteral(" for the board"));
    // Taken before the close, after which there may be no window to read it from.
    const std::string edited = DocumentHtml(*editor->textDocument()).toStdString();

    MessageBoxes boxes;
    // Runs while a box is open. The count limits it to the first question; without that the second
    // one would move the clock and tick again.
    boxes.whileOpen = [&](const ShownBox&) {
        if (boxes.shown().size() == 1 && editor) {
            // From 10:00:00 to 10:01:00: 60 seconds, past the 45 of the session, so a single tick
            // is enough to end it.
            clock.set(common::Clock::universalTime() + boost::posix_time::seconds(60));
            editor->receiveEvent(common::ClockTicked, common::Untagged, std::string());
        }
    };
    // Used in order: Cancel answers the user's own question, Save the one that the ended session
    // asks.
    boxes.answer({QMessageBox::Cancel, QMessageBox::Save});
    editor->close();
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].buttons, QMessageBox::Save | QMessageBox::Discard);
    EXPECT_EQ(sent, (std::vector<std::pair<common::Opcode, common::Opcode>>{
                        {common::UpdateDocument, common::CloseDocumentEditorView}}));
    EXPECT_EQ(Stored(15304).document_body(), edited);
    // The closed window's deletion is deferred, and no event loop runs here to carry it out; this
    // does, so the guarded pointer can show that the window is really gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
}

// The trial of the README over the sample data, logged on as Avery.
class DocumentEditorTrialTest : public DocumentEditorSessionTest
{
protected:
    DocumentEditorTrialTest()
        : DocumentEditorSessionTest({}, "sample.textproto")
    {}

    // The base fixture logs on as Gale and connects the windows; the second log-on follows because
    // it travels over the bus through one of them.
    void SetUp() override
    {
        DocumentEditorSessionTest::SetUp();
        const std::optional<std::string> logOn =
            LogonSession::Request("avery", "quenlark-trial", "127.0.0.1", m_session.port(), "America/New_York");
        ASSERT_TRUE(logOn);
        emit m_other.deliverRequest(common::AuthenticateUser, common::Untagged, *logOn);
    }
};

TEST_F(DocumentEditorTrialTest, ProjectPlanIsEditedAndSavedAndTheBudgetSummaryIsReadOnlyForHalfAnHour)
{
    // The id alone is set: the name in the title checked below has to come from the server's
    // reply.
    zarv::data::Document plan;
    plan.set_document_id(4001);
    m_browser->openDocument(plan);
    DocumentEditorView* editor = theEditor();
    ASSERT_NE(editor, nullptr);
    Type(*editor, QStringLiteral(" Launch party, 10 May."));
    EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("Project plan* [")));
    SaveAction(*editor)->trigger();
    EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("Project plan [")));
    // The save left nothing to ask about, so one more edit is made for the close to ask about.
    Type(*editor, QStringLiteral("!"));
    {
        MessageBoxes boxes;
        boxes.answer({QMessageBox::Discard});
        editor->close();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    }
    // Plan's window is deleted and its requests forgotten before the budget opens, so that nothing
    // of the first half reaches the second.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sent.clear();

    zarv::data::SelectDocumentKeyRequest select;
    select.set_document_key_user_id(1001);
    select.set_document_key_document_id(23001);
    const auto keys =
        ServerCall(common::SelectDocumentKey, common::Untagged).call<zarv::data::SelectDocumentKeyReply>(select);
    ASSERT_TRUE(keys && keys->document_key_size() == 1);
    m_browser->openDocumentKey(keys->document_key(0));
    DocumentEditorView* budget = theEditor();
    ASSERT_NE(budget, nullptr);
    EXPECT_TRUE(budget->windowTitle().startsWith(QStringLiteral("Budget summary [")));
    // Compared for equality: selecting with the mouse is allowed, and neither editing nor
    // selecting with the keyboard is.
    EXPECT_EQ(budget->findChild<DocumentEditor*>()->textInteractionFlags(), Qt::TextSelectableByMouse);
    const QList<QAction*> standard = budget->findChild<QToolBar*>(QStringLiteral("StandardToolBar"))->actions();
    // Seven actions and three separators, at 1, 3 and 6. Fatal when wrong, because the checks
    // below go by index: 0 Save, 2 Print, 7 Cut, 8 Copy, 9 Paste.
    ASSERT_EQ(standard.size(), 10);
    // Save, Print, Undo, Redo, Cut, Copy, Paste and their separators.
    EXPECT_FALSE(standard[0]->isEnabled());
    EXPECT_TRUE(standard[2]->isEnabled());
    EXPECT_FALSE(standard[7]->isEnabled());
    EXPECT_TRUE(standard[8]->isEnabled());
    EXPECT_FALSE(standard[9]->isEnabled());
    // The label is looked for by its text among all labels of the window, so it may move within
    // the window; on a failure the texts found are printed, joined by bars.
    QStringList labels;
    for (const QLabel* label : budget->findChildren<QLabel*>()) {
        labels << label->text();
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("Session Duration [00:30]")))
        << labels.join(QLatin1Char('|')).toStdString();
}

}  // namespace
