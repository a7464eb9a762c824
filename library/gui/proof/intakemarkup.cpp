/*
 * Appends escaped text and tags to the caller's string, and scans such markup for anything
 * visible; the scan relies on AppendEscaped leaving no bare '<' or '>' in text or attribute
 * values.
 */
#include "library/gui/proof/intakemarkup.h"

#include <QChar>
#include <QLatin1String>

namespace richtextintake::detail {

void AppendEscaped(QString& to, QStringView text, bool inAttribute)
{
    qsizetype from = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        const char* escape = c == u'<'                   ? "&lt;"
                             : c == u'>'                 ? "&gt;"
                             : c == u'&'                 ? "&amp;"
                             : c == u'"'                 ? "&quot;"
                             : c == u'\n' && inAttribute ? "&#10;"
                                                         : nullptr;
        // For `a<b`, the escape at 1 appends "a" and "&lt;" and moves `from` to 2; the append
        // after the loop adds "b".
        if (escape) {
            to += text.mid(from, at - from);
            to += QLatin1String(escape);
            from = at + 1;
        }
    }
    to += text.mid(from);
}

void AppendStartTag(QString& to, const QByteArray& tag, QStringView attributes, bool empty)
{
    to += QLatin1Char('<');
    to += QLatin1String(tag);
    // No space is added here, so attributes that are not empty must begin with one, as `
    // width="16"` does.
    to += attributes;
    to += QLatin1String(empty ? " />" : ">");
}

void AppendEndTag(QString& to, const QByteArray& tag)
{
    to += QLatin1String("</");
    to += QLatin1String(tag);
    to += QLatin1Char('>');
}

bool ShowsNothing(QStringView written)
{
    bool inTag = false;
    for (qsizetype at = 0; at < written.size(); ++at) {
        const QChar c = written[at];
        if (inTag) {
            inTag = c != QLatin1Char('>');
        } else if (c == QLatin1Char('<')) {
            // Two characters suffice, "im" standing for img; an end tag gives '/' first and never
            // matches.
            const QStringView name = written.mid(at + 1, 2);
            if (name == QLatin1String("br") || name == QLatin1String("hr") || name == QLatin1String("im")) {
                return false;
            }
            inTag = true;
        } else if (!c.isSpace()) {
            return false;
        }
    }
    // Empty text ends here too.
    return true;
}

}  // namespace richtextintake::detail
