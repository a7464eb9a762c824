#pragma once

// The families of windows that the table of refused writes drives, each over
// its own fixture of product/testserver/fixtures with a second window of the
// same kind open beside the one that sends. Every write is one member that
// puts the windows in the state the write starts from, calls ready() and
// takes the user's step that sends it; it returns the window that sent it.

#include "product/client/view/keys/wizards/keywizards.h"
#include "tests/support/keyringtestsupport.h"
#include "tests/support/keywizardsstandin.h"
#include "tests/support/scopedtimezone.h"
#include "tests/view/refusals/refusalstestsupport.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class ConsoleView;
class DocumentBrowserView;
class DocumentEditorView;
class DocumentKeyringView;
class FolderKeyringView;
class KeyringView;
class MessageBrowserView;
class MessageEditorView;
class MessageReaderView;
class UserGroupBrowserView;
class QListWidgetItem;
class QTreeWidgetItem;

namespace refusaltest {

// Dana's document browsers, both on her home folder (fixture
// docbrowser.textproto): Projects, Letters (empty) and Readme.
class BrowserFamily : public Family
{
public:
    std::string fixture() const override { return "docbrowser.textproto"; }
    Session session() const override;
    std::vector<ApplicationComponent::ViewManagerFactory> managers() const override;

    QWidget* newFolder();
    QWidget* newDocument();
    QWidget* pasteDocument();
    QWidget* renameFolder();
    QWidget* redescribeFolder();
    QWidget* moveFolder();
    QWidget* renameDocument();
    QWidget* redescribeDocument();
    QWidget* moveDocument();
    // The same writes of the value that the listing showed: Letters renamed
    // "Letters" and described "Post", Readme renamed "Readme" and described
    // "Start here".
    QWidget* renameFolderBack();
    QWidget* redescribeFolderBack();
    QWidget* renameDocumentBack();
    QWidget* redescribeDocumentBack();
    // With the folder's keyring open.
    QWidget* deleteFolder();
    // With the document's editor and keyring open.
    QWidget* deleteDocument();
    // The first opening of Eli's key to Budget summary, whose name is
    // emphasised until then; its editor is open already.
    QWidget* openNewDocumentKey();
    // The same from the first of two lists of Dana's document keys.
    QWidget* openNewDocumentKeyFromKeyList();

    // Reads whose replies another part of the client acts on: the keyrings
    // of Readme and of Letters, and Readme's editor.
    QWidget* openDocumentKeyring();
    QWidget* openFolderKeyring();
    QWidget* openDocument();

protected:
    void open() override;

private:
    // A browser from the manager, on the home folder.
    DocumentBrowserView* openBrowser();
    // A click on an entry of the side pane.
    static void click(DocumentBrowserView& browser, const QString& text);
    // A double click on an item of the main pane.
    static void doubleClick(DocumentBrowserView& browser, const QString& text);
    static QListWidgetItem* item(const DocumentBrowserView& browser, const QString& text);
    // Makes an item of the sender's main pane current.
    void select(const QString& text);
    // Opens the editor of Budget summary, which a key's opening raises.
    void openBudgetEditor();

    DocumentBrowserView* m_sender = nullptr;
    DocumentBrowserView* m_other = nullptr;
};

// Gale's editors of Plan (which sends) and of Report, and a browser that
// lists Plan in Projects (fixture doceditor.textproto).
class EditorFamily : public Family
{
public:
    std::string fixture() const override { return "doceditor.textproto"; }
    Session session() const override;
    std::vector<ApplicationComponent::ViewManagerFactory> managers() const override;

    QWidget* save();
    // Save, answered to the question that closing a modified editor asks.
    QWidget* saveOnClosing();
    QWidget* insertWebpage();
    QWidget* updateWebpage();
    QWidget* deleteWebpage();
    // A character typed and taken out again: the body reads as listed and
    // is the user's; then Save, or Save answered to closing.
    QWidget* saveBack();
    QWidget* saveOnClosingBack();
    // Plan's page described as listed, "Plan overview".
    QWidget* updateWebpageBack();

protected:
    void open() override;

private:
    DocumentEditorView* openEditor(int documentId);
    void selectPage(const QString& url);

    DocumentEditorView* m_sender = nullptr;
};

// Kit's keyrings of Plan (which sends) and of Ann's Notes, and of her Shared
// folder (which sends) and Ann's Reports (fixture keyrings.textproto), with
// the key wizards replaced by stand-ins.
class KeyringFamily : public Family
{
public:
    std::string fixture() const override { return "keyrings.textproto"; }
    Session session() const override;
    std::vector<ApplicationComponent::ViewManagerFactory> managers() const override;
    // Whether each keyring holds edits not saved.
    std::vector<std::string> state() const override;

    QWidget* grantDocumentKey();
    QWidget* saveDocumentKey();
    // Save, answered to the question that closing a modified keyring asks.
    QWidget* saveDocumentKeyOnClosing();
    QWidget* setDocumentKeyRevision();
    QWidget* deleteDocumentKey();
    QWidget* grantFolderKey();
    QWidget* saveFolderKey();
    QWidget* setFolderKeySessionDuration();
    QWidget* deleteFolderKey();
    // Zoe's Saturday unticked and ticked again, as listed, then saved; her
    // revision set to the current one and her folder key's session to none,
    // as listed.
    QWidget* saveDocumentKeyBack();
    QWidget* saveDocumentKeyOnClosingBack();
    QWidget* setDocumentKeyRevisionBack();
    QWidget* saveFolderKeyBack();
    QWidget* setFolderKeySessionDurationBack();

protected:
    void open() override;

private:
    // Zoe's row of a keyring, made current.
    QTreeWidgetItem* chooseZoe(KeyringView* keyring);

    keyringtest::StandInWizards m_wizards;
    DocumentKeyringView* m_documentKeyring = nullptr;
    FolderKeyringView* m_folderKeyring = nullptr;
};

// Mia's message browsers, both on her root folder, and her readers of two
// received messages (fixture messagebrowser.textproto).
class MessageFamily : public Family
{
public:
    std::string fixture() const override { return "messagebrowser.textproto"; }
    Session session() const override;
    std::vector<ApplicationComponent::ViewManagerFactory> managers() const override;

    QWidget* newMessageFolder();
    QWidget* renameMessageFolder();
    QWidget* deleteMessageFolder();
    QWidget* newMessage();
    QWidget* savePermissions();
    // Yes to "Save permissions?" when another folder is chosen.
    QWidget* savePermissionsBeforeOpeningAFolder();
    QWidget* moveOwnMessage();
    // With an editor and a reader of the message open.
    QWidget* deleteOwnMessage();
    QWidget* moveReceivedMessage();
    QWidget* deleteReceivedMessage();
    QWidget* markReceivedMessageRead();
    QWidget* replyFromReader();
    QWidget* forwardFromReader();
    // The draft's fourth permission ticked, then saved by Save All, and by
    // the question that closing the browser asks.
    QWidget* saveAllPermissions();
    QWidget* closeWithPermissions();
    // The same writes of the value that the listing showed: Empty renamed
    // "Empty", and the draft's fourth permission unticked and ticked again.
    QWidget* renameMessageFolderBack();
    QWidget* savePermissionsBack();
    QWidget* savePermissionsBeforeOpeningAFolderBack();
    QWidget* saveAllPermissionsBack();
    QWidget* closeWithPermissionsBack();

protected:
    void open() override;

private:
    MessageBrowserView* openBrowser();
    // Ticks the draft's fourth permission.
    void tickDraft();
    // Unticks the draft's fourth permission and ticks it again.
    void retickDraft();
    // Yes to "Save permissions?" when another folder is chosen.
    QWidget* openInboxSaving();
    // Opens the reader of a received message from the sending browser.
    MessageReaderView* openReader(int messageId);

    MessageBrowserView* m_sender = nullptr;
    MessageBrowserView* m_other = nullptr;
};

// Una's editor of her draft reply (which sends) and of her answered message,
// and a message browser on her root folder (fixture messageeditor.textproto),
// with the key wizard replaced by one that grants a key to every holder.
class MessageEditorFamily : public Family
{
public:
    MessageEditorFamily();
    ~MessageEditorFamily() override;

    std::string fixture() const override { return "messageeditor.textproto"; }
    Session session() const override;
    std::vector<ApplicationComponent::ViewManagerFactory> managers() const override;

    QWidget* save();
    QWidget* saveOnClosing();
    QWidget* send();
    QWidget* editSubject();
    QWidget* addAddressee();
    QWidget* removeAddressee();
    // Vic removed by Una's other session while the picker stands, then by
    // her.
    QWidget* removeAddresseeGone();
    QWidget* attachDocument();
    QWidget* detachDocument();
    QWidget* grantDocumentKey();
    QWidget* discard();
    // The subject typed as listed, "RE: Question"; a character typed and taken
    // out again, so that the body is the user's, then Save, Save answered to
    // closing and Send. The question about what another session changed too
    // is answered Save.
    QWidget* editSubjectBack();
    QWidget* saveBack();
    QWidget* saveOnClosingBack();
    QWidget* sendBack();
    // Save answered to closing, and Send, of a message that another session
    // deleted: no keys are offered for it.
    QWidget* saveOnClosingGone();
    QWidget* sendGone();
    // A read whose reply the document editor's manager acts on: Plan, an
    // attachment, opened from the list.
    QWidget* openAttachment();

protected:
    void open() override;

private:
    MessageEditorView* openEditor(int messageId);

    keyringtest::StandInWizards m_wizards;
    MessageBrowserView* m_browser = nullptr;
    MessageEditorView* m_sender = nullptr;
};

// Gwen's user-group browsers, both on her group Friends (fixture
// usergroups.textproto).
class GroupFamily : public Family
{
public:
    std::string fixture() const override { return "usergroups.textproto"; }
    Session session() const override;
    std::vector<ApplicationComponent::ViewManagerFactory> managers() const override;

    QWidget* newGroup();
    QWidget* editGroup();
    QWidget* deleteGroup();
    QWidget* addMember();
    QWidget* removeMember();
    // Friends renamed "Friends", as listed: the name typed again.
    QWidget* editGroupBack();

protected:
    void open() override;

private:
    UserGroupBrowserView* openBrowser();

    UserGroupBrowserView* m_sender = nullptr;
};

// Dana's console, logged on through the test server (fixture
// accountwizards.textproto), and a document browser on her Letters folder,
// into which a restore puts the document.
class ConsoleFamily : public Family
{
public:
    std::string fixture() const override { return "accountwizards.textproto"; }
    Session session() const override;
    std::vector<ApplicationComponent::ViewManagerFactory> managers() const override;
    // The password that the Registry holds for the logged-on user.
    std::vector<std::string> state() const override;

    QWidget* restoreDocument();
    QWidget* resetPassword();

protected:
    void open() override;

private:
    testsupport::ScopedTimeZone m_zone{"UTC"};
    ConsoleView* m_console = nullptr;
};

}  // namespace refusaltest
