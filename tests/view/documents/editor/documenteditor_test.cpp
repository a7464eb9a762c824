// The document editor window on a bus of canned replies: its security rules,
// options, caption, body decoding, saving and closing, the countdown's close
// and the audit requests; and its manager.

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/gui/dialogs/documenteditoroptionsdialog.h"
#include "library/gui/dialogs/itemcreationdialogs.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/settings.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/network/messagedispatcher.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/documents/documentbody.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "tests/support/clientsession.h"
#include "tests/support/editingroundtrip.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/printdriver.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/turnuntil.h"
#include "tests/support/windowactions.h"
#include "tests/view/documents/editor/documenteditortestsupport.h"

#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "logeventcopydocumenttoclipboardrequest3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using editortest::Descriptor;
using editortest::Document;
using editortest::ForgetEditorOptions;
using editortest::Gale;
using editortest::OtherUserId;
using editortest::TextEditorOf;
using editortest::Type;
using editortest::UserId;
using testsupport::MessageBoxes;
using testsupport::ShownBox;
using testsupport::WindowAction;

// The window's tool bar of this title.
QToolBar* ToolBar(const DocumentEditorView& window, const QString& title)
{
    // The search goes through all descendants and compares the whole title. A miss is recorded as
    // a failure that does not stop the test, and the caller gets null.
    for (QToolBar* toolBar : window.findChildren<QToolBar*>()) {
        if (toolBar->windowTitle() == title) {
            return toolBar;
        }
    }
    ADD_FAILURE() << "no tool bar " << title.toStdString();
    return nullptr;
}

QToolBar* StandardToolBar(const DocumentEditorView& window)
{
    // Found by its object name, unlike the other two bars, which are found by their titles; a miss
    // gives null without recording a failure.
    return window.findChild<QToolBar*>(QStringLiteral("StandardToolBar"));
}

QToolBar* FormattingToolBar(const DocumentEditorView& window)
{
    return ToolBar(window, QStringLiteral("Formatting Toolbar"));
}

QToolBar* IconToolBar(const DocumentEditorView& window)
{
    return ToolBar(window, QStringLiteral("Icon Toolbar"));
}

// The enabled flags, as "1" and "0", of Find, SelectAll, Copy, Cut, Paste,
// Save, Print, PrintPreview, ExportToTextFile, ExportToPdfFile, Bold, the
// font box, the icon button and Options.
std::string EnabledControls(const DocumentEditorView& window)
{
    // Fourteen characters result: eleven actions, then the font box, the icon button and Options.
    // "11100000000001" thus reads as Find, SelectAll, Copy and Options enabled and the rest
    // disabled.
    std::string flags;
    for (const char* action : {"Find", "SelectAll", "Copy", "Cut", "Paste", "Save", "Print", "PrintPreview",
                               "ExportToTextFile", "ExportToPdfFile", "Bold"}) {
        flags += WindowAction(window, action)->isEnabled() ? '1' : '0';
    }
    flags += window.findChild<QWidget*>(QStringLiteral("FontName"))->isEnabled() ? '1' : '0';
    const QList<QToolButton*> buttons = IconToolBar(window)->findChildren<QToolButton*>();
    // The icon button opens its menu of icons from its arrow; the buttons
    // of the icons used last have none.
    const auto iconButton = std::find_if(buttons.cbegin(), buttons.cend(), [](const QToolButton* button) {
        return button->popupMode() == QToolButton::MenuButtonPopup;
    });
    // An expectation does not stop the function, so the next line checks for the end again before
    // it dereferences the iterator.
    EXPECT_NE(iconButton, buttons.cend());
    flags += iconButton != buttons.cend() && (*iconButton)->isEnabled() ? '1' : '0';
    flags += WindowAction(window, "Options")->isEnabled() ? '1' : '0';
    return flags;
}

// Every action that changes the body, by its text's id; a list style is
// both an insert and a format action.
std::vector<QAction*> EditingActions(const DocumentEditorView& window)
{
    // Twenty-five ids with one action each and eight list styles with two each give 41 actions
    // when all are found.
    std::vector<QAction*> actions;
    for (const char* id : {"Save",
                           "Undo",
                           "Redo",
                           "Cut",
                           "Paste",
                           "Replace",
                           "InsertHorizontalRuler",
                           "InsertPicture",
                           "InsertTable",
                           "Bold",
                           "Italic",
                           "Underline",
                           "AlignLeft",
                           "AlignCenter",
                           "AlignRight",
                           "AlignJustify",
                           "IncreaseIndent",
                           "DecreaseIndent",
                           "NoTextList",
                           "InsertRows",
                           "InsertColumns",
                           "SetColumnWidth",
                           "DeleteRows",
                           "DeleteColumns",
                           "CheckSpelling"}) {
        actions.push_back(WindowAction(window, id));
    }
    for (const char* id : {"TextListCircle", "TextListDisc", "TextListSquare", "TextListDecimal", "TextListUpperAlpha",
                           "TextListLowerAlpha", "TextListUpperRoman", "TextListLowerRoman"}) {
        // Two actions share each of these ids, so they are collected by object name rather than
        // through WindowAction, which yields a single one.
        const QList<QAction*> styles = window.findChildren<QAction*>(QString::fromLatin1(id));
        EXPECT_EQ(styles.size(), 2) << id;
        actions.insert(actions.end(), styles.begin(), styles.end());
    }
    return actions;
}

// "1" for each of the standard, formatting and icon tool bars that shows.
std::string ShownToolBars(const DocumentEditorView& window)
{
    // isHidden tells whether the bar itself was hidden. isVisible would be false for the bars of a
    // window that is not shown, and several tests never show theirs.
    std::string flags;
    for (const QToolBar* toolBar : {StandardToolBar(window), FormattingToolBar(window), IconToolBar(window)}) {
        flags += toolBar->isHidden() ? '0' : '1';
    }
    return flags;
}

// One request as the window emitted it: its two opcodes and the serialized message, which the
// tests parse back.
struct SentCall
{
    common::Opcode major;
    common::Opcode minor;
    std::string payload;
};

// An answer in two layers: the error codes of the delivery and the serialized reply. With the
// default codes the delivery succeeded, and the outcome lies in the payload alone.
struct CannedReply
{
    common::Ercode majorErcode = common::NoEr;
    common::Ercode minorErcode = common::NoEr;
    std::string payload;
};

// The delivery's codes stay NoEr, so a refusal is told only inside the message. The tests use
// return code 1 for an accepted update and 0 for a refused one, the latter with an SQL code that
// the failure box may show.
CannedReply UpdateReply(int returnCode, int sqlc = 0)
{
    zarv::data::UpdateDocumentReply reply;
    reply.set_return_code(returnCode);
    reply.mutable_sql_diag_rec()->set_sqlc(sqlc);
    return {common::NoEr, common::NoEr, reply.SerializeAsString()};
}

// Records what the window sends and answers an UpdateDocument with `update`,
// within the request's delivery, as the bus does.
class CannedBus
{
public:
    // The connection lasts as long as the editor and its lambda holds this object's address, so
    // the bus must not be copied or moved, and must be there whenever the editor sends.
    explicit CannedBus(DocumentEditorView& editor)
        : m_editor(&editor)
    {
        QObject::connect(&editor, &DocumentEditorView::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& payload) {
                             // Recorded before it is answered, so a request is counted even when
                             // its reply makes the window close. The reply arrives before the emit
                             // returns, which is why tests can check the outcome right after
                             // triggering Save.
                             sent.push_back({major, minor, payload});
                             if (major == common::UpdateDocument && update) {
                                 m_editor->receiveReply(major, minor, payload, update->majorErcode, update->minorErcode,
                                                        update->payload);
                             }
                         });
    }

    // Oldest first. Requests that are not updates are recorded too, but get no answer.
    std::vector<SentCall> sent;
    // Accepts by default. A test that wants a failed save puts a refusal here; an empty value
    // leaves updates unanswered.
    std::optional<CannedReply> update = UpdateReply(1);

private:
    // Becomes null when the window is deleted, where a plain pointer would dangle.
    QPointer<DocumentEditorView> m_editor;
};

// The base of the tests below: a prepared client with a logged-on user, no stored editor options
// and a known server name.
class DocumentEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are shared by the whole program, so options stored by one test are
        // forgotten before the next. The server name is fixed because captions carry it, as in
        // "Plan [srv]".
        testsupport::PrepareClient();
        m_session.setUser(Gale());
        ForgetEditorOptions();
        MessageDispatcher::setServerName("srv");
    }

    // The one settings store of the program: what a test writes here is what an editor reads when
    // it is built or told to update its options.
    static Settings& options() { return *ACE_Singleton<Settings, ACE_Null_Mutex>::instance(); }

    testsupport::TestSession m_session;
};

// Builds an editor for each row of the table and compares text interaction, tool bars, controls
// and docks with the row. The rows differ in rights and owner only; the body stays the same.
TEST_F(DocumentEditorTest, TheDescriptorRulesTheTextTheToolBarsAndTheControls)
{
    // flags: the editor's text interaction, or -1 when it is hidden.
    struct Case
    {
        const char* name;
        int permissions;
        int ownerId;
        // The numbers are the toolkit's interaction flags: 0 is none, 1 is selecting by mouse, and
        // 19 is 16 + 2 + 1, that is editing with selection by keyboard and by mouse.
        int flags;
        const char* toolBars;
        const char* controls;
        bool revisionDockEnabled;
        bool urlDockEnabled;
        bool urlDockTakesDrops;
    };
    // Read the rows with the orders of ShownToolBars and EnabledControls. 0x103 gives "110", so
    // the icon bar is hidden, and "11110100001111", so Paste, printing and exporting are off. The
    // row of another owner has every right, yet loses Options, the revision dock and drops on the
    // URL dock. A permission of -1 makes a document without a descriptor, whose text is hidden and
    // whose controls are off but for Options.
    const Case cases[] = {
        {"ViewWithCopy", 0x101, UserId, 1, "100", "11100000000001", true, true, true},
        {"ViewOnly", 0x1, UserId, 0, "000", "10000000000001", true, true, true},
        {"ViewWithPrint", 0x801, UserId, 0, "100", "10000011000001", true, true, true},
        {"UpdateWithoutCopyFromClipboard", 0x103, UserId, 19, "110", "11110100001111", true, true, true},
        {"NonOwnerWithEveryRight", 0xFFF, OtherUserId, 19, "110", "11111111111110", false, true, false},
        {"NoDescriptor", -1, UserId, -1, "000", "00000000000001", true, false, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        DocumentEditorView editor(Document(15300, each.ownerId, "Plan", "<p>Plan</p>", each.permissions), nullptr);
        // The body is not in the window as soon as the constructor returns; the state is read only
        // once its pages are there.
        ASSERT_TRUE(testsupport::PagesIn(editor));
        if (each.flags < 0) {
            EXPECT_TRUE(TextEditorOf(editor).isHidden());
        } else {
            // Checked apart from the flags, as a hidden text could still have the right flags.
            EXPECT_FALSE(TextEditorOf(editor).isHidden());
            EXPECT_EQ(static_cast<int>(TextEditorOf(editor).textInteractionFlags()), each.flags);
        }
        EXPECT_EQ(ShownToolBars(editor), each.toolBars);
        EXPECT_EQ(EnabledControls(editor), each.controls);
        EXPECT_EQ(editor.revisionHistoryDockWidget()->isEnabled(), each.revisionDockEnabled);
        // The dock and the action that toggles it are disabled together; an enabled action would
        // still offer a dock that cannot be used.
        EXPECT_EQ(editor.revisionHistoryDockWidget()->toggleViewAction()->isEnabled(), each.revisionDockEnabled);
        EXPECT_EQ(editor.urlDockWidget()->isEnabled(), each.urlDockEnabled);
        EXPECT_EQ(editor.urlDockWidget()->acceptDrops(), each.urlDockTakesDrops);
        // Holds for all rows: the dock starts hidden even where it is enabled.
        EXPECT_TRUE(editor.revisionHistoryDockWidget()->isHidden());
    }
}

// Checks the missing right twice, at the actions and at the save itself, since a save can be asked
// for without the action.
TEST_F(DocumentEditorTest, WithoutUpdateNoActionEditsTheBodyAndNoSaveIsSent)
{
    struct Case
    {
        const char* name;
        int permissions;
        bool update;
    };
    // Bit 0x2 decides: 0x1, 0x101 and 0xFFD lack it, and 0xFFD has every other one of the twelve;
    // 0x183 has it.
    const Case cases[] = {
        {"ViewOnly", 0x1, false},
        {"ViewWithCopy", 0x101, false},
        {"EveryRightButUpdate", 0xFFD, false},
        {"ViewUpdateAndClipboard", 0x183, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        DocumentEditorView editor(
            Document(15300, UserId, "Plan", "<table><tr><td>cell</td></tr></table><p>text</p>", each.permissions),
            nullptr);
        ASSERT_TRUE(testsupport::PagesIn(editor));
        CannedBus bus(editor);
        MessageBoxes boxes;
        // A selection inside the table, as a click there makes it.
        QTextCursor inTable(editor.textDocument());
        // The second call keeps the anchor, so the character between positions 2 and 3 is
        // selected. Cut needs a selection and the row and column actions need a table, and the
        // updating case expects all of them enabled at once.
        inTable.setPosition(2);
        inTable.setPosition(3, QTextCursor::KeepAnchor);
        TextEditorOf(editor).setTextCursor(inTable);
        for (QAction* action : EditingActions(editor)) {
            EXPECT_EQ(action->isEnabled(), each.update) << action->text().toStdString();
        }

        // A save by any other road than the disabled action.
        Type(editor, QStringLiteral(" typed"));
        // Called directly, so the disabled action cannot be what stops it. The result tells
        // whether the save went through, and a refused one must not have sent anything.
        EXPECT_EQ(editor.saveDocument(0), each.update);
        EXPECT_EQ(bus.sent.size(), each.update ? 1u : 0u);
        if (!each.update) {
            // Asserted, because the next line reads the first box.
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].informativeText,
                      QStringLiteral("The document may not be changed through this key."));
            // Nothing could be saved: closing asks nothing.
            Type(editor, QStringLiteral("!"));
            // The body is modified again here, which would normally bring up the question about
            // unsaved changes; the count of boxes stays at one.
            editor.close();
            EXPECT_EQ(boxes.shown().size(), 1u);
        }
    }
}

// Pins the layout that a user sees before any option was stored; the fixture has removed the
// stored ones.
TEST_F(DocumentEditorTest, WithNothingStoredTheStandardAndFormattingBarsAreAtTheTopWithABreakAfterFormatting)
{
    DocumentEditorView editor(Document(15300, UserId, "Plan", "<p>Plan</p>", 0x3), nullptr);
    ASSERT_TRUE(testsupport::PagesIn(editor));
    EXPECT_EQ(editor.toolBarArea(StandardToolBar(editor)), Qt::TopToolBarArea);
    EXPECT_EQ(editor.toolBarArea(FormattingToolBar(editor)), Qt::TopToolBarArea);
    // toolBarBreak tells of a break before the given bar. The break after the formatting bar is
    // therefore found on the icon bar, which follows it.
    EXPECT_FALSE(editor.toolBarBreak(FormattingToolBar(editor)));
    EXPECT_TRUE(editor.toolBarBreak(IconToolBar(editor)));
    // The icon bar has its place in the layout but stays hidden until an option shows it.
    EXPECT_EQ(ShownToolBars(editor), "110");
    EXPECT_TRUE(editor.urlDockWidget()->isHidden());
    EXPECT_TRUE(editor.revisionHistoryDockWidget()->isHidden());
    EXPECT_EQ(editor.dockWidgetArea(editor.urlDockWidget()), Qt::BottomDockWidgetArea);
    EXPECT_EQ(editor.dockWidgetArea(editor.revisionHistoryDockWidget()), Qt::LeftDockWidgetArea);
}

TEST_F(DocumentEditorTest, AnAreaOutsideTheFourLeavesTheBarOutEvenWhenItIsToShow)
{
    // Stored before the editor is built, since the constructor reads the options. The toolkit's
    // areas are 1, 2, 4 and 8, so 3 is left and right together and names no single place.
    options().setValue(QStringLiteral("DocumentEditor/Options/IconToolBarArea"), 3);
    options().setValue(QStringLiteral("DocumentEditor/Options/IconToolBarDisplay"), true);
    DocumentEditorView editor(Document(15300, UserId, "Plan", "<p>Plan</p>", 0x3), nullptr);
    ASSERT_TRUE(testsupport::PagesIn(editor));
    EXPECT_EQ(ShownToolBars(editor), "110");

    // 8 is the bottom area. The option to show the bar is still true from above, so correcting the
    // area is enough for the open window to bring the bar back.
    options().setValue(QStringLiteral("DocumentEditor/Options/IconToolBarArea"), 8);
    editor.updateOptions();
    EXPECT_EQ(editor.toolBarArea(IconToolBar(editor)), Qt::BottomToolBarArea);
    EXPECT_EQ(ShownToolBars(editor), "111");
}

TEST_F(DocumentEditorTest, ChangedOptionsRearrangeTheWindowsOfTheUsersOwnDocumentsOnly)
{
    // Both editors get the helper's default rights, so the owner of the document is what sets them
    // apart.
    DocumentEditorView own(Document(15300, UserId, "Plan", "<p>Plan</p>"), nullptr);
    ASSERT_TRUE(testsupport::PagesIn(own));
    DocumentEditorView others(Document(15301, OtherUserId, "Report", "<p>Report</p>"), nullptr);
    ASSERT_TRUE(testsupport::PagesIn(others));
    options().setValue(QStringLiteral("DocumentEditor/Options/StandardToolBarArea"), 8);
    // The same event goes to both windows; each decides by itself whether it applies.
    for (DocumentEditorView* editor : {&own, &others}) {
        editor->receiveEvent(common::DocumentEditorOptionsChanged, common::Untagged, std::string());
    }
    EXPECT_EQ(own.toolBarArea(StandardToolBar(own)), Qt::BottomToolBarArea);
    // The changed option is in the shared store, yet this window keeps the layout it was opened
    // with.
    EXPECT_EQ(others.toolBarArea(StandardToolBar(others)), Qt::TopToolBarArea);
}

// Goes through the options dialog twice, answering the question after it first with No and then
// with Yes; the single request at the end must come from the second round.
TEST_F(DocumentEditorTest, TheOptionsAreAppliedOnlyWhenTheUserSaysYes)
{
    DocumentEditorView editor(Document(15300, UserId, "Plan", "<p>Plan</p>"), nullptr);
    ASSERT_TRUE(testsupport::PagesIn(editor));
    CannedBus bus(editor);
    MessageBoxes boxes;
    boxes.answer({QMessageBox::No, QMessageBox::Yes});
    for (int round = 0; round < 2; ++round) {
        // Armed before the action is triggered: the trigger does not return while the dialog is
        // open, so nothing after it could accept the dialog.
        testsupport::WhenModal<DocumentEditorOptionsDialog>(
            [](DocumentEditorOptionsDialog* dialog) { dialog->accept(); });
        WindowAction(editor, "Options")->trigger();
    }
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, DocumentEditorView::tr("ApplyUpdatedOptions?"));
    // Two rounds and one request: No sent nothing. The request has no payload, as the options
    // themselves are in the settings.
    ASSERT_EQ(bus.sent.size(), 1u);
    EXPECT_EQ(bus.sent[0].major, common::ApplyDocumentEditorOptions);
    EXPECT_EQ(bus.sent[0].minor, common::Untagged);
    EXPECT_TRUE(bus.sent[0].payload.empty());
}

TEST_F(DocumentEditorTest, TheCaptionCarriesAStarWhileTheBodyIsUnsaved)
{
    DocumentEditorView editor(Document(15300, UserId, "Plan", "<p>Plan</p>"), nullptr);
    ASSERT_TRUE(testsupport::PagesIn(editor));
    CannedBus bus(editor);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Plan [srv]"));
    Type(editor, QStringLiteral(" and more"));
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Plan* [srv]"));
    // The bus accepts the save before trigger returns, so the star must be gone on the next line
    // without turning the event loop.
    WindowAction(editor, "Save")->trigger();
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Plan [srv]"));
    EXPECT_FALSE(editor.textDocument()->isModified());
}

// Each row gives raw bytes and the text they must become. A body that was only decoded must also
// not count as modified, or closing it would ask about changes nobody made.
TEST_F(DocumentEditorTest, TheBodyIsDecodedAsItsHtmlDeclaresWithTheWordsAfterANul)
{
    struct Case
    {
        const char* name;
        std::string body;
        QString text;
    };
    // The letter é is the single byte E9 in ISO-8859-1 and the pair C3 A9 in UTF-8, so reading a
    // body in the wrong one shows at once. The bodies with a NUL are joined from pieces, as a
    // string built from a plain literal would end at it: the first piece, "<p>before", is given
    // its length of 9.
    const Case cases[] = {
        {"Latin1Charset",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"></head>"
         "<body>caf\xE9</body></html>",
         QStringLiteral("caf\u00E9")},
        {"NoCharsetIsUtf8", "<p>caf\xC3\xA9</p>", QStringLiteral("caf\u00E9")},
        {"NulInTheMiddle", std::string("<p>before", 9) + '\0' + std::string(" after</p>"),
         QStringLiteral("before\uFFFD after")},
        {"NulInAMarkedUpBody",
         "<html><head><meta charset=\"ISO-8859-1\"></head><body><p>caf\xE9" + std::string(1, '\0')
             + "<b>bold</b></p><p>second</p></body></html>",
         QStringLiteral("caf\u00E9\uFFFDbold\nsecond")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        DocumentEditorView editor(Document(15300, UserId, "Plan", each.body), nullptr);
        ASSERT_TRUE(testsupport::PagesIn(editor));
        EXPECT_EQ(editor.textDocument()->toPlainText(), each.text);
        EXPECT_FALSE(editor.textDocument()->isModified());
    }
}

// The words after a NUL are the document's: a save of the opened body sends
// them back, the NUL shown and stored as the replacement character.
TEST_F(DocumentEditorTest, TheWordsAfterANulInTheBodyAreSavedWithIt)
{
    // The NUL is put in by hand between two strings, and a second paragraph follows, so both the
    // rest of the line and the text after it would be missed if the body were cut.
    DocumentEditorView editor(
        Document(15300, UserId, "Plan", std::string("<p>before", 9) + '\0' + std::string(" after</p><p>last</p>")),
        nullptr);
    ASSERT_TRUE(testsupport::PagesIn(editor));
    CannedBus bus(editor);
    // Makes the body modified, as an unchanged one is not sent. The word lands at the end, so the
    // expected text closes with "last typed".
    Type(editor, QStringLiteral(" typed"));
    WindowAction(editor, "Save")->trigger();
    ASSERT_EQ(bus.sent.size(), 1u);
    zarv::data::UpdateDocumentRequest request;
    ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
    // The sent HTML is parsed again and compared as plain text, so the markup that the editor
    // writes around the words does not matter.
    TextDocument saved(nullptr, TextDocument::Use::ParsedOnly);
    saved.setHtml(QString::fromStdString(request.document().document_body()));
    EXPECT_EQ(saved.toPlainText(), QStringLiteral("before\uFFFD after\nlast typed"));
}

// The body that the editor's `index`th save sent.
QString SavedBody(const CannedBus& bus, std::size_t index)
{
    // Counts all that the bus recorded, so the index is that of a save only where nothing but
    // saves was sent. A missing or unreadable one is recorded as a failure and gives an empty
    // string.
    zarv::data::UpdateDocumentRequest request;
    if (bus.sent.size() <= index || !request.ParseFromString(bus.sent[index].payload)) {
        ADD_FAILURE() << "no save " << index;
        return QString();
    }
    return QString::fromStdString(request.document().document_body());
}

// Adds a body case to the editor's fixture, so each body is opened by a logged-on user with no
// stored options, and is reported as a test of its own.
class DocumentEditorRoundTripTest : public DocumentEditorTest,
                                    public ::testing::WithParamInterface<testsupport::EditingRoundTripCase>
{};

// Opened in the editor and saved, a body reads as it did; so does it once a
// word was typed in its middle, with that word.
TEST_P(DocumentEditorRoundTripTest, TheSavedBodyReadsAsTheBodyDid)
{
    // The body is made here, inside the test, and not while the tests are being registered.
    const testsupport::EditingRoundTrip trip = GetParam().make();
    SCOPED_TRACE(trip.boundedBecause);
    // The reference never passes through the editor: it is filled from the case alone, and the
    // saved body is compared with it.
    TextDocument expected(nullptr, TextDocument::Use::ParsedOnly);
    testsupport::FillAsExpected(expected, trip);

    DocumentEditorView editor(Document(15300, UserId, "Plan", trip.body.toStdString()), nullptr);
    // Trusted at once: the subject is what the editor keeps of the body, not
    // what it costs; proven in the program, each case paid a sanitized
    // program's start for its page.
    ProofSeams::Give(editor, testsupport::SeamsOfMode(PageProof::Mode::Trusting));
    ASSERT_TRUE(testsupport::PagesIn(editor));
    // The steps that bring the body in must all be done, as its formats are read next and a part
    // of it would look like lost formats.
    PageSteps::FinishFor(editor.textDocument());
    CannedBus bus(editor);
    // Every format the toolkit read of the body, opened and saved.
    TextDocument formats(nullptr, TextDocument::Use::ParsedOnly);
    testsupport::FillFormatsAsExpected(formats, trip);
    const testsupport::FormatReading expectedFormats = testsupport::ExpectedFormats(formats, trip);
    // Compared before the save, so that a format lost on opening is told apart from one lost on
    // saving.
    EXPECT_EQ(testsupport::FormatDifferences(
                  testsupport::CarriedFormats(testsupport::ReadFormatsByToolkit(formats)),
                  testsupport::CarriedFormats(testsupport::ReadFormatsByToolkit(*editor.textDocument()))),
              std::vector<std::string>());
    // Saved as it was opened: the editor saves only what was changed, so
    // the body is marked as changed.
    editor.textDocument()->setModified(true);
    WindowAction(editor, "Save")->trigger();
    const QString saved = SavedBody(bus, 0);
    // One parse gives both the text's reading and its formats, which are compared one after the
    // other.
    const testsupport::ToolkitReadings savedRead = testsupport::ReadBothByToolkit(saved);
    EXPECT_EQ(testsupport::ReadingDifferences(testsupport::ExpectedReading(expected, trip), savedRead.reading),
              std::vector<std::string>());
    EXPECT_EQ(testsupport::FormatDifferences(expectedFormats, testsupport::CarriedFormats(savedRead.formats)),
              std::vector<std::string>());

    // The word goes to the same place in the two references and in the editor, so both sides stay
    // comparable after the edit.
    testsupport::TypeInTheMiddle(expected, QStringLiteral("typed"));
    testsupport::TypeInTheMiddle(formats, QStringLiteral("typed"));
    testsupport::TypeInTheMiddle(*editor.textDocument(), QStringLiteral("typed"));
    // Typing has marked the body as changed again, so this is a second request, at index 1.
    WindowAction(editor, "Save")->trigger();
    const QString savedTyped = SavedBody(bus, 1);
    EXPECT_TRUE(savedTyped.contains(QLatin1String("typed ")));
    const testsupport::ToolkitReadings typed = testsupport::ReadBothByToolkit(savedTyped);
    // The reference is written to HTML and read back as well. Both sides have then been through a
    // writing and a reading, and what these change by themselves does not count as a difference.
    EXPECT_EQ(testsupport::ReadingDifferences(testsupport::ReadByToolkit(DocumentHtml(expected)), typed.reading),
              std::vector<std::string>());
    EXPECT_EQ(testsupport::FormatDifferences(testsupport::ExpectedFormats(formats, trip),
                                             testsupport::CarriedFormats(typed.formats)),
              std::vector<std::string>());
}

// Each case becomes one test. The name function must give every case its own name, as the test
// library refuses duplicates.
INSTANTIATE_TEST_SUITE_P(Bodies,
                         DocumentEditorRoundTripTest,
                         ::testing::ValuesIn(testsupport::EditingRoundTripCases()),
                         [](const ::testing::TestParamInfo<testsupport::EditingRoundTripCase>& info) {
                             return testsupport::TestNameOf(info.param, info.index);
                         });

// A body opens at its start whatever its length: once its last step is in,
// the caret stands before its first character and the view at its top, in
// the editor as in a document shown read-only, shown rich or fallen back to
// its plain text.
TEST_F(DocumentEditorTest, ALongBodyOpensAtItsStartOnceWhole)
{
    // 3000 paragraphs make the body too long to arrive at once. The last one is number 2999, whose
    // text the wait below looks for.
    QString body;
    for (int paragraph = 0; paragraph < 3000; ++paragraph) {
        body += QStringLiteral("<p>Paragraph %1 of the plan.</p>").arg(paragraph);
    }
    const testsupport::ProofClock clock;
    // Three roads with two sets of rights give six openings. Where `seams` is empty, the editor
    // keeps its own way of proving the page.
    const struct
    {
        const char* name;
        std::optional<ProofSeams> seams;
        // Whether the body is to show plain; either, as the machine's speed
        // makes it, where empty.
        std::optional<bool> plain;
    } roads[] = {
        {"as the client proves it", std::nullopt, std::nullopt},
        // The clocks stand still: every step is cheap, and the body rich.
        {"rich", testsupport::ProofClock::StillProgram(clock.seams()), false},
        // Every rich page refused: the subject is the body shown plain.
        {"plain", testsupport::SeamsOfMode(PageProof::Mode::Refusing), true},
    };
    for (const auto& road : roads) {
        // 4095 has the right to update and 1 has not, so each road is seen in the editor and in a
        // read-only document.
        for (const int permissions : {4095, 1}) {
            SCOPED_TRACE(testing::Message() << road.name << ", permissions " << permissions);
            DocumentEditorView editor(Document(15300, UserId, "Plan", body.toStdString(), permissions), nullptr);
            // Given before the window is shown and the loop turns, so that the first step already
            // goes by them.
            if (road.seams) {
                ProofSeams::Give(editor, *road.seams);
            }
            editor.resize(800, 600);
            editor.show();
            DocumentEditor& text = TextEditorOf(editor);
            // Turns the event loop until the last paragraph is in. Looking earlier would find the
            // caret at the start of a body that is still growing and prove nothing.
            ASSERT_TRUE(testsupport::TurnUntil([&text] {
                return text.document()->toPlainText().endsWith(QStringLiteral("Paragraph 2999 of the plan."));
            }));
            ASSERT_TRUE(testsupport::PagesIn(editor));
            // Lets scrolling or layout that the last step has queued take effect before the caret
            // and the scroll bar are read.
            QApplication::processEvents();
            if (road.plain) {
                // Confirms that the road led where its name says; otherwise the position checks
                // might test the rich display twice.
                EXPECT_EQ(PageSteps::Of(*text.document()).showsPlain(), *road.plain);
            }
            EXPECT_EQ(text.textCursor().position(), 0);
            EXPECT_EQ(text.verticalScrollBar()->value(), 0);
        }
    }
}

// A plain body whose HTML is `bytes` long: lines of 200 characters, the last
// one made longer to fit (one long line takes the layout minutes).
void FillToHtmlSize(DocumentEditorView& editor, long long bytes)
{
    TextDocument* body = editor.textDocument();
    const QString line(200, QLatin1Char('x'));
    // Measures by doing: each call replaces the editor's body with `lines` and returns the size of
    // the HTML written from it.
    const auto htmlSize = [body](const QStringList& lines) {
        body->setPlainText(lines.join(QLatin1Char('\n')));
        return static_cast<long long>(DocumentHtml(*body).toUtf8().size());
    };
    // The size of one line includes the markup around the whole body; a second line shows what
    // each further line adds. `bytes` must not be less than the first of these.
    const long long one = htmlSize({line});
    const long long perLine = htmlSize({line, line}) - one;
    // The division rounds down, so these lines never exceed the target. With 600 bytes for one
    // line, 300 for each further one and a target of 2000, 1400 / 300 gives 4, plus 1 makes 5
    // lines of 1800 bytes together, and the next statement adds 200 characters. An "x" is one byte
    // in the HTML, so the rest fits exactly.
    QStringList lines(static_cast<qsizetype>((bytes - one) / perLine + 1), line);
    lines.last() += QString(static_cast<qsizetype>(bytes - htmlSize(lines)), QLatin1Char('x'));
    body->setPlainText(lines.join(QLatin1Char('\n')));
    // Set explicitly, because the save action sends nothing for a body that is not marked as
    // changed.
    body->setModified(true);
    // Returns from this helper only and not from the calling test, which goes on with a recorded
    // failure.
    ASSERT_EQ(DocumentHtml(*body).toUtf8().size(), bytes);
}

TEST_F(DocumentEditorTest, ABodyUpToTheLimitIsSentAndOneByteMoreIsRefusedWithTheExcess)
{
    DocumentEditorView editor(Document(15300, UserId, "Plan", "<p>Plan</p>"), nullptr);
    ASSERT_TRUE(testsupport::PagesIn(editor));
    CannedBus bus(editor);
    MessageBoxes boxes;

    // One byte over: the box must name an excess of exactly 1, and nothing may reach the bus.
    FillToHtmlSize(editor, MaximumDocumentBodyBytes + 1);
    WindowAction(editor, "Save")->trigger();
    EXPECT_TRUE(bus.sent.empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("The document contains 1 excess characters.<br />Please delete at least 1 characters."));
    // The refused text still counts as unsaved, so closing the window would ask about it.
    EXPECT_TRUE(editor.textDocument()->isModified());

    // The same window with exactly the limit: the bound itself is allowed, and the earlier refusal
    // does not linger.
    FillToHtmlSize(editor, MaximumDocumentBodyBytes);
    WindowAction(editor, "Save")->trigger();
    ASSERT_EQ(bus.sent.size(), 1u);
    zarv::data::UpdateDocumentRequest request;
    ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
    EXPECT_EQ(request.document().document_body().size(), static_cast<size_t>(MaximumDocumentBodyBytes));
    // Still the box of the refusal; the accepted save shows none.
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(editor.textDocument()->isModified());
}

// A document's name is its owner's text: the close question and the box of a
// failed save show it as typed, and a comment in it hides nothing after it.
TEST_F(DocumentEditorTest, TheNameShowsAsTypedInTheCloseQuestionAndTheFailedSave)
{
    // A picture and a link, a name in bold, and a comment that is never closed. Read as markup,
    // the last would swallow the rest of the sentence around it.
    for (const char* name : {"<img src=\"file:///etc/passwd\"><a href=\"https://example.org/\">Plan</a>", "<b>Plan</b>",
                             "Plan <!-- draft"}) {
        SCOPED_TRACE(name);
        DocumentEditorView editor(Document(15300, UserId, name, "<p>Plan</p>"), nullptr);
        ASSERT_TRUE(testsupport::PagesIn(editor));
        editor.show();
        CannedBus bus(editor);
        // Refuses the save with a packed SQL state, which the failure box must unpack again to
        // show "code 40001".
        bus.update = UpdateReply(0, common::PackSqlState("40001"));
        Type(editor, QStringLiteral("!"));
        MessageBoxes boxes;
        // Answers in the order in which the boxes come: Save to the question, then Ok to the
        // report that the save failed.
        boxes.answer({QMessageBox::Save, QMessageBox::Ok});
        // A failed save keeps the window open, so that the typed text is not lost.
        EXPECT_FALSE(editor.close());
        ASSERT_EQ(boxes.shown().size(), 2u);
        const QString typed = QString::fromUtf8(name);
        // Compares what the box displays, not the string it was given, since the string may be
        // escaped to show the name as typed.
        EXPECT_EQ(boxes.shown()[0].shownText, QStringLiteral("Do you want to save changes you made to %1?").arg(typed));
        EXPECT_EQ(boxes.shown()[1].shownText, QStringLiteral("The changes to %1 were not saved.").arg(typed));
        EXPECT_EQ(boxes.shown()[1].shownInformativeText,
                  QStringLiteral("The server refused the request (code 40001)."));
        for (const ShownBox& box : boxes.shown()) {
            EXPECT_FALSE(box.live);
        }
    }
}

TEST_F(DocumentEditorTest, ASaveSendsTheIdAndTheBodyOnly)
{
    DocumentEditorView editor(Document(15300, UserId, "Plan", "<p>Plan</p>"), nullptr);
    ASSERT_TRUE(testsupport::PagesIn(editor));
    CannedBus bus(editor);
    // Nothing was typed yet, so the action must not send a request.
    WindowAction(editor, "Save")->trigger();
    EXPECT_TRUE(bus.sent.empty()) << "nothing to save";

    Type(editor, QStringLiteral("!"));
    WindowAction(editor, "Save")->trigger();
    ASSERT_EQ(bus.sent.size(), 1u);
    EXPECT_EQ(bus.sent[0].major, common::UpdateDocument);
    // A save from the action carries 0; one made while closing carries CloseDocumentEditorView
    // instead.
    EXPECT_EQ(bus.sent[0].minor, 0);
    zarv::data::UpdateDocumentRequest request;
    ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
    // Built with two fields only and compared as serialized bytes, so that a name, a description
    // or another field set in the request would fail the test.
    zarv::data::Document expected;
    expected.set_document_id(15300);
    expected.set_document_body(DocumentHtml(*editor.textDocument()).toStdString());
    EXPECT_EQ(request.document().SerializeAsString(), expected.SerializeAsString());
}

TEST_F(DocumentEditorTest, AnotherWindowsUpdateNeverMarksTheTextSavedButItsNameIsFollowed)
{
    DocumentEditorView editor(Document(15300, UserId, "Plan", "<p>Plan</p>"), nullptr);
    ASSERT_TRUE(testsupport::PagesIn(editor));
    Type(editor, QStringLiteral("!"));
    // The request of another window, with the id and the new name but no body. This window sees it
    // with its reply, as replies go to every window.
    zarv::data::UpdateDocumentRequest rename;
    rename.mutable_document()->set_document_id(15300);
    rename.mutable_document()->set_document_name("Plan B");
    const CannedReply accepted = UpdateReply(1);
    editor.receiveReply(common::UpdateDocument, common::RenameDocument, rename.SerializeAsString(), common::NoEr,
                        common::NoEr, accepted.payload);
    // The update succeeded, but it did not carry this window's text, so the text is still unsaved
    // and the star stays beside the new name.
    EXPECT_TRUE(editor.textDocument()->isModified());
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Plan B* [srv]"));
    EXPECT_EQ(editor.getDocument().document_name(), "Plan B");
    // The request did not set the description, so the one of the opened record is kept rather than
    // emptied.
    EXPECT_EQ(editor.getDocument().document_description(), "Milestones");

    // A refused one changes nothing.
    rename.mutable_document()->set_document_name("Plan C");
    // Return code 0 with an SQL code: the name in the request must not be taken over merely
    // because a reply has come.
    const CannedReply refused = UpdateReply(0, 1);
    editor.receiveReply(common::UpdateDocument, common::RenameDocument, rename.SerializeAsString(), common::NoEr,
                        common::NoEr, refused.payload);
    EXPECT_EQ(editor.getDocument().document_name(), "Plan B");
}

TEST_F(DocumentEditorTest, WhenTheSessionEndsTheQuestionOffersSaveAndDiscardOnlyAndComesOnce)
{
    const boost::posix_time::ptime start = boost::posix_time::time_from_string("2026-03-01 10:00:00");
    // Set up before the editor is built, so that the session starts at `start`.
    common::FixedClock clock(start);
    zarv::data::Document document = Document(15301, OtherUserId, "Report", "<p>Report</p>");
    *document.mutable_document_security_descriptor() = Descriptor(0x3, 3600);
    // On the heap, because closing deletes the window. The QPointer below tells when that has
    // happened.
    auto* editor = new DocumentEditorView(document, nullptr);
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    QPointer<DocumentEditorView> window(editor);
    editor->show();
    CannedBus bus(*editor);
    Type(*editor, QStringLiteral("!"));

    MessageBoxes boxes;
    bool nested = false;
    // Runs while the question is open and lets the clock tick and the window be closed once more;
    // neither may bring up a second question. `nested` keeps this to one round, as a second box
    // would come here again.
    boxes.whileOpen = [&](const ShownBox&) {
        if (!nested && window) {
            nested = true;
            window->receiveEvent(common::ClockTicked, common::Untagged, std::string());
            window->close();
        }
    };
    boxes.answer({QMessageBox::Discard});
    // The session lasts 3600 seconds. At 3570 the last 30 seconds are running, and the tick closes
    // the window.
    clock.set(start + boost::posix_time::seconds(3600 - 30));
    editor->receiveEvent(common::ClockTicked, common::Untagged, std::string());
    ASSERT_EQ(boxes.shown().size(), 1u);
    // No Cancel: the end of the session cannot be put off.
    EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Save | QMessageBox::Discard);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Do you want to save changes you made to Report?"));
    EXPECT_TRUE(bus.sent.empty());
    // A deferred deletion waits for the event loop, so it is carried out here explicitly before
    // the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(DocumentEditorTest, AFailedSaveAtTheSessionsEndSaysSoAndAsksAgain)
{
    const boost::posix_time::ptime start = boost::posix_time::time_from_string("2026-03-01 10:00:00");
    common::FixedClock clock(start);
    zarv::data::Document document = Document(15301, OtherUserId, "Report", "<p>Report</p>");
    *document.mutable_document_security_descriptor() = Descriptor(0x3, 3600);
    auto* editor = new DocumentEditorView(document, nullptr);
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    QPointer<DocumentEditorView> window(editor);
    editor->show();
    CannedBus bus(*editor);
    // Every save is refused in this test, so only Discard can end the round of questions.
    bus.update = UpdateReply(0, common::PackSqlState("40001"));
    Type(*editor, QStringLiteral("!"));

    MessageBoxes boxes;
    // Save is refused, Ok closes the report, and the question returns and gets Discard. That makes
    // three boxes, of which the second is the report.
    boxes.answer({QMessageBox::Save, QMessageBox::Ok, QMessageBox::Discard});
    clock.set(start + boost::posix_time::seconds(3600 - 30));
    editor->receiveEvent(common::ClockTicked, common::Untagged, std::string());
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("The changes to Report were not saved."));
    EXPECT_EQ(boxes.shown()[1].informativeText, QStringLiteral("The server refused the request (code 40001)."));
    EXPECT_EQ(boxes.shown()[2].buttons, QMessageBox::Save | QMessageBox::Discard);
    // Only the Save answer sent something. Its minor opcode marks it as a save made on closing.
    ASSERT_EQ(bus.sent.size(), 1u);
    EXPECT_EQ(bus.sent[0].minor, common::CloseDocumentEditorView);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(DocumentEditorTest, TheSessionsEndWinsOverTheUsersOwnCloseQuestion)
{
    const boost::posix_time::ptime start = boost::posix_time::time_from_string("2026-03-01 10:00:00");
    common::FixedClock clock(start);
    zarv::data::Document document = Document(15301, OtherUserId, "Report", "<p>Report</p>");
    *document.mutable_document_security_descriptor() = Descriptor(0x3, 3600);
    auto* editor = new DocumentEditorView(document, nullptr);
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    QPointer<DocumentEditorView> window(editor);
    editor->show();
    CannedBus bus(*editor);
    Type(*editor, QStringLiteral("!"));

    MessageBoxes boxes;
    // The last minute passes while the user's question is open; the user
    // then answers Cancel.
    boxes.whileOpen = [&](const ShownBox&) {
        // The open box is already counted, so a size of 1 means the user's own question. The
        // second question must not tick the clock again.
        if (boxes.shown().size() == 1 && window) {
            clock.set(start + boost::posix_time::seconds(3600 - 30));
            window->receiveEvent(common::ClockTicked, common::Untagged, std::string());
        }
    };
    // Cancel answers the user's question, but by then the session is ending, so the window asks
    // again and Discard closes it.
    boxes.answer({QMessageBox::Cancel, QMessageBox::Discard});
    editor->close();
    ASSERT_EQ(boxes.shown().size(), 2u);
    // The first question, from the user's own close, offers Cancel; the second, from the session's
    // end, does not.
    EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    EXPECT_EQ(boxes.shown()[1].buttons, QMessageBox::Save | QMessageBox::Discard);
    EXPECT_TRUE(bus.sent.empty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// Each dialog that the window opens, with or without a parent, is closed
// unanswered when the key's session ends under it; what the user would have
// chosen in it afterwards sends nothing.
TEST_F(DocumentEditorTest, TheSessionsEndClosesTheDialogsOverTheWindowAndActsOnNoneOfThem)
{
    // Receives the file of the print preview case and is removed with its content when the test
    // ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const boost::posix_time::ptime start = boost::posix_time::time_from_string("2026-03-01 10:00:00");
    struct Case
    {
        // Each case tries to go on with its dialog when `end` says that it is still open. A dialog
        // that survives would thus leave a trace in the bus or on the disk.
        const char* name;
        // Opens the dialog; `end` runs once it shows and tells whether it
        // is still open.
        std::function<void(DocumentEditorView&, const std::function<bool(QDialog*)>& end)> open;
    };
    const QString file = folder.filePath(QStringLiteral("previewed.pdf"));
    const Case cases[] = {
        {"options",
         [](DocumentEditorView& editor, const std::function<bool(QDialog*)>& end) {
             // Armed first, as the action returns only after the dialog has closed.
             testsupport::WhenModal<DocumentEditorOptionsDialog>([end](DocumentEditorOptionsDialog* dialog) {
                 if (end(dialog)) {
                     dialog->accept();
                 }
             });
             WindowAction(editor, "Options")->trigger();
         }},
        {"new web page",
         [](DocumentEditorView& editor, const std::function<bool(QDialog*)>& end) {
             testsupport::WhenModal<AddUrlDialog>([end](AddUrlDialog* dialog) {
                 if (end(dialog)) {
                     // Filled in so that accepting the dialog would have something to add.
                     dialog->findChildren<QLineEdit*>().value(0)->setText(QStringLiteral("https://example.org/new"));
                     dialog->accept();
                 }
             });
             editor.urlDockWidget()->addUrl();
         }},
        {"removed web page",
         [](DocumentEditorView& editor, const std::function<bool(QDialog*)>& end) {
             // The list needs an entry, and that entry must be the current one, for there to be a
             // page to remove.
             editor.urlDockWidget()->addUrl(Url(QStringLiteral("https://example.org/plan")));
             editor.urlDockWidget()->urlListWidget()->setCurrentRow(0);
             // OK, unless the box is closed under it.
             MessageBoxes boxes;
             boxes.answer({QMessageBox::Ok});
             boxes.whileOpen = [&end](const ShownBox&) {
                 // The box is found as the active modal widget. The result of `end` is not needed,
                 // as the prepared Ok is what would act.
                 end(qobject_cast<QDialog*>(QApplication::activeModalWidget()));
             };
             editor.urlDockWidget()->removeUrl();
         }},
        {"print preview",
         [&file](DocumentEditorView& editor, const std::function<bool(QDialog*)>& end) {
             testsupport::WhenModal<QPrintPreviewDialog>([end, &file](QPrintPreviewDialog* preview) {
                 if (end(preview)) {
                     // Arranged before Print is triggered, as the print dialog blocks too.
                     // Printing would leave the file whose absence is checked below.
                     testsupport::WhenPrintDialogPrintsTo(file);
                     for (QAction* action : preview->findChildren<QAction*>()) {
                         if (action->text() == QStringLiteral("Print")) {
                             action->trigger();
                         }
                     }
                 }
             });
             editor.printPreviewDocument();
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // A new clock for each case starts again at `start`; the one before was moved to the end
        // of its session.
        common::FixedClock clock(start);
        zarv::data::Document document = Document(15300, UserId, "Plan", "<p>Plan</p>");
        *document.mutable_document_security_descriptor() = Descriptor(0xFFF, 3600);
        auto* editor = new DocumentEditorView(document, nullptr);
        ASSERT_TRUE(testsupport::PagesIn(*editor));
        QPointer<DocumentEditorView> window(editor);
        editor->show();
        CannedBus bus(*editor);
        MessageBoxes boxes;
        // Meant for the question after the options dialog: were that dialog accepted, Yes would
        // send the request that the check on the bus looks for.
        boxes.answer({QMessageBox::Yes});
        bool closed = false;
        // Ends the session under the open dialog and reports whether it still shows. `closed`
        // starts as false, so a dialog that never opened fails the check as well.
        each.open(*editor, [&](QDialog* dialog) {
            clock.set(start + boost::posix_time::seconds(3600 - 30));
            window->receiveEvent(common::ClockTicked, common::Untagged, std::string());
            closed = !dialog->isVisible();
            return !closed;
        });
        EXPECT_TRUE(closed);
        EXPECT_TRUE(bus.sent.empty()) << (bus.sent.empty() ? 0 : bus.sent[0].major);
        // The path is the same for all cases; only the print preview could create it.
        EXPECT_FALSE(QFileInfo::exists(file));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        // Does nothing when the window is gone, as expected. After a failed check it removes the
        // window, so that it does not disturb the next case.
        delete window.data();
    }
}

// Emits the text's signals directly with a made-up count, so no printer, file or clipboard is
// needed to see what the window reports.
TEST_F(DocumentEditorTest, EveryByteCountIsAuditedWithTheRecordAsOpenedWithoutItsBody)
{
    struct Case
    {
        const char* name;
        // Two pointers, because the signals belong to two classes; each row sets one of them and
        // leaves the other null.
        void (AbstractTextReader::*readerSignal)(unsigned int);
        void (AbstractTextEditor::*editorSignal)(unsigned int);
        common::Opcode major;
    };
    // Cutting is reported under the opcode of copying, so five opcodes serve six signals.
    const Case cases[] = {
        {"ExportText", &AbstractTextReader::exportBytesToTextFile, nullptr, common::LogEventExportDocumentToTextFile},
        {"ExportPdf", &AbstractTextReader::exportBytesToPdfFile, nullptr, common::LogEventExportDocumentToPdfFile},
        {"Print", &AbstractTextReader::printBytes, nullptr, common::LogEventPrintDocument},
        {"Copy", &AbstractTextReader::copyBytesToClipboard, nullptr, common::LogEventCopyDocumentToClipboard},
        {"CutIsACopy", nullptr, &AbstractTextEditor::cutBytesToClipboard, common::LogEventCopyDocumentToClipboard},
        {"Paste", nullptr, &AbstractTextEditor::pasteBytesFromClipboard, common::LogEventPasteDocumentFromClipboard},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        DocumentEditorView editor(Document(15300, UserId, "Plan", "<p>Plan</p>"), nullptr);
        ASSERT_TRUE(testsupport::PagesIn(editor));
        CannedBus bus(editor);
        // Edited and saved meanwhile: the audit tells the record as opened.
        Type(editor, QStringLiteral("!"));
        // The save is accepted at once and then cleared from the record, so what remains
        // afterwards is the audit request alone.
        WindowAction(editor, "Save")->trigger();
        bus.sent.clear();
        if (each.readerSignal) {
            emit(TextEditorOf(editor).*each.readerSignal)(42);
        } else {
            emit(TextEditorOf(editor).*each.editorSignal)(42);
        }
        ASSERT_EQ(bus.sent.size(), 1u);
        EXPECT_EQ(bus.sent[0].major, each.major);
        EXPECT_EQ(bus.sent[0].minor, common::Untagged);
        // The five audit requests share their fields.
        zarv::data::LogEventCopyDocumentToClipboardRequest request;
        ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
        EXPECT_EQ(request.document().document_id(), 15300);
        EXPECT_EQ(request.document().document_name(), "Plan");
        // Asks whether the field is present at all, as an empty body would still be one that was
        // sent.
        EXPECT_FALSE(request.document().has_document_body());
        EXPECT_EQ(request.size(), 42);
    }
}

// The manager on the client's bus, with canned replies handed to it.
class DocumentEditorManagerTest : public DocumentEditorTest
{
protected:
    void SetUp() override
    {
        // The base comes first: the manager is created in a client that is prepared and has its
        // user.
        DocumentEditorTest::SetUp();
        // A component tree with this one manager, so no other takes part in the replies.
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<DocumentEditorManager>});
        m_manager = m_tree->findChild<DocumentEditorManager*>();
        ASSERT_NE(m_manager, nullptr);
    }

    void TearDown() override
    {
        // The editors are top-level windows and are deleted one by one, before the tree with their
        // manager goes. The loop runs over a list taken beforehand, which the deletions do not
        // change.
        for (DocumentEditorView* editor : editors()) {
            delete editor;
        }
        m_tree.reset();
    }

    static std::vector<DocumentEditorView*> editors()
    {
        // Looks through the program's windows instead of asking the manager. Only visible ones
        // count, so a closed window that still waits for its deletion is already left out.
        std::vector<DocumentEditorView*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<DocumentEditorView*>(widget); editor && editor->isVisible()) {
                found.push_back(editor);
            }
        }
        return found;
    }

    // As the bus hands a reply: to every window, then to the managers.
    void reply(common::Opcode major, common::Opcode minor, const std::string& request, const std::string& payload)
    {
        // The list is taken before the manager gets the reply, so a window that this reply opens
        // does not receive it too.
        for (DocumentEditorView* editor : editors()) {
            editor->receiveReply(major, minor, request, common::NoEr, common::NoEr, payload);
        }
        m_manager->receiveReply(major, minor, request, common::NoEr, common::NoEr, payload);
    }

    static std::string KeyReply(int keys, int sqlc, int permissions)
    {
        // Each document has full rights in its own descriptor, and its key has `permissions` and
        // 1800 seconds; a test can so tell which of the two an editor went by. Ids count up from
        // 15301, so two keys give 15301 and 15302.
        zarv::data::SelectDocumentKeyReply reply;
        reply.mutable_sql_diag_rec()->set_sqlc(sqlc);
        for (int key = 0; key < keys; ++key) {
            zarv::data::DocumentKey& documentKey = *reply.add_document_key();
            *documentKey.mutable_document_key_document() =
                Document(15301 + key, OtherUserId, "Report", "<p>Report</p>", 0xFFF);
            *documentKey.mutable_document_key_security_descriptor() = Descriptor(permissions, 1800);
        }
        return reply.SerializeAsString();
    }

    // Owns the manager; `m_manager` points into this tree and is not to be used once TearDown has
    // reset it.
    std::unique_ptr<ApplicationComponent> m_tree;
    DocumentEditorManager* m_manager = nullptr;
};

TEST_F(DocumentEditorManagerTest, AKeyOpensTheDocumentUnderItsRightsAndASecondOpeningRaisesTheFirst)
{
    const std::string request = zarv::data::SelectDocumentKeyRequest().SerializeAsString();
    reply(common::SelectDocumentKey, common::OpenDocumentEditorView, request, KeyReply(1, 0, 0x101));
    ASSERT_EQ(editors().size(), 1u);
    DocumentEditorView* first = editors()[0];
    // The key's 0x101 applies and not the 0xFFF of the document in the same reply.
    EXPECT_EQ(first->getDocument().document_security_descriptor().permissions(), 0x101);
    EXPECT_EQ(first->getDocument().document_security_descriptor().session_duration(), 1800);

    // The same document again, once directly with full rights and once through a key with 0x3.
    // Both find the open window.
    zarv::data::SelectDocumentReply direct;
    *direct.add_document() = Document(15301, OtherUserId, "Report", "<p>Report</p>", 0xFFF);
    reply(common::SelectDocument, common::OpenDocumentEditorView,
          zarv::data::SelectDocumentRequest().SerializeAsString(), direct.SerializeAsString());
    reply(common::SelectDocumentKey, common::OpenDocumentEditorView, request, KeyReply(1, 0, 0x3));
    ASSERT_EQ(editors().size(), 1u);
    EXPECT_EQ(editors()[0], first);
    // A later reply does not widen the rights under which the window was opened.
    EXPECT_EQ(first->getDocument().document_security_descriptor().permissions(), 0x101);
}

TEST_F(DocumentEditorManagerTest, AKeyReplyWithTwoKeysOrAnSqlCodeOpensNothing)
{
    const std::string request = zarv::data::SelectDocumentKeyRequest().SerializeAsString();
    // Each of the four replies has one thing wrong: two keys, an SQL code, no key, and a minor
    // opcode that belongs to another view.
    reply(common::SelectDocumentKey, common::OpenDocumentEditorView, request, KeyReply(2, 0, 0x3));
    reply(common::SelectDocumentKey, common::OpenDocumentEditorView, request, KeyReply(1, 100, 0x3));
    reply(common::SelectDocumentKey, common::OpenDocumentEditorView, request, KeyReply(0, 0, 0x3));
    reply(common::SelectDocumentKey, common::OpenDocumentKeyringView, request, KeyReply(1, 0, 0x3));
    EXPECT_TRUE(editors().empty());

    zarv::data::SelectDocumentReply documents;
    // The reply carries a document as well, so the code alone must keep the editor from opening.
    documents.mutable_sql_diag_rec()->set_sqlc(100);
    *documents.add_document() = Document(15300, UserId, "Plan", "<p>Plan</p>");
    reply(common::SelectDocument, common::OpenDocumentEditorView,
          zarv::data::SelectDocumentRequest().SerializeAsString(), documents.SerializeAsString());
    EXPECT_TRUE(editors().empty());
}

TEST_F(DocumentEditorManagerTest, ADeletedDocumentsEditorsCloseThroughAQuestionThatCannotKeepThemOpen)
{
    zarv::data::SelectDocumentReply documents;
    *documents.add_document() = Document(15300, UserId, "Plan", "<p>Plan</p>");
    *documents.add_document() = Document(15302, UserId, "Notes", "<p>Notes</p>");
    reply(common::SelectDocument, common::OpenDocumentEditorView,
          zarv::data::SelectDocumentRequest().SerializeAsString(), documents.SerializeAsString());
    // Unlike a reply with keys, one with two documents opens both.
    ASSERT_EQ(editors().size(), 2u);
    for (DocumentEditorView* editor : editors()) {
        if (editor->getDocument().document_id() == 15300) {
            // Only the window of the document to be deleted is modified, so a question can come
            // from that one alone.
            Type(*editor, QStringLiteral("!"));
        }
    }

    MessageBoxes boxes;
    boxes.answer({QMessageBox::Discard});
    zarv::data::DeleteDocumentRequest deletion;
    deletion.set_document_id(15300);
    zarv::data::DeleteDocumentReply done;
    done.set_return_code(1);
    // A delete that did nothing closes no editor.
    reply(common::DeleteDocument, common::Untagged, deletion.SerializeAsString(),
          zarv::data::DeleteDocumentReply().SerializeAsString());
    // The empty reply has no return code of 1, so the document still exists and its editor is left
    // alone.
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(editors().size(), 2u);

    reply(common::DeleteDocument, common::Untagged, deletion.SerializeAsString(), done.SerializeAsString());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Do you want to save changes you made to Plan?"));
    // As at the end of a session, Cancel is missing, since there is no document left to keep open.
    EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Save | QMessageBox::Discard);
    ASSERT_EQ(editors().size(), 1u);
    // The deletion names one id; the editor of the other document stays.
    EXPECT_EQ(editors()[0]->getDocument().document_id(), 15302);
}

TEST_F(DocumentEditorManagerTest, ADeleteClosesTheDialogsOverItsEditorsAndActsOnNoneOfThem)
{
    zarv::data::SelectDocumentReply documents;
    *documents.add_document() = Document(15300, UserId, "Plan", "<p>Plan</p>");
    reply(common::SelectDocument, common::OpenDocumentEditorView,
          zarv::data::SelectDocumentRequest().SerializeAsString(), documents.SerializeAsString());
    ASSERT_EQ(editors().size(), 1u);
    QPointer<DocumentEditorView> editor = editors()[0];
    std::vector<common::Opcode> sent;
    // Records the major opcodes only, for it is enough to know that nothing was sent. There is no
    // answer to any request here.
    QObject::connect(editor.data(), &DocumentEditorView::deliverRequest,
                     [&sent](common::Opcode major, common::Opcode, const std::string&) { sent.push_back(major); });

    zarv::data::DeleteDocumentRequest deletion;
    deletion.set_document_id(15300);
    zarv::data::DeleteDocumentReply done;
    done.set_return_code(1);
    // OK, unless the box is closed under it.
    MessageBoxes boxes;
    // One answer is enough: the body is unmodified, so closing the editor asks nothing.
    boxes.answer({QMessageBox::Ok});
    bool closed = false;
    boxes.whileOpen = [&](const ShownBox&) {
        // A QPointer, since closing the box may also delete it; a null pointer then counts as
        // closed just like a hidden box.
        const QPointer<QWidget> box = QApplication::activeModalWidget();
        reply(common::DeleteDocument, common::Untagged, deletion.SerializeAsString(), done.SerializeAsString());
        closed = !box || !box->isVisible();
    };
    // An address is added and made current so that removeUrl has something to ask about. The
    // deletion arrives while its box is open.
    editor->urlDockWidget()->addUrl(Url(QStringLiteral("https://example.org/plan")));
    editor->urlDockWidget()->urlListWidget()->setCurrentRow(0);
    editor->urlDockWidget()->removeUrl();
    EXPECT_TRUE(closed);
    // The prepared Ok must not remove the address after the box was closed under it.
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(editors().empty());
}

TEST_F(DocumentEditorManagerTest, ApplyingTheOptionsIsAnsweredWithTheEventToEveryWindow)
{
    std::vector<std::pair<common::Evcode, common::Evcode>> events;
    QObject::connect(m_manager, &DocumentEditorManager::deliverEvent,
                     [&events](common::Evcode major, common::Evcode minor, const std::string& event) {
                         // Windows read the options from the settings, so the event needs no
                         // content.
                         EXPECT_TRUE(event.empty());
                         events.emplace_back(major, minor);
                     });
    // The minor opcode 7 is arbitrary. The event must carry Untagged, which shows that the
    // request's own opcode is not passed on.
    static_cast<Component*>(m_manager)->receiveRequest(common::ApplyDocumentEditorOptions, 7, std::string());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, common::DocumentEditorOptionsChanged);
    EXPECT_EQ(events[0].second, common::Untagged);
}

}  // namespace
