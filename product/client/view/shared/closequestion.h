#pragma once

#include <QString>

#include <functional>

class QWidget;

// The question that a window with unsaved changes asks before it closes:
// Save, Discard or Cancel, Save by default, titled with the application's
// name. It is asked once at a time: a close that arrives while it is open
// is refused and waits for the answer. Once the window must close whatever
// the user says, it offers Save and Discard only and is asked again until
// the changes are saved or discarded; that holds too for a question that
// was open when the end came and was closed with the other dialogs over the
// window.
class CloseQuestion
{
public:
    explicit CloseQuestion(QWidget& window);

    // Whether the window may close now: at once when it has no unsaved
    // changes, else by the answer to `text`. `save` saves the changes and
    // tells whether they are saved by the time it returns; a Save that did
    // not save keeps the window open, unless it must close.
    bool mayClose(bool unsavedChanges, const QString& text, const std::function<bool()>& save);
    // From now on the window closes whatever the user answers.
    void mustClose();
    // The window's record is gone or its session is over: it must close, and
    // the dialogs open over it close unanswered, so that nothing chosen in
    // them is acted on. The caller (or the window's manager) closes it.
    void end();
    bool mustCloseNow() const;
    bool isOpen() const { return m_open; }

private:
    QWidget& m_window;
    bool m_open = false;
};

// Ends a window whatever the user says, as at the end of the session: the
// dialogs over it close unanswered, and its close question, if it asks one,
// offers Save and Discard only. True when the window closed.
bool EndWindow(QWidget* window);
