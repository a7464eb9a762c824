/*
 * Feeds a page into a document step by step, as the page's proof gets ahead of the steps taken.
 * The proof is made from a build or from ready parts; its signals or a blocking wait bring the
 * verdict, and a page found too costly goes to fallBack(). The timer drives single turns, while
 * finish() takes what remains in one call. A DocumentFilling, a child of the document, gathers the
 * objects that fill it, so that they can be asked or finished from the document alone.
 */
#include "library/gui/richtext/provensteps.h"

#include "library/gui/framework/waitcursor.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTimerEvent>

#include <algorithm>

ProvenSteps::ProvenSteps(QObject* parent)
    : QObject(parent)
{
    connect(&m_shapedScripts, &ShapedScripts::learned, this, &ProvenSteps::scriptsLearned);
}

ProvenSteps::~ProvenSteps() = default;

void ProvenSteps::FinishFor(QTextDocument* document)
{
    if (DocumentFilling* filling = DocumentFilling::Find(document)) {
        filling->finish();
    }
}

bool ProvenSteps::Filling(const QTextDocument* document)
{
    const DocumentFilling* filling = DocumentFilling::Find(document);
    return filling && filling->pending();
}

void ProvenSteps::fillDocument(QTextDocument& document)
{
    DocumentFilling& filling = DocumentFilling::Of(document);
    if (m_filling == &filling) {
        return;
    }
    // Leaving the former document's filling first keeps this object in one list at a time.
    if (m_filling) {
        m_filling->leave(*this);
    }
    filling.join(*this);
    m_filling = &filling;
}

void ProvenSteps::notePending()
{
    const bool now = pending();
    if (now == m_toldPending) {
        return;
    }
    // Stored before the signal, so a slot that leads back here finds nothing new to tell. After a
    // told false, readings of true, true, false signal at the first and the last only.
    m_toldPending = now;
    if (m_filling) {
        emit m_filling->changed();
    }
}

ProofSeams ProvenSteps::seams() const
{
    if (m_seams) {
        return *m_seams;
    }
    if (m_seamsHolder) {
        return ProofSeams::Of(m_seamsHolder.data());
    }
    // Steps of no parent's are found from the document they fill.
    return ProofSeams::Of(parent() ? static_cast<const QObject*>(this) : m_filling.data());
}

bool ProvenSteps::proveBuild(const PageProof::Build& build, PageProof::Form form)
{
    m_form = form;
    m_proof = std::make_unique<PageProof>(build, layout(), form, seams());
    m_building = !m_proof->built();
    if (m_building) {
        connect(m_proof.get(), &PageProof::pageBuilt, this, &ProvenSteps::built);
    }
    return !m_building;
}

void ProvenSteps::provePage(const HtmlParts& page, PageProof::Form form)
{
    m_form = form;
    m_proof = std::make_unique<PageProof>(page, layout(), form, seams());
}

void ProvenSteps::watchProof()
{
    connect(m_proof.get(), &PageProof::stepsProven, this, &ProvenSteps::stepsProven);
    connect(m_proof.get(), &PageProof::foundTooCostly, this, [this] { fallBack(FirstStep::AtATurn); });
}

void ProvenSteps::dropProof()
{
    m_proof.reset();
    m_building = false;
}

std::unique_ptr<PageProof> ProvenSteps::takeProof()
{
    if (m_proof) {
        // The new owner gets the proof without this object's slots, which would otherwise go on
        // acting on it.
        m_proof->disconnect(this);
    }
    m_building = false;
    return std::move(m_proof);
}

void ProvenSteps::built()
{
    // The signal and awaitBuilt() can both lead here for one build; the flag lets pageBuilt() run
    // once.
    if (!m_building) {
        return;
    }
    m_building = false;
    pageBuilt();
}

void ProvenSteps::awaitBuilt()
{
    if (m_building) {
        const utils::WaitCursor waiting(true);
        m_proof->waitUntilBuilt();
        built();
    }
}

bool ProvenSteps::awaitVerdict()
{
    const utils::WaitCursor waiting(true);
    m_proof->waitForVerdict();
    if (!m_proof->tooCostly()) {
        return false;
    }
    fallBack(FirstStep::Now);
    return true;
}

bool ProvenSteps::nextStepProven() const
{
    if (!m_proof || m_building) {
        return false;
    }
    // The proof must be ahead of what is taken: with 3 steps taken, the fourth is ready once
    // provenSteps() is 4. The plain form counts in parts, from m_next, instead of steps.
    return m_form == PageProof::Form::Plain ? m_proof->provenParts() > m_next : m_proof->provenSteps() > m_stepsTaken;
}

bool ProvenSteps::reprovedForLayout()
{
    // Returning true tells the caller to take no step now: either the page fell back, or its steps
    // wait for the new proof.
    if (!m_proof || !m_proof->restartIn(layout(), m_next, m_stepsTaken)) {
        return false;
    }
    if (m_proof->tooCostly()) {
        fallBack(FirstStep::Now);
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

void ProvenSteps::stepTaken()
{
    if (m_proof) {
        m_proof->partsTaken(m_next);
    }
    ++m_stepsTaken;
}

bool ProvenSteps::scriptsKnown(const QString& step, bool await)
{
    if (ShapedScripts::Knows(step)) {
        return true;
    }
    // Without waiting, the answer is no and the learning is started; ShapedScripts::learned,
    // connected in the constructor, reports back.
    if (!await) {
        m_shapedScripts.learn(step);
        return false;
    }
    const utils::WaitCursor waiting(true);
    m_shapedScripts.awaitVerdicts(step);
    return true;
}

void ProvenSteps::finish()
{
    while (pending()) {
        if (m_building) {
            awaitBuilt();
            continue;
        }
        if (m_proof && !nextStepProven()) {
            // The rest of the page, proven again in the window's layout.
            if (awaitVerdict()) {
                continue;
            }
            if (!nextStepProven()) {
                // Every step is in: the front end hears the page proven
                // whole as the proof would tell it.
                if (m_proof && m_proof->whole()) {
                    stepsProven();
                }
                break;
            }
        }
        // A refused step may have gone back to be proven, as reprovedForLayout() does, and the
        // loop then waits for its verdict. One refused while still proven could be refused
        // forever, so the loop ends.
        if (!takeStep() && nextStepProven()) {
            break;
        }
    }
}

void ProvenSteps::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId()) {
        turn();
    } else {
        QObject::timerEvent(event);
    }
}

int ProvenSteps::TakeOutCost(const QTextBlock& block)
{
    const QTextList* list = block.textList();
    // A block in a list of 40 items costs TakeOutParts + 40, one outside a list TakeOutParts
    // alone.
    return TakeOutParts + (list ? list->count() : 0);
}

DocumentFilling::DocumentFilling(QTextDocument& document)
    : QObject(&document)
{}

DocumentFilling& DocumentFilling::Of(QTextDocument& document)
{
    if (DocumentFilling* filling = Find(&document)) {
        return *filling;
    }
    // The document owns it as its parent, and Find() meets it among the children from now on, so
    // later calls reuse it.
    return *new DocumentFilling(document);
}

DocumentFilling* DocumentFilling::Find(const QTextDocument* document)
{
    return document ? document->findChild<DocumentFilling*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool DocumentFilling::pending() const
{
    return std::any_of(m_steps.begin(), m_steps.end(),
                       [](const QPointer<ProvenSteps>& steps) { return steps && steps->pending(); });
}

void DocumentFilling::finish()
{
    // Finishing one steps begins no other: a copy of the list, since a
    // finished steps may end its own children.
    const std::vector<QPointer<ProvenSteps>> steps = m_steps;
    for (const QPointer<ProvenSteps>& each : steps) {
        // Checked again at each turn, since finishing one may have finished or destroyed a later
        // one; a destroyed one reads as null.
        if (each && each->pending()) {
            each->finish();
        }
    }
}

void DocumentFilling::join(ProvenSteps& steps)
{
    // Entries of destroyed steps are swept out here and in leave(); the check in fillDocument()
    // keeps the same object from joining twice in a row.
    m_steps.erase(
        std::remove_if(m_steps.begin(), m_steps.end(), [](const QPointer<ProvenSteps>& each) { return !each; }),
        m_steps.end());
    m_steps.emplace_back(&steps);
}

void DocumentFilling::leave(const ProvenSteps& steps)
{
    m_steps.erase(std::remove_if(m_steps.begin(), m_steps.end(),
                                 [&steps](const QPointer<ProvenSteps>& each) { return !each || each == &steps; }),
                  m_steps.end());
}
