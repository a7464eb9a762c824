#pragma once

#include "library/gui/proof/richtextcosts.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Where the body the intake wrote is cut into the steps it is shown in.
namespace richtextintake::detail {

// Where a step may end: the markup around closed from `closing` on, the
// step's end at `at`, the markup opened again up to `reopened`. A cut
// inside blocks that reopen unchanged holds only while no style sheet
// may give them a margin.
struct BlockCut
{
    qsizetype closing;
    qsizetype at;
    qsizetype reopened;
    bool insideBlocks;
};

// A written body cut into pieces, each after the first beginning with a
// top-level table; where in the pieces the block cuts that hold fall: the
// index of the piece and the offset in it.
struct BodyPieces
{
    QStringList pieces;
    std::vector<std::pair<int, int>> blockCuts;
};

// Cuts `body` before each top-level table (at `tableCuts`) and at each of
// `blockCuts` that holds (one inside blocks only when
// `blocksReopenUnchanged`); `closing`, the end tags of what is still open,
// ends the last piece. The characters of each step count on `costs`.
BodyPieces CutBody(QString body,
                   const std::vector<int>& tableCuts,
                   const std::vector<BlockCut>& blockCuts,
                   bool blocksReopenUnchanged,
                   const QString& closing,
                   richtextcosts::BodyCosts& costs);

}  // namespace richtextintake::detail
