#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

class SelectionSnapshot;

// Whether XML carries every character of `text`: no lone surrogate, no
// control character but a tab, a line feed or a carriage return, neither
// U+FFFE nor U+FFFF.
bool XmlCarries(QStringView text);

// The OpenDocument text of a selection as it leaves a shown page
// (SelectionSnapshot), written in one pass over its blocks and runs: the
// archive that the toolkit's document writer ("ODF") writes of the document
// SnapshotDocument makes of the same snapshot, its content.xml saying what
// that one says, element by element (its automatic styles named otherwise),
// without making the document.
//
// It writes the properties and shapes it knows (selectionodfwriter.cpp) as
// the toolkit's writer does; a selection that holds anything else (a
// picture, a character the writer would not write as it is, a table inside
// a cell, a frame inside a frame, a list item in a cell, a table right after
// a list item, a row of no cell of its own) it does not write: `written()`
// is then none, decided before anything is written, and the selection's
// OpenDocument text is the toolkit's writer's.
class SelectionOdfWriter
{
public:
    explicit SelectionOdfWriter(const SelectionSnapshot& snapshot);

    bool writes() const;
    std::optional<QByteArray> written() const;

private:
    class Pass;

    const SelectionSnapshot& m_snapshot;
};
