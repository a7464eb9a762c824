// A tool tip that another user wrote (the format of a word in a body, an
// item's description in a pane) shows as typed: never as markup, so that
// nothing it names is loaded, whichever widget shows it.

#include "library/gui/framework/abstractpanelistwidget.h"
#include "library/gui/framework/abstractpanetreeview.h"
#include "library/gui/framework/abstractpanetreewidget.h"
#include "library/gui/framework/plaintooltip.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/abstracttextreader.h"
#include "library/gui/richtext/textreader.h"
#include "tests/gui/richtext/editorviewwindow.h"
#include "tests/support/picturefolders.h"
#include "tests/support/tooltiphover.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QListWidgetItem>
#include <QModelIndex>
#include <QPoint>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The tool tips that reach for files outside the picture folders, as markup
// would read them, with words in brackets that markup would swallow.
std::vector<QString> HostileToolTips(const testsupport::PictureFolders& folders)
{
    // The strings differ in how they name a picture: a file URL, a bare path, a step up out of
    // "pictures:", and a device whose reading never ends. The last string names none, but its "<",
    // "&" and line feed would not all survive a reading as markup.
    return {
        QStringLiteral("<img src=\"file://%1/climbed.png\"> see <b>this</b>").arg(folders.outside()),
        QStringLiteral("<p>table <img src=\"%1/table.png\" width=9></p>").arg(folders.outside()),
        QStringLiteral("<img src=\"pictures:../outside/styled.png\">"),
        QStringLiteral("<img src=\"file:///dev/zero\">"),
        QStringLiteral("a < b & c > d\nsecond line"),
    };
}

// What `text` reads as typed, with the line breaks that a tool tip shows.
QString Typed(const QString& text)
{
    // setPlainText reads no tags, and toPlainText gives each paragraph break back as a line feed,
    // so "a < b & c > d\nsecond line" returns with its brackets and both its lines.
    QTextDocument typed;
    typed.setPlainText(text);
    return typed.toPlainText();
}

// A text widget that shows one word whose format carries the tool tip.
struct TextWidgetCase
{
    const char* name;
    // Puts the outermost widget into `owned` and returns the text widget to hover over. For a
    // window that is the editor inside it, so the pointer is good only while `owned` lives.
    std::function<QTextEdit*(std::vector<std::unique_ptr<QWidget>>& owned)> make;
};

const TextWidgetCase TextWidgetCases[] = {
    {"a reader of the toolkit's document",
     [](std::vector<std::unique_ptr<QWidget>>& owned) {
         owned.push_back(std::make_unique<AbstractTextReader>(nullptr));
         // The cast down from QWidget holds because the element just added is the reader itself.
         return static_cast<QTextEdit*>(owned.back().get());
     }},
    {"the chain reader, read-only",
     [](std::vector<std::unique_ptr<QWidget>>& owned) {
         auto* reader = new TextReader(nullptr);
         owned.emplace_back(reader);
         reader->setDocument(new TextDocument(reader));
         reader->setReadOnly(true);
         return static_cast<QTextEdit*>(reader);
     }},
    {"the editor of a window",
     [](std::vector<std::unique_ptr<QWidget>>& owned) {
         auto* window = new testsupport::EditorViewWindow;
         owned.emplace_back(window);
         // The window has to be shown here: the test calls show() on the editor alone, and a child
         // stays invisible while its window is hidden.
         window->show();
         return static_cast<QTextEdit*>(window->editor());
     }},
    {"the editor of a window, read-only as with Copy alone",
     [](std::vector<std::unique_ptr<QWidget>>& owned) {
         auto* window = new testsupport::EditorViewWindow;
         owned.emplace_back(window);
         window->editor()->setReadOnly(true);
         // Set after setReadOnly, which puts interaction flags of its own in place.
         window->editor()->setTextInteractionFlags(Qt::TextSelectableByMouse);
         window->show();
         return static_cast<QTextEdit*>(window->editor());
     }},
};

TEST(PlainToolTips, AWordsToolTipInABodyShowsAsTypedAndLoadsNothing)
{
    testsupport::PictureFolders folders;
    for (const TextWidgetCase& widgetCase : TextWidgetCases) {
        for (const QString& toolTip : HostileToolTips(folders)) {
            SCOPED_TRACE(std::string(widgetCase.name) + ": " + toolTip.toStdString());
            // Declared inside the inner loop, so each tool tip meets a fresh widget that is
            // destroyed at the end of its round.
            std::vector<std::unique_ptr<QWidget>> owned;
            QTextEdit* edit = widgetCase.make(owned);
            edit->resize(400, 200);
            edit->show();
            QTextCursor cursor(edit->document());
            cursor.insertText(QStringLiteral("before "));
            QTextCharFormat titled;
            titled.setToolTip(toolTip);
            cursor.insertText(QStringLiteral("titled"), titled);
            // The empty format is passed explicitly, since the cursor would otherwise go on with
            // the format of "titled" and carry the tool tip past the word.
            cursor.insertText(QStringLiteral(" after"), QTextCharFormat());
            QCoreApplication::processEvents();
            // Forgets what was opened while the widget was built and shown, so that the check
            // below counts only what the hover opens.
            folders.forgetOpened();

            QTextCursor word(edit->document());
            // "before " takes positions 0 to 6 and "titled" 7 to 12, so a caret at 9 stands
            // between its "i" and its second "t", well inside the word.
            word.setPosition(9);
            testsupport::HoverAt(*edit->viewport(), edit->cursorRect(word).center());

            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(testsupport::ShownToolTipText(), Typed(toolTip));
            // The message reads the first entry only when the check has failed, and then there is
            // at least one.
            EXPECT_TRUE(folders.openedOutside().empty()) << *folders.openedOutside().begin();
            QToolTip::hideText();
            QCoreApplication::processEvents();
        }
    }
}

// A pane of each base with one item whose tool tip holds `toolTip`.
struct PaneCase
{
    const char* name;
    std::function<QAbstractItemView*(std::vector<std::unique_ptr<QWidget>>& owned, const QString& toolTip)> make;
};

const PaneCase PaneCases[] = {
    {"a list pane",
     [](std::vector<std::unique_ptr<QWidget>>& owned, const QString& toolTip) {
         auto* pane = new AbstractMainPaneListWidget(nullptr);
         owned.emplace_back(pane);
         // Naming the pane as parent both appends the item to the list and hands it over to the
         // pane.
         auto* item = new QListWidgetItem(QStringLiteral("Folder"), pane);
         item->setToolTip(toolTip);
         return static_cast<QAbstractItemView*>(pane);
     }},
    {"a tree pane",
     [](std::vector<std::unique_ptr<QWidget>>& owned, const QString& toolTip) {
         auto* pane = new AbstractSidePaneTreeWidget(nullptr);
         owned.emplace_back(pane);
         auto* item = new QTreeWidgetItem(pane, {QStringLiteral("Message")});
         item->setToolTip(0, toolTip);
         return static_cast<QAbstractItemView*>(pane);
     }},
    {"a tree-view pane",
     [](std::vector<std::unique_ptr<QWidget>>& owned, const QString& toolTip) {
         auto* pane = new AbstractMainPaneTreeView(nullptr);
         owned.emplace_back(pane);
         // A view does not take ownership of its model, so the pane is made the model's parent;
         // appendRow then gives the item to the model.
         auto* model = new QStandardItemModel(pane);
         auto* item = new QStandardItem(QStringLiteral("Key"));
         item->setToolTip(toolTip);
         model->appendRow(item);
         pane->setModel(model);
         return static_cast<QAbstractItemView*>(pane);
     }},
};

TEST(PlainToolTips, AnItemsToolTipInAPaneShowsAsTypedAndLoadsNothing)
{
    testsupport::PictureFolders folders;
    for (const PaneCase& paneCase : PaneCases) {
        for (const QString& toolTip : HostileToolTips(folders)) {
            SCOPED_TRACE(std::string(paneCase.name) + ": " + toolTip.toStdString());
            std::vector<std::unique_ptr<QWidget>> owned;
            QAbstractItemView* pane = paneCase.make(owned, toolTip);
            pane->resize(300, 200);
            pane->show();
            // Lets the view handle its pending show and layout events before the item's rectangle
            // is asked for.
            QCoreApplication::processEvents();
            folders.forgetOpened();

            const QModelIndex first = pane->model()->index(0, 0);
            // visualRect answers in the viewport's coordinates, so the hover goes to the viewport
            // and not to the pane.
            testsupport::HoverAt(*pane->viewport(), pane->visualRect(first).center());
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(testsupport::ShownToolTipText(), Typed(toolTip));
            EXPECT_TRUE(folders.openedOutside().empty()) << *folders.openedOutside().begin();
            QToolTip::hideText();
            QCoreApplication::processEvents();
        }
    }
}

TEST(PlainToolTips, AVeryLongToolTipShowsItsBeginning)
{
    // The text is 500 characters over the limit, so those are cut and the expected text is the
    // limit's worth of "x" with three dots after it.
    const QString longText(plaintooltip::MaximumLength + 500, QLatin1Char('x'));
    QTextDocument shown;
    // Read back through setHtml, so that the comparison is with the characters a user would see
    // and not with any markup around them.
    shown.setHtml(plaintooltip::Shown(longText));
    EXPECT_EQ(shown.toPlainText(), QString(plaintooltip::MaximumLength, QLatin1Char('x')) + QStringLiteral("..."));
    // An empty tip has to stay empty without any wrapping, because QToolTip shows nothing for an
    // empty string.
    EXPECT_EQ(plaintooltip::Shown(QString()), QString());
}

}  // namespace
