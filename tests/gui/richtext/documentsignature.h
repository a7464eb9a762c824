#pragma once

#include <QStringList>

#include <string>

class QTextDocument;

namespace documentsignature {

// Every block, run, list, table and cell of `document`, and every property
// of each, a line each; lists and tables by the order of their first blocks.
QStringList WholeSignature(const QTextDocument& document);

// WholeSignature, and the frames each block stands in, from the innermost,
// every property of each frame at its first block, the char format of each
// block, and the properties of the document's own: all that the toolkit's
// document writers read.
QStringList LeavingSignature(const QTextDocument& document);

// The first line in which two signatures differ, both shown; empty when
// none does.
std::string FirstLineApart(const QStringList& expected, const QStringList& written);

}  // namespace documentsignature
