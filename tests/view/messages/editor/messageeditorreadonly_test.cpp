// The message editor never changes a body it shows read-only, against the
// test server over fixtures/messageeditor.textproto: a body shown as its
// plain text (every proof refused) and one whose steps still come in (a step
// held on the proof's worker) keep every control that would change them
// off, every road of the window (editingroads.h) leaves them as they are and
// the steps go on to the whole page, and Save, Send and the close leave the
// stored body byte for byte; a whole body is edited and saved as ever. A
// paste still coming in steps is one edit: nothing edits or undoes half of
// it, and Save, Send and the close store it whole or not at all.

#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/messageeditor.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/plainshowing.h"
#include "library/gui/richtext/provensteps.h"
#include "library/network/messagedispatcher.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/messages/editor/messageeditormanager.h"
#include "product/client/view/messages/editor/messageeditorview.h"
#include "tests/gui/richtext/editingroads.h"
#include "tests/support/clientsession.h"
#include "tests/support/keywizardsstandin.h"
#include "tests/support/messageboxes.h"
#include "tests/support/pagesin.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/turnuntil.h"
#include "tests/support/windowactions.h"

#include "deletemessagereply3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"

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

constexpr int UnaWriter = 34001;
// una's draft that answers vic's Private, To vic: the window has the chain's
// pane beside the editor's.
constexpr int ReplyDraft = 34508;

zarv::data::User UnaWriting()
{
    zarv::data::User user;
    user.set_user_id(UnaWriter);
    user.set_user_last_name("Ueda");
    user.set_user_first_name("Una");
    user.set_user_folder_id(34101);
    user.set_user_message_folder_id(34100);
    return user;
}

// A heading, a list, a table and a bold word, then `tables` more paragraphs
// each with a table: long enough for several steps.
std::string DraftBody(int tables)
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

// The read-only body's states: shown as its plain text, still coming in
// steps.
enum class DraftShown
{
    Plain,
    InSteps,
};

// The actions that make a body whole before they act.
const QStringList DraftWholeFirst = {QStringLiteral("Save"), QStringLiteral("Replace"),
                                     QStringLiteral("CheckSpelling")};

class MessageEditorReadOnlyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_session.running());
        testsupport::PrepareClient();
        m_session.openSession(34).setUser(UnaWriting());
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<MessageEditorManager>});
    }

    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<MessageEditorView*>(widget)) {
                windows.append(widget);
            }
        }
        qDeleteAll(windows);
        m_tree.reset();
    }

    // The draft as the server holds it now.
    static zarv::data::Message storedDraft()
    {
        zarv::data::SelectMessageRequest request;
        request.set_message_user_id(UnaWriter);
        MessageDispatcher dispatcher(common::SelectMessage, common::Untagged, request.SerializeAsString());
        zarv::data::SelectMessageReply reply;
        EXPECT_TRUE(dispatcher.dispatch());
        EXPECT_TRUE(reply.ParseFromString(dispatcher.getReply()));
        for (const auto& message : reply.message()) {
            if (message.message_id() == ReplyDraft) {
                return message;
            }
        }
        ADD_FAILURE() << "una wrote no message " << ReplyDraft;
        return zarv::data::Message();
    }

    // Stores `body` as the draft's, as another session would.
    static void storeDraftBody(const std::string& body)
    {
        zarv::data::UpdateMessageRequest write;
        *write.mutable_message() = storedDraft();
        write.mutable_message()->set_message_body(body);
        MessageDispatcher dispatcher(common::UpdateMessage, common::Untagged, write.SerializeAsString());
        ASSERT_TRUE(dispatcher.dispatch());
        ASSERT_EQ(dispatcher.getMajorErcode(), common::NoEr);
    }

    // The window's pages are proven with `seams` (the client's when none).
    MessageEditorView* openDraft(ProofSeams seams = ProofSeams{})
    {
        auto* editor = new MessageEditorView(storedDraft(), nullptr);
        ProofSeams::Give(*editor, std::move(seams));
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(editor)));
        editor->show();
        return editor;
    }

    static MessageEditor& Pane(const MessageEditorView& window) { return *window.findChild<MessageEditor*>(); }

    // Takes every road over a body the editor shows read-only, with the
    // caret at the start, in the table and on a selected word: nothing of
    // the body changes, and steps still coming in go on.
    static void takeEveryRoad(MessageEditorView& window, DraftShown shown)
    {
        testsupport::TakeEveryRoadOverAReadOnlyBody(window, Pane(window), DraftWholeFirst, shown == DraftShown::InSteps,
                                                    {"Heading", "right", "bold"});
        // The active pane changing, to the chain's and back, turns nothing
        // on.
        window.focusInMessageReader(nullptr);
        EXPECT_EQ(testsupport::TextChangingControlsOn(window), QStringList());
        window.focusInTextEditor(nullptr);
        EXPECT_EQ(testsupport::TextChangingControlsOn(window), QStringList());
    }

    testsupport::ScopedTimeZone m_zone{"UTC"};
    testsupport::TestSession m_session{"messageeditor.textproto"};
    std::unique_ptr<ApplicationComponent> m_tree;
    keyringtest::StandInWizards m_wizards{keyringtest::ViewingKeysBy{UnaWriter}};
};

// A costly draft shows as its plain text: nothing edits it, and Save, Send
// and the close leave its stored formatting byte for byte.
TEST_F(MessageEditorReadOnlyTest, ABodyShownPlainIsNeverEditedNorSavedOverItsFormatting)
{
    const std::string original = DraftBody(2);
    storeDraftBody(original);
    // Refused at once: the subject is what a body shown plain lets the user
    // do, not the proof that finds it costly.
    QPointer<MessageEditorView> window = openDraft(testsupport::SeamsOfMode(PageProof::Mode::Refusing));
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !PageSteps::Of(*window->textDocument()).pending(); }));
    ASSERT_NE(PlainShowing::Of(window->textDocument()), nullptr);
    takeEveryRoad(*window, DraftShown::Plain);

    // The roads above triggered Save too; Send saves again and closes.
    EXPECT_EQ(storedDraft().message_body(), original);
    window->send();
    EXPECT_TRUE(!window || !window->isVisible()) << "Send closes an unedited draft without a question";
    EXPECT_EQ(storedDraft().message_body(), original);
}

// A long draft still coming in steps: nothing the user does edits it or ends
// its steps, which go on to the whole body; Save and the close leave the
// stored body as it was.
TEST_F(MessageEditorReadOnlyTest, ABodyInStepsIsNeverEditedAndItsStepsGoOnToTheWholeBody)
{
    const std::string original = DraftBody(40);
    storeDraftBody(original);
    testsupport::ProofClock clock;
    testsupport::HeldProofStep held(clock, 1, 0);
    // The program's clock stands still: the subject is the steps, not their cost.
    QPointer<MessageEditorView> window = openDraft(testsupport::ProofClock::StillProgram(clock.seams()));
    ASSERT_TRUE(held.waitUntilReached());
    // The first step shown, or the body gone on without it.
    ASSERT_TRUE(testsupport::TurnUntil([&] {
        return Pane(*window).toPlainText().contains(QStringLiteral("Heading"))
               || !PageSteps::Of(*window->textDocument()).pending();
    }));
    ASSERT_TRUE(PageSteps::Of(*window->textDocument()).pending());
    takeEveryRoad(*window, DraftShown::InSteps);
    if (HasFatalFailure()) {
        return;
    }

    held.release();
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !PageSteps::Of(*window->textDocument()).pending(); }));
    const QString shown = Pane(*window).toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("word39 "))) << "the body came in short of its end";
    EXPECT_FALSE(Pane(*window).isReadOnly());
    EXPECT_TRUE(testsupport::WindowAction(*window, "Save")->isEnabled()) << "a whole body is edited again";
    window->close();
    EXPECT_TRUE(!window || !window->isVisible()) << "an unedited draft closes without a question";
    EXPECT_EQ(storedDraft().message_body(), original);
}

// The control: a whole body takes the same roads as an edit, and Save
// stores it.
TEST_F(MessageEditorReadOnlyTest, AWholeBodyIsEditedAndSaved)
{
    const std::string original = DraftBody(2);
    storeDraftBody(original);
    QPointer<MessageEditorView> window = openDraft();
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !PageSteps::Of(*window->textDocument()).pending(); }));
    ASSERT_TRUE(testsupport::PagesIn(*window));
    EXPECT_FALSE(Pane(*window).isReadOnly());
    for (const char* id : {"Save", "Bold", "InsertHorizontalRuler", "Paste", "IncreaseIndent", "AlignCenter"}) {
        EXPECT_TRUE(testsupport::WindowAction(*window, id)->isEnabled()) << id;
    }
    testsupport::WindowAction(*window, "InsertHorizontalRuler")->trigger();
    EXPECT_TRUE(window->textDocument()->isModified());
    testsupport::WindowAction(*window, "Save")->trigger();
    EXPECT_NE(storedDraft().message_body(), original);
    EXPECT_NE(storedDraft().message_body().find("<hr"), std::string::npos);
}

// A long paste still coming in steps (a step held): every road of the
// window leaves the body as the steps made it and the steps go on, the
// controls that change the text stay off as the active pane changes, and
// come on again once the paste is whole, which one Undo takes out whole and
// one Redo puts back; Save then stores it whole.
TEST_F(MessageEditorReadOnlyTest, APasteInStepsIsNeverEditedNorUndoneHalfWay)
{
    const std::string original = DraftBody(0);
    storeDraftBody(original);
    QPointer<MessageEditorView> window = openDraft();
    QTextDocument& body = *window->textDocument();
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !ProvenSteps::Filling(&body); }));
    const QString beforePaste = body.toPlainText();
    testsupport::ProofClock clock;
    // The program's clock stands still: the subject is the steps, not their cost.
    ProofSeams::Give(*window, testsupport::ProofClock::StillProgram(clock.seams()));
    testsupport::HeldProofStep held(clock, 1, 0);
    QApplication::clipboard()->setMimeData(testsupport::LongPasteFromElsewhere());
    testsupport::WindowAction(*window, "Paste")->trigger();
    ASSERT_TRUE(held.waitUntilReached());
    // The paste's first step shown, or the paste gone on without it.
    ASSERT_TRUE(testsupport::TurnUntil(
        [&] { return body.toPlainText().contains(QStringLiteral("pasted0 ")) || !ProvenSteps::Filling(&body); }));
    ASSERT_TRUE(ProvenSteps::Filling(&body));
    testsupport::TakeEveryRoadOverAPasteComingIn(*window, Pane(*window), {QStringLiteral("Save")});
    if (HasFatalFailure()) {
        return;
    }
    window->focusInMessageReader(nullptr);
    window->focusInTextEditor(nullptr);
    EXPECT_EQ(testsupport::TextChangingControlsOn(*window), QStringList());

    held.release();
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !ProvenSteps::Filling(&body); }));
    EXPECT_EQ(testsupport::PastedPart(body.toPlainText()), "whole");
    for (const char* id : {"Save", "Undo", "Redo", "Bold", "Paste", "IncreaseIndent"}) {
        EXPECT_TRUE(testsupport::WindowAction(*window, id)->isEnabled()) << id << " stayed off after the paste";
    }
    testsupport::WindowAction(*window, "Undo")->trigger();
    EXPECT_EQ(body.toPlainText(), beforePaste);
    testsupport::WindowAction(*window, "Redo")->trigger();
    EXPECT_EQ(testsupport::PastedPart(body.toPlainText()), "whole");
    testsupport::WindowAction(*window, "Save")->trigger();
    EXPECT_EQ(testsupport::PastedPart(QString::fromStdString(storedDraft().message_body())), "whole");
}

// Every road that stores the body or ends the window, taken while a long
// paste still comes in (its first step in, the rest at the next turns):
// what the server stores is the paste whole or none of it, and a window
// that stays open holds the paste whole.
TEST_F(MessageEditorReadOnlyTest, EveryRoadThatStoresOrClosesTakesAPasteInStepsWhole)
{
    testsupport::MessageBoxes boxes;
    const struct
    {
        const char* road;
        std::function<void(MessageEditorView&)> take;
        bool closes;
        const char* stored;
    } roads[] = {
        {"Save, whatever is enabled",
         [](MessageEditorView& window) { emit testsupport::WindowAction(window, "Save")->triggered(false); }, false,
         "whole"},
        {"Send", [](MessageEditorView& window) { window.send(); }, true, "whole"},
        {"the close, answered Save",
         [&boxes](MessageEditorView& window) {
             boxes.answer({QMessageBox::Save});
             window.close();
         },
         true, "whole"},
        {"the close, answered Discard",
         [&boxes](MessageEditorView& window) {
             boxes.answer({QMessageBox::Discard});
             window.close();
         },
         true, "none"},
    };
    const std::string original = DraftBody(0);
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        storeDraftBody(original);
        // Trusted at once: the subject is what each road takes of a paste in
        // steps, whose first step is in as the paste begins, not the proof.
        QPointer<MessageEditorView> window = openDraft(testsupport::SeamsOfMode(PageProof::Mode::Trusting));
        QTextDocument& body = *window->textDocument();
        ASSERT_TRUE(testsupport::TurnUntil([&] { return !ProvenSteps::Filling(&body); }));
        QApplication::clipboard()->setMimeData(testsupport::LongPasteFromElsewhere());
        testsupport::WindowAction(*window, "Paste")->trigger();
        ASSERT_TRUE(ProvenSteps::Filling(&body)) << "the paste came in at once";
        ASSERT_NE(testsupport::PastedPart(body.toPlainText()), "none") << "the first step is not in";

        road.take(*window);
        EXPECT_EQ(testsupport::PastedPart(QString::fromStdString(storedDraft().message_body())), road.stored);
        EXPECT_EQ(!window || !window->isVisible(), road.closes);
        if (window && window->isVisible()) {
            EXPECT_FALSE(ProvenSteps::Filling(&body));
            EXPECT_EQ(testsupport::PastedPart(body.toPlainText()), "whole");
        }
        delete window.data();
    }
}

// A window that knows its message deleted elsewhere asks, as it closes,
// whether to copy the text: a paste still coming in is copied whole.
TEST_F(MessageEditorReadOnlyTest, TheTextOfADeletedMessageIsCopiedWithAPasteInStepsWhole)
{
    storeDraftBody(DraftBody(0));
    testsupport::ProofClock clock;
    // The clocks stand still, the program's too: the subject is what the
    // close copies of a paste in steps, not what its steps cost. On the
    // wall's clock a busy machine ran the paste past its allowance, and it
    // came in plain.
    QPointer<MessageEditorView> window = openDraft(testsupport::ProofClock::StillProgram(clock.seams()));
    QTextDocument& body = *window->textDocument();
    ASSERT_TRUE(testsupport::TurnUntil([&] { return !ProvenSteps::Filling(&body); }));
    zarv::data::DeleteMessageRequest deletion;
    deletion.set_message_id(ReplyDraft);
    deletion.set_message_user_id(UnaWriter);
    MessageDispatcher deleting(common::DeleteMessage, common::Untagged, deletion.SerializeAsString());
    ASSERT_TRUE(deleting.dispatch());
    ASSERT_EQ(deleting.getMajorErcode(), common::NoEr);
    testsupport::MessageBoxes boxes;
    boxes.answer({QMessageBox::Ok});
    Pane(*window).insertPlainText(QStringLiteral("mine "));
    EXPECT_FALSE(window->saveMessage()) << "the save finds the message gone";

    QApplication::clipboard()->setMimeData(testsupport::LongPasteFromElsewhere());
    testsupport::WindowAction(*window, "Paste")->trigger();
    ASSERT_TRUE(ProvenSteps::Filling(&body)) << "the paste came in at once";
    boxes.answer({QMessageBox::Yes});
    window->close();
    EXPECT_TRUE(!window || !window->isVisible());
    EXPECT_EQ(testsupport::PastedPart(QApplication::clipboard()->text()), "whole");
}

}  // namespace
