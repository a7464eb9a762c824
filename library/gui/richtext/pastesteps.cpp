#include "library/gui/richtext/pastesteps.h"

#include "library/gui/framework/waitcursor.h"
#include "library/gui/richtext/pageproof.h"

#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimerEvent>

PasteSteps::PasteSteps(QTextEdit& edit)
    : QObject(&edit)
    , m_edit(edit)
{}

PasteSteps::~PasteSteps() = default;

void PasteSteps::insert(const PageProof::Build& build, const QString& plainText)
{
    begin();
    m_emptyPageText = plainText;
    m_proof = std::make_unique<PageProof>(build, PageProof::LayoutOf(*m_edit.document(), &m_edit));
    m_building = true;
    if (m_proof->built()) {
        pageBuilt();
        return;
    }
    connect(m_proof.get(), &PageProof::pageBuilt, this, &PasteSteps::pageBuilt);
}

void PasteSteps::begin()
{
    finish();
    m_page = HtmlParts();
    m_proof.reset();
    m_building = false;
    m_emptyPageText.clear();
    m_next = 0;
    m_stepsIn = 0;
    m_plain = false;
    m_plainIn = 0;
    m_text.clear();
    m_begun = false;
    m_pending = true;
    // The first step takes the selection's place; each step goes in after
    // the one before.
    m_at = m_edit.textCursor();
    m_start = m_at.selectionStart();
    m_flagsBefore = m_edit.textInteractionFlags();
    m_flagsHeld = m_flagsBefore & ~Qt::TextEditable;
    m_edit.setTextInteractionFlags(m_flagsHeld);
    m_held = true;
}

void PasteSteps::pageBuilt()
{
    if (!m_building) {
        return;
    }
    m_building = false;
    if (m_at.document() != m_edit.document()) {
        end();
        return;
    }
    m_page = m_proof->page();
    if (m_page.count() == 0) {
        // Nothing rich came in: what came in is its plain text, as it was.
        m_proof.reset();
        m_page.setPlainText(m_emptyPageText);
        m_plain = true;
        insertPlainSteps();
        return;
    }
    prove();
}

void PasteSteps::prove()
{
    if (!m_page.costly().isEmpty()) {
        turnPlain();
        return;
    }
    connect(m_proof.get(), &PageProof::stepsProven, this, &PasteSteps::proven);
    connect(m_proof.get(), &PageProof::foundTooCostly, this, &PasteSteps::turnPlain);
    if (m_proof->tooCostly()) {
        turnPlain();
    } else {
        proven();
    }
}

void PasteSteps::finish()
{
    if (!m_pending) {
        return;
    }
    if (m_building) {
        const utils::WaitCursor waiting(true);
        m_proof->waitUntilBuilt();
        pageBuilt();
    }
    if (m_proof && !m_plain) {
        const utils::WaitCursor waiting(true);
        m_proof->waitForVerdict();
        if (m_proof->tooCostly()) {
            turnPlain();
        }
    }
    while (m_pending) {
        if (!m_plain && m_proof && !nextStepProven()) {
            // The rest, proven again in the edit's layout.
            const utils::WaitCursor waiting(true);
            m_proof->waitForVerdict();
            if (m_proof->tooCostly()) {
                turnPlain();
            } else if (!nextStepProven()) {
                break;
            }
            continue;
        }
        if (m_plain) {
            insertPlainStep();
        } else if (!insertStep() && nextStepProven()) {
            break;
        }
    }
}

void PasteSteps::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (m_at.document() != m_edit.document()) {
        end();
        return;
    }
    if (m_plain) {
        insertPlainStep();
    } else if (!insertStep()) {
        m_timer.stop();
    }
}

void PasteSteps::proven()
{
    if (!m_pending || m_plain) {
        return;
    }
    if (m_at.document() != m_edit.document()) {
        end();
        return;
    }
    // The first step goes in at once, the rest between turns of the loop.
    if (m_stepsIn == 0) {
        insertStep();
    }
    if (m_pending && !m_timer.isActive()) {
        m_timer.start(0, this);
    }
}

bool PasteSteps::insertStep()
{
    if (!m_pending || !nextStepProven() || reprovedForLayout()) {
        return false;
    }
    // Read as the edit reads what comes in: pictures through its document.
    const QTextDocumentFragment fragment = QTextDocumentFragment::fromHtml(m_page.stepPage(m_next), m_edit.document());
    {
        // The document lays out what changed as the change ends.
        const PageProof::WindowLayout layingOut(m_edit.document());
        beginChange();
        m_at.insertFragment(fragment);
        m_at.endEditBlock();
    }
    m_text += fragment.toPlainText();
    ++m_stepsIn;
    if (m_next >= m_page.count()) {
        end();
    }
    return true;
}

bool PasteSteps::nextStepProven() const
{
    return m_proof && m_proof->provenSteps() > m_stepsIn;
}

bool PasteSteps::reprovedForLayout()
{
    if (!m_proof->restartIn(PageProof::LayoutOf(*m_edit.document(), &m_edit), m_next, m_stepsIn)) {
        return false;
    }
    if (m_proof->tooCostly()) {
        turnPlain();
        return true;
    }
    // Where proofs are made at once, the step is proven already.
    if (nextStepProven()) {
        return false;
    }
    // The proof starts the steps again.
    m_timer.stop();
    return true;
}

void PasteSteps::turnPlain()
{
    if (!m_pending || m_plain) {
        return;
    }
    m_proof.reset();
    m_timer.stop();
    if (m_at.document() != m_edit.document()) {
        end();
        return;
    }
    m_plain = true;
    if (m_stepsIn > 0) {
        // What came in with its formatting goes out again: the paste is its
        // plain text alone.
        const int end = m_at.position();
        m_at.setPosition(m_start);
        m_at.setPosition(end, QTextCursor::KeepAnchor);
        beginChange();
        m_at.removeSelectedText();
        m_at.endEditBlock();
    }
    m_text.clear();
    emit insertingPlainText();
    insertPlainSteps();
}

void PasteSteps::insertPlainSteps()
{
    insertPlainStep();
    if (m_pending) {
        m_timer.start(0, this);
    }
}

void PasteSteps::insertPlainStep()
{
    const QString& plain = m_page.plainText();
    const QString step = plain.mid(m_plainIn, HtmlParts::StepCharacters);
    m_plainIn += step.size();
    insertText(step);
    if (m_plainIn >= plain.size()) {
        end();
    }
}

void PasteSteps::insertText(const QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    beginChange();
    m_at.insertText(text);
    m_at.endEditBlock();
    m_text += text;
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
    m_timer.stop();
    m_proof.reset();
    m_building = false;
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
    emit inserted(text);
}
