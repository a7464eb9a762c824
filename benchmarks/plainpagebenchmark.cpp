// The plain form of a body whose rich form costs too much, shown in steps: 1 Mi characters of every kind of the
// plain-text generator (fuzz/plaintextgenerator.cpp: prose, long lines, mixed directions and scripts, combining
// marks, scripts without spaces, tabs, runs without a break opportunity, separators, controls, lone surrogates,
// NULs, and a random mix of all), each made a PlainPage and appended step by step, one step per turn of the event
// loop, to a shown text edit of a usual window's size.
//
// "page_made_ms" is the time to make the page of the text; "first_shown_ms" runs from the text (the page made
// included) until the edit first paints the first step; "longest_step_ms" is the longest that appending one step
// held the window, its layout included; "longest_hold_ms" the longest gap between two turns of the event loop
// from the first paint until the last step is in and laid out, which a timer of no interval marks. A text not
// whole within a minute ends its benchmark with an error. "BM_OriginalOfOneCharacter" is what a copy of one
// shown character costs, on pages of two sizes.

#include "benchmarks/eventloopholds.h"
#include "benchmarks/runapplicationbenchmarks.h"
#include "benchmarks/runbenchmarks.h"
#include "fuzz/plaintextgenerator.h"
#include "library/gui/richtext/plainpage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int PlainTextCharacters = 1024 * 1024;

// Appends a page's steps after the first to an edit, one per turn of the event loop.
class StepAppender
{
public:
    StepAppender(QTextEdit& edit, const PlainPage& page)
        : m_edit(edit)
        , m_page(page)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { appendNext(); });
    }

    void start() { m_timer.start(); }
    bool done() const { return m_next >= m_page.stepCount(); }
    qint64 longestStep() const { return m_longest; }

private:
    void appendNext()
    {
        if (done()) {
            m_timer.stop();
            return;
        }
        QElapsedTimer clock;
        clock.start();
        QTextCursor end(m_edit.document());
        end.movePosition(QTextCursor::End);
        end.insertText(m_page.step(m_next++));
        m_longest = std::max(m_longest, clock.elapsed());
    }

    QTextEdit& m_edit;
    const PlainPage& m_page;
    QTimer m_timer;
    int m_next = 1;
    qint64 m_longest = 0;
};

// Whether `condition` came true within a minute.
template <typename Condition>
bool WithinAMinute(Condition condition)
{
    QElapsedTimer limit;
    limit.start();
    while (!condition()) {
        if (limit.elapsed() > 60000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

bool LaidOutToItsEnd(QTextEdit& edit)
{
    const QTextBlock last = edit.document()->lastBlock();
    return last.layout() && last.layout()->lineCount() > 0;
}

void BM_ShowPlainText(benchmark::State& state, const QString& text)
{
    qint64 made = 0;
    qint64 firstShown = 0;
    qint64 longestStep = 0;
    qint64 longestHold = 0;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<QTextEdit>();
        edit->resize(800, 600);
        edit->show();
        QCoreApplication::processEvents();
        FirstPaint paint(edit->viewport());
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const PlainPage page(text);
        made = std::max(made, clock.elapsed());
        QElapsedTimer firstStep;
        firstStep.start();
        QTextCursor(edit->document()).insertText(page.step(0));
        longestStep = std::max(longestStep, firstStep.elapsed());
        const bool painted = WithinAMinute([&paint] { return paint.painted(); });
        firstShown = std::max(firstShown, clock.elapsed());
        Holds holds;
        holds.start();
        StepAppender appender(*edit, page);
        appender.start();
        const bool whole = painted && WithinAMinute([&] { return appender.done() && LaidOutToItsEnd(*edit); });
        longestHold = std::max(longestHold, holds.stop());
        longestStep = std::max(longestStep, appender.longestStep());
        steps = page.stepCount();
        state.PauseTiming();
        edit.reset();
        QCoreApplication::processEvents();
        if (!ResumeAfterCheck(state, whole, "the text was not whole within a minute")) {
            break;
        }
    }
    state.counters["page_made_ms"] = static_cast<double>(made);
    state.counters["first_shown_ms"] = static_cast<double>(firstShown);
    state.counters["longest_step_ms"] = static_cast<double>(longestStep);
    state.counters["longest_hold_ms"] = static_cast<double>(longestHold);
    state.counters["steps"] = steps;
}

// What one character of the shown form stands for, on a page of a random mix of `state.range(0)` characters:
// the time must not grow with the page.
void BM_OriginalOfOneCharacter(benchmark::State& state)
{
    const PlainPage page(plaintextgenerator::GeneratedTexts(static_cast<int>(state.range(0)), 1, 1).back().text);
    // Within the first half of the text: a random mix leaves out few marks.
    const int positions = static_cast<int>(state.range(0) / 2);
    int position = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(page.original(position, position + 1));
        position = (position + 7919) % positions;
    }
}
BENCHMARK(BM_OriginalOfOneCharacter)->Arg(64 * 1024)->Arg(PlainTextCharacters);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    for (const plaintextgenerator::GeneratedText& generated :
         plaintextgenerator::GeneratedTexts(PlainTextCharacters, 1)) {
        const std::string title =
            "BM_ShowPlainText/"
            + QString::fromLatin1(generated.kind).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
        benchmark::RegisterBenchmark(title.c_str(), BM_ShowPlainText, generated.text)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
    return RunApplicationBenchmarks(argc, argv);
}
