// What one call of the toolkit (parse, lay out and paint the first screen of
// a page) costs along the shapes that the intake counts beyond a body's
// length (library/gui/proof/richtextcosts.h): the work of a style sheet's
// rules over the elements, format changes and distinct format values,
// direction changes and tabs in one block, the blocks of preformatted lines
// in one step, and the height of lines; each at the bound a read body keeps
// and at the point where an edited body is costly. The figures beside the
// constants come from here. The intake's own pre-pass is timed over end
// tags that close nothing, per byte.

#include "benchmarks/runapplicationbenchmarks.h"
#include "library/gui/proof/richtextcosts.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/richtextnesting.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

namespace {

namespace costs = richtextcosts;

// Parses `html`, lays it out at a window's width and paints its first
// screen, as one step of a page is shown.
void ShowOnce(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    document.setTextWidth(780);
    benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    QImage screen(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&screen);
    document.drawContents(&painter, QRectF(0, 0, 780, 600));
}

void Show(benchmark::State& state, const QString& html)
{
    for (auto _ : state) {
        ShowOnce(html);
    }
    state.counters["count"] = static_cast<double>(state.range(0));
    state.counters["body_bytes"] = static_cast<double>(html.toUtf8().size());
}

QString Repeated(const QString& text, std::int64_t times)
{
    QString repeated;
    for (std::int64_t i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// 64 rules of 50 "x~p" over a division of `range` paragraphs; the counter
// "work" is what the intake counts for it, and "ns_per_work" its cost.
void BM_StyleWork(benchmark::State& state)
{
    const auto paragraphs = state.range(0);
    QStringList selectors;
    for (int i = 0; i < 50; ++i) {
        selectors.append(QStringLiteral("x~p"));
    }
    const QString rule = selectors.join(QStringLiteral(", "));
    const QString html = QStringLiteral("<style>") + Repeated(rule + QStringLiteral(" { color: red }\n"), 64)
                         + QStringLiteral("</style><div>") + Repeated(QStringLiteral("<p>w</p>"), paragraphs);
    costs::ElementCounts elements;
    elements.byName[QStringLiteral("p")] = static_cast<int>(paragraphs);
    elements.byName[QStringLiteral("div")] = 1;
    elements.elements = static_cast<int>(paragraphs) + 1;
    elements.texts = static_cast<int>(paragraphs);
    elements.deepest = 2;
    elements.mostSiblings = static_cast<int>(paragraphs);
    const double work = 64 * costs::SelectorWork(rule, elements);
    Show(state, html);
    state.counters["work"] = work;
    state.counters["ns_per_work"] = benchmark::Counter(work * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StyleWork)->Arg(20)->Arg(60)->Arg(100)->Unit(benchmark::kMillisecond);

// One block of one-letter spans in two alternating colours: a change of
// format at every letter.
void BM_BlockFormatChanges(benchmark::State& state)
{
    QString html = QStringLiteral("<p>");
    for (std::int64_t i = 0; i < state.range(0) / 2; ++i) {
        html += QStringLiteral("<span style=\"color:#%1\">a</span>")
                    .arg(i % 2 == 0 ? QLatin1String("ff0000") : QLatin1String("0000ff"));
    }
    Show(state, html);
}
BENCHMARK(BM_BlockFormatChanges)
    ->Arg(costs::MaximumBlockFormatChanges)
    ->Arg(costs::CostlyBlockFormatChanges)
    ->Unit(benchmark::kMillisecond);

// Paragraphs of one word each in a colour: of its own, or one of two.
void ColouredParagraphs(benchmark::State& state, bool distinct)
{
    QString html;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        html += QStringLiteral("<p><span style=\"color:#%1\">w</span></p>")
                    .arg(distinct ? i : i % 2, 6, 16, QLatin1Char('0'));
    }
    Show(state, html);
}
void BM_DistinctValues(benchmark::State& state)
{
    ColouredParagraphs(state, true);
}
void BM_RepeatedValues(benchmark::State& state)
{
    ColouredParagraphs(state, false);
}
BENCHMARK(BM_DistinctValues)->Arg(costs::MaximumDistinctValues)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedValues)->Arg(costs::MaximumDistinctValues)->Arg(16384)->Unit(benchmark::kMillisecond);

// One block of Latin and Hebrew letters in turn, a space after every eight.
void BM_BlockDirectionChanges(benchmark::State& state)
{
    QString html = QStringLiteral("<p>");
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        html += i % 2 == 0 ? QChar(u'a') : QChar(0x05d0);
        if (i % 8 == 7) {
            html += QLatin1Char(' ');
        }
    }
    Show(state, html);
}
BENCHMARK(BM_BlockDirectionChanges)
    ->Arg(costs::MaximumBlockDirectionChanges)
    ->Arg(16384)
    ->Arg(costs::CostlyBlockDirectionChanges)
    ->Unit(benchmark::kMillisecond);

// One preformatted line of tabs.
void BM_BlockTabs(benchmark::State& state)
{
    Show(state, QStringLiteral("<pre>") + Repeated(QStringLiteral("a\t"), state.range(0)) + QStringLiteral("</pre>"));
}
BENCHMARK(BM_BlockTabs)
    ->Arg(costs::MaximumBlockTabs)
    ->Arg(16384)
    ->Arg(costs::CostlyBlockTabs)
    ->Unit(benchmark::kMillisecond);

// Preformatted one-letter lines in one step: a block each.
void BM_StepBlocks(benchmark::State& state)
{
    Show(state, QStringLiteral("<pre>") + Repeated(QStringLiteral("a\n"), state.range(0)) + QStringLiteral("</pre>"));
}
BENCHMARK(BM_StepBlocks)->Arg(500)->Arg(costs::CostlyStepBlocks)->Unit(benchmark::kMillisecond);

// Lines of 192 px (96 px letters at a line height of 200 %), as many as
// make the page as tall as the costly point.
void BM_PageHeight(benchmark::State& state)
{
    Show(state, QStringLiteral("<p style=\"font-size:96px; line-height:200%\">")
                    + Repeated(QStringLiteral("x<br>"), state.range(0)) + QStringLiteral("</p>"));
}
BENCHMARK(BM_PageHeight)
    ->Arg(static_cast<std::int64_t>(richtextcosts::CostlyPageHeight / 192 / 8))
    ->Arg(static_cast<std::int64_t>(richtextcosts::CostlyPageHeight / 192))
    ->Unit(benchmark::kMillisecond);

// 1 MiB of end tags that close nothing under 120 open elements and a
// table, through the pre-pass and through the whole intake, per byte.
QByteArray UnmatchedEndTags(std::int64_t bytes)
{
    QByteArray html = "<b><table><tr><td>" + QByteArray("<span>").repeated(120);
    while (html.size() < bytes) {
        html += "w </div></b></q>";
    }
    return html;
}

void BM_NestingPrePass(benchmark::State& state)
{
    const QByteArray html = UnmatchedEndTags(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(WithinNestingDepth(html, 128));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * html.size());
}
BENCHMARK(BM_NestingPrePass)->Arg(256 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

void BM_IntakeOfUnmatchedEndTags(benchmark::State& state)
{
    const QString html = QString::fromLatin1(UnmatchedEndTags(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(richtextintake::BoundedBody(html));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * html.size());
}
BENCHMARK(BM_IntakeOfUnmatchedEndTags)->Arg(256 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return RunApplicationBenchmarks(argc, argv);
}
