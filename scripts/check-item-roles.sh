#!/usr/bin/env bash
# Fails when an item type or an item data role is declared outside
# library/gui/framework/recorditems.h: a number built on Qt::UserRole (however
# it is qualified) or on an item class's UserType, an enum of roles or item
# types, a named role given a value (by `=`, braces or parentheses), or a bare
# number of a role's or a type's size (256 and up) where an item's data, its
# type or a new item is given one, an item's type is compared with one, or a
# `case` of a switch on an item's type names one. Items are recognised by
# these numbers in windows other than the one that made them, so they are all
# given in one place and never given twice.
#
# A statement is judged whole, however many lines it spans, with its line
# comments left out; a number is read as the compiler reads it (`1'001`,
# `320u`).
#
#   scripts/check-item-roles.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

home='library/gui/framework/recorditems.h'
word='[A-Za-z_0-9]'
space='[[:space:]]*'
# A number that a role (from 256) or an item type (from 1000) could be.
large='\b([0-9]{4,}|2[5-9][0-9]|[3-9][0-9]{2}|0[xX][0-9a-fA-F]{3,})[uUlL]*\b'
declaration="\\bQt::UserRole\\b|\\bItemDataRole::UserRole\\b|\\bUserType\\b"
declaration+="|\\benum[[:space:]]+(class[[:space:]]+)?$word*(Role|ItemType)s?\\b"
declaration+="|\\b[A-Z]$word*(Role|ItemType)${space}(=([^=]|$)|\\{${space}[^}[:space:]]|\\(${space}[0-9])"
declaration+="|(\\b(set)?[dD]ata${space}\\(|WidgetItem${space}[({]|\\btype${space}\\(${space}\\))[^;]*$large"
declaration+="|$large${space}[!=]=${space}[^;]*\\btype${space}\\(${space}\\)"

# Each statement of a file on one line, "file:line:text", line comments left
# out and digit separators dropped. A `case` label under a switch on an
# item's type carries the switch's head, so that its number is judged as a
# comparison with the type.
statements() {
    awk '
        FNR == 1 { text = ""; typeswitch = "" }
        {
            code = $0
            sub(/\/\/.*/, "", code)
            while (match(code, /[0-9]\047[0-9]/)) {
                code = substr(code, 1, RSTART) substr(code, RSTART + 2)
            }
            if (text == "") { start = FNR }
            text = text (text == "" ? "" : " ") code
            if (code ~ /^[[:space:]]*#/ || code ~ /[;{}:][[:space:]]*$/) {
                if (text ~ /(^|[^A-Za-z_0-9])switch[[:space:]]*\(/) {
                    typeswitch = (text ~ /switch[[:space:]]*\(.*[^A-Za-z_0-9]type[[:space:]]*\([[:space:]]*\)/) ? text : ""
                }
                if (text ~ /^[[:space:]]*case[[:space:]]/ && typeswitch != "") {
                    text = typeswitch " " text
                }
                print FILENAME ":" start ":" text
                text = ""
            }
        }' "$@"
}

failures=0
mapfile -t sources < <(find library product -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) \
    ! -path "$home" 2>/dev/null | sort)
while IFS=: read -r file line text; do
    echo "$file:$line: ${text#"${text%%[![:space:]]*}"}" >&2
    failures=$((failures + 1))
done < <(if ((${#sources[@]} > 0)); then statements "${sources[@]}" | grep -E "^[^:]*:[0-9]+:.*($declaration)"; fi)

if ((failures > 0)); then
    echo "$failures item type(s) or role(s) declared outside $home: declare them there" >&2
    exit 1
fi
