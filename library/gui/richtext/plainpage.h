#pragma once

#include <QString>

#include <vector>

// A plain text shown at a cost bounded by its length, whatever its
// characters: the text the toolkit is handed (the shown form) is cut into
// blocks and steps that the toolkit lays out in a bounded time, and every
// position of the shown form leads back to the text as it was, so that what
// leaves the window (a copy, an export) is the text itself, never the cuts
// made for showing it.
class PlainPage
{
public:
    static constexpr int StepCharacters = 32 * 1024;

    // `text`: blocks parted by '\n'.
    explicit PlainPage(const QString& text);
    const QString& text() const { return m_text; }
    // The shown form in steps: appending step 0, 1, ... at the end of an
    // empty document with QTextCursor::insertText gives the whole shown form.
    int stepCount() const { return static_cast<int>(m_steps.size()); }
    QString step(int index) const;
    // The text as it was between two positions of the shown document.
    QString original(int from, int to) const;

private:
    QString m_text;
    // Where each step begins in the text.
    std::vector<int> m_steps;
};
