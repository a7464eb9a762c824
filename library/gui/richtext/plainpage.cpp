#include "library/gui/richtext/plainpage.h"

#include "library/gui/proof/shapedscripts.h"
#include "library/gui/richtext/plainsteps.h"
#include "library/gui/richtext/runcount.h"

#include <QChar>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

constexpr char16_t PlainReplacementCharacter = 0xFFFD;
constexpr char16_t PlainZeroWidthSpace = 0x200B;
constexpr char16_t PlainLineSeparator = 0x2028;
constexpr char16_t PlainZeroWidthJoiner = 0x200D;
// The symbols of the C0 controls, U+2400 for NUL on, and of DEL.
constexpr char16_t ControlPictures = 0x2400;
constexpr char16_t DeletePicture = 0x2421;

bool IsShownBlockSeparator(QChar c)
{
    return c == QLatin1Char('\n') || c == QChar::ParagraphSeparator;
}

// The direction of a strong character, from which the toolkit gives a block its direction (left to right without
// one).
enum class Strong
{
    None,
    LeftToRight,
    RightToLeft,
};

Strong StrongOf(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return Strong::LeftToRight;
    case QChar::DirR:
    case QChar::DirAL:
        return Strong::RightToLeft;
    default:
        return Strong::None;
    }
}

// A control of the direction of what follows it, which the toolkit ends only at the end of a block.
bool ControlsDirection(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The first strong direction of the line of `text` from `from` on, up to its block separator.
Strong FirstStrongOfLine(const QString& text, qsizetype from)
{
    for (qsizetype at = from; at < text.size(); ++at) {
        const QChar c = text[at];
        if (IsShownBlockSeparator(c)) {
            break;
        }
        const char32_t code = c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()
                                  ? QChar::surrogateToUcs4(c, text[++at])
                                  : char32_t(c.unicode());
        const Strong strong = StrongOf(code);
        if (strong != Strong::None) {
            return strong;
        }
    }
    return Strong::None;
}

bool IsCombiningMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

// The character shown for `c`, a character of the text other than a carriage return: `c` itself, unless the
// toolkit would read it as other than a character of a line. A NUL, a C1 control (which has no symbol), the
// object replacement character (which the toolkit lays out as an object) and the toolkit's frame marks (which it
// takes for block separators) show as the replacement character; another C0 control (which the font draws as
// nothing, or as a box) and DEL as its symbol, so that it shows.
char32_t ShownCharacter(char32_t c)
{
    if (c == 0 || (c >= 0x80 && c <= 0x9F) || c == QChar::ObjectReplacementCharacter || c == 0xFDD0 || c == 0xFDD1) {
        return PlainReplacementCharacter;
    }
    if (c < 0x20 && c != '\t' && c != '\n') {
        return ControlPictures + c;
    }
    if (c == 0x7F) {
        return DeletePicture;
    }
    return c;
}

// Whether the toolkit breaks a line after spaces that follow `c` (when a letter or a number follows them): after
// a word or the punctuation that ends one, but not after an opening bracket or quotation mark, nor before some
// letters after a closing bracket.
bool EndsWord(char32_t c)
{
    return QChar::isLetterOrNumber(c) || c == ',' || c == '.' || c == ';' || c == ':' || c == '!' || c == '?';
}

}  // namespace

bool PlainPage::MayNeedFallbackFont(char32_t c, const FontCoverage& coverage)
{
    // The line separators and zero-width spaces that the shown form puts in are no characters the toolkit looks
    // a font up for.
    return c != PlainLineSeparator && c != PlainZeroWidthSpace && !coverage.holds(c);
}

int PlainPage::FontGroupOf(char32_t c, const FontCoverage& coverage)
{
    const QChar::Script script = QChar::script(c);
    if (script == QChar::Script_Latin || c == PlainLineSeparator || c == PlainZeroWidthSpace) {
        return -1;
    }
    if (script == QChar::Script_Common || script == QChar::Script_Inherited || script == QChar::Script_Unknown) {
        // The toolkit shapes such a character with the script around it: only a fall-back font costs anew.
        return MayNeedFallbackFont(c, coverage) ? QChar::ScriptCount + static_cast<int>(c >> 8) : -1;
    }
    return static_cast<int>(script);
}

// Writes a page's shown form in one pass: each character as shown (controls and the like replaced, marks past the
// bound left out), the shown blocks cut at break opportunities, a zero-width space where a run needs one.
class PlainPage::Writer
{
public:
    Writer(PlainPage& page, const FontCoverage& coverage)
        : m_page(page)
        , m_coverage(coverage)
    {}

    void write()
    {
        writeBlocks();
        cutSteps();
    }

private:
    void writeBlocks();
    void cutSteps();
    // Shows `c`, the character shown for the text from `start` on, after what it needs added before it: a
    // zero-width space, or the block separator of a cut.
    void writeCharacter(char32_t c, qsizetype start);
    // Shows the block separator `c` of the text at `start`, before the line that begins at `next`: a line
    // separator while the line after it goes on in the shown block as the toolkit would show it in a block of its
    // own, the block separator itself where not.
    void writeSeparator(char32_t c, qsizetype start, qsizetype next);

    // Shows `c` in place of the text from `start` on, up to where the next character shown begins.
    void show(QChar c, qsizetype start)
    {
        QString& shown = m_shown;
        const int position = static_cast<int>(shown.size());
        const Joint& last = m_page.m_joints.back();
        if (last.original + (position - last.shown) != start) {
            m_page.m_joints.push_back({position, static_cast<int>(start)});
        }
        shown += c;
    }

    // Ends the shown block, before the block separator shown next.
    void endBlock()
    {
        m_blockCosts.push_back({m_blockRuns.runs(), m_blockNewScripts, m_blockFallbackCharacters});
        m_blockNewScripts = 0;
        m_blockFallbackCharacters = 0;
        m_blockCharacters = 0;
        m_blockPoints = 0;
        m_blockLines = 0;
        m_blockRuns.reset();
        m_run = 0;
        m_cutDue = false;
        m_previous = '\n';
        m_wordBeforeSpaces = false;
        m_blockStrong = Strong::None;
        m_blockDirectionControls = false;
    }

    // Whether the shown block is past half its bound of characters or of characters that the usual font may lack:
    // it ends where a line ends (writeSeparator, writeCharacter), so that lines shorter than half those bounds never
    // reach one and are cut only where they end (a line separator counts as a run, so runs would end a block of
    // short lines long before the toolkit finds it costly).
    bool pastHalfABound() const
    {
        return m_blockCharacters >= MaximumBlockCharacters / 2
               || m_blockFallbackCharacters >= MaximumBlockFallbackCharacters / 2;
    }

    // Goes on in a new shown block before the character of the text at `start`.
    void cut(qsizetype start)
    {
        endBlock();
        show(QLatin1Char('\n'), start);
    }

    // Whether the toolkit surely breaks a line before `c`: after a line separator, and before a word after a
    // zero-width space or after spaces that follow a word ("a b", "a, b"). Not after spaces that follow an
    // opening bracket ("( ( ("), nor before closing punctuation, nor between the syllables of Hangul (which the
    // toolkit breaks only at spaces). The breaks of a stretch of Thai, with what follows it up to another
    // script, are its dictionary's, which breaks only before Thai and takes away the break before the stretch.
    bool breaksBefore(char32_t c) const
    {
        if (m_previous == PlainLineSeparator) {
            return true;
        }
        return QChar::isLetterOrNumber(c) && breaksWithinThai(c)
               && (m_previous == PlainZeroWidthSpace || (m_previous == ' ' && m_wordBeforeSpaces));
    }

    // Whether a zero-width space before `c` gives a break opportunity: not before a space or another zero-width
    // space, nor where Thai takes the breaks away.
    bool breaksAfterZeroWidthSpace(char32_t c) const
    {
        return c != ' ' && c != PlainZeroWidthSpace && breaksWithinThai(c);
    }

    // Whether Thai leaves a break before `c`: within a stretch of Thai only before a Thai letter or where another
    // script begins, and never before the first character of a stretch (which takes in what stands before it in
    // the block, when that is of no script).
    bool breaksWithinThai(char32_t c) const
    {
        const QChar::Script script = QChar::script(c);
        if (m_blockRuns.script() == QChar::Script_Thai) {
            return script != QChar::Script_Common && script != QChar::Script_Inherited
                   && script != QChar::Script_Unknown && (script != QChar::Script_Thai || QChar::isLetter(c));
        }
        return script != QChar::Script_Thai;
    }

    // Whether `c` goes with the character before it: a mark, a joiner or an emoji modifier, or what a joiner
    // joins. A break added before it would part them.
    bool joinsPrevious(char32_t c) const
    {
        return IsCombiningMark(c) || c == PlainZeroWidthJoiner || (c >= 0x1F3FB && c <= 0x1F3FF)
               || m_previous == PlainZeroWidthJoiner;
    }

    // What a shown block costs the toolkit beyond its characters: its runs, the scripts it shows first on the
    // page, and its characters that the usual font may lack.
    struct BlockCosts
    {
        int runs = 0;
        int newScripts = 0;
        int fallbackCharacters = 0;
    };

    PlainPage& m_page;
    const FontCoverage& m_coverage;
    // The shown form, until it is cut into the page's steps.
    QString m_shown;
    // The shown block being written: its UTF-16 units, characters, line separators and runs (with the script and
    // direction of the last); the characters since the last break opportunity; whether it is to go on in the next
    // block at the next break opportunity.
    int m_blockCharacters = 0;
    int m_blockPoints = 0;
    int m_blockLines = 0;
    RunCount m_blockRuns;
    // The costs of each shown block, in order, the last included.
    std::vector<BlockCosts> m_blockCosts;
    // The shown block's scripts that no block before it showed, and its characters that the usual font may lack;
    // the font groups (FontGroupOf) shown so far on the page.
    int m_blockNewScripts = 0;
    int m_blockFallbackCharacters = 0;
    std::vector<bool> m_fontGroupsShown = std::vector<bool>(QChar::ScriptCount + 0x1100, false);
    int m_run = 0;
    bool m_cutDue = false;
    // The character shown last, and whether the last before the spaces that end what is shown ends a word.
    char32_t m_previous = '\n';
    bool m_wordBeforeSpaces = false;
    // The first strong direction of the shown block, and whether it holds a direction control.
    Strong m_blockStrong = Strong::None;
    bool m_blockDirectionControls = false;
};

void PlainPage::Writer::writeBlocks()
{
    const QString& text = m_page.m_text;
    const qsizetype size = text.size();
    m_shown.reserve(size + size / MaximumRunCharacters + 1);
    m_page.m_joints.push_back({0, 0});
    int marks = 0;
    for (qsizetype at = 0; at < size;) {
        const QChar c = text[at];
        const bool pair = c.isHighSurrogate() && at + 1 < size && text[at + 1].isLowSurrogate();
        const char32_t code = pair              ? QChar::surrogateToUcs4(c, text[at + 1])
                              : c.isSurrogate() ? char32_t(PlainReplacementCharacter)
                                                : char32_t(c.unicode());
        const int units = pair ? 2 : 1;
        // Marks past the bound are left out: the character shown before stands for them.
        marks = IsCombiningMark(code) ? marks + 1 : 0;
        if (marks > MaximumCombiningMarks) {
            at += units;
            continue;
        }
        if (code == '\r' && at + 1 < size && text[at + 1] == QLatin1Char('\n')) {
            // The block separator stands for both.
            writeSeparator('\n', at, at + 2);
            at += 2;
            continue;
        }
        if (code == '\n' || code == QChar::ParagraphSeparator) {
            writeSeparator(code, at, at + 1);
            at += 1;
            continue;
        }
        writeCharacter(code == '\r' ? char32_t(PlainLineSeparator) : ShownCharacter(code), at);
        at += units;
    }
    // The last block, which no separator ends.
    m_blockCosts.push_back({m_blockRuns.runs(), m_blockNewScripts, m_blockFallbackCharacters});
    const Joint& last = m_page.m_joints.back();
    const int end = static_cast<int>(m_shown.size());
    if (last.original + (end - last.shown) != size) {
        m_page.m_joints.push_back({end, static_cast<int>(size)});
    }
}

void PlainPage::Writer::writeSeparator(char32_t c, qsizetype start, qsizetype next)
{
    // The toolkit pays for each block it lays out far more than for a line of one: a megabyte of one-letter
    // lines is half a million blocks. So a line goes on in the shown block, after a line separator, unless that
    // would show it otherwise: the toolkit gives a block the direction of its first strong character (left to
    // right without one), and ends direction controls only at the end of a block. A block past half a bound ends
    // here too, where its line ends.
    const Strong line = FirstStrongOfLine(m_page.m_text, next);
    const bool sameDirection =
        m_blockStrong == Strong::RightToLeft ? line == Strong::RightToLeft : line != Strong::RightToLeft;
    if (sameDirection && !m_blockDirectionControls && !pastHalfABound()) {
        writeCharacter(PlainLineSeparator, start);
        return;
    }
    endBlock();
    show(QChar(static_cast<char16_t>(c)), start);
}

void PlainPage::Writer::writeCharacter(char32_t c, qsizetype start)
{
    // A script new to the page past the block's bound begins the next block, wherever it stands: the fonts it
    // loads go to the next step, if need be.
    const int fontGroup = FontGroupOf(c, m_coverage);
    const bool newScript = fontGroup >= 0 && !m_fontGroupsShown[static_cast<std::size_t>(fontGroup)];
    if (newScript && m_blockNewScripts >= MaximumStepNewScripts) {
        cut(start);
    }
    const bool mark = IsCombiningMark(c);
    if (m_blockRuns.script() == QChar::Script_Unknown && QChar::script(c) == QChar::Script_Thai) {
        // What the block holds so far, of no script, goes with the Thai after it: its breaks are gone.
        m_run = m_blockPoints;
    }
    if (breaksBefore(c)) {
        m_run = 0;
        if (m_cutDue) {
            cut(start);
        }
    } else if (m_run >= MaximumRunCharacters
               && (!joinsPrevious(c) || m_run >= MaximumRunCharacters + MaximumCombiningMarks)) {
        if (m_cutDue || !breaksAfterZeroWidthSpace(c)) {
            cut(start);
        } else {
            show(QChar(PlainZeroWidthSpace), start);
            ++m_blockCharacters;
            ++m_blockPoints;
            m_run = 0;
        }
    }
    if (c == PlainLineSeparator && (m_cutDue || pastHalfABound() || m_blockLines + 1 >= MaximumBlockLines)) {
        // The line separator itself parts the blocks: a line ends here.
        cut(start);
        return;
    }
    m_blockLines += c == PlainLineSeparator ? 1 : 0;
    ++m_run;
    ++m_blockPoints;
    m_blockCharacters += QChar::requiresSurrogates(c) ? 2 : 1;
    m_blockRuns.add(c);
    if (newScript) {
        m_fontGroupsShown[static_cast<std::size_t>(fontGroup)] = true;
        ++m_blockNewScripts;
    }
    m_blockFallbackCharacters += MayNeedFallbackFont(c, m_coverage) ? 1 : 0;
    if (m_blockStrong == Strong::None) {
        m_blockStrong = StrongOf(c);
    }
    m_blockDirectionControls = m_blockDirectionControls || ControlsDirection(c);
    m_cutDue = m_blockCharacters >= MaximumBlockCharacters || m_blockRuns.runs() >= MaximumBlockRuns
               || m_blockFallbackCharacters >= MaximumBlockFallbackCharacters;
    if (c != ' ') {
        // A mark goes with the character it stands on, unless that is a space.
        m_wordBeforeSpaces = mark ? m_wordBeforeSpaces && m_previous != ' ' : EndsWord(c);
    }
    m_previous = c;
    if (QChar::requiresSurrogates(c)) {
        show(QChar(QChar::highSurrogate(c)), start);
        show(QChar(QChar::lowSurrogate(c)), start + 1);
    } else {
        show(QChar(static_cast<char16_t>(c)), start);
    }
}

void PlainPage::Writer::cutSteps()
{
    // A step ends at the first block separator once it is within a block of its bound of characters, blocks or
    // runs, or before the block that would take it past its new scripts or its characters that the usual font
    // may lack.
    PlainSteps steps(std::move(m_shown));
    const QString& shown = steps.text();
    int stepStart = 0;
    int blocks = 1;
    BlockCosts step;
    std::size_t separator = 0;
    for (int at = 0; at < static_cast<int>(shown.size()); ++at) {
        if (!IsShownBlockSeparator(shown[at])) {
            continue;
        }
        const BlockCosts& ended = m_blockCosts[separator++];
        const BlockCosts next = separator < m_blockCosts.size() ? m_blockCosts[separator] : BlockCosts();
        step.runs += ended.runs;
        step.newScripts += ended.newScripts;
        step.fallbackCharacters += ended.fallbackCharacters;
        if (at - stepStart >= StepCharacters - LongestShownBlock || blocks >= MaximumStepBlocks
            || step.runs >= MaximumStepRuns - MaximumBlockRuns
            || step.newScripts + next.newScripts > MaximumStepNewScripts
            || step.fallbackCharacters + next.fallbackCharacters > MaximumStepFallbackCharacters) {
            steps.beginStepAt(at);
            stepStart = at;
            blocks = 1;
            step = BlockCosts();
        } else {
            ++blocks;
        }
    }
    m_page.m_steps = std::move(steps);
}

PlainPage::PlainPage(const QString& text, const FontCoverage& coverage)
    : m_text(text)
{
    Writer(*this, coverage).write();
}

QString PlainPage::shownStep(int index) const
{
    return ShapedScripts::Boxed(step(index));
}

QString PlainPage::original(int from, int to) const
{
    const int size = static_cast<int>(m_steps.text().size());
    const int start = originalStart(std::clamp(std::min(from, to), 0, size));
    return m_text.mid(start, originalStart(std::clamp(std::max(from, to), 0, size)) - start);
}

int PlainPage::originalStart(int position) const
{
    const auto after = std::upper_bound(m_joints.begin(), m_joints.end(), position,
                                        [](int shown, const Joint& joint) { return shown < joint.shown; });
    const Joint& joint = *(after - 1);
    return joint.original + (position - joint.shown);
}

int PlainPage::shownStart(int original) const
{
    // The text's position that a shown position stands for grows with it.
    int low = 0;
    int high = static_cast<int>(m_steps.text().size());
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (originalStart(middle) < original) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}
