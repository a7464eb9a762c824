#include "library/gui/richtext/pagesteps.h"

#include "library/gui/richtext/abstracttextreader.h"
#include "library/gui/richtext/pageproof.h"
#include "library/gui/richtext/plainpage.h"
#include "library/gui/richtext/plainshowing.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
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

}  // namespace

PageSteps::PageSteps(QTextEdit& edit)
    : m_edit(&edit)
{}

PageSteps::PageSteps(QTextDocument& document)
    : ProvenSteps(&document)
    , m_target(&document)
{}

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
        if (proveBuild(build)) {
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
    m_plain.reset();
    m_stepStarts.clear();
    m_next = 0;
    m_stepsTaken = 0;
    m_whole = false;
    if (QTextDocument* shown = document()) {
        PlainShowing::Unmark(*shown);
    }
    setNotice(QString());
    // Nothing shows until the first step is proven.
    clearContent();
    releaseScrollBar(true);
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
            provePage(m_page);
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

void PageSteps::FinishFor(QTextDocument* document)
{
    if (!document) {
        return;
    }
    for (PageSteps* steps : document->findChildren<PageSteps*>(QString(), Qt::FindDirectChildrenOnly)) {
        steps->finish();
    }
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
    if (m_edit) {
        m_edit->clear();
        m_edit->setHtml(html);
        return;
    }
    // As QTextEdit::setHtml does: the loading is no change of the user's.
    const bool undo = m_target->isUndoRedoEnabled();
    m_target->setUndoRedoEnabled(false);
    m_target->setHtml(html);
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

bool PageSteps::stillShown() const
{
    const QTextDocument* shown = m_shown.isNull() ? nullptr : m_shown.document();
    if (!shown || shown != document()) {
        return false;
    }
    if (m_emptiedRevision >= 0) {
        return shown->revision() == m_emptiedRevision;
    }
    return m_shown.anchor() == 0 && m_shown.position() > 0 && m_shown.position() == shown->characterCount() - 1;
}

void PageSteps::markShown()
{
    QTextDocument* shown = document();
    m_shown = QTextCursor(shown);
    m_shown.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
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
    QString first;
    {
        const PageProof::WindowLayout layingOut(*proof(), document(), viewer(), 0);
        do {
            first += m_page.stepContent(m_next);
            setContent(m_page.envelopeStart() + first + m_page.envelopeEnd());
        } while (document()->isEmpty() && m_next < m_page.count());
        // The view is painted at its start, as it shows the page.
        putViewAtStart();
    }
    stepTaken();
    markShown();
    if (m_next >= m_page.count()) {
        m_whole = true;
        end();
        emit whole();
    } else if (proof() && proof()->tooCostly()) {
        // The window's clock found the step too costly: the rest shows plain.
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
    const QString html = m_page.stepPage(m_next);
    QTextDocument* shown = document();
    {
        const OwnChange change(*shown);
        QTextCursor tail(m_shown);
        tail.clearSelection();
        m_stepStarts.push_back(tail.position());
        const PageProof::WindowLayout layingOut(*proof(), shown, viewer(), tail.position());
        tail.insertHtml(html);
    }
    stepTaken();
    markShown();
    if (m_next >= m_page.count()) {
        m_whole = true;
        end();
        emit whole();
    } else if (proof()->tooCostly()) {
        // The window's clock found the step too costly: the rest shows plain.
        showPlainText(FirstStep::AtATurn);
    }
    return true;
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

void PageSteps::showPlainText(FirstStep first)
{
    if (m_whole || m_plain) {
        return;
    }
    if (!stillShown()) {
        end();
        return;
    }
    dropProof();
    stopTurns();
    m_plain = std::make_shared<PlainPage>(m_page.plainText());
    m_plainStepsShown = 0;
    setNotice(plainNotice());
    emit shownPlain();
    m_emptying = true;
    if (first == FirstStep::AtATurn) {
        startTurns();
    } else {
        emptyStep();
    }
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
    const int blocks = shown->blockCount();
    if (blocks > EmptyingBlocks || shown->children().size() > EmptyingObjects) {
        // The first step began at the start.
        const int stepStart = m_stepStarts.empty() ? 0 : m_stepStarts.back();
        const QTextBlock bound = shown->findBlockByNumber(std::max(0, blocks - EmptyingBlocks));
        const int from = std::max(stepStart, bound.position());
        if (from == stepStart && !m_stepStarts.empty()) {
            m_stepStarts.pop_back();
        }
        {
            const OwnChange change(*shown);
            QTextCursor tail(shown);
            tail.movePosition(QTextCursor::End);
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
    showScrollBarFirst(m_plain->stepCount() > 1);
    markShown();
    putViewAtStart();
    appendPlainStep();
    if (!m_whole) {
        startTurns();
    }
}

void PageSteps::appendPlainStep()
{
    if (m_whole || !m_plain) {
        return;
    }
    if (!stillShown()) {
        end();
        return;
    }
    QTextDocument* shown = document();
    if (m_plainStepsShown < m_plain->stepCount()) {
        {
            const OwnChange change(*shown);
            QTextCursor tail(shown);
            tail.movePosition(QTextCursor::End);
            tail.insertText(m_plain->step(m_plainStepsShown++));
        }
        markShown();
    }
    PlainShowing::Mark(*shown, m_plain, plainNotice());
    if (m_plainStepsShown >= m_plain->stepCount()) {
        m_whole = true;
        end();
        emit whole();
    }
}

QString PageSteps::plainNotice() const
{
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
