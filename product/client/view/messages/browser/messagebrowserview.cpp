/*
 * Builds the message browser window and routes what the user does in it to the parts that do the
 * work. An edit or delete action first calls a slot without arguments on a pane; the pane emits a
 * signal of the same name that carries the record, and the window's slot for that signal hands it
 * to m_folders or m_messages. Loading, the message chain and the replies have parts of their own.
 * The parts share the panes and m_modes, whose current mode decides which of the controlled
 * actions are enabled. Closing the window saves the edited messages first, and a failed save keeps
 * it open.
 */
#include "product/client/view/messages/browser/messagebrowserview.h"

#include "library/gui/dialogs/messagebrowseroptionsdialog.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/serverfailuretext.h"
#include "library/gui/framework/settings.h"
#include "library/gui/framework/standingstatusmessage.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/textreader.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTimerEvent>
#include <QToolBar>

#include <iterator>
#include <new>

namespace {

// Spelled like the context in which messagebrowser::Tr looks up its texts; the two have to change
// together.
constexpr const char* Context = "MessageBrowserView";
constexpr const char* SharedContext = "Linguist";

using Texts = AbstractViewWindow::ActionTexts;
// The fields are the text's id, the icon's path, the id of the status tip and the id of the tool
// tip. A null field gives nothing of that kind here: Refresh and ViewPermissions, for example, get
// their status tips in initializeViewMenu.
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
const Texts BrowserViewPermissionsTexts = {"ViewPermissions", ":icons/32x32/message-permissions.png", nullptr, nullptr};
const Texts OptionsTexts = {"Options", ":icons/32x32/window-options.png", nullptr, nullptr};
const Texts CloseTexts = {"Close", nullptr, nullptr, nullptr};
const Texts BrowserAboutTexts = {"AboutZARV", nullptr, nullptr, nullptr};

const QString BrowserWindowIcon = QStringLiteral(":icons/32x32/message-browser.png");

}  // namespace

// The enabled state that each mode sets for each of the eleven actions it
// controls; a mode is entered after its parent, so the state in a mode is that
// of its chain of ancestors overlaid from the root down.
struct MessageBrowserModeValue
{
    MessageBrowserModes::Index mode;
    // A pointer to member rather than an action, so that one static table serves every window;
    // this->*action then picks the action of the window at hand.
    QAction* const MessageBrowserView::*action;
    bool enabled;
};

// Members are built in the order of their declaration in the class, not in the order written here.
// Keep m_newMenu ahead of the actions created in it, and m_modes, m_panes and m_messages ahead of
// the parts that receive them. Actions created with a null menu are added later by the initialize
// functions, which place them after a separator.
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
    , m_viewPermissionsAction(createAction(nullptr, SharedContext, BrowserViewPermissionsTexts))
    , m_optionsAction(createAction(m_toolsMenu, Context, OptionsTexts))
    , m_closeAction(createAction(nullptr, SharedContext, CloseTexts))
    , m_aboutAction(createAction(m_helpMenu, SharedContext, BrowserAboutTexts))
    , m_modes(*this)
    , m_panes{m_sidePane, m_mainPane, chainReader()}
    , m_folders(*this, m_modes, m_panes)
    , m_messages(*this, m_modes, m_panes)
    , m_loading(*this, m_modes, m_panes, m_messages)
    , m_chain(*this, m_modes, *this, m_panes, m_messages)
    , m_replies(*this, m_modes, *this, m_panes, m_messages, [this]() {
        // The state is read when the callback runs, not when it is made, so the list follows the
        // action as the user last left it.
        viewPermissionsToggled(m_viewPermissionsAction->isChecked());
    })
{
    // The pane uses one name for the slot without arguments and for the signal that carries the id
    // or the record. The empty qOverload picks the slot, and the checked flag of triggered is
    // dropped. Naming the signal here instead would send the flag on as if it were an argument.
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

    m_replies.addRows(m_replyTable);
    // What the window says of its requests stands over a hover on a menu.
    new StandingStatusMessage(this);

    connectSignals();
    initializeMode();
    initializeWindow();
    initializeSidePane();
    initializeMainPane();
    initializeFileMenu();
    initializeEditMenu();
    initializeViewMenu();
    initializeStandardToolBar();
}

MessageBrowserView::~MessageBrowserView() = default;

// Where a pane has a slot and a signal of the same name, qOverload with the argument type picks
// the signal, the counterpart of the empty qOverload in the constructor. The actions therefore
// reach the window's slots through the pane and not directly.
void MessageBrowserView::connectSignals()
{
    using Side = MessageBrowserSidePaneTreeWidget;
    using Main = MessageBrowserMainPaneTreeWidget;
    using View = MessageBrowserView;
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
    // Qt calls slots in the order in which they were connected, so messageItemClicked has finished
    // before messageItemClickedUpdateActions starts. The double click below is connected in the
    // same order; keep both pairs that way.
    connect(m_mainPane, &QTreeWidget::itemClicked, this, &View::messageItemClicked);
    connect(m_mainPane, &QTreeWidget::itemClicked, this, &View::messageItemClickedUpdateActions);
    // The second press of a quick pair comes as a double click, not as a
    // click: it is the second click, which opens the message.
    connect(m_mainPane, &QTreeWidget::itemDoubleClicked, this, &View::messageItemClicked);
    connect(m_mainPane, &QTreeWidget::itemDoubleClicked, this, &View::messageItemClickedUpdateActions);
    // Connected to the reader and not to its document, so it still works after initializeWindow
    // has put another document in.
    connect(m_mainPane, &Main::resetMessageViewerPane, chainReader(), &QTextEdit::clear);
    connect(m_mainPane, &Main::updateMessage, this, &View::updateMessage);
    // With the mouse, the selection changes before itemClicked is emitted, so this clears the
    // chain of the previous message and does not wipe what the click's own slots show.
    connect(m_mainPane, &QTreeWidget::itemSelectionChanged, chainReader(), &QTextEdit::clear);
    // A message dropped on the list moves into the list's folder, as one
    // dropped on a folder does.
    connect(m_mainPane, &Main::moveMessage, this, &View::moveMessage);
    connect(m_mainPane, &Main::addresseesNotListed, this,
            [this](const QString& subject, const QString& reason) { m_loading.addresseesNotListed(subject, reason); });
}

// Start gives a value to each of the eleven controlled actions, so none depends on how it was
// created. Later modes list just what they change: MessageSaved turns Save off and leaves Save All
// alone, since other messages may still hold edits, while MessagesSaved turns both off and Refresh
// on again. No pair of mode and action occurs twice, so the order of the rows does not matter.
// Options, Close and About are not in the table and take no part in the modes.
void MessageBrowserView::initializeMode()
{
    using V = MessageBrowserView;
    using M = MessageBrowserModes;
    static const MessageBrowserModeValue Values[] = {
        {M::Start, &V::m_newMessageFolderAction, false},
        {M::Start, &V::m_newMessageAction, false},
        {M::Start, &V::m_saveAction, false},
        {M::Start, &V::m_saveAllAction, false},
        {M::Start, &V::m_editMessageFolderAction, false},
        {M::Start, &V::m_editMessageAction, false},
        {M::Start, &V::m_deleteMessageFolderAction, false},
        {M::Start, &V::m_deleteMessageAction, false},
        {M::Start, &V::m_searchMessagesAction, false},
        {M::Start, &V::m_refreshAction, true},
        {M::Start, &V::m_viewPermissionsAction, true},
        {M::MessagesSelected, &V::m_newMessageAction, true},
        {M::MessagesSelected, &V::m_newMessageFolderAction, true},
        {M::MessagesSelected, &V::m_searchMessagesAction, true},
        {M::MessagesSelected, &V::m_refreshAction, true},
        {M::MessagesSelected, &V::m_editMessageFolderAction, false},
        {M::MessageFolderSelected, &V::m_deleteMessageFolderAction, true},
        {M::MessageFolderSelected, &V::m_editMessageFolderAction, true},
        {M::MessageFolderDeleted, &V::m_deleteMessageFolderAction, false},
        {M::MessageFolderDeleted, &V::m_editMessageFolderAction, false},
        {M::MessageFolderDeleted, &V::m_searchMessagesAction, false},
        {M::MessageSelected, &V::m_deleteMessageAction, true},
        {M::MessageSelected, &V::m_editMessageAction, true},
        {M::MessageSelected, &V::m_deleteMessageFolderAction, false},
        {M::MessageSelected, &V::m_refreshAction, false},
        {M::MessageSelected, &V::m_editMessageFolderAction, false},
        {M::MessageModified, &V::m_saveAction, true},
        {M::MessageModified, &V::m_saveAllAction, true},
        {M::MessageDeleted, &V::m_deleteMessageAction, false},
        {M::MessageDeleted, &V::m_editMessageAction, false},
        {M::MessageDeleted, &V::m_saveAction, false},
        {M::MessageSaved, &V::m_saveAction, false},
        {M::MessagesSaved, &V::m_saveAction, false},
        {M::MessagesSaved, &V::m_saveAllAction, false},
        {M::MessagesSaved, &V::m_refreshAction, true},
    };
    // A row added or lost without a change to this number stops the build: 11 rows for Start and
    // 24 for the other eight modes.
    static_assert(std::size(Values) == 35, "the modes set 35 values");
    for (const MessageBrowserModeValue& value : Values) {
        // The rows are tied to entering a mode; nothing is registered for leaving one, so an
        // action keeps its state until a mode that names it is entered.
        registerProp(m_modes.id(value.mode), Mode::Entering, this->*value.action, "enabled", value.enabled);
    }
    // Comes after the loop, because a value registered later would miss this first entry and leave
    // its action in the state it was created with.
    m_modes.enter(M::Start);
}

void MessageBrowserView::initializeWindow()
{
    m_splitter->addWidget(chainReader());
    setSessionCaption(tr("MessageBrowserWindowTitle"));
    setWindowIcon(QIcon(BrowserWindowIcon));
    // QTextEdit does not take ownership of a document set on it; the reader is passed as the
    // parent so that the document is freed with it.
    chainReader()->setDocument(new TextDocument(chainReader()));
    chainReader()->setReadOnly(true);
    // Has to follow setReadOnly, which sets interaction flags of its own that still let the mouse
    // select text. In the reverse order the chain would be selectable.
    chainReader()->setTextInteractionFlags(Qt::NoTextInteraction);
    // Comes last, when the reader is already in the splitter, so that what is restored meets the
    // complete layout.
    restoreGeometrySettings();
}

void MessageBrowserView::initializeSidePane()
{
    // With this policy Qt builds the context menu from the actions added to the widget. They are
    // the same objects as in the menu bar and the toolbar, so the enabled state set by the modes
    // holds here too.
    m_sidePane->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_sidePane->addActions({m_newMessageFolderAction, m_editMessageFolderAction, m_deleteMessageFolderAction});
    m_sidePane->setFocus();
}

void MessageBrowserView::initializeMainPane()
{
    // A double click already opens the message through connectSignals; without this it would also
    // expand or collapse the row.
    m_mainPane->setExpandsOnDoubleClick(false);
    m_mainPane->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_mainPane->addActions({m_saveAction, m_editMessageAction, m_deleteMessageAction});
}

void MessageBrowserView::initializeFileMenu()
{
    // The New submenu has been in this menu since the constructor's initializer list, so it stays
    // above the entries added here.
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
    // Set on the action itself, so that the icon shows even where the application turns icons in
    // menus off.
    m_refreshAction->setIconVisibleInMenu(true);
    m_refreshAction->setStatusTip(tr("ViewRefreshStatusTip"));
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(m_viewPermissionsAction);
    m_viewPermissionsAction->setCheckable(true);
    // Unchecked matches a list whose rows start collapsed. The slot hangs on triggered, which
    // setChecked does not emit, so a change of this line would not expand anything by itself.
    m_viewPermissionsAction->setChecked(false);
    m_viewPermissionsAction->setIconVisibleInMenu(true);
    m_viewPermissionsAction->setStatusTip(tr("ViewPermissionsStatusTip"));
}

void MessageBrowserView::initializeStandardToolBar()
{
    // The qualified name reaches the base class; a plain call would call this function again
    // without end. It comes before the first use of m_standardToolBar below.
    AbstractViewWindow::initializeStandardToolBar();
    // Each inner list is one group of buttons, closed by a separator. Close and About, which have
    // no icon, are in none.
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

// Any item of a message's row will do, since the lookup goes to the top-level row before it reads
// the record. That record is the one under EditedMessageRole. A null item, or one without a
// top-level row, gives no empty message but throws std::bad_alloc, so a caller needs a valid item
// or a handler.
zarv::data::Message MessageBrowserView::getMessage(const QTreeWidgetItem* item) const
{
    const QTreeWidgetItem* row = item ? m_mainPane->getTopLevelItem(item) : nullptr;
    if (!row) {
        throw std::bad_alloc();
    }
    return MessageOf(row, recorditems::EditedMessageRole);
}

// The slots hand the work to the parts.

void MessageBrowserView::messagesSelected()
{
    m_loading.messagesSelected();
}

void MessageBrowserView::messageFolderItemSelected(const zarv::data::MessageFolder& messageFolder)
{
    m_loading.messageFolderItemSelected(messageFolder);
}

void MessageBrowserView::viewRefresh()
{
    m_loading.viewRefresh();
}

// The id comes from the pane, which places new folders directly under the root whatever is
// selected.
void MessageBrowserView::newMessageFolder(int messageFolderParentId)
{
    m_folders.newMessageFolder(messageFolderParentId);
}

void MessageBrowserView::editMessageFolder(const zarv::data::MessageFolder& messageFolder)
{
    m_folders.editMessageFolder(messageFolder);
}

void MessageBrowserView::deleteMessageFolder(const zarv::data::MessageFolder& messageFolder)
{
    m_folders.deleteMessageFolder(messageFolder);
}

void MessageBrowserView::newMessage(int messageFolderId)
{
    m_messages.newMessage(messageFolderId);
}

void MessageBrowserView::editMessage(const zarv::data::Message& message)
{
    m_messages.editMessage(message);
}

void MessageBrowserView::moveMessage(const zarv::data::Message& message, int messageFolderId)
{
    m_messages.moveMessage(message, messageFolderId);
}

void MessageBrowserView::deleteMessage(const zarv::data::Message& message)
{
    m_messages.deleteMessage(message);
}

void MessageBrowserView::saveMessage()
{
    m_messages.saveMessage();
}

// closeEvent depends on the result: false keeps the window open. The Save All action is connected
// to the same slot and ignores it.
bool MessageBrowserView::saveAllMessages()
{
    return m_messages.saveAllMessages();
}

void MessageBrowserView::searchMessages()
{
    m_messages.searchMessages();
}

void MessageBrowserView::handleOpenMessage(const zarv::data::Message& message)
{
    m_messages.handleOpenMessage(message);
}

// A click on a child row counts for the message above it, so rowClicked gets the top-level row.
// The chain part gets the item as it was clicked and can tell the two apart. A null item reaches
// both as null. The unnamed int is the column, which plays no part.
void MessageBrowserView::messageItemClicked(QTreeWidgetItem* treeWidgetItem, int)
{
    m_messages.rowClicked(treeWidgetItem ? m_mainPane->getTopLevelItem(treeWidgetItem) : nullptr);
    m_chain.messageItemClicked(treeWidgetItem);
}

void MessageBrowserView::messageItemClickedUpdateActions(QTreeWidgetItem* treeWidgetItem, int)
{
    m_chain.messageItemClickedUpdateActions(treeWidgetItem);
}

void MessageBrowserView::updateMessage(const zarv::data::Message& message)
{
    m_chain.updateMessage(message);
}

// Qt delivers a timer's event to the object on which the timer was started, so timers started on
// the window arrive here. All of them go to the chain part and none to the base class; a timer
// added for another purpose would need its id tested first.
void MessageBrowserView::timerEvent(QTimerEvent* event)
{
    m_chain.timerEvent(event);
}

void MessageBrowserView::toolsOptions()
{
    // The dialog runs modally and the result of exec is not used, so the window itself does the
    // same after OK as after Cancel.
    MessageBrowserOptionsDialog dialog(this);
    dialog.exec();
}

// Expanding affects the rows present at the time, and rows added later start collapsed. The
// callback given to m_replies in the constructor lets that part apply the action's state again.
void MessageBrowserView::viewPermissionsToggled(bool checked)
{
    if (checked) {
        m_mainPane->expandAll();
    } else {
        m_mainPane->collapseAll();
    }
}

// The empty first text stands where SendChange passes a sentence with the record's name. This
// function does not look at the reply it is given, so the user gets just the reason taken from the
// verdict.
void MessageBrowserView::reportFailedReply(const BusReply&, const ReplyVerdict& verdict)
{
    tellNotDone(NotDone::OnStatusBar, QString(), ReplyFailureText(verdict));
}

void MessageBrowserView::closeEvent(QCloseEvent* event)
{
    // The save runs without asking the user. The two questions put to m_messages below concern the
    // outcome of this save, so they have to come after it.
    if (!saveAllMessages()) {
        // The edits whose save failed are still in the list. Rows whose
        // messages were deleted elsewhere went: the window stays open this
        // once, so that the status bar says so.
        if (!m_messages.saveFoundOnlyDeletedRows()) {
            // When the save is unconfirmed, the server may have stored the change all the same, so
            // the text says that it may not be saved instead of claiming that it was not.
            MessageBox::warning(this, QCoreApplication::applicationName(),
                                m_messages.saveUnconfirmed() ? tr("PermissionsMayNotBeSaved")
                                                             : tr("PermissionsNotSaved"));
        }
        // A close event counts as accepted unless it is ignored, so returning alone would let the
        // window close and lose the edits. The return keeps the base class from handling a close
        // that was turned down.
        event->ignore();
        return;
    }
    AbstractBrowserView::closeEvent(event);
}
