#!/usr/bin/env bash
# Fails when a source file includes a header of a room that its own room may
# not include, or includes a header by a path that is not the header's path
# from the root, or when a folder of library/ or product/ that holds sources
# has no line of its own in the map. A file belongs to the room of its folder;
# a file outside library/ and product/ (tests, benchmarks) is not judged by
# the map, only by its paths.
#
#   scripts/check-layering.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The map: each room, lowest first, then the rooms its files may include
# besides their own. It lists the includes the code has, nothing more: a new
# one is a line changed here, and only ever towards a room listed earlier, so
# that no two rooms include each other, however far round. Sibling windows
# (the message browser, editor and reader; the document browser and editor)
# share what they need through the room above them, never each other. The log
# library (quenlark_log) builds on the transport alone, beside quenlark_gui,
# which does not link it: no room of library/gui includes it.
map=(
    "library/common:"
    "library/database/lib: library/common"
    "library/core/lib: library/common"
    "library/core/proxy: library/common library/database/lib library/core/lib"
    "library/security: library/common"
    "library/network: library/common library/database/lib library/security"
    "library/gui/log: library/common library/core/lib library/database/lib library/network"
    "library/gui/framework: library/common library/core/lib library/core/proxy library/database/lib library/network"
    "library/gui/search: library/common library/core/lib library/core/proxy library/database/lib
        library/gui/framework"
    "library/gui/proof: library/common"
    "library/gui/richtext: library/common library/gui/proof library/gui/framework"
    "library/gui/dialogs: library/core/proxy library/gui/proof library/gui/framework library/gui/richtext"
    "library/gui/keys: library/common library/core/lib library/core/proxy library/security library/gui/framework
        library/gui/dialogs"
    "library/gui/pickers: library/common library/core/lib library/database/lib library/gui/framework"
    "library/gui/groups: library/common library/core/lib library/core/proxy library/gui/framework"
    "product/client/component: library/common library/core/lib library/database/lib library/security library/network
        library/gui/log library/gui/framework"
    "product/client/view/shared: library/common library/gui/framework library/gui/keys"
    "product/client/view/keys/wizards: library/common library/core/lib library/core/proxy library/database/lib
        library/security library/gui/framework library/gui/pickers product/client/view/shared"
    "product/client/view/keys: library/common library/core/lib library/core/proxy library/database/lib
        library/gui/framework library/gui/keys product/client/component product/client/view/shared
        product/client/view/keys/wizards"
    "product/client/view/documents: library/common library/gui/framework"
    "product/client/view/documents/browser: library/common library/core/lib library/core/proxy library/database/lib
        library/gui/framework library/gui/search library/gui/dialogs library/gui/keys product/client/component
        product/client/view/shared product/client/view/documents"
    "product/client/view/documents/editor: library/common library/core/lib library/core/proxy library/database/lib
        library/security library/network library/gui/proof library/gui/framework library/gui/richtext
        library/gui/dialogs library/gui/keys product/client/component product/client/view/shared
        product/client/view/documents"
    "product/client/view/messages: library/common library/core/lib library/core/proxy library/database/lib
        library/gui/proof library/gui/framework library/gui/richtext"
    "product/client/view/messages/browser: library/common library/core/lib library/core/proxy library/database/lib
        library/gui/proof library/gui/framework library/gui/search library/gui/richtext library/gui/dialogs
        product/client/component product/client/view/messages"
    "product/client/view/messages/editor: library/common library/core/lib library/core/proxy library/database/lib
        library/gui/proof library/gui/framework library/gui/richtext library/gui/pickers product/client/component
        product/client/view/shared product/client/view/keys/wizards product/client/view/messages"
    "product/client/view/messages/reader: library/common library/core/lib library/core/proxy library/database/lib
        library/gui/proof library/gui/framework library/gui/richtext library/gui/keys product/client/component
        product/client/view/messages"
    "product/client/view/groups: library/common library/core/lib library/core/proxy library/database/lib
        library/gui/framework library/gui/pickers library/gui/groups product/client/component"
    "product/client/view/account: library/common library/core/lib library/core/proxy library/database/lib
        library/security library/gui/framework library/gui/dialogs product/client/component product/client/view/shared
        product/client/view/documents"
    "product/client/view/console: library/common library/core/lib library/database/lib library/network
        library/gui/framework library/gui/richtext product/client/component product/client/view/shared
        product/client/view/account"
    "product/client: library/core/lib library/gui/proof library/gui/framework library/gui/richtext
        product/client/component product/client/view/keys product/client/view/documents/browser
        product/client/view/documents/editor product/client/view/messages/browser product/client/view/messages/editor
        product/client/view/messages/reader product/client/view/groups product/client/view/console"
    "product/proof: library/gui/proof"
    "product/testserver: library/common library/security"
)

rooms=()
declare -A place allowed
failures=0
for entry in "${map[@]}"; do
    room=${entry%%:*}
    place[$room]=${#rooms[@]}
    rooms+=("$room")
    for other in ${entry#*:}; do
        # The map itself: a room includes only rooms listed before it.
        if [[ -z ${place[$other]:-} || $other == "$room" ]]; then
            echo "scripts/check-layering.sh: $room may include $other, which is not listed before it" >&2
            failures=$((failures + 1))
        fi
        allowed["$room $other"]=1
    done
done

# Every folder that holds sources is a room of its own: a new folder is judged
# by a line that says what it may include, never by a folder above it.
while IFS= read -r folder; do
    if [[ -z ${place[$folder]:-} ]]; then
        echo "scripts/check-layering.sh: $folder holds sources but has no line in the map" >&2
        failures=$((failures + 1))
    fi
done < <(find library product -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) \
    -printf '%h\n' 2>/dev/null | sort -u)

# Sets `room` to the room that holds a path, or to nothing.
room_of() {
    local path=$1 candidate
    room=
    for candidate in "${rooms[@]}"; do
        if [[ $path == "$candidate"/* && ${#candidate} -gt ${#room} ]]; then
            room=$candidate
        fi
    done
}

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
while IFS=: read -r file line text; do
    [[ $text =~ $include_pattern ]] || continue
    quote=${BASH_REMATCH[1]}
    header=${BASH_REMATCH[2]}
    # The path as the compiler reads it: `a//b` and `a/./b` name a/b.
    normal=$header
    while [[ $normal == *//* ]]; do normal=${normal//\/\///}; done
    while [[ $normal == */./* ]]; do normal=${normal//\/.\///}; done
    # A header of the project is named by its path from the root: a path
    # that climbs or starts where the file stands would hide which room it
    # reaches. Only the generated wire records and moc files go by name.
    if [[ $quote == '"' && ! $header =~ ^(library|product|tests|benchmarks|fuzz)/ \
        && ! $header =~ ^[A-Za-z0-9_]+\.(pb\.h|moc)$ ]] || [[ $header == *..* || $header == ./* || $header != "$normal" ]]; then
        echo "$file:$line: includes \"$header\": name a header of the project by its path from the root" >&2
        failures=$((failures + 1))
        continue
    fi
    room_of "$file"
    including=$room
    room_of "$normal"
    included=$room
    if [[ -z $including || -z $included || $including == "$included" ]]; then
        continue
    fi
    if [[ -z ${allowed["$including $included"]:-} ]]; then
        echo "$file:$line: includes \"$header\": $including may not include $included" >&2
        failures=$((failures + 1))
    fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    '^[[:space:]]*#[[:space:]]*include' library product tests benchmarks fuzz 2>/dev/null | sort)

if ((failures > 0)); then
    echo "$failures include(s) that the map of rooms does not allow" >&2
    exit 1
fi
