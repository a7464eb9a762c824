// Arbitrary bytes as the body of a message or document that another user
// wrote, shown as the windows show a body: the Reading form (the intake's
// steps) in a reader offscreen, the Editing form in an editor's document,
// each page proven on a worker thread first (PageProof, the client's own
// allowances and clock), shown rich step by step as it is proven, or as its
// plain page once the proof finds it too costly; then laid out whole and the
// first screen painted.
//
// Beyond the sanitizers, every run checks what the client promises: the
// rich reader's document nests no deeper and reaches no further than the
// bounds, and the user's thread is never held longer than HoldObjective at
// once (the intake, each step appended, the layout and the first paint): a
// longer hold is a finding, whether the body shows rich or plain. A proof
// abandoned for its allowances is not: its page shows plain. A run's
// -timeout turns a unit that runs away altogether into a finding, and its
// -rss_limit_mb a blow-up of memory.

#include "benchmarks/eventloopholds.h"
#include "library/gui/richtext/pageproof.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/plainshowing.h"
#include "library/gui/richtext/richtextintake.h"
#include "library/gui/richtext/textdocument.h"
#include "library/gui/richtext/textreader.h"
#include "tests/support/boundeddocument.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The longest the user's thread may be held at once. A step is proven on
// the worker within 200 ms, and the toolkit's own code runs here as fast as
// in a release build (only the client's code carries the sanitizers), so a
// hold five times as long is a finding even on a loaded machine.
constexpr qint64 HoldObjective = 1000;
// How long a body may take to show whole: the proof's whole allowance,
// then the plain page.
constexpr qint64 WholeObjective = 20000;

// Made once and never destroyed: the toolkit's teardown at the process's
// exit, after the fuzzer's own, reads what is gone by then.
QApplication* BodyFuzzerApplication = nullptr;
TextReader* BodyFuzzerReader = nullptr;
QTextEdit* BodyFuzzerEditor = nullptr;

[[noreturn]] void Finding(const char* form, const char* what, long long value)
{
    std::fprintf(stderr, "%s form: %s (%lld)\n", form, what, value);
    std::abort();
}

// Shows a body through `start` in `edit` until `pending` says it is whole;
// lays the document out whole and paints the first screen, and holds the
// user's thread to the objective throughout.
void ShowInSteps(const char* form,
                 QTextEdit& edit,
                 const std::function<void()>& start,
                 const std::function<bool()>& pending)
{
    Holds holds;
    QElapsedTimer clock;
    clock.start();
    holds.start();
    start();
    while (pending()) {
        if (clock.elapsed() > WholeObjective) {
            Finding(form, "not whole within the objective, ms", clock.elapsed());
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QCoreApplication::processEvents();
    const qint64 stepsHold = holds.stop();
    if (stepsHold > HoldObjective) {
        Finding(form, "the steps held the user's thread, ms", stepsHold);
    }
    QElapsedTimer layout;
    layout.start();
    QTextDocument& document = *edit.document();
    const QSizeF whole = document.documentLayout()->documentSize();
    QImage screen(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    document.drawContents(&painter, QRectF(0, 0, 800, 600));
    painter.end();
    if (layout.elapsed() > HoldObjective) {
        Finding(form, "the layout and first screen held the user's thread, ms", layout.elapsed());
    }
    if (!(whole.height() >= 0)) {
        Finding(form, "a page of no height", 0);
    }
}

void ShowReading(const QString& body)
{
    TextReader& reader = *BodyFuzzerReader;
    ShowInSteps(
        "Reading", reader, [&reader, &body] { reader.showPage(richtextintake::BoundedBody(body).stepParts()); },
        [&reader] { return reader.pagePending(); });
    if (reader.pageShownPlain()) {
        return;
    }
    const std::vector<std::string> exceeded = testsupport::BoundsExceeded(*reader.document());
    if (!exceeded.empty()) {
        std::fprintf(stderr, "beyond the bounds: %s\n", exceeded.front().c_str());
        std::abort();
    }
}

// As the document editor fills its body: steps into the document that the
// editor shows.
void ShowEditing(const QString& body)
{
    QTextEdit& editor = *BodyFuzzerEditor;
    auto* document = new TextDocument(nullptr);
    auto* steps = new PageSteps(*document);
    steps->setViewer(&editor);
    editor.setDocument(document);
    ShowInSteps(
        "Editing", editor, [steps, &body] { steps->show(richtextintake::EditingSteps(body)); },
        [steps] { return steps->pending(); });
    editor.setDocument(nullptr);
    delete document;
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
    PageProof::setMode(PageProof::Mode::Worker);
    BodyFuzzerReader = new TextReader(nullptr);
    BodyFuzzerReader->resize(800, 600);
    BodyFuzzerReader->setReadOnly(true);
    BodyFuzzerReader->show();
    BodyFuzzerEditor = new QTextEdit(nullptr);
    BodyFuzzerEditor->resize(800, 600);
    BodyFuzzerEditor->show();
    // A proof abandoned inside one call of the toolkit may still run at the
    // end: the process then leaves without taking the toolkit down.
    std::atexit([] {
        if (!PageProof::EndWorkers(10000)) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ShowReading(body);
    ShowEditing(body);
    return 0;
}
