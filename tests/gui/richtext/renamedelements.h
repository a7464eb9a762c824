#pragma once

// The table of the elements that the intake renames, each in every place of
// a table or a list where it may stand, and what the toolkit reads of a page
// in the terms the rule over them is judged in: wherever an element the
// intake renames stands, the page shown and the body saved keep the tables
// (rows and columns) and the words in order that the toolkit reads of the
// element itself there. The library's roads (tests/gui/richtext) and the
// server-backed windows (tests/view/inertbodies) run the same table.

#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/intakeelements.h"
#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/textdocument.h"

#include <QHash>
#include <QLatin1Char>
#include <QLatin1String>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QTextTableCell>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace renamedelements {

// What the toolkit reads of a page in the terms its structure is judged in:
// each table (its rows and columns) where it stands, each of its cells, each
// item of a list (by the list's place among the page's lists), and the
// words in order, split on white space. What the display adds to a page only
// to show it (displaymarks.h: a break opportunity, the mark between two
// frames that are one) is none of the words.
class StructureSignature
{
public:
    // `blocks`: each block read is marked where it begins, so that a block
    // parted in two reads otherwise than one.
    explicit StructureSignature(const QTextDocument& document, bool blocks = false)
        : m_blocks(blocks)
    {
        readFrame(*document.rootFrame());
    }

    const QStringList& read() const { return m_read; }

private:
    void readFrom(QTextFrame::iterator at)
    {
        // A line break (U+2028) parts words as a space does.
        static const QRegularExpression Spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
        for (; !at.atEnd(); ++at) {
            if (QTextFrame* frame = at.currentFrame()) {
                readFrame(*frame);
                continue;
            }
            const QTextBlock block = at.currentBlock();
            if (m_blocks) {
                m_read << QStringLiteral("/");
            }
            if (const QTextList* list = block.textList()) {
                if (!m_lists.contains(list)) {
                    m_lists.insert(list, static_cast<int>(m_lists.size()) + 1);
                }
                m_read << QStringLiteral("*%1").arg(m_lists.value(list));
            }
            QString text;
            for (QTextBlock::iterator run = block.begin(); !run.atEnd(); ++run) {
                if (!displaymarks::MarkOfRun(run.fragment().charFormat()).added) {
                    text += run.fragment().text();
                }
            }
            m_read << text.split(Spaces, Qt::SkipEmptyParts);
        }
    }

    void readFrame(QTextFrame& frame)
    {
        auto* table = qobject_cast<QTextTable*>(&frame);
        if (!table) {
            readFrom(frame.begin());
            return;
        }
        m_read << QStringLiteral("[table %1x%2").arg(table->rows()).arg(table->columns());
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // A cell that spans is read where it begins.
                if (cell.row() == row && cell.column() == column) {
                    m_read << QStringLiteral("|");
                    readFrom(cell.begin());
                }
            }
        }
        m_read << QStringLiteral("]");
    }

    const bool m_blocks;
    QStringList m_read;
    QHash<const QTextList*, int> m_lists;
};

inline QStringList SignatureOf(const QTextDocument& document, bool blocks = false)
{
    return StructureSignature(document, blocks).read();
}

inline QStringList SignatureOf(const QString& html, bool blocks = false)
{
    TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
    document.setHtml(html);
    return SignatureOf(document, blocks);
}

// A place where an element may stand in a table or a list, or in or around
// a paragraph, a list or a table: the body around it, `%1` standing for the
// element with its words, `{` and `}` for its start and end tags around the
// rows, cells, items or blocks of the place.
struct ElementPlace
{
    const char* name;
    const char* body;
    // Whether the element stands in a row, outside its cells.
    bool inRow = false;
};

inline constexpr ElementPlace ElementPlaces[] = {
    {"before the rows", "<table border=1>%1<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"},
    {"between rows", "<table border=1><tr><td>a</td><td>b</td></tr>%1<tr><td>c</td><td>d</td></tr></table>"},
    {"after the rows", "<table border=1><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>%1</table>"},
    {"in a row before its cells",
     "<table border=1><tr>%1<td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>", true},
    {"in a row between cells", "<table border=1><tr><td>a</td>%1<td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
     true},
    {"in a row after its cells", "<table border=1><tr><td>a</td><td>b</td>%1</tr><tr><td>c</td><td>d</td></tr></table>",
     true},
    {"in the second row before its cells",
     "<table border=1><tr><td>a</td><td>b</td></tr><tr>%1<td>c</td><td>d</td></tr></table>", true},
    {"in a cell", "<table border=1><tr><td>a</td><td>b %1</td></tr><tr><td>c</td><td>d</td></tr></table>"},
    {"before a header, a body and a footer",
     "<table border=1>%1<thead><tr><th>H1</th><th>H2</th></tr></thead><tbody><tr><td>a</td><td>b</td></tr></tbody>"
     "<tfoot><tr><td>f1</td><td>f2</td></tr></tfoot></table>"},
    {"in a header before its row",
     "<table border=1><thead>%1<tr><th>H1</th><th>H2</th></tr></thead><tbody><tr><td>a</td><td>b</td></tr></tbody>"
     "</table>"},
    {"in a header after its row",
     "<table border=1><thead><tr><th>H1</th><th>H2</th></tr>%1</thead><tbody><tr><td>a</td><td>b</td></tr></tbody>"
     "</table>"},
    {"between a header and a body",
     "<table border=1><thead><tr><th>H1</th><th>H2</th></tr></thead>%1<tbody><tr><td>a</td><td>b</td></tr></tbody>"
     "</table>"},
    {"in a body between rows",
     "<table border=1><tbody><tr><td>a</td><td>b</td></tr>%1<tr><td>c</td><td>d</td></tr></tbody></table>"},
    {"in a footer after its row",
     "<table border=1><tbody><tr><td>a</td><td>b</td></tr></tbody><tfoot><tr><td>f1</td><td>f2</td></tr>%1</tfoot>"
     "</table>"},
    {"in a table in a cell, between rows",
     "<table border=1><tr><td>a</td><td><table border=1><tr><td>b</td></tr>%1<tr><td>c</td></tr></table></td></tr>"
     "</table>"},
    {"in a table in a cell, before the rows",
     "<table border=1><tr><td>a</td><td><p>b</p><table border=1>%1<tr><td>c</td></tr></table></td></tr></table>"},
    {"before a list's first item", "<p>p</p><ul>%1<li>a</li><li>b</li></ul><p>q</p>"},
    {"between a list's items", "<p>p</p><ol><li>a</li>%1<li>b</li></ol><p>q</p>"},
    {"after a list's last item", "<p>p</p><ul><li>a</li><li>b</li>%1</ul><p>q</p>"},
    {"in a list's item", "<p>p</p><ul><li>a %1</li><li>b</li></ul><p>q</p>"},
    {"in a list in a cell, between its items",
     "<table border=1><tr><td>a</td><td><ul><li>b</li>%1<li>c</li></ul></td></tr></table>"},
    {"at the end of a row and after it",
     "<table border=1><tr><td>a</td><td>b</td>%1</tr>%1<tr><td>c</td><td>d</td></tr></table>", true},
    {"at the end of a body and after it",
     "<table border=1><tbody><tr><td>a</td><td>b</td></tr>%1</tbody>%1<tr><td>c</td><td>d</td></tr></table>"},
    {"in a header without rows and after it",
     "<table border=1><thead>%1</thead>%1<tr><td>a</td><td>b</td></tr></table>"},
    {"between rows, words after it",
     "<table border=1><tr><td>a</td><td>b</td></tr>%1z<tr><td>c</td><td>d</td></tr></table>"},
    {"in a list's item, words after it", "<p>p</p><ul><li>a %1z</li><li>b</li></ul><p>q</p>"},
    {"around rows", "<table border=1>{<tr><td>a</td><td>b</td></tr>}<tr><td>c</td><td>d</td></tr></table>"},
    {"around the cells of a row",
     "<table border=1><tr>{<td>a</td><td>b</td>}</tr><tr><td>c</td><td>d</td></tr></table>", true},
    {"around words and rows", "<table border=1><tr><td>a</td></tr>{x y<tr><td>b</td></tr>}</table>"},
    {"around a list's items", "<p>p</p><ul>{<li>a</li><li>b</li>}</ul><p>q</p>"},
    {"between a paragraph's words", "<p>p %1 z</p><p>q</p>"},
    {"around a paragraph and words", "<p>p</p>{<p>a</p>z}<p>q</p>"},
    {"around a list", "<p>p</p>{<ul><li>a</li><li>b</li></ul>}<p>q</p>"},
    {"around a table", "<p>p</p>{<table border=1><tr><td>a</td><td>b</td></tr></table>}<p>q</p>"},
};

// The body of `place` with `element` in it.
inline QString ElementAt(const char* element, const ElementPlace& place)
{
    const QString name = QLatin1String(element);
    return QString::fromLatin1(place.body)
        .replace(QLatin1String("%1"), QStringLiteral("<%1>x y</%1>").arg(name))
        .replace(QLatin1Char('{'), QStringLiteral("<%1>").arg(name))
        .replace(QLatin1Char('}'), QStringLiteral("</%1>").arg(name));
}

// The elements the forms rewrite, and those they keep under their own names
// though the toolkit reads them otherwise than a browser does (address in
// its line, not as a block).
inline std::vector<const char*> RenamedElements()
{
    std::vector<const char*> elements = richtextintake::detail::RewrittenElements();
    for (const char* kept : {"del", "ins", "strike", "address"}) {
        if (std::none_of(elements.begin(), elements.end(),
                         [kept](const char* each) { return std::strcmp(each, kept) == 0; })) {
            elements.push_back(kept);
        }
    }
    return elements;
}

// What the toolkit reads of `element` in `place`, as the body whose reading
// the rule holds a page and a saved body to. The toolkit reads a caption in
// a row as the end of the table's rows, and the rest of the table one level
// deeper inside a cell: a caption in each cell of a row would nest the table
// as deep as the row is wide, past the depth a text document is kept within.
// What stands in a row outside its cells reads as a block does there
// instead.
inline QString ToolkitHtml(const char* element, const ElementPlace& place)
{
    const bool nestsDeeper = std::strcmp(element, "caption") == 0 && place.inRow;
    return ElementAt(nestsDeeper ? "div" : element, place);
}

// What a reading window's page of `element` in `place` must read as. What
// the Reading form writes for the display otherwise than the toolkit reads
// it (a block for an element it reads in its line or not at all) has the
// tables and words the toolkit gives the element written there.
inline QString ShownHtml(const char* element, const ElementPlace& place)
{
    using richtextintake::detail::FindElementRule;
    const richtextintake::detail::ElementRule shown = FindElementRule(element, richtextintake::Purpose::Reading);
    const richtextintake::detail::ElementRule edited = FindElementRule(element, richtextintake::Purpose::Editing);
    const bool nestsDeeper = std::strcmp(element, "caption") == 0 && place.inRow;
    const bool shownOtherwise = !nestsDeeper && (shown.role != edited.role || shown.writtenAs != edited.writtenAs);
    return shownOtherwise ? ElementAt(shown.writtenAs ? shown.writtenAs : shown.name, place)
                          : ToolkitHtml(element, place);
}

// The places where one element stands inside another among words: in a
// paragraph's words, in a list's item, in a cell and in a heading, `%1` standing for the pair.
inline constexpr ElementPlace PairPlaces[] = {
    {"in a paragraph's words", "<p>p %1 z</p><p>q</p>"},
    {"in a list's item", "<p>p</p><ul><li>p %1 z</li><li>q</li></ul><p>r</p>"},
    {"in a cell", "<table border=1><tr><td>p %1 z</td><td>q</td></tr></table>"},
    {"in a heading", "<h2>p %1 z</h2><p>q</p>"},
};

// Whether `element` holds no content of its own (a break, a rule, a
// picture): its words stand after it.
inline bool StandsEmpty(const char* element)
{
    using richtextintake::detail::ElementKind;
    const ElementKind role = richtextintake::detail::FindElementRule(element, richtextintake::Purpose::Editing).role;
    return role == ElementKind::Break || role == ElementKind::Rule || role == ElementKind::Picture;
}

// The body of `place` with `inner` and its words inside `outer` among words;
// `inner` alone there when `outer` is null.
inline QString PairAt(const char* outer, const char* inner, const ElementPlace& place)
{
    const QString innerName = QLatin1String(inner);
    const QString innerWritten =
        StandsEmpty(inner) ? QStringLiteral("<%1>x y").arg(innerName) : QStringLiteral("<%1>x y</%1>").arg(innerName);
    const QString pair =
        outer ? QStringLiteral("<%1>a %2 b</%1>").arg(QLatin1String(outer), innerWritten) : innerWritten;
    return QString::fromLatin1(place.body).replace(QLatin1String("%1"), pair);
}

// The name a reading window's page writes `element` as where it shows it
// otherwise than the toolkit reads it (ShownHtml); else its own.
inline const char* ShownName(const char* element)
{
    using richtextintake::detail::FindElementRule;
    const richtextintake::detail::ElementRule shown = FindElementRule(element, richtextintake::Purpose::Reading);
    const richtextintake::detail::ElementRule edited = FindElementRule(element, richtextintake::Purpose::Editing);
    const bool shownOtherwise = shown.role != edited.role || shown.writtenAs != edited.writtenAs;
    return shownOtherwise && shown.writtenAs ? shown.writtenAs : element;
}

// A pair of elements, one inside the other, in a place among words.
struct ElementPairCase
{
    const char* outer;
    const char* inner;
    std::size_t place;
};

inline void PrintTo(const ElementPairCase& pair, std::ostream* out)
{
    *out << pair.inner << " in " << (pair.outer ? pair.outer : "nothing") << " " << PairPlaces[pair.place].name;
}

// Where the forms part from what the toolkit reads of a pair: the blocks
// and their words, the tables and the lists of the pair's body, parsed at
// once, against those of the page the Reading form shows (the body with
// each element written as that page writes it) and the body the Editing
// form keeps (the body itself). Empty when both read alike.
inline std::string PairDifference(const ElementPairCase& pair)
{
    const ElementPlace& place = PairPlaces[pair.place];
    const QString html = PairAt(pair.outer, pair.inner, place);
    const QStringList toolkit = SignatureOf(html, true);
    const QStringList edited =
        SignatureOf(richtextintake::BoundedBody(html, richtextintake::Purpose::Editing).html(), true);
    const QStringList shownToolkit = SignatureOf(PairAt(ShownName(pair.outer), ShownName(pair.inner), place), true);
    const QStringList shown =
        SignatureOf(richtextintake::BoundedBody(html, richtextintake::Purpose::Reading).html(), true);
    std::string differs;
    if (edited != toolkit) {
        differs += "edited: toolkit " + toolkit.join(QLatin1Char(' ')).toStdString() + "\n  kept    "
                   + edited.join(QLatin1Char(' ')).toStdString() + "\n";
    }
    if (shown != shownToolkit) {
        differs += "shown:  toolkit " + shownToolkit.join(QLatin1Char(' ')).toStdString() + "\n  shown   "
                   + shown.join(QLatin1Char(' ')).toStdString() + "\n";
    }
    return differs;
}

// Whether `element` is a part of a table (or a caption, which ends what is
// open around it): the toolkit reads those outside a table's rows otherwise
// (words left out, cells joined), which the tables' places judge.
inline bool IsTablePart(const char* element)
{
    using richtextintake::detail::ElementKind;
    const ElementKind role = richtextintake::detail::FindElementRule(element, richtextintake::Purpose::Editing).role;
    return role == ElementKind::Table || role == ElementKind::Section || role == ElementKind::Row
           || role == ElementKind::Cell || richtextintake::detail::EndsWhatIsOpen(element);
}

// The pairs whose reading still parts from the toolkit's: an element the
// Editing form unwraps, in a division: the toolkit reads the words after the
// division in a block of their own only when an element it does not know
// stood in it.
inline bool PartsStill(const ElementPairCase& pair)
{
    using richtextintake::detail::ElementKind;
    using richtextintake::detail::FindElementRule;
    return std::strcmp(pair.outer, "div") == 0
           && FindElementRule(pair.inner, richtextintake::Purpose::Editing).role == ElementKind::Unwrapped;
}

// Every kept element inside every kept element that holds content, in the
// place `place` among words: the parts of a table and the pairs that part
// still left out.
inline std::vector<ElementPairCase> ElementPairCases(std::size_t place)
{
    std::vector<ElementPairCase> cases;
    const std::vector<const char*> elements = richtextintake::detail::KeptElements();
    for (const char* outer : elements) {
        if (StandsEmpty(outer) || IsTablePart(outer)) {
            continue;
        }
        for (const char* inner : elements) {
            const ElementPairCase pair{outer, inner, place};
            if (!IsTablePart(inner) && !PartsStill(pair)) {
                cases.push_back(pair);
            }
        }
    }
    return cases;
}

// A row of the table: an element in a place of a table or a list. Named
// outside a test file's own names, as gtest prints it.
struct RenamedElementCase
{
    const char* element;
    std::size_t place;
    const char* placeName;
};

inline void PrintTo(const RenamedElementCase& renamed, std::ostream* out)
{
    *out << renamed.element << " " << renamed.placeName;
}

// Every renamed element in every place.
inline std::vector<RenamedElementCase> RenamedElementCases()
{
    std::vector<RenamedElementCase> cases;
    for (const char* element : RenamedElements()) {
        for (std::size_t place = 0; place < std::size(ElementPlaces); ++place) {
            cases.push_back({element, place, ElementPlaces[place].name});
        }
    }
    return cases;
}

}  // namespace renamedelements
