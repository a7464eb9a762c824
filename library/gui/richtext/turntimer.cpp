#include "library/gui/richtext/turntimer.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimerEvent>

#include <algorithm>
#include <deque>

namespace {

// The timers that wait for a turn, in the order they fire, driven by one
// timer of the toolkit's that fires once a turn while any waits.
class Turns : public QObject
{
public:
    static Turns& instance()
    {
        static Turns* const turns = new Turns;
        return *turns;
    }

    int newId() { return --m_lastId; }

    void start(int id, QObject* receiver)
    {
        if (!waiting(id)) {
            m_waiting.push_back({id, receiver});
        }
        if (!m_timer.isActive()) {
            m_timer.start(0, this);
        }
    }

    void stop(int id)
    {
        m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                       [id](const Waiting& waiting) { return waiting.id == id; }),
                        m_waiting.end());
        if (m_waiting.empty()) {
            m_timer.stop();
        }
    }

    bool waiting(int id) const
    {
        return std::any_of(m_waiting.begin(), m_waiting.end(),
                           [id](const Waiting& waiting) { return waiting.id == id; });
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (event->timerId() != m_timer.timerId()) {
            QObject::timerEvent(event);
            return;
        }
        if (m_waiting.empty()) {
            m_timer.stop();
            return;
        }
        // Behind the others before it fires: what it does may stop it, or
        // delete its receiver, and nothing here looks at it again.
        const Waiting firing = m_waiting.front();
        m_waiting.pop_front();
        m_waiting.push_back(firing);
        if (!firing.receiver) {
            stop(firing.id);
            return;
        }
        QTimerEvent fired(firing.id);
        QCoreApplication::sendEvent(firing.receiver, &fired);
    }

private:
    Turns() = default;

    struct Waiting
    {
        int id;
        QPointer<QObject> receiver;
    };
    std::deque<Waiting> m_waiting;
    QBasicTimer m_timer;
    int m_lastId = 0;
};

}  // namespace

TurnTimer::TurnTimer()
    : m_id(Turns::instance().newId())
{}

TurnTimer::~TurnTimer()
{
    stop();
}

void TurnTimer::start(QObject* receiver)
{
    Turns::instance().start(m_id, receiver);
}

void TurnTimer::stop()
{
    Turns::instance().stop(m_id);
}

bool TurnTimer::isActive() const
{
    return Turns::instance().waiting(m_id);
}
