/*
 * Opens a new browser window for each request and keeps the open browsers in step: a group that
 * one of them reports as gone through userGroupGone is dropped from all of them.
 */
#include "product/client/view/groups/usergroupbrowsermanager.h"

#include "library/gui/framework/servercall.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/groups/usergroupbrowserview.h"

UserGroupBrowserManager::UserGroupBrowserManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
{
    m_requestTable.add(common::OpenUserGroupBrowserView, RequestTable::AnyMinor, this,
                       &UserGroupBrowserManager::openBrowser);
}

UserGroupBrowserManager::~UserGroupBrowserManager() = default;

void UserGroupBrowserManager::openBrowser(const BusRequest&)
{
    // The groups and the members of the first end by one deadline.
    const ActionDeadline opening;
    auto* browser = new UserGroupBrowserView(nullptr);
    connect(browser, &UserGroupBrowserView::userGroupGone, this, &UserGroupBrowserManager::dropUserGroup);
    openWindow(browser);
}

void UserGroupBrowserManager::dropUserGroup(int userGroupId)
{
    // The browsers list their members again under one deadline.
    const ActionDeadline dropping;
    // The browser that reported the group is visited as well. It has dropped the group already,
    // and dropUserGroup emits no userGroupGone, so the report does not go round in a circle.
    ForEachWindow<UserGroupBrowserView>(
        [userGroupId](UserGroupBrowserView& browser) { browser.dropUserGroup(userGroupId); });
}
