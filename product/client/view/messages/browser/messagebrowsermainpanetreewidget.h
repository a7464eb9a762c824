#pragma once

#include "library/gui/framework/abstractpanetreewidget.h"

#include "message3.pb.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <optional>

class QContextMenuEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QMouseEvent;
class QObject;

// The message browser's list of the messages of one folder: one top-level
// row per message, with a collapsed "Permissions" group of nine check rows
// under it that the author of the message may tick. Every row keeps two
// copies of its message: the saved one, as last built from a server record,
// and the edited one, whose permission bits follow the check boxes (column 0,
// under recorditems::SavedMessageRole and EditedMessageRole), and the bits
// whose boxes the user clicked since (ChosenPermissionsRole): those are his
// choice whatever they show, also a box ticked off and on again, since the
// server may hold another bit by now.
//
// Building or refreshing a row asks the server for the message's TO
// addressees (one synchronous call). Rows are found by message id through an
// index kept with them, and a new row is placed at once where the header's
// sort order puts it.
class MessageBrowserMainPaneTreeWidget : public AbstractMainPaneTreeWidget
{
    Q_OBJECT

public:
    // The kinds of row, kept in column 0 under
    // recorditems::MessageRowKindRole.
    enum ItemKind
    {
        MessageKind = 0,
        PermissionsKind = 1,
        // The nine permission rows are kinds 2 to 10, in the order of the
        // permissions group.
        FirstPermissionKind = 2,
        LastPermissionKind = 10
    };

    // The extra distance a press must travel, beyond the platform's start-drag
    // distance, before a row is dragged.
    static constexpr int ExtraDragDistance = 25;
    // Whether a press that moved this far starts a drag.
    static bool IsDragDistance(const QPoint& moved);

    explicit MessageBrowserMainPaneTreeWidget(QWidget* parent);
    ~MessageBrowserMainPaneTreeWidget() override;

    // The message row of a row or of one of its child rows; null, with a
    // warning, for an item of no known kind.
    QTreeWidgetItem* getTopLevelItem(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* getTopLevelItem(QTreeWidgetItem* item) const;

    // A row is modified while it holds permission bits that the user chose
    // and that were not saved. The forms with an item take the row of a
    // message of this list and throw std::bad_alloc for any other item.
    bool isMessageModified(const QTreeWidgetItem* item, zarv::data::Message& edited, zarv::data::Message& saved) const;
    bool isMessageModified(const QTreeWidgetItem* item) const;
    bool isMessageModified() const;
    // Appends the subject of every modified row in display order; the list is
    // not cleared first.
    bool isMessageModified(QList<QString>& subjects) const;

    // The permission bits of a message row that the user chose since it was
    // last saved; 0 for any other item.
    static int chosenPermissions(const QTreeWidgetItem* item);
    // Sets the chosen bits of the message's row, if listed: 0 once they are
    // saved, or held by the server already.
    void setChosenPermissions(int messageId, int chosen);

    // Shows a received unread message as read, in its texts and both copies.
    void handleOpenMessage(const zarv::data::Message& message);

    // The message that a drop moves into the list's folder: a move of a
    // message payload dragged from another message list, lying in another
    // folder. Nothing for a drop that is to be ignored.
    std::optional<zarv::data::Message>
    acceptedDrop(const QObject* source, Qt::DropAction action, const QMimeData* mimeData) const;

    // The row of the message id, or null.
    QTreeWidgetItem* findMessageItem(int messageId) const;
    // The folder whose messages the list shows.
    int messageFolderId() const { return m_messageFolderId; }
    // After a reset: the list shows the messages of every folder (the root
    // chosen while all messages are shown), until the next reset.
    void showEveryFolder();
    // Whether a message filed in the folder belongs in the list.
    bool showsMessageFolder(int messageFolderId) const;

signals:
    void editMessage(const zarv::data::Message& message);
    void updateMessage(const zarv::data::Message& message);
    void deleteMessage(const zarv::data::Message& message);
    void moveMessage(const zarv::data::Message& message, int messageFolderId);
    void resetMessageViewerPane();
    // A row's TO addressees could not be listed: the message's subject, and
    // why, in the shared wording.
    void addresseesNotListed(const QString& subject, const QString& reason);

public slots:
    void hidePane();
    void showPane();
    void resetPane(int messageFolderId);
    // The same with the user's root message folder.
    void resetPane();
    void editMessage();
    void deleteMessage();
    // Refreshes the row of a listed id in place, otherwise builds a new row
    // and makes it current. A received copy of a message that the list holds
    // as the user's own leaves her row as it is.
    void addMessageItem(const zarv::data::Message& message);
    // Refreshes the row of the message's id with the message as the server
    // holds it; the permissions that the user chose and did not save stay as
    // he chose them (a choice the record holds already is no longer one),
    // and a row of the user's copy as a recipient stays that copy.
    void updateMessageItem(const zarv::data::Message& message);
    // Folds the check states of the row's permission rows into its edited
    // copy; a box that differs from it was clicked, and its bit is chosen.
    void updateMessageItem(QTreeWidgetItem* item, int column = 0);
    // Keeps or refreshes the row when the list shows the folder the message
    // now lies in (the list of every folder shows them all), otherwise
    // removes it.
    void moveMessageItem(const zarv::data::Message& message);
    void removeMessageItem(int messageId);
    void removeMessageFolderMessageItems(int messageFolderId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // addMessageItem and updateMessageItem of a record that may not be the
    // server's (a row's own copy that a move refiles): choices stay choices.
    void addOrRefreshMessageItem(const zarv::data::Message& listed, bool serversRecord);
    void refreshMessageItem(const zarv::data::Message& listed, bool serversRecord);
    // The order of the header's sort indicator, which the rows always keep.
    bool sortsBefore(const QTreeWidgetItem& left, const QTreeWidgetItem& right) const;
    int sortedPosition(const QTreeWidgetItem& item) const;
    bool isInOrder(QTreeWidgetItem* item) const;
    void sortMessageItems(int column, Qt::SortOrder order);
    QTreeWidgetItem* createMessageTreeWidgetItem(const zarv::data::Message& message);
    // The texts of columns 0, 1, 2 and 4, and the icon.
    void setMessageTexts(QTreeWidgetItem* item, const zarv::data::Message& message);
    void setCheckStates(QTreeWidgetItem* item, const zarv::data::Message& message);
    void deleteMessageItem(QTreeWidgetItem* item);
    void performDrag();
    void fitColumns();

    QPoint m_pressPosition;
    int m_messageFolderId = 0;
    bool m_showsEveryFolder = false;
    QHash<int, QTreeWidgetItem*> m_itemsById;
    QTimer m_fitColumnsTimer;
};

// The record that a row keeps under the role; an empty record when it keeps
// none.
zarv::data::Message MessageOf(const QTreeWidgetItem* item, int role);
// The message that a drop brings: when the drag started in a message list of
// this client that still lists it, the whole record of that row as last saved
// (not the ticks that list has not saved); otherwise the payload's record.
std::optional<zarv::data::Message> DroppedMessage(const QObject* source, const QMimeData* mimeData);
