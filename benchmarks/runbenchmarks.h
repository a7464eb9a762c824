#pragma once

#include <benchmark/benchmark.h>

// Runs the benchmarks that the command line selects, for a program whose main
// prepares its own environment first (a Qt application, resources).
inline int RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Ends the paused part of an iteration after its check: resumes the timing
// and returns true when the check held; else skips the benchmark with
// `failure` and returns false, and the caller leaves the loop with the timing
// stopped (a resume after a skip aborts the program).
inline bool ResumeAfterCheck(benchmark::State& state, bool held, const char* failure)
{
    if (!held) {
        state.SkipWithError(failure);
        return false;
    }
    state.ResumeTiming();
    return true;
}
