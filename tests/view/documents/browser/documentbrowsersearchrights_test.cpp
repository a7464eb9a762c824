// The Search of the document browser and the Search right of folder keys,
// end to end over the search rights' fixture
// (product/testserver/fixtures/searchrights.textproto, session 38000 of Kim,
// 38010 of Lee, who gave her the keys):
// Search runs only through a key opened in this browser that still holds,
// with the right of that key. Where the right is off nothing reaches the
// server and nothing is audited; where it is on the search runs and the
// chosen document opens.

#include "library/common/clock.h"
#include "library/common/codes.h"
#include "library/gui/dialogs/passcodedialog.h"
#include "library/gui/search/documentsearchdialogs.h"
#include "tests/support/exchangeendings.h"
#include "tests/support/messageboxes.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/secondclient.h"
#include "tests/support/testserverprocess.h"
#include "tests/view/documents/browser/documentbrowseropssession.h"

#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

#include <boost/date_time/posix_time/time_parsers.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using browsertest::BrowserOpsSessionTest;
using browsertest::MainPane;
using browsertest::Texts;
using browsertest::User;
using testsupport::MessageBoxes;
using testsupport::ShownBox;

constexpr int Kim = 38001;
constexpr int KimsHome = 38100;
constexpr int LeesSession = 38010;
constexpr int Dated = 38230;

// Answers every dialog of a kind that shows while it lives, once its event
// loop runs, and counts them.
template <typename Dialog>
class Answers : public QObject
{
public:
    explicit Answers(std::function<void(Dialog*)> answer)
        : m_answer(std::move(answer))
    {
        qApp->installEventFilter(this);
    }
    ~Answers() override { qApp->removeEventFilter(this); }

    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<Dialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            ++shown;
            QTimer::singleShot(0, dialog, [this, dialog]() { m_answer(dialog); });
        }
        return false;
    }

private:
    std::function<void(Dialog*)> m_answer;
};

// A passcode prompt answered with `passcode`.
Answers<PasscodeDialog> Passcode(const QString& passcode)
{
    return Answers<PasscodeDialog>([passcode](PasscodeDialog* dialog) {
        dialog->setPasscode(passcode);
        dialog->accept();
    });
}

// The search dialog: searches, chooses the result of this name, opens it.
Answers<DocumentSearchDialog> SearchNameAndOpen(const QString& name)
{
    return Answers<DocumentSearchDialog>([name](DocumentSearchDialog* dialog) {
        QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
        buttons->button(QDialogButtonBox::Apply)->click();
        QTableWidget* results = dialog->findChild<QTableWidget*>();
        const QList<QTableWidgetItem*> found = results->findItems(name, Qt::MatchExactly);
        if (found.size() == 1) {
            results->selectRow(found.front()->row());
            buttons->button(QDialogButtonBox::Ok)->click();
        } else {
            ADD_FAILURE() << "no single result " << name.toStdString();
            dialog->reject();
        }
    });
}

// A window hung on the bus that keeps the kinds of the audit lines logged.
class AuditRecorder : public AbstractViewWindow
{
public:
    AuditRecorder()
        : AbstractViewWindow(nullptr)
    {}

    void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode, const std::string&) override
    {
        if (majorEvcode == common::EventLogged) {
            logged.push_back(minorEvcode);
        }
    }

    std::vector<common::Evcode> logged;
};

// The read of an opened key as the server holds it now: before the search
// dialog shows, at each search in it and before a chosen document opens.
const std::string ReadKey = std::to_string(common::SelectFolderKey) + " " + std::to_string(common::OpenFolderKey);

boost::posix_time::ptime At(const char* universal)
{
    return boost::posix_time::time_from_string(universal);
}

// A request as the server received it: its codes, and the folder a search
// or listing looks in or the document that an opening names.
std::string Describe(const testsupport::TestServerProcess::ReceivedRequest& received)
{
    std::string line = std::to_string(received.majorOpcode) + " " + std::to_string(received.minorOpcode);
    if (received.majorOpcode == common::SelectDocument) {
        zarv::data::SelectDocumentRequest request;
        request.ParseFromString(received.payload);
        if (request.has_document_folder_id()) {
            line += " folder=" + std::to_string(request.document_folder_id());
        }
        if (request.has_document_id()) {
            line += " document=" + std::to_string(request.document_id());
        }
    } else if (received.majorOpcode == common::SelectDocumentKey) {
        zarv::data::SelectDocumentKeyRequest request;
        request.ParseFromString(received.payload);
        if (request.has_document_folder_id()) {
            line += " folder=" + std::to_string(request.document_folder_id());
        }
        if (request.has_document_key_document_id()) {
            line += " document=" + std::to_string(request.document_key_document_id());
        }
    }
    return line;
}

class SearchRightTest : public BrowserOpsSessionTest
{
protected:
    SearchRightTest()
        : BrowserOpsSessionTest("searchrights.textproto", 38000)
    {}

    void SetUp() override
    {
        BrowserOpsSessionTest::SetUp();
        m_session.setUser(User(Kim, "Kerr", "Kim", KimsHome));
        ASSERT_TRUE(m_tree->connectAbstractViewWindow(&m_audit));
    }

    // Lee's keys to Kim listed: Outer, Dated and Office.
    DocumentBrowserView& openLeesKeys()
    {
        DocumentBrowserView& browser = openBrowser();
        click(browser, QStringLiteral("Home Groups"));
        doubleClick(browser, QStringLiteral("Pair"));
        doubleClick(browser, QStringLiteral("Lane, Lee"));
        EXPECT_EQ(Texts(MainPane(browser)), (QStringList{"Outer", "Dated", "Office"}));
        return browser;
    }

    // A key of the main pane selected, then opened, as a double click does.
    static void open(DocumentBrowserView& browser, const QString& key)
    {
        select(browser, key);
        doubleClick(browser, key);
    }

    std::size_t received() const { return m_session.server().receivedRequests().size(); }
    std::vector<std::string> receivedSince(std::size_t mark) const
    {
        std::vector<std::string> lines;
        const auto all = m_session.server().receivedRequests();
        for (std::size_t i = mark; i < all.size(); ++i) {
            lines.push_back(Describe(all[i]));
        }
        return lines;
    }

    AuditRecorder m_audit;
};

// One row per way to the Search of a browser. With the right on the search
// reaches the server and the chosen document opens (through its key in a key's
// folder), the key read as the server holds it before each use; with it off,
// or through a key that no longer holds, no search dialog shows, nothing but
// the key's read reaches the server and nothing is audited, and a browser
// whose key no longer admits it says why and ends.
TEST_F(SearchRightTest, SearchRunsOnlyThroughAnOpenedKeyThatHoldsAndGrantsIt)
{
    struct Row
    {
        const char* name;
        // The clock while the browser gets there (the road may move it);
        // none for the system's.
        const char* openedAt;
        std::function<DocumentBrowserView&(common::FixedClock* clock)> reach;
        // The clock when Search is asked for.
        const char* searchedAt;
        bool enabled;
        // The document chosen in the search; empty when no search may run.
        const char* chosen;
        std::vector<std::string> requests;
        std::vector<int> edited;
        std::vector<common::Evcode> audited;
        // The warning shown instead of the search.
        const char* refusal;
    };
    const std::vector<Row> rows = {
        {"the home folder",
         nullptr,
         [this](common::FixedClock*) -> DocumentBrowserView& {
             DocumentBrowserView& browser = openBrowser();
             click(browser, QStringLiteral("Home Folder"));
             return browser;
         },
         nullptr,
         true,
         "Notes",
         {"37 1 folder=38100", "37 -35 document=38300"},
         {38300},
         {common::SelectDocumentLogged},
         nullptr},
        {"a key that does not grant Search",
         nullptr,
         [this](common::FixedClock*) -> DocumentBrowserView& {
             DocumentBrowserView& browser = openLeesKeys();
             open(browser, QStringLiteral("Outer"));
             return browser;
         },
         nullptr,
         false,
         "",
         {},
         {},
         {},
         nullptr},
        {"a sub-folder key that grants Search, selected below a key that does not",
         nullptr,
         [this](common::FixedClock*) -> DocumentBrowserView& {
             DocumentBrowserView& browser = openLeesKeys();
             open(browser, QStringLiteral("Outer"));
             EXPECT_EQ(Texts(MainPane(browser)), (QStringList{"Inner", "Memo"}));
             select(browser, QStringLiteral("Inner"));
             return browser;
         },
         nullptr,
         false,
         "",
         {},
         {},
         {},
         nullptr},
        {"the sub-folder key that grants Search, opened",
         nullptr,
         [this](common::FixedClock*) -> DocumentBrowserView& {
             DocumentBrowserView& browser = openLeesKeys();
             open(browser, QStringLiteral("Outer"));
             const auto passcode = Passcode(QStringLiteral("2468"));
             open(browser, QStringLiteral("Inner"));
             EXPECT_EQ(passcode.shown, 1);
             EXPECT_EQ(Texts(MainPane(browser)), QStringList{"Brief"});
             return browser;
         },
         nullptr,
         true,
         "Brief",
         {ReadKey, ReadKey, "36 1 folder=38220", ReadKey, "36 -35 document=38310"},
         {38310},
         {},
         nullptr},
        {"the sub-folder key whose passcode was refused",
         nullptr,
         [this](common::FixedClock*) -> DocumentBrowserView& {
             DocumentBrowserView& browser = openLeesKeys();
             open(browser, QStringLiteral("Outer"));
             const auto passcode = Passcode(QStringLiteral("1357"));
             open(browser, QStringLiteral("Inner"));
             EXPECT_EQ(passcode.shown, 1);
             EXPECT_EQ(MainPane(browser).count(), 0);
             return browser;
         },
         nullptr,
         false,
         "",
         {},
         {},
         {},
         nullptr},
        {"the sub-folder key opened, then its passcode refused on its shortcut",
         nullptr,
         [this](common::FixedClock*) -> DocumentBrowserView& {
             DocumentBrowserView& browser = openLeesKeys();
             open(browser, QStringLiteral("Outer"));
             {
                 const auto passcode = Passcode(QStringLiteral("2468"));
                 open(browser, QStringLiteral("Inner"));
             }
             const auto passcode = Passcode(QStringLiteral("1357"));
             click(browser, QStringLiteral("Inner"));
             EXPECT_EQ(passcode.shown, 1);
             EXPECT_EQ(MainPane(browser).count(), 0);
             return browser;
         },
         nullptr,
         false,
         "",
         {},
         {},
         {},
         nullptr},
        {"a key that has expired since, opened again",
         "2030-06-01 12:00:00",
         [this](common::FixedClock* clock) -> DocumentBrowserView& {
             DocumentBrowserView& browser = openLeesKeys();
             open(browser, QStringLiteral("Dated"));
             // An expired key is no longer listed: its shortcut is clicked.
             clock->set(At("2030-07-01 12:00:00"));
             click(browser, QStringLiteral("Dated"));
             EXPECT_EQ(MainPane(browser).count(), 0);
             return browser;
         },
         nullptr,
         false,
         "",
         {},
         {},
         {},
         nullptr},
        {"a key that held when it was opened",
         "2030-06-01 12:00:00",
         [this](common::FixedClock*) -> DocumentBrowserView& {
             DocumentBrowserView& browser = openLeesKeys();
             open(browser, QStringLiteral("Dated"));
             return browser;
         },
         "2030-06-01 12:30:00",
         true,
         "Log",
         {ReadKey, ReadKey, "36 1 folder=38230", ReadKey, "36 -35 document=38312"},
         {38312},
         {},
         nullptr},
        {"a key that has expired since it was opened",
         "2030-06-01 12:00:00",
         [this](common::FixedClock*) -> DocumentBrowserView& {
             DocumentBrowserView& browser = openLeesKeys();
             open(browser, QStringLiteral("Dated"));
             return browser;
         },
         "2030-07-01 12:00:00",
         true,
         "",
         // The copy last read has expired: the server is not asked.
         {},
         {},
         {},
         "Key has expired."},
        {"a key whose hours have ended since it was opened",
         "2030-06-03 10:00:00",
         [this](common::FixedClock*) -> DocumentBrowserView& {
             DocumentBrowserView& browser = openLeesKeys();
             open(browser, QStringLiteral("Office"));
             return browser;
         },
         "2030-06-03 17:30:00",
         true,
         "",
         // The copy last read is out of its hours: the server is not asked.
         {},
         {},
         {},
         "Key not active now."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::optional<common::FixedClock> clock;
        if (row.openedAt) {
            clock.emplace(At(row.openedAt));
        }
        MessageBoxes boxes;
        DocumentBrowserView& browser = row.reach(clock ? &*clock : nullptr);
        if (row.searchedAt) {
            clock->set(At(row.searchedAt));
        }
        boxes.clear();
        EXPECT_EQ(browser.action(browser::Search)->isEnabled(), row.enabled);
        const std::size_t mark = received();
        m_audit.logged.clear();
        const auto search = SearchNameAndOpen(QString::fromLatin1(row.chosen));
        // The slot itself where the action is off: the window's own guard.
        if (browser.action(browser::Search)->isEnabled()) {
            browser.action(browser::Search)->trigger();
        } else {
            browser.folderDocumentSearch();
        }
        EXPECT_EQ(search.shown, *row.chosen ? 1 : 0);
        EXPECT_EQ(receivedSince(mark), row.requests);
        EXPECT_EQ(editedDocuments(), row.edited);
        EXPECT_EQ(m_audit.logged, row.audited);
        if (row.refusal) {
            EXPECT_EQ(boxes.shown().size(), 1u);
            for (const ShownBox& box : boxes.shown()) {
                EXPECT_EQ(box.text, QString::fromLatin1(row.refusal));
                EXPECT_EQ(box.over, &browser);
            }
            // Nothing to search through is left.
            EXPECT_FALSE(browser.action(browser::Search)->isEnabled());
        } else {
            EXPECT_TRUE(boxes.shown().empty());
        }
        closeEditors();
        delete &browser;
    }
}

}  // namespace

namespace {

// The search dialog open through Office, whose hours (09:00 to 17:00 London
// time) end while it is open: before a second search, or after the search
// and before the document chosen from its list opens. The key is judged at
// each: the copy last read already fails its hours, so nothing more reaches
// the server, nothing opens, and the opener's reason shows once over the
// browser, which ends.
TEST_F(SearchRightTest, AKeyWhoseHoursEndWhileTheSearchIsOpenSearchesAndOpensNothingMore)
{
    struct Row
    {
        const char* name;
        // Searches twice, the clock set to the end of the hours between the
        // two searches; else once, the clock set after it.
        bool searchAgain;
    };
    const Row rows[] = {
        {"a second search after the hours", true},
        {"a listed document chosen after the hours", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        common::FixedClock clock(At("2030-06-03 10:00:00"));
        DocumentBrowserView& browser = openLeesKeys();
        open(browser, QStringLiteral("Office"));
        const std::size_t mark = received();
        MessageBoxes boxes;
        int found = -1;
        const Answers<DocumentSearchDialog> search([&](DocumentSearchDialog* dialog) {
            QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
            QTableWidget* results = dialog->findChild<QTableWidget*>();
            buttons->button(QDialogButtonBox::Apply)->click();
            found = results->rowCount();
            clock.set(At("2030-06-03 17:30:00"));
            if (row.searchAgain) {
                buttons->button(QDialogButtonBox::Apply)->click();
                // The search through a key that no longer holds ends.
                EXPECT_FALSE(dialog->isVisible());
                return;
            }
            // What the search listed is still there to be chosen.
            results->selectRow(0);
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        browser.action(browser::Search)->trigger();
        EXPECT_EQ(search.shown, 1);
        EXPECT_EQ(found, 1);
        EXPECT_EQ(receivedSince(mark), (std::vector<std::string>{ReadKey, ReadKey, "36 1 folder=38240"}));
        EXPECT_TRUE(editedDocuments().empty());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Key not active now."));
        EXPECT_EQ(boxes.shown()[0].over, &browser);
        EXPECT_FALSE(browser.action(browser::Search)->isEnabled());
        closeEditors();
        delete &browser;
    }
}

// Search through Dated, opened in the browser, after the key was taken away
// since: Lee clears its Search right or its View right, or the server refuses
// the key's read or leaves it unanswered. The browser's gate reads the key
// once before the dialog would show: no dialog shows and nothing but that
// read reaches the server. A key no longer held ends the browser, said once
// over it; a right withheld or a read unanswered is said on the status bar
// and the browser stays.
TEST_F(SearchRightTest, ASearchThroughAKeyTakenAwaySinceItOpenedSearchesNothing)
{
    struct Away
    {
        const char* name;
        std::vector<std::string> faults;
        // The key's permissions that Lee leaves; none to leave them.
        std::optional<int> permissions;
        bool ends;
        // The status bar's words where the browser stays; any words where
        // empty.
        QString told;
    };
    const std::vector<Away> aways = {
        {"Search cleared", {}, 1, false, QString()},
        {"View cleared", {}, 0, true, QString()},
        {"the read refused",
         {"refuse-codes=88,1@" + std::to_string(common::SelectFolderKey)},
         std::nullopt,
         true,
         QString()},
        {"the read unanswered",
         {"no-reply@" + std::to_string(common::SelectFolderKey)},
         std::nullopt,
         false,
         QStringLiteral("No reply from the server.")},
    };
    for (const Away& away : aways) {
        SCOPED_TRACE(away.name);
        testsupport::TestServerProcess fresh({}, testsupport::TestServerProcess::FixturePath("searchrights.textproto"));
        m_session.pointAt(fresh.port());
        QPointer<DocumentBrowserView> browser = &openLeesKeys();
        open(*browser, QStringLiteral("Dated"));
        ASSERT_TRUE(browser->action(browser::Search)->isEnabled());
        if (away.permissions) {
            zarv::data::FolderKey key;
            key.mutable_folder_key_folder()->set_folder_id(Dated);
            key.mutable_folder_key_user()->set_user_id(Kim);
            key.mutable_folder_key_security_descriptor()->set_permissions(*away.permissions);
            ASSERT_TRUE(testsupport::SecondClient(LeesSession).changeFolderKey(key));
        }
        std::optional<testsupport::TestServerProcess> faulty;
        if (!away.faults.empty()) {
            faulty.emplace(away.faults, testsupport::TestServerProcess::FixturePath("searchrights.textproto"));
            m_session.pointAt(faulty->port());
        }
        browser->statusBar()->clearMessage();
        MessageBoxes boxes;
        m_audit.logged.clear();

        const Answers<DocumentSearchDialog> search([](DocumentSearchDialog* dialog) { dialog->reject(); });
        testsupport::ExchangeEndings endings;
        browser->action(browser::Search)->trigger();
        m_session.pointAt(fresh.port());

        EXPECT_EQ(search.shown, 0);
        std::vector<int> exchanged;
        for (const testsupport::ExchangeEnding& ended : endings.all()) {
            exchanged.push_back(ended.majorOpcode);
        }
        // The unanswered read reaches no log of the server: the client's own
        // count of its exchanges is taken.
        EXPECT_EQ(exchanged, std::vector<int>{common::SelectFolderKey}) << "nothing beyond the key's read";
        EXPECT_TRUE(m_audit.logged.empty());
        if (away.ends) {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].over, browser.data());
            EXPECT_FALSE(browser->action(browser::Search)->isEnabled()) << "nothing is left to search through";
        } else {
            EXPECT_TRUE(boxes.shown().empty());
            if (away.told.isEmpty()) {
                EXPECT_FALSE(browser->statusBar()->currentMessage().isEmpty());
            } else {
                EXPECT_EQ(browser->statusBar()->currentMessage(), away.told);
            }
        }
        delete browser.data();
    }
    m_session.pointHere();
}

// A tick after Office's hours ended (09:00 to 17:00 London time): the copy
// of the key last read already fails them, so the browser ends without
// asking the server, the reason said once over it.
TEST_F(SearchRightTest, HoursEndedAtTheTickEndTheBrowserWithoutARead)
{
    common::FixedClock clock(At("2030-06-03 10:00:00"));
    QPointer<DocumentBrowserView> browser = &openLeesKeys();
    open(*browser, QStringLiteral("Office"));
    ASSERT_TRUE(browser->action(browser::Search)->isEnabled());
    const std::size_t mark = received();
    MessageBoxes boxes;
    clock.set(At("2030-06-03 17:30:00"));
    browser->receiveEvent(common::ClockTicked, common::Untagged, std::string());
    EXPECT_TRUE(receivedSince(mark).empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Key not active now."));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browser.isNull() || !browser->isVisible());
    delete browser.data();
}

}  // namespace
