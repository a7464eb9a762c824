#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 (AddressSanitizer and
# UndefinedBehaviorSanitizer included) and runs each for a bounded time.
#
#     bash scripts/fuzz.sh [seconds per target, default 60]
#
# The build goes to build/fuzz (FUZZ_BUILD_DIR overrides it); each target's
# corpus grows in <build>/corpus/<target>, seeded from fuzz/seeds/<target>,
# the body fuzzer's also from the generator's bodies of every shape family
# (fuzz/bodygenerator.cpp), and the plain page fuzzer's from the plain-text
# generator's texts of every kind (fuzz/plaintextgenerator.cpp). FUZZ_TARGETS
# names the targets to run (all by default). A crash, a unit slower than its
# time objective or a blow-up of memory leaves its input as <build>/crash-*,
# timeout-* or oom-* and ends the script with failure.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
seconds="${1:-60}"
read -r -a targets <<<"${FUZZ_TARGETS:-reply_fuzzer logonreply_fuzzer body_fuzzer plainpage_fuzzer}"
# A body's layout is what may run away or blow up. The body fuzzer shows a
# unit of up to 64 KiB as the windows do, each page proven first in the
# build's proof program, as the client proves it (up to its whole allowance
# of 10 s, then shown plain), in two forms, each
# shown again when it held the user's thread over 1 s of its own time (the
# fuzzer's finding if it does so again), and finds a form not shown whole
# within 20 s; a unit over 100 s (what those allow, and the waits for the
# proofs abandoned before), or over 2 GiB, is a finding of the run. (Seeds are
# written up to 64 KiB; a body of 1 MiB is shown in steps, which the
# hostile-bodies benchmark times on every road.) The plain form of a body is
# read as UTF-16, a unit of up to 16 Ki code units (about a step;
# 1 Mi characters are shown in steps, which the plain page benchmark times):
# under the sanitizers the toolkit lays one out in up to about 5 s, so one
# over 20 s is a finding.
# The body fuzzer frees far more than it keeps (a page, the thread that
# hands its proof to the program, the toolkit's caches): the sanitizer keeps less of it
# in quarantine and gives freed memory back, so that the memory limit finds
# what one unit keeps or blows up rather than what the run once held.
declare -A environment=(
    [body_fuzzer]="ASAN_OPTIONS=quarantine_size_mb=64:allocator_release_to_os_interval_ms=1000"
)
declare -A options=(
    [reply_fuzzer]="-max_len=8192"
    [logonreply_fuzzer]="-max_len=8192"
    [body_fuzzer]="-max_len=65536 -timeout=100 -rss_limit_mb=2048"
    [plainpage_fuzzer]="-max_len=32768 -timeout=20 -rss_limit_mb=2048"
)

cmake -S "$root" -B "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DQUENLARK_SANITIZERS=ON -DQUENLARK_BUILD_FUZZERS=ON -DQUENLARK_BUILD_TESTS=OFF
# Others share the machine: three jobs unless FUZZ_JOBS says otherwise.
cmake --build "$build" -j"${FUZZ_JOBS:-3}" --target "${targets[@]}" body_seeds plaintext_seeds
"$build/fuzz/body_seeds" "$build/seeds/body_fuzzer"
"$build/fuzz/plaintext_seeds" "$build/seeds/plainpage_fuzzer"

for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    seeds=()
    [ -d "$root/fuzz/seeds/$target" ] && seeds=("$root/fuzz/seeds/$target")
    [ -d "$build/seeds/$target" ] && seeds+=("$build/seeds/$target")
    echo "== $target: $seconds s"
    # shellcheck disable=SC2086
    (cd "$build" && env ${environment[$target]:-} "$build/fuzz/$target" -max_total_time="$seconds" ${options[$target]} \
        -print_final_stats=1 "$corpus" "${seeds[@]}")
done
