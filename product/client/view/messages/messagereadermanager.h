#pragma once

#include "product/client/view/messages/messagewindowmanager.h"

class ApplicationComponent;
class MessageReaderView;

// Opens a message reader for every received message that a browser opens,
// or raises the reader that already shows it; closes the readers of a
// message when its deletion succeeded.
class MessageReaderManager : public MessageWindowManager<MessageReaderView>
{
    Q_OBJECT

public:
    explicit MessageReaderManager(ApplicationComponent* applicationComponent);
    ~MessageReaderManager() override;
};
