#!/usr/bin/env bash
# Builds the Google Benchmark programs in Release (no sanitizers) and runs them,
# then the start-up benchmark, which starts the client and a bare Qt window to
# their first shown window (on an Xvfb server of its own when Xvfb is
# installed, else offscreen) and compares them.
#
#     bash scripts/benchmark.sh [benchmark options, e.g. --benchmark_repetitions=5]
#
# The build goes to build/benchmark (BENCHMARK_BUILD_DIR overrides it).
# The programs prove pages in the build's proof program, as the client does;
# HOSTILE_BENCHMARK_LOAD=2 runs the hostile bodies with two busy loops per
# core beside them.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BENCHMARK_BUILD_DIR:-$root/build/benchmark}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUENLARK_BUILD_BENCHMARKS=ON
benchmarks=(
    network_benchmark
    wizardpages_benchmark
    text_search_benchmark
    messagechain_benchmark
    hostilebodies_benchmark
    intakecosts_benchmark
    plainpage_benchmark
    richtextcosts_benchmark
    iconpicker_benchmark
    searchresults_benchmark
    deleteddocuments_benchmark
    picker_benchmark
    documentbrowser_benchmark
    messagelist_benchmark
    documenteditor_benchmark
    messagereader_benchmark
    messageeditor_benchmark
    keyring_benchmark
    userlists_benchmark
    messagepreview_benchmark
    messagecopy_benchmark
    proofsteps_benchmark
)
cmake --build "$build" -j"$(nproc)" --target "${benchmarks[@]}" startup_benchmark
for benchmark in "${benchmarks[@]}"; do
    "$build/benchmarks/$benchmark" "$@"
done
"$build/benchmarks/startup_benchmark"
