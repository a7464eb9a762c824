#pragma once

#include "library/gui/framework/onerecord.h"
#include "product/client/view/messages/browser/messagebrowsersupport.h"

#include "messagefolder3.pb.h"

class AbstractViewWindow;
class MessageBrowserModes;

// Creates, renames and deletes the message folders of a message browser:
// asks for the name or the confirmation and sends the request; the replies
// change the trees of every open browser. A rename is judged against the
// folder read just before it is sent: a name that the server holds already
// is not sent again, and a folder deleted elsewhere is said so and goes from
// this browser. A delete that the server refuses reads the folder: one that
// another session deleted is said so and goes from this browser too.
class MessageBrowserFolders
{
public:
    MessageBrowserFolders(AbstractViewWindow& window, MessageBrowserModes& modes, const MessageBrowserPanes& panes);

    void newMessageFolder(int messageFolderParentId);
    void editMessageFolder(const zarv::data::MessageFolder& messageFolder);
    void deleteMessageFolder(const zarv::data::MessageFolder& messageFolder);

private:
    // The folder as the server holds it now: gone() when the server holds no
    // folder of the id; no folder either when the read was not done or its
    // reply names no one folder of the id.
    static OneRecord<zarv::data::MessageFolder> folderNow(int messageFolderId);
    // Takes a folder found deleted elsewhere, and its messages, from the
    // browser.
    void dropFolder(int messageFolderId);

    AbstractViewWindow& m_window;
    MessageBrowserModes& m_modes;
    const MessageBrowserPanes m_panes;
};
