// What one call of the toolkit costs for each shape that the intake's
// Editing form counts instead of cutting (richtextcosts.h, the Costly...
// thresholds): a step's import (setHtml), the layout of the page (its size),
// and a save (DocumentHtml), each timed alone, for amounts around the
// threshold. A threshold stands where one of the calls holds for about a
// second on one core; run it alone on one core, in a release build:
//
//     cd build/benchmark/benchmarks
//     QT_QPA_PLATFORM=offscreen taskset -c 2 ./intakecosts_benchmark --benchmark_repetitions=3
//
// Right-to-left blocks that end in a run of their own are no cost the
// intake counts: the save ends the direction of each before the next block,
// and its benchmark shows that the time it takes grows with their number,
// not with its square.
//
// The page's height is no time: past the toolkit's fixed-point range (2^25
// pixels) its layout loops for good, and its benchmark shows that a page at
// the threshold lays out quickly.

#include "benchmarks/runapplicationbenchmarks.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

QString Repeated(const QString& unit, int times)
{
    QString text;
    text.reserve(unit.size() * times);
    for (int n = 0; n < times; ++n) {
        text += unit;
    }
    return text;
}

// A body holding `amount` of one cost, and the amounts it is timed at.
struct CostShape
{
    const char* name;
    std::function<QString(int)> body;
    std::vector<int> amounts;
};

const std::vector<CostShape>& Shapes()
{
    static const std::vector<CostShape> shapes = {
        {"ListItems",
         [](int amount) { return QStringLiteral("<ol>") + Repeated(QStringLiteral("<li>Item of words</li>"), amount); },
         {4000, 6500, 8000}},
        {"TableCells",
         [](int amount) {
             return QStringLiteral("<table border=\"1\">")
                    + Repeated(QStringLiteral("<tr><td>Cell</td><td>Cell</td></tr>"), amount / 2)
                    + QStringLiteral("</table>");
         },
         {25000, 50000, 80000}},
        {"TableCharacters",
         [](int amount) {
             return QStringLiteral("<table border=\"1\"><tr><td>") + Repeated(QStringLiteral("word "), amount / 5)
                    + QStringLiteral("</td></tr></table>");
         },
         {1024 * 1024, 1536 * 1024, 2048 * 1024}},
        {"RunCharacters",
         [](int amount) { return QStringLiteral("<p>") + QString(amount, QLatin1Char('x')) + QStringLiteral("</p>"); },
         {128 * 1024, 200 * 1024, 256 * 1024}},
        {"BlockCharacters",
         [](int amount) {
             return QStringLiteral("<p>") + Repeated(QStringLiteral("abcdefg "), amount / 8) + QStringLiteral("</p>");
         },
         {1024 * 1024, 2048 * 1024, 3072 * 1024}},
        {"BlockLines",
         [](int amount) {
             return QStringLiteral("<p>") + Repeated(QStringLiteral("w<br>"), amount) + QStringLiteral("</p>");
         },
         {64000, 128000, 256000}},
        {"BlockPictures",
         [](int amount) {
             return QStringLiteral("<p>") + Repeated(QStringLiteral("<img src=\"x\">"), amount)
                    + QStringLiteral("</p>");
         },
         {2000, 4000, 6000}},
        {"CombiningMarks",
         [](int amount) { return QStringLiteral("<p>a") + QString(amount, QChar(0x0301)) + QStringLiteral(" b</p>"); },
         {32 * 1024, 64 * 1024, 128 * 1024, 256 * 1024}},
        {"PageHeight",
         [](int amount) {
             return QStringLiteral("<table>")
                    + Repeated(QStringLiteral("<tr><td height=\"4000\">Row</td></tr>"), amount / 4000)
                    + QStringLiteral("</table>");
         },
         {4000000}},
        {"DirectedBlocks",
         [](int amount) {
             return Repeated(
                 QStringLiteral(
                     "<p dir=\"rtl\">\u05de\u05d9\u05dc\u05d9\u05dd <b>\u05d0\u05d7\u05e8\u05d5\u05e0\u05d4</b></p>"),
                 amount);
         },
         {5000, 10000, 20000}},
        {"StepCharacters",
         [](int amount) {
             return QStringLiteral("<blockquote>")
                    + Repeated(QStringLiteral("<p>Paragraph of <b>ordinary</b> words.</p>"), amount / 40)
                    + QStringLiteral("</blockquote>");
         },
         {512 * 1024, 1024 * 1024, 2048 * 1024}},
    };
    return shapes;
}

// The calls of the toolkit timed.
enum class Call
{
    Import,
    Layout,
    Save,
};

// The body's Editing form, read by a document of the windows' kind.
std::unique_ptr<TextDocument> Imported(const QString& page)
{
    auto document = std::make_unique<TextDocument>(nullptr, TextDocument::Use::ParsedOnly);
    document->setHtml(page);
    document->setTextWidth(780);
    return document;
}

void TimeCall(benchmark::State& state, const CostShape& shape, Call call)
{
    const int amount = static_cast<int>(state.range(0));
    const richtextintake::BoundedPage page =
        richtextintake::BoundedBody(shape.body(amount), richtextintake::Purpose::Editing);
    const QString html = page.html();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TextDocument> document;
        if (call != Call::Import) {
            document = Imported(html);
        }
        if (call == Call::Save) {
            document->documentLayout()->documentSize();
        }
        state.ResumeTiming();
        switch (call) {
        case Call::Import:
            document = Imported(html);
            break;
        case Call::Layout:
            benchmark::DoNotOptimize(document->documentLayout()->documentSize());
            break;
        case Call::Save:
            benchmark::DoNotOptimize(DocumentHtml(*document));
            break;
        }
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["costly"] = page.costly.isEmpty() ? 0 : 1;
}

void RegisterCalls()
{
    const std::pair<Call, const char*> calls[] = {
        {Call::Import, "import"}, {Call::Layout, "layout"}, {Call::Save, "save"}};
    for (const CostShape& shape : Shapes()) {
        for (const auto& [call, callName] : calls) {
            const std::string name = std::string(shape.name) + "/" + callName;
            benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(
                name.c_str(), [&shape, call = call](benchmark::State& state) { TimeCall(state, shape, call); });
            for (const int amount : shape.amounts) {
                benchmark->Arg(amount);
            }
            benchmark->Unit(benchmark::kMillisecond)->Iterations(1);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    RegisterCalls();
    return RunApplicationBenchmarks(argc, argv);
}
