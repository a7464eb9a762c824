// Bodies that a hostile sender writes on every road that fills a body: the
// message browser's preview, the reader that its second click opens from the
// rendered page, the message reader, the message editor's chain and its own
// body, the document editor, the read-only document, the revision dock, a
// paste, and the preview and the revision dock again as the next message or
// revision replaces one of the same body that they show whole ("next_click",
// "next_revision"), with the test server answering the addressee and chain
// requests (fixture test.textproto, open session 7). The bodies are the shapes that
// crashed or held the client and the largest honest one (a table of 20,000
// rows in 1 MiB), every hand-written family below and every family of the
// body fuzzer's generator (fuzz/bodygenerator.cpp), each family at a quarter,
// a half and the whole of the size limit.
//
// Each road is taken twice: "proven" as the client does, each page proven in
// the proof program (the build's, beside the client) before it is shown and
// shown as its plain text when the proof runs past its allowances; "refused",
// every page's proof ended in its first step (the program aborts there, as a
// proof that fails does), so that the plain form is timed on every road as
// the client takes it. A paste is refused by judging its rich form costly at
// once and its plain form cheap: a program that aborted every proof would
// refuse the plain paste too.
//
// The message windows read a message again from the server before they show
// it, so each message road first stores its body's message on the server
// (outside the time); the preview reads it as the browser does on a click.
//
// Each BM_ShowBody benchmark is one body on one road, named
//     BM_ShowBody/<proof>/<road>/<shape>
//     BM_ShowBody/<proof>/<road>/family/<family>/<bytes>
//     BM_ShowBody/<proof>/<road>/generated/<family>/<bytes>
// Its time runs from the click (the window's making) until the body stands
// whole and laid out, and then scrolled to its end, a few views on the way,
// each painted (and whole again, where a paint turned it plain).
// "first_shown_ms" is the user's wait: from the click to
// the first paint of the body (the window painted empty before does not
// count), the reads included. "longest_hold_ms" is the longest the window
// held input from the click until the body stood whole and scrolled: the longest gap
// between two turns of the event loop, which a timer of no interval marks
// (the window's making is the first). "hold_ran_ms" and "hold_queued_ms"
// part the longest hold into what the user's thread ran and what it waited
// for a core that other work held; "slept_ms" is the longest it slept within
// any one hold, on a lock, a condition or a child: a wait on a proof shows
// there, and a busy machine does not stretch it (-1 where the system keeps
// no such account of a thread). "click_hold_ms" is the making alone.
// "shown_plain" is 1 when the body ends shown as its plain text, 0 when rich;
// "plain_whole_ms" runs from the turn its steps were seen to turn plain (a
// page found too costly after rich steps of it showed, or at once) until it
// stood whole and scrolled, -1 for a body that never turned plain;
// "paste_refused" is 1 when a paste was too costly to go in even as plain
// text (nothing is shown then, and the time runs until it was refused).
// "proof_ran_on_ms" is how long a proof abandoned by the road ran on after
// its window closed, waited for outside the time so that it does not load the
// next benchmark. For a family, "first_shown_ns_per_byte" must not grow with
// the size. A body not whole within a minute ends its benchmark with an
// error.
//
// BM_ReadBody/<shape>, BM_ReadBody/family/<family>/<bytes> and
// BM_ReadBody/generated/<family>/<bytes> time the read of the same bodies
// alone, outside any window: the intake's steps of a body and its first
// step's page, all that a window waits for before that step can show. Run
// them on one core, e.g.
//     taskset -c 2 hostilebodies_benchmark --benchmark_filter='^BM_ReadBody/.*/1048576$'
//
// BM_HandOnBody/<shape> (and /family/, /generated/) times what a second
// click hands on alone: the page of the body written out in the marked form
// that goes along in the message (within its bound), and read back as the
// reader reads it, both on the user's thread.
//
// HOSTILE_BENCHMARK_LOAD=<n> runs the benchmarks on a busy machine: n busy
// loops for each core that the program may run on (taskset's), each in a
// process of its own, spin beside it from its start to its end ("busy_loops"
// counts them). An ordinary body must stay rich then: the proof judges a
// step by the processor time it took, which other work does not stretch.
//
// The whole program takes hours; choose with --benchmark_filter (an
// extended regular expression, found anywhere in the name, which ends in
// "/iterations:1/real_time"), e.g.
//     --benchmark_filter='^BM_ShowBody/proven/reader/'            one road
//     --benchmark_filter='/generated/.*/1048576/'                 the generator at 1 MiB
//     --benchmark_filter='^BM_ShowBody/refused/.*/family/paragraphs/'
// and run it as a user's machine would, e.g. on two cores:
//     QT_QPA_PLATFORM=offscreen taskset -c 0,1 hostilebodies_benchmark --benchmark_filter=...
// and again with two busy loops per core beside it:
//     HOSTILE_BENCHMARK_LOAD=2 taskset -c 0,1 hostilebodies_benchmark --benchmark_filter=...

#include "benchmarks/clientresources.h"
#include "benchmarks/eventloopholds.h"
#include "benchmarks/fixturesession.h"
#include "benchmarks/runapplicationbenchmarks.h"
#include "benchmarks/runbenchmarks.h"
#include "fuzz/bodygenerator.h"
#include "library/common/codes.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/messageeditor.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/pastesteps.h"
#include "library/gui/richtext/plainshowing.h"
#include "library/gui/richtext/textreader.h"
#include "library/network/messagedispatcher.h"
#include "product/client/view/documents/editor/documenteditorview.h"
#include "product/client/view/messages/editor/messageeditorview.h"
#include "product/client/view/messages/messagechanges.h"
#include "product/client/view/messages/messageviewer.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/boundeddocument.h"

#include "document3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "message3.pb.h"
#include "selectdocumentreply3.pb.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr std::size_t HostileMaximumBodyBytes = 1048576;

// Other work on the machine: `perCore` busy loops for each core that this
// process may run on, each in a process of its own (as another program's
// work is), killed with the benchmark. Started before the application, while
// this process has no other thread.
class BusyLoops
{
public:
    explicit BusyLoops(int perCore)
    {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        const int coreCount = sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
        const pid_t parent = getpid();
        for (int loop = 0; loop < perCore * coreCount; ++loop) {
            const pid_t pid = fork();
            if (pid == 0) {
                Spin(parent);
            }
            if (pid > 0) {
                m_pids.push_back(pid);
            }
        }
    }

    ~BusyLoops()
    {
        for (const pid_t pid : m_pids) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

    int count() const { return static_cast<int>(m_pids.size()); }

private:
    // A loop that ends only with the benchmark, even one that crashes.
    [[noreturn]] static void Spin(pid_t parent)
    {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(0);
        }
        volatile unsigned long turns = 0;
        for (;;) {
            turns = turns + 1;
        }
    }

    std::vector<pid_t> m_pids;
};

// The busy loops per core that HOSTILE_BENCHMARK_LOAD asks for; 0 without it.
int LoadPerCore()
{
    const char* load = std::getenv("HOSTILE_BENCHMARK_LOAD");
    return load ? std::max(0, std::atoi(load)) : 0;
}

// A table of 20,000 rows, and words below it up to 1 MiB.
QString TwentyThousandRows()
{
    QString body = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
    for (int row = 0; row < 20000; ++row) {
        body += QStringLiteral("<tr><td>%1</td><td>Row %1 of figures</td></tr>").arg(row);
    }
    body += QStringLiteral("</table><p>");
    while (static_cast<std::size_t>(body.size()) + 10 <= HostileMaximumBodyBytes) {
        body += QStringLiteral("words ");
    }
    return body + QStringLiteral("</p>");
}

std::vector<testsupport::HostileBody> Bodies()
{
    std::vector<testsupport::HostileBody> bodies = testsupport::HostileBodies();
    bodies.push_back({"20000 rows in 1 MiB", TwentyThousandRows(), QStringLiteral("Row 19999 of figures")});
    return bodies;
}

// A family of shapes: what stands before the repeated unit, the unit (%1 its
// number), and what ends the body, whose words must show.
struct Family
{
    const char* name;
    const char* start;
    const char* unit;
    const char* end;
};

// One word of each of seventy-two scripts, from Latin to Cuneiform, as UTF-8: where fonts of many scripts are
// installed, most show in a fall-back font of their own, which the window loads as the script first shows.
const char* SeventyTwoScriptWords()
{
    static const std::string words = [] {
        const char32_t firstLetters[] = {
            0x41,   0x391,  0x410,  0x531,  0x5D0,  0x628,  0x710,  0x780,   0x7CA,   0x800,   0x905,   0x985,
            0xA05,  0xA85,  0xB05,  0xB85,  0xC05,  0xC85,  0xD05,  0xD85,   0xE01,   0xE81,   0xF40,   0x1000,
            0x10D0, 0xAC00, 0x1200, 0x13A0, 0x1401, 0x1681, 0x16A0, 0x1700,  0x1720,  0x1740,  0x1760,  0x1780,
            0x1820, 0x1900, 0x1950, 0x1980, 0x1A00, 0x1A20, 0x1B05, 0x1B83,  0x1BC0,  0x1C00,  0x1C5A,  0x2C00,
            0x2C80, 0x2D30, 0x3041, 0x30A1, 0x3105, 0x4E00, 0xA000, 0xA4D0,  0xA500,  0xA6A0,  0xA800,  0xA840,
            0xA882, 0xA90A, 0xA930, 0xA984, 0xAA00, 0xAA80, 0xABC0, 0x10000, 0x10330, 0x10400, 0x10480, 0x12000,
        };
        QString text;
        for (const char32_t first : firstLetters) {
            for (char32_t letter = 0; letter < 5; ++letter) {
                const char32_t code = first + letter;
                text += QString::fromUcs4(&code, 1);
            }
            text += QLatin1Char(' ');
        }
        return text.toStdString();
    }();
    return words.c_str();
}

const Family Families[] = {
    {"flat_list", "<ol>", "<li>item %1</li>", "</ol><p>Closing words</p>"},
    {"wide_pictures", "", "<img src=\"x%1\" width=\"4096\">w ", "<p>Closing words</p>"},
    {"big_font_paragraphs", "<font size=\"7\">", "<p>w%1</p>", "</font><p>Closing words</p>"},
    {"sheet_margin_paragraphs", "<style>p { margin-top: 1px }</style>", "<p>w%1</p>", "<p>Closing words</p>"},
    // A sheet's cell paddings and borders, matched against every cell for
    // the marks of those the display leaves out.
    {"sheet_padding_cells", "<style>td { padding: 1px; border: 1px solid } td td { padding: 2px }</style><table>",
     "<tr><td>%1</td><td>w</td></tr>", "</table><p>Closing words</p>"},
    {"style_rule_paragraphs", "<style>p { font-size: 72pt; margin: 40px }</style>", "<p>w%1</p>",
     "<p>Closing words</p>"},
    {"many_attributes", "<b", " a%1", ">bold</b><p>Closing words</p>"},
    {"comment_then_tags", "<!-- x --!>", "<b>%1 ", "<p>Closing words</p>"},
    {"long_word", "<p>", "abcdefgh", " Closing words</p>"},
    {"paragraphs", "", "<p>Paragraph %1 of ordinary words in a document.</p>", "<p>Closing words</p>"},
    {"line_breaks", "<p>", "w%1<br>", "</p><p>Closing words</p>"},
    {"combining_marks", "<p>a", "\u0301", " Closing words</p>"},
    {"table_rows", "<table border=\"1\">", "<tr><td>%1</td><td>figures</td></tr>", "</table><p>Closing words</p>"},
    {"many_style_sheets", "", "<style>p.c%1 { color: red }</style><p>w%1</p>", "<p>Closing words</p>"},
    {"nested_lists", "", "<ul><li>%1", "<p>Closing words</p>"},
    {"headings", "", "Alpha<h1>Beta%1</h1>", "<p>Closing words</p>"},
    // Lines the toolkit lays out at a cost each: a plain form of many tiny
    // blocks, of runs of two directions, of scripts without spaces.
    {"tall_lines", "<div style=\"font-size:96px\">", "w%1<br>", "</div><p>Closing words</p>"},
    {"tall_line_height", "", "<p style=\"line-height:96px\">w%1</p>", "<p>Closing words</p>"},
    {"tall_paragraphs", "", "<p style=\"height:96px;margin-bottom:96px\">w%1</p>", "<p>Closing words</p>"},
    {"one_letter_lines", "<pre>", "a\n", "</pre><p>Closing words</p>"},
    // A first screen cheap to paint, and below it lines that no height
    // parts, stacked in one spot: each view of the spot paints them all, in
    // glyphs too large for the toolkit's glyph cache.
    {"stacked_lines_below_the_first_screen",
     "<p style=\"font-size:96px\">First<br>screen<br>of<br>large<br>words<br>above<br>the<br>stack</p>",
     "<p style=\"margin:0;line-height:0;font-size:96px\">W%1 WWWWWWWW</p>", "<p>Closing words</p>"},
    {"paragraph_separators", "<p>", "a\u2029", "</p><p>Closing words</p>"},
    {"line_separators", "<p>", "a\u2028", "</p><p>Closing words</p>"},
    {"letters_of_two_directions", "<p>", "a\u05D0", " Closing words</p>"},
    {"seventy_two_scripts", "<p>", SeventyTwoScriptWords(), " Closing words</p>"},
    {"thai", "<p>", "\u0E01\u0E32\u0E23", " Closing words</p>"},
    {"khmer", "<p>", "\u1780\u17B6\u179A", " Closing words</p>"},
    {"ideographs", "<p>", "\u4E00\u4E8C", " Closing words</p>"},
    {"control_characters", "<pre>",
     "\x01"
     "a\x1b",
     "</pre><p>Closing words</p>"},
};

// The family's body of about `bytes` bytes (as UTF-8).
QString FamilyBody(const Family& family, std::size_t bytes)
{
    QString body = QString::fromUtf8(family.start);
    const QString unit = QString::fromUtf8(family.unit);
    const QString end = QString::fromUtf8(family.end);
    std::size_t size = static_cast<std::size_t>(body.toUtf8().size() + end.toUtf8().size());
    for (int n = 0;; ++n) {
        const QString next = unit.contains(QLatin1String("%1")) ? unit.arg(n) : unit;
        const std::size_t nextSize = static_cast<std::size_t>(next.toUtf8().size());
        if (size + nextSize > bytes) {
            break;
        }
        body += next;
        size += nextSize;
    }
    return body + end;
}

// The number of the last of a generated body's words ("w123"): a long word
// may show with break opportunities or fewer marks, or go on in a new block.
QString LastNumberedWord(const QStringList& words)
{
    static const QRegularExpression Numbered(QStringLiteral("^w[0-9]+"));
    return words.isEmpty() ? QString() : Numbered.match(words.last()).captured();
}

// Whether `condition` came true within a minute.
template <typename Condition>
bool RunUntil(Condition condition)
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

// Whether steps are still to be appended to what `edit` shows.
bool StepsPending(QTextEdit* edit)
{
    if (const auto* reader = qobject_cast<TextReader*>(edit); reader && reader->pagePending()) {
        return true;
    }
    for (const PageSteps* steps : edit->document()->findChildren<PageSteps*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (steps->pending()) {
            return true;
        }
    }
    for (const PasteSteps* steps : edit->findChildren<PasteSteps*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (steps->pending()) {
            return true;
        }
    }
    return false;
}

// Whether the steps of what `edit` shows have turned to its plain text (which
// may still be coming in).
bool TurnedPlain(QTextEdit* edit)
{
    if (const auto* reader = qobject_cast<TextReader*>(edit); reader && reader->pageShownPlain()) {
        return true;
    }
    const QList<PageSteps*> steps = edit->document()->findChildren<PageSteps*>(QString(), Qt::FindDirectChildrenOnly);
    return std::any_of(steps.begin(), steps.end(), [](const PageSteps* each) { return each->showsPlain(); });
}

bool LaidOutWhole(QTextEdit* edit)
{
    const QTextBlock last = edit->document()->lastBlock();
    return !StepsPending(edit) && last.layout() && last.layout()->lineCount() > 0;
}

// The user scrolls the page shown whole down to its end, a few views on
// the way, and each view is painted in a turn of the event loop: the
// window's paints of what lies below the first screen hold it too, and the
// first past its allowance turns the rest of the page plain (PaintWatch).
void ScrollToEnd(QTextEdit* edit)
{
    constexpr int Views = 8;
    for (int view = 1; view <= Views; ++view) {
        QScrollBar* bar = edit->verticalScrollBar();
        FirstPaint paint(edit->viewport());
        bar->setValue(bar->maximum() / Views * view);
        edit->viewport()->update();
        RunUntil([&paint] { return paint.painted(); });
    }
    RunUntil([edit] { return LaidOutWhole(edit); });
}

// Why a body that is not shown whole is not.
std::string NotWhole(QTextEdit* edit, bool painted)
{
    if (!painted) {
        return "nothing of the body was painted within a minute";
    }
    return StepsPending(edit) ? "the body's steps were not all in within a minute"
                              : "the body's end was not laid out within a minute";
}

// The message as its author (Bert, user 2) wrote it, with the rights to
// view, print and export.
zarv::data::Message HostileMessage(const QString& body)
{
    zarv::data::Message message;
    message.set_message_user_id(2);
    message.mutable_message_sender()->set_user_id(2);
    message.set_message_subject("Figures");
    message.set_message_body(body.toStdString());
    message.mutable_message_security_descriptor()->set_permissions(0x7f);
    return message;
}

// Stores the body's message on the server and returns it as the addressee's
// list holds it; a message the server would not store has no id, and shows
// nothing.
zarv::data::Message StoredHostileMessage(const QString& body)
{
    zarv::data::InsertMessageRequest request;
    *request.mutable_message() = HostileMessage(body);
    MessageDispatcher dispatcher(common::InsertMessage, common::Untagged, request.SerializeAsString());
    zarv::data::InsertMessageReply reply;
    zarv::data::Message listed = request.message();
    if (dispatcher.dispatch() && reply.ParseFromString(dispatcher.getReply()) && reply.return_code() == 1) {
        listed.set_message_id(reply.message_id());
    }
    listed.set_message_user_is_recipient(true);
    return listed;
}

// Waits (up to a minute) until no proof runs any more; how long it took.
qint64 ProofsEnded()
{
    QElapsedTimer clock;
    clock.start();
    while (PageProof::workersRunning() > 0 && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return clock.elapsed();
}

// A road: makes the widget that shows the body, and returns its text edit.
// What it makes lives until the next road is taken. What the road's click
// follows (the first click that rendered the page) is prepared before the
// time runs.
using Road = std::function<QTextEdit*(const QString& body)>;
using Preparation = std::function<void(const QString& body)>;

class Roads
{
public:
    // The body's message, stored on the server.
    Preparation stored()
    {
        return [this](const QString& body) { m_listed = StoredHostileMessage(body); };
    }

    // The browser's click: the message read again, then its chain rendered.
    Road preview()
    {
        return [this](const QString&) {
            m_viewer = std::make_unique<Viewer>(m_seams);
            m_viewer->display(AsHeldNow(m_listed));
            return m_viewer->reader();
        };
    }

    // The body's message shown whole in the preview, and a second message
    // of the same body stored: the click on it replaces the first.
    Preparation shownInPreview()
    {
        return [this](const QString& body) {
            m_listed = StoredHostileMessage(body);
            m_viewer = std::make_unique<Viewer>(m_seams);
            m_viewer->display(AsHeldNow(m_listed));
            TextReader* reader = m_viewer->reader();
            RunUntil([reader] { return LaidOutWhole(reader); });
            m_listed = StoredHostileMessage(body);
            ProofsEnded();
        };
    }

    // The browser's click on the next message while the preview shows one.
    Road nextClick()
    {
        return [this](const QString&) {
            TextReader* reader = m_viewer->reader();
            watchEmptied(reader->document());
            m_viewer->display(AsHeldNow(m_listed));
            return reader;
        };
    }

    // The page that the first click rendered and the pane showed whole.
    Preparation firstClick()
    {
        return [this](const QString& body) {
            m_rendered = AsHeldNow(StoredHostileMessage(body));
            const Viewer pane(m_seams);
            const HtmlParts page = pane.messageChainParts(m_rendered, false, false, false, false).first;
            pane.reader()->showPage(page);
            RunUntil([&pane] { return !pane.reader()->pagePending(); });
            // As the browser keeps it for the second click: a page that the
            // pane showed as its plain text as that alone.
            m_handedOn = page;
            if (pane.reader()->pageShownPlain()) {
                m_handedOn = HtmlParts();
                m_handedOn.setPlainText(page.plainText());
            }
            QCoreApplication::processEvents();
            ProofsEnded();
        };
    }

    // The second click: the browser hands the page on in the message (one
    // past the bound of its reading not at all), and the reader opens.
    Road secondClick()
    {
        return [this](const QString&) {
            zarv::data::Message opened = m_rendered;
            if (const std::optional<std::string> marked = m_handedOn.markedWithinBound()) {
                opened.set_message_chain_cache(*marked);
            }
            return window(new MessageReaderView(opened, nullptr));
        };
    }

    Road reader()
    {
        return [this](const QString&) { return window(new MessageReaderView(m_listed, nullptr)); };
    }

    Road documentEditor(unsigned int permissions = 4095)
    {
        return [this, permissions](const QString& body) {
            return static_cast<QTextEdit*>(documentWindow(body, permissions)->findChild<DocumentEditor*>());
        };
    }

    // A revision shown in the document editor's revision dock, as the
    // server's reply brings it.
    Road revisionDock()
    {
        return [this](const QString& body) {
            DocumentEditorView* editor = documentWindow(QStringLiteral("Now"), 4095);
            editor->revisionHistoryDockWidget()->toggleViewAction()->trigger();
            ShowRevision(*editor, body, 9901);
            return static_cast<QTextEdit*>(editor->findChild<DocumentEditor*>());
        };
    }

    // The body shown whole in the revision dock, as revisionDock() shows
    // it; the next revision, of the same body, replaces it.
    Preparation shownInRevisionDock()
    {
        return [this](const QString& body) {
            QTextEdit* dock = revisionDock()(body);
            RunUntil([dock] { return LaidOutWhole(dock); });
            ProofsEnded();
        };
    }

    Road nextRevision()
    {
        return [this](const QString& body) {
            auto* editor = static_cast<DocumentEditorView*>(m_window.get());
            auto* edit = static_cast<QTextEdit*>(editor->findChild<DocumentEditor*>());
            watchEmptied(edit->document());
            ShowRevision(*editor, body, 9902);
            return edit;
        };
    }

    // An empty document open and taking input (a document editor is
    // read-only until its body, even an empty one, is proven and shown),
    // and the body on the clipboard.
    // An empty document to paste into, shown as the client shows it; a paste
    // `refused` has its rich form judged costly at once and its plain form
    // cheap, the document around it not.
    Preparation emptyDocument(bool refused = false)
    {
        return [this, refused](const QString& body) {
            auto* incoming = new QMimeData;
            incoming->setHtml(body);
            incoming->setText(QStringLiteral("Closing words"));
            QGuiApplication::clipboard()->setMimeData(incoming);
            m_pasteInto = documentWindow(QString(), 4095)->findChild<DocumentEditor*>();
            RunUntil([this] { return !StepsPending(m_pasteInto); });
            m_pastedPlain = false;
            m_pasteRefused = false;
            // Not through the editor: a paste disconnects the steps from it.
            for (PasteSteps* steps : m_pasteInto->findChildren<PasteSteps*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (refused) {
                    ProofSeams seams = m_seams;
                    seams.mode = PageProof::Mode::Refusing;
                    steps->setSeams(seams);
                }
                QObject::connect(steps, &PasteSteps::insertingPlainText, [this] { m_pastedPlain = true; });
                QObject::connect(steps, &PasteSteps::refused, [this] { m_pasteRefused = true; });
            }
        };
    }

    // The body pasted into the empty document.
    Road paste()
    {
        return [this](const QString&) {
            m_pasteInto->pasteFromClipboard();
            return static_cast<QTextEdit*>(m_pasteInto);
        };
    }

    // The author's own message opened in the message editor.
    Road messageEditor()
    {
        return [this](const QString& body) {
            zarv::data::Message own = HostileMessage(body);
            own.set_message_id(9902);
            auto* editor = new MessageEditorView(own, nullptr);
            showWindow(editor);
            return static_cast<QTextEdit*>(editor->findChild<MessageEditor*>());
        };
    }

    // A reply opened in the message editor: its chain shows the body's
    // message.
    Road editorChain()
    {
        return [this](const QString&) {
            zarv::data::Message reply = HostileMessage(QStringLiteral("Reply words"));
            reply.set_message_id(9903);
            reply.set_message_parent_id(m_listed.message_id());
            reply.set_message_parent_relation(zarv::data::Message::PARENT_RELATION_REPLY);
            auto* editor = new MessageEditorView(reply, nullptr);
            showWindow(editor);
            return static_cast<QTextEdit*>(editor->findChild<TextReader*>());
        };
    }

    // Whether `edit` ends showing the body as its plain text.
    bool shownPlain(const QTextEdit* edit) const { return m_pastedPlain || PlainShowing::Of(edit->document()); }
    // Whether the paste was too costly to go in even as plain text.
    bool refused() const { return m_pasteRefused; }
    // Whether what `edit` shows is the body that the road's click brought:
    // a page that replaces another counts once the other is gone.
    bool shownAnew() const { return !m_emptied.has_value() || *m_emptied; }

    // What the pages of the windows made from now on are proven with.
    void proveWith(ProofSeams seams) { m_seams = std::move(seams); }
    const ProofSeams& seams() const { return m_seams; }

    void clear()
    {
        m_emptied.reset();
        m_viewer.reset();
        m_window.reset();
        m_pastedPlain = false;
        m_pasteRefused = false;
    }

private:
    class Viewer : public MessageViewer
    {
    public:
        explicit Viewer(const ProofSeams& seams)
        {
            ProofSeams::Give(*chainReader(), seams);
            chainReader()->setReadOnly(true);
            chainReader()->resize(800, 600);
            chainReader()->show();
        }

        void display(const zarv::data::Message& message) { displayMessageChain(message, false, false, false, false); }
        TextReader* reader() const { return chainReader(); }
    };

    // The revision `id` of `body`, as the server's reply brings it.
    static void ShowRevision(DocumentEditorView& editor, const QString& body, int id)
    {
        zarv::data::SelectDocumentReply revision;
        zarv::data::Document* shown = revision.add_document();
        shown->set_document_id(id);
        shown->set_document_body(body.toStdString());
        editor.displayDocumentRevisionHandler(revision.SerializeAsString());
    }

    QTextEdit* window(QWidget* window)
    {
        showWindow(window);
        return window->findChild<TextReader*>();
    }

    void showWindow(QWidget* window)
    {
        ProofSeams::Give(*window, m_seams);
        m_window.reset(window);
        window->resize(1000, 800);
        window->show();
    }

    DocumentEditorView* documentWindow(const QString& body, unsigned int permissions)
    {
        zarv::data::Document document;
        document.set_document_id(9901);
        document.set_document_name("Figures");
        document.set_document_body(body.toStdString());
        document.mutable_document_security_descriptor()->set_permissions(permissions);
        auto* editor = new DocumentEditorView(document, nullptr);
        showWindow(editor);
        return editor;
    }

    // The page shown before is taken out of `document` before the body
    // comes in.
    void watchEmptied(QTextDocument* document)
    {
        m_emptied = false;
        QObject::connect(document, &QTextDocument::contentsChanged, document, [this, document] {
            if (m_emptied.has_value() && document->isEmpty()) {
                m_emptied = true;
            }
        });
    }

    // The client's seams, but the program's arguments (ProveAs).
    ProofSeams m_seams;
    std::unique_ptr<Viewer> m_viewer;
    std::unique_ptr<QWidget> m_window;
    zarv::data::Message m_listed;
    zarv::data::Message m_rendered;
    HtmlParts m_handedOn;
    DocumentEditor* m_pasteInto = nullptr;
    bool m_pastedPlain = false;
    bool m_pasteRefused = false;
    std::optional<bool> m_emptied;
};

FixtureSession& HostileSession()
{
    static FixtureSession session("test.textproto", 7);
    return session;
}

// A body and the words that must show, written when its benchmark runs:
// writing every body at start-up would take half a minute before a run that
// a filter cuts to one.
struct ShownBody
{
    QString html;
    QString words;
};
using BodyWriter = std::function<ShownBody()>;

// Opens a window of every kind once, so that the first benchmark does not
// pay alone for what the toolkit loads at its first use (fonts, styles).
void WarmUp(Roads& roads)
{
    const QString body = QStringLiteral("<p>Warm <b>words</b> <i>shown</i> once</p>");
    for (const Road& road : {roads.documentEditor(), roads.messageEditor()}) {
        QTextEdit* edit = road(body);
        RunUntil([edit] { return LaidOutWhole(edit); });
        roads.clear();
    }
    QCoreApplication::processEvents();
}

// The program's arguments for the pages a benchmark shows, proven as the
// client proves them. A program started anew is ready before the click: the
// client's spare waits for the user.
void ProveAs(Roads& roads, const QStringList& programArguments)
{
    if (roads.seams().childArguments == programArguments) {
        return;
    }
    ProofSeams seams;
    seams.childArguments = programArguments;
    roads.proveWith(seams);
    PageProof::StartSpare(seams);
    QElapsedTimer started;
    started.start();
    while (started.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

void BM_ShowBody(benchmark::State& state,
                 const QStringList& programArguments,
                 Preparation prepare,
                 Road road,
                 const BodyWriter& write,
                 Roads* roads,
                 int busyLoops)
{
    HostileSession();
    const auto [body, words] = write();
    ProveAs(*roads, programArguments);
    Holds holds;
    qint64 firstShown = 0;
    qint64 longestHold = 0;
    qint64 holdRan = -1;
    qint64 holdQueued = -1;
    qint64 slept = -1;
    qint64 clickHold = 0;
    qint64 ranOn = 0;
    qint64 plainWhole = -1;
    bool plain = false;
    bool refused = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (prepare) {
            prepare(body);
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        holds.start();
        // A widget shown before the body reaches it is watched from then;
        // what counts is a paint of the body, not of the empty window.
        QTextEdit* edit = road(body);
        clickHold = std::max(clickHold, clock.elapsed());
        FirstPaint paint(edit->viewport(), [edit, roads] {
            return roads->shownAnew() && (!edit->document()->isEmpty() || roads->shownPlain(edit));
        });
        edit->viewport()->update();
        // A paste too costly to go in ends with nothing shown.
        // When the steps turned plain, seen at the next look.
        std::optional<qint64> turnedPlain;
        const auto notePlain = [&turnedPlain, &clock, edit] {
            if (!turnedPlain && TurnedPlain(edit)) {
                turnedPlain = clock.elapsed();
            }
        };
        const bool painted = RunUntil([&paint, roads, &notePlain] {
            notePlain();
            return paint.painted() || roads->refused();
        });
        firstShown = std::max(firstShown, clock.elapsed());
        bool whole = painted && RunUntil([edit, roads, &notePlain] {
                         notePlain();
                         return roads->refused() || LaidOutWhole(edit);
                     });
        if (whole && !roads->refused()) {
            ScrollToEnd(edit);
            whole = LaidOutWhole(edit);
        }
        notePlain();
        if (turnedPlain) {
            plainWhole = std::max(plainWhole, clock.elapsed() - *turnedPlain);
        }
        const qint64 held = holds.stop();
        if (held >= longestHold) {
            longestHold = held;
            holdRan = holds.longestRan();
            holdQueued = holds.longestQueued();
        }
        slept = std::max(slept, holds.longestSlept());
        state.PauseTiming();
        plain = plain || roads->shownPlain(edit);
        refused = refused || roads->refused();
        const std::string failure = whole ? "the body's words are not shown (" + std::string(plain ? "plain" : "rich")
                                                + ", first shown " + std::to_string(firstShown) + " ms, longest hold "
                                                + std::to_string(longestHold) + " ms)"
                                          : NotWhole(edit, painted);
        const bool shown = whole && (roads->refused() || edit->toPlainText().simplified().contains(words));
        roads->clear();
        QCoreApplication::processEvents();
        ranOn = std::max(ranOn, ProofsEnded());
        if (!ResumeAfterCheck(state, shown, failure.c_str())) {
            break;
        }
    }
    state.counters["first_shown_ms"] = static_cast<double>(firstShown);
    state.counters["longest_hold_ms"] = static_cast<double>(longestHold);
    state.counters["hold_ran_ms"] = static_cast<double>(holdRan);
    state.counters["hold_queued_ms"] = static_cast<double>(holdQueued);
    state.counters["slept_ms"] = static_cast<double>(slept);
    state.counters["click_hold_ms"] = static_cast<double>(clickHold);
    state.counters["shown_plain"] = plain ? 1 : 0;
    state.counters["plain_whole_ms"] = static_cast<double>(plainWhole);
    state.counters["paste_refused"] = refused ? 1 : 0;
    state.counters["proof_ran_on_ms"] = static_cast<double>(ranOn);
    state.counters["busy_loops"] = busyLoops;
    state.counters["body_bytes"] = static_cast<double>(body.toUtf8().size());
    state.counters["first_shown_ns_per_byte"] =
        1e6 * static_cast<double>(firstShown) / std::max<double>(1, body.toUtf8().size());
}

// The read of a body before its first step can show, alone: the intake's
// bounded form of it in steps, as a window reads it, and the first step's
// page. No window, proof or server takes part.
void BM_ReadBody(benchmark::State& state, const BodyWriter& write)
{
    const QString body = write().html;
    for (auto _ : state) {
        const HtmlParts parts = richtextintake::BoundedBody(body).stepParts();
        int next = 0;
        benchmark::DoNotOptimize(parts.stepPage(next));
    }
    state.SetBytesProcessed(state.iterations() * body.toUtf8().size());
}

// What a message browser's second click pays on the user's thread to hand
// the page that its pane showed on to the reader, and what the reader pays
// to read it back: the page written out in its marked form within its bound
// (the pane's page was written whole as it showed), then read again.
void BM_HandOnBody(benchmark::State& state, const BodyWriter& write)
{
    const HtmlParts page = richtextintake::BoundedBody(write().html).stepParts();
    std::size_t bytes = page.markedWithinBound().value_or(std::string()).size();
    for (auto _ : state) {
        const std::optional<std::string> marked = page.markedWithinBound();
        if (!marked) {
            state.SkipWithError("the page is past the bound of its marked form");
            break;
        }
        bytes = marked->size();
        benchmark::DoNotOptimize(HtmlParts::FromMarked(*marked));
    }
    state.counters["marked_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Whether the command line's --benchmark_filter selects a benchmark of a
// name, as the library reads it (a regular expression found anywhere in the
// name; one that begins with '-' is left to the library).
std::function<bool(const std::string&)> SelectedByFilter(int argc, char** argv)
{
    const std::string option = "--benchmark_filter=";
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument.rfind(option, 0) == 0) {
            const std::string filter = argument.substr(option.size());
            if (filter.empty() || filter == "all" || filter[0] == '-') {
                break;
            }
            const auto expression = std::make_shared<std::regex>(filter, std::regex::extended);
            return [expression](const std::string& name) { return std::regex_search(name, *expression); };
        }
    }
    return [](const std::string&) { return true; };
}

}  // namespace

int main(int argc, char** argv)
{
    const BusyLoops load(LoadPerCore());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const ClientResources resources;
    if (!resources.textsInstalled()) {
        return 1;
    }
    static Roads roads;
    struct NamedRoad
    {
        const char* name;
        Preparation prepare;
        Road road;
    };
    // Viewing only: the document editor opens read-only.
    constexpr unsigned int ViewOnly = 1;
    const NamedRoad named[] = {{"preview", roads.stored(), roads.preview()},
                               {"second_click", roads.firstClick(), roads.secondClick()},
                               {"reader", roads.stored(), roads.reader()},
                               {"editor_chain", roads.stored(), roads.editorChain()},
                               {"message_editor", nullptr, roads.messageEditor()},
                               {"document_editor", nullptr, roads.documentEditor()},
                               {"read_only_document", nullptr, roads.documentEditor(ViewOnly)},
                               {"revision_dock", nullptr, roads.revisionDock()},
                               {"next_click", roads.shownInPreview(), roads.nextClick()},
                               {"next_revision", roads.shownInRevisionDock(), roads.nextRevision()},
                               {"paste", roads.emptyDocument(), roads.paste()}};
    struct NamedProof
    {
        const char* name;
        QStringList programArguments;
    };
    const NamedProof proofs[] = {{"proven", {}}, {"refused", {QStringLiteral("--fault=abort@0")}}};
    struct NamedBody
    {
        std::string name;
        BodyWriter write;
    };
    std::vector<NamedBody> bodies;
    for (const testsupport::HostileBody& body : Bodies()) {
        bodies.push_back({QString::fromLatin1(body.shape).replace(' ', '_').toStdString(), [body] {
                              return ShownBody{body.html, body.words};
                          }});
    }
    for (const Family& family : Families) {
        for (const std::size_t share : {4, 2, 1}) {
            const std::size_t bytes = HostileMaximumBodyBytes / share;
            bodies.push_back({std::string("family/") + family.name + "/" + std::to_string(bytes), [&family, bytes] {
                                  return ShownBody{FamilyBody(family, bytes), QStringLiteral("Closing words")};
                              }});
        }
    }
    for (const std::size_t share : {4, 2, 1}) {
        const int bytes = static_cast<int>(HostileMaximumBodyBytes / share);
        for (int family = 0; family < bodygenerator::GeneratedFamilyCount(); ++family) {
            const QString name = bodygenerator::GeneratedFamilyName(family);
            bodies.push_back({"generated/" + QString(name).replace(QLatin1Char(' '), QLatin1Char('_')).toStdString()
                                  + "/" + std::to_string(bytes),
                              [family, bytes] {
                                  const bodygenerator::GeneratedBody body =
                                      bodygenerator::GeneratedBodyOf(family, bytes);
                                  return ShownBody{body.html, LastNumberedWord(body.words)};
                              }});
        }
    }
    // The library takes a minute to sort out eleven thousand benchmarks, so
    // only those that the filter selects are registered.
    const std::function<bool(const std::string&)> selected = SelectedByFilter(argc, argv);
    for (const NamedProof& proof : proofs) {
        for (const NamedRoad& road : named) {
            for (const NamedBody& body : bodies) {
                const std::string title = std::string("BM_ShowBody/") + proof.name + "/" + road.name + "/" + body.name;
                if (!selected(title + "/iterations:1/real_time")) {
                    continue;
                }
                const bool pasteRefused = !proof.programArguments.isEmpty() && std::string(road.name) == "paste";
                benchmark::RegisterBenchmark(title.c_str(), BM_ShowBody,
                                             pasteRefused ? QStringList() : proof.programArguments,
                                             pasteRefused ? roads.emptyDocument(true) : road.prepare, road.road,
                                             body.write, &roads, load.count())
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(1);
            }
        }
    }
    for (const NamedBody& body : bodies) {
        const std::string title = "BM_ReadBody/" + body.name;
        if (selected(title)) {
            benchmark::RegisterBenchmark(title.c_str(), BM_ReadBody, body.write)->Unit(benchmark::kMillisecond);
        }
        const std::string handedOn = "BM_HandOnBody/" + body.name;
        if (selected(handedOn)) {
            benchmark::RegisterBenchmark(handedOn.c_str(), BM_HandOnBody, body.write)->Unit(benchmark::kMillisecond);
        }
    }
    // As the client does at its start: pages proven in a program of their
    // own (the build's), and the first page waits for no start of that
    // program.
    PageProof::StartSpare();
    WarmUp(roads);
    return RunApplicationBenchmarks(argc, argv);
}
