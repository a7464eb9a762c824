#pragma once

#include "product/client/view/messages/browser/messagebrowsersupport.h"

#include "message3.pb.h"

#include <QList>
#include <QString>

#include <optional>

class AbstractViewWindow;
class ChangeBatch;
class MessageBrowserModes;
class QTreeWidgetItem;
class QWidget;

// Asks whether to save the permissions ticked in the messages of these
// subjects; true on Yes.
bool AskSavePermissions(QWidget* parent, const QList<QString>& subjects);

// What a message browser does to messages: creates one (and, on its reply,
// the editor opens on it), opens one in the reader or the editor, moves one
// dropped on a folder, deletes one, saves the permissions ticked in the list,
// opens the results of a search, and marks a received message read when it is
// opened.
class MessageBrowserMessages
{
public:
    MessageBrowserMessages(AbstractViewWindow& window, MessageBrowserModes& modes, const MessageBrowserPanes& panes);

    void newMessage(int messageFolderId);
    // Opens the message in the reader (received) or the editor (own).
    void editMessage(const zarv::data::Message& message);
    void moveMessage(const zarv::data::Message& message, int messageFolderId);
    void deleteMessage(const zarv::data::Message& message);
    // Saves the permissions of the row the user last clicked, else of the
    // current row, when they were changed; says so when there are none.
    void saveMessage();
    // Asks whether to save the modified permissions; false when the user said
    // Yes and a save was refused or not answered. Each save puts only the
    // bits ticked in the list onto the message as the server holds it now.
    // All of them end by one deadline, and those not saved are named once
    // on the status bar.
    bool saveAllMessages();
    // The last saveAllMessages sent a save that got no reply: the server
    // may hold it.
    bool saveUnconfirmed() const { return m_saveUnconfirmed; }
    // What the last saveAllMessages did not save was deleted elsewhere, and
    // its rows went: nothing is left to save, only to read on the status bar.
    bool saveFoundOnlyDeletedRows() const { return m_onlyDeletedRows; }
    // A click on the row or one of its permission rows.
    void rowClicked(const QTreeWidgetItem* row);
    void searchMessages();
    // Marks a received unread message read on the server and in the list.
    void handleOpenMessage(const zarv::data::Message& message);

    // The record that the last move sent from here was dragged with.
    const std::optional<zarv::data::Message>& draggedMessage() const { return m_draggedMessage; }

private:
    // Why a message was not opened: what (empty when the why names the
    // message) and why; both empty when it was.
    struct NotOpened
    {
        QString what;
        QString why;
    };
    // Opens one message as the server holds it now, within the caller's
    // action, and says why when it did not.
    NotOpened openMessage(const zarv::data::Message& message);
    // The own row whose permissions Save saves; null when none is modified.
    const QTreeWidgetItem* rowToSave() const;
    // What became of a row's save.
    enum class Saved
    {
        Done,
        // The server held every bit as the user chose it: nothing was sent.
        HeldAlready,
        NotDone,
        // The message was deleted elsewhere: said so, and the row went.
        RowGone
    };
    Saved savePermissions(ChangeBatch& batch, const QTreeWidgetItem* row);
    // Removes the row of a message that is gone, once the event that found
    // it out is done with the row.
    void dropRowLater(int messageId);

    AbstractViewWindow& m_window;
    MessageBrowserModes& m_modes;
    const MessageBrowserPanes m_panes;
    std::optional<zarv::data::Message> m_draggedMessage;
    std::optional<int> m_clickedMessageId;
    bool m_saveUnconfirmed = false;
    bool m_onlyDeletedRows = false;
};
