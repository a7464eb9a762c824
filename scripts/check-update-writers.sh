#!/usr/bin/env bash
# Fails when the update request of a record is built anywhere but in the one
# writer of its kind (the table below). A writer reads the record just before
# the write, puts only the user's change onto it and judges what changed
# against the record as read; a request built elsewhere would bypass that and
# could write a stale copy over another session's change.
#
# A request is built where an object of an Update…Request type is declared
# that is not a constant, a reference or a function (`zarv::data::Update…Request
# request;`, `= {…}`, `{…}`), where one is made as a temporary
# (`Update…Request()`, `Update…Request{}`), and where an object of a writer's
# own alias of the type is declared (`typename Side::UpdateRequest request;`).
# A request received whole and parsed (`request.ParseFromString(…)`, the
# server component's stamp) is not built there. The test server answers
# requests and is not looked at.
#
#   scripts/check-update-writers.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# <request type> <its writer>
writers=(
    "UpdateMessageRequest product/client/view/messages/messagechanges.cpp"
    "UpdateMessageUserRequest product/client/view/messages/messagechanges.cpp"
    "UpdateMessageFolderRequest product/client/view/messages/browser/messagebrowserfolders.cpp"
    "UpdateDocumentRequest product/client/view/documents/documentchanges.cpp"
    "UpdateFolderRequest product/client/view/documents/documentchanges.cpp"
    "UpdateDocumentKeyRequest library/gui/keys/keywrites.cpp"
    "UpdateFolderKeyRequest library/gui/keys/keywrites.cpp"
    "UpdateDocumentWebpageRequest product/client/view/documents/editor/documenteditorwebpages.cpp"
    "UpdateUserGroupRequest product/client/view/groups/usergroupbrowserview.cpp"
    "UpdateUserRequest product/client/view/account/resetpasswordwizard.cpp"
)

writer_of() {
    local entry
    for entry in "${writers[@]}"; do
        if [[ ${entry%% *} == "$1" ]]; then
            echo "${entry#* }"
            return
        fi
    done
}

space='[[:space:]]*'
name='[a-z_][A-Za-z_0-9]*'
type='\bUpdate[A-Za-z0-9]*Request\b'
object="(^|[^&*[:alnum:]_:])(([A-Za-z_][A-Za-z_0-9]*::)*)($type)$space($name)$space([;={]|\$)"
temporary="($type)$space(\(\)|\{)"

failures=0
refuse() {
    echo "$1:$2: ${3#"${3%%[![:space:]]*}"}" >&2
    echo "    $4" >&2
    failures=$((failures + 1))
}

while IFS=: read -r file line text; do
    # What stands in a line comment builds nothing.
    code=${text%%//*}
    kind=''
    variable=''
    if [[ $code =~ $object ]]; then
        kind=${BASH_REMATCH[4]}
        variable=${BASH_REMATCH[5]}
        # A constant holds a request that was built elsewhere.
        if [[ $code =~ (^|[^[:alnum:]_])const[[:space:]] ]]; then
            kind=''
        fi
    fi
    if [[ -z $kind && $code =~ $temporary ]]; then
        kind=${BASH_REMATCH[1]}
        variable=''
    fi
    if [[ -z $kind ]]; then
        continue
    fi
    # A request received whole and read: not built here.
    if [[ -n $variable ]] && grep -qE "\\b$variable\\.ParseFromString\\b" "$file"; then
        continue
    fi
    writer=$(writer_of "$kind")
    if [[ -z $writer ]]; then
        # A writer's alias of the type (`Side::UpdateRequest`) or a record
        # kind with no writer yet.
        if [[ $kind == UpdateRequest ]]; then
            refuse "$file" "$line" "$code" "an update request built through an alias: build it in its kind's writer"
        else
            refuse "$file" "$line" "$code" "$kind has no writer: give its record kind one, and a row in $0"
        fi
    elif [[ $file != "$writer" ]]; then
        refuse "$file" "$line" "$code" "$kind built outside its writer $writer"
    fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    "$type" library product --exclude-dir=testserver | sort)

if ((failures > 0)); then
    echo "$failures update request(s) built outside their record's writer" >&2
    exit 1
fi
