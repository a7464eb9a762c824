#pragma once

#include "library/common/codes.h"
#include "product/client/view/messages/browser/messagebrowsersupport.h"

#include "messagefolder3.pb.h"

#include <QString>
#include <QStringList>

#include <optional>

class AbstractViewWindow;
class MessageBrowserMessages;
class MessageBrowserModes;

namespace google::protobuf {
class MessageLite;
}  // namespace google::protobuf

// Loads a message browser's folder tree and message list: the root
// "Messages" (its folders, then the user's own messages and then the ones
// received), one folder, or what the tree has selected (Refresh). Modified
// permissions are offered for saving first; when that save fails nothing is
// loaded and the list keeps its edits.
//
// A loading is one action: its listings and the lookups of its rows' To
// addressees end by one deadline, nothing is asked once the server let it
// pass, and what was not listed is told once when the loading ends, each
// part named; a loading that listed everything clears the status line.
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

    // A row's To addressees could not be listed: told with the rest of a
    // loading under way, else at once.
    void addresseesNotListed(const QString& subject, const QString& reason);

private:
    // What the loading under way could not list, and the first reason.
    struct Misses
    {
        QStringList what;
        QStringList subjects;
        QString why;
    };

    void list(common::Opcode majorOpcode, const google::protobuf::MessageLite& request, const char* notListed);
    void missed(const QString& what, const QString& why);
    void tellMisses();

    // After Save All failed before a load: nothing is loaded.
    void keepListAfterFailedSave();
    void selectMessages(int messageFolderId, bool wholeTree);
    void finishLoading();

    AbstractViewWindow& m_window;
    MessageBrowserModes& m_modes;
    const MessageBrowserPanes m_panes;
    MessageBrowserMessages& m_messages;
    std::optional<Misses> m_misses;
};
