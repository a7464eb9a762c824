// Bodies that other users wrote stay inside their box, in every widget that
// shows one, against the test server over
// product/testserver/fixtures/inertbodies.textproto with rae logged on
// (session 19): a hostile body reaches for files every way rich text can, and
// only the picture inside the picture folder is read (which files were opened
// is what the kernel reports, tests/support/picturefolders.h); a forged body
// imitates a header block and the note of an incomplete chain, and stays
// inside the frame of its body.

#include "library/core/lib/registry.h"
#include "library/gui/dialogs/documentrevisiondialog.h"
#include "library/gui/framework/abstractviewwindow.h"
#include "library/gui/framework/recorditems.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofprocess.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/shapedscripts.h"
#include "library/gui/richtext/abstracttexteditor.h"
#include "library/gui/richtext/abstracttextreader.h"
#include "library/gui/richtext/documenteditor.h"
#include "library/gui/richtext/leavingtext.h"
#include "library/gui/richtext/messageeditor.h"
#include "library/gui/richtext/pagesteps.h"
#include "library/gui/richtext/pastesteps.h"
#include "library/gui/richtext/plainshowing.h"
#include "library/gui/richtext/provensteps.h"
#include "library/gui/richtext/textreader.h"
#include "library/network/messagedispatcher.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/view/documents/editor/documenteditorview.h"
#include "product/client/view/messages/browser/messagebrowsermainpanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowsersidepanetreewidget.h"
#include "product/client/view/messages/browser/messagebrowserview.h"
#include "product/client/view/messages/editor/messageeditorview.h"
#include "product/client/view/messages/messageviewer.h"
#include "product/client/view/messages/reader/messagereaderview.h"
#include "tests/support/boundeddocument.h"
#include "tests/support/clientsession.h"
#include "tests/support/pagesin.h"
#include "tests/support/picturefolders.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"
#include "tests/support/turnuntil.h"
#include "tests/support/windowactions.h"
#include "tests/view/inertbodies/inertbodieswindows.h"

#include "openmessagerequest3.pb.h"
#include "selectdocumentreply3.pb.h"
#include "selectdocumentrequest3.pb.h"
#include "selectmessagereply3.pb.h"
#include "selectmessagerequest3.pb.h"
#include "selectmessageuserreply3.pb.h"
#include "selectmessageuserrequest3.pb.h"
#include "updatedocumentreply3.pb.h"
#include "updatedocumentrequest3.pb.h"
#include "updatemessagereply3.pb.h"
#include "updatemessagerequest3.pb.h"

#include <QAction>
#include <QApplication>
#include <QBasicTimer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QListWidget>
#include <QMainWindow>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFormat>
#include <QTextFrame>
#include <QTextTable>
#include <QThread>
#include <QTimerEvent>
#include <QWidget>

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using inertbodies::Answer;
using inertbodies::APagePending;
using inertbodies::Cached;
using inertbodies::Hostile;
using inertbodies::InertBodiesTest;
using inertbodies::ViewOnly;
using richtextintake::Purpose;
using testsupport::PictureFolders;

// Every widget that shows a body reads the picture inside the picture folder
// and opens nothing else; it shows the broken-picture mark for every other
// reference, and paints no picture from outside.
TEST_F(InertBodiesTest, EveryWidgetThatShowsABodyLoadsOnlyThePictureInsideThePictureFolder)
{
    // Every road, and the message viewer the reading windows share.
    std::vector<Road> roads = everyRoad();
    roads.push_back({"message viewer", [this] { return viewer(Hostile); }, "Hostile words."});
    for (const Road& road : roads) {
        SCOPED_TRACE(road.widget);
        QTextEdit* widget = road.open();
        ASSERT_NE(widget, nullptr);
        // A window begins its page as it is made, before the fixture's seams
        // reach it: proven in the program, as the client proves it.
        ASSERT_TRUE(testsupport::TurnUntil([widget, &road] {
            return widget->toPlainText().contains(QString::fromLatin1(road.words))
                   && widget->toPlainText().contains(QStringLiteral("Cell words."))
                   && !ProvenSteps::Filling(widget->document());
        }));
        EXPECT_TRUE(widget->toPlainText().contains(QString::fromLatin1(road.words)))
            << widget->toPlainText().toStdString();
        EXPECT_TRUE(widget->toPlainText().contains(QStringLiteral("Cell words.")));
        EXPECT_EQ(PictureFolders::OutsidePixels(*widget->viewport()), 0);
        const QTextDocument& shownDocument = *widget->document();
        EXPECT_TRUE(PictureFolders::IsInsidePicture(
            PictureFolders::Shown(shownDocument, QStringLiteral("pictures:inside.png"))));
        for (const QString& name : testsupport::HostilePictureNames()) {
            EXPECT_EQ(PictureFolders::Shown(shownDocument, name), PictureFolders::BrokenMark()) << name.toStdString();
        }
        EXPECT_TRUE(m_folders.openedOutside().empty());
        EXPECT_EQ(m_folders.openedInside(), std::set<std::string>{"inside.png"});
    }
}

// The frame of the body that holds `text` on the page, or null when the text
// stands outside every frame (or is not on the page).
const QTextFrame* BodyFrameOf(const QTextDocument& page, const QString& text)
{
    const QTextCursor found = page.find(text);
    if (found.isNull()) {
        ADD_FAILURE() << "not on the page: " << text.toStdString();
        return nullptr;
    }
    const QTextFrame* frame = found.currentFrame();
    return frame == page.rootFrame() ? nullptr : frame;
}

// A body that imitates a header block and the note of a chain that could not
// be loaded shows them inside its frame, a bordered frame of its own; the
// client's header blocks stand outside every frame.
TEST_F(InertBodiesTest, AForgedHeaderAndNoteStayVisiblyInsideTheFrameOfTheirBody)
{
    struct Case
    {
        const char* widget;
        std::function<QTextEdit*()> open;
    };
    const Case cases[] = {
        {"message browser preview", [this] { return browserPreview(Hostile); }},
        {"message reader", [this] { return reader(Hostile); }},
        {"message viewer", [this] { return viewer(Hostile); }},
        {"chain in the message editor", [this] { return editorChain(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        QTextEdit* widget = c.open();
        ASSERT_NE(widget, nullptr);
        // Proven in the program, as the client proves it (see above).
        ASSERT_TRUE(testsupport::TurnUntil([widget] {
            return widget->toPlainText().contains(QStringLiteral("Subject: Pay rise"))
                   && !ProvenSteps::Filling(widget->document());
        }));
        const QTextDocument& page = *widget->document();
        const QTextFrame* forged = BodyFrameOf(page, QStringLiteral("Subject: Pay rise"));
        ASSERT_NE(forged, nullptr) << "the forged header stands outside every frame";
        EXPECT_EQ(BodyFrameOf(page, QStringLiteral("Part of this conversation could not be loaded.")), forged);
        EXPECT_EQ(BodyFrameOf(page, QStringLiteral("Approved.")), forged);
        EXPECT_GT(forged->frameFormat().border(), 0) << "the frame is drawn";
        const QTextFrame* hostile = BodyFrameOf(page, QStringLiteral("Hostile words."));
        EXPECT_NE(hostile, nullptr);
        EXPECT_NE(hostile, forged) << "each body has a frame of its own";
        for (const char* header : {"Subject: Forged", "Subject: Hostile", "From: Sato, Sol"}) {
            EXPECT_EQ(BodyFrameOf(page, QString::fromLatin1(header)), nullptr) << header;
        }
    }
}

// The server hands over a message with chain pages in it: the browser keeps
// none of them in its rows, and the window that it opens shows only the page
// that the browser rendered.
TEST_F(InertBodiesTest, TheChainPagesAWindowShowsAreTheClientsOwn)
{
    ASSERT_TRUE(received(Cached).has_message_chain_cache()) << "the server hands over a page";
    MessageBrowserView* window = browser();
    const auto openedNow = openedReaders(window);
    std::vector<zarv::data::Message>& opened = *openedNow;
    const QTreeWidgetItem* row = window->mainPane()->findMessageItem(Cached);
    ASSERT_NE(row, nullptr);
    for (const int role : {recorditems::SavedMessageRole, recorditems::EditedMessageRole}) {
        const zarv::data::Message kept = MessageOf(row, role);
        EXPECT_FALSE(kept.has_message_chain_cache() || kept.has_message_parent_chain_cache()) << role;
    }

    // Opened from the list, and by a second click on the rendered row.
    window->mainPane()->setCurrentItem(window->mainPane()->findMessageItem(Cached));
    window->mainPane()->editMessage();
    ASSERT_TRUE(click(window, Cached));
    ASSERT_TRUE(click(window, Cached));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_FALSE(opened[0].has_message_chain_cache() || opened[0].has_message_parent_chain_cache());
    const QString page = QString::fromStdString(opened[1].message_chain_cache());
    EXPECT_TRUE(page.contains(QStringLiteral("Cached words."))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Forged page."))) << page.toStdString();
    EXPECT_FALSE(opened[1].has_message_parent_chain_cache());
}

// Whether `widget` shows its body as the plain text that stands in for a
// page too costly to show: the words, a line that says so, nothing rich.
std::string PlainDiffers(const QTextEdit& widget, const QStringList& words)
{
    const QTextDocument& shown = *widget.document();
    if (!PlainShowing::Of(&shown)) {
        return "not shown as plain text: " + shown.toPlainText().left(200).toStdString();
    }
    for (const QString& word : words) {
        if (!shown.toPlainText().contains(word)) {
            return "without the words " + word.toStdString();
        }
    }
    if (!shown.rootFrame()->childFrames().isEmpty() || !shown.allFormats().isEmpty()) {
        for (const QTextFormat& format : shown.allFormats()) {
            if (format.isImageFormat() || format.isTableFormat() || format.isListFormat()) {
                return "something rich in it";
            }
        }
    }
    const auto* reader = qobject_cast<const AbstractTextReader*>(&widget);
    if (reader && reader->notice().isEmpty()) {
        return "no line says why";
    }
    return std::string();
}

// Every road by which a body reaches a widget shows it only as its proof
// allows: with every proof refused, or with every proof's first step running
// past its allowance on a worker held there, each shows the plain text with
// the line that says so, and nothing of the page itself. A road that laid
// the body out without its proof would show it rich.
TEST_F(InertBodiesTest, EveryRoadShowsABodyOnlyAsItsProofAllows)
{
    const auto plainShown = [](QTextEdit* widget) {
        EXPECT_TRUE(testsupport::TurnUntil([widget] { return PlainShowing::Of(widget->document()) != nullptr; }));
    };
    for (const Road& road : everyRoad()) {
        SCOPED_TRACE(road.widget);
        const QStringList words = road.shownWords();
        {
            SCOPED_TRACE("every proof refused");
            // Refused at once: the row is about the plain form every road
            // shows, whatever refuses the rich one.
            m_seams = testsupport::SeamsOfMode(PageProof::Mode::Refusing);
            QTextEdit* widget = road.open();
            ASSERT_NE(widget, nullptr);
            plainShown(widget);
            const std::string differs = PlainDiffers(*widget, words);
            EXPECT_TRUE(differs.empty()) << differs;
            closeWindows();
        }
        {
            SCOPED_TRACE("every first step past its allowance");
            testsupport::ProofClock clock;
            m_seams = clock.seams();
            // Past the wall's cap, where the program's road finds a step
            // that does not end.
            testsupport::HeldProofStep held(clock, 0, PageProof::StepAllowance * PageProof::ChildWallFactor + 1,
                                            testsupport::HeldProofStep::Holds::EveryProof);
            QTextEdit* widget = road.open();
            ASSERT_NE(widget, nullptr);
            plainShown(widget);
            const std::string differs = PlainDiffers(*widget, words);
            EXPECT_TRUE(differs.empty()) << differs;
            closeWindows();
            // Released, the abandoned worker ends without beginning its step,
            // whenever its idle priority lets it run: not waited for, as in
            // the client.
            held.release();
        }
    }
}

// What the kernel tells of process `pid` in its file `file`; empty once it
// is gone.
QString ProcessFile(pid_t pid, const char* file)
{
    QFile read(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    return read.open(QIODevice::ReadOnly) ? QString::fromLatin1(read.readAll()) : QString();
}

// A program that proves pages, started by this process, and the state the
// kernel gives it (a letter: 'T' stopped, 'Z' ended and not reaped yet).
struct ProvingProgram
{
    pid_t pid = 0;
    QChar state;
};

// Every program that proves pages among this process's children, the
// spare, the ones that prove a page and the ones not reaped yet alike. The
// processes in `strangers`, when given, are no child of this one and are
// not read; each such one found is added.
std::vector<ProvingProgram> ProofPrograms(std::set<pid_t>* strangers = nullptr)
{
    const QString name = QFileInfo(ProofProgram()).fileName().left(15);
    std::vector<ProvingProgram> programs;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const pid_t pid = entry.toInt(&isNumber);
        if (!isNumber || (strangers && strangers->count(pid) > 0)) {
            continue;
        }
        // "pid (name) state parent ...": the name may hold spaces.
        const QString stat = ProcessFile(pid, "stat");
        const int nameBegins = stat.indexOf(QLatin1Char('('));
        const int nameEnds = stat.lastIndexOf(QLatin1Char(')'));
        if (nameBegins < 0 || nameEnds < nameBegins) {
            continue;
        }
        const QStringList fields = stat.mid(nameEnds + 2).split(QLatin1Char(' '));
        if (fields.size() < 2) {
            continue;
        }
        if (fields.at(1).toInt() != getpid()) {
            if (strangers) {
                strangers->insert(pid);
            }
            continue;
        }
        // A child just started may not run the program yet.
        if (stat.mid(nameBegins + 1, nameEnds - nameBegins - 1) != name) {
            continue;
        }
        programs.push_back(ProvingProgram{pid, fields.at(0).at(0)});
    }
    return programs;
}

// Whether process `pid` is gone and reaped.
bool Reaped(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Whether process `pid` is killed: gone, ended, on its way out, or with
// SIGKILL on its way.
bool Killed(pid_t pid)
{
    if (Reaped(pid)) {
        return true;
    }
    const QString stat = ProcessFile(pid, "stat");
    // "pid (name) state ppid pgrp session tty tpgid flags ...".
    const QStringList fields = stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    const QString state = fields.value(0);
    if (stat.isEmpty() || state == QLatin1String("Z") || state == QLatin1String("X")) {
        return true;
    }
    // A killed program takes its signal and then, on a busy machine, a while
    // to give back its memory: it is on its way out (PF_EXITING) meanwhile,
    // running, with no signal pending any more.
    const unsigned exiting = 0x4;
    if (fields.value(6).toUInt() & exiting) {
        return true;
    }
    const quint64 killBit = quint64(1) << (SIGKILL - 1);
    for (const QString& line : ProcessFile(pid, "status").split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("ShdPnd:")) || line.startsWith(QLatin1String("SigPnd:"))) {
            if (line.section(QLatin1Char(':'), 1).trimmed().toULongLong(nullptr, 16) & killBit) {
                return true;
            }
        }
    }
    return false;
}

// What a program does wrong in its first step, if anything, and how it
// then stands: running no more, it is found only by the wall's cap.
enum class Standing
{
    // It answers (or crashes): its answer, or its end, is the verdict.
    Answers,
    // It falls silent, waiting for nothing.
    Silent,
    // It is stopped (SIGSTOP).
    Stopped
};

// Whether `program` stands as `standing` says, running no more.
bool StandsSo(const ProvingProgram& program, Standing standing)
{
    switch (standing) {
    case Standing::Answers:
        return false;
    case Standing::Silent:
        return ProcessFile(program.pid, "wchan").contains(QLatin1String("pause"));
    case Standing::Stopped:
        return program.state == QLatin1Char('T');
    }
    return false;
}

// The pages of the windows shown still being proven: pending, and not (yet)
// shown as their plain text.
std::size_t PagesProving()
{
    std::size_t proving = 0;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        for (const TextReader* reader : window->findChildren<TextReader*>()) {
            proving += reader->pagePending() && !reader->pageShownPlain() ? 1 : 0;
        }
        for (const QTextDocument* document : window->findChildren<QTextDocument*>()) {
            for (const ProvenSteps* steps : document->findChildren<ProvenSteps*>()) {
                const auto* page = qobject_cast<const PageSteps*>(steps);
                proving += steps->pending() && !(page && page->showsPlain()) ? 1 : 0;
            }
        }
    }
    return proving;
}

// Whether a thread of this process waits to reap a program while one that
// proved a page, no page pending any more, runs on unkilled: the wait is for
// a program left running after its verdict, whose end never comes. (A
// program is killed before it is waited for.)
bool AWaitOnAProgramLeftRunning()
{
    if (APagePending()) {
        return false;
    }
    const pid_t spare = static_cast<pid_t>(PageProof::spareProcess());
    bool leftRunning = false;
    for (const ProvingProgram& program : ProofPrograms()) {
        leftRunning = leftRunning || (program.pid != spare && !Killed(program.pid));
    }
    if (!leftRunning) {
        return false;
    }
    const QStringList threads = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads) {
        QFile waits(QStringLiteral("/proc/self/task/%1/wchan").arg(thread));
        if (waits.open(QIODevice::ReadOnly) && waits.readAll().contains("do_wait")) {
            return true;
        }
    }
    return false;
}

// Whether `widget` shows its page whole or plain, with `words`, and no page
// of a window shown is pending any more.
bool SettledWith(const QTextEdit& widget, const QStringList& words)
{
    if (APagePending()) {
        return false;
    }
    const QString shown = widget.toPlainText();
    for (const QString& word : words) {
        if (!shown.contains(word)) {
            return false;
        }
    }
    return true;
}

// Watches the programs that prove the pages of the windows shown, as the
// event loop turns. While one stands at its fault, running no more,
// it moves the proofs' clock on by a step's allowance a turn: the wall's cap
// finds it however slow the machine that brought it there, and it finds it
// only while the user's thread turns. A program that stands is killed in the
// turn that gives its page's verdict.
class ProgramsWatch : public QObject
{
public:
    ProgramsWatch(testsupport::ProofClock& clock, Standing standing)
        : m_clock(clock)
        , m_standing(standing)
    {
        m_turns.start(1, this);
    }

    // The programs seen, but the spare.
    const std::set<pid_t>& seen() const { return m_seen; }
    // The turns at which the clock moved on.
    int moves() const { return m_moves; }
    // The programs that ran on, standing at their fault, once the verdicts
    // were in.
    const std::set<pid_t>& ranOn() const { return m_ranOn; }

protected:
    void timerEvent(QTimerEvent*) override
    {
        const pid_t spare = static_cast<pid_t>(PageProof::spareProcess());
        bool standing = false;
        std::vector<pid_t> stood;
        for (const ProvingProgram& program : ProofPrograms(&m_strangers)) {
            if (program.pid == spare) {
                continue;
            }
            m_seen.insert(program.pid);
            if (StandsSo(program, m_standing) && !Killed(program.pid)) {
                standing = true;
                stood.push_back(program.pid);
            }
        }
        // A program that stands is killed with its page's verdict, in the
        // same turn: more stand than pages are proven only when one runs on.
        if (stood.size() > PagesProving()) {
            m_ranOn.insert(stood.begin(), stood.end());
        }
        if (standing) {
            m_clock.advance(PageProof::StepAllowance);
            ++m_moves;
        }
    }

private:
    testsupport::ProofClock& m_clock;
    const Standing m_standing;
    QBasicTimer m_turns;
    std::set<pid_t> m_seen;
    std::set<pid_t> m_ranOn;
    // The processes that are no child of this one, read once.
    std::set<pid_t> m_strangers;
    int m_moves = 0;
};

// Every road as the client proves a body, in a program of its own: a
// program that crashes in the first step, spins past its allowance, falls
// silent or is stopped there shows the body as its plain text with its
// line; one that proves it cheap shows it rich. The user's thread never
// waits on a program: one that runs no more is found by the wall's cap as
// the event loop turns, and killed with the verdict. Once the windows
// close no program that proved their pages is left, reaped, but the spare.
TEST_F(InertBodiesTest, EveryRoadShowsABodyAsItsProgramProvesIt)
{
    struct Program
    {
        const char* name;
        // The argument that makes the programs go wrong; none.
        const char* fault;
        Standing standing;
        bool plain;
    };
    const Program programs[] = {
        {"proves it cheap", nullptr, Standing::Answers, false},
        {"crashes in the first step", "--fault=abort@0", Standing::Answers, true},
        {"spins past the first step's allowance", "--fault=spin@0", Standing::Answers, true},
        {"falls silent in the first step", "--fault=silent@0", Standing::Silent, true},
        {"is stopped in the first step", "--fault=stop@0", Standing::Stopped, true},
    };
    const QString built = ProofProgram();
    ASSERT_FALSE(built.isEmpty());
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        for (const Road& road : everyRoad()) {
            SCOPED_TRACE(road.widget);
            testsupport::ProofClock clock;
            m_seams = clock.seams(PageProof::Mode::Child, built,
                                  program.fault ? QStringList{QString::fromLatin1(program.fault)} : QStringList());
            if (!program.fault) {
                // The program's clock stands still where nothing goes wrong:
                // its processor's time, on a busy machine, found the cheap
                // body costly.
                m_seams = testsupport::ProofClock::StillProgram(m_seams);
            }
            PageProof::StartSpare(m_seams);
            const ProgramsWatch watch(clock, program.standing);
            QTextEdit* widget = road.open();
            ASSERT_NE(widget, nullptr);
            const QStringList words = road.shownWords();
            ASSERT_TRUE(testsupport::TurnUntil([widget, &words] { return SettledWith(*widget, words); }));
            if (program.plain) {
                const std::string differs = PlainDiffers(*widget, words);
                EXPECT_TRUE(differs.empty()) << differs;
            } else {
                EXPECT_EQ(PlainShowing::Of(widget->document()), nullptr) << "shown plain";
            }
            if (program.standing != Standing::Answers) {
                EXPECT_GT(watch.moves(), 0) << "the verdict came before the program stood at its fault";
                EXPECT_TRUE(watch.ranOn().empty()) << "a program ran on after its verdict";
            }
            // The spare started as a program was taken waits; none that
            // proved a page is left.
            bool leftRunning = false;
            ASSERT_TRUE(testsupport::TurnUntil([&leftRunning] {
                leftRunning = AWaitOnAProgramLeftRunning();
                return leftRunning || PageProof::workersRunning() == 0;
            }));
            ASSERT_FALSE(leftRunning) << "a program runs on after its page's verdict";
            const pid_t spare = static_cast<pid_t>(PageProof::spareProcess());
            for (const ProvingProgram& left : ProofPrograms()) {
                EXPECT_EQ(left.pid, spare) << "a program left, " << QString(left.state).toStdString();
            }
            for (const pid_t seen : watch.seen()) {
                EXPECT_TRUE(seen == spare || Reaped(seen)) << seen;
            }
            closeWindows();
            EXPECT_TRUE(testsupport::TurnUntil([] { return PageProof::workersRunning() == 0; }));
        }
    }
}

// A body of several steps, proven cheap by its program, on every road: the
// first step that holds the user's thread past its allowance by the
// window's own clock turns the rest of the page plain, with its line.
TEST_F(InertBodiesTest, EveryRoadShowsTheRestPlainOnceAWindowsStepHoldsItTooLong)
{
    // Two steps and more, with the words of every road.
    QString body = QStringLiteral("<p>Earlier hostile words.</p><p>Hostile words.</p>"
                                  "<table><tr><td>Cell words.</td></tr></table>");
    for (int paragraph = 0; body.size() < 3 * PageSteps::StepCharacters; ++paragraph) {
        body += QStringLiteral("<p>Paragraph %1 of words that fill the page.</p>").arg(paragraph);
    }
    // Twice: the revision that the dock shows is the body too.
    writeBodies(body);
    writeBodies(body);
    zarv::data::UpdateMessageRequest answer;
    *answer.mutable_message() = own(Answer);
    answer.mutable_message()->set_message_body(body.toStdString());
    ASSERT_TRUE(ServerCall(common::UpdateMessage).call<zarv::data::UpdateMessageReply>(answer));

    for (const Road& road : everyRoad()) {
        if (road.widget == std::string("restore wizard's revision")) {
            // Its revision is the fixture's, of one step.
            continue;
        }
        SCOPED_TRACE(road.widget);
        testsupport::ProofClock clock;
        clock.windowStepsTake([](int) { return PageProof::WindowStepAllowance + 1; });
        m_seams = clock.seams();
        PageProof::StartSpare(m_seams);
        QTextEdit* widget = road.open();
        ASSERT_NE(widget, nullptr);
        const QStringList words = road.shownWords();
        ASSERT_TRUE(testsupport::TurnUntil([widget, &words] { return SettledWith(*widget, words); }));
        const std::string differs = PlainDiffers(*widget, words);
        EXPECT_TRUE(differs.empty()) << differs;
        closeWindows();
        EXPECT_TRUE(testsupport::TurnUntil([] { return PageProof::workersRunning() == 0; }));
    }
}

// A body shown as its plain text is no body the user edits: neither editor
// lets him type into it, and no save writes that text over the formatting
// that the server keeps.
TEST_F(InertBodiesTest, ABodyShownAsItsPlainTextIsNeverSavedOverItsFormatting)
{
    // Refused at once: the subject is what the editors let the user do with
    // a body shown plain, not the proof that finds it costly.
    m_seams = testsupport::SeamsOfMode(PageProof::Mode::Refusing);
    struct Case
    {
        const char* editor;
        std::function<QTextEdit*()> open;
        std::function<std::string()> stored;
    };
    const Case cases[] = {
        {"document editor", [this] { return documentEditor(4095); }, [] { return document().document_body(); }},
        {"message editor", [this] { return messageEditor(); }, [] { return own(Answer).message_body(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        const std::string before = c.stored();
        QTextEdit* editor = c.open();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(testsupport::TurnUntil([editor] { return PlainShowing::Of(editor->document()) != nullptr; }));
        const QString shown = editor->toPlainText();
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("typed"));
        EXPECT_EQ(editor->toPlainText(), shown);
        EXPECT_FALSE(editor->document()->isModified());
        QAction* save = testsupport::WindowAction(*editor->window(), "Save");
        if (save->isEnabled()) {
            save->trigger();
        }
        closeWindows();
        EXPECT_EQ(c.stored(), before);
    }
}

// What is pasted or dropped from elsewhere goes in only as its proof allows:
// too costly, it goes in as its plain text, as it was.
TEST_F(InertBodiesTest, APasteTooCostlyToShowGoesInAsItsPlainText)
{
    QTextEdit* editor = documentEditor(4095);
    ASSERT_NE(editor, nullptr);
    // The editor takes a paste once its own body is in.
    ASSERT_TRUE(testsupport::PagesIn(*editor->window()));
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
    // A rich paste before it leaves the note of a plain one as it was.
    auto* earlier = new QMimeData;
    earlier->setHtml(QStringLiteral("<p><b>Earlier words.</b></p>"));
    QApplication::clipboard()->setMimeData(earlier);
    testsupport::WindowAction(*editor->window(), "Paste")->trigger();
    ASSERT_TRUE(
        testsupport::TurnUntil([editor] { return editor->toPlainText().contains(QStringLiteral("Earlier words.")); }));
    // Refused at once: the subject is the note a refused paste leaves.
    ProofSeams::Give(*editor->window(), testsupport::SeamsOfMode(PageProof::Mode::Refusing));
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<table><tr><td>Pasted cell.</td></tr></table><p>Pasted words.</p>"));
    QApplication::clipboard()->setMimeData(data);
    testsupport::WindowAction(*editor->window(), "Paste")->trigger();
    ASSERT_TRUE(
        testsupport::TurnUntil([editor] { return editor->toPlainText().contains(QStringLiteral("Pasted words.")); }));
    EXPECT_TRUE(editor->toPlainText().endsWith(QStringLiteral("Pasted cell.\nPasted words.")))
        << editor->toPlainText().toStdString();
    const QString noted = static_cast<QMainWindow*>(editor->window())->statusBar()->currentMessage();
    EXPECT_TRUE(noted.contains(QStringLiteral("pasted as plain text"))) << noted.toStdString();
    // Only the table of the body it was pasted into.
    int tables = 0;
    for (QTextFrame* frame : editor->document()->rootFrame()->childFrames()) {
        tables += qobject_cast<QTextTable*>(frame) ? 1 : 0;
    }
    EXPECT_EQ(tables, 1);
}

// The shapes that crashed or held the client, each written to the server
// and shown in every widget: a suite of its own, since it takes minutes
// under the sanitizers, with a case per shape so that the run can spread
// the shapes over several processes (tests/view/CMakeLists.txt).
class HostileShapesTest : public InertBodiesTest, public ::testing::WithParamInterface<std::size_t>
{};

// Every hostile shape, in every widget that shows a body, proven as the
// client proves it (on a worker, under its allowances): the body shows rich
// or as its plain text, with its words either way. A reader's rich page nests
// no deeper and reaches no further than the bounds, once its last step is in;
// an editor holds the body as the toolkit reads it, cut for nothing, and one
// known or found too costly shows as its plain text instead.
TEST_P(HostileShapesTest, ShowWithinTheBoundsInEveryWidget)
{
    struct Case
    {
        const char* widget;
        std::function<QTextEdit*()> open;
        // The frames that the widget puts around a body.
        int frames;
        // What the widget takes the body for.
        Purpose purpose;
        // Whether the widget's page is built (the body's intake) on the
        // proof's worker rather than on the user's thread.
        bool builtAway;
    };
    const testsupport::HostileBody body = testsupport::HostileBodyOf(testsupport::HostileShapes[GetParam()]);
    // A paste too costly to lay out even as plain text (on a slow machine)
    // goes in not at all.
    bool pasteRefused = false;
    const Case cases[] = {
        {"message browser preview", [this] { return browserPreview(Hostile); }, 1, Purpose::Reading, true},
        // The page that the preview wrote, read again.
        {"second click from the cache", [this] { return cachedReader(Hostile); }, 1, Purpose::Reading, false},
        {"message reader", [this] { return reader(Hostile); }, 1, Purpose::Reading, true},
        // The page as getMessageChain writes it, set at once.
        {"message viewer", [this] { return viewer(Hostile); }, 1, Purpose::Reading, false},
        {"chain in the message editor", [this] { return editorChain(); }, 1, Purpose::Reading, true},
        {"document editor", [this] { return documentEditor(4095); }, 0, Purpose::Editing, true},
        {"document read only", [this] { return documentEditor(ViewOnly); }, 0, Purpose::Editing, true},
        {"revision dock", [this] { return revisionDock(0); }, 0, Purpose::Reading, true},
        {"paste into the message editor",
         [this, &body, &pasteRefused] {
             // The editor's own body is in before the paste, rich (a body
             // shown plain is never edited), whatever the machine's load
             // makes of its proof: its clocks stand still, the program's
             // too.
             QTextEdit* editor = nullptr;
             {
                 const testsupport::ProofClock standingStill;
                 const ProofSeams shapes = m_seams;
                 m_seams = testsupport::ProofClock::StillProgram(standingStill.seams());
                 editor = messageEditor();
                 m_seams = shapes;
                 if (editor) {
                     PageSteps::FinishFor(editor->document());
                     ProofSeams::Give(*editor->window(), shapes);
                 }
             }
             return pasted(editor, body.html, pasteRefused);
         },
         0, Purpose::Editing, true},
    };
    // Proven as the client proves them, in the program, by the system's
    // clocks: what the table holds is the bounds each widget shows a shape
    // within, rich or plain. (The readers show the widest shapes rich, all
    // their steps laid out in the program and the window.)
    testsupport::ProofClock hooks;
    m_seams = hooks.seams();
    m_seams.clock = nullptr;
    m_seams.windowClock = nullptr;
    SCOPED_TRACE(body.shape);
    writeBodies(body.html);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget);
        const testsupport::BuildingThreads building(hooks);
        QTextEdit* widget = c.open();
        ASSERT_NE(widget, nullptr);
        PageSteps::FinishFor(widget->document());
        if (auto* reader = qobject_cast<TextReader*>(widget)) {
            while (reader->pagePending()) {
                QCoreApplication::processEvents();
            }
        }
        if (c.builtAway) {
            const std::vector<std::thread::id> threads = building.ids();
            EXPECT_FALSE(threads.empty());
            for (const std::thread::id thread : threads) {
                EXPECT_NE(thread, std::this_thread::get_id()) << "a body taken in on the user's thread";
            }
        }
        if (pasteRefused) {
            closeWindows();
            continue;
        }
        const bool plain = PlainShowing::Of(widget->document()) != nullptr;
        EXPECT_TRUE(widget->toPlainText().simplified().contains(body.words)) << (plain ? "shown plain" : "shown rich");
        if (plain) {
            const std::string differs = PlainDiffers(*widget, {});
            EXPECT_TRUE(differs.empty()) << differs;
        } else {
            const std::vector<std::string> exceeded =
                testsupport::BoundsExceeded(*widget->document(), c.frames, c.purpose);
            EXPECT_TRUE(exceeded.empty()) << exceeded.front();
        }
        // A proof abandoned inside a call of the toolkit runs on at idle
        // priority, and is not waited for, as in the client.
        closeWindows();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes,
                         HostileShapesTest,
                         ::testing::Range<std::size_t>(0, std::size(testsupport::HostileShapes)));

// The letters of `text` of a script that the toolkit shapes only through a font's tables (ShapedScripts) whose
// verdict is not known, or that no installed font names: neither the window nor the program that proves its page
// may lay one out (the first to do so tries every installed font for it).
QString UnshapedLetters(const QString& text)
{
    QString unshaped;
    for (const QChar c : text) {
        const QChar::Script script = QChar::script(c.unicode());
        if (ShapedScripts::NeedsTables(script) && ShapedScripts::VerdictOf(script) != ShapedScripts::Verdict::Shaped) {
            unshaped += c;
        }
    }
    return unshaped;
}

// A suite of its own, in a process of its own: its first road shows its body before the fonts' tables are read.
class UnshapedScriptsRoadsTest : public InertBodiesTest
{};

// An ordinary rich message with a word of each script that the toolkit shapes only through a font's tables is shown
// rich on every road that shows a body, proven as the client proves it: the program that proves a step is handed it
// only once the verdicts on its scripts are known, no step's clock running meanwhile, and lays out no letter of a
// script that no installed font names, a box in its place (a program is a process of its own for each page, which
// would try every installed font for the script inside a step's clock); on a road that shows a body to be read, the
// window lays out none either, shown as its box, and an editor holds the letters as stored (the body is the user's
// to save); what leaves is the body as stored. (The program's processor clock stands still: the subject is what it
// lays out, not its speed on this machine; which letters are boxed is what the installed fonts' tables say.)
TEST_F(UnshapedScriptsRoadsTest, ARichBodyOfEveryScriptThatNeedsTheFontsTablesShowsRichOnEveryRoad)
{
    const QString words = QStringLiteral("\u0710\u0712\u0713 \u0780\u0781\u0782 \u0915\u093F\u0924\u093E\u092C "
                                         "\u09AC\u0987 \u0A2A\u0A70\u0A1C \u0A97\u0AC1 \u0B13\u0B21\u0B3C "
                                         "\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD \u0C24\u0C46\u0C32 \u0C95\u0CA8\u0CCD\u0CA8 "
                                         "\u0D2E\u0D32 \u0DC3\u0DD2\u0D82 \u1781\u17D2\u1798\u17C2\u179A "
                                         "\u07D2\u07DE\u07CF");
    const QString khmer = QStringLiteral("\u1781\u17D2\u1798\u17C2\u179A");
    const QString body = QStringLiteral("<p>Earlier hostile words.</p><p>Hostile words. <b>") + words
                         + QStringLiteral("</b> <a href=\"https://example.org/\">") + khmer
                         + QStringLiteral("</a></p><table><tr><td>Cell words.</td></tr></table>");
    writeBodies(body);
    // The roads of the Reading form.
    const std::set<std::string> reading = {"message browser preview", "second click from the cache", "message reader",
                                           "chain in the message editor"};
    const QString built = ProofProgram();
    ASSERT_FALSE(built.isEmpty());
    std::vector<Road> roads = everyRoad();
    // The body pasted: its proof is handed the letters as pasted.
    roads.push_back({"paste into the message editor",
                     [this, &body] {
                         bool refused = false;
                         return pasted(messageEditor(), body, refused);
                     },
                     "Hostile words."});
    // The roads that show another body: the message editor edits the answer, whose body is its own; the revisions
    // shown are the earlier one.
    const std::set<std::string> otherBody = {"message editor", "revision dock", "restore wizard's revision"};
    for (const Road& road : roads) {
        if (otherBody.count(road.widget) > 0) {
            continue;
        }
        const bool shownToRead = reading.count(road.widget) > 0;
        SCOPED_TRACE(road.widget);
        testsupport::ProofClock clock;
        m_seams = testsupport::ProofClock::StillProgram(clock.seams(PageProof::Mode::Child, built));
        // The words the program was handed to lay out, outside the markup (the names of the boxes' marks hold the
        // letters as stored; the intake escapes every '>' of a value), and whether a step began before the verdicts
        // were known.
        std::mutex handed;
        QString sentUnshaped;
        bool begunUnknown = false;
        clock.setSentHook([&](const ProofLayout&, const QString& step) {
            const QString unshaped =
                UnshapedLetters(QString(step).remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
            const std::lock_guard<std::mutex> lock(handed);
            sentUnshaped += unshaped;
        });
        clock.setStepHook([&](int) {
            const bool known = ShapedScripts::Knows(words);
            const std::lock_guard<std::mutex> lock(handed);
            begunUnknown = begunUnknown || !known;
        });
        PageProof::StartSpare(m_seams);
        QTextEdit* widget = road.open();
        ASSERT_NE(widget, nullptr);
        QString laidOutUnshaped;
        QObject::connect(widget->document(), &QTextDocument::contentsChanged, widget,
                         [&] { laidOutUnshaped += UnshapedLetters(widget->toPlainText()); });
        const QStringList shownWords = road.shownWords();
        ASSERT_TRUE(testsupport::TurnUntil([widget, &shownWords] { return SettledWith(*widget, shownWords); }));
        ASSERT_TRUE(testsupport::TurnUntil([] { return PageProof::workersRunning() == 0; }));
        EXPECT_EQ(PlainShowing::Of(widget->document()), nullptr) << "shown plain";
        if (shownToRead) {
            EXPECT_EQ(UnshapedLetters(widget->toPlainText()), QString());
            EXPECT_EQ(laidOutUnshaped, QString());
        } else {
            EXPECT_TRUE(widget->toPlainText().contains(words)) << widget->toPlainText().toStdString();
        }
        {
            const std::lock_guard<std::mutex> lock(handed);
            EXPECT_EQ(sentUnshaped, QString());
            EXPECT_FALSE(begunUnknown) << "a step's clock ran before the verdicts on its scripts were known";
        }
        // What leaves is the body as stored, each letter as it was.
        QTextCursor all(widget->document());
        all.select(QTextCursor::Document);
        LeavingText leaving(all);
        const QString leftAsPlain = leaving.plainText();
        EXPECT_TRUE(leftAsPlain.contains(QStringLiteral("Hostile words. ") + words + QLatin1Char(' ') + khmer))
            << leftAsPlain.toStdString();
        EXPECT_FALSE(leftAsPlain.contains(QChar(0x25A1)));
        // (Its markup read apart: the toolkit's reader would load the page's pictures.)
        const QString leftAsHtml = leaving.html().remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        EXPECT_TRUE(leftAsHtml.contains(words)) << leftAsHtml.toStdString();
        EXPECT_TRUE(leftAsHtml.contains(khmer));
        EXPECT_FALSE(leftAsHtml.contains(QChar(0x25A1)));
        closeWindows();
        EXPECT_TRUE(testsupport::TurnUntil([] { return PageProof::workersRunning() == 0; }));
    }
}

}  // namespace
