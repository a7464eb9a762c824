#pragma once

#include "library/gui/proof/htmlparts.h"
#include "library/gui/proof/pageproof.h"
#include "library/gui/proof/shapedscripts.h"
#include "library/gui/richtext/plainpaste.h"
#include "library/gui/richtext/provensteps.h"

#include <QObject>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFormat>

#include <memory>
#include <optional>

class QTextDocument;
class QTextEdit;

// Inserts text from elsewhere (a paste, a drop) at the edit's cursor in
// steps, as PageSteps shows a page (a front end of ProvenSteps too): each step only once its proof
// (PageProof) found it cheap, the first as soon as it is, and every turn of
// the event loop the next, each of about HtmlParts::StepCharacters characters
// of HTML, so that a long paste holds the window no longer than one step.
// What is pasted becomes the user's document, so a rich paste whose proof
// runs past its allowance goes in as its plain text, as it was (the rich
// steps already in are taken out again first), and never cut for showing:
// the plain text is proven too, in steps of whole paragraphs (PlainPaste),
// and goes in once proven whole. A plain text too costly for the edit to lay
// out (a paragraph that would hold the window, and every key typed in it,
// past a step's allowance) does not go in at all: the document is as it was.
// The last step goes in at its first band, as a page's does, and the steps go
// on until the bands below it are proven: one found too costly there takes
// the paste out again as any step's would. The edit is read-only until then
// (an edit meanwhile could not be told from the steps' inserting); the whole
// insertion is one step of the undo history, and the cursor stands after it.
// A change of the edit's document ends the steps.
// What comes in is read in (bounded and checked) away from the user's thread
// too, as its proof builds it: that costs the length of what is pasted,
// whatever it holds.
//
// What went in is taken out again as it came, a bounded cut at each turn
// (TakeOutCut), the edit still read-only: the toolkit takes a block out, or
// undoes its insertion, in about a microsecond, a block of a list with a pass
// over the whole list, and a paste may have put hundreds of thousands in.
// A refused insertion small enough for one turn is undone (the selection it
// replaced, the undo history and whether the document was modified are as
// they were); a larger one is taken out in turns with the undo history
// cleared (no step is left that could bring it back, nor one to redo), the
// selection it replaced put back and the modified flag as it was.
class PasteSteps : public ProvenSteps
{
    Q_OBJECT

public:
    // A child of `edit`.
    explicit PasteSteps(QTextEdit& edit);
    ~PasteSteps() override;

    // Inserts the page that `build` makes (on the proof's worker), or
    // `plainText` where it makes an empty one, in place of the edit's
    // selection.
    void insert(const PageProof::Build& build, const QString& plainText);
    // Inserts `text` as plain text in place of the edit's selection.
    void insertPlain(const QString& text);
    bool pending() const override { return m_pending; }
    // The blocks outside lists that one turn takes out; a block of a list
    // is worth more (TakeOutCost).
    static constexpr int TakeOutBlocks = 20000;
    // Where the cut begins that one turn takes out of the text of
    // `document` between the positions `start` and `end`, from its end: as
    // many blocks as TakeOutBlocks are worth, one at least; `start` where
    // the rest is worth no more.
    static int TakeOutCut(const QTextDocument& document, int start, int end);

signals:
    // The steps ended, having inserted `text` (as plain text).
    void inserted(const QString& text);
    // What is pasted costs too much to show with its formatting, or no
    // program could check it (`unchecked`): its plain text went in, in its
    // place.
    void insertingPlainText(bool unchecked);
    // What is pasted costs too much to lay out even as plain text, or no
    // program could check its plain text (`unchecked`): nothing went in.
    void refused(bool unchecked);

private:
    // Begins an insertion in place of the edit's selection.
    void begin();
    PageProof::Layout layout() const override;
    void pageBuilt() override;
    // More steps proven on the worker: they go in at turns of the steps.
    void stepsProven() override;
    // A rich paste goes on as its plain text, a plain one does not go in.
    void fallBack(FirstStep first) override;
    bool takeStep() override;
    void turn() override;
    // Takes the next cut of what went in out, and goes on once it is out.
    void takeOutStep();
    // Proves the built page, or goes on as when its proof finds it too
    // costly if it is known to be.
    void prove();
    // Goes on with `text` as plain text: proves it, in place of the edit's
    // selection or of what went in before.
    void startPlain(const QString& text);
    // Inserts the next step, when it is proven and the verdicts on its scripts are known (ShapedScripts: the
    // edit lays it out at once); whether one was. Where they are not, the tables are read on their own thread,
    // waited for (`awaitScripts`, as the steps finish) or gone on from once read (scriptsLearned). What goes in
    // is the text as pasted, whatever the verdicts: it becomes the user's document.
    bool insertStep(bool awaitScripts = false);
    void scriptsLearned() override;
    // Steps proven: the first goes in at once when the proof was made at
    // once, and every other at a turn of the window's steps.
    void proven();
    // The last step went in: the steps end once the bands below it are
    // proven.
    void lastStepIn();
    // Takes out the rich steps inserted so far and goes on with the plain
    // text.
    void turnPlain();
    // Takes back what went in (the selection it replaced comes back), and
    // ends.
    void refuse();
    // What follows once the steps inserted so far are taken out.
    enum class AfterTakingOut
    {
        Plain,
        Refused,
    };
    // Takes out the steps inserted so far, in turns, then goes on as `then`
    // says.
    void takeOut(AfterTakingOut then);
    // Everything of a refused insertion is out: the selection it replaced
    // comes back, and the steps end.
    void takenBack();
    // Begins a change of the insertion: the first begins its undo step,
    // every later one joins it.
    void beginChange();
    void end();

    QTextEdit& m_edit;
    HtmlParts m_page;
    // What goes in if the proof builds an empty page.
    QString m_emptyPageText;
    // Plain text: its steps, which its proof's build makes. m_page is then
    // empty, or the rich page too costly to show that it replaces.
    bool m_plain = false;
    std::shared_ptr<std::optional<PlainPaste>> m_plainPaste;
    bool m_refused = false;
    // The last fall back was no verdict: no program could check the page.
    bool m_unchecked = false;
    bool m_pending = false;
    // Every step is in; the proof goes on with the bands below the last.
    bool m_allIn = false;
    // Where the insertion began (the selection it replaces), and the cursor
    // after what is in.
    int m_start = 0;
    int m_selectionEnd = 0;
    QTextCursor m_at;
    // What the edit let the user do before, and while the steps go on: a
    // change of them meanwhile (the window's rights) is kept.
    Qt::TextInteractionFlags m_flagsBefore;
    Qt::TextInteractionFlags m_flagsHeld;
    bool m_held = false;
    // The plain text inserted so far; the first step begins the undo step.
    QString m_text;
    bool m_begun = false;
    // What went in is being taken out, in turns, before what follows.
    std::optional<AfterTakingOut> m_takingOut;
    // Rich steps went out again within the insertion's undo step: undoing it
    // puts them back and takes them out again, whatever is in now.
    bool m_richTakenOut = false;
    // The selection the insertion replaced, and whether the document was
    // modified and kept an undo history before it.
    QTextDocumentFragment m_replaced;
    // The formats of the block the insertion began in, as before it.
    QTextBlockFormat m_blockFormatBefore;
    QTextCharFormat m_blockCharFormatBefore;
    bool m_modifiedBefore = false;
    bool m_undoBefore = true;
};
