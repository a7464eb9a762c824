#!/usr/bin/env bash
# Installs the dependencies, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
#
# The test build uses clang 14 and lld: under the sanitizers at -O0 clang
# generates code in a third to a half of GCC's time. scripts/run.sh builds
# with the system's default compiler (GCC); the tree builds warning-free
# under both.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# The checks start the Python interpreter that install-deps.sh installed. A
# version manager's shim put before it in PATH costs a second and more at
# each start, where the interpreter itself takes a tenth of that.
if [[ -x /usr/bin/python3 ]]; then
    export PATH="/usr/bin:$PATH"
fi

build_dir=${QUENLARK_TEST_BUILD_DIR:-build/test}
cores=$(nproc)

# The tests of the generators of test data (fuzz_tests) run under GCC too:
# the language leaves the order of a call's arguments open, GCC takes them
# from the right where clang takes them from the left, and a generator that
# draws twice in one expression makes other data under each. The program
# links none of the client's libraries: it takes a minute or two on two
# cores; the whole suite under GCC would take as long again as the rest of
# this script. It builds and runs while the clang build is configured, which
# keeps one core busy; its output follows once it is done.
gcc_dir=${QUENLARK_GCC_TEST_BUILD_DIR:-build/gcc}
gcc_generator=()
if [[ ! -f $gcc_dir/CMakeCache.txt ]]; then
    gcc_generator=(-G Ninja)
fi
mkdir -p "$gcc_dir"
gcc_log=$gcc_dir/fuzz-tests.log
(
    CC=gcc CXX=g++ cmake -S . -B "$gcc_dir" "${gcc_generator[@]}" \
        -DQUENLARK_WARNINGS_AS_ERRORS=ON -DQUENLARK_BUILD_TESTS=ON
    cmake --build "$gcc_dir" -j "$cores" --target fuzz_tests
    ctest --test-dir "$gcc_dir" -R '^fuzz_tests$' --output-on-failure --no-tests=error
) >"$gcc_log" 2>&1 &
gcc_job=$!
# A build folder made by an earlier version of this script keeps its generator.
generator=()
if [[ ! -f $build_dir/CMakeCache.txt ]]; then
    generator=(-G Ninja)
fi
# The debug information is the lines' tables: a sanitizer's report names the
# function, file and line of each frame, inlined ones too, and the build
# takes a sixth less time than with the variables' and types' information,
# which a debugger needs (-DCMAKE_CXX_FLAGS_DEBUG=-g gives it back). The
# tests' own code has none: its frames are named by function, and it builds
# an eighth faster (-DQUENLARK_TEST_CODE_DEBUG_INFO=ON gives their lines).
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DQUENLARK_SANITIZERS=ON \
    -DQUENLARK_WARNINGS_AS_ERRORS=ON -DQUENLARK_BUILD_TESTS=ON -DQUENLARK_LIBRARY_KIND=SHARED \
    -DQUENLARK_TEST_CODE_DEBUG_INFO=OFF
gcc_status=0
wait "$gcc_job" || gcc_status=$?
cat "$gcc_log"
if [[ $gcc_status -ne 0 ]]; then
    echo "fuzz_tests under GCC failed" >&2
    exit "$gcc_status"
fi
cmake --build "$build_dir" -j "$cores"
# A fresh build folder has no record of the tests' times, and ctest -j then
# starts them in the order they are defined: a long one begun last ends the
# run alone on one core. Each entry's time on two cores (twice its processor
# time, as four jobs share them) seeds the record; ctest keeps its own from
# then on (a test it does not know starts last).
costs="$build_dir/Testing/Temporary/CTestCostData.txt"
if [[ ! -f $costs ]]; then
    mkdir -p "$(dirname "$costs")"
    cp tests/ctest-cost-data.txt "$costs"
fi
# Many tests wait on a server or a timer more than they compute: twice as many
# jobs as cores keeps the cores busy. Their deadlines count expiries, never
# wall time, so the load cannot fail them.
# Taking the stack of each allocation, which a report of a use after a free
# names, is a tenth of the tests' time and more: the run takes none (every
# check stays), and the tests that fail run again with thirty frames of it.
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0} \
    ctest --test-dir "$build_dir" -j $((cores * 2)) --output-on-failure || status=$?
if [[ $status -ne 0 ]]; then
    echo "The failed tests again, each allocation's stack named:" >&2
    ASAN_OPTIONS=malloc_context_size=30 ctest --test-dir "$build_dir" --rerun-failed --output-on-failure || true
    exit "$status"
fi
