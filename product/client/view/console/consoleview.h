#pragma once

#include "library/gui/framework/replyverdict.h"
#include "product/client/view/console/abstractconsoleview.h"

#include "authenticateuserreply3.pb.h"
#include "insertdocumentreply3.pb.h"

#include <QString>
#include <QStringList>

#include <string>

class QAction;

// The application's main window and launcher. Logged off it offers Log On,
// Network Settings and About; logged on it opens the other windows (user
// groups, message browser, document browser, the keys given to the user),
// edits the picture directories, restores a deleted document, resets the
// password and shows the audit log. Logging off, like closing it, ends the
// program.
//
// The console keeps no session of its own: the user is the Registry's, the
// session key the Cryptographer's, the server and session the transport's
// and the session's new dictionary words the SpellChecker's.
class ConsoleView : public AbstractConsoleView
{
    Q_OBJECT

public:
    explicit ConsoleView(QWidget* parent);
    ~ConsoleView() override;

    // Clears any earlier log-on, points the transport at the server and sends
    // the encrypted AuthenticateUser request; the reply has been handled when
    // it returns. False when nothing was sent: a blank server name or an
    // invalid port, or a request that cannot be encrypted or serialised.
    bool logOnWithNamePassword(const QString& userName,
                               const QString& userPassword,
                               const QString& serverName,
                               int serverPort,
                               const QString& defaultTimeZone);

public slots:
    void newUserGroupBrowser();
    void newMessageBrowser();
    void newDocumentBrowser();
    void newFolderKeys();
    void newDocumentKeys();
    void pictureDirectories();
    // Runs the restore-document wizard and, when it is accepted, inserts the
    // chosen revision as a new document of the user in the chosen folder. A
    // document the server did not store is told in a warning.
    void restoreDocument();
    // Runs the reset-password wizard, which stores the new password itself.
    void resetPassword();
    // Runs the log-on dialog and logs on with what it returns; false when it
    // was cancelled or nothing was sent.
    bool logOn() override;
    // Asks whether to log off (unless logged off), closes every other window
    // (a window that refuses stops the log-off, the session intact), stores
    // the session's new dictionary words, ends the session and quits the
    // event loop; a server that does not answer holds it for one time-out at
    // most, and is told of once. False when the user declined or a window
    // stayed open.
    bool logOff() override;

protected:
    // The log-on reply, whatever its minor and error codes: the error codes
    // reported by the base's table, a refusal that the flags tell on the
    // status bar, or the logged-on console.
    using AbstractConsoleView::userAuthenticated;
    void userAuthenticated(const BusReply& bus,
                           const zarv::data::AuthenticateUserReply& authenticateUserReply,
                           const ReplyVerdict& verdict);
    // A log-on reply that cannot be read titles the window "Cannot parse reply.";
    // a restore that cannot be read warns that the document was not restored.
    void reportFailedReply(const BusReply& bus, const ReplyVerdict& verdict) override;
    // A restore that the server did not accept is warned of.
    void
    documentRestored(const BusReply& bus, const zarv::data::InsertDocumentReply& reply, const ReplyVerdict& verdict);

private:
    void initializeMode();
    void initializeWindow();
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeToolsMenu();
    void initializeStandardToolBar();

    // The actions that only a logged-on user can use.
    QList<QAction*> loggedOnActions() const;
    bool closeOtherWindows();
    void loadDictionaryWords();
    // The session's own dictionary words that the server did not store, and
    // the first refusal's verdict.
    struct RefusedWords
    {
        QStringList words;
        ReplyVerdict verdict;
    };
    // Stores the session's new dictionary words and ends the session on the
    // server, all by one deadline. False when the server stopped answering:
    // nothing more was asked of it after the first request it left unanswered.
    bool endSessionOnServer(RefusedWords& refused);
    // False at the first word that got no reply; the rest are not sent. The
    // words that the server refused are added to `refused`.
    bool storeDictionaryWords(RefusedWords& refused);
    void setPictureSearchPaths();
    void warnNotRestored(const BusReply& bus, const ReplyVerdict& verdict);

    QAction* const m_userGroupBrowserAction;
    QAction* const m_messageBrowserAction;
    QAction* const m_documentBrowserAction;
    QAction* const m_documentKeysAction;
    QAction* const m_folderKeysAction;
    QAction* const m_pictureDirectoriesAction;
    QAction* const m_restoreDocumentAction;
    QAction* const m_resetPasswordAction;
};
