#pragma once

#include "product/client/view/messages/browser/messagebrowsersupport.h"

#include "messagefolder3.pb.h"

class AbstractViewWindow;
class MessageBrowserMessages;
class MessageBrowserModes;

// Loads a message browser's folder tree and message list: the root
// "Messages" (its folders, then the user's own messages and then the ones
// received), one folder, or what the tree has selected (Refresh). Modified
// permissions are offered for saving first; when that save fails nothing is
// loaded and the list keeps its edits.
class MessageBrowserLoading
{
public:
    MessageBrowserLoading(AbstractViewWindow& window,
                          MessageBrowserModes& modes,
                          const MessageBrowserPanes& panes,
                          MessageBrowserMessages& messages);

    void messagesSelected();
    void messageFolderItemSelected(const zarv::data::MessageFolder& messageFolder);
    void viewRefresh();

private:
    // After Save All failed before a load: nothing is loaded.
    void keepListAfterFailedSave();
    void selectMessages(int messageFolderId, bool wholeTree);
    void finishLoading();

    AbstractViewWindow& m_window;
    MessageBrowserModes& m_modes;
    const MessageBrowserPanes m_panes;
    MessageBrowserMessages& m_messages;
};
