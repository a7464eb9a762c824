// The revision page and the document key permission page after it, against
// the test server (the revision histories of test.textproto).

#include "product/client/view/keys/wizards/selectdocumentkeypermissionswizardpage.h"
#include "product/client/view/keys/wizards/selectrevisionwizardpage.h"
#include "product/client/view/shared/revisionhistorylistwidget.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/wizardpagetestsupport.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::ChildWithText;

// The fixture's open session of "ada".
constexpr int RevisionSessionId = 7;

// Document ids in test.textproto. The first has the three revisions listed in HistoryCases; the
// second leaves one row in the list, next to a stamp that cannot be read as a date; the third has
// no history to show.
constexpr int ThreeRevisions = 300;
constexpr int OneRevisionNotADate = 301;
constexpr int NoRevision = 302;

// Shared base for the revision tests. A test that clicks Previous Revision first calls
// startServer(), because the click asks for the history; build() alone needs no server. Faults
// have to be given at the start of the server.
class RevisionPageTest : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::PrepareClient(testsupport::TimeZones::Fixture); }

    // Starts the server under the open session.
    void startServer(const std::vector<std::string>& faults = {})
    {
        m_session.emplace("test.textproto", faults);
        ASSERT_TRUE(m_session->running());
        m_session->openSession(RevisionSessionId);
    }

    // Puts a new page into a bare wizard and looks up its controls. It returns void because the
    // fatal assertions of GoogleTest can only be used in functions that do.
    void build(int documentId)
    {
        m_page = new SelectRevisionWizardPage(nullptr, documentId);
        m_wizard.emplace(m_page);
        m_current = ChildWithText<QRadioButton>(*m_page, QStringLiteral("Current Revision"));
        m_previous = ChildWithText<QRadioButton>(*m_page, QStringLiteral("Previous Revision"));
        m_list = m_page->findChild<RevisionHistoryListWidget*>();
        ASSERT_TRUE(m_current && m_previous && m_list);
    }

    // Reads one role of each row from top to bottom. The display role holds the local time, the
    // tooltip role the same time with its fraction, and the user role the stamp as the server sent
    // it.
    QStringList rows(int role = Qt::DisplayRole) const
    {
        QStringList texts;
        for (int row = 0; row < m_list->count(); ++row) {
            texts << m_list->item(row)->data(role).toString();
        }
        return texts;
    }

    QString field(const char* name) const { return m_wizard->field(name).toString(); }

    // Members are destroyed in reverse order, so the wizard and its page go before the session
    // they were used with.
    std::optional<testsupport::TestSession> m_session;
    SelectRevisionWizardPage* m_page = nullptr;
    std::optional<wizardtest::BareWizard> m_wizard;
    QRadioButton* m_current = nullptr;
    QRadioButton* m_previous = nullptr;
    RevisionHistoryListWidget* m_list = nullptr;
};

// No server is started here: the page has to come up on Current Revision without a history, and
// both revision fields must be null, not just empty.
TEST_F(RevisionPageTest, StartsOnTheCurrentRevisionWithoutAsking)
{
    build(ThreeRevisions);
    EXPECT_TRUE(m_wizard->field("currentRevision").toBool());
    EXPECT_FALSE(m_wizard->field("previousRevision").toBool());
    EXPECT_TRUE(field("revisionDateTime").isNull());
    EXPECT_TRUE(field("revisionSysStart").isNull());
    EXPECT_FALSE(m_list->isVisibleTo(m_page));
    EXPECT_EQ(m_page->revisionHistoryListWidgetItem(), nullptr);
    EXPECT_EQ(m_page->title(), QStringLiteral("Select Revision"));
    EXPECT_TRUE(wizardtest::LogoIs(*m_page, "revision"));
}

// One time zone and the rows expected in it, newest first. The server's stamps are the same for
// each zone and are therefore written out in the test.
struct HistoryCase
{
    const char* name;
    const char* zone;
    QStringList texts;
    QStringList toolTips;
};

// The stamps are in UTC and the offset depends on the date of each one. Berlin adds two hours in
// July (12:00 becomes 14:00) and one in winter, which moves 23:45:10 on 5 November to 00:45:10 on
// the 6th. New York takes off four hours in July and five in the other two rows. A fraction
// appears in the tooltip alone, filled up to six digits: .25 becomes .250000.
const HistoryCase HistoryCases[] = {
    {"Utc",
     "UTC",
     {"2024-07-01 12:00:00", "2024-01-15 08:30:00", "2023-11-05 23:45:10"},
     {"2024-07-01 12:00:00", "2024-01-15 08:30:00", "2023-11-05 23:45:10.250000"}},
    {"Berlin",
     "Europe/Berlin",
     {"2024-07-01 14:00:00", "2024-01-15 09:30:00", "2023-11-06 00:45:10"},
     {"2024-07-01 14:00:00", "2024-01-15 09:30:00", "2023-11-06 00:45:10.250000"}},
    {"NewYork",
     "America/New_York",
     {"2024-07-01 08:00:00", "2024-01-15 03:30:00", "2023-11-05 18:45:10"},
     {"2024-07-01 08:00:00", "2024-01-15 03:30:00", "2023-11-05 18:45:10.250000"}},
};

// The parameter comes in through WithParamInterface because RevisionPageTest already derives from
// Test; TestWithParam would bring in a second Test base.
class HistoryTest : public RevisionPageTest, public ::testing::WithParamInterface<HistoryCase>
{};

TEST_P(HistoryTest, RowsFollowTheReplyInTheMachinesLocalTime)
{
    const HistoryCase& test = GetParam();
    // Set before the rows are made, since their texts depend on the zone in force at that time.
    testsupport::ScopedTimeZone zone(test.zone);
    startServer();
    build(ThreeRevisions);
    testsupport::DialogGuard noBoxes;
    m_previous->click();
    EXPECT_TRUE(m_list->isVisibleTo(m_page));
    EXPECT_EQ(rows(), test.texts);
    EXPECT_EQ(rows(Qt::ToolTipRole), test.toolTips);
    EXPECT_EQ(rows(Qt::UserRole),
              (QStringList{"2024-07-01 12:00:00", "2024-01-15 08:30:00", "2023-11-05 23:45:10.25"}));
    EXPECT_FALSE(m_list->item(0)->icon().isNull());
    // No row was selected by the test, so the page itself must choose the first one when the list
    // fills. One field carries the row's local text, the other the server's stamp.
    EXPECT_EQ(field("revisionDateTime"), test.texts.front());
    EXPECT_EQ(field("revisionSysStart"), QStringLiteral("2024-07-01 12:00:00"));
    ASSERT_NE(m_page->revisionHistoryListWidgetItem(), nullptr);
    EXPECT_EQ(m_page->revisionHistoryListWidgetItem()->text(), test.texts.front());
}

INSTANTIATE_TEST_SUITE_P(RevisionPage, HistoryTest, ::testing::ValuesIn(HistoryCases), [](const auto& info) {
    return std::string(info.param.name);
});

// The shown time has lost its fraction, so it cannot stand in for the stamp. For the third row
// revisionDateTime ends in 23:45:10 while revisionSysStart keeps 23:45:10.25.
TEST_F(RevisionPageTest, TheChosenRowsServerStampPassesOnByteForByte)
{
    testsupport::ScopedTimeZone zone("UTC");
    startServer();
    build(ThreeRevisions);
    m_previous->click();
    ASSERT_EQ(m_list->count(), 3);
    m_list->item(2)->setSelected(true);
    EXPECT_EQ(field("revisionSysStart"), QStringLiteral("2023-11-05 23:45:10.25"));
    EXPECT_EQ(field("revisionDateTime"), QStringLiteral("2023-11-05 23:45:10"));

    // Deselected: nothing chosen, while Previous Revision stays.
    m_list->item(2)->setSelected(false);
    EXPECT_TRUE(field("revisionSysStart").isEmpty());
    EXPECT_TRUE(field("revisionDateTime").isEmpty());
    EXPECT_TRUE(m_wizard->field("previousRevision").toBool());
    EXPECT_EQ(m_page->revisionHistoryListWidgetItem(), nullptr);
}

TEST_F(RevisionPageTest, AStampThatIsNotADateIsLeftOut)
{
    testsupport::ScopedTimeZone zone("UTC");
    startServer();
    build(OneRevisionNotADate);
    m_previous->click();
    EXPECT_EQ(rows(), (QStringList{"2024-02-01 10:00:00"}));
    // The remaining row is selected as usual, and the unreadable stamp does not send the page back
    // to Current Revision.
    EXPECT_TRUE(m_list->item(0)->isSelected());
    EXPECT_TRUE(m_wizard->field("previousRevision").toBool());
}

TEST_F(RevisionPageTest, BackToTheCurrentRevisionEmptiesTheList)
{
    testsupport::ScopedTimeZone zone("UTC");
    startServer();
    build(ThreeRevisions);
    m_previous->click();
    // Leaving the page in either direction and returning must keep the rows and the choice. The
    // list is emptied by the click on Current Revision below.
    m_wizard->backAndForward();
    m_wizard->forwardAndBack();
    EXPECT_EQ(m_list->count(), 3);
    EXPECT_EQ(field("revisionSysStart"), QStringLiteral("2024-07-01 12:00:00"));

    m_current->click();
    EXPECT_EQ(m_list->count(), 0);
    EXPECT_FALSE(m_list->isVisibleTo(m_page));
    EXPECT_TRUE(field("revisionDateTime").isEmpty());
    EXPECT_TRUE(field("revisionSysStart").isEmpty());
    EXPECT_TRUE(m_wizard->field("currentRevision").toBool());
}

TEST_F(RevisionPageTest, ADocumentWithoutRevisionsFallsBackSilently)
{
    startServer();
    build(NoRevision);
    testsupport::DialogGuard noBoxes;
    m_previous->click();
    // The radio buttons are read after pending work has run, so the checks see where the page
    // comes to rest, not a state in between.
    wizardtest::Settle();
    EXPECT_TRUE(m_current->isChecked());
    EXPECT_FALSE(m_previous->isChecked());
    EXPECT_EQ(m_list->count(), 0);
    EXPECT_FALSE(m_list->isVisibleTo(m_page));
    EXPECT_TRUE(field("revisionSysStart").isEmpty());
}

// A history that the server answered with no revision, of a document that
// has some: the same as one without any.
TEST_F(RevisionPageTest, AnEmptyHistoryAnsweredFallsBackSilently)
{
    startServer({"no-records@37/-52"});
    build(ThreeRevisions);
    testsupport::DialogGuard noBoxes;
    m_previous->click();
    wizardtest::Settle();
    EXPECT_TRUE(m_current->isChecked());
    EXPECT_EQ(m_list->count(), 0);
    EXPECT_FALSE(m_list->isVisibleTo(m_page));
}

// Server faults and the exact warning that the page must show for them.
struct FailureCase
{
    const char* name;
    std::vector<std::string> faults;
    const char* warning;
};

// Where the server sends a code, the warning names it: error-codes=4,1 shows the first one, 4, and
// refuse-sqlc=42501 shows 42501. The other two rows have no code to show.
const FailureCase FailureCases[] = {
    {"NoReply", {"no-reply"}, "No reply from the server."},
    {"ErrorCodes", {"error-codes=4,1"}, "The server refused the request (code 4)."},
    {"Refused", {"refuse-sqlc=42501@37/-52"}, "The server refused the request (code 42501)."},
    {"Unreadable", {"unreadable-reply@37/-52"}, "The server's reply could not be read."},
};

class FailureTest : public RevisionPageTest, public ::testing::WithParamInterface<FailureCase>
{};

TEST_P(FailureTest, AWarningAndBackToTheCurrentRevision)
{
    const FailureCase& test = GetParam();
    startServer(test.faults);
    build(ThreeRevisions);
    testsupport::MessageBoxes boxes;
    m_previous->click();
    // Exactly one box: the failure must not be reported twice. The size is asserted fatally
    // because the next lines read element 0.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes.shown()[0].text, QLatin1String(test.warning));
    EXPECT_TRUE(m_current->isChecked());
    EXPECT_EQ(m_list->count(), 0);
    EXPECT_FALSE(m_list->isVisibleTo(m_page));
}

INSTANTIATE_TEST_SUITE_P(RevisionPage, FailureTest, ::testing::ValuesIn(FailureCases), [](const auto& info) {
    return std::string(info.param.name);
});

// ---- The document key permission page after the revision page ----

class PermissionsAfterRevisionTest : public RevisionPageTest
{
protected:
    // Builds a wizard of its own instead of calling build(), so the base's page and control
    // pointers stay null in these tests. The server is started because choose("Previous Revision")
    // asks for a history.
    void SetUp() override
    {
        RevisionPageTest::SetUp();
        startServer();
        m_revisionPage = new SelectRevisionWizardPage(nullptr, ThreeRevisions);
        m_permissionsPage = new SelectDocumentKeyPermissionsWizardPage(nullptr);
        m_wizard.addPage(m_revisionPage);
        m_wizard.addPage(m_permissionsPage);
        // A plain last page, so that the permission page has a Next and can be returned to from a
        // later page.
        m_wizard.addPage(new QWizardPage);
        // Showing the wizard starts it on the first page added, the revision page. Until then
        // there is no current page for next() to leave.
        m_wizard.show();
        m_update = ChildWithText<QCheckBox>(*m_permissionsPage,
                                            QStringLiteral("Allow the contents of the document to be updated"));
        ASSERT_NE(m_update, nullptr);
    }

    void choose(const char* revision)
    {
        ChildWithText<QRadioButton>(*m_revisionPage, QString::fromLatin1(revision))->click();
    }

    // Hides the base's field(), which reads the base's wizard and returns a string. The fields
    // read here are yes or no.
    bool field(const char* name) const { return m_wizard.field(QString::fromLatin1(name)).toBool(); }

    // Hides the base's m_wizard, which stays empty here. addPage() hands the pages to this wizard,
    // which deletes them, so the pointers below own nothing.
    QWizard m_wizard;
    SelectRevisionWizardPage* m_revisionPage = nullptr;
    SelectDocumentKeyPermissionsWizardPage* m_permissionsPage = nullptr;
    QCheckBox* m_update = nullptr;
};

// Walks one wizard back and forth, so each step relies on the state the last one left. The box
// starts enabled and unticked, with viewing and searching allowed and printing not.
TEST_F(PermissionsAfterRevisionTest, OnlyAKeyToTheCurrentRevisionMayAllowUpdates)
{
    m_wizard.next();
    EXPECT_TRUE(m_update->isEnabled());
    EXPECT_FALSE(m_update->isChecked());
    EXPECT_TRUE(field("permissionViewDocumentContents"));
    EXPECT_TRUE(field("permissionSearchDocumentContents"));
    EXPECT_FALSE(field("permissionPrintDocumentContents"));
    m_update->click();
    EXPECT_TRUE(field("permissionUpdateDocument"));

    // Next and Back from a later page keep the box.
    m_wizard.next();
    // QWizard's Back cleans up the page being left, here the last one, so the permission page
    // keeps its tick. The next Back leaves the permission page itself, and the tick goes.
    m_wizard.back();
    EXPECT_TRUE(field("permissionUpdateDocument"));

    // Back unticks it; an earlier revision disables it.
    m_wizard.back();
    EXPECT_FALSE(field("permissionUpdateDocument"));
    EXPECT_TRUE(m_update->isEnabled());
    choose("Previous Revision");
    // Makes sure the choice held, since the page falls back to Current Revision when it gets no
    // history. The checks below would then test the wrong case.
    ASSERT_FALSE(field("currentRevision"));
    // Ticked by hand while the revision page is showing, because the last Back had already cleared
    // it. Without this the unticked box below would not prove that entering the page clears it.
    m_update->setChecked(true);
    m_wizard.next();
    EXPECT_FALSE(m_update->isChecked());
    EXPECT_FALSE(m_update->isEnabled());
    EXPECT_FALSE(field("permissionUpdateDocument"));

    // Back to the current revision: enabled and unticked again.
    m_wizard.back();
    choose("Current Revision");
    m_wizard.next();
    // The box was disabled on the last visit, so this shows that the page decides anew each time
    // Next enters it. The tick set earlier must not come back with it.
    EXPECT_TRUE(m_update->isEnabled());
    EXPECT_FALSE(m_update->isChecked());
    EXPECT_TRUE(field("permissionViewDocumentContents"));
    EXPECT_TRUE(wizardtest::LogoIs(*m_permissionsPage, "key-permissions"));
    EXPECT_EQ(m_permissionsPage->title(), QStringLiteral("Select Permissions"));
}

}  // namespace
