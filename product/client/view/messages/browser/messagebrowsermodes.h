#pragma once

class AbstractViewWindow;

// The modes of a message browser, registered on the window in the order of
// Index (their ids count from 0), each under its parent: a mode is entered
// after its parent, so that what a mode sets overlays what its ancestors
// set. The window says what each mode sets; its parts enter the modes.
class MessageBrowserModes
{
public:
    enum Index
    {
        Start,
        MessagesSelected,
        MessageFolderSelected,
        MessageFolderDeleted,
        MessageSelected,
        MessageModified,
        MessageReverted,
        MessageDeleted,
        MessageSaved,
        MessagesSaved,
        Count
    };

    // Registers the modes on the window.
    explicit MessageBrowserModes(AbstractViewWindow& window);

    int id(Index mode) const { return m_ids[mode]; }
    // Makes the mode the window's.
    void enter(Index mode);

private:
    AbstractViewWindow& m_window;
    int m_ids[Count] = {};
};
