/*
 * Keeps a page as a list of segments and joins them into text only when asked. m_partStarts holds
 * the index in m_segments at which each part begins, and a part runs up to the next start or the
 * end of the list. Segments are shared between the objects they are appended to, so a text written
 * for one of them is there for the others too.
 */
#include "library/gui/richtext/htmlparts.h"

#include <cstring>
#include <utility>

namespace {

constexpr const char* PartMark = "<!--part-->";

}  // namespace

// Text, or the writer of a text not written yet.
struct HtmlParts::Segment
{
    const QString& text()
    {
        if (write) {
            written = write();
            // What the writer holds (a parsed body) is freed once written.
            write = nullptr;
        }
        return written;
    }

    Writer write;
    QString written;
    bool beginsPart = false;
};

void HtmlParts::append(const QString& html)
{
    if (html.isEmpty()) {
        return;
    }
    // The first segment opens part 0; later text added here extends the last part.
    if (m_segments.empty()) {
        m_partStarts.push_back(0);
    }
    auto segment = std::make_shared<Segment>();
    segment->written = html;
    m_segments.push_back(std::move(segment));
}

// Shares the segments of `parts` but leaves its envelope behind.
void HtmlParts::append(const HtmlParts& parts)
{
    for (const std::shared_ptr<Segment>& segment : parts.m_segments) {
        // Text that did not begin a part joins the last one here. One part, given plain text and
        // then a part of one segment, ends with starts 0 and 2: two parts, the first longer.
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

// Unlike append(), this adds a part even for an empty text, so the part count matches the calls.
void HtmlParts::appendPart(const QString& html)
{
    auto segment = std::make_shared<Segment>();
    segment->written = html;
    segment->beginsPart = true;
    m_partStarts.push_back(m_segments.size());
    m_segments.push_back(std::move(segment));
}

void HtmlParts::setEnvelope(const QString& start, const QString& end)
{
    m_envelopeStart = start;
    m_envelopeEnd = end;
}

QString HtmlParts::part(int index) const
{
    const auto at = static_cast<std::size_t>(index);
    const std::size_t end = at + 1 < m_partStarts.size() ? m_partStarts[at + 1] : m_segments.size();
    // at() throws for an index that names no part.
    return segmentsText(m_partStarts.at(at), end);
}

QString HtmlParts::joined() const
{
    return m_envelopeStart + segmentsText(0, m_segments.size()) + m_envelopeEnd;
}

QString HtmlParts::marked() const
{
    QString page = m_envelopeStart;
    for (int index = 0; index < count(); ++index) {
        page += (index > 0 ? QLatin1String(PartMark) : QLatin1String()) + part(index);
    }
    return page + m_envelopeEnd;
}

// A page with two marks gives three parts, empty ones included, and a page without marks gives
// one. No envelope is set: what marked() wrote around the parts stays as text in the first and
// last.
HtmlParts HtmlParts::FromMarked(const QString& page)
{
    HtmlParts parts;
    int from = 0;
    for (int mark = static_cast<int>(page.indexOf(QLatin1String(PartMark))); mark >= 0;
         mark = static_cast<int>(page.indexOf(QLatin1String(PartMark), from))) {
        parts.appendPart(page.mid(from, mark - from));
        from = mark + static_cast<int>(std::strlen(PartMark));
    }
    parts.appendPart(page.mid(from));
    return parts;
}

QString HtmlParts::segmentsText(std::size_t from, std::size_t to) const
{
    QString text;
    for (std::size_t index = from; index < to; ++index) {
        text += m_segments[index]->text();
    }
    return text;
}
