#pragma once

#include "benchmarks/runbenchmarks.h"
#include "library/gui/richtext/pageproof.h"
#include "library/gui/richtext/proofseams.h"

#include <QString>

#if defined(QUENLARK_PROOF_PROGRAM)
// A benchmark proves pages as the client does, in the proof program, which
// the build puts beside the client, not beside the benchmark: the program's
// seams name it before main runs, before any page is proven (a release
// build reads no name from the environment).
inline const bool BenchmarkProofProgramNamed = [] {
    ProofSeams seams = ProofSeams::OfProgram();
    seams.childProgram = QStringLiteral(QUENLARK_PROOF_PROGRAM);
    ProofSeams::SetForProgram(seams);
    return true;
}();
#endif

// Runs the benchmarks of a program whose main made a Qt application that may
// prove pages, then ends the proofs' workers before the application and the
// toolkit's globals go (or leaves without them, as the client does).
inline int RunApplicationBenchmarks(int& argc, char** argv)
{
    const int result = RunBenchmarks(argc, argv);
    PageProof::EndWorkersOrLeave(result, 10000);
    return result;
}
