#include "library/gui/richtext/pagesteps.h"

#include "library/gui/proof/pageproof.h"
#include "library/gui/richtext/abstracttextreader.h"
#include "library/gui/richtext/fontcoverage.h"
#include "library/gui/richtext/plainpage.h"
#include "library/gui/richtext/plainshowing.h"

#include <QEvent>
#include <QFont>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace {

// A change of the steps' own, as setHtml makes it: it keeps no history in the
// document and leaves the document as modified as it was.
class OwnChange
{
public:
    explicit OwnChange(QTextDocument& document)
        : m_document(document)
        , m_undo(document.isUndoRedoEnabled())
        , m_modified(document.isModified())
    {
        document.setUndoRedoEnabled(false);
    }
    ~OwnChange()
    {
        m_document.setUndoRedoEnabled(m_undo);
        m_document.setModified(m_modified);
    }
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;

private:
    QTextDocument& m_document;
    const bool m_undo;
    const bool m_modified;
};

// Places the cursors of a change of the steps' own, and makes the change,
// inside one edit block: the document lays out what changed once, as the
// block ends. Outside a block each cursor that moves or inserts has the
// toolkit find where it stands on its line, which finds the break
// opportunities of the whole paragraph it stands in: for a long paragraph
// of a script written without spaces (Thai), tens of milliseconds each.
class HeldLayout
{
public:
    explicit HeldLayout(QTextDocument& document)
        : m_block(&document)
    {
        m_block.beginEditBlock();
    }
    ~HeldLayout() { m_block.endEditBlock(); }
    HeldLayout(const HeldLayout&) = delete;
    HeldLayout& operator=(const HeldLayout&) = delete;

private:
    QTextCursor m_block;
};

// Keeps `shown` (PageSteps::markShown) where it is on an insertion at its
// position while it lives: an insertion of the steps' own into the emptied
// document goes after it.
class KeptAtStart
{
public:
    explicit KeptAtStart(QTextCursor& shown)
        : m_shown(shown)
    {
        m_shown.setKeepPositionOnInsert(true);
    }
    ~KeptAtStart() { m_shown.setKeepPositionOnInsert(false); }
    KeptAtStart(const KeptAtStart&) = delete;
    KeptAtStart& operator=(const KeptAtStart&) = delete;

private:
    QTextCursor& m_shown;
};

// Lets the first block of `document` free what its layout keeps (as
// PageSteps::setContent asked it to) once it ends.
class FirstBlockKept
{
public:
    explicit FirstBlockKept(QTextDocument* document)
        : m_document(document)
    {}
    ~FirstBlockKept()
    {
        if (m_document) {
            m_document->begin().layout()->setCacheEnabled(false);
        }
    }
    FirstBlockKept(const FirstBlockKept&) = delete;
    FirstBlockKept& operator=(const FirstBlockKept&) = delete;

private:
    QPointer<QTextDocument> m_document;
};

// Keeps the caret of `edit`, where it shows `document`, where it stood
// before a change of the steps' own at the document's end, and the view
// where it was: an insertion at a cursor's place moves the cursor past what
// it put in, and a caret at the end of what is shown so far would be pushed
// on by every step, to the page's end once it is whole. The caret stays
// where the user put it, or at the page's start, where the page put it (an
// emptied document holds it there).
class CaretKept
{
public:
    CaretKept(QTextEdit* edit, const QTextDocument& document)
    {
        if (edit && edit->document() == &document) {
            m_edit = edit;
            const QTextCursor caret = edit->textCursor();
            m_anchor = caret.anchor();
            m_position = caret.position();
        }
    }
    ~CaretKept()
    {
        if (!m_edit) {
            return;
        }
        QTextCursor caret = m_edit->textCursor();
        if (caret.anchor() == m_anchor && caret.position() == m_position) {
            return;
        }
        // Setting the caret scrolls the view to it: the view stays where the
        // user (or the page's start) left it.
        QScrollBar* vertical = m_edit->verticalScrollBar();
        QScrollBar* horizontal = m_edit->horizontalScrollBar();
        const int top = vertical->value();
        const int left = horizontal->value();
        caret.setPosition(m_anchor);
        caret.setPosition(m_position, QTextCursor::KeepAnchor);
        m_edit->setTextCursor(caret);
        vertical->setValue(top);
        horizontal->setValue(left);
    }
    CaretKept(const CaretKept&) = delete;
    CaretKept& operator=(const CaretKept&) = delete;

private:
    QPointer<QTextEdit> m_edit;
    int m_anchor = 0;
    int m_position = 0;
};

// A cursor at the end of `document`, placed inside a HeldLayout.
QTextCursor AtEnd(QTextDocument& document)
{
    QTextCursor end(&document);
    end.setPosition(document.characterCount() - 1);
    return end;
}

}  // namespace

PageSteps::PageSteps(QTextEdit& edit)
    : m_edit(&edit)
{
    seamsGivenTo(edit);
}

PageSteps::PageSteps(QTextDocument& document)
    : ProvenSteps(&document)
    , m_target(&document)
{
    fillDocument(document);
    connect(this, &PageSteps::started, this, &PageSteps::notePending);
    connect(this, &PageSteps::whole, this, &PageSteps::notePending);
}

PageSteps::~PageSteps()
{
    releaseScrollBar(true);
}

void PageSteps::show(const HtmlParts& page)
{
    begin();
    m_page = page;
    startOnceShown([this](bool saidStarted) { showBuilt(saidStarted); });
}

void PageSteps::show(const PageProof::Build& build)
{
    begin();
    startOnceShown([this, build](bool saidStarted) {
        if (proveBuild(build, PageProof::Form::Shown)) {
            m_page = proof()->page();
            showBuilt(saidStarted);
            return;
        }
        if (!saidStarted) {
            emit started();
        }
    });
}

void PageSteps::startOnceShown(const std::function<void(bool saidStarted)>& start)
{
    const QTextEdit* edit = viewer();
    if (seams().provenAtOnce() || !edit || edit->isVisible()) {
        start(false);
        return;
    }
    // A window is made before it is shown: a proof begun in the usual width
    // of an edit not laid out yet would be abandoned as the window shows,
    // and might go on inside one call of the toolkit beside the proof that
    // replaces it, and beside the window. The window shows before the next
    // turn of the event loop; one that does not is proven as it is then.
    m_deferredStart = [start] { start(true); };
    m_startTimer.start(0, this);
    emit started();
}

void PageSteps::startDeferred()
{
    m_startTimer.stop();
    const std::function<void()> start = std::exchange(m_deferredStart, nullptr);
    if (!start) {
        return;
    }
    if (!stillShown()) {
        end();
        return;
    }
    start();
}

void PageSteps::begin()
{
    end();
    m_bandsProof.reset();
    m_plain.reset();
    m_stepStarts.clear();
    m_next = 0;
    m_stepsTaken = 0;
    m_whole = false;
    if (QTextDocument* shown = document()) {
        PlainShowing::Unmark(*shown);
    }
    m_unchecked = false;
    m_wholePlainText = QString();
    m_wholePage = HtmlParts();
    setNotice(QString());
    // Nothing shows until the first step is proven.
    clearContent();
    releaseScrollBar(true);
    releaseWidth();
    markShown();
}

PageProof::Layout PageSteps::layout() const
{
    return PageProof::LayoutOf(*document(), viewer());
}

void PageSteps::pageBuilt()
{
    if (!stillShown()) {
        end();
        return;
    }
    m_page = proof()->page();
    // Said to begin as its building began.
    showBuilt(true);
}

void PageSteps::showBuilt(bool saidStarted)
{
    if (m_page.count() == 0) {
        dropProof();
        m_whole = true;
        emit whole();
        return;
    }
    if (!m_page.costly().isEmpty()) {
        showPlainText();
    } else {
        if (!proof()) {
            provePage(m_page, PageProof::Form::Shown);
        }
        watchProof();
        if (proof()->tooCostly()) {
            showPlainText();
        } else if (proof()->provenSteps() > 0) {
            showFirstStep();
        }
    }
    if (!saidStarted && pending()) {
        emit started();
    }
}

void PageSteps::finish()
{
    const QScopedValueRollback<bool> finishing(m_finishing, true);
    startDeferred();
    awaitBuilt();
    if (proof() && !m_whole && !m_plain) {
        awaitVerdict();
    }
    ProvenSteps::finish();
}

bool PageSteps::pending() const
{
    // Steps whose page was replaced append nothing more.
    return !m_whole && stillShown();
}

PageSteps& PageSteps::Of(QTextDocument& document)
{
    if (auto* steps = document.findChild<PageSteps*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *steps;
    }
    return *new PageSteps(document);
}

void PageSteps::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_startTimer.timerId()) {
        startDeferred();
        return;
    }
    if (event->timerId() == m_widthTimer.timerId()) {
        proveWidth();
        return;
    }
    ProvenSteps::timerEvent(event);
}

void PageSteps::turn()
{
    if (!takeStep() && !m_whole) {
        // The next step is not proven yet: the proof starts the timer again.
        stopTurns();
    }
}

bool PageSteps::takeStep()
{
    if (m_emptying) {
        emptyStep();
        return true;
    }
    if (m_plain) {
        appendPlainStep();
        return true;
    }
    return appendStep();
}

QTextDocument* PageSteps::document() const
{
    return m_edit ? m_edit->document() : m_target.data();
}

QTextEdit* PageSteps::viewer() const
{
    return m_edit ? m_edit : m_viewer.data();
}

void PageSteps::setContent(const QString& html)
{
    const KeptAtStart kept(m_shown);
    if (m_edit) {
        m_edit->clear();
        m_edit->setHtml(html);
        return;
    }
    // As QTextEdit::setHtml does: the loading is no change of the user's.
    const bool undo = m_target->isUndoRedoEnabled();
    m_target->setUndoRedoEnabled(false);
    {
        // The first block keeps what its layout found of its line breaks
        // until the first step is taken (FirstBlockKept): the caret put at
        // its start, and what asks for the caret next, find them there
        // instead of breaking the paragraph into lines again.
        const HeldLayout held(*m_target);
        m_target->setHtml(html);
        m_target->begin().layout()->setCacheEnabled(true);
    }
    m_target->setUndoRedoEnabled(undo);
    m_target->setModified(false);
}

void PageSteps::clearContent()
{
    if (m_edit) {
        m_edit->clear();
        return;
    }
    const bool undo = m_target->isUndoRedoEnabled();
    m_target->setUndoRedoEnabled(false);
    m_target->clear();
    m_target->setUndoRedoEnabled(undo);
    m_target->setModified(false);
}

int PageSteps::EmptyingCut(const QTextDocument& document)
{
    const int blocks = document.blockCount();
    if (blocks <= EmptyingBlocks) {
        return -1;
    }
    // The cut holds as many blocks as EmptyingBlocks blocks outside lists
    // are worth (TakeOutCost), one at least.
    constexpr int Budget = EmptyingBlocks * TakeOutParts;
    int cut = blocks;
    int cost = 0;
    for (QTextBlock block = document.lastBlock(); block.isValid() && cut > blocks - EmptyingBlocks;
         block = block.previous()) {
        cost += TakeOutCost(block);
        if (cost > Budget && cut < blocks) {
            break;
        }
        --cut;
    }
    // Clearing drops a list whole, in a time that grows with the blocks
    // alone: what long lists make costly to cut goes at once, where that is
    // cheaper.
    if (cost > Budget && blocks <= ClearingBlocks) {
        return -1;
    }
    return cut;
}

bool PageSteps::stillShown() const
{
    const QTextDocument* shown = m_shown.isNull() ? nullptr : m_shown.document();
    if (!shown || shown != document()) {
        return false;
    }
    if (m_emptiedRevision >= 0) {
        return shown->revision() == m_emptiedRevision;
    }
    return m_shown.selectionStart() == 0 && m_shown.selectionEnd() > 0
           && m_shown.selectionEnd() == shown->characterCount() - 1;
}

void PageSteps::markShown()
{
    QTextDocument* shown = document();
    // The cursor follows the steps' own changes (KeptAtStart): made at the
    // start of the emptied document, it stays there as they put the page in
    // (it keeps its position on an insertion there), and its anchor goes on
    // with each step appended at the end. It is not moved over the page: a
    // cursor that moves has the toolkit find its place on its line, at the
    // cost of breaking the whole paragraph it ends in into lines.
    if (m_shown.isNull() || m_shown.document() != shown || shown->isEmpty()) {
        m_shown = QTextCursor(shown);
    } else if (m_shown.selectionStart() != 0 || m_shown.selectionEnd() != shown->characterCount() - 1) {
        m_shown = QTextCursor(shown);
        m_shown.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    // An empty document holds nothing a cursor could follow: a change of
    // it shows in its revision.
    m_emptiedRevision = shown->isEmpty() ? shown->revision() : -1;
}

void PageSteps::putViewAtStart()
{
    if (m_target && m_viewer && m_viewer->document() == m_target) {
        m_viewer->moveCursor(QTextCursor::Start);
        // The edit may not be laid out yet, and would scroll the caret into
        // a view of no height.
        m_viewer->verticalScrollBar()->setValue(m_viewer->verticalScrollBar()->minimum());
        m_viewer->horizontalScrollBar()->setValue(m_viewer->horizontalScrollBar()->minimum());
    }
}

bool PageSteps::showFirstStep()
{
    if (reprovedForLayout()) {
        return false;
    }
    // A start without a character could not be told from cleared content.
    showScrollBarFirst(proof() && proof()->overflowsView());
    // The layout the proof was made in (reprovedForLayout), the document
    // still empty.
    holdWidth(layout().textWidth);
    // The first step is laid out once the verdicts on its scripts are known (or at a turn once they are); the
    // parts it takes after a first that shows no character, where the tables are rarely still unread, wait.
    int next = m_next;
    if (!scriptsKnown(m_page.stepContent(next), m_finishing)) {
        return false;
    }
    QString first;
    const FirstBlockKept kept(document());
    {
        const PageProof::WindowLayout layingOut(*proof(), document(), viewer(), 0);
        do {
            const QString content = m_page.stepContent(m_next);
            scriptsKnown(content, true);
            first += proof()->shownStep(content);
            setContent(m_page.envelopeStart() + first + m_page.envelopeEnd());
        } while (document()->isEmpty() && m_next < m_page.count());
        // The view is painted at its start, as it shows the page.
        putViewAtStart();
    }
    stepTaken();
    markShown();
    if (m_next >= m_page.count()) {
        takenWhole();
    } else if (costsTooMuch()) {
        showPlainText(FirstStep::AtATurn);
    } else if (nextStepProven()) {
        startTurns();
    }
    return true;
}

bool PageSteps::appendStep()
{
    if (m_whole || !nextStepProven()) {
        return false;
    }
    if (!stillShown()) {
        end();
        return false;
    }
    if (m_stepsTaken == 0) {
        return showFirstStep();
    }
    if (reprovedForLayout()) {
        return false;
    }
    int next = m_next;
    const QString step = m_page.stepPage(next);
    if (!scriptsKnown(step, m_finishing)) {
        // The step goes in at a turn once its scripts are known (scriptsLearned).
        return false;
    }
    m_next = next;
    const QString html = proof()->shownStep(step);
    QTextDocument* shown = document();
    {
        const CaretKept caret(viewer(), *shown);
        const OwnChange change(*shown);
        const KeptAtStart kept(m_shown);
        const PageProof::WindowLayout layingOut(*proof(), shown, viewer(), shown->characterCount() - 1);
        const HeldLayout held(*shown);
        QTextCursor tail = AtEnd(*shown);
        m_stepStarts.push_back(tail.position());
        tail.insertHtml(html);
    }
    stepTaken();
    markShown();
    if (m_next >= m_page.count()) {
        takenWhole();
    } else if (costsTooMuch()) {
        showPlainText(FirstStep::AtATurn);
    }
    return true;
}

bool PageSteps::costsTooMuch() const
{
    // The window's clock found a step too costly, or the page holds more
    // objects than a clear ends in a turn.
    return (proof() && proof()->tooCostly()) || document()->children().size() > MaximumPageObjects;
}

void PageSteps::stepsProven()
{
    if (!m_whole && !m_plain && !turnsActive()) {
        if (!stillShown()) {
            end();
            return;
        }
        startTurns();
    }
}

void PageSteps::showPlainText(FirstStep first, bool unchecked)
{
    if (m_whole || m_plain) {
        return;
    }
    if (!stillShown()) {
        end();
        return;
    }
    m_unchecked = unchecked || (proof() && proof()->unchecked());
    m_wholePlainText = QString();
    m_wholePage = HtmlParts();
    dropWidthProof();
    dropProof();
    m_bandsProof.reset();
    stopTurns();
    // The plain text shows in the document's own font, whose fall-back fonts
    // are what its steps are cut for.
    const QFont font = document()->defaultFont();
    if (!m_fontCoverage.isOf(font)) {
        m_fontCoverage = FontCoverage(font);
    }
    m_plain = std::make_shared<PlainPage>(m_page.plainText(), m_fontCoverage);
    m_plainStepsShown = 0;
    // A script that no installed font shapes costs the thread that first shows it a try of every installed font:
    // the fonts' tables are read on a thread of their own while the document is emptied.
    learnScripts(m_plain->text());
    setNotice(plainNotice());
    emit shownPlain();
    m_emptying = true;
    if (first == FirstStep::AtATurn) {
        startTurns();
    } else {
        emptyStep();
    }
}

bool PageSteps::showRestPlain()
{
    if (m_plain || !stillShown()) {
        return false;
    }
    if (!m_whole) {
        // Nothing of the page shows before its first step.
        if (m_stepsTaken == 0) {
            return false;
        }
        showPlainText(FirstStep::AtATurn);
        return true;
    }
    return turnWholePlain(false);
}

bool PageSteps::turnWholePlain(bool unchecked)
{
    if (m_plain || !stillShown() || m_wholePlainText.isNull() || document()->revision() != m_wholeRevision) {
        return false;
    }
    // The page's steps begin again, with its plain text alone.
    m_page = HtmlParts();
    m_page.setPlainText(std::exchange(m_wholePlainText, QString()));
    m_stepStarts.clear();
    m_whole = false;
    emit started();
    showPlainText(FirstStep::AtATurn, unchecked);
    return true;
}

void PageSteps::takenWhole()
{
    keepPlainOfWhole();
    m_whole = true;
    // The last step showed at its first band: its proof goes on with the
    // bands below it, or has found them too costly already, as the window
    // took the step in (before its next look could tell it).
    if (proof() && !proof()->whole()) {
        m_bandsProof = takeProof();
        connect(m_bandsProof.get(), &PageProof::foundTooCostly, this, &PageSteps::bandsJudged);
    }
    end();
    // The view may have changed its width while the steps came in.
    widthChanged();
    emit whole();
    bandsJudged();
}

void PageSteps::bandsJudged()
{
    if (!m_bandsProof || !m_bandsProof->tooCostly()) {
        return;
    }
    const bool unchecked = m_bandsProof->unchecked();
    m_bandsProof.reset();
    turnWholePlain(unchecked);
}

void PageSteps::keepPlainOfWhole()
{
    m_wholePlainText = m_page.plainText();
    // Null for no page: an empty text is one.
    if (m_wholePlainText.isNull()) {
        m_wholePlainText = QStringLiteral("");
    }
    m_wholeRevision = document()->revision();
    m_wholePage = m_page;
}

void PageSteps::emptyStep()
{
    if (!stillShown()) {
        end();
        return;
    }
    QTextDocument* shown = document();
    // What was shown of the rich page goes from its end, a step at each
    // turn and at most EmptyingBlocks blocks of it: freeing a laid-out block
    // costs about a microsecond, and the steps may have shown hundreds of
    // thousands; taking a block out of a list marks every other block of the
    // list changed, as putting it in did. Clearing the document frees its
    // blocks without that: what is left goes at once once it is short, in
    // blocks and in text objects (each object a clear ends takes itself out
    // of the document's children, from their front).
    const int end = shown->characterCount() - 1;
    while (!m_stepStarts.empty() && m_stepStarts.back() >= end) {
        m_stepStarts.pop_back();
    }
    // A cut is weighed by the lists it takes blocks of (EmptyingCut), which
    // also says where long lists make a clear the cheaper road.
    int cut = EmptyingCut(*shown);
    if (cut < 0 && shown->children().size() > EmptyingObjects) {
        cut = 0;
    }
    if (cut >= 0) {
        // The first step began at the start.
        const int stepStart = m_stepStarts.empty() ? 0 : m_stepStarts.back();
        const int from = std::max(stepStart, shown->findBlockByNumber(cut).position());
        if (from == stepStart && !m_stepStarts.empty()) {
            m_stepStarts.pop_back();
        }
        {
            const OwnChange change(*shown);
            const HeldLayout held(*shown);
            QTextCursor tail = AtEnd(*shown);
            tail.setPosition(from, QTextCursor::KeepAnchor);
            tail.removeSelectedText();
        }
        markShown();
        // (A cut from inside a table takes the whole table out.) A cut that
        // took nothing out would never end: what is left goes at once.
        if (shown->characterCount() - 1 < end) {
            startTurns();
            return;
        }
    }
    m_stepStarts.clear();
    m_emptying = false;
    clearContent();
    // A plain text is cut in steps of a bounded cost at any width.
    releaseWidth();
    showScrollBarFirst(m_plain->stepCount() > 1);
    markShown();
    putViewAtStart();
    if (!appendPlainStep() && !m_whole) {
        startTurns();
    }
}

bool PageSteps::appendPlainStep()
{
    if (m_whole || !m_plain) {
        return false;
    }
    if (!stillShown()) {
        end();
        return false;
    }
    QTextDocument* shown = document();
    if (m_plainStepsShown < m_plain->stepCount()) {
        if (!scriptsKnown(m_plain->step(m_plainStepsShown), m_finishing)) {
            // The step goes in at a turn once its scripts are known (scriptsLearned).
            stopTurns();
            return true;
        }
        {
            const CaretKept caret(viewer(), *shown);
            const OwnChange change(*shown);
            const KeptAtStart kept(m_shown);
            const HeldLayout held(*shown);
            QTextCursor tail = AtEnd(*shown);
            tail.insertText(m_plain->shownStep(m_plainStepsShown++));
        }
        markShown();
    }
    PlainShowing::Mark(*shown, m_plain, plainNotice());
    if (m_plainStepsShown >= m_plain->stepCount()) {
        m_whole = true;
        end();
        emit whole();
    }
    return false;
}

void PageSteps::scriptsLearned()
{
    // A rich step goes in once it is proven too.
    if (!m_whole && !m_emptying && !turnsActive() && stillShown() && (m_plain || nextStepProven())) {
        startTurns();
    }
}

QString PageSteps::plainNotice() const
{
    if (m_unchecked) {
        return m_uncheckedNotice.isEmpty() ? tr("FormattingUnchecked") : m_uncheckedNotice;
    }
    return m_plainNotice.isEmpty() ? tr("FormattingTooCostly") : m_plainNotice;
}

void PageSteps::setNotice(const QString& text)
{
    // Only where the edit shows this document: the revision dock's edit
    // shows the body or a revision.
    auto* reader = qobject_cast<AbstractTextReader*>(viewer());
    if (reader && reader->document() == document()) {
        reader->setNotice(text);
    }
}

void PageSteps::showScrollBarFirst(bool tall)
{
    QTextEdit* edit = viewer();
    if (!tall || !edit || edit->document() != document()) {
        releaseScrollBar(true);
        return;
    }
    if (m_scrollBarShown == edit) {
        return;
    }
    releaseScrollBar(true);
    if (edit->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded) {
        m_scrollBarShown = edit;
        // The edit tells of its end before it ends its children, this
        // document among them: its bar is then no longer the steps' to leave.
        m_scrollBarWatch = connect(edit, &QObject::destroyed, this, [this] { m_scrollBarShown.clear(); });
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
}

void PageSteps::releaseScrollBar(bool evenIfShort)
{
    QTextEdit* edit = m_scrollBarShown;
    if (!edit) {
        return;
    }
    const QScrollBar* bar = edit->verticalScrollBar();
    if (!evenIfShort && bar->maximum() <= bar->minimum()) {
        // A page that fits keeps the bar until the next: taking it away lays
        // the page out again.
        return;
    }
    m_scrollBarShown.clear();
    disconnect(m_scrollBarWatch);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void PageSteps::end()
{
    releaseScrollBar(!m_whole);
    dropProof();
    m_emptying = false;
    m_startTimer.stop();
    m_deferredStart = nullptr;
    stopTurns();
    m_whole = true;
    m_page = HtmlParts();
}

void PageSteps::holdWidth(qreal width)
{
    QTextEdit* edit = viewer();
    if (seams().provenAtOnce() || !qobject_cast<AbstractTextReader*>(edit) || edit->document() != document()) {
        return;
    }
    if (m_widthHeld != edit) {
        releaseWidth();
        m_widthHeld = edit;
        edit->viewport()->installEventFilter(this);
    }
    // Each of these lays out again what the document holds: nothing yet.
    edit->setLineWrapColumnOrWidth(qRound(width));
    edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
}

void PageSteps::releaseWidth()
{
    dropWidthProof();
    QTextEdit* edit = m_widthHeld;
    if (!edit) {
        return;
    }
    m_widthHeld.clear();
    edit->viewport()->removeEventFilter(this);
    // A view that shows another document now (an editor that shows a
    // revision) lays it out as the steps that fill that one say.
    if (edit->document() == document()) {
        edit->setLineWrapMode(QTextEdit::WidgetWidth);
    }
}

bool PageSteps::eventFilter(QObject* watched, QEvent* event)
{
    // A view shown anew is resized before it is visible.
    const bool changed = event->type() == QEvent::Resize || event->type() == QEvent::Show;
    if (changed && m_widthHeld && watched == m_widthHeld->viewport()) {
        widthChanged();
    }
    return ProvenSteps::eventFilter(watched, event);
}

qreal PageSteps::widthToProve()
{
    QTextEdit* edit = m_widthHeld;
    // A page whose steps still come in goes on at the width they were
    // proven at until it is whole.
    if (!edit || edit->document() != document() || !m_whole) {
        return 0;
    }
    if (m_wholePage.count() == 0 || !stillShown() || document()->revision() != m_wholeRevision) {
        // Content that is not the page's, or the user's own since: the
        // view lays it out at its own width, each paint paid.
        releaseWidth();
        return 0;
    }
    if (!edit->isVisible()) {
        return 0;
    }
    const qreal width = PageProof::ViewWidth(*edit);
    return width == edit->lineWrapColumnOrWidth() ? 0 : width;
}

void PageSteps::widthChanged()
{
    const qreal width = widthToProve();
    if (width <= 0) {
        dropWidthProof();
        return;
    }
    if ((m_widthProof || m_widthTimer.isActive()) && m_provingWidth == width) {
        return;
    }
    // A proof at a width the view no longer asks for tells nothing.
    dropWidthProof();
    m_provingWidth = width;
    // At a turn: a window resized by hand changes its width at every move.
    m_widthTimer.start(0, this);
}

void PageSteps::proveWidth()
{
    m_widthTimer.stop();
    const qreal width = widthToProve();
    if (width <= 0) {
        dropWidthProof();
        return;
    }
    PageProof::Layout proven = layout();
    proven.textWidth = width;
    m_provingWidth = width;
    m_widthProof = std::make_unique<PageProof>(m_wholePage, proven, PageProof::Form::Shown, seams());
    // The window takes none of its steps in: they are proven one after
    // another.
    m_widthProof->partsTaken(m_wholePage.count());
    connect(m_widthProof.get(), &PageProof::stepsProven, this, &PageSteps::widthJudged);
    connect(m_widthProof.get(), &PageProof::foundTooCostly, this, &PageSteps::widthJudged);
    widthJudged();
}

void PageSteps::widthJudged()
{
    if (!m_widthProof) {
        return;
    }
    if (m_widthProof->tooCostly()) {
        const bool unchecked = m_widthProof->unchecked();
        dropWidthProof();
        turnWholePlain(unchecked);
        return;
    }
    if (!m_widthProof->whole()) {
        return;
    }
    const qreal width = m_provingWidth;
    dropWidthProof();
    if (QTextEdit* edit = m_widthHeld) {
        // Proven cheap there: the toolkit lays the page out again at it.
        edit->setLineWrapColumnOrWidth(qRound(width));
    }
}

void PageSteps::dropWidthProof()
{
    m_widthTimer.stop();
    m_widthProof.reset();
    m_provingWidth = 0;
}
