#!/usr/bin/env bash
# Fails when the client reads a document's body other than through
# DecodeDocumentBody (product/client/view/documents/documentbody.h), which
# decodes it as its HTML declares and keeps every word, those after a NUL
# included. Elsewhere a body is only weighed (`.size()`, `.empty()`), compared,
# or handed on as bytes to another record (`set_document_body(…)`): a read
# into a string or a text of its own would decode it a second way.
#
#   scripts/check-document-bodies.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

home='product/client/view/documents/documentbody.cpp'
read_of_body='\bdocument_body[[:space:]]*\([[:space:]]*\)'
space='[[:space:]]*'
# A record reached by members and indexes: `source.`, `reply->document(0).`.
record='([A-Za-z_0-9]+(\([0-9]*\))?(\.|->))*'
body="${record}document_body${space}\\(${space}\\)"
# The reads that decode nothing, each put out of the way in turn; a read left
# over is one that decodes.
harmless=(
    "s/\\bDecodeDocumentBody${space}\\(${space}${body}${space}\\)/Decoded/g"
    "s/${body}${space}\\.${space}(size|empty|length)${space}\\(${space}\\)/Weighed/g"
    "s/\\bset_document_body${space}\\(${space}${body}${space}\\)/Copied/g"
    "s/${body}${space}([!=]=)/Compared \\4/g"
    "s/([!=]=)${space}${body}/\\1 Compared/g"
)

failures=0
while IFS=: read -r file line text; do
    [[ $file == "$home" ]] && continue
    # What stands in a line comment reads nothing.
    code=${text%%//*}
    for form in "${harmless[@]}"; do
        code=$(sed -E "$form" <<<"$code")
    done
    if grep -qE "$read_of_body" <<<"$code"; then
        echo "$file:$line: ${text#"${text%%[![:space:]]*}"}" >&2
        failures=$((failures + 1))
    fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    "$read_of_body" library product/client 2>/dev/null | sort)

if ((failures > 0)); then
    echo "$failures read(s) of a document's body outside DecodeDocumentBody: decode it there" >&2
    exit 1
fi
