#pragma once

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/shapedscripts.h"
#include "library/gui/richtext/fontcoverage.h"
#include "library/gui/richtext/paintedpage.h"
#include "library/gui/richtext/provensteps.h"

#include <QBasicTimer>
#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <vector>

class PlainPage;
class QEvent;
class QTimerEvent;

// Shows a page in a text edit part by part, each step only once it is proven
// cheap (PageProof), a front end of ProvenSteps. Parsing a long page and laying it out at once holds the
// window for seconds, and what another user wrote may cost far more than its
// length says; here a worker first builds and lays out each step away from
// the user's thread, and the edit shows the start of the page as soon as it
// is proven, then every turn of the event loop appends the next proven step
// at the end, parsing and laying out only it, so that the window takes input
// in between. A step takes parts until it holds HtmlParts::StepCharacters
// characters of HTML or the next part begins a block (at least one part: a
// part cut between blocks holds a step's worth of them), inside the page's
// envelope (HtmlParts::setEnvelope); a page that short is one step. A step
// that begins a block goes after a new block. Once every part is appended the
// document is what parsing the whole page at once gives, and the steps emit
// whole().
//
// A page whose proof runs past its allowance (or that the intake already knows
// to be too costly) is shown as its plain text instead, in steps of a bounded
// cost (PlainPage), with nothing of its rich form; the steps emit shownPlain().
// What leaves a widget that shows a plain page is the text as it was, never
// the cuts made to show it (PlainShowing).
//
// Steps that show pages in an edit go on only while the page they began is
// the edit's content: a new page, and any other change of the content
// (clear, setHtml, another document), ends them, so that a page never
// reaches into the content that replaced it. Steps that fill a document
// (an editor's body, loaded while the editor shows it or another document)
// go on whichever widget shows it, until its content is replaced. Neither
// leaves anything in the document's undo history, nor moves the caret of the
// edit that shows the steps: once they end it stands where the user put it,
// or at the page's start, rich or plain.
//
// A page taller than its view lays out beside the view's scroll bar. Left to
// itself, the edit would lay the page out at its whole width, find that it
// overflows, show the bar and lay it all out again, narrower: the steps show
// the bar before such a page comes in (the proof knows), and leave it to the
// edit again once the page is whole and overflows, when nothing moves.
//
// A page shown rich in a reader (an AbstractTextReader, in whatever window),
// where pages are proven apart, keeps the width it was proven at: the view
// lays it out at that width from its first step on (a fixed width, beside a
// horizontal scroll bar where the view is narrower), never again at another
// width unproven. Left to itself, the toolkit would lay the whole page out
// again at each new width, a few parts of up to some 200,000 characters each
// at turns of the event loop, each one hold of the user's thread that no
// paint's clock sees. Once the page is whole and the view's own width
// differs (resized, while its steps came in too), the page is proven again
// at that width, one proof at a time, the last width asked for: proven
// cheap, the view takes the width; too costly, or unchecked, the rest of the
// page shows as its plain text, under its line, without a layout at the new
// width. A page the user has edited since it came in (an editor's body) is
// the user's own: the view takes its own width again at its next resize.
class PageSteps : public ProvenSteps, public PaintedPage
{
    Q_OBJECT

public:
    static constexpr int StepCharacters = HtmlParts::StepCharacters;
    // The blocks taken out of the document at each turn as it is emptied for
    // the plain text of a page found too costly after steps of it were
    // shown: at most what one step put in, and no more than this many.
    static constexpr int EmptyingBlocks = 20000;
    // A document of at most this many blocks, long lists among them, is
    // cleared at once instead: clearing costs about as much for every block,
    // and taking a block out of a list a pass over the whole list.
    static constexpr int ClearingBlocks = 5 * EmptyingBlocks;
    // The text objects (frames, tables, lists) that a document may hold when
    // the rest of it is cleared at once: each object ended takes itself out
    // of the document's list of children, which costs the length of that
    // list.
    static constexpr int EmptyingObjects = 2000;
    // The text objects that a page shown rich may hold; the rest of a page
    // past it shows as its plain text. Whatever takes the page out (a page
    // that replaces it, a clear, its plain text) ends them at last in one
    // call, in a time that grows with the square of their number: 20,000
    // in 40 ms, 40,000 in 150 ms, 50,000 in 210 ms. The toolkit keeps the
    // object of each picture it read until the document is cleared, even
    // once the picture's text is taken out.
    static constexpr int MaximumPageObjects = 20000;

    // Shows pages in whatever document the edit shows.
    explicit PageSteps(QTextEdit& edit);
    // Fills `document`; a child of it.
    explicit PageSteps(QTextDocument& document);
    ~PageSteps() override;
    // The edit that shows the document these steps fill: each page shown
    // puts its caret, and its view, at the page's start, as setting the
    // edit's content does. (Filling the document under it would leave the
    // caret after the first step, and each step would push it on.)
    void setViewer(QTextEdit* viewer) { m_viewer = viewer; }
    // The line that the edit shows above a page shown as its plain text, in
    // place of the usual one (that its formatting was too costly to show).
    void setPlainNotice(const QString& text) { m_plainNotice = text; }
    // The line shown above a page shown as its plain text because no
    // program could check it (PageProof::unchecked), in place of the usual
    // one (that its formatting could not be checked).
    void setUncheckedNotice(const QString& text) { m_uncheckedNotice = text; }

    // Replaces the content by `page`: nothing until its first step is
    // proven, then its steps as they are proven, between turns of the event
    // loop; or its plain text, once it is found too costly.
    void show(const HtmlParts& page);
    // Replaces the content by the page that `build` makes, as show(page)
    // does once it is made: away from the user's thread, where proofs are
    // made there (a body's intake costs its length). The steps are pending
    // meanwhile.
    void show(const PageProof::Build& build);
    // Appends the rest of the page now: waits for the page to be built and
    // for the proof's verdict (no longer than its allowances leave), then
    // appends what is left of the page or of its plain text.
    void finish() override;
    // Whether part of the page is still to be appended.
    bool pending() const override;
    // Shows the rest of the page shown rich as its plain text, as a page
    // found too costly does, under its line: the window paid a paint of it
    // past its allowance (PaintWatch). A page whose steps still come in
    // falls back as one that its proof found too costly; a page shown whole
    // does only while the document holds it as the steps left it: an edit
    // of the user's since (an editor's body) is never dropped for the text
    // the body came with, and such a page stays as it is. Whether the page
    // goes on plain.
    bool showRestPlain() override;
    // Whether the page shown last shows as its plain text.
    bool showsPlain() const override { return m_plain != nullptr; }
    // The seams that the page's proofs are made with.
    ProofSeams pageSeams() const override { return seams(); }
    // Shown plain because no program could check the page: no verdict on it.
    bool showsPlainUnchecked() const { return showsPlain() && m_unchecked; }
    // The block from which the next turn of emptying `document` takes the
    // rest out, or -1 where what is left goes at once.
    static int EmptyingCut(const QTextDocument& document);
    // The steps that fill `document`: its first, made when it has none.
    static PageSteps& Of(QTextDocument& document);
    // The page of the parts of `page` that one step appends from part `next`
    // on (at least one), to be inserted after the parts before them; moves
    // `next` past them.
    static QString StepPage(const HtmlParts& page, int& next) { return page.stepPage(next); }

signals:
    // A page began that is not shown whole at once.
    void started();
    // Every part of the page, or of its plain text, is in the document.
    void whole();
    // The page shows as its plain text: its formatting costs too much to
    // show.
    void shownPlain();

protected:
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ends what the steps showed, and empties the content for a new page.
    void begin();
    // Runs `start` (the making of the page's proof) now, or once the viewer
    // is shown (the next turn of the event loop; finish() does not wait):
    // with `saidStarted` when started() was emitted as it waited.
    void startOnceShown(const std::function<void(bool saidStarted)>& start);
    void startDeferred();
    PageProof::Layout layout() const override;
    void pageBuilt() override;
    // The worker proved steps: they come in at turns of the window's steps.
    void stepsProven() override;
    void fallBack(FirstStep first) override { showPlainText(first); }
    bool takeStep() override;
    void turn() override;
    // Shows m_page, proven by proof() where it built it; `saidStarted` when
    // started() was emitted as its building began.
    void showBuilt(bool saidStarted);
    QTextDocument* document() const;
    QTextEdit* viewer() const;
    // Replaces the content by `html`, or by nothing.
    void setContent(const QString& html);
    void clearContent();
    // Whether the document still holds what the steps put in, and nothing
    // else.
    bool stillShown() const;
    // Marks what the document holds now as the steps'.
    void markShown();
    // Shows the first step, if the window lays it out as it was proven;
    // whether it did.
    bool showFirstStep();
    // Whether the page as shown so far costs the window more than it may
    // pay: a step that held it past its allowance, or past
    // MaximumPageObjects objects.
    bool costsTooMuch() const;
    // Appends the next step if it is proven; whether one was appended.
    bool appendStep();
    // Shows the page's plain text in place of whatever of it is shown: empties
    // the document first, in steps (emptyStep), then appends the plain text's
    // steps; the first step now, or at the next turn of the steps.
    // `unchecked` where the verdict that turned it plain was none.
    void showPlainText(FirstStep first = FirstStep::Now, bool unchecked = false);
    // Turns the page shown whole and rich plain, as showRestPlain does;
    // whether it goes on plain.
    bool turnWholePlain(bool unchecked);
    void emptyStep();
    // Appends the next plain step, once the scripts it holds are known; whether it waits for them (learning
    // them tells the steps to go on).
    bool appendPlainStep();
    void scriptsLearned() override;
    void putViewAtStart();
    // Shows the edit's vertical scroll bar before a page `tall` for its view
    // comes in, or leaves the bar to the edit again before one that fits.
    void showScrollBarFirst(bool tall);
    // Leaves the bar to the edit again: at once (`evenIfShort`), or only if
    // the page now overflows the view, so that the bar stays where it is.
    void releaseScrollBar(bool evenIfShort);
    QString plainNotice() const;
    // The page's last step is in: what is kept of it, the width proven
    // again where the view's changed meanwhile, and the word that it is whole.
    void takenWhole();
    // The page is shown whole and rich: keeps its plain text, for a paint
    // of it that runs over (showRestPlain).
    void keepPlainOfWhole();
    // The line above the text of the edit that shows the steps.
    void setNotice(const QString& text);
    // Has a reader that shows the document lay it out at `width`, the width
    // the page's first step was proven at, whatever its own, from now on;
    // called before the first step comes in.
    void holdWidth(qreal width);
    // The view lays out at its own width again: at once where it shows the
    // document (emptied, or the user's own), or is left to the steps that
    // fill the document it shows.
    void releaseWidth();
    // The view's width changed, or the page is whole: proves the page at
    // the view's own width where it is not proven there, at the next turn.
    void widthChanged();
    // The width the view asks for that the page shown whole and rich is not
    // proven at; 0 for none (and where the page is no longer the steps', or
    // the user's own, the view takes its own width again).
    qreal widthToProve();
    void proveWidth();
    // The proof at the view's width has told: takes the width once it is
    // cheap, or turns the page plain.
    void widthJudged();
    void dropWidthProof();
    // The proof of the bands below the page's last step, which go on after
    // the page stands whole, has told: a band too costly turns the page
    // plain.
    void bandsJudged();
    void end();

    QTextEdit* m_edit = nullptr;
    QPointer<QTextDocument> m_target;
    QPointer<QTextEdit> m_viewer;
    QString m_plainNotice;
    QString m_uncheckedNotice;
    // The page shown plain could not be checked: it was found too costly by
    // nothing.
    bool m_unchecked = false;
    HtmlParts m_page;
    // The plain text shown instead, and its steps appended so far.
    std::shared_ptr<PlainPage> m_plain;
    // What the font the document shows a plain text in holds, learned as its
    // plain pages ask.
    FontCoverage m_fontCoverage;
    int m_plainStepsShown = 0;
    // finish() takes the steps: a step waits for its scripts here, not at a turn.
    bool m_finishing = false;
    // The plain text of the page shown whole and rich, and the document's
    // revision as the steps left it; null while none is.
    QString m_wholePlainText;
    int m_wholeRevision = -1;
    // The page shown whole and rich, to prove it at another width; empty
    // while none is.
    HtmlParts m_wholePage;
    // The reader whose width the steps hold (holdWidth), and the proof of
    // the page at the width its view asks for: begun at a turn after the
    // view changed (m_widthTimer), for m_provingWidth.
    QPointer<QTextEdit> m_widthHeld;
    std::unique_ptr<PageProof> m_widthProof;
    // The proof of the page shown whole, while it proves the bands below
    // its last step.
    std::unique_ptr<PageProof> m_bandsProof;
    qreal m_provingWidth = 0;
    QBasicTimer m_widthTimer;
    // Where each step appended after the first began: the document is
    // emptied back over them in turn, each taking out no more than it put
    // in (a block of a long list costs as much to take out as to put in).
    std::vector<int> m_stepStarts;
    // What was shown of the page is being taken out before its plain text
    // comes in.
    bool m_emptying = false;
    bool m_whole = true;
    // From the start of the page to the end of what the steps appended: a
    // change that is not theirs moves it off the ends. Before the first
    // step, the document's revision when it was emptied.
    QTextCursor m_shown;
    int m_emptiedRevision = -1;
    // The edit whose vertical scroll bar the steps show, as needed before
    // (forgotten as the edit begins to end).
    QPointer<QTextEdit> m_scrollBarShown;
    QMetaObject::Connection m_scrollBarWatch;
    // The start of the proof, waiting for the viewer to be shown.
    std::function<void()> m_deferredStart;
    QBasicTimer m_startTimer;
};
