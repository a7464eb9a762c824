#pragma once

#include "benchmarks/runbenchmarks.h"
#include "library/gui/proof/pageproof.h"

// Runs the benchmarks of a program whose main made a Qt application that may
// prove pages, then ends the proofs' workers before the application and the
// toolkit's globals go (or leaves without them, as the client does).
inline int RunApplicationBenchmarks(int& argc, char** argv)
{
    const int result = RunBenchmarks(argc, argv);
    PageProof::EndWorkersOrLeave(result, 10000);
    return result;
}
