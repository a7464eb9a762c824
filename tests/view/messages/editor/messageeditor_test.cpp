// The message editor and its manager against the test server over
// fixtures/messageeditor.textproto, with una logged on: construction and the
// requests it makes, Send and the caption, the active pane, the audits, the
// addressees, the attachments and the key check (with the key wizards
// replaced by a stand-in), saving, the subject, Send, Discard and closing,
// and the refusals of a faulty server.

#include "library/database/lib/dbid.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/inputdialog.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/unreadlist.h"
#include "library/gui/pickers/selectdocumentswidget.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "library/gui/pickers/selectuserswidget.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/messageeditor.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/textreader.h"
#include "library/network/messagedispatcher.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/messages/editor/messageeditormanager.h"
#include "product/client/view/messages/editor/messageeditorview.h"
#include "product/client/view/shared/closequestion.h"
#include "tests/support/clientsession.h"
#include "tests/support/editingroundtrip.h"
#include "tests/support/keywizardsstandin.h"
#include "tests/support/messageboxes.h"
#include "tests/support/messagesecondclient.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/printdriver.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/secondclient.h"
#include "tests/support/sessionkey.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/trustedwindows.h"
#include "tests/support/turnuntil.h"
#include "tests/support/windowactions.h"

#include "deletedocumentrequest3.pb.h"
#include "deletemessagedocumentreply3.pb.h"
#include "deletemessagedocumentrequest3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "insertmessagedocumentrequest3.pb.h"
#include "insertmessageuserrequest3.pb.h"
#include "logeventcopymessagetoclipboardrequest3.pb.h"
#include "openmessagerequest3.pb.h"
#include "selectmessagedocumentreply3.pb.h"
#include "selectmessagedocumentrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using testsupport::WindowAction;

// The ids below must match the records that the server loads from messageeditor.textproto. The
// cases look them up by number, so an id changed on one side only makes own() report that una
// wrote no such message.
constexpr int Una = 34001;
constexpr int Vic = 34002;
constexpr int Wes = 34003;
constexpr int Xan = 34004;
// The root message folders are checked as well as stored: a new addressee row is expected in the
// addressee's own root, so Vic's row must name 34200 and Xan's 34400.
constexpr int UnaRoot = 34100;
constexpr int VicRoot = 34200;
constexpr int XanRoot = 34400;
// Which message a case opens decides what it can show. Draft answers Question, has Vic in To and
// Wes in Cc, and carries Notes and Plan. Fresh answers none and has neither addressees nor
// attachments. Empty is discarded without a question, and Answered cannot be deleted because
// another message answers it.
constexpr int Question = 34501;
constexpr int Draft = 34502;
constexpr int Fresh = 34503;
constexpr int Empty = 34504;
constexpr int Answered = 34505;
constexpr int PrivateReply = 34508;
constexpr int UncopyableReply = 34510;
// Notes and Plan are attached to Draft in that order, which the cases rely on when they choose a
// row: row 0 is Notes, row 1 is Plan. Spare is not attached, so the attach dialog still offers it.
constexpr int Notes = 34601;
constexpr int Plan = 34602;
constexpr int Spare = 34603;

using Codes = std::vector<std::pair<int, int>>;

// Serves twice: as the logged-on user in SetUp and as the person chosen when una addresses
// herself. In the second use the message folder set here is the one her new addressee row must
// carry.
zarv::data::User UnaRecord()
{
    zarv::data::User user;
    user.set_user_id(Una);
    user.set_user_last_name("Ueda");
    user.set_user_first_name("Una");
    user.set_user_folder_id(34101);
    user.set_user_message_folder_id(UnaRoot);
    return user;
}

// The editor's panes, found as a user sees them: the one pane the user
// writes in and the chain's pane.
MessageEditor* EditorPane(const MessageEditorView& window)
{
    // Finds the pane by its type and not by an object name, so it depends on the window holding a
    // single MessageEditor. The callers dereference the result at once: a window without the pane
    // crashes the case.
    return window.findChild<MessageEditor*>();
}

TextReader* ChainPane(const MessageEditorView& window)
{
    return window.findChild<TextReader*>();
}

// "1" or "0" for Save, Cut, Paste, Replace, Find, Select All, Copy,
// Export to Text File, Export to PDF File, Print, Print Preview.
std::string EnabledActions(const MessageEditorView& window)
{
    // A digit stands at the place of its action in the list, so "00001110000" reads as Find,
    // Select All and Copy enabled and the rest disabled. The expected strings in the cases depend
    // on this order; an action added here shifts all of them.
    std::string flags;
    for (const char* action : {"Save", "Cut", "Paste", "Replace", "Find", "SelectAll", "Copy", "ExportToTextFile",
                               "ExportToPdfFile", "Print", "PrintPreview"}) {
        flags += WindowAction(window, action)->isEnabled() ? '1' : '0';
    }
    return flags;
}

// The editor pane's protected hooks through which every drag and drop passes.
struct EditorHook : MessageEditor
{
    using AbstractTextEditor::createMimeDataFromSelection;
    using AbstractTextEditor::insertFromMimeData;
};

// One request as an editor emitted it on the bus. The payload stays serialized, because its
// message type depends on the major opcode; a case parses it into the type it expects.
struct Recorded
{
    int majorOpcode;
    int minorOpcode;
    std::string payload;
};

// The test server's standard error goes to a file while it starts, so that
// the exchanges it logs ("request M/m ...") can be read back.
class ServerLog
{
public:
    // The file must be open before start() runs: QTemporaryFile settles its unique name only on
    // opening, and start() and majors() both go by that name.
    ServerLog()
    {
        m_file.setAutoRemove(true);
        EXPECT_TRUE(m_file.open());
    }

    // Works by swapping this process's own descriptor 2 while the server is made: the child
    // inherits the log as its standard error and keeps it after the swap is undone. Whatever this
    // process writes to standard error in between lands in the log too, which is why majors()
    // filters the lines.
    std::unique_ptr<testsupport::TestServerProcess> start(const std::vector<std::string>& faults)
    {
        // Keeps the real standard error under a spare descriptor, so that it can be put back once
        // the server is running; without it the messages of the rest of the test run would go to
        // the log.
        const int saved = ::dup(STDERR_FILENO);
        // O_APPEND matters when a case starts a second server on the same log: each opening has
        // its own offset, and without appending the second server would write over the first one's
        // lines from the start.
        const int log = ::open(m_file.fileName().toLocal8Bit().constData(), O_WRONLY | O_APPEND);
        ::dup2(log, STDERR_FILENO);
        auto server = std::make_unique<testsupport::TestServerProcess>(
            faults, testsupport::TestServerProcess::FixturePath("messageeditor.textproto"));
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        ::close(log);
        return server;
    }

    // The major opcodes of the exchanges logged so far.
    std::vector<int> majors() const
    {
        // Reads through a handle of its own, so every call sees the log from its beginning
        // whatever was read before. The result is cumulative over the server's life; a case
        // therefore notes the size first and looks only at what came after.
        QFile file(m_file.fileName());
        std::vector<int> result;
        if (!file.open(QIODevice::ReadOnly)) {
            return result;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            // Both marks are needed, since the log also takes other output. A line that lacks
            // either is passed over and does not count as an exchange.
            if (line.startsWith("request ") && line.contains(" session ")) {
                // "request " is 8 characters long, so the opcode runs from index 8 up to the
                // slash. In a line starting "request 47/0" the slash is at index 10, the length is
                // 10 - 8 = 2 and the result is 47.
                result.push_back(line.mid(8, line.indexOf('/') - 8).toInt());
            }
        }
        return result;
    }

private:
    QTemporaryFile m_file;
};

// Runs a case against one server process: SetUp logs una on and builds a bus whose only view
// manager is MessageEditorManager, and the editors opened through openEditor() note in m_requests
// what they send there. A case that needs a server with other faults assigns m_server and must
// then point m_session at the new port.
class MessageEditorTest : public ::testing::Test
{
protected:
    // The faults go to the server when it starts and hold for its whole life. A derived class
    // passes its own, as UnansweredSaveTest does with "no-reply@61", under which a save gets no
    // reply.
    explicit MessageEditorTest(const std::vector<std::string>& faults = {})
        : m_server(m_log.start(faults))
    {}
    // Under `shared`, a server that the suite's cases share, with none of
    // the case's own.
    explicit MessageEditorTest(const testsupport::TestServerProcess* shared)
        : m_sharedServer(shared)
    {}

    // The order counts: the session must know the port and the user before the tree is built, and
    // both must be there before an editor is made, because an editor asks the server for its
    // addressees and attachments as it is constructed.
    void SetUp() override
    {
        testsupport::PrepareClient();
        // A server of the case's own goes before the shared one. Just one of the two is set, by
        // whichever constructor ran.
        const testsupport::TestServerProcess* server = m_server ? m_server.get() : m_sharedServer;
        // A fatal failure in SetUp makes googletest skip the case's body, so a server that is not
        // there gives this one message and not a crash in every case of the suite.
        ASSERT_NE(server, nullptr) << "the suite's server did not start";
        ASSERT_NE(server->port(), 0);
        // The server is started by the log, which keeps what it writes.
        m_session.pointAt(server->port()).openSession(34).setUser(UnaRecord());
        // The tree gets the editor's manager alone. An editor that opens or closes here without
        // the case doing it was therefore opened or closed by MessageEditorManager.
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<MessageEditorManager>});
    }

    void TearDown() override
    {
        // Guarded pointers, because deleting one window may take another with it. The entry of a
        // window already gone turns null, and deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Picks out only the windows of the client's own kind. Hidden ones are listed too, so
            // an editor that was closed but not yet deleted goes here as well.
            if (dynamic_cast<AbstractViewWindow*>(widget)) {
                windows.append(widget);
            }
        }
        qDeleteAll(windows);
        // The tree goes last: the windows are still connected to it while they are destroyed.
        m_tree.reset();
    }

    // una's own message as the server lists it to her.
    static zarv::data::Message own(int messageId)
    {
        // Asks for all of una's messages and picks one, where stored() asks for a single message
        // by its id. The editors are opened on what this returns, and stored() is for looking at
        // the server afterwards.
        zarv::data::SelectMessageRequest request;
        request.set_message_user_id(Una);
        MessageDispatcher dispatcher(common::SelectMessage, common::Untagged, request.SerializeAsString());
        zarv::data::SelectMessageReply reply;
        // Expectations and not assertions, since googletest's fatal assertions can be used only in
        // functions that return void. After a failure the loop below simply finds nothing.
        EXPECT_TRUE(dispatcher.dispatch());
        EXPECT_TRUE(reply.ParseFromString(dispatcher.getReply()));
        for (const auto& message : reply.message()) {
            if (message.message_id() == messageId) {
                return message;
            }
        }
        // The failure is recorded and an empty message with id 0 goes back, so the case carries
        // on. When several expectations fail together, this is the one to read first.
        ADD_FAILURE() << "una wrote no message " << messageId;
        return zarv::data::Message();
    }

    // The message as the server holds it now.
    static zarv::data::Message stored(int messageId)
    {
        zarv::data::SelectMessageRequest request;
        request.set_message_id(messageId);
        MessageDispatcher dispatcher(common::SelectMessage, common::Untagged, request.SerializeAsString());
        zarv::data::SelectMessageReply reply;
        EXPECT_TRUE(dispatcher.dispatch());
        EXPECT_TRUE(reply.ParseFromString(dispatcher.getReply()));
        // Anything but a single row gives an empty message. Cases use that to check a deletion:
        // stored(Fresh).message_id() is 0 once Fresh is gone.
        return reply.message_size() == 1 ? reply.message(0) : zarv::data::Message();
    }

    // The attached documents' ids as the server holds them.
    static std::vector<int> attached(int messageId)
    {
        zarv::data::SelectMessageDocumentRequest request;
        request.set_message_document_message_id(messageId);
        MessageDispatcher dispatcher(common::SelectMessageDocument, common::Untagged, request.SerializeAsString());
        zarv::data::SelectMessageDocumentReply reply;
        EXPECT_TRUE(dispatcher.dispatch());
        EXPECT_TRUE(reply.ParseFromString(dispatcher.getReply()));
        // Keeps the order of the server's reply. The cases compare whole lists, so {Notes, Plan,
        // Spare} also says that a new attachment comes last.
        std::vector<int> ids;
        for (const auto& row : reply.message_document()) {
            ids.push_back(row.message_document_document_id());
        }
        return ids;
    }

    // An editor hung on the bus, shown, its requests recorded, once its
    // pages are in; they are proven with `seams` (trusted when none, as
    // are those of every window the client opens here: m_trusted).
    MessageEditorView* openEditor(const zarv::data::Message& message, ProofSeams seams = ProofSeams{})
    {
        // Does what openFillingEditor() does and then waits until the pages are in. Use the other
        // one when the case is about the time before that; here both panes can be read as soon as
        // the call returns.
        MessageEditorView* editor = openFillingEditor(message, std::move(seams));
        EXPECT_TRUE(testsupport::PagesIn(*editor));
        return editor;
    }

    // The same editor while its pages still come in.
    MessageEditorView* openFillingEditor(const zarv::data::Message& message, ProofSeams seams = ProofSeams{})
    {
        // The window has no parent and nothing here keeps it. Either the case deletes it or
        // TearDown finds it among the top-level windows.
        auto* editor = new MessageEditorView(message, nullptr);
        ProofSeams::Give(*editor, std::move(seams));
        // Connected before the window is hung on the bus. Qt calls slots in the order of their
        // connection, so a request is noted in m_requests before the bus handles it and before its
        // reply changes the editor.
        QObject::connect(editor, &AbstractMainWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& payload) {
                             m_requests.push_back({major, minor, payload});
                         });
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(static_cast<const AbstractViewWindow*>(editor)));
        editor->show();
        return editor;
    }

    // Another window on the bus, as a browser would be.
    AbstractViewWindow* otherWindow()
    {
        // The window is never shown, yet TearDown deletes it, since hidden top-level windows are
        // listed too. What it sends does not appear in m_requests: it is not connected to the
        // recorder.
        auto* window = new AbstractViewWindow(nullptr);
        EXPECT_TRUE(m_tree->connectAbstractViewWindow(window));
        return window;
    }

    // Only what went over the bus is here. Lookups that an editor makes with the server directly
    // leave no entry, so a freshly opened editor gives an empty list while m_log shows its
    // requests. An equality check on the result covers order and number as well as the codes.
    Codes codes() const
    {
        Codes result;
        for (const Recorded& sent : m_requests) {
            result.emplace_back(sent.majorOpcode, sent.minorOpcode);
        }
        return result;
    }

    // The name is the field's object name in lower case, such as "to". A name that the window does
    // not have yields a null child and crashes here.
    static QString text(QWidget* window, const char* name)
    {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }

    // Gives null when the window has no such button. The callers click or query it without a
    // check.
    static QPushButton* button(QWidget* window, const char* name)
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    static QCheckBox* box(QWidget* window, const char* name)
    {
        return window->findChild<QCheckBox*>(QString::fromLatin1(name));
    }

    // Deletes the attached document Notes, as its owner does elsewhere.
    static void DeleteNotes()
    {
        // Goes to the server directly and not over the bus, so no open editor hears of the
        // deletion. That is the situation the two cases about deleted attachments need.
        zarv::data::DeleteDocumentRequest deletion;
        deletion.set_document_id(Notes);
        deletion.set_document_name("Notes");
        MessageDispatcher deleting(common::DeleteDocument, common::Untagged, deletion.SerializeAsString());
        // A failed assertion leaves only this helper. The case goes on with the failure recorded,
        // and its own checks then fail as well.
        ASSERT_TRUE(deleting.dispatch());
        ASSERT_EQ(deleting.getMajorErcode(), common::NoEr);
    }

    static QStringList documentNames(QWidget* window)
    {
        // The names come in the order of the rows, and a placeholder row counts like any other: an
        // attachment list that could not be read gives the single name "Could not be read.".
        QStringList names;
        const auto* documents = window->findChild<QListWidget*>(QStringLiteral("documents"));
        for (int row = 0; row < documents->count(); ++row) {
            names << documents->item(row)->text();
        }
        return names;
    }

    // Answers the next message box not answered yet with `answer`.
    void answerBox(QMessageBox::StandardButton answer) { m_boxes.alsoAnswer(answer); }

    // The texts of the boxes shown, as given and, informative, as read.
    QStringList boxTexts() const
    {
        // Holds every box since the start of the case or since the last m_boxes.clear(), not only
        // the newest. A case that checks one round of a loop must clear first; others look at the
        // last entry.
        QStringList texts;
        for (const testsupport::ShownBox& box : m_boxes.shown()) {
            texts << box.text;
        }
        return texts;
    }
    QStringList boxInformativeTexts() const
    {
        QStringList texts;
        for (const testsupport::ShownBox& box : m_boxes.shown()) {
            texts << box.shownInformativeText;
        }
        return texts;
    }

    // Declared ahead of the other members, so the zone is set before the session, the server and
    // the windows exist and the results do not hang on the machine's zone.
    testsupport::ScopedTimeZone m_zone{"UTC"};
    // The subject is what the editor does with the server and the user
    // (addressees, attachments, keys, saving, the boxes' uses), not the
    // proof of its pages: every window the client opens trusts its pages,
    // but where a case gives seams of its own (the steps of a long body,
    // the audits). Proven in the program, each editor paid a sanitized
    // program's start for each page, three quarters of the suite's
    // processor time.
    testsupport::TrustedWindows m_trusted;
    testsupport::TestSession m_session;
    // Must be declared before m_server. Members are built in the order of declaration, and the
    // constructor starts the server through this log; on the way down the server is gone before
    // the log's file is removed.
    ServerLog m_log;
    std::unique_ptr<testsupport::TestServerProcess> m_server;
    // Not owned. It is null unless the second constructor was used, and then it must outlive the
    // case, as the suite's static server does.
    const testsupport::TestServerProcess* m_sharedServer = nullptr;
    std::unique_ptr<ApplicationComponent> m_tree;
    // Filled only by editors that openFillingEditor() made. An editor that the manager opens is
    // not connected to it; a case that wants its requests has to connect it itself.
    std::vector<Recorded> m_requests;
    // Notes each run in documentKeyRuns, with the document and the holders it was asked for, and
    // makes keys as una. With viewingKeysOwner reset it behaves like a wizard the user cancelled.
    keyringtest::StandInWizards m_wizards{keyringtest::ViewingKeysBy{Una}};
    // Answers are used up one box at a time, in the order they were queued. A case must therefore
    // queue them before the call that opens the box, since that call returns only when the box is
    // closed.
    testsupport::MessageBoxes m_boxes;
};

// Construction

TEST_F(MessageEditorTest, AReplyShowsItsAddresseesAttachmentsAndTheParentChain)
{
    const zarv::data::Message message = own(Draft);
    // The log already holds earlier exchanges, among them the listing that own() just made. Its
    // size now marks where the editor's own requests begin.
    const std::size_t before = m_log.majors().size();
    MessageEditorView* editor = openEditor(message);
    const std::vector<int> all = m_log.majors();
    // Cuts off the first `before` entries, which leaves what was asked while the editor was opened
    // and its pages came in. The comparison below is on the whole sequence, so one extra or
    // repeated lookup fails it.
    const std::vector<int> construction(all.begin() + static_cast<long>(before), all.end());
    // The three addressee fields, the attachments, the parent by its id, the
    // parent's block (its To and Cc addressees), then the chain it answers.
    EXPECT_EQ(construction,
              (std::vector<int>{common::SelectMessageUser, common::SelectMessageUser, common::SelectMessageUser,
                                common::SelectMessageDocument, common::SelectMessage, common::SelectMessageUser,
                                common::SelectMessageUser, common::SelectMessage}));
    EXPECT_EQ(text(editor, "to"), "Vance, Vic");
    EXPECT_EQ(text(editor, "cc"), "Wong, Wes");
    EXPECT_EQ(text(editor, "bcc"), "");
    EXPECT_EQ(text(editor, "subject"), "RE: Question");
    EXPECT_EQ(editor->windowTitle(), "RE: Question [127.0.0.1]");
    EXPECT_EQ(editor->findChild<QToolBar*>("AddresseeToolBar")->windowTitle(), "Addressee Toolbar");
    EXPECT_EQ(documentNames(editor), (QStringList{"Notes", "Plan"}));
    EXPECT_TRUE(ChainPane(*editor)->toPlainText().contains("Question words."));
    EXPECT_TRUE(EditorPane(*editor)->toPlainText().contains("Draft reply."));
    EXPECT_TRUE(button(editor, "Send")->isEnabled());
    EXPECT_FALSE(editor->textDocument()->isModified());
    // The eight lookups above went to the server directly. The bus carries requests that other
    // windows react to, and opening a message is not one of them.
    EXPECT_TRUE(codes().empty()) << "construction sends nothing on the bus";
}

TEST_F(MessageEditorTest, TheBrowsersChainPageMakesNoChainRequestUntilAFilterChanges)
{
    zarv::data::Message message = own(Draft);
    // Puts a ready page into the message, with words that no stored message has, so the text in
    // the pane tells whether this page was shown or the chain was built from the server.
    message.set_message_parent_chain_cache("<p>Cached page.</p>");
    const std::size_t before = m_log.majors().size();
    MessageEditorView* editor = openEditor(message);
    // Compared with a reply opened without such a page, the last four requests are missing: the
    // parent, its two addressee lists and the chain behind it.
    const std::vector<int> all = m_log.majors();
    EXPECT_EQ(std::vector<int>(all.begin() + static_cast<long>(before), all.end()),
              (std::vector<int>{common::SelectMessageUser, common::SelectMessageUser, common::SelectMessageUser,
                                common::SelectMessageDocument}));
    EXPECT_EQ(ChainPane(*editor)->toPlainText(), "Cached page.");
    // The page must not stay in the editor's copy of the message. It served only the first
    // showing, and the copy is what the editor works with from then on.
    EXPECT_FALSE(editor->getMessage().has_message_parent_chain_cache());
    // The ready page was made under no filter, so a changed box cannot be answered from it. The
    // chain is fetched, and the question's words take the place of the cached ones.
    box(editor, "filterPrinted")->setChecked(true);
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    EXPECT_TRUE(ChainPane(*editor)->toPlainText().contains("Question words."));
}

// A page too long to read cheaply is not read: the chain is built again
// from the bodies.
TEST_F(MessageEditorTest, ABrowsersChainPagePastItsBoundIsBuiltAgain)
{
    zarv::data::Message message = own(Draft);
    // The paragraph is 19 bytes long, so the string passes the bound by 19 whatever the bound is.
    // The padding is blank and would not show: if the page were read all the same, the pane would
    // say "Cached page.".
    message.set_message_parent_chain_cache("<p>Cached page.</p>" + std::string(HtmlParts::MarkedPageBytes, ' '));
    MessageEditorView* editor = openEditor(message);
    EXPECT_TRUE(ChainPane(*editor)->toPlainText().contains("Question words."));
    EXPECT_FALSE(ChainPane(*editor)->toPlainText().contains("Cached page."));
    EXPECT_FALSE(editor->getMessage().has_message_parent_chain_cache());
}

TEST_F(MessageEditorTest, ANewMessageShowsAnEmptyReaderPaneWithTheBoxesDisabled)
{
    MessageEditorView* editor = openEditor(own(Fresh));
    EXPECT_TRUE(ChainPane(*editor)->toPlainText().isEmpty());
    for (const char* name :
         {"filterCopiedToClipboard", "filterExportedToTextFile", "filterExportedToPdfFile", "filterPrinted"}) {
        EXPECT_FALSE(box(editor, name)->isEnabled()) << name;
    }
    const std::size_t before = m_log.majors().size();
    // setChecked() works on a disabled box as well, so this reaches the code behind the box, which
    // a user's click could not.
    box(editor, "filterPrinted")->setChecked(true);
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    // Stands for a click into the chain pane. Emitting the signal spares the case real keyboard
    // focus, which a test window may not get.
    emit ChainPane(*editor)->focusIn(nullptr);
    EXPECT_EQ(m_log.majors().size(), before) << "a box of a new message fetches nothing";
    EXPECT_TRUE(WindowAction(*editor, "Save")->isEnabled()) << "the editor pane stays active";
    EXPECT_FALSE(button(editor, "Send")->isEnabled()) << "nobody is addressed";
}

// A long body comes into the editor in steps: read-only and not modified
// until it is whole, then every word in order; a save made meanwhile reads
// the whole body.
TEST_F(MessageEditorTest, ALongBodyComesInStepsReadOnlyUntilWhole)
{
    zarv::data::Message message = own(Fresh);
    QString body;
    QStringList words;
    // Forty paragraphs of some 3000 characters, each followed by a table, make a body of over
    // 120,000 characters. Each paragraph begins with its own word, word0 to word39, so a lost or
    // misplaced piece can be named.
    for (int table = 0; table < 40; ++table) {
        words.append(QStringLiteral("word%1").arg(table));
        body += QStringLiteral("<p>%1 %2</p><table><tr><td>cell</td></tr></table>")
                    .arg(words.last(), QString(3000, QLatin1Char('x')));
    }
    message.set_message_body(body.toStdString());
    // The clocks stand still, the program's too: the subject is the steps,
    // not their cost. On a busy machine the body showed plain, which is
    // never edited, and the editor stayed read-only.
    const testsupport::ProofClock clock;
    // Opened without waiting for the pages, since openEditor() would return only when the body is
    // whole and the read-only phase would be over.
    MessageEditorView* editor = openFillingEditor(message, testsupport::ProofClock::StillProgram(clock.seams()));
    auto* text = editor->findChild<MessageEditor*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly()) << "the whole body came in one hold";
    EXPECT_FALSE(text->document()->isModified());
    // Read-only coming off is the sign that the last step is in. The flag must still be clear
    // after it: filling the body is not an edit, and a set flag would make closing ask to save.
    ASSERT_TRUE(testsupport::TurnUntil([text] { return !text->isReadOnly(); }));
    EXPECT_FALSE(text->document()->isModified());
    EXPECT_EQ(text->textCursor().position(), 0) << "the caret stands at the start";
    EXPECT_EQ(text->verticalScrollBar()->value(), 0) << "the view shows the start";
    const QString shown = text->toPlainText();
    int from = 0;
    for (const QString& word : words) {
        // The blank after the word keeps "word1" from being found in "word10". The search starts
        // at the place of the word before, so a word that stands too early is not found and gives
        // -1.
        const int at = shown.indexOf(word + QLatin1Char(' '), from);
        EXPECT_GE(at, from) << word.toStdString() << " missing or out of order";
        // A missing word gives -1; taking the larger value keeps the last good place, so one gap
        // is reported once and the words after it are still checked for order.
        from = std::max(from, at);
    }
}

// The round trips share one server, started once for the suite: each case
// writes its body to Fresh before it opens it, and Fresh is the only record
// a case changes.
class MessageEditorRoundTripTest : public MessageEditorTest,
                                   public ::testing::WithParamInterface<testsupport::EditingRoundTripCase>
{
protected:
    // Hands over the suite's server without ownership. The base class then has no server of its
    // own, and its m_log stays without entries, so majors() is of no use in these cases.
    MessageEditorRoundTripTest()
        : MessageEditorTest(s_server.get())
    {}

    static void SetUpTestSuite()
    {
        s_log = std::make_unique<ServerLog>();
        // The log must exist first, because it starts the server. No faults are given, as the
        // round trips need every save answered.
        s_server = s_log->start({});
    }

    static void TearDownTestSuite()
    {
        // The opposite order of the start: the server ends before the file it writes its log to is
        // removed.
        s_server.reset();
        s_log.reset();
    }

private:
    // Static because the server outlives each case object. Set up once before the first case and
    // released after the last, these two are the only things the cases have in common on this
    // side.
    static std::unique_ptr<ServerLog> s_log;
    static std::unique_ptr<testsupport::TestServerProcess> s_server;
};

std::unique_ptr<ServerLog> MessageEditorRoundTripTest::s_log;
std::unique_ptr<testsupport::TestServerProcess> MessageEditorRoundTripTest::s_server;

// Opened in the editor and saved to the server, a body reads as it did; so
// does it once a word was typed in its middle, with that word.
TEST_P(MessageEditorRoundTripTest, TheStoredBodyReadsAsTheBodyDid)
{
    // The body is made here and not when the list of cases was built. The trace on the next line
    // names, in a failure, what bounds this case's comparison.
    const testsupport::EditingRoundTrip trip = GetParam().make();
    SCOPED_TRACE(trip.boundedBecause);
    // The yardstick: a document filled without the editor, from which the expected reading is
    // taken. It is later edited in step with the editor, so it has to stay a document and not just
    // a string.
    TextDocument expected(nullptr, TextDocument::Use::ParsedOnly);
    testsupport::FillAsExpected(expected, trip);

    zarv::data::UpdateMessageRequest write;
    *write.mutable_message() = own(Fresh);
    // The rest of the message is una's own as listed, so the write changes the body alone. It goes
    // straight to the server, before the editor is opened, and so counts as what the editor
    // started from.
    write.mutable_message()->set_message_body(trip.body.toStdString());
    ASSERT_TRUE(ServerCall(common::UpdateMessage).call<zarv::data::UpdateMessageReply>(write));
    // Trusted at once: the subject is what the editor keeps of the body, not
    // what it costs; proven in the program, each case paid a sanitized
    // program's start for its page.
    MessageEditorView* editor = openEditor(own(Fresh), testsupport::SeamsOfMode(ProofSeams::Mode::Trusting));
    // The document is compared right below, so any step still due is carried out now. Reading it
    // half filled would show differences that are not there.
    PageSteps::FinishFor(editor->textDocument());
    // Every format the toolkit read of the body, opened and stored.
    TextDocument formats(nullptr, TextDocument::Use::ParsedOnly);
    testsupport::FillFormatsAsExpected(formats, trip);
    const testsupport::FormatReading expectedFormats = testsupport::ExpectedFormats(formats, trip);
    // The check returns a list of differences and compares it with an empty one, so a failure
    // prints what differs and not merely that something does.
    EXPECT_EQ(testsupport::FormatDifferences(
                  testsupport::CarriedFormats(testsupport::ReadFormatsByToolkit(formats)),
                  testsupport::CarriedFormats(testsupport::ReadFormatsByToolkit(*editor->textDocument()))),
              std::vector<std::string>());
    // Saved as it was opened: the editor saves only what was changed, so
    // the body is marked as changed.
    editor->textDocument()->setModified(true);
    WindowAction(*editor, "Save")->trigger();
    EXPECT_FALSE(editor->textDocument()->isModified());
    // Read back from the server, not from the editor's copy: the case is about what another client
    // would open.
    const QString storedBody = QString::fromStdString(stored(Fresh).message_body());
    const testsupport::ToolkitReadings storedBodyRead = testsupport::ReadBothByToolkit(storedBody);
    EXPECT_EQ(testsupport::ReadingDifferences(testsupport::ExpectedReading(expected, trip), storedBodyRead.reading),
              std::vector<std::string>());
    EXPECT_EQ(testsupport::FormatDifferences(expectedFormats, testsupport::CarriedFormats(storedBodyRead.formats)),
              std::vector<std::string>());

    // The same word goes into the middle of the editor's document and of both yardsticks. Each
    // comparison below then asks the same question as before the edit, and a change that the edit
    // itself brings about is on both sides.
    testsupport::TypeInTheMiddle(expected, QStringLiteral("typed"));
    testsupport::TypeInTheMiddle(formats, QStringLiteral("typed"));
    testsupport::TypeInTheMiddle(*editor->textDocument(), QStringLiteral("typed"));
    WindowAction(*editor, "Save")->trigger();
    const QString storedTyped = QString::fromStdString(stored(Fresh).message_body());
    EXPECT_TRUE(storedTyped.contains(QLatin1String("typed ")));
    const testsupport::ToolkitReadings typed = testsupport::ReadBothByToolkit(storedTyped);
    // Unlike the first comparison, this one writes the edited yardstick out as HTML and reads it
    // again, so both sides have been through one writing and one reading.
    EXPECT_EQ(testsupport::ReadingDifferences(testsupport::ReadByToolkit(DocumentHtml(expected)), typed.reading),
              std::vector<std::string>());
    EXPECT_EQ(testsupport::FormatDifferences(testsupport::ExpectedFormats(formats, trip),
                                             testsupport::CarriedFormats(typed.formats)),
              std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Bodies,
                         MessageEditorRoundTripTest,
                         ::testing::ValuesIn(testsupport::EditingRoundTripCases()),
                         [](const ::testing::TestParamInfo<testsupport::EditingRoundTripCase>& info) {
                             // googletest wants names that are unique within the suite and free of
                             // special characters; the index is passed along with the case for
                             // making them.
                             return testsupport::TestNameOf(info.param, info.index);
                         });

// A message that answers none, in each form it may come in, has an empty
// chain pane: a click on it leaves the editor pane active and fetches nothing.
TEST_F(MessageEditorTest, ANewMessagesEmptyChainPaneNeverTakesTheEditorOver)
{
    // Four ways a message can say that it answers none. They differ in which fields are set, and
    // an editor that looked at the parent id alone would take the last form, which names Question,
    // for a reply.
    const struct
    {
        const char* form;
        std::function<void(zarv::data::Message&)> shape;
    } forms[] = {
        {"as the server lists it", [](zarv::data::Message&) {}},
        {"as the client creates it",
         [](zarv::data::Message& message) {
             message.set_message_parent_id(DbId::m_RootId);
             message.set_message_parent_relation(zarv::data::Message::PARENT_RELATION_NONE);
         }},
        {"without a parent", [](zarv::data::Message& message) { message.clear_message_parent_id(); }},
        {"with a parent but no relation",
         [](zarv::data::Message& message) {
             message.set_message_parent_id(Question);
             message.clear_message_parent_relation();
         }},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.form);
        zarv::data::Message message = own(Fresh);
        form.shape(message);
        QPointer<MessageEditorView> editor = openEditor(message);
        // Counted after the editor is open, because opening makes requests of its own. Only what
        // the click would fetch is of interest.
        const std::size_t before = m_log.majors().size();
        emit ChainPane(*editor)->focusIn(nullptr);
        EXPECT_EQ(m_log.majors().size(), before);
        EXPECT_TRUE(WindowAction(*editor, "Save")->isEnabled()) << "the editor pane stays active";
        EXPECT_FALSE(box(editor, "filterCopiedToClipboard")->isEnabled());
        delete editor.data();
    }
}

// Send and the caption

TEST_F(MessageEditorTest, SendIsEnabledByAnyAddresseeAndTheCaptionFollowsTheModifiedFlag)
{
    MessageEditorView* editor = openEditor(own(Fresh));
    // Each of the three addressee fields enables Send by itself, and the subject does not: the row
    // with only "S" expects false. The fields are written directly, so no dialog and no server
    // request takes part.
    const struct
    {
        const char* to;
        const char* cc;
        const char* bcc;
        const char* subject;
        bool enabled;
    } cases[] = {
        {"", "", "", "", false}, {"A", "", "", "", true},  {"", "B", "", "", true},
        {"", "", "C", "", true}, {"", "", "", "S", false}, {"A", "B", "C", "", true},
    };
    for (const auto& each : cases) {
        editor->findChild<QLineEdit*>("to")->setText(each.to);
        editor->findChild<QLineEdit*>("cc")->setText(each.cc);
        editor->findChild<QLineEdit*>("bcc")->setText(each.bcc);
        editor->findChild<QLineEdit*>("subject")->setText(each.subject);
        EXPECT_EQ(button(editor, "Send")->isEnabled(), each.enabled)
            << each.to << "/" << each.cc << "/" << each.bcc << "/" << each.subject;
    }
    // The last row above blanked the subject field, and still the caption says Fresh: it is made
    // from the message and not from the field's text.
    EXPECT_EQ(editor->windowTitle(), "Fresh [127.0.0.1]");
    // Typing sets the document's modified flag, and the star follows it in both directions: it
    // appears here and goes again when the flag is cleared, without a save.
    EditorPane(*editor)->insertPlainText("more");
    EXPECT_EQ(editor->windowTitle(), "Fresh* [127.0.0.1]");
    editor->textDocument()->setModified(false);
    EXPECT_EQ(editor->windowTitle(), "Fresh [127.0.0.1]");
}

// The active pane

TEST_F(MessageEditorTest, TheActivePaneDecidesTheActionsTheBoxesAndWhereSelectAllAndCopyGo)
{
    MessageEditorView* editor = openEditor(own(Draft));
    // One digit per box, in the order copy, text file, PDF file, print. The boxes are usable only
    // while the chain pane is active, so the whole string turns from "0000" to "1111" with the
    // focus.
    const auto boxesEnabled = [editor] {
        std::string flags;
        for (const char* name :
             {"filterCopiedToClipboard", "filterExportedToTextFile", "filterExportedToPdfFile", "filterPrinted"}) {
            flags += box(editor, name)->isEnabled() ? '1' : '0';
        }
        return flags;
    };
    // Save, Cut, Paste, Replace, Find, Select All, Copy, text, PDF, Print,
    // Print Preview.
    EXPECT_EQ(EnabledActions(*editor), "11111111111");
    EXPECT_EQ(boxesEnabled(), "0000");

    // What one box grants in the chain pane. Find needs none, hence the 1 at the fifth place
    // throughout; "filterPrinted" adds the last two places, Print and Print Preview, and the copy
    // box adds Select All along with Copy.
    const struct
    {
        const char* box;
        const char* actions;
    } cases[] = {
        {nullptr, "00001000000"},
        {"filterCopiedToClipboard", "00001110000"},
        {"filterExportedToTextFile", "00001001000"},
        {"filterExportedToPdfFile", "00001000100"},
        {"filterPrinted", "00001000011"},
    };
    for (const auto& each : cases) {
        for (const char* name :
             {"filterCopiedToClipboard", "filterExportedToTextFile", "filterExportedToPdfFile", "filterPrinted"}) {
            // Leaves one box checked, or none in the first row, where the null name is tested
            // first because it must not reach the string comparison.
            box(editor, name)->setChecked(each.box && std::string(name) == each.box);
        }
        // A changed box has the chain shown again, and its use is granted only then. Without the
        // wait the actions would be read too early.
        ASSERT_TRUE(testsupport::PagesIn(*editor));
        emit ChainPane(*editor)->focusIn(nullptr);
        EXPECT_EQ(EnabledActions(*editor), each.actions) << (each.box ? each.box : "no box");
        EXPECT_EQ(boxesEnabled(), "1111");
        // Going back to the editor pane must restore everything there, whatever the boxes say:
        // they restrict other people's words, not the user's own.
        emit EditorPane(*editor)->focusIn(nullptr);
        EXPECT_EQ(EnabledActions(*editor), "11111111111");
        EXPECT_EQ(boxesEnabled(), "0000");
    }

    box(editor, "filterCopiedToClipboard")->setChecked(true);
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    emit ChainPane(*editor)->focusIn(nullptr);
    WindowAction(*editor, "SelectAll")->trigger();
    EXPECT_FALSE(ChainPane(*editor)->textCursor().selectedText().isEmpty()) << "Select All reaches the reader pane";
    EXPECT_TRUE(EditorPane(*editor)->textCursor().selectedText().isEmpty());
    // Drops what went before, so that front() below is the copy's audit.
    m_requests.clear();
    WindowAction(*editor, "Copy")->trigger();
    ASSERT_EQ(codes(), (Codes{{common::LogEventCopyMessageToClipboard, common::Untagged}}));
    zarv::data::LogEventCopyMessageToClipboardRequest audit;
    ASSERT_TRUE(audit.ParseFromString(m_requests.front().payload));
    EXPECT_EQ(audit.size(), ChainPane(*editor)->textCursor().selectedText().size()) << "the reader pane's selection";

    emit EditorPane(*editor)->focusIn(nullptr);
    // Moving the caret drops the chain pane's selection. A selection found there at the end could
    // then only come from a Select All that went to the wrong pane.
    ChainPane(*editor)->moveCursor(QTextCursor::Start);
    WindowAction(*editor, "SelectAll")->trigger();
    EXPECT_FALSE(EditorPane(*editor)->textCursor().selectedText().isEmpty()) << "Select All reaches the editor pane";
    EXPECT_TRUE(ChainPane(*editor)->textCursor().selectedText().isEmpty());
}

// Audits

class MessageEditorAuditTest : public MessageEditorTest
{
protected:
    void SetUp() override
    {
        MessageEditorTest::SetUp();
        // The audits are the subject, not what the draft or a paste costs:
        // the clocks stand still, the program's too, so that a busy machine
        // shows neither plain (a page shown plain is read only, and its
        // paste goes in plain).
        m_editor = openEditor(own(Draft), testsupport::ProofClock::StillProgram(m_clock.seams()));
        // With all four boxes checked, the chain pane allows copying, both exports and printing,
        // so the reader cases below are not stopped by a disabled action.
        for (const char* name :
             {"filterCopiedToClipboard", "filterExportedToTextFile", "filterExportedToPdfFile", "filterPrinted"}) {
            box(m_editor, name)->setChecked(true);
        }
        ASSERT_TRUE(testsupport::PagesIn(*m_editor));
        // Whatever was sent while the window was set up must not be taken for an audit of the
        // case.
        m_requests.clear();
    }

    // The one audit request sent: its major code, message id and count.
    std::tuple<int, int, int> onlyAudit() const
    {
        EXPECT_EQ(m_requests.size(), 1u);
        // The early return keeps front() from being called on an empty list. The zeros match no
        // case, since every case expects Draft as the message id, so the comparison fails there
        // and names the case.
        if (m_requests.size() != 1) {
            return {0, 0, 0};
        }
        // The audit requests share their fields' numbers.
        zarv::data::LogEventCopyMessageToClipboardRequest audit;
        // One type reads every kind of audit here, because protobuf's wire format carries field
        // numbers and not the name of the message. Which audit it was is told by the recorded
        // major opcode.
        EXPECT_TRUE(audit.ParseFromString(m_requests.front().payload));
        return {m_requests.front().majorOpcode, audit.message().message_id(), audit.size()};
    }

    // Only arranges the answer; it has to be called before the action that opens the file dialog,
    // which does not return until the dialog is closed.
    static void ChooseFile(const QString& path)
    {
        testsupport::WhenModal<QFileDialog>([path](QFileDialog* dialog) {
            dialog->selectFile(path);
            // Called by name because QFileDialog's accept() is protected; the meta-object system
            // reaches it as a slot.
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }

    testsupport::ProofClock m_clock;
    MessageEditorView* m_editor = nullptr;
    QTemporaryDir m_folder;
};

TEST_F(MessageEditorAuditTest, EveryExportPrintCopyCutAndPasteOfEitherPaneIsAuditedOnce)
{
    MessageEditor* pane = EditorPane(*m_editor);
    // Taken through EditorHook, where the names are public, but the pointer's type belongs to the
    // base class that declares the function. It can therefore be applied to the real pane, which
    // is no EditorHook.
    const auto hook = &EditorHook::createMimeDataFromSelection;
    const auto drop = &EditorHook::insertFromMimeData;
    // Measured before the first case, since paste, cut, drop and drag change the text. Only the
    // cases ahead of the paste use this number, so the order of the list matters.
    const int editorLength = pane->toPlainText().size();
    struct Case
    {
        const char* name;
        bool readerPane;
        std::function<void()> act;
        int major;
        // A function and not a number, because it is called after the act. The cut, for instance,
        // is measured by what it left on the clipboard.
        std::function<int()> count;
    };
    const std::vector<Case> cases = {
        {"export text (editor)", false,
         [&] {
             ChooseFile(m_folder.filePath("editor.txt"));
             WindowAction(*m_editor, "ExportToTextFile")->trigger();
         },
         common::LogEventExportMessageToTextFile, [&] { return editorLength; }},
        {"export PDF (editor)", false,
         [&] {
             ChooseFile(m_folder.filePath("editor.pdf"));
             WindowAction(*m_editor, "ExportToPdfFile")->trigger();
         },
         common::LogEventExportMessageToPdfFile, [&] { return editorLength; }},
        {"print preview (editor)", false,
         [&] {
             // The preview counts when it printed.
             testsupport::WhenPreviewPrintsTo(m_folder.filePath("editor-preview.pdf"));
             WindowAction(*m_editor, "PrintPreview")->trigger();
         },
         common::LogEventPrintMessage, [&] { return editorLength; }},
        {"copy (editor)", false,
         [&] {
             pane->selectAll();
             WindowAction(*m_editor, "Copy")->trigger();
         },
         common::LogEventCopyMessageToClipboard, [&] { return editorLength; }},
        {"paste (editor)", false,
         [&] {
             // The count is that of the text put in, 6 for "pasted", whatever it replaces: the
             // copy case before this one left the whole text selected.
             QApplication::clipboard()->setText(QStringLiteral("pasted"));
             WindowAction(*m_editor, "Paste")->trigger();
         },
         common::LogEventPasteMessageFromClipboard, [] { return 6; }},
        {"cut (editor)", false,
         [&] {
             pane->selectAll();
             WindowAction(*m_editor, "Cut")->trigger();
         },
         common::LogEventCopyMessageToClipboard,
         [&] { return static_cast<int>(QApplication::clipboard()->text().size()); }},
        {"drop (editor)", false,
         [&] {
             // Calls the function that a drop ends in, with the data a drop would bring. The seven
             // letters of "dropped" give the count.
             QMimeData incoming;
             incoming.setText(QStringLiteral("dropped"));
             (pane->*drop)(&incoming);
         },
         common::LogEventPasteMessageFromClipboard, [] { return 7; }},
        {"drag out (editor)", false,
         [&] {
             // A known text of 12 characters, so the expected count needs no measuring: 7 for the
             // word, 1 for the blank and 4 for the rest.
             pane->setPlainText(QStringLiteral("dragged text"));
             QTest::mousePress(pane->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
             // The selection is made after the press, because a press places the caret and would
             // drop a selection made earlier. The button is still down when the data is created,
             // as in a real drag.
             pane->selectAll();
             std::unique_ptr<QMimeData> dragged((pane->*hook)());
             // The data is destroyed before the button is released, so the whole life of the
             // drag's data falls within the press.
             dragged.reset();
             QTest::mouseRelease(pane->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
         },
         common::LogEventCopyMessageToClipboard, [] { return 12; }},
        {"export text (reader)", true,
         [&] {
             ChooseFile(m_folder.filePath("reader.txt"));
             WindowAction(*m_editor, "ExportToTextFile")->trigger();
         },
         common::LogEventExportMessageToTextFile,
         [&] { return static_cast<int>(ChainPane(*m_editor)->toPlainText().size()); }},
        {"export PDF (reader)", true,
         [&] {
             ChooseFile(m_folder.filePath("reader.pdf"));
             WindowAction(*m_editor, "ExportToPdfFile")->trigger();
         },
         common::LogEventExportMessageToPdfFile,
         [&] { return static_cast<int>(ChainPane(*m_editor)->toPlainText().size()); }},
        {"print preview (reader)", true,
         [&] {
             // The preview counts when it printed.
             testsupport::WhenPreviewPrintsTo(m_folder.filePath("reader-preview.pdf"));
             WindowAction(*m_editor, "PrintPreview")->trigger();
         },
         common::LogEventPrintMessage, [&] { return static_cast<int>(ChainPane(*m_editor)->toPlainText().size()); }},
        {"copy (reader)", true,
         [&] {
             ChainPane(*m_editor)->selectAll();
             WindowAction(*m_editor, "Copy")->trigger();
         },
         common::LogEventCopyMessageToClipboard,
         [&] { return static_cast<int>(ChainPane(*m_editor)->textCursor().selectedText().size()); }},
    };
    // The cases run on one editor and build on each other. Those of the chain pane come last and
    // measure that pane itself, so the edits before them do not matter.
    for (const Case& each : cases) {
        if (each.readerPane) {
            emit ChainPane(*m_editor)->focusIn(nullptr);
        } else {
            emit pane->focusIn(nullptr);
        }
        m_requests.clear();
        each.act();
        // A paste or a drop is audited once it is in.
        ASSERT_TRUE(testsupport::PagesIn(*m_editor));
        // The tuple ties the audit to its kind, to the message and to the number of characters.
        // onlyAudit() adds that it was a single request, so an action audited twice fails too.
        EXPECT_EQ(onlyAudit(), std::make_tuple(each.major, Draft, each.count())) << each.name;
    }
}

// Addressees

// Answers the addressee dialog: removes the users of `removed` from its
// selected list, adds `added` in order, then presses OK.
void AnswerAddresseeDialog(const std::vector<int>& removed, const std::vector<zarv::data::User>& added)
{
    // Captures copies, since the function runs only when the dialog opens, after this helper has
    // returned and its arguments may be gone.
    testsupport::WhenModal<SelectUsersDialog>([removed, added](SelectUsersDialog* dialog) {
        for (QListWidgetItem* item : dialog->widget()->selectedItems()) {
            const int id = item->data(recorditems::UserRole).value<zarv::data::User>().user_id();
            if (std::find(removed.begin(), removed.end(), id) != removed.end()) {
                // Deleting a QListWidgetItem takes it out of its list, which is how a user is
                // removed from the selection here. An id in `removed` that is not selected matches
                // nothing and does no harm.
                delete item;
            }
        }
        for (const zarv::data::User& user : added) {
            dialog->addUser(user);
        }
        dialog->accept();
    });
}

// The folder becomes the folder of the addressee row that the editor inserts, so it has to be the
// person's real root where a case checks the row.
zarv::data::User Person(int id, const char* first, const char* last, int folder)
{
    zarv::data::User user;
    user.set_user_id(id);
    user.set_user_first_name(first);
    user.set_user_last_name(last);
    user.set_user_message_folder_id(folder);
    return user;
}

TEST_F(MessageEditorTest, TheAddresseeDifferenceInsertsBeforeDeletesEachInAscendingUserId)
{
    const zarv::data::User vic = Person(Vic, "Vic", "Vance", VicRoot);
    const zarv::data::User xan = Person(Xan, "Xan", "Xu", XanRoot);
    // The part of a request that this case puts in order: what is done and to whom. The remaining
    // fields are checked one by one in the loop.
    struct Request
    {
        int major;
        int user;
        bool operator==(const Request& other) const { return major == other.major && user == other.user; }
    };
    // Two orders are told apart here. The field lists people by name, so Adams stands before
    // Vance; the requests go by id, so Vic, 34002, comes before Xan, 34004. In the second row the
    // insert of 34004 still precedes the delete of 34002, because inserts go before deletes.
    const struct
    {
        const char* name;
        int message;
        std::vector<int> removed;
        std::vector<zarv::data::User> added;
        std::vector<Request> requests;
        const char* line;
    } cases[] = {
        // The dialog lists Adams before Vance; the rows go in user id order.
        {"two added to nobody",
         Fresh,
         {},
         {Person(Xan, "Xan", "Adams", XanRoot), vic},
         {{common::InsertMessageUser, Vic}, {common::InsertMessageUser, Xan}},
         "Adams, Xan; Vance, Vic"},
        {"Vic replaced by Xan",
         Draft,
         {Vic},
         {xan},
         {{common::InsertMessageUser, Xan}, {common::DeleteMessageUser, Vic}},
         "Xu, Xan"},
        {"Vic removed", Draft, {Vic}, {}, {{common::DeleteMessageUser, Vic}}, ""},
        {"OK without a change", Draft, {}, {}, {}, "Vance, Vic"},
        // The author's own row is the one new row that is not unread.
        {"una addresses herself", Empty, {}, {UnaRecord()}, {{common::InsertMessageUser, Una}}, "Ueda, Una"},
    };
    for (const auto& each : cases) {
        // Also drops the requests made by the restoring editor at the end of the round before.
        m_requests.clear();
        MessageEditorView* editor = openEditor(own(each.message));
        AnswerAddresseeDialog(each.removed, each.added);
        button(editor, "To")->click();
        std::vector<Request> sent;
        for (const Recorded& request : m_requests) {
            if (request.majorOpcode == common::InsertMessageUser) {
                zarv::data::InsertMessageUserRequest insert;
                ASSERT_TRUE(insert.ParseFromString(request.payload));
                const zarv::data::Message& row = insert.message();
                sent.push_back({request.majorOpcode, row.message_user_user_id()});
                EXPECT_EQ(row.message_user_message_id(), each.message) << each.name;
                EXPECT_EQ(row.message_user_field(), zarv::data::Message::TO) << each.name;
                const int user = row.message_user_user_id();
                // Una's own row is expected with 0 and everybody else's with 1: what she writes to
                // herself is not new to her.
                EXPECT_EQ(row.message_user_properties(), user == Una ? 0 : 1) << each.name << ": bit 0, unread";
                EXPECT_EQ(row.message_user_message_folder_id(),
                          user == Vic ? VicRoot : (user == Una ? UnaRoot : XanRoot))
                    << each.name;
                EXPECT_FALSE(row.message_user_creation_date().empty()) << each.name;
            } else if (request.majorOpcode == common::DeleteMessageUser) {
                zarv::data::DeleteMessageUserRequest remove;
                ASSERT_TRUE(remove.ParseFromString(request.payload));
                sent.push_back({request.majorOpcode, remove.message_user_user_id()});
                EXPECT_EQ(remove.message_user_message_id(), each.message) << each.name;
            } else {
                // Any request other than an insert or a delete of an addressee fails the case, so
                // a needless save of the message would show.
                ADD_FAILURE() << each.name << ": request " << request.majorOpcode;
            }
        }
        EXPECT_TRUE(sent == each.requests) << each.name;
        EXPECT_EQ(text(editor, "to"), each.line) << each.name;
        EXPECT_TRUE(editor->statusBar()->currentMessage().isEmpty()) << each.name;
        delete editor;
        // Put the fixture's addressees back for the next case.
        if (each.message == Draft) {
            // One answer serves all the Draft rows: it takes Xan out where he was added and puts
            // Vic back where he was removed. The next row relies on Vic being the only To
            // addressee.
            MessageEditorView* restore = openEditor(own(Draft));
            AnswerAddresseeDialog({Xan}, {vic});
            button(restore, "To")->click();
            delete restore;
        }
    }
}

TEST_F(MessageEditorTest, TheRecipientsOfTheOtherFieldsAreNotOffered)
{
    MessageEditorView* editor = openEditor(own(Draft));
    QStringList offered;
    QStringList chosen;
    testsupport::WhenModal<SelectUsersDialog>([&](SelectUsersDialog* dialog) {
        dialog->widget()->includeAll();
        // Goes through every list in the dialog, so `offered` holds the candidates and the people
        // already chosen. Wes must be in neither; `chosen` is then read from the selection alone.
        const QList<QListWidget*> lists = dialog->findChildren<QListWidget*>();
        for (QListWidget* list : lists) {
            for (int row = 0; row < list->count(); ++row) {
                offered << list->item(row)->text();
            }
        }
        for (QListWidgetItem* item : dialog->widget()->selectedItems()) {
            chosen << item->text();
        }
        dialog->reject();
    });
    button(editor, "To")->click();
    EXPECT_TRUE(offered.contains("Xu, Xan")) << offered.join('|').toStdString();
    EXPECT_FALSE(offered.contains("Wong, Wes")) << "Wes is a Cc recipient";
    EXPECT_EQ(chosen, QStringList{"Vance, Vic"});
    EXPECT_TRUE(codes().empty()) << "Cancel sends nothing";
    EXPECT_EQ(text(editor, "to"), "Vance, Vic");
}

// Attachments and keys

TEST_F(MessageEditorTest, AttachedDocumentsAreNotOfferedAgainAndAnAttachmentIsSentAndListed)
{
    MessageEditorView* editor = openEditor(own(Draft));
    QStringList offered;
    // The references are good because click and trigger return only after the dialog has closed,
    // while the local lists still exist.
    testsupport::WhenModal<SelectDocumentsDialog>([&](SelectDocumentsDialog* dialog) {
        dialog->widget()->includeAll();
        for (QListWidget* list : dialog->findChildren<QListWidget*>()) {
            for (int row = 0; row < list->count(); ++row) {
                offered << list->item(row)->text();
            }
        }
        zarv::data::Document spare;
        spare.set_document_id(Spare);
        spare.set_document_name("Spare");
        // Adds Spare straight to the choice, as picking it in the list would; the lists were read
        // before, so they show the offer and not the choice.
        dialog->addDocument(spare);
        dialog->accept();
    });
    editor->findChild<QAction*>("AttachDocument")->trigger();
    EXPECT_TRUE(offered.contains("Spare")) << offered.join('|').toStdString();
    EXPECT_FALSE(offered.contains("Notes"));
    EXPECT_FALSE(offered.contains("Plan"));
    ASSERT_EQ(codes(), (Codes{{common::InsertMessageDocument, common::Untagged}}));
    zarv::data::InsertMessageDocumentRequest request;
    ASSERT_TRUE(request.ParseFromString(m_requests.front().payload));
    EXPECT_EQ(request.message_document().message_document_message_id(), Draft);
    EXPECT_EQ(request.message_document().message_document_document_id(), Spare);
    EXPECT_EQ(request.message_document().message_document_properties(), 0);
    EXPECT_EQ(documentNames(editor), (QStringList{"Notes", "Plan", "Spare"}));
    // Checked on the server as well as in the window: the editor's list alone could show an
    // attachment that was never stored.
    EXPECT_EQ(attached(Draft), (std::vector<int>{Notes, Plan, Spare}));
}

TEST_F(MessageEditorTest, ADetachReplyRemovesTheItemOnlyInTheEditorOfItsMessage)
{
    MessageEditorView* draft = openEditor(own(Draft));
    MessageEditorView* other = openEditor(own(Answered));
    auto* list = other->findChild<QListWidget*>(QStringLiteral("documents"));
    // This item exists only in the other editor's list; the server has no such attachment on that
    // message. It is there to be wrongly removed, should an editor act on a detach reply without
    // comparing the message id.
    zarv::data::Document plan;
    plan.set_document_id(Plan);
    plan.set_document_name("Plan");
    auto* item = new QListWidgetItem(QStringLiteral("Plan"), nullptr, recorditems::DocumentItem);
    // The item needs the document itself under DocumentRole. With the label alone it would not
    // carry the id by which a detached document can be recognised.
    item->setData(recorditems::DocumentRole, QVariant::fromValue(plan));
    list->addItem(item);

    auto* documents = draft->findChild<QListWidget*>(QStringLiteral("documents"));
    // Row 1 is Plan, the same document that was put into the other editor's list.
    documents->setCurrentRow(1);
    draft->findChild<QToolButton*>("removeDocument")->click();
    EXPECT_EQ(documentNames(draft), QStringList{"Notes"});
    EXPECT_EQ(documentNames(other), QStringList{"Plan"}) << "another message's detach reply is ignored";
    EXPECT_EQ(attached(Draft), std::vector<int>{Notes});
}

TEST_F(MessageEditorTest, KeyVerificationOffersTheMissingHoldersAndSendsOneKeyEach)
{
    MessageEditorView* editor = openEditor(own(Draft));
    // Notes: Vic holds a key, Wes lacks one; Plan: both lack one. Yes for
    // Notes, No for Plan.
    answerBox(QMessageBox::Yes);
    // One answer per document, in the order of the attachments: Yes goes to Notes and No to Plan.
    // Hence one run of the wizard, for Notes, and only for Wes, as Vic already holds a key.
    answerBox(QMessageBox::No);
    editor->findChild<QAction*>("VerifyDocumentKeys")->trigger();
    ASSERT_EQ(m_wizards.documentKeyRuns.size(), 1u);
    EXPECT_EQ(m_wizards.documentKeyRuns[0].documentId, Notes);
    EXPECT_EQ(m_wizards.documentKeyRuns[0].documentName, "Notes");
    EXPECT_EQ(m_wizards.documentKeyRuns[0].holders, std::vector<int>{Wes});
    EXPECT_EQ(codes(), (Codes{{common::InsertDocumentKey, common::Untagged}}));
    zarv::data::InsertDocumentKeyRequest request;
    ASSERT_TRUE(request.ParseFromString(m_requests.front().payload));
    EXPECT_EQ(request.document_key().document_key_user().user_id(), Wes);
    EXPECT_EQ(boxInformativeTexts(), (QStringList{"Notes", "Plan"}));
    EXPECT_EQ(boxTexts().size(), 2) << "No suppresses the final box";
    // Asks the server afresh through the lookup named for this check. An empty list proves that
    // Wes's key is stored and not merely sent.
    const auto lacking = messageeditorview::GetMessageUsersWithoutDocumentKeyForDocument(Draft, Notes);
    ASSERT_TRUE(lacking) << lacking.failureText().toStdString();
    EXPECT_EQ(lacking->user_size(), 0) << "the key was stored";
}

TEST_F(MessageEditorTest, AllVerifiedShowsOnlyForConfirmationZeroAndNoAttachmentsShowNothing)
{
    MessageEditorView* editor = openEditor(own(Draft));
    // Keys for everyone first.
    answerBox(QMessageBox::Yes);
    answerBox(QMessageBox::Yes);
    // The argument decides only about the closing box: 0 is the user's own check and gets "All
    // document keys have been verified.", 1 is the check made on closing and stays silent.
    editor->verifyDocumentKeys(0);
    ASSERT_EQ(m_wizards.documentKeyRuns.size(), 2u);
    // Plan lacks both keys, so both holders are handed to one run, in ascending id order.
    EXPECT_EQ(m_wizards.documentKeyRuns[1].holders, (std::vector<int>{Vic, Wes}));

    testsupport::DialogGuard guard;
    guard.allow<QMessageBox>();
    answerBox(QMessageBox::Ok);
    editor->verifyDocumentKeys(0);
    EXPECT_EQ(boxTexts().back(), "All document keys have been verified.");
    const int shown = boxTexts().size();
    editor->verifyDocumentKeys(1);
    // Gives a box that might come later through the event loop time to appear; comparing at once
    // could miss it.
    QTest::qWait(50);
    EXPECT_EQ(boxTexts().size(), shown) << "closing's check shows no confirmation";
    // From here on a message box fails the case. The last check uses that: a message without
    // attachments must open no box at all, not even the confirmation asked for with 0.
    guard.forbid<QMessageBox>();

    MessageEditorView* bare = openEditor(own(Fresh));
    bare->verifyDocumentKeys(0);
    QTest::qWait(50);
}

// The end of both questions, the one on Send and the one on closing. The cases put the cause and
// the question itself in front.
const QString MayNotOpen = QStringLiteral("Its recipients may not be able to open these documents.");

// A lookup of the key check, of the addressee fields or of the addressee
// dialog that fails is not an empty answer: the check says it could not
// check and offers no keys, the fields say why they show nobody, and the
// dialog does not open.
struct FailedLookup
{
    // `fault` is given to the server, `reason` is what the user must read because of it.
    // `addresseesFail` is true where the fault also hits the lookups of the three addressee
    // fields, and only then does the case look at those fields and their dialog.
    const char* fault;
    const char* reason;
    bool addresseesFail;
};

class FailedLookupTest : public MessageEditorTest, public ::testing::WithParamInterface<FailedLookup>
{
protected:
    // GetParam() may be used this early: googletest sets the parameter before it constructs the
    // fixture, and the server has to be started with the fault.
    FailedLookupTest()
        : MessageEditorTest({GetParam().fault})
    {}
};

TEST_P(FailedLookupTest, TheKeyCheckSaysItCouldNotCheckAndOffersNoKeys)
{
    const QString reason = QString::fromUtf8(GetParam().reason);
    // Both documents stand in one box. A check that failed for several attachments asks once and
    // not once for each.
    const QString notChecked = QStringLiteral("The recipients' document keys could not be checked for: Notes, Plan");
    QPointer<MessageEditorView> editor = openEditor(own(Draft));

    answerBox(QMessageBox::Ok);
    editor->findChild<QAction*>("VerifyDocumentKeys")->trigger();
    EXPECT_EQ(boxTexts(), QStringList{notChecked});
    EXPECT_EQ(boxInformativeTexts(), QStringList{reason});
    EXPECT_TRUE(m_wizards.documentKeyRuns.empty());
    EXPECT_TRUE(codes().empty()) << "no key is sent";

    if (GetParam().addresseesFail) {
        for (const char* field : {"to", "cc", "bcc"}) {
            EXPECT_EQ(text(editor, field), QString()) << field;
            // The field stays empty, so that nobody takes the text for an addressee, and the cause
            // stands in its placeholder.
            EXPECT_EQ(editor->findChild<QLineEdit*>(QString::fromLatin1(field))->placeholderText(), reason) << field;
        }
        // A guard without any allowance: should the addressee dialog open, the case fails and does
        // not wait for an answer. The status bar must say why nothing happened.
        testsupport::DialogGuard guard;
        button(editor, "To")->click();
        EXPECT_EQ(editor->statusBar()->currentMessage(), "The addressees of RE: Question were not changed. " + reason);
        EXPECT_TRUE(codes().empty()) << "no addressee is inserted or removed";
    }

    // Send and closing check the same way: the window stays open and says
    // what failed, unless the user goes on without the keys.
    const QString unsent = notChecked + "\n\nSend the message anyway? " + MayNotOpen;
    const QString unclosed = notChecked + "\n\nClose the message anyway? " + MayNotOpen;
    // The refusal of the dialog may still stand there. Cleared, the bar can only show what send()
    // puts in it.
    editor->statusBar()->clearMessage();
    answerBox(QMessageBox::No);
    // The slot: with no addressee listed the button is disabled.
    editor->send();
    EXPECT_EQ(boxTexts().back(), unsent);
    EXPECT_EQ(boxInformativeTexts().back(), reason);
    EXPECT_TRUE(codes().empty()) << "the message is not saved without its keys";
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->statusBar()->currentMessage(), notChecked + " " + reason);

    answerBox(QMessageBox::No);
    editor->close();
    EXPECT_EQ(boxTexts().back(), unclosed);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    // The same question as the one before, answered the other way. No keeps the window; Yes closes
    // it although the keys were not checked.
    answerBox(QMessageBox::Yes);
    editor->close();
    EXPECT_FALSE(editor->isVisible()) << "the user closes it without the keys";
    // One box for the check by hand, one for Send and two for the two attempts to close. A further
    // one would mean that a check ran twice.
    EXPECT_EQ(boxTexts().size(), 4);
    EXPECT_FALSE(boxTexts().contains("All document keys have been verified."));
    EXPECT_TRUE(codes().empty());
}

// The code in each text comes from its fault: "88,1" is shown as code 88 and 42501 as itself. In
// the third row the addressees are read normally and only the key check fails.
INSTANTIATE_TEST_SUITE_P(
    RecipientsOrKeys,
    FailedLookupTest,
    ::testing::Values(FailedLookup{"no-reply@47", "No reply from the server.", true},
                      FailedLookup{"refuse-codes=88,1@47", "The server refused the request (code 88).", true},
                      FailedLookup{"refuse-sqlc=42501@36", "The server refused the request (code 42501).", false}));

class RefusedKeyTest : public MessageEditorTest
{
protected:
    RefusedKeyTest()
        : MessageEditorTest({"refuse-sqlc=42501@21"})
    {}
};

TEST_F(RefusedKeyTest, AKeyRefusedAtSendKeepsTheEditorOpenUnlessTheUserSendsWithoutIt)
{
    const QString notCreated =
        QStringLiteral("The recipients' document keys could not be created for: Notes (Wong, Wes)");
    const QString refused = QStringLiteral("The server refused the request (code 42501).");
    QPointer<MessageEditorView> editor = openEditor(own(Draft));
    // The word is the marker for the rest of the case: it must be missing in the stored body after
    // the refused Send and be there after the second one.
    EditorPane(*editor)->insertPlainText("unsent ");
    // Wes's key to Notes, which the server refuses; none to Plan; then not
    // without the key.
    answerBox(QMessageBox::Yes);
    answerBox(QMessageBox::No);
    answerBox(QMessageBox::No);
    // Three boxes follow in turn: the offer for Notes, the offer for Plan and the question whether
    // to send without the refused key. The document declined with No is not named in the last one.
    button(editor, "Send")->click();
    EXPECT_EQ(codes(), (Codes{{common::InsertDocumentKey, common::Untagged}})) << "the message is not saved";
    ASSERT_EQ(boxTexts().size(), 3);
    EXPECT_EQ(boxTexts().back(), notCreated + "\n\nSend the message anyway? " + MayNotOpen);
    EXPECT_EQ(boxInformativeTexts().back(), refused);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->textDocument()->isModified());
    EXPECT_EQ(editor->statusBar()->currentMessage(), notCreated + " " + refused);
    EXPECT_FALSE(QString::fromStdString(stored(Draft).message_body()).contains("unsent"));

    // The user sends it without the key.
    m_requests.clear();
    answerBox(QMessageBox::Yes);
    answerBox(QMessageBox::No);
    answerBox(QMessageBox::Yes);
    button(editor, "Send")->click();
    EXPECT_EQ(codes(),
              (Codes{{common::InsertDocumentKey, common::Untagged}, {common::UpdateMessage, common::Untagged}}));
    // Three boxes for each Send. The window also closes after the second, and closing checks keys
    // too; were it to do so again here, the number would be higher.
    EXPECT_EQ(boxTexts().size(), 6) << "the key check runs once";
    // After closing the window may be hidden or already deleted. The guarded pointer allows for
    // both.
    EXPECT_TRUE(!editor || !editor->isVisible());
    EXPECT_TRUE(QString::fromStdString(stored(Draft).message_body()).contains("unsent"));
}

// The parent's lookup got no reply, or found no parent (deleted elsewhere):
// the pane says so in the chain's words, never an empty page.
TEST_F(MessageEditorTest, AParentChainThatCannotBeLoadedSaysSo)
{
    // Read before the server is replaced: own() sends SelectMessage, which is also how the editor
    // looks up the parent and so what the faults below are aimed at.
    const zarv::data::Message message = own(Draft);
    for (const char* fault : {"no-reply@46", "no-records@46"}) {
        SCOPED_TRACE(fault);
        // The new server is started before the old one is released by the assignment. The session
        // has to be pointed at the new port, or the editor would still ask the old one.
        m_server = m_log.start({fault});
        m_session.pointAt(m_server->port());
        MessageEditorView* editor = openEditor(message);
        EXPECT_EQ(ChainPane(*editor)->toPlainText(), "Part of this conversation could not be loaded.");
    }
}

// A box that re-fetches the chain grants its use of the pane only after the
// pane shows the chain again under the boxes; when the re-fetch fails, the
// page shown before (the browser's, under no filter) goes first.
TEST_F(MessageEditorTest, AFailedRefetchClearsTheChainBeforeABoxGrantsItsUse)
{
    const zarv::data::Message reply = own(UncopyableReply);
    // Each fault is one way in which the parent's lookup can fail, and each box is tied to the
    // action it grants. The four boxes go through the first fault, and the others are tried on
    // single boxes.
    const struct
    {
        const char* fault;
        const char* box;
        const char* action;
    } cases[] = {
        {"refuse-rc@46", "filterCopiedToClipboard", "copy"},
        {"refuse-rc@46", "filterExportedToTextFile", "exportText"},
        {"refuse-rc@46", "filterExportedToPdfFile", "exportPdf"},
        {"refuse-rc@46", "filterPrinted", "print"},
        {"no-reply@46", "filterCopiedToClipboard", "copy"},
        {"refuse-sqlc=42501@46", "filterPrinted", "print"},
    };
    for (const auto& each : cases) {
        const std::string label = std::string(each.fault) + " " + each.box;
        // The server answers the parent's lookup with nothing, or not at all.
        m_server = m_log.start({each.fault});
        m_session.pointAt(m_server->port());
        zarv::data::Message cached = reply;
        // The page holds the very words that the copy box would have to remove. If it were still
        // shown when the action becomes enabled, they would be caught below.
        cached.set_message_parent_chain_cache("<p>Uncopyable words.</p>");
        MessageEditorView* editor = openEditor(cached);
        emit ChainPane(*editor)->focusIn(nullptr);
        const std::map<std::string, QAction*> actions = {{"copy", WindowAction(*editor, "Copy")},
                                                         {"exportText", WindowAction(*editor, "ExportToTextFile")},
                                                         {"exportPdf", WindowAction(*editor, "ExportToPdfFile")},
                                                         {"print", WindowAction(*editor, "Print")}};
        QAction* granted = actions.at(each.action);
        // The action must start disabled, or no change to enabled would be seen and the check
        // would say nothing.
        ASSERT_FALSE(granted->isEnabled()) << label;
        QString shownWhenGranted = QStringLiteral("(not granted)");
        // Reads the pane at the moment of granting and not afterwards: a pane cleared just after
        // the action was enabled would look right at the end, though its old text could have been
        // copied. The connection ends with the editor, which is deleted while the captured locals
        // still exist.
        QObject::connect(granted, &QAction::changed, editor, [&] {
            if (granted->isEnabled()) {
                shownWhenGranted = ChainPane(*editor)->toPlainText();
            }
        });
        box(editor, each.box)->setChecked(true);
        ASSERT_TRUE(testsupport::PagesIn(*editor));
        EXPECT_EQ(shownWhenGranted, "Part of this conversation could not be loaded.") << label;
        EXPECT_EQ(ChainPane(*editor)->toPlainText(), "Part of this conversation could not be loaded.") << label;
        delete editor;
    }
}

TEST_F(MessageEditorTest, ABoxShowsTheChainAgainWithoutTheMessagesThatDisallowItsUse)
{
    MessageEditorView* editor = openEditor(own(UncopyableReply));
    EXPECT_TRUE(ChainPane(*editor)->toPlainText().contains("Uncopyable words."));
    emit ChainPane(*editor)->focusIn(nullptr);
    QString shownWhenGranted;
    // As in the case before, the pane is read at the moment Copy becomes enabled. Here the chain
    // can be fetched, so the words have to be gone because the message disallows copying.
    QObject::connect(WindowAction(*editor, "Copy"), &QAction::changed, editor, [&] {
        if (WindowAction(*editor, "Copy")->isEnabled()) {
            shownWhenGranted = ChainPane(*editor)->toPlainText();
        }
    });
    box(editor, "filterCopiedToClipboard")->setChecked(true);
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    EXPECT_TRUE(WindowAction(*editor, "Copy")->isEnabled());
    EXPECT_FALSE(shownWhenGranted.contains("Uncopyable words.")) << shownWhenGranted.toStdString();
    box(editor, "filterCopiedToClipboard")->setChecked(false);
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    // Only the print box is checked now, and the same message allows printing, so its words come
    // back. Each box leaves out only what disallows that box's own use.
    box(editor, "filterPrinted")->setChecked(true);
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    EXPECT_TRUE(ChainPane(*editor)->toPlainText().contains("Uncopyable words.")) << "it may be printed";
}

// A reply to a message that may not be forwarded goes only to the people who
// had that message; the existing addressees, and the others on it, stay
// addressable.
TEST_F(MessageEditorTest, AReplyToAMessageWithoutForwardTakesOnlyThePeopleOnIt)
{
    const zarv::data::User wes = Person(Wes, "Wes", "Wong", 34300);
    const zarv::data::User xan = Person(Xan, "Xan", "Xu", XanRoot);
    const QString refusal = QStringLiteral("Xu, Xan cannot be added. The message this one answers may not be "
                                           "forwarded, so only the people who received it or wrote it can be "
                                           "addressed.");
    // The rows run in turn on one editor, so each begins where the last ended. Wes was on the
    // message that is answered, Xan was not. In the second row the refusal of Xan drops Wes too:
    // nothing is sent and Cc stays empty.
    const struct
    {
        const char* name;
        const char* field;
        std::vector<int> removed;
        std::vector<zarv::data::User> added;
        Codes requests;
        const char* line;
        bool refused;
    } cases[] = {
        {"an outsider", "To", {}, {xan}, {}, "Vance, Vic", true},
        {"an outsider with one on it", "Cc", {}, {wes, xan}, {}, "", true},
        {"one on it", "Cc", {}, {wes}, {{common::InsertMessageUser, common::Untagged}}, "Wong, Wes", false},
        {"the author removed", "To", {Vic}, {}, {{common::DeleteMessageUser, common::Untagged}}, "", false},
        {"the author again",
         "To",
         {},
         {Person(Vic, "Vic", "Vance", VicRoot)},
         {{common::InsertMessageUser, common::Untagged}},
         "Vance, Vic",
         false},
    };
    MessageEditorView* editor = openEditor(own(PrivateReply));
    for (const auto& each : cases) {
        // Requests and boxes are cleared for each row, so that the comparisons cover this row's
        // dialog alone.
        m_requests.clear();
        m_boxes.clear();
        AnswerAddresseeDialog(each.removed, each.added);
        if (each.refused) {
            answerBox(QMessageBox::Ok);
        }
        button(editor, each.field)->click();
        EXPECT_EQ(codes(), each.requests) << each.name;
        EXPECT_EQ(boxTexts(), each.refused ? QStringList{refusal} : QStringList()) << each.name;
        // The button is called "To" and its field "to", hence the change to lower case.
        EXPECT_EQ(text(editor, QString::fromLatin1(each.field).toLower().toLatin1().constData()), each.line)
            << each.name;
    }

    // Una's draft answers a message that may be forwarded: anybody may be
    // added.
    m_requests.clear();
    MessageEditorView* draft = openEditor(own(Draft));
    testsupport::DialogGuard guard;
    // Unlike the refusals above, the dialog is expected here. The guard allows it and would fail
    // the case on a message box.
    guard.allow<SelectUsersDialog>();
    AnswerAddresseeDialog({}, {xan});
    button(draft, "To")->click();
    EXPECT_EQ(codes(), (Codes{{common::InsertMessageUser, common::Untagged}}));
}

TEST_F(MessageEditorTest, WithoutTheChainTheAddresseeDialogOfAReplyDoesNotOpen)
{
    zarv::data::Message cached = own(PrivateReply);
    // With a ready page the editor opens without asking for the parent, so the missing reply is
    // met only when the dialog needs to know whether that message may be forwarded.
    cached.set_message_parent_chain_cache("<p>Private words.</p>");
    m_server = m_log.start({"no-reply@46"});
    m_session.pointAt(m_server->port());
    MessageEditorView* editor = openEditor(cached);
    testsupport::DialogGuard guard;
    button(editor, "Cc")->click();
    // Without the parent nobody can tell who may be added, so the dialog stays shut and the bar
    // gives the cause.
    EXPECT_EQ(editor->statusBar()->currentMessage(),
              "The addressees of RE: Private were not changed. No reply from the server.");
    EXPECT_TRUE(codes().empty());
}

TEST_F(MessageEditorTest, ACancelledWizardSendsNoKey)
{
    // The user cancels the wizard.
    m_wizards.viewingKeysOwner.reset();
    MessageEditorView* editor = openEditor(own(Draft));
    answerBox(QMessageBox::Yes);
    answerBox(QMessageBox::Yes);
    editor->verifyDocumentKeys(0);
    // The wizard ran for both documents: cancelling the first does not end the check, and neither
    // run leaves a key to send.
    EXPECT_EQ(m_wizards.documentKeyRuns.size(), 2u);
    EXPECT_TRUE(codes().empty());
}

// The body limit, the subject, Discard and the close prompt

// A modified body whose stored HTML is exactly `bytes` long, of lines of
// two-byte characters.
void FillBody(MessageEditorView* editor, long long bytes)
{
    // 999 letters of two bytes and a line end make 1999 bytes a line, so 400 lines bring about
    // 800,000 bytes of text before any markup. Two-byte letters make a limit counted in characters
    // give another result than one counted in bytes.
    const QString line = QString(999, QChar(0x00E9)) + QLatin1Char('\n');
    QString text = line.repeated(400);
    // Without the last line end the letters added below join the last line. Otherwise they would
    // open a new paragraph, whose markup would add bytes that `missing` does not know of.
    text.chop(1);
    EditorPane(*editor)->setPlainText(text);
    const long long size = DocumentHtml(*editor->textDocument()).toUtf8().size();
    // The first filling must not already be too long, as the difference is made up by adding
    // letters only.
    ASSERT_LE(size, bytes);
    const long long missing = bytes - size;
    // Pairs of bytes as "\u00e9", one odd byte as "a", all in the last line.
    text.append(QString(static_cast<int>(missing / 2), QChar(0x00E9)));
    // With 7 bytes missing, for example, 7 / 2 = 3 two-byte letters and 7 % 2 = 1 plain one are
    // added, 6 + 1 = 7. The last assertion confirms that the letters brought no markup with them.
    text.append(QString(static_cast<int>(missing % 2), QLatin1Char('a')));
    EditorPane(*editor)->setPlainText(text);
    // setPlainText() leaves the document unmodified, and the editor saves only a changed body.
    editor->textDocument()->setModified(true);
    ASSERT_EQ(DocumentHtml(*editor->textDocument()).toUtf8().size(), bytes);
}

TEST_F(MessageEditorTest, ABodyOfTheLimitIsSavedAndOneByteMoreIsRefusedWithTheCount)
{
    MessageEditorView* editor = openEditor(own(Fresh));
    FillBody(editor, MessageEditorView::MaximumBodyBytes);
    m_requests.clear();
    WindowAction(*editor, "Save")->trigger();
    EXPECT_EQ(codes(), (Codes{{common::UpdateMessage, common::Untagged}}));
    EXPECT_FALSE(editor->textDocument()->isModified());
    // The size is taken from what the server holds, so a body shortened on the way would be
    // noticed.
    EXPECT_EQ(static_cast<long long>(stored(Fresh).message_body().size()), MessageEditorView::MaximumBodyBytes);

    // One byte above the limit, and the box must name that one. The saved body stays in the
    // editor's copy, while the text in the window remains marked as changed.
    FillBody(editor, MessageEditorView::MaximumBodyBytes + 1);
    m_requests.clear();
    answerBox(QMessageBox::Ok);
    WindowAction(*editor, "Save")->trigger();
    EXPECT_TRUE(codes().empty());
    EXPECT_EQ(boxTexts(), QStringList{"The message contains 1 excess characters.<br />Please delete at least 1 "
                                      "characters."});
    EXPECT_TRUE(editor->textDocument()->isModified());
    EXPECT_EQ(static_cast<long long>(editor->getMessage().message_body().size()), MessageEditorView::MaximumBodyBytes)
        << "the copy keeps the last saved body";

    answerBox(QMessageBox::Ok);
    // Send goes through the same check and gets the same box. The window has to stay, or the text
    // that was not saved would be lost.
    editor->send();
    EXPECT_TRUE(codes().empty());
    EXPECT_TRUE(editor->isVisible()) << "Send with a body over the limit keeps the window";
}

TEST_F(MessageEditorTest, TheSubjectIsTrimmedAndABlankOneIsIgnored)
{
    MessageEditorView* editor = openEditor(own(Fresh));
    EditorPane(*editor)->insertPlainText("changed ");
    testsupport::WhenModal<InputDialog>([](InputDialog* dialog) {
        // Blanks only: trimmed, nothing is left, and the subject is neither sent nor changed.
        dialog->setTextValue(QStringLiteral("   "));
        dialog->accept();
    });
    button(editor, "Subject")->click();
    EXPECT_TRUE(codes().empty()) << "a blank subject";

    testsupport::WhenModal<InputDialog>([](InputDialog* dialog) {
        EXPECT_EQ(dialog->textValue(), "Fresh");
        // Blanks and a tab at both ends, to show that only the ends are trimmed: the one within
        // "New subject" stays.
        dialog->setTextValue(QStringLiteral("  New subject \t"));
        dialog->accept();
    });
    button(editor, "Subject")->click();
    EXPECT_EQ(codes(), (Codes{{common::UpdateMessage, common::Untagged}}));
    EXPECT_EQ(stored(Fresh).message_subject(), "New subject");
    // One request carried both. The words typed before the dialog are on the server, and therefore
    // the flag is cleared as well.
    EXPECT_TRUE(QString::fromStdString(stored(Fresh).message_body()).contains("changed"));
    EXPECT_EQ(text(editor, "subject"), "New subject");
    EXPECT_FALSE(editor->textDocument()->isModified()) << "the body went with the subject";
    EXPECT_EQ(editor->windowTitle(), "New subject [127.0.0.1]");
}

TEST_F(MessageEditorTest, DiscardAsksOnlyForANonEmptyBodyAndTheManagerClosesTheWindow)
{
    QPointer<MessageEditorView> empty = openEditor(own(Empty));
    // Allows no dialog at first. The question about an empty message would fail the case, so this
    // shows that none is asked.
    testsupport::DialogGuard guard;
    empty->findChild<QPushButton*>("Discard")->click();
    EXPECT_EQ(codes(), (Codes{{common::DeleteMessage, common::Untagged}}));
    // Runs the deletions that were put off with deleteLater(), which otherwise wait for an event
    // loop that the case does not enter.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!empty || !empty->isVisible()) << "closed by the manager";

    m_requests.clear();
    QPointer<MessageEditorView> fresh = openEditor(own(Fresh));
    guard.allow<QMessageBox>();
    answerBox(QMessageBox::Cancel);
    button(fresh, "Discard")->click();
    EXPECT_TRUE(codes().empty()) << "Cancel keeps the message";
    answerBox(QMessageBox::Ok);
    button(fresh, "Discard")->click();
    EXPECT_EQ(codes(), (Codes{{common::DeleteMessage, common::Untagged}}));
    // Both texts are from Fresh, from the cancelled and the confirmed attempt. The empty message
    // added none.
    EXPECT_EQ(boxTexts(), (QStringList{"Are you sure you want to delete this message?",
                                       "Are you sure you want to delete this message?"}));
    EXPECT_TRUE(!fresh || !fresh->isVisible());
    EXPECT_EQ(stored(Fresh).message_id(), 0) << "deleted on the server";
}

TEST_F(MessageEditorTest, TheClosePromptSavesDiscardsOrCancels)
{
    // `sends` is the number of saves expected, none or one. Save is the last row because it alone
    // changes Fresh on the server, and the check after the loop reads that change.
    const struct
    {
        QMessageBox::StandardButton answer;
        bool closes;
        bool sends;
    } cases[] = {
        {QMessageBox::Cancel, false, false},
        {QMessageBox::Discard, true, false},
        {QMessageBox::Save, true, true},
    };
    for (const auto& each : cases) {
        m_requests.clear();
        m_boxes.clear();
        QPointer<MessageEditorView> editor = openEditor(own(Fresh));
        EditorPane(*editor)->insertPlainText("edited ");
        answerBox(each.answer);
        editor->close();
        EXPECT_EQ(boxTexts(), QStringList{"Do you want to save changes you made to Fresh?"});
        EXPECT_EQ(!editor->isVisible(), each.closes) << each.answer;
        EXPECT_EQ(codes().size(), each.sends ? 1u : 0u) << each.answer;
        delete editor;
    }
    EXPECT_TRUE(QString::fromStdString(stored(Fresh).message_body()).contains("edited"));
}

TEST_F(MessageEditorTest, SendSavesAndClosesAMessageWithoutChanges)
{
    QPointer<MessageEditorView> editor = openEditor(own(Answered));
    // Nothing was typed, yet Send writes the message: sending is itself an update and does not
    // depend on the modified flag.
    editor->send();
    EXPECT_EQ(codes(), (Codes{{common::UpdateMessage, common::Untagged}}));
    EXPECT_FALSE(editor->isVisible());
}

// Mended faults

TEST_F(MessageEditorTest, AnotherWindowsUpdateKeepsTheModifiedFlagAndTheCopyTakesItsFolderAndPermissions)
{
    MessageEditorView* editor = openEditor(own(Fresh));
    EditorPane(*editor)->insertPlainText("unsaved ");
    AbstractViewWindow* browser = otherWindow();
    zarv::data::UpdateMessageRequest move;
    *move.mutable_message() = own(Fresh);
    move.mutable_message()->set_message_folder_id(34199);
    move.mutable_message()->mutable_message_security_descriptor()->set_permissions(3);
    // Sent over the bus by another window, so the editor sees the request and its reply as it
    // would see its own. The minor opcode marks it as a move, and the editor must not take it for
    // its own save having succeeded.
    emit browser->deliverRequest(common::UpdateMessage, common::MoveMessage, move.SerializeAsString());
    EXPECT_TRUE(editor->textDocument()->isModified()) << "another window's update saved nothing of this editor";
    EXPECT_EQ(editor->windowTitle(), "Fresh* [127.0.0.1]");
    // Folder and permissions are taken over, although the text is not saved. Kept at the old
    // values, the next save could put the message back into its former folder.
    EXPECT_EQ(editor->getMessage().message_folder_id(), 34199);
    EXPECT_EQ(editor->getMessage().message_security_descriptor().permissions(), 3);

    WindowAction(*editor, "Save")->trigger();
    EXPECT_FALSE(editor->textDocument()->isModified());
    const zarv::data::Message kept = stored(Fresh);
    EXPECT_EQ(kept.message_folder_id(), 34199) << "the editor's save does not undo the move";
    // The editor's copy says 3 and the server still has 2041, since a move does not store
    // permissions. The save that follows must leave that value alone, as the editor did not change
    // it.
    EXPECT_EQ(kept.message_security_descriptor().permissions(), 2041)
        << "the move stored no permissions, and the editor writes none it did not change";
}

TEST_F(MessageEditorTest, ASaveOfAnotherUsersMessageIsRefusedAndWarns)
{
    zarv::data::Message message = own(Fresh);
    // Una's text under the id of another user's message. The editor opens it as her own, and only
    // the server notices on saving.
    message.set_message_id(Question);
    MessageEditorView* editor = openEditor(message);
    EditorPane(*editor)->insertPlainText("mine ");
    // The server holds that message's own text: overwritten knowingly.
    answerBox(QMessageBox::Save);
    answerBox(QMessageBox::Ok);
    editor->send();
    EXPECT_EQ(codes(), (Codes{{common::UpdateMessage, common::Untagged}}));
    // The subjects differ too, "Fresh" here and "Question" there, but the box names only the text,
    // the one field that this editor changed.
    ASSERT_EQ(boxTexts(), (QStringList{"The message \"Fresh\" was changed elsewhere since you opened it: its text.",
                                       "The changes to Fresh were not saved."}));
    EXPECT_TRUE(boxInformativeTexts().back().startsWith("The server refused the request (code "));
    EXPECT_TRUE(editor->textDocument()->isModified());
    EXPECT_TRUE(editor->isVisible()) << "Send keeps a window whose save was refused";
    EXPECT_EQ(stored(Question).message_subject(), "Question");
}

// A reply's subject holds the other user's: the close question and the box of
// a failed save show it as typed, and a comment in it hides nothing after it.
TEST_F(MessageEditorTest, TheSubjectShowsAsTypedInTheCloseQuestionAndTheFailedSave)
{
    // Three subjects with markup in them: a picture with a link, a formatted word and a comment
    // that never ends. Read as HTML the first two would lose their tags, and the last would
    // swallow whatever follows it in the sentence.
    for (const char* subject : {"RE: <img src=\"file:///etc/passwd\"><a href=\"https://example.org/\">Plans</a>",
                                "RE: <b>Plans</b>", "RE: Plans <!-- later"}) {
        SCOPED_TRACE(subject);
        m_boxes.clear();
        // Another user's message: its save is refused.
        zarv::data::Message message = own(Fresh);
        message.set_message_id(Question);
        message.set_message_subject(subject);
        QPointer<MessageEditorView> editor = openEditor(message);
        EditorPane(*editor)->insertPlainText("mine ");
        // Three boxes are answered in turn: the close question, the conflict and the failed save.
        answerBox(QMessageBox::Save);
        // The server holds another subject and text: overwritten knowingly.
        answerBox(QMessageBox::Save);
        answerBox(QMessageBox::Ok);
        editor->close();
        ASSERT_EQ(m_boxes.shown().size(), 3u);
        const QString typed = QString::fromUtf8(subject);
        // Compares the text as it is read on the screen and not as it was handed to the box,
        // because only that shows whether the tags were taken as markup.
        EXPECT_EQ(m_boxes.shown()[0].shownText,
                  QStringLiteral("Do you want to save changes you made to %1?").arg(typed));
        EXPECT_EQ(m_boxes.shown()[1].shownText,
                  QStringLiteral("The message \"%1\" was changed elsewhere since you opened it: its text.").arg(typed));
        EXPECT_EQ(m_boxes.shown()[2].shownText, QStringLiteral("The changes to %1 were not saved.").arg(typed));
        for (const testsupport::ShownBox& box : m_boxes.shown()) {
            EXPECT_FALSE(box.live);
        }
        delete editor;
    }
}

TEST_F(MessageEditorTest, ARefusedDeleteOfAnAnsweredMessageWarnsAndPutsTheFlagBack)
{
    MessageEditorView* editor = openEditor(own(Answered));
    EditorPane(*editor)->insertPlainText("kept ");
    answerBox(QMessageBox::Ok);
    button(editor, "Discard")->click();
    EXPECT_EQ(codes(), (Codes{{common::DeleteMessage, common::Untagged}}));
    EXPECT_EQ(editor->statusBar()->currentMessage(),
              "This message is part of a message chain and cannot be deleted at this time.");
    // The flag is set although the discard was confirmed. The message still exists, and with a
    // cleared flag the window could close without asking about the typed words.
    EXPECT_TRUE(editor->textDocument()->isModified());
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(MessageEditorTest, TheDeleteWarningShowsForBothChainStates)
{
    // The refusal can be told by the code or by the state. The second row has code 0 and warns
    // through its state alone, and the third is another violation, which must not be explained as
    // a message chain.
    const struct
    {
        int sqlc;
        const char* sqls;
        bool warns;
    } cases[] = {
        {common::ForeignKeyViolation, "23503", true},
        {0, "23504", true},
        {common::UniqueViolation, "23505", false},
    };
    for (const auto& each : cases) {
        // Off the bus: the editor's delete comes back refused with the
        // case's diagnostic, as its own reply.
        auto* editor = new MessageEditorView(own(Fresh), nullptr);
        // The editor is not on the bus, so its delete never reaches the server. Fresh survives,
        // and each row can open it again.
        editor->show();
        zarv::data::DeleteMessageReply reply;
        reply.mutable_sql_diag_rec()->set_sqlc(each.sqlc);
        reply.mutable_sql_diag_rec()->set_sqls(each.sqls);
        const std::string refusal = reply.SerializeAsString();
        AbstractMainWindow* window = editor;
        // Answers the request within the signal itself, with the opcodes and payload the editor
        // sent, so it takes the reply for its own. The reply text is captured by reference, which
        // holds because the editor is deleted before the round ends.
        QObject::connect(window, &AbstractMainWindow::deliverRequest, window,
                         [window, &refusal](common::Opcode major, common::Opcode minor, const std::string& payload) {
                             window->receiveReply(major, minor, payload, 4, 1, refusal);
                         });
        answerBox(QMessageBox::Ok);
        EditorPane(*editor)->insertPlainText("x");
        button(editor, "Discard")->click();
        // The comparison is made first and then held against `warns`, so the one check covers the
        // rows that must show the sentence and the one that must not.
        EXPECT_EQ(editor->statusBar()->currentMessage()
                      == "This message is part of a message chain and cannot be deleted at this time.",
                  each.warns)
            << each.sqls;
        delete editor;
    }
}

TEST_F(MessageEditorTest, ARefusedAddresseeInsertRereadsTheFieldAndWarns)
{
    MessageEditorView* editor = openEditor(own(Draft));
    // An account that the server does not know.
    AnswerAddresseeDialog({}, {Person(34999, "Zed", "Zero", 0)});
    button(editor, "To")->click();
    EXPECT_EQ(codes(), (Codes{{common::InsertMessageUser, common::Untagged}}));
    // Zed was chosen in the dialog but does not appear: after a refusal the field is read again
    // from the server and not filled from the dialog.
    EXPECT_EQ(text(editor, "to"), "Vance, Vic") << "what the server holds";
    EXPECT_EQ(editor->statusBar()->currentMessage(),
              "Zero, Zed was not added to the message. The server refused the request (code 74).");
}

// An attachment whose document was deleted since the list was read opens
// nothing: the editor says so, in words.
TEST_F(MessageEditorTest, AnAttachmentWhoseDocumentWasDeletedSaysSoWhenOpened)
{
    MessageEditorView* editor = openEditor(own(Draft));
    DeleteNotes();

    auto* documents = editor->findChild<QListWidget*>(QStringLiteral("documents"));
    const QList<QListWidgetItem*> notes = documents->findItems(QStringLiteral("Notes"), Qt::MatchExactly);
    ASSERT_EQ(notes.size(), 1);
    // Stands for the double click. The item is found by name beforehand, so the case does not
    // depend on its row.
    emit documents->itemDoubleClicked(notes.front());
    // The editor does ask for the document; that it is gone is learned only from the answer.
    EXPECT_EQ(codes(), (Codes{{common::SelectDocument, common::OpenDocumentEditorView}}));
    EXPECT_EQ(editor->statusBar()->currentMessage(), "The document Notes was not found: it may have been deleted.");
}

// An attachment whose document was deleted before the editor opened is said
// so, not listed as an item without a name.
TEST_F(MessageEditorTest, AnAttachmentDeletedBeforeTheEditorOpenedIsSaidSo)
{
    // The order is the opposite of the case above: the document is gone before the editor reads
    // its attachments, so the message appears on opening.
    DeleteNotes();

    MessageEditorView* editor = openEditor(own(Draft));
    EXPECT_EQ(documentNames(editor), (QStringList{"Plan"}));
    EXPECT_EQ(editor->statusBar()->currentMessage(),
              "Not every document attached to RE: Question was found: 1 of them may have been deleted since.");
}

// Two faults, so that neither the attaching nor the detaching gets a reply. The editor cannot know
// what the server did, which is why the texts say "may not have been".
class UnansweredAttachmentTest : public MessageEditorTest
{
protected:
    UnansweredAttachmentTest()
        : MessageEditorTest({"no-reply@13", "no-reply@28"})
    {}
};

TEST_F(UnansweredAttachmentTest, AFailedAttachOrDetachRereadsTheListAndWarns)
{
    MessageEditorView* editor = openEditor(own(Draft));
    testsupport::WhenModal<SelectDocumentsDialog>([](SelectDocumentsDialog* dialog) {
        zarv::data::Document spare;
        spare.set_document_id(Spare);
        spare.set_document_name("Spare");
        dialog->addDocument(spare);
        dialog->accept();
    });
    editor->findChild<QAction*>("AttachDocument")->trigger();
    // The list is read again and shows what the server holds. Spare does not appear on the
    // strength of having been chosen.
    EXPECT_EQ(documentNames(editor), (QStringList{"Notes", "Plan"}));
    EXPECT_EQ(editor->statusBar()->currentMessage(), "Spare may not have been attached. No reply from the server.");

    // Cleared, so that the next message is that of the detaching and not the one left from the
    // attaching.
    editor->statusBar()->clearMessage();
    editor->findChild<QListWidget*>(QStringLiteral("documents"))->setCurrentRow(0);
    editor->findChild<QToolButton*>("removeDocument")->click();
    EXPECT_EQ(documentNames(editor), (QStringList{"Notes", "Plan"}));
    EXPECT_EQ(editor->statusBar()->currentMessage(), "Notes may not have been detached. No reply from the server.");
}

class UnansweredSaveTest : public MessageEditorTest
{
protected:
    UnansweredSaveTest()
        : MessageEditorTest({"no-reply@61"})
    {}
};

TEST_F(UnansweredSaveTest, AnUnansweredSaveWarnsKeepsTheFlagAndTheClosePromptAsksAgain)
{
    QPointer<MessageEditorView> editor = openEditor(own(Fresh));
    EditorPane(*editor)->insertPlainText("unsaved ");
    // First the close question, then the box about the missing reply. Save was chosen but not
    // confirmed by the server, so the window has to stay.
    answerBox(QMessageBox::Save);
    answerBox(QMessageBox::Ok);
    editor->close();
    EXPECT_EQ(boxTexts(), (QStringList{"Do you want to save changes you made to Fresh?",
                                       "The changes to Fresh may not have been saved."}));
    EXPECT_EQ(boxInformativeTexts().back(), "No reply from the server.");
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible()) << "a refused save keeps the window open";
    EXPECT_TRUE(editor->textDocument()->isModified());

    // The second attempt begins from the start: the flag is still set, so the question comes
    // again, and Discard closes without another save.
    answerBox(QMessageBox::Discard);
    editor->close();
    EXPECT_EQ(boxTexts().back(), "Do you want to save changes you made to Fresh?") << "asked again";
    EXPECT_FALSE(editor->isVisible());
}

class UnansweredDeleteTest : public MessageEditorTest
{
protected:
    UnansweredDeleteTest()
        : MessageEditorTest({"no-reply@15"})
    {}
};

TEST_F(UnansweredDeleteTest, AnUnansweredDiscardPutsTheFlagBackAndSaysSo)
{
    // Fresh has a text, so the question is asked and answered with Ok. After that no reply comes,
    // and the editor must go back to its state before the click, with window, text and flag.
    MessageEditorView* editor = openEditor(own(Fresh));
    EditorPane(*editor)->insertPlainText("kept ");
    answerBox(QMessageBox::Ok);
    button(editor, "Discard")->click();
    EXPECT_TRUE(editor->textDocument()->isModified());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->statusBar()->currentMessage(),
              "The message Fresh may not have been deleted. No reply from the server.");
}

// The server's refusals of the editor's requests

TEST_F(MessageEditorTest, TheServerRefusesUnknownRecipientsAndOtherUsersDocuments)
{
    zarv::data::InsertMessageUserRequest user;
    user.mutable_message()->set_message_user_message_id(Fresh);
    user.mutable_message()->set_message_user_user_id(34999);
    MessageDispatcher unknown(common::InsertMessageUser, common::Untagged, user.SerializeAsString());
    // dispatch() tells only that a reply came. The refusal itself stands in the error code, so
    // both have to be looked at.
    EXPECT_TRUE(unknown.dispatch());
    EXPECT_EQ(unknown.getMajorErcode(), common::ServiceBadUserIdEr);

    zarv::data::InsertMessageDocumentRequest document;
    document.mutable_message_document()->set_message_document_message_id(Fresh);
    document.mutable_message_document()->set_message_document_document_id(34604);
    MessageDispatcher foreign(common::InsertMessageDocument, common::Untagged, document.SerializeAsString());
    EXPECT_TRUE(foreign.dispatch());
    EXPECT_EQ(foreign.getMajorErcode(), common::ServiceBadDocumentIdEr);

    zarv::data::UpdateMessageRequest update;
    *update.mutable_message() = stored(Question);
    MessageDispatcher other(common::UpdateMessage, common::Untagged, update.SerializeAsString());
    EXPECT_TRUE(other.dispatch());
    // This refusal comes in another way: the error code is NoEr and the reply carries a database
    // diagnostic. A client that looked at the code alone would take the save for done.
    EXPECT_EQ(other.getMajorErcode(), common::NoEr);
    zarv::data::UpdateMessageReply reply;
    ASSERT_TRUE(reply.ParseFromString(other.getReply()));
    EXPECT_EQ(reply.return_code(), 0);
    EXPECT_NE(reply.sql_diag_rec().sqlc(), 0);
}

// Manager

// An editor opened while the server did not answer the listing of its
// attachments: Send reads the list again and checks the recipients' keys to
// what it finds; when it still cannot read it, Send is refused outright (no
// "send anyway"), nothing is saved and the window stays.
class UnreadAttachmentsTest : public MessageEditorTest
{
protected:
    UnreadAttachmentsTest()
        : MessageEditorTest({"no-reply@44"})
    {}
};

TEST_F(UnreadAttachmentsTest, SendReadsTheListAgainOrIsRefusedNeverSentUnchecked)
{
    // Shown in the box and, followed by the cause, in the status bar. It names no documents, since
    // their names are just what could not be read.
    const QString unread =
        QStringLiteral("The attached documents could not be read, so the recipients' document keys were not checked.");
    // The two rounds do not disturb each other: the save of the first goes to the second server,
    // so Draft is unchanged on the faulty one when the next round opens it.
    for (const bool answeredLater : {true, false}) {
        SCOPED_TRACE(answeredLater ? "the list answered at Send" : "the list still unanswered");
        m_requests.clear();
        m_boxes.clear();
        QPointer<MessageEditorView> editor = openEditor(own(Draft));
        // No message without attachments: the list says it could not be read.
        EXPECT_EQ(documentNames(editor), QStringList{"Could not be read."});
        // The row with the notice is not an attachment. The list is also marked as unread, which
        // sets it apart from an empty one.
        EXPECT_TRUE(unreadlist::IsUnread(*editor->findChild<QListWidget*>(QStringLiteral("documents"))));
        EXPECT_EQ(editor->statusBar()->currentMessage(),
                  "The attachments of RE: Question were not listed. No reply from the server.");
        // The same fixture served by a server that answers.
        std::unique_ptr<testsupport::TestServerProcess> answering;
        if (answeredLater) {
            // Started apart from m_server, which keeps running. The session is turned to this
            // server only for the click on Send and back again right after it.
            answering = std::make_unique<testsupport::TestServerProcess>(
                std::vector<std::string>{}, testsupport::TestServerProcess::FixturePath("messageeditor.textproto"));
            m_session.pointAt(answering->port());
            // The keys lacking to Notes and Plan are offered, and not made.
            answerBox(QMessageBox::No);
            answerBox(QMessageBox::No);
        } else {
            answerBox(QMessageBox::Ok);
        }
        button(editor, "Send")->click();
        // Back to the faulty server in both rounds, since the next one has to open its editor
        // against it. The answering server ends with the round.
        m_session.pointAt(m_server->port());
        if (answeredLater) {
            EXPECT_EQ(boxInformativeTexts(), (QStringList{"Notes", "Plan"})) << "the keys to both were checked";
            EXPECT_EQ(codes(), (Codes{{common::UpdateMessage, common::Untagged}}));
            EXPECT_TRUE(!editor || !editor->isVisible());
        } else {
            ASSERT_EQ(m_boxes.shown().size(), 1u);
            EXPECT_EQ(m_boxes.shown()[0].text, unread);
            EXPECT_EQ(m_boxes.shown()[0].informativeText, "No reply from the server.");
            // Ok is the only button: there is no going on without the keys, because it is not
            // known which documents they would be for.
            EXPECT_EQ(m_boxes.shown()[0].buttons, QMessageBox::Ok);
            EXPECT_TRUE(codes().empty()) << "nothing is saved or sent";
            ASSERT_TRUE(editor);
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->statusBar()->currentMessage(), unread + " No reply from the server.");
        }
        EXPECT_TRUE(m_wizards.documentKeyRuns.empty());
        delete editor.data();
        m_boxes.answer({});
    }
}

// The end of the session (as the log-off ends every window) and the deletion
// of the message by another window (through the bus: its accepted reply, then
// the manager's close) win over what is open over the editor: the close
// question comes back without Cancel, and the Discard question closes
// unanswered, its OK not acted on. The window closes, and the editor itself
// sends nothing.
TEST_F(MessageEditorTest, TheSessionsEndAndADeletionWinOverTheQuestionsOpenOverTheEditor)
{
    AbstractViewWindow* browser = otherWindow();
    // The session's end comes first because it leaves Fresh on the server, where both of its
    // rounds open it. The deletions then use up Fresh and Empty, one each.
    for (const bool deletion : {false, true}) {
        for (const bool closeQuestion : {true, false}) {
            SCOPED_TRACE(std::string(deletion ? "deletion" : "session's end")
                         + (closeQuestion ? ", close question" : ", discard question"));
            m_requests.clear();
            m_boxes.clear();
            zarv::data::OpenMessageRequest open;
            // Messages without attachments, so that the user's own close
            // checks no keys; each deletion takes a message of its own.
            *open.mutable_message() = own(deletion && !closeQuestion ? Empty : Fresh);
            // Opened through the manager and not directly, since it is the manager that has to
            // close the editor when the message is deleted.
            emit browser->deliverRequest(common::OpenMessageEditorView, common::Untagged, open.SerializeAsString());
            QPointer<MessageEditorView> editor;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                // Only visible editors count: one that an earlier round closed could still exist
                // for a while.
                if (auto* each = qobject_cast<MessageEditorView*>(widget); each && each->isVisible()) {
                    editor = each;
                }
            }
            ASSERT_TRUE(editor);
            // The manager made this editor, so the recorder that openFillingEditor() connects is
            // missing and is added here.
            QObject::connect(editor, &AbstractMainWindow::deliverRequest,
                             [this](common::Opcode major, common::Opcode minor, const std::string& payload) {
                                 m_requests.push_back({major, minor, payload});
                             });
            EditorPane(*editor)->insertPlainText("edited ");
            bool ended = false;
            // Called while a box is open, which is the only moment at which something can happen
            // over the question. `ended` lets it act once: ending the window opens a second box,
            // which would otherwise start it again.
            m_boxes.whileOpen = [&](const testsupport::ShownBox&) {
                if (ended || !editor) {
                    return;
                }
                ended = true;
                if (deletion) {
                    zarv::data::DeleteMessageRequest deleted;
                    deleted.set_message_id(editor->getMessage().message_id());
                    emit browser->deliverRequest(common::DeleteMessage, common::Untagged, deleted.SerializeAsString());
                } else {
                    EndWindow(editor);
                }
            };
            if (closeQuestion) {
                // The first answer goes to the question that was overtaken and must have no
                // effect; the second goes to the question that the ending itself asks.
                m_boxes.answer({QMessageBox::Cancel, QMessageBox::Discard});
                editor->close();
                ASSERT_EQ(m_boxes.shown().size(), 2u);
                EXPECT_EQ(m_boxes.shown()[0].buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
            } else {
                // The Ok would delete the message if it were acted on. The empty list of requests
                // below shows that it is not.
                m_boxes.answer({QMessageBox::Ok, deletion ? QMessageBox::No : QMessageBox::Discard});
                button(editor, "Discard")->click();
                ASSERT_EQ(m_boxes.shown().size(), 2u);
                EXPECT_EQ(m_boxes.shown()[0].text, "Are you sure you want to delete this message?");
            }
            if (deletion && !closeQuestion) {
                // Its text can no longer be saved: it is copied or dropped.
                EXPECT_EQ(m_boxes.shown()[1].text, "The message \"Empty\" was deleted elsewhere.");
                EXPECT_EQ(m_boxes.shown()[1].buttons, QMessageBox::Yes | QMessageBox::No);
            } else {
                // The first 39 characters are the sentence up to the message's name, so the check
                // does not depend on which message it was.
                EXPECT_EQ(m_boxes.shown()[1].text.left(39), "Do you want to save changes you made to");
                EXPECT_EQ(m_boxes.shown()[1].buttons, QMessageBox::Save | QMessageBox::Discard);
            }
            EXPECT_TRUE(ended);
            // The browser's own deletion is not in this list, as only the editor is connected to
            // it. Empty therefore means that the editor neither saved nor deleted.
            EXPECT_TRUE(codes().empty());
            EXPECT_TRUE(!editor || !editor->isVisible());
            // The function refers to locals of this round and must not be called after they are
            // gone.
            m_boxes.whileOpen = nullptr;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_EQ(stored(Fresh).message_id(), 0) << "deleted on the server";
    EXPECT_EQ(stored(Empty).message_id(), 0) << "deleted on the server";
}

TEST_F(MessageEditorTest, TheManagerOpensOneEditorPerOwnMessageAndClosesItOnItsDeletion)
{
    AbstractViewWindow* browser = otherWindow();
    // Looks among the application's visible windows, because the manager is not asked what it
    // holds. The order is that of the window list, so it is compared only where a single editor is
    // expected.
    const auto editors = [] {
        std::vector<MessageEditorView*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<MessageEditorView*>(widget); editor && editor->isVisible()) {
                found.push_back(editor);
            }
        }
        return found;
    };
    zarv::data::OpenMessageRequest open;
    *open.mutable_message() = own(Fresh);
    emit browser->deliverRequest(common::OpenMessageEditorView, common::Untagged, open.SerializeAsString());
    ASSERT_EQ(editors().size(), 1u);
    MessageEditorView* editor = editors().front();
    EXPECT_EQ(editor->getMessage().message_id(), Fresh);
    emit browser->deliverRequest(common::OpenMessageEditorView, common::Untagged, open.SerializeAsString());
    // Compares the pointer and not just the number: closing the editor and opening another would
    // leave one as well, but lose the text typed in the first.
    EXPECT_EQ(editors(), std::vector<MessageEditorView*>{editor}) << "a second open raises the same editor";

    open.mutable_message()->set_message_user_is_recipient(true);
    open.mutable_message()->set_message_id(Question);
    emit browser->deliverRequest(common::OpenMessageEditorView, common::Untagged, open.SerializeAsString());
    EXPECT_EQ(editors().size(), 1u) << "a received message opens no editor";

    zarv::data::DeleteMessageRequest deleted;
    deleted.set_message_id(Fresh);
    auto* manager = m_tree->findChild<MessageEditorManager*>();
    ASSERT_NE(manager, nullptr);
    // Three replies that are no deletion: one with a database diagnostic under NoEr, one with
    // error codes and one that cannot be parsed. They are given to the manager directly, so Fresh
    // is still on the server afterwards.
    zarv::data::DeleteMessageReply refused;
    refused.mutable_sql_diag_rec()->set_sqlc(common::ForeignKeyViolation);
    manager->receiveReply(common::DeleteMessage, common::Untagged, deleted.SerializeAsString(), common::NoEr,
                          common::NoEr, refused.SerializeAsString());
    manager->receiveReply(common::DeleteMessage, common::Untagged, deleted.SerializeAsString(), 4, 1,
                          refused.SerializeAsString());
    // Each 0xff byte says that the number goes on in the next one, so the field's tag never ends
    // and protobuf refuses the text. The length is given to make a string of exactly those two
    // bytes.
    manager->receiveReply(common::DeleteMessage, common::Untagged, deleted.SerializeAsString(), common::NoEr,
                          common::NoEr, std::string("\xff\xff", 2));
    EXPECT_EQ(editors(), std::vector<MessageEditorView*>{editor}) << "a refused or unreadable deletion closes nothing";

    // The real deletion over the bus, accepted by the server. The same request as in the three
    // replies above, so only the answer makes the difference.
    emit browser->deliverRequest(common::DeleteMessage, common::Untagged, deleted.SerializeAsString());
    EXPECT_TRUE(editors().empty());
}

// Una's other client changes the message after the editor opened it: a save
// puts only what the editor changed onto the message as the server holds it.

constexpr int UnasOtherSession = 35;
// Bit 3 is 8 and bit 10 is 1024; both are set in 2041. Taking them away leaves 2041 - 8 - 1024 =
// 1009, which the cases expect to find after the editor's save.
constexpr int CopyBit = 1 << 3;
constexpr int ForwardBit = 1 << 10;
// Fresh's permissions with Copy and Forward taken away.
constexpr int NarrowedPermissions = 2041 & ~(CopyBit | ForwardBit);

// The other client writes the message whole, as its own editor would.
void RewriteElsewhere(int messageId, const std::function<void(zarv::data::Message&)>& change)
{
    // The session number differs from the 34 of this client, so the server sees a second client.
    // The write does not go over the bus, and the open editor does not hear of it.
    messagetest::RewriteMessage(testsupport::SecondClient(UnasOtherSession), messageId, change);
}

// One way in which the editor writes a message. The cases run once for each and expect the same of
// all: only the field that the editor changed may differ from what the other client stored.
struct EditorWrite
{
    const char* name;
    // What the other client changes besides the permissions: its subject
    // unless the editor changes the subject, else its body.
    bool editorChangesSubject;
    // Gets the boxes as well, because one of the ways has to answer a question of its own.
    std::function<void(MessageEditorView*, testsupport::MessageBoxes&)> write;

    // The other client's change beside the editor's write: the field the
    // editor leaves, and Copy and Forward taken away.
    void changeBeside() const
    {
        // Takes the field that the editor leaves alone. If the editor writes the subject, the
        // other client writes the body, and the other way round, so this change never makes a
        // conflict.
        RewriteElsewhere(Fresh, [this](zarv::data::Message& message) {
            if (editorChangesSubject) {
                message.set_message_body("<p>Their words.</p>");
            } else {
                message.set_message_subject("Fresh, renamed elsewhere");
            }
            message.mutable_message_security_descriptor()->set_permissions(NarrowedPermissions);
        });
    }
};

class MessageEditorStaleWriteTest : public MessageEditorTest, public ::testing::WithParamInterface<EditorWrite>
{};

TEST_P(MessageEditorStaleWriteTest, AnotherSessionsSubjectTextAndNarrowingSurvive)
{
    const EditorWrite& write = GetParam();
    QPointer<MessageEditorView> editor = openEditor(own(Fresh));
    // After the editor was opened, so its copy of the message is out of date from here on. Writing
    // that copy back whole would undo the new name and restore both permissions.
    write.changeBeside();
    // The way that changes the subject brings its own change through the dialog. Typing here as
    // well would put the body on both sides.
    if (!write.editorChangesSubject) {
        EditorPane(*editor)->insertPlainText("mine ");
    }
    write.write(editor, m_boxes);

    const zarv::data::Message held = stored(Fresh);
    EXPECT_EQ(held.message_security_descriptor().permissions(), NarrowedPermissions) << "no Copy or Forward given back";
    if (write.editorChangesSubject) {
        EXPECT_EQ(held.message_subject(), "Mine");
        EXPECT_EQ(held.message_body(), "<p>Their words.</p>");
    } else {
        EXPECT_EQ(held.message_subject(), "Fresh, renamed elsewhere");
        EXPECT_THAT(held.message_body(), ::testing::HasSubstr("mine "));
    }
    // No box, since the two changes touch different fields and can be put together without asking.
    EXPECT_TRUE(m_boxes.shown().empty()) << "nothing to ask or tell: no field changed on both sides";
}

INSTANTIATE_TEST_SUITE_P(
    EditorWrites,
    MessageEditorStaleWriteTest,
    ::testing::Values(EditorWrite{"Save", false,
                                  [](MessageEditorView* editor, testsupport::MessageBoxes&) { editor->saveMessage(); }},
                      EditorWrite{"Send", false,
                                  [](MessageEditorView* editor, testsupport::MessageBoxes&) { editor->send(); }},
                      EditorWrite{"CloseAndSave", false,
                                  [](MessageEditorView* editor, testsupport::MessageBoxes& boxes) {
                                      boxes.alsoAnswer(QMessageBox::Save);
                                      editor->close();
                                      // Removes the close question from the record. The case
                                      // expects no box, and means none about a conflict; the
                                      // question on closing belongs to this way of writing.
                                      boxes.clear();
                                  }},
                      EditorWrite{"Subject", true,
                                  [](MessageEditorView* editor, testsupport::MessageBoxes&) {
                                      testsupport::WhenModal<InputDialog>([](InputDialog* dialog) {
                                          dialog->setTextValue(QStringLiteral("Mine"));
                                          dialog->accept();
                                      });
                                      editor->editSubject();
                                  }}),
    [](const ::testing::TestParamInfo<EditorWrite>& info) { return std::string(info.param.name); });

// The field the editor changes was changed elsewhere too, and while the box
// that asks whether to overwrite it is open, the other client changes
// another field and takes Copy and Forward away: the Save that answers the
// box writes onto the message as it is after the answer.
TEST_P(MessageEditorStaleWriteTest, WhatChangesWhileTheConflictBoxIsOpenSurvives)
{
    const EditorWrite& write = GetParam();
    QPointer<MessageEditorView> editor = openEditor(own(Fresh));
    // The opposite of changeBeside(): the other client takes the very field that the editor is
    // going to write, so that the conflict arises.
    RewriteElsewhere(Fresh, [&](zarv::data::Message& message) {
        if (write.editorChangesSubject) {
            message.set_message_subject("Fresh, renamed elsewhere");
        } else {
            message.set_message_body("<p>Their words.</p>");
        }
    });
    bool asked = false;
    m_boxes.whileOpen = [&](const testsupport::ShownBox& box) {
        // The test for the words passes over the close question that one of the ways shows first.
        // The second change must fall into the time in which the conflict box is open.
        if (asked || !box.text.contains(QStringLiteral("changed elsewhere"))) {
            return;
        }
        asked = true;
        write.changeBeside();
    };
    if (!write.editorChangesSubject) {
        EditorPane(*editor)->insertPlainText("mine ");
    }
    // Answers the conflict box, except where closing comes first: there this Save goes to the
    // close question, and the one that the way adds itself goes to the conflict.
    m_boxes.answer({QMessageBox::Save});
    write.write(editor, m_boxes);
    m_boxes.whileOpen = nullptr;

    // Without this the case could pass although no box came and the second change was never made.
    EXPECT_TRUE(asked);
    const zarv::data::Message held = stored(Fresh);
    EXPECT_EQ(held.message_security_descriptor().permissions(), NarrowedPermissions) << "no Copy or Forward given back";
    if (write.editorChangesSubject) {
        EXPECT_EQ(held.message_subject(), "Mine");
        EXPECT_EQ(held.message_body(), "<p>Their words.</p>");
    } else {
        EXPECT_EQ(held.message_subject(), "Fresh, renamed elsewhere");
        EXPECT_THAT(held.message_body(), ::testing::HasSubstr("mine "));
    }
}

// The same text changed on both sides: nothing is overwritten unless the
// user says so, and the user keeps his text meanwhile.
TEST_F(MessageEditorTest, TextChangedOnBothSidesIsOverwrittenOnlyWhenTheUserSaysSo)
{
    QPointer<MessageEditorView> editor = openEditor(own(Fresh));
    RewriteElsewhere(Fresh, [](zarv::data::Message& message) { message.set_message_body("<p>Their words.</p>"); });
    EditorPane(*editor)->insertPlainText("mine ");

    answerBox(QMessageBox::Cancel);
    // saveMessage() reports failure after Cancel, by which a caller such as Send can tell that the
    // window must stay.
    EXPECT_FALSE(editor->saveMessage());
    ASSERT_EQ(boxTexts(), QStringList{"The message \"Fresh\" was changed elsewhere since you opened it: its text."});
    EXPECT_EQ(stored(Fresh).message_body(), "<p>Their words.</p>") << "nothing overwritten";
    EXPECT_TRUE(editor->textDocument()->isModified());
    EXPECT_THAT(editor->textDocument()->toPlainText().toStdString(), ::testing::HasSubstr("mine "));

    // The conflict is still there, so the second attempt asks again. The Cancel before did not
    // count as having seen the other version.
    answerBox(QMessageBox::Save);
    EXPECT_TRUE(editor->saveMessage());
    EXPECT_THAT(stored(Fresh).message_body(), ::testing::HasSubstr("mine ")) << "overwritten knowingly";
    EXPECT_FALSE(editor->textDocument()->isModified());
}

// The same conflict in a window that must close, as at the end of the
// session: Cancel cannot keep the text there, and the box does not offer
// it; the close question comes back with Save and Discard.
TEST_F(MessageEditorTest, TheConflictBoxOfAClosingWindowOffersOnlyWhatItDoes)
{
    QPointer<MessageEditorView> editor = openEditor(own(Fresh));
    RewriteElsewhere(Fresh, [](zarv::data::Message& message) { message.set_message_body("<p>Their words.</p>"); });
    EditorPane(*editor)->insertPlainText("mine ");

    // The answers to the close question, the conflict and the close question asked again. Cancel
    // in the middle one does not end the closing but leads back to the choice.
    answerBox(QMessageBox::Save);
    answerBox(QMessageBox::Cancel);
    answerBox(QMessageBox::Discard);
    EXPECT_TRUE(EndWindow(editor));
    ASSERT_EQ(m_boxes.shown().size(), 3u);
    EXPECT_EQ(m_boxes.shown()[1].text, "The message \"Fresh\" was changed elsewhere since you opened it: its text.");
    EXPECT_EQ(m_boxes.shown()[1].informativeText,
              "Save puts your version in place of those changes. Cancel saves nothing; as the window is closing, you "
              "are asked again to save or discard your text.");
    // Still without Cancel, as the window must go. Discard then drops the text, and the other
    // client's words stay on the server.
    EXPECT_EQ(m_boxes.shown()[2].buttons, QMessageBox::Save | QMessageBox::Discard);
    EXPECT_EQ(stored(Fresh).message_body(), "<p>Their words.</p>") << "nothing overwritten";
}

// A message deleted elsewhere is never offered a Save that cannot succeed.
TEST_F(MessageEditorTest, TheEditorOfAMessageDeletedElsewhereOffersToCopyOrDropTheText)
{
    QPointer<MessageEditorView> editor = openEditor(own(Fresh));
    EditorPane(*editor)->insertPlainText("mine ");
    zarv::data::DeleteMessageRequest deleted;
    deleted.set_message_id(Fresh);
    // Deleted by another session, so nothing on this client's bus tells the editor. It finds out
    // when it tries to save.
    ASSERT_TRUE(testsupport::SecondClient(UnasOtherSession)
                    .call<zarv::data::DeleteMessageReply>(common::DeleteMessage, deleted));

    answerBox(QMessageBox::Ok);
    EXPECT_FALSE(editor->saveMessage());
    ASSERT_EQ(boxTexts(), QStringList{"The message \"Fresh\" was deleted elsewhere."});
    // The editor looks at the server's message before it writes and stops when there is none, so
    // no update is sent.
    EXPECT_TRUE(codes().empty()) << "no write of a message that is gone";

    m_boxes.clear();
    // Yes copies the text, as the clipboard shows below. Cancel is offered too, because here the
    // user closes the window himself and may change his mind.
    answerBox(QMessageBox::Yes);
    editor->close();
    ASSERT_EQ(m_boxes.shown().size(), 1u);
    EXPECT_EQ(m_boxes.shown()[0].text, QStringLiteral("The message \"Fresh\" was deleted elsewhere."));
    EXPECT_EQ(m_boxes.shown()[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_THAT(QApplication::clipboard()->text().toStdString(), ::testing::HasSubstr("mine "));
    EXPECT_EQ(codes(), (Codes{{common::LogEventCopyMessageToClipboard, common::Untagged}})) << "the copy is audited";
}

// Deleted in another window of this client: the window must close, and its
// question offers to copy or drop the text only, asked until answered.
TEST_F(MessageEditorTest, AMessageDeletedInAnotherWindowAsksOnlyToCopyOrDrop)
{
    QPointer<MessageEditorView> editor = openEditor(own(Fresh));
    EditorPane(*editor)->insertPlainText("mine ");
    AbstractViewWindow* browser = otherWindow();
    zarv::data::DeleteMessageRequest deleted;
    deleted.set_message_id(Fresh);
    answerBox(QMessageBox::No);
    // Goes over the bus, so the manager closes the editor within this call. The answer must be
    // queued before it.
    emit browser->deliverRequest(common::DeleteMessage, common::Untagged, deleted.SerializeAsString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_boxes.shown().size(), 1u);
    EXPECT_EQ(m_boxes.shown()[0].text, QStringLiteral("The message \"Fresh\" was deleted elsewhere."));
    EXPECT_EQ(m_boxes.shown()[0].buttons, QMessageBox::Yes | QMessageBox::No) << "no Save, no Cancel";
    // No drops the text and lets the window go. Unlike a close by the user, this one cannot be
    // called off.
    EXPECT_TRUE(!editor || !editor->isVisible());
}

}  // namespace
