#include "library/gui/proof/intakesteps.h"

#include <QStringView>

#include <algorithm>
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
        if (to <= from) {
            return;
        }
        // A cut that leaves out nothing joins the stretches on its sides.
        if (!stretches.empty() && stretches.back().second == from) {
            stretches.back().second = to;
        } else {
            stretches.emplace_back(from, to);
        }
        size += to - from;
    }
};

// The last piece's text, its stretches moved together inside the body
// itself (taken whole, its front dropped without a copy): a body of tens of
// megabytes is not written again into fresh memory, which costs more than
// its copy.
QString LastPieceText(const PieceStretches& piece, QString& body, const QString& closing)
{
    QString text = std::move(body);
    QChar* const characters = text.data();
    qsizetype written = piece.stretches.front().first;
    for (const auto& [from, to] : piece.stretches) {
        if (from != written) {
            std::copy(characters + from, characters + to, characters + written);
        }
        written += to - from;
    }
    text.truncate(written);
    text.remove(0, piece.stretches.front().first);
    text += closing;
    return text;
}

// The piece's text.
QString PieceText(const PieceStretches& piece, QString& body, bool last, const QString& closing)
{
    if (last && !piece.stretches.empty() && piece.stretches.back().second == body.size()) {
        return LastPieceText(piece, body, closing);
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
