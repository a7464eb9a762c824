#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

namespace testsupport {

// `unit` (Latin-1) `times` over, each %1 in the nth replaced by n (from 0):
// what appending QString::fromLatin1(unit).arg(n) for each n makes. The
// unit is cut at its %1 once: arg() read it, and made two strings, for
// each. The tables that are made of such units are built as each program
// of tests starts, which registers every case whichever it runs.
inline QString RepeatedUnits(const char* unit, int times)
{
    const QStringList pieces = QString::fromLatin1(unit).split(QLatin1String("%1"));
    QString text;
    text.reserve(static_cast<qsizetype>(times) * (QLatin1String(unit).size() + 8));
    for (int n = 0; n < times; ++n) {
        const QString number = QString::number(n);
        text += pieces.front();
        for (qsizetype piece = 1; piece < pieces.size(); ++piece) {
            text += number;
            text += pieces.at(piece);
        }
    }
    return text;
}

}  // namespace testsupport
