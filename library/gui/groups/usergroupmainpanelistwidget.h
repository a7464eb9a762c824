#pragma once

#include "library/gui/framework/abstractpanelistwidget.h"

#include <QList>

#include <unordered_set>

namespace zarv::data {
class User;
}

// The main pane of the user-group browser: the members of the group selected
// in the side pane, one item per user, in the order the window adds them. A
// removal is confirmed here; the item goes only when the window says so.
// Whether a member is selected is reported whenever the selection changes, so
// that the window's Remove User follows it. The pane keeps the ids it lists,
// so that adding a member tests for a duplicate in one look-up.
class UserGroupMainPaneListWidget : public AbstractMainPaneListWidget
{
    Q_OBJECT

public:
    explicit UserGroupMainPaneListWidget(QWidget* parent);
    ~UserGroupMainPaneListWidget() override;

    // Adds the users as addUserItem does, painting once at the end.
    void addUserItems(const QList<zarv::data::User>& users);

signals:
    void deleteUser(int userId);
    void userNotInserted();
    void userNotSelected();
    void userSelected(QListWidgetItem* item);

public slots:
    // Asks first; emits the selected user's id on OK.
    void deleteUser();
    // Appends the user unless one with the same id is listed.
    void addUserItem(const zarv::data::User& user);
    // No other member becomes selected in place of a selected one.
    void removeUserItem(int userId);
    // Reports whether a member is selected: userNotInserted while the list is
    // empty, userNotSelected, or userSelected with the selected item.
    void userItemSelectionChanged();
    // An item's data changed: the selection is reported again.
    void userItemChanged(QListWidgetItem* item);

private:
    void rowsGoingIn(int first, int last);
    void rowsGoingOut(int first, int last);

    std::unordered_set<int> m_userIds;
};
