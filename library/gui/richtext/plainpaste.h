#pragma once

#include "library/gui/proof/htmlparts.h"
#include "library/gui/richtext/plainpage.h"
#include "library/gui/richtext/plainsteps.h"

#include <QString>
#include <QStringList>

// A plain text pasted into an edit, in steps of whole paragraphs, with the page that proves what each step costs
// the edit to lay out (PageProof). The edit lays a paragraph out whole each time it changes, in a time that grows
// with the square of its changes between left-to-right and right-to-left and of a stretch of it without a break
// opportunity: a megabyte of letters that change direction would hold the window for minutes, and every key typed
// in it after as long. So a step never cuts a paragraph (one longer than a step is a step of its own), and a
// paragraph of more than MaximumDirectionChanges such changes, or of a stretch of more than
// MaximumUnbrokenCharacters characters without a break opportunity, makes the page too costly (HtmlParts::costly)
// without a proof, whose worker could not stop inside such a layout (and would run on for seconds and more).
//
// The text goes in at a cursor, between the text `before` it and `after` it in its block. Each step but the last
// ends with the separator after its last paragraph, so that it goes in before `after`, which it moves on into a
// block of its own; the first paragraph joins `before`, the last `after`. The page proves each step as the edit
// lays it out: its paragraphs, the first with `before`, and `after`, at the end of the last paragraph of the last
// step, or in a paragraph of its own after the paragraphs of the others. The paste is a front end of PlainSteps,
// which holds the text as it was in its steps.
class PlainPaste
{
public:
    // A step holds at most this many characters, or one paragraph longer,
    // and this many paragraphs: the edit pays for each block it lays out.
    static constexpr int StepCharacters = HtmlParts::StepCharacters;
    static constexpr int StepParagraphs = PlainPage::MaximumStepBlocks;
    static constexpr int MaximumDirectionChanges = 32 * 1024;
    static constexpr int MaximumUnbrokenCharacters = 64 * 1024;

    PlainPaste(const QString& text, const QString& before, const QString& after);
    // The finder of line break opportunities reads a paragraph in windows
    // of this many characters, with this many more on each side: it finds
    // those of a script written without spaces (Thai, Lao) in a time that
    // grows with the square of the run it is handed, and a megabyte of them
    // took seconds.
    static constexpr int ScanCharacters = 4096;
    static constexpr int ScanContext = 256;
    // The longest stretch of `paragraph` without a line break opportunity
    // (the whole of one that has none).
    static qsizetype LongestUnbroken(const QString& paragraph);
    // Whether QTextCursor::insertText takes `c` for the end of a block: a
    // carriage return (with the line feed after it, if one follows), a line
    // feed, a paragraph separator and the toolkit's frame marks.
    static bool EndsBlock(QChar c);
    // A part for each step.
    const HtmlParts& proofPage() const { return m_proofPage; }
    int stepCount() const { return m_steps.stepCount(); }
    // What step `index` inserts; the steps in order are the text as it was.
    QString step(int index) const { return m_steps.step(index); }

private:
    // Adds the paragraphs that the edit lays out for a step to the page.
    void proveStep(const QStringList& paragraphs);
    // Why `paragraph` is known to cost too much to lay out, or nothing.
    static QString costOf(const QString& paragraph);

    HtmlParts m_proofPage;
    PlainSteps m_steps;
};
