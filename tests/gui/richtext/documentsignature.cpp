/*
 * Writes a text document out as lines of text, so that two documents can be compared line by line
 * and the first difference told in words. The whole signature covers blocks, their lists and table
 * cells, and their runs; the leaving signature starts from those lines and adds block character
 * formats, enclosing frames and document-wide settings. Lists, tables and frames go by numbers
 * given in the order they are met, so that signatures of separate documents can match.
 */
#include "tests/gui/richtext/documentsignature.h"

#include <QDebug>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QVariant>

#include <algorithm>
#include <string>

namespace documentsignature {

namespace {

// The debug stream writes into the string and is destroyed at the end of its statement, so the
// text is complete before it is returned.
QString SignatureValue(const QVariant& value)
{
    QString text;
    QDebug(&text) << value;
    return text;
}

// Every property of `format` but the index of its object, which numbers
// the document's own objects.
QString SignatureProperties(const QTextFormat& format)
{
    QStringList properties;
    const QMap<int, QVariant> all = format.properties();
    // The map is sorted by key, so equal formats give their properties in the same order. Keys are
    // written in hexadecimal: 4112 comes out as 1010.
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        if (it.key() != QTextFormat::ObjectIndex) {
            properties.append(QStringLiteral("%1=%2").arg(it.key(), 0, 16).arg(SignatureValue(it.value())));
        }
    }
    return properties.join(QLatin1Char(' '));
}

}  // namespace

QStringList WholeSignature(const QTextDocument& document)
{
    QStringList lines;
    QHash<const QTextList*, int> lists;
    QHash<const QTextTable*, int> tables;
    // Each of the document's formats described once: blocks and runs share
    // a few of them.
    const QList<QTextFormat> formats = document.allFormats();
    QHash<int, QString> described;
    // The index counts in the document's own list of formats, so this cache holds for one document
    // and one call.
    const auto propertiesAt = [&formats, &described](int index) {
        auto found = described.constFind(index);
        if (found == described.constEnd()) {
            found = described.insert(index, SignatureProperties(formats.at(index)));
        }
        return *found;
    };
    // A list's, a table's or a cell's format is described as the toolkit
    // hands it out (a cell's says it is a cell's), once for each index.
    QHash<int, QString> objects;
    // The format comes as a callable so that it is fetched just when its index is not yet
    // described.
    const auto objectProperties = [&objects](int index, const auto& format) {
        auto found = objects.constFind(index);
        if (found == objects.constEnd()) {
            found = objects.insert(index, SignatureProperties(format()));
        }
        return *found;
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Both texts go in with one call, so a "%2" within the block's own words is not taken for
        // a place to fill.
        QString line = QStringLiteral("block \"%1\" {%2}").arg(block.text(), propertiesAt(block.blockFormatIndex()));
        if (const QTextList* list = block.textList()) {
            if (!lists.contains(list)) {
                // The size is read before the insertion, so the first list met is 0 and the next
                // 1.
                lists.insert(list, static_cast<int>(lists.size()));
            }
            line += QStringLiteral(" list %1 {%2} item %3")
                        .arg(lists.value(list))
                        .arg(objectProperties(list->formatIndex(), [list] { return list->format(); }))
                        .arg(list->itemNumber(block));
        }
        // This is the innermost table around the block; tables further out show up in the frames
        // of the leaving signature.
        if (const QTextTable* table = QTextCursor(block).currentTable()) {
            if (!tables.contains(table)) {
                tables.insert(table, static_cast<int>(tables.size()));
            }
            const QTextTableCell cell = table->cellAt(block.position());
            line += QStringLiteral(" table %1 {%2} cell %3,%4 span %5,%6 {%7}")
                        .arg(tables.value(table))
                        .arg(objectProperties(table->formatIndex(), [table] { return table->format(); }))
                        .arg(cell.row())
                        .arg(cell.column())
                        .arg(cell.rowSpan())
                        .arg(cell.columnSpan())
                        .arg(objectProperties(cell.tableCellFormatIndex(), [&cell] { return cell.format(); }));
        }
        lines.append(line);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            lines.append(QStringLiteral("  \"%1\" {%2}")
                             .arg(it.fragment().text(), propertiesAt(it.fragment().charFormatIndex())));
        }
    }
    return lines;
}

QStringList LeavingSignature(const QTextDocument& document)
{
    QStringList lines = WholeSignature(document);
    QHash<const QTextFrame*, int> frames;
    QStringList within;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block's character format is not told by its runs, and an empty block has none, so it
        // is written here.
        QString line =
            QStringLiteral("block %1 {%2} in").arg(block.blockNumber()).arg(SignatureProperties(block.charFormat()));
        // Goes from the innermost frame out to the root frame, which has no parent. A frame's
        // properties are written at its first meeting, later just its number: a block in the root
        // frame gives "frame 0 {...}", the first cell of a table after it "frame 1 {...} frame 0",
        // the next cell "frame 1 frame 0".
        for (const QTextFrame* frame = QTextCursor(block).currentFrame(); frame; frame = frame->parentFrame()) {
            if (!frames.contains(frame)) {
                frames.insert(frame, static_cast<int>(frames.size()));
                line +=
                    QStringLiteral(" frame %1 {%2}").arg(frames.value(frame)).arg(SignatureProperties(frame->format()));
            } else {
                line += QStringLiteral(" frame %1").arg(frames.value(frame));
            }
        }
        within.append(line);
    }
    // These lines follow the whole signature, so a difference in content is reported before one in
    // frames or settings.
    lines += within;
    lines.append(QStringLiteral("default font %1, margin %2, indent %3")
                     .arg(document.defaultFont().toString())
                     .arg(document.documentMargin())
                     .arg(document.indentWidth()));
    return lines;
}

std::string FirstLineApart(const QStringList& expected, const QStringList& written)
{
    for (qsizetype line = 0; line < std::max(expected.size(), written.size()); ++line) {
        const QString want = line < expected.size() ? expected.at(line) : QStringLiteral("(nothing)");
        const QString got = line < written.size() ? written.at(line) : QStringLiteral("(nothing)");
        if (want != got) {
            return QStringLiteral("line %1: expected %2\n written %3").arg(line).arg(want, got).toStdString();
        }
    }
    // An empty string means that the two lists are the same.
    return std::string();
}

}  // namespace documentsignature
