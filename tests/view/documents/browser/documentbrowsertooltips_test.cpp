// The descriptions of folders and documents that the browser's panes show as
// tool tips were written by other users: hovered, each shows as typed, and
// nothing that it names is loaded.

#include "product/client/view/documents/browser/documentbrowserview.h"
#include "product/client/view/documents/browser/mainpanelistwidget.h"
#include "product/client/view/documents/browser/sidepanelistwidget.h"
#include "tests/support/clientsession.h"
#include "tests/support/documentbrowsertestsupport.h"
#include "tests/support/picturefolders.h"
#include "tests/support/tooltiphover.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPoint>
#include <QString>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using browsertest::Dana;
using browsertest::Document;
using browsertest::Folder;
using browsertest::HomeFolderId;
using browsertest::MainPane;
using browsertest::SidePane;

// Hovers the item of `list`, as the toolkit asks for its tool tip.
void HoverItem(QListWidget& list, QListWidgetItem* item)
{
    // visualItemRect answers in the coordinates of the viewport, so the hover goes to the viewport
    // and not to the list. The item must not be null and must belong to `list`.
    testsupport::HoverAt(*list.viewport(), list.visualItemRect(item).center());
}

// One way a description comes to an item of a pane: the pane and the item
// that shows `description`.
struct DescriptionRoad
{
    // Used only in the trace, to tell which road a failed check was on.
    const char* name;
    // Adds the item to a pane of `browser` and returns both. The pointers belong to that browser's
    // widgets and must not be used after it is gone.
    std::function<std::pair<QListWidget*, QListWidgetItem*>(DocumentBrowserView& browser,
                                                            const std::string& description)>
        show;
};

// The roads come in pairs: a description given when the item is made, and one given to an item
// that already stands there. Each road returns the pane's last row, so it counts on a new item
// being appended at the end.
const DescriptionRoad DescriptionRoads[] = {
    {"a folder of the main pane",
     [](DocumentBrowserView& browser, const std::string& description) {
         MainPaneListWidget& pane = MainPane(browser);
         pane.addFolderItem(Folder(1201, HomeFolderId, "Projects", description));
         return std::make_pair(static_cast<QListWidget*>(&pane), pane.item(pane.count() - 1));
     }},
    {"a folder of the main pane, redescribed",
     [](DocumentBrowserView& browser, const std::string& description) {
         MainPaneListWidget& pane = MainPane(browser);
         pane.addFolderItem(Folder(1202, HomeFolderId, "Letters", "plain"));
         // The item was made with "plain", and only the description differs here, so a tool tip
         // with the tested text can come from this call alone.
         pane.redescribeFolderItem(Folder(1202, HomeFolderId, "Letters", description));
         return std::make_pair(static_cast<QListWidget*>(&pane), pane.item(pane.count() - 1));
     }},
    {"a document of the main pane",
     [](DocumentBrowserView& browser, const std::string& description) {
         MainPaneListWidget& pane = MainPane(browser);
         pane.addDocumentItem(Document(1501, HomeFolderId, "Readme", "", description));
         return std::make_pair(static_cast<QListWidget*>(&pane), pane.item(pane.count() - 1));
     }},
    {"a document of the main pane, updated",
     [](DocumentBrowserView& browser, const std::string& description) {
         MainPaneListWidget& pane = MainPane(browser);
         pane.addDocumentItem(Document(1502, HomeFolderId, "Budget", "", "plain"));
         // As with the redescribed folder: "plain" must have given way, or the tool tip check
         // fails.
         pane.updateDocumentItem(Document(1502, HomeFolderId, "Budget", "", description));
         return std::make_pair(static_cast<QListWidget*>(&pane), pane.item(pane.count() - 1));
     }},
    {"a folder shortcut of the side pane",
     [](DocumentBrowserView& browser, const std::string& description) {
         SidePaneListWidget& pane = SidePane(browser);
         pane.addFolderShortcutItem(Folder(1203, HomeFolderId, "Shared", description));
         return std::make_pair(static_cast<QListWidget*>(&pane), pane.item(pane.count() - 1));
     }},
    {"a folder shortcut of the side pane, redescribed",
     [](DocumentBrowserView& browser, const std::string& description) {
         SidePaneListWidget& pane = SidePane(browser);
         pane.addFolderShortcutItem(Folder(1204, HomeFolderId, "Archive", "plain"));
         // The shortcut keeps its id and name; the old "plain" tells a missed update from a made
         // one.
         pane.redescribeFolderShortcutItem(Folder(1204, HomeFolderId, "Archive", description));
         return std::make_pair(static_cast<QListWidget*>(&pane), pane.item(pane.count() - 1));
     }},
};

class DocumentBrowserToolTipsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The client is prepared before the user is set, and both come before a test builds its
        // browser.
        testsupport::PrepareClient();
        m_session.setUser(Dana());
    }

    testsupport::TestSession m_session;
};

TEST_F(DocumentBrowserToolTipsTest, ADescriptionShowsAsTypedAndLoadsNothing)
{
    testsupport::PictureFolders folders;
    // Four pictures, named by a file URL, a bare path, a search prefix that climbs out with "..",
    // and a device whose reading never ends, then a plain text whose "&" and "<notes>" would
    // change if it were read as markup.
    const std::string descriptions[] = {
        "<img src=\"file://" + folders.outside().toStdString() + "/climbed.png\"> <b>bold?</b>",
        "<img src=\"" + folders.outside().toStdString() + "/table.png\">",
        "<img src=\"pictures:../outside/styled.png\">",
        "<img src=\"file:///dev/zero\">",
        "Quarterly figures & <notes>",
    };
    for (const DescriptionRoad& road : DescriptionRoads) {
        for (const std::string& description : descriptions) {
            SCOPED_TRACE(std::string(road.name) + ": " + description);
            // Six roads with five descriptions make thirty browsers. A fresh one each time leaves
            // no item or picture of an earlier round behind.
            DocumentBrowserView browser(nullptr);
            // The browser lives on the stack, so closing must not delete it as well.
            browser.setAttribute(Qt::WA_DeleteOnClose, false);
            browser.resize(800, 600);
            browser.show();
            const auto [pane, item] = road.show(browser, description);
            // Stops here on a missing item, which the next lines and HoverItem would dereference.
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->toolTip(), QString::fromStdString(description)) << "the description is kept as typed";
            // What showing the pane has queued runs now, and the record of opened files is emptied
            // after it, so that the check below speaks of the hover alone.
            QCoreApplication::processEvents();
            folders.forgetOpened();

            HoverItem(*pane, item);
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(testsupport::ShownToolTipText(), QString::fromStdString(description));
            // The message is evaluated only when the check fails, that is when the set has a first
            // element to dereference.
            EXPECT_TRUE(folders.openedOutside().empty()) << *folders.openedOutside().begin();
            // The program has one tool tip for all its widgets; left open, this one could satisfy
            // the next round's visibility check.
            QToolTip::hideText();
            QCoreApplication::processEvents();
        }
    }
}

}  // namespace
