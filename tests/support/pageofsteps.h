#pragma once

#include "library/gui/proof/htmlparts.h"

#include <QLatin1Char>
#include <QString>
#include <QStringList>

namespace testsupport {

// A page of `steps` steps of one paragraph each, the word `word` followed by
// the step's number, with their words as its plain text.
inline HtmlParts PageOfSteps(int steps, const QString& word)
{
    HtmlParts page;
    page.setEnvelope(QStringLiteral("<html><body>"), QStringLiteral("</body></html>"));
    QStringList words;
    for (int step = 0; step < steps; ++step) {
        const QString numbered = word + QString::number(step);
        words << numbered;
        if (step == 0) {
            page.appendPart(QStringLiteral("<p>%1</p>").arg(numbered));
        } else {
            page.appendBlockPart(QStringLiteral("<p>%1</p>").arg(numbered));
        }
    }
    page.setPlainText(words.join(QLatin1Char('\n')));
    return page;
}

}  // namespace testsupport
