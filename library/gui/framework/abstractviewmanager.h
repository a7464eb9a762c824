#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/busdeclarations.h"
#include "library/gui/framework/component.h"
#include "library/gui/framework/replytable.h"
#include "library/gui/framework/requesttable.h"
#include "library/gui/framework/viewwindowhost.h"

#include <QApplication>
#include <QList>
#include <QPointer>

#include <algorithm>
#include <string>

// The base of the view managers, which open, raise and close one kind of
// window in answer to the bus. A manager lists what it acts on in two
// tables, filled in its constructor: the requests in its request table, the
// replies in its reply table (a reply row may also take the request that the
// reply answers). Like a window, it splits every reply (both error codes 0
// go to processReply, anything else to processError) and hands it to its
// reply table; a manager acts only on accepted replies and reports nothing
// itself, and a payload that does not parse is only logged.
//
// It also gives every manager its one step: raise the open window that
// shows a record, or create, wire and show one; close every window that
// shows a record when the record is deleted. The windows hang on the bus
// through the host that the manager was given. Managers keep no list of
// their windows: an open window is found among the application's top-level
// widgets by its kind and by the key of the record it shows.
class AbstractViewManager : public Component
{
    Q_OBJECT

public:
    // A manager whose windows hang on the bus through `host`, which is also
    // its parent; without a host, its windows are not wired.
    explicit AbstractViewManager(ViewWindowHost* host);
    ~AbstractViewManager() override;

public slots:
    void receiveReply(QUENLARK_BUS_REPLY_PARAMETERS) override;
    void receiveRequest(QUENLARK_BUS_REQUEST_PARAMETERS) override;

protected slots:
    virtual void processReply(QUENLARK_BUS_PROCESS_REPLY_PARAMETERS);
    virtual void processError(QUENLARK_BUS_PROCESS_ERROR_PARAMETERS);

protected:
    // What the lookup does with every open window that matches.
    enum class ViewAction
    {
        ActivateView = 1,
        CloseView = 2
    };

    // Whether a new window is shown when not all of its connections were made.
    enum class Show
    {
        Always,
        WhenWired
    };

    // Hangs the new window on the bus and shows it; true when all of its
    // connections were made.
    bool openWindow(AbstractViewWindow* window, Show show = Show::Always);

    // Calls `act(window)` for every open window of the kind `Window`, in the
    // order they were made in; a window that an earlier call closed or
    // deleted is skipped.
    template <typename Window, typename Act>
    static void ForEachWindow(Act act)
    {
        for (const QPointer<Window>& window : OpenWindows<Window>([](const Window&) { return true; })) {
            if (window) {
                act(*window);
            }
        }
    }

    // Activates and raises (ActivateView), or closes (CloseView), every open
    // window of the kind `Window` for which `keyOf(window)` equals `key`, in
    // the order they were made in; true when at least one matched.
    template <typename Window, typename Key, typename KeyOf>
    static bool ViewExists(const Key& key, KeyOf keyOf, ViewAction action)
    {
        const QList<QPointer<Window>> matches =
            OpenWindows<Window>([&key, &keyOf](const Window& window) { return keyOf(window) == key; });
        for (const QPointer<Window>& window : matches) {
            if (!window) {
                continue;
            }
            if (action == ViewAction::ActivateView) {
                window->activateWindow();
                window->raise();
            } else {
                window->close();
            }
        }
        return !matches.isEmpty();
    }

    // Raises the open window of the kind that shows the record, or makes one
    // with `create()`, hangs it on the bus and shows it.
    template <typename Window, typename Key, typename KeyOf, typename Create>
    void raiseOrOpenWindow(const Key& key, KeyOf keyOf, Create create, Show show = Show::Always)
    {
        if (!ViewExists<Window>(key, keyOf, ViewAction::ActivateView)) {
            openWindow(create(), show);
        }
    }

    // Closes every open window of the kind that shows the deleted record.
    template <typename Window, typename Key, typename KeyOf>
    static bool CloseWindows(const Key& key, KeyOf keyOf)
    {
        return ViewExists<Window>(key, keyOf, ViewAction::CloseView);
    }

    RequestTable m_requestTable;
    ReplyTable m_replyTable;

private:
    friend class ReplyTable;

    // The open windows of the kind `Window` that `match`, in the
    // order they were made in. They are all found before any is acted
    // on: acting may ask the user and may delete other windows meanwhile.
    template <typename Window, typename Match>
    static QList<QPointer<Window>> OpenWindows(Match match)
    {
        QList<Window*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = dynamic_cast<Window*>(widget);
            // A window that has been closed waits hidden for its deletion.
            if (window && window->isVisible() && match(*window)) {
                found.append(window);
            }
        }
        // The toolkit keeps its top-level widgets in no lasting order.
        std::sort(found.begin(), found.end(),
                  [](const Window* a, const Window* b) { return a->madeAs() < b->madeAs(); });
        QList<QPointer<Window>> windows;
        for (Window* window : found) {
            windows.append(window);
        }
        return windows;
    }

    ViewWindowHost* const m_host;
};
