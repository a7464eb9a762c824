#pragma once

class QObject;

// A timer of no interval that takes turns with every other one: one of them
// fires at each turn of the event loop, in the order they were started, and
// one that fired waits behind the others before it fires again. The toolkit
// fires every timer that is due in one turn, so windows that each take a
// proven step at every firing of a timer of their own held the user's thread
// for the sum of their steps.
//
// It fires as a QTimerEvent of its timerId() sent to its receiver, as a
// QBasicTimer's does. It lives on the user's thread.
class TurnTimer
{
public:
    TurnTimer();
    ~TurnTimer();
    TurnTimer(const TurnTimer&) = delete;
    TurnTimer& operator=(const TurnTimer&) = delete;

    // Fires at `receiver` from the next turn on, until stopped; started
    // again while it waits, it keeps its place.
    void start(QObject* receiver);
    void stop();
    bool isActive() const;
    // Its own, below zero, where the toolkit's timers' ids are above.
    int timerId() const { return m_id; }

private:
    const int m_id;
};
