#pragma once

#include <QTextFormat>

#include <cstddef>

// The formats of a selection taken in one pass, and the properties of each
// that a writer of one of its forms knows: those it writes as the toolkit's
// own writer of that form writes them, and of some only certain values. A
// selection that holds any other leaves by the toolkit's writer
// (SelectionHtmlWriter, SelectionOdfWriter).
enum class FormatKind
{
    Block,
    Char,
    List,
    Table,
    Cell,
    Frame,
};

// What a known property may hold to be written as the toolkit's writer
// writes it; null for any value.
using ValueWritten = bool (*)(const QTextFormat& format, int property);

struct KnownProperty
{
    FormatKind kind;
    int property;
    ValueWritten written;
};

// Whether every property of `format`, a format of `kind`, is one of the
// `count` properties `known`, with a value it writes.
bool KnownFormat(const KnownProperty* known, std::size_t count, FormatKind kind, const QTextFormat& format);

template <std::size_t Count>
bool KnownFormat(const KnownProperty (&known)[Count], FormatKind kind, const QTextFormat& format)
{
    return KnownFormat(known, Count, kind, format);
}

// Values that both writers write as the toolkit's writers do, each of the
// property its row names.
namespace knownvalues {

// A solid brush of an opaque colour.
bool SolidOpaque(const QTextFormat& format, int property);
// No underline, or a single line.
bool PlainUnderline(const QTextFormat& format, int property);
// A list style the toolkit's writers name.
bool NamedListStyle(const QTextFormat& format, int property);
// Left, centred or right.
bool SideAlignment(const QTextFormat& format, int property);
bool Variable(const QTextFormat& format, int property);
// Every length of a list of lengths variable.
bool AllVariable(const QTextFormat& format, int property);
// The one border the toolkit's writers give a table's cells: solid
// #808080, outset.
bool GreyBorderBrush(const QTextFormat& format, int property);
bool OutsetBorderStyle(const QTextFormat& format, int property);
bool Zero(const QTextFormat& format, int property);
bool NotTrue(const QTextFormat& format, int property);
bool LeftToRight(const QTextFormat& format, int property);

}  // namespace knownvalues
