/*
 * Formats small pieces of rich text for the key summaries: red warnings, dates and the reasons a
 * daily window is refused.
 */
#include "product/client/view/keys/wizards/keysummary.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>

namespace keysummary {

QString RedSentence(const QString& sentence)
{
    // The sentence goes in as markup, without escaping.
    return QStringLiteral("<FONT COLOR=\"RED\">%1</FONT><br />").arg(sentence);
}

QString DayText(const QDate& day)
{
    return QLocale::c().toString(day, QStringLiteral("dddd, MMMM d, yyyy"));
}

QString ActiveHoursProblems(const QTime& from, const QTime& to, const QString& region)
{
    QStringList problems;
    // Equal times count as a problem too: 09:00 to 09:00 does not end after it starts.
    if (!(from < to)) {
        problems << QCoreApplication::translate("KeyringView", "ActiveHoursEndNotAfterStart");
    }
    if (region.isEmpty()) {
        problems << QCoreApplication::translate("KeySummary", "ActiveHoursWithoutRegion");
    }
    // Both problems share one red line, separated by a space, so the caller adds at most one line
    // to its summary.
    return problems.isEmpty() ? QString() : RedSentence(problems.join(QLatin1Char(' ')));
}

}  // namespace keysummary
