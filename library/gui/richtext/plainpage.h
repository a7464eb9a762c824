#pragma once

#include "library/gui/richtext/fontcoverage.h"
#include "library/gui/richtext/plainsteps.h"

#include <QString>

#include <vector>

// A plain text shown at a cost bounded by its length, whatever its characters: the text the toolkit is handed
// (the shown form) is cut into blocks and steps that the toolkit lays out in a bounded time, and every position
// of the shown form leads back to the text as it was, so that what leaves the window (a copy, an export) is the
// text itself, never the cuts made for showing it.
//
// The toolkit lays a block out whole at once, in a time that grows with the square of a run without a break
// opportunity and, far more steeply, with the number of runs of one direction and script (and tabs) in one
// block. So the shown form changes, and only for showing:
//
// - a block goes on in the next shown block after MaximumBlockCharacters characters, MaximumBlockRuns changes of
//   direction or script (tabs and direction controls counted), or MaximumBlockLines line separators, at the next
//   break opportunity (a line separator past the bound becomes the cut itself);
// - a run of more than MaximumRunCharacters characters without a break opportunity gets one, an invisible
//   zero-width space (a cut that is due takes its place);
// - the marks on one character past MaximumCombiningMarks are not shown;
// - what the toolkit would read as other than a character of a line is shown as one that costs nothing: a
//   carriage return as a line separator (or nothing, before a line feed, whose block separator stands for both),
//   a C0 control as its symbol from the control pictures, a NUL, a C1 control, a lone surrogate, the object
//   replacement character and the toolkit's own frame marks (U+FDD0, U+FDD1) as the replacement character
//   U+FFFD. U+2028 stays a line separator, unless the block is past half its bound of characters or of
//   characters that the usual font may lack, when it parts the blocks;
// - a line feed and U+2029 end a shown block only where the line after them would show otherwise in the block
//   (it begins in the other direction, or the block holds a direction control, which only the end of a block
//   ends) or the block is past half its bound of characters or of characters that the usual font may lack (so
//   that lines shorter than that are cut only where they end): elsewhere they show as a line separator, and
//   the line goes on in the block. The toolkit pays far more for a block than for a line of one, and a megabyte
//   of one-letter lines would otherwise be half a million blocks.
//
// A step holds whole shown blocks, at most StepCharacters characters and MaximumStepBlocks blocks, and about
// MaximumStepRuns runs (a block's worth more at most): a step of one-letter runs of two directions costs the
// toolkit a shaping of each. The page is a front end of PlainSteps, which holds the shown form in its steps.
//
// The window pays for the fonts too. A character that the document's font lacks is looked for in the fall-back
// fonts, one by one in the system's order, for every character (some 25-60 us each where a machine holds a few
// hundred fonts), and the first character of a script loads the fall-back fonts that hold it (a few tens of
// milliseconds each); the toolkit keeps its fonts for each thread apart, so the user's thread pays for its own
// whatever another thread loaded. So a step holds at most MaximumStepNewScripts scripts that no step of the page
// held before (a shown block goes on in the next before a character that would take it past the bound, wherever
// it stands), and at most MaximumStepFallbackCharacters characters that the usual font may lack (a shown block
// goes on in the next at the next break opportunity once it holds a quarter as many): a page of seventy scripts,
// or of a script no font holds, comes in at the pace its fonts allow, not in one hold. The page is told which
// characters the usual font holds (FontCoverage, of the font it is shown in), so that a page of a script the font
// holds (Cyrillic or Greek, in most) is not cut for fall-back fonts it never needs. A script new to the page counts
// as new even where the font holds it: the toolkit shapes the first words of each script at a cost of its own (a
// few milliseconds where few fonts are installed). A script that no installed font shapes costs the thread that
// first shows it far more, for each font (ShapedScripts): a window shows a step only once the scripts it holds are
// known (shownStep), and each letter of such a script as the box that the toolkit would end by drawing for it.
class PlainPage
{
public:
    static constexpr int StepCharacters = 16 * 1024;
    static constexpr int MaximumStepBlocks = 500;
    static constexpr int MaximumStepRuns = 2048;
    static constexpr int MaximumBlockCharacters = 4096;
    static constexpr int MaximumBlockRuns = 256;
    static constexpr int MaximumBlockLines = 256;
    static constexpr int MaximumRunCharacters = 256;
    static constexpr int MaximumCombiningMarks = 8;
    static constexpr int MaximumStepNewScripts = 2;
    static constexpr int MaximumStepFallbackCharacters = 1024;
    static constexpr int MaximumBlockFallbackCharacters = MaximumStepFallbackCharacters / 4;
    // A block goes on in the next at the first break opportunity past its bound, which is at most a run away (a
    // run of characters of two UTF-16 units each, with the marks on its last character).
    static constexpr int LongestShownBlock =
        MaximumBlockCharacters + 1 + 2 * (MaximumRunCharacters + MaximumCombiningMarks);
    static_assert(LongestShownBlock < StepCharacters / 2);
    // A block's characters that the usual font may lack, at most: it goes on in the next at the first break
    // opportunity past its bound.
    static constexpr int MostBlockFallbackCharacters =
        MaximumBlockFallbackCharacters + 2 * (MaximumRunCharacters + MaximumCombiningMarks);
    static_assert(MostBlockFallbackCharacters < MaximumStepFallbackCharacters);
    // Whether the usual font of a window, which holds what `coverage` says, may lack `c`, a character of the shown
    // form, so that the toolkit looks for it in the fall-back fonts: any the font does not hold but those that the
    // shown form puts in itself.
    static bool MayNeedFallbackFont(char32_t c, const FontCoverage& coverage);
    // The fonts and shaping that `c`, a character of the shown form, may make the toolkit load as it first shows:
    // those of its script (held by the usual font or not), or, for one of no script that the font lacks, of its
    // range of 256 characters; -1 for one that needs nothing the Latin letters do not.
    static int FontGroupOf(char32_t c, const FontCoverage& coverage);

    // `text`: blocks parted by '\n'; `coverage`: what the font the page is shown in holds (by default what any
    // usual font holds).
    explicit PlainPage(const QString& text, const FontCoverage& coverage = FontCoverage());
    const QString& text() const { return m_text; }
    // The shown form in steps of at most about StepCharacters characters each; appending step 0, 1, ... at the
    // end of an empty document with QTextCursor::insertText gives the whole shown form (a step after the first
    // begins with the '\n' that parts it from the one before, when the cut falls between blocks). There is always
    // a first step, empty for an empty text.
    int stepCount() const { return m_steps.stepCount(); }
    QString step(int index) const { return m_steps.step(index); }
    // Step `index` as a window shows it once the verdict on each of its scripts is known (ShapedScripts::Knows):
    // a letter of a script that no installed font shapes as a box (U+25A1, and a zero-width non-joiner U+200C in
    // place of the low surrogate of a pair), so that every position stands where it stood.
    QString shownStep(int index) const;
    // The text as it was between two positions of the shown document (positions as QTextCursor counts them in
    // a document holding the shown form: one per character, one per block separator).
    QString original(int from, int to) const;
    // Where in the text the characters that shown position `position` stands for begin.
    int originalStart(int position) const;
    // The first shown position that stands for the text at `original` or past it (the end of the shown form past
    // the text's end).
    int shownStart(int original) const;

private:
    class Writer;

    // From shown position `shown` on, each position stands for the character of the text at `original` and on,
    // one for one, until the next joint.
    struct Joint
    {
        int shown;
        int original;
    };

    QString m_text;
    // The shown form, in its steps.
    PlainSteps m_steps;
    std::vector<Joint> m_joints;
};
