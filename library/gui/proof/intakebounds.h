#pragma once

// The bounds within which the intake writes a body, and what a body is
// taken for (richtextintake.h says what each bound keeps safe, and which of
// them an edited body keeps).
namespace richtextintake {

constexpr int MaximumTableDepth = 4;
constexpr int MaximumListDepth = 6;
constexpr int MaximumBlockDepth = 8;
constexpr int MaximumInlineDepth = 32;
constexpr int MaximumColumns = 64;
// A longer table goes on as another table of the same format after a row:
// a text widget lays out a table whole at once, and between top-level items
// it lays out bit by bit.
constexpr int MaximumTableCells = 500;
// A table holding more characters (in all its cells) goes on as another
// after a row; one whose row holds twice as many ends there, its words going
// on after it.
constexpr int MaximumTableCharacters = 32 * 1024;
// The toolkit lays out a list in a time that grows with the square of its
// items: a longer list goes on as another list without markers, its items
// beginning with their numbers written as the toolkit draws them.
constexpr int MaximumListItems = 500;
// Line breaking costs the square of a run without a break opportunity: a
// longer run gets one (an invisible zero-width space).
constexpr int MaximumRunCharacters = 1024;
// A block is laid out whole at once: a longer one, or one of more lines, goes
// on in another block after a word.
constexpr int MaximumBlockCharacters = 16 * 1024;
constexpr int MaximumBlockLines = 256;
// The toolkit reads the pictures of one block in a time that grows with the
// square of their number.
constexpr int MaximumBlockPictures = 64;
// A picture given one dimension takes the other from its file in the picture
// folders, whose header is read once per name; past this many names a body's
// further pictures are taken as not found.
constexpr int MaximumPictureLookups = 256;
// Marks stacked on one character past this many show nothing more.
constexpr int MaximumCombiningMarks = 8;
// Every step of a page carries its head again.
constexpr int MaximumStyleSheets = 8;
constexpr int MaximumStyleCharacters = 64 * 1024;
// A step of a page filled in steps holds at most this many top-level blocks,
// or about this many characters (BoundedPage::stepParts).
constexpr int MaximumStepBlocks = 500;
constexpr int MaximumStepCharacters = 32 * 1024;

// What a bounded body is taken for.
enum class Purpose
{
    // Only read: the page may be cut and bounded for the display.
    Reading,
    // Edited and saved back: nothing is changed for the display; what is
    // known to cost too much is said in BoundedPage::costly instead.
    Editing,
};

}  // namespace richtextintake
