// The document browser's operations end to end: browsers opened by their
// manager on the client's bus change folders and documents on the project's
// test server and follow its answers. Dana's data
// (product/testserver/fixtures/docbrowser.textproto, session 7): her home
// folder 1100 holds Projects (1110, with Plan and Minutes), Letters (1111) and
// Readme (1500). The trial runs over the sample data, logged on as Avery.

#include "library/common/clock.h"
#include "library/gui/dialogs/itemcreationdialogs.h"
#include "library/gui/framework/inputdialog.h"
#include "library/gui/framework/servercall.h"
#include "product/client/component/logonsession.h"
#include "product/client/view/documents/browser/documentbrowserdrops.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/view/documents/browser/documentbrowseropssession.h"

#include "selectdocumentreply3.pb.h"
#include "selectfolderreply3.pb.h"
#include "selectfolderrequest3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatefolderreply3.pb.h"
#include "updatefolderrequest3.pb.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using browsertest::BrowserOpsSessionTest;
using browsertest::FieldsPresent;
using browsertest::HomeFolderId;
using browsertest::MainPane;
using browsertest::SidePane;
using browsertest::Texts;
using browsertest::UserId;
using testsupport::MessageBoxes;
using testsupport::WhenModal;

const QString Refused = QStringLiteral("The folder was not moved. The server refused the request (code 23514).");

// The current record of a document as the server keeps it.
std::optional<zarv::data::Document> StoredDocument(int documentId)
{
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(documentId);
    ServerCall call(common::SelectDocument);
    const auto reply = call.call<zarv::data::SelectDocumentReply>(request);
    if (!reply || reply->document_size() != 1) {
        return std::nullopt;
    }
    return reply->document(0);
}

std::optional<zarv::data::Folder> StoredFolder(int folderId)
{
    zarv::data::SelectFolderRequest request;
    request.set_folder_id(folderId);
    ServerCall call(common::SelectFolder);
    const auto reply = call.call<zarv::data::SelectFolderReply>(request);
    if (!reply || reply->folder_size() != 1) {
        return std::nullopt;
    }
    return reply->folder(0);
}

// The documents of a folder on the server, by name.
QStringList StoredDocumentNames(int folderId)
{
    zarv::data::SelectDocumentRequest request;
    request.set_document_folder_id(folderId);
    ServerCall call(common::SelectDocument);
    QStringList names;
    if (const auto reply = call.call<zarv::data::SelectDocumentReply>(request)) {
        for (const zarv::data::Document& document : reply->document()) {
            names << QString::fromStdString(document.document_name());
        }
    }
    return names;
}

// Answers the next text prompt with `text`.
void AnswerTextPrompt(const QString& text)
{
    WhenModal<InputDialog>([text](InputDialog* dialog) {
        dialog->setTextValue(text);
        dialog->accept();
    });
}

// Answers the next creation dialog with a name.
template <typename Dialog>
void Create(const QString& name)
{
    WhenModal<Dialog>([name](Dialog* dialog) {
        dialog->template findChildren<QLineEdit*>().at(0)->setText(name);
        dialog->accept();
    });
}

// Runs `remove`, confirming the deletion that it asks about with OK; the
// texts of the boxes that follow the confirmation.
QStringList ConfirmDeletion(const std::function<void()>& remove)
{
    MessageBoxes boxes;
    boxes.answer({QMessageBox::Ok});
    remove();
    EXPECT_FALSE(boxes.shown().empty()) << "no deletion was confirmed";
    QStringList after;
    for (std::size_t box = 1; box < boxes.shown().size(); ++box) {
        after << boxes.shown()[box].text;
    }
    return after;
}

// What a drag of the main-pane item with this text carries.
std::unique_ptr<QMimeData> Dragged(const DocumentBrowserView& browser, const QString& text)
{
    const QList<QListWidgetItem*> found = MainPane(browser).findItems(text, Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1) << text.toStdString();
    return found.isEmpty() ? std::make_unique<QMimeData>() : browser::ItemMimeData(found.front());
}

// Makes the pane act on an accepted drop as its drop handler does.
template <typename Pane>
void Drop(Pane& pane, const browser::DropDecision& decision)
{
    switch (decision.signal) {
    case browser::DropSignal::MoveDocument:
        emit pane.moveDocument(decision.document, decision.folderId);
        break;
    case browser::DropSignal::MoveFolder:
        emit pane.moveFolder(decision.folder, decision.folderId);
        break;
    default:
        ADD_FAILURE() << "not a drop onto a folder";
    }
}

class DocumentBrowserOpsSessionTest : public BrowserOpsSessionTest
{
protected:
    DocumentBrowserOpsSessionTest()
        : BrowserOpsSessionTest("docbrowser.textproto", 7)
    {}

    DocumentBrowserView& openHome()
    {
        DocumentBrowserView& browser = openBrowser();
        click(browser, QStringLiteral("Home Folder"));
        return browser;
    }
};

TEST_F(DocumentBrowserOpsSessionTest, ANewFolderCannotTakeASiblingsNameAndAFullFolderStays)
{
    DocumentBrowserView& browser = openHome();
    ASSERT_TRUE(Texts(MainPane(browser)).contains(QStringLiteral("Projects")));

    Create<CreateFolderDialog>(QStringLiteral("Drafts"));
    browser.newFolder();
    ASSERT_TRUE(Texts(MainPane(browser)).contains(QStringLiteral("Drafts")));

    {
        MessageBoxes boxes;
        WhenModal<InputDialog>([](InputDialog* dialog) {
            dialog->setTextValue(QStringLiteral("Letters"));
            dialog->accept();
        });
        select(browser, QStringLiteral("Drafts"));
        MainPane(browser).renameItem();
        ASSERT_EQ(boxes.shown().size(), 1U);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("A folder named 'Letters' already exists."));
    }
    EXPECT_TRUE(Texts(MainPane(browser)).contains(QStringLiteral("Drafts")));

    EXPECT_EQ(ConfirmDeletion([&] {
                  select(browser, QStringLiteral("Projects"));
                  MainPane(browser).deleteItem();
              }),
              QStringList{QStringLiteral("You cannot delete a non-empty folder.")});
    EXPECT_TRUE(Texts(MainPane(browser)).contains(QStringLiteral("Projects")));

    // The empty new folder goes.
    EXPECT_TRUE(ConfirmDeletion([&] {
                    select(browser, QStringLiteral("Drafts"));
                    MainPane(browser).deleteItem();
                }).isEmpty());
    EXPECT_FALSE(Texts(MainPane(browser)).contains(QStringLiteral("Drafts")));
}

// Drops onto a folder of the main pane and onto the side pane's Home Folder,
// each decided as the panes decide, sent as the record's id and new place,
// stored by the server and followed by every browser.
TEST_F(DocumentBrowserOpsSessionTest, DraggedItemsMoveOnTheServerAndEveryBrowserFollows)
{
    DocumentBrowserView& first = openHome();
    DocumentBrowserView& second = openHome();
    ASSERT_EQ(Texts(MainPane(first)), (QStringList{"Projects", "Letters", "Readme"}));

    // Readme onto Letters, in the pane it is shown in.
    m_requests.clear();
    m_payloads.clear();
    Drop(MainPane(first), browser::DecideMainPaneDrop(Qt::MoveAction, &MainPane(first), &MainPane(first),
                                                      *Dragged(first, QStringLiteral("Readme")),
                                                      item(first, QStringLiteral("Letters"))));
    ASSERT_EQ(m_requests, std::vector<std::string>{"53 -22"});
    zarv::data::UpdateDocumentRequest moveDocument;
    ASSERT_TRUE(moveDocument.ParseFromString(m_payloads[0]));
    EXPECT_EQ(FieldsPresent(moveDocument.document()), (std::vector<std::string>{"document_id", "document_folder_id"}));
    EXPECT_EQ(moveDocument.document().document_id(), 1500);
    EXPECT_EQ(moveDocument.document().document_folder_id(), 1111);
    EXPECT_EQ(Texts(MainPane(first)), (QStringList{"Projects", "Letters"}));
    EXPECT_EQ(Texts(MainPane(second)), (QStringList{"Projects", "Letters"}));
    EXPECT_EQ(StoredDocumentNames(1111), QStringList{"Readme"});

    // Letters onto Projects, then from there onto Home Folder.
    Drop(MainPane(first), browser::DecideMainPaneDrop(Qt::MoveAction, &MainPane(first), &MainPane(first),
                                                      *Dragged(first, QStringLiteral("Letters")),
                                                      item(first, QStringLiteral("Projects"))));
    EXPECT_EQ(Texts(MainPane(first)), QStringList{"Projects"});
    EXPECT_EQ(Texts(MainPane(second)), QStringList{"Projects"});
    doubleClick(first, QStringLiteral("Projects"));
    ASSERT_EQ(Texts(MainPane(first)), (QStringList{"Letters", "Plan", "Minutes"}));
    const std::optional<zarv::data::Folder> letters = StoredFolder(1111);
    ASSERT_TRUE(letters);
    EXPECT_EQ(letters->folder_parent_id(), 1110);

    m_requests.clear();
    m_payloads.clear();
    SidePaneListWidget& side = SidePane(first);
    ASSERT_EQ(side.item(0)->text(), QStringLiteral("Home Folder"));
    Drop(side, browser::DecideSidePaneDrop(Qt::MoveAction, &MainPane(first), &side,
                                           *Dragged(first, QStringLiteral("Letters")), side.item(0)));
    // Requests are written down once answered: the second browser, which
    // shows Home Folder, lists the folder that arrives there while the move's
    // reply passes.
    ASSERT_EQ(m_requests, (std::vector<std::string>{"40 -38", "56 -23"}));
    zarv::data::UpdateFolderRequest moveFolder;
    ASSERT_TRUE(moveFolder.ParseFromString(m_payloads[1]));
    EXPECT_EQ(FieldsPresent(moveFolder.folder()), (std::vector<std::string>{"folder_id", "folder_parent_id"}));
    EXPECT_EQ(moveFolder.folder().folder_id(), 1111);
    EXPECT_EQ(moveFolder.folder().folder_parent_id(), HomeFolderId);
    EXPECT_EQ(Texts(MainPane(first)), (QStringList{"Plan", "Minutes"}));
    EXPECT_EQ(Texts(MainPane(second)), (QStringList{"Projects", "Letters"}));
    EXPECT_EQ(StoredFolder(1111)->folder_parent_id(), HomeFolderId);
    EXPECT_EQ(first.statusBar()->currentMessage(), QString());
}

// A folder dropped on its own subfolder shown in another browser goes to the
// server, which refuses it: the browser that sent it says so, and nothing
// moves anywhere.
TEST_F(DocumentBrowserOpsSessionTest, AFolderMovedBelowItselfIsRefusedAndThePanesStay)
{
    DocumentBrowserView& inside = openHome();
    doubleClick(inside, QStringLiteral("Projects"));
    Create<CreateFolderDialog>(QStringLiteral("Drafts"));
    inside.newFolder();
    ASSERT_EQ(Texts(MainPane(inside)), (QStringList{"Plan", "Minutes", "Drafts"}));
    DocumentBrowserView& outside = openHome();
    ASSERT_EQ(Texts(MainPane(outside)), (QStringList{"Projects", "Letters", "Readme"}));

    // Onto its own item: refused before any request.
    const std::unique_ptr<QMimeData> projects = Dragged(outside, QStringLiteral("Projects"));
    EXPECT_FALSE(browser::DecideMainPaneDrop(Qt::MoveAction, &MainPane(outside), &MainPane(outside), *projects,
                                             item(outside, QStringLiteral("Projects")))
                     .accepted);

    m_requests.clear();
    Drop(MainPane(inside), browser::DecideMainPaneDrop(Qt::MoveAction, &MainPane(outside), &MainPane(inside), *projects,
                                                       item(inside, QStringLiteral("Drafts"))));
    EXPECT_EQ(m_requests, std::vector<std::string>{"56 -23"});
    EXPECT_EQ(inside.statusBar()->currentMessage(), Refused);
    EXPECT_EQ(outside.statusBar()->currentMessage(), QString());
    EXPECT_EQ(Texts(MainPane(inside)), (QStringList{"Plan", "Minutes", "Drafts"}));
    EXPECT_EQ(Texts(MainPane(outside)), (QStringList{"Projects", "Letters", "Readme"}));
    EXPECT_EQ(StoredFolder(1110)->folder_parent_id(), HomeFolderId);
}

// While a browser lists them, another session of Dana's saves a new body of
// Readme from its editor and renames Letters. A redescription and a move of
// the listed rows send only the record's id and what they change, so the
// server keeps the new body and the new name.
TEST_F(DocumentBrowserOpsSessionTest, AMoveOrRedescriptionOfAListedRowKeepsWhatWasSavedMeanwhile)
{
    DocumentBrowserView& browser = openHome();
    ASSERT_EQ(Texts(MainPane(browser)), (QStringList{"Projects", "Letters", "Readme"}));
    ASSERT_EQ(
        browser::ItemRecord<zarv::data::Document>(item(browser, QStringLiteral("Readme")), recorditems::DocumentRole)
            .document_body(),
        "<p>Readme</p>");

    zarv::data::UpdateDocumentRequest save;
    save.mutable_document()->set_document_id(1500);
    save.mutable_document()->set_document_body("<p>Saved by the editor</p>");
    ASSERT_TRUE(ServerCall(common::UpdateDocument).call<zarv::data::UpdateDocumentReply>(save));
    zarv::data::UpdateFolderRequest rename;
    rename.mutable_folder()->set_folder_id(1111);
    rename.mutable_folder()->set_folder_name("Post");
    ASSERT_TRUE(ServerCall(common::UpdateFolder, common::RenameFolder).call<zarv::data::UpdateFolderReply>(rename));

    AnswerTextPrompt(QStringLiteral("Read this first"));
    select(browser, QStringLiteral("Readme"));
    MainPane(browser).redescribeItem();
    std::optional<zarv::data::Document> readme = StoredDocument(1500);
    ASSERT_TRUE(readme);
    EXPECT_EQ(readme->document_body(), "<p>Saved by the editor</p>");
    EXPECT_EQ(readme->document_description(), "Read this first");
    EXPECT_EQ(item(browser, QStringLiteral("Readme"))->toolTip(), QStringLiteral("Read this first"));

    Drop(MainPane(browser), browser::DecideMainPaneDrop(Qt::MoveAction, &MainPane(browser), &MainPane(browser),
                                                        *Dragged(browser, QStringLiteral("Readme")),
                                                        item(browser, QStringLiteral("Letters"))));
    readme = StoredDocument(1500);
    ASSERT_TRUE(readme);
    EXPECT_EQ(readme->document_folder_id(), 1111);
    EXPECT_EQ(readme->document_body(), "<p>Saved by the editor</p>");
    EXPECT_EQ(readme->document_name(), "Readme");
    EXPECT_EQ(readme->document_description(), "Read this first");

    Drop(MainPane(browser), browser::DecideMainPaneDrop(Qt::MoveAction, &MainPane(browser), &MainPane(browser),
                                                        *Dragged(browser, QStringLiteral("Letters")),
                                                        item(browser, QStringLiteral("Projects"))));
    const std::optional<zarv::data::Folder> post = StoredFolder(1111);
    ASSERT_TRUE(post);
    EXPECT_EQ(post->folder_parent_id(), 1110);
    EXPECT_EQ(post->folder_name(), "Post");
    EXPECT_EQ(Texts(MainPane(browser)), QStringList{"Projects"});

    // The editor's save, the redescription and the move; the rename and the move.
    const auto documents = m_session.server().received<zarv::data::UpdateDocumentRequest>(common::UpdateDocument);
    ASSERT_EQ(documents.size(), 3U);
    EXPECT_EQ(FieldsPresent(documents[1].document()),
              (std::vector<std::string>{"document_id", "document_description"}));
    EXPECT_EQ(FieldsPresent(documents[2].document()), (std::vector<std::string>{"document_id", "document_folder_id"}));
    const auto folders = m_session.server().received<zarv::data::UpdateFolderRequest>(common::UpdateFolder);
    ASSERT_EQ(folders.size(), 2U);
    EXPECT_EQ(FieldsPresent(folders[1].folder()), (std::vector<std::string>{"folder_id", "folder_parent_id"}));
    EXPECT_EQ(folders[1].folder().folder_parent_id(), 1110);
}

// A move names only the record and its new place: a browser whose open
// folder it lands in lists the record from the server, whole; the browser it
// left drops it.
TEST_F(DocumentBrowserOpsSessionTest, AnItemMovedIntoAnotherBrowsersFolderIsListedThereWhole)
{
    DocumentBrowserView& home = openHome();
    DocumentBrowserView& letters = openHome();
    doubleClick(letters, QStringLiteral("Letters"));
    ASSERT_EQ(MainPane(letters).count(), 0);

    m_requests.clear();
    const browser::DropDecision readme = browser::DecideMainPaneDrop(
        Qt::MoveAction, &MainPane(home), &MainPane(letters), *Dragged(home, QStringLiteral("Readme")), nullptr);
    ASSERT_EQ(readme.signal, browser::DropSignal::MoveDocumentToOpenFolder);
    emit MainPane(letters).moveDocument(readme.document);
    // Written down once answered: the listing sent while the move's reply
    // passed comes first.
    EXPECT_EQ(m_requests, (std::vector<std::string>{"37 -38", "53 -22"}));
    EXPECT_EQ(Texts(MainPane(home)), (QStringList{"Projects", "Letters"}));
    ASSERT_EQ(Texts(MainPane(letters)), QStringList{"Readme"});
    const auto moved = browser::ItemRecord<zarv::data::Document>(MainPane(letters).item(0), recorditems::DocumentRole);
    EXPECT_EQ(moved.document_id(), 1500);
    EXPECT_EQ(moved.document_folder_id(), 1111);
    EXPECT_EQ(moved.document_description(), "Start here");
    EXPECT_EQ(moved.document_body(), "<p>Readme</p>");
    EXPECT_EQ(MainPane(letters).item(0)->toolTip(), QStringLiteral("Start here"));

    m_requests.clear();
    const browser::DropDecision projects = browser::DecideMainPaneDrop(
        Qt::MoveAction, &MainPane(home), &MainPane(letters), *Dragged(home, QStringLiteral("Projects")), nullptr);
    ASSERT_EQ(projects.signal, browser::DropSignal::MoveFolderToOpenFolder);
    emit MainPane(letters).moveFolder(projects.folder);
    EXPECT_EQ(m_requests, (std::vector<std::string>{"40 -38", "56 -23"}));
    EXPECT_EQ(Texts(MainPane(home)), QStringList{"Letters"});
    EXPECT_EQ(Texts(MainPane(letters)), (QStringList{"Readme", "Projects"}));
    const auto folder = browser::ItemRecord<zarv::data::Folder>(MainPane(letters).item(1), recorditems::FolderRole);
    EXPECT_EQ(folder.folder_parent_id(), 1111);
    EXPECT_EQ(folder.folder_description(), "Plans");
    EXPECT_EQ(home.statusBar()->currentMessage(), QString());
    EXPECT_EQ(letters.statusBar()->currentMessage(), QString());
}

// A renamed row keeps its whole record: its copy, pasted under a fixed clock
// into a folder that two browsers show, carries the original body and
// description; the same paste again clashes and is told once, by the sender.
TEST_F(DocumentBrowserOpsSessionTest, ACopyOfARenamedRowIsPastedWholeAndASecondPasteClashes)
{
    DocumentBrowserView& pasting = openHome();
    AnswerTextPrompt(QStringLiteral("Read me first"));
    select(pasting, QStringLiteral("Readme"));
    MainPane(pasting).renameItem();
    ASSERT_EQ(Texts(MainPane(pasting)), (QStringList{"Projects", "Letters", "Read me first"}));
    EXPECT_EQ(StoredDocument(1500)->document_name(), "Read me first");
    select(pasting, QStringLiteral("Read me first"));
    MainPane(pasting).copyItem();
    doubleClick(pasting, QStringLiteral("Letters"));
    DocumentBrowserView& watching = openHome();
    doubleClick(watching, QStringLiteral("Letters"));
    ASSERT_TRUE(pasting.action(browser::Paste)->isEnabled());

    const common::FixedClock clock(boost::posix_time::time_from_string("2026-05-06 07:08:09.010"));
    const QString name = QStringLiteral("Read me first - Copy (%1)")
                             .arg(QTime::fromMSecsSinceStartOfDay(
                                      static_cast<int>(common::Clock::localTime().time_of_day().total_milliseconds()))
                                      .toString(QStringLiteral("hh:mm:ss.zzz")));
    {
        MessageBoxes boxes;
        pasting.action(browser::Paste)->trigger();
        EXPECT_TRUE(boxes.shown().empty());
        pasting.pasteItem();
        ASSERT_EQ(boxes.shown().size(), 1U);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("A document named '%1' already exists.").arg(name));
        EXPECT_EQ(boxes.shown()[0].over, &pasting);
    }
    EXPECT_EQ(Texts(MainPane(pasting)), QStringList{name});
    EXPECT_EQ(Texts(MainPane(watching)), QStringList{name});
    const int copyId =
        browser::ItemRecord<zarv::data::Document>(MainPane(watching).item(0), recorditems::DocumentRole).document_id();
    const std::optional<zarv::data::Document> copy = StoredDocument(copyId);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->document_name(), name.toStdString());
    EXPECT_EQ(copy->document_folder_id(), 1111);
    EXPECT_EQ(copy->document_user_id(), UserId);
    EXPECT_EQ(copy->document_body(), "<p>Readme</p>");
    EXPECT_EQ(copy->document_description(), "Start here");
    EXPECT_EQ(copy->document_creation_date(), "2026-05-06 07:08:09.010000");
    EXPECT_EQ(StoredDocumentNames(1111), QStringList{name});

    // The copy deleted in one browser leaves both, and the server.
    EXPECT_TRUE(ConfirmDeletion([&] {
                    select(watching, name);
                    MainPane(watching).deleteItem();
                }).isEmpty());
    EXPECT_EQ(MainPane(pasting).count(), 0);
    EXPECT_EQ(MainPane(watching).count(), 0);
    EXPECT_TRUE(StoredDocumentNames(1111).isEmpty());
}

// The trial of the README over the sample data, logged on as Avery.
class DocumentBrowserOpsTrialTest : public BrowserOpsSessionTest
{
protected:
    DocumentBrowserOpsTrialTest()
        : BrowserOpsSessionTest("sample.textproto", 7)
    {}

    void SetUp() override
    {
        BrowserOpsSessionTest::SetUp();
        const std::optional<std::string> logOn =
            LogonSession::Request("avery", "quenlark-trial", "127.0.0.1", m_session.port(), "America/New_York");
        ASSERT_TRUE(logOn);
        emit m_other.deliverRequest(common::AuthenticateUser, common::Untagged, *logOn);
    }
};

TEST_F(DocumentBrowserOpsTrialTest, CreateRenameDragCopyPasteAndDelete)
{
    DocumentBrowserView& browser = openBrowser();
    click(browser, QStringLiteral("Home Folder"));
    ASSERT_TRUE(Texts(MainPane(browser)).contains(QStringLiteral("Projects")));
    ASSERT_TRUE(Texts(MainPane(browser)).contains(QStringLiteral("Letters")));

    Create<CreateFolderDialog>(QStringLiteral("Ideas"));
    browser.action(browser::NewFolder)->trigger();
    AnswerTextPrompt(QStringLiteral("Ideas for May"));
    select(browser, QStringLiteral("Ideas"));
    browser.action(browser::Rename)->trigger();
    ASSERT_TRUE(Texts(MainPane(browser)).contains(QStringLiteral("Ideas for May")));
    {
        MessageBoxes boxes;
        AnswerTextPrompt(QStringLiteral("Letters"));
        select(browser, QStringLiteral("Ideas for May"));
        browser.action(browser::Rename)->trigger();
        ASSERT_EQ(boxes.shown().size(), 1U);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("A folder named 'Letters' already exists."));
    }
    EXPECT_TRUE(Texts(MainPane(browser)).contains(QStringLiteral("Ideas for May")));

    // Meeting notes from Projects onto the Home Folder entry.
    doubleClick(browser, QStringLiteral("Projects"));
    ASSERT_EQ(Texts(MainPane(browser)), (QStringList{"Project plan", "Meeting notes"}));
    SidePaneListWidget& side = SidePane(browser);
    Drop(side, browser::DecideSidePaneDrop(Qt::MoveAction, &MainPane(browser), &side,
                                           *Dragged(browser, QStringLiteral("Meeting notes")), side.item(0)));
    EXPECT_EQ(Texts(MainPane(browser)), QStringList{"Project plan"});

    // Project plan copied and pasted into Letters, then the copy deleted.
    select(browser, QStringLiteral("Project plan"));
    browser.action(browser::Copy)->trigger();
    click(browser, QStringLiteral("Home Folder"));
    EXPECT_TRUE(Texts(MainPane(browser)).contains(QStringLiteral("Meeting notes")));
    doubleClick(browser, QStringLiteral("Letters"));
    const int before = MainPane(browser).count();
    browser.action(browser::Paste)->trigger();
    ASSERT_EQ(MainPane(browser).count(), before + 1);
    const QString copy = MainPane(browser).item(before)->text();
    EXPECT_TRUE(copy.startsWith(QStringLiteral("Project plan - Copy ("))) << copy.toStdString();
    EXPECT_TRUE(ConfirmDeletion([&] {
                    select(browser, copy);
                    browser.action(browser::Delete)->trigger();
                }).isEmpty());
    EXPECT_EQ(MainPane(browser).count(), before);

    // Projects still holds Project plan.
    click(browser, QStringLiteral("Home Folder"));
    EXPECT_EQ(ConfirmDeletion([&] {
                  select(browser, QStringLiteral("Projects"));
                  browser.action(browser::Delete)->trigger();
              }),
              QStringList{QStringLiteral("You cannot delete a non-empty folder.")});
    EXPECT_TRUE(Texts(MainPane(browser)).contains(QStringLiteral("Projects")));
}

}  // namespace
