/*
 * Pushes or pops the application's override cursor, with m_restored keeping a guard from popping
 * twice.
 */
#include "library/gui/framework/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace utils {

// A guard that pops starts as restored, so its destructor takes no second entry.
WaitCursor::WaitCursor(bool setCursor)
    : m_restored(!setCursor)
{
    if (setCursor) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

WaitCursor::~WaitCursor()
{
    restore();
}

void WaitCursor::restore()
{
    if (m_restored) {
        return;
    }
    QGuiApplication::restoreOverrideCursor();
    m_restored = true;
}

}  // namespace utils
