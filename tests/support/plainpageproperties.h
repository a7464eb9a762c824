#pragma once

// What a PlainPage promises of any text, checked from the outside: the steps appended to a document give the
// shown form, every shown block stays within each bound, every shown position leads back to the characters of the
// text it stands for (nothing lost, nothing added), and every word of the text is shown, in order.

#include "library/gui/richtext/plainpage.h"

#include <QChar>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

inline QString PlainShownForm(const PlainPage& page)
{
    QString shown;
    for (int index = 0; index < page.stepCount(); ++index) {
        shown += page.step(index);
    }
    return shown;
}

inline bool IsPlainBlockSeparator(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator;
}

inline bool IsPlainMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

// The code points of `text`, a lone surrogate as itself.
inline std::vector<char32_t> PlainCodePoints(const QString& text)
{
    std::vector<char32_t> points;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            points.push_back(QChar::surrogateToUcs4(c, text[at + 1]));
            ++at;
        } else {
            points.push_back(c.unicode());
        }
    }
    return points;
}

// The code points of `text`, a lone surrogate counted as one.
inline qsizetype PlainCodePointCount(QStringView text)
{
    qsizetype count = text.size();
    for (qsizetype at = 1; at < text.size(); ++at) {
        count -= text[at].isLowSurrogate() && text[at - 1].isHighSurrogate() ? 1 : 0;
    }
    return count;
}

// What the toolkit would read as other than a character of a line.
inline bool IsReadAsControl(char32_t c)
{
    return c == '\r' || (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c <= 0x9F)
           || c == QChar::ObjectReplacementCharacter || c == 0xFDD0 || c == 0xFDD1 || (c >= 0xD800 && c <= 0xDFFF);
}

inline std::string PlainFault(const char* what, qsizetype at)
{
    return std::string(what) + " at " + std::to_string(at);
}

// The changes between left-to-right and right-to-left letters in `text`, and its tabs: each begins a run that the
// toolkit shapes apart. A block separator begins no change.
inline int PlainDirectionChanges(const QString& text)
{
    int changes = 0;
    QChar::Direction direction = QChar::DirON;
    for (const char32_t c : PlainCodePoints(text)) {
        if (c == '\n' || c == QChar::ParagraphSeparator) {
            direction = QChar::DirON;
            continue;
        }
        const QChar::Direction strong = QChar::direction(c) == QChar::DirAL ? QChar::DirR : QChar::direction(c);
        if (strong == QChar::DirL || strong == QChar::DirR) {
            changes += direction != QChar::DirON && strong != direction ? 1 : 0;
            direction = strong;
        }
        changes += c == '\t' ? 1 : 0;
    }
    return changes;
}

// The steps appended to an empty document give the shown form, a position of the document for each of its
// characters; every step but the first begins with a block separator, and none is longer than a step, nor holds
// more runs than a step and a block may.
inline void CheckPlainSteps(const PlainPage& page, const QString& shown, std::vector<std::string>& faults)
{
    QTextDocument document;
    for (int index = 0; index < page.stepCount(); ++index) {
        const QString step = page.step(index);
        if (PlainDirectionChanges(step)
            > PlainPage::MaximumStepRuns + PlainPage::MaximumRunCharacters + PlainPage::MaximumCombiningMarks) {
            faults.push_back(PlainFault("a step changes direction too often", index));
        }
        if (index > 0 && (step.isEmpty() || !IsPlainBlockSeparator(step.front()))) {
            faults.push_back(PlainFault("a step begins within a block", index));
        }
        if (step.size() > PlainPage::StepCharacters
            || std::count_if(step.begin(), step.end(), IsPlainBlockSeparator) > PlainPage::MaximumStepBlocks) {
            faults.push_back(PlainFault("a step is longer than a step", index));
        }
        QTextCursor end(&document);
        end.movePosition(QTextCursor::End);
        end.insertText(step);
    }
    QString expected = shown;
    expected.replace(QLatin1Char('\n'), QChar(QChar::ParagraphSeparator));
    if (document.toRawText() != expected || document.characterCount() != shown.size() + 1) {
        faults.push_back("the steps appended are not the shown form");
    }
}

// Every shown block is within each bound and holds nothing that the toolkit reads as a control.
inline void CheckPlainBlocks(const QString& shown, std::vector<std::string>& faults)
{
    qsizetype blockStart = 0;
    for (qsizetype end = 0; end <= shown.size(); ++end) {
        if (end < shown.size() && !IsPlainBlockSeparator(shown[end])) {
            continue;
        }
        const QString block = shown.mid(blockStart, end - blockStart);
        const qsizetype at = blockStart;
        blockStart = end + 1;
        if (block.size() > PlainPage::LongestShownBlock) {
            faults.push_back(PlainFault("a block is too long", at));
        }
        if (block.count(QChar(QChar::LineSeparator)) >= PlainPage::MaximumBlockLines) {
            faults.push_back(PlainFault("a block holds too many lines", at));
        }
        // The longest stretch of code points where the toolkit finds no break opportunity: a run, the marks on
        // its last character and the zero-width space after them. A line separator always ends a line.
        qsizetype lineStart = 0;
        for (const QString& line : block.split(QChar(QChar::LineSeparator))) {
            QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
            qsizetype stretchStart = 0;
            for (qsizetype next = breaks.toNextBoundary(); next != -1; next = breaks.toNextBoundary()) {
                const qsizetype points = PlainCodePointCount(QStringView(line).mid(stretchStart, next - stretchStart));
                if (points > PlainPage::MaximumRunCharacters + PlainPage::MaximumCombiningMarks + 1) {
                    faults.push_back(PlainFault("a run has no break opportunity", at + lineStart + stretchStart));
                }
                stretchStart = next;
            }
            lineStart += line.size() + 1;
        }
        int marks = 0;
        int changes = 0;
        QChar::Direction direction = QChar::DirON;
        for (const char32_t c : PlainCodePoints(block)) {
            marks = IsPlainMark(c) ? marks + 1 : 0;
            if (marks > PlainPage::MaximumCombiningMarks) {
                faults.push_back(PlainFault("a character carries too many marks", at));
            }
            if (IsReadAsControl(c)) {
                faults.push_back(PlainFault("a control is shown", at));
            }
            const QChar::Direction strong = QChar::direction(c) == QChar::DirAL ? QChar::DirR : QChar::direction(c);
            if (strong == QChar::DirL || strong == QChar::DirR) {
                changes += direction != QChar::DirON && strong != direction ? 1 : 0;
                direction = strong;
            }
            changes += c == '\t' ? 1 : 0;
        }
        // A block goes on in the next at the first break opportunity past its bound.
        if (changes
            > PlainPage::MaximumBlockRuns + PlainPage::MaximumRunCharacters + PlainPage::MaximumCombiningMarks) {
            faults.push_back(PlainFault("a block changes direction too often", at));
        }
    }
}

// What the character shown at a position stands for: itself; nothing, when it was added for showing (a zero-width
// space, or a block separator of a cut); or what was replaced for showing, with the marks left out after it.
inline bool StandsFor(QChar shown, const QString& original)
{
    if (original.size() == 1 && original.front() == shown) {
        return true;
    }
    if (original.isEmpty()) {
        return shown == QChar(0x200B) || shown == QLatin1Char('\n');
    }
    const std::vector<char32_t> points = PlainCodePoints(original);
    if (original.front() == shown) {
        // A mark, or the second half of one, after which the marks past the bound are left out.
        const std::vector<char32_t> rest = PlainCodePoints(original.mid(1));
        return std::all_of(rest.begin(), rest.end(), IsPlainMark)
               && (rest.empty() || shown.isLowSurrogate() || IsPlainMark(shown.unicode()));
    }
    if (points.size() != 1 && original != QLatin1String("\r\n")) {
        return false;
    }
    const char32_t c = points.front();
    if (original == QLatin1String("\r\n") || c == '\n' || c == QChar::ParagraphSeparator) {
        // A block separator, or a line separator where the line after it goes on in the shown block.
        return IsPlainBlockSeparator(shown) || shown == QChar(QChar::LineSeparator);
    }
    if (c == QChar::LineSeparator) {
        return shown == QLatin1Char('\n');
    }
    if (c == '\r') {
        // A line separator, or the block separator of a cut at it.
        return shown == QChar(QChar::LineSeparator) || shown == QLatin1Char('\n');
    }
    if (c == 0 || (c >= 0x80 && c <= 0x9F) || c == QChar::ObjectReplacementCharacter || c == 0xFDD0 || c == 0xFDD1
        || (c >= 0xD800 && c <= 0xDFFF)) {
        return shown == QChar(QChar::ReplacementCharacter);
    }
    if (c < 0x20) {
        return shown.unicode() == 0x2400 + c;
    }
    return c == 0x7F && shown.unicode() == 0x2421;
}

// Each shown position stands for its stretch of the text, the stretches follow each other and make the text
// whole, and between any two positions `original` gives the stretches of the positions between them. Gives the
// shown form without what was added for showing.
inline QString
CheckPlainOriginals(const PlainPage& page, const QString& shown, unsigned int seed, std::vector<std::string>& faults)
{
    const int end = static_cast<int>(shown.size());
    if (page.original(0, end) != page.text() || page.original(-1, end + 1) != page.text()) {
        faults.push_back("the whole shown form is not the text");
    }
    QString joined;
    QString kept;
    for (int position = 0; position < end; ++position) {
        const QString original = page.original(position, position + 1);
        if (!StandsFor(shown[position], original)) {
            faults.push_back(PlainFault("a shown character stands for something else", position));
        }
        joined += original;
        if (!original.isEmpty()) {
            kept += shown[position];
        }
    }
    if (joined != page.text()) {
        faults.push_back("the shown characters do not stand for the text");
    }
    QRandomGenerator random(seed);
    for (int pair = 0; pair < 64 && end > 0; ++pair) {
        int positions[3] = {};
        for (int& position : positions) {
            position = random.bounded(end + 1);
        }
        std::sort(std::begin(positions), std::end(positions));
        const QString first = page.original(positions[0], positions[1]);
        const QString second = page.original(positions[1], positions[2]);
        if (first + second != page.original(positions[0], positions[2])) {
            faults.push_back(PlainFault("two stretches do not join", positions[1]));
        }
    }
    return kept;
}

// The words (runs of letters and numbers) of the text stand in order in what is shown of it (`kept`: the shown
// form without what was added for showing).
inline void CheckPlainWords(const QString& text, const QString& kept, std::vector<std::string>& faults)
{
    QString word;
    qsizetype from = 0;
    const auto find = [&] {
        if (word.isEmpty()) {
            return;
        }
        const qsizetype at = kept.indexOf(word, from);
        if (at < 0) {
            faults.push_back(PlainFault("a word is not shown in order", from));
        } else {
            from = at + word.size();
        }
        word.clear();
    };
    for (const char32_t c : PlainCodePoints(text)) {
        if (QChar::isLetterOrNumber(c)) {
            word += QString::fromUcs4(&c, 1);
        } else {
            find();
        }
    }
    find();
}

// Every fault of `page`: empty when it holds every promise.
inline std::vector<std::string> PlainPageFaults(const PlainPage& page, unsigned int seed = 1)
{
    std::vector<std::string> faults;
    const QString shown = PlainShownForm(page);
    CheckPlainSteps(page, shown, faults);
    CheckPlainBlocks(shown, faults);
    CheckPlainWords(page.text(), CheckPlainOriginals(page, shown, seed, faults), faults);
    return faults;
}

}  // namespace testsupport
