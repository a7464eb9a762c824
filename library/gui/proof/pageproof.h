#pragma once

#include "library/common/addresssanitizer.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/prooflayout.h"
#include "library/gui/proof/proofseams.h"

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>

class QTextDocument;
class QTextEdit;
class QTimerEvent;

// The proof that a page is cheap enough to show, and the building of the page
// away from the user's thread. What another user wrote may
// cost the toolkit's import and layout far more than its size says, in ways no
// bound of the intake can list (style rules matched against every element,
// formats, scripts, line heights...), and a text widget parses and lays out a
// step in one call on the user's thread. So before a window shows a page, the
// same steps are put, one by one, into a document set up as the one that will
// show them, with its pictures as images, laid out, painted in every band of
// the page they reach (the window pays the paint of each view the user
// scrolls to, not only the first; ProofLayout::bandsOf), and timed. A step is
// proven when it took no longer than StepAllowance (in a program of its own:
// its layout and its dearest band, since a turn of the window lays a step out
// and paints one view, which lies inside one band); the page is too costly
// once a step takes longer, the first step is not proven within
// FirstStepAllowance of the start or the whole page within WholeAllowance.
// The window shows only proven steps; a page found too costly is shown as
// its plain text, and its proof is abandoned.
//
// The client proves a page in a program of its own (Mode::Child; ProofChild),
// which shares no lock with the window and can be killed wherever it stands:
// a worker thread hands it the steps through a socket and reads what each
// cost it, by the processor's clock of the program (a busy machine stretches
// a step's wall time, not its processor time), with a wall-clock cap
// ChildWallFactor times the allowances for a program that gets no processor
// at all (which leaves the page unchecked: no verdict on the page). Its whole page is judged by what it cost: the program's processor
// time and the time the window took the steps in. The program puts every step into one document, after the steps
// before it, as the window does. One program is started ahead of need (the
// spare), taken for one page and killed (SIGKILL) once its verdict is in, as
// soon as a step runs past its allowance, or once the page is abandoned; a
// new spare is started as one is taken, and one that ended while it waited
// is replaced as it is taken. A program that falls silent at a step (stopped,
// or given no processor by a busy machine) leaves the page unchecked by the
// wall's cap; one that cannot be started or says it
// is not ready within ReadyAllowance is tried once more, and one that crashes
// or answers garbled leaves the page unchecked: shown plain too, under a line
// of its own, with why on the terminal.
//
// A page may be handed over as the function that builds it (the intake of a
// body, whose cost grows with the body's length): the worker builds it first,
// so that the user's thread pays for a body of any length nothing but its
// copy. No allowance counts the building; they count from its end.
//
// The allowances are measured on a clock of the proof's own (a monotonic
// clock; a test's clock through its ProofSeams), both by the worker, which
// times each step, and by a watchdog on the user's thread, which finds a step that
// has not ended within its allowance. The proof predicts what a step will
// cost the window; the window's own clock decides: each step that the user's
// thread puts in, lays out and paints is timed there too (WindowLayout), and
// the first that holds it past WindowStepAllowance, or that ends past the
// whole page's allowance, finds the page too costly (tooCostly()) for the
// window to show the rest of it plain.
class PageProof : public QObject
{
    Q_OBJECT

public:
    // Three quarters of the 200 ms that a window may be held for a step: the
    // window lays the step out and paints it again, and pays up to a third
    // more than the worker did where its thread's font cache holds the
    // fonts of every window (the toolkit sweeps them all at each new one).
    // An ordinary step of 500 blocks takes 5-70 ms.
    static constexpr qint64 StepAllowance = 150;
    static constexpr qint64 FirstStepAllowance = 1000;
    // From the page's build to its last step shown, the time the window
    // took its steps in included (the proof and the window take turns: a
    // proof that counted only its own time let a page of hundreds of cheap
    // steps hold the user waiting for its end three times as long). The
    // paint of the bands below the steps' first has the same allowance, apart.
    static constexpr qint64 WholeAllowance = 10000;
    // A page is judged whole by what it cost (the program's
    // processor time and the window's), which a busy machine does not
    // stretch; and, once it has cost WholeForeseenFrom, by what its whole
    // would cost at the pace of its parts so far: one that would run past
    // WholeAllowance is too costly now, and its plain text comes in at
    // once, not after the whole allowance spent on a rich form that would
    // never be whole, three times that on a machine with two busy loops
    // beside each core (a megabyte of one-letter lines was whole after
    // some 23 s on two quiet cores, its plain text coming in only then). An
    // eighth of the allowance holds dozens of steps, past the fonts and the
    // start that the first ones pay for. (An ordinary page that would be whole within the allowance
    // stays rich on a busy machine, however long the wall takes.)
    static constexpr qint64 WholeForeseenFrom = WholeAllowance / 8;
    // What a step may hold the user's thread by the window's own clock, as
    // it puts the step in, lays it out and paints it (WindowLayout): the
    // 200 ms a window may be held, no more. The proof predicts; the window's
    // clock decides, and the first step past this turns the rest of the
    // page plain. An ordinary step of 500 blocks takes 5-70 ms quiet; beside
    // a program of its own the step is judged by the processor time of the
    // user's thread, which a busy machine does not stretch.
    static constexpr qint64 WindowStepAllowance = 200;
    // A step, and the first, proven in the program of their own are judged
    // by its processor time, and so are the window's steps beside it; once
    // this many times their allowance has passed by the wall with no
    // verdict, the page is left unchecked (a busy machine's, or a stopped
    // program's: no verdict on the page).
    // A build under AddressSanitizer starts a program and runs it several
    // times slower (its start alone costs about half a second of processor
    // time there): its wall caps, which bound only what a busy machine
    // stretches, are that much longer. What a page costs is judged by
    // processor time the same in every build.
    static constexpr qint64 InstrumentedSlowdown = QUENLARK_ADDRESS_SANITIZER ? 5 : 1;
    static constexpr qint64 ChildWallFactor = 10 * InstrumentedSlowdown;
    // How long a program of its own may take to say it is ready, on the
    // proof's clock: a spare taken as it starts, or one started for the
    // page. A program that does not, that ends first or that cannot be
    // started is tried once more with a fresh one; when neither answers, the
    // page could not be checked (unchecked()). The first step's allowance
    // counts from the ready program on.
    static constexpr qint64 ReadyAllowance = 3000 * InstrumentedSlowdown;

    // How the document that will show the page lays it out.
    using Layout = ProofLayout;
    // The layout of `document` as `viewer` shows it (or as it is, without
    // one); an edit not laid out yet is taken as of the usual width. A page
    // is laid out beside the viewer's vertical scroll bar: one taller than
    // the view is shown so (PageSteps), and one that fits lays out as cheaply
    // a scroll bar's width wider.
    // A viewer that keeps a page at a fixed width (PageSteps: the width its
    // page was proven at) lays it out at that width, whatever its own.
    static Layout LayoutOf(const QTextDocument& document, const QTextEdit* viewer);
    // The width at which `viewer`, shown, lays a page out at its own width:
    // its view's, beside the vertical scroll bar.
    static qreal ViewWidth(const QTextEdit& viewer);

    // How proofs are made, and what they are made with (ProofSeams).
    using Mode = ProofSeams::Mode;
    using Clock = ProofSeams::Clock;
    using StepHook = ProofSeams::StepHook;
    using BuildHook = ProofSeams::BuildHook;
    using SentHook = ProofSeams::SentHook;
    using BandHook = ProofSeams::BandHook;
    // Starts the program that proves the next page, where `seams` (the
    // client's, where none are given) have pages proven in one, unless it
    // runs already: the first page then waits for no start.
    static void StartSpare(const ProofSeams& seams = ProofSeams{});
    // The process of the spare program; 0 without one.
    static qint64 spareProcess();
    // The process of the program proving this page; 0 before it is taken
    // and once it is ended.
    qint64 childProcess() const;
    // What a page is: rich text, rich text shown to be read (a page of the
    // Reading form shows each letter of a script that no installed font
    // shapes as its box: ShownStep), or a plain text that goes into an edit
    // as it is (PlainPaste), whose proof decides whether it goes in at all.
    enum class Form
    {
        Rich,
        Shown,
        Plain
    };
    // The step `html` of `page`, of `form`, as the window lays it out, and
    // the program that proves it (which boxes too each letter that the
    // window lays out as it is, bare: the window's thread tries the fonts
    // for its script once in the process, never in a step of the page). A
    // page of the Reading form (HtmlParts::reading) shown to be read boxes
    // each letter of a script that no installed font shapes
    // (ShapedScripts::BoxedHtml), as a display mark that gives the letter
    // back as the page leaves; any other step is laid out as it is.
    static QString ShownStep(Form form, const HtmlParts& page, const QString& html);
    // ShownStep of this proof's page.
    QString shownStep(const QString& html) const { return ShownStep(m_form, page(), html); }
    // Why a page shows as its plain text: each road that turns a page plain
    // names itself. A page is too costly only by what it cost: the
    // processor time of the program that proves it and of the window that
    // takes its steps in. A busy machine stretches the wall, not what a page costs: a program that
    // gives no answer within the wall's cap (it got no processor, or it was
    // stopped), and a window's step held up by the wall but not by its
    // processor time, leave the page unchecked, as a program that could not
    // answer at all does (Unchecks()).
    enum class Why
    {
        // Not shown plain (yet).
        None,
        // Too costly: a step spent past StepAllowance of the program's
        // processor time, by its answer...
        StepProcessorTime,
        // ...or by the program's own processor timer, which ended it at the
        // step (or once the page's bands passed the whole allowance).
        StepProcessorTimer,
        // Too costly: a window's step spent past WindowStepAllowance of its
        // thread's processor time.
        WindowStepProcessorTime,
        // Too costly: the page has cost past WholeAllowance, or would cost
        // past it whole at the pace of its parts (WholeForeseenFrom).
        WholeCost,
        WholeForeseen,
        // Too costly: every rich page is refused (Mode::Refusing).
        Refused,
        // Unchecked: no program could be started or said it was ready.
        ProgramNotReady,
        // Unchecked: the program crashed or answered garbled.
        ProgramFailed,
        // Unchecked: the program gave no answer within the wall's cap of a
        // step, of the first step or of the whole page.
        StepWallCap,
        FirstStepWallCap,
        WholeWallCap,
        // Unchecked: a window's step held the user's thread past the wall's
        // cap within its allowance of processor time.
        WindowStepWallCap
    };
    // Whether `why` leaves a page unchecked (no verdict on the page) rather
    // than too costly.
    static bool Unchecks(Why why);
    // Whether `why` is the window's own clock on a step it took in, not a
    // verdict of the program's.
    static bool ByWindow(Why why);

    // The worker threads still running, abandoned ones included.
    static int workersRunning();
    // Abandons every proof, kills every program proving one and the spare,
    // and waits up to `milliseconds` for their threads to stop; whether
    // none runs any more. The process must not take down
    // the toolkit under a worker that still runs (at its end, it leaves
    // without taking it down).
    static bool EndWorkers(int milliseconds);
    // Ends every worker within `milliseconds`, as EndWorkers; when one still
    // runs, ends the process at once with `status`, its output flushed: the
    // process's teardown (the toolkit's globals destroyed at exit) must not
    // run under it. Every road by which a program that proves pages ends
    // passes here first.
    static void EndWorkersOrLeave(int status, int milliseconds);

    // Held by the user's thread while it puts a proven step into `document`,
    // which it lays out whole before it lets go, and paints when the step
    // shows in `view` or moves what it shows (the step goes in at position
    // `at`). (Left to itself, the toolkit lays a new page out later, a part
    // at each turn of the event loop, out of the guard.)
    //
    // Given the proof of the page whose step it is, it times the step on
    // the proof's clocks (read once as it begins and once as it ends, once
    // the step is laid out and painted), and finds the page too costly
    // (tooCostly(), not told: the window looks once the step is in) when the
    // step held the user's thread past WindowStepAllowance or ended past the
    // page's WholeAllowance. Where proofs are made at once (Trusting), the
    // window's clock does not judge either.
    class WindowLayout
    {
    public:
        // A moment on the proof's clock, and the processor time the user's
        // thread had spent by then: beside a program of its own a step is
        // judged by that time, under a cap of the wall's ChildWallFactor
        // times above, and the whole page counts it.
        struct Instant
        {
            qint64 wall = 0;
            qint64 cpu = 0;
        };

        explicit WindowLayout(const QTextDocument* document, QTextEdit* view = nullptr, int at = 0);
        WindowLayout(PageProof& proof, const QTextDocument* document, QTextEdit* view, int at);
        ~WindowLayout();
        WindowLayout(const WindowLayout&) = delete;
        WindowLayout& operator=(const WindowLayout&) = delete;

    private:
        const QTextDocument* m_document;
        QTextEdit* m_view;
        int m_at;
        // The proof that times the step, and when the step began by its
        // clock.
        QPointer<PageProof> m_proof;
        Instant m_began;
    };

    // Starts proving `page` as `layout` shows it, made with `seams`.
    PageProof(const HtmlParts& page, const Layout& layout, ProofSeams seams, QObject* parent = nullptr);
    PageProof(const HtmlParts& page, const Layout& layout, Form form, ProofSeams seams, QObject* parent = nullptr);
    // Starts building the page by `build` and proving it as `layout` shows
    // it: on the worker, or at once where proofs are made on the caller's
    // thread. A page that build() finds too costly itself
    // (HtmlParts::costly) or empty is not proven.
    using Build = std::function<HtmlParts()>;
    PageProof(Build build, const Layout& layout, Form form, ProofSeams seams, QObject* parent = nullptr);
    // Abandons a proof still running.
    ~PageProof() override;

    // Where `layout` lays the page out otherwise than the proof does (the
    // window was shown, or resized, since it began; a page may cost far more
    // at another width), abandons the proof and proves the rest of the built
    // page again in `layout`: from part `fromPart` on, after the `stepsShown`
    // steps that went in before, which count as proven. Whether it did.
    bool restartIn(const Layout& layout, int fromPart, int stepsShown);
    // Whether the page is built; then page() is the page.
    bool built() const;
    const HtmlParts& page() const;
    // Holds the caller until the page is built (what building costs grows
    // with the body's length, whatever it holds).
    void waitUntilBuilt();
    // The window has taken in, and laid out, the page's parts before
    // `parts`. A proof is paced by the window that takes its steps in, from
    // its start until the caller waits for the verdict: the worker proves a
    // step only once the window has taken in every part proven before, so
    // that the two never lay out at once. (Paced only once made, a worker
    // that had proven its first step went on beside the window.)
    void partsTaken(int parts);
    // The steps proven so far, from the first on.
    int provenSteps() const;
    // The parts of the page that the steps proven so far hold.
    int provenParts() const;
    // Whether every step is proven, with the bands below the last one (the
    // last step is proven, and may show, before them).
    bool whole() const;
    // Whether the page is taller than the view of Layout::viewHeight: its
    // first step is, laid out, or steps follow it (or come before it).
    // Known once the first step is proven; false before, and where proofs
    // are made at once.
    bool overflowsView() const;
    // Whether the page is not to be shown rich: found too costly by the
    // proof or by the window's clock as it took a step in (WindowLayout), or
    // never checked (unchecked()). Either way it shows as its plain text.
    bool tooCostly() const;
    // Whether the page could not be checked: no program could be started for
    // it or answer for it (it ended, or said what could not be read, with no
    // step past its allowance), or none answered within the wall's cap, which
    // is no verdict on the page (Unchecks(why())). Then tooCostly() too, and
    // the terminal is told why, once.
    bool unchecked() const;
    // Why the page shows plain; Why::None while it may show rich.
    Why why() const;
    // Holds the caller until the page is proven whole or found too costly:
    // at most the time that the allowances leave.
    void waitForVerdict();

    // What a proof and its worker share.
    struct State;

signals:
    // The page is built (never emitted for a page handed over whole).
    void pageBuilt();
    // More steps are proven, or the page is proven whole.
    void stepsProven();
    // The page is too costly; the proof was abandoned.
    void foundTooCostly();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // Builds the page at once where proofs are made on the caller's thread,
    // and starts the worker where not.
    void start(const Layout& layout);
    // Reads the worker's progress and the clock, and abandons a proof past
    // its allowance. The watchdog goes on: its next look tells the verdict,
    // whatever this look had to tell first.
    void judge();
    // Judges, and emits what changed.
    void watch();
    // Tells the terminal, once, why a page could not be checked.
    void tellUnchecked();
    // Stops the watchdog and the worker.
    void abandon();
    // Tells the worker to stop where it can.
    void abandonWorker();
    // A step that the window began at `began` (by the proof's clock) is
    // in, laid out and painted: judges the time it held the user's thread.
    void windowStepEnded(WindowLayout::Instant began);

    Layout m_layout;
    Form m_form = Form::Rich;
    // What the proof was made with; a proof begun again in a new layout
    // keeps them.
    ProofSeams m_seams;
    std::shared_ptr<State> m_state;
    // The steps before the part the proof began from.
    int m_stepsBefore = 0;
    int m_reported = 0;
    bool m_wholeReported = false;
    bool m_builtReported = false;
    bool m_costlyReported = false;
    bool m_uncheckedTold = false;
    bool m_paced = true;
    QBasicTimer m_watchdog;
};
