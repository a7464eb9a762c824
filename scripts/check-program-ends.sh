#!/usr/bin/env bash
# Fails when a road out of a program could take the toolkit down under a
# page's proof that still runs. A proof abandoned inside one call of the
# toolkit runs on, and exit() destroys the toolkit's globals (a font engine,
# the shaper's tables) from under it. So every program of the client's code
# that makes a Qt application, and every call of exit(), goes through
# PageProof::EndWorkersOrLeave first: in the same file, directly or through
# RunApplicationBenchmarks. The one program let off is the start-up
# benchmark's bare Qt window, which links none of the client's libraries.
#
#   scripts/check-program-ends.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

gate='EndWorkersOrLeave|RunApplicationBenchmarks'
making='(new|make_unique<|make_shared<)[[:space:]]*Q(Gui)?Application[[:space:]>]*\(|(^|[^:[:alnum:]_])Q(Gui)?Application[[:space:]]+[[:alnum:]_]+[[:space:]]*[({]'
exiting='(^|[^:.>[:alnum:]_])(std::)?exit[[:space:]]*\('
bare=benchmarks/barewindow.cpp

failures=0
while IFS= read -r -d '' file; do
    # Comments say what a line would do; only code counts.
    code=$(sed -E 's://.*$::' "$file")
    if grep -qE "$gate" <<<"$code"; then
        continue
    fi
    if grep -qE "$making" <<<"$code" && [[ $file != "$bare" ]]; then
        echo "$file: makes the Qt application but ends without PageProof::EndWorkersOrLeave" >&2
        failures=$((failures + 1))
    fi
    if grep -qE "$exiting" <<<"$code"; then
        grep -nE "$exiting" "$file" | sed "s|^|$file:|" >&2
        echo "$file: exits without PageProof::EndWorkersOrLeave first" >&2
        failures=$((failures + 1))
    fi
done < <(grep -rlZE --include='*.cpp' --include='*.h' "$making|$exiting" library product tests benchmarks fuzz 2>/dev/null)

if ((failures > 0)); then
    exit 1
fi
