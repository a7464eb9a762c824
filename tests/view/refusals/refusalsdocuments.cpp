// The document windows of the table of refused writes: the document browser
// with the editor and keyring managers, the document editor, and the
// keyrings.

#include "library/gui/dialogs/itemcreationdialogs.h"
#include "library/gui/dialogs/passcodedialog.h"
#include "library/gui/dialogs/urlwidgets.h"
#include "library/gui/framework/inputdialog.h"
#include "product/client/view/documents/browser/documentbrowseritems.h"
#include "product/client/view/documents/browser/documentbrowsermanager.h"
#include "product/client/view/documents/browser/documentbrowserview.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "product/client/view/documents/editor/documenteditorview.h"
#include "product/client/view/keys/documentkeyringview.h"
#include "product/client/view/keys/folderkeyringview.h"
#include "product/client/view/keys/keylistviews.h"
#include "product/client/view/keys/keymanagers.h"
#include "product/client/view/keys/keyringpanes.h"
#include "tests/support/documentbrowsertestsupport.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/view/refusals/refusalfamilies.h"

#include "selectdocumentkeyrequest3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectfolderkeyrequest3.pb.h"

#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace refusaltest {

using testsupport::WhenModal;

namespace {

// Answers the next text prompt with `text`.
void AnswerText(const QString& text)
{
    // The text is captured by value because the callback runs after AnswerText() has returned,
    // when a reference to the caller's temporary string would dangle.
    WhenModal<InputDialog>([text](InputDialog* dialog) {
        dialog->setTextValue(text);
        dialog->accept();
    });
}

// Answers the next dialog of two line edits (a name and a description).
template <typename Dialog>
void AnswerNameAndDescription(const QString& name, const QString& description)
{
    WhenModal<Dialog>([name, description](Dialog* dialog) {
        // The word template is required here because the type of dialog depends on the template
        // parameter; without it the < would parse as a comparison.
        const QList<QLineEdit*> edits = dialog->template findChildren<QLineEdit*>();
        // Both edits are indexed below, so a dialog with fewer than two ends the callback here.
        // The order counts: edits[0] takes the name and edits[1] the description.
        ASSERT_GE(edits.size(), 2);
        edits[0]->setText(name);
        edits[1]->setText(description);
        dialog->accept();
    });
}

// Sets the id, both names and the folder, the fields that the three sessions below supply; the
// others keep their protobuf defaults.
zarv::data::User DocumentPerson(int id, const char* first, const char* last, int folderId)
{
    zarv::data::User user;
    user.set_user_id(id);
    user.set_user_first_name(first);
    user.set_user_last_name(last);
    user.set_user_folder_id(folderId);
    return user;
}

}  // namespace

// The document browser

Session BrowserFamily::session() const
{
    return {7, DocumentPerson(browsertest::UserId, "Dana", "Dale", browsertest::HomeFolderId)};
}

std::vector<ApplicationComponent::ViewManagerFactory> BrowserFamily::managers() const
{
    // Besides the browser itself, the cases open editors, both kinds of keyring and the list of
    // document keys, and each kind of window needs its manager.
    return {&ApplicationComponent::CreateViewManager<DocumentBrowserManager>,
            &ApplicationComponent::CreateViewManager<DocumentEditorManager>,
            &ApplicationComponent::CreateViewManager<FolderKeyringManager>,
            &ApplicationComponent::CreateViewManager<DocumentKeyringManager>,
            &ApplicationComponent::CreateViewManager<DocumentKeysManager>};
}

DocumentBrowserView* BrowserFamily::openBrowser()
{
    // Taken before the request, so that the second browser is not mistaken for the first, which is
    // already shown by then.
    const std::vector<DocumentBrowserView*> before = Shown<DocumentBrowserView>();
    ask(common::OpenDocumentBrowserView, common::Untagged, std::string());
    DocumentBrowserView* browser = Opened(before);
    // click() takes a reference, so a browser that did not open is left alone and returned as null
    // for open() to report.
    if (browser) {
        // Makes the main pane list the home folder, where the cases find Letters, Projects and
        // Readme by name.
        click(*browser, QStringLiteral("Home Folder"));
    }
    return browser;
}

void BrowserFamily::click(DocumentBrowserView& browser, const QString& text)
{
    SidePaneListWidget& side = browsertest::SidePane(browser);
    const QList<QListWidgetItem*> found = side.findItems(text, Qt::MatchExactly);
    // ASSERT returns from click() alone. The caller carries on after a missing or doubled entry,
    // with the failure recorded.
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    side.setCurrentItem(found.front());
    side.open(found.front());
}

void BrowserFamily::doubleClick(DocumentBrowserView& browser, const QString& text)
{
    if (QListWidgetItem* found = item(browser, text)) {
        // Emitting itemActivated stands for the double click. An item that is not listed has
        // already been reported by item(), and nothing is emitted for it.
        emit browsertest::MainPane(browser).itemActivated(found);
    }
}

QListWidgetItem* BrowserFamily::item(const DocumentBrowserView& browser, const QString& text)
{
    const QList<QListWidgetItem*> found = browsertest::MainPane(browser).findItems(text, Qt::MatchExactly);
    // EXPECT is used because the fatal ASSERT macros need a function that returns void. With two
    // items of the same name the failure is recorded and the first one is returned.
    EXPECT_EQ(found.size(), 1) << text.toStdString();
    return found.isEmpty() ? nullptr : found.front();
}

void BrowserFamily::select(const QString& text)
{
    // The actions triggered by the cases take no argument and work on the current item, so this
    // has to come before each of them that concerns a listed folder or document.
    browsertest::MainPane(*m_sender).setCurrentItem(item(*m_sender, text));
}

void BrowserFamily::open()
{
    m_sender = openBrowser();
    m_other = openBrowser();
    // Both browsers are needed: m_sender performs the actions, while m_other stands by showing the
    // same folder.
    ASSERT_TRUE(m_sender && m_other);
}

QWidget* BrowserFamily::newFolder()
{
    ready();
    // The dialog's answer must be in place before the trigger, which blocks while the dialog is
    // open.
    AnswerNameAndDescription<CreateFolderDialog>(QStringLiteral("Drafts"), QStringLiteral("Not yet"));
    m_sender->action(browser::NewFolder)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::newDocument()
{
    ready();
    AnswerNameAndDescription<CreateDocumentDialog>(QStringLiteral("Notes"), QStringLiteral("Jottings"));
    m_sender->action(browser::NewDocument)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::pasteDocument()
{
    // Copying is setup and is done before ready(), so that the paste alone is the step under test.
    // The copy goes back into the folder that Readme came from.
    select(QStringLiteral("Readme"));
    m_sender->action(browser::Copy)->trigger();
    ready();
    m_sender->action(browser::Paste)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::renameFolder()
{
    select(QStringLiteral("Letters"));
    ready();
    // Differs from the listed name, so the rename asks for a real change. renameFolderBack()
    // enters "Letters" over "Letters" instead.
    AnswerText(QStringLiteral("Mail"));
    m_sender->action(browser::Rename)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::redescribeFolder()
{
    select(QStringLiteral("Letters"));
    ready();
    AnswerText(QStringLiteral("Cards"));
    m_sender->action(browser::Redescribe)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::moveFolder()
{
    // A drop of Letters onto Projects.
    const auto letters =
        browser::ItemRecord<zarv::data::Folder>(item(*m_sender, QStringLiteral("Letters")), recorditems::FolderRole);
    // Both records are read from the list before ready(), so the drop below needs nothing more
    // from the browser.
    const auto projects =
        browser::ItemRecord<zarv::data::Folder>(item(*m_sender, QStringLiteral("Projects")), recorditems::FolderRole);
    ready();
    // Raises the signal of a finished drop directly, without simulating a drag. It carries the
    // whole record of the folder that moves, but only the id of the folder that receives it.
    emit browsertest::MainPane(*m_sender).moveFolder(letters, projects.folder_id());
    return m_sender;
}

QWidget* BrowserFamily::renameDocument()
{
    select(QStringLiteral("Readme"));
    ready();
    AnswerText(QStringLiteral("Read me first"));
    m_sender->action(browser::Rename)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::redescribeDocument()
{
    select(QStringLiteral("Readme"));
    ready();
    AnswerText(QStringLiteral("Start there"));
    m_sender->action(browser::Redescribe)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::moveDocument()
{
    // A drop of Readme onto Letters.
    const auto readme =
        browser::ItemRecord<zarv::data::Document>(item(*m_sender, QStringLiteral("Readme")), recorditems::DocumentRole);
    const auto letters =
        browser::ItemRecord<zarv::data::Folder>(item(*m_sender, QStringLiteral("Letters")), recorditems::FolderRole);
    ready();
    // As in moveFolder(), the moved record goes in whole and the target by id. The types differ: a
    // document is dropped here, and its record is read from DocumentRole.
    emit browsertest::MainPane(*m_sender).moveDocument(readme, letters.folder_id());
    return m_sender;
}

QWidget* BrowserFamily::renameFolderBack()
{
    select(QStringLiteral("Letters"));
    ready();
    // The name entered equals the one by which the folder was just found, so the rename asks for
    // the text that is already listed.
    AnswerText(QStringLiteral("Letters"));
    m_sender->action(browser::Rename)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::redescribeFolderBack()
{
    select(QStringLiteral("Letters"));
    ready();
    // Follows the same steps as redescribeFolder(), with "Post" entered in place of "Cards".
    AnswerText(QStringLiteral("Post"));
    m_sender->action(browser::Redescribe)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::renameDocumentBack()
{
    select(QStringLiteral("Readme"));
    ready();
    // As with the folder, the name entered is the one already listed.
    AnswerText(QStringLiteral("Readme"));
    m_sender->action(browser::Rename)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::redescribeDocumentBack()
{
    select(QStringLiteral("Readme"));
    ready();
    // One letter apart from the "Start there" of redescribeDocument(), so take care to keep the
    // two texts distinct when editing either.
    AnswerText(QStringLiteral("Start here"));
    m_sender->action(browser::Redescribe)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::deleteFolder()
{
    select(QStringLiteral("Letters"));
    // The folder's keyring is opened first, so that a window that depends on the folder is
    // standing when its deletion is tried.
    const std::vector<FolderKeyringView*> before = Shown<FolderKeyringView>();
    m_sender->action(browser::OpenKeyring)->trigger();
    EXPECT_NE(Opened(before), nullptr);
    // Letters is made current again after the keyring has opened, so that Delete works on it
    // whatever the opening did to the selection.
    select(QStringLiteral("Letters"));
    ready();
    m_reports.answer({QMessageBox::Ok});
    m_sender->action(browser::Delete)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::deleteDocument()
{
    select(QStringLiteral("Readme"));
    // Two dependent windows are opened here, the keyring and the editor. Each has its own list of
    // windows shown before, taken just ahead of the step that opens it.
    const std::vector<DocumentKeyringView*> keyrings = Shown<DocumentKeyringView>();
    m_sender->action(browser::OpenKeyring)->trigger();
    EXPECT_NE(Opened(keyrings), nullptr);
    const std::vector<DocumentEditorView*> editors = Shown<DocumentEditorView>();
    doubleClick(*m_sender, QStringLiteral("Readme"));
    EXPECT_NE(Opened(editors), nullptr);
    // Chosen again for the same reason as in deleteFolder(): two windows have opened since the
    // first choice.
    select(QStringLiteral("Readme"));
    ready();
    m_reports.answer({QMessageBox::Ok});
    m_sender->action(browser::Delete)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::openNewDocumentKey()
{
    // Both browsers show Eli's Shared Reports, opened with their passcode.
    for (DocumentBrowserView* browser : {m_sender, m_other}) {
        // Each step fills the main pane that the next one searches: the groups list Staff, Staff
        // lists Eli, and Eli lists Shared Reports.
        click(*browser, QStringLiteral("Home Groups"));
        doubleClick(*browser, QStringLiteral("Staff"));
        doubleClick(*browser, QStringLiteral("Eaton, Eli"));
        // Arranged anew in each pass, directly before the double click that brings up the prompt,
        // since each browser asks for the passcode separately.
        WhenModal<PasscodeDialog>([](PasscodeDialog* dialog) {
            dialog->setPasscode(QStringLiteral("2468"));
            dialog->accept();
        });
        doubleClick(*browser, QStringLiteral("Shared Reports"));
    }
    // The editor has to be open before ready(). The double click below then meets an open document
    // and raises its editor, in place of opening a new one.
    openBudgetEditor();
    ready();
    doubleClick(*m_sender, QStringLiteral("Budget summary"));
    return m_sender;
}

void BrowserFamily::openBudgetEditor()
{
    // The key opens the document's editor; open already, it is raised.
    const std::vector<DocumentEditorView*> editors = Shown<DocumentEditorView>();
    zarv::data::SelectDocumentRequest budget;
    budget.set_document_id(1600);
    // The request type says what to fetch and the tag which window the reply is for. The document
    // id, 1600, travels as a serialized protobuf message.
    ask(common::SelectDocument, common::OpenDocumentEditorView, budget.SerializeAsString());
    // Confirms that the editor is new. If it had been open beforehand, Opened() would find no
    // window beyond those noted.
    EXPECT_NE(Opened(editors), nullptr);
}

QWidget* BrowserFamily::openNewDocumentKeyFromKeyList()
{
    const std::vector<DocumentKeysView*> before = Shown<DocumentKeysView>();
    ask(common::OpenDocumentKeysView, common::Untagged, std::string());
    DocumentKeysView* list = Opened(before);
    // Opens a second key list, which is not kept; the case works through the first.
    ask(common::OpenDocumentKeysView, common::Untagged, std::string());
    if (!list) {
        return nullptr;
    }
    auto* keys = qobject_cast<QTreeWidget*>(list->centralWidget());
    // The last argument is the column searched: 1, the second one, holds the document names.
    const QList<QTreeWidgetItem*> budget = keys->findItems(QStringLiteral("Budget summary"), Qt::MatchExactly, 1);
    // Anything but one match is a failure: with none there is no item to make current, and with
    // two the choice would be arbitrary.
    if (budget.size() != 1) {
        ADD_FAILURE() << "Budget summary is not listed once";
        return nullptr;
    }
    keys->setCurrentItem(budget.front());
    openBudgetEditor();
    ready();
    // Calls the list's own slot, which takes no argument, so the item made current above decides
    // which document opens.
    list->openDocument();
    return list;
}

QWidget* BrowserFamily::openDocumentKeyring()
{
    select(QStringLiteral("Readme"));
    ready();
    // The same action serves documents and folders, and the current item decides which keyring is
    // asked for. Here it is Readme; openFolderKeyring() differs only in choosing Letters.
    m_sender->action(browser::OpenKeyring)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::openFolderKeyring()
{
    select(QStringLiteral("Letters"));
    ready();
    m_sender->action(browser::OpenKeyring)->trigger();
    return m_sender;
}

QWidget* BrowserFamily::openDocument()
{
    ready();
    doubleClick(*m_sender, QStringLiteral("Readme"));
    return m_sender;
}

// The document editor

Session EditorFamily::session() const
{
    return {7, DocumentPerson(15001, "Gwen", "Gale", 15100)};
}

std::vector<ApplicationComponent::ViewManagerFactory> EditorFamily::managers() const
{
    return {&ApplicationComponent::CreateViewManager<DocumentBrowserManager>,
            &ApplicationComponent::CreateViewManager<DocumentEditorManager>};
}

DocumentEditorView* EditorFamily::openEditor(int documentId)
{
    // open() calls this twice, so the editor of the first call is already among the windows noted
    // when the second one opens.
    const std::vector<DocumentEditorView*> before = Shown<DocumentEditorView>();
    zarv::data::SelectDocumentRequest request;
    request.set_document_id(documentId);
    ask(common::SelectDocument, common::OpenDocumentEditorView, request.SerializeAsString());
    return Opened(before);
}

void EditorFamily::open()
{
    // A browser that lists Plan in Projects.
    const std::vector<DocumentBrowserView*> browsers = Shown<DocumentBrowserView>();
    ask(common::OpenDocumentBrowserView, common::Untagged, std::string());
    DocumentBrowserView* browser = Opened(browsers);
    ASSERT_NE(browser, nullptr);
    SidePaneListWidget& side = browsertest::SidePane(*browser);
    side.setCurrentItem(side.item(0));
    side.open(side.item(0));
    const QList<QListWidgetItem*> projects =
        browsertest::MainPane(*browser).findItems(QStringLiteral("Projects"), Qt::MatchExactly);
    ASSERT_EQ(projects.size(), 1);
    emit browsertest::MainPane(*browser).itemActivated(projects.front());

    m_sender = openEditor(15300);
    ASSERT_NE(m_sender, nullptr);
    // Document 15301 gets an editor of its own, which is not kept. The cases act on the editor of
    // 15300, held in m_sender.
    ASSERT_NE(openEditor(15301), nullptr);
    // The toggle action flips the dock's visibility, so what this step does depends on the state
    // in which the editor opens the dock.
    m_sender->urlDockWidget()->toggleViewAction()->trigger();
}

void EditorFamily::selectPage(const QString& url)
{
    UrlListWidget& list = *m_sender->urlDockWidget()->urlListWidget();
    // Cleared first, so that the page found below ends up as the only one selected, whatever an
    // earlier step had chosen.
    list.clearSelection();
    const QList<QListWidgetItem*> found = list.findItems(url, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << url.toStdString();
    found.front()->setSelected(true);
}

QWidget* EditorFamily::save()
{
    // The words are typed before ready(), so that the body is already modified when the save
    // begins.
    m_sender->findChild<DocumentEditor*>()->insertPlainText(QStringLiteral("Unsaved words. "));
    ready();
    Trigger(*m_sender, "Save");
    return m_sender;
}

QWidget* EditorFamily::saveOnClosing()
{
    m_sender->findChild<DocumentEditor*>()->insertPlainText(QStringLiteral("Unsaved words. "));
    ready();
    // Answers the question about unsaved changes with Save. It must be queued before close(),
    // which runs through that question before it returns.
    m_reports.answer({QMessageBox::Save});
    m_sender->close();
    return m_sender;
}

QWidget* EditorFamily::insertWebpage()
{
    ready();
    AnswerNameAndDescription<AddUrlDialog>(QStringLiteral("https://example.org/budget"), QStringLiteral("Budget"));
    // The dialog opens inside addUrl(), with its two edits filled by the answer above: the address
    // first and the description second.
    m_sender->urlDockWidget()->addUrl();
    return m_sender;
}

QWidget* EditorFamily::updateWebpage()
{
    selectPage(QStringLiteral("https://example.org/plan"));
    ready();
    // The page is found by its address, and this text replaces its description. The selection made
    // by selectPage() tells editUrl() which page is meant.
    AnswerText(QStringLiteral("Renamed"));
    m_sender->urlDockWidget()->editUrl();
    return m_sender;
}

QWidget* EditorFamily::deleteWebpage()
{
    selectPage(QStringLiteral("https://example.org/plan"));
    ready();
    // Confirms the removal. As with the other message boxes, the answer is queued before the call
    // that asks.
    m_reports.answer({QMessageBox::Ok});
    m_sender->urlDockWidget()->removeUrl();
    return m_sender;
}

namespace {

// Types a character and takes it out again: the body reads as before, and it
// is modified.
void TypeAndTakeBack(DocumentEditorView& editor)
{
    auto* edit = editor.findChild<DocumentEditor*>();
    edit->insertPlainText(QStringLiteral("x"));
    QTextCursor cursor = edit->textCursor();
    // The cursor stands just after the "x", so exactly that character goes. Undoing would not do:
    // an undo back to the saved state clears the document's modified flag, whereas a deletion is
    // one more change.
    cursor.deletePreviousChar();
    // textCursor() returns a copy. Editing through it changes the document, but the editor's own
    // cursor takes the copy's state only when it is set back.
    edit->setTextCursor(cursor);
}

}  // namespace

QWidget* EditorFamily::saveBack()
{
    TypeAndTakeBack(*m_sender);
    ready();
    // The body reads as it did before, so the save is brought about by the modified flag and not
    // by different text.
    Trigger(*m_sender, "Save");
    return m_sender;
}

QWidget* EditorFamily::saveOnClosingBack()
{
    TypeAndTakeBack(*m_sender);
    ready();
    m_reports.answer({QMessageBox::Save});
    m_sender->close();
    return m_sender;
}

QWidget* EditorFamily::updateWebpageBack()
{
    selectPage(QStringLiteral("https://example.org/plan"));
    ready();
    // Follows updateWebpage() step for step, except that "Plan overview" is entered in place of
    // "Renamed".
    AnswerText(QStringLiteral("Plan overview"));
    m_sender->urlDockWidget()->editUrl();
    return m_sender;
}

// The keyrings

Session KeyringFamily::session() const
{
    return {7, DocumentPerson(keyringtest::KitId, "Kit", "Lane", 32100)};
}

std::vector<ApplicationComponent::ViewManagerFactory> KeyringFamily::managers() const
{
    return {&ApplicationComponent::CreateViewManager<FolderKeyringManager>,
            &ApplicationComponent::CreateViewManager<DocumentKeyringManager>};
}

void KeyringFamily::open()
{
    // Both helpers note the shown windows of their own type, send the request and return what is
    // new, so null means that no keyring opened. The name is sent along with the id.
    const auto openDocumentKeyring = [this](int documentId, const char* name) {
        const std::vector<DocumentKeyringView*> before = Shown<DocumentKeyringView>();
        zarv::data::SelectDocumentKeyRequest request;
        request.set_document_key_document_id(documentId);
        request.set_document_key_document_name(name);
        ask(common::SelectDocumentKey, common::OpenDocumentKeyringView, request.SerializeAsString());
        return Opened(before);
    };
    const auto openFolderKeyring = [this](int folderId, const char* name) {
        const std::vector<FolderKeyringView*> before = Shown<FolderKeyringView>();
        zarv::data::SelectFolderKeyRequest request;
        request.set_folder_key_folder_id(folderId);
        request.set_folder_key_folder_name(name);
        ask(common::SelectFolderKey, common::OpenFolderKeyringView, request.SerializeAsString());
        return Opened(before);
    };
    m_documentKeyring = openDocumentKeyring(keyringtest::PlanId, "Plan");
    m_folderKeyring = openFolderKeyring(keyringtest::SharedId, "Shared");
    // The two keyrings kept here are the ones the cases act on. The two opened below are checked
    // and then merely stand beside them.
    ASSERT_TRUE(m_documentKeyring && m_folderKeyring);
    // Ann's, of which Kit holds keys.
    ASSERT_NE(openDocumentKeyring(32201, "Notes"), nullptr);
    ASSERT_NE(openFolderKeyring(keyringtest::ReportsId, "Reports"), nullptr);
}

std::vector<std::string> KeyringFamily::state() const
{
    std::vector<std::string> modified;
    // Looks at both kinds of keyring through their common base class, and at those of Ann's
    // records as well as the two kept as members.
    for (const KeyringView* keyring : Shown<KeyringView>()) {
        modified.push_back(Describe(keyring) + (keyring->isModified() ? " modified" : " saved"));
    }
    // Sorted so that the result depends on the keyrings and their flags alone, not on the order in
    // which Shown() lists the windows.
    std::sort(modified.begin(), modified.end());
    return modified;
}

QTreeWidgetItem* KeyringFamily::chooseZoe(KeyringView* keyring)
{
    auto* pane = qobject_cast<QTreeWidget*>(keyring->centralWidget());
    // Without a column argument findItems() searches column 0. An exact match also minds case, so
    // the lower-case "cole" must stay as the fixture spells it.
    const QList<QTreeWidgetItem*> found = pane->findItems(QStringLiteral("cole, Zoe"), Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1);
    if (found.isEmpty()) {
        return nullptr;
    }
    // Makes the row current, since calls such as deleteKey() and setRevision() take no argument
    // that would name a key.
    pane->setCurrentItem(found.front());
    return found.front();
}

QWidget* KeyringFamily::grantDocumentKey()
{
    // The key to be granted is placed in m_wizards before New is triggered, so no wizard page has
    // to be filled in by the case.
    m_wizards.documentKeys = QList<zarv::data::DocumentKey>{keyringtest::DocumentKey(
        keyringtest::PlanId, keyringtest::Holder(keyringtest::KitId, "Kit", "Lane"), keyringtest::AllActive, 1)};
    ready();
    Trigger(*m_documentKeyring, "New");
    return m_documentKeyring;
}

QWidget* KeyringFamily::saveDocumentKey()
{
    // Zoe's key loses Saturday.
    QTreeWidgetItem* zoe = chooseZoe(m_documentKeyring);
    // Child 5 is the sixth day row, which is Saturday when the days run from Monday at 0. The
    // check box sits in column 1.
    zoe->child(1)->child(5)->setCheckState(1, Qt::Unchecked);
    // Makes sure that the tick reached the keyring as a change; otherwise the save below would be
    // tried on an unmodified keyring.
    EXPECT_TRUE(m_documentKeyring->isModified());
    ready();
    m_documentKeyring->saveKey();
    return m_documentKeyring;
}

QWidget* KeyringFamily::saveDocumentKeyOnClosing()
{
    QTreeWidgetItem* zoe = chooseZoe(m_documentKeyring);
    zoe->child(1)->child(5)->setCheckState(1, Qt::Unchecked);
    ready();
    // The key is saved by way of the question on closing, and not by saveKey() as in
    // saveDocumentKey().
    m_reports.answer({QMessageBox::Save});
    m_documentKeyring->close();
    return m_documentKeyring;
}

QWidget* KeyringFamily::setDocumentKeyRevision()
{
    chooseZoe(m_documentKeyring);
    RevisionChoice choice;
    // Chooses the current revision, so no particular revision number has to be supplied.
    // setDocumentKeyRevisionBack() relies on this choice.
    choice.currentRevision = true;
    m_wizards.revision = choice;
    ready();
    m_documentKeyring->setRevision();
    return m_documentKeyring;
}

QWidget* KeyringFamily::deleteDocumentKey()
{
    chooseZoe(m_documentKeyring);
    ready();
    m_reports.answer({QMessageBox::Ok});
    m_documentKeyring->deleteKey();
    return m_documentKeyring;
}

QWidget* KeyringFamily::grantFolderKey()
{
    m_wizards.folderKeys = QList<zarv::data::FolderKey>{keyringtest::FolderKey(
        keyringtest::SharedId, keyringtest::Holder(keyringtest::KitId, "Kit", "Lane"), keyringtest::AllActive, 65)};
    ready();
    Trigger(*m_folderKeyring, "New");
    return m_folderKeyring;
}

QWidget* KeyringFamily::saveFolderKey()
{
    QTreeWidgetItem* zoe = chooseZoe(m_folderKeyring);
    // The folder keyring's rows are built like the document keyring's: child 1, then child 5, with
    // the check box in column 1.
    zoe->child(1)->child(5)->setCheckState(1, Qt::Unchecked);
    EXPECT_TRUE(m_folderKeyring->isModified());
    ready();
    m_folderKeyring->saveKey();
    return m_folderKeyring;
}

QWidget* KeyringFamily::setFolderKeySessionDuration()
{
    chooseZoe(m_folderKeyring);
    SessionDurationChoice choice;
    // A restricted session takes its length from the two fields below, a number and the index of
    // an entry in the combo box. setFolderKeySessionDurationBack() leaves both unset because it
    // lifts the restriction.
    choice.restrictedDuration = true;
    choice.durationSpinBox = 2;
    choice.durationComboBox = 1;
    m_wizards.sessionDuration = choice;
    ready();
    m_folderKeyring->setSessionDuration();
    return m_folderKeyring;
}

QWidget* KeyringFamily::deleteFolderKey()
{
    chooseZoe(m_folderKeyring);
    ready();
    m_reports.answer({QMessageBox::Ok});
    m_folderKeyring->deleteKey();
    return m_folderKeyring;
}

namespace {

// Unticks Zoe's Saturday and ticks it again: her row holds the owner's
// choice, reading as listed.
void RetickSaturday(QTreeWidgetItem* zoe)
{
    if (zoe) {
        // Two real changes are needed. With Saturday ticked at first, the row goes off and on
        // again and reads as listed. Were it unticked, the first call would change nothing and the
        // row would end up different.
        zoe->child(1)->child(5)->setCheckState(1, Qt::Unchecked);
        zoe->child(1)->child(5)->setCheckState(1, Qt::Checked);
    }
}

}  // namespace

QWidget* KeyringFamily::saveDocumentKeyBack()
{
    RetickSaturday(chooseZoe(m_documentKeyring));
    // The keyring counts as modified although the row reads as it did: the flag records that the
    // row was changed, not that its values differ.
    EXPECT_TRUE(m_documentKeyring->isModified());
    ready();
    m_documentKeyring->saveKey();
    return m_documentKeyring;
}

QWidget* KeyringFamily::saveDocumentKeyOnClosingBack()
{
    RetickSaturday(chooseZoe(m_documentKeyring));
    ready();
    m_reports.answer({QMessageBox::Save});
    m_documentKeyring->close();
    return m_documentKeyring;
}

// Needs no steps of its own, because setDocumentKeyRevision() already chooses the current
// revision.
QWidget* KeyringFamily::setDocumentKeyRevisionBack()
{
    // The listed key names no revision: the current one.
    return setDocumentKeyRevision();
}

QWidget* KeyringFamily::saveFolderKeyBack()
{
    RetickSaturday(chooseZoe(m_folderKeyring));
    EXPECT_TRUE(m_folderKeyring->isModified());
    ready();
    m_folderKeyring->saveKey();
    return m_folderKeyring;
}

QWidget* KeyringFamily::setFolderKeySessionDurationBack()
{
    chooseZoe(m_folderKeyring);
    SessionDurationChoice choice;
    // No restriction, so the number and the unit keep their defaults.
    choice.restrictedDuration = false;
    m_wizards.sessionDuration = choice;
    ready();
    m_folderKeyring->setSessionDuration();
    return m_folderKeyring;
}

}  // namespace refusaltest
