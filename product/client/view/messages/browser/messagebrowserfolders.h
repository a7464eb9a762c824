#pragma once

#include "messagefolder3.pb.h"

class AbstractViewWindow;

// Creates, renames and deletes the message folders of a message browser:
// asks for the name or the confirmation and sends the request; the replies
// change the trees of every open browser.
class MessageBrowserFolders
{
public:
    explicit MessageBrowserFolders(AbstractViewWindow& window);

    void newMessageFolder(int messageFolderParentId);
    void editMessageFolder(const zarv::data::MessageFolder& messageFolder);
    void deleteMessageFolder(const zarv::data::MessageFolder& messageFolder);

private:
    AbstractViewWindow& m_window;
};
