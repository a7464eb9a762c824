/*
 * Answers OpenDocumentBrowserView requests and ignores other major codes. The minor code picks
 * between an empty browser and a parsed list of folder keys, where each key gets a window that is
 * opened first and then given its shortcut and contents.
 */
#include "product/client/view/documents/documentbrowsermanager.h"

#include "product/client/component/applicationcomponent.h"
#include "product/client/view/documents/documentbrowserview.h"

#include "openfolderkeyrequest3.pb.h"

DocumentBrowserManager::DocumentBrowserManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
    , m_applicationComponent(applicationComponent)
{}

DocumentBrowserManager::~DocumentBrowserManager() = default;

void DocumentBrowserManager::receiveRequest(const common::Opcode majorOpcode,
                                            const common::Opcode minorOpcode,
                                            const std::string& request)
{
    if (majorOpcode != common::OpenDocumentBrowserView) {
        return;
    }
    if (minorOpcode == common::Untagged) {
        openWindow(new DocumentBrowserView(nullptr));
        return;
    }
    if (minorOpcode != common::OpenFolderKey) {
        return;
    }
    zarv::data::OpenFolderKeyRequest keys;
    // Bytes that do not parse open no window at all.
    if (!keys.ParseFromString(request)) {
        return;
    }
    for (const zarv::data::FolderKey& key : keys.folder_key()) {
        auto* browser = new DocumentBrowserView(nullptr);
        openWindow(browser);
        // The browser's constructor has already connected this signal to its side pane, so the
        // shortcut is delivered before the key is opened.
        emit browser->addFolderKeyShortcutItem(key);
        browser->openFolderKey(key);
    }
}

bool DocumentBrowserManager::connectViewWindow(const AbstractViewWindow* window)
{
    return m_applicationComponent->connectAbstractViewWindow(window);
}
