// The message browser's preview of the largest body a message may carry: a
// table of 20,000 rows in 1 MiB, shown in the chain viewer's reader as a
// click on the list shows it, with the test server answering the addressee
// and chain requests (fixture test.textproto, open session 7).
//
// BM_PreviewShows is the time from the click until the preview is first
// painted: the user's wait. BM_PreviewLaidOutWhole goes on until the whole
// page stands in the reader and is laid out. Both report in
// "longest_hold_ms" the longest the window held input meanwhile, the click
// included: the longest gap between two turns of the event loop, which a
// timer of no interval marks. BM_PreviewLaidOutWhole reports the time to
// the first paint in "first_shown_ms" too, and in "longest_hold_after_ms"
// the longest hold once the preview showed.

#include "benchmarks/clientresources.h"
#include "benchmarks/eventloopholds.h"
#include "benchmarks/fixturesession.h"
#include "benchmarks/runapplicationbenchmarks.h"
#include "benchmarks/runbenchmarks.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/messageviewer.h"

#include "message3.pb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

constexpr int Rows = 20000;
constexpr std::size_t MaximumBodyBytes = 1048576;

// A table of 20,000 rows, and a paragraph of words below it up to 1 MiB.
std::string HugeTableBody()
{
    std::string body = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">";
    for (int row = 0; row < Rows; ++row) {
        body += "<tr><td>" + std::to_string(row) + "</td><td>Row " + std::to_string(row) + " of figures</td></tr>";
    }
    body += "</table><p>";
    const std::string end = "</p>";
    while (body.size() + 6 + end.size() <= MaximumBodyBytes) {
        body += "words ";
    }
    return body + end;
}

zarv::data::Message HugeMessage()
{
    zarv::data::Message message;
    message.set_message_id(9900);
    message.set_message_subject("Figures");
    message.set_message_body(HugeTableBody());
    message.mutable_message_security_descriptor()->set_permissions(1);
    return message;
}

class Preview : public MessageViewer
{
public:
    Preview()
    {
        chainReader()->setReadOnly(true);
        chainReader()->resize(800, 600);
        chainReader()->show();
        QCoreApplication::processEvents();
    }

    void click(const zarv::data::Message& message)
    {
        m_firstPaint.arm();
        displayMessageChain(message, false, false, false, false);
    }

    bool painted() const { return m_firstPaint.painted(); }

    // Whether the whole page stands in the reader, laid out to its last
    // line.
    bool laidOutWhole() const
    {
        const QTextBlock last = chainReader()->document()->lastBlock();
        return !chainReader()->pagePending() && last.layout() && last.layout()->lineCount() > 0;
    }

    bool showsRow(int row) const
    {
        return chainReader()->document()->find(QStringLiteral("Row %1 of figures").arg(row)).hasSelection();
    }

    // Runs the event loop until the condition holds.
    template <typename Condition>
    static void runUntil(Condition condition)
    {
        while (!condition()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    // Shows nothing, and lets whatever is pending end.
    void reset()
    {
        displayMessageChain(zarv::data::Message(), false, false, false, false);
        runUntil([this] { return laidOutWhole(); });
    }

private:
    FirstPaint m_firstPaint{chainReader()->viewport()};
};

FixtureSession& TheSession()
{
    static FixtureSession session("test.textproto", 7);
    return session;
}

void BM_PreviewShows(benchmark::State& state)
{
    TheSession();
    const zarv::data::Message message = HugeMessage();
    Preview preview;
    Holds holds;
    qint64 longestHold = 0;
    for (auto _ : state) {
        holds.start();
        preview.click(message);
        Preview::runUntil([&preview] { return preview.painted(); });
        state.PauseTiming();
        Preview::runUntil([&preview] { return preview.laidOutWhole(); });
        longestHold = std::max(longestHold, holds.stop());
        preview.reset();
        state.ResumeTiming();
    }
    state.counters["longest_hold_ms"] = static_cast<double>(longestHold);
}
BENCHMARK(BM_PreviewShows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreviewLaidOutWhole(benchmark::State& state)
{
    TheSession();
    const zarv::data::Message message = HugeMessage();
    Preview preview;
    Holds holds;
    Holds holdsAfter;
    qint64 longestHold = 0;
    qint64 longestHoldAfter = 0;
    qint64 firstShown = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        holds.start();
        preview.click(message);
        Preview::runUntil([&preview] { return preview.painted(); });
        firstShown = std::max(firstShown, clock.elapsed());
        holdsAfter.start();
        Preview::runUntil([&preview] { return preview.laidOutWhole(); });
        longestHold = std::max(longestHold, holds.stop());
        longestHoldAfter = std::max(longestHoldAfter, holdsAfter.stop());
        state.PauseTiming();
        const bool whole = preview.showsRow(0) && preview.showsRow(Rows - 1);
        preview.reset();
        if (!ResumeAfterCheck(state, whole, "the preview does not hold the whole table")) {
            break;
        }
    }
    state.counters["first_shown_ms"] = static_cast<double>(firstShown);
    state.counters["longest_hold_ms"] = static_cast<double>(longestHold);
    state.counters["longest_hold_after_ms"] = static_cast<double>(longestHoldAfter);
}
BENCHMARK(BM_PreviewLaidOutWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const ClientResources resources;
    if (!resources.textsInstalled()) {
        return 1;
    }
    return RunApplicationBenchmarks(argc, argv);
}
