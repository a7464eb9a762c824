// The restore-document wizard against the test server (the deleted documents
// and folders of accountwizards.textproto), with the clock fixed at
// 2024-03-05 12:00:00 UTC: the deleted-document page, the target-folder page,
// the lookups and the confirmation.

#include "library/common/clock.h"
#include "library/gui/dialogs/documentrevisiondialog.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/unreadlist.h"
#include "library/network/messagedispatcher.h"
#include "product/client/view/account/restoredocumentselectdocumentwizardpage.h"
#include "product/client/view/account/restoredocumentselectfolderwizardpage.h"
#include "product/client/view/account/restoredocumentwizard.h"
#include "product/client/view/shared/screenarea.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/scopedtimezone.h"
#include "tests/view/account/accountwizardstestsupport.h"

#include "document3.pb.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPoint>
#include <QRadioButton>
#include <QRect>
#include <QSize>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using accountwizardstest::DanaSession;
using testsupport::BoxesDuring;
using testsupport::ChildWithText;

// Both pages show this warning on Next when the folder about to receive the document already holds
// its name. The tests compare the whole text, so a change to the wording in the wizard has to be
// repeated here.
const char* const NameClash = "The selected folder already contains a document with the same name as the name of the "
                              "document to be restored.";

// The value is in the local time of the process, so the instant it names depends on the zone the
// running fixture has set. In the default fixture 12:00 is noon UTC; in OneHourAheadTest it is
// 11:00 UTC.
QDateTime Local(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// A double click as the user makes it: a click, then the second press.
void DoubleClick(QListWidget* list, QListWidgetItem* item)
{
    // The item is read once, before the clicks. The second press may make the page refill the list
    // and so delete the item, which is why nothing after this line may use it. The point is in
    // viewport coordinates, so the events go to the viewport and not to the list itself.
    const QPoint centre = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

// Rows as "name | date deleted".
using Rows = std::vector<std::string>;

// Builds the wizard on a server, a clock and a time zone of its own and leaves it on the
// deleted-document page with the default period. The derived fixtures change the zone or the
// server's faults through the constructor, or walk further in SetUp.
class RestoreWizardTest : public ::testing::Test
{
protected:
    explicit RestoreWizardTest(const char* zone = "UTC", const std::vector<std::string>& faults = {})
        : m_zone(zone)
        , m_session(faults)
    {}

    void SetUp() override
    {
        testsupport::PrepareClient();
        // The wizard is built in SetUp and not with the other members, so that FailedQueryTest can
        // run this whole function inside BoxesDuring and catch the warning that appears on the way
        // to the page.
        m_wizard.emplace(nullptr);
        m_wizard->show();
        m_page = m_wizard->findChild<RestoreDocumentSelectDocumentWizardPage*>();
        m_folderPage = m_wizard->findChild<RestoreDocumentSelectFolderWizardPage*>();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use the
        // pointers found here without checking them again.
        ASSERT_TRUE(m_page && m_folderPage);
        // The two editors are told apart by nothing but their order among the page's children:
        // From must be created before To. The size check catches a third editor, but not a swapped
        // pair.
        const QList<QDateTimeEdit*> editors = m_page->findChildren<QDateTimeEdit*>();
        ASSERT_EQ(editors.size(), 2);
        m_from = editors[0];
        m_to = editors[1];
        m_table = m_page->findChild<QTableWidget*>();
        m_revisions = m_page->findChild<QListWidget*>();
        // The radio buttons are found by their visible text, so a reworded label fails the
        // assertion below and with it each test of this fixture.
        m_original = ChildWithText<QRadioButton>(
            *m_page, QStringLiteral("Automatically restore the document in the folder that contained it"));
        m_selected = ChildWithText<QRadioButton>(
            *m_page, QStringLiteral("Manually select the folder in which the document is to be restored"));
        ASSERT_TRUE(m_table && m_revisions && m_original && m_selected);
        m_folders = m_folderPage->findChild<QListWidget*>();
        ASSERT_NE(m_folders, nullptr);
        // The wizard opens on an earlier page, and this step enters the deleted-document page. The
        // tests rely on starting there, which the next line asserts.
        m_wizard->next();
        ASSERT_EQ(m_wizard->currentId(), RestoreDocumentWizard::SelectDocumentPage);
    }

    Rows rows() const
    {
        // Column 0 is the name and column 1 the date. Both items of each row must exist, because
        // their texts are read without a check. The table is read anew on each call, so a test can
        // compare before and after an edit.
        Rows texts;
        for (int row = 0; row < m_table->rowCount(); ++row) {
            texts.push_back(m_table->item(row, 0)->text().toStdString() + " | "
                            + m_table->item(row, 1)->text().toStdString());
        }
        return texts;
    }

    QStringList revisionTexts() const
    {
        QStringList texts;
        for (int row = 0; row < m_revisions->count(); ++row) {
            texts << m_revisions->item(row)->text();
        }
        return texts;
    }

    // The record behind the selected revision.
    zarv::data::Document selectedRevision() const
    {
        const QList<QListWidgetItem*> selected = m_revisions->selectedItems();
        // With nothing selected the result is an empty record with id 0 and an empty body. A test
        // that expects a certain revision then fails on the comparison instead of reading the
        // front of an empty list.
        if (selected.isEmpty()) {
            return {};
        }
        return selected.front()->data(recorditems::DeletedDocumentRole).value<zarv::data::Document>();
    }

    // Every document deleted in March.
    void listMarch() { m_from->setDateTime(Local(2024, 3, 1, 0)); }

    void click(int row, int column)
    {
        QTableWidgetItem* item = m_table->item(row, column);
        // This assertion leaves click() alone, not the test that called it: the test is marked as
        // failed but runs on. A row or column out of range ends here, as item() returns null for
        // it.
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, m_table->visualItemRect(item).center());
    }

    // Clicks the name of the first row of that name.
    void clickName(const QString& name)
    {
        for (int row = 0; row < m_table->rowCount(); ++row) {
            // The comparison is case-sensitive, and the fixture relies on that: "Agenda" and
            // "agenda" are different documents. Of the two rows named "Agenda" the upper one is
            // clicked, which is the one deleted last.
            if (m_table->item(row, 0)->text() == name) {
                click(row, 0);
                return;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }

    // Reads the button and not the page's isComplete(). QWizard updates the button when the page
    // emits completeChanged(), so a page that changes its state without the signal fails the tests
    // too.
    bool nextEnabled() const { return m_wizard->button(QWizard::NextButton)->isEnabled(); }

    // Next; the texts of the warnings shown.
    QStringList pressNext()
    {
        QStringList texts;
        // next() is called directly, so this works even when the button is disabled. An empty
        // result does not prove that the wizard moved on: a page may refuse without a word, as
        // NextRefusesARevisionOfAnotherDocument shows. Callers therefore check currentId() as
        // well.
        for (const testsupport::ShownBox& box : BoxesDuring([this] { m_wizard->next(); })) {
            EXPECT_EQ(box.icon, QMessageBox::Warning);
            EXPECT_EQ(box.title, QStringLiteral("Restore Document"));
            texts << box.text;
        }
        return texts;
    }

    // Call this on the confirmation page only. The text edit is looked up on the current page and
    // used without a check, which is why most callers assert currentId() first.
    QString confirmation() const { return m_wizard->currentPage()->findChild<QTextEdit*>()->toPlainText(); }

    // The order of these members matters. They are built from top to bottom, so the zone and the
    // clock are set before the session starts, and destroyed in reverse, so the wizard goes while
    // the server, the clock and the zone still stand.
    testsupport::ScopedTimeZone m_zone;
    // The default period is derived from this instant: To is noon on 5 March, which is also the
    // maximum of both editors, and From is one day earlier, noon on 4 March. A zone other than UTC
    // shifts what the editors show, not the instant.
    common::FixedClock m_clock{boost::posix_time::time_from_string("2024-03-05 12:00:00")};
    DanaSession m_session;
    std::optional<RestoreDocumentWizard> m_wizard;
    // The wizard owns the pages and widgets that these pointers name. They are set in SetUp and
    // hold for as long as m_wizard does.
    RestoreDocumentSelectDocumentWizardPage* m_page = nullptr;
    RestoreDocumentSelectFolderWizardPage* m_folderPage = nullptr;
    QDateTimeEdit* m_from = nullptr;
    QDateTimeEdit* m_to = nullptr;
    QTableWidget* m_table = nullptr;
    QListWidget* m_revisions = nullptr;
    QRadioButton* m_original = nullptr;
    QRadioButton* m_selected = nullptr;
    QListWidget* m_folders = nullptr;
};

TEST_F(RestoreWizardTest, FirstEntryListsTheLastDay)
{
    EXPECT_EQ(m_wizard->windowTitle(), QStringLiteral("Restore Document Wizard"));
    EXPECT_EQ(m_page->title(), QStringLiteral("Restore Document"));
    EXPECT_EQ(m_from->dateTime(), Local(2024, 3, 4, 12));
    EXPECT_EQ(m_to->dateTime(), Local(2024, 3, 5, 12));
    EXPECT_EQ(m_from->maximumDateTime(), Local(2024, 3, 5, 12));
    EXPECT_EQ(m_to->maximumDateTime(), Local(2024, 3, 5, 12));
    // Both ends of the period count.
    EXPECT_EQ(rows(), (Rows{"Report | 2024-03-04 12:00:00"}));
    EXPECT_TRUE(m_original->isChecked());
    // The choice of the original folder is already checked, but no document has been selected, so
    // there is nothing to go on with.
    EXPECT_FALSE(nextEnabled());
    // Midnight on 6 March lies after the maximum, so the editor holds the value at noon on 5
    // March.
    m_to->setDateTime(Local(2024, 3, 6, 0));
    EXPECT_EQ(m_to->dateTime(), Local(2024, 3, 5, 12));
}

TEST_F(RestoreWizardTest, OneRowPerDocumentByNameWithTheLatestDeletionFirst)
{
    listMarch();
    // Names sort by character code, which puts "agenda" after "Zeta" because lower-case letters
    // follow the upper-case ones. Rows of one name sort by the latest deletion, so 09:00 comes
    // before 08:00. Budget was recorded three times, at 10:00, 11:00 and 12:00, and appears once
    // with the last of them.
    EXPECT_EQ(rows(),
              (Rows{"Agenda | 2024-03-02 09:00:00", "Agenda | 2024-03-02 08:00:00", "Budget | 2024-03-01 12:00:00",
                    "Notes | 2024-03-04 11:00:00", "Report | 2024-03-04 12:00:00", "Zeta | 2024-03-04 10:00:00",
                    "agenda | 2024-03-03 10:00:00"}));
    EXPECT_FALSE(m_table->item(0, 1)->flags() & Qt::ItemIsEditable);
}

TEST_F(RestoreWizardTest, ANameClickListsTheRevisionsNewestFirstAndSelectsTheNewest)
{
    listMarch();
    clickName(QStringLiteral("Budget"));
    EXPECT_EQ(revisionTexts(), (QStringList{"2024-03-01 12:00:00", "2024-03-01 11:00:00", "2024-03-01 10:00:00"}));
    EXPECT_EQ(selectedRevision().document_body(), "<p>Budget three</p>");
    EXPECT_TRUE(nextEnabled());
    // The next page follows from the radio button alone. That Budget's folder already holds the
    // name is found only when Next is pressed, as TheOriginalFolderMayNotHoldTheName shows.
    EXPECT_EQ(m_page->nextId(), RestoreDocumentWizard::ConfirmationPage);
}

TEST_F(RestoreWizardTest, TheDateCellAndTheKeyboardLoadTheRevisionsOfTheRowTheyChoose)
{
    listMarch();
    // Row 2 is Budget, document 13300, and the click goes to its date instead of its name. The key
    // press below then moves to row 1, the Agenda deleted at 08:00, document 13301. Both ways must
    // load the revisions of the new row.
    click(2, 1);
    EXPECT_EQ(m_table->currentRow(), 2);
    EXPECT_EQ(selectedRevision().document_id(), 13300);
    QTest::keyClick(m_table, Qt::Key_Up);
    EXPECT_EQ(m_table->selectedItems().front()->row(), 1);
    EXPECT_EQ(revisionTexts(), (QStringList{"2024-03-02 08:00:00", "2024-03-01 08:00:00"}));
    EXPECT_EQ(selectedRevision().document_id(), 13301);
    // One row at a time.
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      m_table->visualItemRect(m_table->item(4, 0)).center());
    // In a table that allowed several rows, the click with Control held would have added row 4 to
    // row 1. Here it replaces the selection, and the revisions are those of Report, document
    // 13306.
    EXPECT_EQ(m_table->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(selectedRevision().document_id(), 13306);
}

TEST_F(RestoreWizardTest, NextRefusesARevisionOfAnotherDocument)
{
    listMarch();
    clickName(QStringLiteral("Agenda"));
    // Passing the list as parent appends the item and gives the list its ownership. The item then
    // poses as a revision of the clicked "Agenda" while its record belongs to document 13303, a
    // mismatch the user cannot produce by clicking.
    auto* foreign = new QListWidgetItem(QStringLiteral("foreign"), m_revisions);
    zarv::data::Document other;
    other.set_document_id(13303);
    other.set_document_folder_id(13120);
    other.set_document_name("agenda");
    foreign->setData(recorditems::DeletedDocumentRole, QVariant::fromValue(other));
    m_revisions->setCurrentItem(foreign);
    // The refusal is silent: no warning appears, and only the page id below shows that Next had no
    // effect.
    EXPECT_EQ(pressNext(), QStringList());
    EXPECT_EQ(m_wizard->currentId(), RestoreDocumentWizard::SelectDocumentPage);
}

struct CascadeCase
{
    const char* name;
    // Set in this order; an invalid time is not set.
    QDateTime to;
    QDateTime from;
    QDateTime expectedFrom;
    QDateTime expectedTo;
};

// Each case starts from the default period, noon on 4 March to noon on 5 March. In the first, To
// becomes 2 March 00:00, which pulls From back to 1 March 00:00; From then becomes 2 March 06:00,
// after To, and pushes To to 3 March 06:00. In the fourth, From at 5 March 06:00 would push To to
// 6 March 06:00, past the maximum, so To stops at noon on 5 March and From falls back to one day
// before it.
const CascadeCase CascadeCases[] = {
    {"FromAfterToMovesToOneDayLater", Local(2024, 3, 2, 0), Local(2024, 3, 2, 6), Local(2024, 3, 2, 6),
     Local(2024, 3, 3, 6)},
    {"FromAtToMovesToOneDayLater", Local(2024, 3, 2, 0), Local(2024, 3, 2, 0), Local(2024, 3, 2, 0),
     Local(2024, 3, 3, 0)},
    {"FromAtTheMaximumHoldsTheToAtTheMaximum", QDateTime(), Local(2024, 3, 5, 12), Local(2024, 3, 4, 12),
     Local(2024, 3, 5, 12)},
    {"FromLessThanADayBeforeTheMaximumHoldsTheToAtTheMaximum", Local(2024, 3, 5, 0), Local(2024, 3, 5, 6),
     Local(2024, 3, 4, 12), Local(2024, 3, 5, 12)},
    {"ToBeforeFromMovesFromOneDayEarlier", Local(2024, 3, 2, 0), QDateTime(), Local(2024, 3, 1, 0),
     Local(2024, 3, 2, 0)},
    {"ToAtFromMovesFromOneDayEarlier", Local(2024, 3, 4, 12), QDateTime(), Local(2024, 3, 3, 12),
     Local(2024, 3, 4, 12)},
    {"FromBeforeToMovesNothing", QDateTime(), Local(2024, 3, 2, 0), Local(2024, 3, 2, 0), Local(2024, 3, 5, 12)},
};

class CascadeTest : public RestoreWizardTest, public ::testing::WithParamInterface<CascadeCase>
{};

TEST_P(CascadeTest, ThePeriodKeepsItsFromBeforeItsTo)
{
    const CascadeCase& test = GetParam();
    // Each edit may move the other editor, so the order is part of the case. A default-constructed
    // QDateTime is invalid and leaves its editor as it was.
    if (test.to.isValid()) {
        m_to->setDateTime(test.to);
    }
    if (test.from.isValid()) {
        m_from->setDateTime(test.from);
    }
    EXPECT_EQ(m_from->dateTime(), test.expectedFrom);
    EXPECT_EQ(m_to->dateTime(), test.expectedTo);
}

// gtest builds the test names from these strings, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Edits, CascadeTest, ::testing::ValuesIn(CascadeCases), [](const auto& info) {
    return std::string(info.param.name);
});

// One hour ahead of UTC all year.
class OneHourAheadTest : public RestoreWizardTest
{
protected:
    // The sign in a POSIX zone string is the reverse of the usual one: "XXX-1" means that UTC is
    // local time minus one hour. The string has no daylight-saving rule, so the offset stays the
    // same in summer.
    OneHourAheadTest()
        : RestoreWizardTest("XXX-1")
    {}
};

TEST_F(OneHourAheadTest, ThePeriodTravelsInUtcAndDatesShowInLocalTime)
{
    EXPECT_EQ(m_to->dateTime(), Local(2024, 3, 5, 13));
    // Local 09:30 to 10:30 is 08:30 to 09:30 UTC: the home Agenda (09:00 UTC)
    // lies in it, the Letters Agenda (08:00 UTC) does not.
    m_from->setDateTime(Local(2024, 3, 2, 9, 30));
    m_to->setDateTime(Local(2024, 3, 2, 10, 30));
    // The deletion at 09:00 UTC is shown as 10:00. A period sent without conversion would look for
    // 09:30 to 10:30 UTC and miss it.
    EXPECT_EQ(rows(), (Rows{"Agenda | 2024-03-02 10:00:00"}));
}

class NewYorkTest : public RestoreWizardTest
{
protected:
    // This zone changes its offset during the year: July 1969 is four hours behind UTC, December
    // 1969 and February 2024 are five. The revision that ended at 18:30 on the last day of 1969
    // ended at 23:30 UTC, just before the Unix epoch, so its time as Unix seconds is negative.
    NewYorkTest()
        : RestoreWizardTest("America/New_York")
    {}
};

// Almanac's first revision began in July 1969 and ended on the last evening
// of 1969 in New York: its dates show in both lists and the confirmation.
TEST_F(NewYorkTest, RevisionsOf1969ShowTheirLocalDates)
{
    m_from->setDateTime(Local(2024, 2, 10, 0));
    m_to->setDateTime(Local(2024, 2, 11, 0));
    ASSERT_EQ(rows(), (Rows{"Almanac | 2024-02-10 05:00:00"}));
    clickName(QStringLiteral("Almanac"));
    ASSERT_EQ(revisionTexts(), (QStringList{"2024-02-10 05:00:00", "1969-12-31 18:30:00"}));
    // Selects the older revision in place of the newest one, which the click on the name had
    // chosen.
    m_revisions->setCurrentRow(1);
    EXPECT_EQ(selectedRevision().document_body(), "<p>Almanac of 1969</p>");
    EXPECT_EQ(pressNext(), QStringList());
    ASSERT_EQ(m_wizard->currentId(), RestoreDocumentWizard::ConfirmationPage);
    // The list shows when a revision ended, 1969-12-31 18:30:00, while the confirmation names it
    // by its start, 1969-07-20 16:17:40. The two dates differ for the same record.
    EXPECT_EQ(confirmation(), QStringLiteral("Click Finish to restore 'Almanac' (revision 1969-07-20 16:17:40) in the "
                                             "'Archive' folder."));
}

TEST_F(RestoreWizardTest, AGoneFolderSwitchesToAPickedFolder)
{
    listMarch();
    clickName(QStringLiteral("Zeta"));
    EXPECT_TRUE(m_selected->isChecked());
    EXPECT_FALSE(m_original->isEnabled());
    EXPECT_TRUE(nextEnabled());
    // With the manual choice checked the next page is the folder page; with the original folder
    // checked the wizard goes straight to the confirmation.
    EXPECT_EQ(m_page->nextId(), RestoreDocumentWizard::SelectFolderPage);
    // Another document sets the buttons back.
    clickName(QStringLiteral("Budget"));
    EXPECT_TRUE(m_original->isEnabled());
    EXPECT_TRUE(m_original->isChecked());
    // A folder id that two records share is no folder either.
    clickName(QStringLiteral("Notes"));
    EXPECT_TRUE(m_selected->isChecked());
    EXPECT_EQ(pressNext(), QStringList());
    EXPECT_EQ(m_wizard->currentId(), RestoreDocumentWizard::SelectFolderPage);
}

TEST_F(RestoreWizardTest, TheOriginalFolderMayNotHoldTheName)
{
    listMarch();
    clickName(QStringLiteral("Budget"));
    EXPECT_EQ(pressNext(), QStringList{QString::fromLatin1(NameClash)});
    EXPECT_EQ(m_wizard->currentId(), RestoreDocumentWizard::SelectDocumentPage);
    // A refused Next leaves no target behind: the folder id is still 0, as before the first
    // attempt.
    EXPECT_EQ(m_wizard->getDocumentFolderId(), 0);
    // The user picks a folder instead.
    m_selected->click();
    // The same document passes now, since with the manual choice this page has no folder to check.
    // The name is checked again on the folder page, against the folder picked there.
    EXPECT_EQ(pressNext(), QStringList());
    EXPECT_EQ(m_wizard->currentId(), RestoreDocumentWizard::SelectFolderPage);
}

TEST_F(RestoreWizardTest, TheOriginalFolderGoesToTheConfirmation)
{
    listMarch();
    clickName(QStringLiteral("Report"));
    EXPECT_EQ(pressNext(), QStringList());
    ASSERT_EQ(m_wizard->currentId(), RestoreDocumentWizard::ConfirmationPage);
    EXPECT_EQ(m_wizard->getDocumentFolderId(), accountwizardstest::Folder2024Id);
    EXPECT_EQ(m_wizard->getDocumentFolderName(), QStringLiteral("2024"));
    // The revision is its start, in local time.
    EXPECT_EQ(confirmation(), QStringLiteral("Click Finish to restore 'Report' (revision 2024-03-01 07:00:00) in the "
                                             "'2024' folder."));
    const zarv::data::Document document = m_wizard->getDocument();
    EXPECT_EQ(document.document_id(), 13306);
    EXPECT_EQ(document.document_body(), "<p>Old report</p>");
    // The record returned is the selected revision itself. The end of its period is the date that
    // the table shows as the date deleted.
    EXPECT_EQ(document.sys_period().to(), "2024-03-04 12:00:00");
    m_wizard->button(QWizard::FinishButton)->click();
    EXPECT_EQ(m_wizard->result(), QDialog::Accepted);
}

TEST_F(RestoreWizardTest, TheHomeFolderIsLookedUpAndNamedHomeFolder)
{
    listMarch();
    click(0, 0);
    EXPECT_EQ(pressNext(), QStringList());
    ASSERT_EQ(m_wizard->currentId(), RestoreDocumentWizard::ConfirmationPage);
    EXPECT_EQ(m_wizard->getDocumentFolderId(), accountwizardstest::HomeFolderId);
    EXPECT_EQ(confirmation(), QStringLiteral("Click Finish to restore 'Agenda' (revision 2024-03-01 07:00:00) in the "
                                             "'Home Folder' folder."));
}

TEST_F(RestoreWizardTest, FinishRefusesAnIncompleteChoice)
{
    listMarch();
    click(0, 0);
    m_wizard->next();
    ASSERT_EQ(m_wizard->currentId(), RestoreDocumentWizard::ConfirmationPage);
    QWizardPage* page = m_wizard->currentPage();
    // An empty name is accepted for the home folder, which the confirmation calls 'Home Folder' by
    // itself, but not for another folder. Letters without a name is therefore an incomplete
    // choice.
    m_wizard->setDocumentFolderId(accountwizardstest::LettersFolderId);
    m_wizard->setDocumentFolderName(QString());
    // QWizard calls initializePage() when a page is entered. This page was entered before the
    // target was changed, so it is called again by hand to rebuild the text.
    page->initializePage();
    EXPECT_EQ(confirmation(), QString());
    m_wizard->button(QWizard::FinishButton)->click();
    EXPECT_TRUE(m_wizard->isVisible());
    EXPECT_EQ(m_wizard->currentId(), RestoreDocumentWizard::ConfirmationPage);
}

TEST_F(RestoreWizardTest, ARevisionDoubleClickedShowsIt)
{
    listMarch();
    clickName(QStringLiteral("Budget"));
    QString title;
    // The handler has to be in place before the double click, because the modal dialog holds up
    // the test until it is closed. It runs within the DoubleClick call, so the reference to the
    // local title is valid, and its reject() lets the test go on.
    testsupport::WhenModal<DocumentRevisionDialog>([&title](DocumentRevisionDialog* dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    // Item 2 is the oldest of the three revisions, and the title repeats the date listed for it,
    // 10:00:00.
    DoubleClick(m_revisions, m_revisions->item(2));
    EXPECT_EQ(title, QStringLiteral("Document 'Budget' (revision 2024-03-01 10:00:00)"));
}

// The answer of a look-up, or nothing when it failed.
template <typename Answer>
std::optional<Answer> AnswerOf(const ServerResult<Answer>& result)
{
    // The test on result asks whether an answer arrived, not what it says. A look-up that answered
    // false becomes an optional holding false, while a failed one becomes empty, so EXPECT_EQ with
    // false does not pass for a failure.
    return result ? std::optional<Answer>(*result) : std::nullopt;
}

std::optional<std::string> FolderNameOf(int folderId)
{
    const auto folder = RestoreDocumentWizard::GetFolder(folderId);
    return folder ? std::optional<std::string>(folder->folder_name()) : std::nullopt;
}

// What the wizard says of a folder that it finds as no one record.
QString WhyNoFolder(int folderId)
{
    // The text passed in comes back only when the folder is gone; other failures have a text of
    // their own. A marker such as "(gone)" thus shows which of the two happened.
    return RestoreDocumentWizard::GetFolder(folderId).failureText(QStringLiteral("(gone)"));
}

// The wizard's size where the screen has room, and what a screen of
// 1024 x 768 holds, with Back, Next and Cancel on it.
TEST(RestoreWizardScreenTest, TheWizardFitsTheScreenItOpensOn)
{
    testsupport::PrepareClient();
    {
        screenarea::ScopedAvailableScreenArea large(QRect(0, 0, 1920, 1080));
        const RestoreDocumentWizard wizard(nullptr);
        EXPECT_EQ(wizard.minimumSize(), QSize(1280, 720));
    }
    // The usual minimum of 1280 x 720 is wider than this screen, so the wizard has to settle for
    // less here. The first screen area ended with its block, so only this one applies.
    const QRect screen(0, 0, 1024, 768);
    screenarea::ScopedAvailableScreenArea small(screen);
    RestoreDocumentWizard wizard(nullptr);
    // The window must be shown before it is measured: its frame and the visibility of its buttons
    // are not settled until then.
    wizard.show();
    EXPECT_TRUE(screen.contains(wizard.frameGeometry()))
        << wizard.frameGeometry().width() << "x" << wizard.frameGeometry().height();
    for (const QWizard::WizardButton which : {QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton}) {
        const QAbstractButton* button = wizard.button(which);
        ASSERT_TRUE(button->isVisible()) << which;
        // A button's own geometry is relative to its parent, so its corner is mapped to global
        // coordinates before it is compared with the screen.
        EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()))) << which;
    }
}

TEST(RestoreDocumentLookups, AskTheServer)
{
    testsupport::PrepareClient();
    DanaSession session;
    EXPECT_EQ(FolderNameOf(accountwizardstest::ArchiveFolderId), "Archive");
    // Two folders of one id, or none, are no folder: never an empty record
    // in its place, and each says why.
    const auto twins = RestoreDocumentWizard::GetFolder(accountwizardstest::TwinsFolderId);
    // Twins and gone both convert to false, yet they differ: several() marks an id that more than
    // one record carries, which is told as an unreadable reply, and gone() an id that has none.
    EXPECT_FALSE(twins);
    EXPECT_TRUE(twins.several());
    EXPECT_EQ(WhyNoFolder(accountwizardstest::TwinsFolderId), QStringLiteral("The server's reply could not be read."));
    const auto gone = RestoreDocumentWizard::GetFolder(13999);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(gone.gone());
    EXPECT_EQ(WhyNoFolder(13999), QStringLiteral("(gone)"));
    EXPECT_EQ(restoredocument::FolderGoneText(), QStringLiteral("Folder does not exist."));
    EXPECT_EQ(
        AnswerOf(RestoreDocumentWizard::IsFolderParentOfDocumentName(accountwizardstest::LettersFolderId, "budget")),
        true);
    EXPECT_EQ(
        AnswerOf(RestoreDocumentWizard::IsFolderParentOfDocumentName(accountwizardstest::LettersFolderId, "Budget")),
        false);
    // Unlike the look-up by name, this one goes by document id: 13200 lies in Archive, 13300 does
    // not.
    EXPECT_EQ(AnswerOf(RestoreDocumentWizard::IsFolderParentOfDocument(accountwizardstest::ArchiveFolderId, 13200)),
              true);
    EXPECT_EQ(AnswerOf(RestoreDocumentWizard::IsFolderParentOfDocument(accountwizardstest::ArchiveFolderId, 13300)),
              false);
}

// A look-up that failed answers nothing, neither "no folder" nor "no
// document", and says why.
struct LookupFailure
{
    const char* name;
    const char* fault;
    const char* text;
};

// The first two faults are refusals, and the code they carry reappears in the text, 74 or 42501.
// The other two yield no code, so their texts name only what went wrong.
const LookupFailure LookupFailures[] = {
    {"ErrorCodes", "error-codes=74,0", "The server refused the request (code 74)."},
    {"SqlState", "refuse-sqlc=42501", "The server refused the request (code 42501)."},
    {"NoReply", "no-reply", "No reply from the server."},
    {"Unreadable", "unreadable-reply", "The server's reply could not be read."},
};

class RestoreDocumentLookupFailure : public ::testing::TestWithParam<LookupFailure>
{};

TEST_P(RestoreDocumentLookupFailure, AnswersNothingAndSaysWhy)
{
    testsupport::PrepareClient();
    DanaSession failing({GetParam().fault});
    const QString text = QString::fromLatin1(GetParam().text);
    const auto folder = RestoreDocumentWizard::GetFolder(accountwizardstest::ArchiveFolderId);
    EXPECT_FALSE(folder);
    EXPECT_FALSE(folder.read());
    // The marker for a gone folder must not come back here: a request that failed says nothing
    // about whether the folder exists.
    EXPECT_EQ(folder.failureText(QStringLiteral("(gone)")), text);
    const auto byId = RestoreDocumentWizard::IsFolderParentOfDocument(accountwizardstest::ArchiveFolderId, 13200);
    EXPECT_FALSE(byId);
    EXPECT_EQ(byId.failureText(), text);
    const auto byName =
        RestoreDocumentWizard::IsFolderParentOfDocumentName(accountwizardstest::LettersFolderId, "budget");
    EXPECT_FALSE(byName);
    EXPECT_EQ(byName.failureText(), text);
}

INSTANTIATE_TEST_SUITE_P(Faults,
                         RestoreDocumentLookupFailure,
                         ::testing::ValuesIn(LookupFailures),
                         [](const auto& info) { return std::string(info.param.name); });

const char* const Refused74 = "The server refused the request (code 74).";

// Another server of the fixture, with the faults given; the transport is
// pointed at it when it starts.
class OtherServer
{
public:
    explicit OtherServer(const std::vector<std::string>& faults = {})
        : m_process(faults, testsupport::TestServerProcess::FixturePath(accountwizardstest::Fixture))
    {
        // Nothing sets the port back when this object is destroyed. A test that goes on afterwards
        // must call m_session.pointHere() or start another OtherServer, or its requests go to a
        // server that has stopped.
        MessageDispatcher::setServerPort(m_process.port());
    }

private:
    testsupport::TestServerProcess m_process;
};

TEST_F(RestoreWizardTest, NextTellsALookUpThatFailedAndStays)
{
    listMarch();
    clickName(QStringLiteral("Report"));
    ASSERT_TRUE(nextEnabled());
    // The folder that held the document, then the documents of that folder.
    for (const char* fault : {"error-codes=74,0@40", "error-codes=74,0@37"}) {
        SCOPED_TRACE(fault);
        const OtherServer failing({fault});
        EXPECT_EQ(pressNext(), QStringList{QString::fromLatin1(Refused74)});
        EXPECT_EQ(m_wizard->currentId(), RestoreDocumentWizard::SelectDocumentPage);
        // Neither failure may leave half a choice, so the target is still unset after both rounds,
        // and the final Next starts from the same state as the first.
        EXPECT_EQ(m_wizard->getDocumentFolderId(), 0);
    }
    m_session.pointHere();
    EXPECT_EQ(pressNext(), QStringList());
    EXPECT_EQ(m_wizard->currentId(), RestoreDocumentWizard::ConfirmationPage);
}

// The server cannot look folders up.
class FolderLookupFailsTest : public RestoreWizardTest
{
protected:
    // The suffix "@40" limits the fault to the requests for folders. The query of deleted
    // documents still works, so the table fills and its rows can be clicked.
    FolderLookupFailsTest()
        : RestoreWizardTest("UTC", {"error-codes=74,0@40"})
    {}

    QToolButton* homeButton() const { return m_folderPage->findChildren<QToolButton*>().at(1); }
};

TEST_F(FolderLookupFailsTest, TheFolderThatHeldTheDocumentIsNotTakenForGone)
{
    listMarch();
    // Zeta's folder is gone; Report's is there. Neither can be looked up.
    for (const char* name : {"Zeta", "Report"}) {
        SCOPED_TRACE(name);
        // The folder is looked up as soon as the row is clicked, so the warning comes here and not
        // at Next. A folder that is gone would switch to the manual choice; a failed look-up
        // leaves the original choice checked and enabled but blocks Next.
        const auto boxes = BoxesDuring([this, name] { clickName(QString::fromLatin1(name)); });
        ASSERT_EQ(boxes.size(), 1U);
        EXPECT_EQ(boxes[0].text, QString::fromLatin1(Refused74));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Restore Document"));
        EXPECT_TRUE(m_original->isChecked());
        EXPECT_TRUE(m_original->isEnabled());
        EXPECT_FALSE(nextEnabled());
    }
    // The user asks again by choosing the folder again ...
    EXPECT_EQ(BoxesDuring([this] { m_original->click(); }).size(), 1U);
    // The button was already checked, so this click did not toggle it. The page has to act on the
    // click itself for the user to be able to ask again.
    EXPECT_FALSE(nextEnabled());
    // ... or picks a folder himself.
    EXPECT_TRUE(BoxesDuring([this] { m_selected->click(); }).empty());
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(m_page->nextId(), RestoreDocumentWizard::SelectFolderPage);
    // Once the server answers, the choice is decided by its answer.
    const OtherServer answering;
    // The document is still Report, the last name of the loop. Its folder exists, so the answer
    // opens the way to the confirmation.
    EXPECT_TRUE(BoxesDuring([this] { m_original->click(); }).empty());
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(m_page->nextId(), RestoreDocumentWizard::ConfirmationPage);
}

TEST_F(FolderLookupFailsTest, AFolderListingThatFailedLeavesNoTarget)
{
    listMarch();
    // The click brings up the warning of the failed look-up, which the previous test covers. It is
    // caught here and dropped.
    BoxesDuring([this] { clickName(QStringLiteral("Zeta")); });
    m_selected->click();
    EXPECT_EQ(pressNext(), QStringList{QString::fromLatin1(Refused74)});
    ASSERT_EQ(m_wizard->currentId(), RestoreDocumentWizard::SelectFolderPage);
    // The page is entered although its listing failed, but no folder counts as visited. With an
    // empty history not even the home folder is a target.
    EXPECT_TRUE(m_folderPage->history().isEmpty());
    EXPECT_FALSE(nextEnabled());

    // Home asks again.
    {
        const OtherServer answering;
        EXPECT_TRUE(BoxesDuring([this] { homeButton()->click(); }).empty());
        EXPECT_EQ(m_folders->count(), 2);
        EXPECT_TRUE(nextEnabled());
    }
    // A subfolder that cannot be listed is no way back to the home folder.
    m_session.pointHere();
    // The item is fetched only now because the Home click above refilled the list. Item 0 is
    // Archive.
    QListWidgetItem* archive = m_folders->item(0);
    const auto boxes = BoxesDuring([this, archive] { DoubleClick(m_folders, archive); });
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, QString::fromLatin1(Refused74));
    EXPECT_TRUE(unreadlist::IsUnread(*m_folders)) << "no folder without subfolders";
    EXPECT_FALSE(nextEnabled());
    EXPECT_EQ(BoxesDuring([this] { homeButton()->click(); }).size(), 1U);
    EXPECT_FALSE(nextEnabled());
}

// A failed query of the deleted documents is told once, until one succeeds.
class FailedQueryTest : public RestoreWizardTest
{
protected:
    // Without an "@" suffix the fault is not limited to one kind of request, so the first query of
    // deleted documents fails already.
    FailedQueryTest()
        : RestoreWizardTest("UTC", {"error-codes=74,0"})
    {}

    void SetUp() override
    {
        // The warning appears while the base SetUp walks to the page, before a test body could
        // catch it.
        m_firstBoxes = BoxesDuring([this] { RestoreWizardTest::SetUp(); });
    }

    std::vector<testsupport::ShownBox> m_firstBoxes;
};

TEST_F(FailedQueryTest, WarnsOnceUntilAQuerySucceeds)
{
    ASSERT_EQ(m_firstBoxes.size(), 1U);
    EXPECT_EQ(m_firstBoxes[0].text, QStringLiteral("The server refused the request (code 74)."));
    // No day without deleted documents: the table says it could not be read.
    EXPECT_TRUE(unreadlist::IsUnread(*m_table));
    EXPECT_TRUE(BoxesDuring([this] { listMarch(); }).empty());

    const OtherServer working;
    // The date has to differ from the one that listMarch() sets, as an editor given the value it
    // already has signals no change and starts no query. This also makes the listMarch() further
    // down a change again.
    EXPECT_TRUE(BoxesDuring([this] { m_from->setDateTime(Local(2024, 3, 2, 0)); }).empty());
    EXPECT_FALSE(unreadlist::IsUnread(*m_table));
    EXPECT_FALSE(rows().empty());
    m_session.pointHere();
    const auto again = BoxesDuring([this] { listMarch(); });
    // The success in between has reset the silence, so the next failure is told once more.
    ASSERT_EQ(again.size(), 1U);
    EXPECT_EQ(again[0].text, QStringLiteral("The server refused the request (code 74)."));
    EXPECT_TRUE(unreadlist::IsUnread(*m_table));
}

// The target-folder page, entered for "Zeta", whose folder is gone.
class FolderPageTest : public RestoreWizardTest
{
protected:
    void SetUp() override
    {
        RestoreWizardTest::SetUp();
        listMarch();
        // Zeta's folder no longer exists, so the click itself switches to the manual choice and
        // the next step leads to the folder page.
        clickName(QStringLiteral("Zeta"));
        m_wizard->next();
        ASSERT_EQ(m_wizard->currentId(), RestoreDocumentWizard::SelectFolderPage);
    }

    QStringList folderNames() const
    {
        QStringList names;
        for (int row = 0; row < m_folders->count(); ++row) {
            names << m_folders->item(row)->text();
        }
        return names;
    }

    QListWidgetItem* folderItem(const QString& name) const
    {
        // The match covers the whole name, since Letters holds both "Twins" and "Twins again" and
        // a match on a part would find two items for the first.
        const QList<QListWidgetItem*> found = m_folders->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        return found.isEmpty() ? nullptr : found.front();
    }

    void open(const QString& name)
    {
        QListWidgetItem* item = folderItem(name);
        ASSERT_NE(item, nullptr);
        DoubleClick(m_folders, item);
    }

    void select(const QString& name)
    {
        QListWidgetItem* item = folderItem(name);
        ASSERT_NE(item, nullptr);
        // A single click picks the folder as the target and leaves the list as it is; open() uses
        // a double click to list the subfolders.
        QTest::mouseClick(m_folders->viewport(), Qt::LeftButton, {}, m_folders->visualItemRect(item).center());
    }

    // The tool buttons are known only by their order among the page's children: Back, Home,
    // Forward. A new button placed before them shifts the indexes, here and in
    // FolderLookupFailsTest.
    QToolButton* button(int index) const { return m_folderPage->findChildren<QToolButton*>().at(index); }
    void back() { button(0)->click(); }
    void home() { button(1)->click(); }
    void forward() { button(2)->click(); }
};

TEST_F(FolderPageTest, EntryShowsTheHomeLevelAndTheHomeFolderIsATarget)
{
    EXPECT_EQ(m_folderPage->title(), QStringLiteral("Restore Document"));
    EXPECT_EQ(folderNames(), (QStringList{"Archive", "Letters"}));
    EXPECT_EQ(m_folders->item(0)->type(), recorditems::FolderItem);
    // Nothing is selected in the list, so the target is the home folder itself.
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(pressNext(), QStringList());
    ASSERT_EQ(m_wizard->currentId(), RestoreDocumentWizard::ConfirmationPage);
    EXPECT_EQ(m_wizard->getDocumentFolderId(), accountwizardstest::HomeFolderId);
    EXPECT_EQ(m_wizard->getDocumentFolderName(), QString());
    EXPECT_EQ(confirmation(), QStringLiteral("Click Finish to restore 'Zeta' (revision 2024-03-01 07:00:00) in the "
                                             "'Home Folder' folder."));
    m_wizard->button(QWizard::FinishButton)->click();
    EXPECT_EQ(m_wizard->result(), QDialog::Accepted);
    // The record keeps the id of the folder it was deleted from. The folder to restore into is
    // given separately by getDocumentFolderId(), so a caller must not take it from the record.
    EXPECT_EQ(m_wizard->getDocument().document_folder_id(), 13999);
}

TEST_F(FolderPageTest, TheSelectedSubfolderIsTheTarget)
{
    open(QStringLiteral("Archive"));
    // An opened folder is not itself a target: below the home level one of the listed subfolders
    // has to be selected.
    EXPECT_FALSE(nextEnabled());
    select(QStringLiteral("2024"));
    EXPECT_TRUE(nextEnabled());
    EXPECT_EQ(pressNext(), QStringList());
    ASSERT_EQ(m_wizard->currentId(), RestoreDocumentWizard::ConfirmationPage);
    EXPECT_EQ(m_wizard->getDocumentFolderId(), accountwizardstest::Folder2024Id);
    EXPECT_EQ(confirmation(), QStringLiteral("Click Finish to restore 'Zeta' (revision 2024-03-01 07:00:00) in the "
                                             "'2024' folder."));
}

TEST_F(FolderPageTest, NextTellsALookUpThatFailedAndStays)
{
    select(QStringLiteral("Letters"));
    // The documents of the folder, then the folder.
    for (const char* fault : {"error-codes=74,0@37", "error-codes=74,0@40"}) {
        SCOPED_TRACE(fault);
        const OtherServer failing({fault});
        EXPECT_EQ(pressNext(), QStringList{QString::fromLatin1(Refused74)});
        EXPECT_EQ(m_wizard->currentId(), RestoreDocumentWizard::SelectFolderPage);
        // The name is set only after both look-ups have succeeded, so it is still empty whichever
        // of them fails.
        EXPECT_EQ(m_wizard->getDocumentFolderName(), QString());
    }
    m_session.pointHere();
    EXPECT_EQ(pressNext(), QStringList());
    EXPECT_EQ(m_wizard->getDocumentFolderName(), QStringLiteral("Letters"));
}

// The chosen folder was deleted elsewhere since it was listed: Next says so
// and stays, never a silent Next that does nothing.
TEST_F(FolderPageTest, NextTellsAFolderGoneAndStays)
{
    select(QStringLiteral("Letters"));
    {
        // The look-up works but returns no record, so the text says that the folder does not exist
        // and not that the server refused.
        const OtherServer gone({"no-records@40"});
        EXPECT_EQ(pressNext(), QStringList{QStringLiteral("Folder does not exist.")});
        EXPECT_EQ(m_wizard->currentId(), RestoreDocumentWizard::SelectFolderPage);
        EXPECT_EQ(m_wizard->getDocumentFolderName(), QString());
    }
    m_session.pointHere();
    EXPECT_EQ(pressNext(), QStringList());
    EXPECT_EQ(m_wizard->getDocumentFolderName(), QStringLiteral("Letters"));
}

TEST_F(FolderPageTest, AFolderHoldingTheNameIsRefused)
{
    // "Report" is deleted from 2024, and the home folder holds a "Report".
    m_wizard->back();
    clickName(QStringLiteral("Report"));
    // Folder 2024 still exists, so the click on Report left the original choice checked, and the
    // manual one has to be chosen by hand.
    m_selected->click();
    m_wizard->next();
    ASSERT_EQ(m_wizard->currentId(), RestoreDocumentWizard::SelectFolderPage);
    // No subfolder has been selected yet, so the name is checked against the home folder.
    EXPECT_EQ(pressNext(), QStringList{QString::fromLatin1(NameClash)});
    EXPECT_EQ(m_wizard->currentId(), RestoreDocumentWizard::SelectFolderPage);
    select(QStringLiteral("Letters"));
    EXPECT_EQ(pressNext(), QStringList());
    EXPECT_EQ(m_wizard->getDocumentFolderName(), QStringLiteral("Letters"));
}

enum class Step
{
    Back,
    Home,
    Forward,
    OpenArchive,
    OpenLetters,
    Open2023,
    SelectLetters
};

struct WalkCase
{
    const char* name;
    std::vector<Step> steps;
    QStringList listed;
    // The ids on the way to the folder shown, with that folder last; the home folder, 13100, comes
    // first. Back moves the last id from here to the forward list.
    std::vector<int> history;
    std::vector<int> forward;
    bool complete;
};

// In BackOpenOtherAndForward, opening Archive gives 13100, 13110. Back moves 13110 to the forward
// list, and opening Letters appends 13120 without clearing that list. Forward then appends 13110,
// so Archive follows Letters in the history although it is not its subfolder. Home, in contrast,
// empties the forward list. Returning to the home level by Back does not make it a target, as
// OpenAndBack shows; Home does.
const WalkCase WalkCases[] = {
    {"Entry", {}, {"Archive", "Letters"}, {13100}, {}, true},
    {"Open", {Step::OpenArchive}, {"2023", "2024"}, {13100, 13110}, {}, false},
    {"OpenAnEmptyFolder", {Step::OpenArchive, Step::Open2023}, {}, {13100, 13110, 13111}, {}, false},
    {"SelectAtHome", {Step::SelectLetters}, {"Archive", "Letters"}, {13100}, {}, true},
    {"OpenAndBack", {Step::OpenArchive, Step::Back}, {"Archive", "Letters"}, {13100}, {13110}, false},
    {"BackAndSelect",
     {Step::OpenArchive, Step::Back, Step::SelectLetters},
     {"Archive", "Letters"},
     {13100},
     {13110},
     true},
    {"BackAndHome", {Step::OpenArchive, Step::Back, Step::Home}, {"Archive", "Letters"}, {13100}, {}, true},
    {"BackAndForward", {Step::OpenArchive, Step::Back, Step::Forward}, {"2023", "2024"}, {13100, 13110}, {}, false},
    {"BackOpenOtherKeepsTheForwardList",
     {Step::OpenArchive, Step::Back, Step::OpenLetters},
     {"Twins", "Twins again"},
     {13100, 13120},
     {13110},
     false},
    {"BackOpenOtherAndForward",
     {Step::OpenArchive, Step::Back, Step::OpenLetters, Step::Forward},
     {"2023", "2024"},
     {13100, 13120, 13110},
     {},
     false},
    {"NothingToGoBackOrForwardTo", {Step::Back, Step::Forward}, {"Archive", "Letters"}, {13100}, {}, true},
};

class WalkTest : public FolderPageTest, public ::testing::WithParamInterface<WalkCase>
{};

TEST_P(WalkTest, TheListAndTheWayFollowTheSteps)
{
    for (const Step step : GetParam().steps) {
        switch (step) {
        case Step::Back:
            back();
            break;
        case Step::Home:
            home();
            break;
        case Step::Forward:
            forward();
            break;
        case Step::OpenArchive:
            open(QStringLiteral("Archive"));
            break;
        case Step::OpenLetters:
            open(QStringLiteral("Letters"));
            break;
        case Step::Open2023:
            open(QStringLiteral("2023"));
            break;
        case Step::SelectLetters:
            select(QStringLiteral("Letters"));
            break;
        }
    }
    EXPECT_EQ(folderNames(), GetParam().listed);
    // As vectors: QList's own comparison passes a null pointer to memcmp for
    // an empty list.
    const auto vector = [](const QList<int>& ids) { return std::vector<int>(ids.begin(), ids.end()); };
    EXPECT_EQ(vector(m_folderPage->history()), GetParam().history);
    EXPECT_EQ(vector(m_folderPage->forwardList()), GetParam().forward);
    // The page's own answer and the button are both checked, because the button follows only when
    // the page signals the change.
    EXPECT_EQ(m_folderPage->isComplete(), GetParam().complete);
    EXPECT_EQ(nextEnabled(), GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(Walks, WalkTest, ::testing::ValuesIn(WalkCases), [](const auto& info) {
    return std::string(info.param.name);
});

}  // namespace
