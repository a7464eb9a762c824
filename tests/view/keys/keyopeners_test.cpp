// The key openers: a key refused by its rules or its passcode shows one box
// and sends nothing; an accepted one sends the request that opens it through
// the window, and a document key not opened before loses its emphasis.

#include "library/common/clock.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include "library/core/lib/registry.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/dialogs/keyopeners.h"
#include "library/gui/dialogs/passcodedialog.h"
#include "library/security/cryptographer.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/view/documents/documentbrowsertestsupport.h"

#include "openfolderkeyrequest3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace browsertest;
using testsupport::MessageBoxes;
using testsupport::ShownBox;
using testsupport::WhenModal;

// One request as the window delivered it. The payload stays serialized, so a test checks the
// opcodes first and then parses it as the matching request type.
struct Sent
{
    common::Opcode major;
    common::Opcode minor;
    std::string payload;
};

// A window whose requests are written down; a document request gets an
// empty reply at once, with the error codes given.
class RequestWindow : public AbstractViewWindow
{
public:
    // The connection is made in the constructor, so requests are recorded from the first opening
    // on, and no server takes part.
    RequestWindow()
        : AbstractViewWindow(nullptr)
    {
        connect(this, &AbstractViewWindow::deliverRequest,
                [this](common::Opcode major, common::Opcode minor, const std::string& payload) {
                    // Recorded before the reply goes out: what the reply sets off is then listed
                    // after its select, an order the emphasis test relies on with sent[0] and
                    // sent[1].
                    sent.push_back({major, minor, payload});
                    // Only the document select is answered. A folder select, a browser request or
                    // a key update is just recorded.
                    if (major == common::SelectDocumentKey) {
                        receiveReply(major, minor, payload, majorErcode, minorErcode,
                                     zarv::data::SelectDocumentKeyReply().SerializeAsString());
                    }
                });
    }

    std::vector<Sent> sent;
    // Read at the moment of each reply, so a test can change both codes between two openings in
    // the same window.
    common::Ercode majorErcode = common::NoEr;
    common::Ercode minorErcode = common::NoEr;
};

// Brings a passcode into the form a key stores, hashed first and then encoded. The same digits
// left as plain text do not open a key, as the case "stored in another form" shows.
std::string StoredPasscode(const std::string& passcode)
{
    const Cryptographer* cryptographer = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
    return cryptographer->encodePassword(cryptographer->hashPassword(passcode));
}

// Each test gets a fresh window, box recorder and session with Dana logged on. Within one test
// they are shared, so a loop or a later step has to clear what an earlier one left in them.
class KeyOpenersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::PrepareClient();
        m_session.setUser(Dana());
    }

    // Types the passcode into the next passcode dialog and presses Enter, or
    // closes it when `passcode` is null.
    static void answerPasscode(const char* passcode)
    {
        // Has to be called before open(): the opener returns its result only after the dialog is
        // answered, so an answer set up later would come too late.
        WhenModal<PasscodeDialog>([passcode](PasscodeDialog* dialog) {
            if (passcode) {
                dialog->setPasscode(QString::fromLatin1(passcode));
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
    }

    testsupport::TestSession m_session;
    RequestWindow m_window;
    MessageBoxes m_boxes;
};

TEST_F(KeyOpenersTest, AKeyRefusedByItsRulesShowsTheFirstReasonAndSendsNothing)
{
    // Noon in UTC on a Sunday in March.
    const common::FixedClock clock(boost::posix_time::time_from_string("2026-03-01 12:00:00"));
    struct Case
    {
        const char* name;
        KeyRules rules;
        const char* text;
    };
    KeyRules off;
    // The lowest bit of the word switches the key on; with 0 the month and weekday bits are off
    // too, yet the switch is the reason shown.
    off.active = 0;
    KeyRules noMonth;
    // On, with the seven weekday bits 13 to 19 set and the twelve month bits 1 to 12 empty: 1 +
    // 1040384 = 1040385. Only the month can refuse this key.
    noMonth.active = 1 | (127 << 13);
    KeyRules noWeekday;
    // The reverse: on, with the month bits set and no weekday, 1 + 8190 = 8191, so the month check
    // passes and the weekday check refuses.
    noWeekday.active = 1 | (4095 << 1);
    KeyRules expired;
    // Twelve hours before the fixed noon of the same date: the time of day counts, not just the
    // date.
    expired.expirationDate = "2026-03-01 00:00:00";
    // Two reasons at once, to pin their order: being switched off is reported before the expiry,
    // and in a single box.
    KeyRules offAndExpired = off;
    offAndExpired.expirationDate = expired.expirationDate;
    KeyRules noView;
    noView.permissions = 2304;
    const std::vector<Case> cases = {
        {"switched off", off, "Key not active."},
        {"no month", noMonth, "Key not active this month."},
        {"no weekday", noWeekday, "Key not active today."},
        {"expired", expired, "Key has expired."},
        {"switched off and expired", offAndExpired, "Key not active."},
        {"without the view permission", noView, "Key view permission denied."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Cleared for each case, so that the two boxes counted below are this case's own, one from
        // the document key and one from the folder key.
        m_boxes.clear();
        const zarv::data::DocumentKey documentKey = DocumentKey(1600, "Budget", each.rules);
        EXPECT_FALSE(DocumentKeyOpener(documentKey).open(&m_window));
        KeyRules folderRules = each.rules;
        // Folder keys use other permission words than document keys. The case without the view
        // permission (2304) becomes 64, which lacks the lowest bit; the others get 65 (64 + 1), so
        // that the view check does not stand in for the reason under test.
        folderRules.permissions = each.rules.permissions == 2304 ? 64 : 65;
        const zarv::data::FolderKey folderKey = FolderKey(1210, "Shared", folderRules);
        EXPECT_FALSE(FolderKeyOpener(folderKey).open(&m_window));
        ASSERT_EQ(m_boxes.shown().size(), 2U);
        for (const ShownBox& box : m_boxes.shown()) {
            EXPECT_EQ(box.over, &m_window);
            EXPECT_EQ(box.title, QStringLiteral("Access denied."));
            EXPECT_EQ(box.text, QString::fromLatin1(each.text));
        }
        // Not cleared between the cases: no key in the table may send anything, so the list has to
        // stay empty throughout.
        EXPECT_TRUE(m_window.sent.empty());
    }
}

TEST_F(KeyOpenersTest, AKeyWithoutPasscodeSendsItsSelectAtOnce)
{
    const zarv::data::DocumentKey key = DocumentKey(1600, "Budget");
    ASSERT_TRUE(DocumentKeyOpener(key).open(&m_window));
    // Exactly one request: a key with the default rules has no emphasis to clear, so no update
    // follows the select.
    ASSERT_EQ(m_window.sent.size(), 1U);
    EXPECT_EQ(m_window.sent[0].major, common::SelectDocumentKey);
    EXPECT_EQ(m_window.sent[0].minor, common::OpenDocumentEditorView);
    zarv::data::SelectDocumentKeyRequest request;
    ASSERT_TRUE(request.ParseFromString(m_window.sent[0].payload));
    EXPECT_EQ(request.document_key_user_id(), UserId);
    EXPECT_EQ(request.document_key_document_id(), 1600);
    EXPECT_TRUE(m_boxes.shown().empty());
}

TEST_F(KeyOpenersTest, APasscodeIsAskedOnceAndOnlyTheRightOneOpens)
{
    struct Case
    {
        const char* name;
        // Null closes the dialog instead of typing into it.
        const char* typed;
        std::string stored;
        bool opens;
    };
    // The last case types exactly the text that is stored and is still refused, because the stored
    // text is not in the hashed and encoded form.
    const std::vector<Case> cases = {
        {"right", "2468", StoredPasscode("2468"), true},
        {"wrong", "2469", StoredPasscode("2468"), false},
        {"cancelled", nullptr, StoredPasscode("2468"), false},
        {"stored in another form", "2468", "2468", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        m_window.sent.clear();
        m_boxes.clear();
        KeyRules rules;
        rules.password = each.stored;
        // Lets the folder key pass its view check, so that the passcode alone decides.
        rules.permissions = 65;
        const zarv::data::FolderKey key = FolderKey(1210, "Shared", rules);
        answerPasscode(each.typed);
        EXPECT_EQ(FolderKeyOpener(key).open(&m_window), each.opens);
        if (each.opens) {
            ASSERT_EQ(m_window.sent.size(), 1U);
            EXPECT_EQ(m_window.sent[0].major, common::SelectFolderKey);
            EXPECT_EQ(m_window.sent[0].minor, common::ListFolderKeys);
            zarv::data::SelectFolderKeyRequest request;
            ASSERT_TRUE(request.ParseFromString(m_window.sent[0].payload));
            EXPECT_EQ(request.folder_key_user_id(), UserId);
            EXPECT_EQ(request.folder_parent_id(), 1210);
            EXPECT_TRUE(m_boxes.shown().empty());
        } else {
            EXPECT_TRUE(m_window.sent.empty());
            // A cancelled dialog ends in the same box as a wrong passcode, so both cases share
            // these checks.
            ASSERT_EQ(m_boxes.shown().size(), 1U);
            EXPECT_EQ(m_boxes.shown()[0].title, QStringLiteral("Passcode Dialog"));
            EXPECT_EQ(m_boxes.shown()[0].text, QStringLiteral("Incorrect password!"));
        }
    }
}

TEST_F(KeyOpenersTest, ADocumentKeyNotOpenedBeforeLosesItsEmphasisAfterTheSelect)
{
    KeyRules rules;
    // 5 is 4 + 1: the lowest bit is the emphasis, and the 4 is there to show that other property
    // bits survive.
    rules.properties = 5;
    const zarv::data::DocumentKey key = DocumentKey(1600, "Budget", rules);
    ASSERT_TRUE(DocumentKeyOpener(key).open(&m_window));
    // The update comes second because it waits for a reply to the select without an error.
    ASSERT_EQ(m_window.sent.size(), 2U);
    EXPECT_EQ(m_window.sent[0].major, common::SelectDocumentKey);
    EXPECT_EQ(m_window.sent[1].major, common::UpdateDocumentKey);
    EXPECT_EQ(m_window.sent[1].minor, common::DisableEmphasizeName);
    // The key's ids and its property word: nothing else of the listed key is
    // written back.
    zarv::data::UpdateDocumentKeyRequest update;
    ASSERT_TRUE(update.ParseFromString(m_window.sent[1].payload));
    // The whole list is compared, so a further field in the update fails the test as much as a
    // missing one.
    EXPECT_EQ(FieldsPresent(update.document_key()),
              (std::vector<std::string>{"document_key_document.document_id", "document_key_user.user_id",
                                        "document_key_properties"}));
    EXPECT_EQ(update.document_key().document_key_document().document_id(), 1600);
    EXPECT_EQ(update.document_key().document_key_user().user_id(), UserId);
    // 5 without its lowest bit leaves 4; a word reset to 0 would have lost the other property.
    EXPECT_EQ(update.document_key().document_key_properties(), 4);

    // A key listed without its holder is the key of the user who opens it.
    m_window.sent.clear();
    zarv::data::DocumentKey unnamed = key;
    unnamed.clear_document_key_user();
    ASSERT_TRUE(DocumentKeyOpener(unnamed).open(&m_window));
    ASSERT_EQ(m_window.sent.size(), 2U);
    // Parsing clears the message first, so the user id checked next cannot be left over from the
    // earlier update.
    ASSERT_TRUE(update.ParseFromString(m_window.sent[1].payload));
    EXPECT_EQ(update.document_key().document_key_user().user_id(), UserId);

    m_window.sent.clear();
    // The emphasis bit is already off, so the select goes out alone.
    rules.properties = 4;
    ASSERT_TRUE(DocumentKeyOpener(DocumentKey(1600, "Budget", rules)).open(&m_window));
    EXPECT_EQ(m_window.sent.size(), 1U);

    // Nor does a key whose document request the server refused: it was not
    // opened.
    m_window.sent.clear();
    // The select is still sent and recorded, but its reply now carries errors: open() returns
    // false and the update stays out.
    m_window.majorErcode = 2;
    m_window.minorErcode = 1;
    rules.properties = 5;
    EXPECT_FALSE(DocumentKeyOpener(DocumentKey(1600, "Budget", rules)).open(&m_window));
    ASSERT_EQ(m_window.sent.size(), 1U);
    EXPECT_EQ(m_window.sent[0].major, common::SelectDocumentKey);
    // Back to success, so that the missing update below comes from the key's own rules and not
    // from a refused reply.
    m_window.majorErcode = common::NoEr;
    m_window.minorErcode = common::NoEr;

    // A refused key and a folder key never clear an emphasis.
    m_window.sent.clear();
    rules.properties = 1;
    rules.active = 0;
    EXPECT_FALSE(DocumentKeyOpener(DocumentKey(1600, "Budget", rules)).open(&m_window));
    // All twenty bits, 1 + 8190 + 1040384: on in every month and on every weekday. The emphasis
    // bit stays set in the properties, so the folder key does have one that could be cleared.
    rules.active = 1048575;
    rules.permissions = 65;
    ASSERT_TRUE(FolderKeyOpener(FolderKey(1210, "Shared", rules)).open(&m_window));
    // One request for both openings: the switched off document key sent none, and the folder key
    // only its select.
    ASSERT_EQ(m_window.sent.size(), 1U);
    EXPECT_EQ(m_window.sent[0].major, common::SelectFolderKey);
}

TEST_F(KeyOpenersTest, AFolderKeyCanAskForABrowserOfItsOwn)
{
    KeyRules rules;
    rules.permissions = 65;
    const zarv::data::FolderKey key = FolderKey(1210, "Shared", rules);
    ASSERT_TRUE(FolderKeyOpener(key).openInNewBrowser(&m_window));
    ASSERT_EQ(m_window.sent.size(), 1U);
    EXPECT_EQ(m_window.sent[0].major, common::OpenDocumentBrowserView);
    EXPECT_EQ(m_window.sent[0].minor, common::OpenFolderKey);
    zarv::data::OpenFolderKeyRequest request;
    ASSERT_TRUE(request.ParseFromString(m_window.sent[0].payload));
    ASSERT_EQ(request.folder_key_size(), 1);
    // Unlike the plain select, which carries just ids, this request carries the whole key;
    // comparing the bytes shows a field that was dropped or changed.
    EXPECT_EQ(request.folder_key(0).SerializeAsString(), key.SerializeAsString());
}

TEST_F(KeyOpenersTest, WithNoUserLoggedOnTheRequestsCarryUserIdZero)
{
    // SetUp has already logged Dana on, so the registry is emptied here, before the key is opened.
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
    const zarv::data::DocumentKey key = DocumentKey(1600, "Budget");
    ASSERT_TRUE(DocumentKeyOpener(key).open(&m_window));
    zarv::data::SelectDocumentKeyRequest request;
    ASSERT_TRUE(request.ParseFromString(m_window.sent.at(0).payload));
    // The value alone would not tell a written 0 from a field left out, which reads as its
    // default; the presence check does.
    EXPECT_TRUE(request.has_document_key_user_id());
    EXPECT_EQ(request.document_key_user_id(), 0);
}

// The key a reply hands the document editor's manager opens only when it
// holds now, and when its passcode, if any, was given for the opening on its
// way: a reply that reaches the manager from no opening opens no key with a
// passcode.
TEST_F(KeyOpenersTest, OnlyAKeyThatHoldsNowIsAdmittedToOpenItsDocument)
{
    // No call below is handed this clock, yet the expired case depends on it: the key ran out 36
    // hours before this time.
    const common::FixedClock clock(boost::posix_time::time_from_string("2026-03-02 12:00:00"));
    KeyRules passcode;
    passcode.password = StoredPasscode("2468");
    KeyRules expired;
    expired.expirationDate = "2026-03-01 00:00:00";
    struct Case
    {
        const char* name;
        std::vector<zarv::data::DocumentKey> keys;
        bool admitted;
    };
    // Two keys are refused for their number, since the first is the very key that is admitted
    // alone. The passcode case sets up no dialog answer, because admission must refuse without
    // asking.
    const std::vector<Case> cases = {
        {"a key that holds", {DocumentKey(1600, "Budget")}, true},
        {"no key", {}, false},
        {"two keys", {DocumentKey(1600, "Budget"), DocumentKey(1601, "Notes")}, false},
        {"expired", {DocumentKey(1600, "Budget", expired)}, false},
        {"a passcode nobody gave", {DocumentKey(1600, "Budget", passcode)}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        zarv::data::SelectDocumentKeyReply reply;
        for (const zarv::data::DocumentKey& key : each.keys) {
            *reply.add_document_key() = key;
        }
        const zarv::data::DocumentKey* admitted = AdmitOpenedDocumentKey(reply);
        EXPECT_EQ(admitted != nullptr, each.admitted);
        if (admitted) {
            // The result points into the reply and is no copy, so the reply has to outlive its
            // use.
            EXPECT_EQ(admitted, &reply.document_key(0));
        }
    }
}

}  // namespace
