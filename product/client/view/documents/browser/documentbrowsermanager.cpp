/*
 * Answers the two requests that open document browsers. A plain request opens one empty window,
 * while a folder key request opens a window for each admitted key and closes it again if the key
 * did not open.
 */
#include "product/client/view/documents/browser/documentbrowsermanager.h"

#include "library/gui/framework/servercall.h"
#include "library/gui/keys/keyopeners.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/documents/browser/documentbrowserview.h"

DocumentBrowserManager::DocumentBrowserManager(ApplicationComponent* applicationComponent)
    : AbstractViewManager(applicationComponent)
{
    m_requestTable.add(common::OpenDocumentBrowserView, common::Untagged, this, &DocumentBrowserManager::openBrowser);
    m_requestTable.add(common::OpenDocumentBrowserView, common::OpenFolderKey, this,
                       &DocumentBrowserManager::openFolderKeys);
}

DocumentBrowserManager::~DocumentBrowserManager() = default;

void DocumentBrowserManager::openBrowser(const BusRequest&)
{
    openWindow(new DocumentBrowserView(nullptr));
}

void DocumentBrowserManager::openFolderKeys(const BusRequest&, const zarv::data::OpenFolderKeyRequest& request)
{
    // Every browser's listings end by one deadline.
    const ActionDeadline opening;
    for (const zarv::data::FolderKey& key : request.folder_key()) {
        // A key that is not admitted skips only itself; the keys after it still get their
        // browsers.
        if (!AdmitOpenedFolderKey(key)) {
            continue;
        }
        auto* browser = new DocumentBrowserView(nullptr);
        openWindow(browser);
        browser->addFolderKeyShortcut(key);
        browser->openFolderKey(key);
        // Opening reports no result of its own, so the opened key is asked for afterwards; null
        // means that the opening failed.
        if (!browser->openedFolderKey()) {
            // Its folder was never listed: no browser stays open on it, and
            // the opening that asked for it tells why.
            FolderKeyNotListed(key, browser->folderKeyNotListed());
            // Closed only after the reason was read from this browser, and the loop goes on with
            // the next key.
            browser->close();
        }
    }
}
