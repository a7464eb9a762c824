#pragma once

#include "library/gui/proof/proofseams.h"

// A page shown in a document, as the watch of a view's paints sees it
// (PaintWatch): what its proof was made with, whether it shows as its plain
// text, and the road that turns the rest of it plain. The steps that show a
// page (PageSteps) are one; the watch finds them as a child of the document
// the view shows, or as the view's own.
class PaintedPage
{
public:
    virtual ~PaintedPage() = default;

    // The seams that the page's proof was made with: their clock times the
    // view's paints of it.
    virtual ProofSeams pageSeams() const = 0;
    // Whether the page shows as its plain text, or is being emptied for it.
    virtual bool showsPlain() const = 0;
    // Shows the rest of the page plain: a paint of it ran past its
    // allowance. Whether it goes on plain.
    virtual bool showRestPlain() = 0;

protected:
    PaintedPage() = default;
    PaintedPage(const PaintedPage&) = default;
    PaintedPage& operator=(const PaintedPage&) = default;
};
