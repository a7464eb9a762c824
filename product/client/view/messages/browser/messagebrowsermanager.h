#pragma once

#include "library/gui/framework/abstractviewmanager.h"

#include "openmessagerequest3.pb.h"

class ApplicationComponent;

// Opens a message browser for every OpenMessageBrowserView request; when a
// received message is opened, every open browser marks it read.
class MessageBrowserManager : public AbstractViewManager
{
    Q_OBJECT

public:
    explicit MessageBrowserManager(ApplicationComponent* applicationComponent);
    ~MessageBrowserManager() override;

private:
    void openBrowser(const BusRequest& bus);
    void openMessage(const BusRequest& bus, const zarv::data::OpenMessageRequest& open);
};
