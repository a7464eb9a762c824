#pragma once

#include "library/gui/framework/abstractviewmanager.h"

#include "openfolderkeyrequest3.pb.h"

class ApplicationComponent;

// Opens document browsers: an empty one on request, or one per folder key
// of an OpenFolderKey request that is admitted (AdmitOpenedFolderKey: its
// rules hold now, its passcode was given), each with the key's shortcut
// added and the key opened.
class DocumentBrowserManager : public AbstractViewManager
{
    Q_OBJECT

public:
    explicit DocumentBrowserManager(ApplicationComponent* applicationComponent);
    ~DocumentBrowserManager() override;

private:
    void openBrowser(const BusRequest& bus);
    void openFolderKeys(const BusRequest& bus, const zarv::data::OpenFolderKeyRequest& request);
};
