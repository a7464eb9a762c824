#!/usr/bin/env bash
# Fails when a C++ source of the project does not match .clang-format, naming
# each such file. clang-format-14 is the formatter the style was written for;
# another version may place some tokens differently.
#
#   scripts/check-format.sh [source-dir]    check
#   scripts/check-format.sh --fix           rewrite the files that drifted
set -euo pipefail
fix=false
if [[ ${1:-} == --fix ]]; then
    fix=true
    shift
fi
cd "${1:-$(dirname "$0")/..}"

formatter=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z $formatter ]]; then
    echo "clang-format-14 is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
fi

mapfile -t sources < <(find library product tests benchmarks fuzz -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
if $fix; then
    "$formatter" -i --style=file "${sources[@]}"
    exit 0
fi
mapfile -t drifted < <("$formatter" --style=file --dry-run "${sources[@]}" 2>&1 |
    sed -nE 's/^([^:]+):[0-9]+:[0-9]+: (warning|error): code should be clang-formatted.*/\1/p' | sort -u)
for source in "${drifted[@]}"; do
    echo "$source: does not match .clang-format (scripts/check-format.sh --fix)" >&2
done
if ((${#drifted[@]} > 0)); then
    echo "${#drifted[@]} file(s) not formatted" >&2
    exit 1
fi
