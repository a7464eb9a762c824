#pragma once

#include "library/gui/proof/proofseams.h"

#include <QPrinter>
#include <QtGlobal>

// A printer whose pages are timed as they are printed. A print lays the page
// out again at the paper's width and paints every page of it in one call of
// the toolkit, on the user's thread: what another user wrote may cost far
// more to draw there than its proof at the window's size found. While it is
// timed (time()), each page's paint is read on the clock of the page's proof
// (PaintWatch::Now) as the toolkit asks for the next page: the first page may
// take the whole page's allowance (PageProof::WholeAllowance: before it, the
// page is laid out whole at the paper's width, which its proof bounds so),
// each further page the window's allowance for a step
// (PageProof::WindowStepAllowance). The first page past it ends the print
// there: no further page is painted, and overran() tells the caller to print
// the text plain in its place.
class TimedPrinter : public QPrinter
{
public:
    TimedPrinter();

    // Times the pages printed from now on by `clock`.
    void time(ProofSeams::Clock clock);
    // Ends the timing; whether a page ran past its allowance, the last
    // printed among them.
    bool overran();

    bool newPage() override;

private:
    bool pageRanPast() const;

    bool m_timed = false;
    ProofSeams::Clock m_clock;
    qint64 m_pageBegan = 0;
    int m_pagesPrinted = 0;
    bool m_overran = false;
};
