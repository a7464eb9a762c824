#include "library/gui/richtext/plainpaste.h"

#include "library/gui/richtext/runcount.h"

#include <QChar>
#include <QLatin1String>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>

bool PlainPaste::EndsBlock(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar(0xFDD0)
           || c == QChar(0xFDD1);
}

PlainPaste::PlainPaste(const QString& text, const QString& before, const QString& after)
    : m_steps(text)
{
    // Where the step being cut begins, and its paragraphs as the edit lays them out.
    qsizetype stepStart = 0;
    QStringList shown;
    qsizetype from = 0;
    for (;;) {
        qsizetype end = from;
        while (end < text.size() && !EndsBlock(text.at(end))) {
            ++end;
        }
        const QStringView paragraph = QStringView(text).mid(from, end - from);
        if (!shown.isEmpty()
            && (from - stepStart + paragraph.size() > StepCharacters || shown.size() >= StepParagraphs)) {
            // The steps before hold the separators after their paragraphs: the text after the cursor goes on
            // in a block of its own as the edit lays each out.
            if (!after.isEmpty()) {
                shown.append(after);
            }
            proveStep(shown);
            shown.clear();
            m_steps.beginStepAt(static_cast<int>(from));
            stepStart = from;
        }
        shown.append((m_steps.stepCount() == 1 && shown.isEmpty() ? before : QString()) + paragraph.toString());
        if (end == text.size()) {
            shown.last() += after;
            break;
        }
        from =
            end
            + (text.at(end) == QLatin1Char('\r') && end + 1 < text.size() && text.at(end + 1) == QLatin1Char('\n') ? 2
                                                                                                                   : 1);
    }
    proveStep(shown);
}

void PlainPaste::proveStep(const QStringList& paragraphs)
{
    QString html;
    for (const QString& paragraph : paragraphs) {
        const QString why = costOf(paragraph);
        if (!why.isEmpty() && m_proofPage.costly().isEmpty()) {
            m_proofPage.setCostly(why);
        }
        html += QLatin1String("<p style=\"white-space:pre-wrap\">") + paragraph.toHtmlEscaped() + QLatin1String("</p>");
    }
    if (m_proofPage.isEmpty()) {
        m_proofPage.appendPart(html);
    } else {
        m_proofPage.appendBlockPart(html);
    }
}

qsizetype PlainPaste::LongestUnbroken(const QString& paragraph)
{
    // Not inside a pair of surrogates: the finder reads a character whole.
    const auto whole = [&paragraph](qsizetype at) {
        return at > 0 && at < paragraph.size() && paragraph.at(at).isLowSurrogate() ? at + 1 : at;
    };
    qsizetype last = 0;
    qsizetype longest = 0;
    for (qsizetype from = 0; from < paragraph.size();) {
        const qsizetype to = whole(std::min(paragraph.size(), from + ScanCharacters));
        const qsizetype begin = whole(std::max<qsizetype>(0, from - ScanContext));
        const qsizetype end = whole(std::min(paragraph.size(), to + ScanContext));
        // The opportunities in (from, to], each decided with the context
        // around it (the window's end, which the finder takes for one, lies
        // past `to` unless the paragraph ends there).
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph.mid(begin, end - begin));
        breaks.setPosition(from - begin);
        for (qsizetype at = breaks.toNextBoundary(); at >= 0 && begin + at <= to; at = breaks.toNextBoundary()) {
            longest = std::max(longest, begin + at - last);
            last = begin + at;
        }
        from = to;
    }
    return std::max(longest, paragraph.size() - last);
}

QString PlainPaste::costOf(const QString& paragraph)
{
    RunCount runs;
    for (const char32_t c : QStringView(paragraph).toUcs4()) {
        runs.add(c);
    }
    if (runs.directionChanges() > MaximumDirectionChanges) {
        return QStringLiteral("a paragraph of %1 changes of direction").arg(runs.directionChanges());
    }
    const qsizetype longest = LongestUnbroken(paragraph);
    if (longest > MaximumUnbrokenCharacters) {
        return QStringLiteral("%1 characters without a break opportunity").arg(longest);
    }
    return {};
}
