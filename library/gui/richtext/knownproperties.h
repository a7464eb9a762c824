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
