#include "library/gui/proof/htmlparts.h"

#include <QByteArray>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

constexpr const char* PartMark = "<!--part-->";
constexpr const char* BlockPartMark = "<!--block-->";
// After the page: its plain text, in a comment of its own that nothing in it
// can end (Base64 holds no '-').
constexpr const char* PlainTextMark = "<!--plain:";
constexpr const char* PlainTextEnd = "-->";

}  // namespace

// Text, or the writer of a text not written yet. A page is written on the
// worker that proves it as well as on the user's thread: the first to ask
// writes, the other waits for it.
struct HtmlParts::Segment
{
    const QString& text()
    {
        const std::lock_guard<std::mutex> lock(writing);
        if (write) {
            written = write();
            // What the writer holds (a parsed body) is freed once written.
            write = nullptr;
        }
        return written;
    }

    // Its characters; written only when not known before.
    qsizetype measure() { return size >= 0 ? size : text().size(); }

    std::mutex writing;
    Writer write;
    QString written;
    // The characters it holds or its writer writes, set as it is appended:
    // -1 for a writer that tells nothing of what it writes.
    qsizetype size = -1;
    bool beginsPart = false;
    bool beginsBlock = false;
};

void HtmlParts::append(const QString& html)
{
    if (html.isEmpty()) {
        return;
    }
    if (m_segments.empty()) {
        m_partStarts.push_back(0);
    }
    auto segment = std::make_shared<Segment>();
    segment->written = html;
    segment->size = html.size();
    m_segments.push_back(std::move(segment));
}

void HtmlParts::append(const HtmlParts& parts)
{
    appendPlainText(parts.m_plainText);
    m_reading = m_reading || parts.m_reading;
    if (m_costly.isEmpty()) {
        m_costly = parts.m_costly;
    }
    for (const std::shared_ptr<Segment>& segment : parts.m_segments) {
        if (m_segments.empty() || segment->beginsPart) {
            m_partStarts.push_back(m_segments.size());
        }
        m_segments.push_back(segment);
    }
}

void HtmlParts::appendPart(Writer write)
{
    auto segment = std::make_shared<Segment>();
    segment->write = std::move(write);
    segment->beginsPart = true;
    m_partStarts.push_back(m_segments.size());
    m_segments.push_back(std::move(segment));
}

void HtmlParts::appendPart(Writer write, qsizetype size)
{
    appendPart(std::move(write));
    m_segments.back()->size = size;
}

void HtmlParts::appendPart(const QString& html)
{
    auto segment = std::make_shared<Segment>();
    segment->written = html;
    segment->size = html.size();
    segment->beginsPart = true;
    m_partStarts.push_back(m_segments.size());
    m_segments.push_back(std::move(segment));
}

void HtmlParts::appendBlockPart(const QString& html)
{
    appendPart(html);
    m_segments.back()->beginsBlock = true;
}

void HtmlParts::appendBlockPart(Writer write)
{
    appendPart(std::move(write));
    m_segments.back()->beginsBlock = true;
}

void HtmlParts::appendBlockPart(Writer write, qsizetype size)
{
    appendPart(std::move(write), size);
    m_segments.back()->beginsBlock = true;
}

void HtmlParts::setEnvelope(const QString& start, const QString& end)
{
    m_envelopeStart = start;
    m_envelopeEnd = end;
}

QString HtmlParts::part(int index) const
{
    const auto [from, to] = partSegments(index);
    return segmentsText(from, to);
}

qsizetype HtmlParts::partSize(int index) const
{
    const auto [from, to] = partSegments(index);
    qsizetype size = 0;
    for (std::size_t segment = from; segment < to; ++segment) {
        size += m_segments[segment]->measure();
    }
    return size;
}

std::pair<std::size_t, std::size_t> HtmlParts::partSegments(int index) const
{
    const auto at = static_cast<std::size_t>(index);
    const std::size_t end = at + 1 < m_partStarts.size() ? m_partStarts[at + 1] : m_segments.size();
    return {m_partStarts.at(at), end};
}

bool HtmlParts::beginsBlock(int index) const
{
    return m_segments[m_partStarts.at(static_cast<std::size_t>(index))]->beginsBlock;
}

QString HtmlParts::joined() const
{
    return m_envelopeStart + segmentsText(0, m_segments.size()) + m_envelopeEnd;
}

qsizetype HtmlParts::size() const
{
    qsizetype size = m_envelopeStart.size() + m_envelopeEnd.size();
    for (const std::shared_ptr<Segment>& segment : m_segments) {
        size += segment->measure();
    }
    return size;
}

QString HtmlParts::marked() const
{
    QString page = m_envelopeStart;
    for (int index = 0; index < count(); ++index) {
        const QLatin1String mark(index == 0 ? "" : beginsBlock(index) ? BlockPartMark : PartMark);
        page += mark + part(index);
    }
    page += m_envelopeEnd;
    if (!m_plainText.isEmpty()) {
        page += QLatin1String(PlainTextMark) + QString::fromLatin1(m_plainText.toUtf8().toBase64())
                + QLatin1String(PlainTextEnd);
    }
    return page;
}

std::optional<std::string> HtmlParts::markedWithinBound() const
{
    // A UTF-8 page holds at least as many bytes as it holds UTF-16 units.
    std::size_t units = static_cast<std::size_t>(m_envelopeStart.size() + m_envelopeEnd.size());
    for (const std::shared_ptr<Segment>& segment : m_segments) {
        units += static_cast<std::size_t>(segment->measure());
        if (units > MarkedPageBytes) {
            return std::nullopt;
        }
    }
    std::string page = marked().toStdString();
    if (page.size() > MarkedPageBytes) {
        return std::nullopt;
    }
    return page;
}

std::optional<HtmlParts> HtmlParts::FromMarked(const std::string& markedUtf8)
{
    if (markedUtf8.size() > MarkedPageBytes) {
        return std::nullopt;
    }
    return FromMarked(QString::fromStdString(markedUtf8));
}

std::optional<HtmlParts> HtmlParts::FromMarked(const QString& marked)
{
    // A page within the bound in UTF-8 is within it in UTF-16 units too.
    if (static_cast<std::size_t>(marked.size()) > MarkedPageBytes) {
        return std::nullopt;
    }
    QString plainText;
    qsizetype pageEnd = marked.size();
    const qsizetype plainAt = marked.lastIndexOf(QLatin1String(PlainTextMark));
    if (plainAt >= 0 && marked.endsWith(QLatin1String(PlainTextEnd))) {
        const qsizetype from = plainAt + qsizetype(std::strlen(PlainTextMark));
        const qsizetype length = marked.size() - qsizetype(std::strlen(PlainTextEnd)) - from;
        plainText = QString::fromUtf8(QByteArray::fromBase64(QStringView(marked).mid(from, length).toLatin1()));
        pageEnd = plainAt;
    }
    HtmlParts parts = FromMarkedParts(marked, pageEnd);
    parts.setPlainText(plainText);
    // Marked for a window that reads it again.
    parts.setReading(true);
    return parts;
}

HtmlParts HtmlParts::FromMarkedParts(const QString& marked, qsizetype pageEnd)
{
    // Each part is cut out of the page read as its step first asks for it:
    // the page is not copied whole before its first step shows.
    const QStringView page = QStringView(marked).left(pageEnd);
    HtmlParts parts;
    const QLatin1String partMark(PartMark);
    const QLatin1String blockMark(BlockPartMark);
    // Each kind of mark is looked for again only once the one found before is
    // passed: a page that holds one kind only is read once, not once per part.
    const auto next = [&page](QLatin1String mark, qsizetype from) {
        const qsizetype at = page.indexOf(mark, from);
        return at < 0 ? page.size() : at;
    };
    qsizetype from = 0;
    qsizetype part = next(partMark, 0);
    qsizetype blockPart = next(blockMark, 0);
    bool block = false;
    while (true) {
        if (part < from) {
            part = next(partMark, from);
        }
        if (blockPart < from) {
            blockPart = next(blockMark, from);
        }
        const qsizetype mark = std::min(part, blockPart);
        if (block) {
            parts.appendBlockPart(CutOut(marked, from, mark - from), mark - from);
        } else {
            parts.appendPart(CutOut(marked, from, mark - from), mark - from);
        }
        if (mark == page.size()) {
            return parts;
        }
        block = mark == blockPart;
        from = mark + (block ? blockMark.size() : partMark.size());
    }
}

HtmlParts::Writer HtmlParts::CutOut(const QString& text, qsizetype from, qsizetype size, const QString& before)
{
    return [text, from, size, before] { return before + text.mid(from, size); };
}

QString HtmlParts::stepContent(int& next) const
{
    QString html;
    for (int taken = 0; next < count(); ++taken) {
        if (taken > 0 && StepEndsBefore(html.size(), beginsBlock(next))) {
            break;
        }
        html += part(next++);
    }
    return html;
}

QString HtmlParts::stepPage(int& next) const
{
    // Inserted at the end of a block, the first block of a page goes on in
    // it and loses its format: a step that begins a block begins with an
    // empty one (the toolkit's own mark of an empty paragraph, which its
    // reader keeps), which goes on in the last block, so that the step's own
    // first block comes whole, with its format and list.
    const bool newBlock = next > 0 && next < count() && beginsBlock(next);
    return m_envelopeStart + QLatin1String(newBlock ? "<p style=\"-qt-paragraph-type:empty\"><br /></p>" : "")
           + stepContent(next) + m_envelopeEnd;
}

void HtmlParts::appendPlainText(const QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    if (!m_plainText.isEmpty()) {
        m_plainText += QLatin1Char('\n');
    }
    m_plainText += text;
}

QString HtmlParts::segmentsText(std::size_t from, std::size_t to) const
{
    QString text;
    for (std::size_t index = from; index < to; ++index) {
        text += m_segments[index]->text();
    }
    return text;
}
