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
    // How much the step the parts go in holds, as HtmlParts::stepContent
    // fills it (HtmlParts::StepEndsBefore).
    qsizetype stepHolds = -1;
    const auto taken = [&stepHolds](qsizetype size, bool beginsBlock) {
        const bool beginsStep = stepHolds < 0 || HtmlParts::StepEndsBefore(stepHolds, beginsBlock);
        stepHolds = (beginsStep ? 0 : stepHolds) + size;
    };
    auto blockCut = blockCuts.begin();
    for (int index = 0; index < pieces.size(); ++index) {
        // Each part cut out of a piece is written as a step first asks for
        // it: the first step of a long body does not wait for the copy of
        // all the others (tens of megabytes of marks, in fresh memory).
        // Its size is told without the copy (HtmlParts::partSize).
        const QString& piece = pieces.at(index);
        const QString sheets = stepHolds >= HtmlParts::StepCharacters ? sheetsBeforePieces.value(index) : QString();
        qsizetype from = 0;
        for (; blockCut != blockCuts.end() && blockCut->first == index; ++blockCut) {
            const qsizetype size = blockCut->second - from;
            if (from == 0) {
                parts.appendPart(HtmlParts::CutOut(piece, 0, size, sheets), sheets.size() + size);
                taken(sheets.size() + size, false);
            } else {
                parts.appendBlockPart(HtmlParts::CutOut(piece, from, size), size);
                taken(size, true);
            }
            from = blockCut->second;
        }
        if (from == 0) {
            parts.appendPart(sheets.isEmpty() ? piece : sheets + piece);
            taken(sheets.size() + piece.size(), false);
        } else {
            parts.appendBlockPart(HtmlParts::CutOut(piece, from, piece.size() - from), piece.size() - from);
            taken(piece.size() - from, true);
        }
    }
    // What shows in place of the page when it costs too much.
    parts.setPlainText(plainText);
    parts.setCostly(costly);
    parts.setReading(reading);
    return parts;
}

}  // namespace richtextintake
