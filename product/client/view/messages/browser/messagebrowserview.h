#pragma once

#include "library/gui/framework/abstractbrowserview.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/browser/messagebrowserchain.h"
#include "product/client/view/messages/browser/messagebrowserfolders.h"
#include "product/client/view/messages/browser/messagebrowserloading.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowsermessages.h"
#include "product/client/view/messages/browser/messagebrowsermodes.h"
#include "product/client/view/messages/browser/messagebrowserreplies.h"
#include "product/client/view/messages/browser/messagebrowsersidepanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowsersupport.h"
#include "product/client/view/messages/messageviewer.h"

#include "message3.pb.h"
#include "messagefolder3.pb.h"

#include <chrono>

class QAction;
class QCloseEvent;
class QMenu;
class QTimerEvent;
class QTreeWidgetItem;

// The window in which the logged-on user works with his messages: the
// message folders on the left, the messages of the chosen folder in the
// middle and the chain of the chosen message on the right. Any number may be
// open; every open browser follows the replies to every window's message
// requests, and the few replies that only the sender acts on are taken by the
// browser whose request they answer.
//
// The window builds its actions, menus, panes and modes. Its slots hand the
// work to the parts it owns, each given the window, its modes and the panes
// it drives: loading the tree and the list, the folders, the messages, the
// chain viewer with its cache, and the replies.
class MessageBrowserView
    : public AbstractBrowserView<MessageBrowserMainPaneTreeWidget, MessageBrowserSidePaneTreeWidget>,
      public MessageViewer
{
    Q_OBJECT

public:
    // How long a rendered chain is kept for a second click.
    static constexpr std::chrono::milliseconds DefaultChainCacheInterval = MessageBrowserChain::DefaultInterval;

    explicit MessageBrowserView(QWidget* parent);
    ~MessageBrowserView() override;

    // Marks a received unread message read on the server and in the list.
    void handleOpenMessage(const zarv::data::Message& message);
    // The current record of the row of the item; throws std::bad_alloc
    // without a row.
    zarv::data::Message getMessage(const QTreeWidgetItem* item) const;

    // Tests shorten the chain cache.
    void setChainCacheInterval(std::chrono::milliseconds interval) { m_chain.setInterval(interval); }
    const zarv::data::Message& cachedMessage() const { return m_chain.cachedMessage(); }

    MessageBrowserMainPaneTreeWidget* mainPane() const { return m_mainPane; }
    MessageBrowserSidePaneTreeWidget* sidePane() const { return m_sidePane; }
    using MessageViewer::chainReader;

    // The id of one of the window's modes.
    int modeId(MessageBrowserModes::Index mode) const { return m_modes.id(mode); }

public slots:
    void messagesSelected();
    void messageFolderItemSelected(const zarv::data::MessageFolder& messageFolder);
    void newMessageFolder(int messageFolderParentId);
    void editMessageFolder(const zarv::data::MessageFolder& messageFolder);
    void deleteMessageFolder(const zarv::data::MessageFolder& messageFolder);
    void newMessage(int messageFolderId);
    // Opens the message in the reader (received) or the editor (own).
    void editMessage(const zarv::data::Message& message);
    void updateMessage(const zarv::data::Message& message);
    void moveMessage(const zarv::data::Message& message, int messageFolderId);
    void deleteMessage(const zarv::data::Message& message);
    void saveMessage();
    // Asks whether to save the modified permissions; false when the user said
    // Yes and a save was refused or not answered.
    bool saveAllMessages();
    void searchMessages();
    void messageItemClicked(QTreeWidgetItem* treeWidgetItem, int column);
    void messageItemClickedUpdateActions(QTreeWidgetItem* treeWidgetItem, int column);
    void viewRefresh();
    void viewPermissionsToggled(bool checked);
    void toolsOptions();

protected:
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reportFailedReply(const BusReply& bus, const ReplyVerdict& verdict) override;

private:
    void connectSignals();
    void initializeMode();
    void initializeWindow();
    void initializeSidePane();
    void initializeMainPane();
    void initializeFileMenu();
    void initializeEditMenu();
    void initializeViewMenu();
    void initializeStandardToolBar();

    QMenu* const m_newMenu;
    QAction* const m_newMessageFolderAction;
    QAction* const m_newMessageAction;
    QAction* const m_saveAction;
    QAction* const m_saveAllAction;
    QAction* const m_editMessageFolderAction;
    QAction* const m_editMessageAction;
    QAction* const m_deleteMessageFolderAction;
    QAction* const m_deleteMessageAction;
    QAction* const m_searchMessagesAction;
    QAction* const m_refreshAction;
    QAction* const m_viewPermissionsAction;
    QAction* const m_optionsAction;
    QAction* const m_closeAction;
    QAction* const m_aboutAction;

    MessageBrowserModes m_modes;
    const MessageBrowserPanes m_panes;
    MessageBrowserFolders m_folders;
    MessageBrowserMessages m_messages;
    MessageBrowserLoading m_loading;
    MessageBrowserChain m_chain;
    MessageBrowserReplies m_replies;
};
