#pragma once

#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/prooflayout.h"
#include "library/gui/proof/proofseams.h"
#include "tests/support/turnuntil.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimerEvent>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// Seams of `mode` and nothing else: the client's clocks and program. A test
// that gives its window Trusting or Refusing seams says why where it does.
inline ProofSeams SeamsOfMode(ProofSeams::Mode mode)
{
    ProofSeams seams;
    seams.mode = mode;
    return seams;
}

// Whether every page's proof has ended, abandoned ones too, turning the
// event loop (TurnUntil) while one runs. Unlike PageProof::EndWorkers, which
// the program's end takes, it leaves the spare program running: the next
// case's first page takes it ready, not a program started anew.
inline bool ProofsEnded()
{
    return TurnUntil([] { return PageProof::workersRunning() == 0; });
}

// Whether `in` comes to hold (a page is in: its last step shows), turning
// the event loop until it does, and then every page's proof has ended
// (ProofsEnded). The proof of a page that is in goes on to the bands below
// its last step, on the proofs' clock: a test that moves that clock next to
// time something else (a print, a paint, a resize, an edit) waits here
// first, or the proof reads the move as its own wall's time and turns the
// page plain under it. (A test that means to act on that proof moves the
// clock without this, and says so.)
inline bool InAndProofsEnded(const std::function<bool()>& in)
{
    return TurnUntil(in) && ProofsEnded();
}

// The seams a test hands its windows' proofs (seams()): the proofs' clock,
// which stands still until the test moves it, on its thread or a worker's;
// the user's thread's processor clock, which moves only as a window takes a
// step in (see windowStepsTake); and the hooks the test sets meanwhile, each
// called where set (the seams handed over read them as they are called).
class ProofClock
{
public:
    // The time a window's step takes by the clock, from the window's first
    // step on (0, each window's steps counted together).
    using WindowStepTakes = std::function<qint64(int step)>;

    ProofClock()
        : m_clock(std::make_shared<Shared>())
    {}
    ProofClock(const ProofClock&) = delete;
    ProofClock& operator=(const ProofClock&) = delete;

    // Seams of `mode` that read this clock and its hooks; with `program`
    // and `arguments`, proven by that program (the build's one when empty).
    // The program's own processor time judges its steps (see
    // stillProgram).
    ProofSeams seams(ProofSeams::Mode mode = ProofSeams::Mode::Child,
                     const QString& program = QString(),
                     const QStringList& arguments = {}) const
    {
        ProofSeams seams;
        seams.mode = mode;
        seams.clock = [clock = m_clock] { return clock->now.load(); };
        seams.windowClock = [clock = m_clock] { return clock->readWindow(); };
        seams.stepHook = Forwarding(m_clock, &Shared::stepHook);
        seams.buildHook = Forwarding(m_clock, &Shared::buildHook);
        seams.sentHook = Forwarding(m_clock, &Shared::sentHook);
        seams.bandHook = Forwarding(m_clock, &Shared::bandHook);
        seams.childProgram = program;
        seams.childArguments = arguments;
        return seams;
    }

    void advance(qint64 milliseconds) { m_clock->now += milliseconds; }
    // Each step that a window takes in from now on holds the user's thread
    // (this one) for what `takes` gives it, by its processor's clock: the
    // window reads it once as the step begins and once as it ends
    // (PageProof::WindowLayout), and the read that ends it finds the clock
    // moved on by that much. With `heldUp`, the machine holds each step up
    // besides for what that gives it, by the wall alone: the proofs' clock
    // moves on by that much as the step begins (the window has read the
    // wall's time there first), and the processor's clock does not. Called
    // on the thread that made the clock.
    void windowStepsTake(WindowStepTakes takes, WindowStepTakes heldUp = nullptr)
    {
        m_clock->takes = std::move(takes);
        m_clock->heldUp = std::move(heldUp);
        m_clock->windowReads = 0;
    }
    // Whether a window times a step now: it read the user's thread's clock
    // as the step began, and not yet as it ended.
    bool windowStepOpen() const { return m_clock->windowReads % 2 == 1; }

    // The hook called on the proof's worker before each step it proves.
    void setStepHook(ProofSeams::StepHook hook)
    {
        const std::lock_guard<std::mutex> lock(m_clock->mutex);
        m_clock->stepHook = std::move(hook);
    }
    // The hook called on the thread that builds a page handed over as its
    // Build, before it builds it.
    void setBuildHook(ProofSeams::BuildHook hook)
    {
        const std::lock_guard<std::mutex> lock(m_clock->mutex);
        m_clock->buildHook = std::move(hook);
    }

    // The hook called on the proof's worker with each step the program
    // proved, its layout and its page.
    void setSentHook(ProofSeams::SentHook hook)
    {
        const std::lock_guard<std::mutex> lock(m_clock->mutex);
        m_clock->sentHook = std::move(hook);
    }

    // The hook called on the proof's worker each time its program tells
    // that it painted a band of a step below the step's first.
    void setBandHook(ProofSeams::BandHook hook)
    {
        const std::lock_guard<std::mutex> lock(m_clock->mutex);
        m_clock->bandHook = std::move(hook);
    }

    // `seams` with the program's processor clock standing still
    // (ProofChild::Faults::stillClock): its steps cost what the test's clock
    // says (a held step's time), for tests whose subject is not what a step
    // costs the program, on a machine of any speed.
    static ProofSeams StillProgram(ProofSeams seams)
    {
        seams.childArguments << QStringLiteral("--processor-clock=still");
        return seams;
    }
    // `seams` with the program's processor clock counting `milliseconds`
    // for each line that a band it paints shows, and nothing else
    // (ProofChild::Faults::lineMilliseconds): for tests whose subject is
    // which bands a step paints, on a machine of any speed and load.
    static ProofSeams LineCountingProgram(ProofSeams seams, int milliseconds)
    {
        seams.childArguments << QStringLiteral("--processor-clock=lines:%1").arg(milliseconds);
        return seams;
    }

private:
    struct Shared
    {
        std::atomic<qint64> now{0};
        const std::thread::id owner = std::this_thread::get_id();
        // Read on the owner's thread alone.
        WindowStepTakes takes;
        WindowStepTakes heldUp;
        int windowReads = 0;
        qint64 windowSpent = 0;
        std::mutex mutex;
        ProofSeams::StepHook stepHook;
        ProofSeams::BuildHook buildHook;
        ProofSeams::SentHook sentHook;
        ProofSeams::BandHook bandHook;

        qint64 readWindow()
        {
            if (std::this_thread::get_id() == owner) {
                const int windowRead = windowReads++;
                if (takes && windowRead % 2 == 1) {
                    windowSpent += takes(windowRead / 2);
                }
                if (heldUp && windowRead % 2 == 0) {
                    const qint64 by = heldUp(windowRead / 2);
                    now += by;
                    windowSpent -= by;
                }
            }
            return now + windowSpent;
        }
    };
    // A hook that calls the one `member` of `clock` holds as it is called.
    template <typename Hook>
    static Hook Forwarding(const std::shared_ptr<Shared>& clock, Hook Shared::*member)
    {
        return [clock, member](auto&&... arguments) {
            Hook hook;
            {
                const std::lock_guard<std::mutex> lock(clock->mutex);
                hook = (*clock).*member;
            }
            if (hook) {
                hook(arguments...);
            }
        };
    }
    std::shared_ptr<Shared> m_clock;
};

// The threads that built the pages handed over as their Build while it
// lives (the build hook of `clock`'s seams).
class BuildingThreads
{
public:
    explicit BuildingThreads(ProofClock& clock)
        : m_clock(clock)
        , m_threads(std::make_shared<Threads>())
    {
        m_clock.setBuildHook([threads = m_threads] {
            const std::lock_guard<std::mutex> lock(threads->mutex);
            threads->ids.push_back(std::this_thread::get_id());
        });
    }
    ~BuildingThreads() { m_clock.setBuildHook(nullptr); }
    BuildingThreads(const BuildingThreads&) = delete;
    BuildingThreads& operator=(const BuildingThreads&) = delete;

    std::vector<std::thread::id> ids() const
    {
        const std::lock_guard<std::mutex> lock(m_threads->mutex);
        return m_threads->ids;
    }

private:
    struct Threads
    {
        mutable std::mutex mutex;
        std::vector<std::thread::id> ids;
    };
    ProofClock& m_clock;
    std::shared_ptr<Threads> m_threads;
};

// Holds the worker before a chosen step of the first proof that reaches it
// (or of every proof) until released (or until it goes), moving the proofs'
// clock first by the time that step is to have taken: a step that never
// ends, or ends late, whatever the speed of the machine. Other proofs pass.
// It is the step hook of `clock`'s seams while it lives.
class HeldProofStep
{
public:
    enum class Holds
    {
        FirstProof,
        EveryProof
    };

    HeldProofStep(ProofClock& clock, int step, qint64 takes, Holds holds = Holds::FirstProof)
        : m_clock(clock)
        , m_gate(std::make_shared<Gate>())
    {
        m_clock.setStepHook([gate = m_gate, &clock, step, takes, holds](int proving) {
            std::unique_lock<std::mutex> lock(gate->mutex);
            if (proving != step || (gate->reached && holds == Holds::FirstProof) || gate->released) {
                return;
            }
            gate->changed.wait(lock, [&gate] { return !gate->closed || gate->released; });
            if (gate->released) {
                return;
            }
            clock.advance(takes);
            gate->reached = true;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&gate] { return gate->released; });
        });
    }
    ~HeldProofStep()
    {
        release();
        m_clock.setStepHook(nullptr);
    }
    HeldProofStep(const HeldProofStep&) = delete;
    HeldProofStep& operator=(const HeldProofStep&) = delete;

    // Waits until the worker stands at the step, turning the event loop (a
    // window takes each proven step in before its proof goes on to the
    // next), or until no proof runs once the loop has fired the timers due
    // as it was called (a window that proves at a turn has begun its proof
    // by then): a proof that ends, or never begins, without reaching the
    // step ends the wait as well. Whether the step was reached.
    [[nodiscard]] bool waitUntilReached() { return awaitStep(true); }
    // Waits until the worker stands at the step without turning the event
    // loop (the user's thread has not looked at the proof since it began),
    // or until no proof runs: whether the step was reached.
    [[nodiscard]] bool waitUntilReachedWithoutTurning() { return awaitStep(false); }
    // The step waits, before it moves the clock, until open() (or release()):
    // it comes only once the test has seen what the steps before did.
    void holdUntilOpened()
    {
        const std::lock_guard<std::mutex> lock(m_gate->mutex);
        m_gate->closed = true;
    }
    void open()
    {
        const std::lock_guard<std::mutex> lock(m_gate->mutex);
        m_gate->closed = false;
        m_gate->changed.notify_all();
    }
    void release()
    {
        const std::lock_guard<std::mutex> lock(m_gate->mutex);
        m_gate->released = true;
        m_gate->changed.notify_all();
    }

private:
    // Looks at the worker's step a millisecond at a time, turning the event
    // loop between looks where `turning`, until it stands at the step or no
    // proof runs (once the loop has turned past the timers due, where it
    // turns); whether it reached the step.
    bool awaitStep(bool turning)
    {
        const TurnMark turned;
        std::unique_lock<std::mutex> lock(m_gate->mutex);
        while (!m_gate->changed.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_gate->reached; })) {
            lock.unlock();
            if (turning) {
                QCoreApplication::processEvents();
            }
            const bool ended = (!turning || turned.passed()) && PageProof::workersRunning() == 0;
            lock.lock();
            if (ended) {
                return m_gate->reached;
            }
        }
        return true;
    }

    // Marks the turn of the event loop that fires the timers due as it is
    // made: a timer of no interval started after theirs, which fires after
    // them.
    class TurnMark : public QObject
    {
    public:
        TurnMark() { m_timer.start(0, this); }
        bool passed() const { return !m_timer.isActive(); }

    protected:
        void timerEvent(QTimerEvent* event) override
        {
            if (event->timerId() == m_timer.timerId()) {
                m_timer.stop();
            }
        }

    private:
        QBasicTimer m_timer;
    };

    struct Gate
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
        bool released = false;
        bool closed = false;
    };
    ProofClock& m_clock;
    std::shared_ptr<Gate> m_gate;
};

}  // namespace testsupport
