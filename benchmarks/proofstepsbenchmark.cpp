// What the proof program (quenlark-proof, ProofChild) spends on the steps of
// an ordinary body: a program started anew and ready, as the spare waits for
// the user, proves the body's first step, then the body again as a further
// step of the same page. "first_step_cpu_ms" and "later_step_cpu_ms" are the
// processor times the program answered with (what the proof judges against
// PageProof::StepAllowance): what the toolkit pays once in a process must
// not fall on the first step of whichever page comes first, so the two stay
// alike. "ready_ms" is the wall's time from the program's start to its word
// that it is ready, which a page that finds no spare waits for.
//
// Run it alone and quiet, e.g. on one core:
//     cd build/benchmark/benchmarks
//     taskset -c 2 ./proofsteps_benchmark --benchmark_repetitions=5

#include "benchmarks/runapplicationbenchmarks.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofpipe.h"
#include "library/gui/proof/proofprocess.h"
#include "library/gui/proof/richtextintake.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

// An ordinary body: a heading, paragraphs of words with their formats, a
// quote, a list, a table and a picture that is not there, the kinds of
// blocks a message holds.
QString OrdinaryBody()
{
    QString body = QStringLiteral("<h2>A heading of the message</h2>");
    for (int paragraph = 0; paragraph < 20; ++paragraph) {
        body += QStringLiteral("<p>Paragraph %1 of <b>ordinary</b> words, some <i>slanted</i>, some "
                               "<a href=\"https://example.org/%1\">linked</a>, some <span style=\"color:#a40000\">"
                               "coloured</span>, as a message holds them.</p>")
                    .arg(paragraph);
    }
    body += QStringLiteral("<blockquote>Words quoted from the message before.</blockquote>");
    body += QStringLiteral("<ul><li>An item</li><li>Another item</li><li>A third item</li></ul>");
    body += QStringLiteral("<table border=\"1\"><tr><th>Name</th><th>Value</th></tr>"
                           "<tr><td>One</td><td>1</td></tr><tr><td>Two</td><td>2</td></tr></table>");
    body += QStringLiteral("<p>Signed, with a picture: <img src=\"signature.png\" width=\"32\" height=\"16\"></p>");
    return body;
}

void BM_FirstStepOfAFreshProgram(benchmark::State& state)
{
    const HtmlParts page = richtextintake::BoundedBody(OrdinaryBody()).stepParts();
    qint64 ready = 0;
    qint64 first = 0;
    qint64 later = 0;
    int runs = 0;
    for (auto _ : state) {
        QElapsedTimer started;
        started.start();
        const std::unique_ptr<ProofProcess> program = ProofProcess::Start(ProofProgram(), {});
        if (!program) {
            state.SkipWithError("the proof program could not be started");
            break;
        }
        const proofpipe::Channel channel(program->fd(), proofpipe::MaximumFromProgram);
        const std::optional<proofpipe::Message> said = channel.receive();
        ready += started.elapsed();
        proofpipe::Setup setup;
        setup.envelopeStart = page.envelopeStart();
        setup.envelopeEnd = page.envelopeEnd();
        if (!said || said->kind != proofpipe::Kind::Ready || !channel.send(proofpipe::SetupFrame(setup))) {
            state.SkipWithError("the proof program did not say it was ready");
            break;
        }
        int next = 0;
        std::optional<proofpipe::Result> firstStep;
        do {
            firstStep = channel.answer(proofpipe::FirstFrame(page.stepContent(next)));
        } while (firstStep && firstStep->empty && next < page.count());
        // The body again, from its start, as a further step of the page.
        int again = 0;
        std::optional<proofpipe::Result> laterStep =
            firstStep ? channel.answer(proofpipe::StepFrame(page.stepPage(again))) : std::nullopt;
        if (!laterStep) {
            state.SkipWithError("the proof program gave no answer");
            break;
        }
        first += firstStep->cpuMilliseconds;
        later += laterStep->cpuMilliseconds;
        ++runs;
    }
    if (runs > 0) {
        state.counters["ready_ms"] = static_cast<double>(ready) / runs;
        state.counters["first_step_cpu_ms"] = static_cast<double>(first) / runs;
        state.counters["later_step_cpu_ms"] = static_cast<double>(later) / runs;
        state.counters["step_allowance_ms"] = static_cast<double>(PageProof::StepAllowance);
    }
}
BENCHMARK(BM_FirstStepOfAFreshProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return RunApplicationBenchmarks(argc, argv);
}
