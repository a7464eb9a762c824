#pragma once

#include <QByteArray>
#include <QStringList>

class QTextDocument;

namespace opendocumentsignature {

// What an OpenDocument text says, a line each: the names of the archive's
// entries in order (the first stored), its manifest, and every element,
// attribute and text of its content.xml's body in order, the automatic
// styles it names written in place of their names (which are numbered), and
// then every automatic style it holds, each once. A line says so where the
// archive or its XML cannot be read.
QStringList Signature(const QByteArray& archive);

// The signature of what the toolkit's document writer writes of `document`
// as OpenDocument text.
QStringList OfToolkitWriter(QTextDocument& document);

}  // namespace opendocumentsignature
