#!/usr/bin/env bash
# Fails when a source file of a lower layer includes a header of a higher one,
# or of a library that stands beside its own. A file belongs to the layer of the
# longest listed folder that holds it; it may include headers of its own layer
# and of the layers listed before it, except those its layer stands beside.
#
#   scripts/check-layering.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# Layers, lowest first. A sub-folder becomes a layer of its own with one line
# at its place in the list.
layers=(
    library/common
    library/database
    library/core
    library/security
    library/network
    library/gui/log
    library/gui
    library/gui/framework
    library/gui/search
    library/gui/richtext
    library/gui/dialogs
    library/gui/keys
    library/gui/pickers
    library/gui/groups
    product/client/component
    product/client/view
    product/client/view/shared
    product/client/view/keys/wizards
    product/client/view/keys
    product/client/view/documents
    product/client/view/documents/browser
    product/client/view/documents/editor
    product/client/view/messages
    product/client/view/messages/browser
    product/client/view/messages/editor
    product/client/view/messages/reader
    product/client/view/groups
    product/client/view/account
    product/client/view/console
    product
)

# Libraries that stand side by side although the list puts one first: "first
# later" keeps `later` and the rooms below it from including `first`. The log
# library (quenlark_log) builds on the transport alone, beside quenlark_gui,
# which does not link it.
beside=(
    "library/gui/log library/gui"
)

# Sets `layer` to the place in the list of the layer that holds a path, or -1.
layer_of() {
    local path=$1 length=0 i
    layer=-1
    for i in "${!layers[@]}"; do
        if [[ $path == "${layers[$i]}"/* && ${#layers[$i]} -gt $length ]]; then
            layer=$i
            length=${#layers[$i]}
        fi
    done
}

# Succeeds when a pair of `beside` keeps the layer at place $1 from including
# the layer at place $2.
kept_apart() {
    local later=${layers[$1]} first=${layers[$2]} pair
    for pair in "${beside[@]}"; do
        if [[ $first == "${pair% *}" && $later != "$first" \
            && ($later == "${pair#* }" || $later == "${pair#* }"/*) ]]; then
            return 0
        fi
    done
    return 1
}

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">]'
failures=0
while IFS=: read -r file line text; do
    [[ $text =~ $include_pattern ]] || continue
    header=${BASH_REMATCH[1]}
    layer_of "$file"
    including=$layer
    layer_of "$header"
    included=$layer
    if ((including < 0 || included < 0)); then
        continue
    fi
    if ((included > including)); then
        echo "$file:$line: includes \"$header\": ${layers[$included]} is above ${layers[$including]}" >&2
        failures=$((failures + 1))
        continue
    fi
    if kept_apart "$including" "$included"; then
        echo "$file:$line: includes \"$header\": ${layers[$included]} stands beside ${layers[$including]}" >&2
        failures=$((failures + 1))
    fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](library|product)/' library product | sort)

if ((failures > 0)); then
    echo "$failures include(s) of a higher layer or of a library beside" >&2
    exit 1
fi
