#pragma once

class QDockWidget;
class QMainWindow;
class QToolBar;

// Where the document editor's tool bars and docks stand, as the window
// options in the settings store ("DocumentEditor/Options/...") say: their
// areas, the line breaks after the bars, and which of them show. A bar or
// dock whose stored area is not left, right, top or bottom is left out of
// the window and never shown.
class DocumentEditorLayout
{
public:
    struct Parts
    {
        QToolBar* standardToolBar;
        QToolBar* formattingToolBar;
        QToolBar* iconToolBar;
        QDockWidget* urlDockWidget;
        QDockWidget* revisionHistoryDockWidget;
    };

    DocumentEditorLayout(QMainWindow& window, const Parts& parts);

    // Reads the options again and re-arranges the window; the revision dock
    // is hidden.
    void apply();
    // Enables one of the three tool bars and shows it when the options
    // placed it and show it.
    void enableToolBar(QToolBar* toolBar) const;
    // Whether the URL dock shows when it may: placed, and shown by the
    // options.
    bool urlDockWidgetShown() const;

private:
    QMainWindow& m_window;
    const Parts m_parts;
    // Which bars and docks the options placed in the window.
    bool m_standardToolBarPlaced = false;
    bool m_formattingToolBarPlaced = false;
    bool m_iconToolBarPlaced = false;
    bool m_urlDockWidgetPlaced = false;
};
