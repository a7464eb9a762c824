#!/usr/bin/env bash
# Fails when a test waits for an outcome under a limit of wall-clock time: a
# machine slower or busier than the one the test was written on runs past
# it, and the test fails for the machine's sake. A wait for the client's own
# work (a page's proof and steps, a paste, a second click, a timer, a server
# or client process starting) turns the event loop through
# testsupport::TurnUntil (tests/support/turnuntil.h), or waits on the process
# itself, with no time of its own; a wait that never ends is the test's
# time-out. A deadline of the client's own is counted through its seams
# (a clock the test drives, the transport's count of expiries).
#
#   scripts/check-test-waits.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

limited='(^|[^[:alnum:]_])qWaitFor[[:space:]]*\(|QDeadlineTimer|QElapsedTimer|steady_clock::now\(\)[[:space:]]*\+'

# <path pattern> <why it may>
allowed=(
    "tests/support/turnuntil\.h    the wait itself, which turns the loop a second at a time for as long as it takes"
    "tests/support/wizardpagetestsupport\.cpp    lets a wizard's queued events run for a fixed while; it waits for no outcome"
)

found=$(grep -rnE --include='*.cpp' --include='*.h' "$limited" tests | grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|#include)' || true)
for entry in "${allowed[@]}"; do
    found=$(grep -vE "^${entry%%    *}:" <<<"$found" || true)
done
if [[ -n $found ]]; then
    echo "$found" >&2
    echo "  a wait under a wall-clock limit: wait through testsupport::TurnUntil (tests/support/turnuntil.h)" >&2
    exit 1
fi
