// The document browser's actions that make several exchanges, against a test
// server that stops answering part way (hang-after=N: the first N requests
// are answered): each ends after one deadline, asks nothing after it and
// says so once; a folder key whose folder was never listed starts no
// countdown and leaves no browser open. The deadlines are counted by the
// transport (testsupport::ExchangeEndings), never timed. Dana's data
// (product/testserver/fixtures/docbrowser.textproto, session 7).

#include "library/common/codes.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/keys/keyopeners.h"
#include "library/network/messagedispatcher.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/documents/browser/documentbrowsermanager.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "tests/support/clientsession.h"
#include "tests/support/documentbrowsertestsupport.h"
#include "tests/support/exchangeendings.h"
#include "tests/support/messageboxes.h"
#include "tests/support/qstringprinter.h"

#include "folderkey3.pb.h"
#include "selectfolderkeyreply3.pb.h"
#include "selectfolderkeyrequest3.pb.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using browsertest::ActivateItem;
using browsertest::ClickEntry;
using browsertest::Dana;
using browsertest::UserId;
using Ending = MessageDispatcher::Ending;

// A short deadline: the tests count it, so only their running time depends
// on it.
constexpr std::chrono::milliseconds Deadline(1500);

std::vector<DocumentBrowserView*> ShownBrowsers()
{
    std::vector<DocumentBrowserView*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* browser = qobject_cast<DocumentBrowserView*>(widget); browser && browser->isVisible()) {
            found.push_back(browser);
        }
    }
    return found;
}

QString Countdown(const DocumentBrowserView& browser)
{
    for (const QLabel* label : browser.findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("Session Duration"))) {
            return label->text();
        }
    }
    return QString();
}

// Eli's folder keys to Dana, listed as the browser lists them: Home Groups,
// Staff, then Eli.
void ListElisKeys(DocumentBrowserView& browser)
{
    ClickEntry(browser, QStringLiteral("Home Groups"));
    ActivateItem(browser, QStringLiteral("Staff"));
    ActivateItem(browser, QStringLiteral("Eaton, Eli"));
}

struct StoppedAction
{
    const char* name;
    // The requests answered before the server stops, the test's own
    // included.
    int answered;
    // Gets the browser to where the action starts; the requests on the way
    // are answered.
    std::function<void(DocumentBrowserView& browser)> reach;
    // The action; the window that tells that the server did not answer.
    std::function<AbstractViewWindow*(DocumentBrowserView& browser, AbstractViewWindow& asking)> act;
    // The exchange that ran into the deadline.
    common::Opcode stoppedAt;
    // Whether a browser is left open on the action's key.
    bool browserStays;
};

void PrintTo(const StoppedAction& action, std::ostream* out)
{
    *out << action.name;
}

class StoppedBrowserActionTest : public ::testing::TestWithParam<StoppedAction>
{
protected:
    StoppedBrowserActionTest()
        : m_session("docbrowser.textproto", {"hang-after=" + std::to_string(GetParam().answered)})
    {}

    void SetUp() override
    {
        testsupport::PrepareClient();
        ASSERT_TRUE(m_session.running());
        m_session.openSession(7).setUser(Dana()).setWait(Deadline);
        m_tree = std::make_unique<ApplicationComponent>(
            nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                         &ApplicationComponent::CreateViewManager<DocumentBrowserManager>,
                         &ApplicationComponent::CreateViewManager<DocumentEditorManager>});
        ASSERT_TRUE(m_tree->connectAbstractViewWindow(&m_asking));
    }

    void TearDown() override
    {
        for (DocumentBrowserView* browser : ShownBrowsers()) {
            delete browser;
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_tree.reset();
    }

    DocumentBrowserView& openBrowser()
    {
        emit m_asking.deliverRequest(common::OpenDocumentBrowserView, common::Untagged, std::string());
        const std::vector<DocumentBrowserView*> shown = ShownBrowsers();
        EXPECT_EQ(shown.size(), 1u);
        return *shown.front();
    }

    testsupport::TestSession m_session;
    std::unique_ptr<ApplicationComponent> m_tree;
    AbstractViewWindow m_asking{nullptr};
    testsupport::ExchangeEndings m_endings;
};

TEST_P(StoppedBrowserActionTest, EndsAfterOneDeadlineAndAsksNothingAfterIt)
{
    const StoppedAction& action = GetParam();
    DocumentBrowserView& browser = openBrowser();
    action.reach(browser);
    ASSERT_EQ(m_endings.deadlinesPassed(), 0u) << "the server stopped before the action";
    m_endings.clear();

    testsupport::MessageBoxes boxes;
    AbstractViewWindow* telling = action.act(browser, m_asking);

    EXPECT_EQ(m_endings.deadlinesPassed(), 1u);
    ASSERT_FALSE(m_endings.all().empty());
    EXPECT_EQ(m_endings.all().back(), (testsupport::ExchangeEnding{action.stoppedAt, Ending::PastDeadline}));
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_NE(telling, nullptr);
    EXPECT_EQ(telling->statusBar()->currentMessage(), QStringLiteral("No reply from the server."));
    // No countdown runs on what was never listed, and no browser stays
    // open on a key whose folder was never listed.
    for (const DocumentBrowserView* each : ShownBrowsers()) {
        EXPECT_EQ(Countdown(*each), QString());
    }
    EXPECT_EQ(ShownBrowsers().size(), action.browserStays ? 1u : 0u);
}

// The listed key of Open Share, read as the user's list of folder keys does.
zarv::data::FolderKey ListedOpenShare()
{
    zarv::data::SelectFolderKeyRequest request;
    request.set_folder_key_folder_id(1211);
    request.set_folder_key_user_id(UserId);
    const auto reply =
        ServerCall(common::SelectFolderKey, common::OpenFolderKeysView).call<zarv::data::SelectFolderKeyReply>(request);
    EXPECT_TRUE(reply && reply->folder_key_size() == 1);
    return reply && reply->folder_key_size() == 1 ? reply->folder_key(0) : zarv::data::FolderKey();
}

INSTANTIATE_TEST_SUITE_P(
    DocumentBrowser,
    StoppedBrowserActionTest,
    ::testing::Values(
        // The home folder's subfolders get no reply: its documents are not
        // asked for.
        StoppedAction{"OpenAFolder", 0, [](DocumentBrowserView&) {},
                      [](DocumentBrowserView& browser, AbstractViewWindow&) -> AbstractViewWindow* {
                          ClickEntry(browser, QStringLiteral("Home Folder"));
                          return &browser;
                      },
                      common::SelectFolder, true},
        // Eli's folder keys get no reply: his document keys are not asked
        // for.
        StoppedAction{"OpenAUser", 2,
                      [](DocumentBrowserView& browser) {
                          ClickEntry(browser, QStringLiteral("Home Groups"));
                          ActivateItem(browser, QStringLiteral("Staff"));
                      },
                      [](DocumentBrowserView& browser, AbstractViewWindow&) -> AbstractViewWindow* {
                          ActivateItem(browser, QStringLiteral("Eaton, Eli"));
                          return &browser;
                      },
                      common::SelectFolderKey, true},
        // The key is read, then its folder's listing gets no reply: its
        // document keys are not asked for and no countdown starts.
        StoppedAction{"OpenASharedFolderKey", 5, ListElisKeys,
                      [](DocumentBrowserView& browser, AbstractViewWindow&) -> AbstractViewWindow* {
                          ActivateItem(browser, QStringLiteral("Open Share"));
                          return &browser;
                      },
                      common::SelectFolderKey, true},
        // From the user's list of folder keys into a new browser: the key
        // is read, the new browser's listing gets no reply, and the browser
        // does not stay; the list says so.
        StoppedAction{"OpenASharedFolderKeyInANewBrowser", 2, [](DocumentBrowserView& browser) { delete &browser; },
                      [](DocumentBrowserView&, AbstractViewWindow& asking) -> AbstractViewWindow* {
                          const zarv::data::FolderKey listed = ListedOpenShare();
                          EXPECT_FALSE(FolderKeyOpener(listed).openInNewBrowser(&asking));
                          return &asking;
                      },
                      common::SelectFolderKey, false}),
    [](const ::testing::TestParamInfo<StoppedAction>& info) { return std::string(info.param.name); });

}  // namespace
