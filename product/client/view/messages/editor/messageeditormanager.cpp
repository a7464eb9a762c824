/*
 * Sets up the shared message window manager for editors, which open on OpenMessageEditorView for
 * the user's own messages.
 */
#include "product/client/view/messages/editor/messageeditormanager.h"

#include "product/client/component/applicationcomponent.h"
#include "product/client/view/messages/editor/messageeditorview.h"

MessageEditorManager::MessageEditorManager(ApplicationComponent* applicationComponent)
    : MessageWindowManager(applicationComponent, common::OpenMessageEditorView, MessageSide::Own)
{}

// Defined here, where MessageEditorView is included; the header only declares it.
MessageEditorManager::~MessageEditorManager() = default;
