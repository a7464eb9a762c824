// The plain form of a body whose rich form costs too much, shown in steps: 1 Mi characters of every kind of the
// plain-text generator (fuzz/plaintextgenerator.cpp: prose, long lines, mixed directions and scripts, combining
// marks, scripts without spaces, tabs, runs without a break opportunity, separators, controls, lone surrogates,
// NULs, and a random mix of all), and words of seventy-two scripts, of scripts that few machines have a font for,
// and of Cyrillic and of Greek alone, each made a PlainPage and appended step by step, one step per turn of the
// event loop, to a shown text edit of a usual window's size.
//
// "page_made_ms" is the time to make the page of the text, cut for the fonts of the edit's document;
// "first_shown_ms" runs from the text (the page made included) until the edit first paints the first step;
// "longest_step_ms" is the longest that appending one step held the window, its layout included, and
// "longest_step_cpu_ms" the longest of the user's thread's own processor time for one step, its paint included (a
// busy machine stretches the first, not this); "longest_hold_ms" the longest gap between two turns of the event
// loop from the first paint until the last step is in and laid out, which a timer of no interval marks;
// "whole_ms" runs from the text until the last step is in and laid out. A machine's fonts decide what the scripts
// cost: run it where many are installed too. A text not whole within a minute ends its benchmark with an error.
// "BM_OriginalOfOneCharacter" is what a copy of one shown character costs, on pages of two sizes. The steps are shown
// as a window shows them (PlainPage::shownStep), once the installed fonts' tables are read (ShapedScripts, outside
// the time).
//
// "BM_FirstPlainPageOfTheProcess" shows the words of seventy-two scripts as a window's steps do (PageSteps, every
// rich page refused), first of all in the process, when no thread has shown any of their scripts yet: the one-time
// cost of the fonts falls there. "longest_hold_ms" is the longest gap between two turns of the event loop from the
// page's start until it is whole and laid out, "hold_ran_ms" and "hold_slept_ms" what of the longest hold the user's
// thread ran and slept (on the toolkit's font lock, say); "first_shown_ms" runs until the first paint of a step.
//
// "BM_FirstEditorPageOfTheProcess" fills a shown document editor's body with the same words as a paragraph a line,
// as the editor windows fill it (PageSteps over the editor's own document, its steps of the Editing form, which
// keep the letters as stored), first of all in the process, the installed fonts' tables read before: the one-time
// cost of the fonts falls on the user's thread there. Run it alone (--benchmark_filter), in a process of its own.
// "longest_hold_ms", "hold_ran_ms" and "hold_slept_ms" are as above; "whole_ms" runs until the body is whole and
// laid out.

#include "benchmarks/eventloopholds.h"
#include "benchmarks/runapplicationbenchmarks.h"
#include "benchmarks/runbenchmarks.h"
#include "fuzz/plaintextgenerator.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/shapedscripts.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/abstracttexteditorview.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/fontcoverage.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/plainpage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int PlainTextCharacters = 1024 * 1024;

// The processor time the calling thread has spent, in microseconds.
qint64 ThreadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// The first letter and the count of letters of a script, for words of it.
struct ScriptLetters
{
    char32_t first;
    int count;
};

// Seventy-two scripts, from Latin to Cuneiform: most in a font of their own where fonts of many scripts are
// installed, some (Hangul, the ideographs, kana) in none where only those of Europe are.
const ScriptLetters SeventyScripts[] = {
    {0x41, 26},    {0x391, 24},    {0x410, 32},  {0x531, 38},  {0x5D0, 27},     {0x628, 20},    {0x710, 30},
    {0x780, 38},   {0x7CA, 33},    {0x800, 22},  {0x905, 50},  {0x985, 40},     {0xA05, 40},    {0xA85, 40},
    {0xB05, 40},   {0xB85, 30},    {0xC05, 40},  {0xC85, 40},  {0xD05, 40},     {0xD85, 40},    {0xE01, 46},
    {0xE81, 30},   {0xF40, 40},    {0x1000, 32}, {0x10D0, 40}, {0xAC00, 2000},  {0x1200, 300},  {0x13A0, 80},
    {0x1401, 600}, {0x1681, 25},   {0x16A0, 75}, {0x1700, 17}, {0x1720, 17},    {0x1740, 17},   {0x1760, 12},
    {0x1780, 34},  {0x1820, 80},   {0x1900, 30}, {0x1950, 30}, {0x1980, 40},    {0x1A00, 23},   {0x1A20, 50},
    {0x1B05, 45},  {0x1B83, 30},   {0x1BC0, 36}, {0x1C00, 36}, {0x1C5A, 36},    {0x2C00, 46},   {0x2C80, 100},
    {0x2D30, 54},  {0x3041, 80},   {0x30A1, 80}, {0x3105, 40}, {0x4E00, 20000}, {0xA000, 1000}, {0xA4D0, 40},
    {0xA500, 200}, {0xA6A0, 70},   {0xA800, 40}, {0xA840, 50}, {0xA882, 50},    {0xA90A, 28},   {0xA930, 23},
    {0xA984, 40},  {0xAA00, 41},   {0xAA80, 48}, {0xABC0, 35}, {0x10000, 40},   {0x10330, 26},  {0x10400, 80},
    {0x10480, 30}, {0x12000, 800},
};

// Words of three to eight letters of the scripts `scripts`, each of a script drawn at random, a line at about
// every twelfth word, up to `characters` UTF-16 units.
QString WordsOfScripts(const ScriptLetters* scripts, int scriptCount, int characters)
{
    QRandomGenerator random(70);
    QString text;
    text.reserve(characters + 32);
    while (text.size() < characters) {
        const int drawn = random.bounded(scriptCount);
        const ScriptLetters& script = scripts[drawn];
        const int letters = 3 + random.bounded(6);
        for (int letter = 0; letter < letters; ++letter) {
            const char32_t code = script.first + static_cast<char32_t>(random.bounded(script.count));
            text += QString::fromUcs4(&code, 1);
        }
        text += random.bounded(12) == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    text.truncate(characters);
    return text;
}

// The texts of many scripts: every script above, those of East Asia alone, and Cyrillic and Greek alone (which
// the usual font holds).
std::vector<std::pair<std::string, QString>> ScriptTexts()
{
    const ScriptLetters eastAsian[] = {{0xAC00, 2000}, {0x4E00, 20000}, {0x3041, 80}, {0x30A1, 80}, {0x3105, 40}};
    const ScriptLetters cyrillic[] = {{0x430, 32}};
    const ScriptLetters greek[] = {{0x3B1, 25}};
    return {
        {"seventy_two_scripts",
         WordsOfScripts(SeventyScripts, static_cast<int>(std::size(SeventyScripts)), PlainTextCharacters)},
        {"east_asian_scripts", WordsOfScripts(eastAsian, static_cast<int>(std::size(eastAsian)), PlainTextCharacters)},
        {"cyrillic", WordsOfScripts(cyrillic, 1, PlainTextCharacters)},
        {"greek", WordsOfScripts(greek, 1, PlainTextCharacters)},
    };
}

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
    qint64 longestStepCpu() const { return m_longestCpu / 1000; }

private:
    void appendNext()
    {
        if (done()) {
            m_timer.stop();
            return;
        }
        QElapsedTimer clock;
        clock.start();
        const qint64 cpu = ThreadCpuMicroseconds();
        QTextCursor end(m_edit.document());
        end.movePosition(QTextCursor::End);
        end.insertText(m_page.shownStep(m_next++));
        // What the step shows is painted in the same hold.
        m_edit.viewport()->repaint();
        m_longest = std::max(m_longest, clock.elapsed());
        m_longestCpu = std::max(m_longestCpu, ThreadCpuMicroseconds() - cpu);
    }

    QTextEdit& m_edit;
    const PlainPage& m_page;
    QTimer m_timer;
    int m_next = 1;
    qint64 m_longest = 0;
    qint64 m_longestCpu = 0;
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
    qint64 longestStepCpu = 0;
    qint64 longestHold = 0;
    qint64 wholeAfter = 0;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto edit = std::make_unique<QTextEdit>();
        edit->resize(800, 600);
        edit->show();
        QCoreApplication::processEvents();
        FirstPaint paint(edit->viewport());
        ShapedScripts scripts;
        scripts.learn(text);
        scripts.waitUntilLearned();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        // Cut for the fonts of the edit's document, as a window cuts a page for its own.
        const PlainPage page(text, FontCoverage(edit->document()->defaultFont()));
        made = std::max(made, clock.elapsed());
        QElapsedTimer firstStep;
        firstStep.start();
        const qint64 firstCpu = ThreadCpuMicroseconds();
        QTextCursor(edit->document()).insertText(page.shownStep(0));
        edit->viewport()->repaint();
        longestStep = std::max(longestStep, firstStep.elapsed());
        longestStepCpu = std::max(longestStepCpu, (ThreadCpuMicroseconds() - firstCpu) / 1000);
        const bool painted = WithinAMinute([&paint] { return paint.painted(); });
        firstShown = std::max(firstShown, clock.elapsed());
        Holds holds;
        holds.start();
        StepAppender appender(*edit, page);
        appender.start();
        const bool whole = painted && WithinAMinute([&] { return appender.done() && LaidOutToItsEnd(*edit); });
        wholeAfter = std::max(wholeAfter, clock.elapsed());
        longestHold = std::max(longestHold, holds.stop());
        longestStep = std::max(longestStep, appender.longestStep());
        longestStepCpu = std::max(longestStepCpu, appender.longestStepCpu());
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
    state.counters["longest_step_cpu_ms"] = static_cast<double>(longestStepCpu);
    state.counters["whole_ms"] = static_cast<double>(wholeAfter);
    state.counters["longest_hold_ms"] = static_cast<double>(longestHold);
    state.counters["steps"] = steps;
}

void BM_FirstPlainPageOfTheProcess(benchmark::State& state, const QString& text)
{
    qint64 longestHold = 0;
    qint64 holdRan = -1;
    qint64 holdSlept = -1;
    qint64 firstShown = 0;
    for (auto _ : state) {
        QTextEdit edit;
        edit.resize(800, 600);
        edit.show();
        QCoreApplication::processEvents();
        PageSteps steps(edit);
        ProofSeams seams;
        seams.mode = ProofSeams::Mode::Refusing;
        steps.setSeams(seams);
        HtmlParts page;
        page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
        page.appendPart(QStringLiteral("<p>refused</p>"));
        page.setPlainText(text);
        FirstPaint paint(edit.viewport(), [&edit] { return !edit.document()->isEmpty(); });
        Holds holds;
        QElapsedTimer clock;
        clock.start();
        holds.start();
        steps.show(page);
        const bool painted = WithinAMinute([&paint] { return paint.painted(); });
        firstShown = std::max(firstShown, clock.elapsed());
        const bool whole = painted && WithinAMinute([&] { return !steps.pending() && LaidOutToItsEnd(edit); });
        longestHold = std::max(longestHold, holds.stop());
        holdRan = holds.longestRan();
        holdSlept = holds.longestSlept();
        state.PauseTiming();
        if (!ResumeAfterCheck(state, whole, "the page was not whole within a minute")) {
            break;
        }
    }
    state.counters["longest_hold_ms"] = static_cast<double>(longestHold);
    state.counters["hold_ran_ms"] = static_cast<double>(holdRan);
    state.counters["hold_slept_ms"] = static_cast<double>(holdSlept);
    state.counters["first_shown_ms"] = static_cast<double>(firstShown);
}

void BM_FirstEditorPageOfTheProcess(benchmark::State& state, const QString& text)
{
    QString body;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        body += QStringLiteral("<p>") + line.toHtmlEscaped() + QStringLiteral("</p>");
    }
    qint64 longestHold = 0;
    qint64 holdRan = -1;
    qint64 holdSlept = -1;
    qint64 wholeAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ShapedScripts scripts;
        scripts.learn(text);
        scripts.waitUntilLearned();
        AbstractTextEditorView view(nullptr);
        auto* editor = new DocumentEditor(&view);
        view.setCentralWidget(editor);
        view.resize(800, 600);
        view.show();
        QCoreApplication::processEvents();
        auto* document = new TextDocument(editor);
        editor->setDocument(document);
        auto* steps = new PageSteps(*document);
        steps->setViewer(editor);
        state.ResumeTiming();
        Holds holds;
        QElapsedTimer clock;
        clock.start();
        holds.start();
        steps->show([body] { return richtextintake::EditingSteps(body); });
        const bool whole = WithinAMinute([&] { return !steps->pending() && LaidOutToItsEnd(*editor); });
        editor->viewport()->repaint();
        wholeAfter = std::max(wholeAfter, clock.elapsed());
        longestHold = std::max(longestHold, holds.stop());
        holdRan = holds.longestRan();
        holdSlept = holds.longestSlept();
        state.PauseTiming();
        if (!ResumeAfterCheck(state, whole && !steps->showsPlain(),
                              "the body was not whole and rich within a minute")) {
            break;
        }
    }
    state.counters["longest_hold_ms"] = static_cast<double>(longestHold);
    state.counters["hold_ran_ms"] = static_cast<double>(holdRan);
    state.counters["hold_slept_ms"] = static_cast<double>(holdSlept);
    state.counters["whole_ms"] = static_cast<double>(wholeAfter);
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
    std::vector<std::pair<std::string, QString>> texts;
    for (const plaintextgenerator::GeneratedText& generated :
         plaintextgenerator::GeneratedTexts(PlainTextCharacters, 1)) {
        texts.emplace_back(
            QString::fromLatin1(generated.kind).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString(),
            generated.text);
    }
    std::vector<std::pair<std::string, QString>> scriptTexts = ScriptTexts();
    // First of all: what the first plain page of a process pays once.
    benchmark::RegisterBenchmark("BM_FirstPlainPageOfTheProcess/seventy_two_scripts", BM_FirstPlainPageOfTheProcess,
                                 scriptTexts.front().second)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_FirstEditorPageOfTheProcess/seventy_two_scripts", BM_FirstEditorPageOfTheProcess,
                                 scriptTexts.front().second)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    for (std::pair<std::string, QString>& text : scriptTexts) {
        texts.push_back(std::move(text));
    }
    for (const auto& [kind, text] : texts) {
        const std::string title = "BM_ShowPlainText/" + kind;
        benchmark::RegisterBenchmark(title.c_str(), BM_ShowPlainText, text)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
    return RunApplicationBenchmarks(argc, argv);
}
