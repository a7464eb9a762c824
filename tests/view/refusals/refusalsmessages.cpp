// The message windows of the table of refused writes: the message browser
// with the editor and reader managers, the message reader, and the message
// editor.

#include "library/gui/dialogs/createmessagedialog.h"
#include "library/gui/framework/inputdialog.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/pickers/selectrecordsdialogs.h"
#include "library/gui/pickers/selectuserswidget.h"
#include "library/gui/richtext/messageeditor.h"
#include "product/client/view/messages/browser/messagebrowsermanager.h"
#include "product/client/view/messages/browser/messagebrowserview.h"
#include "product/client/view/messages/editor/messageeditormanager.h"
#include "product/client/view/messages/editor/messageeditorview.h"
#include "product/client/view/messages/reader/messagereadermanager.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/secondclient.h"
#include "tests/view/refusals/refusalfamilies.h"

#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "openmessagerequest3.pb.h"
#include "updatemessageuserreply3.pb.h"
#include "updatemessageuserrequest3.pb.h"

#include <QListWidget>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace refusaltest {

using testsupport::WhenModal;
using Main = MessageBrowserMainPaneTreeWidget;

namespace {

// Mia's people and records (fixture messagebrowser.textproto).
constexpr int Mia = 14001;
// The root of her message folders, which session() passes as the message folder of the user.
constexpr int MiaRoot = 14100;
constexpr int Inbox = 14101;
// The folder that is renamed and deleted. The browser searches for it by this id and not by its
// name.
constexpr int Empty = 14103;
constexpr int Plans = 14501;
// The reader of this message sends the reply and the forward, while the reader of Plans stands
// beside it.
constexpr int PlansAnswer = 14503;
// Mia's own message. Its permissions are ticked, and it is moved and deleted as a message that she
// wrote.
constexpr int Draft = 14504;
// A message that Mia received, used where the cases move, delete or mark a received one.
constexpr int Welcome = 14505;

// Una's (fixture messageeditor.textproto).
constexpr int Una = 34001;
// The addressee whom RemoveVic() takes out of the picker.
constexpr int Vic = 34002;
constexpr int Xan = 34004;
constexpr int UnaRoot = 34100;
constexpr int XanRoot = 34400;
// The message in the editor that the cases act on; Answered is opened in a second editor beside
// it.
constexpr int UnasDraft = 34502;
constexpr int Answered = 34505;
// A document, not a message: the one that attachDocument() adds.
constexpr int Spare = 34603;

// Takes two folder ids, one for documents and one for messages. They go into separate fields, so
// swapping the last two arguments would compile and give the user wrong folders.
zarv::data::User MessagePerson(int id, const char* first, const char* last, int folderId, int messageFolderId)
{
    zarv::data::User user;
    user.set_user_id(id);
    user.set_user_first_name(first);
    user.set_user_last_name(last);
    user.set_user_folder_id(folderId);
    user.set_user_message_folder_id(messageFolderId);
    return user;
}

// The new message browser from the manager, listing the root folder.
MessageBrowserView* OpenedBrowser(const std::vector<MessageBrowserView*>& before)
{
    MessageBrowserView* browser = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* each = qobject_cast<MessageBrowserView*>(widget);
        // topLevelWidgets() also returns hidden windows, so visibility is checked as well as the
        // type. If several browsers were new, the last one found would be returned.
        if (each && each->isVisible() && std::find(before.begin(), before.end(), each) == before.end()) {
            browser = each;
        }
    }
    EXPECT_NE(browser, nullptr);
    if (browser) {
        QTreeWidgetItem* root = browser->sidePane()->rootItem();
        browser->sidePane()->setCurrentItem(root);
        // Making the root current does not emit itemClicked, so the signal is raised by hand to
        // have the browser list the folder.
        emit static_cast<QTreeWidget*>(browser->sidePane())->itemClicked(root, 0);
    }
    return browser;
}

// The record of a listed message.
zarv::data::Message Row(const MessageBrowserView& browser, int messageId)
{
    const QTreeWidgetItem* row = browser.mainPane()->findMessageItem(messageId);
    // Reported with the id, but not fatal, because the function has to return a record.
    EXPECT_NE(row, nullptr) << messageId;
    return MessageOf(row, recorditems::SavedMessageRole);
}

// Makes a listed message current, as a click does.
void ChooseMessage(MessageBrowserView& browser, int messageId)
{
    QTreeWidgetItem* row = browser.mainPane()->findMessageItem(messageId);
    ASSERT_NE(row, nullptr) << messageId;
    // As with the folders, the click signal has to follow separately, since setCurrentItem() does
    // not emit it.
    browser.mainPane()->setCurrentItem(row);
    emit browser.mainPane()->itemClicked(row, 0);
}

// Makes a message folder of the side pane the only one selected.
void ChooseFolder(MessageBrowserView& browser, int messageFolderId)
{
    QTreeWidgetItem* root = browser.sidePane()->rootItem();
    // Goes through the direct children of the root alone; a folder nested deeper would be reported
    // as missing.
    for (int index = 0; index < root->childCount(); ++index) {
        if (MessageFolderOf(root->child(index))->message_folder_id() == messageFolderId) {
            // Cleared before the choice, so that no folder chosen earlier stays selected beside
            // this one.
            browser.sidePane()->clearSelection();
            browser.sidePane()->setCurrentItem(root->child(index));
            root->child(index)->setSelected(true);
            return;
        }
    }
    ADD_FAILURE() << "no folder " << messageFolderId;
}

template <typename Widget>
Widget* Child(const QWidget& window, const char* name)
{
    auto* child = window.findChild<Widget*>(QString::fromLatin1(name));
    // Reports the name that was not found and still returns null. Callers that use the result
    // straight away depend on the object name being right.
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Takes Vic out of the editor's addressees in the picker that its To button
// opens, once `meanwhile` ran while the picker stands.
void RemoveVic(const QWidget& editor, const std::function<void()>& meanwhile)
{
    // The function is captured by value, because the caller's temporary need not outlive the call
    // that arranges the answer.
    WhenModal<SelectUsersDialog>([meanwhile](SelectUsersDialog* dialog) {
        // Runs while the picker is open and before Vic is taken out, so the picker's list is older
        // than whatever this function does.
        meanwhile();
        for (QListWidgetItem* item : dialog->widget()->selectedItems()) {
            if (item->data(recorditems::UserRole).value<zarv::data::User>().user_id() == Vic) {
                // Deleting a QListWidgetItem also removes it from its list widget, so no separate
                // removal is needed.
                delete item;
            }
        }
        dialog->accept();
    });
    Child<QPushButton>(editor, "To")->click();
}

}  // namespace

// The message browser and reader

Session MessageFamily::session() const
{
    // The 14101 here is the user's folder id. It has the same value as Inbox, but that one is a
    // message folder id and belongs to a different field.
    return {14, MessagePerson(Mia, "Mia", "Moreau", 14101, MiaRoot)};
}

std::vector<ApplicationComponent::ViewManagerFactory> MessageFamily::managers() const
{
    // Editing the draft opens an editor and opening a received message a reader, so both managers
    // are needed beside the browser's.
    return {&ApplicationComponent::CreateViewManager<MessageBrowserManager>,
            &ApplicationComponent::CreateViewManager<MessageEditorManager>,
            &ApplicationComponent::CreateViewManager<MessageReaderManager>};
}

MessageBrowserView* MessageFamily::openBrowser()
{
    const std::vector<MessageBrowserView*> before = Shown<MessageBrowserView>();
    ask(common::OpenMessageBrowserView, common::Untagged, std::string());
    return OpenedBrowser(before);
}

void MessageFamily::open()
{
    m_sender = openBrowser();
    m_other = openBrowser();
    ASSERT_TRUE(m_sender && m_other);
}

MessageReaderView* MessageFamily::openReader(int messageId)
{
    const std::vector<MessageReaderView*> before = Shown<MessageReaderView>();
    // The same call opens an editor for the draft in deleteOwnMessage(). Here it is given messages
    // that open in a reader, and Opened() returns null if none appeared.
    m_sender->editMessage(Row(*m_sender, messageId));
    return Opened(before);
}

QWidget* MessageFamily::newMessageFolder()
{
    ready();
    WhenModal<InputDialog>([](InputDialog* dialog) {
        dialog->setTextValue(QStringLiteral("Later"));
        dialog->accept();
    });
    m_sender->sidePane()->newMessageFolder();
    return m_sender;
}

QWidget* MessageFamily::renameMessageFolder()
{
    ChooseFolder(*m_sender, Empty);
    ready();
    WhenModal<InputDialog>([](InputDialog* dialog) {
        dialog->setTextValue(QStringLiteral("Archive"));
        dialog->accept();
    });
    m_sender->sidePane()->editMessageFolder();
    return m_sender;
}

QWidget* MessageFamily::deleteMessageFolder()
{
    ChooseFolder(*m_sender, Empty);
    ready();
    m_reports.answer({QMessageBox::Ok});
    m_sender->sidePane()->deleteMessageFolder();
    return m_sender;
}

QWidget* MessageFamily::newMessage()
{
    ready();
    WhenModal<CreateMessageDialog>([](CreateMessageDialog* dialog) {
        // Calls the slot for edited subject text directly, as typing would, so that the dialog
        // takes "Agenda" as the subject.
        dialog->messageSubjectTextEdited(QStringLiteral("Agenda"));
        dialog->accept();
    });
    m_sender->sidePane()->newMessage();
    return m_sender;
}

void MessageFamily::tickDraft()
{
    ChooseMessage(*m_sender, Draft);
    // The permission sits two levels below the message: the fourth child of the message's first
    // child. findMessageItem() is called after the message has been chosen.
    QTreeWidgetItem* permission = m_sender->mainPane()->findMessageItem(Draft)->child(0)->child(3);
    permission->setCheckState(0, Qt::Checked);
    // Setting the check state alone does not emit itemClicked, so the signal is raised to let the
    // browser take the tick as a user's.
    emit m_sender->mainPane()->itemClicked(permission, 0);
    // The message row is made current again after the click on the permission, so that Save finds
    // the message and not the row beneath it.
    ChooseMessage(*m_sender, Draft);
}

QWidget* MessageFamily::savePermissions()
{
    tickDraft();
    ready();
    Trigger(*m_sender, "Save");
    return m_sender;
}

void MessageFamily::retickDraft()
{
    ChooseMessage(*m_sender, Draft);
    QTreeWidgetItem* permission = m_sender->mainPane()->findMessageItem(Draft)->child(0)->child(3);
    // Unticks and then ticks, with a click for each. A box that was ticked ends as it began yet
    // has been changed twice; one that was unticked would end up different, as after tickDraft().
    for (const Qt::CheckState state : {Qt::Unchecked, Qt::Checked}) {
        permission->setCheckState(0, state);
        emit m_sender->mainPane()->itemClicked(permission, 0);
    }
    ChooseMessage(*m_sender, Draft);
}

QWidget* MessageFamily::savePermissionsBeforeOpeningAFolder()
{
    tickDraft();
    return openInboxSaving();
}

// Shared by both cases that leave the folder with changed permissions. The caller changes them
// first; this part goes to the Inbox and answers Yes to the question that comes up.
QWidget* MessageFamily::openInboxSaving()
{
    QTreeWidgetItem* inbox = nullptr;
    QTreeWidgetItem* root = m_sender->sidePane()->rootItem();
    for (int index = 0; index < root->childCount(); ++index) {
        if (MessageFolderOf(root->child(index))->message_folder_id() == Inbox) {
            inbox = root->child(index);
        }
    }
    // Checked before ready(), so a missing folder ends the case before the step under test begins.
    // The null result says that no window sent anything.
    if (!inbox) {
        ADD_FAILURE() << "no Inbox";
        return nullptr;
    }
    ready();
    m_reports.answer({QMessageBox::Yes});
    m_sender->sidePane()->setCurrentItem(inbox);
    emit static_cast<QTreeWidget*>(m_sender->sidePane())->itemClicked(inbox, 0);
    return m_sender;
}

QWidget* MessageFamily::saveAllPermissions()
{
    tickDraft();
    ready();
    // SaveAll asks first, unlike Save in savePermissions(), so a Yes has to be waiting.
    m_reports.answer({QMessageBox::Yes});
    Trigger(*m_sender, "SaveAll");
    return m_sender;
}

QWidget* MessageFamily::closeWithPermissions()
{
    tickDraft();
    ready();
    // Closing with unsaved permissions asks whether to save them, and Yes makes the close send the
    // write.
    m_reports.answer({QMessageBox::Yes});
    m_sender->close();
    return m_sender;
}

QWidget* MessageFamily::renameMessageFolderBack()
{
    ChooseFolder(*m_sender, Empty);
    ready();
    WhenModal<InputDialog>([](InputDialog* dialog) {
        // Enters "Empty" where renameMessageFolder() enters "Archive"; the rest of the steps are
        // the same.
        dialog->setTextValue(QStringLiteral("Empty"));
        dialog->accept();
    });
    m_sender->sidePane()->editMessageFolder();
    return m_sender;
}

QWidget* MessageFamily::savePermissionsBack()
{
    // The one difference from savePermissions() is the helper: the box is unticked and ticked
    // again, not merely ticked.
    retickDraft();
    ready();
    Trigger(*m_sender, "Save");
    return m_sender;
}

QWidget* MessageFamily::savePermissionsBeforeOpeningAFolderBack()
{
    retickDraft();
    return openInboxSaving();
}

QWidget* MessageFamily::saveAllPermissionsBack()
{
    retickDraft();
    ready();
    m_reports.answer({QMessageBox::Yes});
    Trigger(*m_sender, "SaveAll");
    return m_sender;
}

QWidget* MessageFamily::closeWithPermissionsBack()
{
    retickDraft();
    ready();
    m_reports.answer({QMessageBox::Yes});
    m_sender->close();
    return m_sender;
}

QWidget* MessageFamily::moveOwnMessage()
{
    // A drop of the draft onto the Inbox.
    const zarv::data::Message draft = Row(*m_sender, Draft);
    ready();
    emit m_sender->mainPane()->moveMessage(draft, Inbox);
    return m_sender;
}

QWidget* MessageFamily::deleteOwnMessage()
{
    // The draft open in its editor, and in a reader as the copy that a
    // message addressed to oneself would be.
    const zarv::data::Message draft = Row(*m_sender, Draft);
    const std::vector<MessageEditorView*> editors = Shown<MessageEditorView>();
    m_sender->editMessage(draft);
    EXPECT_NE(Opened(editors), nullptr);
    const std::vector<MessageReaderView*> readers = Shown<MessageReaderView>();
    zarv::data::OpenMessageRequest received;
    *received.mutable_message() = draft;
    // With the recipient mark set, the request stands for the received copy of the same message,
    // which is what the reader shows.
    received.mutable_message()->set_message_user_is_recipient(true);
    ask(common::OpenMessageReaderView, common::Untagged, received.SerializeAsString());
    EXPECT_NE(Opened(readers), nullptr);
    // Chosen after both windows have opened, since deleteMessage() takes no argument and works on
    // the browser's choice.
    ChooseMessage(*m_sender, Draft);
    ready();
    m_reports.answer({QMessageBox::Ok});
    m_sender->mainPane()->deleteMessage();
    return m_sender;
}

QWidget* MessageFamily::moveReceivedMessage()
{
    // Follows moveOwnMessage(), but with a message that Mia received, so the move concerns her
    // entry as an addressee.
    const zarv::data::Message welcome = Row(*m_sender, Welcome);
    ready();
    emit m_sender->mainPane()->moveMessage(welcome, Inbox);
    return m_sender;
}

QWidget* MessageFamily::deleteReceivedMessage()
{
    ChooseMessage(*m_sender, Welcome);
    ready();
    m_reports.answer({QMessageBox::Ok});
    m_sender->mainPane()->deleteMessage();
    return m_sender;
}

QWidget* MessageFamily::markReceivedMessageRead()
{
    // Every open browser marks an opened message read itself: one browser
    // here, so that one window sends. Welcome's reader is open already, so
    // that opening it raises it (and its first opening was refused too).
    delete m_other;
    // open() set this pointer; it is cleared so that nothing uses the deleted browser through it.
    m_other = nullptr;
    const std::vector<MessageReaderView*> readers = Shown<MessageReaderView>();
    const zarv::data::Message welcome = Row(*m_sender, Welcome);
    m_sender->editMessage(welcome);
    // The first opening must give a new reader. Otherwise the second editMessage() below would
    // open one in place of raising it.
    EXPECT_NE(Opened(readers), nullptr);
    // Where the server made that first mark (its reply may have been cut),
    // Mia's other session marks the message unread again: the opening marks
    // what the server holds unread, and only that.
    zarv::data::UpdateMessageUserRequest unread;
    unread.mutable_message()->set_message_id(Welcome);
    // The message id is set twice, on the message itself and on its user entry, which also names
    // Mia. Together the last two ids say whose entry is to change.
    unread.mutable_message()->set_message_user_message_id(Welcome);
    unread.mutable_message()->set_message_user_user_id(Mia);
    unread.mutable_message()->set_message_user_properties(1);
    const auto marked =
        testsupport::SecondClient(15).call<zarv::data::UpdateMessageUserReply>(common::UpdateMessageUser, unread);
    // The reply is left unchecked. Where the server did not make the first mark, the message is
    // unread already and this update has nothing to undo.
    static_cast<void>(marked);
    ready();
    // The same record is opened a second time, and this opening is the step under test.
    m_sender->editMessage(welcome);
    return m_sender;
}

QWidget* MessageFamily::replyFromReader()
{
    // PlansAnswer is opened first and kept as the sender. The reader of Plans is opened after it
    // and only has to exist.
    MessageReaderView* reader = openReader(PlansAnswer);
    EXPECT_NE(openReader(Plans), nullptr);
    if (!reader) {
        return nullptr;
    }
    ready();
    Child<QPushButton>(*reader, "ReplyTo")->click();
    return reader;
}

QWidget* MessageFamily::forwardFromReader()
{
    MessageReaderView* reader = openReader(PlansAnswer);
    EXPECT_NE(openReader(Plans), nullptr);
    if (!reader) {
        return nullptr;
    }
    ready();
    // Differs from replyFromReader() in the button alone. The reader and not the browser is
    // returned, as the window that sends.
    Child<QPushButton>(*reader, "ForwardTo")->click();
    return reader;
}

// The message editor

MessageEditorFamily::MessageEditorFamily()
    : m_wizards(keyringtest::ViewingKeysBy{Una})
{}

MessageEditorFamily::~MessageEditorFamily() = default;

Session MessageEditorFamily::session() const
{
    // As in Mia's session, 34101 is the user's folder for documents, while UnaRoot is the root of
    // her messages.
    return {34, MessagePerson(Una, "Una", "Ueda", 34101, UnaRoot)};
}

std::vector<ApplicationComponent::ViewManagerFactory> MessageEditorFamily::managers() const
{
    return {&ApplicationComponent::CreateViewManager<MessageBrowserManager>,
            &ApplicationComponent::CreateViewManager<MessageEditorManager>};
}

void MessageEditorFamily::open()
{
    const std::vector<MessageBrowserView*> browsers = Shown<MessageBrowserView>();
    ask(common::OpenMessageBrowserView, common::Untagged, std::string());
    // Has to be set before the editors are opened, because openEditor() reads the message's row
    // from this browser.
    m_browser = OpenedBrowser(browsers);
    ASSERT_NE(m_browser, nullptr);
    m_sender = openEditor(UnasDraft);
    ASSERT_NE(m_sender, nullptr);
    ASSERT_NE(openEditor(Answered), nullptr);
}

MessageEditorView* MessageEditorFamily::openEditor(int messageId)
{
    const std::vector<MessageEditorView*> before = Shown<MessageEditorView>();
    // Opens the message by its listed record, so the message must be in the root folder that
    // OpenedBrowser() has just listed.
    m_browser->editMessage(Row(*m_browser, messageId));
    return Opened(before);
}

QWidget* MessageEditorFamily::save()
{
    // Typed before ready(), so that the body is modified when Save is triggered.
    m_sender->findChild<MessageEditor*>()->insertPlainText(QStringLiteral("Unsaved words. "));
    ready();
    Trigger(*m_sender, "Save");
    return m_sender;
}

QWidget* MessageEditorFamily::saveOnClosing()
{
    m_sender->findChild<MessageEditor*>()->insertPlainText(QStringLiteral("Unsaved words. "));
    ready();
    // Closing first offers keys to the addressees who lack them (declined
    // for Notes and Plan), then asks about the changes.
    m_reports.answer({QMessageBox::No, QMessageBox::No, QMessageBox::Save});
    m_sender->close();
    return m_sender;
}

QWidget* MessageEditorFamily::send()
{
    ready();
    // Send first offers keys to the addressees who lack them (declined for
    // Notes and Plan), then saves.
    m_reports.answer({QMessageBox::No, QMessageBox::No});
    // The body is not touched here, unlike in sendBack(), which modifies it first and has one more
    // question to answer.
    Child<QPushButton>(*m_sender, "Send")->click();
    return m_sender;
}

QWidget* MessageEditorFamily::editSubject()
{
    ready();
    WhenModal<InputDialog>([](InputDialog* dialog) {
        dialog->setTextValue(QStringLiteral("New plans"));
        dialog->accept();
    });
    Child<QPushButton>(*m_sender, "Subject")->click();
    return m_sender;
}

QWidget* MessageEditorFamily::addAddressee()
{
    ready();
    WhenModal<SelectUsersDialog>([](SelectUsersDialog* dialog) {
        // The document folder is left at 0, while Xan's message folder is given.
        dialog->addUser(MessagePerson(Xan, "Xan", "Xu", 0, XanRoot));
        dialog->accept();
    });
    Child<QPushButton>(*m_sender, "To")->click();
    return m_sender;
}

QWidget* MessageEditorFamily::removeAddressee()
{
    ready();
    // Nothing happens elsewhere while the picker stands, so the function handed over is empty.
    RemoveVic(*m_sender, [] {});
    return m_sender;
}

QWidget* MessageEditorFamily::removeAddresseeGone()
{
    ready();
    // The function runs inside the open picker. Vic is gone from the server by the time he is
    // taken out of the list, so the editor asks for the removal of an addressee who is no longer
    // there.
    RemoveVic(*m_sender, [] {
        // Una's other session removes Vic while the picker, which lists him,
        // stands.
        zarv::data::DeleteMessageUserRequest elsewhere;
        elsewhere.set_message_user_message_id(UnasDraft);
        elsewhere.set_message_user_user_id(Vic);
        const auto removed = testsupport::SecondClient(35).call<zarv::data::DeleteMessageUserReply>(
            common::DeleteMessageUser, elsewhere);
        // Checked because the case depends on it: had this removal failed, the editor's own would
        // be an ordinary one, as in removeAddressee().
        EXPECT_TRUE(removed) << "the other session's removal: " << removed.failureText().toStdString();
    });
    return m_sender;
}

QWidget* MessageEditorFamily::attachDocument()
{
    ready();
    WhenModal<SelectDocumentsDialog>([](SelectDocumentsDialog* dialog) {
        // Only the id and the name are filled in; the other fields of the document keep their
        // defaults.
        zarv::data::Document spare;
        spare.set_document_id(Spare);
        spare.set_document_name("Spare");
        dialog->addDocument(spare);
        dialog->accept();
    });
    Child<QAction>(*m_sender, "AttachDocument")->trigger();
    return m_sender;
}

QWidget* MessageEditorFamily::detachDocument()
{
    // Plan, the second attachment.
    Child<QListWidget>(*m_sender, "documents")->setCurrentRow(1);
    ready();
    Child<QToolButton>(*m_sender, "removeDocument")->click();
    return m_sender;
}

QWidget* MessageEditorFamily::openAttachment()
{
    auto* list = Child<QListWidget>(*m_sender, "documents");
    // item() returns null when the list is too short, which is reported below before the step
    // under test begins.
    QListWidgetItem* plan = list->item(1);
    if (!plan) {
        ADD_FAILURE() << "Plan is not the second attachment";
        return nullptr;
    }
    ready();
    emit list->itemDoubleClicked(plan);
    return m_sender;
}

QWidget* MessageEditorFamily::grantDocumentKey()
{
    // Wes lacks a key to Notes (granted here) and both addressees one to Plan
    // (declined).
    ready();
    // The answers are used in the order in which the questions come: Yes for Notes, then No for
    // Plan. Changing the order would grant the other document's key.
    m_reports.answer({QMessageBox::Yes, QMessageBox::No});
    Child<QAction>(*m_sender, "VerifyDocumentKeys")->trigger();
    return m_sender;
}

QWidget* MessageEditorFamily::discard()
{
    m_sender->findChild<MessageEditor*>()->insertPlainText(QStringLiteral("Unsaved words. "));
    ready();
    // Confirms that the unsaved words typed above may be thrown away.
    m_reports.answer({QMessageBox::Ok});
    Child<QPushButton>(*m_sender, "Discard")->click();
    return m_sender;
}

namespace {

// Types a character and takes it out again: the body is modified, reading
// as before.
void TypeAndTakeBackInMessage(MessageEditorView& editor)
{
    auto* edit = editor.findChild<MessageEditor*>();
    edit->insertPlainText(QStringLiteral("x"));
    QTextCursor cursor = edit->textCursor();
    // Deletes the character and does not undo it, because an undo to the saved state would clear
    // the modified flag on which the saves below depend.
    cursor.deletePreviousChar();
    edit->setTextCursor(cursor);
}

}  // namespace

QWidget* MessageEditorFamily::editSubjectBack()
{
    ready();
    // Asked whether to overwrite the subject that the other session wrote.
    m_reports.answer({QMessageBox::Save});
    WhenModal<InputDialog>([](InputDialog* dialog) {
        dialog->setTextValue(QStringLiteral("RE: Question"));
        dialog->accept();
    });
    Child<QPushButton>(*m_sender, "Subject")->click();
    return m_sender;
}

QWidget* MessageEditorFamily::saveBack()
{
    TypeAndTakeBackInMessage(*m_sender);
    ready();
    // The body counts as modified although it reads as before. Save answers the question whether
    // to overwrite, which save() has no answer for.
    m_reports.answer({QMessageBox::Save});
    Trigger(*m_sender, "Save");
    return m_sender;
}

QWidget* MessageEditorFamily::saveOnClosingBack()
{
    TypeAndTakeBackInMessage(*m_sender);
    ready();
    // The keys offered on closing are declined, the changes saved, and the
    // text written elsewhere overwritten.
    m_reports.answer({QMessageBox::No, QMessageBox::No, QMessageBox::Save, QMessageBox::Save});
    m_sender->close();
    return m_sender;
}

QWidget* MessageEditorFamily::saveOnClosingGone()
{
    m_sender->findChild<MessageEditor*>()->insertPlainText(QStringLiteral("Unsaved words. "));
    ready();
    // A single answer is queued, against four in saveOnClosingBack(): no offer of keys comes
    // before the question about the changes.
    m_reports.answer({QMessageBox::Save});
    m_sender->close();
    return m_sender;
}

QWidget* MessageEditorFamily::sendGone()
{
    ready();
    // No answers are queued, because neither an offer of keys nor a question about changes is
    // expected on this path.
    Child<QPushButton>(*m_sender, "Send")->click();
    return m_sender;
}

QWidget* MessageEditorFamily::sendBack()
{
    TypeAndTakeBackInMessage(*m_sender);
    ready();
    // The two offers of keys are declined first, for Notes and Plan, and Save then answers the
    // question about overwriting. The order must match the order of the questions.
    m_reports.answer({QMessageBox::No, QMessageBox::No, QMessageBox::Save});
    Child<QPushButton>(*m_sender, "Send")->click();
    return m_sender;
}

}  // namespace refusaltest
