/*
 * Registers a message browser's modes on its window from one table of names and parents, and keeps
 * the ids the window hands back, so that entering a mode is a lookup by Index.
 */
#include "product/client/view/messages/browser/messagebrowsermodes.h"

#include "library/gui/framework/abstractviewwindow.h"

namespace {

struct ModeRow
{
    const char* name;
    MessageBrowserModes::Index parent;
};

// In the order of MessageBrowserModes::Index; the start has no parent.
const ModeRow Modes[MessageBrowserModes::Count] = {
    {"modeStart", MessageBrowserModes::Start},
    {"modeMessagesSelected", MessageBrowserModes::Start},
    {"modeMessageFolderSelected", MessageBrowserModes::MessagesSelected},
    {"modeMessageFolderDeleted", MessageBrowserModes::MessageFolderSelected},
    {"modeMessageSelected", MessageBrowserModes::MessageFolderSelected},
    {"modeMessageModified", MessageBrowserModes::MessageSelected},
    {"modeMessageReverted", MessageBrowserModes::MessageModified},
    {"modeMessageDeleted", MessageBrowserModes::MessageSelected},
    {"modeMessageSaved", MessageBrowserModes::MessageModified},
    {"modeMessagesSaved", MessageBrowserModes::MessageModified},
};

}  // namespace

MessageBrowserModes::MessageBrowserModes(AbstractViewWindow& window)
    : m_window(window)
{
    // A parent stands before its children in the table, so its id is stored by the time a child
    // needs it: MessageModified (5) registers under m_ids[4], that of MessageSelected. The start
    // has no such id and passes -1.
    for (int mode = Start; mode < Count; ++mode) {
        m_ids[mode] = m_window.registerMode(mode == Start ? -1 : m_ids[Modes[mode].parent], Modes[mode].name);
    }
}

void MessageBrowserModes::enter(Index mode)
{
    m_window.setMode(m_ids[mode]);
}
