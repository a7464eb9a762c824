// The trial's message to Blake, over the sample data set: Avery logs on,
// opens the message browser and writes a new message in the editor, To
// Blake, with "Meeting notes" attached, to which nobody holds a key. Send
// saves it, offers the key, runs the create-key wizard (a stand-in here)
// with Blake already chosen and closes. Blake then reads the message and
// opens the attachment under the new key.

#include "library/gui/dialogs/createmessagedialog.h"
#include "library/gui/pickers/selectdocumentswidget.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "library/gui/pickers/selectuserswidget.h"
#include "library/network/messagedispatcher.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/console/consolemanager.h"
#include "product/client/view/console/consoleview.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "product/client/view/documents/editor/documenteditorview.h"
#include "product/client/view/messages/browser/messagebrowsermanager.h"
#include "product/client/view/messages/browser/messagebrowsersidepanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowserview.h"
#include "product/client/view/messages/editor/messageeditormanager.h"
#include "product/client/view/messages/editor/messageeditorview.h"
#include "product/client/view/messages/reader/messagereadermanager.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/clientsession.h"
#include "tests/support/consoletestsupport.h"
#include "tests/support/keywizardsstandin.h"
#include "tests/support/messageboxes.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/pagesin.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/testserverprocess.h"
#include "tests/support/windowactions.h"

#include "openmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Both ids have to agree with the sample data set. Blake also serves as the expected holder in the
// wizard's run and as the user whose received messages are listed near the end.
constexpr int Blake = 1002;
constexpr int MeetingNotes = 4002;

// Collects the visible top-level widgets whose dynamic type is Window. Because hidden windows are
// left out, an empty result can stand for "the window closed" even while its object still exists.
template <typename Window>
std::vector<Window*> Windows()
{
    std::vector<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<Window*>(widget); window && window->isVisible()) {
            found.push_back(window);
        }
    }
    return found;
}

// Highlights the item of `list` that shows `text`; false when none does.
bool Highlight(QListWidget* list, const QString& text)
{
    // The whole text has to match, and the first matching row wins. The row is selected in
    // addition to what the list has selected already, as far as the list's selection mode permits.
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() == text) {
            list->item(row)->setSelected(true);
            return true;
        }
    }
    return false;
}

TEST(MessageEditorTrialTest, AveryWritesToBlakeWithAnAttachmentAndBlakeOpensIt)
{
    testsupport::PrepareClient();
    testsupport::TestSession session("sample.textproto");
    // Everything below needs the server, from its port at log-on to the listings, so the test
    // stops here when it is not running.
    ASSERT_TRUE(session.running());
    // Has to exist before Send is clicked, since it records the create-key run that the test
    // inspects afterwards in documentKeyRuns.
    keyringtest::StandInWizards wizards(keyringtest::ViewingKeysBy{consoletest::SampleUserId});
    // One manager for each of the five kinds of window that the test looks for: console, document
    // editor, message browser, message editor and message reader. The tree is held by pointer so
    // that it can be taken down explicitly after the windows.
    auto tree = std::make_unique<ApplicationComponent>(
        nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                     &ApplicationComponent::CreateViewManager<ConsoleManager>,
                     &ApplicationComponent::CreateViewManager<DocumentEditorManager>,
                     &ApplicationComponent::CreateViewManager<MessageBrowserManager>,
                     &ApplicationComponent::CreateViewManager<MessageEditorManager>,
                     &ApplicationComponent::CreateViewManager<MessageReaderManager>});
    ConsoleView* console = consoletest::FindConsole();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(console->logOnWithNamePassword(
        QString::fromLatin1(consoletest::SampleUserName), QString::fromLatin1(consoletest::SamplePassword),
        QStringLiteral("127.0.0.1"), session.port(), QStringLiteral("America/New_York")));

    // The trigger works synchronously: the very next line expects the browser to be visible, with
    // no waiting in between.
    testsupport::WindowAction(*console, "MessageBrowser")->trigger();
    ASSERT_EQ(Windows<MessageBrowserView>().size(), 1U);
    MessageBrowserView* browser = Windows<MessageBrowserView>().front();
    QTreeWidgetItem* root = browser->sidePane()->rootItem();
    browser->sidePane()->setCurrentItem(root);
    // setCurrentItem() does not emit itemClicked, so the click is emitted by hand. The root is
    // chosen first because newMessage() below is given no folder.
    emit static_cast<QTreeWidget*>(browser->sidePane())->itemClicked(root, 0);
    // The handler is registered before newMessage(), which opens the dialog and comes back only
    // once it is closed. Registered afterwards, it would come too late to type the subject and
    // accept.
    testsupport::WhenModal<CreateMessageDialog>([](CreateMessageDialog* dialog) {
        dialog->messageSubjectTextEdited(QStringLiteral("Notes for you"));
        dialog->accept();
    });
    browser->sidePane()->newMessage();
    ASSERT_EQ(Windows<MessageEditorView>().size(), 1U) << "the new message opens in the editor";
    MessageEditorView* editor = Windows<MessageEditorView>().front();
    ASSERT_TRUE(testsupport::PagesIn(*editor));
    // Send stays disabled while the message has no addressee. The same button is checked again
    // after Blake is chosen, and must then be enabled.
    EXPECT_FALSE(editor->findChild<QPushButton*>("Send")->isEnabled());

    testsupport::WhenModal<SelectUsersDialog>([](SelectUsersDialog* dialog) {
        dialog->widget()->includeAll();
        bool found = false;
        // The name may be in any of the dialog's lists, so each is tried until one has it. The
        // short circuit on found leaves the later lists untouched, so the name is highlighted in
        // one list at most.
        for (QListWidget* list : dialog->findChildren<QListWidget*>()) {
            found = found || Highlight(list, QStringLiteral("Morgan, Blake"));
        }
        EXPECT_TRUE(found) << "Blake is offered";
        // add() works on the highlighted rows, so it has to come after the search and before
        // accept() closes the dialog.
        dialog->widget()->add();
        dialog->accept();
    });
    editor->findChild<QPushButton*>("To")->click();
    EXPECT_EQ(editor->findChild<QLineEdit*>("to")->text(), "Morgan, Blake");
    EXPECT_TRUE(editor->findChild<QPushButton*>("Send")->isEnabled());

    // The same sequence as for the addressee: register the handler, widen the lists, highlight,
    // add, accept, and then trigger the action that opens the dialog.
    testsupport::WhenModal<SelectDocumentsDialog>([](SelectDocumentsDialog* dialog) {
        dialog->widget()->includeAll();
        bool found = false;
        for (QListWidget* list : dialog->findChildren<QListWidget*>()) {
            found = found || Highlight(list, QStringLiteral("Meeting notes"));
        }
        EXPECT_TRUE(found) << "Meeting notes is offered";
        dialog->widget()->add();
        dialog->accept();
    });
    editor->findChild<QAction*>("AttachDocument")->trigger();
    auto* documents = editor->findChild<QListWidget*>(QStringLiteral("documents"));
    ASSERT_EQ(documents->count(), 1);
    EXPECT_EQ(documents->item(0)->text(), "Meeting notes");
    // Asks which users of the message lack a key to the attachment. The result tests false when
    // the lookup failed, which keeps a failure apart from an answer that names nobody.
    const auto lacking = messageeditorview::GetMessageUsersWithoutDocumentKeyForDocument(
        editor->getMessage().message_id(), MeetingNotes);
    ASSERT_TRUE(lacking) << lacking.failureText().toStdString();
    EXPECT_EQ(lacking->user_size(), 1) << "Blake lacks a key";

    // Copied out now because Send closes the editor, after which the pointer must not be used. The
    // later key lookup and the search of Blake's messages both need the id.
    const int messageId = editor->getMessage().message_id();
    testsupport::MessageBoxes boxes;
    // The answer is queued before the click, since the box appears while click() is still running.
    // Yes accepts the offered key; exactly one box is expected from the whole Send.
    boxes.answer({MessageBox::Yes});
    editor->findChild<QPushButton*>("Send")->click();
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.shown()[0].shownInformativeText, "Meeting notes");
    ASSERT_EQ(wizards.documentKeyRuns.size(), 1U);
    EXPECT_EQ(wizards.documentKeyRuns[0].holders, std::vector<int>{Blake}) << "the wizard starts with Blake chosen";
    EXPECT_TRUE(Windows<MessageEditorView>().empty()) << "Send closes the editor";
    // The same question as before Send, asked with the copied id: the count goes from 1 to 0, so
    // the key made during Send is known to the server.
    const auto stillLacking = messageeditorview::GetMessageUsersWithoutDocumentKeyForDocument(messageId, MeetingNotes);
    ASSERT_TRUE(stillLacking) << stillLacking.failureText().toStdString();
    EXPECT_EQ(stillLacking->user_size(), 0) << "Blake holds the new key";

    // Blake reads the message and opens the attachment.
    ASSERT_TRUE(console->logOnWithNamePassword(QStringLiteral("blake"), QStringLiteral("blake-trial"),
                                               QStringLiteral("127.0.0.1"), session.port(),
                                               QStringLiteral("America/New_York")));
    // From here the requests run under Blake's log-on. Received messages are listed by addressee
    // through SelectMessageUser.
    zarv::data::SelectMessageUserRequest received;
    received.set_message_user_user_id(Blake);
    MessageDispatcher listing(common::SelectMessageUser, common::Untagged, received.SerializeAsString());
    ASSERT_TRUE(listing.dispatch());
    zarv::data::SelectMessageUserReply inbox;
    ASSERT_TRUE(inbox.ParseFromString(listing.getReply()));
    // Stays empty when no listed message matches. Its id then reads as the default 0, and the
    // assertion after the loop stops the test before a reader is asked for.
    zarv::data::OpenMessageRequest open;
    for (const zarv::data::Message& message : inbox.message()) {
        if (message.message_id() == messageId) {
            *open.mutable_message() = message;
        }
    }
    ASSERT_EQ(open.message().message_id(), messageId) << "Blake received the message";
    // The browser that Avery opened is still connected and carries the request. The request holds
    // the whole message as listed, not just its id.
    emit browser->deliverRequest(common::OpenMessageReaderView, common::Untagged, open.SerializeAsString());
    ASSERT_EQ(Windows<MessageReaderView>().size(), 1U);
    MessageReaderView* reader = Windows<MessageReaderView>().front();
    ASSERT_TRUE(testsupport::PagesIn(*reader));
    auto* attachments = reader->findChild<QListWidget*>(QStringLiteral("documents"));
    ASSERT_EQ(attachments->count(), 1);
    // Emitting the signal takes the place of a real double click; the document editor is expected
    // as soon as the emit returns.
    emit attachments->itemDoubleClicked(attachments->item(0));
    const std::vector<DocumentEditorView*> opened = Windows<DocumentEditorView>();
    ASSERT_EQ(opened.size(), 1U) << "the attachment opens under Blake's key";
    EXPECT_EQ(opened.front()->getDocument().document_name(), "Meeting notes");

    // Deleting one window may delete another that it owns. A QPointer turns null when that
    // happens, and deleting null does nothing, where a plain pointer would be deleted twice.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (dynamic_cast<AbstractViewWindow*>(widget)) {
            windows.append(widget);
        }
    }
    qDeleteAll(windows);
    // The tree goes last, so that its managers are still there while the windows are being
    // destroyed.
    tree.reset();
}

}  // namespace
