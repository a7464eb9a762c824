#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// The part of a screen that windows may take, without panels and docks: the
// bound of a window that must show whole, its buttons in reach. Tests put an
// area of their own in place of the screen's with ScopedAvailableScreenArea.
namespace screenarea {

// The available geometry of the screen that `window` opens on: its parent
// window's screen, or its own when it has no parent.
QRect AvailableArea(const QWidget* window);

// `wanted` where the area has room for it and the window's frame; on a
// smaller area, side by side, what the area holds less the frame.
QSize Bounded(const QSize& wanted, const QWidget* window);

// While it lives, AvailableArea gives `area` for every window.
class ScopedAvailableScreenArea
{
public:
    explicit ScopedAvailableScreenArea(const QRect& area);
    ~ScopedAvailableScreenArea();
    ScopedAvailableScreenArea(const ScopedAvailableScreenArea&) = delete;
    ScopedAvailableScreenArea& operator=(const ScopedAvailableScreenArea&) = delete;

private:
    QRect m_area;
    const QRect* m_previous;
};

}  // namespace screenarea
