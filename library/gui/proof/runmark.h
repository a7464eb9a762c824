#pragma once

#include <QString>

namespace displaymarks {

// What a mark that the display's joins leave on a run tells, one kind for
// each name (MarkOfRun reads it), read by markjoins alone: none; it joins
// its block with the next (`Joins`), ends a block that an empty line
// follows (`Line`), ends a block that the next takes the place of
// (`BeforeNext`), begins a table that goes on (`Table`), begins the words
// of a cell that goes on (`Cell`), stands between two frames that are one
// (`Frames`), stands alone in a frame that goes with it (`NoWords`).
enum class JoinMark
{
    None,
    Joins,
    Line,
    BeforeNext,
    Table,
    Cell,
    Frames,
    NoWords,
};

// What a mark on the first character of a list item tells of its list (the
// numbers written before the item, or a name or a zero-width space of a
// list of bullets going on), read by markjoins alone: none; the display
// numbered the items of a list that goes on from none (`Numbered`); the
// list goes on from the list before it (`GoesOn`), numbered by the display
// or of bullets.
enum class ItemMark
{
    None,
    Numbered,
    GoesOn,
};

// What the mark on a run tells (MarkOfRun reads it): whether the run was
// added for the display (every mark but that on a body's own character),
// the kind of join it leaves (`join`), or what it tells of the list of the
// item it begins (`item`), whose numbers the display wrote in `keyword`'s
// style (a CSS list-style-type; none for bullets); what the display left
// out where the run stands, given back in place of each of its characters
// (`leftOut`); whether it
// follows a picture shown smaller (`picture`), and that picture's sizes as
// stored (`pictureSizes`); whether it tells the font sizes left out of the
// runs after it (`sizes`), and those sizes as stored (`storedSizes`).
struct RunMark
{
    bool marked = false;
    bool added = false;
    JoinMark join = JoinMark::None;
    ItemMark item = ItemMark::None;
    QString keyword;
    QString leftOut;
    bool picture = false;
    QString pictureSizes;
    bool sizes = false;
    QString storedSizes;
};

}  // namespace displaymarks
