// Every audited road of the document windows, driven as the user does
// against the test server over Dana's data
// (product/testserver/fixtures/docbrowser.textproto, session 7; her audit
// bits log every severity), accepted and refused: each writes exactly one
// audit line of its kind with the outcome of the reply, except a new folder
// or document refused without a reply that names it, which the audit of
// insertions leaves without a line. A copy out of the editor, which never
// reaches the server, writes its line without an outcome.

#include "library/common/codes.h"
#include "library/gui/dialogs/itemcreationdialogs.h"
#include "library/gui/framework/inputdialog.h"
#include "library/gui/proof/textdocument.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/documents/browser/documentbrowsermanager.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "product/client/view/documents/editor/documenteditorview.h"
#include "tests/support/clientsession.h"
#include "tests/support/documentbrowsertestsupport.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/windowactions.h"

#include "user3.pb.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using browsertest::ActivateItem;
using browsertest::ClickEntry;
using browsertest::Dana;
using browsertest::MainPane;
using browsertest::SelectItem;
using browsertest::Texts;
using browsertest::UserId;
using testsupport::WhenModal;

// The audit lines written, with their kind.
class AuditLines : public AbstractViewWindow
{
public:
    AuditLines()
        : AbstractViewWindow(nullptr)
    {}

    // Keeps the events whose major code is EventLogged and takes the minor code as the kind of
    // line. Other events of the bus, and logged events with an empty text, are dropped, so they
    // never enter the count that the test makes.
    void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode, const std::string& event) override
    {
        if (majorEvcode == common::EventLogged && !event.empty()) {
            lines.push_back({minorEvcode, event});
        }
    }

    struct Line
    {
        common::Evcode kind;
        std::string text;
    };
    // In order of arrival. The test empties it just before the road starts, so what opening the
    // browser logged does not count.
    std::vector<Line> lines;
};

// Call it before the action that opens the dialog: a modal dialog holds up the caller until it is
// closed, so an answer arranged afterwards would come too late.
void AnswerText(const QString& text)
{
    // The text is captured by value because the handler runs when the dialog is up, after this
    // function has returned and the caller's temporary string is gone.
    WhenModal<InputDialog>([text](InputDialog* dialog) {
        dialog->setTextValue(text);
        dialog->accept();
    });
}

// Dialog is the creation dialog to wait for, CreateFolderDialog or CreateDocumentDialog. Like
// AnswerText, it has to be called before the action is triggered.
template <typename Dialog>
void AnswerName(const QString& name)
{
    WhenModal<Dialog>([name](Dialog* dialog) {
        // The word template is needed because the type of dialog depends on the template
        // parameter; without it the angle bracket would be parsed as a comparison.
        const QList<QLineEdit*> edits = dialog->template findChildren<QLineEdit*>();
        // Guards the two indexed accesses below. A failure leaves only this handler, not the test
        // body.
        ASSERT_GE(edits.size(), 2);
        edits[0]->setText(name);
        edits[1]->setText(QStringLiteral("for the audit"));
        dialog->accept();
    });
}

void Trigger(DocumentBrowserView& browser, const char* action)
{
    testsupport::WindowAction(browser, action)->trigger();
}

// The editors' manager of the bus under test.
DocumentEditorManager*& EditorManager()
{
    // The acts in Roads() receive only the browser, so those that need an editor reach the manager
    // through this static. It does not own the manager: SetUp points it at the one in the new
    // component tree of each test.
    static DocumentEditorManager* manager = nullptr;
    return manager;
}

// The one open editor.
DocumentEditorView* OpenEditor()
{
    // Takes the first visible editor among the top-level windows and gives null when there is
    // none, which the callers assert against before they use it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* editor = qobject_cast<DocumentEditorView*>(widget); editor && editor->isVisible()) {
            // An EXPECT, since the ASSERT macros return without a value and cannot stand in a
            // function that returns a pointer.
            EXPECT_TRUE(testsupport::PagesIn(*editor));
            return editor;
        }
    }
    return nullptr;
}

// Readme in an editor, with every right.
DocumentEditorView* OpenReadme()
{
    // Built here instead of being read through the browser, so the editor roads do not depend on
    // an item of the list. The ids are those that the MoveDocument road uses for Readme.
    zarv::data::Document readme = browsertest::Document(1500, 1100, "Readme", "<p>Readme</p>");
    readme.set_document_user_id(UserId);
    // 4095 is 2^12 - 1, the twelve lowest bits all set.
    readme.mutable_document_security_descriptor()->set_permissions(4095);
    EditorManager()->openDocument(readme);
    return OpenEditor();
}

// How the server answers the road's request.
enum class Answer
{
    // AuditedRoadName uses these values as indexes into its array of names, so the order here and
    // there must stay the same, starting from 0.
    Accepted,
    // Error codes 0, the SQL state alone says that nothing was done.
    RefusedInThePayload,
    // Error codes, no payload.
    RefusedByCodes
};

// One row of the table in Roads(). The rows are filled by position, so a new or moved field shifts
// the values after it, above all the three flags at the end, which the compiler would accept in
// any order.
struct Road
{
    // Becomes part of the name of the test, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // The operation that the road sends, and with it the purpose when
    // others of the operation go before it.
    std::string operation;
    // The test picks the road's lines out of all that were logged by this code. It need not match
    // the operation: CopyInTheEditor names UpdateDocument as its operation but expects
    // CopyDocumentToClipboardLogged.
    common::Evcode kind;
    // With the home folder open, unless the road opens it.
    std::function<void(DocumentBrowserView& browser)> act;
    // An insertion refused without a reply that names the new record gets
    // no line.
    bool insertion = false;
    bool opensTheHomeFolder = false;
    // A road of the client alone: the server has nothing to refuse.
    bool clientAlone = false;
};

// Builds the table anew at each call. Tests refer to a road by its index, which holds because the
// order of the rows is fixed.
std::vector<Road> Roads()
{
    const auto major = [](common::Opcode opcode) { return std::to_string(opcode); };
    return {
        {"NewFolder", major(common::InsertFolder), common::InsertFolderLogged,
         [](DocumentBrowserView& browser) {
             AnswerName<CreateFolderDialog>(QStringLiteral("Drafts"));
             Trigger(browser, "NewFolder");
         },
         true},
        {"NewDocument", major(common::InsertDocument), common::InsertDocumentLogged,
         [](DocumentBrowserView& browser) {
             AnswerName<CreateDocumentDialog>(QStringLiteral("Notes"));
             Trigger(browser, "NewDocument");
         },
         true},
        {"PasteDocument", major(common::InsertDocument), common::InsertDocumentLogged,
         [](DocumentBrowserView& browser) {
             // Copying comes first, as it supplies what the paste then inserts as a new document;
             // the request to refuse is therefore an insertion, not an update.
             SelectItem(browser, QStringLiteral("Readme"));
             Trigger(browser, "CopyItem");
             Trigger(browser, "PasteItem");
         },
         true},
        {"RenameFolder", major(common::UpdateFolder), common::UpdateFolderLogged,
         [](DocumentBrowserView& browser) {
             SelectItem(browser, QStringLiteral("Letters"));
             AnswerText(QStringLiteral("Mail"));
             Trigger(browser, "RenameItem");
         }},
        {"RedescribeFolder", major(common::UpdateFolder), common::UpdateFolderLogged,
         [](DocumentBrowserView& browser) {
             SelectItem(browser, QStringLiteral("Letters"));
             AnswerText(QStringLiteral("Cards"));
             Trigger(browser, "RedescribeItem");
         }},
        {"MoveFolder", major(common::UpdateFolder), common::UpdateFolderLogged,
         [](DocumentBrowserView& browser) { browser.moveFolder(browsertest::Folder(1111, 1100, "Letters"), 1110); }},
        {"RenameDocument", major(common::UpdateDocument), common::UpdateDocumentLogged,
         [](DocumentBrowserView& browser) {
             SelectItem(browser, QStringLiteral("Readme"));
             AnswerText(QStringLiteral("Read me"));
             Trigger(browser, "RenameItem");
         }},
        {"RedescribeDocument", major(common::UpdateDocument), common::UpdateDocumentLogged,
         [](DocumentBrowserView& browser) {
             SelectItem(browser, QStringLiteral("Readme"));
             AnswerText(QStringLiteral("First"));
             Trigger(browser, "RedescribeItem");
         }},
        {"MoveDocument", major(common::UpdateDocument), common::UpdateDocumentLogged,
         [](DocumentBrowserView& browser) { browser.moveDocument(browsertest::Document(1500, 1100, "Readme"), 1110); }},
        {"DeleteFolder", major(common::DeleteFolder), common::DeleteFolderLogged,
         [](DocumentBrowserView& browser) {
             SelectItem(browser, QStringLiteral("Letters"));
             // Declared before the trigger and alive until the act ends, so the queued Ok is there
             // when the deletion asks for confirmation.
             testsupport::MessageBoxes boxes;
             boxes.answer({QMessageBox::Ok});
             Trigger(browser, "DeleteItem");
         }},
        {"DeleteDocument", major(common::DeleteDocument), common::DeleteDocumentLogged,
         [](DocumentBrowserView& browser) {
             SelectItem(browser, QStringLiteral("Readme"));
             testsupport::MessageBoxes boxes;
             boxes.answer({QMessageBox::Ok});
             Trigger(browser, "DeleteItem");
         }},
        {"OpenFolder", major(common::SelectFolder) + "/" + std::to_string(common::ListFolderContents),
         common::SelectFolderLogged,
         [](DocumentBrowserView& browser) { ClickEntry(browser, QStringLiteral("Home Folder")); }, false, true},
        {"OpenAGroup", major(common::SelectUser), common::SelectUserLogged,
         [](DocumentBrowserView& browser) {
             // Staff is reached through Home Groups, so two steps are needed; only the line of
             // kind SelectUserLogged is counted afterwards.
             ClickEntry(browser, QStringLiteral("Home Groups"));
             ActivateItem(browser, QStringLiteral("Staff"));
         }},
        {"OpenDocument", major(common::SelectDocument) + "/" + std::to_string(common::OpenDocumentEditorView),
         common::SelectDocumentLogged,
         [](DocumentBrowserView& browser) { ActivateItem(browser, QStringLiteral("Readme")); }},
        {"SaveInTheEditor", major(common::UpdateDocument), common::UpdateDocumentLogged,
         [](DocumentBrowserView&) {
             DocumentEditorView* editor = OpenReadme();
             // Leaves the act only. The test body goes on and then fails on the number of lines
             // too.
             ASSERT_NE(editor, nullptr);
             // An edit through a cursor marks the document as modified, so Save has a change to
             // send.
             QTextCursor(editor->textDocument()).insertText(QStringLiteral("!"));
             testsupport::MessageBoxes boxes;
             testsupport::WindowAction(*editor, "Save")->trigger();
         }},
        {"CopyInTheEditor", major(common::UpdateDocument), common::CopyDocumentToClipboardLogged,
         [](DocumentBrowserView&) {
             DocumentEditorView* editor = OpenReadme();
             ASSERT_NE(editor, nullptr);
             // Without a selection there would be nothing for Copy to take.
             testsupport::WindowAction(*editor, "SelectAll")->trigger();
             testsupport::WindowAction(*editor, "Copy")->trigger();
         },
         false, false, true},
    };
}

using Parameter = std::tuple<int, Answer>;

class AuditedRoadTest : public ::testing::TestWithParam<Parameter>
{
protected:
    static Road road() { return Roads()[static_cast<std::size_t>(std::get<0>(GetParam()))]; }
    static Answer answer() { return std::get<1>(GetParam()); }

    // Turns the wanted answer into the test server's fault switches. RenameFolder refused by codes
    // gives refuse-codes=4,1@ followed by the number of UpdateFolder; for OpenFolder a slash and
    // the number of the purpose follow. An accepted road starts the server without faults.
    static std::vector<std::string> Faults()
    {
        switch (answer()) {
        case Answer::Accepted:
            return {};
        case Answer::RefusedInThePayload:
            return {"refuse-sqlc=42501@" + road().operation};
        case Answer::RefusedByCodes:
            return {"refuse-codes=4,1@" + road().operation};
        }
        return {};
    }

    // The server gets its faults at the start, before SetUp. This works because gtest sets the
    // parameter before it constructs the fixture, and Faults() is static and touches no member.
    AuditedRoadTest()
        : m_session("docbrowser.textproto", Faults())
    {}

    void SetUp() override
    {
        testsupport::PrepareClient();
        ASSERT_TRUE(m_session.running());
        // As the log-on leaves her: her audit bits log every severity,
        // without details.
        zarv::data::User dana = Dana();
        // 2046 is 2047 - 1: bits 1 to 10 are set and bit 0 is clear.
        dana.mutable_user_security_descriptor()->set_audits(2046);
        m_session.openSession(7).setUser(dana);
        // Both managers are needed: the browser roads use the first, while OpenDocument,
        // SaveInTheEditor and CopyInTheEditor need the editors' manager as well.
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<DocumentBrowserManager>,
                         &ApplicationComponent::CreateViewManager<DocumentEditorManager>});
        // Puts the recorder on the bus in both directions: it receives the logged events, and the
        // test sends its request to open the browser through it.
        ASSERT_TRUE(m_tree->connectAbstractViewWindow(&m_audit));
        EditorManager() = m_tree->findChild<DocumentEditorManager*>();
        ASSERT_NE(EditorManager(), nullptr);
    }

    void TearDown() override
    {
        // The windows are collected before any is deleted, since deleting changes the set of
        // top-level widgets. A QPointer turns null if its window goes along with another one, and
        // then the cast and the delete below do nothing.
        std::vector<QPointer<AbstractViewWindow>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<DocumentEditorView*>(widget) || qobject_cast<DocumentBrowserView*>(widget)) {
                windows.emplace_back(static_cast<AbstractViewWindow*>(widget));
            }
        }
        for (const QPointer<AbstractViewWindow>& window : windows) {
            if (auto* editor = qobject_cast<DocumentEditorView*>(window.data())) {
                // The editor roads may leave unsaved text, for one when the save was refused; with
                // the flag cleared the window goes as an unmodified one.
                editor->textDocument()->setModified(false);
            }
            delete window.data();
        }
        // Destroyed here, after the windows and while m_audit still exists. Left to the
        // destructor, the tree would outlive m_audit, which is declared after it and so goes
        // first.
        m_tree.reset();
    }

    // Declared first, so it is constructed before the component tree and destroyed after it.
    testsupport::TestSession m_session;
    std::unique_ptr<ApplicationComponent> m_tree;
    AuditLines m_audit;
};

TEST_P(AuditedRoadTest, WritesOneLineWithTheRepliesOutcome)
{
    // The browser is looked for right after this, without an event loop in between, so the request
    // has to be handled before emit returns.
    emit m_audit.deliverRequest(common::OpenDocumentBrowserView, common::Untagged, std::string());
    DocumentBrowserView* browser = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* each = qobject_cast<DocumentBrowserView*>(widget); each && each->isVisible()) {
            browser = each;
        }
    }
    ASSERT_NE(browser, nullptr);
    if (!road().opensTheHomeFolder) {
        ClickEntry(*browser, QStringLiteral("Home Folder"));
        // The roads find Letters and Readme by name in this list, so it must be complete first.
        // The server's faults are already in force here, which is why a road's operation must not
        // match the requests that fill this list.
        ASSERT_EQ(Texts(MainPane(*browser)), (QStringList{"Projects", "Letters", "Readme"}));
    }
    m_audit.lines.clear();

    road().act(*browser);

    std::vector<std::string> lines;
    for (const AuditLines::Line& line : m_audit.lines) {
        // Lines of other kinds are passed over, so a road may cause further logged exchanges
        // without failing.
        if (line.kind == road().kind) {
            lines.push_back(line.text);
        }
    }
    // Must come before the check for exactly one line: NewFolder refused by codes, for example,
    // passes with none.
    if (answer() != Answer::Accepted && road().insertion) {
        EXPECT_TRUE(lines.empty());
        return;
    }
    // The number of requests in the message helps to tell a road that sent nothing from one whose
    // reply was not logged.
    ASSERT_EQ(lines.size(), 1u) << "requests received: " << m_session.server().receivedRequests().size();
    if (road().clientAlone) {
        // What leaves the client has no outcome.
        EXPECT_EQ(lines[0].find("outcome="), std::string::npos) << lines[0];
        return;
    }
    const std::string outcome = answer() == Answer::Accepted ? "outcome=success" : "outcome=failure";
    EXPECT_NE(lines[0].find(outcome), std::string::npos) << lines[0];
}

std::string AuditedRoadName(const ::testing::TestParamInfo<Parameter>& info)
{
    // In the order of the enumerators of Answer.
    static const char* const Answers[] = {"Accepted", "RefusedInThePayload", "RefusedByCodes"};
    // Gives, for example, RenameFolder_RefusedByCodes.
    return std::string(Roads()[static_cast<std::size_t>(std::get<0>(info.param))].name) + "_"
           + Answers[static_cast<int>(std::get<1>(info.param))];
}

// Every road with every answer; a road of the client alone, which the
// server cannot refuse, accepted only.
std::vector<Parameter> RoadsAndAnswers()
{
    // With the sixteen roads of the table this makes 46 tests: fifteen roads with three answers
    // each, and CopyInTheEditor with one.
    std::vector<Parameter> all;
    const std::vector<Road> roads = Roads();
    for (std::size_t index = 0; index < roads.size(); ++index) {
        for (const Answer each : {Answer::Accepted, Answer::RefusedInThePayload, Answer::RefusedByCodes}) {
            if (each == Answer::Accepted || !roads[index].clientAlone) {
                all.emplace_back(static_cast<int>(index), each);
            }
        }
    }
    return all;
}

// The parameters are computed while gtest registers the tests, before any fixture exists. Roads()
// must therefore build plain data only and leave windows, dialogs and the server to the act
// functions.
INSTANTIATE_TEST_SUITE_P(DocumentWindows, AuditedRoadTest, ::testing::ValuesIn(RoadsAndAnswers()), AuditedRoadName);

}  // namespace
