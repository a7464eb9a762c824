#pragma once

#include <QString>

#include <vector>

class SelectionSnapshot;

// The HTML of a selection as it leaves a shown page (SelectionSnapshot),
// written in one pass over its blocks and runs: the page that FragmentHtml
// writes of the toolkit's copy of the selection with the display's changes
// undone, read back by the toolkit as that page is. Each list is written
// whole, the lists that the display cut in one; each table with the rows of
// the tables that went on from it.
//
// It writes the formats of one table of the properties it knows
// (selectionhtmlwriter.cpp), each as the toolkit's writer does; a selection
// that holds any other, or lists that the toolkit's writer would write
// otherwise than nested in their items, it does not write: `writes()` says
// so, and such a selection leaves by the toolkit's copy.
class SelectionHtmlWriter
{
public:
    explicit SelectionHtmlWriter(const SelectionSnapshot& snapshot);

    bool writes() const;
    QString html() const;

private:
    class Pass;

    const SelectionSnapshot& m_snapshot;
};
