#include "library/gui/richtext/timedprinter.h"

#include "library/gui/proof/pageproof.h"
#include "library/gui/richtext/paintwatch.h"

#include <QProcess>

#include <utility>

TimedPrinter::TimedPrinter(const QPrinter& target, ProofSeams::Clock clock)
    : QPrinter(QPrinter::HighResolution)
    , m_clock(std::move(clock))
{
    // A PDF that the system throws away: it costs what a sheet sent to a
    // printer costs (the print system takes a PDF too), and keeps nothing.
    setOutputFormat(QPrinter::PdfFormat);
    setOutputFileName(QProcess::nullDevice());
    setResolution(target.resolution());
    setFullPage(target.fullPage());
    setPageLayout(target.pageLayout());
    setPrintRange(target.printRange());
    setPageRanges(target.pageRanges());
    setColorMode(target.colorMode());
    m_pageBegan = PaintWatch::Now(m_clock);
}

bool TimedPrinter::overran() const
{
    // The toolkit asks for no page after the last: its paint is judged
    // here.
    return m_overran || pageRanPast();
}

bool TimedPrinter::pageRanPast() const
{
    // The page printed last is painted: what it took, from the end of the
    // one before (from the rehearsal's start for the first, its layout at
    // the paper's width with it).
    const qint64 allowance = m_pagesPrinted == 0 ? PageProof::WholeAllowance : PageProof::WindowStepAllowance;
    return PaintWatch::Now(m_clock) - m_pageBegan > allowance;
}

bool TimedPrinter::newPage()
{
    if (m_overran || pageRanPast()) {
        m_overran = true;
        return false;
    }
    ++m_pagesPrinted;
    const bool begun = QPrinter::newPage();
    m_pageBegan = PaintWatch::Now(m_clock);
    return begun;
}
