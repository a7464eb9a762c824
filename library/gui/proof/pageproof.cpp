#include "library/gui/proof/pageproof.h"

#include "library/gui/proof/proofpipe.h"
#include "library/gui/proof/proofprocess.h"
#include "library/gui/proof/shapedscripts.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimerEvent>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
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
    // What the page is (PageProof::ShownStep).
    PageProof::Form form = PageProof::Form::Rich;
    // The part the proof begins from.
    int fromPart = 0;
    Build build;
    BuildHook buildHook;
    Layout layout;
    Clock clock;
    Clock windowClock;
    StepHook hook;
    SentHook sentHook;
    BandHook bandHook;
    // The program that proves the page, and its arguments.
    QString program;
    QStringList arguments;

    std::atomic<bool> built{false};
    std::atomic<bool> abandoned{false};
    std::atomic<bool> costly{false};
    // Why the page shows plain (set before `costly`, which goes with it),
    // and, where no verdict on the page could be had, why in a line for the
    // terminal.
    std::atomic<PageProof::Why> why{PageProof::Why::None};
    QString uncheckedWhy;
    // The worker waits for the page's program to say it is ready: no
    // step's time, under a cap of its own (PageProof::ReadyAllowance). From
    // the worker's start, which builds the page first, until its program is
    // ready or its verdict is told: a watchdog that looked in between (a
    // busy machine leaves a worker waiting for the processor there) took
    // the wait for a first step past its cap.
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
    // The bands below the page's last step are still to be proven: the
    // step shows at its first band, and the page is proven whole once they
    // are.
    std::atomic<bool> belowPending{false};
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
    // What the program spent painting the bands of its steps below their
    // first: the paint of every view of the page, which the user pays
    // scrolling through it. It delays the steps after them as much, and has
    // an allowance of its own, the whole page's: counted with the steps, it
    // would turn plain an ordinary page whose layout stays within that
    // allowance (a table of 20,000 rows in 1 MiB paints for about as long
    // as its layout takes on a busy machine).
    std::atomic<qint64> painted{0};
    // Whether the window's own clock judges the steps it takes in: where
    // a program of their own proves them (not where proofs are made at once).
    bool windowJudges = false;
    // The worker waits for the window to take the proven steps in; what it
    // waits is counted out of the allowances (moved on from `began` before
    // this is false again).
    std::atomic<bool> waitingForWindow{false};
    // The window takes in what is proven before more is proven
    // (PageProof::partsTaken), and has taken in the parts before this one.
    std::atomic<bool> paced{false};
    std::atomic<int> takenParts{0};

    std::mutex mutex;
    std::condition_variable changed;
    // The worker, while it runs.
    bool running = false;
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
    // thread (the user's).
    PageProof::WindowLayout::Instant windowNow() const
    {
        return {now(), windowClock ? windowClock() : ThreadCpuMilliseconds()};
    }
    // Why the page runs past its whole allowance by `at`, if it does: by
    // what it cost, or would cost whole at the pace of its parts so far
    // (PageProof::WholeForeseenFrom), with the wall's cap far above for a
    // program that gets no processor (no verdict on the page).
    PageProof::Why wholeOver(qint64 at) const
    {
        using Why = PageProof::Why;
        // The steps' cost and the bands' paint, each by its own allowance.
        const qint64 costs[] = {spent, painted};
        const int parts = progress.load().parts;
        // (The window's time for the parts proven last counts as it takes
        // them in: the pace runs a little low, never high.)
        const auto foreseen = [this, parts](qint64 cost) { return Foreseen(cost, cost * page.count(), parts); };
        if (std::any_of(std::begin(costs), std::end(costs),
                        [](qint64 cost) { return cost > PageProof::WholeAllowance; })) {
            return Why::WholeCost;
        }
        if (std::any_of(std::begin(costs), std::end(costs), foreseen)) {
            return Why::WholeForeseen;
        }
        return at - pageBegan > PageProof::WholeAllowance * PageProof::ChildWallFactor ? Why::WholeWallCap : Why::None;
    }
    // Whether the page, having cost `cost` so far, is foreseen past its
    // whole allowance once that is WholeForeseenFrom: where what it would
    // cost whole at the pace of `done` shares of it (parts, or bands of a
    // step), times `done`, is `wholeTimesDone`.
    static bool Foreseen(qint64 cost, qint64 wholeTimesDone, qint64 done)
    {
        return cost >= PageProof::WholeForeseenFrom && done > 0 && wholeTimesDone > PageProof::WholeAllowance * done;
    }
    // Whether the built page is to be proven: one that its building found
    // too costly, or empty, is not.
    bool provable() const { return page.count() > 0 && page.costly().isEmpty(); }
    // Whether every step of the built page is proven (none, of an empty one).
    bool provenWhole() const { return provenWhole(progress); }
    bool provenWhole(const Progress& read) const { return built && read.parts == page.count() && !belowPending; }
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
    // Adds what the program spent on a step or painting a band to `cost`
    // (spent or painted), and turns the page plain once that runs past the
    // whole allowance: the worker may prove the last step and its bands
    // before the window's next look judges the page, which finds it whole.
    void addCost(std::atomic<qint64>& cost, qint64 took)
    {
        if ((cost += took) > PageProof::WholeAllowance) {
            turnPlain(PageProof::Why::WholeCost);
        }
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

// Why a page was left unchecked by the wall's cap `why`, for the terminal;
// nothing for a verdict on the page.
QString WallCapLine(PageProof::Why why, PageProof::State& state)
{
    QString program;
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        program = state.child ? state.child->program() : state.program;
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
    QStringList failures;
    for (int attempt = 0; attempt < 2 && !state.abandoned; ++attempt) {
        QString failure;
        std::shared_ptr<ProofProcess> program = SpareProof::Take(state.program, state.arguments, &failure);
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
    if (!state.abandoned) {
        state.turnPlain(PageProof::Why::ProgramNotReady,
                        QStringLiteral("A page's formatting could not be checked: the proof program %1 %2.")
                            .arg(state.program, failures.join(QStringLiteral("; tried again, it "))));
    }
    state.awaitingProgram = false;
    return nullptr;
}

// The step `html` of `page`, of `form`, as the program that proves it lays it out: as the window does
// (PageProof::ShownStep), but with a bare box for each letter of a script that no installed font shapes where the
// window lays out the letter itself (a page that becomes the user's own, a paste). A thread that first lays out
// such a letter in a font tries every installed font for it: the window's thread once in the process for each
// font, the program (a process of its own for each page) at the first step that holds one, in its clock, which
// would find a page too costly for what its steps do not cost the window.
QString ProgramStep(PageProof::Form form, const HtmlParts& page, const QString& html)
{
    return ShapedScripts::BareBoxedHtml(PageProof::ShownStep(form, page, html));
}

}  // namespace

// Writes the parts of the step from part `next` on (the page's parts are
// written as they are first asked for: a long page's whole would cost its
// first step seconds) and holds the worker until the verdicts on their
// scripts are known (ShapedScripts), between steps, where no step's
// allowance counts: a letter of a script that needs the fonts' tables and
// that no installed font names costs the program that lays it out first a
// try of every installed font, which is no step's cost, and a page shown to
// be read shows it as its box. The tables are read once for the process, on
// a thread of their own. False once the proof is abandoned.
static bool AwaitScriptsOfStep(PageProof::State& state, int next)
{
    return ShapedScripts::AwaitVerdicts(state.page.stepContent(next), [&state] { return state.abandoned.load(); });
}

// The index PaintedBelow takes for a step that is not judged.
constexpr int Unjudged = -1;

// Reads what the program says of the bands of step `step` below its first,
// which it paints once it has answered for the step: each is judged by its
// own paint, as a scroll there pays it, and the wall's cap on a step counts
// from the band before (a tall step of deep markup paints hundreds of them);
// nothing is judged where the step is Unjudged. A band past the allowance
// turns the page plain. True unless the program failed to tell (the proof
// abandoned is no failure).
static bool
PaintedBelow(PageProof::State& state, const proofpipe::Channel& channel, const proofpipe::Result& result, int step)
{
    const proofpipe::Channel::Stop stop = [&state] { return state.abandoned.load(); };
    const bool judged = step != Unjudged;
    const qint64 paintedBefore = state.painted;
    for (qint32 band = 0; band < result.bandsBelow && !state.costly; ++band) {
        if (judged) {
            state.stepBegan = state.now();
        }
        const std::optional<qint64> took = channel.painted(stop);
        if (!took) {
            state.stepBegan = -1;
            return state.abandoned;
        }
        if (!judged) {
            continue;
        }
        // A page of thousands of bands, each within its allowance, is judged
        // by them added up, not only once the last is painted.
        if (*took > PageProof::StepAllowance) {
            state.turnPlain(PageProof::Why::StepProcessorTime);
        }
        state.addCost(state.painted, *took);
        // The page's paint is foreseen at the pace of its parts, the step
        // painted counted whole at the pace of its own bands: a page of few
        // parts whose step is many views tall (its markup nested deep) was
        // foreseen only once that step had painted for half the allowance,
        // where it holds two parts of four.
        const qint64 bands = band + 1;
        const qint64 stepPainted = state.painted - paintedBefore;
        const qint64 parts = state.progress.load().parts;
        if (PageProof::State::Foreseen(state.painted,
                                       (paintedBefore * bands + stepPainted * result.bandsBelow) * state.page.count(),
                                       bands * parts)) {
            state.turnPlain(PageProof::Why::WholeForeseen);
        }
        if (state.bandHook) {
            state.bandHook(step);
        }
    }
    state.stepBegan = -1;
    return true;
}

// The worker of a page proven apart: it hands the program the steps, one at
// a time as the window takes them, and judges each by the processor time
// the program says it took. The user's thread judges the wall time.
static void ProveApart(const std::shared_ptr<PageProof::State>& state)
{
    const HtmlParts& page = state->page;
    // The first step's scripts are known before the program is taken (no
    // allowance counts meanwhile: `awaitingProgram`).
    if (!AwaitScriptsOfStep(*state, 0)) {
        return;
    }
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
    while (!failed && next < page.count() && !state->abandoned && !state->costly) {
        const bool judged = next >= state->fromPart;
        // (The first step's first part was awaited before the program.)
        if (next > 0 && !AwaitScriptsOfStep(*state, next)) {
            break;
        }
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
        // The step as the program lays it out.
        QString sent;
        if (next == 0) {
            // As the steps begin: parts until the page shows a character.
            do {
                // A part after the first is awaited as it is taken: one that
                // shows no character rarely holds a letter.
                if (next > 0 && !AwaitScriptsOfStep(*state, next)) {
                    result.reset();
                    break;
                }
                const QString content = ProgramStep(state->form, page, page.stepContent(next));
                sent += content;
                result = channel.answer(proofpipe::FirstFrame(content), stop);
            } while (result && result->empty && next < page.count());
            sent = page.envelopeStart() + sent + page.envelopeEnd();
        } else {
            sent = ProgramStep(state->form, page, page.stepPage(next));
            result = channel.answer(proofpipe::StepFrame(sent), stop);
        }
        if (!result) {
            failed = true;
            break;
        }
        if (!judged) {
            failed = !PaintedBelow(*state, channel, *result, Unjudged);
            continue;
        }
        if (state->sentHook) {
            state->sentHook(state->layout, sent);
        }
        state->stepBegan = -1;
        if (result->cpuMilliseconds > PageProof::StepAllowance) {
            state->turnPlain(PageProof::Why::StepProcessorTime);
        }
        state->addCost(state->spent, result->cpuMilliseconds);
        if (state->costly) {
            break;
        }
        if (state->progress.load().steps == 0) {
            const qreal viewHeight = state->layout.viewHeight;
            state->overflowsView =
                state->fromPart > 0 || next < page.count() || (viewHeight > 0 && result->height > viewHeight);
        }
        // A step shows as its first band is proven, and its bands below are
        // proven after it, while the window takes it in; the page is proven
        // whole once the bands of its last step are.
        const int step = state->progress.load().steps;
        if (next >= page.count()) {
            state->belowPending = true;
        }
        state->progress = PageProof::State::Progress{step + 1, next};
        state->notify();
        failed = !PaintedBelow(*state, channel, *result, step);
        if (!failed && !state->costly && !state->abandoned) {
            state->belowPending = false;
            state->notify();
        }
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
    if (!state->built) {
        state->buildPage();
    }
    if (state->provable()) {
        ProveApart(state);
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

QString PageProof::ShownStep(Form form, const HtmlParts& page, const QString& html)
{
    return form == Form::Shown && page.reading() ? ShapedScripts::BoxedHtml(html) : html;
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
    if (viewer && viewer->lineWrapMode() == QTextEdit::FixedPixelWidth) {
        // A view that keeps the width its page was proven at, whatever its
        // own.
        width = viewer->lineWrapColumnOrWidth();
    } else if (viewer && viewer->isVisible()) {
        width = ViewWidth(*viewer);
    }
    if (viewer && viewer->isVisible()) {
        layout.viewHeight = viewer->viewport()->height();
    }
    layout.textWidth = width > 0 ? width : UsualTextWidth;
    return layout;
}

qreal PageProof::ViewWidth(const QTextEdit& viewer)
{
    qreal width = viewer.viewport()->width();
    const QScrollBar* bar = viewer.verticalScrollBar();
    if (viewer.verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && !bar->isVisible()) {
        width -= bar->sizeHint().width();
    }
    return width;
}

void PageProof::StartSpare(const ProofSeams& seams)
{
    if (seams.mode == Mode::Child) {
        SpareProof::Start(seams.program(), seams.childArguments);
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
    lock.unlock();
    // The threads that lay out the scripts of plain pages (ShapedScripts) run the toolkit too.
    return ShapedScripts::EndLearning(milliseconds) && ended;
}

void PageProof::EndWorkersOrLeave(int status, int milliseconds)
{
    if (!EndWorkers(milliseconds)) {
        std::fputs("A page's abandoned proof still runs: the program ends without the toolkit's end.\n", stderr);
        std::fflush(nullptr);
        std::_Exit(status);
    }
}

PageProof::PageProof(const HtmlParts& page, const Layout& layout, ProofSeams seams, QObject* parent)
    : PageProof(page, layout, Form::Rich, std::move(seams), parent)
{}

PageProof::PageProof(const HtmlParts& page, const Layout& layout, Form form, ProofSeams seams, QObject* parent)
    : QObject(parent)
    , m_layout(layout)
    , m_form(form)
    , m_seams(std::move(seams))
    , m_state(std::make_shared<State>())
{
    m_state->page = page;
    m_state->built = true;
    m_builtReported = true;
    start(layout);
}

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
    state.form = m_form;
    Mode mode = m_seams.mode;
    state.clock = m_seams.clock;
    state.windowClock = m_seams.windowClock;
    state.hook = m_seams.stepHook;
    state.sentHook = m_seams.sentHook;
    state.bandHook = m_seams.bandHook;
    state.buildHook = m_seams.buildHook;
    if (mode == Mode::Child) {
        state.program = m_seams.program();
        state.arguments = m_seams.childArguments;
    }
    if (mode == Mode::Refusing && m_form == Form::Plain) {
        mode = Mode::Trusting;
    }
    const bool away = mode == Mode::Child;
    if (!away && !state.built) {
        state.buildPage();
        m_builtReported = true;
    }
    state.began = state.now();
    if (state.pageBegan < 0) {
        state.pageBegan = state.began.load();
    }
    state.windowJudges = away;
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
    case Mode::Child:
        break;
    }
    if (state.built && state.page.count() == 0) {
        return;
    }
    state.awaitingProgram = true;
    Workers& workers = RunningWorkers();
    const std::lock_guard<std::mutex> workersLock(workers.mutex);
    workers.joinEnded();
    workers.running.insert(m_state);
    const std::lock_guard<std::mutex> lock(state.mutex);
    std::thread worker(RunWorker, m_state);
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
    const qint64 painted = m_state->painted;
    m_state = std::make_shared<State>();
    m_state->page = page;
    m_state->pageBegan = pageBegan;
    m_state->spent = spent;
    m_state->painted = painted;
    m_state->built = true;
    m_state->fromPart = std::clamp(fromPart, 0, page.count());
    m_state->progress = State::Progress{0, m_state->fromPart};
    m_state->takenParts = m_state->fromPart;
    m_layout = layout;
    m_stepsBefore = stepsShown;
    m_reported = 0;
    m_wholeReported = false;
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

bool PageProof::ByWindow(Why why)
{
    return why == Why::WindowStepProcessorTime || why == Why::WindowStepWallCap;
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
            const qint64 stepBegan = state.stepBegan;
            if (stepBegan >= 0 && now - stepBegan > StepAllowance * ChildWallFactor) {
                over = Why::StepWallCap;
            } else if (state.progress.load().steps == 0 && now - state.began > FirstStepAllowance * ChildWallFactor) {
                over = Why::FirstStepWallCap;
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
    // The look that ends the watch tells every step it read, and that the
    // page is whole (the bands below its last step come after the step).
    const State::Progress progress = state.progress;
    const bool provenWhole = state.provenWhole(progress);
    if (provenWhole) {
        m_watchdog.stop();
    }
    if (progress.steps > m_reported || (provenWhole && !m_wholeReported)) {
        m_reported = progress.steps;
        m_wholeReported = provenWhole;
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
    // The window's step is judged as the program's are: by the processor
    // time its thread spent, which a busy machine does not stretch, under a
    // cap of the wall's far above that leaves the rest of the page
    // unchecked.
    const qint64 spent = now.cpu - began.cpu;
    state.spent += spent;
    Why over = spent > WindowStepAllowance                    ? Why::WindowStepProcessorTime
               : took > WindowStepAllowance * ChildWallFactor ? Why::WindowStepWallCap
                                                              : Why::None;
    if (over == Why::None) {
        over = state.wholeOver(now.wall);
    }
    if (over != Why::None) {
        state.turnPlain(over, WallCapLine(over, state));
        abandon();
        // The watchdog, stopped, tells nothing more: a page that the
        // window's step left unchecked tells the terminal why here.
        tellUnchecked();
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
}

PageProof::WindowLayout::WindowLayout(const QTextDocument* document, QTextEdit* view, int at)
    : m_document(document)
    , m_view(view)
    , m_at(at)
{}

PageProof::WindowLayout::WindowLayout(PageProof& proof, const QTextDocument* document, QTextEdit* view, int at)
    : WindowLayout(document, view, at)
{
    // Read as the step begins.
    if (proof.m_state->windowJudges) {
        m_proof = &proof;
        m_began = proof.m_state->windowNow();
    }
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
    // is the window's to judge.
    if (m_proof) {
        m_proof->windowStepEnded(m_began);
    }
}
