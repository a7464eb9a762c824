#pragma once

#include <QByteArray>

// An HTML parser matches every end tag against the elements open above it,
// so text nested thousands deep followed by as many end tags costs it the
// square of their number. Before the text reaches the parser, the start
// tags of elements that would open deeper than `maximumDepth` are taken out
// (with the end tags that close them): their content stays where it is.
//
// The depth is counted as the parser counts it, or deeper: an end tag closes
// what it would close for the parser (an end tag of lower rank closes no
// table, cell or block above it), and a start tag closes only what surely
// ends there (a paragraph, list item, cell or row right above one of its
// own kind). Comments, declarations and the raw text of scripts and styles
// pass as they are.
QByteArray WithinNestingDepth(const QByteArray& html, int maximumDepth);
