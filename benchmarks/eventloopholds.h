#pragma once

// What the user of a window waits for: how long the event loop is held, and
// when a widget is first painted.

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>

// The longest the event loop was held since `start`: a timer of no
// interval fires at every turn, and the longest gap between two firings (or
// between the start and the first) is the longest hold.
class Holds
{
public:
    Holds()
    {
        m_probe.setInterval(0);
        QObject::connect(&m_probe, &QTimer::timeout, &m_probe, [this] { note(); });
    }

    void start()
    {
        m_longest = 0;
        m_since.start();
        m_probe.start();
    }

    qint64 stop()
    {
        note();
        m_probe.stop();
        return m_longest;
    }

private:
    void note() { m_longest = std::max(m_longest, m_since.restart()); }

    QTimer m_probe;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// Notes the first paint of a widget after `arm`: the first at all, or the
// first while `counts` holds (a paint of what the widget shows already).
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget* widget, std::function<bool()> counts = nullptr)
        : m_counts(std::move(counts))
    {
        widget->installEventFilter(this);
    }

    void arm() { m_painted = false; }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_painted = m_painted || (event->type() == QEvent::Paint && (!m_counts || m_counts()));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_counts;
    bool m_painted = false;
};
