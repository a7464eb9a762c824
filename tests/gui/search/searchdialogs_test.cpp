// The search dialogs against the test server (test.textproto: Ada's folder
// 11000 "Searchable", her key to it, and her message folder 11400), under the
// fixture's open session of "ada"; their dates under other zones than UTC
// over searchdates.textproto, under the open session of "uma".

#include "library/common/codes.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/unreadlist.h"
#include "library/gui/search/abstractsearcheditor.h"
#include "library/gui/search/documentsearchdialogs.h"
#include "library/gui/search/messagesearchdialog.h"
#include "library/gui/search/searchrequest.h"
#include "library/gui/search/searchresults.h"
#include "library/network/messagedispatcher.h"
#include "tests/support/clientsession.h"
#include "tests/support/exchangeendings.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/scopedtimezone.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

// These ids have to agree with the records of test.textproto: startServer() opens session 7 for
// user 1, and the message dialogs are made with folder 11400 and that same user.
constexpr int OpenSessionId = 7;
constexpr int Ada = 1;
constexpr int AdasHomeFolder = 100;
constexpr int SearchableMessages = 11400;

// Sets the id and the name alone; every other field keeps its protobuf default, so a dialog made
// from such a folder has nothing else to go by.
zarv::data::Folder Folder(int id, const char* name)
{
    zarv::data::Folder folder;
    folder.set_folder_id(id);
    folder.set_folder_name(name);
    return folder;
}

// The home folder's id matters as much as the user's own: the folder dialog's title goes by it, as
// TheHomeFolderIsNamedSoByItsIdOnly shows with folder 100.
zarv::data::User UserWithHome(int id, int homeFolder)
{
    zarv::data::User user;
    user.set_user_id(id);
    user.set_user_folder_id(homeFolder);
    return user;
}

// Ada is logged on; a test that searches starts the server.
class RecordSearchDialogTest : public ::testing::Test
{
protected:
    // Gives the test a logged-on user without naming a fixture, which is enough for tests that
    // only read titles. SearchDatesTest replaces this step and does not call it.
    void SetUp() override
    {
        m_session.emplace().setUser(UserWithHome(Ada, AdasHomeFolder));
        m_folderKey.mutable_folder_key_folder()->CopyFrom(m_searchable);
    }

    // Starts a server over test.textproto and opens Ada's session on it.
    void startServer(const std::vector<std::string>& faults = {})
    {
        // The session from SetUp() is destroyed before its successor is made, so two sessions
        // never exist side by side. The user set on the old one goes with it and has to be set
        // again below.
        m_session.reset();
        m_session.emplace("test.textproto", faults);
        // A failed ASSERT returns from this helper alone, not from the test that called it; the
        // failure is still recorded against that test.
        ASSERT_TRUE(m_session->running());
        m_session->openSession(OpenSessionId).setUser(UserWithHome(Ada, AdasHomeFolder));
    }

    // Dereferenced unchecked, so the dialog must hold a QTableWidget; findChild() returns the
    // first one it meets.
    static QTableWidget& results(const QDialog& dialog) { return *dialog.findChild<QTableWidget*>(); }

    static QStringList column(const QDialog& dialog, int column)
    {
        QStringList texts;
        const QTableWidget& table = results(dialog);
        for (int row = 0; row < table.rowCount(); ++row) {
            texts << (table.item(row, column) ? table.item(row, column)->text() : QStringLiteral("<none>"));
        }
        return texts;
    }

    // The one-line note above the results; empty while hidden.
    static QString note(const QDialog& dialog)
    {
        // isVisibleTo() tells whether a label would show if the dialog did, so this works on
        // dialogs that are never shown, where isVisible() would be false. The first label with
        // text wins, so an expected empty note also means that no other label with text is
        // visible.
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&dialog) && !label->text().isEmpty()) {
                return label->text();
            }
        }
        return QString();
    }

    // Looks the button up by its standard role, so tests do not depend on its text; "Open" is the
    // Ok button and "Search" the Apply button.
    static QPushButton* button(const QDialog& dialog, QDialogButtonBox::StandardButton which)
    {
        return dialog.findChild<QDialogButtonBox*>()->button(which);
    }

    // The tests read the table and the note straight after this call, so they count on the whole
    // search, exchanges included, being over when click() returns.
    static void search(const QDialog& dialog) { button(dialog, QDialogButtonBox::Apply)->click(); }

    // Sets the first criterion row through its editor.
    static void setCriterion(const QDialog& dialog, int subject, int predicate, const QString& text)
    {
        // The null date is what makes setRow() take the text.
        setRow(dialog, 0, subject, predicate, text, QDate());
    }

    // Sets a criterion row through its editor, adding rows up to it: a text
    // or, when valid, a date.
    static void setRow(const QDialog& dialog, int row, int subject, int predicate, const QString& text, QDate date)
    {
        // The criteria table is found by its type, SearchTableView, and results() looks for a
        // QTableWidget, so the two lookups do not get in each other's way.
        auto* table = dialog.findChild<SearchTableView*>();
        // For row 1 in a table of one row, 1 <= 1 adds a row and 2 <= 1 then ends the loop. Rows
        // already there are kept, so a later call can change row 0 and leave row 1 as it was.
        while (table->getStandardItemModel()->rowCount() <= row) {
            table->addRow(0);
        }
        // The editor is not held in the model: it is the widget set on column 0 of the row, and
        // the cast gives null if there is none or it is of another type.
        auto* editor =
            qobject_cast<AbstractSearchEditor*>(table->indexWidget(table->getStandardItemModel()->index(row, 0)));
        ASSERT_NE(nullptr, editor);
        editor->setSubject(subject);
        editor->setPredicate(predicate);
        // A valid date wins and the text is then ignored; to set a text, pass QDate().
        if (date.isValid()) {
            editor->setDate(date);
            return;
        }
        // Direct children only, which keeps out line edits nested deeper, such as the one a Qt
        // date edit holds inside itself.
        auto* field = editor->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
        field->setText(text);
        // QLineEdit::setText() does not emit editingFinished(); in use it comes from Enter or from
        // losing the focus. It is emitted here by hand so that the editor hears of the text as it
        // would from a user.
        emit field->editingFinished();
    }

    static void chooseAny(const QDialog& dialog, bool any)
    {
        // Goes by position: the "all" button must come before the "any" button among the dialog's
        // children. Checking one unchecks the other, so one call is enough to switch either way.
        dialog.findChildren<QRadioButton*>().at(any ? 1 : 0)->setChecked(true);
    }

    // Declared first, so it is set up before the session and put back after the session is gone.
    // With UTC as the local zone, the expected dates of the tests here need no shift;
    // SearchDatesTest's tests lay another zone over it for their own length.
    testsupport::ScopedTimeZone m_utc{"UTC"};
    // Optional so that a test or a derived fixture can choose when its session is made and over
    // which fixture; it holds a value once SetUp() has run.
    std::optional<testsupport::TestSession> m_session;
    const zarv::data::Folder m_searchable = Folder(11000, "Searchable");
    zarv::data::FolderKey m_folderKey;
};

// Goes from a search without a set criterion to narrower and wider ones on the same dialog, so
// that each search must also replace the rows of the one before. The creation dates run 5, 4, 6
// March, which shows that the rows are not sorted by that column.
TEST_F(RecordSearchDialogTest, AFolderSearchListsTheReplyInOrderWithEachDocumentOnItsFirstCell)
{
    startServer();
    FolderDocumentSearchDialog dialog(m_searchable, nullptr);
    EXPECT_EQ(QStringLiteral("Search for Documents in 'Searchable'"), dialog.windowTitle());
    search(dialog);
    EXPECT_THAT(column(dialog, 0), ElementsAre("Alpha report", "Beta notes", "Größenplan"));
    EXPECT_THAT(column(dialog, 1), ElementsAre("2024-03-05 10:00:00", "2024-03-04 23:30:00", "2024-03-06 00:00:00"));
    EXPECT_THAT(column(dialog, 2), ElementsAre("2024-03-20 09:00:00", "2024-03-05 00:00:00", "2024-04-01 12:00:00"));
    // Row 1 is "Beta notes", document 11101. The record hangs on column 0 alone, so code that
    // wants a row's record must ask that cell, whichever cell was clicked.
    const QVariant record = results(dialog).item(1, 0)->data(recorditems::DocumentRole);
    EXPECT_EQ(11101, record.value<zarv::data::Document>().document_id());
    EXPECT_FALSE(results(dialog).item(1, 1)->data(recorditems::DocumentRole).isValid());
    EXPECT_EQ(QString(), note(dialog));

    // What a predicate number means depends on the subject: on a name 2 is a pattern match, where
    // "%" stands for any run of characters, while on a date 2 is "less than".
    setCriterion(dialog, 0, 2, QStringLiteral("Alpha%"));
    search(dialog);
    EXPECT_THAT(column(dialog, 0), ElementsAre("Alpha report"));
    // Ticking the box widens the search while the criterion stays: "Alpha draft" matches "Alpha%"
    // as well but was not listed before.
    dialog.findChild<QCheckBox*>()->setChecked(true);
    search(dialog);
    EXPECT_THAT(column(dialog, 0), ElementsAre("Alpha report", "Alpha draft"));
    dialog.findChildren<QRadioButton*>().at(1)->setChecked(true);  // any
    // This overwrites row 0, so the "Alpha%" pattern is gone and the one criterion left is subject
    // 1 equal to "Deep". With a single criterion, "any" leaves nothing to combine.
    setCriterion(dialog, 1, 0, QStringLiteral("Deep"));
    search(dialog);
    EXPECT_THAT(column(dialog, 0), ElementsAre("Gamma"));
}

// While sorting is enabled, a QTableWidget moves a row as soon as its cell in the sorted column is
// set, so the cells set after it could land in another record's row. Each column is therefore
// sorted both ways and the table filled again after each sort, with every row compared to the
// record on its first cell.
TEST_F(RecordSearchDialogTest, SortingByAnyColumnKeepsEveryCellWithItsRecord)
{
    startServer();
    FolderDocumentSearchDialog dialog(m_searchable, nullptr);
    dialog.findChild<QCheckBox*>()->setChecked(true);
    QTableWidget& table = results(dialog);
    const auto expectWhole = [&table]() {
        // Six rows: the three of the plain search and three more that the ticked box brings in. A
        // failed ASSERT leaves just this lambda, not the test's loop.
        ASSERT_EQ(6, table.rowCount());
        for (int row = 0; row < table.rowCount(); ++row) {
            const auto document = table.item(row, 0)->data(recorditems::DocumentRole).value<zarv::data::Document>();
            EXPECT_EQ(QString::fromStdString(document.document_name()), table.item(row, 0)->text());
            // The expected text comes from search::LocalDisplayDate itself, so this proves that
            // date and record belong together, not that the conversion is right;
            // DatesBefore1970ShowInLocalTime checks that against a fixed text.
            EXPECT_EQ(search::LocalDisplayDate(document.document_creation_date()), table.item(row, 1)->text());
            EXPECT_EQ(search::LocalDisplayDate(document.document_modification_date()), table.item(row, 2)->text());
        }
    };
    for (int sorted = 0; sorted < 3; ++sorted) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            SCOPED_TRACE(sorted);
            search(dialog);
            table.sortItems(sorted, order);
            expectWhole();
            // A search while the table is sorted fills it as whole rows too.
            search(dialog);
            expectWhole();
        }
    }
}

TEST_F(RecordSearchDialogTest, OpenNeedsASelectionAndAccepts)
{
    startServer();
    FolderDocumentSearchDialog dialog(m_searchable, nullptr);
    QPushButton* open = button(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(QStringLiteral("Open"), open->text());
    EXPECT_EQ(QStringLiteral("Search"), button(dialog, QDialogButtonBox::Apply)->text());
    EXPECT_FALSE(open->isEnabled());
    // Registered before exec(), because exec() does not return until the dialog is closed; the
    // callback works on the open dialog and ends it with its last click.
    testsupport::WhenModal<FolderDocumentSearchDialog>([](FolderDocumentSearchDialog* modal) {
        search(*modal);
        QPushButton* openButton = button(*modal, QDialogButtonBox::Ok);
        EXPECT_FALSE(openButton->isEnabled());
        // Selecting a row adds to the selection and selecting it again takes it out, so Open goes
        // on with the first row and off when none is left.
        results(*modal).selectRow(2);
        EXPECT_TRUE(openButton->isEnabled());
        results(*modal).selectRow(2);  // a second click takes it out again
        EXPECT_FALSE(openButton->isEnabled());
        // Rows 0 and 2 stay selected together, "Alpha report" and "Größenplan", which are
        // documents 11100 and 11102.
        results(*modal).selectRow(0);
        results(*modal).selectRow(2);
        openButton->click();
    });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    const zarv::data::Documents selected = dialog.selectedDocuments();
    std::vector<int> ids;
    for (const auto& document : selected.document()) {
        ids.push_back(document.document_id());
    }
    // Sorted because the test does not fix the order in which selected documents are returned.
    std::sort(ids.begin(), ids.end());
    EXPECT_THAT(ids, ElementsAre(11100, 11102));
}

TEST_F(RecordSearchDialogTest, ResetLeavesOneFreshCriterionAndNoResultsButKeepsTheChoices)
{
    startServer();
    FolderDocumentSearchDialog dialog(m_searchable, nullptr);
    auto* criteria = dialog.findChild<SearchTableView*>();
    // The pattern "%" meets every name, so the search below has rows to show; without them an
    // empty table after the reset would prove nothing.
    setCriterion(dialog, 0, 2, QStringLiteral("%"));
    criteria->addRow(0);
    criteria->addRow(0);
    dialog.findChild<QCheckBox*>()->setChecked(true);
    dialog.findChildren<QRadioButton*>().at(1)->setChecked(true);
    search(dialog);
    ASSERT_GT(results(dialog).rowCount(), 0);

    button(dialog, QDialogButtonBox::Reset)->click();
    ASSERT_EQ(1, criteria->getStandardItemModel()->rowCount());
    // Fetched after the reset, since the criterion now in row 0 need not be the editor that was
    // there before.
    auto* editor =
        qobject_cast<AbstractSearchEditor*>(criteria->indexWidget(criteria->getStandardItemModel()->index(0, 0)));
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(0, editor->getSubject());
    EXPECT_EQ(QString(), editor->getText());
    EXPECT_EQ(0, results(dialog).rowCount());
    // The rows go but the three columns stay, so the table is ready for the next search.
    EXPECT_EQ(3, results(dialog).columnCount());
    EXPECT_TRUE(dialog.findChild<QCheckBox*>()->isChecked());
    EXPECT_TRUE(dialog.findChildren<QRadioButton*>().at(1)->isChecked());
}

// Folder 100 is titled "Home Folder" though its name is "Home", because its id is the user's home
// folder id. Folder 11002 gets the same title from its own name, and 11003 keeps "Anywhere". The
// titles need no exchange, so no server is started.
TEST_F(RecordSearchDialogTest, TheHomeFolderIsNamedSoByItsIdOnly)
{
    EXPECT_EQ(QStringLiteral("Search for Documents in 'Home Folder'"),
              FolderDocumentSearchDialog(Folder(AdasHomeFolder, "Home"), nullptr).windowTitle());
    EXPECT_EQ(QStringLiteral("Search for Documents in 'Home Folder'"),
              FolderDocumentSearchDialog(Folder(11002, "Home Folder"), nullptr).windowTitle());
    EXPECT_EQ(QStringLiteral("Search for Documents in 'Anywhere'"),
              FolderDocumentSearchDialog(Folder(11003, "Anywhere"), nullptr).windowTitle());
    // The folder key dialog makes no such exception: the same folder 100 is titled by its plain
    // name.
    zarv::data::FolderKey home;
    *home.mutable_folder_key_folder() = Folder(AdasHomeFolder, "Home");
    EXPECT_EQ(QStringLiteral("Search for Documents in 'Home'"),
              FolderKeyDocumentSearchDialog(home, nullptr).windowTitle());
}

TEST_F(RecordSearchDialogTest, AFolderKeySearchListsKeysWithTheEmphasisedOneInBold)
{
    startServer();
    FolderKeyDocumentSearchDialog dialog(m_folderKey, nullptr);
    EXPECT_EQ(QStringLiteral("Search for Documents in 'Searchable'"), dialog.windowTitle());
    // The request can be read without a search. The key holds a folder and no user, so the user id
    // 1 in it comes from the session's user.
    const zarv::data::SelectDocumentKeyRequest request = dialog.getSelectDocumentKeyRequest();
    EXPECT_EQ(11000, request.document_folder_id());
    EXPECT_EQ(Ada, request.document_key_user_id());
    // has_search_subfolders() tells that the field was set, whatever its value; the box is still
    // unticked here, so the choice is sent either way and not left to a default.
    EXPECT_TRUE(request.has_search_subfolders());

    dialog.findChild<QCheckBox*>()->setChecked(true);
    search(dialog);
    EXPECT_THAT(column(dialog, 0), ElementsAre("Alpha report", "Beta notes", "Undated"));
    QTableWidget& table = results(dialog);
    // "Alpha report" is the emphasised key; the row after it is checked too, so that bold on every
    // row would fail.
    EXPECT_EQ(QFont::Bold, table.item(0, 0)->font().weight());
    EXPECT_NE(QFont::Bold, table.item(1, 0)->font().weight());
    // A key whose document has no valid dates is listed with empty dates and
    // carries its key.
    EXPECT_EQ(QString(), table.item(2, 1)->text());
    EXPECT_EQ(QString(), table.item(2, 2)->text());
    const auto key = table.item(2, 0)->data(recorditems::DocumentKeyRole).value<zarv::data::DocumentKey>();
    EXPECT_EQ(11105, key.document_key_document().document_id());

    table.selectRow(2);
    table.selectRow(0);
    const zarv::data::DocumentKeys selected = dialog.selectedDocumentKeys();
    ASSERT_EQ(2, selected.document_key_size());
}

TEST_F(RecordSearchDialogTest, NoReplyIsSaidAboveTheResults)
{
    startServer();
    FolderKeyDocumentSearchDialog keyDialog(m_folderKey, nullptr);
    FolderDocumentSearchDialog folderDialog(m_searchable, nullptr);
    search(keyDialog);
    search(folderDialog);
    // Both dialogs must first hold real rows, as the point below is what becomes of these rows
    // when the next search gets no reply.
    ASSERT_EQ(2, results(keyDialog).rowCount());
    ASSERT_EQ(3, results(folderDialog).rowCount());

    m_session->server().stop();  // the port no longer answers
    search(keyDialog);
    search(folderDialog);
    EXPECT_EQ(QStringLiteral("No reply from the server."), note(keyDialog));
    EXPECT_EQ(QStringLiteral("No reply from the server."), note(folderDialog));
    // The two dialogs differ here: the key dialog keeps the rows of its last good search under the
    // note, while the folder dialog swaps its rows for a single one saying that they could not be
    // read.
    EXPECT_THAT(column(keyDialog, 0), ElementsAre("Alpha report", "Beta notes"));
    // No search that found nothing: the results say they could not be read.
    EXPECT_TRUE(unreadlist::IsUnread(results(folderDialog)));
    EXPECT_THAT(column(folderDialog, 0), ElementsAre("Could not be read."));
    // The criteria stay.
    EXPECT_EQ(1, folderDialog.findChild<SearchTableView*>()->getStandardItemModel()->rowCount());
}

// An error code and records can come in one reply: the note names code 2 and the three documents
// are listed all the same, so a refusal does not empty the table.
TEST_F(RecordSearchDialogTest, ARefusedSearchIsListedAndNamesTheError)
{
    startServer({"error-codes=2,1"});
    FolderDocumentSearchDialog dialog(m_searchable, nullptr);
    search(dialog);
    EXPECT_EQ(QStringLiteral("The server refused the request (code 2)."), note(dialog));
    EXPECT_THAT(column(dialog, 0), ElementsAre("Alpha report", "Beta notes", "Größenplan"));
}

// One of the three search dialogs over a fixture: how to make it, the subject
// of a name and of the creation date in its editors, and the columns that
// show them.
struct DialogKind
{
    const char* name;
    // Makes a fresh dialog on each call, so no criterion, choice or result carries over from one
    // case to the next.
    std::function<std::unique_ptr<QDialog>()> make;
    // Also tells the kinds apart: it is 0 for the two document dialogs and 1 for messages, whose
    // subject 0 is the sender.
    int nameSubject;
    int nameColumn;
    int creationSubject;
    // The column after this one holds a second date in all three dialogs;
    // DatesBefore1970ShowInLocalTime reads it as creationColumn + 1.
    int creationColumn;
};

// Two criteria that match different records, "any" and "all": both records,
// then neither.
TEST_F(RecordSearchDialogTest, AnyOfTwoCriteriaFindsBothRecordsAndAllFindsNeither)
{
    startServer();
    // The four numbers are name subject, name column, creation subject and creation column.
    // Messages have 1, 1, 3, 2 where documents have 0, 0, 2, 1, since "Message From" takes their
    // first place.
    const DialogKind kinds[] = {
        {"folder", [this] { return std::make_unique<FolderDocumentSearchDialog>(m_searchable, nullptr); }, 0, 0, 2, 1},
        {"folder key", [this] { return std::make_unique<FolderKeyDocumentSearchDialog>(m_folderKey, nullptr); }, 0, 0,
         2, 1},
        {"message", [] { return std::make_unique<MessageSearchDialog>(SearchableMessages, Ada, nullptr); }, 1, 1, 3, 2},
    };
    for (const DialogKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<QDialog> dialog = kind.make();
        // The two document dialogs share their records' names, so one pair of names serves both
        // and the message dialog needs its own.
        const bool documents = kind.nameSubject == 0;
        const QString first = documents ? QStringLiteral("Alpha report") : QStringLiteral("Budget 2024");
        const QString second = documents ? QStringLiteral("Beta notes") : QStringLiteral("Budget review");
        setRow(*dialog, 0, kind.nameSubject, 0, first, QDate());
        setRow(*dialog, 1, kind.nameSubject, 0, second, QDate());
        chooseAny(*dialog, true);
        search(*dialog);
        EXPECT_THAT(column(*dialog, kind.nameColumn), UnorderedElementsAre(first, second));
        // The same two rows are searched again under "all". Predicate 0 is "equal", and no single
        // name equals both texts, so nothing can match.
        chooseAny(*dialog, false);
        search(*dialog);
        EXPECT_THAT(column(*dialog, kind.nameColumn), IsEmpty());
        // Finding nothing is a good answer, not a failure, so it leaves no note.
        EXPECT_EQ(QString(), note(*dialog));
    }
}

// The message hangs on the row's first cell, like a document in the other dialogs; row must have
// an item there.
zarv::data::Message MessageOf(const QTableWidget& table, int row)
{
    return table.item(row, 0)->data(recorditems::MessageRole).value<zarv::data::Message>();
}

TEST_F(RecordSearchDialogTest, AMessageSearchListsOwnThenReceivedMessages)
{
    startServer();
    MessageSearchDialog dialog(SearchableMessages, Ada, nullptr);
    EXPECT_EQ(QStringLiteral("Search for Messages"), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("Message From"), results(dialog).horizontalHeaderItem(0)->text());
    search(dialog);
    EXPECT_THAT(column(dialog, 0),
                ElementsAre("Lovelace, Ada", "Lovelace, Ada", "Lovelace, Ada", "Brecht, Bert", "Dupré, Cléo Marie"));
    EXPECT_THAT(column(dialog, 1),
                ElementsAre("Budget 2024", "Note to self", "Note to self", "Budget review", "Größe"));
    EXPECT_THAT(column(dialog, 2), ElementsAre("2024-03-05 09:00:00", "2024-03-06 10:00:00", "2024-03-06 10:00:00",
                                               "2024-03-07 11:00:00", "2024-02-01 08:00:00"));
    QTableWidget& table = results(dialog);
    // Message 11601 is listed twice because Ada wrote it to herself: once at the end of her own
    // messages and once at the start of those she received. The rows are not merged.
    EXPECT_EQ(11601, MessageOf(table, 1).message_id());
    EXPECT_EQ(11601, MessageOf(table, 2).message_id());

    table.selectRow(1);
    table.selectRow(2);
    const zarv::data::Messages selected = dialog.selectedMessages();
    // Selecting both rows gives the message twice, so code using the selection must cope with
    // duplicates.
    ASSERT_EQ(2, selected.message_size());
    EXPECT_EQ(11601, selected.message(0).message_id());
    EXPECT_EQ(11601, selected.message(1).message_id());

    // In the message dialog subject 0 is the sender, so "Brecht%" leaves the one message from
    // "Brecht, Bert".
    setCriterion(dialog, 0, 2, QStringLiteral("Brecht%"));
    search(dialog);
    EXPECT_THAT(column(dialog, 1), ElementsAre("Budget review"));
}

TEST_F(RecordSearchDialogTest, TheSecondMessageExchangeListsWhenTheFirstFails)
{
    startServer({"no-reply@46"});
    MessageSearchDialog dialog(SearchableMessages, Ada, nullptr);
    search(dialog);
    // These three are the received messages. "Budget 2024", which only the exchange of her own
    // messages brings, is missing, and the note is what tells the user that the list is not whole.
    EXPECT_THAT(column(dialog, 1), ElementsAre("Note to self", "Budget review", "Größe"));
    EXPECT_EQ(QStringLiteral("No reply from the server."), note(dialog));

    m_session->server().stop();
    search(dialog);
    // With both exchanges failing there is nothing to list, so the rows of the search before give
    // way to the single unread row.
    EXPECT_TRUE(unreadlist::IsUnread(results(dialog)));
    EXPECT_EQ(1, results(dialog).rowCount());
    EXPECT_EQ(QStringLiteral("No reply from the server."), note(dialog));
}

// A server that stops answering the own messages' exchange: the search ends
// by that one deadline (counted by the transport) and the received messages
// are not asked for; the note says so once.
TEST_F(RecordSearchDialogTest, AMessageSearchWaitsForOneDeadline)
{
    startServer({"hang@46"});
    // The wait is shortened to a second and a half, as the test has to sit through it for the
    // deadline to pass.
    m_session->setWait(std::chrono::milliseconds(1500));
    MessageSearchDialog dialog(SearchableMessages, Ada, nullptr);
    // Made after the session is open and just before the search, so that it records the endings of
    // the search's own exchanges.
    testsupport::ExchangeEndings endings;
    search(dialog);
    // Comparing the whole list is what proves the single wait: asking for the received messages as
    // well would add a second entry. An exchange that merely fails, as in the test above, does let
    // the second one go ahead.
    EXPECT_EQ(endings.all(), (std::vector<testsupport::ExchangeEnding>{
                                 {common::SelectMessage, MessageDispatcher::Ending::PastDeadline}}));
    EXPECT_TRUE(unreadlist::IsUnread(results(dialog)));
    EXPECT_EQ(1, results(dialog).rowCount());
    EXPECT_EQ(QStringLiteral("No reply from the server."), note(dialog));
}

// Uma's dates (searchdates.textproto) in the three dialogs, under a zone
// other than UTC for each test.
class SearchDatesTest : public RecordSearchDialogTest
{
protected:
    static constexpr int Uma = 36001;
    static constexpr int Dated = 36110;
    static constexpr int DatedMessages = 36200;
    static constexpr int ClockChangeMessages = 36220;

    // Does not call the base SetUp(), so m_folderKey stays empty here and tests must use the two
    // keys filled below. The user is Uma with home folder 36100.
    void SetUp() override
    {
        m_datedKey.mutable_folder_key_folder()->CopyFrom(m_dated);
        m_clockChangesKey.mutable_folder_key_folder()->CopyFrom(m_clockChanges);
        m_session.emplace("searchdates.textproto");
        // A fatal failure in SetUp() keeps the test body from running, so no test here works on a
        // session whose server did not start.
        ASSERT_TRUE(m_session->running());
        m_session->openSession(36000).setUser(UserWithHome(Uma, 36100));
    }

    std::vector<DialogKind> kinds()
    {
        // The folder lambdas capture this, so the kinds must not outlive the fixture. The message
        // lambda needs no capture, as its ids are static constants.
        return {
            {"folder", [this] { return std::make_unique<FolderDocumentSearchDialog>(m_dated, nullptr); }, 0, 0, 2, 1},
            {"folder key", [this] { return std::make_unique<FolderKeyDocumentSearchDialog>(m_datedKey, nullptr); }, 0,
             0, 2, 1},
            {"message", [] { return std::make_unique<MessageSearchDialog>(DatedMessages, Uma, nullptr); }, 1, 1, 3, 2},
        };
    }

    // The three dialogs over the records of Havana's clock changes.
    std::vector<DialogKind> clockChangeKinds()
    {
        return {
            {"folder", [this] { return std::make_unique<FolderDocumentSearchDialog>(m_clockChanges, nullptr); }, 0, 0,
             2, 1},
            {"folder key",
             [this] { return std::make_unique<FolderKeyDocumentSearchDialog>(m_clockChangesKey, nullptr); }, 0, 0, 2,
             1},
            {"message", [] { return std::make_unique<MessageSearchDialog>(ClockChangeMessages, Uma, nullptr); }, 1, 1,
             3, 2},
        };
    }

    // The searches the server received so far, of every kind.
    std::size_t searchesReceived() const
    {
        // Summing the three kinds lets one comparison serve whichever dialog is under test. The
        // count grows for the whole test, so compare it with a value taken just before the search.
        return m_session->server().received<zarv::data::SelectDocumentRequest>(common::SelectDocument).size()
               + m_session->server().received<zarv::data::SelectDocumentKeyRequest>(common::SelectDocumentKey).size()
               + m_session->server().received<zarv::data::SelectMessageRequest>(common::SelectMessage).size();
    }

    const zarv::data::Folder m_dated = Folder(Dated, "Dated");
    zarv::data::FolderKey m_datedKey;
    const zarv::data::Folder m_clockChanges = Folder(36120, "Clock changes");
    zarv::data::FolderKey m_clockChangesKey;
};

// 2011-12-30 did not exist in Pacific/Apia: its clocks went from 29 December
// 24:00 (UTC-10) to 31 December 00:00 (UTC+14), at 2011-12-30 10:00 UTC.
struct SkippedDayCase
{
    // For dates: 0 equal, 1 not equal, 2 less than, 3 greater than, 4 less than or equal, 5
    // greater than or equal.
    int predicate;
    QDate date;
    std::vector<QString> found;  // none: the criterion is refused
    bool refused;
};

// The same names stand in the name column of all three dialogs, so one list of expected records
// serves each kind.
const QString BeforeTheJump = QStringLiteral("Before the jump");
const QString AfterTheJump = QStringLiteral("After the jump");
const QString Summer1965 = QStringLiteral("Summer of 1965");

TEST_F(SearchDatesTest, ADayThatTheLocalTimeSkippedIsSearchedBeforeOrAfterOrRefused)
{
    testsupport::ScopedTimeZone apia("Pacific/Apia");
    const QDate skipped(2011, 12, 30);
    // The skipped day has no length: it begins and ends at 2011-12-30 10:00 UTC. "Less than" and
    // "less than or equal" therefore find the same records, as do the two "greater" predicates,
    // while "equal" and "not equal" have no span to compare with and are refused.
    const SkippedDayCase cases[] = {
        {2, skipped, {BeforeTheJump, Summer1965}, false},  // less than
        {4, skipped, {BeforeTheJump, Summer1965}, false},  // less than or equal
        {3, skipped, {AfterTheJump}, false},               // greater than
        {5, skipped, {AfterTheJump}, false},               // greater than or equal
        {0, skipped, {}, true},                            // equal
        {1, skipped, {}, true},                            // not equal
        {0, skipped.addDays(-1), {BeforeTheJump}, false},  // the day before, which ended at the jump
        {0, skipped.addDays(1), {AfterTheJump}, false},    // the day after, which began at it
    };
    for (const DialogKind& kind : kinds()) {
        for (const SkippedDayCase& test : cases) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(test.predicate) + " "
                         + test.date.toString(Qt::ISODate).toStdString());
            const std::unique_ptr<QDialog> dialog = kind.make();
            setRow(*dialog, 0, kind.creationSubject, test.predicate, QString(), test.date);
            // Taken after the criterion is set and before the search, so any request between here
            // and the check belongs to this search.
            const std::size_t before = searchesReceived();
            search(*dialog);
            if (test.refused) {
                EXPECT_EQ(before, searchesReceived()) << "nothing is asked";
                EXPECT_THAT(column(*dialog, kind.nameColumn), IsEmpty());
                EXPECT_EQ(QStringLiteral("There was no 2011-12-30 in this computer's time zone: its clocks skipped "
                                         "that day, so no date is equal to it and every date is not equal to it. "
                                         "Search before or after it, or choose another day."),
                          note(*dialog));
            } else {
                EXPECT_THAT(column(*dialog, kind.nameColumn), UnorderedElementsAreArray(test.found));
                EXPECT_EQ(QString(), note(*dialog));
            }
        }
    }
    // What the folder dialog sent for "less than or equal" on the skipped day.
    const auto sent = m_session->server().received<zarv::data::SelectDocumentRequest>(common::SelectDocument);
    // Guards the index below. The folder dialog is first in kinds() and "less than or equal" is
    // second in cases, which makes it sent[1].
    ASSERT_GE(sent.size(), 2U);
    // A day's "or equal" is sent as less than the instant at which the day ends. The skipped day
    // ends where it begins, hence 10:00:00 UTC, and the "or equal" field stays empty.
    EXPECT_THAT(sent[1].document_creation_date_less_than(), ElementsAre("2011-12-30 10:00:00"));
    EXPECT_THAT(sent[1].document_creation_date_less_than_or_equal(), IsEmpty());
}

// Under "Any of the following", "Equal" to the skipped day finds nothing
// itself, and what the other criterion finds.
TEST_F(SearchDatesTest, EqualToASkippedDayAmongAnyFindsNothingOfItsOwn)
{
    // The same criterion alone is refused with a note under "all"; under "any" it simply adds
    // nothing, so there is no note here.
    testsupport::ScopedTimeZone apia("Pacific/Apia");
    for (const DialogKind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<QDialog> dialog = kind.make();
        chooseAny(*dialog, true);
        setRow(*dialog, 0, kind.creationSubject, 0, QString(), QDate(2011, 12, 30));
        search(*dialog);
        EXPECT_EQ(QString(), note(*dialog));
        EXPECT_THAT(column(*dialog, kind.nameColumn), IsEmpty());
        // Added to the same dialog, so row 0 still holds the skipped day while row 1 brings in the
        // one record.
        setRow(*dialog, 1, kind.nameSubject, 0, Summer1965, QDate());
        search(*dialog);
        EXPECT_THAT(column(*dialog, kind.nameColumn), ElementsAre(Summer1965));
    }
}

// Havana's days of 23 and 25 hours (searchdates.textproto, "Clock changes"),
// each with a record in the half hour before it, in its first and last hour
// and in the half hour after it.
const QDate Havana23(2012, 4, 1);
// With clocks going back from 01:00 to 00:00, this day runs from 04:00 UTC to 05:00 UTC on the
// 5th, 25 hours. On 1 April they went from 00:00 to 01:00, so that day runs from 05:00 UTC to
// 04:00 UTC on the 2nd, 23 hours. Adding 24 hours to a day's start would miss its end both times.
const QDate Havana25(2012, 11, 4);
const QString Late31March = QStringLiteral("Late on 31 March");
const QString Early1April = QStringLiteral("Early on 1 April");
const QString Late1April = QStringLiteral("Late on 1 April");
const QString Early2April = QStringLiteral("Early on 2 April");
const QString Late3November = QStringLiteral("Late on 3 November");
const QString Early4November = QStringLiteral("Early on 4 November");
const QString Late4November = QStringLiteral("Late on 4 November");
const QString Early5November = QStringLiteral("Early on 5 November");

struct ChangedDayCase
{
    int predicate;
    QDate date;
    // True for "any of the following", false for "all"; it matters for the outcome once there is a
    // second criterion.
    bool anyOf;
    bool withName;  // a second criterion, a name like "%", which all records meet
    std::vector<QString> found;
    bool refused;
};

TEST_F(SearchDatesTest, DaysOf23And25HoursFindTheRecordsOfTheLocalDay)
{
    testsupport::ScopedTimeZone havana("America/Havana");
    const std::vector<QString> april = {Late31March, Early1April, Late1April, Early2April};
    const std::vector<QString> november = {Late3November, Early4November, Late4November, Early5November};
    // Takes the first list by value, so april and november stay unchanged for the other cases. The
    // order of the joined list does not matter, as the check below ignores it.
    const auto with = [](std::vector<QString> names, const std::vector<QString>& more) {
        names.insert(names.end(), more.begin(), more.end());
        return names;
    };
    // "Equal" and "not equal" work alone under both choices, and "equal" also beside a name under
    // "all". The last two cases are the refused mixes: "equal" beside a name under "any", and "not
    // equal" beside a name under "all". Under "any", the name "%" meets all records, so the case
    // with predicate 5 finds all eight.
    const ChangedDayCase cases[] = {
        {0, Havana25, false, false, {Early4November, Late4November}, false},
        {0, Havana25, true, false, {Early4November, Late4November}, false},
        {0, Havana25, false, true, {Early4November, Late4November}, false},
        {1, Havana25, true, false, with(april, {Late3November, Early5November}), false},
        {1, Havana25, false, false, with(april, {Late3November, Early5November}), false},
        {2, Havana25, false, false, with(april, {Late3November}), false},
        {4, Havana25, false, false, with(april, {Late3November, Early4November, Late4November}), false},
        {3, Havana25, false, false, {Early5November}, false},
        {5, Havana25, true, true, with(april, november), false},
        {5, Havana25, false, false, {Early4November, Late4November, Early5November}, false},
        {0, Havana23, false, false, {Early1April, Late1April}, false},
        {4, Havana23, false, false, {Late31March, Early1April, Late1April}, false},
        {3, Havana23, false, false, with({Early2April}, november), false},
        {1, Havana23, false, false, with({Late31March, Early2April}, november), false},
        {0, Havana25, true, true, {}, true},
        {1, Havana23, false, true, {}, true},
    };
    for (const DialogKind& kind : clockChangeKinds()) {
        for (const ChangedDayCase& test : cases) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(test.predicate) + " "
                         + test.date.toString(Qt::ISODate).toStdString() + (test.anyOf ? " any" : " all")
                         + (test.withName ? " with a name" : ""));
            const std::unique_ptr<QDialog> dialog = kind.make();
            chooseAny(*dialog, test.anyOf);
            setRow(*dialog, 0, kind.creationSubject, test.predicate, QString(), test.date);
            if (test.withName) {
                // Predicate 2 on a name is the pattern match, so this criterion holds for every
                // record and cannot narrow the result.
                setRow(*dialog, 1, kind.nameSubject, 2, QStringLiteral("%"), QDate());
            }
            // Taken once for both rounds, so a refused search must send nothing the second time
            // either.
            const std::size_t before = searchesReceived();
            // Twice: the same records on every call.
            for (int round = 0; round < 2; ++round) {
                search(*dialog);
                if (test.refused) {
                    EXPECT_EQ(before, searchesReceived()) << "nothing is asked";
                    EXPECT_THAT(column(*dialog, kind.nameColumn), IsEmpty());
                    // Checks just the part of the note that gives the reason, so the rest of its
                    // wording may change without touching this test.
                    EXPECT_TRUE(note(*dialog).contains(QStringLiteral("was not 24 hours long")))
                        << note(*dialog).toStdString();
                } else {
                    EXPECT_THAT(column(*dialog, kind.nameColumn), UnorderedElementsAreArray(test.found));
                    EXPECT_EQ(QString(), note(*dialog));
                }
            }
        }
    }
}

TEST_F(SearchDatesTest, DatesBefore1970ShowInLocalTime)
{
    testsupport::ScopedTimeZone london("Europe/London");
    for (const DialogKind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<QDialog> dialog = kind.make();
        // Searched with no criterion set, which lists all the dated records; the one from 1965 is
        // then picked out by its name.
        search(*dialog);
        const QStringList names = column(*dialog, kind.nameColumn);
        const int row = static_cast<int>(names.indexOf(Summer1965));
        // indexOf() gives -1 when the name is missing, and at() must not be called with that.
        ASSERT_GE(row, 0);
        // Noon UTC, in British Summer Time.
        EXPECT_EQ(QStringLiteral("1965-06-01 13:00:00"), column(*dialog, kind.creationColumn).at(row));
        // The record's second date is the same instant, so it must be shifted from 12:00 to 13:00
        // like the first.
        EXPECT_EQ(QStringLiteral("1965-06-01 13:00:00"), column(*dialog, kind.creationColumn + 1).at(row));
    }
}

}  // namespace
