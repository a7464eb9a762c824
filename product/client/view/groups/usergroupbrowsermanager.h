#pragma once

#include "library/gui/framework/abstractviewmanager.h"

class ApplicationComponent;

// Opens a new user-group browser for every OpenUserGroupBrowserView request,
// whatever its minor code: several browsers may be open at once. A group that
// one browser finds gone from the server leaves every browser.
class UserGroupBrowserManager : public AbstractViewManager
{
    Q_OBJECT

public:
    explicit UserGroupBrowserManager(ApplicationComponent* applicationComponent);
    ~UserGroupBrowserManager() override;

private:
    void openBrowser(const BusRequest& bus);
    void dropUserGroup(int userGroupId);
};
