#include "library/gui/proof/richtextnesting.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string_view>
#include <vector>

namespace {

bool IsTagLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameCharacter(char c)
{
    return IsTagLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == ':' || c == '_';
}

// Asked at every tag: the names' lengths are known, and a name of another
// length is passed over without reading it.
bool IsOneOf(const QByteArray& name, std::initializer_list<std::string_view> names)
{
    const std::string_view read(name.constData(), static_cast<std::size_t>(name.size()));
    return std::find(names.begin(), names.end(), read) != names.end();
}

// Elements that have no end and open nothing, as the parser reads them (it
// reads names it does not know, and `embed`, as elements that hold what
// follows them).
bool IsVoid(const QByteArray& name)
{
    return IsOneOf(name, {"area", "base", "basefont", "br", "col", "frame", "hr", "img", "input", "isindex", "link",
                          "meta", "param"});
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Elements that stand inside a line of words: taken out, they leave the
// words as they were.
bool IsInline(const QByteArray& name)
{
    return IsOneOf(name, {"a",    "abbr",  "b",    "bdi",    "bdo",    "big",   "cite", "code", "del", "dfn",
                          "em",   "font",  "i",    "ins",    "kbd",    "label", "mark", "nobr", "q",   "s",
                          "samp", "small", "span", "strike", "strong", "sub",   "sup",  "tt",   "u",   "var"});
}

// The rank of inline markup, and of every element not ranked below.
constexpr int MarkupEndRank = 100;

// The rank of an end tag: it closes no open element of a higher rank.
int EndRank(const QByteArray& name)
{
    struct Rank
    {
        std::string_view name;
        int rank;
    };
    static constexpr Rank Ranks[] = {{"div", 150},   {"td", 160},    {"th", 160},    {"tr", 170},
                                     {"thead", 180}, {"tbody", 180}, {"tfoot", 180}, {"table", 190},
                                     {"head", 200},  {"body", 200},  {"html", 220}};
    const std::string_view read(name.constData(), static_cast<std::size_t>(name.size()));
    for (const Rank& rank : Ranks) {
        if (read == rank.name) {
            return rank.rank;
        }
    }
    return MarkupEndRank;
}

// Whether the parser may close the open element `open` of a table or
// division at a start tag `name` that stands on it or on inline markup
// above it.
bool StartMayClose(const QByteArray& name, const QByteArray& open)
{
    if (name == "head") {
        return true;
    }
    if (name == "tbody" || name == "tfoot") {
        return IsOneOf(open, {"td", "th", "tr", "thead", "tbody", "tfoot"});
    }
    if (name == "tr") {
        return IsOneOf(open, {"td", "th", "tr"});
    }
    if (name == "td" || name == "th") {
        return IsOneOf(open, {"td", "th"});
    }
    return false;
}

// Whether a start tag `name` closes the open element `open` when it stands
// at the top of the parser's stack: the parser closes the top element while
// the new tag is one of its closers, as this table of the parser's own says.
// (The ends of the document, its head and its body are left out: the parser
// reads those tags where they stand out of place as nothing.)
bool StartCloses(const QByteArray& name, const QByteArray& open)
{
    struct Closers
    {
        const char* open;
        std::initializer_list<std::string_view> closers;
    };
    static const Closers Table[] = {
        {"a", {"a", "fieldset", "table", "td", "th"}},
        {"address", {"dd", "dl", "dt", "form", "li", "ul"}},
        {"b", {"center", "p", "td", "th"}},
        {"big", {"p"}},
        {"caption", {"col", "colgroup", "tbody", "tfoot", "thead", "tr"}},
        {"colgroup", {"colgroup", "tbody", "tfoot", "thead", "tr"}},
        {"dd", {"dt"}},
        {"dir", {"dd", "dl", "dt", "form", "ul"}},
        {"dl", {"form", "li"}},
        {"dt", {"dd", "dl"}},
        {"font", {"center", "td", "th"}},
        {"form", {"form"}},
        {"h1", {"fieldset", "form", "li", "p", "table"}},
        {"h2", {"fieldset", "form", "li", "p", "table"}},
        {"h3", {"fieldset", "form", "li", "p", "table"}},
        {"h4", {"fieldset", "form", "li", "p", "table"}},
        {"h5", {"fieldset", "form", "li", "p", "table"}},
        {"h6", {"fieldset", "form", "li", "p", "table"}},
        {"i", {"center", "p", "td", "th"}},
        {"legend", {"fieldset"}},
        {"li", {"li"}},
        {"listing", {"dd", "dl", "dt", "fieldset", "form", "li", "table", "ul"}},
        {"menu", {"dd", "dl", "dt", "form", "ul"}},
        {"ol", {"form", "ul"}},
        {"option", {"optgroup", "option"}},
        {"p", {"address", "blockquote", "caption",  "center", "col",      "colgroup", "dd", "dir", "div",
               "dl",      "dt",         "fieldset", "form",   "frameset", "h1",       "h2", "h3",  "h4",
               "h5",      "h6",         "hr",       "li",     "listing",  "menu",     "ol", "p",   "pre",
               "table",   "tbody",      "td",       "tfoot",  "th",       "title",    "tr", "ul",  "xmp"}},
        {"pre", {"dd", "dl", "dt", "fieldset", "form", "li", "table", "ul"}},
        {"s", {"p"}},
        {"small", {"p"}},
        {"span", {"td", "th"}},
        {"strike", {"p"}},
        {"tbody", {"tbody", "tfoot"}},
        {"td", {"tbody", "td", "tfoot", "th", "tr"}},
        {"tfoot", {"tbody"}},
        {"th", {"tbody", "td", "tfoot", "th", "tr"}},
        {"thead", {"tbody", "tfoot"}},
        {"title", {"frameset"}},
        {"tr", {"tbody", "tfoot", "tr"}},
        {"tt", {"p"}},
        {"u", {"p", "td", "th"}},
        {"ul", {"address", "form", "menu", "ol", "pre"}},
        {"xmp", {"dd", "dl", "dt", "fieldset", "form", "li", "table", "ul"}},
    };
    // In the order of the open elements' names.
    const auto entry =
        std::lower_bound(std::begin(Table), std::end(Table), open, [](const Closers& each, const QByteArray& key) {
            return std::strcmp(each.open, key.constData()) < 0;
        });
    return entry != std::end(Table) && open == entry->open && IsOneOf(name, entry->closers);
}

class NestingLimiter
{
public:
    NestingLimiter(const QByteArray& html, int maximumDepth)
        : m_html(html)
        , m_maximumDepth(maximumDepth)
    {}

    QByteArray limited()
    {
        // What stays is most of the text: room for it is made once.
        m_out.reserve(m_html.size());
        const int size = static_cast<int>(m_html.size());
        int at = 0;
        while (at < size) {
            const int open = static_cast<int>(m_html.indexOf('<', at));
            if (open < 0) {
                m_out.append(piece(at, size));
                break;
            }
            m_out.append(piece(at, open));
            at = tag(open);
        }
        return m_out;
    }

private:
    // Reads the markup at `open` (a '<'), writes what stays, and returns where
    // the text goes on.
    int tag(int open)
    {
        const int size = static_cast<int>(m_html.size());
        const char next = open + 1 < size ? m_html.at(open + 1) : '\0';
        if (piece(open, size).startsWith("<!--")) {
            // A comment ends at the first "-->" or "--!>".
            return pass(open, std::min(find("-->", open + 4, 3), find("--!>", open + 4, 4)));
        }
        if (next == '!') {
            // Only a document type declaration is read as markup; any other
            // "<!" (CDATA among them) is text.
            if (m_html.mid(open + 2, 7).toUpper() == "DOCTYPE") {
                return pass(open, find(">", open + 2, 1));
            }
            m_out += '<';
            return open + 1;
        }
        if (next == '?') {
            // A processing instruction begins with a name; "<?" before
            // anything else is text.
            const char first = open + 2 < size ? m_html.at(open + 2) : '\0';
            if (IsTagLetter(first) || first == '_' || first == ':' || static_cast<unsigned char>(first) >= 0x80) {
                return pass(open, find(">", open + 2, 1));
            }
            m_out += "<?";
            return open + 2;
        }
        const bool end = next == '/';
        const int nameStart = open + (end ? 2 : 1);
        if (nameStart >= size || !IsTagLetter(m_html.at(nameStart))) {
            m_out += '<';
            return open + 1;
        }
        int nameEnd = nameStart;
        while (nameEnd < size && IsNameCharacter(m_html.at(nameEnd))) {
            ++nameEnd;
        }
        const QByteArray name = m_html.mid(nameStart, nameEnd - nameStart).toLower();
        const int close = tagEnd(nameEnd);
        if (end) {
            return endTag(name, open, close);
        }
        const bool selfClosed = close - 2 > nameEnd && m_html.at(close - 2) == '/';
        if (name == "script" || name == "style") {
            // Raw text up to its own end tag.
            const QByteArray endMark = "</" + name;
            int rawEnd = close;
            while (rawEnd < size && m_html.mid(rawEnd, endMark.size()).toLower() != endMark) {
                rawEnd = m_html.indexOf('<', rawEnd + 1);
                rawEnd = rawEnd < 0 ? size : rawEnd;
            }
            m_out.append(piece(open, rawEnd));
            m_rawEnd = rawEnd;
            return rawEnd;
        }
        return startTag(name, open, close, selfClosed);
    }

    int startTag(const QByteArray& name, int open, int close, bool selfClosed)
    {
        if (IsVoid(name) || selfClosed) {
            writeTag(open, close);
            return close;
        }
        while (!m_stack.empty() && StartCloses(name, m_stack.back().name)) {
            ++m_closedAtStart[m_stack.back().name];
            popTo(m_stack.size() - 1);
        }
        doubtClosedBy(name);
        if (static_cast<int>(m_stack.size()) >= m_maximumDepth) {
            ++m_dropped[name];
            separate(name);
            return close;
        }
        push(name);
        writeTag(open, close);
        return close;
    }

    // The parser closes the elements at the top of its stack that a start
    // tag ends, which may reach a cell, row or table section that stays
    // open here: from the lowest such one up, the elements here are no
    // longer sure to stand in the parser.
    void doubtClosedBy(const QByteArray& name)
    {
        if (!IsOneOf(name, {"head", "tbody", "tfoot", "tr", "td", "th"})) {
            return;
        }
        int lowest = -1;
        for (int place = static_cast<int>(m_stack.size()) - 1; place >= 0; --place) {
            const Opened& open = m_stack.at(static_cast<std::size_t>(place));
            if (StartMayClose(name, open.name)) {
                lowest = place;
            } else if (open.rank > MarkupEndRank) {
                break;
            }
        }
        if (lowest >= 0) {
            doubtFrom(lowest);
        }
    }

    // The elements from `place` up may have been closed by the parser.
    void doubtFrom(int place)
    {
        for (auto& [rank, tops] : m_sureRanked) {
            while (!tops.empty() && tops.back() >= place) {
                tops.pop_back();
            }
        }
    }

    // The innermost element of a rank higher than `rank` that the parser
    // holds open too: an end tag of that rank closes nothing below it.
    int sureBarrier(int rank) const
    {
        int barrier = -1;
        for (const auto& [higher, tops] : m_sureRanked) {
            if (higher > rank && !tops.empty()) {
                barrier = std::max(barrier, tops.back());
            }
        }
        return barrier;
    }

    // Where a tag that parts words is taken out, a space parts them still.
    void separate(const QByteArray& name)
    {
        if (!IsInline(name)) {
            m_out += ' ';
        }
    }

    // The start tag from `open` to `close`, with at most MaximumAttributes
    // attributes of at most MaximumAttributeBytes each: the parser compares
    // every attribute of a tag with all before it.
    void writeTag(int open, int close)
    {
        int at = open + 1;
        while (at < close && IsNameCharacter(m_html.at(at))) {
            ++at;
        }
        m_out.append(piece(open, at));
        int attributes = 0;
        const int contentEnd = close > at && m_html.at(close - 1) == '>' ? close - 1 : close;
        while (at < contentEnd) {
            const int start = at;
            while (at < contentEnd && IsSpace(m_html.at(at))) {
                ++at;
            }
            while (at < contentEnd && !IsSpace(m_html.at(at)) && m_html.at(at) != '=') {
                ++at;
            }
            while (at < contentEnd && IsSpace(m_html.at(at))) {
                ++at;
            }
            if (at < contentEnd && m_html.at(at) == '=') {
                ++at;
                while (at < contentEnd && IsSpace(m_html.at(at))) {
                    ++at;
                }
                const char quote = at < contentEnd ? m_html.at(at) : '\0';
                if (quote == '"' || quote == '\'') {
                    // Within the tag only: a value left open ends with it.
                    int quoteEnd = at + 1;
                    while (quoteEnd < contentEnd && m_html.at(quoteEnd) != quote) {
                        ++quoteEnd;
                    }
                    at = quoteEnd < contentEnd ? quoteEnd + 1 : contentEnd;
                } else {
                    while (at < contentEnd && !IsSpace(m_html.at(at))) {
                        ++at;
                    }
                }
            }
            if (attributes < MaximumAttributes && at - start <= MaximumAttributeBytes) {
                m_out.append(piece(start, at));
                ++attributes;
            }
        }
        if (contentEnd > open + 1 && m_html.at(contentEnd - 1) == '/' && !m_out.endsWith('/')) {
            m_out += '/';
        }
        m_out.append(piece(contentEnd, close));
    }

    // An end tag closes the innermost open element of its name unless an
    // element of a higher rank stands above it; the places of each name and
    // of the elements of each rank are kept, so that an end tag costs the
    // same however many elements are open. One that closes nothing is
    // ignored by the parser and taken out here, unless the parser may have
    // opened its element itself.
    int endTag(const QByteArray& name, int open, int close)
    {
        const auto dropped = m_dropped.find(name);
        if (dropped != m_dropped.end() && dropped->second > 0) {
            --dropped->second;
            separate(name);
            return close;
        }
        const auto places = m_places.find(name);
        const int place = places == m_places.end() || places->second.empty() ? -1 : places->second.back();
        const int rank = EndRank(name);
        int barrier = -1;
        for (const auto& [higher, tops] : m_ranked) {
            if (higher > rank && !tops.empty()) {
                barrier = std::max(barrier, tops.back());
            }
        }
        if (place > barrier) {
            popTo(static_cast<std::size_t>(place));
        } else if (place >= 0 && place < sureBarrier(rank)) {
            // Open only below an element of a higher rank that surely
            // stands in the parser too: the parser would search its stack
            // down to it, twice, and ignore the tag.
            return close;
        } else if (place < 0 && open != m_rawEnd
                   && !IsOneOf(name, {"html", "head", "body", "p", "br", "script", "style"})) {
            if (!passesClosedAtStart(name)) {
                return close;
            }
        } else if (place < 0 && open != m_rawEnd && name == "p" && sureBarrier(rank) >= 0) {
            // A paragraph that the parser opened itself stands below every
            // element open here: this one closes nothing.
            if (!passesClosedAtStart(name)) {
                return close;
            }
        } else if (place < 0 && (IsOneOf(name, {"html", "head", "body"}) || (name == "p" && sureBarrier(rank) < 0))) {
            // It may close what the parser opened itself (the document, its
            // body, a paragraph of loose words), and all above it.
            doubtFrom(0);
        }
        return pass(open, close);
    }

    // Whether an end tag of `name` that closes nothing here passes: the end
    // tag of an element that a start tag closed, which the toolkit may still
    // hold open, does, once for each such close, so that a run of them costs
    // no more than its start tags.
    bool passesClosedAtStart(const QByteArray& name)
    {
        const auto closed = m_closedAtStart.find(name);
        if (closed == m_closedAtStart.end() || closed->second == 0) {
            return false;
        }
        --closed->second;
        return true;
    }

    void push(const QByteArray& name)
    {
        const int place = static_cast<int>(m_stack.size());
        const int rank = EndRank(name);
        m_stack.push_back({name, rank});
        m_places[name].push_back(place);
        m_ranked[rank].push_back(place);
        m_sureRanked[rank].push_back(place);
    }

    // Closes the open elements from `size` on.
    void popTo(std::size_t size)
    {
        while (m_stack.size() > size) {
            const Opened& top = m_stack.back();
            m_places[top.name].pop_back();
            m_ranked[top.rank].pop_back();
            m_stack.pop_back();
        }
        doubtFrom(static_cast<int>(m_stack.size()));
    }

    // The end of a tag whose name ends at `from`: after the first '>' outside
    // a quoted attribute value.
    int tagEnd(int from) const
    {
        const int size = static_cast<int>(m_html.size());
        char quote = '\0';
        for (int at = from; at < size; ++at) {
            const char c = m_html.at(at);
            if (quote) {
                quote = c == quote ? '\0' : quote;
            } else if (c == '"' || c == '\'') {
                // A quote opens a value only after '='.
                int before = at - 1;
                while (before > from
                       && (m_html.at(before) == ' ' || m_html.at(before) == '\t' || m_html.at(before) == '\n'
                           || m_html.at(before) == '\r')) {
                    --before;
                }
                quote = before >= from && m_html.at(before) == '=' ? c : '\0';
            } else if (c == '>') {
                return at + 1;
            }
        }
        return size;
    }

    // Where the first `mark` at or after `from` ends. The reading only goes
    // forward, so where each mark was last found is kept: a body of many
    // comments and not one "--!>" is searched to its end once, not once per
    // comment.
    int find(const char* mark, int from, int length)
    {
        int& found = m_found.try_emplace(mark, -1).first->second;
        if (found < from && found != static_cast<int>(m_html.size())) {
            const int at = static_cast<int>(m_html.indexOf(mark, from));
            found = at < 0 ? static_cast<int>(m_html.size()) : at;
        }
        return found == static_cast<int>(m_html.size()) ? found : found + length;
    }

    // The text from `from` up to `to`, without a copy.
    QByteArrayView piece(int from, int to) const { return QByteArrayView(m_html).sliced(from, to - from); }

    int pass(int from, int to)
    {
        m_out.append(piece(from, to));
        return to;
    }

    const QByteArray& m_html;
    const int m_maximumDepth;
    QByteArray m_out;
    struct Opened
    {
        QByteArray name;
        int rank;
    };
    std::vector<Opened> m_stack;
    // Where in the stack the open elements of each name and of each rank
    // stand, innermost last.
    std::map<QByteArray, std::vector<int>> m_places;
    std::map<int, std::vector<int>> m_ranked;
    std::map<QByteArray, int> m_dropped;
    // The elements of each name that a start tag closed, whose end tags the
    // parser passes over but the toolkit may read.
    std::map<QByteArray, int> m_closedAtStart;
    // The places of the elements of each rank that surely stand in the
    // parser's stack as here, innermost last: one not among them may have
    // been closed by the parser alone.
    std::map<int, std::vector<int>> m_sureRanked;
    // Where the raw text of a script or a style ended: the end tag there
    // ends it for the parser.
    int m_rawEnd = -1;
    // Where each mark that `find` looked for was found last, the body's size
    // if nowhere after.
    std::map<const char*, int> m_found;
};

}  // namespace

QByteArray WithinNestingDepth(const QByteArray& html, int maximumDepth)
{
    return NestingLimiter(html, maximumDepth).limited();
}
