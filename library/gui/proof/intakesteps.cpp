#include "library/gui/proof/intakesteps.h"

#include <QStringView>

namespace richtextintake::detail {

BodyPieces CutBody(const QString& body,
                   const std::vector<int>& tableCuts,
                   const std::vector<BlockCut>& blockCuts,
                   bool blocksReopenUnchanged,
                   const QString& closing,
                   richtextcosts::BodyCosts& costs)
{
    BodyPieces cut;
    QString piece;
    qsizetype from = 0;
    qsizetype stepStart = 0;
    const auto endStep = [&costs, &piece, &stepStart] {
        costs.admits(richtextcosts::Cost::StepCharacters, static_cast<double>(piece.size() - stepStart));
        stepStart = piece.size();
    };
    auto blockCut = blockCuts.begin();
    const auto cutBlocksBefore = [&](qsizetype end) {
        for (; blockCut != blockCuts.end() && blockCut->at < end; ++blockCut) {
            if (blockCut->insideBlocks && !blocksReopenUnchanged) {
                piece += QStringView(body).mid(from, blockCut->closing - from);
                from = blockCut->reopened;
                continue;
            }
            piece += QStringView(body).mid(from, blockCut->at - from);
            from = blockCut->at;
            endStep();
            cut.blockCuts.emplace_back(static_cast<int>(cut.pieces.size()), static_cast<int>(piece.size()));
        }
    };
    for (const int tableCut : tableCuts) {
        cutBlocksBefore(tableCut);
        piece += QStringView(body).mid(from, tableCut - from);
        from = tableCut;
        endStep();
        cut.pieces.append(piece);
        piece.clear();
        stepStart = 0;
    }
    cutBlocksBefore(body.size() + 1);
    piece += QStringView(body).mid(from);
    piece += closing;
    endStep();
    cut.pieces.append(piece);
    return cut;
}

}  // namespace richtextintake::detail
