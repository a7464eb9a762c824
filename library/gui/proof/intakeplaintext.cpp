#include "library/gui/proof/intakeplaintext.h"

#include "library/gui/proof/intakemarkup.h"

#include <QChar>
#include <QLatin1Char>

#include <algorithm>

namespace richtextintake::detail {

void PlainText::words(QStringView text, bool preserves)
{
    const auto isSpace = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
               || c == QLatin1Char('\f');
    };
    const auto isSeparator = [](QChar c) { return c == QChar(LineSeparator) || c == QChar(ParagraphSeparator); };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        // A line or paragraph separator is a line of its own, as a line
        // break is.
        if (isSeparator(c)) {
            line();
            continue;
        }
        if (isSpace(c) && !preserves) {
            // The toolkit shows a run of white space as one space, and none
            // at the edge of a line.
            m_edge = std::max(m_edge, PlainEdge::Space);
            continue;
        }
        if (m_edge == PlainEdge::Block && !m_text.isEmpty()) {
            m_text += QLatin1Char('\n');
        } else if (m_edge == PlainEdge::Space && !m_text.isEmpty() && !m_text.endsWith(QLatin1Char('\n'))) {
            m_text += QLatin1Char(' ');
        }
        m_edge = PlainEdge::None;
        if (c == QLatin1Char('\r')) {
            m_text += QLatin1Char('\n');
            continue;
        }
        // The rest of the word goes in whole.
        qsizetype end = at + 1;
        while (end < text.size() && !isSpace(text[end]) && !isSeparator(text[end])) {
            ++end;
        }
        m_text += text.mid(at, end - at);
        at = end - 1;
    }
}

void PlainText::edge(PlainEdge edge)
{
    m_edge = std::max(m_edge, edge);
}

void PlainText::line()
{
    if (m_edge == PlainEdge::Block && !m_text.isEmpty()) {
        m_text += QLatin1Char('\n');
    }
    m_edge = PlainEdge::None;
    m_text += QLatin1Char('\n');
}

}  // namespace richtextintake::detail
