// The keyring windows on a bus of their own: what each action sends, how the
// replies change the rows, and the question on closing.

#include "library/common/codes.h"
#include "library/gui/framework/servercall.h"
#include "product/client/view/keys/documentkeyringview.h"
#include "product/client/view/keys/folderkeyringview.h"
#include "product/client/view/keys/keyringpanes.h"
#include "product/client/view/shared/closequestion.h"
#include "tests/support/clientsession.h"
#include "tests/support/keyringtestsupport.h"
#include "tests/support/messageboxes.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/scopedtimezone.h"

#include "deletedocumentkeyreply3.pb.h"
#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "insertdocumentkeyreply3.pb.h"
#include "insertdocumentkeyrequest3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "updatefolderkeyrequest3.pb.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using keyringtest::AlId;
using keyringtest::AllActive;
using keyringtest::AnnId;
using keyringtest::DocumentKey;
using keyringtest::FolderKey;
using keyringtest::Holder;
using keyringtest::Kit;
using keyringtest::PlanId;
using keyringtest::ReportsId;
using keyringtest::SharedId;
using keyringtest::StandInWizards;
using keyringtest::ZoeId;
using testsupport::MessageBoxes;

struct Sent
{
    common::Opcode major;
    std::string payload;
};

// Answers every request of the window at once, as the bus does: with the
// test server's reply, or, once told to, with the codes and sqlc given or
// with no reply at all.
class Bus
{
public:
    explicit Bus(AbstractViewWindow* window)
        : m_window(window)
    {
        QObject::connect(window, &AbstractViewWindow::deliverRequest, window,
                         [this](common::Opcode major, common::Opcode minor, const std::string& payload) {
                             sent.push_back({major, payload});
                             if (sqlc == 0 && !noReply) {
                                 ServerCall call(major, minor);
                                 const bool replied = call.send(payload);
                                 m_window->receiveReply(major, minor, payload,
                                                        replied ? call.majorErcode() : common::ServiceNoReplyEr,
                                                        call.minorErcode(), call.reply());
                                 return;
                             }
                             m_window->receiveReply(major, minor, payload, majorErcode, minorErcode,
                                                    noReply ? std::string() : replyTo(major));
                         });
    }

    std::vector<Sent> sent;
    int sqlc = 0;
    common::Ercode majorErcode = common::NoEr;
    common::Ercode minorErcode = common::NoEr;
    bool noReply = false;

    void refuseWith(int code) { sqlc = code; }
    void goSilent()
    {
        noReply = true;
        majorErcode = common::ServiceNoReplyEr;
        minorErcode = 1;
    }

private:
    // The reply in the layout of the operation's own reply message (the
    // return code of a grant has another field number).
    std::string replyTo(common::Opcode major) const
    {
        return major == common::InsertDocumentKey ? reply<zarv::data::InsertDocumentKeyReply>()
                                                  : reply<zarv::data::DeleteDocumentKeyReply>();
    }
    template <typename Reply>
    std::string reply() const
    {
        Reply reply;
        reply.mutable_sql_diag_rec()->set_sqlc(sqlc);
        reply.set_return_code(sqlc == 0 ? 1 : 0);
        return reply.SerializeAsString();
    }

    AbstractViewWindow* m_window;
};

QTreeWidget* PaneOf(QMainWindow* window)
{
    return qobject_cast<QTreeWidget*>(window->centralWidget());
}

class KeyringWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::PrepareClient();
        ASSERT_TRUE(m_session.running());
        m_session.openSession(7).setUser(Kit());
        m_window = new DocumentKeyringView(PlanId, QStringLiteral("Plan"), nullptr);
        m_bus = std::make_unique<Bus>(m_window);
        for (const zarv::data::User& holder :
             {Holder(AnnId, "Ann", "Baker"), Holder(ZoeId, "Zoe", "cole"), Holder(AlId, "Al", "Baker")}) {
            emit m_window->addDocumentKey(DocumentKey(PlanId, holder, AllActive, 0xFFF));
        }
        m_window->show();
    }

    void TearDown() override { delete m_window.data(); }

    QTreeWidgetItem* row(int i) { return PaneOf(m_window)->topLevelItem(i); }
    QString status() { return m_window->statusBar()->currentMessage(); }
    zarv::data::DocumentKey lastSaved()
    {
        zarv::data::UpdateDocumentKeyRequest request;
        EXPECT_FALSE(m_bus->sent.empty());
        EXPECT_TRUE(!m_bus->sent.empty() && request.ParseFromString(m_bus->sent.back().payload));
        return request.document_key();
    }

    // A key is read again from the server just before it is written; the
    // writes themselves go to the bus above.
    testsupport::TestSession m_session{"keyrings.textproto"};
    QPointer<DocumentKeyringView> m_window;
    std::unique_ptr<Bus> m_bus;
    StandInWizards m_wizards;
};

// A row as loaded is never written back: its copy may be stale.
TEST_F(KeyringWindowTest, SaveAllSendsOnlyChangedRows)
{
    m_window->saveAllKeys();
    EXPECT_TRUE(m_bus->sent.empty());
    row(1)->child(0)->child(0)->setCheckState(0, Qt::Unchecked);
    m_window->saveAllKeys();
    ASSERT_EQ(1u, m_bus->sent.size());
    EXPECT_EQ(common::UpdateDocumentKey, m_bus->sent[0].major);
    EXPECT_EQ(ZoeId, lastSaved().document_key_user().user_id());

    FolderKeyringView folders(SharedId, QStringLiteral("Shared"), nullptr);
    Bus bus(&folders);
    for (int id : {AnnId, ZoeId, AlId}) {
        emit folders.addFolderKey(FolderKey(SharedId, Holder(id, "A", "B"), AllActive, 65));
    }
    PaneOf(&folders)->topLevelItem(1)->child(0)->child(0)->setCheckState(0, Qt::Unchecked);
    folders.saveAllKeys();
    ASSERT_EQ(1u, bus.sent.size());
    zarv::data::UpdateFolderKeyRequest request;
    ASSERT_TRUE(request.ParseFromString(bus.sent[0].payload));
    EXPECT_EQ(ZoeId, request.folder_key().folder_key_user().user_id());
    EXPECT_EQ(64, request.folder_key().folder_key_security_descriptor().permissions());
    EXPECT_FALSE(folders.isModified());

    // A Set result equal to the loaded key changes the edited key and sends
    // nothing.
    PaneOf(&folders)->setCurrentItem(PaneOf(&folders)->topLevelItem(0));
    m_wizards.sessionDuration = SessionDurationChoice{false, 0, 0};
    folders.setSessionDuration();
    EXPECT_EQ(1u, bus.sent.size());
    EXPECT_FALSE(folders.isModified());
}

// One table of wizard results to the fields saved; a child row works on its
// key row, and a result that leaves the key as it stands sends nothing.
TEST_F(KeyringWindowTest, SetActionsSaveTheChosenRuleAtOnce)
{
    struct Case
    {
        const char* what;
        std::function<void(StandInWizards&)> choose;
        std::function<void(KeyringView&)> run;
        // Checks the saved key; null when nothing may be sent.
        std::function<void(const zarv::data::DocumentKey&)> saved;
    };
    const auto rules = [](const zarv::data::DocumentKey& key) { return key.document_key_security_descriptor(); };
    const std::vector<Case> cases = {
        {"hours 08:00-17:00 Berlin",
         [](StandInWizards& w) {
             w.activeHours = ActiveHoursChoice{true, {8, 0}, {17, 0}, "Europe/Berlin"};
         },
         [](KeyringView& v) { v.setActiveHours(); },
         [&](const zarv::data::DocumentKey& k) {
             EXPECT_EQ("08:00:00", rules(k).active_from());
             EXPECT_EQ("17:00:00", rules(k).active_to());
             EXPECT_EQ("Europe/Berlin", rules(k).active_region());
         }},
        {"hours 09:00-09:00",
         [](StandInWizards& w) {
             w.activeHours = ActiveHoursChoice{true, {9, 0}, {9, 0}, "Europe/Berlin"};
         },
         [](KeyringView& v) { v.setActiveHours(); }, nullptr},
        {"unrestricted hours",
         [](StandInWizards& w) {
             w.activeHours = ActiveHoursChoice{false, {8, 0}, {17, 0}, "Europe/Berlin"};
         },
         [](KeyringView& v) { v.setActiveHours(); },
         [&](const zarv::data::DocumentKey& k) {
             EXPECT_EQ("00:00:00", rules(k).active_from());
             EXPECT_EQ("00:00:00", rules(k).active_to());
             EXPECT_EQ("", rules(k).active_region());
         }},
        {"90 minutes",
         [](StandInWizards& w) {
             w.sessionDuration = SessionDurationChoice{true, 90, 0};
         },
         [](KeyringView& v) { v.setSessionDuration(); },
         [&](const zarv::data::DocumentKey& k) { EXPECT_EQ(5400, rules(k).session_duration()); }},
        {"2 hours",
         [](StandInWizards& w) {
             w.sessionDuration = SessionDurationChoice{true, 2, 1};
         },
         [](KeyringView& v) { v.setSessionDuration(); },
         [&](const zarv::data::DocumentKey& k) { EXPECT_EQ(7200, rules(k).session_duration()); }},
        {"unrestricted duration",
         [](StandInWizards& w) {
             w.sessionDuration = SessionDurationChoice{false, 2, 1};
         },
         [](KeyringView& v) { v.setSessionDuration(); },
         [&](const zarv::data::DocumentKey& k) { EXPECT_EQ(0, rules(k).session_duration()); }},
        {"unrestricted duration again",
         [](StandInWizards& w) {
             w.sessionDuration = SessionDurationChoice{false, 0, 0};
         },
         [](KeyringView& v) { v.setSessionDuration(); }, nullptr},
        {"previous revision",
         [](StandInWizards& w) {
             w.revision = RevisionChoice{false, "2024-05-06 07:08:09"};
         },
         [](KeyringView& v) { static_cast<DocumentKeyringView&>(v).setRevision(); },
         [](const zarv::data::DocumentKey& k) {
             EXPECT_EQ("2024-05-06 07:08:09", k.document_key_document_revision());
         }},
        {"current revision",
         [](StandInWizards& w) {
             w.revision = RevisionChoice{true, {}};
         },
         [](KeyringView& v) { static_cast<DocumentKeyringView&>(v).setRevision(); },
         [](const zarv::data::DocumentKey& k) {
             EXPECT_EQ("9999-12-31 00:00:00", k.document_key_document_revision());
         }},
        {"previous revision never chosen",
         [](StandInWizards& w) {
             w.revision = RevisionChoice{false, {}};
         },
         [](KeyringView& v) { static_cast<DocumentKeyringView&>(v).setRevision(); }, nullptr},
        {"a passcode",
         [](StandInWizards& w) {
             w.passcode = PasscodeChoice{false, true, "stored form"};
         },
         [](KeyringView& v) { v.setPasscode(); },
         [&](const zarv::data::DocumentKey& k) { EXPECT_EQ("stored form", rules(k).password()); }},
        {"no passcode",
         [](StandInWizards& w) {
             w.passcode = PasscodeChoice{true, false, {}};
         },
         [](KeyringView& v) { v.setPasscode(); },
         [&](const zarv::data::DocumentKey& k) {
             EXPECT_TRUE(rules(k).has_password());
             EXPECT_EQ("", rules(k).password());
         }},
        {"invalid passcode",
         [](StandInWizards& w) {
             w.passcode = PasscodeChoice{false, false, "x"};
         },
         [](KeyringView& v) { v.setPasscode(); }, nullptr},
        {"cancelled", [](StandInWizards& w) { w.sessionDuration.reset(); },
         [](KeyringView& v) { v.setSessionDuration(); }, nullptr},
    };
    for (const Case& c : cases) {
        m_bus->sent.clear();
        // A Days row of Zoe's key is current.
        PaneOf(m_window)->setCurrentItem(row(1)->child(1)->child(3), 1);
        c.choose(m_wizards);
        c.run(*m_window);
        if (!c.saved) {
            EXPECT_TRUE(m_bus->sent.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(1u, m_bus->sent.size()) << c.what;
        const zarv::data::DocumentKey saved = lastSaved();
        EXPECT_EQ(ZoeId, saved.document_key_user().user_id()) << c.what;
        c.saved(saved);
        EXPECT_EQ(QStringLiteral("Zoe cole"), m_wizards.holderName) << c.what;
    }
    EXPECT_EQ(QStringLiteral("Plan"), m_wizards.objectName);

    m_bus->sent.clear();
    PaneOf(m_window)->setCurrentItem(nullptr);
    m_window->saveKey();
    EXPECT_TRUE(m_bus->sent.empty());
}

// The session duration and passcode wizards are shown the rules of the key
// as they stand, with the changes saved before.
TEST_F(KeyringWindowTest, TheWizardsThatCanRemoveARuleAreShownTheKeysRules)
{
    PaneOf(m_window)->setCurrentItem(row(1)->child(1)->child(3), 1);
    m_wizards.passcode = PasscodeChoice{false, true, "stored form"};
    m_wizards.sessionDuration = SessionDurationChoice{true, 2, 1};
    m_window->setPasscode();
    m_window->setSessionDuration();
    m_wizards.passcode.reset();
    m_wizards.sessionDuration.reset();
    m_wizards.rules.Clear();
    m_window->setPasscode();
    EXPECT_EQ("stored form", m_wizards.rules.password());
    m_wizards.rules.Clear();
    m_window->setSessionDuration();
    EXPECT_EQ(7200, m_wizards.rules.session_duration());
    EXPECT_EQ("stored form", m_wizards.rules.password());
}

TEST_F(KeyringWindowTest, HoursThatEndBeforeTheyStartSayWhy)
{
    PaneOf(m_window)->setCurrentItem(row(0));
    m_wizards.activeHours = ActiveHoursChoice{true, {17, 0}, {8, 0}, "Europe/Berlin"};
    m_window->setActiveHours();
    EXPECT_TRUE(m_bus->sent.empty());
    EXPECT_EQ(QStringLiteral("The end of the active hours must be after their start."), status());
}

// The picked day is stored and shown as it was picked, east and west of UTC.
TEST_F(KeyringWindowTest, ExpirationDateIsTheDayPickedInEveryTimeZone)
{
    // One key a region: the second key still holds its first expiry.
    const char* const regions[] = {"Europe/Berlin", "America/New_York"};
    for (int i = 0; i < 2; ++i) {
        const char* region = regions[i];
        testsupport::ScopedTimeZone zone(region);
        m_bus->sent.clear();
        PaneOf(m_window)->setCurrentItem(row(i));
        m_wizards.expirationDate = ExpirationDateChoice{QDate(2027, 3, 15)};
        m_window->setExpirationDate();
        ASSERT_EQ(1u, m_bus->sent.size()) << region;
        EXPECT_EQ("2027-03-15 00:00:00", lastSaved().document_key_security_descriptor().expiration_date()) << region;
        EXPECT_TRUE(row(i)->text(6).startsWith(QStringLiteral("2027-03-15"))) << region;
    }
}

// A refused or unanswered save, grant or delete leaves the rows as they were
// and says so once.
TEST_F(KeyringWindowTest, RefusedChangesLeaveTheRowsAndSaySo)
{
    row(0)->child(0)->child(0)->setCheckState(0, Qt::Unchecked);
    m_bus->refuseWith(common::UniqueViolation);
    m_window->saveAllKeys();
    EXPECT_TRUE(m_window->isModified());
    EXPECT_TRUE(IsModifiedDocumentKey(row(0)));
    EXPECT_EQ(QStringLiteral("The key of Ann Baker was not saved. The server refused the request (code 23505)."),
              status());

    m_wizards.documentKeys =
        QList<zarv::data::DocumentKey>{DocumentKey(PlanId, Holder(AnnId, "Ann", "Baker"), AllActive, 1)};
    m_window->newKey();
    EXPECT_EQ(3, PaneOf(m_window)->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("The key of Ann Baker was not granted. The server refused the request (code 23505)."),
              status());

    m_bus->goSilent();
    MessageBoxes boxes;
    boxes.answer({QMessageBox::Ok});
    PaneOf(m_window)->setCurrentItem(row(2));
    m_window->deleteKey();
    EXPECT_EQ(3, PaneOf(m_window)->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("The key of Al Baker may not have been deleted. No reply from the server."), status());
    ASSERT_EQ(1u, boxes.shown().size());
    EXPECT_EQ(QStringLiteral("Delete Document Key Confirmation"), boxes.shown()[0].text);
    EXPECT_EQ(QStringLiteral("Delete document key for Al Baker?"), boxes.shown()[0].shownInformativeText);
}

// A Set whose save the server refuses leaves the row's edited key as it was
// before, an unsaved tick included, so that a later save does not carry the
// refused rule; the window says so once, on its status bar.
TEST_F(KeyringWindowTest, ARefusedSetLeavesTheEditedKeyAsItWas)
{
    struct Case
    {
        const char* what;
        std::function<void(StandInWizards&)> choose;
        std::function<void(KeyringView&)> run;
    };
    const std::vector<Case> cases = {
        {"revision",
         [](StandInWizards& w) {
             w.revision = RevisionChoice{false, "2024-05-06 07:08:09"};
         },
         [](KeyringView& v) { static_cast<DocumentKeyringView&>(v).setRevision(); }},
        {"hours",
         [](StandInWizards& w) {
             w.activeHours = ActiveHoursChoice{true, {8, 0}, {17, 0}, "Europe/Berlin"};
         },
         [](KeyringView& v) { v.setActiveHours(); }},
        {"duration",
         [](StandInWizards& w) {
             w.sessionDuration = SessionDurationChoice{true, 90, 0};
         },
         [](KeyringView& v) { v.setSessionDuration(); }},
        {"expiration", [](StandInWizards& w) { w.expirationDate = ExpirationDateChoice{QDate(2027, 3, 15)}; },
         [](KeyringView& v) { v.setExpirationDate(); }},
        {"passcode",
         [](StandInWizards& w) {
             w.passcode = PasscodeChoice{false, true, "stored passcode"};
         },
         [](KeyringView& v) { v.setPasscode(); }},
    };
    m_bus->refuseWith(common::PackSqlState("42501"));
    QTreeWidgetItem* zoe = row(1);
    zoe->child(1)->child(5)->setCheckState(1, Qt::Unchecked);
    ASSERT_TRUE(IsModifiedDocumentKey(zoe));
    MessageBoxes boxes;
    for (const Case& c : cases) {
        const std::string before = GetDocumentKey(zoe).SerializeAsString();
        m_bus->sent.clear();
        m_window->statusBar()->clearMessage();
        PaneOf(m_window)->setCurrentItem(zoe);
        c.choose(m_wizards);
        c.run(*m_window);
        ASSERT_EQ(1u, m_bus->sent.size()) << c.what;
        EXPECT_NE(before, lastSaved().SerializeAsString()) << c.what;
        EXPECT_EQ(before, GetDocumentKey(zoe).SerializeAsString()) << c.what;
        EXPECT_TRUE(IsModifiedDocumentKey(zoe)) << c.what;
        EXPECT_EQ(QStringLiteral("The key of Zoe cole was not saved. The server refused the request (code 42501)."),
                  status())
            << c.what;
    }
    EXPECT_TRUE(boxes.shown().empty());

    FolderKeyringView folders(SharedId, QStringLiteral("Shared"), nullptr);
    Bus bus(&folders);
    bus.refuseWith(common::PackSqlState("42501"));
    emit folders.addFolderKey(FolderKey(SharedId, Holder(ZoeId, "Zoe", "cole"), AllActive, 65));
    QTreeWidgetItem* folderRow = PaneOf(&folders)->topLevelItem(0);
    const std::string before = GetFolderKey(folderRow).SerializeAsString();
    PaneOf(&folders)->setCurrentItem(folderRow);
    m_wizards.sessionDuration = SessionDurationChoice{true, 2, 1};
    folders.setSessionDuration();
    ASSERT_EQ(1u, bus.sent.size());
    EXPECT_EQ(before, GetFolderKey(folderRow).SerializeAsString());
    EXPECT_FALSE(folders.isModified());
}

TEST_F(KeyringWindowTest, NewGrantsOneKeyPerHolderAndDeleteRemovesTheRowOnSuccess)
{
    m_wizards.documentKeys =
        QList<zarv::data::DocumentKey>{DocumentKey(PlanId, Holder(40, "Bo", "Dean"), AllActive, 1),
                                       DocumentKey(PlanId, Holder(41, "Cy", "Earl"), AllActive, 1)};
    m_window->newKey();
    ASSERT_EQ(2u, m_bus->sent.size());
    EXPECT_EQ(common::InsertDocumentKey, m_bus->sent[1].major);
    ASSERT_EQ(5, PaneOf(m_window)->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("Earl, Cy"), row(4)->text(0));

    MessageBoxes boxes;
    boxes.answer({QMessageBox::Cancel, QMessageBox::Ok});
    PaneOf(m_window)->setCurrentItem(row(0)->child(2));
    m_window->deleteKey();
    EXPECT_EQ(2u, m_bus->sent.size());
    m_window->deleteKey();
    ASSERT_EQ(3u, m_bus->sent.size());
    EXPECT_EQ(4, PaneOf(m_window)->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("cole, Zoe"), row(0)->text(0));
}

// Replies for another document, or with another minor code, are not this
// window's.
TEST_F(KeyringWindowTest, RepliesForOtherDocumentsOrMinorCodesAreIgnored)
{
    zarv::data::InsertDocumentKeyRequest insert;
    *insert.mutable_document_key() = DocumentKey(PlanId + 1, Holder(40, "Bo", "Dean"), AllActive, 1);
    zarv::data::UpdateDocumentKeyRequest update;
    *update.mutable_document_key() = DocumentKey(PlanId + 1, Holder(AnnId, "Ann", "Baker"), AllActive, 1);
    zarv::data::UpdateDocumentKeyRequest tagged;
    *tagged.mutable_document_key() = DocumentKey(PlanId, Holder(AnnId, "Ann", "Baker"), AllActive, 1);
    const std::string ok = zarv::data::DeleteDocumentKeyReply().SerializeAsString();
    m_window->receiveReply(common::InsertDocumentKey, common::Untagged, insert.SerializeAsString(), 0, 0, ok);
    m_window->receiveReply(common::UpdateDocumentKey, common::Untagged, update.SerializeAsString(), 0, 0, ok);
    m_window->receiveReply(common::UpdateDocumentKey, common::OpenDocumentEditorView, tagged.SerializeAsString(), 0, 0,
                           ok);
    EXPECT_EQ(3, PaneOf(m_window)->topLevelItemCount());
    EXPECT_EQ(0xFFF, GetDocumentKeyBase(row(1)).document_key_security_descriptor().permissions());
}

TEST_F(KeyringWindowTest, ClosingAsksOnlyWithChangesAndKeepsThemUnlessSavedOrDiscarded)
{
    struct Case
    {
        const char* what;
        bool edit;
        QMessageBox::StandardButton answer;
        int refusal;
        bool closes;
        std::size_t sent;
        int edited;
    };
    const std::vector<Case> cases = {
        {"no changes", false, QMessageBox::NoButton, 0, true, 0, 1},
        {"cancel", true, QMessageBox::Cancel, 0, false, 0, 1},
        {"discard", true, QMessageBox::Discard, 0, true, 0, 1},
        {"save accepted", true, QMessageBox::Save, 0, true, 1, 1},
        // Another holder's key: the first save's bit is the server's now,
        // and a change the server already holds is not sent again.
        {"save refused", true, QMessageBox::Save, common::UniqueViolation, false, 1, 2},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        QPointer<DocumentKeyringView> window = m_window;
        if (c.edit) {
            row(c.edited)->setCheckState(1, Qt::Unchecked);
        }
        m_bus->refuseWith(c.refusal);
        MessageBoxes boxes;
        boxes.answer({c.answer});
        window->close();
        EXPECT_EQ(c.edit ? 1u : 0u, boxes.shown().size()) << c.what;
        EXPECT_EQ(c.closes, window.isNull() || !window->isVisible()) << c.what;
        EXPECT_EQ(c.sent, m_bus->sent.size()) << c.what;
        if (!c.closes && window) {
            EXPECT_TRUE(window->isModified()) << c.what;
        }
    }
}

// The accepted reply to another window's deletion of a record.
template <typename Reply, typename Request>
void ReceiveDeletion(AbstractViewWindow* window, common::Opcode majorOpcode, const Request& request)
{
    Reply reply;
    reply.set_return_code(1);
    window->receiveReply(majorOpcode, common::Untagged, request.SerializeAsString(), common::NoEr, common::NoEr,
                         reply.SerializeAsString());
}

// The end of the session (as the log-off ends every window) and the
// deletion of the keyring's document or folder (its accepted reply, then the
// manager's close) win over whatever is open over the window: a close
// question that was open comes back without Cancel, and a dialog of the
// window closes unanswered, the answer meant for it not acted on. The window
// closes either way, and nothing is sent.
TEST_F(KeyringWindowTest, TheSessionsEndAndADeletionWinOverTheQuestionsOpenOverTheWindow)
{
    enum class End
    {
        Session,
        Deletion
    };
    enum class Open
    {
        CloseQuestion,
        DeleteKeyQuestion
    };
    const auto endOf = [](KeyringView* window, End end, bool folder) {
        if (end == End::Session) {
            EndWindow(window);
            return;
        }
        if (folder) {
            zarv::data::DeleteFolderRequest request;
            request.set_folder_id(SharedId);
            ReceiveDeletion<zarv::data::DeleteFolderReply>(window, common::DeleteFolder, request);
        } else {
            zarv::data::DeleteDocumentRequest request;
            request.set_document_id(PlanId);
            ReceiveDeletion<zarv::data::DeleteDocumentReply>(window, common::DeleteDocument, request);
        }
        // The manager closes the window of the deleted record.
        window->close();
    };
    for (const bool folder : {false, true}) {
        for (const End end : {End::Session, End::Deletion}) {
            for (const Open open : {Open::CloseQuestion, Open::DeleteKeyQuestion}) {
                SCOPED_TRACE(std::string(folder ? "folder" : "document")
                             + (end == End::Session ? ", session's end" : ", deletion")
                             + (open == Open::CloseQuestion ? ", close question" : ", delete-key question"));
                QPointer<KeyringView> window;
                if (folder) {
                    auto* folders = new FolderKeyringView(SharedId, QStringLiteral("Shared"), nullptr);
                    for (int id : {AnnId, ZoeId}) {
                        emit folders->addFolderKey(FolderKey(SharedId, Holder(id, "A", "B"), AllActive, 65));
                    }
                    window = folders;
                } else {
                    auto* documents = new DocumentKeyringView(PlanId, QStringLiteral("Plan"), nullptr);
                    for (int id : {AnnId, ZoeId}) {
                        emit documents->addDocumentKey(DocumentKey(PlanId, Holder(id, "A", "B"), AllActive, 0xFFF));
                    }
                    window = documents;
                }
                Bus bus(window);
                window->show();
                MessageBoxes boxes;
                bool ended = false;
                boxes.whileOpen = [&](const testsupport::ShownBox&) {
                    if (!ended && window) {
                        ended = true;
                        endOf(window, end, folder);
                    }
                };
                if (open == Open::CloseQuestion) {
                    PaneOf(window)->topLevelItem(1)->child(0)->child(0)->setCheckState(0, Qt::Unchecked);
                    boxes.answer({QMessageBox::Cancel, QMessageBox::Discard});
                    window->close();
                    ASSERT_EQ(boxes.shown().size(), 2u);
                    EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
                    EXPECT_EQ(boxes.shown()[1].buttons, QMessageBox::Save | QMessageBox::Discard);
                } else {
                    PaneOf(window)->setCurrentItem(PaneOf(window)->topLevelItem(0));
                    boxes.answer({QMessageBox::Ok});
                    window->deleteKey();
                    ASSERT_EQ(boxes.shown().size(), 1u);
                    EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
                }
                EXPECT_TRUE(ended);
                EXPECT_TRUE(bus.sent.empty());
                EXPECT_TRUE(window.isNull() || !window->isVisible());
                delete window.data();
            }
        }
    }
}

TEST_F(KeyringWindowTest, MenusToolBarAndTexts)
{
    QStringList texts;
    for (QAction* action : m_window->findChildren<QAction*>()) {
        texts << action->text() + QLatin1Char('|') + action->statusTip();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Save All|Save all changes.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Revert|Discard changes to the current key.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Delete|Delete the current selection.")));
    EXPECT_TRUE(texts.contains(
        QStringLiteral("Set Active Hours...|Set the hours of the day during which the key will be active.")));
    EXPECT_EQ(QStringLiteral("Plan Document Keyring [127.0.0.1]"), m_window->windowTitle());
}

// Each keyring window stores its size and position under its own class name,
// the group that the next window of the kind reads them from.
TEST(KeyringGeometryTest, EachKindFindsTheGeometryItWasLeftWith)
{
    testsupport::PrepareClient();
    struct Case
    {
        QString group;
        std::function<AbstractViewWindow*()> open;
        QRect left;
    };
    const Case cases[] = {
        {QStringLiteral("DocumentKeyringView"),
         [] { return new DocumentKeyringView(PlanId, QStringLiteral("Plan"), nullptr); }, QRect(40, 30, 900, 700)},
        {QStringLiteral("FolderKeyringView"),
         [] { return new FolderKeyringView(ReportsId, QStringLiteral("Reports"), nullptr); },
         QRect(120, 90, 1000, 650)},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<AbstractViewWindow> window(c.open());
        window->resize(c.left.size());
        window->move(c.left.topLeft());
    }
    for (const Case& c : cases) {
        const std::unique_ptr<AbstractViewWindow> window(c.open());
        EXPECT_EQ(QRect(window->pos(), window->size()), c.left) << c.group.toStdString();
        const QSize screen = window->screen()->availableGeometry().size();
        const QString stored =
            QStringLiteral("%1/geometry/%2x%3/size").arg(c.group).arg(screen.width()).arg(screen.height());
        EXPECT_EQ(QSettings().value(stored), QVariant(c.left.size())) << c.group.toStdString();
    }
}

}  // namespace
