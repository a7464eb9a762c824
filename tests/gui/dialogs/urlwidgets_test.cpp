// The web-page widgets on their own: the sorted list without duplicates, the
// dock's buttons, description check, read-only mode and drops, and the tool
// button that drags its address out.

#include "library/gui/dialogs/urlwidgets.h"
#include "library/gui/framework/inputdialog.h"
#include "tests/support/clientsession.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/qstringprinter.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::MessageBoxes;

// The exact text expected in the message box when a description is refused.
const QString DescriptionRule = QStringLiteral("A description has 1 to 255 characters.");

// Without a second argument the page gets a null description, which Items shows as nothing after
// the equals sign.
Url Page(const QString& text, const QString& description = QString())
{
    Url url(text);
    url.setDescription(description);
    return url;
}

// "text=description" of every item, in list order.
QStringList Items(const UrlListWidget& list)
{
    QStringList items;
    for (int row = 0; row < list.count(); ++row) {
        // The description lives in the item's status tip role. The edit test below reads the same
        // role.
        items << list.item(row)->text() + QLatin1Char('=') + list.item(row)->data(Qt::StatusTipRole).toString();
    }
    return items;
}

class UrlWidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::PrepareClient(); }
};

// Adds b before a to show the sorting, then b again with another description to show that the
// first entry wins.
TEST_F(UrlWidgetsTest, TheListStaysSortedAndKeepsAListedPageWithItsOldDescription)
{
    UrlListWidget list(nullptr);
    list.addUrl(Page(QStringLiteral("https://b.example/"), QStringLiteral("Bee")));
    list.addUrl(Page(QStringLiteral("https://a.example/"), QStringLiteral("Ay")));
    list.addUrl(Page(QStringLiteral("https://b.example/"), QStringLiteral("Other")));
    // Compared exactly: another case is another page.
    list.addUrl(Page(QStringLiteral("https://b.example/Path"), QStringLiteral("Capital")));
    // Three items from four calls. The repeated address kept "Bee", and the longer address with
    // its path sorts after the shorter one that it begins with.
    EXPECT_EQ(Items(list),
              (QStringList{QStringLiteral("https://a.example/=Ay"), QStringLiteral("https://b.example/=Bee"),
                           QStringLiteral("https://b.example/Path=Capital")}));
    // The items can be neither edited in place nor dragged, so a description changes through the
    // dock's edit dialog.
    const Qt::ItemFlags flags = list.item(0)->flags();
    EXPECT_FALSE(flags & Qt::ItemIsEditable);
    EXPECT_FALSE(flags & Qt::ItemIsDragEnabled);
}

TEST_F(UrlWidgetsTest, ADropIsTakenOnlyWhenEveryAddressIsSecure)
{
    struct Case
    {
        const char* name;
        QList<QUrl> urls;
        bool accepted;
    };
    // One insecure address spoils the whole drop. An empty list is refused as well, which a plain
    // check of every address would let pass. QUrl turns the scheme into small letters when it
    // parses, so HTTPS counts as https.
    const Case cases[] = {
        {"OneSecure", {QUrl(QStringLiteral("https://a.example/"))}, true},
        {"SchemeInCapitals", {QUrl(QStringLiteral("HTTPS://a.example/"))}, true},
        {"OneOfTwoInsecure",
         {QUrl(QStringLiteral("https://a.example/")), QUrl(QStringLiteral("http://b.example/"))},
         false},
        {"File", {QUrl(QStringLiteral("file:///etc/passwd"))}, false},
        {"None", {}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(UrlDockWidget::AcceptsDrop(each.urls), each.accepted);
    }
}

// Sends the insecure drop first, so that the empty list and the lack of announcements are checked
// before anything has been added.
TEST_F(UrlWidgetsTest, ADropOfSecurePagesListsAndAnnouncesEachInOrderAndAnInsecureOneNothing)
{
    UrlDockWidget dock(nullptr);
    // Filled by the signal handler in the order of the announcements, which differs from the
    // sorted order of the list.
    std::vector<std::pair<QString, QString>> announced;
    QObject::connect(&dock, &UrlDockWidget::newUrl, [&announced, &dock](const Url& url) {
        // Listed by the time it is announced.
        EXPECT_EQ(dock.urlListWidget()->findItems(url.toString(), Qt::MatchExactly).size(), 1);
        announced.emplace_back(url.toString(), url.getDescription());
    });
    const auto drop = [&dock](const QList<QUrl>& urls) {
        // The event does not take ownership of the data, so both live on the stack until the event
        // has been handled.
        QMimeData data;
        data.setUrls(urls);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the dock: the application hands a drop only to the target of a running drag.
        static_cast<QObject&>(dock).event(&event);
        // Tells whether the dock took the drop, since the drop event carries its answer back in
        // the accepted flag.
        return event.isAccepted();
    };
    // The first address is secure and would be fine alone, yet it must not be listed either.
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://z.example/")), QUrl(QStringLiteral("ftp://y.example/"))}));
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(dock.urlListWidget()->count(), 0);

    EXPECT_TRUE(drop({QUrl(QStringLiteral("https://z.example/")), QUrl(QStringLiteral("https://y.example/"))}));
    // Announced in the order of the drop, z before y, while the list below holds them sorted, y
    // before z.
    EXPECT_EQ(announced, (std::vector<std::pair<QString, QString>>{{QStringLiteral("https://z.example/"), QString()},
                                                                   {QStringLiteral("https://y.example/"), QString()}}));
    EXPECT_EQ(Items(*dock.urlListWidget()),
              (QStringList{QStringLiteral("https://y.example/="), QStringLiteral("https://z.example/=")}));
}

TEST_F(UrlWidgetsTest, ADescriptionOfOneTo255CharactersIsTakenAndAnyOtherRefusedWithTheRule)
{
    struct Case
    {
        const char* name;
        int length;
        bool taken;
    };
    // The lengths sit on both sides of each limit: 0 and 1, 255 and 256.
    const Case cases[] = {{"Empty", 0, false}, {"One", 1, true}, {"Longest", 255, true}, {"TooLong", 256, false}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        UrlDockWidget dock(nullptr);
        // Emitting addUrl is enough to get the page listed, as item(0) is used on the next line.
        emit dock.addUrl(Page(QStringLiteral("https://a.example/"), QStringLiteral("Old")));
        // The edit acts on the selected page, so the item is selected first.
        dock.urlListWidget()->item(0)->setSelected(true);
        std::vector<QString> edited;
        // The name editUrl is used both for this signal with a page and for the call without
        // arguments below, so qOverload has to pick one.
        QObject::connect(&dock, qOverload<const Url&>(&UrlDockWidget::editUrl),
                         [&edited](const Url& url) { edited.push_back(url.getDescription()); });
        const QString entered(each.length, QLatin1Char('d'));
        QString title;
        // Set up before editUrl, which opens the input dialog and waits for it. The callback notes
        // the title, enters the text and accepts.
        testsupport::WhenModal<InputDialog>([&entered, &title](InputDialog* dialog) {
            title = dialog->windowTitle();
            dialog->setTextValue(entered);
            dialog->accept();
        });
        // Created before the edit, so that a message box shown during it is recorded.
        MessageBoxes boxes;
        dock.editUrl();
        EXPECT_EQ(title, QStringLiteral("Edit URL Description [https://a.example/]"));
        const QString stored = dock.urlListWidget()->item(0)->data(Qt::StatusTipRole).toString();
        if (each.taken) {
            // A description that is taken is announced once and reaches both the item and the
            // label.
            EXPECT_EQ(edited, std::vector<QString>{entered});
            EXPECT_EQ(stored, entered);
            EXPECT_EQ(dock.descriptionLabel()->text(), entered);
            EXPECT_TRUE(boxes.shown().empty());
        } else {
            // A refused one is not announced and leaves the old description, with a single box
            // that states the rule.
            EXPECT_TRUE(edited.empty());
            EXPECT_EQ(stored, QStringLiteral("Old"));
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, DescriptionRule);
        }
    }
}

// Covers a click on an item first, then loading and removing, with nothing selected and with the
// page selected.
TEST_F(UrlWidgetsTest, AClickShowsTheDescriptionAndTheButtonsSendTheSelectedPage)
{
    UrlDockWidget dock(nullptr);
    emit dock.addUrl(Page(QStringLiteral("https://a.example/"), QStringLiteral("Ay")));
    QListWidgetItem* item = dock.urlListWidget()->item(0);
    // Called directly with the item. This does not select it, as the checks below with no
    // selection rely on.
    dock.urlClicked(item);
    EXPECT_EQ(dock.descriptionLabel()->text(), QStringLiteral("Ay"));

    std::vector<QString> loaded;
    std::vector<QListWidgetItem*> removed;
    QObject::connect(&dock, qOverload<const Url&>(&UrlDockWidget::loadUrl),
                     [&loaded](const Url& url) { loaded.push_back(url.toString()); });
    QObject::connect(&dock, qOverload<QListWidgetItem*>(&UrlDockWidget::removeUrl),
                     [&removed](QListWidgetItem* each) { removed.push_back(each); });
    dock.loadUrl();
    dock.removeUrl();
    // With no selection, loadUrl and removeUrl send no signal.
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(removed.empty());
    item->setSelected(true);
    dock.loadUrl();
    dock.removeUrl();
    EXPECT_EQ(loaded, std::vector<QString>{QStringLiteral("https://a.example/")});
    // The signal carries the item itself, so the receiver can take that very entry off the list.
    EXPECT_EQ(removed, std::vector<QListWidgetItem*>{item});
    // The dock removes nothing itself.
    EXPECT_EQ(dock.urlListWidget()->count(), 1);
}

// A description is the document owner's text: the label shows it as typed,
// markup, links and comments alike.
TEST_F(UrlWidgetsTest, TheDescriptionShowsAsTyped)
{
    for (const char* description :
         {"<img src=\"file:///etc/passwd\">Plans", "<a href=\"https://example.org/\">Plans</a>", "<b>Plans</b>",
          "Plans <!-- and more"}) {
        SCOPED_TRACE(description);
        UrlDockWidget dock(nullptr);
        emit dock.addUrl(Page(QStringLiteral("https://a.example/"), QString::fromUtf8(description)));
        dock.urlClicked(dock.urlListWidget()->item(0));
        // The label's text() returns the raw string in any format, so the format is what shows
        // that markup is not rendered. With its default setting, QLabel guesses from the content
        // whether a text is rich text.
        EXPECT_EQ(dock.descriptionLabel()->textFormat(), Qt::PlainText);
        EXPECT_EQ(dock.descriptionLabel()->text(), QString::fromUtf8(description));
    }
}

// Writes the enabled state of the five buttons as a string of ones and zeros, so that one
// comparison covers them all.
TEST_F(UrlWidgetsTest, ReadOnlyLeavesOnlyLoadAndABadButtonValueLogsItsWarning)
{
    UrlDockWidget dock(nullptr);
    // The buttons in the order of the layout: load, add, edit, remove, close.
    const auto enabled = [&dock]() {
        std::string flags;
        for (const QToolButton* button : dock.findChildren<QToolButton*>(Qt::FindChildrenRecursively)) {
            // Takes just the buttons that sit directly on the dock's content widget, so tool
            // buttons elsewhere in the dock do not add to the string.
            if (button->parentWidget() == dock.widget()) {
                flags += button->isEnabled() ? '1' : '0';
            }
        }
        return flags;
    };
    EXPECT_EQ(enabled(), "11111");
    dock.setButtonEnabled(UrlDockWidget::AllButtons, false);
    EXPECT_EQ(enabled(), "00000");
    // Starts from all buttons disabled, which shows that read-only mode enables loading and does
    // not merely leave it as it was.
    dock.setReadOnly(true);
    EXPECT_EQ(enabled(), "10000");
    // Leaving read-only mode enables all five and does not restore the 00000 from before it.
    dock.setReadOnly(false);
    EXPECT_EQ(enabled(), "11111");
    // Edit is the third button, hence the zero in the third place.
    dock.setButtonEnabled(UrlDockWidget::EditButton, false);
    EXPECT_EQ(enabled(), "11011");

    // Static because Qt takes the message handler as a plain function pointer, to which only a
    // lambda without captures converts. Being static, it also keeps its content between runs of
    // the test, so it is cleared first.
    static std::vector<QString> warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) {
                warnings.push_back(text);
            }
        });
    // Neither 6 nor -1 is a valid button. Both calls log one warning that names the method, and
    // the last check shows that the buttons stay as they were.
    dock.setButtonEnabled(static_cast<UrlDockWidget::Buttons>(6), false);
    dock.setButtonVisible(static_cast<UrlDockWidget::Buttons>(-1), false);
    // The previous handler is put back before the checks, so messages logged later go where they
    // went before.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, (std::vector<QString>{QStringLiteral("UrlDockWidget::setButtonEnabled: bad button"),
                                              QStringLiteral("UrlDockWidget::setButtonVisible: bad button")}));
    EXPECT_EQ(enabled(), "11011");
}

// Counts the drags it would start.
class CountingUrlToolButton : public UrlToolButton
{
public:
    using UrlToolButton::UrlToolButton;
    int drags = 0;

protected:
    // Replaces the real drag, which would run its own event loop until the drop and hold up the
    // test.
    void performDrag() override { ++drags; }
};

TEST_F(UrlWidgetsTest, TheToolButtonDragsASecureAddressOnlyBeyondTheStartDistance)
{
    // Read from the application and not written as a number, since the distance is a setting that
    // can differ between platforms.
    const int distance = QApplication::startDragDistance();
    struct Case
    {
        const char* name;
        const char* url;
        // Distance in pixels, horizontal and vertical parts added together.
        int moved;
        int drags;
    };
    // The distance itself is not enough, one pixel more is. The insecure address gets a longer
    // move, so that the scheme alone is the reason for no drag.
    const Case cases[] = {
        {"AtTheDistance", "https://a.example/", distance, 0},
        {"OnePixelBeyond", "https://a.example/", distance + 1, 1},
        {"InsecureNever", "http://a.example/", distance + 10, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CountingUrlToolButton button(nullptr);
        // Large enough that the start point and the end of the moves lie on the button with the
        // usual start distances.
        button.resize(200, 200);
        button.setUrl(QUrl(QString::fromLatin1(each.url)));
        const QPointF start(10, 10);
        QMouseEvent press(QEvent::MouseButtonPress, start, button.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // Delivers the event before it returns, so the press is known to the button when the move
        // arrives.
        QApplication::sendEvent(&button, &press);
        // The distance split between both directions, as the pointer moves.
        const QPointF to(start.x() + each.moved / 2, start.y() + each.moved - each.moved / 2);
        // A move has no button that caused it, hence NoButton, but the left button is given as
        // still held down, which makes it a drag movement. With 11 pixels to move, x grows by 5
        // and y by 6, so the halves add up to the full distance for odd numbers too.
        QMouseEvent move(QEvent::MouseMove, to, button.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &move);
        EXPECT_EQ(button.drags, each.drags);
    }
}

}  // namespace
