#include "library/gui/proof/intakepage.h"

#include <QLatin1String>

namespace richtextintake {

QString BoundedPage::envelopeStart() const
{
    return QStringLiteral("%1<head>%2</head><body%3>")
        .arg(QLatin1String(inHtmlElement ? "<html>" : ""), head, bodyAttributes);
}

QString BoundedPage::html() const
{
    return envelopeStart() + pieces.join(QString()) + QLatin1String(EnvelopeEnd);
}

HtmlParts BoundedPage::parts() const
{
    HtmlParts parts;
    parts.setEnvelope(envelopeStart(), QLatin1String(EnvelopeEnd));
    for (const QString& piece : pieces) {
        parts.appendPart(piece);
    }
    parts.setReading(reading);
    return parts;
}

HtmlParts BoundedPage::stepParts() const
{
    HtmlParts parts;
    parts.setEnvelope(envelopeStart(), QLatin1String(EnvelopeEnd));
    auto blockCut = blockCuts.begin();
    for (int index = 0; index < pieces.size(); ++index) {
        const QString& piece = pieces.at(index);
        int from = 0;
        for (; blockCut != blockCuts.end() && blockCut->first == index; ++blockCut) {
            if (from == 0) {
                parts.appendPart(piece.left(blockCut->second));
            } else {
                parts.appendBlockPart(piece.mid(from, blockCut->second - from));
            }
            from = blockCut->second;
        }
        if (from == 0) {
            parts.appendPart(piece);
        } else {
            parts.appendBlockPart(piece.mid(from));
        }
    }
    // What shows in place of the page when it costs too much.
    parts.setPlainText(plainText);
    parts.setCostly(costly);
    parts.setReading(reading);
    return parts;
}

}  // namespace richtextintake
