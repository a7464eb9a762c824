#pragma once

#include "library/gui/richtext/pageproof.h"
#include "library/gui/richtext/proofprocess.h"
#include "library/gui/richtext/proofseams.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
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

// Changes the program's seams (ProofSeams::OfProgram) by `change`, leaving
// the others as they are: what the proofs made from now on are made with,
// where their window was given no seams of its own.
template <typename Change>
void ChangeProgramSeams(Change change)
{
    ProofSeams seams = ProofSeams::OfProgram();
    change(seams);
    ProofSeams::SetForProgram(std::move(seams));
}

// The program's clock of the allowances; the system's when empty.
inline void SetProofClock(ProofSeams::Clock clock)
{
    ChangeProgramSeams([&clock](ProofSeams& seams) { seams.clock = std::move(clock); });
}

// The program's hook called on the worker before each step it proves.
inline void SetProofStepHook(ProofSeams::StepHook hook)
{
    ChangeProgramSeams([&hook](ProofSeams& seams) { seams.stepHook = std::move(hook); });
}

// The program's hook called with each step's document once it is laid out.
inline void SetProofLaidOutHook(ProofSeams::LaidOutHook hook)
{
    ChangeProgramSeams([&hook](ProofSeams& seams) { seams.laidOutHook = std::move(hook); });
}

// The program that proves pages, and its arguments (see
// ProofChild::FaultsOf); the usual one when empty. The spare started before
// is killed, whatever program it was.
inline void SetProofChildProgram(const QString& program, const QStringList& arguments = {})
{
    ChangeProgramSeams([&](ProofSeams& seams) {
        seams.childProgram = program;
        seams.childArguments = arguments;
    });
    SpareProof::End();
}

// How pages are proven while it lives (the program's ProofSeams::mode), as
// it was after.
class ScopedProofMode
{
public:
    explicit ScopedProofMode(PageProof::Mode mode)
        : m_before(ProofSeams::OfProgram().mode)
    {
        ChangeProgramSeams([mode](ProofSeams& seams) { seams.mode = mode; });
    }
    ~ScopedProofMode()
    {
        ChangeProgramSeams([before = m_before](ProofSeams& seams) { seams.mode = before; });
    }
    ScopedProofMode(const ScopedProofMode&) = delete;
    ScopedProofMode& operator=(const ScopedProofMode&) = delete;

private:
    PageProof::Mode m_before;
};

// The proofs' clock while it lives (the program's): it stands still until the test moves
// it, on its thread or a worker's, or until a window takes a step in (see
// windowStepsTake).
class ProofClock
{
public:
    // The time a window's step takes by the clock, from the window's first
    // step on (0, each window's steps counted together).
    using WindowStepTakes = std::function<qint64(int step)>;

    ProofClock()
        : m_clock(std::make_shared<Shared>())
    {
        SetProofClock([clock = m_clock] { return clock->read(); });
    }
    ~ProofClock() { SetProofClock(nullptr); }
    ProofClock(const ProofClock&) = delete;
    ProofClock& operator=(const ProofClock&) = delete;

    void advance(qint64 milliseconds) { m_clock->now += milliseconds; }
    // Each step that a window takes in from now on holds the user's thread
    // (this one) for what `takes` gives it, by the clock: the window reads
    // it once as the step begins and once as it ends
    // (PageProof::WindowLayout), and the read that ends it finds the clock
    // moved on by that much. Called on the thread that made the clock.
    void windowStepsTake(WindowStepTakes takes)
    {
        m_clock->takes = std::move(takes);
        m_clock->windowReads = 0;
    }

private:
    struct Shared
    {
        std::atomic<qint64> now{0};
        const std::thread::id owner = std::this_thread::get_id();
        // Read on the owner's thread alone.
        WindowStepTakes takes;
        int windowReads = 0;

        qint64 read()
        {
            if (std::this_thread::get_id() == owner && takes && PageProof::WindowLayout::held()) {
                const int windowRead = windowReads++;
                if (windowRead % 2 == 1) {
                    now += takes(windowRead / 2);
                }
            }
            return now;
        }
    };
    std::shared_ptr<Shared> m_clock;
};

// The threads that built the pages handed over as their Build while it
// lives (the program's ProofSeams::buildHook).
class BuildingThreads
{
public:
    BuildingThreads()
        : m_threads(std::make_shared<Threads>())
    {
        ChangeProgramSeams([threads = m_threads](ProofSeams& seams) {
            seams.buildHook = [threads] {
                const std::lock_guard<std::mutex> lock(threads->mutex);
                threads->ids.push_back(std::this_thread::get_id());
            };
        });
    }
    ~BuildingThreads()
    {
        ChangeProgramSeams([](ProofSeams& seams) { seams.buildHook = nullptr; });
    }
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
    std::shared_ptr<Threads> m_threads;
};

// Holds the worker before a chosen step of the first proof that reaches it
// (or of every proof) until released (or until it goes), moving the proofs'
// clock first by the time that step is to have taken: a step that never
// ends, or ends late, whatever the speed of the machine. Other proofs pass.
class HeldProofStep
{
public:
    enum class Holds
    {
        FirstProof,
        EveryProof
    };

    HeldProofStep(ProofClock& clock, int step, qint64 takes, Holds holds = Holds::FirstProof)
        : m_gate(std::make_shared<Gate>())
    {
        SetProofStepHook([gate = m_gate, &clock, step, takes, holds](int proving) {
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
        SetProofStepHook(nullptr);
    }
    HeldProofStep(const HeldProofStep&) = delete;
    HeldProofStep& operator=(const HeldProofStep&) = delete;

    // Waits until the worker stands at the step, turning the event loop: a
    // window takes each proven step in before its proof goes on to the next.
    void waitUntilReached()
    {
        std::unique_lock<std::mutex> lock(m_gate->mutex);
        while (!m_gate->changed.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_gate->reached; })) {
            lock.unlock();
            QCoreApplication::processEvents();
            lock.lock();
        }
    }
    // Waits until the worker stands at the step without turning the event
    // loop: the user's thread has not looked at the proof since it began.
    void waitUntilReachedWithoutTurning()
    {
        std::unique_lock<std::mutex> lock(m_gate->mutex);
        m_gate->changed.wait(lock, [this] { return m_gate->reached; });
    }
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
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
        bool released = false;
        bool closed = false;
    };
    std::shared_ptr<Gate> m_gate;
};

}  // namespace testsupport
