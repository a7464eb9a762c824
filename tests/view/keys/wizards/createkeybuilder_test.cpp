// The key builders of the create-key wizards, over a wizard that holds the
// fields the rule pages register, with the clock and the time zone fixed.

#include "library/common/clock.h"
#include "library/gui/framework/recorditems.h"
#include "library/security/cryptographer.h"
#include "product/client/view/keys/wizards/createkeybuilder.h"
#include "tests/support/clientsession.h"
#include "tests/support/scopedtimezone.h"
#include "tests/view/keys/wizards/keywizardstestsupport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using keywizardtest::Person;

// Checks how the choices made in a wizard become document and folder keys. The builders work in
// two steps: DocumentKeyRules() and FolderKeyRules() read the wizard's fields into one key without
// a holder, then DocumentKeys() and FolderKeys() copy that key for each holder and add the
// document or folder. FieldsWizard supplies the fields, so a test sets values by name and calls a
// builder without going through real pages. One table of rule cases runs against both kinds of
// key, and the clock is fixed because the creation date is taken from it.
const char* const BuilderNow = "2027-01-10 09:15:30.250000";

// Each name gets a check box and must match the name the builders ask for, since QWizard finds
// fields by their text alone.
const char* const BoolFields[] = {"currentRevision",
                                  "active",
                                  "january",
                                  "february",
                                  "march",
                                  "april",
                                  "may",
                                  "june",
                                  "july",
                                  "august",
                                  "september",
                                  "october",
                                  "november",
                                  "december",
                                  "sunday",
                                  "monday",
                                  "tuesday",
                                  "wednesday",
                                  "thursday",
                                  "friday",
                                  "saturday",
                                  "restrictedHours",
                                  "restrictedDuration",
                                  "passcodeIsValid",
                                  "permissionViewDocumentContents",
                                  "permissionUpdateDocument",
                                  "permissionCopyDocumentContentsFromClipboard",
                                  "permissionCopyDocumentContentsToClipboard",
                                  "permissionExportDocumentContentsToTextFile",
                                  "permissionExportDocumentContentsToPdfFile",
                                  "permissionPrintDocumentContents",
                                  "permissionSearchDocumentContents",
                                  "permissionViewFolderContents",
                                  "permissionSearchFolderContents"};

// registerField() is protected in QWizardPage; the using declaration makes it public so that
// FieldsWizard can call it from outside the page.
class FieldsPage : public QWizardPage
{
public:
    using QWizardPage::registerField;
};

// A wizard whose one page registers every field that the builders read, each
// on a plain widget, so that any value can be chosen. All start false, empty,
// 0 or midnight; the expiration day is 2027-06-30.
class FieldsWizard : public QWizard
{
public:
    FieldsWizard()
    {
        auto* page = new FieldsPage;
        auto* layout = new QVBoxLayout(page);
        // The layout gives each widget to the page, which the wizard owns in turn. Without a
        // property name Qt uses the default for the widget's class, such as checked for a check
        // box or text for a line edit.
        const auto add = [page, layout](const char* name, QWidget* widget, const char* property = nullptr) {
            layout->addWidget(widget);
            page->registerField(QLatin1String(name), widget, property);
        };
        for (const char* name : BoolFields) {
            add(name, new QCheckBox);
        }
        add("revisionSysStart", new QLineEdit);
        add("region", new QLineEdit);
        add("passcode", new QLineEdit);
        // The default property of a time or date edit is the whole dateTime, so "time" and "date"
        // are named to make the field return a QTime or a QDate.
        add("fromTime", new QTimeEdit(QTime(0, 0)), "time");
        add("toTime", new QTimeEdit(QTime(0, 0)), "time");
        auto* count = new QSpinBox;
        // A spin box stops at 99 by default and would silently cut the 28800 used below.
        count->setRange(0, 100000);
        add("durationSpinBox", count);
        // Holds the index of the unit, 0 for minutes and 1 for hours, so a spin box with its
        // default range is enough.
        add("durationComboBox", new QSpinBox);
        add("expirationDateCalendar", new QDateEdit(QDate(2027, 6, 30)), "date");
        addPage(page);
    }

    // The value goes through the registered property into the widget, so it must be one that the
    // widget accepts.
    void set(const char* name, const QVariant& value) { setField(QLatin1String(name), value); }
};

using Choice = std::function<void(FieldsWizard&)>;
using RulesCheck = std::function<void(const zarv::data::SecurityDescriptor&)>;

// One rule shared by both sides: what is chosen, what the descriptor holds.
struct RuleCase
{
    const char* name;
    // Runs on the fixture's wizard before the builder is called; what it leaves alone keeps its
    // starting value.
    Choice choose;
    // Sees only the security descriptor, the part that both kinds of key share, which lets one
    // case serve both.
    RulesCheck expect;
};

// Hashes the passcode and gives that hash to decodePassword() with the stored text, so the check
// rests on the cryptographer accepting the pair and not on a fixed stored string.
bool Decodes(const std::string& passcode, const std::string& stored)
{
    const Cryptographer* cryptographer = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
    return cryptographer->decodePassword(cryptographer->hashPassword(passcode), stored);
}

// No window is stored as midnight to midnight with an empty region. The three belong together: a
// region left behind would be a half-cleared rule.
void ExpectNoWindow(const zarv::data::SecurityDescriptor& rules)
{
    EXPECT_EQ(rules.active_from(), "00:00:00");
    EXPECT_EQ(rules.active_to(), "00:00:00");
    EXPECT_EQ(rules.active_region(), "");
}

// Returns the choice instead of making it, because the table is built before there is a wizard.
// The capture by value keeps the arguments alive until then; region stays a pointer, so it must
// point to text that lasts, such as a literal.
Choice Window(QTime from, QTime to, const char* region, bool restricted = true)
{
    return [=](FieldsWizard& wizard) {
        wizard.set("restrictedHours", restricted);
        wizard.set("fromTime", from);
        wizard.set("toTime", to);
        wizard.set("region", QString::fromLatin1(region));
    };
}

// The count and unit are set even when restricted is false, to show that the builder then ignores
// them: 60 hours unrestricted must give 0 seconds.
Choice Duration(bool restricted, int count, int unit)
{
    return [=](FieldsWizard& wizard) {
        wizard.set("restrictedDuration", restricted);
        wizard.set("durationSpinBox", count);
        wizard.set("durationComboBox", unit);
    };
}

RulesCheck SessionSeconds(int seconds)
{
    return [seconds](const zarv::data::SecurityDescriptor& rules) { EXPECT_EQ(rules.session_duration(), seconds); };
}

// A window is stored only if it is restricted, has a region and starts before it ends, so 09:00 to
// 09:00 counts as none. Durations are stored in seconds: 45 minutes give 2700, 45 hours give
// 162000, and the longest, 28800 hours, gives 103680000, which still fits a 32-bit integer.
const RuleCase RuleCases[] = {
    {"HoursValid", Window(QTime(8, 30), QTime(17, 0), "Europe/Berlin"),
     [](const zarv::data::SecurityDescriptor& rules) {
         EXPECT_EQ(rules.active_from(), "08:30:00");
         EXPECT_EQ(rules.active_to(), "17:00:00");
         EXPECT_EQ(rules.active_region(), "Europe/Berlin");
     }},
    {"HoursEqual", Window(QTime(9, 0), QTime(9, 0), "Europe/Berlin"), ExpectNoWindow},
    {"HoursEndBeforeStart", Window(QTime(17, 0), QTime(8, 0), "Europe/Berlin"), ExpectNoWindow},
    {"HoursWithoutRegion", Window(QTime(8, 0), QTime(17, 0), ""), ExpectNoWindow},
    {"HoursUnrestricted", Window(QTime(8, 0), QTime(17, 0), "Europe/Berlin", false), ExpectNoWindow},
    {"Duration45Minutes", Duration(true, 45, 0), SessionSeconds(45 * 60)},
    {"Duration45Hours", Duration(true, 45, 1), SessionSeconds(45 * 3600)},
    {"DurationLongest", Duration(true, 28800, 1), SessionSeconds(103680000)},
    {"DurationUnrestricted", Duration(false, 60, 1), SessionSeconds(0)},
    {"PasscodeValid",
     [](FieldsWizard& wizard) {
         // Both fields are needed. The next case enters the same passcode without the flag, and
         // nothing may be stored.
         wizard.set("passcodeIsValid", true);
         wizard.set("passcode", QStringLiteral("2468"));
     },
     [](const zarv::data::SecurityDescriptor& rules) { EXPECT_TRUE(Decodes("2468", rules.password())); }},
    {"PasscodeInvalid", [](FieldsWizard& wizard) { wizard.set("passcode", QStringLiteral("2468")); },
     [](const zarv::data::SecurityDescriptor& rules) { EXPECT_EQ(rules.password(), ""); }},
    {"ActiveBits",
     [](FieldsWizard& wizard) {
         wizard.set("active", true);
         wizard.set("january", true);
         wizard.set("december", true);
         wizard.set("sunday", true);
         wizard.set("saturday", true);
     },
     [](const zarv::data::SecurityDescriptor& rules) {
         // Bit 0 is the active flag, the months run from bit 1 to bit 12 and the weekdays from bit
         // 13 to bit 19. Choosing the first and last of each range shows a shift by one at either
         // end; the sum is 1 + 2 + 4096 + 8192 + 524288 = 536579.
         EXPECT_EQ(rules.active(), 1 | 1 << 1 | 1 << 12 | 1 << 13 | 1 << 19);
     }},
    {"NothingActive", [](FieldsWizard&) {},
     [](const zarv::data::SecurityDescriptor& rules) { EXPECT_EQ(rules.active(), 0); }},
};

// What every key built carries, whatever the rules.
void ExpectCommonRules(const zarv::data::SecurityDescriptor& rules)
{
    // The field must be present even though its value is 0, and reading audits() alone could not
    // tell a stored 0 from an unset field.
    EXPECT_TRUE(rules.has_audits());
    EXPECT_EQ(rules.audits(), 0);
    // The day FieldsWizard starts with, which no rule case changes.
    EXPECT_EQ(rules.expiration_date(), "2027-06-30 00:00:00");
    EXPECT_EQ(rules.expiration_action(), 0);
}

class KeyBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::PrepareClient(keywizardtest::TimeZoneTable, keywizardtest::LocalRegion);
        m_session.setUser(keywizardtest::Tess());
    }

    // Constructed before SetUp() runs and set to the same moment for each test; a test that needs
    // another time moves it with set().
    common::FixedClock m_clock{boost::posix_time::time_from_string(BuilderNow)};
    testsupport::TestSession m_session;
    FieldsWizard m_wizard;
};

class DocumentRuleTest : public KeyBuilderTest, public ::testing::WithParamInterface<RuleCase>
{};

TEST_P(DocumentRuleTest, StoresTheRule)
{
    // The choice has to be made first, because the builder reads the fields during its call.
    GetParam().choose(m_wizard);
    const zarv::data::DocumentKey key = createkey::DocumentKeyRules(m_wizard);
    GetParam().expect(key.document_key_security_descriptor());
    ExpectCommonRules(key.document_key_security_descriptor());
    // The fraction of the second is kept, which is why the fixed time has one.
    EXPECT_EQ(key.document_key_creation_date(), "2027-01-10 09:15:30.250000");
    // Holder, document and description are still unset here; DocumentKeys() fills them in later.
    EXPECT_FALSE(key.has_document_key_user());
    EXPECT_FALSE(key.has_document_key_document());
    EXPECT_FALSE(key.has_document_key_description());
}

INSTANTIATE_TEST_SUITE_P(Rules, DocumentRuleTest, ::testing::ValuesIn(RuleCases), [](const auto& info) {
    return std::string(info.param.name);
});

class FolderRuleTest : public KeyBuilderTest, public ::testing::WithParamInterface<RuleCase>
{};

TEST_P(FolderRuleTest, StoresTheRule)
{
    GetParam().choose(m_wizard);
    const zarv::data::FolderKey key = createkey::FolderKeyRules(m_wizard);
    GetParam().expect(key.folder_key_security_descriptor());
    ExpectCommonRules(key.folder_key_security_descriptor());
    EXPECT_EQ(key.folder_key_creation_date(), "2027-01-10 09:15:30.250000");
    EXPECT_FALSE(key.has_folder_key_user());
    EXPECT_FALSE(key.has_folder_key_folder());
    // Unlike the document key, the folder key already has an empty description and its properties
    // at this stage.
    EXPECT_TRUE(key.has_folder_key_description());
    EXPECT_EQ(key.folder_key_description(), "");
    EXPECT_TRUE(key.has_folder_key_properties());
}

INSTANTIATE_TEST_SUITE_P(Rules, FolderRuleTest, ::testing::ValuesIn(RuleCases), [](const auto& info) {
    return std::string(info.param.name);
});

// The document key's own rows: the revision.
struct RevisionCase
{
    const char* name;
    // When true, it outweighs whatever start holds.
    bool current;
    const char* start;
    // The expected text in the key, where the year 9999 stands for the current revision.
    const char* stored;
};

// An earlier revision is stored with the text unchanged. An empty start falls back to the current
// revision, while text that is not a time stamp gives an empty string, so the two must not be
// treated alike.
const RevisionCase RevisionCases[] = {
    {"CurrentWhateverIsHighlighted", true, keywizardtest::EarlierRevision, "9999-12-31 00:00:00"},
    {"EarlierAsTheServerSentIt", false, keywizardtest::EarlierRevision, keywizardtest::EarlierRevision},
    {"EarlierNeverChosen", false, "", "9999-12-31 00:00:00"},
    {"EarlierNotAStamp", false, "not a stamp", ""},
};

class DocumentRevisionTest : public KeyBuilderTest, public ::testing::WithParamInterface<RevisionCase>
{};

TEST_P(DocumentRevisionTest, StoresTheRevision)
{
    m_wizard.set("currentRevision", GetParam().current);
    m_wizard.set("revisionSysStart", QString::fromLatin1(GetParam().start));
    EXPECT_EQ(createkey::DocumentKeyRules(m_wizard).document_key_document_revision(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Revisions, DocumentRevisionTest, ::testing::ValuesIn(RevisionCases), [](const auto& info) {
    return std::string(info.param.name);
});

struct PermissionCase
{
    const char* field;
    // The position of the bit, not its value: 11 means 1 << 11, or 2048.
    int bit;
};

// The positions are part of the stored key, so they must stay as they are even if the fields are
// reordered. Bits 2 to 5 have no field in this list.
const PermissionCase DocumentPermissionCases[] = {
    {"permissionViewDocumentContents", 0},
    {"permissionUpdateDocument", 1},
    {"permissionSearchDocumentContents", 6},
    {"permissionCopyDocumentContentsFromClipboard", 7},
    {"permissionCopyDocumentContentsToClipboard", 8},
    {"permissionExportDocumentContentsToTextFile", 9},
    {"permissionExportDocumentContentsToPdfFile", 10},
    {"permissionPrintDocumentContents", 11},
};

// Viewing and searching use the same positions as for documents, but have fields of their own.
const PermissionCase FolderPermissionCases[] = {
    {"permissionViewFolderContents", 0},
    {"permissionSearchFolderContents", 6},
};

TEST_F(KeyBuilderTest, EachPermissionFieldSetsItsBitAlone)
{
    for (const PermissionCase& permission : DocumentPermissionCases) {
        // A new wizard for each permission keeps earlier choices from adding up. Comparing the
        // whole number, not just one bit, shows that no other bit is set.
        FieldsWizard wizard;
        wizard.set(permission.field, true);
        EXPECT_EQ(createkey::DocumentKeyRules(wizard).document_key_security_descriptor().permissions(),
                  1 << permission.bit)
            << permission.field;
        // The other kind of key must ignore the field: searching document contents gives 64 in the
        // document key and 0 in the folder key.
        EXPECT_EQ(createkey::FolderKeyRules(wizard).folder_key_security_descriptor().permissions(), 0)
            << permission.field;
    }
    for (const PermissionCase& permission : FolderPermissionCases) {
        FieldsWizard wizard;
        wizard.set(permission.field, true);
        EXPECT_EQ(createkey::FolderKeyRules(wizard).folder_key_security_descriptor().permissions(), 1 << permission.bit)
            << permission.field;
        EXPECT_EQ(createkey::DocumentKeyRules(wizard).document_key_security_descriptor().permissions(), 0)
            << permission.field;
    }
}

// The picked day is stored as picked, east and west of UTC, and at midnight
// UTC when the local day has already turned.
struct BuilderExpiryCase
{
    const char* zone;
    const char* now;
};

// Midnight on 15 January in Tokyo is 15:00 UTC on the 14th, so a conversion to UTC would store the
// wrong day. In the last case 23:30 UTC on the 10th is already 08:30 on the 11th in Tokyo.
const BuilderExpiryCase BuilderExpiryCases[] = {
    {"Asia/Tokyo", "2027-01-10 09:15:30"},
    {"America/New_York", "2027-01-10 09:15:30"},
    {"Asia/Tokyo", "2027-01-10 23:30:00"},
};

TEST_F(KeyBuilderTest, StoresThePickedExpirationDayInEveryTimeZone)
{
    for (const BuilderExpiryCase& expiry : BuilderExpiryCases) {
        // Made anew in each pass, so that a zone lasts only for its own case and is in force
        // before the builders run.
        testsupport::ScopedTimeZone zone(expiry.zone);
        m_clock.set(boost::posix_time::time_from_string(expiry.now));
        m_wizard.set("expirationDateCalendar", QDate(2027, 1, 15));
        EXPECT_EQ(createkey::DocumentKeyRules(m_wizard).document_key_security_descriptor().expiration_date(),
                  "2027-01-15 00:00:00")
            << expiry.zone;
        EXPECT_EQ(createkey::FolderKeyRules(m_wizard).folder_key_security_descriptor().expiration_date(),
                  "2027-01-15 00:00:00")
            << expiry.zone;
    }
}

// Holders: items as the picker makes them.
class HolderItems
{
public:
    explicit HolderItems(const std::vector<zarv::data::User>& users)
    {
        for (const zarv::data::User& user : users) {
            // The unique_ptr owns the item and the list gets the bare pointer. When the vector
            // grows, only the owners move, so pointers already in the list stay valid.
            m_items.emplace_back(recorditems::NewUserItem(user));
            m_list << m_items.back().get();
        }
    }

    // The list and its items last as long as this object, so it must outlive the call that uses
    // them.
    const QList<QListWidgetItem*>& items() const { return m_list; }

private:
    std::vector<std::unique_ptr<QListWidgetItem>> m_items;
    QList<QListWidgetItem*> m_list;
};

// One key per holder, in order, equal but for the holder fields.
template <typename Key, typename User>
void ExpectCopiesOfOneKey(QList<Key> keys, User userOf, const std::vector<zarv::data::User>& holders)
{
    // Ends the check here if the counts differ, since keys[0] and holders[i] below rely on equal
    // and non-empty lists.
    ASSERT_EQ(keys.size(), static_cast<qsizetype>(holders.size()));
    Key first = keys[0];
    // Clearing empties the holder but leaves it present. The same is done to each key compared, so
    // the holders are equal and any difference left lies elsewhere in the key.
    userOf(first)->Clear();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const zarv::data::User holder = *userOf(keys[i]);
        EXPECT_EQ(holder.user_id(), holders[i].user_id());
        EXPECT_EQ(holder.user_last_name(), holders[i].user_last_name());
        EXPECT_EQ(holder.user_first_name(), holders[i].user_first_name());
        EXPECT_EQ(holder.user_middle_name(), holders[i].user_middle_name());
        // Works on a copy, so the keys in the list keep their holders.
        Key other = keys[i];
        userOf(other)->Clear();
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(first, other)) << i;
    }
}

// Neither the first nor the second names are in alphabetical order, so a builder that sorted by
// them would fail the order check. Only one holder has a further name, which covers users with and
// without it.
const std::vector<zarv::data::User> ThreeHolders = {
    Person(keywizardtest::XiaId, "Xia", "Zane"),
    Person(keywizardtest::UlaId, "Ula", "Vance", "May"),
    Person(keywizardtest::WesId, "Wes", "Young"),
};

TEST_F(KeyBuilderTest, ThreeDocumentKeyHoldersGetThreeCopiesInListOrder)
{
    m_wizard.set("permissionViewDocumentContents", true);
    const zarv::data::DocumentKey rules = createkey::DocumentKeyRules(m_wizard);
    // Moves the clock between the two steps. The keys must still carry 09:15:30.25, which shows
    // that the creation date is copied from the rules and not read again for each holder.
    m_clock.set(boost::posix_time::time_from_string("2027-01-10 10:00:00"));
    const HolderItems holders(ThreeHolders);
    const QList<zarv::data::DocumentKey> keys =
        createkey::DocumentKeys(rules, holders.items(), keywizardtest::CharterId, QStringLiteral("Charter"));
    ExpectCopiesOfOneKey(
        keys, [](auto& key) { return key.mutable_document_key_user(); }, ThreeHolders);
    for (const zarv::data::DocumentKey& key : keys) {
        EXPECT_EQ(key.document_key_document().document_id(), keywizardtest::CharterId);
        EXPECT_EQ(key.document_key_document().document_name(), "Charter");
        EXPECT_EQ(key.document_key_creation_date(), "2027-01-10 09:15:30.250000");
        // DocumentKeyRules() left the description unset, so DocumentKeys() must have added it.
        EXPECT_TRUE(key.has_document_key_description());
        EXPECT_EQ(key.document_key_properties(), 0);
        EXPECT_EQ(key.document_key_security_descriptor().permissions(), 1);
    }
}

// The same two steps for folders, with no permission chosen and the clock left alone; the holder
// fields are reached through the folder key's own accessor.
TEST_F(KeyBuilderTest, ThreeFolderKeyHoldersGetThreeCopiesInListOrder)
{
    const zarv::data::FolderKey rules = createkey::FolderKeyRules(m_wizard);
    const HolderItems holders(ThreeHolders);
    const QList<zarv::data::FolderKey> keys =
        createkey::FolderKeys(rules, holders.items(), keywizardtest::ProjectsId, QStringLiteral("Projects"));
    ExpectCopiesOfOneKey(
        keys, [](auto& key) { return key.mutable_folder_key_user(); }, ThreeHolders);
    for (const zarv::data::FolderKey& key : keys) {
        EXPECT_EQ(key.folder_key_folder().folder_id(), keywizardtest::ProjectsId);
        EXPECT_EQ(key.folder_key_folder().folder_name(), "Projects");
        EXPECT_EQ(key.folder_key_creation_date(), "2027-01-10 09:15:30.250000");
    }
}

// The number of keys follows the holders alone: complete rules and a named document or folder
// still give an empty list, not one key without a holder.
TEST_F(KeyBuilderTest, NoHolderGivesNoKey)
{
    EXPECT_TRUE(createkey::DocumentKeys(createkey::DocumentKeyRules(m_wizard), {}, keywizardtest::CharterId,
                                        QStringLiteral("Charter"))
                    .isEmpty());
    EXPECT_TRUE(createkey::FolderKeys(createkey::FolderKeyRules(m_wizard), {}, keywizardtest::ProjectsId,
                                      QStringLiteral("Projects"))
                    .isEmpty());
}

}  // namespace
