#pragma once

// Finds a window's actions by their object name, which
// AbstractViewWindow::createAction sets to the id of the action's text
// ("Save", "LogOn"): a test reaches an action without a subclass that opens
// the window's members, and whatever the translation shows.

#include <QAction>
#include <QList>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

// The one action of `window` whose text has the id `textId`. None, or more
// than one, fails the test and yields a stand-in action, so that the test
// goes on without ending the program.
inline QAction* WindowAction(const QWidget& window, const char* textId)
{
    const QList<QAction*> found = window.findChildren<QAction*>(QString::fromLatin1(textId));
    EXPECT_EQ(found.size(), 1) << "actions " << textId << " of " << window.metaObject()->className();
    if (found.size() == 1) {
        return found.front();
    }
    // Kept for the whole program: it only serves a test that failed already.
    static QAction* const standIn = new QAction;
    return standIn;
}

}  // namespace testsupport
