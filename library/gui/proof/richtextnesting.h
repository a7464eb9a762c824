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
// table, cell or block above it), and a start tag closes the open element
// right below it where the parser's table of such closings says so (a
// paragraph at a heading, list or table, bold words at a paragraph, a list
// item at another). Comments, declarations and the raw text of scripts and styles
// pass as they are.
//
// The pre-pass reads comments, declarations, processing instructions and
// malformed tags as the parser does, so that no markup passes it uncounted.
// It costs a bounded amount per byte whatever the end tags: it keeps where
// the open elements of each name and rank stand, and takes out an end tag
// that closes nothing (which the parser would search its open elements for
// and ignore), unless the parser may have opened its element itself or
// closed one of its name at a start tag (an end tag then passes once for
// each such close: the toolkit may read it where the parser does not), and
// one whose element is open only below a table, cell, row or division that
// surely stands in the parser too (which the parser searches past, twice,
// and ignores). Where the parser may have closed such an element alone (at
// a cell, row, table section or head it opens, or at the body's end), the
// end tags below it pass as they are.
// It also cuts every start tag to MaximumAttributes attributes of at most
// MaximumAttributeBytes bytes each, and where it takes out a tag that parts
// words (anything but inline markup) it leaves a space.
constexpr int MaximumAttributes = 32;
constexpr int MaximumAttributeBytes = 16 * 1024;

QByteArray WithinNestingDepth(const QByteArray& html, int maximumDepth);
