#pragma once

#include "messagefolder3.pb.h"

class MessageBrowserView;

// Loads a message browser's folder tree and message list: the root
// "Messages" (its folders, then the user's own messages and then the ones
// received), one folder, or what the tree has selected (Refresh). Modified
// permissions are offered for saving first; when that save fails nothing is
// loaded and the list keeps its edits.
class MessageBrowserLoading
{
public:
    explicit MessageBrowserLoading(MessageBrowserView& window);

    void messagesSelected();
    void messageFolderItemSelected(const zarv::data::MessageFolder& messageFolder);
    void viewRefresh();

private:
    // After Save All failed before a load: nothing is loaded.
    void keepListAfterFailedSave();
    void selectMessages(int messageFolderId, bool wholeTree);
    void finishLoading();

    MessageBrowserView& m_window;
};
