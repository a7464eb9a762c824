#include "library/gui/richtext/timedprinter.h"

#include "library/gui/proof/pageproof.h"
#include "library/gui/richtext/paintwatch.h"

#include <utility>

TimedPrinter::TimedPrinter()
    : QPrinter(QPrinter::HighResolution)
{}

void TimedPrinter::time(ProofSeams::Clock clock)
{
    m_timed = true;
    m_clock = std::move(clock);
    m_pagesPrinted = 0;
    m_overran = false;
    m_pageBegan = PaintWatch::Now(m_clock);
}

bool TimedPrinter::overran()
{
    // The toolkit asks for no page after the last: its paint is judged
    // here. Its pages are painted already, but a preview paints them again
    // on the screen each time it shows them.
    if (m_timed && !m_overran) {
        m_overran = pageRanPast();
    }
    m_timed = false;
    return std::exchange(m_overran, false);
}

bool TimedPrinter::pageRanPast() const
{
    // The page printed last is painted: what it took, from the end of the
    // one before (from the print's start for the first, its layout at the
    // paper's width with it).
    const qint64 allowance = m_pagesPrinted == 0 ? PageProof::WholeAllowance : PageProof::WindowStepAllowance;
    return PaintWatch::Now(m_clock) - m_pageBegan > allowance;
}

bool TimedPrinter::newPage()
{
    if (m_timed) {
        if (m_overran || pageRanPast()) {
            m_overran = true;
            return false;
        }
        ++m_pagesPrinted;
    }
    const bool begun = QPrinter::newPage();
    if (m_timed) {
        m_pageBegan = PaintWatch::Now(m_clock);
    }
    return begun;
}
