#include "product/client/view/shared/screenarea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace screenarea {

namespace {

const QRect* s_area = nullptr;

// The room a window's frame takes around it: that of the parent window when
// the window system has framed it, else what Qt's dialogs reckon with before
// they know a frame.
QSize FrameOf(const QWidget* window)
{
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (parent && parent->isVisible()) {
        const QSize frame = parent->frameGeometry().size() - parent->geometry().size();
        if (frame.width() > 0 && frame.height() > 0) {
            return frame;
        }
    }
    return QSize(10, 40);
}

}  // namespace

QRect AvailableArea(const QWidget* window)
{
    if (s_area) {
        return *s_area;
    }
    const QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen* screen = parent ? parent->screen() : window->screen();
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

QSize Bounded(const QSize& wanted, const QWidget* window)
{
    const QRect area = AvailableArea(window);
    if (area.isEmpty()) {
        return wanted;
    }
    return wanted.boundedTo(area.size() - FrameOf(window));
}

ScopedAvailableScreenArea::ScopedAvailableScreenArea(const QRect& area)
    : m_area(area)
    , m_previous(s_area)
{
    s_area = &m_area;
}

ScopedAvailableScreenArea::~ScopedAvailableScreenArea()
{
    s_area = m_previous;
}

}  // namespace screenarea
