#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 (AddressSanitizer and
# UndefinedBehaviorSanitizer included) and runs each for a bounded time.
#
#     bash scripts/fuzz.sh [seconds per target, default 60]
#
# The build goes to build/fuzz (FUZZ_BUILD_DIR overrides it); each target's
# corpus grows in <build>/corpus/<target>, seeded from fuzz/seeds/<target>.
# A crash leaves its input as <build>/crash-* and ends the script with failure.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build/fuzz}"
seconds="${1:-60}"
targets=(reply_fuzzer logonreply_fuzzer body_fuzzer)
# A body is longer than a reply, and its layout is what may run away or blow
# up: a run over 25 s (ten times the slowest honest input under the
# sanitizers on a busy machine) or 2 GiB is a finding.
declare -A options=(
    [reply_fuzzer]="-max_len=8192"
    [logonreply_fuzzer]="-max_len=8192"
    [body_fuzzer]="-max_len=65536 -timeout=25 -rss_limit_mb=2048"
)

cmake -S "$root" -B "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DQUENLARK_SANITIZERS=ON -DQUENLARK_BUILD_FUZZERS=ON -DQUENLARK_BUILD_TESTS=OFF
# Others share the machine: three jobs unless FUZZ_JOBS says otherwise.
cmake --build "$build" -j"${FUZZ_JOBS:-3}" --target "${targets[@]}"

for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    seeds=()
    [ -d "$root/fuzz/seeds/$target" ] && seeds=("$root/fuzz/seeds/$target")
    echo "== $target: $seconds s"
    # shellcheck disable=SC2086
    (cd "$build" && "$build/fuzz/$target" -max_total_time="$seconds" ${options[$target]} \
        -print_final_stats=1 "$corpus" "${seeds[@]}")
done
