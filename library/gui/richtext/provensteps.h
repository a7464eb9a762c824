#pragma once

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/proofseams.h"
#include "library/gui/proof/shapedscripts.h"
#include "library/gui/richtext/turntimer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DocumentFilling;
class QTextBlock;
class QTextDocument;
class QTimerEvent;

// The cycle that shows a page in proven steps (PageProof), whatever shows it:
// the page is built on the proof's worker, its steps are proven there, the
// window takes the next one at a turn of the event loop once it is proven, or
// has the rest proven again when it lays the page out otherwise than its proof
// did, and a page found too costly goes on as whatever stands in for it.
// PageSteps (a page shown in a document) and PasteSteps (a paste at an edit's
// cursor) are its front ends: they say where a step goes and what stands in
// for a page too costly.
//
// Steps that fill a document (a body loading, a paste at the cursor) make it
// no one's yet: half of it is not the user's text. They are found from the
// document whoever began them (DocumentFilling), and every road that stores
// the document's text, ends its window or undoes its history first finishes
// them all (FinishFor) or waits until none fill it (Filling), and the
// window's controls follow DocumentFilling::changed.
class ProvenSteps : public QObject
{
    Q_OBJECT

public:
    ~ProvenSteps() override;

    // Takes every step left now of every steps that fill `document`: the
    // page shown in it and the paste coming into it are whole, or gone.
    static void FinishFor(QTextDocument* document);
    // Whether steps still fill `document`.
    static bool Filling(const QTextDocument* document);

    // Takes every step left now: waits for the page to be built and for each
    // step to be proven, or for the proof's verdict (no longer than its
    // allowances leave).
    virtual void finish();
    // Whether steps are still to be taken.
    virtual bool pending() const = 0;
    // The seams that the proofs of the pages begun from now on are made with
    // (a test that makes steps hands over its own); where none were given,
    // those given to the nearest object above the steps (ProofSeams::Of:
    // their edit or document, the window a test gave them to), else the
    // client's, read as each proof is made.
    void setSeams(ProofSeams seams) { m_seams = std::move(seams); }
    ProofSeams seams() const;

    // What taking `block` out of its document costs, in parts of which
    // TakeOutParts make a block outside lists: about a microsecond, and for
    // a block of a list one part more for each item of the list, which the
    // toolkit passes over as each goes (a thirty-second of that).
    static constexpr int TakeOutParts = 32;
    static int TakeOutCost(const QTextBlock& block);

protected:
    // Where the first step of what stands in for a page found too costly
    // goes: now, or at the next turn of the steps.
    enum class FirstStep
    {
        Now,
        AtATurn,
    };

    explicit ProvenSteps(QObject* parent = nullptr);
    // Steps that are no child of the edit they fill (a member of it) find
    // the seams given to it and above it (ProofSeams::Of).
    void seamsGivenTo(const QObject& holder) { m_seamsHolder = &holder; }

    // The steps fill `document` from now on: FinishFor and Filling find
    // them, and its DocumentFilling tells as they begin and end.
    void fillDocument(QTextDocument& document);
    // The steps began or ended (pending() changed): tells the document they
    // fill (DocumentFilling::changed). Called once their state is settled.
    void notePending();

    // The layout that the window gives the page.
    virtual PageProof::Layout layout() const = 0;
    // The proof built the page.
    virtual void pageBuilt() = 0;
    // The worker proved steps.
    virtual void stepsProven() = 0;
    // The page is too costly: goes on with what stands in for it.
    virtual void fallBack(FirstStep first) = 0;
    // Takes the next step; whether one was taken.
    virtual bool takeStep() = 0;
    // A firing of the steps' timer.
    virtual void turn() = 0;

    // Proves the page that `build` makes on the proof's worker; whether it is
    // built already. Otherwise pageBuilt() tells when it is.
    bool proveBuild(const PageProof::Build& build, PageProof::Form form = PageProof::Form::Rich);
    // Proves `page`, built already.
    void provePage(const HtmlParts& page, PageProof::Form form = PageProof::Form::Rich);
    // Hears the proof's steps and its verdict.
    void watchProof();
    void dropProof();
    // The proof, taken from the steps, which no longer hear it: the page
    // stands whole, and its proof goes on with the bands below its last
    // step. (A last step is taken as soon as it is proven, at its first
    // band: a front end whose steps go on until those are proven too keeps
    // the proof, and hears stepsProven() once it is whole.)
    std::unique_ptr<PageProof> takeProof();
    PageProof* proof() const { return m_proof.get(); }
    // Waits for the proof to build the page, and takes it.
    void awaitBuilt();
    // Waits for the proof's verdict (no longer than its allowances leave);
    // whether it found the page too costly, and the fall-back began.
    bool awaitVerdict();
    // Whether the proof has proven the step to be taken next: for a plain
    // text, every part of it (the proof's first step takes parts until one
    // shows a character).
    bool nextStepProven() const;
    // Starts proving the rest of the page again when the window no longer
    // lays it out as its proof did (PageProof::restartIn); whether it did,
    // and the next step is not proven yet.
    bool reprovedForLayout();
    // The window took a step, up to part m_next.
    void stepTaken();
    // The one gate before the window lays a step out, rich or plain, a
    // page's or a paste's: whether the verdicts on the scripts of `step`
    // are known (ShapedScripts). A letter of a script that needs the fonts'
    // tables is laid out only once they are read on a thread of their own:
    // where none names its script, the thread that lays it out first tries
    // every installed font for it. Where they are not known, the tables are
    // waited for here (`await`, as the steps finish) or read meanwhile, the
    // steps told once they are (scriptsLearned).
    bool scriptsKnown(const QString& step, bool await);
    // Starts reading the tables that `text` needs, ahead of its steps.
    void learnScripts(const QString& text) { m_shapedScripts.learn(text); }
    // The verdicts a step waited for are known: the steps go on.
    virtual void scriptsLearned() = 0;

    // A step at each firing, in turns with every other window's steps.
    void startTurns() { m_timer.start(this); }
    void stopTurns() { m_timer.stop(); }
    bool turnsActive() const { return m_timer.isActive(); }
    void timerEvent(QTimerEvent* event) override;

    // The part the next step begins at, and the steps taken so far.
    int m_next = 0;
    int m_stepsTaken = 0;

private:
    void built();

    std::optional<ProofSeams> m_seams;
    QPointer<const QObject> m_seamsHolder;
    QPointer<DocumentFilling> m_filling;
    // pending() as last told.
    bool m_toldPending = false;
    std::unique_ptr<PageProof> m_proof;
    PageProof::Form m_form = PageProof::Form::Rich;
    // The proof is building the page.
    bool m_building = false;
    TurnTimer m_timer;
    ShapedScripts m_shapedScripts;
};

// The steps that fill one document, found from it (a child of it) whichever
// widget or window began them: a page shown in it (PageSteps) and a paste
// coming into it at an edit's cursor (PasteSteps).
class DocumentFilling : public QObject
{
    Q_OBJECT

public:
    // The one of `document`, made when it has none.
    static DocumentFilling& Of(QTextDocument& document);
    // The one of `document`, or none.
    static DocumentFilling* Find(const QTextDocument* document);

    // Whether any of the steps is pending.
    bool pending() const;
    // Finishes every one that is pending.
    void finish();

signals:
    // Steps began to fill the document, or ended: pending() tells which.
    void changed();

private:
    friend class ProvenSteps;

    explicit DocumentFilling(QTextDocument& document);
    void join(ProvenSteps& steps);
    void leave(const ProvenSteps& steps);

    std::vector<QPointer<ProvenSteps>> m_steps;
};
