#pragma once

#include "folderkey3.pb.h"

class AbstractViewWindow;
class DocumentBrowserNavigation;
class SidePaneListWidget;
class UseGate;

// The browser's Search: finds documents in the folder of the side pane's
// selected entry, or through its selected folder key, and opens the ones
// that the user chose, each in an editor of its own. A search through a key
// runs only through the key that this browser opened, while its rules still
// hold, and only when that key grants Search: the browser's use gate reads
// the key and judges Search on it before the dialog shows, at every search
// in it and before the documents chosen open.
class DocumentBrowserSearch
{
public:
    // The navigation judges the uses of the key it opened.
    DocumentBrowserSearch(AbstractViewWindow& window,
                          const SidePaneListWidget& sidePane,
                          DocumentBrowserNavigation& navigation);
    ~DocumentBrowserSearch();
    DocumentBrowserSearch(const DocumentBrowserSearch&) = delete;
    DocumentBrowserSearch& operator=(const DocumentBrowserSearch&) = delete;

    // Whether Search may run through the opened key now. Nothing is shown.
    bool mayRunThroughKey() const;

    void run();

private:
    // The key that this browser opened, when the side pane shows its folder
    // and it grants Search; whether its rules still hold is not asked.
    const zarv::data::FolderKey* keyToRunThrough() const;
    void runThroughKey();
    void runInFolder();

    AbstractViewWindow& m_window;
    const SidePaneListWidget& m_sidePane;
    DocumentBrowserNavigation& m_navigation;
    UseGate* const m_useGate;
};
