// Bodies that a hostile sender writes (the shapes that crashed or held the
// client) and the largest honest one (a table of 20,000 rows in 1 MiB), on
// every road that shows a body: the message browser's preview, the reader
// that its second click opens from the rendered page, the message reader
// and the document editor, with the test server answering the addressee and
// chain requests (fixture test.textproto, open session 7).
//
// The message windows read a message again from the server before they show
// it, so each message road first stores its body's message on the server
// (outside the time); the preview reads it as the browser does on a click.
//
// Each benchmark is one body on one road. Its time runs from the click (the
// window's making) until the body is first painted, the reads included: the
// user's wait, also in "first_shown_ms". "longest_hold_after_ms" is the
// longest the window held input after that until the body stood whole and
// laid out: the longest gap between two turns of the event loop, which a
// timer of no interval marks.

#include "benchmarks/eventloopholds.h"
#include "benchmarks/fixturesession.h"
#include "benchmarks/runbenchmarks.h"
#include "library/common/codes.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/textreader.h"
#include "library/network/messagedispatcher.h"
#include "product/client/view/documents/editor/documenteditorview.h"
#include "product/client/view/messages/messagechanges.h"
#include "product/client/view/messages/messageviewer.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/boundeddocument.h"

#include "document3.pb.h"
#include "insertmessagereply3.pb.h"
#include "insertmessagerequest3.pb.h"
#include "message3.pb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t HostileMaximumBodyBytes = 1048576;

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

template <typename Condition>
void RunUntil(Condition condition)
{
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

bool LaidOutWhole(QTextEdit* edit)
{
    if (const auto* reader = qobject_cast<TextReader*>(edit); reader && reader->pagePending()) {
        return false;
    }
    for (const PageSteps* steps : edit->document()->findChildren<PageSteps*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (steps->pending()) {
            return false;
        }
    }
    const QTextBlock last = edit->document()->lastBlock();
    return last.layout() && last.layout()->lineCount() > 0;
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
            m_viewer = std::make_unique<Viewer>();
            m_viewer->display(AsHeldNow(m_listed));
            return m_viewer->reader();
        };
    }

    // The page that the first click rendered and wrote whole.
    Preparation firstClick()
    {
        return [this](const QString& body) {
            m_rendered = AsHeldNow(StoredHostileMessage(body));
            const MessageViewer viewer;
            m_rendered.set_message_chain_cache(
                viewer.messageChainParts(m_rendered, false, false, false, false).first.marked().toStdString());
        };
    }

    Road secondClick()
    {
        return [this](const QString&) { return window(new MessageReaderView(m_rendered, nullptr)); };
    }

    Road reader()
    {
        return [this](const QString&) { return window(new MessageReaderView(m_listed, nullptr)); };
    }

    Road documentEditor()
    {
        return [this](const QString& body) {
            zarv::data::Document document;
            document.set_document_id(9901);
            document.set_document_name("Figures");
            document.set_document_body(body.toStdString());
            document.mutable_document_security_descriptor()->set_permissions(4095);
            auto* editor = new DocumentEditorView(document, nullptr);
            m_window.reset(editor);
            editor->resize(1000, 800);
            editor->show();
            return static_cast<QTextEdit*>(editor->findChild<DocumentEditor*>());
        };
    }

    void clear()
    {
        m_viewer.reset();
        m_window.reset();
    }

private:
    class Viewer : public MessageViewer
    {
    public:
        Viewer()
        {
            chainReader()->setReadOnly(true);
            chainReader()->resize(800, 600);
            chainReader()->show();
        }

        void display(const zarv::data::Message& message) { displayMessageChain(message, false, false, false, false); }
        TextReader* reader() const { return chainReader(); }
    };

    QTextEdit* window(QWidget* window)
    {
        m_window.reset(window);
        window->resize(1000, 800);
        window->show();
        return window->findChild<TextReader*>();
    }

    std::unique_ptr<Viewer> m_viewer;
    std::unique_ptr<QWidget> m_window;
    zarv::data::Message m_listed;
    zarv::data::Message m_rendered;
};

FixtureSession& HostileSession()
{
    static FixtureSession session("test.textproto", 7);
    return session;
}

void BM_ShowBody(benchmark::State& state,
                 Preparation prepare,
                 Road road,
                 const QString& body,
                 const QString& words,
                 Roads* roads)
{
    HostileSession();
    Holds holdsAfter;
    qint64 firstShown = 0;
    qint64 longestHoldAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (prepare) {
            prepare(body);
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        // A widget shown before the body reaches it is watched from then.
        QTextEdit* edit = road(body);
        FirstPaint paint(edit->viewport());
        edit->viewport()->update();
        RunUntil([&paint] { return paint.painted(); });
        firstShown = std::max(firstShown, clock.elapsed());
        holdsAfter.start();
        RunUntil([edit] { return LaidOutWhole(edit); });
        longestHoldAfter = std::max(longestHoldAfter, holdsAfter.stop());
        state.PauseTiming();
        const bool shown = edit->toPlainText().simplified().contains(words);
        roads->clear();
        QCoreApplication::processEvents();
        if (!ResumeAfterCheck(state, shown, "the body's words are not shown")) {
            break;
        }
    }
    state.counters["first_shown_ms"] = static_cast<double>(firstShown);
    state.counters["longest_hold_after_ms"] = static_cast<double>(longestHoldAfter);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    static Roads roads;
    struct NamedRoad
    {
        const char* name;
        Preparation prepare;
        Road road;
    };
    const NamedRoad named[] = {{"preview", roads.stored(), roads.preview()},
                               {"second_click", roads.firstClick(), roads.secondClick()},
                               {"reader", roads.stored(), roads.reader()},
                               {"document_editor", nullptr, roads.documentEditor()}};
    for (const testsupport::HostileBody& body : Bodies()) {
        for (const NamedRoad& each : named) {
            const std::string title = std::string("BM_ShowBody/") + each.name + "/"
                                      + QString::fromLatin1(body.shape).replace(' ', '_').toStdString();
            benchmark::RegisterBenchmark(title.c_str(), BM_ShowBody, each.prepare, each.road, body.html, body.words,
                                         &roads)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        }
    }
    return RunBenchmarks(argc, argv);
}
