#pragma once

#include "library/gui/proof/proofseams.h"

#include <QPrinter>
#include <QtGlobal>

// A printer that writes nowhere, on which a print is rehearsed before it is
// sent to the printer the user chose. A print lays the page out again at the
// paper's width and paints every page of it in one call of the toolkit, on
// the user's thread: what another user wrote may cost far more to draw there
// than its proof at the window's size found, and a sheet sent to paper cannot
// be taken back. So the print is painted here first, on the target's pages
// (its paper, margins, resolution, range), each page timed on the clock of
// the page's proof (PaintWatch::Now) as the toolkit asks for the next: the
// first page may take the whole page's allowance (PageProof::WholeAllowance:
// before it, the page is laid out whole at the paper's width, which its proof
// bounds so), each further page the window's allowance for a step
// (PageProof::WindowStepAllowance). The first page past it ends the
// rehearsal there: no further page is painted, and overran() tells the
// caller to send the text plain instead of the page.
class TimedPrinter : public QPrinter
{
public:
    // A rehearsal of a print on `target`'s pages, timed by `clock`.
    TimedPrinter(const QPrinter& target, ProofSeams::Clock clock);

    // Whether a page of the rehearsal ran past its allowance, the last
    // painted among them.
    bool overran() const;

    bool newPage() override;

private:
    bool pageRanPast() const;

    const ProofSeams::Clock m_clock;
    qint64 m_pageBegan = 0;
    int m_pagesPrinted = 0;
    bool m_overran = false;
};
