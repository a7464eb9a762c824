#pragma once

#include <QString>

class QDate;
class QTime;

// Pieces of the key wizards' summaries.
namespace keysummary {

// A sentence shown in red, followed by a line break.
QString RedSentence(const QString& sentence);

// "Thursday, December 10, 2026", with English names.
QString DayText(const QDate& day);

// The red line that says why a daily window cannot be stored: it does not
// end after it starts, it has no time-zone region, or both; empty when it can.
QString ActiveHoursProblems(const QTime& from, const QTime& to, const QString& region);

}  // namespace keysummary
