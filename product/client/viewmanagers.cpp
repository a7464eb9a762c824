/*
 * Lists the client's view managers as pointers to instantiations of one factory template, so that
 * code walking the list needs none of the manager types. Building the list only takes addresses
 * and runs no factory.
 */
#include "product/client/viewmanagers.h"

#include "product/client/view/console/consolemanager.h"
#include "product/client/view/documents/browser/documentbrowsermanager.h"
#include "product/client/view/documents/editor/documenteditormanager.h"
#include "product/client/view/groups/usergroupbrowsermanager.h"
#include "product/client/view/keys/keymanagers.h"
#include "product/client/view/messages/browser/messagebrowsermanager.h"
#include "product/client/view/messages/editor/messageeditormanager.h"
#include "product/client/view/messages/reader/messagereadermanager.h"

const std::vector<ApplicationComponent::ViewManagerFactory>& ClientViewManagers()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and each call gives the same list. The position of an entry matters: a new manager
    // belongs after those that must be created before it.
    static const std::vector<ApplicationComponent::ViewManagerFactory> viewManagers = {
        &ApplicationComponent::CreateViewManager<ConsoleManager>,
        &ApplicationComponent::CreateViewManager<UserGroupBrowserManager>,
        &ApplicationComponent::CreateViewManager<DocumentBrowserManager>,
        &ApplicationComponent::CreateViewManager<DocumentEditorManager>,
        &ApplicationComponent::CreateViewManager<FolderKeyringManager>,
        &ApplicationComponent::CreateViewManager<DocumentKeyringManager>,
        &ApplicationComponent::CreateViewManager<DocumentKeysManager>,
        &ApplicationComponent::CreateViewManager<FolderKeysManager>,
        &ApplicationComponent::CreateViewManager<MessageBrowserManager>,
        &ApplicationComponent::CreateViewManager<MessageEditorManager>,
        &ApplicationComponent::CreateViewManager<MessageReaderManager>,
    };
    return viewManagers;
}
