#pragma once

#include <QString>

#include <vector>

// A plain text in the steps that a window takes it in by, one at a turn: the text, and where each step begins in
// it; a step runs from its start to the next one's, so that the steps in order are the text. Its front ends cut
// a text by bounds of their own: PlainPage (the shown form of a page shown plain) and PlainPaste (a plain paste,
// in whole paragraphs).
class PlainSteps
{
public:
    // One step, of the whole text.
    explicit PlainSteps(QString text = QString());

    const QString& text() const { return m_text; }
    // Begins a step at `position` of the text, after the start of every step begun before.
    void beginStepAt(int position) { m_starts.push_back(position); }
    // There is always a first step, empty for an empty text.
    int stepCount() const { return static_cast<int>(m_starts.size()); }
    // Step `index`; empty past the last.
    QString step(int index) const;

private:
    QString m_text;
    std::vector<int> m_starts;
};
