#!/usr/bin/env bash
# Fails when a text can leave the client outside the use gate: every
# clipboard, primary selection, drag, printer, print dialog or export file of
# library/ and product/ is reached only through the text widgets' outlets,
# each of which asks its window's UseGate (library/gui/framework/usegate.h)
# before anything leaves. A new way out goes through those outlets; the few
# files below that handle the clipboard or a drag for a row of the client's
# own (a record's ids moved within the client, a web address the user typed)
# are named one by one with why they may.
#
# A search through a key that another user gave, and a document opened from
# a message through the user's key to it, are uses too: a file that runs a
# key's search dialog, or opens a document key, asks its gate for that use
# (Use::Search, Use::OpenAttachment) or is named below with why it need not.
#
#   scripts/check-use-gate.sh [source-dir]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# What lets a text out: the clipboard and the primary selection, a drag and
# the data it carries, a printer and its dialogs, a file written.
ways_out='QClipboard|clipboard\(\)|setMimeData|new QMimeData|make_(unique|shared)<QMimeData>|QMimeData [A-Za-z_]+ *[;({]|\bQDrag\b|\bQPrinter\b|QPrintDialog|QPrintPreviewDialog|QTextDocumentWriter|QSaveFile|QIODevice::(WriteOnly|ReadWrite|Append)'

# <path pattern> <why it may>
allowed=(
    "library/gui/framework/usegate\.(h|cpp)    the gate itself"
    "library/gui/richtext/abstracttextreader\.(h|cpp)    the outlets: each export, print, preview and copy asks the gate first"
    "library/gui/richtext/abstracttexteditor\.cpp    the editor's cut, drag and paste; a cut and a drag ask the gate first"
    "library/gui/richtext/textreader\.cpp    the chain reader's drag, which asks the gate first"
    "library/gui/richtext/selectionmimedata\.(h|cpp)    the selection handed out, released by the gate when first taken"
    "library/gui/dialogs/urlwidgets\.cpp    a web address that the user gave, dragged"
    "product/client/view/messages/browser/messagebrowser(drag|mainpanetreewidget)\.cpp    a message row's ids, moved between folders"
    "product/client/view/documents/browser/(documentbrowseroperations|documentbrowseractions|documentbrowserdrops|mainpanelistwidget)\.cpp    a document row's ids, cut or copied between folders"
    "product/client/view/documents/browser/documentbrowserview\.(h|cpp)    whether the clipboard holds a document row"
)

found=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$ways_out" library product \
    | grep -Ev '^[^:]+:[0-9]+:\s*(//|#include)' || true)
for entry in "${allowed[@]}"; do
    pattern=${entry%%    *}
    found=$(grep -Ev "^${pattern}:" <<<"$found" || true)
done
if [[ -n $found ]]; then
    echo "$found" >&2
    echo "a text leaves outside the use gate: go through the text widgets' outlets (UseGate)" >&2
    exit 1
fi

# <what the use is called> <the gate's name for it>
gated_uses=(
    "FolderKeyDocumentSearchDialog [A-Za-z_]+ *[({]    Use::Search"
    "DocumentKeyOpener *[({]    Use::(OpenAttachment|Search)"
)
# <path pattern> <why it need not ask>
ungated=(
    "library/gui/keys/keyopeners\.(h|cpp)    the opener itself"
    "library/gui/search/documentsearchdialogs\.(h|cpp)    the dialog itself, run by the browser's search"
    "product/client/view/keys/keylistviews\.cpp    the keys given to the user, each opened by its own opener's judgement"
    "product/client/view/documents/browser/documentbrowsernavigation\.cpp    a document key listed in the browser, or chosen in a search whose gate was asked"
)
status=0
for entry in "${gated_uses[@]}"; do
    call=${entry%%    *}
    use=${entry##*    }
    files=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$call" library product \
        | grep -Ev '^[^:]+:[0-9]+:\s*//' | cut -d: -f1 | sort -u || true)
    for file in $files; do
        named=false
        for allowed_entry in "${ungated[@]}"; do
            if [[ $file =~ ^${allowed_entry%%    *}$ ]]; then
                named=true
            fi
        done
        if ! $named && ! grep -v '^\s*//' "$file" | grep -E "$use" >/dev/null; then
            echo "$file: $call without asking the gate for $use" >&2
            status=1
        fi
    done
done
exit $status
