#pragma once

#include "product/client/view/messages/messagewindowmanager.h"

#include "deletemessageuserreply3.pb.h"
#include "deletemessageuserrequest3.pb.h"

class ApplicationComponent;
class MessageReaderView;

// Opens a message reader for every received message that a browser opens,
// or raises the reader that already shows it; closes the readers of a
// message when its deletion, or the deletion of the user's own copy of it,
// succeeded.
class MessageReaderManager : public MessageWindowManager<MessageReaderView>
{
    Q_OBJECT

public:
    explicit MessageReaderManager(ApplicationComponent* applicationComponent);
    ~MessageReaderManager() override;

private:
    void ownCopyDeleted(const BusReply& bus,
                        const zarv::data::DeleteMessageUserRequest& request,
                        const zarv::data::DeleteMessageUserReply& reply);
};
