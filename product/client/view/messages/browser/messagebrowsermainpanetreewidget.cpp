/*
 * Shows messages as sorted top-level rows, each with a collapsed group of permission check boxes,
 * and lets rows be dragged between folders. A row carries its whole state in item data: the saved
 * record, the edited record and a mask of the permission bits that the user chose but has not
 * saved. Records enter through the add, update and move methods, which find an existing row by
 * message id in m_itemsById and merge into it, or build a new one. Ticks change the edited record
 * and the mask, and the mask alone decides whether a row counts as modified. Edits, deletions and
 * drops leave as signals. Rows must be added and deleted together with their m_itemsById entry.
 */
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"

#include "library/common/changedbits.h"
#include "library/core/lib/registry.h"
#include "library/core/proxy/keyreader.h"
#include "library/core/proxy/messagereader.h"
#include "library/core/proxy/messagewriter.h"
#include "library/database/lib/dbtimestamp.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/resourceicon.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/browser/messagebrowserdrag.h"
#include "product/client/view/messages/messagechanges.h"
#include "product/client/view/messages/messageviewer.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>

#include <ace/Log_Msg.h>

#include <iterator>
#include <new>

using recorditems::ChosenPermissionsRole;
using recorditems::EditedMessageRole;
using recorditems::MessageRowKindRole;
using recorditems::SavedMessageRole;

namespace {

// The values follow the order of the header labels set in the constructor. Column 0 also carries
// the item data and the check boxes.
enum Column
{
    ToColumn = 0,
    FromColumn = 1,
    SubjectColumn = 2,
    CreatedColumn = 3,
    ModifiedColumn = 4
};

// The permission rows in group order: their label id and the bit they show.
struct PermissionRow
{
    const char* label;
    MessageProxy::Permission bit;
};

// A row's index is its place under the group and its offset from FirstPermissionKind; it is not
// the bit number, which has to be read from the table. When an entry is added, LastPermissionKind
// must still cover the last index, or getTopLevelItem() no longer recognises that row.
const PermissionRow PermissionRows[] = {
    {"View", MessageProxy::View},
    {"CopyToClipboard", MessageProxy::CopyToClipboard},
    {"ExportToTextFile", MessageProxy::ExportToTextFile},
    {"ExportToPdfFile", MessageProxy::ExportToPdfFile},
    {"Print", MessageProxy::Print},
    {"Search", MessageProxy::Search},
    {"Reply", MessageProxy::Reply},
    {"ReplyAll", MessageProxy::ReplyAll},
    {"Forward", MessageProxy::Forward},
};
constexpr int PermissionRowCount = static_cast<int>(std::size(PermissionRows));

const QString DragPixmap = QStringLiteral(":icons/32x32/message.png");

QString IconOf(const zarv::data::Message& message)
{
    switch (MessageReader(message).parentRelation()) {
    case zarv::data::Message::PARENT_RELATION_REPLY:
        return QStringLiteral(":icons/32x32/message-reply.png");
    case zarv::data::Message::PARENT_RELATION_REPLY_ALL:
        return QStringLiteral(":icons/32x32/message-reply-all.png");
    case zarv::data::Message::PARENT_RELATION_FORWARD:
        return QStringLiteral(":icons/32x32/message-forward.png");
    default:
        return QStringLiteral(":icons/32x32/message-out.png");
    }
}

QString LocalDate(const std::string& stored)
{
    return QString::fromStdString(proxy::LocalText(DbTimestamp(stored), &DbTimestamp::toLocalDisplayString));
}

// Tells the user's copy as a recipient from her own message. The two kinds of row are refreshed by
// different rules.
bool IsReceivedRow(const zarv::data::Message& message)
{
    return message.message_user_is_recipient();
}

// Unread is a bit number, not a mask, hence the shift. A row of the user's own message does not
// count as unread, whatever its properties say.
bool IsUnreadReceived(const zarv::data::Message& message)
{
    return IsReceivedRow(message) && (message.message_user_properties() & (1 << MessageProxy::Unread)) != 0;
}

bool HoldsMessage(const QTreeWidgetItem* item, int role)
{
    return item->data(0, role).canConvert<zarv::data::Message>();
}

// The author's record of a message that she addressed to herself, as her
// copy as a recipient: the message's fields from the record, the
// recipient's from the copy.
zarv::data::Message RecipientCopy(const zarv::data::Message& record, const zarv::data::Message& copy)
{
    // Starting from the record means that a field not named below follows the author's version. A
    // further field that belongs to the recipient has to be copied here, or a refresh overwrites
    // it.
    zarv::data::Message refreshed = record;
    *refreshed.mutable_message_recipient() = copy.message_recipient();
    refreshed.set_message_user_is_recipient(true);
    refreshed.set_message_user_message_id(copy.message_user_message_id());
    refreshed.set_message_user_user_id(copy.message_user_user_id());
    refreshed.set_message_user_message_folder_id(copy.message_user_message_folder_id());
    refreshed.set_message_user_field(copy.message_user_field());
    refreshed.set_message_user_properties(copy.message_user_properties());
    refreshed.set_message_user_creation_date(copy.message_user_creation_date());
    return refreshed;
}

// Gives a new row equal saved and edited copies and an empty mask, so that it starts as
// unmodified.
void SetCopies(QTreeWidgetItem* item, const zarv::data::Message& message)
{
    const QVariant value = QVariant::fromValue(message);
    item->setData(0, SavedMessageRole, value);
    item->setData(0, EditedMessageRole, value);
    item->setData(0, ChosenPermissionsRole, 0);
}

void SetWeight(QTreeWidgetItem* item, QFont::Weight weight)
{
    for (const int column : {SubjectColumn, ModifiedColumn}) {
        QFont font = item->font(column);
        font.setWeight(weight);
        item->setFont(column, font);
    }
}

}  // namespace

// A null item or one without a record gives a default message, whose id is 0, so callers need no
// null check but cannot tell the two cases apart.
zarv::data::Message MessageOf(const QTreeWidgetItem* item, int role)
{
    const QVariant value = item ? item->data(0, role) : QVariant();
    return value.canConvert<zarv::data::Message>() ? value.value<zarv::data::Message>() : zarv::data::Message();
}

// Reads the message from the drag data, then prefers the source list's saved record if the source
// is such a list and still has the row. A drag from another process has no source object, so there
// the drag data is what counts.
std::optional<zarv::data::Message> DroppedMessage(const QObject* source, const QMimeData* mimeData)
{
    std::optional<zarv::data::Message> message = MessageFromMimeData(mimeData);
    const auto* list = qobject_cast<const MessageBrowserMainPaneTreeWidget*>(source);
    if (message && list) {
        if (const QTreeWidgetItem* row = list->findMessageItem(message->message_id())) {
            // The record as the server holds it: ticks that the source list
            // has not saved stay there.
            message = MessageOf(row, recorditems::SavedMessageRole);
        }
    }
    return message;
}

MessageBrowserMainPaneTreeWidget::MessageBrowserMainPaneTreeWidget(QWidget* parent)
    : AbstractMainPaneTreeWidget(parent)
{
    setColumnCount(5);
    setHeaderLabels({Linguist::tr("To"), Linguist::tr("From"), Linguist::tr("Subject"), Linguist::tr("Created"),
                     Linguist::tr("Modified")});
    // The columns fit their contents once the rows of a burst of changes are
    // in: sections sized by the header itself measure every row again at each
    // change of the current row, which a fill makes once per row.
    header()->setSectionResizeMode(QHeaderView::Fixed);
    // Every change restarts the zero timer, so inserting a thousand rows in one go leads to one
    // fit, made when control is back in the event loop or at the next paint if that comes first.
    m_fitColumnsTimer.setSingleShot(true);
    m_fitColumnsTimer.setInterval(0);
    connect(&m_fitColumnsTimer, &QTimer::timeout, this, &MessageBrowserMainPaneTreeWidget::fitColumns);
    const auto fitColumnsLater = [this] { m_fitColumnsTimer.start(); };
    connect(model(), &QAbstractItemModel::rowsInserted, this, fitColumnsLater);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, fitColumnsLater);
    connect(model(), &QAbstractItemModel::dataChanged, this, fitColumnsLater);
    connect(model(), &QAbstractItemModel::layoutChanged, this, fitColumnsLater);
    connect(model(), &QAbstractItemModel::modelReset, this, fitColumnsLater);
    connect(this, &QTreeView::expanded, this, fitColumnsLater);
    connect(this, &QTreeView::collapsed, this, fitColumnsLater);
    setAlternatingRowColors(true);
    // The list keeps its rows in order itself: the view's own sorting re-sorts
    // every row after each insertion, and sorts the permission rows too.
    header()->setSortIndicator(ModifiedColumn, Qt::DescendingOrder);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    connect(header(), &QHeaderView::sortIndicatorChanged, this, &MessageBrowserMainPaneTreeWidget::sortMessageItems);
    setAcceptDrops(true);
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

MessageBrowserMainPaneTreeWidget::~MessageBrowserMainPaneTreeWidget()
{
    // The base class empties the model after the timer has gone.
    disconnect(model(), nullptr, this, nullptr);
}

QTreeWidgetItem* MessageBrowserMainPaneTreeWidget::getTopLevelItem(const QTreeWidgetItem* item) const
{
    return getTopLevelItem(const_cast<QTreeWidgetItem*>(item));
}

// Climbs by the kind stored in the row: a message row is its own answer, the permissions group is
// one level below it and a check box two. An item that is null or carries no known kind gives null
// and a warning in the log.
QTreeWidgetItem* MessageBrowserMainPaneTreeWidget::getTopLevelItem(QTreeWidgetItem* item) const
{
    bool known = false;
    const int kind = item ? item->data(0, MessageRowKindRole).toInt(&known) : -1;
    if (known && kind == MessageKind) {
        return item;
    }
    if (known && kind == PermissionsKind) {
        return item->parent();
    }
    if (known && kind >= FirstPermissionKind && kind <= LastPermissionKind && item->parent()) {
        return item->parent()->parent();
    }
    ACE_DEBUG((LM_WARNING, ACE_TEXT("MessageBrowserMainPaneTreeWidget::getTopLevelItem: no top level item found!\n")));
    return nullptr;
}

// A strict order: rows with equal texts are not before each other in either direction. The binary
// search and the neighbour check both depend on that.
bool MessageBrowserMainPaneTreeWidget::sortsBefore(const QTreeWidgetItem& left, const QTreeWidgetItem& right) const
{
    // The order that the items' own operator< gives texts, so that placing a
    // row and sorting the list agree.
    const int column = header()->sortIndicatorSection();
    const int compared = left.text(column).localeAwareCompare(right.text(column));
    return header()->sortIndicatorOrder() == Qt::AscendingOrder ? compared < 0 : compared > 0;
}

// A binary search for the first row that must come after the item, so the list has to be in the
// indicator's order already. With subjects A, B, B, D ascending and a new B, the range 0 to 4
// tries row 2, a tie, and becomes 3 to 4; row 3 is D, so the range closes and the new row goes to
// 3, behind both others.
int MessageBrowserMainPaneTreeWidget::sortedPosition(const QTreeWidgetItem& item) const
{
    // After the rows it ties with, where a stable sort of the appended row
    // would put it.
    int first = 0;
    int last = topLevelItemCount();
    while (first < last) {
        const int middle = first + (last - first) / 2;
        if (sortsBefore(item, *topLevelItem(middle))) {
            last = middle;
        } else {
            first = middle + 1;
        }
    }
    return first;
}

// Looking at the two neighbours is enough, because the other rows were in order before this one
// changed. A missing neighbour at either end counts as in order.
bool MessageBrowserMainPaneTreeWidget::isInOrder(QTreeWidgetItem* item) const
{
    const int index = indexOfTopLevelItem(item);
    const QTreeWidgetItem* previous = index > 0 ? topLevelItem(index - 1) : nullptr;
    const QTreeWidgetItem* next = topLevelItem(index + 1);
    return (!previous || !sortsBefore(*item, *previous)) && (!next || !sortsBefore(*next, *item));
}

void MessageBrowserMainPaneTreeWidget::sortMessageItems(int column, Qt::SortOrder order)
{
    // Only the message rows: the permission rows keep the order of their bits.
    invisibleRootItem()->sortChildren(column, order);
}

QTreeWidgetItem* MessageBrowserMainPaneTreeWidget::findMessageItem(int messageId) const
{
    return m_itemsById.value(messageId, nullptr);
}

// Accepts the message row or a row beneath it. Both records are filled in even when the answer is
// false, but stay untouched if the row holds none. The answer comes from the mask and not from
// comparing the records, so other differences between them do not count.
bool MessageBrowserMainPaneTreeWidget::isMessageModified(const QTreeWidgetItem* item,
                                                         zarv::data::Message& edited,
                                                         zarv::data::Message& saved) const
{
    const QTreeWidgetItem* row = item ? getTopLevelItem(item) : nullptr;
    if (!row || row->treeWidget() != this) {
        throw std::bad_alloc();
    }
    if (!HoldsMessage(row, EditedMessageRole) || !HoldsMessage(row, SavedMessageRole)) {
        return false;
    }
    edited = MessageOf(row, EditedMessageRole);
    saved = MessageOf(row, SavedMessageRole);
    return chosenPermissions(row) != 0;
}

// One bit for each permission that the user has changed, at the permission's own bit number; 0
// means that nothing waits to be saved.
int MessageBrowserMainPaneTreeWidget::chosenPermissions(const QTreeWidgetItem* item)
{
    return item ? item->data(0, ChosenPermissionsRole).toInt() : 0;
}

void MessageBrowserMainPaneTreeWidget::setChosenPermissions(int messageId, int chosen)
{
    if (QTreeWidgetItem* item = findMessageItem(messageId)) {
        item->setData(0, ChosenPermissionsRole, chosen);
    }
}

bool MessageBrowserMainPaneTreeWidget::isMessageModified(const QTreeWidgetItem* item) const
{
    zarv::data::Message edited;
    zarv::data::Message saved;
    return isMessageModified(item, edited, saved);
}

bool MessageBrowserMainPaneTreeWidget::isMessageModified() const
{
    for (int index = 0; index < topLevelItemCount(); ++index) {
        if (isMessageModified(topLevelItem(index))) {
            return true;
        }
    }
    return false;
}

// Appends to the subjects without clearing them first, so the caller passes an empty list if it
// wants this list's rows alone.
bool MessageBrowserMainPaneTreeWidget::isMessageModified(QList<QString>& subjects) const
{
    bool found = false;
    for (int index = 0; index < topLevelItemCount(); ++index) {
        zarv::data::Message edited;
        zarv::data::Message saved;
        if (isMessageModified(topLevelItem(index), edited, saved)) {
            subjects.append(QString::fromStdString(edited.message_subject()));
            found = true;
        }
    }
    return found;
}

// Takes away the bold type and the unread bit once the message is opened. Both copies have to
// change: refreshMessageItem() takes the recipient's fields from the saved one, and editMessage()
// hands out the edited one.
void MessageBrowserMainPaneTreeWidget::handleOpenMessage(const zarv::data::Message& message)
{
    QTreeWidgetItem* item = findMessageItem(message.message_id());
    if (!item || !IsUnreadReceived(message)) {
        return;
    }
    SetWeight(item, QFont::Normal);
    for (const int role : {SavedMessageRole, EditedMessageRole}) {
        zarv::data::Message copy = MessageOf(item, role);
        copy.set_message_user_properties(copy.message_user_properties() & ~(1 << MessageProxy::Unread));
        item->setData(0, role, QVariant::fromValue(copy));
    }
}

void MessageBrowserMainPaneTreeWidget::hidePane()
{
    hide();
}

void MessageBrowserMainPaneTreeWidget::showPane()
{
    scrollToTop();
    show();
}

void MessageBrowserMainPaneTreeWidget::resetPane(int messageFolderId)
{
    m_messageFolderId = messageFolderId;
    m_showsEveryFolder = false;
    // The index is emptied before the items are deleted, so that nothing set off by clear() can
    // look up a row that is gone.
    m_itemsById.clear();
    clear();
}

void MessageBrowserMainPaneTreeWidget::showEveryFolder()
{
    m_showsEveryFolder = true;
}

// Decides whether a moved message keeps its row. The folder id stays set even while every folder
// is shown, because drops still go to that folder.
bool MessageBrowserMainPaneTreeWidget::showsMessageFolder(int messageFolderId) const
{
    return m_showsEveryFolder || messageFolderId == m_messageFolderId;
}

void MessageBrowserMainPaneTreeWidget::resetPane()
{
    resetPane(LoggedOnUser().user_message_folder_id());
}

// Acts on a message row only; with a permission row as the current one nothing is sent. The signal
// carries the edited record, unsaved ticks included.
void MessageBrowserMainPaneTreeWidget::editMessage()
{
    const QTreeWidgetItem* item = currentItem();
    if (item && !item->parent()) {
        emit editMessage(MessageOf(item, EditedMessageRole));
    }
}

void MessageBrowserMainPaneTreeWidget::deleteMessage()
{
    const QTreeWidgetItem* item = currentItem();
    if (item && !item->parent()) {
        emit deleteMessage(MessageOf(item, EditedMessageRole));
    }
}

// A failed lookup of the addressees leaves the To text as it was, which is empty for a new row,
// and the other columns are still filled. The creation date is not set here, since
// createMessageTreeWidgetItem() writes it once.
void MessageBrowserMainPaneTreeWidget::setMessageTexts(QTreeWidgetItem* item, const zarv::data::Message& message)
{
    const MessageReader reader(message);
    const auto to = SelectMessageUsers(message, zarv::data::Message::TO, ExcludeNoUser);
    if (to) {
        item->setText(ToColumn, FormatUserNames(*to));
    } else {
        emit addresseesNotListed(QString::fromStdString(message.message_subject()), to.failureText());
    }
    item->setText(FromColumn, QString::fromStdString(reader.senderDisplayNameAlphabetical()));
    item->setText(SubjectColumn, QString::fromStdString(message.message_subject()));
    item->setText(ModifiedColumn, LocalDate(message.message_modification_date()));
    item->setIcon(ToColumn, ResourceIcon(IconOf(message)));
}

// Needs the permissions group to be the first child. The boxes show the record that is passed in,
// so a caller that wants to keep unsaved ticks passes the edited one.
void MessageBrowserMainPaneTreeWidget::setCheckStates(QTreeWidgetItem* item, const zarv::data::Message& message)
{
    QTreeWidgetItem* group = item->child(0);
    const MessageReader reader(message);
    for (int index = 0; index < PermissionRowCount && index < group->childCount(); ++index) {
        group->child(index)->setCheckState(0,
                                           reader.permission(PermissionRows[index].bit) ? Qt::Checked : Qt::Unchecked);
    }
}

QTreeWidgetItem* MessageBrowserMainPaneTreeWidget::createMessageTreeWidgetItem(const zarv::data::Message& message)
{
    // Built whole before it joins the list, which then places it once.
    auto* item = new QTreeWidgetItem(0);
    setMessageTexts(item, message);
    item->setText(CreatedColumn, LocalDate(message.message_creation_date()));
    if (IsUnreadReceived(message)) {
        SetWeight(item, QFont::Bold);
    }
    item->setData(0, MessageRowKindRole, MessageKind);
    SetCopies(item, message);

    // Only the author may change the permissions; for anyone else the group and its boxes are
    // shown disabled.
    const bool author = MessageReader(message).userId() == LoggedOnUser().user_id();
    auto* group = new QTreeWidgetItem(item, 0);
    group->setText(0, Linguist::tr("Permissions"));
    group->setData(0, MessageRowKindRole, PermissionsKind);
    group->setDisabled(!author);
    for (int index = 0; index < PermissionRowCount; ++index) {
        auto* row = new QTreeWidgetItem(group, 0);
        row->setText(0, Linguist::tr(PermissionRows[index].label));
        row->setData(0, MessageRowKindRole, FirstPermissionKind + index);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setDisabled(!author);
    }
    setCheckStates(item, message);
    // The texts must be set by now, because the position is worked out from them. No row with this
    // id may exist yet: a second insert would take over the index entry, and the first row could
    // no longer be found.
    insertTopLevelItem(sortedPosition(*item), item);
    group->setExpanded(false);
    m_itemsById.insert(message.message_id(), item);
    return item;
}

void MessageBrowserMainPaneTreeWidget::addMessageItem(const zarv::data::Message& listed)
{
    addOrRefreshMessageItem(listed, true);
}

// Keeps to one row for each message id. serversRecord says whether the record may be taken as what
// the server holds, which decides whether unsaved choices can be settled against it.
void MessageBrowserMainPaneTreeWidget::addOrRefreshMessageItem(const zarv::data::Message& listed, bool serversRecord)
{
    // The pages that the opened windows show are the chain viewer's alone.
    const zarv::data::Message message = WithoutChainPages(listed);
    if (const QTreeWidgetItem* item = findMessageItem(message.message_id())) {
        // The server lists a message that the user addressed to herself both
        // as her own and as received: her row stays her own, so that its
        // permissions save and it opens in the editor.
        if (!IsReceivedRow(message) || IsReceivedRow(MessageOf(item, SavedMessageRole))) {
            refreshMessageItem(message, serversRecord);
        }
        return;
    }
    QTreeWidgetItem* item = createMessageTreeWidgetItem(message);
    setCurrentItem(item);
    item->setHidden(false);
}

void MessageBrowserMainPaneTreeWidget::updateMessageItem(const zarv::data::Message& listed)
{
    refreshMessageItem(listed, true);
}

void MessageBrowserMainPaneTreeWidget::refreshMessageItem(const zarv::data::Message& listed, bool serversRecord)
{
    const zarv::data::Message message = WithoutChainPages(listed);
    QTreeWidgetItem* item = findMessageItem(message.message_id());
    if (!item) {
        return;
    }
    const zarv::data::Message saved = MessageOf(item, SavedMessageRole);
    // If the row is the user's copy as a recipient and the record comes from the author's side,
    // the recipient's fields are kept from the row. Otherwise the row would turn into her own and
    // lose its folder and unread bit.
    const zarv::data::Message refreshed =
        IsReceivedRow(saved) && !IsReceivedRow(message) ? RecipientCopy(message, saved) : message;
    // The permissions that the user chose and has not saved stay as he chose
    // them; the others, and every other field, are the message's. A choice
    // that the server's record holds already is no longer one.
    const int ticked = PermissionsOf(MessageOf(item, EditedMessageRole));
    int chosen = chosenPermissions(item);
    if (serversRecord) {
        // Drops the choices on which the ticks and the server agree. With chosen 110, ticked 010
        // and the server at 111, the two differ in 101, so chosen becomes 100. The merge then
        // takes that bit from the ticks and the rest from the server, which gives 011.
        chosen &= ticked ^ PermissionsOf(refreshed);
    }
    zarv::data::Message edited = refreshed;
    if (chosen != 0) {
        MessageWriter(edited).setPermissions(common::MergeChosenBits(chosen, ticked, PermissionsOf(refreshed)));
    }
    item->setData(0, ChosenPermissionsRole, chosen);
    setMessageTexts(item, refreshed);
    if (item->childCount() > 0 && item->child(0)->data(0, MessageRowKindRole).toInt() == PermissionsKind) {
        setCheckStates(item, edited);
    }
    item->setData(0, SavedMessageRole, QVariant::fromValue(refreshed));
    item->setData(0, EditedMessageRole, QVariant::fromValue(edited));
    // Sorts again only if the new texts put the row out of place, so an ordinary refresh does not
    // move rows.
    if (!isInOrder(item)) {
        sortMessageItems(header()->sortIndicatorSection(), header()->sortIndicatorOrder());
    }
}

// Reads all the boxes again instead of the changed one, so neither the column nor which box it was
// matters.
void MessageBrowserMainPaneTreeWidget::updateMessageItem(QTreeWidgetItem* item, int)
{
    QTreeWidgetItem* row = item ? getTopLevelItem(item) : nullptr;
    if (!row || row->childCount() == 0 || row->child(0)->childCount() != PermissionRowCount) {
        throw std::bad_alloc();
    }
    zarv::data::Message edited = MessageOf(row, EditedMessageRole);
    const int before = PermissionsOf(edited);
    MessageWriter writer(edited);
    int chosen = chosenPermissions(row);
    const QTreeWidgetItem* group = row->child(0);
    for (int index = 0; index < PermissionRowCount; ++index) {
        const MessageProxy::Permission bit = PermissionRows[index].bit;
        const bool checked = group->child(index)->checkState(0) == Qt::Checked;
        // Compares with the edited record, not the saved one. If bit 3 is off and gets ticked,
        // chosen gains 8; unticking it differs from the edited record again, so 8 stays set until
        // a server's record that agrees clears it in refreshMessageItem().
        if (checked != (((before >> bit) & 1) != 0)) {
            chosen |= 1 << bit;
        }
        writer.setPermission(bit, checked);
    }
    row->setData(0, EditedMessageRole, QVariant::fromValue(edited));
    row->setData(0, ChosenPermissionsRole, chosen);
}

// The row stays if the list shows the new folder, as it does for any folder while every folder is
// shown; otherwise it goes from this list.
void MessageBrowserMainPaneTreeWidget::moveMessageItem(const zarv::data::Message& message)
{
    if (showsMessageFolder(MessageReader(message).folderId())) {
        // The moved record is the row's own copy, not the server's.
        addOrRefreshMessageItem(message, false);
    } else {
        removeMessageItem(message.message_id());
    }
}

void MessageBrowserMainPaneTreeWidget::deleteMessageItem(QTreeWidgetItem* item)
{
    // The id is read from the item, so the index entry has to go before the item is deleted.
    m_itemsById.remove(MessageOf(item, EditedMessageRole).message_id());
    delete item;
}

void MessageBrowserMainPaneTreeWidget::removeMessageItem(int messageId)
{
    QTreeWidgetItem* item = findMessageItem(messageId);
    if (!item) {
        return;
    }
    // The viewer is emptied while the row still exists. An id that is not listed returns above and
    // leaves the viewer alone.
    emit resetMessageViewerPane();
    deleteMessageItem(item);
    clearSelection();
}

void MessageBrowserMainPaneTreeWidget::removeMessageFolderMessageItems(int messageFolderId)
{
    // When the folder on show is the one removed, the list falls back to the user's root folder
    // and stays empty until something is loaded.
    if (messageFolderId == m_messageFolderId) {
        resetPane();
        emit resetMessageViewerPane();
        return;
    }
    // The index moves on only past rows that stay, because a removal brings the next row to the
    // same place. This relies on each row being in m_itemsById: a row that removeMessageItem()
    // could not find would not make way.
    for (int index = 0; index < topLevelItemCount();) {
        const zarv::data::Message message = MessageOf(topLevelItem(index), EditedMessageRole);
        if (MessageReader(message).folderId() == messageFolderId) {
            removeMessageItem(message.message_id());
        } else {
            ++index;
        }
    }
}

void MessageBrowserMainPaneTreeWidget::fitColumns()
{
    m_fitColumnsTimer.stop();
    header()->resizeSections(QHeaderView::ResizeToContents);
}

void MessageBrowserMainPaneTreeWidget::paintEvent(QPaintEvent* event)
{
    // Fits the columns before painting if a fit is still due, so that new rows are not drawn at
    // the old widths first. fitColumns() stops the timer, which saves a second fit.
    if (m_fitColumnsTimer.isActive()) {
        fitColumns();
    }
    QTreeWidget::paintEvent(event);
}

void MessageBrowserMainPaneTreeWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPosition = event->position().toPoint();
    }
    QTreeWidget::mousePressEvent(event);
}

// Adds the horizontal and vertical distance, so 6 right and 7 down count as 13, and asks for more
// than the platform's usual start distance. Small slips during a click therefore start no drag.
bool MessageBrowserMainPaneTreeWidget::IsDragDistance(const QPoint& moved)
{
    return moved.manhattanLength() > QApplication::startDragDistance() + ExtraDragDistance;
}

// The base class is not called, so the view's own drag and its selecting by dragging do not start
// beside this one.
void MessageBrowserMainPaneTreeWidget::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && IsDragDistance(event->position().toPoint() - m_pressPosition)) {
        performDrag();
    }
}

void MessageBrowserMainPaneTreeWidget::performDrag()
{
    const QTreeWidgetItem* item = currentItem();
    if (!item || item->parent()) {
        return;
    }
    // What the drag lets out is judged on the rights that the server holds
    // now, narrowed further by what the author unticked here; a message that
    // could not be read lets out only what a move needs.
    const zarv::data::Message edited = MessageOf(item, EditedMessageRole);
    zarv::data::Message dragged = AsHeldNow(edited);
    // Keeps only the bits set on both sides. With the server at 001 and the edited record at 011,
    // an unsaved tick, the result is 001; with 111 and 101, an unsaved untick, it is 101. An
    // unsaved tick thus cannot widen what the drag lets out.
    dragged.mutable_message_security_descriptor()->set_permissions(PermissionsOf(dragged) & PermissionsOf(edited));
    auto* drag = new QDrag(this);
    drag->setMimeData(CreateMessageMimeData(dragged));
    drag->setPixmap(QPixmap(DragPixmap));
    drag->exec(Qt::MoveAction);
}

void MessageBrowserMainPaneTreeWidget::contextMenuEvent(QContextMenuEvent*) {}

void MessageBrowserMainPaneTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    AcceptMessageDrag(event);
}

void MessageBrowserMainPaneTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    AcceptMessageDrag(event);
}

// Takes a drop only if it is a move, comes from another tree widget of this application and brings
// a message that is not in this list's folder already. The record returned is the one that the
// move is then made with.
std::optional<zarv::data::Message> MessageBrowserMainPaneTreeWidget::acceptedDrop(const QObject* source,
                                                                                  Qt::DropAction action,
                                                                                  const QMimeData* mimeData) const
{
    if (!qobject_cast<const QTreeWidget*>(source) || source == this || action != Qt::MoveAction) {
        return std::nullopt;
    }
    const auto message = DroppedMessage(source, mimeData);
    if (!message || MessageReader(*message).folderId() == m_messageFolderId) {
        return std::nullopt;
    }
    return message;
}

void MessageBrowserMainPaneTreeWidget::dropEvent(QDropEvent* event)
{
    const auto message = acceptedDrop(event->source(), event->proposedAction(), event->mimeData());
    if (!message) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // While every folder is shown, the target is the user's root folder, which messagesSelected()
    // passed to resetPane().
    emit moveMessage(*message, m_messageFolderId);
}
