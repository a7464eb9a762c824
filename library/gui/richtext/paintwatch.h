#pragma once

#include "library/gui/proof/proofseams.h"
#include "library/gui/richtext/paintedpage.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <functional>

class QPaintEvent;
class QTextDocument;
class QTextEdit;

// The watch of every paint that a view pays of the page it shows. The proof
// paints the page in bands at the window's size as its steps come in, but the
// window paints again whenever the user scrolls, resizes it, selects or
// finds, and at a width the proof never saw; what another user wrote may cost
// the toolkit far more to draw in one view than the proof found. So the view
// times each paint of a page shown rich on the clock of the page's proof (the
// user's thread's processor time, or a test's clock through the steps'
// ProofSeams), and the first that holds it past PageProof::WindowStepAllowance
// has the steps show the rest of the page plain (PaintedPage::showRestPlain),
// under the line of a page too costly. Until they do (at the next turn: the
// plain text changes the view's geometry, which no paint may), and while the
// rich page is emptied for its plain text, the view paints nothing of it but
// its background, so that no second paint of the page is paid. A page that
// the steps cannot turn plain (an editor's body edited since it came in: the
// user's edits are never dropped) is painted as it is again.
//
// A print paints the page again, at the paper's width, rehearsed first on a
// printer that writes nowhere (TimedPrinter): the first whose rehearsed page
// ran past its allowance is kept against the document the view shows, and
// every later print of it (another print, an export, each paint of a
// preview) is printed plain at once, so that no costly page is painted
// twice, until that document changes (a new body, an edit) or the view shows
// another.
//
// Paints are judged only where pages are proven apart: where proofs are made
// at once (tests about something else), nothing is timed.
class PaintWatch : public QObject
{
    Q_OBJECT

public:
    // Watches the paints of `view`'s viewport (a child of the view).
    explicit PaintWatch(QTextEdit& view);
    // The steps that show pages in the view itself (a reader's own, which
    // outlive the watch); those that fill the document the view shows come
    // first.
    void setOwnSteps(PaintedPage* steps) { m_ownSteps = steps; }

    // The page that the view shows rich, where the window's clock judges
    // what it pays for it; none where proofs are made at once or the view
    // shows a plain text.
    PaintedPage* judgedPage() const;
    // The time on the clock of a page's proof: `clock`, or the processor
    // time of the calling thread when empty.
    static qint64 Now(const ProofSeams::Clock& clock);

    // Paints the view by `paint` (the viewport's own handling of `event`),
    // timed; what `paint` returned.
    bool paint(QPaintEvent& event, const std::function<bool()>& paint);

    // A print of what the view shows ran past its allowance: every later
    // print of it is plain, until it changes.
    void printRanOver();
    // Whether a print of what the view shows now ran past its allowance.
    bool printsPlain() const;

private:
    // The steps that fill the document the view shows, or its own.
    PaintedPage* pageShown() const;
    // Paints the background alone where `event` asks for a paint.
    void paintBackground(const QPaintEvent& event) const;
    // A paint of the page took past its allowance: its steps show the rest
    // plain, at the next turn.
    void overran();

    QTextEdit& m_view;
    PaintedPage* m_ownSteps = nullptr;
    // The document whose paint ran over, until its steps have answered.
    QPointer<QTextDocument> m_overran;
    // The document whose print ran over, until it changes; the watch of
    // its changes.
    QPointer<QTextDocument> m_printOverran;
    QMetaObject::Connection m_printedChanges;
};
