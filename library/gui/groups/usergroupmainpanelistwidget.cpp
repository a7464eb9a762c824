/*
 * Lists a group's members and keeps m_userIds in step with the rows through the model's signals.
 * addUserItem tests the set and lets the insertion itself record the id; removeUserItem finds the
 * row and lets its removal drop the id. Selection and data changes both end in
 * userItemSelectionChanged, which tells the window what is selected. The deleteUser slot only asks
 * and emits, and leaves the rows alone.
 */
#include "library/gui/groups/usergroupmainpanelistwidget.h"

#include "library/core/proxy/userreader.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/recorditems.h"

#include "user3.pb.h"

#include <QIcon>
#include <QItemSelectionModel>

#include <optional>

namespace {

// Gives a copy of the stored record, or nothing for a null item or one without a user.
std::optional<zarv::data::User> UserOf(const QListWidgetItem* item)
{
    if (!item) {
        return std::nullopt;
    }
    const QVariant data = item->data(recorditems::UserRole);
    if (!data.canConvert<zarv::data::User>()) {
        return std::nullopt;
    }
    return data.value<zarv::data::User>();
}

// Reads the id alone, without copying the whole record. An unset role gives nothing, as toInt
// would turn it into the id 0.
std::optional<int> UserIdOf(const QListWidgetItem* item)
{
    const QVariant id = item ? item->data(recorditems::GroupMemberIdRole) : QVariant();
    if (!id.isValid()) {
        return std::nullopt;
    }
    return id.toInt();
}

}  // namespace

UserGroupMainPaneListWidget::UserGroupMainPaneListWidget(QWidget* parent)
    : AbstractMainPaneListWidget(parent)
{
    connect(this, &QListWidget::itemChanged, this, &UserGroupMainPaneListWidget::userItemChanged);
    connect(this, &QListWidget::itemSelectionChanged, this, &UserGroupMainPaneListWidget::userItemSelectionChanged);
    // The ids follow the rows, however they come and go (clear() included).
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsGoingIn(first, last); });
    // Taken before the removal, while item(row) still reaches the items and their ids.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { rowsGoingOut(first, last); });
    // A reset announces no single rows, so the set is emptied as a whole.
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { m_userIds.clear(); });
}

UserGroupMainPaneListWidget::~UserGroupMainPaneListWidget()
{
    // The list's own destructor still clears the model and the selection:
    // nothing may reach this part of the pane then.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
}

void UserGroupMainPaneListWidget::addUserItems(const QList<zarv::data::User>& users)
{
    setUpdatesEnabled(false);
    for (const zarv::data::User& user : users) {
        addUserItem(user);
    }
    setUpdatesEnabled(true);
}

void UserGroupMainPaneListWidget::deleteUser()
{
    // The record is copied before the box runs its event loop, so the id emitted is the one asked
    // about even if the item goes meanwhile.
    const auto user = UserOf(getSelectedListWidgetItem());
    if (!user) {
        return;
    }
    MessageBox box(MessageBox::Question, tr("DeleteGroupUserWindowTitle"),
                   tr("DeleteGroupUserConfirmation").arg(QString::fromStdString(UserReader(*user).displayName())),
                   MessageBox::Ok | MessageBox::Cancel, this);
    box.setWindowIcon(QIcon(QStringLiteral(":icons/32x32/remove.png")));
    box.setDefaultButton(MessageBox::Cancel);
    if (box.exec() == MessageBox::Ok) {
        emit deleteUser(user->user_id());
    }
}

void UserGroupMainPaneListWidget::addUserItem(const zarv::data::User& user)
{
    if (m_userIds.count(user.user_id()) != 0) {
        return;
    }
    // Whole before it goes in: no data change to report.
    QListWidgetItem* item = recorditems::NewUserItem(user);
    // rowsGoingIn reads this role during addItem. Set later, the id would be missing from
    // m_userIds and the same user could be added twice.
    item->setData(recorditems::GroupMemberIdRole, user.user_id());
    addItem(item);
}

void UserGroupMainPaneListWidget::removeUserItem(int userId)
{
    // The set answers for an unknown id at once; only a listed one costs the walk over the rows.
    if (m_userIds.count(userId) == 0) {
        return;
    }
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* member = item(row);
        if (UserIdOf(member) != userId) {
            continue;
        }
        // The list would make the next member current, and so select it, in
        // place of a current member that goes: nobody chose that one.
        if (member == currentItem()) {
            // NoUpdate moves the current index without touching the selection, so other selected
            // members stay selected.
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        // takeItem hands the item over to the caller, hence the delete. rowsGoingOut has dropped
        // the id by then.
        delete takeItem(row);
        return;
    }
}

void UserGroupMainPaneListWidget::userItemSelectionChanged()
{
    if (count() == 0) {
        emit userNotInserted();
        return;
    }
    if (QListWidgetItem* selected = getSelectedListWidgetItem()) {
        emit userSelected(selected);
        return;
    }
    emit userNotSelected();
}

void UserGroupMainPaneListWidget::userItemChanged(QListWidgetItem*)
{
    userItemSelectionChanged();
}

void UserGroupMainPaneListWidget::rowsGoingIn(int first, int last)
{
    // Both ends belong to the range: appending one item to three rows gives first = last = 3.
    for (int row = first; row <= last; ++row) {
        if (const auto userId = UserIdOf(item(row))) {
            m_userIds.insert(*userId);
        }
    }
}

void UserGroupMainPaneListWidget::rowsGoingOut(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        if (const auto userId = UserIdOf(item(row))) {
            m_userIds.erase(*userId);
        }
    }
}
