#pragma once

class QWidget;
class SidePaneListWidget;

namespace browser {

class Navigation;

// The browser's Search: finds documents in the folder of the side pane's
// selected entry, or through its selected folder key, and opens the ones
// that the user chose, each in an editor of its own.
class DocumentSearch
{
public:
    DocumentSearch(QWidget& window, const SidePaneListWidget& sidePane, Navigation& navigation);

    void run();

private:
    QWidget& m_window;
    const SidePaneListWidget& m_sidePane;
    Navigation& m_navigation;
};

}  // namespace browser
