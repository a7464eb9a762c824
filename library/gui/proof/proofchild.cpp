#include "library/gui/proof/proofchild.h"

#include "library/common/addresssanitizer.h"
#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofpipe.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/proof/textresources.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextListFormat>

#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Past the step's allowance, what the program may spend on a step before it
// ends: the processor's timer is looked at on the system's tick, and a step
// that spent a little past the allowance is found too costly by what it says.
constexpr qint64 StepOverrun = 10;

// The program's processor clock stands still, or counts the lines that its paints show, at LineMilliseconds each
// (ProofChild::Faults).
bool StillClock = false;
qint64 LineMilliseconds = 0;
qint64 CountedMilliseconds = 0;

qint64 CpuMilliseconds()
{
    if (StillClock) {
        return 0;
    }
    if (LineMilliseconds > 0) {
        return CountedMilliseconds;
    }
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Lays out and paints two letters, a list and a table in `layout`, into
// `band`: loads its font before the first step, so that no step pays what
// every page pays once.
void LoadFont(const PageProof::Layout& layout, QImage& band)
{
    TextDocument document(nullptr);
    layout.setUp(document);
    document.setPlainText(QStringLiteral("Aa"));
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.insertList(QTextListFormat::ListDisc);
    end.insertTable(1, 1);
    layout.fitBand(band);
    layout.paintBands(document, document.begin(), band);
}

// Reads a picture as the page's pictures are read, by its content: the
// first such read loads the toolkit's picture formats (a plugin for each),
// which a page's first step with a picture would otherwise pay.
// The lines of `document` whose place lies within the band from `top` on, `height` high: what a paint of the band
// shows, lines stacked in one spot each.
qint64 LinesIn(const QTextDocument& document, qreal top, qreal height)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    qint64 lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* blockLines = block.layout();
        if (!block.isVisible() || !blockLines) {
            continue;
        }
        const qreal blockTop = layout->blockBoundingRect(block).top();
        for (int line = 0; line < blockLines->lineCount(); ++line) {
            const qreal at = blockTop + blockLines->lineAt(line).y();
            lines += at >= top && at < top + height ? 1 : 0;
        }
    }
    return lines;
}

void LoadPictureFormats()
{
    QByteArray bytes("not a picture");
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.canRead();
    const QImage mark(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
}

// Ends the program once it has spent `milliseconds` of processor time from
// now, wherever it stands (SIGPROF, whose default ends the process): a
// step's cost is known to the proof only once the step ends, and one that
// does not end was found only by the wall's cap, ten times its allowance, a
// second and a half on a quiet machine. Nothing, where `milliseconds` is 0.
void EndAfterProcessorTime(qint64 milliseconds)
{
    if (StillClock || LineMilliseconds > 0) {
        return;
    }
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(milliseconds / 1000);
    timer.it_value.tv_usec = static_cast<suseconds_t>(milliseconds % 1000 * 1000);
    setitimer(ITIMER_PROF, &timer, nullptr);
}

// The page as the window builds it, step by step.
class ProvedPage
{
public:
    // Whether the program ends itself once a step spends past its allowance
    // (a page's), or not (the program's own page, which warms it up).
    enum class Timing
    {
        Timed,
        Untimed
    };

    // Its bands are painted into `band`, which it keeps (the program's one).
    ProvedPage(const proofpipe::Setup& setup, QImage& band, Timing timing = Timing::Timed)
        : m_setup(setup)
        , m_timing(timing)
        , m_band(band)
    {
        setup.layout.setUp(m_document);
        setup.layout.fitBand(m_band);
    }

    // More of the first step, begun at `stepBegan` (the processor's time):
    // laid out, with its first band painted (paintBelow paints the rest).
    proofpipe::Result first(const QString& html, qint64 stepBegan)
    {
        m_first += html;
        m_document.setHtml(m_setup.envelopeStart + m_first + m_setup.envelopeEnd);
        return laidOut(0, 0, stepBegan);
    }

    // A further step, at the end of the page: the same.
    proofpipe::Result step(const QString& html, qint64 stepBegan)
    {
        // The step joins the page's last block, from its last line on (the
        // lines above were painted with the steps before), and adds its own
        // blocks after it.
        const QTextBlock last = m_document.lastBlock();
        const int joined = last.blockNumber();
        qreal below = m_document.documentLayout()->blockBoundingRect(last).top();
        if (const QTextLayout* lines = last.layout(); lines && lines->lineCount() > 0) {
            below += lines->lineAt(lines->lineCount() - 1).y();
        }
        QTextCursor tail(&m_document);
        tail.movePosition(QTextCursor::End);
        tail.insertHtml(html);
        return laidOut(joined, below, stepBegan);
    }

    // Paints the bands of the last step below its first, one at a time,
    // each within the step's allowance and all within the page's, and tells
    // `painted` what each took; false once `painted` says so.
    bool paintBelow(const std::function<bool(qint64)>& painted)
    {
        const std::vector<qreal> below = std::exchange(m_below, {});
        for (const qreal top : below) {
            if (!painted(paintTimed(top, PageProof::StepAllowance + StepOverrun))) {
                return false;
            }
        }
        EndAfterProcessorTime(0);
        return true;
    }

private:
    // Lays the page out, and paints the first of the bands that its blocks
    // from block `from` on (below `below` in that block) reach, wherever
    // they fall (ProofLayout::bandsOf), keeping the rest for paintBelow: the
    // window pays the paint of each view of them when the user scrolls
    // there, not only of the first. A turn of the window lays the step out
    // and paints the view at the step's top, and a scroll paints one view,
    // which lies inside one band: the step costs its layout and its first
    // band, and each band below costs its own paint. The answer comes once
    // the window may show the step: a tall step of deep markup paints
    // hundreds of bands. The program ends itself at once when a paint runs
    // past the step's allowance, or when the page's bands, added up, pass
    // the whole page's allowance.
    proofpipe::Result laidOut(int from, qreal below, qint64 stepBegan)
    {
        QAbstractTextDocumentLayout* layout = m_document.documentLayout();
        layout->blockBoundingRect(m_document.lastBlock());
        proofpipe::Result result;
        result.empty = m_document.isEmpty();
        result.height = layout->documentSize().height();
        const qint64 laidOutAt = CpuMilliseconds();
        m_below = m_setup.layout.bandsOf(m_document, m_document.findBlockByNumber(from), below);
        qint64 firstBand = 0;
        if (!m_below.empty()) {
            const qreal top = m_below.front();
            m_below.erase(m_below.begin());
            firstBand = paintTimed(top, PageProof::StepAllowance + StepOverrun - (laidOutAt - stepBegan));
        }
        if (result.empty) {
            m_below.clear();
        }
        result.bandsBelow = static_cast<qint32>(m_below.size());
        result.cpuMilliseconds = laidOutAt - stepBegan + firstBand;
        return result;
    }

    // Paints the band from `top`, ending the program once it spends past
    // `left` or the page's bands past the whole page's allowance (the timer
    // left running); what it took.
    qint64 paintTimed(qreal top, qint64 left)
    {
        const qint64 bandBegan = CpuMilliseconds();
        const qint64 paintLeft = PageProof::WholeAllowance + StepOverrun - m_painted;
        if (m_timing == Timing::Timed) {
            EndAfterProcessorTime(std::max<qint64>(1, std::min(left, paintLeft)));
        }
        m_setup.layout.paintBand(m_document, m_band, top);
        if (LineMilliseconds > 0) {
            CountedMilliseconds += LineMilliseconds * LinesIn(m_document, top, 2 * m_setup.layout.shownViewHeight());
        }
        const qint64 took = CpuMilliseconds() - bandBegan;
        m_painted += took;
        return took;
    }

    proofpipe::Setup m_setup;
    Timing m_timing;
    TextDocument m_document{nullptr};
    QString m_first;
    // What the bands are painted into, made once for the program: the window
    // paints into its own backing store, which it does not make anew.
    QImage& m_band;
    // The bands of the last step below its first, not painted yet.
    std::vector<qreal> m_below;
    // The processor time that painting the page's bands took so far: the
    // proof judges each band by itself, and the user waits for all of them.
    qint64 m_painted = 0;
};

// A small body of each kind of element that the Reading form writes:
// blocks of each kind, a list in a list, a table, a picture that is not
// there, and the inline formats.
constexpr const char* WarmBody =
    "<h1>Heading</h1><h3>Lesser heading</h3>"
    "<p>A paragraph of <b>bold</b>, <i>slanted</i>, <u>underlined</u>, <s>struck</s>, <sup>raised</sup>, "
    "<span style=\"color:#204a87;background-color:#eeeeec;font-size:13pt;font-family:serif\">styled</span>, "
    "<a href=\"https://example.org/\">linked</a> and <code>fixed</code> words.</p>"
    "<ul><li>An item</li><li>Another item<ol><li>A numbered item</li></ol></li></ul>"
    "<table border=\"1\" cellpadding=\"2\"><tr><th>Head</th><td>Cell</td></tr>"
    "<tr><td colspan=\"2\">A wide cell</td></tr></table>"
    "<p>A picture: <img src=\"no-such-picture.png\" width=\"16\" height=\"16\"></p>"
    "<blockquote>Quoted words</blockquote><pre>Preformatted\nlines</pre><hr>"
    "<p dir=\"rtl\">\u05de\u05d9\u05dc\u05d4</p>";

// The height of the warm-up's view: a tenth of a window's usual one.
constexpr qreal WarmViewHeight = 70;

// The usual layout, in views WarmViewHeight high: the warm-up paints each
// line of its body in a band of an image of a tenth of the size, which the
// program's page, in a window of its own size, does not take over. (An image
// of a window's bands cost the program's start 820 fresh pages.)
PageProof::Layout WarmLayout()
{
    PageProof::Layout layout;
    layout.viewHeight = WarmViewHeight;
    return layout;
}

// Proves the body above, in the Reading form, as the steps of a page are
// proven (its first step, then the whole page again as a further step), laid
// out at the usual width and painted in short bands (WarmLayout), untimed:
// once, before the program says it is ready, while it waits as the spare.
// The toolkit's first import of a page and of a step, and its first layout
// and paint of each kind of block and font, cost the process tens of
// milliseconds of processor time (15-35 for an ordinary body under
// AddressSanitizer), which the first step of whichever page came first paid
// (on a busy machine, past its allowance): a step costs what its page does.
void WarmUp(QImage& band)
{
    const HtmlParts page = richtextintake::BoundedBody(QString::fromUtf8(WarmBody)).stepParts();
    ProvedPage warm(proofpipe::Setup{WarmLayout(), QStringList(), page.envelopeStart(), page.envelopeEnd()}, band,
                    ProvedPage::Timing::Untimed);
    const auto paintOn = [](qint64) { return true; };
    int next = 0;
    warm.first(page.stepContent(next), CpuMilliseconds());
    warm.paintBelow(paintOn);
    while (next < page.count()) {
        warm.step(page.stepPage(next), CpuMilliseconds());
        warm.paintBelow(paintOn);
    }
    int again = 0;
    while (again < page.count()) {
        warm.step(page.stepPage(again), CpuMilliseconds());
        warm.paintBelow(paintOn);
    }
}

// Does what `faults` says at step `step`, as the step begins.
void Misbehave(const ProofChild::Faults& faults, int step, const proofpipe::Channel& channel)
{
    if (faults.step != step) {
        return;
    }
    switch (faults.fault) {
    case ProofChild::Fault::None:
        return;
    case ProofChild::Fault::Abort:
        std::abort();
    case ProofChild::Fault::Spin:
        // Once the step is laid out and painted (SpinPastTheAllowance).
        return;
    case ProofChild::Fault::Burn: {
        volatile quint64 burnt = 0;
        for (;;) {
            burnt = burnt + 1;
        }
    }
    case ProofChild::Fault::Silent:
        for (;;) {
            pause();
        }
    case ProofChild::Fault::Stop:
        raise(SIGSTOP);
        return;
    case ProofChild::Fault::Garble:
        channel.send(QByteArray("\x00\x00\x00\x05\x7fgarbled", 12));
        for (;;) {
            pause();
        }
    }
}

// Spends the processor's time, once the step begun at `stepBegan` is laid
// out and painted, until the step has spent just past its allowance, and
// says so in `result`: its answer finds it too costly. The program's own
// timer is put off first: armed to end the program StepOverrun past the
// allowance, on a busy machine it ended steps that the clock read here
// found within that. Nothing under a clock that stands still, where no
// step costs anything.
void SpinPastTheAllowance(proofpipe::Result& result, qint64 stepBegan)
{
    if (StillClock) {
        return;
    }
    EndAfterProcessorTime(0);
    volatile quint64 spun = 0;
    while (CpuMilliseconds() - stepBegan <= PageProof::StepAllowance) {
        spun = spun + 1;
    }
    result.cpuMilliseconds = std::max(result.cpuMilliseconds, CpuMilliseconds() - stepBegan);
}

// Ends the program once the process that started it is gone, wherever the
// program stands: a page that holds it inside one call of the toolkit would
// keep it running after the client's end.
void EndWithTheClient()
{
    const pid_t client = getppid();
    std::thread([client] {
        while (getppid() == client) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        _exit(0);
    }).detach();
}

}  // namespace

ProofChild::Faults ProofChild::FaultsOf(const QStringList& arguments)
{
    const QString prefix = QStringLiteral("--fault=");
    Faults faults;
    faults.stillClock = arguments.contains(QStringLiteral("--processor-clock=still"));
    const QString lines = QStringLiteral("--processor-clock=lines:");
    for (const QString& argument : arguments) {
        if (argument.startsWith(lines)) {
            faults.lineMilliseconds = std::max(0, argument.mid(lines.size()).toInt());
        }
    }
    for (const QString& argument : arguments) {
        if (!argument.startsWith(prefix)) {
            continue;
        }
        const QStringList parts = argument.mid(prefix.size()).split(QLatin1Char('@'));
        if (parts.size() != 2) {
            continue;
        }
        const QString& what = parts.at(0);
        faults.step = parts.at(1) == QLatin1String("warm-up") ? WarmingUp : parts.at(1).toInt();
        faults.fault = what == QLatin1String("abort")    ? Fault::Abort
                       : what == QLatin1String("spin")   ? Fault::Spin
                       : what == QLatin1String("burn")   ? Fault::Burn
                       : what == QLatin1String("silent") ? Fault::Silent
                       : what == QLatin1String("stop")   ? Fault::Stop
                       : what == QLatin1String("garble") ? Fault::Garble
                                                         : Fault::None;
        return faults;
    }
    return faults;
}

void ProofChild::BoundMemory()
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#if !QUENLARK_ADDRESS_SANITIZER
    const rlimit memory{MemoryBytes, MemoryBytes};
    setrlimit(RLIMIT_AS, &memory);
#endif
}

int ProofChild::run(int in, int out, const Faults& faults)
{
    EndWithTheClient();
    StillClock = faults.stillClock;
    LineMilliseconds = faults.lineMilliseconds;
    const proofpipe::Channel reading(in, proofpipe::MaximumToProgram);
    const proofpipe::Channel writing(out, proofpipe::MaximumFromProgram);
    LoadPictureFormats();
    Misbehave(faults, WarmingUp, writing);
    // The image that the warm-up, the font's load and the page paint their
    // bands into in turn.
    QImage band;
    WarmUp(band);
    if (!writing.send(proofpipe::ReadyFrame())) {
        return 1;
    }
    const std::optional<proofpipe::Message> setupMessage = reading.receive();
    if (!setupMessage || setupMessage->kind != proofpipe::Kind::Setup) {
        return setupMessage ? 1 : 0;
    }
    const std::optional<proofpipe::Setup> setup = proofpipe::ReadSetup(setupMessage->fields);
    if (!setup) {
        return 1;
    }
    QDir::setSearchPaths(QStringLiteral("pictures"), setup->pictureFolders);
    LoadFont(setup->layout, band);
    ProvedPage page(*setup, band);
    // The step being proven, and the processor time when it began: the
    // first step may take several messages.
    int step = 0;
    qint64 stepBegan = -1;
    for (;;) {
        const std::optional<proofpipe::Message> message = reading.receive();
        if (!message) {
            return 0;
        }
        const std::optional<QString> html = proofpipe::ReadHtml(message->fields);
        const bool first = message->kind == proofpipe::Kind::First;
        if (!html || (!first && message->kind != proofpipe::Kind::Step)) {
            return 1;
        }
        if (stepBegan < 0) {
            stepBegan = CpuMilliseconds();
            // A step that has spent past its allowance is too costly
            // whatever it would have said: it ends here, at once.
            EndAfterProcessorTime(PageProof::StepAllowance + StepOverrun);
            Misbehave(faults, step, writing);
        }
        proofpipe::Result result = first ? page.first(*html, stepBegan) : page.step(*html, stepBegan);
        if (!(first && result.empty)) {
            if (faults.fault == Fault::Spin && faults.step == step) {
                SpinPastTheAllowance(result, stepBegan);
            }
            EndAfterProcessorTime(0);
            ++step;
            stepBegan = -1;
        }
        if (!writing.send(proofpipe::ResultFrame(result))) {
            return 0;
        }
        if (!page.paintBelow([&writing](qint64 took) { return writing.send(proofpipe::PaintedFrame(took)); })) {
            return 0;
        }
    }
}
