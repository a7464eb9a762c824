#!/usr/bin/env bash
# Fails when a document's HTML is written with the toolkit's writer anywhere
# but through DocumentHtml or FragmentHtml (library/gui/richtext/htmlpieces.h).
# The toolkit's writer writes a list without markers, whose items write their
# numbers themselves (the later parts of a long list), as a plain unordered
# list: read back, a saved, copied or re-shown body would show a bullet before
# every written number.
#
#   scripts/check-html-writers.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

if found=$(grep -rnE --include='*.cpp' --include='*.h' '(\.|->)toHtml\(' library product \
    | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' \
    | grep -vE '^library/gui/richtext/htmlpieces\.cpp:[0-9]+:.*(document|fragment)\.toHtml\(\)'); then
    echo "$found" >&2
    echo "  HTML written by the toolkit's writer: take DocumentHtml or FragmentHtml (htmlpieces.h)" >&2
    exit 1
fi
