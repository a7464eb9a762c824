#pragma once

#include "library/gui/proof/intakebounds.h"

#include <QByteArray>
#include <QString>

#include <libxml/xmlstring.h>

#include <vector>

// The elements and attributes the intake keeps, what each becomes, and how
// the values that the parser hands over are read.
namespace richtextintake::detail {

// What an element of the text becomes.
enum class ElementKind
{
    // Kept, nesting as inline markup.
    Inline,
    // Kept, nesting as a block.
    Block,
    List,
    ListItem,
    Table,
    // thead, tbody, tfoot.
    Section,
    Row,
    Cell,
    // Elements without content: br, hr, img.
    Break,
    Rule,
    Picture,
    Body,
    Meta,
    // Gone with its content.
    Dropped,
    // Gone, its content kept where it stands.
    Unwrapped,
};

struct ElementRule
{
    const char* name;
    ElementKind role;
    // The element written in its place; null for its own name.
    const char* writtenAs;
};

// The rule of the element `name` in the form taken for `purpose`; an element
// of no rule is unwrapped.
ElementRule FindElementRule(const char* name, Purpose purpose);

// Whether the toolkit reads the element `name` as a child of the table it
// stands in, or of the body outside every table: every element open around
// it ends before it. Such an element (a caption) is written as a paragraph
// of no margins of its own, which the toolkit reads alike: a block, after
// which the words go on in another.
bool EndsWhatIsOpen(const char* name);

// Whether the toolkit reads the element `starting` inside the element `open`
// where the parser ends `open` to begin it (a paragraph at an address, a
// list or another block, a list at an address), `open` standing right
// around it (`directlyAround`) or around other elements that do: both stand
// outside the rows of a table, and the toolkit does not end `open` there
// itself (a paragraph or a list item at another right inside it, a term or
// a definition at either).
bool ReadInsideWhereTheParserEnds(const char* open, const char* starting, bool directlyAround);

// The elements that a form writes as another element or unwraps, each once,
// in the order of the rules: wherever one stands, the form must read as the
// toolkit reads the element itself there.
std::vector<const char*> RewrittenElements();

// The elements that a form keeps, writes as another or unwraps by a rule of
// its own, each once, in the order of the rules: neither those gone with
// their content nor the page's own (body, meta).
std::vector<const char*> KeptElements();

// How an attribute's value is read.
enum class AttributeValue
{
    Style,
    // A word of letters (align, valign, dir, type).
    Keyword,
    // Letters, digits and '#': a colour, a class.
    Name,
    // A font's face: names, spaces, commas.
    Face,
    // A font size: 1 to 7, or a step of at most 6.
    FontStep,
    // Kept as written: a link or a picture's name.
    Reference,
    Width,
    Height,
    CellPadding,
    CellSpacing,
    TableBorder,
    Span,
    Number,
    Flag,
};

struct AttributeRule
{
    const char* name;
    AttributeValue value;
    // The elements that carry it, between spaces; null for every element.
    const char* elements;
};

// The rule of the attribute `name` on `element`; null when it is not kept
// there.
const AttributeRule* FindAttributeRule(const char* name, const QByteArray& element);

// Whether `text` is of ASCII letters, digits and `allowedSymbols` alone, and
// of at most `maximumCharacters`.
bool Consists(const QString& text, const char* allowedSymbols, int maximumCharacters);

// The parser's UTF-8 text.
QString FromXml(const xmlChar* text);
QString FromXml(const xmlChar* text, int length);

}  // namespace richtextintake::detail
