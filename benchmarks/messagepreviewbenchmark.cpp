// The message browser's preview of the largest body a message may carry: a
// table of 20,000 rows in 1 MiB, shown in the chain viewer's reader as a
// click on the list shows it, with the test server answering the addressee
// and chain requests (fixture test.textproto, open session 7).
//
// BM_PreviewShows is the time until the call returns and the preview has
// been painted: the user's wait after the click. BM_PreviewLaidOutWhole goes
// on until the last line of the page is laid out too, and reports in
// "longest_turn_ms" the longest single turn of the event loop meanwhile: the
// longest the window holds input while the rest of the page is laid out.

#include "benchmarks/fixturesession.h"
#include "benchmarks/runbenchmarks.h"
#include "library/gui/richtext/textreader.h"
#include "product/client/view/messages/messageviewer.h"

#include "message3.pb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

constexpr int Rows = 20000;
constexpr std::size_t MaximumBodyBytes = 1048576;

// A table of 20,000 rows with fixed column widths, as the editor writes one,
// and a paragraph of words below it up to just under 1 MiB.
std::string HugeTableBody()
{
    std::string body = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">";
    for (int row = 0; row < Rows; ++row) {
        body += "<tr><td>" + std::to_string(row) + "</td><td>Row " + std::to_string(row) + " of the figures</td></tr>";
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
    }

    void show(const zarv::data::Message& message)
    {
        displayMessageChain(message, false, false, false, false);
        QCoreApplication::processEvents();
    }

    // Whether the reader has laid out the page to its last line.
    bool laidOutWhole() const
    {
        const QTextBlock last = chainReader()->document()->lastBlock();
        return last.layout() && last.layout()->lineCount() > 0;
    }

    bool showsRow(int row) const
    {
        return chainReader()->document()->find(QStringLiteral("Row %1 of the figures").arg(row)).hasSelection();
    }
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
    for (auto _ : state) {
        preview.show(message);
        state.PauseTiming();
        preview.show(zarv::data::Message());
        state.ResumeTiming();
    }
    preview.show(message);
    if (!preview.showsRow(0) || !preview.showsRow(Rows - 1)) {
        state.SkipWithError("the preview does not hold the whole table");
    }
}
BENCHMARK(BM_PreviewShows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreviewLaidOutWhole(benchmark::State& state)
{
    TheSession();
    const zarv::data::Message message = HugeMessage();
    Preview preview;
    qint64 longestTurn = 0;
    for (auto _ : state) {
        QElapsedTimer turn;
        turn.start();
        preview.show(message);
        longestTurn = std::max(longestTurn, turn.elapsed());
        while (!preview.laidOutWhole()) {
            turn.restart();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            longestTurn = std::max(longestTurn, turn.elapsed());
        }
        state.PauseTiming();
        preview.show(zarv::data::Message());
        state.ResumeTiming();
    }
    state.counters["longest_turn_ms"] = static_cast<double>(longestTurn);
}
BENCHMARK(BM_PreviewLaidOutWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunBenchmarks(argc, argv);
}
