#!/usr/bin/env bash
# Fails when an item type or an item data role is declared outside
# library/gui/framework/recorditems.h: a number built on Qt::UserRole (however
# it is qualified) or on an item class's UserType, an enum of roles or item
# types, a named role given a value (by `=`, braces or parentheses), or a bare
# number of a role's or a type's size (256 and up) where an item's data, its
# type or a new item is given one. Items are recognised by these numbers in
# windows other than the one that made them, so they are all given in one
# place and never given twice.
#
#   scripts/check-item-roles.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

home='library/gui/framework/recorditems.h'
word='[A-Za-z_0-9]'
space='[[:space:]]*'
# A number that a role (from 256) or an item type (from 1000) could be.
large='\b([0-9]{4,}|2[5-9][0-9]|[3-9][0-9]{2}|0[xX][0-9a-fA-F]{3,})\b'
declaration="\\bQt::UserRole\\b|\\bItemDataRole::UserRole\\b|\\bUserType\\b"
declaration+="|\\benum[[:space:]]+(class[[:space:]]+)?$word*(Role|ItemType)s?\\b"
declaration+="|\\b[A-Z]$word*(Role|ItemType)${space}(=([^=]|$)|\\{${space}[^}[:space:]]|\\(${space}[0-9])"
declaration+="|(\\b(set)?[dD]ata${space}\\(|WidgetItem${space}[({]|\\btype${space}\\(${space}\\))[^;]*$large"

failures=0
while IFS=: read -r file line text; do
    [[ $file == "$home" ]] && continue
    # What stands in a line comment declares nothing.
    code=${text%%//*}
    if grep -qE "$declaration" <<<"$code"; then
        echo "$file:$line: ${text#"${text%%[![:space:]]*}"}" >&2
        failures=$((failures + 1))
    fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    "$declaration" library product | sort)

if ((failures > 0)); then
    echo "$failures item type(s) or role(s) declared outside $home: declare them there" >&2
    exit 1
fi
