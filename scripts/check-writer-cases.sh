#!/usr/bin/env bash
# Fails when a writer of check-update-writers' table, or an update road of
# the table of refused writes (tests/view/refusals/refusals_test.cpp), has no
# row in the writers' table (tests/view/refusals/writers_test.cpp) for each
# of the two situations that a listing grown old hides: a value set back to
# the listing after another session changed it (its SetBacks), and the
# record deleted elsewhere (its Deletions). Every writer judges what changed
# against the record it read just before sending, and says a record deleted
# elsewhere in words: the rows hold each writer and each road to that.
#
# A row names its road, ROAD(Family, action) (or the action's own form for
# the situation, "…Back" or "…Gone"), and its writer's request,
# "Update…Request". A situation that cannot arise on a road or for a writer
# stands in the table below with why; an entry that has its row all the same,
# or whose writer is gone, fails until it is struck.
#
#   scripts/check-writer-cases.sh [source-dir]
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
cd "${1:-$scripts/..}"

cases=tests/view/refusals/writers_test.cpp
refused=tests/view/refusals/refusals_test.cpp

# <writer request or road> <SetBack|Deleted>: why no row can hold it
exempt=(
    "UpdateUserRequest SetBack: the server lets no session read a stored password; the user's own, which the log-on read, is the only one the wizard can hold a new one against"
    "UpdateUserRequest Deleted: an account deleted elsewhere has no session left to write it"
    "ConsoleFamily_resetPassword SetBack: the password, as for its writer"
    "ConsoleFamily_resetPassword Deleted: the account, as for its writer"
    "BrowserFamily_moveFolder SetBack: a move names the folder that the item goes to; the listing shows it in the open folder, where no drop moves it"
    "BrowserFamily_moveDocument SetBack: a move names the folder that the item goes to; the listing shows it in the open folder, where no drop moves it"
    "MessageFamily_moveOwnMessage SetBack: a move names the folder that the message goes to; the listing shows it in the open folder, where no drop moves it"
    "MessageFamily_moveReceivedMessage SetBack: a move names the folder that the message goes to; the listing shows it in the open folder, where no drop moves it"
    "BrowserFamily_openNewDocumentKey SetBack: the opening clears the emphasis of the key as its own read returned it, never of the listed copy"
    "BrowserFamily_openNewDocumentKeyFromKeyList SetBack: the opening clears the emphasis of the key as its own read returned it, never of the listed copy"
)

nl=$'\n'
failures=0
refuse() {
    echo "$1" >&2
    failures=$((failures + 1))
}

# The text of a table, from the line that opens it to the line that closes
# it, on one line: its code, a row written in a comment counting for none.
# Each file's code is read once.
declare -A code_of=()
for file in "$cases" "$refused"; do
    if [[ -f $file ]]; then code_of[$file]=$(python3 "$scripts/clangsource.py" code --keep-strings "$file"); fi
done
table_of() {
    local file=$1 opening=$2
    [[ -n ${code_of[$file]:-} ]] || return 0
    awk -v opening="$opening" '
        index($0, opening) { inside = 1 }
        inside { printf "%s ", $0 }
        inside && /^};/ { exit }
    ' <<<"${code_of[$file]}"
}

# "road writer" of every row of a table of the writers' cases.
rows_of() {
    table_of "$cases" "$1" | grep -oE 'ROAD\([A-Za-z_0-9]+, *[A-Za-z_0-9]+\)[^"]*"Update[A-Za-z0-9]*Request"' |
        sed -E 's/ROAD\(([A-Za-z_0-9]+), *([A-Za-z_0-9]+)\)[^"]*"(Update[A-Za-z0-9]*Request)"/\1_\2 \3/' || true
}

set_backs=$(rows_of "const SetBack SetBacks[]")
deletions=$(rows_of "const Deleted Deletions[]")

# The writers of check-update-writers' table.
writers=$(awk '/^writers=\(/ { inside = 1; next } inside && /^\)/ { exit } inside && !/^[[:space:]]*#/' \
    "$scripts/check-update-writers.sh" |
    grep -oE '"Update[A-Za-z0-9]*Request ' | tr -d '" ')

# The update roads of the table of refused writes.
roads=$(table_of "$refused" "const Write Table[]" |
    grep -oE 'WRITE\([A-Za-z_0-9]+, *[A-Za-z_0-9]+, *Update[A-Za-z0-9]*,' |
    sed -E 's/WRITE\(([A-Za-z_0-9]+), *([A-Za-z_0-9]+),.*/\1_\2/' || true)

exemption() {
    local entry
    for entry in "${exempt[@]}"; do
        if [[ ${entry%%:*} == "$1 $2" ]]; then
            return 0
        fi
    done
    return 1
}

# Whether a table's rows hold the writer, or the road (in its own form for
# the situation or not). Names are letters, digits and underscores: a
# pattern of bash matches them without a process for each question.
holds_writer() { [[ $nl$1$nl == *" $2"$nl* ]]; }
holds_road() { [[ $nl$1 == *"$nl$2 "* || $nl$1 == *"$nl${2}Back "* || $nl$1 == *"$nl${2}Gone "* ]]; }

for writer in $writers; do
    holds_writer "$set_backs" "$writer" || exemption "$writer" SetBack ||
        refuse "$cases: no row sets a value of $writer back to the listing (SetBacks)"
    holds_writer "$deletions" "$writer" || exemption "$writer" Deleted ||
        refuse "$cases: no row deletes the record of $writer elsewhere (Deletions)"
done
for road in $roads; do
    holds_road "$set_backs" "$road" || exemption "$road" SetBack ||
        refuse "$cases: the update road $road of $refused has no row that sets its value back to the listing"
    holds_road "$deletions" "$road" || exemption "$road" Deleted ||
        refuse "$cases: the update road $road of $refused has no row that deletes its record elsewhere"
done

for entry in "${exempt[@]}"; do
    subject=${entry%% *}
    situation=${entry#* }
    situation=${situation%%:*}
    rows=$set_backs
    [[ $situation == Deleted ]] && rows=$deletions
    if [[ $subject == Update*Request ]]; then
        [[ $nl$writers$nl == *"$nl$subject$nl"* ]] || refuse "$0: $subject is no writer of check-update-writers' table: strike it"
        ! holds_writer "$rows" "$subject" || refuse "$0: $subject has a $situation row: strike its entry"
    else
        ! holds_road "$rows" "$subject" || refuse "$0: $subject has a $situation row: strike its entry"
    fi
done

if ((failures > 0)); then
    echo "$failures writer or road case(s) missing from $cases" >&2
    exit 1
fi
