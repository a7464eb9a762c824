// The keyrings and key lists end to end: opened by their managers from the
// client's bus, against the project's test server over the keyrings'
// fixture (product/testserver/fixtures/keyrings.textproto).

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/gui/dialogs/passcodedialog.h"
#include "library/gui/keys/keyopeners.h"
#include "library/network/messagedispatcher.h"
#include "library/security/cryptographer.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "product/client/view/documents/editor/documenteditorview.h"
#include "product/client/view/keys/documentkeyringview.h"
#include "product/client/view/keys/folderkeyringview.h"
#include "product/client/view/keys/keylistviews.h"
#include "product/client/view/keys/keymanagers.h"
#include "product/client/view/keys/keyringpanes.h"
#include "product/client/view/keys/wizards/createkeywizards.h"
#include "tests/support/clientsession.h"
#include "tests/support/exchangeendings.h"
#include "tests/support/keyringtestsupport.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/secondclient.h"
#include "tests/support/windowactions.h"

#include "deletedocumentkeyreply3.pb.h"
#include "deletedocumentkeyrequest3.pb.h"
#include "deletedocumentreply3.pb.h"
#include "deletedocumentrequest3.pb.h"
#include "deletefolderkeyrequest3.pb.h"
#include "deletefolderreply3.pb.h"
#include "deletefolderrequest3.pb.h"
#include "selectdocumentkeyrequest3.pb.h"
#include "selectfolderkeyrequest3.pb.h"
#include "updatedocumentkeyrequest3.pb.h"
#include "updatefolderkeyrequest3.pb.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTreeWidget>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The reply of a deletion that the server made.
template <typename Reply>
std::string Done()
{
    Reply reply;
    reply.set_return_code(1);
    return reply.SerializeAsString();
}

using keyringtest::AllActive;
using keyringtest::AnnId;
using keyringtest::BudgetId;
using keyringtest::DocumentKey;
using keyringtest::FolderKey;
using keyringtest::Holder;
using keyringtest::IconIs;
using keyringtest::Kit;
using keyringtest::KitId;
using keyringtest::PlanId;
using keyringtest::SharedId;
using keyringtest::StandInWizards;
using keyringtest::ZoeId;

// A window of another part of the client that sends the requests which open
// the keyrings and key lists.
class Sender : public AbstractViewWindow
{
public:
    Sender()
        : AbstractViewWindow(nullptr)
    {}
};

template <typename Window>
std::vector<Window*> Open()
{
    std::vector<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<Window*>(widget); window && window->isVisible()) {
            found.push_back(window);
        }
    }
    return found;
}

QStringList Names(QTreeWidget* tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        names << tree->topLevelItem(i)->text(0);
    }
    return names;
}

class KeyringSessionTest : public ::testing::Test
{
protected:
    explicit KeyringSessionTest(const std::vector<std::string>& faults = {})
        : m_session("keyrings.textproto", faults)
    {}

    void SetUp() override
    {
        testsupport::PrepareClient();
        ASSERT_TRUE(m_session.running());
        m_session.openSession(7).setUser(Kit());
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<DocumentEditorManager>,
                         &ApplicationComponent::CreateViewManager<FolderKeyringManager>,
                         &ApplicationComponent::CreateViewManager<DocumentKeyringManager>,
                         &ApplicationComponent::CreateViewManager<DocumentKeysManager>,
                         &ApplicationComponent::CreateViewManager<FolderKeysManager>});
        ASSERT_TRUE(m_tree->connectAbstractViewWindow(&m_sender));
    }

    void TearDown() override
    {
        // Deleting one window may delete others: each is held by a guard.
        QList<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<KeyringView*>(widget) || qobject_cast<KeyListView*>(widget)
                || qobject_cast<DocumentEditorView*>(widget)) {
                windows.append(widget);
            }
        }
        for (const QPointer<QWidget>& window : windows) {
            delete window.data();
        }
        m_tree.reset();
    }

    void openDocumentKeyring()
    {
        zarv::data::SelectDocumentKeyRequest request;
        request.set_document_key_document_id(PlanId);
        request.set_document_key_document_name("Plan");
        emit m_sender.deliverRequest(common::SelectDocumentKey, common::OpenDocumentKeyringView,
                                     request.SerializeAsString());
    }

    void openFolderKeyring()
    {
        zarv::data::SelectFolderKeyRequest request;
        request.set_folder_key_folder_id(SharedId);
        request.set_folder_key_folder_name("Shared");
        emit m_sender.deliverRequest(common::SelectFolderKey, common::OpenFolderKeyringView,
                                     request.SerializeAsString());
    }

    testsupport::TestSession m_session;
    std::unique_ptr<ApplicationComponent> m_tree;
    Sender m_sender;
};

TEST_F(KeyringSessionTest, KeyringsOpenOnceInTheirOrderAndCloseWithTheirRecord)
{
    openDocumentKeyring();
    openFolderKeyring();
    ASSERT_EQ(1u, Open<DocumentKeyringView>().size());
    ASSERT_EQ(1u, Open<FolderKeyringView>().size());
    DocumentKeyringView* documents = Open<DocumentKeyringView>()[0];
    FolderKeyringView* folders = Open<FolderKeyringView>()[0];
    auto* documentPane = qobject_cast<QTreeWidget*>(documents->centralWidget());
    auto* folderPane = qobject_cast<QTreeWidget*>(folders->centralWidget());
    EXPECT_EQ(QStringList({"Baker, Ann", "cole, Zoe", "Baker, Al"}), Names(documentPane));
    EXPECT_EQ(QStringList({"Baker, Al", "Baker, Ann", "cole, Zoe"}), Names(folderPane));
    EXPECT_TRUE(documents->windowTitle().startsWith(QStringLiteral("Plan Document Keyring")));

    // A second request raises the open keyring and drops the keys.
    delete documentPane->takeTopLevelItem(0);
    openDocumentKeyring();
    EXPECT_EQ(1u, Open<DocumentKeyringView>().size());
    EXPECT_EQ(2, documentPane->topLevelItemCount());

    // A deleted folder closes its keyrings only; a deleted document its own.
    zarv::data::DeleteFolderRequest deleteFolder;
    deleteFolder.set_folder_id(SharedId + 1);
    for (QObject* manager : m_tree->children()) {
        if (auto* keyrings = qobject_cast<AbstractViewManager*>(manager)) {
            keyrings->receiveReply(common::DeleteFolder, common::Untagged, deleteFolder.SerializeAsString(), 0, 0,
                                   Done<zarv::data::DeleteFolderReply>());
        }
    }
    EXPECT_EQ(1u, Open<FolderKeyringView>().size());
    deleteFolder.set_folder_id(SharedId);
    zarv::data::DeleteDocumentRequest deleteDocument;
    deleteDocument.set_document_id(PlanId);
    for (QObject* manager : m_tree->children()) {
        if (auto* keyrings = qobject_cast<AbstractViewManager*>(manager)) {
            keyrings->receiveReply(common::DeleteFolder, common::Untagged, deleteFolder.SerializeAsString(), 0, 0,
                                   Done<zarv::data::DeleteFolderReply>());
        }
    }
    EXPECT_TRUE(Open<FolderKeyringView>().empty());
    EXPECT_EQ(1u, Open<DocumentKeyringView>().size());
    for (QObject* manager : m_tree->children()) {
        if (auto* keyrings = qobject_cast<AbstractViewManager*>(manager)) {
            keyrings->receiveReply(common::DeleteDocument, common::Untagged, deleteDocument.SerializeAsString(), 0, 0,
                                   Done<zarv::data::DeleteDocumentReply>());
        }
    }
    EXPECT_TRUE(Open<DocumentKeyringView>().empty());
}

// An edit saved through the server becomes the row's loaded key; a second
// grant for a holder is refused and adds no row.
TEST_F(KeyringSessionTest, SavesAndGrantsGoThroughTheServer)
{
    StandInWizards wizards;
    openDocumentKeyring();
    DocumentKeyringView* keyring = Open<DocumentKeyringView>()[0];
    auto* pane = qobject_cast<QTreeWidget*>(keyring->centralWidget());
    QTreeWidgetItem* zoe = pane->topLevelItem(1);
    zoe->child(1)->child(5)->setCheckState(1, Qt::Unchecked);
    ASSERT_TRUE(keyring->isModified());
    pane->setCurrentItem(zoe);
    keyring->saveKey();
    EXPECT_FALSE(keyring->isModified());
    EXPECT_TRUE(IconIs(zoe, "key"));

    wizards.documentKeys =
        QList<zarv::data::DocumentKey>{DocumentKey(PlanId, Holder(AnnId, "Ann", "Baker"), AllActive, 1),
                                       DocumentKey(PlanId, Holder(KitId, "Kit", "Lane"), AllActive, 1)};
    keyring->newKey();
    EXPECT_EQ(4, pane->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("Lane, Kit"), pane->topLevelItem(3)->text(0));
    EXPECT_EQ(QStringLiteral("The key of Ann Baker was not granted. The server refused the request (code 23505)."),
              keyring->statusBar()->currentMessage());

    // Reopened from the server, Zoe's key has lost Saturday.
    delete keyring;
    openDocumentKeyring();
    QTreeWidgetItem* reloaded =
        qobject_cast<QTreeWidget*>(Open<DocumentKeyringView>()[0]->centralWidget())->topLevelItem(1);
    EXPECT_EQ(Qt::Unchecked, reloaded->child(1)->child(5)->checkState(1));
    EXPECT_EQ(Qt::Checked, reloaded->child(1)->child(4)->checkState(1));
}

class KeyringRefusingTest : public KeyringSessionTest
{
protected:
    KeyringRefusingTest()
        : KeyringSessionTest({"refuse-sqlc=42501@52"})
    {}
};

// A Set Revision that the server refuses leaves Zoe's row with the key it
// had, told once by the keyring; the save that follows carries no refused
// revision.
TEST_F(KeyringRefusingTest, ARefusedSetRevisionLeavesTheRowsKeyAsItWas)
{
    StandInWizards wizards;
    openDocumentKeyring();
    DocumentKeyringView* keyring = Open<DocumentKeyringView>()[0];
    auto* pane = qobject_cast<QTreeWidget*>(keyring->centralWidget());
    QTreeWidgetItem* zoe = pane->topLevelItem(1);
    ASSERT_EQ(QStringLiteral("cole, Zoe"), zoe->text(0));
    const zarv::data::DocumentKey before = GetDocumentKey(zoe);
    const QString revisionShown = zoe->text(2);

    pane->setCurrentItem(zoe);
    wizards.revision = RevisionChoice{false, "2024-05-06 07:08:09"};
    keyring->setRevision();
    EXPECT_EQ(QStringLiteral("The key of Zoe cole was not saved. The server refused the request (code 42501)."),
              keyring->statusBar()->currentMessage());
    EXPECT_EQ(QString(), m_sender.statusBar()->currentMessage());
    EXPECT_EQ(before.SerializeAsString(), GetDocumentKey(zoe).SerializeAsString());
    EXPECT_EQ(revisionShown, zoe->text(2));
    EXPECT_FALSE(keyring->isModified());

    // Nothing waits to be saved: a Save sends nothing more.
    keyring->saveKey();
    const auto sent = m_session.server().received<zarv::data::UpdateDocumentKeyRequest>(common::UpdateDocumentKey);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("2024-05-06 07:08:09", sent[0].document_key().document_key_document_revision());
}

TEST_F(KeyringSessionTest, KeyListsListTheUsersKeysReadOnlyAndOpenThemThroughTheirOpener)
{
    emit m_sender.deliverRequest(common::OpenDocumentKeysView, common::Untagged, std::string());
    emit m_sender.deliverRequest(common::OpenDocumentKeysView, common::Untagged, std::string());
    ASSERT_EQ(2u, Open<DocumentKeysView>().size());
    DocumentKeysView* list = Open<DocumentKeysView>()[0];
    auto* tree = qobject_cast<QTreeWidget*>(list->centralWidget());
    ASSERT_EQ(2, tree->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("Notes"), tree->topLevelItem(0)->text(1));
    EXPECT_EQ(QStringLiteral("Budget"), tree->topLevelItem(1)->text(1));
    QTreeWidgetItem* saturday = tree->topLevelItem(1)->child(1)->child(5);
    EXPECT_EQ(Qt::ItemIsSelectable | Qt::ItemIsEnabled, tree->topLevelItem(1)->flags());
    EXPECT_EQ(Qt::ItemIsEnabled, saturday->flags());

    // Refresh unchecks the views and closes every row.
    QAction* viewDays = testsupport::WindowAction(*list, "ViewDays");
    viewDays->trigger();
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    list->refresh();
    EXPECT_FALSE(viewDays->isChecked());
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());

    // Open from a Days row of the second key opens that key's document.
    tree->setCurrentItem(tree->topLevelItem(1)->child(1)->child(2));
    list->openDocument();
    ASSERT_EQ(1u, Open<DocumentEditorView>().size());
    EXPECT_EQ(BudgetId, Open<DocumentEditorView>()[0]->getDocument().document_id());

    emit m_sender.deliverRequest(common::OpenFolderKeysView, common::Untagged, std::string());
    ASSERT_EQ(1u, Open<FolderKeysView>().size());
    auto* folders = qobject_cast<QTreeWidget*>(Open<FolderKeysView>()[0]->centralWidget());
    ASSERT_EQ(1, folders->topLevelItemCount());
    EXPECT_EQ(QStringLiteral("Reports"), folders->topLevelItem(0)->text(1));
}

// Deletes every window of the kind, shown or not.
template <typename Window>
void DeleteWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<Window*>(widget)) {
            windows.append(widget);
        }
    }
    for (const QPointer<QWidget>& window : windows) {
        delete window.data();
    }
}

// The rules and the description of a key as a second client sets them.
struct KeyState
{
    zarv::data::SecurityDescriptor rules;
    std::string description;
};

// A box of a key row that the owner unticks: its group and row under the key
// row, the column it stands in, and the bit it clears in its word.
struct Untick
{
    const char* name;
    int group;
    int row;
    int column;
    bool permission;
    int bit;
};

// What a keyring test does the same way for a document and a folder key:
// open the keyring, and write and read Zoe's key through a second client.
struct KeyringKind
{
    const char* name;
    common::Opcode update;
    // Zoe's key wide open, and narrowed by the owner's second client inside
    // the very words the owner edits.
    KeyState wide;
    KeyState narrow;
    // The boxes the owner unticks, one a case.
    std::vector<Untick> unticks;
    std::function<void()> open;
    std::function<zarv::data::SecurityDescriptor(QTreeWidgetItem*)> loadedRules;
    std::function<bool(const testsupport::SecondClient&, const KeyState&)> write;
    std::function<std::optional<KeyState>(const testsupport::SecondClient&)> read;
};

KeyState State(int active, int permissions, int sessionDuration, const char* expirationDate, const char* description)
{
    KeyState state;
    state.rules.set_active(active);
    state.rules.set_password("");
    state.rules.set_permissions(permissions);
    state.rules.set_session_duration(sessionDuration);
    state.rules.set_expiration_date(expirationDate);
    state.description = description;
    return state;
}

// Switched off and without December, as the second client leaves the key.
constexpr int OffWithoutDecember = AllActive & ~1 & ~(1 << 12);
const Untick Monday{"Monday", 1, 0, 1, false, 14};

std::vector<KeyringKind> KeyringKinds()
{
    KeyringKind document{
        "document keyring",
        common::UpdateDocumentKey,
        State(AllActive, 4035, 0, "9999-12-31 00:00:00", "Plan for Zoe"),
        State(OffWithoutDecember, 1, 600, "2030-12-31 00:00:00", "Plan for Zoe, narrowed"),
        {Monday, {"Print", 0, 6, 0, true, 11}},
        {},
        [](QTreeWidgetItem* row) { return GetDocumentKeyBase(row).document_key_security_descriptor(); },
        [](const testsupport::SecondClient& client, const KeyState& state) {
            zarv::data::DocumentKey key;
            key.mutable_document_key_document()->set_document_id(PlanId);
            key.mutable_document_key_user()->set_user_id(ZoeId);
            *key.mutable_document_key_security_descriptor() = state.rules;
            key.set_document_key_description(state.description);
            return client.changeDocumentKey(key);
        },
        [](const testsupport::SecondClient& client) -> std::optional<KeyState> {
            const auto key = client.documentKey(PlanId, ZoeId);
            if (!key) {
                return std::nullopt;
            }
            return KeyState{key->document_key_security_descriptor(), key->document_key_description()};
        }};
    KeyringKind folder{"folder keyring",
                       common::UpdateFolderKey,
                       State(AllActive, 65, 0, "9999-12-31 00:00:00", "Shared for Zoe"),
                       State(OffWithoutDecember, 1, 600, "2030-12-31 00:00:00", "Shared for Zoe, narrowed"),
                       {Monday, {"View", 0, 0, 0, true, 0}},
                       {},
                       [](QTreeWidgetItem* row) { return GetFolderKeyBase(row).folder_key_security_descriptor(); },
                       [](const testsupport::SecondClient& client, const KeyState& state) {
                           zarv::data::FolderKey key;
                           key.mutable_folder_key_folder()->set_folder_id(SharedId);
                           key.mutable_folder_key_user()->set_user_id(ZoeId);
                           *key.mutable_folder_key_security_descriptor() = state.rules;
                           key.set_folder_key_description(state.description);
                           return client.changeFolderKey(key);
                       },
                       [](const testsupport::SecondClient& client) -> std::optional<KeyState> {
                           const auto key = client.folderKey(SharedId, ZoeId);
                           if (!key) {
                               return std::nullopt;
                           }
                           return KeyState{key->folder_key_security_descriptor(), key->folder_key_description()};
                       }};
    return {document, folder};
}

// The keyring's row of Zoe.
QTreeWidgetItem* ZoeRow(KeyringView* keyring)
{
    auto* pane = qobject_cast<QTreeWidget*>(keyring->centralWidget());
    for (int i = 0; i < pane->topLevelItemCount(); ++i) {
        if (pane->topLevelItem(i)->text(0) == QStringLiteral("cole, Zoe")) {
            return pane->topLevelItem(i);
        }
    }
    return nullptr;
}

std::size_t UpdatesReceived(const testsupport::TestServerProcess& server, common::Opcode update)
{
    std::size_t count = 0;
    for (const auto& request : server.receivedRequests()) {
        count += request.majorOpcode == update ? 1 : 0;
    }
    return count;
}

// The owner lists Zoe's key, a second client of the owner narrows it (off,
// no December, View only, a session limit, an expiry, a new description),
// and the owner then unticks one box in the keyring and saves: the write
// takes only that bit onto the words the server holds then, so every
// narrowing survives on the server, and the row shows the key as merged.
TEST_F(KeyringSessionTest, AWriteAfterASecondClientNarrowedTheKeyKeepsTheNarrowing)
{
    StandInWizards wizards;
    const testsupport::SecondClient owner(9);
    struct Write
    {
        const char* name;
        std::function<void(KeyringView&)> act;
        // The passcode the action stores; empty for none.
        std::string passcode;
        // The window is still open afterwards.
        bool stays;
        // The second client narrows the key while the action's question is
        // open rather than before the action.
        bool whileAsked;
    };
    // The narrowing of the case under way.
    std::function<void()> narrow;
    const std::vector<Write> writes = {
        {"Save All", [](KeyringView& keyring) { keyring.saveAllKeys(); }, "", true, false},
        {"Save", [](KeyringView& keyring) { keyring.saveKey(); }, "", true, false},
        {"Set",
         [&wizards](KeyringView& keyring) {
             wizards.passcode = PasscodeChoice{false, true, QByteArray("stored 2468")};
             keyring.setPasscode();
         },
         "stored 2468", true, false},
        {"close and save",
         [](KeyringView& keyring) {
             testsupport::MessageBoxes boxes;
             boxes.answer({QMessageBox::Save});
             keyring.close();
             EXPECT_EQ(1u, boxes.shown().size());
         },
         "", false, false},
        {"close and save, narrowed while asked",
         [&narrow](KeyringView& keyring) {
             testsupport::MessageBoxes boxes;
             boxes.answer({QMessageBox::Save});
             boxes.whileOpen = [&narrow](const testsupport::ShownBox&) { narrow(); };
             keyring.close();
             EXPECT_EQ(1u, boxes.shown().size());
         },
         "", false, true},
    };
    std::vector<KeyringKind> kinds = KeyringKinds();
    kinds[0].open = [this]() { openDocumentKeyring(); };
    kinds[1].open = [this]() { openFolderKeyring(); };
    for (const KeyringKind& kind : kinds) {
        for (const Untick& untick : kind.unticks) {
            for (const Write& write : writes) {
                SCOPED_TRACE(std::string(kind.name) + ", " + untick.name + ", " + write.name);
                ASSERT_TRUE(kind.write(owner, kind.wide));
                kind.open();
                ASSERT_EQ(1u, Open<KeyringView>().size());
                QPointer<KeyringView> keyring = Open<KeyringView>()[0];
                QTreeWidgetItem* zoe = ZoeRow(keyring);
                ASSERT_NE(nullptr, zoe);
                qobject_cast<QTreeWidget*>(keyring->centralWidget())->setCurrentItem(zoe);
                narrow = [&]() { ASSERT_TRUE(kind.write(owner, kind.narrow)); };
                if (!write.whileAsked) {
                    narrow();
                }

                zoe->child(untick.group)->child(untick.row)->setCheckState(untick.column, Qt::Unchecked);
                write.act(*keyring);

                const std::optional<KeyState> stored = kind.read(owner);
                ASSERT_TRUE(stored.has_value());
                const int bit = 1 << untick.bit;
                EXPECT_EQ(kind.narrow.rules.active() & (untick.permission ? ~0 : ~bit), stored->rules.active());
                EXPECT_EQ(kind.narrow.rules.permissions() & (untick.permission ? ~bit : ~0),
                          stored->rules.permissions());
                EXPECT_EQ(write.passcode, stored->rules.password());
                EXPECT_EQ(600, stored->rules.session_duration());
                EXPECT_EQ("2030-12-31 00:00:00", stored->rules.expiration_date());
                EXPECT_EQ(kind.narrow.description, stored->description);
                EXPECT_EQ(write.stays, !keyring.isNull() && keyring->isVisible());
                if (write.stays && keyring) {
                    EXPECT_FALSE(keyring->isModified());
                    EXPECT_EQ(stored->rules.SerializeAsString(), kind.loadedRules(zoe).SerializeAsString());
                }
                DeleteWindows<KeyringView>();
            }
        }

        // A key as it was loaded is not written, nor a Set that leaves it so.
        SCOPED_TRACE(kind.name);
        kind.open();
        KeyringView* keyring = Open<KeyringView>()[0];
        qobject_cast<QTreeWidget*>(keyring->centralWidget())->setCurrentItem(ZoeRow(keyring));
        const std::size_t before = UpdatesReceived(m_session.server(), kind.update);
        keyring->saveAllKeys();
        keyring->saveKey();
        wizards.sessionDuration = SessionDurationChoice{true, 10, 0};
        keyring->setSessionDuration();
        EXPECT_EQ(before, UpdatesReceived(m_session.server(), kind.update));
        DeleteWindows<KeyringView>();
    }
}

// The owner lists Zoe's key, a second client changes one rule of it, and the
// owner then chooses through a Set the very value the keyring listed: the
// server does not hold that choice any more, so it is sent, and the
// description the second client wrote meanwhile stays.
TEST_F(KeyringSessionTest, ASetOfTheListedValueIsSentWhenAnotherSessionChangedIt)
{
    StandInWizards wizards;
    const testsupport::SecondClient owner(9);
    struct SetCase
    {
        const char* name;
        // The rule as listed, and as the second client changes it.
        std::function<void(zarv::data::SecurityDescriptor&)> listed;
        std::function<void(zarv::data::SecurityDescriptor&)> changed;
        std::function<void(KeyringView&)> set;
    };
    const std::vector<SetCase> cases = {
        {"session of 10 minutes against unlimited",
         [](zarv::data::SecurityDescriptor& rules) { rules.set_session_duration(600); },
         [](zarv::data::SecurityDescriptor& rules) { rules.set_session_duration(0); },
         [&wizards](KeyringView& keyring) {
             wizards.sessionDuration = SessionDurationChoice{true, 10, 0};
             keyring.setSessionDuration();
         }},
        {"unlimited session against 10 minutes",
         [](zarv::data::SecurityDescriptor& rules) { rules.set_session_duration(0); },
         [](zarv::data::SecurityDescriptor& rules) { rules.set_session_duration(600); },
         [&wizards](KeyringView& keyring) {
             wizards.sessionDuration = SessionDurationChoice{false, 0, 0};
             keyring.setSessionDuration();
         }},
        {"expiry against another",
         [](zarv::data::SecurityDescriptor& rules) { rules.set_expiration_date("2031-06-30 00:00:00"); },
         [](zarv::data::SecurityDescriptor& rules) { rules.set_expiration_date("9999-12-31 00:00:00"); },
         [&wizards](KeyringView& keyring) {
             wizards.expirationDate = ExpirationDateChoice{QDate(2031, 6, 30)};
             keyring.setExpirationDate();
         }},
        {"all day against hours",
         [](zarv::data::SecurityDescriptor& rules) {
             rules.set_active_from("00:00:00");
             rules.set_active_to("00:00:00");
             rules.set_active_region("");
         },
         [](zarv::data::SecurityDescriptor& rules) {
             rules.set_active_from("09:00:00");
             rules.set_active_to("17:00:00");
             rules.set_active_region("Europe/London");
         },
         [&wizards](KeyringView& keyring) {
             wizards.activeHours = ActiveHoursChoice{false, {}, {}, {}};
             keyring.setActiveHours();
         }},
        {"no passcode against a passcode", [](zarv::data::SecurityDescriptor& rules) { rules.set_password(""); },
         [](zarv::data::SecurityDescriptor& rules) { rules.set_password("stored 1357"); },
         [&wizards](KeyringView& keyring) {
             wizards.passcode = PasscodeChoice{true, false, QByteArray()};
             keyring.setPasscode();
         }},
    };
    std::vector<KeyringKind> kinds = KeyringKinds();
    kinds[0].open = [this]() { openDocumentKeyring(); };
    kinds[1].open = [this]() { openFolderKeyring(); };
    for (const KeyringKind& kind : kinds) {
        for (const SetCase& set : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + set.name);
            KeyState listing = kind.wide;
            set.listed(listing.rules);
            ASSERT_TRUE(kind.write(owner, listing));
            kind.open();
            ASSERT_EQ(1u, Open<KeyringView>().size());
            KeyringView* keyring = Open<KeyringView>()[0];
            QTreeWidgetItem* zoe = ZoeRow(keyring);
            ASSERT_NE(nullptr, zoe);
            qobject_cast<QTreeWidget*>(keyring->centralWidget())->setCurrentItem(zoe);
            const std::optional<KeyState> listed = kind.read(owner);
            ASSERT_TRUE(listed.has_value());
            KeyState elsewhere = listing;
            set.changed(elsewhere.rules);
            elsewhere.description = kind.narrow.description;
            ASSERT_TRUE(kind.write(owner, elsewhere));

            set.set(*keyring);

            const std::optional<KeyState> stored = kind.read(owner);
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(listed->rules.SerializeAsString(), stored->rules.SerializeAsString());
            EXPECT_EQ(kind.narrow.description, stored->description);
            EXPECT_FALSE(keyring->isModified());
            EXPECT_EQ(stored->rules.SerializeAsString(), kind.loadedRules(ZoeRow(keyring)).SerializeAsString());
            DeleteWindows<KeyringView>();
        }
    }
}

// A key that another session deleted after the listing is found gone when
// it is read again before the write: it is not written (a write would find
// nothing or, worse, a key granted since), and the keyring says why.
TEST_F(KeyringSessionTest, AKeyDeletedSinceTheListingIsNotWrittenAndSaidSo)
{
    const testsupport::SecondClient owner(9);
    std::vector<KeyringKind> kinds = KeyringKinds();
    kinds[0].open = [this]() { openDocumentKeyring(); };
    kinds[1].open = [this]() { openFolderKeyring(); };
    zarv::data::DeleteDocumentKeyRequest documentKey;
    documentKey.set_document_key_document_id(PlanId);
    documentKey.set_document_key_user_id(ZoeId);
    zarv::data::DeleteFolderKeyRequest folderKey;
    folderKey.set_folder_key_folder_id(SharedId);
    folderKey.set_folder_key_user_id(ZoeId);
    const std::vector<std::function<void()>> deletions = {
        [&]() { ASSERT_TRUE(owner.call<zarv::data::DeleteDocumentKeyReply>(common::DeleteDocumentKey, documentKey)); },
        [&]() {
            // The deletion of a folder key has the reply of a document key's.
            ASSERT_TRUE(owner.call<zarv::data::DeleteDocumentKeyReply>(common::DeleteFolderKey, folderKey));
        }};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i].name);
        kinds[i].open();
        KeyringView* keyring = Open<KeyringView>()[0];
        QTreeWidgetItem* zoe = ZoeRow(keyring);
        ASSERT_NE(nullptr, zoe);
        deletions[i]();
        zoe->child(Monday.group)->child(Monday.row)->setCheckState(Monday.column, Qt::Unchecked);
        qobject_cast<QTreeWidget*>(keyring->centralWidget())->setCurrentItem(zoe);
        keyring->saveKey();
        EXPECT_EQ(0u, UpdatesReceived(m_session.server(), kinds[i].update));
        EXPECT_EQ(QStringLiteral("The key of Zoe cole was not saved. Another session deleted the key."),
                  keyring->statusBar()->currentMessage());
        // The row is gone with its key: nothing is left to ask about.
        EXPECT_EQ(nullptr, ZoeRow(keyring));
        EXPECT_FALSE(keyring->isModified());
        EXPECT_FALSE(kinds[i].read(owner).has_value());
        DeleteWindows<KeyringView>();
    }
}

// The same for the revision a document key opens: listed at the current
// revision, bound to an earlier one by the second client, then set to the
// current one by the owner.
TEST_F(KeyringSessionTest, ASetOfTheListedRevisionIsSentWhenAnotherSessionChangedIt)
{
    StandInWizards wizards;
    const testsupport::SecondClient owner(9);
    const auto revised = [&owner](const char* revision) {
        zarv::data::DocumentKey key;
        key.mutable_document_key_document()->set_document_id(PlanId);
        key.mutable_document_key_user()->set_user_id(ZoeId);
        key.set_document_key_document_revision(revision);
        return owner.changeDocumentKey(key);
    };
    ASSERT_TRUE(revised("9999-12-31 00:00:00"));
    openDocumentKeyring();
    KeyringView* keyring = Open<KeyringView>()[0];
    qobject_cast<QTreeWidget*>(keyring->centralWidget())->setCurrentItem(ZoeRow(keyring));
    ASSERT_TRUE(revised("2024-01-02 03:04:05"));

    wizards.revision = RevisionChoice{true, QByteArray()};
    testsupport::WindowAction(*keyring, "SetRevision")->trigger();

    const std::optional<zarv::data::DocumentKey> stored = owner.documentKey(PlanId, ZoeId);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ("9999-12-31 00:00:00", stored->document_key_document_revision());
    EXPECT_FALSE(keyring->isModified());
}

// The document or folder itself deleted by another session after the
// listing: the save says so, not that the key went, and drops every row, so
// that closing asks nothing again.
TEST_F(KeyringSessionTest, ARecordDeletedSinceTheListingDropsItsKeysAndSaysSo)
{
    const testsupport::SecondClient owner(9);
    zarv::data::DeleteDocumentRequest plan;
    plan.set_document_id(PlanId);
    plan.set_document_name("Plan");
    zarv::data::DeleteFolderRequest shared;
    shared.set_folder_id(SharedId);
    shared.set_folder_name("Shared");
    struct RecordDeletion
    {
        const char* name;
        std::function<void()> open;
        // The deletion by the second client.
        std::function<void()> remove;
        common::Opcode update;
        const char* told;
    };
    const std::vector<RecordDeletion> deletions = {
        {"document keyring", [this]() { openDocumentKeyring(); },
         [&]() { ASSERT_TRUE(owner.call<zarv::data::DeleteDocumentReply>(common::DeleteDocument, plan)); },
         common::UpdateDocumentKey, "The key of Zoe cole was not saved. Another session deleted the document."},
        {"folder keyring", [this]() { openFolderKeyring(); },
         // Plan, the folder's one document, went with the case before.
         [&]() { ASSERT_TRUE(owner.call<zarv::data::DeleteFolderReply>(common::DeleteFolder, shared)); },
         common::UpdateFolderKey, "The key of Zoe cole was not saved. Another session deleted the folder."},
    };
    for (const RecordDeletion& deletion : deletions) {
        SCOPED_TRACE(deletion.name);
        deletion.open();
        QPointer<KeyringView> keyring = Open<KeyringView>()[0];
        QTreeWidgetItem* zoe = ZoeRow(keyring);
        ASSERT_NE(nullptr, zoe);
        deletion.remove();
        zoe->child(Monday.group)->child(Monday.row)->setCheckState(Monday.column, Qt::Unchecked);
        qobject_cast<QTreeWidget*>(keyring->centralWidget())->setCurrentItem(zoe);

        keyring->saveKey();

        EXPECT_EQ(0u, UpdatesReceived(m_session.server(), deletion.update));
        EXPECT_EQ(QString::fromUtf8(deletion.told), keyring->statusBar()->currentMessage());
        EXPECT_EQ(0, qobject_cast<QTreeWidget*>(keyring->centralWidget())->topLevelItemCount());
        testsupport::MessageBoxes boxes;
        keyring->close();
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_TRUE(keyring.isNull() || !keyring->isVisible());
    }
}

// One action of a keyring that sends several changes, against a server that
// refuses some or falls silent part way: the action pays one deadline at
// most, sends nothing after it, and names every key it did not save or grant
// once, each with the shared failure text (unconfirmed when the reply never
// came). Deadlines are counted by the transport.
struct BatchCase
{
    const char* what;
    std::vector<std::string> faults;
    bool folder;
    // Save All after unticking Monday on every row; else a grant of the
    // holders below.
    bool saveAll;
    std::vector<zarv::data::User> holders;
    // The exchanges of the action, in order.
    std::vector<testsupport::ExchangeEnding> ended;
    const char* status;
};

void PrintTo(const BatchCase& each, std::ostream* out)
{
    *out << each.what;
}

using Ending = MessageDispatcher::Ending;
constexpr testsupport::ExchangeEnding DocumentReread{common::SelectDocumentKey, Ending::Replied};
constexpr testsupport::ExchangeEnding DocumentSaved{common::UpdateDocumentKey, Ending::Replied};
constexpr testsupport::ExchangeEnding FolderReread{common::SelectFolderKey, Ending::Replied};
constexpr testsupport::ExchangeEnding FolderSaved{common::UpdateFolderKey, Ending::Replied};

std::string HangAfter(int answered, common::Opcode majorOpcode)
{
    return "hang-after=" + std::to_string(answered) + "@" + std::to_string(majorOpcode);
}

const BatchCase BatchCases[] = {
    {"Save All of three document keys, all saved",
     {},
     false,
     true,
     {},
     {DocumentReread, DocumentSaved, DocumentReread, DocumentSaved, DocumentReread, DocumentSaved},
     ""},
    {"Save All of three document keys, silent at the second write",
     {HangAfter(1, common::UpdateDocumentKey)},
     false,
     true,
     {},
     {DocumentReread, DocumentSaved, DocumentReread, {common::UpdateDocumentKey, Ending::PastDeadline}},
     "The key of Zoe cole may not have been saved. No reply from the server. "
     "The key of Al Baker was not saved. No reply from the server."},
    {"Save All of three folder keys, silent at the second reading",
     // The first listing of the folder's keys opened the keyring.
     {HangAfter(2, common::SelectFolderKey)},
     true,
     true,
     {},
     {FolderReread, FolderSaved, {common::SelectFolderKey, Ending::PastDeadline}},
     "The key of Ann Baker was not saved. No reply from the server. "
     "The key of Zoe cole was not saved. No reply from the server."},
    {"Save All of three folder keys, two refused",
     {"refuse-sqlc=42501@" + std::to_string(common::UpdateFolderKey)},
     true,
     true,
     {},
     {FolderReread,
      {common::UpdateFolderKey, Ending::Replied},
      FolderReread,
      {common::UpdateFolderKey, Ending::Replied},
      FolderReread,
      {common::UpdateFolderKey, Ending::Replied}},
     "The key of Al Baker was not saved. The server refused the request (code 42501). "
     "The key of Ann Baker was not saved. The server refused the request (code 42501). "
     "The key of Zoe cole was not saved. The server refused the request (code 42501)."},
    {"a grant of three document keys, two holders with keys already",
     {},
     false,
     false,
     {Holder(AnnId, "Ann", "Baker"), Holder(40, "Bo", "Dean"), Holder(ZoeId, "Zoe", "cole")},
     {{common::InsertDocumentKey, Ending::Replied},
      {common::InsertDocumentKey, Ending::Replied},
      {common::InsertDocumentKey, Ending::Replied}},
     "The key of Ann Baker was not granted. The server refused the request (code 23505). "
     "The key of Zoe cole was not granted. The server refused the request (code 23505)."},
    {"a grant of three folder keys, silent at the second",
     {HangAfter(1, common::InsertFolderKey)},
     true,
     false,
     {Holder(40, "Bo", "Dean"), Holder(41, "Cy", "Earl"), Holder(42, "Di", "Fay")},
     {{common::InsertFolderKey, Ending::Replied}, {common::InsertFolderKey, Ending::PastDeadline}},
     "The key of Cy Earl may not have been granted. No reply from the server. "
     "The key of Di Fay was not granted. No reply from the server."},
};

class KeyringBatchTest : public KeyringSessionTest, public ::testing::WithParamInterface<BatchCase>
{
protected:
    KeyringBatchTest()
        : KeyringSessionTest(GetParam().faults)
    {}
};

TEST_P(KeyringBatchTest, AnActionPaysOneDeadlineAndNamesEveryKeyNotDone)
{
    const BatchCase& each = GetParam();
    StandInWizards wizards;
    m_session.setWait(std::chrono::milliseconds(1500));
    if (each.folder) {
        openFolderKeyring();
    } else {
        openDocumentKeyring();
    }
    ASSERT_EQ(1u, Open<KeyringView>().size());
    KeyringView* keyring = Open<KeyringView>()[0];
    auto* pane = qobject_cast<QTreeWidget*>(keyring->centralWidget());
    ASSERT_EQ(3, pane->topLevelItemCount());
    testsupport::ExchangeEndings endings;
    if (each.saveAll) {
        for (int i = 0; i < pane->topLevelItemCount(); ++i) {
            pane->topLevelItem(i)->child(Monday.group)->child(Monday.row)->setCheckState(Monday.column, Qt::Unchecked);
        }
        keyring->saveAllKeys();
    } else if (each.folder) {
        QList<zarv::data::FolderKey> keys;
        for (const zarv::data::User& holder : each.holders) {
            keys << FolderKey(SharedId, holder, AllActive, 1);
        }
        wizards.folderKeys = keys;
        static_cast<FolderKeyringView*>(keyring)->newKey();
    } else {
        QList<zarv::data::DocumentKey> keys;
        for (const zarv::data::User& holder : each.holders) {
            keys << DocumentKey(PlanId, holder, AllActive, 1);
        }
        wizards.documentKeys = keys;
        static_cast<DocumentKeyringView*>(keyring)->newKey();
    }
    EXPECT_EQ(each.ended, endings.all());
    EXPECT_LE(endings.deadlinesPassed(), 1u);
    EXPECT_TRUE(endings.afterTheFirstDeadline().empty());
    EXPECT_EQ(QString::fromUtf8(each.status), keyring->statusBar()->currentMessage());
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyringBatchTest, ::testing::ValuesIn(BatchCases));

// File > New builds the key wizard, whose pages read the holders of the
// record's keys and the users to choose from as it is built. Against a server
// that stops answering those reads, the keyring says so, once, before
// anything opens, and no wizard opens; a server that answers opens it.
struct NewKeyCase
{
    const char* what;
    std::vector<std::string> faults;
    bool folder;
    bool opens;
    const char* status;
};

void PrintTo(const NewKeyCase& each, std::ostream* out)
{
    *out << each.what;
}

const NewKeyCase NewKeyCases[] = {
    // The first listing of the keys opened the keyring; the wizard's read
    // of the holders is not answered.
    {"document keyring, silent at the holders",
     {HangAfter(1, common::SelectDocumentKey)},
     false,
     false,
     "No reply from the server."},
    {"folder keyring, silent at the holders",
     {HangAfter(1, common::SelectFolderKey)},
     true,
     false,
     "No reply from the server."},
    {"document keyring, answered", {}, false, true, ""},
};

class KeyringNewKeyTest : public KeyringSessionTest, public ::testing::WithParamInterface<NewKeyCase>
{
protected:
    KeyringNewKeyTest()
        : KeyringSessionTest(GetParam().faults)
    {}
};

TEST_P(KeyringNewKeyTest, AWizardOpensOnlyOnceItsReadsWereAnswered)
{
    const NewKeyCase& each = GetParam();
    m_session.setWait(std::chrono::milliseconds(1500));
    if (each.folder) {
        openFolderKeyring();
    } else {
        openDocumentKeyring();
    }
    ASSERT_EQ(1u, Open<KeyringView>().size());
    KeyringView* keyring = Open<KeyringView>()[0];
    testsupport::ExchangeEndings endings;
    testsupport::DialogGuard guard;
    bool opened = false;
    if (each.opens) {
        guard.allow<CreateDocumentKeyWizard>();
        testsupport::WhenModal<CreateDocumentKeyWizard>([&opened](CreateDocumentKeyWizard* wizard) {
            opened = true;
            wizard->reject();
        });
    }
    if (each.folder) {
        static_cast<FolderKeyringView*>(keyring)->newKey();
    } else {
        static_cast<DocumentKeyringView*>(keyring)->newKey();
    }
    EXPECT_EQ(each.opens, opened);
    EXPECT_LE(endings.deadlinesPassed(), 1u);
    EXPECT_TRUE(endings.afterTheFirstDeadline().empty());
    EXPECT_EQ(QString::fromUtf8(each.status), keyring->statusBar()->currentMessage());
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyringNewKeyTest, ::testing::ValuesIn(NewKeyCases));

// The keys Kit holds, listed, then narrowed by Ann in another client before
// Kit opens Budget from the list: the key the server returns is judged, so
// a passcode added since is asked for and rules that no longer hold refuse
// the key with the opener's own words; nothing opens then.
TEST_F(KeyringSessionTest, AKeyNarrowedSinceTheListingIsJudgedAsTheServerHoldsIt)
{
    // Noon in UTC on a Monday: one in the afternoon in Berlin.
    const common::FixedClock clock(boost::posix_time::time_from_string("2026-03-02 12:00:00"));
    const testsupport::SecondClient ann(8);
    const Cryptographer* cryptographer = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
    const std::string stored = cryptographer->encodePassword(cryptographer->hashPassword("2468"));
    struct Case
    {
        const char* name;
        std::function<void(zarv::data::SecurityDescriptor&)> narrow;
        // The passcode typed when asked; null when no passcode is asked.
        const char* typed;
        const char* title;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"passcode added, given", [&](zarv::data::SecurityDescriptor& rules) { rules.set_password(stored); }, "2468",
         nullptr, nullptr},
        {"passcode added, wrong", [&](zarv::data::SecurityDescriptor& rules) { rules.set_password(stored); }, "1357",
         "Passcode Dialog", "Incorrect password!"},
        {"expired", [](zarv::data::SecurityDescriptor& rules) { rules.set_expiration_date("2026-01-01 00:00:00"); },
         nullptr, "Access denied.", "Key has expired."},
        {"hours ended",
         [](zarv::data::SecurityDescriptor& rules) {
             rules.set_active_from("08:00:00");
             rules.set_active_to("09:00:00");
             rules.set_active_region("Europe/Berlin");
         },
         nullptr, "Access denied.", "Key not active now."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        zarv::data::DocumentKey wide;
        wide.mutable_document_key_document()->set_document_id(BudgetId);
        wide.mutable_document_key_user()->set_user_id(KitId);
        zarv::data::SecurityDescriptor& rules = *wide.mutable_document_key_security_descriptor();
        rules.set_password("");
        rules.set_expiration_date("9999-12-31 00:00:00");
        rules.set_active_from("00:00:00");
        rules.set_active_to("00:00:00");
        rules.set_active_region("");
        ASSERT_TRUE(ann.changeDocumentKey(wide));

        emit m_sender.deliverRequest(common::OpenDocumentKeysView, common::Untagged, std::string());
        ASSERT_EQ(1u, Open<DocumentKeysView>().size());
        DocumentKeysView* list = Open<DocumentKeysView>()[0];
        auto* tree = qobject_cast<QTreeWidget*>(list->centralWidget());
        ASSERT_EQ(QStringLiteral("Budget"), tree->topLevelItem(1)->text(1));
        tree->setCurrentItem(tree->topLevelItem(1));

        zarv::data::DocumentKey narrowed = wide;
        each.narrow(*narrowed.mutable_document_key_security_descriptor());
        ASSERT_TRUE(ann.changeDocumentKey(narrowed));

        int asked = 0;
        if (each.typed) {
            testsupport::WhenModal<PasscodeDialog>([&asked, typed = each.typed](PasscodeDialog* dialog) {
                ++asked;
                dialog->setPasscode(QString::fromLatin1(typed));
                dialog->accept();
            });
        }
        testsupport::MessageBoxes boxes;
        list->openDocument();
        EXPECT_EQ(each.typed ? 1 : 0, asked);
        if (each.text) {
            ASSERT_EQ(1u, boxes.shown().size());
            EXPECT_EQ(QString::fromLatin1(each.title), boxes.shown()[0].title);
            EXPECT_EQ(QString::fromLatin1(each.text), boxes.shown()[0].text);
            EXPECT_TRUE(Open<DocumentEditorView>().empty());
        } else {
            EXPECT_TRUE(boxes.shown().empty());
            ASSERT_EQ(1u, Open<DocumentEditorView>().size());
            EXPECT_EQ(BudgetId, Open<DocumentEditorView>()[0]->getDocument().document_id());
        }
        DeleteWindows<DocumentKeysView>();
        DeleteWindows<DocumentEditorView>();
    }
}

class KeyOpeningRefusedTest : public KeyringSessionTest
{
protected:
    KeyOpeningRefusedTest()
        : KeyringSessionTest({"refuse-sqlc=42501@36"})
    {}
};

// A key not opened before keeps its emphasis when the server refuses the
// request for its document: nothing was opened.
TEST_F(KeyOpeningRefusedTest, AFirstOpeningThatTheServerRefusedLeavesTheKeyUnopened)
{
    // A window that opens document keys judges their replies, as the key
    // lists and the message reader do.
    class Opener : public AbstractViewWindow
    {
    public:
        Opener()
            : AbstractViewWindow(nullptr)
        {
            JudgeKeyOpenings(m_replyTable);
        }
    };
    Opener window;
    ASSERT_TRUE(m_tree->connectAbstractViewWindow(&window));
    zarv::data::DocumentKey listed = DocumentKey(BudgetId, Kit(), AllActive, 4035);
    listed.set_document_key_properties(1);
    EXPECT_FALSE(DocumentKeyOpener(listed).open(&window));
    EXPECT_TRUE(Open<DocumentEditorView>().empty());
    EXPECT_TRUE(m_session.server().received<zarv::data::UpdateDocumentKeyRequest>(common::UpdateDocumentKey).empty());
    EXPECT_EQ(QStringLiteral("The server refused the request (code 42501)."), window.statusBar()->currentMessage());
}

class KeyListNoServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::PrepareClient();
        m_session.setUser(Kit()).setWait(std::chrono::seconds(2));
        MessageDispatcher::setServerName("127.0.0.1");
        // A port with nothing behind it.
        MessageDispatcher::setServerPort(1);
    }

    testsupport::TestSession m_session;
};

TEST_F(KeyListNoServerTest, AListWithoutAServerIsEmptyAndSaysSo)
{
    DocumentKeysView list(nullptr);
    auto* tree = qobject_cast<QTreeWidget*>(list.centralWidget());
    EXPECT_EQ(0, tree->topLevelItemCount());
    EXPECT_EQ(8, tree->columnCount());
    EXPECT_EQ(QStringLiteral("No reply from the server."), list.statusBar()->currentMessage());
}

}  // namespace
