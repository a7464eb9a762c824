#pragma once

#include <QString>

namespace displaymarks {

// What the mark on a run tells (MarkOfRun reads it): whether the run was added for
// the display (every mark but that on a body's own character), whether it
// joins its block with the next, ends a block that an empty line follows
// (`line`), ends a block that the next takes the place of (`beforeNext`),
// begins a table that goes on, begins the words of a cell that goes on
// (`cell`), stands
// between two frames that are one, stands alone in a frame that goes with
// it (`noWords`), or begins a
// list whose items are numbered by the display (in `keyword`'s style, a
// CSS list-style-type; none for bullets), one that goes on from the list
// before it (`continues`); what the display left out where the run stands,
// given back in place of each of its characters (`leftOut`); whether it
// follows a picture shown smaller (`picture`), and that picture's sizes as
// stored (`pictureSizes`); whether it tells the font sizes left out of the
// runs after it (`sizes`), and those sizes as stored (`storedSizes`).
struct RunMark
{
    bool marked = false;
    bool added = false;
    bool joins = false;
    bool line = false;
    bool beforeNext = false;
    bool table = false;
    bool cell = false;
    bool frames = false;
    bool noWords = false;
    bool item = false;
    bool continues = false;
    QString keyword;
    QString leftOut;
    bool picture = false;
    QString pictureSizes;
    bool sizes = false;
    QString storedSizes;
};

}  // namespace displaymarks
