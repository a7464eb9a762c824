#!/usr/bin/env bash
# Fails when an item type or an item data role is declared outside
# library/gui/framework/recorditems.h: a number built on Qt::UserRole or on an
# item class's UserType, an enum of roles or item types, or a named role given
# a value. Items are recognised by these numbers in windows other than the one
# that made them, so they are all given in one place and never given twice.
#
#   scripts/check-item-roles.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

home='library/gui/framework/recorditems.h'
word='[A-Za-z_0-9]'
declaration="\\bQt::UserRole\\b|\\bUserType\\b"
declaration+="|\\benum[[:space:]]+(class[[:space:]]+)?$word*(Role|ItemType)s?\\b"
declaration+="|\\b[A-Z]$word*Role[[:space:]]*=([^=]|$)"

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
