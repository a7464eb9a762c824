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

build_dir=${QUENLARK_TEST_BUILD_DIR:-build/test}
cores=$(nproc)
# A build folder made by an earlier version of this script keeps its generator.
generator=()
if [[ ! -f $build_dir/CMakeCache.txt ]]; then
    generator=(-G Ninja)
fi
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=Debug -DQUENLARK_SANITIZERS=ON -DQUENLARK_WARNINGS_AS_ERRORS=ON \
    -DQUENLARK_BUILD_TESTS=ON -DQUENLARK_LIBRARY_KIND=SHARED
cmake --build "$build_dir" -j "$cores"
# Many tests wait on a server or a timer more than they compute: twice as many
# jobs as cores keeps the cores busy. Their deadlines count expiries, never
# wall time, so the load cannot fail them.
ctest --test-dir "$build_dir" -j $((cores * 2)) --output-on-failure
