#include "library/gui/proof/intakesteps.h"

#include <QStringView>

#include <utility>

namespace richtextintake::detail {

namespace {

// A piece as the stretches of the body it is made of, in order, and where
// its step cuts fall in it.
struct PieceStretches
{
    std::vector<std::pair<qsizetype, qsizetype>> stretches;
    std::vector<qsizetype> cuts;
    qsizetype size = 0;

    void add(qsizetype from, qsizetype to)
    {
        if (to > from) {
            stretches.emplace_back(from, to);
            size += to - from;
        }
    }
};

// The piece's text. The body's last stretch is taken whole (the body moved
// in, its front dropped without a copy): a body of tens of megabytes is
// not written again into fresh memory, which costs more than its copy.
QString PieceText(const PieceStretches& piece, QString& body, bool last, const QString& closing)
{
    if (last && piece.stretches.size() == 1 && piece.stretches.front().second == body.size()) {
        QString text = std::move(body);
        text.remove(0, piece.stretches.front().first);
        text += closing;
        return text;
    }
    QString text;
    text.reserve(piece.size + (last ? closing.size() : 0));
    for (const auto& [from, to] : piece.stretches) {
        text += QStringView(body).mid(from, to - from);
    }
    if (last) {
        text += closing;
    }
    return text;
}

}  // namespace

BodyPieces CutBody(QString body,
                   const std::vector<int>& tableCuts,
                   const std::vector<BlockCut>& blockCuts,
                   bool blocksReopenUnchanged,
                   const QString& closing,
                   richtextcosts::BodyCosts& costs)
{
    // Where each piece's stretches and cuts lie, first; the pieces' text
    // once each is known whole, so that each is written once.
    std::vector<PieceStretches> pieces(1);
    qsizetype from = 0;
    qsizetype stepStart = 0;
    const auto endStep = [&costs, &pieces, &stepStart] {
        const qsizetype size = pieces.back().size;
        costs.admits(richtextcosts::Cost::StepCharacters, static_cast<double>(size - stepStart));
        stepStart = size;
    };
    auto blockCut = blockCuts.begin();
    const auto cutBlocksBefore = [&](qsizetype end) {
        for (; blockCut != blockCuts.end() && blockCut->at < end; ++blockCut) {
            if (blockCut->insideBlocks && !blocksReopenUnchanged) {
                pieces.back().add(from, blockCut->closing);
                from = blockCut->reopened;
                continue;
            }
            pieces.back().add(from, blockCut->at);
            from = blockCut->at;
            endStep();
            pieces.back().cuts.push_back(pieces.back().size);
        }
    };
    for (const int tableCut : tableCuts) {
        cutBlocksBefore(tableCut);
        pieces.back().add(from, tableCut);
        from = tableCut;
        endStep();
        pieces.emplace_back();
        stepStart = 0;
    }
    cutBlocksBefore(body.size() + 1);
    pieces.back().add(from, body.size());
    pieces.back().size += closing.size();
    endStep();

    BodyPieces cut;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        for (const qsizetype at : pieces[index].cuts) {
            cut.blockCuts.emplace_back(static_cast<int>(index), static_cast<int>(at));
        }
        cut.pieces.append(PieceText(pieces[index], body, index + 1 == pieces.size(), closing));
    }
    return cut;
}

}  // namespace richtextintake::detail
