#include "product/client/view/messages/messagereadermanager.h"

#include "product/client/component/applicationcomponent.h"
#include "product/client/view/messages/messagereaderview.h"

MessageReaderManager::MessageReaderManager(ApplicationComponent* applicationComponent)
    : MessageWindowManager(applicationComponent, common::OpenMessageReaderView, MessageSide::Received)
{}

MessageReaderManager::~MessageReaderManager() = default;
