/*
 * Shows the user's message folders, the messages of the chosen folder and the chain of the clicked
 * message, and turns the user's actions into requests. The panes signal what the user wants; slots
 * here confirm it, build a protobuf request and pass it to send(). Tree and list mostly change in
 * the reply handlers, which signal the panes back, so that changes made in other windows can show
 * here too. Before another folder is loaded, modified messages are offered for saving, then the
 * panes are emptied and refilled from the select replies. A tree of modes decides which actions
 * are enabled.
 */
#include "product/client/view/messages/messagebrowserview.h"

#include "library/common/clock.h"
#include "library/core/lib/registry.h"
#include "library/core/proxy/messagereader.h"
#include "library/core/proxy/messagewriter.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/dialogs/createmessagedialog.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/dialogs/messagebrowseroptionsdialog.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/search/messagesearchdialog.h"
#include "library/gui/richtext/textdocument.h"
#include "library/gui/richtext/textreader.h"
#include "library/gui/framework/waitcursor.h"

#include "deletemessagefolderrequest3.pb.h"
#include "deletemessagerequest3.pb.h"
#include "deletemessageuserrequest3.pb.h"
#include "insertmessagefolderrequest3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "openmessagerequest3.pb.h"
#include "selectmessagefolderrequest3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "updatemessagefolderrequest3.pb.h"
#include "updatemessagerequest3.pb.h"
#include "updatemessageuserrequest3.pb.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimerEvent>
#include <QToolBar>

#include <ace/Log_Msg.h>

#include <new>
#include <vector>

namespace {

constexpr const char* Context = "MessageBrowserView";
constexpr const char* SharedContext = "Linguist";

using Texts = AbstractViewWindow::ActionTexts;
const Texts NewMessageFolderTexts = {"NewMessageFolder", ":icons/32x32/message-folder-create.png", nullptr,
                                     "NewMessageFolderToolTip"};
const Texts NewMessageTexts = {"NewMessage", ":icons/32x32/message-create.png", nullptr, "NewMessageToolTip"};
const Texts SaveTexts = {"Save", ":icons/32x32/save.png", "SaveStatusTip", "SaveToolTip"};
const Texts SaveAllTexts = {"SaveAll", ":icons/32x32/save-all.png", "SaveAllStatusTip", "SaveAllToolTip"};
const Texts EditMessageFolderTexts = {"EditMessageFolder", ":icons/32x32/message-folder-edit.png", nullptr,
                                      "EditMessageFolderToolTip"};
const Texts EditMessageTexts = {"EditMessage", ":icons/32x32/message-edit.png", nullptr, "EditMessageToolTip"};
const Texts DeleteMessageFolderTexts = {"DeleteMessageFolder", ":icons/32x32/message-folder-delete.png", nullptr,
                                        "DeleteMessageFolderToolTip"};
const Texts DeleteMessageTexts = {"DeleteMessage", ":icons/32x32/message-delete.png", nullptr, "DeleteMessageToolTip"};
const Texts SearchMessagesTexts = {"SearchMessages", ":icons/32x32/search.png", nullptr, nullptr};
const Texts RefreshTexts = {"Refresh", ":icons/32x32/refresh.png", nullptr, nullptr};
const Texts ViewPermissionsTexts = {"ViewPermissions", ":icons/32x32/message-permissions.png", nullptr, nullptr};
const Texts OptionsTexts = {"Options", ":icons/32x32/window-options.png", nullptr, nullptr};
const Texts CloseTexts = {"Close", nullptr, nullptr, nullptr};
const Texts AboutTexts = {"AboutZARV", nullptr, nullptr, nullptr};

const QString WindowIcon = QStringLiteral(":icons/32x32/message-browser.png");
const QString DeleteMessageFolderIcon = QStringLiteral(":icons/32x32/message-folder-delete.png");
const QString DeleteMessageIcon = QStringLiteral(":icons/32x32/message-delete.png");

// The constructor indexes this list by ModeIndex, so the order must be that of the enumeration: a
// name out of place would be registered for another mode, and a missing one would be read past the
// end.
const std::vector<const char*> ModeNames = {
    "modeStart",           "modeMessagesSelected", "modeMessageFolderSelected", "modeMessageFolderDeleted",
    "modeMessageSelected", "modeMessageModified",  "modeMessageReverted",       "modeMessageDeleted",
    "modeMessageSaved",    "modeMessagesSaved",
};

// Decides which record a request addresses: a received message is moved and deleted through the
// user's recipient row (the MessageUser requests), an own one through the message itself.
bool IsReceived(const zarv::data::Message& message)
{
    return message.message_user_is_recipient();
}

// Singles out a deletion that was refused because other rows still refer to the record. The delete
// handlers answer it with a plain explanation instead of the general failure report.
bool IsForeignKeyViolation(const ReplyVerdict& verdict)
{
    return !verdict.accepted() && verdict.sqlc() == common::ForeignKeyViolation;
}

}  // namespace


// The enabled state that each mode sets for each of the eleven actions it
// controls; a mode is entered after its parent, so the state in a mode is that
// of its chain of ancestors overlaid from the root down.
struct MessageBrowserModeValue
{
    MessageBrowserView::ModeIndex mode;
    // A pointer to member rather than an action, so that one static table serves all browser
    // windows; initializeMode binds it to its own window with this->*.
    QAction* const MessageBrowserView::*action;
    bool enabled;
};

// Actions created here without a menu are placed later by the initialize functions, which lets
// separators come before them. The body then works in a fixed order: connect the actions, register
// the modes, fill the reply table, and only then set up the panes, menus and tool bar.
MessageBrowserView::MessageBrowserView(QWidget* parent)
    : AbstractBrowserView(parent)
    , m_newMenu(m_fileMenu->addMenu(Linguist::tr("New")))
    , m_newMessageFolderAction(createAction(m_newMenu, Context, NewMessageFolderTexts))
    , m_newMessageAction(createAction(m_newMenu, Context, NewMessageTexts))
    , m_saveAction(createAction(nullptr, SharedContext, SaveTexts))
    , m_saveAllAction(createAction(nullptr, SharedContext, SaveAllTexts))
    , m_editMessageFolderAction(createAction(m_editMenu, Context, EditMessageFolderTexts))
    , m_editMessageAction(createAction(m_editMenu, Context, EditMessageTexts))
    , m_deleteMessageFolderAction(createAction(nullptr, Context, DeleteMessageFolderTexts))
    , m_deleteMessageAction(createAction(nullptr, Context, DeleteMessageTexts))
    , m_searchMessagesAction(createAction(nullptr, Context, SearchMessagesTexts))
    , m_refreshAction(createAction(m_viewMenu, SharedContext, RefreshTexts))
    , m_viewPermissionsAction(createAction(nullptr, SharedContext, ViewPermissionsTexts))
    , m_optionsAction(createAction(m_toolsMenu, Context, OptionsTexts))
    , m_closeAction(createAction(nullptr, SharedContext, CloseTexts))
    , m_aboutAction(createAction(m_helpMenu, SharedContext, AboutTexts))
{
    // The folder and message actions call the pane's overload without arguments, because the pane
    // knows what is selected. The pane's overload with an id or a record comes back to this window
    // through connectSignals.
    connect(m_newMessageFolderAction, &QAction::triggered, m_sidePane,
            qOverload<>(&MessageBrowserSidePaneTreeWidget::newMessageFolder));
    connect(m_newMessageAction, &QAction::triggered, m_sidePane,
            qOverload<>(&MessageBrowserSidePaneTreeWidget::newMessage));
    connect(m_saveAction, &QAction::triggered, this, &MessageBrowserView::saveMessage);
    connect(m_saveAllAction, &QAction::triggered, this, &MessageBrowserView::saveAllMessages);
    connect(m_editMessageFolderAction, &QAction::triggered, m_sidePane,
            qOverload<>(&MessageBrowserSidePaneTreeWidget::editMessageFolder));
    connect(m_editMessageAction, &QAction::triggered, m_mainPane,
            qOverload<>(&MessageBrowserMainPaneTreeWidget::editMessage));
    connect(m_deleteMessageFolderAction, &QAction::triggered, m_sidePane,
            qOverload<>(&MessageBrowserSidePaneTreeWidget::deleteMessageFolder));
    connect(m_deleteMessageAction, &QAction::triggered, m_mainPane,
            qOverload<>(&MessageBrowserMainPaneTreeWidget::deleteMessage));
    connect(m_searchMessagesAction, &QAction::triggered, this, &MessageBrowserView::searchMessages);
    connect(m_refreshAction, &QAction::triggered, this, &MessageBrowserView::viewRefresh);
    connect(m_viewPermissionsAction, &QAction::triggered, this, &MessageBrowserView::viewPermissionsToggled);
    connect(m_optionsAction, &QAction::triggered, this, &MessageBrowserView::toolsOptions);
    connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
    connect(m_aboutAction, &QAction::triggered, this, &MessageBrowserView::helpAbout);

    // Each mode's parent; the start has none.
    static const ModeIndex Parents[ModeCount] = {
        ModeStart,
        ModeStart,
        ModeMessagesSelected,
        ModeMessageFolderSelected,
        ModeMessageFolderSelected,
        ModeMessageSelected,
        ModeMessageModified,
        ModeMessageSelected,
        ModeMessageModified,
        ModeMessageModified,
    };
    // Each mode takes its parent's id from m_modes, so a parent needs a lower index than its
    // children. For example ModeMessageModified must be registered before ModeMessageReverted,
    // ModeMessageSaved and ModeMessagesSaved, which hang below it. The root passes -1, as it has
    // no parent.
    for (int mode = ModeStart; mode < ModeCount; ++mode) {
        m_modes[mode] = registerMode(mode == ModeStart ? -1 : m_modes[Parents[mode]], ModeNames[mode]);
    }

    // The delete handlers also take the verdict, because a refusal due to a foreign key gets its
    // own text.
    m_replyTable.add(common::DeleteMessageFolder, ReplyTable::AnyMinor, this,
                     &MessageBrowserView::handleDeleteMessageFolder);
    m_replyTable.add(common::DeleteMessage, ReplyTable::AnyMinor, this, &MessageBrowserView::handleDeleteMessage);
    m_replyTable.add(common::DeleteMessageUser, ReplyTable::AnyMinor, this,
                     &MessageBrowserView::handleDeleteMessageUser);
    m_replyTable.add(common::InsertMessageFolder, ReplyTable::AnyMinor, this,
                     &MessageBrowserView::handleInsertMessageFolder);
    m_replyTable.add(common::InsertMessage, ReplyTable::AnyMinor, this, &MessageBrowserView::handleInsertMessage);
    // The select handlers add a row for each record they are given. They take the window's own
    // replies, since the rows that another browser asked for belong to the folder shown there.
    m_replyTable.add(common::SelectMessageFolder, ReplyTable::AnyMinor, this,
                     &MessageBrowserView::handleSelectMessageFolder, ReplyTable::Takes::OwnSuccesses);
    m_replyTable.add(common::SelectMessage, ReplyTable::AnyMinor, this, &MessageBrowserView::handleSelectMessage,
                     ReplyTable::Takes::OwnSuccesses);
    m_replyTable.add(common::SelectMessageUser, ReplyTable::AnyMinor, this,
                     &MessageBrowserView::handleSelectMessageUser, ReplyTable::Takes::OwnSuccesses);
    m_replyTable.add(common::UpdateMessageFolder, ReplyTable::AnyMinor, this,
                     &MessageBrowserView::handleUpdateMessageFolder);
    // A move has its own handler because its request holds just the message id and the folder id.
    // handleUpdateMessage would put that nearly empty record into the row and render a chain from
    // it.
    m_replyTable.add(common::UpdateMessage, common::MoveMessage, this, &MessageBrowserView::handleMoveMessage);
    m_replyTable.add(common::UpdateMessage, ReplyTable::AnyMinor, this, &MessageBrowserView::handleUpdateMessage);
    m_replyTable.add(common::UpdateMessageUser, ReplyTable::AnyMinor, this,
                     &MessageBrowserView::handleUpdateMessageUser);

    connectSignals();
    // Reads the ids in m_modes, so it has to follow the loop that registers the modes.
    initializeMode();
    initializeWindow();
    initializeSidePane();
    initializeMainPane();
    initializeFileMenu();
    initializeEditMenu();
    initializeViewMenu();
    initializeStandardToolBar();
}

MessageBrowserView::~MessageBrowserView()
{
    m_chainTimer.stop();
}

// Wires both directions: this window's signals drive the slots of the panes, and the panes'
// signals come back to slots here. The connections are direct within the one GUI thread, so a pane
// has finished its change when an emit returns; the methods below rely on that when they ask the
// list for its state right after an emit.
void MessageBrowserView::connectSignals()
{
    using Side = MessageBrowserSidePaneTreeWidget;
    using Main = MessageBrowserMainPaneTreeWidget;
    using View = MessageBrowserView;
    connect(this, &View::addMessageFolderItem, m_sidePane, &Side::addMessageFolderItem);
    connect(this, &View::addMessageItem, m_mainPane, &Main::addMessageItem);
    connect(this, &View::moveMessageItem, m_mainPane, &Main::moveMessageItem);
    connect(this, &View::removeMessageFolderItem, m_sidePane, &Side::removeMessageFolderItem);
    connect(this, &View::removeMessageFolderMessageItems, m_mainPane, &Main::removeMessageFolderMessageItems);
    connect(this, &View::removeMessageItem, m_mainPane, &Main::removeMessageItem);
    connect(this, &View::resetSidePane, m_sidePane, &Side::resetPane);
    connect(this, &View::resetMainPane, m_mainPane, qOverload<int>(&Main::resetPane));
    connect(this, &View::resetMessageViewerPane, chainReader(), &QTextEdit::clear);
    connect(this, &View::showPanes, m_mainPane, &Main::showPane);
    connect(this, &View::showPanes, m_sidePane, &Side::showPane);
    connect(this, &View::updateMessageFolderItem, m_sidePane, &Side::updateMessageFolderItem);
    connect(this, qOverload<const zarv::data::Message&>(&View::updateMessageItem), m_mainPane,
            qOverload<const zarv::data::Message&>(&Main::updateMessageItem));
    connect(this, qOverload<QTreeWidgetItem*, int>(&View::updateMessageItem), m_mainPane,
            qOverload<QTreeWidgetItem*, int>(&Main::updateMessageItem));
    connect(m_sidePane, qOverload<const zarv::data::MessageFolder&>(&Side::deleteMessageFolder), this,
            &View::deleteMessageFolder);
    connect(m_sidePane, qOverload<const zarv::data::MessageFolder&>(&Side::editMessageFolder), this,
            &View::editMessageFolder);
    connect(m_sidePane, &Side::messageFolderItemSelected, this, &View::messageFolderItemSelected);
    connect(m_sidePane, &Side::messagesSelected, this, &View::messagesSelected);
    connect(m_sidePane, &Side::moveMessage, this, &View::moveMessage);
    connect(m_sidePane, qOverload<int>(&Side::newMessage), this, &View::newMessage);
    connect(m_sidePane, qOverload<int>(&Side::newMessageFolder), this, &View::newMessageFolder);
    connect(m_mainPane, qOverload<const zarv::data::Message&>(&Main::deleteMessage), this, &View::deleteMessage);
    connect(m_mainPane, qOverload<const zarv::data::Message&>(&Main::editMessage), this, &View::editMessage);
    // Qt calls the slots in the order of connection, and this order matters. messageItemClicked
    // ends in ModeMessageSelected, where Save is off; messageItemClickedUpdateActions then moves
    // on to the mode that fits the modified rows. Swapped, a click on a modified message would
    // leave Save and Save all disabled.
    connect(m_mainPane, &QTreeWidget::itemClicked, this, &View::messageItemClicked);
    connect(m_mainPane, &QTreeWidget::itemClicked, this, &View::messageItemClickedUpdateActions);
    connect(m_mainPane, &Main::resetMessageViewerPane, this, &View::resetMessageViewerPane);
    connect(m_mainPane, &Main::updateMessage, this, &View::updateMessage);
    // A mouse press changes the selection and so clears the old chain; itemClicked follows on
    // release and lets the new chain be rendered.
    connect(m_mainPane, &QTreeWidget::itemSelectionChanged, chainReader(), &QTextEdit::clear);
    // A message dropped on the list moves into the list's folder, as one
    // dropped on a folder does.
    connect(m_mainPane, &Main::moveMessage, this, &View::moveMessage);
    connect(m_mainPane, &Main::addresseesNotListed, this,
            [this](const QString& reason) { statusBar()->showMessage(reason); });
}

// Registers what each mode changes against its ancestors, then enters the start mode. Take
// ModeMessageSaved: ModeStart turns Save and Save all off, ModeMessageModified turns both on, and
// ModeMessageSaved turns Save off again, which leaves Save all on for the other modified rows.
// Refresh goes off in ModeMessageSelected and comes back in ModeMessagesSaved, when nothing is
// left to save.
void MessageBrowserView::initializeMode()
{
    using V = MessageBrowserView;
    static const MessageBrowserModeValue Values[] = {
        {ModeStart, &V::m_newMessageFolderAction, false},
        {ModeStart, &V::m_newMessageAction, false},
        {ModeStart, &V::m_saveAction, false},
        {ModeStart, &V::m_saveAllAction, false},
        {ModeStart, &V::m_editMessageFolderAction, false},
        {ModeStart, &V::m_editMessageAction, false},
        {ModeStart, &V::m_deleteMessageFolderAction, false},
        {ModeStart, &V::m_deleteMessageAction, false},
        {ModeStart, &V::m_searchMessagesAction, false},
        {ModeStart, &V::m_refreshAction, true},
        {ModeStart, &V::m_viewPermissionsAction, true},
        {ModeMessagesSelected, &V::m_newMessageAction, true},
        {ModeMessagesSelected, &V::m_newMessageFolderAction, true},
        {ModeMessagesSelected, &V::m_searchMessagesAction, true},
        {ModeMessagesSelected, &V::m_refreshAction, true},
        {ModeMessagesSelected, &V::m_editMessageFolderAction, false},
        {ModeMessageFolderSelected, &V::m_deleteMessageFolderAction, true},
        {ModeMessageFolderSelected, &V::m_editMessageFolderAction, true},
        {ModeMessageFolderDeleted, &V::m_deleteMessageFolderAction, false},
        {ModeMessageFolderDeleted, &V::m_editMessageFolderAction, false},
        {ModeMessageFolderDeleted, &V::m_searchMessagesAction, false},
        {ModeMessageSelected, &V::m_deleteMessageAction, true},
        {ModeMessageSelected, &V::m_editMessageAction, true},
        {ModeMessageSelected, &V::m_deleteMessageFolderAction, false},
        {ModeMessageSelected, &V::m_refreshAction, false},
        {ModeMessageSelected, &V::m_editMessageFolderAction, false},
        {ModeMessageModified, &V::m_saveAction, true},
        {ModeMessageModified, &V::m_saveAllAction, true},
        {ModeMessageDeleted, &V::m_deleteMessageAction, false},
        {ModeMessageDeleted, &V::m_editMessageAction, false},
        {ModeMessageDeleted, &V::m_saveAction, false},
        {ModeMessageSaved, &V::m_saveAction, false},
        {ModeMessagesSaved, &V::m_saveAction, false},
        {ModeMessagesSaved, &V::m_saveAllAction, false},
        {ModeMessagesSaved, &V::m_refreshAction, true},
    };
    // Stops the build when a line is added or lost without the count being changed along with it.
    static_assert(std::size(Values) == 35, "the modes set 35 values");
    for (const MessageBrowserModeValue& value : Values) {
        registerProp(m_modes[value.mode], Mode::Entering, this->*value.action, "enabled", value.enabled);
    }
    setMode(m_modes[ModeStart]);
}

void MessageBrowserView::initializeWindow()
{
    m_splitter->addWidget(chainReader());
    setSessionCaption(tr("MessageBrowserWindowTitle"));
    setWindowIcon(QIcon(WindowIcon));
    // The reader is the document's parent and deletes it.
    chainReader()->setDocument(new TextDocument(chainReader()));
    chainReader()->setReadOnly(true);
    // Must come after setReadOnly, which sets the interaction flags itself and would allow
    // selecting with the mouse again. Without interaction, the text in this pane can be neither
    // selected nor copied by the user.
    chainReader()->setTextInteractionFlags(Qt::NoTextInteraction);
    restoreGeometrySettings();
}

void MessageBrowserView::initializeSidePane()
{
    // With this policy Qt builds the context menu from the widget's own actions, so the list added
    // below is the menu, in that order. The main pane works the same way.
    m_sidePane->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_sidePane->addActions({m_newMessageFolderAction, m_editMessageFolderAction, m_deleteMessageFolderAction});
    m_sidePane->setFocus();
}

void MessageBrowserView::initializeMainPane()
{
    // The second click on a message opens it, see messageItemClicked; it must not fold or unfold
    // the rows below the message as well.
    m_mainPane->setExpandsOnDoubleClick(false);
    m_mainPane->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_mainPane->addActions({m_saveAction, m_editMessageAction, m_deleteMessageAction});
}

void MessageBrowserView::initializeFileMenu()
{
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_saveAction);
    m_fileMenu->addAction(m_saveAllAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_closeAction);
}

void MessageBrowserView::initializeEditMenu()
{
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_deleteMessageFolderAction);
    m_editMenu->addAction(m_deleteMessageAction);
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_searchMessagesAction);
}

void MessageBrowserView::initializeViewMenu()
{
    m_refreshAction->setIconVisibleInMenu(true);
    m_refreshAction->setStatusTip(tr("ViewRefreshStatusTip"));
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(m_viewPermissionsAction);
    // Checkable, so that triggered passes the new state to viewPermissionsToggled and
    // handleSelectMessage can read it back for rows that arrive later.
    m_viewPermissionsAction->setCheckable(true);
    m_viewPermissionsAction->setChecked(false);
    m_viewPermissionsAction->setIconVisibleInMenu(true);
    m_viewPermissionsAction->setStatusTip(tr("ViewPermissionsStatusTip"));
}

void MessageBrowserView::initializeStandardToolBar()
{
    AbstractViewWindow::initializeStandardToolBar();
    const QList<QList<QAction*>> groups = {
        {m_newMessageFolderAction, m_newMessageAction},
        {m_saveAction, m_saveAllAction},
        {m_editMessageFolderAction, m_editMessageAction},
        {m_deleteMessageFolderAction, m_deleteMessageAction},
        {m_refreshAction},
        {m_viewPermissionsAction},
        {m_searchMessagesAction},
        {m_optionsAction},
    };
    for (const QList<QAction*>& group : groups) {
        m_standardToolBar->addActions(group);
        m_standardToolBar->addSeparator();
    }
}

// Shows the wait cursor until the request is answered. The handlers for the reply run before this
// returns: moveMessage keeps its dragged record for just that long, and the loading code counts
// the rows straight after the selects. Callers that need the outcome, such as saveAllMessages,
// look at the verdict, which is empty when there is none; the others leave the outcome to the
// reply handlers.
std::optional<ReplyVerdict> MessageBrowserView::send(common::Opcode majorOpcode,
                                                     common::Opcode minorOpcode,
                                                     const google::protobuf::MessageLite& request)
{
    utils::WaitCursor waitCursor(true);
    return sendRequest(majorOpcode, minorOpcode, request);
}

// Accepts a row at any depth and goes up to the message's own row, which carries the record. The
// edited record is returned, with changes that are not saved yet. The caller must pass an item
// that belongs to a message: a null item or one without such a row throws.
zarv::data::Message MessageBrowserView::getMessage(const QTreeWidgetItem* item) const
{
    const QTreeWidgetItem* row = item ? m_mainPane->getTopLevelItem(item) : nullptr;
    if (!row) {
        throw std::bad_alloc();
    }
    return MessageOf(row, recorditems::EditedMessageRole);
}

// Loading

void MessageBrowserView::messagesSelected()
{
    // In activation mode 1 the root shows just the messages that lie in the root folder itself; in
    // the other modes it shows the user's messages from all folders.
    const bool rootOnly = MessageBrowserOptionsDialog::GetActivationMode() == 1;
    utils::WaitCursor waitCursor(true);
    // Saving comes before the reset, because the reset drops the rows that hold the edits. After a
    // failed save nothing is emptied and nothing is loaded.
    if (!saveAllMessages()) {
        keepListAfterFailedSave();
        return;
    }
    const zarv::data::User& user = LoggedOnUser();
    // The panes are emptied before the selects go out. The reply handlers add their rows while
    // send() runs, so a later reset would throw away what was just loaded.
    emit resetSidePane();
    emit resetMainPane(user.user_message_folder_id());
    emit resetMessageViewerPane();

    zarv::data::SelectMessageFolderRequest folders;
    folders.set_message_folder_user_id(user.user_id());
    folders.set_message_folder_parent_id(user.user_message_folder_id());
    send(common::SelectMessageFolder, common::Untagged, folders);
    selectMessages(user.user_message_folder_id(), !rootOnly);
    finishLoading();
    setMode(m_modes[ModeMessagesSelected]);
}

// Takes the same steps as messagesSelected, but leaves the folder tree alone and asks for the
// messages of the one folder.
void MessageBrowserView::messageFolderItemSelected(const zarv::data::MessageFolder& messageFolder)
{
    utils::WaitCursor waitCursor(true);
    if (!saveAllMessages()) {
        keepListAfterFailedSave();
        return;
    }
    emit resetMainPane(messageFolder.message_folder_id());
    emit resetMessageViewerPane();
    selectMessages(messageFolder.message_folder_id(), false);
    finishLoading();
    setMode(m_modes[ModeMessageFolderSelected]);
}

void MessageBrowserView::keepListAfterFailedSave()
{
    // The list keeps the rows and the ticks whose save failed; the tree shows
    // the folder that the list still shows.
    m_sidePane->selectMessageFolderItem(m_mainPane->messageFolderId());
}

// Two requests fill the one list: messages the user wrote, found by their author, and messages she
// received, found by her recipient rows. The folder sits in a different field for each, because
// author and recipient file the same message separately. For the whole tree both folder fields
// stay unset, so that the user id alone selects.
void MessageBrowserView::selectMessages(int messageFolderId, bool wholeTree)
{
    const zarv::data::User& user = LoggedOnUser();
    zarv::data::SelectMessageRequest own;
    own.set_message_user_id(user.user_id());
    zarv::data::SelectMessageUserRequest received;
    received.set_message_user_user_id(user.user_id());
    if (!wholeTree) {
        own.set_message_folder_id(messageFolderId);
        received.set_message_user_message_folder_id(messageFolderId);
    }
    send(common::SelectMessage, common::Untagged, own);
    send(common::SelectMessageUser, common::Untagged, received);
}

void MessageBrowserView::finishLoading()
{
    // An empty list does not take the focus here, and there is no selection to clear. With rows,
    // no message is selected after loading, so the chain pane stays empty until one is clicked.
    if (m_mainPane->topLevelItemCount() > 0) {
        m_mainPane->scrollToTop();
        m_mainPane->clearSelection();
        m_mainPane->setFocus();
    }
}

// What is reloaded depends on the selected row of the folder tree: the root loads the root view, a
// folder loads that folder, and without a selection both panes are merely shown. Both reloads go
// through saveAllMessages, so a refresh may first ask about modified messages and is given up when
// saving them fails.
void MessageBrowserView::viewRefresh()
{
    const QTreeWidgetItem* item = m_sidePane->getSelectedTreeWidgetItem();
    if (!item) {
        emit showPanes();
    } else if (item->type() == recorditems::RootMessageFolderItem) {
        messagesSelected();
    } else if (item->type() == recorditems::MessageFolderItem) {
        if (const auto folder = MessageFolderOf(item)) {
            messageFolderItemSelected(*folder);
        }
    }
    m_mainPane->setFocus();
}

// Folders

void MessageBrowserView::newMessageFolder(int messageFolderParentId)
{
    bool accepted = false;
    const QString name = QInputDialog::getText(this, tr("NewMessageFolderInputDialog"), tr("MessageFolderName"),
                                               QLineEdit::Normal, QString(), &accepted);
    // Cancel and an empty name both end without a request.
    if (!accepted || name.isEmpty()) {
        return;
    }
    // The record is filled in whole because handleInsertMessageFolder builds the new tree item
    // from this same request and adds just the id that the server assigned.
    zarv::data::InsertMessageFolderRequest request;
    zarv::data::MessageFolder* folder = request.mutable_message_folder();
    folder->set_message_folder_user_id(LoggedOnUser().user_id());
    folder->set_message_folder_parent_id(messageFolderParentId);
    folder->set_message_folder_name(name.toStdString());
    folder->set_message_folder_description(std::string());
    folder->set_message_folder_properties(0);
    // The creation date is taken in universal time, not in the local time of the user.
    folder->set_message_folder_creation_date(DbTimestamp(common::Clock::universalTime()).toDbString());
    zarv::data::SecurityDescriptor* descriptor = folder->mutable_message_folder_security_descriptor();
    descriptor->set_active(1);
    descriptor->set_active_region(std::string());
    descriptor->set_active_from("00:00:00");
    descriptor->set_active_to("00:00:00");
    descriptor->set_audits(0);
    descriptor->set_password(std::string());
    descriptor->set_permissions(0);
    descriptor->set_session_duration(0);
    descriptor->set_expiration_date(DbTimestamp::m_MaxTimestamp);
    descriptor->set_expiration_action(0);
    send(common::InsertMessageFolder, common::Untagged, request);
}

void MessageBrowserView::editMessageFolder(const zarv::data::MessageFolder& messageFolder)
{
    bool accepted = false;
    const QString name =
        QInputDialog::getText(this, tr("EditMessageFolderInputDialog"), tr("MessageFolderName"), QLineEdit::Normal,
                              QString::fromStdString(messageFolder.message_folder_name()), &accepted);
    if (!accepted || name.isEmpty()) {
        return;
    }
    // Only the id and the new name travel. handleUpdateMessageFolder passes this same record on to
    // the tree, so the pane must not expect other fields in it.
    zarv::data::UpdateMessageFolderRequest request;
    request.mutable_message_folder()->set_message_folder_id(messageFolder.message_folder_id());
    request.mutable_message_folder()->set_message_folder_name(name.toStdString());
    send(common::UpdateMessageFolder, common::Untagged, request);
}

void MessageBrowserView::deleteMessageFolder(const zarv::data::MessageFolder& messageFolder)
{
    QMessageBox box(QMessageBox::Question, tr("DeleteMessageFolderDialogTitle"), tr("DeleteMessageFolderDialogText"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setWindowIcon(QIcon(DeleteMessageFolderIcon));
    box.setInformativeText(QString::fromStdString(messageFolder.message_folder_name()));
    // Cancel is the default, so that pressing Enter by habit deletes nothing; deleteMessage does
    // the same.
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok) {
        return;
    }
    // Whether the folder is empty is not checked here. The server refuses a folder still in use
    // with a foreign key violation, and handleDeleteMessageFolder explains that to the user.
    zarv::data::DeleteMessageFolderRequest request;
    request.set_message_folder_id(messageFolder.message_folder_id());
    send(common::DeleteMessageFolder, common::Untagged, request);
}

// Messages

void MessageBrowserView::newMessage(int messageFolderId)
{
    zarv::data::InsertMessageRequest request;
    zarv::data::Message* message = request.mutable_message();
    MessageWriter(*message, LoggedOnUser()).setFolderId(messageFolderId);
    // The dialog gets a pointer to the message inside the request, which stays owned by the
    // request. The request is declared first and therefore outlives the dialog.
    CreateMessageDialog dialog(message, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The row and the editor window come from handleInsertMessage, once the server has assigned
    // the id.
    send(common::InsertMessage, common::Untagged, request);
}

// Opens a received message in the reader and an own one in the editor. The record goes along
// whole, including a chain text that renderChain has stored in it.
void MessageBrowserView::editMessage(const zarv::data::Message& message)
{
    zarv::data::OpenMessageRequest request;
    *request.mutable_message() = message;
    send(IsReceived(message) ? common::OpenMessageReaderView : common::OpenMessageEditorView, common::Untagged,
         request);
}

void MessageBrowserView::updateMessage(const zarv::data::Message& message)
{
    displayMessageChain(message, false, false, false, false);
}

void MessageBrowserView::moveMessage(const zarv::data::Message& message, int messageFolderId)
{
    // Kept for movedMessage: a message dragged here from another browser need not have a row in
    // this list, and the move request holds only ids. It has to be set before send(), within which
    // the reply is handled.
    m_draggedMessage = message;
    if (IsReceived(message)) {
        zarv::data::UpdateMessageUserRequest request;
        zarv::data::Message* moved = request.mutable_message();
        // A recipient row is identified by message and user together. message_id is set as well,
        // because movedMessage looks the row up by that field. Moving received message 12 to
        // folder 5 thus sends 12 in both id fields and 5 as the recipient's folder; the author's
        // own folder is not mentioned.
        moved->set_message_id(message.message_id());
        moved->set_message_user_message_id(message.message_id());
        moved->set_message_user_user_id(LoggedOnUser().user_id());
        moved->set_message_user_message_folder_id(messageFolderId);
        send(common::UpdateMessageUser, common::MoveMessage, request);
    } else {
        zarv::data::UpdateMessageRequest request;
        request.mutable_message()->set_message_id(message.message_id());
        request.mutable_message()->set_message_folder_id(messageFolderId);
        send(common::UpdateMessage, common::MoveMessage, request);
    }
    // Dropped again at once, so that a later move is not matched against an old drag.
    m_draggedMessage.reset();
}

void MessageBrowserView::deleteMessage(const zarv::data::Message& message)
{
    QMessageBox box(QMessageBox::Question, tr("DeleteMessageDialogTitle"), tr("DeleteMessageDialogText"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setWindowIcon(QIcon(DeleteMessageIcon));
    box.setMinimumWidth(400);
    box.setInformativeText(QString::fromStdString(message.message_subject()));
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok) {
        return;
    }
    // For a received message only the user's recipient row is deleted; the author's message and
    // the rows of other recipients are not part of the request. An own message is deleted itself.
    if (IsReceived(message)) {
        zarv::data::DeleteMessageUserRequest request;
        request.set_message_user_user_id(LoggedOnUser().user_id());
        request.set_message_user_message_id(message.message_id());
        send(common::DeleteMessageUser, common::Untagged, request);
    } else {
        zarv::data::DeleteMessageRequest request;
        request.set_message_id(message.message_id());
        request.set_message_subject(message.message_subject());
        send(common::DeleteMessage, common::Untagged, request);
    }
}

void MessageBrowserView::saveMessage()
{
    // The current item may be a row below the message, so the lookup goes up to the message's row.
    // With no current row there is nothing to save.
    const QTreeWidgetItem* item = m_mainPane->currentItem();
    const QTreeWidgetItem* row = item ? m_mainPane->getTopLevelItem(item) : nullptr;
    if (!row) {
        return;
    }
    zarv::data::Message edited;
    zarv::data::Message saved;
    // isMessageModified fills in both records, so IsReceived may look at the edited one only after
    // it. Received messages are not sent, as in saveAllMessages.
    if (!m_mainPane->isMessageModified(row, edited, saved) || IsReceived(edited)) {
        return;
    }
    zarv::data::UpdateMessageRequest request;
    *request.mutable_message() = edited;
    send(common::UpdateMessage, common::Untagged, request);
}

// Tells the caller whether it may discard the list: true when nothing was modified, when the user
// declined to save, or when all updates were accepted. False means that at least one update was
// refused or had no verdict; loading another folder and closing the window then stop, so that the
// edits stay in their rows.
bool MessageBrowserView::saveAllMessages()
{
    QList<QString> subjects;
    if (!m_mainPane->isMessageModified(subjects)) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, tr("SaveModifiedPermissionsConfirmationWindowTitle"),
                    tr("SaveModifiedPermissionsConfirmation"), QMessageBox::Yes | QMessageBox::No, this);
    box.setInformativeText(subjects.join(QStringLiteral("<br>")));
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) {
        // Declining counts as success: the caller goes on, and the edits are lost with the rows
        // when the list is reset or the window closes.
        setMode(m_modes[ModeMessageReverted]);
        return true;
    }
    // Each reply refreshes its row, which may move it: the records are
    // gathered before the first one is sent.
    std::vector<zarv::data::Message> modified;
    for (int index = 0; index < m_mainPane->topLevelItemCount(); ++index) {
        zarv::data::Message edited;
        zarv::data::Message saved;
        if (m_mainPane->isMessageModified(m_mainPane->topLevelItem(index), edited, saved) && !IsReceived(edited)) {
            modified.push_back(edited);
        }
    }
    bool allSaved = true;
    for (const zarv::data::Message& message : modified) {
        zarv::data::UpdateMessageRequest request;
        *request.mutable_message() = message;
        // The request is sent before allSaved is looked at, so one failure does not hold back the
        // rest. With three messages of which the second is refused, allSaved goes true, false,
        // false, the third is still stored, and the result is false.
        const std::optional<ReplyVerdict> verdict = send(common::UpdateMessage, common::Untagged, request);
        allSaved = allSaved && verdict && verdict->accepted();
    }
    return allSaved;
}

void MessageBrowserView::searchMessages()
{
    // The search starts from the selected folder; when the selection yields no folder record, no
    // dialog opens.
    const auto folder = MessageFolderOf(m_sidePane->getSelectedTreeWidgetItem());
    if (!folder) {
        return;
    }
    MessageSearchDialog dialog(folder->message_folder_id(), LoggedOnUser().user_id(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The choice is held in a local, so that it stays alive while the loop opens one window per
    // message.
    const zarv::data::Messages chosen = dialog.selectedMessages();
    for (const zarv::data::Message& message : chosen.message()) {
        editMessage(message);
    }
}

void MessageBrowserView::toolsOptions()
{
    MessageBrowserOptionsDialog dialog(this);
    dialog.exec();
}

void MessageBrowserView::viewPermissionsToggled(bool checked)
{
    // Applies to the whole list, not just the current message. handleSelectMessage calls this too,
    // with the current state of the action.
    if (checked) {
        m_mainPane->expandAll();
    } else {
        m_mainPane->collapseAll();
    }
}

void MessageBrowserView::handleOpenMessage(const zarv::data::Message& message)
{
    // Nothing is sent for an own message, for a record without the properties field, or for a
    // message already read.
    if (!IsReceived(message) || !message.has_message_user_properties()
        || (message.message_user_properties() & (1 << MessageProxy::Unread)) == 0) {
        return;
    }
    zarv::data::UpdateMessageUserRequest request;
    zarv::data::Message* read = request.mutable_message();
    read->set_message_id(message.message_id());
    read->set_message_user_message_id(message.message_id());
    read->set_message_user_user_id(LoggedOnUser().user_id());
    // Unread is a bit number, not a mask, hence the shift. Were it 2, the mask would be 4, and
    // properties of 6 would go out as 2; the other bits keep their values.
    read->set_message_user_properties(message.message_user_properties() & ~(1 << MessageProxy::Unread));
    // The row shows the message read only once the server took it so.
    const std::optional<ReplyVerdict> verdict = send(common::UpdateMessageUser, common::Untagged, request);
    // handleUpdateMessageUser passes over this reply, because its minor opcode is not a move, so
    // the row is updated here.
    if (verdict && verdict->accepted()) {
        m_mainPane->handleOpenMessage(message);
    }
}

// The chain viewer and its cache

void MessageBrowserView::messageItemClicked(QTreeWidgetItem* treeWidgetItem, int)
{
    QTreeWidgetItem* top = treeWidgetItem ? m_mainPane->getTopLevelItem(treeWidgetItem) : nullptr;
    if (!top) {
        throw std::bad_alloc();
    }
    utils::WaitCursor waitCursor(true);
    // The list's slot runs within this emit, so getMessage below reads the record after it.
    emit updateMessageItem(top, 0);
    const zarv::data::Message message = getMessage(top);
    // Three cases. A message other than the cached one is rendered and starts the timer. A second
    // click on the same message while the timer runs opens it, provided the click hit the
    // message's own row and not one below it. Otherwise the chain is rendered again. So a first
    // click on message 12 shows its chain, a second one soon after opens it, and one after the
    // timer has run out finds the cached id reset and shows the chain again.
    if (m_cachedMessage.message_id() != message.message_id()) {
        m_chainTimer.stop();
        renderChain(message);
    } else if (m_chainTimer.isActive()) {
        if (treeWidgetItem == top) {
            // Takes the wait cursor back before the message is opened; send() sets its own while
            // the request runs.
            waitCursor.restore();
            editMessage(m_cachedMessage);
        }
    } else {
        renderChain(message);
    }
    setMode(m_modes[ModeMessageSelected]);
}

void MessageBrowserView::renderChain(const zarv::data::Message& message)
{
    // A copy, because the chain text is written into it below and must not get into the row's
    // record.
    m_cachedMessage = message;
    const auto [whole, parents] = getMessageChain(m_cachedMessage, false, false, false, false);
    chainReader()->clear();
    chainReader()->setHtml(whole);
    // The reader shows the whole chain, so a received message carries all of it. The editor holds
    // the own message's body itself and shows below it only the chain that it answers, so an own
    // message carries just the parents' part.
    if (IsReceived(m_cachedMessage)) {
        m_cachedMessage.set_message_chain_cache(whole.toStdString());
    } else {
        m_cachedMessage.set_message_parent_chain_cache(parents.toStdString());
    }
    // Starting also replaces a timer that still runs, so the time counts from the latest
    // rendering.
    m_chainTimer.start(static_cast<int>(m_chainCacheInterval.count()), this);
}

void MessageBrowserView::messageItemClickedUpdateActions(QTreeWidgetItem* treeWidgetItem, int)
{
    // Save acts on the current message and Save all on the whole list, so the two are judged
    // apart. With messages 12 and 15 modified, a click on 12 enables both; a click on an
    // unmodified message leaves Save all alone enabled; with nothing modified both are off.
    const QTreeWidgetItem* top = treeWidgetItem ? m_mainPane->getTopLevelItem(treeWidgetItem) : nullptr;
    if (top && m_mainPane->isMessageModified(top)) {
        setMode(m_modes[ModeMessageModified]);
    } else if (m_mainPane->isMessageModified()) {
        setMode(m_modes[ModeMessageSaved]);
    } else {
        setMode(m_modes[ModeMessagesSaved]);
    }
}

void MessageBrowserView::timerEvent(QTimerEvent* event)
{
    // Events of other timers of this window are left alone.
    if (event->timerId() != m_chainTimer.timerId()) {
        return;
    }
    // A QBasicTimer fires again and again until it is stopped. The emptied record no longer
    // matches the id of a listed message, so the next click renders the chain anew; the chain on
    // display stays as it is.
    m_chainTimer.stop();
    m_cachedMessage = zarv::data::Message();
}

void MessageBrowserView::closeEvent(QCloseEvent* event)
{
    // Asks about modified messages first. Only a failed save keeps the window open; a user who
    // declines to save closes it and gives the edits up.
    if (!saveAllMessages()) {
        // The edits whose save failed are still in the list.
        QMessageBox::warning(this, QCoreApplication::applicationName(), tr("PermissionsNotSaved"));
        event->ignore();
        return;
    }
    AbstractBrowserView::closeEvent(event);
}

// Replies

void MessageBrowserView::showInformation(const QString& text)
{
    QMessageBox::information(this, QCoreApplication::applicationName(), text);
}

void MessageBrowserView::handleDeleteMessageFolder(const BusReply& bus,
                                                   const zarv::data::DeleteMessageFolderRequest& request,
                                                   const zarv::data::DeleteMessageFolderReply&,
                                                   const ReplyVerdict& verdict)
{
    if (verdict.accepted()) {
        // The folder goes from the tree and its messages go from the list, each by the id in the
        // request, as the reply is not read.
        emit removeMessageFolderItem(request.message_folder_id());
        emit removeMessageFolderMessageItems(request.message_folder_id());
        setMode(m_modes[ModeMessageFolderDeleted]);
    } else if (IsForeignKeyViolation(verdict)) {
        showInformation(tr("CannotDeleteNonEmptyMessageFolder"));
    } else {
        reportFailedReply(bus, verdict);
    }
}

void MessageBrowserView::handleDeleteMessage(const BusReply& bus,
                                             const zarv::data::DeleteMessageRequest& request,
                                             const zarv::data::DeleteMessageReply&,
                                             const ReplyVerdict& verdict)
{
    if (verdict.accepted()) {
        emit removeMessageItem(request.message_id());
        setMode(m_modes[ModeMessageDeleted]);
    } else if (IsForeignKeyViolation(verdict)) {
        showInformation(tr("CannotDeleteReferencedMessage"));
    } else {
        reportFailedReply(bus, verdict);
    }
}

void MessageBrowserView::handleDeleteMessageUser(const BusReply& bus,
                                                 const zarv::data::DeleteMessageUserRequest& request,
                                                 const zarv::data::DeleteMessageUserReply&,
                                                 const ReplyVerdict& verdict)
{
    if (verdict.accepted()) {
        // Another user's recipient row (an addressee removed in an editor)
        // leaves the author's message listed, and so does the user's own
        // recipient row of a message she addressed to herself.
        const QTreeWidgetItem* row = m_mainPane->findMessageItem(request.message_user_message_id());
        // The list shows one row per message id, and its saved record tells whose copy that is. An
        // own copy stays; a received one is removed, and so is the id when no row is found, which
        // then only sets the mode.
        if (request.message_user_user_id() == LoggedOnUser().user_id()
            && (!row || IsReceived(MessageOf(row, recorditems::SavedMessageRole)))) {
            emit removeMessageItem(request.message_user_message_id());
            setMode(m_modes[ModeMessageDeleted]);
        }
    } else if (IsForeignKeyViolation(verdict)) {
        showInformation(tr("CannotDeleteReferencedMessage"));
    } else {
        reportFailedReply(bus, verdict);
    }
}

void MessageBrowserView::handleInsertMessageFolder(const BusReply&,
                                                   const zarv::data::InsertMessageFolderRequest& request,
                                                   const zarv::data::InsertMessageFolderReply& reply)
{
    // The reply brings just the new id; the rest of the new row comes from the request.
    zarv::data::MessageFolder folder = request.message_folder();
    folder.set_message_folder_id(reply.message_folder_id());
    emit addMessageFolderItem(folder);
}

void MessageBrowserView::handleInsertMessage(const BusReply& bus,
                                             const zarv::data::InsertMessageRequest& request,
                                             const zarv::data::InsertMessageReply& reply)
{
    zarv::data::Message message = request.message();
    message.set_message_id(reply.message_id());
    emit addMessageItem(message);
    // Only the window that asked for the message opens it. With two browsers open, both can add
    // the row, but one editor appears, not two.
    if (bus.sentHere) {
        zarv::data::OpenMessageRequest open;
        *open.mutable_message() = message;
        send(common::OpenMessageEditorView, common::Untagged, open);
    }
}

void MessageBrowserView::handleSelectMessageFolder(const BusReply&, const zarv::data::SelectMessageFolderReply& reply)
{
    for (const zarv::data::MessageFolder& folder : reply.message_folder()) {
        emit addMessageFolderItem(folder);
    }
}

void MessageBrowserView::handleSelectMessage(const BusReply&, const zarv::data::SelectMessageReply& reply)
{
    for (const zarv::data::Message& message : reply.message()) {
        emit addMessageItem(message);
    }
    // New tree rows start out collapsed, so the state of the View permissions action is applied
    // once more after they were added.
    viewPermissionsToggled(m_viewPermissionsAction->isChecked());
}

void MessageBrowserView::handleSelectMessageUser(const BusReply&, const zarv::data::SelectMessageUserReply& reply)
{
    // These rows join the own messages in the same list, whose request selectMessages sends first.
    for (const zarv::data::Message& message : reply.message()) {
        emit addMessageItem(message);
    }
}

void MessageBrowserView::handleUpdateMessageFolder(const BusReply&,
                                                   const zarv::data::UpdateMessageFolderRequest& request,
                                                   const zarv::data::UpdateMessageFolderReply&)
{
    emit updateMessageFolderItem(request.message_folder());
}

void MessageBrowserView::setModeFromList()
{
    // Derives the mode from the rows after an update, where messageItemClickedUpdateActions
    // derives it from a click. Suppose 12 and 15 were modified and 12 has just been saved: with 12
    // current, Save goes off and Save all stays on; with 15 current, or with no current row, both
    // stay on.
    if (!m_mainPane->isMessageModified()) {
        setMode(m_modes[ModeMessagesSaved]);
        return;
    }
    setMode(m_modes[ModeMessageModified]);
    const QTreeWidgetItem* current = m_mainPane->currentItem();
    if (current && m_mainPane->getTopLevelItem(current) && !m_mainPane->isMessageModified(current)) {
        setMode(m_modes[ModeMessageSaved]);
    }
}

void MessageBrowserView::handleUpdateMessage(const BusReply&,
                                             const zarv::data::UpdateMessageRequest& request,
                                             const zarv::data::UpdateMessageReply&)
{
    utils::WaitCursor waitCursor(true);
    emit updateMessageItem(request.message());
    // Renders the chain with the stored state of the message. This goes straight to the reader and
    // leaves m_cachedMessage and its timer untouched.
    const auto [whole, parents] = getMessageChain(request.message(), false, false, false, false);
    chainReader()->clear();
    chainReader()->setHtml(whole);
    // Has to come after updateMessageItem, since it asks the list which rows are still modified.
    setModeFromList();
}

// Finds the full record behind a move, whose request holds only ids. A row in this list comes
// first, in its saved state without pending edits; failing that, the record being dragged, if this
// window sent the move and the ids agree. The result is empty when another window moved a message
// that is not listed here, or when the record found is the other copy of a message sent to
// oneself; the caller then changes nothing.
std::optional<zarv::data::Message>
MessageBrowserView::movedMessage(const BusReply& bus, const zarv::data::Message& request, bool received) const
{
    std::optional<zarv::data::Message> moved;
    if (const QTreeWidgetItem* row = m_mainPane->findMessageItem(request.message_id())) {
        moved = MessageOf(row, recorditems::SavedMessageRole);
    } else if (bus.sentHere && m_draggedMessage && m_draggedMessage->message_id() == request.message_id()) {
        moved = m_draggedMessage;
    }
    // A message that the user addressed to herself is her own and received:
    // moving one copy leaves the other where it lies.
    if (moved && IsReceived(*moved) != received) {
        return std::nullopt;
    }
    return moved;
}

void MessageBrowserView::handleMoveMessage(const BusReply& bus,
                                           const zarv::data::UpdateMessageRequest& request,
                                           const zarv::data::UpdateMessageReply&)
{
    if (auto moved = movedMessage(bus, request.message(), false)) {
        // The record still names the old folder, so the new one is written into it before the list
        // gets it.
        MessageWriter(*moved).setFolderId(request.message().message_folder_id());
        emit moveMessageItem(*moved);
    }
}

void MessageBrowserView::handleUpdateMessageUser(const BusReply& bus,
                                                 const zarv::data::UpdateMessageUserRequest& request,
                                                 const zarv::data::UpdateMessageUserReply&)
{
    // Other updates of a recipient row, such as marking a message read in handleOpenMessage, do
    // not change where it lies.
    if (bus.minorOpcode != common::MoveMessage) {
        return;
    }
    if (auto moved = movedMessage(bus, request.message(), true)) {
        MessageWriter(*moved).setFolderId(request.message().message_user_message_folder_id());
        emit moveMessageItem(*moved);
    }
}
