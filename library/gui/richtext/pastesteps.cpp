#include "library/gui/richtext/pastesteps.h"

#include "library/gui/proof/pageproof.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

PasteSteps::PasteSteps(QTextEdit& edit)
    : ProvenSteps(&edit)
    , m_edit(edit)
{}

PasteSteps::~PasteSteps() = default;

void PasteSteps::insert(const PageProof::Build& build, const QString& plainText)
{
    begin();
    m_emptyPageText = plainText;
    if (proveBuild(build)) {
        pageBuilt();
    }
}

void PasteSteps::insertPlain(const QString& text)
{
    begin();
    startPlain(text);
}

void PasteSteps::begin()
{
    finish();
    m_page = HtmlParts();
    dropProof();
    m_emptyPageText.clear();
    m_next = 0;
    m_stepsTaken = 0;
    m_plain = false;
    m_plainPaste.reset();
    m_refused = false;
    m_unchecked = false;
    m_allIn = false;
    m_text.clear();
    m_begun = false;
    m_takingOut.reset();
    m_richTakenOut = false;
    m_pending = true;
    // The first step takes the selection's place; each step goes in after
    // the one before.
    m_at = m_edit.textCursor();
    m_start = m_at.selectionStart();
    m_selectionEnd = m_at.selectionEnd();
    // Kept to put back where a refused insertion is too long to undo at
    // once: the first step takes it out as costly as this copy.
    m_replaced = m_at.hasSelection() ? m_at.selection() : QTextDocumentFragment();
    const QTextBlock first = m_edit.document()->findBlock(m_start);
    m_blockFormatBefore = first.blockFormat();
    m_blockCharFormatBefore = first.charFormat();
    m_modifiedBefore = m_edit.document()->isModified();
    m_undoBefore = m_edit.document()->isUndoRedoEnabled();
    m_flagsBefore = m_edit.textInteractionFlags();
    m_flagsHeld = m_flagsBefore & ~Qt::TextEditable;
    m_edit.setTextInteractionFlags(m_flagsHeld);
    m_held = true;
    // Found from the document it fills, by whatever stores or undoes it.
    fillDocument(*m_edit.document());
    notePending();
}

PageProof::Layout PasteSteps::layout() const
{
    return PageProof::LayoutOf(*m_edit.document(), &m_edit);
}

void PasteSteps::pageBuilt()
{
    if (m_at.document() != m_edit.document()) {
        end();
        return;
    }
    if (!m_plain) {
        m_page = proof()->page();
        if (m_page.count() == 0) {
            // Nothing rich came in: what came in is its plain text, as it was.
            startPlain(m_emptyPageText);
            return;
        }
    }
    prove();
}

void PasteSteps::prove()
{
    if (!proof()->page().costly().isEmpty() || proof()->tooCostly()) {
        fallBack(FirstStep::Now);
        return;
    }
    watchProof();
    proven();
}

void PasteSteps::startPlain(const QString& text)
{
    dropProof();
    stopTurns();
    m_plain = true;
    m_allIn = false;
    m_next = 0;
    m_stepsTaken = 0;
    if (text.isEmpty()) {
        end();
        return;
    }
    // What the first and the last paragraph join, in the block the paste goes
    // into.
    QTextCursor at = m_at;
    at.setPosition(m_at.selectionStart());
    const QString before = at.block().text().left(at.positionInBlock());
    at.setPosition(m_at.selectionEnd());
    const QString after = at.block().text().mid(at.positionInBlock());
    auto made = std::make_shared<std::optional<PlainPaste>>();
    m_plainPaste = made;
    const bool built = proveBuild(
        [made, text, before, after] {
            made->emplace(text, before, after);
            return (*made)->proofPage();
        },
        PageProof::Form::Plain);
    if (built) {
        pageBuilt();
    }
}

bool PasteSteps::takeStep()
{
    if (m_takingOut) {
        takeOutStep();
        return true;
    }
    return insertStep(true);
}

void PasteSteps::turn()
{
    if (m_at.document() != m_edit.document()) {
        end();
        return;
    }
    if (m_takingOut) {
        takeOutStep();
        return;
    }
    if (!insertStep()) {
        stopTurns();
    }
}

void PasteSteps::proven()
{
    if (!m_pending || !nextStepProven()) {
        return;
    }
    if (m_at.document() != m_edit.document()) {
        end();
        return;
    }
    // The first step goes in at once, the rest between turns of the loop.
    if (m_stepsTaken == 0) {
        insertStep();
    }
    if (m_pending && !turnsActive()) {
        startTurns();
    }
}

void PasteSteps::stepsProven()
{
    if (m_allIn) {
        // A fall back drops the proof before it takes the paste out.
        if (proof() && proof()->whole()) {
            end();
        }
        return;
    }
    if (m_pending && nextStepProven() && !turnsActive()) {
        startTurns();
    }
}

bool PasteSteps::insertStep(bool awaitScripts)
{
    if (!m_pending || m_takingOut || !nextStepProven() || reprovedForLayout()) {
        return false;
    }
    if (m_at.document() != m_edit.document()) {
        end();
        return false;
    }
    if (proof()->tooCostly()) {
        // Found too costly (a band below a step) since it was proven.
        fallBack(FirstStep::Now);
        return true;
    }
    // The step as it goes in: a plain step's text, a rich step's page.
    int next = m_next;
    const QString step = m_plain ? (**m_plainPaste).step(next++) : m_page.stepPage(next);
    if (!scriptsKnown(step, awaitScripts)) {
        return false;
    }
    int count = 0;
    if (m_plain) {
        const PlainPaste& paste = **m_plainPaste;
        const QString& text = step;
        m_next = next;
        count = paste.stepCount();
        {
            const PageProof::WindowLayout layingOut(*proof(), m_edit.document(), &m_edit, m_at.selectionStart());
            beginChange();
            m_at.insertText(text);
            m_at.endEditBlock();
        }
        m_text += text;
        // In place of a rich page too costly to show.
        if (m_page.count() > 0 && m_stepsTaken == 0) {
            emit insertingPlainText(m_unchecked);
        }
    } else {
        count = m_page.count();
        {
            // The document lays out what changed as the change ends; the
            // window's clock times the reading of the step too.
            const PageProof::WindowLayout layingOut(*proof(), m_edit.document(), &m_edit, m_at.selectionStart());
            // Read as the edit reads what comes in: pictures through its
            // document.
            const QTextDocumentFragment fragment = QTextDocumentFragment::fromHtml(step, m_edit.document());
            m_next = next;
            beginChange();
            m_at.insertFragment(fragment);
            m_at.endEditBlock();
            m_text += fragment.toPlainText();
        }
    }
    stepTaken();
    if (m_next >= count) {
        lastStepIn();
    } else if (proof()->tooCostly()) {
        // The window's clock found the step too costly.
        fallBack(FirstStep::Now);
    }
    return true;
}

void PasteSteps::lastStepIn()
{
    m_allIn = true;
    stopTurns();
    // The window's own clock on the last step leaves the paste as it went
    // in: nothing of it is left to take in plain. A band's verdict, which
    // the proof may have reached as the window laid the step out, takes it
    // out again.
    if (proof()->whole() || PageProof::ByWindow(proof()->why())) {
        end();
    } else if (proof()->tooCostly()) {
        fallBack(FirstStep::Now);
    }
}

void PasteSteps::fallBack(FirstStep /*first*/)
{
    m_unchecked = proof() && proof()->unchecked();
    if (m_plain) {
        refuse();
    } else {
        turnPlain();
    }
}

void PasteSteps::turnPlain()
{
    if (!m_pending || m_plain) {
        return;
    }
    dropProof();
    stopTurns();
    if (m_at.document() != m_edit.document()) {
        end();
        return;
    }
    // What came in with its formatting goes out again: the paste is its
    // plain text alone.
    takeOut(AfterTakingOut::Plain);
}

void PasteSteps::refuse()
{
    if (!m_pending || m_takingOut) {
        return;
    }
    dropProof();
    stopTurns();
    if (m_begun && m_at.document() == m_edit.document()) {
        QTextDocument& document = *m_edit.document();
        if (document.isUndoAvailable() && !m_richTakenOut
            && TakeOutCut(document, m_start, m_at.position()) == m_start) {
            // The insertion's one step of the undo history, taken back: the
            // document, the selection it replaced and whether it was modified
            // are as they were, and nothing of it is left to redo.
            document.undo();
            document.clearUndoRedoStacks(QTextDocument::RedoStack);
            m_at.setPosition(m_start);
            m_at.setPosition(m_selectionEnd, QTextCursor::KeepAnchor);
        } else {
            // Too long to undo in one turn: no history is kept of what is
            // taken out, nor of what went in.
            document.setUndoRedoEnabled(false);
            takeOut(AfterTakingOut::Refused);
            return;
        }
    }
    m_stepsTaken = 0;
    m_text.clear();
    m_refused = true;
    end();
}

void PasteSteps::takenBack()
{
    QTextDocument& document = *m_edit.document();
    if (!m_replaced.isEmpty()) {
        m_at.setPosition(m_start);
        m_at.insertFragment(m_replaced);
        const int end = m_at.position();
        m_at.setPosition(m_start);
        m_at.setPosition(end, QTextCursor::KeepAnchor);
    }
    document.setUndoRedoEnabled(m_undoBefore);
    document.setModified(m_modifiedBefore);
    m_stepsTaken = 0;
    m_text.clear();
    m_refused = true;
    end();
}

void PasteSteps::takeOut(AfterTakingOut then)
{
    m_takingOut = then;
    takeOutStep();
}

void PasteSteps::takeOutStep()
{
    const AfterTakingOut then = *m_takingOut;
    if (m_stepsTaken > 0 && m_at.position() > m_start) {
        QTextDocument& document = *m_edit.document();
        const int end = m_at.position();
        const int cut = TakeOutCut(document, m_start, end);
        QTextCursor out(m_at);
        out.setPosition(cut);
        out.setPosition(end, QTextCursor::KeepAnchor);
        // What the rich steps put in goes out within the insertion's undo
        // step; a refused insertion keeps no history.
        const bool joined = then == AfterTakingOut::Plain;
        if (joined) {
            beginChange();
        }
        out.removeSelectedText();
        if (joined) {
            m_at.endEditBlock();
            m_richTakenOut = true;
        }
        if (cut > m_start) {
            startTurns();
            return;
        }
    }
    m_takingOut.reset();
    stopTurns();
    m_stepsTaken = 0;
    m_text.clear();
    if (then == AfterTakingOut::Plain) {
        if (m_richTakenOut) {
            // The first rich step gave the block it went into its own
            // format (a list's, say), which the plain text would take on.
            beginChange();
            m_at.setBlockFormat(m_blockFormatBefore);
            m_at.setBlockCharFormat(m_blockCharFormatBefore);
            m_at.endEditBlock();
        }
        startPlain(m_page.plainText());
    } else {
        takenBack();
    }
}

int PasteSteps::TakeOutCut(const QTextDocument& document, int start, int end)
{
    constexpr int Budget = TakeOutBlocks * TakeOutParts;
    int cut = end;
    int cost = 0;
    for (QTextBlock block = document.findBlock(end); block.isValid() && block.position() > start;
         block = block.previous()) {
        if (block.position() >= end) {
            continue;
        }
        cost += TakeOutCost(block);
        if (cost > Budget && cut < end) {
            return cut;
        }
        cut = block.position();
    }
    return start;
}

void PasteSteps::beginChange()
{
    if (m_begun) {
        m_at.joinPreviousEditBlock();
    } else {
        m_begun = true;
        m_at.beginEditBlock();
    }
}

void PasteSteps::end()
{
    if (!m_pending) {
        return;
    }
    m_pending = false;
    stopTurns();
    dropProof();
    if (m_takingOut == AfterTakingOut::Refused && m_at.document()) {
        // Ended while a refused insertion was taken out.
        m_at.document()->setUndoRedoEnabled(m_undoBefore);
    }
    m_takingOut.reset();
    m_plainPaste.reset();
    if (m_held && m_edit.textInteractionFlags() == m_flagsHeld) {
        m_edit.setTextInteractionFlags(m_flagsBefore);
    }
    m_held = false;
    if (m_at.document() == m_edit.document()) {
        m_edit.setTextCursor(m_at);
    }
    m_page = HtmlParts();
    const QString text = m_text;
    m_text.clear();
    notePending();
    if (m_refused) {
        emit refused(m_unchecked);
    } else {
        emit inserted(text);
    }
}

void PasteSteps::scriptsLearned()
{
    if (m_pending && !m_takingOut && !turnsActive()) {
        startTurns();
    }
}
