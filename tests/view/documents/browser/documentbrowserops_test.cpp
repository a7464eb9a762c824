// The document browser's operations on folders and documents, on a bus of
// its own that records every request and answers it with a canned reply
// handed to every browser: the prompts and their requests, the deletions,
// copy and paste, the context menus, dragging and the two panes' drops.

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/gui/dialogs/itemcreationdialogs.h"
#include "library/gui/framework/inputdialog.h"
#include "library/gui/keys/keyopeners.h"
#include "product/client/view/documents/browser/documentbrowserdrops.h"
#include "product/client/view/keys/documentkeyringview.h"
#include "tests/support/clientsession.h"
#include "tests/support/documentbrowsertestsupport.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"

#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "insertfolderrequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectfolderreply3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using browsertest::Dana;
using browsertest::Document;
using browsertest::DocumentKey;
using browsertest::FieldsPresent;
using browsertest::Folder;
using browsertest::FolderKey;
using browsertest::GroupKey;
using browsertest::HomeFolderId;
using browsertest::KeyRules;
using browsertest::MainPane;
using browsertest::SidePane;
using browsertest::Texts;
using browsertest::User;
using browsertest::UserId;
using testsupport::MessageBoxes;
using testsupport::ShownBox;
using testsupport::WhenModal;

// One request as a browser sent it. The payload is the serialized protobuf message, and a test
// parses it back with the request type that belongs to `major`, so both are kept together. Tests
// read these by index and therefore assert the size first.
struct Sent
{
    common::Opcode major;
    common::Opcode minor;
    std::string payload;
};

// Records the changes the browsers send and answers each with `answer`,
// handing the reply to every browser; listings get empty answers.
class RecordingBus
{
public:
    // Joins a browser to the bus for both directions: what it sends goes through the lambda below,
    // and it joins the receivers of every reply. The bus keeps a bare pointer and does not drop it
    // when the browser goes, so a hung browser must still be alive whenever a request is sent on
    // this bus.
    void hang(DocumentBrowserView& browser)
    {
        m_browsers.push_back(&browser);
        // The lambda runs inside the emission of the signal, so the reply has been delivered by
        // the time the operation that sent the request goes on. That is why a test can look at
        // `sent` and at the panes right after the call, with no event loop in between.
        QObject::connect(&browser, &DocumentBrowserView::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& request) {
                             std::string reply;
                             // Listings are kept out of `sent`. Opening a folder asks for its
                             // folders and documents, and those requests would otherwise upset the
                             // tests that expect exactly one request, or none. An unset `listing`
                             // is tested for first, because calling an empty std::function throws.
                             if (major == common::SelectFolder || major == common::SelectDocument) {
                                 reply = listing ? listing(major) : std::string();
                             } else {
                                 // The request is recorded before `answer` is called, and once for
                                 // each emission however many browsers are hung, so with two
                                 // windows a deletion still counts as one entry.
                                 sent.push_back({major, minor, request});
                                 reply = answer(major, request);
                             }
                             // The sender gets its reply in the same loop as the others, together
                             // with the request that caused it. The two error codes are fixed at
                             // NoEr; a refusal is expressed inside the reply, by its return code
                             // and sqlc.
                             for (DocumentBrowserView* each : m_browsers) {
                                 each->receiveReply(major, minor, request, common::NoEr, common::NoEr, reply);
                             }
                         });
    }

    std::function<std::string(common::Opcode major)> listing;
    // The default suits tests that look only at what goes out. A test that depends on the outcome
    // of a change puts its own function here, and that function must return the reply type that
    // fits the request.
    std::function<std::string(common::Opcode major, const std::string& request)> answer =
        [](common::Opcode, const std::string&) { return std::string(); };
    std::vector<Sent> sent;

private:
    std::vector<DocumentBrowserView*> m_browsers;
};

// Builds the serialized reply to a change, for any reply type with a return code and a diagnostic
// record. The tests use 1 with the default sqlc of 0 for a change that was made, and 0 with an
// sqlc for a refusal: Answered<UpdateFolderReply>(0, PackSqlState("23514")) is a refused move.
template <typename Reply>
std::string Answered(int returnCode, int sqlc = 0)
{
    Reply reply;
    reply.set_return_code(returnCode);
    reply.mutable_sql_diag_rec()->set_sqlc(sqlc);
    return reply.SerializeAsString();
}

// Gives the same record for the same arguments, so a test can build the expected document anew and
// compare serialized bytes instead of going through the fields. A field added here is thereby
// covered by each of those comparisons.
zarv::data::Document FullDocument(int id, const std::string& name)
{
    zarv::data::Document document = Document(id, HomeFolderId, name, "The body", "About it");
    document.set_document_user_id(UserId);
    document.set_document_properties(3);
    document.set_document_body_format(1);
    document.set_document_creation_date("2024-01-01 00:00:00");
    document.set_document_modification_date("2024-01-02 00:00:00");
    zarv::data::SecurityDescriptor& descriptor = *document.mutable_document_security_descriptor();
    // These values differ from the ones a new folder gets in the tests below: active is 1048575
    // and not 1, permissions are 2305 and not 0, and the expiration date is 2030 and not 9999. A
    // paste that filled in defaults in place of the source's descriptor would therefore be
    // noticed.
    descriptor.set_active(1048575);
    descriptor.set_active_region("Europe/London");
    descriptor.set_active_from("08:00:00");
    descriptor.set_active_to("18:00:00");
    descriptor.set_password("1234");
    descriptor.set_permissions(2305);
    descriptor.set_session_duration(60);
    descriptor.set_expiration_date("2030-01-01 00:00:00");
    descriptor.set_audits(0);
    descriptor.set_expiration_action(0);
    return document;
}

// The dialog's name (0) and description (1) fields.
QLineEdit* LineEdit(const QDialog& dialog, int index)
{
    // The index follows the order in which findChildren meets the line edits in the dialog's
    // object tree. A line edit put ahead of these two in the dialog shifts both numbers, and `at`
    // requires the index to exist.
    return dialog.findChildren<QLineEdit*>().at(index);
}

// Puts a document on the clipboard under the browser's own type, in the serialized form that
// copying a row produces, so paste can be tested without a copy before it. The clipboard takes
// ownership of the mime data, so it must not be deleted or kept here.
void PutOnClipboard(const zarv::data::Document& document)
{
    auto* data = new QMimeData;
    data->setData(browser::DocumentMimeType, QByteArray::fromStdString(document.SerializeAsString()));
    QApplication::clipboard()->setMimeData(data);
}

// Holds what the browser tests share: a session of the user Dana, the bus and a listing with one
// folder and one document. Browsers are locals of the tests, so they are destroyed before the
// fixture and never outlive the bus they are hung on.
class DocumentBrowserOpsTest : public ::testing::Test
{
protected:
    // A write reads its record as the server holds it just before it goes on
    // the bus: the test server over the browser's fixture answers that read,
    // which holds Projects (1110), Readme (1500) and Archive (1220).
    struct ServedRecords
    {
        // The member below is constructed from its fixture file before this body runs, so the
        // session is opened on a loaded server. Tests that rename, redescribe or move make this
        // their first local, which keeps it alive until the browser has been destroyed.
        ServedRecords() { session.openSession(7).setUser(Dana()); }
        testsupport::TestSession session{"docbrowser.textproto"};
    };

    void SetUp() override
    {
        testsupport::PrepareClient();
        m_session.setUser(Dana());
        // The clipboard belongs to the application and not to a test. A document left there by an
        // earlier test would enable Paste and add entries to the context menu over empty space.
        QApplication::clipboard()->clear();
        // Gives the main pane its two known rows, Projects (1110) at row 0 and Readme (1500) at
        // row 1, which the tests address by number. The answer depends on the kind of listing
        // alone, so it is the same whichever folder is asked for, and it does not change after a
        // rename or a deletion.
        bus.listing = [](common::Opcode major) {
            if (major == common::SelectFolder) {
                zarv::data::SelectFolderReply reply;
                *reply.add_folder() = Folder(1110, HomeFolderId, "Projects", "Plans");
                return reply.SerializeAsString();
            }
            // The bus calls this function for the two kinds of listing only, so what is not a
            // folder listing is a document listing.
            zarv::data::SelectDocumentReply reply;
            *reply.add_document() = FullDocument(1500, "Readme");
            return reply.SerializeAsString();
        };
    }

    // Makes a window hung on the fixture's bus. With `openHome` it also opens Home Folder, which
    // fills the main pane; without it the window has no open folder, as the tests of prompts and
    // of the empty menu want it.
    std::unique_ptr<DocumentBrowserView> makeBrowser(bool openHome = true)
    {
        auto browser = std::make_unique<DocumentBrowserView>(nullptr);
        // The unique_ptr owns the window. If closing it also deleted it, the pointer would delete
        // it a second time.
        browser->setAttribute(Qt::WA_DeleteOnClose, false);
        // The bus has to be joined before a folder is opened, since opening is what sends the
        // listing requests and the replies fill the main pane.
        bus.hang(*browser);
        if (openHome) {
            SidePaneListWidget& side = SidePane(*browser);
            // Row 0 of the side pane is Home Folder. It is made the current row as well as opened,
            // because the side pane's current item matters to the creation of folders and
            // documents: with a key shortcut current, nothing is created.
            side.setCurrentRow(0);
            side.open(side.item(0));
        }
        return browser;
    }

    testsupport::TestSession m_session;
    // Being a member, it outlives the browsers that the test bodies create and that send through
    // it.
    RecordingBus bus;
};

// One procedure for the four prompts: what the user types, and what goes out.
TEST_F(DocumentBrowserOpsTest, RenameAndRedescribeTrimTheTextAndSendTheFieldsOfTheirTable)
{
    const ServedRecords served;
    const zarv::data::Folder folder = Folder(1110, HomeFolderId, "Projects", "Plans");
    const zarv::data::Document document = FullDocument(1500, "Readme");
    // One prompt: `run` opens it, `title` and `initial` are what it must show on opening, the
    // warning pair is what blank input must produce, and the two opcodes are those of the request
    // that valid input must send.
    struct Case
    {
        const char* name;
        std::function<void(DocumentBrowserView&)> run;
        QString title;
        QString initial;
        QString warningTitle;
        QString warningText;
        common::Opcode major;
        common::Opcode minor;
    };
    // The two records carry the ids 1110 and 1500, which the server behind `served` holds too,
    // since a write reads its record there before it goes out. The warnings differ by case: a name
    // is asked for, while an empty description is merely reported.
    const std::vector<Case> cases = {
        {"rename a folder", [&](DocumentBrowserView& b) { b.renameFolder(folder); }, "Rename Folder", "Projects",
         "Rename Folder", "Please enter a folder name.", common::UpdateFolder, common::RenameFolder},
        {"redescribe a folder", [&](DocumentBrowserView& b) { b.redescribeFolder(folder); }, "Redescribe Folder",
         "Plans", "Redescribe Folder", "Folder description is empty!", common::UpdateFolder, common::RedescribeFolder},
        {"rename a document", [&](DocumentBrowserView& b) { b.renameDocument(document); }, "Rename Document", "Readme",
         "Rename Document", "Please enter a document name.", common::UpdateDocument, common::RenameDocument},
        {"redescribe a document", [&](DocumentBrowserView& b) { b.redescribeDocument(document); },
         "Redescribe Document", "About it", "Redescribe Document", "Document description is empty!",
         common::UpdateDocument, common::RedescribeDocument},
    };
    // No folder is opened: each operation is handed its record, so the prompts do not depend on
    // what the panes show.
    const auto browser = makeBrowser(false);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Both the valid and the blank run look at the whole list, so it is emptied before each of
        // them; the bus itself never clears it.
        bus.sent.clear();
        QString shownTitle;
        QString shownInitial;
        // The handler is set up before the operation runs, because the operation does not return
        // until its dialog has been closed. Title and initial text are copied out here, since the
        // dialog can no longer be asked once `run` is back.
        WhenModal<InputDialog>([&](InputDialog* dialog) {
            shownTitle = dialog->windowTitle();
            shownInitial = dialog->textValue();
            // Blanks in front and a blank and a tab behind are to be cut off, while the blank
            // between the words stays: the request must hold "New text".
            dialog->setTextValue(QStringLiteral("  New text \t"));
            dialog->accept();
        });
        each.run(*browser);
        EXPECT_EQ(shownTitle, each.title);
        EXPECT_EQ(shownInitial, each.initial);
        // Stops the test when nothing was sent, because the lines below index the first entry.
        ASSERT_EQ(bus.sent.size(), 1U);
        EXPECT_EQ(bus.sent[0].major, each.major);
        EXPECT_EQ(bus.sent[0].minor, each.minor);
        if (each.major == common::UpdateFolder) {
            zarv::data::UpdateFolderRequest request;
            ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
            // Exactly two fields may be present, the id and the one that was edited. A rename that
            // also carried the description could overwrite a change somebody else made to it in
            // the meantime, so an extra field fails as surely as a missing one.
            const std::string field = each.minor == common::RenameFolder ? "folder_name" : "folder_description";
            EXPECT_EQ(FieldsPresent(request.folder()), (std::vector<std::string>{"folder_id", field}));
            EXPECT_EQ(request.folder().folder_id(), 1110);
            EXPECT_EQ(each.minor == common::RenameFolder ? request.folder().folder_name()
                                                         : request.folder().folder_description(),
                      "New text");
        } else {
            zarv::data::UpdateDocumentRequest request;
            ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
            const std::string field = each.minor == common::RenameDocument ? "document_name" : "document_description";
            EXPECT_EQ(FieldsPresent(request.document()), (std::vector<std::string>{"document_id", field}));
            EXPECT_EQ(request.document().document_id(), 1500);
            EXPECT_EQ(each.minor == common::RenameDocument ? request.document().document_name()
                                                           : request.document().document_description(),
                      "New text");
        }

        // Blanks only: the table's warning, and nothing sent.
        bus.sent.clear();
        // Created after the valid run and kept to the end of the iteration, so it counts the boxes
        // of the blank and the cancelled run together.
        MessageBoxes recorder;
        WhenModal<InputDialog>([](InputDialog* dialog) {
            dialog->setTextValue(QStringLiteral("   "));
            dialog->accept();
        });
        each.run(*browser);
        EXPECT_TRUE(bus.sent.empty());
        ASSERT_EQ(recorder.shown().size(), 1U);
        EXPECT_EQ(recorder.shown()[0].title, each.warningTitle);
        EXPECT_EQ(recorder.shown()[0].text, each.warningText);

        // Cancelled: nothing at all.
        WhenModal<InputDialog>([](InputDialog* dialog) { dialog->reject(); });
        each.run(*browser);
        EXPECT_TRUE(bus.sent.empty());
        // The one box is still the warning from the blank run. Cancelling adds none, which sets it
        // apart from confirming an empty text.
        EXPECT_EQ(recorder.shown().size(), 1U);
    }
}

TEST_F(DocumentBrowserOpsTest, NewFolderAndNewDocumentNeedAnOpenFolder)
{
    const auto browser = makeBrowser();
    // The new shortcut becomes the side pane's current item, which the assertion below makes
    // certain of. The current item is then a key to a folder and not a folder, so there is no
    // parent to create anything in, although Home Folder was opened before.
    SidePane(*browser).addFolderKeyShortcutItem(FolderKey(1210, "Shared"));
    ASSERT_EQ(SidePane(*browser).currentItem()->type(), recorditems::FolderKeyItem);
    testsupport::DialogGuard guard;
    // Both calls must end without a request. No handler is set up for a creation dialog, because
    // the operations have to stop before they would ask for a name.
    bus.sent.clear();
    browser->newFolder();
    browser->newDocument();
    EXPECT_TRUE(bus.sent.empty());
}

TEST_F(DocumentBrowserOpsTest, NewFolderSendsAnActiveFolderOfTheUserInTheOpenFolder)
{
    const auto browser = makeBrowser();
    bus.sent.clear();
    WhenModal<CreateFolderDialog>([](CreateFolderDialog* dialog) {
        // The surrounding blanks test the trimming: the request must carry "Archive". The
        // description is typed without any, so this test says nothing about how that field is
        // trimmed.
        LineEdit(*dialog, 0)->setText(QStringLiteral("  Archive "));
        LineEdit(*dialog, 1)->setText(QStringLiteral("Old things"));
        dialog->accept();
    });
    browser->newFolder();
    ASSERT_EQ(bus.sent.size(), 1U);
    EXPECT_EQ(bus.sent[0].major, common::InsertFolder);
    EXPECT_EQ(bus.sent[0].minor, common::Untagged);
    zarv::data::InsertFolderRequest request;
    ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
    const zarv::data::Folder& folder = request.folder();
    // The id must be absent, not zero. Owner and parent, by contrast, are filled in by the
    // browser, from the session's user and the open folder.
    EXPECT_FALSE(folder.has_folder_id());
    EXPECT_EQ(folder.folder_user_id(), UserId);
    EXPECT_EQ(folder.folder_parent_id(), HomeFolderId);
    EXPECT_EQ(folder.folder_name(), "Archive");
    EXPECT_EQ(folder.folder_description(), "Old things");
    EXPECT_EQ(folder.folder_properties(), 0);
    // No fixed clock is set in this test, so the date can only be checked for being there. The
    // paste test below pins the exact form of a date.
    EXPECT_FALSE(folder.folder_creation_date().empty());
    const zarv::data::SecurityDescriptor& descriptor = folder.folder_security_descriptor();
    // The descriptor of a new folder comes from defaults, as the dialog is given nothing but a
    // name and a description here.
    EXPECT_EQ(descriptor.active(), 1);
    EXPECT_EQ(descriptor.active_from(), "00:00:00");
    EXPECT_EQ(descriptor.active_to(), "00:00:00");
    EXPECT_EQ(descriptor.permissions(), 0);
    EXPECT_EQ(descriptor.expiration_date(), "9999-12-31 00:00:00");

    // An empty name is warned about and sends nothing.
    bus.sent.clear();
    MessageBoxes recorder;
    // The dialog is accepted untouched, so the name is empty. The warning appears after the dialog
    // has been confirmed, and the request is dropped instead of being sent for the server to
    // refuse.
    WhenModal<CreateFolderDialog>([](CreateFolderDialog* dialog) { dialog->accept(); });
    browser->newFolder();
    EXPECT_TRUE(bus.sent.empty());
    ASSERT_EQ(recorder.shown().size(), 1U);
    EXPECT_EQ(recorder.shown()[0].title, QStringLiteral("Folder..."));
    EXPECT_EQ(recorder.shown()[0].text, QStringLiteral("Please enter a folder name."));
}

TEST_F(DocumentBrowserOpsTest, NewDocumentSendsTheDefaultsOfANewDocumentOfTheUser)
{
    const auto browser = makeBrowser();
    bus.sent.clear();
    WhenModal<CreateDocumentDialog>([](CreateDocumentDialog* dialog) {
        // Only the name is typed. Owner, folder, creation date and descriptor must be supplied by
        // the browser, and the body starts empty.
        LineEdit(*dialog, 0)->setText(QStringLiteral("Minutes"));
        dialog->accept();
    });
    browser->newDocument();
    ASSERT_EQ(bus.sent.size(), 1U);
    EXPECT_EQ(bus.sent[0].major, common::InsertDocument);
    zarv::data::InsertDocumentRequest request;
    ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
    const zarv::data::Document& document = request.document();
    EXPECT_EQ(document.document_user_id(), UserId);
    EXPECT_EQ(document.document_folder_id(), HomeFolderId);
    EXPECT_EQ(document.document_name(), "Minutes");
    EXPECT_EQ(document.document_body(), "");
    EXPECT_FALSE(document.document_creation_date().empty());
    EXPECT_TRUE(document.has_document_security_descriptor());

    bus.sent.clear();
    MessageBoxes recorder;
    WhenModal<CreateDocumentDialog>([](CreateDocumentDialog* dialog) { dialog->accept(); });
    browser->newDocument();
    EXPECT_TRUE(bus.sent.empty());
    ASSERT_EQ(recorder.shown().size(), 1U);
    EXPECT_EQ(recorder.shown()[0].text, QStringLiteral("Please enter a document name."));
}

TEST_F(DocumentBrowserOpsTest, EnterCancelsADeletionAndOkDeletesInEveryBrowser)
{
    // The reply type has to match the request, so the function chooses by opcode. Both replies
    // report 1, and in this test only the document deletion gets far enough to need one.
    bus.answer = [](common::Opcode major, const std::string&) {
        return major == common::DeleteFolder ? Answered<zarv::data::DeleteFolderReply>(1)
                                             : Answered<zarv::data::DeleteDocumentReply>(1);
    };
    const auto first = makeBrowser();
    const auto second = makeBrowser();
    bus.sent.clear();
    MessageBoxes boxes;
    // Unanswered, a box takes its default button, as Return does.
    MainPane(*first).setCurrentRow(0);
    // The test sets no answer yet, so this deletion ends in Cancel and must leave the bus
    // untouched. The box names the folder in its informative text.
    MainPane(*first).deleteItem();
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.shown()[0].shownInformativeText, QStringLiteral("Projects"));
    EXPECT_EQ(boxes.shown()[0].defaultButton, QMessageBox::Cancel);
    EXPECT_TRUE(bus.sent.empty());

    // From here the box is answered with OK, on row 1, the document. The contrast with the run
    // before shows that the button decides whether a request goes out.
    boxes.answer({QMessageBox::Ok});
    MainPane(*first).setCurrentRow(1);
    MainPane(*first).deleteItem();
    ASSERT_EQ(bus.sent.size(), 1U);
    EXPECT_EQ(bus.sent[0].major, common::DeleteDocument);
    zarv::data::DeleteDocumentRequest request;
    ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
    // A deletion names the document by id and name and carries neither its body nor its
    // descriptor.
    EXPECT_EQ(FieldsPresent(request), (std::vector<std::string>{"document_id", "document_name"}));
    // The canned listing still contains Readme, so a browser that listed the folder again would
    // show it again. The row is gone in both windows because each of them acted on the reply that
    // the bus handed to it.
    EXPECT_EQ(Texts(MainPane(*first)), QStringList{"Projects"});
    EXPECT_EQ(Texts(MainPane(*second)), QStringList{"Projects"});
}

TEST_F(DocumentBrowserOpsTest, CopyPutsOneFormatOnTheClipboardAndEnablesPasteEverywhere)
{
    const auto first = makeBrowser();
    const auto second = makeBrowser();
    MainPane(*first).setCurrentRow(1);
    MainPane(*first).copyItem();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // An exact match of the list: a second format, such as plain text, would make the document
    // available to pastes outside the browser and fails here.
    EXPECT_EQ(data->formats(), QStringList{browser::DocumentMimeType});
    zarv::data::Document copied;
    ASSERT_TRUE(copied.ParseFromString(data->data(browser::DocumentMimeType).toStdString()));
    // Comparing the serialized bytes covers the whole record, with id, body and security
    // descriptor, and not just the name visible in the row.
    EXPECT_EQ(copied.SerializeAsString(), FullDocument(1500, "Readme").SerializeAsString());
    // The second window took no part in the copy, so its Paste action can have been enabled only
    // through the shared clipboard. In each window the selection is cleared first, so Paste is
    // checked with no row selected.
    MainPane(*second).clearSelection();
    EXPECT_TRUE(second->action(browser::Paste)->isEnabled());
    MainPane(*first).clearSelection();
    EXPECT_TRUE(first->action(browser::Paste)->isEnabled());
}

TEST_F(DocumentBrowserOpsTest, APastedCopyIsNamedAtTheTimeAndKeepsTheDescriptorWithNewDates)
{
    // Stops the time, on which both the name of the copy and its dates depend. Two pastes in this
    // test therefore produce the same name, which real time would hardly allow.
    const common::FixedClock clock(boost::posix_time::time_from_string("2026-03-04 05:06:07.089"));
    const auto browser = makeBrowser();
    std::set<std::string> names;
    // Plays the server's rule that names are unique. The set's insert reports whether the name was
    // new: the first paste gets return code 1, and a second one with the same name gets 0 and
    // UniqueViolation.
    bus.answer = [&names](common::Opcode, const std::string& payload) {
        zarv::data::InsertDocumentRequest request;
        request.ParseFromString(payload);
        const bool clash = !names.insert(request.document().document_name()).second;
        return Answered<zarv::data::InsertDocumentReply>(clash ? 0 : 1, clash ? common::UniqueViolation : 0);
    };
    // The length is chosen to reach the limit exactly: 41 characters, 9 for " - Copy (", 12 for a
    // time such as 05:06:07.089 and 1 for the closing bracket make 63.
    zarv::data::Document source = FullDocument(1500, std::string(41, 'a'));
    // The source gets another owner, so that the check on the copy's user shows that a copy
    // belongs to whoever pastes it and not to the owner of the source.
    source.set_document_user_id(555);
    PutOnClipboard(source);
    bus.sent.clear();
    browser->pasteItem();
    ASSERT_EQ(bus.sent.size(), 1U);
    zarv::data::InsertDocumentRequest request;
    ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
    const zarv::data::Document& copy = request.document();
    const QString name = QString::fromStdString(copy.document_name());
    EXPECT_EQ(name.size(), 63);
    EXPECT_TRUE(name.startsWith(QString(41, 'a') + QStringLiteral(" - Copy (")));
    // The name ends in the milliseconds of the fixed clock. Hours and minutes are left unchecked,
    // though their length is covered by the size of 63.
    EXPECT_TRUE(name.endsWith(QStringLiteral(":07.089)")));
    // The copy must go out without the source's id, because it is inserted as a document of its
    // own.
    EXPECT_FALSE(copy.has_document_id());
    EXPECT_EQ(copy.document_user_id(), UserId);
    EXPECT_EQ(copy.document_folder_id(), HomeFolderId);
    EXPECT_EQ(copy.document_body(), "The body");
    EXPECT_EQ(copy.document_description(), "About it");
    EXPECT_EQ(copy.document_security_descriptor().SerializeAsString(),
              source.document_security_descriptor().SerializeAsString());
    // A date is written with six digits of fraction, so 07.089 becomes 07.089000. Both dates are
    // the time of the paste, while the descriptor is taken over byte for byte.
    EXPECT_EQ(copy.document_creation_date(), "2026-03-04 05:06:07.089000");
    EXPECT_EQ(copy.document_modification_date(), copy.document_creation_date());

    // The same instant again: the server's clash is told by name.
    MessageBoxes recorder;
    browser->pasteItem();
    ASSERT_EQ(recorder.shown().size(), 1U);
    EXPECT_EQ(recorder.shown()[0].text, QStringLiteral("A document named '%1' already exists.").arg(name));

    // One character more would pass 63: nothing is sent, and the status bar says why.
    bus.sent.clear();
    // 42 characters and the 22 that are added make 64, one over the limit. The name is refused and
    // not shortened, so a copy never gets a name that hides what it was made from.
    PutOnClipboard(FullDocument(1500, std::string(42, 'a')));
    browser->pasteItem();
    EXPECT_TRUE(bus.sent.empty());
    EXPECT_EQ(browser->statusBar()->currentMessage(),
              QStringLiteral("The copy's name would be longer than 63 characters."));
}

TEST_F(DocumentBrowserOpsTest, AnOversizeOrUnreadableClipboardIsNotPasted)
{
    const auto browser = makeBrowser();
    bus.sent.clear();
    zarv::data::Document big = FullDocument(1500, "Big");
    // One byte over the limit of 1048576. The second half of the test takes off that one byte and
    // expects the paste to go through, which pins the boundary from both sides.
    big.set_document_body(std::string(1048577, 'x'));
    PutOnClipboard(big);
    browser->pasteItem();
    EXPECT_TRUE(bus.sent.empty());
    EXPECT_EQ(browser->statusBar()->currentMessage(),
              QStringLiteral("The document on the clipboard is too large to paste."));

    // The serialized record is larger than its body, by the name, the descriptor and the other
    // fields, and it is still accepted. The limit therefore cannot be 1048576 bytes for the record
    // as a whole.
    big.set_document_body(std::string(1048576, 'x'));
    PutOnClipboard(big);
    browser->pasteItem();
    EXPECT_EQ(bus.sent.size(), 1U);

    bus.sent.clear();
    auto* garbage = new QMimeData;
    // The right type with contents that do not parse: each of these bytes announces another one to
    // follow, so the first number of the message never ends. The length is passed along so that
    // the array is taken as bytes.
    garbage->setData(browser::DocumentMimeType, QByteArray("\xff\xff\xff", 3));
    QApplication::clipboard()->setMimeData(garbage);
    browser->pasteItem();
    EXPECT_TRUE(bus.sent.empty());
    EXPECT_EQ(browser->statusBar()->currentMessage(),
              QStringLiteral("The clipboard holds no document that can be read."));
}

// A renamed row keeps its whole record for a copy; a move of it names the
// document and its new folder only.
TEST_F(DocumentBrowserOpsTest, ARenamedRowKeepsItsWholeRecordForCopyAndAMoveSendsItsPlaceOnly)
{
    const ServedRecords served;
    // The reply reports success but carries no document, so the new name in the row cannot have
    // been read from it.
    bus.answer = [](common::Opcode, const std::string&) { return Answered<zarv::data::UpdateDocumentReply>(1); };
    const auto browser = makeBrowser();
    WhenModal<InputDialog>([](InputDialog* dialog) {
        dialog->setTextValue(QStringLiteral("Readme first"));
        dialog->accept();
    });
    MainPane(*browser).setCurrentRow(1);
    MainPane(*browser).renameItem();
    ASSERT_EQ(Texts(MainPane(*browser)), (QStringList{"Projects", "Readme first"}));

    MainPane(*browser).setCurrentRow(1);
    MainPane(*browser).copyItem();
    zarv::data::Document copied;
    ASSERT_TRUE(
        copied.ParseFromString(QApplication::clipboard()->mimeData()->data(browser::DocumentMimeType).toStdString()));
    // A rename request holds nothing but id and name. If the row were replaced by what was sent,
    // the copy would lose its body and descriptor, and this comparison of the full record would
    // fail.
    zarv::data::Document expected = FullDocument(1500, "Readme first");
    EXPECT_EQ(copied.SerializeAsString(), expected.SerializeAsString());

    bus.sent.clear();
    const std::unique_ptr<QMimeData> drag = browser::ItemMimeData(MainPane(*browser).item(1));
    // The drop is worked out without a mouse: Readme, at row 1, is dropped on Projects, at row 0,
    // with the same pane as source and target. The decision is then handed to the browser by hand,
    // as the pane's signal would do it.
    const browser::DropDecision drop = browser::DecideMainPaneDrop(
        Qt::MoveAction, &MainPane(*browser), &MainPane(*browser), *drag, MainPane(*browser).item(0));
    ASSERT_EQ(drop.signal, browser::DropSignal::MoveDocument);
    browser->moveDocument(drop.document, drop.folderId);
    ASSERT_EQ(bus.sent.size(), 1U);
    EXPECT_EQ(bus.sent[0].minor, common::MoveDocument);
    zarv::data::UpdateDocumentRequest request;
    ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
    // The dropped data holds the full document, but the request is reduced to the id and the new
    // folder, so a move cannot write back an old name or body.
    EXPECT_EQ(FieldsPresent(request.document()), (std::vector<std::string>{"document_id", "document_folder_id"}));
    EXPECT_EQ(request.document().document_id(), 1500);
    EXPECT_EQ(request.document().document_folder_id(), 1110);
}

TEST(DocumentBrowserMenus, EachItemKindHasItsEntriesAndTags)
{
    using namespace browser;
    // The permission makes a difference for the key kinds: a folder key or a document key without
    // it has no entries at all. Home Folder has none either, even with the permission given.
    // Separators are part of the expected order.
    struct Case
    {
        int type;
        bool viewPermitted;
        std::vector<MenuTag> tags;
    };
    const std::vector<Case> cases = {
        {FolderItem,
         true,
         {OpenFolderTag, Separator, DeleteFolderTag, Separator, RenameFolderTag, RedescribeFolderTag, Separator,
          FolderKeyringTag}},
        {DocumentItem,
         true,
         {OpenDocumentTag, Separator, CopyDocumentTag, Separator, DeleteDocumentTag, Separator, RenameDocumentTag,
          RedescribeDocumentTag, Separator, DocumentKeyringTag}},
        {FolderKeyItem, true, {OpenFolderKeyTag}},
        {FolderKeyItem, false, {}},
        {DocumentKeyItem, true, {OpenDocumentKeyTag}},
        {DocumentKeyItem, false, {}},
        {GroupKeyItem, true, {OpenGroupKeyTag}},
        {UserItem, true, {OpenUserTag}},
        {HomeFolderItem, true, {}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(ContextMenuTags(each.type, each.viewPermitted), each.tags) << each.type << " " << each.viewPermitted;
    }
    // The tags travel as plain integers in the data of the menu's actions, so their values are
    // pinned here at three places. Inserting or reordering an entry of the enumeration in front of
    // one of them shows up as a failure.
    EXPECT_EQ(static_cast<int>(OpenFolderTag), -38);
    EXPECT_EQ(static_cast<int>(CopyDocumentTag), -3);
    EXPECT_EQ(static_cast<int>(DocumentKeyringTag), 36);
}

TEST_F(DocumentBrowserOpsTest, AMenuEntryIsDispatchedByItsTag)
{
    const auto browser = makeBrowser();
    MainPaneListWidget& pane = MainPane(*browser);
    QListWidgetItem* folder = pane.item(0);
    QListWidgetItem* document = pane.item(1);
    // The signals are held as SIGNAL strings because they carry two different argument types,
    // folder and document, and so do not share one pointer type. A misspelt signature is not
    // noticed by the compiler, but the spy then counts nothing and the case fails.
    struct Case
    {
        browser::MenuTag tag;
        QListWidgetItem* item;
        const char* signal;
    };
    const std::vector<Case> cases = {
        {browser::OpenFolderTag, folder, SIGNAL(openFolder(zarv::data::Folder))},
        {browser::DeleteFolderTag, folder, SIGNAL(deleteFolder(zarv::data::Folder))},
        {browser::RenameFolderTag, folder, SIGNAL(renameFolder(zarv::data::Folder))},
        {browser::RedescribeFolderTag, folder, SIGNAL(redescribeFolder(zarv::data::Folder))},
        {browser::FolderKeyringTag, folder, SIGNAL(openFolderKeyring(zarv::data::Folder))},
        {browser::OpenDocumentTag, document, SIGNAL(openDocument(zarv::data::Document))},
        {browser::CopyDocumentTag, document, SIGNAL(copyDocument(zarv::data::Document))},
        {browser::DeleteDocumentTag, document, SIGNAL(deleteDocument(zarv::data::Document))},
        {browser::RenameDocumentTag, document, SIGNAL(renameDocument(zarv::data::Document))},
        {browser::RedescribeDocumentTag, document, SIGNAL(redescribeDocument(zarv::data::Document))},
        {browser::DocumentKeyringTag, document, SIGNAL(openDocumentKeyring(zarv::data::Document))},
    };
    for (const Case& each : cases) {
        // The window would answer the signals with dialogs and requests.
        QObject::disconnect(&pane, nullptr, browser.get(), nullptr);
        // The disconnection above names the window as receiver, so it leaves the spy alone. The
        // tag is dispatched directly, without opening a menu, and must raise its signal exactly
        // once.
        QSignalSpy spy(&pane, each.signal);
        pane.dispatchMenuTag(each.tag, each.item);
        EXPECT_EQ(spy.count(), 1) << each.signal;
    }
}

TEST_F(DocumentBrowserOpsTest, TheMenuOverEmptySpaceOffersTheWindowsEnabledActions)
{
    const auto browser = makeBrowser(false);
    MainPaneListWidget& pane = MainPane(*browser);
    // With no open folder and an empty clipboard there is no enabled action to offer, and the
    // result is no menu instead of an empty one.
    EXPECT_EQ(pane.contextMenu(), nullptr);

    // A document on the clipboard is enough to enable Paste, even though no folder has been opened
    // yet. The menu then holds two actions, Paste and the separator after it.
    PutOnClipboard(FullDocument(1500, "Readme"));
    auto menu = pane.contextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    // The menu contains the window's own action object and not a copy, so its state and what it
    // triggers are the same as in the window.
    EXPECT_EQ(menu->actions()[0], browser->action(browser::Paste));
    EXPECT_TRUE(menu->actions()[1]->isSeparator());

    SidePane(*browser).setCurrentRow(0);
    SidePane(*browser).open(SidePane(*browser).item(0));
    // Without a selected row the menu is the one for empty space. Now that Home Folder is open,
    // the two creation actions follow Paste and its separator, which makes four.
    pane.clearSelection();
    menu = pane.contextMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions()[2], browser->action(browser::NewFolder));
    EXPECT_EQ(menu->actions()[3], browser->action(browser::NewDocument));

    // A key without the view permission has no menu.
    KeyRules rules;
    rules.permissions = 0;
    pane.addFolderKeyItem(FolderKey(1210, "Shared", rules));
    pane.addDocumentKeyItem(DocumentKey(1600, "Hidden", rules));
    for (int row = pane.count() - 2; row < pane.count(); ++row) {
        // The flags are set by hand so that the row can become current whatever state the pane
        // gave to a key without permissions. A missing menu is then due to the permission and not
        // to a row that could not be chosen.
        pane.item(row)->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        pane.setCurrentRow(row);
        EXPECT_EQ(pane.contextMenu(), nullptr) << row;
    }
    pane.setCurrentRow(0);
    menu = pane.contextMenu();
    ASSERT_NE(menu, nullptr);
    // A folder row has a menu of its own, whose actions carry their tags as data. This is the link
    // between the list of tags and the dispatch by tag, both tested above.
    EXPECT_EQ(menu->actions()[0]->data().toInt(), browser::OpenFolderTag);
}

TEST(DocumentBrowserDrags, StartOnePixelBeyondTheStartDistance)
{
    // The distance is the sum of both axes. With a limit of 4, (14, 10) is 4 away and (12, 8) is 2
    // + 2 = 4, and neither starts a drag; (15, 10) is 5 and (12, 7) is 2 + 3 = 5, and both do.
    const QPoint start(10, 10);
    EXPECT_FALSE(browser::StartsDrag(start, QPoint(14, 10), 4));
    EXPECT_FALSE(browser::StartsDrag(start, QPoint(12, 8), 4));
    EXPECT_TRUE(browser::StartsDrag(start, QPoint(15, 10), 4));
    EXPECT_TRUE(browser::StartsDrag(start, QPoint(12, 7), 4));
}

// The pane's own press and move handling: a move with the left button held
// starts a drag of the pressed item only once it has gone one pixel further
// than the start distance, and only for a folder or a document.
TEST_F(DocumentBrowserOpsTest, ThePaneDragsThePressedItemOnePixelBeyondTheStartDistance)
{
    const auto browser = makeBrowser();
    MainPaneListWidget& pane = MainPane(*browser);
    // These become rows 2 and 3, behind Projects and Readme, and the table below relies on those
    // numbers.
    pane.addGroupKeyItem(GroupKey(300, "Team"));
    pane.addUserItem(User(102, "Eli", "Ed"));
    // The window is shown so that the rows are laid out, since the press is aimed at the centre of
    // a row's rectangle.
    browser->show();
    QWidget* viewport = pane.viewport();
    // The start distance is a setting of the application, so the cases are expressed relative to
    // it and not in fixed pixels.
    const int distance = QApplication::startDragDistance();
    // What a press on the row and a move by `dx` and `dy` with the left
    // button held start: the formats of the drag, or nothing.
    const auto dragged = [&](int row, int dx, int dy, Qt::MouseButtons held) -> std::optional<QStringList> {
        const QPoint start = pane.visualItemRect(pane.item(row)).center();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
        const QPoint to = start + QPoint(dx, dy);
        // The move is built by hand so that the buttons it reports can be chosen freely. The press
        // is made with the left button in every case, yet one case lets the move report the right
        // one.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(viewport->mapToGlobal(to)), Qt::NoButton, held,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
        std::optional<QStringList> formats;
        // A drag that was started is found as a child of the pane. It is deleted after its formats
        // have been read, or the next case would find it again; findChildren returns a list of its
        // own, so deleting does not disturb the loop.
        for (QDrag* drag : pane.findChildren<QDrag*>()) {
            formats = drag->mimeData()->formats();
            delete drag;
        }
        return formats;
    };
    struct Case
    {
        const char* name;
        int row;
        int dx;
        int dy;
        Qt::MouseButtons held;
        std::optional<QStringList> formats;
    };
    // The case across both axes moves by 1 and by the distance, which adds up to one more than the
    // distance although neither axis passes it alone. It fails if the axes are compared
    // separately. The keys and users go the same length as the folder that is dragged, so their
    // kind is what holds them back.
    const std::vector<Case> cases = {
        {"a folder, exactly the distance", 0, distance, 0, Qt::LeftButton, std::nullopt},
        {"a folder, one pixel more", 0, distance + 1, 0, Qt::LeftButton, QStringList{browser::FolderMimeType}},
        {"a document, one pixel more across both axes", 1, -1, -distance, Qt::LeftButton,
         QStringList{browser::DocumentMimeType}},
        {"a document, the right button held", 1, distance + 1, 0, Qt::RightButton, std::nullopt},
        {"a group key", 2, distance + 1, 0, Qt::LeftButton, std::nullopt},
        {"a user", 3, distance + 1, 0, Qt::LeftButton, std::nullopt},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(dragged(each.row, each.dx, each.dy, each.held), each.formats) << each.name;
    }
    browser->hide();
}

TEST_F(DocumentBrowserOpsTest, OnlyFoldersAndDocumentsDragAndEachCarriesItsRecord)
{
    const auto browser = makeBrowser();
    MainPaneListWidget& pane = MainPane(*browser);
    pane.addGroupKeyItem(GroupKey(300, "Team"));
    pane.addUserItem(User(102, "Eli", "Ed"));
    pane.addFolderKeyItem(FolderKey(1210, "Shared"));
    pane.addDocumentKeyItem(DocumentKey(1600, "Report"));
    // Rows 2 to 5 are the group key, the user, the folder key and the document key. None of them
    // has data to drag, which is reported as null and not as an empty object.
    for (int row = 2; row < pane.count(); ++row) {
        EXPECT_EQ(browser::ItemMimeData(pane.item(row)), nullptr) << row;
    }
    const auto folder = browser::ItemMimeData(pane.item(0));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->formats(), QStringList{browser::FolderMimeType});
    // The data is the complete record of the row, byte for byte, so the receiving pane can decide
    // on a drop from the data alone.
    EXPECT_EQ(folder->data(browser::FolderMimeType).toStdString(),
              Folder(1110, HomeFolderId, "Projects", "Plans").SerializeAsString());
    const auto document = browser::ItemMimeData(pane.item(1));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->formats(), QStringList{browser::DocumentMimeType});
    EXPECT_EQ(document->data(browser::DocumentMimeType).toStdString(),
              FullDocument(1500, "Readme").SerializeAsString());
}

// The drops of both panes as one table: data, source, target, action.
TEST(DocumentBrowserDrops, EachPaneDecidesByDataSourceTargetAndAction)
{
    using browser::DropSignal;
    // Plain lists stand for the panes, since the decisions receive them as arguments. `pane` is
    // the target in both kinds of case, `otherList` is a different list to drag from, and
    // `notAList` is an object that no list drag can come from.
    QListWidget pane;
    QListWidget otherList;
    QObject notAList;
    const zarv::data::Folder projects = Folder(1110, HomeFolderId, "Projects");
    const zarv::data::Document readme = Document(1500, HomeFolderId, "Readme");
    QMimeData document;
    document.setData(browser::DocumentMimeType, QByteArray::fromStdString(readme.SerializeAsString()));
    QMimeData folder;
    folder.setData(browser::FolderMimeType, QByteArray::fromStdString(projects.SerializeAsString()));
    // Carries a folder and a document at once, both readable. The document is to win, and a drop
    // on the folder's own item proves it: taken as a folder the data would be refused there, as a
    // document it is moved to 1110.
    QMimeData both;
    both.setData(browser::FolderMimeType, QByteArray::fromStdString(projects.SerializeAsString()));
    both.setData(browser::DocumentMimeType, QByteArray::fromStdString(readme.SerializeAsString()));
    QMimeData broken;
    broken.setData(browser::DocumentMimeType, QByteArray("\xff\xff", 2));
    QMimeData text;
    text.setText("Readme");

    // Makes an item that belongs to no list, so the unique_ptr is its sole owner. A folder record
    // is attached for the two kinds that are folders; the others have none, and a drop on them has
    // to be refused by their type.
    auto item = [](recorditems::ItemType type, int folderId) {
        auto* each = new QListWidgetItem(nullptr, type);
        if (type == recorditems::FolderItem || type == recorditems::HomeFolderItem) {
            each->setData(recorditems::FolderRole, QVariant::fromValue(Folder(folderId, HomeFolderId, "F")));
        }
        return std::unique_ptr<QListWidgetItem>(each);
    };
    // A folder with an id other than the dragged one, 1111 against 1110. The next item has the
    // dragged folder's id itself, which makes a drop on it a folder dropped into itself.
    const auto letters = item(recorditems::FolderItem, 1111);
    const auto itself = item(recorditems::FolderItem, 1110);
    const auto home = item(recorditems::HomeFolderItem, HomeFolderId);
    const auto aDocument = item(recorditems::DocumentItem, 0);
    const auto aUser = item(recorditems::UserItem, 0);
    const auto aKey = item(recorditems::FolderKeyItem, 0);

    enum Pane
    {
        Main,
        Side
    };
    // `onto` is null for empty space and `source` is null when the drag has no known origin. The
    // folder id is compared only for moves to a named folder.
    struct Case
    {
        const char* name;
        Pane target;
        const QMimeData* data;
        const QObject* source;
        const QListWidgetItem* onto;
        Qt::DropAction action;
        bool accepted;
        DropSignal signal;
        int folderId;
    };
    // The panes differ in empty space and in their own drags. The main pane takes a drop on empty
    // space from another list, meaning the open folder, and lets its own rows be dropped on its
    // folders; the side pane refuses both. A copy is refused by either.
    const std::vector<Case> cases = {
        {"main: a document onto a folder", Main, &document, &pane, letters.get(), Qt::MoveAction, true,
         DropSignal::MoveDocument, 1111},
        {"main: a folder onto another folder", Main, &folder, &otherList, letters.get(), Qt::MoveAction, true,
         DropSignal::MoveFolder, 1111},
        {"main: a folder onto its own item", Main, &folder, &pane, itself.get(), Qt::MoveAction, false,
         DropSignal::None, 0},
        {"main: both types are a document", Main, &both, &pane, itself.get(), Qt::MoveAction, true,
         DropSignal::MoveDocument, 1110},
        {"main: a copy", Main, &document, &pane, letters.get(), Qt::CopyAction, false, DropSignal::None, 0},
        {"main: onto a document", Main, &document, &pane, aDocument.get(), Qt::MoveAction, false, DropSignal::None, 0},
        {"main: onto a user", Main, &document, &otherList, aUser.get(), Qt::MoveAction, false, DropSignal::None, 0},
        {"main: onto a key", Main, &folder, &otherList, aKey.get(), Qt::MoveAction, false, DropSignal::None, 0},
        {"main: empty space of the source pane", Main, &folder, &pane, nullptr, Qt::MoveAction, false, DropSignal::None,
         0},
        {"main: empty space, from another list", Main, &folder, &otherList, nullptr, Qt::MoveAction, true,
         DropSignal::MoveFolderToOpenFolder, 0},
        {"main: a document onto empty space, from another list", Main, &document, &otherList, nullptr, Qt::MoveAction,
         true, DropSignal::MoveDocumentToOpenFolder, 0},
        {"main: no source", Main, &document, nullptr, letters.get(), Qt::MoveAction, false, DropSignal::None, 0},
        {"main: a source that is no list", Main, &document, &notAList, letters.get(), Qt::MoveAction, false,
         DropSignal::None, 0},
        {"main: unreadable data", Main, &broken, &pane, letters.get(), Qt::MoveAction, false, DropSignal::None, 0},
        {"main: text", Main, &text, &otherList, letters.get(), Qt::MoveAction, false, DropSignal::None, 0},
        {"side: a folder onto Home Folder", Side, &folder, &otherList, home.get(), Qt::MoveAction, true,
         DropSignal::MoveFolder, HomeFolderId},
        {"side: a document onto a folder shortcut", Side, &document, &otherList, letters.get(), Qt::MoveAction, true,
         DropSignal::MoveDocument, 1111},
        {"side: a folder onto its own shortcut", Side, &folder, &otherList, itself.get(), Qt::MoveAction, false,
         DropSignal::None, 0},
        {"side: both types are a document", Side, &both, &otherList, home.get(), Qt::MoveAction, true,
         DropSignal::MoveDocument, HomeFolderId},
        {"side: a copy", Side, &document, &otherList, home.get(), Qt::CopyAction, false, DropSignal::None, 0},
        {"side: from the pane itself", Side, &document, &pane, home.get(), Qt::MoveAction, false, DropSignal::None, 0},
        {"side: onto a user", Side, &document, &otherList, aUser.get(), Qt::MoveAction, false, DropSignal::None, 0},
        {"side: onto empty space", Side, &document, &otherList, nullptr, Qt::MoveAction, false, DropSignal::None, 0},
        {"side: unreadable data", Side, &broken, &otherList, home.get(), Qt::MoveAction, false, DropSignal::None, 0},
    };
    for (const Case& each : cases) {
        const browser::DropDecision decision =
            each.target == Main ? browser::DecideMainPaneDrop(each.action, each.source, &pane, *each.data, each.onto)
                                : browser::DecideSidePaneDrop(each.action, each.source, &pane, *each.data, each.onto);
        EXPECT_EQ(decision.accepted, each.accepted) << each.name;
        EXPECT_EQ(decision.signal, each.signal) << each.name;
        // A drop on empty space leaves the target to be found by the window, which knows the open
        // folder, so the 0 in those rows is a filler and is not compared.
        if (each.accepted && (each.signal == DropSignal::MoveDocument || each.signal == DropSignal::MoveFolder)) {
            EXPECT_EQ(decision.folderId, each.folderId) << each.name;
        }
    }
    // Enter and move in the main pane: a move of a record, over nothing or a folder.
    EXPECT_TRUE(browser::MainPaneTakesDrag(Qt::MoveAction, document, false, recorditems::UserItem));
    // With the flag true, no item and a folder item are accepted below and a document item is not.
    // With it false, the line above passes even over a user, although the table has a drop on a
    // user refused: taking a drag does not yet promise the drop.
    EXPECT_TRUE(browser::MainPaneTakesDrag(Qt::MoveAction, folder, true, std::nullopt));
    EXPECT_TRUE(browser::MainPaneTakesDrag(Qt::MoveAction, folder, true, recorditems::FolderItem));
    EXPECT_FALSE(browser::MainPaneTakesDrag(Qt::MoveAction, folder, true, recorditems::DocumentItem));
    EXPECT_FALSE(browser::MainPaneTakesDrag(Qt::CopyAction, folder, false, std::nullopt));
    EXPECT_FALSE(browser::MainPaneTakesDrag(Qt::MoveAction, text, false, std::nullopt));
}

TEST_F(DocumentBrowserOpsTest, AFolderDroppedOnHomeFolderIsMovedThereByItsIdAlone)
{
    const ServedRecords served;
    bus.answer = [](common::Opcode, const std::string&) {
        // Return code 0 with a packed SQL state stands for a refusal by the server. The status bar
        // must show the state unpacked again, as 23514.
        return Answered<zarv::data::UpdateFolderReply>(0, common::PackSqlState("23514"));
    };
    const auto browser = makeBrowser();
    zarv::data::Folder deep = Folder(1220, 1210, "Deep", "Below");
    deep.set_folder_user_id(UserId);
    // The source has to be another list, because the side pane refuses drags that come from
    // itself.
    QListWidget otherPane;
    QMimeData data;
    data.setData(browser::FolderMimeType, QByteArray::fromStdString(deep.SerializeAsString()));
    const browser::DropDecision drop =
        browser::DecideSidePaneDrop(Qt::MoveAction, &otherPane, &SidePane(*browser), data, SidePane(*browser).item(0));
    ASSERT_TRUE(drop.accepted);
    bus.sent.clear();
    // The signal is emitted by the pane, as after a real drop, so the connection from pane to
    // window is tested along with the request.
    emit SidePane(*browser).moveFolder(drop.folder, drop.folderId);
    ASSERT_EQ(bus.sent.size(), 1U);
    EXPECT_EQ(bus.sent[0].major, common::UpdateFolder);
    EXPECT_EQ(bus.sent[0].minor, common::MoveFolder);
    zarv::data::UpdateFolderRequest request;
    ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
    // The dropped folder has a name, a description and an owner, and none of them may go out: the
    // request is the id 1220 and the new parent alone.
    EXPECT_EQ(FieldsPresent(request.folder()), (std::vector<std::string>{"folder_id", "folder_parent_id"}));
    EXPECT_EQ(request.folder().folder_id(), 1220);
    EXPECT_EQ(request.folder().folder_parent_id(), HomeFolderId);
    // Refused by the server: the panes stay and the sender says so.
    EXPECT_EQ(Texts(MainPane(*browser)), (QStringList{"Projects", "Readme"}));
    EXPECT_EQ(browser->statusBar()->currentMessage(),
              QStringLiteral("The folder was not moved. The server refused the request (code 23514)."));
}

// Names and holders come from other users: a box shows them as typed, never
// as a link or a picture to load.
TEST_F(DocumentBrowserOpsTest, BoxesShowOtherUsersNamesAsTyped)
{
    // As rich text this would appear as a bold x and an attempt to load a picture. Shown as typed,
    // the tags themselves are visible, which is what the cases look for.
    const std::string markup = "<b>x</b><img src=x.png>";
    bus.listing = [&markup](common::Opcode major) {
        if (major == common::SelectFolder) {
            zarv::data::SelectFolderReply reply;
            *reply.add_folder() = Folder(1110, HomeFolderId, markup);
            return reply.SerializeAsString();
        }
        zarv::data::SelectDocumentReply reply;
        *reply.add_document() = FullDocument(1500, markup);
        return reply.SerializeAsString();
    };
    // Refuses each change as a name clash. In the cases below only the paste gets as far as a
    // request, because the deletion boxes are left to their default button.
    bus.answer = [](common::Opcode, const std::string&) {
        return Answered<zarv::data::InsertDocumentReply>(0, common::UniqueViolation);
    };
    const auto browser = makeBrowser();
    zarv::data::DocumentKey heldKey = DocumentKey(1500, "Readme");
    zarv::data::User& holder = *heldKey.mutable_document_key_user();
    holder.set_user_id(555);
    holder.set_user_first_name(markup);
    holder.set_user_last_name("Baker");
    DocumentKeyringView keyring(1500, QStringLiteral("Readme"), nullptr);
    // The key is put into the keyring by emitting its signal, without a server, so that there is a
    // row for the deletion case to select.
    emit keyring.addDocumentKey(heldKey);
    KeyRules off;
    // An inactive key is refused when it is opened, and the box that says so is the last case of
    // the table.
    off.active = 0;

    struct Case
    {
        const char* name;
        std::function<void()> show;
        // What the box shows with the name in it, or empty when no name shows.
        QString shown;
    };
    const QString name = QString::fromStdString(markup);
    const std::vector<Case> cases = {
        {"delete a folder",
         [&] {
             MainPane(*browser).setCurrentRow(0);
             MainPane(*browser).deleteItem();
         },
         name},
        {"delete a document",
         [&] {
             MainPane(*browser).setCurrentRow(1);
             MainPane(*browser).deleteItem();
         },
         name},
        {"a pasted name that clashes",
         [&] {
             PutOnClipboard(FullDocument(1500, markup));
             browser->pasteItem();
         },
         QStringLiteral("A document named '") + name},
        {"delete a key of a holder",
         [&] {
             auto* pane = qobject_cast<QTreeWidget*>(keyring.centralWidget());
             pane->setCurrentItem(pane->topLevelItem(0));
             keyring.deleteKey();
         },
         QStringLiteral("Delete document key for %1 Baker?").arg(name)},
        {"a key refused by its rules",
         [&] { EXPECT_FALSE(DocumentKeyOpener(DocumentKey(1600, markup, off)).open(browser.get())); }, QString()},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case has its own recorder, so the count of one box applies to that case alone. No
        // answers are set, and a box that asks a question takes its default.
        MessageBoxes boxes;
        each.show();
        ASSERT_EQ(boxes.shown().size(), 1U);
        const ShownBox& shown = boxes.shown()[0];
        EXPECT_FALSE(shown.live);
        // What the box displays must equal the text it was given. Rendered as rich text the tags
        // would vanish from the display and the two would differ.
        EXPECT_EQ(shown.shownText, shown.text);
        EXPECT_EQ(shown.shownInformativeText, shown.informativeText);
        // The boxes put a name in different places, a deletion in the browser in the informative
        // text and the name clash in the main one, so both are searched together.
        const QString texts = shown.shownText + QLatin1Char('\n') + shown.shownInformativeText;
        // A refused key shows no name, so its case has nothing to search for and is covered by the
        // comparisons above.
        if (!each.shown.isEmpty()) {
            EXPECT_TRUE(texts.contains(each.shown)) << texts.toStdString();
        }
    }
}

}  // namespace
