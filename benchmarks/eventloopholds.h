#pragma once

// What the user of a window waits for: how long the event loop is held, and
// when a widget is first painted.

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

// The longest the event loop was held since `start`: a timer of no
// interval fires at every turn, and the longest gap between two firings (or
// between the start and the first) is the longest hold.
//
// Where the system keeps the scheduler's account of a thread
// (/proc/thread-self/schedstat), each hold is also parted into what the
// user's thread ran, what it waited for a core that other work held, and
// what it slept: on a lock, a condition, a child. A busy machine stretches
// the first two; only the last is a wait on something (a proof) that the
// window should never wait for.
class Holds
{
public:
    Holds()
    {
        m_probe.setInterval(0);
        QObject::connect(&m_probe, &QTimer::timeout, &m_probe, [this] { note(); });
    }

    ~Holds()
    {
        if (m_account >= 0) {
            close(m_account);
        }
    }

    Holds(const Holds&) = delete;
    Holds& operator=(const Holds&) = delete;

    // Started on the thread whose turns it times.
    void start()
    {
        if (m_account < 0) {
            m_account = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        }
        m_longest = 0;
        m_longestShare = Share();
        m_longestSlept = 0;
        m_since.start();
        m_sinceRead.start();
        m_sinceShare = share();
        m_probe.start();
    }

    qint64 stop()
    {
        note();
        m_probe.stop();
        return m_longest;
    }

    // Of the longest hold: what the thread ran, and what it waited for a
    // core (-1 where the system keeps no account).
    qint64 longestRan() const { return m_account >= 0 ? m_longestShare.ran / 1'000'000 : -1; }
    qint64 longestQueued() const { return m_account >= 0 ? m_longestShare.queued / 1'000'000 : -1; }
    // The longest that the thread slept within one hold (-1 without the
    // account).
    qint64 longestSlept() const { return m_account >= 0 ? m_longestSlept / 1'000'000 : -1; }

private:
    // The thread's time on a core and in the queue for one, in nanoseconds.
    struct Share
    {
        long long ran = 0;
        long long queued = 0;
    };

    // What it ran from its own clock, exact to the call (the account's
    // figure for a running thread lags up to a tick).
    Share share() const
    {
        Share read;
        char text[96] = {};
        long long ran = 0;
        if (m_account < 0 || pread(m_account, text, sizeof text - 1, 0) <= 0
            || std::sscanf(text, "%lld %lld", &ran, &read.queued) != 2) {
            return Share();
        }
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        read.ran = static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
        return read;
    }

    void note()
    {
        const qint64 held = m_since.nsecsElapsed();
        m_since.restart();
        const bool longest = held / 1'000'000 >= m_longest;
        if (longest) {
            m_longest = held / 1'000'000;
            m_longestShare = Share();
        }
        // Read after a hold of a millisecond or more, and otherwise at most
        // once a millisecond: read at every turn, the account took a fifth
        // of the thread's time. What a hold ran and waited may so hold up
        // to a millisecond before it.
        if (held < ReadEvery && m_sinceRead.nsecsElapsed() < ReadEvery) {
            return;
        }
        const qint64 wall = m_sinceRead.nsecsElapsed();
        m_sinceRead.restart();
        const Share now = share();
        const Share spent{now.ran - m_sinceShare.ran, now.queued - m_sinceShare.queued};
        m_sinceShare = now;
        m_longestSlept = std::max(m_longestSlept, wall - spent.ran - spent.queued);
        if (longest) {
            m_longestShare = spent;
        }
    }

    static constexpr qint64 ReadEvery = 1'000'000;

    QTimer m_probe;
    QElapsedTimer m_since;
    QElapsedTimer m_sinceRead;
    qint64 m_longest = 0;
    int m_account = -1;
    Share m_sinceShare;
    Share m_longestShare;
    long long m_longestSlept = 0;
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
