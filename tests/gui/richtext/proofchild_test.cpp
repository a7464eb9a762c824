// A page proven apart: the program that proves it (product/proof) talks to
// the proof through a socket, puts each step into one document after the
// steps before it, and answers with the processor time each took. The proof
// kills it once the verdict is in, once a step runs past its allowance, or
// once the page is abandoned, and a step that spends past its allowance of
// processor time ends it there; a program that crashes, falls silent or
// answers garbled shows the page plain. A program that cannot answer (it
// cannot start, is never ready, crashes, or gives no answer within the
// wall's cap: a busy machine gave it no processor, or it was stopped) is no
// verdict on the page: its line says that the formatting could not be
// checked, not that it was too costly. Wall time is the proofs' own clock,
// which only the tests move.

#include "library/common/addresssanitizer.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofchild.h"
#include "library/gui/proof/prooflayout.h"
#include "library/gui/proof/proofpipe.h"
#include "library/gui/proof/proofprocess.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/pastesteps.h"
#include "library/gui/richtext/plainshowing.h"
#include "tests/support/pageofsteps.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/qtmessagecapture.h"
#include "tests/support/scopedenvironmentvariable.h"
#include "tests/support/turnuntil.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QFont>
#include <QIODevice>
#include <QMetaObject>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QWidget>
#include <QtGlobal>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::HeldProofStep;
using testsupport::ProofClock;
using testsupport::TurnUntil;

// A page of `steps` steps of one paragraph each.
HtmlParts ParagraphSteps(int steps)
{
    return testsupport::PageOfSteps(steps, QStringLiteral("word"));
}

// Whether process `pid` is gone, reaped.
bool Gone(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0;
}

// What the kernel tells of process `pid` in its file `file`; empty once it
// is gone.
QByteArray ProcessFile(qint64 pid, const char* file)
{
    QFile read(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
}

// Whether program `pid` waits for its page on its socket: it said it was
// ready, and looks for the page's first message.
bool WaitsForItsPage(qint64 pid)
{
    return ProcessFile(pid, "wchan").contains("poll");
}

// Whether process `pid` stands stopped (SIGSTOP).
bool Stopped(qint64 pid)
{
    const QByteArray stat = ProcessFile(pid, "stat");
    return stat.mid(stat.lastIndexOf(')') + 1).trimmed().startsWith('T');
}

// The lines a page's proof tells the terminal that its formatting could not
// be checked.
std::vector<std::string> UncheckedLines(testsupport::QtMessageCapture& capture)
{
    std::vector<std::string> lines = capture.take();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) {
                                   return line.find("formatting could not be checked") == std::string::npos;
                               }),
                lines.end());
    return lines;
}

// The words of the line that tells the terminal why a page could not be
// checked, for each reason a program of its own leaves it so once it was
// ready.
const char* ToldWhy(PageProof::Why why)
{
    switch (why) {
    case PageProof::Why::ProgramFailed:
        return "as it proved the page";
    case PageProof::Why::StepWallCap:
        return "did not answer for a step within";
    case PageProof::Why::FirstStepWallCap:
        return "did not answer for the first step within";
    case PageProof::Why::WholeWallCap:
        return "did not prove the page within";
    case PageProof::Why::WindowStepWallCap:
        return "a window's step held the user's thread past";
    default:
        return "(no line)";
    }
}

// The lines above a page shown plain.
QString TooCostlyLine()
{
    return QCoreApplication::translate("PageSteps", "FormattingTooCostly");
}
QString UncheckedLine()
{
    return QCoreApplication::translate("PageSteps", "FormattingUnchecked");
}

// A program in `folder` named `name` that runs `script` in the shell: a
// stand-in for a proof program that never answers as one does.
QString StandInProgram(const QTemporaryDir& folder, const char* name, const QString& script)
{
    const QString path = folder.filePath(QLatin1String(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QString();
    }
    file.write("#!/bin/sh\n" + script.toLocal8Bit() + "\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Waits, where the stand-in `program` does otherwise once a run of it has
// marked itself ("$0.ran"), until the spare started first has: on a busy
// machine the shell of the spare started after it could mark it first.
bool FirstRunMarked(const QString& program)
{
    QFile script(program);
    if (!script.open(QIODevice::ReadOnly) || !script.readAll().contains("$0.ran")) {
        return true;
    }
    return testsupport::TurnUntil([&program] { return QFileInfo::exists(program + QStringLiteral(".ran")); });
}

// Two ends of a socket, closed with it.
struct SocketPair
{
    SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0); }
    ~SocketPair()
    {
        close(ends[0]);
        close(ends[1]);
    }
    int ends[2] = {-1, -1};
};

TEST(ProofPipeTest, TheLayoutCrossesWhole)
{
    proofpipe::Setup setup;
    setup.layout.font = QFont(QStringLiteral("DejaVu Serif"), 13);
    setup.layout.font.setBold(true);
    setup.layout.textWidth = 517.5;
    setup.layout.viewHeight = 333;
    setup.layout.documentMargin = 7;
    setup.layout.indentWidth = 21;
    setup.layout.defaultStyleSheet = QStringLiteral("p { margin: 0 }");
    setup.layout.textOption.setWrapMode(QTextOption::WrapAnywhere);
    setup.layout.textOption.setAlignment(Qt::AlignRight);
    setup.layout.textOption.setTabStopDistance(33);
    setup.layout.textOption.setTextDirection(Qt::RightToLeft);
    setup.pictureFolders = QStringList{QStringLiteral("/a"), QStringLiteral("/b")};
    setup.envelopeStart = QStringLiteral("<html><body>");
    setup.envelopeEnd = QStringLiteral("</body></html>");

    SocketPair socket;
    const proofpipe::Channel from(socket.ends[0], proofpipe::MaximumToProgram);
    const proofpipe::Channel to(socket.ends[1], proofpipe::MaximumToProgram);
    ASSERT_TRUE(from.send(proofpipe::SetupFrame(setup)));
    const std::optional<proofpipe::Message> message = to.receive();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, proofpipe::Kind::Setup);
    const std::optional<proofpipe::Setup> read = proofpipe::ReadSetup(message->fields);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->layout.laysOutAs(setup.layout));
    EXPECT_EQ(read->layout.viewHeight, 333);
    EXPECT_EQ(read->pictureFolders, setup.pictureFolders);
    EXPECT_EQ(read->envelopeStart, setup.envelopeStart);
    EXPECT_EQ(read->envelopeEnd, setup.envelopeEnd);
}

// What a program that went wrong may write: every such frame is garbled,
// never a message.
TEST(ProofPipeTest, AGarbledFrameIsNoMessage)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray result = proofpipe::ResultFrame(proofpipe::Result{false, 12, 40});
    const Case cases[] = {
        {"a kind unknown", QByteArray("\x00\x00\x00\x02\x7f\x01", 6)},
        {"no kind", QByteArray("\x00\x00\x00\x00", 4)},
        {"longer than a result may be", QByteArray("\x00\x10\x00\x00\x05", 5)},
        {"cut short", result.left(result.size() - 2)},
        {"nothing", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocketPair socket;
        ASSERT_EQ(write(socket.ends[1], c.bytes.constData(), static_cast<size_t>(c.bytes.size())), c.bytes.size());
        shutdown(socket.ends[1], SHUT_WR);
        const proofpipe::Channel channel(socket.ends[0], proofpipe::MaximumFromProgram);
        const std::optional<proofpipe::Message> message = channel.receive();
        EXPECT_FALSE(message && proofpipe::ReadResult(message->fields));
    }
    // A result with fields left over, or too few.
    QByteArray fields = result.mid(5);
    EXPECT_TRUE(proofpipe::ReadResult(fields));
    EXPECT_FALSE(proofpipe::ReadResult(fields + "x"));
    EXPECT_FALSE(proofpipe::ReadResult(fields.left(fields.size() - 1)));
}

// The bands the program paints for a step hold every view of it: each view
// at the window's size that shows a block of the step lies inside one band
// (two views high) whole, wherever the user scrolls; and a step paints a
// few bands more than it is views high, not more.
TEST(ProofLayoutTest, EveryViewOfAStepLiesInsideOneBand)
{
    constexpr qreal View = 300;
    QString paragraphs;
    for (int line = 0; line < 200; ++line) {
        paragraphs += QStringLiteral("<p>Paragraph %1 of ordinary words</p>").arg(line);
    }
    QString stacked;
    for (int line = 0; line < 50; ++line) {
        stacked += QStringLiteral("<p style=\"margin:0;line-height:0\">stacked %1</p>").arg(line);
    }
    QString tall = QStringLiteral("<p>");
    for (int line = 0; line < 200; ++line) {
        tall += QStringLiteral("line %1<br>").arg(line);
    }
    tall += QStringLiteral("</p>");
    struct Case
    {
        const char* name;
        QString html;
        // The step's first block, and the share of its height above the
        // step (a step that joins the page's last block).
        int first;
        qreal joinedBelow;
    };
    const Case cases[] = {
        {"the first step", paragraphs, 0, 0},
        {"a later step", paragraphs, 120, 0},
        {"lines stacked below the first view", paragraphs + stacked, 200, 0},
        {"one tall block", paragraphs + tall, 200, 0},
        {"the lower half of one tall block", paragraphs + tall, 200, 0.5},
        {"the last block alone", paragraphs, 199, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProofLayout layout;
        layout.viewHeight = View;
        QTextDocument document;
        layout.setUp(document);
        document.setHtml(c.html);
        const QTextBlock first = document.findBlockByNumber(c.first);
        ASSERT_TRUE(first.isValid());
        const QRectF firstRect = document.documentLayout()->blockBoundingRect(first);
        const qreal below = firstRect.top() + c.joinedBelow * firstRect.height();
        const std::vector<qreal> bands = layout.bandsOf(document, first, below);
        qreal top = document.size().height();
        qreal bottom = 0;
        std::vector<QRectF> rects;
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            rects.push_back(document.documentLayout()->blockBoundingRect(block));
            if (block == first) {
                rects.back().setTop(below);
            }
            top = std::min(top, rects.back().top());
            bottom = std::max(bottom, rects.back().bottom());
        }
        EXPECT_LE(static_cast<qreal>(bands.size()), (bottom - top) / View + 3);
        for (qreal y = 0; y < document.size().height(); y += 3) {
            const bool shows = std::any_of(rects.begin(), rects.end(), [y](const QRectF& rect) {
                return rect.top() < y + View && rect.bottom() >= y;
            });
            const bool inside = std::any_of(bands.begin(), bands.end(),
                                            [y](qreal band) { return band <= y && y + View <= band + 2 * View; });
            if (shows && !inside) {
                ADD_FAILURE() << "the view from " << y << " lies in no band";
                break;
            }
        }
    }
}

// The program puts each step into the one page, after the steps before it:
// the page it answers for grows with every step.
TEST(ProofProgramTest, ProvesEachStepInThePageItJoins)
{
    const std::unique_ptr<ProofProcess> program = ProofProcess::Start(ProofProgram(), {});
    ASSERT_NE(program, nullptr);
    const proofpipe::Channel channel(program->fd(), proofpipe::MaximumFromProgram);
    std::optional<proofpipe::Message> ready = channel.receive();
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->kind, proofpipe::Kind::Ready);

    const HtmlParts page = ParagraphSteps(3);
    proofpipe::Setup setup;
    setup.layout.viewHeight = 300;
    setup.envelopeStart = page.envelopeStart();
    setup.envelopeEnd = page.envelopeEnd();
    ASSERT_TRUE(channel.send(proofpipe::SetupFrame(setup)));

    // A start that shows no character yet asks for more.
    const std::optional<proofpipe::Result> nothing = channel.answer(proofpipe::FirstFrame(QString()));
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->empty);
    int next = 0;
    std::vector<qreal> heights;
    std::optional<proofpipe::Result> step = channel.answer(proofpipe::FirstFrame(page.stepContent(next)));
    ASSERT_TRUE(step);
    EXPECT_FALSE(step->empty);
    EXPECT_GE(step->cpuMilliseconds, 0);
    heights.push_back(step->height);
    while (next < page.count()) {
        step = channel.answer(proofpipe::StepFrame(page.stepPage(next)));
        ASSERT_TRUE(step);
        EXPECT_FALSE(step->empty);
        heights.push_back(step->height);
    }
    ASSERT_EQ(heights.size(), 3U);
    EXPECT_GT(heights[0], 0);
    EXPECT_GT(heights[1], heights[0]) << "a step proven in a page of its own";
    EXPECT_GT(heights[2], heights[1]) << "a step proven in a page of its own";
    const pid_t pid = program->pid();
    program->end();
    EXPECT_TRUE(Gone(pid));
}

// A page whose first step is many views tall (some 300 lines at a view of
// 300 px) below `head` (of one line), then a short one, or (`alone`) whose
// one step ends with that short one.
HtmlParts PageOfATallFirstStep(bool alone = false, const QString& head = QString())
{
    HtmlParts page;
    page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    const QString lines = head + QStringLiteral("<p>line</p>").repeated(300);
    if (alone) {
        page.appendPart(lines + QStringLiteral("<p>last</p>"));
    } else {
        page.appendPart(lines);
        page.appendBlockPart(QStringLiteral("<p>last</p>"));
    }
    page.setPlainText(QStringLiteral("line\n").repeated(head.isEmpty() ? 300 : 301) + QStringLiteral("last"));
    return page;
}

// The program answers for a step once it is laid out and its first band is
// painted, and tells the paint of each band below it after that, one message
// each, before it takes the next step.
TEST(ProofProgramTest, AnswersAtAStepsFirstBandAndTellsEachBandBelow)
{
    const std::unique_ptr<ProofProcess> program = ProofProcess::Start(ProofProgram(), {});
    ASSERT_NE(program, nullptr);
    const proofpipe::Channel channel(program->fd(), proofpipe::MaximumFromProgram);
    ASSERT_TRUE(channel.receive());
    const HtmlParts page = PageOfATallFirstStep();
    proofpipe::Setup setup;
    setup.layout.viewHeight = 300;
    setup.envelopeStart = page.envelopeStart();
    setup.envelopeEnd = page.envelopeEnd();
    ASSERT_TRUE(channel.send(proofpipe::SetupFrame(setup)));
    int next = 0;
    const std::optional<proofpipe::Result> first = channel.answer(proofpipe::FirstFrame(page.stepContent(next)));
    ASSERT_TRUE(first);
    // Every view of the step's height lies in one band, a view apart.
    EXPECT_GE(first->bandsBelow, static_cast<int>(first->height / setup.layout.viewHeight) - 1);
    for (int band = 0; band < first->bandsBelow; ++band) {
        const std::optional<qint64> took = channel.painted();
        ASSERT_TRUE(took) << "band " << band;
        EXPECT_GE(*took, 0);
    }
    const std::optional<proofpipe::Result> last = channel.answer(proofpipe::StepFrame(page.stepPage(next)));
    ASSERT_TRUE(last) << "a band told after its step's answer is taken for it";
    EXPECT_GT(last->height, first->height);
}

// The soft limit `name` of process `pid`, as /proc tells it.
QString SoftLimit(pid_t pid, const QString& name)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly)) {
        return QString();
    }
    for (const QString& line : QString::fromLatin1(limits.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(name)) {
            return line.mid(name.size()).simplified().section(QLatin1Char(' '), 0, 0);
        }
    }
    return QString();
}

// The program leaves no core, and takes no more address space than its
// bound (none under AddressSanitizer, which reserves terabytes of it).
TEST(ProofProgramTest, ItsMemoryIsBounded)
{
    const std::unique_ptr<ProofProcess> program = ProofProcess::Start(ProofProgram(), {});
    ASSERT_NE(program, nullptr);
    // Bounded as it starts, before it says it is ready.
    const std::optional<proofpipe::Message> ready =
        proofpipe::Channel(program->fd(), proofpipe::MaximumFromProgram).receive();
    ASSERT_TRUE(ready);
    EXPECT_EQ(SoftLimit(program->pid(), QStringLiteral("Max core file size")), QStringLiteral("0"));
#if QUENLARK_ADDRESS_SANITIZER
    const QString addressSpace = QStringLiteral("unlimited");
#else
    const QString addressSpace = QString::number(ProofChild::MemoryBytes);
#endif
    EXPECT_EQ(SoftLimit(program->pid(), QStringLiteral("Max address space")), addressSpace);
}

// A kill ends the program by itself, from any thread, before anything reaps
// it: a program left to run on while its page is judged holds a core.
TEST(ProofProgramTest, AKillEndsTheProgramAtOnce)
{
    const std::unique_ptr<ProofProcess> program = ProofProcess::Start(ProofProgram(), {});
    ASSERT_NE(program, nullptr);
    // Ready, it waits for a page on its socket for as long as it is open.
    ASSERT_TRUE(proofpipe::Channel(program->fd(), proofpipe::MaximumFromProgram).receive());
    program->kill();
    // Its end, left for end() to reap. A kill that sent nothing leaves this
    // wait to the test's time-out.
    siginfo_t ended{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(program->pid()), &ended, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(ended.si_code, CLD_KILLED);
    EXPECT_EQ(ended.si_status, SIGKILL);
}

class ProofChildTest : public ::testing::Test
{
protected:
    ProofChildTest() { proveBy(QString()); }
    ~ProofChildTest() override { EXPECT_TRUE(PageProof::EndWorkers(60'000)); }

    // The fixture's edit and steps have their pages proven by `program` with
    // `arguments` (the built one when empty), on the test's clock.
    void proveBy(const QString& program, const QStringList& arguments = {})
    {
        m_seams = m_clock.seams(PageProof::Mode::Child, program, arguments);
        ProofSeams::Give(m_edit, m_seams);
        m_steps.setSeams(m_seams);
    }
    // The next programs do `fault` (ProofChild::FaultsOf); the spare is one
    // of them, whose process this gives.
    qint64 spareDoing(const QString& fault)
    {
        proveBy(ProofProgram(), fault.isEmpty() ? QStringList() : QStringList{fault});
        PageProof::StartSpare(m_seams);
        return PageProof::spareProcess();
    }

    ProofClock m_clock;
    ProofSeams m_seams;
    QTextEdit m_edit;
    PageSteps m_steps{m_edit};
};

TEST_F(ProofChildTest, AnOrdinaryPageIsProvenWholeAndShownRich)
{
    const qint64 program = spareDoing(QString());
    ASSERT_GT(program, 0);
    m_steps.show(ParagraphSteps(4));
    ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
    EXPECT_FALSE(m_steps.showsPlain());
    EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("word0\nword1\nword2\nword3"));
    // Nothing of the proof outlives its verdict; a new spare waits.
    EXPECT_TRUE(TurnUntil([&] { return PageProof::workersRunning() == 0; }));
    EXPECT_TRUE(Gone(program));
    EXPECT_GT(PageProof::spareProcess(), 0);
    EXPECT_NE(PageProof::spareProcess(), program);
}

// A program that goes wrong at a step: the page shows as its plain text,
// every word, under the line of why, and the program is gone. A step past
// its allowance finds the page too costly, by what the program answered for
// it or, where it spends on without an answer, by the program's own timer; a
// program that crashes, answers garbled or gives no answer within the wall's
// cap leaves the page unchecked, and the terminal is told why.
TEST_F(ProofChildTest, AProgramThatGoesWrongShowsThePagePlain)
{
    using Why = PageProof::Why;
    struct Case
    {
        const char* fault;
        // Whether only the wall clock finds it (it never answers: silent,
        // or stopped, when its processor's clock stands still too).
        bool silent;
        // The step it goes wrong at.
        int step;
        Why why;
    };
    const Case cases[] = {
        {"--fault=abort@1", false, 1, Why::ProgramFailed},
        {"--fault=garble@1", false, 1, Why::ProgramFailed},
        // Its answer is past the allowance, within the program's timer.
        {"--fault=spin@1", false, 1, Why::StepProcessorTime},
        {"--fault=spin@0", false, 0, Why::StepProcessorTime},
        {"--fault=silent@1", true, 1, Why::StepWallCap},
        {"--fault=abort@0", false, 0, Why::ProgramFailed},
        {"--fault=silent@0", true, 0, Why::StepWallCap},
        {"--fault=stop@1", true, 1, Why::StepWallCap},
        {"--fault=stop@0", true, 0, Why::StepWallCap},
        // A step that burns the processor without end is ended by what it
        // spent: the proofs' clock stands still, and the wall's cap would
        // never come.
        {"--fault=burn@1", false, 1, Why::StepProcessorTimer},
        {"--fault=burn@0", false, 0, Why::StepProcessorTimer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        testsupport::QtMessageCapture capture;
        const qint64 program = spareDoing(QString::fromLatin1(c.fault));
        ASSERT_GT(program, 0);
        // The step the worker last began, once its program was ready, and
        // the steps the program answered for.
        const auto begun = std::make_shared<std::atomic<int>>(-1);
        const auto answered = std::make_shared<std::atomic<int>>(0);
        m_clock.setStepHook([begun](int step) { *begun = step; });
        m_clock.setSentHook([answered](const ProofLayout&, const QString&) { ++*answered; });
        m_steps.show(ParagraphSteps(3));
        if (c.silent) {
            // The wall's cap, counted on the proofs' clock as it runs on
            // from the step that falls silent.
            ASSERT_TRUE(TurnUntil([&] {
                if (*begun >= c.step) {
                    m_clock.advance(PageProof::StepAllowance);
                }
                return !m_steps.pending();
            }));
        } else {
            ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
        }
        m_clock.setStepHook(nullptr);
        m_clock.setSentHook(nullptr);
        const bool unchecked = PageProof::Unchecks(c.why);
        EXPECT_TRUE(m_steps.showsPlain());
        EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("word0\nword1\nword2"));
        EXPECT_EQ(PlainShowing::NoticeOf(m_edit.document()), unchecked ? UncheckedLine() : TooCostlyLine());
        const std::vector<std::string> told = UncheckedLines(capture);
        if (unchecked) {
            ASSERT_EQ(told.size(), 1U);
            EXPECT_NE(told.front().find(ToldWhy(c.why)), std::string::npos) << told.front();
        } else {
            EXPECT_TRUE(told.empty()) << told.front();
            // Too costly by the program's answer for the step, or by its
            // timer, which ended it before it answered.
            EXPECT_EQ(answered->load(), c.step + (c.why == Why::StepProcessorTime ? 1 : 0));
        }
        EXPECT_TRUE(TurnUntil([&] { return Gone(program); }));
        EXPECT_TRUE(TurnUntil([&] { return PageProof::workersRunning() == 0; }));
    }
}

// Every road that turns a page plain names why, and only what the page cost
// finds it too costly: a wall's cap, which a busy machine reaches with a
// cheap page, leaves it unchecked.
TEST(PageProofWhyTest, OnlyWhatAPageCostFindsItTooCostly)
{
    using Why = PageProof::Why;
    const struct
    {
        Why why;
        bool unchecked;
    } roads[] = {
        {Why::None, false},
        {Why::StepProcessorTime, false},
        {Why::StepProcessorTimer, false},
        {Why::WindowStepProcessorTime, false},
        {Why::WholeCost, false},
        {Why::WholeForeseen, false},
        {Why::Refused, false},
        {Why::ProgramNotReady, true},
        {Why::ProgramFailed, true},
        {Why::StepWallCap, true},
        {Why::FirstStepWallCap, true},
        {Why::WholeWallCap, true},
        {Why::WindowStepWallCap, true},
    };
    // Every road, in the order it is declared.
    ASSERT_EQ(static_cast<int>(std::size(roads)), static_cast<int>(Why::WindowStepWallCap) + 1);
    for (int road = 0; road < static_cast<int>(std::size(roads)); ++road) {
        SCOPED_TRACE(road);
        EXPECT_EQ(static_cast<int>(roads[road].why), road);
        EXPECT_EQ(PageProof::Unchecks(roads[road].why), roads[road].unchecked);
    }
}

// A program that a busy machine gives no processor is no verdict on its page:
// one stopped at a step (by the test, as the system holds a program up) and
// resumed before the wall's cap is judged by its processor time, and its page
// stays rich; one held past the cap leaves its page unchecked, with its line,
// and the terminal is told why, never that the page was too costly. So too
// the program that proves the rest of a page again in the layout of its
// window, resized since: held as it lays out again the steps the window
// shows already (it stops itself there, as the machine would hold it up), it
// stands under the cap of the first step, counted from its word that it was
// ready.
TEST_F(ProofChildTest, AProgramTheMachineHoldsUpIsNoVerdictOnItsPage)
{
    using Why = PageProof::Why;
    constexpr qint64 Cap = PageProof::StepAllowance * PageProof::ChildWallFactor;
    constexpr qint64 FirstCap = PageProof::FirstStepAllowance * PageProof::ChildWallFactor;
    // Where the program stands held.
    enum class Held
    {
        AtTheSecondStep,
        ProvingAgainAfterAResize
    };
    const struct
    {
        const char* name;
        Held where;
        qint64 held;
        // Why the page shows plain; Why::None where it stays rich.
        Why why;
    } cases[] = {
        {"resumed at the wall's cap", Held::AtTheSecondStep, Cap, Why::None},
        {"held past the wall's cap", Held::AtTheSecondStep, Cap + 1, Why::StepWallCap},
        {"proving again, resumed at the first step's cap", Held::ProvingAgainAfterAResize, FirstCap, Why::None},
        {"proving again, held past the first step's cap", Held::ProvingAgainAfterAResize, FirstCap + 1,
         Why::FirstStepWallCap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::QtMessageCapture capture;
        // The proofs' clock, and how often the user's thread has read it: its
        // watchdog looks at it.
        struct Clock
        {
            std::atomic<qint64> now{0};
            std::atomic<int> looks{0};
            const std::thread::id owner = std::this_thread::get_id();
        };
        const auto clock = std::make_shared<Clock>();
        const QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        qint64 program = 0;
        if (c.where == Held::AtTheSecondStep) {
            program = spareDoing(QString());
            ASSERT_GT(program, 0);
        } else {
            // The first program runs as built; every one after it (the spare
            // started as the first was taken) stops itself as its first step
            // begins, once it said it was ready and was sent its page.
            const QString stopsOnceAgain = StandInProgram(
                folder, "stops-once-again",
                QStringLiteral("if [ -e \"$0.ran\" ]; then exec '%1' \"$@\" --fault=stop@0; fi\n: > \"$0.ran\"\n"
                               "exec '%1' \"$@\"")
                    .arg(ProofProgram()));
            proveBy(stopsOnceAgain);
            PageProof::StartSpare(m_seams);
            ASSERT_TRUE(FirstRunMarked(stopsOnceAgain));
            m_edit.resize(400, 300);
            m_edit.show();
            QCoreApplication::processEvents();
        }
        m_seams.clock = [clock] {
            if (std::this_thread::get_id() == clock->owner) {
                ++clock->looks;
            }
            return clock->now.load();
        };
        ProofSeams::Give(m_edit, m_seams);
        m_steps.setSeams(m_seams);
        if (c.where == Held::AtTheSecondStep) {
            // Stopped as its second step begins, before the step is sent.
            const auto stopped = std::make_shared<std::atomic<bool>>(false);
            m_clock.setStepHook([program, stopped](int step) {
                if (step != 1) {
                    return;
                }
                ::kill(static_cast<pid_t>(program), SIGSTOP);
                siginfo_t held{};
                waitid(P_PID, static_cast<id_t>(program), &held, WSTOPPED | WNOWAIT);
                *stopped = true;
            });
            m_steps.show(ParagraphSteps(3));
            // Stopped, or the page whole without its second step proven.
            ASSERT_TRUE(TurnUntil([&] { return stopped->load() || !m_steps.pending(); }));
            ASSERT_TRUE(stopped->load()) << "the second step never proven";
        } else {
            // The window is resized between its first step and its second:
            // the rest is proven again at its new width by the spare, which
            // lays the first step out again first.
            HeldProofStep second(m_clock, 1, 0);
            m_steps.show(ParagraphSteps(3));
            ASSERT_TRUE(second.waitUntilReached());
            // The first step shown, or the page gone on without it.
            ASSERT_TRUE(
                TurnUntil([&] { return m_edit.toPlainText() == QStringLiteral("word0") || !m_steps.pending(); }));
            ASSERT_TRUE(m_steps.pending());
            program = PageProof::spareProcess();
            ASSERT_GT(program, 0);
            m_edit.resize(600, 300);
            QCoreApplication::processEvents();
            second.release();
            // Stopped, or the page whole without the spare.
            ASSERT_TRUE(TurnUntil([&] { return Stopped(program) || !m_steps.pending(); }));
            ASSERT_TRUE(Stopped(program)) << "the rest not proven again at the new width";
        }
        clock->now += c.held;
        // The watchdog looks at the clock moved on, twice, while the program
        // stands.
        const int looked = clock->looks;
        ASSERT_TRUE(TurnUntil([&] { return clock->looks >= looked + 2 || !m_steps.pending(); }));
        ::kill(static_cast<pid_t>(program), SIGCONT);
        ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
        m_clock.setStepHook(nullptr);
        EXPECT_EQ(m_steps.showsPlain(), c.why != Why::None);
        EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("word0\nword1\nword2"));
        const std::vector<std::string> told = UncheckedLines(capture);
        if (c.why != Why::None) {
            EXPECT_EQ(PlainShowing::NoticeOf(m_edit.document()), UncheckedLine());
            ASSERT_EQ(told.size(), 1U);
            EXPECT_NE(told.front().find(ToldWhy(c.why)), std::string::npos) << told.front();
        } else {
            EXPECT_TRUE(told.empty()) << told.front();
        }
        EXPECT_TRUE(TurnUntil([&] { return Gone(program); }));
        EXPECT_TRUE(PageProof::EndWorkers(60'000));
        m_edit.clear();
    }
}

// A program that no longer answers is found by the wall's cap alone: one
// that answers late by the wall but in time by the processor's clock is a
// busy machine's, and its page stays rich.
TEST_F(ProofChildTest, AStepIsJudgedByTheProcessorsClockUnderTheWallsCap)
{
    struct Case
    {
        const char* name;
        PageProof::Mode mode;
        qint64 wallTakes;
        bool plain;
    };
    const Case cases[] = {
        {"apart, late by the wall", PageProof::Mode::Child, PageProof::StepAllowance + 1, false},
        {"apart, past the wall's cap", PageProof::Mode::Child,
         PageProof::StepAllowance * PageProof::ChildWallFactor + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spareDoing(QString());
        HeldProofStep held(m_clock, 1, c.wallTakes);
        m_steps.show(ParagraphSteps(3));
        ASSERT_TRUE(held.waitUntilReached());
        // The watchdog looks while the step is held: past the wall's cap,
        // until the page is plain (or whole without it).
        ASSERT_TRUE(TurnUntil(
            [&] { return c.plain ? m_steps.showsPlain() || !m_steps.pending() : !m_edit.document()->isEmpty(); }));
        held.release();
        ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
        EXPECT_EQ(m_steps.showsPlain(), c.plain);
        EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("word0\nword1\nword2"));
        EXPECT_TRUE(PageProof::EndWorkers(60'000));
    }
}

// The whole page is judged by what it cost where a program proves it: the
// program's processor time and the time the window took the steps in. A
// busy machine that stretches the wall's time past the whole allowance
// leaves an ordinary page rich; the wall's cap, far above, ends a page whose
// program gets no processor, unchecked.
TEST_F(ProofChildTest, AWholePageIsJudgedByWhatItCostUnderTheWallsCap)
{
    // Under the wall's cap of a step apart.
    constexpr qint64 StepWall = PageProof::StepAllowance * PageProof::ChildWallFactor - 100;
    constexpr qint64 Whole = PageProof::WholeAllowance;
    constexpr qint64 WholeCap = PageProof::WholeAllowance * PageProof::ChildWallFactor;
    struct Case
    {
        const char* name;
        PageProof::Mode mode;
        // What each proven step takes by the wall, and each step the window
        // takes in.
        qint64 stepWall;
        qint64 windowStep;
        // The steps take this long and two steps more.
        qint64 steps;
        bool plain;
        // Whether a plain page is left unchecked, rather than too costly.
        bool unchecked;
    };
    const Case cases[] = {
        {"apart, the wall past the whole allowance", PageProof::Mode::Child, StepWall, 0, Whole, false, false},
        {"apart, the wall past the whole cap", PageProof::Mode::Child, StepWall, 0, WholeCap, true, true},
        {"apart, the window's time past the whole allowance", PageProof::Mode::Child, 0,
         PageProof::WindowStepAllowance - 1, Whole, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spareDoing(QString());
        m_clock.setStepHook([this, wall = c.stepWall](int) { m_clock.advance(wall); });
        const qint64 windowStep = c.windowStep;
        m_clock.windowStepsTake([windowStep](int) { return windowStep; });
        const int steps = static_cast<int>(c.steps / (c.stepWall + c.windowStep)) + 2;
        m_steps.show(ParagraphSteps(steps));
        ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
        m_clock.setStepHook(nullptr);
        EXPECT_EQ(m_steps.showsPlain(), c.plain);
        if (c.plain) {
            EXPECT_EQ(PlainShowing::NoticeOf(m_edit.document()), c.unchecked ? UncheckedLine() : TooCostlyLine());
        }
        EXPECT_EQ(m_edit.toPlainText().count(QLatin1Char('\n')), steps - 1);
        EXPECT_TRUE(PageProof::EndWorkers(60'000));
    }
}

// The bands a program paints below a step's first are judged added up, by
// the whole page's allowance: a page of thousands of bands, each far within
// its allowance, turns plain once they cost past it. (Judged one by one, a
// 1 MiB page of pictures painted its bands for 7 s on a quiet machine before
// its second step, and stood rich, or turned plain only past 40 s on a busy
// one.)
TEST_F(ProofChildTest, APagesBandsAreJudgedAddedUp)
{
    // Each line a band shows costs the program 2 ms: a band of a 300 px view
    // shows two views' worth of lines, some 30 to 40, far within a step's
    // allowance; every line lies in about two bands.
    constexpr int LineMilliseconds = 2;
    struct Case
    {
        const char* name;
        int lines;
        bool plain;
        // The window takes the step in only once the worker has judged its
        // bands and ended, as a busy machine may leave it: the verdict is
        // in before the window's look could tell it.
        bool windowLate;
    };
    const Case cases[] = {
        {"bands past the whole allowance added up", 4000, true, false},
        {"bands within it added up", 400, false, false},
        {"bands past it judged before the window took the step in", 4000, true, true},
        {"bands within it judged before the window took the step in", 400, false, true},
    };
    m_edit.resize(400, 300);
    m_edit.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_edit.clear();
        proveBy(ProofProgram(), {QStringLiteral("--processor-clock=lines:%1").arg(LineMilliseconds)});
        // The page has one step: a second is never reached, and the wait for
        // it ends as the worker does.
        HeldProofStep secondStep(m_clock, 1, 0);
        m_clock.windowStepsTake([](int) { return qint64(0); },
                                [&secondStep, late = c.windowLate](int) {
                                    if (late) {
                                        EXPECT_FALSE(secondStep.waitUntilReachedWithoutTurning());
                                    }
                                    return qint64(0);
                                });
        const int lines = c.lines;
        m_steps.show([lines] {
            HtmlParts page;
            page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
            page.appendPart(QStringLiteral("<p>line</p>").repeated(lines) + QStringLiteral("<p>last</p>"));
            page.setPlainText(QStringLiteral("line\n").repeated(lines) + QStringLiteral("last"));
            return page;
        });
        // The page's one step shows at its first band, and the verdict on the
        // bands below reaches the window at its proof's next look, after the
        // worker ended: a page to turn plain is waited for until it does.
        // A window that took the step in late knows the verdict as it does.
        ASSERT_TRUE(TurnUntil([&] {
            return !m_steps.pending() && PageProof::workersRunning() == 0
                   && (c.windowLate || m_steps.showsPlain() == c.plain);
        }));
        EXPECT_EQ(m_steps.showsPlain(), c.plain);
        if (c.plain) {
            EXPECT_EQ(PlainShowing::NoticeOf(m_edit.document()), TooCostlyLine());
        }
        EXPECT_TRUE(m_edit.toPlainText().endsWith(QStringLiteral("last")));
        EXPECT_TRUE(PageProof::EndWorkers(60'000));
        // Its window's steps no longer wait on this row's hold.
        m_clock.windowStepsTake(nullptr);
    }
}

// A page proven apart is judged by what its whole would cost at the pace of its parts so far, once it has cost
// PageProof::WholeForeseenFrom: one whose every step is within its allowances, but whose whole would run past the
// whole allowance, turns plain then, its steps shown rich no more than that cost holds (not a whole allowance
// spent on a rich form that would never be whole); one whose whole would stay within it stays rich.
TEST_F(ProofChildTest, APageThatWouldCostPastTheWholeAllowanceTurnsPlainAtOnce)
{
    // What each step takes the window, by the clock: half its allowance.
    constexpr qint64 WindowStep = PageProof::WindowStepAllowance / 2;
    constexpr int StepsWithinTheWhole = static_cast<int>(PageProof::WholeAllowance / WindowStep);
    constexpr int StepsForeseen = static_cast<int>(PageProof::WholeForeseenFrom / WindowStep) + 1;
    static_assert(StepsForeseen * 4 < StepsWithinTheWhole);
    const struct
    {
        const char* name;
        int steps;
        bool plain;
    } cases[] = {
        {"a whole past the allowance", StepsWithinTheWhole + 10, true},
        {"a whole within half the allowance", StepsWithinTheWhole / 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spareDoing(QString());
        m_clock.windowStepsTake([](int) { return WindowStep; });
        // The paragraphs shown rich: those shown before the first were taken out again for the plain text.
        int shownRich = 0;
        bool takenOut = false;
        const QMetaObject::Connection watch = QObject::connect(m_edit.document(), &QTextDocument::contentsChanged, [&] {
            const int shown = m_edit.document()->isEmpty() ? 0 : m_edit.document()->blockCount();
            takenOut = takenOut || shown < shownRich;
            if (!takenOut) {
                shownRich = shown;
            }
        });
        m_steps.show(ParagraphSteps(c.steps));
        ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
        QObject::disconnect(watch);
        EXPECT_EQ(m_steps.showsPlain(), c.plain);
        EXPECT_EQ(m_edit.toPlainText().count(QLatin1Char('\n')), c.steps - 1);
        if (c.plain) {
            EXPECT_LE(shownRich, StepsForeseen + 1) << "the page stayed rich past the cost that foresees its whole";
        }
        EXPECT_TRUE(PageProof::EndWorkers(60'000));
        m_edit.clear();
    }
}

// A page of few parts, each a step many views tall, is foreseen at the pace
// of its parts, the step being painted counted whole at the pace of its own
// bands, once it has cost PageProof::WholeForeseenFrom: at the pace of the
// parts alone, the first step (a third of them) was foreseen only once its
// bands had cost a third of the allowance (a megabyte of nested inline
// markup, in four parts, painted for 5 s on two quiet cores and three times
// that on a busy machine before its plain text came in). Each line that a
// band paints costs the program a few milliseconds of its processor's
// clock, a band well within its allowance; each tall step's bands cost more
// than half the whole allowance, and the page turns plain after no more than
// a fifth of the first step's bands (the parts' pace alone waited for more
// than a quarter).
TEST_F(ProofChildTest, TallStepsThatWouldPaintPastTheWholeAllowanceTurnPlainAtThePaceOfTheirBands)
{
    constexpr int Lines = 2000;
    constexpr int LineMilliseconds = 3;
    // Each line is painted once at least.
    static_assert(2 * Lines * LineMilliseconds > PageProof::WholeAllowance);
    static_assert(Lines * LineMilliseconds > 3 * PageProof::WholeForeseenFrom);
    const QString tall =
        QStringLiteral("<p style=\"margin:0\">") + QStringLiteral("line<br>").repeated(Lines) + QStringLiteral("</p>");
    HtmlParts page;
    page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    page.appendPart(tall);
    page.appendBlockPart(tall);
    page.appendBlockPart(QStringLiteral("<p>last</p>"));
    page.setPlainText(QStringLiteral("line\u2028").repeated(Lines).repeated(2) + QStringLiteral("\nlast"));
    m_edit.resize(400, 300);
    m_edit.show();
    // The bands below the first step that the program painted and told:
    // its processor's clock standing still (the page stands rich), or
    // counting `lineMilliseconds` a line.
    const auto bandsTold = [&](int lineMilliseconds) {
        m_edit.clear();
        proveBy(ProofProgram(),
                {lineMilliseconds > 0 ? QStringLiteral("--processor-clock=lines:%1").arg(lineMilliseconds)
                                      : QStringLiteral("--processor-clock=still")});
        std::atomic<int> told{0};
        m_clock.setBandHook([&told](int step) { told += step == 0 ? 1 : 0; });
        m_steps.show(page);
        const bool ended = TurnUntil([&] { return !m_steps.pending() && PageProof::workersRunning() == 0; });
        m_clock.setBandHook(nullptr);
        EXPECT_TRUE(ended);
        EXPECT_EQ(m_steps.showsPlain(), lineMilliseconds > 0);
        EXPECT_TRUE(m_edit.toPlainText().endsWith(QStringLiteral("last")));
        return told.load();
    };
    const int bands = bandsTold(0);
    ASSERT_GT(bands, 40) << "too few bands below the first step";
    const int beforeItsVerdict = bandsTold(LineMilliseconds);
    EXPECT_LE(beforeItsVerdict, bands / 5) << "the page stayed rich past the cost that foresees its bands' paint";
}

// Holds each paint of `widget` up by `milliseconds` of the wall's time,
// spending no processor time: as a busy machine holds a window up.
class PaintsHeldUp : public QObject
{
public:
    PaintsHeldUp(QWidget& widget, int milliseconds)
        : m_milliseconds(milliseconds)
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            std::this_thread::sleep_for(std::chrono::milliseconds(m_milliseconds));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int m_milliseconds;
};

// Beside a program of its own, a window's step is judged by the processor
// time its thread spent: a step that the machine holds up past the window's
// allowance by the wall leaves the page rich.
TEST_F(ProofChildTest, AWindowsStepHeldUpByTheMachineIsJudgedByItsProcessorTime)
{
    m_edit.resize(400, 300);
    m_edit.show();
    const PaintsHeldUp heldUp(*m_edit.viewport(), static_cast<int>(PageProof::WindowStepAllowance) + 100);
    struct Case
    {
        const char* name;
        PageProof::Mode mode;
        bool plain;
    };
    const Case cases[] = {
        {"apart", PageProof::Mode::Child, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 spare = spareDoing(QString());
        // The wall's own clocks: the paint held up takes real time.
        m_seams.clock = nullptr;
        m_seams.windowClock = nullptr;
        m_steps.setSeams(m_seams);
        // Ready before its page: the wall's clock runs on as it starts, and
        // a start on a slow machine is no part of the case.
        ASSERT_TRUE(TurnUntil([&] { return WaitsForItsPage(spare); }));
        m_steps.show(ParagraphSteps(3));
        ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
        EXPECT_EQ(m_steps.showsPlain(), c.plain);
        EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("word0\nword1\nword2"));
        EXPECT_TRUE(PageProof::EndWorkers(60'000));
    }
}

// A page abandoned while its program stands inside a step: the program is
// killed at once, and the spare started as it was taken waits.
TEST_F(ProofChildTest, AnAbandonedPageKillsItsProgram)
{
    const qint64 program = spareDoing(QStringLiteral("--fault=silent@0"));
    ASSERT_GT(program, 0);
    auto proof = std::make_unique<PageProof>(ParagraphSteps(2), PageProof::Layout(), m_seams);
    ASSERT_TRUE(TurnUntil([&] { return proof->childProcess() == program; }));
    ASSERT_TRUE(TurnUntil([&] { return PageProof::spareProcess() > 0; }));
    const qint64 spare = PageProof::spareProcess();
    EXPECT_NE(spare, program);
    proof.reset();
    EXPECT_TRUE(TurnUntil([&] { return Gone(program); }));
    EXPECT_TRUE(TurnUntil([&] { return PageProof::workersRunning() == 0; }));
    EXPECT_EQ(PageProof::spareProcess(), spare);
    EXPECT_FALSE(Gone(spare));
}

// The end of the process ends every proof's program and the spare, and
// waits for nothing else.
TEST_F(ProofChildTest, EndWorkersLeavesNoProgramRunning)
{
    const qint64 program = spareDoing(QStringLiteral("--fault=silent@0"));
    PageProof proof(ParagraphSteps(2), PageProof::Layout(), m_seams);
    ASSERT_TRUE(TurnUntil([&] { return proof.childProcess() == program; }));
    ASSERT_TRUE(TurnUntil([&] { return PageProof::spareProcess() > 0; }));
    const qint64 spare = PageProof::spareProcess();
    EXPECT_TRUE(PageProof::EndWorkers(60'000));
    EXPECT_EQ(PageProof::workersRunning(), 0);
    EXPECT_EQ(PageProof::spareProcess(), 0);
    EXPECT_TRUE(Gone(program));
    EXPECT_TRUE(Gone(spare));
    EXPECT_EQ(proof.childProcess(), 0);
}

// A page proven again in a new layout from a later part: the new program
// lays the steps before that part out first, unjudged, and proves the rest
// after them; the first program is gone.
TEST_F(ProofChildTest, APageProvenAgainFromALaterPartIsProvenAfterTheStepsBefore)
{
    const qint64 first = spareDoing(QString());
    const HtmlParts page = ParagraphSteps(4);
    PageProof proof(page, PageProof::Layout(), m_seams);
    // Paced: the proof waits for the window to take the first step.
    ASSERT_TRUE(TurnUntil([&] { return proof.provenSteps() == 1; }));
    EXPECT_EQ(proof.childProcess(), first);
    PageProof::Layout narrower;
    narrower.textWidth = 300;
    ASSERT_TRUE(proof.restartIn(narrower, 1, 1));
    proof.partsTaken(page.count());
    ASSERT_TRUE(TurnUntil([&] { return proof.whole() || proof.tooCostly(); }));
    EXPECT_TRUE(proof.whole());
    EXPECT_EQ(proof.provenSteps(), 4);
    EXPECT_TRUE(TurnUntil([&] { return Gone(first); }));
}

// A body cheap to lay out, whose first view is cheap to paint, and whose
// lines below it stack in one spot where no line height parts them: the
// window would pay every glyph of the stack at each paint of a view that
// shows the spot (a scroll, a resize, a selection, a find). The program
// paints every band of the page that a step reaches, so the page shows
// plain before the window pays; the same lines with their height, each view
// of a few of them, stay rich: a step is judged by its dearest band, not by
// all of them added up. The program's processor clock counts the lines that
// each band shows, at a cost the test sets, so that the verdicts hold on a
// machine of any speed and load.
TEST_F(ProofChildTest, APageCostlyToPaintBelowItsFirstViewShowsPlain)
{
    // A band shows about a dozen lines of 96 px with their height: a step
    // of them stays far within its allowance by its dearest band, and runs
    // past it by its bands added up; a stack of hundreds of lines in one
    // spot runs past it in one band.
    constexpr int LineMilliseconds = 5;
    // Far past the first view, at the usual view's height.
    QString opening;
    for (int line = 0; line < 60; ++line) {
        opening += QStringLiteral("<p>Opening line %1</p>").arg(line);
    }
    // Glyphs too large for the toolkit's glyph cache: each is filled as a
    // path at every paint.
    const auto lines = [](const QString& each, int count = 400) {
        QString repeated;
        for (int line = 0; line < count; ++line) {
            repeated += each;
        }
        return repeated;
    };
    const QString stacked = QStringLiteral("margin:0;line-height:0;font-size:96px");
    struct Case
    {
        const char* name;
        QString body;
        bool plain;
    };
    const Case cases[] = {
        {"stacked paragraphs", opening + lines(QStringLiteral("<p style=\"%1\">WWWWWWWW</p>").arg(stacked)), true},
        {"stacked lines of one paragraph",
         opening + QStringLiteral("<p style=\"%1\">").arg(stacked) + lines(QStringLiteral("WWWWWWWW<br>")) + "</p>",
         true},
        {"stacked items of a list",
         opening + QStringLiteral("<ul>") + lines(QStringLiteral("<li style=\"%1\">WWWWWWWW</li>").arg(stacked))
             + QStringLiteral("</ul>"),
         true},
        // In few blocks, without an opening and with a few glyphs to a
        // line, so that their layout and their dearest band stay far within
        // the allowance on a slow machine: their bands, added up, cost
        // several times it.
        {"the same glyphs in lines with their height",
         lines(QStringLiteral("<p style=\"margin:0;font-size:96px\">%1</p>")
                   .arg(QStringLiteral("W&nbsp;&nbsp;&nbsp;&nbsp; ").repeated(40)),
               30),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_seams =
            ProofClock::LineCountingProgram(m_clock.seams(PageProof::Mode::Child, ProofProgram()), LineMilliseconds);
        ProofSeams::Give(m_edit, m_seams);
        m_steps.setSeams(m_seams);
        PageProof::StartSpare(m_seams);
        const QString body = c.body + QStringLiteral("<p>Closing words</p>");
        m_steps.show([body] { return richtextintake::BoundedBody(body).stepParts(); });
        // Where the bands too costly are the last step's, the page stands
        // whole before their verdict reaches the window.
        ASSERT_TRUE(TurnUntil(
            [&] { return !m_steps.pending() && PageProof::workersRunning() == 0 && m_steps.showsPlain() == c.plain; }));
        EXPECT_TRUE(m_edit.toPlainText().endsWith(QStringLiteral("Closing words")));
        EXPECT_TRUE(PageProof::EndWorkers(60'000));
    }
}

// A step many views tall shows once it is laid out and its first band is
// painted; the program paints its bands below after it, and the wall's cap on
// a step counts from the band told before: a program that paints on is never
// taken for a silent one. A first step of deep markup 166 views tall read
// "could not be checked" on a quiet machine when the program answered only
// once it had painted every band, some 8 ms each. So does a page's last step,
// whose bands below are proven while the page stands whole (a body in one
// step waited for all of them, 10 s, and read "could not be checked"); a band
// of it too costly turns the page plain after it showed. A paste takes its
// steps in as a page does, and goes on until the bands below its last are
// proven (a paste of one tall step showed nothing for 11 s): it ends whole as
// one edit, or, a band too costly, goes in as its plain text.
TEST_F(ProofChildTest, ATallStepShowsAtItsFirstBandAndIsHeardFromAtEachBelow)
{
    struct Case
    {
        const char* name;
        bool alone;
        // Each line a band paints costs the program this many milliseconds
        // of its processor's clock (0: it stands still).
        int lineMilliseconds;
        bool plain;
    };
    // A view of 300 px, about 17 lines; the band of the too costly case
    // that shows first holds its head alone, one line above 700 px of
    // margin.
    const Case cases[] = {
        {"a tall first step, then a short one", false, 0, false},
        {"a tall step alone, the page's last", true, 0, false},
        {"a band below the last step too costly", true, 10, true},
    };
    m_edit.resize(400, 300);
    m_edit.show();
    for (const bool pasted : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(pasted ? "pasted" : "shown");
            SCOPED_TRACE(c.name);
            m_edit.clear();
            const QString head =
                c.lineMilliseconds > 0 ? QStringLiteral("<p style=\"margin-bottom: 700px\">line</p>") : QString();
            proveBy(ProofProgram(),
                    c.lineMilliseconds > 0
                        ? QStringList{QStringLiteral("--processor-clock=lines:%1").arg(c.lineMilliseconds)}
                        : QStringList());
            // What the test's thread saw at each of its looks, each after a
            // turn of its event loop, and the worker waits on.
            struct Seen
            {
                std::mutex mutex;
                std::condition_variable changed;
                int looks = 0;
                bool shown = false;
            } seen;
            // Waits on the worker until the window has shown the step, or
            // has looked `turns` times more: a window that shows a step it
            // is told of does so within a few turns, however slow the
            // machine (each look follows a turn of at least 10 ms, the
            // watchdog's time).
            const auto awaitWindow = [&seen](int turns, bool forShown) {
                std::unique_lock<std::mutex> lock(seen.mutex);
                const int from = seen.looks;
                seen.changed.wait(lock, [&] { return (forShown && seen.shown) || seen.looks >= from + turns; });
                return seen.shown;
            };
            bool shownAtItsFirstBand = false;
            int heard = 0;
            m_clock.setBandHook([&](int step) {
                if (step != 0) {
                    return;
                }
                if (++heard == 1) {
                    shownAtItsFirstBand = awaitWindow(50, true);
                }
                // Between two bands, the wall runs on by just under a
                // step's cap, and the proof's watchdog looks at it (its
                // timer is due within a few turns). Where the step is the
                // page's last, the page is in by then: the move is meant for
                // the proof of its bands below, still running.
                m_clock.advance(PageProof::StepAllowance * PageProof::ChildWallFactor - 1);
                awaitWindow(4, false);
            });
            const auto page = [alone = c.alone, head] { return PageOfATallFirstStep(alone, head); };
            PasteSteps paste(m_edit);
            paste.setSeams(m_seams);
            bool pastedPlain = false;
            QObject::connect(&paste, &PasteSteps::insertingPlainText, [&pastedPlain] { pastedPlain = true; });
            QObject::connect(&paste, &PasteSteps::refused, [&pastedPlain] { pastedPlain = true; });
            if (pasted) {
                paste.insert(page, QString());
            } else {
                m_steps.show(page);
            }
            const auto pending = [&] { return pasted ? paste.pending() : m_steps.pending(); };
            const auto plain = [&] { return pasted ? pastedPlain : m_steps.showsPlain(); };
            // Until no proof runs: a page's last step stands whole before
            // its bands below are proven.
            ASSERT_TRUE(TurnUntil([&] {
                {
                    const std::lock_guard<std::mutex> lock(seen.mutex);
                    ++seen.looks;
                    if (!seen.shown && m_edit.toPlainText().startsWith(QStringLiteral("line"))) {
                        seen.shown = !plain();
                    }
                }
                seen.changed.notify_all();
                // A band's verdict reaches the window at its proof's next
                // look, after the worker ended.
                return !pending() && PageProof::workersRunning() == 0 && plain() == c.plain;
            }));
            m_clock.setBandHook(nullptr);
            EXPECT_TRUE(shownAtItsFirstBand) << "the step showed only once its bands below were painted";
            EXPECT_GE(heard, 2) << "too few bands below the first to pass the wall's cap";
            EXPECT_EQ(plain(), c.plain) << PlainShowing::NoticeOf(m_edit.document()).toStdString();
            if (c.plain && !pasted) {
                EXPECT_EQ(PlainShowing::NoticeOf(m_edit.document()), TooCostlyLine());
            }
            if (!pasted) {
                EXPECT_TRUE(m_edit.toPlainText().endsWith(QStringLiteral("last")));
                continue;
            }
            // One edit, whole, which its one undo step takes out; or, its
            // lines as costly to paint in plain as they were rich, none.
            EXPECT_EQ(m_edit.toPlainText(), c.plain ? QString() : PageOfATallFirstStep(c.alone, head).plainText());
            EXPECT_TRUE(m_edit.textInteractionFlags() & Qt::TextEditable);
            m_edit.undo();
            EXPECT_EQ(m_edit.toPlainText(), QString());
        }
    }
}

// A program that cannot be started shows the page plain, at once.
TEST_F(ProofChildTest, AProgramThatCannotStartShowsThePagePlain)
{
    proveBy(QStringLiteral("/nonexistent/quenlark-proof"));
    m_steps.show(ParagraphSteps(2));
    ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
    EXPECT_TRUE(m_steps.showsPlain());
    EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("word0\nword1"));
    EXPECT_EQ(PageProof::spareProcess(), 0);
}

// A program that cannot answer for a page is no verdict on it: a spare that
// ended while it waited is replaced as it is taken, one that ends before it
// is ready is tried once more, and where none answers (none is there, or
// none is ever ready, however long its wait on the proofs' clock) the page
// shows as its plain text under the line that its formatting could not be
// checked, and the terminal is told once which program failed and how.
TEST_F(ProofChildTest, AProgramThatCannotAnswerIsNoVerdictOnThePage)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case
    {
        const char* name;
        // The program the spare runs; the built one when empty, doing
        // `fault` where given.
        QString program;
        const char* fault;
        // Kills the spare once it waits for its page.
        bool killSpare;
        // Runs the proofs' clock on while the page waits: a program that
        // starts is never waited for past ReadyAllowance on it.
        bool clockRuns;
        bool rich;
        // What the terminal is told of the program, where the page shows
        // plain.
        const char* told;
    };
    const Case cases[] = {
        {"a spare killed while it waits", QString(), nullptr, true, false, true, nullptr},
        {"a program that ends before it is ready, then one that answers",
         StandInProgram(folder, "ends-first",
                        QStringLiteral("if [ -e \"$0.ran\" ]; then exec '%1' \"$@\"; fi\n: > \"$0.ran\"\nexit 3")
                            .arg(ProofProgram())),
         nullptr, false, false, true, nullptr},
        // It warms up before it says it is ready.
        {"a program that crashes as it warms up", QString(), "--fault=abort@warm-up", false, false, false,
         "was killed by signal 6 (Aborted) before it was ready"},
        {"a program that is never ready", StandInProgram(folder, "never-ready", QStringLiteral("exec /bin/sleep 3600")),
         nullptr, false, true, false, "did not say it was ready"},
        {"no program", folder.filePath(QStringLiteral("missing")), nullptr, false, false, false,
         "could not be started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::QtMessageCapture capture;
        qint64 spare = 0;
        if (c.program.isEmpty()) {
            spare = spareDoing(QString::fromLatin1(c.fault));
        } else {
            proveBy(c.program);
            PageProof::StartSpare(m_seams);
            ASSERT_TRUE(FirstRunMarked(c.program));
        }
        if (c.killSpare) {
            ASSERT_GT(spare, 0);
            ASSERT_TRUE(TurnUntil([&] { return WaitsForItsPage(spare); }));
            ::kill(static_cast<pid_t>(spare), SIGKILL);
            // Its end, left for the proof to find (and reap).
            siginfo_t ended{};
            ASSERT_EQ(waitid(P_PID, static_cast<id_t>(spare), &ended, WEXITED | WNOWAIT), 0);
        }
        m_steps.show(ParagraphSteps(3));
        ASSERT_TRUE(TurnUntil([&] {
            if (c.clockRuns) {
                m_clock.advance(PageProof::ReadyAllowance / 4);
            }
            return !m_steps.pending();
        }));
        EXPECT_EQ(m_steps.showsPlain(), !c.rich);
        EXPECT_EQ(m_edit.toPlainText(), QStringLiteral("word0\nword1\nword2"));
        const std::vector<std::string> told = UncheckedLines(capture);
        if (c.rich) {
            EXPECT_TRUE(told.empty()) << told.front();
        } else {
            EXPECT_EQ(PlainShowing::NoticeOf(m_edit.document()), UncheckedLine());
            ASSERT_EQ(told.size(), 1U);
            EXPECT_NE(told.front().find(c.program.toStdString()), std::string::npos) << told.front();
            EXPECT_NE(told.front().find(c.told), std::string::npos) << told.front();
            // Tried once more with a fresh one.
            EXPECT_NE(told.front().find("; tried again, it"), std::string::npos) << told.front();
        }
        EXPECT_TRUE(TurnUntil([] { return PageProof::workersRunning() == 0; }));
        EXPECT_TRUE(PageProof::EndWorkers(60'000));
    }
}

// A window that words its own lines (an editor: the body cannot be edited
// there) gives the one that fits the page: too costly where a step ran past
// its allowance, could not be checked where no program answered.
TEST_F(ProofChildTest, AWindowsOwnLineSaysWhyItsPageShowsPlain)
{
    const QString costly = QStringLiteral("too costly, in the window's words");
    const QString unchecked = QStringLiteral("not checked, in the window's words");
    m_steps.setPlainNotice(costly);
    m_steps.setUncheckedNotice(unchecked);
    struct Case
    {
        const char* name;
        QString program;
        QStringList arguments;
        const QString& line;
    };
    const Case cases[] = {
        {"a step past its allowance", ProofProgram(), {QStringLiteral("--fault=spin@0")}, costly},
        {"no program", QStringLiteral("/nonexistent/quenlark-proof"), {}, unchecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::QtMessageCapture capture;
        proveBy(c.program, c.arguments);
        m_steps.show(ParagraphSteps(2));
        ASSERT_TRUE(TurnUntil([&] { return !m_steps.pending(); }));
        EXPECT_TRUE(m_steps.showsPlain());
        EXPECT_EQ(PlainShowing::NoticeOf(m_edit.document()), c.line);
        EXPECT_TRUE(TurnUntil([] { return PageProof::workersRunning() == 0; }));
    }
}

// The program gets of this process's environment only what the toolkit
// needs: the client's own settings, its key's passphrase among them, stay
// here.
TEST(ProofProgramTest, GetsOnlyTheEnvironmentItNeeds)
{
    const testsupport::ScopedEnvironmentVariable passphrase("QUENLARK_CLIENT_PRIVATE_KEY_PASSPHRASE", "secret");
    const testsupport::ScopedEnvironmentVariable language("LANG", "C.UTF-8");
    const std::unique_ptr<ProofProcess> program = ProofProcess::Start(ProofProgram(), {});
    ASSERT_NE(program, nullptr);
    // It starts on it; once ready it runs the program, not the spawn's copy
    // of this one, whose environment it shows until then.
    const std::optional<proofpipe::Message> ready =
        proofpipe::Channel(program->fd(), proofpipe::MaximumFromProgram).receive();
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->kind, proofpipe::Kind::Ready);
    const QByteArrayList environment = ProcessFile(program->pid(), "environ").split('\0');
    EXPECT_TRUE(environment.contains("QT_QPA_PLATFORM=offscreen"));
    EXPECT_TRUE(environment.contains("LANG=C.UTF-8"));
    for (const QByteArray& variable : environment) {
        EXPECT_FALSE(variable.startsWith("QUENLARK_")) << variable.toStdString();
        EXPECT_FALSE(variable.startsWith("PATH=")) << variable.toStdString();
    }
}

}  // namespace
