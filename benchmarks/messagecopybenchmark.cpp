// The copy of one character of a 1 MiB message in the message reader: a
// body of paragraphs and a body of one long list, stored on the test server
// (fixture test.textproto, open session 7) and shown with the copy box
// checked. A copy is judged on the message and its chain as the server holds
// them now (two reads) and writes only the selection; it must not cost the
// page. Beside it, what judging a copy by building the page again and
// comparing its whole text costs for the same message (the reads of the
// page's addressees and chain included): the cost that a copy must not pay.
// And the copy of the whole page (Select All, Copy, the first read of its
// plain text, of its HTML and of its OpenDocument text), each of which holds
// the window: the selection is taken once, and each format written only when
// it is read. And what giving back what the display changed costs a copy
// of the whole page (displaymarks::Undo, which every road out of the page
// pays) for bodies shown in many frames, at sizes from 32 KiB to 256 KiB,
// to see it grow with the page and not with its square. Past 256 KiB the
// bodies of one-letter tables hold more text objects than a page shows
// rich (PageSteps::MaximumPageObjects, two for each table), and the page
// shows as its plain text, with nothing to undo: a row that shows no frame
// fails.

#include "benchmarks/clientresources.h"
#include "benchmarks/fixturesession.h"
#include "benchmarks/runapplicationbenchmarks.h"
#include "benchmarks/runbenchmarks.h"
#include "library/common/codes.h"
#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/richtext/textreader.h"
#include "library/network/messagedispatcher.h"
#include "product/client/view/messages/messagechanges.h"
#include "product/client/view/messages/messageviewer.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/temporarysettingsstore.h"
#include "tests/support/windowactions.h"

#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "message3.pb.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QString>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr std::size_t BodyBytes = 1024 * 1024;

// A body of about `bytes` bytes: `start`, then `unit` (%1 its number)
// repeated, then `end`.
QString Body(const char* start, const char* unit, const char* end, std::size_t bytes = BodyBytes)
{
    QString body = QString::fromLatin1(start);
    const QString closing = QString::fromLatin1(end);
    for (int n = 0; static_cast<std::size_t>(body.size() + closing.size()) < bytes; ++n) {
        body += QString::fromLatin1(unit).replace(QLatin1String("%1"), QString::number(n));
    }
    return body + closing;
}

QString Paragraphs()
{
    return Body("", "<p>Paragraph %1 of ordinary words in a document.</p>", "<p>Closing words</p>");
}

QString LongList()
{
    return Body("<ol>", "<li>item %1</li>", "</ol><p>Closing words</p>");
}

QString LargeTable()
{
    return Body("<table border=\"1\">", "<tr><td>cell %1</td><td>words</td></tr>", "</table><p>Closing words</p>");
}

QString LongToken()
{
    return Body("<p>", "token%1-", "</p><p>Closing words</p>");
}

// Bodies that the page shows in many frames, by the size of the body.
const std::pair<const char*, std::function<QString(std::size_t)>> ManyFrames[] = {
    {"one_letter_tables",
     [](std::size_t bytes) { return Body("", "<table><tr><td>a</td></tr></table>", "<p>Closing words</p>", bytes); }},
    {"words_after_tables",
     [](std::size_t bytes) {
         return Body("", "<table border=\"1\"><tr><td>cell %1</td></tr></table>after %1 <b>bold</b>",
                     "<p>Closing words</p>", bytes);
     }},
    {"paragraphs",
     [](std::size_t bytes) { return Body("", "<p>Paragraph %1 of words.</p>", "<p>Closing words</p>", bytes); }},
};

// The message as its author (user 2) wrote it, with every right of its
// text, stored on the server and as its addressee's list holds it.
zarv::data::Message Stored(const QString& body)
{
    zarv::data::InsertMessageRequest request;
    zarv::data::Message& message = *request.mutable_message();
    message.set_message_user_id(2);
    message.mutable_message_sender()->set_user_id(2);
    message.set_message_subject("Figures");
    message.set_message_body(body.toStdString());
    message.mutable_message_security_descriptor()->set_permissions(0x7f);
    MessageDispatcher dispatcher(common::InsertMessage, common::Untagged, request.SerializeAsString());
    zarv::data::InsertMessageReply reply;
    zarv::data::Message listed = message;
    if (dispatcher.dispatch() && reply.ParseFromString(dispatcher.getReply()) && reply.return_code() == 1) {
        listed.set_message_id(reply.message_id());
    }
    listed.set_message_user_is_recipient(true);
    return listed;
}

FixtureSession& Session()
{
    static FixtureSession session("test.textproto", 7);
    return session;
}

// Whether the pane came to hold its page whole within a minute.
bool WaitWhole(const TextReader& pane)
{
    QElapsedTimer limit;
    limit.start();
    while (pane.pagePending()) {
        if (limit.elapsed() > 60000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// A reader of `body` stored as a message, its copy box checked, shown whole;
// nothing (the benchmark skipped) when it is not.
std::unique_ptr<MessageReaderView> ReaderShowingWhole(benchmark::State& state, const QString& body)
{
    Session();
    const zarv::data::Message message = Stored(body);
    auto reader = std::make_unique<MessageReaderView>(message, nullptr);
    reader->resize(1000, 800);
    reader->show();
    reader->findChild<QCheckBox*>(QStringLiteral("filterCopiedToClipboard"))->setChecked(true);
    if (!message.has_message_id() || !WaitWhole(*reader->findChild<TextReader*>())) {
        state.SkipWithError("the message is not shown whole");
        return nullptr;
    }
    return reader;
}

// Copy in the reader, the copy box checked and one character selected.
void BM_CopyOneCharacter(benchmark::State& state, const QString& body)
{
    const std::unique_ptr<MessageReaderView> reader = ReaderShowingWhole(state, body);
    if (!reader) {
        return;
    }
    auto* pane = reader->findChild<TextReader*>();
    // One letter of the body half way through it (not of the numbers that
    // the reader writes before the items of a long list, which leave
    // nothing).
    QTextCursor one =
        pane->document()->find(QRegularExpression(QStringLiteral("[a-z]")), pane->document()->characterCount() / 2);
    pane->setTextCursor(one);
    QAction* copy = testsupport::WindowAction(*reader, "Copy");
    for (auto _ : state) {
        QGuiApplication::clipboard()->clear();
        copy->trigger();
        state.PauseTiming();
        // The toolkit writes a piece of a list item on a line of its own.
        const bool copied = QGuiApplication::clipboard()->text().simplified() == one.selectedText();
        if (!ResumeAfterCheck(state, copied && one.selectedText().size() == 1,
                              "one character did not reach the clipboard")) {
            break;
        }
    }
    state.counters["body_bytes"] = static_cast<double>(body.toUtf8().size());
}

// Select All and Copy in the reader, then the first read of the copy's plain
// text, of its HTML and of its OpenDocument text (a paste, or another program
// taking it): each is one
// hold of the window, counted apart (in ms, the mean of the runs); the time
// is the whole.
void BM_CopyWholePage(benchmark::State& state, const QString& body)
{
    const std::unique_ptr<MessageReaderView> reader = ReaderShowingWhole(state, body);
    if (!reader) {
        return;
    }
    auto* pane = reader->findChild<TextReader*>();
    QAction* copy = testsupport::WindowAction(*reader, "Copy");
    double selecting = 0;
    double copying = 0;
    double readingText = 0;
    double readingHtml = 0;
    double readingOdf = 0;
    QElapsedTimer hold;
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->clear();
        pane->setTextCursor(QTextCursor(pane->document()));
        state.ResumeTiming();
        hold.start();
        pane->selectAll();
        selecting += static_cast<double>(hold.nsecsElapsed()) / 1e6;
        hold.start();
        copy->trigger();
        copying += static_cast<double>(hold.nsecsElapsed()) / 1e6;
        hold.start();
        const QString text = QGuiApplication::clipboard()->text();
        readingText += static_cast<double>(hold.nsecsElapsed()) / 1e6;
        hold.start();
        const QByteArray html = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/html"));
        readingHtml += static_cast<double>(hold.nsecsElapsed()) / 1e6;
        hold.start();
        const QByteArray odf =
            QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("application/vnd.oasis.opendocument.text"));
        readingOdf += static_cast<double>(hold.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        const bool copied = text.contains(QStringLiteral("Closing words")) && html.contains("Closing words")
                            && odf.startsWith("PK\x03\x04");
        if (!ResumeAfterCheck(state, copied, "the page did not reach the clipboard")) {
            break;
        }
    }
    const auto mean = benchmark::Counter::kAvgIterations;
    state.counters["select_all_ms"] = benchmark::Counter(selecting, mean);
    state.counters["copy_ms"] = benchmark::Counter(copying, mean);
    state.counters["read_text_ms"] = benchmark::Counter(readingText, mean);
    state.counters["read_html_ms"] = benchmark::Counter(readingHtml, mean);
    state.counters["read_odf_ms"] = benchmark::Counter(readingOdf, mean);
    state.counters["body_bytes"] = static_cast<double>(body.toUtf8().size());
}

// What leaves the reader's whole page is its copy with every change the
// display made given back (displaymarks::Undo): that alone is timed, on a
// copy of the page made before each run.
void BM_UndoWholePage(benchmark::State& state, const QString& body)
{
    const std::unique_ptr<MessageReaderView> reader = ReaderShowingWhole(state, body);
    if (!reader) {
        return;
    }
    QTextCursor all(reader->findChild<TextReader*>()->document());
    all.select(QTextCursor::Document);
    const QTextDocumentFragment page(all);
    const int shownFrames = static_cast<int>(all.document()->rootFrame()->childFrames().size());
    if (shownFrames == 0) {
        state.SkipWithError("the page shows as its plain text: no mark to undo");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TextDocument copy(nullptr, TextDocument::Use::ParsedOnly);
        copy.setUndoRedoEnabled(false);
        QTextCursor(&copy).insertFragment(page);
        state.ResumeTiming();
        displaymarks::Undo(copy);
        state.PauseTiming();
        frames = static_cast<int>(copy.rootFrame()->childFrames().size());
        if (!ResumeAfterCheck(state, copy.toPlainText().contains(QStringLiteral("Closing words")),
                              "the page's words did not stay")) {
            break;
        }
    }
    state.counters["body_bytes"] = static_cast<double>(body.toUtf8().size());
    state.counters["frames_shown"] = shownFrames;
    state.counters["frames_left"] = frames;
}

// The page of the same message built again and its whole text compared with
// the page shown: what a judgement that rebuilds the page pays.
void BM_PageBuiltAgainToCompare(benchmark::State& state, const QString& body)
{
    Session();
    const zarv::data::Message message = AsHeldNow(Stored(body));
    const MessageViewer viewer;
    const QString shown = viewer.messageChainParts(message, true, false, false, false).first.joined();
    for (auto _ : state) {
        const bool same = viewer.messageChainParts(message, true, false, false, false).first.joined() == shown;
        state.PauseTiming();
        if (!ResumeAfterCheck(state, same, "the page built again differs")) {
            break;
        }
    }
    state.counters["body_bytes"] = static_cast<double>(body.toUtf8().size());
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const ClientResources resources;
    if (!resources.textsInstalled()) {
        return 1;
    }
    // The readers store their geometry in a settings store of their own.
    testsupport::TemporarySettingsStore store(QStringLiteral("messagecopy_benchmark"));
    const QString paragraphs = Paragraphs();
    const QString list = LongList();
    const QString table = LargeTable();
    const QString token = LongToken();
    for (const auto& [name, body] : {std::pair<const char*, const QString*>{"paragraphs", &paragraphs},
                                     std::pair<const char*, const QString*>{"long_list", &list},
                                     std::pair<const char*, const QString*>{"large_table", &table},
                                     std::pair<const char*, const QString*>{"long_token", &token}}) {
        benchmark::RegisterBenchmark((std::string("BM_CopyOneCharacter/") + name).c_str(), BM_CopyOneCharacter, *body)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_CopyWholePage/") + name).c_str(), BM_CopyWholePage, *body)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark((std::string("BM_PageBuiltAgainToCompare/") + name).c_str(),
                                     BM_PageBuiltAgainToCompare, *body)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const auto& [name, body] : ManyFrames) {
        for (const std::size_t bytes : {BodyBytes / 32, BodyBytes / 16, BodyBytes / 8, BodyBytes / 4}) {
            benchmark::RegisterBenchmark(
                (std::string("BM_UndoWholePage/") + name + "/" + std::to_string(bytes)).c_str(),
                [text = body(bytes)](benchmark::State& state) { BM_UndoWholePage(state, text); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(3);
        }
    }
    return RunApplicationBenchmarks(argc, argv);
}
