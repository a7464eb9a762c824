#!/usr/bin/env bash
# Fails when a document's HTML is written with the toolkit's writer anywhere
# but through DocumentHtml or FragmentHtml (library/gui/proof/htmlpieces.h).
# The toolkit's writer writes a list without markers, whose items write their
# numbers themselves (the later parts of a long list), as a plain unordered
# list: read back, a saved, copied or re-shown body would show a bullet before
# every written number. The toolkit's document writer (QTextDocumentWriter)
# writes HTML with the same writer where its format or its file's suffix
# says HTML: it is taken only at the sites listed below, each of which writes
# HTML through DocumentHtml.
#
#   scripts/check-html-writers.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

if found=$(grep -rnE --include='*.cpp' --include='*.h' '(\.|->)toHtml\(' library product \
    | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' \
    | grep -vE '^library/gui/proof/htmlpieces\.cpp:[0-9]+:.*(document|fragment)\.toHtml\(\)'); then
    echo "$found" >&2
    echo "  HTML written by the toolkit's writer: take DocumentHtml or FragmentHtml (htmlpieces.h)" >&2
    exit 1
fi

# Each site that takes the toolkit's document writer, and what it writes.
writer_sites=(
    "library/gui/richtext/selectionmimedata.cpp|an OpenDocument copy"
    "library/gui/richtext/abstracttextreader.cpp|an export to text, Markdown or OpenDocument; HTML through DocumentHtml"
)
found=$( (grep -rlE --include='*.cpp' --include='*.h' 'QTextDocumentWriter[[:space:]]+[A-Za-z_]' library product || true) | sort)
listed=$(printf '%s\n' "${writer_sites[@]}" | cut -d'|' -f1 | sort)
if unlisted=$(comm -23 <(echo "$found") <(echo "$listed") | grep .); then
    echo "$unlisted" >&2
    echo "  the toolkit's document writer taken where the list of its sites does not say what it writes" >&2
    exit 1
fi
