#pragma once

#include "product/client/view/messages/messagewindowmanager.h"

class ApplicationComponent;
class MessageEditorView;

// Opens a message editor for every own message that a browser or a reader
// opens, or raises the editor that already shows it; closes the editors of a
// message when its deletion succeeded.
class MessageEditorManager : public MessageWindowManager<MessageEditorView>
{
    Q_OBJECT

public:
    explicit MessageEditorManager(ApplicationComponent* applicationComponent);
    ~MessageEditorManager() override;
};
