#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A rich-text page in parts, in order, whose long stretches are written only
// when they are first asked for: a reader shows the page part by part
// (TextReader::showPage), and the whole page is written only when someone
// needs it whole.
//
// Every part after the first begins with a top-level table or frame, or
// (beginsBlock) with a new top-level block, which makes appending the parts
// one by one to a document give what parsing the whole page at once gives,
// once a part that begins a block goes after a new block: text appended to
// the page continues its last part. Copies share what they hold, so a stretch that two pages hold is
// written once, for both.
class HtmlParts
{
public:
    using Writer = std::function<QString()>;

    // A step of a page shown in steps takes parts until it holds this many
    // characters of HTML or the next part begins a block (at least one part:
    // a part cut between blocks holds a step's worth of them).
    static constexpr int StepCharacters = 32 * 1024;
    // Whether a step that holds `held` characters already ends before a part
    // that begins a block (`beginsBlock`) or not: parts cut between blocks
    // hold as many blocks as one step lays out.
    static bool StepEndsBefore(qsizetype held, bool beginsBlock) { return held >= StepCharacters || beginsBlock; }
    // A writer of `size` characters of `text` from `from`, after `before`.
    static Writer CutOut(const QString& text, qsizetype from, qsizetype size, const QString& before = QString());

    // Text that continues the last part.
    void append(const QString& html);
    // The parts of `parts`; the first continues the last part here unless it
    // begins a part of its own.
    void append(const HtmlParts& parts);
    // A part written by `write` when first asked for (a part that begins
    // with a top-level table or frame, or the first part).
    void appendPart(Writer write);
    // The same, of a writer known to write `size` characters: the part's
    // size is known without writing it (partSize).
    void appendPart(Writer write, qsizetype size);
    // A part written already; the first part need not begin with a table.
    void appendPart(const QString& html);
    // A part that begins a new top-level block: appended to a document, it
    // goes after a new block, or its first block would join the last one.
    void appendBlockPart(const QString& html);
    // The same, written by `write` when first asked for.
    void appendBlockPart(Writer write);
    void appendBlockPart(Writer write, qsizetype size);
    // What stands before and after the parts of every step of a reader's
    // showing (a page's head and the tags of its body), and the whole page:
    // a style sheet applies only to the page it stands in.
    void setEnvelope(const QString& start, const QString& end);
    const QString& envelopeStart() const { return m_envelopeStart; }
    const QString& envelopeEnd() const { return m_envelopeEnd; }

    bool isEmpty() const { return m_segments.empty(); }
    int count() const { return static_cast<int>(m_partStarts.size()); }
    QString part(int index) const;
    // The characters of part(index), told without writing the part where
    // the size of every stretch of it is known: written, or appended with
    // its size; any other is written to be measured.
    qsizetype partSize(int index) const;
    // Whether the part begins a new block rather than a table or frame.
    bool beginsBlock(int index) const;
    // The whole page.
    QString joined() const;
    // The characters of the whole page, told as partSize tells a part's.
    qsizetype size() const;
    // The whole page with a mark between its parts, which a text document
    // reads as nothing (a comment: no part written by a text document holds
    // one), so that the page can be shown in parts again (FromMarked), and
    // its plain text after it, in a comment too.
    QString marked() const;
    // The most UTF-8 bytes of a marked page that is read again: four times
    // the largest body. A page that the toolkit wrote back may be many times
    // longer than the bodies it shows (a line of one letter, 2 bytes, is a
    // block of 150), and reading it costs the user's thread in its length;
    // past this, a window builds the page again from the bodies, as a
    // first showing does.
    static constexpr std::size_t MarkedPageBytes = 4 * 1024 * 1024;
    // The page that marked() wrote, in parts again; nothing when it holds more
    // than MarkedPageBytes bytes of UTF-8 (measured before it is read), or
    // as text more than as many UTF-16 units.
    static std::optional<HtmlParts> FromMarked(const std::string& markedUtf8);
    // marked() in UTF-8 when FromMarked would read it again; nothing when it
    // is longer (its parts are measured before the page is written out).
    std::optional<std::string> markedWithinBound() const;
    static std::optional<HtmlParts> FromMarked(const QString& marked);

    // The HTML of the parts that one step takes from part `next` on (at
    // least one), without the envelope; moves `next` past them.
    QString stepContent(int& next) const;
    // The page of the parts of one step from part `next` on, to be inserted
    // after the parts before them; moves `next` past them.
    QString stepPage(int& next) const;

    // The page's words as plain text, blocks parted by '\n': what shows
    // when the page costs more to show than a window may pay.
    const QString& plainText() const { return m_plainText; }
    void setPlainText(const QString& text) { m_plainText = text; }
    // Adds a block of plain text after the page's.
    void appendPlainText(const QString& text);
    // Empty, or why the page is known to cost more to show than a window
    // may pay: it shows as its plain text without a proof.
    const QString& costly() const { return m_costly; }
    void setCostly(const QString& why) { m_costly = why; }
    // Whether the page holds a body of the Reading form, which only shows
    // it (a page read again from a marked page is one): its display may
    // change what it shows with marks that give the body back as it leaves
    // (displaymarks), boxing letters that no installed font shapes
    // (PageProof::ShownStep). A page of the Editing form's becomes the
    // user's document, and shows as it is.
    bool reading() const { return m_reading; }
    void setReading(bool reading) { m_reading = reading; }

private:
    struct Segment;
    // The parts of what stands before `pageEnd` in `marked`.
    static HtmlParts FromMarkedParts(const QString& marked, qsizetype pageEnd);
    // The segments of part `index`: from the first to before the last.
    std::pair<std::size_t, std::size_t> partSegments(int index) const;
    QString segmentsText(std::size_t from, std::size_t to) const;

    std::vector<std::shared_ptr<Segment>> m_segments;
    // The segment each part begins with.
    std::vector<std::size_t> m_partStarts;
    QString m_envelopeStart;
    QString m_envelopeEnd;
    QString m_plainText;
    QString m_costly;
    bool m_reading = false;
};
