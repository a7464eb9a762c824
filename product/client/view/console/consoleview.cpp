/*
 * Runs a user's session from log-on to log-off. The log-on dialog's values go out as a request,
 * and the reply comes back through the reply table to userAuthenticated, which alone enters the
 * logged-on mode and then loads the user's dictionary words into the shared spell checker. While
 * logged on, the menus and the tool bar send requests to open other windows, and a restored
 * document takes the same way out and back as the log-on. Log-off runs in reverse: other windows
 * close, the words are stored, the server ends the session, and only then are the local spell
 * checker and session reset and the program quit.
 */
#include "product/client/view/console/consoleview.h"

#include "library/core/lib/registry.h"
#include "library/database/lib/dbid.h"
#include "library/gui/framework/abstractmainwindow.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/replytypes.h"
#include "library/gui/framework/resourceicon.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/settings.h"
#include "library/gui/richtext/spellchecker.h"
#include "library/network/messagedispatcher.h"
#include "library/network/port.h"
#include "product/client/component/logonsession.h"
#include "product/client/view/account/resetpasswordwizard.h"
#include "product/client/view/account/restoredocumentwizard.h"
#include "product/client/view/console/logondialog.h"
#include "product/client/view/console/picturedirectoriesdialog.h"
#include "product/client/view/shared/closequestion.h"

#include "authenticateuserreply3.pb.h"
#include "insertdictionaryrequest3.pb.h"
#include "insertdocumentreply3.pb.h"
#include "insertdocumentrequest3.pb.h"
#include "selectdictionaryreply3.pb.h"
#include "selectdictionaryrequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QListWidget>
#include <QListWidgetItem>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <hunspell/hunspell.hxx>

#include <optional>

namespace {

constexpr const char* ConsoleContext = "ConsoleView";

const AbstractViewWindow::ActionTexts UserGroupBrowserTexts = {
    "UserGroupBrowser", ":icons/32x32/user-groups.png", "NewUserGroupBrowserStatusTip", "NewUserGroupBrowserToolTip"};
const AbstractViewWindow::ActionTexts MessageBrowserTexts = {"MessageBrowser", ":icons/32x32/message-browser.png",
                                                             "NewMessageBrowserStatusTip", "NewMessageBrowserToolTip"};
const AbstractViewWindow::ActionTexts DocumentBrowserTexts = {
    "DocumentBrowser", ":icons/32x32/document-browser.png", "NewDocumentBrowserStatusTip", "NewDocumentBrowserToolTip"};
const AbstractViewWindow::ActionTexts DocumentKeysTexts = {"DocumentKeys", ":icons/32x32/document-keys.png",
                                                           "NewDocumentKeysStatusTip", "NewDocumentKeysToolTip"};
const AbstractViewWindow::ActionTexts FolderKeysTexts = {"FolderKeys", ":icons/32x32/folder-keys.png",
                                                         "NewFolderKeysStatusTip", "NewFolderKeysToolTip"};
const AbstractViewWindow::ActionTexts PictureDirectoriesTexts = {"PictureDirectories", ":icons/32x32/pictures.png",
                                                                 "PictureDirectoriesStatusTip", nullptr};
const AbstractViewWindow::ActionTexts RestoreDocumentTexts = {"RestoreDocument", ":icons/32x32/restore-document.png",
                                                              "RestoreDocumentStatusTip", "RestoreDocumentToolTip"};
const AbstractViewWindow::ActionTexts ResetPasswordTexts = {"ResetPassword", ":icons/32x32/reset-password.png",
                                                            "ResetPasswordStatusTip", "ResetPasswordToolTip"};

const QString ConsoleIconFileName = QStringLiteral(":icons/32x32/application.png");
// Qt looks up a file name such as "pictures:a.png" in the directories that setPictureSearchPaths
// sets for this prefix.
const QString PicturesPrefix = QStringLiteral("pictures");

}  // namespace

// The five actions for new windows are created without a menu, because initializeFileMenu puts
// them in a submenu in an order of its own. The other three name their menu at once.
ConsoleView::ConsoleView(QWidget* parent)
    : AbstractConsoleView(parent)
    , m_userGroupBrowserAction(createAction(nullptr, ConsoleContext, UserGroupBrowserTexts))
    , m_messageBrowserAction(createAction(nullptr, ConsoleContext, MessageBrowserTexts))
    , m_documentBrowserAction(createAction(nullptr, ConsoleContext, DocumentBrowserTexts))
    , m_documentKeysAction(createAction(nullptr, ConsoleContext, DocumentKeysTexts))
    , m_folderKeysAction(createAction(nullptr, ConsoleContext, FolderKeysTexts))
    , m_pictureDirectoriesAction(createAction(m_editMenu, ConsoleContext, PictureDirectoriesTexts))
    , m_restoreDocumentAction(createAction(m_toolsMenu, ConsoleContext, RestoreDocumentTexts))
    , m_resetPasswordAction(createAction(m_toolsMenu, ConsoleContext, ResetPasswordTexts))
{
    // The name is overloaded with the base's version that takes bare codes, so qOverload has to
    // pick the one that takes a parsed reply.
    m_replyTable.add(common::AuthenticateUser, ReplyTable::AnyMinor, this,
                     qOverload<const BusReply&, const zarv::data::AuthenticateUserReply&, const ReplyVerdict&>(
                         &ConsoleView::userAuthenticated));
    // Bound to the minor code as well, so that replies to other kinds of InsertDocument do not
    // reach documentRestored.
    m_replyTable.add(common::InsertDocument, common::RestoreDocument, this, &ConsoleView::documentRestored);
    connect(m_pictureDirectoriesAction, &QAction::triggered, this, &ConsoleView::pictureDirectories);
    connect(m_restoreDocumentAction, &QAction::triggered, this, &ConsoleView::restoreDocument);
    connect(m_resetPasswordAction, &QAction::triggered, this, &ConsoleView::resetPassword);

    // All actions exist by now, which the steps below rely on. Calls from a constructor reach this
    // class's versions, not those of a class derived from it.
    initializeMode();
    initializeWindow();
    initializeFileMenu();
    initializeToolsMenu();
    initializeStandardToolBar();
    initializeLogTextEdit();
}

ConsoleView::~ConsoleView() = default;

// The actions that need a session. An action added here is disabled while logged off without
// further code, as initializeMode walks this list.
QList<QAction*> ConsoleView::loggedOnActions() const
{
    return {m_userGroupBrowserAction, m_messageBrowserAction,     m_documentBrowserAction, m_documentKeysAction,
            m_folderKeysAction,       m_pictureDirectoriesAction, m_restoreDocumentAction, m_resetPasswordAction};
}

void ConsoleView::initializeMode()
{
    for (QAction* action : loggedOnActions()) {
        registerEnabledWhenLoggedOff(action, false);
    }
    // Has to come last: it enters the logged-off mode, and an action registered after it would
    // miss that first entry and stay enabled.
    AbstractConsoleView::initializeMode();
}

void ConsoleView::initializeWindow()
{
    // The main window takes over the pane as its central widget and deletes it in the end.
    setCentralWidget(m_logTextEdit);
    m_statusMessage->show(tr("Greeting"));
    setWindowCaption(tr("ConsoleViewWindowTitle"), QString(), QString());
    setWindowIcon(ResourceIcon(ConsoleIconFileName));
    restoreGeometrySettings();
}

// The submenu shows the same action objects as the tool bar, so a change of mode enables or
// disables an entry and its button together.
void ConsoleView::initializeFileMenu()
{
    m_fileMenu->addSeparator();
    QMenu* newMenu = m_fileMenu->addMenu(Linguist::tr("New"));
    newMenu->addAction(m_userGroupBrowserAction);
    newMenu->addSeparator();
    newMenu->addAction(m_messageBrowserAction);
    newMenu->addAction(m_documentBrowserAction);
    newMenu->addSeparator();
    newMenu->addAction(m_documentKeysAction);
    newMenu->addAction(m_folderKeysAction);

    connect(m_userGroupBrowserAction, &QAction::triggered, this, &ConsoleView::newUserGroupBrowser);
    connect(m_messageBrowserAction, &QAction::triggered, this, &ConsoleView::newMessageBrowser);
    connect(m_documentBrowserAction, &QAction::triggered, this, &ConsoleView::newDocumentBrowser);
    connect(m_documentKeysAction, &QAction::triggered, this, &ConsoleView::newDocumentKeys);
    connect(m_folderKeysAction, &QAction::triggered, this, &ConsoleView::newFolderKeys);
}

void ConsoleView::initializeToolsMenu()
{
    // The separator goes in front of Reset Password and so parts it from Restore Document.
    m_toolsMenu->insertSeparator(m_resetPasswordAction);
}

void ConsoleView::initializeStandardToolBar()
{
    AbstractConsoleView::initializeStandardToolBar();
    // Each inner list is a run of buttons that is followed by a separator, the last one included.
    // Picture Directories is left out and can be reached by the menu only.
    const QList<QList<QAction*>> groups = {
        {m_logOnAction, m_logOffAction},
        {m_networkSettingsAction},
        {m_viewLogAction},
        {m_userGroupBrowserAction},
        {m_messageBrowserAction, m_documentBrowserAction},
        {m_documentKeysAction, m_folderKeysAction},
        {m_restoreDocumentAction},
        {m_resetPasswordAction},
    };
    for (const QList<QAction*>& group : groups) {
        m_standardToolBar->addActions(group);
        m_standardToolBar->addSeparator();
    }
}

void ConsoleView::newUserGroupBrowser()
{
    // Like the four slots below, this sends just an opcode and creates no window itself, which
    // keeps the console independent of the browser classes.
    sendRequest(common::OpenUserGroupBrowserView);
}

void ConsoleView::newMessageBrowser()
{
    sendRequest(common::OpenMessageBrowserView);
}

void ConsoleView::newDocumentBrowser()
{
    sendRequest(common::OpenDocumentBrowserView);
}

void ConsoleView::newFolderKeys()
{
    sendRequest(common::OpenFolderKeysView);
}

void ConsoleView::newDocumentKeys()
{
    sendRequest(common::OpenDocumentKeysView);
}

// Shows the home directory and the user's own directories in one list but stores only the latter.
// With home "/h" and the rows "/h", "/a" and "/b", the settings receive "/a" and "/b".
void ConsoleView::pictureDirectories()
{
    PictureDirectoriesDialog dialog(this);
    QListWidget* list = dialog.getDirectoryListWidget();
    const QString home = Settings().getHomePictureDirectory();
    if (!home.isEmpty()) {
        // Always searched first; the user can neither select nor change it.
        (new QListWidgetItem(home, list))->setFlags(Qt::NoItemFlags);
    }
    for (const QString& directory : Settings().getPictureDirectories()) {
        // An item constructed with the list adds itself to it and is owned by it, so it needs no
        // delete.
        new QListWidgetItem(directory, list);
    }
    if (dialog.exec() == QDialog::Accepted) {
        QList<QString> directories;
        for (int row = 0; row < list->count(); ++row) {
            const QString directory = list->item(row)->text();
            // Home is recognized by its text, not by its row, so a second row with the same path
            // is dropped too. When there is no home directory, the comparison drops blank rows
            // instead.
            if (directory != home) {
                directories.append(directory);
            }
        }
        Settings().setPictureDirectories(directories);
    }
    // Also runs after Cancel, where it only sets the stored paths once more.
    setPictureSearchPaths();
}

void ConsoleView::restoreDocument()
{
    RestoreDocumentWizard wizard(this);
    if (wizard.exec() != QDialog::Accepted) {
        return;
    }
    zarv::data::InsertDocumentRequest request;
    // The assignment yields the request's own document, so the reference is bound to that and not
    // to the wizard's. The setters below therefore change what is sent.
    zarv::data::Document& document = *request.mutable_document() = wizard.getDocument();
    // Whatever ids the wizard's document carries are replaced: the restored copy gets the null id,
    // belongs to the user logged on now and goes into the chosen folder.
    document.set_document_id(DbId::m_NullId);
    document.set_document_user_id(LoggedOnUser().user_id());
    document.set_document_folder_id(wizard.getDocumentFolderId());
    sendRequest(common::InsertDocument, common::RestoreDocument, request);
}

void ConsoleView::documentRestored(const BusReply& bus,
                                   const zarv::data::InsertDocumentReply&,
                                   const ReplyVerdict& verdict)
{
    // An accepted restore is not announced; only a failure speaks up.
    if (!verdict.accepted()) {
        warnNotRestored(bus, verdict);
    }
}

// Shared by documentRestored and reportFailedReply. The document's name is taken from the request
// that the bus hands back, because a reply that failed or could not be read does not supply it.
void ConsoleView::warnNotRestored(const BusReply& bus, const ReplyVerdict& verdict)
{
    zarv::data::InsertDocumentRequest request;
    request.ParseFromString(bus.request);
    const QString document = QStringLiteral("'%1'").arg(QString::fromStdString(request.document().document_name()));
    // A restore whose reply was lost may have been stored: told as done for
    // certain, the user would restore it again and get a second copy.
    const ChangeNotDone notRestored{tr("DocumentNotRestored").arg(document),
                                    tr("DocumentMayNotBeRestored").arg(document)};
    MessageBox::warning(this, windowTitle(),
                        notRestored.textFor(verdict) + QLatin1Char(' ') + ReplyFailureText(verdict));
}

void ConsoleView::resetPassword()
{
    ResetPasswordWizard wizard(this);
    // The result is not looked at, unlike that of the restore wizard: nothing is left to send from
    // here.
    wizard.exec();
}

void ConsoleView::setPictureSearchPaths()
{
    // Replaces the prefix's whole list rather than adding to it, so it has to be called again
    // after each change of the settings.
    QDir::setSearchPaths(PicturesPrefix, Settings().getPictureSearchPaths());
}

// True means only that the request went out. Whether the user is logged on is decided later, when
// the reply reaches userAuthenticated.
bool ConsoleView::logOn()
{
    LogonDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    const QString defaultTimeZone = dialog.getDefaultTimeZone();
    const int serverPort = dialog.getServerPort();
    const QString serverName = dialog.getServerName();
    const QString userPassword = dialog.getUserPassword();
    const QString userName = dialog.getUserName();
    return logOnWithNamePassword(userName, userPassword, serverName, serverPort, defaultTimeZone);
}

// False tells that nothing was sent, be it for a blank server name, a port out of range or a
// request that could not be made.
bool ConsoleView::logOnWithNamePassword(const QString& userName,
                                        const QString& userPassword,
                                        const QString& serverName,
                                        int serverPort,
                                        const QString& defaultTimeZone)
{
    // The transport needs a server to go to; the log-on dialog refuses a blank
    // name before it gets here.
    if (serverName.trimmed().isEmpty() || !network::IsValidPort(serverPort)) {
        return false;
    }
    const std::optional<std::string> payload =
        LogonSession::Request(userName.toStdString(), userPassword.toStdString(), serverName.toStdString(), serverPort,
                              defaultTimeZone.toStdString());
    // An empty optional means there is no request to send; the mode has not changed, so the user
    // can simply try again.
    if (!payload) {
        return false;
    }
    sendRequest(common::AuthenticateUser, common::Untagged, *payload);
    return true;
}

void ConsoleView::reportFailedReply(const BusReply& bus, const ReplyVerdict& verdict)
{
    // The log-on's and the restore's rows take failed replies too: only an
    // unreadable one comes here.
    if (bus.majorOpcode == common::AuthenticateUser) {
        setWindowCaption(QObject::tr("CannotParseReply."), QString(), QString());
        return;
    }
    // An unreadable reply to a restore gets the same warning as a refused one, with the document's
    // name in it.
    if (bus.majorOpcode == common::InsertDocument && bus.minorOpcode == common::RestoreDocument) {
        warnNotRestored(bus, verdict);
        return;
    }
    AbstractConsoleView::reportFailedReply(bus, verdict);
}

// Sorts the reply from the outside in: first whether a usable answer came at all, then whether the
// server refused, then the three flags in the reply itself. Each check that fails reports and
// returns, so the mode stays logged off unless all are passed.
void ConsoleView::userAuthenticated(const BusReply& bus,
                                    const zarv::data::AuthenticateUserReply& authenticateUserReply,
                                    const ReplyVerdict& verdict)
{
    if (verdict.outcome() == ReplyVerdict::Outcome::Failed || verdict.outcome() == ReplyVerdict::Outcome::NoReply) {
        // Worded by its error codes.
        AbstractConsoleView::userAuthenticated(bus.majorOpcode, bus.minorOpcode, bus.request, bus.majorErcode,
                                               bus.minorErcode, bus.reply);
        return;
    }
    if (verdict.outcome() == ReplyVerdict::Outcome::Refused) {
        m_statusMessage->show(ReplyFailureText(verdict), StatusTimeout);
        return;
    }
    // The flags are tested one after the other so that the user is told the first step that
    // failed, not a later one that failed because of it.
    if (!authenticateUserReply.user_name_found()) {
        m_statusMessage->show(tr("UserNameNotFound"), StatusTimeout);
        return;
    }
    if (!authenticateUserReply.user_password_decoded()) {
        m_statusMessage->show(tr("UserPasswordNotDecoded"), StatusTimeout);
        return;
    }
    if (!authenticateUserReply.user_session_inserted()) {
        m_statusMessage->show(tr("UserSessionNotInserted"), StatusTimeout);
        return;
    }

    AbstractConsoleView::userAuthenticated(bus.majorOpcode, bus.minorOpcode, bus.request, bus.majorErcode,
                                           bus.minorErcode, bus.reply);
    // Reached only after every check above. The dictionary comes last because a failure there
    // writes to the status bar, where it takes the place of the success text just shown.
    setSessionCaption(tr("ConsoleViewWindowTitle"), CaptionParts::UserAndServer);
    setPictureSearchPaths();
    setMode(m_loggedOnMode);
    loadDictionaryWords();
}

void ConsoleView::loadDictionaryWords()
{
    Hunspell* hunspell = ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance()->getSpellChecker();
    // Without a spell checker there is nothing to add words to, so the server is not asked.
    if (!hunspell) {
        return;
    }
    zarv::data::SelectDictionaryRequest request;
    request.set_dictionary_user_id(LoggedOnUser().user_id());
    const auto reply = ServerCall(common::SelectDictionary).call<zarv::data::SelectDictionaryReply>(request);
    // The success text is fetched under the base class's context, where its userAuthenticated
    // finds it; tr() here would search ConsoleView's. Both texts go into one message, since a
    // second one would replace the first.
    if (!reply) {
        // The session goes on without the user's own words; the success of
        // the log-on stays in sight beside the failure.
        m_statusMessage->show(QCoreApplication::translate("AbstractConsoleView", "AuthenticateUserNoEr")
                                  + QLatin1Char(' ') + tr("DictionaryWordsNotLoaded").arg(reply.failureText()),
                              StatusTimeout);
        return;
    }
    // Hunspell keeps added words in memory only, so they have to be loaded anew at each log-on.
    for (const zarv::data::Dictionary& dictionary : reply->dictionary()) {
        hunspell->add(dictionary.dictionary_word());
    }
}

// Serves both the menu and closeEvent. While logged off it quits at once without a question. While
// logged on, false comes from a declined question or a window that stays open, and in both cases
// the session is untouched.
bool ConsoleView::logOff()
{
    if (!isLoggedOn()) {
        QCoreApplication::quit();
        return true;
    }
    MessageBox box(MessageBox::Question, windowTitle(), tr("LogOffConfirmation"), MessageBox::Yes | MessageBox::No,
                   this);
    // No is the default, so that a stray Enter does not end the session. Closing the box without
    // an answer counts as No as well, because only Yes goes on.
    box.setDefaultButton(MessageBox::No);
    if (box.exec() != MessageBox::Yes) {
        return false;
    }
    // The session ends: every other window closes while it can still save
    // (Save or Discard, no Cancel); one that stays open all the same keeps
    // the user logged on.
    if (!closeOtherWindows()) {
        return false;
    }

    setWindowCaption(tr("ConsoleViewWindowTitle"), QString(), QString());
    // Comes before the server is called, so the session's actions are already disabled while the
    // log-off waits for its replies.
    setMode(m_loggedOffMode);
    RefusedWords refused;
    // Has to run before the two resets below: it reads the words from the spell checker and the id
    // of the logged-on user.
    const bool answered = endSessionOnServer(refused);
    ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance()->resetWhenFirstNeeded();
    LogonSession::Close();
    // Both warnings can appear in one log-off: if one word is refused and the server falls silent
    // at the next, the refused word is listed first and the missing reply is told after it.
    if (!refused.words.isEmpty()) {
        // The words go with the session: the user learns which to add again.
        refused.words.sort();
        MessageBox::warning(
            this, windowTitle(),
            tr("LogOffWordsRefused").arg(refused.words.join(QStringLiteral(", ")), ReplyFailureText(refused.verdict)),
            MessageBox::Ok);
    }
    if (!answered) {
        MessageBox::warning(this, windowTitle(),
                            tr("LogOffNoReply").arg(ReplyFailureText(ReplyVerdict::NoReplyArrived())), MessageBox::Ok);
    }
    // Quits even when the server did not answer, so a dead connection cannot keep the program
    // open.
    QCoreApplication::quit();
    return true;
}

// False means that no reply came. A server that answers but refuses to end the session still
// counts as having answered.
bool ConsoleView::endSessionOnServer(RefusedWords& refused)
{
    // A server that stopped answering holds the log-off for one time-out, not
    // for one per request.
    const MessageDispatcher::SharedDeadline deadline;
    // The words go first, while the session still exists. If the server falls silent here, the
    // request to end the session is not sent at all.
    if (!storeDictionaryWords(refused)) {
        return false;
    }
    // The log-off tells a session not ended, once, when it is done.
    return sendOwnChange(common::TerminateUserSession, common::Untagged, std::string(), NotDone::TellLater).outcome()
           != ReplyVerdict::Outcome::NoReply;
}

bool ConsoleView::closeOtherWindows()
{
    // Closing one window may destroy another in the list. A QPointer then turns null and the loop
    // below skips it, where a plain pointer would dangle.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Leaves out the console itself, hidden windows and top-level widgets that are not view
        // windows, such as menus.
        if (widget != this && widget->isVisible() && qobject_cast<AbstractViewWindow*>(widget)) {
            windows.append(widget);
        }
    }
    for (const QPointer<QWidget>& window : windows) {
        // Stops at the first window that stays open. With A, B and C in the list and B staying, A
        // is already closed and C is not asked.
        if (window && !EndWindow(window)) {
            return false;
        }
    }
    return true;
}

// Sends one request per word and waits for each reply. True means the server answered throughout,
// even if it refused words; those are handed back in refused.
bool ConsoleView::storeDictionaryWords(RefusedWords& refused)
{
    const int userId = LoggedOnUser().user_id();
    // The words end by the log-off's one deadline, and none is sent once the
    // server stopped answering.
    const ActionDeadline storing;
    for (const DictionaryEntry& entry :
         ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance()->getDictionaryEntries()) {
        zarv::data::InsertDictionaryRequest request;
        zarv::data::Dictionary* dictionary = request.mutable_dictionary();
        *dictionary = entry;
        // Has to follow the copy of the entry, which would otherwise overwrite the user id.
        dictionary->set_dictionary_user_id(userId);
        std::string payload;
        if (!request.SerializeToString(&payload)) {
            continue;
        }
        // Once the server no longer answers, the rest are not sent.
        ServerCall call(common::InsertDictionary);
        if (!call.send(payload)) {
            return false;
        }
        const ReplyVerdict verdict =
            JudgeOperationReply(common::InsertDictionary, call.majorErcode(), call.minorErcode(), call.reply());
        if (!verdict.accepted()) {
            // Only the first refusal's verdict is kept, to explain the whole list. If "foo" and
            // "baz" are refused and "bar" between them is accepted, the words are foo and baz with
            // the verdict on foo. With no refusal the verdict is left unset, so the caller tests
            // the words before it reads it.
            if (refused.words.isEmpty()) {
                refused.verdict = verdict;
            }
            refused.words.append(QString::fromStdString(entry.getWord()));
        }
    }
    return true;
}
