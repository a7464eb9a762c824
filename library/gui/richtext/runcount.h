#pragma once

#include <QChar>

// Counts the runs of one direction and script in a block of text, which the toolkit lays out apart (tabs, line
// separators and direction controls each count as one), as the block's characters come. Laying a block out costs
// the toolkit far more than its length says when it holds many such runs.
class RunCount
{
public:
    // The direction a character gives the run it stands in: none for a neutral one.
    enum class Direction
    {
        None,
        LeftToRight,
        RightToLeft,
        EuropeanNumber,
        ArabicNumber
    };

    // Counts the run that `c` begins, if it begins one.
    void add(char32_t c);
    // A new block: its first character begins no run of its own.
    void reset();
    int runs() const { return m_runs; }
    // The runs that change between left-to-right and right-to-left: a block
    // costs the toolkit the square of their number to lay out.
    int directionChanges() const { return m_directionChanges; }
    // The script of the last run, if any has one.
    QChar::Script script() const { return m_script; }

private:
    int m_runs = 0;
    int m_directionChanges = 0;
    Direction m_strongDirection = Direction::None;
    QChar::Script m_script = QChar::Script_Unknown;
    Direction m_direction = Direction::None;
};
