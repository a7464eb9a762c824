#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string>

class QTextDocument;

namespace opendocumentsignature {

// What an OpenDocument text says: the names of the archive's entries in
// order (the first stored), its manifest and every automatic style its
// content.xml holds, each once by its properties and numbered in their
// order, a line each; and its content.xml's body as it is written, each
// automatic style it names by that number (their names are numbered too).
// A line says so where the archive or its styles cannot be read.
struct Signature
{
    QStringList lines;
    QString body;

    bool operator==(const Signature& other) const { return lines == other.lines && body == other.body; }
};

Signature Of(const QByteArray& archive);

// The signature of what the toolkit's document writer writes of `document`
// as OpenDocument text.
Signature OfToolkitWriter(QTextDocument& document);

// The first line in which two signatures differ, both shown.
std::string FirstLineApart(const Signature& expected, const Signature& written);

}  // namespace opendocumentsignature
