#include "library/gui/richtext/pageproof.h"

#include "library/gui/richtext/proofpipe.h"
#include "library/gui/richtext/proofprocess.h"
#include "library/gui/richtext/textdocument.h"
#include "library/gui/richtext/textresources.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QImage>
#include <QList>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFormat>
#include <QTimerEvent>
#include <QWidget>
#include <QtGlobal>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

// How often the user's thread looks at a proof's progress.
constexpr int WatchMilliseconds = 10;
// The width of an edit that is not laid out yet, about a window's.
constexpr qreal UsualTextWidth = 600;

qint64 MonotonicMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The processor time the calling thread has spent.
qint64 ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

// What the proof on the user's thread and its worker share. The worker
// writes the progress (and the page it builds, before `built`); the user's
// thread reads it, and abandons.
struct PageProof::State
{
    HtmlParts page;
    // The part the proof begins from.
    int fromPart = 0;
    Build build;
    BuildHook buildHook;
    LaidOutHook laidOutHook;
    Layout layout;
    Clock clock;
    StepHook hook;
    // The program that proves the page apart where it is not the program's
    // own (whose spare is started ahead of need): started for the page.
    QString ownProgram;
    QStringList ownArguments;

    std::atomic<bool> built{false};
    std::atomic<bool> abandoned{false};
    std::atomic<bool> costly{false};
    // Why the page shows plain (set before `costly`, which goes with it),
    // and, where no verdict on the page could be had, why in a line for the
    // terminal.
    std::atomic<PageProof::Why> why{PageProof::Why::None};
    QString uncheckedWhy;
    // The worker waits for the page's program to say it is ready: no
    // step's time, under a cap of its own (PageProof::ReadyAllowance).
    std::atomic<bool> awaitingProgram{false};
    // What is proven, in one record that the worker writes at once: a look
    // that found the page whole by its parts, before the steps were counted,
    // stopped the watchdog without telling the last step, and the window
    // waited for it for ever.
    // (Aligned to its size, it is read and written without a lock.)
    struct alignas(8) Progress
    {
        int steps = 0;
        // The parts that the proven steps hold: a step takes one part or
        // more.
        int parts = 0;
    };
    std::atomic<Progress> progress{Progress{}};
    static_assert(std::atomic<Progress>::is_always_lock_free);
    // The first step, once proven, is taller than the view or followed by
    // others.
    std::atomic<bool> overflowsView{false};
    // When the step being proven began; -1 between steps.
    std::atomic<qint64> stepBegan{-1};
    // When the page was built, from which the allowances count.
    std::atomic<qint64> began{0};
    // When the page was built, never moved on: the whole page's allowance
    // counts from it the window's time too, and what the worker waited for
    // it (a page proven again in a new layout keeps it; -1 until set).
    std::atomic<qint64> pageBegan{-1};
    // What the page has cost so far where its program proves it: the
    // processor time the program spent on its steps and the time the window
    // took them in. A busy machine stretches the wall's time, not this.
    std::atomic<qint64> spent{0};
    // Whether the window's own clock judges the steps it takes in: where
    // proofs are made by a worker.
    bool windowJudges = false;
    // Whether the worker has the steps proven in a program of their own.
    bool apart = false;
    // The worker waits for the user's thread to lay a step out; what it
    // waits is counted out of the allowances (moved on from `began` and
    // `stepBegan` before this is false again).
    std::atomic<bool> waitingForWindow{false};
    // The window takes in what is proven before more is proven
    // (PageProof::partsTaken), and has taken in the parts before this one.
    std::atomic<bool> paced{false};
    std::atomic<int> takenParts{0};

    std::mutex mutex;
    std::condition_variable changed;
    // The worker, while it runs.
    bool running = false;
    pthread_t thread{};
    // The program proving the page, while the worker has it.
    std::shared_ptr<ProofProcess> child;

    // Kills the program proving the page, if any; the worker ends it.
    void killChild()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (child) {
            child->kill();
        }
    }

    qint64 now() const { return clock ? clock() : MonotonicMilliseconds(); }
    // The time on the proof's clock and the processor time of the calling
    // thread (a test's clock gives both, read once).
    PageProof::WindowLayout::Instant windowNow() const
    {
        if (clock) {
            const qint64 at = clock();
            return {at, at};
        }
        return {MonotonicMilliseconds(), ThreadCpuMilliseconds()};
    }
    // Why the page runs past its whole allowance by `at`, if it does: a
    // page proven apart by what it cost, or would cost whole at the pace of
    // its parts so far (PageProof::WholeForeseenFrom), with the wall's cap
    // far above for a program that gets no processor (no verdict on the
    // page); one proven on a worker thread by the wall.
    PageProof::Why wholeOver(qint64 at) const
    {
        using Why = PageProof::Why;
        if (apart) {
            const qint64 cost = spent;
            const int parts = progress.load().parts;
            // (The window's time for the parts proven last counts as it
            // takes them in: the pace runs a little low, never high.)
            const bool foreseen = cost >= PageProof::WholeForeseenFrom && parts > 0
                                  && cost * page.count() > PageProof::WholeAllowance * parts;
            if (cost > PageProof::WholeAllowance) {
                return Why::WholeCost;
            }
            if (foreseen) {
                return Why::WholeForeseen;
            }
            return at - pageBegan > PageProof::WholeAllowance * PageProof::ChildWallFactor ? Why::WholeWallCap
                                                                                           : Why::None;
        }
        return at - pageBegan > PageProof::WholeAllowance ? Why::WorkerWholeWall : Why::None;
    }
    // Whether the built page is to be proven: one that its building found
    // too costly, or empty, is not.
    bool provable() const { return page.count() > 0 && page.costly().isEmpty(); }
    // Whether every step of the built page is proven (none, of an empty one).
    bool provenWhole() const { return provenWhole(progress); }
    bool provenWhole(const Progress& read) const { return built && read.parts == page.count(); }
    bool ended() const { return abandoned || costly || (built && !provable()) || provenWhole(); }
    void notify()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        changed.notify_all();
    }
    // The page shows plain for `reason`, unless it does already for another.
    // One that no verdict on the page leaves plain (PageProof::Unchecks)
    // shows as one too costly does, under a line of its own, and `line`
    // tells the terminal why.
    void turnPlain(PageProof::Why reason, const QString& line = QString())
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (why == PageProof::Why::None) {
                uncheckedWhy = line;
                why = reason;
            }
        }
        costly = true;
    }
    // Builds the page, on whichever thread proves it; the allowances count
    // from now on.
    void buildPage()
    {
        if (buildHook) {
            buildHook();
        }
        HtmlParts made = build();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            page = std::move(made);
        }
        began = now();
        pageBegan = began.load();
        built = true;
        notify();
    }
};

namespace {

// The states of every worker that runs, for the end of the process, and
// the workers' threads: one for the process, not a part of any proof's
// seams, since its end must find every worker, whoever's seams began it. A
// thread whose work has ended still tears down what the toolkit keeps for it
// (its font cache) as it exits: it is joined, so that the process's end
// finds that gone.
struct Workers
{
    std::mutex mutex;
    std::condition_variable ended;
    std::set<std::shared_ptr<PageProof::State>> running;
    std::vector<std::pair<std::shared_ptr<PageProof::State>, std::thread>> threads;

    // Joins the threads whose work has ended; the caller holds the mutex,
    // which such a thread no longer takes.
    void joinEnded()
    {
        auto end = std::remove_if(threads.begin(), threads.end(), [this](auto& worker) {
            if (running.count(worker.first) > 0) {
                return false;
            }
            worker.second.join();
            return true;
        });
        threads.erase(end, threads.end());
    }
};

// Never destroyed: a thread still running at the process's end is left so.
Workers& RunningWorkers()
{
    static Workers* const workers = new Workers;
    return *workers;
}

// `font` with data of its own. A font's engines are cached in the data that
// its copies share, for one thread: a thread that finds them made by another
// drops them and loads its own, under the font database's lock. A worker
// that laid out with a copy of a window's font would make each of the two
// load the font again for each run of text it shapes.
QFont OwnCopy(const QFont& font)
{
    QFont own(font);
    const uint resolved = own.resolveMask();
    // A setter with nothing resolved always makes the data the font's own.
    own.setResolveMask(0);
    own.setKerning(own.kerning());
    own.setResolveMask(resolved);
    return own;
}

// The user's threads laying a step out now (PageProof::WindowLayout): one
// for the process, since the toolkit's locks that a worker waits behind are.
std::atomic<int>& WindowLayouts()
{
    static std::atomic<int> layouts{0};
    return layouts;
}

// Waits while a window lays a step out, and moves the allowances' starts on
// by the wait.
void WaitForTheWindows(PageProof::State& state)
{
    if (WindowLayouts() == 0) {
        return;
    }
    state.waitingForWindow = true;
    const qint64 from = state.now();
    while (WindowLayouts() > 0 && !state.abandoned) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const qint64 waited = state.now() - from;
    state.began += waited;
    if (state.stepBegan >= 0) {
        state.stepBegan += waited;
    }
    state.waitingForWindow = false;
}

// Waits, where the proof is paced by its window, until the window has taken
// in every part proven so far, and moves the allowances' starts on by the
// wait.
void WaitForTheStepsTaken(PageProof::State& state)
{
    const auto takenOrGone = [&state] {
        return !state.paced || state.takenParts >= state.progress.load().parts || state.abandoned;
    };
    if (takenOrGone()) {
        return;
    }
    state.waitingForWindow = true;
    const qint64 from = state.now();
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        // The process's end abandons every proof without a word to this one.
        while (!state.changed.wait_for(lock, std::chrono::milliseconds(10), takenOrGone)) {
        }
    }
    state.began += state.now() - from;
    state.waitingForWindow = false;
}

// Lays out every block of `document`, looking before each block at whether
// the proof was abandoned and waiting while a window lays a step out;
// whether it went through. (The making of the layout lays out the start of
// the document, up to some two thousand pixels, in one call.)
bool LaidOut(QTextDocument& document, PageProof::State& state)
{
    WaitForTheWindows(state);
    TextResources::drawPicturesOf(document);
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        WaitForTheWindows(state);
        if (state.abandoned) {
            return false;
        }
        layout->blockBoundingRect(block);
    }
    return !state.abandoned;
}

}  // namespace

// The worker: each step as the steps will show it, parsed into a document of
// its own and laid out, timed.
static void Prove(const std::shared_ptr<PageProof::State>& state)
{
    const HtmlParts& page = state->page;
    int next = state->fromPart;
    // The formats of the steps proven so far, as the window's document keeps
    // them once it shows those steps: each holds its font, whose engines the
    // toolkit's cache of this thread then keeps in use. That cache sweeps
    // every engine it holds at each new one once it holds a few hundred, so
    // a step of new fonts costs more after many fonts than after few.
    std::vector<QList<QTextFormat>> formatsShown;
    // What the steps' bands are painted into, made once for the page.
    QImage band = state->layout.bandImage();
    for (int step = 0; next < page.count(); ++step) {
        // The toolkit loads fonts and shapes text under locks that every
        // thread shares: a step laid out beside the window's made the window
        // pay up to twice what the proof had timed.
        WaitForTheStepsTaken(*state);
        if (state->abandoned) {
            break;
        }
        state->stepBegan = state->now();
        if (state->hook) {
            state->hook(step);
            // Abandoned while the hook held it: a step not begun is not
            // begun at all, rather than run inside the toolkit at idle
            // priority.
            if (state->abandoned) {
                break;
            }
        }
        // Laid out only once parsed: a document with a layout lays the
        // start of what it parses out at once, where the worker could not
        // wait for a window.
        TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
        state->layout.setUp(document);
        if (next == 0) {
            // As the steps begin: parts until the page shows a character.
            QString first;
            do {
                first += page.stepContent(next);
                document.setHtml(page.envelopeStart() + first + page.envelopeEnd());
            } while (document.isEmpty() && next < page.count() && !state->abandoned);
        } else {
            document.setHtml(page.stepPage(next));
        }
        if (!LaidOut(document, *state)) {
            break;
        }
        // Every band of it, not only what shows in the first view: the
        // window paints each view when the user scrolls there. (Timed here
        // with its layout, all bands together.)
        state->layout.paintBands(document, document.begin(), band);
        const qint64 took = state->now() - state->stepBegan;
        state->stepBegan = -1;
        if (took > PageProof::StepAllowance) {
            state->turnPlain(PageProof::Why::WorkerStepWall);
            break;
        }
        if (state->laidOutHook) {
            state->laidOutHook(document);
        }
        formatsShown.push_back(document.allFormats());
        if (step == 0) {
            const qreal viewHeight = state->layout.viewHeight;
            state->overflowsView =
                state->fromPart > 0 || next < page.count()
                || (viewHeight > 0 && document.documentLayout()->documentSize().height() > viewHeight);
        }
        state->progress = PageProof::State::Progress{state->progress.load().steps + 1, next};
        state->notify();
    }
    state->notify();
}

namespace {

// Why a page was left unchecked by the wall's cap `why`, for the terminal;
// nothing for a verdict on the page.
QString WallCapLine(PageProof::Why why, PageProof::State& state)
{
    QString program;
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        program = state.child ? state.child->program() : state.ownProgram;
    }
    if (program.isEmpty()) {
        program = ProofProgram();
    }
    const QString checked = QStringLiteral("A page's formatting could not be checked: ");
    const QString busy = QStringLiteral(" (the machine gave it no processor, or it was stopped).");
    switch (why) {
    case PageProof::Why::StepWallCap:
        return checked
               + QStringLiteral("the proof program %1 did not answer for a step within %2 ms")
                     .arg(program)
                     .arg(PageProof::StepAllowance * PageProof::ChildWallFactor)
               + busy;
    case PageProof::Why::FirstStepWallCap:
        return checked
               + QStringLiteral("the proof program %1 did not answer for the first step within %2 ms")
                     .arg(program)
                     .arg(PageProof::FirstStepAllowance * PageProof::ChildWallFactor)
               + busy;
    case PageProof::Why::WholeWallCap:
        return checked
               + QStringLiteral("the proof program %1 did not prove the page within %2 ms")
                     .arg(program)
                     .arg(PageProof::WholeAllowance * PageProof::ChildWallFactor)
               + busy;
    case PageProof::Why::WindowStepWallCap:
        return checked
               + QStringLiteral("a window's step held the user's thread past %1 ms by the wall, within its "
                                "allowance of processor time (the machine is busy).")
                     .arg(PageProof::WindowStepAllowance * PageProof::ChildWallFactor);
    default:
        return QString();
    }
}

// How `program`, which failed its page, ended: killed here when it still ran
// (it answered what could not be read), and waited for.
QString EndingOf(ProofProcess& program)
{
    const bool endedItself = !program.alive();
    program.kill();
    const QString ending = program.ending(true);
    if (!endedItself && program.endingSignal() == SIGKILL) {
        return QStringLiteral("answered what could not be read");
    }
    return ending;
}

// The program for the page, up and waiting for it, which the user's thread
// can kill from now on. One that cannot be started, that ends or answers
// garbled before it says it is ready, or that is not ready within
// ReadyAllowance on the proof's clock, is tried once more with a fresh one
// (the spare started as the first was taken); when neither comes up, the page
// is left unchecked, with why.
std::shared_ptr<ProofProcess> ReadyProgram(PageProof::State& state)
{
    const bool spare = state.ownProgram.isEmpty();
    const QString path = spare ? ProofProgram() : state.ownProgram;
    QStringList failures;
    state.awaitingProgram = true;
    for (int attempt = 0; attempt < 2 && !state.abandoned; ++attempt) {
        QString failure;
        std::shared_ptr<ProofProcess> program =
            spare ? SpareProof::Take(&failure) : ProofProcess::Start(state.ownProgram, state.ownArguments, &failure);
        if (!program) {
            failures << QStringLiteral("could not be started (%1)").arg(failure);
            continue;
        }
        {
            const std::lock_guard<std::mutex> lock(state.mutex);
            state.child = program;
        }
        // (Abandoned before the program was the state's, no kill reached
        // it: the stop ends the wait at once.)
        const qint64 asked = state.now();
        bool late = false;
        const proofpipe::Channel::Stop stop = [&state, asked, &late] {
            late = state.now() - asked > PageProof::ReadyAllowance;
            return late || state.abandoned.load();
        };
        const std::optional<proofpipe::Message> ready =
            proofpipe::Channel(program->fd(), proofpipe::MaximumFromProgram).receive(stop);
        if (ready && ready->kind == proofpipe::Kind::Ready) {
            // The first step's allowance counts from here.
            state.began = state.now();
            state.awaitingProgram = false;
            return program;
        }
        {
            const std::lock_guard<std::mutex> lock(state.mutex);
            state.child.reset();
        }
        if (late) {
            failures << QStringLiteral("did not say it was ready within %1 ms").arg(PageProof::ReadyAllowance);
        } else {
            failures << QStringLiteral("%1 before it was ready").arg(EndingOf(*program));
        }
        program->end();
    }
    state.awaitingProgram = false;
    if (!state.abandoned) {
        state.turnPlain(PageProof::Why::ProgramNotReady,
                        QStringLiteral("A page's formatting could not be checked: the proof program %1 %2.")
                            .arg(path, failures.join(QStringLiteral("; tried again, it "))));
    }
    return nullptr;
}

// The answer to one step that the program is sent; nothing once the program
// is gone, silent past the proof's abandonment, or garbled.
std::optional<proofpipe::Result>
ProvenApart(const proofpipe::Channel& channel, const QByteArray& frame, const proofpipe::Channel::Stop& stop)
{
    if (!channel.send(frame, stop)) {
        return std::nullopt;
    }
    const std::optional<proofpipe::Message> answer = channel.receive(stop);
    if (!answer || answer->kind != proofpipe::Kind::Result) {
        return std::nullopt;
    }
    return proofpipe::ReadResult(answer->fields);
}

}  // namespace

// The worker of a page proven apart: it hands the program the steps, one at
// a time as the window takes them, and judges each by the processor time
// the program says it took. The user's thread judges the wall time.
static void ProveApart(const std::shared_ptr<PageProof::State>& state)
{
    const HtmlParts& page = state->page;
    const std::shared_ptr<ProofProcess> program = ReadyProgram(*state);
    if (!program) {
        state->notify();
        return;
    }
    const proofpipe::Channel::Stop stop = [&state] { return state->abandoned.load(); };
    const proofpipe::Channel channel(program->fd(), proofpipe::MaximumFromProgram);
    proofpipe::Setup setup{state->layout, QDir::searchPaths(QStringLiteral("pictures")), page.envelopeStart(),
                           page.envelopeEnd()};
    bool failed = !channel.send(proofpipe::SetupFrame(setup), stop);
    // A page proven again from a later part: the program lays the steps
    // before it out first, as the window has them, unjudged.
    int next = 0;
    while (!failed && next < page.count() && !state->abandoned) {
        const bool judged = next >= state->fromPart;
        if (judged) {
            WaitForTheStepsTaken(*state);
            if (state->abandoned) {
                break;
            }
            state->stepBegan = state->now();
            if (state->hook) {
                // The steps are counted from the part the proof began from.
                state->hook(state->progress.load().steps);
                if (state->abandoned) {
                    break;
                }
            }
        }
        std::optional<proofpipe::Result> result;
        if (next == 0) {
            // As the steps begin: parts until the page shows a character.
            do {
                result = ProvenApart(channel, proofpipe::FirstFrame(page.stepContent(next)), stop);
            } while (result && result->empty && next < page.count());
        } else {
            result = ProvenApart(channel, proofpipe::StepFrame(page.stepPage(next)), stop);
        }
        if (!result) {
            failed = true;
            break;
        }
        if (!judged) {
            continue;
        }
        state->stepBegan = -1;
        state->spent += result->cpuMilliseconds;
        if (result->cpuMilliseconds > PageProof::StepAllowance) {
            state->turnPlain(PageProof::Why::StepProcessorTime);
            break;
        }
        if (state->progress.load().steps == 0) {
            const qreal viewHeight = state->layout.viewHeight;
            state->overflowsView =
                state->fromPart > 0 || next < page.count() || (viewHeight > 0 && result->height > viewHeight);
        }
        state->progress = PageProof::State::Progress{state->progress.load().steps + 1, next};
        state->notify();
    }
    // A program that ended at a step by its own processor timer: the step
    // ran past its allowance, and the page is too costly. One that crashed,
    // was killed or answered garbled is no verdict on the page: it is left
    // unchecked, and shown plain all the same. Nothing of the program
    // outlives its page.
    if (failed && !state->abandoned) {
        const QString ending = EndingOf(*program);
        if (program->endingSignal() == SIGPROF) {
            state->turnPlain(PageProof::Why::StepProcessorTimer);
        } else {
            state->turnPlain(PageProof::Why::ProgramFailed,
                             QStringLiteral("A page's formatting could not be checked: the proof program %1 %2 "
                                            "as it proved the page.")
                                 .arg(program->program(), ending));
        }
    }
    {
        const std::lock_guard<std::mutex> lock(state->mutex);
        state->child.reset();
    }
    program->end();
    state->notify();
}

static void RunWorker(std::shared_ptr<PageProof::State> state)
{
    if (!state->apart) {
        state->layout.font = OwnCopy(state->layout.font);
    }
    if (!state->built) {
        state->buildPage();
    }
    if (state->provable()) {
        if (state->apart) {
            ProveApart(state);
        } else {
            Prove(state);
        }
    }
    {
        const std::lock_guard<std::mutex> lock(state->mutex);
        state->running = false;
    }
    Workers& workers = RunningWorkers();
    const std::lock_guard<std::mutex> lock(workers.mutex);
    workers.running.erase(state);
    workers.ended.notify_all();
}

PageProof::Layout PageProof::LayoutOf(const QTextDocument& document, const QTextEdit* viewer)
{
    Layout layout;
    layout.font = document.defaultFont();
    layout.documentMargin = document.documentMargin();
    layout.indentWidth = document.indentWidth();
    layout.defaultStyleSheet = document.defaultStyleSheet();
    layout.textOption = document.defaultTextOption();
    qreal width = document.textWidth();
    if (viewer && viewer->isVisible()) {
        width = viewer->viewport()->width();
        const QScrollBar* bar = viewer->verticalScrollBar();
        if (viewer->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && !bar->isVisible()) {
            width -= bar->sizeHint().width();
        }
        layout.viewHeight = viewer->viewport()->height();
    }
    layout.textWidth = width > 0 ? width : UsualTextWidth;
    return layout;
}

void PageProof::StartSpare()
{
    if (ProofSeams::OfProgram().mode == Mode::Child) {
        SpareProof::Start();
    }
}

qint64 PageProof::spareProcess()
{
    return SpareProof::Pid();
}

qint64 PageProof::childProcess() const
{
    State& state = *m_state;
    const std::lock_guard<std::mutex> lock(state.mutex);
    return state.child ? state.child->pid() : 0;
}

int PageProof::workersRunning()
{
    Workers& workers = RunningWorkers();
    const std::lock_guard<std::mutex> lock(workers.mutex);
    return static_cast<int>(workers.running.size());
}

bool PageProof::EndWorkers(int milliseconds)
{
    Workers& workers = RunningWorkers();
    std::unique_lock<std::mutex> lock(workers.mutex);
    for (const std::shared_ptr<State>& state : workers.running) {
        state->abandoned = true;
        state->killChild();
    }
    SpareProof::End();
    const bool ended = workers.ended.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                              [&workers] { return workers.running.empty(); });
    workers.joinEnded();
    return ended;
}

void PageProof::EndWorkersOrLeave(int status, int milliseconds)
{
    if (!EndWorkers(milliseconds)) {
        std::fputs("A page's abandoned proof still runs: the program ends without the toolkit's end.\n", stderr);
        std::fflush(nullptr);
        std::_Exit(status);
    }
}

PageProof::PageProof(const HtmlParts& page, const Layout& layout, QObject* parent)
    : PageProof(page, layout, ProofSeams::OfProgram(), parent)
{}

PageProof::PageProof(const HtmlParts& page, const Layout& layout, ProofSeams seams, QObject* parent)
    : QObject(parent)
    , m_layout(layout)
    , m_seams(std::move(seams))
    , m_state(std::make_shared<State>())
{
    m_state->page = page;
    m_state->built = true;
    m_builtReported = true;
    start(layout);
}

PageProof::PageProof(Build build, const Layout& layout, QObject* parent)
    : PageProof(std::move(build), layout, Form::Rich, parent)
{}

PageProof::PageProof(Build build, const Layout& layout, Form form, QObject* parent)
    : PageProof(std::move(build), layout, form, ProofSeams::OfProgram(), parent)
{}

PageProof::PageProof(Build build, const Layout& layout, Form form, ProofSeams seams, QObject* parent)
    : QObject(parent)
    , m_layout(layout)
    , m_form(form)
    , m_seams(std::move(seams))
    , m_state(std::make_shared<State>())
{
    m_state->build = std::move(build);
    start(layout);
}

void PageProof::start(const Layout& layout)
{
    State& state = *m_state;
    state.layout = layout;
    Mode mode = m_seams.mode;
    state.clock = m_seams.clock;
    state.hook = m_seams.stepHook;
    state.buildHook = m_seams.buildHook;
    state.laidOutHook = m_seams.laidOutHook;
    if (mode == Mode::Child && !m_seams.childProgram.isEmpty()) {
        const ProofSeams program = ProofSeams::OfProgram();
        if (m_seams.childProgram != program.childProgram || m_seams.childArguments != program.childArguments) {
            state.ownProgram = m_seams.childProgram;
            state.ownArguments = m_seams.childArguments;
        }
    }
    if (mode == Mode::Refusing && m_form == Form::Plain) {
        mode = Mode::Trusting;
    }
    const bool away = mode == Mode::Worker || mode == Mode::Child;
    if (!away && !state.built) {
        state.buildPage();
        m_builtReported = true;
    }
    state.began = state.now();
    if (state.pageBegan < 0) {
        state.pageBegan = state.began.load();
    }
    state.windowJudges = away;
    state.apart = mode == Mode::Child;
    state.paced = m_paced;
    switch (mode) {
    case Mode::Trusting:
        state.progress = State::Progress{state.page.count(), state.page.count()};
        return;
    case Mode::Refusing:
        if (state.page.count() > 0) {
            state.turnPlain(Why::Refused);
        }
        return;
    case Mode::Worker:
    case Mode::Child:
        break;
    }
    if (state.built && state.page.count() == 0) {
        return;
    }
    Workers& workers = RunningWorkers();
    const std::lock_guard<std::mutex> workersLock(workers.mutex);
    workers.joinEnded();
    workers.running.insert(m_state);
    const std::lock_guard<std::mutex> lock(state.mutex);
    std::thread worker(RunWorker, m_state);
    state.thread = worker.native_handle();
    state.running = true;
    workers.threads.emplace_back(m_state, std::move(worker));
    m_watchdog.start(WatchMilliseconds, this);
}

PageProof::~PageProof()
{
    if (!m_state->ended()) {
        abandon();
    }
}

bool PageProof::restartIn(const Layout& layout, int fromPart, int stepsShown)
{
    if (!built() || m_layout.laysOutAs(layout)) {
        return false;
    }
    if (!m_state->ended()) {
        abandon();
    }
    const HtmlParts page = m_state->page;
    const qint64 pageBegan = m_state->pageBegan;
    const qint64 spent = m_state->spent;
    m_state = std::make_shared<State>();
    m_state->page = page;
    m_state->pageBegan = pageBegan;
    m_state->spent = spent;
    m_state->built = true;
    m_state->fromPart = std::clamp(fromPart, 0, page.count());
    m_state->progress = State::Progress{0, m_state->fromPart};
    m_state->takenParts = m_state->fromPart;
    m_layout = layout;
    m_stepsBefore = stepsShown;
    m_reported = 0;
    m_costlyReported = false;
    m_uncheckedTold = false;
    start(layout);
    return true;
}

bool PageProof::built() const
{
    return m_state->built;
}

const HtmlParts& PageProof::page() const
{
    return m_state->page;
}

void PageProof::waitUntilBuilt()
{
    State& state = *m_state;
    std::unique_lock<std::mutex> lock(state.mutex);
    state.changed.wait(lock, [&state] { return state.built.load(); });
}

void PageProof::partsTaken(int parts)
{
    m_state->takenParts = parts;
    m_state->notify();
}

int PageProof::provenSteps() const
{
    return m_stepsBefore + m_state->progress.load().steps;
}

int PageProof::provenParts() const
{
    return m_state->progress.load().parts;
}

bool PageProof::whole() const
{
    return m_state->provenWhole();
}

bool PageProof::overflowsView() const
{
    return m_state->overflowsView;
}

bool PageProof::tooCostly() const
{
    return m_state->costly;
}

bool PageProof::unchecked() const
{
    return Unchecks(m_state->why);
}

PageProof::Why PageProof::why() const
{
    return m_state->why;
}

bool PageProof::Unchecks(Why why)
{
    switch (why) {
    case Why::None:
    case Why::StepProcessorTime:
    case Why::StepProcessorTimer:
    case Why::WindowStepProcessorTime:
    case Why::WholeCost:
    case Why::WholeForeseen:
    case Why::WorkerStepWall:
    case Why::WorkerFirstStepWall:
    case Why::WorkerWholeWall:
    case Why::WorkerWindowStepWall:
    case Why::Refused:
        return false;
    case Why::ProgramNotReady:
    case Why::ProgramFailed:
    case Why::StepWallCap:
    case Why::FirstStepWallCap:
    case Why::WholeWallCap:
    case Why::WindowStepWallCap:
        return true;
    }
    return false;
}

void PageProof::waitForVerdict()
{
    State& state = *m_state;
    // The caller takes the steps in only once the verdict is in.
    m_paced = false;
    state.paced = false;
    state.notify();
    waitUntilBuilt();
    // The watchdog's own judgement, without the event loop; what it finds
    // is for the caller to read, not told.
    judge();
    while (state.provable() && !whole() && !tooCostly()) {
        {
            std::unique_lock<std::mutex> lock(state.mutex);
            state.changed.wait_for(lock, std::chrono::milliseconds(WatchMilliseconds));
        }
        judge();
    }
    m_watchdog.stop();
    tellUnchecked();
}

void PageProof::tellUnchecked()
{
    State& state = *m_state;
    if (m_uncheckedTold || !Unchecks(state.why)) {
        return;
    }
    m_uncheckedTold = true;
    QString why;
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        why = state.uncheckedWhy;
    }
    qWarning("%s", qPrintable(why));
}

void PageProof::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_watchdog.timerId()) {
        watch();
    } else {
        QObject::timerEvent(event);
    }
}

void PageProof::judge()
{
    State& state = *m_state;
    if (!state.built || !state.provable()) {
        return;
    }
    if (!state.costly && !whole()) {
        const qint64 now = state.now();
        // The user waits for the whole page, whoever takes the time: the
        // worker proving its steps or the window taking them in.
        Why over = state.wholeOver(now);
        // What a worker waits for a window is no time of a step's. A
        // program of its own is judged by its processor's clock; the wall's
        // only finds one that gets no processor at all, which is no verdict
        // on the page.
        if (over == Why::None && !state.waitingForWindow && !state.awaitingProgram) {
            const qint64 factor = state.apart ? ChildWallFactor : 1;
            const qint64 stepBegan = state.stepBegan;
            if (stepBegan >= 0 && now - stepBegan > StepAllowance * factor) {
                over = state.apart ? Why::StepWallCap : Why::WorkerStepWall;
            } else if (state.progress.load().steps == 0 && now - state.began > FirstStepAllowance * factor) {
                over = state.apart ? Why::FirstStepWallCap : Why::WorkerFirstStepWall;
            }
        }
        if (over != Why::None) {
            state.turnPlain(over, WallCapLine(over, state));
            // A look that first tells the page built returns there: the
            // watchdog stopped here would never tell the verdict.
            abandonWorker();
        }
    }
}

void PageProof::watch()
{
    judge();
    State& state = *m_state;
    if (!state.built) {
        return;
    }
    if (!m_builtReported) {
        // The last thing done here: the receiver may end the proof. It reads
        // what is proven so far itself; what follows is told at the next
        // look.
        m_builtReported = true;
        emit pageBuilt();
        return;
    }
    if (!state.provable()) {
        m_watchdog.stop();
        return;
    }
    if (state.costly) {
        m_watchdog.stop();
        if (!m_costlyReported) {
            m_costlyReported = true;
            tellUnchecked();
            emit foundTooCostly();
        }
        return;
    }
    // The look that ends the watch tells every step it read.
    const State::Progress progress = state.progress;
    if (state.provenWhole(progress)) {
        m_watchdog.stop();
    }
    if (progress.steps > m_reported) {
        m_reported = progress.steps;
        emit stepsProven();
    }
}

void PageProof::windowStepEnded(WindowLayout::Instant began)
{
    State& state = *m_state;
    if (!state.windowJudges || state.costly || state.abandoned) {
        return;
    }
    const WindowLayout::Instant now = state.windowNow();
    const qint64 took = now.wall - began.wall;
    // Beside a program of its own, the window's step is judged as the
    // program's are: by the processor time its thread spent, which a busy
    // machine does not stretch, under a cap of the wall's far above that
    // leaves the rest of the page unchecked.
    Why over = took > WindowStepAllowance ? Why::WorkerWindowStepWall : Why::None;
    if (state.apart) {
        const qint64 spent = now.cpu - began.cpu;
        state.spent += spent;
        over = spent > WindowStepAllowance                    ? Why::WindowStepProcessorTime
               : took > WindowStepAllowance * ChildWallFactor ? Why::WindowStepWallCap
                                                              : Why::None;
    }
    if (over == Why::None) {
        over = state.wholeOver(now.wall);
    }
    if (over != Why::None) {
        state.turnPlain(over, WallCapLine(over, state));
        abandon();
    }
}

void PageProof::abandon()
{
    m_watchdog.stop();
    abandonWorker();
}

void PageProof::abandonWorker()
{
    State& state = *m_state;
    state.abandoned = true;
    // A program of its own is killed wherever it stands; its worker waits
    // on nothing else.
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.changed.notify_all();
    if (state.child) {
        state.child->kill();
    }
    // A worker inside one call of the toolkit cannot stop: it goes on only
    // where nothing else would run.
    if (state.running && !state.apart) {
        sched_param parameters{};
        parameters.sched_priority = 0;
        pthread_setschedparam(state.thread, SCHED_IDLE, &parameters);
    }
}

PageProof::WindowLayout::WindowLayout(const QTextDocument* document, QTextEdit* view, int at)
    : m_document(document)
    , m_view(view)
    , m_at(at)
{
    ++WindowLayouts();
}

PageProof::WindowLayout::WindowLayout(PageProof& proof, const QTextDocument* document, QTextEdit* view, int at)
    : WindowLayout(document, view, at)
{
    // Read as the step begins, as the workers wait.
    if (proof.m_state->windowJudges) {
        m_proof = &proof;
        m_began = proof.m_state->windowNow();
    }
}

bool PageProof::WindowLayout::held()
{
    return WindowLayouts() > 0;
}

PageProof::WindowLayout::~WindowLayout()
{
    if (m_document) {
        QAbstractTextDocumentLayout* layout = m_document->documentLayout();
        layout->blockBoundingRect(m_document->lastBlock());
        // A step below the view changes nothing it shows: a page finished
        // at once paints its view once, not once for each step.
        if (m_view && m_view->isVisible() && m_view->document() == m_document
            && layout->blockBoundingRect(m_document->findBlock(m_at)).top()
                   < m_view->verticalScrollBar()->value() + m_view->viewport()->height()) {
            m_view->viewport()->repaint();
        }
    }
    // The step is in, laid out and painted: what it held the user's thread
    // is the window's to judge, before the workers go on.
    if (m_proof) {
        m_proof->windowStepEnded(m_began);
    }
    --WindowLayouts();
}
