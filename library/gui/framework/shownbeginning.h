#pragma once

#include <QString>

// What a widget shows of a text that another user may have written (a name,
// a line that holds one) where one line of it would otherwise be laid out
// whole: the toolkit lays a line out in a time that grows with the square of
// its changes of direction, so a name of a megabyte would hold the window
// for minutes. A longer text shows its first ShownBeginningLength characters
// (never half a surrogate pair) and "...".
inline constexpr int ShownBeginningLength = 2000;

QString ShownBeginning(const QString& text);
