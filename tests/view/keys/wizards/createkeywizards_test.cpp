// The create-key wizards against the test server (fixture
// keywizards.textproto): the holder look-up and the holder pages, both
// wizards from the introduction to Finish through the key wizards that the
// keyrings run, and the summaries.

#include "library/common/clock.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/pickers/selectuserswidget.h"
#include "product/client/view/keys/wizards/createkeyconfirmationwizardpages.h"
#include "product/client/view/keys/wizards/createkeywizards.h"
#include "product/client/view/keys/wizards/keywizards.h"
#include "product/client/view/keys/wizards/selectkeyuserwizardpages.h"
#include "product/client/view/keys/wizards/selectrevisionwizardpage.h"
#include "product/client/view/shared/revisionhistorylistwidget.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/scopedtimezone.h"
#include "tests/support/wizardpagetestsupport.h"
#include "tests/view/keys/wizards/keywizardstestsupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTextEdit>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace {

using keywizardtest::CharterId;
using keywizardtest::ChooseHours;
using keywizardtest::EarlierRevision;
using keywizardtest::InOrder;
using keywizardtest::LocalRegion;
using keywizardtest::MemoId;
using keywizardtest::Person;
using keywizardtest::ProjectsId;
using keywizardtest::RedTexts;
using keywizardtest::Settle;
using keywizardtest::ShownText;
using keywizardtest::SummaryOf;
using keywizardtest::TessSession;
using keywizardtest::TimeZoneTable;
using keywizardtest::UlaId;
using keywizardtest::VicId;
using keywizardtest::WesId;
using keywizardtest::XiaId;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// 10:00 in Berlin on Sunday 10 January 2027.
const char* const Now = "2027-01-10 09:00:00";

// The three lists of a holder page's picker: groups, offered users, chosen
// users.
struct PickerLists
{
    QListWidget* sources;
    QListWidget* unselected;
    QListWidget* selected;
};

// The roles rest on the order in which findChildren returns the lists: groups first, then offered
// users, then chosen ones. Only the number of lists is checked, so a picker that creates its lists
// in another order needs a change here too. With any other number of lists the test fails and all
// three pointers are null.
PickerLists ListsOf(const KeyUserWizardPage& page)
{
    const QList<QListWidget*> lists = page.findChildren<QListWidget*>();
    EXPECT_EQ(lists.size(), 3);
    return lists.size() == 3 ? PickerLists{lists[0], lists[1], lists[2]} : PickerLists{};
}

// The ids come back as a set, so comparisons look at who is listed, whatever the order of the
// rows. Each row carries its whole user record under UserRole, and the id is read from there and
// not from the text shown.
std::set<int> UserIds(const QListWidget* list)
{
    std::set<int> ids;
    for (int row = 0; row < list->count(); ++row) {
        ids.insert(list->item(row)->data(recorditems::UserRole).value<zarv::data::User>().user_id());
    }
    return ids;
}

// Gives the first row of that user. ADD_FAILURE marks the test as failed but lets it run on, so
// the caller gets a null pointer when the user is missing, which Choose checks before it uses the
// row.
QListWidgetItem* UserRow(const QListWidget* list, int userId)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(recorditems::UserRole).value<zarv::data::User>().user_id() == userId) {
            return list->item(row);
        }
    }
    ADD_FAILURE() << "user " << userId << " not listed";
    return nullptr;
}

// Lists the members of Staff, less the excluded users.
void IncludeStaff(KeyUserWizardPage& page)
{
    const PickerLists lists = ListsOf(page);
    // The ASSERT macros return from this helper only, not from the test that called it, and they
    // need a void function. The group is selected before include() because include() takes no
    // argument and works on the selection.
    ASSERT_EQ(lists.sources->count(), 1);
    ASSERT_EQ(lists.sources->item(0)->text(), QStringLiteral("Staff"));
    lists.sources->item(0)->setSelected(true);
    page.m_selectUsersWidget->include();
}

// Moves one offered user to the chosen list. The user must be among the offered ones by then,
// normally through IncludeStaff; if not, UserRow fails the test and nothing is added.
void Choose(KeyUserWizardPage& page, int userId)
{
    const PickerLists lists = ListsOf(page);
    // Rows left selected by an earlier step would otherwise be added together with the wanted
    // user.
    lists.unselected->clearSelection();
    if (QListWidgetItem* row = UserRow(lists.unselected, userId)) {
        row->setSelected(true);
        page.m_selectUsersWidget->add();
    }
}

// Selects the row of Charter's earlier revision; the current one is listed
// first.
void ChooseEarlierRevision(SelectRevisionWizardPage& page)
{
    auto* list = page.findChild<RevisionHistoryListWidget*>();
    ASSERT_EQ(list->count(), 2);
    // Checks the stored revision time and not the row's text: the stored value is what the
    // finished key carries, while the text is written in local time.
    ASSERT_EQ(list->item(1)->data(Qt::UserRole).toString(), QLatin1String(EarlierRevision));
    // Drops any row that is already selected, so that the earlier revision ends up as the only
    // one.
    list->clearSelection();
    list->item(1)->setSelected(true);
}

// QWizard sets this button by whether the current page is complete, so the answer holds for the
// page showing now and has to be asked again after each step.
bool NextEnabled(const QWizard& wizard)
{
    return wizard.button(QWizard::NextButton)->isEnabled();
}

bool FinishEnabled(const QWizard& wizard)
{
    return wizard.button(QWizard::FinishButton)->isEnabled();
}

// Goes Next until the page of that id shows.
void NextTo(QWizard& wizard, int pageId)
{
    // This relies on page ids that rise along the wizard's path. A wizard already on the page or
    // beyond it stays where it is, and if the id is skipped the loop ends on the next higher one,
    // which is why tests that depend on the exact page check currentId() themselves. A page that
    // refuses Next leaves the id unchanged, and the assertion then ends the loop that would
    // otherwise spin for ever.
    while (wizard.currentId() < pageId) {
        const int before = wizard.currentId();
        wizard.next();
        Settle();
        ASSERT_NE(wizard.currentId(), before) << "stuck on page " << before;
    }
}

// Common ground for the tests that need a working server. The members are built before SetUp runs
// and destroyed in reverse order, so the session ends first, while the time zone and the fixed
// clock are still in place. Tests that need a failing server don't use this fixture but start a
// session of their own.
class CreateKeyWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::PrepareClient(TimeZoneTable, LocalRegion);
        // A fatal failure in SetUp makes googletest leave out the test body, so no test goes on
        // without its server.
        ASSERT_TRUE(m_session.running());
        m_guard.allow<CreateDocumentKeyWizard>();
        m_guard.allow<CreateFolderKeyWizard>();
    }

    testsupport::ScopedTimeZone m_zone{"Europe/Berlin"};
    // Everything counted from today starts at 10 January 2027, which is what the expected dates
    // below are worked out from: the default expiry one year later, for example, is 10 January
    // 2028.
    common::FixedClock m_clock{boost::posix_time::time_from_string(Now)};
    testsupport::DialogGuard m_guard;
    TessSession m_session;
};

// The holders that a look-up found; none when it failed, which fails the
// test.
std::vector<int> Holders(const ServerResult<std::vector<int>>& holders)
{
    // This check matters most where no holders are expected: a failed look-up and an empty one
    // both give an empty vector, and only the check tells them apart.
    EXPECT_TRUE(holders) << holders.failureText().toStdString();
    return holders ? *holders : std::vector<int>();
}

TEST_F(CreateKeyWizardTest, LooksUpTheHoldersOfAKey)
{
    EXPECT_THAT(Holders(keyholders::DocumentKeyHolderIds(CharterId)), ElementsAre(UlaId, VicId));
    // Memo's look-up gives the single id 0. It matches no member of Staff, so the holder page for
    // Memo still offers all four of them, as the next fixture test shows.
    EXPECT_THAT(Holders(keyholders::DocumentKeyHolderIds(MemoId)), ElementsAre(0));
    EXPECT_THAT(Holders(keyholders::FolderKeyHolderIds(ProjectsId)), ElementsAre(WesId));
    // A document's id serves here as a folder id. The look-up succeeds and finds nobody, which is
    // a different outcome from a failed look-up.
    EXPECT_THAT(Holders(keyholders::FolderKeyHolderIds(MemoId)), IsEmpty());
}

// Both look-ups run against a session started with two faults. The first leaves the document
// look-up without a reply, the second has the folder look-up refused, and its code 42501 has to
// turn up in the failure text. It is a plain TEST because the fixture's session has no faults, so
// it must call PrepareClient itself.
TEST(KeyHolderLookupTest, AFailedLookUpGivesNoHoldersButTheFailure)
{
    testsupport::PrepareClient(TimeZoneTable, LocalRegion);
    const TessSession session({"no-reply@36", "refuse-sqlc=42501@39"});
    ASSERT_TRUE(session.running());
    const auto documentHolders = keyholders::DocumentKeyHolderIds(CharterId);
    EXPECT_FALSE(documentHolders);
    EXPECT_EQ(documentHolders.failureText(), QStringLiteral("No reply from the server."));
    const auto folderHolders = keyholders::FolderKeyHolderIds(ProjectsId);
    EXPECT_FALSE(folderHolders);
    EXPECT_EQ(folderHolders.failureText(), QStringLiteral("The server refused the request (code 42501)."));
}

// Staff has four members: Ula, Vic, Wes and Xia. Each wizard must offer them less those who
// already hold a key: Charter's holders are Ula and Vic, which leaves Wes and Xia, and Projects is
// held by Wes, which leaves the other three. The wizards are not shown, so the holders must be
// known as soon as a wizard is built.
TEST_F(CreateKeyWizardTest, TheHolderPageNeverOffersTheHolders)
{
    CreateDocumentKeyWizard charter(CharterId, QStringLiteral("Charter"), nullptr);
    IncludeStaff(*charter.getSelectDocumentKeyUserWizardPage());
    EXPECT_EQ(UserIds(ListsOf(*charter.getSelectDocumentKeyUserWizardPage()).unselected),
              (std::set<int>{WesId, XiaId}));

    CreateFolderKeyWizard projects(ProjectsId, QStringLiteral("Projects"), nullptr);
    IncludeStaff(*projects.getSelectFolderKeyUserWizardPage());
    EXPECT_EQ(UserIds(ListsOf(*projects.getSelectFolderKeyUserWizardPage()).unselected),
              (std::set<int>{UlaId, VicId, XiaId}));

    CreateDocumentKeyWizard memo(MemoId, QStringLiteral("Memo"), nullptr);
    IncludeStaff(*memo.getSelectDocumentKeyUserWizardPage());
    EXPECT_EQ(UserIds(ListsOf(*memo.getSelectDocumentKeyUserWizardPage()).unselected),
              (std::set<int>{UlaId, VicId, WesId, XiaId}));
}

// Without the holders nobody can be chosen: the page says why when it shows,
// and asks again each time it is entered.
TEST(HolderPageWithoutHoldersTest, TellsTheFailureAndWaitsForTheHolders)
{
    testsupport::PrepareClient(TimeZoneTable, LocalRegion);
    // The optional lets the test replace the session half way through, while the wizard lives on.
    std::optional<TessSession> session(std::in_place, std::vector<std::string>{"no-reply@36"});
    ASSERT_TRUE(session->running());
    CreateDocumentKeyWizard wizard(CharterId, QStringLiteral("Charter"), nullptr);
    SelectDocumentKeyUserWizardPage& page = *wizard.getSelectDocumentKeyUserWizardPage();
    // The look-up has failed by the time the constructor returns: the page is disabled and lists
    // no group, although it hasn't been shown yet.
    EXPECT_FALSE(page.isEnabled());
    EXPECT_EQ(ListsOf(page).sources->count(), 0) << "no group is offered";

    testsupport::MessageBoxes boxes;
    wizard.show();
    NextTo(wizard, 10);
    // Exactly one message is expected for one entry into the page. The collector is created after
    // the wizard, so the count covers what happens from the first showing on.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("No reply from the server."));
    EXPECT_FALSE(page.isEnabled());
    // A user chosen beforehand, as the message editor does, does not let the
    // wizard go on.
    page.m_selectUsersWidget->addUser(Person(XiaId, "Xia", "Zane"));
    EXPECT_FALSE(NextEnabled(wizard));

    // emplace() destroys the failing session before it starts one without faults, so the two don't
    // overlap.
    session.emplace();
    ASSERT_TRUE(session->running());
    // Leaving the page and entering it again is what triggers the new look-up; the new session
    // alone changes nothing on a page that is already open.
    wizard.back();
    wizard.next();
    Settle();
    ASSERT_EQ(wizard.currentId(), 10);
    EXPECT_TRUE(page.isEnabled());
    // Xia, added while the page was disabled, is still chosen, so Next is enabled at once when the
    // holders arrive.
    EXPECT_TRUE(NextEnabled(wizard));
    IncludeStaff(page);
    // Of the four members, Ula and Vic already hold a key and Xia is chosen, so Wes alone is left
    // to offer.
    EXPECT_EQ(UserIds(ListsOf(page).unselected), (std::set<int>{WesId}));
}

// Follows the Next button through the life of a choice: nobody chosen, users merely listed, one
// chosen, two chosen, one removed, none left, one chosen again. Listing the members of a group
// must not count as choosing them.
TEST_F(CreateKeyWizardTest, NextNeedsAChosenHolder)
{
    CreateDocumentKeyWizard wizard(CharterId, QStringLiteral("Charter"), nullptr);
    wizard.show();
    NextTo(wizard, 10);
    SelectDocumentKeyUserWizardPage& page = *wizard.getSelectDocumentKeyUserWizardPage();
    EXPECT_FALSE(NextEnabled(wizard));
    IncludeStaff(page);
    EXPECT_FALSE(NextEnabled(wizard));
    Choose(page, WesId);
    EXPECT_TRUE(NextEnabled(wizard));
    Choose(page, XiaId);
    const PickerLists lists = ListsOf(page);
    // Removes Wes but leaves Xia, so Next stays enabled: it depends on whether somebody is chosen,
    // not on the last action.
    UserRow(lists.selected, WesId)->setSelected(true);
    page.m_selectUsersWidget->remove();
    EXPECT_TRUE(NextEnabled(wizard));
    // Xia is the only one left, so row 0 is hers.
    lists.selected->item(0)->setSelected(true);
    page.m_selectUsersWidget->remove();
    EXPECT_FALSE(NextEnabled(wizard));
    // This works only if remove() has put Wes back among the offered users; otherwise UserRow
    // would find no row and fail the test.
    Choose(page, WesId);
    EXPECT_TRUE(NextEnabled(wizard));
    wizard.back();
    wizard.next();
    // Going Back and Next enters the page anew, and the choice must survive that. The list
    // pointers taken earlier are still used, so the page must keep its widgets as well.
    EXPECT_EQ(UserIds(lists.selected), (std::set<int>{WesId}));
}

// The callback has to be set up before createDocumentKeys, because that call returns only once the
// modal wizard has closed. The callback clicks through the wizard and stores the titles and the
// summary in the outer variables, and the checks on the finished key follow after the call.
TEST_F(CreateKeyWizardTest, TheDocumentWizardRunsFromTheIntroductionToFinish)
{
    QStringList titles;
    QString summary;
    testsupport::WhenModal<CreateDocumentKeyWizard>([&](CreateDocumentKeyWizard* wizard) {
        EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Create Document Key Wizard"));
        EXPECT_EQ(wizard->currentPage(), wizard->getCreateDocumentKeyIntroductionWizardPage());
        titles << wizard->currentPage()->title();
        wizard->next();
        SelectRevisionWizardPage* revisions = wizard->getSelectRevisionWizardPage();
        testsupport::ChildWithText<QRadioButton>(*revisions, QStringLiteral("Previous Revision"))->click();
        Settle();
        ChooseEarlierRevision(*revisions);
        // Collects the title of each page from the revision page up to, but not including, the
        // holder page with id 10. Together with the introduction that makes the ten titles checked
        // at the end.
        while (wizard->currentId() < 10) {
            titles << wizard->currentPage()->title();
            wizard->next();
        }
        IncludeStaff(*wizard->getSelectDocumentKeyUserWizardPage());
        Choose(*wizard->getSelectDocumentKeyUserWizardPage(), XiaId);
        wizard->next();
        Settle();
        // The text has to be taken before Finish is clicked, since the wizard is gone once
        // createDocumentKeys returns.
        summary = ShownText(*SummaryOf(*wizard));
        EXPECT_TRUE(FinishEnabled(*wizard));
        wizard->button(QWizard::FinishButton)->click();
    });
    const auto keys = KeyWizards::current().createDocumentKeys(CharterId, QStringLiteral("Charter"), nullptr);
    ASSERT_TRUE(keys.has_value());
    ASSERT_EQ(keys->size(), 1);
    const zarv::data::DocumentKey& key = keys->front();
    EXPECT_EQ(key.document_key_document().document_id(), CharterId);
    EXPECT_EQ(key.document_key_user().user_id(), XiaId);
    EXPECT_EQ(key.document_key_user().user_last_name(), "Zane");
    EXPECT_EQ(key.document_key_document_revision(), EarlierRevision);
    // The creation date is the fixed clock's time in UTC; in Berlin it is 10:00 at that moment.
    EXPECT_EQ(key.document_key_creation_date(), "2027-01-10 09:00:00");
    // Defaults: active all year and all week, a year from today, no
    // passcode, no window, no session limit; an earlier revision allows no
    // update.
    const zarv::data::SecurityDescriptor& rules = key.document_key_security_descriptor();
    // 1048575 is 2^20 - 1, so each of the lowest twenty bits must be set; a single cleared month
    // or day would change the number.
    EXPECT_EQ(rules.active(), 1048575);
    EXPECT_EQ(rules.expiration_date(), "2028-01-10 00:00:00");
    EXPECT_EQ(rules.password(), "");
    EXPECT_EQ(rules.active_region(), "");
    EXPECT_EQ(rules.session_duration(), 0);
    // Only the update bit is tested, so the other permissions may change their defaults without
    // breaking this test.
    EXPECT_EQ(rules.permissions() & 2, 0);
    EXPECT_EQ(titles.front(), QStringLiteral("Introduction"));
    EXPECT_EQ(titles.size(), 10);
    EXPECT_TRUE(summary.contains(QStringLiteral("The document key will access revision")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Zane, Xia")));
}

// Two holders are chosen in one run, and the result must hold one key for each, Ula's before
// Xia's. The holder page has id 9 in this wizard, against 10 in the document wizard, so page
// numbers can't be carried over from one to the other.
TEST_F(CreateKeyWizardTest, TheFolderWizardRunsFromTheIntroductionToFinish)
{
    testsupport::WhenModal<CreateFolderKeyWizard>([&](CreateFolderKeyWizard* wizard) {
        EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Create Folder Key Wizard"));
        EXPECT_EQ(wizard->currentPage()->subTitle(),
                  QStringLiteral("This wizard will guide you through the creation of a folder key."));
        NextTo(*wizard, 9);
        IncludeStaff(*wizard->getSelectFolderKeyUserWizardPage());
        Choose(*wizard->getSelectFolderKeyUserWizardPage(), UlaId);
        Choose(*wizard->getSelectFolderKeyUserWizardPage(), XiaId);
        wizard->next();
        Settle();
        EXPECT_EQ(wizard->currentPage(), wizard->getCreateFolderKeyConfirmationWizardPage());
        wizard->button(QWizard::FinishButton)->click();
    });
    const auto keys = KeyWizards::current().createFolderKeys(ProjectsId, QStringLiteral("Projects"), nullptr);
    ASSERT_TRUE(keys.has_value());
    ASSERT_EQ(keys->size(), 2);
    EXPECT_EQ(keys->at(0).folder_key_user().user_id(), UlaId);
    // The middle name isn't typed anywhere in this test: it comes with the user record behind the
    // picker's row and must reach the key whole.
    EXPECT_EQ(keys->at(0).folder_key_user().user_middle_name(), "May");
    EXPECT_EQ(keys->at(1).folder_key_user().user_id(), XiaId);
    for (const zarv::data::FolderKey& key : *keys) {
        EXPECT_EQ(key.folder_key_folder().folder_id(), ProjectsId);
        EXPECT_EQ(key.folder_key_folder().folder_name(), "Projects");
        EXPECT_EQ(key.folder_key_security_descriptor().active(), 1048575);
    }
}

// Memo's first revision began in July 1969: listed, chosen and summed up in
// Berlin's time of then.
TEST_F(CreateKeyWizardTest, ARevisionOf1969IsListedAndSummedUpInLocalTime)
{
    CreateDocumentKeyWizard wizard(MemoId, QStringLiteral("Memo"), nullptr);
    // Wes is chosen before the wizard is shown, so that the holder page lets the test pass on to
    // the summary.
    wizard.getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(Person(WesId, "Wes", "Young"));
    wizard.show();
    Settle();
    wizard.next();
    SelectRevisionWizardPage* revisions = wizard.getSelectRevisionWizardPage();
    testsupport::ChildWithText<QRadioButton>(*revisions, QStringLiteral("Previous Revision"))->click();
    Settle();
    auto* list = revisions->findChild<RevisionHistoryListWidget*>();
    ASSERT_EQ(list->count(), 2);
    // Berlin kept no summer time in 1969, so 20:17:40 UTC is 21:17:40 there. Today's rule for
    // July, two hours ahead, would wrongly give 22:17:40. The date also lies before 1970, where a
    // count of seconds from the epoch is negative.
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("1969-07-20 21:17:40"));
    EXPECT_EQ(list->item(1)->toolTip(), QStringLiteral("1969-07-20 21:17:40"));
    list->clearSelection();
    list->item(1)->setSelected(true);
    // The field keeps UTC although the row shows local time, and the key below must carry that
    // same UTC value.
    EXPECT_EQ(wizard.field(QStringLiteral("revisionSysStart")).toString(), QStringLiteral("1969-07-20 20:17:40"));
    NextTo(wizard, 10);
    wizard.next();
    Settle();
    ASSERT_EQ(wizard.currentId(), 11);
    EXPECT_TRUE(ShownText(*SummaryOf(wizard)).contains(QStringLiteral("1969-07-20 21:17:40")));
    EXPECT_EQ(wizard.documentKey().document_key_document_revision(), "1969-07-20 20:17:40");
}

TEST_F(CreateKeyWizardTest, CancelGivesNoKeys)
{
    testsupport::WhenModal<CreateDocumentKeyWizard>(
        [](CreateDocumentKeyWizard* wizard) { wizard->button(QWizard::CancelButton)->click(); });
    // The result is an optional, so this checks that there is none at all; an empty list of keys
    // would count as true and fail.
    EXPECT_FALSE(KeyWizards::current().createDocumentKeys(CharterId, QStringLiteral("Charter"), nullptr));
}

// Passing Wes to createDocumentKeys fills the holder page in advance, so the wizard reaches the
// summary without anyone being picked on the way.
TEST_F(CreateKeyWizardTest, PreChosenHoldersStartOnTheHolderPage)
{
    testsupport::WhenModal<CreateDocumentKeyWizard>([](CreateDocumentKeyWizard* wizard) {
        NextTo(*wizard, 11);
        wizard->button(QWizard::FinishButton)->click();
    });
    const auto keys = KeyWizards::current().createDocumentKeys(CharterId, QStringLiteral("Charter"), nullptr,
                                                               {Person(WesId, "Wes", "Young")});
    ASSERT_TRUE(keys.has_value());
    ASSERT_EQ(keys->size(), 1);
    EXPECT_EQ(keys->front().document_key_user().user_id(), WesId);
    // No revision was picked, so the default choice, the current revision, applies. The key then
    // carries this far-off date in place of a revision's start time.
    EXPECT_EQ(keys->front().document_key_document_revision(), "9999-12-31 00:00:00");
}

// The summary page of the document wizard, reached with Wes chosen.
class SummaryTest : public CreateKeyWizardTest
{
protected:
    void SetUp() override
    {
        // The base part goes first: it prepares the client and checks that the server runs, and
        // building the wizard already looks up the holders there.
        CreateKeyWizardTest::SetUp();
        m_wizard.emplace(CharterId, QStringLiteral("Charter"), nullptr);
        // Without a chosen holder the Next button would be disabled on the holder page. Tests that
        // need other holders add to Wes or remove him.
        m_wizard->getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(Person(WesId, "Wes", "Young"));
        m_wizard->show();
        Settle();
    }

    // QWizard only prints a warning for a field name it doesn't know, so a misspelt name leaves
    // the choices as they were, and shows up only through the checks on the summary.
    void set(const char* field, const QVariant& value) { m_wizard->setField(QLatin1String(field), value); }

    // Enters the summary with Next from the holder page.
    QTextEdit& enterSummary()
    {
        // Must be called from the holder page or an earlier one: the summary is written on
        // entering its page, so a test that changes a choice afterwards goes back first and enters
        // again.
        NextTo(*m_wizard, 10);
        m_wizard->next();
        Settle();
        // An EXPECT, since ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(m_wizard->currentId(), 11);
        return *SummaryOf(*m_wizard);
    }

    // Goes back over the pages the wizard has passed, so pageId should be one that was visited on
    // the way.
    void backTo(int pageId)
    {
        while (m_wizard->currentId() > pageId) {
            m_wizard->back();
        }
    }

    // An optional because the wizard can be built only after the base SetUp has run. As a member
    // of the derived class it is destroyed before the base members, thus while the session and the
    // clock still exist.
    std::optional<CreateDocumentKeyWizard> m_wizard;
};

TEST_F(SummaryTest, TheDefaultChoicesReadInOrder)
{
    // Nothing but the holder has been set, so this pins down the default of each page. The expiry
    // is 365 days off, from 10 January 2027 to 10 January 2028, because the leap day of 2028 comes
    // only after it. A holder is written last name first, although Person takes the first name
    // first.
    QTextEdit& summary = enterSummary();
    EXPECT_TRUE(InOrder(
        ShownText(summary),
        {"The document key will access the current revision of the document.",
         "The document key will have the following permissions associated with it:",
         "The document key will have an active status.", "The document key will be active during the following months:",
         "January", "December", "The document key will be active on the following days:", "Monday", "Saturday",
         "Sunday", "The document key will not be restricted to a time interval during the day.",
         "The document key will not have a session duration associated with it.",
         "The document key's expiration date will be Monday, January 10, 2028, in 365 days.",
         "The document key will not have a passcode.",
         "A document key with these selections will be created for each of the following users:", "Young, Wes"}));
    EXPECT_THAT(RedTexts(summary), IsEmpty());
    EXPECT_TRUE(FinishEnabled(*m_wizard));
}

// A holder's name shows as typed, markup and all.
TEST_F(SummaryTest, HolderNamesShowAsTyped)
{
    // The tags must appear as literal text, so they have to be escaped on their way into the
    // rich-text summary. The expected line also fixes the order of the parts: last name, comma,
    // first name, middle name.
    m_wizard->getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->addUser(
        Person(XiaId, "<b>Xia</b>", "Zane & Co", "<img src=\"x.png\">"));
    EXPECT_TRUE(ShownText(enterSummary()).contains(QStringLiteral("Zane & Co, <b>Xia</b> <img src=\"x.png\">")));
}

TEST_F(SummaryTest, UnusableChoicesAreRed)
{
    NextTo(*m_wizard, 3);
    set("active", false);
    for (const char* month : {"january", "february", "march", "april", "may", "june", "july", "august", "september",
                              "october", "november", "december"}) {
        set(month, false);
    }
    for (const char* day : {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"}) {
        set(day, false);
    }
    for (const char* permission :
         {"permissionViewDocumentContents", "permissionUpdateDocument", "permissionCopyDocumentContentsFromClipboard",
          "permissionCopyDocumentContentsToClipboard", "permissionExportDocumentContentsToTextFile",
          "permissionExportDocumentContentsToPdfFile", "permissionPrintDocumentContents",
          "permissionSearchDocumentContents"}) {
        set(permission, false);
    }
    QTextEdit& summary = enterSummary();
    // The order is that of the summary, not that in which the fields were cleared: permissions
    // come first here although they were cleared last.
    EXPECT_THAT(RedTexts(summary), ElementsAre("The document key does not have any permissions associated with it.",
                                               "The document key will not have an active status.",
                                               "The document key will not be active during any months.",
                                               "The document key will not be active on any days."));
    // These red sentences only warn. Such a key can still be created, unlike one with hours that
    // cannot apply, which keeps Finish disabled.
    EXPECT_TRUE(FinishEnabled(*m_wizard));
}

struct ExpiryCase
{
    const char* name;
    // Counted from 10 January 2027, the date of the fixed clock: 7 gives 17 January.
    int daysAhead;
    const char* sentence;
    bool red;
};

const ExpiryCase ExpiryCases[] = {
    {"Tomorrow", 1, "The document key's expiration date will be Monday, January 11, 2027, tomorrow.", false},
    {"InSevenDays", 7, "The document key's expiration date will be Sunday, January 17, 2027, in 7 days.", false},
};

// The fixture already derives from ::testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ExpirySummaryTest : public SummaryTest, public ::testing::WithParamInterface<ExpiryCase>
{};

TEST_P(ExpirySummaryTest, CountsTheDaysFromToday)
{
    NextTo(*m_wizard, 8);
    set("expirationDateCalendar", QDate(2027, 1, 10).addDays(GetParam().daysAhead));
    QTextEdit& summary = enterSummary();
    EXPECT_TRUE(ShownText(summary).contains(QLatin1String(GetParam().sentence)));
    // Compares both ways: the sentence must be red when the case says so and must not be red
    // otherwise.
    EXPECT_EQ(RedTexts(summary).contains(QLatin1String(GetParam().sentence)), GetParam().red);
}

// The last argument makes each case's name the end of its test name, as in
// Days/ExpirySummaryTest.CountsTheDaysFromToday/Tomorrow. The names must therefore be unique and
// hold only characters that googletest accepts.
INSTANTIATE_TEST_SUITE_P(Days, ExpirySummaryTest, ::testing::ValuesIn(ExpiryCases), [](const auto& info) {
    return std::string(info.param.name);
});

// The calendar starts at tomorrow, so today can't be picked directly. The test picks 11 January
// and then lets the clock run on: 23:30 UTC on the 10th is 00:30 on the 11th in Berlin. A summary
// that counted from the UTC date would still say tomorrow.
TEST_F(SummaryTest, TomorrowBecomesTodayAfterMidnight)
{
    NextTo(*m_wizard, 8);
    set("expirationDateCalendar", QDate(2027, 1, 11));
    enterSummary();
    m_clock.set(boost::posix_time::time_from_string("2027-01-10 23:30:00"));
    // Entering the page a second time must write the summary anew from the clock; the text of the
    // first visit would be out of date.
    backTo(10);
    m_wizard->next();
    Settle();
    EXPECT_THAT(RedTexts(*SummaryOf(*m_wizard)),
                ElementsAre("The document key's expiration date will be Monday, January 11, 2027, today."));
}

TEST_F(SummaryTest, TheCurrentRevisionIsNamedEvenWithARowHighlighted)
{
    m_wizard->next();
    SelectRevisionWizardPage* revisions = m_wizard->getSelectRevisionWizardPage();
    testsupport::ChildWithText<QRadioButton>(*revisions, QStringLiteral("Previous Revision"))->click();
    Settle();
    ChooseEarlierRevision(*revisions);
    ASSERT_NE(revisions->revisionHistoryListWidgetItem(), nullptr);
    // The summary is expected to name the revision with the very text of its row.
    const QString shown = revisions->revisionHistoryListWidgetItem()->text();
    QTextEdit& earlier = enterSummary();
    EXPECT_TRUE(ShownText(earlier).contains(
        QStringLiteral("The document key will access revision %1 of the document.").arg(shown)));
    set("currentRevision", true);
    // The earlier row is still selected in the list at this point. The summary must go by the
    // choice between current and previous revision, not by the selected row.
    backTo(10);
    m_wizard->next();
    Settle();
    EXPECT_TRUE(ShownText(*SummaryOf(*m_wizard))
                    .startsWith(QStringLiteral("The document key will access the current revision of the document.")));
}

TEST_F(SummaryTest, HoursThatCannotApplyKeepFinishDisabled)
{
    NextTo(*m_wizard, 6);
    // Equal times make an interval of no length, so the end must lie strictly after the start. The
    // sentence with the hours stays in the summary, and the red one below it gives the reason why
    // Finish is disabled.
    ChooseHours(*m_wizard->currentPage(), true, QTime(9, 0), QTime(9, 0));
    QTextEdit& summary = enterSummary();
    EXPECT_TRUE(InOrder(ShownText(summary),
                        {"The document key will be active during the time interval from 9:00 AM to 9:00 AM.",
                         "The end of the active hours must be after their start."}));
    EXPECT_THAT(RedTexts(summary), ElementsAre("The end of the active hours must be after their start."));
    EXPECT_FALSE(FinishEnabled(*m_wizard));

    backTo(6);
    ChooseHours(*m_wizard->currentPage(), true, QTime(9, 0), QTime(17, 0));
    // Index -1 leaves the combo box with nothing selected. The hours themselves are now valid, so
    // the missing region is the only thing that can keep Finish disabled.
    wizardtest::Buddy<QComboBox>(*m_wizard->currentPage(), QStringLiteral("Region:"))->setCurrentIndex(-1);
    ASSERT_TRUE(m_wizard->field(QStringLiteral("region")).toString().isEmpty());
    enterSummary();
    EXPECT_TRUE(ShownText(*SummaryOf(*m_wizard))
                    .contains(QStringLiteral("The document key will be active during the time interval from 9:00 AM "
                                             "to 5:00 PM.")));
    EXPECT_THAT(RedTexts(*SummaryOf(*m_wizard)),
                ElementsAre("No time-zone region has been chosen for the active hours."));
    EXPECT_FALSE(FinishEnabled(*m_wizard));

    backTo(6);
    // With the restriction off, the hours passed in no longer count, and Finish is enabled again.
    ChooseHours(*m_wizard->currentPage(), false, QTime(9, 0), QTime(17, 0));
    enterSummary();
    EXPECT_TRUE(
        ShownText(*SummaryOf(*m_wizard))
            .contains(QStringLiteral("The document key will not be restricted to a time interval during the day.")));
    EXPECT_TRUE(FinishEnabled(*m_wizard));
}

// Holder names are other users' text: each shows as typed, and a comment
// opened in one hides none of the holders after it.
TEST_F(SummaryTest, HolderNamesShowAsTypedAndHideNoneAfterThem)
{
    // Listed between Wes and Vic, in the order of adding or by name.
    SelectUsersWidget& holders = *m_wizard->getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget;
    // Each part of the name carries markup of a different kind. Put into the summary unescaped,
    // the unclosed comment in the first name would swallow everything after it, including the
    // holders listed later.
    holders.addUser(
        Person(XiaId, "<!-- Xia", "<img src=\"file:///etc/passwd\"><a href=\"https://example.org/\">Zane</a>", "<b>"));
    holders.addUser(Person(VicId, "Vic", "Adams"));
    const QString summary = ShownText(enterSummary());
    for (const char* holder :
         {"<img src=\"file:///etc/passwd\"><a href=\"https://example.org/\">Zane</a>, <!-- Xia <b>", "Young, Wes",
          "Adams, Vic"}) {
        // Each holder is looked for separately, so the test doesn't depend on the order of the
        // list.
        EXPECT_TRUE(summary.contains(QString::fromUtf8(holder))) << holder << " in " << summary.toStdString();
    }
    // toHtml() writes the document out again. Text that merely looks like a tag comes out with
    // &lt;, so a match for an opening img or a tag could only be a real image or link.
    const std::string html = SummaryOf(*m_wizard)->toHtml().toStdString();
    EXPECT_THAT(html, Not(HasSubstr("<img")));
    EXPECT_THAT(html, Not(HasSubstr("<a ")));
}

TEST_F(SummaryTest, NoHolderIsRed)
{
    const PickerLists lists = ListsOf(*m_wizard->getSelectDocumentKeyUserWizardPage());
    // Wes is the only chosen user, so row 0 is his.
    lists.selected->item(0)->setSelected(true);
    m_wizard->getSelectDocumentKeyUserWizardPage()->m_selectUsersWidget->remove();
    // The Next button is disabled without a holder, but enterSummary calls next(), which doesn't
    // look at the button. That is how the test gets to a summary that says nobody was selected.
    QTextEdit& summary = enterSummary();
    EXPECT_THAT(RedTexts(summary), ElementsAre("No users have been selected."));
}

}  // namespace
