// Arbitrary bytes as the body of a message or document that another user
// wrote, shown as the windows show a body: the Reading form (the intake's
// steps) in a reader offscreen, the Editing form in an editor's document,
// each page taken in and proven first as the client proves it, in the proof
// program (PageProof::Mode::Child, the client's own allowances and clocks;
// the build's program, which it puts beside the fuzzer), shown rich
// step by step as it is proven, or as its plain page once the proof finds it
// too costly; then laid out whole and the first screen painted.
//
// Beyond the sanitizers, every run checks what the client promises: the
// rich reader's document nests no deeper and reaches no further than the
// bounds, and the user's thread is never held longer than HoldObjective at
// once (each step appended, the layout and the first paint): a
// longer hold, again when the unit is shown a second time, is a finding,
// whether the body shows rich or plain. A proof abandoned for its
// allowances is not: its page shows plain, and its program is killed. A run's
// -timeout turns a unit that runs away altogether into a finding, and its
// -rss_limit_mb a blow-up of memory.

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/plainshowing.h"
#include "library/gui/richtext/textreader.h"
#include "tests/support/boundeddocument.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The longest the user's thread may be held at once, in the time it used
// itself (a loaded machine gives it less of each second). A step is proven
// within 200 ms, under the same sanitizers, so a hold five
// times as long is a finding. The first use of a font or
// a script reads the system's font files once, for seconds: a unit held
// longer is shown again once no proof runs, and only a second hold over the
// objective is a finding.
constexpr qint64 HoldObjective = 1000;
// How long a unit waits for the proofs abandoned before it to end: their
// programs are killed, and their workers wait on nothing but a socket.
constexpr int ProofsEndWait = 3000;
// How long a body may take to show whole: the proof's whole allowance,
// then the plain page.
constexpr qint64 WholeObjective = 20000;

// Made once and never destroyed: the toolkit's teardown at the process's
// exit, after the fuzzer's own, reads what is gone by then.
QApplication* BodyFuzzerApplication = nullptr;
TextReader* BodyFuzzerReader = nullptr;
QTextEdit* BodyFuzzerEditor = nullptr;

[[noreturn]] void Finding(const char* form, const std::string& what)
{
    std::fprintf(stderr, "%s form: %s\n", form, what.c_str());
    std::abort();
}

// The time the calling thread has used, in milliseconds.
qint64 ThreadMilliseconds()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<qint64>(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

// The longest the user's thread worked between two turns of its event loop
// since `start`: a timer of no interval fires at every turn.
class ThreadHolds
{
public:
    ThreadHolds()
    {
        m_probe.setInterval(0);
        QObject::connect(&m_probe, &QTimer::timeout, &m_probe, [this] { note(); });
    }

    void start()
    {
        m_longest = 0;
        m_last = ThreadMilliseconds();
        m_probe.start();
    }

    qint64 stop()
    {
        note();
        m_probe.stop();
        return m_longest;
    }

private:
    void note()
    {
        const qint64 now = ThreadMilliseconds();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_probe;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// What held the user's thread for `held` ms, when it is over the objective.
std::string OverObjective(const char* what, qint64 held)
{
    return held > HoldObjective ? std::string(what) + " held the user's thread " + std::to_string(held) + " ms"
                                : std::string();
}

// Shows the steps that `intake` makes of a body through `show` in `edit`, as
// the windows do (the intake on the proof's worker thread, the steps proven
// in the proof program), until `pending` says it
// is whole; lays the document out whole and paints the first screen. Returns
// what held the user's thread over the objective (a turn of the event loop,
// the layout), or nothing.
std::string ShowInSteps(const char* form,
                        QTextEdit& edit,
                        const PageProof::Build& intake,
                        const std::function<void(const PageProof::Build&)>& show,
                        const std::function<bool()>& pending)
{
    QElapsedTimer clock;
    clock.start();
    ThreadHolds holds;
    holds.start();
    show(intake);
    while (pending()) {
        if (clock.elapsed() > WholeObjective) {
            Finding(form, "not whole within " + std::to_string(WholeObjective) + " ms");
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QCoreApplication::processEvents();
    const qint64 stepsHold = holds.stop();
    const qint64 layoutBegan = ThreadMilliseconds();
    QTextDocument& document = *edit.document();
    const QSizeF whole = document.documentLayout()->documentSize();
    QImage screen(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    document.drawContents(&painter, QRectF(0, 0, 800, 600));
    painter.end();
    const qint64 layoutHold = ThreadMilliseconds() - layoutBegan;
    if (!(whole.height() >= 0)) {
        Finding(form, "a page of no height");
    }
    if (std::getenv("BODY_FUZZER_HOLDS")) {
        std::fprintf(stderr, "%s form: longest step %lld ms, layout %lld ms, %s\n", form,
                     static_cast<long long>(stepsHold), static_cast<long long>(layoutHold),
                     PlainShowing::Of(&document) ? "plain" : "rich");
    }
    for (const std::string& over :
         {OverObjective("a step", stepsHold), OverObjective("the layout and first screen", layoutHold)}) {
        if (!over.empty()) {
            return over;
        }
    }
    return std::string();
}

std::string ShowReading(const QString& body)
{
    TextReader& reader = *BodyFuzzerReader;
    const std::string over = ShowInSteps(
        "Reading", reader, [body] { return richtextintake::BoundedBody(body).stepParts(); },
        [&reader](const PageProof::Build& build) { reader.showPage(build); },
        [&reader] { return reader.pagePending(); });
    if (!reader.pageShownPlain()) {
        const std::vector<std::string> exceeded = testsupport::BoundsExceeded(*reader.document());
        if (!exceeded.empty()) {
            Finding("Reading", "beyond the bounds: " + exceeded.front());
        }
    }
    return over;
}

// As the document editor fills its body: steps into the document that the
// editor shows.
std::string ShowEditing(const QString& body)
{
    QTextEdit& editor = *BodyFuzzerEditor;
    auto* document = new TextDocument(nullptr);
    auto* steps = new PageSteps(*document);
    // A document of no window's: its steps take the editor's seams.
    steps->setSeams(ProofSeams::Of(&editor));
    steps->setViewer(&editor);
    editor.setDocument(document);
    const std::string over = ShowInSteps(
        "Editing", editor, [body] { return richtextintake::EditingSteps(body); },
        [steps](const PageProof::Build& build) { steps->show(build); }, [steps] { return steps->pending(); });
    editor.setDocument(nullptr);
    delete document;
    return over;
}

}  // namespace

// The system's font and bus libraries keep what they allocate until the
// process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    BodyFuzzerApplication = new QApplication(*argc, *argv);
    // The client's seams: the proof program beside this one (the build puts
    // it there).
    ProofSeams seams;
    // BODY_FUZZER_HOLDS=1 tells the holds of each form, and when each step's
    // proof begins (its worker thread hands the step to the proof program
    // then), for a unit replayed alone.
    if (std::getenv("BODY_FUZZER_HOLDS")) {
        seams.stepHook = [](int step) {
            std::fprintf(stderr, "proof step %d begins at %lld ms\n", step,
                         static_cast<long long>(QDateTime::currentMSecsSinceEpoch() % 100000));
        };
    }
    PageProof::StartSpare(seams);
    BodyFuzzerReader = new TextReader(nullptr);
    ProofSeams::Give(*BodyFuzzerReader, seams);
    BodyFuzzerReader->resize(800, 600);
    BodyFuzzerReader->setReadOnly(true);
    BodyFuzzerReader->show();
    BodyFuzzerEditor = new QTextEdit(nullptr);
    ProofSeams::Give(*BodyFuzzerEditor, seams);
    BodyFuzzerEditor->resize(800, 600);
    BodyFuzzerEditor->show();
    return 0;
}

// libFuzzer ends the process with exit(), here linked with --wrap=exit. A
// proof abandoned inside one call of the toolkit may still run then, and the
// toolkit's globals, destroyed at exit in the reverse order of their first
// use, would go from under it: the process then leaves without them. (A
// handler of atexit would run only after the globals first used after it.)
extern "C" [[noreturn]] void __real_exit(int status);
extern "C" [[noreturn]] void __wrap_exit(int status)
{
    PageProof::EndWorkersOrLeave(status, 10000);
    __real_exit(status);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const struct
    {
        const char* name;
        std::string (*show)(const QString&);
    } forms[] = {{"Reading", ShowReading}, {"Editing", ShowEditing}};
    for (const auto& form : forms) {
        PageProof::EndWorkers(ProofsEndWait);
        if (!form.show(body).empty()) {
            PageProof::EndWorkers(ProofsEndWait);
            const std::string again = form.show(body);
            if (!again.empty()) {
                Finding(form.name, again + ", shown a second time");
            }
        }
    }
    // The unit ends with no worker in flight: libFuzzer's leak check at its
    // end reported the layout of a proof still running or ending then as
    // leaked, where the same unit alone leaks nothing.
    PageProof::EndWorkers(ProofsEndWait);
    return 0;
}
