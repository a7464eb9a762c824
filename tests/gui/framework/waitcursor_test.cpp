/*
 * Checks the wait cursor guard against Qt's stack of override cursors. A guard built with true
 * pushes one cursor and pops it once, by restore() or at the end of its scope; one built with
 * false pops an entry at once. The stack belongs to the application, so each test has to leave it
 * as it found it.
 */
#include "library/gui/framework/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

bool ShowsWaitCursor()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

TEST(WaitCursorTest, NestedGuardsKeepTheCursorUntilTheLastIsGone)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        utils::WaitCursor outer(true);
        EXPECT_TRUE(ShowsWaitCursor());
        {
            utils::WaitCursor inner(true);
            EXPECT_TRUE(ShowsWaitCursor());
        }
        EXPECT_TRUE(ShowsWaitCursor());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitCursorTest, RestoreTwicePopsOnce)
{
    utils::WaitCursor outer(true);
    {
        utils::WaitCursor inner(true);
        inner.restore();
        inner.restore();
        // If the second restore() had popped too, the outer guard's cursor would be gone here.
        EXPECT_TRUE(ShowsWaitCursor());
    }
    EXPECT_TRUE(ShowsWaitCursor());
    outer.restore();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitCursorTest, AGuardWithoutCursorPopsAtOnceAndNeverAgain)
{
    // Two different shapes show how many entries were popped: after one pop the busy cursor is on
    // top, after two the stack is empty.
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        utils::WaitCursor guard(false);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace
