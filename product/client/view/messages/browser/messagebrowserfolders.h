#pragma once

#include "messagefolder3.pb.h"

class MessageBrowserView;

// Creates, renames and deletes the message folders of a message browser:
// asks for the name or the confirmation and sends the request; the replies
// change the trees of every open browser.
class MessageBrowserFolders
{
public:
    explicit MessageBrowserFolders(MessageBrowserView& window);

    void newMessageFolder(int messageFolderParentId);
    void editMessageFolder(const zarv::data::MessageFolder& messageFolder);
    void deleteMessageFolder(const zarv::data::MessageFolder& messageFolder);

private:
    MessageBrowserView& m_window;
};
