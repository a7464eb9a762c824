// The key openers: a key refused by its rules or its passcode shows one box
// and sends nothing; an accepted one sends the request that opens it through
// the window, and a document key not opened before loses its emphasis. A
// folder key is read from the test server and judged as the server holds it
// now: one narrowed since the listing by a second client of its owner is
// asked for its new passcode or refused, and nothing opens.

#include "library/common/clock.h"
#include "library/core/lib/registry.h"
#include "library/gui/dialogs/passcodedialog.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/keys/keyopeners.h"
#include "library/security/cryptographer.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/secondclient.h"

#include "deletedocumentkeyreply3.pb.h"
#include "deletefolderkeyrequest3.pb.h"
#include "documentkey3.pb.h"
#include "folderkey3.pb.h"
#include "openfolderkeyrequest3.pb.h"
#include "securitydescriptor3.pb.h"
#include "selectdocumentkeyreply3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "user3.pb.h"

#include <QStatusBar>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Dana of the document browser's fixture (docbrowser.textproto).
constexpr int UserId = 101;

zarv::data::User Dana()
{
    zarv::data::User dana;
    dana.set_user_id(UserId);
    dana.set_user_last_name("Dale");
    dana.set_user_first_name("Dana");
    dana.set_user_folder_id(1100);
    return dana;
}

// A key's rules: unless changed, active every month, day and hour, never
// expiring, without a passcode, with the view permission alone.
struct KeyRules
{
    int active = 1048575;
    int permissions = 1;
    std::string password;
    std::string expirationDate = "9999-12-31 00:00:00";
    int properties = 0;
};

void Describe(zarv::data::SecurityDescriptor& rules, const KeyRules& given)
{
    rules.set_active(given.active);
    rules.set_active_region("");
    rules.set_active_from("00:00:00");
    rules.set_active_to("00:00:00");
    rules.set_permissions(given.permissions);
    rules.set_session_duration(0);
    rules.set_password(given.password);
    rules.set_expiration_date(given.expirationDate);
}

// Dana's keys as a list shows them.
zarv::data::FolderKey FolderKey(int folderId, const std::string& folderName, const KeyRules& rules = {})
{
    zarv::data::FolderKey key;
    key.mutable_folder_key_folder()->set_folder_id(folderId);
    key.mutable_folder_key_folder()->set_folder_name(folderName);
    key.mutable_folder_key_user()->set_user_id(UserId);
    key.set_folder_key_properties(rules.properties);
    Describe(*key.mutable_folder_key_security_descriptor(), rules);
    return key;
}

zarv::data::DocumentKey DocumentKey(int documentId, const std::string& documentName, const KeyRules& rules = {})
{
    zarv::data::DocumentKey key;
    key.mutable_document_key_document()->set_document_id(documentId);
    key.mutable_document_key_document()->set_document_name(documentName);
    key.mutable_document_key_user()->set_user_id(UserId);
    key.set_document_key_properties(rules.properties);
    Describe(*key.mutable_document_key_security_descriptor(), rules);
    return key;
}
using testsupport::MessageBoxes;
using testsupport::ShownBox;
using testsupport::WhenModal;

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
    RequestWindow()
        : AbstractViewWindow(nullptr)
    {
        connect(this, &AbstractViewWindow::deliverRequest,
                [this](common::Opcode major, common::Opcode minor, const std::string& payload) {
                    sent.push_back({major, minor, payload});
                    if (major == common::SelectDocumentKey) {
                        receiveReply(major, minor, payload, majorErcode, minorErcode,
                                     zarv::data::SelectDocumentKeyReply().SerializeAsString());
                    }
                });
    }

    std::vector<Sent> sent;
    common::Ercode majorErcode = common::NoEr;
    common::Ercode minorErcode = common::NoEr;
};

std::string StoredPasscode(const std::string& passcode)
{
    const Cryptographer* cryptographer = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
    return cryptographer->encodePassword(cryptographer->hashPassword(passcode));
}

// The requests a window sent, as "major minor".
std::vector<std::string> Requests(const RequestWindow& window)
{
    std::vector<std::string> lines;
    for (const Sent& each : window.sent) {
        lines.push_back(std::to_string(each.major) + " " + std::to_string(each.minor));
    }
    return lines;
}

// The folder key of `folderId` that the server holds for `holderId` now, read
// in the session under test as the user's list reads it.
zarv::data::FolderKey ServedFolderKey(int folderId, int holderId)
{
    zarv::data::SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(folderId);
    request.set_folder_key_user_id(holderId);
    const auto reply =
        ServerCall(common::SelectFolderKey, common::OpenFolderKeysView).call<zarv::data::SelectFolderKeyReply>(request);
    EXPECT_TRUE(reply && reply->folder_key_size() == 1) << reply.failureText().toStdString();
    return reply && reply->folder_key_size() == 1 ? reply->folder_key(0) : zarv::data::FolderKey();
}

// Plays the document browser's manager on the bus of the window that asks
// for new browsers: each key of the request that AdmitOpenedFolderKey admits
// opens a browser, whose opener lists the key's folder as the browser does.
class BrowserManagerStandIn
{
public:
    explicit BrowserManagerStandIn(AbstractViewWindow& asking)
    {
        QObject::connect(&asking, &AbstractViewWindow::deliverRequest,
                         [this](common::Opcode major, common::Opcode minor, const std::string& payload) {
                             zarv::data::OpenFolderKeyRequest request;
                             if (major != common::OpenDocumentBrowserView || minor != common::OpenFolderKey
                                 || !request.ParseFromString(payload)) {
                                 return;
                             }
                             for (const zarv::data::FolderKey& key : request.folder_key()) {
                                 if (AdmitOpenedFolderKey(key)) {
                                     opened.push_back(key);
                                     FolderKeyOpener(key).open(&browser);
                                 }
                             }
                         });
    }

    // The keys that browsers were opened for.
    std::vector<zarv::data::FolderKey> opened;
    // The opened browser.
    RequestWindow browser;
};

// The non-empty messages that a window's status bar showed.
class StatusMessages
{
public:
    explicit StatusMessages(AbstractViewWindow& window)
    {
        QObject::connect(window.statusBar(), &QStatusBar::messageChanged, [this](const QString& text) {
            if (!text.isEmpty()) {
                shown.push_back(text);
            }
        });
    }

    QStringList shown;
};

// Over the document browser's fixture, in Dana's open session: Dana holds
// the keys to Shared (1210, with a passcode) and Archive (1220, without).
class KeyOpenersTest : public ::testing::Test
{
protected:
    KeyOpenersTest()
        : m_session("docbrowser.textproto")
    {}

    void SetUp() override
    {
        testsupport::PrepareClient();
        ASSERT_TRUE(m_session.running());
        m_session.openSession(7).setUser(Dana());
    }

    // Types the passcode into the next passcode dialog and presses Enter, or
    // closes it when `passcode` is null.
    static void answerPasscode(const char* passcode)
    {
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
    off.active = 0;
    KeyRules noMonth;
    noMonth.active = 1 | (127 << 13);
    KeyRules noWeekday;
    noWeekday.active = 1 | (4095 << 1);
    KeyRules expired;
    expired.expirationDate = "2026-03-01 00:00:00";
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
        m_boxes.clear();
        const zarv::data::DocumentKey documentKey = DocumentKey(1600, "Budget", each.rules);
        EXPECT_FALSE(DocumentKeyOpener(documentKey).open(&m_window));
        KeyRules folderRules = each.rules;
        folderRules.permissions = each.rules.permissions == 2304 ? 64 : 65;
        const zarv::data::FolderKey folderKey = FolderKey(1210, "Shared", folderRules);
        EXPECT_FALSE(FolderKeyOpener(folderKey).open(&m_window));
        ASSERT_EQ(m_boxes.shown().size(), 2U);
        for (const ShownBox& box : m_boxes.shown()) {
            EXPECT_EQ(box.over, &m_window);
            EXPECT_EQ(box.title, QStringLiteral("Access denied."));
            EXPECT_EQ(box.text, QString::fromLatin1(each.text));
        }
        EXPECT_TRUE(m_window.sent.empty());
    }
}

TEST_F(KeyOpenersTest, AKeyWithoutPasscodeSendsItsSelectAtOnce)
{
    const zarv::data::DocumentKey key = DocumentKey(1600, "Budget");
    ASSERT_TRUE(DocumentKeyOpener(key).open(&m_window));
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
    // The passcode of Shared as the server stores it, as Dana's list shows it.
    const std::string served = ServedFolderKey(1210, UserId).folder_key_security_descriptor().password();
    ASSERT_FALSE(served.empty());
    struct Case
    {
        const char* name;
        const char* typed;
        std::string stored;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"right", "2468", served, true},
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
            ASSERT_EQ(m_boxes.shown().size(), 1U);
            EXPECT_EQ(m_boxes.shown()[0].title, QStringLiteral("Passcode Dialog"));
            EXPECT_EQ(m_boxes.shown()[0].text, QStringLiteral("Incorrect password!"));
        }
    }
}

TEST_F(KeyOpenersTest, ADocumentKeyNotOpenedBeforeLosesItsEmphasisAfterTheSelect)
{
    KeyRules rules;
    rules.properties = 5;
    const zarv::data::DocumentKey key = DocumentKey(1600, "Budget", rules);
    ASSERT_TRUE(DocumentKeyOpener(key).open(&m_window));
    ASSERT_EQ(m_window.sent.size(), 2U);
    EXPECT_EQ(m_window.sent[0].major, common::SelectDocumentKey);
    EXPECT_EQ(m_window.sent[1].major, common::UpdateDocumentKey);
    EXPECT_EQ(m_window.sent[1].minor, common::DisableEmphasizeName);
    // The key's ids and its property word: nothing else of the listed key is
    // written back.
    zarv::data::UpdateDocumentKeyRequest update;
    ASSERT_TRUE(update.ParseFromString(m_window.sent[1].payload));
    zarv::data::UpdateDocumentKeyRequest expected;
    expected.mutable_document_key()->mutable_document_key_document()->set_document_id(1600);
    expected.mutable_document_key()->mutable_document_key_user()->set_user_id(UserId);
    expected.mutable_document_key()->set_document_key_properties(4);
    EXPECT_EQ(update.DebugString(), expected.DebugString());

    // A key listed without its holder is the key of the user who opens it.
    m_window.sent.clear();
    zarv::data::DocumentKey unnamed = key;
    unnamed.clear_document_key_user();
    ASSERT_TRUE(DocumentKeyOpener(unnamed).open(&m_window));
    ASSERT_EQ(m_window.sent.size(), 2U);
    ASSERT_TRUE(update.ParseFromString(m_window.sent[1].payload));
    EXPECT_EQ(update.document_key().document_key_user().user_id(), UserId);

    m_window.sent.clear();
    rules.properties = 4;
    ASSERT_TRUE(DocumentKeyOpener(DocumentKey(1600, "Budget", rules)).open(&m_window));
    EXPECT_EQ(m_window.sent.size(), 1U);

    // Nor does a key whose document request the server refused: it was not
    // opened.
    m_window.sent.clear();
    m_window.majorErcode = 2;
    m_window.minorErcode = 1;
    rules.properties = 5;
    EXPECT_FALSE(DocumentKeyOpener(DocumentKey(1600, "Budget", rules)).open(&m_window));
    ASSERT_EQ(m_window.sent.size(), 1U);
    EXPECT_EQ(m_window.sent[0].major, common::SelectDocumentKey);
    m_window.majorErcode = common::NoEr;
    m_window.minorErcode = common::NoEr;

    // A refused key and a folder key never clear an emphasis.
    m_window.sent.clear();
    rules.properties = 1;
    rules.active = 0;
    EXPECT_FALSE(DocumentKeyOpener(DocumentKey(1600, "Budget", rules)).open(&m_window));
    rules.active = 1048575;
    rules.permissions = 65;
    ASSERT_TRUE(FolderKeyOpener(FolderKey(1220, "Archive", rules)).open(&m_window));
    ASSERT_EQ(m_window.sent.size(), 1U);
    EXPECT_EQ(m_window.sent[0].major, common::SelectFolderKey);
}

// The request for a browser carries the key as the server holds it, not the
// listed copy.
TEST_F(KeyOpenersTest, AFolderKeyCanAskForABrowserOfItsOwn)
{
    KeyRules rules;
    rules.permissions = 65;
    const zarv::data::FolderKey listed = FolderKey(1220, "Archive", rules);
    ASSERT_TRUE(FolderKeyOpener(listed).openInNewBrowser(&m_window));
    ASSERT_EQ(m_window.sent.size(), 1U);
    EXPECT_EQ(m_window.sent[0].major, common::OpenDocumentBrowserView);
    EXPECT_EQ(m_window.sent[0].minor, common::OpenFolderKey);
    zarv::data::OpenFolderKeyRequest request;
    ASSERT_TRUE(request.ParseFromString(m_window.sent[0].payload));
    ASSERT_EQ(request.folder_key_size(), 1);
    EXPECT_EQ(request.folder_key(0).SerializeAsString(), ServedFolderKey(1220, UserId).SerializeAsString());
    EXPECT_NE(request.folder_key(0).SerializeAsString(), listed.SerializeAsString());
    EXPECT_TRUE(m_boxes.shown().empty());
}

TEST_F(KeyOpenersTest, WithNoUserLoggedOnTheRequestsCarryUserIdZero)
{
    ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->clear();
    const zarv::data::DocumentKey key = DocumentKey(1600, "Budget");
    ASSERT_TRUE(DocumentKeyOpener(key).open(&m_window));
    zarv::data::SelectDocumentKeyRequest request;
    ASSERT_TRUE(request.ParseFromString(m_window.sent.at(0).payload));
    EXPECT_TRUE(request.has_document_key_user_id());
    EXPECT_EQ(request.document_key_user_id(), 0);
}

// The key a reply hands the document editor's manager opens only when it
// holds now, and when its passcode, if any, was given for the opening on its
// way: a reply that reaches the manager from no opening opens no key with a
// passcode.
TEST_F(KeyOpenersTest, OnlyAKeyThatHoldsNowIsAdmittedToOpenItsDocument)
{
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
            EXPECT_EQ(admitted, &reply.document_key(0));
        }
    }
}

// The key that a request for new browsers hands their manager opens only
// when it holds now, and when its passcode, if any, was given for the opening
// on its way: a request from no opening opens no key with a passcode.
TEST_F(KeyOpenersTest, OnlyAFolderKeyThatHoldsNowIsAdmittedToOpenABrowser)
{
    const common::FixedClock clock(boost::posix_time::time_from_string("2026-03-02 12:00:00"));
    KeyRules passcode;
    passcode.password = StoredPasscode("2468");
    KeyRules expired;
    expired.expirationDate = "2026-03-01 00:00:00";
    KeyRules switchedOff;
    switchedOff.active = 0;
    struct Case
    {
        const char* name;
        KeyRules rules;
        bool admitted;
    };
    const std::vector<Case> cases = {
        {"a key that holds", {}, true},
        {"expired", expired, false},
        {"switched off", switchedOff, false},
        {"a passcode nobody gave", passcode, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(AdmitOpenedFolderKey(FolderKey(1220, "Archive", each.rules)), each.admitted);
    }
}

// Kit's key to Ann's folder Reports in the keyrings fixture: Kit's client is
// the one under test (session 7); Ann's client (session 8) narrows the key
// between Kit's listing and his opening.
constexpr int KitId = 32001;
constexpr int KitSession = 7;
constexpr int AnnSession = 8;
constexpr int ReportsId = 32111;

zarv::data::User Kit()
{
    zarv::data::User kit;
    kit.set_user_id(KitId);
    kit.set_user_last_name("Lane");
    kit.set_user_first_name("Kit");
    kit.set_user_folder_id(32100);
    return kit;
}

// The key's rules at their widest: no passcode, no expiry, every hour.
zarv::data::FolderKey WideReportsKey()
{
    zarv::data::FolderKey key;
    key.mutable_folder_key_folder()->set_folder_id(ReportsId);
    key.mutable_folder_key_user()->set_user_id(KitId);
    zarv::data::SecurityDescriptor& rules = *key.mutable_folder_key_security_descriptor();
    rules.set_password("");
    rules.set_expiration_date("9999-12-31 00:00:00");
    rules.set_active_from("00:00:00");
    rules.set_active_to("00:00:00");
    rules.set_active_region("");
    return key;
}

class FolderKeyOpeningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::PrepareClient();
        ASSERT_TRUE(m_session.running());
        m_session.openSession(KitSession).setUser(Kit());
    }

    testsupport::TestSession m_session{"keyrings.textproto"};
};

// How a folder key is opened: into a new browser, from the list of the
// user's folder keys, or in the browser that shows it.
bool Open(bool newBrowser, const zarv::data::FolderKey& listed, RequestWindow& window)
{
    return newBrowser ? FolderKeyOpener(listed).openInNewBrowser(&window) : FolderKeyOpener(listed).open(&window);
}

// Listed at its widest, then narrowed or taken back by its owner: a passcode
// added since is asked for once (not again by the browser that opens), rules
// that no longer hold and a key that is gone are refused with the opener's
// own words, and nothing opens then.
TEST_F(FolderKeyOpeningTest, AKeyNarrowedSinceTheListingIsJudgedAsTheServerHoldsItNow)
{
    // Noon in UTC on a Monday: one in the afternoon in Berlin.
    const common::FixedClock clock(boost::posix_time::time_from_string("2026-03-02 12:00:00"));
    const testsupport::SecondClient ann(AnnSession);
    const std::string stored = StoredPasscode("2468");
    struct Case
    {
        const char* name;
        // Ann's change to the widest rules; none for no change.
        std::function<void(zarv::data::SecurityDescriptor& rules)> narrow;
        bool takenBack;
        // The passcode typed when asked, empty to cancel; null when none is
        // asked.
        const char* typed;
        // The refusal's box; null when the key opens.
        const char* title;
        const char* text;
    };
    const auto addPasscode = [&stored](zarv::data::SecurityDescriptor& rules) { rules.set_password(stored); };
    // The key taken back comes last: it is not given again.
    const std::vector<Case> cases = {
        {"unchanged", nullptr, false, nullptr, nullptr, nullptr},
        {"passcode added, given", addPasscode, false, "2468", nullptr, nullptr},
        {"passcode added, wrong", addPasscode, false, "1357", "Passcode Dialog", "Incorrect password!"},
        {"passcode added, cancelled", addPasscode, false, "", "Passcode Dialog", "Incorrect password!"},
        {"expired", [](zarv::data::SecurityDescriptor& rules) { rules.set_expiration_date("2026-01-01 00:00:00"); },
         false, nullptr, "Access denied.", "Key has expired."},
        {"hours ended",
         [](zarv::data::SecurityDescriptor& rules) {
             rules.set_active_from("08:00:00");
             rules.set_active_to("09:00:00");
             rules.set_active_region("Europe/Berlin");
         },
         false, nullptr, "Access denied.", "Key not active now."},
        {"taken back", nullptr, true, nullptr, "Access denied.", "Key view permission denied."},
    };
    const std::string listing = std::to_string(common::SelectFolderKey) + " " + std::to_string(common::ListFolderKeys);
    const std::string newBrowserRequest =
        std::to_string(common::OpenDocumentBrowserView) + " " + std::to_string(common::OpenFolderKey);
    for (const Case& each : cases) {
        ASSERT_TRUE(ann.changeFolderKey(WideReportsKey())) << each.name;
        const zarv::data::FolderKey listed = ServedFolderKey(ReportsId, KitId);
        if (each.narrow) {
            zarv::data::FolderKey narrowed = WideReportsKey();
            each.narrow(*narrowed.mutable_folder_key_security_descriptor());
            ASSERT_TRUE(ann.changeFolderKey(narrowed)) << each.name;
        }
        if (each.takenBack) {
            zarv::data::DeleteFolderKeyRequest request;
            request.set_folder_key_folder_id(ReportsId);
            request.set_folder_key_user_id(KitId);
            ASSERT_TRUE(ann.call<zarv::data::DeleteDocumentKeyReply>(common::DeleteFolderKey, request)) << each.name;
        }
        for (const bool newBrowser : {true, false}) {
            SCOPED_TRACE(std::string(each.name) + (newBrowser ? ", into a new browser" : ", in its browser"));
            int asked = 0;
            if (each.typed) {
                WhenModal<PasscodeDialog>([&asked, typed = each.typed](PasscodeDialog* dialog) {
                    ++asked;
                    if (*typed) {
                        dialog->setPasscode(QString::fromLatin1(typed));
                        dialog->accept();
                    } else {
                        dialog->reject();
                    }
                });
            }
            RequestWindow window;
            BrowserManagerStandIn manager(window);
            MessageBoxes boxes;
            const bool opened = Open(newBrowser, listed, window);
            EXPECT_EQ(asked, each.typed ? 1 : 0);
            if (each.text) {
                EXPECT_FALSE(opened);
                ASSERT_EQ(boxes.shown().size(), 1U);
                EXPECT_EQ(boxes.shown()[0].over, &window);
                EXPECT_EQ(boxes.shown()[0].title, QString::fromLatin1(each.title));
                EXPECT_EQ(boxes.shown()[0].text, QString::fromLatin1(each.text));
                EXPECT_TRUE(window.sent.empty());
                EXPECT_TRUE(manager.opened.empty());
                EXPECT_TRUE(manager.browser.sent.empty());
                continue;
            }
            EXPECT_TRUE(opened);
            EXPECT_TRUE(boxes.shown().empty());
            // The folder is listed once, by the browser that opened it; a new
            // browser opens on the key as the server holds it now.
            if (newBrowser) {
                EXPECT_EQ(Requests(window), std::vector<std::string>{newBrowserRequest});
                ASSERT_EQ(manager.opened.size(), 1U);
                EXPECT_EQ(manager.opened[0].SerializeAsString(), ServedFolderKey(ReportsId, KitId).SerializeAsString());
                EXPECT_EQ(Requests(manager.browser), std::vector<std::string>{listing});
            } else {
                EXPECT_EQ(Requests(window), std::vector<std::string>{listing});
            }
        }
    }
}

// A read of the key that the server refused, failed or answered unreadably is
// told once, in the shared words, on the status bar of the window that opens
// the key; it is no missing key: no box, and nothing is sent or opened.
TEST(FolderKeyReadFailureTest, AReadThatDidNotGetDoneIsToldOnceAndOpensNothing)
{
    const std::string read =
        "@" + std::to_string(common::SelectFolderKey) + "/" + std::to_string(common::OpenFolderKey);
    struct Case
    {
        const char* name;
        std::string fault;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"refused in the payload", "refuse-sqlc=42501" + read, "The server refused the request (code 42501)."},
        {"failed by its codes", "refuse-codes=4,1" + read, "The server refused the request (code 4)."},
        {"unreadable", "unreadable-reply" + read, "The server's reply could not be read."},
    };
    testsupport::PrepareClient();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        testsupport::TestSession session("keyrings.textproto", {each.fault});
        ASSERT_TRUE(session.running());
        session.openSession(KitSession).setUser(Kit());
        const zarv::data::FolderKey listed = ServedFolderKey(ReportsId, KitId);
        for (const bool newBrowser : {true, false}) {
            SCOPED_TRACE(newBrowser ? "into a new browser" : "in its browser");
            RequestWindow window;
            BrowserManagerStandIn manager(window);
            StatusMessages status(window);
            MessageBoxes boxes;
            EXPECT_FALSE(Open(newBrowser, listed, window));
            EXPECT_EQ(status.shown, QStringList{QString::fromLatin1(each.text)});
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_TRUE(window.sent.empty());
            EXPECT_TRUE(manager.opened.empty());
        }
    }
}

// A held key's read that the server refused, in its payload or by its
// codes, ends the hold; one that got no reply, or could not be read, leaves
// nothing known and ends nothing.
TEST(KeyHoldReadTest, ARefusedReadEndsTheHoldAndOneWithoutAnAnswerDoesNot)
{
    const std::string read =
        "@" + std::to_string(common::SelectFolderKey) + "/" + std::to_string(common::OpenFolderKey);
    struct Case
    {
        const char* name;
        std::string fault;
        KeyHoldCheck::Standing standing;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"refused in the payload", "refuse-sqlc=42501" + read, KeyHoldCheck::Standing::Refused,
         "The server refused the request (code 42501)."},
        {"failed by its codes", "refuse-codes=4,1" + read, KeyHoldCheck::Standing::Refused,
         "The server refused the request (code 4)."},
        {"unreadable", "unreadable-reply" + read, KeyHoldCheck::Standing::Unread,
         "The server's reply could not be read."},
        {"no reply", "no-reply" + read, KeyHoldCheck::Standing::Unread, "No reply from the server."},
    };
    testsupport::PrepareClient();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        testsupport::TestSession session("keyrings.textproto", {each.fault});
        ASSERT_TRUE(session.running());
        session.openSession(KitSession).setUser(Kit());
        FolderKeyHold hold(ServedFolderKey(ReportsId, KitId));
        const KeyHoldCheck checked = hold.check();
        EXPECT_EQ(checked.standing, each.standing);
        EXPECT_EQ(checked.why, QString::fromLatin1(each.why));
    }
}

// The key's side of a use's gate: a use is granted only when the key as
// read grants that use's own right and its rules hold; a right taken away
// withholds that use alone, and rules that fail refuse every use.
TEST(JudgeKeyUseTest, EachUseIsJudgedOnItsOwnRight)
{
    const common::FixedClock clock(boost::posix_time::time_from_string("2026-03-01 12:00:00"));
    constexpr int Every = 4035;
    const std::vector<DocumentKeyProxy::Permission> rights = {
        DocumentKeyProxy::Update,           DocumentKeyProxy::Search,          DocumentKeyProxy::CopyToClipboard,
        DocumentKeyProxy::ExportToTextFile, DocumentKeyProxy::ExportToPdfFile, DocumentKeyProxy::Print};
    for (const DocumentKeyProxy::Permission taken : rights) {
        SCOPED_TRACE(static_cast<int>(taken));
        KeyRules rules;
        rules.permissions = Every & ~(1 << taken);
        const zarv::data::DocumentKey key = DocumentKey(1300, "Plan", rules);
        for (const DocumentKeyProxy::Permission use : rights) {
            const KeyHoldCheck judged = JudgeKeyUse(key, use);
            EXPECT_EQ(judged.standing,
                      use == taken ? KeyHoldCheck::Standing::Withholds : KeyHoldCheck::Standing::Admits);
            EXPECT_EQ(judged.why, use == taken ? QStringLiteral("The key does not allow this.") : QString());
        }
    }
    KeyRules expired;
    expired.permissions = Every;
    expired.expirationDate = "2026-03-01 00:00:00";
    const KeyHoldCheck judged = JudgeKeyUse(DocumentKey(1300, "Plan", expired), DocumentKeyProxy::Print);
    EXPECT_EQ(judged.standing, KeyHoldCheck::Standing::Refused);
    EXPECT_EQ(judged.why, QStringLiteral("Key has expired."));

    KeyRules noSearch;
    noSearch.permissions = 1;
    EXPECT_EQ(JudgeKeyUse(FolderKey(1220, "Archive", noSearch), FolderKeyProxy::Search).standing,
              KeyHoldCheck::Standing::Withholds);
    noSearch.permissions = 1 | (1 << FolderKeyProxy::Search);
    EXPECT_TRUE(JudgeKeyUse(FolderKey(1220, "Archive", noSearch), FolderKeyProxy::Search).admits());
}

}  // namespace
