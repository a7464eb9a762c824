/*
 * Shows the message folders as a tree with one root item and the user's folders one level below
 * it, each item carrying its folder record under MessageFolderRole. Clicks, commands and drops do
 * not change the folders or messages here: they are turned into signals that carry the record or
 * its id. MessageBrowserReplies then adds, updates or removes items once the server has answered.
 */
#include "product/client/view/messages/browser/messagebrowsersidepanetreewidget.h"

#include "library/core/lib/registry.h"
#include "library/core/proxy/messagereader.h"
#include "library/gui/framework/recorditems.h"
#include "product/client/view/messages/browser/messagebrowserdrag.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QIcon>
#include <QSignalBlocker>

using recorditems::MessageFolderItem;
using recorditems::MessageFolderRole;
using recorditems::RootMessageFolderItem;

namespace {

const QString RootIcon = QStringLiteral(":icons/32x32/messages.png");
const QString MessageFolderIcon = QStringLiteral(":icons/32x32/message-folder.png");

}  // namespace

// Gives nothing for a null item or one without a folder record, so callers can pass the selected
// item straight in.
std::optional<zarv::data::MessageFolder> MessageFolderOf(const QTreeWidgetItem* item)
{
    const QVariant value = item ? item->data(0, MessageFolderRole) : QVariant();
    if (!value.canConvert<zarv::data::MessageFolder>()) {
        return std::nullopt;
    }
    return value.value<zarv::data::MessageFolder>();
}

// The root item is created with the tree as its parent, so Qt deletes it with the tree. It stays
// through resetPane, and the other methods use m_rootItem without a null check.
MessageBrowserSidePaneTreeWidget::MessageBrowserSidePaneTreeWidget(QWidget* parent)
    : AbstractSidePaneTreeWidget(parent)
    , m_rootItem(new QTreeWidgetItem(this, RootMessageFolderItem))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    header()->hide();

    const zarv::data::User& user = LoggedOnUser();
    // The root's record is built here from the logged-on user, not taken from a listing. With the
    // user's root folder id in it, a new message or a drop on the root works as on any other
    // folder.
    zarv::data::MessageFolder root;
    root.set_message_folder_id(user.user_message_folder_id());
    root.set_message_folder_user_id(user.user_id());
    root.set_message_folder_description(tr("RootMessageFolder").toStdString());
    m_rootItem->setText(0, tr("Messages"));
    m_rootItem->setData(0, MessageFolderRole, QVariant::fromValue(root));
    m_rootItem->setIcon(0, QIcon(RootIcon));

    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { itemClicked(item); });
}

MessageBrowserSidePaneTreeWidget::~MessageBrowserSidePaneTreeWidget() = default;

void MessageBrowserSidePaneTreeWidget::hidePane()
{
    hide();
}

void MessageBrowserSidePaneTreeWidget::showPane()
{
    m_rootItem->setSelected(true);
    scrollToTop();
    m_rootItem->setExpanded(true);
    show();
}

void MessageBrowserSidePaneTreeWidget::resetPane()
{
    // takeChildren detaches the items and hands them over to the caller, so they must be deleted
    // here. The root and its record remain for the next listing.
    qDeleteAll(m_rootItem->takeChildren());
}

void MessageBrowserSidePaneTreeWidget::itemClicked(QTreeWidgetItem* item)
{
    if (item && item->type() == RootMessageFolderItem) {
        emit messagesSelected();
    } else if (item && item->type() == MessageFolderItem) {
        if (const auto folder = MessageFolderOf(item)) {
            emit messageFolderItemSelected(*folder);
        }
    }
    // Done whatever was clicked, so that the folders do not stay hidden under a collapsed root.
    m_rootItem->setExpanded(true);
}

void MessageBrowserSidePaneTreeWidget::newMessage()
{
    if (const auto folder = MessageFolderOf(getSelectedTreeWidgetItem())) {
        // Emits the overload that takes a folder id, not this method again. With nothing selected,
        // no signal goes out.
        emit newMessage(folder->message_folder_id());
    }
}

void MessageBrowserSidePaneTreeWidget::newMessageFolder()
{
    // The parent is the user's root folder whatever is selected, which fits the single level that
    // addMessageFolderItem accepts.
    emit newMessageFolder(LoggedOnUser().user_message_folder_id());
}

void MessageBrowserSidePaneTreeWidget::editMessageFolder()
{
    const QTreeWidgetItem* item = getSelectedTreeWidgetItem();
    // The type has to be tested as well as the record: the root carries a record too, and it must
    // not be edited. deleteMessageFolder makes the same test.
    if (item && item->type() == MessageFolderItem) {
        if (const auto folder = MessageFolderOf(item)) {
            emit editMessageFolder(*folder);
        }
    }
}

void MessageBrowserSidePaneTreeWidget::deleteMessageFolder()
{
    const QTreeWidgetItem* item = getSelectedTreeWidgetItem();
    if (item && item->type() == MessageFolderItem) {
        if (const auto folder = MessageFolderOf(item)) {
            emit deleteMessageFolder(*folder);
        }
    }
}

void MessageBrowserSidePaneTreeWidget::addMessageFolderItem(const zarv::data::MessageFolder& messageFolder)
{
    // Replies to other windows' requests arrive here too, so a folder that does not lie directly
    // under this user's root is passed over.
    if (messageFolder.message_folder_parent_id() != LoggedOnUser().user_message_folder_id()) {
        return;
    }
    auto* item = new QTreeWidgetItem(m_rootItem, MessageFolderItem);
    item->setText(0, QString::fromStdString(messageFolder.message_folder_name()));
    item->setData(0, MessageFolderRole, QVariant::fromValue(messageFolder));
    item->setIcon(0, QIcon(MessageFolderIcon));
    scrollToItem(item);
}

// Searches only the root's children, so the root's own folder id gives null, as an unknown id
// does.
QTreeWidgetItem* MessageBrowserSidePaneTreeWidget::findFolderItem(int messageFolderId) const
{
    for (int index = 0; index < m_rootItem->childCount(); ++index) {
        QTreeWidgetItem* item = m_rootItem->child(index);
        const auto folder = MessageFolderOf(item);
        if (item->type() == MessageFolderItem && folder && folder->message_folder_id() == messageFolderId) {
            return item;
        }
    }
    return nullptr;
}

void MessageBrowserSidePaneTreeWidget::updateMessageFolderItem(const zarv::data::MessageFolder& messageFolder)
{
    if (QTreeWidgetItem* item = findFolderItem(messageFolder.message_folder_id())) {
        item->setText(0, QString::fromStdString(messageFolder.message_folder_name()));
        // The record is replaced along with the text, since clicks, edits and drops read the
        // folder from it.
        item->setData(0, MessageFolderRole, QVariant::fromValue(messageFolder));
    }
}

void MessageBrowserSidePaneTreeWidget::removeMessageFolderItem(int messageFolderId)
{
    QTreeWidgetItem* item = findFolderItem(messageFolderId);
    if (!item) {
        return;
    }
    // Deleting the item and choosing a new current one can both emit selection signals. They are
    // held back until the method ends, and the caller sets the mode itself.
    const QSignalBlocker blocker(this);
    delete item;
    setCurrentItem(m_rootItem);
}

void MessageBrowserSidePaneTreeWidget::selectMessageFolderItem(int messageFolderId)
{
    QTreeWidgetItem* item = findFolderItem(messageFolderId);
    // An id that is not among the children, the root's own included, selects the root.
    setCurrentItem(item ? item : m_rootItem);
}

void MessageBrowserSidePaneTreeWidget::contextMenuEvent(QContextMenuEvent*) {}

void MessageBrowserSidePaneTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    AcceptMessageDrag(event);
}

void MessageBrowserSidePaneTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    AcceptMessageDrag(event);
}

void MessageBrowserSidePaneTreeWidget::dropEvent(QDropEvent* event)
{
    // The drop is refused from the start, so each early return below leaves it refused; only the
    // last step accepts it.
    event->ignore();
    if (event->proposedAction() != Qt::MoveAction) {
        return;
    }
    const QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (!item || (item->type() != RootMessageFolderItem && item->type() != MessageFolderItem)) {
        return;
    }
    const auto message = DroppedMessage(event->source(), event->mimeData());
    const auto folder = MessageFolderOf(item);
    // A message from folder 12 dropped on folder 12 ends here, and no request is made for a move
    // that changes nothing.
    if (!message || !folder || MessageReader(*message).folderId() == folder->message_folder_id()) {
        return;
    }
    event->acceptProposedAction();
    emit moveMessage(*message, folder->message_folder_id());
}

// An invalid index leaves the view with nowhere to go, so the navigation keys do not change the
// current folder.
QModelIndex MessageBrowserSidePaneTreeWidget::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    return QModelIndex();
}
