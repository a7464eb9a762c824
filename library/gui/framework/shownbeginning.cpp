/*
 * Cuts a long text to a bounded beginning for display.
 */
#include "library/gui/framework/shownbeginning.h"

QString ShownBeginning(const QString& text)
{
    if (text.size() <= ShownBeginningLength) {
        return text;
    }
    QString kept = text.left(ShownBeginningLength);
    // The cut may fall inside a surrogate pair; dropping its first half leaves 1999 units.
    if (kept.back().isHighSurrogate()) {
        kept.chop(1);
    }
    return kept + QStringLiteral("...");
}
