#pragma once

#include <memory>

class ItemlessListsDocument;
class SelectionSnapshot;

// The document of a selection as it leaves (SelectionSnapshot), made in one
// pass over what was taken: its blocks with their formats and runs, its
// lists, its tables with their cells and spans, its frames, as the toolkit's
// copy of the selection holds them once the display's marks are undone and
// its cut lists joined. No copy of the page is made and nothing is undone in
// it: the snapshot holds the marks undone already. Its lists do not keep
// their items (ItemlessListsDocument): it is for the writers that read none
// (plain text, OpenDocument text).
class SnapshotDocument
{
public:
    static std::unique_ptr<ItemlessListsDocument> Made(const SelectionSnapshot& snapshot);

private:
    class Maker;
};
