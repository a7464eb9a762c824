// The document editor's revision and URL docks against the project's test
// server over the editor's fixture (product/testserver/fixtures/
// doceditor.textproto) under its open session, and the print preview's
// audit.

#include "library/common/codes.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/dialogs/itemcreationdialogs.h"
#include "library/gui/dialogs/urlwidgets.h"
#include "library/gui/framework/inputdialog.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/network/messagedispatcher.h"
#include "library/security/hash.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/component/logonsession.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/trustedwindows.h"
#include "tests/support/windowactions.h"
#include "tests/view/documents/editor/documenteditortestsupport.h"

#include "deletedocumentwebpagerequest3.pb.h"
#include "insertdocumentwebpagerequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectdocumentwebpagereply3.pb.h"
#include "selectdocumentwebpagerequest3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatedocumentwebpagerequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using editortest::Descriptor;
using editortest::Document;
using editortest::ForgetEditorOptions;
using editortest::StartAsGale;
using editortest::TextEditorOf;
using editortest::Type;
using editortest::UserId;
using testsupport::MessageBoxes;
using testsupport::ShownBox;
using testsupport::TestServerProcess;

struct Sent
{
    common::Opcode major;
    common::Opcode minor;
    std::string payload;
};

// The enabled flags, as "1" and "0", of Save, Cut, Copy, Paste, Bold and
// Find.
std::string SaveAndEditControlsEnabled(const DocumentEditorView& window)
{
    std::string flags;
    for (const char* action : {"Save", "Cut", "Copy", "Paste", "Bold", "Find"}) {
        flags += testsupport::WindowAction(window, action)->isEnabled() ? '1' : '0';
    }
    return flags;
}

QString SessionLabel(const DocumentEditorView& editor)
{
    for (const QLabel* label : editor.statusBar()->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Session Duration")) || label->objectName().isEmpty()) {
            if (label->text().isEmpty() || label->text().startsWith(QStringLiteral("Session Duration"))) {
                return label->text();
            }
        }
    }
    return QStringLiteral("(no label)");
}

// "text=description" of every page the URL dock lists.
QStringList ListedPages(const DocumentEditorView& editor)
{
    QStringList pages;
    const UrlListWidget& list = *editor.urlDockWidget()->urlListWidget();
    for (int row = 0; row < list.count(); ++row) {
        pages << list.item(row)->text() + QLatin1Char('=') + list.item(row)->data(Qt::StatusTipRole).toString();
    }
    return pages;
}

class DocumentEditorDocksTest : public ::testing::Test
{
protected:
    explicit DocumentEditorDocksTest(const std::vector<std::string>& faults = {})
        : m_session("doceditor.textproto", faults)
    {}

    void SetUp() override { ASSERT_TRUE(StartAsGale(m_session)); }

    // Gale's Plan with every right and an hour's session, its requests sent
    // to the test server as the bus does and recorded.
    std::unique_ptr<DocumentEditorView> openPlan() { return openDocument(15300, "Plan"); }

    // The user's document of that id and name, as openPlan opens Plan.
    std::unique_ptr<DocumentEditorView> openDocument(int documentId, const char* name)
    {
        zarv::data::Document plan = Document(documentId, UserId, name, "<p>" + std::string(name) + "</p>");
        *plan.mutable_document_security_descriptor() = Descriptor(4095, 3600);
        auto editor = std::make_unique<DocumentEditorView>(plan, nullptr);
        DocumentEditorView* window = editor.get();
        QObject::connect(window, &DocumentEditorView::deliverRequest,
                         [this, window](common::Opcode major, common::Opcode minor, const std::string& payload) {
                             sent.push_back({major, minor, payload});
                             ServerCall call(major, minor);
                             call.send(payload);
                             const common::Ercode majorErcode =
                                 call.noReply() ? common::ServiceNoReplyEr : call.majorErcode();
                             const common::Ercode minorErcode = call.noReply() ? 1 : call.minorErcode();
                             window->receiveReply(major, minor, payload, majorErcode, minorErcode, call.reply());
                         });
        EXPECT_TRUE(testsupport::PagesIn(*window));
        return editor;
    }

    static zarv::data::Document Stored(int documentId)
    {
        zarv::data::SelectDocumentRequest request;
        request.set_document_id(documentId);
        const auto reply =
            ServerCall(common::SelectDocument, common::Untagged).call<zarv::data::SelectDocumentReply>(request);
        return reply && reply->document_size() == 1 ? reply->document(0) : zarv::data::Document();
    }

    // "url=description" of every page the server holds for Plan.
    static QStringList StoredPages()
    {
        zarv::data::SelectDocumentWebpageRequest request;
        request.set_document_webpage_document_id(15300);
        const auto reply = ServerCall(common::SelectDocumentWebpage, common::Untagged)
                               .call<zarv::data::SelectDocumentWebpageReply>(request);
        QStringList pages;
        for (const zarv::data::DocumentWebpage& page :
             reply ? reply->document_webpage() : zarv::data::SelectDocumentWebpageReply().document_webpage()) {
            pages << QString::fromStdString(page.document_webpage_url() + "=" + page.document_webpage_description());
        }
        return pages;
    }

    static QString Revised(const char* start)
    {
        return QStringLiteral("Plan revised %1")
            .arg(QString::fromStdString(DbTimestamp(start).toLocalDbString(nullptr)));
    }

    static void Drop(DocumentEditorView& editor, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the dock: the application hands a drop only to the target of a running drag.
        static_cast<QObject*>(editor.urlDockWidget())->event(&event);
    }

    static void EditDescription(DocumentEditorView& editor, const QString& url, const QString& description)
    {
        UrlListWidget& list = *editor.urlDockWidget()->urlListWidget();
        list.clearSelection();
        const QList<QListWidgetItem*> found = list.findItems(url, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        found[0]->setSelected(true);
        testsupport::WhenModal<InputDialog>([description](InputDialog* dialog) {
            dialog->setTextValue(description);
            dialog->accept();
        });
        editor.urlDockWidget()->editUrl();
    }

    static void Remove(DocumentEditorView& editor, const QString& url)
    {
        UrlListWidget& list = *editor.urlDockWidget()->urlListWidget();
        list.clearSelection();
        const QList<QListWidgetItem*> found = list.findItems(url, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        found[0]->setSelected(true);
        editor.urlDockWidget()->removeUrl();
    }

    std::vector<Sent> sentOf(common::Opcode major) const
    {
        std::vector<Sent> found;
        std::copy_if(sent.begin(), sent.end(), std::back_inserter(found),
                     [major](const Sent& each) { return each.major == major; });
        return found;
    }

    // The subject is the docks and what they read and write, not the proof
    // of the editor's pages and the revisions': they are trusted (proven in
    // the program, each page cost a sanitized program's start, two thirds
    // of the suites' processor time).
    testsupport::TrustedWindows m_trusted;
    testsupport::TestSession m_session;
    std::vector<Sent> sent;
};

TEST_F(DocumentEditorDocksTest, TheRevisionDockShowsEachRevisionReadOnlyAndHidingItBringsBackTheEditedBody)
{
    std::unique_ptr<DocumentEditorView> editor = openPlan();
    Type(*editor, QStringLiteral(" edited"));
    ASSERT_TRUE(editor->textDocument()->isModified());
    EXPECT_EQ(SessionLabel(*editor), QStringLiteral("Session Duration [01:00]"));
    EXPECT_EQ(SaveAndEditControlsEnabled(*editor), "111111");

    // Another window is active: the list is this window's own answer all the same.
    QWidget other;
    other.show();
    other.activateWindow();
    editor->revisionHistoryDockWidget()->toggleViewAction()->trigger();
    const QListWidget& list = *editor->revisionHistoryListWidget();
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), Revised("2024-01-02 03:04:05"));
    EXPECT_EQ(list.item(1)->text(), Revised("2023-12-01 09:00:00"));
    EXPECT_EQ(list.item(2)->text(), Revised("2023-11-01 08:30:00"));
    EXPECT_EQ(list.item(1)->data(Qt::UserRole).toString(), QStringLiteral("2023-12-01 09:00:00"));

    EXPECT_NE(TextEditorOf(*editor).document(), editor->textDocument());
    EXPECT_EQ(TextEditorOf(*editor).textInteractionFlags(), Qt::TextSelectableByMouse);
    // Save, Cut, Paste and formatting off; Copy and Find on.
    EXPECT_EQ(SaveAndEditControlsEnabled(*editor), "001001");
    EXPECT_EQ(SessionLabel(*editor), QString());

    // The revision that starts where another ends comes alone.
    editor->revisionClicked(list.item(1));
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    EXPECT_EQ(TextEditorOf(*editor).toPlainText(), QStringLiteral("Plan, second draft"));
    editor->revisionClicked(list.item(2));
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    EXPECT_EQ(TextEditorOf(*editor).toPlainText(), QStringLiteral("Plan, first draft"));

    editor->revisionHistoryDockWidget()->toggleViewAction()->trigger();
    EXPECT_EQ(TextEditorOf(*editor).document(), editor->textDocument());
    EXPECT_EQ(TextEditorOf(*editor).toPlainText(), QStringLiteral("Plan edited"));
    EXPECT_TRUE(editor->textDocument()->isModified());
    EXPECT_EQ(SaveAndEditControlsEnabled(*editor), "111111");
    EXPECT_EQ(SessionLabel(*editor), QStringLiteral("Session Duration [01:00]"));
    EXPECT_EQ(list.count(), 0);
    editor->textDocument()->setModified(false);
}

TEST_F(DocumentEditorDocksTest, RevisionRepliesWithBadStartsAreNotListedAndTwoDocumentsAreNoRevision)
{
    std::unique_ptr<DocumentEditorView> editor = openPlan();
    editor->revisionHistoryDockWidget()->toggleViewAction()->trigger();
    const_cast<QListWidget*>(editor->revisionHistoryListWidget())->clear();

    zarv::data::SelectDocumentReply revisions;
    for (const char* start : {"2024-02-01 10:00:00", "2024-13-45 00:00:00", "", "not a date", "2024-01-01 10:00:00"}) {
        zarv::data::Document& revision = *revisions.add_document();
        revision.set_document_name("Plan");
        if (*start) {
            revision.mutable_sys_period()->set_from(start);
        }
    }
    editor->selectDocumentRevisionsHandler(revisions.SerializeAsString());
    ASSERT_EQ(editor->revisionHistoryListWidget()->count(), 2);
    EXPECT_EQ(editor->revisionHistoryListWidget()->item(0)->text(), Revised("2024-02-01 10:00:00"));
    EXPECT_EQ(editor->revisionHistoryListWidget()->item(1)->text(), Revised("2024-01-01 10:00:00"));

    zarv::data::SelectDocumentReply one;
    one.add_document()->set_document_body("<p>One</p>");
    editor->displayDocumentRevisionHandler(one.SerializeAsString());
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    EXPECT_EQ(TextEditorOf(*editor).toPlainText(), QStringLiteral("One"));
    EXPECT_EQ(editor->failureLine(), QString());
    // Two documents name no one revision: said in words, and the page goes
    // on showing the revision it showed, not an empty page.
    zarv::data::SelectDocumentReply two = one;
    two.add_document()->set_document_body("<p>Two</p>");
    editor->displayDocumentRevisionHandler(two.SerializeAsString());
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    EXPECT_EQ(TextEditorOf(*editor).toPlainText(), QStringLiteral("One"));
    EXPECT_EQ(editor->failureLine(), QStringLiteral("The server's reply could not be read."));
}

// A revision that its lookup by its start finds as no one record: none (the
// document was deleted elsewhere) or two (two revisions start at one
// instant). The window says so on its failure line, once, in the words it
// uses for its document deleted elsewhere or for a reply it cannot read, and
// the page goes on showing the revision shown before under its row: never
// an empty page as the revision.
struct LostRevision
{
    const char* name;
    std::vector<std::string> faults;
    int documentId;
    const char* documentName;
    int shownRow;
    const char* shownText;
    int lostRow;
    const char* line;
};

void PrintTo(const LostRevision& lost, std::ostream* out)
{
    *out << lost.name;
}

const LostRevision LostRevisions[] = {
    // The server answers the second revision's lookup with none.
    {"NoneDeletedElsewhere",
     {"no-records@37/-4#2"},
     15300,
     "Plan",
     1,
     "Plan, second draft",
     2,
     "Another session deleted the document: its text can no longer be saved."},
    {"TwoAtOneStart", {}, 15306, "Twins", 0, "Twins, first draft", 1, "The server's reply could not be read."},
    {"TheOtherOfTwo", {}, 15306, "Twins", 0, "Twins, first draft", 2, "The server's reply could not be read."},
};

class DocumentEditorLostRevisionTest : public DocumentEditorDocksTest,
                                       public ::testing::WithParamInterface<LostRevision>
{
protected:
    DocumentEditorLostRevisionTest()
        : DocumentEditorDocksTest(GetParam().faults)
    {}
};

TEST_P(DocumentEditorLostRevisionTest, IsSaidOnceAndTheShownRevisionStays)
{
    const LostRevision& lost = GetParam();
    std::unique_ptr<DocumentEditorView> editor = openDocument(lost.documentId, lost.documentName);
    editor->revisionHistoryDockWidget()->toggleViewAction()->trigger();
    QListWidget& list = *const_cast<QListWidget*>(editor->revisionHistoryListWidget());
    ASSERT_GT(list.count(), lost.lostRow);
    editor->revisionClicked(list.item(lost.shownRow));
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    ASSERT_EQ(TextEditorOf(*editor).toPlainText(), QString::fromLatin1(lost.shownText));
    EXPECT_EQ(editor->failureLine(), QString());

    MessageBoxes boxes;
    // A click makes its row the current one before the window hears of it.
    list.setCurrentItem(list.item(lost.lostRow));
    editor->revisionClicked(list.item(lost.lostRow));
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    EXPECT_EQ(editor->failureLine(), QString::fromLatin1(lost.line));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_NE(TextEditorOf(*editor).document(), editor->textDocument());
    EXPECT_EQ(TextEditorOf(*editor).toPlainText(), QString::fromLatin1(lost.shownText));
    EXPECT_EQ(list.currentItem(), list.item(lost.shownRow));

    // A revision found afterwards takes the line away in a later round.
    editor->revisionClicked(list.item(lost.shownRow));
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    EXPECT_EQ(TextEditorOf(*editor).toPlainText(), QString::fromLatin1(lost.shownText));
    EXPECT_EQ(editor->failureLine(), QString());
}

INSTANTIATE_TEST_SUITE_P(Lookups,
                         DocumentEditorLostRevisionTest,
                         ::testing::ValuesIn(LostRevisions),
                         [](const auto& info) { return std::string(info.param.name); });

// The history the revision dock lists, as the server answers its read (the
// major and minor opcodes of the history's read: a revision's own reads are
// not touched). An answered history, empty or not, is listed as answered;
// one that could not be had is no empty history: the dock closes, the body
// comes back, and the failure line says why, once.
struct HistoryRead
{
    const char* name;
    std::vector<std::string> faults;
    // The rows listed; none when the dock closed.
    int rows;
    const char* line;
};

void PrintTo(const HistoryRead& read, std::ostream* out)
{
    *out << read.name;
}

const HistoryRead HistoryReads[] = {
    {"Answered", {}, 3, ""},
    {"AnsweredEmpty", {"no-records@37/-52"}, 0, ""},
    {"Refused", {"refuse-sqlc=42501@37/-52"}, -1, "The server refused the request (code 42501)."},
    {"NeverAnswered", {"no-reply@37/-52"}, -1, "No reply from the server."},
    {"Unreadable", {"unreadable-reply@37/-52"}, -1, "The server's reply could not be read."},
};

class DocumentEditorRevisionHistoryTest : public DocumentEditorDocksTest,
                                          public ::testing::WithParamInterface<HistoryRead>
{
protected:
    DocumentEditorRevisionHistoryTest()
        : DocumentEditorDocksTest(GetParam().faults)
    {}
};

TEST_P(DocumentEditorRevisionHistoryTest, IsListedAsAnsweredOrTheDockClosesWithWhy)
{
    const HistoryRead& read = GetParam();
    std::unique_ptr<DocumentEditorView> editor = openPlan();
    editor->show();
    const std::string controls = SaveAndEditControlsEnabled(*editor);
    MessageBoxes boxes;
    QAction* const shown = editor->revisionHistoryDockWidget()->toggleViewAction();
    shown->trigger();
    EXPECT_EQ(editor->failureLine(), QString::fromLatin1(read.line));
    EXPECT_TRUE(boxes.shown().empty());
    const QListWidget& list = *editor->revisionHistoryListWidget();
    if (read.rows >= 0) {
        EXPECT_TRUE(shown->isChecked());
        EXPECT_TRUE(editor->revisionHistoryDockWidget()->isVisible());
        EXPECT_EQ(list.count(), read.rows);
        EXPECT_NE(TextEditorOf(*editor).document(), editor->textDocument());
        return;
    }
    EXPECT_FALSE(shown->isChecked());
    EXPECT_FALSE(editor->revisionHistoryDockWidget()->isVisible());
    EXPECT_EQ(list.count(), 0);
    // The body is back, under the record's own rights.
    EXPECT_EQ(TextEditorOf(*editor).document(), editor->textDocument());
    EXPECT_EQ(TextEditorOf(*editor).toPlainText(), QStringLiteral("Plan"));
    EXPECT_EQ(SaveAndEditControlsEnabled(*editor), controls);
}

INSTANTIATE_TEST_SUITE_P(Reads,
                         DocumentEditorRevisionHistoryTest,
                         ::testing::ValuesIn(HistoryReads),
                         [](const auto& info) { return std::string(info.param.name); });

// A history reply that does not parse, handed to the window, is no empty
// history either.
TEST_F(DocumentEditorDocksTest, AnUnreadableHistoryHandedToTheWindowClosesTheDock)
{
    std::unique_ptr<DocumentEditorView> editor = openPlan();
    editor->show();
    QAction* const shown = editor->revisionHistoryDockWidget()->toggleViewAction();
    shown->trigger();
    ASSERT_EQ(editor->revisionHistoryListWidget()->count(), 3);
    const_cast<QListWidget*>(editor->revisionHistoryListWidget())->clear();
    editor->selectDocumentRevisionsHandler("\xff\xff not a reply");
    EXPECT_FALSE(shown->isChecked());
    EXPECT_EQ(TextEditorOf(*editor).document(), editor->textDocument());
    EXPECT_EQ(editor->failureLine(), QStringLiteral("The server's reply could not be read."));
}

// Revisions that began before 1970 are listed in local time like the others.
TEST_F(DocumentEditorDocksTest, RevisionsBefore1970ShowInLocalTime)
{
    testsupport::ScopedTimeZone newYork("America/New_York");
    std::unique_ptr<DocumentEditorView> editor = openPlan();
    editor->revisionHistoryDockWidget()->toggleViewAction()->trigger();
    const_cast<QListWidget*>(editor->revisionHistoryListWidget())->clear();

    zarv::data::SelectDocumentReply revisions;
    for (const char* start : {"1969-07-20 20:17:40", "1950-01-01 12:00:00.5"}) {
        zarv::data::Document& revision = *revisions.add_document();
        revision.set_document_name("Plan");
        revision.mutable_sys_period()->set_from(start);
    }
    editor->selectDocumentRevisionsHandler(revisions.SerializeAsString());
    const QListWidget& list = *editor->revisionHistoryListWidget();
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Plan revised 1969-07-20 16:17:40"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Plan revised 1950-01-01 07:00:00.500000"));
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toString(), QStringLiteral("1969-07-20 20:17:40"));
}

// Closing while a revision shows: the question is about the body, and Save
// sends the body.
TEST_F(DocumentEditorDocksTest, ClosingWhileARevisionShowsAsksAboutTheBodyAndSavesIt)
{
    for (const QMessageBox::StandardButton answer : {QMessageBox::Save, QMessageBox::Discard}) {
        SCOPED_TRACE(answer == QMessageBox::Save ? "Save" : "Discard");
        sent.clear();
        std::unique_ptr<DocumentEditorView> editor = openPlan();
        editor->show();
        Type(*editor, QStringLiteral(" kept"));
        const QString body = DocumentHtml(*editor->textDocument());
        editor->revisionHistoryDockWidget()->toggleViewAction()->trigger();
        editor->revisionClicked(editor->revisionHistoryListWidget()->item(1));
        ASSERT_TRUE(testsupport::PagesIn(*editor));

        MessageBoxes boxes;
        boxes.answer({answer});
        editor->close();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Do you want to save changes you made to Plan?"));
        EXPECT_FALSE(editor->isVisible());
        const std::vector<Sent> saves = sentOf(common::UpdateDocument);
        if (answer == QMessageBox::Save) {
            ASSERT_EQ(saves.size(), 1u);
            zarv::data::UpdateDocumentRequest request;
            ASSERT_TRUE(request.ParseFromString(saves[0].payload));
            EXPECT_EQ(QString::fromStdString(request.document().document_body()), body);
            EXPECT_EQ(QString::fromStdString(Stored(15300).document_body()), body);
        } else {
            EXPECT_TRUE(saves.empty());
        }
    }
}

TEST_F(DocumentEditorDocksTest, TheUrlDockListsSecurePagesAndAddsRedescribesAndRemovesThem)
{
    std::unique_ptr<DocumentEditorView> editor = openPlan();
    editor->urlDockWidget()->toggleViewAction()->trigger();
    EXPECT_EQ(ListedPages(*editor), QStringList{QStringLiteral("https://example.org/plan=Plan overview")});

    const QString added = QStringLiteral("https://example.org/budget");
    testsupport::WhenModal<AddUrlDialog>([&added](AddUrlDialog* dialog) {
        const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
        edits[0]->setText(added);
        edits[1]->setText(QStringLiteral("Budget"));
        dialog->accept();
    });
    editor->urlDockWidget()->addUrl();
    std::vector<Sent> inserts = sentOf(common::InsertDocumentWebpage);
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].minor, common::Untagged);
    zarv::data::InsertDocumentWebpageRequest insert;
    ASSERT_TRUE(insert.ParseFromString(inserts[0].payload));
    EXPECT_EQ(insert.document_webpage().document_webpage_document_id(), 15300);
    EXPECT_EQ(insert.document_webpage().document_webpage_url(), added.toStdString());
    EXPECT_EQ(insert.document_webpage().document_webpage_url_hash(), HashUrl(added.toStdString()));
    EXPECT_EQ(insert.document_webpage().document_webpage_description(), "Budget");
    EXPECT_TRUE(insert.document_webpage().has_document_webpage_properties());
    EXPECT_EQ(insert.document_webpage().document_webpage_properties(), 0);

    EditDescription(*editor, added, QStringLiteral("Budget 2025"));
    std::vector<Sent> updates = sentOf(common::UpdateDocumentWebpage);
    ASSERT_EQ(updates.size(), 1u);
    zarv::data::UpdateDocumentWebpageRequest update;
    ASSERT_TRUE(update.ParseFromString(updates[0].payload));
    EXPECT_EQ(update.document_webpage().document_webpage_url_hash(), HashUrl(added.toStdString()));
    EXPECT_FALSE(update.document_webpage().has_document_webpage_url());
    EXPECT_FALSE(update.document_webpage().has_document_webpage_properties());
    EXPECT_EQ(update.document_webpage().document_webpage_description(), "Budget 2025");
    EXPECT_EQ(StoredPages(), (QStringList{QStringLiteral("https://example.org/plan=Plan overview"),
                                          QStringLiteral("http://example.org/old-plan=Old plan"),
                                          QStringLiteral("https://example.org/budget=Budget 2025")}));

    {
        MessageBoxes boxes;
        boxes.answer({QMessageBox::Cancel});
        Remove(*editor, added);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Delete Webpage Confirmation"));
        EXPECT_EQ(boxes.shown()[0].informativeText, QStringLiteral("Delete webpage (%1)?").arg(added));
        EXPECT_TRUE(sentOf(common::DeleteDocumentWebpage).empty());
        EXPECT_EQ(ListedPages(*editor).size(), 2);
    }
    {
        MessageBoxes boxes;
        boxes.answer({QMessageBox::Ok});
        Remove(*editor, added);
    }
    std::vector<Sent> deletes = sentOf(common::DeleteDocumentWebpage);
    ASSERT_EQ(deletes.size(), 1u);
    zarv::data::DeleteDocumentWebpageRequest remove;
    ASSERT_TRUE(remove.ParseFromString(deletes[0].payload));
    EXPECT_EQ(remove.document_webpage_document_id(), 15300);
    EXPECT_EQ(remove.document_webpage_user_id(), UserId);
    EXPECT_EQ(remove.document_webpage_url_hash(), HashUrl(added.toStdString()));
    EXPECT_EQ(ListedPages(*editor), QStringList{QStringLiteral("https://example.org/plan=Plan overview")});
    EXPECT_EQ(StoredPages().size(), 2);
}

TEST_F(DocumentEditorDocksTest, LoadOpensASecurePageInTheWebBrowserAndAnInsecureOneNowhere)
{
    std::unique_ptr<DocumentEditorView> editor = openPlan();
    // A slot that takes the address stands in for the desktop's browser.
    UrlToolButton browser(nullptr);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "setUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "setUrl");
    editor->loadUrl(Url(QStringLiteral("http://example.org/old-plan")));
    EXPECT_TRUE(browser.url().isEmpty());
    editor->urlDockWidget()->toggleViewAction()->trigger();
    editor->urlDockWidget()->urlListWidget()->item(0)->setSelected(true);
    editor->urlDockWidget()->loadUrl();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    EXPECT_EQ(browser.url(), QUrl(QStringLiteral("https://example.org/plan")));
}

// A change of a web page that the server did not make, by operation and
// reply: the list afterwards shows what the server holds, and the window
// says what failed once.
enum class Change
{
    Insert,
    InsertListed,
    Update,
    UpdateUnknown,
    Delete,
    DeleteUnknown
};

struct PageChangeCase
{
    const char* name;
    std::vector<std::string> faults;
    Change change;
    QStringList listedAfter;
    // The warning's text and reason, or empty when the change was made.
    QString warning;
    QString reason;
};

class DocumentEditorPageChangeTest : public DocumentEditorDocksTest,
                                     public ::testing::WithParamInterface<PageChangeCase>
{
protected:
    DocumentEditorPageChangeTest()
        : DocumentEditorDocksTest(GetParam().faults)
    {}
};

const QString Plan = QStringLiteral("https://example.org/plan=Plan overview");
const QString Ghost = QStringLiteral("https://example.org/ghost");
const QString WebpageNoReply = QStringLiteral("No reply from the server.");
const QString WebpageRefused66 = QStringLiteral("The server refused the request (code 66).");
// A page that the server no longer holds is found so by the read before the
// write, and said in words.
const QString WebpageDeleted = QStringLiteral("Another session deleted the web page.");
const QString NotAdded = QStringLiteral("The web page %1 was not added.");
const QString NotChanged = QStringLiteral("The web page %1 was not changed.");
const QString NotRemoved = QStringLiteral("The web page %1 was not removed.");
// A change whose reply never came may have been made all the same.
const QString MayNotBeAdded = QStringLiteral("The web page %1 may not have been added.");
const QString MayNotBeChanged = QStringLiteral("The web page %1 may not have been changed.");
const QString MayNotBeRemoved = QStringLiteral("The web page %1 may not have been removed.");
const QString PlanUrl = QStringLiteral("https://example.org/plan");
const QString NewUrl = QStringLiteral("https://example.org/new");

QString RefusedBy(const char* sqlState)
{
    return QStringLiteral("The server refused the request (code %1).").arg(QString::fromLatin1(sqlState));
}

const PageChangeCase PageChangeCases[] = {
    {"InsertAccepted", {}, Change::Insert, {NewUrl + QStringLiteral("="), Plan}, {}, {}},
    {"InsertOfAHeldPage", {}, Change::InsertListed, {Plan}, NotAdded.arg(PlanUrl), RefusedBy("23505")},
    {"InsertErrorCodes", {"error-codes=66,1@23"}, Change::Insert, {Plan}, NotAdded.arg(NewUrl), WebpageRefused66},
    {"InsertNoReply", {"no-reply@23"}, Change::Insert, {Plan}, MayNotBeAdded.arg(NewUrl), WebpageNoReply},
    {"UpdateAccepted", {}, Change::Update, {PlanUrl + QStringLiteral("=Renamed")}, {}, {}},
    {"UpdateOfAPageNotHeld", {}, Change::UpdateUnknown, {Plan}, NotChanged.arg(Ghost), WebpageDeleted},
    {"UpdateErrorCodes", {"error-codes=66,1@54"}, Change::Update, {Plan}, NotChanged.arg(PlanUrl), WebpageRefused66},
    {"UpdateNoReply", {"no-reply@54"}, Change::Update, {Plan}, MayNotBeChanged.arg(PlanUrl), WebpageNoReply},
    {"DeleteAccepted", {}, Change::Delete, {}, {}, {}},
    // The server refuses the delete of a page it does not hold in words that
    // say nothing of why: the read after it finds the page gone, which is
    // said so, and its row goes.
    {"DeleteOfAPageNotHeld", {}, Change::DeleteUnknown, {Plan}, WebpageDeleted, {}},
    // Error codes on a delete that the server made: the read finds the page
    // gone all the same.
    {"DeleteErrorCodes", {"error-codes=66,1@8"}, Change::Delete, {}, WebpageDeleted, {}},
    // A delete refused in error codes, the page kept: the read finds it,
    // and the refusal is told.
    {"DeleteRefusedInErrorCodes",
     {"refuse-codes=66,1@8"},
     Change::Delete,
     {Plan},
     NotRemoved.arg(PlanUrl),
     WebpageRefused66},
    {"DeleteNoReply", {"no-reply@8"}, Change::Delete, {Plan}, MayNotBeRemoved.arg(PlanUrl), WebpageNoReply},
};

TEST_P(DocumentEditorPageChangeTest, OnlyAChangeTheServerMadeStaysInTheList)
{
    const PageChangeCase& row = GetParam();
    std::unique_ptr<DocumentEditorView> editor = openPlan();
    editor->urlDockWidget()->toggleViewAction()->trigger();
    ASSERT_EQ(ListedPages(*editor), QStringList{Plan});
    // A page listed here that the server does not hold.
    if (row.change == Change::UpdateUnknown || row.change == Change::DeleteUnknown) {
        emit editor->urlDockWidget()->addUrl(Url(Ghost));
    }

    MessageBoxes boxes;
    boxes.answer({QMessageBox::Ok});
    switch (row.change) {
    case Change::Insert:
        Drop(*editor, {QUrl(NewUrl)});
        break;
    case Change::InsertListed:
        Drop(*editor, {QUrl(PlanUrl)});
        break;
    case Change::Update:
        EditDescription(*editor, PlanUrl, QStringLiteral("Renamed"));
        break;
    case Change::UpdateUnknown:
        EditDescription(*editor, Ghost, QStringLiteral("Renamed"));
        break;
    case Change::Delete:
        Remove(*editor, PlanUrl);
        break;
    case Change::DeleteUnknown:
        Remove(*editor, Ghost);
        break;
    }

    EXPECT_EQ(ListedPages(*editor), row.listedAfter);
    std::vector<std::pair<QString, QString>> warnings;
    for (const ShownBox& box : boxes.shown()) {
        if (box.text.startsWith(QStringLiteral("The web page")) || box.text == WebpageDeleted) {
            warnings.emplace_back(box.text, box.informativeText);
        }
    }
    const std::vector<std::pair<QString, QString>> expected =
        row.warning.isEmpty() ? std::vector<std::pair<QString, QString>>()
                              : std::vector<std::pair<QString, QString>>{{row.warning, row.reason}};
    EXPECT_EQ(warnings, expected);
}

INSTANTIATE_TEST_SUITE_P(Replies,
                         DocumentEditorPageChangeTest,
                         ::testing::ValuesIn(PageChangeCases),
                         [](const ::testing::TestParamInfo<PageChangeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DocumentEditorDocksTest, AFailedListReadLeavesTheListAndSaysSo)
{
    std::unique_ptr<DocumentEditorView> editor = openPlan();
    editor->urlDockWidget()->toggleViewAction()->trigger();
    ASSERT_EQ(ListedPages(*editor), QStringList{Plan});
    editor->urlDockWidget()->toggleViewAction()->trigger();
    // A server that answers nothing stands in for the session's.
    const TestServerProcess silent({"no-reply"}, TestServerProcess::FixturePath("doceditor.textproto"));
    MessageDispatcher::setServerPort(silent.port());
    editor->urlDockWidget()->toggleViewAction()->trigger();
    EXPECT_EQ(ListedPages(*editor), QStringList{Plan});
    EXPECT_EQ(editor->statusBar()->currentMessage(), WebpageNoReply);
}

// The pages the URL dock lists at its first showing, as the server answers
// their read: listed as answered, empty or not; a read not done is no empty
// list: the dock closes and the failure line says why, once.
struct PagesRead
{
    const char* name;
    std::vector<std::string> faults;
    // The pages listed; none when the dock closed.
    std::optional<QStringList> pages;
    const char* line;
};

void PrintTo(const PagesRead& read, std::ostream* out)
{
    *out << read.name;
}

const PagesRead PagesReads[] = {
    {"Answered", {}, QStringList{Plan}, ""},
    {"AnsweredEmpty", {"no-records@38"}, QStringList(), ""},
    {"Refused", {"refuse-sqlc=42501@38"}, std::nullopt, "The server refused the request (code 42501)."},
    {"NeverAnswered", {"no-reply@38"}, std::nullopt, "No reply from the server."},
    {"Unreadable", {"unreadable-reply@38"}, std::nullopt, "The server's reply could not be read."},
};

class DocumentEditorPagesReadTest : public DocumentEditorDocksTest, public ::testing::WithParamInterface<PagesRead>
{
protected:
    DocumentEditorPagesReadTest()
        : DocumentEditorDocksTest(GetParam().faults)
    {}
};

TEST_P(DocumentEditorPagesReadTest, AreListedAsAnsweredOrTheDockClosesWithWhy)
{
    const PagesRead& read = GetParam();
    std::unique_ptr<DocumentEditorView> editor = openPlan();
    editor->show();
    MessageBoxes boxes;
    QAction* const shown = editor->urlDockWidget()->toggleViewAction();
    shown->trigger();
    EXPECT_EQ(editor->failureLine(), QString::fromLatin1(read.line));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(shown->isChecked(), read.pages.has_value());
    EXPECT_EQ(editor->urlDockWidget()->isVisible(), read.pages.has_value());
    EXPECT_EQ(ListedPages(*editor), read.pages.value_or(QStringList()));
}

INSTANTIATE_TEST_SUITE_P(Reads, DocumentEditorPagesReadTest, ::testing::ValuesIn(PagesReads), [](const auto& info) {
    return std::string(info.param.name);
});

// Hides the dock when it shows, and shows it: it reads its list again.
void ShowDockAgain(QDockWidget* dock)
{
    if (dock->toggleViewAction()->isChecked()) {
        dock->toggleViewAction()->trigger();
    }
    dock->toggleViewAction()->trigger();
}

// Each read of the docks that gets no reply (nothing listens where the
// server was) says so, and the line goes when the same read is answered.
TEST_F(DocumentEditorDocksTest, EachDockLineGoesWhenItsReadIsAnsweredAgain)
{
    struct Row
    {
        const char* name;
        // Done while the server answers, before the reads.
        void (*prepare)(DocumentEditorView& editor);
        // The read, made twice.
        void (*read)(DocumentEditorView& editor);
    };
    const Row rows[] = {
        {"web pages", [](DocumentEditorView&) {},
         [](DocumentEditorView& editor) { ShowDockAgain(editor.urlDockWidget()); }},
        {"revisions", [](DocumentEditorView&) {},
         [](DocumentEditorView& editor) { ShowDockAgain(editor.revisionHistoryDockWidget()); }},
        {"a revision shown",
         [](DocumentEditorView& editor) { editor.revisionHistoryDockWidget()->toggleViewAction()->trigger(); },
         [](DocumentEditorView& editor) { editor.revisionClicked(editor.revisionHistoryListWidget()->item(1)); }},
    };
    // A server that drops every request stands in for the session's.
    const TestServerProcess dropping({"no-reply"}, TestServerProcess::FixturePath("doceditor.textproto"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<DocumentEditorView> editor = openPlan();
        row.prepare(*editor);
        m_session.pointAt(dropping.port());
        row.read(*editor);
        EXPECT_EQ(editor->statusBar()->currentMessage(), WebpageNoReply);
        m_session.pointHere();
        row.read(*editor);
        EXPECT_EQ(editor->statusBar()->currentMessage(), QString());
    }
}

TEST_F(DocumentEditorDocksTest, APrintPreviewClosedWithoutPrintingSendsNothing)
{
    std::unique_ptr<DocumentEditorView> editor = openPlan();
    testsupport::WhenModal<QPrintPreviewDialog>([](QPrintPreviewDialog* dialog) { dialog->reject(); });
    editor->printPreviewDocument();
    EXPECT_TRUE(sent.empty());
}

// The trial of the README over the sample data, logged on as Avery: Project
// plan's earlier revisions and its web pages, on the client's bus.
class DocumentEditorDocksTrialTest : public ::testing::Test
{
protected:
    class BusWindow : public AbstractViewWindow
    {
    public:
        BusWindow()
            : AbstractViewWindow(nullptr)
        {}
    };

    DocumentEditorDocksTrialTest()
        : m_session("sample.textproto")
    {}

    void SetUp() override
    {
        testsupport::PrepareClient();
        ASSERT_TRUE(m_session.running());
        ForgetEditorOptions();
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<DocumentEditorManager>});
        ASSERT_TRUE(m_tree->connectAbstractViewWindow(&m_window));
        const std::optional<std::string> logOn =
            LogonSession::Request("avery", "quenlark-trial", "127.0.0.1", m_session.port(), "America/New_York");
        ASSERT_TRUE(logOn);
        emit m_window.deliverRequest(common::AuthenticateUser, common::Untagged, *logOn);
    }

    void TearDown() override
    {
        // Collected first: deleting an editor deletes the top-level widgets it owns.
        std::vector<QPointer<DocumentEditorView>> editors;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<DocumentEditorView*>(widget)) {
                editors.emplace_back(editor);
            }
        }
        for (const QPointer<DocumentEditorView>& editor : editors) {
            if (editor) {
                editor->textDocument()->setModified(false);
                delete editor.data();
            }
        }
        m_tree.reset();
    }

    static DocumentEditorView* OpenEditor()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* editor = qobject_cast<DocumentEditorView*>(widget); editor && editor->isVisible()) {
                EXPECT_TRUE(testsupport::PagesIn(*editor));
                return editor;
            }
        }
        return nullptr;
    }

    testsupport::TestSession m_session;
    std::unique_ptr<ApplicationComponent> m_tree;
    BusWindow m_window;
};

TEST_F(DocumentEditorDocksTrialTest, ProjectPlansEarlierRevisionsAreReadAndItsWebPagesLoadedAddedRedescribedAndRemoved)
{
    zarv::data::SelectDocumentRequest open;
    open.set_document_id(4001);
    emit m_window.deliverRequest(common::SelectDocument, common::OpenDocumentEditorView, open.SerializeAsString());
    DocumentEditorView* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    QTextCursor cursor(editor->textDocument());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" Launch party, 10 May."));

    editor->revisionHistoryDockWidget()->toggleViewAction()->trigger();
    ASSERT_EQ(editor->revisionHistoryListWidget()->count(), 3);
    editor->revisionClicked(editor->revisionHistoryListWidget()->item(1));
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    auto* text = editor->findChild<DocumentEditor*>();
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Beta, 1 April")));
    EXPECT_EQ(text->textInteractionFlags(), Qt::TextSelectableByMouse);
    editor->revisionHistoryDockWidget()->toggleViewAction()->trigger();
    EXPECT_TRUE(text->toPlainText().endsWith(QStringLiteral("Launch party, 10 May.")));
    EXPECT_TRUE(editor->textDocument()->isModified());

    editor->urlDockWidget()->toggleViewAction()->trigger();
    UrlListWidget& list = *editor->urlDockWidget()->urlListWidget();
    ASSERT_EQ(list.count(), 2);
    UrlToolButton browser(nullptr);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "setUrl");
    list.item(0)->setSelected(true);
    editor->urlDockWidget()->loadUrl();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(browser.url(), QUrl(list.item(0)->text()));

    const QString launch = QStringLiteral("https://example.com/launch");
    testsupport::WhenModal<AddUrlDialog>([&launch](AddUrlDialog* dialog) {
        const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
        edits[0]->setText(launch);
        edits[1]->setText(QStringLiteral("Launch"));
        dialog->accept();
    });
    MessageBoxes boxes;
    boxes.answer({QMessageBox::Ok});
    editor->urlDockWidget()->addUrl();
    ASSERT_EQ(list.findItems(launch, Qt::MatchExactly).size(), 1);
    list.clearSelection();
    list.findItems(launch, Qt::MatchExactly)[0]->setSelected(true);
    testsupport::WhenModal<InputDialog>([](InputDialog* dialog) {
        dialog->setTextValue(QStringLiteral("Launch party"));
        dialog->accept();
    });
    editor->urlDockWidget()->editUrl();
    editor->urlDockWidget()->removeUrl();
    EXPECT_EQ(list.count(), 2);
    // Only the removal's question: nothing failed.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Delete Webpage Confirmation"));
}

}  // namespace
