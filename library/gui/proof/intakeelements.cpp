/*
 * Decides by tables what becomes of each element and attribute of a body, and answers lookups in
 * them. FindElementRule gives an element's role and the name it is written as, asking the table of
 * edited bodies first when the purpose is Editing; an element in neither table is unwrapped.
 * FindAttributeRule gives the rule of an attribute where the element may carry it, and null
 * otherwise. The remaining questions about elements are mostly answered from the same tables, so a
 * row added or changed there also changes what RewrittenElements, KeptElements and
 * ReadInsideWhereTheParserEnds say. The tables are hashed at their first use and only read after
 * that.
 */
#include "library/gui/proof/intakeelements.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace richtextintake::detail {

namespace {

// Each form writes an element as the toolkit reads it where it can: del,
// ins and strike as plain words, address as italic words in their line
// (whatever blocks, lists or tables it holds), in the page a reading window
// shows as in the body an editor saves, so that what leaves a reading window
// is what is stored.
constexpr ElementRule ElementRules[] = {
    {"a", ElementKind::Inline, nullptr},         {"b", ElementKind::Inline, nullptr},
    {"big", ElementKind::Inline, nullptr},       {"cite", ElementKind::Inline, nullptr},
    {"code", ElementKind::Inline, nullptr},      {"del", ElementKind::Inline, nullptr},
    {"dfn", ElementKind::Inline, nullptr},       {"em", ElementKind::Inline, nullptr},
    {"font", ElementKind::Inline, nullptr},      {"i", ElementKind::Inline, nullptr},
    {"ins", ElementKind::Inline, nullptr},       {"kbd", ElementKind::Inline, nullptr},
    {"nobr", ElementKind::Inline, nullptr},      {"q", ElementKind::Inline, nullptr},
    {"s", ElementKind::Inline, nullptr},         {"samp", ElementKind::Inline, nullptr},
    {"small", ElementKind::Inline, nullptr},     {"span", ElementKind::Inline, nullptr},
    {"strike", ElementKind::Inline, nullptr},    {"strong", ElementKind::Inline, nullptr},
    {"sub", ElementKind::Inline, nullptr},       {"sup", ElementKind::Inline, nullptr},
    {"tt", ElementKind::Inline, nullptr},        {"u", ElementKind::Inline, nullptr},
    {"var", ElementKind::Inline, nullptr},       {"address", ElementKind::Inline, nullptr},
    {"blockquote", ElementKind::Block, nullptr}, {"center", ElementKind::Block, nullptr},
    {"dd", ElementKind::Block, nullptr},         {"div", ElementKind::Block, nullptr},
    {"dl", ElementKind::Block, nullptr},         {"dt", ElementKind::Block, nullptr},
    {"h1", ElementKind::Block, nullptr},         {"h2", ElementKind::Block, nullptr},
    {"h3", ElementKind::Block, nullptr},         {"h4", ElementKind::Block, nullptr},
    {"h5", ElementKind::Block, nullptr},         {"h6", ElementKind::Block, nullptr},
    {"p", ElementKind::Block, nullptr},          {"pre", ElementKind::Block, nullptr},
    {"article", ElementKind::Block, "div"},      {"aside", ElementKind::Block, "div"},
    {"caption", ElementKind::Block, "p"},        {"details", ElementKind::Block, "div"},
    {"fieldset", ElementKind::Block, "div"},     {"figcaption", ElementKind::Block, "div"},
    {"figure", ElementKind::Block, "div"},       {"footer", ElementKind::Block, "div"},
    {"form", ElementKind::Block, "div"},         {"header", ElementKind::Block, "div"},
    {"legend", ElementKind::Block, "div"},       {"main", ElementKind::Block, "div"},
    {"nav", ElementKind::Block, "div"},          {"section", ElementKind::Block, "div"},
    {"summary", ElementKind::Block, "div"},      {"ol", ElementKind::List, nullptr},
    {"ul", ElementKind::List, nullptr},          {"dir", ElementKind::List, "ul"},
    {"menu", ElementKind::List, "ul"},           {"li", ElementKind::ListItem, nullptr},
    {"table", ElementKind::Table, nullptr},      {"thead", ElementKind::Section, nullptr},
    {"tbody", ElementKind::Section, nullptr},    {"tfoot", ElementKind::Section, nullptr},
    {"tr", ElementKind::Row, nullptr},           {"td", ElementKind::Cell, nullptr},
    {"th", ElementKind::Cell, nullptr},          {"br", ElementKind::Break, nullptr},
    {"hr", ElementKind::Rule, nullptr},          {"img", ElementKind::Picture, nullptr},
    {"body", ElementKind::Body, nullptr},        {"meta", ElementKind::Meta, nullptr},
    {"applet", ElementKind::Dropped, nullptr},   {"audio", ElementKind::Dropped, nullptr},
    {"canvas", ElementKind::Dropped, nullptr},   {"embed", ElementKind::Dropped, nullptr},
    {"frameset", ElementKind::Dropped, nullptr}, {"iframe", ElementKind::Dropped, nullptr},
    {"link", ElementKind::Dropped, nullptr},     {"math", ElementKind::Dropped, nullptr},
    {"object", ElementKind::Dropped, nullptr},   {"script", ElementKind::Dropped, nullptr},
    {"style", ElementKind::Dropped, nullptr},    {"svg", ElementKind::Dropped, nullptr},
    {"template", ElementKind::Dropped, nullptr}, {"title", ElementKind::Dropped, nullptr},
    {"video", ElementKind::Dropped, nullptr},
};

// The elements that the toolkit reads otherwise than the Reading form
// writes them, as it reads them: an edited body keeps them so. The toolkit
// knows none of these.
constexpr ElementRule EditedElementRules[] = {
    {"article", ElementKind::Unwrapped, nullptr},    {"aside", ElementKind::Unwrapped, nullptr},
    {"details", ElementKind::Unwrapped, nullptr},    {"fieldset", ElementKind::Unwrapped, nullptr},
    {"figcaption", ElementKind::Unwrapped, nullptr}, {"figure", ElementKind::Unwrapped, nullptr},
    {"footer", ElementKind::Unwrapped, nullptr},     {"form", ElementKind::Unwrapped, nullptr},
    {"header", ElementKind::Unwrapped, nullptr},     {"legend", ElementKind::Unwrapped, nullptr},
    {"main", ElementKind::Unwrapped, nullptr},       {"nav", ElementKind::Unwrapped, nullptr},
    {"section", ElementKind::Unwrapped, nullptr},    {"summary", ElementKind::Unwrapped, nullptr},
    {"dir", ElementKind::Unwrapped, nullptr},        {"menu", ElementKind::Unwrapped, nullptr},
};

// The last column names the elements that may carry the attribute, null standing for every
// element. The list needs its space at both ends, since IsWordOf looks for a space on each side of
// a word. An attribute without a row, such as id, gets no rule and is not written by
// KeptAttributes.
constexpr AttributeRule AttributeRules[] = {
    {"style", AttributeValue::Style, nullptr},
    {"align", AttributeValue::Keyword, nullptr},
    {"dir", AttributeValue::Keyword, nullptr},
    {"class", AttributeValue::Name, nullptr},
    {"valign", AttributeValue::Keyword, " td th tr "},
    {"bgcolor", AttributeValue::Name, " body table tr td th "},
    {"color", AttributeValue::Name, " font "},
    {"face", AttributeValue::Face, " font "},
    {"size", AttributeValue::FontStep, " font "},
    {"href", AttributeValue::Reference, " a "},
    {"name", AttributeValue::Name, " a "},
    {"src", AttributeValue::Reference, " img "},
    {"background", AttributeValue::Reference, " body table td th "},
    {"width", AttributeValue::Width, " table td th img hr "},
    {"height", AttributeValue::Height, " table td th img "},
    {"cellpadding", AttributeValue::CellPadding, " table "},
    {"cellspacing", AttributeValue::CellSpacing, " table "},
    {"border", AttributeValue::TableBorder, " table "},
    {"colspan", AttributeValue::Span, " td th "},
    {"rowspan", AttributeValue::Span, " td th "},
    {"type", AttributeValue::Keyword, " ol ul li "},
    {"start", AttributeValue::Number, " ol "},
    {"value", AttributeValue::Number, " li "},
    {"nowrap", AttributeValue::Flag, " td th "},
};

// A table of rules, each with a `name`, hashed by it once (a name is looked
// up several times for every element read): the first rule of a name is
// the one found.
template <typename Rule>
class RulesByName
{
public:
    // Taking the array by reference lets the compiler find its size. The rules are copied into the
    // vector before their addresses are taken.
    template <std::size_t Size>
    explicit RulesByName(const Rule (&rules)[Size])
        : m_rules(std::begin(rules), std::end(rules))
    {
        m_byName.reserve(Size);
        for (const Rule& rule : m_rules) {
            // emplace leaves an entry that is already there as it is, which is what makes the
            // first rule of a name the one found.
            m_byName.emplace(rule.name, &rule);
        }
    }
    // The names point into the rules held.
    RulesByName(const RulesByName&) = delete;
    RulesByName& operator=(const RulesByName&) = delete;

    // The name must not be null, as its length is counted to make the key. It has to match whole
    // and in the same case.
    const Rule* find(const char* name) const
    {
        const auto found = m_byName.find(name);
        return found != m_byName.end() ? found->second : nullptr;
    }

private:
    // Must not grow or shrink once the constructor is done: the map points to its elements, which
    // would move.
    std::vector<Rule> m_rules;
    // The keys are views of the rules' names, not copies; they stay valid because the names are
    // string literals.
    std::unordered_map<std::string_view, const Rule*> m_byName;
};

// Whether `word` stands in `words` (words between spaces, a space first and
// last) as a word of its own.
bool IsWordOf(const QByteArray& word, const char* words)
{
    // An empty word would be found at every place, the end of `words` included, and the search
    // would then go on past that end.
    if (word.isEmpty()) {
        return false;
    }
    // The search goes on one character after a hit that is only part of a longer word. For "a" in
    // " body table tr td th " the one hit lies inside "table", with a 't' before it, so the answer
    // is no.
    for (const char* at = std::strstr(words, word.constData()); at; at = std::strstr(at + 1, word.constData())) {
        // The first test keeps at[-1] within the text. The character after the hit can be read
        // without a test, as it is at worst the zero that ends `words`.
        if (at > words && at[-1] == ' ' && at[word.size()] == ' ') {
            return true;
        }
    }
    return false;
}

}  // namespace

// The purpose changes only the elements listed for editing: "article" is a block written as div
// for Reading but is unwrapped for Editing, while "p" is found in the common table either way.
ElementRule FindElementRule(const char* name, Purpose purpose)
{
    // Read once per element: the tables are searched sorted by name.
    static const RulesByName<ElementRule> Rules(ElementRules);
    static const RulesByName<ElementRule> EditedRules(EditedElementRules);
    if (purpose == Purpose::Editing) {
        if (const ElementRule* rule = EditedRules.find(name)) {
            return *rule;
        }
    }
    if (const ElementRule* rule = Rules.find(name)) {
        return *rule;
    }
    // The rule returned here holds the caller's own pointer as its name, so it must not be kept
    // longer than that text. The rules found in the tables hold literals.
    return ElementRule{name, ElementKind::Unwrapped, nullptr};
}

// A caption has the role of a block, so its role alone would not tell it from the blocks that may
// stand inside others; ReadInsideWhereTheParserEnds asks here for that reason.
bool EndsWhatIsOpen(const char* name)
{
    return std::strcmp(name, "caption") == 0;
}

// Answers whether `starting` is to be read inside `open`. Both must belong to the flow of text: a
// div in a p gives true, a table in a p gives false. Then the pairs in which the new element
// really ends the open one are taken out, as with two list items in a row.
bool ReadInsideWhereTheParserEnds(const char* open, const char* starting, bool directlyAround)
{
    const auto inTheFlow = [](const char* name) {
        switch (FindElementRule(name, Purpose::Reading).role) {
        case ElementKind::Table:
        case ElementKind::Section:
        case ElementKind::Row:
        case ElementKind::Cell:
        case ElementKind::Body:
        case ElementKind::Meta:
        case ElementKind::Dropped:
            return false;
        // Everything else counts as flow: inline elements, blocks, lists and their items, breaks,
        // rules and pictures, and also elements without a row in the tables, which come back
        // unwrapped.
        default:
            return !EndsWhatIsOpen(name);
        }
    };
    if (!inTheFlow(open) || !inTheFlow(starting)) {
        return false;
    }
    const auto isTerm = [](const char* name) { return std::strcmp(name, "dt") == 0 || std::strcmp(name, "dd") == 0; };
    // A p ends a p, and an li ends an li, only when directly around it: with another element
    // between the two, the inner one is read inside. Terms differ: a dt or dd ends an open dt or
    // dd whatever stands between them.
    const bool endsItself = directlyAround && std::strcmp(open, starting) == 0
                            && (std::strcmp(open, "p") == 0 || std::strcmp(open, "li") == 0);
    return !endsItself && !(isTerm(open) && isTerm(starting));
}

// Lists the elements written under another name or treated differently when edited. The pointers
// are to the tables' literals, so they stay valid after the call.
std::vector<const char*> RewrittenElements()
{
    std::vector<const char*> names;
    const auto add = [&names](const char* name) {
        // Compared by text, not by pointer, because equal literals need not share an address. The
        // check is needed as names such as "article" and "dir" stand in both tables.
        if (std::none_of(names.begin(), names.end(),
                         [name](const char* each) { return std::strcmp(each, name) == 0; })) {
            names.push_back(name);
        }
    };
    for (const ElementRule& rule : ElementRules) {
        if (rule.writtenAs) {
            add(rule.name);
        }
    }
    // With the tables as they are, these names have all been added by the first loop. This one
    // matters for a row that is treated differently in editing without having another name to be
    // written as.
    for (const ElementRule& rule : EditedElementRules) {
        add(rule.name);
    }
    return names;
}

// Gives the names as a text writes them, not those they are written as: "article" is listed under
// its own name. Elements without a row are not listed, though their unwrapping is a rule too.
std::vector<const char*> KeptElements()
{
    std::vector<const char*> names;
    for (const ElementRule& rule : ElementRules) {
        if (rule.role != ElementKind::Dropped && rule.role != ElementKind::Body && rule.role != ElementKind::Meta) {
            names.push_back(rule.name);
        }
    }
    return names;
}

// The attribute is looked up first and the element compared after: valign is found for "td" but
// gives null for "p", just as an unknown attribute does.
const AttributeRule* FindAttributeRule(const char* name, const QByteArray& element)
{
    static const RulesByName<AttributeRule> Rules(AttributeRules);
    const AttributeRule* rule = Rules.find(name);
    return rule && (!rule->elements || IsWordOf(element, rule->elements)) ? rule : nullptr;
}

// An empty text is refused, so a caller can take true to mean that there is something to write.
// The length is counted in UTF-16 units, and letters and digits are the ASCII ones alone: "é" is
// refused.
bool Consists(const QString& text, const char* allowedSymbols, int maximumCharacters)
{
    if (text.isEmpty() || text.size() > maximumCharacters) {
        return false;
    }
    for (const QChar c : text) {
        const bool letter =
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // Both bounds must be tested before strchr, which also finds the zero that ends the
        // symbols. A null character would match it, and so would a character beyond Latin-1, for
        // which toLatin1 gives 0.
        const bool symbol = c.unicode() > 0 && c.unicode() < 0x80 && std::strchr(allowedSymbols, c.toLatin1());
        if (!letter && !digit && !symbol) {
            return false;
        }
    }
    return true;
}

// The parser holds its text as UTF-8 whatever encoding the source had, so no other decoding is
// needed. The text must end with a zero.
QString FromXml(const xmlChar* text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// For text that need not end with a zero. The length is in bytes, not characters: "é" counts as 2,
// and a length that cuts it in half leaves a replacement character.
QString FromXml(const xmlChar* text, int length)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text), length);
}

}  // namespace richtextintake::detail
